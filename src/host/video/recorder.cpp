// The recorder. The output path of every frame of the range, in order:
//
//   the adapter's snapshot at a retrace: the 8-bit page and its colour table, 6-bit components
//     shown as (c << 2) | (c >> 4)
//   → the 320 x 200 mode: nearest-neighbour to the grid, the smallest whole multiple of 320 x 200
//     at or above the video's size (960 x 800 for 960 x 720), which is the video's width; then one
//     smooth step down to the video's height, each row of the picture the average of what it
//     covers, so that no row mixes more than two source rows and most are plain copies
//   → or the text screen, rendered to 720 x 400 indices by vga::RenderText: nearest-neighbour to
//     its own whole multiple and averaged down over each pixel's area, into the whole picture
//     (a monitor showed it 4:3 too) or, with square pixels, in its own shape between black bars
//   → YUV 4:2:0 with the BT.601 matrix in limited range (.mp4, .webm), or RGB (.mkv, .gif): a
//     rawvideo frame of the video's size, into a pipe on ffmpeg's standard input, which is
//     tagged as exactly 125875/1796 frames a second; spliced (vmsplice), so that the pipe holds
//     the pages of our buffer rather than a copy, and a frame larger than the pipe (a megabyte)
//     is there as soon as ffmpeg has read the first part, with no copy to wait for
//   → ffmpeg encodes, nothing more: .mp4 H.264 (libx264) with the index at the front for playing
//     while it downloads; .webm VP9; .mkv lossless H.264 in RGB; .gif resampled to 50 frames a
//     second (2/100 s each) with a palette of its own for every frame.
//
// ffmpeg takes pal8 rawvideo (the indices, then 256 BGRA entries) too, but its scaler then turns
// every pixel of the grid through the palette at full size; here each colour of the table is
// converted once and each of the 200 rows once, and most rows of the picture are copies, which
// takes about a third of the time and leaves the cores to the encoder.
//
// ffmpeg is started with posix_spawnp, its arguments as a list, in a process group of its own:
// Ctrl+C on the terminal reaches only us, the clock ends the demo at the next retrace, and we close
// ffmpeg's input between two frames and wait for it to finish the file, whatever the way out. Its
// standard error goes to a temporary file, whose last line names the cause when it stops early.
// ffmpeg writes a temporary file of OutputFile's, named to it as "file:" and an absolute path (so
// that no name is ever read as an option or a protocol), which is renamed over the user's name
// once ffmpeg has finished it: a video that fails, or that no frame reached, leaves nothing.
//
// No wait is unbounded once a quit has come: our end of the pipe is non-blocking and a frame that
// ffmpeg does not take is waited for in short slices, as is ffmpeg's end (on a pidfd, which wakes
// us as it ends); when a quit has had its grace (an ffmpeg that hangs, is stopped, or closed its
// input but goes on), ffmpeg's group is sent SIGTERM, then SIGKILL, and the recording is given up
// with one line. A write to an ffmpeg that has gone fails with EPIPE (SIGPIPE is ignored), and it
// is then given the grace to end.
#include "host/video/recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/clock/quit.h"
#include "host/error/host_error.h"
#include "host/video/spawn.h"

namespace host {

namespace {

VideoFormat checked_format(const std::string& path) {
  const std::optional<VideoFormat> format = VideoFormatOf(path);
  if (!format) {
    throw HostError{"--record needs a file name ending in .mp4, .webm, .mkv or .gif, not " + path};
  }
  return *format;
}

// What ffmpeg is told to write: "file:" and the temporary's absolute path.
std::string ffmpeg_output(const OutputFile& file, const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::absolute(file.temporary_path(), ec);
  if (ec) throw HostError{"cannot write " + path + ": " + ec.message()};
  return "file:" + target.string();
}

// The pipe into ffmpeg's standard input: {its end, ours}, ours non-blocking.
std::array<int, 2> input_pipe(std::size_t bytes) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw HostError{std::string("cannot start ffmpeg: ") + std::strerror(errno)};
  }
  // A frame or more in the pipe at once: fewer switches between us and ffmpeg.
  ::fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(bytes));
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  return {fds[0], fds[1]};
}

}  // namespace

