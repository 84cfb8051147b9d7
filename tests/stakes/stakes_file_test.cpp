/*
 * Exercises TStakesFile, a store of fixed-size stake records held open through a locked file. It
 * covers appending stakes and the separator records between groups, reading by index from either
 * end, finding stakes by draw and values, and checking unchecked stakes against drawn results.
 * Rewrites go through a temporary file renamed over the original. Repairs cut a torn tail or empty
 * a file of another version. Deferred syncing keeps appended records in memory until a batch fills
 * or the deferral ends. The fixture gives each test its own directory, an archive of drawn
 * combinations and a shared default config.
 */
#include "stakes/stakes_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "common/temp_dir.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::stakes {
namespace {

using lottery::MakeComb;

class StakesFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Lsk() const { return dir_ / "Kelmora_4r32.lsk"; }
  std::filesystem::path Tmp() const { return dir_ / "Kelmora_4r32.~tmp"; }
  // Each call opens the same path again, so a reopened instance sees what the previous one left on
  // disk.
  std::unique_ptr<TStakesFile> Open() {
    return std::make_unique<TStakesFile>(std::make_unique<support::LockedFile>(Lsk()));
  }
  // Every stake here has kind 1 and the same fixed value 4096; only draw, values and name vary.
  static TStakeRec Stake(int32_t draw, TComb comb, const char* name = "s") {
    return MakeStake(1, draw, comb, name, 4096, config_);
  }
  // Draw numbers of the records in file order, -1 for separators.
  static std::vector<int32_t> Draws(const TStakesFile& f) {
    std::vector<int32_t> out;
    for (int64_t i = 0; i < f.Count(); ++i) out.push_back(f.Read(i).DrawNumber);
    return out;
  }
  // Check asks the archive for each unchecked stake's draw. A draw missing from archive_ yields
  // nullopt, which leaves the stake unchecked for a later call. Each stake checked in this call is
  // copied into checked when it is given, and the return value is how many were checked.
  int Check(TStakesFile& f, std::vector<TStakeRec>* checked = nullptr) {
    return f.Check(
        [this](int32_t draw) -> std::optional<TComb> {
          auto it = archive_.find(draw);
          return it == archive_.end() ? std::nullopt : std::optional<TComb>(it->second);
        },
        config_, [checked](const TStakeRec& r) { if (checked) checked->push_back(r); }, nullptr);
  }

  testing::TempDir dir_;
  std::map<int32_t, TComb> archive_;
  // Default-constructed and shared by every test, because Stake is static.
  static inline lottery::TConfigData config_;
};

// Negative indexes count from the end, -1 being the last record; 2 and -3 each fall outside the
// two records.
TEST_F(StakesFileTest, AppendsReadsFromBothEndsAndReopens) {
  auto f = Open();
  f->Append(Stake(10, MakeComb(7, 8, 9, 10), "a"), 1);
  f->Append(Stake(11, MakeComb(14, 13, 12, 11), "b"), 1);
  EXPECT_EQ(f->Count(), 2);
  EXPECT_EQ(f->Read(0).Name, "a");
  EXPECT_EQ(f->Read(-1).Name, "b");
  EXPECT_EQ(f->Read(-2).Name, "a");
  EXPECT_THROW(f->Read(2), support::Error);
  EXPECT_THROW(f->Read(-3), support::Error);
  // Checks the wording of the out-of-range error, which names the requested index.
  try {
    f->Read(5);
  } catch (const support::Error& e) {
    EXPECT_STREQ(e.what(), "Запись со индексом 5 в файле данных не найдена!");
  }
  f.reset();
  // Closing the file leaves exactly two whole records on disk.
  EXPECT_EQ(std::filesystem::file_size(Lsk()), 2 * StakeRecSize);
  f = Open();
  EXPECT_EQ(f->Read(1), Stake(11, MakeComb(14, 13, 12, 11), "b"));
  EXPECT_TRUE(f->Exists(11, MakeComb(14, 13, 12, 11)));
  // Both fresh stakes are unchecked, so both indexes are listed.
  EXPECT_EQ(f->Unchecked(), (std::vector<int64_t>{0, 1}));
}

