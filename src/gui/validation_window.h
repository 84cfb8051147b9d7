#pragma once
// "Проверка на новых тиражах" in the window: the dialog that asks for the training and test draws,
// the number of variants and the rating column, and the report window with its table, summary and
// chart (training against test mean matches, the chance level drawn), exportable to CSV and .xlsx.
// The validation itself is the shell's (shell/validation.h); these only ask and show.

#include <functional>

#include <QAbstractTableModel>
#include <QDialog>

#include "lottery/types.h"
#include "shell/validation.h"

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QSplitter;
class QTableView;

namespace kelmora::shell {
class Session;
}

namespace kelmora::gui {

// The parameters: N training draws, M test draws (together at most the past draws), K variants
// (20) and the rating column that ranks them ("Среднее"). The draws each part covers are named
// below the fields as they change.
class ValidationDialog : public QDialog {
  Q_OBJECT
 public:
  ValidationDialog(QWidget* parent, const lottery::TDrawsArray& draws);
  shell::ValidationOptions Options() const;

  QSpinBox* TrainEdit() const { return train_; }
  QSpinBox* TestEdit() const { return test_; }
  QSpinBox* TopEdit() const { return top_; }
  QComboBox* ColumnBox() const { return column_; }
  QLabel* SpanLabel() const { return span_; }

 private:
  void Update();

  const lottery::TDrawsArray& draws_;
  QSpinBox* train_;
  QSpinBox* test_;
  QSpinBox* top_;
  QComboBox* column_;
  QLabel* span_;
};

// The report's rows with the cells of shell::ValidationCellText. The window's own model writes the
// captions in two lines ("Ставок" over "(обучение)") so the narrow number columns keep their
// width; the exports' model writes them whole on one line.
class ValidationModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  ValidationModel(QObject* parent, const shell::ValidationReport& report, int eff_mode, char decimal_separator,
                  bool two_line_captions);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const shell::ValidationReport& report_;
  int eff_mode_;
  char separator_;
  bool two_lines_;
};

using ExportToXlsx = std::function<void(const QAbstractItemModel& model, const QString& title)>;
using ChooseFileFor = std::function<QString(const QString& caption, const QString& filter, bool save)>;

// The report: the summary above, the table and the chart side by side, the exports below. A row
// chosen in the table is marked on the chart.
class ValidationWindow : public QDialog {
  Q_OBJECT
 public:
  ValidationWindow(QWidget* parent, shell::Session& session, shell::ValidationReport report,
                   ChooseFileFor choose_file, ExportToXlsx export_xlsx);

  const shell::ValidationReport& Report() const { return report_; }
  QLabel* Summary() const { return summary_; }
  QTableView* Table() const { return table_; }
  ValidationModel* Model() const { return model_; }
  // What the exports write: the same cells, the captions on one line.
  ValidationModel* ExportModel() const { return export_model_; }
  QLabel* Legend() const { return legend_; }
  QChartView* ChartView() const { return chart_view_; }
  QPushButton* CsvButton() const { return csv_; }
  QPushButton* XlsxButton() const { return xlsx_; }
  // The exports as the buttons run them: a file is asked for, then written.
  void ExportCsv();
  void ExportXlsx();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MarkSelected();
  // Until the user moves the divider, the table gets the width of the command line's nine columns
  // where the window has it, the chart the rest (at least ChartMinimum).
  void ShareWidth();

  shell::Session& session_;
  shell::ValidationReport report_;
  int eff_mode_;
  ChooseFileFor choose_file_;
  ExportToXlsx export_xlsx_;
  QLabel* summary_;
  QTableView* table_;
  ValidationModel* model_;
  ValidationModel* export_model_;
  QChartView* chart_view_;
  QLabel* legend_;
  QScatterSeries* marked_ = nullptr;
  QSplitter* split_;
  bool user_split_ = false;
  QPushButton* csv_;
  QPushButton* xlsx_;
};

}  // namespace kelmora::gui
