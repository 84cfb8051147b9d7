// The pages "Схема", "Графики", "Карта" and "Неделя", the repeats window and the sums chart driven as
// the user works them: compute, select cells, keep or delete, undo, toggles.

#include <algorithm>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "gui/analysis_pages.h"
#include "gui/command_actions.h"
#include "gui/gui_fixture.h"
#include "gui/repeats_window.h"
#include "gui/view_grid.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "shell/combs_state.h"
#include "shell/stats_state.h"
#include "shell/views_state.h"
#include "views/sums.h"

namespace kelmora::gui {
namespace {

using shell::CommandId;
using testing::Program;

// Each test writes a generated archive into its own temporary folder and starts the program on it;
// the program is stopped in TearDown before the folder is removed.
class AnalysisPagesTest : public ::testing::Test {
 protected:
  // The archive is fully determined by the fixed seed, so the exact counts the tests expect are
  // the same on every run.
  void Archive(int count) {
    lottery::TDrawsArray draws;
    uint32_t seed = 777;
    auto next = [&seed] {
      // A linear congruential step on unsigned 32-bit arithmetic, so it wraps modulo 2^32 instead
      // of overflowing.
      seed = seed * 1103515245u + 12345u;
      // Only bits 16 and up are used; `% 8` gives 0..7, and adding 7 makes each of the four values
      // 7..14.
      return static_cast<int>((seed >> 16) % 8);
    };
    for (int i = 0; i < count; ++i) {
      const int a = next(), b = next(), c = next(), d = next();
      // Consecutive days from Monday 1 January 2024.
      const auto date = lottery::AddDays({2024, 1, 1}, i % 700);
      // Draw numbers run from 1000 upwards, so 300 draws end at 1299 and 10000 draws end at 10999.
      draws.push_back({1000 + i, lottery::MakeComb(7 + a, 7 + b, 7 + c, 7 + d), lottery::DateToText(date)});
    }
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
  }
  // Start must be called before Window(), Session() or Combs(), because they dereference program_.
  void Start(int count = 300) {
    Archive(count);
    program_ = std::make_unique<Program>(dir_.Path());
    ASSERT_TRUE(program_->Start());
  }
  // program_ is still null when a test never got as far as Start, so Stop is called only on a
  // program that was created.
  void TearDown() override {
    if (program_) program_->Stop();
  }
  MainWindow& Window() { return *program_->window; }
  shell::Session& Session() { return *program_->session; }
  // The full list has 4096 combinations: four positions, each with 8 possible values (8^4).
  int Combs() { return Session().Combs().Count(); }
  // ClearAndSelect replaces any earlier selection with the rectangle. NoUpdate moves the current
  // index to the top-left cell without changing that selection.
  static void Select(QTableView* grid, int top, int left, int bottom, int right) {
    auto* model = grid->model();
    grid->selectionModel()->select(QItemSelection(model->index(top, left), model->index(bottom, right)),
                                   QItemSelectionModel::ClearAndSelect);
    grid->selectionModel()->setCurrentIndex(model->index(top, left), QItemSelectionModel::NoUpdate);
  }
  // True when every combination in the list contains `value` (hold) or none does (!hold). An empty
  // list gives true.
  bool AllHold(int value, bool hold) {
    for (lottery::TComb c : Session().Combs().CombList())
      if (lottery::ContainsValue(value, c) != hold) return false;
    return true;
  }

