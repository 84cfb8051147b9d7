// The stakes and rating pages through the Session: making, checking, deleting and clearing stakes
// with their questions, the rating file and refresh, the logs, the start-up repair and the charts.

#include "shell/stakes_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/folder_snapshots.h"
#include "common/rating_sums.h"
#include "common/temp_dir.h"
#include "lottery/draws.h"
#include "shell/combs_state.h"
#include "shell/recording_host.h"
#include "shell/session.h"
#include "support/encoding.h"
#include "support/files.h"

namespace kelmora::shell {
namespace {

using lottery::MakeComb;

// Every test starts from six draws numbered 1 to 6, draw n having values 6 + n, 8, 9, 10, and a
// settings file where a stake costs 1 and two matches win 5.
class StakesStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lottery::TDrawsArray draws;
    for (int i = 0; i < 6; ++i) draws.push_back({i + 1, MakeComb(7 + i, 8, 9, 10), ""});
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
    // Cost 1, and 2 matches win 5.
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                             std::string("[STAKES]\r\nCost=1\r\nProfits=1\r\nProfit_0_Overlap=2\r\nProfit_0_Profit=5\r\n"));
    Start();
  }
  // The old session is reset first, so it is gone before a new one opens the same folder; the
  // comma separator and the clock set after Initialise make cell texts and log lines predictable.
  void Start() {
    session_.reset();
    SessionOptions options;
    options.DataDir = dir_.Path();
    options.DecimalSeparator = ',';
    session_ = std::make_unique<Session>(host_, options);
    session_->Create();
    session_->Initialise();
    Stakes().Clock = [] { return std::string("2026.12.11 10:00:00"); };
  }
  StakesState& Stakes() { return session_->Stakes(); }
  // The draw number of each stake record, in file order.
  std::vector<int32_t> Draws() {
    std::vector<int32_t> out;
    for (int64_t i = 0; i < Stakes().Count(); ++i) out.push_back(Stakes().ReadStake(i).DrawNumber);
    return out;
  }
  // Takes the manual template for the combination, then overrides its draw and name before adding
  // it.
  bool AddManual(lottery::TComb comb, int32_t draw, const char* name = "Ставка \"вручную\"") {
    auto rec = Stakes().NewManualStake(comb);
    rec.DrawNumber = draw;
    rec.Name = name;
    return Stakes().AddStakeCommand(rec, 1);
  }

  testing::TempDir dir_;
  RecordingHost host_;
  // Replaced on each Start; tests that reset it inspect or change the files with no session open.
  std::unique_ptr<Session> session_;
};

