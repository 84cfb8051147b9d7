#include "stakes/rating.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "lottery/comb_ops.h"
#include "support/binary_io.h"
#include "support/encoding.h"
#include "support/error.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::stakes {

namespace {

int Sign(long double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The sign of round(100 x difference) with ties to even: only |x| > 0.5 rounds away from 0, so
// this is the sign of nearbyint(x) without its cost (a sort compares thousands of times).
inline int RoundedHundredths(long double difference) {
  const long double x = 100 * difference;
  return x > 0.5L ? 1 : x < -0.5L ? -1 : 0;
}

long double MoneyReal(lottery::Currency amount) { return static_cast<long double>(amount) / 10000; }

// Case-sensitive, in alphabetical order first: letters that differ only in case decide last, the
// small letter before the capital, as the system's locale comparison orders them.
int CompareNames(const std::string& a, const std::string& b) {
  const int folded = support::CompareText(a, b);
  if (folded != 0) return folded;
  const int exact = a.compare(b);
  return exact == 0 ? 0 : exact < 0 ? 1 : -1;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Profit / Count rounded to currency units.
lottery::Currency AverageProfit(const TRatingRec& rec) {
  const long double average = std::nearbyint(static_cast<long double>(rec.Profit) / static_cast<long double>(rec.Count));
  // A hostile file (Profit at the limit, Count -1) gives a quotient no currency holds: saturate.
  constexpr long double Limit = 9223372036854775808.0L;  // 2^63
  if (!(average >= -Limit)) return std::numeric_limits<lottery::Currency>::min();
  if (average >= Limit) return std::numeric_limits<lottery::Currency>::max();
  return static_cast<lottery::Currency>(average);
}

}  // namespace

void AddStakeToRating(TRatingsArray& rating, const TStakeRec& stake) {
  if (stake.Matches < 0) return;
  lottery::AddRating(rating, stake.Name, stake.Matches, stake.Profit);
}

void TRatingIndex::Clear() {
  slots_.clear();
  size_ = 0;
  valid_ = false;
}

void TRatingIndex::Reserve(size_t rows) {
  size_t capacity = 64;
  while (capacity < rows * 2) capacity *= 2;
  if (capacity <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{});
  for (const Slot& slot : old) {
    if (slot.Row == 0) continue;
    size_t i = static_cast<size_t>(slot.Hash ^ (slot.Hash >> 29)) & (capacity - 1);
    while (slots_[i].Row != 0) i = (i + 1) & (capacity - 1);
    slots_[i] = slot;
  }
}

TRatingIndex::Slot* TRatingIndex::Find(const TRatingsArray& rating, std::string_view name, uint64_t hash) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = static_cast<size_t>(hash ^ (hash >> 29)) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.Row == 0 || (slot.Hash == hash && support::SameText(rating[slot.Row - 1].Name, name))) return &slot;
  }
}

void TRatingIndex::Rebuild(const TRatingsArray& rating) {
  slots_.clear();
  size_ = 0;
  Reserve(rating.size());
  // The first of several rows with one name takes the stakes, as a search from the top finds it.
  for (size_t i = 0; i < rating.size(); ++i) {
    const uint64_t hash = support::FoldedHash(rating[i].Name);
    Slot* slot = Find(rating, rating[i].Name, hash);
    if (slot->Row != 0) continue;
    *slot = Slot{hash, i + 1};
    ++size_;
  }
  valid_ = true;
}

void TRatingIndex::Add(TRatingsArray& rating, const TStakeRec& stake) {
  if (stake.Matches < 0 || stake.Matches > lottery::PositionCount) return;
  if (!valid_) Rebuild(rating);
  Reserve(size_ + 1);
  const uint64_t hash = support::FoldedHash(stake.Name);
  Slot* slot = Find(rating, stake.Name, hash);
  if (slot->Row == 0) {
    TRatingRec rec;
    rec.Name = stake.Name;
    rating.push_back(std::move(rec));
    *slot = Slot{hash, rating.size()};
    ++size_;
  }
  lottery::AddToRatingRow(rating[slot->Row - 1], stake.Matches, stake.Profit);
}

