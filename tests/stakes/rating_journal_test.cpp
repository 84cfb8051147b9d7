/*
 * Checks that TRatingJournal appends stake checks, cancels and clears to a journal file bound to a
 * base by its hash, and that ReadRatingJournal returns the entries only for that same base. A
 * journal is built over the base, as bytes or as a TRatingBaseHash fed piece by piece, and is then
 * given Checking, Cancelled and StakesCleared calls. Checking entries wait until Flush, a full
 * batch, another kind of entry or the journal's destruction. Reading stops at the first torn or
 * damaged entry, and a header of the earlier version, with a byte-wise FNV-1a hash, is still
 * accepted. ClassifyJournalRecord tells how a stake record on file relates to the checked record a
 * journal entry expects.
 */
#include "stakes/rating_journal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/temp_dir.h"
#include "support/files.h"

namespace kelmora::stakes {
namespace {

// Profit grows with matches (matches * 10000), so stakes with different counts compare unequal.
TStakeRec Stake(const std::string& name, int matches) {
  TStakeRec s;
  s.Kind = 3;
  s.DrawNumber = 7;
  s.Checked = true;
  s.Values = 0x0A090807;
  s.Matches = matches;
  s.Profit = matches * 10000;
  s.Name = name;
  return s;
}

TEST(RatingJournal, ReadsItsStakesOnlyForTheRatingItContinues) {
  testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.lrj";
  const std::vector<uint8_t> base = {1, 2, 3, 4};
  {
    // The journal's scope ends before reading, and the waiting entry for "c" is on file
    // afterwards, so destruction writes whatever is still pending.
    TRatingJournal journal(path, base);
    journal.Checking(4, Stake("a", 1));
    journal.Checking(5, Stake("b", 2));
    // Cancelled adds no stake; it flags the earlier entry for index 5, so three stakes are read
    // and the second one is flagged.
    journal.Cancelled(5);
    // Clearing starts a second generation: the entry after it carries Generation 1, and the
    // journal reports 2 generations.
    journal.StakesCleared();
    journal.Checking(0, Stake("c", 3));
  }
  const auto content = ReadRatingJournal(path, base);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->Generations, 2);
  ASSERT_EQ(content->Stakes.size(), 3u);
  EXPECT_EQ(content->Stakes[0].Index, 4);
  EXPECT_EQ(content->Stakes[0].Stake, Stake("a", 1));
  EXPECT_FALSE(content->Stakes[0].Cancelled);
  EXPECT_TRUE(content->Stakes[1].Cancelled);
  EXPECT_EQ(content->Stakes[2].Generation, 1);
  EXPECT_EQ(content->Stakes[2].Stake.Name, "c");

  // Another rating (a save completed after the journal), a missing or foreign file: nothing.
  EXPECT_FALSE(ReadRatingJournal(path, {1, 2, 3, 5}));
  EXPECT_FALSE(ReadRatingJournal(path, {1, 2, 3}));
  EXPECT_FALSE(ReadRatingJournal(dir / "none.lrj", base));
  support::WriteFileAtomic(dir / "other.lrj", std::string("not a journal at all, not at all"));
  EXPECT_FALSE(ReadRatingJournal(dir / "other.lrj", base));

