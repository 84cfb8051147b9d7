/*
 * Checks the rating: checked stakes summed into one row per name with case ignored, the text of
 * each cell, the sort by any column and its agreement with record-by-record comparison, and
 * TRatingIndex against the search from the top. It also covers the fixed-size record encoding with
 * partial and oversized files, CSV export, and sums that saturate. Row builds a TRatingRec whose
 * SumMatches is derived from ByMatches. Checked builds a stake for AddStakeToRating and
 * TRatingIndex::Add to fold into the rows. Currency has four decimal places: 10000 shows as 1,00.
 */
#include "stakes/rating.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <random>

#include "common/temp_dir.h"
#include "support/binary_io.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::stakes {
namespace {

// A negative match count makes the stake unchecked, and AddStakeToRating leaves such stakes out.
TStakeRec Checked(const std::string& name, int matches, Currency profit) {
  TStakeRec s;
  s.Kind = 3;
  s.DrawNumber = 1;
  s.Checked = matches >= 0;
  s.Matches = matches;
  s.Profit = profit;
  s.Name = name;
  return s;
}

// SumMatches is the weighted sum of ByMatches: {1, 0, 1, 0, 0} gives 0*1 + 2*1 = 2.
TRatingRec Row(const std::string& name, int count, std::array<int32_t, 5> by, Currency profit) {
  TRatingRec r;
  r.Name = name;
  r.Count = count;
  r.ByMatches = by;
  for (int i = 0; i < 5; ++i) r.SumMatches += i * by[i];
  r.Profit = profit;
  return r;
}

std::vector<std::string> Names(const TRatingsArray& rating) {
  std::vector<std::string> out;
  for (const auto& r : rating) out.push_back(r.Name);
  return out;
}

TEST(Rating, NamesDifferingInCaseShareARowAndUncheckedStakesStayOut) {
  TRatingsArray rating;
  AddStakeToRating(rating, Checked("01.001: a @ FULL#RAND", 2, 10000));
  AddStakeToRating(rating, Checked("01.001: A @ full#rand", 0, -10000));
  AddStakeToRating(rating, Checked("01.001: a @ FULL#RAND", -1, -10000));
  AddStakeToRating(rating, Checked("Ставка", 1, 0));
  AddStakeToRating(rating, Checked("СТАВКА", 4, 5000));
  // Both spellings of each name land in one row under the spelling added first, and the -1 stake
  // counts nowhere. The first row has matches 2 and 0 and profit 10000 - 10000 = 0; the second has
  // matches 1 and 4 and profit 5000.
  ASSERT_EQ(rating.size(), 2u);
  EXPECT_EQ(rating[0], Row("01.001: a @ FULL#RAND", 2, {1, 0, 1, 0, 0}, 0));
  EXPECT_EQ(rating[1], Row("Ставка", 2, {0, 1, 0, 0, 1}, 5000));
}

TEST(Rating, EfficiencyCellsInEveryMode) {
  const auto rec = Row("x", 10, {6, 3, 1, 0, 0}, 0);
  const std::vector<std::string> expected[3] = {
      {"6", "3", "1", "0", "0"},
      {"1.382%", "-3.496%", "2.822%", "-0.684%", "-0.024%"},
      {"102.357%", "89.563%", "139.320%", "0.000%", "0.000%"},
  };
  // Columns 11..15 are E0..E4. Mode 0 shows the raw counts, modes 1 and 2 show percentages, and
  // the last argument is the decimal separator.
  for (int mode = 0; mode < 3; ++mode)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RatingCellText(rec, 11 + i, mode, '.'), expected[mode][i]) << mode << i;
  EXPECT_EQ(RatingCellText(rec, 13, 1, ','), "2,822%");
  const auto empty = Row("y", 0, {0, 0, 0, 0, 0}, 0);
  // A row of count 0 has no average, average profit or efficiency, so those cells come out empty
  // instead of dividing by zero.
  for (int column : {3, 5, 11, 15}) EXPECT_EQ(RatingCellText(empty, column, 1, '.'), "") << column;
}

TEST(Rating, ViewCells) {
  const auto rec = Row("Имя", 3, {1, 1, 1, 0, 0}, 10000);
  // Worked values: count 3, sum 0+1+2 = 3, average 3/3 = 1,000, profit 10000 = 1,00, average
  // profit 1,00/3 = 0,33, then the five counts.
  const std::vector<std::string> expected = {"Имя", "3", "3", "1,000", "1,00", "0,33", "1", "1", "1", "0", "0"};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(RatingCellText(rec, c, 1, ','), expected[c]) << c;
  EXPECT_EQ(RatingColumnCaptions()[3], std::string("Среднее"));
  EXPECT_EQ(RatingColumnCaptions()[15], std::string("E4"));
}

