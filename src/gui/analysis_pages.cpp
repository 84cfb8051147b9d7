/*
 * Builds the four analysis pages as Qt widgets over the Session's view state. Each constructor
 * lays out a wrapping bar of command buttons above a grid or chart and registers its commands in
 * CommandActions; the grid pages also emit SelectionChanged when the selection moves. The grids
 * read through ViewGridModel callbacks that query the view state on every call, so after the
 * Session recalculates, Refresh only resets the model and redraws the extra widgets. On the pages
 * with length fields, eventFilter commits a length when Enter is pressed and recalculates with
 * false, while the command handlers recalculate with true.
 */
#include "gui/analysis_pages.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/chart_window.h"
#include "gui/command_actions.h"
#include "gui/flow_layout.h"
#include "gui/menu_layout.h"
#include "gui/qt_text.h"
#include "gui/view_grid.h"
#include "gui/xlsx_export.h"
#include "shell/commands.h"
#include "shell/session.h"
#include "shell/stats_state.h"
#include "shell/views_state.h"
#include "views/card.h"
#include "views/week.h"

namespace kelmora::gui {

using shell::CommandId;

namespace {

// The largest value an int can hold, so the length fields set no upper limit of their own on the
// number of draws.
constexpr int MaxLength = 2147483647;

// The same text is used as the tooltip and as the status-bar tip, so the hint appears both on
// hover and in the status bar.
void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

// Builds a length field that accepts 1 to MaxLength, with the given start value and hint.
QSpinBox* LengthSpin(QWidget* parent, const QString& name, int value, const QString& hint) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(1, MaxLength);
  spin->setValue(value);
  spin->setMinimumWidth(80);
  SetHint(spin, hint);
  return spin;
}

// Adds a text-only tool button for each command entry of the place that has an action. Entries of
// other types, and commands with no action, are skipped.
void AddButtons(QWidget* parent, QLayout* bar, CommandActions& commands, Place place) {
  for (const MenuItem& item : PlaceItems(place)) {
    if (item.Type != MenuItem::Command) continue;
    if (QAction* action = commands.Action(item.Id)) {
      auto* button = new QToolButton(parent);
      button->setDefaultAction(action);
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      bar->addWidget(button);
    }
  }
}

// A row of fields and buttons that never widens the window: when the page is narrower than the
// row, it wraps onto a further line, so no button is cut.
FlowLayout* AddBar(QVBoxLayout* layout) {
  auto* row = new QWidget();
  // Ignored width lets the row shrink below the total width of its buttons. Height-for-width makes
  // the parent ask the flow layout how tall it must be at that width, which is how the extra lines
  // get room.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  row->setSizePolicy(policy);
  auto* bar = new FlowLayout(row);
  layout->addWidget(row);
  return bar;
}

// Both the main Return key and the keypad Enter count.
bool IsEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void ContextMenu(QWidget* owner, QTableView* grid, CommandActions& commands, Place place) {
  // The menu is rebuilt on each request, and Update runs first so enabled states match the current
  // selection. The position arrives in viewport coordinates, so it is mapped through the viewport.
  // The lambda holds commands by reference, so the CommandActions must outlive the grid.
  QObject::connect(grid, &QWidget::customContextMenuRequested, owner, [grid, &commands, place](const QPoint& pos) {
    QMenu menu(grid);
    commands.Update();
    commands.FillMenu(&menu, PlaceItems(place));
    menu.exec(grid->viewport()->mapToGlobal(pos));
  });
}

// An empty path means the chooser was cancelled, and nothing is written. A missing extension is
// appended, compared case-insensitively: "report" becomes "report.xlsx", while "report.XLSX" stays
// as it is. The busy guard lives until the export inside Reported has returned.
void ExportGrid(shell::Session& session, const FileChooser& choose, const ViewGridModel& model, const QString& caption,
                const QString& title) {
  QString path = choose(caption, Tr("Книга Excel (*.xlsx)"), true);
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  shell::BusyGuard busy(session, "Экспорт в Microsoft Excel...");
  session.Reported("", [&] { ExportModelToXlsx(model, title, path); });
}

// The green line with magenta point outlines of the measured values.
void StyleMainSeries(QChart* chart) {
  // Only the first series is styled, and only when it is a line series; a chart with no series is
  // left as built.
  const auto series = chart->series();
  if (series.isEmpty()) return;
  if (auto* line = qobject_cast<QLineSeries*>(series.front())) {
    line->setMarkerSize(4);
    line->setBrush(QColor(0xFF, 0x00, 0xFF));
  }
}

void SetChart(QChartView* view, const support::ChartData& data) {
  // The view does not delete a chart it replaces, so the old one is taken before the swap and
  // deleted after it. Deleting it first would leave the view holding a freed chart. The legend
  // shows only when data.Series is not empty.
  QChart* old = view->chart();
  QChart* chart = BuildChart(data);
  chart->legend()->setVisible(!data.Series.empty());
  StyleMainSeries(chart);
  view->setChart(chart);
  delete old;
}

// The interface is Russian whatever the system's locale, so the days are named in Russian.
const std::array<std::string, 7>& DayNames() { return views::RussianShortDayNames(); }

}  // namespace

