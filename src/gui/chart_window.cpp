#include "gui/chart_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace kelmora::gui {

namespace {

// Beyond this many points the axis names only some of them, so captions never overlap.
constexpr size_t MaxAxisCaptions = 40;

QColor ColorOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

constexpr const char* CaptionsProperty = "kelmoraCaptions";
constexpr const char* PositionsProperty = "kelmoraPositions";
constexpr const char* EveryProperty = "kelmoraEvery";

// Names every n-th point of the axis (the first included); nothing when n is what it shows now.
void SetEveryNthCaption(QCategoryAxis* axis, int every) {
  every = std::max(1, every);
  if (axis->property(EveryProperty).toInt() == every) return;
  axis->setProperty(EveryProperty, every);
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  const QStringList names = axis->property(CaptionsProperty).toStringList();
  const QVariantList positions = axis->property(PositionsProperty).toList();
  for (qsizetype i = 0; i < names.size() && i < positions.size(); i += every)
    if (!axis->categoriesLabels().contains(names[i])) axis->append(names[i], positions[i].toDouble());
}

}  // namespace

void FitAxisCaptions(QChart* chart) {
  const double width = chart->plotArea().width();
  if (width <= 0) return;
  for (QAbstractAxis* a : chart->axes(Qt::Horizontal)) {
    auto* axis = qobject_cast<QCategoryAxis*>(a);
    if (!axis) continue;
    const QStringList names = axis->property(CaptionsProperty).toStringList();
    if (names.isEmpty()) continue;
    const QFontMetrics metrics(axis->labelsFont());
    int widest = 0;
    for (const QString& name : names) widest = std::max(widest, metrics.horizontalAdvance(name));
    // A caption needs its own width and a gap on either side to be drawn whole.
    const int room = std::max(1, static_cast<int>(width / (widest + metrics.horizontalAdvance(QLatin1Char('0')) * 3)));
    SetEveryNthCaption(axis, static_cast<int>((names.size() + room - 1) / room));
  }
}

