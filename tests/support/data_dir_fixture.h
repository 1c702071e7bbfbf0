// The power-on fixture with a data directory of the test's own: a fresh, empty one, for the
// files a case writes and the demo's loaders then read.
#pragma once

#include <filesystem>

#include "runtime/runtime.h"
#include "support/demo_fixture.h"

namespace qbtest {

class DataDirTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    dir = TempDir();
    runtime::SetDataDirectory(dir);
  }
  std::filesystem::path dir;
};

}  // namespace qbtest
