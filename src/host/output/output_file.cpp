// Output files: what a name names decides how it is written; files go through a temporary and a
// rename, streams directly, with bounded waits.
#include "host/output/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <system_error>
#include <thread>

#include "host/clock/quit.h"
#include "host/error/host_error.h"

namespace host {
namespace {

// Small writes (a line of hashes) are gathered; a whole PNG goes out at once.
constexpr std::size_t kBufferBytes = std::size_t{1} << 16;
constexpr std::size_t kDirectBytes = 4096;
constexpr int kSliceMs = 50;
// The temporary is the name's first bytes, a dot, 16 hex digits and ".part": within the 255
// bytes a name may have, whatever the name's own length.
constexpr std::size_t kKeptNameBytes = 200;

std::string error_text(int code) {
  return std::error_code(code, std::generic_category()).message();
}

// Why a name is no place for a file, or empty when it is one.
const char* not_a_file(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISCHR(mode)) return "it is a device, not a file";
  if (S_ISBLK(mode)) return "it is a block device, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "";
}

// The program's standard output or error (its descriptor) when the file is one of them, else -1.
int standard_stream(const struct stat& target) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat s {};
    if (::fstat(fd, &s) == 0 && s.st_dev == target.st_dev && s.st_ino == target.st_ino) return fd;
  }
  return -1;
}

// Names no one can guess, so that nobody can put a link there first; O_EXCL refuses any that
// exists all the same.
std::uint64_t next_suffix() {
  static const std::uint64_t seed = [] {
    std::uint64_t s = 0;
#ifdef __EMSCRIPTEN__
    // The page's file system is its own: nobody else can put a name there.
    if (true) {
#else
    if (::getrandom(&s, sizeof s, GRND_NONBLOCK) != sizeof s) {
#endif
      s = static_cast<std::uint64_t>(::getpid()) ^
          static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return s;
  }();
  static std::atomic<std::uint64_t> counter{0};
  // splitmix64 of seed + counter: every suffix differs, and none tells the next.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Waits until fd takes bytes; false when a quit has had its grace first.
bool wait_writable(int fd) {
  for (;;) {
    if (QuitGraceOver()) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kSliceMs) > 0) return true;  // POLLERR and POLLHUP: the write says why
  }
}

}  // namespace

bool OutputFile::fail(const std::string& why, std::string& error) {
  error = "cannot write " + path_ + ": " + why;
  Abandon();
  return false;
}

bool OutputFile::Open(const std::string& path, bool streams, std::string& error) {
  Abandon();
  path_ = path;
  stream_ = false;
  replaces_ = false;
  reader_gone_ = false;
  chunk_ = 0;
  buffer_.clear();
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) return fail(error_text(errno), error);
    return open_temporary(error);
  }
  replaces_ = true;
  struct stat target = named;
  if (S_ISLNK(named.st_mode) && ::stat(path.c_str(), &target) != 0) {
    // A link to nothing is replaced like any link; a loop or a link that can't be followed is
    // no name to write.
    if (errno != ENOENT) return fail(error_text(errno), error);
    return open_temporary(error);
  }
  // /dev/stdout and its like are links to the program's own descriptors.
  const int standard = S_ISLNK(named.st_mode) ? standard_stream(target) : -1;
  if (standard >= 0 || (streams && (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)))) {
    if (!streams) return fail("it is a stream of this program, not a file", error);
    return open_stream(path, standard, target.st_mode, error);
  }
  if (S_ISREG(target.st_mode)) return open_temporary(error);
  return fail(not_a_file(target.st_mode), error);
}

bool OutputFile::open_stream(const std::string& path, int standard, mode_t mode,
                             std::string& error) {
  stream_ = true;
  if (standard >= 0) {
    // The program's own standard output or error is written through its descriptor, as the shell
    // opened it (a file keeps its offset and append mode, a pipe with no reader fails as one).
    // It is shared, so it stays blocking: each write waits for room first and is at most what a
    // pipe takes at once.
    fd_ = ::fcntl(standard, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) return fail(error_text(errno), error);
    chunk_ = S_ISREG(mode) ? 0 : PIPE_BUF;
    live_ = S_ISFIFO(mode) || S_ISSOCK(mode) || ::isatty(fd_) == 1;
    return true;
  }
  // A terminal, another device or a FIFO is opened anew, non-blocking.
  for (;;) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ >= 0) {
      live_ = S_ISFIFO(mode) || S_ISSOCK(mode) || ::isatty(fd_) == 1;
      return true;
    }
    // A FIFO that no one reads yet: wait for its reader, as a shell's redirection would. A device
    // says ENXIO when there is nothing behind it (/dev/tty without a terminal): that won't change.
    const bool no_reader_yet = errno == ENXIO && S_ISFIFO(mode);
    if (!no_reader_yet && errno != EINTR) return fail(error_text(errno), error);
    if (QuitRequested().load()) return fail("no reader opened it before the quit", error);
    std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
  }
}

