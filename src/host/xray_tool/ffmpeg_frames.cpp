// The ffmpeg reader. ffmpeg decodes the file once into two outputs: the frames as rawvideo in
// the decoder's own pixel format (pal8: each frame's indices followed by its 256 entries,
// B G R A in memory) on fd 1, and the framecrc lines of their first rows (time base, then a line
// a frame: its timestamp, duration and size) on fd 3, flushed a frame at a time. Nothing is asked
// to convert: before it writes a frame, ffmpeg's log has said what the input's video decodes to
// and its size, and anything but pal8 is refused there. -autoscale 0 keeps a frame of another
// size at its own size, so that its line says so when its width differs.
//
// Both pipes are read as they fill, without blocking, so that neither blocks ffmpeg while we wait
// on the other: the pixels straight into a ring of frames (many in one read when the pipe holds
// them, the pipe made large enough for several), whose indices are handed over by swapping
// buffers; a frame is given once its bytes and its line are in.
//
// As with the recorder: the program is started from PATH with its arguments as a list, in a
// process group of its own, the file named to it as "file:" and an absolute path (never read as
// an option or a protocol); fps_mode passthrough, so that ffmpeg neither drops nor repeats a
// frame; its log goes to a temporary file, whose last error is the decoder's message when the
// read ends early; a reader that is given up stops ffmpeg's group.
#include "host/xray_tool/ffmpeg_frames.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "host/clock/quit.h"
#include "host/error/host_error.h"
#include "host/video/spawn.h"
#include "host/xray_tool/cut_short.h"
#include "host/xray_tool/ffmpeg_log.h"

namespace host {

namespace {

constexpr std::size_t kTableBytes = 1024;
constexpr std::size_t kSlots = 8;  // frames read ahead of their lines at most
constexpr const char* kMissing =
    "quentaribol-xray needs the ffmpeg program, which is not on PATH; install it (apt-get "
    "install ffmpeg)";

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void close_all(std::initializer_list<int> fds) {
  for (const int fd : fds)
    if (fd >= 0) ::close(fd);
}

}  // namespace

FfmpegInput FfmpegFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return {path, {}, "file:" + (ec ? path : absolute.string()), CutShort(path), 0};
}

FfmpegFrames::FfmpegFrames(FfmpegInput input) : input_(std::move(input)) {
  log_.reset(std::tmpfile());
  // ffmpeg writes at the log's end while we read it from the start (at offsets of our own).
  if (log_) ::fcntl(fileno(log_.get()), F_SETFL, ::fcntl(fileno(log_.get()), F_GETFL) | O_APPEND);
  int pixels[2], times[2];
  if (::pipe2(pixels, O_CLOEXEC) != 0) throw HostError{"cannot start ffmpeg"};
  if (::pipe2(times, O_CLOEXEC) != 0) {
    close_all({pixels[0], pixels[1]});
    throw HostError{"cannot start ffmpeg"};
  }
  // Several frames in the pipe at once: fewer switches between us and ffmpeg.
  ::fcntl(pixels[0], F_SETPIPE_SZ, 1 << 20);
  std::vector<std::string> args = {"ffmpeg",  "-hide_banner", "-nostdin",  "-nostats",
                                   "-xerror", "-loglevel",    "level+info"};
  args.insert(args.end(), input_.options.begin(), input_.options.end());
  args.insert(args.end(), {"-i", input_.url});
  // The frames as the decoder gives them, and a line a frame: the lines' frames are cropped to a
  // row, so that ffmpeg hashes a row and not the picture, and their sizes still say the width.
  const std::vector<std::string> frames = {"-map",        "0:v:0",      "-fps_mode",
                                           "passthrough", "-autoscale", "0"};
  args.insert(args.end(), frames.begin(), frames.end());
  args.insert(args.end(), {"-f", "rawvideo", "pipe:1"});
  args.insert(args.end(), frames.begin(), frames.end());
  args.insert(args.end(),
              {"-vf", "crop=iw:1:0:0", "-flush_packets", "1", "-f", "framecrc", "pipe:3"});
  try {
    pid_ = SpawnProgram(std::move(args), {-1, pixels[1], log_ ? fileno(log_.get()) : -1, times[1]},
                        kMissing);
  } catch (...) {
    close_all({pixels[0], pixels[1], times[0], times[1]});
    throw;
  }
  close_all({pixels[1], times[1]});
  pixels_fd_ = pixels[0];
  times_fd_ = times[0];
  for (const int fd : {pixels_fd_, times_fd_})
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  try {
    wait_for_output();
  } catch (...) {
    // No destructor runs for a reader that was not made.
    close_all({pixels_fd_, times_fd_});
    if (pid_ >= 0) StopProgram(pid_);
    throw;
  }
}

