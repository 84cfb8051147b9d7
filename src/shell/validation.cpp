/*
 * Checks a script on draws it has not seen. First the whole script runs in a separate session on a
 * scratch copy of the data folder whose archive lacks the last Test draws. The Top best rows of
 * that training rating become steps, and only those steps run in a second scratch session over the
 * full archive. Their test results are matched back to the chosen rows, with Holm-adjusted
 * p-values. ForwardingHost links each inner session to the user's window: throttled events and
 * progress, one status text, stop requests passed to the inner runner, and messages kept for
 * replay. The remaining functions turn a ValidationReport into cells, hints, CSV text, summary
 * lines, a note and a chart.
 */
#include "shell/validation.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "lottery/draws.h"
#include "scripts/script.h"
#include "shell/recording_host.h"
#include "shell/script_state.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "shell/stats_state.h"
#include "stakes/rating.h"
#include "stakes/significance.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the trailing XXXXXX in the buffer and creates the folder, so pattern then
    // holds the real path. A failure throws with errno before any run starts.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmora-validation-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    // Errors are swallowed so the destructor never throws; a folder that cannot be removed is left
    // behind.
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so only one object ever removes the folder.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

constexpr const char* ValidationStatusText = "Проверка на новых тиражах...";
constexpr const char* StoppedText = "Проверка на новых тиражах остановлена.";

// The validation's own runs report their progress and hear the stop through the user's Host, and
// keep their messages for the report. Their progress texts name the phase (the pattern "Обучение: {}"
// or "Проверка: {}", so a translation finds it), their status texts become the validation's.
class ForwardingHost : public RecordingHost {
 public:
  ForwardingHost(Host& user, const std::function<bool()>& stop, std::string phase, std::string status)
      : user_(user), stop_(stop), phase_(std::move(phase)), status_(std::move(status)) {}
  void ProcessEvents() override {
    RecordingHost::ProcessEvents();
    // The user's window gets its events every few milliseconds, not at every check point of the
    // runs: letting a window's events run costs far more than a check point does.
    const auto now = std::chrono::steady_clock::now();
    // Events reach the user's window at most once per 40 ms, about 25 times a second, however many
    // check points the run passes.
    if (now - last_events_ >= EventsInterval) {
      last_events_ = now;
      user_.ProcessEvents();
    }
    // The stop request is polled on every call, not throttled, and is ignored until Watch has
    // supplied a runner.
    if (stop_ && stop_() && runner_) runner_->RequestStop();
  }
  // The panels reach the user as often as the events do, and the last ones at the end (Flush).
  void ShowScriptProgress(const ScriptProgressPanels& panels) override {
    // The newest panels are always kept, even when not sent, so Flush can show the final state.
    pending_ = panels;
    // The phase pattern is a runtime string, hence fmt::runtime. For example, "Обучение: {}" with
    // text "Цикл: 3" gives "Обучение: Цикл: 3".
    if (!pending_.Text.empty()) pending_.Text = fmt::format(fmt::runtime(phase_), pending_.Text);
    const auto now = std::chrono::steady_clock::now();
    if (now - last_panels_ >= PanelsInterval) {
      last_panels_ = now;
      user_.ShowScriptProgress(pending_);
      shown_ = true;
    } else {
      // shown_ false marks the kept panels as not yet sent.
      shown_ = false;
    }
  }
  void Flush() {
    // shown_ starts true, so a run that never reported progress sends nothing here.
    if (!shown_) user_.ShowScriptProgress(pending_);
    shown_ = true;
  }
  void SetStatusText(std::string_view text) override {
    // The first non-empty status from the run is replaced by the validation's own status text,
    // shown once. Later and empty texts are dropped.
    if (!text.empty() && !status_shown_) {
      user_.SetStatusText(status_);
      status_shown_ = true;
    }
  }
  void Watch(ScriptRunner* runner) { runner_ = runner; }

 private:
  Host& user_;
  std::function<bool()> stop_;
  std::string phase_, status_;
  ScriptRunner* runner_ = nullptr;
  static constexpr std::chrono::milliseconds EventsInterval{40};
  static constexpr std::chrono::milliseconds PanelsInterval{100};
  std::chrono::steady_clock::time_point last_events_{}, last_panels_{};
  ScriptProgressPanels pending_;
  bool shown_ = true;
  bool status_shown_ = false;
};

