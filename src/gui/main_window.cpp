/*
 * Builds and runs the main window over one Session. The constructor creates the CommandActions
 * first, with a callback that overlays each page's selection on the Session's command state. It
 * then registers the handlers, builds the two tab sides, the menus and the status bar, and wires
 * the host's signals. The host's view-change signal reaches OnViewChanged, which refreshes the
 * page for that view and then schedules a recompute of the command states. At start-up
 * RestoreViewState and Initialise run, and Destroy runs once at the end to save the view state and
 * close the stakes file.
 */
#include "gui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>

#include <fmt/format.h>

#include "gui/analysis_pages.h"
#include "gui/combs_page.h"
#include "gui/command_actions.h"
#include "gui/draws_page.h"
#include "gui/menu_layout.h"
#include "gui/mnemonics.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "gui/regulars_page.h"
#include "gui/script_page.h"
#include "gui/stakes_pages.h"
#include "gui/stats_page.h"
#include "gui/systems_page.h"
#include "gui/window_placement.h"
#include "scripts/script.h"
#include "shell/combs_state.h"
#include "shell/library_state.h"
#include "shell/script_runner.h"
#include "shell/script_state.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "shell/stats_state.h"
#include "shell/systems_state.h"
#include "shell/switches.h"
#include "shell/views_state.h"
#include "views/card.h"
#include "support/files.h"

