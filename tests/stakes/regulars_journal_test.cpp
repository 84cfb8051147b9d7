// The journal of a batch that advances regular stakes: what it holds, and how the next start
// finishes or undoes the batch from the files alone.

#include "stakes/regulars_journal.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "stakes/regulars.h"
#include "support/files.h"

namespace kelmora::stakes {
namespace {

TStakeRec Stake(int32_t draw) {
  return MakeStake(2, draw, lottery::MakeComb(7, 8, 9, 10), "R", 4096, lottery::TConfigData{});
}

class RegularsJournalTest : public ::testing::Test {
 protected:
  std::filesystem::path Journal() const { return dir_ / "Kelmora_4r32.ltj"; }
  std::filesystem::path Rules() const { return dir_ / "Kelmora_4r32.ltb"; }
  std::unique_ptr<TStakesFile> Open() {
    return std::make_unique<TStakesFile>(std::make_unique<support::LockedFile>(dir_ / "Kelmora_4r32.lsk"));
  }
  // A stakes file of `before` records, the rules as they were, and the journal of a batch that
  // appends `added` records and commits `after`.
  void Prepare(int before, int added, const TTablesArray& rules, const TTablesArray& after) {
    auto file = Open();
    for (int i = 0; i < before; ++i) file->Append(Stake(i + 1), 1);
    WriteTablesFile(Rules(), rules);
    WriteRegularsJournal(Journal(), MakeRegularsJournal(before, added, EncodeTablesFile(after)));
  }
  TTablesArray Rules(int count) {
    TTableRec rule;
    rule.Name = "R";
    rule.Count = count;
    return {rule};
  }

  testing::TempDir dir_;
};

TEST_F(RegularsJournalTest, ReadsBackWhatItWroteAndRefusesDamage) {
  const auto journal = MakeRegularsJournal(12, 34, {1, 2, 3});
  EXPECT_TRUE(RegularsCommitted(journal, {1, 2, 3}));
  EXPECT_FALSE(RegularsCommitted(journal, {1, 2, 4}));
  EXPECT_FALSE(RegularsCommitted(journal, {}));
  auto bytes = EncodeRegularsJournal(journal);
  EXPECT_EQ(DecodeRegularsJournal(bytes), journal);
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto damaged = bytes;
    damaged[i] ^= 0x40;
    EXPECT_FALSE(DecodeRegularsJournal(damaged)) << i;
  }
  bytes.pop_back();
  EXPECT_FALSE(DecodeRegularsJournal(bytes));
}

TEST_F(RegularsJournalTest, CommittedRulesLeaveTheStakesAndDropTheJournal) {
  Prepare(3, 2, Rules(0), Rules(2));
  WriteTablesFile(Rules(), Rules(2));
  auto file = Open();
  file->Append(Stake(10), 1);
  file->Append(Stake(11), 1);
  const auto result = RecoverRegularsBatch(Journal(), Rules(), *file);
  EXPECT_EQ(result.Outcome, TRegularsRecovery::Committed);
  EXPECT_EQ(file->Count(), 5);
  EXPECT_FALSE(support::FileExists(Journal()));
}

TEST_F(RegularsJournalTest, UncommittedStakesAreCutOffWithAPartialRecordAndTheRulesLeftAlone) {
  Prepare(3, 4, Rules(0), Rules(4));
  const auto rules_before = support::ReadFileBytes(Rules());
  {
    auto file = Open();
    file->Append(Stake(10), 1);
    file->Append(Stake(11), 1);
  }
  {
    // Half of a third record.
    std::vector<uint8_t> bytes = support::ReadFileBytes(dir_ / "Kelmora_4r32.lsk");
    bytes.resize(bytes.size() + StakeRecSize / 2, 0x55);
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.lsk", bytes);
  }
  auto file = Open();
  const auto result = RecoverRegularsBatch(Journal(), Rules(), *file);
  EXPECT_EQ(result.Outcome, TRegularsRecovery::RolledBack);
  EXPECT_EQ(result.StakesRemoved, 2);
  EXPECT_EQ(file->Count(), 3);
  EXPECT_EQ(file->ByteSize(), 3 * static_cast<int64_t>(StakeRecSize));
  EXPECT_EQ(file->Unchecked().size(), 3u);
  EXPECT_EQ(support::ReadFileBytes(Rules()), rules_before);
  EXPECT_FALSE(support::FileExists(Journal()));
  // Nothing left to do.
  EXPECT_EQ(RecoverRegularsBatch(Journal(), Rules(), *file).Outcome, TRegularsRecovery::None);
}

TEST_F(RegularsJournalTest, AStakesFileChangedInAnotherWayIsLeftAsItIs) {
  // More records than the batch appends.
  Prepare(1, 1, Rules(0), Rules(1));
  {
    auto file = Open();
    file->Append(Stake(10), 1);
    file->Append(Stake(11), 1);
  }
  auto file = Open();
  EXPECT_EQ(RecoverRegularsBatch(Journal(), Rules(), *file).Outcome, TRegularsRecovery::Unknown);
  EXPECT_EQ(file->Count(), 3);
  EXPECT_FALSE(support::FileExists(Journal()));
  file.reset();

  // A checked record after the batch's start: the batch had committed and been checked, or the
  // file is another one.
  WriteRegularsJournal(Journal(), MakeRegularsJournal(2, 5, EncodeTablesFile(Rules(7))));
  file = Open();
  file->Check([](int32_t) { return std::optional<lottery::TComb>(lottery::MakeComb(7, 8, 9, 10)); },
              lottery::TConfigData{}, [](const TStakeRec&) {}, nullptr);
  EXPECT_EQ(RecoverRegularsBatch(Journal(), Rules(), *file).Outcome, TRegularsRecovery::Unknown);
  EXPECT_EQ(file->Count(), 3);

  // Fewer records than before the batch; a damaged journal.
  WriteRegularsJournal(Journal(), MakeRegularsJournal(9, 5, EncodeTablesFile(Rules(7))));
  EXPECT_EQ(RecoverRegularsBatch(Journal(), Rules(), *file).Outcome, TRegularsRecovery::Unknown);
  support::WriteFileAtomic(Journal(), std::string("KLTJ but not a journal"));
  EXPECT_EQ(RecoverRegularsBatch(Journal(), Rules(), *file).Outcome, TRegularsRecovery::Unknown);
  EXPECT_EQ(file->Count(), 3);
  EXPECT_FALSE(support::FileExists(Journal()));
}

TEST_F(RegularsJournalTest, AJournalWithNoStakesYetUndoesNothingButItself) {
  Prepare(2, 3, Rules(0), Rules(3));
  auto file = Open();
  const auto result = RecoverRegularsBatch(Journal(), Rules(), *file);
  EXPECT_EQ(result.Outcome, TRegularsRecovery::RolledBack);
  EXPECT_EQ(result.StakesRemoved, 0);
  EXPECT_EQ(file->Count(), 2);
}

}  // namespace
}  // namespace kelmora::stakes
