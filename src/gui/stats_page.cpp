/*
 * Builds the statistics page: a bar holding the statistic selector, a window-length spin box and
 * command buttons, above a splitter holding the statistics table and its chart. The user's choices
 * go to the Session's statistics component, which computes the table. Refresh then reloads the
 * model, fits the columns, sets the sort indicator and rebuilds the chart. The page installs its
 * command handlers in CommandActions, and it saves and restores column widths, sort and the chosen
 * statistic through ViewState. Two members separate automatic widths from the user's: own_resize_
 * marks the page's own resizes, and user_widths_, once set, stops automatic fitting.
 */
#include "gui/stats_page.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QStyle>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/chart_window.h"
#include "gui/command_actions.h"
#include "gui/menu_layout.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "gui/stats_model.h"
#include "gui/table_sizing.h"
#include "gui/xlsx_export.h"
#include "shell/combs_state.h"
#include "shell/session.h"
#include "shell/stats_state.h"
#include "shell/view_state.h"

namespace kelmora::gui {

using shell::CommandId;

namespace {

constexpr const char* TableName = "lvDrawsStat";
// The view-state key of the chosen statistic's code.
constexpr const char* StatCodeKey = "DrawsStatCode";
// Width given to a norm column when it is shown again, and recorded as its default while it is
// hidden.
constexpr int NormColumnWidth = 80;
// Columns shown only while prefetches are enabled.
constexpr int NormColumns[] = {3, 4, 5};

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

}  // namespace

StatsPage::StatsPage(QWidget* parent, shell::Session& session, QtHost& host, CommandActions& commands,
                     const FileChooser& choose_file)
    : QWidget(parent), session_(session), host_(host), commands_(commands), choose_file_(choose_file) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout();
  selector_ = new QComboBox(this);
  selector_->setObjectName(QStringLiteral("cbDrawsStatType"));
  selector_->setMinimumContentsLength(12);
  selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SetHint(selector_, Tr("Вид расчета статистики"));
  bar->addWidget(selector_, 1);
  length_ = new QSpinBox(this);
  length_->setObjectName(QStringLiteral("edDrawsStatLen"));
  length_->setRange(1, 2147483647);
  length_->setValue(stats::DefaultWindowLength);
  length_->setMinimumWidth(80);
  SetHint(length_, Tr("Количество тиражей, использующихся для расчета статистики"));
  length_->installEventFilter(this);
  bar->addWidget(length_);
  // Buttons are made only for commands that already have an action. Each button shares its action,
  // so its enabled state and caption follow the action.
  for (const MenuItem& item : PlaceItems(Place::StatsButtons)) {
    const CommandId id = item.Id;
    if (QAction* action = commands_.Action(id)) {
      auto* button = new QToolButton(this);
      // The manager's long caption would widen the page past a 900-pixel window: it shows as an
      // icon with its caption in the tooltip.
      const bool icon_only = id == CommandId::FiltersManager;
      if (icon_only && action->icon().isNull()) action->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
      button->setDefaultAction(action);
      button->setToolButtonStyle(icon_only ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
      bar->addWidget(button);
    }
  }
  layout->addLayout(bar);

  splitter_ = new QSplitter(Qt::Vertical, this);
  model_ = new StatsModel(session_, this);
  table_ = new QTableView(splitter_);
  table_->setObjectName(QString::fromLatin1(TableName));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(20);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* header = table_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setDefaultSectionSize(60);
  header->resizeSection(0, 110);
  FitColumnsToHeader(*header);

  chart_view_ = new QChartView(splitter_);
  chart_view_->setObjectName(QStringLiteral("chDrawsStat"));
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  chart_view_->setMinimumHeight(160);
  splitter_->addWidget(table_);
  splitter_->addWidget(chart_view_);
  splitter_->setStretchFactor(0, 1);
  // The chart gets the saved DrawsStatHeight plus 100, never less than its 160-pixel minimum. The
  // table takes any extra space through its stretch factor.
  splitter_->setSizes({300, std::max(160, session_.MainView().DrawsStatHeight + 100)});
  layout->addWidget(splitter_, 1);

  connect(selector_, &QComboBox::currentIndexChanged, this, &StatsPage::OnSelectorChanged);
  // Changing the length only stores it. Calculation follows Enter in the spin box or the
  // calculation command.
  connect(length_, &QSpinBox::valueChanged, this, [this](int value) { session_.Stats().SetWindowLength(value); });
  connect(header, &QHeaderView::sectionResized, this, [this] {
    // Resizes made while own_resize_ is above zero are the page's own. Any other resize marks the
    // widths as the user's from then on.
    if (!own_resize_) user_widths_ = true;
  });
  // A click only asks the Session to sort. The indicator follows in Refresh.
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) { session_.Stats().ClickColumn(column); });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  // F7 and Ctrl+F7 go to the table's commands while it has the focus: its owners are recomputed.
  table_->installEventFilter(this);
  // The Session's selector lists were made anew (favourites, captions, settings).
  connect(&host_, &QtHost::SessionViewChanged, this, [this](shell::ViewId view) {
    if (view == shell::ViewId::StatSelectors) FillSelector();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit SelectionChanged(); });
  connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    commands_.Update();
    commands_.FillMenu(&menu, StatsTableContextMenu());
    menu.exec(table_->viewport()->mapToGlobal(pos));
  });
  connect(chart_view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    commands_.Update();
    commands_.FillMenu(&menu, StatsChartContextMenu());
    menu.exec(chart_view_->mapToGlobal(pos));
  });
  RegisterCommands();
  ShowNormColumns();
}

