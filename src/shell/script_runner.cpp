/*
 * Runs a script in which each non-separator line is a step: it builds a start list, applies every
 * filter variant its slots expand to, and turns the remaining combinations into stakes as the
 * step's stake mode says. ScriptRun makes one pass at the current draw offset; ScriptTest makes
 * one pass per offset, from tests down to 1. BeginRun and EndRun bracket every run, setting up the
 * log and, unless literal_, a FilterApplication and, with several threads, a variant pool that
 * applies variants or computes tables ahead of this thread. stop_, set by a request, a STOP mode
 * or a failed step, is polled through StopRequested, which also processes the host's events.
 */
#include "shell/script_runner.h"

#include <optional>

#include <fmt/format.h>

#include "filtering/filter_apply.h"
#include "lottery/comb_text.h"
#include "shell/combs_state.h"
#include "shell/commands.h"
#include "shell/filter_application.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "shell/stats_state.h"
#include "shell/systems_state.h"
#include "stakes/stake_rec.h"
#include "support/error.h"

namespace kelmora::shell {

namespace {

constexpr const char* RunningText = "Выполнение сценария...";
constexpr const char* FinishedText = "Сценарий завершен!";
constexpr const char* ExpandingText = "Создание всех вариантов фильтров...";
constexpr const char* StartListText = "Создание начального списка комбинаций...";

}  // namespace

// Clock supplies the time for both the log file's name and each entry's stamp.
ScriptRunner::ScriptRunner(Session& session) : Clock(scripts::LocalTimeNow), session_(session) {}

ScriptRunner::~ScriptRunner() = default;

// --- the log ---

bool ScriptRunner::LogEnabled() const { return session_.MainView().ScriptLogEnabled; }

void ScriptRunner::StartScriptLog() {
  if (LogEnabled()) {
    // The file name is built from the current time, so each run that logs gets a new file.
    log_file_ = session_.DataPath(scripts::ScriptLogFileName(Clock()));
  } else {
    log_file_.clear();
  }
}

void ScriptRunner::FinishScriptLog() {
  std::error_code ec;
  // The log is opened only if it was actually created; clearing the path makes the next run start
  // its own file.
  if (LogEnabled() && !log_file_.empty() && std::filesystem::is_regular_file(log_file_, ec))
    session_.GetHost().OpenDocument(log_file_.string());
  log_file_.clear();
}

void ScriptRunner::ScriptLog(std::string_view text) {
  if (!LogEnabled()) return;
  // A log switched on after the run began gets its file at the first entry.
  if (log_file_.empty()) StartScriptLog();
  try {
    scripts::AppendScriptLogEntry(log_file_, Clock(), text);
  } catch (const std::exception& e) {
    // Reported once per run: a folder that cannot be written fails every entry after the first.
    if (!log_failure_shown_) session_.GetHost().ShowError(fmt::format("Ошибка записи журнала: {}!", e.what()));
    log_failure_shown_ = true;
  }
}

// --- progress and stop checks ---

void ScriptRunner::ShowScriptProgress(int line, int64_t variant, std::string_view text, int64_t total) {
  // Written over the panels' own strings, numbers without a format string: a test shows its
  // progress for every variant.
  const auto number = [](std::string& out, std::string_view caption, int64_t n) {
    // Assigning into the panels' existing strings reuses their storage. For example, "Строка: "
    // followed by 12 becomes "Строка: 12".
    const fmt::format_int digits(n);
    out.assign(caption);
    out.append(digits.data(), digits.size());
  };
  number(panels_.Cycle, "Цикл: ", cycle_);
  number(panels_.Line, "Строка: ", line);
  number(panels_.Stakes, "Ставок: ", stakes_);
  // With a total, the text reads "Фильтр 3 из 10: " followed by the variant's text; without one,
  // only the text is shown.
  if (total != 0) {
    number(panels_.Text, "Фильтр ", variant);
    const fmt::format_int of(total);
    panels_.Text.append(" из ").append(of.data(), of.size()).append(": ").append(text);
  } else {
    panels_.Text.assign(text);
  }
  session_.GetHost().ShowScriptProgress(panels_);
  session_.GetHost().ProcessEvents();
}

void ScriptRunner::ShowStakesPanel(bool bulk) {
  const auto now = std::chrono::steady_clock::now();
  // Bulk stakes update the panel at most once every 101 ms; a single stake always updates it.
  if (bulk && now - last_stakes_panel_ < std::chrono::milliseconds(101)) return;
  last_stakes_panel_ = now;
  const fmt::format_int digits(stakes_);
  panels_.Stakes.assign("Ставок: ").append(digits.data(), digits.size());
  session_.GetHost().ShowScriptProgress(panels_);
  session_.GetHost().ProcessEvents();
}

bool ScriptRunner::StopRequested() {
  session_.GetHost().ProcessEvents();
  return stop_;
}

void ScriptRunner::StepFailed(std::string_view message) {
  stop_ = true;
  failed_ = true;
  // An empty message is used when the failure has already been shown elsewhere.
  if (!message.empty()) session_.GetHost().ShowError(message);
}

// --- run and test ---

void ScriptRunner::BeginRun() {
  // Every per-run flag is reset here, since one ScriptRunner serves many runs.
  failed_ = false;
  log_failure_shown_ = false;
  system_failure_shown_ = false;
  log_file_.clear();
  if (LogEnabled()) {
    StartScriptLog();
    ScriptLog(scripts::LogStartLine);
  }
  running_ = true;
  stop_ = false;
  stakes_ = 0;
  panels_ = {};
  // Literal scans are switched on only for literal runs and switched off again in EndRun.
  session_.Stakes().SetLiteralScans(literal_);
  ahead_ = 0;
  // A literal run uses no FilterApplication, no pool and no batch, so each check is sorted and
  // flushed at once.
  if (!literal_) {
    application_ = std::make_unique<FilterApplication>(session_);
    const int threads = Threads();
    // The pool gets threads - 1 workers, because this thread works too. With 1 thread there is no
    // pool, and every variant is applied here.
    if (threads > 1) pool_ = std::make_unique<backtest::TVariantPool>(threads - 1, application_->Store());
    // The rating is sorted and written and the stakes file flushed once a pass instead of at every
    // check.
    session_.Stakes().BeginBatch();
  }
  session_.GetHost().ViewChanged(ViewId::Script);
}

void ScriptRunner::EndRun() {
  // The kept tables and masks are worth nothing once the window can change the archive again.
  if (application_) session_.Stakes().EndBatch();
  // The counts are read before the pool is destroyed; ahead_ keeps how many variants were recorded
  // ahead.
  if (pool_) ahead_ = pool_->RecordedByWorkers() + pool_->RecordedByOwner();
  pool_.reset();
  application_.reset();
  session_.Stakes().SetLiteralScans(false);
  session_.GetHost().ViewChanged(ViewId::Script);
}

int ScriptRunner::Threads() const {
  // jobs_, when set, overrides the configured thread count.
  return backtest::ThreadsFor(jobs_ ? *jobs_ : session_.Settings().Config.Threads);
}

ScriptOutcome ScriptRunner::Outcome() const {
  // A failure outranks a stop, because StepFailed sets stop_ as well.
  if (failed_) return ScriptOutcome::Failed;
  return stop_ ? ScriptOutcome::Stopped : ScriptOutcome::Complete;
}

ScriptOutcome ScriptRunner::ScriptRun(const std::vector<std::string>& lines) {
  // A run already in progress, including one started through RunElsewhere, refuses a second.
  if (running_) return ScriptOutcome::Failed;
  BusyGuard busy(session_, RunningText);
  BeginRun();
  cycle_ = 1;
  ShowScriptProgress(0, 0, RunningText, 0);
  StatsState& stats = session_.Stats();
  // The statistics sort is saved so it can be restored after steps that resort the list.
  const int sort_column = stats.SortColumn();
  const bool sort_descending = stats.SortDescending();
  try {
    ScriptLog(scripts::LogPassLine);
    ScriptLog(scripts::LogOffsetLine(session_.DrawsOffset()));
    ScriptLog(scripts::LogPassLine);
    RunScriptPass(lines);
  } catch (const std::exception& e) {
    StepFailed(e.what());
  }
  // Taken before stop_ is cleared below, since Outcome reads it.
  const ScriptOutcome outcome = Outcome();
  // The finished text is not shown over a stopped run's progress.
  if (!stop_) ShowScriptProgress(0, 0, FinishedText, 0);
  cycle_ = 0;
  running_ = false;
  stop_ = false;
  stats.SetSort(sort_column, sort_descending);
  if (LogEnabled()) {
    ScriptLog(scripts::LogFinishLine);
    FinishScriptLog();
  }
  EndRun();
  return outcome;
}

ScriptOutcome ScriptRunner::ScriptTest(const std::vector<std::string>& lines, int tests) {
  if (running_) return ScriptOutcome::Failed;
  // A test with no passes completes without touching anything.
  if (tests <= 0) return ScriptOutcome::Complete;
  BusyGuard busy(session_, RunningText);
  BeginRun();
  StatsState& stats = session_.Stats();
  const int sort_column = stats.SortColumn();
  const bool sort_descending = stats.SortDescending();
  const int offset = session_.DrawsOffset();
  cycle_ = 0;
  try {
    // cycle_ counts passes upward while the offset counts down: tests 3 runs offsets 3, 2 and 1 as
    // cycles 1, 2 and 3.
    for (int k = tests; k >= 1; --k) {
      ++cycle_;
      ShowScriptProgress(0, 0, RunningText, 0);
      if (StopRequested()) break;
      session_.SetDrawsOffset(k);
      if (StopRequested()) break;
      ScriptLog(scripts::LogPassLine);
      ScriptLog(scripts::LogOffsetLine(k));
      ScriptLog(scripts::LogPassLine);
      if (StopRequested()) break;
      // Tells the pass which offset the next pass will use, so the pool can compute its first
      // step's tables; the last pass gets 0, and nothing is started ahead.
      next_pass_offset_ = k - 1;
      RunScriptPass(lines);
    }
  } catch (const std::exception& e) {
    StepFailed(e.what());
  }
  next_pass_offset_ = 0;
  const ScriptOutcome outcome = Outcome();
  // A stopped test leaves the offset at which it stopped.
  if (!stop_) session_.SetDrawsOffset(offset);
  cycle_ = 0;
  running_ = false;
  stop_ = false;
  // Unlike ScriptRun, the finished text is shown even after a stop.
  ShowScriptProgress(0, 0, FinishedText, 0);
  stats.SetSort(sort_column, sort_descending);
  if (LogEnabled()) {
    ScriptLog(scripts::LogFinishLine);
    FinishScriptLog();
  }
  EndRun();
  return outcome;
}

void ScriptRunner::ScriptStop() {
  if (!running_ || stop_) return;
  // A stop takes effect only after the user confirms it.
  if (!session_.GetHost().AskYesNo(MessageKind::Confirmation, "Остановить выполнение сценария?", false)) return;
  RequestStop();
}

ScriptOutcome ScriptRunner::RunElsewhere(
    const std::function<ScriptOutcome(const std::function<bool()>& stop_requested)>& work) {
  // The work is marked as a running script so that ScriptRun, ScriptTest and LogToggle refuse
  // while it runs.
  if (running_) return ScriptOutcome::Failed;
  running_ = true;
  elsewhere_ = true;
  stop_ = false;
  session_.GetHost().ViewChanged(ViewId::Script);
  // The destructor clears the flags and refreshes the view however work returns, including by an
  // exception.
  struct End {
    ScriptRunner& runner;
    ~End() {
      runner.running_ = false;
      runner.elsewhere_ = false;
      runner.stop_ = false;
      runner.session_.GetHost().ViewChanged(ViewId::Script);
    }
  } end{*this};
  // The work polls stop_, which RequestStop sets.
  return work([this] { return stop_; });
}

void ScriptRunner::RequestStop() {
  if (!running_ || stop_) return;
  // A run elsewhere keeps its own log (the validation's runs keep none): this Session's log would
  // be a file of the user's folder.
  if (!elsewhere_) ScriptLog(scripts::LogStoppedLine);
  stop_ = true;
  session_.GetHost().ViewChanged(ViewId::Script);  // "Стоп" becomes unavailable
}

void ScriptRunner::LogToggle() {
  // The log switch cannot change during a run, because a run decides at its start whether to log.
  if (running_) return;
  if (const auto change = ViewSwitchChange(CommandId::LogToggle, session_.MainView())) {
    ApplyViewSwitch(session_.MainView(), *change);
    session_.WriteViewSwitch(change->Key, change->Value);
  }
}

void ScriptRunner::StakesCheckLine() {
  // Allowed during a run: each step reads the switch when it starts, and the pass reads it at its
  // end.
  if (const auto change = ViewSwitchChange(CommandId::StakesCheckLine, session_.MainView())) {
    ApplyViewSwitch(session_.MainView(), *change);
    session_.WriteViewSwitch(change->Key, change->Value);
  }
}

void ScriptRunner::LogsDelete() {
  if (running_) return;
  std::vector<std::filesystem::path> logs;
  std::error_code ec;
  // The error_code overloads mean an unreadable folder gives an empty list instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(session_.Options().DataDir, ec)) {
    if (entry.is_regular_file(ec) && scripts::IsScriptLogFileName(entry.path().filename().string()))
      logs.push_back(entry.path());
  }
  if (logs.empty()) {
    session_.GetHost().ShowInformation("Файлы журналов не найдены!");
    return;
  }
  size_t deleted = 0;
  {
    BusyGuard status(session_, "Поиск файлов журналов...");
    for (const auto& path : logs) deleted += std::filesystem::remove(path, ec) ? 1 : 0;
  }
  // Files whose removal failed are counted in the warning but not retried.
  if (deleted == logs.size()) {
    session_.GetHost().ShowInformation(fmt::format("Удалено файлов журналов: {}.", deleted));
  } else {
    session_.GetHost().ShowWarning(fmt::format("Удалено файлов журналов: {} из {}.", deleted, logs.size()));
  }
}

