#pragma once
// "Проверка на новых тиражах": a script tested over the N draws before the last M (the training
// draws), its variants ranked by a rating column, the best K turned into steps as "Добавить в
// сценарий" makes them, and those steps tested over the last M draws, which the ranking never saw.
// Both tests run in a temporary folder of their own with their own stakes and rating, so the
// user's stakes, rating, script, combination list and offset stay as they are.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lottery/types.h"
#include "shell/script_runner.h"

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
  int32_t TestStakes = 0;
  double TestMean = 0;
  lottery::Currency TestProfit = 0;
  std::optional<double> P, PAdjusted;  // on the test draws; unknown without test stakes
};

struct ValidationReport {
  ScriptOutcome Outcome = ScriptOutcome::Complete;
  std::vector<ValidationRow> Rows;
  int BeatChance = 0;          // rows whose corrected p on the test draws is below 0.05
  double TrainMean = 0;        // the mean matches a stake of the K rows, on training and on test
  double TestMean = 0;         // draws; chance gives 0.5 (four positions of 1/8)
  std::string Failure;         // why nothing was run (bad counts), else empty
};

// Runs the validation for the Session's archive and settings, with its check mode; stop_requested
// is asked at every check point of both tests (a stop ends the validation with Outcome Stopped
// and the rows found so far). Never touches the Session's files or state.
ValidationReport ValidateScript(Session& session, const std::vector<std::string>& lines,
                                const ValidationOptions& options, const std::function<bool()>& stop_requested);

// The chance level of "Среднее": 4 positions x 1/8.
inline constexpr double ChanceMeanMatches = 0.5;

}  // namespace kelmora::shell
