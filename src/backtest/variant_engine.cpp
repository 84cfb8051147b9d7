#include "backtest/variant_engine.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "filtering/comb_mask.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::backtest {

namespace {

// Set on a thread that records a variant without waiting for tables in progress elsewhere.
thread_local bool t_no_wait = false;
struct TTableBusy {};

using filtering::TCombMask;

constexpr const char* AnalysisText = "Анализ тиражей и расчет статистики...";

// The answers CombMatches gave for one selected row set: Known holds the combinations asked about,
// Value those answered true.
struct TMatchMask {
  TCombMask Known;
  TCombMask Value;
  bool Shared = false;  // complete, and in the store (taken from it or left there)
};

enum : uint8_t { TestUnknown = 0, TestNo = 1, TestYes = 2, TestFails = 3 };

// RowQualifies of every row for one level mode and level text, worked out when first needed.
struct TRowTests {
  uint8_t Mode = 0;
  std::string Level;
  std::vector<uint8_t> State;
  std::vector<std::exception_ptr> Errors;  // sized at the first failure
};

// The masks of one registry entry. CombMatches reads only the keys of the selected records, so a
// mask depends on the entry, the last draw index, the sorted flag, keep or delete and the keys in
// selection order, not on the table the rows came from: tables of other windows, weights or sorts
// share it.
struct TEntryMasks {
  int Entry = -1;
  std::unique_ptr<stats::TCustomStat> Stat;  // CombMatches, like the part's own instance
  int LastIdx = -1;
  bool Sorted = false;
  uint64_t Generation = 0;  // grows whenever the masks are dropped
  // [exclude]: the keys of the selected records in order (Key1..Key4 in one word each).
  std::array<std::map<std::vector<uint64_t>, TMatchMask>, 2> Masks;
  // For a statistic whose set answers are the union of its rows' answers: [exclude] the answers
  // of one record's keys over the whole set of combinations, so a new set of rows costs a few
  // dozen word operations instead of a CombMatches per combination. Bounded by the values the
  // statistic has; dropped with the other masks.
  bool Union = false;
  bool UnionFailed = false;  // a CombMatches threw: this entry keeps the pass of sets for the run
  std::array<std::unordered_map<uint64_t, TCombMask>, 2> RowUnion;
};

// Thrown where another engine is computing the answers asked for.
struct TMaskBusy {};

// A table with what the walks over it keep.
struct TKeptTable {
  std::shared_ptr<const stats::TStatTable> Table;
  int Entry = -1;
  std::unique_ptr<stats::TCustomStat> Stat;  // ValueOf, like the part's own instance
  std::vector<int32_t> NumValues;           // ValueOf(caption) per row
  std::vector<TRowTests> Tests;
  // [exclude][row]: the entry's mask of that single row, found once.
  std::array<std::vector<TMatchMask*>, 2> RowMasks;
  uint64_t MaskGeneration = 0;
  size_t Bytes = 0;
  uint64_t LastUse = 0;
};


size_t StringBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

size_t TableBytes(const stats::TStatTable& t) {
  size_t bytes = sizeof(stats::TStatTable) + t.Rows.capacity() * sizeof(stats::TStatRow);
  for (const auto& row : t.Rows) {
    for (const auto& cell : row.Cells) bytes += StringBytes(cell);
  }
  bytes += (t.Values.capacity() + t.ScanValues.capacity()) * sizeof(stats::TStatDrawItem);
  bytes += t.Facts.capacity() * sizeof(int32_t) + t.KeyOrder.capacity() * sizeof(int);
  for (const auto& series : t.Chart.Series) {
    bytes += series.Points.capacity() * sizeof(series.Points[0]);
    for (const auto& p : series.Points) bytes += StringBytes(p.Label);
  }
  return bytes;
}

}  // namespace

size_t TTableInputsHash::operator()(const TTableInputs& in) const {
  size_t h = std::hash<int64_t>()(in.Key.DrawCount);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<int32_t>()(in.Key.DrawsOffset));
  mix(std::hash<int32_t>()(in.Key.WindowLength));
  mix(std::hash<int32_t>()(in.Key.Selected));
  mix(static_cast<size_t>(in.Sorted) | static_cast<size_t>(in.Comparison) << 1 |
      static_cast<size_t>(in.ShowTotalLine) << 2 | static_cast<size_t>(in.Descending) << 3 |
      static_cast<size_t>(in.Cdl.UsePercents) << 4 | static_cast<size_t>(in.Cdl.UseAbsValues) << 5);
  mix(static_cast<size_t>(static_cast<unsigned char>(in.DecimalSeparator)));
  mix(std::hash<int>()(in.SortColumn));
  // As doubles: std::hash<long double> is slow, and equal inputs still compare in full.
  mix(std::hash<double>()(static_cast<double>(in.Cdl.Count)));
  mix(std::hash<double>()(static_cast<double>(in.Cdl.Deviation)));
  mix(std::hash<double>()(static_cast<double>(in.Cdl.Level)));
  return h;
}

// --- the shared store ---

class TTableStore::Impl {
 public:
  explicit Impl(size_t max_bytes) : max_bytes_(max_bytes) {}

  std::shared_ptr<const stats::TStatTable> Get(const TTableInputs& inputs, const TCompute& compute, bool& computed) {
    computed = false;
    std::unique_lock lock(mutex_);
    for (;;) {
      NewEpochIfNeeded(inputs);
      const auto it = tables_.find(inputs);
      if (it == tables_.end()) break;
      if (it->second.Table) {
        it->second.LastUse = ++clock_;
        return it->second.Table;
      }
      // Another thread computes it: wait for its table (or for its failure, then compute here).
      if (t_no_wait) throw TTableBusy{};
      ready_.wait(lock);
    }
    tables_.try_emplace(inputs);  // in progress
    lock.unlock();
    bool keep = true;
    std::shared_ptr<const stats::TStatTable> table;
    try {
      table = compute(keep);
    } catch (...) {
      lock.lock();
      tables_.erase(inputs);
      ready_.notify_all();
      throw;
    }
    computed = true;
    lock.lock();
    const auto it = tables_.find(inputs);
    if (it != tables_.end()) {
      if (keep && table) {
        it->second.Table = table;
        it->second.Bytes = TableBytes(*table);
        it->second.LastUse = ++clock_;
        bytes_ += it->second.Bytes;
        Evict(inputs);
      } else {
        tables_.erase(it);
      }
    }
    ready_.notify_all();
    return table;
  }

  std::shared_ptr<const stats::TStatTable> Find(const TTableInputs& inputs) {
    std::lock_guard lock(mutex_);
    NewEpochIfNeeded(inputs);
    const auto it = tables_.find(inputs);
    if (it == tables_.end() || !it->second.Table) return nullptr;
    it->second.LastUse = ++clock_;
    return it->second.Table;
  }

