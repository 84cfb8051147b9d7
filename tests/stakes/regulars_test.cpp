/*
 * Exercises the regular stake rules. It shifts a four-value combination by a step within the value
 * scale 7..14, and advances a rule either from its last combination or from the draw at an offset.
 * It encodes and decodes fixed 276-byte rule records and reads and writes the rule file as a
 * whole. It also covers deleting and finding rules by name, the cell texts of the rule table, and
 * the refusals of out-of-range steps, counts and file sizes. In combination text, values 11 to 14
 * show as J, Q, K and A, and 10 stays a number.
 */
#include "stakes/regulars.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/temp_dir.h"
#include "lottery/comb_text.h"
#include "support/encoding.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::stakes {
namespace {

using lottery::MakeComb;

// The scale holds eight values, 7 to 14, so a shift adds Step and then adds or subtracts 8 once
// when the sum leaves the scale: 14+1=15 becomes 7 and 7-1=6 becomes 14 (A). Steps of 0 and +-8
// leave the combination as it was.
TEST(RegularShift, StepsWrapOnceWithinTheScale) {
  struct Case {
    lottery::TComb Start;
    int Step;
    const char* Expected;
  };
  const Case cases[] = {
      {MakeComb(7, 8, 13, 14), 1, "8;9;A;7"},
      {MakeComb(8, 9, 14, 7), 1, "9;10;7;8"},
      {MakeComb(7, 8, 13, 14), -1, "A;7;Q;K"},
      {MakeComb(7, 8, 13, 14), 0, "7;8;K;A"},
      {MakeComb(7, 8, 13, 14), 8, "7;8;K;A"},
      {MakeComb(7, 8, 13, 14), -8, "7;8;K;A"},
      // Beyond +-8 one wrap cannot bring a value back: it is staked as it is.
      {MakeComb(14, 7, 7, 7), 14, "20;K;K;K"},
      {MakeComb(7, 14, 14, 14), -14, "1;8;8;8"},
  };
  // Step is streamed so a failing case can be told apart, since several cases share one start.
  for (const auto& c : cases)
    EXPECT_EQ(lottery::CombToText(ShiftComb(c.Start, c.Step)), c.Expected) << c.Step;
}

TEST(RegularNext, ContinuesFromLastOrStartsFromTheDrawAtTheOffset) {
  lottery::TDrawsArray draws(3);
  draws[0].Values = MakeComb(7, 7, 7, 7);
  draws[1].Values = MakeComb(7, 9, 11, 14);
  draws[2].Values = MakeComb(8, 8, 8, 8);

  // With UseLastDraw unset the rule advances from LastComb by its default step, which the expected
  // text shows to be 1: two calls take 7;8;K;A to 8;9;A;7 and then to 9;10;7;8.
  TTableRec fixed;
  fixed.StartComb = fixed.LastComb = MakeComb(7, 8, 13, 14);
  NextTableComb(fixed, draws, 0);
  NextTableComb(fixed, draws, 0);
  EXPECT_EQ(lottery::CombToText(fixed.LastComb), "9;10;7;8");
  EXPECT_EQ(fixed.Count, 2);
  // Advancing changes only LastComb and Count, and StartComb stays the rule's origin.
  EXPECT_EQ(fixed.StartComb, MakeComb(7, 8, 13, 14));

  TTableRec last;
  // With UseLastDraw set, LastComb is ignored and replaced by the shifted draw at the given
  // offset: 7;9;J;A plus 1 gives 8;10;Q;7.
  last.UseLastDraw = true;
  last.LastComb = MakeComb(13, 13, 13, 13);
  NextTableComb(last, draws, 1);  // the current draw at offset 1 is 7;9;J;A
  EXPECT_EQ(lottery::CombToText(last.LastComb), "8;10;Q;7");
  NextTableComb(last, draws, 5);  // outside the archive: zero bytes, shifted
  // 0 shifted by 1 gives 1, outside the scale and not wrapped back into it.
  EXPECT_EQ(lottery::CombToText(last.LastComb), "1;1;1;1");
  // Count grows by one per call in both modes.
  EXPECT_EQ(last.Count, 2);
}

// The layout is checked byte by byte. A length byte at 0 is followed by the name area up to byte
// 255, and the UseLastDraw flag sits at 256. StartComb and LastComb fill 257..264, three zero
// bytes follow, and Step and Count are 32-bit integers at 268 and 272.
TEST(RegularFile, RecordsAre276BytesFieldByField) {
  TTableRec rec;
  rec.Name = "Регуляр";
  rec.UseLastDraw = true;
  rec.StartComb = MakeComb(7, 8, 9, 10);
  rec.LastComb = MakeComb(11, 12, 13, 14);
  rec.Step = -3;
  rec.Count = 0x01020304;
  // Filling with 0xAA first shows that the encoder writes the padding and the name tail itself
  // instead of leaving the buffer's bytes.
  std::vector<uint8_t> bytes(TableRecSize, 0xAA);
  EncodeTable(rec, bytes.data());
  // The name is stored in CP1251 at one byte per letter, so the length byte is 7 here, not the 14
  // bytes of the UTF-8 literal.
  const std::string name = support::Utf8ToCp1251("Регуляр");
  EXPECT_EQ(bytes[0], name.size());
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 1 + static_cast<long>(name.size())), name);
  EXPECT_EQ(bytes[255], 0);
  EXPECT_EQ(bytes[256], 1);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 257, bytes.begin() + 268)),
            (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 13, 14, 0, 0, 0}));
  // -3 is FD FF FF FF and 0x01020304 is 04 03 02 01, so both integers are little-endian.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 268, bytes.end())),
            (std::vector<uint8_t>{0xFD, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  // Decoding the same bytes must give back every field.
  EXPECT_EQ(DecodeTable(bytes.data()), rec);
}

// Records are written back to back, so two rules make a file of exactly 2 x TableRecSize bytes.
TEST(RegularFile, RewritesWholeAndReadsWholeRecordsOnly) {
  testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.ltb";
  TTablesArray tables(2);
  tables[0].Name = "A";
  tables[1].Name = "B";
  tables[1].Step = 5;
  WriteTablesFile(path, tables);
  EXPECT_EQ(support::ReadFileBytes(path).size(), 2 * TableRecSize);
  // A torn tail is not a record.
  auto bytes = support::ReadFileBytes(path);
  // 100 zero bytes are less than one record, so reading stops at the last whole record.
  bytes.resize(bytes.size() + 100, 0);
  support::WriteFileAtomic(path, bytes);
  TTablesArray read;
  ReadTablesFile(path, read);
  EXPECT_EQ(read, tables);
  TTablesArray kept = {tables[0]};
  // A missing file throws and leaves the destination list untouched.
  EXPECT_THROW(ReadTablesFile(dir / "missing.ltb", kept), std::exception);
  EXPECT_EQ(kept.size(), 1u);
  // A failed rewrite leaves the old file whole.
  std::filesystem::create_directory(support::NextTemporaryPath(path));
  // The directory occupies the path the atomic write would use, so writing an empty list throws,
  // and the read afterwards still finds both rules.
  EXPECT_THROW(WriteTablesFile(path, {}), std::exception);
  read.clear();
  ReadTablesFile(path, read);
  EXPECT_EQ(read, tables);
}

TEST(RegularList, DeleteRefusesAnIndexOutsideAndNamesCompareIgnoringCase) {
  TTablesArray tables(2);
  tables[0].Name = "Первый";
  tables[1].Name = "Второй";
  try {
    // Index 2 is one past the end of a two-rule list, so deletion throws with the index in the
    // message.
    DeleteTable(tables, 2);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Запись со индексом 2 в файле данных не найдена!");
  }
  // FindTable compares Cyrillic names ignoring case and returns the position, or -1 once the name
  // is gone. Deleting index 0 moves the second rule to position 0.
  EXPECT_EQ(FindTable(tables, "ПЕРВЫЙ"), 0);
  DeleteTable(tables, 0);
  EXPECT_EQ(FindTable(tables, "первый"), -1);
  EXPECT_EQ(FindTable(tables, "второй"), 0);
  EXPECT_EQ(tables.size(), 1u);
}

// Columns 0..4 are name, start combination, step, last combination and count. An unset StartComb
// shows as 0;0;0;0, and the last combination uses card texts.
TEST(RegularView, CellsShowCardTextsAndZeroBytes) {
  TTableRec rec;
  rec.Name = "R";
  rec.UseLastDraw = true;
  rec.LastComb = MakeComb(8, 10, 12, 7);
  rec.Step = 1;
  rec.Count = 3;
  const std::vector<std::string> cells = {TableCellText(rec, 0), TableCellText(rec, 1), TableCellText(rec, 2),
                                          TableCellText(rec, 3), TableCellText(rec, 4)};
  EXPECT_EQ(cells, (std::vector<std::string>{"R", "0;0;0;0", "1", "8;10;Q;7", "3"}));
  EXPECT_STREQ(TableColumnCaption(1), "Стартовая комбинация");
}

}  // namespace
}  // namespace kelmora::stakes

