// PNG frames: written through libpng at zlib level 1 without row filters, under a temporary name
// and renamed, so no half-written file is ever left; PngOutput can spread the frames over a pool
// of worker threads fed through a bounded queue.
#include <png.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/outputs.h"

namespace host {
namespace {

std::string error_text(int code) {
  return std::error_code(code, std::generic_category()).message();
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error) {
  const std::string temp = path + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + error_text(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    const int code = errno;
    std::fclose(file);
    std::remove(temp.c_str());
    error = "cannot write " + path + ": " + error_text(code);
    return false;
  }
  png_init_io(png, file);
  // The fastest deflate and no row filter: on colour indices a filter's differences mean
  // nothing, and level 1 keeps a frame well under a millisecond.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2]};
  }
  png_set_PLTE(png, info, colours, 256);
  // 320 x 200 fills a 4:3 screen with pixels 5 wide to 6 high; 720 x 400, 20 wide to 27 high.
  if (image.width == vga::kScreenWidth && image.height == vga::kScreenHeight) {
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
  } else if (image.width == vga::kTextWidth && image.height == vga::kTextHeight) {
    png_set_pHYs(png, info, 27, 20, PNG_RESOLUTION_UNKNOWN);
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  int code = errno;
  const bool closed = std::fclose(file) == 0;
  if (flushed && closed && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  if (flushed) code = errno;
  std::remove(temp.c_str());
  error = "cannot write " + path + ": " + error_text(code);
  return false;
}

unsigned DefaultPngWorkers() {
  // The cores this process may run on (taskset, a container's limit), not all the machine has.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int count = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                        ? CPU_COUNT(&cpus)
                        : static_cast<int>(std::thread::hardware_concurrency());
  // Every file is created and renamed under its directory's lock: past eight writers the lock,
  // not the compression, sets the pace, and each writer more only adds memory.
  return static_cast<unsigned>(std::clamp(count, 1, 8));
}

// The frames waiting for a worker, in slots that are reused, at most two a worker.
struct PngOutput::Queue {
  std::mutex mutex;
  std::condition_variable work_ready;
  std::condition_variable slot_free;
  std::deque<vga::Frame*> waiting;
  std::vector<vga::Frame*> free;
  std::vector<std::unique_ptr<vga::Frame>> slots;
  std::size_t capacity = 0;
  bool stopping = false;
  std::uint64_t failed_frame = 0;  // 0 while every write has succeeded
  std::string error;
  std::vector<std::thread> threads;

  void stop() {
    {
      const std::lock_guard lock(mutex);
      stopping = true;
    }
    work_ready.notify_all();
    for (std::thread& t : threads)
      t.join();
    threads.clear();
  }
};

PngOutput::PngOutput(std::string dir, FrameRange range, unsigned workers)
    : dir_(std::move(dir)), range_(range) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (!std::filesystem::is_directory(dir_)) {
    throw HostError{"cannot create the directory " + dir_ + " for --png"};
  }
  if (workers <= 1) return;
  queue_ = std::make_unique<Queue>();
  queue_->capacity = 2 * static_cast<std::size_t>(workers);
  try {
    for (unsigned i = 0; i < workers; ++i)
      queue_->threads.emplace_back(&PngOutput::work, this);
  } catch (const std::system_error&) {
    // Whatever threads could be started do the work; with none, Show writes itself.
    if (queue_->threads.empty()) queue_.reset();
  }
}

PngOutput::~PngOutput() {
  if (queue_) queue_->stop();
}

void PngOutput::write(const vga::Frame& frame, IndexedImage& image, std::string& error) const {
  ToIndexedImage(frame, image);
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06" PRIu64 ".png", frame.number);
  if (!WriteIndexedPng(dir_ + name, image, error) && error.empty()) error = "cannot write PNG";
  // Text frames come only at the start and the end: a worker need not keep their 288000 bytes.
  if (frame.mode != vga::kModeGraphics) image = IndexedImage{};
}

void PngOutput::work() {
  Queue& q = *queue_;
  IndexedImage image;
  std::string error;
  std::unique_lock lock(q.mutex);
  for (;;) {
    q.work_ready.wait(lock, [&] { return q.stopping || !q.waiting.empty(); });
    if (q.waiting.empty()) return;
    vga::Frame* frame = q.waiting.front();
    q.waiting.pop_front();
    // After a failure the run is ending with it: the frames still waiting are dropped.
    const bool skip = q.failed_frame != 0;
    lock.unlock();
    error.clear();
    if (!skip) write(*frame, image, error);
    lock.lock();
    if (!error.empty() && (q.failed_frame == 0 || frame->number < q.failed_frame)) {
      q.failed_frame = frame->number;
      q.error = error;
    }
    q.free.push_back(frame);
    if (error.empty()) {
      q.slot_free.notify_one();
    } else {
      q.slot_free.notify_all();
    }
  }
}

void PngOutput::Show(const vga::Frame& frame) {
  ShowView(vga::ViewOf(frame));
}

void PngOutput::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number)) return;
  if (!queue_) {
    if (!frame_) frame_ = std::make_unique<vga::Frame>();
    vga::CopyFrame(frame, *frame_);
    std::string error;
    write(*frame_, image_, error);
    if (!error.empty()) throw HostError{error};
    return;
  }
  Queue& q = *queue_;
  vga::Frame* slot = nullptr;
  {
    std::unique_lock lock(q.mutex);
    q.slot_free.wait(lock, [&] {
      return q.failed_frame != 0 || !q.free.empty() || q.slots.size() < q.capacity;
    });
    if (q.failed_frame != 0) throw HostError{q.error};
    if (q.free.empty()) {
      q.slots.push_back(std::make_unique<vga::Frame>());
      slot = q.slots.back().get();
    } else {
      slot = q.free.back();
      q.free.pop_back();
    }
  }
  vga::CopyFrame(frame, *slot);
  {
    const std::lock_guard lock(q.mutex);
    q.waiting.push_back(slot);
  }
  q.work_ready.notify_one();
}

void PngOutput::Finish() {
  if (!queue_) return;
  queue_->stop();
  const std::uint64_t failed = queue_->failed_frame;
  const std::string error = queue_->error;
  // Anything shown after this is written by Show itself.
  queue_.reset();
  if (failed != 0) throw HostError{error};
}

}  // namespace host