// --- one pass and one step ---

void ScriptRunner::RunScriptPass(const std::vector<std::string>& lines) {
  CombsState& combs = session_.Combs();
  stats::TStatList& list = session_.Stats().List();
  // Each pass starts its own stake group.
  session_.Stakes().StartStakeGroup();
  // The buffer holds start lists for one pass only; the next pass may use another draw offset.
  combs.ResetBuffer();
  list.BackupCdl();  // filter parts may apply weights of their own
  try {
    bool stopped = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (StopRequested()) {
        stopped = true;
        break;
      }
      const std::string& line = lines[i];
      // Separator lines are skipped without being marked as running.
      if (scripts::IsSeparatorLine(line)) continue;
      const int row = static_cast<int>(i);
      session_.GetHost().ScriptRowRunning(row);
      ScriptLog(scripts::LogStepLine);
      ScriptLogFormat("Выполнение строки {:03d}: \"{}\"", row + 1, line);
      ScriptLog(scripts::LogStepLine);
      // The next line's variants are expanded before this step runs, so RunVariants can hand them
      // to the pool once its own variants are taken.
      PrepareNextStep(lines, i + 1);
      ExecuteStep(row, line);
      session_.GetHost().ScriptRowRunning(-1);
      if (StopRequested()) {
        stopped = true;
        break;
      }
    }
    // With per-line checks switched off, the stakes are checked once, only when the pass was not
    // stopped.
    if (!stopped && !session_.MainView().StakesCheckOnLine) CheckOnLine();
  } catch (...) {
    list.RestoreCdl();
    combs.ResetBuffer();
    throw;
  }
  list.RestoreCdl();
  combs.ResetBuffer();
  // The rating is sorted and saved once a pass, not after every check; meanwhile the pool computes
  // the tables of the next pass's first step.
  if (application_) {
    // The next pass's tables are started before the checkpoint, so the pool works while the rating
    // is sorted and saved; the pool's step is ended afterwards.
    const bool ahead = StartNextPassTables(lines);
    session_.Stakes().Checkpoint();
    if (ahead) pool_->EndStep();
  }
}

