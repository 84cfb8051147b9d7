// `kelmora script run` and `kelmora script test` over the golden cases: the same stakes and rating
// bytes and log as the window's runner, the exit codes, the options, and Ctrl+C in the real program.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cli/cli_runner.h"
#include "common/script_golden.h"
#include "common/temp_dir.h"
#include "support/encoding.h"

// Declared so that posix_spawn can hand the test's own environment to the spawned program.
extern char** environ;

namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;

// A data folder prepared as the golden case's: archive, settings, view state.
void PrepareCase(const fs::path& data, const std::string& name) {
  const auto dir = ScriptCasesDir() / name;
  const auto options = ReadCaseOptions(dir / "case.ini");
  // The archive gets the case's number of draws, or 40 when case.ini gives none, so the program
  // reads the same archive the window's run did.
  lottery::SaveDrawsFile(data / "Kelmora_4r32.ldr", GoldenArchive(CaseInt(options, "draws", 40)));
  support::WriteFileAtomic(data / "Kelmora_4r32.ini", support::ReadFileText(dir / "Kelmora_4r32.ini"));
  // The view state is generated as CRLF INI text carrying the case's log and check_on_line flags,
  // each 1 when case.ini leaves it out.
  support::WriteFileAtomic(data / "Kelmora_4r32.frm",
                           fmt::format("[TFormMain]\r\nScriptLogEnabled={}\r\nStakesCheckOnLine={}\r\n",
                                       CaseInt(options, "log", 1), CaseInt(options, "check_on_line", 1)));
}

// A case with mode=test becomes a script test with --tests (default 1); any other mode, or none,
// becomes a script run with --offset (default 0).
std::vector<std::string> CaseArgs(const std::string& name) {
  const auto dir = ScriptCasesDir() / name;
  auto options = ReadCaseOptions(dir / "case.ini");
  const std::string script = (dir / "script.lsc").string();
  if (options["mode"] == "test") return {"script", "test", script, "--tests", std::to_string(CaseInt(options, "tests", 1))};
  return {"script", "run", script, "--offset", std::to_string(CaseInt(options, "offset", 0))};
}

// Each parameter is a folder name under the golden cases directory.
class ScriptCliGolden : public ::testing::TestWithParam<std::string> {};

// The cases that need neither a seeded generator, a stop by hand nor a narrowed selector.
TEST_P(ScriptCliGolden, LeavesTheWindowsFiles) {
  const std::string name = GetParam();
  const auto expected = ScriptCasesDir() / name / "expected";
  // A case with no recorded result.txt is skipped rather than failed.
  if (!support::FileExists(expected / "result.txt")) GTEST_SKIP() << "no expected files yet";
  TempDir data;
  PrepareCase(data.Path(), name);
  const auto r = RunKelmora(data.Path(), CaseArgs(name));
  const std::string result = support::ReadFileText(expected / "result.txt");
  // The expected exit code is derived from the window's recorded outcome: Failed gives 1, Stopped
  // gives 130, and anything else gives 0.
  const int code = result.find("outcome=Failed") != std::string::npos    ? 1
                   : result.find("outcome=Stopped") != std::string::npos ? 130
                                                                          : 0;
  EXPECT_EQ(r.Code, code) << r.Err;
  EXPECT_EQ(FileOrEmpty(data / "Kelmora_4r32.lsk"), support::ReadFileText(expected / "Kelmora_4r32.lsk"));
  EXPECT_EQ(FileOrEmpty(data / "Kelmora_4r32.lrt"), support::ReadFileText(expected / "Kelmora_4r32.lrt"));
  bool well_formed = false;
  const auto log = FindScriptLog(data.Path());
  EXPECT_EQ(log.empty() ? std::string() : MaskedLog(log, &well_formed), support::ReadFileText(expected / "log.txt"));
  EXPECT_FALSE(support::FileExists(data / "Kelmora_4r32.lss"));
  // Every error the window showed is on stderr.
  for (const auto& line : support::SplitLines(result)) {
    const std::string prefix = "message Ошибка: ";
    // rfind at position 0 tests whether the line starts with the prefix, so only recorded error
    // messages are checked.
    if (line.rfind(prefix, 0) != 0) continue;
    // The message is cut at its first literal backslash-r, so only its first line is searched on
    // stderr. A message without one is taken whole. Example: "message Ошибка: A\r\nB" gives "A".
    const std::string first = line.substr(prefix.size(), line.find("\\r") == std::string::npos
                                                            ? std::string::npos
                                                            : line.find("\\r") - prefix.size());
    EXPECT_NE(r.Err.find(first), std::string::npos) << first << "\n" << r.Err;
  }
}