  void Clear() {
    {
      std::lock_guard lock(mutex_);
      for (auto it = tables_.begin(); it != tables_.end();) {
        it = it->second.Table ? tables_.erase(it) : std::next(it);
      }
      bytes_ = 0;
    }
    std::lock_guard lock(masks_mutex_);
    masks_.clear();
    mask_bytes_ = 0;
  }

  bool FindMask(const TTableStore::TMaskKey& key, TCombMask& answers) const {
    std::lock_guard lock(masks_mutex_);
    const auto it = masks_.find(key);
    if (it == masks_.end()) return false;
    answers = it->second;
    return true;
  }

  TTableStore::TMaskFind FindOrClaimMask(const TTableStore::TMaskKey& key, TCombMask& answers) {
    std::lock_guard lock(masks_mutex_);
    const auto it = masks_.find(key);
    if (it != masks_.end()) {
      answers = it->second;
      return TTableStore::TMaskFind::Found;
    }
    return mask_claims_.insert(key).second ? TTableStore::TMaskFind::Claimed : TTableStore::TMaskFind::Busy;
  }

  void ReleaseMask(const TTableStore::TMaskKey& key) {
    std::lock_guard lock(masks_mutex_);
    mask_claims_.erase(key);
  }

  void KeepMask(const TTableStore::TMaskKey& key, const TCombMask& answers) {
    std::lock_guard lock(masks_mutex_);
    mask_claims_.erase(key);
    if (key.DrawCount != mask_draws_ || key.LastIdx != mask_last_idx_) {
      // Masks of another offset or archive are not asked for again within a run.
      masks_.clear();
      mask_bytes_ = 0;
      mask_draws_ = key.DrawCount;
      mask_last_idx_ = key.LastIdx;
    }
    const size_t bytes = sizeof(TCombMask) + 96 + key.Keys.size() * sizeof(uint64_t);
    if (mask_bytes_ + bytes > max_bytes_ / 4) {
      masks_.clear();
      mask_bytes_ = 0;
    }
    if (masks_.try_emplace(key, answers).second) mask_bytes_ += bytes;
  }

  size_t MaskCount() const {
    std::lock_guard lock(masks_mutex_);
    return masks_.size();
  }

  size_t Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(tables_.begin(), tables_.end(), [](const auto& t) { return t.second.Table != nullptr; }));
  }

 private:
  struct TEntry {
    std::shared_ptr<const stats::TStatTable> Table;  // null while being computed
    size_t Bytes = 0;
    uint64_t LastUse = 0;
  };

  void NewEpochIfNeeded(const TTableInputs& inputs) {
    if (inputs.Key.DrawCount == epoch_draws_ && inputs.Key.DrawsOffset == epoch_offset_) return;
    // Tables of another offset or archive are not asked for again within a run.
    for (auto it = tables_.begin(); it != tables_.end();) {
      it = it->second.Table ? tables_.erase(it) : std::next(it);
    }
    bytes_ = 0;
    epoch_draws_ = inputs.Key.DrawCount;
    epoch_offset_ = inputs.Key.DrawsOffset;
  }

  void Evict(const TTableInputs& keep) {
    while (bytes_ > max_bytes_) {
      auto victim = tables_.end();
      for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (!it->second.Table || it->first == keep) continue;
        if (victim == tables_.end() || it->second.LastUse < victim->second.LastUse) victim = it;
      }
      if (victim == tables_.end()) return;
      bytes_ -= victim->second.Bytes;
      tables_.erase(victim);
    }
  }

  struct TMaskKeyHash {
    size_t operator()(const TTableStore::TMaskKey& k) const {
      size_t h = std::hash<int64_t>()(k.DrawCount);
      auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
      mix(std::hash<int32_t>()(k.LastIdx));
      mix(std::hash<int>()(k.Entry));
      mix(static_cast<size_t>(k.Sorted) | static_cast<size_t>(k.Exclude) << 1 | static_cast<size_t>(k.OneRecord) << 2);
      for (uint64_t key : k.Keys) mix(std::hash<uint64_t>()(key));
      return h;
    }
  };

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::unordered_map<TTableInputs, TEntry, TTableInputsHash> tables_;
  // The shared masks, under a lock of their own: they are asked for between table lookups.
  mutable std::mutex masks_mutex_;
  std::unordered_map<TTableStore::TMaskKey, TCombMask, TMaskKeyHash> masks_;
  std::unordered_set<TTableStore::TMaskKey, TMaskKeyHash> mask_claims_;  // being computed by a caller
  size_t mask_bytes_ = 0;
  int64_t mask_draws_ = -1;
  int32_t mask_last_idx_ = -1;
  size_t bytes_ = 0;
  size_t max_bytes_;
  uint64_t clock_ = 0;
  int64_t epoch_draws_ = -1;
  int32_t epoch_offset_ = -1;
};

TTableStore::TTableStore(size_t max_bytes) : impl_(std::make_unique<Impl>(max_bytes)) {}
TTableStore::~TTableStore() = default;
std::shared_ptr<const stats::TStatTable> TTableStore::Get(const TTableInputs& inputs, const TCompute& compute,
                                                          bool& computed) {
  return impl_->Get(inputs, compute, computed);
}
std::shared_ptr<const stats::TStatTable> TTableStore::Find(const TTableInputs& inputs) { return impl_->Find(inputs); }
void TTableStore::Clear() { impl_->Clear(); }
size_t TTableStore::Count() const { return impl_->Count(); }
bool TTableStore::FindMask(const TMaskKey& key, filtering::TCombMask& answers) const {
  return impl_->FindMask(key, answers);
}
TTableStore::TMaskFind TTableStore::FindOrClaimMask(const TMaskKey& key, filtering::TCombMask& answers) {
  return impl_->FindOrClaimMask(key, answers);
}
void TTableStore::ReleaseMask(const TMaskKey& key) { impl_->ReleaseMask(key); }
void TTableStore::KeepMask(const TMaskKey& key, const filtering::TCombMask& answers) { impl_->KeepMask(key, answers); }
size_t TTableStore::MaskCount() const { return impl_->MaskCount(); }

// --- the engine ---

// A host for work no one watches: tables computed ahead of the variants that show them.
class TSilentHost : public TApplyHost {
 public:
  void Log(std::string_view) override {}
  void Status(std::string_view) override {}
  bool StopRequested() override { return false; }
  void ListsChanged() override {}
  void ShowTable(const TShownTable&) override {}
  std::optional<stats::TPrefetchData> Prefetch(int) override { return std::nullopt; }
};