bool ScriptRunner::StartNextPassTables(const std::vector<std::string>& lines) {
  // Nothing is computed ahead without a pool, on the last pass of a test, during a single run, or
  // after a stop.
  if (!pool_ || next_pass_offset_ <= 0 || stop_) return false;
  PrepareNextStep(lines, 0);
  if (!next_step_) return false;
  backtest::TEngineSettings settings = application_->Settings();
  // The tables are computed for the offset the next pass will use, not the current one.
  settings.DrawsOffset = next_pass_offset_;
  // The pointer stays valid because next_step_ is reset only in PrepareNextStep, which ends the
  // pool's step first.
  const filtering::TFilterVariants* next = &*next_step_;
  pool_->BeginTablesStep(settings, session_.Stats().List(), [next](int64_t i) { return next->Variant(i); },
                         next->Count);
  return true;
}

void ScriptRunner::PrepareNextStep(const std::vector<std::string>& lines, size_t from) {
  if (!pool_) return;
  pool_->EndStep();  // nothing of the pool may read the variants replaced here
  next_step_.reset();
  while (from < lines.size() && scripts::IsSeparatorLine(lines[from])) ++from;
  // A step at the end of the script has no following step to prepare.
  if (from >= lines.size()) return;
  try {
    std::vector<filtering::TFilterItem> items;
    for (int slot = 1; slot <= filtering::FilterSlots; ++slot) ReadFilterSlot(lines[from], slot, items);
    // A line without filters leaves next_step_ empty, so nothing is computed ahead for it.
    if (!items.empty()) next_step_ = filtering::ExpandFilterVariants(items);
  } catch (const std::exception&) {
    // The step reports it in its turn.
  }
}

