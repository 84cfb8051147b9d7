/*
 * Tests script step lines and script files. A step line is an option word, seven filter slots and
 * a comment, joined by "|". StepOptionsFromText and the two writers convert the option word,
 * StepField and StepLineView read a line back, and DecodeScriptText and EncodeScriptText move
 * between file bytes and lines. The fixture supplies an empty draw archive, an empty configuration
 * and a statistics list built from the registered classes. The view and rating conversions take
 * that list as an argument.
 */
#include "scripts/script.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "stats/registry.h"
#include "support/error.h"

namespace kelmora::scripts {
namespace {

// list_ is constructed from the three members above it, so they must stay declared before it.
// Members are initialised in declaration order, and a reordering would hand list_ unconstructed
// objects. list_ is rebuilt once before any test body runs.
class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() : list_(draws_, config_, shredding_, stats::RegisteredClasses()) { list_.Rebuild(); }

  lottery::TDrawsArray draws_;
  lottery::TConfigData config_;
  lottery::TShreddingData shredding_;
  stats::TStatList list_;
};

// Word is the text parsed. Expected is the options it must parse to. Full and Short are what
// StepOptionsToText and StepOptionsToShortText write for those options.
struct OptionsCase {
  const char* Word;
  TStepOptions Expected;
  const char* Full;
  const char* Short;
};

// Parsing ignores case and spaces and never fails. The first word picks the start list by prefix,
// and a count is read only after ":", with a non-number giving 0. The second word must be a whole
// stake-mode code, or RAND is used. CLR and NEX are taken from the third word on, in any order,
// and junk is ignored. For example, "FULL:x#NEX" gives count 0 and RAND, and NEX is lost because
// it sits in the second word. The short form drops CLR and drops the count except for EXCL.
TEST(StepOptions, ReadAndWrittenInEveryForm) {
  const OptionsCase cases[] = {
      {"EXCL:3#RAND#CLR#NEX", {3, EXCL, RAND, true, true}, "EXCL:3#RAND#CLR#NEX", "EXCL:3#RAND#NEX"},
      {"FULL:0#RAND", {0, FULL, RAND, false, false}, "FULL:0#RAND", "FULL#RAND"},
      {"CURR:5#FIRST", {5, CURR, FIRST, false, false}, "CURR:5#FIRST", "CURR#FIRST"},
      // The start list is a prefix test; "exl" is none of the codes, so FULL keeps the count.
      {"exl:2#rand", {2, FULL, RAND, false, false}, "FULL:2#RAND", "FULL#RAND"},
      // No ":" means no count.
      {"EXCL5#FIRST", {0, EXCL, FIRST, false, false}, "EXCL:0#FIRST", "EXCL:0#FIRST"},
      {"excl:12##last##nex#clr#junk", {12, EXCL, LAST, true, true}, "EXCL:12#LAST#CLR#NEX", "EXCL:12#LAST#NEX"},
      // The stake mode must be a whole word; flags are only read from the third word on.
      {" CURR : 7 # Alls # CLR ", {7, CURR, RAND, true, false}, "CURR:7#RAND#CLR", "CURR#RAND"},
      {"FULL:x#NEX", {0, FULL, RAND, false, false}, "FULL:0#RAND", "FULL#RAND"},
      {"", {}, "FULL:0#RAND", "FULL#RAND"},
      {"EXCL:1#NONE#NEX", {1, EXCL, NONE, false, true}, "EXCL:1#NONE#NEX", "EXCL:1#NONE#NEX"},
      {"FULL:0#SYSC", {0, FULL, SYSC, false, false}, "FULL:0#SYSC", "FULL#SYSC"},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.Word);
    const TStepOptions options = StepOptionsFromText(c.Word);
    EXPECT_EQ(options, c.Expected);
    EXPECT_EQ(StepOptionsToText(options), c.Full);
    EXPECT_EQ(StepOptionsToShortText(options), c.Short);
  }
}