// The data folder's settings, favourites, systems and norm files, without its stakes, rating,
// scripts and logs, with the archive given.
void PrepareFolder(const Session& session, const std::filesystem::path& to, const lottery::TDrawsArray& draws) {
  // Files and folders that are absent are skipped. Copy errors are ignored through ec, so a
  // partial copy still lets the run go on.
  const auto& from = session.Options().DataDir;
  std::error_code ec;
  for (const char* name : {"Kelmora_4r32.ini", "Kelmora_4r32.frm", "Kelmora_4r32.flt"}) {
    if (std::filesystem::is_regular_file(from / name, ec)) std::filesystem::copy_file(from / name, to / name, ec);
  }
  for (const char* folder : {"Systems", "Prefetchs"}) {
    if (std::filesystem::is_directory(from / folder, ec))
      std::filesystem::copy(from / folder, to / folder, std::filesystem::copy_options::recursive, ec);
  }
  // The archive comes from the caller, which is how the training run is kept from seeing the test
  // draws.
  lottery::SaveDrawsFile(to / "Kelmora_4r32.ldr", draws);
}

// Host is declared before Session, so the session is destroyed first while the host it refers to
// still exists.
struct Run {
  std::unique_ptr<ForwardingHost> Host;
  std::unique_ptr<shell::Session> Session;
};

Run StartRun(Session& user, const std::filesystem::path& folder, const std::function<bool()>& stop,
             std::string phase, std::string status) {
  Run run;
  run.Host = std::make_unique<ForwardingHost>(user.GetHost(), stop, std::move(phase), std::move(status));
  SessionOptions options;
  options.DataDir = folder;
  options.DecimalSeparator = user.DecimalSeparator();
  options.WriteViewStateOnStart = false;
  // The host is created first because the session is built with a reference to it.
  run.Session = std::make_unique<shell::Session>(*run.Host, options);
  run.Session->Create();
  run.Session->Initialise();
  // The user's main view replaces the one Initialise set up, and the run's script log is then
  // switched off.
  run.Session->MainView() = user.MainView();
  run.Session->MainView().ScriptLogEnabled = false;
  // Watch comes last because the runner exists only once the session does.
  run.Host->Watch(&run.Session->Runner());
  return run;
}

// Raises the run's messages to the user once (a failing step's message, say).
void PassMessages(const ForwardingHost& from, Host& to) {
  // Replays each message the run recorded, in order, through the user's host.
  for (const auto& m : from.Messages) to.ShowMessage(m.Kind, m.Text);
}

// A rating row with no stakes gives 0; e.g. SumMatches 15 over Count 30 gives 0.5.
double Mean(const stakes::TRatingRec& r) { return r.Count ? static_cast<double>(r.SumMatches) / r.Count : 0; }

}  // namespace

