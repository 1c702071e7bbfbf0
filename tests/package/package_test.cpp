// The Debian package, built by CPack from this build and unpacked into a scratch root: it holds
// everything an installation holds, under /usr, with the menu entry, the icons and the metainfo
// that the desktop's own validators accept, its dependencies taken from the linked libraries;
// Debian's checker finds nothing wrong with it; and the program in it plays headless from there.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    build_ = new fs::path(qbtest::DataDir().parent_path());
    const fs::path out = qbtest::TempDir();
    cpack_ = new qbtest::ProgramResult(qbtest::Run(qbtest::Command(
        {"cpack", "--config", (*build_ / "CPackConfig.cmake").string(), "-B", out.string()})));
    deb_ = new fs::path;
    for (const auto& entry : fs::directory_iterator(out))
      if (entry.path().extension() == ".deb") *deb_ = entry.path();
    root_ = new fs::path(qbtest::TempDir());
    if (!deb_->empty())
      qbtest::Run(qbtest::Command({"dpkg-deb", "-x", deb_->string(), root_->string()}));
  }
  static void TearDownTestSuite() {
    delete build_;
    delete cpack_;
    delete deb_;
    delete root_;
  }
  void SetUp() override {
    ASSERT_EQ(cpack_->status, 0) << cpack_->out << cpack_->err;
    ASSERT_FALSE(deb_->empty()) << cpack_->out;
    ASSERT_EQ(deb_->filename().string().rfind("quentaribol_", 0), 0u) << *deb_;
  }

  static std::string field(const std::string& name) {
    const auto r = qbtest::Run(qbtest::Command({"dpkg-deb", "-f", deb_->string(), name}));
    return r.out;
  }

  // Width and height from a PNG's header.
  static std::pair<int, int> png_size(const fs::path& path) {
    const std::string bytes = qbtest::FileText(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
      int v = 0;
      for (std::size_t i = at; i < at + 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[i]);
      return v;
    };
    return {be32(16), be32(20)};
  }

  static fs::path* build_;
  static qbtest::ProgramResult* cpack_;
  static fs::path* deb_;
  static fs::path* root_;
};

fs::path* Package::build_ = nullptr;
qbtest::ProgramResult* Package::cpack_ = nullptr;
fs::path* Package::deb_ = nullptr;
fs::path* Package::root_ = nullptr;

TEST_F(Package, HoldsWhatAnInstallationHoldsUnderUsr) {
  const fs::path prefix = qbtest::TempDir() / "prefix";
  const auto install = qbtest::Run(
      qbtest::Command({"cmake", "--install", build_->string(), "--prefix", prefix.string()}));
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path relative = fs::relative(entry.path(), prefix);
    // Manual pages are packed compressed.
    const bool manual = relative.parent_path().parent_path() == "share/man";
    const fs::path packed = *root_ / "usr" / (relative.string() + (manual ? ".gz" : ""));
    ASSERT_TRUE(fs::is_regular_file(packed)) << relative;
    // Programs and the window module are stripped in the package; everything else is the same
    // bytes.
    if (manual) {
      EXPECT_EQ(qbtest::Run(qbtest::Command({"gzip", "-dc", packed.string()})).out,
                qbtest::FileText(entry.path()))
          << relative;
    } else if (*relative.begin() == "bin") {
      EXPECT_EQ(::access(packed.c_str(), X_OK), 0) << relative;
    } else if (relative.extension() != ".so") {
      EXPECT_TRUE(qbtest::ReadFile(packed) == qbtest::ReadFile(entry.path())) << relative;
    }
  }
  EXPECT_GT(files, 12);
  for (int size : {48, 128, 256}) {
    const fs::path icon = *root_ / "usr/share/icons/hicolor" /
                          (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
                          "quentaribol.png";
    EXPECT_EQ(png_size(icon), std::make_pair(size, size)) << icon;
  }
  EXPECT_EQ(png_size(*root_ / "usr/share/doc/quentaribol/screenshot.png"),
            std::make_pair(960, 720));
}

TEST_F(Package, DependsOnTheLinkedLibrariesAndRecommendsFfmpeg) {
  EXPECT_EQ(field("Package"), "quentaribol\n");
  const std::string depends = field("Depends");
  for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libgif7", "libc6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  EXPECT_EQ(field("Recommends"), "ffmpeg\n");
}

