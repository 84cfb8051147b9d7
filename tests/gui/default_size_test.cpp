// The window at its default size (1000×680), as a new user meets it: every tab of every page can be
// reached, no button text is cut, and the menus answer the keyboard.

#include <QAbstractButton>
#include <QActionGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QTableWidget>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableView>
#include <QSpinBox>
#include <QFont>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "gui/command_actions.h"
#include "gui/analysis_pages.h"
#include "gui/config_dialog.h"
#include "gui/draw_dialog.h"
#include "gui/draws_page.h"
#include "gui/script_dialog.h"
#include "gui/library_panel.h"
#include "gui/regulars_page.h"
#include "gui/filter_help_dialog.h"
#include "gui/stats_page.h"
#include "gui/gui_fixture.h"
#include "shell/session.h"
#include "shell/stats_state.h"
#include "lottery/comb_text.h"
#include "stats/table.h"

namespace kelmora::gui {
namespace {

using shell::CommandId;
using testing::Program;
using testing::WhenDialogOpens;

// The window size the program is expected to open with and keep while every page is visited.
constexpr QSize DefaultSize(1000, 680);

// The sample draws file and settings are copied from the source tree, beside the test data, so the
// pages have content to lay out.
void CopyDemoData(const std::filesystem::path& dir) {
  for (const char* name : {"Kelmora_4r32.ldr", "Kelmora_4r32.ini"})
    std::filesystem::copy_file(std::filesystem::path(KELMORA_TEST_DATA) / "../../data/sample" / name, dir / name);
}

// Builds a slash-separated path from the top-level widget down to w, using the class name for any
// unnamed widget; an unnamed QDialog holding a button named "Ok" gives "QDialog/Ok".
QString Where(const QWidget* w) {
  QString path;
  for (; w; w = w->parentWidget()) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
  }
  return path;
}

// The part of the widget the user can see lies inside the window and is not cut by its parents.
bool WhollyShown(const QWidget& widget, const QWidget& window) {
  // The widget's rectangle in window coordinates must lie inside the window itself.
  const QRect in_window(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  if (!window.rect().contains(in_window)) return false;
  // The widget's own rectangle is then mapped into each ancestor in turn, up to the window, and
  // must fit inside every one of them; the walk also ends at a widget with no parent.
  for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    if (!parent) break;
    const QRect in_parent(widget.mapTo(parent, QPoint(0, 0)), widget.size());
    if (!parent->rect().contains(in_parent)) return false;
  }
  return true;
}

// Every tab can be brought into sight with the mouse: it is shown whole, or the bar's scroll
// buttons move it into view.
void ExpectTabsReachable(QTabWidget& pages, const QWidget& window, const QString& shown) {
  QTabBar* bar = pages.tabBar();
  ASSERT_TRUE(WhollyShown(*bar, window)) << Where(bar).toStdString() << " with " << shown.toStdString();
  // A QTabBar's scroll buttons are its direct QToolButton children; their arrow type tells left
  // from right.
  QToolButton* left = nullptr;
  QToolButton* right = nullptr;
  for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    if (button->arrowType() == Qt::LeftArrow) left = button;
    if (button->arrowType() == Qt::RightArrow) right = button;
  }
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    // A tab counts as in sight when it starts at 0 or later and ends before the leftmost visible
    // scroll button, or before the bar's edge. For example, in a bar 400 wide with a button at
    // x=370, a tab spanning 350..380 is not in sight.
    const auto in_sight = [&] {
      const QRect tab = bar->tabRect(i);
      int room = bar->width();
      for (QToolButton* b : {left, right})
        if (b && b->isVisible()) room = std::min(room, b->x());
      return tab.left() >= 0 && tab.right() < room;
    };
    // At most 40 clicks are made, each on the button toward the tab. Scrolling stops early if that
    // button is missing, hidden, disabled or cut off itself, and the expectation below then
    // reports the tab.
    for (int click = 0; click < 40 && !in_sight(); ++click) {
      QToolButton* toward = bar->tabRect(i).left() < 0 ? left : right;
      if (!toward || !toward->isVisible() || !toward->isEnabled() || !WhollyShown(*toward, window)) break;
      toward->click();
      QApplication::processEvents();
    }
    EXPECT_TRUE(in_sight()) << Where(bar).toStdString() << ": \"" << bar->tabText(i).toStdString()
                            << "\" cannot be scrolled to, with " << shown.toStdString();
  }
}

