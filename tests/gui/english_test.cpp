// The English interface on the demo data: every page, menu and dialog of the idle window shows no
// Russian text once the shipped English translation is in, and with KELMORA_SCREENSHOTS set to a
// folder three of its pages are saved there.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QAbstractAxis>
#include <QSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

#include "gui/command_actions.h"
#include "gui/config_dialog.h"
#include "gui/draw_dialog.h"
#include "gui/draw_info_dialog.h"
#include "gui/filter_dialog.h"
#include "gui/filters_manager_dialog.h"
#include "gui/generate_dialog.h"
#include "gui/gui_fixture.h"
#include "gui/info_dialogs.h"
#include "gui/menu_layout.h"
#include "gui/proxy_dialog.h"
#include "gui/qt_text.h"
#include "gui/script_dialog.h"
#include "gui/stake_dialogs.h"
#include "gui/stats_page.h"
#include "gui/translation.h"
#include "gui/script_page.h"
#include "gui/validation_window.h"
#include "shell/interface_texts.h"
#include "shell/script_state.h"
#include "shell/stats_state.h"

namespace kelmora::gui {
namespace {

using shell::CommandId;
using testing::Program;

// Counts a text as Russian when any character lies in the Unicode Cyrillic block, U+0400 to
// U+04FF; an empty text is never Russian.
bool Russian(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}

// Every text a user can read on `root` and what it holds: window titles, labels, buttons, group
// boxes, tab captions, combo items, table headers and cells, menus and actions with their hints.
class RussianTexts {
 public:
  // Keeps only the Russian texts, each with the place it came from, so Found stays empty while
  // everything read is translated.
  void Add(const QString& where, const QString& text) {
    if (Russian(text)) found_ << where + QStringLiteral(": ") + text;
  }
  // Reads the text, status hint and tooltip of each action and goes into any submenu through Menu,
  // so nested menus of any depth are covered.
  void Actions(const QString& where, const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      // The language list names each language in itself ("Русский").
      if (action->objectName() == QStringLiteral("Language_1049")) continue;
      Add(where + QStringLiteral(" action"), action->text());
      Add(where + QStringLiteral(" hint"), action->statusTip());
      Add(where + QStringLiteral(" tip"), action->toolTip());
      if (QMenu* menu = action->menu()) Menu(menu);
    }
  }
  // Records the menu's title and then every action in it, labelled with that title; Menu and
  // Actions call each other to walk the whole menu tree.
  void Menu(QMenu* menu) {
    Add(QStringLiteral("menu"), menu->title());
    Actions(menu->title(), menu->actions());
  }
  // Reads only the display role: every horizontal header and the cells of at most the first 60
  // rows, which bounds the scan of long tables; a view with no model is skipped.
  void Model(const QString& where, const QAbstractItemModel* model) {
    if (!model) return;
    for (int c = 0; c < model->columnCount(); ++c) Add(where + QStringLiteral(" header"), model->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < std::min(model->rowCount(), 60); ++r)
      for (int c = 0; c < model->columnCount(); ++c)
        Add(where + QStringLiteral(" cell"), model->index(r, c).data().toString());
  }
  // findChildren searches recursively and ignores visibility, so hidden pages and widgets are read
  // too; the root is put in front so its own tips, hints and actions are also checked.
  void Widget(QWidget* root) {
    Add(QStringLiteral("title"), root->windowTitle());
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
      // Each hit is labelled with the widget's class and object name, so a failure message points
      // at the widget that shows the text.
      const QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
      Add(name + QStringLiteral(" tip"), w->toolTip());
      Add(name + QStringLiteral(" hint"), w->statusTip());
      if (auto* label = qobject_cast<QLabel*>(w)) Add(name, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) Add(name, button->text());
      if (auto* box = qobject_cast<QGroupBox*>(w)) Add(name, box->title());
      if (auto* edit = qobject_cast<QLineEdit*>(w)) Add(name, edit->placeholderText());
      if (auto* tabs = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i) Add(name, tabs->tabText(i));
      if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < combo->count(); ++i) Add(name, combo->itemText(i));
      // Any item view, whether table, tree or list, hands its model to Model.
      if (auto* view = qobject_cast<QAbstractItemView*>(w)) Model(name, view->model());
      // A QMenu's actions are read both here through Menu and on the next line through Actions, so
      // a hit in one can be listed twice.
      if (auto* menu = qobject_cast<QMenu*>(w)) Menu(menu);
      Actions(name, w->actions());
    }
  }
  const QStringList& Found() const { return found_; }

 private:
  QStringList found_;
};

// A null pixmap fails the test, and as a fatal assertion inside a void helper it leaves Keep only;
// the shot is saved as PNG only when KELMORA_SCREENSHOTS names a folder, which is created first.
void Keep(const QPixmap& shot, const char* name) {
  ASSERT_FALSE(shot.isNull()) << name;
  const QByteArray out = qgetenv("KELMORA_SCREENSHOTS");
  if (!out.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(out));
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QString::fromLatin1(name), "PNG")) << name;
  }
}

