/*
 * Builds the analysis-settings dialog from a copy of the configuration and reads the widgets back
 * in Result, starting from that copy so fields without widgets keep their stored values. Amounts
 * are Currency counted in ten-thousandths and shown with the caller's decimal separator.
 * Validators limit typing to digits and the separator, and segment cells are also checked after
 * each edit. AddServiceAddresses can add a second page of network address fields, and
 * ChangedAddresses reports which of those differ from what the page was given. ShreddingDialog
 * edits three formulas with digit counts, re-checks them on every keystroke and keeps OK disabled
 * while one cannot be evaluated.
 */
#include "gui/config_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "gui/qt_text.h"
#include "lottery/comb_text.h"
#include "stats/formula.h"
#include "gui/small_windows.h"
#include "gui/table_sizing.h"
#include "shell/host.h"
#include "shell/settings.h"
#include "support/text.h"

namespace kelmora::gui {

namespace {

// The profit table has rows 0..4, one per number of matches.
constexpr int ProfitRows = 5;

// Amounts keep up to four decimals; two are always shown, so an OK without edits changes nothing.
QString MoneyText(lottery::Currency amount, char separator) {
  // The amount is divided by 10000 and written with four decimals, then trailing zeros are dropped
  // down to two. So 12500 becomes "1.2500" then "1.25", 10000 stops at "1.00", and 12345 stays
  // "1.2345".
  std::string text = support::FormatFixed(static_cast<long double>(amount) / 10000.0L, 4, separator);
  while (text.size() > 3 && text.back() == '0' && text[text.size() - 3] != separator) text.pop_back();
  return Q(text);
}

// Writes six decimals, then drops trailing zeros and a bare separator. So 2.5 gives "2.5", 3 gives
// "3", and 0 gives "0".
QString RealText(long double value, char separator) {
  std::string text = support::FormatFixed(value, 6, separator);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == separator) text.pop_back();
  return Q(text);
}

// Allows an optional leading minus when sign is set, digits, and at most one separator followed by
// digits. An empty field or a lone separator also passes.
QValidator* RealValidator(QObject* parent, char separator, bool sign) {
  const QString sep = QRegularExpression::escape(QString(QLatin1Char(separator)));
  const QString pattern = (sign ? QStringLiteral("-?") : QString()) + QStringLiteral("[0-9]*(") + sep +
                          QStringLiteral("[0-9]*)?");
  return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

// Text that ParseReal rejects reads as 0.
long double RealOf(const QLineEdit* edit) {
  return support::ParseReal(U(edit->text())).value_or(0.0L);
}

// Unparsable text, or a value that RealToMoney rejects by throwing, becomes 0.
lottery::Currency MoneyOf(const QString& text) {
  const auto value = support::ParseReal(U(text));
  if (!value) return 0;
  try {
    return support::RealToMoney(*value);
  } catch (const std::exception&) {
    return 0;
  }
}

// Edits cells with a validator: digits and the decimal separator for amounts, digits for segments.
class ValidatingDelegate : public QStyledItemDelegate {
 public:
  // The pattern is applied only when the default editor is a QLineEdit. Each editor gets its own
  // validator, owned by that editor.
  ValidatingDelegate(QObject* parent, QString pattern) : QStyledItemDelegate(parent), pattern_(std::move(pattern)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern_), line));
    return editor;
  }

 private:
  QString pattern_;
};

// The height that shows the header and every row.
int FullHeight(const QTableView& view) {
  // The header height plus all rows plus the frame on both sides, so a table of this height never
  // needs to scroll.
  return view.horizontalHeader()->sizeHint().height() + view.verticalHeader()->length() + 2 * view.frameWidth();
}

}  // namespace

