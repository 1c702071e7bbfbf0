// The one writer of every output: what each kind of name becomes when a file or a stream is
// written to it, and what a failure leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/output/output_file.h"
#include "support/demo_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The names in the directory besides those given: what a write left behind.
std::vector<std::string> others(const fs::path& dir, const std::vector<std::string>& known) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (std::find(known.begin(), known.end(), name) == known.end()) left.push_back(name);
  }
  return left;
}

enum Outcome { kReplaced, kStreamed, kRefused };

TEST(OutputFile, WhatEachKindOfNameBecomes) {
  const auto outside = qbtest::TempDir() / "elsewhere";
  const struct {
    const char* label;
    std::function<void(const fs::path&)> make;  // puts the kind of name at the path
    bool streams;
    Outcome outcome;
    const char* says;  // for a refusal
  } cases[] = {
      {"nothing", [](const fs::path&) {}, false, kReplaced, ""},
      {"a regular file", [](const fs::path& p) { std::ofstream(p) << "old"; }, false, kReplaced,
       ""},
      {"a link to a file elsewhere", [&](const fs::path& p) { fs::create_symlink(outside, p); },
       false, kReplaced, ""},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone", p); }, false,
       kReplaced, ""},
      // What the temporary once was named: a link there must not be written through.
      {"a link at NAME.part",
       [&](const fs::path& p) { fs::create_symlink(outside, p.string() + ".part"); }, false,
       kReplaced, ""},
      {"a loop of links",
       [](const fs::path& p) {
         fs::create_symlink(p.filename().string() + "-b", p);
         fs::create_symlink(p.filename(), p.string() + "-b");
       },
       true, kRefused, "Too many levels of symbolic links"},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, true, kRefused,
       "it is a directory"},
      {"a socket", [](const fs::path& p) { qbtest::MakeSocket(p); }, true, kRefused, "socket"},
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, false, kRefused, "FIFO"},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, false,
       kRefused, "device"},
      {"a link to a device, as a stream",
       [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, true, kStreamed, ""},
      {"a link to a directory", [](const fs::path& p) { fs::create_symlink("/", p); }, true,
       kRefused, "it is a directory"},
  };
  // Each name through OutputFile, and through WriteWholeFile (a file, never a stream), whose new
  // names take a file that had none.
  for (const bool whole : {false, true}) {
    for (const auto& c : cases) {
      if (whole && c.outcome == kStreamed) continue;
      SCOPED_TRACE(std::string(c.label) + (whole ? ", whole" : ""));
      std::ofstream(outside) << "outside";
      const auto dir = qbtest::TempDir();
      const fs::path path = dir / "out";
      c.make(path);
      std::vector<std::string> before;
      for (const auto& entry : fs::directory_iterator(dir))
        before.push_back(entry.path().filename());
      const auto kind = fs::symlink_status(path).type();

      host::OutputFile file;
      std::string error;
      const bool written = whole ? host::WriteWholeFile(path.string(), "new", 3, error)
                                 : file.Open(path.string(), c.streams, error) &&
                                       file.Write("new", 3, error) && file.Commit(error);
      EXPECT_EQ(written, c.outcome != kRefused) << error;
      if (c.outcome == kReplaced) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(text_of(path), "new");
      } else {
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << "the name was replaced";
      }
      if (c.outcome == kRefused) {
        EXPECT_EQ(error.rfind("cannot write " + path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
      }
      EXPECT_EQ(text_of(outside), "outside");
      EXPECT_EQ(others(dir, before), (c.outcome == kReplaced && kind == fs::file_type::not_found
                                          ? std::vector<std::string>{"out"}
                                          : std::vector<std::string>{}));
    }
  }
}

// A name that can't be written leaves what it held, and no temporary.
TEST(OutputFile, AnAbandonedOrFailedFileLeavesTheNameAsItWas) {
  const auto dir = qbtest::TempDir();
  const fs::path path = dir / "out";
  std::ofstream(path) << "old";
  {
    host::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path.string(), false, error)) << error;
    ASSERT_TRUE(file.Write("half", 4, error)) << error;
  }  // abandoned
  EXPECT_EQ(text_of(path), "old");
  EXPECT_EQ(others(dir, {"out"}), std::vector<std::string>{});

  // The name became a directory while the file was written: the rename is refused.
  host::OutputFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path.string(), false, error)) << error;
  fs::remove(path);
  fs::create_directory(path);
  EXPECT_FALSE(file.Commit(error));
  EXPECT_NE(error.find("it is a directory"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(others(dir, {"out"}), std::vector<std::string>{});
}

TEST(OutputFile, AStreamThatFailsSaysWhy) {
  host::OutputFile file;
  std::string error;
  ASSERT_TRUE(file.Open("/dev/full", true, error)) << error;
  EXPECT_TRUE(file.is_stream());
  EXPECT_TRUE(file.Write("x", 1, error));  // buffered
  EXPECT_FALSE(file.Commit(error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");

  // A device with nothing behind it (as /dev/tty is without a terminal) says so when opened,
  // and will go on saying so: no wait as for a FIFO's reader. Only root makes device nodes.
  const fs::path node = qbtest::TempDir() / "nothing";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 250)) == 0) {
    host::OutputFile device;
    EXPECT_FALSE(device.Open(node.string(), true, error));
    EXPECT_EQ(error, "cannot write " + node.string() + ": No such device or address");
  }
}

}  // namespace
