/*
 * Builds the stakes page and the rating page as table views over StakesModel and RatingModel, and
 * turns their selections into the row numbers that commands use. Both pages emit SelectionChanged
 * on selection changes and model resets, show context menus filled by CommandActions for their
 * place, and are refreshed by their owner through Refresh. The rating page lays a second table
 * over its list that shows only the first column and shares the list's model and selection model.
 * That overlay keeps its position, width, vertical scroll and sort indicator in step with the
 * list, so names stay in view while the numeric columns scroll sideways.
 */
#include "gui/stakes_pages.h"

#include "gui/table_sizing.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/command_actions.h"
#include "gui/menu_layout.h"
#include "gui/stakes_models.h"
#include "shell/session.h"
#include "shell/stakes_state.h"

namespace kelmora::gui {

using shell::CommandId;

namespace {

// Holds the setup shared by every grid: whole-row selection, no editing, no row header, 20-pixel
// rows, and context menus raised as signals.
QTableView* NewTable(QWidget* parent, const QString& name) {
  auto* table = new QTableView(parent);
  table->setObjectName(name);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  return table;
}

void ShowMenuOf(QWidget* parent, CommandActions& commands, Place place, const QPoint& global) {
  QMenu menu(parent);
  // Command states are refreshed first so the menu's enabled items match the current selection.
  // exec blocks until the menu closes.
  commands.Update();
  commands.FillMenu(&menu, PlaceItems(place));
  menu.exec(global);
}

}  // namespace

StakesPage::StakesPage(QWidget* parent, shell::Session& session, CommandActions& commands)
    : QWidget(parent), session_(session), commands_(commands) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  model_ = new StakesModel(session_, this);
  grid_ = NewTable(this, QStringLiteral("sgStakes"));
  grid_->setModel(model_);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // One delegate serves both card columns. It is parented to the grid and is deleted with it.
  auto* cards = new StakeCardsDelegate(grid_);
  // These are the two columns for which StakesModel answers CardsRole.
  grid_->setItemDelegateForColumn(2, cards);
  grid_->setItemDelegateForColumn(4, cards);
  const int widths[] = {60, 60, 120, 60, 120, 60, 60, 60, 1000};
  // Applies preset widths by column, then widens any column whose header caption needs more room.
  for (int c = 0; c < stakes::StakeColumnCount; ++c) grid_->horizontalHeader()->resizeSection(c, widths[c]);
  FitColumnsToHeader(*grid_->horizontalHeader());  // "№ тиража", "Вид ставки" ... read whole
  layout->addWidget(grid_);
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  // Listeners re-read the selection after a reset as well as after a selection change.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit SelectionChanged(); });
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    ShowMenuOf(this, commands_, Place::StakesMenu, grid_->viewport()->mapToGlobal(pos));
  });
}

void StakesPage::Refresh(bool to_end) {
  model_->Refresh();
  // The check uses Records rather than rowCount, which is 1 even for an empty file. The row
  // scrolled to is then the last record.
  if (to_end && model_->Records() > 0) {
    const QModelIndex last = model_->index(model_->rowCount() - 1, 0);
    grid_->setCurrentIndex(last);
    grid_->scrollTo(last);
  }
}

std::pair<int64_t, int64_t> StakesPage::SelectedRange() const {
  const auto rows = grid_->selectionModel()->selectedRows();
  // The placeholder row of an empty file counts as no selection.
  if (rows.isEmpty() || model_->Records() == 0) return {0, -1};
  int first = rows.front().row(), last = first;
  for (const auto& index : rows) {
    first = std::min(first, index.row());
    last = std::max(last, index.row());
  }
  // Grid rows are 0-based and the result is 1-based, so selected rows 4, 2 and 3 give {3, 5}. The
  // end is held to Records.
  return {first + 1, std::min<int64_t>(last + 1, model_->Records())};
}