Recorder::Recorder(const std::string& path, FrameRange range, int scale, bool square_pixels)
    : path_(path),
      range_(range),
      format_(checked_format(path)),
      layout_(LayoutFor(format_, scale, square_pixels)),
      picture_(layout_, square_pixels, PipeFormatOf(format_)) {
  std::string error;
  if (!file_.Open(path, false, error)) throw HostError{error};
  const std::string output = ffmpeg_output(file_, path);

  // Enough buffers that a full pipe (kPipeBytes at most) holds nothing of the frame in the buffer
  // that the next is rendered into: the frames after it fill the pipe at least once.
  buffers_.assign(2 + kPipeBytes / picture_.size(), std::vector<std::uint8_t>(picture_.size()));
  ends_.assign(buffers_.size(), 0);

  errors_.reset(std::tmpfile());
  const auto [theirs, ours] = input_pipe(kPipeBytes);
  try {
    // Its output goes nowhere and its errors to errors_ (when there is that file).
    pid_ = SpawnProgram(FfmpegArguments(format_, layout_, output),
                        {theirs, -1, errors_ ? fileno(errors_.get()) : -1},
                        "--record needs the ffmpeg program, which is not on PATH; install it "
                        "(apt-get install ffmpeg)");
  } catch (...) {
    ::close(theirs);
    ::close(ours);
    throw;
  }
  ::close(theirs);
  input_ = ours;
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

Recorder::~Recorder() {
  // Only a run that ends by another way than Finish comes here with ffmpeg still going.
  if (input_ >= 0) ::close(input_);
  input_ = -1;
  if (pid_ >= 0) stop_ffmpeg();
  if (pidfd_ >= 0) ::close(pidfd_);
  file_.Abandon();
}

bool Recorder::wait_for_room() const {
  for (;;) {
    if (QuitGraceOver()) return false;
    pollfd p{input_, POLLOUT, 0};
    if (::poll(&p, 1, kSliceMs) > 0) return true;  // POLLERR: the write says EPIPE
  }
}

void Recorder::wait_until_read(std::uint64_t end) {
  for (;;) {
    int queued = 0;
    if (::ioctl(input_, FIONREAD, &queued) != 0) return;  // not on a pipe
    if (spliced_ - static_cast<unsigned>(queued) >= end) return;
    if (QuitGraceOver()) give_up("was still taking frames when the quit gave up waiting");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Recorder::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number) || input_ < 0) return;
  std::vector<std::uint8_t>& buffer = buffers_[next_];
  wait_until_read(ends_[next_]);
  picture_.Render(frame, buffer.data());
  iovec left{buffer.data(), buffer.size()};
  while (left.iov_len > 0) {
    const ssize_t n = ::vmsplice(input_, &left, 1, SPLICE_F_NONBLOCK);
    if (n > 0) {
      left.iov_base = static_cast<std::uint8_t*>(left.iov_base) + n;
      left.iov_len -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (wait_for_room()) continue;
      give_up("was still taking frames when the quit gave up waiting");
    }
    fail("stopped while recording");
  }
  spliced_ += buffer.size();
  ends_[next_] = spliced_;
  next_ = (next_ + 1) % buffers_.size();
  ++frames_;
}

void Recorder::Finish() {
  if (pid_ < 0) return;
  ::close(input_);
  input_ = -1;
  const int status = wait_for_ffmpeg(std::chrono::steady_clock::time_point::max());
  if (status < 0) give_up("did not finish in time after the quit");
  if (status != 0) fail("could not finish");
  if (frames_ == 0) {
    file_.Abandon();
    throw NothingWritten(path_, range_.first);
  }
  // An ffmpeg that took every frame and ended well but wrote nothing (it was not the real one,
  // or it lost its output): no empty file under the name.
  struct stat written {};
  if (::stat(file_.temporary_path().c_str(), &written) != 0 || written.st_size == 0) {
    file_.Abandon();
    throw HostError{"ffmpeg finished without writing " + path_};
  }
  std::string error;
  if (!file_.Commit(error)) throw HostError{error};
}

void Recorder::fail(const std::string& what) {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
  // An ffmpeg that no longer reads but goes on running is given the grace to end.
  if (pid_ >= 0 && wait_for_ffmpeg(std::chrono::steady_clock::now() + kQuitGrace) < 0) {
    give_up("stopped reading but went on running");
  }
  file_.Abandon();
  const std::string message = ffmpeg_message();
  throw HostError{"ffmpeg " + what + " " + path_ +
                  (message.empty() ? std::string() : " (" + message + ")")};
}

void Recorder::give_up(const std::string& what) {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
  if (pid_ >= 0) stop_ffmpeg();
  file_.Abandon();
  throw HostError{"ffmpeg " + what + "; it was stopped, and " + path_ + " was not written"};
}

int Recorder::wait_for_ffmpeg(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      pid_ = -1;
      if (r < 0) return 127;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (QuitGraceOver() || std::chrono::steady_clock::now() >= deadline) return -1;
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      ::poll(&p, 1, kSliceMs);  // readable once ffmpeg has ended
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    }
  }
}

void Recorder::stop_ffmpeg() {
  StopProgram(pid_);
  pid_ = -1;
}

std::string Recorder::ffmpeg_message() {
  return LastLine(errors_.get());
}

}  // namespace host