TEST_F(StakesFileTest, WhileSyncsAreDeferredAppendedStakesWaitInMemoryAndReachTheFileWhole) {
  const auto on_file = [this] { return std::filesystem::file_size(Lsk()) / StakeRecSize; };
  auto f = Open();
  f->Append(Stake(1, MakeComb(7, 7, 7, 7), "before"), 1);
  std::vector<uintmax_t> sizes_at_hook;  // the file as the hook found it
  f->SetBeforeFileWrite([&] { sizes_at_hook.push_back(on_file()); });
  // From here appends stay in memory, and the hook fires only when the file is about to be
  // written.
  f->SetSyncDeferred(true);
  for (int i = 0; i < 10; ++i) f->Append(Stake(10 + i, MakeComb(8, 8, 8, 7 + i % 8), "kept"), 1);
  // Draw 12 is the third deferred stake, with values 8;8;8;9, so it matches all four.
  archive_[12] = MakeComb(8, 8, 8, 9);
  EXPECT_EQ(Check(*f), 1);  // draw 12 only
  // Checking touches only the pending copy; the file still holds the one stake written before the
  // deferral.
  EXPECT_EQ(on_file(), 1u);
  EXPECT_TRUE(sizes_at_hook.empty());
  // Read, counted and found as if written.
  EXPECT_EQ(f->Count(), 11);
  EXPECT_EQ(f->ByteSize(), 11 * static_cast<int64_t>(StakeRecSize));
  // Draw 15 is the sixth deferred stake, whose last value is 7+5=12.
  EXPECT_TRUE(f->Exists(15, MakeComb(8, 8, 8, 12)));
  // Index 3 is draw 12, because index 0 is the stake written before the deferral and 1 and 2 are
  // draws 10 and 11.
  EXPECT_TRUE(f->Read(3).Checked);
  EXPECT_EQ(f->Read(3).Matches, 4);
  EXPECT_EQ(Draws(*f).back(), 19);
  // Ending the deferral writes them, checked as they now are, after the hook.
  f->SetSyncDeferred(false);
  // The hook ran once and found the file with only its first record, so the pending stakes were
  // written after it in one go.
  EXPECT_EQ(sizes_at_hook, std::vector<uintmax_t>{1});
  f.reset();
  f = Open();
  ASSERT_EQ(f->Count(), 11);
  EXPECT_TRUE(f->Read(3).Checked);
  // Draw 13 at index 4 had no result in the archive and stays unchecked.
  EXPECT_FALSE(f->Read(4).Checked);

  // A full batch goes by itself; cutting back and clearing take what waits into account.
  f->SetSyncDeferred(true);
  for (size_t i = 0; i < TStakesFile::WriteBehindRecords; ++i) f->Append(Stake(100, MakeComb(9, 9, 9, 9)), 1);
  // Reaching WriteBehindRecords pending stakes flushes them without ending the deferral.
  EXPECT_EQ(on_file(), 11u + TStakesFile::WriteBehindRecords);
  f->Append(Stake(101, MakeComb(9, 9, 9, 9)), 1);
  // CutBack counts pending records too. Keeping 12 leaves the eleven old records and the first of
  // the flushed batch, and drops the one still in memory.
  f->CutBack(12);
  EXPECT_EQ(on_file(), 12u);
  EXPECT_EQ(f->Count(), 12);
  f->Append(Stake(102, MakeComb(9, 9, 9, 9)), 1);
  // Clear drops the pending stake as well, so ending the deferral writes nothing back.
  f->Clear();
  EXPECT_EQ(f->Count(), 0);
  f->SetSyncDeferred(false);
  EXPECT_EQ(on_file(), 0u);
}