TEST(Rating, SortsByEachKindOfColumn) {
  const TRatingsArray rating = {Row("b", 2, {2, 0, 0, 0, 0}, 100), Row("A", 4, {0, 0, 4, 0, 0}, -50),
                                Row("a", 1, {0, 0, 0, 1, 0}, 10000), Row("c", 3, {1, 1, 0, 0, 1}, 20000)};
  // Worked keys: counts b 2, A 4, a 1, c 3; sums b 0, A 8, a 3, c 5; averages a 3, A 2, c 1.67, b
  // 0; average profits A -12.5, b 50, c 6667, a 10000.
  struct Case {
    int Column;
    bool Desc;
    std::vector<std::string> Order;
  } cases[] = {
      {0, false, {"a", "A", "b", "c"}},
      {1, true, {"A", "c", "b", "a"}},
      {2, true, {"A", "c", "a", "b"}},
      {3, true, {"a", "A", "c", "b"}},
      {5, false, {"A", "b", "c", "a"}},
  };
  for (const auto& c : cases) {
    auto sorted = rating;
    SortRating(sorted, c.Column, c.Desc);
    EXPECT_EQ(Names(sorted), c.Order) << c.Column;
  }
}

TEST(Rating, ProfitsWithinHalfACentAreEqualAndE2KeepsTheOrder) {
  TRatingsArray rating;
  for (int i = 0; i < 40; ++i) rating.push_back(Row(std::to_string(i), 1 + i % 7, {i, 0, i % 3, 0, 0}, 10000 + i));
  auto by_e2 = rating;
  // Sorting by E2 in either direction leaves every row where it was.
  SortRating(by_e2, 13, false);
  EXPECT_EQ(by_e2, rating);
  SortRating(by_e2, 13, true);
  EXPECT_EQ(by_e2, rating);
  // Profits 1.0000 .. 1.0039 differ by less than half a cent: all equal, nothing moves.
  auto by_profit = rating;
  SortRating(by_profit, 4, true);
  EXPECT_EQ(by_profit, rating);
}

TEST(Rating, SortStaysInsideTheArrayWhateverTheData) {
  // Rows of count 0 compare equal to everything, so the comparison is not transitive.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    TRatingsArray rating;
    // Between 2 and 61 rows, with counts 0..3 and only nine distinct names, so ties and rows of
    // count 0 are common.
    const int n = 2 + static_cast<int>(random() % 60);
    for (int i = 0; i < n; ++i) {
      const int count = static_cast<int>(random() % 4);
      rating.push_back(Row(std::to_string(random() % 9), count, {count, 0, 0, 0, 0},
                           static_cast<Currency>(random() % 300) - 150));
    }
    auto names = Names(rating);
    // Eleven sorts in a row, odd columns descending; after all of them the rows must still be a
    // permutation of the input.
    for (int column = 0; column < 11; ++column) SortRating(rating, column, column % 2 == 1);
    auto after = Names(rating);
    std::sort(names.begin(), names.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, names);  // a permutation: nothing lost, nothing duplicated
  }
}

TEST(Rating, FileRoundTripAndPartialFile) {
  testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.lrt";
  const TRatingsArray rating = {Row("Первый", 2, {1, 1, 0, 0, 0}, -20000), Row("x", 1, {0, 0, 0, 0, 1}, 5000000)};
  WriteRatingFile(path, rating);
  // Each record has a fixed size, so two rows make a file of exactly 2 * RatingRecSize bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 2 * RatingRecSize);
  std::string problem;
  EXPECT_EQ(ReadRatingFile(path, &problem), rating);
  EXPECT_EQ(problem, "");
  auto bytes = support::ReadFileBytes(path);
  // The name is a length-prefixed string: six letters give a length byte of 6. Count follows the 1
  // + 255 name bytes at offset 256, and Profit is at 256 + 4 + 4 + 20 + 4 = 288.
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(bytes[256], 2);  // Count
  EXPECT_EQ(bytes[288], 0xE0);  // Profit -20000 = 0x...B1E0
  bytes.resize(bytes.size() - 10);
  support::WriteFileAtomic(path, bytes);
  // With the second record cut short, the whole first record is still returned, and the problem
  // text is set.
  EXPECT_EQ(ReadRatingFile(path, &problem), TRatingsArray{rating[0]});
  EXPECT_NE(problem, "");
  // A missing file gives an empty rating, and a null problem pointer is accepted.
  EXPECT_TRUE(ReadRatingFile(dir / "none.lrt", nullptr).empty());
}

