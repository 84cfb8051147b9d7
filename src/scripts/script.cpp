/*
 * Maps the step options (start list, stake mode and flags) to and from their codes and captions,
 * and builds, reads and shows the "|"-separated step lines of a script. A step line holds an
 * options word such as "EXCL:5#SYSA#NEX", the filter fields and a comment. Script files are
 * Windows-1251 on disk and UTF-8 in memory. DecodeScriptText and EncodeScriptText convert between
 * them and split or join CR/LF lines, and ReadScriptFile and WriteScriptFile wrap them with the
 * file limit and atomic writing. RatingNameToStepLine turns a rating's name into a step line.
 */
#include "scripts/script.h"

#include <algorithm>

#include <fmt/format.h>

#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::scripts {

namespace {

constexpr const char* ErrorText = "# ERROR #";

struct OptionInfo {
  const char* Code;
  const char* Caption;
  const char* Short;
};

// The table index is the StartList value stored in the options; Short may hold a "{}" for the
// exclude count.
constexpr std::array<OptionInfo, StartListCount> StartLists = {{
    {"FULL", "Исходный список (рекомендуется для тестов)", "Исходный список"},
    {"EXCL", "Удалить N последних тиражей (для прогнозов)", "Исключить {} тиражей"},
    {"CURR", "Текущий список (для последовательного выполнения)", "Текущий список"},
}};

// The index is the StakeMode value, so the order of the entries fixes what stored numbers mean.
constexpr std::array<OptionInfo, StakeModeCount> StakeModes = {{
    {"RAND", "Выбрать одну случайную комбинацию", "Случайно"},
    {"FIRST", "Выбрать первую комбинацию в списке", "Первая"},
    {"LAST", "Выбрать последнюю комбинацию в списке", "Последняя"},
    {"ALL", "Выбрать все комбинации (не рекомендуется)", "Все"},
    {"SYSA", "Системная игра [вся система]", "Система [все]"},
    {"SYSC", "Системная игра [система * комбинации]", "Система [комб]"},
    {"STOP", "Остановить выполнение сценария", "Остановить"},
    {"SKIP", "Пропустить (игнорировать) эту ставку", "Пропустить"},
    {"NONE", "Не делать ставок (для последовательного выполнения)", "Не делать ставок"},
}};

template <size_t N>
const OptionInfo* Find(const std::array<OptionInfo, N>& table, int index) {
  // Any index outside the table gives nullptr, which the callers show as "# ERROR #".
  return index >= 0 && index < static_cast<int>(N) ? &table[static_cast<size_t>(index)] : nullptr;
}

bool HasNonBlank(std::string_view text) { return !support::Trim(text).empty(); }

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && support::SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string StartListCode(int start_list) {
  const OptionInfo* info = Find(StartLists, start_list);
  return info ? info->Code : ErrorText;
}
std::string StartListCaption(int start_list) {
  const OptionInfo* info = Find(StartLists, start_list);
  return info ? info->Caption : ErrorText;
}
std::string StartListShortCaption(int start_list, int32_t exclude_count) {
  const OptionInfo* info = Find(StartLists, start_list);
  // Only the EXCL caption has a placeholder, so the count appears only there.
  return info ? fmt::format(fmt::runtime(info->Short), exclude_count) : ErrorText;
}
std::string StakeModeCode(int mode) {
  const OptionInfo* info = Find(StakeModes, mode);
  return info ? info->Code : ErrorText;
}
std::string StakeModeCaption(int mode) {
  const OptionInfo* info = Find(StakeModes, mode);
  return info ? info->Caption : ErrorText;
}
std::string StakeModeShortCaption(int mode) {
  const OptionInfo* info = Find(StakeModes, mode);
  return info ? info->Short : ErrorText;
}

TStepOptions StepOptionsFromText(std::string_view word) {
  TStepOptions options;
  // The word splits at "#": start list, stake mode, then flags.
  const std::vector<std::string> words = support::SplitWords(word, "#");
  if (!words.empty()) {
    const std::string_view first = support::Trim(words[0]);
    for (int i = 0; i < StartListCount; ++i) {
      // The start list matches by case-insensitive prefix, so "EXCL:5" selects EXCL; an unknown
      // code leaves the default.
      if (StartsWithText(first, StartLists[static_cast<size_t>(i)].Code)) {
        options.StartList = static_cast<uint8_t>(i);
        break;
      }
    }
    const std::vector<std::string> pieces = support::SplitWords(first, ":");
    // The number after ":" becomes ExcludeCount, and a non-number reads as 0. "EXCL:5#SYSA#NEX"
    // gives StartList 1, ExcludeCount 5, StakeMode 4 and NewOnly.
    if (pieces.size() >= 2) options.ExcludeCount = support::ParseInt(support::Trim(pieces[1])).value_or(0);
  }
  if (words.size() >= 2) {
    const std::string_view second = support::Trim(words[1]);
    for (int i = 0; i < StakeModeCount; ++i) {
      // The stake mode must match a code whole, ignoring case; an unknown one leaves the default.
      if (support::SameText(second, StakeModes[static_cast<size_t>(i)].Code)) {
        options.StakeMode = static_cast<uint8_t>(i);
        break;
      }
    }
  }
  // Flags are recognised in any order from the third word on; unknown words are ignored.
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string_view flag = support::Trim(words[i]);
    if (support::SameText(flag, "CLR")) options.ClearStakes = true;
    if (support::SameText(flag, "NEX")) options.NewOnly = true;
  }
  return options;
}

