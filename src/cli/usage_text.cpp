/*
 * Holds the command line's interface language and renders its texts in it. Text sends a Russian
 * source through the compiled English table only when English is chosen, and TranslateHelp applies
 * Text over a built CLI11 tree. UseRussianHelp installs a formatter with Russian labels and
 * Russian help groups. CLI11 usage errors are matched against English message patterns and rebuilt
 * in Russian from their captured parts. The language is one file-level setting, so SetCliLanguage
 * has to run before the help is built or any text is produced.
 */
#include "cli/usage_text.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/interface_texts.h"

// The English translation's finished entries (made from translations/Kelmora_4r32_ENU.ts).
extern const std::pair<const char*, const char*> KelmoraEnglishTexts[];
extern const std::size_t KelmoraEnglishTextsCount;

namespace kelmora::cli {

namespace {

// Read by Text, TranslateHelp, UseRussianHelp and UsageErrorText; it stays Russian until
// SetCliLanguage changes it.
CliLanguage cli_language = CliLanguage::Russian;

std::optional<std::string> EnglishLookup(std::string_view source) {
  // Built once on first use, with views into the table's static strings as keys; when a source
  // appears twice, emplace keeps the first entry.
  static const std::unordered_map<std::string_view, std::string_view> table = [] {
    std::unordered_map<std::string_view, std::string_view> out;
    for (std::size_t i = 0; i < KelmoraEnglishTextsCount; ++i) out.emplace(KelmoraEnglishTexts[i].first, KelmoraEnglishTexts[i].second);
    return out;
  }();
  const auto found = table.find(source);
  if (found == table.end()) return std::nullopt;
  return std::string(found->second);
}

}  // namespace

void SetCliLanguage(CliLanguage language) { cli_language = language; }

CliLanguage CurrentCliLanguage() { return cli_language; }

CliLanguage LanguageOfArguments(const std::vector<std::string>& args) {
  CliLanguage language = CliLanguage::Russian;
  for (size_t i = 0; i < args.size(); ++i) {
    // Arguments after "--" are not options, so the scan stops there.
    if (args[i] == "--") break;
    std::string value;
    if (args[i] == "--lang" && i + 1 < args.size()) value = args[i + 1];
    else if (args[i].rfind("--lang=", 0) == 0) value = args[i].substr(7);
    else continue;
    // The last --lang wins, and any value but "en" selects Russian. A trailing "--lang" with no
    // value falls through to continue and changes nothing.
    language = value == "en" ? CliLanguage::English : CliLanguage::Russian;
  }
  return language;
}

std::string Text(std::string_view text) {
  if (cli_language == CliLanguage::Russian) return std::string(text);
  return shell::TranslateText(text, EnglishLookup);
}

void TranslateHelp(CLI::App& app) {
  if (cli_language == CliLanguage::Russian) return;
  app.description(Text(app.get_description()));
  if (!app.get_group().empty()) app.group(Text(app.get_group()));
  for (CLI::Option* option : app.get_options()) {
    option->description(Text(option->get_description()));
    // CLI11's own English name of the group, not the desktop program's "Settings".
    option->group(option->get_group() == "Параметры" ? std::string("Options") : Text(option->get_group()));
  }
  for (CLI::App* sub : app.get_subcommands({})) TranslateHelp(*sub);
}

namespace {

size_t DisplayWidth(const std::string& utf8) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes, which is the number of code points:
  // "Файл" is 8 bytes but width 4.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Pads the option column by characters, not bytes, so that Cyrillic labels keep the columns.
class RussianFormatter : public CLI::Formatter {
 public:
  std::string make_option(const CLI::Option* opt, bool is_positional) const override {
    const std::string name = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
    const std::string desc = make_option_desc(opt);
    const size_t width = get_column_width();
    std::string out = name;
    const size_t shown = DisplayWidth(name);
    if (!desc.empty()) {
      // A name as wide as the column or wider puts the description on the next line, indented to
      // the column.
      if (shown >= width) {
        out += "\n" + std::string(width, ' ');
      } else {
        // With a column of 30 and a name of 12 characters, 18 spaces are added, whatever the
        // name's length in bytes.
        out += std::string(width - shown, ' ');
      }
      // Each line break inside the description is followed by the column's indent, so continued
      // lines stay aligned.
      for (char c : desc) {
        out += c;
        if (c == '\n') out += std::string(width, ' ');
      }
    }
    return out + "\n";
  }
};

}  // namespace

void UseRussianSubcommandGroups(CLI::App& app) {
  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group("Команды");
    if (CLI::Option* help = sub->get_help_ptr()) help->group("Параметры");
    UseRussianSubcommandGroups(*sub);
  }
}

