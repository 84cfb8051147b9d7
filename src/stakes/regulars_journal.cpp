/*
 * Encodes, decodes and checks the fixed-size journal of a regular-stakes batch, and uses it on
 * start-up to settle what a killed batch left. MakeRegularsJournal records the stakes count before
 * the batch, the most records it appends, and the size and hash of the rules bytes it will commit.
 * RegularsCommitted later compares a rules file against those two values. RecoverRegularsBatch
 * reads the journal and then keeps everything when the rules match, cuts the stakes file back to
 * its count before the batch, or leaves both files as they are when journal and stakes file cannot
 * be reconciled. Each outcome it returns other than None removes the journal.
 */
#include "stakes/regulars_journal.h"

#include "stakes/regulars.h"
#include "support/binary_io.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::stakes {

namespace {

constexpr uint32_t Magic = 0x4A544C4B;  // "KLTJ"
constexpr uint32_t Version = 1;
// Magic and version take 4 bytes each, the four 64-bit fields take 32, and the CRC takes 4: 44
// bytes in all.
constexpr size_t JournalSize = 4 + 4 + 8 * 4 + 4;

// 64-bit FNV-1a over every byte; an empty vector returns the starting value unchanged.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

uint32_t Crc(const uint8_t* data, size_t size) { return support::Crc32(data, size); }

}  // namespace

TRegularsJournal MakeRegularsJournal(int64_t stakes_before, int64_t stakes_added, const std::vector<uint8_t>& rules) {
  return {stakes_before, stakes_added, static_cast<int64_t>(rules.size()), Fnv1a(rules)};
}

bool RegularsCommitted(const TRegularsJournal& journal, const std::vector<uint8_t>& rules) {
  // Size and hash must both match. RecoverRegularsBatch passes a missing rules file as zero bytes,
  // which matches only a journal made for empty rules.
  return journal.RulesSize == static_cast<int64_t>(rules.size()) && journal.RulesHash == Fnv1a(rules);
}

std::vector<uint8_t> EncodeRegularsJournal(const TRegularsJournal& journal) {
  support::BinaryWriter w;
  w.U32(Magic);
  w.U32(Version);
  w.I64(journal.StakesBefore);
  w.I64(journal.StakesAdded);
  w.I64(journal.RulesSize);
  // The unsigned hash is stored as its signed bit pattern, and DecodeRegularsJournal casts it
  // back, so every 64-bit value round-trips.
  w.I64(static_cast<int64_t>(journal.RulesHash));
  // The CRC covers the 40 bytes written so far, so a torn or altered journal fails to decode.
  w.U32(Crc(w.Data().data(), w.Data().size()));
  return std::move(w.Data());
}

std::optional<TRegularsJournal> DecodeRegularsJournal(const std::vector<uint8_t>& bytes) {
  // Any other length, such as a truncated write, is refused before anything is read.
  if (bytes.size() != JournalSize) return std::nullopt;
  support::BinaryReader r(bytes);
  // The second read happens only after the magic has matched, because || short-circuits; either
  // mismatch refuses the bytes.
  if (r.U32() != Magic || r.U32() != Version) return std::nullopt;
  TRegularsJournal j;
  j.StakesBefore = r.I64();
  j.StakesAdded = r.I64();
  j.RulesSize = r.I64();
  j.RulesHash = static_cast<uint64_t>(r.I64());
  // Checked against the CRC of the first 40 bytes, the same span EncodeRegularsJournal covered.
  if (r.U32() != Crc(bytes.data(), JournalSize - 4)) return std::nullopt;
  // Negative counts are refused, so the recovery arithmetic only ever works with non-negative
  // values.
  if (j.StakesBefore < 0 || j.StakesAdded < 0 || j.RulesSize < 0) return std::nullopt;
  return j;
}

void WriteRegularsJournal(const std::filesystem::path& path, const TRegularsJournal& journal) {
  support::WriteFileAtomic(path, EncodeRegularsJournal(journal));
}

TRegularsRecoveryResult RecoverRegularsBatch(const std::filesystem::path& journal_path,
                                             const std::filesystem::path& rules_path, TStakesFile& stakes) {
  // Without a journal no batch was interrupted: Outcome stays None and nothing is touched.
  if (!support::FileExists(journal_path)) return {};
  TRegularsRecoveryResult result;
  std::optional<TRegularsJournal> journal;
  try {
    // A read error is swallowed, so a journal that cannot be read is treated like one that does
    // not decode: Unknown, and removed.
    journal = DecodeRegularsJournal(support::ReadFileBytes(journal_path, static_cast<int64_t>(JournalSize)));
  } catch (const std::exception&) {
  }
  // Each decided outcome passes through here and deletes the journal. A failed removal is ignored,
  // so that journal is met again on the next start.
  const auto done = [&](TRegularsRecovery outcome) {
    std::error_code ec;
    std::filesystem::remove(journal_path, ec);
    result.Outcome = outcome;
    return result;
  };
  if (!journal) return done(TRegularsRecovery::Unknown);
  const std::vector<uint8_t> rules =
      support::FileExists(rules_path) ? support::ReadFileBytes(rules_path, TablesFileLimit) : std::vector<uint8_t>{};
  // The rules file is the committed one, so every stake reached the stakes file and only the
  // journal is stale.
  if (RegularsCommitted(*journal, rules)) return done(TRegularsRecovery::Committed);
  // Not committed: whatever follows the records of before is the batch's, unchecked, and no more
  // than it appends; anything else means the file changed in another way, and nothing is cut.
  const int64_t count = stakes.Count();
  // The size the stakes file has when it holds only whole records; a larger size means a partial
  // record from a torn append trails them.
  const int64_t whole_bytes = count * static_cast<int64_t>(StakeRecSize);
  // Fewer records than before the batch means something else removed records.
  if (count < journal->StakesBefore) return done(TRegularsRecovery::Unknown);
  // More new records than the batch could append means something else added records too.
  if (count - journal->StakesBefore > journal->StakesAdded) return done(TRegularsRecovery::Unknown);
  // A checked record among the batch's records means the file was worked on later, and cutting it
  // would throw that work away.
  for (int64_t i = journal->StakesBefore; i < count; ++i)
    if (stakes.Read(i).Checked) return done(TRegularsRecovery::Unknown);
  // Cuts when batch records reached the file, or when only a torn tail follows the old records.
  // For example, 100 before and 103 now removes 3; 100 before, 100 now and a partial tail removes
  // 0 but still truncates.
  if (count > journal->StakesBefore || stakes.ByteSize() != whole_bytes) {
    stakes.CutBack(journal->StakesBefore);
    result.StakesRemoved = count - journal->StakesBefore;
  }
  return done(TRegularsRecovery::RolledBack);
}

}  // namespace kelmora::stakes
