/*
 * Stores regular stakes as fixed-size table records and advances them. Each rule keeps a start and
 * a current combination, a step and a count of stakes made. EncodeTable and DecodeTable mirror
 * each other field by field, and the file is those records back to back, so reading and encoding
 * work by record index. NextTableComb derives the next combination from either a draw or the
 * rule's own last one through ShiftComb. The caption and cell functions give the view's five
 * columns.
 */
#include "stakes/regulars.h"

#include <array>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "support/binary_io.h"
#include "support/error.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::stakes {

namespace {

void PutComb(support::BinaryWriter& w, lottery::TComb comb) {
  for (int p = 0; p < lottery::PositionCount; ++p) w.U8(lottery::CombValue(comb, p));
}

lottery::TComb GetComb(support::BinaryReader& r) {
  std::array<uint8_t, 4> v{};
  for (auto& b : v) b = r.U8();
  return lottery::MakeComb(v[0], v[1], v[2], v[3]);
}

}  // namespace

// The field order must match DecodeTable exactly: name, flag, start and current combinations,
// three zero bytes, step, count. `out` must hold TableRecSize bytes.
void EncodeTable(const TTableRec& rec, uint8_t* out) {
  support::BinaryWriter w;
  w.ShortString(rec.Name, 255);
  w.U8(rec.UseLastDraw ? 1 : 0);
  PutComb(w, rec.StartComb);
  PutComb(w, rec.LastComb);
  w.Zeros(3);
  w.I32(rec.Step);
  w.I32(rec.Count);
  std::memcpy(out, w.Data().data(), TableRecSize);
}

TTableRec DecodeTable(const uint8_t* in) {
  support::BinaryReader r(in, TableRecSize);
  TTableRec rec;
  rec.Name = r.ShortString(255);
  rec.UseLastDraw = r.U8() != 0;
  rec.StartComb = GetComb(r);
  rec.LastComb = GetComb(r);
  r.Skip(3);
  rec.Step = r.I32();
  rec.Count = r.I32();
  return rec;
}

// Each position moves by `step`. A value past ValueMax is pulled back by 8, and one below ValueMin
// is pushed forward by 8, so the result stays in range.
lottery::TComb ShiftComb(lottery::TComb comb, int step) {
  if (step == 0) return comb;
  lottery::TComb out = comb;
  for (int p = 0; p < lottery::PositionCount; ++p) {
    int w = lottery::CombValue(comb, p) + step;
    if (step > 0 && w > lottery::ValueMax) w -= 8;
    if (step < 0 && w < lottery::ValueMin) w += 8;
    out = lottery::SetCombValue(out, p, w);
  }
  return out;
}

void NextTableComb(TTableRec& rule, const lottery::TDrawsArray& draws, int offset) {
  // Both checks run before anything changes, so a failure leaves the rule as it was. The Count
  // check keeps the increment below from overflowing int32.
  if (rule.Step < -TableStepMax || rule.Step > TableStepMax)
    support::Fail("Регулярная ставка \"{}\": недопустимый шаг {} (допустимо от -{} до {})!", rule.Name, rule.Step,
                  TableStepMax, TableStepMax);
  if (rule.Count == std::numeric_limits<int32_t>::max())
    support::Fail("Регулярная ставка \"{}\": достигнуто наибольшее количество ставок ({})!", rule.Name, rule.Count);
  // With UseLastDraw the shift starts from the draw at row `offset` each time; otherwise it
  // continues from the rule's previous current combination.
  const lottery::TComb base = rule.UseLastDraw ? lottery::CombOfDrawAtRow(draws, offset) : rule.LastComb;
  rule.LastComb = ShiftComb(base, rule.Step);
  ++rule.Count;
}

void ReadTablesFile(const std::filesystem::path& path, TTablesArray& tables) {
  const std::vector<uint8_t> bytes = support::ReadFileBytes(path, TablesFileLimit);
  // A partial record at the end is dropped, and the decoded records are appended after whatever
  // `tables` already holds.
  const size_t whole = bytes.size() / TableRecSize;
  for (size_t i = 0; i < whole; ++i) tables.push_back(DecodeTable(bytes.data() + i * TableRecSize));
}

std::vector<uint8_t> EncodeTablesFile(const TTablesArray& tables) {
  std::vector<uint8_t> bytes(tables.size() * TableRecSize);
  for (size_t i = 0; i < tables.size(); ++i) EncodeTable(tables[i], bytes.data() + i * TableRecSize);
  return bytes;
}

void WriteTablesFile(const std::filesystem::path& path, const TTablesArray& tables) {
  support::WriteFileAtomic(path, EncodeTablesFile(tables));
}

void DeleteTable(TTablesArray& tables, int index) {
  if (index < 0 || index >= static_cast<int>(tables.size()))
    support::Fail("Запись со индексом {} в файле данных не найдена!", index);
  tables.erase(tables.begin() + index);
}

// The first matching name wins; -1 when none matches.
int FindTable(const TTablesArray& tables, std::string_view name) {
  for (size_t i = 0; i < tables.size(); ++i)
    if (support::SameText(tables[i].Name, name)) return static_cast<int>(i);
  return -1;
}

const char* TableColumnCaption(int column) {
  static constexpr std::array<const char*, TableColumnCount> Captions = {
      "Комментарий", "Стартовая комбинация", "Шаг", "Текущая комбинация", "Ставок"};
  // An out-of-range column gets an empty caption rather than an error, as TableCellText gives
  // empty text.
  return column >= 0 && column < TableColumnCount ? Captions[column] : "";
}

std::string TableCellText(const TTableRec& rec, int column) {
  switch (column) {
    case 0: return rec.Name;
    case 1: return lottery::CombToText(rec.StartComb);
    case 2: return std::to_string(rec.Step);
    case 3: return lottery::CombToText(rec.LastComb);
    case 4: return std::to_string(rec.Count);
    default: return {};
  }
}

}  // namespace kelmora::stakes
