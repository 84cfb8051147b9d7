// The main window's pages "Регуляры" and "Системы" and their commands: the dialogs ask, the
// Session's regulars and systems components act, the pages show the result.

#include <algorithm>

#include <QTabWidget>
#include <QTableView>

#include "gui/combs_page.h"
#include "gui/command_actions.h"
#include "gui/main_window.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "gui/regulars_page.h"
#include "gui/script_dialog.h"
#include "gui/stake_dialogs.h"
#include "gui/stakes_pages.h"
#include "gui/system_dialog.h"
#include "gui/systems_page.h"
#include "gui/table_dialog.h"
#include "shell/combs_state.h"
#include "shell/regulars_state.h"
#include "shell/session.h"
#include "shell/systems_state.h"

namespace kelmora::gui {

using shell::CommandId;

// Both pages go on the right-hand tabs, and their selection changes schedule a command update so
// the commands' enabled states follow.
void MainWindow::BuildTablePages() {
  regulars_ = new RegularsPage(right_pages_, session_, *commands_);
  right_pages_->addTab(regulars_, Tr("Регуляры"));
  systems_ = new SystemsPage(right_pages_, session_, *commands_);
  right_pages_->addTab(systems_, Tr("Системы"));
  connect(regulars_, &RegularsPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(systems_, &SystemsPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
}

// Visibility comes from each component's Shown flag, and both pages are refreshed even when
// hidden.
void MainWindow::ShowTablePages() {
  ShowPage(regulars_, session_.Regulars().Shown());
  ShowPage(systems_, session_.Systems().Shown());
  regulars_->Refresh();
  systems_->Refresh();
}

void MainWindow::RegisterTableHandlers() {
  auto& c = *commands_;
  // The regulars component handles the command first, then the visibility of both pages is
  // reapplied; the page is brought forward only if it is now shown.
  c.SetHandler(CommandId::TabTables, [this] {
    session_.Regulars().TabTables();
    ShowTablePages();
    if (session_.Regulars().Shown()) SelectPage(Tr("Регуляры"));
  });
  c.SetHandler(CommandId::TablesAdd, [this] { AddTables(); });
  c.SetHandler(CommandId::TablesDel, [this] {
    // The selection is cleared only when DeleteTables reports success.
    if (session_.Regulars().DeleteTables(regulars_->SelectedRows())) regulars_->List()->clearSelection();
  });
  c.SetHandler(CommandId::TablesStakeAdd, [this] {
    const auto rows = regulars_->SelectedRows();
    if (rows.empty()) return;
    // PrepareStake returns an optional pair: second seeds the dialog, and first is handed back to
    // StakeAdd along with the same row.
    const auto prepared = session_.Regulars().PrepareStake(rows.front());
    if (!prepared) return;
    StakeDialog dialog(this, host_, prepared->second, 1);
    if (dialog.exec() != QDialog::Accepted) return;
    session_.Regulars().StakeAdd(rows.front(), prepared->first, dialog.Result(), dialog.Count());
    stakes_->Refresh(true);
  });
  c.SetHandler(CommandId::TablesStakeTest, [this] {
    const auto rows = regulars_->SelectedRows();
    // The dialog gets the draw count minus one, but at least 1: with 0 or 1 draws it gets 1, and
    // with 100 draws it gets 99.
    TestCountDialog dialog(this, std::max(1, static_cast<int>(session_.Draws().size()) - 1));
    // rows.empty() is tested first, so with no selection the dialog is never shown; a count of
    // zero or less also stops here.
    if (rows.empty() || dialog.exec() != QDialog::Accepted || dialog.Count() <= 0) return;
    session_.Regulars().StakeTest(rows, dialog.Count());
    stakes_->Refresh(true);
  });

  c.SetHandler(CommandId::SystemsOn, [this] {
    session_.Systems().SystemsOn();
    ShowTablePages();
    if (session_.Systems().Shown()) SelectPage(Tr("Системы"));
  });
  c.SetHandler(CommandId::SystemsRefresh, [this] { RefreshSystems(); });
  c.SetHandler(CommandId::SystemsDownload, [this] {
    // The focused row is read before the download runs.
    const int focused = systems_->CurrentRow();
    const auto done = session_.Systems().SystemsDownload(systems_->SelectedRows());
    // A downloaded row leaves the selection unless it is the focused one.
    for (const int row : done) {
      if (row == focused) continue;
      // Each downloaded row is deselected as a whole row through the list's selection model.
      systems_->List()->selectionModel()->select(systems_->List()->model()->index(row, 0),
                                                QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    systems_->Refresh();
  });
  c.SetHandler(CommandId::SystemsAdd, [this] {
    // A new system opens with true where the edit command passes IsOwn for its row; the row
    // returned by AddSystem is then selected.
    SystemDialog dialog(this, host_, session_.Systems().NewSystem(), true);
    if (dialog.exec() != QDialog::Accepted) return;
    systems_->SelectRow(session_.Systems().AddSystem(dialog.Result()));
  });
  c.SetHandler(CommandId::SystemsProp, [this] {
    const auto rows = systems_->SelectedRows();
    if (rows.empty()) return;
    const auto data = session_.Systems().SystemForEdit(rows.front());
    // A row with no editable data opens no dialog.
    if (!data) return;
    SystemDialog dialog(this, host_, *data, session_.Systems().IsOwn(rows.front()));
    if (dialog.exec() != QDialog::Accepted) return;
    session_.Systems().ChangeSystem(rows.front(), dialog.Result());
  });
  c.SetHandler(CommandId::SystemsDel, [this] {
    const auto rows = systems_->SelectedRows();
    // Only the first selected system is deleted.
    if (!rows.empty()) session_.Systems().DeleteSystem(rows.front());
  });
  c.SetHandler(CommandId::SystemStakeAll, [this] { PlaySystem(true); });
  c.SetHandler(CommandId::SystemStakeFilter, [this] { PlaySystem(false); });
}

void MainWindow::RefreshSystems() {
  const auto rows = systems_->SelectedRows();
  const auto& list = session_.Systems().List();
  // The Id of the first selected system is kept across the reload; with no selection, or a row
  // beyond the list, the Id is 0.
  const int32_t id = rows.empty() || rows.front() >= static_cast<int>(list.size()) ? 0 : list[static_cast<size_t>(rows.front())].Id;
  // RefreshSystemsList reloads the list for that Id and returns the row that is selected after the
  // page redraws.
  const int row = session_.Systems().RefreshSystemsList(id);
  systems_->Refresh();
  systems_->SelectRow(row);
}

void MainWindow::AddTables() {
  const auto rows = combs_->SelectedRows();
  const auto& list = session_.Combs().CombList();
  std::vector<lottery::TComb> selected;
  // Only rows inside the combinations list are used; the dialog gets these combinations, their
  // count and the existing tables.
  for (const int row : rows)
    if (row < static_cast<int>(list.size())) selected.push_back(list[static_cast<size_t>(row)]);
  auto& regulars = session_.Regulars();
  TableDialog dialog(this, host_, regulars.NewTable(selected), static_cast<int>(selected.size()), regulars.Tables());
  if (dialog.exec() != QDialog::Accepted) return;
  // AddTables gets the raw selected rows, not the filtered combinations.
  regulars.AddTables(dialog.Result(), rows);
}

void MainWindow::PlaySystem(bool whole) {
  auto& systems = session_.Systems();
  // PrepareSystemPlay returns nothing when there is no play for this mode, and then no dialog
  // opens.
  const auto play = systems.PrepareSystemPlay(whole);
  if (!play) return;
  // The dialog starts with the play's draw and name; SystemStake gets the play and the dialog's
  // draw, comment and count.
  MultiStakeDialog dialog(this, host_, play->Draw, Q(play->Name), 1);
  if (dialog.exec() != QDialog::Accepted) return;
  systems.SystemStake(*play, whole, dialog.Draw(), U(dialog.Comment()), dialog.Count());
  stakes_->Refresh(true);
}

}  // namespace kelmora::gui