TEST(Rating, TheEncodingIsTheFieldByFieldRecordForEveryKindOfName) {
  // The record as its fields are laid out one after another, the reference for the encoder.
  const auto reference = [](const TRatingsArray& rating) {
    support::BinaryWriter w;
    for (const auto& rec : rating) {
      w.ShortString(rec.Name, 255);
      w.I32(rec.Count);
      w.I32(rec.SumMatches);
      for (int32_t n : rec.ByMatches) w.I32(n);
      w.Zeros(4);
      w.I64(rec.Profit);
    }
    return w.Data();
  };
  const TRatingsArray rating = {
      Row("", 0, {0, 0, 0, 0, 0}, 0),
      Row("ascii only", 3, {1, 1, 1, 0, 0}, std::numeric_limits<Currency>::min()),
      Row("Ёлка и ёж: Исходный список", -1, {-1, 2, 0, 0, 7}, -20000),
      Row("€ №5 — «кавычки» ґ ї ў", 2, {0, 0, 0, 0, 2}, std::numeric_limits<Currency>::max()),
      Row("中文 and \xF0\x9F\x98\x80 and bad \xC3\x28 bytes", 1, {1, 0, 0, 0, 0}, 1),
      Row(std::string(300, 'a'), 1, {0, 1, 0, 0, 0}, 10000),
      Row(fmt::format("{}Жжжж", std::string(253, 'x')), 1, {0, 0, 1, 0, 0}, 5),  // cut between the Cyrillic letters
  };
  std::vector<uint8_t> out = {1, 2, 3};  // replaced
  // The call replaces the output instead of appending to it; the three bytes already in it would
  // show otherwise.
  EncodeRatingPart(rating, 0, rating.size(), out);
  EXPECT_EQ(out, reference(rating));
  EXPECT_EQ(EncodeRating(rating), reference(rating));
  EncodeRatingPart({rating[2]}, 0, 1, out);
  EXPECT_EQ(out, reference({rating[2]}));
  // A part at a time into one buffer that keeps what the part before left: the parts make the whole.
  for (size_t part : {size_t{1}, size_t{2}, size_t{3}, size_t{100}}) {
    std::vector<uint8_t> whole;
    for (size_t first = 0; first < rating.size(); first += part) {
      // The last part may hold fewer records than asked for, and a part of 100 covers all seven.
      EncodeRatingPart(rating, first, part, out);
      whole.insert(whole.end(), out.begin(), out.end());
    }
    EXPECT_EQ(whole, reference(rating)) << part << " records a part";
  }
  // A first index at the end of the array gives empty output.
  EncodeRatingPart(rating, rating.size(), 5, out);
  EXPECT_TRUE(out.empty());
}

TEST(Rating, CsvQuotesNamesAndLeavesEfficiencyEmpty) {
  const TRatingsArray rating = {Row("a \"b\"; c", 2, {1, 0, 1, 0, 0}, 15000), Row("Ноль", 0, {0, 0, 0, 0, 0}, 0)};
  // The CSV is produced in CP1251 and turned into UTF-8 for comparison. Fields are split by ';',
  // quotes in names are doubled, and ',' is the decimal separator. Row "a" shows profit 15000 =
  // 1,50 and average profit 0,75, and no E columns are written. Row "Ноль", of count 0, leaves its
  // average and average profit empty.
  const std::string csv = support::Cp1251ToUtf8(RatingsCsv(rating, ','));
  EXPECT_EQ(csv,
            "\"Комментарий\";\"Ставок\";\"Угадано\";\"Среднее\";\"Профит\";\"Ср. профит\";\"0\";\"1\";\"2\";\"3\";"
            "\"4\";\"E0\";\"E1\";\"E2\";\"E3\";\"E4\"\r\n"
            "\"a \"\"b\"\"; c\";2;2;1,000;1,50;0,75;1;0;1;0;0\r\n"
            "\"Ноль\";0;0;;0,00;;0;0;0;0;0\r\n");
}