class TVariantEngine::Impl {
 public:
  Impl(std::shared_ptr<TTableStore> store, size_t max_bytes)
      : store_(store ? std::move(store) : std::make_shared<TTableStore>(max_bytes)), max_bytes_(max_bytes) {}

  void Clear() {
    masks_.clear();
    mask_bytes_ = 0;
    kept_.clear();
    transient_.reset();
    current_ = nullptr;
    bytes_ = 0;
    registry_.reset();  // a registry changed since is copied again
    store_->Clear();
  }

  void SetMaskResult(TMaskResult* result) { mask_result_ = result; }
  void SetSameStart() { same_start_ = true; }
  bool UndoTouched() const { return undo_touched_; }

  Counters GetCounters() const {
    Counters c = counters_;
    c.KeptTables = kept_.size();
    c.KeptBytes = bytes_ + mask_bytes_;
    return c;
  }

  // --- application ---

  void ApplyFilterVar(const TEngineSettings& settings, filtering::TCombLists& lists, const filtering::TFilterRec& rec,
                      TApplyHost& host) {
    Run(settings, lists, host, [&] {
      for (const auto& part : rec) {
        if (part.Active && Count() > 1) ApplyPart(part);
      }
    });
  }

  void ApplyFilterPart(const TEngineSettings& settings, filtering::TCombLists& lists, const filtering::TFilterPart& part,
                       TApplyHost& host) {
    Run(settings, lists, host, [&] { ApplyPart(part); });
  }

  void PrepareTables(const TEngineSettings& settings, const filtering::TFilterRec& rec, bool no_wait) {
    Bind(settings);
    if (settings.Draws->empty()) return;
    TSilentHost silent;
    host_ = &silent;
    for (const auto& part : rec) {
      if (!part.Active || !part.Method) continue;
      const int position = SelectorOf(*part.Method);
      if (position < 0 || part.DrawsLen < 1) continue;
      const int entry = (*settings.Selectors)[static_cast<size_t>(position)].Entry;
      const int column = part.SortColumn >= 0 && part.SortColumn < stats::StatColumnCount ? part.SortColumn : 1;
      registry_->ApplyCdl(part.CDL.Override, part.CDL.Settings);
      const TTableInputs inputs = InputsFor(entry, part.DrawsLen, column);
      // Norm data is read or built by the owner's host only.
      if (inputs.Comparison && registry_->HasNorm(entry)) continue;
      bool computed = false;
      t_no_wait = no_wait;
      try {
        store_->Get(inputs, [&](bool& keep_it) { return Calculate(inputs, keep_it); }, computed);
        if (computed) ++counters_.TablesComputed;
      } catch (...) {
        // Another thread is computing it, or it fails: the variant meets the failure again when it
        // is applied, in its order.
      }
      t_no_wait = false;
    }
    host_ = nullptr;
  }

 private:
  // --- the lists during an application: masks when the list allows, else the lists themselves ---

  template <typename F>
  void Run(const TEngineSettings& settings, filtering::TCombLists& lists, TApplyHost& host, F&& body) {
    Bind(settings);
    lists_ = &lists;
    host_ = &host;
    // The runner starts the variants of a step from the same list again and again.
    const bool same_start = std::exchange(same_start_, false);
    if (same_start || lists.CombList == loaded_) {
      bits_ = loaded_bits_;
      cur_ = loaded_mask_;
    } else {
      bits_ = filtering::CombsToMask(lists.CombList, cur_);
      loaded_.assign(lists.CombList.begin(), lists.CombList.end());
      loaded_bits_ = bits_;
      loaded_mask_ = cur_;
    }
    cur_count_ = bits_ ? static_cast<int>(lists.CombList.size()) : 0;
    if (mask_result_) mask_result_->Valid = false;
    cur_dirty_ = undo_dirty_ = notify_ = undo_touched_ = false;
    try {
      body();
    } catch (...) {
      WriteBack();
      throw;
    }
    WriteBack();
  }

  // The settings of this application: the registry copied when it is another one, its weight state
  // taken over each time (the backed-up weights of the pass).
  void Bind(const TEngineSettings& settings) {
    settings_ = &settings;
    if (registry_source_ != settings.Registry || !registry_) {
      registry_.emplace(*settings.Registry);
      registry_source_ = settings.Registry;
      masks_.clear();
      mask_bytes_ = 0;
      kept_.clear();
      bytes_ = 0;
    }
    registry_->CopyCdlState(*settings.Registry);
    // A method's entry by its address in the registry the variants point into.
    const stats::TStatList& methods = *settings.Methods;
    methods_base_ = methods.Count() > 0 ? &methods.Items(0) : nullptr;
    methods_count_ = methods.Count();
    selector_of_.assign(static_cast<size_t>(methods_count_), -1);
    const auto& entries = *settings.Selectors;
    for (size_t i = 0; i < entries.size(); ++i) {
      const int e = entries[i].Entry;
      if (e >= 0 && e < methods_count_ && selector_of_[static_cast<size_t>(e)] < 0)
        selector_of_[static_cast<size_t>(e)] = static_cast<int>(i);
    }
  }

  // The lists as the literal application leaves them, and one notification of their views.
  void WriteBack() {
    if (bits_) {
      if (mask_result_) {
        mask_result_->Valid = true;
        mask_result_->CombChanged = cur_dirty_;
        mask_result_->UndoChanged = undo_dirty_;
        if (cur_dirty_) mask_result_->Comb = cur_;
        if (undo_dirty_) mask_result_->Undo = undo_;
      } else {
        if (cur_dirty_) filtering::MaskToCombs(cur_, lists_->CombList);
        if (undo_dirty_) filtering::MaskToCombs(undo_, lists_->UndoList);
      }
      if (notify_) host_->ListsChanged();
    }
    bits_ = false;
    transient_.reset();
    current_ = nullptr;
  }

  int Count() const { return bits_ ? cur_count_ : lists_->Count(); }

  void TakeSnapshot() {
    undo_touched_ = true;
    if (!bits_) return lists_->TakeSnapshot();
    undo_ = cur_;
    undo_count_ = cur_count_;
    undo_dirty_ = true;
  }

  void CombsChanged() {
    if (bits_) {
      notify_ = true;
    } else {
      host_->ListsChanged();
    }
  }

  void AddHistory(filtering::TFilterKind kind, std::string_view caption, std::string_view values) {
    lists_->FilterHistory.push_back({kind, std::string(caption), std::string(values), std::to_string(Count())});
  }

  // --- the host ---

  bool StopRequested() { return host_->StopRequested(); }
  bool LogEnabled() const { return settings_->LogEnabled; }
  void Log(std::string_view entry) { host_->Log(entry); }
  void Status(std::string_view text) { host_->Status(text); }