std::string StepOptionsToText(const TStepOptions& options) {
  // The full form always writes the count and both flags, so StepOptionsFromText restores every
  // field.
  std::string text = fmt::format("{}:{}#{}", StartListCode(options.StartList), options.ExcludeCount,
                                 StakeModeCode(options.StakeMode));
  if (options.ClearStakes) text += "#CLR";
  if (options.NewOnly) text += "#NEX";
  return text;
}

std::string StepOptionsToShortText(const TStepOptions& options) {
  std::string text = StartListCode(options.StartList);
  // The short form writes the count only for EXCL and drops CLR, so it cannot restore ClearStakes.
  if (options.StartList == EXCL) text += fmt::format(":{}", options.ExcludeCount);
  text += '#';
  text += StakeModeCode(options.StakeMode);
  if (options.NewOnly) text += "#NEX";
  return text;
}

std::string StepOptionsCaption(const TStepOptions& options) {
  std::string text = StartListShortCaption(options.StartList, options.ExcludeCount) + "; " +
                     StakeModeShortCaption(options.StakeMode);
  if (options.ClearStakes) text += "; Удалить ставки";
  // NewOnly picks one of two texts, so the caption always states which stakes are made.
  text += options.NewOnly ? "; Только новые ставки" : "; Все создаваемые ставки";
  return text;
}

bool IsSeparatorLine(std::string_view line) { return support::Trim(line).empty(); }

std::string StepField(std::string_view line, int n) {
  if (n < 1) return {};
  // Cutting the whole line for one field keeps the rule in one place; lines are short.
  const std::vector<std::string> words = support::SplitWords(line, "|");
  // Fields are 1-based; a number below 1 or beyond the line's fields gives the empty text.
  if (static_cast<size_t>(n) > words.size()) return {};
  return std::string(support::Trim(words[static_cast<size_t>(n - 1)]));
}

std::string ComposeStepLine(std::string_view option_word, const TFilterTexts& filters, std::string_view comment) {
  std::string line(option_word);
  line += '|';
  for (const std::string& text : filters) {
    // A blank filter is written as one space so its field keeps its place: "FULL:0#RAND", filters
    // "x" and "" and no comment give "FULL:0#RAND|x| |".
    line += HasNonBlank(text) ? text : std::string(" ");
    line += '|';
  }
  // The line always ends with "|" after the last filter, and the comment follows only when it is
  // not blank.
  if (HasNonBlank(comment)) line += comment;
  return line;
}

TStepView StepLineView(std::string_view line, const stats::TStatList& list) {
  TStepView view;
  // A blank line separates groups of steps and shows as an empty view.
  if (IsSeparatorLine(line)) return view;
  const std::vector<std::string> words = support::SplitWords(line, "|");
  auto field = [&](int n) -> std::string_view {
    return static_cast<size_t>(n) <= words.size() ? support::Trim(words[static_cast<size_t>(n - 1)])
                                                  : std::string_view();
  };
  view.Comment = field(StepCommentField);
  view.Options = StepOptionsCaption(StepOptionsFromText(field(StepOptionsField)));
  for (int slot = 1; slot <= filtering::FilterSlots; ++slot) {
    // Each filter is parsed against the list and printed back, so the view shows the filter's
    // normalised text rather than what the line stored.
    view.Filters[static_cast<size_t>(slot - 1)] =
        filtering::FilterItemToText(filtering::FilterItemFromText(field(FilterField(slot)), list));
  }
  return view;
}

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

}  // namespace

