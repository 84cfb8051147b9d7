/*
 * ValidationDialog asks how many archive draws train a scenario, how many test it, how many top
 * variants to take, and by which rating column, and returns them as ValidationOptions.
 * ValidationModel presents the rows of a ValidationReport as table cells, headers and hints.
 * ValidationWindow shows that report: a summary, then the table and a scatter chart side by side
 * in a splitter, where selecting a row marks its point. The window holds two models over its
 * report, one with two-line captions for the screen and one with one-line captions for Excel
 * export.
 */
#include "gui/validation_window.h"

#include <algorithm>

#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include "gui/chart_window.h"
#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "gui/table_sizing.h"
#include "shell/session.h"
#include "stakes/rating.h"

namespace kelmora::gui {

namespace {

template <typename W>
W* Hinted(W* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
  return widget;
}

QString Title() { return Tr("Проверка на новых тиражах"); }
constexpr int ChartMinimum = 320;
constexpr int CommentWidth = 220;

}  // namespace

// --- the dialog ---

ValidationDialog::ValidationDialog(QWidget* parent, const lottery::TDrawsArray& draws)
    : QDialog(parent), draws_(draws) {
  setWindowTitle(Title());
  auto* layout = new QVBoxLayout(this);
  auto* about = new QLabel(
      Tr("Сценарий тестируется на тиражах обучения, его лучшие варианты — на следующих тиражах, "
                     "которых отбор не видел. Ставки, рейтинг, сценарий, список комбинаций и смещение "
                     "не меняются."),
      this);
  about->setWordWrap(true);
  layout->addWidget(about);

  // The past draws: a test stakes a draw and checks it with the next one.
  const int past = std::max(2, static_cast<int>(draws_.size()) - 1);
  // Example: 41 draws give past = 40, test = 20 and train = 20; 201 draws give 200, and both parts
  // stop at 100; with 2 draws past is raised to 2, giving one draw each.
  const int test = std::max(1, std::min(100, past / 2));
  const int train = std::max(1, std::min(100, past - test));
  auto* form = new QFormLayout();
  train_ = Hinted(new QSpinBox(this), Tr("Количество тиражей, на которых тестируется сценарий и "
                                                     "выбираются лучшие варианты (перед тиражами проверки)"));
  train_->setObjectName(QStringLiteral("edTrain"));
  test_ = Hinted(new QSpinBox(this), Tr("Количество последних тиражей, на которых проверяются "
                                                    "выбранные варианты"));
  test_->setObjectName(QStringLiteral("edTest"));
  // Each range leaves room for the other's initial value: with past = 40, train and test both run
  // from 1 to 20.
  train_->setRange(1, past - test);
  test_->setRange(1, past - train);
  train_->setValue(train);
  test_->setValue(test);
  top_ = Hinted(new QSpinBox(this), Tr("Сколько лучших вариантов рейтинга обучения проверить"));
  top_->setObjectName(QStringLiteral("edTop"));
  top_->setRange(1, 9999);
  top_->setValue(20);
  column_ = Hinted(new QComboBox(this), Tr("Столбец рейтинга, по которому выбираются лучшие варианты "
                                                       "(по убыванию)"));
  column_->setObjectName(QStringLiteral("cbColumn"));
  // Item index equals the rating column index, which Options returns as ByColumn.
  for (int c = 0; c < stakes::RatingSortableColumns; ++c)
    column_->addItem(Tr(stakes::RatingColumnCaptions()[static_cast<size_t>(c)]));
  column_->setCurrentIndex(3);
  for (QSpinBox* box : {train_, test_, top_}) box->setMinimumWidth(120);
  form->addRow(Tr("Тиражей для обучения (N):"), train_);
  form->addRow(Tr("Тиражей для проверки (M):"), test_);
  form->addRow(Tr("Лучших вариантов (K):"), top_);
  form->addRow(Tr("Столбец рейтинга:"), column_);
  layout->addLayout(form);
  span_ = new QLabel(this);
  span_->setObjectName(QStringLiteral("ValidationSpan"));
  layout->addWidget(span_);
  layout->addWidget(OkCancelButtons(this));
  // Together the two parts fit the past draws: each one's maximum leaves the other's room.
  connect(train_, &QSpinBox::valueChanged, this, [this, past](int n) {
    test_->setMaximum(std::max(1, past - n));
    Update();
  });
  connect(test_, &QSpinBox::valueChanged, this, [this, past](int m) {
    train_->setMaximum(std::max(1, past - m));
    Update();
  });
  Update();
  // Wide enough for the title plus 160 pixels, and never narrower than 440.
  setMinimumWidth(std::max(440, QFontMetrics(font()).horizontalAdvance(windowTitle()) + 160));
}

// The last m draws are the test and the n before them the training; with 50 draws, n = 20 and m =
// 10, training spans indices 20 to 39 and the test 40 to 49, shown by their draw Numbers.
void ValidationDialog::Update() {
  const int size = static_cast<int>(draws_.size());
  const int n = train_->value(), m = test_->value();
  // Too few draws for the chosen counts, or fewer than three in all, leaves a notice instead of a
  // span.
  if (n + m > size - 1 || size < 3) {
    span_->setText(Tr("В архиве мало тиражей."));
    return;
  }
  const auto number = [&](int index) { return draws_[static_cast<size_t>(index)].Number; };
  span_->setText(Tr("Обучение: тиражи %1–%2\nПроверка: тиражи %3–%4")
                     .arg(number(size - m - n))
                     .arg(number(size - m - 1))
                     .arg(number(size - m))
                     .arg(number(size - 1)));
}

shell::ValidationOptions ValidationDialog::Options() const {
  shell::ValidationOptions o;
  o.Train = train_->value();
  o.Test = test_->value();
  o.Top = top_->value();
  o.ByColumn = column_->currentIndex();
  return o;
}

// --- the model ---

ValidationModel::ValidationModel(QObject* parent, const shell::ValidationReport& report, int eff_mode,
                                 char decimal_separator, bool two_line_captions)
    : QAbstractTableModel(parent),
      report_(report),
      eff_mode_(eff_mode),
      separator_(decimal_separator),
      two_lines_(two_line_captions) {}

// A flat table: any valid parent has no children.
int ValidationModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(report_.Rows.size());
}

int ValidationModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shell::ValidationColumnCount;
}

// beats holds only when a corrected p exists and is below ValidationAlpha.
QVariant ValidationModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& row = report_.Rows[static_cast<size_t>(index.row())];
  const bool beats = row.PAdjusted && *row.PAdjusted < shell::ValidationAlpha;
  switch (role) {
    case Qt::DisplayRole: return Q(shell::ValidationCellText(row, index.column(), eff_mode_, separator_));
    // Column 1 is elided in the view, so its tooltip carries the row's Name whole.
    case Qt::ToolTipRole: return index.column() == 1 ? Q(row.Name) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant((index.column() == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      // The corrected p of a variant that beats chance on the test draws.
      if (beats && index.column() == 8) return QBrush(QColor(0xC8, 0xF0, 0xC8));
      return {};
    default: return {};
  }
}

// Vertical headers and sections out of range give no data.
QVariant ValidationModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= shell::ValidationColumnCount) return {};
  if (role == Qt::DisplayRole) {
    QString caption = Tr(shell::ValidationColumnCaptions()[static_cast<size_t>(section)]);
    // Screen captions break before their parenthesis, so "X (Y)" becomes "X" over "(Y)".
    if (two_lines_) caption.replace(QStringLiteral(" ("), QStringLiteral("\n("));
    return caption;
  }
  if (role == Qt::ToolTipRole) {
    const std::string hint = shell::ValidationColumnHint(section);
    // A column without a hint gets no tooltip rather than an empty one.
    return hint.empty() ? QVariant() : QVariant(Tr(hint));
  }
  return {};
}

// --- the report ---

