// System play through the Session: the system found for the list's distinct values, the stakes of
// both commands, and the script's SYSA and SYSC making the same stakes as the commands.

#include "shell/systems_state.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/temp_dir.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "shell/combs_state.h"
#include "shell/recording_host.h"
#include "shell/script_runner.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "support/files.h"

namespace kelmora::shell {
namespace {

using lottery::MakeComb;

// Rows over 8 positions; the first two give 7;8;9;10 and J;Q;K;A for the values in scale order.
constexpr const char* EightRows = "01 02 03 04\r\n05 06 07 08\r\n01 02 05 06\r\n08 07 02 01\r\n";

class SystemsStateTest : public ::testing::Test {
 protected:
  // The draw archive and the system file are written before the Session is made, so they are
  // already in the folder when Create and Initialise run. The six draws are numbered 1..6, so the
  // next draw, which a system play stakes on, is 7.
  void SetUp() override {
    lottery::TDrawsArray draws;
    for (int i = 0; i < 6; ++i) draws.push_back({i + 1, MakeComb(7 + i, 8, 9, 10), ""});
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
    std::filesystem::create_directory(dir_ / "Systems");
    support::WriteFileAtomic(dir_.Path() / "Systems" / "4-08-2_0037.dat", std::string(EightRows));
    SessionOptions options;
    options.DataDir = dir_.Path();
    session_ = std::make_unique<Session>(host_, options);
    session_->Create();
    session_->Initialise();
  }
  SystemsState& Systems() { return session_->Systems(); }
  // Draw, combination and name of each stake from record `from` on (separators skipped).
  std::vector<std::string> Stakes(int64_t from = 0, bool with_name = true) {
    std::vector<std::string> out;
    auto& stakes = session_->Stakes();
    for (int64_t i = from; i < stakes.Count(); ++i) {
      const auto rec = stakes.ReadStake(i);
      if (rec.Kind == 0) continue;
      // The string is the draw, the combination, then the Kind, ListSize and Name when `with_name`
      // is set; for example "7 7;8;9;10 4 4 <name>".
      out.push_back(fmt::format("{} {}{}", rec.DrawNumber, lottery::CombToText(rec.Values),
                                with_name ? fmt::format(" {} {} {}", int{rec.Kind}, rec.ListSize, rec.Name) : ""));
    }
    return out;
  }

