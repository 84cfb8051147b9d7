// Which data folder the command line takes: a copy of the real program in a folder of its own, so
// that the folder beside the executable is the test's to shape.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_program.h"
#include "common/temp_dir.h"
#include "support/files.h"

namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;

// Copies the real program into its own app folder, so files put beside it decide the portable
// cases without touching the build folder.
class DataFolderCli : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(app_);
    fs::copy_file(KELMORA_CLI_PATH, app_ / "kelmora");
  }
  // `kelmora status`'s last line names the folder in use.
  ProgramResult Status(const Env& env, std::vector<std::string> before = {}) {
    before.push_back("status");
    return RunProgram(app_ / "kelmora", before, env, dir_ / "log.txt");
  }
  static std::string FolderLine(const fs::path& folder) { return "Папка данных: " + folder.string() + "\n"; }

  TempDir dir_;
  fs::path app_ = dir_ / "app";
  fs::path home_ = dir_ / "home";
};

TEST_F(DataFolderCli, TheFolderFollowsTheRulesInOrder) {
  struct Case {
    const char* name;
    const char* beside;  // a file put beside the executable, or nullptr
    Env env;
    std::vector<std::string> options;
    fs::path expected;
  };
  const fs::path xdg = dir_ / "xdg";
  const Env user{{"KELMORA_DATA_DIR", std::nullopt}, {"XDG_DATA_HOME", xdg.string()}, {"HOME", home_.string()}};
  Env no_xdg = user;
  no_xdg["XDG_DATA_HOME"] = std::nullopt;
  Env relative_xdg = user;
  relative_xdg["XDG_DATA_HOME"] = "relative/share";
  Env from_env = user;
  from_env["KELMORA_DATA_DIR"] = (dir_ / "env").string();
  fs::create_directories(dir_ / "env");
  fs::create_directories(dir_ / "option");
  // The cases go from the weakest rule to the strongest. KELMORA_DATA_DIR overrides a portable
  // marker, and --data-dir overrides KELMORA_DATA_DIR.
  const Case cases[] = {
      {"an installed program keeps its data in XDG_DATA_HOME", nullptr, user, {}, xdg / "Kelmora_4r32"},
      {"without XDG_DATA_HOME, in ~/.local/share", nullptr, no_xdg, {}, home_ / ".local/share/Kelmora_4r32"},
      {"a relative XDG_DATA_HOME is ignored", nullptr, relative_xdg, {}, home_ / ".local/share/Kelmora_4r32"},
      {"a file \"portable\" keeps the data beside the program", "portable", user, {}, app_},
      {"so do data already beside it", "Kelmora_4r32.ini", user, {}, app_},
      {"KELMORA_DATA_DIR wins over a portable copy", "portable", from_env, {}, dir_ / "env"},
      {"--data-dir wins over KELMORA_DATA_DIR", "portable", from_env, {"--data-dir", (dir_ / "option").string()},
       dir_ / "option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the app, XDG and home folders, so each one starts by removing what the one
    // before it made.
    for (const char* f : {"portable", "Kelmora_4r32.ini"}) fs::remove(app_ / f);
    fs::remove_all(xdg);
    fs::remove_all(home_);
    // Any file with this name counts; its content is a minimal section header.
    if (c.beside) support::WriteFileAtomic(app_ / c.beside, std::string_view("[STAT]\r\n"));
    const auto r = Status(c.env, c.options);
    EXPECT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find(FolderLine(c.expected)), std::string::npos) << r.Output;
    // The user data folder is made on the first start; nothing else is.
    EXPECT_TRUE(fs::is_directory(c.expected));
    // Only the user data folders contain Kelmora_4r32 in their paths. For the portable,
    // environment and option cases, neither the XDG folder nor the home folder may have been made.
    if (c.expected.string().find("Kelmora_4r32") == std::string::npos) {
      EXPECT_FALSE(fs::exists(xdg)) << "made though not in use";
      EXPECT_FALSE(fs::exists(home_)) << "made though not in use";
    }
  }
}

// A folder named by KELMORA_DATA_DIR that is missing fails the command with exit code 1 and is not
// created.
TEST_F(DataFolderCli, ANamedFolderThatIsMissingIsNotMade) {
  const Env env{{"KELMORA_DATA_DIR", (dir_ / "typo").string()}, {"HOME", home_.string()}};
  const auto r = Status(env);
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Output.find("Папка данных \"" + (dir_ / "typo").string() + "\" не найдена!"), std::string::npos)
      << r.Output;
  EXPECT_FALSE(fs::exists(dir_ / "typo"));
}

TEST_F(DataFolderCli, AUserDataFolderThatCannotBeMadeFailsTheCommand) {
  support::WriteFileAtomic(dir_ / "file", std::string_view("not a folder"));
  // XDG_DATA_HOME points at a regular file, so the data folder under it cannot be made.
  const Env env{{"KELMORA_DATA_DIR", std::nullopt}, {"XDG_DATA_HOME", (dir_ / "file").string()}};
  const auto r = Status(env);
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Output.find("Не удалось создать папку данных"), std::string::npos) << r.Output;
}

}  // namespace
}  // namespace kelmora::testing
