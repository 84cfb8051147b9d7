/*
 * Works out one-sided p-values for rating rows' total matches under a uniform fair draw, and
 * adjusts those p-values across many rows. RatingPValues groups the checked stakes by upper-cased
 * name and then by draw into TDrawHolding counts. It passes each row whose count and match sum
 * agree with those stakes to MatchesPValue. MatchesPValue convolves the per-draw distributions
 * exactly when its cost estimate fits ExactBudget, and otherwise uses a normal approximation.
 * HolmAdjust and BenjaminiHochbergAdjust both rank the known values through KnownAscending.
 */
#include "stakes/significance.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include <fmt/format.h>

#include "lottery/comb_ops.h"
#include "support/text.h"

namespace kelmora::stakes {

namespace {

// Steps of the exact convolution beyond which the normal approximation is used instead.
constexpr double ExactBudget = 3e7;

// The distribution of one draw's total matches: the four positions convolved, each card 1/8.
std::vector<double> DrawDistribution(const TDrawHolding& d) {
  // f[t] is the probability of t matches so far, starting as certainty of zero. Holding counts
  // {3,0,0,0,0,0,0,0} at a position give 7/8 at 0 and 1/8 at 3.
  std::vector<double> f(1, 1.0);
  for (const auto& cards : d.Cards) {
    const int32_t most = *std::max_element(cards.begin(), cards.end());
    std::vector<double> next(f.size() + static_cast<size_t>(most), 0.0);
    for (size_t t = 0; t < f.size(); ++t) {
      // Skips totals that cannot occur; only sums of counts present in the arrays are reachable.
      if (f[t] == 0) continue;
      for (int32_t c : cards) next[t + static_cast<size_t>(c)] += f[t] / 8;
    }
    f.swap(next);
  }
  return f;
}

}  // namespace

void TDrawHolding::Add(TComb values) {
  for (int p = 0; p < 4; ++p) {
    // A value outside the 8 cards, such as a zero byte, still counts toward Stakes but holds no
    // card at that position.
    const int v = lottery::CombValue(values, p) - lottery::ValueMin;
    if (v >= 0 && v < 8) ++Cards[static_cast<size_t>(p)][static_cast<size_t>(v)];
  }
  ++Stakes;
}

TPValue MatchesPValue(const std::vector<TDrawHolding>& draws, int64_t observed) {
  // At least zero matches always happens.
  if (observed <= 0) return {1, TPValueMethod::Exact};
  // Mean and variance of the total, for the bound of its support and for the approximation.
  double mean = 0, variance = 0;
  int64_t most = 0;
  double nonzero = 0;
  for (const auto& d : draws) {
    for (const auto& cards : d.Cards) {
      double m = 0, m2 = 0;
      for (int32_t c : cards) {
        m += c / 8.0;
        m2 += static_cast<double>(c) * c / 8.0;
      }
      mean += m;
      variance += m2 - m * m;
      most += *std::max_element(cards.begin(), cards.end());
    }
    // A capped estimate of a draw's nonzero entries, at most four matches per stake, used only to
    // estimate the convolution's cost.
    nonzero += std::min<double>(4.0 * d.Stakes + 1, 4096);
  }
  // More matches than the largest reachable total cannot happen.
  if (observed > most) return {0, TPValueMethod::Exact};
  if (static_cast<double>(most + 1) * nonzero <= ExactBudget) {
    std::vector<double> total(1, 1.0);
    for (const auto& d : draws) {
      const std::vector<double> f = DrawDistribution(d);
      std::vector<double> next(total.size() + f.size() - 1, 0.0);
      for (size_t j = 0; j < f.size(); ++j) {
        if (f[j] == 0) continue;
        for (size_t t = 0; t < total.size(); ++t) next[t + j] += total[t] * f[j];
      }
      total.swap(next);
    }
    double tail = 0;
    // From the far end, so that small tails keep their digits.
    for (size_t t = total.size(); t-- > static_cast<size_t>(observed);) tail += total[t];
    // Clamped because rounding in the sums can pass 1 slightly.
    return {std::clamp(tail, 0.0, 1.0), TPValueMethod::Exact};
  }
  // Zero variance means the total always equals its mean; the small tolerance absorbs rounding.
  if (variance <= 0) return {static_cast<double>(observed) <= mean + 1e-9 ? 1.0 : 0.0, TPValueMethod::Normal};
  // Continuity correction: P(X >= k) for an integer total is taken as the normal tail above k -
  // 0.5.
  const double z = (static_cast<double>(observed) - 0.5 - mean) / std::sqrt(variance);
  return {std::clamp(0.5 * std::erfc(z / std::sqrt(2.0)), 0.0, 1.0), TPValueMethod::Normal};
}

namespace {

// The indices of the known p-values, ascending by value (ties in row order).
std::vector<size_t> KnownAscending(const std::vector<std::optional<double>>& p) {
  std::vector<size_t> order;
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i]) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return *p[a] < *p[b]; });
  return order;
}

}  // namespace