QChart* BuildChart(const support::ChartData& data) {
  auto* chart = new QChart();
  chart->setTitle(Tr(data.Title));
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));

  double min_x = std::numeric_limits<double>::max(), max_x = std::numeric_limits<double>::lowest();
  double min_y = std::numeric_limits<double>::max(), max_y = std::numeric_limits<double>::lowest();
  bool any_line = false;
  QBarSeries* bars = nullptr;
  QStringList categories;
  // Line points named by their row caption put that caption under their position.
  std::map<int64_t, QString> captions;
  bool all_captioned = true;
  for (const auto& s : data.Series) {
    for (const auto& p : s.Points) {
      min_x = std::min(min_x, static_cast<double>(p.X));
      max_x = std::max(max_x, static_cast<double>(p.X));
      min_y = std::min(min_y, p.Y);
      max_y = std::max(max_y, p.Y);
      if (!s.Bars) {
        if (p.Label.empty()) all_captioned = false;
        else captions.emplace(p.X, Tr(p.Label));
      }
    }
    if (s.Bars) {
      if (!bars) bars = new QBarSeries(chart);
      auto* set = new QBarSet(Tr(s.Title));
      if (s.Color) set->setColor(ColorOf(s.Color));
      for (const auto& p : s.Points) {
        set->append(p.Y);
        if (categories.size() < static_cast<qsizetype>(s.Points.size()))
          categories << (p.Label.empty() ? QString::number(p.X) : Tr(p.Label));
      }
      bars->append(set);
      bars->setLabelsVisible(s.ShowLabels);
      continue;
    }
    auto* line = new QLineSeries(chart);
    line->setName(Tr(s.Title));
    QPen pen = line->pen();
    pen.setWidth(s.LineWidth);
    if (s.Color) pen.setColor(ColorOf(s.Color));
    line->setPen(pen);
    line->setPointsVisible(s.ShowMarkers);
    line->setMarkerSize(3);
    line->setPointLabelsVisible(s.ShowLabels);
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    for (const auto& p : s.Points) line->append(static_cast<double>(p.X), p.Y);
    chart->addSeries(line);
    any_line = true;
  }
  // The captions follow the chart's size.
  QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart] { FitAxisCaptions(chart); });
  // Nothing to draw: no axes either, rather than a scale that means nothing.
  if (min_y > max_y) return chart;
  if (bars) {
    chart->addSeries(bars);
    auto* axis_x = new QBarCategoryAxis(chart);
    axis_x->append(categories);
    chart->addAxis(axis_x, Qt::AlignBottom);
    bars->attachAxis(axis_x);
    min_y = std::min(min_y, 0.0);  // bars are read from their base
  }
  auto* axis_y = new QValueAxis(chart);
  // A little room above and below keeps the extreme markers and their labels whole.
  const double pad = (max_y - min_y) * 0.04;
  const double low = min_y >= 0 ? std::max(0.0, min_y - pad) : min_y - pad;
  const support::AxisRange range = support::NiceAxisRange(low, max_y + pad);
  axis_y->setRange(range.Min, range.Max);
  axis_y->setTickCount(range.Ticks);
  axis_y->setLabelFormat(QStringLiteral("%.%1f").arg(range.Decimals));
  chart->addAxis(axis_y, Qt::AlignLeft);
  if (bars) bars->attachAxis(axis_y);
  if (any_line) {
    if (max_x < min_x) min_x = max_x = 0;
    QAbstractAxis* axis_x = nullptr;
    if (all_captioned && !captions.empty()) {
      // One tick and grid line per named point; a crowded axis names every n-th point only, as
      // many as the plot's width has room for (FitAxisCaptions), never all cut to "…".
      auto* axis = new QCategoryAxis(chart);
      axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
      QStringList names;
      QVariantList positions;
      for (const auto& [x, caption] : captions) {
        names << caption;
        positions << static_cast<double>(x);
      }
      axis->setProperty(CaptionsProperty, names);
      axis->setProperty(PositionsProperty, positions);
      SetEveryNthCaption(axis, static_cast<int>((captions.size() + MaxAxisCaptions - 1) / MaxAxisCaptions));
      axis_x = axis;
    } else {
      // The positions are whole numbers (draws, rows): ticks stand on whole numbers too, a round
      // step apart, so every label names the point above it.
      auto* axis = new QValueAxis(chart);
      axis->setLabelFormat(QStringLiteral("%d"));
      const double step = std::max(1.0, std::round(support::NiceAxisRange(min_x, max_x, 11).Step));
      axis->setTickType(QValueAxis::TicksDynamic);
      axis->setTickAnchor(std::ceil(min_x / step) * step);
      axis->setTickInterval(step);
      axis_x = axis;
    }
    // Half a position of margin on both sides, so the first and last markers are drawn whole.
    axis_x->setRange(min_x - 0.5, max_x + 0.5);
    chart->addAxis(axis_x, Qt::AlignBottom);
    for (auto* series : chart->series()) {
      if (auto* line = qobject_cast<QLineSeries*>(series)) {
        line->attachAxis(axis_x);
        line->attachAxis(axis_y);
      }
    }
  }
  return chart;
}

