#pragma once
// How likely a rating row's result is under pure chance. A fair draw gives every position one of
// its 8 cards, uniform and independent of the other positions and of other draws. The stakes of
// one draw share that draw and are not independent, so a draw's total matches is worked out from
// how many of its stakes hold each card at each position, and the draws are then combined.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stakes/rating.h"
#include "stakes/stake_rec.h"

namespace kelmora::stakes {

// The stakes of one row on one draw: per position s, h, d, c, how many hold each card 7..A.
struct TDrawHolding {
  std::array<std::array<int32_t, 8>, 4> Cards{};
  int32_t Stakes = 0;
  void Add(TComb values);
};

enum class TPValueMethod { Exact, Normal };

struct TPValue {
  double Value = 1;
  TPValueMethod Method = TPValueMethod::Exact;
};

// The one-sided chance that the draws give these stakes at least `observed` matches in all. Exact
// (the distribution of each draw's total convolved over the draws) while that costs at most a few
// tens of millions of steps; beyond that the normal approximation with its continuity correction,
// from the exact mean and variance. Never throws.
TPValue MatchesPValue(const std::vector<TDrawHolding>& draws, int64_t observed);

// Corrections for comparing many rows: each entry a p-value or nullopt (not known, left out of the
// count). Holm's step-down method (family-wise error) and Benjamini-Hochberg's step-up method
// (false discovery rate); both give adjusted values in [0, 1], monotone in the raw ones.
std::vector<std::optional<double>> HolmAdjust(const std::vector<std::optional<double>>& p);
std::vector<std::optional<double>> BenjaminiHochbergAdjust(const std::vector<std::optional<double>>& p);

// The p-value of every rating row from the checked stakes (records of the stakes file in order):
// nullopt for a row whose stakes are not all there (the rating counts deleted stakes) or whose
// count differs from the stakes found under its name.
std::vector<std::optional<double>> RatingPValues(const TRatingsArray& rating, const std::vector<TStakeRec>& stakes);


}  // namespace kelmora::stakes
