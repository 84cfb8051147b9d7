#pragma once
// The rating as sums per row name, for tests that compare what a start shows with what the stakes
// file says was checked: the rating before plus every stake checked since, each counted once.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "stakes/rating.h"
#include "stakes/stake_rec.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::testing {

struct RatingRowSums {
  int32_t Count = 0, SumMatches = 0;
  std::array<int32_t, 5> ByMatches{};
  int64_t Profit = 0;
  bool operator==(const RatingRowSums&) const = default;
};
using RatingSums = std::map<std::string, RatingRowSums>;  // by the name folded as names compare

inline RatingSums SumsOf(const stakes::TRatingsArray& rating) {
  RatingSums sums;
  for (const auto& row : rating) {
    RatingRowSums& s = sums[support::UpperCase(row.Name)];
    s.Count += row.Count;
    s.SumMatches += row.SumMatches;
    for (size_t i = 0; i < 5; ++i) s.ByMatches[i] += row.ByMatches[i];
    s.Profit += row.Profit;
  }
  return sums;
}

inline void Add(RatingSums& sums, const stakes::TStakeRec& rec) {
  RatingRowSums& s = sums[support::UpperCase(rec.Name)];
  s.Count += 1;
  s.SumMatches += rec.Matches;
  // A record a kill tore (checked, its matches not yet written) must not make the sums fail.
  if (rec.Matches >= 0 && rec.Matches < 5) s.ByMatches[static_cast<size_t>(rec.Matches)] += 1;
  s.Profit += rec.Profit;
}

// Whether every checked record of the file is whole: its matches written with its mark.
inline bool CheckedRecordsWhole(const std::vector<stakes::TStakeRec>& recs) {
  for (const auto& rec : recs)
    if (rec.Checked && (rec.Matches < 0 || rec.Matches > 4)) return false;
  return true;
}

// The whole records of the folder's stakes file.
inline std::vector<stakes::TStakeRec> StakesOnFile(const std::filesystem::path& dir) {
  std::vector<stakes::TStakeRec> recs;
  const auto bytes = support::ReadFileBytes(dir / "Kelmora_4r32.lsk");
  for (size_t at = 0; at + stakes::StakeRecSize <= bytes.size(); at += stakes::StakeRecSize)
    recs.push_back(stakes::DecodeStake(bytes.data() + at));
  return recs;
}

// The rating before plus every stake of recs from `first` on that is checked.
inline RatingSums WithChecked(RatingSums sums, const std::vector<stakes::TStakeRec>& recs, size_t first) {
  for (size_t i = first; i < recs.size(); ++i)
    if (recs[i].Kind != 0 && recs[i].Checked) Add(sums, recs[i]);
  return sums;
}

}  // namespace kelmora::testing
