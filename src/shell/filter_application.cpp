/*
 * Connects the variant engine to the Session. The nested Host passes the engine's log entries,
 * status texts, stop checks, list-change notices, tables and prefetch requests to the Session and
 * to the run's signals. Each apply call keeps the Session busy, rebuilds the engine settings from
 * the Session's current state, and runs the engine on the Session's combination lists. Replay
 * first plays back a recorded variant. Only if it stopped at a check point does it build the
 * variant and finish it through the engine. Kept tables live in the shared store until Clear.
 */
#include "shell/filter_application.h"

#include "shell/combs_state.h"
#include "shell/session.h"
#include "shell/stats_state.h"

namespace kelmora::shell {

// The engine's host on the Session: what the literal walk's filter environment does.
class FilterApplication::Host : public backtest::TApplyHost {
 public:
  Host(Session& session, const FilterRunSignals& signals) : session_(session), signals_(signals) {}
  void Log(std::string_view entry) override {
    if (signals_.Log) signals_.Log(entry);
  }
  void Status(std::string_view text) override { session_.SetStatusText(text); }
  // Events run before the flag is read, so a stop the user asked for arrives at this check point.
  // Without a StopRequested signal, no stop is ever reported.
  bool StopRequested() override {
    session_.GetHost().ProcessEvents();
    return signals_.StopRequested && signals_.StopRequested();
  }
  void ListsChanged() override { session_.Combs().Changed(); }
  void ShowTable(const backtest::TShownTable& shown) override { session_.Stats().ShowPartTable(shown); }
  std::optional<stats::TPrefetchData> Prefetch(int entry) override {
    return session_.Stats().OpenPrefetch(entry, true);
  }

 private:
  Session& session_;
  const FilterRunSignals& signals_;
};

// The engine shares the same store, so Store() returns the tables the engine fills. Both use the
// same byte limit.
FilterApplication::FilterApplication(Session& session, size_t max_bytes)
    : session_(session), store_(std::make_shared<backtest::TTableStore>(max_bytes)), engine_(store_, max_bytes) {}

FilterApplication::~FilterApplication() = default;

backtest::TEngineSettings FilterApplication::Settings() const {
  backtest::TEngineSettings s;
  s.Draws = &session_.Draws();
  s.DrawsOffset = session_.DrawsOffset();
  s.Methods = &session_.Stats().List();
  s.Registry = &session_.Stats().List();
  s.Selectors = &session_.Stats().Selectors().Stats;
  s.LogEnabled = session_.MainView().ScriptLogEnabled;
  s.SortedDraws = session_.MainView().SortedDraws;
  s.ShowTotalLine = session_.MainView().ShowTotalLine;
  s.Comparison = session_.Stats().PrefetchsEnabled();
  s.DecimalSeparator = session_.DecimalSeparator();
  return s;
}

void FilterApplication::ApplyFilterVar(const filtering::TFilterRec& rec, const FilterRunSignals& signals) {
  BusyGuard busy(session_);
  settings_ = Settings();
  // Logging stays on only if the view enables it and the caller gave a Log signal.
  settings_.LogEnabled = settings_.LogEnabled && signals.Log;
  Host host(session_, signals);
  engine_.ApplyFilterVar(settings_, session_.Combs().lists_, rec, host);
}

void FilterApplication::ApplyFilterPart(const filtering::TFilterPart& part, const FilterRunSignals& signals) {
  BusyGuard busy(session_);
  settings_ = Settings();
  settings_.LogEnabled = settings_.LogEnabled && signals.Log;
  Host host(session_, signals);
  engine_.ApplyFilterPart(settings_, session_.Combs().lists_, part, host);
}

void FilterApplication::Replay(const std::function<filtering::TFilterRec()>& rec,
                               const backtest::TRecordedVariant& recorded, const FilterRunSignals& signals) {
  BusyGuard busy(session_);
  Host host(session_, signals);
  // A result of 0 means the replay passed every check point. spare_ keeps the replaced lists'
  // memory for the next replay.
  const int stopped_at = backtest::ReplayVariant(recorded, session_.Combs().lists_, host, &spare_);
  if (stopped_at == 0) return;
  // Stopped inside the variant: apply it here up to that check point, performing only what the
  // replay left undone, so that the lists are those of a walk stopped there.
  settings_ = Settings();
  settings_.LogEnabled = settings_.LogEnabled && signals.Log;
  backtest::TResumeHost resume(host, stopped_at);
  // rec() is called only on this path, to rebuild the variant that the replay stopped inside.
  engine_.ApplyFilterVar(settings_, session_.Combs().lists_, rec(), resume);
}

void FilterApplication::Clear() { engine_.Clear(); }

FilterApplication::Counters FilterApplication::GetCounters() const { return engine_.GetCounters(); }

}  // namespace kelmora::shell