ValidationWindow::ValidationWindow(QWidget* parent, shell::Session& session, shell::ValidationReport report,
                                   ChooseFileFor choose_file, ExportToXlsx export_xlsx)
    : QDialog(parent),
      session_(session),
      report_(std::move(report)),
      eff_mode_(session.MainView().RatingsEffMode),
      choose_file_(std::move(choose_file)),
      export_xlsx_(std::move(export_xlsx)) {
  setObjectName(QStringLiteral("ValidationWindow"));
  setWindowTitle(Title());
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // The separator is read once here and passed to the summary, the note, both models and the
  // chart.
  const char separator = session_.DecimalSeparator();
  auto* layout = new QVBoxLayout(this);

  QStringList lines;
  // Each summary line is translated on its own and the lines are joined with newlines.
  for (const auto& line : shell::ValidationSummary(report_, separator)) lines << Tr(line);
  summary_ = new QLabel(lines.join(QLatin1Char('\n')), this);
  summary_->setObjectName(QStringLiteral("ValidationSummary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = summary_->font();
  bold.setBold(true);
  summary_->setFont(bold);
  layout->addWidget(summary_);
  auto* note = new QLabel(Tr(shell::ValidationNote(separator)), this);
  note->setObjectName(QStringLiteral("ValidationNote"));
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(note);

  // Kept in split_ as well, so ShareWidth can size its two sides.
  auto* split = split_ = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("ValidationSplitter"));
  split->setChildrenCollapsible(false);
  // Screen model with two-line captions; the export model below has one-line captions and is used
  // only by ExportXlsx.
  model_ = new ValidationModel(this, report_, eff_mode_, separator, true);
  export_model_ = new ValidationModel(this, report_, eff_mode_, separator, false);
  table_ = new QTableView(split);
  table_->setObjectName(QStringLiteral("lvValidation"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->hide();
  // Rows are as tall as one text line plus 6 pixels.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // A long comment keeps both ends, its number and its filter; the hint shows it whole.
  table_->setTextElideMode(Qt::ElideMiddle);
  table_->setWordWrap(false);
  FitColumns(*table_, 40, 300);
  // The comment column is cut to CommentWidth but kept narrower if fitting made it so.
  table_->horizontalHeader()->resizeSection(1, std::min(CommentWidth, table_->horizontalHeader()->sectionSize(1)));
  auto* chart_side = new QWidget(split);
  auto* chart_layout = new QVBoxLayout(chart_side);
  chart_layout->setContentsMargins(0, 0, 0, 0);
  const auto data = shell::ValidationChart(report_, separator);
  QChart* chart = BuildScatterChart(data);
  chart->setBackgroundRoundness(0);
  // Given to the view as it is made: a view made without one makes a chart of its own, which
  // setChart would let go of without deleting it.
  chart_view_ = new QChartView(chart, chart_side);
  chart_view_->setObjectName(QStringLiteral("ValidationChart"));
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setMinimumWidth(ChartMinimum - 40);
  chart_layout->addWidget(chart_view_, 1);
  // The legend below the chart, wrapped as its width needs: the chart's own would cut the names.
  chart->legend()->hide();
  const auto entry = [](const char* color, const QString& mark, const std::string& name) {
    return QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>&nbsp;%3")
        .arg(QLatin1String(color), mark, Tr(name).toHtmlEscaped());
  };
  legend_ = new QLabel(entry("#1f6fc8", QStringLiteral("&#9679;"), data.PointsTitle) + QStringLiteral(" &nbsp; ") +
                           entry("#f09020", QStringLiteral("&#9679;"), "выбранный в таблице") + QStringLiteral("<br>") +
                           entry("#d03030", QStringLiteral("&#8211; &#8211;"), data.ChanceTitle) +
                           QStringLiteral(" &nbsp; ") +
                           entry("#909090", QStringLiteral("&middot;&middot;&middot;"), data.DiagonalTitle),
                       chart_side);
  legend_->setObjectName(QStringLiteral("ValidationLegend"));
  legend_->setTextFormat(Qt::RichText);
  legend_->setWordWrap(true);
  legend_->setAlignment(Qt::AlignCenter);
  chart_layout->addWidget(legend_);
  // The variant chosen in the table, drawn over its point.
  marked_ = new QScatterSeries(chart);
  marked_->setName(Tr("Выбранный вариант"));
  marked_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  marked_->setMarkerSize(15);
  marked_->setColor(QColor(0xF0, 0x90, 0x20));
  marked_->setBorderColor(QColor(0x80, 0x40, 0x00));
  chart->addSeries(marked_);
  // Attached to every axis of the chart, so the marked point uses the same scales as the data
  // points.
  for (QAbstractAxis* axis : chart->axes()) marked_->attachAxis(axis);
  // The label legend above already has an entry for the selected point, so this series shows no
  // marker of its own.
  for (QLegendMarker* marker : chart->legend()->markers(marked_)) marker->setVisible(false);
  split->addWidget(table_);
  split->addWidget(chart_side);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  // After the user drags the divider, ShareWidth stops resetting the split.
  connect(split, &QSplitter::splitterMoved, this, [this] { user_split_ = true; });
  // Connected after setModel, since the view's selection model exists only once a model is set.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { MarkSelected(); });

  auto* buttons = new QHBoxLayout();
  csv_ = Hinted(new QPushButton(Tr("Экспорт в CSV-файл"), this),
                Tr("Сохранить таблицу отчета в CSV-файл"));
  xlsx_ = Hinted(new QPushButton(Tr("Экспорт в Microsoft Excel"), this),
                 Tr("Сохранить таблицу отчета в книгу Excel (.xlsx)"));
  auto* close = new QPushButton(Tr("Закрыть"), this);
  // Enter closes the report; an export is asked for by its own button.
  csv_->setAutoDefault(false);
  xlsx_->setAutoDefault(false);
  close->setDefault(true);
  connect(csv_, &QPushButton::clicked, this, &ValidationWindow::ExportCsv);
  connect(xlsx_, &QPushButton::clicked, this, &ValidationWindow::ExportXlsx);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(csv_);
  buttons->addWidget(xlsx_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // Most of the screen the window is on, no more than the table and the chart need.
  QSize size(1180, 720);
  // Example: an available area of 1366 × 728 bounds the size to 1297 × 655, so the window opens at
  // 1180 × 655.
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    size = size.boundedTo(QSize(room.width() * 95 / 100, room.height() * 90 / 100));
  }
  resize(size);
}

// Every resize shares the width again until the user has moved the divider.
void ValidationWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShareWidth();
}

// The table asks for its frames, a scroll bar and its first ValidationContractColumns columns,
// clamped to leave ChartMinimum for the chart but never less than half; with total 1000 and a need
// of 800 the split is 680 and 320, and with total 500 it is 250 and 250.
void ValidationWindow::ShareWidth() {
  if (user_split_) return;
  const int total = split_->width() - split_->handleWidth();
  if (total <= 0) return;
  int table = 2 * table_->frameWidth() + table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
  for (int c = 0; c < shell::ValidationContractColumns; ++c) table += table_->horizontalHeader()->sectionSize(c);
  table = std::max(std::min(table, total - ChartMinimum), total / 2);
  split_->setSizes({table, total - table});
}

// Selection is single, so only the first selected row counts; it is plotted at (TrainMean,
// TestMean), and only when it has test stakes.
void ValidationWindow::MarkSelected() {
  marked_->clear();
  const auto rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  const auto& row = report_.Rows[static_cast<size_t>(rows.front().row())];
  if (row.TestStakes > 0) marked_->append(row.TrainMean, row.TestMean);
}

// An empty path means the choice was cancelled; ".csv" is added only when the name has no suffix,
// so "report.txt" stays as it is.
void ValidationWindow::ExportCsv() {
  QString path = choose_file_(Tr("Экспорт в CSV-файл"), Tr("CSV-файлы (*.csv)"), true);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  shell::ExportValidationCsv(session_, report_, eff_mode_, std::filesystem::path(U(path)));
}

// Exports the model with one-line captions, not the one on screen.
void ValidationWindow::ExportXlsx() { export_xlsx_(*export_model_, Title()); }

}  // namespace kelmora::gui