void ScriptRunner::ReadFilterSlot(const std::string& line, int slot, std::vector<filtering::TFilterItem>& items) {
  const std::string text = scripts::StepField(line, scripts::FilterField(slot));
  // Empty slots are ignored, so items holds only the filled slots in slot order.
  if (!text.empty()) items.push_back(filtering::FilterItemFromText(text, session_.Stats().List()));
}

void ScriptRunner::ExecuteStep(int index, const std::string& line) {
  CombsState& combs = session_.Combs();
  const int line_number = index + 1;
  try {
    // Dropping the snapshot before and after the step keeps one that an EXCL start list took from
    // outliving its step.
    combs.DiscardSnapshot();
    const scripts::TStepOptions options = scripts::StepOptionsFromText(scripts::StepField(line, scripts::StepOptionsField));
    if (!StopRequested()) {
      std::vector<filtering::TFilterItem> items;
      bool stopped = false;
      for (int slot = 1; slot <= filtering::FilterSlots && !stopped; ++slot) {
        if (StopRequested()) {
          stopped = true;
          break;
        }
        ReadFilterSlot(line, slot, items);
      }
      const std::string comment = scripts::StepField(line, scripts::StepCommentField);
      if (!stopped && !StopRequested()) {
        // A line with no filters still builds its start list and makes stakes.
        if (items.empty()) {
          RunWithoutFilters(line_number, options, comment);
        } else {
          RunVariants(line_number, options, comment, items);
        }
      }
    }
  } catch (const std::exception& e) {
    // StepFailed also sets stop_, so the pass ends after a failed step.
    StepFailed(e.what());
  }
  combs.DiscardSnapshot();
}

