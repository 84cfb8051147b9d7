/*
 * Manages the stakes file of fixed StakeRecSize records through a LockedFile, with in-memory
 * indexes of unchecked records (unchecked_) and of draw/combination keys (exists_). Those indexes
 * are kept in step on every append, rewrite and cut. While sync is deferred, appends may be held
 * in pending_ until Flush writes them. flushed_ marks where records on file end and records in
 * memory begin, and ReadRange, Read and WriteRecord use it to choose their source. Most writes
 * call BeforeFileWrite first. Rebuild re-derives the count and both indexes from the file after
 * any change that would leave them stale. Check walks unchecked_, writes each result in place and
 * syncs once.
 */
#include "stakes/stakes_file.h"

#include <algorithm>
#include <limits>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "support/binary_io.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::stakes {

namespace {

// Records read per call while scanning the whole file.
constexpr int64_t ScanChunk = 8192;

// A little-endian int32 from four bytes, the layout EncodeStake writes.
int32_t I32At(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The fields the indexes need, read straight from the bytes (no name conversion), so that opening
// a file of a million stakes stays fast.
struct TIndexFields {
  int32_t DrawNumber;
  bool Checked;
  int32_t ValueCount;
  TComb Values;
};

TIndexFields FieldsOf(const uint8_t* p) {
  // The offsets follow EncodeStake: draw at 4, checked flag at 8, value count at 16, values at 20.
  return {I32At(p + 4), p[8] != 0, I32At(p + 16), static_cast<TComb>(I32At(p + 20))};
}

// The same test as Index and UncheckedByScan: an unchecked stake on a positive draw number with at
// least four values.
bool Qualifies(const TIndexFields& f) { return !f.Checked && f.DrawNumber > 0 && f.ValueCount >= 4; }

[[noreturn]] void NotFound(int64_t index) {
  support::Fail("Запись со индексом {} в файле данных не найдена!", index);
}

}  // namespace

void TStakeKeySet::Clear() {
  slots_.clear();
  size_ = 0;
  has_empty_key_ = false;
}

void TStakeKeySet::Reserve(size_t count) {
  // The smallest power of two from 16 up that is at least twice count, which keeps the load at or
  // below one half; count 100 gives 256.
  size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  // The table never shrinks.
  if (capacity <= slots_.size()) return;
  std::vector<uint64_t> old = std::move(slots_);
  slots_.assign(capacity, Empty);
  size_ = 0;
  // The kept keys are inserted again, because a key's slot depends on the table size.
  for (uint64_t key : old)
    if (key != Empty) Insert(key);
}

size_t TStakeKeySet::Slot(uint64_t key) const {
  // splitmix64 finaliser: draw numbers and values fill only a few bits each.
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ULL;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebULL;
  key ^= key >> 31;
  // The mask works only because the capacity is a power of two.
  return static_cast<size_t>(key) & (slots_.size() - 1);
}

void TStakeKeySet::Insert(uint64_t key) {
  // The Empty value marks free slots, so that one key is tracked by a flag instead.
  if (key == Empty) {
    has_empty_key_ = true;
    return;
  }
  // Grows before the load would pass one half, which leaves a free slot so that the probe loop
  // ends. An unreserved table also gets 16 slots here.
  if ((size_ + 1) * 2 > slots_.size()) Reserve(size_ + 1);
  // Linear probing that wraps at the end; a key already present changes nothing.
  for (size_t i = Slot(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i] == key) return;
    if (slots_[i] == Empty) {
      slots_[i] = key;
      ++size_;
      return;
    }
  }
}

bool TStakeKeySet::Contains(uint64_t key) const {
  if (key == Empty) return has_empty_key_;
  // The probe mask needs at least one slot.
  if (slots_.empty()) return false;
  for (size_t i = Slot(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i] == key) return true;
    if (slots_[i] == Empty) return false;
  }
}

bool MatchesSatisfy(int matches, TMatchCompare cmp, int value) {
  switch (cmp) {
    case TMatchCompare::Equal: return matches == value;
    case TMatchCompare::Greater: return matches > value;
    case TMatchCompare::AtLeast: return matches >= value;
    case TMatchCompare::Less: return matches < value;
    case TMatchCompare::AtMost: return matches <= value;
  }
  return false;
}

TStakesFile::TStakesFile(std::unique_ptr<support::LockedFile> file) : file_(std::move(file)) {
  // Rewrite renames through rename_, which starts as the LockedFile's own RenameTo.
  rename_ = [](support::LockedFile& from, const std::filesystem::path& to) { from.RenameTo(to); };
  Rebuild();
}