TEST(Rating, CsvWithPValuesEndsEachLineWithThem) {
  const TRatingsArray rating = {Row("a", 2, {1, 0, 1, 0, 0}, 15000), Row("b", 1, {1, 0, 0, 0, 0}, 0)};
  const std::vector<std::optional<double>> p = {0.0123, std::nullopt}, adjusted = {0.0246, std::nullopt};
  // With p-values, each row first writes the five E columns as empty fields, then p and the
  // adjusted p; a nullopt leaves its field empty.
  const std::string csv = support::Cp1251ToUtf8(RatingsCsv(rating, ',', &p, &adjusted));
  EXPECT_EQ(csv,
            "\"Комментарий\";\"Ставок\";\"Угадано\";\"Среднее\";\"Профит\";\"Ср. профит\";\"0\";\"1\";\"2\";\"3\";"
            "\"4\";\"E0\";\"E1\";\"E2\";\"E3\";\"E4\";\"p\";\"p (с поправкой)\"\r\n"
            "\"a\";2;2;1,000;1,50;0,75;1;0;1;0;0;;;;;;0,0123;0,0246\r\n"
            "\"b\";1;0;0,000;0,00;0,00;1;0;0;0;0;;;;;;;\r\n");
}

TEST(Rating, KeyedSortGivesTheOrderOfComparingRecords) {
  // Many ties, counts of 0, averages and profits within half a cent, also around large amounts:
  // every column, both ways, sorted again and again as checking does, must leave the records in
  // the same order.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    // Two rounds in three shift profits around a large positive or negative base, so half-cent
    // ties are also tested far from zero.
    const Currency base = round % 3 == 0 ? Currency{123456789012345} : round % 3 == 1 ? Currency{-98765432100} : 0;
    TRatingsArray keyed;
    const int n = 2 + static_cast<int>(random() % 80);
    for (int i = 0; i < n; ++i) {
      const int count = static_cast<int>(random() % 5);
      // SumMatches is set apart from ByMatches, from 0 up to 4 * count, so the averages vary on
      // their own.
      const int sum = count ? static_cast<int>(random() % (4 * count + 1)) : 0;
      keyed.push_back(Row(fmt::format("r{}", i), count,
                          {static_cast<int>(random() % 3), static_cast<int>(random() % 3), 0, 0, 0},
                          base + static_cast<Currency>(random() % 2000) - 1000));
      keyed.back().SumMatches = sum;
    }
    auto by_records = keyed;
    for (int step = 0; step < 6; ++step) {
      const int column = static_cast<int>(random() % 16);
      const bool desc = random() % 2 == 1;
      SortRating(keyed, column, desc);
      SortRatingByRecords(by_records, column, desc);
      ASSERT_EQ(Names(keyed), Names(by_records)) << "round " << round << " column " << column;
      // A row changes as a checked stake changes it, and the next sort starts from there.
      auto& rec = keyed[random() % keyed.size()];
      auto& same = *std::find_if(by_records.begin(), by_records.end(), [&](const auto& r) { return r.Name == rec.Name; });
      rec.Count += 1;
      rec.SumMatches += 1;
      rec.Profit += 15000;
      same = rec;
    }
  }
}

TEST(Rating, TheIndexOfNamesAddsAsTheSearchFromTheTopDoes) {
  // Names that differ in case (Latin and Cyrillic, Ё), a row of the file twice, unchecked and
  // out-of-range stakes, and a rating reordered between adds.
  TRatingsArray searched = {Row("Сценарий ё", 1, {1, 0, 0, 0, 0}, -10000), Row("twice", 1, {0, 1, 0, 0, 0}, 0),
                            Row("TWICE", 2, {0, 0, 2, 0, 0}, 0)};
  TRatingsArray indexed = searched;
  TRatingIndex index;
  std::mt19937 random(5);
  // The two Ё spellings join the first row, and "Twice" joins "twice", the first match from the
  // top. "сценарий е" and each pair of "new" and "Ёж" make one new row apiece: 3 + 3 = 6 rows.
  const char* names[] = {"сценарий Ё", "СЦЕНАРИЙ Ё", "сценарий е", "Twice", "new", "NEW", "Ёж", "ёж"};
  for (int i = 0; i < 400; ++i) {
    // Matches run from -1 to 5: -1 is unchecked, and 5 is past the five ByMatches slots; both
    // paths must handle them alike.
    const auto stake = Checked(names[random() % 8], static_cast<int>(random() % 7) - 1, static_cast<Currency>(random() % 90000));
    AddStakeToRating(searched, stake);
    index.Add(indexed, stake);
    if (i % 50 == 49) {
      SortRating(searched, 1, true);
      SortRating(indexed, 1, true);
      // The index is invalidated after every re-sort of the rows it indexes, before the next Add.
      index.Invalidate();
    }
    ASSERT_EQ(indexed, searched) << i;
  }
  EXPECT_EQ(indexed.size(), 6u);  // Е and Ё are different letters: "сценарий е" has a row of its own
}

