/*
 * Tests the weekday statistics. BuildWeekStat counts each drawn value per weekday over a window
 * that ends a given offset back from the newest draw, indexing as Counts[day][value - 7] with
 * Monday as day 0. WeekGrid lays the counts out under a header row and a header column, and
 * WeekCellColor maps a count to a shade between white and red. WeekChart plots one focused grid
 * row or column.
 */
#include "views/week.h"

#include <gtest/gtest.h>

#include "views_fixture.h"

namespace kelmora::testing {
namespace {

// 01/01/2024 was a Monday.
constexpr const char* Monday = "01/01/2024";
constexpr const char* Wednesday = "03/01/2024";

TEST(Week, ValueDrawnTwiceCountsTwiceAndDrawsWithoutADateAreSkipped) {
  ViewDraws v;
  // The second draw has no date and the third has 31 February, so none of the eights may be
  // counted.
  v.Add(7, 7, 9, 10, Monday).Add(8, 8, 8, 8).Add(8, 8, 8, 8, "31/02/2024").Add(14, 7, 7, 7, Wednesday);
  const auto stat = views::BuildWeekStat(v.draws, 0, 1000);
  EXPECT_EQ(stat.Counts[0][0], 2);  // Monday, 7
  EXPECT_EQ(stat.Counts[0][2], 1);  // Monday, 9
  // Wednesday's draw 14,7,7,7 contributes three sevens, so each drawn value counts, not just each
  // distinct one.
  EXPECT_EQ(stat.Counts[2][0], 3);  // Wednesday, 7
  EXPECT_EQ(stat.Counts[2][7], 1);  // Wednesday, A
  int eights = 0;
  for (const auto& day : stat.Counts) eights += day[1];
  EXPECT_EQ(eights, 0) << "the draw without a date and the one with an impossible date";
  EXPECT_EQ(stat.Max, 3);
  const auto grid = views::WeekGrid(stat, views::RussianShortDayNames());
  // One header row plus seven days, and one header column plus the eight values 7 to 14, with 14
  // labelled "A".
  EXPECT_EQ(grid.Rows, 8);
  EXPECT_EQ(grid.Cols, 9);
  EXPECT_EQ(grid.At(0, 1), "7");
  EXPECT_EQ(grid.At(0, 8), "A");
  EXPECT_EQ(grid.At(1, 0), "Пн");
  EXPECT_EQ(grid.At(7, 0), "Вс");
  EXPECT_EQ(grid.At(1, 1), "2");
  EXPECT_EQ(grid.At(1, 2), "") << "0 shows nothing";
}

TEST(Week, WindowEndsAtTheOffset) {
  ViewDraws v;
  v.Add(7, 8, 9, 10, Monday).Add(11, 11, 11, 11, Monday);
  // Offset 1 leaves out the newest draw, so its elevens are gone.
  EXPECT_EQ(views::BuildWeekStat(v.draws, 1, 1000).Counts[0][4], 0);
  // Length 1 keeps only the newest draw: no sevens, and four elevens in column 11 - 7 = 4.
  EXPECT_EQ(views::BuildWeekStat(v.draws, 0, 1).Counts[0][0], 0);
  EXPECT_EQ(views::BuildWeekStat(v.draws, 0, 1).Counts[0][4], 4);
  EXPECT_EQ(views::BuildWeekStat({}, 0, 1000).Max, 0);
}

struct WeekColorCase {
  int32_t N, Max;
  int64_t Want;
};
class WeekColors : public ::testing::TestWithParam<WeekColorCase> {};
TEST_P(WeekColors, WhiteToRed) { EXPECT_EQ(views::WeekCellColor(GetParam().N, GetParam().Max), GetParam().Want); }
// The shade scales with count over max: half of the maximum gives 0x80 in green and blue. A count
// of 0 gets -1, meaning no colour, even when max is 0.
INSTANTIATE_TEST_SUITE_P(Cases, WeekColors,
                         ::testing::Values(WeekColorCase{4, 4, 0xFF0000}, WeekColorCase{1, 2, 0xFF8080},
                                           WeekColorCase{1, 3, 0xFFAAAA}, WeekColorCase{0, 4, -1},
                                           WeekColorCase{0, 0, -1}));

// Counts close to each other (140 to 150 of 150) still range from light to full red.
TEST(Week, TheColourSpansTheCountsOwnSpread) {
  // With a minimum given, the smallest count still gets a pale red (0xFFD9D9) instead of white.
  // Halfway at 145 gives 0xFF6C6C, and a minimum equal to the maximum gives full red.
  EXPECT_EQ(views::WeekCellColor(150, 140, 150), 0xFF0000);
  EXPECT_EQ(views::WeekCellColor(140, 140, 150), 0xFFD9D9);
  EXPECT_EQ(views::WeekCellColor(145, 140, 150), 0xFF6C6C);
  EXPECT_EQ(views::WeekCellColor(7, 7, 7), 0xFF0000);
  EXPECT_EQ(views::WeekCellColor(0, 140, 150), -1);
  views::TWeekStat stat{};
  stat.Counts[2][3] = 9;
  stat.Counts[5][1] = 4;
  // Zero cells are ignored, so the minimum is 4. An all-zero statistic gives 0.
  EXPECT_EQ(views::WeekMinCount(stat), 4);
  EXPECT_EQ(views::WeekMinCount(views::TWeekStat{}), 0);
}

TEST(Week, ChartShowsTheFocusedRowOrColumn) {
  ViewDraws v;
  v.Add(7, 7, 9, 10, Monday).Add(7, 8, 8, 8, Wednesday);
  const auto stat = views::BuildWeekStat(v.draws, 0, 1000);
  const auto& names = views::RussianShortDayNames();
  // Grid column 1 (value 7) is plotted over the seven days as a green line with markers: two
  // sevens on Monday and one on Wednesday.
  const auto by_day = views::WeekChart(stat, names, 5, 1, true, true);
  ASSERT_EQ(by_day.Series.size(), 1u);
  const auto& s = by_day.Series[0];
  EXPECT_FALSE(s.Bars);
  EXPECT_TRUE(s.ShowMarkers);
  EXPECT_EQ(s.Color, 0x008000u);
  ASSERT_EQ(s.Points.size(), 7u);
  EXPECT_EQ(s.Points[0].Y, 2);
  EXPECT_EQ(s.Points[2].Y, 1);
  EXPECT_EQ(s.Points[2].Label, "Ср");
  // Grid row 3 (Wednesday) is plotted as bars over the eight values, and the three eights land on
  // the point labelled "8".
  const auto by_value = views::WeekChart(stat, names, 3, 0, false, false);
  ASSERT_EQ(by_value.Series.size(), 1u);
  EXPECT_TRUE(by_value.Series[0].Bars);
  ASSERT_EQ(by_value.Series[0].Points.size(), 8u);
  EXPECT_EQ(by_value.Series[0].Points[1].Y, 3);
  EXPECT_EQ(by_value.Series[0].Points[1].Label, "8");
  // Column 0 holds the day names, so focusing it gives no series.
  EXPECT_TRUE(views::WeekChart(stat, names, 1, 0, true, true).Series.empty()) << "no value in the title column";
}

}  // namespace
}  // namespace kelmora::testing
