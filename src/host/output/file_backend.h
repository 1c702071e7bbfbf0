// What the outputs that write one file from the frames of a range share: the file opened before
// the run (a stream too), bytes written as they come or at the end, and a failure thrown once,
// after which the output takes nothing more.
#pragma once

#include <cstddef>
#include <string>

#include "gfx/vga.h"
#include "host/error/host_error.h"
#include "host/output/frame_range.h"
#include "host/output/output.h"
#include "host/output/output_file.h"

namespace host {

class FileBackend : public Output {
 public:
  void Show(const vga::Frame& frame) final { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const final { return true; }
  void ShowView(const vga::FrameView& frame) final;
  // Finishes the file; throws HostError when it could not be written, or when no frame of the
  // range came (no file is then left). A failure is thrown once: Finish after it does nothing.
  void Finish() override;

 protected:
  // Opens path (a file, or a stream such as /dev/stdout); throws HostError when the name can't
  // be written.
  FileBackend(const std::string& path, FrameRange range);

  // Each frame of the run, until a failure.
  virtual void take(const vga::FrameView& frame) = 0;
  // Whether a frame of the range was taken: without one, Finish fails and leaves no file.
  virtual bool took_any() const = 0;
  // What goes into the file last, before it is committed.
  virtual void finish() {}

  // Writes the bytes; on failure gives the file up and throws.
  void write(const void* data, std::size_t size);
  void write(const std::string& text) { write(text.data(), text.size()); }
  [[noreturn]] void fail(const HostError& error);

  const FrameRange& range() const { return range_; }
  const std::string& path() const { return file_.path(); }

 private:
  OutputFile file_;
  FrameRange range_;
  bool failed_ = false;
};

}  // namespace host
