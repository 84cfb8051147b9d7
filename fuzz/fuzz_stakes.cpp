// Targets over the stakes area's files: the stakes file (opened, repaired, checked and rewritten as
// the program does), the rating file, the regular stakes and the system files with their names.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_targets.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "stakes/rating.h"
#include "stakes/regulars.h"
#include "stakes/stakes_file.h"
#include "stakes/systems.h"
#include "support/error.h"
#include "support/platform.h"

namespace kelmora::fuzz {

namespace {

namespace fs = std::filesystem;

// Truncates and rewrites the file so it holds exactly the input bytes; an empty input leaves an
// empty file.
void WriteBytes(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A record as it reads back after a write: the name went through the code page and its cut.
stakes::TStakeRec Rewritten(const stakes::TStakeRec& rec) {
  uint8_t bytes[stakes::StakeRecSize];
  stakes::EncodeStake(rec, bytes);
  return stakes::DecodeStake(bytes);
}

// The low three bits of the input hash choose each amount, so one input always gets one
// configuration: a hash of 5 (bits 1 and 4) gives Cost max/2, the profit for 2 matches 100000 and
// the profit for 4 the Currency maximum.
lottery::TConfigData ProfitConfig(const uint8_t* data, size_t size) {
  lottery::TConfigData config;
  // Extreme amounts too: a hostile configuration is as possible as a hostile file.
  const uint32_t h = InputHash(data, size);
  config.Cost = (h & 1) ? std::numeric_limits<lottery::Currency>::max() / 2 : 15000;
  config.Profits = {{2, (h & 2) ? std::numeric_limits<lottery::Currency>::min() / 2 : 100000},
                    {4, (h & 4) ? std::numeric_limits<lottery::Currency>::max() : 50000000}};
  return config;
}

}  // namespace

int FuzzStakesFile(const uint8_t* data, size_t size) {
  // Fixed names in the scratch folder, so every run overwrites the previous run's files.
  const fs::path path = ScratchFolder() / "Kelmora_4r32.lsk";
  const fs::path temp = ScratchFolder() / "Kelmora_4r32.lsk.rewrite";
  // Removed first so that the size of the copy checked below can only come from this run's Repair.
  fs::remove(path.string() + ".old");
  WriteBytes(path, data, size);
  const lottery::TConfigData config = ProfitConfig(data, size);

  stakes::TStakesFile file(std::make_unique<support::LockedFile>(path));
  const stakes::TStakesRepair repair = file.Repair();
  // Only complete records count: an input of two records and three bytes gives 2.
  const int64_t whole = static_cast<int64_t>(size / stakes::StakeRecSize);
  // The first byte is read as the version; an empty input takes the other branch and must give no
  // stakes and no dropped tail.
  const bool bad_version = size > 0 && data[0] != stakes::StakeRecVersion;
  if (bad_version) {
    FuzzCheck(repair == stakes::TStakesRepair::Emptied && file.Count() == 0, "an old version not emptied");
    FuzzCheck(fs::file_size(path.string() + ".old") == size, "the copy of an emptied file is not whole");
  } else {
    FuzzCheck(file.Count() == whole, "not one stake per whole record");
    FuzzCheck((repair == stakes::TStakesRepair::DroppedTail) == (size % stakes::StakeRecSize != 0),
              "a partial tail not reported");
  }
  FuzzCheck(file.ByteSize() == file.Count() * static_cast<int64_t>(stakes::StakeRecSize), "size not whole records");

  std::vector<stakes::TStakeRec> before;
  for (int64_t i = 0; i < file.Count(); ++i) {
    stakes::TStakeRec rec = file.Read(i);
    // Read is expected to take a negative index counting from the end: with 3 records, -3 is the
    // same record as 0.
    FuzzCheck(file.Read(i - file.Count()) == rec, "a record read from the end differs");
    // Written and read back, a record keeps every field; its name, through the code page, only
    // loses a byte without a character (0x98), so a second write changes nothing.
    const stakes::TStakeRec once = Rewritten(rec);
    FuzzCheck(once.DrawNumber == rec.DrawNumber && once.Values == rec.Values && once.Matches == rec.Matches &&
                  once.Profit == rec.Profit && once.Checked == rec.Checked && once.ListSize == rec.ListSize,
              "a record does not read back the same");
    // The first write may alter the name, so stability is checked on the second round trip, by
    // full equality.
    FuzzCheck(Rewritten(once) == once, "a second write of a record is not stable");
    // Exists is looked up only for stakes with four values.
    if (rec.ValueCount == 4) FuzzCheck(file.Exists(rec.DrawNumber, rec.Values), "a stake not found by its values");
    before.push_back(std::move(rec));
  }
  // Count is one past the last index; the read must fail with support::Error, and any other
  // exception escapes the target.
  try {
    (void)file.Read(file.Count());
    FuzzCheck(false, "a record past the end was read");
  } catch (const support::Error&) {
  }

  // Checked against the shared archive, into a rating.
  const lottery::TDrawsArray& draws = SharedArchive().Draws;
  lottery::TRatingsArray rating;
  // Taken before Check so the drop in unchecked stakes can be compared with its result.
  const size_t unchecked = file.Unchecked().size();
  // The first callback gives a draw's values by its number, nullopt when the shared archive has no
  // such draw; the second adds each stake it is handed to the rating; the third receives progress,
  // which must stay within 0..100.
  const int checked = file.Check(
      [&draws](int32_t number) -> std::optional<lottery::TComb> {
        const int i = lottery::FindDrawByNumber(draws, number);
        return i < 0 ? std::nullopt : std::optional<lottery::TComb>(draws[static_cast<size_t>(i)].Values);
      },
      config, [&rating](const stakes::TStakeRec& rec) { stakes::AddStakeToRating(rating, rec); },
      [](double percent) { FuzzCheck(percent >= 0 && percent <= 100, "progress outside 0..100"); });
  // Check returns how many stakes it checked, never more than were unchecked before it.
  FuzzCheck(checked >= 0 && static_cast<size_t>(checked) <= unchecked, "more checked than unchecked");
  FuzzCheck(file.Unchecked().size() == unchecked - static_cast<size_t>(checked), "checked stakes still unchecked");
  for (const auto& row : rating) {
    FuzzCheck(row.Count > 0 && row.SumMatches >= 0, "a rating row with a negative count");
    // Texts are thrown away: each column must format without failing, with the second argument
    // cycling 0, 1, 2.
    for (int c = 0; c < stakes::RatingColumnCount; ++c) (void)stakes::RatingCellText(row, c, c % 3, '.');
  }
  // Every sortable column once, with the direction flag alternating.
  for (int column = 0; column < stakes::RatingSortableColumns; ++column) stakes::SortRating(rating, column, column % 2);

  // Every other record removed: the rest stays in order.
  std::vector<stakes::TStakeRec> kept;
  // The odd indices are the survivors: of 5 records, 1 and 3 remain and 3 are removed.
  for (int64_t i = 0; i < file.Count(); ++i)
    if (i % 2 == 1) kept.push_back(file.Read(i));
  // The predicate returns true for a record to keep; the rewrite goes through the temp path.
  const int64_t removed = file.Rewrite([](int64_t i, const stakes::TStakeRec&) { return i % 2 == 1; }, temp);
  // before holds the count right after Repair; Check is expected not to change the number of
  // records.
  FuzzCheck(removed == static_cast<int64_t>(before.size() - kept.size()), "wrong count of removed records");
  FuzzCheck(file.Count() == static_cast<int64_t>(kept.size()), "wrong count after a rewrite");
  for (int64_t i = 0; i < file.Count(); ++i) FuzzCheck(file.Read(i) == kept[static_cast<size_t>(i)], "a kept record changed");
  FuzzCheck(!fs::exists(temp), "the rewrite left its temporary file");
  return 0;
}

int FuzzRating(const uint8_t* data, size_t size) {
  // DecodeRating takes a byte vector, so the input is copied once.
  const std::vector<uint8_t> bytes(data, data + size);
  stakes::TRatingsArray rating;
  bool whole = true;
  try {
    rating = stakes::DecodeRating(bytes, &whole);
  } catch (const support::Error&) {
    return 0;  // beyond the size limit
  }
  // Like the stakes file, a partial tail is dropped and reported through whole.
  FuzzCheck(rating.size() == size / stakes::RatingRecSize, "not one row per whole record");
  FuzzCheck(whole == (size % stakes::RatingRecSize == 0), "a partial record not reported");
  // What is written reads back the same once the names went through the code page.
  bool again_whole = false;
  // Names may change on the first write, so length is compared here and full equality only after a
  // second round trip.
  const stakes::TRatingsArray again = stakes::DecodeRating(stakes::EncodeRating(rating), &again_whole);
  FuzzCheck(again_whole && again.size() == rating.size(), "a written rating reads back with another length");
  FuzzCheck(stakes::DecodeRating(stakes::EncodeRating(again), &again_whole) == again, "second write not stable");

  for (const auto& row : rating) {
    // Includes one column past the last, which must not fail either.
    for (int c = 0; c < stakes::RatingColumnCount + 1; ++c) (void)stakes::RatingCellText(row, c, c % 3, ',');
  }
  (void)stakes::RatingsCsv(rating, '.');
  stakes::TRatingsArray sorted = rating;
  // The column can be one past the last sortable one; even columns sort with the flag true.
  const int column = static_cast<int>(InputHash(data, size) % (stakes::RatingColumnCount + 1));
  stakes::SortRating(sorted, column, column % 2 == 0);
  stakes::TRatingsArray by_records = rating;
  stakes::SortRatingByRecords(by_records, column, column % 2 == 0);
  // SortRating and SortRatingByRecords must agree row for row.
  FuzzCheck(sorted == by_records, "the keyed sort orders differently");
  FuzzCheck(std::is_permutation(sorted.begin(), sorted.end(), rating.begin()), "the sort lost a row");

  // Stakes added to hostile rows, with hostile amounts.
  for (size_t i = 0; i < rating.size() && i < 8; ++i) {
    stakes::TStakeRec stake;
    stake.Name = rating[i].Name;
    stake.Matches = static_cast<int32_t>(i % 6);
    // Even rows get the Currency minimum and odd rows the maximum, with Matches cycling 0..5, to
    // drive the sums toward overflow.
    stake.Profit = (i % 2) ? std::numeric_limits<lottery::Currency>::max() : std::numeric_limits<lottery::Currency>::min();
    stakes::AddStakeToRating(rating, stake);
    (void)stakes::RatingCellText(rating[i], 5, 0, '.');
  }
  return 0;
}

int FuzzRegulars(const uint8_t* data, size_t size) {
  stakes::TTablesArray tables;
  // Only whole records are decoded; trailing bytes are ignored.
  for (size_t i = 0; i + stakes::TableRecSize <= size; i += stakes::TableRecSize)
    tables.push_back(stakes::DecodeTable(data + i));
  FuzzCheck(tables.size() == size / stakes::TableRecSize, "not one rule per whole record");
  const lottery::TDrawsArray& draws = SharedArchive().Draws;
  for (auto& rule : tables) {
    uint8_t bytes[stakes::TableRecSize];
    stakes::EncodeTable(rule, bytes);
    const stakes::TTableRec again = stakes::DecodeTable(bytes);
    // Compared field by field rather than with operator==.
    FuzzCheck(again.Step == rule.Step && again.Count == rule.Count && again.StartComb == rule.StartComb &&
                  again.LastComb == rule.LastComb && again.UseLastDraw == rule.UseLastDraw,
              "a rule does not read back the same");
    // Includes one column past the last.
    for (int c = 0; c <= stakes::TableColumnCount; ++c) (void)stakes::TableCellText(rule, c);
    // The stakes a test would make from it: a hostile step or count is refused, never wrapped.
    const bool valid = rule.Step >= -stakes::TableStepMax && rule.Step <= stakes::TableStepMax;
    // Three steps in a row, with n also the draw row used when UseLastDraw is set.
    for (int n = 0; n < 3; ++n) {
      const stakes::TTableRec old = rule;
      try {
        stakes::NextTableComb(rule, draws, n);
      } catch (const support::Error&) {
        // A refusal is allowed only for a step outside the limit, or when Count is already at the
        // int32 maximum, where one more would overflow.
        FuzzCheck(!valid || old.Count == std::numeric_limits<int32_t>::max(), "a valid rule refused");
        FuzzCheck(rule == old, "a refused rule changed");
        break;
      }
      FuzzCheck(valid && rule.Count == old.Count + 1, "a hostile rule advanced, or its count did not go up by one");
      // The combination the step started from: the draw at row n, or the rule's previous LastComb.
      const lottery::TComb base = old.UseLastDraw ? lottery::CombOfDrawAtRow(draws, n) : old.LastComb;
      // Only a step within ±8 from a valid base is required to end on a valid combination.
      if (lottery::IsValidComb(base) && rule.Step >= -8 && rule.Step <= 8)
        FuzzCheck(lottery::IsValidComb(rule.LastComb), "a small step left the cards");
    }
  }
  return 0;
}

int FuzzSystemFile(const uint8_t* data, size_t size) {
  const std::string_view text = AsText(data, size);
  // The first line as a file name of the folder.
  const std::string_view name = text.substr(0, std::min(text.find('\n'), text.size()));
  for (int n = 4; n <= 9; ++n) (void)stakes::IsSystemFileFor(name, n);

  const stakes::TSystemRows rows = stakes::NormaliseSystemRows(text);
  FuzzCheck(rows.CSize == static_cast<int>(rows.Rows.size()), "CSize is not the number of rows");
  FuzzCheck(rows.Rows.empty() ? rows.Nums == 0 : rows.Nums >= 1, "Nums of no rows, or below 1");
  std::string joined;
  // Rows are joined with CRLF and normalised again; rows and Nums must come back unchanged.
  for (const auto& row : rows.Rows) joined += row + "\r\n";
  const stakes::TSystemRows again = stakes::NormaliseSystemRows(joined);
  FuzzCheck(again.Rows == rows.Rows && again.Nums == rows.Nums, "normalised rows change when normalised again");

  for (const size_t n : {4u, 5u, 8u}) {
    std::vector<uint8_t> values;
    // Values cycle from ValueMin through ValueMin+7, so for 4 values they are
    // ValueMin..ValueMin+3, all distinct.
    for (size_t i = 0; i < n; ++i) values.push_back(static_cast<uint8_t>(lottery::ValueMin + i % 8));
    try {
      // The raw text is applied, not the normalised rows, so a parse failure surfaces as
      // support::Error here.
      const lottery::TCombsArray combs = stakes::ApplySystemRows(text, values);
      for (const lottery::TComb comb : combs) {
        FuzzCheck(lottery::IsValidComb(comb), "a system row gave a combination outside the cards");
        (void)stakes::AscendingComb(comb);
      }
    } catch (const support::Error& e) {
      // The message names the line, never more than a short piece of the file's bytes.
      FuzzCheck(std::string_view(e.what()).size() < 400, "a system error echoes the file");
    }
  }
  return 0;
}

}  // namespace kelmora::fuzz
