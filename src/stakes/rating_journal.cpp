#include "stakes/rating_journal.h"

#include "support/binary_io.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::stakes {

namespace {

constexpr uint32_t Magic = 0x4A524C4B;  // "KLRJ"
// Version 1 hashed the rating byte by byte; 2 hashes it a word at a time (a save of a large rating
// hashed it for longer than it took to write it). Both are read.
constexpr uint32_t Version = 2;
constexpr size_t HeaderSize = 4 + 4 + 8 + 8;
// kind, index, the stake record, the checksum of what comes before it
constexpr size_t EntrySize = 1 + 8 + StakeRecSize + 4;

enum : uint8_t { EntryChecked = 1, EntryCancelled = 2, EntryCleared = 3 };

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

TRatingBaseHash HashOf(const std::vector<uint8_t>& bytes) {
  TRatingBaseHash hash;
  hash.Add(bytes.data(), bytes.size());
  return hash;
}

uint64_t BaseHash(uint32_t version, const std::vector<uint8_t>& bytes) {
  return version == 1 ? Fnv1a(bytes) : HashOf(bytes).Value();
}

uint32_t Crc(const uint8_t* data, size_t size) { return support::Crc32(data, size); }

std::vector<uint8_t> Header(const TRatingBaseHash& base) {
  support::BinaryWriter w;
  w.U32(Magic);
  w.U32(Version);
  w.I64(base.Size());
  w.I64(static_cast<int64_t>(base.Value()));
  return std::move(w.Data());
}

}  // namespace

// FNV-1a over little-endian 64-bit words, then the bytes left over.
void TRatingBaseHash::Add(const uint8_t* data, size_t size) {
  size_ += static_cast<int64_t>(size);
  const auto mix = [this](const uint8_t* word) {
    uint64_t w = 0;
    for (int k = 0; k < 8; ++k) w |= static_cast<uint64_t>(word[k]) << (8 * k);
    hash_ = (hash_ ^ w) * 0x100000001b3ull;
  };
  while (size > 0 && carried_ > 0) {
    carry_[carried_++] = *data++;
    --size;
    if (carried_ == 8) {
      mix(carry_);
      carried_ = 0;
    }
  }
  for (; size >= 8; data += 8, size -= 8) mix(data);
  for (; size > 0; --size) carry_[carried_++] = *data++;
}

uint64_t TRatingBaseHash::Value() const {
  uint64_t h = hash_;
  for (size_t i = 0; i < carried_; ++i) h = (h ^ carry_[i]) * 0x100000001b3ull;
  return h;
}

TRatingJournal::TRatingJournal(const std::filesystem::path& path, const std::vector<uint8_t>& base)
    : TRatingJournal(path, HashOf(base)) {}

TRatingJournal::TRatingJournal(const std::filesystem::path& path, const TRatingBaseHash& base) : path_(path) {
  const auto header = Header(base);
  // A kill leaves what reached the system; a power cut may lose the journal, and then the checks
  // since the last save, whose records were not flushed either.
  support::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(header.data()), header.size()),
                           support::FileAccess::Keep, support::FileFlush::Later);
  file_ = std::make_unique<support::LockedFile>(path);
  size_ = static_cast<int64_t>(header.size());
}

TRatingJournal::~TRatingJournal() {
  // Entries written ahead of their stakes never mislead a recovery; those lost might.
  try {
    Flush();
  } catch (...) {
  }
}