// Appending with a count of n stakes consecutive draws from the given one. A separator goes
// between copies and before the first copy, unless the file is empty or already ends in a
// separator.
TEST_F(StakesFileTest, MultiDrawStakesAreSeparated) {
  struct Case {
    std::vector<int32_t> Before;
    int Count;
    std::vector<int32_t> After;
  } cases[] = {
      {{}, 3, {5, -1, 6, -1, 7}},
      {{}, 1, {5}},
      {{9}, 2, {9, -1, 5, -1, 6}},
      {{9, -1}, 2, {9, -1, 5, -1, 6}},
  };
  for (const auto& c : cases) {
    auto f = Open();
    // Open reuses one path, so each case clears what the previous case left.
    f->Clear();
    // Negative entries stand for separator records, as in Draws.
    for (int32_t d : c.Before) d < 0 ? f->Append(SeparatorRec(), 1) : f->Append(Stake(d, MakeComb(7, 7, 7, 7)), 1);
    f->Append(Stake(5, MakeComb(8, 8, 8, 8)), c.Count);
    EXPECT_EQ(Draws(*f), c.After) << c.Count;
  }
}

// StartGroup adds a separator only after a stake: nothing on an empty file, and one, not two, when
// called twice.
TEST_F(StakesFileTest, StartGroupAndRefusals) {
  auto f = Open();
  f->StartGroup();
  EXPECT_EQ(f->Count(), 0);
  f->Append(Stake(3, MakeComb(7, 7, 7, 7)), 1);
  f->StartGroup();
  f->StartGroup();
  EXPECT_EQ(Draws(*f), (std::vector<int32_t>{3, -1}));
  auto checked = Stake(3, MakeComb(7, 7, 7, 7));
  checked.Checked = true;
  // A stake already marked checked is refused, and the count shows nothing was written.
  EXPECT_THROW(f->Append(checked, 1), support::Error);
  EXPECT_EQ(f->Count(), 2);
}

// Exists needs the same draw and the same values in the same order, so 10;9;8;7 is not 7;8;9;10.
TEST_F(StakesFileTest, ExistsByDrawAndExactValues) {
  auto f = Open();
  f->Append(Stake(20, MakeComb(7, 8, 9, 10)), 1);
  EXPECT_TRUE(f->Exists(20, MakeComb(7, 8, 9, 10)));
  EXPECT_FALSE(f->Exists(21, MakeComb(7, 8, 9, 10)));
  EXPECT_FALSE(f->Exists(20, MakeComb(10, 9, 8, 7)));
  // A rewrite keeping nothing must update what Exists consults, not only the file.
  f->Rewrite([](int64_t, const TStakeRec&) { return false; }, Tmp());
  EXPECT_FALSE(f->Exists(20, MakeComb(7, 8, 9, 10)));
}

TEST_F(StakesFileTest, StakeForAFutureDrawIsCheckedWhenTheDrawArrives) {
  auto f = Open();
  f->Append(Stake(1, MakeComb(7, 8, 9, 10)), 1);
  f->StartGroup();
  f->Append(Stake(2, MakeComb(7, 8, 9, 10)), 1);
  // Draw 1's result 7;8;K;K shares 7 and 8 with the stake, giving 2 matches; draw 2 is not in the
  // archive yet.
  archive_[1] = MakeComb(7, 8, 13, 13);
  std::vector<TStakeRec> seen;
  EXPECT_EQ(Check(*f, &seen), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Matches, 2);
  // A checked stake is not checked again and the draw-2 stake keeps waiting, so repeated checks
  // find nothing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Check(*f), 0);
  // Index 2 is the draw-2 stake, because index 1 is the separator from StartGroup; Unchecked lists
  // stakes only.
  EXPECT_FALSE(f->Read(2).Checked);
  EXPECT_EQ(f->Unchecked(), (std::vector<int64_t>{2}));
  archive_[2] = MakeComb(7, 8, 9, 10);
  EXPECT_EQ(Check(*f), 1);
  EXPECT_TRUE(f->Unchecked().empty());
  f.reset();
  f = Open();
  // After reopening, both the match count and the drawn values kept in Results come back from the
  // file.
  EXPECT_EQ(f->Read(2).Matches, 4);
  EXPECT_EQ(f->Read(0).Results, MakeComb(7, 8, 13, 13));
  EXPECT_TRUE(f->Unchecked().empty());
}

