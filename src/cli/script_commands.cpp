// `kelmora script run` and `kelmora script test`: the script of a file run as "Прогноз" and
// "Тест" run it in the window, leaving the stakes file, the rating and the log in the data folder
// as the window leaves them. The data folder's current script (Kelmora_4r32.lss) is not touched.

#include <array>
#include <csignal>
#include <optional>

#include <fmt/format.h>

#include "cli/app.h"
#include "scripts/script.h"
#include "shell/combs_state.h"
#include "shell/script_runner.h"
#include "shell/stakes_state.h"
#include "shell/validation.h"
#include "stakes/rating.h"
#include "support/text.h"

namespace kelmora::cli {

namespace {

// The signal that asked the run to stop (0 none): Ctrl+C, or SIGTERM and SIGHUP as a system's
// shutdown or a closed terminal send them.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal) { interrupted = signal; }

// While it lives, those signals set the flag the runner's check points look at, so the run ends as
// a stop does (the rating saved, the stakes file flushed); the previous handlers come back at the end.
class InterruptScope {
 public:
  InterruptScope() {
    interrupted = 0;
    for (size_t i = 0; i < Signals.size(); ++i) previous_[i] = std::signal(Signals[i], OnInterrupt);
  }
  ~InterruptScope() {
    for (size_t i = 0; i < Signals.size(); ++i) std::signal(Signals[i], previous_[i] == SIG_ERR ? SIG_DFL : previous_[i]);
  }
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

  // The exit code of a run stopped by the signal: 128 + its number (130, 143, 129).
  static int StoppedExitCode() { return interrupted != 0 ? 128 + interrupted : ExitStopped; }

