/*
 * Tests the CSV side of the draws archive: exporting draws as semicolon-separated lines, importing
 * them back, splitting one import line into fields, and reading the comma-separated results
 * download into new draws. Export and import meet in round trips through a temporary folder, where
 * the file ExportDrawsFile writes must equal DrawsToCsv and an import into an archive that already
 * holds every number adds nothing. Import checks go through ImportDrawsText and the TImportReport
 * of skipped lines. Results checks pass ReadResultsText or ReadResultsFile the first wanted draw
 * number and inspect the TResultsReport of lines left once the numbering breaks.
 */
#include "lottery/draws_csv.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "common/results_file.h"
#include "common/temp_dir.h"
#include "lottery/draws.h"
#include "support/error.h"

namespace kelmora::lottery {
namespace {

using Fields = std::vector<std::string>;

// Sample files sit under the build-defined KELMORA_TEST_DATA root; the results tests read
// chance_results.csv from this folder.
const std::filesystem::path DataFolder = std::filesystem::path(KELMORA_TEST_DATA) / "lottery";

// Draws are numbered first, first+1, ... in ascending order. The first two values cycle with
// period 8 (i=0 gives 7 and 14, i=7 gives 14 and 7) and the day cycles through 01..09, so
// neighbouring draws differ and a round trip compares real content.
TDrawsArray NumberedDraws(int first, int count) {
  TDrawsArray draws;
  for (int i = 0; i < count; ++i) {
    // Formatted, not `"0" + std::string`: GCC 12 at -O3 reports a false -Wrestrict there.
    draws.push_back({first + i, MakeComb(7 + i % 8, 14 - i % 8, 11, 10), fmt::format("0{}/05/2023", 1 + i % 9)});
  }
  return draws;
}

// Binary mode keeps the \r\n line ends that the export writes; a file that cannot be opened yields
// an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each line is the number, the quoted date, then four values with 11..14 written as J, Q, K, A,
// separated by semicolons and ended by \r\n. A quote inside the date is doubled, and an empty
// array gives empty text.
TEST(ExportTest, LineLayoutQuotingAndCodePage) {
  const TDrawsArray draws = {{1000, MakeComb(7, 10, 11, 14), "05/11/2023"},
                             {1001, MakeComb(12, 13, 8, 9), "a\"b"},
                             {1002, MakeComb(9, 9, 9, 9), "нет"}};
  // The third date is expected as three single bytes, one per letter, so the export writes a
  // single-byte code page rather than UTF-8.
  EXPECT_EQ(DrawsToCsv(draws),
            "1000;\"05/11/2023\";7;10;J;A\r\n"
            "1001;\"a\"\"b\";Q;K;8;9\r\n"
            "1002;\"\xED\xE5\xF2\";9;9;9;9\r\n");
  EXPECT_EQ(DrawsToCsv({}), "");
}

TEST(ExportTest, ExportThenImportRoundTrips) {
  kelmora::testing::TempDir folder;
  TDrawsArray draws = NumberedDraws(101, 10);
  // A date holding a quote, a space and a semicolon, a Cyrillic date and an empty date must all
  // survive export and import unchanged.
  draws[3].Date = "a\"b c;d";
  draws[4].Date = "нет даты";
  draws[5].Date = "";
  ExportDrawsFile(folder / "draws.csv", draws);
  EXPECT_EQ(ReadAll(folder / "draws.csv"), DrawsToCsv(draws));

  TDrawsArray same = draws;
  EXPECT_EQ(ImportDrawsFile(same, folder / "draws.csv"), 0);  // every number exists already
  EXPECT_EQ(same, draws);

  TDrawsArray fresh;
  // An empty archive takes all ten lines, in file order, and ends equal to the exported array.
  EXPECT_EQ(ImportDrawsFile(fresh, folder / "draws.csv"), 10);
  EXPECT_EQ(fresh, draws);
}

TEST(ExportTest, UnwritableFileThrows) {
  kelmora::testing::TempDir folder;
  // The parent folder "missing" does not exist, so opening the file for writing fails and the
  // export throws support::Error instead of returning quietly.
  EXPECT_THROW(ExportDrawsFile(folder / "missing" / "draws.csv", NumberedDraws(1, 2)), support::Error);
}

struct SplitCase {
  const char* Line;
  Fields Expected;
};

class SplitImportLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitImportLineTest, Splits) { EXPECT_EQ(SplitImportLine(GetParam().Line), GetParam().Expected); }

// Outside quotes, semicolons, spaces and tabs all separate fields. A trailing or doubled semicolon
// yields an empty field, but whitespace around a semicolon does not. Quotes group text, "" inside
// them is one quote, an unclosed quote runs to the end of the line, text right after a closing
// quote starts a new field, and empty input gives no fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitImportLineTest,
    ::testing::Values(SplitCase{"1;\"a;b\";3", {"1", "a;b", "3"}},
                      SplitCase{"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
                      SplitCase{"\"12/05/2023 20:00\";7", {"12/05/2023 20:00", "7"}},
                      SplitCase{"12/05/2023 20:00;7", {"12/05/2023", "20:00", "7"}},
                      SplitCase{"1;2;", {"1", "2", ""}}, SplitCase{"1;;2", {"1", "", "2"}},
                      SplitCase{"1 2\t3", {"1", "2", "3"}}, SplitCase{"  1 ; 2  ", {"1", "2"}},
                      SplitCase{"\"\";1", {"", "1"}}, SplitCase{"\"unclosed;x", {"unclosed;x"}},
                      SplitCase{"\"ab\"cd", {"ab", "cd"}}, SplitCase{";", {"", ""}}, SplitCase{"", {}}));

// A five-field line has no number and takes the archive size plus one, not the newest number plus
// one. With draws 1..10 that is 11. With draws 2..11 it is also 11, which already exists, so
// nothing is added and the archive stays as it was.
TEST(ImportTest, FiveFieldLinesAreNumberedCountPlusOne) {
  TDrawsArray draws = NumberedDraws(1, 10);
  EXPECT_EQ(ImportDrawsText(draws, "05/11/2023;7;8;9;10\r\n"), 1);
  ASSERT_EQ(draws.size(), 11u);
  EXPECT_EQ(draws.back(), (TDrawRec{11, MakeComb(7, 8, 9, 10), "05/11/2023"}));

  TDrawsArray taken = NumberedDraws(2, 10);  // 10 draws, the last is draw 11
  const TDrawsArray before = taken;
  EXPECT_EQ(ImportDrawsText(taken, "05/11/2023;7;8;9;10"), 0);
  EXPECT_EQ(taken, before);
}

TEST(ImportTest, LayoutsByFieldCount) {
  TDrawsArray draws = NumberedDraws(1, 3);
  const std::string text =
      "Номер;Дата;s;h;d;c;ещё\r\n"          // 7 fields: ignored
      "\r\n"
      "   \r\n"
      "20;12/05/2023 20:00;7;8;9;10\r\n"       // the time makes 7 fields: ignored
      "21;\"12/05/2023 20:00\";j;q;k;a\r\n"    // quoted: the date is cut to 10 characters
      "x;01/01/2023;7;7;7;7\r\n"               // number 0: not appended
      "-4;01/01/2023;7;7;7;7\r\n"
      "2;01/01/2023;7;7;7;7\r\n"               // draw 2 exists
      "22;01/01/2023;7;7;X\r\n"                // 5 fields: "01/01/2023" and "X" are no cards: skipped
      "5;01/01/2023;7;7;7;19\r\n"              // 19 is no card: skipped
      "23;;8;8;8;8\n"                          // empty date field
      "21;02/01/2023;7;7;7;7\n"                // 21 was appended above: known, not counted
      "7;8;9;10";                              // 4 fields: ignored
  TImportReport report;
  // Only draws 21 and 23 are added. The report's count and first bad line cover the other lines,
  // and the header is the first bad one.
  EXPECT_EQ(ImportDrawsText(draws, text, &report), 2);
  ASSERT_EQ(draws.size(), 5u);
  // Lower-case card letters are accepted: j, q, k, a read as 11, 12, 13, 14.
  EXPECT_EQ(draws[3], (TDrawRec{21, MakeComb(11, 12, 13, 14), "12/05/2023"}));
  EXPECT_EQ(draws[4], (TDrawRec{23, MakeComb(8, 8, 8, 8), ""}));
  EXPECT_EQ(report.Skipped, 7);
  EXPECT_EQ(report.FirstBadLine, 1);
  EXPECT_NE(report.FirstBadText.find(";s;h;d;c;"), std::string::npos) << report.FirstBadText;
}

TEST(ImportTest, CodePageOfTheFile) {
  TDrawsArray draws;
  // Import reads the same single-byte code page that the export writes, so one byte is one
  // character. The second date is eleven bytes and keeps its first 10 characters.
  EXPECT_EQ(ImportDrawsText(draws, "1;\"\xED\xE5\xF2\";7;8;9;10\r\n2;\"\xC4\xE0\xF2\xE0 \xF2\xE8\xF0\xE0\xE6\xE0\";7;8;9;10"), 2);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].Date, "нет");
  EXPECT_EQ(draws[1].Date, "Дата тираж");  // 10 characters, not 10 bytes of UTF-8
}

