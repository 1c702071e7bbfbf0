// The run-time stand-in that the demo's code calls: data files opened by plain name, a heap of
// blocks of at most 64000 bytes under a total budget, and the one fatal-error path.
//
// A run-time error ends the program with status NNN and the report "Runtime error NNN at
// PLACE.". The end is thrown as ProgramEnd, carrying both, so that the host can close its back end
// cleanly (a recording is finished, not lost) and then print the report where the program ends;
// nothing of the demo cleans up on that path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Error numbers of the run time.
inline constexpr int kFileNotFound = 2;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kBadDrawing = 201;
inline constexpr int kHeapExhausted = 203;

// Thrown to end the program: by a run-time error (status = its number, with its report) or by
// the host (a user's quit, status 0, no report). Caught only by the host's entry and by tests.
// A run that ends by itself ends as ProgramEnd{} too.
struct ProgramEnd {
  int status = 0;
  std::string report = {};  // "Runtime error NNN at PLACE." without the line end, or nothing
};

// Throws ProgramEnd{code, ErrorReport(code, place)}; nothing is printed. PLACE names the routine
// and, for a file, the file: "LoadFont(mirran.004)".
[[noreturn]] void RunError(int code, std::string_view place);

// The report's exact text, without the line end.
std::string ErrorReport(int code, std::string_view place);

// ---- Files -------------------------------------------------------------------------------------

void SetDataDirectory(const std::filesystem::path& dir);
const std::filesystem::path& DataDirectory();

// An open data file. Every operation below is checked at once and ends the program on failure.
struct File {
  std::FILE* handle = nullptr;
  std::string name;     // the plain name, as the demo gave it
  std::string routine;  // the demo routine that opened it, for the report
};

// Opens an existing file of the data directory for reading, never waiting: 2 when it does not
// exist, 5 when it is anything but a regular file (a directory, a FIFO, a device), may not be
// read, or is a loop of links.
File OpenFile(std::string_view name, std::string_view routine);
// The file's place in a report: "LoadSprite(mirran.005)".
std::string PlaceOf(const File& file);
// The file's size in bytes.
std::int64_t FileSize(File& file);
// Reads exactly count bytes to dest: 100 when the file ends first.
void ReadBytes(File& file, void* dest, std::size_t count);
// Reads from the given offset (used by the buffered picture reader).
void Seek(File& file, std::int64_t offset);
void CloseFile(File& file);

// The plain names opened since the last ResetRuntime, in order (tests check load order).
const std::vector<std::string>& OpenedFiles();

// ---- Heap --------------------------------------------------------------------------------------

inline constexpr std::size_t kMaxBlock = 64000;
inline constexpr std::size_t kDefaultHeapBudget = 16 * 64000;

// Takes a block from the heap: 203 when it is larger than kMaxBlock or the budget has no room.
// The block is not cleared.
std::uint8_t* GetMem(std::size_t size, std::string_view routine);
// Returns a block with the size it was taken with.
void FreeMem(std::uint8_t* block, std::size_t size);

void SetHeapBudget(std::size_t bytes);
std::size_t HeapInUse();

// Power-on state: default budget, every block still taken released, no files noted, and any file
// that a run-time error left open closed (a File still naming it must not be closed again, and a
// block released here is ignored by a later FreeMem). The data directory is kept.
void ResetRuntime();

}  // namespace runtime
