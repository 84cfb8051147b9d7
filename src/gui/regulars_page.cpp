/*
 * Shows the regular stakes in a table backed by CellsModel, whose Source callbacks read
 * session_.Regulars() each time the view asks. A note above the table is shown while there are no
 * rows, and Refresh updates it. Selection changes and model resets both emit SelectionChanged. A
 * double-click runs TablesStakeAdd, and the context menu is built from the TablesMenu place items.
 */
#include "gui/regulars_page.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/cells_model.h"
#include "gui/command_actions.h"
#include "gui/menu_layout.h"
#include "gui/table_sizing.h"
#include "shell/regulars_state.h"
#include "shell/session.h"
#include "gui/qt_text.h"

namespace kelmora::gui {

RegularsPage::RegularsPage(QWidget* parent, shell::Session& session, CommandActions& commands)
    : QWidget(parent), session_(session), commands_(commands) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  CellsModel::Source source;
  source.Rows = [this] { return session_.Regulars().Count(); };
  source.Columns = stakes::TableColumnCount;
  source.Caption = [](int c) { return stakes::TableColumnCaption(c); };
  // A row at or beyond the size of the tables vector yields an empty cell instead of indexing past
  // the end.
  source.Cell = [this](int row, int column) {
    const auto& tables = session_.Regulars().Tables();
    return row < static_cast<int>(tables.size()) ? stakes::TableCellText(tables[static_cast<size_t>(row)], column)
                                                 : std::string();
  };
  model_ = new CellsModel(std::move(source), this);
  list_ = NewRowList(this, QStringLiteral("lvTables"), model_);
  // These are starting widths; FitColumnsToHeader then adjusts them to the header, and the last
  // column takes the remaining width.
  const int widths[] = {220, 140, 50, 140, 60};
  for (int c = 0; c < stakes::TableColumnCount; ++c) list_->horizontalHeader()->resizeSection(c, widths[c]);
  FitColumnsToHeader(*list_->horizontalHeader());
  list_->horizontalHeader()->setStretchLastSection(true);
  empty_note_ = new QLabel(Tr("Регулярных ставок нет. Добавьте ставку командой «Добавить регулярную "
                                          "ставку» в меню «Регуляры» или в контекстном меню этого списка."),
                           this);
  empty_note_->setObjectName(QStringLiteral("TablesEmptyNote"));
  empty_note_->setWordWrap(true);
  empty_note_->setContentsMargins(4, 6, 4, 6);
  layout->addWidget(empty_note_);
  layout->addWidget(list_);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
  // A reset replaces the rows under the selection, so listeners re-read the selection after every
  // refresh as well.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit SelectionChanged(); });
  connect(list_, &QTableView::doubleClicked, this, [this] { commands_.Run(shell::CommandId::TablesStakeAdd); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    // The command states are updated first, so the menu is filled from their current state.
    commands_.Update();
    commands_.FillMenu(&menu, PlaceItems(Place::TablesMenu));
    menu.exec(list_->viewport()->mapToGlobal(pos));
  });
}

void RegularsPage::Refresh() {
  model_->Refresh();
  // The note's visibility is recomputed only here; until the first Refresh it keeps the label's
  // default visibility.
  empty_note_->setVisible(model_->rowCount() == 0);
}

std::vector<int> RegularsPage::SelectedRows() const { return SelectedRowsOf(*list_); }

}  // namespace kelmora::gui
