/*
 * Runs the draws, status and config commands end to end through RunKelmora, each test in a fresh
 * TempDir. It then checks exit codes, stdout and stderr text, and the archive Kelmora_4r32.ldr
 * read back from disk. Each TEST_F gets its own DrawsCli fixture, so the archive starts absent and
 * changes only through the commands a test runs, in order. Tables and Russian messages are
 * compared byte for byte, so a change to wording or column order fails here.
 */
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "common/results_file.h"
#include "common/temp_dir.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "support/files.h"

namespace kelmora::testing {
namespace {

using lottery::MakeComb;

class DrawsCli : public ::testing::Test {
 protected:
  // Every command uses the fixture's folder as its data folder, so tests never see each other's
  // archives.
  CliResult Run(std::vector<std::string> args) { return RunKelmora(dir_.Path(), std::move(args)); }
  // Reads the archive straight from disk without the CLI, so assertions check what was saved
  // rather than what was printed.
  lottery::TDrawsArray Saved() const { return lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr"); }
  TempDir dir_;
};

TEST_F(DrawsCli, AddListAndSortedList) {
  // Values may be separated by ';' or ',' and use letter ranks; --date is optional, as the next
  // add shows.
  EXPECT_EQ(Run({"draws", "add", "--number", "5", "--values", "K;7;A;9", "--date", "05/11/2023"}).Code, 0);
  EXPECT_EQ(Run({"draws", "add", "--number", "6", "--values", "8,8,10,J"}).Code, 0);
  const auto list = Run({"draws", "list"});
  EXPECT_EQ(list.Code, 0);
  // The plain list puts the later draw 6 before 5 and leaves the date column empty when no --date
  // was given. SUM adds ranks with J=11, K=13, A=14: 13+7+14+9=43 and 8+8+10+11=37.
  EXPECT_EQ(list.Out,
            "Тираж\ts\th\td\tc\tSUM\tДата тиража\n"
            "6\t8\t8\t10\tJ\t37\t\n"
            "5\tK\t7\tA\t9\t43\t05/11/2023\n");
  const auto sorted = Run({"draws", "list", "--sorted"});
  // --sorted orders each row's four values by rank (K;7;A;9 becomes 7 9 K A), while the sum and
  // date stay the same.
  EXPECT_NE(sorted.Out.find("5\t7\t9\tK\tA\t43\t05/11/2023\n"), std::string::npos) << sorted.Out;
}

TEST_F(DrawsCli, BadInputIsRefusedInTheSystemsWordsAndChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // Code 1 is a refused operation with the system's message on stderr; code 2 is a command-line
  // usage error. 31/04 is refused because April has 30 days, and 15 is outside the rank range. The
  // empty message of the unknown subcommand matches any stderr, because find of an empty string
  // returns 0.
  const Case cases[] = {
      {{"draws", "add", "--number", "1", "--values", "7;8;9"}, 1, "Введена некорректная комбинация!"},
      {{"draws", "add", "--number", "1", "--values", "7;8;9;15"}, 1, "Введена некорректная комбинация!"},
      {{"draws", "add", "--number", "1", "--values", "7;8;9;10", "--date", "31/04/2023"}, 1, "31/04/2023"},
      {{"draws", "add", "--number", "0", "--values", "7;8;9;10"}, 1, "номер"},
      {{"draws", "delete", "--number", "42"}, 1, "Запись со индексом -1 в файле данных не найдена!"},
      {{"draws", "frobnicate"}, 2, ""},
      {{"draws", "add", "--values", "7;8;9;10"}, 2, "--number"},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.Code, c.code) << c.args[1] << " " << r.Err;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
  }
  // None of the refused commands created the archive, not even the adds that failed only after
  // their arguments parsed.
  EXPECT_FALSE(support::FileExists(dir_ / "Kelmora_4r32.ldr"));
}

TEST_F(DrawsCli, EditAndDeleteByNumber) {
  // Return codes are not checked here; the three draws are identical apart from their numbers
  // 1..3.
  for (int n : {1, 2, 3}) Run({"draws", "add", "--number", std::to_string(n), "--values", "7;7;7;7"});
  // Row 0 lands on the file's last record, Saved()[2], because rows count in the list's order,
  // which starts from the last record.
  EXPECT_EQ(Run({"draws", "edit", "--row", "0", "--values", "A;K;Q;J"}).Code, 0);
  EXPECT_EQ(Saved()[2].Values, MakeComb(14, 13, 12, 11));
  // One --number takes several numbers; deleting 1 and 3 leaves only draw 2.
  EXPECT_EQ(Run({"draws", "delete", "--number", "1", "3"}).Code, 0);
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0].Number, 2);
  // Row 5 is past the single remaining row, so the edit is refused with code 1.
  EXPECT_EQ(Run({"draws", "edit", "--row", "5", "--number", "9"}).Code, 1);
}