int CompareRating(const TRatingRec& a, const TRatingRec& b, int column) {
  if (a.Count == 0 || b.Count == 0) return 0;
  switch (column) {
    case 0: return CompareNames(a.Name, b.Name);
    case 1: return Sign(static_cast<long double>(a.Count) - b.Count);
    case 2: return Sign(static_cast<long double>(a.SumMatches) - b.SumMatches);
    case 3:
      return RoundedHundredths(static_cast<long double>(a.SumMatches) / a.Count -
                               static_cast<long double>(b.SumMatches) / b.Count);
    case 4: return RoundedHundredths(MoneyReal(a.Profit) - MoneyReal(b.Profit));
    case 5: return RoundedHundredths(MoneyReal(a.Profit) / a.Count - MoneyReal(b.Profit) / b.Count);
    case 6: case 7: case 8: case 9: case 10:
      return Sign(static_cast<long double>(a.ByMatches[column - 6]) - b.ByMatches[column - 6]);
    default: return 0;
  }
}

namespace {

// A bottom-up merge sort: stable (rows the comparison finds equal keep their order), and it reads
// only inside the array whatever the comparison answers, as the comparison of rounded averages and
// profits is not transitive. The same steps over records or over their keys give the same order.
template <typename T, typename Cmp>
void StableSort(std::vector<T>& a, Cmp cmp) {
  const size_t n = a.size();
  if (n < 2) return;
  thread_local std::vector<T> scratch_store;
  std::vector<T>& scratch = scratch_store;
  scratch.resize(n);
  std::vector<T>* from = &a;
  std::vector<T>* to = &scratch;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      // The right one goes first only when it is strictly smaller: that keeps equal rows in order.
      while (i < mid && j < hi) (*to)[k++] = std::move(cmp((*from)[j], (*from)[i]) < 0 ? (*from)[j++] : (*from)[i++]);
      while (i < mid) (*to)[k++] = std::move((*from)[i++]);
      while (j < hi) (*to)[k++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &a) a.swap(*from);
  scratch.clear();
}

// What CompareRating reads of a record for a numeric column, worked out once per record: the
// quotients and amounts are the very long double values it computes.
struct WholeKey {
  int64_t Whole = 0;
  int32_t Count = 0;
  int32_t Index = 0;
};

struct RealKey {
  long double Value = 0;
  double Approx = 0;  // Value rounded to double, with its magnitude for the error bound
  int32_t Count = 0;
  int32_t Index = 0;
};

bool KeyedColumn(int column) { return column >= 1 && column <= 10; }
bool RealColumn(int column) { return column >= 3 && column <= 5; }

long double RealOf(const TRatingRec& rec, int column) {
  switch (column) {
    case 3: return static_cast<long double>(rec.SumMatches) / rec.Count;
    case 4: return MoneyReal(rec.Profit);
    default: return MoneyReal(rec.Profit) / rec.Count;
  }
}

int64_t WholeOf(const TRatingRec& rec, int column) {
  switch (column) {
    case 1: return rec.Count;
    case 2: return rec.SumMatches;
    default: return rec.ByMatches[static_cast<size_t>(column - 6)];
  }
}

// RoundedHundredths of the long double difference, decided in double arithmetic where the double
// result lies clearly off the rounding boundaries: its error is below 1e-13 of the operands'
// magnitudes, far inside the margin, so only a near-tie goes to the long double comparison.
inline int RoundedHundredthsOf(const RealKey& a, const RealKey& b) {
  const double x = 100.0 * (a.Approx - b.Approx);
  const double margin = 1e-9 * (1.0 + std::fabs(a.Approx) + std::fabs(b.Approx));
  if (x > 0.5 + margin) return 1;
  if (x < -0.5 - margin) return -1;
  if (x < 0.5 - margin && x > -0.5 + margin) return 0;
  return RoundedHundredths(a.Value - b.Value);
}

// The records in the order of the sorted keys. The scratch vector keeps its capacity, so that a
// rating sorted again and again does not allocate each time.
template <typename Key>
void Reorder(TRatingsArray& rating, const std::vector<Key>& keys) {
  thread_local TRatingsArray sorted;
  sorted.clear();
  sorted.reserve(rating.size());
  for (const auto& k : keys) sorted.push_back(std::move(rating[static_cast<size_t>(k.Index)]));
  rating.swap(sorted);
}

}  // namespace

void SortRatingByRecords(TRatingsArray& rating, int column, bool descending) {
  if (column < 0 || rating.size() < 2) return;
  StableSort(rating, [&](const TRatingRec& a, const TRatingRec& b) {
    const int r = CompareRating(a, b, column);
    return descending ? -r : r;
  });
}