RatingPage::RatingPage(QWidget* parent, shell::Session& session, CommandActions& commands)
    : QWidget(parent), session_(session), commands_(commands) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  model_ = new RatingModel(session_, this);
  list_ = NewTable(this, QStringLiteral("lvRatings"));
  list_->setModel(model_);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->horizontalHeader()->resizeSection(0, 220);
  // The name column starts at 220 pixels and the others at 64. Header captions then widen any
  // column that needs it.
  for (int c = 1; c < stakes::RatingShownColumnCount; ++c) list_->horizontalHeader()->resizeSection(c, 64);
  list_->horizontalHeader()->setSectionsClickable(true);
  list_->horizontalHeader()->setSortIndicatorShown(true);
  FitColumnsToHeader(*list_->horizontalHeader());
  layout->addWidget(list_);
  const auto sort = [this](int column) {
    // The same column toggles the direction; another starts ascending.
    auto& stakes = session_.Stakes();
    const bool desc = column == stakes.RatingSortColumn() ? !stakes.RatingSortDescending() : false;
    // Sorting goes through the model to the Session. The header indicator is set later, in
    // Refresh, from the Session's sort state.
    model_->sort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
  };
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, sort);

  // The names over the list's first column: the same model, rows and selection, no scroll bars of
  // their own; they move with the list up and down and stay when it moves sideways.
  names_ = NewTable(list_, QStringLiteral("lvRatingsNames"));
  // Sharing the selection model keeps both tables' selections identical without any copying.
  names_->setModel(model_);
  names_->setSelectionModel(list_->selectionModel());
  names_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // NoFocus leaves keyboard focus and the current row on the list underneath.
  names_->setFocusPolicy(Qt::NoFocus);
  names_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  names_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  names_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  names_->setFrameShape(QFrame::NoFrame);
  names_->horizontalHeader()->setSectionsClickable(true);
  names_->horizontalHeader()->setSortIndicatorShown(true);
  names_->horizontalHeader()->setHighlightSections(false);
  // Every column except the first is hidden, and the first column's width is copied from the list.
  for (int c = 1; c < model_->columnCount(); ++c) names_->setColumnHidden(c, true);
  names_->setColumnWidth(0, list_->columnWidth(0));
  // The overlay is a child of list_. Placing the list's viewport below it keeps the overlay drawn
  // over the rows.
  list_->viewport()->stackUnder(names_);
  connect(names_->horizontalHeader(), &QHeaderView::sectionClicked, this, sort);
  // The two vertical scroll bars drive each other. setValue with an unchanged value emits nothing,
  // so the pair does not loop.
  connect(names_->verticalScrollBar(), &QAbstractSlider::valueChanged, list_->verticalScrollBar(), &QAbstractSlider::setValue);
  connect(list_->verticalScrollBar(), &QAbstractSlider::valueChanged, names_->verticalScrollBar(), &QAbstractSlider::setValue);
  // Only the first column's width matters, because the overlay must cover exactly that column.
  connect(list_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (column != 0) return;
    names_->setColumnWidth(0, size);
    PlaceNames();
  });
  // Shown only while the list is scrolled sideways: otherwise the list's own column is in place.
  connect(list_->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { PlaceNames(); });
  connect(list_->horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { PlaceNames(); });
  // Resizes of the list arrive in eventFilter, where the overlay's geometry is recomputed.
  list_->installEventFilter(this);
  // The overlay receives the mouse events over its area, so double click and the context menu are
  // wired on it as they are on the list.
  connect(names_, &QTableView::doubleClicked, this, [this] { commands_.Run(CommandId::RatingsGraphOverlap); });
  connect(names_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    ShowMenuOf(this, commands_, Place::RatingMenu, names_->viewport()->mapToGlobal(pos));
  });
  PlaceNames();
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit SelectionChanged(); });
  connect(list_, &QTableView::doubleClicked, this, [this] { commands_.Run(CommandId::RatingsGraphOverlap); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    ShowMenuOf(this, commands_, Place::RatingMenu, list_->viewport()->mapToGlobal(pos));
  });
}

bool RatingPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::Resize) PlaceNames();
  return QWidget::eventFilter(watched, event);
}

void RatingPage::PlaceNames() {
  // When the list sits at its left edge its own first column is in view, so the overlay is hidden
  // and nothing else is set.
  const bool scrolled = list_->horizontalScrollBar()->value() > 0;
  names_->setVisible(scrolled);
  if (!scrolled) return;
  const int frame = list_->frameWidth();
  names_->horizontalHeader()->setFixedHeight(list_->horizontalHeader()->height());
  // The overlay sits inside the list's frame, as wide as column 0 and as tall as the header plus
  // the viewport. Its header height is matched so its rows line up with the list's rows.
  names_->setGeometry(frame, frame, list_->columnWidth(0),
                      list_->viewport()->height() + list_->horizontalHeader()->height());
  // Its vertical position is taken from the list again so its rows line up when it appears.
  names_->verticalScrollBar()->setValue(list_->verticalScrollBar()->value());
}

void RatingPage::Refresh() {
  model_->Refresh();
  // Numbers are never cut ("E0" values with their decimals): a column narrower than what it shows
  // is widened; the name column keeps its width and shows a long name in its hint.
  auto* header = list_->horizontalHeader();
  for (int c = 1; c < header->count(); ++c) {
    // The needed width is the larger of the widest cell text and the header caption. Columns are
    // only ever widened, so a user width beyond that stays.
    const int needed = std::max(static_cast<QAbstractItemView*>(list_)->sizeHintForColumn(c), header->sectionSizeHint(c));
    if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
  }
  auto& stakes = session_.Stakes();
  // The indicator comes from the Session's sort state and is copied to the overlay's header, so
  // both headers show the same sort.
  list_->horizontalHeader()->setSortIndicator(stakes.RatingSortColumn(), stakes.RatingSortDescending()
                                                                              ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder);
  names_->horizontalHeader()->setSortIndicator(list_->horizontalHeader()->sortIndicatorSection(),
                                               list_->horizontalHeader()->sortIndicatorOrder());
  PlaceNames();
}

std::vector<int> RatingPage::SelectedRows() const {
  std::vector<int> rows;
  // selectedRows lists rows in selection order, so sorting gives ascending rating rows.
  for (const auto& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace kelmora::gui
