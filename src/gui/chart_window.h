#pragma once
// The chart window "График": a chart built from support::ChartData, with the check box that shows
// or hides the value labels of the switchable series. Only gui/chart_* knows Qt Charts.

#include <QDialog>

#include "support/chart_data.h"

class QChart;
class QCheckBox;
class QLabel;

namespace kelmora::gui {

// A Qt chart of the data: one line (or bar) series per data series; owned by the caller.
QChart* BuildChart(const support::ChartData& data);
// Names as many points of a captioned x axis as the plot's width has room for, evenly spaced;
// BuildChart calls it whenever the plot area changes.
void FitAxisCaptions(QChart* chart);
// A scatter chart of the data: the points, the chance level on both axes (one legend entry) and
// the diagonal; both axes share one range, so the diagonal rises at 45 degrees. Hovering a point
// shows its label. Owned by the caller.
QChart* BuildScatterChart(const support::ScatterChartData& data);

// Shows or hides the point labels of the series built from switchable data series.
void SetSwitchableLabelsVisible(QChart* chart, const support::ChartData& data, bool visible);

class ChartWindow : public QDialog {
  Q_OBJECT
 public:
  ChartWindow(QWidget* parent, const support::ChartData& data);
  QChart* Chart() const { return chart_; }
  QCheckBox* LabelsBox() const { return labels_; }
  // The names of the series listed below the chart when they are too long for its legend; else null.
  QLabel* Legend() const { return legend_; }

 private:
  support::ChartData data_;
  QChart* chart_;
  QCheckBox* labels_;
  QLabel* legend_ = nullptr;
};

}  // namespace kelmora::gui
