#pragma once
// The journal of a batch of checks (a script run), Kelmora_4r32.lrj beside the rating file. During
// a batch the rating is written only at the end of each pass, so a killed run would lose what its
// checks gave the rating since then. The journal keeps exactly that:
//
//   header   the size and a 64-bit hash of the rating file it continues (its base)
//   entries  one per checked stake, appended before the stake's checked record is written to the
//            stakes file; a "cancelled" entry when that write failed; a "cleared" entry before the
//            stakes file is emptied (indices before it name records that are gone)
//
// When the rating is saved, a new journal is started whose base is the saved file; between the two
// renames the old journal's base no longer matches, so it is ignored and nothing counts twice.
// Recovery (the next start) adds every entry whose check completed to the rating: an entry of the
// last stakes-file generation completed when the record at its index is checked on file; an entry
// of an earlier generation completed unless it was cancelled. A stake whose checked record never
// reached the file is still unchecked and is counted when it is checked again. A torn last entry
// (its checksum fails) is such a stake too.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "stakes/stake_rec.h"
#include "support/platform.h"

namespace kelmora::stakes {

// The size and hash of a rating file a journal continues, worked out from its bytes a piece at a
// time (pieces of any size), as the file is written.
class TRatingBaseHash {
 public:
  void Add(const uint8_t* data, size_t size);
  int64_t Size() const { return size_; }
  uint64_t Value() const;

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
  uint8_t carry_[8] = {};  // the bytes of a word not yet whole
  size_t carried_ = 0;
  int64_t size_ = 0;
};

class TRatingJournal {
 public:
  // Starts a journal for the rating file bytes `base` (written through a temporary file renamed over
  // an old journal) and keeps it open for appending. Throws Error.
  TRatingJournal(const std::filesystem::path& path, const std::vector<uint8_t>& base);
  // The same for a base given by its size and hash.
  TRatingJournal(const std::filesystem::path& path, const TRatingBaseHash& base);
  ~TRatingJournal();
  TRatingJournal(const TRatingJournal&) = delete;
  TRatingJournal& operator=(const TRatingJournal&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Each appends one entry; throws Error. A "checking" entry is kept in memory until Flush (or until
  // PendingLimit of them wait): its stake's record goes to the stakes file later still (the stakes
  // file's hook flushes the journal before it writes). The other entries are written at once, with
  // what waits before them.
  static constexpr size_t PendingLimit = 256;
  void Checking(int64_t index, const TStakeRec& checked);
  void Cancelled(int64_t index);
  void StakesCleared();
  // Writes the kept entries with one write; throws Error and keeps them when the write fails.
  void Flush();

 private:
  void Append(uint8_t kind, int64_t index, const TStakeRec* rec);

  std::filesystem::path path_;
  std::unique_ptr<support::LockedFile> file_;
  int64_t size_ = 0;
  std::vector<uint8_t> pending_;
};

// One stake the journal holds, with the generation of the stakes file it was checked in (0 the
// first; each "cleared" entry starts the next) and whether its check was cancelled.
struct TJournalStake {
  int64_t Index = 0;
  int Generation = 0;
  bool Cancelled = false;
  TStakeRec Stake;
};

struct TJournalContent {
  int Generations = 1;  // the last generation is Generations - 1
  std::vector<TJournalStake> Stakes;
};

// The journal's stakes when its base is exactly `rating_bytes`; nullopt when the file is missing,
// unreadable, not a journal, or continues another rating (a save that completed). Never throws.
std::optional<TJournalContent> ReadRatingJournal(const std::filesystem::path& path,
                                                 const std::vector<uint8_t>& rating_bytes);

// Whether a record of the stakes file is the checked form of the journal's stake.
bool SameCheckedStake(const TStakeRec& on_file, const TStakeRec& journal);

// What the next start makes of a journal entry of the last stakes-file generation, given the record
// now at its index. A check rewrites a record with one write that changes only the fields from
// Checked (byte 8) on; a kill can cut that write short at a page boundary, leaving the new bytes up
// to it and the old ones after it. So:
enum class TJournalRecord {
  Checked,      // the record is the journal's checked stake: count it
  Torn,         // the same stake, marked checked, but not all the check's bytes reached it: write
                // the journal's record over it, then count it
  NotChecked,   // the write never began (or was cancelled): the next check counts it
  Other,        // another record stands there now
};
TJournalRecord ClassifyJournalRecord(const TStakeRec& on_file, const TStakeRec& journal);

}  // namespace kelmora::stakes