// Shows the dialog and processes pending events so it is laid out and painted before grab, then
// hides it again so the next dialog starts from a closed window.
QPixmap Shoot(QDialog& dialog) {
  dialog.show();
  QApplication::processEvents();
  QPixmap shot = dialog.grab();
  dialog.hide();
  return shot;
}

// Points at the shipped .qm file in the translations folder; the fixture installs this language
// before the program starts.
const shell::TInterfaceLanguage English{1033, "English", "ENU",
                                        std::filesystem::path(KELMORA_TRANSLATIONS) / "Kelmora_4r32_ENU.qm"};

class EnglishTest : public ::testing::Test {
 protected:
  // The sample loader and ini files are copied into the fresh temporary folder so the program
  // starts on the demo data.
  void SetUp() override {
    for (const char* name : {"Kelmora_4r32.ldr", "Kelmora_4r32.ini"})
      std::filesystem::copy_file(std::filesystem::path(KELMORA_TEST_DATA) / "../../data/sample" / name, dir_ / name);
    // translation_ is declared before program_, so it is constructed, and the English translation
    // installed, before SetUp builds the window; a window built earlier would keep its Russian
    // captions.
    ASSERT_TRUE(translation_.ProgramTranslationLoaded());
    program_ = std::make_unique<Program>(dir_.Path());
    ASSERT_TRUE(program_->Start());
    // Gives the window, and with it every saved screenshot, a fixed 1280 by 800 size.
    program_->window->resize(1280, 800);
    QApplication::processEvents();
  }
  // Stops the program before the members are destroyed in reverse order: program_ first, then the
  // translation, then the temporary folder.
  void TearDown() override { program_->Stop(); }

  MainWindow& Window() { return *program_->window; }
  shell::Session& Session() { return *program_->session; }

  kelmora::testing::TempDir dir_;
  InstalledTranslation translation_{English};
  std::unique_ptr<Program> program_;
};

TEST_F(EnglishTest, NoPageMenuOrDialogOfTheIdleWindowShowsRussian) {
  RussianTexts texts;
  // Each menu bar action is passed alone under the label menu bar, and Actions then goes into its
  // menu.
  for (QAction* action : Window().menuBar()->actions()) texts.Actions(QStringLiteral("menu bar"), {action});
  // Every page in turn, as the user opens it.
  for (const QString& page : Window().PageCaptions()) {
    // Selecting a page and processing events lets its contents be built before the whole window is
    // scanned again.
    ASSERT_TRUE(Window().SelectPage(page)) << page.toStdString();
    QApplication::processEvents();
    texts.Widget(&Window());
  }
  // The statistics of another method with the comparison columns.
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatePrefetchsEnabled));
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatCalc));
  QApplication::processEvents();
  texts.Widget(&Window());
  // The context menus of the places.
  for (const PlaceDef& place : Places()) {
    QMenu menu;
    Window().Commands().FillMenu(&menu, place.Items);
    texts.Menu(&menu);
  }

  // Each dialog is built on the live session or on default-constructed records, so its fields show
  // their empty or default state.
  DrawInfoDialog info(&Window(), Session(), 0);
  ConfigDialog config(&Window(), program_->host, Session().Settings().Config, Session().DecimalSeparator());
  config.AddServiceAddresses(Session().Settings().Network);
  ShreddingDialog shredding(&Window(), Session().Settings().Shredding);
  // The caption passed through Tr is a Russian source text, so it reaches the dialog in English
  // only if the translation covers it.
  DrawDialog draw(&Window(), program_->host, Session().NewDrawTemplate(), Tr("Введите данные следующего тиража"));
  const auto& generation = Session().Settings().Generation;
  GenerateDialog generate(&Window(), generation.Mode, generation.Parameters, Window().ChooseFile);
  FilterDialog filter(&Window(), Session(), filtering::TFilterItem{});
  FiltersManagerDialog favourites(&Window(), Session());
  ScriptDialog step(&Window(), Session(), Tr("Создание новой строки"), 0, "");
  StakeDialog stake(&Window(), program_->host, stakes::TStakeRec{}, 1);
  StakeFilterDialog stake_filter(&Window(), 0);
  ProxyDialog proxy(&Window(), lottery::TProxy{});
  const QString data_dir = Q(Session().Options().DataDir.string());
  AboutDialog about(&Window(), data_dir);
  FirstRunDialog first_run(&Window(), true, data_dir);
  // Each dialog is shown, grabbed and hidden before its widgets are read.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&info, &config, &shredding, &draw, &generate, &filter,
                                                         &favourites, &step, &stake, &stake_filter, &proxy, &about,
                                                         &first_run}) {
    Shoot(*dialog);
    texts.Widget(dialog);
  }
  // All hits are gathered first and reported at once, one per line, so a single run lists every
  // untranslated text.
  EXPECT_TRUE(texts.Found().isEmpty()) << texts.Found().join(QLatin1Char('\n')).toStdString();
  // The language list still names Russian in Russian, so a user can always find the way back.
  QStringList languages;
  // The menu texts pass through testing::Plain before the comparison.
  for (QAction* a : Window().LanguageMenu()->actions()) languages << testing::Plain(a->text());
  EXPECT_TRUE(languages.contains(QStringLiteral("Русский")));
}