TEST(ImportTest, UnreadableFileThrowsAndChangesNothing) {
  kelmora::testing::TempDir folder;
  TDrawsArray draws = NumberedDraws(1, 2);
  // The open fails before the array is touched, so the two draws are unchanged after the throw.
  EXPECT_THROW(ImportDrawsFile(draws, folder / "absent.csv"), support::Error);
  EXPECT_EQ(draws, NumberedDraws(1, 2));
}

TEST(ResultsTest, NewerDrawsOfTheFileOldestFirst) {
  // The archive ends with draw 1000; the file lists 1003 down to 999.
  const TDrawsArray draws = ReadResultsFile(DataFolder / "chance_results.csv", 1001);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0], (TDrawRec{1001, MakeComb(0, 7, 13, 10), "03/11/2023"}));  // ",," is one separator
  EXPECT_EQ(draws[1], (TDrawRec{1002, MakeComb(10, 9, 8, 7), "04/11/2023"}));
  EXPECT_EQ(draws[2], (TDrawRec{1003, MakeComb(11, 12, 13, 14), "05/11/2023"}));
}

TEST(ResultsTest, EmptyArchiveTakesTheWholeFile) {
  // With first wanted number 1, every line of the sample (999..1003) is new.
  const TDrawsArray draws = ReadResultsFile(DataFolder / "chance_results.csv", 1);
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws.front().Number, 999);
  EXPECT_EQ(draws.back().Number, 1003);
}