TEST_F(StakesStateTest, ManualStakeForTheNextDrawIsCheckedOnceTheDrawIsAdded) {
  const auto rec = Stakes().NewManualStake(MakeComb(13, 8, 9, 7));
  // The template aims at the next draw, 6 + 1, and its profit starts at -10000: minus the cost of
  // 1 in 1/10000 units.
  EXPECT_EQ(rec.DrawNumber, 7);
  EXPECT_EQ(rec.Kind, lottery::StakeManual);
  EXPECT_EQ(rec.Name, "Ставка \"вручную\"");
  EXPECT_EQ(rec.ListSize, 4096);
  EXPECT_EQ(rec.Profit, -10000);
  EXPECT_EQ(Stakes().NewManualStake(std::nullopt).ValueCount, 0);
  ASSERT_TRUE(Stakes().AddStakeCommand(rec, 1));
  // Draw 7 is not in the archive yet, so nothing is checked and the result cell stays empty.
  EXPECT_EQ(Stakes().CheckStakes(), 0);
  EXPECT_EQ(Stakes().StakeCell(0, 5), "");
  EXPECT_EQ(session_->StatusPanelText(4), "Ставок: 1");

  // K;8;9;7 shares K and 8 with the draw, two matches, so the profit is the win of 5 less the cost
  // of 1: 4,00.
  session_->AddDraw({7, MakeComb(13, 8, 12, 12), ""});
  // Logging is switched on both in the view file and in the live view state.
  session_->View().WriteBool(MainWindowSection, "StakesLogEnabled", true);
  session_->MainView().StakesLogEnabled = true;
  EXPECT_EQ(Stakes().CheckStakes(), 1);
  const std::vector<std::string> cells = {"7", "Вручную", "K;8;9;7", "4096", "K;8;Q;Q", "2", "8 K", "4,00",
                                          "Ставка \"вручную\""};
  for (int c = 0; c < stakes::StakeColumnCount; ++c) EXPECT_EQ(Stakes().StakeCell(0, c), cells[c]) << c;
  ASSERT_EQ(Stakes().Rating().size(), 1u);
  EXPECT_EQ(Stakes().RatingCell(0, 4), "4,00");
  EXPECT_EQ(session_->StatusPanelText(5), "Рейтинг: 1");
  // The log is named by the match count, here -2, and its bytes are CP1251.
  EXPECT_EQ(support::Cp1251ToUtf8(support::ReadFileText(dir_ / "Kelmora_4r32-2.log")),
            "2026.12.11 10:00:00: Тираж № 7. Ставка: \"Ставка \"вручную\"\" [K;8;9;7] {4096}. Результаты тиража: "
            "[K;8;Q;Q]. Совпадений: 2. Профит: 4,00.\r\n");
  // The rating was saved: the next start reads it back.
  Start();
  ASSERT_EQ(Stakes().Rating().size(), 1u);
  EXPECT_EQ(Stakes().Rating()[0].SumMatches, 2);
  EXPECT_TRUE(Stakes().StakeExists(7, MakeComb(13, 8, 9, 7)));
}

TEST_F(StakesStateTest, MultiStakeForSeveralCombinationsAndDraws) {
  ASSERT_TRUE(Stakes().AddStakesCommand({MakeComb(7, 8, 9, 10), MakeComb(8, 8, 9, 10)}, 6, "m", 2));
  // Draw 6 is in the archive, draw 7 is not: the first copy of each is checked at once.
  EXPECT_EQ(Draws(), (std::vector<int32_t>{6, -1, 7, -1, 6, -1, 7}));
  EXPECT_TRUE(Stakes().ReadStake(0).Checked);
  EXPECT_FALSE(Stakes().ReadStake(2).Checked);
  // Combination 8, 8, 9, 10 against draw 6, values 12, 8, 9, 10, gives 3 matches.
  EXPECT_EQ(Stakes().ReadStake(4).Matches, 3);
  EXPECT_EQ(Stakes().Rating().size(), 1u);
  // Both checked stakes share the name m, so they form one rating row with count 2.
  EXPECT_EQ(Stakes().Rating()[0].Count, 2);
}