// No error and no warning; one that can't be helped would be overridden, with its reason, in
// the package's lintian overrides.
TEST_F(Package, LintianFindsNothingWrong) {
  const auto r =
      qbtest::Run(qbtest::Command({"lintian", "--fail-on", "error,warning", deb_->string()}));
  ASSERT_NE(r.status, 127) << "no lintian: scripts/install-deps.sh dev installs it";
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(Package, CopyrightIsTheLicenceAndTheChangelogNamesThisVersion) {
  const std::string copyright = qbtest::FileText(*root_ / "usr/share/doc/quentaribol/copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u);
  EXPECT_NE(copyright.find("\nCopyright: 2026 the QUENTARIBOL authors\nLicense: Expat\n"),
            std::string::npos)
      << copyright;
  // The licence's paragraphs, each line indented, the empty ones as " .".
  std::string licence = qbtest::FileText(fs::path(QB_SOURCE_DIR) / "LICENSE");
  ASSERT_NE(licence.find("Copyright (c) 2026 the QUENTARIBOL authors\n"), std::string::npos);
  licence = licence.substr(licence.find("Permission"));
  std::string indented = " ";
  for (std::size_t i = 0; i + 1 < licence.size(); ++i)
    indented +=
        licence[i] == '\n' ? (licence[i + 1] == '\n' ? "\n ." : "\n ") : std::string(1, licence[i]);
  EXPECT_NE(copyright.find("\nLicense: Expat\n" + indented + "\n"), std::string::npos) << copyright;

  const auto changelog = qbtest::Run(qbtest::Command(
      {"gzip", "-dc", (*root_ / "usr/share/doc/quentaribol/changelog.gz").string()}));
  ASSERT_EQ(changelog.status, 0) << changelog.err;
  const std::string version = field("Version");
  EXPECT_EQ(changelog.out.rfind("quentaribol (" + version.substr(0, version.size() - 1) + ") ", 0),
            0u)
      << changelog.out;
}

TEST_F(Package, EachManualPageSeesTheOther) {
  for (const auto& [page, other] : {std::pair{"quentaribol.6", "quentaribol\\-assets (6)"},
                                    std::pair{"quentaribol.6", "quentaribol\\-xray (6)"},
                                    std::pair{"quentaribol-assets.6", "quentaribol (6)"},
                                    std::pair{"quentaribol-xray.6", "quentaribol (6)"}}) {
    const auto text = qbtest::Run(qbtest::Command(
        {"gzip", "-dc", (*root_ / "usr/share/man/man6" / (std::string(page) + ".gz")).string()}));
    const std::size_t see_also = text.out.find("\n.SH SEE ALSO\n");
    ASSERT_NE(see_also, std::string::npos) << page;
    EXPECT_NE(text.out.find(std::string("\n.BR ") + other, see_also), std::string::npos) << page;
  }
}

TEST_F(Package, DesktopEntryAndMetainfoValidate) {
  const fs::path entry = *root_ / "usr/share/applications/quentaribol.desktop";
  const auto desktop = qbtest::Run(qbtest::Command({"desktop-file-validate", entry.string()}));
  EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out, "");
  const std::string text = qbtest::FileText(entry);
  EXPECT_NE(text.find("\nExec=quentaribol\n"), std::string::npos);
  EXPECT_NE(text.find("\nIcon=quentaribol\n"), std::string::npos);
  EXPECT_NE(text.find("\nCategories=Game;"), std::string::npos);

  std::vector<fs::path> metainfo;
  for (const auto& file : fs::directory_iterator(*root_ / "usr/share/metainfo"))
    metainfo.push_back(file.path());
  ASSERT_EQ(metainfo.size(), 1u);
  const auto appstream =
      qbtest::Run(qbtest::Command({"appstreamcli", "validate", "--no-net", metainfo[0].string()}));
  EXPECT_EQ(appstream.status, 0) << appstream.out << appstream.err;
  EXPECT_NE(qbtest::FileText(metainfo[0]).find(">quentaribol.desktop</launchable>"),
            std::string::npos);
}

TEST_F(Package, PlaysHeadlessFromTheScratchRoot) {
  const fs::path packed = qbtest::TempDir() / "packed", built = qbtest::TempDir() / "built";
  qbtest::Command command(
      {(*root_ / "usr/bin/quentaribol").string(), "--headless", "--hashes", packed.string()});
  command.dir = qbtest::TempDir();
  const auto r = qbtest::Run(command);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(qbtest::Run(qbtest::Quentaribol({"--headless", "--hashes", built.string()})).status, 0);
  const std::string text = qbtest::FileText(packed);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25481);
  EXPECT_TRUE(text == qbtest::FileText(built));
}

}  // namespace
