// The program on the demo data as a user first sees it: every page and dialog is drawn, no header
// caption is cut, and with KELMORA_SCREENSHOTS set to a folder the pictures are saved there.

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/analysis_pages.h"
#include "gui/chart_window.h"
#include "gui/combs_page.h"
#include "gui/command_actions.h"
#include "gui/config_dialog.h"
#include "gui/draw_dialog.h"
#include "gui/draw_info_dialog.h"
#include "gui/draws_page.h"
#include "gui/filter_dialog.h"
#include "gui/filter_help_dialog.h"
#include "gui/filters_manager_dialog.h"
#include "gui/generate_dialog.h"
#include "gui/gui_fixture.h"
#include "gui/info_dialogs.h"
#include "gui/qt_text.h"
#include "gui/repeats_window.h"
#include "gui/script_dialog.h"
#include "gui/script_model.h"
#include "gui/regulars_page.h"
#include "gui/script_page.h"
#include "gui/stakes_pages.h"
#include "gui/stats_page.h"
#include "gui/systems_page.h"
#include "gui/system_dialog.h"
#include "gui/table_dialog.h"
#include "gui/table_sizing.h"
#include "gui/validation_window.h"
#include "gui/view_grid.h"
#include "shell/combs_state.h"
#include "shell/regulars_state.h"
#include "shell/script_runner.h"
#include "shell/script_state.h"
#include "shell/stakes_state.h"
#include "shell/stats_state.h"
#include "shell/views_state.h"
#include "views/sums.h"
#include "catalog/seed.h"
#include "common/catalog_test_server.h"
#include "lottery/comb_ops.h"
#include "scripts/script.h"
#include "support/files.h"

namespace kelmora::gui {
namespace {

using shell::CommandId;
using testing::Program;
using testing::WhenDialogOpens;

// The pictures are taken at 1280×800 unless KELMORA_SCREENSHOT_SIZE names another ("1000x680", the
// window's default size).
QSize ShotSize() {
  // Reads "WxH" split at 'x'. Both parts must parse to positive integers: "1000x680" gives
  // 1000×680, while "1000x", "0x0" or an unset variable give 1280×800.
  const QByteArray asked = qgetenv("KELMORA_SCREENSHOT_SIZE");
  const QList<QByteArray> parts = asked.split('x');
  if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0) return {parts[0].toInt(), parts[1].toInt()};
  return {1280, 800};
}
// Read once at start-up, so changing the variable during the run has no effect.
const int ShotWidth = ShotSize().width();
const int ShotHeight = ShotSize().height();

// The destination is a fresh folder, because copy_file with default options fails when the target
// already exists.
void CopyDemoData(const std::filesystem::path& dir) {
  // The demo folder's view state keeps the Russian interface.
  for (const char* name : {"Kelmora_4r32.ldr", "Kelmora_4r32.ini", "Kelmora_4r32.frm"})
    std::filesystem::copy_file(std::filesystem::path(KELMORA_TEST_DATA) / "../../data/sample" / name, dir / name);
}

// Saves the picture under `name` when the KELMORA_SCREENSHOTS folder is given; checks it was drawn.
void Keep(const QPixmap& shot, const char* name) {
  ASSERT_FALSE(shot.isNull()) << name;
  const QByteArray out = qgetenv("KELMORA_SCREENSHOTS");
  if (!out.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(out));
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QString::fromLatin1(name), "PNG")) << name;
  }
}

// Shows a dialog at its own default size, without running its modal loop.
QPixmap Shoot(QDialog& dialog) {
  // Shows and processes events so the layout and painting happen, then hides so the next dialog is
  // not drawn over it.
  dialog.show();
  QApplication::processEvents();
  QPixmap shot = dialog.grab();
  dialog.hide();
  return shot;
}

void ChooseStat(Program& p, const char* code) {
  QComboBox* selector = p.window->Stats()->Selector();
  // Selector entries carry the statistic's list index as their data, so the code is turned into
  // that index first.
  const int position = selector->findData(p.session->Stats().List().IndexOfCode(code));
  ASSERT_GE(position, 0) << code;
  selector->setCurrentIndex(position);
}