TEST_F(StakesStateTest, DeletingAsksAndTheRatingKeepsCountingUntilRefreshed) {
  AddManual(MakeComb(7, 8, 9, 10), 1, "a");
  AddManual(MakeComb(7, 8, 9, 10), 2, "b");
  AddManual(MakeComb(7, 8, 9, 10), 9, "c");
  // Stake c is for draw 9, outside the archive, so only a and b are checked and rated.
  ASSERT_EQ(Stakes().Rating().size(), 2u);
  host_.Answers = {false};
  // Positions count from 1: (1, 2) covers the first two stakes and asks once; No keeps all three.
  EXPECT_FALSE(Stakes().StakeDelCommand(1, 2));
  EXPECT_EQ(host_.Questions.back().Text, "Удалить все выделенные записи (всего будет удалено 2 записи(ей))?");
  EXPECT_EQ(Stakes().Count(), 3);
  host_.Answers = {true};
  EXPECT_TRUE(Stakes().StakeDelCommand(1, 1));
  EXPECT_EQ(Draws(), (std::vector<int32_t>{2, 9}));
  // Deleting stakes leaves their counts in the rating: both rows stay until a refresh.
  EXPECT_EQ(Stakes().Rating().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Kelmora_4r32.~tmp"));
  // "Менее [ < ]" 1 removes the unchecked stake as well as those of 0 matches.
  EXPECT_TRUE(Stakes().StakeFilterCommand(stakes::TMatchCompare::Less, 1));
  EXPECT_EQ(Draws(), (std::vector<int32_t>{2}));
  host_.Answers = {false};
  EXPECT_FALSE(Stakes().RatingsRefresh());
  EXPECT_EQ(Stakes().Rating().size(), 2u);
  host_.Answers = {true};
  // A refresh rebuilds the rating from the stakes left, so only b's row remains.
  EXPECT_TRUE(Stakes().RatingsRefresh());
  ASSERT_EQ(Stakes().Rating().size(), 1u);
  EXPECT_EQ(Stakes().Rating()[0].Name, "b");
  // Clearing confirms the deletion, then offers to rebuild the rating.
  host_.Answers = {true, true};
  EXPECT_TRUE(Stakes().StakeClearCommand());
  EXPECT_EQ(host_.Questions.back().Text,
            "Пересчитать рейтинг только по текущим ставкам?\r\rНакопленные ранее данные по удаленным ставкам будут "
            "потеряны.");
  EXPECT_EQ(Stakes().Count(), 0);
  EXPECT_TRUE(Stakes().Rating().empty());
  // The rating file is emptied rather than removed.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "Kelmora_4r32.lrt"), 0u);
}

TEST_F(StakesStateTest, StartUpRepairsADamagedFileWithAWarning) {
  AddManual(MakeComb(7, 8, 9, 10), 9);
  session_.reset();
  auto bytes = support::ReadFileBytes(dir_ / "Kelmora_4r32.lsk");
  // One extra byte leaves a partial record at the end; the start cuts it and keeps the whole
  // record.
  bytes.push_back(2);
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.lsk", bytes);
  host_.Clear();
  Start();
  EXPECT_EQ(host_.MessagesOf(MessageKind::Warning),
            (std::vector<std::string>{
                "Последняя запись файла ставок записана не полностью и удалена, остальные ставки сохранены!"}));
  EXPECT_EQ(Stakes().Count(), 1);
  session_.reset();
  // With the first byte set to 1, the start takes the file as an older version, drops its stakes
  // and keeps the bytes in a .old copy.
  bytes[0] = 1;
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.lsk", bytes);
  host_.Clear();
  Start();
  EXPECT_EQ(host_.MessagesOf(MessageKind::Warning),
            (std::vector<std::string>{"Обнаружен файл ставок устаревшей версии - имеющиеся в файле ставки будут удалены!"}));
  EXPECT_EQ(Stakes().Count(), 0);
  EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.lsk.old"), bytes);
}

TEST_F(StakesStateTest, ChartsOfStakesAndRatingRows) {
  AddManual(MakeComb(7, 8, 13, 13), 1, "x");   // 2 matches: +4
  AddManual(MakeComb(13, 13, 13, 13), 2, "x");  // 0 matches: -1
  AddManual(MakeComb(13, 13, 13, 13), 9, "y");  // unchecked: -1
  Stakes().StakesGraphDraws();
  ASSERT_EQ(host_.Charts.size(), 1u);
  const auto& draws = host_.Charts[0];
  EXPECT_EQ(draws.Title, "График суммарного профита ставок по тиражам");
  ASSERT_EQ(draws.Series.size(), 3u);
  EXPECT_EQ(draws.Series[0].Title, "Суммарный профит ставок по тиражу");
  std::vector<double> running;
  for (const auto& p : draws.Series[2].Points) running.push_back(p.Y);
  // The third series is the running total: 4, then 4 - 1, then 4 - 1 - 1.
  EXPECT_EQ(running, (std::vector<double>{4, 3, 2}));
  EXPECT_DOUBLE_EQ(draws.Series[1].Points[0].Y, 2.0 / 3);

  // Rating row 0 is x, the only name with checked stakes: one point per stake, draw 1 with 2
  // matches and draw 2 with none.
  Stakes().StakesGraphByRating({0}, false);
  ASSERT_EQ(host_.Charts.size(), 2u);
  ASSERT_EQ(host_.Charts[1].Series.size(), 1u);
  const auto& points = host_.Charts[1].Series[0].Points;
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].X, 1);
  EXPECT_EQ(points[0].Y, 2);
  EXPECT_EQ(points[1].Y, 0);

  Stakes().RatingsGraphOverlap({0});
  ASSERT_EQ(host_.Charts.size(), 3u);
  const auto& overlap = host_.Charts[2];
  ASSERT_EQ(overlap.Series.size(), 2u);
  EXPECT_EQ(overlap.Series[0].Title, "Нормальные значения");
  EXPECT_DOUBLE_EQ(overlap.Series[0].Points[0].Y, 2401.0 * 2 / 4096);
  EXPECT_EQ(overlap.Series[1].Points[2].Y, 1);

  Stakes().StakesGraphByRating({}, true);
  EXPECT_EQ(host_.MessagesOf(MessageKind::Information).back(),
            "Для построения графиков необходимо, чтобы в выделенном диапазоне данных было более одного тиража!");
}

