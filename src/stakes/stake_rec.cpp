/*
 * Builds, serialises and presents stake records. MakeStake fills a new unchecked stake, and
 * EncodeStake and DecodeStake convert a record to and from its fixed StakeRecSize byte layout.
 * CheckStakeAgainst stores a draw's results, match count, matched values and profit into a record.
 * StakeCellText and StakeLogLine render records for the grid and for the per-match-count logs that
 * WriteStakeLog appends to. Profit always comes from ComputeProfit, so an unchecked stake carries
 * only the negative cost.
 */
#include "stakes/stake_rec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "support/binary_io.h"
#include "support/encoding.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::stakes {

namespace {

TComb TakeComb(support::BinaryReader& r) {
  TComb comb = 0;
  // Four consecutive bytes become positions 0..3, the same order put_comb writes.
  for (int p = 0; p < 4; ++p) comb = lottery::SetCombValue(comb, p, r.U8());
  return comb;
}

// The first n values of a combination as card texts.
std::string ValuesText(TComb comb, int n, std::string_view separator) {
  std::vector<std::string> parts;
  // n is clamped to 0..4, so a ValueCount from a damaged record never reaches beyond the four
  // positions.
  for (int p = 0; p < std::clamp(n, 0, 4); ++p) parts.push_back(lottery::ValueToText(lottery::CombValue(comb, p)));
  return support::Join(parts, separator);
}

}  // namespace

// A default-constructed record is what TStakesFile appends as the separator between groups.
TStakeRec SeparatorRec() { return TStakeRec{}; }

TStakeRec MakeStake(uint8_t kind, int32_t draw, TComb comb, std::string_view name, int32_t list_size,
                    const lottery::TConfigData& config) {
  TStakeRec rec;
  rec.Kind = kind;
  rec.DrawNumber = draw;
  rec.ListSize = list_size;
  rec.ValueCount = lottery::PositionCount;
  rec.Values = comb;
  rec.Name = std::string(name);
  // matches -1 adds no prize, leaving only the cost as the profit of a stake not yet checked.
  rec.Profit = ComputeProfit(config, rec.ValueCount, -1);
  return rec;
}

