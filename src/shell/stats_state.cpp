/*
 * Keeps the statistics page's state: a registry of methods over the session's draws, the selector
 * lists built from it, the chosen entry, and the last table with the key and sort it was made
 * with. CalcStatTable and Compute both end in Calculate. Calculate may open or build the entry's
 * prefetch norm data, computes into the own table, sorts it and tells the host. A table handed
 * over by the variant engine is held as a shared pointer instead, and OwnTable copies it before
 * any change to it. Prefetch failures are reported through the session, and the calculation then
 * runs without norm data.
 */
#include "shell/stats_state.h"

#include <algorithm>

#include <fmt/format.h>

#include "shell/session.h"
#include "stats/registry.h"
#include "support/error.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

// Each message takes one argument, the prefetch file's path.
constexpr const char* OpenFailure = "Ошибка открытия файла данных для полного набора вариантов!\r\rИмя файла: {}";
constexpr const char* BuildFailure = "Ошибка создания файла данных для полного набора вариантов!\r\rИмя файла: {}";

// The Host's progress window and status line for a prefetch build.
class HostProgress : public stats::TProgressSink {
 public:
  explicit HostProgress(Session& session) : session_(session) {}
  // Opens the host's progress window with the given maximum and copies the text to the status
  // line.
  void Begin(std::string_view text, int maximum) override {
    session_.GetHost().ShowProgress(text, maximum, false);
    session_.SetStatusText(text);
  }
  void Status(std::string_view text) override { session_.SetStatusText(text); }
  // Pending host events are processed after each position change, before Cancelled is polled.
  void Step(int position) override {
    session_.GetHost().SetProgressPosition(position);
    session_.GetHost().ProcessEvents();
  }
  bool Cancelled() override { return session_.GetHost().ProgressCancelled(); }
  void End() override {
    session_.SetStatusText("");
    session_.GetHost().HideProgress();
  }

 private:
  Session& session_;
};

}  // namespace

// The registry is rebuilt before the filter-list file is read, so its favourites and captions
// apply to the fresh entries; the selectors are filled last to reflect them.
StatsState::StatsState(Session& session)
    : session_(session),
      list_(session.Draws(), session.Settings().Config, session.Settings().Shredding, stats::RegisteredClasses()) {
  list_.Rebuild();
  LoadFilterList(FilterListPath(), true);
  // The front end is not told: it asks for the lists once the Session is created.
  FillSelectorLists(false, false);
}

void StatsState::FillStatSelectors(bool reload, bool keep_selection) {
  FillSelectorLists(reload, keep_selection);
  session_.GetHost().ViewChanged(ViewId::StatSelectors);
}

// The chosen code is taken before a reload recreates the entries, and the position comes from the
// old lists. Example: with keep_selection, if the chosen method sat at position 2 and is gone
// after the reload, the entry now at position 2 is chosen. Without keep_selection, position 0 is
// chosen. If the old selection was not listed, position stays -1 and nothing is chosen.
void StatsState::FillSelectorLists(bool reload, bool keep_selection) {
  const std::string chosen = selected_ >= 0 && selected_ < list_.Count() ? list_.Items(selected_).Code() : "";
  int position = 0;
  if (keep_selection) {
    position = -1;
    for (size_t i = 0; i < selectors_.Stats.size(); ++i) {
      if (selectors_.Stats[i].Entry == selected_) position = static_cast<int>(i);
    }
  }
  if (reload) ReloadRegistry();
  selectors_ = stats::FillStatSelectors(list_);
  selected_ = -1;
  // Entries are made anew by a reload, so the chosen method is found again by its code.
  if (!chosen.empty()) {
    for (const auto& entry : selectors_.Stats) {
      if (support::SameText(list_.Items(entry.Entry).Code(), chosen)) {
        selected_ = entry.Entry;
        break;
      }
    }
  }
  if (selected_ < 0 && position >= 0 && position < static_cast<int>(selectors_.Stats.size()))
    selected_ = selectors_.Stats[static_cast<size_t>(position)].Entry;
}

// An out-of-range entry clears the selection, so later code can test selected_ < 0 alone.
void StatsState::SelectEntry(int entry) { selected_ = entry >= 0 && entry < list_.Count() ? entry : -1; }

std::unique_ptr<stats::TCustomStat> StatsState::CreateStatFromSelection(std::string_view control) const {
  // Fail throws, so list_.CreateStat never sees -1.
  if (selected_ < 0) support::Fail("Не выбран метод расчета статистики (cb: {})!", control);
  return list_.CreateStat(selected_);
}

bool StatsState::SelectCode(std::string_view code) {
  const int entry = list_.IndexOfCode(code);
  if (entry < 0) return false;
  SelectEntry(entry);
  return true;
}

int StatsState::WindowLength() const { return session_.MainView().DrawsStatLen; }

