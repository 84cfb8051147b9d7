#include "backtest/variant_pool.h"

#include <algorithm>
#include <pthread.h>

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
  // A thread with nothing to do spins a while before it sleeps when every thread has a core of its
  // own: the pauses between steps are mostly shorter than what waking a sleeping thread costs.
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores > 0 && static_cast<unsigned>(workers) + 1 <= cores) spin_ = std::chrono::microseconds(100);
  // A window of variants per thread keeps every thread busy while the owner applies effects (long
  // enough to cover a new statistics table every few dozen variants), and bounds the memory of the
  // recordings waiting for their turn.
  slots_.resize(static_cast<size_t>(64 * (workers + 1)));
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
    events_.fetch_add(1, std::memory_order_release);
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

void TVariantPool::BeginStep(const TEngineSettings& settings, const stats::TStatList& registry,
                             filtering::TCombsArray start, TVariantOf variant, int64_t count, TPrepare prepare) {
  Start(settings, registry, std::move(start), std::move(variant), count, std::move(prepare), false);
}

void TVariantPool::BeginTablesStep(const TEngineSettings& settings, const stats::TStatList& registry,
                                   TVariantOf variant, int64_t count) {
  Start(settings, registry, {}, std::move(variant), count, nullptr, true);
}

void TVariantPool::Start(const TEngineSettings& settings, const stats::TStatList& registry,
                         filtering::TCombsArray start, TVariantOf variant, int64_t count, TPrepare prepare,
                         bool tables_only) {
  EndStep();
  std::lock_guard lock(mutex_);
  tables_only_ = tables_only;
  // The entries are copied once for the pool's life (copying them took longer than many a variant);
  // the weights a step applies are taken at every step.
  if (!registry_ || registry_source_ != &registry || registry_->Count() != registry.Count()) {
    registry_.emplace(registry);
    registry_source_ = &registry;
  } else {
    registry_->CopyCdlState(registry);
  }
  settings_ = settings;
  settings_.Registry = &*registry_;
  start_ = std::move(start);
  variant_ = std::move(variant);
  prepare_ = std::move(prepare);
  count_ = count;
  next_ = 0;
  base_ = 0;
  returned_.clear();
  for (auto& w : workers_) w.ListsHoldStart = false;
  for (auto& s : slots_) {
    s.Index = -1;
    s.State = SlotState::Free;
  }
  active_ = true;
  WakeWorkers();
}

void TVariantPool::SetNextTables(TVariantOf variant, int64_t count) {
  std::lock_guard lock(mutex_);
  if (!active_) return;
  next_variant_ = std::move(variant);
  next_count_ = count;
  next_taken_ = 0;
  WakeWorkers();
}

void TVariantPool::EndStep() {
  std::unique_lock lock(mutex_);
  if (!active_) return;
  active_ = false;
  done_.wait(lock, [this] { return computing_ == 0; });
  variant_ = nullptr;
  prepare_ = nullptr;
  next_variant_ = nullptr;
  next_count_ = next_taken_ = 0;
}

int64_t TVariantPool::ClaimNext() {
  const auto window = static_cast<int64_t>(slots_.size());
  if (!active_) return -1;
  if (!returned_.empty()) {
    const int64_t u = returned_.front();
    returned_.pop_front();
    return MarkComputing(u);
  }
  for (; next_ < count_ && next_ < base_ + window; ++next_) {
    const Slot& slot = slots_[static_cast<size_t>(next_ % window)];
    if (slot.Index == next_ && slot.State != SlotState::Free) continue;  // the owner's help took it
    if (slot.State == SlotState::Computing) return -1;
    return MarkComputing(next_++);
  }
  return -1;
}

int64_t TVariantPool::ClaimFar() {
  const auto window = static_cast<int64_t>(slots_.size());
  if (!active_) return -1;
  for (int64_t u = std::min(count_, base_ + window) - 1; u >= next_; --u) {
    const Slot& slot = slots_[static_cast<size_t>(u % window)];
    if (slot.Index == u && slot.State != SlotState::Free) continue;
    if (slot.State == SlotState::Computing) continue;
    return MarkComputing(u);
  }
  return -1;
}

int64_t TVariantPool::MarkComputing(int64_t v) {
  Slot& slot = slots_[static_cast<size_t>(v % static_cast<int64_t>(slots_.size()))];
  slot.Index = v;
  slot.State = SlotState::Computing;
  ++computing_;
  return v;
}

bool TVariantPool::Compute(Worker& worker, int64_t v, bool no_wait) {
  Slot& slot = slots_[static_cast<size_t>(v % static_cast<int64_t>(slots_.size()))];
  const filtering::TFilterRec rec = variant_(v);
  if (tables_only_) {
    worker.Engine->PrepareTables(settings_, rec, no_wait);
    return true;
  }
  RecordVariant(*worker.Engine, settings_, start_, rec, slot.Recorded, worker.Lists, no_wait, &worker.ListsHoldStart);
  if (slot.Recorded.Busy) return false;
  slot.Recorded.Prepared.clear();
  if (prepare_) prepare_(v, rec, slot.Recorded.Prepared);
  return true;
}

