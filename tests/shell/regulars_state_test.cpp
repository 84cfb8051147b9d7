// The "Регуляры" page through the Session: adding rules from the selection, staking one, testing
// several over past draws, deleting, and the file that is loaded and saved only while the page is
// shown.

#include "shell/regulars_state.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/folder_snapshots.h"
#include "common/rating_sums.h"
#include "common/temp_dir.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "shell/combs_state.h"
#include "shell/recording_host.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "support/files.h"

namespace kelmora::shell {
namespace {

using lottery::MakeComb;

class RegularsStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lottery::TDrawsArray draws;
    for (int i = 0; i < 8; ++i) draws.push_back({i + 1, MakeComb(7 + i % 8, 9, 11, 14), ""});
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
    Start();
  }
  void Start() {
    session_.reset();
    SessionOptions options;
    options.DataDir = dir_.Path();
    session_ = std::make_unique<Session>(host_, options);
    session_->Create();
    session_->Initialise();
  }
  RegularsState& Regulars() { return session_->Regulars(); }
  stakes::TTableRec Rule(const char* name, lottery::TComb start, int step, bool last = false) {
    auto rec = Regulars().NewTable({start});
    rec.Name = name;
    rec.Step = step;
    rec.UseLastDraw = last;
    return rec;
  }
  std::vector<std::string> Stakes(int from = 0) {
    std::vector<std::string> out;
    auto& stakes = session_->Stakes();
    for (int64_t i = from; i < stakes.Count(); ++i) {
      const auto rec = stakes.ReadStake(i);
      if (rec.Kind == 0) continue;
      out.push_back(fmt::format("{} {} {}", rec.DrawNumber, rec.Name, lottery::CombToText(rec.Values)));
    }
    return out;
  }

  testing::TempDir dir_;
  RecordingHost host_;
  std::unique_ptr<Session> session_;
};

TEST_F(RegularsStateTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
  ASSERT_TRUE(Regulars().AddTables(Rule("A", MakeComb(7, 8, 13, 14), 1), {0}));
  const auto before = support::ReadFileBytes(Regulars().TablesPath());
  session_.reset();
  // Every other file of the folder stays open to the session; only the rules cannot be read.
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ASSERT_EQ(chmod(entry.path().c_str(), 0666), 0);
  ASSERT_EQ(chmod((dir_ / "Kelmora_4r32.ltb").c_str(), 0), 0);
  // Root reads every file: the session works with the rights of "nobody".
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(setegid(65534), 0);
    ASSERT_EQ(seteuid(65534), 0);
  }
  Start();
  ASSERT_TRUE(Regulars().Shown());
  host_.Clear();
  const bool added = Regulars().AddTables(Rule("B", MakeComb(8, 9, 10, 11), 1), {0});
  session_.reset();
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
  }
  EXPECT_FALSE(added);
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("не будет перезаписан"), std::string::npos) << errors[0];
  ASSERT_EQ(chmod((dir_ / "Kelmora_4r32.ltb").c_str(), 0644), 0);
  EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.ltb"), before);
}

TEST_F(RegularsStateTest, TheShownPageLoadsAndSavesTheFileTheHiddenOneLeavesItAlone) {
  ASSERT_TRUE(Regulars().Shown());  // the switch is on by default
  EXPECT_FALSE(support::FileExists(Regulars().TablesPath()));
  ASSERT_TRUE(Regulars().AddTables(Rule("A", MakeComb(7, 8, 13, 14), 1), {0}));
  EXPECT_EQ(support::ReadFileBytes(Regulars().TablesPath()).size(), stakes::TableRecSize);

  Regulars().TabTables();
  EXPECT_FALSE(Regulars().Shown());
  EXPECT_EQ(Regulars().Count(), 0);
  EXPECT_FALSE(Regulars().SaveTables());
  EXPECT_EQ(support::ReadFileBytes(Regulars().TablesPath()).size(), stakes::TableRecSize);
  Start();  // the switch was stored
  EXPECT_FALSE(Regulars().Shown());
  Regulars().TabTables();
  ASSERT_EQ(Regulars().Count(), 1);
  EXPECT_EQ(Regulars().Tables()[0].Name, "A");
  EXPECT_EQ(Regulars().Tables()[0].LastComb, MakeComb(7, 8, 13, 14));
}