// No visible button is narrower than its text needs or cut by the page around it.
void ExpectButtonsWhole(const QWidget& window, const QString& shown) {
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    if (qobject_cast<const QTabBar*>(button->parentWidget())) continue;  // the tab bar's own scroll buttons
    // A width below the size hint means the button's text is elided or clipped.
    EXPECT_GE(button->width(), button->sizeHint().width())
        << Where(button).toStdString() << " \"" << button->text().toStdString() << "\" with " << shown.toStdString();
    EXPECT_TRUE(WhollyShown(*button, window))
        << Where(button).toStdString() << " \"" << button->text().toStdString() << "\" is cut, with " << shown.toStdString();
  }
}

class DefaultSizeTest : public ::testing::Test {
 protected:
  // The data is copied before Start, so the program loads it at startup; processing events lets
  // the first layout settle before any size is measured.
  void SetUp() override {
    CopyDemoData(dir_.Path());
    program_ = std::make_unique<Program>(dir_.Path());
    ASSERT_TRUE(program_->Start());
    QApplication::processEvents();
  }
  void TearDown() override { program_->Stop(); }

  MainWindow& Window() { return *program_->window; }

  kelmora::testing::TempDir dir_;
  std::unique_ptr<Program> program_;
};

TEST_F(DefaultSizeTest, EveryTabOfEveryPageIsReachableAndNoButtonIsCut) {
  // The first round runs with the page "Системы" hidden; the second shows it, so there are 11
  // captions and then 12.
  ASSERT_EQ(Window().size(), DefaultSize);
  // Each page in turn, first with the page "Системы" hidden as it starts, then with it shown, so
  // every page of the program is visited and a hidden page's tab is there to miscount.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      ASSERT_TRUE(Window().Commands().Run(CommandId::SystemsOn));
    }
    const QStringList captions = Window().PageCaptions();
    ASSERT_EQ(captions.size(), round == 0 ? 11 : 12) << "two on the left, the others on the right";
    for (const QString& caption : captions) {
      ASSERT_TRUE(Window().SelectPage(caption)) << caption.toStdString();
      QApplication::processEvents();
      EXPECT_EQ(Window().size(), DefaultSize) << "the window grew with " << caption.toStdString();
      // Only the visible tab widgets are checked, since tab widgets on pages that are not selected
      // have no geometry to check.
      for (QTabWidget* pages : Window().findChildren<QTabWidget*>()) {
        if (pages->isVisible()) ExpectTabsReachable(*pages, Window(), caption);
      }
      ExpectButtonsWhole(Window(), caption);
    }
  }
}

TEST_F(DefaultSizeTest, EveryMenuAndMenuEntryHasALetterOfItsOwn) {
  // Alt+letter opens a menu; inside a menu its letter runs an entry. No two share a letter.
  std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                          const QString& where) {
    QSet<QChar> letters;
    for (const QAction* action : actions) {
      if (action->isSeparator() || !action->isVisible()) continue;
      const QString text = action->text();
      // The first '&' marks the mnemonic; the next assertion catches a '&' at the very end, which
      // marks no letter.
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      ASSERT_GE(at, 0) << where.toStdString() << ": \"" << text.toStdString() << "\" has no letter";
      ASSERT_LT(at + 1, text.size());
      // Letters are lowercased, so "&File" and "&find" would clash.
      const QChar letter = text[at + 1].toLower();
      EXPECT_TRUE(letter.isLetterOrNumber()) << text.toStdString();
      EXPECT_FALSE(letters.contains(letter)) << where.toStdString() << ": \"" << text.toStdString()
                                             << "\" shares its letter";
      letters.insert(letter);
      if (action->menu()) check(action->menu()->actions(), where + QStringLiteral(" > ") + text);
    }
  };
  check(Window().menuBar()->actions(), QStringLiteral("menu bar"));
  // The captions stay the system's, only marked.
  EXPECT_EQ(Window().menuBar()->actions().front()->text().remove(QLatin1Char('&')), QStringLiteral("Файл"));
  EXPECT_EQ(Window().Commands().Action(CommandId::ScriptTest)->text().remove(QLatin1Char('&')), QStringLiteral("Тест"));
  // The system's keys stay where the command table puts them.
  EXPECT_EQ(Window().Commands().Action(CommandId::ScriptRun)->shortcut(), QKeySequence(QStringLiteral("F10")));
  EXPECT_EQ(Window().Commands().Action(CommandId::ScriptTest)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F10")));
}