// The lambda makes each case name the test's name suffix, so every name must stay a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptCliGolden,
                         ::testing::Values("full", "excl_buffer", "curr", "stop_mode", "nex", "clr_check_line",
                                           "clr_check_pass", "no_filters", "bad_filter"),
                         [](const auto& info) { return info.param; });

// Every test starts from the "full" case's data folder, and Run always targets that folder.
class ScriptCli : public ::testing::Test {
 protected:
  void SetUp() override { PrepareCase(dir_.Path(), "full"); }
  CliResult Run(std::vector<std::string> args) { return RunKelmora(dir_.Path(), std::move(args)); }
  std::string Script() const { return (ScriptCasesDir() / "full" / "script.lsc").string(); }
  TempDir dir_;
};

TEST_F(ScriptCli, OptionsOverrideTheViewStateForThisRunOnly) {
  // Logging is turned off in the saved view state so that the --log option below has something to
  // override.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.frm",
                           std::string("[TFormMain]\r\nScriptLogEnabled=0\r\nStakesCheckOnLine=1\r\n"));
  const std::string frm = support::ReadFileText(dir_ / "Kelmora_4r32.frm");
  auto r = Run({"script", "test", Script(), "--tests", "2", "--check-on-line", "off", "--log"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_FALSE(FindScriptLog(dir_.Path()).empty());
  // The .frm must be byte for byte what was written before the run, so the options take effect
  // without being saved.
  EXPECT_EQ(support::ReadFileText(dir_ / "Kelmora_4r32.frm"), frm);
  // Checked once per pass, the stakes still all reach the rating.
  std::string problem;
  const auto rating = stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", &problem);
  int counted = 0;
  for (const auto& rec : rating) counted += rec.Count;
  EXPECT_EQ(counted, 8);  // 4 variants in each of 2 passes, one stake each
}

TEST_F(ScriptCli, RefusesWhatTheDialogsWouldNotAccept) {
  struct Case {
    std::vector<std::string> Args;
    int Code;
    const char* Err;
  };
  // Exit code 1 means the program refused with the dialog's own message; exit code 2 means the
  // option parser refused, and the message only has to name the option. A missing --tests is
  // refused like a zero.
  const Case cases[] = {
      {{"script", "test", Script(), "--tests", "40"}, 1, "Количество тестов должно быть от 1 до 39!"},
      {{"script", "test", Script(), "--tests", "0"}, 2, "--tests"},
      {{"script", "test", Script()}, 2, "--tests"},
      {{"script", "test", Script(), "--tests", "1", "--check-on-line", "maybe"}, 2, "--check-on-line"},
      {{"script", "run", Script(), "--offset", "40"}, 1, "Смещение должно быть от 0 до 39!"},
      {{"script", "run", (dir_ / "missing.lsc").string()}, 1, "Ошибка чтения файла"},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.Args);
    // The last argument identifies which row failed.
    EXPECT_EQ(r.Code, c.Code) << c.Args.back() << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.Err), std::string::npos) << r.Err;
  }
  // None of the refused commands may create a rating file.
  EXPECT_FALSE(support::FileExists(dir_ / "Kelmora_4r32.lrt"));
}

