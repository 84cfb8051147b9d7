// The main window's stake and rating commands: the dialogs ask, the Session's stakes component
// acts, the two pages show the result.

#include <QFileDialog>
#include <QTableView>

#include "gui/combs_page.h"
#include "gui/command_actions.h"
#include "gui/main_window.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "gui/stake_dialogs.h"
#include "gui/stakes_models.h"
#include "gui/stakes_pages.h"
#include "gui/script_page.h"
#include "gui/validation_window.h"
#include "gui/xlsx_export.h"
#include "shell/combs_state.h"
#include "shell/script_state.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "shell/validation.h"

namespace kelmora::gui {

using shell::CommandId;

// Each handler captures this and calls into the window, so the window has to outlive the command
// actions it registers with.
void MainWindow::RegisterStakeHandlers() {
  auto& c = *commands_;
  // The component is looked up at each call: the Session makes it anew in Create.
  c.SetHandler(CommandId::StakeAdd, [this] {
    // StakeAdd uses only the first selected row, and only when it indexes into the session's list;
    // with rows {5, 2} and 4 combinations, row 5 is out of range, so comb stays empty and the
    // dialog opens without a combination.
    std::optional<lottery::TComb> comb;
    const auto rows = combs_->SelectedRows();
    const auto& list = session_.Combs().CombList();
    if (!rows.empty() && rows.front() < static_cast<int>(list.size())) comb = list[static_cast<size_t>(rows.front())];
    MakeStake(comb);
  });
  // The random combination goes through the same dialog path as a selected one.
  c.SetHandler(CommandId::StakeAddRandom, [this] { MakeStake(session_.Stakes().RandomComb()); });
  // false stakes only the selected combinations; true stakes every combination in the list.
  c.SetHandler(CommandId::StakeAddSelected, [this] { MakeStakes(false); });
  c.SetHandler(CommandId::StakeAddAll, [this] { MakeStakes(true); });
  c.SetHandler(CommandId::StakeDel, [this] {
    // The delete command gets the first and last rows of the selection; the page then refreshes
    // with false, where the add commands pass true.
    const auto [first, last] = stakes_->SelectedRange();
    session_.Stakes().StakeDelCommand(first, last);
    stakes_->Refresh(false);
  });
  c.SetHandler(CommandId::StakeFilter, [this] {
    // The dialog's Value packs two fields: the low byte is the comparison and the higher bits are
    // the second argument, so a Value of 0x0302 gives comparison 2 and argument 3.
    StakeFilterDialog dialog(this, 0);
    if (dialog.exec() != QDialog::Accepted) return;
    session_.Stakes().StakeFilterCommand(static_cast<stakes::TMatchCompare>(dialog.Value() & 0xFF), dialog.Value() >> 8);
  });
  c.SetHandler(CommandId::StakeClear, [this] { session_.Stakes().StakeClearCommand(); });
  c.SetHandler(CommandId::StakesCheckManual, [this] { session_.Stakes().CheckStakes(); });
  // LogStakes and StakesScroll are stored view switches rather than actions; SetStakeSwitch
  // records them and refreshes the rating.
  c.SetHandler(CommandId::LogStakes, [this] { SetStakeSwitch(CommandId::LogStakes); });
  c.SetHandler(CommandId::StakesScroll, [this] { SetStakeSwitch(CommandId::StakesScroll); });
  c.SetHandler(CommandId::LogStakesDelete, [this] { session_.Stakes().LogStakesDelete(); });
  c.SetHandler(CommandId::StakesXlsExport, [this] { ExportXlsx(*stakes_->Model(), Tr("Ставки")); });
  c.SetHandler(CommandId::StakesGraphDraws, [this] { session_.Stakes().StakesGraphDraws(); });
  // The overlap and profits graphs share one call over the selected rating rows and differ only in
  // the last flag.
  c.SetHandler(CommandId::StakesGraphOverlap, [this] { session_.Stakes().StakesGraphByRating(rating_->SelectedRows(), false); });
  c.SetHandler(CommandId::StakesGraphProfits, [this] { session_.Stakes().StakesGraphByRating(rating_->SelectedRows(), true); });
  c.SetHandler(CommandId::RatingsGraphOverlap, [this] { session_.Stakes().RatingsGraphOverlap(rating_->SelectedRows()); });
  c.SetHandler(CommandId::RatingsRefresh, [this] { session_.Stakes().RatingsRefresh(); });
  c.SetHandler(CommandId::RatingsExport, [this] {
    QString path = ChooseFile(Tr("Экспорт рейтинга в CSV-файл"), Tr("CSV-файлы (*.csv)"), true);
    // An empty path means no file was chosen, so nothing is exported.
    if (path.isEmpty()) return;
    // ".csv" is appended only when the path contains no dot at all: "rating" becomes "rating.csv",
    // while "rating.txt" stays as it is.
    if (!path.contains(QLatin1Char('.'))) path += QStringLiteral(".csv");
    session_.Stakes().RatingsExport(std::filesystem::path(U(path)));
  });
  c.SetHandler(CommandId::RatingsToScript, [this] {
    // RatingsToScript returns a count, and the script page is brought forward only when it is
    // positive.
    if (session_.Script().RatingsToScript(rating_->SelectedRows()) > 0) SelectPage(Tr("Сценарий"));
  });
  c.SetHandler(CommandId::RatingsValidate, [this] { ValidateScript(); });
  c.SetHandler(CommandId::RatingsXlsExport, [this] { ExportXlsx(*rating_->Model(), Tr("Рейтинг")); });
  // Each efficiency mode gets its own lambda, which captures id by value.
  for (CommandId id : {CommandId::RatingsEffMode0, CommandId::RatingsEffMode1, CommandId::RatingsEffMode2})
    c.SetHandler(id, [this, id] { SetStakeSwitch(id); });
}

// ViewSwitchChange works out what the command changes in the current main-view state; with no
// change, nothing is applied, stored or redrawn.
void MainWindow::SetStakeSwitch(CommandId id) {
  const auto change = shell::ViewSwitchChange(id, session_.MainView());
  if (!change) return;
  // The change is applied in memory first, then its key and value are written out, then the rating
  // is redrawn and the command states are scheduled for update.
  shell::ApplyViewSwitch(session_.MainView(), *change);
  session_.WriteViewSwitch(change->Key, change->Value);
  rating_->Refresh();
  commands_->ScheduleUpdate();
}

void MainWindow::MakeStake(std::optional<lottery::TComb> comb) {
  // NewManualStake builds the dialog's starting stake from the optional combination; if the dialog
  // is not accepted, nothing is added.
  StakeDialog dialog(this, host_, session_.Stakes().NewManualStake(comb), 1);
  if (dialog.exec() != QDialog::Accepted) return;
  session_.Stakes().AddStakeCommand(dialog.Result(), dialog.Count());
  stakes_->Refresh(true);
}

void MainWindow::MakeStakes(bool all) {
  // The dialog is asked before the combinations are collected, so a declined dialog never reads
  // the list.
  MultiStakeDialog dialog(this, host_, session_.NextDrawNumber(), Tr("Ставка \"вручную\""), 1);
  if (dialog.exec() != QDialog::Accepted) return;
  const auto& list = session_.Combs().CombList();
  std::vector<lottery::TComb> combs;
  // all copies the whole list; otherwise the selected rows are taken in selection order and any
  // row beyond the list is dropped. An empty selection passes an empty vector.
  if (all) {
    combs.assign(list.begin(), list.end());
  } else {
    for (int row : combs_->SelectedRows())
      if (row < static_cast<int>(list.size())) combs.push_back(list[static_cast<size_t>(row)]);
  }
  session_.Stakes().AddStakesCommand(combs, dialog.Draw(), U(dialog.Comment()), dialog.Count());
  // Only the selected mode clears the combinations' selection after staking.
  if (!all) combs_->List()->clearSelection();
  stakes_->Refresh(true);
}

// Returns the window kept from the last completed validation; it can be null.
ValidationWindow* MainWindow::ValidationReport() const { return validation_; }

void MainWindow::ValidateScript() {
  ValidationDialog dialog(this, session_.Draws());
  if (dialog.exec() != QDialog::Accepted) return;
  const shell::ValidationOptions options = dialog.Options();
  // The run shows its progress in the script's panels, beside "Стоп", as "Тест" does.
  SelectPage(Tr("Сценарий"));
  // Any open report window is closed before a new run starts.
  if (validation_) validation_->close();
  // The lock is held only while RunValidation runs and is released before either the error or the
  // report is shown.
  LockForScript(true);
  shell::ValidationReport report = shell::RunValidation(session_, options);
  LockForScript(false);
  // A non-empty Failure text is shown as an error and no report window is made.
  if (!report.Failure.empty()) {
    host_.ShowError(report.Failure);
    return;
  }
  // A stopped validation has said so; a failed step has shown its message.
  if (report.Outcome != shell::ScriptOutcome::Complete) return;
  // The window takes the report by move and gets two callbacks that send file choice and Excel
  // export back through this window's ChooseFile and ExportXlsx.
  auto* window = new ValidationWindow(
      this, session_, std::move(report),
      [this](const QString& caption, const QString& filter, bool save) { return ChooseFile(caption, filter, save); },
      [this](const QAbstractItemModel& model, const QString& title) { ExportXlsx(model, title); });
  // With WA_DeleteOnClose, Qt deletes the window when it closes; validation_ keeps the pointer for
  // ValidationReport and for closing it before the next run.
  window->setAttribute(Qt::WA_DeleteOnClose);
  validation_ = window;
  window->show();
}

void MainWindow::ExportXlsx(const QAbstractItemModel& model, const QString& title) {
  QString path = ChooseFile(Tr("Экспорт в Microsoft Excel"), Tr("Книга Excel (*.xlsx)"), true);
  if (path.isEmpty()) return;
  // The extension test ignores case: "book.XLSX" stays as it is, "book" becomes "book.xlsx" and
  // "book.csv" becomes "book.csv.xlsx".
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  // The busy guard lives until the function returns, which covers the export and the error
  // message.
  shell::BusyGuard busy(session_);
  session_.SetStatusText("Экспорт в Microsoft Excel...");
  // Only std::exception and types derived from it are caught, so for those the status text is
  // still cleared after the error is shown.
  try {
    ExportModelToXlsx(model, title, path);
  } catch (const std::exception& e) {
    host_.ShowError(e.what());
  }
  session_.SetStatusText("");
}

}  // namespace kelmora::gui