namespace kelmora::gui {

namespace {

// These names are the keys for the list columns in the main window's section of the view state.
// RestoreViewState and Destroy use the same names, so what is saved is read back under the same
// key.
constexpr const char* DrawsListName = "lvDraws";
constexpr const char* CombsListName = "lvCombs";
constexpr const char* RatingListName = "lvRatings";

}  // namespace

// The order matters here. Every page takes *commands_, so the CommandActions must exist before
// BuildPages. Until then CommandState only sees null page pointers, which it checks one by one.
MainWindow::MainWindow(shell::Session& session, QtHost& host) : session_(session), host_(host) {
  setObjectName(QString::fromLatin1(shell::MainWindowSection));
  setWindowTitle(QStringLiteral("Kelmora 4r32"));
  resize(1000, 680);
  // Dialogs opened through the host are parented to this window. The destructor clears this again
  // after Destroy has run.
  host_.SetDialogParent(this);
  commands_ = new CommandActions(this, [this] { return CommandState(); });
  RegisterHandlers();
  BuildPages();
  BuildMenus();
  BuildStatusBar();

  // Only the last panel gets the status text. repaint() paints it at once instead of waiting for
  // the event loop, so the text shows during a long operation.
  connect(&host_, &QtHost::StatusTextChanged, this, [this](const QString& text) {
    panels_[StatusTextPanel]->setText(text);
    panels_[StatusTextPanel]->repaint();
  });
  // Entering or leaving a busy state can enable or disable commands, so they are recomputed in
  // full.
  connect(&host_, &QtHost::BusyStateChanged, this, [this](bool) { commands_->Update(); });
  connect(&host_, &QtHost::SessionViewChanged, this,
          [this](shell::ViewId view) { OnViewChanged(static_cast<int>(view)); });
  // Each page's selection feeds CommandState, so a selection change only schedules a recompute.
  connect(draws_, &DrawsPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(combs_, &CombsPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(stats_, &StatsPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(stakes_, &StakesPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(rating_, &RatingPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(script_, &ScriptPage::SelectionChanged, commands_, &CommandActions::ScheduleUpdate);
  connect(script_, &ScriptPage::RunLocked, this, &MainWindow::LockForScript);
  // Ctrl+Tab and Ctrl+Shift+Tab go through the pages of the side that holds the focus.
  for (const auto& [key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                  std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                  std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}}) {
    // Ctrl+Shift+Tab is registered both as Backtab and as Shift+Tab, because Qt may report
    // Shift+Tab as Backtab. Both lead to step -1.
    auto* shortcut = new QShortcut(key, this);
    // WindowShortcut makes the keys work wherever the focus is inside this window.
    shortcut->setContext(Qt::WindowShortcut);
    // C++17 lambdas cannot capture a structured binding, so step is copied through an
    // init-capture.
    connect(shortcut, &QShortcut::activated, this, [this, step = step] { SwitchPage(step); });
  }
  commands_->Update();
}

// Destroy does nothing if it has already run. The host's dialog parent is cleared only after it.
MainWindow::~MainWindow() {
  Destroy();
  host_.SetDialogParent(nullptr);
}

// The left side holds the draws and combinations. The right side holds statistics, the analysis
// pages, stakes, rating, the script and the table pages. right_order_ is taken only after every
// right page has been added, so ShowPage can later put a removed page back in its place.
void MainWindow::BuildPages() {
  splitter_ = new QSplitter(Qt::Horizontal, this);
  left_pages_ = new QTabWidget(splitter_);
  draws_ = new DrawsPage(left_pages_, session_, *commands_);
  left_pages_->addTab(draws_, Tr("Архив тиражей"));
  combs_ = new CombsPage(left_pages_, session_, host_, *commands_, ChooseFile);
  left_pages_->addTab(combs_, Tr("Комбинации"));
  right_pages_ = new QTabWidget(splitter_);
  stats_ = new StatsPage(right_pages_, session_, host_, *commands_, ChooseFile);
  right_pages_->addTab(stats_, Tr("Статистика"));
  BuildAnalysisPages();
  stakes_ = new StakesPage(right_pages_, session_, *commands_);
  right_pages_->addTab(stakes_, Tr("Ставки"));
  rating_ = new RatingPage(right_pages_, session_, *commands_);
  right_pages_->addTab(rating_, Tr("Рейтинг"));
  script_ = new ScriptPage(right_pages_, session_, host_, *commands_, ChooseFile);
  right_pages_->addTab(script_, Tr("Сценарий"));
  BuildTablePages();
  for (int i = 0; i < right_pages_->count(); ++i) right_order_.push_back({right_pages_->widget(i), right_pages_->tabText(i)});
  // The "Регуляры" and "Системы" pages start out of the tab bar.
  ShowPage(regulars_, false);
  ShowPage(systems_, false);
  // Stretch factor 1 on the right side gives it any extra width when the window grows.
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
}

void MainWindow::BuildMenus() {
  // A menu that FillMenu rejects is deleted instead of being added to the menu bar.
  for (const MenuDef& def : MainMenus()) {
    auto* menu = new QMenu(Tr(def.Caption), menuBar());
    menu->setToolTipsVisible(true);
    if (commands_->FillMenu(menu, def.Items)) {
      // The "Файл" menu is recognised by its first item, EditConfig, and only that menu gets the
      // language submenu.
      if (def.Items.front().Id == shell::CommandId::EditConfig) BuildLanguageMenu(menu);
      menuBar()->addMenu(menu);
      // Commands are recomputed each time a menu opens, so its items show the current state.
      connect(menu, &QMenu::aboutToShow, commands_, &CommandActions::Update);
    } else {
      delete menu;
    }
  }
  AssignMnemonics(*menuBar());
}

void MainWindow::BuildStatusBar() {
  // There is one width for each of the seven panels. A width of 0 marks the status text panel: it
  // has no frame and takes stretch 1, so it fills the rest of the bar.
  const int widths[] = {130, 130, 90, 110, 80, 90, 0};
  for (int i = 0; i < StatusPanelCount; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    if (widths[i]) {
      panels_[i]->setFrameShape(QFrame::StyledPanel);
      panels_[i]->setFrameShadow(QFrame::Sunken);
      panels_[i]->setMinimumWidth(widths[i]);
    }
    panels_[i]->setContentsMargins(4, 0, 4, 0);
    statusBar()->addWidget(panels_[i], widths[i] ? 0 : 1);
  }
  RefreshStatusPanels();
}

void MainWindow::RefreshStatusPanels() {
  // A panel with nothing to say is hidden rather than shown as an empty box.
  for (int i = 0; i < StatusTextPanel; ++i) {
    panels_[i]->setText(Tr(session_.StatusPanelText(i)));
    panels_[i]->setVisible(!panels_[i]->text().isEmpty());
  }
}

QString MainWindow::StatusPanel(int panel) const {
  // An index outside 0..StatusPanelCount-1 gives an empty string.
  return panel >= 0 && panel < StatusPanelCount ? panels_[panel]->text() : QString();
}

void MainWindow::OnViewChanged(int view) {
  switch (static_cast<shell::ViewId>(view)) {
    case shell::ViewId::Draws: draws_->Refresh(); break;
    case shell::ViewId::StatusBar: RefreshStatusPanels(); break;
    case shell::ViewId::Combs: combs_->Refresh(); break;
    case shell::ViewId::Filters: combs_->RefreshHistory(); break;
    case shell::ViewId::StatsTable: stats_->Refresh(); break;
    // Stakes and rating each have a status panel, so their views also refresh the panels.
    case shell::ViewId::Stakes:
      stakes_->Refresh(false);
      RefreshStatusPanels();
      break;
    case shell::ViewId::Rating:
      rating_->Refresh();
      RefreshStatusPanels();
      break;
    case shell::ViewId::Script: script_->Refresh(); break;
    case shell::ViewId::Layout:
    case shell::ViewId::Graphs:
    case shell::ViewId::Card:
    case shell::ViewId::Week: RefreshAnalysisPage(view); break;
    case shell::ViewId::Regulars:
    case shell::ViewId::Systems: ShowTablePages(); break;
    // All refreshes every page except the script and table pages. It then refreshes the analysis
    // pages with the All id and the status panels.
    case shell::ViewId::All:
      draws_->Refresh();
      stakes_->Refresh(false);
      rating_->Refresh();
      combs_->Refresh();
      combs_->RefreshHistory();
      stats_->Refresh();
      RefreshAnalysisPage(view);
      RefreshStatusPanels();
      break;
    default: break;
  }
  // Every view change schedules a recompute, including ids that match no case.
  commands_->ScheduleUpdate();
}

// Starts from the Session's command state and overwrites the selection fields from each page that
// has been built.
shell::TCommandState MainWindow::CommandState() const {
  shell::TCommandState state = shell::CommandStateOf(session_);
  if (draws_) state.DrawsSelected = static_cast<int>(draws_->SelectedRows().size());
  if (combs_) state.CombsSelected = static_cast<int>(combs_->SelectedRows().size());
  if (stats_) state.StatRowsSelected = static_cast<int>(stats_->SelectedRows().size());
  if (stats_) state.StatTableFocused = stats_->Table()->hasFocus();
  if (stakes_) {
    const auto [first, last] = stakes_->SelectedRange();
    // A range counts only when first >= 1 and last >= first. For example, 3..5 gives 3, while a
    // range starting at 0 gives 0.
    state.StakesSelected = first >= 1 && last >= first ? static_cast<int>(last - first + 1) : 0;
  }
  if (rating_) state.RatingSelected = static_cast<int>(rating_->SelectedRows().size());
  if (script_) {
    const auto rows = script_->SelectedRows();
    const auto* script = session_.ScriptIfCreated();
    state.ScriptSelected = static_cast<int>(rows.size());
    state.ScriptFirstSelected = rows.empty() ? -1 : rows.front();
    state.ScriptLastSelected = rows.empty() ? -1 : rows.back();
    // This is true only when the first selected row is inside the script and is not a separator
    // line. For example, with 4 lines, row 4 gives false.
    state.ScriptSelectedIsFilter = script && !rows.empty() && rows.front() < script->Count() &&
                                   !scripts::IsSeparatorLine(script->Lines()[static_cast<size_t>(rows.front())]);
  }
  if (card_) {
    const auto rect = card_->Selection();
    state.CardColumns = views::CardColumns;
    // A rectangle with Bottom < Top means there is no selection, and both edges become -1.
    state.CardSelLeft = rect.Bottom >= rect.Top ? rect.Left : -1;
    state.CardSelRight = rect.Bottom >= rect.Top ? rect.Right : -1;
  }
  if (layout_) {
    const auto rect = layout_->Selection();
    state.LayoutColumns = session_.Views().Layout().Grid.Cols;
    state.LayoutSelLeft = rect.Bottom >= rect.Top ? rect.Left : -1;
    state.LayoutSelRight = rect.Bottom >= rect.Top ? rect.Right : -1;
  }
  if (regulars_) state.TablesSelected = static_cast<int>(regulars_->SelectedRows().size());
  if (systems_) {
    const auto rows = systems_->SelectedRows();
    state.SystemsSelected = static_cast<int>(rows.size());
    const auto* systems = session_.SystemsIfCreated();
    state.SystemSelectedIsOwn = systems && !rows.empty() && systems->IsOwn(rows.front());
  }
  // The clipboard and the help file are checked afresh on every call.
  state.ClipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
  state.HelpFileExists = support::FileExists(HelpFilePath());
  return state;
}

bool MainWindow::SelectPage(const QString& caption) {
  // The left side is searched before the right, and tabs that are not visible are skipped. The
  // first caption that matches wins.
  for (QTabWidget* pages : {left_pages_, right_pages_}) {
    for (int i = 0; i < pages->count(); ++i) {
      if (pages->isTabVisible(i) && pages->tabText(i) == caption) {
        pages->setCurrentIndex(i);
        return true;
      }
    }
  }
  return false;
}

void MainWindow::ShowPage(QWidget* page, bool shown) {
  // A hidden page leaves the tab bar altogether: a bar that scrolls miscounts tabs that are only
  // made invisible, and the pages after them could not be scrolled to.
  const int index = right_pages_->indexOf(page);
  if (!shown) {
    if (index >= 0) right_pages_->removeTab(index);
    return;
  }
  // A page already in the bar stays where it is.
  if (index >= 0) return;
  // The insertion index counts the pages before it in right_order_ that are in the bar now. For
  // example, with order [stats, A, stakes, B] and A removed, B is inserted at 2. A page that is
  // not in right_order_ is never inserted.
  int at = 0;
  for (const auto& [widget, caption] : right_order_) {
    if (widget == page) {
      right_pages_->insertTab(at, page, caption);
      return;
    }
    if (right_pages_->indexOf(widget) >= 0) ++at;
  }
}

void MainWindow::SwitchPage(int step) {
  const QWidget* focus = QApplication::focusWidget();
  // With no focus, or focus outside the left side, the right side is used.
  QTabWidget* pages = focus && left_pages_->isAncestorOf(focus) ? left_pages_ : right_pages_;
  const int count = pages->count();
  // Tries every other tab at most once, skipping hidden or disabled ones. If none qualifies, the
  // page stays put, and with 0 or 1 tabs the loop does not run.
  for (int i = 1; i < count; ++i) {
    // The second modulo keeps the index non-negative. For example, with count 5, current 0 and
    // step -1: (-1 % 5 + 5) % 5 = 4.
    const int index = ((pages->currentIndex() + step * i) % count + count) % count;
    if (pages->isTabVisible(index) && pages->isTabEnabled(index)) {
      pages->setCurrentIndex(index);
      return;
    }
  }
}

QStringList MainWindow::PageCaptions() const {
  QStringList out;
  for (QTabWidget* pages : {left_pages_, right_pages_})
    for (int i = 0; i < pages->count(); ++i)
      if (pages->isTabVisible(i)) out << pages->tabText(i);
  return out;
}

void MainWindow::RestoreViewState() {
  // All steps run under Session::Reported with the load-error message.
  session_.Reported("Ошибка загрузки параметров программы!", [&] {
    const auto& view = session_.View();
    const bool maximized = RestoreWindowPlacement(view, shell::MainWindowSection, *this);
    if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
    RestoreColumns(view, shell::MainWindowSection, DrawsListName, *draws_->List()->horizontalHeader());
    RestoreColumns(view, shell::MainWindowSection, CombsListName, *combs_->List()->horizontalHeader());
    RestoreColumns(view, shell::MainWindowSection, RatingListName, *rating_->List()->horizontalHeader());
    script_->RestoreViewState(view);
    // The statistics selector is filled before its view state is restored.
    stats_->FillSelector();
    stats_->RestoreViewState(view);
    ShowAnalysisPages();
    combs_->Refresh();
    // The left width is restored only while the right side is visible, which matches the condition
    // Destroy uses when saving it.
    if (right_pages_->isVisible()) splitter_->setSizes({session_.MainView().LeftPanelWidth, width()});
  });
}

bool MainWindow::Initialise() {
  // The version is appended to the title set by the constructor.
  setWindowTitle(windowTitle() + Tr(" версия ") + QString::fromLatin1(KELMORA_VERSION));
  session_.Initialise();
  // Returning here leaves initialised_ false, so Destroy saves nothing for a refused copy.
  if (session_.TerminateRequested()) return false;
  initialised_ = true;
  commands_->Update();
  // A batch start-up downloads (loadonly) or builds the comparison files, and ends after them.
  const bool recreate = session_.HasSwitch(shell::SwitchFullRecreate);
  const bool refresh = session_.HasSwitch(shell::SwitchFullRefresh);
  if (session_.HasSwitch(shell::SwitchLoadOnly)) {
    // Like the start-up download, an unattended one without an address is skipped silently.
    if (!session_.Settings().Network.ResultsUrl.empty()) session_.DownloadDraws();
    // With loadonly alone the program ends after the download. With recreate or refresh it goes on
    // to build the files.
    if (!recreate && !refresh) return false;
  }
  // recreate builds the prefetches for every group and ends. Otherwise the build runs with refresh
  // as its flag and group 0, and ends only when refresh was set.
  if (recreate) {
    session_.Stats().BuildAllPrefetches(true, stats::AllGroups);
    return false;
  }
  session_.Stats().BuildAllPrefetches(refresh, 0);
  if (refresh) return false;
  // Commands are recomputed again after the prefetch build.
  commands_->Update();
  // The catalogue and the update check at the end of start-up; without their addresses nothing
  // is asked (as with the start-up download).
  if (!session_.Settings().Network.CatalogUrl.empty()) session_.Library().RefreshScriptLibrary();
  // An installed update restarts the program, and start-up stops here.
  if (session_.StartupUpdateCheck(UpdateDialog()) == net::UpdateInstalled) {
    RestartProgram();
    return false;
  }
  session_.DownloadDrawsOnStart();
  if (session_.MainView().FirstRun && !host_.Unattended()) ShowFirstRunDialog();
  return true;
}

void MainWindow::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // A copy refused at start-up does not own the data folder and leaves its files alone.
  if (session_.TerminateRequested() && !initialised_) return;
  session_.Reported("Ошибка сохранения параметров программы!", [&] {
    auto& view = session_.View();
    SaveWindowPlacement(view, shell::MainWindowSection, *this);
    // The left panel's width is saved only while the right side is visible, the same condition
    // RestoreViewState checks.
    if (right_pages_->isVisible()) session_.MainView().LeftPanelWidth = left_pages_->width();
    SaveColumns(view, shell::MainWindowSection, DrawsListName, *draws_->List()->horizontalHeader());
    SaveColumns(view, shell::MainWindowSection, CombsListName, *combs_->List()->horizontalHeader());
    script_->SaveViewState(view);
    // The rating columns are built by hand. Their sort comes from the Stakes state (column, 1 for
    // descending, 0 for ascending), not from the header.
    shell::TListColumns rating_columns;
    const auto* rating_header = rating_->List()->horizontalHeader();
    for (int i = 0; i < rating_header->count(); ++i) rating_columns.Widths.push_back(rating_header->sectionSize(i));
    rating_columns.Sort = std::make_pair(session_.Stakes().RatingSortColumn(), session_.Stakes().RatingSortDescending() ? 1 : 0);
    view.SaveColumns(shell::MainWindowSection, RatingListName, rating_columns);
    stats_->SaveViewState(view);
  });
  // The view state is saved at exit after the window's own settings are written. The stakes file
  // is closed last, under its own error message.
  session_.SaveViewStateAtExit();
  session_.Reported("Ошибка завершения программы!", [&] { session_.CloseStakesFile(); });
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // Hints go to panel 6 while idle; a running operation keeps its status text there.
    if (session_.IsIdle()) panels_[StatusTextPanel]->setText(static_cast<QStatusTipEvent*>(event)->tip());
    // A status tip is consumed even when it is not shown. Passed on, QMainWindow would show it as
    // a status bar message over the panels.
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A running script is asked to stop first; No keeps the window and the run. The run ends at its
  // next check point, and the program ends once the command that started it has returned.
  if (const auto* runner = session_.RunnerIfCreated(); runner && runner->Running() && !runner->StopFlag()) {
    session_.Runner().ScriptStop();
    if (!runner->StopFlag()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

void MainWindow::LockForScript(bool locked) {
  // A disabled tab would hand the page over to its neighbour: each side keeps the page it shows.
  const int left = left_pages_->currentIndex();
  const int right = right_pages_->currentIndex();
  for (int i = 0; i < left_pages_->count(); ++i) left_pages_->setTabEnabled(i, !locked);
  right_pages_->setTabEnabled(right_pages_->indexOf(stats_), !locked);
  left_pages_->setCurrentIndex(left);
  right_pages_->setCurrentIndex(right);
  // The script list follows the lock, and the commands are recomputed for the new state.
  script_->List()->setEnabled(!locked);
  commands_->Update();
}

}  // namespace kelmora::gui