void SortRating(TRatingsArray& rating, int column, bool descending) {
  if (column < 0 || rating.size() < 2) return;
  if (!KeyedColumn(column)) return SortRatingByRecords(rating, column, descending);
  const int sign = descending ? -1 : 1;
  if (RealColumn(column)) {
    thread_local std::vector<RealKey> keys;
    keys.clear();
    for (size_t i = 0; i < rating.size(); ++i) {
      RealKey k;
      k.Count = rating[i].Count;
      k.Index = static_cast<int32_t>(i);
      if (k.Count != 0) {
        k.Value = RealOf(rating[i], column);
        k.Approx = static_cast<double>(k.Value);
      }
      keys.push_back(k);
    }
    StableSort(keys, [sign](const RealKey& a, const RealKey& b) {
      return a.Count == 0 || b.Count == 0 ? 0 : sign * RoundedHundredthsOf(a, b);
    });
    Reorder(rating, keys);
  } else {
    thread_local std::vector<WholeKey> keys;
    keys.clear();
    for (size_t i = 0; i < rating.size(); ++i) {
      WholeKey k;
      k.Count = rating[i].Count;
      k.Index = static_cast<int32_t>(i);
      if (k.Count != 0) k.Whole = WholeOf(rating[i], column);
      keys.push_back(k);
    }
    StableSort(keys, [sign](const WholeKey& a, const WholeKey& b) {
      return a.Count == 0 || b.Count == 0 ? 0 : sign * (a.Whole < b.Whole ? -1 : a.Whole > b.Whole ? 1 : 0);
    });
    Reorder(rating, keys);
  }
}

std::vector<uint8_t> EncodeRating(const TRatingsArray& rating) {
  std::vector<uint8_t> out;
  EncodeRatingPart(rating, 0, rating.size(), out);
  return out;
}

void EncodeRatingPart(const TRatingsArray& rating, size_t first, size_t count, std::vector<uint8_t>& out) {
  // Fixed-size records written in place: the name as a short string (length byte, 255 bytes of
  // Windows-1251 padded with zeros), Count, SumMatches, ByMatches, 4 zero bytes, Profit; little-endian.
  static_assert(RatingRecSize == 256 + 4 + 4 + 5 * 4 + 4 + 8);
  first = std::min(first, rating.size());
  count = std::min(count, rating.size() - first);
  out.resize(count * RatingRecSize);
  const auto put = [](uint8_t* at, uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) at[k] = static_cast<uint8_t>(v >> (8 * k));
  };
  std::string name;
  uint8_t* at = out.data();
  for (size_t i = first; i < first + count; ++i) {
    const TRatingRec& rec = rating[i];
    support::Utf8ToCp1251(rec.Name, name);
    const size_t length = std::min<size_t>(name.size(), 255);
    at[0] = static_cast<uint8_t>(length);
    std::copy_n(name.data(), length, at + 1);
    std::fill(at + 1 + length, at + 256, uint8_t{0});
    put(at + 256, static_cast<uint32_t>(rec.Count), 4);
    put(at + 260, static_cast<uint32_t>(rec.SumMatches), 4);
    for (size_t m = 0; m < rec.ByMatches.size(); ++m) put(at + 264 + 4 * m, static_cast<uint32_t>(rec.ByMatches[m]), 4);
    put(at + 284, 0, 4);
    put(at + 288, static_cast<uint64_t>(rec.Profit), 8);
    at += RatingRecSize;
  }
}

TRatingsArray DecodeRating(const std::vector<uint8_t>& bytes, bool* whole) {
  if (static_cast<int64_t>(bytes.size()) > RatingFileLimit)
    support::Fail("Файл рейтинга слишком велик ({} байт; допустимо не более {} байт)", bytes.size(), RatingFileLimit);
  TRatingsArray rating;
  rating.reserve(bytes.size() / RatingRecSize);
  support::BinaryReader r(bytes);
  while (r.Remaining() >= RatingRecSize) {
    TRatingRec rec;
    rec.Name = r.ShortString(255);
    rec.Count = r.I32();
    rec.SumMatches = r.I32();
    for (auto& n : rec.ByMatches) n = r.I32();
    r.Skip(4);
    rec.Profit = r.I64();
    rating.push_back(std::move(rec));
  }
  if (whole) *whole = r.Remaining() == 0;
  return rating;
}

TRatingsArray ReadRatingFile(const std::filesystem::path& path, std::string* problem) {
  TRatingsArray rating;
  if (!support::FileExists(path)) return rating;
  try {
    bool whole = true;
    rating = DecodeRating(support::ReadFileBytes(path, RatingFileLimit), &whole);
    if (!whole) {
      support::Fail("Размер файла \"{}\" не кратен размеру записи ({} байт)", path.string(), RatingRecSize);
    }
  } catch (const std::exception& e) {
    if (problem) *problem = e.what();
  }
  return rating;
}

void WriteRatingFile(const std::filesystem::path& path, const TRatingsArray& rating) {
  support::WriteFileAtomic(path, EncodeRating(rating));
}

