// Translating the engine's formatted texts by their Russian patterns.

#include <gtest/gtest.h>

#include <map>

#include "shell/interface_texts.h"

namespace kelmora::shell {
namespace {

TEST(InterfaceTextsTest, FormattedTextsAreTranslatedByTheirPatternsAndValuesInTurn) {
  // Patterns as they stand in the sources (these are all real interface texts).
  const std::map<std::string, std::string, std::less<>> english = {
      {"Комбинаций: {}", "Combinations: {}"},
      {"Не удалось {} файл \"{}\": {}", "Could not {} the file \"{}\": {}"},
      {"создать", "create"},
      {"Ошибка чтения файла тиражей!\r\r{}", "Error reading the draws file!\r\r{}"},
      {"Количество чисел в %0:d канале", "Count of numbers in channel %0:d"},
      {"Выделенная комбинация найдена в следующих тиражах:\r\r", "The selected combination was found in these draws:\r\r"},
      {"Файл", "File"},
      {"Метод шинковки %0:d: %%s", "Shredding method %0:d: %%s"},
      {"Удаление из списка комбинаций {} последних тиражей ( завершено {:.0f} % )...",
       "Removing the last {} draws from the combination list ( {:.0f} % done )..."},
  };
  const TextLookup lookup = [&](std::string_view text) -> std::optional<std::string> {
    const auto found = english.find(text);
    if (found == english.end()) return std::nullopt;
    return found->second;
  };
  const struct {
    const char* Russian;
    const char* English;
  } cases[] = {
      {"Файл", "File"},
      {"Комбинаций: 4096", "Combinations: 4096"},
      {"  Файл\r", "  File\r"},  // the layout's blanks stay
      // A value that is itself a text of the interface, and one that is not.
      {"Не удалось создать файл \"/tmp/а.txt\": нет места", "Could not create the file \"/tmp/а.txt\": нет места"},
      // A message whose value is a whole formatted message.
      {"Ошибка чтения файла тиражей!\r\rНе удалось создать файл \"x\": Комбинаций: 3",
       "Error reading the draws file!\r\rCould not create the file \"x\": Combinations: 3"},
      {"Количество чисел в 2 канале", "Count of numbers in channel 2"},
      {"Количество чисел в 2 канале:", "Count of numbers in channel 2:"},
      {"Метод шинковки 1: (n1+n2)/(n3+n4)", "Shredding method 1: (n1+n2)/(n3+n4)"},
      // A text the sources end with a break, and a list after it.
      {"Выделенная комбинация найдена в следующих тиражах:\r\r1001, 1002",
       "The selected combination was found in these draws:\r\r1001, 1002"},
      {"Удаление из списка комбинаций 5 последних тиражей ( завершено 40 % )...",
       "Removing the last 5 draws from the combination list ( 40 % done )..."},
      // Lines of known texts one by one; unknown texts and texts without Cyrillic stay.
      {"Файл\rКомбинаций: 1", "File\rCombinations: 1"},
      {"Нечто неизвестное", "Нечто неизвестное"},
      // A statistic's name in the selectors, with its group tag and flag letters.
      {"{ chn } Количество чисел в 3 канале [ N ]", "{ chn } Count of numbers in channel 3 [ N ]"},
      {"SUMS {} 100%", "SUMS {} 100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateText(c.Russian, lookup), c.English) << c.Russian;
}

TEST(InterfaceTextsTest, TheListHoldsTheEngineAndFrontEndTexts) {
  const auto texts = InterfaceTexts();
  const auto has = [&](std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(has("Комбинаций: {}"));          // the Session
  EXPECT_TRUE(has("Числа тиража"));             // a statistic method
  EXPECT_TRUE(has("Язык интерфейса"));          // the desktop program
  EXPECT_TRUE(has("Показать эту справку и выйти"));  // the command line
  for (const char* text : texts) EXPECT_TRUE(HasCyrillic(text)) << text;
}

}  // namespace
}  // namespace kelmora::shell
