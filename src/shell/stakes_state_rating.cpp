// The rating half of StakesState: its file, sort, refresh, export, view texts, and the charts of
// stakes and rating rows.

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "lottery/comb_ops.h"
#include "shell/script_runner.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "stakes/significance.h"
#include "support/error.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

constexpr const char* TooFewDraws =
    "Для построения графиков необходимо, чтобы в выделенном диапазоне данных было более одного тиража!";
constexpr uint32_t Green = 0x008000, Blue = 0x0000FF, Red = 0xFF0000, Grey = 0x808080;

double MoneyValue(lottery::Currency amount) { return static_cast<double>(amount) / 10000.0; }

class StatusScope {
 public:
  StatusScope(Session& session, std::string_view text) : session_(session) { session_.SetStatusText(text); }
  ~StatusScope() { session_.SetStatusText(""); }
  StatusScope(const StatusScope&) = delete;
  StatusScope& operator=(const StatusScope&) = delete;

 private:
  Session& session_;
};

}  // namespace

std::filesystem::path StakesState::RatingPath() const { return session_.DataPath(fmt::format("{}.lrt", ProgramName)); }

std::filesystem::path StakesState::JournalPath() const { return session_.DataPath(fmt::format("{}.lrj", ProgramName)); }

std::string StakesState::RatingStatusText() const { return fmt::format("Рейтинг: {}", rating_.size()); }

void StakesState::AddToRating(const stakes::TStakeRec& rec) {
  pvalues_.reset();
  if (literal_) {
    stakes::AddStakeToRating(rating_, rec);
  } else {
    rating_index_.Add(rating_, rec);
  }
}

void StakesState::LoadRating() {
  int recovered = -1;
  {
    StatusScope status(session_, "Загрузка файла рейтинга...");
    std::string problem;
    rating_ = stakes::ReadRatingFile(RatingPath(), &problem);
    rating_index_.Invalidate();
    pvalues_.reset();
    rating_incomplete_ = !problem.empty();
    rating_refusal_shown_ = false;
    if (rating_incomplete_) {
      // What could be read of it is kept beside it before anything else happens to the file.
      std::string kept;
      try {
        const auto bytes = support::ReadFileBytes(RatingPath(), stakes::RatingFileLimit);
        if (!bytes.empty()) {
          support::WriteFileAtomic(std::filesystem::path(RatingPath().string() + ".old"), bytes);
          kept = fmt::format("\r\rКопия файла сохранена как \"{}.old\".", RatingPath().filename().string());
        }
      } catch (const std::exception&) {
      }
      session_.GetHost().ShowError(fmt::format("Ошибка чтения файла рейтинга!\r\r{}{}", problem, kept));
    } else if (support::FileExists(JournalPath())) {
      try {
        recovered = RecoverFromJournal(support::FileExists(RatingPath())
                                           ? support::ReadFileBytes(RatingPath(), stakes::RatingFileLimit)
                                           : std::vector<uint8_t>{});
      } catch (const std::exception& e) {
        session_.GetHost().ShowError(fmt::format("Ошибка чтения файла рейтинга!\r\r{}", e.what()));
      }
    }
  }
  SortRatingView(sort_column_, sort_descending_);
  // What a killed run's journal gave the rating is saved at once (the one write of a start); then,
  // or when it continued another rating, the journal has done its work.
  if (recovered > 0) SaveRating();
  if (recovered == 0 || (recovered > 0 && !rating_unsaved_)) {
    std::error_code ec;
    std::filesystem::remove(JournalPath(), ec);
  }
}

void StakesState::SortRatingView(int column, bool descending) {
  sort_column_ = column;
  sort_descending_ = descending;
  stakes::SortRating(rating_, column, descending);
  rating_index_.Invalidate();
  pvalues_.reset();
  session_.GetHost().ViewChanged(ViewId::Rating);
}

int StakesState::RecoverFromJournal(const std::vector<uint8_t>& rating_bytes) {
  // Only the holder of the data folder may tell which journalled checks reached the stakes file
  // (a reader may meet the journal of a run going on).
  if (!File() || session_.StakesFileReadOnly()) return -1;
  const auto content = stakes::ReadRatingJournal(JournalPath(), rating_bytes);
  if (!content) return 0;  // it continues another rating: a save completed after it
  int added = 0;
  for (const auto& entry : content->Stakes) {
    if (entry.Cancelled) continue;
    if (entry.Generation == content->Generations - 1) {
      if (entry.Index < 0 || entry.Index >= File()->Count()) continue;
      switch (stakes::ClassifyJournalRecord(File()->Read(entry.Index), entry.Stake)) {
        case stakes::TJournalRecord::Checked: break;
        case stakes::TJournalRecord::Torn:
          // Marked checked with the check's other bytes missing: it would never be checked again.
          File()->CompleteCheck(entry.Index, entry.Stake);
          break;
        case stakes::TJournalRecord::NotChecked:
        case stakes::TJournalRecord::Other: continue;
      }
    }
    AddToRating(entry.Stake);
    ++added;
  }
  if (added > 0) session_.SetStatusText(fmt::format("Рейтинг восстановлен: добавлено проверенных ставок: {}", added));
  return added;
}

