#include "filtering/comb_mask.h"

#include <gtest/gtest.h>

#include <random>

namespace kelmora::filtering {
namespace {

TEST(CombMaskTest, TheListOfASetIsItsMembersInFullSetOrderAtEveryDensity) {
  std::mt19937 rng(7);
  std::vector<TCombMask> masks(3);  // empty; full; the last combination only
  for (int i = 0; i < TCombMask::Words; ++i) masks[1].Word(i) = ~uint64_t{0};
  masks[2].Set(lottery::CombsTotal - 1);
  for (int percent : {1, 10, 50, 90, 99}) {
    TCombMask m;
    for (int n = 0; n < lottery::CombsTotal; ++n) {
      if (static_cast<int>(rng() % 100) < percent) m.Set(n);
    }
    masks.push_back(m);
  }
  TCombMask alternate, tail_of_words;
  for (int n = 0; n < lottery::CombsTotal; ++n) {
    if (n % 2 == 0) alternate.Set(n);
    if (n % 64 >= 49) tail_of_words.Set(n);  // a partial last sixteen of every word
  }
  masks.push_back(alternate);
  masks.push_back(tail_of_words);

  for (const TCombMask& mask : masks) {
    lottery::TCombsArray expected;
    for (int n = 0; n < lottery::CombsTotal; ++n) {
      if (mask.Test(n)) expected.push_back(lottery::CombOfIndex(n));
    }
    // Into an empty list, and into lists longer and shorter than the result (their memory reused).
    for (size_t before : {size_t{0}, size_t{5}, size_t{lottery::CombsTotal}}) {
      lottery::TCombsArray fast(before, 0xFFFFFFFFu), portable(before, 0xFFFFFFFFu);
      MaskToCombs(mask, fast);
      MaskToCombsPortable(mask, portable);
      EXPECT_EQ(fast, expected) << mask.Count() << " members, " << before << " before";
      EXPECT_EQ(portable, expected) << mask.Count() << " members, " << before << " before";
    }
  }
}

}  // namespace
}  // namespace kelmora::filtering