// A caption joins the start list, the stake mode, an optional clear-stakes part and the
// all-or-only-new part with "; ". Codes outside the tables give "# ERROR #". StepOptionsToText
// keeps its layout around each bad code, so start 0 and stakes 12 still give the ":0#" between
// them.
TEST(StepOptions, CaptionsAndCodesOutsideTheTables) {
  EXPECT_EQ(StepOptionsCaption({3, EXCL, RAND, true, true}),
            "Исключить 3 тиражей; Случайно; Удалить ставки; Только новые ставки");
  EXPECT_EQ(StepOptionsCaption({0, FULL, ALL, false, false}), "Исходный список; Все; Все создаваемые ставки");
  EXPECT_EQ(StepOptionsCaption({2, CURR, NONE, false, true}),
            "Текущий список; Не делать ставок; Только новые ставки");
  EXPECT_EQ(StartListCode(3), "# ERROR #");
  EXPECT_EQ(StakeModeCaption(9), "# ERROR #");
  EXPECT_EQ(StakeModeShortCaption(-1), "# ERROR #");
  EXPECT_EQ(StepOptionsToText({0, 7, 12, false, false}), "# ERROR #:0## ERROR #");
  EXPECT_EQ(StakeModeCaption(SKIP), "Пропустить (игнорировать) эту ставку");
}

// ComposeStepLine writes one space for each empty slot, so a line with nothing in it still has
// eight separators and nine fields. StepField trims each field back to empty. An empty option word
// parses to the default options, so the view shows the default caption.
TEST_F(ScriptTest, DialogLineWithNothingInItReadsBackEmpty) {
  const std::string line = ComposeStepLine("FULL:0#RAND", {}, "");
  EXPECT_EQ(line, "FULL:0#RAND| | | | | | | |");
  EXPECT_EQ(StepOptionsFromText(StepField(line, StepOptionsField)), TStepOptions{});
  for (int n = 2; n <= StepFieldCount; ++n) EXPECT_EQ(StepField(line, n), "") << n;
  const TStepView view = StepLineView(line, list_);
  EXPECT_EQ(view.Comment, "");
  EXPECT_EQ(view.Options, "Исходный список; Случайно; Все создаваемые ставки");
  for (const std::string& f : view.Filters) EXPECT_EQ(f, "");
}

// A whitespace-only filter is written as a single space, which keeps later filters in place.
// filters[3] lands in field 5, that is field 2 plus index 3. The comment is field 9, and asking
// past it gives an empty string.
TEST_F(ScriptTest, FieldsKeepTheirSlotsThroughBlanks) {
  TFilterTexts filters;
  filters[0] = "TSD1#NUMS:10#LMV:5#SF:1";
  filters[2] = "  ";
  filters[3] = "TSD2#SUMS:20#LNO:#SF:1";
  const std::string line = ComposeStepLine("EXCL:3#RAND#NEX", filters, "my comment");
  EXPECT_EQ(line, "EXCL:3#RAND#NEX|TSD1#NUMS:10#LMV:5#SF:1| | |TSD2#SUMS:20#LNO:#SF:1| | | |my comment");
  EXPECT_EQ(StepField(line, 2), "TSD1#NUMS:10#LMV:5#SF:1");
  EXPECT_EQ(StepField(line, 3), "");
  EXPECT_EQ(StepField(line, 5), "TSD2#SUMS:20#LNO:#SF:1");
  EXPECT_EQ(StepField(line, 9), "my comment");
  EXPECT_EQ(StepField(line, 10), "");
  // Runs of "|" count as one: a hand-written line without blanks shifts its fields.
  EXPECT_EQ(StepField("FULL:0#RAND||||x", 2), "x");
  const TStepView view = StepLineView(line, list_);
  EXPECT_EQ(view.Filters[0], "TSD1#NUMS:10#LMV:5#SF:1");
  EXPECT_EQ(view.Filters[3], "TSD2#SUMS:20#LNO:#SF:1");
  EXPECT_EQ(view.Comment, "my comment");
  // A whitespace-only line is a separator and has an empty options caption. By contrast, a step
  // line with empty options shows the default caption.
  EXPECT_TRUE(IsSeparatorLine(" \t"));
  EXPECT_EQ(StepLineView("   ", list_).Options, "");
}

