// `--lang en`: the command line's messages and help in English, its tables unchanged, Russian by
// default; and the English table it carries translates every interface text.

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "cli/cli_runner.h"
#include "cli/usage_text.h"
#include "common/temp_dir.h"
#include "lottery/draws.h"
#include "shell/interface_texts.h"

// An array of (source, translation) pairs defined in another translation unit, with its length in
// a separate count, so the test can walk it.
extern const std::pair<const char*, const char*> KelmoraEnglishTexts[];
extern const std::size_t KelmoraEnglishTextsCount;

namespace kelmora::testing {
namespace {

using lottery::MakeComb;

class LanguageCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two draws give the stats commands an archive to work on.
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr",
                           {{101, MakeComb(7, 8, 9, 10), ""}, {102, MakeComb(7, 8, 9, 11), ""}});
  }
  // The CLI language is process-wide; resetting it keeps a test's --lang en from leaking into
  // later tests that expect Russian by default.
  void TearDown() override { cli::SetCliLanguage(cli::CliLanguage::Russian); }
  CliResult Run(std::vector<std::string> args) { return RunKelmora(dir_.Path(), std::move(args)); }
  TempDir dir_;
};

TEST_F(LanguageCli, HelpIsEnglishWithLangEnAndRussianWithout) {
  // Three placements of the option: before the global help, as --lang=en before a subcommand's
  // help, and before a nested command's help.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--lang", "en", "--help"},
                                               {"--lang=en", "stats", "table", "--help"},
                                               {"--lang", "en", "script", "test", "--help"}}) {
    const auto r = Run(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_FALSE(shell::HasCyrillic(r.Out)) << r.Out;
    EXPECT_NE(r.Out.find("Options"), std::string::npos) << r.Out;
  }
  const auto english = Run({"--lang", "en", "--help"});
  EXPECT_NE(english.Out.find("Kelmora 4r32: analysis of the \"4 of 32\" card lottery"), std::string::npos);
  const auto russian = Run({"--help"});
  EXPECT_NE(russian.Out.find("Kelmora 4r32: анализ карточной лотереи \"4 из 32\""), std::string::npos) << russian.Out;
  EXPECT_NE(russian.Out.find("ПАРАМЕТРЫ"), std::string::npos) << russian.Out;
}

TEST_F(LanguageCli, MessagesAreEnglishButTablesStayAsTheyAre) {
  struct Case {
    std::vector<std::string> Args;
    int Code;
    const char* RussianErr;
    const char* EnglishErr;
  } cases[] = {
      {{"stats", "table", "NOPE"}, 1, "Метод расчета статистики \"NOPE\" не найден!",
       "The statistic method \"NOPE\" was not found!"},
      {{"draws", "add", "--number", "103", "--values", "7;8;9"}, 1, "Нужно четыре значения (s, h, d, c)",
       "Four values (s, h, d, c) separated by \";\" or \",\" are needed, but 3 given: \"7;8;9\"."},
      {{"stats"}, 2, "Ошибка в командной строке: не указана команда", "Command line error: "},
  };
  // Each case runs twice, plain and with --lang en put first. The exit code must match, and only
  // the message text changes.
  for (const auto& c : cases) {
    const auto russian = Run(c.Args);
    EXPECT_EQ(russian.Code, c.Code);
    EXPECT_NE(russian.Err.find(c.RussianErr), std::string::npos) << russian.Err;
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), {"--lang", "en"});
    const auto english = Run(args);
    EXPECT_EQ(english.Code, c.Code);
    EXPECT_NE(english.Err.find(c.EnglishErr), std::string::npos) << english.Err;
    EXPECT_FALSE(shell::HasCyrillic(english.Err)) << english.Err;
  }
  // The TSV output is a contract: the same bytes in both languages.
  const auto russian = Run({"stats", "table", "NUMS"});
  const auto english = Run({"--lang", "en", "stats", "table", "NUMS"});
  EXPECT_EQ(russian.Code, 0);
  EXPECT_EQ(english.Out, russian.Out);
  // The column headers stay Russian under --lang en too, because both outputs must be equal.
  EXPECT_EQ(russian.Out.rfind("Значение\tКоличество\t", 0), 0u) << russian.Out;
}

TEST(EnglishTable, EveryInterfaceTextHasAnEnglishTranslationWithTheSameValues) {
  std::set<std::string_view> translated;
  // Every source text is collected, so the final loop can find interface texts that have no entry.
  for (std::size_t i = 0; i < KelmoraEnglishTextsCount; ++i) {
    const auto& [source, translation] = KelmoraEnglishTexts[i];
    translated.insert(source);
    EXPECT_FALSE(shell::HasCyrillic(translation)) << source << " -> " << translation;
    // The values a pattern takes keep their count ("{}", "%d", "%1", "$1").
    const auto holes = [](std::string_view text) {
      int n = 0;
      for (size_t j = 0; j + 1 < text.size(); ++j) {
        // A doubled '{{' is an escaped brace, not a placeholder, so both characters are skipped.
        if (text[j] == '{' && text[j + 1] == '{') { ++j; continue; }
        // Counts '{}' and '{:' fields, positional '%1'..'%9' and '$1'..'$9', and '%d' and '%s'.
        // For example, "{} of {:d}" counts 2 and "{{x}}" counts 0.
        if ((text[j] == '{' && (text[j + 1] == '}' || text[j + 1] == ':')) ||
            ((text[j] == '%' || text[j] == '$') && text[j + 1] >= '1' && text[j + 1] <= '9') ||
            (text[j] == '%' && (text[j + 1] == 'd' || text[j + 1] == 's')))
          ++n;
      }
      return n;
    };
    EXPECT_EQ(holes(source), holes(translation)) << source << " -> " << translation;
  }
  // Each text the interface lists must appear as a source in the table; a missing one is reported
  // by name.
  for (const char* text : shell::InterfaceTexts()) EXPECT_TRUE(translated.count(text)) << "no English for: " << text;
}

}  // namespace
}  // namespace kelmora::testing