namespace kelmora::stakes {
namespace {

// A step must stay within -14..14, and Count must be able to grow by one: 2147483647 is refused
// and 2147483646 advances to the largest int. Messages are matched by substring.
TEST(RegularNext, AHostileStepOrCountIsRefusedAndTheRuleLeftAsItWas) {
  const lottery::TDrawsArray draws = {{1, MakeComb(7, 8, 9, 10), ""}};
  struct Case {
    int32_t Step;
    int32_t Count;
    const char* Message;  // nullptr: advances
  };
  const Case cases[] = {
      {2147483647, 0, "недопустимый шаг 2147483647"}, {-2147483647 - 1, 0, "недопустимый шаг -2147483648"},
      {15, 0, "недопустимый шаг 15"},          {-15, 0, "недопустимый шаг -15"},
      {14, 2147483647, "наибольшее количество ставок"}, {14, 2147483646, nullptr}, {-14, 0, nullptr},
  };
  for (const auto& c : cases) {
    TTableRec rule;
    rule.Name = "r";
    rule.StartComb = rule.LastComb = MakeComb(7, 8, 13, 14);
    rule.Step = c.Step;
    rule.Count = c.Count;
    // A copy taken before the call lets a refusal be checked against every field at once.
    const TTableRec before = rule;
    if (c.Message) {
      try {
        NextTableComb(rule, draws, 0);
        ADD_FAILURE() << c.Step << " advanced";
      } catch (const support::Error& e) {
        EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
      }
      EXPECT_EQ(rule, before) << c.Step;
    } else {
      NextTableComb(rule, draws, 0);
      EXPECT_EQ(rule.Count, c.Count + 1);
    }
  }
}

// A file longer than TablesFileLimit is refused before any record is read, so the list stays
// empty.
TEST(RegularFile, AFileBeyondItsLimitIsRefused) {
  kelmora::testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.ltb";
  support::WriteFileAtomic(path, std::string());
  // Resizing makes the file zero-filled, one record past the limit.
  std::filesystem::resize_file(path, TablesFileLimit + TableRecSize);
  TTablesArray tables;
  EXPECT_THROW(ReadTablesFile(path, tables), support::Error);
  EXPECT_TRUE(tables.empty());
}

}  // namespace
}  // namespace kelmora::stakes