void ScriptRunner::RunVariants(int line_number, const scripts::TStepOptions& options, const std::string& comment,
                               const std::vector<filtering::TFilterItem>& items) {
  CombsState& combs = session_.Combs();
  ScriptLog(ExpandingText);
  ShowScriptProgress(line_number, 0, ExpandingText, 0);
  // Variants are made one at a time from their number, so none waits in memory for its turn.
  const filtering::TFilterVariants variants = filtering::ExpandFilterVariants(items);
  ScriptLogFormat("Создано {} вариантов фильтров.", variants.Count);
  if (StopRequested()) return;

  const std::string short_options = scripts::StepOptionsToShortText(options);
  FilterRunSignals signals;
  signals.Log = [this](std::string_view entry) { ScriptLog(entry); };
  // The workers' stop check reads the flag only; events are processed on this thread elsewhere.
  signals.StopRequested = [this] { return stop_; };
  signals.Application = application_.get();
  const bool check_on_line = session_.MainView().StakesCheckOnLine;
  // A variant that stops part-way still gets its per-line check when that switch is on.
  const auto stopped_variant = [&] {
    if (check_on_line) CheckOnLine();
  };

  // Variants that start from the same list (FULL, EXCL) are applied ahead on the pool's threads and
  // their effects brought onto the Session here in order; CURR starts each variant from what the one
  // before left, so it stays on this thread while the pool computes the tables of the variants ahead.
  const bool ahead = pool_ && options.StartList != scripts::CURR && variants.Count > 1;
  const bool tables_ahead = pool_ && options.StartList == scripts::CURR && variants.Count > 1;
  bool step_started = false;
  filtering::TCombsArray start;
  StartSource verified_source;  // how a list found equal to `start` was made
  // Ends the pool's step on every exit from the function, including the early returns on stop.
  struct StepEnd {
    backtest::TVariantPool* Pool;
    bool& Started;
    ~StepEnd() {
      if (Started) Pool->EndStep();
    }
  } step_end{pool_.get(), step_started};
  // Passed to Take so the window keeps processing events while this thread waits for a worker.
  const auto idle = [this] { session_.GetHost().ProcessEvents(); };

  // The variant's texts are worked out on the pool's threads too.
  const auto prepare = [&](int64_t v, const filtering::TFilterRec& rec, std::vector<std::string>& out) {
    out.push_back(filtering::FilterVarToText(rec));
    out.push_back(scripts::ScriptStakeDescription(short_options, out[0]));
    out.push_back(scripts::ScriptStakeName(line_number, v + 1, comment, out[1]));
  };

  for (int64_t v = 0; v < variants.Count; ++v) {
    const int64_t number = v + 1;
    if (StopRequested()) return;
    // Variant 0 is never taken from the pool, because the step starts only after it; it is always
    // applied here.
    const backtest::TRecordedVariant* recorded = step_started ? pool_->Take(v, idle) : nullptr;
    if (recorded && recorded->NeedsOwner) recorded = nullptr;
    // Made here only when no recording stands for the variant (the workers made their own).
    std::optional<filtering::TFilterRec> made;
    // The variant is made only on first use, so a replayed variant with prepared texts never
    // builds its record here.
    const auto rec = [&]() -> const filtering::TFilterRec& {
      if (!made) made = variants.Variant(v);
      return *made;
    };
    std::vector<std::string> texts;
    if (recorded && recorded->Prepared.size() == 3) {
      // Copied: memory a worker allocated is best freed by it (it reuses the recording's strings).
      texts = recorded->Prepared;
    } else {
      prepare(v, rec(), texts);
    }
    const std::string& text = texts[0];
    ScriptLog("");
    ScriptLog(scripts::LogStepLine);
    ScriptLogFormat("Применение набора фильтров {:03d}: \"{}\"", number, text);
    ScriptLog(scripts::LogStepLine);
    ShowScriptProgress(line_number, number, text, variants.Count);

    ScriptLog(StartListText);
    // The start list is rebuilt for every variant, since each variant starts from the list this
    // returns.
    const StartSource source = BuildStartList(options);
    ScriptLogFormat("Количество комбинаций в списке: {}", combs.Count());
    if (StopRequested()) return stopped_variant();

    if (ahead && !step_started) {
      // The first variant's start list is the one every pool variant is applied to.
      start = combs.CombList();
      pool_->BeginStep(application_->Settings(), session_.Stats().List(), start,
                       [&variants](int64_t i) { return variants.Variant(i); }, variants.Count, prepare);
      step_started = true;
    } else if (tables_ahead && !step_started) {
      pool_->BeginTablesStep(application_->Settings(), session_.Stats().List(),
                             [&variants](int64_t i) { return variants.Variant(i); }, variants.Count);
      step_started = true;
    }
    // Once this step's variants are all taken, the pool goes on with the tables of the next step.
    if (step_started && v == 0 && next_step_) {
      const filtering::TFilterVariants* next = &*next_step_;
      pool_->SetNextTables([next](int64_t i) { return next->Variant(i); }, next->Count);
    }
    // A recording counts only for the list it was made from. A list made again the way one found
    // equal to it was made is equal to it too, so only the first of them is compared.
    if (recorded && ((source.Repeatable && source == verified_source) || combs.CombList() == start)) {
      verified_source = source;
      // Small enough for std::function to hold without allocating.
      application_->Replay([&variants, v] { return variants.Variant(v); }, *recorded, signals);
    } else {
      // Without a usable recording, the variant is applied to the Session's list on this thread.
      combs.ApplyFilterVar(rec(), signals);
    }
    if (StopRequested()) return stopped_variant();

    StakeContext step;
    step.Line = line_number;
    step.Variant = number;
    step.Comment = comment;
    // The texts are moved out, since they are not used again in this iteration.
    step.Description = std::move(texts[1]);
    step.Name = std::move(texts[2]);
    step.NewOnly = options.NewOnly;
    step.Mode = options.StakeMode;
    CreateStepStakes(step);
    if (StopRequested()) return stopped_variant();

    ScriptLog(scripts::LogStepLine);
    if (check_on_line) CheckOnLine();
  }
}