// ---- "Схема" ----

LayoutPage::LayoutPage(QWidget* parent, shell::Session& session, CommandActions& commands, const FileChooser& choose_file)
    : QWidget(parent), session_(session), commands_(commands), choose_file_(choose_file) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = AddBar(layout);
  bar->addWidget(new QLabel(Tr("Схема выпадения номеров"), this));
  // The field starts from the stored layout length; its Enter key is handled in eventFilter.
  length_ = LengthSpin(this, QStringLiteral("edLayoutLen"), session_.MainView().LayoutLen,
                       Tr("Количество тиражей, использующихся для расчета статистики"));
  length_->installEventFilter(this);
  bar->addWidget(length_);
  AddButtons(this, bar, commands_, Place::LayoutButtons);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  auto& views_state = session_.Views();
  // The callbacks give rows, columns, cell text and cell colour, and each reads the view state's
  // current Layout when called. So after a recalculation the model needs only a reset, not new
  // data. The colour also depends on the main view's gradient setting.
  model_ = new ViewGridModel(
      {[&views_state] { return views_state.Layout().Grid.Rows; }, [&views_state] { return views_state.Layout().Grid.Cols; },
       [&views_state](int r, int c) { return views_state.Layout().Grid.At(r, c); },
       [this, &views_state](int r, int c) -> int64_t {
         const auto& g = views_state.Layout().Grid;
         return views::LayoutCellColor(g.At(r, c), r, c, g.Rows, g.Cols, session_.MainView().LayoutGradient);
       }},
      this);
  grid_ = MakeGridView(splitter, model_, "sgLayout");
  grid_->verticalHeader()->setFixedWidth(50);
  ContextMenu(this, grid_, commands_, Place::LayoutMenu);
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  splitter->addWidget(grid_);

  auto* lists = new QWidget(splitter);
  auto* lists_layout = new QVBoxLayout(lists);
  lists_layout->setContentsMargins(0, 0, 0, 0);
  lists->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* lists_bar = new QHBoxLayout();
  lists_bar->addWidget(new QLabel(Tr("Списки сравнения"), lists));
  AddButtons(lists, lists_bar, commands_, Place::LayoutListsButtons);
  lists_bar->addStretch(1);
  lists_layout->addLayout(lists_bar);
  // Five lists side by side need more than a narrow page has: they keep a readable width and the
  // strip scrolls sideways instead of cutting their columns.
  auto* strip = new QWidget();
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) {
    auto* column = new QVBoxLayout();
    // List i starts from stored compare length i, and its objects are numbered from 1: i = 0 gives
    // edLayoutCompareLen1 and lvLayoutCompare1.
    list_lengths_[static_cast<size_t>(i)] = LengthSpin(
        lists, QStringLiteral("edLayoutCompareLen%1").arg(i + 1), session_.MainView().LayoutCompareLen[static_cast<size_t>(i)],
        Tr("Количество тиражей, использующихся для расчета статистики в списке %1").arg(i + 1));
    list_lengths_[static_cast<size_t>(i)]->installEventFilter(this);
    column->addWidget(list_lengths_[static_cast<size_t>(i)]);
    auto* list = new QTableWidget(0, 2, lists);
    list->setObjectName(QStringLiteral("lvLayoutCompare%1").arg(i + 1));
    list->setHorizontalHeaderLabels({Tr("Кол-во"), QString()});
    list->verticalHeader()->setVisible(false);
    list->verticalHeader()->setDefaultSectionSize(20);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSortingEnabled(true);
    // The count column gets at least 60 pixels, or more if its header text needs it; the values
    // column stretches over the rest.
    list->horizontalHeader()->resizeSection(0, std::max(60, list->horizontalHeader()->sectionSizeHint(0)));
    list->horizontalHeader()->setStretchLastSection(true);
    list->setSortingEnabled(true);
    // Lists open sorted by count, largest first.
    list->sortByColumn(0, Qt::DescendingOrder);
    lists_[static_cast<size_t>(i)] = list;
    list->setMinimumWidth(150);
    column->addWidget(list, 1);
    row->addLayout(column, 1);
  }
  auto* scroll = new QScrollArea(lists);
  scroll->setObjectName(QStringLiteral("LayoutCompareStrip"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(strip);
  lists_layout->addWidget(scroll, 1);
  splitter->addWidget(lists);
  splitter->setStretchFactor(0, 1);
  // The grid takes the extra height on resize. The lists start at the stored height plus 60, but
  // never below 120: a stored 200 gives 260, and a stored 30 gives 120.
  splitter->setSizes({400, std::max(120, session_.MainView().LayoutCompareHeight + 60)});
  layout->addWidget(splitter, 1);

  // The command handlers store the field values and calculate with true; the Enter path in
  // eventFilter passes false instead.
  commands_.SetHandler(CommandId::LayoutCalc, [this] {
    session_.Views().SetLayoutLen(length_->value());
    session_.Views().CalcLayout(true);
  });
  commands_.SetHandler(CommandId::LayoutCmpCalc, [this] {
    // One command serves all five lists and reads every length field at once.
    for (int i = 0; i < 5; ++i) session_.Views().SetLayoutCompareLen(i, list_lengths_[static_cast<size_t>(i)]->value());
    session_.Views().CalcLayoutCompare(true);
  });
  // Both filters act on the grid's selected cell rectangle: false includes it and true excludes
  // it.
  commands_.SetHandler(CommandId::LayoutFilter_Include, [this] { session_.Views().ApplyLayoutFilter(Selection(), false); });
  commands_.SetHandler(CommandId::LayoutFilter_Exclude, [this] { session_.Views().ApplyLayoutFilter(Selection(), true); });
  commands_.SetHandler(CommandId::LayoutXlsExport, [this] {
    ExportGrid(session_, choose_file_, *model_, Tr("Экспорт схемы в Microsoft Excel"), Tr("Схема"));
  });
}

views::TCellRect LayoutPage::Selection() const { return GridSelection(*grid_); }

void LayoutPage::FitColumns() {
  // Every value column starts at 40 pixels and widens to its widest text plus 10.
  const QFontMetrics metrics(grid_->font());
  auto* header = grid_->horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c) {
    // Header text is measured with the header's font and cell texts with the grid's font. For
    // example, a header of 25 px gives max(40, 35) = 40, and a widest cell of 52 px then raises
    // this to 62.
    int width = std::max(40, header->fontMetrics().horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 10);
    for (int r = 0; r < model_->rowCount(); ++r)
      width = std::max(width, metrics.horizontalAdvance(model_->index(r, c).data().toString()) + 10);
    header->resizeSection(c, width);
  }
}

