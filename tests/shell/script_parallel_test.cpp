// Random scripts run on one thread and on several: the stakes file, the rating file and the log byte
// for byte the same, and the same status texts in the same order, also when a stop is asked for in
// the middle of a step.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "filtering/comb_list.h"

#include "common/random_script.h"
#include "common/script_golden.h"
#include "common/temp_dir.h"
#include "shell/recording_host.h"
#include "shell/script_runner.h"
#include "shell/session.h"

namespace kelmora::shell {
namespace {

struct RunFiles {
  std::string Stakes;
  std::string Rating;
  std::string Log;
  std::vector<std::string> StatusTexts;
  std::vector<int> Rows;
  ScriptOutcome Outcome = ScriptOutcome::Complete;
  int64_t Ahead = 0;
};

// `stop_at_status`: the stop is asked for when that many status texts were shown (0: never).
// `prepare` is called once the Session is ready, `on_status` as each status text is shown.
RunFiles RunScript(const std::vector<std::string>& script, int jobs, bool check_on_line, int tests, uint32_t seed,
                   size_t stop_at_status, const std::function<void(Session&, const std::filesystem::path&)>& prepare = nullptr,
                   const std::function<void(Session&, size_t shown)>& on_status = nullptr) {
  testing::TempDir data(testing::TempDir::InMemory());
  lottery::SaveDrawsFile(data / "Kelmora_4r32.ldr", testing::GoldenArchive(160));
  RecordingHost host;
  SessionOptions so;
  so.DataDir = data.Path();
  Session session(host, so);
  session.Create();
  session.Initialise();
  session.MainView().ScriptLogEnabled = true;
  session.MainView().StakesCheckOnLine = check_on_line;
  ScriptRunner& runner = session.Runner();
  runner.SetJobs(jobs);
  runner.SeedRandom(seed);
  runner.Clock = [] { return scripts::TLocalTime{2026, 12, 13, 10, 0, 0}; };
  // Asked for as that status text is shown: when events are processed differs with the number of
  // threads (the calling thread also processes them while it waits), what is shown does not.
  if (prepare) prepare(session, data.Path());
  host.OnStatusText = [&](std::string_view) {
    if (stop_at_status > 0 && host.StatusTexts.size() == stop_at_status) runner.RequestStop();
    if (on_status) on_status(session, host.StatusTexts.size());
  };
  RunFiles files;
  files.Outcome = runner.ScriptTest(script, tests);
  files.Stakes = testing::FileOrEmpty(data / "Kelmora_4r32.lsk");
  files.Rating = testing::FileOrEmpty(data / "Kelmora_4r32.lrt");
  bool well_formed = false;
  const auto log = testing::FindScriptLog(data.Path());
  files.Log = log.empty() ? std::string() : testing::MaskedLog(log, &well_formed);
  files.StatusTexts = host.StatusTexts;
  files.Rows = host.ScriptRows;
  files.Ahead = runner.VariantsAhead();
  return files;
}

TEST(ScriptParallel, RandomScriptsLeaveTheSameFilesOnEveryNumberOfThreads) {
  std::mt19937 random(20261214);
  int64_t ahead = 0;
  int stopped = 0;
  for (int round = 0; round < 240; ++round) {
    std::vector<std::string> script;
    const int steps = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < steps; ++i) script.push_back(testing::RandomScriptStep(random, true));
    const bool check_on_line = random() % 2 == 0;
    const int tests = 1 + static_cast<int>(random() % 3);
    const uint32_t seed = random();
    const int jobs = 2 << (round % 3);  // 2, 4, 8
    const RunFiles one = RunScript(script, 1, check_on_line, tests, seed, 0);
    // Every third round stops somewhere inside the run, most often in the middle of a variant.
    size_t stop_at = 0;
    if (round % 3 == 2 && one.StatusTexts.size() > 2) stop_at = 1 + random() % (one.StatusTexts.size() - 1);
    const RunFiles base = stop_at ? RunScript(script, 1, check_on_line, tests, seed, stop_at) : one;
    const RunFiles many = RunScript(script, jobs, check_on_line, tests, seed, stop_at);
    std::string text;
    for (const auto& line : script) text += line + "\n";
    SCOPED_TRACE(text + "round " + std::to_string(round) + ", " + std::to_string(jobs) + " threads, stop at status " +
                 std::to_string(stop_at));
    ASSERT_EQ(base.Outcome, many.Outcome);
    ASSERT_TRUE(base.Stakes == many.Stakes);
    ASSERT_TRUE(base.Rating == many.Rating);
    ASSERT_TRUE(base.Log == many.Log);
    ASSERT_EQ(base.StatusTexts, many.StatusTexts);
    ASSERT_EQ(base.Rows, many.Rows);
    EXPECT_EQ(base.Ahead, 0);
    ahead += many.Ahead;
    stopped += base.Outcome == ScriptOutcome::Stopped ? 1 : 0;
  }
  EXPECT_GT(ahead, 1000) << "the variants ran ahead on the workers";
  EXPECT_GT(stopped, 40);
}

// The start list of a step is made again for every variant: when it comes out different in the
// middle of the step (its file was rewritten, the generation settings changed), the variants
// recorded ahead from the old one are applied again from the new one, as one thread applies them.
TEST(ScriptParallel, AStartListThatChangesInTheMiddleOfAStepIsNotTakenForTheOldOne) {
  const std::vector<std::string> script = {
      "FULL:0#FIRST|TMD1#NUMS:10-100;10#CMV:1-5;1#SF:0| | | | | | |full",
      "EXCL:2#LAST|TSD1#NUMS:10-60;10#LMV:1-3;1#SF:1| | | | | | |excl"};
  filtering::TCombsArray first, second;
  filtering::GenerateCombs(3, "7", first);
  filtering::GenerateCombs(1, "A", second);
  for (const bool from_file : {true, false}) {
    SCOPED_TRACE(from_file ? "from a file" : "from the generation settings");
    const auto prepare = [&](Session& session, const std::filesystem::path& dir) {
      if (!from_file) return;
      filtering::WriteCombFile(dir / "start.txt", first, first.size());
      session.SetGenerationDefaults({4, (dir / "start.txt").string()});
    };
    const size_t total = RunScript(script, 1, true, 2, 1, 0, prepare).StatusTexts.size();
    for (const size_t change_at : {total / 5, total / 2, total * 4 / 5}) {
      const auto change = [&](Session& session, size_t shown) {
        if (shown != change_at) return;
        if (from_file) {
          const auto path = std::filesystem::path(session.Settings().Generation.Parameters);
          filtering::WriteCombFile(path, second, second.size());
        } else {
          session.SetGenerationDefaults({3, "7"});
        }
      };
      const RunFiles one = RunScript(script, 1, true, 2, 1, 0, prepare, change);
      const RunFiles two = RunScript(script, 2, true, 2, 1, 0, prepare, change);
      SCOPED_TRACE("changed at status text " + std::to_string(change_at));
      ASSERT_TRUE(one.Stakes == two.Stakes);
      ASSERT_TRUE(one.Rating == two.Rating);
      ASSERT_TRUE(one.Log == two.Log);
      EXPECT_EQ(one.StatusTexts, two.StatusTexts);
      EXPECT_GT(two.Ahead, 0);
    }
  }
}

}  // namespace
}  // namespace kelmora::shell