void TVariantPool::WorkerLoop(size_t index) {
  // Named so that a profiler or `top -H` tells the pool's threads from the one that applies effects.
  pthread_setname_np(pthread_self(), "kelmora-variant");
  std::unique_lock lock(mutex_);
  while (!quit_) {
    const int64_t v = ClaimNext();
    if (v < 0 && active_ && next_ >= count_ && next_taken_ < next_count_) {
      // Every variant of this step is taken: the tables of the next step, rather than sleep.
      const int64_t u = next_taken_++;
      ++computing_;
      lock.unlock();
      try {
        workers_[index].Engine->PrepareTables(settings_, next_variant_(u));
      } catch (...) {
        // Only work ahead: the step meets whatever failed in its turn.
      }
      lock.lock();
      --computing_;
      WakeOwner();
      continue;
    }
    if (v < 0) {
      if (Spin(lock)) continue;
      ++sleeping_;
      work_.wait(lock);
      --sleeping_;
      continue;
    }
    lock.unlock();
    Compute(workers_[index], v);
    lock.lock();
    --computing_;
    slots_[static_cast<size_t>(v % static_cast<int64_t>(slots_.size()))].State = SlotState::Ready;
    ++by_workers_;
    WakeOwner();
  }
}

const TRecordedVariant* TVariantPool::Take(int64_t v, const std::function<void()>& idle) {
  std::unique_lock lock(mutex_);
  if (!active_ || v >= count_) return nullptr;
  const auto window = static_cast<int64_t>(slots_.size());
  base_ = v;
  next_ = std::max(next_, v);  // variants skipped are given up
  while (!returned_.empty() && returned_.front() < v) returned_.pop_front();
  // A worker that found the window full sleeps until half of it is free again: waking it for each
  // variant taken would cost both threads a switch per variant.
  if (next_ - v <= window / 2) WakeWorkers();
  if (tables_only_) {
    // The owner applies every variant; the workers go on with the tables of those after it. While a
    // worker computes the tables of v, the owner computes those of a later variant from the far end
    // rather than wait for them, so that both threads compute tables.
    next_ = std::max(next_, v + 1);
    WakeWorkers();
    for (;;) {
      const Slot& slot = slots_[static_cast<size_t>(v % window)];
      if (slot.Index != v || slot.State != SlotState::Computing) return nullptr;
      const int64_t u = ClaimFar();
      if (u < 0) {
        WaitForDone(lock, idle);
        continue;
      }
      lock.unlock();
      Compute(workers_[0], u, true);
      lock.lock();
      --computing_;
      slots_[static_cast<size_t>(u % window)].State = SlotState::Ready;
      ++by_owner_;
      WakeOwner();
    }
  }
  bool tried_returned = false;
  for (;;) {
    Slot& slot = slots_[static_cast<size_t>(v % window)];
    if (slot.Index == v && slot.State == SlotState::Ready) return &slot.Recorded;
    const bool given_back = !returned_.empty() && returned_.front() == v;
    if ((next_ == v || given_back) && slot.State != SlotState::Computing) {
      // Nobody has started it: the owner applies it itself, as one thread would.
      if (given_back) {
        returned_.pop_front();
      } else {
        ++next_;
      }
      slot.Index = v;
      slot.State = SlotState::Free;
      WakeWorkers();
      return nullptr;
    }
    // It is being computed: help with a later variant rather than wait, but never wait for a table
    // another thread is computing (that thread is likely the one computing v): such a variant is
    // given back, for a worker or for the owner when its turn comes. The owner helps from the far
    // end of the window while the workers go on from the near end, so that their engines work on
    // variants of different tables (each engine prepares every table it meets, and the variants
    // next to each other mostly share one); then it takes a given-back one from the far end (the
    // workers take them from the near end), once between two waits.
    int64_t u = ClaimFar();
    if (u < 0 && !tried_returned && !returned_.empty()) {
      tried_returned = true;
      u = MarkComputing(returned_.back());
      returned_.pop_back();
    }
    if (u >= 0) {
      lock.unlock();
      const bool recorded = Compute(workers_[0], u, true);
      lock.lock();
      --computing_;
      Slot& helped = slots_[static_cast<size_t>(u % window)];
      if (recorded) {
        helped.State = SlotState::Ready;
        ++by_owner_;
        tried_returned = false;
        WakeOwner();
      } else {
        helped.Index = -1;
        helped.State = SlotState::Free;
        // One the workers have not reached yet is theirs again in its turn; one they passed over
        // while it was being computed here is given back.
        if (u < next_) returned_.insert(std::upper_bound(returned_.begin(), returned_.end(), u), u);
        WakeWorkers();
      }
      continue;
    }
    WaitForDone(lock, idle);
    tried_returned = false;
  }
}

void TVariantPool::WakeWorkers() {
  events_.fetch_add(1, std::memory_order_release);
  if (sleeping_ > 0) work_.notify_all();
}

void TVariantPool::WakeOwner() {
  events_.fetch_add(1, std::memory_order_release);
  done_.notify_all();
}

bool TVariantPool::Spin(std::unique_lock<std::mutex>& lock) {
  if (spin_ <= std::chrono::nanoseconds::zero()) return false;
  const uint64_t seen = events_.load(std::memory_order_acquire);
  lock.unlock();
  const auto until = std::chrono::steady_clock::now() + spin_;
  for (int i = 1; events_.load(std::memory_order_acquire) == seen; ++i) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  lock.lock();
  return events_.load(std::memory_order_relaxed) != seen;
}

void TVariantPool::WaitForDone(std::unique_lock<std::mutex>& lock, const std::function<void()>& idle) {
  if (Spin(lock)) return;
  if (done_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout && idle) {
    lock.unlock();
    idle();
    lock.lock();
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
