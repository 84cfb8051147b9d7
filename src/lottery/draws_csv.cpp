/*
 * Converts the draws archive to and from two text forms: a semicolon-separated export that
 * DrawsToCsv writes and ImportDrawsText reads back, and the operator's comma-separated results
 * file that ReadResultsText reads. Both readers convert each raw line from Windows-1251 to UTF-8,
 * split it into fields and build records through MakeDraw. MakeDraw trims and parses the four
 * values and cuts the date to at most 10 Windows-1251 bytes. Import appends to an existing array
 * and keeps a set of known numbers to drop repeats. The results reader builds a new array newest
 * first and reverses it, so both leave draws oldest first.
 */
#include "lottery/draws_csv.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::lottery {

namespace {

// Same width as the date field of the binary record in draws.cpp, so a date taken from text fits
// the archive.
constexpr size_t DateTextSize = 10;

// Every byte up to and including space separates fields, tabs and other control characters too;
// the unsigned cast keeps bytes above 127 from ever counting as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Doubles each quote inside the text, the form TakeQuoted undoes: the text a"b is written as
// "a""b".
std::string QuoteField(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// A quoted field starting at text[pos] == '"'; a doubled quote is one quote, a missing closing
// quote takes the rest of the line. pos ends after the closing quote.
std::string TakeQuoted(std::string_view text, size_t& pos) {
  std::string field;
  ++pos;
  while (pos < text.size()) {
    if (text[pos] == '"') {
      ++pos;
      // A quote followed by anything but a second quote closes the field; a pair falls through and
      // appends one quote, so "a""b" yields a"b with pos after the last quote.
      if (pos >= text.size() || text[pos] != '"') break;
    }
    field += text[pos++];
  }
  return field;
}

// Fields arrive in s, h, d, c order, so each caller reorders its columns to fit; the values are
// not range-checked here, which is why ImportDrawsText runs IsCardComb on the result.
TDrawRec MakeDraw(int32_t number, std::string_view date, std::string_view s, std::string_view h,
                  std::string_view d, std::string_view c) {
  TDrawRec draw;
  draw.Number = number;
  draw.Values = MakeComb(TextToValue(support::Trim(s)), TextToValue(support::Trim(h)),
                         TextToValue(support::Trim(d)), TextToValue(support::Trim(c)));
  draw.Date = support::CutToCp1251Bytes(date, DateTextSize);
  return draw;
}

// Any byte outside 7..14, including 0, rejects the whole combination.
bool IsCardComb(TComb comb) {
  for (int p = 0; p < PositionCount; ++p) {
    const int v = CombValue(comb, p);
    if (v < ValueMin || v > ValueMax) return false;
  }
  return true;
}

}  // namespace

// Lines are built in UTF-8 and converted once at the end, so the file is Windows-1251 as
// ImportDrawsText expects.
std::string DrawsToCsv(const TDrawsArray& draws) {
  std::string text;
  for (const TDrawRec& draw : draws) {
    text += fmt::format("{};{};{};{};{};{}\r\n", draw.Number, QuoteField(draw.Date),
                        ValueToText(CombValue(draw.Values, 0)), ValueToText(CombValue(draw.Values, 1)),
                        ValueToText(CombValue(draw.Values, 2)), ValueToText(CombValue(draw.Values, 3)));
  }
  return support::Utf8ToCp1251(text);
}

void ExportDrawsFile(const std::filesystem::path& path, const TDrawsArray& draws) {
  support::WriteFileAtomic(path, DrawsToCsv(draws));
}

std::vector<std::string> SplitImportLine(std::string_view line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  const auto skip_blanks = [&] {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
  };
  skip_blanks();
  while (pos < line.size()) {
    if (line[pos] == '"') {
      fields.push_back(TakeQuoted(line, pos));
    } else {
      const size_t start = pos;
      while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ';') ++pos;
      fields.emplace_back(line.substr(start, pos - start));
    }
    skip_blanks();
    // Only a ';' that is the very last character adds an empty field here; in "a;;b" the empty
    // middle field comes on the next pass, when the unquoted branch stops at once on the second
    // ';'.
    if (pos < line.size() && line[pos] == ';') {
      if (pos + 1 == line.size()) fields.emplace_back();
      ++pos;
      skip_blanks();
    }
  }
  return fields;
}

