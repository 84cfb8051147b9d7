// `kelmora regulars ...` and `kelmora systems ...` on a data folder: the TSV lists, the rules and
// their stakes, system play with its defaults, the catalogue through the in-process server, and
// refusals that print the system's text and leave every file as it was.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cli/cli_runner.h"
#include "common/catalog_test_server.h"
#include "catalog/seed.h"
#include "common/temp_dir.h"
#include "stakes/systems.h"
#include "filtering/comb_list.h"
#include "lottery/draws.h"
#include "stakes/regulars.h"
#include "stakes/stake_rec.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::cli {
namespace {

using lottery::MakeComb;
using testing::RunKelmora;

// Each test gets a fresh temporary data folder holding only the draws file. The helpers read the
// tables (.ltb) and stakes (.lsk) files back so that a test can compare them before and after a
// command.
class TablesCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lottery::TDrawsArray draws;
    // These are eight draws numbered 1 to 8. The first value climbs from 7 to A while the others
    // stay 9, J and A; draw 6, for example, is Q;9;J;A, which the last-draw rule below builds on.
    for (int i = 0; i < 8; ++i) draws.push_back({i + 1, MakeComb(7 + i, 9, 11, 14), ""});
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
  }
  std::string Bytes(const char* name) {
    return support::FileExists(dir_ / name) ? support::ReadFileText(dir_ / name) : std::string("<none>");
  }
  // Each stake as "draw kind combination name".
  std::vector<std::string> Stakes() {
    std::vector<std::string> out;
    const std::string bytes = support::FileExists(dir_ / "Kelmora_4r32.lsk") ? Bytes("Kelmora_4r32.lsk") : "";
    // The loop stops before a trailing partial record, and records of kind 0 are skipped, so only
    // real stakes are listed.
    for (size_t at = 0; at + stakes::StakeRecSize <= bytes.size(); at += stakes::StakeRecSize) {
      const auto rec = stakes::DecodeStake(reinterpret_cast<const uint8_t*>(bytes.data() + at));
      if (rec.Kind != 0)
        out.push_back(fmt::format("{} {} {} {}", rec.DrawNumber, int{rec.Kind}, stakes::StakeCellText(rec, 2, '.'), rec.Name));
    }
    return out;
  }
  kelmora::testing::TempDir dir_;
};

