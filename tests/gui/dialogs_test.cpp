/*
 * Tests for the desktop program's dialogs and small windows: the progress window run through
 * QtHost, the parsing of program options, the settings dialog's fixed-point values, the settings
 * commands that write the ini file, the draw details, chart building and help lookup. Modal
 * dialogs opened by a command are driven by a handler registered with WhenDialogOpens before the
 * command runs; the handler edits the dialog and then accepts or rejects it so the command can
 * return. Saved state is read back from the ini or view state file to confirm what OK or closing a
 * window stored.
 */
#include <cmath>

#include <QCheckBox>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QCategoryAxis>
#include <QValueAxis>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "gui/application.h"
#include "gui/chart_window.h"
#include "gui/command_actions.h"
#include "gui/config_dialog.h"
#include "gui/draw_info_dialog.h"
#include "gui/draws_page.h"
#include "gui/filter_help_dialog.h"
#include "gui/info_dialogs.h"
#include "gui/gui_fixture.h"
#include "gui/main_window.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "lottery/draws.h"
#include "shell/switches.h"
#include "shell/view_state.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::gui {
namespace {

using lottery::MakeComb;
using shell::CommandId;
using testing::Program;
using testing::WhenDialogOpens;

TEST(ProgressWindowTest, OnlyOneAtATimeAndTheGaugeStopsAtItsMaximum) {
  QtHost host(true);
  // The gauge's maximum is 10 and the third argument is true; a later call with false shows no
  // cancel button.
  host.ShowProgress("Подождите пожалуйста...", 10, true);
  try {
    // While one progress window is open, a second call throws support::Error with the message
    // checked below.
    host.ShowProgress("второе", 5, false);
    ADD_FAILURE() << "a second progress window opened";
  } catch (const support::Error& e) {
    EXPECT_STREQ(e.what(), "Окно индикатора уже создано!");
  }
  // A position past the maximum stops at it: 25 is clamped to 10.
  host.SetProgressPosition(25);
  EXPECT_EQ(host.Progress()->Position(), 10);
  EXPECT_FALSE(host.ProgressCancelled());
  // Cancelling both sets the flag and disables the button, so it cannot be pressed twice.
  host.Progress()->CancelButton()->click();
  EXPECT_TRUE(host.ProgressCancelled());
  EXPECT_FALSE(host.Progress()->CancelButton()->isEnabled());
  // Once the window is hidden, a new one may be shown.
  host.HideProgress();
  EXPECT_NO_THROW(host.ShowProgress("", 3, false));
  EXPECT_EQ(host.Progress()->CancelButton(), nullptr);
}

TEST(GuiArgumentsTest, ProgramOptionsAreTakenAndSwitchesKept) {
  // The three program options take the following value as their own; every other argument is kept
  // in Arguments, in its original order, for the switch checks.
  const auto o = ParseGuiArguments({QStringLiteral("--data-dir"), QStringLiteral("/tmp/x"), QStringLiteral("/LOADONLY"),
                                    QStringLiteral("--screenshot"), QStringLiteral("a.png"), QStringLiteral("--page"),
                                    QStringLiteral("Архив тиражей"), QStringLiteral("--fullrefresh"),
                                    QStringLiteral("restart=1")});
  EXPECT_TRUE(o.Error.isEmpty());
  EXPECT_EQ(o.DataDir, QStringLiteral("/tmp/x"));
  EXPECT_EQ(o.Screenshot, QStringLiteral("a.png"));
  EXPECT_EQ(o.Page, QStringLiteral("Архив тиражей"));
  EXPECT_EQ(o.Arguments, (std::vector<std::string>{"/LOADONLY", "--fullrefresh", "restart=1"}));
  EXPECT_TRUE(shell::HasSwitch(o.Arguments, shell::SwitchLoadOnly));
  EXPECT_TRUE(shell::HasSwitch(o.Arguments, shell::SwitchFullRefresh));
  EXPECT_FALSE(shell::HasSwitch(o.Arguments, shell::SwitchRestart));
  // An option at the end with no value leaves Error set.
  EXPECT_FALSE(ParseGuiArguments({QStringLiteral("--screenshot")}).Error.isEmpty());
}

TEST(ConfigDialogTest, ProfitRowsAreShownByTheirNumberOfMatches) {
  QtHost host(true);
  lottery::TConfigData config;
  // Profits are stored in units of 1/10000: 125000 / 10000 gives 12.5, shown as "12,50" with the
  // ',' separator passed to the dialog.
  config.Profits = {{3, 1000000}, {4, 125000}};  // 100 and 12.5
  ConfigDialog dialog(nullptr, host, config, ',');
  auto* table = dialog.ProfitTable();
  // There is one row per number of matches, 0 to 4; a count missing from the config shows "0,00".
  ASSERT_EQ(table->rowCount(), 5);
  EXPECT_EQ(table->item(3, 1)->text(), QStringLiteral("100,00"));
  EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("12,50"));
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("0,00"));
  const auto result = dialog.Result();
  ASSERT_EQ(result.Profits.size(), 5u);
  // Result fills all five rows, with Overlap set to the row number.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(result.Profits[i].Overlap, i);
  EXPECT_EQ(result.Profits[3].Profit, 1000000);
  EXPECT_EQ(result.Profits[4].Profit, 125000);
  EXPECT_EQ(result.Profits[0].Profit, 0);
}