FfmpegFrames::~FfmpegFrames() {
  close_all({pixels_fd_, times_fd_});
  if (pid_ >= 0) StopProgram(pid_);
}

// Waits for ffmpeg's first output (or its end): its log then says what the video decodes to.
void FfmpegFrames::wait_for_output() {
  for (;;) {
    pollfd fds[2] = {{pixels_fd_, POLLIN, 0}, {times_fd_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, 100);
    if (ready < 0 && errno != EINTR) throw HostError{input_.name + " could not be read"};
    if (QuitRequested().load()) throw HostError{input_.name + " was not read: a quit came"};
    if (ready > 0) break;
  }
  const LoggedStream stream = InputVideoStream(log_.get());
  if (!stream.found || stream.format != "pal8") {
    if (!stream.input) {
      const std::string message = LastErrorLine(log_.get());
      throw HostError{input_.name + ": " +
                      (message.empty() ? "ffmpeg could not read it" : message)};
    }
    if (!stream.found) throw HostError{input_.name + " holds no video: " + kReadableInputs};
    throw HostError{input_.name + " decodes to " +
                    (stream.format.empty() ? "no pixels" : stream.format) + " (" + stream.codec +
                    "), not to indexed colours; " + kReadableInputs};
  }
  width_ = stream.width;
  height_ = stream.height;
  frame_bytes_ = static_cast<std::size_t>(width_) * height_ + kTableBytes;
  slots_.resize(kSlots);
  for (Slot& slot : slots_)
    slot.indices.resize(frame_bytes_ - kTableBytes);
}

void FfmpegFrames::parse_lines() {
  std::size_t start = 0;
  for (std::size_t end; (end = lines_.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string_view line(lines_.data() + start, end - start);
    const char* p = line.data();
    const char* e = line.data() + line.size();
    if (line.rfind("#tb 0:", 0) == 0) {
      p = std::from_chars(p + 6 + (line.size() > 6 && line[6] == ' '), e, tb_num_).ptr;
      if (p < e && *p == '/') std::from_chars(p + 1, e, tb_den_);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    // stream, dts, pts, duration, size, checksum
    long long v[5] = {};
    for (long long& field : v) {
      while (p < e && (*p == ' ' || *p == ','))
        ++p;
      p = std::from_chars(p, e, field).ptr;
    }
    const double tb = tb_den_ != 0 ? tb_num_ / tb_den_ : 0;
    times_.push_back({static_cast<double>(v[2]) * tb, static_cast<double>(v[3]) * tb,
                      static_cast<std::size_t>(v[4])});
  }
  lines_.erase(0, start);
}

// Each read takes as much as the pipe holds, up to the free frames of the ring: true when it
// took some or the pipe ended, false when it would have waited.
bool FfmpegFrames::read_pixels() {
  const std::size_t pixels = frame_bytes_ - kTableBytes;
  iovec parts[2 * kSlots];
  int count = 0;
  for (std::size_t k = 0; k < kSlots - ready_; ++k) {
    Slot& slot = slots_[(head_ + ready_ + k) % kSlots];
    const std::size_t from = k == 0 ? filled_ : 0;
    if (from < pixels) parts[count++] = {slot.indices.data() + from, pixels - from};
    const std::size_t table_from = from > pixels ? from - pixels : 0;
    parts[count++] = {slot.table.data() + table_from, kTableBytes - table_from};
  }
  const ssize_t n = ::readv(pixels_fd_, parts, count);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) {
    ::close(pixels_fd_);
    pixels_fd_ = -1;
    return true;
  }
  filled_ += static_cast<std::size_t>(n);
  ready_ += filled_ / frame_bytes_;
  filled_ %= frame_bytes_;
  return true;
}

bool FfmpegFrames::read_times() {
  char text[4096];
  const ssize_t n = ::read(times_fd_, text, sizeof text);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) {
    ::close(times_fd_);
    times_fd_ = -1;
    return true;
  }
  lines_.append(text, static_cast<std::size_t>(n));
  parse_lines();
  return true;
}

bool FfmpegFrames::pump() {
  const bool want_pixels = pixels_fd_ >= 0 && ready_ < kSlots;
  const bool want_times = times_fd_ >= 0;
  if (!want_pixels && !want_times) return false;
  // The lines are read when the pixels give nothing more (the ring full, or the pipe empty), so
  // that a read takes the lines of several frames.
  if ((want_pixels && read_pixels()) || (want_times && read_times())) return true;
  pollfd fds[2] = {{want_pixels ? pixels_fd_ : -1, POLLIN, 0},
                   {want_times ? times_fd_ : -1, POLLIN, 0}};
  if (::poll(fds, 2, 100) < 0 && errno != EINTR) fail("could not be read");
  if (QuitRequested().load()) fail("was not read to its end: a quit came");
  return true;
}

bool FfmpegFrames::Next(xray::IndexedFrame& frame) {
  if (QuitRequested().load()) fail("was not read to its end: a quit came");
  // A line's size is a row of its frame and the table: another says another width, and the
  // frame's pixels will not fill a frame of this one.
  const auto other_width = [&] {
    return !times_.empty() &&
           times_.front().bytes != static_cast<std::size_t>(width_) + kTableBytes;
  };
  while ((ready_ == 0 || times_.empty()) && !other_width()) {
    if ((ready_ == 0 && pixels_fd_ < 0) || (times_.empty() && times_fd_ < 0) || !pump()) break;
  }
  if (other_width()) {
    fail("changes its picture's width at frame " + std::to_string(frames_ + 1) +
         ", which the X-ray does not read,");
  }
  if (ready_ == 0 || times_.empty()) {
    // The end: ffmpeg's status says whether it is the file's end or a failure.
    const int status = reap();
    if (status != 0) fail("could not be read to its end");
    if (filled_ > 0 || ready_ > 0) fail("ended inside a frame");
    if (!input_.cut_short.empty()) fail(input_.cut_short + ",");
    if (frames_ < input_.frames) {
      fail("ended early: it holds " + std::to_string(input_.frames) + " frames,");
    }
    return false;
  }
  const Time time = times_.front();
  times_.pop_front();
  Slot& slot = slots_[head_];
  frame.width = width_;
  frame.height = height_;
  frame.indices.swap(slot.indices);
  slot.indices.resize(frame_bytes_ - kTableBytes);
  for (int i = 0; i < xray::kIndexedEntries; ++i) {
    const std::uint8_t* bgra = slot.table.data() + 4 * i;
    frame.table[3 * i] = bgra[2];
    frame.table[3 * i + 1] = bgra[1];
    frame.table[3 * i + 2] = bgra[0];
  }
  frame.time_s = time.time_s;
  frame.duration_s = time.duration_s;
  frame.unlike_viewer = 0;
  head_ = (head_ + 1) % kSlots;
  --ready_;
  ++frames_;
  return true;
}

int FfmpegFrames::reap() {
  if (pid_ < 0) return 0;
  const int status = wait_for(pid_);
  pid_ = -1;
  return status;
}

void FfmpegFrames::fail(const std::string& what) {
  if (pid_ >= 0) {
    StopProgram(pid_);
    pid_ = -1;
  }
  const std::string message = LastErrorLine(log_.get());
  throw ReadFailed{input_.name + " " + what + " after " + std::to_string(frames_) + " frames" +
                   (message.empty() ? std::string() : " (ffmpeg: " + message + ")")};
}

}  // namespace host