QChart* BuildScatterChart(const support::ScatterChartData& data) {
  auto* chart = new QChart();
  chart->setTitle(Tr(data.Title));
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));

  double low = data.Chance, high = data.Chance;
  for (const auto& p : data.Points) {
    low = std::min({low, p.X, p.Y});
    high = std::max({high, p.X, p.Y});
  }
  const double pad = std::max((high - low) * 0.06, 0.01);
  const support::AxisRange range = support::NiceAxisRange(std::max(0.0, low - pad), high + pad);
  const auto axis = [&](const std::string& title, Qt::Alignment where) {
    auto* a = new QValueAxis(chart);
    a->setRange(range.Min, range.Max);
    a->setTickCount(range.Ticks);
    a->setLabelFormat(QStringLiteral("%.%1f").arg(std::max(1, range.Decimals)));
    a->setTitleText(Tr(title));
    chart->addAxis(a, where);
    return a;
  };
  QValueAxis* axis_x = axis(data.XTitle, Qt::AlignBottom);
  QValueAxis* axis_y = axis(data.YTitle, Qt::AlignLeft);
  const auto attach = [&](QXYSeries* series) {
    chart->addSeries(series);
    series->attachAxis(axis_x);
    series->attachAxis(axis_y);
  };

  if (!data.DiagonalTitle.empty()) {
    auto* diagonal = new QLineSeries(chart);
    diagonal->setName(Tr(data.DiagonalTitle));
    QPen pen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine);
    diagonal->setPen(pen);
    diagonal->append(range.Min, range.Min);
    diagonal->append(range.Max, range.Max);
    attach(diagonal);
  }
  // The chance level: a line across at Y = chance and one up at X = chance, one legend entry.
  QPen chance_pen(QColor(0xD0, 0x30, 0x30), 2, Qt::DashLine);
  auto* across = new QLineSeries(chart);
  across->setName(Tr(data.ChanceTitle));
  across->setPen(chance_pen);
  across->append(range.Min, data.Chance);
  across->append(range.Max, data.Chance);
  attach(across);
  auto* up = new QLineSeries(chart);
  up->setName(Tr(data.ChanceTitle));
  up->setPen(chance_pen);
  up->append(data.Chance, range.Min);
  up->append(data.Chance, range.Max);
  attach(up);
  for (QLegendMarker* marker : chart->legend()->markers(up)) marker->setVisible(false);

  auto* points = new QScatterSeries(chart);
  points->setObjectName(QStringLiteral("ScatterPoints"));
  points->setName(Tr(data.PointsTitle));
  points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  points->setMarkerSize(10);
  points->setColor(QColor(0x1F, 0x6F, 0xC8));
  points->setBorderColor(QColor(0x10, 0x40, 0x80));
  QStringList labels;
  for (const auto& p : data.Points) {
    points->append(p.X, p.Y);
    labels << Tr(p.Label);
  }
  attach(points);
  QObject::connect(points, &QScatterSeries::hovered, points, [points, labels](const QPointF& at, bool state) {
    if (!state) {
      QToolTip::hideText();
      return;
    }
    const auto all = points->points();
    for (qsizetype i = 0; i < all.size() && i < labels.size(); ++i)
      if (all[i] == at) {
        QToolTip::showText(QCursor::pos(), labels[i]);
        return;
      }
  });
  return chart;
}

void SetSwitchableLabelsVisible(QChart* chart, const support::ChartData& data, bool visible) {
  for (auto* series : chart->series()) {
    auto* line = qobject_cast<QLineSeries*>(series);
    if (!line) continue;
    for (const auto& s : data.Series)
      if (s.Switchable && Tr(s.Title) == line->name()) line->setPointLabelsVisible(visible);
  }
}

ChartWindow::ChartWindow(QWidget* parent, const support::ChartData& data) : QDialog(parent), data_(data) {
  setWindowTitle(Tr("График"));
  resize(900, 560);
  auto* layout = new QVBoxLayout(this);
  chart_ = BuildChart(data_);
  auto* view = new QChartView(chart_, this);
  view->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(view);
  // Long series names (the sums window's ranges) do not fit the chart's one-line legend, which
  // would cut them all: they are listed below the chart instead, wrapped as the width needs.
  const QFontMetrics metrics(chart_->legend()->font());
  int needed = 0;
  QStringList entries;
  for (QAbstractSeries* series : chart_->series()) {
    QColor color;
    if (auto* line = qobject_cast<QLineSeries*>(series)) {
      color = line->color();
      needed += metrics.horizontalAdvance(line->name()) + metrics.height() * 3;
      entries << QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2").arg(color.name(), line->name().toHtmlEscaped());
    }
  }
  if (chart_->legend()->isVisible() && needed > width() - 60 && entries.size() == chart_->series().size()) {
    chart_->legend()->hide();
    legend_ = new QLabel(entries.join(QStringLiteral(" &nbsp; ")), this);
    legend_->setObjectName(QStringLiteral("ChartLegend"));
    legend_->setWordWrap(true);
    legend_->setTextFormat(Qt::RichText);
    layout->addWidget(legend_);
  }
  labels_ = new QCheckBox(Tr("Отображать метки на графиках"), this);
  labels_->setChecked(true);
  connect(labels_, &QCheckBox::toggled, this,
          [this](bool on) { SetSwitchableLabelsVisible(chart_, data_, on); });
  SetSwitchableLabelsVisible(chart_, data_, labels_->isChecked());
  layout->addWidget(labels_);
}

}  // namespace kelmora::gui
