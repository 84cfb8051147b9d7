#pragma once
// The stakes and rating pages without widgets: the stakes file the Session holds open, checking
// with the profit table, the logs, deleting, the rating with its file, sort, export and charts, and
// the commands over them. Owned by the Session; the pages only show what it reads.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "stakes/rating.h"
#include "stakes/rating_journal.h"
#include "stakes/stakes_file.h"

namespace kelmora::shell {

class Session;

class StakesState {
 public:
  explicit StakesState(Session& session);

  // --- the stakes file ---
  // Start-up: opens the file (Session::OpenStakesFile), repairs an old or damaged one after a
  // warning, refreshes the grid. A failure shows "Ошибка чтения файла ставок!" and returns false.
  bool LoadStakesFile();
  // Records in the file; 0 when it is not open.
  int64_t Count() const;
  // The file has stakes when its size is not 0.
  bool HasStakes() const;
  // Status panel 4: "Ставок: %d".
  std::string StatusText() const;
  // Record index from the start, or from the end for negative indices. A failure is shown
  // ("Ошибка чтения записи из файла ставок!") and gives a zeroed record.
  stakes::TStakeRec ReadStake(int64_t index);
  // The grid's cell of record index (row index + 1).
  std::string StakeCell(int64_t index, int column);

  // Each shows its failure in the system's words and returns false (AppendStakes: "Ошибка
  // добавления записи в файл ставок!", deleting: "Ошибка удаления записи из файла ставок!").
  bool AppendStakes(const stakes::TStakeRec& rec, int count);
  void StartStakeGroup();
  bool StakeExists(int32_t draw, lottery::TComb comb) const;
  // Checks every unchecked stake whose draw is in the archive, adds it to the rating and the log,
  // then sorts and saves the rating. Outside a batch the check is a batch of its own from its first
  // checked record on (the rating's journal keeps what a kill before the save would lose). Returns
  // how many were checked (true when at least one).
  int CheckStakes();
  // Grid rows (record index + 1) first..last are removed.
  bool DeleteStakeRows(int64_t first, int64_t last);
  bool DeleteStakesByMatches(stakes::TMatchCompare cmp, int value);
  bool ClearStakesFile();

  // --- commands (dialog answers come in as arguments) ---
  // The record "Сделать ставку" prepares: Kind 1, NextDrawNumber, "Ставка \"вручную\"", the list
  // size, the combination (no values when none), the unchecked profit.
  stakes::TStakeRec NewManualStake(std::optional<lottery::TComb> comb) const;
  // A combination of the list chosen uniformly at random; nullopt for an empty list.
  std::optional<lottery::TComb> RandomComb();
  void SeedRandom(uint32_t seed) { random_.seed(seed); }
  // After the stake dialog: "Создание ставки...", the append, then the check and the grid.
  bool AddStakeCommand(const stakes::TStakeRec& rec, int count);
  // After the multi-stake dialog: one record per combination in list order with the dialog's draw,
  // name and count; stops at the first failed append; checks after a successful last one.
  bool AddStakesCommand(const std::vector<lottery::TComb>& combs, int32_t draw, std::string_view name, int count);
  // "Удалить ставку": the delete confirmation, then the rows, the check and the grid.
  bool StakeDelCommand(int64_t first_row, int64_t last_row);
  // "Удалить по условию" with the dialog's answer.
  bool StakeFilterCommand(stakes::TMatchCompare cmp, int value);
  // "Удалить все ставки": the confirmation, the file emptied, then "Обновить рейтинг".
  bool StakeClearCommand();
  // "Удалить журналы ставок".
  void LogStakesDelete();

  // --- charts ---
  void StakesGraphDraws();
  // Matches (or profits) of the stakes named like the rating rows, over the last 100 checked draws.
  void StakesGraphByRating(const std::vector<int>& rating_rows, bool profits);
  void RatingsGraphOverlap(const std::vector<int>& rating_rows);