TEST(ResultsTest, NothingNew) {
  EXPECT_TRUE(ReadResultsFile(DataFolder / "chance_results.csv", 1004).empty());
  EXPECT_TRUE(ReadResultsText("Дата,Тираж\r\n", 1).empty());
  EXPECT_TRUE(ReadResultsText("", 1).empty());
  kelmora::testing::TempDir folder;
  // A missing results file reads as empty, whereas ImportDrawsFile throws on a missing file.
  EXPECT_TRUE(ReadResultsFile(folder / "chance_results.csv", 1).empty());
}

TEST(ResultsTest, LineFieldsAndStops) {
  // The header line is skipped, and each line is date, number, then four values listed in the
  // reverse order of MakeComb's arguments: A,K,Q,J becomes MakeComb(11, 12, 13, 14).
  EXPECT_EQ(ReadResultsText("h\n05/11/2023,1003,A,K,Q,J", 1),
            (TDrawsArray{{1003, MakeComb(11, 12, 13, 14), "05/11/2023"}}));
  // Short lines: the missing values are 0.
  EXPECT_EQ(ReadResultsText("h\r\n06/11/2023,1004,A\r\n05/11/2023,1003\r\n", 1003),
            (TDrawsArray{{1003, 0, "05/11/2023"}, {1004, MakeComb(0, 0, 0, 14), "06/11/2023"}}));
  // A number that is not one reads 0 and stops the reading like an old draw.
  EXPECT_EQ(ReadResultsText("h\n06/11/2023,1004,7,7,7,7\nxx,abc,8,8,8,8\n04/11/2023,1002,9,9,9,9", 1),
            (TDrawsArray{{1004, MakeComb(7, 7, 7, 7), "06/11/2023"}}));
  // Fields after the sixth are ignored, the date is cut to 10 characters, values are trimmed.
  EXPECT_EQ(ReadResultsText("h\n05/11/2023 20:00,1003,A , 7,8,9,extra\n", 1),
            (TDrawsArray{{1003, MakeComb(9, 8, 7, 14), "05/11/2023"}}));
}

// The numbers of the result lines "number" (header first), newest first.
std::string ResultsOf(const std::vector<int32_t>& numbers) {
  std::string text = "h\r\n";
  for (int32_t n : numbers) text += fmt::format("01/01/2020,{},7,8,9,10\r\n", n);
  return text;
}

