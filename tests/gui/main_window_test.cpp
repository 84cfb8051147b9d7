/*
 * Runs the whole desktop program through the fixture's Program on a temporary folder that each
 * test owns, and checks what a user would see and what lands on disk. A test seeds the draws file
 * when it needs data, then starts a Program and drives it with Commands().Run. Any modal dialog a
 * command opens is answered by a callback that WhenDialogOpens queues before the blocking Run
 * call. Yes/No questions take their replies from host.Answers, and the host records each message
 * and question it was given. Results are read back from the session, the status panels, the draws
 * model's roles and the data files.
 */
#include "gui/main_window.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

#include "gui/command_actions.h"
#include "gui/draw_dialog.h"
#include "gui/draws_model.h"
#include "gui/draws_page.h"
#include "gui/gui_fixture.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "support/files.h"

namespace kelmora::gui {
namespace {

using lottery::MakeComb;
using shell::CommandId;
using testing::Program;
using testing::WhenDialogOpens;

class MainWindowTest : public ::testing::Test {
 protected:
  // Must run before a Program starts, because the session reads the draws file during Start. Draw
  // i gets number 100 + i and values cycling through the first two positions: i = 0 gives (7, 8,
  // 9, 14) and i = 8 gives (7, 9, 9, 14).
  void WriteDraws(int count) {
    lottery::TDrawsArray draws;
    for (int i = 0; i < count; ++i) draws.push_back({100 + i, MakeComb(7 + i % 8, 8 + i % 7, 9, 14), "01/02/2023"});
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
  }
  // Selects whole model rows straight on the selection model. The command states are not
  // recomputed here, so a test that checks enablement calls Commands().Update() first.
  void SelectRows(Program& p, std::initializer_list<int> rows) {
    auto* list = p.window->Draws()->List();
    list->clearSelection();
    for (int r : rows)
      list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // A fresh folder for each test. Every Program made in one test shares it, which is what the
  // single-copy test relies on.
  kelmora::testing::TempDir dir_;
};

TEST_F(MainWindowTest, StartsOnAnEmptyFolderWithoutWarnings) {
  // Cleared before the Program is built, so only warnings raised by this start and stop are
  // counted.
  testing::QtWarnings().clear();
  {
    Program p(dir_.Path());
    ASSERT_TRUE(p.Start());
    EXPECT_EQ(p.window->StatusPanel(0), QStringLiteral("Архив тиражей: 0"));
    EXPECT_EQ(p.window->StatusPanel(1), QStringLiteral("Следующий тираж: 1"));
    // Panel 2 holds the current draw's values and is empty while the archive has no draws.
    EXPECT_EQ(p.window->StatusPanel(2), QString());
    EXPECT_EQ(p.window->Draws()->Model()->rowCount(), 0);
    // Start creates the stakes file even when the folder was empty.
    EXPECT_TRUE(support::FileExists(dir_ / "Kelmora_4r32.lsk"));
    EXPECT_TRUE(p.host.Messages.empty());
    QStringList menus;
    // Plain drops the '&' marks, so the list compares captions without their keyboard letters.
    for (QAction* a : p.window->menuBar()->actions()) menus << testing::Plain(a->text());
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Файл"), QStringLiteral("Архив тиражей"), QStringLiteral("Комбинации"),
                                  QStringLiteral("Статистика"), QStringLiteral("Ставки"), QStringLiteral("Рейтинг"),
                                  QStringLiteral("Регуляры"), QStringLiteral("Сценарий"), QStringLiteral("Вид"),
                                  QStringLiteral("Справка")}));
    p.Stop();
  }
  // Checked after the scope closes, so warnings raised while the window and session are destroyed
  // also count.
  EXPECT_TRUE(testing::QtWarnings().isEmpty()) << testing::QtWarnings().join(QStringLiteral("\n")).toStdString();
}

