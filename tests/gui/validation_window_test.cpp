// "Проверка на новых тиражах" from the menu "Рейтинг": the dialog's defaults, the report's table
// against the shell's validation of the same script, the chart's points, the CSV and .xlsx exports,
// and the user's files and state untouched by a whole run and by a run stopped half-way.

#include <archive.h>
#include <archive_entry.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "gui/command_actions.h"
#include "gui/draws_page.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "gui/script_page.h"
#include "gui/stakes_pages.h"
#include "gui/validation_window.h"
#include "lottery/comb_ops.h"
#include "lottery/draws.h"
#include "scripts/script.h"
#include "shell/combs_state.h"
#include "shell/script_runner.h"
#include "shell/script_state.h"
#include "shell/script_test.h"
#include "shell/stakes_state.h"
#include "shell/validation.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::gui {
namespace {

using shell::CommandId;
using testing::Program;
using testing::WhenDialogOpens;

constexpr int DrawCount = 120;

// Uniform draws from a fixed seed.
lottery::TDrawsArray Archive() {
  std::mt19937 rng(5);
  lottery::TDrawsArray draws;
  for (int i = 0; i < DrawCount; ++i) {
    lottery::TComb values = 0;
    for (int p = 0; p < 4; ++p) values = lottery::SetCombValue(values, p, 7 + static_cast<int>(rng() % 8));
    draws.push_back({1000 + i, values, ""});
  }
  return draws;
}

// Nine variants: three cards of position s, each over three windows.
const std::vector<std::string> Script = {
    "FULL:0#FIRST|TSF1#POS1:10-30;10#LVA:7#SF:1| | | | | | |семерка",
    "FULL:0#FIRST|TSF1#POS1:10-30;10#LVA:9#SF:1| | | | | | |девятка",
    "",
    "FULL:0#FIRST|TSF1#POS1:10-30;10#LVA:12#SF:1| | | | | | |дама",
};

shell::ValidationOptions Asked() {
  shell::ValidationOptions o;
  o.Train = 40;
  o.Test = 30;
  o.Top = 5;
  o.ByColumn = 3;
  return o;
}

// Every file of the data folder with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> bytes;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) bytes[e.path().lexically_relative(dir).string()] = support::ReadFileText(e.path());
  return bytes;
}

// What the user has in memory besides the files.
struct State {
  std::vector<lottery::TComb> List;
  std::vector<filtering::TFilterHistoryItem> History;
  int Offset = 0;
  std::vector<std::string> Script;
  lottery::TRatingsArray Rating;
  int64_t Stakes = 0;
  bool operator==(const State&) const = default;
};

State StateOf(shell::Session& s) {
  const auto& list = s.Combs().CombList();
  return {std::vector<lottery::TComb>(list.begin(), list.end()), s.Combs().FilterHistory(), s.DrawsOffset(),
          s.Script().Lines(), s.Stakes().Rating(), s.Stakes().Count()};
}

// The strings of a workbook in the order they were first written (libxlsxwriter shares them so).
std::vector<std::string> WorkbookStrings(const std::filesystem::path& file) {
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  std::string xml;
  if (archive_read_open_filename(a, file.c_str(), 1 << 16) == ARCHIVE_OK) {
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
      if (std::string(archive_entry_pathname(entry)) != "xl/sharedStrings.xml") continue;
      char buffer[8192];
      la_ssize_t n = 0;
      while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) xml.append(buffer, static_cast<size_t>(n));
    }
  }
  archive_read_free(a);
  std::vector<std::string> strings;
  static const QRegularExpression text(QStringLiteral("<t[^>]*>(.*?)</t>"));
  for (auto it = text.globalMatch(Q(xml)); it.hasNext();) {
    QString s = it.next().captured(1);
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    strings.push_back(U(s));
  }
  return strings;
}

class ValidationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", Archive());
    scripts::WriteScriptFile(dir_ / "Kelmora_4r32.lss", Script);
    p_ = std::make_unique<Program>(dir_.Path());
    ASSERT_TRUE(p_->Start());
    // The user's own stakes and rating from a short test, a list of their own, an offset.
    ASSERT_EQ(shell::TestScriptKeepingList(*p_->session, {Script[0]}, 3), shell::ScriptOutcome::Complete);
    ASSERT_GT(p_->session->Stakes().Count(), 0);
    ASSERT_FALSE(p_->session->Stakes().Rating().empty());
    p_->session->SetDrawsOffset(4);
    files_ = Files(dir_.Path());
    for (const char* name : {"Kelmora_4r32.ldr", "Kelmora_4r32.lss", "Kelmora_4r32.lsk", "Kelmora_4r32.lrt"})
      EXPECT_EQ(files_.count(name), 1u) << name;
    state_ = StateOf(*p_->session);
    ASSERT_GT(state_.List.size(), 0u);
  }
  void TearDown() override { p_->Stop(); }

  bool Enabled(CommandId id) {
    p_->window->Commands().Update();
    return p_->window->Commands().Action(id)->isEnabled();
  }
  // Runs the command with these answers in its dialog.
  bool Validate(const shell::ValidationOptions& o) {
    WhenDialogOpens<ValidationDialog>([o](ValidationDialog* d) {
      d->TrainEdit()->setValue(o.Train);
      d->TestEdit()->setValue(o.Test);
      d->TopEdit()->setValue(o.Top);
      d->ColumnBox()->setCurrentIndex(o.ByColumn);
      d->accept();
    });
    return p_->window->Commands().Run(CommandId::RatingsValidate);
  }
  void ExpectUntouched() {
    EXPECT_EQ(Files(dir_.Path()), files_);
    EXPECT_TRUE(StateOf(*p_->session) == state_);
    EXPECT_FALSE(p_->session->Runner().Running());
  }

  kelmora::testing::TempDir dir_;
  kelmora::testing::TempDir out_;  // the exports, outside the data folder
  std::unique_ptr<Program> p_;
  std::map<std::string, std::string> files_;
  State state_;
};

TEST_F(ValidationWindowTest, TheReportShowsTheShellsValidationAndExportsIt) {
  // What the shell finds for the same script and counts, computed first.
  const auto expected = shell::ValidateScript(*p_->session, Script, Asked(), nullptr);
  ASSERT_EQ(expected.Outcome, shell::ScriptOutcome::Complete);
  ASSERT_EQ(expected.Rows.size(), 5u);
  ASSERT_EQ(Files(dir_.Path()), files_);

  // The dialog offers sensible counts for the archive and names the draws of each part.
  EXPECT_TRUE(Enabled(CommandId::RatingsValidate));
  WhenDialogOpens<ValidationDialog>([](ValidationDialog* d) {
    EXPECT_EQ(d->TrainEdit()->value(), 60);
    EXPECT_EQ(d->TestEdit()->value(), 59);
    EXPECT_EQ(d->TrainEdit()->maximum(), 60) << "together at most the 119 past draws";
    EXPECT_EQ(d->TopEdit()->value(), 20);
    EXPECT_EQ(d->ColumnBox()->currentText(), QStringLiteral("Среднее"));
    d->TestEdit()->setValue(30);
    EXPECT_EQ(d->SpanLabel()->text(), QStringLiteral("Обучение: тиражи 1030–1089\nПроверка: тиражи 1090–1119"));
    d->reject();
  });
  ASSERT_TRUE(p_->window->Commands().Run(CommandId::RatingsValidate));
  EXPECT_EQ(p_->window->ValidationReport(), nullptr) << "cancelled: nothing ran";

  ASSERT_TRUE(Validate(Asked()));
  ValidationWindow* report = p_->window->ValidationReport();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisible());
  for (const auto& m : p_->host.Messages) EXPECT_NE(m.Kind, shell::MessageKind::Error) << m.Text;

  // The table: one row per chosen variant, every cell the shell's.
  const int mode = p_->session->MainView().RatingsEffMode;
  const ValidationModel& model = *report->Model();
  ASSERT_EQ(model.rowCount(), 5);
  ASSERT_EQ(model.columnCount(), shell::ValidationColumnCount);
  for (int c = 0; c < model.columnCount(); ++c) {
    const std::string caption = shell::ValidationColumnCaptions()[static_cast<size_t>(c)];
    EXPECT_EQ(U(report->ExportModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()), caption);
    EXPECT_EQ(U(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '))),
              caption);
  }
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c)
      EXPECT_EQ(U(model.data(model.index(r, c), Qt::DisplayRole).toString()),
                shell::ValidationCellText(expected.Rows[static_cast<size_t>(r)], c, mode, '.'))
          << "row " << r << " column " << c;
  EXPECT_EQ(U(model.data(model.index(0, 0), Qt::DisplayRole).toString()), "1");
  EXPECT_EQ(U(model.data(model.index(0, 4), Qt::DisplayRole).toString()), "30") << "one stake a test draw";
  EXPECT_NE(U(model.data(model.index(0, 7), Qt::DisplayRole).toString()), "") << "p on the test draws";
  // The summary in words, and one point per tested variant on the chart.
  const QString summary = report->Summary()->text();
  EXPECT_TRUE(summary.contains(QStringLiteral("тиражи 1050–1089 (40), проверка — тиражи 1090–1119 (30)"))) << U(summary);
  EXPECT_TRUE(summary.contains(QStringLiteral(": %1 из 5.").arg(expected.BeatChance))) << U(summary);
  EXPECT_TRUE(summary.contains(Q(fmt::format("{:.3f}", expected.TestMean)))) << U(summary);
  auto* points = report->ChartView()->chart()->findChild<QScatterSeries*>(QStringLiteral("ScatterPoints"));
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->count(), 5);
  EXPECT_DOUBLE_EQ(points->at(2).x(), expected.Rows[2].TrainMean);
  EXPECT_DOUBLE_EQ(points->at(2).y(), expected.Rows[2].TestMean);

  // The exports: the CSV as the shell writes it, the workbook with the table's texts.
  const auto csv = out_ / "report.csv";
  p_->window->ChooseFile = [&](const QString&, const QString&, bool save) {
    EXPECT_TRUE(save);
    return Q((out_ / "report").string());
  };
  report->ExportCsv();
  const std::string text = support::Cp1251ToUtf8(support::ReadFileText(csv));
  const auto lines = support::SplitLines(text);
  ASSERT_EQ(lines.size(), 6u);
  std::vector<std::string> header;
  // fmt, not "\"" + caption: GCC 12 at -O3 misreads that concatenation (-Wrestrict).
  for (const char* caption : shell::ValidationColumnCaptions()) header.push_back(fmt::format("\"{}\"", caption));
  EXPECT_EQ(lines[0], support::Join(header, ";"));
  for (size_t r = 0; r < 5; ++r) {
    const auto cells = support::Split(lines[r + 1], ";");
    ASSERT_EQ(cells.size(), static_cast<size_t>(shell::ValidationColumnCount)) << lines[r + 1];
    EXPECT_EQ(cells[1], "\"" + expected.Rows[r].Name + "\"");
    for (int c : {0, 2, 3, 4, 5, 6, 7, 8, 15, 19})
      EXPECT_EQ(cells[static_cast<size_t>(c)], shell::ValidationCellText(expected.Rows[r], c, mode, '.')) << c;
  }
  p_->window->ChooseFile = [&](const QString&, const QString&, bool) { return Q((out_ / "report").string()); };
  report->ExportXlsx();
  std::vector<std::string> shown;
  for (int c = 0; c < model.columnCount(); ++c) shown.push_back(shell::ValidationColumnCaptions()[static_cast<size_t>(c)]);
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c) {
      const std::string cell = U(model.data(model.index(r, c), Qt::DisplayRole).toString());
      if (std::find(shown.begin(), shown.end(), cell) == shown.end()) shown.push_back(cell);
    }
  EXPECT_EQ(WorkbookStrings(out_ / "report.xlsx"), shown);
  for (const auto& m : p_->host.Messages) EXPECT_NE(m.Kind, shell::MessageKind::Error) << m.Text;

  // Nothing of the user's changed.
  ExpectUntouched();
  report->close();
  QApplication::processEvents();
}