TEST(ResultsTest, EachNumberMustBeAboveTheWantedAndBelowTheLineBefore) {
  struct Case {
    const char* name;
    std::vector<int32_t> lines;
    int32_t first_wanted;
    std::vector<int32_t> taken;  // oldest first
    // These are the expected LinesLeft, FirstLeftLine, Number and Previous of the report. All four
    // are 0 when the reading ends at a number below first_wanted.
    int left, left_line, number, previous;
  };
  const Case cases[] = {
      {"a restart at 1 ends the reading", {5, 4, 3, 2, 1, 3, 2, 1}, 1, {1, 2, 3, 4, 5}, 3, 7, 3, 1},
      {"the same number twice", {5, 5, 4}, 1, {5}, 2, 3, 5, 5},
      {"a number above the line before", {7, 6, 9, 8}, 1, {6, 7}, 2, 4, 9, 6},
      {"a known number is the normal end", {5, 4, 2, 3, 9}, 3, {4, 5}, 0, 0, 0, 0},
      {"the order breaks before the known draws", {8, 7, 9, 6, 2}, 5, {7, 8}, 3, 4, 9, 7},
      {"the first line may be anything new", {3}, 1, {3}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field starts at 99, so the test sees that ReadResultsText overwrites each of them,
    // zeros included.
    TResultsReport report{99, 99, 99, 99};
    const TDrawsArray draws = ReadResultsText(ResultsOf(c.lines), c.first_wanted, &report);
    std::vector<int32_t> taken;
    for (const auto& d : draws) taken.push_back(d.Number);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(report.LinesLeft, c.left);
    EXPECT_EQ(report.FirstLeftLine, c.left_line);
    EXPECT_EQ(report.Number, c.number);
    EXPECT_EQ(report.Previous, c.previous);
    // ResultsReportText is empty exactly when no line is left.
    EXPECT_EQ(ResultsReportText(report).empty(), c.left == 0);
  }
  // Blank lines are neither read nor counted as left.
  TResultsReport report;
  EXPECT_EQ(ReadResultsText("h\r\n\r\n01/01/2020,2,7,7,7,7\r\n\r\n01/01/2020,2,7,7,7,7\r\n\r\n", 1, &report).size(), 1u);
  EXPECT_EQ(report.LinesLeft, 1);
  EXPECT_EQ(report.FirstLeftLine, 5);
  EXPECT_EQ(ResultsReportText(report),
            "1 строк пропущено: номера тиражей повторяются (строка 5: тираж 2 после тиража 2).");
}

// The real file's shape, generated: five years numbered 1..1100 each, then 10001 onwards, 50,000
// lines. An empty archive takes the continuous numbers and the newest restarting year, unique and
// ascending; the four older years are left and said so.
TEST(ResultsTest, AGeneratedFileOfTheOperatorsShapeGivesUniqueAscendingNumbers) {
  const kelmora::testing::ResultsFileShape shape;
  const std::string text = kelmora::testing::ResultsFileText(shape);
  TResultsReport report;
  // FirstNewDrawNumber({}) is 1, so every number is wanted and only a break in the descending
  // order stops the reading.
  const TDrawsArray draws = ReadResultsText(text, FirstNewDrawNumber({}), &report);
  ASSERT_EQ(static_cast<int>(draws.size()), shape.ContinuousLines() + shape.DrawsPerYear);
  for (size_t i = 1; i < draws.size(); ++i) ASSERT_LT(draws[i - 1].Number, draws[i].Number) << i;
  EXPECT_EQ(draws.front().Number, 1);
  EXPECT_EQ(draws[static_cast<size_t>(shape.DrawsPerYear) - 1].Number, shape.DrawsPerYear);
  EXPECT_EQ(draws[static_cast<size_t>(shape.DrawsPerYear)].Number, shape.JumpTo);
  EXPECT_EQ(draws.back().Number, shape.Newest());
  EXPECT_TRUE(RepeatedDrawIndices(draws).empty());
  // The draws taken are the file's newest ones, values and dates as written.
  const auto all = kelmora::testing::ResultsDrawsOldestFirst(shape);
  // The taken draws are the newest ones, so they sit at the end of the oldest-first list; every
  // 997th is compared field by field.
  const size_t skipped = all.size() - draws.size();
  for (size_t i = 0; i < draws.size(); i += 997) {
    EXPECT_EQ(draws[i].Number, all[skipped + i].Number);
    EXPECT_EQ(draws[i].Values, all[skipped + i].Values);
    EXPECT_EQ(draws[i].Date, all[skipped + i].Date);
  }
  EXPECT_EQ(report.LinesLeft, (shape.RestartingYears - 1) * shape.DrawsPerYear);
  // One header line plus every taken line comes before the first left line.
  EXPECT_EQ(report.FirstLeftLine, 1 + static_cast<int>(draws.size()) + 1);
  EXPECT_EQ(report.Number, shape.DrawsPerYear);
  EXPECT_EQ(report.Previous, 1);
  EXPECT_EQ(ResultsReportText(report), fmt::format("4400 строк пропущено: номера тиражей повторяются (строка {}: "
                                                   "тираж 1100 после тиража 1).",
                                                   report.FirstLeftLine));

  // An archive that is up to date but for the newest 400 draws takes just those, with nothing left.
  TDrawsArray archive(draws.begin(), draws.end() - 400);
  // FirstNewDrawNumber(archive) is one above the archive's largest number, so the reading ends
  // normally at a known draw and nothing is left.
  const TDrawsArray fresh = ReadResultsText(text, FirstNewDrawNumber(archive), &report);
  ASSERT_EQ(fresh.size(), 400u);
  EXPECT_EQ(fresh.front().Number, shape.Newest() - 399);
  EXPECT_EQ(report.LinesLeft, 0);
}

}  // namespace
}  // namespace kelmora::lottery
