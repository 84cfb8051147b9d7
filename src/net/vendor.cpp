/*
 * Implements the catalogue conventions: finding markers ignoring ASCII case, cutting the text
 * between a marker pair and unquoting it, walking the "<row>" entries of a "<result>", and
 * building the identity fields and escaped form values. FindIgnoringCase underlies every lookup.
 * FindPair locates a pair, and TextBetween, CutTextBetween and ForEachAnswerRow differ only in
 * what they do with the piece. AnswerElement reads one named element of a row through TextBetween.
 */
#include "net/vendor.h"

#include <cstring>
#include <random>

#include <fmt/format.h>

#include "support/error.h"
#include "support/text.h"

namespace kelmora::net {

namespace {

// Folds only 'A'..'Z'; bytes of multibyte or Windows-1251 letters are compared exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t FindIgnoringCase(std::string_view text, std::string_view marker, size_t from = 0) {
  // An empty marker is found at `from` when that lies within the text, otherwise nowhere.
  if (marker.empty()) return from <= text.size() ? from : std::string_view::npos;
  const char first = marker[0];
  // True when the first character is not an ASCII letter (for example "<"), so an exact byte
  // search cannot miss a case variant of it.
  const bool caseless_first = FoldAscii(first) == first && !(first >= 'a' && first <= 'z');
  for (size_t i = from; i + marker.size() <= text.size(); ++i) {
    if (caseless_first) {
      // Markers begin with "<": memchr skips to the candidates, which keeps long answers fast.
      const void* at = std::memchr(text.data() + i, first, text.size() - marker.size() + 1 - i);
      if (!at) return std::string_view::npos;
      i = static_cast<size_t>(static_cast<const char*>(at) - text.data());
    }
    size_t k = 0;
    while (k < marker.size() && FoldAscii(text[i + k]) == FoldAscii(marker[k])) ++k;
    if (k == marker.size()) return i;
  }
  return std::string_view::npos;
}

// Finds the pair; returns false when the start marker is missing. `piece` is the untrimmed text
// between the markers, `after` the position just past the end marker.
bool FindPair(std::string_view text, std::string_view start, std::string_view end, std::string_view& piece,
              size_t& after) {
  const size_t s = FindIgnoringCase(text, start);
  if (s == std::string_view::npos) return false;
  const size_t from = s + start.size();
  // The end marker is searched only after the start marker, so "<a>x</a>" gives "x" even if "</a>"
  // also occurs earlier.
  const size_t e = FindIgnoringCase(text, end, from);
  if (e == std::string_view::npos)
    support::Fail("Не удалось найти пару идентификаторов \"{1}\" - \"{2}\" в тексте\r\r[{0}]!", text, start, end);
  piece = text.substr(from, e - from);
  after = e + end.size();
  return true;
}

std::string Unquote(std::string_view piece) {
  piece = support::Trim(piece);
  // A piece without a quote at both ends, or shorter than two characters, is returned trimmed but
  // otherwise unchanged.
  if (piece.size() < 2 || piece.front() != '"' || piece.back() != '"') return std::string(piece);
  std::string out;
  const std::string_view inner = piece.substr(1, piece.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    // Each doubled quote becomes one: the inner text a""b (quotes included) becomes a"b.
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::string NewInstallId() {
  std::random_device device;
  // The 64-bit generator is seeded from two random_device draws, one shifted into the high half.
  std::mt19937_64 random(static_cast<uint64_t>(device()) << 32 ^ device());
  uint8_t b[16];
  for (int i = 0; i < 16; i += 8) {
    const uint64_t v = random();
    // Each draw fills eight bytes, lowest byte first; two draws give the 16 bytes.
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  // The 16 bytes are printed as 8-4-4-4-12 uppercase hex groups, with the literal braces escaped
  // as "{{" and "}}".
  return fmt::format("{{{:02X}{:02X}{:02X}{:02X}-{:02X}{:02X}-{:02X}{:02X}-{:02X}{:02X}-{:02X}{:02X}{:02X}{:02X}{:02X}{:02X}}}",
                     b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                     b[15]);
}

TFormFields IdentityFields(const TUserIdentity& identity, int lcid) {
  return {fmt::format("appid={}", identity.AppId),
          fmt::format("appver={}", identity.AppVer),
          fmt::format("hwdid={}", identity.InstallId),
          fmt::format("cl_name={}", CEscape(identity.UserName)),
          fmt::format("cl_mail={}", CEscape(identity.UserMail)),
          fmt::format("cl_lcid={}", lcid)};
}

std::string CEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Codes 0..6 become a backslash and a digit: byte 3 becomes the two characters \3.
    if (code <= 6) {
      out += '\\';
      out += static_cast<char>('0' + code);
      continue;
    }
    switch (code) {
      case 7: out += "\\a"; break;
      case 8: out += "\\b"; break;
      case 9: out += "\\t"; break;
      case 10: out += "\\n"; break;
      case 11: out += "\\v"; break;
      case 12: out += "\\f"; break;
      case 13: out += "\\r"; break;
      case 27: out += "\\e"; break;
      case '"':
      case '\'':
      case '?':
      case '\\':
        out += '\\';
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

bool HasMarker(std::string_view text, std::string_view marker) {
  return FindIgnoringCase(text, marker) != std::string_view::npos;
}

std::string TextBetween(std::string_view text, std::string_view start, std::string_view end) {
  std::string_view piece;
  size_t after = 0;
  if (!FindPair(text, start, end, piece, after)) return {};
  return Unquote(piece);
}

std::string CutTextBetween(std::string& text, std::string_view start, std::string_view end) {
  std::string_view piece;
  size_t after = 0;
  if (!FindPair(text, start, end, piece, after)) return {};
  std::string result = Unquote(piece);
  text.erase(0, after);
  return result;
}

bool ForEachAnswerRow(std::string_view answer, const std::function<bool(const std::string& row)>& take) {
  // Without "<result>" nothing is called and false tells the caller it was not a catalogue answer.
  if (!HasMarker(answer, "<result>")) return false;
  const std::string result = TextBetween(answer, "<result>", "</result>");
  // Walks by position: cutting the front of the text after every row would make a long answer
  // quadratic.
  std::string_view rest = result;
  std::string_view piece;
  size_t after = 0;
  // `rest` only narrows a view over `result`, so each row costs its own length and nothing is
  // copied or erased.
  while (FindPair(rest, "<row>", "</row>", piece, after)) {
    const std::string row = Unquote(piece);
    rest.remove_prefix(after);
    // The error check comes before `take`, so a failing row is never handed on and the rows before
    // it stay taken.
    const std::string error = AnswerElement(row, "error");
    if (!error.empty()) support::Fail("{}", error);
    if (!take(row)) break;
  }
  // True even when the result holds no rows.
  return true;
}

void RequireCatalogueAnswer(const THttpAnswer& answer) {
  if (!HasMarker(answer.Body, "<result>"))
    support::Fail("Не удалось прочитать ответ сервера, это не ответ каталога: {}", DescribeAnswer(answer.Status, answer.Body));
}

std::vector<std::string> ReadAnswerRows(std::string_view answer) {
  std::vector<std::string> rows;
  ForEachAnswerRow(answer, [&rows](const std::string& row) {
    rows.push_back(row);
    return true;
  });
  return rows;
}

std::string AnswerElement(std::string_view row, std::string_view name) {
  // The markers are built on the stack: a list reads some twenty elements of every row.
  char start[64], end[64];
  // Names too long for the stack buffers (over 61 characters) are formatted on the heap instead.
  if (name.size() + 3 > sizeof start) return TextBetween(row, fmt::format("<{}>", name), fmt::format("</{}>", name));
  start[0] = '<';
  std::memcpy(start + 1, name.data(), name.size());
  start[name.size() + 1] = '>';
  end[0] = '<';
  end[1] = '/';
  std::memcpy(end + 2, name.data(), name.size());
  end[name.size() + 2] = '>';
  // For name "id" the markers are the 4 bytes "<id>" and the 5 bytes "</id>".
  return TextBetween(row, std::string_view(start, name.size() + 2), std::string_view(end, name.size() + 3));
}

}  // namespace kelmora::net