// Nothing of a table scrolls sideways: every column is on screen.
void ExpectAllColumnsShown(const QTableView& view, const char* what) {
  // A scroll bar maximum of 0 means there is nothing to scroll, and the viewport must be as wide
  // as all the sections together.
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << what;
  EXPECT_GE(view.viewport()->width(), view.horizontalHeader()->length()) << what;
}

// Every cell text fits its column.
void ExpectCellsFit(QTableView& view, const char* what) {
  const auto* header = view.horizontalHeader();
  for (int c = 0; c < header->count(); ++c)
    EXPECT_GE(header->sectionSize(c), static_cast<QAbstractItemView&>(view).sizeHintForColumn(c)) << what << " column " << c;
}

class DemoDataTest : public ::testing::Test {
 protected:
  // Each test starts on its own copy of the demo data. The window is resized to the shot size, and
  // events are processed so the layout follows before anything is measured.
  void SetUp() override {
    CopyDemoData(dir_.Path());
    program_ = std::make_unique<Program>(dir_.Path());
    ASSERT_TRUE(program_->Start());
    program_->window->resize(ShotWidth, ShotHeight);
    QApplication::processEvents();
  }
  void TearDown() override { program_->Stop(); }

  MainWindow& Window() { return *program_->window; }
  shell::Session& Session() { return *program_->session; }

  kelmora::testing::TempDir dir_;
  std::unique_ptr<Program> program_;
};

TEST_F(DemoDataTest, NoHeaderOfTheStatisticsTableOrTheTwoDialogsIsCut) {
  // The comparison mode shows all twenty columns of the table.
  ChooseStat(*program_, "SUMS");
  // By the comment above, this command switches the statistics to the comparison mode.
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatePrefetchsEnabled));
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatCalc));
  QApplication::processEvents();
  QTableView* table = Window().Stats()->Table();
  ASSERT_GT(table->model()->rowCount(), 0);
  // ElidedHeaderTexts returns header captions that do not fit, so an empty list means none is cut.
  EXPECT_EQ(ElidedHeaderTexts(*table->horizontalHeader()), QStringList());
  ExpectCellsFit(*table, "statistics table");

  DrawInfoDialog info(&Window(), Session(), 0);
  info.show();
  QApplication::processEvents();
  EXPECT_EQ(ElidedHeaderTexts(*info.Properties()->horizontalHeader()), QStringList());
  EXPECT_EQ(ElidedHeaderTexts(*info.Card()->horizontalHeader()), QStringList());
  ExpectAllColumnsShown(*info.Properties(), "properties");
  ExpectCellsFit(*info.Properties(), "properties");
  ExpectAllColumnsShown(*info.Card(), "card");
  // Row 7 of the card's rows is A and its first column is s.
  EXPECT_EQ(info.Card()->verticalHeaderItem(7)->text(), QStringLiteral("A"));
  EXPECT_EQ(info.Card()->horizontalHeaderItem(0)->text(), QStringLiteral("s"));

  ConfigDialog config(&Window(), program_->host, Session().Settings().Config, Session().DecimalSeparator());
  config.show();
  QApplication::processEvents();
  for (auto* grid : config.findChildren<QTableWidget*>()) {
    EXPECT_EQ(ElidedHeaderTexts(*grid->horizontalHeader()), QStringList());
    ExpectAllColumnsShown(*grid, "config grid");
    // Config grids must show every row as well as every column.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "every row is shown";
  }
}

