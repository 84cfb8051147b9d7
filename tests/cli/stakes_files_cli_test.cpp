// The stakes and rating files under fault, from the command line: links, a rating that did not
// load whole, reading commands beside a writer, extreme numbers, left temporaries, the help.

#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cli/cli_runner.h"
#include "common/temp_dir.h"
#include "lottery/draws.h"
#include "stakes/rating.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;
using lottery::MakeComb;

class StakesFilesCli : public ::testing::Test {
 protected:
  StakesFilesCli() {
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr",
                           {{1, MakeComb(7, 7, 7, 7), ""}, {2, MakeComb(7, 8, 9, 10), ""}, {3, MakeComb(11, 12, 13, 14), ""}});
  }
  CliResult Run(std::vector<std::string> args) { return RunKelmora(dir_.Path(), std::move(args)); }
  std::string Bytes(const fs::path& path) const {
    return support::FileExists(path) ? support::ReadFileText(path) : std::string("<none>");
  }
  fs::path Lsk() const { return dir_ / "Kelmora_4r32.lsk"; }
  fs::path Lrt() const { return dir_ / "Kelmora_4r32.lrt"; }
  // Two names in the rating: "a" (two stakes) and "b".
  void MakeRating() {
    ASSERT_EQ(Run({"stakes", "add", "--values", "7;8;9;10", "--draw", "1", "--count", "2", "--name", "a"}).Code, 0);
    ASSERT_EQ(Run({"stakes", "add", "--values", "7;8;9;10", "--draw", "3", "--name", "b"}).Code, 0);
    ASSERT_EQ(fs::file_size(Lrt()), 2 * stakes::RatingRecSize);
  }
  TempDir dir_;
};

TEST_F(StakesFilesCli, ALinkInPlaceOfTheStakesFileIsRefusedAndWhatItNamesStaysWhole) {
  TempDir outside;
  const fs::path victim = outside / "precious.txt";
  support::WriteFileAtomic(victim, std::string("41 bytes that belong to somebody else!!!!"));
  fs::create_symlink(victim, Lsk());
  const std::vector<std::vector<std::string>> commands = {
      {"stakes", "list"}, {"rating", "list"}, {"stakes", "add", "--values", "7;8;9;10"},
      {"stakes", "check"}, {"rating", "refresh", "--yes"}, {"stakes", "delete", "--rows", "1-1"}};
  for (const auto& args : commands) {
    const auto r = Run(args);
    EXPECT_EQ(r.Code, 1) << args[1];
    EXPECT_NE(r.Err.find("является символической ссылкой"), std::string::npos) << args[1] << ": " << r.Err;
    EXPECT_EQ(Bytes(victim), "41 bytes that belong to somebody else!!!!") << args[1];
    EXPECT_TRUE(fs::is_symlink(Lsk())) << args[1];
  }
  EXPECT_FALSE(fs::exists(dir_ / "Kelmora_4r32.lsk.old"));
}

// A stakes file that cannot be opened is named as such, not as a folder without write access.
TEST_F(StakesFilesCli, AStakesFileThatCannotBeOpenedIsNamed) {
  fs::create_directory(Lsk());
  const auto r = Run({"stakes", "add", "--values", "7;8;9;10"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Файл ставок в папке данных"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("Нет доступа на запись"), std::string::npos) << r.Err;
  EXPECT_TRUE(fs::is_directory(Lsk()));
}

TEST_F(StakesFilesCli, ARatingThatDidNotLoadWholeIsKeptAsOldAndNeverWrittenOver) {
  MakeRating();
  const std::string whole = Bytes(Lrt());
  const std::string partial = whole.substr(0, stakes::RatingRecSize + 154);
  support::WriteFileAtomic(Lrt(), partial);

  auto r = Run({"stakes", "list"});
  EXPECT_EQ(r.Code, 0) << "the stakes list does not read the rating: " << r.Err;
  r = Run({"rating", "list"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("не кратен размеру записи"), std::string::npos) << r.Err;
  EXPECT_EQ(Bytes(dir_ / "Kelmora_4r32.lrt.old"), partial);
  // A checked stake goes into the stakes file, but the rating file is not cut to what was read.
  r = Run({"stakes", "add", "--values", "7;7;7;7", "--draw", "1", "--name", "c"});
  EXPECT_NE(r.Err.find("не будет перезаписан"), std::string::npos) << r.Err;
  EXPECT_EQ(Bytes(Lrt()), partial);
  EXPECT_EQ(support::SplitLines(Run({"stakes", "list"}).Out).size(), 6u);
  // Rebuilding it from the stakes is the user's way out; the copy stays.
  r = Run({"rating", "refresh", "--yes"});
  EXPECT_EQ(fs::file_size(Lrt()), 3 * stakes::RatingRecSize) << r.Err;
  EXPECT_EQ(Bytes(dir_ / "Kelmora_4r32.lrt.old"), partial);
  EXPECT_EQ(Run({"rating", "list"}).Code, 0);

  // A file the command cannot read at all is not emptied either (root reads anything).
  if (::geteuid() != 0) {
    const std::string before = Bytes(Lrt());
    fs::permissions(Lrt(), fs::perms::none);
    EXPECT_EQ(Run({"stakes", "add", "--values", "7;7;7;7", "--draw", "2", "--name", "d"}).Code, 1);
    fs::permissions(Lrt(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bytes(Lrt()), before);
  }
}

TEST_F(StakesFilesCli, ReadingCommandsNeedNoLockRewriteNothingAndKeepTheSort) {
  MakeRating();
  const std::string rating = Bytes(Lrt());
  const auto written = fs::last_write_time(Lrt());
  {
    support::LockedFile writer(Lsk());  // a running test holds the folder
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"stakes", "list"}, {"rating", "list", "--sort", "0", "--desc"},
          {"rating", "export", (dir_ / "r.csv").string()}}) {
      const auto r = Run(args);
      EXPECT_EQ(r.Code, 0) << args[1] << ": " << r.Err;
    }
  }
  EXPECT_EQ(Bytes(Lrt()), rating);
  EXPECT_EQ(fs::last_write_time(Lrt()), written);
  // The sort is kept as the desktop view keeps a header click: the next list is sorted the same.
  const auto lines = support::SplitLines(Run({"rating", "list"}).Out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 2), "b\t");
  EXPECT_EQ(lines[2].substr(0, 2), "a\t");
  EXPECT_NE(Bytes(dir_ / "Kelmora_4r32.frm").find("lvRatings.SortType=0,1"), std::string::npos)
      << Bytes(dir_ / "Kelmora_4r32.frm");
  EXPECT_EQ(Bytes(Lrt()), rating);
}

