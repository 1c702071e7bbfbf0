// The outputs of one file: open, write, fail once, commit.
#include "host/output/file_backend.h"

namespace host {

FileBackend::FileBackend(const std::string& path, FrameRange range) : range_(range) {
  std::string error;
  if (!file_.Open(path, true, error)) throw HostError{error};
}

void FileBackend::ShowView(const vga::FrameView& frame) {
  if (!failed_) take(frame);
}

void FileBackend::write(const void* data, std::size_t size) {
  std::string error;
  if (!file_.Write(data, size, error)) fail({error, false, file_.reader_gone()});
}

void FileBackend::fail(const HostError& error) {
  failed_ = true;
  file_.Abandon();
  throw error;
}

void FileBackend::Finish() {
  if (failed_ || !file_.is_open()) return;
  if (!took_any()) fail(NothingWritten(file_.path(), range_.first));
  finish();
  std::string error;
  if (!file_.Commit(error)) fail({error, false, file_.reader_gone()});
}

}  // namespace host