TEST(ConfigDialogTest, UneditedDialogKeepsCostWeightsAndSegments) {
  QtHost host(true);
  lottery::TConfigData config;
  config.Cost = 1250;  // 0.125: more decimals than shown by default
  config.Cdl.Count = 0.5L;
  config.MatrixSegments[2][5] = 7;
  ConfigDialog dialog(nullptr, host, config, '.');
  const auto result = dialog.Result();
  // Without edits, the stored 1250 must come back exactly, even though fewer decimals are
  // displayed.
  EXPECT_EQ(result.Cost, 1250);
  EXPECT_EQ(result.Cdl.Count, 0.5L);
  EXPECT_EQ(result.Cdl.Deviation, -1);
  EXPECT_EQ(result.MatrixSegments, config.MatrixSegments);
  EXPECT_EQ(result.MaxStake, config.MaxStake);
}

TEST(ConfigDialogTest, SegmentOutsideOneToNineIsReportedAndBecomesOne) {
  QtHost host(true);
  ConfigDialog dialog(nullptr, host, lottery::TConfigData{}, '.');
  // Setting a value out of range reports it at once through the host and resets the cell to "1";
  // an in-range "9" adds no message.
  dialog.SegmentGrid()->item(0, 1)->setText(QStringLiteral("0"));
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text, "Некорректное значение: 0!\r\rУкажите любое число от 1 до 9");
  EXPECT_EQ(dialog.SegmentGrid()->item(0, 1)->text(), QStringLiteral("1"));
  dialog.SegmentGrid()->item(2, 1)->setText(QStringLiteral("9"));
  EXPECT_EQ(host.Messages.size(), 1u);
  // Grid cell (row 2, column 1) lands in MatrixSegments[1][2], so the grid's rows and columns are
  // swapped relative to the array.
  EXPECT_EQ(dialog.Result().MatrixSegments[1][2], 9);
}

class SettingsCommandsTest : public ::testing::Test {
 protected:
  kelmora::testing::TempDir dir_;
};

