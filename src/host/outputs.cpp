// PNG files and frame hashes. PNGs are written through libpng at zlib level 1 without row
// filters; PngOutput can spread the frames over a pool of worker threads fed through a bounded
// queue.
#include "host/outputs.h"

#include <png.h>
#include <sched.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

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

std::uint64_t FrameHash(const vga::FrameView& frame) {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  if (frame.mode == vga::kModeGraphics) {
    XXH3_64bits_update(&state, frame.pixels, vga::kScreenBytes);
  } else {
    XXH3_64bits_update(&state, frame.text, vga::kTextBytes);
    const std::uint8_t cursor[3] = {frame.cursor_column, frame.cursor_row,
                                    static_cast<std::uint8_t>(frame.cursor_on)};
    XXH3_64bits_update(&state, cursor, sizeof cursor);
  }
  XXH3_64bits_update(&state, frame.dac, vga::kDacBytes);
  return XXH3_64bits_digest(&state);
}

std::uint64_t FrameHash(const vga::Frame& frame) {
  return FrameHash(vga::ViewOf(frame));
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

HashOutput::HashOutput(const std::string& path, FrameRange range) : path_(path), range_(range) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

HashOutput::~HashOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

void HashOutput::Show(const vga::Frame& frame) {
  ShowView(vga::ViewOf(frame));
}

void HashOutput::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number)) return;
  // "N MODE HASH": what "%" PRIu64 " %s %016" PRIx64 "\n" would print, without the parsing of a
  // format on every frame.
  char line[48];
  char* end = std::to_chars(line, line + 20, frame.number).ptr;
  *end++ = ' ';
  std::memcpy(end, ModeName(frame.mode), 3);
  end += 3;
  *end++ = ' ';
  const std::uint64_t hash = FrameHash(frame);
  for (int i = 15; i >= 0; --i)
    *end++ = "0123456789abcdef"[(hash >> (4 * i)) & 15];
  *end++ = '\n';
  const auto size = static_cast<std::size_t>(end - line);
  if (std::fwrite(line, 1, size, file_) != size) {
    throw HostError{"cannot write " + path_ + ": " + std::strerror(errno)};
  }
}

void HashOutput::Finish() {
  if (file_ == nullptr) return;
  const bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const int saved = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok || !closed) throw HostError{"cannot write " + path_ + ": " + std::strerror(saved)};
}

void Fanout::Show(const vga::Frame& frame) {
  ++frames_;
  const vga::FrameView view = vga::ViewOf(frame);
  for (vga::Backend* b : backends_) {
    if (b->TakesViews()) {
      b->ShowView(view);
    } else {
      b->Show(frame);
    }
  }
}

void Fanout::ShowView(const vga::FrameView& frame) {
  ++frames_;
  bool copied = false;
  for (vga::Backend* b : backends_) {
    if (b->TakesViews()) {
      b->ShowView(frame);
      continue;
    }
    if (!copied) {
      if (!copy_) copy_ = std::make_unique<vga::Frame>();
      vga::CopyFrame(frame, *copy_);
      copied = true;
    }
    b->Show(*copy_);
  }
}

}  // namespace host