ValidationReport ValidateScript(Session& session, const std::vector<std::string>& lines,
                                const ValidationOptions& options, const std::function<bool()>& stop_requested) {
  ValidationReport report;
  report.Options = options;
  const int draws = static_cast<int>(session.Draws().size());
  if (options.Train < 1 || options.Test < 1 || options.Top < 1 ||
      static_cast<int64_t>(options.Train) + options.Test > draws - 1) {
    report.Outcome = ScriptOutcome::Failed;
    report.Failure = fmt::format(
        "Количество тиражей для обучения и проверки должно быть не меньше 1, а вместе не больше {}!", std::max(0, draws - 1));
    return report;
  }
  BusyGuard busy(session, ValidationStatusText);
  {
    const auto& d = session.Draws();
    const size_t size = d.size(), test = static_cast<size_t>(options.Test), train = static_cast<size_t>(options.Train);
    // With 100 draws, Train 20 and Test 10, training spans indexes 70–89 and testing 90–99.
    report.TrainFirstDraw = d[size - test - train].Number;
    report.TrainLastDraw = d[size - test - 1].Number;
    report.TestFirstDraw = d[size - test].Number;
    report.TestLastDraw = d[size - 1].Number;
  }

  // Training: the archive without the last M draws, so that nothing of the ranking sees them.
  ScratchFolder train_folder;
  const lottery::TDrawsArray& all = session.Draws();
  PrepareFolder(session, train_folder.Path(),
                lottery::TDrawsArray(all.begin(), all.end() - options.Test));
  Run train = StartRun(session, train_folder.Path(), stop_requested, "Обучение: {}", "Проверка на новых тиражах: обучение...");
  report.Outcome = train.Session->Runner().ScriptTest(lines, options.Train);
  train.Host->Flush();
  PassMessages(*train.Host, session.GetHost());
  // A stopped or failed training returns the report with its draw ranges set but no rows.
  if (report.Outcome != ScriptOutcome::Complete) return report;

  auto& train_stakes = train.Session->Stakes();
  // The chosen sort column and direction decide which rows count as best.
  train_stakes.SortRating(options.ByColumn, options.Descending);
  const auto& rating = train_stakes.Rating();
  std::vector<std::string> steps;
  std::vector<const stakes::TRatingRec*> chosen;
  for (const auto& row : rating) {
    if (static_cast<int>(chosen.size()) == options.Top) break;
    const auto line = scripts::RatingNameToStepLine(row.Name, train.Session->Stats().List());
    // Skipped rows still occupy rating places, so Rank can jump, and fewer than Top rows may be
    // chosen.
    if (!line) continue;  // a manual or system stake: no step to test
    steps.push_back(*line);
    // Pointers into the training rating stay valid because train lives, unsorted again, until the
    // function returns.
    chosen.push_back(&row);
  }

  // Test: the chosen steps over the last M draws, from a clean stakes file and rating.
  ScratchFolder test_folder;
  PrepareFolder(session, test_folder.Path(), all);
  Run test = StartRun(session, test_folder.Path(), stop_requested, "Проверка: {}", "Проверка на новых тиражах: проверка лучших вариантов...");
  // Without any steps no test run happens; the outcome is Complete and every row stays untested.
  report.Outcome = steps.empty() ? ScriptOutcome::Complete : test.Session->Runner().ScriptTest(steps, options.Test);
  test.Host->Flush();
  PassMessages(*test.Host, session.GetHost());

  // Step i's stakes are named "NN.VVV: ..." after its line number NN = i + 1.
  const auto& test_rating = test.Session->Stakes().Rating();
  const auto& p = test.Session->Stakes().RatingPValues();
  std::vector<std::optional<double>> raw(chosen.size());
  std::vector<const stakes::TRatingRec*> tested(chosen.size(), nullptr);
  // Steps were pushed in chosen order, so line NN maps to chosen index NN - 1. For example,
  // "03.012: ..." belongs to index 2. For a repeated line number, the first rating row wins. p.Raw
  // runs parallel to the test rating.
  for (size_t r = 0; r < test_rating.size(); ++r) {
    const std::string& name = test_rating[r].Name;
    const size_t dot = name.find('.');
    const auto line_number = dot == std::string::npos ? std::nullopt : support::ParseInt(std::string_view(name).substr(0, dot));
    if (!line_number) continue;
    const int line = *line_number;
    if (line < 1 || line > static_cast<int>(chosen.size()) || tested[static_cast<size_t>(line - 1)]) continue;
    tested[static_cast<size_t>(line - 1)] = &test_rating[r];
    raw[static_cast<size_t>(line - 1)] = p.Raw[r];
  }
  // The adjustment covers all chosen rows, and adjusted[i] lines up with raw[i].
  const auto adjusted = stakes::HolmAdjust(raw);
  int64_t train_count = 0, train_sum = 0, test_count = 0, test_sum = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    ValidationRow row;
    // Rank is the row's 1-based place in the sorted training rating.
    row.Rank = static_cast<int>(chosen[i] - rating.data()) + 1;
    row.Name = chosen[i]->Name;
    row.TrainStakes = chosen[i]->Count;
    row.TrainMean = Mean(*chosen[i]);
    row.TrainProfit = chosen[i]->Profit;
    row.TrainByMatches = chosen[i]->ByMatches;
    train_count += chosen[i]->Count;
    train_sum += chosen[i]->SumMatches;
    // An untested row keeps its test fields at their defaults.
    if (tested[i]) {
      row.TestStakes = tested[i]->Count;
      row.TestMean = Mean(*tested[i]);
      row.TestProfit = tested[i]->Profit;
      row.TestByMatches = tested[i]->ByMatches;
      test_count += tested[i]->Count;
      test_sum += tested[i]->SumMatches;
    }
    row.P = raw[i];
    row.PAdjusted = adjusted[i];
    if (row.PAdjusted && *row.PAdjusted < ValidationAlpha) ++report.BeatChance;
    report.Rows.push_back(std::move(row));
  }
  // The means are pooled by stake count, not averaged per row. For example, 10 stakes averaging
  // 1.0 and 90 averaging 0.5 give 0.55.
  report.TrainMean = train_count ? static_cast<double>(train_sum) / static_cast<double>(train_count) : 0;
  report.TestMean = test_count ? static_cast<double>(test_sum) / static_cast<double>(test_count) : 0;
  return report;
}

