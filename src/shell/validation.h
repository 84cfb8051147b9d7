#pragma once
// "Проверка на новых тиражах": a script tested over the N draws before the last M (the training
// draws), its variants ranked by a rating column, the best K turned into steps as "Добавить в
// сценарий" makes them, and those steps tested over the last M draws, which the ranking never saw.
// Both tests run in a temporary folder of their own with their own stakes and rating, so the
// user's stakes, rating, script, combination list and offset stay as they are.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lottery/types.h"
#include "shell/script_runner.h"
#include "support/chart_data.h"

namespace kelmora::shell {

class Session;

struct ValidationOptions {
  int Train = 0;           // N, at least 1
  int Test = 0;            // M, at least 1; N + M at most the number of draws - 1
  int Top = 20;            // K
  int ByColumn = 3;        // the rating column that ranks (0..10), "Среднее" by default
  bool Descending = true;  // the best first
};

struct ValidationRow {
  int Rank = 0;              // the place in the training rating, 1 the best
  std::string Name;          // the training rating's row
  int32_t TrainStakes = 0;
  double TrainMean = 0;      // matches a stake
  lottery::Currency TrainProfit = 0;
  std::array<int32_t, 5> TrainByMatches{};  // stakes with 0..4 matches, as the rating counts them
  int32_t TestStakes = 0;
  double TestMean = 0;
  lottery::Currency TestProfit = 0;
  std::array<int32_t, 5> TestByMatches{};
  std::optional<double> P, PAdjusted;  // on the test draws; unknown without test stakes
};

struct ValidationReport {
  ScriptOutcome Outcome = ScriptOutcome::Complete;
  ValidationOptions Options;   // what was asked
  std::vector<ValidationRow> Rows;
  int BeatChance = 0;          // rows whose corrected p on the test draws is below 0.05
  double TrainMean = 0;        // the mean matches a stake of the K rows, on training and on test
  double TestMean = 0;         // draws; chance gives 0.5 (four positions of 1/8)
  // The numbers of the first and last draw checked by the training and by the test.
  int32_t TrainFirstDraw = 0, TrainLastDraw = 0, TestFirstDraw = 0, TestLastDraw = 0;
  std::string Failure;         // why nothing was run (bad counts), else empty
};

// Runs the validation for the Session's archive and settings, with its check mode; stop_requested
// is asked at every check point of both tests (a stop ends the validation with Outcome Stopped
// and the rows found so far). Never touches the Session's files or state.
ValidationReport ValidateScript(Session& session, const std::vector<std::string>& lines,
                                const ValidationOptions& options, const std::function<bool()>& stop_requested);

// "Проверка на новых тиражах" as the window runs it, over the Session's current script: the
// Session's runner counts as running meanwhile (ScriptRunner::RunElsewhere), so "Стоп" is
// available and ends it; a stopped validation says so in the script panels and the status line.
ValidationReport RunValidation(Session& session, const ValidationOptions& options);

// The chance level of "Среднее": 4 positions x 1/8.
inline constexpr double ChanceMeanMatches = 0.5;
// A corrected p below this counts as "beats chance".
inline constexpr double ValidationAlpha = 0.05;

// The report's table, the same in the window, its CSV and .xlsx exports and the command line's TSV:
// the nine columns of the command line's contract ("Место" .. "p (с поправкой)"), then the training
// profit and the efficiency columns E0..E4 of the training and of the test draws.
inline constexpr int ValidationContractColumns = 9;
inline constexpr int ValidationColumnCount = 20;
const std::array<const char*, ValidationColumnCount>& ValidationColumnCaptions();
// The cell of a row: averages with three decimals, money as the rating writes it, p values as
// stakes::PValueCell; the test's cells are empty for a variant without test stakes. The efficiency
// cells follow the rating's mode (0 expected counts, 1 absolute, 2 relative efficiency).
std::string ValidationCellText(const ValidationRow& row, int column, int eff_mode, char decimal_separator);
// What a column means, for its header hint; empty for the plain ones.
std::string ValidationColumnHint(int column);
// The CSV export as the rating's (Windows-1251, CR LF, ";" between the fields, the comment quoted):
// the captions, then one line per row.
std::string ValidationCsv(const ValidationReport& report, int eff_mode, char decimal_separator);
// Writes ValidationCsv with the Session's decimal separator; a failure is shown and gives false.
bool ExportValidationCsv(Session& session, const ValidationReport& report, int eff_mode,
                         const std::filesystem::path& path);
// The summary in plain words, one sentence a line: the draws of the training and of the test, how
// many of the chosen variants beat chance on the test draws after the correction, the mean matches
// a stake on both against chance.
std::vector<std::string> ValidationSummary(const ValidationReport& report, char decimal_separator);
// What the report's numbers say and what they do not, in a few plain sentences.
std::string ValidationNote(char decimal_separator);
// The chart: training against test mean matches a stake, one point per variant tested, with the
// chance level on both axes and the diagonal where the test equals the training.
support::ScatterChartData ValidationChart(const ValidationReport& report, char decimal_separator);

}  // namespace kelmora::shell