void StatsPage::RegisterCommands() {
  commands_.SetHandler(CommandId::DrawsStatCalc, [this] {
    // Stores the spin box's length, then forces a calculation by passing true. A failure is shown
    // as an error and goes no further.
    session_.Stats().SetWindowLength(length_->value());
    try {
      session_.Stats().CalcStatTable(true);
    } catch (const std::exception& e) {
      host_.ShowError(e.what());
    }
  });
  commands_.SetHandler(CommandId::DrawsStatePrefetchsEnabled, [this] { session_.Stats().TogglePrefetchsEnabled(); });
  commands_.SetHandler(CommandId::DrawsStatShowTotalLine, [this] { session_.Stats().ToggleShowTotalLine(); });
  commands_.SetHandler(CommandId::DrawsStatExportToExcel, [this] { ExportXlsx(); });
  commands_.SetHandler(CommandId::StatFilter_Include, [this] { ApplyFilter(false); });
  commands_.SetHandler(CommandId::StatFilter_Exclude, [this] { ApplyFilter(true); });
}

void StatsPage::FillSelector() {
  // Blocking signals keeps clear and addItem from calling OnSelectorChanged, which would select an
  // entry and recompute while the list is only half built.
  const QSignalBlocker block(selector_);
  selector_->clear();
  const auto& stats = session_.Stats();
  int current = -1;
  for (const auto& entry : stats.Selectors().Stats) {
    // Each item stores its entry number as data. If the selected entry is not listed, current
    // stays -1 and the combo shows nothing.
    if (entry.Entry == stats.SelectedEntry()) current = selector_->count();
    selector_->addItem(Tr(entry.Text), entry.Entry);
  }
  selector_->setCurrentIndex(current);
  length_->setValue(stats.WindowLength());
}

void StatsPage::OnSelectorChanged(int position) {
  // Position -1, from an emptied combo, clears the selected entry.
  session_.Stats().SelectEntry(position < 0 ? -1 : selector_->itemData(position).toInt());
  // Actions are updated for the new entry before calculating. CalcIfEnabled checks the Session's
  // command state on its own.
  commands_.Update();
  CalcIfEnabled();
}

void StatsPage::CalcIfEnabled() {
  // Calculates, passing false, only when the calculation command is enabled for the current state.
  // Errors are shown rather than thrown on.
  if (!shell::CommandEnabled(CommandId::DrawsStatCalc, shell::CommandStateOf(session_))) return;
  try {
    session_.Stats().CalcStatTable(false);
  } catch (const std::exception& e) {
    host_.ShowError(e.what());
  }
}