TEST_F(ValidationWindowTest, AStopHalfWayLeavesEverythingAsItWas) {
  // Stopped as the chosen variants start on the new draws (the training's folder is done with, the
  // test's is being filled); "Стоп" is there, as in "Тест".
  bool stop_enabled = false, locked = false, stopped = false;
  QTimer stop;
  stop.setInterval(0);
  QObject::connect(&stop, &QTimer::timeout, [&] {
    const QString status = p_->window->StatusPanel(MainWindow::StatusTextPanel);
    if (stopped || status != QStringLiteral("Проверка на новых тиражах: проверка лучших вариантов...")) return;
    stop_enabled = Enabled(CommandId::ScriptStop);
    locked = !p_->window->ScriptView()->List()->isEnabled() && !p_->window->Draws()->isEnabled();
    p_->host.Answers = {true};
    p_->window->Commands().Run(CommandId::ScriptStop);
    stopped = true;
  });
  stop.start();
  ASSERT_TRUE(Validate(Asked()));
  stop.stop();
  ASSERT_TRUE(stopped) << "the validation ended before its test draws";
  EXPECT_TRUE(stop_enabled);
  EXPECT_TRUE(locked);
  EXPECT_EQ(p_->window->ValidationReport(), nullptr) << "a stopped validation shows no report";
  EXPECT_EQ(p_->window->ScriptView()->Panel(4)->text(), QStringLiteral("Проверка на новых тиражах остановлена."));
  EXPECT_EQ(p_->window->StatusPanel(MainWindow::StatusTextPanel), QStringLiteral("Проверка на новых тиражах остановлена."));
  EXPECT_TRUE(p_->window->ScriptView()->List()->isEnabled());
  EXPECT_FALSE(Enabled(CommandId::ScriptStop));
  EXPECT_TRUE(Enabled(CommandId::RatingsValidate));
  ExpectUntouched();
}

}  // namespace
}  // namespace kelmora::gui