// DecodeScriptText accepts CR LF, a lone LF or a lone CR. In "b\n\rc" the LF and the CR are two
// breaks, which yields an empty line, and a final break adds no empty last line. Windows-1251
// bytes are converted on reading. EncodeScriptText converts back and ends every line, the last
// included, with CR LF.
TEST(ScriptText, EveryLineEndReadsAndCrLfIsWritten) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
      {"\r\n", {""}},
      {"\xCF\xF0\xE8\xEC\xE5\xF0\r\n", {"Пример"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(DecodeScriptText(c.Bytes), c.Lines);
  }
  EXPECT_EQ(EncodeScriptText({"a", "", "Пример"}), "a\r\n\r\n\xCF\xF0\xE8\xEC\xE5\xF0\r\n");
}

// The round trip holds for the Cyrillic comment because it is written in Windows-1251 and
// converted back on reading. A missing file or a missing directory makes reading or writing throw
// support::Error.
TEST(ScriptText, FilesRoundTripAndReadFailuresThrow) {
  kelmora::testing::TempDir dir;
  const auto path = dir.Path() / "a.lsc";
  const std::vector<std::string> lines = {"FULL:0#RAND|TSD1#NUMS:10#LMV:5#SF:1| | | | | | |мой", "", "x"};
  WriteScriptFile(path, lines);
  EXPECT_EQ(ReadScriptFile(path), lines);
  EXPECT_THROW(ReadScriptFile(dir.Path() / "missing.lsc"), support::Error);
  EXPECT_THROW(WriteScriptFile(dir.Path() / "no" / "such.lsc", lines), support::Error);
}

// An empty line is put between the script and the appended lines only when both are non-empty and
// the script's last line is not already blank. A last line of spaces counts as a separator, so
// nothing is added after it.
TEST(ScriptText, AppendingAddsOneSeparatorAtMost) {
  struct Case {
    std::vector<std::string> Script, File, Expected;
  };
  const Case cases[] = {
      {{}, {"a", "b"}, {"a", "b"}},
      {{"x"}, {"a"}, {"x", "", "a"}},
      {{"x", ""}, {"a"}, {"x", "", "a"}},
      {{"x", " "}, {"a"}, {"x", " ", "a"}},
      {{"x"}, {}, {"x"}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = c.Script;
    AppendScriptLines(script, c.File);
    EXPECT_EQ(script, c.Expected);
  }
}

// A rating name reads as "comment @ options + filter + ...". After "@", the pieces split on " + "
// give the option word and then the filter slots in order, and the trimmed comment goes to field
// 9. Line breaks inside the name become spaces, and trailing ones are dropped. A name with no
// filters gives no line.
TEST_F(ScriptTest, RatingNamesBecomeStepLines) {
  struct Case {
    const char* Name;
    std::optional<std::string> Line;
  };
  const Case cases[] = {
      {"01.003: my comment @ FULL#RAND + TSD1#NUMS:10#LMV:5#SF:1",
       "FULL#RAND|TSD1#NUMS:10#LMV:5#SF:1| | | | | | |01.003: my comment"},
      {"02.001: @ EXCL:3#FIRST#NEX + TSD1#NUMS:10#LMV:5#SF:1 + BMF8#SUMS:20#WMV:2#SF:1",
       "EXCL:3#FIRST#NEX|TSD1#NUMS:10#LMV:5#SF:1|BMF8#SUMS:20#WMV:2#SF:1| | | | | |02.001:"},
      // A name without "@" is the work text whole, with no comment.
      {"FULL#ALL + TSD1#NUMS:10#LMV:5#SF:1", "FULL#ALL|TSD1#NUMS:10#LMV:5#SF:1| | | | | | |"},
      // A step without filters cannot be rebuilt.
      {"02.000: @ FULL#FIRST", std::nullopt},
      {"Ставка \"вручную\"", std::nullopt},
      // A damaged file's name with line breaks still gives one line (found by the fuzz target).
      {"01.a\nb @ FULL#RAND + TSD1#NUMS:10#LMV:5#SF:1\r",
       "FULL#RAND|TSD1#NUMS:10#LMV:5#SF:1| | | | | | |01.a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<std::string> line = RatingNameToStepLine(c.Name, list_);
    EXPECT_EQ(line, c.Line);
    if (!line) continue;
    // The rebuilt step keeps the short option word, so CLR never comes back.
    EXPECT_FALSE(StepOptionsFromText(StepField(*line, StepOptionsField)).ClearStakes);
  }
}

}  // namespace
}  // namespace kelmora::scripts