bool StatsPage::eventFilter(QObject* watched, QEvent* event) {
  // Focus changes of the table are announced as selection changes, so owners of the commands
  // re-evaluate them.
  if (watched == table_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    emit SelectionChanged();
  if (watched == length_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // interpretText commits the typed text to value() before it is stored. The calculation runs
      // only when SetWindowLength returns true, and returning true here stops the key from going
      // any further.
      length_->interpretText();
      if (session_.Stats().SetWindowLength(length_->value())) CalcIfEnabled();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void StatsPage::ShowNormColumns() {
  const bool shown = session_.MainView().PrefetchsEnabled;
  // own_resize_ is a counter, so nested resizes by the page still count as its own.
  ++own_resize_;
  for (int column : NormColumns) {
    const bool was_hidden = table_->isColumnHidden(column);
    table_->setColumnHidden(column, !shown);
    // A column shown again gets at least NormColumnWidth, or its header's size hint if that is
    // wider.
    if (shown && was_hidden) {
      auto* header = table_->horizontalHeader();
      header->resizeSection(column, std::max(NormColumnWidth, header->sectionSizeHint(column)));
    }
  }
  --own_resize_;
}

void StatsPage::Refresh() {
  model_->Refresh();
  ShowNormColumns();
  // Until the user sets widths of their own, the columns follow what they show.
  if (!user_widths_ && model_->rowCount() > 0) {
    ++own_resize_;
    FitColumns(*table_);
    --own_resize_;
  }
  const auto& stats = session_.Stats();
  // The indicator follows the Session's sort state, which is set by column clicks or by restored
  // view state.
  table_->horizontalHeader()->setSortIndicator(stats.SortColumn(),
                                               stats.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  // The new chart is set before the old one is deleted. QChartView releases a replaced chart
  // without deleting it, and deleting the old chart first would leave the view pointing at freed
  // memory.
  QChart* old = chart_view_->chart();
  QChart* chart = BuildChart(stats.Table().Chart);
  // The legend is shown only when the chart has series.
  chart->legend()->setVisible(!stats.Table().Chart.Series.empty());
  // The measured values are drawn with magenta point outlines over the green line.
  const auto series = chart->series();
  if (!series.isEmpty()) {
    if (auto* line = qobject_cast<QLineSeries*>(series.front())) {
      line->setMarkerSize(4);
      line->setBrush(QColor(0xFF, 0x00, 0xFF));
    }
  }
  chart_view_->setChart(chart);
  delete old;
}

std::vector<int> StatsPage::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// is_delete is false for include and true for exclude. The selected rows go to the combination
// list in ascending order.
void StatsPage::ApplyFilter(bool is_delete) { session_.Combs().ApplyStatFilter(SelectedRows(), is_delete); }

void StatsPage::ExportXlsx() {
  QString path = choose_file_(Tr("Экспорт статистики в Microsoft Excel"), Tr("Книга Excel (*.xlsx)"), true);
  // An empty path means the choice was cancelled.
  if (path.isEmpty()) return;
  // The extension test ignores case, so "a.XLSX" is kept as it is and "a" becomes "a.xlsx".
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  // The busy state lasts until the export call returns.
  shell::BusyGuard busy(session_, "Экспорт в Microsoft Excel...");
  session_.Reported("", [&] { ExportModelToXlsx(*model_, Tr("Статистика"), path); });
}

void StatsPage::RestoreViewState(const shell::ViewState& view) {
  std::vector<int32_t> defaults;
  auto* header = table_->horizontalHeader();
  // Defaults are the current widths, with NormColumnWidth for hidden columns so a hidden column
  // never contributes a width of 0.
  for (int i = 0; i < header->count(); ++i) defaults.push_back(header->isSectionHidden(i) ? NormColumnWidth : header->sectionSize(i));
  const auto columns = view.RestoreColumns(shell::MainWindowSection, TableName, header->count(), defaults);
  ++own_resize_;
  // Zero or negative stored widths, as saved for hidden columns, are skipped and the current width
  // is kept.
  for (int i = 0; i < static_cast<int>(columns.Widths.size()) && i < header->count(); ++i)
    if (columns.Widths[static_cast<size_t>(i)] > 0) header->resizeSection(i, columns.Widths[static_cast<size_t>(i)]);
  --own_resize_;
  // Widths that differ from the defaults count as the user's, so Refresh will not refit them.
  if (columns.Widths != defaults) user_widths_ = true;
  // A nonzero stored flag means descending, matching the 1 that SaveViewState writes.
  if (columns.Sort) session_.Stats().SetSort(columns.Sort->first, columns.Sort->second != 0);
  // Applied again after the widths so hidden norm columns follow the prefetch setting.
  ShowNormColumns();
  // The statistic chosen when the program was closed, found by its code (entries are renumbered
  // when the favourites change).
  const std::string code = view.ReadString(shell::MainWindowSection, StatCodeKey, "");
  const int entry = code.empty() ? -1 : session_.Stats().List().IndexOfCode(code);
  // An unknown code, or an entry missing from the combo, leaves the selection unchanged. A match
  // triggers OnSelectorChanged and, through it, a calculation if the command is enabled.
  if (const int position = entry < 0 ? -1 : selector_->findData(entry); position >= 0) selector_->setCurrentIndex(position);
}

void StatsPage::SaveViewState(shell::ViewState& view) const {
  shell::TListColumns columns;
  const auto* header = table_->horizontalHeader();
  // Hidden columns are saved as 0, which RestoreViewState skips.
  for (int i = 0; i < header->count(); ++i) columns.Widths.push_back(header->isSectionHidden(i) ? 0 : header->sectionSize(i));
  columns.Sort = std::make_pair(session_.Stats().SortColumn(), session_.Stats().SortDescending() ? 1 : 0);
  view.SaveColumns(shell::MainWindowSection, TableName, columns);
  const int entry = session_.Stats().SelectedEntry();
  // No selection is saved as an empty code, which RestoreViewState reads as no entry.
  view.WriteString(shell::MainWindowSection, StatCodeKey, entry < 0 ? std::string() : session_.Stats().List().Items(entry).Code());
}

}  // namespace kelmora::gui