TEST_F(DemoDataTest, EveryPageAndDialogIsDrawn) {
  // The window as it opens, then the statistics of the sums with its chart.
  Keep(Window().grab(), "main_window.png");
  ChooseStat(*program_, "SUMS");
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatCalc));
  QApplication::processEvents();
  const QPixmap whole = Window().grab();
  // The grab matches the shot size, so the resize in SetUp took effect.
  EXPECT_EQ(whole.size(), QSize(ShotWidth, ShotHeight));

  // The draws page with the offset moved back, so the current draw is a row inside the list.
  Window().Draws()->OffsetEdit()->setValue(3);
  QApplication::processEvents();
  Keep(Window().grab(), "draws_page.png");
  Window().Draws()->OffsetEdit()->setValue(0);

  // The statistics page in comparison mode, sorted by the count.
  ChooseStat(*program_, "NUMS");
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatePrefetchsEnabled));
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatCalc));
  // Sorts by column 1. The comparison mode draws two series in the chart.
  Session().Stats().ClickColumn(1);
  QApplication::processEvents();
  EXPECT_EQ(Window().Stats()->ChartView()->chart()->series().size(), 2);
  Keep(Window().grab(), "stats_page.png");

  // The combinations page after one keep filter.
  QTableView* table = Window().Stats()->Table();
  for (int row : {0, 1})
    table->selectionModel()->select(table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Recomputes the commands after the selection, so the include filter is enabled for the two
  // selected rows.
  Window().Commands().Update();
  ASSERT_TRUE(Window().Commands().Run(CommandId::StatFilter_Include));
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Комбинации")));
  QApplication::processEvents();
  Keep(Window().grab(), "combs_page.png");

  DrawInfoDialog info(&Window(), Session(), 0);
  Keep(Shoot(info), "draw_info_dialog.png");
  // The same dialog opened on a combination's values instead of a draw index.
  DrawInfoDialog comb_info(&Window(), Session(), Session().Draws().back().Values);
  Keep(Shoot(comb_info), "comb_info_dialog.png");
  ConfigDialog config(&Window(), program_->host, Session().Settings().Config, Session().DecimalSeparator());
  // Adds the addresses page, which becomes tab 1 for the second picture.
  config.AddServiceAddresses(Session().Settings().Network);
  Keep(Shoot(config), "config_dialog.png");
  config.Pages()->setCurrentIndex(1);
  Keep(Shoot(config), "config_addresses.png");
  ShreddingDialog shredding(&Window(), Session().Settings().Shredding);
  Keep(Shoot(shredding), "shredding_dialog.png");
  DrawDialog draw(&Window(), program_->host, Session().NewDrawTemplate(), QStringLiteral("Введите данные следующего тиража"));
  Keep(Shoot(draw), "draw_dialog.png");
  const auto& generation = Session().Settings().Generation;
  GenerateDialog generate(&Window(), generation.Mode, generation.Parameters, Window().ChooseFile);
  Keep(Shoot(generate), "generate_dialog.png");
  FilterDialog filter(&Window(), Session(), filtering::TFilterItem{});
  Keep(Shoot(filter), "filter_dialog.png");
  // The stakes of three names over the last ten draws, checked, and their rating.
  const auto& draws = Session().Draws();
  // The demo archive must hold at least ten draws, since the start index is size() - 10 in
  // unsigned arithmetic. Each draw gets stakes under two names, and the first name's three include
  // the drawn combination itself.
  for (size_t i = draws.size() - 10; i < draws.size(); ++i) {
    const lottery::TComb drawn = draws[i].Values;
    const std::vector<lottery::TComb> combs = {drawn, lottery::MakeComb(7, 8, 9, 10), lottery::MakeComb(14, 13, 12, 11)};
    ASSERT_TRUE(Session().Stakes().AddStakesCommand(combs, draws[i].Number, "01.001: NUMS @ Q#KEEP", 1));
    ASSERT_TRUE(Session().Stakes().AddStakesCommand({lottery::MakeComb(9, 9, 10, 10)}, draws[i].Number,
                                                    "02.001: SUMS @ 40#DEL", 1));
  }
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Ставки")));
  QApplication::processEvents();
  EXPECT_EQ(ElidedHeaderTexts(*Window().StakesView()->Grid()->horizontalHeader()), QStringList());
  Keep(Window().grab(), "stakes_page.png");
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Рейтинг")));
  QApplication::processEvents();
  EXPECT_EQ(ElidedHeaderTexts(*Window().RatingView()->List()->horizontalHeader()), QStringList());
  // Scrolled to its last columns, the significance "p" and "p (с поправкой)": the names stay beside
  // them, over the list's left edge, and go when the list is back at its start.
  QScrollBar* sideways = Window().RatingView()->List()->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0);
  // The pinned names column is hidden while the list is at its left edge.
  EXPECT_FALSE(Window().RatingView()->Names()->isVisible());
  sideways->setValue(sideways->maximum());
  QApplication::processEvents();
  QTableView* names = Window().RatingView()->Names();
  EXPECT_TRUE(names->isVisible());
  // Scrolled to the end, the names overlay appears and is as wide as column 0. Row 1 is the second
  // stake name.
  EXPECT_EQ(names->width(), Window().RatingView()->List()->columnWidth(0));
  EXPECT_EQ(names->model()->data(names->model()->index(1, 0)).toString(), QStringLiteral("02.001: SUMS @ 40#DEL"));
  Keep(Window().grab(), "rating_page.png");
  sideways->setValue(0);
  // Checked without processing events, so setValue hides the overlay at once.
  EXPECT_FALSE(names->isVisible());

  const QString data_dir = Q(Session().Options().DataDir.string());
  AboutDialog about(&Window(), data_dir);
  Keep(Shoot(about), "about_dialog.png");
  // The first-run dialog is told whether the help file exists.
  FirstRunDialog first_run(&Window(), support::FileExists(HelpFilePath()), data_dir);
  Keep(Shoot(first_run), "first_run_dialog.png");
}