bool IsUtf8ScriptText(std::string_view bytes) {
  // A UTF-8 mark alone decides; a pure-ASCII file reads as Windows-1251, which gives the same
  // text.
  if (bytes.substr(0, Utf8Mark.size()) == Utf8Mark) return true;
  const bool beyond_ascii =
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Without a mark, the bytes count as UTF-8 only when some byte is at least 0x80 and the whole
  // text is valid UTF-8.
  return beyond_ascii && support::IsValidUtf8(bytes);
}

std::vector<std::string> DecodeScriptText(std::string_view bytes) {
  std::string text;
  if (IsUtf8ScriptText(bytes)) {
    if (bytes.substr(0, Utf8Mark.size()) == Utf8Mark) bytes.remove_prefix(Utf8Mark.size());
    // Through the code page and back: what a Windows-1251 file cannot hold reads as "?", so the
    // script in memory is the one that is saved (and a broken sequence after a mark is no trouble).
    text = support::Cp1251ToUtf8(support::Utf8ToCp1251(bytes));
  } else {
    text = support::Cp1251ToUtf8(bytes);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text, start, i - start);
    // CR, LF and CR LF each end one line: "a\r\n\r\nb" gives "a", "" and "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // A final break adds no empty line, and an empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text, start, std::string::npos);
  return lines;
}

std::string EncodeScriptText(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += support::Utf8ToCp1251(line);
    // Every line, the last one too, ends with CR LF; no UTF-8 mark is written and the text is
    // stored as Windows-1251.
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> ReadScriptFile(const std::filesystem::path& path) {
  return DecodeScriptText(support::ReadFileText(path, ScriptFileLimit));
}

void WriteScriptFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  support::WriteFileAtomic(path, EncodeScriptText(lines));
}

void AppendScriptLines(std::vector<std::string>& script, const std::vector<std::string>& file_lines) {
  if (file_lines.empty()) return;
  if (script.empty()) {
    script = file_lines;
    return;
  }
  script.reserve(script.size() + file_lines.size() + 1);
  // A blank line is inserted between the old and added steps unless the script already ends with
  // one.
  if (!IsSeparatorLine(script.back())) script.emplace_back();
  script.insert(script.end(), file_lines.begin(), file_lines.end());
}

std::optional<std::string> RatingNameToStepLine(std::string_view name, const stats::TStatList& list) {
  std::string comment;
  std::string work(name);
  // The text before "@" becomes the comment and the text after it the filters; without "@" the
  // whole name is filters.
  if (const size_t at = name.find('@'); at != std::string_view::npos) {
    comment = support::Trim(name.substr(0, at));
    work = support::Trim(name.substr(at + 1));
  }
  // A name read from a damaged rating file may hold line breaks or other control characters: in a
  // step line they would split the script's line, so they become blanks.
  const auto blank_controls = [](std::string& s) {
    std::replace_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  };
  blank_controls(comment);
  blank_controls(work);
  std::string text;
  for (size_t i = 0; i < work.size();) {
    // Each " + " in the name becomes a field break.
    if (work.compare(i, 3, " + ") == 0) {
      text += '|';
      i += 3;
    } else {
      text += work[i++];
    }
  }
  while (support::SplitWords(text, "|").size() <= static_cast<size_t>(filtering::FilterSlots)) text += "| ";
  text += '|';
  text += comment;
  for (int slot = 1; slot <= filtering::FilterSlots; ++slot) {
    const auto item = filtering::FilterItemFromText(StepField(text, FilterField(slot)), list);
    // The line is kept when at least one filter slot parses to a non-empty filter.
    if (!filtering::FilterItemToText(item).empty()) return text;
  }
  // A name in which no slot holds a filter gives no step line.
  return std::nullopt;
}

}  // namespace kelmora::scripts
