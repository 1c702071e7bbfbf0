// The ffmpeg reader. ffprobe first says what the file's video decodes to: anything but pal8 is
// refused there, before ffmpeg is asked to convert it. ffmpeg then decodes the file once into two
// outputs: the frames as pal8 rawvideo (each frame's indices followed by its 256 entries,
// B G R A in memory) on fd 1, and their framecrc lines (time base, then a line a frame: its
// timestamp, duration and size) on fd 3, flushed a frame at a time. Both pipes are read as they
// fill, so that neither blocks ffmpeg while we wait on the other; a frame is given once its
// bytes and its line are in.
//
// As with the recorder: the programs are started from PATH with their arguments as a list, in a
// process group of their own, the file named to them as "file:" and an absolute path (never read
// as an option or a protocol); fps_mode passthrough, so that ffmpeg neither drops nor repeats a
// frame; their errors go to a temporary file, whose last line is the decoder's message when the
// read ends early; a reader that is given up stops ffmpeg's group.
#include "host/xray_tool/ffmpeg_frames.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "host/clock/quit.h"
#include "host/error/host_error.h"
#include "host/video/spawn.h"

namespace host {

namespace {

constexpr std::size_t kTableBytes = 1024;
constexpr const char* kMissing =
    "quentaribol-xray needs the ffmpeg program (and its ffprobe), which is not on PATH; install "
    "it (apt-get install ffmpeg)";

std::string url_of(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return "file:" + (ec ? path : absolute.string());
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ffprobe's key=value lines about the first video stream; throws HostError when it fails.
std::map<std::string, std::string> probe(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), std::fclose);
  if (!out || !err) throw HostError{std::string("cannot start ffprobe: ") + std::strerror(errno)};
  const pid_t pid =
      SpawnProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                    "stream=codec_name,pix_fmt,width,height,nb_frames", "-of",
                    "default=noprint_wrappers=1", url_of(path)},
                   {-1, fileno(out.get()), fileno(err.get())}, kMissing);
  const int status = wait_for(pid);
  if (status != 0) {
    const std::string message = LastLine(err.get());
    throw HostError{path + ": " + (message.empty() ? "ffprobe could not read it" : message)};
  }
  std::map<std::string, std::string> fields;
  std::rewind(out.get());
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out.get()) != nullptr) {
    std::string line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) fields.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return fields;
}

int to_int(const std::string& text) {
  int value = 0;
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::from_chars(text.data() + start, text.data() + text.size(), value);
  return value;
}

// ffmpeg reads a FLI/FLC cut short without a word: its header's size says so.
std::string flic_cut_short(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[6] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {};
  const unsigned magic = header[4] | header[5] << 8;
  if (magic != 0xAF11 && magic != 0xAF12) return {};
  const std::uintmax_t declared =
      header[0] | header[1] << 8 | header[2] << 16 | static_cast<std::uintmax_t>(header[3]) << 24;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size >= declared) return {};
  return "is cut short: its header says " + std::to_string(declared) + " bytes, it has " +
         std::to_string(size);
}

}  // namespace

FfmpegFrames::FfmpegFrames(const std::string& path) : path_(path) {
  const std::map<std::string, std::string> stream = probe(path);
  if (stream.empty()) throw HostError{path + " holds no video: " + kReadableInputs};
  const std::string format = stream.count("pix_fmt") ? stream.at("pix_fmt") : "";
  if (format != "pal8") {
    const std::string codec = stream.count("codec_name") ? stream.at("codec_name") : "?";
    throw HostError{path + " decodes to " + (format.empty() ? "no pixels" : format) + " (" + codec +
                    "), not to indexed colours; " + kReadableInputs};
  }
  width_ = to_int(stream.count("width") ? stream.at("width") : "");
  height_ = to_int(stream.count("height") ? stream.at("height") : "");
  if (width_ <= 0 || height_ <= 0) throw HostError{path + ": ffprobe gave no picture size"};
  declared_frames_ = stream.count("nb_frames") ? to_int(stream.at("nb_frames")) : 0;
  cut_short_ = flic_cut_short(path);

  errors_.reset(std::tmpfile());
  int pixels[2], times[2];
  if (::pipe2(pixels, O_CLOEXEC) != 0) throw HostError{"cannot start ffmpeg"};
  if (::pipe2(times, O_CLOEXEC) != 0) {
    ::close(pixels[0]), ::close(pixels[1]);
    throw HostError{"cannot start ffmpeg"};
  }
  const std::string url = url_of(path);
  try {
    pid_ = SpawnProgram({"ffmpeg",    "-hide_banner", "-nostdin",    "-nostats", "-xerror",
                         "-loglevel", "error",        "-i",          url,        "-map",
                         "0:v:0",     "-fps_mode",    "passthrough", "-f",       "rawvideo",
                         "-pix_fmt",  "pal8",         "pipe:1",      "-map",     "0:v:0",
                         "-fps_mode", "passthrough",  "-pix_fmt",    "pal8",     "-flush_packets",
                         "1",         "-f",           "framecrc",    "pipe:3"},
                        {-1, pixels[1], errors_ ? fileno(errors_.get()) : -1, times[1]}, kMissing);
  } catch (...) {
    for (const int fd : {pixels[0], pixels[1], times[0], times[1]})
      ::close(fd);
    throw;
  }
  ::close(pixels[1]);
  ::close(times[1]);
  pixels_fd_ = pixels[0];
  times_fd_ = times[0];
  frame_bytes_ = static_cast<std::size_t>(width_) * height_ + kTableBytes;
  // A frame or more in the pipe at once: fewer switches between us and ffmpeg.
  ::fcntl(pixels_fd_, F_SETPIPE_SZ, 1 << 20);
}