TEST_F(DemoDataTest, EachMainMenuIsDrawnOpen) {
  // A stake and a selected combination, so the menus show enabled entries as a user meets them.
  Window().Combs()->List()->selectRow(0);
  // Selections in both lists, then Update, so the menus show their enabled entries.
  Window().Draws()->List()->selectRow(0);
  Window().Commands().Update();
  const char* names[] = {"menu_file.png",   "menu_draws.png",  "menu_combs.png",  "menu_stats.png", "menu_stakes.png",
                         "menu_rating.png", "menu_tables.png", "menu_script.png", "menu_view.png",  "menu_help.png"};
  QMenuBar* bar = Window().menuBar();
  // One picture name per menu bar entry, so a changed menu count fails here before any shot is
  // taken.
  ASSERT_EQ(bar->actions().size(), static_cast<qsizetype>(std::size(names)));
  for (qsizetype i = 0; i < bar->actions().size(); ++i) {
    QAction* entry = bar->actions()[i];
    QMenu* menu = entry->menu();
    ASSERT_NE(menu, nullptr);
    const QRect at = bar->actionGeometry(entry);
    const QPoint corner = bar->mapTo(&Window(), at.bottomLeft());
    // Emitted by hand because popup alone is not relied on to trigger the window's recomputation
    // of the commands.
    emit menu->aboutToShow();  // the window recomputes the commands when a menu opens
    menu->popup(bar->mapToGlobal(at.bottomLeft()));
    QApplication::processEvents();
    // The window with the menu drawn below its entry, as the screen shows it.
    QPixmap shot = Window().grab();
    {
      QPainter painter(&shot);
      painter.fillRect(QRect(bar->mapTo(&Window(), at.topLeft()), at.size()), QColor(0, 120, 215, 60));
      painter.drawPixmap(corner, menu->grab());
    }
    menu->hide();
    // A height above 40 pixels shows that the menu has entries and is not an empty box.
    EXPECT_GT(menu->sizeHint().height(), 40) << names[i];
    Keep(shot, names[i]);
  }
}

TEST_F(DemoDataTest, TheFavouritesManagerAndADescriptionPageAreDrawn) {
  FiltersManagerDialog manager(&Window(), Session());
  ASSERT_TRUE(manager.SelectMethod("NUMS"));
  Keep(Shoot(manager), "filters_manager.png");
  auto& list = Session().Stats().List();
  // The help folder is set before HelpURL is asked, and the address must come back non-empty.
  list.SetHelpFolder(FilterHelpFolder());
  const std::string url = list.HelpURL(list.IndexOfCode("SUMS"));
  ASSERT_FALSE(url.empty());
  FilterHelpDialog help(&Window(), Session(), url);
  Keep(Shoot(help), "filter_help.png");
}