bool StakesState::WriteRating() {
  if (rating_incomplete_) {
    // Writing now would replace the records that could not be read with none.
    if (!rating_refusal_shown_)
      session_.GetHost().ShowError(fmt::format(
          "Файл рейтинга \"{}\" прочитан не полностью, поэтому он не будет перезаписан. Чтобы построить рейтинг "
          "заново по текущим ставкам, выполните \"Обновить рейтинг\".",
          RatingPath().string()));
    rating_refusal_shown_ = true;
    return false;
  }
  StatusScope status(session_, "Сохранение файла рейтинга...");
  try {
    // The rating saved counts only stakes whose checked records are in the stakes file.
    if (File()) File()->Flush();
    // Within a batch the journal keeps what a kill would lose, so the saves of its passes are not
    // flushed to disk one by one; the save that ends it is.
    stakes::TRatingBaseHash written;
    stakes::WriteRatingFile(RatingPath(), rating_, batch_ > 0 ? support::FileFlush::Later : support::FileFlush::Now,
                            rating_part_, written);
    if (batch_ > 0) RestartJournal(written);
    return true;
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка записи в файл рейтинга!\r\r{}", e.what()));
    return false;
  }
}

void StakesState::RestartJournal(const stakes::TRatingBaseHash& written) {
  journal_.reset();
  try {
    journal_ = std::make_unique<stakes::TRatingJournal>(JournalPath(), written);
  } catch (const std::exception& e) {
    // The run goes on; only what a kill would lose until the next save is at stake.
    std::error_code ec;
    std::filesystem::remove(JournalPath(), ec);
    session_.GetHost().ShowError(fmt::format("Ошибка записи в файл рейтинга!\r\r{}", e.what()));
  }
}

void StakesState::FlushJournal() {
  if (!journal_) return;
  try {
    journal_->Flush();
  } catch (const std::exception& e) {
    // As when it cannot be started: the run goes on without it.
    journal_.reset();
    std::error_code ec;
    std::filesystem::remove(JournalPath(), ec);
    session_.GetHost().ShowError(fmt::format("Ошибка записи в файл рейтинга!\r\r{}", e.what()));
  }
}

void StakesState::RatingViewChanged(bool throttled) {
  const auto now = std::chrono::steady_clock::now();
  if (throttled && now - last_view_change_ < std::chrono::milliseconds(250)) return;
  last_view_change_ = now;
  session_.GetHost().ViewChanged(ViewId::Rating);
}

void StakesState::SaveRating() {
  if (batch_ > 0) {
    rating_unsaved_ = true;
    RatingViewChanged(true);
    return;
  }
  rating_unsaved_ = !WriteRating();
  RatingViewChanged(false);
}

void StakesState::BeginBatch() {
  if (batch_++ > 0) return;
  if (File()) {
    File()->SetSyncDeferred(true);
    // What the journal holds reaches the system before the checked records it speaks of.
    File()->SetBeforeFileWrite([this] { FlushJournal(); });
  }
  // The journal continues the rating file as it is written here.
  if (!literal_) WriteRating();
}

void StakesState::Checkpoint() {
  if (batch_ == 0 || (!rating_unsorted_ && !rating_unsaved_)) return;
  {
    StatusScope status(session_, "Сортировка рейтинга...");
    stakes::SortRating(rating_, sort_column_, sort_descending_);
    rating_index_.Invalidate();
    pvalues_.reset();
  }
  rating_unsorted_ = false;
  if (WriteRating()) rating_unsaved_ = false;
  RatingViewChanged(false);
}