void LayoutPage::Refresh() {
  // The reset re-reads everything through the callbacks. Columns are fitted afterwards because the
  // widths depend on the new texts.
  model_->Reset();
  FitColumns();
  const auto& compare = session_.Views().LayoutCompare();
  for (size_t i = 0; i < lists_.size(); ++i) {
    QTableWidget* list = lists_[i];
    const bool sorting = list->isSortingEnabled();
    // Sorting is off while the list is filled: with it on, each setItem could re-sort and move the
    // row being filled, so counts and values would end up in different rows. Restoring the
    // previous state afterwards sorts the filled list once.
    list->setSortingEnabled(false);
    list->setRowCount(static_cast<int>(compare[i].Rows.size()));
    // The draws range ("2950 - 2999") is wider than a fifth of the page: its two ends go on two
    // lines, and the hint has it whole.
    auto* caption = new QTableWidgetItem(Tr(compare[i].Caption).replace(QStringLiteral(" - "), QStringLiteral(" -\n")));
    caption->setToolTip(Tr(compare[i].Caption));
    list->setHorizontalHeaderItem(1, caption);
    for (size_t r = 0; r < compare[i].Rows.size(); ++r) {
      auto* count = new QTableWidgetItem();
      // The count is stored as a number under DisplayRole so the column sorts numerically (10
      // after 9), not as text.
      count->setData(Qt::DisplayRole, compare[i].Rows[r].Count);
      list->setItem(static_cast<int>(r), 0, count);
      list->setItem(static_cast<int>(r), 1, new QTableWidgetItem(Q(compare[i].Rows[r].Values)));
    }
    list->setSortingEnabled(sorting);
  }
  // The reset may have changed what is selected, so listeners read it again.
  emit SelectionChanged();
}

