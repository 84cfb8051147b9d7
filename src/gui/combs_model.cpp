/*
 * Two table models read from the session's combinations state. CombsModel shows each combination
 * with its row number, one column per value and their sum, with optional channel colours.
 * FiltersModel shows the history of applied filters, each with a drawn icon for its kind. Both
 * cache their row count and read the state on every data call, returning nothing while no
 * combinations exist yet. Refresh must follow changes to the state: CombsModel resets only when
 * the count changes and otherwise repaints, while FiltersModel always resets.
 */
#include "gui/combs_model.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include "gui/qt_text.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "shell/combs_state.h"
#include "shell/session.h"

namespace kelmora::gui {

namespace {

// Splits a 0xRRGGBB value into three 8-bit channels and ignores the top byte, e.g. 0x1F6FC8 gives
// (31, 111, 200).
QColor RgbColor(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Small drawn icons, so the history needs no image files: a green plus for keep, a red minus for
// delete and a blue arrow for undo.
QIcon HistoryIcon(filtering::TFilterKind kind) {
  QPixmap pixmap(16, 16);
  // The pixmap starts transparent, so only the drawn strokes show beside the caption.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen;
  pen.setWidth(3);
  switch (kind) {
    case filtering::TFilterKind::Keep:
      pen.setColor(QColor(0x00, 0x90, 0x00));
      painter.setPen(pen);
      painter.drawLine(8, 2, 8, 14);
      painter.drawLine(2, 8, 14, 8);
      break;
    case filtering::TFilterKind::Delete:
      pen.setColor(QColor(0xD0, 0x00, 0x00));
      painter.setPen(pen);
      painter.drawLine(2, 8, 14, 8);
      break;
    case filtering::TFilterKind::Undo:
      pen.setColor(QColor(0x00, 0x40, 0xD0));
      painter.setPen(pen);
      // Angles are in sixteenths of a degree: the arc starts at the top (90 degrees) and turns 270
      // degrees clockwise, leaving the gap where the two arrowhead strokes from (8,3) are drawn.
      painter.drawArc(3, 3, 10, 10, 90 * 16, -270 * 16);
      painter.drawLine(8, 3, 4, 1);
      painter.drawLine(8, 3, 5, 7);
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

CombsModel::CombsModel(shell::Session& session, QObject* parent) : QAbstractTableModel(parent), session_(session) {}

int CombsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int CombsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CombsModel::data(const QModelIndex& index, int role) const {
  const auto* combs = session_.CombsIfCreated();
  // Both the cached rows_ and the live count are checked, so a view not yet refreshed after the
  // list shrank never indexes past its end.
  if (!combs || !index.isValid() || index.row() >= rows_ || index.row() >= combs->Count()) return {};
  const lottery::TComb comb = combs->CombList()[static_cast<size_t>(index.row())];
  const int column = index.column();
  // column - ColS gives the position passed to CombValue, so ColS reads position 0 and each value
  // column after it reads the next position.
  const bool value_cell = column >= ColS && column <= ColC;
  if (role == Qt::DisplayRole) {
    // Numbering starts at 1: row 0 shows 1.
    if (column == ColNumber) return index.row() + 1;
    if (value_cell) return Q(lottery::ValueToText(lottery::CombValue(comb, column - ColS)));
    if (column == ColSum) {
      int sum = 0;
      // The sum adds the values at every one of PositionCount positions, independent of which
      // value columns exist.
      for (int p = 0; p < lottery::PositionCount; ++p) sum += lottery::CombValue(comb, p);
      return sum;
    }
    return {};
  }
  // Backgrounds are set only while the main view's ColorCombs switch is on; cells outside the
  // value columns are then painted white.
  if (role == Qt::BackgroundRole && session_.MainView().ColorCombs) {
    if (value_cell)
      return RgbColor(lottery::ChannelColor(lottery::CombValue(comb, column - ColS), session_.Settings().Config.ChannelSize));
    return QColor(Qt::white);
  }
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  return {};
}

QVariant CombsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  static const char* const captions[] = {"№ п.п.", "s", "h", "d", "c", "SUM"};
  // A section outside the caption array yields an empty variant rather than reading past it.
  return section >= 0 && section < ColumnCount ? Tr(captions[section]) : QVariant();
}

void CombsModel::Refresh() {
  const auto* combs = session_.CombsIfCreated();
  const int count = combs ? combs->Count() : 0;
  if (count != rows_) {
    beginResetModel();
    rows_ = count;
    endResetModel();
    return;
  }
  // An equal count only repaints, which is also how a colour switch reaches the view; with zero
  // rows there is no index to name.
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
}

// data indexes icons_ by the integer value of TFilterKind, so this order has to follow the enum's
// values.
FiltersModel::FiltersModel(shell::Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session),
      icons_{HistoryIcon(filtering::TFilterKind::Keep), HistoryIcon(filtering::TFilterKind::Delete),
             HistoryIcon(filtering::TFilterKind::Undo)} {}

int FiltersModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FiltersModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FiltersModel::data(const QModelIndex& index, int role) const {
  const auto* combs = session_.CombsIfCreated();
  // The item is looked up in the live history, guarded by both the cached and the current size.
  if (!combs || !index.isValid() || index.row() >= rows_ || index.row() >= static_cast<int>(combs->FilterHistory().size()))
    return {};
  const auto& item = combs->FilterHistory()[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case ColCaption: return Tr(item.Caption);
      case ColValues: return Q(item.Values);
      case ColCount: return Q(item.Count);
      default: return {};
    }
  }
  if (role == Qt::DecorationRole && index.column() == ColCaption) return icons_[static_cast<int>(item.Kind)];
  if (role == Qt::TextAlignmentRole && index.column() == ColCount) return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant FiltersModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  static const char* const captions[] = {"Примененные фильтры", "Значения", "Комбинаций"};
  return section >= 0 && section < ColumnCount ? Tr(captions[section]) : QVariant();
}

void FiltersModel::Refresh() {
  const auto* combs = session_.CombsIfCreated();
  beginResetModel();
  // Unlike CombsModel, every Refresh here is a full reset, even when the number of history items
  // is unchanged.
  rows_ = combs ? static_cast<int>(combs->FilterHistory().size()) : 0;
  endResetModel();
}

}  // namespace kelmora::gui
