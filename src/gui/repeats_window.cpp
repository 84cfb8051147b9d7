/*
 * Builds the repeats dialog: two spin boxes for the counting lengths, a "Рассчитать" button, and a
 * vertical splitter with the repeats table above a chart. Calculate asks the session's views state
 * for the repeats and their chart data. It hands the rows and the session's draws to RepeatsModel
 * and swaps in a newly built chart. RepeatsModel formats cells only when a view asks, building the
 * draws-list column from the draws it holds. The constructor restores placement, column widths and
 * chart height from the RepeatsSection of the view state, the destructor writes them back, and
 * both run inside Session::Reported with an error text.
 */
#include "gui/repeats_window.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/chart_window.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"
#include "shell/session.h"
#include "shell/views_state.h"

namespace kelmora::gui {

namespace {

constexpr const char* ListName = "lvRepeats";

// Spin box for a draw count, from 1 to the int maximum. The stored int64_t value is narrowed to
// int before setValue, which then clamps it into that range.
QSpinBox* Length(QWidget* parent, int64_t value) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(1, 2147483647);
  spin->setValue(static_cast<int>(value));
  spin->setMinimumWidth(90);
  return spin;
}

}  // namespace

// Resets the whole model instead of reporting changed rows, because the rows and the archive read
// by column 3 are both replaced. Attached views reread every row.
void RepeatsModel::SetRepeats(lottery::TDrawsArray draws, views::TRepeats repeats) {
  beginResetModel();
  draws_ = std::move(draws);
  repeats_ = std::move(repeats);
  endResetModel();
}

int RepeatsModel::rowCount(const QModelIndex& parent) const {
  // One table row per repeats row. A valid parent gets zero rows, so the table stays flat.
  return parent.isValid() ? 0 : static_cast<int>(repeats_.Rows.size());
}

int RepeatsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant RepeatsModel::data(const QModelIndex& index, int role) const {
  // Serves display text only, and rejects rows past the current row count.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const views::TRepeatRow& row = repeats_.Rows[static_cast<size_t>(index.row())];
  switch (index.column()) {
    case 0: return QString::number(row.Draw);
    case 1: return QString::number(row.Matches);
    case 2: return QString::number(row.Count);
    // The draws list for this row is built from draws_ each time the cell is asked for; it is
    // never stored.
    case 3: return Q(views::RepeatDrawsText(draws_, repeats_, row));
    default: return {};
  }
}

QVariant RepeatsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const char* const captions[] = {"Тираж", "Совпадений", "Кол-во повторов", "Список тиражей"};
  // This bounds check keeps the fixed four-entry caption array from being read out of range.
  if (section < 0 || section >= 4) return {};
  return Tr(captions[section]);
}

RepeatsWindow::RepeatsWindow(QWidget* parent, shell::Session& session) : QDialog(parent), session_(session) {
  setObjectName(QString::fromLatin1(shell::RepeatsSection));
  setWindowTitle(Tr(views::RepeatsCaption));
  resize(820, 600);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // Both lengths start from the session's views state.
  length_ = Length(this, session_.Views().RepeatsLength());
  length_->setObjectName(QStringLiteral("edDrawsLength"));
  deep_ = Length(this, session_.Views().RepeatsDeep());
  deep_->setObjectName(QStringLiteral("edDrawsDeep"));
  form->addRow(Tr("Количество тиражей, использующихся для расчета статистики"), length_);
  form->addRow(Tr("Количество тиражей, просматриваемых \"в глубину\" для поиска совпадений"), deep_);
  auto* bar = new QHBoxLayout();
  bar->addLayout(form);
  auto* calc = new QPushButton(Tr("Рассчитать"), this);
  calc->setObjectName(QStringLiteral("btCalc"));
  bar->addWidget(calc, 0, Qt::AlignBottom);
  bar->addStretch(1);
  layout->addLayout(bar);
  // Lets Return and Enter in either box run Calculate (see eventFilter) instead of being passed on
  // to the dialog.
  length_->installEventFilter(this);
  deep_->installEventFilter(this);

  splitter_ = new QSplitter(Qt::Vertical, this);
  list_ = new QTableView(splitter_);
  list_->setObjectName(QString::fromLatin1(ListName));
  model_ = new RepeatsModel(list_);
  list_->setModel(model_);
  list_->verticalHeader()->setVisible(false);
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->horizontalHeader()->resizeSection(0, 70);
  list_->horizontalHeader()->resizeSection(1, 90);
  list_->horizontalHeader()->resizeSection(2, 120);
  list_->horizontalHeader()->setStretchLastSection(true);
  chart_view_ = new QChartView(splitter_);
  chart_view_->setObjectName(QStringLiteral("chRepeats"));
  chart_view_->setRenderHint(QPainter::Antialiasing);
  splitter_->addWidget(list_);
  splitter_->addWidget(chart_view_);
  layout->addWidget(splitter_, 1);

  // Reads placement, columns and splitter height inside Session::Reported with a load-error text.
  session_.Reported("Ошибка загрузки параметров программы!", [&] {
    const auto& view = session_.View();
    // A true result from RestoreWindowPlacement is taken to mean the window is to be maximized.
    if (RestoreWindowPlacement(view, shell::RepeatsSection, *this)) setWindowState(Qt::WindowMaximized);
    RestoreColumns(view, shell::RepeatsSection, ListName, *list_->horizontalHeader());
    const int height = view.ReadInt(shell::RepeatsSection, "GraphHeight", 250);
    // The chart gets the stored GraphHeight (default 250) and the list gets 560 minus it, each at
    // least 100 pixels. With 250 the sizes are {310, 250}; with 500 they are {100, 500}.
    splitter_->setSizes({std::max(100, 560 - height), std::max(100, height)});
  });
  connect(calc, &QPushButton::clicked, this, &RepeatsWindow::Calculate);
  // Computes once right away with the restored lengths, so the list and chart are filled on first
  // show.
  Calculate();
}

RepeatsWindow::~RepeatsWindow() {
  // The writes are grouped between BeginBatch and EndBatch. The chart view's current height is
  // saved as the GraphHeight the constructor reads back.
  session_.Reported("Ошибка сохранения параметров программы!", [&] {
    auto& view = session_.View();
    view.BeginBatch();
    SaveWindowPlacement(view, shell::RepeatsSection, *this);
    SaveColumns(view, shell::RepeatsSection, ListName, *list_->horizontalHeader());
    view.WriteInt(shell::RepeatsSection, "GraphHeight", chart_view_->height());
    view.EndBatch();
  });
}

void RepeatsWindow::Calculate() {
  // interpretText commits digits typed but not yet confirmed. Without it, a value entered and
  // followed directly by the button would be ignored.
  length_->interpretText();
  deep_->interpretText();
  auto& views_state = session_.Views();
  views::TRepeats repeats = views_state.CalcRepeats(length_->value(), deep_->value());
  support::ChartData data = views_state.RepeatsChart(repeats);
  model_->SetRepeats(session_.Draws(), std::move(repeats));
  // The chart is drawn without a title; the window title already carries the caption.
  data.Title.clear();
  // QChartView::setChart releases ownership of the previous chart without deleting it. The old
  // chart is therefore taken first and deleted only after the new one is in place.
  QChart* old = chart_view_->chart();
  chart_view_->setChart(BuildChart(data));
  delete old;
}

bool RepeatsWindow::eventFilter(QObject* watched, QEvent* event) {
  // Return and keypad Enter in either length box recalculate and are consumed. Every other event
  // goes to the base filter.
  if ((watched == length_ || watched == deep_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Calculate();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kelmora::gui
