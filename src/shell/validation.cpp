#include "shell/validation.h"

#include <stdlib.h>

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "lottery/draws.h"
#include "scripts/script.h"
#include "shell/recording_host.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "shell/stats_state.h"
#include "stakes/significance.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmora-validation-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The validation's own runs report their progress and hear the stop through the user's Host, and
// keep their messages for the report.
class ForwardingHost : public RecordingHost {
 public:
  ForwardingHost(Host& user, const std::function<bool()>& stop) : user_(user), stop_(stop) {}
  void ProcessEvents() override {
    RecordingHost::ProcessEvents();
    user_.ProcessEvents();
    if (stop_ && stop_() && runner_) runner_->RequestStop();
  }
  void ShowScriptProgress(const ScriptProgressPanels& panels) override { user_.ShowScriptProgress(panels); }
  void SetStatusText(std::string_view text) override { user_.SetStatusText(text); }
  void Watch(ScriptRunner* runner) { runner_ = runner; }

 private:
  Host& user_;
  std::function<bool()> stop_;
  ScriptRunner* runner_ = nullptr;
};

// The data folder's settings, favourites, systems and norm files, without its stakes, rating,
// scripts and logs, with the archive given.
void PrepareFolder(const Session& session, const std::filesystem::path& to, const lottery::TDrawsArray& draws) {
  const auto& from = session.Options().DataDir;
  std::error_code ec;
  for (const char* name : {"Kelmora_4r32.ini", "Kelmora_4r32.frm", "Kelmora_4r32.flt"}) {
    if (std::filesystem::is_regular_file(from / name, ec)) std::filesystem::copy_file(from / name, to / name, ec);
  }
  for (const char* folder : {"Systems", "Prefetchs"}) {
    if (std::filesystem::is_directory(from / folder, ec))
      std::filesystem::copy(from / folder, to / folder, std::filesystem::copy_options::recursive, ec);
  }
  lottery::SaveDrawsFile(to / "Kelmora_4r32.ldr", draws);
}

struct Run {
  std::unique_ptr<ForwardingHost> Host;
  std::unique_ptr<shell::Session> Session;
};

Run StartRun(Session& user, const std::filesystem::path& folder, const std::function<bool()>& stop) {
  Run run;
  run.Host = std::make_unique<ForwardingHost>(user.GetHost(), stop);
  SessionOptions options;
  options.DataDir = folder;
  options.DecimalSeparator = user.DecimalSeparator();
  options.WriteViewStateOnStart = false;
  run.Session = std::make_unique<shell::Session>(*run.Host, options);
  run.Session->Create();
  run.Session->Initialise();
  run.Session->MainView() = user.MainView();
  run.Session->MainView().ScriptLogEnabled = false;
  run.Host->Watch(&run.Session->Runner());
  return run;
}

// Raises the run's messages to the user once (a failing step's message, say).
void PassMessages(const ForwardingHost& from, Host& to) {
  for (const auto& m : from.Messages) to.ShowMessage(m.Kind, m.Text);
}

double Mean(const stakes::TRatingRec& r) { return r.Count ? static_cast<double>(r.SumMatches) / r.Count : 0; }

}  // namespace

ValidationReport ValidateScript(Session& session, const std::vector<std::string>& lines,
                                const ValidationOptions& options, const std::function<bool()>& stop_requested) {
  ValidationReport report;
  const int draws = static_cast<int>(session.Draws().size());
  if (options.Train < 1 || options.Test < 1 || options.Top < 1 ||
      static_cast<int64_t>(options.Train) + options.Test > draws - 1) {
    report.Outcome = ScriptOutcome::Failed;
    report.Failure = fmt::format(
        "Количество тиражей для обучения и проверки должно быть не меньше 1, а вместе не больше {}!", std::max(0, draws - 1));
    return report;
  }
  BusyGuard busy(session, "Проверка на новых тиражах...");

  // Training: the archive without the last M draws, so that nothing of the ranking sees them.
  ScratchFolder train_folder;
  const lottery::TDrawsArray& all = session.Draws();
  PrepareFolder(session, train_folder.Path(),
                lottery::TDrawsArray(all.begin(), all.end() - options.Test));
  Run train = StartRun(session, train_folder.Path(), stop_requested);
  report.Outcome = train.Session->Runner().ScriptTest(lines, options.Train);
  PassMessages(*train.Host, session.GetHost());
  if (report.Outcome != ScriptOutcome::Complete) return report;

  auto& train_stakes = train.Session->Stakes();
  train_stakes.SortRating(options.ByColumn, options.Descending);
  const auto& rating = train_stakes.Rating();
  std::vector<std::string> steps;
  std::vector<const stakes::TRatingRec*> chosen;
  for (const auto& row : rating) {
    if (static_cast<int>(chosen.size()) == options.Top) break;
    const auto line = scripts::RatingNameToStepLine(row.Name, train.Session->Stats().List());
    if (!line) continue;  // a manual or system stake: no step to test
    steps.push_back(*line);
    chosen.push_back(&row);
  }

  // Test: the chosen steps over the last M draws, from a clean stakes file and rating.
  ScratchFolder test_folder;
  PrepareFolder(session, test_folder.Path(), all);
  Run test = StartRun(session, test_folder.Path(), stop_requested);
  report.Outcome = steps.empty() ? ScriptOutcome::Complete : test.Session->Runner().ScriptTest(steps, options.Test);
  PassMessages(*test.Host, session.GetHost());

  // Step i's stakes are named "NN.VVV: ..." after its line number NN = i + 1.
  const auto& test_rating = test.Session->Stakes().Rating();
  const auto& p = test.Session->Stakes().RatingPValues();
  std::vector<std::optional<double>> raw(chosen.size());
  std::vector<const stakes::TRatingRec*> tested(chosen.size(), nullptr);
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
  const auto adjusted = stakes::HolmAdjust(raw);
  int64_t train_count = 0, train_sum = 0, test_count = 0, test_sum = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    ValidationRow row;
    row.Rank = static_cast<int>(chosen[i] - rating.data()) + 1;
    row.Name = chosen[i]->Name;
    row.TrainStakes = chosen[i]->Count;
    row.TrainMean = Mean(*chosen[i]);
    train_count += chosen[i]->Count;
    train_sum += chosen[i]->SumMatches;
    if (tested[i]) {
      row.TestStakes = tested[i]->Count;
      row.TestMean = Mean(*tested[i]);
      row.TestProfit = tested[i]->Profit;
      test_count += tested[i]->Count;
      test_sum += tested[i]->SumMatches;
    }
    row.P = raw[i];
    row.PAdjusted = adjusted[i];
    if (row.PAdjusted && *row.PAdjusted < 0.05) ++report.BeatChance;
    report.Rows.push_back(std::move(row));
  }
  report.TrainMean = train_count ? static_cast<double>(train_sum) / static_cast<double>(train_count) : 0;
  report.TestMean = test_count ? static_cast<double>(test_sum) / static_cast<double>(test_count) : 0;
  return report;
}

}  // namespace kelmora::shell