TEST_F(MainWindowTest, SecondCopyInTheSameFolderIsRefusedAndLeavesTheFilesAlone) {
  Program first(dir_.Path());
  ASSERT_TRUE(first.Start());
  // Snapshot of the first copy's view state, used to prove the refused copy never writes its own
  // at exit.
  const std::string view_state = support::ReadFileText(dir_ / "Kelmora_4r32.frm");
  {
    Program second(dir_.Path());
    // Start returns false here and the session asks the program to end instead of running on.
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(second.session->TerminateRequested());
    ASSERT_EQ(second.host.Messages.size(), 1u);
    EXPECT_EQ(second.host.Messages[0].Kind, shell::MessageKind::Error);
    // rfind(text, 0) == 0 is a prefix test: the message must begin with this sentence and the two
    // '\r' breaks. What follows them is not checked.
    EXPECT_EQ(second.host.Messages[0].Text.rfind("Невозможно получить монопольный доступ к файлам данных!\r\r", 0), 0u);
    // Changes the geometry that a normal exit would save. The check after the scope shows that
    // nothing was saved.
    second.window->resize(333, 222);
    second.Stop();
  }
  EXPECT_EQ(support::ReadFileText(dir_ / "Kelmora_4r32.frm"), view_state);
  // The refused copy did not disturb the first copy's open stakes file.
  EXPECT_TRUE(first.session->StakesFileOpen());
  // The first copy still holds the folder: a third start is refused as well.
  Program third(dir_.Path());
  EXPECT_FALSE(third.Start());
}

TEST_F(MainWindowTest, AddsChangesAndDeletesDrawsThroughTheCommands) {
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  // In Warning mode the tester reports model inconsistencies as Qt warnings rather than aborting,
  // while the draws are added and removed.
  QAbstractItemModelTester tester(p.window->Draws()->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);

  // A wrong values text is refused and the dialog stays open until it is corrected.
  WhenDialogOpens<DrawDialog>([](DrawDialog* d) {
    // The template for the first draw of an empty archive has number 1 and four zero values.
    EXPECT_EQ(d->NumberEdit()->value(), 1);
    EXPECT_EQ(d->ValuesEdit()->text(), QStringLiteral("0;0;0;0"));
    d->ValuesEdit()->setText(QStringLiteral("7;8;9"));
    d->accept();
    // Three values are refused: accept leaves the dialog open, and the host gets the single error
    // message checked below.
    EXPECT_TRUE(d->isVisible());
    // Mixed ';' and ',' separators and stray spaces are accepted. By the check below, "7, j ;10;A"
    // becomes (7, 11, 10, 14), so j reads as 11 and A as 14.
    d->ValuesEdit()->setText(QStringLiteral("7, j ;10;A"));
    d->accept();
  });
  // Blocks in the dialog's modal loop. The queued callback runs inside that loop, and Run returns
  // once the command has finished.
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsAdd));
  ASSERT_EQ(p.host.Messages.size(), 1u);
  EXPECT_EQ(p.host.Messages[0].Text,
            "Введена некорректная комбинация!\r\rНужно четыре значения (s, h, d, c) через \";\" или \",\", а указано 3: \"7;8;9\".");
  ASSERT_EQ(p.session->Draws().size(), 1u);
  EXPECT_EQ(p.session->Draws()[0].Values, MakeComb(7, 11, 10, 14));
  EXPECT_EQ(p.window->StatusPanel(0), QStringLiteral("Архив тиражей: 1"));
  EXPECT_EQ(p.window->StatusPanel(1), QStringLiteral("Следующий тираж: 2"));
  // Read back from disk: the added draw is saved at once, not only at exit.
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr").size(), 1u);

  SelectRows(p, {0});
  WhenDialogOpens<DrawDialog>([](DrawDialog* d) {
    d->NumberEdit()->setValue(42);
    d->ValuesEdit()->setText(QStringLiteral("K;Q;J;10"));
    d->accept();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsEdit));
  EXPECT_EQ(p.session->Draws()[0].Number, 42);
  // The edited value K shows in the S column as the letter, not as its number.
  EXPECT_EQ(p.window->Draws()->Model()->index(0, DrawsModel::ColS).data().toString(), QStringLiteral("K"));

  // No keeps the draw; Yes deletes it. The question is the one-record form with No as default.
  SelectRows(p, {0});
  // A false answer in the queue stands for No. The draw stays, but the question is still recorded.
  p.host.Answers = {false};
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDel));
  EXPECT_EQ(p.session->Draws().size(), 1u);
  ASSERT_EQ(p.host.Questions.size(), 1u);
  EXPECT_EQ(p.host.Questions[0].Kind, shell::MessageKind::Warning);
  EXPECT_EQ(p.host.Questions[0].Text, "Удалить выделенную запись?");
  p.host.Answers = {true};
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDel));
  EXPECT_TRUE(p.session->Draws().empty());
  EXPECT_TRUE(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr").empty());
  // Once the last draw is gone, the delete command is disabled.
  EXPECT_FALSE(p.window->Commands().Action(CommandId::DrawsDel)->isEnabled());
}