TEST_F(ScriptCli, AnArchiveOfOneDrawIsTooShortForATest) {
  lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", GoldenArchive(1));
  const auto r = Run({"script", "test", Script(), "--tests", "1"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Для теста нужно хотя бы два тиража в архиве!"), std::string::npos) << r.Err;
  // With one draw the range message must not appear with an upper bound of 0.
  EXPECT_EQ(r.Err.find("от 1 до 0"), std::string::npos) << r.Err;
}

// A script saved as UTF-8 by a modern editor runs what it says: the option word and the comment.
TEST_F(ScriptCli, AUtf8ScriptFileRunsAsWritten) {
  const std::string line = "EXCL:3#FIRST| | | | | | | |Первая комбинация";
  // The same line is written twice: once with the UTF-8 byte order mark and CRLF, once bare with
  // LF. Both forms must give the same stake.
  for (const std::string& bytes : {"\xEF\xBB\xBF" + line + "\r\n", line + "\n"}) {
    support::WriteFileAtomic(dir_ / "utf8.lsc", bytes);
    // The stakes are cleared before each form, so the list shows only that run's stake.
    ASSERT_EQ(Run({"stakes", "clear", "--yes"}).Code, 0);
    const auto r = Run({"script", "run", (dir_ / "utf8.lsc").string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    const std::string stakes = Run({"stakes", "list"}).Out;
    EXPECT_NE(stakes.find("Первая комбинация @ EXCL:3#FIRST"), std::string::npos) << stakes;
  }
}

TEST_F(ScriptCli, HelpIsInRussian) {
  const auto r = Run({"script", "test", "--help"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("Количество последних тиражей"), std::string::npos) << r.Out;
}

// Ctrl+C in the real program: the run ends at the next check point, keeps what it made, exits 130.
TEST_F(ScriptCli, InterruptStopsTheTestAndKeepsItsStakes) {
  // Many variants, so that the run is still going when the signal comes.
  const auto script = dir_ / "long.lsc";
  support::WriteFileAtomic(script, std::string("FULL:0#FIRST|TMD1#NUMS:5-39;1#CMV:1;2;3;4;5#SF:0| | | | | | |\r\n"));
  const auto out = dir_ / "out.txt";
  // The program is spawned directly rather than through RunKelmora so that the test holds its pid
  // and can signal it. 39 is the largest --tests value, as the refusal test shows.
  std::vector<std::string> all{KELMORA_CLI_PATH, "--data-dir", dir_.Path().string(), "script", "test",
                               script.string(), "--tests", "39"};
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stderr (fd 2) goes to out.txt, which is read for the progress check and for the failure
  // messages.
  posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Wait until stakes are being made, then interrupt.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The loop polls every 20 ms for up to 60 s until more than 10 stake records exist. If the
  // deadline passes, the signal is sent anyway.
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    // !ec is required because file_size with an error code returns (uintmax_t)-1 when the file is
    // not there yet, and that value passes the size test.
    if (fs::file_size(dir_ / "Kelmora_4r32.lsk", ec) > 10 * stakes::StakeRecSize && !ec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A normal exit with status 130, rather than death by the signal, shows that the program handled
  // SIGINT and ended by itself.
  ASSERT_TRUE(WIFEXITED(status)) << support::ReadFileText(out);
  EXPECT_EQ(WEXITSTATUS(status), 130) << support::ReadFileText(out);
  const auto grid = StakesGrid(dir_ / "Kelmora_4r32.lsk");
  // More than 10 newline-ended grid rows show that the stakes made before the interrupt stayed in
  // the file.
  EXPECT_GT(std::count(grid.begin(), grid.end(), '\n'), 10);
  // Progress went to stderr, a few lines a second at most.
  const std::string err = support::ReadFileText(out);
  EXPECT_NE(err.find("Цикл: "), std::string::npos) << err;
}

}  // namespace
}  // namespace kelmora::testing