TEST_F(DrawsCli, ExportImportAndResultsFile) {
  for (int n : {1000, 1001}) Run({"draws", "add", "--number", std::to_string(n), "--values", "7;8;9;10"});
  const auto csv = dir_ / "out.csv";
  EXPECT_EQ(Run({"draws", "export", csv.string()}).Code, 0);
  // Export writes one CRLF line per draw: the number, the date in quotes (empty here), then the
  // four values.
  EXPECT_EQ(support::ReadFileText(csv), "1000;\"\";7;8;9;10\r\n1001;\"\";7;8;9;10\r\n");
  const auto again = Run({"draws", "import", csv.string()});
  // Stdout is the count of draws added; both numbers already exist, so re-importing the export
  // adds none.
  EXPECT_EQ(again.Out, "0\n") << "every number already exists";

  const auto results = dir_ / "chance_results.csv";
  // The header line is skipped; data lines list date, number and values, newest first.
  support::WriteFileAtomic(results, std::string("header\r\n"
                                                "06/11/2023,1003,A,K,Q,J\r\n"
                                                "05/11/2023,1002,7,8,9,10\r\n"
                                                "04/11/2023,1001,7,8,9,10\r\n"));
  const auto r = Run({"draws", "results", results.string()});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Only 1002 and 1003 are new, because 1001 already exists, so the count is 2.
  EXPECT_EQ(r.Out, "2\n");
  const auto saved = Saved();
  ASSERT_EQ(saved.size(), 4u);
  // The new draws follow 1000 and 1001 in ascending number order, although the file lists them
  // newest first.
  EXPECT_EQ(saved[2].Number, 1002);
  EXPECT_EQ(saved[3].Number, 1003);
  // A,K,Q,J is saved as 11,12,13,14 in ascending order, unlike edit above, where A;K;Q;J kept the
  // order 14,13,12,11.
  EXPECT_EQ(saved[3].Values, MakeComb(11, 12, 13, 14));

  // A missing import file is a refusal, code 1.
  EXPECT_EQ(Run({"draws", "import", (dir_ / "missing.csv").string()}).Code, 1);
}

