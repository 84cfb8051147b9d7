/*
 * Table model over the session's script lines: one row per line, with a comment column, an options
 * column and then one column per filter. The row count is kept in rows_ and changes only in
 * Refresh. Refresh compares rows_ with the script's count and emits inserts or removals plus a
 * change for every row. Cells come from a parsed view of the line. The last parsed row is cached
 * in cached_ and cached_row_, so the columns of one row parse it once.
 */
#include "gui/script_model.h"

#include "gui/qt_text.h"
#include "shell/script_state.h"
#include "shell/session.h"
#include "shell/stats_state.h"

namespace kelmora::gui {

ScriptModel::ScriptModel(shell::Session& session, QObject* parent) : QAbstractTableModel(parent), session_(session) {}

int ScriptModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ScriptModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Parses only when the requested row differs from the cached one. The cache must be dropped
// whenever lines change, which Refresh does by setting cached_row_ to -1.
const scripts::TStepView& ScriptModel::ViewOf(int row) const {
  if (row != cached_row_) {
    cached_ = scripts::StepLineView(session_.Script().Lines()[static_cast<size_t>(row)], session_.Stats().List());
    cached_row_ = row;
  }
  return cached_;
}

QVariant ScriptModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  // Also checks the script's own count, since the script can shrink before Refresh lowers rows_.
  if (!index.isValid() || row >= rows_ || row >= session_.Script().Count()) return {};
  // The tooltip shows the raw line, so text cut off by a column width can still be read.
  if (role == Qt::ToolTipRole) return Q(session_.Script().Lines()[static_cast<size_t>(row)]);
  if (role != Qt::DisplayRole) return {};
  const scripts::TStepView& view = ViewOf(row);
  switch (index.column()) {
    case ColComment: return Q(view.Comment);
    case ColOptions: return Q(view.Options);
    // Every column past Options is a filter column; column minus ColFilter1 gives the slot.
    default: return Q(view.Filters[static_cast<size_t>(index.column() - ColFilter1)]);
  }
}

QVariant ScriptModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  if (section == ColComment) return Tr("Комментарии");
  if (section == ColOptions) return Tr("Опции");
  return Tr("Фильтр %1").arg(section - ColFilter1 + 1);
}

void ScriptModel::Refresh() {
  cached_row_ = -1;
  const int now = session_.Script().Count();
  if (now > rows_) {
    // Inserts or removes only the difference. For example, going from 3 rows to 5 inserts rows 3
    // and 4, and going from 5 to 2 removes rows 2 to 4.
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
  } else if (now < rows_) {
    beginRemoveRows({}, now, rows_ - 1);
    rows_ = now;
    endRemoveRows();
  }
  // Every remaining row is marked changed, since edits can rewrite or reorder any line.
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
}

}  // namespace kelmora::gui
