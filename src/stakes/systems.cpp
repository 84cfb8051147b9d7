/*
 * Turns system files, rows of four position numbers, into combinations of card values.
 * SystemFilesFor finds candidate files by name, and LoadSystemFor reads the first in sorted order
 * through ApplySystemRows, which maps each row's positions onto the values DistinctListValues
 * gathered from a list. NormaliseSystemRows tidies an edited rows field and measures the span of
 * its numbers. Read and parse failures are caught in LoadSystemFor and returned as text rather
 * than thrown.
 */
#include "stakes/systems.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "support/error.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::stakes {

std::string SystemFileName(int nums, int olap, int32_t id) {
  return fmt::format("{}-{:02d}-{}_{:04d}.dat", SystemCombLength, nums, olap, id);
}

bool IsSystemFileFor(std::string_view name, int n) {
  // "4-NN-*_*.dat": the fixed head, then anything holding an "_", then the extension.
  const std::string head = fmt::format("{}-{:02d}-", SystemCombLength, n);
  constexpr std::string_view Tail = ".dat";
  // The shortest possible match is the head, one "_" and ".dat"; rejecting shorter names also
  // keeps the substr calls below in range.
  if (name.size() < head.size() + 1 + Tail.size()) return false;
  if (name.substr(0, head.size()) != head) return false;
  // Only the extension goes through SameText; the head must match byte for byte.
  if (!support::SameText(name.substr(name.size() - Tail.size()), Tail)) return false;
  const std::string_view middle = name.substr(head.size(), name.size() - head.size() - Tail.size());
  // For "4-08-2_0037.dat" and n 8 the middle is "2_0037", which holds the required "_".
  return middle.find('_') != std::string_view::npos;
}

std::vector<std::filesystem::path> SystemFilesFor(const std::filesystem::path& folder, int n) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // A failure opening or stepping the folder ends the loop quietly, so a missing folder gives an
  // empty list; an entry whose type query fails is skipped.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && IsSystemFileFor(it->path().filename().string(), n)) found.push_back(it->path());
  }
  // LoadSystemFor takes the front, so when several files exist for n the lowest name wins.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> SystemRowWords(std::string_view line) {
  return support::SplitWords(line, SystemRowSeparators);
}

TSystemRows NormaliseSystemRows(std::string_view text) {
  TSystemRows out;
  int low = 0, high = 0;
  for (const std::string& raw : support::SplitLines(text)) {
    const auto words = SystemRowWords(support::Trim(raw));
    // Lines that are not exactly four words, or that hold a non-numeric word, are dropped without
    // any error.
    if (words.size() != SystemCombLength) continue;
    std::array<int, SystemCombLength> numbers{};
    bool numeric = true;
    for (size_t k = 0; k < words.size() && numeric; ++k) {
      const auto v = support::ParseInt(words[k]);
      numeric = v.has_value();
      if (numeric) numbers[k] = *v;
    }
    if (!numeric) continue;
    // The first kept row seeds low and high, so the initial zeros never count as numbers.
    if (out.Rows.empty()) low = high = numbers[0];
    for (const int v : numbers) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
    out.Rows.push_back(fmt::format("{:02d} {:02d} {:02d} {:02d}", numbers[0], numbers[1], numbers[2], numbers[3]));
  }
  out.CSize = static_cast<int>(out.Rows.size());
  // Wide, then saturated: numbers at both ends of int would wrap the span.
  const int64_t span = out.Rows.empty() ? 0 : int64_t{high} - low + 1;
  // Rows using numbers 3 through 8 give a span of 8 - 3 + 1 = 6.
  out.Nums = static_cast<int>(std::min<int64_t>(span, std::numeric_limits<int>::max()));
  return out;
}

std::vector<uint8_t> DistinctListValues(const lottery::TCombsArray& combs) {
  std::vector<uint8_t> values;
  // Indexing by uint8_t covers every possible value. Once ValueCount distinct values are found the
  // scan stops, and later combinations are not looked at.
  std::array<bool, 256> seen{};
  for (const lottery::TComb comb : combs) {
    for (int p = 0; p < lottery::PositionCount; ++p) {
      const uint8_t v = lottery::CombValue(comb, p);
      if (seen[v]) continue;
      seen[v] = true;
      values.push_back(v);
      if (values.size() == static_cast<size_t>(lottery::ValueCount)) return values;
    }
  }
  return values;
}