  testing::TempDir dir_;
  RecordingHost host_;
  std::unique_ptr<Session> session_;
};

TEST_F(SystemsStateTest, FourDistinctValuesFindNoSystemAndShowTheLongMessage) {
  // Both combinations hold only 7, 8, 9 and 10, four distinct values. The folder has a system only
  // for eight values, so the box names the count 4.
  session_->Combs().ReplaceList({MakeComb(7, 8, 9, 10), MakeComb(10, 9, 8, 7)});
  // Messages recorded before this point are dropped, so the one counted below comes from
  // PrepareSystemPlay alone.
  host_.Clear();
  EXPECT_FALSE(Systems().PrepareSystemPlay(true));
  ASSERT_EQ(host_.Messages.size(), 1u);
  EXPECT_EQ(host_.Messages[0].Kind, MessageKind::Error);
  EXPECT_EQ(host_.Messages[0].Text, stakes::SystemNotFoundBoxText(4));
  EXPECT_EQ(session_->Stakes().Count(), 0);
}

TEST_F(SystemsStateTest, TheWholeSystemIsStakedAscendingWithTheDialogsDefaults) {
  const auto play = Systems().PrepareSystemPlay(true);  // the full list: 7..14 in scale order
  ASSERT_TRUE(play);
  EXPECT_EQ(play->Values, 8);
  EXPECT_EQ(play->Draw, 7);
  EXPECT_EQ(play->Name, "Системная игра для 8 чисел [вся система]: 4-08-2_0037");
  // SystemStake returns the number of stakes it made: one per system row. Positions map to the
  // values in scale order, so row "08 07 02 01" is A;K;8;7 and is staked ascending as 7;8;K;A.
  EXPECT_EQ(Systems().SystemStake(*play, true, play->Draw, play->Name, 1), 4);
  const std::string name = play->Name;
  EXPECT_EQ(Stakes(), (std::vector<std::string>{"7 7;8;9;10 4 4 " + name, "7 J;Q;K;A 4 4 " + name,
                                                "7 7;8;J;Q 4 4 " + name, "7 7;8;K;A 4 4 " + name}));
}

TEST_F(SystemsStateTest, PlayByFilterWithNoSystemRowInTheListStartsAGroupAndAddsNothing) {
  // A stake already in the table lets the test show that combination mode adds its separator after
  // earlier records.
  auto rec = session_->Stakes().NewManualStake(MakeComb(7, 7, 7, 7));
  ASSERT_TRUE(session_->Stakes().AddStakeCommand(rec, 1));
  // Eight values, none of the system's combinations.
  session_->Combs().ReplaceList({MakeComb(7, 8, 9, 10), MakeComb(11, 12, 13, 14)});
  const auto play = Systems().PrepareSystemPlay(false);
  ASSERT_TRUE(play);
  EXPECT_EQ(play->Name, "Системная игра для 8 чисел [комбинации]: 4-08-2_0037");
  // In combination mode, only system rows that are also in the list are staked.
  EXPECT_EQ(Systems().SystemStake(*play, false, play->Draw, play->Name, 1), 2);  // 7;8;9;10 and J;Q;K;A are there
  // These combinations differ from the system's rows as written, so no row is found in the list.
  session_->Combs().ReplaceList({MakeComb(8, 7, 9, 10), MakeComb(11, 12, 14, 13)});
  const int64_t before = session_->Stakes().Count();
  const auto none = Systems().PrepareSystemPlay(false);
  ASSERT_TRUE(none);
  EXPECT_EQ(Systems().SystemStake(*none, false, none->Draw, none->Name, 1), 0);
  // Even with nothing staked, the command still adds one record, and its Kind of 0 marks it as a
  // separator.
  EXPECT_EQ(session_->Stakes().Count(), before + 1);
  EXPECT_EQ(session_->Stakes().ReadStake(-1).Kind, 0);
}

TEST_F(SystemsStateTest, ABadRowRefusesTheWholeSystemNamingTheLine) {
  // Row 2 refers to position 9 in a system of eight positions. PrepareSystemPlay then refuses the
  // whole system and stakes none of the rows, not even the valid row 1.
  support::WriteFileAtomic(dir_.Path() / "Systems" / "4-08-2_0037.dat", std::string("01 02 03 04\r\n01 02 03 09\r\n"));
  host_.Clear();
  EXPECT_FALSE(Systems().PrepareSystemPlay(true));
  ASSERT_EQ(host_.Messages.size(), 1u);
  EXPECT_EQ(host_.Messages[0].Text,
            "Ошибка загрузки комбинаций системы!\r\rСтрока 2 системы \"01 02 03 09\": номер позиции 9 вне диапазона 1..8!");
  EXPECT_EQ(session_->Stakes().Count(), 0);
}

TEST_F(SystemsStateTest, ScriptSystemModesMakeTheStakesOfTheCommands) {
  struct Case {
    const char* Line;
    bool Whole;
  };
  // The filter leaves four values (no system for them); EXCL:6 takes 7;8;9;10 (draw 1) out.
  const Case cases[] = {{"FULL:0#SYSA|TSF1#NUMS:10#LNO:#SC:5| | | | | | |a", true},
                        {"FULL:0#SYSA| | | | | | | |a", true},
                        {"EXCL:6#SYSC| | | | | | | |c", false},
                        {"FULL:0#SYSC| | | | | | | |c", false}};
  size_t made = 0;
  for (const auto& c : cases) {
    const int64_t start = session_->Stakes().Count();
    ASSERT_EQ(session_->Runner().ScriptRun({c.Line}), ScriptOutcome::Complete) << c.Line;
    // Names are left out, so the script's stakes and the command's are compared only by draw and
    // combination.
    const auto by_script = Stakes(start, false);
    made += by_script.size();
    // The list the step left is the one the command plays on.
    const int64_t middle = session_->Stakes().Count();
    const auto play = Systems().PrepareSystemPlay(c.Whole);
    // When PrepareSystemPlay finds no system, as with the four values of the first case, the
    // command stakes nothing. This matches the empty result of that script step.
    if (play) {
      ASSERT_GE(Systems().SystemStake(*play, c.Whole, play->Draw, play->Name, 1), 0);
    }
    EXPECT_EQ(Stakes(middle, false), by_script) << c.Line;
  }
  // The per-case counts are 0 for the filtered SYSA, 4 for the whole system, 3 after the exclusion
  // and 4 for the full SYSC, which sum to 11.
  EXPECT_EQ(made, 4u + 3u + 4u);
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

TEST(SystemLink, OnlyWebAddressesAreOpened) {
  // Leading and trailing spaces and the letter case of the scheme are accepted. A near scheme such
  // as "httpx" is refused, and so is the empty string.
  const std::pair<const char*, bool> links[] = {
      {"https://club.example/wheel", true},
      {" HTTP://club.example/wheel ", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"C:\\Windows\\system32\\calc.exe", false},
      {"httpx://club.example", false},
      {"", false},
  };
  for (const auto& [link, opened] : links) {
    // A fresh host for each link keeps the opened-document and error counts to that link alone. A
    // refused link gives exactly one error and opens nothing.
    RecordingHost host;
    EXPECT_EQ(OpenSystemLink(host, link), opened) << link;
    EXPECT_EQ(host.OpenedDocuments.size(), opened ? 1u : 0u) << link;
    EXPECT_EQ(host.MessagesOf(MessageKind::Error).size(), opened ? 0u : 1u) << link;
  }
}

}  // namespace
}  // namespace kelmora::shell
