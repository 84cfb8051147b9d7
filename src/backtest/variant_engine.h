#pragma once
// The computation of one filter variant, from the list it starts from through its filter parts to
// the list that is left, without the Session: a plain function of the archive up to the offset, the
// settings, the registry, the start list and the variant. The script runner applies variants
// through it, one thread or many (variant_pool.h); the desktop program's "apply a variant" goes
// through it too.
//
// What reaches outside (log entries, status texts, check points, the statistics page's table,
// notifications of the lists' views, norm data that may have to be read or built) goes through a
// TApplyHost, in the order the sequential application makes it. The Session's host performs these
// at once; a recording host (TRecordedVariant) keeps them so that they can be performed later, on
// the calling thread and in variant order, with the same result byte for byte.
//
// Caches and threads:
// - Tables are shared between engines through a TTableStore: a table depends only on its
//   TTableInputs, is immutable once computed, and equal inputs are computed once however many
//   threads ask at the same moment (the others wait for it). They are read-only once built.
// - Row tests, the masks of the combinations a statistic answers for a set of rows, and the list
//   held as a mask are kept per engine (one engine per thread): they are filled lazily while a
//   variant runs, and sharing them would put a lock on the innermost loop. Their memory is bounded
//   per engine. A mask that comes to answer for every combination is complete and never changes:
//   the engine leaves a copy in the store, and another engine that needs it takes it from there
//   (one lock when a mask is first needed, none in the loop).
// - An engine copies the registry it is given once (the weights of a part are applied to its own
//   copy) and otherwise only reads the archive, the configuration and the selectors; these must not
//   change while any engine works over them.
// An engine is used by one thread at a time; a store by any number.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filtering/comb_list.h"
#include "filtering/comb_mask.h"
#include "filtering/filter_apply.h"
#include "stats/prefetch.h"
#include "stats/stat_list.h"
#include "stats/table.h"

namespace kelmora::backtest {

// Everything a table depends on while variants run: equal inputs give an equal table (same rows,
// texts, order and chart), whatever the combination list holds. The registry, the archive and the
// settings that shape the registry are taken as fixed while inputs are compared.
struct TTableInputs {
  stats::TStatCalcKey Key;      // draws, offset (clamped), window, entry
  bool Sorted = false;
  bool Comparison = false;      // comparison with the full set asked for
  bool ShowTotalLine = true;
  char DecimalSeparator = '.';
  lottery::TCdlSettings Cdl;    // the weights in force
  int SortColumn = 1;
  bool Descending = false;
  bool operator==(const TTableInputs&) const = default;
};

struct TTableInputsHash {
  size_t operator()(const TTableInputs& in) const;
};

// Computed tables shared between engines and threads, bounded by an estimate of their memory (the
// least recently used go first) and dropped when the archive size or the offset changes.
class TTableStore {
 public:
  static constexpr size_t DefaultMaxBytes = size_t{256} << 20;
  explicit TTableStore(size_t max_bytes = DefaultMaxBytes);
  ~TTableStore();
  TTableStore(const TTableStore&) = delete;
  TTableStore& operator=(const TTableStore&) = delete;

  using TCompute = std::function<std::shared_ptr<const stats::TStatTable>(bool& keep)>;
  // The kept table of these inputs; otherwise `compute` makes it (here, on this thread) while other
  // callers with the same inputs wait. A table computed with keep == false is returned to its caller
  // only. An exception of `compute` reaches its caller; a waiting caller then computes for itself.
  // `computed` tells whether this call computed.
  std::shared_ptr<const stats::TStatTable> Get(const TTableInputs& inputs, const TCompute& compute, bool& computed);
  // The kept table, or nullptr; never computes or waits.
  std::shared_ptr<const stats::TStatTable> Find(const TTableInputs& inputs);
  void Clear();
  size_t Count() const;