// Widgets are created in the same order Result reads them. original_ keeps fields such as
// MatrixCols, whose spin box is display-only.
ConfigDialog::ConfigDialog(QWidget* parent, shell::Host& host, const lottery::TConfigData& config,
                           char decimal_separator)
    : QDialog(parent), host_(host), original_(config), separator_(decimal_separator) {
  setWindowTitle(Tr("Параметры системы"));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  layout->addWidget(pages_);
  auto* analysis = new QWidget(pages_);
  auto* columns = new QHBoxLayout(analysis);
  pages_->addTab(analysis, Tr("Параметры анализа"));

  auto* left = new QVBoxLayout();
  auto* form = new QFormLayout();
  matrix_cols_ = new QSpinBox(this);
  matrix_cols_->setRange(1, 8);
  matrix_cols_->setValue(config.MatrixCols);
  matrix_cols_->setEnabled(false);
  matrix_cols_->setToolTip(Tr("Количество столбцов"));
  auto* matrix_rows = new QSpinBox(this);
  // The row count is fixed at 8 and only shown; Result never reads it.
  matrix_rows->setRange(8, 8);
  matrix_rows->setEnabled(false);
  matrix_rows->setToolTip(Tr("Количество строк"));
  auto* matrix = new QHBoxLayout();
  matrix->addWidget(matrix_cols_);
  matrix->addWidget(new QLabel(QStringLiteral("x"), this));
  matrix->addWidget(matrix_rows);
  form->addRow(Tr("Размер матрицы:"), matrix);

  channel_ = new QSpinBox(this);
  channel_->setRange(1, 8);
  channel_->setValue(config.ChannelSize);
  channel_->setToolTip(Tr("Ширина канала"));
  form->addRow(Tr("Размер канала:"), channel_);

  cost_ = new QLineEdit(MoneyText(config.Cost, separator_), this);
  cost_->setValidator(RealValidator(cost_, separator_, false));
  cost_->setToolTip(Tr("Стоимость одной ставки"));
  form->addRow(Tr("Стоимость ставки:"), cost_);

  threads_ = new QSpinBox(this);
  // A value of 0 shows the special text in place of the number.
  threads_->setRange(0, shell::ThreadsMax);
  threads_->setSpecialValueText(Tr("все ядра"));
  threads_->setValue(config.Threads);
  threads_->setToolTip(Tr("Сколько потоков применяют варианты фильтров при выполнении и тестировании сценариев (0 — все ядра "
      "процессора). Результаты от этого не зависят, меняется только скорость."));
  form->addRow(Tr("Потоков для сценариев:"), threads_);
  left->addLayout(form);

  auto* cdl = new QGroupBox(Tr(" Коэффициенты для поля \"Вес\" "), this);
  auto* cdl_form = new QFormLayout(cdl);
  // Indices 0..2 must match the cdl_[0..2] order that Result reads back.
  const std::array<long double, 3> weights = {config.Cdl.Count, config.Cdl.Deviation, config.Cdl.Level};
  const std::array<QString, 3> labels = {Tr("Количество:"), Tr("Отклонение:"),
                                         Tr("Глубина:")};
  for (int i = 0; i < 3; ++i) {
    cdl_[i] = new QLineEdit(RealText(weights[i], separator_), cdl);
    cdl_[i]->setValidator(RealValidator(cdl_[i], separator_, true));
    cdl_form->addRow(labels[i], cdl_[i]);
  }
  use_percents_ = new QCheckBox(Tr("Использовать значения в %"), cdl);
  use_percents_->setChecked(config.Cdl.UsePercents);
  use_abs_ = new QCheckBox(Tr("Использовать абсолютные значения"), cdl);
  use_abs_->setChecked(config.Cdl.UseAbsValues);
  cdl_form->addRow(use_percents_);
  cdl_form->addRow(use_abs_);
  left->addWidget(cdl);
  columns->addLayout(left);

  auto* middle = new QVBoxLayout();
  middle->addWidget(new QLabel(Tr("Размеры выигрышей:"), this));
  profits_ = new QTableWidget(ProfitRows, 2, this);
  profits_->setHorizontalHeaderLabels({Tr("Совпадений"), Tr("Сумма выигрыша")});
  profits_->verticalHeader()->setVisible(false);
  profits_->horizontalHeader()->setStretchLastSection(true);
  const QString sep = QRegularExpression::escape(QString(QLatin1Char(separator_)));
  profits_->setItemDelegateForColumn(
      1, new ValidatingDelegate(profits_, QStringLiteral("[0-9]*(") + sep + QStringLiteral("[0-9]*)?")));
  for (int i = 0; i < ProfitRows; ++i) {
    // Row i is the winnings for i matches, looked up by the stored row's number of matches.
    lottery::Currency profit = 0;
    // If several stored items share an Overlap, the last one wins, and a missing one shows 0.
    // Result rebuilds Profits from these five rows only.
    for (const auto& item : config.Profits)
      if (item.Overlap == i) profit = item.Profit;
    auto* key = new QTableWidgetItem(QString::number(i));
    // The key column is read-only so that Result reads each row number back as its Overlap.
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    profits_->setItem(i, 0, key);
    profits_->setItem(i, 1, new QTableWidgetItem(MoneyText(profit, separator_)));
  }
  FitColumns(*profits_, 40, 200);
  profits_->setMinimumWidth(WidthForAllColumns(*profits_, false));
  profits_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  profits_->setFixedHeight(FullHeight(*profits_));
  middle->addWidget(profits_);
  middle->addStretch(1);
  columns->addLayout(middle);

  auto* right = new QVBoxLayout();
  right->addWidget(new QLabel(Tr("Сегменты матрицы:"), this));
  segments_ = new QTableWidget(lottery::ValueCount, config.MatrixCols, this);
  segments_->horizontalHeader()->setDefaultSectionSize(30);
  QStringList value_labels;
  for (int v = lottery::ValueMin; v <= lottery::ValueMax; ++v) value_labels << Q(lottery::ValueToText(v));
  segments_->setVerticalHeaderLabels(value_labels);
  segments_->setItemDelegate(new ValidatingDelegate(segments_, QStringLiteral("[0-9]*")));
  for (int c = 0; c < config.MatrixCols; ++c) {
    for (int r = 0; r < lottery::ValueCount; ++r) {
      // Columns past PositionCount have no stored segments, so they show 1, and Result does not
      // read them back.
      const int digit = c < lottery::PositionCount ? config.MatrixSegments[c][r] : 1;
      segments_->setItem(r, c, new QTableWidgetItem(QString::number(digit)));
    }
  }
  // Connected only after the grid is filled, so the initial setItem calls do not trigger a check.
  connect(segments_, &QTableWidget::itemChanged, this, &ConfigDialog::CheckSegmentCell);
  FitColumnsToHeader(*segments_->horizontalHeader());
  // The grid is small and fixed: every column and row is shown, nothing scrolls.
  segments_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  segments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  segments_->setFixedSize(WidthForAllColumns(*segments_, false), FullHeight(*segments_));
  right->addWidget(segments_);
  right->addStretch(1);
  columns->addLayout(right);

  layout->addWidget(OkCancelButtons(this));
  adjustSize();
}

