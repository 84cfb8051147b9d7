/*
 * Presents the session's draw archive as a read-only table: a number column, one column per value
 * position, then sum and date, with row 0 showing the archive's last entry. Row styling follows
 * the session's draws offset: rows above it are greyed and italic, the row at it is bold, and
 * value cells may be tinted by channel colour. The model caches the row count in rows_ and relies
 * on Refresh after every archive change. Refresh either resets the model when the count moved or
 * repaints every cell.
 */
#include "gui/draws_model.h"

#include <QColor>
#include <QFont>

#include "gui/qt_text.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "shell/session.h"

namespace kelmora::gui {

namespace {

// Stronger than every pastel channel colour, so value cells of the current row keep theirs.
const QColor CurrentDrawColor(0xC8, 0x3C, 0x3C);

const QColor HiddenDrawColor(0xEC, 0xEC, 0xEC);
const QColor HiddenTextColor(0x70, 0x70, 0x70);

// Splits a packed 0xRRGGBB value into its three bytes; for example 0x102030 gives red 16, green
// 32, blue 48.
QColor RgbColor(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

DrawsModel::DrawsModel(shell::Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session), rows_(static_cast<int>(session.Draws().size())) {}

int DrawsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DrawsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DrawsModel::data(const QModelIndex& index, int role) const {
  const auto& draws = session_.Draws();
  const int count = static_cast<int>(draws.size());
  // Both bounds are checked because rows_ lags the archive until Refresh runs, so a view may ask
  // for a row the archive no longer has.
  if (!index.isValid() || index.row() >= count || index.row() >= rows_) return {};
  // Rows run from the archive's end: with 10 draws, row 0 is draws[9] and row 9 is draws[0].
  const lottery::TDrawRec& draw = draws[count - 1 - index.row()];
  const lottery::TComb shown = session_.MainView().SortedDraws ? lottery::SortComb(draw.Values) : draw.Values;
  const int column = index.column();
  const bool value_cell = column >= ColS && column <= ColC;

  if (role == Qt::DisplayRole) {
    if (column == ColNumber) return QString::number(draw.Number);
    if (value_cell) return Q(lottery::ValueToText(lottery::CombValue(shown, column - ColS)));
    if (column == ColSum) {
      int sum = 0;
      // The sum is taken over the draw's own order, which gives the same total as the sorted one.
      for (int p = 0; p < lottery::PositionCount; ++p) sum += lottery::CombValue(draw.Values, p);
      return QString::number(sum);
    }
    if (column == ColDate) return Q(draw.Date);
    return {};
  }
  if (role == Qt::BackgroundRole) {
    if (value_cell && session_.MainView().ColorDraws)
      return RgbColor(lottery::ChannelColor(lottery::CombValue(shown, column - ColS),
                                            session_.Settings().Config.ChannelSize));
    // A channel tint on a value cell wins. Otherwise the row at the offset gets the current colour
    // and rows above it get the hidden colour. With offset 2, rows 0 and 1 are hidden and row 2 is
    // current.
    if (index.row() == session_.DrawsOffset()) return CurrentDrawColor;
    if (index.row() < session_.DrawsOffset()) return HiddenDrawColor;
    return {};
  }
  // The draws the offset hides are "not yet drawn": grey and slanted, so they read as set aside.
  if (role == Qt::ForegroundRole && index.row() < session_.DrawsOffset()) return HiddenTextColor;
  if (role == Qt::FontRole && index.row() < session_.DrawsOffset()) {
    QFont italic;
    italic.setItalic(true);
    return italic;
  }
  // White text only where the current row keeps its own background; tinted value cells keep the
  // default text colour.
  if (role == Qt::ForegroundRole && index.row() == session_.DrawsOffset() &&
      !(value_cell && session_.MainView().ColorDraws))
    return QColor(Qt::white);
  if (role == Qt::FontRole && index.row() == session_.DrawsOffset()) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::TextAlignmentRole) {
    return static_cast<int>(column == ColDate ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
  }
  return {};
}

QVariant DrawsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case ColNumber: return Tr("Тираж");
    case ColS: return QStringLiteral("s");
    case ColH: return QStringLiteral("h");
    case ColD: return QStringLiteral("d");
    case ColC: return QStringLiteral("c");
    case ColSum: return QStringLiteral("SUM");
    case ColDate: return Tr("Дата тиража");
    default: return {};
  }
}

void DrawsModel::Refresh() {
  const int count = static_cast<int>(session_.Draws().size());
  // A changed count needs a reset so views ask rowCount again; an equal count only needs every
  // cell redrawn, since colours, sorting and offset styling are all computed in data.
  if (count != rows_) {
    beginResetModel();
    rows_ = count;
    endResetModel();
    return;
  }
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
}

}  // namespace kelmora::gui