  // The selector position of the method's entry, -1 when none.
  int SelectorOf(const stats::TStatMethod& method) const {
    if (!methods_base_ || &method < methods_base_ || &method >= methods_base_ + methods_count_) return -1;
    return selector_of_[static_cast<size_t>(&method - methods_base_)];
  }

  // --- tables ---

  void NewEpochIfNeeded(const TTableInputs& inputs) {
    if (inputs.Key.DrawCount == epoch_draws_ && inputs.Key.DrawsOffset == epoch_offset_) return;
    // Tables and masks of another offset or archive are not asked for again within a run.
    kept_.clear();
    bytes_ = 0;
    for (auto& [entry, m] : masks_) DropMasks(m);
    mask_bytes_ = 0;
    epoch_draws_ = inputs.Key.DrawCount;
    epoch_offset_ = inputs.Key.DrawsOffset;
  }

  std::unique_ptr<TKeptTable> Prepare(std::shared_ptr<const stats::TStatTable> table, int entry) {
    auto kept = std::make_unique<TKeptTable>();
    kept->Table = std::move(table);
    kept->Entry = entry;
    kept->Stat = registry_->CreateStat(kept->Entry);
    const auto& rows = kept->Table->Rows;
    kept->NumValues.reserve(rows.size());
    for (const auto& row : rows) kept->NumValues.push_back(kept->Stat->ValueOf(row.Text(stats::StatColumn::Value)));
    kept->RowMasks[0].resize(rows.size());
    kept->RowMasks[1].resize(rows.size());
    kept->Bytes = sizeof(TKeptTable) + TableBytes(*kept->Table) + rows.size() * (sizeof(int32_t) + 2 * sizeof(void*));
    return kept;
  }

  void Keep(const TTableInputs& inputs, std::shared_ptr<const stats::TStatTable> table, int entry) {
    auto kept = Prepare(std::move(table), entry);
    kept->LastUse = ++clock_;
    current_ = kept.get();
    bytes_ += kept->Bytes;
    auto [it, added] = kept_.try_emplace(inputs, nullptr);
    if (!added) bytes_ -= it->second->Bytes;
    it->second = std::move(kept);
    Evict();
  }