TEST_F(StakesStateTest, TheChartsOfANameGoThroughItsDrawsInOrderAndTheProfitLabelsCanBeSwitched) {
  // Two runs over the same draws, as two script tests leave them in the file.
  for (int run = 0; run < 2; ++run)
    for (int draw : {1, 2, 3}) ASSERT_TRUE(AddManual(MakeComb(7, 8, 13, 13), draw, "x"));
  for (bool profits : {false, true}) {
    Stakes().StakesGraphByRating({0}, profits);
    ASSERT_FALSE(host_.Charts.empty());
    ASSERT_EQ(host_.Charts.back().Series.size(), 1u);
    std::vector<int64_t> xs;
    for (const auto& p : host_.Charts.back().Series[0].Points) xs.push_back(p.X);
    EXPECT_EQ(xs, (std::vector<int64_t>{1, 1, 2, 2, 3, 3})) << profits;
  }
  Stakes().StakesGraphDraws();
  const auto& profit = host_.Charts.back();
  ASSERT_EQ(profit.Series.size(), 3u);
  EXPECT_TRUE(profit.Series[0].Switchable && profit.Series[0].ShowLabels);
}

TEST_F(StakesStateTest, CheckingReportsProgressAndGoesOnPastALogThatCannotBeWritten) {
  std::vector<lottery::TComb> combs;
  // The check run by AddStakesCommand reports progress in the status line, including the 50 %
  // step.
  for (int i = 0; i < 200; ++i) combs.push_back(lottery::CombOfIndex(i));
  ASSERT_TRUE(Stakes().AddStakesCommand(combs, 9, "p", 1));
  const auto& texts = host_.StatusTexts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Проверка результатов ставок ( завершено 50 % )..."), texts.end());
  // The log of 2 matches is a folder: its line fails, the other stakes and the rating go on.
  std::filesystem::create_directory(dir_ / "Kelmora_4r32-2.log");
  session_->MainView().StakesLogEnabled = true;
  session_->AddDraw({7, MakeComb(7, 7, 9, 13), ""});
  session_->AddDraw({8, MakeComb(7, 7, 9, 13), ""});
  session_->AddDraw({9, MakeComb(7, 7, 9, 13), ""});
  host_.Clear();
  // All 200 stakes are checked against draw 9 although one log cannot be written; the first error
  // names that log, and the -1 log is still written.
  EXPECT_EQ(Stakes().CheckStakes(), 200);
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].rfind("Ошибка записи в файл \"" + (dir_ / "Kelmora_4r32-2.log").string() + "\"!", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Kelmora_4r32-1.log"));
  ASSERT_EQ(Stakes().Rating().size(), 1u);
  EXPECT_EQ(Stakes().Rating()[0].Count, 200);
  EXPECT_EQ(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr), Stakes().Rating());
}

