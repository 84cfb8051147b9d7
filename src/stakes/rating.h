#pragma once
// The rating: checked stakes summed up by name (compared ignoring case), its file Kelmora_4r32.lrt
// of 296-byte records, its sort, its view texts and its CSV export.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lottery/types.h"
#include "stakes/rating_journal.h"
#include "stakes/stake_rec.h"
#include "support/files.h"

namespace kelmora::stakes {

using lottery::TRatingRec;
using lottery::TRatingsArray;

inline constexpr size_t RatingRecSize = 296;
inline constexpr int RatingColumnCount = 16;
inline constexpr int RatingSortableColumns = 11;
// The view's columns: the 16 above, then "p" and "p (с поправкой)", the chance of each row's
// matches under fair draws and that chance corrected for the number of rows compared.
inline constexpr int RatingShownColumnCount = 18;
// What the two columns mean, for their hints.
inline constexpr const char* RatingPHint =
    "p: вероятность получить не меньше совпадений, чем у строки, при честных тиражах, то есть чистой "
    "случайностью. Чем меньше p, тем труднее объяснить результат случаем. Пусто, если часть ставок "
    "строки удалена из файла ставок.";
inline constexpr const char* RatingPAdjustedHint =
    "p (с поправкой): то же с поправкой на число сравниваемых строк (метод Холма). Из тысяч вариантов "
    "лучшие почти всегда выглядят хорошо по случайности; значение меньше 0,05 говорит, что результат "
    "строки вряд ли случаен. Это не обещание выигрыша на следующих тиражах.";

// Adds one checked stake (unchecked ones, Matches < 0, are ignored) to the row of its name.
void AddStakeToRating(TRatingsArray& rating, const TStakeRec& stake);

// The rows of a rating by their names folded as names compare (ignoring case), so that adding a
// checked stake costs the same however many rows there are. It describes one array: after that
// array is reordered or replaced, Invalidate it (the next Add rebuilds it).
class TRatingIndex {
 public:
  void Clear();
  void Invalidate() { valid_ = false; }
  void Rebuild(const TRatingsArray& rating);
  // As AddStakeToRating: the same row, the same sums, a new row appended at the end.
  void Add(TRatingsArray& rating, const TStakeRec& stake);

 private:
  // Open addressing over the names' folded hashes: a script test adds a row per variant, and a
  // lookup costs no copy of the name.
  struct Slot {
    uint64_t Hash = 0;
    size_t Row = 0;  // row + 1; 0 is empty
  };
  Slot* Find(const TRatingsArray& rating, std::string_view name, uint64_t hash);
  void Reserve(size_t rows);
  std::vector<Slot> slots_;
  size_t size_ = 0;
  bool valid_ = false;
};

// The comparison of the view's column: 0 when either Count is 0, and for the columns "E0".."E4".
// Money and averages compare by their difference rounded to hundredths, so it is not a strict weak
// ordering.
int CompareRating(const TRatingRec& a, const TRatingRec& b, int column);
// Sorts in place by the column (nothing for a negative column or fewer than two records). The sort
// is stable (records the comparison finds equal keep their order) and only ever reads inside the
// array whatever the comparison answers.
// Numeric columns are sorted through keys worked out once per record, in the same steps and to the
// same order as comparing the records themselves (SortRatingByRecords).
void SortRating(TRatingsArray& rating, int column, bool descending);
void SortRatingByRecords(TRatingsArray& rating, int column, bool descending);

// A rating file larger than this is refused: 256 MiB are some 900,000 names, far more than any
// script test gives, while a hostile file of gigabytes would take that much memory and time.
inline constexpr int64_t RatingFileLimit = int64_t{256} << 20;

// The records of a file's bytes, each whole one; *whole is false when a partial record was left at
// the end. Throws Error for bytes beyond RatingFileLimit.
TRatingsArray DecodeRating(const std::vector<uint8_t>& bytes, bool* whole);
// The file: records one after another, no header. Read returns the records that were whole and
// sets problem to the failure's text when the file could not be read fully (nothing is returned
// for a file beyond RatingFileLimit).
TRatingsArray ReadRatingFile(const std::filesystem::path& path, std::string* problem);
// Writes through a temporary file renamed over the old one; throws Error.
void WriteRatingFile(const std::filesystem::path& path, const TRatingsArray& rating);
// The same a part of the records at a time, encoded into `part` (its memory reused from save to
// save: a script test saves a large rating once a pass), with the flush asked for; `written` gets
// the size and hash of the file, for the journal that continues it.
void WriteRatingFile(const std::filesystem::path& path, const TRatingsArray& rating, support::FileFlush flush,
                     std::vector<uint8_t>& part, TRatingBaseHash& written);
std::vector<uint8_t> EncodeRating(const TRatingsArray& rating);
// The records [first, first + count) into `out` (replaced), reusing its memory.
void EncodeRatingPart(const TRatingsArray& rating, size_t first, size_t count, std::vector<uint8_t>& out);

const std::array<const char*, RatingColumnCount>& RatingColumnCaptions();
const std::array<const char*, RatingShownColumnCount>& RatingShownColumnCaptions();
// The view's cell; eff_mode 0 expected counts, 1 absolute, 2 relative efficiency.
std::string RatingCellText(const TRatingRec& rec, int column, int eff_mode, char decimal_separator);
// A p value as the rating shows it: three significant digits with the decimal separator, "<1e-300"
// below that, empty when not known.
std::string PValueCell(const std::optional<double>& p, char decimal_separator);
// The CSV export (Windows-1251, CR LF): the quoted captions, then one line per record. With p
// values (one per record, the raw and the corrected), the header ends with their captions and each
// line with the two values after the empty efficiency fields.
std::string RatingsCsv(const TRatingsArray& rating, char decimal_separator,
                       const std::vector<std::optional<double>>* p = nullptr,
                       const std::vector<std::optional<double>>* p_adjusted = nullptr);

}  // namespace kelmora::stakes