std::vector<std::optional<double>> HolmAdjust(const std::vector<std::optional<double>>& p) {
  std::vector<std::optional<double>> out(p.size());
  const auto order = KnownAscending(p);
  const double m = static_cast<double>(order.size());
  double running = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    // The k-th smallest value (from 0) is multiplied by m - k and capped at 1, and the running
    // maximum keeps the results monotone. Raw 0.01, 0.04, 0.03 with m 3 give 0.03, 0.06, 0.06.
    running = std::max(running, std::min(1.0, (m - static_cast<double>(k)) * *p[order[k]]));
    out[order[k]] = running;
  }
  return out;
}

std::vector<std::optional<double>> BenjaminiHochbergAdjust(const std::vector<std::optional<double>>& p) {
  std::vector<std::optional<double>> out(p.size());
  const auto order = KnownAscending(p);
  const double m = static_cast<double>(order.size());
  double running = 1;
  // From the largest down, each value is multiplied by m over its 1-based rank, and the running
  // minimum keeps the results monotone. Raw 0.01, 0.04 give 0.04 for the top one, then 0.01 × 2 =
  // 0.02.
  for (size_t k = order.size(); k-- > 0;) {
    running = std::min(running, std::min(1.0, m / static_cast<double>(k + 1) * *p[order[k]]));
    out[order[k]] = running;
  }
  return out;
}

std::vector<std::optional<double>> RatingPValues(const TRatingsArray& rating, const std::vector<TStakeRec>& stakes) {
  struct Group {
    int64_t Count = 0, Matches = 0;
    std::unordered_map<int32_t, TDrawHolding> Draws;
  };
  std::unordered_map<std::string, Group> groups;
  for (const auto& rec : stakes) {
    // What the rating counts, as its refresh reads the file.
    if (rec.DrawNumber < 0 || !rec.Checked || rec.Matches < 0 || rec.Matches > 4) continue;
    // Names are grouped case-blind, the same way rows are looked up below.
    Group& g = groups[support::UpperCase(rec.Name)];
    ++g.Count;
    g.Matches += rec.Matches;
    // Stakes on one draw are pooled because they share that draw's outcome.
    g.Draws[rec.DrawNumber].Add(rec.Values);
  }
  std::vector<std::optional<double>> out(rating.size());
  for (size_t i = 0; i < rating.size(); ++i) {
    const auto it = groups.find(support::UpperCase(rating[i].Name));
    // A row whose count or match sum differs from the stakes found stays nullopt, rather than
    // getting a p-value computed over other stakes.
    if (it == groups.end() || it->second.Count != rating[i].Count || it->second.Matches != rating[i].SumMatches) continue;
    std::vector<std::pair<int32_t, TDrawHolding>> by_draw(it->second.Draws.begin(), it->second.Draws.end());
    // Sorting by draw number makes the convolution order, and so its rounding, independent of the
    // hash map's order.
    std::sort(by_draw.begin(), by_draw.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TDrawHolding> draws;
    for (auto& [draw, holding] : by_draw) draws.push_back(holding);
    out[i] = MatchesPValue(draws, rating[i].SumMatches).Value;
  }
  return out;
}

}  // namespace kelmora::stakes