TEST_F(StakesStateTest, LogsAreDeletedOnRequest) {
  // Only names with a dash part before .log count: -0 and -abc are deleted, while the plain .log
  // stays.
  Stakes().LogStakesDelete();
  EXPECT_EQ(host_.MessagesOf(MessageKind::Information).back(), "Файлы журналов не найдены!");
  support::WriteFileAtomic(dir_ / "Kelmora_4r32-0.log", std::string("x"));
  support::WriteFileAtomic(dir_ / "Kelmora_4r32-abc.log", std::string("x"));
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.log", std::string("x"));
  Stakes().LogStakesDelete();
  EXPECT_EQ(host_.MessagesOf(MessageKind::Information).back(), "Удалено файлов журналов: 2.");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Kelmora_4r32.log"));
}

TEST_F(StakesStateTest, ABatchSortsAndSavesTheRatingAtItsCheckpointsAndJournalsBetween) {
  const auto rating_file = dir_ / "Kelmora_4r32.lrt";
  const auto journal = dir_ / "Kelmora_4r32.lrj";
  ASSERT_TRUE(AddManual(MakeComb(7, 8, 9, 10), 1, "first"));
  const auto saved = support::ReadFileBytes(rating_file);
  // Within a batch the journal exists and each check changes the rating in memory only.
  Stakes().BeginBatch();
  EXPECT_TRUE(support::FileExists(journal));
  host_.ChangedViews.clear();
  // Checks within the batch: rows grow in the order they come, the file stays as it was.
  for (const char* name : {"b", "a", "b", "c", "a"}) {
    auto rec = Stakes().NewManualStake(MakeComb(8, 8, 9, 10));
    rec.DrawNumber = 2;
    rec.Name = name;
    ASSERT_TRUE(Stakes().AppendStakes(rec, 1));
    EXPECT_EQ(Stakes().CheckStakes(), 1);
  }
  EXPECT_EQ(support::ReadFileBytes(rating_file), saved);
  std::vector<std::string> names;
  for (const auto& row : Stakes().Rating()) names.push_back(row.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "b", "a", "c"}));
  // Five checks in a moment: the rating view heard of them at most once, and of the checkpoint.
  const auto rating_changes = [&] { return std::count(host_.ChangedViews.begin(), host_.ChangedViews.end(), ViewId::Rating); };
  EXPECT_LE(rating_changes(), 1);

  // A checkpoint sorts (stable: "b" and "a" tie on "Среднее" and keep their order) and saves.
  Stakes().Checkpoint();
  EXPECT_GE(rating_changes(), 1);
  names.clear();
  for (const auto& row : Stakes().Rating()) names.push_back(row.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "b", "a", "c"}));
  EXPECT_EQ(stakes::ReadRatingFile(rating_file, nullptr), Stakes().Rating());
  EXPECT_TRUE(support::FileExists(journal));
  // Ending the batch removes the journal, and the file still equals the rating in memory.
  Stakes().EndBatch();
  EXPECT_FALSE(support::FileExists(journal));
  EXPECT_EQ(stakes::ReadRatingFile(rating_file, nullptr), Stakes().Rating());
}