  void Evict() {
    while (bytes_ > max_bytes_ && kept_.size() > 1) {
      auto victim = kept_.end();
      for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.get() == current_) continue;
        if (victim == kept_.end() || it->second->LastUse < victim->second->LastUse) victim = it;
      }
      if (victim == kept_.end()) return;
      bytes_ -= victim->second->Bytes;
      kept_.erase(victim);
    }
  }

  void Charge(TKeptTable& t, size_t bytes) {
    t.Bytes += bytes;
    if (t.LastUse != 0 && &t != transient_.get()) {
      bytes_ += bytes;
      Evict();
    }
  }

  // The part's table as the statistics page computes it, and the page's state after it; nullptr
  // when the window is refused (the page keeps its table).
  TKeptTable* ComputeTable(int entry, int draws_len, int sort_column, const filtering::TFilterCdl& cdl) {
    registry_->ApplyCdl(cdl.Override, cdl.Settings);
    TShownTable shown;
    shown.Entry = entry;
    shown.CdlOverride = cdl.Override;
    shown.Cdl = cdl.Settings;
    if (draws_len < 1 || draws_len > 2147483647) {
      host_->ShowTable(shown);
      return nullptr;
    }
    shown.WindowSet = true;
    shown.Window = draws_len;
    shown.SortColumn = sort_column;
    shown.Descending = true;
    const TTableInputs inputs = InputsFor(entry, draws_len, sort_column);
    shown.Key = inputs.Key;
    current_ = nullptr;
    if (settings_->Draws->empty()) {
      shown.Table = std::make_shared<const stats::TStatTable>();
      host_->ShowTable(shown);
      transient_ = Prepare(shown.Table, entry);
      return current_ = transient_.get();
    }
    NewEpochIfNeeded(inputs);
    const auto found = kept_.find(inputs);
    if (found != kept_.end()) {
      found->second->LastUse = ++clock_;
      current_ = found->second.get();
      ++counters_.TablesReused;
      Status(AnalysisText);
      Status("");
      shown.Table = current_->Table;
      host_->ShowTable(shown);
      return current_;
    }
    bool computed = false;
    bool keep = true;
    std::shared_ptr<const stats::TStatTable> table;
    try {
      table = store_->Get(
          inputs, [&](bool& keep_it) { return Calculate(inputs, keep_it); }, computed);
    } catch (...) {
      shown.Failed = true;
      host_->ShowTable(shown);
      throw;
    }
    if (computed) {
      ++counters_.TablesComputed;
      keep = last_keep_;
    } else {
      // Reading the norm data again would show nothing, so only the status text remains to show.
      ++counters_.TablesReused;
      Status(AnalysisText);
      Status("");
    }
    shown.Table = table;
    host_->ShowTable(shown);
    if (keep) {
      Keep(inputs, std::move(table), entry);
      return current_;
    }
    // Not kept (its norm data failed): used for this part only, and computed again when asked.
    transient_ = Prepare(std::move(table), entry);
    return current_ = transient_.get();
  }

  // What the table of a window depends on, with the part's weights applied to the registry.
  TTableInputs InputsFor(int entry, int32_t draws_len, int sort_column) const {
    const lottery::TDrawsArray& draws = *settings_->Draws;
    const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(draws.size()) - 1);
    TTableInputs inputs;
    inputs.Key = {static_cast<int64_t>(draws.size()),
                  static_cast<int32_t>(std::clamp<int64_t>(settings_->DrawsOffset, 0, last)), draws_len, entry};
    inputs.Sorted = settings_->SortedDraws;
    inputs.Comparison = settings_->Comparison;
    inputs.ShowTotalLine = settings_->ShowTotalLine;
    inputs.DecimalSeparator = settings_->DecimalSeparator;
    inputs.Cdl = registry_->Cdl();
    inputs.SortColumn = sort_column;
    inputs.Descending = true;
    return inputs;
  }

  // A new table, as the statistics page computes it.
  std::shared_ptr<const stats::TStatTable> Calculate(const TTableInputs& inputs, bool& keep) {
    const int entry = inputs.Key.Selected;
    std::optional<stats::TPrefetchData> prefetch;
    const bool norm = inputs.Comparison && registry_->HasNorm(entry);
    if (norm) prefetch = host_->Prefetch(entry);
    keep = last_keep_ = !norm || prefetch.has_value();
    auto table = std::make_shared<stats::TStatTable>();
    Status(AnalysisText);
    stats::TStatTableInput in;
    in.List = &*registry_;
    in.Entry = entry;
    in.DrawsOffset = inputs.Key.DrawsOffset;
    in.WindowLength = inputs.Key.WindowLength;
    in.Sorted = inputs.Sorted;
    in.Prefetch = prefetch ? &*prefetch : nullptr;
    in.ShowTotalLine = inputs.ShowTotalLine;
    in.DecimalSeparator = inputs.DecimalSeparator;
    try {
      stats::CalcStatTable(in, *table);
    } catch (...) {
      Status("");
      throw;
    }
    stats::SortStatRows(table->Rows, inputs.SortColumn, inputs.Descending);
    Status("");
    return table;
  }

  // --- row tests ---

  stats::TStatValues RowValues(const TKeptTable& t, int r) const {
    stats::TStatValues values = stats::RowToStatValues(&t.Table->Rows[static_cast<size_t>(r)]);
    values.NumValue = t.NumValues[static_cast<size_t>(r)];
    return values;
  }

  bool Qualifies(TKeptTable& t, const filtering::TFilterPart& part, int r) {
    if (part.LevelMode == filtering::LNO || part.LevelMode >= filtering::LevelModeCount) return true;
    TRowTests* tests = nullptr;
    for (auto& candidate : t.Tests) {
      if (candidate.Mode == part.LevelMode && candidate.Level == part.LevelValue) tests = &candidate;
    }
    if (!tests) {
      TRowTests fresh;
      fresh.Mode = part.LevelMode;
      fresh.Level = part.LevelValue;
      fresh.State.assign(t.Table->Rows.size(), TestUnknown);
      Charge(t, sizeof(TRowTests) + fresh.State.size() + StringBytes(fresh.Level));
      t.Tests.push_back(std::move(fresh));
      tests = &t.Tests.back();
    }
    uint8_t& state = tests->State[static_cast<size_t>(r)];
    if (state == TestUnknown) {
      try {
        state = filtering::RowQualifies(part, RowValues(t, r)) ? TestYes : TestNo;
      } catch (...) {
        if (tests->Errors.empty()) tests->Errors.resize(tests->State.size());
        tests->Errors[static_cast<size_t>(r)] = std::current_exception();
        state = TestFails;
      }
    }
    if (state == TestFails) std::rethrow_exception(tests->Errors[static_cast<size_t>(r)]);
    return state == TestYes;
  }

  // --- the pass ---

  TEntryMasks& MasksOf(int entry) {
    TEntryMasks& m = masks_[entry];
    m.Entry = entry;
    if (!m.Stat) {
      m.Stat = registry_->CreateStat(entry);
      m.Union = m.Stat->MatchesUnionOfRows();
    }
    if (m.LastIdx != last_idx_ || m.Sorted != sorted_) {
      DropMasks(m);
      m.LastIdx = last_idx_;
      m.Sorted = sorted_;
      ++m.Generation;
    }
    return m;
  }

  static void DropMasks(TEntryMasks& m) {
    for (auto& masks : m.Masks) masks.clear();
    for (auto& rows : m.RowUnion) rows.clear();
    ++m.Generation;
  }

  // The answers of one record over the whole set of combinations, found once per run and epoch.
  const TCombMask& RowUnionMask(TEntryMasks& em, bool is_delete, const stats::TStatDrawItem& item) {
    const size_t ex = is_delete ? 1 : 0;
    const auto found = em.RowUnion[ex].find(item.PackedKeys());
    if (found != em.RowUnion[ex].end()) return found->second;
    TCombMask mask;
    const TTableStore::TMaskKey key = MaskKey(em, is_delete, true, {item.PackedKeys()});
    const TTableStore::TMaskFind state = store_->FindOrClaimMask(key, mask);
    // Computing them here as well would only double the work; the pass goes row by row instead.
    if (state == TTableStore::TMaskFind::Busy) throw TMaskBusy{};
    if (state == TTableStore::TMaskFind::Claimed) {
      try {
        const stats::TStatDrawArray one = {item};
        em.Stat->FetchDraws(-1, last_idx_, sorted_);
        for (int n = 0; n < lottery::CombsTotal; ++n) {
          if (em.Stat->CombMatches(lottery::CombOfIndex(n), one, last_idx_, sorted_, is_delete)) mask.Set(n);
        }
      } catch (...) {
        store_->ReleaseMask(key);
        throw;
      }
      counters_.CombsTested += lottery::CombsTotal;
      store_->KeepMask(key, mask);
    }
    // Charged before it is stored: beyond the budget every mask goes, and this one must not go with them.
    ChargeMask(sizeof(TCombMask) + 32);
    return em.RowUnion[ex].emplace(item.PackedKeys(), mask).first->second;
  }

  // The set's answers as the union of its rows' answers; false (nothing changed) when a row's
  // answers could not be found, so that the pass of the set reports the failure as it comes.
  bool UnionOfRows(TEntryMasks& em, bool is_delete, TCombMask& out) {
    out.Clear();
    try {
      for (const auto& item : items_) {
        const TCombMask& row = RowUnionMask(em, is_delete, item);
        for (int i = 0; i < TCombMask::Words; ++i) out.Word(i) |= row.Word(i);
      }
      return true;
    } catch (const TMaskBusy&) {
      return false;
    } catch (...) {
      em.UnionFailed = true;
      return false;
    }
  }

  TTableStore::TMaskKey MaskKey(const TEntryMasks& em, bool is_delete, bool one_record, std::vector<uint64_t> keys) const {
    TTableStore::TMaskKey key;
    key.DrawCount = static_cast<int64_t>(settings_->Draws->size());
    key.LastIdx = em.LastIdx;
    key.Entry = em.Entry;
    key.Sorted = em.Sorted;
    key.Exclude = is_delete;
    key.OneRecord = one_record;
    key.Keys = std::move(keys);
    return key;
  }

  // Beyond half the budget every mask goes (they come back as passes ask for them).
  void ChargeMask(size_t bytes) {
    mask_bytes_ += bytes;
    if (mask_bytes_ <= max_bytes_ / 2) return;
    for (auto& [entry, m] : masks_) DropMasks(m);
    mask_bytes_ = bytes;
  }

  TMatchMask& MaskFor(TKeptTable& t, TEntryMasks& em, bool is_delete) {
    const size_t ex = is_delete ? 1 : 0;
    if (t.MaskGeneration != em.Generation) {
      for (auto& row_masks : t.RowMasks) std::fill(row_masks.begin(), row_masks.end(), nullptr);
      t.MaskGeneration = em.Generation;
    }
    TMatchMask** slot = selected_rows_.size() == 1 ? &t.RowMasks[ex][static_cast<size_t>(selected_rows_[0])] : nullptr;
    if (slot && *slot) return **slot;
    keys_.clear();
    for (const auto& item : items_) keys_.push_back(item.PackedKeys());
    auto& masks = em.Masks[ex];
    auto it = masks.find(keys_);
    if (it == masks.end()) {
      const size_t bytes = sizeof(TMatchMask) + 64 + keys_.size() * sizeof(uint64_t);
      ChargeMask(bytes);  // may drop every mask, so the entry's generation is read again below
      it = masks.try_emplace(keys_).first;
      TMatchMask& fresh = it->second;
      if (store_->FindMask(MaskKey(em, is_delete, false, keys_), fresh.Value)) {
        for (int i = 0; i < TCombMask::Words; ++i) fresh.Known.Word(i) = ~uint64_t{0};
        fresh.Shared = true;
      }
      if (t.MaskGeneration != em.Generation) {
        for (auto& row_masks : t.RowMasks) std::fill(row_masks.begin(), row_masks.end(), nullptr);
        t.MaskGeneration = em.Generation;
      }
    }
    if (slot) *slot = &it->second;
    return it->second;
  }

  void SelectedItems(const TKeptTable& t) {
    items_.clear();
    for (int r : selected_rows_) items_.push_back(t.Table->Rows[static_cast<size_t>(r)].Item);
  }

  // RunFilterPass of the selected rows, through the table's mask.
  void Pass(TKeptTable* t, bool is_delete, std::string_view caption) {
    if (selected_rows_.empty()) return;
    const auto& rows = t->Table->Rows;
    std::string values_text;
    for (size_t i = 0; i < selected_rows_.size(); ++i) {
      if (i > 0) values_text += "; ";
      values_text += rows[static_cast<size_t>(selected_rows_[i])].Text(stats::StatColumn::Value);
    }
    SelectedItems(*t);
    TEntryMasks& em = MasksOf(t->Entry);
    if (bits_ && em.Union && !em.UnionFailed && items_.size() > 1 && undo_count_ > 0 &&
        UnionOfRows(em, is_delete, union_)) {
      cur_dirty_ = true;
      ++counters_.MaskPasses;
      ++counters_.UnionPasses;
      cur_count_ = filtering::FilterByMask(undo_, union_, is_delete, lottery::CombsTotal, cur_);
      AddHistory(is_delete ? filtering::TFilterKind::Delete : filtering::TFilterKind::Keep, caption, values_text);
      return;
    }
    TMatchMask& mask = MaskFor(*t, em, is_delete);
    stats::TCustomStat& stat = *em.Stat;
    if (bits_) {
      cur_dirty_ = true;
      ++counters_.MaskPasses;
      if (undo_count_ == 0) {
        cur_.Clear();
        cur_count_ = 0;
        return;
      }
      TCombMask need;
      bool any = false;
      for (int i = 0; i < TCombMask::Words; ++i) {
        need.Word(i) = undo_.Word(i) & ~mask.Known.Word(i);
        any |= need.Word(i) != 0;
      }
      if (any) {
        int at = -1;
        try {
          stat.FetchDraws(-1, last_idx_, sorted_);
          need.ForEach([&](int n) {
            at = n;
            if (stat.CombMatches(lottery::CombOfIndex(n), items_, last_idx_, sorted_, is_delete)) mask.Value.Set(n);
            mask.Known.Set(n);
            ++counters_.CombsTested;
          });
        } catch (...) {
          // What the literal pass had kept before the failing combination.
          PassResult(mask, is_delete, at);
          throw;
        }
        if (!mask.Shared && mask.Known.Count() == lottery::CombsTotal) {
          std::vector<uint64_t> keys;
          keys.reserve(items_.size());
          for (const auto& item : items_) keys.push_back(item.PackedKeys());
          store_->KeepMask(MaskKey(em, is_delete, false, std::move(keys)), mask.Value);
          mask.Shared = true;
        }
      }
      PassResult(mask, is_delete, lottery::CombsTotal);
    } else {
      ++counters_.ListPasses;
      const filtering::TCombsArray& snapshot = lists_->UndoList;
      lists_->ReserveCombList(snapshot.size());
      if (snapshot.empty()) return;
      filtering::TCombsArray& out = lists_->CombList;
      bool fetched = false;
      for (const lottery::TComb comb : snapshot) {
        bool m = false;
        const int n = filtering::FullSetIndex(comb);
        const bool indexed = n >= 0;
        if (indexed && mask.Known.Test(n)) {
          m = mask.Value.Test(n);
        } else {
          if (!fetched) {
            stat.FetchDraws(-1, last_idx_, sorted_);
            fetched = true;
          }
          m = stat.CombMatches(comb, items_, last_idx_, sorted_, is_delete);
          ++counters_.CombsTested;
          if (indexed) {
            if (m) mask.Value.Set(n);
            mask.Known.Set(n);
          }
        }
        if (m != is_delete) out.push_back(comb);
      }
    }
    AddHistory(is_delete ? filtering::TFilterKind::Delete : filtering::TFilterKind::Keep, caption, values_text);
  }

  // CombList := the snapshot's combinations below index `end` whose answer keeps them.
  void PassResult(const TMatchMask& mask, bool is_delete, int end) {
    cur_count_ = filtering::FilterByMask(undo_, mask.Value, is_delete, end, cur_);
  }

  // --- one part, step by step as the literal walk ---

  void ApplyPart(const filtering::TFilterPart& part) {
    if (!part.Method) support::Fail("Метод расчета статистики для фильтра не задан!");
    const int position = SelectorOf(*part.Method);
    if (position < 0) {
      support::Fail(
          "Метод расчета статистики \"{}\" на найден!\r{}\r\rВозможно, Вы отключили данных метод расчета либо "
          "использовали сценарий от другой модификации программы.",
          part.Method->Code(), part.Method->DisplayCaption());
    }
    const stats::TStatSelectorEntry& entry = (*settings_->Selectors)[static_cast<size_t>(position)];
    const std::string caption = entry.Text;
    const int column = part.SortColumn >= 0 && part.SortColumn < stats::StatColumnCount ? part.SortColumn : 1;
    if (LogEnabled()) {
      Log(fmt::format("Анализ тиражей и расчет статистики \"{}\" для выборки в {} тиражей...", caption,
                      part.DrawsLen));
    }
    TKeptTable* t = ComputeTable(entry.Entry, part.DrawsLen, column, part.CDL);
    static const std::vector<stats::TStatRow> no_rows;
    const auto& rows = t ? t->Table->Rows : no_rows;
    if (StopRequested()) return;
    if (LogEnabled()) {
      for (const auto& row : rows) Log(filtering::RowLogText(stats::RowToStatValues(&row)));
    }
    if (StopRequested()) return;
    if (!t) registry_->CreateStat(entry.Entry);  // the part's instance, as the literal walk makes it

    last_idx_ = filtering::FilterLastIdx(*settings_->Draws, settings_->DrawsOffset);
    sorted_ = settings_->SortedDraws;
    const int n = static_cast<int>(rows.size());
    int step = 0;
    const bool upwards = part.BottomUp;
    selected_rows_.clear();
    for (int k = 0; k < n; ++k) {
      const int r = upwards ? n - 1 - k : k;
      if (StopRequested()) return;
      const stats::TStatRow& row = rows[static_cast<size_t>(r)];
      if (StopReached(part, row, step, upwards)) break;
      if (!part.MultiSelect && StopRequested()) return;
      if (!Qualifies(*t, part, r)) {
        if (part.MultiSelect) ++step;
        continue;
      }
      if (LogEnabled()) {
        Log(fmt::format("Шаг {:03d}. Выделение строки: {}", step + 1, filtering::RowLogText(RowValues(*t, r))));
      }
      if (part.MultiSelect) {
        selected_rows_.push_back(r);
        ++step;
        continue;
      }
      selected_rows_.assign(1, r);
      Filter(t, part, caption);
      selected_rows_.clear();
      if (Count() == 0) {
        AutoUndo();
        if (part.StopMode == filtering::SZ) break;
      } else {
        ++step;
      }
    }
    if (!part.MultiSelect) return;
    Filter(t, part, caption);
    selected_rows_.clear();
    if (Count() == 0) AutoUndo();
  }

  bool StopReached(const filtering::TFilterPart& part, const stats::TStatRow& row, int step, bool upwards) const {
    const int64_t stop = part.StopValue;
    switch (part.StopMode) {
      case filtering::SC: return !part.MultiSelect && Count() <= stop;
      case filtering::SV: {
        const long double count = row.Number(stats::StatColumn::Count).value_or(0);
        return upwards ? count >= stop : count <= stop;
      }
      case filtering::SP: {
        const long double pct = row.Number(stats::StatColumn::CountPct).value_or(0);
        return upwards ? pct >= stop : pct <= stop;
      }
      case filtering::ST: return step >= stop;
      default: return false;
    }
  }

  void Filter(TKeptTable* t, const filtering::TFilterPart& part, std::string_view caption) {
    if (LogEnabled()) Log(part.KeepSelected ? "Оставляем выделенные значения..." : "Удаляем выделенные значения...");
    TakeSnapshot();
    Status("Фильтрация комбинаций...");
    try {
      Pass(t, !part.KeepSelected, caption);
    } catch (...) {
      Status("");
      CombsChanged();
      throw;
    }
    Status("");
    CombsChanged();
    if (LogEnabled()) Log(fmt::format("Количество комбинаций в списке: {}", Count()));
  }

  void AutoUndo() {
    if (LogEnabled()) Log("{UNDO} Откат изменений...");
    Status("Отмена изменений...");
    undo_touched_ = true;
    if (bits_) {
      cur_ = undo_;
      cur_count_ = undo_count_;
      undo_.Clear();
      undo_count_ = 0;
      cur_dirty_ = undo_dirty_ = true;
    } else {
      lists_->UndoCombList();
    }
    Status("");
    AddHistory(filtering::TFilterKind::Undo, "Отмена последней операции", "");
    CombsChanged();
  }

  std::shared_ptr<TTableStore> store_;
  const TEngineSettings* settings_ = nullptr;
  filtering::TCombLists* lists_ = nullptr;
  TApplyHost* host_ = nullptr;
  std::optional<stats::TStatList> registry_;  // the engine's own copy: parts apply their weights to it
  const stats::TStatList* registry_source_ = nullptr;
  const stats::TStatMethod* methods_base_ = nullptr;
  int methods_count_ = 0;
  std::vector<int> selector_of_;  // [registry entry]: its selector position, -1 when not listed
  bool last_keep_ = true;
  bool undo_touched_ = false;  // the last application wrote UndoList

  // The last list an application started from, and its mask.
  filtering::TCombsArray loaded_;
  TCombMask loaded_mask_;
  bool loaded_bits_ = false;
  TMaskResult* mask_result_ = nullptr;
  bool same_start_ = false;

  // The lists as masks during an application (bits_).
  bool bits_ = false;
  TCombMask cur_;
  TCombMask undo_;
  int cur_count_ = 0;
  int undo_count_ = 0;
  bool cur_dirty_ = false;
  bool undo_dirty_ = false;
  bool notify_ = false;

  // The pass in progress.
  int last_idx_ = 0;
  bool sorted_ = false;
  std::vector<int> selected_rows_;
  stats::TStatDrawArray items_;
  std::vector<uint64_t> keys_;
  TCombMask union_;

  // The masks, by registry entry.
  std::unordered_map<int, TEntryMasks> masks_;
  size_t mask_bytes_ = 0;

  // The kept tables.
  std::unordered_map<TTableInputs, std::unique_ptr<TKeptTable>, TTableInputsHash> kept_;
  std::unique_ptr<TKeptTable> transient_;
  TKeptTable* current_ = nullptr;
  int64_t epoch_draws_ = -1;
  int32_t epoch_offset_ = -1;
  size_t bytes_ = 0;
  size_t max_bytes_;
  uint64_t clock_ = 0;
  Counters counters_;
};

