// Random scripts (windows, levels, start lists FULL, EXCL and CURR, stake modes, NEX, CLR, both
// check modes) run the literal way and the fast way: the same stakes file byte for byte and the
// same rating rows with the same values. The fast way sorts the rating once a pass instead of after
// every check, so rows the comparison finds equal may stand in another order; every other pair of
// rows stands in the order of the view's column in both.

#include <gtest/gtest.h>

#include <random>

#include "common/random_script.h"
#include "common/script_golden.h"
#include "common/temp_dir.h"
#include "shell/recording_host.h"
#include "shell/script_runner.h"
#include "shell/session.h"
#include "shell/stakes_state.h"

namespace kelmora::shell {
namespace {

struct RunFiles {
  std::string Stakes;
  stakes::TRatingsArray Rating;
  std::string Log;
};

RunFiles RunScript(const std::vector<std::string>& script, bool literal, bool check_on_line, int tests, uint32_t seed) {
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
  session.Runner().SetLiteral(literal);
  session.Runner().SeedRandom(seed);
  session.Runner().Clock = [] { return scripts::TLocalTime{2026, 12, 13, 10, 0, 0}; };
  session.Runner().ScriptTest(script, tests);
  RunFiles files;
  files.Stakes = testing::FileOrEmpty(data / "Kelmora_4r32.lsk");
  files.Rating = stakes::ReadRatingFile(data / "Kelmora_4r32.lrt", nullptr);
  bool well_formed = false;
  const auto log = testing::FindScriptLog(data.Path());
  files.Log = log.empty() ? std::string() : testing::MaskedLog(log, &well_formed);
  return files;
}

TEST(ScriptEquality, RandomScriptsLeaveTheSameFilesBothWays) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> script;
    const int steps = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < steps; ++i) script.push_back(testing::RandomScriptStep(random, false));
    const bool check_on_line = random() % 2 == 0;
    const int tests = 1 + static_cast<int>(random() % 3);
    const uint32_t seed = random();
    const RunFiles literal = RunScript(script, true, check_on_line, tests, seed);
    const RunFiles fast = RunScript(script, false, check_on_line, tests, seed);
    std::string text;
    for (const auto& line : script) text += line + "\n";
    SCOPED_TRACE(text);
    ASSERT_TRUE(literal.Stakes == fast.Stakes) << "round " << round;
    ASSERT_EQ(testing::RatingRowsByName(literal.Rating), testing::RatingRowsByName(fast.Rating)) << "round " << round;
    ASSERT_EQ(literal.Rating.size(), fast.Rating.size());
    EXPECT_EQ(testing::RatingOrderBreak(fast.Rating), -1) << "round " << round;
    EXPECT_EQ(testing::RatingOrderBreak(literal.Rating), -1) << "round " << round;
    ASSERT_TRUE(literal.Log == fast.Log) << "round " << round;
  }
}

}  // namespace
}  // namespace kelmora::shell