TEST_F(StakesStateTest, TheNextStartAddsWhatAKilledBatchCheckedOnceAndOnlyWhatReachedTheStakesFile) {
  ASSERT_TRUE(AddManual(MakeComb(7, 8, 9, 10), 1, "first"));
  Stakes().BeginBatch();
  auto rec = Stakes().NewManualStake(MakeComb(8, 8, 9, 10));
  rec.DrawNumber = 2;
  rec.Name = "batch";
  ASSERT_TRUE(Stakes().AppendStakes(rec, 1));
  ASSERT_TRUE(Stakes().AppendStakes(rec, 1));
  // Two copies named batch are checked inside the batch; late is appended afterwards and left
  // unchecked.
  EXPECT_EQ(Stakes().CheckStakes(), 2);
  rec.Name = "late";
  ASSERT_TRUE(Stakes().AppendStakes(rec, 1));
  const int64_t count = Stakes().Count();
  // The process dies: the journal on disk holds the two checks and one more, whose checked record
  // never reached the stakes file.
  const auto on_file = [&](int64_t i) { return Stakes().ReadStake(i); };
  std::vector<std::pair<int64_t, stakes::TStakeRec>> entries = {{count - 3, on_file(count - 3)},
                                                                {count - 2, on_file(count - 2)}};
  auto late = on_file(count - 1);
  // Marks late as checked against draw 2's values without the session, so the journal can hold a
  // check the stakes file never got.
  stakes::CheckStakeAgainst(late, MakeComb(8, 8, 9, 10), session_->Settings().Config);
  entries.emplace_back(count - 1, late);
  session_.reset();
  {
    // The journal is built from the rating file's bytes as they were, plus the three checks.
    stakes::TRatingJournal journal(dir_ / "Kelmora_4r32.lrj", support::ReadFileBytes(dir_ / "Kelmora_4r32.lrt"));
    for (const auto& [index, stake] : entries) journal.Checking(index, stake);
  }
  Start();
  const auto counts = [&] {
    std::map<std::string, int> by_name;
    for (const auto& row : Stakes().Rating()) by_name[row.Name] = row.Count;
    return by_name;
  };
  // "late" is still unchecked on file: the start's check counts it, once.
  EXPECT_EQ(counts(), (std::map<std::string, int>{{"batch", 2}, {"first", 1}}));
  // The start applies the journal and then removes it.
  EXPECT_FALSE(support::FileExists(dir_ / "Kelmora_4r32.lrj"));
  // The explicit check finds late as its one unchecked stake; after another start, its row appears
  // with count 1.
  EXPECT_EQ(Stakes().CheckStakes(), 1);
  Start();
  EXPECT_EQ(counts(), (std::map<std::string, int>{{"batch", 2}, {"first", 1}, {"late", 1}}));
}

