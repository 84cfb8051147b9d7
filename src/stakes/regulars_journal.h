#pragma once
// The journal of a batch that advances regular stakes (a regulars test, or one rule's stake),
// Kelmora_4r32.ltj beside the rules file. The rules and the stakes they make live in two files, so
// a kill between the two writes would leave rules that count stakes the stakes file does not hold,
// or stakes no rule counts. The batch therefore goes
//
//   1. this journal (flushed): the stakes file's record count before the batch, how many records
//      the batch appends at most, and the size and hash of the rules file the batch commits;
//   2. the stakes appended to the stakes file, and flushed;
//   3. the rules file written (the commit: a temporary file renamed over the old one);
//   4. the journal removed; the stakes are then checked, in the rating's own batch.
//
// The next holder of the data folder finishes what a kill left (RecoverRegularsBatch): a rules file
// that is the committed one means every stake reached the stakes file, and the journal has done its
// work; any other rules file means the batch never committed, and its stakes are cut off again, so
// that neither file shows any of it. The rules file itself is never written by the recovery.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stakes/stakes_file.h"

namespace kelmora::stakes {

struct TRegularsJournal {
  int64_t StakesBefore = 0;  // records of the stakes file before the batch's first append
  int64_t StakesAdded = 0;   // at most this many records follow them once every append is done
  int64_t RulesSize = 0;     // the rules file the batch commits: its size
  uint64_t RulesHash = 0;    // and its 64-bit FNV-1a hash
  bool operator==(const TRegularsJournal&) const = default;
};

// The journal of a batch committing these rules file bytes.
TRegularsJournal MakeRegularsJournal(int64_t stakes_before, int64_t stakes_added, const std::vector<uint8_t>& rules);
// Whether the bytes are the rules file the journal commits.
bool RegularsCommitted(const TRegularsJournal& journal, const std::vector<uint8_t>& rules);

// The fixed-size file: magic, version, the four fields, a CRC-32 of what comes before it.
std::vector<uint8_t> EncodeRegularsJournal(const TRegularsJournal& journal);
// nullopt for bytes that are not a whole journal of this version.
std::optional<TRegularsJournal> DecodeRegularsJournal(const std::vector<uint8_t>& bytes);
// Writes the journal (temporary file and rename) and flushes it to disk. Throws Error.
void WriteRegularsJournal(const std::filesystem::path& path, const TRegularsJournal& journal);

enum class TRegularsRecovery {
  None,        // no journal
  Committed,   // the rules were written: the journal was only left behind
  RolledBack,  // the batch never committed: its stakes (if any reached the file) were cut off
  Unknown,     // a journal that cannot be read, or a stakes file that changed in another way: left as it is
};
struct TRegularsRecoveryResult {
  TRegularsRecovery Outcome = TRegularsRecovery::None;
  int64_t StakesRemoved = 0;
};

// Finishes what a batch whose journal is at journal_path left: see above. The journal is removed
// once it has done its work (or cannot be believed). Throws Error when the stakes file cannot be cut
// back or the rules file cannot be read; the journal then stays for the next try.
TRegularsRecoveryResult RecoverRegularsBatch(const std::filesystem::path& journal_path,
                                             const std::filesystem::path& rules_path, TStakesFile& stakes);

}  // namespace kelmora::stakes
