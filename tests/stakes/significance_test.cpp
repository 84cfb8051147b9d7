#include "stakes/significance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lottery/comb_ops.h"

namespace kelmora::stakes {
namespace {

// The reference: with one stake a draw, the total of n draws is binomial with 4n trials of 1/8.
double BinomialTail(int64_t trials, int64_t k) {
  if (k <= 0) return 1;
  double tail = 0;
  for (int64_t i = trials; i >= k; --i) {
    const double log_term = std::lgamma(trials + 1.0) - std::lgamma(i + 1.0) - std::lgamma(trials - i + 1.0) +
                            i * std::log(1.0 / 8) + (trials - i) * std::log(7.0 / 8);
    tail += std::exp(log_term);
  }
  return tail;
}

std::vector<TDrawHolding> OneStakeADraw(int n) {
  std::vector<TDrawHolding> draws(static_cast<size_t>(n));
  for (auto& d : draws) d.Add(lottery::MakeComb(7, 8, 9, 10));
  return draws;
}

TEST(Significance, OneStakeADrawIsBinomial) {
  struct Case {
    int Draws;
    int64_t Matches;
    TPValueMethod Method;
    double Tolerance;  // relative
  } cases[] = {
      {1, 0, TPValueMethod::Exact, 1e-12},      {1, 1, TPValueMethod::Exact, 1e-12},
      {1, 4, TPValueMethod::Exact, 1e-12},      {3, 12, TPValueMethod::Exact, 1e-9},  // every match: 8^-12
      {10, 5, TPValueMethod::Exact, 1e-12},     {10, 14, TPValueMethod::Exact, 1e-9},
      {500, 260, TPValueMethod::Exact, 1e-9},   {500, 400, TPValueMethod::Exact, 1e-6},
      {50000, 25000, TPValueMethod::Normal, 1e-3}, {50000, 25300, TPValueMethod::Normal, 2e-2},
  };
  for (const auto& c : cases) {
    const TPValue p = MatchesPValue(OneStakeADraw(c.Draws), c.Matches);
    const double expected = BinomialTail(4 * c.Draws, c.Matches);
    EXPECT_EQ(p.Method, c.Method) << c.Draws << " " << c.Matches;
    EXPECT_NEAR(p.Value, expected, c.Tolerance * expected) << c.Draws << " " << c.Matches;
  }
  EXPECT_NEAR(MatchesPValue(OneStakeADraw(3), 12).Value, std::pow(8.0, -12), 1e-20);
  EXPECT_EQ(MatchesPValue(OneStakeADraw(3), 13).Value, 0);  // more than the stakes can match
  EXPECT_EQ(MatchesPValue({}, 0).Value, 1);
}

TEST(Significance, StakesOfOneDrawShareIt) {
  // Every combination on one draw: exactly 4 x 512 matches, whatever is drawn.
  TDrawHolding all;
  for (int n = 0; n < lottery::CombsTotal; ++n) all.Add(lottery::CombOfIndex(n));
  EXPECT_DOUBLE_EQ(MatchesPValue({all}, 2048).Value, 1);
  EXPECT_DOUBLE_EQ(MatchesPValue({all}, 2049).Value, 0);
  // The same combination twice: twice one stake's matches, not two independent stakes.
  TDrawHolding twice;
  twice.Add(lottery::MakeComb(7, 7, 7, 7));
  twice.Add(lottery::MakeComb(7, 7, 7, 7));
  EXPECT_NEAR(MatchesPValue({twice}, 2).Value, BinomialTail(4, 1), 1e-12);
  EXPECT_NEAR(MatchesPValue({twice}, 3).Value, BinomialTail(4, 2), 1e-12);
}

TEST(Significance, CorrectionsForManyRows) {
  const std::vector<std::optional<double>> p = {0.01, 0.04, 0.03, std::nullopt, 0.005};
  const auto holm = HolmAdjust(p);
  const auto bh = BenjaminiHochbergAdjust(p);
  const double holm_expected[] = {0.03, 0.06, 0.06, -1, 0.02};
  const double bh_expected[] = {0.02, 0.04, 0.04, -1, 0.02};
  for (size_t i = 0; i < p.size(); ++i) {
    if (!p[i]) {
      EXPECT_FALSE(holm[i]);
      EXPECT_FALSE(bh[i]);
      continue;
    }
    EXPECT_NEAR(*holm[i], holm_expected[i], 1e-12) << i;
    EXPECT_NEAR(*bh[i], bh_expected[i], 1e-12) << i;
  }
  EXPECT_EQ(*HolmAdjust({0.6, 0.7})[0], 1.0);  // capped at 1
}

TEST(Significance, RowsWhoseStakesAreNotAllThereHaveNone) {
  const auto stake = [](const char* name, int draw, int matches) {
    TStakeRec s;
    s.Kind = 3;
    s.DrawNumber = draw;
    s.Checked = true;
    s.Values = lottery::MakeComb(7, 8, 9, 10);
    s.Matches = matches;
    s.Name = name;
    return s;
  };
  const std::vector<TStakeRec> file = {stake("A", 1, 2), stake("a", 2, 1), stake("b", 1, 0)};
  // Rows of one letter assigned as a character: GCC 12 at -O3 misreads a short C string's copy.
  TRatingsArray rating(3);
  rating[0].Name.assign(1, 'a');  // both stakes of A and a
  rating[0].Count = 2;
  rating[0].SumMatches = 3;
  rating[1].Name.assign(1, 'b');  // one of its stakes was deleted
  rating[1].Count = 2;
  rating[2].Name.assign(1, 'c');  // none left
  rating[2].Count = 1;
  const auto p = RatingPValues(rating, file);
  ASSERT_TRUE(p[0]);
  EXPECT_NEAR(*p[0], BinomialTail(8, 3), 1e-12);
  EXPECT_FALSE(p[1]);
  EXPECT_FALSE(p[2]);
  EXPECT_EQ(PValueCell(0.01234, ','), "0,0123");
  EXPECT_EQ(PValueCell(std::nullopt, ','), "");
  EXPECT_EQ(PValueCell(0.0, '.'), "<1e-300");
}

}  // namespace
}  // namespace kelmora::stakes