void TRatingJournal::Append(uint8_t kind, int64_t index, const TStakeRec* rec) {
  uint8_t entry[EntrySize] = {};
  entry[0] = kind;
  for (int k = 0; k < 8; ++k) entry[1 + k] = static_cast<uint8_t>(static_cast<uint64_t>(index) >> (8 * k));
  if (rec) EncodeStake(*rec, entry + 9);
  const uint32_t crc = Crc(entry, EntrySize - 4);
  for (int i = 0; i < 4; ++i) entry[EntrySize - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  pending_.insert(pending_.end(), entry, entry + EntrySize);
}

void TRatingJournal::Flush() {
  if (pending_.empty()) return;
  file_->WriteAt(size_, pending_.data(), pending_.size());
  size_ += static_cast<int64_t>(pending_.size());
  pending_.clear();
}

void TRatingJournal::Checking(int64_t index, const TStakeRec& checked) {
  Append(EntryChecked, index, &checked);
  if (pending_.size() >= PendingLimit * EntrySize) Flush();
}

void TRatingJournal::Cancelled(int64_t index) {
  Append(EntryCancelled, index, nullptr);
  Flush();
}

void TRatingJournal::StakesCleared() {
  Append(EntryCleared, -1, nullptr);
  Flush();
}

std::optional<TJournalContent> ReadRatingJournal(const std::filesystem::path& path,
                                                 const std::vector<uint8_t>& rating_bytes) {
  try {
    if (!support::FileExists(path)) return std::nullopt;
    const auto bytes = support::ReadFileBytes(path);
    if (bytes.size() < HeaderSize) return std::nullopt;
    support::BinaryReader r(bytes);
    if (r.U32() != Magic) return std::nullopt;
    const uint32_t version = r.U32();
    if (version != 1 && version != Version) return std::nullopt;
    const int64_t base_size = r.I64();
    const uint64_t base_hash = static_cast<uint64_t>(r.I64());
    if (base_size != static_cast<int64_t>(rating_bytes.size()) || base_hash != BaseHash(version, rating_bytes))
      return std::nullopt;
    TJournalContent content;
    for (size_t at = r.Position(); bytes.size() - at >= EntrySize; at += EntrySize) {
      const uint8_t* entry = bytes.data() + at;
      uint32_t crc = 0;
      for (int i = 0; i < 4; ++i) crc |= static_cast<uint32_t>(entry[EntrySize - 4 + static_cast<size_t>(i)]) << (8 * i);
      if (crc != Crc(entry, EntrySize - 4)) break;  // torn: the write never completed, nor what followed
      support::BinaryReader fields(entry + 1, 8);
      const int64_t index = fields.I64();
      switch (entry[0]) {
        case EntryChecked: {
          TJournalStake s;
          s.Index = index;
          s.Generation = content.Generations - 1;
          s.Stake = DecodeStake(entry + 9);
          content.Stakes.push_back(std::move(s));
          break;
        }
        case EntryCancelled:
          for (auto it = content.Stakes.rbegin(); it != content.Stakes.rend(); ++it) {
            if (it->Index == index && it->Generation == content.Generations - 1) {
              it->Cancelled = true;
              break;
            }
          }
          break;
        case EntryCleared: ++content.Generations; break;
        default: return content;
      }
    }
    return content;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool SameCheckedStake(const TStakeRec& on_file, const TStakeRec& journal) {
  return on_file.Checked && on_file.DrawNumber == journal.DrawNumber && on_file.Values == journal.Values &&
         on_file.Name == journal.Name && on_file.Matches == journal.Matches && on_file.Profit == journal.Profit;
}

TJournalRecord ClassifyJournalRecord(const TStakeRec& on_file, const TStakeRec& journal) {
  // The fields before Checked, which a check writes unchanged.
  const bool same_stake = on_file.Version == journal.Version && on_file.Kind == journal.Kind &&
                          on_file.DrawNumber == journal.DrawNumber;
  if (!same_stake) return TJournalRecord::Other;
  if (on_file == journal) return TJournalRecord::Checked;
  // The old bytes from Checked on: the write never began, whatever the rest says.
  if (!on_file.Checked) {
    return on_file.Values == journal.Values && on_file.Name == journal.Name ? TJournalRecord::NotChecked
                                                                            : TJournalRecord::Other;
  }
  // Checked from byte 8 on, so the fields after it that a check leaves alone are the stake's own,
  // old or new alike; those it writes may be either.
  const bool own = on_file.ListSize == journal.ListSize && on_file.ValueCount == journal.ValueCount &&
                   on_file.Values == journal.Values && on_file.Name == journal.Name;
  return own ? TJournalRecord::Torn : TJournalRecord::Other;
}

}  // namespace kelmora::stakes