void ScriptRunner::RunWithoutFilters(int line_number, const scripts::TStepOptions& options,
                                     const std::string& comment) {
  const std::string short_options = scripts::StepOptionsToShortText(options);
  const bool check_on_line = session_.MainView().StakesCheckOnLine;
  // The error line is only logged; the step still builds its list and makes stakes.
  ScriptLog("{ERROR} Фильтры не применялись!");
  ScriptLog("");
  ShowScriptProgress(line_number, 0, short_options, 0);
  ScriptLog(StartListText);
  BuildStartList(options);
  ScriptLogFormat("Количество комбинаций в списке: {}", session_.Combs().Count());
  if (StopRequested()) {
    if (check_on_line) CheckOnLine();
    return;
  }
  StakeContext step;
  step.Line = line_number;
  // Variant 0 marks stakes from a line that had no filters.
  step.Variant = 0;
  step.Comment = comment;
  step.Description = short_options;
  step.Name = scripts::ScriptStakeName(line_number, 0, comment, short_options);
  step.NewOnly = options.NewOnly;
  step.Mode = options.StakeMode;
  CreateStepStakes(step);
  if (StopRequested()) {
    if (check_on_line) CheckOnLine();
    return;
  }
  if (check_on_line) CheckOnLine();
}

ScriptRunner::StartSource ScriptRunner::BuildStartList(const scripts::TStepOptions& options) {
  CombsState& combs = session_.Combs();
  StartSource source;
  // FULL and EXCL regenerate the default list on every call, so every variant starts from the same
  // list.
  if (options.StartList == scripts::FULL || options.StartList == scripts::EXCL) {
    // The buffer keeps the pass's start list across the step's variants (it is reset per pass).
    source.Generation = session_.Settings().Generation;
    if (!combs.GenerateDefault(true, true)) {
      // An empty message is used because GenerateDefault's failure is not shown here; the default
      // source is returned.
      StepFailed("");
      return {};
    }
    if (StopRequested()) return {};
    // Only generation modes below 4 let a list made again be trusted as equal without comparing.
    source.Repeatable = source.Generation.Mode < 4;
  }
  if (options.StartList == scripts::EXCL && options.ExcludeCount > 0) {
    const int offset = session_.DrawsOffset();
    // The buffer is keyed by offset and exclude count. On a miss the list is snapshotted, the last
    // draws are removed, and the result is saved for the pass's later variants; such a list is
    // never repeatable.
    source.FromBuffer = combs.LoadFromBuffer(offset, options.ExcludeCount);
    source.Offset = offset;
    source.ExcludeCount = options.ExcludeCount;
    if (!source.FromBuffer) {
      source.Repeatable = false;
      combs.TakeSnapshot(false);
      combs.RemoveLastDraws(options.ExcludeCount);
      combs.SaveToBuffer(offset, options.ExcludeCount);
    }
    if (StopRequested()) return {};
  }
  // With ClearStakes the stakes file is cleared on every call, that is, before each variant.
  if (options.ClearStakes && !session_.Stakes().ClearStakesFile()) {
    StepFailed("");
    return {};
  }
  return source;
}

