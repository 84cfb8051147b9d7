#pragma once
// The script runner of the main window without widgets: "Прогноз" (one pass at the current draws
// offset) and "Тест" (a pass for each of the latest past draws), the steps with their variants,
// start lists and stake modes, the log, and the stop request. It works on the Session's
// combination list, statistics table, stakes file and rating exactly as the window's commands do.
// Owned by the Session; reached as Session::Runner().

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "backtest/variant_pool.h"
#include "lottery/types.h"
#include "scripts/runner.h"
#include "scripts/script.h"
#include "shell/host.h"
#include "shell/settings.h"

namespace kelmora::shell {

class Session;
class FilterApplication;

enum class ScriptOutcome { Complete, Failed, Stopped };

class ScriptRunner {
 public:
  explicit ScriptRunner(Session& session);
  ~ScriptRunner();

  bool Running() const { return running_; }     // ScriptRunning
  bool StopFlag() const { return stop_; }       // StopFlag
  int Cycle() const { return cycle_; }          // ScriptCycle
  int StakesMade() const { return stakes_; }    // ScriptStakes
  // The log file of the run in progress; empty when none.
  const std::filesystem::path& LogFile() const { return log_file_; }

  // "Прогноз": one pass at the current draws offset over these lines. Failed when a step failed
  // (its message was shown), Stopped when the stop flag ended it (the user, or stake mode STOP).
  ScriptOutcome ScriptRun(const std::vector<std::string>& lines);
  // "Тест": passes at the offsets tests, tests-1, ..., 1, then the offset as it was (a stopped test
  // leaves the offset where it stopped). 0 or less does nothing.
  ScriptOutcome ScriptTest(const std::vector<std::string>& lines, int tests);
  // Runs `work` as a run of this runner whose scripts run elsewhere (the validation's sessions of
  // their own): meanwhile the runner counts as running, so "Стоп" is available and a closing window
  // asks to stop first, and `work` reads the stop flag through its argument. Nothing is logged,
  // staked or checked in this Session. Failed without calling `work` while a run is going on.
  ScriptOutcome RunElsewhere(const std::function<ScriptOutcome(const std::function<bool()>& stop_requested)>& work);
  bool RunningElsewhere() const { return elsewhere_; }
  // "Стоп": asks "Остановить выполнение сценария?"; on Yes logs it and sets the stop flag.
  void ScriptStop();
  // The command line's Ctrl+C: the stop flag without a question.
  void RequestStop();
  // Flip ScriptLogEnabled / StakesCheckOnLine and store them in the view state at once.
  void LogToggle();
  void StakesCheckLine();
  // "Удалить журналы выполнения сценариев": every ScriptLog_*.txt of the data folder.
  void LogsDelete();

  // Runner options, not user settings. Literal runs the literal algorithm (for the benchmark and
  // the equality test): every table of every variant computed anew, StakeExists and checking
  // reading the whole stakes file, the rating written after every check. Otherwise a run keeps its
  // tables and masks (FilterApplication) from its start to its end, asks the stakes file's indexes
  // and the rating's index of names, and sorts and writes the rating once a pass (with the journal
  // that keeps what a killed run checked).
  void SetLiteral(bool literal) { literal_ = literal; }
  bool Literal() const { return literal_; }
  // Threads a run applies variants on: 1 is the calling thread alone, 0 or less every core; not set,
  // the configuration's "Threads". The results (stakes, rating, log, status texts, check points)
  // are those of one thread whatever the number; the literal run uses one thread.
  void SetJobs(std::optional<int> jobs) { jobs_ = jobs; }
  // The threads the next run uses.
  int Threads() const;
  // Variants the last run applied ahead on worker threads (and on the calling thread while it
  // waited for them); for the tests and the benchmarks.
  int64_t VariantsAhead() const { return ahead_; }
  // Stake mode RAND's generator, seeded once from the clock; tests seed it.
  void SeedRandom(uint32_t seed) { random_.Seed(seed); }
  // The clock of the log's names and entries (local time by default); tests replace it.
  std::function<scripts::TLocalTime()> Clock;

