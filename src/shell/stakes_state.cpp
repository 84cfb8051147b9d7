/*
 * The stakes side of StakesState: opening and repairing the stakes file, reading records for the
 * grid, appending, checking, deleting, the commands that wrap these, and removing the stake logs.
 * The file operations catch exceptions, show them through the host with a fixed Russian heading,
 * and most end with Changed(), which drops the cached p values and redraws the stakes view.
 * CheckStakes links the file to the rating: every checked record goes through AddToRating. Outside
 * a batch it opens a batch of its own, so the rating journal covers those checks until EndBatch
 * saves. The commands that add or delete stakes run CheckStakes afterwards.
 */
#include "shell/stakes_state.h"

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "lottery/draws.h"
#include "shell/combs_state.h"
#include "shell/session.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::shell {

namespace {

constexpr const char* NotOpen = "Файл ставок не открыт!";
constexpr const char* ManualStakeName = "Ставка \"вручную\"";

// Clears the status text however the operation ends.
class StatusScope {
 public:
  // busy_ is constructed after session_ (declaration order). Because members are destroyed after
  // the destructor body, the status text is cleared before busy_ goes away.
  StatusScope(Session& session, std::string_view text) : session_(session), busy_(session) {
    session_.SetStatusText(text);
  }
  ~StatusScope() { session_.SetStatusText(""); }
  StatusScope(const StatusScope&) = delete;
  StatusScope& operator=(const StatusScope&) = delete;

 private:
  Session& session_;
  BusyGuard busy_;
};

// localtime_r is the POSIX reentrant form. The format yields 19 characters, so the 32-byte buffer
// always holds it with its terminator.
std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y.%m.%d %H:%M:%S", &tm);
  return text;
}

// A record of zeros, what a failed read gives the grid.
stakes::TStakeRec ZeroedStake() {
  // Only Version, DrawNumber and Matches are set here; every other field keeps TStakeRec's own
  // initial value.
  stakes::TStakeRec rec;
  rec.Version = 0;
  rec.DrawNumber = 0;
  rec.Matches = 0;
  return rec;
}

}  // namespace

// Without a saved sort for lvRatings, the member defaults stay in force: column 3, descending.
// Clock starts as LocalNow; tests may replace it.
StakesState::StakesState(Session& session) : Clock(LocalNow), session_(session) {
  const auto columns = session_.View().RestoreColumns(MainWindowSection, "lvRatings", 0, {});
  if (columns.Sort) {
    sort_column_ = columns.Sort->first;
    sort_descending_ = columns.Sort->second != 0;
  }
}

// Null while no stakes file is open, so every caller tests it before use.
stakes::TStakesFile* StakesState::File() const { return session_.StakesFile(); }

void StakesState::Changed() {
  pvalues_.reset();
  session_.GetHost().ViewChanged(ViewId::Stakes);
}

bool StakesState::LoadStakesFile() {
  // Changed() runs whether or not the open and repair succeeded, so the grid always shows the
  // current state.
  StatusScope status(session_, "Загрузка файла ставок...");
  bool ok = session_.OpenStakesFile();
  if (ok) {
    try {
      switch (File()->Repair()) {
        case stakes::TStakesRepair::Emptied:
          session_.GetHost().ShowWarning(
              "Обнаружен файл ставок устаревшей версии - имеющиеся в файле ставки будут удалены!");
          break;
        case stakes::TStakesRepair::DroppedTail:
          session_.GetHost().ShowWarning(
              "Последняя запись файла ставок записана не полностью и удалена, остальные ставки сохранены!");
          break;
        case stakes::TStakesRepair::None: break;
      }
    } catch (const std::exception& e) {
      session_.GetHost().ShowError(fmt::format("Ошибка чтения файла ставок!\r\r{}", e.what()));
      ok = false;
    }
  }
  Changed();
  return ok;
}

int64_t StakesState::Count() const { return File() ? File()->Count() : 0; }

