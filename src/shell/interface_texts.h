#pragma once
// The interface's texts in another language, without Qt. The engine and the Session speak Russian
// (the built-in language) and format their messages before a front end sees them; a front end that
// shows another language passes every text through TranslateText, which looks the whole text up,
// else recognises the formatted texts by their Russian patterns ("Комбинаций: {}") and translates
// the pattern and, in turn, the values put into it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelmora::shell {

// Every Russian text a user may see, as written in the sources (the list lupdate reads).
std::span<const char* const> InterfaceTexts();

// The translation of one whole text as it stands in InterfaceTexts(); nullopt when there is none.
using TextLookup = std::function<std::optional<std::string>(std::string_view)>;

// The text in the lookup's language: the whole text's translation; else the translation of the
// pattern it was formatted from, with each value translated in the same way; else the text's
// paragraphs and lines one by one. A text without Cyrillic letters, or one nobody translated, stays
// as it is.
std::string TranslateText(std::string_view text, const TextLookup& lookup);

// Whether text holds a Cyrillic letter.
bool HasCyrillic(std::string_view text);

}  // namespace kelmora::shell
