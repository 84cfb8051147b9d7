/*
 * Works on combinations of PositionCount values, read and written through CombValue and
 * SetCombValue. It covers positional matching, collecting distinct values, channel numbers and
 * their colours, small stable sorts, parsing value lists, and the add rules of the record arrays
 * used for statistics and ratings. The functions share no state; the anonymous-namespace helpers
 * serve the sorting and the value-list parser. IsCardValue keeps values outside ValueMin..ValueMax
 * away from table lookups, and such values get OutOfRangeColor as their colour.
 */
#include "lottery/comb_ops.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <limits>

#include "support/text.h"

namespace kelmora::lottery {

namespace {

// Indexed by channel number minus one; ChannelNumberColor folds numbers just above the table's
// size back into it once.
constexpr std::array<uint32_t, 19> ChannelColors = {
    0xAAFFAA, 0xFFFFAA, 0xAAFFFF, 0xFFAAAA, 0xAAAAFF, 0xFFD5AA, 0xD5AAFF, 0xD4D4D4, 0xAAD5FF, 0xFFAAD5,
    0xD5FFD5, 0xFFFFD5, 0xD5FFFF, 0xFFD5D5, 0xD5D5FF, 0xFFEAD5, 0xEAD5FF, 0xE9E9E9, 0xD5EAFF};
constexpr uint32_t OutOfRangeColor = 0xFF0000;

// Protects the range form against texts such as "1-2000000000;1" that would exhaust memory.
constexpr int64_t MaxValueListSize = 65536;

bool IsCardValue(int v) { return v >= ValueMin && v <= ValueMax; }

template <typename It>
void InsertionSort(It first, It last) {
  // Swaps only on strict less, so equal elements keep their order; this is what makes SortInts,
  // SortComb and SortNumberSet stable.
  for (It i = first; i != last; ++i) {
    for (It j = i; j != first && *j < *(j - 1); --j) std::iter_swap(j, j - 1);
  }
}

// "a,b;c" with every piece a whole integer; nullopt when any piece is not.
std::optional<TIntArray> ParsePlainList(std::string_view text) {
  TIntArray values;
  for (const std::string& piece : support::Split(text, ",;")) {
    const std::optional<int32_t> v = support::ParseInt(support::Trim(piece));
    // If support::ParseInt rejects any one piece, the whole list is rejected, and ParseValueList
    // then tries the range form.
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

// "a-b;step": a runs to the first "-" that is not the first character, b to the next ";" or ",".
TIntArray ParseRange(std::string_view text) {
  // Searching from index 1 lets a start with a leading minus, e.g. in "-3-3;1" the dash is found
  // at index 2.
  const size_t dash = text.find('-', 1);
  if (text.empty() || dash == std::string_view::npos) return {};
  const size_t sep = text.find_first_of(",;", dash + 1);
  if (sep == std::string_view::npos) return {};
  const std::optional<int32_t> a = support::ParseInt(support::Trim(text.substr(0, dash)));
  const std::optional<int32_t> b = support::ParseInt(support::Trim(text.substr(dash + 1, sep - dash - 1)));
  const std::optional<int32_t> step = support::ParseInt(support::Trim(text.substr(sep + 1)));
  if (!a || !b || !step || *step == 0) return {};
  // Wide arithmetic keeps b - a from overflowing, and the division truncates: "3-8;2" gives
  // (8-3)/2+1 = 3 values 3,5,7, and "9-3;-2" gives 4 values 9,7,5,3.
  const int64_t count = (int64_t{*b} - *a) / *step + 1;
  // A step pointing away from b makes count non-positive and yields the empty array, e.g. "3-9;-1"
  // gives -6/-1... rather (9-3)/-1+1 = -5.
  if (count <= 0 || count > MaxValueListSize) return {};
  TIntArray values;
  values.reserve(static_cast<size_t>(count));
  // Every term lies between a and b, so narrowing back to int32 keeps its value.
  for (int64_t i = 0; i < count; ++i) values.push_back(static_cast<int32_t>(*a + i * *step));
  return values;
}

}  // namespace

int PositionalMatches(TComb a, TComb b) {
  int matches = 0;
  for (int p = 0; p < PositionCount; ++p) {
    if (CombValue(a, p) == CombValue(b, p)) ++matches;
  }
  return matches;
}

TNumberSet MatchedValues(TComb draw, TComb comb) {
  TNumberSet set;
  for (int p = 0; p < PositionCount; ++p) {
    // Values are collected in position order and then sorted, so equal values matched at different
    // positions both appear.
    if (CombValue(draw, p) == CombValue(comb, p)) set.Values[set.Count++] = CombValue(draw, p);
  }
  SortNumberSet(set);
  return set;
}

TNumberSet CombToNumberSet(TComb comb) {
  TNumberSet set;
  set.Count = PositionCount;
  // Values stay in position order here; unlike MatchedValues, this function does not sort.
  for (int p = 0; p < PositionCount; ++p) set.Values[p] = CombValue(comb, p);
  return set;
}

TByteArray CollectDistinctValues(const TCombsArray& combs, int n) {
  TByteArray values;
  // Indexed by the byte value itself, so it covers every possible uint8_t.
  std::bitset<256> seen;
  // An n of zero or less gives an empty result; an n above the array size is cut down to it.
  const size_t limit = n > 0 ? std::min(combs.size(), static_cast<size_t>(n)) : 0;
  // Both loops stop once ValueCount distinct values have been collected.
  for (size_t i = 0; i < limit && values.size() < ValueCount; ++i) {
    for (int p = 0; p < PositionCount && values.size() < ValueCount; ++p) {
      const uint8_t v = CombValue(combs[i], p);
      if (!seen[v]) {
        seen[v] = true;
        values.push_back(v);
      }
    }
  }
  return values;
}

int CountDistinctValues(const TCombsArray& combs, int n) {
  return static_cast<int>(CollectDistinctValues(combs, n).size());
}

bool ContainsValue(int value, TComb comb) {
  for (int p = 0; p < PositionCount; ++p) {
    if (CombValue(comb, p) == value) return true;
  }
  return false;
}

bool ContainsChannel(int channel, TComb comb, int channel_size) {
  for (int p = 0; p < PositionCount; ++p) {
    if (ChannelOf(CombValue(comb, p), channel_size) == channel) return true;
  }
  return false;
}

bool MapsToValue(int value, TComb comb, const TMatrixSegments& table) {
  for (int p = 0; p < PositionCount; ++p) {
    const int v = CombValue(comb, p);
    // IsCardValue keeps v - ValueMin a valid column index of the table.
    if (IsCardValue(v) && table[p][v - ValueMin] == value) return true;
  }
  return false;
}

TComb RotateValues(TComb comb, int k) {
  TComb result = comb;
  for (int p = 0; p < PositionCount; ++p) {
    int v = CombValue(comb, p) + k;
    // A single correction keeps the result in range only while the value starts in range and k
    // lies within plus or minus ValueCount.
    if (v > ValueMax) v -= ValueCount;
    if (v < ValueMin) v += ValueCount;
    result = SetCombValue(result, p, v);
  }
  return result;
}

int ChannelOf(int value, int channel_size) {
  const int size = std::max(channel_size, 1);
  const int offset = value - (ValueMin - 1);
  // Ceiling division that also rounds towards +infinity for values below 7.
  // 64-bit: offset + size - 1 overflows for sizes near the largest int.
  const int64_t wide = size;
  // E.g. with size 3: offset 4 gives (4+2)/3 = 2, offset 0 gives 0, and offset -4 gives -(4/3) =
  // -1.
  return static_cast<int>(offset > 0 ? (offset + wide - 1) / wide : -((-static_cast<int64_t>(offset)) / wide));
}

uint32_t ChannelColor(int value, int channel_size) {
  // Out-of-range values get red whatever the channel size.
  if (!IsCardValue(value)) return OutOfRangeColor;
  return ChannelNumberColor(ChannelOf(value, channel_size));
}

uint32_t ChannelNumberColor(int channel) {
  // Folds once only: channel 20 maps to colour 1 and 38 to colour 19, while 39 becomes 20, stays
  // outside and gets red.
  if (channel > static_cast<int>(ChannelColors.size())) channel -= static_cast<int>(ChannelColors.size());
  if (channel < 1 || channel > static_cast<int>(ChannelColors.size())) return OutOfRangeColor;
  return ChannelColors[channel - 1];
}

void SortInts(TIntArray& values) { InsertionSort(values.begin(), values.end()); }

TComb SortComb(TComb comb) {
  std::array<uint8_t, PositionCount> v{};
  for (int p = 0; p < PositionCount; ++p) v[p] = CombValue(comb, p);
  InsertionSort(v.begin(), v.end());
  return MakeComb(v[0], v[1], v[2], v[3]);
}

void SortNumberSet(TNumberSet& set) {
  // Clamping to 0..4 bounds the sorted range whatever Count holds.
  const int count = std::clamp(set.Count, 0, 4);
  InsertionSort(set.Values.begin(), set.Values.begin() + count);
}

bool Contains(const TByteArray& values, uint8_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

void Append(TByteArray& values, uint8_t value) { values.push_back(value); }

void AppendUnique(TByteArray& values, uint8_t value) {
  if (!Contains(values, value)) values.push_back(value);
}

TIntArray ParseValueList(std::string_view text) {
  // A list that parses but is empty also falls through to the range form.
  if (std::optional<TIntArray> list = ParsePlainList(text); list && !list->empty()) return *list;
  return ParseRange(text);
}

std::string ValueListToText(const TIntArray& values, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    // The separator goes only between values; an empty array gives an empty string.
    if (i > 0) text += separator;
    text += std::to_string(values[i]);
  }
  return text;
}

void AddSimple(TStatSimpleArray& items, int32_t key, int32_t n) {
  for (TStatSimpleRec& item : items) {
    if (item.Key == key) {
      // An existing key gains only a positive n, while a new key is appended with n as given.
      if (n > 0) item.Count += n;
      return;
    }
  }
  items.push_back({key, n});
}

void SortSimple(TStatSimpleArray& items) {
  // Stable, so entries with equal keys keep their insertion order.
  std::stable_sort(items.begin(), items.end(),
                   [](const TStatSimpleRec& a, const TStatSimpleRec& b) { return a.Key < b.Key; });
}

void AddToRatingRow(TRatingRec& item, int matches, Currency profit) {
  // A row read from a hostile file may sit at the limits already: its sums saturate, never wrap.
  const auto add32 = [](int32_t& sum, int32_t v) {
    sum = static_cast<int32_t>(std::clamp<int64_t>(int64_t{sum} + v, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
  };
  add32(item.Count, 1);
  add32(item.SumMatches, matches);
  // matches indexes ByMatches unchecked here; AddRating first limits it to 0..PositionCount.
  add32(item.ByMatches[static_cast<size_t>(matches)], 1);
  // __builtin_add_overflow (GCC and Clang) reports an overflowing sum; the sum is then pinned to
  // the limit on the side of profit's sign, e.g. a positive profit on a sum already at the maximum
  // leaves the maximum.
  if (__builtin_add_overflow(item.Profit, profit, &item.Profit))
    item.Profit = profit > 0 ? std::numeric_limits<Currency>::max() : std::numeric_limits<Currency>::min();
}

void AddRating(TRatingsArray& items, std::string_view name, int matches, Currency profit) {
  // ByMatches has a slot for 0..4 matches only.
  if (matches < 0 || matches > PositionCount) return;
  for (TRatingRec& item : items) {
    // The first row whose name support::SameText matches takes the stake, so a name already
    // present gets no second row.
    if (support::SameText(item.Name, name)) {
      AddToRatingRow(item, matches, profit);
      return;
    }
  }
  // A new row starts with just this stake: count 1, its matches in the sum and in their slot, and
  // its profit.
  TRatingRec item;
  item.Name = std::string(name);
  item.Count = 1;
  item.SumMatches = matches;
  item.ByMatches[matches] = 1;
  item.Profit = profit;
  items.push_back(std::move(item));
}

void AddProfitDraw(TProfitDrawArray& items, int32_t draw, Currency profit) {
  for (TProfitDrawRec& item : items) {
    // The first row with this draw number takes the profit; otherwise a new row is appended.
    if (item.Draw == draw) {
      item.Profit += profit;
      return;
    }
  }
  items.push_back({draw, profit});
}

std::string MatrixSegmentsToText(const TMatrixSegments& segments) {
  std::string text;
  // Rows are written one after another with no separator, one std::to_string per entry.
  for (const auto& row : segments) {
    for (uint8_t entry : row) text += std::to_string(entry);
  }
  return text;
}

TMatrixSegments TextToMatrixSegments(std::string_view text) {
  // Starts from AllSegmentsOne, so any entry the text does not reach keeps that table's value.
  TMatrixSegments segments = AllSegmentsOne();
  for (size_t i = 0; i < PositionCount * ValueCount && i < text.size(); ++i) {
    const char c = text[i];
    // Character i fills row i / ValueCount, column i % ValueCount; non-digits are skipped, and
    // characters past PositionCount * ValueCount are ignored.
    if (c >= '0' && c <= '9') segments[i / ValueCount][i % ValueCount] = static_cast<uint8_t>(c - '0');
  }
  return segments;
}

}  // namespace kelmora::lottery
