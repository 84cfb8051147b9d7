#pragma once
// The fast application of filter variants on the Session: the variant engine (backtest/
// variant_engine.h) over the Session's combination lists, statistics page and host, with the same
// results as CombsState::ApplyFilterVar without its repeated work.
//
// Use: the runner creates one FilterApplication for a run and passes it in the signals,
//
//   shell::FilterApplication fast(session);
//   shell::FilterRunSignals signals{log, stop, &fast};
//   ... session.Combs().ApplyFilterVar(variant, signals);   // per variant, as before
//
// or calls fast.ApplyFilterVar(variant, signals) directly. Without it (signals.Application null)
// CombsState applies a variant the literal way, which stays for the benchmark and the equality test.
//
// What stays the same as the literal way, after every variant and also when a part fails:
// CombList (with its order), UndoList, FilterHistory, every log entry, the sequence of status texts,
// the check points (each one lets events run and asks the stop request, at the same places), the
// statistics page (selected entry, window length, sort column and direction, its table, the
// weights in force) and the exceptions with their texts. What the engine keeps between variants
// (tables, row tests, masks) is described in variant_engine.h.
//
// A variant applied ahead on another thread (backtest::RecordVariant) is brought onto the Session
// by Replay, with the same effects in the same order as applying it here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "backtest/variant_engine.h"
#include "filtering/filter_apply.h"

namespace kelmora::shell {

class Session;
struct FilterRunSignals;

class FilterApplication {
 public:
  static constexpr size_t DefaultMaxBytes = backtest::TVariantEngine::DefaultMaxBytes;

  // The Session must outlive the object; the archive, the settings and the registry must not change
  // while it is in use (the window is locked during a run), else call Clear.
  explicit FilterApplication(Session& session, size_t max_bytes = DefaultMaxBytes);
  ~FilterApplication();
  FilterApplication(const FilterApplication&) = delete;
  FilterApplication& operator=(const FilterApplication&) = delete;

  // As CombsState::ApplyFilterVar and ApplyFilterPart.
  void ApplyFilterVar(const filtering::TFilterRec& rec, const FilterRunSignals& signals);
  void ApplyFilterPart(const filtering::TFilterPart& part, const FilterRunSignals& signals);
  // A variant recorded on another thread from the list the Session holds now: its effects as
  // ApplyFilterVar would make them, in order. A stop request met at one of its check points ends it
  // there exactly as ApplyFilterVar would end. `rec` makes the variant (only such a stop needs it).
  void Replay(const std::function<filtering::TFilterRec()>& rec, const backtest::TRecordedVariant& recorded,
              const FilterRunSignals& signals);

  // The settings the Session gives a variant now (the registry is the Session's own).
  backtest::TEngineSettings Settings() const;
  // The store of tables the engines of a run share.
  const std::shared_ptr<backtest::TTableStore>& Store() const { return store_; }

  // Drops every kept table and mask.
  void Clear();

  using Counters = backtest::TVariantEngine::Counters;
  Counters GetCounters() const;

 private:
  class Host;
  Session& session_;
  std::shared_ptr<backtest::TTableStore> store_;
  backtest::TVariantEngine engine_;
  backtest::TEngineSettings settings_;
  backtest::TReplaySpare spare_;  // the memory of the lists replays replace, for the next replay
};

}  // namespace kelmora::shell