  // A torn last entry ends the journal before it; a damaged middle entry ends it there too.
  auto bytes = support::ReadFileBytes(path);
  // Dropping the last 100 bytes tears the entry for "c", so reading returns the two entries before
  // it.
  bytes.resize(bytes.size() - 100);
  support::WriteFileAtomic(path, bytes);
  EXPECT_EQ(ReadRatingJournal(path, base)->Stakes.size(), 2u);
  // bytes is still the truncated copy, so the file keeps two entries; the flipped byte lies in the
  // second one, and reading stops after the first.
  bytes[24 + 317 + 50] ^= 0xFF;
  support::WriteFileAtomic(path, bytes);
  EXPECT_EQ(ReadRatingJournal(path, base)->Stakes.size(), 1u);
}

TEST(RatingJournal, AJournalOfTheEarlierByteWiseHashIsStillRead) {
  testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.lrj";
  // 1003 bytes leave a tail after the last whole word, and the hash must still take that tail in.
  std::vector<uint8_t> base(1003);  // not a whole number of words
  for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>(i * 7 + 3);
  {
    TRatingJournal journal(path, base);
    journal.Checking(4, Stake("a", 1));
  }
  ASSERT_TRUE(ReadRatingJournal(path, base));
  // The same base hashed a piece at a time, in pieces of every size: the same journal.
  for (size_t piece : {size_t{1}, size_t{3}, size_t{8}, size_t{13}, size_t{296}, size_t{5000}}) {
    TRatingBaseHash hash;
    // Each piece size splits the base differently, with the last piece the remainder (the smaller
    // of piece and what is left); 5000 takes the whole base at once.
    for (size_t at = 0; at < base.size(); at += piece) hash.Add(base.data() + at, std::min(piece, base.size() - at));
    EXPECT_EQ(hash.Size(), static_cast<int64_t>(base.size()));
    const auto pieced = dir / "pieced.lrj";
    {
      TRatingJournal journal(pieced, hash);
      journal.Checking(4, Stake("a", 1));
    }
    // Byte-equal files show that the hash result does not depend on how the base was split.
    EXPECT_EQ(support::ReadFileBytes(pieced), support::ReadFileBytes(path)) << piece << " bytes a piece";
  }
  std::vector<uint8_t> other = base;
  // Changing only a byte in the tail makes the journal refused, so the tail is part of the hash.
  other[1001] ^= 1;  // in the bytes after the last word
  EXPECT_FALSE(ReadRatingJournal(path, other));

  // The header as the earlier version wrote it: version 1 and FNV-1a over the bytes one by one.
  uint64_t fnv = 0xcbf29ce484222325ull;
  for (uint8_t b : base) fnv = (fnv ^ b) * 0x100000001b3ull;
  // Patches a copy of the journal, writing the version as four little-endian bytes from offset 4
  // and the hash as eight from offset 16, then reads it against the same base.
  const auto with_header = [&](uint32_t version, uint64_t hash) {
    auto bytes = support::ReadFileBytes(path);
    for (int k = 0; k < 4; ++k) bytes[4 + static_cast<size_t>(k)] = static_cast<uint8_t>(version >> (8 * k));
    for (int k = 0; k < 8; ++k) bytes[16 + static_cast<size_t>(k)] = static_cast<uint8_t>(hash >> (8 * k));
    support::WriteFileAtomic(dir / "patched.lrj", bytes);
    return ReadRatingJournal(dir / "patched.lrj", base);
  };
  const auto v1 = with_header(1, fnv);
  ASSERT_TRUE(v1);
  ASSERT_EQ(v1->Stakes.size(), 1u);
  EXPECT_EQ(v1->Stakes[0].Stake, Stake("a", 1));
  // A version-1 header is read only when its hash is the FNV-1a of the base; version 3 is refused
  // even with the right hash.
  EXPECT_FALSE(with_header(1, fnv + 1));
  EXPECT_FALSE(with_header(3, fnv));
}

TEST(RatingJournal, CheckingEntriesWaitForAFlushAndTheOthersGoAtOnce) {
  testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.lrj";
  const std::vector<uint8_t> base = {9};
  // The result is dereferenced, so the file must be readable from construction on: the header is
  // written before any entry.
  const auto stakes_on_file = [&] { return ReadRatingJournal(path, base)->Stakes.size(); };
  TRatingJournal journal(path, base);
  journal.Checking(0, Stake("a", 1));
  journal.Checking(1, Stake("b", 2));
  EXPECT_EQ(stakes_on_file(), 0u) << "kept until the stakes file is about to change";
  // Flush writes both waiting entries.
  journal.Flush();
  EXPECT_EQ(stakes_on_file(), 2u);
  journal.Checking(2, Stake("c", 3));
  journal.Cancelled(2);  // written at once, with what waited before it
  ASSERT_EQ(stakes_on_file(), 3u);
  EXPECT_TRUE(ReadRatingJournal(path, base)->Stakes[2].Cancelled);
  // Exactly PendingLimit waiting entries are written without any Flush.
  for (size_t i = 0; i < TRatingJournal::PendingLimit; ++i) journal.Checking(3, Stake("d", 0));
  EXPECT_EQ(stakes_on_file(), 3u + TRatingJournal::PendingLimit) << "a full batch goes by itself";
}

TEST(RatingJournal, SameCheckedStakeComparesWhatTheCheckWrote) {
  const auto s = Stake("x", 2);
  EXPECT_TRUE(SameCheckedStake(s, s));
  auto unchecked = s;
  unchecked.Checked = false;
  // The comparison fails when Checked differs, and also when the name differs in a single
  // character.
  EXPECT_FALSE(SameCheckedStake(unchecked, s));
  auto other = s;
  other.Name.back() = 'y';
  EXPECT_FALSE(SameCheckedStake(other, s));
}

}  // namespace
}  // namespace kelmora::stakes

namespace kelmora::stakes {
namespace {

TEST(RatingJournal, ARecordWhoseCheckAKillCutShortIsTornAtAnyByte) {
  TStakeRec unchecked = MakeStake(1, 7, lottery::MakeComb(7, 8, 9, 10), "Ставка", 4096, lottery::TConfigData{});
  unchecked.ValueCount = 4;
  TStakeRec checked = unchecked;
  lottery::TConfigData config;
  config.Cost = 10000;
  CheckStakeAgainst(checked, lottery::MakeComb(7, 8, 11, 12), config);
  uint8_t old_bytes[StakeRecSize], new_bytes[StakeRecSize];
  EncodeStake(unchecked, old_bytes);
  EncodeStake(checked, new_bytes);
  // The write reached the file up to `cut`, the old bytes stay after it.
  for (size_t cut = 0; cut <= StakeRecSize; ++cut) {
    uint8_t bytes[StakeRecSize];
    std::copy(new_bytes, new_bytes + cut, bytes);
    std::copy(old_bytes + cut, old_bytes + StakeRecSize, bytes + cut);
    const TStakeRec on_file = DecodeStake(bytes);
    const TJournalRecord kind = ClassifyJournalRecord(on_file, checked);
    // A cut of at most 8 bytes still reads as the unchecked stake; past that, a record equal to
    // the checked one is Checked, and any other mix is Torn.
    if (cut <= 8) {
      EXPECT_EQ(kind, TJournalRecord::NotChecked) << cut;
    } else if (on_file == checked) {
      EXPECT_EQ(kind, TJournalRecord::Checked) << cut;
    } else {
      EXPECT_EQ(kind, TJournalRecord::Torn) << cut;
    }
  }
  // Another stake at the index.
  TStakeRec other = checked;
  other.DrawNumber = 8;
  EXPECT_EQ(ClassifyJournalRecord(other, checked), TJournalRecord::Other);
  other = checked;
  other.Name = "Другая";
  EXPECT_EQ(ClassifyJournalRecord(other, checked), TJournalRecord::Other);
  other = unchecked;
  other.Values = lottery::MakeComb(8, 8, 9, 10);
  EXPECT_EQ(ClassifyJournalRecord(other, checked), TJournalRecord::Other);
}

}  // namespace
}  // namespace kelmora::stakes