TEST(Rating, RowsThatCompareEqualKeepTheirOrder) {
  TRatingsArray rating;
  // The names r00..r59 are already in ascending order, and counts repeat every three rows, so
  // there are many ties.
  for (int i = 0; i < 60; ++i) rating.push_back(Row(fmt::format("r{:02}", i), 1 + i % 3, {i % 2, 0, 0, 0, 0}, 0));
  for (const int column : {1, 6}) {
    for (const bool desc : {false, true}) {
      auto sorted = rating;
      SortRating(sorted, column, desc);
      for (size_t i = 1; i < sorted.size(); ++i) {
        // Rows that tie on the column must come in ascending name order; the other pairs must
        // follow the column's order, reversed when descending.
        if (CompareRating(sorted[i - 1], sorted[i], column) == 0)
          EXPECT_LT(sorted[i - 1].Name, sorted[i].Name) << column << " " << desc;
        else
          EXPECT_EQ(CompareRating(sorted[i - 1], sorted[i], column) < 0, !desc);
      }
    }
  }
}

}  // namespace
}  // namespace kelmora::stakes

namespace kelmora::stakes {
namespace {

TEST(RatingFile, APartialOrOversizedFileIsToldApart) {
  TRatingsArray two = {Row("a", 1, {1, 0, 0, 0, 0}, 5), Row("b", 2, {0, 2, 0, 0, 0}, -7)};
  const auto bytes = EncodeRating(two);
  bool whole = false;
  EXPECT_EQ(DecodeRating(bytes, &whole), two);
  EXPECT_TRUE(whole);
  // Cutting 100 bytes leaves one whole record and clears the whole flag.
  EXPECT_EQ(DecodeRating(std::vector<uint8_t>(bytes.begin(), bytes.end() - 100), &whole).size(), 1u);
  EXPECT_FALSE(whole);

  kelmora::testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.lrt";
  support::WriteFileAtomic(path, bytes);
  // One record past RatingFileLimit is enough for the file to be refused with an empty rating.
  std::filesystem::resize_file(path, RatingFileLimit + RatingRecSize);  // sparse: costs nothing
  std::string problem;
  EXPECT_TRUE(ReadRatingFile(path, &problem).empty());
  EXPECT_NE(problem.find("слишком велик"), std::string::npos) << problem;
}

TEST(RatingFile, HostileSumsSaturateInsteadOfWrapping) {
  constexpr auto Max = std::numeric_limits<Currency>::max();
  constexpr auto Min = std::numeric_limits<Currency>::min();
  TRatingRec rec;  // as a hostile file gives it
  rec.Name = "x";
  // Counts already at INT32_MAX stay there when a further stake is added.
  rec.Count = rec.SumMatches = rec.ByMatches[4] = std::numeric_limits<int32_t>::max();
  rec.Profit = Max - 1;
  TRatingsArray rating = {rec};
  TRatingsArray indexed = rating;  // the index of a script run adds the same way
  // "X" shares the row with "x", so this stake adds to the hostile values: Max - 1 + 100 clamps to
  // Max.
  AddStakeToRating(rating, Checked("X", 4, 100));
  TRatingIndex index;
  index.Add(indexed, Checked("X", 4, 100));
  EXPECT_EQ(indexed, rating);
  EXPECT_EQ(rating[0].Count, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(rating[0].SumMatches, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(rating[0].ByMatches[4], std::numeric_limits<int32_t>::max());
  EXPECT_EQ(rating[0].Profit, Max);
  rating[0].Profit = Min + 1;
  // Min + 1 - 100 clamps to Min.
  AddStakeToRating(rating, Checked("x", 0, -100));
  EXPECT_EQ(rating[0].Profit, Min);
  // The average of Profit = INT64_MIN over Count = -1 is no currency: it saturates.
  TRatingRec odd = Row("o", -1, {0, 0, 0, 0, 0}, Min);
  // Column 5 is the average profit; INT64_MIN / -1 has no representable result, so the cell shows
  // Max.
  EXPECT_EQ(RatingCellText(odd, 5, 0, '.'), support::FormatMoney(Max, '.'));
}

}  // namespace
}  // namespace kelmora::stakes
