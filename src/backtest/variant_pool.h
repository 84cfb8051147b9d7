#pragma once
// Worker threads that apply the variants of a step ahead of the thread that owns the Session.
//
// The variants of a step that start from the same list are independent computations until their
// effects (stakes, checks, rating, log) are applied, and those effects have one fixed order. The
// owner asks for the variants strictly in order (Take); the workers record them ahead, at most a
// window of variants beyond the one the owner holds, each with an engine of its own over the shared
// store of tables. While the variant it asks for is still being computed, the owner helps with a
// later one instead of waiting. A variant nobody has started yet is left to the owner (Take returns
// null), which applies it itself as one thread would; so with no workers nothing runs ahead.
//
// Thread use: BeginStep, Take and EndStep come from the owner's thread only.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "backtest/variant_engine.h"

namespace kelmora::backtest {

class TVariantPool {
 public:
  // `workers` threads besides the owner; 0 runs nothing ahead.
  TVariantPool(int workers, std::shared_ptr<TTableStore> store, size_t max_bytes = TVariantEngine::DefaultMaxBytes);
  ~TVariantPool();
  TVariantPool(const TVariantPool&) = delete;
  TVariantPool& operator=(const TVariantPool&) = delete;

  int Workers() const { return static_cast<int>(threads_.size()); }

  using TVariantOf = std::function<filtering::TFilterRec(int64_t v)>;
  // What the caller wants worked out ahead besides the application (texts of the variant), kept in
  // TRecordedVariant::Prepared.
  using TPrepare = std::function<void(int64_t v, const filtering::TFilterRec& rec, std::vector<std::string>& out)>;
  // Starts a step of `count` variants, each applied from `start`. The workers read a copy of the
  // registry: its entries are copied at the pool's first step (they must not change during the
  // pool's life), its weights at every step. Everything else the settings point at must stay
  // unchanged until EndStep.
  // `variant` and `prepare` are called on any thread.
  void BeginStep(const TEngineSettings& settings, const stats::TStatList& registry, filtering::TCombsArray start,
                 TVariantOf variant, int64_t count, TPrepare prepare = nullptr);
  // Starts a step whose variants the owner applies itself, each from what the one before left: the
  // workers compute only the tables of the variants ahead into the shared store (the tables do not
  // depend on the list), and Take always returns null.
  void BeginTablesStep(const TEngineSettings& settings, const stats::TStatList& registry, TVariantOf variant,
                       int64_t count);
  // Variant v's recording, or null when the owner is to apply it itself. v grows from call to call
  // (variants skipped are given up). The recording stays valid until the next Take or EndStep.
  // `idle` is called about every 50 ms while the owner waits (so that a window stays responsive).
  const TRecordedVariant* Take(int64_t v, const std::function<void()>& idle = nullptr);
  // Variants of the step after this one, whose tables the workers compute once every variant of
  // this step is taken (their start list is not known yet, but their tables do not depend on it).
  // `variant` is called on any thread until EndStep.
  void SetNextTables(TVariantOf variant, int64_t count);
  // Gives up what runs ahead and waits for the variants in progress.
  void EndStep();

  // Variants recorded by the workers and by the owner while it waited, in this pool's life.
  int64_t RecordedByWorkers() const;
  int64_t RecordedByOwner() const;

 private:
  enum class SlotState : uint8_t { Free, Computing, Ready };
  struct Slot {
    int64_t Index = -1;
    SlotState State = SlotState::Free;
    TRecordedVariant Recorded;
  };
  struct Worker {
    std::unique_ptr<TVariantEngine> Engine;
    filtering::TCombLists Lists;
    bool ListsHoldStart = false;  // see RecordVariant
  };

  void Start(const TEngineSettings& settings, const stats::TStatList& registry, filtering::TCombsArray start,
             TVariantOf variant, int64_t count, TPrepare prepare, bool tables_only);
  void WorkerLoop(size_t index);
  // Claims the next variant when the window and its slot allow; -1 otherwise. Under the lock.
  // Variants the owner's help took are passed over.
  int64_t ClaimNext();
  // The owner's help: the last variant of the window nobody has claimed; -1 when none. Under the lock.
  int64_t ClaimFar();
  // Marks variant v's slot as being computed and returns v. Under the lock.
  int64_t MarkComputing(int64_t v);
  // The owner waits for a slot to change (spinning first, see Spin), 50 ms at the most, and then
  // lets `idle` run. Under the lock.
  void WaitForDone(std::unique_lock<std::mutex>& lock, const std::function<void()>& idle);
  // Under the lock, after a change another thread may wait for: for the workers (the step, the
  // window, the variants given back) or for the owner (a variant done).
  void WakeWorkers();
  void WakeOwner();
  // Waits without the lock, spinning up to spin_, for such a change; true when one came. Under the
  // lock (released meanwhile).
  bool Spin(std::unique_lock<std::mutex>& lock);
  // False when it was recorded with no_wait and found a table in progress elsewhere. In a tables
  // step only the variant's tables are computed.
  bool Compute(Worker& worker, int64_t v, bool no_wait = false);

  std::shared_ptr<TTableStore> store_;
  mutable std::mutex mutex_;
  std::condition_variable work_;  // workers: a variant may be claimed, or quit
  std::condition_variable done_;  // owner: a slot is ready or given up
  std::atomic<uint64_t> events_{0};  // counts the changes above, for Spin
  std::chrono::nanoseconds spin_{0};
  bool quit_ = false;
  bool active_ = false;
  uint64_t generation_ = 0;
  TEngineSettings settings_;
  std::optional<stats::TStatList> registry_;
  const stats::TStatList* registry_source_ = nullptr;  // what registry_ is a copy of
  filtering::TCombsArray start_;
  TVariantOf variant_;
  TPrepare prepare_;
  int64_t count_ = 0;
  bool tables_only_ = false;
  TVariantOf next_variant_;  // see SetNextTables
  int64_t next_count_ = 0;
  int64_t next_taken_ = 0;
  int64_t next_ = 0;   // the first variant nobody has claimed
  int64_t base_ = 0;   // the variant the owner holds (or asks for)
  int computing_ = 0;
  int sleeping_ = 0;  // workers waiting for work
  std::deque<int64_t> returned_;  // variants the owner gave back unrecorded, ascending; before next_
  std::vector<Slot> slots_;
  std::vector<Worker> workers_;  // [0] is the owner's, for the variants it records while it waits
  std::vector<std::thread> threads_;
  int64_t by_workers_ = 0;
  int64_t by_owner_ = 0;
};

// The number of threads for `jobs`: 0 or less means every core.
int ThreadsFor(int jobs);

}  // namespace kelmora::backtest
