#pragma once
// The dialogs that edit the configuration file directly: "Параметры системы" (analysis settings)
// and "Методы шинковки" (shredding formulas). They edit copies; the caller hands the result to the
// Session.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "lottery/types.h"
#include "shell/network_settings.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace kelmora::shell {
class Host;
}

namespace kelmora::gui {

class ConfigDialog : public QDialog {
  Q_OBJECT
 public:
  ConfigDialog(QWidget* parent, shell::Host& host, const lottery::TConfigData& config, char decimal_separator);

  // The edited settings: five profit rows with keys 0..4, segments read back column by column.
  lottery::TConfigData Result() const;
  // Adds the page "Адреса сервисов": one field per address of section NETWORK, as it is now.
  void AddServiceAddresses(const shell::TNetworkSettings& network);
  // The addresses whose field differs from what the page was given: key and new value, in the
  // file's order; the caller writes them as `kelmora config set` does.
  std::vector<std::pair<std::string, std::string>> ChangedAddresses() const;
  QTabWidget* Pages() const { return pages_; }

  QSpinBox* ChannelSizeEdit() const { return channel_; }
  QSpinBox* ThreadsEdit() const { return threads_; }
  QLineEdit* CostEdit() const { return cost_; }
  QTableWidget* ProfitTable() const { return profits_; }
  QTableWidget* SegmentGrid() const { return segments_; }

 private:
  void CheckSegmentCell(QTableWidgetItem* item);

  shell::Host& host_;
  lottery::TConfigData original_;
  char separator_;
  QSpinBox* matrix_cols_;
  QSpinBox* channel_;
  QSpinBox* threads_;
  QLineEdit* cost_;
  std::array<QLineEdit*, 3> cdl_{};
  QCheckBox* use_percents_;
  QCheckBox* use_abs_;
  QTableWidget* profits_;
  QTableWidget* segments_;
  bool checking_ = false;
  QTabWidget* pages_;
  std::vector<std::pair<std::string, QLineEdit*>> address_edits_;
  shell::TNetworkSettings original_network_;
};

class ShreddingDialog : public QDialog {
  Q_OBJECT
 public:
  ShreddingDialog(QWidget* parent, const lottery::TShreddingData& shredding);
  lottery::TShreddingData Result() const;

  QLineEdit* FormulaEdit(int i) const { return formulas_[i]; }
  QSpinBox* DigitsEdit(int i) const { return digits_[i]; }
  // The red line naming a formula that cannot be evaluated; empty and hidden while all can.
  QLabel* Problem() const { return problem_; }
  // Stays open while a formula cannot be evaluated.
  void accept() override;

 private:
  // The first formula (0..2) that cannot be evaluated, or -1; shows it and enables OK accordingly.
  int Check();
  QLabel* problem_;
  QDialogButtonBox* buttons_;
  std::array<QLineEdit*, 3> formulas_{};
  std::array<QSpinBox*, 3> digits_{};
};

}  // namespace kelmora::gui
