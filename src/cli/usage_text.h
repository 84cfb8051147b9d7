#pragma once
// The command line's own texts in the interface language: help labels and usage errors.

#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace kelmora::cli {

// The language of the messages and the help: Russian (the default, whose texts are contracts) or
// English (`--lang en`). Tables on stdout stay as they are in both.
enum class CliLanguage { Russian, English };
void SetCliLanguage(CliLanguage language);
CliLanguage CurrentCliLanguage();
// The language the arguments ask for with "--lang en" or "--lang=en" (read before the parse, so that
// the help and the usage errors already speak it).
CliLanguage LanguageOfArguments(const std::vector<std::string>& args);
// A message or help text in the current language (shell::TranslateText over the English table).
std::string Text(std::string_view text);
// Translates every description, group and footer of app and its subcommands (after they are added).
void TranslateHelp(CLI::App& app);

// Gives the help output of app (and of the subcommands added later) Russian labels and help flags.
void UseRussianHelp(CLI::App& app);
// Puts the subcommands of app, at every depth, into the group "Команды" and their help flags into
// "Параметры" (call after adding them).
void UseRussianSubcommandGroups(CLI::App& app);
// The usage error in Russian ("не указан обязательный параметр --number"); a message it does not
// know is returned as it stands.
std::string UsageErrorText(const CLI::ParseError& e);

}  // namespace kelmora::cli