TEST_F(StakesFileTest, DeletesByMatches) {
  // Stakes with 0, 1, 2 matches, an unchecked one, and a separator between them.
  struct Case {
    TMatchCompare Cmp;
    int Value;
    std::vector<int32_t> Kept;  // draw numbers left
  } cases[] = {
      {TMatchCompare::Less, 1, {2, -1, 3}},
      {TMatchCompare::Equal, 0, {2, -1, 3, 4}},
      {TMatchCompare::Greater, 0, {1, -1, 4}},
      {TMatchCompare::AtLeast, 2, {1, 2, -1, 4}},
      {TMatchCompare::AtMost, 4, {-1}},
  };
  // Draws 1, 2 and 3 give 0, 1 and 2 matches, and draw 4 is absent so its stake stays unchecked.
  // Less 1 and AtMost 4 remove that stake, but neither Equal 0 nor Greater 0 does, so its match
  // count compares as below zero. Separators have kind 0 and are always kept.
  archive_ = {{1, MakeComb(13, 13, 13, 13)}, {2, MakeComb(7, 13, 13, 13)}, {3, MakeComb(7, 8, 13, 13)}};
  for (const auto& c : cases) {
    auto f = Open();
    f->Clear();
    f->Append(Stake(1, MakeComb(7, 8, 9, 10)), 1);
    f->Append(Stake(2, MakeComb(7, 8, 9, 10)), 1);
    f->StartGroup();
    f->Append(Stake(3, MakeComb(7, 8, 9, 10)), 1);
    f->Append(Stake(4, MakeComb(7, 8, 9, 10)), 1);
    Check(*f);
    f->Rewrite([&](int64_t, const TStakeRec& r) { return r.Kind == 0 || !MatchesSatisfy(r.Matches, c.Cmp, c.Value); },
               Tmp());
    EXPECT_EQ(Draws(*f), c.Kept) << static_cast<int>(c.Cmp) << " " << c.Value;
    // The temporary file is gone after a rewrite that succeeded.
    EXPECT_FALSE(std::filesystem::exists(Tmp()));
  }
}

TEST_F(StakesFileTest, RewriteKeepsTheLockAndTheIndexes) {
  auto f = Open();
  for (int d = 1; d <= 5; ++d) f->Append(Stake(d, MakeComb(7, 7, 7, 7)), 1);
  // The predicate gets each record's index. Dropping 1 and 2 returns 2 as the number removed, and
  // the survivors are renumbered 0..2.
  EXPECT_EQ(f->Rewrite([](int64_t i, const TStakeRec&) { return i < 1 || i > 2; }, Tmp()), 2);
  EXPECT_EQ(Draws(*f), (std::vector<int32_t>{1, 4, 5}));
  EXPECT_EQ(f->Unchecked(), (std::vector<int64_t>{0, 1, 2}));
  // The renamed file is the locked one: a second open is refused.
  EXPECT_THROW(support::LockedFile second(Lsk()), support::Error);
  // Appends after the rewrite go to the renamed file, which ends with four records.
  f->Append(Stake(6, MakeComb(7, 7, 7, 7)), 1);
  f.reset();
  EXPECT_EQ(std::filesystem::file_size(Lsk()), 4 * StakeRecSize);
}

// A rename that throws must leave the original bytes, the in-memory view and appending as they
// were, and the temporary file is removed.
TEST_F(StakesFileTest, FailedRenameKeepsEveryStake) {
  auto f = Open();
  for (int d = 1; d <= 3; ++d) f->Append(Stake(d, MakeComb(7, 7, 7, 7)), 1);
  const auto before = support::ReadFileBytes(Lsk());
  f->SetRenameForTest([](support::LockedFile&, const std::filesystem::path&) { support::Fail("Отказано в доступе"); });
  try {
    f->Rewrite([](int64_t i, const TStakeRec&) { return i == 0; }, Tmp());
    ADD_FAILURE() << "no failure";
  } catch (const support::Error& e) {
    // The message names the temporary path, then two carriage returns, then the rename's own
    // error.
    EXPECT_EQ(std::string(e.what()),
              "Ошибка переименования / удаления временного файла ставок " + Tmp().string() + "!\r\rОтказано в доступе");
  }
  EXPECT_EQ(support::ReadFileBytes(Lsk()), before);
  EXPECT_FALSE(std::filesystem::exists(Tmp()));
  EXPECT_EQ(Draws(*f), (std::vector<int32_t>{1, 2, 3}));
  f->Append(Stake(4, MakeComb(7, 7, 7, 7)), 1);
  EXPECT_EQ(f->Count(), 4);
}