bool StakesState::HasStakes() const {
  try {
    // A file whose size cannot be read counts as having no stakes instead of throwing.
    return File() && File()->ByteSize() != 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string StakesState::StatusText() const { return fmt::format("Ставок: {}", Count()); }

stakes::TStakeRec StakesState::ReadStake(int64_t index) {
  try {
    // Fail throws, and the same handler catches it, so a closed file is reported as a read error
    // and yields the zeroed record.
    if (!File()) support::Fail("{}", NotOpen);
    return File()->Read(index);
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка чтения записи из файла ставок!\r\r{}", e.what()));
    return ZeroedStake();
  }
}

std::string StakesState::StakeCell(int64_t index, int column) {
  // Each cell reads its record afresh, so a failing read shows one error per cell drawn.
  return stakes::StakeCellText(ReadStake(index), column, session_.DecimalSeparator());
}

bool StakesState::AppendStakes(const stakes::TStakeRec& rec, int count) {
  try {
    if (!File()) support::Fail("{}", NotOpen);
    File()->Append(rec, count);
    return true;
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка добавления записи в файл ставок!\r\r{}", e.what()));
    return false;
  }
}

void StakesState::StartStakeGroup() {
  try {
    // With no file open, this does nothing and shows nothing.
    if (File()) File()->StartGroup();
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка добавления записи в файл ставок!\r\r{}", e.what()));
  }
}

bool StakesState::StakeExists(int32_t draw, lottery::TComb comb) const {
  return File() && File()->Exists(draw, comb);
}

int StakesState::CheckStakes() {
  if (!File()) return 0;
  StatusScope status(session_, "Проверка результатов ставок...");
  const auto& draws = session_.Draws();
  const bool log = session_.MainView().StakesLogEnabled;
  int checked = 0;  // counted as they come, so that a failure halfway still saves the rating
  // Outside a batch the check is a batch of its own, begun before its first checked record is
  // written: the rating is saved once at its end, and what it gains until then is journalled, so
  // that a kill between the checked records and that save loses nothing and counts nothing twice.
  bool own_batch = false;
  try {
    // The callbacks, in order: the draw lookup by number, the handler for each checked record, the
    // progress text, and the hook run before a record's check is written.
    File()->Check(
        [&draws](int32_t number) -> std::optional<lottery::TComb> {
          const int i = lottery::FindDrawByNumber(draws, number);
          return i < 0 ? std::nullopt : std::optional<lottery::TComb>(draws[static_cast<size_t>(i)].Values);
        },
        session_.Settings().Config,
        [&](const stakes::TStakeRec& rec) {
          ++checked;
          // The before-write hook set this index. Clearing it here means a later failure does not
          // cancel a journal entry whose record reached the file.
          journal_pending_ = -1;
          AddToRating(rec);
          if (!log) return;
          try {
            // A log failure is shown, but the check goes on and the stake stays in the rating.
            stakes::WriteStakeLog(session_.Options().DataDir, rec, Clock(), session_.DecimalSeparator(), LogLimit);
          } catch (const std::exception& e) {
            session_.GetHost().ShowError(e.what());
          }
        },
        [this](double percent) {
          session_.SetStatusText(fmt::format("Проверка результатов ставок ( завершено {:.0f} % )...", percent));
        },
        [this, &own_batch](int64_t index, const stakes::TStakeRec& rec) {
          // The batch starts only when a first record is about to be written, so a check that
          // finds nothing opens no batch and writes no rating.
          if (batch_ == 0) {
            BeginBatch();
            own_batch = true;
          }
          // There may be no journal, for example in literal mode, where BeginBatch writes no
          // rating, or after the journal failed.
          if (!journal_) return;
          journal_->Checking(index, rec);
          journal_pending_ = index;
        });
  } catch (const std::exception& e) {
    // A journalled stake whose checked record did not reach the file is not in the rating either.
    if (journal_ && journal_pending_ >= 0) {
      try {
        journal_->Cancelled(journal_pending_);
      } catch (const std::exception&) {
        journal_.reset();  // a journal that cannot say so must not be believed later
        std::error_code ec;
        // The file is removed along with the object, so the next LoadRating finds no journal to
        // recover from.
        std::filesystem::remove(JournalPath(), ec);
      }
    }
    journal_pending_ = -1;
    session_.GetHost().ShowError(fmt::format("Ошибка проверки ставок!\r\r{}", e.what()));
  }
  // Stakes checked before a failure are in the rating as well.
  if (checked > 0) {
    // Inside a batch, sorting waits for Checkpoint or EndBatch, and the view is told at most a few
    // times a second.
    if (batch_ > 0) {
      rating_unsorted_ = true;
      RatingViewChanged(true);
    } else {
      // Outside a batch, SortRating both sorts and saves the rating.
      SortRating(sort_column_, sort_descending_);
    }
  }
  // Sorts and saves the rating (flushed), then drops the journal.
  if (own_batch) EndBatch();
  Changed();
  return checked;
}

bool StakesState::RewriteWithout(const std::function<bool(int64_t, const stakes::TStakeRec&)>& remove) {
  bool ok = false;
  try {
    // An empty file fails here too and reports the "not open" text.
    if (!HasStakes()) support::Fail("{}", NotOpen);
    // Rewrite keeps the records for which the predicate is true, hence the negation of remove.
    File()->Rewrite([&](int64_t i, const stakes::TStakeRec& rec) { return !remove(i, rec); },
                    // The shared temporary scheme: a killed rewrite's file is removed at the next start.
                    support::TakeTemporaryPath(File()->Path()));
    ok = true;
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка удаления записи из файла ставок!\r\r{}", e.what()));
  }
  Changed();
  return ok;
}

bool StakesState::DeleteStakeRows(int64_t first, int64_t last) {
  // Grid rows are 1-based: first=2, last=3 removes the records at indices 1 and 2.
  return RewriteWithout([first, last](int64_t i, const stakes::TStakeRec&) { return i + 1 >= first && i + 1 <= last; });
}

bool StakesState::DeleteStakesByMatches(stakes::TMatchCompare cmp, int value) {
  return RewriteWithout([cmp, value](int64_t, const stakes::TStakeRec& rec) {
    // Records with Kind 0 are never removed by the match filter.
    return rec.Kind != 0 && stakes::MatchesSatisfy(rec.Matches, cmp, value);
  });
}

bool StakesState::ClearStakesFile() {
  bool ok = false;
  try {
    if (!File()) support::Fail("{}", NotOpen);
    // The journal's indices before this point name records that are about to go.
    if (journal_) journal_->StakesCleared();
    File()->Clear();
    ok = true;
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка удаления записи из файла ставок!\r\r{}", e.what()));
  }
  Changed();
  return ok;
}

stakes::TStakeRec StakesState::NewManualStake(std::optional<lottery::TComb> comb) const {
  const CombsState* combs = session_.CombsIfCreated();
  // With no combination, 0 is passed and ValueCount is zeroed below. Without a combinations state,
  // the list size is 0.
  auto rec = stakes::MakeStake(lottery::StakeManual, session_.NextDrawNumber(), comb.value_or(0), ManualStakeName,
                               combs ? combs->Count() : 0, session_.Settings().Config);
  if (!comb) rec.ValueCount = 0;
  return rec;
}

std::optional<lottery::TComb> StakesState::RandomComb() {
  const CombsState* combs = session_.CombsIfCreated();
  if (!combs || combs->Count() == 0) return std::nullopt;
  // The bounds are inclusive; Count() > 0 was checked just above.
  std::uniform_int_distribution<int> pick(0, combs->Count() - 1);
  return combs->CombList()[static_cast<size_t>(pick(random_))];
}

bool StakesState::AddStakeCommand(const stakes::TStakeRec& rec, int count) {
  bool ok;
  {
    // The inner block clears this status before CheckStakes sets its own.
    StatusScope status(session_, "Создание ставки...");
    ok = AppendStakes(rec, count);
  }
  if (ok) CheckStakes();
  Changed();
  return ok;
}

bool StakesState::AddStakesCommand(const std::vector<lottery::TComb>& combs, int32_t draw, std::string_view name,
                                   int count) {
  bool ok = true;
  {
    StatusScope status(session_, "Создание ставок...");
    // The list size is taken once and shared by every record of the call.
    const int list_size = session_.CombsIfCreated() ? session_.CombsIfCreated()->Count() : 0;
    for (lottery::TComb comb : combs) {
      // Events are processed before each append, so the window stays responsive over long lists.
      session_.GetHost().ProcessEvents();
      if (!AppendStakes(stakes::MakeStake(lottery::StakeManual, draw, comb, name, list_size, session_.Settings().Config),
                        count)) {
        ok = false;
        break;
      }
    }
  }
  if (ok && !combs.empty()) CheckStakes();
  Changed();
  // An empty list returns false even though nothing failed.
  return ok && !combs.empty();
}

bool StakesState::StakeDelCommand(int64_t first_row, int64_t last_row) {
  // Rows are 1-based. A reversed or non-positive range returns before any confirmation.
  if (first_row < 1 || last_row < first_row) return false;
  if (!session_.GetHost().ConfirmDelete(static_cast<int>(last_row - first_row + 1))) return false;
  bool ok;
  {
    StatusScope status(session_, "Удаление ставок...");
    ok = DeleteStakeRows(first_row, last_row);
  }
  if (ok) CheckStakes();
  Changed();
  return ok;
}

bool StakesState::StakeFilterCommand(stakes::TMatchCompare cmp, int value) {
  bool ok;
  {
    StatusScope status(session_, "Удаление ставок...");
    // No Changed() follows the check here; RewriteWithout has already called it.
    ok = DeleteStakesByMatches(cmp, value);
  }
  if (ok) CheckStakes();
  return ok;
}

bool StakesState::StakeClearCommand() {
  if (!session_.GetHost().ConfirmDelete(static_cast<int>(Count()))) return false;
  bool ok;
  {
    StatusScope status(session_, "Удаление ставок...");
    ok = ClearStakesFile();
  }
  // Offers to rebuild the rating from the (now empty) stakes.
  RatingsRefresh();
  return ok;
}

void StakesState::LogStakesDelete() {
  // "Kelmora_4r32-*.log" (a plain test: GCC 12 warns inside std::regex under the sanitizers).
  const auto is_log = [](const std::string& name) {
    const std::string prefix = "Kelmora_4r32-", suffix = ".log";
    return name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  std::vector<std::filesystem::path> logs;
  std::error_code ec;
  // If the folder cannot be listed, ec is set and the iterator starts at its end, so the result is
  // the "not found" message.
  for (const auto& entry : std::filesystem::directory_iterator(session_.Options().DataDir, ec)) {
    if (entry.is_regular_file(ec) && is_log(entry.path().filename().string()))
      logs.push_back(entry.path());
  }
  if (logs.empty()) {
    session_.GetHost().ShowInformation("Файлы журналов не найдены!");
    return;
  }
  size_t deleted = 0;
  {
    StatusScope status(session_, "Поиск файлов журналов...");
    // remove returns false both for a file already gone and for an error, and either one counts as
    // not deleted.
    for (const auto& path : logs) deleted += std::filesystem::remove(path, ec) ? 1 : 0;
  }
  // A partial deletion gives a warning with both counts, for example "2 из 3".
  if (deleted == logs.size()) {
    session_.GetHost().ShowInformation(fmt::format("Удалено файлов журналов: {}.", deleted));
  } else {
    session_.GetHost().ShowWarning(fmt::format("Удалено файлов журналов: {} из {}.", deleted, logs.size()));
  }
}

}  // namespace kelmora::shell