TEST_F(RegularsStateTest, OneRulePerSelectedCombinationNamedByItsListPosition) {
  auto& combs = session_->Combs().CombList();
  const auto rec = Regulars().NewTable({combs[3], combs[8], combs[11]});
  EXPECT_EQ(rec.Name, "Регулярная ставка");
  EXPECT_EQ(rec.Step, 1);
  EXPECT_EQ(rec.StartComb, 0u);  // several selected: no start of its own
  ASSERT_TRUE(Regulars().AddTables(rec, {3, 8, 11}));
  ASSERT_EQ(Regulars().Count(), 3);
  const char* names[] = {"Регулярная ставка (4)", "Регулярная ставка (9)", "Регулярная ставка (12)"};
  const int rows[] = {3, 8, 11};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Regulars().Tables()[static_cast<size_t>(i)].Name, names[i]);
    EXPECT_EQ(Regulars().Tables()[static_cast<size_t>(i)].StartComb, combs[static_cast<size_t>(rows[i])]);
    EXPECT_EQ(Regulars().Tables()[static_cast<size_t>(i)].LastComb, combs[static_cast<size_t>(rows[i])]);
  }
  EXPECT_FALSE(Regulars().AddTables(rec, {}));  // nothing selected, nothing added
  EXPECT_EQ(Regulars().Count(), 3);
}