namespace kelmora::scripts {
namespace {

// A modern editor saves UTF-8, with or without the mark: such a file runs what it says. Windows-1251
// text stays Windows-1251, and writing always is.
TEST(ScriptText, Utf8FilesAreReadAsUtf8) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
    bool Utf8;
  };
  // A leading byte-order mark, or a body of well-formed UTF-8 with non-ASCII bytes, selects UTF-8.
  // Plain ASCII and broken sequences are read as Windows-1251. The mark never becomes text, so a
  // file holding only the mark has no lines.
  const Case cases[] = {
      {"\xEF\xBB\xBF" "EXCL:3#FIRST| | | | | | | |Первый\r\n", {"EXCL:3#FIRST| | | | | | | |Первый"}, true},
      {"EXCL:3#FIRST|\xD0\x9F\xD1\x80\xD0\xB8\n", {"EXCL:3#FIRST|При"}, true},
      {"\xEF\xBB\xBF" "FULL:0#RAND\r\n", {"FULL:0#RAND"}, true},
      {"\xEF\xBB\xBF", {}, true},
      {"\xCF\xF0\xE8\xEC\xE5\xF0\r\n", {"Пример"}, false},   // Windows-1251
      {"FULL:0#RAND\r\n", {"FULL:0#RAND"}, false},              // ASCII reads the same either way
      {"a\xD0\r\n", {"aР"}, false},                             // not well-formed UTF-8
      // What Windows-1251 cannot hold reads as "?", as it would be saved.
      {"\xEF\xBB\xBF\xE6\x97\xA5\n", {"?"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(IsUtf8ScriptText(c.Bytes), c.Utf8);
    EXPECT_EQ(DecodeScriptText(c.Bytes), c.Lines);
  }
  // The mark must be stripped from the first line. Left in place, the option word would not begin
  // with EXCL, and the prefix test would fall back to FULL.
  EXPECT_EQ(StepOptionsFromText(StepField(DecodeScriptText(cases[0].Bytes)[0], StepOptionsField)).StartList, EXCL);
  // The UTF-8 line is written back in Windows-1251 with CR LF, so a file read as UTF-8 is saved in
  // the other encoding.
  EXPECT_EQ(EncodeScriptText(DecodeScriptText(cases[0].Bytes)),
            "EXCL:3#FIRST| | | | | | | |\xCF\xE5\xF0\xE2\xFB\xE9\r\n");
}

// resize_file pads the file with zero bytes up to one byte past ScriptFileLimit. Reading it then
// throws support::Error.
TEST(ScriptText, AFileBeyondItsLimitIsRefused) {
  kelmora::testing::TempDir dir;
  const auto path = dir.Path() / "big.lsc";
  WriteScriptFile(path, {"x"});
  std::filesystem::resize_file(path, ScriptFileLimit + 1);
  EXPECT_THROW(ReadScriptFile(path), support::Error);
}

}  // namespace
}  // namespace kelmora::scripts
