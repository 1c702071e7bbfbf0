// The one way every output writes a file: whole, under a temporary name created beside it and
// renamed over the name at the end, so that nobody ever finds half a file under the name, and
// nothing but a file is ever replaced. Streams (a terminal, a FIFO, the program's own standard
// output) are written directly, for the outputs that may go to one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens path for writing. When it names nothing, a regular file or a symbolic link (to a
  // regular file, or to nothing), the bytes go to a new file of a name of its own in the same
  // directory, created so that it can never be an existing name or follow a link; Commit renames
  // it over path, which is then a regular file. With streams allowed, a terminal or other
  // character device, a FIFO (once a reader has opened it) and the program's own standard output
  // or error are written directly. Anything else (a directory, a socket, a device or a FIFO where
  // a file is wanted) is refused. Returns false with "cannot write PATH: WHY".
  bool Open(const std::string& path, bool streams, std::string& error);

  // Writes or buffers the bytes. A stream that takes nothing is waited for in short slices until
  // a quit has had its grace.
  bool Write(const void* data, std::size_t size, std::string& error);

  // Writes what is buffered, closes and, for a file, renames the temporary over the name (after
  // checking once more that the name holds no directory, device, FIFO or socket). On failure
  // nothing is left under either name.
  bool Commit(std::string& error);

  // Closes and removes the temporary; the name keeps what it held before.
  void Abandon();

  bool is_open() const { return fd_ >= 0 || !temporary_.empty(); }
  bool is_stream() const { return stream_; }
  // Whether the last write failed because the stream's reader had gone (EPIPE).
  bool reader_gone() const { return reader_gone_; }
  const std::string& path() const { return path_; }
  // The file's temporary name (empty for a stream): the recorder has ffmpeg write there.
  const std::string& temporary_path() const { return temporary_; }

 private:
  bool open_stream(const std::string& path, int standard, mode_t mode, std::string& error);
  bool open_temporary(std::string& error);
  bool write_all(const std::uint8_t* data, std::size_t size, std::string& error);
  bool fail(const std::string& why, std::string& error);

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool stream_ = false;
  // A pipe, a socket or a terminal: someone reads it as it comes, so each write goes out at once,
  // not once the buffer is full.
  bool live_ = false;
  bool replaces_ = false;  // the name held something at Open
  bool reader_gone_ = false;
  std::size_t chunk_ = 0;  // a blocking stream's largest write (0: any), each after a wait for room
  std::vector<std::uint8_t> buffer_;
};

// Writes the bytes as the file path (never a stream), as OutputFile does. A new name gets a file
// that has no name until it is complete, then is linked there, where the system allows it.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    std::string& error);

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file opened later
// takes its number (a run-time error's report would go into it): read-only for 1 and 2, so that
// a write to a closed standard output or error still fails, as it would have.
void ReserveStandardStreams();

// Throws HostError unless path can be written as a file (a temporary is made beside it and
// removed), so that an output written at the end fails before the run, and a recording before
// ffmpeg starts.
void CheckOutputFile(const std::string& path);

}  // namespace host