void UseRussianHelp(CLI::App& app) {
  auto formatter = std::make_shared<RussianFormatter>();
  const std::pair<const char*, const char*> labels[] = {
      {"Usage", "Использование"},     {"OPTIONS", "ПАРАМЕТРЫ"},   {"SUBCOMMAND", "КОМАНДА"},
      {"SUBCOMMANDS", "КОМАНДЫ"},     {"REQUIRED", "обязательно"}, {"Positionals", "Аргументы"},
      {"TEXT", "ТЕКСТ"},              {"INT", "ЧИСЛО"},             {"UINT", "ЧИСЛО"},
      {"FLOAT", "ЧИСЛО"},             {"Needs", "Требует"},         {"Excludes", "Исключает"},
      {"Env", "Переменная"}};
  // English keeps CLI11's own labels.
  if (cli_language == CliLanguage::Russian)
    for (const auto& [key, text] : labels) formatter->label(key, text);
  app.formatter(formatter);
  // Subcommands copy the help flag and the option group of their parent when they are added.
  app.option_defaults()->group("Параметры");
  // The description is Russian here and becomes English only when TranslateHelp runs later.
  app.set_help_flag("-h,--help", "Показать эту справку и выйти");
}

namespace {

// Matches text against a pattern whose "{}" stand for non-empty parts (each taken up to the first
// place where the rest of the pattern can follow); fills the parts. std::regex would do, but GCC 12
// warns inside it under the sanitizers.
bool MatchPattern(std::string_view pattern, std::string_view text, std::vector<std::string>& parts) {
  parts.clear();
  size_t p = 0, t = 0;
  while (p < pattern.size()) {
    const size_t hole = pattern.find("{}", p);
    const std::string_view literal = pattern.substr(p, hole == std::string_view::npos ? std::string_view::npos : hole - p);
    // Each literal must sit exactly at the current position in the text.
    if (text.substr(t, literal.size()) != literal) return false;
    t += literal.size();
    if (hole == std::string_view::npos) return t == text.size();
    p = hole + 2;
    const size_t next = pattern.find("{}", p);
    const std::string_view follow = pattern.substr(p, next == std::string_view::npos ? std::string_view::npos : next - p);
    // The part ends where the following literal starts (at the text's end for the last part).
    size_t end = follow.empty() ? text.size() : (next == std::string_view::npos ? text.rfind(follow) : text.find(follow, t + 1));
    // A middle part ends at the next occurrence of its following literal, searched from t + 1 so
    // the part is never empty. A last part followed by a literal ends at that literal's rightmost
    // occurrence, which must also end the text. For example, "{} requires {}" on "--a requires
    // --b" gives "--a", then "--b" up to the text's end.
    if (end == std::string_view::npos || end <= t) return false;
    if (next == std::string_view::npos && !follow.empty() && end + follow.size() != text.size()) return false;
    parts.emplace_back(text.substr(t, end - t));
    t = end;
  }
  return t == text.size();
}

std::string FillParts(std::string_view text, const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only "$1" to "$9" are references, each naming a part by position. A reference past the parts
    // adds nothing, and its two characters are dropped.
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t k = static_cast<size_t>(text[i + 1] - '1');
      if (k < parts.size()) out += parts[k];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string UsageErrorText(const CLI::ParseError& e) {
  // CLI11's own messages are English already; only the texts of the checks are ours.
  if (cli_language == CliLanguage::English) return Text(e.what());
  static const std::pair<const char*, const char*> rules[] = {
      {"A subcommand is required", "не указана команда"},
      {"Requires at least {} subcommands", "не указана команда"},
      {"Requires at least {} subcommand", "не указана команда"},
      {"Subcommand required", "не указана команда"},
      {"{} is required", "не указан обязательный параметр $1"},
      {"The following arguments were not expected: {}", "лишние аргументы: $1"},
      {"The following argument was not expected: {}", "лишние аргументы: $1"},
      {"Could not convert: {} = {}", "некорректное значение $1: \"$2\""},
      {"The value {} is not an allowed value for {}", "значение $1 недопустимо для $2"},
      {"{}: Value {} not in range {} to {}", "$1: значение $2 вне диапазона $3..$4"},
      {"{}: {} required {} missing", "$1: не указано значение"},
      {"Expected exactly {} arguments to {}, got {}", "$2: ожидается значений: $1, указано: $3"},
      {"Expected at least {} arguments to {}, got {}", "$2: ожидается значений не меньше $1, указано: $3"},
      {"{}: too many inputs for a flag", "$1: флаг не принимает значения"},
      {"{} requires {}", "$1 требует $2"},
      {"{} excludes {}", "$1 несовместим с $2"},
  };
  const std::string message = e.what();
  std::vector<std::string> parts;
  // The patterns are tried in order, and the first match gives the Russian text. For example,
  // "Could not convert: --number = abc" yields "--number" and "abc", which become «некорректное
  // значение --number: "abc"».
  for (const auto& [pattern, text] : rules) {
    if (MatchPattern(pattern, message, parts)) return FillParts(text, parts);
  }
  // An unknown message stays in CLI11's English.
  return message;
}

}  // namespace kelmora::cli