TEST_F(StakesFilesCli, AWaitingWriterSaysSoAndForWhom) {
  support::LockedFile holder(Lsk());
  const auto r = Run({"--lock-wait", "200", "stakes", "add", "--values", "7;8;9;10"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Ожидание до 200 мс"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find(fmt::format("процесс {}", ::getpid())), std::string::npos) << r.Err;
}

TEST_F(StakesFilesCli, AStakeIsNeverMadeForADrawBeyondTheLargestNumber) {
  ASSERT_EQ(Run({"stakes", "add", "--values", "7;8;9;10"}).Code, 0);
  const std::string before = Bytes(Lsk());
  const auto r = Run({"stakes", "add", "--values", "7;8;9;10", "--draw", "2147483647", "--count", "2"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("2147483648"), std::string::npos) << r.Err;
  EXPECT_EQ(Bytes(Lsk()), before);
  EXPECT_EQ(Run({"stakes", "add", "--values", "7;8;9;10", "--draw", "2147483647"}).Code, 0);
}

TEST_F(StakesFilesCli, TemporariesOfKilledWritersGoAtTheNextWrite) {
  // A process that has ended: its temporaries are stale.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  fs::create_directories(dir_ / "Systems");
  const fs::path left[] = {dir_ / fmt::format("Kelmora_4r32.lsk.tmp-{}-0", child),
                           dir_ / "Systems" / fmt::format("4-08-2_0037.dat.tmp-{}-3", child),
                           dir_ / "Kelmora_4r32.~tmp"};
  for (const auto& path : left) support::WriteFileAtomic(path, std::string("half"));
  ASSERT_EQ(Run({"stakes", "add", "--values", "7;8;9;10", "--draw", "5"}).Code, 0);
  for (const auto& path : left) EXPECT_FALSE(fs::exists(path)) << path;
  // A rewrite of the stakes file leaves none of its own.
  ASSERT_EQ(Run({"stakes", "delete", "--rows", "1-1"}).Code, 0);
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    EXPECT_FALSE(support::IsTemporaryName(entry.path().filename().string(), nullptr)) << entry.path();
}

TEST_F(StakesFilesCli, TheHelpOfStakesAndRatingIsRussian) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"stakes", "--help"}, {"stakes", "add", "--help"}, {"rating", "--help"},
        {"rating", "list", "--help"}, {"stakes", "delete", "--help"}}) {
    const auto r = Run(args);
    EXPECT_EQ(r.Code, 0);
    for (const char* english : {"Print", "Make a", "Delete", "Number of", "Confirm", "Sort", "stakes file", "rating of"})
      EXPECT_EQ(r.Out.find(english), std::string::npos) << english << " in " << r.Out;
  }
  EXPECT_NE(Run({"stakes", "--help"}).Out.find("Файл ставок"), std::string::npos);
  EXPECT_NE(Run({"rating", "list", "--help"}).Out.find("Столбец сортировки"), std::string::npos);
}

}  // namespace
}  // namespace kelmora::testing