void TStakesFile::Rebuild() {
  cache_.reset();
  unchecked_.clear();
  exists_.Clear();
  pending_.clear();
  // Only whole records count; a trailing partial record is left for Repair.
  count_ = file_->Size() / static_cast<int64_t>(StakeRecSize);
  // Nothing is pending after a rebuild, so every counted record is on file.
  flushed_ = count_;
  exists_.Reserve(static_cast<size_t>(count_));
  std::vector<uint8_t> buffer;
  for (int64_t first = 0; first < count_; first += ScanChunk) {
    const int64_t n = std::min(ScanChunk, count_ - first);
    // Reading ScanChunk records at a time bounds the buffer for a large file.
    ReadRange(first, n, buffer);
    for (int64_t i = 0; i < n; ++i) {
      const TIndexFields f = FieldsOf(buffer.data() + i * StakeRecSize);
      if (Qualifies(f)) unchecked_.push_back(first + i);
      if (f.ValueCount == 4) exists_.Insert(ExistsKey(f.DrawNumber, f.Values));
    }
  }
}

void TStakesFile::Index(int64_t index, const TStakeRec& rec) {
  if (!rec.Checked && rec.DrawNumber > 0 && rec.ValueCount >= 4) unchecked_.push_back(index);
  if (rec.ValueCount == 4) exists_.Insert(ExistsKey(rec.DrawNumber, rec.Values));
}

void TStakesFile::ReadRange(int64_t first, int64_t n, std::vector<uint8_t>& buffer) const {
  buffer.resize(static_cast<size_t>(n) * StakeRecSize);
  // Records below flushed_ come from the file and the rest from pending_. With flushed_ 10, first
  // 8 and n 5, 2 records come from the file and 3 from the start of pending_.
  const int64_t on_file = std::clamp<int64_t>(flushed_ - first, 0, n);
  const size_t file_bytes = static_cast<size_t>(on_file) * StakeRecSize;
  // A short read means the file is shorter than the records counted.
  if (on_file > 0 && file_->ReadAt(first * static_cast<int64_t>(StakeRecSize), buffer.data(), file_bytes) != file_bytes) {
    NotFound(first + on_file - 1);
  }
  if (on_file < n) {
    // The rest is kept in memory, not yet written.
    const int64_t from = first + on_file;
    if (from + (n - on_file) > count_) NotFound(first + n - 1);
    std::memcpy(buffer.data() + file_bytes, pending_.data() + static_cast<size_t>(from - flushed_) * StakeRecSize,
                static_cast<size_t>(n - on_file) * StakeRecSize);
  }
}

TStakesRepair TStakesFile::Repair() {
  const int64_t size = file_->Size();
  if (size == 0) return TStakesRepair::None;
  uint8_t version = 0;
  file_->ReadAt(0, &version, 1);
  // A file with other names (hard links) may be someone else's: it is read, never cut.
  if (file_->LinkCount() > 1)
    support::Fail("Файл ставок \"{}\" повреждён, но не будет исправлен: у него есть другие имена (жёсткие ссылки)",
                  Path().string());
  // The first byte is the record version; a mismatch means the whole file is of another format.
  if (version != StakeRecVersion) {
    // Far beyond what any stakes file of an old version holds: no copy of gigabytes is made, and
    // nothing is thrown away without one.
    if (size > StakesOldCopyLimit)
      support::Fail("Файл ставок \"{}\" не является файлом ставок этой версии и слишком велик ({} байт; копия "
                    "сохраняется не более чем для {} байт), поэтому он оставлен как есть",
                    Path().string(), size, StakesOldCopyLimit);
    // Nothing of an unknown format is thrown away without a copy beside it.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The copy holds what was actually read, even when that is less.
    bytes.resize(file_->ReadAt(0, bytes.data(), bytes.size()));
    // The copy is written before the truncation, so a failure to save it throws and leaves the
    // file untouched.
    support::WriteFileAtomic(std::filesystem::path(Path().string() + ".old"), bytes);
    file_->Truncate(0);
    file_->Sync();
    Rebuild();
    return TStakesRepair::Emptied;
  }
  if (size % static_cast<int64_t>(StakeRecSize) == 0) return TStakesRepair::None;
  // count_ counts only whole records, so only the partial tail goes: 2 records plus 100 bytes
  // truncate to 2 × StakeRecSize. The indexes already match.
  file_->Truncate(count_ * static_cast<int64_t>(StakeRecSize));
  file_->Sync();
  cache_.reset();
  return TStakesRepair::DroppedTail;
}

