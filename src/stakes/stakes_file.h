#pragma once
// The stakes file Kelmora_4r32.lsk: fixed 304-byte records, no header, held open with the exclusive
// lock for the program's life and read and written only through that descriptor. Two indexes kept
// in memory make checking cost what the unchecked stakes cost and StakeExists a lookup; the file
// content stays exactly the records the program wrote.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "stakes/stake_rec.h"
#include "support/platform.h"

namespace kelmora::stakes {

// What opening found wrong with the file and repaired.
enum class TStakesRepair {
  None,
  DroppedTail,  // the size was not a multiple of 304: the partial last record was cut off
  Emptied,      // the first record's version was not 2: a copy was kept as ".old", the file emptied
};

// Comparisons of DeleteStakesByMatches, in the order of the condition dialog.
enum class TMatchCompare { Equal = 0, Greater = 1, AtLeast = 2, Less = 3, AtMost = 4 };
bool MatchesSatisfy(int matches, TMatchCompare cmp, int value);

// A set of 64-bit keys with open addressing: no allocation per key, so a million keys are built in
// a few milliseconds and looked up with one or two cache misses.
class TStakeKeySet {
 public:
  void Clear();
  void Reserve(size_t count);
  void Insert(uint64_t key);
  bool Contains(uint64_t key) const;

 private:
  static constexpr uint64_t Empty = ~uint64_t{0};
  size_t Slot(uint64_t key) const;
  void Grow();
  std::vector<uint64_t> slots_;
  size_t size_ = 0;
  bool has_empty_key_ = false;
};

class TStakesFile {
 public:
  // Takes the locked file and builds the indexes from its whole records. Throws Error when the
  // file cannot be read.
  explicit TStakesFile(std::unique_ptr<support::LockedFile> file);
  ~TStakesFile();
  TStakesFile(const TStakesFile&) = delete;
  TStakesFile& operator=(const TStakesFile&) = delete;

  const std::filesystem::path& Path() const { return file_->Path(); }
  int64_t Count() const { return count_; }
  int64_t ByteSize() const {
    return pending_.empty() ? file_->Size() : flushed_ * static_cast<int64_t>(StakeRecSize) + static_cast<int64_t>(pending_.size());
  }

  // The start-up check of an old or damaged file. A partial tail is cut off; a file whose first
  // record is not version 2 is copied to "<path>.old" and emptied. Throws Error on I/O failure,
  // and, changing nothing, for a damaged file with other names (hard links) or an old-version file
  // beyond StakesOldCopyLimit.
  static constexpr int64_t StakesOldCopyLimit = int64_t{256} << 20;
  TStakesRepair Repair();

  // Record index from the start, or index places from the end for negative indices (-1 = last).
  // Throws Error "Запись со индексом %d в файле данных не найдена!" when it is not whole in the file.
  TStakeRec Read(int64_t index) const;

  // Appends one stake (count < 2) or count copies for consecutive draws, each preceded by a
  // separator unless the file is empty or ends with one. All records go with one write. Throws
  // Error for a checked stake ("Добавление в конец файла уже проверенной ставки!") or a failed
  // write (the file is then cut back to its old size).
  void Append(const TStakeRec& rec, int count);
  // Appends a separator unless the file is empty or its last record is a separator.
  void StartGroup();
  // Whether a record with that draw number and exactly these four values exists.
  bool Exists(int32_t draw, TComb comb) const;

  // Indices of the records checking would look at (Checked 0, DrawNumber > 0, ValueCount >= 4),
  // ascending.
  const std::vector<int64_t>& Unchecked() const { return unchecked_; }
  // Checks the unchecked stakes whose draw number lookup finds: each is rewritten in place with one
  // write and handed to on_checked. progress gets 0..100 once per percent of the records from the
  // first unchecked one to the end. Returns how many were checked; a failure throws Error and the
  // stakes checked before it stay checked. The file is flushed to disk when any was checked.
  // before_write, when given, sees each checked record and its index before the record is written
  // (a journal entry goes first), and may throw to leave the stake unchecked.
  int Check(const std::function<std::optional<TComb>(int32_t draw)>& lookup, const lottery::TConfigData& config,
            const std::function<void(const TStakeRec&)>& on_checked,
            const std::function<void(double percent)>& progress,
            const std::function<void(int64_t index, const TStakeRec&)>& before_write = nullptr);