ValidationReport RunValidation(Session& session, const ValidationOptions& options) {
  const std::vector<std::string> lines = session.Script().Lines();
  ValidationReport report;
  // The callback stores the report by reference; it is read after RunElsewhere returns.
  session.Runner().RunElsewhere([&](const std::function<bool()>& stop_requested) {
    report = ValidateScript(session, lines, options, stop_requested);
    return report.Outcome;
  });
  // After a stop, the progress panels are reset to zero counts and the stop text is shown in both
  // the panels and the status line.
  if (report.Outcome == ScriptOutcome::Stopped) {
    ScriptProgressPanels panels;
    panels.Cycle = "Цикл: 0";
    panels.Line = "Строка: 0";
    panels.Stakes = "Ставок: 0";
    panels.Text = StoppedText;
    session.GetHost().ShowScriptProgress(panels);
    session.SetStatusText(StoppedText);
  }
  return report;
}

const std::array<const char*, ValidationColumnCount>& ValidationColumnCaptions() {
  // The order must match ValidationCellText's columns 0–19.
  static const std::array<const char*, ValidationColumnCount> captions = {
      "Место",         "Комментарий",   "Ставок (обучение)", "Среднее (обучение)", "Ставок (проверка)",
      "Среднее (проверка)", "Профит (проверка)", "p",        "p (с поправкой)",   "Профит (обучение)",
      "E0 (обучение)", "E1 (обучение)", "E2 (обучение)",     "E3 (обучение)",      "E4 (обучение)",
      "E0 (проверка)", "E1 (проверка)", "E2 (проверка)",     "E3 (проверка)",      "E4 (проверка)"};
  return captions;
}