void ScriptRunner::CheckOnLine() { session_.Stakes().CheckStakes(); }

// --- stakes ---

void ScriptRunner::CreateStepStakes(const StakeContext& step) {
  CombsState& combs = session_.Combs();
  const int n = combs.Count();
  ScriptLogFormat("{{*}} Добавление ставки, режим: \"{}\"", scripts::StakeModeCaption(step.Mode));
  // An empty list or the NONE mode makes no stake.
  if (n == 0 || step.Mode == scripts::NONE) return;
  // STOP ends the run when more than one combination is left; with exactly one, the stake is made
  // as in any other mode.
  if (n > 1 && step.Mode == scripts::STOP) {
    stop_ = true;
    ScriptLog("{!} Сценарий остановлен!");
    session_.GetHost().ShowAttention(fmt::format(
        "Выполнение сценария прервано, т.к. после применения всех фильтров в списке комбинаций их осталось более "
        "одной: {}!\r\rФильтры: {}",
        n, step.Name));
    return;
  }
  if (n > 1 && step.Mode == scripts::SKIP) {
    ScriptLog("{-} Ставка игнорирована!");
    return;
  }
  if (StopRequested()) return;
  session_.SetStatusText("Создание ставок...");
  const auto& list = combs.CombList();
  // A single combination is staked alone, whatever the mode.
  if (n == 1) {
    AddScriptStake(list[0], false, step);
  } else {
    switch (step.Mode) {
      // RAND picks a list index in the range the random_ member's Index returns for n.
      case scripts::RAND: AddScriptStake(list[static_cast<size_t>(random_.Index(n))], false, step); break;
      case scripts::FIRST: AddScriptStake(list.front(), false, step); break;
      case scripts::LAST: AddScriptStake(list.back(), false, step); break;
      // ALL stakes every combination in bulk and stops between stakes on request.
      case scripts::ALL:
        for (const lottery::TComb comb : list) {
          if (StopRequested()) break;
          AddScriptStake(comb, true, step);
        }
        break;
      // SYSA passes whole = true and SYSC passes false to the system stake builder.
      case scripts::SYSA: AddSystemStakes(true, step); break;
      case scripts::SYSC: AddSystemStakes(false, step); break;
      default: break;
    }
  }
  session_.GetHost().ViewChanged(ViewId::Stakes);
}

