#include "backtest/variant_pool.h"

#include <algorithm>
#include <chrono>

namespace kelmora::backtest {

int ThreadsFor(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

TVariantPool::TVariantPool(int workers, std::shared_ptr<TTableStore> store, size_t max_bytes)
    : store_(std::move(store)) {
  workers = std::max(workers, 0);
  // A window of a few variants per thread keeps every thread busy while the owner applies effects,
  // and bounds the memory of the recordings waiting for their turn.
  slots_.resize(static_cast<size_t>(16 * (workers + 1)));
  workers_.resize(static_cast<size_t>(workers + 1));
  for (auto& w : workers_) w.Engine = std::make_unique<TVariantEngine>(store_, max_bytes);
  threads_.reserve(static_cast<size_t>(workers));
  for (int i = 1; i <= workers; ++i) threads_.emplace_back([this, i] { WorkerLoop(static_cast<size_t>(i)); });
}

TVariantPool::~TVariantPool() {
  EndStep();
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

void TVariantPool::BeginStep(const TEngineSettings& settings, const stats::TStatList& registry,
                             filtering::TCombsArray start, TVariantOf variant, int64_t count, TPrepare prepare) {
  EndStep();
  std::lock_guard lock(mutex_);
  registry_.emplace(registry);
  settings_ = settings;
  settings_.Registry = &*registry_;
  start_ = std::move(start);
  variant_ = std::move(variant);
  prepare_ = std::move(prepare);
  count_ = count;
  next_ = 0;
  base_ = 0;
  for (auto& s : slots_) {
    s.Index = -1;
    s.State = SlotState::Free;
  }
  active_ = true;
  work_.notify_all();
}

void TVariantPool::EndStep() {
  std::unique_lock lock(mutex_);
  if (!active_) return;
  active_ = false;
  done_.wait(lock, [this] { return computing_ == 0; });
  variant_ = nullptr;
  prepare_ = nullptr;
}

int64_t TVariantPool::ClaimNext() {
  const auto window = static_cast<int64_t>(slots_.size());
  if (!active_ || next_ >= count_ || next_ >= base_ + window) return -1;
  Slot& slot = slots_[static_cast<size_t>(next_ % window)];
  if (slot.State == SlotState::Computing) return -1;
  slot.Index = next_;
  slot.State = SlotState::Computing;
  ++computing_;
  return next_++;
}

void TVariantPool::Compute(Worker& worker, int64_t v) {
  Slot& slot = slots_[static_cast<size_t>(v % static_cast<int64_t>(slots_.size()))];
  const filtering::TFilterRec rec = variant_(v);
  RecordVariant(*worker.Engine, settings_, start_, rec, slot.Recorded, worker.Lists);
  slot.Recorded.Prepared.clear();
  if (prepare_) prepare_(v, rec, slot.Recorded.Prepared);
}

void TVariantPool::WorkerLoop(size_t index) {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    const int64_t v = ClaimNext();
    if (v < 0) {
      work_.wait(lock);
      continue;
    }
    lock.unlock();
    Compute(workers_[index], v);
    lock.lock();
    --computing_;
    slots_[static_cast<size_t>(v % static_cast<int64_t>(slots_.size()))].State = SlotState::Ready;
    ++by_workers_;
    done_.notify_all();
  }
}

const TRecordedVariant* TVariantPool::Take(int64_t v, const std::function<void()>& idle) {
  std::unique_lock lock(mutex_);
  if (!active_ || v >= count_) return nullptr;
  const auto window = static_cast<int64_t>(slots_.size());
  base_ = v;
  next_ = std::max(next_, v);  // variants skipped are given up
  work_.notify_all();          // the window moved on
  for (;;) {
    Slot& slot = slots_[static_cast<size_t>(v % window)];
    if (slot.Index == v && slot.State == SlotState::Ready) return &slot.Recorded;
    if (next_ == v && slot.State != SlotState::Computing) {
      // Nobody has started it: the owner applies it itself, as one thread would.
      slot.Index = v;
      slot.State = SlotState::Free;
      ++next_;
      work_.notify_all();
      return nullptr;
    }
    // It is being computed: help with a later variant rather than wait.
    const int64_t u = ClaimNext();
    if (u >= 0) {
      lock.unlock();
      Compute(workers_[0], u);
      lock.lock();
      --computing_;
      slots_[static_cast<size_t>(u % window)].State = SlotState::Ready;
      ++by_owner_;
      done_.notify_all();
      continue;
    }
    if (done_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout && idle) {
      lock.unlock();
      idle();
      lock.lock();
    }
  }
}

int64_t TVariantPool::RecordedByWorkers() const {
  std::lock_guard lock(mutex_);
  return by_workers_;
}

int64_t TVariantPool::RecordedByOwner() const {
  std::lock_guard lock(mutex_);
  return by_owner_;
}

}  // namespace kelmora::backtest