namespace {

std::string Decimal(double value, int digits, char sep) {
  // Formats with a fixed number of digits, then swaps the point; e.g. 0.5, 3 digits, ',' gives
  // "0,500".
  std::string text = fmt::format("{:.{}f}", value, digits);
  std::replace(text.begin(), text.end(), '.', sep);
  return text;
}

// The efficiency cell of the rating for these counts: column 11 + matches.
std::string EfficiencyCell(int32_t stakes, const std::array<int32_t, 5>& by_matches, int matches, int eff_mode,
                           char sep) {
  // Only Count and ByMatches are set, which is all the efficiency columns read here.
  stakes::TRatingRec rec;
  rec.Count = stakes;
  rec.ByMatches = by_matches;
  // matches 0–4 map to rating columns 11–15.
  return stakes::RatingCellText(rec, 11 + matches, eff_mode, sep);
}

std::string CsvQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Each quote is doubled; e.g. a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string ValidationCellText(const ValidationRow& row, int column, int eff_mode, char sep) {
  // The test mean and profit stay blank for untested rows, while the test stake count still shows
  // 0.
  const bool tested = row.TestStakes > 0;
  switch (column) {
    case 0: return std::to_string(row.Rank);
    case 1: return row.Name;
    case 2: return std::to_string(row.TrainStakes);
    case 3: return Decimal(row.TrainMean, 3, sep);
    case 4: return std::to_string(row.TestStakes);
    case 5: return tested ? Decimal(row.TestMean, 3, sep) : std::string();
    case 6: return tested ? support::FormatMoney(row.TestProfit, sep) : std::string();
    case 7: return stakes::PValueCell(row.P, sep);
    case 8: return stakes::PValueCell(row.PAdjusted, sep);
    case 9: return support::FormatMoney(row.TrainProfit, sep);
    case 10: case 11: case 12: case 13: case 14:
      // Columns 10–14 are training efficiency for matches 0–4; e.g. column 12 is 2 matches.
      return EfficiencyCell(row.TrainStakes, row.TrainByMatches, column - 10, eff_mode, sep);
    case 15: case 16: case 17: case 18: case 19:
      return EfficiencyCell(row.TestStakes, row.TestByMatches, column - 15, eff_mode, sep);
    default: return {};
  }
}

std::string ValidationColumnHint(int column) {
  switch (column) {
    case 0: return "Место варианта в рейтинге обучения (1 — лучший)";
    case 3: case 5:
      return "Среднее число совпадений на ставку; случайная игра в среднем дает 0,5 (четыре масти по 1/8)";
    case 7:
      return "p: вероятность получить на тиражах проверки не меньше совпадений, чем у варианта, при честных "
             "тиражах, то есть чистой случайностью";
    case 8:
      return "p (с поправкой): то же с поправкой Холма на число проверенных вариантов; меньше 0,05 — результат "
             "на новых тиражах трудно объяснить случаем. Это не обещание выигрыша";
    default:
      // Columns 10–19 share the efficiency hint.
      if (column >= 10 && column < ValidationColumnCount)
        return "Эффективность по числу совпадений, как в столбцах E0..E4 рейтинга (режим выбирается в меню "
               "\"Рейтинг\" → \"Эффективность\")";
      return {};
  }
}

std::string ValidationCsv(const ValidationReport& report, int eff_mode, char sep) {
  std::vector<std::string> header;
  // Every header is quoted, but in rows only the name (column 1) is quoted. Fields are split by
  // ';', so a ',' decimal separator in numbers stays inside its field.
  for (const char* caption : ValidationColumnCaptions()) header.push_back(CsvQuoted(caption));
  std::string text = support::Join(header, ";") + "\r\n";
  for (const auto& row : report.Rows) {
    std::vector<std::string> cells;
    for (int c = 0; c < ValidationColumnCount; ++c) {
      std::string cell = ValidationCellText(row, c, eff_mode, sep);
      cells.push_back(c == 1 ? CsvQuoted(cell) : std::move(cell));
    }
    text += support::Join(cells, ";") + "\r\n";
  }
  // The text is built in UTF-8 and converted once at the end.
  return support::Utf8ToCp1251(text);
}

bool ExportValidationCsv(Session& session, const ValidationReport& report, int eff_mode,
                         const std::filesystem::path& path) {
  BusyGuard busy(session, "Экспорт в CSV-файл...");
  // Errors from building or writing the file are shown with the path and return false.
  try {
    support::WriteFileAtomic(path, ValidationCsv(report, eff_mode, session.DecimalSeparator()));
    return true;
  } catch (const std::exception& e) {
    session.GetHost().ShowError(fmt::format("Ошибка записи в файл \"{}\"!\r\r{}", path.string(), e.what()));
    return false;
  }
}

std::vector<std::string> ValidationSummary(const ValidationReport& report, char sep) {
  const auto& o = report.Options;
  const int chosen = static_cast<int>(report.Rows.size());
  // An out-of-range sort column leaves the caption empty.
  const char* column = o.ByColumn >= 0 && o.ByColumn < stakes::RatingColumnCount
                           ? stakes::RatingColumnCaptions()[static_cast<size_t>(o.ByColumn)]
                           : "";
  std::vector<std::string> lines;
  lines.push_back(fmt::format(
      "Обучение — тиражи {}–{} ({}), проверка — тиражи {}–{} ({}). Выбрано лучших вариантов по столбцу "
      "«{}»: {}{}.",
      report.TrainFirstDraw, report.TrainLastDraw, o.Train, report.TestFirstDraw, report.TestLastDraw, o.Test,
      column, chosen, chosen < o.Top ? fmt::format(" (просили {})", o.Top) : std::string()));
  lines.push_back(fmt::format("Лучше случайной игры на тиражах проверки (p с поправкой < {}): {} из {}.",
                              Decimal(ValidationAlpha, 2, sep), report.BeatChance, chosen));
  lines.push_back(fmt::format("Среднее совпадений на ставку: на обучении {}, на проверке {}; случайная игра дает {}.",
                              Decimal(report.TrainMean, 3, sep), Decimal(report.TestMean, 3, sep),
                              Decimal(ChanceMeanMatches, 3, sep)));
  return lines;
}

std::string ValidationNote(char sep) {
  return fmt::format(
      "Высокое место на обучении само по себе ничего не обещает: из многих вариантов лучшие почти всегда "
      "выглядят хорошо по случайности. О варианте говорят столбцы проверки и «p (с поправкой)»: меньше {} "
      "(зеленая ячейка) — результат на новых тиражах трудно объяснить случаем. Это не обещание выигрыша. На "
      "графике точки у красных линий — уровень случайной игры.",
      Decimal(ValidationAlpha, 2, sep));
}

support::ScatterChartData ValidationChart(const ValidationReport& report, char sep) {
  support::ScatterChartData chart;
  chart.Title = "Среднее совпадений на ставку";
  chart.XTitle = "На тиражах обучения";
  chart.YTitle = "На тиражах проверки";
  chart.PointsTitle = "Варианты";
  chart.Chance = ChanceMeanMatches;
  chart.ChanceTitle = fmt::format("Случайная игра ({})", Decimal(ChanceMeanMatches, 1, sep));
  chart.DiagonalTitle = "Проверка = обучение";
  for (const auto& row : report.Rows) {
    // Rows without test stakes have no test mean and are left off the chart.
    if (row.TestStakes == 0) continue;
    chart.Points.push_back({row.TrainMean, row.TestMean,
                            fmt::format("{}. {}\nобучение {}, проверка {}", row.Rank, row.Name,
                                        Decimal(row.TrainMean, 3, sep), Decimal(row.TestMean, 3, sep))});
  }
  return chart;
}

}  // namespace kelmora::shell