FfmpegFrames::~FfmpegFrames() {
  if (pixels_fd_ >= 0) ::close(pixels_fd_);
  if (times_fd_ >= 0) ::close(times_fd_);
  if (pid_ >= 0) StopProgram(pid_);
}

void FfmpegFrames::parse_lines() {
  for (std::size_t end; (end = lines_.find('\n')) != std::string::npos; lines_.erase(0, end + 1)) {
    const std::string line = lines_.substr(0, end);
    if (line.rfind("#tb 0:", 0) == 0) {
      const std::size_t slash = line.find('/');
      tb_num_ = to_int(line.substr(6, slash - 6));
      tb_den_ = to_int(line.substr(slash + 1));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    // stream, dts, pts, duration, size, checksum
    std::array<long long, 5> v{};
    const char* p = line.data();
    const char* e = line.data() + line.size();
    for (long long& field : v) {
      while (p < e && (*p == ' ' || *p == ','))
        ++p;
      p = std::from_chars(p, e, field).ptr;
    }
    const double tb = tb_den_ != 0 ? tb_num_ / tb_den_ : 0;
    times_.push_back({static_cast<double>(v[2]) * tb, static_cast<double>(v[3]) * tb,
                      static_cast<std::size_t>(v[4])});
  }
}

bool FfmpegFrames::read_some(bool want_pixels) {
  pollfd fds[2] = {{want_pixels ? pixels_fd_ : -1, POLLIN, 0}, {times_fd_, POLLIN, 0}};
  if (fds[0].fd < 0 && fds[1].fd < 0) return false;
  const int ready = ::poll(fds, 2, 100);
  if (ready < 0 && errno != EINTR) fail("could not be read");
  if (QuitRequested().load()) fail("was not read to its end: a quit came");
  if (ready <= 0) return true;
  if (fds[1].revents != 0) {
    char text[4096];
    const ssize_t n = ::read(times_fd_, text, sizeof text);
    if (n > 0) {
      lines_.append(text, static_cast<std::size_t>(n));
      parse_lines();
    } else if (n == 0 || errno != EINTR) {
      ::close(times_fd_);
      times_fd_ = -1;
    }
  }
  if (fds[0].revents != 0) {
    const std::size_t had = pending_.size();
    pending_.resize(had + frame_bytes_);
    const ssize_t n = ::read(pixels_fd_, pending_.data() + had, frame_bytes_);
    pending_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0 || (n < 0 && errno != EINTR)) {
      ::close(pixels_fd_);
      pixels_fd_ = -1;
    }
  }
  return true;
}

bool FfmpegFrames::Next(xray::IndexedFrame& frame) {
  // Pixels are read on while a frame's line is awaited, up to a few frames ahead, so that ffmpeg
  // is never left blocked on the one pipe while we wait on the other.
  const std::size_t ahead = 4 * frame_bytes_;
  while (pending_.size() < frame_bytes_ || times_.empty()) {
    const bool want_pixels = pixels_fd_ >= 0 && pending_.size() < ahead;
    if (!want_pixels && times_fd_ < 0) break;
    if (!want_pixels && !times_.empty()) break;
    read_some(want_pixels);
  }
  if (pending_.size() < frame_bytes_ || times_.empty()) {
    // The end: ffmpeg's status says whether it is the file's end or a failure.
    const int status = reap();
    if (status != 0) fail("could not be read to its end");
    if (!pending_.empty()) fail("ended inside a frame");
    if (!cut_short_.empty()) fail(cut_short_ + ",");
    if (frames_ < declared_frames_) {
      fail("is cut short: its header says " + std::to_string(declared_frames_) + " frames,");
    }
    return false;
  }
  const Time time = times_.front();
  times_.pop_front();
  if (time.bytes != frame_bytes_) {
    fail("changes its picture's size at frame " + std::to_string(frames_ + 1) +
         ", which the X-ray does not read");
  }
  frame.width = width_;
  frame.height = height_;
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  frame.indices.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pixels));
  for (int i = 0; i < xray::kIndexedEntries; ++i) {
    const std::uint8_t* bgra = pending_.data() + pixels + 4 * i;
    frame.table[3 * i] = bgra[2];
    frame.table[3 * i + 1] = bgra[1];
    frame.table[3 * i + 2] = bgra[0];
  }
  frame.time_s = time.time_s;
  frame.duration_s = time.duration_s;
  frame.unlike_viewer = 0;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(frame_bytes_));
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
  const std::string message = LastLine(errors_.get());
  throw ReadFailed{path_ + " " + what + " after " + std::to_string(frames_) + " frames" +
                   (message.empty() ? std::string() : " (ffmpeg: " + message + ")")};
}

}  // namespace host