TEST_F(SettingsCommandsTest, OkInTheDialogsWritesTheirGroups) {
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  // The handler changes the channel size and accepts; the command then saves the whole config
  // group.
  WhenDialogOpens<ConfigDialog>([](ConfigDialog* d) {
    d->ChannelSizeEdit()->setValue(3);
    d->accept();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::EditConfig));
  EXPECT_EQ(p.session->Settings().Config.ChannelSize, 3);
  std::string ini = support::ReadFileText(dir_ / "Kelmora_4r32.ini");
  EXPECT_NE(ini.find("ChannelSize=3"), std::string::npos) << ini;
  // The profit rows are written as well, even though none was edited.
  EXPECT_NE(ini.find("Profit_4_Overlap=4"), std::string::npos) << ini;

  WhenDialogOpens<ShreddingDialog>([](ShreddingDialog* d) {
    // Edit index 1 is stored as Formula[1] but written to the ini as "Formula2"; index 2 is
    // reported as "Формула 3".
    d->FormulaEdit(1)->setText(QStringLiteral("n1*n2"));
    d->DigitsEdit(1)->setValue(4);
    d->accept();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::EditShredding));
  EXPECT_EQ(p.session->Settings().Shredding.Formula[1], "n1*n2");

  // A formula that cannot be evaluated is named at once and is not saved.
  bool open_after_ok = false;
  QString problem;
  WhenDialogOpens<ShreddingDialog>([&](ShreddingDialog* d) {
    EXPECT_FALSE(d->Problem()->isVisible());
    d->FormulaEdit(2)->setText(QStringLiteral("(n1+"));
    problem = d->Problem()->text();
    // OK with a formula that cannot be evaluated keeps the dialog open, which is checked through
    // isVisible right after.
    d->accept();
    open_after_ok = d->isVisible();
    // A formula that divides by zero only for some draws still counts as valid and clears the
    // problem text.
    d->FormulaEdit(2)->setText(QStringLiteral("(n1+n2)/(n3-n4)"));
    EXPECT_FALSE(d->Problem()->isVisible()) << "a division by zero for some draws only is a formula";
    d->reject();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::EditShredding));
  EXPECT_TRUE(open_after_ok);
  EXPECT_TRUE(problem.startsWith(QStringLiteral("Формула 3 не может быть вычислена"))) << problem.toStdString();
  EXPECT_EQ(p.session->Settings().Shredding.Formula[1], "n1*n2");
  ini = support::ReadFileText(dir_ / "Kelmora_4r32.ini");
  // The ini still holds the formula and digit count saved by the earlier OK, not the rejected
  // edit.
  EXPECT_NE(ini.find("Formula2=n1*n2"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Formula2Digits=4"), std::string::npos);

  // Cancel changes nothing.
  WhenDialogOpens<ConfigDialog>([](ConfigDialog* d) {
    d->ChannelSizeEdit()->setValue(5);
    d->reject();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::EditConfig));
  EXPECT_EQ(p.session->Settings().Config.ChannelSize, 3);
}

TEST_F(SettingsCommandsTest, DrawDetailsShowTheCardAndTheProperties) {
  // The archive is one draw, number 5, with the combination 7, 14, 9, 11.
  lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", {{5, MakeComb(7, 14, 9, 11), "03/04/2021"}});
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  DrawInfoDialog dialog(nullptr, *p.session, 0);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Подробная информация"));
  // The card grid shows the draw's values in the cells checked below; a cell with no value, such
  // as (0,1), stays empty.
  EXPECT_EQ(dialog.Card()->item(0, 0)->text(), QStringLiteral("7"));
  EXPECT_EQ(dialog.Card()->item(7, 1)->text(), QStringLiteral("A"));
  EXPECT_EQ(dialog.Card()->item(4, 3)->text(), QStringLiteral("J"));
  EXPECT_EQ(dialog.Card()->item(0, 1)->text(), QString());
  ASSERT_GE(dialog.Properties()->rowCount(), 2);
  EXPECT_EQ(dialog.Properties()->item(0, 0)->text(), QStringLiteral("Номер тиража:"));
  EXPECT_EQ(dialog.Properties()->item(0, 1)->text(), QStringLiteral("5"));
  EXPECT_EQ(dialog.Properties()->item(1, 1)->text(), QStringLiteral("03/04/2021"));
}

TEST(ChartTest, SwitchableSeriesLabelsFollowTheCheckBox) {
  support::ChartData data;
  data.Title = "Суммы";
  // Names that differ only in letter case join into one series. The first series therefore holds
  // two points and "Все" becomes the second and last series.
  data.AddPoint(1, "Тиражи", 2.5, true, true, 0xFF0000);
  data.AddPoint(2, "тиражи", 3.5, true, true, 0xFF0000);
  data.AddPoint(1, "Все", 1, false, false, 0);
  ChartWindow window(nullptr, data);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("График"));
  const auto series = window.Chart()->series();
  ASSERT_EQ(series.size(), 2);
  auto* first = qobject_cast<QLineSeries*>(series[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count(), 2);
  EXPECT_EQ(first->color(), QColor(0xFF, 0, 0));
  EXPECT_TRUE(first->pointLabelsVisible());
  // Unchecking and rechecking the labels box turns the point labels off and on again.
  window.LabelsBox()->setChecked(false);
  EXPECT_FALSE(first->pointLabelsVisible());
  window.LabelsBox()->setChecked(true);
  EXPECT_TRUE(first->pointLabelsVisible());
}

// The statistics chart: one named tick per row value, a count axis around the data with round ticks.
TEST(ChartTest, RowCaptionsNameThePointsAndTheCountAxisHugsTheData) {
  support::ChartData data;
  support::ChartSeries actual;
  actual.Title = "Фактические данные";
  const char* captions[] = {"7", "8", "9", "10", "J", "Q", "K", "A"};
  const double counts[] = {523, 470, 489, 487, 513, 500, 485, 533};
  // The points sit at positions 1..8, each carrying a caption that becomes a category label.
  for (int i = 0; i < 8; ++i) actual.Points.push_back({i + 1, captions[i], counts[i]});
  data.Series.push_back(actual);
  QChart* chart = BuildChart(data);
  const auto bottom = chart->axes(Qt::Horizontal);
  ASSERT_EQ(bottom.size(), 1);
  auto* x = qobject_cast<QCategoryAxis*>(bottom.front());
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->categoriesLabels(), QStringList({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                                 QStringLiteral("10"), QStringLiteral("J"), QStringLiteral("Q"),
                                                 QStringLiteral("K"), QStringLiteral("A")}));
  // The category "J" ends at position 5, its point's position.
  EXPECT_DOUBLE_EQ(x->endValue(QStringLiteral("J")), 5);
  // Half a position of room on each side keeps the end markers whole.
  EXPECT_LT(x->min(), 1);
  EXPECT_GT(x->max(), 8);
  auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
  ASSERT_NE(y, nullptr);
  // The count axis must lie close around the data (470..533) while still containing it, with a
  // round tick step of 20 and a minimum that is a multiple of that step.
  EXPECT_GT(y->min(), 400);
  EXPECT_LT(y->min(), 470);
  EXPECT_GT(y->max(), 533);
  EXPECT_LT(y->max(), 600);
  const double step = (y->max() - y->min()) / (y->tickCount() - 1);
  EXPECT_DOUBLE_EQ(step, 20);
  EXPECT_DOUBLE_EQ(std::fmod(y->min(), step), 0);
  delete chart;

  // Empty data gives a chart with no axes; BuildChart's charts are deleted here by the test.
  QChart* empty = BuildChart({});
  EXPECT_TRUE(empty->axes().isEmpty());
  delete empty;
}

// "Количество совпадений" of the rating: one point per number of matches, 0 to 4; every tick of the
// x axis stands on one of them, so no label repeats and no point sits between two ticks.
TEST(ChartTest, TheTicksOfAWholeNumberAxisStandOnThePoints) {
  struct Case {
    int64_t first, last;
    std::vector<double> ticks;
  };
  // The expected ticks per case: 0..4 puts one on every point; 1..2 on both; 101..160 every 10,
  // starting at 110.
  const Case cases[] = {
      {0, 4, {0, 1, 2, 3, 4}},
      {1, 2, {1, 2}},
      {101, 160, {110, 120, 130, 140, 150, 160}},
  };
  for (const Case& c : cases) {
    // As the rating's chart makes them: points named by their position only.
    support::ChartData data;
    support::ChartSeries series;
    series.Title = "Ставка";
    // The points have no captions, so the x axis must be a value axis, not a category axis; x % 3
    // just varies the values.
    for (int64_t x = c.first; x <= c.last; ++x) series.Points.push_back({x, {}, static_cast<double>(x % 3)});
    data.Series.push_back(series);
    ChartWindow window(nullptr, data);
    auto* axis = qobject_cast<QValueAxis*>(window.Chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    ASSERT_EQ(qobject_cast<QCategoryAxis*>(axis), nullptr);
    ASSERT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
    ASSERT_GT(axis->tickInterval(), 0);
    std::vector<double> ticks;
    // Ticks are listed from the anchor in steps of the interval, keeping only those inside the
    // axis range.
    for (double t = axis->tickAnchor(); t <= axis->max(); t += axis->tickInterval())
      if (t >= axis->min()) ticks.push_back(t);
    EXPECT_EQ(ticks, c.ticks) << c.first << ".." << c.last;
  }
}

// The sums window's long series names are listed whole below the chart instead of cut in its legend.
TEST(ChartTest, LongSeriesNamesAreListedWholeBelowTheChart) {
  support::ChartData data;
  const std::string names[] = {"Фактическое распределение сумм (по тиражам в архиве)",
                               "Теоретическое распределение сумм (по комбинациям)",
                               "Диапазон 1 (от 1/3 и выше по оси Y) - суммы 36..47"};
  // Long names move into a separate legend label and hide the chart's own legend; the short name
  // below keeps the chart legend and gets no label.
  for (const auto& name : names) data.AddPoint(1, name, 2, false, false, 0);
  ChartWindow window(nullptr, data);
  ASSERT_NE(window.Legend(), nullptr);
  EXPECT_FALSE(window.Chart()->legend()->isVisible());
  for (const auto& name : names) EXPECT_TRUE(window.Legend()->text().contains(QString::fromStdString(name))) << name;

  support::ChartData short_names;
  short_names.AddPoint(1, "Ставка", 2, false, false, 0);
  ChartWindow plain(nullptr, short_names);
  EXPECT_EQ(plain.Legend(), nullptr);
  EXPECT_TRUE(plain.Chart()->legend()->isVisible());
}

// A statistic with many values (the sums) names only as many points as the chart's width has room
// for, so each caption is drawn whole instead of all becoming "…".
TEST(ChartTest, ACrowdedCaptionAxisNamesEveryNthPointAtTheWidthItHas) {
  support::ChartData data;
  support::ChartSeries actual;
  actual.Title = "Фактические данные";
  // Sums 28 to 56 give 29 points, each captioned with its own number.
  for (int sum = 28; sum <= 56; ++sum) actual.Points.push_back({sum, std::to_string(sum), static_cast<double>(sum % 7)});
  data.Series.push_back(actual);
  for (int width : {300, 500, 1400}) {
    QChartView view(BuildChart(data));
    view.resize(width, 300);
    view.show();
    QApplication::processEvents();
    auto* axis = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    const QStringList shown = axis->categoriesLabels();
    ASSERT_GE(shown.size(), 2) << width;
    EXPECT_EQ(shown.front(), QStringLiteral("28"));
    // The space between two named points holds a caption with room to spare.
    const double plot = view.chart()->plotArea().width();
    const double per_unit = plot / (axis->max() - axis->min());
    const double gap = (axis->endValue(shown[1]) - axis->endValue(shown[0])) * per_unit;
    const QFontMetrics metrics(axis->labelsFont());
    EXPECT_GE(gap, metrics.horizontalAdvance(QStringLiteral("56"))) << width;
    if (width == 1400) {
      EXPECT_EQ(shown.size(), 29) << "a wide chart names every point";
    }
    if (width == 300) {
      EXPECT_LT(shown.size(), 15);
    }
  }
}

// The help is found beside the program, in its "help" folder or the parent's; a compiled help
// file wins over the HTML guide; without either the first place is named.
TEST(HelpFileTest, LookedUpInTheProgramsFoldersInOrder) {
  struct Case {
    std::vector<std::string> files;  // relative to the root; the program lives in root/bin
    std::string expected;
  };
  // Lookup order as traced by the cases: with nothing present the path bin/Orvane_RUS.chm is
  // named; a root help folder is found; bin/help wins over the root help folder; a .chm wins over
  // the .html in the same folder; share/kelmora_4r32/help is searched too.
  const Case cases[] = {
      {{}, "bin/Orvane_RUS.chm"},
      {{"help/Orvane_RUS.html"}, "help/Orvane_RUS.html"},
      {{"bin/help/Orvane_RUS.html", "help/Orvane_RUS.html"}, "bin/help/Orvane_RUS.html"},
      {{"help/Orvane_RUS.html", "help/Orvane_RUS.chm"}, "help/Orvane_RUS.chm"},
      {{"share/kelmora_4r32/help/Orvane_RUS.html"}, "share/kelmora_4r32/help/Orvane_RUS.html"},
  };
  for (const Case& c : cases) {
    kelmora::testing::TempDir root;
    std::filesystem::create_directories(root / "bin");
    for (const auto& file : c.files) {
      std::filesystem::create_directories((root / file).parent_path());
      support::WriteFileAtomic(root / file, std::string_view("<html></html>"));
    }
    // The lookup is given the bin folder, where the program lives.
    EXPECT_EQ(HelpFilePath(root / "bin"), root / c.expected) << c.expected;
  }
}

TEST(HelpFileTest, TheHelpCommandOpensTheUserGuideThatShipsWithTheProgram) {
  kelmora::testing::TempDir dir;
  Program p(dir.Path());
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(support::FileExists(HelpFilePath())) << HelpFilePath();
  // Update refreshes each action's enabled state before it is checked.
  p.window->Commands().Update();
  EXPECT_TRUE(p.window->Commands().Action(CommandId::GetHelp)->isEnabled());
  ASSERT_TRUE(p.window->Commands().Run(CommandId::GetHelp));
  // The HTML guide is shown by the program's own viewer, not handed to the desktop.
  EXPECT_TRUE(p.host.OpenedDocuments.empty());
  auto* viewer = qobject_cast<FilterHelpDialog*>(p.window->HelpViewer());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Browser()->source().fileName(), QStringLiteral("Orvane_RUS.html"));
  // The dialog's second argument says whether the help file exists; with it present, the dialog's
  // button is enabled.
  FirstRunDialog first_run(nullptr, support::FileExists(HelpFilePath()), Q(dir.Path().string()));
  EXPECT_TRUE(first_run.findChild<QPushButton*>()->isEnabled());
  p.Stop();
}

TEST(ChartTest, TheChartWindowKeepsItsPlacementInItsOwnSection) {
  kelmora::testing::TempDir dir;
  shell::ViewState view(dir / "v.frm");
  view.Load();
  QtHost host(false);
  host.SetViewState(&view);
  support::ChartData data;
  data.AddPoint(1, "Тиражи", 2, false, false, 0);
  QRect moved;
  // The handler moves and resizes the window and then closes it. ShowChart must store the
  // placement under "TFormChart" in the view state.
  WhenDialogOpens<ChartWindow>([&moved](ChartWindow* w) {
    w->setGeometry(40, 50, 500, 300);
    moved = w->geometry();
    w->reject();
  });
  host.ShowChart(data);
  ASSERT_TRUE(view.Ini().HasSection("TFormChart"));
  // The stored placement is read back using the saved PixelsPerInch. NormPos holds left, top,
  // right and bottom, so the differences give the moved width and height.
  const auto stored = view.RestorePlacement("TFormChart", 1, 1, view.ReadInt("TFormChart", "PixelsPerInch", 0),
                                            {0, 0, 1, 1});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->NormPos[2] - stored->NormPos[0], moved.width());
  EXPECT_EQ(stored->NormPos[3] - stored->NormPos[1], moved.height());
}

}  // namespace
}  // namespace kelmora::gui
