/*
 * Builds the draws archive page: a bar of command buttons and an offset spin box, then a note for
 * an empty archive and a table view over DrawsModel. The spin box and the session's draws offset
 * follow each other both ways. User edits go to Session::SetDrawsOffset, while Refresh copies the
 * session's value back with the box's signals blocked so the copy does not echo. Refresh must run
 * after the archive or offset changes, and it also scrolls the list to a newly moved offset. The
 * selection queries report list rows, where row 0 is the archive's last draw.
 */
#include "gui/draws_page.h"

#include <algorithm>

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/command_actions.h"
#include "gui/draws_model.h"
#include "gui/menu_layout.h"
#include "gui/table_sizing.h"
#include "shell/session.h"
#include "gui/qt_text.h"

namespace kelmora::gui {

using shell::CommandId;

DrawsPage::DrawsPage(QWidget* parent, shell::Session& session, CommandActions& commands)
    : QWidget(parent), session_(session), commands_(commands) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout();
  for (const MenuItem& item : PlaceItems(Place::DrawsButtons)) {
    const CommandId id = item.Id;
    QAction* action = commands_.Action(id);
    // A button appears only for commands that have both an action and a handler, so commands
    // without a handler leave no button behind.
    if (!action || !commands_.HasHandler(id)) continue;
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
  }
  bar->addStretch(1);
  const QString hint = Tr("Смещение относительно последнего загруженного номера тиража");
  auto* label = new QLabel(Tr("Смещение назад:"), this);
  offset_ = new QSpinBox(this);
  offset_->setObjectName(QStringLiteral("DrawsOffset"));
  // The real range is set by Refresh once the archive size is known.
  offset_->setRange(0, 0);
  offset_->setMinimumWidth(80);
  for (QWidget* w : std::initializer_list<QWidget*>{label, offset_}) {
    w->setToolTip(hint);
    w->setStatusTip(hint);
  }
  label->setBuddy(offset_);
  bar->addWidget(label);
  bar->addWidget(offset_);
  layout->addLayout(bar);

  empty_note_ = new QLabel(this);
  empty_note_->setObjectName(QStringLiteral("DrawsEmptyNote"));
  empty_note_->setWordWrap(true);
  empty_note_->setContentsMargins(4, 6, 4, 6);
  empty_note_->setVisible(false);
  layout->addWidget(empty_note_);

  model_ = new DrawsModel(session_, this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("lvDraws"));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->setVisible(false);
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // One width per column in DrawsModel order; the array must hold DrawsModel::ColumnCount entries.
  const int widths[] = {60, 34, 34, 34, 34, 44, 90};
  for (int c = 0; c < DrawsModel::ColumnCount; ++c) list_->horizontalHeader()->resizeSection(c, widths[c]);
  FitColumnsToHeader(*list_->horizontalHeader());
  list_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(list_, 1);

  connect(offset_, &QSpinBox::valueChanged, this, [this](int value) {
    // The comparison skips the call when the session already holds the value.
    if (value != session_.DrawsOffset()) session_.SetDrawsOffset(value);
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  // A reset can change the selection too, so listeners are told to read it again then as well.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit SelectionChanged(); });
  connect(list_, &QTableView::doubleClicked, this, [this] { commands_.Run(CommandId::DrawsInfo); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    commands_.Update();
    commands_.FillMenu(&menu, DrawsContextMenu());
    // DrawsInfo, the same command a double-click runs, becomes the menu's default entry when its
    // action exists.
    if (QAction* info = commands_.Action(CommandId::DrawsInfo)) menu.setDefaultAction(info);
    menu.exec(list_->viewport()->mapToGlobal(pos));
  });
}

QString DrawsPage::EmptyNoteText() const {
  // Names only the ways in that this build offers.
  QStringList ways;
  auto caption = [this](CommandId id) {
    const QAction* action = commands_.Action(id);
    // The '&' mnemonic markers are stripped so the caption reads as plain text inside the
    // sentence.
    return action ? action->text().remove(QLatin1Char('&')) : QString();
  };
  if (commands_.HasHandler(CommandId::DrawsAdd))
    ways << Tr("добавьте тираж кнопкой «%1»").arg(caption(CommandId::DrawsAdd));
  if (commands_.HasHandler(CommandId::DrawsImport))
    ways << Tr("импортируйте CSV-файл командой «Архив тиражей» → «%1»").arg(caption(CommandId::DrawsImport));
  if (commands_.HasHandler(CommandId::DrawsDownload))
    ways << Tr("загрузите тиражи с сайта лотереи кнопкой «%1»").arg(caption(CommandId::DrawsDownload));
  QString text = Tr("Архив тиражей пуст.");
  if (!ways.isEmpty()) {
    QString list = ways.join(QStringLiteral(", "));
    const qsizetype last = list.lastIndexOf(QStringLiteral(", "));
    // Only the last ", " becomes " или ", so three ways read "a, b или c". With a single way there
    // is no separator and lastIndexOf gives -1, so nothing is replaced before the first letter is
    // capitalised and a full stop added.
    if (last >= 0) list.replace(last, 2, Tr(" или "));
    list[0] = list[0].toUpper();
    text += QLatin1Char(' ') + list + QLatin1Char('.');
  }
  return text;
}

void DrawsPage::Refresh() {
  model_->Refresh();
  const int count = static_cast<int>(session_.Draws().size());
  if (count == 0) empty_note_->setText(EmptyNoteText());
  empty_note_->setVisible(count == 0);
  // Blocked so the range clamp and the setValue below do not feed back into SetDrawsOffset through
  // valueChanged.
  const QSignalBlocker block(offset_);
  // With no draws the range is 0..0; with 5 draws it is 0..4.
  offset_->setRange(0, std::max(0, count - 1));
  if (offset_->value() != session_.DrawsOffset()) offset_->setValue(session_.DrawsOffset());
  // A moved offset brings its draw into view: the first draw that counts, just below the hidden ones.
  if (session_.DrawsOffset() != shown_offset_ && count > 0) {
    shown_offset_ = session_.DrawsOffset();
    // The min keeps the scroll target inside the table should the offset exceed the last row.
    list_->scrollTo(model_->index(std::min(shown_offset_, count - 1), 0));
  }
}

std::vector<int> DrawsPage::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
  // selectedRows gives no promised order, so the rows are sorted to give them ascending.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int DrawsPage::FirstSelectedRow() const {
  const auto rows = SelectedRows();
  // -1 when nothing is selected.
  return rows.empty() ? -1 : rows.front();
}

void DrawsPage::ClearSelection() { list_->clearSelection(); }

}  // namespace kelmora::gui