void LayoutPage::Repaint() { model_->Repaint(); }

bool LayoutPage::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnter(event)) {
    if (watched == length_) {
      // interpretText turns typed text that has not been committed into the value, so value() sees
      // what the user typed. The calculation runs only when SetLayoutLen returns true. Returning
      // true stops the Enter key from going any further.
      length_->interpretText();
      if (session_.Views().SetLayoutLen(length_->value())) session_.Views().CalcLayout(false);
      return true;
    }
    for (QSpinBox* spin : list_lengths_) {
      if (watched != spin) continue;
      spin->interpretText();
      // Any of the five fields runs the shared command, which reads all five.
      commands_.Run(CommandId::LayoutCmpCalc);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- "Графики" ----

GraphsPage::GraphsPage(QWidget* parent, shell::Session& session, CommandActions& commands)
    : QWidget(parent), session_(session), commands_(commands) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = AddBar(layout);
  bar->addWidget(new QLabel(Tr("Тип графика"), this));
  selector_ = new QComboBox(this);
  selector_->setObjectName(QStringLiteral("cbDrawsGraphType"));
  // The box keeps room for 12 characters whatever the length of its entries.
  selector_->setMinimumContentsLength(12);
  selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SetHint(selector_, Tr("Тип графика"));
  bar->addWidget(selector_);
  length_ = LengthSpin(this, QStringLiteral("edDrawsGraphLen"), session_.MainView().DrawsGraphLen,
                       Tr("Количество тиражей, использующихся для построения графиков"));
  length_->installEventFilter(this);
  bar->addWidget(length_);
  AddButtons(this, bar, commands_, Place::GraphsButtons);
  labels_ = new QCheckBox(Tr("Отображать метки на графике"), this);
  labels_->setObjectName(QStringLiteral("cbGraphLabels"));
  labels_->setChecked(session_.Views().GraphLabels());
  bar->addWidget(labels_);
  chart_view_ = new QChartView(this);
  chart_view_->setObjectName(QStringLiteral("chDrawsGraph"));
  chart_view_->setRenderHint(QPainter::Antialiasing);
  empty_note_ = new QLabel(Tr("Выберите тип графика в списке «Тип графика»: график строится сразу, "
                                          "кнопка «Обновить» строит его заново."),
                           this);
  empty_note_->setObjectName(QStringLiteral("GraphsEmptyNote"));
  empty_note_->setWordWrap(true);
  empty_note_->setContentsMargins(4, 6, 4, 6);
  layout->addWidget(empty_note_);
  layout->addWidget(chart_view_, 1);

  connect(selector_, &QComboBox::currentIndexChanged, this, [this](int position) {
    // The item data holds the graph entry. Position -1 (an empty box) maps to -1, meaning no
    // graph, and shows the note. Commands are updated before CalcIfEnabled, which checks whether
    // drawing is enabled.
    session_.Views().SelectGraph(position < 0 ? -1 : selector_->itemData(position).toInt());
    empty_note_->setVisible(position < 0);
    commands_.Update();
    CalcIfEnabled();
  });
  // Label toggles and length changes go to the view state at once, without recalculating.
  connect(labels_, &QCheckBox::toggled, this, [this](bool on) { session_.Views().SetGraphLabels(on); });
  connect(length_, &QSpinBox::valueChanged, this, [this](int value) { session_.Views().SetGraphLen(value); });
  commands_.SetHandler(CommandId::DrawsGraphDraw, [this] {
    session_.Views().SetGraphLen(length_->value());
    session_.Views().CalcGraphs(true);
  });
}

void GraphsPage::FillSelector() {
  // Signals are blocked so that clearing and refilling do not fire currentIndexChanged, which
  // would select graphs and recalculate along the way.
  const QSignalBlocker block(selector_);
  selector_->clear();
  int current = -1;
  for (const auto& entry : session_.Stats().Selectors().Graphs) {
    // current is the position of the stored entry: a match with the second of three entries gives
    // 1. No match leaves -1, and the stored choice is then cleared as well.
    if (entry.Entry == session_.Views().GraphEntry()) current = selector_->count();
    selector_->addItem(Tr(entry.Text), entry.Entry);
  }
  selector_->setCurrentIndex(current);
  if (current < 0) session_.Views().SelectGraph(-1);
  empty_note_->setVisible(current < 0);
}

void GraphsPage::CalcIfEnabled() {
  // Draws without forcing, and only when the draw command would be enabled for the current session
  // state, which is the same test the command uses.
  if (shell::CommandEnabled(CommandId::DrawsGraphDraw, shell::CommandStateOf(session_))) session_.Views().CalcGraphs(false);
}

void GraphsPage::Refresh() { SetChart(chart_view_, session_.Views().Graph()); }

bool GraphsPage::eventFilter(QObject* watched, QEvent* event) {
  // Enter commits the text and, when SetGraphLen returns true, draws if drawing is enabled; the
  // key is consumed either way.
  if (watched == length_ && IsEnter(event)) {
    length_->interpretText();
    if (session_.Views().SetGraphLen(length_->value())) CalcIfEnabled();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- "Карта" ----

CardPage::CardPage(QWidget* parent, shell::Session& session, CommandActions& commands, const FileChooser& choose_file)
    : QWidget(parent), session_(session), commands_(commands), choose_file_(choose_file) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = AddBar(layout);
  AddButtons(this, bar, commands_, Place::CardButtons);
  const auto& draws = session_.Draws();
  auto& views_state = session_.Views();
  // Rows come from the view state and columns are the fixed card column count; text and colour
  // come straight from the Session's draws. The lambdas hold the draws and the view state by
  // reference, so both must outlive the model. The colour also reads the card colouring options
  // and the configured channel size.
  model_ = new ViewGridModel(
      {[&views_state] { return views_state.CardRows(); }, [] { return views::CardColumns; },
       [&draws](int r, int c) { return views::CardCellText(draws, r, c); },
       [this, &draws](int r, int c) {
         const auto& v = session_.MainView();
         return views::CardCellColor(draws, r, c, v.ColorCard, v.ColorCardSequences, session_.Settings().Config.ChannelSize);
       }},
      this);
  grid_ = MakeGridView(this, model_, "sgCard");
  grid_->verticalHeader()->setFixedWidth(60);
  grid_->horizontalHeader()->setDefaultSectionSize(36);
  ContextMenu(this, grid_, commands_, Place::CardMenu);
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  layout->addWidget(grid_, 1);

  // Both filters act on the grid's selected cell rectangle: false includes it and true excludes
  // it.
  commands_.SetHandler(CommandId::CardFilter_Include, [this] { session_.Views().ApplyCardFilter(Selection(), false); });
  commands_.SetHandler(CommandId::CardFilter_Exclude, [this] { session_.Views().ApplyCardFilter(Selection(), true); });
  commands_.SetHandler(CommandId::CardXlsExport, [this] {
    ExportGrid(session_, choose_file_, *model_, Tr("Экспорт карты тиражей в Microsoft Excel"),
               Tr("Карта тиражей"));
  });
}

views::TCellRect CardPage::Selection() const { return GridSelection(*grid_); }

// No recalculation happens here; the reset makes the model re-read through its callbacks.
void CardPage::Refresh() {
  model_->Reset();
  emit SelectionChanged();
}

void CardPage::Repaint() { model_->Repaint(); }

// ---- "Неделя" ----

WeekPage::WeekPage(QWidget* parent, shell::Session& session, CommandActions& commands)
    : QWidget(parent), session_(session), commands_(commands) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = AddBar(layout);
  length_ = LengthSpin(this, QStringLiteral("edWeekLen"), session_.MainView().WeekLen,
                       Tr("Количество тиражей, использующихся для расчета статистики"));
  length_->installEventFilter(this);
  bar->addWidget(length_);
  AddButtons(this, bar, commands_, Place::WeekButtons);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  auto& views_state = session_.Views();
  // The week grid is fixed at 8 rows by 9 columns, and its text comes from a grid built from Week
  // and the day names on each cell request. Row 0 and column 0 get -1 instead of a count colour.
  // Other cells read Counts one index lower, so (3, 2) reads Counts[2][1], shaded between the
  // lowest count and w.Max.
  model_ = new ViewGridModel(
      {[] { return 8; }, [] { return 9; },
       [&views_state](int r, int c) { return views::WeekGrid(views_state.Week(), DayNames()).At(r, c); },
       [&views_state](int r, int c) -> int64_t {
         if (r < 1 || c < 1) return -1;
         const auto& w = views_state.Week();
         return views::WeekCellColor(w.Counts[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)],
                                     views::WeekMinCount(w), w.Max);
       }},
      this);
  grid_ = MakeGridView(splitter, model_, "sgWeek");
  grid_->verticalHeader()->setFixedWidth(50);
  grid_->horizontalHeader()->setDefaultSectionSize(48);
  ContextMenu(this, grid_, commands_, Place::WeekMenu);
  // The chart follows the focused cell, while the filter commands follow the selection.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { RedrawChart(); });
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  splitter->addWidget(grid_);
  chart_view_ = new QChartView(splitter);
  chart_view_->setObjectName(QStringLiteral("chWeek"));
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setMinimumHeight(160);
  splitter->addWidget(chart_view_);
  // The chart starts at the stored height, but never below its 160-pixel minimum.
  splitter->setSizes({200, std::max(160, session_.MainView().WeekHeight)});
  layout->addWidget(splitter, 1);

  commands_.SetHandler(CommandId::WeekStatCalc, [this] {
    session_.Views().SetWeekLen(length_->value());
    session_.Views().CalcWeek(true);
  });
  // The week filter uses only the selection's Left and Right, so which rows are selected makes no
  // difference.
  auto filter = [this](bool is_delete) {
    const views::TCellRect rect = GridSelection(*grid_);
    session_.Views().ApplyWeekFilter(rect.Left, rect.Right, is_delete);
  };
  commands_.SetHandler(CommandId::WeekFilter_Include, [filter] { filter(false); });
  commands_.SetHandler(CommandId::WeekFilter_Exclude, [filter] { filter(true); });
}

void WeekPage::Refresh() {
  model_->Reset();
  // The chart is redrawn from the refreshed counts for the cell in focus.
  RedrawChart();
  emit SelectionChanged();
}

void WeekPage::RedrawChart() {
  // Grid cell (row, col); the model's cell (r, c) is the grid's (r + 1, c + 1).
  const QModelIndex current = grid_->currentIndex();
  // With no focused cell, the chart shows cell (1, 1).
  const int row = current.isValid() ? current.row() + 1 : 1;
  const int col = current.isValid() ? current.column() + 1 : 1;
  const auto& v = session_.MainView();
  // The mode is true only when WeekChartMode is 1; any other stored value gives false.
  SetChart(chart_view_, views::WeekChart(session_.Views().Week(), DayNames(), row, col, v.WeekChartMode == 1, v.WeekChartType));
}

bool WeekPage::eventFilter(QObject* watched, QEvent* event) {
  // Enter commits the text and recalculates without forcing, but only when SetWeekLen returns
  // true; the key is consumed either way.
  if (watched == length_ && IsEnter(event)) {
    length_->interpretText();
    if (session_.Views().SetWeekLen(length_->value())) session_.Views().CalcWeek(false);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kelmora::gui
