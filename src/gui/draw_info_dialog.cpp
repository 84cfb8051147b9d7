/*
 * Shows the details of one combination: a read-only card grid marking its values, and a two-column
 * table of property rows. One constructor takes an archive row and gets both the combination and
 * the rows for that row from the session. The other takes a combination directly and asks the
 * session for that combination's rows. Both pass to Build, which lays out the card on the left and
 * the properties with a Close button on the right.
 */
#include "gui/draw_info_dialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/table_sizing.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "shell/session.h"

namespace kelmora::gui {

DrawInfoDialog::DrawInfoDialog(QWidget* parent, shell::Session& session, int row) : QDialog(parent) {
  Build(session, lottery::CombOfDrawAtRow(session.Draws(), row), session.DrawDetailRows(row));
}

DrawInfoDialog::DrawInfoDialog(QWidget* parent, shell::Session& session, lottery::TComb comb) : QDialog(parent) {
  Build(session, comb, session.CombDetailRows(comb));
}

// rows holds name and value pairs. Names go through Tr and values are shown as they are.
void DrawInfoDialog::Build(shell::Session& session, lottery::TComb values,
                           const std::vector<std::pair<std::string, std::string>>& rows) {
  setWindowTitle(Tr("Подробная информация"));
  auto* layout = new QHBoxLayout(this);

  const auto& config = session.Settings().Config;
  auto* left = new QVBoxLayout();
  auto* cols_row = new QHBoxLayout();
  auto* cols = new QSpinBox(this);
  cols->setRange(1, 8);
  cols->setValue(config.MatrixCols);
  // Shown for reference only; changing it would not rebuild the grid.
  cols->setEnabled(false);
  cols_row->addWidget(new QLabel(Tr("Количество столбцов:"), this));
  cols_row->addWidget(cols);
  left->addLayout(cols_row);

  card_ = new QTableWidget(lottery::ValueCount, config.MatrixCols, this);
  card_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are the card values, columns the suits (columns past the fourth are numbered).
  QStringList value_labels, position_labels;
  for (int v = lottery::ValueMin; v <= lottery::ValueMax; ++v) value_labels << Q(lottery::ValueToText(v));
  // Columns within PositionCount use PositionCaptions; later ones are numbered from 1.
  for (int c = 0; c < config.MatrixCols; ++c)
    position_labels << (c < lottery::PositionCount ? QString::fromLatin1(lottery::PositionCaptions[c])
                                                   : QString::number(c + 1));
  card_->setVerticalHeaderLabels(value_labels);
  card_->setHorizontalHeaderLabels(position_labels);
  card_->horizontalHeader()->setDefaultSectionSize(32);
  card_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  card_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  card_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  card_->setSelectionMode(QAbstractItemView::NoSelection);
  card_->setFocusPolicy(Qt::NoFocus);
  card_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  card_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < lottery::ValueCount; ++r) {
    const int v = lottery::ValueMin + r;
    // One colour per value row, taken from ChannelColor with the configured channel size.
    const uint32_t rgb = lottery::ChannelColor(v, config.ChannelSize);
    for (int c = 0; c < config.MatrixCols; ++c) {
      auto* item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      // rgb is packed as red, green, blue bytes from high to low. For example, 0x336699 gives
      // (0x33, 0x66, 0x99).
      item->setBackground(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
      // A combination equal to 0 marks nothing. Otherwise, each position column marks the row
      // holding that position's value, and columns past PositionCount stay blank.
      if (c < lottery::PositionCount && values != 0 && lottery::CombValue(values, c) == v)
        item->setText(Q(lottery::ValueToText(v)));
      card_->setItem(r, c, item);
    }
  }
  FitColumnsToHeader(*card_->horizontalHeader());
  // Header height plus all rows plus both frame edges, so the whole card shows without scrolling.
  card_->setFixedSize(WidthForAllColumns(*card_, false),
                      card_->horizontalHeader()->sizeHint().height() + card_->verticalHeader()->length() +
                          2 * card_->frameWidth());
  left->addWidget(card_);
  left->addStretch(1);
  layout->addLayout(left);

  properties_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
  properties_->setHorizontalHeaderLabels({Tr("Свойство"), Tr("Значение")});
  properties_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  properties_->verticalHeader()->setVisible(false);
  properties_->verticalHeader()->setDefaultSectionSize(22);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    properties_->setItem(i, 0, new QTableWidgetItem(Tr(rows[i].first)));
    properties_->setItem(i, 1, new QTableWidgetItem(Q(rows[i].second)));
  }
  FitColumns(*properties_, 60, 520);
  properties_->horizontalHeader()->setStretchLastSection(true);
  // Wide enough for every name and value; long lists scroll down, never sideways.
  properties_->setMinimumWidth(WidthForAllColumns(*properties_, true));
  // The minimum height fits up to 24 rows; longer lists scroll.
  const int shown_rows = std::min<int>(static_cast<int>(rows.size()), 24);
  properties_->setMinimumHeight(properties_->horizontalHeader()->sizeHint().height() +
                                properties_->verticalHeader()->defaultSectionSize() * shown_rows +
                                2 * properties_->frameWidth());
  auto* right = new QVBoxLayout();
  right->addWidget(properties_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(Tr("Закрыть"));
  // Close is a rejecting role, so it closes through reject.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(buttons);
  layout->addLayout(right, 1);
  adjustSize();
}

}  // namespace kelmora::gui
