// The main window's command handlers: each asks the user what it needs and hands it to the Session.

#include <array>
#include <memory>

#include <QCoreApplication>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>

#include <fmt/format.h>

#include "gui/command_actions.h"
#include "gui/config_dialog.h"
#include "gui/draw_dialog.h"
#include "gui/draw_info_dialog.h"
#include "gui/draws_model.h"
#include "gui/draws_page.h"
#include "gui/filter_help_dialog.h"
#include "gui/info_dialogs.h"
#include "gui/main_window.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "gui/translation.h"
#include "gui/xlsx_export.h"
#include "lottery/comb_text.h"
#include "shell/languages.h"
#include "shell/network_settings.h"
#include "shell/session.h"
#include "support/files.h"
#include "support/platform.h"

namespace kelmora::gui {

using shell::CommandId;

// For example, with language "ENU" and exe_dir /opt/k/bin: Orvane_ENU.chm is tried in /opt/k/bin,
// /opt/k/bin/help and /opt/k/help, then Orvane_ENU.html in the same three, then
// /opt/k/share/kelmora_4r32/help/Orvane_ENU.html, and then the same search for RUS.
std::filesystem::path HelpFilePath(const std::filesystem::path& exe_dir, std::string_view language) {
  const std::filesystem::path folders[] = {exe_dir, exe_dir / "help", exe_dir.parent_path() / "help"};
  const auto find = [&](std::string_view abbreviation) -> std::optional<std::filesystem::path> {
    const std::string chm = fmt::format("Orvane_{}.chm", abbreviation);
    const std::string html = fmt::format("Orvane_{}.html", abbreviation);
    for (const auto& folder : folders)
      if (support::FileExists(folder / chm)) return folder / chm;
    // No compiled help viewer on Linux: the HTML user guide ships instead, also where
    // `cmake --install` puts it.
    for (const auto& folder : folders)
      if (support::FileExists(folder / html)) return folder / html;
    const auto installed = exe_dir.parent_path() / "share" / "kelmora_4r32" / "help" / html;
    if (support::FileExists(installed)) return installed;
    return std::nullopt;
  };
  if (auto own = find(language)) return *own;
  // A language without a guide of its own opens the Russian one.
  if (auto russian = find("RUS")) return *russian;
  // This path is returned even when the file does not exist. CommandState and ShowFirstRunDialog
  // check it with FileExists.
  return folders[0] / "Orvane_RUS.chm";
}

std::filesystem::path HelpFilePath() { return HelpFilePath(support::ExecutableDir(), ProgramLanguageAbbreviation()); }

void MainWindow::RegisterHandlers() {
  // RegisterHandlers runs before BuildPages, so ChooseFile is already set when the pages are given
  // it. Tests may replace it afterwards.
  ChooseFile = [this](const QString& caption, const QString& filter, bool save) {
    return save ? QFileDialog::getSaveFileName(this, caption, QString(), filter)
                : QFileDialog::getOpenFileName(this, caption, QString(), filter);
  };
  auto& c = *commands_;
  c.SetHandler(CommandId::ExitProgram, [] { QCoreApplication::quit(); });
  c.SetHandler(CommandId::EditConfig, [this] { EditConfig(); });
  c.SetHandler(CommandId::EditShredding, [this] { EditShredding(); });
  c.SetHandler(CommandId::DrawsAdd, [this] { AddDraw(); });
  c.SetHandler(CommandId::DrawsEdit, [this] { EditDraw(); });
  c.SetHandler(CommandId::DrawsDel, [this] { DeleteDraws(); });
  c.SetHandler(CommandId::DrawsDelRepeated, [this] {
    // The selection is cleared only when at least one draw was removed.
    if (session_.DeleteRepeatedDraws() > 0) draws_->ClearSelection();
  });
  c.SetHandler(CommandId::DrawsInfo, [this] { ShowDrawInfo(); });
  c.SetHandler(CommandId::DrawsImport, [this] { ImportDraws(); });
  c.SetHandler(CommandId::DrawsExport, [this] { ExportDraws(); });
  c.SetHandler(CommandId::DrawsXlsExport, [this] { ExportDrawsXlsx(); });
  // The modes of one setting are shown with radio marks.
  for (const auto& modes : {std::array{CommandId::AutoDownload0, CommandId::AutoDownload1, CommandId::AutoDownload2},
                            std::array{CommandId::RatingsEffMode0, CommandId::RatingsEffMode1, CommandId::RatingsEffMode2}}) {
    // Within each group only one mode can be checked. Commands that have no action are skipped.
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (CommandId id : modes)
      if (QAction* action = c.Action(id)) group->addAction(action);
  }
  // Shown with its check mark only; its rule never lets it run.
  c.SetHandler(CommandId::DrawsSorted, [] {});
  c.SetHandler(CommandId::ViewColorDraws, [this] { ToggleViewSwitch(CommandId::ViewColorDraws); });
  c.SetHandler(CommandId::About, [this] { ShowAbout(); });
  c.SetHandler(CommandId::GetHelp, [this] { OpenHelp(); });
  // Each web-link handler captures its own id, so one shared call opens the right link.
  for (CommandId id : shell::WebLinkCommands) c.SetHandler(id, [this, id] { shell::OpenWebLink(session_, id); });
  // Any command without a handler shows an attention message with its area text instead.
  c.SetMissingHandler([this](CommandId id) { host_.ShowMessage(shell::MessageKind::Attention, shell::MissingAreaText(id)); });
  RegisterStakeHandlers();
  RegisterFilterListHandlers();
  RegisterNetworkHandlers();
  RegisterAnalysisHandlers();
  RegisterTableHandlers();
}

void MainWindow::AddDraw() {
  lottery::TDrawRec draw = session_.NewDrawTemplate();
  // The dialog proposes the day after the newest draw's date; today when that has none.
  if (!session_.Draws().empty()) {
    // A date that fails to parse, or an empty one, leaves the template's own date. The exception
    // is swallowed on purpose.
    try {
      const lottery::TDate newest = lottery::TextToDate(session_.Draws().back().Date);
      if (!newest.IsEmpty()) draw.Date = lottery::DateToText(lottery::AddDays(newest, 1));
    } catch (const std::exception&) {
    }
  }
  DrawDialog dialog(this, host_, draw, Tr("Введите данные следующего тиража"));
  if (dialog.exec() == QDialog::Accepted) session_.AddDraw(dialog.Result());
}

void MainWindow::EditDraw() {
  const int row = draws_->FirstSelectedRow();
  const auto& draws = session_.Draws();
  // A missing or out-of-range selection does nothing.
  if (row < 0 || row >= static_cast<int>(draws.size())) return;
  std::unique_ptr<DrawDialog> dialog;
  if (!session_.Reported("", [&] {
        // The list shows the newest draw first, so view row r is draws[size-1-r]. For example,
        // with 10 draws, row 0 is index 9 and row 9 is index 0. ChangeDraw itself is given the
        // view row.
        dialog = std::make_unique<DrawDialog>(this, host_, draws[draws.size() - 1 - row],
                                              Tr("Введите данные следующего тиража"));
      }))
    return;
  if (dialog->exec() != QDialog::Accepted) return;
  session_.Reported("", [&] { session_.ChangeDraw(row, dialog->Result()); });
}

void MainWindow::DeleteDraws() {
  if (session_.DeleteDrawRows(draws_->SelectedRows())) draws_->ClearSelection();
}

void MainWindow::ShowDrawInfo() {
  const int row = draws_->FirstSelectedRow();
  if (row < 0) return;
  DrawInfoDialog dialog(this, session_, row);
  dialog.exec();
}

void MainWindow::ImportDraws() {
  const QString path = ChooseFile(Tr("Импорт из CSV-файла"), Tr("CSV-файлы (*.csv);;Все файлы (*)"), false);
  if (path.isEmpty()) return;
  session_.ImportDraws(std::filesystem::path(U(path)));
}

void MainWindow::ExportDraws() {
  const QString path = ChooseFile(Tr("Экспорт в CSV-файл"), Tr("CSV-файлы (*.csv)"), true);
  if (path.isEmpty()) return;
  session_.ExportDraws(std::filesystem::path(U(path)));
}

void MainWindow::ExportDrawsXlsx() {
  QString path = ChooseFile(Tr("Экспорт в Microsoft Excel"), Tr("Книга Excel (*.xlsx)"), true);
  if (path.isEmpty()) return;
  // The extension is appended when the user left it out. For example, "out" becomes "out.xlsx".
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  // The Session stays busy for the whole export.
  shell::BusyGuard busy(session_, "Экспорт в Microsoft Excel...");
  session_.Reported("", [&] { ExportModelToXlsx(*draws_->Model(), Tr("Архив тиражей"), path); });
}

void MainWindow::EditConfig() {
  ConfigDialog dialog(this, host_, session_.Settings().Config, session_.DecimalSeparator());
  dialog.AddServiceAddresses(session_.Settings().Network);
  if (dialog.exec() != QDialog::Accepted) return;
  session_.SetAnalysisSettings(dialog.Result());
  // Each address is written and read back as `kelmora config set` does; a refused one says why.
  for (const auto& [key, value] : dialog.ChangedAddresses()) session_.SetConfigValue(shell::NetworkSection, key, value);
  commands_->Update();  // links and services without an address are disabled
  draws_->Refresh();  // channel colours may have changed
}

void MainWindow::EditShredding() {
  ShreddingDialog dialog(this, session_.Settings().Shredding);
  if (dialog.exec() != QDialog::Accepted) return;
  session_.SetShredding(dialog.Result());
}

void MainWindow::ToggleViewSwitch(CommandId id) {
  const auto change = shell::ViewSwitchChange(id, session_.MainView());
  // A command that changes no switch leaves both memory and the stored value as they are.
  if (!change) return;
  shell::ApplyViewSwitch(session_.MainView(), *change);
  session_.WriteViewSwitch(change->Key, change->Value);
  draws_->Refresh();
}

void MainWindow::ShowAbout() {
  AboutDialog dialog(this, Q(session_.Options().DataDir.string()));
  dialog.exec();
}

void MainWindow::BuildLanguageMenu(QMenu* file_menu) {
  // Before "Выход": one radio item per language the program has; the active one is checked.
  QAction* exit = commands_->Action(CommandId::ExitProgram);
  language_menu_ = new QMenu(Tr("Язык интерфейса"), file_menu);
  auto* group = new QActionGroup(language_menu_);
  const shell::TLanguageChoice choice = shell::ChooseLanguage(session_, support::ExecutableDir());
  for (const shell::TInterfaceLanguage& language : choice.Languages) {
    QAction* item = language_menu_->addAction(Q(language.Name));
    item->setObjectName(QStringLiteral("Language_%1").arg(language.Lcid));
    item->setCheckable(true);
    // The item for the active language is checked. Choosing it, or choosing any item while the
    // Session is busy, does nothing.
    item->setChecked(language.Lcid == choice.Active.Lcid);
    item->setActionGroup(group);
    const int lcid = language.Lcid;
    const bool active = language.Lcid == choice.Active.Lcid;
    connect(item, &QAction::triggered, this, [this, lcid, active] {
      if (!active && session_.IsIdle()) ChooseLanguage(lcid);
    });
  }
  // The submenu and then a separator are both inserted before "Выход", so the separator sits
  // between them.
  file_menu->insertMenu(exit, language_menu_);
  file_menu->insertSeparator(exit);
}

void MainWindow::ChooseLanguage(int lcid) {
  session_.MainView().Language = lcid;
  // The program restarts only when the language setting was written.
  if (session_.WriteViewSwitch("Language", lcid)) RestartProgram();
}

void MainWindow::OpenHelp() {
  const std::filesystem::path path = HelpFilePath();
  // A .chm file, or any other non-HTML file, is handed to the host to open.
  if (path.extension() != ".html") {
    host_.OpenDocument(path.string());
    return;
  }
  // The HTML guide is shown by the program itself: a desktop without a launcher for it would take
  // the request and show nothing. Links out of the guide still go to the desktop's browser.
  if (!help_viewer_) {
    help_viewer_ = new FilterHelpDialog(this, session_, "file://" + path.string(), Tr("Справка"));
    help_viewer_->setObjectName(QStringLiteral("HelpViewer"));
    help_viewer_->setAttribute(Qt::WA_DeleteOnClose);
    help_viewer_->setModal(false);
  }
  help_viewer_->show();
  help_viewer_->raise();
  help_viewer_->activateWindow();
}

void MainWindow::ShowFirstRunDialog() {
  // The dialog is told whether a help file exists, since HelpFilePath also returns a path that
  // does not exist.
  FirstRunDialog dialog(this, support::FileExists(HelpFilePath()), Q(session_.Options().DataDir.string()));
  connect(&dialog, &FirstRunDialog::HelpRequested, this, [this] { OpenHelp(); });
  dialog.exec();
  // "Don't show again" clears the flag in memory and writes 0, so the next start skips the dialog.
  if (dialog.DontShowAgain()) {
    session_.MainView().FirstRun = false;
    session_.WriteViewSwitch("FirstRun", 0);
  }
}

}  // namespace kelmora::gui
