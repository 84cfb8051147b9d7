/*
 * Adapts the Session's stake file and rating list to Qt table views. StakesModel keeps only the
 * record count and reads a record from the file whenever one of its cells is asked for. From that
 * record it returns texts, a row background by kind, profit colouring and, for two columns, a list
 * of per-position cards. StakeCardsDelegate draws those cards one by one and marks the values that
 * match the other combination. RatingModel caches only its row count, reads each cell text from
 * the Session and passes sorting back to the Session. Both models change what views see only
 * through their Refresh methods.
 */
#include "gui/stakes_models.h"

#include <algorithm>
#include <limits>

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include "gui/qt_text.h"
#include "lottery/comb_text.h"
#include "shell/session.h"
#include "shell/stakes_state.h"

namespace kelmora::gui {

namespace {

// Gives the background of a row from its record's Kind. Kinds outside 1..4 give an invalid colour,
// which data turns into no background at all.
QColor KindColor(int kind) {
  switch (kind) {
    case 1: return QColor(0xEA, 0xFF, 0xEA);
    case 2: return QColor(0xFF, 0xEA, 0xEA);
    case 3: return QColor(0xEA, 0xFF, 0xFF);
    case 4: return QColor(0xFC, 0xFD, 0xD9);
    default: return {};
  }
}

}  // namespace

StakesModel::StakesModel(shell::Session& session, QObject* parent) : QAbstractTableModel(parent), session_(session) {}

int StakesModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // An empty file still yields one row, which data leaves blank because that row is not below
  // records_. The 64-bit count is capped at the largest int a Qt model can index.
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(records_, 1), std::numeric_limits<int>::max()));
}

int StakesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : stakes::StakeColumnCount; }

QVariant StakesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= records_) return {};
  const int column = index.column();
  // Alignment is answered before the record is read, so it costs no file read.
  if (role == Qt::TextAlignmentRole) {
    if (column == 7) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (column == 8) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return Qt::AlignCenter;
  }
  // Every role without a handler returns here, so only the four roles below pay for ReadStake.
  if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != CardsRole) return {};
  const auto rec = session_.Stakes().ReadStake(index.row());
  if (role == CardsRole) {
    // No cards are returned for Kind 0, for columns other than 2 and 4, or for column 4 of an
    // unchecked record. In those cases the delegate paints the plain text.
    if (rec.Kind == 0 || (column != 2 && column != 4) || (column == 4 && !rec.Checked)) return {};
    const lottery::TComb shown = column == 2 ? rec.Values : rec.Results;
    const lottery::TComb other = column == 2 ? rec.Results : rec.Values;
    // Column 2 shows the stake's values against the results, and column 4 shows the reverse. Each
    // card is a pair [text, hit], where hit needs a checked record and the same value at the same
    // position in the other combination. Values 5,7,… against results 5,9,… mark only the first
    // card.
    const int count = column == 2 ? std::clamp(rec.ValueCount, 0, 4) : 4;
    QVariantList cards;
    for (int p = 0; p < count; ++p) {
      const int value = lottery::CombValue(shown, p);
      cards << QVariant(QVariantList{Q(lottery::ValueToText(value)), rec.Checked && value == lottery::CombValue(other, p)});
    }
    return cards;
  }
  if (role == Qt::DisplayRole) return Q(stakes::StakeCellText(rec, column, session_.DecimalSeparator()));
  if (role == Qt::BackgroundRole) {
    const QColor color = KindColor(rec.Kind);
    return color.isValid() ? QVariant(QBrush(color)) : QVariant();
  }
  // For checked records only, columns 5 to 7 get one colour when Profit is above zero and another
  // when it is zero or below.
  if (rec.Checked && column >= 5 && column <= 7)
    return QBrush(rec.Profit > 0 ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0x00));
  return {};
}

QVariant StakesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= stakes::StakeColumnCount) return {};
  return Tr(stakes::StakeColumnCaptions()[static_cast<size_t>(section)]);
}

