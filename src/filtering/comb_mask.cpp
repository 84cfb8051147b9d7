#include "filtering/comb_mask.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KELMORA_MASK_AVX512 1
#endif

namespace kelmora::filtering {
namespace {

// The positions of the set bits of each byte value, in ascending order, and their number.
struct TByteBits {
  std::array<std::array<uint8_t, 8>, 256> Offsets{};
  std::array<uint8_t, 256> Count{};
};
const TByteBits& ByteBits() {
  static const TByteBits table = [] {
    TByteBits t;
    for (int b = 0; b < 256; ++b) {
      int n = 0;
      for (int k = 0; k < 8; ++k) {
        if (b >> k & 1) t.Offsets[static_cast<size_t>(b)][static_cast<size_t>(n++)] = static_cast<uint8_t>(k);
      }
      t.Count[static_cast<size_t>(b)] = static_cast<uint8_t>(n);
    }
    return t;
  }();
  return table;
}

}  // namespace

void MaskToCombsPortable(const TCombMask& mask, lottery::TCombsArray& combs) {
  // Its up to eight combinations of a byte are copied without a branch per bit.
  const auto& full = FullSetCombs();
  const TByteBits& bits = ByteBits();
  combs.resize(static_cast<size_t>(mask.Count()));
  lottery::TComb* out = combs.data();
  lottery::TComb* const end = out + combs.size();
  for (int i = 0; i < TCombMask::Words; ++i) {
    const uint64_t word = mask.Word(i);
    if (word == 0) continue;
    const lottery::TComb* run = full.data() + static_cast<size_t>(i) * 64;
    if (word == ~uint64_t{0}) {
      out = std::copy(run, run + 64, out);
      continue;
    }
    for (int k = 0; k < 8; ++k, run += 8) {
      const auto b = static_cast<size_t>(word >> (8 * k) & 0xFF);
      const auto& offsets = bits.Offsets[b];
      if (end - out >= 8) {
        for (size_t j = 0; j < 8; ++j) out[j] = run[offsets[j]];
      } else {
        for (size_t j = 0; j < bits.Count[b]; ++j) out[j] = run[offsets[j]];
      }
      out += bits.Count[b];
    }
  }
}

#ifdef KELMORA_MASK_AVX512
namespace {

// Sixteen combinations of the full set at a time: those of the mask are compressed to the front of
// a register and stored with a mask of as many lanes, so nothing is written past the list's end.
__attribute__((target("avx512f"))) void MaskToCombsAvx512(const TCombMask& mask, lottery::TComb* out) {
  const lottery::TComb* full = FullSetCombs().data();
  for (int i = 0; i < TCombMask::Words; ++i) {
    const uint64_t word = mask.Word(i);
    if (word == 0) continue;
    const lottery::TComb* run = full + static_cast<size_t>(i) * 64;
    for (int q = 0; q < 4; ++q) {
      const auto lanes = static_cast<__mmask16>(word >> (16 * q));
      if (lanes == 0) continue;
      const __m512i packed = _mm512_maskz_compress_epi32(lanes, _mm512_loadu_si512(run + 16 * q));
      const int n = PopCount64(lanes);
      _mm512_mask_storeu_epi32(out, static_cast<__mmask16>((1u << n) - 1), packed);
      out += n;
    }
  }
}

bool HasAvx512() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;  // the processor's and the system's support
  }();
  return has;
}

}  // namespace
#endif

void MaskToCombs(const TCombMask& mask, lottery::TCombsArray& combs) {
#ifdef KELMORA_MASK_AVX512
  if (HasAvx512()) {
    combs.resize(static_cast<size_t>(mask.Count()));
    MaskToCombsAvx512(mask, combs.data());
    return;
  }
#endif
  MaskToCombsPortable(mask, combs);
}

}  // namespace kelmora::filtering