TStakeRec TStakesFile::Read(int64_t index) const {
  // A negative index counts from the end, so -1 is the last record.
  const int64_t absolute = index < 0 ? count_ + index : index;
  if (absolute < 0 || absolute >= count_) NotFound(index);
  if (cache_ && cache_->first == absolute) return cache_->second;
  if (absolute >= flushed_) {
    // A pending record is decoded from memory rather than read.
    cache_.emplace(absolute, DecodeStake(pending_.data() + static_cast<size_t>(absolute - flushed_) * StakeRecSize));
    return cache_->second;
  }
  uint8_t bytes[StakeRecSize];
  if (file_->ReadAt(absolute * static_cast<int64_t>(StakeRecSize), bytes, StakeRecSize) != StakeRecSize) {
    NotFound(index);
  }
  cache_.emplace(absolute, DecodeStake(bytes));
  return cache_->second;
}

void TStakesFile::Append(const TStakeRec& rec, int count) {
  // Only unchecked stakes may be appended; checking later rewrites them in place.
  if (rec.Checked) support::Fail("Добавление в конец файла уже проверенной ставки!");
  // The copies go to consecutive draws: the last one's number must still be a draw number.
  if (count >= 2 && int64_t{rec.DrawNumber} + (count - 1) > std::numeric_limits<int32_t>::max())
    support::Fail("Номер тиража {} последней из {} ставок превышает наибольший допустимый номер {}!",
                  int64_t{rec.DrawNumber} + (count - 1), count, std::numeric_limits<int32_t>::max());
  std::vector<TStakeRec> recs;
  if (count < 2) {
    recs.push_back(rec);
  } else {
    // With several copies, each follows a separator whenever the record before it is a stake.
    // Count 3 after a stake gives sep, d, sep, d+1, sep, d+2; on an empty file it gives d, sep,
    // d+1, sep, d+2.
    bool last_is_stake = count_ > 0 && Read(-1).DrawNumber > 0;
    for (int i = 1; i <= count; ++i) {
      if (last_is_stake) recs.push_back(SeparatorRec());
      TStakeRec copy = rec;
      copy.DrawNumber = rec.DrawNumber + (i - 1);
      recs.push_back(std::move(copy));
      last_is_stake = true;
    }
  }
  std::vector<uint8_t> bytes(recs.size() * StakeRecSize);
  for (size_t i = 0; i < recs.size(); ++i) EncodeStake(recs[i], bytes.data() + i * StakeRecSize);
  // With deferral, records are only kept in pending_ and indexed. They reach the file through
  // Flush, which runs here once WriteBehindRecords have built up.
  if (sync_deferred_) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    for (const auto& r : recs) Index(count_++, r);
    cache_.emplace(count_ - 1, recs.back());
    if (pending_.size() >= WriteBehindRecords * StakeRecSize) Flush();
    return;
  }
  const int64_t old_size = count_ * static_cast<int64_t>(StakeRecSize);
  cache_.reset();
  BeforeFileWrite();
  try {
    // Writes at the end of the whole records, so any torn tail there is overwritten.
    file_->WriteAt(old_size, bytes.data(), bytes.size());
  } catch (...) {
    // A half-written group must not stay behind as records the grid would show.
    try {
      file_->Truncate(old_size);
    } catch (...) {
    }
    throw;
  }
  // The indexes change only after a successful write, so a failed append leaves them matching the
  // file.
  for (const auto& r : recs) Index(count_++, r);
  flushed_ = count_;
  // Checking looks at the stake just made next.
  cache_.emplace(count_ - 1, recs.back());
}

void TStakesFile::Flush() {
  // With nothing kept there is no write and no BeforeFileWrite call.
  if (pending_.empty()) return;
  BeforeFileWrite();
  try {
    file_->WriteAt(flushed_ * static_cast<int64_t>(StakeRecSize), pending_.data(), pending_.size());
  } catch (...) {
    // Nothing of what was kept may stay behind half written; the indexes follow the file again.
    try {
      file_->Truncate(flushed_ * static_cast<int64_t>(StakeRecSize));
    } catch (...) {
    }
    // The kept records were already indexed and are now dropped, so the indexes are rebuilt from
    // the file.
    Rebuild();
    throw;
  }
  pending_.clear();
  flushed_ = count_;
}

void TStakesFile::StartGroup() {
  // A separator follows only a stake, so an empty file or an existing separator gets none.
  if (count_ == 0 || Read(-1).DrawNumber <= 0) return;
  Append(SeparatorRec(), 1);
}