TEST_F(DefaultSizeTest, CtrlTabGoesThroughThePagesOfTheSideWithTheFocus) {
  // A zero wait lets pending events run before the key presses are sent.
  QTest::qWait(0);
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Статистика")));
  Window().setFocus();
  // Returns the current tab's caption of whichever tab widget holds the page, or an empty string
  // if none holds it.
  const auto current = [&](QWidget* page) {
    for (auto* pages : Window().findChildren<QTabWidget*>())
      if (pages->indexOf(page) >= 0) return pages->tabText(pages->currentIndex());
    return QString();
  };
  QWidget* stats = Window().Stats();
  // From "Статистика", Ctrl+Tab moves to "Графики". Two Ctrl+Shift+Tab presses then step back to
  // "Статистика" and wrap around to the side's last page.
  QTest::keyClick(&Window(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(current(stats), QStringLiteral("Графики"));
  QTest::keyClick(&Window(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(&Window(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(current(stats), Window().PageCaptions().back()) << "from the first page back to the last";
  // With the focus in the draws list, the left side's pages turn.
  QWidget* draws = Window().Draws();
  // Focus inside the draws list makes Ctrl+Tab turn the left side's pages instead.
  Window().Draws()->List()->setFocus();
  QTest::keyClick(Window().Draws()->List(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(current(draws), QStringLiteral("Комбинации"));
}

TEST_F(DefaultSizeTest, HelpShowsTheGuideInTheProgramsOwnViewer) {
  ASSERT_EQ(HelpFilePath().extension(), ".html") << "the guide of the source tree";
  ASSERT_TRUE(Window().Commands().Run(CommandId::GetHelp));
  auto* viewer = qobject_cast<FilterHelpDialog*>(Window().HelpViewer());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_FALSE(viewer->isModal());
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Справка"));
  EXPECT_EQ(viewer->Browser()->source().toLocalFile(), QString::fromStdString(HelpFilePath().string()));
  EXPECT_GT(viewer->Browser()->document()->characterCount(), 1000) << "the guide's text is shown";
  // F1 again brings the same viewer forward.
  ASSERT_TRUE(Window().Commands().Run(CommandId::GetHelp));
  EXPECT_EQ(Window().HelpViewer(), viewer);
  EXPECT_TRUE(program_->host.Messages.empty());
}

TEST_F(DefaultSizeTest, AFileOrAddressThatCannotBeOpenedIsReportedInAMessageBox) {
  auto& host = program_->host;
  std::vector<QUrl> asked;
  // The opener records each URL and reports failure, so the error path is taken.
  host.DesktopOpener = [&](const QUrl& url) {
    asked.push_back(url);
    return false;
  };
  host.OpenDocument("https://example.org/kelmora");
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Kind, shell::MessageKind::Error);
  EXPECT_NE(host.Messages[0].Text.find("https://example.org/kelmora"), std::string::npos);
  // A file that is not there is not handed to the desktop at all.
  const std::string missing = (dir_.Path() / "ScriptLog_none.txt").string();
  // A missing local file adds an error message, and the opener count stays at 1.
  host.OpenDocument(missing);
  EXPECT_EQ(asked.size(), 1u);
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_NE(host.Messages[1].Text.find(missing), std::string::npos);
  // With an opener that succeeds, no further message is added.
  host.DesktopOpener = [&](const QUrl& url) {
    asked.push_back(url);
    return true;
  };
  host.OpenDocument("https://example.org/kelmora");
  EXPECT_EQ(host.Messages.size(), 2u);
}

TEST_F(DefaultSizeTest, TheArchiveListShowsTheDrawOfTheOffsetAndMarksTheHiddenOnes) {
  QTableView* list = Window().Draws()->List();
  // More than 120 rows ensures that rows 99, 100 and 101 all exist for the offset of 100.
  ASSERT_GT(list->model()->rowCount(), 120);
  // Setting the offset to 100 should scroll row 100 into view. Rows before the offset are drawn in
  // italics with a different foreground than the rows from the offset on.
  Window().Draws()->OffsetEdit()->setValue(100);
  QApplication::processEvents();
  const QModelIndex current = list->model()->index(100, 0);
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(current))) << "the draw of the offset is in view";
  const auto looks = [&](int row) {
    const QModelIndex index = list->model()->index(row, 0);
    return std::make_pair(index.data(Qt::ForegroundRole), index.data(Qt::FontRole).value<QFont>().italic());
  };
  EXPECT_TRUE(looks(99).second) << "a hidden draw";
  EXPECT_TRUE(looks(0).second);
  EXPECT_FALSE(looks(101).second) << "a draw that counts";
  EXPECT_NE(looks(99).first, looks(101).first);
}

// The first program selects the statistic and stops, which writes the view state; the second
// program must read it back at its start.
TEST(ViewStateTest, TheChosenStatisticIsChosenAgainAfterARestart) {
  kelmora::testing::TempDir dir;
  CopyDemoData(dir.Path());
  int sums = -1;
  {
    Program p(dir.Path());
    ASSERT_TRUE(p.Start());
    // The selector's item data holds the entry index from the statistics list, so findData maps
    // the index of "SUMS" to a combo position.
    sums = p.session->Stats().List().IndexOfCode("SUMS");
    QComboBox* selector = p.window->Stats()->Selector();
    const int position = selector->findData(sums);
    ASSERT_GE(position, 0);
    selector->setCurrentIndex(position);
    p.Stop();
  }
  Program p(dir.Path());
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.session->Stats().SelectedEntry(), sums);
  EXPECT_EQ(p.window->Stats()->Selector()->currentData().toInt(), sums);
  EXPECT_GT(p.window->Stats()->Table()->model()->rowCount(), 0) << "its table is computed at the start";
  p.Stop();
}

TEST_F(DefaultSizeTest, TheSmallThingsANewUserMeets) {
  // The modes of one setting carry radio marks.
  for (CommandId id : {CommandId::RatingsEffMode0, CommandId::AutoDownload2}) {
    const QActionGroup* group = Window().Commands().Action(id)->actionGroup();
    ASSERT_NE(group, nullptr) << shell::Command(id).Name;
    EXPECT_TRUE(group->isExclusive());
  }
  // The estimate columns of the statistics explain themselves in their header's hint.
  const QAbstractItemModel* stats = Window().Stats()->Table()->model();
  // The column position is taken from the column enum rather than a fixed number, so the check
  // follows the table layout.
  const int prd = static_cast<int>(stats::ColumnIndex(stats::StatColumn::ExpectedPrd));
  EXPECT_TRUE(stats->headerData(prd, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("период")));
  // The add dialog proposes the day after the newest draw, written as the list writes dates.
  const auto& draws = program_->session->Draws();
  WhenDialogOpens<DrawDialog>([&](DrawDialog* d) {
    // The expected date is the newest draw's date plus one day. It is checked both as a QDate and
    // as the leading text written in the list's own date format.
    const lottery::TDate next = lottery::AddDays(lottery::TextToDate(draws.back().Date), 1);
    EXPECT_EQ(d->DateEdit()->date(), QDate(next.Year, next.Month, next.Day));
    EXPECT_TRUE(d->DateEdit()->text().startsWith(QString::fromStdString(lottery::DateToText(next)))) << d->DateEdit()->text().toStdString();
    d->reject();
  });
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsAdd));
  // The segments grid names its rows by card, and the test count dialog has room for its title.
  ConfigDialog config(&Window(), program_->host, program_->session->Settings().Config, '.');
  EXPECT_EQ(config.SegmentGrid()->verticalHeaderItem(4)->text(), QStringLiteral("J"));
  EXPECT_EQ(config.SegmentGrid()->verticalHeaderItem(7)->text(), QStringLiteral("A"));
  TestCountDialog count(&Window(), 100);
  // The minimum width has to exceed the title's pixel width by more than 100, leaving room beside
  // the title bar's buttons.
  EXPECT_GT(count.minimumWidth(), count.fontMetrics().horizontalAdvance(count.windowTitle()) + 100);
}

// Pages with nothing to show say in one line what to do.
TEST(EmptyPagesTest, SayWhatToDo) {
  // An empty temporary folder gives a program with no draws, so each page shows its empty state.
  kelmora::testing::TempDir dir;
  Program p(dir.Path());
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(p.window->SelectPage(QStringLiteral("Графики")));
  QApplication::processEvents();
  GraphsPage* graphs = p.window->GraphsView();
  // No chart type is chosen at the start (index below 0); choosing the first one must hide the
  // note.
  ASSERT_LT(graphs->Selector()->currentIndex(), 0);
  EXPECT_TRUE(graphs->EmptyNote()->isVisible());
  EXPECT_TRUE(graphs->EmptyNote()->text().contains(QStringLiteral("«Тип графика»")));
  graphs->Selector()->setCurrentIndex(0);
  EXPECT_FALSE(graphs->EmptyNote()->isVisible());

  ASSERT_TRUE(p.window->SelectPage(QStringLiteral("Регуляры")));
  QApplication::processEvents();
  EXPECT_TRUE(p.window->RegularsView()->EmptyNote()->isVisible());
  EXPECT_TRUE(p.window->RegularsView()->EmptyNote()->text().contains(QStringLiteral("«Добавить регулярную ставку»")));

  ASSERT_TRUE(p.window->SelectPage(QStringLiteral("Сценарий")));
  QApplication::processEvents();
  auto* library = p.window->findChild<LibraryPanel*>();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->EmptyNote()->isVisible());
  EXPECT_TRUE(library->EmptyNote()->text().contains(QStringLiteral("«Адреса сервисов»")));
  p.Stop();
}

}  // namespace
}  // namespace kelmora::gui
