#include "views/repeats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <random>

#include <fmt/format.h>

namespace kelmora::views {

namespace {

constexpr int MaxMatchCount = lottery::PositionCount;

// Positions in which two combinations hold the same value: the zero bytes of a ^ b (a value is one
// byte per position), counted without a branch or a library call (the build targets x86-64 without
// POPCNT), since the pair loop runs length x deep times.
inline uint8_t Matches(uint32_t a, uint32_t b) {
  const uint32_t x = a ^ b;
  const uint32_t high_set_when_nonzero = ((x & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | x;
  const uint32_t one_per_zero_byte = (~high_set_when_nonzero & 0x80808080u) >> 7;
  return static_cast<uint8_t>((one_per_zero_byte * 0x01010101u) >> 24);
}

// The archive's values in one array: the pair loop then reads 4 bytes per draw and vectorises.
std::vector<uint32_t> ValuesOf(const lottery::TDrawsArray& draws) {
  std::vector<uint32_t> values(draws.size());
  for (size_t i = 0; i < draws.size(); ++i) values[i] = draws[i].Values;
  return values;
}

// The window's bounds: draws oldest..high are examined, each against up to `deep` draws before it.
struct Bounds {
  int64_t High, Oldest, Deep;
};
Bounds BoundsOf(const lottery::TDrawsArray& draws, int64_t length, int64_t deep) {
  const int64_t high = static_cast<int64_t>(draws.size()) - 1;
  return {high, std::max<int64_t>(0, high - std::max<int64_t>(length, 0) + 1), std::max<int64_t>(deep, 0)};
}

// Draw p against the draws p-1 down to max(0, p - deep): for each match count 1..4 the earlier
// draws' indices with it, newest first, and the order in which the counts first occur going back.
// Both loops are free of data-dependent branches: a pair matches at random, and a mispredicted
// branch per pair cost more than the pair's work.
struct DrawPass {
  std::vector<uint8_t> Match;  // oldest first
  std::array<std::vector<int32_t>, MaxMatchCount + 1> Index;
  std::array<int32_t, MaxMatchCount + 1> Count{};
  std::array<int, MaxMatchCount> Order{};
  int Rows = 0;

  void Run(const std::vector<uint32_t>& values, int64_t p, int64_t deep) {
    const size_t span = static_cast<size_t>(std::min(p, deep));
    const size_t base = static_cast<size_t>(p) - span;
    const uint32_t own = values[static_cast<size_t>(p)];
    Match.resize(span);
    for (size_t j = 0; j < span; ++j) Match[j] = Matches(own, values[base + j]);
    for (int m = 1; m <= MaxMatchCount; ++m) Index[m].resize(span);
    int32_t* i1 = Index[1].data();
    int32_t* i2 = Index[2].data();
    int32_t* i3 = Index[3].data();
    int32_t* i4 = Index[4].data();
    size_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    for (size_t j = span; j-- > 0;) {
      const uint8_t m = Match[j];
      const int32_t q = static_cast<int32_t>(base + j);
      i1[n1] = q;
      n1 += m == 1;
      i2[n2] = q;
      n2 += m == 2;
      i3[n3] = q;
      n3 += m == 3;
      i4[n4] = q;
      n4 += m == 4;
    }
    Count = {0, static_cast<int32_t>(n1), static_cast<int32_t>(n2), static_cast<int32_t>(n3), static_cast<int32_t>(n4)};
    // At most four rows: insertion by the first occurrence, the newest (largest index) first.
    Rows = 0;
    for (int m = 1; m <= MaxMatchCount; ++m) {
      if (Count[m] == 0) continue;
      int r = Rows++;
      for (; r > 0 && Index[Order[r - 1]][0] < Index[m][0]; --r) Order[r] = Order[r - 1];
      Order[r] = m;
    }
  }
};

}  // namespace

TRepeats BuildRepeats(const lottery::TDrawsArray& draws, int64_t length, int64_t deep,
                      const std::function<bool(int)>& step) {
  TRepeats out;
  out.Deep = deep;
  const Bounds b = BoundsOf(draws, length, deep);
  const std::vector<uint32_t> values = ValuesOf(draws);
  DrawPass pass;
  int examined = 0;
  for (int64_t p = b.High; p >= b.Oldest; --p) {
    if (step && !step(++examined)) break;
    pass.Run(values, p, b.Deep);
    for (int r = 0; r < pass.Rows; ++r) {
      const int m = pass.Order[r];
      out.Rows.push_back({draws[static_cast<size_t>(p)].Number, m, pass.Count[m], static_cast<int32_t>(p)});
      out.MaxMatches = std::max(out.MaxMatches, m);
    }
  }
  return out;
}

std::string RepeatDrawsText(const lottery::TDrawsArray& draws, const TRepeats& repeats, const TRepeatRow& row) {
  if (row.Index < 0 || static_cast<size_t>(row.Index) >= draws.size() || row.Matches < 1 ||
      row.Matches > MaxMatchCount)
    return {};
  std::string list;
  const uint32_t own = draws[static_cast<size_t>(row.Index)].Values;
  const int64_t last = std::max<int64_t>(0, row.Index - std::max<int64_t>(repeats.Deep, 0));
  for (int64_t q = row.Index - 1; q >= last; --q) {
    const auto& draw = draws[static_cast<size_t>(q)];
    if (Matches(own, draw.Values) != row.Matches) continue;
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, draw.Number).ptr;
    if (!list.empty()) list += ' ';
    list.append(buffer, end);
  }
  return list;
}

void ForEachRepeatRow(const lottery::TDrawsArray& draws, int64_t length, int64_t deep,
                      const std::function<void(const TRepeatRow&, std::string_view list)>& row) {
  const Bounds b = BoundsOf(draws, length, deep);
  if (b.High < 0) return;
  const std::vector<uint32_t> values = ValuesOf(draws);
  // Every number that can be listed, formatted once with its leading space in a slot of 16 bytes:
  // a list is then a run of fixed-size copies (the lists of a long archive hold tens of millions of
  // numbers). A 32-bit number with its space and sign takes at most 12 bytes.
  constexpr size_t Slot = 16;
  const size_t first_listed = static_cast<size_t>(std::max<int64_t>(0, b.Oldest - b.Deep));
  const size_t listed = static_cast<size_t>(b.High) + 1 - first_listed;
  std::vector<char> slots(listed * Slot, ' ');
  std::vector<uint8_t> lengths(listed);
  for (size_t i = 0; i < listed; ++i) {
    char* slot = slots.data() + i * Slot;
    lengths[i] = static_cast<uint8_t>(std::to_chars(slot + 1, slot + Slot, draws[first_listed + i].Number).ptr - slot);
  }

  std::vector<char> list;
  DrawPass pass;
  for (int64_t p = b.High; p >= b.Oldest; --p) {
    pass.Run(values, p, b.Deep);
    list.resize((pass.Match.size() + 1) * Slot);
    for (int r = 0; r < pass.Rows; ++r) {
      const int m = pass.Order[r];
      char* end = list.data();
      const int32_t* index = pass.Index[m].data();
      for (int32_t j = 0; j < pass.Count[m]; ++j) {
        const size_t t = static_cast<size_t>(index[j]) - first_listed;
        std::memcpy(end, slots.data() + t * Slot, Slot);
        end += lengths[t];
      }
      row({draws[static_cast<size_t>(p)].Number, m, pass.Count[m], static_cast<int32_t>(p)},
          std::string_view(list.data() + 1, static_cast<size_t>(end - list.data()) - 1));
    }
  }
}

support::ChartData RepeatsChart(const TRepeats& repeats, uint32_t seed) {
  support::ChartData chart;
  chart.Title = RepeatsCaption;
  std::mt19937 random(seed);
  std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
  for (int m = 1; m <= repeats.MaxMatches; ++m) {
    support::ChartSeries s;
    s.Title = fmt::format("Совпадений: {}", m);
    s.Color = colour(random) | 1;  // 0 would let the chart choose
    s.ShowMarkers = true;
    chart.Series.push_back(std::move(s));
  }
  for (auto it = repeats.Rows.rbegin(); it != repeats.Rows.rend(); ++it) {
    if (it->Matches < 1 || it->Matches > repeats.MaxMatches) continue;
    chart.Series[static_cast<size_t>(it->Matches - 1)].Points.push_back(
        {it->Draw, {}, static_cast<double>(it->Count)});
  }
  return chart;
}

}  // namespace kelmora::views