  // Rewrites the file without the records keep rejects: they are copied into temp_path, which is
  // flushed and renamed over the file (the lock goes with it). On failure the old file stays whole
  // and open, and Error is thrown ("Ошибка переименования / удаления временного файла ставок %s!"
  // with the reason when the rename fails). Returns how many records were removed.
  int64_t Rewrite(const std::function<bool(int64_t index, const TStakeRec&)>& keep,
                  const std::filesystem::path& temp_path);
  // Empties the file.
  void Clear();
  // Writes a checked record over the one at index (with one write, then flushed): what completes a
  // check whose write a kill cut short. Throws Error for an unchecked record or an index outside.
  void CompleteCheck(int64_t index, const TStakeRec& checked);
  // Cuts the file back to its first `count` records (a partial record after them goes too) and
  // flushes it: what undoes the appends of a regulars test that never completed. Throws Error.
  void CutBack(int64_t count);
  // Flushes the written records to the disk.
  void Sync() {
    Flush();
    file_->Sync();
    sync_pending_ = false;
  }
  // While deferred, checking and clearing leave their flush for later (a script run checks after
  // every variant), and the records appended are kept in memory and written to the file together
  // (at most WriteBehindRecords at a time), checked or not as they then are; ending the deferral
  // writes and flushes what is pending. A kill loses those records as if it had come before they
  // were made; the stakes file stays whole records.
  static constexpr size_t WriteBehindRecords = 256;
  void SetSyncDeferred(bool deferred);
  // Writes the records kept in memory to the file (not to the disk). On failure the file is cut back
  // to the records written before, those kept are dropped, and Error is thrown.
  void Flush();
  // Called before anything changes the file, so that what must reach the system first (the
  // journal of the checks) does.
  void SetBeforeFileWrite(std::function<void()> hook) { before_file_write_ = std::move(hook); }
  // The literal way for the script runner's reference measurement: Exists and Check read the whole
  // file from the start each time instead of asking the indexes. The results are the same.
  void SetLiteralScans(bool literal) { literal_scans_ = literal; }
  // Replaces the rename of Rewrite (a seam for fault tests).
  void SetRenameForTest(std::function<void(support::LockedFile&, const std::filesystem::path&)> rename) {
    rename_ = std::move(rename);
  }

 private:
  static uint64_t ExistsKey(int32_t draw, TComb comb) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(draw)) << 32) | comb;
  }
  void Index(int64_t index, const TStakeRec& rec);
  void Rebuild();
  // Reads records [first, first + n) into buffer; whole records only.
  void ReadRange(int64_t first, int64_t n, std::vector<uint8_t>& buffer) const;
  void WriteRecord(int64_t index, const TStakeRec& rec);
  void BeforeFileWrite() {
    if (before_file_write_) before_file_write_();
  }
  void SyncOrDefer();
  bool ExistsByScan(int32_t draw, TComb comb) const;
  // The indices Check looks at, found by reading every record (the literal way).
  std::vector<int64_t> UncheckedByScan() const;

  std::unique_ptr<support::LockedFile> file_;
  int64_t count_ = 0;
  std::vector<int64_t> unchecked_;
  TStakeKeySet exists_;
  // The one-record cache of the grid's reads and of the record last appended or written.
  mutable std::optional<std::pair<int64_t, TStakeRec>> cache_;
  bool sync_deferred_ = false;
  bool literal_scans_ = false;
  bool sync_pending_ = false;
  // The records [flushed_, count_) while syncs are deferred, encoded.
  std::vector<uint8_t> pending_;
  int64_t flushed_ = 0;
  std::function<void()> before_file_write_;
  std::function<void(support::LockedFile&, const std::filesystem::path&)> rename_;
};

}  // namespace kelmora::stakes