void StakesState::EndBatch() {
  if (batch_ == 0 || --batch_ > 0) return;
  if (File()) {
    try {
      File()->SetSyncDeferred(false);
    } catch (const std::exception& e) {
      session_.GetHost().ShowError(fmt::format("Ошибка проверки ставок!\r\r{}", e.what()));
    }
  }
  const bool journal_open = journal_ != nullptr;
  bool saved = true;
  if (rating_unsorted_) {
    SortRating(sort_column_, sort_descending_);  // saves, outside the batch now
    saved = !rating_unsaved_;
  } else if (rating_unsaved_) {
    SaveRating();
    saved = !rating_unsaved_;
  }
  rating_unsorted_ = false;
  journal_.reset();
  // A failed save keeps the journal: it still continues the rating file on disk.
  if (journal_open && saved) {
    std::error_code ec;
    std::filesystem::remove(JournalPath(), ec);
  }
}

void StakesState::SortRating(int column, bool descending) {
  sort_column_ = column;
  sort_descending_ = descending;
  {
    StatusScope status(session_, "Сортировка рейтинга...");
    stakes::SortRating(rating_, column, descending);
    rating_index_.Invalidate();
    pvalues_.reset();
  }
  SaveRating();
}

bool StakesState::RatingsRefresh() {
  if (!rating_.empty() &&
      !session_.GetHost().Confirm("Пересчитать рейтинг только по текущим ставкам?\r\r"
                                  "Накопленные ранее данные по удаленным ставкам будут потеряны.")) {
    return false;
  }
  bool ok = true;
  {
    StatusScope status(session_, "Обновление рейтинга...");
    rating_.clear();
    rating_index_.Clear();
    pvalues_.reset();
    // Rebuilt from the stakes, the rating replaces whatever the file held (its copy is ".old").
    rating_incomplete_ = false;
    try {
      if (!File()) support::Fail("Файл ставок не открыт!");
      for (int64_t i = 0; i < File()->Count(); ++i) {
        const auto rec = File()->Read(i);
        if (rec.DrawNumber >= 0 && rec.Checked) AddToRating(rec);
      }
    } catch (const std::exception& e) {
      ok = false;
      session_.GetHost().ShowError(fmt::format("Ошибка обновления рейтинга!\r\r{}", e.what()));
    }
  }
  SortRating(sort_column_, sort_descending_);
  return ok;
}

bool StakesState::RatingsExport(const std::filesystem::path& path) {
  StatusScope status(session_, "Экспорт в CSV-файл...");
  try {
    const auto& p = RatingPValues();
    support::WriteFileAtomic(path, stakes::RatingsCsv(rating_, session_.DecimalSeparator(), &p.Raw, &p.Adjusted));
    return true;
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка записи в файл \"{}\"!\r\r{}", path.string(), e.what()));
    return false;
  }
}

const StakesState::PValues& StakesState::RatingPValues() const {
  if (session_.Runner().Running() && !session_.Runner().RunningElsewhere()) {
    // The file changes with every check of a run: unknown until it ends.
    if (unknown_pvalues_.Raw.size() != rating_.size()) {
      unknown_pvalues_.Raw.assign(rating_.size(), std::nullopt);
      unknown_pvalues_.Adjusted = unknown_pvalues_.Raw;
    }
    return unknown_pvalues_;
  }
  if (pvalues_ && pvalues_->Raw.size() == rating_.size()) return *pvalues_;
  PValues p;
  p.Raw.assign(rating_.size(), std::nullopt);
  if (File()) {
    try {
      std::vector<stakes::TStakeRec> recs;
      recs.reserve(static_cast<size_t>(File()->Count()));
      for (int64_t i = 0; i < File()->Count(); ++i) recs.push_back(File()->Read(i));
      p.Raw = stakes::RatingPValues(rating_, recs);
    } catch (const std::exception&) {
      p.Raw.assign(rating_.size(), std::nullopt);  // unknown, as for rows whose stakes are gone
    }
  }
  p.Adjusted = session_.MainView().RatingsPAdjust == 1 ? stakes::BenjaminiHochbergAdjust(p.Raw) : stakes::HolmAdjust(p.Raw);
  pvalues_ = std::move(p);
  return *pvalues_;
}

std::string StakesState::RatingCell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rating_.size())) return "# bad data #";
  if (column == stakes::RatingColumnCount || column == stakes::RatingColumnCount + 1) {
    const auto& p = RatingPValues();
    return stakes::PValueCell((column == stakes::RatingColumnCount ? p.Raw : p.Adjusted)[static_cast<size_t>(row)],
                              session_.DecimalSeparator());
  }
  return stakes::RatingCellText(rating_[static_cast<size_t>(row)], column, session_.MainView().RatingsEffMode,
                                session_.DecimalSeparator());
}