TEST_F(EnglishTest, TheValidationDialogAndReportAreEnglish) {
  Session().Script().AddScriptLine("FULL:0#FIRST|TSD1#NUMS:10-20;10#LMV:2;3#SF:1| | | | | | |rare numbers");
  RussianTexts texts;
  // Runs when the command opens the dialog: it sets training, test and top to 30, 20 and 3, reads
  // the dialog's texts while it is open and accepts, so the command goes on to build the report.
  testing::WhenDialogOpens<ValidationDialog>([&](ValidationDialog* d) {
    d->TrainEdit()->setValue(30);
    d->TestEdit()->setValue(20);
    d->TopEdit()->setValue(3);
    texts.Widget(d);
    d->accept();
  });
  // RatingsValidate opens the dialog handled above; once it returns, the report window must exist.
  ASSERT_TRUE(Window().Commands().Run(CommandId::RatingsValidate));
  ValidationWindow* report = Window().ValidationReport();
  ASSERT_NE(report, nullptr);
  texts.Widget(report);
  // Widget reads neither the tooltip role of the report headers nor the export model, so both are
  // checked here, with the loop running over the report model's column count for both.
  for (int c = 0; c < report->Model()->columnCount(); ++c) {
    texts.Add(QStringLiteral("report header hint"), report->Model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
    texts.Add(QStringLiteral("export header"), report->ExportModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  // Chart texts belong to no widget, so the title, every axis title and every series name are
  // added by hand.
  QChart* chart = report->ChartView()->chart();
  texts.Add(QStringLiteral("chart title"), chart->title());
  for (QAbstractAxis* axis : chart->axes()) texts.Add(QStringLiteral("chart axis"), axis->titleText());
  for (QAbstractSeries* series : chart->series()) texts.Add(QStringLiteral("chart series"), series->name());
  // The run's panels and status line.
  for (int i = 0; i < 5; ++i) texts.Add(QStringLiteral("script panel"), Window().ScriptView()->Panel(i)->text());
  texts.Add(QStringLiteral("status"), Window().StatusPanel(MainWindow::StatusTextPanel));
  EXPECT_TRUE(texts.Found().isEmpty()) << texts.Found().join(QLatin1Char('\n')).toStdString();
  // Besides holding no Russian, the summary must begin with the English wording.
  EXPECT_TRUE(report->Summary()->text().startsWith(QStringLiteral("Training: draws"))) << report->Summary()->text().toStdString();
  report->close();
}

TEST_F(EnglishTest, ThreePagesAreDrawnInEnglish) {
  // Finds the selector entry whose item data is the method's index in the statistics list; a fatal
  // assertion inside the lambda leaves only the lambda, so the test goes on with the old choice.
  const auto choose = [&](const char* code) {
    QComboBox* selector = Window().Stats()->Selector();
    const int position = selector->findData(Session().Stats().List().IndexOfCode(code));
    ASSERT_GE(position, 0) << code;
    selector->setCurrentIndex(position);
  };
  choose("SUMS");
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatCalc));
  QApplication::processEvents();
  // The first shot shows the main window after calculating the SUMS statistic; it is saved only
  // when KELMORA_SCREENSHOTS is set.
  Keep(Window().grab(), "english_main_window.png");
  choose("NUMS");
  // For NUMS the comparison option is turned on before the calculation, as in the first test.
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatePrefetchsEnabled));
  ASSERT_TRUE(Window().Commands().Run(CommandId::DrawsStatCalc));
  QApplication::processEvents();
  QTableView* table = Window().Stats()->Table();
  // The header of column 1 must read Count in English.
  EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Count"));
  // Rows 0 and 1 are selected as whole rows; Update then refreshes the command states so the
  // include-filter command is enabled for that selection before it runs.
  for (int row : {0, 1})
    table->selectionModel()->select(table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Window().Commands().Update();
  ASSERT_TRUE(Window().Commands().Run(CommandId::StatFilter_Include));
  // Pages are chosen by their English captions, which also proves those captions are translated.
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Combinations")));
  QApplication::processEvents();
  Keep(Window().grab(), "english_combs_page.png");
  ASSERT_TRUE(Window().SelectPage(QStringLiteral("Script")));
  QApplication::processEvents();
  Keep(Window().grab(), "english_script_page.png");
}

TEST_F(EnglishTest, TheEnglishGuideOpensAndTheCommandTableIsEnglish) {
  // The help file and the command table must both follow the interface language.
  EXPECT_EQ(HelpFilePath().filename(), "Orvane_ENU.html");
  const std::string table = CommandTableTsv();
  EXPECT_FALSE(shell::HasCyrillic(table)) << table;
  // The DrawsDownload row must hold its English caption, its F3 key and its English texts,
  // tab-separated and ending its line.
  EXPECT_NE(table.find("DrawsDownload\tDownload\tF3\tDraws archive\tDraws archive\n"), std::string::npos) << table;
}

}  // namespace
}  // namespace kelmora::gui
