// PNG frames: PngOutput can spread the frames over a pool of worker threads fed through a
// bounded queue.
#include "host/output/png_output.h"

#include <sched.h>

#include <algorithm>
#include <cinttypes>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/error/host_error.h"
#include "host/output/png_writer.h"

namespace host {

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
  if (!ec && !std::filesystem::is_directory(dir_, ec))
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) throw HostError{"cannot create the directory " + dir_ + " for --png: " + ec.message()};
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

std::string FrameFileName(std::uint64_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06" PRIu64 ".png", n);
  return name;
}

PngOutput::~PngOutput() {
  if (queue_) queue_->stop();
}

void PngOutput::write(const vga::FrameView& frame, IndexedImage& image, std::string& error) const {
  ToIndexedImage(frame, image);
  if (!WriteIndexedPng(dir_ + "/" + FrameFileName(frame.number), image, error) && error.empty())
    error = "cannot write PNG";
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
    if (!skip) write(vga::ViewOf(*frame), image, error);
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
  if (!range_.contains(frame.number) || failed_) return;
  ++frames_;
  if (!queue_) {
    // One worker writes the frame as it stands, with no copy of it first.
    std::string error;
    write(frame, image_, error);
    if (!error.empty()) fail(error);
    return;
  }
  Queue& q = *queue_;
  vga::Frame* slot = nullptr;
  {
    std::unique_lock lock(q.mutex);
    q.slot_free.wait(lock, [&] {
      return q.failed_frame != 0 || !q.free.empty() || q.slots.size() < q.capacity;
    });
    if (q.failed_frame != 0) {
      const std::string error = q.error;
      lock.unlock();
      fail(error);
    }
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

void PngOutput::fail(const std::string& error) {
  failed_ = true;
  throw HostError{error};
}

void PngOutput::Finish() {
  if (failed_) return;
  if (queue_) {
    queue_->stop();
    const std::uint64_t failed = queue_->failed_frame;
    const std::string error = queue_->error;
    // Anything shown after this is written by Show itself.
    queue_.reset();
    if (failed != 0) fail(error);
  }
  if (frames_ == 0) {
    failed_ = true;
    throw NothingWritten(dir_, range_.first);
  }
}

}  // namespace host