bool OutputFile::open_temporary(std::string& error) {
  const auto slash = path_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  for (int attempt = 0; attempt < 64; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.part",
                  static_cast<unsigned long long>(next_suffix()));
    std::string temporary = dir + name.substr(0, kKeptNameBytes) + suffix;
    fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_ = std::move(temporary);
      return true;
    }
    if (errno != EEXIST && errno != EINTR) return fail(error_text(errno), error);
  }
  return fail("no temporary name could be made beside it", error);
}

bool OutputFile::write_all(const std::uint8_t* data, std::size_t size, std::string& error) {
  while (size > 0) {
    if (chunk_ != 0 && !wait_writable(fd_)) return fail("its reader stopped reading", error);
    const ssize_t n = ::write(fd_, data, chunk_ != 0 ? std::min(size, chunk_) : size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!wait_writable(fd_)) return fail("its reader stopped reading", error);
      continue;
    }
    reader_gone_ = n < 0 && errno == EPIPE && stream_;
    return fail(n == 0 ? std::string("nothing was written") : error_text(errno), error);
  }
  return true;
}

bool OutputFile::Write(const void* data, std::size_t size, std::string& error) {
  if (fd_ < 0) return fail("it is not open", error);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (buffer_.size() + size > kBufferBytes || size >= kDirectBytes) {
    if (!buffer_.empty() && !write_all(buffer_.data(), buffer_.size(), error)) return false;
    buffer_.clear();
    if (size >= kDirectBytes) return write_all(bytes, size, error);
  }
  // Nothing waits in the buffer for a reader: no write may come for a long time (a window paused).
  if (live_) return write_all(bytes, size, error);
  if (buffer_.capacity() == 0) buffer_.reserve(kBufferBytes);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  return true;
}

namespace {

// Renames from to `to` only while `to` names nothing, in one call; false where the system has no
// such call (the page's file system), and the caller looks and renames.
bool rename_if_free(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
#else
  (void)from;
  (void)to;
  return false;
#endif
}

}  // namespace

bool OutputFile::Commit(std::string& error) {
  if (fd_ < 0 && temporary_.empty()) return fail("it is not open", error);
  if (fd_ >= 0) {
    if (!buffer_.empty() && !write_all(buffer_.data(), buffer_.size(), error)) return false;
    buffer_.clear();
    // A file system may report a failed write only when the file is closed.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) return fail(error_text(errno), error);
  }
  if (stream_) return true;
  // A name that held nothing at Open takes the file only if it still holds nothing (one call,
  // the common case of a fresh directory); any other is looked at again just before the rename.
  if (!replaces_ && rename_if_free(temporary_.c_str(), path_.c_str())) {
    temporary_.clear();
    return true;
  }
  struct stat named {};
  if (::lstat(path_.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISLNK(named.st_mode)) {
    return fail(not_a_file(named.st_mode), error);
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(error_text(errno), error);
  temporary_.clear();
  return true;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

namespace {

// The bytes as a new file under path, in two calls to the directory: a file with no name
// (O_TMPFILE), written, then linked under path, which fails when the name holds anything. False
// when that is not done (the name holds something, the file system or the system can't, any
// error): nothing is left under the name, and the caller writes the bytes the ordinary way, which
// decides what the name's content means and reports any error.
bool write_new_unnamed(const std::string& path, const void* data, std::size_t size) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n <= 0 && !(n < 0 && errno == EINTR)) {
      ::close(fd);
      return false;
    }
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  // The descriptor itself is linked where the process may (CAP_DAC_READ_SEARCH: root, mostly),
  // else its name under /proc; a refusal of the first (ENOENT) is not asked again.
  static std::atomic<bool> empty_path{true};
  int linked = -1;
  if (empty_path.load(std::memory_order_relaxed)) {
    linked = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && errno == ENOENT) empty_path.store(false, std::memory_order_relaxed);
  }
  if (linked != 0 && !empty_path.load(std::memory_order_relaxed)) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    linked = ::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  }
  if (linked != 0) {
    ::close(fd);
    return false;
  }
  // A file system may report a failed write only when the file is closed: then the name that
  // this call made is taken away again.
  if (::close(fd) != 0 && errno != EINTR) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
#else
  (void)path;
  (void)data;
  (void)size;
  return false;
#endif
}

}  // namespace

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    std::string& error) {
  // Most files an output writes are new, in a directory of their own (the PNG frames): the link
  // itself tells whether the name is free, with no look at it first. Once a name has held
  // something, names are looked at first, so that one that holds something goes the ordinary way
  // at once, with no unnamed file written for nothing.
  static std::atomic<bool> names_free{true};
  struct stat named {};
  if (names_free.load(std::memory_order_relaxed)) {
    if (write_new_unnamed(path, data, size)) return true;
    if (::lstat(path.c_str(), &named) == 0) names_free.store(false, std::memory_order_relaxed);
  } else if (::lstat(path.c_str(), &named) != 0 && errno == ENOENT &&
             write_new_unnamed(path, data, size)) {
    return true;
  }
  OutputFile file;
  return file.Open(path, false, error) && file.Write(data, size, error) && file.Commit(error);
}

void ReserveStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number, which is fd: those below it are open.
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

void CheckOutputFile(const std::string& path) {
  OutputFile file;
  std::string error;
  if (!file.Open(path, false, error)) throw HostError{error};
}

}  // namespace host