int ImportDrawsText(TDrawsArray& draws, std::string_view bytes, TImportReport* report) {
  std::unordered_set<int32_t> known;
  known.reserve(draws.size() * 2);
  for (const TDrawRec& draw : draws) known.insert(draw.Number);
  int appended = 0;
  int line_number = 0;
  // Counts every rejected line but keeps the number and text of the first one only; without a
  // report, lines are still skipped.
  const auto skip = [&](std::string_view line) {
    if (!report) return;
    if (report->Skipped++ == 0) {
      report->FirstBadLine = line_number;
      report->FirstBadText = std::string(line);
    }
  };
  for (const std::string& raw : support::SplitLines(bytes)) {
    ++line_number;
    const std::string utf8 = support::Cp1251ToUtf8(raw);
    const std::string_view line = support::Trim(utf8);
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitImportLine(line);
    TDrawRec draw;
    if (f.size() == 5) {
      // The number is count+1 taken before appending: with 3 draws held, successive new lines get
      // 4, 5 and so on, while a line whose number is already known leaves the count, and so the
      // next number, unchanged.
      draw = MakeDraw(static_cast<int32_t>(draws.size()) + 1, f[0], f[1], f[2], f[3], f[4]);
    } else if (f.size() == 6) {
      // An unreadable number becomes 0, which the check below rejects as not above 0.
      draw = MakeDraw(support::ParseInt(f[0]).value_or(0), f[1], f[2], f[3], f[4], f[5]);
    } else {
      skip(line);
      continue;
    }
    // A value that is not a card would enter the archive as a corrupted draw.
    if (draw.Number <= 0 || !IsCardComb(draw.Values)) {
      skip(line);
      continue;
    }
    // A number already in the archive or earlier in this text is dropped without counting as
    // skipped; the first line carrying a number wins.
    if (known.insert(draw.Number).second) {
      draws.push_back(std::move(draw));
      ++appended;
    }
  }
  return appended;
}

int ImportDrawsFile(TDrawsArray& draws, const std::filesystem::path& path, TImportReport* report) {
  const std::vector<uint8_t> bytes = support::ReadFileBytes(path);
  return ImportDrawsText(draws, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), report);
}

TDrawsArray ReadResultsText(std::string_view bytes, int32_t first_wanted, TResultsReport* report) {
  TDrawsArray collected;
  const std::vector<std::string> lines = support::SplitLines(bytes);
  TResultsReport stop;
  for (size_t i = 1; i < lines.size(); ++i) {  // line 0 is the header
    const std::string line = support::Cp1251ToUtf8(lines[i]);
    if (support::Trim(line).empty()) continue;
    // Once the order has broken, every remaining non-empty line is only counted.
    if (stop.FirstLeftLine > 0) {
      ++stop.LinesLeft;
      continue;
    }
    std::vector<std::string> f = support::SplitWords(line, ",");
    if (f.size() < 6) f.resize(6);  // missing values read as 0
    const int32_t number = support::ParseInt(support::Trim(f[1])).value_or(0);
    // The file runs newest first, so the first number below first_wanted starts the draws already
    // known; this ends reading without filling the report.
    if (number < first_wanted) break;
    // Taking a number again would break every lookup by number; the older lines are left.
    if (!collected.empty() && number >= collected.back().Number) {
      stop = {1, static_cast<int>(i) + 1, number, collected.back().Number};
      continue;
    }
    // The columns are date,number,c,d,h,s, so fields 5, 4, 3, 2 become s, h, d, c.
    collected.push_back(MakeDraw(number, f[0], f[5], f[4], f[3], f[2]));
  }
  if (report) *report = stop;
  // Collected newest first; reversing makes the numbers ascend as the archive keeps them.
  std::reverse(collected.begin(), collected.end());
  return collected;
}

// A missing file gives an empty result and a cleared report rather than an error.
TDrawsArray ReadResultsFile(const std::filesystem::path& path, int32_t first_wanted, TResultsReport* report) {
  if (!support::FileExists(path)) {
    if (report) *report = {};
    return {};
  }
  return ReadResultsText(support::ReadFileText(path), first_wanted, report);
}

// LinesLeft of 0 means the order never broke, so the caller gets an empty text and has nothing to
// show.
std::string ResultsReportText(const TResultsReport& report) {
  if (report.LinesLeft <= 0) return {};
  return fmt::format("{} строк пропущено: номера тиражей повторяются (строка {}: тираж {} после тиража {}).",
                     report.LinesLeft, report.FirstLeftLine, report.Number, report.Previous);
}

}  // namespace kelmora::lottery