TEST_F(StakesStateTest, TheRatingShowsTheChanceOfEachRowAndEmptyOnceItsStakesAreGone) {
  // Draw 1 is 7 8 9 10: "hit" matches all four, "miss" none.
  ASSERT_TRUE(AddManual(MakeComb(7, 8, 9, 10), 1, "hit"));
  ASSERT_TRUE(AddManual(MakeComb(8, 9, 10, 11), 1, "miss"));
  // Returns the named row's cell, or ? when the name is absent, so a missing row fails the
  // comparison.
  const auto cell = [&](const char* name, int column) {
    for (int r = 0; r < static_cast<int>(Stakes().Rating().size()); ++r)
      if (Stakes().Rating()[static_cast<size_t>(r)].Name == name) return Stakes().RatingCell(r, column);
    return std::string("?");
  };
  EXPECT_EQ(cell("hit", 16), "0,000244");   // 8^-4
  EXPECT_EQ(cell("hit", 17), "0,000488");   // Holm over two rows
  EXPECT_EQ(cell("miss", 16), "1");
  EXPECT_EQ(cell("miss", 17), "1");
  // The stake of "hit" deleted: the rating still counts it, its chance is no longer known.
  host_.Answers.push_back(true);
  // (1, 1) deletes the first stake, that of hit.
  ASSERT_TRUE(Stakes().StakeDelCommand(1, 1));
  EXPECT_EQ(cell("hit", 16), "");
  EXPECT_EQ(cell("miss", 17), "1");  // one row compared now
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

// The start of the desktop program reads the rating; it writes it only when something changed.
TEST_F(StakesStateTest, TheRatingIsReadAtStartAndWrittenOnlyWhenItChanges) {
  AddManual(MakeComb(7, 8, 9, 10), 1, "b");
  AddManual(MakeComb(8, 8, 9, 10), 2, "a");
  session_.reset();
  const auto path = dir_ / "Kelmora_4r32.lrt";
  const auto bytes = support::ReadFileBytes(path);
  const auto written = std::filesystem::last_write_time(path);
  Start();
  // Sorting the view by column 0 puts a before b without changing the rating file.
  Stakes().SortRatingView(0, false);
  EXPECT_EQ(Stakes().Rating()[0].Name, "a");
  session_.reset();
  // Destroying the session after a view-only sort leaves both the bytes and the modification time
  // as they were.
  EXPECT_EQ(support::ReadFileBytes(path), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST_F(StakesStateTest, ARatingThatDidNotLoadWholeIsCopiedAndNotWrittenOverUntilRefreshed) {
  AddManual(MakeComb(7, 8, 9, 10), 1, "a");
  AddManual(MakeComb(7, 8, 9, 10), 2, "b");
  session_.reset();
  const auto path = dir_ / "Kelmora_4r32.lrt";
  auto bytes = support::ReadFileBytes(path);
  // Cutting ten bytes leaves the first row whole and the second partial, so only one row loads.
  bytes.resize(bytes.size() - 10);
  support::WriteFileAtomic(path, bytes);
  host_.Clear();
  Start();
  EXPECT_TRUE(Stakes().RatingIncomplete());
  EXPECT_EQ(Stakes().Rating().size(), 1u);
  // The damaged bytes are kept in a .old copy, and the error names it.
  EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.lrt.old"), bytes);
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Kelmora_4r32.lrt.old"), std::string::npos) << errors[0];
  // Checking another stake and sorting: the file keeps every byte, and the refusal is said once.
  AddManual(MakeComb(7, 8, 9, 10), 3, "c");
  // Neither the new check nor the sort may write the file while it is incomplete; the refusal adds
  // one error, two in all.
  Stakes().SortRating(1, true);
  EXPECT_EQ(support::ReadFileBytes(path), bytes);
  EXPECT_EQ(host_.MessagesOf(MessageKind::Error).size(), 2u);
  // Rebuilt from the stakes, the rating is whole again and saved; the copy stays.
  ASSERT_TRUE(Stakes().RatingsRefresh());
  EXPECT_FALSE(Stakes().RatingIncomplete());
  // The refresh rebuilds three rows, a, b and c, and writes them whole.
  EXPECT_EQ(std::filesystem::file_size(path), 3 * stakes::RatingRecSize);
  EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.lrt.old"), bytes);
}

TEST_F(StakesStateTest, DeletingLeavesNoTemporaryFile) {
  AddManual(MakeComb(7, 8, 9, 10), 1);
  AddManual(MakeComb(7, 8, 9, 10), 2);
  // Returns true with no answer queued, and removes the first stake.
  ASSERT_TRUE(Stakes().DeleteStakeRows(1, 1));
  EXPECT_EQ(Draws(), std::vector<int32_t>{2});
  // No file left in the folder may carry either form of temporary name.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    EXPECT_FALSE(support::IsTemporaryName(entry.path().filename().string(), nullptr)) << entry.path();
    EXPECT_NE(entry.path().extension(), ".~tmp");
  }
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

// A start of the program on a folder (the window's start: the stakes file, then the rating).
stakes::TRatingsArray StartOn(const std::filesystem::path& folder, RecordingHost& host) {
  // The session is local: it is destroyed on return, after its rating has been copied out.
  SessionOptions options;
  options.DataDir = folder;
  Session session(host, options);
  session.Create();
  session.Initialise();
  return session.Stakes().Rating();
}

TEST_F(StakesStateTest, ACheckKilledAtAnyMomentLeavesTheRatingInStepWithTheStakes) {
  ASSERT_TRUE(AddManual(MakeComb(7, 8, 9, 10), 1, "first"));  // a rating to start from
  // Unchecked stakes of draws in the archive, appended without a check (as an import leaves them).
  const char* names[] = {"a", "b", "c"};
  // Sixty stakes spread over draws 1 to 6 and names a, b, c, appended unchecked.
  for (int i = 0; i < 60; ++i) {
    auto rec = Stakes().NewManualStake(MakeComb(7 + i % 8, 8, 9, 10));
    rec.DrawNumber = 1 + i % 6;
    rec.Name = names[i % 3];
    ASSERT_TRUE(Stakes().AppendStakes(rec, 1));
  }
  const auto before = testing::SumsOf(Stakes().Rating());
  // A kill at every moment the check lets the program breathe: each progress step, each status.
  testing::FolderSnapshots kills;
  // Each call to process events snapshots the folder as a kill at that moment would leave it.
  host_.OnProcessEvents = [&] { kills.Take(dir_.Path()); };
  EXPECT_EQ(Stakes().CheckStakes(), 60);
  host_.OnProcessEvents = nullptr;
  ASSERT_GE(kills.Size(), 60u);
  int journal_only = 0;  // moments when checks were in the stakes file and the journal, not the rating file
  for (size_t k = 0; k < kills.Size(); ++k) {
    // The expected sums add to the starting rating every check found in that snapshot's stakes
    // file; a fresh start must reach them with no error and remove the journal.
    const auto expected = testing::WithChecked(before, testing::StakesOnFile(kills[k]), 1);
    if (std::filesystem::exists(kills[k] / "Kelmora_4r32.lrj") &&
        testing::SumsOf(stakes::ReadRatingFile(kills[k] / "Kelmora_4r32.lrt", nullptr)) != expected)
      ++journal_only;
    RecordingHost host;
    EXPECT_EQ(testing::SumsOf(StartOn(kills[k], host)), expected) << "moment " << k;
    EXPECT_TRUE(host.MessagesOf(MessageKind::Error).empty()) << "moment " << k;
    EXPECT_FALSE(std::filesystem::exists(kills[k] / "Kelmora_4r32.lrj")) << "moment " << k;
  }
  // At least 50 snapshots had the journal ahead of the rating file, so the start's use of the
  // journal was exercised, not only a plain load.
  EXPECT_GE(journal_only, 50);
  // The check itself saved the rating and left no journal.
  EXPECT_EQ(testing::SumsOf(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr)),
            testing::WithChecked(before, testing::StakesOnFile(dir_.Path()), 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Kelmora_4r32.lrj"));
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

TEST_F(StakesStateTest, AStartCompletesACheckWhoseWriteAKillCutShortAndCountsItOnce) {
  ASSERT_TRUE(AddManual(MakeComb(7, 8, 9, 10), 1, "first"));
  // An unchecked stake for draw 2, then its checked form computed apart from the session.
  auto rec = Stakes().NewManualStake(MakeComb(8, 8, 9, 10));
  rec.DrawNumber = 2;
  rec.Name = "torn";
  ASSERT_TRUE(Stakes().AppendStakes(rec, 1));
  const int64_t index = Stakes().Count() - 1;
  auto checked = Stakes().ReadStake(index);
  stakes::CheckStakeAgainst(checked, MakeComb(8, 8, 9, 10), session_->Settings().Config);
  session_.reset();
  // The journal holds the check; the record got the check's bytes up to a page boundary that fell
  // after Checked and before Matches and Profit.
  {
    stakes::TRatingJournal journal(dir_ / "Kelmora_4r32.lrj", support::ReadFileBytes(dir_ / "Kelmora_4r32.lrt"));
    journal.Checking(index, checked);
  }
  auto bytes = support::ReadFileBytes(dir_ / "Kelmora_4r32.lsk");
  uint8_t new_bytes[stakes::StakeRecSize];
  stakes::EncodeStake(checked, new_bytes);
  // The start of the checked encoding overwrites the record at offset index × StakeRecSize; the
  // rest of the record keeps its unchecked bytes.
  std::copy(new_bytes, new_bytes + 26, bytes.begin() + index * static_cast<int64_t>(stakes::StakeRecSize));
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.lsk", bytes);
  Start();
  const auto counts = [&] {
    std::map<std::string, int> by_name;
    for (const auto& row : Stakes().Rating()) by_name[row.Name] = row.Count;
    return by_name;
  };
  EXPECT_EQ(counts(), (std::map<std::string, int>{{"first", 1}, {"torn", 1}}));
  // The start completes the record from the journal and counts torn once; with nothing left
  // unchecked the check finds 0, and a second start adds nothing.
  EXPECT_EQ(Stakes().ReadStake(index), checked);
  EXPECT_TRUE(host_.MessagesOf(MessageKind::Error).empty());
  EXPECT_EQ(Stakes().CheckStakes(), 0);
  Start();
  EXPECT_EQ(counts(), (std::map<std::string, int>{{"first", 1}, {"torn", 1}}));
}

}  // namespace
}  // namespace kelmora::shell