 private:
  static constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};
  std::array<void (*)(int), 3> previous_{};
};

// Reads a script file; a failure is reported in the system's words and gives false.
bool ReadLines(CliContext& ctx, const std::string& file, std::vector<std::string>& lines) {
  try {
    lines = scripts::ReadScriptFile(file);
    return true;
  } catch (const std::exception& e) {
    ctx.Fail(fmt::format("Ошибка чтения файла \"{}\"!\r\r{}", file, e.what()));
    return false;
  }
}

// The exit code of a run's outcome: 0, 1, or 128 + the stopping signal (130 for Ctrl+C or STOP).
void SetOutcome(CliContext& ctx, shell::ScriptOutcome outcome) {
  switch (outcome) {
    case shell::ScriptOutcome::Complete: ctx.SetExitCode(ExitOk); break;
    case shell::ScriptOutcome::Failed: ctx.SetExitCode(ExitFailure); break;
    case shell::ScriptOutcome::Stopped: ctx.SetExitCode(InterruptScope::StoppedExitCode()); break;
  }
}

struct ScriptOptions {
  std::string File;
  int64_t Offset = 0;
  int64_t Tests = 0;
  std::string CheckOnLine;  // "on", "off" or empty: the view state's switch
  bool Log = false;
  bool Test = false;
  std::optional<int> Jobs;       // none: the configuration's "Threads" (0 = every core)
  std::optional<uint32_t> Seed;  // none: from the clock
};

// --jobs and --seed, the same for run and test.
void AddRunOptions(CLI::App* cmd, ScriptOptions& o) {
  cmd->add_option("--jobs", o.Jobs,
                  "Количество потоков для применения вариантов фильтров (0 — все ядра; по умолчанию как в "
                  "\"Параметры системы\", обычно все ядра); результаты от него не зависят")
      ->check(CLI::Range(0, 256));
  cmd->add_option("--seed", o.Seed, "Начальное значение генератора случайных чисел для режима ставок RAND")
      ->check(CLI::Range(uint32_t{0}, uint32_t{4294967295u}));
}

void RunScript(CliContext& ctx, const ScriptOptions& o) {
  std::vector<std::string> lines;
  if (!ReadLines(ctx, o.File, lines)) return;
  // The stakes file is the data folder's lock: taken (with the wait) before anything is read.
  auto& session = ctx.OpenSession(CliContext::Access::Write);
  const int draws = static_cast<int>(session.Draws().size());
  if (draws == 0) {
    ctx.Fail("Архив тиражей пуст!");
    return;
  }
  if (o.Test && draws < 2) {
    // A test stakes at least one past draw and checks it with the next: one draw is too few.
    ctx.Fail("Для теста нужно хотя бы два тиража в архиве!");
    return;
  }
  if (o.Test && o.Tests > draws - 1) {
    ctx.Fail(fmt::format("Количество тестов должно быть от 1 до {}!", draws - 1));
    return;
  }
  if (!o.Test && o.Offset > draws - 1) {
    ctx.Fail(fmt::format("Смещение должно быть от 0 до {}!", draws - 1));
    return;
  }
  if (!session.OpenStakesFile()) return;
  auto& stakes = session.Stakes();
  if (!stakes.LoadStakesFile()) return;
  stakes.LoadRating();
  // The window starts with the default list, which a first step with the current list works on.
  session.Combs().GenerateDefault(true);
  if (!o.CheckOnLine.empty()) session.MainView().StakesCheckOnLine = o.CheckOnLine == "on";
  if (o.Log) session.MainView().ScriptLogEnabled = true;
  if (!o.Test) session.SetDrawsOffset(static_cast<int>(o.Offset));

  auto& runner = session.Runner();
  if (o.Jobs) runner.SetJobs(*o.Jobs);
  if (o.Seed) runner.SeedRandom(*o.Seed);
  InterruptScope interrupt;
  ctx.Host().OnProcessEvents = [&runner] {
    if (interrupted) runner.RequestStop();
  };
  ctx.Host().SetShowScriptProgress(true);
  const shell::ScriptOutcome outcome =
      o.Test ? runner.ScriptTest(lines, static_cast<int>(o.Tests)) : runner.ScriptRun(lines);
  ctx.Host().SetShowScriptProgress(false);
  ctx.Host().OnProcessEvents = nullptr;
  SetOutcome(ctx, outcome);
}

struct ValidateOptions {
  std::string File;
  shell::ValidationOptions Options;
  int Mode = -1;  // the efficiency columns; -1: the view's mode
};

void ValidateScript(CliContext& ctx, const ValidateOptions& o) {
  std::vector<std::string> lines;
  if (!ReadLines(ctx, o.File, lines)) return;
  // Only the archive and the settings are read: the tests run in folders of their own.
  auto& session = ctx.OpenSession();
  InterruptScope interrupt;
  ctx.Host().SetShowScriptProgress(true);
  const auto report = shell::ValidateScript(session, lines, o.Options, [] { return interrupted != 0; });
  ctx.Host().SetShowScriptProgress(false);
  if (!report.Failure.empty()) {
    ctx.Fail(report.Failure);
    return;
  }
  if (report.Outcome == shell::ScriptOutcome::Failed) {
    ctx.SetExitCode(ExitFailure);  // the failing step's message is on stderr
    return;
  }
  // The contract's nine columns, then the training profit and the efficiency columns of both.
  const auto& captions = shell::ValidationColumnCaptions();
  PrintRow(ctx.Out(), std::vector<std::string>(captions.begin(), captions.end()));
  const int mode = o.Mode >= 0 ? o.Mode : session.MainView().RatingsEffMode;
  for (const auto& row : report.Rows) {
    std::vector<std::string> cells;
    for (int c = 0; c < shell::ValidationColumnCount; ++c) cells.push_back(shell::ValidationCellText(row, c, mode, '.'));
    PrintRow(ctx.Out(), cells);
  }
  ctx.Err() << Text(fmt::format("Вариантов проверено: {}; лучше случайности на новых тиражах (p с поправкой < 0.05): {}",
                                report.Rows.size(), report.BeatChance))
            << "\n"
            << Text(fmt::format("Среднее совпадений на обучении: {:.3f}, на проверке: {:.3f} (случайная игра: {:.3f})",
                                report.TrainMean, report.TestMean, shell::ChanceMeanMatches))
            << "\n";
  SetOutcome(ctx, report.Outcome);
}

}  // namespace