  // The answers CombMatches gives for a statistic's selected records over the whole set of
  // combinations: they depend only on this key (the records' keys in selection order), so the
  // engine that finds them first leaves them here for the others. Kept for one archive size and
  // last draw index at a time, within a part of the store's memory.
  struct TMaskKey {
    int64_t DrawCount = 0;
    int32_t LastIdx = 0;
    int Entry = -1;
    bool Sorted = false;
    bool Exclude = false;
    bool OneRecord = false;  // the answers of one record, which a union of records is made of
    std::vector<uint64_t> Keys;
    bool operator==(const TMaskKey&) const = default;
  };
  bool FindMask(const TMaskKey& key, filtering::TCombMask& answers) const;
  void KeepMask(const TMaskKey& key, const filtering::TCombMask& answers);
  // As FindMask; when nobody has the answers or computes them, the caller is marked as computing
  // them (Claimed) until it keeps them or gives them up (ReleaseMask), and meanwhile every other
  // caller is told Busy, so that two engines do not compute the same answers side by side.
  enum class TMaskFind { Found, Claimed, Busy };
  TMaskFind FindOrClaimMask(const TMaskKey& key, filtering::TCombMask& answers);
  void ReleaseMask(const TMaskKey& key);
  size_t MaskCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// What the statistics page shows after a part asked for its table: the entry, the weights, the
// window, the sort and the table (none when the window was refused, empty after a failure).
struct TShownTable {
  int Entry = -1;
  bool CdlOverride = false;        // the part's own weights; otherwise the backed-up ones
  lottery::TCdlSettings Cdl;
  bool WindowSet = false;          // the window was accepted; what follows is set only then
  int32_t Window = 0;
  stats::TStatCalcKey Key;
  int SortColumn = 1;
  bool Descending = true;
  bool Failed = false;             // the computation threw: the page's table is emptied
  std::shared_ptr<const stats::TStatTable> Table;
};

// Where an application reaches outside itself.
class TApplyHost {
 public:
  virtual ~TApplyHost() = default;
  virtual void Log(std::string_view entry) = 0;  // only when TEngineSettings::LogEnabled
  virtual void Status(std::string_view text) = 0;
  // A check point: events may run and the stop request is asked; true ends the walk here.
  virtual bool StopRequested() = 0;
  virtual void ListsChanged() = 0;
  virtual void ShowTable(const TShownTable& shown) = 0;
  // The norm data of an entry for a table compared with the full set (read or built; a failure is
  // reported by the host), nullopt when it could not be had.
  virtual std::optional<stats::TPrefetchData> Prefetch(int entry) = 0;
};

// The fixed surroundings of an application.
struct TEngineSettings {
  const lottery::TDrawsArray* Draws = nullptr;
  int32_t DrawsOffset = 0;
  // The registry the variants' methods point into: the identity of a part's method.
  const stats::TStatList* Methods = nullptr;
  // Where the engine's copy of the registry takes its weight state from (the backed-up weights of
  // the pass): Methods itself on the thread that owns it, a snapshot of it on other threads.
  const stats::TStatList* Registry = nullptr;
  const std::vector<stats::TStatSelectorEntry>* Selectors = nullptr;  // the statistics selector
  bool LogEnabled = false;
  bool SortedDraws = false;
  bool ShowTotalLine = true;
  bool Comparison = false;
  char DecimalSeparator = '.';
};

// Where an application that ran on masks (the start list in full-set order) leaves its lists instead
// of writing them: a recording then carries 1 KiB to the owner's thread instead of the lists.
struct TMaskResult {
  bool Valid = false;        // the application ran on masks; the lists were not written
  bool CombChanged = false;  // else CombList is still the start list
  bool UndoChanged = false;  // else UndoList is as it was before the application
  filtering::TCombMask Comb, Undo;
};

class TVariantEngine {
 public:
  static constexpr size_t DefaultMaxBytes = TTableStore::DefaultMaxBytes;
  explicit TVariantEngine(std::shared_ptr<TTableStore> store = nullptr, size_t max_bytes = DefaultMaxBytes);
  ~TVariantEngine();
  TVariantEngine(const TVariantEngine&) = delete;
  TVariantEngine& operator=(const TVariantEngine&) = delete;

  // Applies the variant's active parts to the lists as the literal walk does: CombList (with its
  // order), UndoList and FilterHistory afterwards, every host call in order, and the exception of a
  // failing part (after the lists were left as the literal walk leaves them).
  void ApplyFilterVar(const TEngineSettings& settings, filtering::TCombLists& lists,
                      const filtering::TFilterRec& rec, TApplyHost& host);
  void ApplyFilterPart(const TEngineSettings& settings, filtering::TCombLists& lists,
                       const filtering::TFilterPart& part, TApplyHost& host);

  // Computes into the shared store the tables the variant's active parts ask for, as applying it
  // would, and touches nothing else: no list, no host. Tables that need norm data (read by the
  // owner's host) and those that fail are left to the application; with no_wait, so are those
  // another thread is computing.
  void PrepareTables(const TEngineSettings& settings, const filtering::TFilterRec& rec, bool no_wait = false);

