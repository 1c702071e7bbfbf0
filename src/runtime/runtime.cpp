// Files, heap and fatal errors of the run-time stand-in.
#include "runtime/runtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <unordered_map>

namespace runtime {
namespace {

std::filesystem::path g_data_dir = ".";
std::vector<std::string> g_opened;
// Handles not yet closed: a run-time error leaves its loader's file open, as the program ends.
std::vector<std::FILE*> g_open;
std::size_t g_budget = kDefaultHeapBudget;
std::size_t g_in_use = 0;
// Blocks not yet returned, with the size each was taken with: power-on releases them all, as DOS
// releases a program's memory when it ends.
std::unordered_map<std::uint8_t*, std::size_t> g_blocks;

}  // namespace

std::string PlaceOf(const File& file) {
  return file.routine + "(" + file.name + ")";
}

std::string ErrorReport(int code, std::string_view place) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code);
  return std::string("Runtime error ") + number + " at " + std::string(place) + ".";
}

void RunError(int code, std::string_view place) {
  throw ProgramEnd{code, ErrorReport(code, place)};
}

void SetDataDirectory(const std::filesystem::path& dir) {
  g_data_dir = dir;
}
const std::filesystem::path& DataDirectory() {
  return g_data_dir;
}

File OpenFile(std::string_view name, std::string_view routine) {
  File file{nullptr, std::string(name), std::string(routine)};
  g_opened.push_back(file.name);
  const std::filesystem::path path = g_data_dir / file.name;
  // Without blocking, so that a FIFO can't hold the program; only a regular file is read (a
  // directory, a FIFO or a device is there but can't be read as data: 5).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // What names no file is 2; what is there and can't be opened (no permission, a loop of
    // links) is 5.
    RunError(errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? kFileNotFound
                                                                          : kAccessDenied,
             PlaceOf(file));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (file.handle = ::fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    RunError(kAccessDenied, PlaceOf(file));
  }
  g_open.push_back(file.handle);
  return file;
}

std::int64_t FileSize(File& file) {
  struct stat info {};
  if (::fstat(::fileno(file.handle), &info) != 0) RunError(kAccessDenied, PlaceOf(file));
  return static_cast<std::int64_t>(info.st_size);
}

void ReadBytes(File& file, void* dest, std::size_t count) {
  if (count == 0) return;
  if (std::fread(dest, 1, count, file.handle) != count) RunError(kReadPastEnd, PlaceOf(file));
}

void Seek(File& file, std::int64_t offset) {
  if (std::fseek(file.handle, static_cast<long>(offset), SEEK_SET) != 0) {
    RunError(kReadPastEnd, PlaceOf(file));
  }
}

void CloseFile(File& file) {
  if (file.handle == nullptr) return;
  std::fclose(file.handle);
  g_open.erase(std::remove(g_open.begin(), g_open.end(), file.handle), g_open.end());
  file.handle = nullptr;
}

const std::vector<std::string>& OpenedFiles() {
  return g_opened;
}

std::uint8_t* GetMem(std::size_t size, std::string_view routine) {
  if (size > kMaxBlock || g_in_use + size > g_budget) RunError(kHeapExhausted, routine);
  g_in_use += size;
  auto* block = new std::uint8_t[size == 0 ? 1 : size];
  g_blocks.emplace(block, size);
  return block;
}

void FreeMem(std::uint8_t* block, std::size_t size) {
  // A block that is not the heap's (already released by a power-on) is left alone.
  if (block == nullptr || g_blocks.erase(block) == 0) return;
  delete[] block;
  g_in_use -= size < g_in_use ? size : g_in_use;
}

void SetHeapBudget(std::size_t bytes) {
  g_budget = bytes;
}
std::size_t HeapInUse() {
  return g_in_use;
}

void ResetRuntime() {
  for (std::FILE* handle : g_open)
    std::fclose(handle);
  g_open.clear();
  g_opened.clear();
  for (auto& [block, size] : g_blocks)
    delete[] block;
  g_blocks.clear();
  g_budget = kDefaultHeapBudget;
  g_in_use = 0;
}

}  // namespace runtime