TEST_F(RegularsStateTest, AStakeAdvancesTheRuleOnlyOnOk) {
  ASSERT_TRUE(Regulars().AddTables(Rule("R", MakeComb(7, 8, 13, 14), 1), {0}));
  const auto first = Regulars().PrepareStake(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(lottery::CombToText(first->first.LastComb), "8;9;A;7");
  EXPECT_EQ(first->second.Kind, lottery::StakeRegular);
  EXPECT_EQ(first->second.DrawNumber, 9);
  EXPECT_EQ(first->second.ListSize, session_->Combs().Count());
  EXPECT_EQ(Regulars().Tables()[0].Count, 0);  // the cancelled dialog leaves the rule
  ASSERT_TRUE(Regulars().StakeAdd(0, first->first, first->second, 1));
  const auto second = Regulars().PrepareStake(0);
  ASSERT_TRUE(Regulars().StakeAdd(0, second->first, second->second, 1));
  EXPECT_EQ(Stakes(), (std::vector<std::string>{"9 R 8;9;A;7", "9 R 9;10;7;8"}));
  Start();
  EXPECT_EQ(Regulars().Tables()[0].Count, 2);
  EXPECT_EQ(lottery::CombToText(Regulars().Tables()[0].LastComb), "9;10;7;8");
}

TEST_F(RegularsStateTest, ATestStakesEveryRuleForEachPastDrawOldestFirst) {
  ASSERT_TRUE(Regulars().AddTables(Rule("A", MakeComb(7, 8, 13, 14), 1), {0}));
  ASSERT_TRUE(Regulars().AddTables(Rule("B", 0, 1, true), {}));
  session_->SetDrawsOffset(2);
  ASSERT_TRUE(Regulars().StakeTest({0, 1}, 5));
  EXPECT_EQ(session_->DrawsOffset(), 2);
  // Offset k stakes draw 9 - k; the last-draw rule shifts the draw at the offset (7+i, 9, J, A).
  EXPECT_EQ(Stakes(), (std::vector<std::string>{
                          "4 A 8;9;A;7", "4 B 10;10;Q;7", "5 A 9;10;7;8", "5 B J;10;Q;7", "6 A 10;J;8;9",
                          "6 B Q;10;Q;7", "7 A J;Q;9;10", "7 B K;10;Q;7", "8 A Q;K;10;J", "8 B A;10;Q;7"}));
  EXPECT_EQ(Regulars().Tables()[0].Count, 5);
  EXPECT_EQ(Regulars().Tables()[1].Count, 5);
  // Every stake's draw is in the archive: all were checked.
  EXPECT_TRUE(session_->StakesFile()->Unchecked().empty());
  Start();
  EXPECT_EQ(Regulars().Tables()[1].Count, 5);
}

TEST_F(RegularsStateTest, DeletingAsksAndRemovesTheSelectedRules) {
  for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(Regulars().AddTables(Rule(name, MakeComb(7, 7, 7, 7), 1), {0}));
  host_.Answers = {false};
  EXPECT_FALSE(Regulars().DeleteTables({0, 2}));
  EXPECT_EQ(Regulars().Count(), 3);
  ASSERT_EQ(host_.Questions.size(), 1u);
  EXPECT_EQ(host_.Questions[0].Text, "Удалить все выделенные записи (всего будет удалено 2 записи(ей))?");
  host_.Answers = {true};
  EXPECT_TRUE(Regulars().DeleteTables({2, 0}));
  ASSERT_EQ(Regulars().Count(), 1);
  EXPECT_EQ(Regulars().Tables()[0].Name, "B");
  Start();
  EXPECT_EQ(Regulars().Count(), 1);
}

TEST_F(RegularsStateTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  ASSERT_TRUE(Regulars().AddTables(Rule("A", MakeComb(7, 7, 7, 7), 1), {0}));
  std::filesystem::create_directory(support::NextTemporaryPath(Regulars().TablesPath()));
  EXPECT_FALSE(Regulars().AddTables(Rule("B", MakeComb(7, 7, 7, 7), 1), {0}));
  ASSERT_FALSE(host_.Messages.empty());
  EXPECT_EQ(host_.Messages.back().Text.rfind("Ошибка записи в файл регулярных ставок!\r\r", 0), 0u);
  EXPECT_EQ(Regulars().Count(), 2);  // memory keeps the rule
  EXPECT_EQ(support::ReadFileBytes(Regulars().TablesPath()).size(), stakes::TableRecSize);
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

TEST_F(RegularsStateTest, AGivenListSizeIsRecordedAndAHostileRuleIsRefused) {
  ASSERT_TRUE(Regulars().AddTables(Rule("R", MakeComb(7, 8, 13, 14), 1), {0}));
  Regulars().SetStakeListSize(12);
  EXPECT_EQ(Regulars().PrepareStake(0)->second.ListSize, 12);
  Regulars().SetStakeListSize(std::nullopt);
  EXPECT_EQ(Regulars().PrepareStake(0)->second.ListSize, session_->Combs().Count());

  auto hostile = Rule("H", MakeComb(7, 8, 13, 14), 1);
  hostile.Step = 2147483647;
  ASSERT_TRUE(Regulars().AddTable(hostile));
  host_.Clear();
  EXPECT_FALSE(Regulars().PrepareStake(1));
  EXPECT_FALSE(Regulars().StakeTest({0, 1}, 2));
  EXPECT_EQ(host_.MessagesOf(MessageKind::Error).size(), 2u);
  EXPECT_EQ(Regulars().Tables()[1].Count, 0);
}

TEST(RegularNames, ANameIsStoredAsTypedOrRefusedNamingWhatWouldBeLost) {
  EXPECT_EQ(TableNameProblem("Тираж №1 «шаг» – 7;8"), "");
  EXPECT_EQ(TableNameProblem("日本 и 日"),
            "Комментарий содержит символы, которые нельзя сохранить в файле регулярных ставок: \"日\", \"本\"!\r"
            "Используйте русские или латинские буквы, цифры и знаки.");
  EXPECT_NE(TableNameProblem("中国").find("\"中\", \"国\""), std::string::npos);
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

TEST_F(RegularsStateTest, ATestKilledAtAnyMomentLeavesRulesStakesAndRatingInStep) {
  ASSERT_TRUE(Regulars().AddTables(Rule("A", MakeComb(7, 8, 13, 14), 1), {0}));
  ASSERT_TRUE(Regulars().AddTables(Rule("B", 0, 3, true), {}));
  ASSERT_TRUE(Regulars().AddTables(Rule("C", MakeComb(9, 9, 12, 7), -2), {0}));
  ASSERT_TRUE(Regulars().StakeTest({0, 1, 2}, 2));  // a rating and rules that have counted already
  const stakes::TTablesArray rules_before = Regulars().Tables();
  const size_t stakes_before = testing::StakesOnFile(dir_.Path()).size();
  const auto rating_before = testing::SumsOf(session_->Stakes().Rating());
  testing::FolderSnapshots kills;
  host_.OnProcessEvents = [&] { kills.Take(dir_.Path()); };
  ASSERT_TRUE(Regulars().StakeTest({0, 1, 2}, 7));
  host_.OnProcessEvents = nullptr;
  ASSERT_GE(kills.Size(), 21u);
  int mid_append = 0, journal_only = 0;
  for (size_t k = 0; k < kills.Size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "moment " << k);
    const auto recs_at_kill = testing::StakesOnFile(kills[k]);
    if (std::filesystem::exists(kills[k] / "Kelmora_4r32.ltj") && recs_at_kill.size() > stakes_before) ++mid_append;
    const bool rating_journal = std::filesystem::exists(kills[k] / "Kelmora_4r32.lrj");
    const auto rating_file = testing::SumsOf(stakes::ReadRatingFile(kills[k] / "Kelmora_4r32.lrt", nullptr));
    RecordingHost host;
    SessionOptions options;
    options.DataDir = kills[k];
    Session session(host, options);
    session.Create();
    session.Initialise();
    ASSERT_TRUE(session.Regulars().Shown());
    EXPECT_TRUE(host.MessagesOf(MessageKind::Error).empty());
    EXPECT_TRUE(host.MessagesOf(MessageKind::Warning).empty());
    EXPECT_FALSE(std::filesystem::exists(kills[k] / "Kelmora_4r32.ltj"));
    EXPECT_FALSE(std::filesystem::exists(kills[k] / "Kelmora_4r32.lrj"));
    // All of the test's stakes or none, and each rule counts exactly its stakes on file.
    const auto recs = testing::StakesOnFile(kills[k]);
    ASSERT_TRUE(recs.size() == stakes_before || recs.size() == stakes_before + 21) << recs.size();
    const auto& rules = session.Regulars().Tables();
    ASSERT_EQ(rules.size(), rules_before.size());
    for (size_t r = 0; r < rules.size(); ++r) {
      int made = 0;
      lottery::TComb last = rules_before[r].LastComb;
      for (size_t i = stakes_before; i < recs.size(); ++i) {
        if (recs[i].Name != rules[r].Name) continue;
        ++made;
        last = recs[i].Values;
      }
      EXPECT_EQ(rules[r].Count, rules_before[r].Count + made) << rules[r].Name;
      EXPECT_EQ(rules[r].LastComb, last) << rules[r].Name;
    }
    // The rating counts every stake checked on file, once.
    const auto expected = testing::WithChecked(rating_before, recs, stakes_before);
    if (rating_journal && rating_file != expected) ++journal_only;
    EXPECT_EQ(testing::SumsOf(session.Stakes().Rating()), expected);
  }
  // The kills met the stakes half made and the checks only the journal held.
  EXPECT_GE(mid_append, 15);
  EXPECT_GE(journal_only, 15);
}

TEST_F(RegularsStateTest, AFailedAppendLeavesNeitherStakesNorAdvancedRules) {
  ASSERT_TRUE(Regulars().AddTables(Rule("A", MakeComb(7, 8, 13, 14), 1), {0}));
  ASSERT_TRUE(Regulars().AddTables(Rule("B", MakeComb(7, 8, 13, 14), 2), {0}));
  const auto rules = support::ReadFileBytes(Regulars().TablesPath());
  const auto stakes_file = dir_ / "Kelmora_4r32.lsk";
  const auto size_before = std::filesystem::file_size(stakes_file);
  // Once three stakes are on file, the file may grow no more: the next append fails (EFBIG).
  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  bool limited = false;
  host_.OnProcessEvents = [&] {
    const auto size = std::filesystem::file_size(stakes_file);
    if (limited || size < size_before + 3 * stakes::StakeRecSize) return;
    struct rlimit limit = old_limit;
    limit.rlim_cur = size;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    limited = true;
  };
  host_.Clear();
  const bool ok = Regulars().StakeTest({0, 1}, 4);
  host_.OnProcessEvents = nullptr;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(limited);
  EXPECT_FALSE(ok);
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0].rfind("Ошибка добавления записи в файл ставок!", 0), 0u) << errors[0];
  // Neither file shows any of it, in memory or on disk, and nothing is left to recover.
  EXPECT_EQ(std::filesystem::file_size(stakes_file), size_before);
  EXPECT_EQ(session_->Stakes().Count(), static_cast<int64_t>(size_before / stakes::StakeRecSize));
  EXPECT_EQ(support::ReadFileBytes(Regulars().TablesPath()), rules);
  EXPECT_EQ(Regulars().Tables()[0].Count, 0);
  EXPECT_EQ(Regulars().Tables()[1].Count, 0);
  EXPECT_FALSE(std::filesystem::exists(Regulars().JournalPath()));
  // The same test then goes through whole.
  EXPECT_TRUE(Regulars().StakeTest({0, 1}, 4));
  EXPECT_EQ(Regulars().Tables()[0].Count, 4);
  EXPECT_EQ(session_->Stakes().Count(), static_cast<int64_t>(size_before / stakes::StakeRecSize) + 8);
}

