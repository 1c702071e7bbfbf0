// Installation into a prefix: the program, the twelve data files, the art tool and the manual
// pages where they belong, and an installed program that plays from any directory, with its data
// found in the current directory when that holds all twelve files, else beside the program,
// unless --data says otherwise; a moved prefix still works.
#include <gtest/gtest.h>

#include <cctype>

#include "host/app/options.h"
#include "player/keys.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> data_names() {
  std::vector<std::string> names;
  for (int i = 0; i <= 11; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "mirran.%03d", i);
    names.push_back(name);
  }
  return names;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(qbtest::TempDir());
    const fs::path build = qbtest::DataDir().parent_path();
    install_ = new qbtest::ProgramResult(qbtest::Run(qbtest::Command(
        {"cmake", "--install", build.string(), "--prefix", (*root_ / "prefix").string()})));
    reference_ = new std::string(hashes(qbtest::Quentaribol({"--headless", "--hashes"})));
  }
  static void TearDownTestSuite() {
    delete root_;
    delete install_;
    delete reference_;
  }
  void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out << install_->err; }

  // Runs the command with the hash file's name appended; returns the file's text.
  static std::string hashes(qbtest::Command command, int* status = nullptr,
                            std::string* out = nullptr) {
    const fs::path file = qbtest::TempDir() / "hashes";
    command.args.push_back(file.string());
    const auto r = qbtest::Run(command);
    if (status != nullptr) *status = r.status;
    if (out != nullptr) *out = r.out;
    return qbtest::FileText(file);
  }

  static fs::path* root_;
  static qbtest::ProgramResult* install_;
  static std::string* reference_;
};

fs::path* Installed::root_ = nullptr;
qbtest::ProgramResult* Installed::install_ = nullptr;
std::string* Installed::reference_ = nullptr;

TEST_F(Installed, ProgramDataAndManualPageInTheirPlaces) {
  const fs::path prefix = *root_ / "prefix";
  EXPECT_EQ(::access((prefix / "bin/quentaribol").c_str(), X_OK), 0);
  for (const auto& name : data_names()) {
    EXPECT_EQ(qbtest::ReadFile(prefix / "share/quentaribol" / name),
              qbtest::ReadFile(qbtest::DataDir() / name))
        << name;
  }
  // Each manual page opens with its title and the version the program prints ("quentaribol
  // 0.1.0"); the art tool is installed beside the program, with a page of its own.
  const auto version =
      qbtest::Run(qbtest::Command({(prefix / "bin/quentaribol").string(), "--version"}));
  ASSERT_EQ(version.status, 0) << version.err;
  const std::string named = "\"" + version.out.substr(0, version.out.find('\n')) + "\"";
  const auto title_line = [&](const char* page) {
    const std::string text = qbtest::FileText(prefix / "share/man/man6" / page);
    return text.substr(0, text.find('\n'));
  };
  const std::string program_title = title_line("quentaribol.6");
  EXPECT_EQ(program_title.rfind(".TH QUENTARIBOL 6 ", 0), 0u) << program_title;
  EXPECT_NE(program_title.find(named), std::string::npos) << program_title << " lacks " << named;
  // The art tool and the X-ray of other animations likewise.
  for (const auto& [name, title] : {std::pair{"quentaribol-assets", ".TH QUENTARIBOL-ASSETS 6 "},
                                    std::pair{"quentaribol-xray", ".TH QUENTARIBOL-XRAY 6 "}}) {
    const auto tool = qbtest::Run(qbtest::Command({(prefix / "bin" / name).string(), "--version"}));
    EXPECT_EQ(tool.status, 0) << name << ": " << tool.err;
    const std::string tool_title = title_line((std::string(name) + ".6").c_str());
    EXPECT_EQ(tool_title.rfind(title, 0), 0u) << tool_title;
    EXPECT_NE(tool_title.find(named), std::string::npos) << tool_title << " lacks " << named;
  }
}