bool StatsState::SetWindowLength(int64_t length) {
  // The check runs on the 64-bit value, so lengths above the int32 range are refused rather than
  // wrapped by the cast.
  if (length < 1 || length > 2147483647) return false;
  session_.MainView().DrawsStatLen = static_cast<int32_t>(length);
  return true;
}

// Draw count, offset, window length and selected entry; a change in any of them makes
// CalcStatTable recompute.
stats::TStatCalcKey StatsState::CurrentKey() const {
  return {static_cast<int64_t>(session_.Draws().size()), session_.DrawsOffset(), WindowLength(), selected_};
}

bool StatsState::CalcStatTable(bool force) {
  const stats::TStatCalcKey key = CurrentKey();
  if (!force && key == key_) return false;
  Calculate(key, session_.MainView().SortedDraws, PrefetchsEnabled());
  return true;
}

// This also changes the page: the entry becomes the selection and a valid sort column replaces the
// page's sort.
stats::TStatCalcKey StatsState::RequestKey(const StatTableRequest& request) {
  if (request.Window < 1 || request.Window > 2147483647)
    support::Fail("Некорректное количество тиражей: {}!", request.Window);
  const int entry =
      request.Entry >= 0 && request.Entry < list_.Count() ? request.Entry : list_.IndexOfCode(request.Code);
  if (entry < 0) support::Fail("Метод расчета статистики \"{}\" не найден!", request.Code);
  selected_ = entry;
  if (request.SortColumn >= 0 && request.SortColumn < stats::StatColumnCount) {
    sort_column_ = request.SortColumn;
    sort_descending_ = request.Descending;
  }
  // Example: with 100 draws an offset of 250 becomes 99 and -5 becomes 0; with no draws last is 0,
  // so the offset is 0.
  const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(session_.Draws().size()) - 1);
  const auto offset = static_cast<int32_t>(std::clamp<int64_t>(request.Offset, 0, last));
  return {static_cast<int64_t>(session_.Draws().size()), offset, static_cast<int32_t>(request.Window), entry};
}

// The sort is always descending here, whatever the page's direction.
StatTableRequest StatsState::PartTableRequest(int draws_len, int sort_column) const {
  StatTableRequest request;
  request.Entry = SelectedEntry();
  request.Window = draws_len;
  request.Offset = session_.DrawsOffset();
  request.Sorted = session_.MainView().SortedDraws;
  request.Prefetch = PrefetchsEnabled();
  request.SortColumn = sort_column;
  request.Descending = true;
  return request;
}

const stats::TStatTable& StatsState::Compute(const StatTableRequest& request) {
  Calculate(RequestKey(request), request.Sorted, request.Prefetch);
  return table_;
}

// Without WindowSet only the selection and the weights change; the key, sort and table stay, and
// the host is not told.
void StatsState::ShowPartTable(const backtest::TShownTable& shown) {
  SelectEntry(shown.Entry);
  list_.ApplyCdl(shown.CdlOverride, shown.Cdl);
  if (!shown.WindowSet) return;
  SetWindowLength(shown.Window);
  sort_column_ = shown.SortColumn;
  sort_descending_ = shown.Descending;
  key_ = shown.Key;
  shared_.reset();
  // A failed or missing table empties the own table, and with shared_ reset Table() then shows it
  // empty.
  if (shown.Failed || !shown.Table) {
    table_.Clear();
  } else {
    shared_ = shown.Table;
  }
  session_.GetHost().ViewChanged(ViewId::StatsTable);
}

void StatsState::Calculate(const stats::TStatCalcKey& key, bool sorted, bool comparison) {
  // The key is stored even when nothing is computed, so an unchanged key does not recompute an
  // empty table again.
  key_ = key;
  shared_.reset();
  if (key.Selected < 0 || session_.Draws().empty()) {
    table_.Clear();
    session_.GetHost().ViewChanged(ViewId::StatsTable);
    return;
  }
  // The prefetch is opened before the busy scope, and a build it needs shows its own status text.
  std::optional<stats::TPrefetchData> prefetch = OpenPrefetch(key.Selected, comparison);
  {
    BusyGuard status(session_, "Анализ тиражей и расчет статистики...");
    stats::TStatTableInput in;
    in.List = &list_;
    in.Entry = key.Selected;
    in.DrawsOffset = key.DrawsOffset;
    in.WindowLength = key.WindowLength;
    in.Sorted = sorted;
    in.Prefetch = prefetch ? &*prefetch : nullptr;
    in.ShowTotalLine = session_.MainView().ShowTotalLine;
    in.DecimalSeparator = session_.DecimalSeparator();
    try {
      stats::CalcStatTable(in, table_);
    } catch (...) {
      table_.Clear();
      session_.GetHost().ViewChanged(ViewId::StatsTable);
      throw;
    }
    // Each fresh table is sorted by the page's current column and direction.
    stats::SortStatRows(table_.Rows, sort_column_, sort_descending_);
  }
  session_.GetHost().ViewChanged(ViewId::StatsTable);
}

