/*
 * Shows a ViewGridSource in a QTableView. The source's row 0 and column 0 hold the captions, so
 * ViewGridModel shifts every index by one and exposes the rest as cells, with text through Tr and
 * an optional background colour. ViewGridDelegate paints those cells itself, with the selection
 * drawn over the colour. MakeGridView builds the read-only view over a model, and GridSelection
 * turns its selection back into the source's 1-based coordinates. Reset must follow a change in
 * the source's size; Repaint is enough for a change of colours only.
 */
#include "gui/view_grid.h"

#include <algorithm>
#include <climits>

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "gui/qt_text.h"

namespace kelmora::gui {

ViewGridModel::ViewGridModel(ViewGridSource source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

int ViewGridModel::rowCount(const QModelIndex& parent) const {
  // A source of one row has only its caption row, so it gives zero rows; max keeps an empty source
  // (Rows 0) from going negative.
  return parent.isValid() ? 0 : std::max(0, source_.Rows() - 1);
}

int ViewGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, source_.Cols() - 1);
}

QVariant ViewGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Model cell (0,0) is source cell (1,1), because the source's row 0 and column 0 hold the
  // captions.
  const int r = index.row() + 1, c = index.column() + 1;
  switch (role) {
    case Qt::DisplayRole: return Tr(source_.Text(r, c));
    case Qt::BackgroundRole: {
      // With no Color function, or a negative result from it, the cell has no background and the
      // delegate leaves it unpainted.
      const int64_t rgb = source_.Color ? source_.Color(r, c) : -1;
      if (rgb < 0) return {};
      // Splits 0xRRGGBB into its bytes, e.g. 0x102030 gives red 16, green 32, blue 48.
      return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    }
    case Qt::TextAlignmentRole: return static_cast<int>(Qt::AlignHCenter | Qt::AlignTop);
    default: return {};
  }
}

QVariant ViewGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Horizontal captions come from source row 0 and vertical ones from column 0, each shifted by
  // one as in data.
  return orientation == Qt::Horizontal ? Tr(source_.Text(0, section + 1)) : Tr(source_.Text(section + 1, 0));
}

void ViewGridModel::Reset() {
  // An empty reset makes attached views ask again for the counts and every cell, so they see rows
  // or columns added to or removed from the source.
  beginResetModel();
  endResetModel();
}

void ViewGridModel::Repaint() {
  // The guard is needed because an empty model has no valid corner index; only the background role
  // is named, so views repaint colours without treating the text as changed.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void ViewGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QVariant background = index.data(Qt::BackgroundRole);
  // A selected cell shows the highlight instead of its own colour.
  if (selected) painter->fillRect(option.rect, option.palette.highlight());
  else if (background.isValid()) painter->fillRect(option.rect, background.value<QColor>());
  painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  painter->setFont(option.font);
  // The text starts two pixels below the cell's top edge.
  const QRect text_rect = option.rect.adjusted(0, 2, 0, 0);
  painter->drawText(text_rect, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QTableView* MakeGridView(QWidget* parent, ViewGridModel* model, const char* name) {
  auto* view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setModel(model);
  view->setItemDelegate(new ViewGridDelegate(view));
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  view->setWordWrap(false);
  auto* rows = view->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(20);
  rows->setDefaultAlignment(Qt::AlignCenter);
  auto* cols = view->horizontalHeader();
  cols->setDefaultSectionSize(40);
  cols->setMinimumSectionSize(20);
  return view;
}

// Returns the default TCellRect when there is no selection model or nothing is selected.
views::TCellRect GridSelection(const QTableView& view) {
  views::TCellRect rect;
  const auto* selection = view.selectionModel();
  if (!selection) return rect;
  const QModelIndexList cells = selection->selectedIndexes();
  if (cells.isEmpty()) return rect;
  // Starting from an inverted box lets the first cell set all four sides; e.g. model cells (2,3)
  // and (4,5) give Top 3, Bottom 5, Left 4, Right 6.
  rect = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const QModelIndex& i : cells) {
    rect.Top = std::min(rect.Top, i.row() + 1);
    rect.Bottom = std::max(rect.Bottom, i.row() + 1);
    rect.Left = std::min(rect.Left, i.column() + 1);
    rect.Right = std::max(rect.Right, i.column() + 1);
  }
  return rect;
}

}  // namespace kelmora::gui