TEST_F(RegularsStateTest, AStakeOfOneRuleIsMadeWithItsAdvanceOrNotAtAll) {
  ASSERT_TRUE(Regulars().AddTables(Rule("R", MakeComb(7, 8, 13, 14), 1), {0}));
  const auto prepared = Regulars().PrepareStake(0);
  ASSERT_TRUE(prepared);
  testing::FolderSnapshots kills;
  host_.OnProcessEvents = [&] { kills.Take(dir_.Path()); };
  ASSERT_TRUE(Regulars().StakeAdd(0, prepared->first, prepared->second, 3));
  host_.OnProcessEvents = nullptr;
  ASSERT_GE(kills.Size(), 3u);
  for (size_t k = 0; k < kills.Size(); ++k) {
    RecordingHost host;
    SessionOptions options;
    options.DataDir = kills[k];
    Session session(host, options);
    session.Create();
    session.Initialise();
    int made = 0;
    for (const auto& rec : testing::StakesOnFile(kills[k])) made += rec.Kind != 0 ? 1 : 0;
    // Three copies for three draws, or none; the rule counts one stake made for all of them.
    EXPECT_TRUE(made == 0 || made == 3) << "moment " << k << ": " << made;
    EXPECT_EQ(session.Regulars().Tables()[0].Count, made ? 1 : 0) << "moment " << k;
  }
}

}  // namespace
}  // namespace kelmora::shell