// Call this before changing rows or the chart, so a table shared with the variant engine is never
// modified.
stats::TStatTable& StatsState::OwnTable() {
  if (shared_) {
    table_ = *shared_;
    shared_.reset();
  }
  return table_;
}

stats::TStatValues StatsState::RowValues(int r) const {
  const auto& rows = Table().Rows;
  if (r < 0 || r >= static_cast<int>(rows.size())) return stats::RowToStatValues(nullptr);
  return stats::RowToStatValues(&rows[static_cast<size_t>(r)]);
}

// Example: sorted by column 1, a click on 3 sorts 3 ascending; a second click on 3 sorts it
// descending.
void StatsState::ClickColumn(int column) {
  if (column == sort_column_) {
    SetSort(column, !sort_descending_);
  } else {
    SetSort(column, false);
  }
}

void StatsState::SetSort(int column, bool descending) {
  // An invalid column changes nothing and does not notify the host.
  if (column < 0 || column >= stats::StatColumnCount) return;
  sort_column_ = column;
  sort_descending_ = descending;
  stats::SortStatRows(OwnTable().Rows, sort_column_, sort_descending_);
  session_.GetHost().ViewChanged(ViewId::StatsTable);
}

bool StatsState::PrefetchsEnabled() const { return session_.MainView().PrefetchsEnabled; }

void StatsState::SetComparisonMode(bool enabled) { session_.MainView().PrefetchsEnabled = enabled; }

// The key does not depend on this option, so the recompute is forced; only missing files are built
// (force false, no groups).
void StatsState::TogglePrefetchsEnabled() {
  BusyGuard busy(session_);
  auto& view = session_.MainView();
  view.PrefetchsEnabled = !view.PrefetchsEnabled;
  session_.WriteViewSwitch("PrefetchsEnabled", view.PrefetchsEnabled ? 1 : 0);
  BuildAllPrefetches(false, 0);
  CalcStatTable(true);
}

void StatsState::ToggleShowTotalLine() {
  BusyGuard status(session_, "Создание графиков...");
  auto& view = session_.MainView();
  view.ShowTotalLine = !view.ShowTotalLine;
  session_.WriteViewSwitch("ShowTotalLine", view.ShowTotalLine ? 1 : 0);
  // The chart is dropped from the own table before the forced recompute.
  OwnTable().Chart = {};
  CalcStatTable(true);
}

std::optional<stats::TPrefetchData> StatsState::OpenPrefetch(int entry, bool comparison) {
  // Without comparison, a valid entry or a norm, no file is read or built.
  if (!comparison || entry < 0 || entry >= list_.Count() || !list_.HasNorm(entry)) return std::nullopt;
  const auto path = stats::PrefetchPath(session_.Options().DataDir, list_.Items(entry).Code());
  if (support::FileExists(path)) {
    std::optional<stats::TPrefetchData> data;
    // A failed read is reported and returns nullopt without trying a build.
    if (!session_.Reported(fmt::format(OpenFailure, path.string()), [&] {
          std::vector<uint8_t> bytes = support::ReadFileBytes(path);
          if (!bytes.empty()) data = stats::DecodePrefetch(bytes);
        }))
      return std::nullopt;
    // An empty file or data that does not decode falls through to building the file anew.
    if (data) return data;
  }
  return BuildPrefetchData(entry);
}

bool StatsState::BuildPrefetch(int entry) { return BuildPrefetchData(entry).has_value(); }

std::optional<stats::TPrefetchData> StatsState::BuildPrefetchData(int entry) {
  const auto path = stats::PrefetchPath(session_.Options().DataDir, list_.Items(entry).Code());
  BusyGuard status(session_, fmt::format("Создание файла предварительной выборки {}...", path.filename().string()));
  std::optional<stats::TPrefetchData> data;
  // After a reported build failure data stays empty, so callers get nullopt.
  session_.Reported(fmt::format(BuildFailure, path.string()),
                    [&] { data = stats::BuildPrefetch(list_, entry, session_.Options().DataDir); });
  return data;
}

int StatsState::BuildAllPrefetches(bool force, stats::TGroupSet groups) {
  BusyGuard busy(session_);
  HostProgress progress(session_);
  const auto failures = stats::BuildAllPrefetches(list_, session_.Options().DataDir, force, PrefetchsEnabled(),
                                                  groups, &progress);
  // Each failure is shown in its own message: the build-failure text with the path, then the
  // failure's text.
  for (const auto& f : failures) {
    session_.GetHost().ShowError(fmt::format("{}\r\r{}", fmt::format(BuildFailure, f.Path.string()), f.Text));
  }
  return static_cast<int>(failures.size());
}

}  // namespace kelmora::shell