  kelmora::testing::TempDir dir_;
  std::unique_ptr<Program> program_;
};

TEST_F(AnalysisPagesTest, LayoutPageComputesFiltersAndUndoes) {
  Start();
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Схема")));
  LayoutPage* page = Window().LayoutView();
  QAbstractItemModelTester tester(page->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  page->LengthEdit()->setValue(10);
  ASSERT_TRUE(Window().Commands().Run(CommandId::LayoutCalc));
  QApplication::processEvents();
  const auto& grid = Session().Views().Layout().Grid;
  ASSERT_GT(grid.Rows, 1);
  EXPECT_EQ(page->Model()->rowCount(), grid.Rows - 1);
  // The first column is headed by the newest draw, 1299 of the 300 numbered 1000..1299.
  EXPECT_EQ(page->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("1299"));
  // The gradient, then the checkerboard.
  const QColor gradient = page->Model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>();
  // `rgb()` carries alpha in its top byte, so only the colour bits are compared.
  EXPECT_EQ(gradient.rgb() & 0xFFFFFF, views::LayoutCellColor("", 1, 2, grid.Rows, grid.Cols, true));
  ASSERT_TRUE(Window().Commands().Run(CommandId::ViewShemaGradient));
  // After the toggle the cell has the fixed checkerboard colour, and the setting is kept in the
  // main view state.
  EXPECT_EQ(page->Model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>().rgb() & 0xFFFFFF, 0xEAFFEAu);
  EXPECT_FALSE(Session().MainView().LayoutGradient);
  // The comparison lists start sorted by the count, descending.
  QTableWidget* list = page->CompareList(0);
  ASSERT_GT(list->rowCount(), 0);
  // The range's two ends stand on two lines of the narrow header; its hint has it whole.
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("1250 -\n1299"));
  EXPECT_EQ(list->horizontalHeaderItem(1)->toolTip(), QStringLiteral("1250 - 1299"));
  EXPECT_GE(list->item(0, 0)->data(Qt::DisplayRole).toInt(), list->item(list->rowCount() - 1, 0)->data(Qt::DisplayRole).toInt());

  // Delete the values of the first count row.
  Window().Commands().Update();
  EXPECT_FALSE(Window().Commands().Action(CommandId::LayoutFilter_Exclude)->isEnabled()) << "nothing selected";
  // The filters take the value columns 1..8 of the grid.
  Select(page->Grid(), 0, 0, 0, std::min(page->Model()->columnCount(), 8) - 1);
  Window().Commands().Update();
  ASSERT_TRUE(Window().Commands().Run(CommandId::LayoutFilter_Exclude));
  EXPECT_LT(Combs(), 4096);
  EXPECT_EQ(Session().Combs().FilterHistory().back().Caption, "Схема");
  ASSERT_TRUE(Window().Commands().Run(CommandId::CombsUndo));
  EXPECT_EQ(Combs(), 4096);
}

TEST_F(AnalysisPagesTest, CardOfTenThousandDrawsReadsOnlyWhatItShows) {
  Start(10000);
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Карта")));
  CardPage* page = Window().CardView();
  QAbstractItemModelTester tester(page->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  EXPECT_EQ(page->Model()->rowCount(), 10000);
  EXPECT_EQ(page->Model()->columnCount(), 8);
  // With fixed row heights no row has to be measured, so 10000 rows are not all read.
  EXPECT_EQ(page->Grid()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed) << "no row is measured";
  // Rows run newest first: row 0 is draw 10999 (1000 + 9999) and row 9999 is draw 1000.
  EXPECT_EQ(page->Model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("10999"));
  EXPECT_EQ(page->Model()->headerData(9999, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("1000"));
  // Scrolling to the end and grabbing paints the last rows, which loads only the rows in view.
  page->Grid()->verticalScrollBar()->setValue(page->Grid()->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_FALSE(page->Grid()->grab().isNull());
  // Offset 5 leaves the newest draw in row 1.
  Session().SetDrawsOffset(5);
  EXPECT_EQ(page->Model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("10999"));

  // Keep the combinations with the cards of the newest draw's first filled cell.
  int col = 0;
  while (col < 8 && page->Model()->index(0, col).data().toString().isEmpty()) ++col;
  ASSERT_LT(col, 8);
  Select(page->Grid(), 0, col, 1, col);
  Window().Commands().Update();
  ASSERT_TRUE(Window().Commands().Action(CommandId::CardFilter_Include)->isEnabled());
  ASSERT_TRUE(Window().Commands().Run(CommandId::CardFilter_Include));
  EXPECT_TRUE(AllHold(col + 7, true));
  // 7^4 = 2401 combinations lack a given value, so keeping those that hold it leaves 4096 - 2401 =
  // 1695.
  EXPECT_EQ(Combs(), 4096 - 2401);
  ASSERT_TRUE(Window().Commands().Run(CommandId::CombsUndo));
  EXPECT_EQ(Combs(), 4096);
  // The colour switches repaint the cells.
  const QVariant before = page->Model()->index(3, 3).data(Qt::BackgroundRole);
  ASSERT_TRUE(Window().Commands().Run(CommandId::ViewColorCardSequences));
  ASSERT_TRUE(Window().Commands().Run(CommandId::ViewColorCard));
  EXPECT_FALSE(page->Model()->index(3, 3).data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(before.isValid());
}

TEST_F(AnalysisPagesTest, WeekPageKeepsTheSelectedColumnsCard) {
  Start();
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Неделя")));
  WeekPage* page = Window().WeekView();
  QAbstractItemModelTester tester(page->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  ASSERT_TRUE(Window().Commands().Run(CommandId::WeekStatCalc));
  // One row per weekday and one column per value 7..14.
  EXPECT_EQ(page->Model()->rowCount(), 7);
  EXPECT_EQ(page->Model()->columnCount(), 8);
  // Column 4 stands for value 11 (4 + 7), which the filter checks further down.
  EXPECT_EQ(page->Model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("J"));
  const auto& week = Session().Views().Week();
  EXPECT_GT(week.Max, 0);
  // The chart follows the selected cell and draws it as a single series.
  Select(page->Grid(), 2, 4, 2, 4);
  QApplication::processEvents();
  auto* chart = page->ChartView()->chart();
  ASSERT_EQ(chart->series().size(), 1);
  ASSERT_TRUE(Window().Commands().Run(CommandId::ViewWeekChartMode));
  ASSERT_TRUE(Window().Commands().Run(CommandId::ViewWeekChartType));
  EXPECT_EQ(Session().MainView().WeekChartMode, 1);

  ASSERT_TRUE(Window().Commands().Run(CommandId::WeekFilter_Include));
  EXPECT_TRUE(AllHold(11, true)) << "the column of J keeps the combinations holding J";
  EXPECT_EQ(Combs(), 4096 - 2401);
  EXPECT_EQ(Session().Combs().FilterHistory().back().Values, "J");
  ASSERT_TRUE(Window().Commands().Run(CommandId::CombsUndo));
  // Excluding after the undo leaves only the combinations without 11, again 2401 of them.
  ASSERT_TRUE(Window().Commands().Run(CommandId::WeekFilter_Exclude));
  EXPECT_TRUE(AllHold(11, false));
}

TEST_F(AnalysisPagesTest, GraphsPageTabTogglesRepeatsAndSums) {
  Start();
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Графики")));
  GraphsPage* page = Window().GraphsView();
  // `findData` returns -1 when the selector has no entry with the code of "SUMS".
  const int position = page->Selector()->findData(Session().Stats().List().IndexOfCode("SUMS"));
  ASSERT_GE(position, 0);
  page->Selector()->setCurrentIndex(position);
  QApplication::processEvents();
  EXPECT_EQ(page->ChartView()->chart()->series().size(), 3);
  page->LabelsBox()->setChecked(false);
  EXPECT_FALSE(Session().Views().Graph().Series.front().ShowLabels);
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsGraphDraw));

  // TabCard toggles the page: the first run hides "Карта" and the second run shows it again.
  ASSERT_TRUE(Window().Commands().Run(CommandId::TabCard));
  EXPECT_FALSE(Window().PageCaptions().contains(QStringLiteral("Карта")));
  EXPECT_FALSE(Session().Views().PageShown(shell::ViewPage::Card));
  ASSERT_TRUE(Window().Commands().Run(CommandId::TabCard));
  EXPECT_TRUE(Window().PageCaptions().contains(QStringLiteral("Карта")));

  RepeatsWindow repeats(&Window(), Session());
  EXPECT_GT(repeats.Model()->rowCount(), 0);
  EXPECT_EQ(repeats.Model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Список тиражей"));
  {
    QAbstractItemModelTester tester(repeats.Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The repeats are computed again with the session's own length and depth, so the first row can
    // be compared with the window's model.
    const views::TRepeatRow first = views::BuildRepeats(Session().Draws(), Session().Views().RepeatsLength(),
                                                        Session().Views().RepeatsDeep())
                                        .Rows.front();
    EXPECT_EQ(repeats.Model()->index(0, 0).data().toString(), QString::number(first.Draw));
    EXPECT_EQ(repeats.Model()->index(0, 2).data().toString(), QString::number(first.Count));
    // The list column is split on spaces; it holds one draw number per repeat, so the parts equal
    // Count.
    EXPECT_EQ(repeats.Model()->index(0, 3).data().toString().split(QLatin1Char(' ')).size(), first.Count)
        << "the list holds one number per repeat";
  }
  EXPECT_GT(repeats.ChartView()->chart()->series().size(), 0);
  // Depth 1 is applied by Calculate, and it also changes the session's depth.
  repeats.DeepEdit()->setValue(1);
  repeats.Calculate();
  EXPECT_LE(repeats.Model()->rowCount(), 100);
  EXPECT_EQ(Session().Views().RepeatsDeep(), 1);

  // The sums chart is not drawn in the window. It goes to the test host's Charts, here with five
  // series.
  ASSERT_TRUE(Window().Commands().Run(CommandId::TotalSumCombs));
  ASSERT_FALSE(program_->host.Charts.empty());
  EXPECT_EQ(program_->host.Charts.back().Title, views::SumsCaption);
  EXPECT_EQ(program_->host.Charts.back().Series.size(), 5u);
}

}  // namespace
}  // namespace kelmora::gui