void ConfigDialog::AddServiceAddresses(const shell::TNetworkSettings& network) {
  // Once fields exist, later calls leave the page and the saved original unchanged.
  if (!address_edits_.empty()) return;
  auto* page = new QWidget(pages_);
  auto* page_layout = new QVBoxLayout(page);
  auto* note = new QLabel(Tr("Адреса служб, к которым обращается программа (секция NETWORK файла "
                                         "конфигурации). Пустой адрес отключает службу или ссылку."),
                          page);
  note->setWordWrap(true);
  page_layout->addWidget(note);
  auto* form = new QFormLayout();
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  for (const auto& address : shell::ServiceAddresses) {
    auto* edit = new QLineEdit(Q(shell::NetworkValue(network, address.Key)), page);
    edit->setObjectName(QString::fromLatin1(address.Key));
    edit->setToolTip(Tr("Параметр %1 секции NETWORK").arg(QString::fromLatin1(address.Key)));
    edit->setPlaceholderText(std::string_view(address.Key) == "CaFile" ? Tr("/путь/к/файлу.pem")
                                                                       : QStringLiteral("https://"));
    edit->setMinimumWidth(320);
    form->addRow(Tr(address.Caption) + QLatin1Char(':'), edit);
    address_edits_.push_back({address.Key, edit});
  }
  page_layout->addLayout(form);
  page_layout->addStretch(1);
  // Kept so that ChangedAddresses compares against the values the page started with.
  original_network_ = network;
  pages_->addTab(page, Tr("Адреса сервисов"));
}

std::vector<std::pair<std::string, std::string>> ConfigDialog::ChangedAddresses() const {
  std::vector<std::pair<std::string, std::string>> changed;
  for (const auto& [key, edit] : address_edits_) {
    // Surrounding spaces are trimmed, so a field that differs only by spaces does not count as
    // changed.
    const std::string value = U(edit->text().trimmed());
    if (value != shell::NetworkValue(original_network_, key)) changed.emplace_back(key, value);
  }
  return changed;
}

// setText below emits itemChanged again, and checking_ stops that call from repeating the check.
// For example, "0", "12" or an empty cell gives an error and is reset to "1".
void ConfigDialog::CheckSegmentCell(QTableWidgetItem* item) {
  if (checking_ || !item) return;
  bool ok = false;
  const int value = item->text().toInt(&ok);
  if (ok && value >= 1 && value <= 9) return;
  checking_ = true;
  host_.ShowError(fmt::format("Некорректное значение: {}!\r\rУкажите любое число от 1 до 9", U(item->text())));
  item->setText(QStringLiteral("1"));
  checking_ = false;
}