  // --- the rating ---
  const stakes::TRatingsArray& Rating() const { return rating_; }
  std::filesystem::path RatingPath() const;  // Kelmora_4r32.lrt
  // Start-up: reads the file ("Ошибка чтения файла рейтинга!" keeps what was read), then sorts
  // the view; the file itself is left as it is, but for the checks a killed run's journal adds. A
  // file that did not load whole is copied to "Kelmora_4r32.lrt.old" (when it can be read) and is
  // not written over until RatingsRefresh.
  void LoadRating();
  // Whether the rating file failed to load whole, so that saving would lose the rest of it.
  bool RatingIncomplete() const { return rating_incomplete_; }
  // Writes the file ("Ошибка записи в файл рейтинга!"), then refreshes the view. Within a batch
  // only the view is refreshed and the file is written at the batch's checkpoints. A rating that
  // did not load whole is not written (said once).
  void SaveRating();
  // A batch of checks (a script run): the rating is neither sorted nor written after each check,
  // only at each Checkpoint and when the batch ends, and the stakes file is flushed then too. The
  // view hears of the growing rating at most a few times a second. What the checks add between two
  // saves goes to the journal beside the rating (Kelmora_4r32.lrj) first, so a killed run loses
  // nothing of it: the next LoadRating adds it back. Ends however the run ends; nesting counts.
  void BeginBatch();
  void EndBatch();
  // The end of a pass: sorts and saves the rating, and the journal starts again from it.
  void Checkpoint();
  // The script runner's literal reference: StakeExists and checking read the whole file each time,
  // and a checked stake finds its rating row by comparing names one by one.
  void SetLiteralScans(bool on) {
    literal_ = on;
    if (File()) File()->SetLiteralScans(on);
  }
  std::filesystem::path JournalPath() const;  // Kelmora_4r32.lrj
  // Sorts by the column and direction, remembers them for the view, then saves.
  void SortRating(int column, bool descending);
  // The same for the view alone: sorts and remembers, the file is not written (a reading command).
  void SortRatingView(int column, bool descending);
  int RatingSortColumn() const { return sort_column_; }
  bool RatingSortDescending() const { return sort_descending_; }
  // "Обновить рейтинг": with a rating, asks first; rebuilds it from the checked stakes of the file.
  // Returns false when the user declined or it failed.
  bool RatingsRefresh();
  // Writes the CSV export ("Ошибка записи в файл \"%s\"!" on failure).
  bool RatingsExport(const std::filesystem::path& path);
  // Columns 0..17 of the view; 16 and 17 are the chance of the row's matches under fair draws and
  // that chance corrected for the rows compared (RatingPValues).
  std::string RatingCell(int row, int column) const;
  // Per row, the raw and the corrected p values (Holm's, or Benjamini-Hochberg's with the view-state
  // key RatingsPAdjust 1), worked out from the checked stakes of the file when first asked after a
  // change; unknown for a row whose stakes are not all in the file, and for every row while a
  // script runs (the file changes with every check then).
  struct PValues {
    std::vector<std::optional<double>> Raw, Adjusted;
  };
  const PValues& RatingPValues() const;
  // Status panel 5: "Рейтинг: %d".
  std::string RatingStatusText() const;

  // The stamp of the log lines ("yyyy.mm.dd hh:nn:ss", local time by default) and the log size
  // limit; tests replace both.
  std::function<std::string()> Clock;
  int64_t LogLimit = stakes::StakeLogLimit;

 private:
  stakes::TStakesFile* File() const;
  bool RewriteWithout(const std::function<bool(int64_t, const stakes::TStakeRec&)>& remove);
  void Changed();

  void AddToRating(const stakes::TStakeRec& rec);
  // Writes the rating file now; false (after the message) when it failed.
  bool WriteRating();
  // During a batch: the journal continues the rating file as just written (none when that failed).
  void RestartJournal(const stakes::TRatingBaseHash& written);
  // LoadRating: adds what a killed batch's journal holds; returns how many stakes.
  int RecoverFromJournal(const std::vector<uint8_t>& rating_bytes);
  void RatingViewChanged(bool throttled);

  Session& session_;
  stakes::TRatingsArray rating_;
  mutable std::optional<PValues> pvalues_;  // dropped at every change of the rating or the stakes
  mutable PValues unknown_pvalues_;         // what a running script's rating shows
  stakes::TRatingIndex rating_index_;
  std::unique_ptr<stakes::TRatingJournal> journal_;
  void FlushJournal();
  int64_t journal_pending_ = -1;  // the index whose checked record is being written
  int batch_ = 0;
  bool rating_unsaved_ = false;
  bool rating_unsorted_ = false;
  bool rating_incomplete_ = false;
  std::vector<uint8_t> rating_part_;  // a part of the rating file as a save encodes it, reused
  bool rating_refusal_shown_ = false;
  bool literal_ = false;
  std::chrono::steady_clock::time_point last_view_change_{};
  int sort_column_ = 3;
  bool sort_descending_ = true;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace kelmora::shell