bool TStakesFile::Exists(int32_t draw, TComb comb) const {
  // literal_scans_ replaces the hash index with a scan of every record, on file and pending.
  if (literal_scans_) return ExistsByScan(draw, comb);
  return exists_.Contains(ExistsKey(draw, comb));
}

bool TStakesFile::ExistsByScan(int32_t draw, TComb comb) const {
  std::vector<uint8_t> buffer;
  constexpr int64_t Chunk = 256;
  for (int64_t first = 0; first < count_; first += Chunk) {
    const int64_t n = std::min(Chunk, count_ - first);
    ReadRange(first, n, buffer);
    for (int64_t i = 0; i < n; ++i) {
      const TStakeRec rec = DecodeStake(buffer.data() + i * static_cast<int64_t>(StakeRecSize));
      // The same condition Index uses for exists_.
      if (rec.DrawNumber == draw && rec.ValueCount == 4 && rec.Values == comb) return true;
    }
  }
  return false;
}

std::vector<int64_t> TStakesFile::UncheckedByScan() const {
  std::vector<int64_t> found;
  std::vector<uint8_t> buffer;
  constexpr int64_t Chunk = 256;
  for (int64_t first = 0; first < count_; first += Chunk) {
    const int64_t n = std::min(Chunk, count_ - first);
    ReadRange(first, n, buffer);
    for (int64_t i = 0; i < n; ++i) {
      const TStakeRec rec = DecodeStake(buffer.data() + i * static_cast<int64_t>(StakeRecSize));
      if (!rec.Checked && rec.DrawNumber > 0 && rec.ValueCount >= 4) found.push_back(first + i);
    }
  }
  return found;
}

void TStakesFile::WriteRecord(int64_t index, const TStakeRec& rec) {
  if (index >= flushed_) {
    // A pending record is overwritten in memory and reaches the file at the next Flush.
    EncodeStake(rec, pending_.data() + static_cast<size_t>(index - flushed_) * StakeRecSize);
    cache_.emplace(index, rec);
    return;
  }
  uint8_t bytes[StakeRecSize];
  EncodeStake(rec, bytes);
  // The cache is dropped before writing, so a failed write cannot leave it showing contents the
  // file lacks.
  cache_.reset();
  BeforeFileWrite();
  file_->WriteAt(index * static_cast<int64_t>(StakeRecSize), bytes, StakeRecSize);
  cache_.emplace(index, rec);
}

int TStakesFile::Check(const std::function<std::optional<TComb>(int32_t draw)>& lookup,
                       const lottery::TConfigData& config, const std::function<void(const TStakeRec&)>& on_checked,
                       const std::function<void(double percent)>& progress,
                       const std::function<void(int64_t index, const TStakeRec&)>& before_write) {
  // With literal scans, the unchecked list is first derived again from the records.
  if (literal_scans_) unchecked_ = UncheckedByScan();
  if (unchecked_.empty()) return 0;
  const int64_t first = unchecked_.front();
  const int64_t total = count_ - first;
  // Progress is reported about every 1% of the records from the first unchecked one. With first
  // 200 and count 1200, step 10 reports at done 10, 20 and so on.
  const int64_t step = std::max<int64_t>(1, total / 100);
  int64_t next_report = step;
  int checked = 0;
  std::vector<int64_t> remaining;
  size_t resume = 0;  // first index entry not yet dealt with
  try {
    for (size_t pos = 0; pos < unchecked_.size(); ++pos) {
      resume = pos;
      const int64_t index = unchecked_[pos];
      const int64_t done = index - first;
      if (progress && done >= next_report) {
        progress(100.0 * static_cast<double>(done) / static_cast<double>(total));
        // The next threshold is the next multiple of step past done, so a gap in the indexes skips
        // reports instead of repeating them.
        next_report = (done / step + 1) * step;
      }
      TStakeRec rec = Read(index);
      const auto values = lookup(rec.DrawNumber);
      if (!values) {
        // This draw has no results yet, so the stake stays unchecked for a later run.
        remaining.push_back(index);
        continue;
      }
      CheckStakeAgainst(rec, *values, config);
      if (before_write) before_write(index, rec);
      WriteRecord(index, rec);
      ++checked;
      // The record is checked on file from here, whatever its consumers do.
      resume = pos + 1;
      on_checked(rec);
    }
  } catch (...) {
    // The list keeps the skipped records plus everything from resume on, so a record already
    // written as checked is not listed again.
    remaining.insert(remaining.end(), unchecked_.begin() + static_cast<std::ptrdiff_t>(resume), unchecked_.end());
    unchecked_ = std::move(remaining);
    // Records already checked are synced even when the run stopped early.
    if (checked > 0) SyncOrDefer();
    throw;
  }
  unchecked_ = std::move(remaining);
  if (checked > 0) SyncOrDefer();
  return checked;
}