TVariantEngine::TVariantEngine(std::shared_ptr<TTableStore> store, size_t max_bytes)
    : impl_(std::make_unique<Impl>(std::move(store), max_bytes)) {}

TVariantEngine::~TVariantEngine() = default;

void TVariantEngine::ApplyFilterVar(const TEngineSettings& settings, filtering::TCombLists& lists,
                                    const filtering::TFilterRec& rec, TApplyHost& host) {
  impl_->ApplyFilterVar(settings, lists, rec, host);
}

void TVariantEngine::ApplyFilterPart(const TEngineSettings& settings, filtering::TCombLists& lists,
                                     const filtering::TFilterPart& part, TApplyHost& host) {
  impl_->ApplyFilterPart(settings, lists, part, host);
}

void TVariantEngine::PrepareTables(const TEngineSettings& settings, const filtering::TFilterRec& rec, bool no_wait) {
  impl_->PrepareTables(settings, rec, no_wait);
}

void TVariantEngine::Clear() { impl_->Clear(); }

TVariantEngine::Counters TVariantEngine::GetCounters() const { return impl_->GetCounters(); }

bool TVariantEngine::UndoTouched() const { return impl_->UndoTouched(); }

void TVariantEngine::SetMaskResult(TMaskResult* result) { impl_->SetMaskResult(result); }
void TVariantEngine::SetSameStart() { impl_->SetSameStart(); }