// Starts from the original so that fields with no widget pass through unchanged.
lottery::TConfigData ConfigDialog::Result() const {
  lottery::TConfigData config = original_;
  config.ChannelSize = channel_->value();
  config.Threads = threads_->value();
  config.Cost = MoneyOf(cost_->text());
  config.Cdl.Count = RealOf(cdl_[0]);
  config.Cdl.Deviation = RealOf(cdl_[1]);
  config.Cdl.Level = RealOf(cdl_[2]);
  config.Cdl.UsePercents = use_percents_->isChecked();
  config.Cdl.UseAbsValues = use_abs_->isChecked();
  config.Profits.clear();
  for (int i = 0; i < profits_->rowCount(); ++i) {
    lottery::TProfitItem item;
    bool ok = false;
    const int key = profits_->item(i, 0)->text().toInt(&ok);
    // A key that is not a number becomes 0.
    item.Overlap = static_cast<uint8_t>(ok ? key : 0);
    item.Profit = MoneyOf(profits_->item(i, 1)->text());
    config.Profits.push_back(item);
  }
  for (int c = 0; c < segments_->columnCount() && c < lottery::PositionCount; ++c) {
    for (int r = 0; r < lottery::ValueCount; ++r) {
      bool ok = false;
      const auto* cell = segments_->item(r, c);
      const int value = cell ? cell->text().toInt(&ok) : 0;
      // A missing, non-numeric or out-of-range cell is stored as 1.
      config.MatrixSegments[c][r] = static_cast<uint8_t>(ok && value >= 1 && value <= 9 ? value : 1);
    }
  }
  return config;
}

ShreddingDialog::ShreddingDialog(QWidget* parent, const lottery::TShreddingData& shredding) : QDialog(parent) {
  setWindowTitle(Tr("Методы шинковки"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  for (int i = 0; i < 3; ++i) {
    auto* row = new QHBoxLayout();
    formulas_[i] = new QLineEdit(Q(shredding.Formula[i]), this);
    formulas_[i]->setToolTip(Tr("Используемая формула"));
    formulas_[i]->setMinimumWidth(260);
    digits_[i] = new QSpinBox(this);
    digits_[i]->setRange(1, 5);
    digits_[i]->setValue(shredding.Digits[i]);
    digits_[i]->setToolTip(Tr("Количество используемых знаков после запятой"));
    row->addWidget(formulas_[i], 1);
    row->addWidget(digits_[i]);
    form->addRow(Tr("Формула %1:").arg(i + 1), row);
  }
  layout->addLayout(form);
  layout->addWidget(new QLabel(Tr("Используемые переменные:\nn1, n2, n3, ..., nX - числа текущего "
                                              "тиража\np1, p2, p3, ..., pX - числа предыдущего тиража"),
                               this));
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("FormulaProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));
  problem_->setWordWrap(true);
  layout->addWidget(problem_);
  buttons_ = OkCancelButtons(this);
  layout->addWidget(buttons_);
  // Each edit re-runs Check, so the message and the OK state follow every keystroke.
  for (auto* edit : formulas_) connect(edit, &QLineEdit::textChanged, this, [this] { Check(); });
  // Run once at start, so a stored formula that cannot be evaluated shows at once with OK
  // disabled.
  Check();
}

int ShreddingDialog::Check() {
  // The formulas are checked as they are typed, as the filter dialog checks its hint: a formula
  // the statistic could not evaluate is named, and OK waits until it is corrected or cleared.
  int bad = -1;
  for (int i = 0; i < 3 && bad < 0; ++i) {
    const std::string text = U(formulas_[i]->text().trimmed());
    // An empty or all-space formula counts as valid. Only the first failing formula is reported.
    if (!text.empty() && !stats::FormulaEvaluates(text)) bad = i;
  }
  problem_->setText(bad < 0 ? QString()
                            : Tr("Формула %1 не может быть вычислена: проверьте скобки, знаки действий "
                                             "и имена переменных.")
                                  .arg(bad + 1));
  problem_->setVisible(bad >= 0);
  // The button is looked up and tested for null before use.
  if (auto* ok = buttons_->button(QDialogButtonBox::Ok)) ok->setEnabled(bad < 0);
  return bad;
}

// Re-checks here because accept can also be reached without the OK button. Focus moves to the
// failing formula.
void ShreddingDialog::accept() {
  if (const int bad = Check(); bad >= 0) {
    formulas_[bad]->setFocus();
    return;
  }
  QDialog::accept();
}

lottery::TShreddingData ShreddingDialog::Result() const {
  lottery::TShreddingData out;
  for (int i = 0; i < 3; ++i) {
    // The text is stored as typed, without the trimming that Check applies.
    out.Formula[i] = U(formulas_[i]->text());
    out.Digits[i] = static_cast<uint8_t>(digits_[i]->value());
  }
  return out;
}

}  // namespace kelmora::gui