int64_t TStakesFile::Rewrite(const std::function<bool(int64_t index, const TStakeRec&)>& keep,
                             const std::filesystem::path& temp_path) {
  // Pending records are written first, so the old file holds every record before it is replaced.
  Flush();
  BeforeFileWrite();
  std::error_code ec;
  // A leftover temporary file from an earlier run is removed first; errors are ignored.
  std::filesystem::remove(temp_path, ec);
  auto temp = std::make_unique<support::LockedFile>(temp_path);
  int64_t kept = 0;
  try {
    temp->Truncate(0);
    std::vector<uint8_t> in, out;
    for (int64_t first = 0; first < count_; first += ScanChunk) {
      const int64_t n = std::min(ScanChunk, count_ - first);
      ReadRange(first, n, in);
      out.clear();
      for (int64_t i = 0; i < n; ++i) {
        const uint8_t* bytes = in.data() + i * StakeRecSize;
        // keep sees the decoded record, but the original bytes are copied unchanged.
        if (!keep(first + i, DecodeStake(bytes))) continue;
        out.insert(out.end(), bytes, bytes + StakeRecSize);
      }
      // Each chunk's kept records follow those kept so far; a chunk that keeps nothing writes
      // nothing.
      temp->WriteAt(kept * static_cast<int64_t>(StakeRecSize), out.data(), out.size());
      kept += static_cast<int64_t>(out.size() / StakeRecSize);
    }
    // Synced before the rename, so the renamed file already holds every kept record.
    temp->Sync();
    try {
      rename_(*temp, Path());
    } catch (const std::exception& e) {
      support::Fail("Ошибка переименования / удаления временного файла ставок {}!\r\r{}", temp_path.string(),
                    e.what());
    }
  } catch (...) {
    // The temporary file is closed before it is removed.
    temp.reset();
    std::filesystem::remove(temp_path, ec);
    throw;
  }
  // The renamed file carries the lock; the old one is released only now.
  const int64_t removed = count_ - kept;
  // The renamed file's handle replaces the old one, and the indexes are rebuilt from the kept
  // records.
  file_ = std::move(temp);
  Rebuild();
  return removed;
}

void TStakesFile::Clear() {
  BeforeFileWrite();
  cache_.reset();
  // pending_ is cleared first, so no kept record can be flushed after the truncation.
  pending_.clear();
  file_->Truncate(0);
  SyncOrDefer();
  Rebuild();
}

void TStakesFile::CompleteCheck(int64_t index, const TStakeRec& checked) {
  if (!checked.Checked) support::Fail("Запись со индексом {} не проверена!", index);
  if (index < 0 || index >= count_) NotFound(index);
  // Pending records are written first, so WriteRecord writes this record to the file and not into
  // pending_.
  Flush();
  WriteRecord(index, checked);
  unchecked_.erase(std::remove(unchecked_.begin(), unchecked_.end(), index), unchecked_.end());
  // Synced at once, whether or not syncing is deferred.
  Sync();
}

void TStakesFile::CutBack(int64_t count) {
  // count may equal count_, which only drops a torn tail; 0 empties the file.
  if (count < 0 || count > count_) support::Fail("Запись со индексом {} в файле данных не найдена!", count);
  Flush();
  BeforeFileWrite();
  cache_.reset();
  file_->Truncate(count * static_cast<int64_t>(StakeRecSize));
  Sync();
  Rebuild();
}

void TStakesFile::SyncOrDefer() {
  if (sync_deferred_) {
    sync_pending_ = true;
  } else {
    Sync();
  }
}

void TStakesFile::SetSyncDeferred(bool deferred) {
  sync_deferred_ = deferred;
  // Turning deferral off writes what was kept and runs any sync that was put off.
  if (deferred) return;
  Flush();
  if (sync_pending_) Sync();
}

TStakesFile::~TStakesFile() {
  // Normally the end of a batch has written everything; what is still kept is not thrown away. The
  // hook's owner may be gone by now.
  before_file_write_ = nullptr;
  try {
    // Errors are swallowed because a destructor must not throw.
    Flush();
  } catch (...) {
  }
}

}  // namespace kelmora::stakes