TEST_F(DemoDataTest, TheRegularsPageAndTheRuleAndSystemDialogsAreDrawn) {
  auto& regulars = Session().Regulars();
  const auto& list = Session().Combs().CombList();
  // The first rule is built from combination 100 and added for row 100. The second reuses it with
  // the last draw and a step of -2, added with no rows.
  auto rule = regulars.NewTable({list[100]});
  rule.Name = "Вверх по шагу";
  ASSERT_TRUE(regulars.AddTables(rule, {100}));
  rule.Name = "Последний тираж, шаг -2";
  rule.UseLastDraw = true;
  rule.Step = -2;
  ASSERT_TRUE(regulars.AddTables(rule, {}));
  // Runs the stake test on both tables, so the page has results to show.
  ASSERT_TRUE(regulars.StakeTest({0, 1}, 5));
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Регуляры")));
  QApplication::processEvents();
  EXPECT_EQ(ElidedHeaderTexts(*Window().RegularsView()->List()->horizontalHeader()), QStringList());
  ExpectCellsFit(*Window().RegularsView()->List(), "regulars list");
  Keep(Window().grab(), "regulars_page.png");

  TableDialog table(&Window(), program_->host, regulars.NewTable({list[7]}), 1, regulars.Tables());
  Keep(Shoot(table), "table_dialog.png");
  net::tSystemData system;
  system.Id = 37;
  system.Nums = 8;
  system.Olap = 2;
  system.CSize = 4;
  system.Title = "Восемь чисел, блок 2";
  system.Author = "Демо";
  system.Descr = "Пример системы: четыре строки на восемь значений.";
  system.Url = "https://example.org/systems/37";
  system.Created = 1765447200;
  system.Downloads = 12;
  // Four lines of four values each. The dialog draws them as the system's table.
  system.CList = "01 02 03 04\n05 06 07 08\n01 02 05 06\n03 04 07 08";
  SystemDialog dialog(&Window(), program_->host, system, true);
  Keep(Shoot(dialog), "system_dialog.png");
}

TEST_F(DemoDataTest, TheSystemsPageOverTheDemoCatalogueIsDrawn) {
  kelmora::testing::CatalogTestServer server;
  // The catalogue server's clock is fixed and its database seeded before the session is pointed at
  // it.
  server.SetNow(1765454400);
  ASSERT_GT(catalog::SeedDemo(server.DbPath().string()).Systems, 0);
  // Set through the session, so the catalogue address and its CA file are in the settings before
  // the systems page is switched on.
  ASSERT_TRUE(Session().SetConfigValue("NETWORK", "CatalogUrl", server.BaseUrl()));
  ASSERT_TRUE(Session().SetConfigValue("NETWORK", "CaFile", server.CaFile().string()));
  ASSERT_TRUE(Window().Commands().Run(CommandId::SystemsOn));
  SystemsPage* page = Window().SystemsView();
  ASSERT_GT(page->List()->model()->rowCount(), 2);
  page->SelectRow(1);
  ASSERT_TRUE(Window().Commands().Run(CommandId::SystemsDownload));
  // A download from the local catalogue may leave messages, but none of them may be an error.
  for (const auto& message : program_->host.Messages) EXPECT_NE(message.Kind, shell::MessageKind::Error) << message.Text;
  QApplication::processEvents();
  EXPECT_EQ(ElidedHeaderTexts(*page->List()->horizontalHeader()), QStringList());
  Keep(Window().grab(), "systems_page.png");
}

// A short script of the kinds a user writes: two variants of the numbers, the sums on what is
// left, a separator, and a forecast step with two filters.
const std::vector<std::string>& DemoScript() {
  // Built once and shared by the test and the dialog shot. The empty third line is the separator,
  // and the page counts it among its four lines.
  static const std::vector<std::string> lines = {
      "FULL:0#RAND|TSD1#NUMS:10;20#LMV:2;3#SF:1| | | | | | |редкие числа",
      "CURR:0#FIRST#NEX|BMF3#SUMS:50#LNO:#ST:3| | | | | | |суммы",
      "",
      "EXCL:5#LAST#CLR|TSD1#NUMS:100#LMV:5#SF:1|TSF2#SUMS:30#LLV:1#SV:10| | | | | |прогноз",
  };
  return lines;
}