// --- recording and replay ---

namespace {

// Thrown by the recording host where only the owning thread may go on.
struct TNeedsOwner {};

class TRecordingHost : public TApplyHost {
 public:
  explicit TRecordingHost(TRecordedVariant& out) : out_(out) {}
  void Log(std::string_view entry) override { Text(TRecordedVariant::Kind::Log, entry); }
  void Status(std::string_view text) override { Text(TRecordedVariant::Kind::Status, text); }
  bool StopRequested() override {
    out_.Events.push_back({TRecordedVariant::Kind::CheckPoint, 0});
    ++out_.CheckPoints;
    return false;
  }
  void ListsChanged() override { out_.Events.push_back({TRecordedVariant::Kind::ListsChanged, 0}); }
  void ShowTable(const TShownTable& shown) override {
    out_.Events.push_back({TRecordedVariant::Kind::Table, static_cast<uint32_t>(out_.Tables.size())});
    out_.Tables.push_back(shown);
  }
  std::optional<stats::TPrefetchData> Prefetch(int) override { throw TNeedsOwner{}; }

 private:
  void Text(TRecordedVariant::Kind kind, std::string_view text) {
    out_.Events.push_back({kind, static_cast<uint32_t>(out_.Texts.size())});
    out_.Texts.emplace_back(text);
  }
  TRecordedVariant& out_;
};

}  // namespace

