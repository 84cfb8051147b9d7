// "Проверка на новых тиражах": variants ranked on training draws and tested on later draws find a
// planted bias and, on fair draws, do not beat chance after the correction; the user's files and
// state stay as they were.

#include "shell/validation.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <random>
#include <tuple>

#include "common/temp_dir.h"
#include "lottery/comb_ops.h"
#include "lottery/draws.h"
#include "shell/combs_state.h"
#include "shell/recording_host.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "support/files.h"

namespace kelmora::shell {
namespace {

// Uniform draws, except that with a bias the card 7 comes in position s twice as often (2/8).
lottery::TDrawsArray Archive(int count, uint32_t seed, bool biased) {
  std::mt19937 rng(seed);
  lottery::TDrawsArray draws;
  for (int i = 0; i < count; ++i) {
    lottery::TDrawRec d;
    d.Number = i + 1;
    for (int p = 0; p < 4; ++p) {
      int v = 7 + static_cast<int>(rng() % 8);
      if (biased && p == 0) v = rng() % 4 == 0 ? 7 : 8 + static_cast<int>(rng() % 7);
      d.Values = lottery::SetCombValue(d.Values, p, v);
    }
    draws.push_back(d);
  }
  return draws;
}

// Steps keeping one card of position s each, over a few windows: the variants of 7 play the bias.
const std::vector<std::string> Script = {
    "FULL:0#FIRST|TSF1#POS1:10-30;10#LVA:7#SF:1| | | | | | |seven",
    "FULL:0#FIRST|TSF1#POS1:10-30;10#LVA:9#SF:1| | | | | | |nine",
    "FULL:0#FIRST|TSF1#POS1:10-30;10#LVA:12#SF:1| | | | | | |queen",
};

struct Folder {
  explicit Folder(const lottery::TDrawsArray& draws) {
    lottery::SaveDrawsFile(dir / "Kelmora_4r32.ldr", draws);
    SessionOptions options;
    options.DataDir = dir.Path();
    session = std::make_unique<Session>(host, options);
    session->Create();
    session->Initialise();
  }
  testing::TempDir dir;
  RecordingHost host;
  std::unique_ptr<Session> session;
};

ValidationOptions Options() {
  ValidationOptions o;
  o.Train = 60;
  o.Test = 600;
  o.Top = 4;
  return o;
}

TEST(Validation, APlantedBiasIsFoundOnTheTestDraws) {
  Folder f(Archive(700, 11, true));
  const auto report = ValidateScript(*f.session, Script, Options(), nullptr);
  ASSERT_EQ(report.Outcome, ScriptOutcome::Complete);
  ASSERT_EQ(report.Rows.size(), 4u);
  // The best of training is a variant of 7, and it keeps its edge on draws it never saw.
  EXPECT_NE(report.Rows[0].Name.find("LVA:7"), std::string::npos) << report.Rows[0].Name;
  EXPECT_EQ(report.Rows[0].Rank, 1);
  EXPECT_EQ(report.Rows[0].TestStakes, 600);
  ASSERT_TRUE(report.Rows[0].PAdjusted);
  EXPECT_LT(*report.Rows[0].PAdjusted, 0.01);
  EXPECT_GE(report.BeatChance, 1);
  EXPECT_GT(report.TestMean, ChanceMeanMatches);
  // The counts by matches behind the efficiency columns add up to the stakes and the means.
  for (const auto& row : report.Rows) {
    for (const auto& [stakes, mean, by] : {std::tuple{row.TrainStakes, row.TrainMean, row.TrainByMatches},
                                           std::tuple{row.TestStakes, row.TestMean, row.TestByMatches}}) {
      int32_t count = 0, matches = 0;
      for (int i = 0; i < 5; ++i) {
        count += by[static_cast<size_t>(i)];
        matches += i * by[static_cast<size_t>(i)];
      }
      EXPECT_EQ(count, stakes) << row.Name;
      EXPECT_DOUBLE_EQ(static_cast<double>(matches) / stakes, mean) << row.Name;
    }
  }
  // The draws of each part: the 60 before the last 600, then those 600.
  EXPECT_EQ(report.TrainFirstDraw, 41);
  EXPECT_EQ(report.TrainLastDraw, 100);
  EXPECT_EQ(report.TestFirstDraw, 101);
  EXPECT_EQ(report.TestLastDraw, 700);
}

TEST(Validation, OnFairDrawsTheBestVariantsDoNotBeatChance) {
  // The validation's own folders in memory: twenty runs' flushes to disk would take most of the time.
  const char* old_tmp = std::getenv("TMPDIR");
  const std::string saved = old_tmp ? old_tmp : "";
  ::setenv("TMPDIR", testing::TempDir::InMemory().c_str(), 1);
  int beat = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Folder f(Archive(700, seed, false));
    const auto report = ValidateScript(*f.session, Script, Options(), nullptr);
    ASSERT_EQ(report.Outcome, ScriptOutcome::Complete);
    ASSERT_FALSE(report.Rows.empty());
    if (report.BeatChance > 0) ++beat;
  }
  if (old_tmp) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_LE(beat, 1);
}

TEST(Validation, TheUsersFilesAndStateStayAsTheyWere) {
  Folder f(Archive(300, 3, false));
  ASSERT_EQ(f.session->Runner().ScriptTest({Script[0]}, 2), ScriptOutcome::Complete);
  f.session->SetDrawsOffset(5);
  const auto files = [&] {
    std::map<std::string, std::string> bytes;
    for (const auto& e : std::filesystem::directory_iterator(f.dir.Path()))
      if (e.is_regular_file()) bytes[e.path().filename().string()] = support::ReadFileText(e.path());
    return bytes;
  };
  const auto before = files();
  const auto list = f.session->Combs().CombList();
  auto options = Options();
  options.Train = 20;
  options.Test = 30;
  // Stopped halfway through training, then a whole run.
  int calls = 0;
  const auto stopped = ValidateScript(*f.session, Script, options, [&] { return ++calls > 50; });
  EXPECT_EQ(stopped.Outcome, ScriptOutcome::Stopped);
  EXPECT_EQ(ValidateScript(*f.session, Script, options, nullptr).Outcome, ScriptOutcome::Complete);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(f.session->DrawsOffset(), 5);
  EXPECT_EQ(f.session->Combs().CombList(), list);
  // Counts the archive cannot hold are refused with a reason.
  options.Train = 300;
  const auto refused = ValidateScript(*f.session, Script, options, nullptr);
  EXPECT_EQ(refused.Outcome, ScriptOutcome::Failed);
  EXPECT_NE(refused.Failure, "");
}

}  // namespace
}  // namespace kelmora::shell