// The page's options are written from the program's own table: each is a paragraph of its own,
// its name in roff's escapes ("\\-\\-png").
TEST_F(Installed, ManualPageListsEveryOption) {
  const std::string page = qbtest::FileText(*root_ / "prefix/share/man/man6/quentaribol.6");
  for (const host::OptionSpec& option : host::OptionTable()) {
    std::string name;
    for (const char c : std::string(option.name))
      name += c == '-' ? std::string("\\-") : std::string(1, c);
    // A switch, a switch with a second name, an option with a value.
    const bool listed = page.find(".TP\n.B " + name + "\n") != std::string::npos ||
                        page.find(".TP\n.BR " + name + " ") != std::string::npos ||
                        page.find(".TP\n.BI \"" + name + " \" ") != std::string::npos;
    EXPECT_TRUE(listed) << option.name;
  }
  EXPECT_EQ(page.find("the option table"), std::string::npos) << "the mark was left in the page";
}

// Its keys are written from the key table: a paragraph for each line of the help card, the keys
// in bold, what the card says as its first sentence.
TEST_F(Installed, ManualPageListsEveryKey) {
  const std::string page = qbtest::FileText(*root_ / "prefix/share/man/man6/quentaribol.6");
  for (const player::HelpLine& line : player::HelpLines()) {
    SCOPED_TRACE(line.keys);
    // A hyphen as roff writes it.
    std::string key = line.keys.substr(0, line.keys.find(", "));
    if (key == "-") key = "\\-";
    const std::string first = "\"" + key + "\"";
    EXPECT_TRUE(page.find(".TP\n.B " + first + "\n") != std::string::npos ||
                page.find(".TP\n.BR " + first + " \", \" ") != std::string::npos);
    std::string said = line.description.substr(0, line.description.find('-'));
    said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    EXPECT_NE(page.find("\n" + said), std::string::npos) << said;
  }
  EXPECT_EQ(page.find("the key table"), std::string::npos) << "the mark was left in the page";
}

TEST_F(Installed, PlaysFromAnyDirectory) {
  const fs::path prefix = *root_ / "prefix";
  const fs::path installed_data = prefix / "share/quentaribol";
  // A directory with all twelve files, one of them cut short, so that a run from it fails.
  const fs::path broken = qbtest::TempDir();
  qbtest::CopyData(broken);
  qbtest::WriteFile(broken / "mirran.004", {0, 0});
  // A directory with only that file.
  const fs::path partial = qbtest::TempDir();
  qbtest::WriteFile(partial / "mirran.004", {0, 0});
  const struct {
    const char* name;
    fs::path dir;
    std::vector<std::string> options;
    bool plays;
  } cases[] = {
      {"a directory without data", qbtest::TempDir(), {}, true},
      {"a directory with some of the files", partial, {}, true},
      {"a directory with all twelve", broken, {}, false},
      {"--data over the current directory", broken, {"--data", installed_data.string()}, true},
  };
  for (const auto& c : cases) {
    qbtest::Command command({(prefix / "bin/quentaribol").string()});
    command.args.insert(command.args.end(), c.options.begin(), c.options.end());
    command.args.insert(command.args.end(), {"--headless", "--hashes"});
    command.dir = c.dir;
    int status = -1;
    std::string out;
    const std::string text = hashes(command, &status, &out);
    if (c.plays) {
      EXPECT_EQ(status, 0) << c.name << ": " << out;
      EXPECT_TRUE(text == *reference_) << c.name;
    } else {
      EXPECT_EQ(status, 100) << c.name;
      EXPECT_EQ(out, "Runtime error 100 at LoadFont(mirran.004).\n") << c.name;
    }
  }
}

TEST_F(Installed, AMovedPrefixStillFindsItsData) {
  const fs::path moved = *root_ / "elsewhere";
  fs::rename(*root_ / "prefix", moved);
  qbtest::Command command({(moved / "bin/quentaribol").string(), "--headless", "--hashes"});
  command.dir = qbtest::TempDir();
  int status = -1;
  const std::string text = hashes(command, &status);
  fs::rename(moved, *root_ / "prefix");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(text == *reference_);
}

}  // namespace