TEST_F(DemoDataTest, TheScriptPageDuringATestAndTheStepDialogAreDrawn) {
  for (const auto& line : DemoScript()) Session().Script().AddScriptLine(line);
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Сценарий")));
  QApplication::processEvents();
  ScriptPage* page = Window().ScriptView();
  EXPECT_EQ(ElidedHeaderTexts(*page->List()->horizontalHeader()), QStringList());
  ExpectCellsFit(*page->List(), "script list");
  EXPECT_EQ(page->Panel(0)->text(), QStringLiteral("Строк: 4"));

  // The page as it is while the third pass of a test runs its first step; then the test is stopped.
  QPixmap during;
  // With interval 0 the timer fires on every pass of the event loop that runs inside the blocking
  // ScriptTest. It grabs once, when the third pass has made a stake on row 0 and panel 4 shows the
  // second of four filters. It then queues Yes for the stop question and stops the test.
  QTimer shoot;
  shoot.setInterval(0);
  QObject::connect(&shoot, &QTimer::timeout, [&] {
    const auto& runner = Session().Runner();
    // A non-null picture means the shot is already taken, so later ticks do nothing.
    if (!during.isNull() || runner.Cycle() < 3 || runner.StakesMade() == 0 || page->SelectedRow() != 0) return;
    if (!page->Panel(4)->text().startsWith(QStringLiteral("Фильтр 2 из 4"))) return;
    Window().Commands().Update();
    during = Window().grab();
    program_->host.Answers = {true};
    Window().Commands().Run(CommandId::ScriptStop);
  });
  shoot.start();
  // Queued before Run, because the test command first opens this count dialog and blocks.
  WhenDialogOpens<TestCountDialog>([](TestCountDialog* d) {
    d->CountEdit()->setValue(5);
    d->accept();
  });
  ASSERT_TRUE(Window().Commands().Run(CommandId::ScriptTest));
  // Stopped once the run returns, so no tick fires after the test.
  shoot.stop();
  for (const auto& message : program_->host.Messages) EXPECT_NE(message.Kind, shell::MessageKind::Error) << message.Text;
  ASSERT_FALSE(during.isNull()) << "the test ended before its third pass";
  Keep(during, "script_page.png");

  ScriptDialog dialog(&Window(), Session(), QStringLiteral("Редактирование строки"), 0, DemoScript()[3]);
  Keep(Shoot(dialog), "script_dialog.png");
  // The highest count allowed is one less than the number of draws.
  TestCountDialog count(&Window(), static_cast<int>(Session().Draws().size()) - 1);
  EXPECT_FALSE(Shoot(count).isNull());
}

TEST_F(DemoDataTest, TheValidationDialogAndReportAreDrawn) {
  // Three steps of the kinds a user writes, 35 variants: the best 20 of 200 draws, tested on the
  // 200 after them.
  for (const char* line : {"FULL:0#RAND|TSD1#NUMS:10-50;10#LMV:2;3;4#SF:1| | | | | | |редкие числа",
                           "FULL:0#RAND|TSD1#SUMS:20-60;20#LMV:1;2;3#SF:1| | | | | | |суммы",
                           "FULL:0#RAND|TSD1#POS1:10-30;10#LLV:1;2#SF:1| | | | | | |пики"})
    Session().Script().AddScriptLine(line);
  QPixmap dialog;
  // The picture is grabbed inside the callback, after events are processed, because accept closes
  // the dialog.
  WhenDialogOpens<ValidationDialog>([&](ValidationDialog* d) {
    d->TrainEdit()->setValue(200);
    d->TestEdit()->setValue(200);
    QApplication::processEvents();
    dialog = d->grab();
    d->accept();
  });
  ASSERT_TRUE(Window().Commands().Run(CommandId::RatingsValidate));
  for (const auto& message : program_->host.Messages) EXPECT_NE(message.Kind, shell::MessageKind::Error) << message.Text;
  Keep(dialog, "validation_dialog.png");
  ValidationWindow* report = Window().ValidationReport();
  ASSERT_NE(report, nullptr);
  // The report lists the best 20 variants, as the comment above says.
  ASSERT_EQ(report->Model()->rowCount(), 20);
  // The window as large as the screen of the shot leaves room for, the best variant chosen.
  report->resize(std::min(1180, ShotWidth - 40), std::min(720, ShotHeight - 60));
  report->Table()->selectRow(0);
  QApplication::processEvents();
  EXPECT_EQ(ElidedHeaderTexts(*report->Table()->horizontalHeader()), QStringList());
  Keep(report->grab(), "validation_report.png");
  report->close();
}