void RecordVariant(TVariantEngine& engine, const TEngineSettings& settings, const filtering::TCombsArray& start,
                   const filtering::TFilterRec& rec, TRecordedVariant& out, filtering::TCombLists& lists,
                   bool no_wait, bool* scratch_holds_start) {
  out.Events.clear();
  out.Texts.clear();
  out.Tables.clear();
  out.History.clear();
  out.Error = nullptr;
  out.NeedsOwner = false;
  out.Busy = false;
  out.Masks.Valid = false;
  out.UndoTouched = false;
  out.CheckPoints = 0;
  // A recording that ran on masks left the scratch list as it found it.
  if (scratch_holds_start && *scratch_holds_start) {
    engine.SetSameStart();
  } else if (lists.CombList != start) {
    lists.CombList.assign(start.begin(), start.end());
  }
  struct Holds {
    ~Holds() {
      if (Flag) *Flag = Out.Masks.Valid;
    }
    bool* Flag;
    const TRecordedVariant& Out;
  } holds{scratch_holds_start, out};
  lists.UndoList.clear();
  lists.FilterHistory.clear();
  TRecordingHost host(out);
  struct Scope {
    Scope(TVariantEngine& engine, TMaskResult* masks, bool no_wait) : Engine(engine) {
      t_no_wait = no_wait;
      engine.SetMaskResult(masks);
    }
    ~Scope() {
      t_no_wait = false;
      Engine.SetMaskResult(nullptr);
    }
    TVariantEngine& Engine;
  } scope(engine, &out.Masks, no_wait);
  try {
    engine.ApplyFilterVar(settings, lists, rec, host);
  } catch (const TNeedsOwner&) {
    out.NeedsOwner = true;
    return;
  } catch (const TTableBusy&) {
    out.Busy = true;
    return;
  } catch (...) {
    out.Error = std::current_exception();
  }
  out.UndoTouched = engine.UndoTouched();
  if (!out.Masks.Valid) {
    out.CombList.assign(lists.CombList.begin(), lists.CombList.end());
    if (out.UndoTouched) out.UndoList.assign(lists.UndoList.begin(), lists.UndoList.end());
  }
  out.History.swap(lists.FilterHistory);
}

int ReplayVariant(const TRecordedVariant& recorded, filtering::TCombLists& lists, TApplyHost& host,
                  TReplaySpare* spare) {
  // The lists are written before the views are told of them (a walk over a list held as it stands
  // tells after every pass), and put back as they were when a later check point stops the replay.
  // The lists replaced are kept aside (swapped, not copied) until the replay ends, in the spare
  // lists when given, whose memory the lists written then reuse; the recording's are copied, so
  // that each thread's memory stays its own.
  // A recording made on masks is written from them; an unchanged CombList is left alone.
  size_t history_before = 0;
  TReplaySpare local;
  filtering::TCombsArray& comb_before = spare ? spare->Comb : local.Comb;
  filtering::TCombsArray& undo_before = spare ? spare->Undo : local.Undo;
  const TMaskResult& masks = recorded.Masks;
  const bool comb_written = !masks.Valid || masks.CombChanged;
  auto exchange_lists = [&] {
    if (comb_written) std::swap(lists.CombList, comb_before);
    if (recorded.UndoTouched) std::swap(lists.UndoList, undo_before);
  };
  auto write_lists = [&] {
    history_before = lists.FilterHistory.size();
    exchange_lists();
    if (!masks.Valid) {
      lists.CombList = recorded.CombList;
      if (recorded.UndoTouched) lists.UndoList = recorded.UndoList;
    } else {
      if (masks.CombChanged) filtering::MaskToCombs(masks.Comb, lists.CombList);
      // Recorded from an empty UndoList: unchanged means empty (not what the spare list held).
      if (recorded.UndoTouched) {
        if (masks.UndoChanged) {
          filtering::MaskToCombs(masks.Undo, lists.UndoList);
        } else {
          lists.UndoList.clear();
        }
      }
    }
    lists.FilterHistory.insert(lists.FilterHistory.end(), recorded.History.begin(), recorded.History.end());
  };
  int checks = 0;
  bool written = false;
  for (const auto& e : recorded.Events) {
    switch (e.What) {
      case TRecordedVariant::Kind::Log: host.Log(recorded.Texts[e.Index]); break;
      case TRecordedVariant::Kind::Status: host.Status(recorded.Texts[e.Index]); break;
      case TRecordedVariant::Kind::CheckPoint:
        ++checks;
        if (host.StopRequested()) {
          if (written) {
            exchange_lists();  // back
            lists.FilterHistory.resize(history_before);
          }
          return checks;
        }
        break;
      case TRecordedVariant::Kind::ListsChanged:
        if (!written) write_lists();
        written = true;
        host.ListsChanged();
        break;
      case TRecordedVariant::Kind::Table: host.ShowTable(recorded.Tables[e.Index]); break;
    }
  }
  if (!written) write_lists();
  if (recorded.Error) std::rethrow_exception(recorded.Error);
  return 0;
}

void TResumeHost::Log(std::string_view entry) {
  if (Passing()) host_.Log(entry);
}
void TResumeHost::Status(std::string_view text) {
  if (Passing()) host_.Status(text);
}
bool TResumeHost::StopRequested() {
  if (Passing()) return host_.StopRequested();
  ++seen_;
  return seen_ == stop_at_;  // the replay's host asked to stop here
}
void TResumeHost::ListsChanged() {
  if (Passing()) host_.ListsChanged();
}
void TResumeHost::ShowTable(const TShownTable& shown) {
  if (Passing()) host_.ShowTable(shown);
}
std::optional<stats::TPrefetchData> TResumeHost::Prefetch(int entry) { return host_.Prefetch(entry); }

}  // namespace kelmora::backtest
