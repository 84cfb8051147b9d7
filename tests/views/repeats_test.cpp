/*
 * Checks views::BuildRepeats, which for each recent draw groups the earlier draws within a depth
 * by how many positions they share. It is checked against worked fixtures and against a plain
 * reference algorithm over random draws. It also checks the streaming ForEachRepeatRow, stopping
 * through the step callback, and the chart built from the rows. Rows, StreamedRows and
 * ReferenceRows all print rows as "draw,matches,count,list" joined by " | ", so the three paths
 * compare as plain strings.
 */
#include "views/repeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "lottery/comb_ops.h"
#include "views_fixture.h"

namespace kelmora::testing {
namespace {

// The rows as the window lists them, each with its "Список тиражей".
std::string Rows(const lottery::TDrawsArray& draws, const views::TRepeats& r) {
  std::string out;
  for (const auto& row : r.Rows)
    out += fmt::format("{}{},{},{},{}", out.empty() ? "" : " | ", row.Draw, row.Matches, row.Count,
                       views::RepeatDrawsText(draws, r, row));
  return out;
}

// The rows as ForEachRepeatRow streams them, in the same form.
std::string StreamedRows(const lottery::TDrawsArray& draws, int64_t length, int64_t deep) {
  std::string out;
  views::ForEachRepeatRow(draws, length, deep, [&](const views::TRepeatRow& row, std::string_view list) {
    out += fmt::format("{}{},{},{},{}", out.empty() ? "" : " | ", row.Draw, row.Matches, row.Count, list);
  });
  return out;
}

// The first, plain algorithm of the window, kept as the reference the quick one must equal: every
// pair compared with PositionalMatches, each match appended to the row of its count, found by a
// search among the draw's rows.
std::string ReferenceRows(const lottery::TDrawsArray& draws, int64_t length, int64_t deep, int* max_matches) {
  struct Row {
    int32_t Draw, Matches, Count;
    std::string Draws;
  };
  std::vector<Row> rows;
  *max_matches = 0;
  // Index of the newest draw; with no draws it is -1 and the outer loop never runs.
  const int64_t high = static_cast<int64_t>(draws.size()) - 1;
  // A negative length counts as 0. For example, 400 draws with length 100 give high 399 and oldest
  // 300. Length 0 gives oldest 400, so there are no rows.
  const int64_t oldest = std::max<int64_t>(0, high - std::max<int64_t>(length, 0) + 1);
  for (int64_t p = high; p >= oldest; --p) {
    const size_t first_row = rows.size();
    // The lower bound is max(0, p - deep), so a depth of 0 or below gives an empty loop, and a
    // huge depth reaches back to draw 0.
    for (int64_t q = p - 1; q >= std::max<int64_t>(0, p - deep); --q) {
      const int m = lottery::PositionalMatches(draws[static_cast<size_t>(p)].Values, draws[static_cast<size_t>(q)].Values);
      // A pair sharing no position adds no row.
      if (m <= 0) continue;
      const int32_t number = draws[static_cast<size_t>(q)].Number;
      // The search starts at first_row, so it only finds rows of draw p. A new match count is
      // added at the end, which orders a draw's rows by the newest earlier draw that produced
      // them.
      auto it = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(first_row), rows.end(),
                             [m](const Row& r) { return r.Matches == m; });
      if (it != rows.end()) {
        ++it->Count;
        it->Draws += fmt::format(" {}", number);
      } else {
        rows.push_back({draws[static_cast<size_t>(p)].Number, m, 1, std::to_string(number)});
      }
      *max_matches = std::max(*max_matches, m);
    }
  }
  std::string out;
  for (const auto& row : rows)
    out += fmt::format("{}{},{},{},{}", out.empty() ? "" : " | ", row.Draw, row.Matches, row.Count, row.Draws);
  return out;
}

struct RepeatsFixture : ::testing::Test {
  ViewDraws v = [] {
    ViewDraws d;
    // Draw 4 (7,8,9,13) shares positions 1 and 3 with draw 3 and positions 1 and 2 with draw 2,
    // which gives the row "4,2,2,3 2". It shares three positions with draw 1, which gives
    // "4,3,1,1".
    d.Add(7, 8, 9, 10).Add(7, 8, 11, 12).Add(7, 13, 9, 14).Add(7, 8, 9, 13);
    return d;
  }();
};

TEST_F(RepeatsFixture, RowsPerDrawAndMatchCount) {
  const auto r = views::BuildRepeats(v.draws, 100, 100);
  EXPECT_EQ(Rows(v.draws, r), "4,2,2,3 2 | 4,3,1,1 | 3,1,1,2 | 3,2,1,1 | 2,2,1,1");
  EXPECT_EQ(r.MaxMatches, 3);
}

TEST_F(RepeatsFixture, DeepOneComparesWithThePreviousDrawOnly) {
  // With depth 1, draw 4 is compared only with draw 3. Length 1 then keeps only draw 4's row.
  EXPECT_EQ(Rows(v.draws, views::BuildRepeats(v.draws, 100, 1)), "4,2,1,3 | 3,1,1,2 | 2,2,1,1");
  EXPECT_EQ(Rows(v.draws, views::BuildRepeats(v.draws, 1, 1)), "4,2,1,3");
}

TEST_F(RepeatsFixture, StepsCanStopAndTheChartHasASeriesPerMatchCount) {
  int steps = 0;
  // The callback gets the step number and returns whether to go on. Returning false at step 2
  // leaves only the newest draw's rows built.
  const auto part = views::BuildRepeats(v.draws, 100, 100, [&](int n) {
    steps = n;
    return n < 2;
  });
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Rows(v.draws, part), "4,2,2,3 2 | 4,3,1,1");
  // Counts 1, 2 and 3 occur, so there are three series. The 2-match series has points for draws 2,
  // 3 and 4, taken from the last row back to the first, so it starts at X 2 and ends with draw 4's
  // count of 2.
  const auto chart = views::RepeatsChart(views::BuildRepeats(v.draws, 100, 100), 1);
  ASSERT_EQ(chart.Series.size(), 3u);
  EXPECT_EQ(chart.Series[0].Title, "Совпадений: 1");
  EXPECT_EQ(chart.Series[1].Points.size(), 3u);
  EXPECT_EQ(chart.Series[1].Points.front().X, 2) << "from the last row to the first";
  EXPECT_EQ(chart.Series[1].Points.back().Y, 2);
  EXPECT_EQ(chart.Series[2].Points.front().X, 4);
}