TEST_F(DemoDataTest, TheAnalysisPagesAndWindowsAreDrawn) {
  // The scheme one draw back, so the values of the hidden draw are marked.
  Window().Draws()->OffsetEdit()->setValue(1);
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Схема")));
  QApplication::processEvents();
  LayoutPage* layout = Window().LayoutView();
  ASSERT_GT(layout->Model()->rowCount(), 0);
  EXPECT_GT(layout->CompareList(0)->rowCount(), 0);
  Keep(Window().grab(), "layout_page.png");
  Window().Draws()->OffsetEdit()->setValue(0);

  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Графики")));
  GraphsPage* graphs = Window().GraphsView();
  const int position = graphs->Selector()->findData(Session().Stats().List().IndexOfCode("SUMS"));
  ASSERT_GE(position, 0);
  graphs->Selector()->setCurrentIndex(position);
  QApplication::processEvents();
  // The sums graph draws three series.
  EXPECT_EQ(graphs->ChartView()->chart()->series().size(), 3);
  Keep(Window().grab(), "graphs_page.png");

  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Карта")));
  QApplication::processEvents();
  // The card has one row per draw.
  EXPECT_EQ(Window().CardView()->Model()->rowCount(), static_cast<int>(Session().Draws().size()));
  Keep(Window().grab(), "card_page.png");

  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Неделя")));
  WeekPage* week = Window().WeekView();
  week->Grid()->setCurrentIndex(week->Model()->index(2, 0));
  QApplication::processEvents();
  // The week page only has counts when the draws carry dates.
  EXPECT_GT(Session().Views().Week().Max, 0) << "the demo draws have dates";
  Keep(Window().grab(), "week_page.png");

  RepeatsWindow repeats(&Window(), Session());
  EXPECT_GT(repeats.Model()->rowCount(), 0);
  Keep(Shoot(repeats), "repeats_window.png");
  ChartWindow sums(&Window(), views::SumsChart(Session().Views().CalcSums()));
  sums.resize(900, 600);
  Keep(Shoot(sums), "sums_window.png");
}

// Runs on a folder of its own, without the demo data of DemoDataTest.
TEST(EmptyFolderTest, TheEmptyArchiveSaysHowToFillIt) {
  kelmora::testing::TempDir dir;
  Program p(dir.Path());
  ASSERT_TRUE(p.Start());
  p.window->resize(ShotWidth, ShotHeight);
  QApplication::processEvents();
  QLabel* note = p.window->Draws()->EmptyNote();
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), QStringLiteral("Архив тиражей пуст. Добавьте тираж кнопкой «Добавить», импортируйте "
                                         "CSV-файл командой «Архив тиражей» → «Импорт из CSV-файла» или загрузите "
                                         "тиражи с сайта лотереи кнопкой «Загрузка»."));
  // Panels with nothing to show are hidden, not drawn as empty boxes.
  EXPECT_TRUE(p.window->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->isVisible());
  // Panel 2 is empty on an empty archive, and empty panels are hidden.
  EXPECT_FALSE(p.window->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->isVisible());
  Keep(p.window->grab(), "empty_archive.png");

  p.session->AddDraw({1, lottery::MakeComb(7, 8, 9, 10), "01/01/2024"});
  QApplication::processEvents();
  // The first draw hides the note once events have been processed.
  EXPECT_FALSE(note->isVisible());
  p.Stop();
}

}  // namespace
}  // namespace kelmora::gui