// Records are StakeRecSize bytes, and the first byte of the file is set to the case's version.
// With version 2 a partial tail is cut back to whole records, so the first case's 305 bytes lose
// one. Versions 1 and 7 empty the file after copying it to .lsk.old byte for byte.
TEST_F(StakesFileTest, RepairsATruncatedOrForeignFile) {
  struct Case {
    size_t Records;
    size_t Extra;      // bytes of a partial record after them
    uint8_t Version;
    TStakesRepair Repair;
    int64_t Kept;
  } cases[] = {
      {1, 1, 2, TStakesRepair::DroppedTail, 1},   // 305 bytes
      {3, 200, 2, TStakesRepair::DroppedTail, 3},
      {0, 100, 2, TStakesRepair::DroppedTail, 0},
      {2, 0, 2, TStakesRepair::None, 2},
      {2, 0, 1, TStakesRepair::Emptied, 0},
      {1, 1, 7, TStakesRepair::Emptied, 0},
  };
  for (const auto& c : cases) {
    // The copy from an earlier case is removed, so the existence check below sees only this case's
    // repair.
    std::filesystem::remove(dir_ / "Kelmora_4r32.lsk.old");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.Records; ++i) {
      uint8_t rec[StakeRecSize];
      EncodeStake(Stake(static_cast<int32_t>(i + 1), MakeComb(7, 8, 9, 10)), rec);
      bytes.insert(bytes.end(), rec, rec + StakeRecSize);
    }
    bytes.resize(bytes.size() + c.Extra, 0x33);
    // An empty file has no first byte, so only non-empty contents get the version written.
    if (!bytes.empty()) bytes[0] = c.Version;
    support::WriteFileAtomic(Lsk(), bytes);
    auto f = Open();
    EXPECT_EQ(f->Repair(), c.Repair) << c.Records << "+" << c.Extra;
    EXPECT_EQ(f->Count(), c.Kept);
    EXPECT_EQ(std::filesystem::file_size(Lsk()), c.Kept * StakeRecSize);
    if (c.Kept > 0) {
      // Draw numbers start at 1, so the last kept record's draw equals the number of records kept.
      EXPECT_EQ(f->Read(-1).DrawNumber, c.Kept);
    }
    const bool copied = std::filesystem::exists(dir_ / "Kelmora_4r32.lsk.old");
    EXPECT_EQ(copied, c.Repair == TStakesRepair::Emptied);
    if (copied) {
      EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.lsk.old"), bytes);
    }
    // An append goes after the whole records.
    f->Append(Stake(99, MakeComb(7, 7, 7, 7)), 1);
    EXPECT_EQ(f->Read(-1).DrawNumber, 99);
  }
}