// A generated file of the operator's shape: the repeated years are left and stderr says so; an
// archive the old reading made of it is told of its repeats until `delete --repeated` mends it.
TEST_F(DrawsCli, ResultsWithRepeatedNumbersAndDeleteRepeated) {
  const ResultsFileShape shape;
  const auto results = dir_ / "chance_results.csv";
  support::WriteFileAtomic(results, ResultsFileText(shape));
  const auto r = Run({"draws", "results", results.string()});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Lines kept are the continuous run plus one year's draws; every other line is skipped and
  // counted in the stderr message.
  const int taken = shape.ContinuousLines() + shape.DrawsPerYear;
  EXPECT_EQ(r.Out, fmt::format("{}\n", taken));
  EXPECT_NE(r.Err.find("4400 строк пропущено: номера тиражей повторяются"), std::string::npos) << r.Err;
  const auto mended = Saved();
  EXPECT_EQ(static_cast<int>(mended.size()), taken);
  EXPECT_TRUE(lottery::RepeatedDrawIndices(mended).empty());

  lottery::TDrawsArray old;
  // Builds the archive that reading every line oldest first would give, repeats included, and
  // saves it directly without the CLI.
  for (const auto& line : ResultsDrawsOldestFirst(shape)) old.push_back({line.Number, line.Values, line.Date});
  lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", old);
  const auto status = Run({"status"});
  // Status still exits 0 and only warns with the count of repeated numbers.
  EXPECT_EQ(status.Code, 0) << "a warning, not a failure";
  EXPECT_NE(status.Err.find("повторяющиеся номера: 4400"), std::string::npos) << status.Err;

  struct Case {
    std::vector<std::string> args;
    int code;
    const char* out;
    const char* err;
  };
  // The cases run in sequence on the same archive. Neither option and both options are usage
  // errors (code 2). The first --repeated removes the 4400 and reports them, and the second finds
  // none.
  const Case cases[] = {
      {{"draws", "delete"}, 2, "", "--number или --repeated"},
      {{"draws", "delete", "--repeated", "--number", "5"}, 2, "", "несовместим"},
      {{"draws", "delete", "--repeated"}, 0, "4400\n", "повторяющиеся номера: 4400"},
      {{"draws", "delete", "--repeated"}, 0, "0\n", "В архиве тиражей нет повторяющихся номеров."},
  };
  for (const auto& c : cases) {
    const auto d = Run(c.args);
    EXPECT_EQ(d.Code, c.code) << d.Err;
    EXPECT_EQ(d.Out, c.out);
    EXPECT_NE(d.Err.find(c.err), std::string::npos) << d.Err;
  }
  // Deleting the repeats leaves exactly what the results import kept, so both routes give the same
  // archive.
  EXPECT_EQ(Saved(), mended) << "what the mended reading takes";
}

TEST_F(DrawsCli, StatusPanelsFollowTheOffset) {
  const std::string folder = "Папка данных: " + dir_.Path().string() + "\n";
  // With no archive, status reports 0 draws and next number 1, then a blank line and the data
  // folder.
  EXPECT_EQ(Run({"status"}).Out, "Архив тиражей: 0\nСледующий тираж: 1\n\n" + folder);
  for (int n = 1; n <= 10; ++n)
    Run({"draws", "add", "--number", std::to_string(n), "--values", n == 8 ? "A;A;A;A" : "7;7;7;7"});
  // --offset 3 moves the panel to draw 8. Its values line appears, and since only draw 8 has
  // A;A;A;A, the line proves which draw was picked.
  EXPECT_EQ(Run({"status", "--offset", "3"}).Out, "Архив тиражей: 10\nСледующий тираж: 8\nA;A;A;A\n" + folder);
}

TEST_F(DrawsCli, TheDesktopComparisonSwitchBuildsNoFilesFromTheCommandLine) {
  // The view-state file enables Prefetchs before any command runs; status must still not create
  // the Prefetchs folder.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.frm", std::string("[TFormMain]\r\nPrefetchsEnabled=1\r\n"));
  for (int n = 1; n <= 3; ++n) Run({"draws", "add", "--number", std::to_string(n), "--values", "7;8;9;10"});
  EXPECT_EQ(Run({"status"}).Code, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Prefetchs"));
}

TEST_F(DrawsCli, ConfigShowAndVersion) {
  const auto r = Run({"config", "show"});
  EXPECT_EQ(r.Code, 0);
  // rfind(..., 0) == 0 tests for a prefix: the header row comes first, then MatrixCols with its
  // default 4.
  EXPECT_EQ(r.Out.rfind("Секция\tКлюч\tЗначение\nGLOBAL\tMatrixCols\t4\n", 0), 0u) << r.Out;
  // Defaults are listed even though no settings file exists.
  EXPECT_NE(r.Out.find("PROXY\tProxyPort\t80\n"), std::string::npos);
  EXPECT_FALSE(support::FileExists(dir_ / "Kelmora_4r32.frm")) << "the command line leaves the view state alone";
  const auto v = Run({"--version"});
  EXPECT_EQ(v.Code, 0);
  // --version prints only the build's KELMORA_VERSION and a newline.
  EXPECT_EQ(v.Out, std::string(KELMORA_VERSION) + "\n");
}

}  // namespace
}  // namespace kelmora::testing