TEST_F(TablesCliTest, RegularsAreAddedListedStakedAndTested) {
  auto r = RunKelmora(dir_.Path(), {"regulars", "add", "--name", "Шаг", "--start", "7;8;K;A", "--step", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  r = RunKelmora(dir_.Path(), {"regulars", "add", "--name", "Тираж", "--last-draw", "--step", "1"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // The lower-case "шаг" finds the rule named "Шаг", so rule names match regardless of case.
  r = RunKelmora(dir_.Path(), {"regulars", "stake", "шаг"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Step 1 adds one to each value of 7;8;K;A and wraps A back to 7, giving 8;9;A;7. That stake is
  // made for draw 9, the one after the archive's last.
  EXPECT_EQ(r.Out, "8;9;A;7\n");
  r = RunKelmora(dir_.Path(), {"regulars", "test", "--tests", "2", "Шаг", "Тираж"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Two tests for each of two rules make 4 stakes, on draws 7 and 8. Each draw's stakes are in the
  // order the rules were named.
  EXPECT_EQ(r.Out, "4\n");
  // Шаг goes on from its current combination (8;9;A;7 to 9;10;7;8 to 10;J;8;9). Тираж adds its
  // step to the draw before the tested one: draw 6, Q;9;J;A, gives K;10;Q;7 for draw 7.
  EXPECT_EQ(Stakes(), (std::vector<std::string>{"9 2 8;9;A;7 Шаг", "7 2 9;10;7;8 Шаг", "7 2 K;10;Q;7 Тираж",
                                                "8 2 10;J;8;9 Шаг", "8 2 A;10;Q;7 Тираж"}));
  r = RunKelmora(dir_.Path(), {"regulars", "list"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // A last-draw rule shows 0;0;0;0 as its start. The counts are 3 for Шаг (one staked plus two
  // tested) and 2 for Тираж.
  EXPECT_EQ(r.Out,
            "Комментарий\tСтартовая комбинация\tШаг\tТекущая комбинация\tСтавок\n"
            "Шаг\t7;8;K;A\t1\t10;J;8;9\t3\n"
            "Тираж\t0;0;0;0\t1\tA;10;Q;7\t2\n");
}

TEST_F(TablesCliTest, RefusalsPrintTheSystemsTextAndChangeNoFile) {
  ASSERT_EQ(RunKelmora(dir_.Path(), {"regulars", "add", "--name", "A", "--start", "7;7;7;7", "--step", "1"}).Code, 0);
  // The tables file after one successful add is the baseline that every refusal must leave
  // untouched.
  const std::string tables = Bytes("Kelmora_4r32.ltb");
  struct Case {
    std::vector<std::string> Args;
    const char* Text;
  };
  // The refusals are a name differing from "A" only in case, a three-value combination, an unknown
  // rule, a test count above the 7 the message names, and system play with no Systems folder.
  const Case cases[] = {
      {{"regulars", "add", "--name", "a", "--start", "7;7;7;7", "--step", "1"},
       "Запись с таким комментарией уже присутствует в списке!"},
      {{"regulars", "add", "--name", "B", "--start", "7;7;7", "--step", "1"}, "Введена некорректная комбинация!"},
      {{"regulars", "stake", "нет"}, "Регулярная ставка \"нет\" не найдена!"},
      {{"regulars", "test", "--tests", "8", "A"}, "Количество тестов должно быть от 1 до 7!"},
      {{"systems", "play", "--all"}, "Система для 8 чисел не найдена или не загружена на компьютер!"},
  };
  for (const auto& c : cases) {
    const auto r = RunKelmora(dir_.Path(), c.Args);
    EXPECT_EQ(r.Code, 1) << c.Text;
    EXPECT_NE(r.Err.find(c.Text), std::string::npos) << r.Err;
    EXPECT_EQ(Bytes("Kelmora_4r32.ltb"), tables) << c.Text;
    EXPECT_EQ(Stakes().size(), 0u) << c.Text;
  }
  // A step beyond +-8 is kept, with the warning.
  const auto r = RunKelmora(dir_.Path(), {"regulars", "add", "--name", "B", "--start", "7;7;7;7", "--step", "-12"});
  // The out-of-range step is neither clamped nor refused: the exit code stays 0 and only stderr
  // carries the warning.
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Err.find("Шаг больше 8 по модулю"), std::string::npos);
}

TEST_F(TablesCliTest, RuleStakesRecordTheListSizeAndTakeEachNamedRuleOnceInListOrder) {
  for (const char* name : {"A", "B"})
    ASSERT_EQ(RunKelmora(dir_.Path(), {"regulars", "add", "--name", name, "--start", "7;7;7;7", "--step", "1"}).Code, 0);
  // "Выборка" is the list the window would hold: the generated 4096 unless told.
  ASSERT_EQ(RunKelmora(dir_.Path(), {"regulars", "stake", "A"}).Code, 0);
  // --list-size overrides the 4096 default for this one stake only, as the second record below
  // shows.
  ASSERT_EQ(RunKelmora(dir_.Path(), {"regulars", "stake", "A", "--list-size", "12"}).Code, 0);
  // Four names that are two rules in different cases yield one stake each, two in all. They are
  // taken in list order, A then B, not in the order named.
  auto r = RunKelmora(dir_.Path(), {"regulars", "test", "--tests", "1", "b", "a", "B", "A"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "2\n");
  std::vector<std::string> sizes;
  const std::string bytes = Bytes("Kelmora_4r32.lsk");
  for (size_t at = 0; at + stakes::StakeRecSize <= bytes.size(); at += stakes::StakeRecSize) {
    const auto rec = stakes::DecodeStake(reinterpret_cast<const uint8_t*>(bytes.data() + at));
    if (rec.Kind != 0) sizes.push_back(fmt::format("{} {}", rec.Name, rec.ListSize));
  }
  // The first two records are the explicit stakes and the last two come from the test; test stakes
  // keep the default size.
  EXPECT_EQ(sizes, (std::vector<std::string>{"A 4096", "A 12", "A 4096", "B 4096"}));
  // B advanced once, from 7;7;7;7 to 8;8;8;8, and counts its one test stake.
  EXPECT_NE(RunKelmora(dir_.Path(), {"regulars", "list"}).Out.find("B\t7;7;7;7\t1\t8;8;8;8\t1\n"), std::string::npos);
}

TEST_F(TablesCliTest, ANameThatCannotBeStoredAsTypedIsRefusedNamingTheCharacters) {
  // "№" is accepted, so the refusals below concern particular characters the stored name cannot
  // hold, not non-Latin text as such.
  ASSERT_EQ(RunKelmora(dir_.Path(), {"regulars", "add", "--name", "Тираж №1", "--start", "7;7;7;7", "--step", "1"}).Code, 0);
  const std::string tables = Bytes("Kelmora_4r32.ltb");
  for (const char* name : {"日本", "中国", "a😀"}) {
    const auto r = RunKelmora(dir_.Path(), {"regulars", "add", "--name", name, "--start", "7;7;7;7", "--step", "1"});
    EXPECT_EQ(r.Code, 1) << name;
    EXPECT_NE(r.Err.find("нельзя сохранить"), std::string::npos) << r.Err;
    EXPECT_EQ(Bytes("Kelmora_4r32.ltb"), tables) << name;
  }
  const auto r = RunKelmora(dir_.Path(), {"regulars", "add", "--name", "日本", "--start", "7;7;7;7", "--step", "1"});
  // The message quotes each refused character separately.
  EXPECT_NE(r.Err.find("\"日\", \"本\""), std::string::npos) << r.Err;
}

TEST_F(TablesCliTest, AHostileRuleIsRefusedWithoutAStake) {
  stakes::TTableRec rule;
  rule.Name = "x";
  rule.StartComb = rule.LastComb = MakeComb(7, 7, 7, 7);
  // The step is written straight into the tables file, past the add command's checks. Both stake
  // and test must refuse it by value before writing any stake.
  rule.Step = 2147483647;
  std::vector<uint8_t> bytes(stakes::TableRecSize);
  stakes::EncodeTable(rule, bytes.data());
  // This replaces the tables file with this single record.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ltb", bytes);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"regulars", "stake", "x"}, {"regulars", "test", "--tests", "2", "x"}}) {
    const auto r = RunKelmora(dir_.Path(), args);
    EXPECT_EQ(r.Code, 1) << args[1];
    EXPECT_NE(r.Err.find("недопустимый шаг 2147483647"), std::string::npos) << r.Err;
    EXPECT_EQ(Stakes().size(), 0u) << args[1];
  }
}

TEST_F(TablesCliTest, SystemPlayMakesTheCommandsStakesOnTheFullListOrAFile) {
  std::filesystem::create_directory(dir_ / "Systems");
  // There are two systems: one for 8 numbers with two lines and one for 5 numbers with one line.
  // The numbers map onto the values in order, so 05 06 07 08 becomes J;Q;K;A.
  support::WriteFileAtomic(dir_.Path() / "Systems" / "4-08-2_0037.dat", std::string("01 02 03 04\r\n05 06 07 08\r\n"));
  support::WriteFileAtomic(dir_.Path() / "Systems" / "4-05-0_0002.dat", std::string("01 02 03 05\r\n"));
  auto r = RunKelmora(dir_.Path(), {"systems", "play", "--all"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // With the full list the 8-number system is played, one stake per line.
  EXPECT_EQ(r.Out, "2\n");
  const lottery::TCombsArray five = {MakeComb(7, 8, 9, 10), MakeComb(11, 7, 8, 9), MakeComb(11, 9, 8, 7)};
  filtering::WriteCombFile(dir_ / "five.lcv", five, five.size());
  // The list holds five distinct values, so the 5-number file is used and its line maps to
  // 7;8;9;J. --filter keeps only combinations found in the list in that exact order, hence 0 and
  // no stake.
  r = RunKelmora(dir_.Path(), {"systems", "play", "--filter", "--start", (dir_ / "five.lcv").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "0\n");  // 7;8;9;J is not in the list as written
  r = RunKelmora(dir_.Path(), {"systems", "play", "--all", "--name", "моя", "--start", (dir_ / "five.lcv").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // The filtered run wrote nothing. The default name carries the value count, the whole-system
  // mode and the file's stem; --name replaces it.
  EXPECT_EQ(Stakes(), (std::vector<std::string>{
                          "9 4 7;8;9;10 Системная игра для 8 чисел [вся система]: 4-08-2_0037",
                          "9 4 J;Q;K;A Системная игра для 8 чисел [вся система]: 4-08-2_0037", "9 4 7;8;9;J моя"}));
}

TEST_F(TablesCliTest, TheCatalogueIsListedDownloadedAndPlayed) {
  kelmora::testing::CatalogTestServer server;
  server.SetNow(1765454400);
  // The settings point the program at the in-process server and its certificate file.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                           fmt::format("[NETWORK]\r\nCatalogUrl={}\r\nCaFile={}\r\nUserName=Я\r\nUserMail=me@example.org\r\n",
                                       server.BaseUrl(), server.CaFile().string()));
  auto r = RunKelmora(dir_.Path(), {"systems", "list"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string header =
      "Id\tНазвание\tАвтор\tЧисла\tБлок\tКомбинаций\tДата создания\tСтатус\tЗагрузок\tПоследняя\tКомментарии\tСсылка\n";
  // Before seeding, the list still prints the header and a single row with id -1 and the message,
  // padded to twelve cells.
  EXPECT_EQ(r.Out, header + "-1\tСписок систем не доступен!\t\t\t\t\t\t\t\t\t\t\n");

  ASSERT_GT(catalog::SeedDemo(server.DbPath().string()).Systems, 2);
  r = RunKelmora(dir_.Path(), {"systems", "list"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // rfind at position 0 only tests that the output starts with the header.
  ASSERT_EQ(r.Out.rfind(header, 0), 0u);
  // The 8-value entries: their identifiers and sizes from the TSV.
  struct Entry {
    std::string Id;
    int Size;
    std::string Created;
  };
  std::vector<Entry> eights;
  for (const auto& line : support::SplitLines(r.Out.substr(header.size()))) {
    const auto cells = support::Split(line, "\t");
    ASSERT_EQ(cells.size(), 12u) << line;
    EXPECT_FALSE(cells[6].empty()) << line;
    // Column 3 holds the value count ("08"), column 5 the combination count and column 6 the
    // creation date.
    if (cells[3] == "08") eights.push_back({cells[0], std::stoi(cells[5]), cells[6]});
  }
  ASSERT_GE(eights.size(), 2u);
  for (const auto& [id, size, created] : eights) {
    r = RunKelmora(dir_.Path(), {"systems", "download", id});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The last ten characters are "_", the id padded to four digits, and ".dat\n"; id 37, for
    // example, ends "_0037.dat\n".
    EXPECT_EQ(r.Out.substr(r.Out.size() - 10), fmt::format("_{:04d}.dat\n", std::stoi(id)));
    // The last one downloaded is the only system for 8 values.
    const auto files = stakes::SystemFilesFor(dir_ / "Systems", 8);
    // Each download leaves exactly one 8-value system file, so a new download replaces the earlier
    // one.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string() + "\n", r.Out);
    // The file's time is the entry's creation time.
    EXPECT_EQ(support::LocalTimeText(*support::FileModifiedTime(files[0])), created);
  }
  r = RunKelmora(dir_.Path(), {"systems", "play", "--all"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Playing then stakes one combination per line of the last downloaded system, as many as its
  // catalogue size.
  EXPECT_EQ(r.Out, fmt::format("{}\n", eights.back().Size));
  r = RunKelmora(dir_.Path(), {"systems", "list"});
  EXPECT_NE(r.Out.find(fmt::format("{}\t", eights.back().Id)), std::string::npos);
  EXPECT_NE(r.Out.find("\tЗагружена\t"), std::string::npos);
  // An id the catalogue lacks fails with code 1, and the message names the id.
  r = RunKelmora(dir_.Path(), {"systems", "download", "99999"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("Система #99999 не найдена в каталоге!"), std::string::npos);
}

}  // namespace
}  // namespace kelmora::cli