TEST_F(StakesFileTest, LiteralScansAnswerAsTheIndexes) {
  // Two files with the same records, one asked through its indexes, one by reading it whole.
  auto indexed = Open();
  const auto other = dir_ / "other.lsk";
  auto literal = std::make_unique<TStakesFile>(std::make_unique<support::LockedFile>(other));
  literal->SetLiteralScans(true);
  for (auto* f : {indexed.get(), literal.get()}) {
    // 700 stakes over draws 1..9 with varied first two values, then a separated stake for draw 20,
    // are written identically to both files.
    for (int i = 0; i < 700; ++i) f->Append(Stake(1 + i % 9, MakeComb(7 + i % 8, 7 + i / 8 % 8, 8, 9)), 1);
    f->StartGroup();
    f->Append(Stake(20, MakeComb(7, 7, 7, 7)), 1);
  }
  // Draw 21 has no stakes, and the combinations mix ones that are present with ones that are
  // absent.
  for (int32_t draw : {1, 5, 9, 20, 21})
    for (TComb comb : {MakeComb(7, 7, 8, 9), MakeComb(14, 14, 8, 9), MakeComb(7, 7, 7, 7), MakeComb(8, 7, 8, 9)})
      EXPECT_EQ(literal->Exists(draw, comb), indexed->Exists(draw, comb)) << draw;
  archive_ = {{1, MakeComb(7, 7, 8, 9)}, {5, MakeComb(8, 9, 10, 11)}, {20, MakeComb(7, 8, 7, 8)}};
  std::vector<TStakeRec> a, b;
  EXPECT_EQ(Check(*literal, &a), Check(*indexed, &b));
  EXPECT_EQ(a, b);
  // A second check, with draw 9 added, must check the same further stakes in both files.
  archive_[9] = MakeComb(14, 13, 12, 11);
  EXPECT_EQ(Check(*literal, &a), Check(*indexed, &b));
  EXPECT_EQ(a, b);
  // Both files end byte-identical, so the literal mode changes only how lookups are answered.
  EXPECT_EQ(support::ReadFileBytes(other), support::ReadFileBytes(Lsk()));
}

}  // namespace
}  // namespace kelmora::stakes

namespace kelmora::stakes {
namespace {

TEST_F(StakesFileTest, ADamagedFileWithOtherNamesOrOfGigabytesIsNeverCut) {
  // A partial tail, and a second name outside: the file may be someone else's.
  support::WriteFileAtomic(Lsk(), std::string(StakeRecSize + 7, '\x02'));
  std::filesystem::create_hard_link(Lsk(), dir_ / "elsewhere");
  {
    auto f = Open();
    // Repair throws rather than cutting a file that has another link, and the size seen through
    // that link is unchanged.
    EXPECT_THROW(f->Repair(), support::Error);
  }
  EXPECT_EQ(std::filesystem::file_size(dir_ / "elsewhere"), StakeRecSize + 7);
  std::filesystem::remove(dir_ / "elsewhere");
  // A foreign file beyond the copy's limit (sparse zeros): neither copied nor emptied.
  std::filesystem::resize_file(Lsk(), 0);
  std::filesystem::resize_file(Lsk(), TStakesFile::StakesOldCopyLimit + StakeRecSize);
  {
    auto f = Open();
    try {
      f->Repair();
      ADD_FAILURE() << "a file of gigabytes was repaired";
    } catch (const support::Error& e) {
      // The refusal's message says the file is left as it is.
      EXPECT_NE(std::string(e.what()).find("оставлен как есть"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(std::filesystem::file_size(Lsk()), TStakesFile::StakesOldCopyLimit + StakeRecSize);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Kelmora_4r32.lsk.old"));
}

// Copies take consecutive draw numbers, so an append whose last copy would pass the int32 maximum
// is refused before anything is written. Both max with 2 copies and max-3 with 5 copies would need
// max+1.
TEST_F(StakesFileTest, CopiesNeverRunPastTheLargestDrawNumber) {
  auto f = Open();
  const int32_t max = std::numeric_limits<int32_t>::max();
  EXPECT_THROW(f->Append(Stake(max, MakeComb(7, 8, 9, 10)), 2), support::Error);
  EXPECT_THROW(f->Append(Stake(max - 3, MakeComb(7, 8, 9, 10)), 5), support::Error);
  EXPECT_EQ(f->Count(), 0);
  // max-1 with 2 copies ends exactly at max and is accepted.
  f->Append(Stake(max - 1, MakeComb(7, 8, 9, 10)), 2);
  EXPECT_EQ(Draws(*f), (std::vector<int32_t>{max - 1, -1, max}));
}

}  // namespace
}  // namespace kelmora::stakes