void RegisterScriptCommands(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("script", "Выполнение сценариев: прогноз и тест");
  cmd->require_subcommand(1);

  auto run = std::make_shared<ScriptOptions>();
  auto* run_cmd = cmd->add_subcommand(
      "run", "Выполнить сценарий для текущего тиража и смещения (\"Прогноз\"); 0 — выполнен, 1 — ошибка, 130 — остановлен (143 — SIGTERM, 129 — SIGHUP)");
  run_cmd->add_option("FILE", run->File, "Файл сценария (.lsc)")->required();
  run_cmd->add_option("--offset", run->Offset, "Смещение: K самых новых тиражей считаются не разыгранными (по умолчанию 0)")
      ->check(CLI::NonNegativeNumber);
  AddRunOptions(run_cmd, *run);
  run_cmd->callback([&ctx, run] { RunScript(ctx, *run); });

  auto test = std::make_shared<ScriptOptions>();
  test->Test = true;
  auto* test_cmd = cmd->add_subcommand(
      "test", "Тестирование сценария на предыдущих тиражах (\"Тест\"); 0 — выполнен, 1 — ошибка, 130 — остановлен (143 — SIGTERM, 129 — SIGHUP)");
  test_cmd->add_option("FILE", test->File, "Файл сценария (.lsc)")->required();
  test_cmd->add_option("--tests", test->Tests, "Количество последних тиражей, на которых будет производиться тестирование")
      ->required()
      ->check(CLI::Range(int64_t{1}, int64_t{2147483647}));
  test_cmd->add_option("--check-on-line", test->CheckOnLine,
                       "Проверять ставки после каждой строки сценария: on или off (по умолчанию как в окне программы)")
      ->check(CLI::IsMember({"on", "off"}));
  test_cmd->add_flag("--log", test->Log, "Вести журнал выполнения сценария (ScriptLog_*.txt в папке данных)");
  AddRunOptions(test_cmd, *test);
  test_cmd->callback([&ctx, test] { RunScript(ctx, *test); });

  auto validate = std::make_shared<ValidateOptions>();
  auto* validate_cmd = cmd->add_subcommand(
      "validate",
      "Проверка на новых тиражах: тест на N тиражах перед последними M, лучшие K вариантов — тест на последних M; "
      "0 — выполнена, 1 — ошибка, 130 — остановлена");
  validate_cmd->add_option("FILE", validate->File, "Файл сценария (.lsc)")->required();
  validate_cmd->add_option("--train", validate->Options.Train, "Количество тиражей для обучения (N)")
      ->required()
      ->check(CLI::Range(1, 2147483647));
  validate_cmd->add_option("--test", validate->Options.Test, "Количество последних тиражей для проверки (M)")
      ->required()
      ->check(CLI::Range(1, 2147483647));
  validate_cmd->add_option("--top", validate->Options.Top, "Сколько лучших вариантов проверить (K, по умолчанию 20)")
      ->check(CLI::Range(1, 2147483647));
  validate_cmd->add_option("--by", validate->Options.ByColumn,
                           "Столбец рейтинга для выбора лучших, 0..10 (по умолчанию 3, \"Среднее\", по убыванию)")
      ->check(CLI::Range(0, 10));
  validate_cmd->add_option("--mode", validate->Mode,
                           "Столбцы эффективности: 0 ожидаемые, 1 абсолютная, 2 относительная (по умолчанию как в окне)")
      ->check(CLI::Range(0, 2));
  validate_cmd->callback([&ctx, validate] { ValidateScript(ctx, *validate); });
}

}  // namespace kelmora::cli