void ScriptRunner::AddScriptStake(lottery::TComb comb, bool bulk, const StakeContext& step) {
  StakesState& stakes = session_.Stakes();
  const int32_t draw = session_.NextDrawNumber();
  // With NewOnly, a combination already staked for the next draw is skipped and only logged.
  if (step.NewOnly && stakes.StakeExists(draw, comb)) {
    if (LogEnabled()) {  // the combination's text only for the log
      ScriptLog(fmt::format("{{-}} Ставка на тираж {} не добавлена, так как уже имеется в списке ставок: [{}]", draw,
                            lottery::CombToText(comb)));
    }
  } else {
    // The stake records the current list's size together with the next draw number.
    const auto rec = stakes::MakeStake(lottery::StakeScript, draw, comb, step.Name, session_.Combs().Count(),
                                       session_.Settings().Config);
    if (!stakes.AppendStakes(rec, 1)) return StepFailed("");  // the failure is shown already
    // A bulk stake refreshes the stakes view only when scrolling is switched on.
    if (!bulk || session_.MainView().StakesScrollEnabled) session_.GetHost().ViewChanged(ViewId::Stakes);
    if (LogEnabled()) {
      ScriptLog(fmt::format("{{+}} Ставка на тираж {} добавлена в список ставок: [{}]", draw, lottery::CombToText(comb)));
    }
    // Only stakes actually appended are counted in the panel.
    ++stakes_;
  }
  // Also reached for skipped stakes, so the panel stays current; bulk updates are throttled.
  ShowStakesPanel(bulk);
}

bool ScriptRunner::LoadSystemFor(const std::vector<uint8_t>& values, lottery::TCombsArray& combs,
                                 std::string& file_name, std::string& failure) {
  // Shown once per run: a test would otherwise stop at a box for every variant of the step.
  stakes::TSystemLoad load = session_.Systems().LoadSystemFor(values, !system_failure_shown_);
  combs = std::move(load.Combs);
  file_name = load.File.string();
  failure = load.Failure;
  // Once a load fails, later loads in the same run stay quiet.
  if (!failure.empty()) system_failure_shown_ = true;
  return failure.empty();
}

void ScriptRunner::AddSystemStakes(bool whole, const StakeContext& step) {
  CombsState& combs = session_.Combs();
  // The system is chosen by the distinct numbers found across the current list.
  const std::vector<uint8_t> values = stakes::DistinctListValues(combs.CombList());
  lottery::TCombsArray rows;
  std::string file_name, failure;
  if (!LoadSystemFor(values, rows, file_name, failure)) {
    ScriptLogFormat("{{#}} Системная игра для {} чисел [ОШИБКА]: \"{}\"", values.size(), failure);
    return;
  }
  // Only the file's stem is logged.
  const std::string stem = std::filesystem::path(file_name).stem().string();
  ScriptLog(whole ? fmt::format("{{#}} Системная игра для {} чисел [все система]: загружен файл \"{}\"", values.size(), stem)
                  : fmt::format("{{#}} Системная игра для {} чисел [система * комбинации]: загружен файл \"{}\"",
                                values.size(), stem));
  const auto& lists = combs.Lists();
  for (const lottery::TComb comb :
       stakes::SystemStakeCombs(rows, whole, [&](lottery::TComb c) { return lists.CombListContains(c); })) {
    AddScriptStake(comb, true, step);
    // A failed append sets failed_, and the remaining system stakes are then abandoned.
    if (failed_) break;
  }
}

}  // namespace kelmora::shell
