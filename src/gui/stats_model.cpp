/*
 * Shows the Session's statistics table as a flat Qt table in which each cell is the stored text of
 * a row, aligned by the column's alignment from the statistics layer. The row count is cached and
 * changes only in Refresh, which resets the model, so views see a fixed row count between
 * recomputations. Header captions come from the statistics layer, and the header hints of the
 * estimate columns spell out their formulas.
 */
#include "gui/stats_model.h"

#include "gui/qt_text.h"
#include "shell/session.h"
#include "shell/stats_state.h"

namespace kelmora::gui {

namespace {

// Maps the statistics layer's alignment to Qt flags. A value outside the three cases falls back to
// left alignment.
Qt::Alignment AlignmentOf(int column) {
  switch (stats::StatColumnAlignment(column)) {
    case stats::ColumnAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case stats::ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case stats::ColumnAlign::Center: return Qt::AlignCenter;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// rows_ starts from the table as it is when the model is built.
StatsModel::StatsModel(shell::Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session),
      rows_(static_cast<int>(session.Stats().Table().Rows.size())) {}

int StatsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int StatsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : stats::StatColumnCount; }

QVariant StatsModel::data(const QModelIndex& index, int role) const {
  const auto& rows = session_.Stats().Table().Rows;
  // The row is checked against both the cached count and the live table, which may hold fewer rows
  // than rows_ until Refresh resets the model.
  if (!index.isValid() || index.row() >= rows_ || index.row() >= static_cast<int>(rows.size())) return {};
  if (role == Qt::DisplayRole) return Q(rows[static_cast<size_t>(index.row())].Cells[static_cast<size_t>(index.column())]);
  if (role == Qt::TextAlignmentRole) return static_cast<int>(AlignmentOf(index.column()));
  return {};
}

QVariant StatsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= stats::StatColumnCount)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) return Tr(stats::StatColumnCaptions()[static_cast<size_t>(section)]);
  if (role == Qt::ToolTipRole) return ColumnHint(section);
  return {};
}

QString StatsModel::ColumnHint(int section) {
  // The short captions of the estimate columns name three estimates of the draw in which the value
  // comes next; the hint says how each is made.
  using stats::StatColumn;
  // As worked through the hint texts, Количество 4 and Посл. тираж 100 give (4 + 1) × 100 / 4 =
  // 125 by the second formula and (4 + 2) × 101 / 5 = 121.2 by the third.
  switch (static_cast<StatColumn>(section)) {
    case StatColumn::ExpectedPrd:
      return Tr("Ожидаемый тираж следующего выпадения по среднему периоду: N / Количество + Посл. тираж");
    case StatColumn::ExpectedStf:
      return Tr("Ожидаемый тираж следующего выпадения: (Количество + 1) × Посл. тираж / Количество");
    case StatColumn::ExpectedKrn:
      return Tr("Ожидаемый тираж следующего выпадения: (Количество + 2) × (Посл. тираж + 1) / (Количество + 1)");
    case StatColumn::Fact:
      return Tr("Тираж, в котором значение выпало после смещения (\"-\" без смещения)");
    case StatColumn::DeltaPrd: return Tr("Разница между \"Ожд. ПРД\" и \"Факт\"");
    case StatColumn::DeltaStf: return Tr("Разница между \"Ожд. СТФ\" и \"Факт\"");
    case StatColumn::DeltaKrn: return Tr("Разница между \"Ожд. КРН\" и \"Факт\"");
    // Columns without an explanation repeat their caption as the hint.
    default: return Tr(stats::StatColumnCaptions()[static_cast<size_t>(section)]);
  }
}

void StatsModel::Refresh() {
  beginResetModel();
  rows_ = static_cast<int>(session_.Stats().Table().Rows.size());
  endResetModel();
}

}  // namespace kelmora::gui