lottery::TComb AscendingComb(lottery::TComb comb) {
  std::array<uint8_t, 4> v{};
  for (int p = 0; p < lottery::PositionCount; ++p) v[static_cast<size_t>(p)] = lottery::CombValue(comb, p);
  // After sorting, the smallest value lands in position 0 of the rebuilt combination.
  std::sort(v.begin(), v.end());
  return lottery::MakeComb(v[0], v[1], v[2], v[3]);
}

namespace {

// A piece of a system file as a message may show it: at most 40 characters, anything that is not
// printable ASCII as "?", so a garbage file's bytes never reach the screen.
std::string ShownPiece(std::string_view text) {
  constexpr size_t Max = 40;
  std::string shown;
  for (size_t i = 0; i < text.size() && i < Max; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Control characters and every byte from 0x7F up become "?".
    shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  if (text.size() > Max) shown += "...";
  return shown;
}

}  // namespace

lottery::TCombsArray ApplySystemRows(std::string_view text, const std::vector<uint8_t>& values) {
  lottery::TCombsArray combs;
  const int n = static_cast<int>(values.size());
  const auto lines = support::SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = support::Trim(lines[i]);
    if (line.empty()) continue;
    // The number counts blank lines too, so a message names the line as it stands in the file.
    const size_t number = i + 1;
    // The limit is checked only when one more non-blank line arrives, so exactly SystemRowsMax
    // rows still pass.
    if (combs.size() == SystemRowsMax)
      support::Fail("Система содержит более {} комбинаций (строка {}): такой системы для 4 позиций не бывает!",
                    SystemRowsMax, number);
    const auto words = SystemRowWords(line);
    if (words.size() != SystemCombLength)
      support::Fail("Строка {} системы \"{}\": нужно 4 номера позиций, указано {}!", number, ShownPiece(line),
                    words.size());
    lottery::TComb comb = 0;
    for (int k = 0; k < SystemCombLength; ++k) {
      const auto position = support::ParseInt(words[static_cast<size_t>(k)]);
      if (!position)
        support::Fail("Строка {} системы \"{}\": \"{}\" не является числом!", number, ShownPiece(line),
                      ShownPiece(words[static_cast<size_t>(k)]));
      // A position beyond the values would stake a value that is not in the list.
      if (*position < 1 || *position > n)
        support::Fail("Строка {} системы \"{}\": номер позиции {} вне диапазона 1..{}!", number, ShownPiece(line),
                      *position, n);
      // With values {2, 5, 9}, the row "3 1 1 2" gives 9, 2, 2, 5 in positions 0 to 3; positions
      // may repeat.
      comb = lottery::SetCombValue(comb, k, values[static_cast<size_t>(*position - 1)]);
    }
    combs.push_back(comb);
  }
  return combs;
}

std::string SystemNotFoundText(int n) {
  return fmt::format("Система для {} чисел не найдена или не загружена на компьютер!", n);
}

std::string SystemNotFoundBoxText(int n) {
  std::string text = SystemNotFoundText(n);
  text +=
      "\r\rПеред системной игрой необходимо предварительно загрузить системы на Ваш компьютер через меню "
      "\"Системы\" - \"Загрузить\".";
  return text;
}

TSystemLoad LoadSystemFor(const std::filesystem::path& folder, const std::vector<uint8_t>& values) {
  TSystemLoad load;
  const int n = static_cast<int>(values.size());
  const auto files = SystemFilesFor(folder, n);
  if (files.empty()) {
    load.Failure = SystemNotFoundText(n);
    return load;
  }
  load.Found = true;
  load.File = files.front();
  try {
    load.Combs = ApplySystemRows(support::ReadFileText(load.File, SystemFileLimit), values);
    // A file of only blank lines parses to nothing and is reported as a failure, with Found still
    // true.
    if (load.Combs.empty()) load.Failure = fmt::format("Система \"{}\" не содержит ни одной комбинации!", load.File.filename().string());
  } catch (const std::exception& e) {
    // Combs is left empty on any failure, while Found stays true because the file was found.
    load.Combs.clear();
    load.Failure = e.what();
  }
  return load;
}

std::string SystemStakeName(int n, bool whole, const std::filesystem::path& file) {
  // The stem drops both the folder and the ".dat" extension from the name shown.
  const std::string stem = file.stem().string();
  return whole ? fmt::format("Системная игра для {} чисел [вся система]: {}", n, stem)
               : fmt::format("Системная игра для {} чисел [комбинации]: {}", n, stem);
}

}  // namespace kelmora::stakes