  // Whether the last application wrote UndoList (took a snapshot or undid a pass).
  bool UndoTouched() const;
  // While set, an application that runs on masks leaves its result there and the lists alone.
  void SetMaskResult(TMaskResult* result);
  // The next application starts from the list this engine last started from (so it is not
  // compared again); the caller vouches for it.
  void SetSameStart();

  // Drops every kept table (also the shared store's) and mask.
  void Clear();

  struct Counters {
    int64_t TablesComputed = 0;  // tables this engine computed
    int64_t TablesReused = 0;    // tables asked for again and taken from the kept ones
    int64_t CombsTested = 0;     // CombMatches calls made for the masks
    int64_t MaskPasses = 0;      // passes done on a list held as a mask
    int64_t UnionPasses = 0;     // of those, passes of a set of rows made from its rows' masks
    int64_t ListPasses = 0;      // passes done combination by combination
    size_t KeptTables = 0;
    size_t KeptBytes = 0;        // estimated
  };
  Counters GetCounters() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// One variant applied on another thread: its host calls kept in order, and the lists it left.
struct TRecordedVariant {
  enum class Kind : uint8_t { Log, Status, CheckPoint, ListsChanged, Table };
  struct Event {
    Kind What = Kind::Log;
    uint32_t Index = 0;  // into Texts or Tables
  };
  std::vector<Event> Events;
  std::vector<std::string> Texts;
  std::vector<TShownTable> Tables;
  filtering::TCombsArray CombList;
  bool UndoTouched = false;
  filtering::TCombsArray UndoList;
  std::vector<filtering::TFilterHistoryItem> History;  // the entries the variant added
  TMaskResult Masks;  // when valid, the lists as masks (CombList and UndoList above are not set)
  std::exception_ptr Error;
  // The variant needed what only the owning thread may do (norm data not yet kept): it must be
  // applied there; nothing else here counts.
  bool NeedsOwner = false;
  // Recorded with `no_wait` and stopped where it would have waited for a table another thread was
  // computing: nothing of it counts, and it is to be recorded again.
  bool Busy = false;
  int CheckPoints = 0;
  std::vector<std::string> Prepared;  // what the pool's caller had worked out with it
};

// Applies `rec` from `start` with a recording host, on any thread; `lists` is the caller's scratch.
// With no_wait, a table that another thread is computing is not waited for: the recording stops
// there with Busy set (the owner thread, helping while it waits, must not wait twice).
// scratch_holds_start, when given, says whether `lists` still holds `start` as this engine last
// started from it (nothing is compared then), and is updated for the next call; it must be false
// for a new start list or another engine.
void RecordVariant(TVariantEngine& engine, const TEngineSettings& settings, const filtering::TCombsArray& start,
                   const filtering::TFilterRec& rec, TRecordedVariant& out, filtering::TCombLists& lists,
                   bool no_wait = false, bool* scratch_holds_start = nullptr);

// Performs a recorded variant's host calls in order on `host` and leaves its lists in `lists`, as
// applying it there would have. Returns the number of the check point (1-based) at which the host
// asked to stop, 0 when it never did; then nothing after that check point was performed and the
// lists are untouched: the caller applies the variant itself with a host that skips what was
// performed already (TResumeHost). Rethrows the variant's exception otherwise.
// `spare`, when given, keeps the lists a replay replaced (what they hold afterwards is of no use) so
// that the next replay writes into their memory instead of new memory.
struct TReplaySpare {
  filtering::TCombsArray Comb, Undo;
};
int ReplayVariant(const TRecordedVariant& recorded, filtering::TCombLists& lists, TApplyHost& host,
                  TReplaySpare* spare = nullptr);

// Passes host calls on only after the given number of check points were passed, and answers those
// check points "go on" except the last, which stops: applying a variant again through it after a
// replay stopped at check point `stop_at` performs exactly what the replay left undone.
class TResumeHost : public TApplyHost {
 public:
  TResumeHost(TApplyHost& host, int stop_at) : host_(host), stop_at_(stop_at) {}
  void Log(std::string_view entry) override;
  void Status(std::string_view text) override;
  bool StopRequested() override;
  void ListsChanged() override;
  void ShowTable(const TShownTable& shown) override;
  std::optional<stats::TPrefetchData> Prefetch(int entry) override;

 private:
  bool Passing() const { return seen_ >= stop_at_; }
  TApplyHost& host_;
  int stop_at_;
  int seen_ = 0;
};

}  // namespace kelmora::backtest