void StakesModel::Refresh() {
  const int64_t now = session_.Stakes().Count();
  // A changed count needs a reset so views learn the new rows. With the same count the records may
  // still have been rewritten, so every cell is marked changed to be read again.
  if (now != records_) {
    beginResetModel();
    records_ = now;
    endResetModel();
  } else if (rowCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
}

// Falls back to default painting when the model gives the cell no cards.
void StakeCardsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariantList cards = index.data(StakesModel::CardsRole).toList();
  if (cards.isEmpty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The cell without its text, then each card on its own.
  QStyleOptionViewItem plain = option;
  // initStyleOption fills in the background, selection state and text from the model. The text is
  // then cleared so that only the cards appear over the styled cell.
  initStyleOption(&plain, index);
  plain.text.clear();
  plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
  constexpr int Gap = 3;
  QFont bold = option.font;
  bold.setBold(true);
  // Measures the whole row of cards, each in its own font plus Gap, so the row can be centred. Hit
  // cards are bold and can be wider.
  int width = 0;
  for (const QVariant& card : cards) {
    const QVariantList c = card.toList();
    width += QFontMetrics(c[1].toBool() ? bold : option.font).horizontalAdvance(c[0].toString()) + Gap;
  }
  // Adding Gap back removes the trailing gap from the centring. Three 10-pixel cards make width
  // 39, and in a 100-pixel cell x starts (100 - 39 + 3) / 2 = 32 pixels in. A row wider than the
  // cell starts at the cell's left edge.
  int x = option.rect.left() + std::max(0, (option.rect.width() - width + Gap) / 2);
  // Font and pen change per card, so the painter's state is saved here and restored for the next
  // cell.
  painter->save();
  for (const QVariant& card : cards) {
    const QVariantList c = card.toList();
    const bool hit = c[1].toBool();
    painter->setFont(hit ? bold : option.font);
    // Hit cards get a fixed colour. The others follow the palette and use the highlighted text
    // colour on selected rows so they stay readable.
    painter->setPen(hit ? QColor(0x00, 0x00, 0xFF)
                        : option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
    const int w = QFontMetrics(painter->font()).horizontalAdvance(c[0].toString());
    painter->drawText(QRect(x, option.rect.top(), w, option.rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      c[0].toString());
    x += w + Gap;
  }
  painter->restore();
}

RatingModel::RatingModel(shell::Session& session, QObject* parent) : QAbstractTableModel(parent), session_(session) {}

// rows_ changes only in Refresh, so the row count a view sees stays steady between resets.
int RatingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RatingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : stakes::RatingShownColumnCount;
}

QVariant RatingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  if (role == Qt::TextAlignmentRole) return QVariant((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  // A long name is cut by its column: the hint shows it whole.
  if (role == Qt::ToolTipRole && index.column() == 0) return Q(session_.Stakes().RatingCell(index.row(), 0));
  if (role != Qt::DisplayRole) return {};
  return Q(session_.Stakes().RatingCell(index.row(), index.column()));
}

QVariant RatingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the two columns right after the first RatingColumnCount columns carry header hints.
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
    if (section == stakes::RatingColumnCount) return Tr(stakes::RatingPHint);
    if (section == stakes::RatingColumnCount + 1) return Tr(stakes::RatingPAdjustedHint);
    return {};
  }
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= stakes::RatingShownColumnCount) return {};
  return Tr(stakes::RatingShownColumnCaptions()[static_cast<size_t>(section)]);
}

void RatingModel::sort(int column, Qt::SortOrder order) {
  // Saving the sorted rating reports the change, which refreshes this model.
  session_.Stakes().SortRating(column, order == Qt::DescendingOrder);
}

void RatingModel::Refresh() {
  beginResetModel();
  // Uses a full reset rather than row signals, because a resort or recount may change every row.
  rows_ = static_cast<int>(session_.Stakes().Rating().size());
  endResetModel();
}

}  // namespace kelmora::gui