// Random draws (with repeated values, numbers with gaps) over lengths and depths around the
// archive's edges: rows, counts, lists and the largest count are those of the reference.
TEST(RepeatsReferenceTest, EqualsThePlainAlgorithm) {
  // A fixed seed keeps the random archive the same on every run.
  std::mt19937 random(4032u);
  lottery::TDrawsArray draws;
  int32_t number = 17;
  for (int i = 0; i < 400; ++i) {
    // Numbers grow by 1 to 3, so there are gaps between them. The values stay in 7..14, so repeats
    // are common.
    number += 1 + static_cast<int32_t>(random() % 3);
    draws.push_back({number, lottery::MakeComb(7 + static_cast<int>(random() % 8), 7 + static_cast<int>(random() % 8),
                                               7 + static_cast<int>(random() % 8), 7 + static_cast<int>(random() % 8)),
                     {}});
  }
  // Identical neighbours give the 4-match rows.
  draws[200].Values = draws[199].Values;
  // Three identical draws in a row guarantee rows with all 4 positions matching, which the last
  // checks confirm.
  draws[201].Values = draws[199].Values;
  // The cases cover zero, negative, exact-edge and far-oversized lengths and depths, so clamping
  // and overflow paths are exercised.
  const std::pair<int64_t, int64_t> cases[] = {{400, 400}, {100, 100}, {1000, 1000}, {400, 1},  {1, 399},
                                               {0, 10},    {10, 0},    {-5, 3},      {3, -5},   {250, 37},
                                               {400, int64_t{1} << 40}, {int64_t{1} << 40, 2}};
  for (const auto& [length, deep] : cases) {
    SCOPED_TRACE(fmt::format("length {} deep {}", length, deep));
    // -1 makes sure the reference really sets the maximum.
    int max_matches = -1;
    const std::string expected = ReferenceRows(draws, length, deep, &max_matches);
    const auto repeats = views::BuildRepeats(draws, length, deep);
    EXPECT_EQ(Rows(draws, repeats), expected);
    EXPECT_EQ(StreamedRows(draws, length, deep), expected);
    EXPECT_EQ(repeats.MaxMatches, max_matches);
  }
  int max_matches = 0;
  EXPECT_NE(ReferenceRows(draws, 400, 400, &max_matches).find(",4,"), std::string::npos);
  EXPECT_EQ(max_matches, 4);
}

TEST(RepeatsReferenceTest, AnEmptyArchiveHasNoRows) {
  const lottery::TDrawsArray none;
  EXPECT_TRUE(views::BuildRepeats(none, 100, 100).Rows.empty());
  EXPECT_EQ(StreamedRows(none, 100, 100), "");
}

}  // namespace
}  // namespace kelmora::testing