// Written straight into the record's bytes: a script run encodes a record for each stake it makes,
// checks and journals.
void EncodeStake(const TStakeRec& rec, uint8_t* out) {
  const auto put32 = [](uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const auto put_comb = [](uint8_t* at, TComb comb) {
    for (int p = 0; p < 4; ++p) at[p] = lottery::CombValue(comb, p);
  };
  // Zeroing first leaves the padding and the unused part of the name field as zeros, so equal
  // records encode to equal bytes.
  std::memset(out, 0, StakeRecSize);
  out[0] = rec.Version;
  out[1] = rec.Kind;
  // Signed fields go in as their bit patterns, little-endian; DecodeStake reads them back with
  // I32.
  put32(out + 4, static_cast<uint32_t>(rec.DrawNumber));
  out[8] = rec.Checked ? 1 : 0;
  put32(out + 12, static_cast<uint32_t>(rec.ListSize));
  put32(out + 16, static_cast<uint32_t>(rec.ValueCount));
  put_comb(out + 20, rec.Values);
  put_comb(out + 24, rec.Results);
  put32(out + 28, static_cast<uint32_t>(rec.Matches));
  std::memcpy(out + 32, rec.MatchedValues.data(), rec.MatchedValues.size());
  const auto profit = static_cast<uint64_t>(rec.Profit);
  // The 64-bit profit goes in as two little-endian halves, at offsets 40 and 44.
  put32(out + 40, static_cast<uint32_t>(profit));
  put32(out + 44, static_cast<uint32_t>(profit >> 32));
  const std::string name = support::Utf8ToCp1251(rec.Name);
  // The name is converted to Windows-1251, which uses one byte per character, and cut to
  // StakeNameMax bytes, with its length in the byte before it.
  const size_t length = std::min(name.size(), StakeNameMax);
  out[48] = static_cast<uint8_t>(length);
  std::memcpy(out + 49, name.data(), length);
}

TStakeRec DecodeStake(const uint8_t* in) {
  support::BinaryReader r(in, StakeRecSize);
  TStakeRec rec;
  rec.Version = r.U8();
  rec.Kind = r.U8();
  // Skips the two padding bytes, so DrawNumber is read from offset 4.
  r.Skip(2);
  rec.DrawNumber = r.I32();
  rec.Checked = r.U8() != 0;
  r.Skip(3);
  rec.ListSize = r.I32();
  rec.ValueCount = r.I32();
  rec.Values = TakeComb(r);
  rec.Results = TakeComb(r);
  rec.Matches = r.I32();
  for (auto& v : rec.MatchedValues) v = r.U8();
  r.Skip(4);
  rec.Profit = r.I64();
  rec.Name = r.ShortString(StakeNameMax);
  return rec;
}

Currency ComputeProfit(const lottery::TConfigData& config, int /*value_count*/, int matches) {
  // A stake of this game is one combination of four values, so it always costs one Cost.
  Currency profit = -config.Cost;
  // A negative matches adds nothing; otherwise the first Profits row whose Overlap equals matches
  // is added. With Cost 10 and a row of 3 → 50, three matches give 40.
  if (matches >= 0) {
    for (const auto& row : config.Profits) {
      if (row.Overlap == matches) {
        profit += row.Profit;
        break;
      }
    }
  }
  return profit;
}

void CheckStakeAgainst(TStakeRec& rec, TComb draw_values, const lottery::TConfigData& config) {
  rec.Checked = true;
  rec.Results = draw_values;
  rec.Matches = lottery::PositionalMatches(rec.Values, draw_values);
  const lottery::TNumberSet matched = lottery::MatchedValues(draw_values, rec.Values);
  rec.MatchedValues = {};
  // At most four matched values are kept; the entries after them stay zero from the reset, and
  // StakeCellText skips zeros when it lists them.
  for (int i = 0; i < std::min<int>(matched.Count, 4); ++i) rec.MatchedValues[i] = matched.Values[i];
  // Recomputed from the new match count, replacing the bare -Cost of the unchecked stake.
  rec.Profit = ComputeProfit(config, rec.ValueCount, rec.Matches);
}

const std::array<const char*, StakeColumnCount>& StakeColumnCaptions() {
  static const std::array<const char*, StakeColumnCount> captions = {
      "№ тиража", "Вид ставки", "Моя ставка", "Выборка", "Результаты тиража",
      "Совпадений", "Совпадения", "Профит", "Комментарий"};
  return captions;
}

std::string StakeCellText(const TStakeRec& rec, int column, char decimal_separator) {
  // Kind 0 marks a separator row, and every column of it is blank.
  if (rec.Kind == 0) return {};
  switch (column) {
    case 0: return std::to_string(rec.DrawNumber);
    case 1: return lottery::StakeKindText(rec.Kind);
    case 2: return ValuesText(rec.Values, rec.ValueCount, ";");
    case 3: return std::to_string(rec.ListSize);
    // An unchecked stake leaves results, matches and matched values blank.
    case 4: return rec.Checked ? ValuesText(rec.Results, 4, ";") : std::string();
    case 5: return rec.Checked ? std::to_string(rec.Matches) : std::string();
    case 6: {
      if (!rec.Checked) return {};
      std::vector<std::string> parts;
      for (uint8_t v : rec.MatchedValues)
        if (v != 0) parts.push_back(lottery::ValueToText(v));
      return support::Join(parts, " ");
    }
    case 7: return support::FormatMoney(rec.Profit, decimal_separator);
    case 8: return rec.Name;
    default: return {};
  }
}

std::filesystem::path StakeLogPath(const std::filesystem::path& dir, int matches) {
  // One log per match count: two matches go to Kelmora_4r32-2.log in dir.
  return dir / fmt::format("Kelmora_4r32-{}.log", matches);
}

std::string StakeLogLine(const TStakeRec& rec, std::string_view time_text, char decimal_separator) {
  // {{ and }} are fmt escapes for the literal braces around the list size.
  return fmt::format(
      "{}: Тираж № {}. Ставка: \"{}\" [{}] {{{}}}. Результаты тиража: [{}]. Совпадений: {}. Профит: {}.", time_text,
      rec.DrawNumber, rec.Name, ValuesText(rec.Values, rec.ValueCount, ";"), rec.ListSize,
      ValuesText(rec.Results, 4, ";"), rec.Matches, support::FormatMoney(rec.Profit, decimal_separator));
}

void WriteStakeLog(const std::filesystem::path& dir, const TStakeRec& rec, std::string_view time_text,
                   char decimal_separator, int64_t limit) {
  const auto path = StakeLogPath(dir, rec.Matches);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // An existing log larger than limit is deleted, so this line starts a fresh file. A missing file
  // only sets ec and is created below.
  if (!ec && static_cast<int64_t>(size) > limit && !std::filesystem::remove(path, ec)) {
    support::Fail("Ошибка удаления файла \"{}\"!\r\r{}", path.string(), ec.message());
  }
  std::ofstream f(path, std::ios::binary | std::ios::app);
  // Appended in Windows-1251 with CRLF line ends.
  f << support::Utf8ToCp1251(StakeLogLine(rec, time_text, decimal_separator)) << "\r\n";
  f.flush();
  // The stream state after the flush catches both open and write failures, and errno gives the
  // system's reason.
  if (!f) support::Fail("Ошибка записи в файл \"{}\"!\r\r{}", path.string(), std::strerror(errno));
}

}  // namespace kelmora::stakes