TEST_F(MainWindowTest, DeletingSeveralRowsAsksThePluralForm) {
  WriteDraws(5);
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  // The list shows the newest draw first, so row r holds number 104 - r. Rows 1 and 3 are
  // therefore 103 and 101, which leaves 100, 102 and 104.
  SelectRows(p, {1, 3});
  p.host.Answers = {true};
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDel));
  ASSERT_EQ(p.host.Questions.size(), 1u);
  EXPECT_EQ(p.host.Questions[0].Text, "Удалить все выделенные записи (всего будет удалено 2 записи(ей))?");
  std::vector<int32_t> numbers;
  for (const auto& d : p.session->Draws()) numbers.push_back(d.Number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{100, 102, 104}));
}

TEST_F(MainWindowTest, OffsetEditorMovesTheCurrentDrawRowAndTheStatusPanels) {
  WriteDraws(10);
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  auto* model = p.window->Draws()->Model();
  // The current row's colour is none of the channel colours, so coloured value cells stay readable.
  const QColor current(0xC8, 0x3C, 0x3C);
  for (int channel = 1; channel <= 19; ++channel)
    EXPECT_NE(current.rgb() & 0xFFFFFF, lottery::ChannelNumberColor(channel)) << channel;
  // At offset 0 the current draw is row 0 (number 109, the newest). Its value cells are bold, and
  // the row below is not.
  EXPECT_EQ(model->index(0, DrawsModel::ColNumber).data(Qt::BackgroundRole).value<QColor>(), current);
  EXPECT_TRUE(model->index(0, DrawsModel::ColS).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(model->index(1, DrawsModel::ColS).data(Qt::FontRole).value<QFont>().bold());
  // With 10 draws the offset reaches at most 9.
  EXPECT_EQ(p.window->Draws()->OffsetEdit()->maximum(), 9);

  p.window->Draws()->OffsetEdit()->setValue(3);
  // Changing the spin box sets the session's offset directly, with no command involved.
  EXPECT_EQ(p.session->DrawsOffset(), 3);
  // Row 3 is the draw numbered 106; the hidden draw is row 2 (number 107).
  EXPECT_EQ(model->index(3, DrawsModel::ColNumber).data(Qt::BackgroundRole).value<QColor>(), current);
  EXPECT_FALSE(model->index(4, DrawsModel::ColNumber).data(Qt::BackgroundRole).isValid());
  // The hidden draws (rows 0..2) are set apart: grey and slanted.
  const QColor hidden = model->index(0, DrawsModel::ColNumber).data(Qt::BackgroundRole).value<QColor>();
  EXPECT_TRUE(hidden.isValid());
  EXPECT_NE(hidden, current);
  EXPECT_TRUE(model->index(2, DrawsModel::ColNumber).data(Qt::FontRole).value<QFont>().italic());
  EXPECT_FALSE(model->index(3, DrawsModel::ColNumber).data(Qt::FontRole).value<QFont>().italic());
  // The next draw after the current 106 is 107, which is now hidden.
  EXPECT_EQ(p.window->StatusPanel(1), QStringLiteral("Следующий тираж: 107"));
  // The session's array is oldest first, so index 7 is draw 107, while the list row for it is 2.
  EXPECT_EQ(p.window->StatusPanel(2), QString::fromStdString(lottery::CombToText(p.session->Draws()[7].Values)));

  // With channel colours the value cells carry their channel colour, also in the current row.
  const uint32_t rgb = lottery::ChannelColor(lottery::CombValue(p.session->Draws()[6].Values, 0), 2);
  EXPECT_EQ(model->index(3, DrawsModel::ColS).data(Qt::BackgroundRole).value<QColor>(),
            QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  // Switches channel colours off. The value cells then fall back to the row colours: current,
  // none, or the hidden grey.
  ASSERT_TRUE(p.window->Commands().Run(CommandId::ViewColorDraws));
  EXPECT_EQ(model->index(3, DrawsModel::ColS).data(Qt::BackgroundRole).value<QColor>(), current);
  EXPECT_FALSE(model->index(4, DrawsModel::ColS).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(model->index(2, DrawsModel::ColS).data(Qt::BackgroundRole).value<QColor>(), hidden);
}

TEST_F(MainWindowTest, BusyStateDisablesEveryCommand) {
  WriteDraws(3);
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  SelectRows(p, {0});
  // Recomputes the enablement after the selection change, so the edit command starts out enabled.
  p.window->Commands().Update();
  EXPECT_TRUE(p.window->Commands().Action(CommandId::DrawsEdit)->isEnabled());
  // BeginBusy disables every action by itself, without Update. Run refuses the command, and a wait
  // cursor is pushed.
  p.session->BeginBusy();
  for (QAction* a : p.window->Commands().Actions()) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_FALSE(p.window->Commands().Run(CommandId::DrawsAdd));
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  p.session->EndBusy();
  // After EndBusy no override cursor is left at all, so busy pushes exactly one.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(p.window->Commands().Action(CommandId::DrawsEdit)->isEnabled());
}

TEST_F(MainWindowTest, ViewStateIsWrittenAtExitAndRestoredAtTheNextStart) {
  WriteDraws(3);
  {
    Program p(dir_.Path());
    ASSERT_TRUE(p.Start());
    // The view file stores this as left, top, right, bottom: 40 + 900 = 940 and 50 + 600 = 650, as
    // checked below.
    p.window->setGeometry(40, 50, 900, 600);
    p.window->Draws()->List()->horizontalHeader()->resizeSection(0, 77);
    ASSERT_TRUE(p.window->Commands().Run(CommandId::ViewColorDraws));
    // The view state is written when the program stops.
    p.Stop();
  }
  const std::string frm = support::ReadFileText(dir_ / "Kelmora_4r32.frm");
  EXPECT_NE(frm.find("lvDraws.Column0=77"), std::string::npos) << frm;
  EXPECT_NE(frm.find("ColorDraws=0"), std::string::npos);
  EXPECT_NE(frm.find("NormPos=40,50,940,650"), std::string::npos);

  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.window->geometry(), QRect(40, 50, 900, 600));
  EXPECT_EQ(p.window->Draws()->List()->horizontalHeader()->sectionSize(0), 77);
  EXPECT_FALSE(p.session->MainView().ColorDraws);
  EXPECT_FALSE(p.window->Commands().Action(CommandId::ViewColorDraws)->isChecked());
}

// Each case is a fresh Program on the same folder. Members are destroyed window first, then
// session, as Stop does. "/LOADONLY" and "--fullrefresh" end after initialisation, while
// "fullrecreate=1" without a prefix leaves the program running.
TEST_F(MainWindowTest, BatchSwitchesEndTheProgramAfterInitialisation) {
  struct Case {
    std::vector<std::string> args;
    bool keeps_running;
  } cases[] = {{{}, true}, {{"/LOADONLY"}, false}, {{"--fullrefresh"}, false}, {{"fullrecreate=1"}, true}};
  for (const auto& k : cases) {
    Program p(dir_.Path(), k.args);
    EXPECT_EQ(p.Start(), k.keeps_running) << (k.args.empty() ? "" : k.args[0]);
    EXPECT_TRUE(p.host.Messages.empty());
  }
}

TEST_F(MainWindowTest, ExportsTheDrawsListAsAWorkbook) {
  WriteDraws(4);
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  const QString path = QString::fromStdString((dir_ / "draws").string());
  // Replaces the file chooser so no dialog opens. The path has no extension, and the check below
  // finds "draws.xlsx", so the export adds it.
  p.window->ChooseFile = [&](const QString&, const QString&, bool save) {
    EXPECT_TRUE(save);
    return path;
  };
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsXlsExport));
  EXPECT_TRUE(p.host.Messages.empty());
  const auto bytes = support::ReadFileText(dir_ / "draws.xlsx");
  ASSERT_GT(bytes.size(), 4u);
  // The first two bytes "PK" are the zip signature that a workbook package starts with.
  EXPECT_EQ(bytes.substr(0, 2), "PK");  // an Office Open XML package is a zip archive
}

}  // namespace
}  // namespace kelmora::gui
