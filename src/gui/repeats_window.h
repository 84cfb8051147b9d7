#pragma once
// The window "Количество повторов в зависимости от тиража": its two lengths, "Рассчитать", the
// list of draws with positional repeats and their chart. It keeps its placement, list columns,
// chart height and lengths in its own view-state section.

#include <QAbstractTableModel>
#include <QDialog>

#include "lottery/types.h"
#include "views/repeats.h"

class QChartView;
class QSpinBox;
class QSplitter;
class QTableView;

namespace kelmora::shell {
class Session;
}

namespace kelmora::gui {

// The list's rows read on demand: at 50,000 draws the lists of all rows run to hundreds of megabytes,
// so a row's "Список тиражей" is made when the row is painted.
class RepeatsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The rows and the archive they were counted on (kept, so the lists match the rows).
  void SetRepeats(lottery::TDrawsArray draws, views::TRepeats repeats);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  lottery::TDrawsArray draws_;
  views::TRepeats repeats_;
};

class RepeatsWindow : public QDialog {
  Q_OBJECT
 public:
  // Computes at once with the stored lengths.
  RepeatsWindow(QWidget* parent, shell::Session& session);
  ~RepeatsWindow() override;

  void Calculate();
  QSpinBox* LengthEdit() const { return length_; }
  QSpinBox* DeepEdit() const { return deep_; }
  QTableView* List() const { return list_; }
  RepeatsModel* Model() const { return model_; }
  QChartView* ChartView() const { return chart_view_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  shell::Session& session_;
  QSpinBox* length_;
  QSpinBox* deep_;
  QTableView* list_;
  RepeatsModel* model_;
  QSplitter* splitter_;
  QChartView* chart_view_;
};

}  // namespace kelmora::gui
