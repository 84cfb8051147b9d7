#include "shell/interface_texts.h"

#include <algorithm>
#include <vector>

namespace kelmora::shell {

namespace {

// The marker lupdate recognises; here it only lists the texts.
#define QT_TRANSLATE_NOOP(context, text) text
const char* const Texts[] = {
#include "shell/interface_texts.inc"
};
#undef QT_TRANSLATE_NOOP

// A pattern cut into literal pieces with a value between each two: fmt's "{}" and "{:.0f}", the
// system's "%d", "%s" and "%0:d", Qt's "%1". "{{", "}}" and "%%" stand for one brace or percent.
struct Pattern {
  std::string_view Source;
  std::vector<std::string> Pieces;  // holes = Pieces.size() - 1
  size_t Fixed = 0;                 // letters of the pieces, the longer patterns are tried first
};

std::vector<std::string> Cut(std::string_view text) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      pieces.back() += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t j = i + 1;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      if (j < text.size() && text[j] == ':') j = text.find('}', j);
      if (j != std::string_view::npos && j < text.size() && text[j] == '}') {
        pieces.emplace_back();
        i = j + 1;
        continue;
      }
    }
    if (c == '%' && i + 1 < text.size()) {
      // "%%s" is a value put in by a second formatting ("Метод шинковки %0:d: %%s").
      if (text[i + 1] == '%' && i + 2 < text.size() && (text[i + 2] == 's' || text[i + 2] == 'd')) {
        pieces.emplace_back();
        i += 3;
        continue;
      }
      if (text[i + 1] == '%') {
        pieces.back() += '%';
        i += 2;
        continue;
      }
      if (text[i + 1] >= '1' && text[i + 1] <= '9' && (i + 2 >= text.size() || text[i + 2] < '0' || text[i + 2] > '9')) {
        pieces.emplace_back();
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ':' || text[j] == '.' || text[j] == '-')) ++j;
      if (j < text.size() && (text[j] == 'd' || text[j] == 's' || text[j] == 'f')) {
        pieces.emplace_back();
        i = j + 1;
        continue;
      }
    }
    pieces.back() += c;
    ++i;
  }
  return pieces;
}

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> out;
    for (const char* source : Texts) {
      std::vector<std::string> pieces = Cut(source);
      if (pieces.size() < 2) continue;
      size_t fixed = 0;
      for (const auto& piece : pieces) fixed += piece.size();
      out.push_back({source, std::move(pieces), fixed});
    }
    std::stable_sort(out.begin(), out.end(), [](const Pattern& a, const Pattern& b) { return a.Fixed > b.Fixed; });
    return out;
  }();
  return patterns;
}

// Matches text from position at against pieces[k..]; the values go to values.
bool Match(const std::vector<std::string>& pieces, size_t k, std::string_view text, size_t at,
           std::vector<std::string_view>& values) {
  const std::string& piece = pieces[k];
  if (text.compare(at, piece.size(), piece) != 0) return false;
  at += piece.size();
  if (k + 1 == pieces.size()) return at == text.size();
  const std::string& next = pieces[k + 1];
  if (k + 2 == pieces.size()) {  // the last value runs up to the final piece
    if (text.size() < at + next.size() || text.compare(text.size() - next.size(), next.size(), next) != 0) return false;
    values.push_back(text.substr(at, text.size() - next.size() - at));
    return true;
  }
  for (size_t end = text.find(next, at); end != std::string_view::npos; end = text.find(next, end + 1)) {
    values.push_back(text.substr(at, end - at));
    if (Match(pieces, k + 1, text, end, values)) return true;
    values.pop_back();
    if (next.empty()) break;  // two values side by side: the first takes nothing
  }
  return false;
}

std::string Fill(std::string_view translation, const std::vector<std::string>& values) {
  const std::vector<std::string> pieces = Cut(translation);
  std::string out = pieces.front();
  for (size_t i = 1; i < pieces.size(); ++i) {
    if (i - 1 < values.size()) out += values[i - 1];
    out += pieces[i];
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

std::string Translate(std::string_view text, const TextLookup& lookup, int depth);

// Translates the parts of text between the separators, keeping them.
std::optional<std::string> TranslateParts(std::string_view text, std::string_view separator, const TextLookup& lookup,
                                          int depth) {
  if (text.find(separator) == std::string_view::npos) return std::nullopt;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      out += Translate(text.substr(start), lookup, depth);
      break;
    }
    // A text the sources end with the separator ("...тиражах:\r\r" and a list after it).
    if (auto with_separator = lookup(text.substr(start, end + separator.size() - start))) {
      out += *with_separator;
    } else {
      out += Translate(text.substr(start, end - start), lookup, depth);
      out += separator;
    }
    start = end + separator.size();
  }
  return out;
}

std::string Translate(std::string_view text, const TextLookup& lookup, int depth) {
  if (!HasCyrillic(text) || depth > 4) return std::string(text);
  if (auto whole = lookup(text)) return *whole;
  // Surrounding blanks and line breaks are the layout's, not the text's.
  size_t first = 0, last = text.size();
  while (first < last && IsSpace(text[first])) ++first;
  while (last > first && IsSpace(text[last - 1])) --last;
  if (first > 0 || last < text.size()) {
    return std::string(text.substr(0, first)) + Translate(text.substr(first, last - first), lookup, depth) +
           std::string(text.substr(last));
  }
  // A caption with a colon after it ("Числа тиража:").
  if (text.back() == ':') {
    const std::string_view caption = text.substr(0, text.size() - 1);
    if (std::string found = Translate(caption, lookup, depth + 1); found != caption) return found + ":";
  }
  std::vector<std::string_view> values;
  for (const Pattern& pattern : Patterns()) {
    values.clear();
    if (!Match(pattern.Pieces, 0, text, 0, values)) continue;
    const auto translation = lookup(pattern.Source);
    if (!translation) continue;
    std::vector<std::string> translated;
    for (std::string_view value : values) translated.push_back(Translate(value, lookup, depth + 1));
    return Fill(*translation, translated);
  }
  // The statistic names of the selectors wrap the caption: "{ num } Числа тиража [ N ]".
  for (std::string_view frame : {"{{ {} }} {} [ {} ]", "{{ {} }} {}", "{} [ {} ]"}) {
    values.clear();
    if (!Match(Cut(frame), 0, text, 0, values)) continue;
    std::vector<std::string> translated;
    for (std::string_view value : values) translated.push_back(Translate(value, lookup, depth + 1));
    return Fill(frame, translated);
  }
  for (std::string_view separator : {"\r\r", "\r", "\n"}) {
    if (auto parts = TranslateParts(text, separator, lookup, depth)) return *parts;
  }
  return std::string(text);
}

}  // namespace

std::span<const char* const> InterfaceTexts() { return Texts; }

bool HasCyrillic(std::string_view text) {
  // U+0400..U+04FF are 0xD0 0x80 .. 0xD3 0xBF in UTF-8.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xD0 && c <= 0xD3) return true;
  }
  return false;
}

std::string TranslateText(std::string_view text, const TextLookup& lookup) { return Translate(text, lookup, 0); }

}  // namespace kelmora::shell