void WriteRatingFile(const std::filesystem::path& path, const TRatingsArray& rating, support::FileFlush flush,
                     std::vector<uint8_t>& part, TRatingBaseHash& written) {
  // About 300 KB a part: it stays warm in memory, where the whole file would take fresh memory of
  // its size at every save.
  constexpr size_t PartRecords = 1024;
  written = TRatingBaseHash();
  support::WriteFileAtomic(
      path,
      [&](const support::TFileWriter& write) {
        for (size_t first = 0; first < rating.size(); first += PartRecords) {
          EncodeRatingPart(rating, first, PartRecords, part);
          written.Add(part.data(), part.size());
          write(part.data(), part.size());
        }
      },
      support::FileAccess::Keep, flush);
}

const std::array<const char*, RatingColumnCount>& RatingColumnCaptions() {
  static const std::array<const char*, RatingColumnCount> captions = {
      "Комментарий", "Ставок", "Угадано", "Среднее", "Профит", "Ср. профит", "0", "1",
      "2", "3", "4", "E0", "E1", "E2", "E3", "E4"};
  return captions;
}

const std::array<const char*, RatingShownColumnCount>& RatingShownColumnCaptions() {
  static const std::array<const char*, RatingShownColumnCount> captions = [] {
    std::array<const char*, RatingShownColumnCount> all{};
    std::copy(RatingColumnCaptions().begin(), RatingColumnCaptions().end(), all.begin());
    all[RatingColumnCount] = "p";
    all[RatingColumnCount + 1] = "p (с поправкой)";
    return all;
  }();
  return captions;
}

std::string RatingCellText(const TRatingRec& rec, int column, int eff_mode, char sep) {
  const int n = rec.Count;
  switch (column) {
    case 0: return rec.Name;
    case 1: return std::to_string(n);
    case 2: return std::to_string(rec.SumMatches);
    case 3: return n == 0 ? std::string() : support::FormatFixed(static_cast<long double>(rec.SumMatches) / n, 3, sep);
    case 4: return support::FormatMoney(rec.Profit, sep);
    case 5: return n == 0 ? std::string() : support::FormatMoney(AverageProfit(rec), sep);
    case 6: case 7: case 8: case 9: case 10: return std::to_string(rec.ByMatches[column - 6]);
    case 11: case 12: case 13: case 14: case 15: {
      if (n == 0) return {};
      const int i = column - 11;
      const long double p = lottery::MatchDistribution()[i].Probability;
      const long double hits = rec.ByMatches[i];
      switch (eff_mode) {
        case 0: return fmt::format("{}", static_cast<int64_t>(std::nearbyint(n * p)));
        case 1: return support::FormatFixed(100 * hits / n - 100 * p, 3, sep) + "%";
        default: return support::FormatFixed(100 * hits / (n * p), 3, sep) + "%";
      }
    }
    default: return {};
  }
}

std::string RatingsCsv(const TRatingsArray& rating, char sep, const std::vector<std::optional<double>>* p,
                       const std::vector<std::optional<double>>* p_adjusted) {
  const bool with_p = p && p_adjusted && p->size() == rating.size() && p_adjusted->size() == rating.size();
  std::vector<std::string> header;
  for (const char* caption : RatingColumnCaptions()) header.push_back(Quoted(caption));
  if (with_p) {
    for (int c = RatingColumnCount; c < RatingShownColumnCount; ++c) header.push_back(Quoted(RatingShownColumnCaptions()[static_cast<size_t>(c)]));
  }
  std::string text = support::Join(header, ";") + "\r\n";
  for (size_t i = 0; i < rating.size(); ++i) {
    const auto& rec = rating[i];
    std::vector<std::string> cells = {Quoted(rec.Name), std::to_string(rec.Count), std::to_string(rec.SumMatches)};
    for (int column = 3; column <= 10; ++column) cells.push_back(RatingCellText(rec, column, 1, sep));
    if (with_p) {
      cells.resize(cells.size() + (RatingColumnCount - 11));  // the efficiency columns stay empty
      cells.push_back(PValueCell((*p)[i], sep));
      cells.push_back(PValueCell((*p_adjusted)[i], sep));
    }
    text += support::Join(cells, ";") + "\r\n";
  }
  return support::Utf8ToCp1251(text);
}

std::string PValueCell(const std::optional<double>& p, char decimal_separator) {
  if (!p) return {};
  if (*p < 1e-300) return "<1e-300";
  std::string text = fmt::format("{:.3g}", *p);
  std::replace(text.begin(), text.end(), '.', decimal_separator);
  return text;
}

}  // namespace kelmora::stakes