 private:
  // What the stakes of one variant are made from.
  struct StakeContext {
    int Line = 0;
    int64_t Variant = 0;
    std::string Comment;
    std::string Description;
    std::string Name;
    bool NewOnly = false;
    int Mode = 0;
  };

  void RunScriptPass(const std::vector<std::string>& lines);
  // The variants of the first step at or after lines[from] (none when it has no filters or cannot
  // be read), whose tables the pool may compute while the step before ends.
  void PrepareNextStep(const std::vector<std::string>& lines, size_t from);
  // Starts the pool on the tables of the first step of the next pass of a test (its offset is
  // next_pass_offset_); false when there is none.
  bool StartNextPassTables(const std::vector<std::string>& lines);
  // The filter of a step line's slot, when it has one, added to `items`; throws for a filter that
  // cannot be read.
  void ReadFilterSlot(const std::string& line, int slot, std::vector<filtering::TFilterItem>& items);
  void ExecuteStep(int index, const std::string& line);
  void RunVariants(int line_number, const scripts::TStepOptions& options, const std::string& comment,
                   const std::vector<filtering::TFilterItem>& items);
  void RunWithoutFilters(int line_number, const scripts::TStepOptions& options, const std::string& comment);
  // Where a start list came from, when it is made again the same way from inputs that stay put
  // through a step: the generation defaults (not a file, which may change) and, for EXCL, the
  // buffer of the pass, which holds one content per key.
  struct StartSource {
    bool Repeatable = false;
    TGenerationDefaults Generation;
    bool FromBuffer = false;
    int Offset = 0;
    int ExcludeCount = 0;
    bool operator==(const StartSource&) const = default;
  };
  StartSource BuildStartList(const scripts::TStepOptions& options);
  void CreateStepStakes(const StakeContext& step);
  void AddScriptStake(lottery::TComb comb, bool bulk, const StakeContext& step);
  void AddSystemStakes(bool whole, const StakeContext& step);
  bool LoadSystemFor(const std::vector<uint8_t>& values, lottery::TCombsArray& combs, std::string& file_name,
                     std::string& failure);
  void BeginRun();
  void EndRun();
  ScriptOutcome Outcome() const;
  void CheckOnLine();
  // A step failed: the message once, and the whole run stops.
  void StepFailed(std::string_view message);

  void ScriptLog(std::string_view text);
  // An entry formatted only when the log is on: most runs keep it off, and a test formats several
  // entries for every variant.
  template <typename... Args>
  void ScriptLogFormat(fmt::format_string<Args...> format, Args&&... args) {
    if (LogEnabled()) ScriptLog(fmt::format(format, std::forward<Args>(args)...));
  }
  void StartScriptLog();
  void FinishScriptLog();
  void ShowScriptProgress(int line, int64_t variant, std::string_view text, int64_t total);
  void ShowStakesPanel(bool bulk);
  bool StopRequested();
  bool LogEnabled() const;

  Session& session_;
  bool running_ = false;
  bool elsewhere_ = false;
  bool stop_ = false;
  bool failed_ = false;
  int cycle_ = 0;
  int stakes_ = 0;
  std::filesystem::path log_file_;
  bool log_failure_shown_ = false;
  bool system_failure_shown_ = false;
  bool literal_ = false;
  std::unique_ptr<FilterApplication> application_;  // during a run unless literal_
  std::unique_ptr<backtest::TVariantPool> pool_;     // during a run with more than one thread
  std::optional<filtering::TFilterVariants> next_step_;  // see PrepareNextStep
  int next_pass_offset_ = 0;  // the offset of the test's next pass, 0 when this is the last
  std::optional<int> jobs_;
  int64_t ahead_ = 0;
  scripts::TScriptRandom random_;
  ScriptProgressPanels panels_;
  std::chrono::steady_clock::time_point last_stakes_panel_{};
};

}  // namespace kelmora::shell
