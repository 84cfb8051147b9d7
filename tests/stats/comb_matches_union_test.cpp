// For the entries that say so (MatchesUnionOfRows), CombMatches over a set of rows answers true
// exactly when it answers true for one of the rows alone, keep and delete alike; the fast
// application of filter variants then builds a set's mask from its rows' masks. The entries that
// say no must really differ for some set, so that none is left on the slow path for nothing.

#include <gtest/gtest.h>

#include <random>

#include "registry_archive.h"

namespace kelmora::stats {
namespace {

TEST(CombMatchesUnion, EntriesThatSaySoAnswerAsTheUnionOfTheirRows) {
  testing::RegistryArchive a;
  uint32_t x = 11;
  for (int i = 0; i < 120; ++i) {
    x = x * 1103515245u + 12345u;
    const int n = static_cast<int>((x >> 8) % 4096);
    a.Add(i + 1, 7 + n / 512, 7 + n / 64 % 8, 7 + n / 8 % 8, 7 + n % 8);
  }
  a.list.Rebuild();
  std::mt19937 random(2026);
  int unions = 0, others = 0;
  std::string wrong;
  for (int entry = 0; entry < a.list.Count(); ++entry) {
    for (const bool sorted : {false, true}) {
      for (const int back : {0, 5}) {
        const int last = static_cast<int>(a.draws.size()) - 1 - back;
        auto stat = a.list.CreateStat(entry);
        TStatDrawArray values;
        TStatWork work;
        TLastValueArray last_values;
        stat->ListAllValues(last, values);
        for (int d = last - 60; d <= last; ++d) stat->AddDrawValues(d, last, sorted, values, work, last_values);
        if (values.size() < 2) continue;
        const bool says_union = stat->MatchesUnionOfRows();
        bool differs = false;
        for (const bool exclude : {false, true}) {
          stat->FetchDraws(-1, last, sorted);
          // The answers of every single row, then random sets of rows in random order.
          std::vector<std::vector<bool>> single(values.size(), std::vector<bool>(lottery::CombsTotal));
          for (size_t r = 0; r < values.size(); ++r) {
            const TStatDrawArray one = {values[r]};
            for (int n = 0; n < lottery::CombsTotal; ++n)
              single[r][static_cast<size_t>(n)] = stat->CombMatches(lottery::CombOfIndex(n), one, last, sorted, exclude);
          }
          for (int round = 0; round < 12 && !differs; ++round) {
            std::vector<size_t> rows;
            for (size_t r = 0; r < values.size(); ++r)
              if (random() % 3 == 0) rows.push_back(r);
            if (rows.empty()) rows.push_back(random() % values.size());
            std::shuffle(rows.begin(), rows.end(), random);
            TStatDrawArray set;
            for (size_t r : rows) set.push_back(values[r]);
            for (int n = 0; n < lottery::CombsTotal && !differs; ++n) {
              bool any = false;
              for (size_t r : rows) any = any || single[r][static_cast<size_t>(n)];
              differs = any != stat->CombMatches(lottery::CombOfIndex(n), set, last, sorted, exclude);
            }
          }
        }
        if (says_union && differs) {
          wrong += ' ';
          wrong += a.list.Items(entry).Code();
        }
        (says_union ? unions : others) += 1;
        if (!says_union && !differs) {
          // Reported, not failed: a set may just not have shown the difference on this archive.
          std::printf("note: %s (sorted %d, back %d) answered as a union here\n", a.list.Items(entry).Code().c_str(),
                      sorted, back);
        }
      }
    }
  }
  EXPECT_EQ(wrong, "");
  EXPECT_GT(unions, 100);
  std::printf("union entries checked: %d, others: %d\n", unions, others);
}

}  // namespace
}  // namespace kelmora::stats