void StakesState::StakesGraphDraws() {
  StatusScope status(session_, "Создание графиков...");
  lottery::TProfitDrawArray per_draw;
  try {
    for (int64_t i = 0; File() && i < File()->Count(); ++i) {
      const auto rec = File()->Read(i);
      if (rec.DrawNumber >= 0) lottery::AddProfitDraw(per_draw, rec.DrawNumber, rec.Profit);
    }
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка чтения записи из файла ставок!\r\r{}", e.what()));
    return;
  }
  if (per_draw.empty()) {
    session_.GetHost().ShowInformation(TooFewDraws);
    return;
  }
  lottery::Currency total = 0;
  for (const auto& d : per_draw) total += d.Profit;
  const double average = MoneyValue(total) / static_cast<double>(per_draw.size());
  support::ChartData chart;
  chart.Title = "График суммарного профита ставок по тиражам";
  lottery::Currency running = 0;
  for (const auto& d : per_draw) {
    running += d.Profit;
    chart.AddPoint(d.Draw, "Суммарный профит ставок по тиражу", MoneyValue(d.Profit), false, true, Green);
    chart.AddPoint(d.Draw, "Среднее значение", average, false, false, Blue);
    chart.AddPoint(d.Draw, "Накопленное значение", MoneyValue(running), false, false, Red);
  }
  // "Отображать метки на графиках" shows and hides the profit of each draw.
  chart.Series.front().Switchable = true;
  session_.GetHost().ShowChart(chart);
}

void StakesState::StakesGraphByRating(const std::vector<int>& rating_rows, bool profits) {
  StatusScope status(session_, "Создание графиков...");
  std::vector<std::string> names;
  for (int row : rating_rows)
    if (row >= 0 && row < static_cast<int>(rating_.size())) names.push_back(rating_[static_cast<size_t>(row)].Name);
  // The records of the last 100 distinct draws among the checked stakes, oldest first.
  std::vector<stakes::TStakeRec> recs;
  std::set<int32_t> draws;
  try {
    for (int64_t i = File() ? File()->Count() - 1 : -1; !names.empty() && i >= 0; --i) {
      auto rec = File()->Read(i);
      if (!rec.Checked || rec.DrawNumber <= 0) continue;
      if (!draws.count(rec.DrawNumber) && draws.size() == 100) break;
      draws.insert(rec.DrawNumber);
      recs.push_back(std::move(rec));
    }
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(fmt::format("Ошибка чтения записи из файла ставок!\r\r{}", e.what()));
    return;
  }
  if (names.empty() || draws.size() < 2) {
    session_.GetHost().ShowInformation(TooFewDraws);
    return;
  }
  support::ChartData chart;
  chart.Title = profits ? "График профита для всех ставок по тиражам"
                        : "График количества совпадений для всех ставок по тиражам";
  for (auto it = recs.rbegin(); it != recs.rend(); ++it) {
    if (it->Matches < 0) continue;
    for (const auto& name : names) {
      if (!support::SameText(it->Name, name)) continue;
      chart.AddPoint(it->DrawNumber, name, profits ? MoneyValue(it->Profit) : it->Matches, true, false, 0);
      break;
    }
  }
  // Stakes of one name from several runs lie in the file run after run: each line goes through
  // its draws in order instead of jumping back at every run.
  for (auto& series : chart.Series)
    std::stable_sort(series.Points.begin(), series.Points.end(),
                     [](const support::ChartPoint& a, const support::ChartPoint& b) { return a.X < b.X; });
  session_.GetHost().ShowChart(chart);
}

void StakesState::RatingsGraphOverlap(const std::vector<int>& rating_rows) {
  StatusScope status(session_, "Создание графиков...");
  std::vector<const stakes::TRatingRec*> rows;
  for (int row : rating_rows)
    if (row >= 0 && row < static_cast<int>(rating_.size())) rows.push_back(&rating_[static_cast<size_t>(row)]);
  if (rows.empty()) return;
  int32_t most = 0;
  for (const auto* r : rows) most = std::max(most, r->Count);
  support::ChartData chart;
  chart.Title = "График количества совпадений для выделенных строк рейтинга";
  const auto& chance = lottery::MatchDistribution();
  for (int i = 0; i < 5; ++i)
    chart.AddPoint(i, "Нормальные значения", static_cast<double>(chance[i].Count) * most / 4096.0, true, false, Grey);
  for (const auto* r : rows) {
    // Rows whose names differ only in case would share one series; each row keeps its own.
    support::ChartSeries series;
    series.Title = r->Name;
    series.ShowMarkers = true;
    for (int i = 0; i < 5; ++i) series.Points.push_back({i, {}, static_cast<double>(r->ByMatches[i])});
    chart.Series.push_back(std::move(series));
  }
  session_.GetHost().ShowChart(chart);
}

}  // namespace kelmora::shell
