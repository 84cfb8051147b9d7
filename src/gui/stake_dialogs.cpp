/*
 * Builds the three modal stake dialogs. StakeDialog edits one stake record. It shows the record's
 * draw, its first values joined by semicolons, its name and a draw count, and it keeps a read-only
 * running sum of the typed values. On OK it validates the input before copying the fields into its
 * result record. MultiStakeDialog asks only for draw, comment and count, and callers read them
 * back through getters. StakeFilterDialog packs a comparison mode and a match count into one
 * 16-bit value and unpacks it again, so the helpers below give every dialog the same spin box and
 * comment field setup.
 */
#include "gui/stake_dialogs.h"

#include <algorithm>

#include <limits>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "lottery/comb_text.h"
#include "shell/combination_input.h"
#include "shell/host.h"
#include "shell/session.h"
#include "support/text.h"

namespace kelmora::gui {

namespace {

constexpr int CommentMax = 64;
constexpr const char* CountHint = "Количество тиражей, на которые нужно сделать ставку (начиная с указанного)";

// The range is set before the value, so QSpinBox clamps an initial value that lies outside [min,
// max] instead of keeping it. The tooltip is reused as the status-bar tip.
QSpinBox* SpinBox(QWidget* parent, int min, int max, int value, const char* hint) {
  auto* box = new QSpinBox(parent);
  box->setRange(min, max);
  box->setValue(value);
  box->setToolTip(Tr(hint));
  box->setStatusTip(box->toolTip());
  return box;
}

QLineEdit* CommentEdit(QWidget* parent, const QString& text) {
  // The starting text is cut to CommentMax characters to match the length limit set next, so a
  // longer stored name opens shortened to its first 64 characters.
  auto* edit = new QLineEdit(text.left(CommentMax), parent);
  edit->setMaxLength(CommentMax);
  edit->setToolTip(Tr("Комментарий к ставке"));
  edit->setStatusTip(edit->toolTip());
  // A script's comments run long ("01.001: NUMS @ Q#KEEP"): the field shows them whole.
  const QFontMetrics metrics(edit->font());
  // The width is the text's pixel width plus 24, held between forty average characters and 640
  // pixels. With 7-pixel characters, an empty field gets 280, a 300-pixel text gets 324 and a
  // 900-pixel text stops at 640.
  edit->setMinimumWidth(std::clamp(metrics.horizontalAdvance(edit->text()) + 24, metrics.averageCharWidth() * 40, 640));
  return edit;
}

}  // namespace

StakeDialog::StakeDialog(QWidget* parent, shell::Host& host, const stakes::TStakeRec& rec, int count)
    : QDialog(parent), host_(host), result_(rec) {
  setWindowTitle(Tr("Добавление ставки"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // A record whose draw number is 0 or below opens at 1, the spin box minimum.
  draw_ = SpinBox(this, 1, std::numeric_limits<int>::max(), std::max(1, rec.DrawNumber), "Номер первого тиража");
  form->addRow(Tr("Номер тиража:"), draw_);
  std::vector<std::string> values;
  // At most four values are shown even when ValueCount is larger, and a count of zero or less
  // leaves the field empty.
  for (int p = 0; p < std::min(rec.ValueCount, 4); ++p)
    values.push_back(lottery::ValueToText(lottery::CombValue(rec.Values, p)));
  values_ = new QLineEdit(Q(support::Join(values, ";")), this);
  values_->setToolTip(Tr("Введите числа, разделенные точкой с запятой или запятой"));
  values_->setStatusTip(values_->toolTip());
  form->addRow(Tr("Ставка:"), values_);
  comment_ = gui::CommentEdit(this, Q(rec.Name));
  form->addRow(Tr("Комментарий к ставке:"), comment_);
  count_ = SpinBox(this, 1, 65535, count, CountHint);
  form->addRow(Tr("Кол-во тиражей:"), count_);
  sum_ = new QLineEdit(this);
  sum_->setReadOnly(true);
  sum_->setToolTip(Tr("Сумма введенных чисел"));
  sum_->setStatusTip(sum_->toolTip());
  form->addRow(Tr("Сумма:"), sum_);
  layout->addLayout(form);
  layout->addWidget(OkCancelButtons(this));
  // The sum follows each edit. The direct call fills it for the starting text before any edit is
  // made.
  connect(values_, &QLineEdit::textChanged, this, [this] { UpdateSum(); });
  UpdateSum();
  values_->setFocus();
}

int StakeDialog::Count() const { return count_->value(); }

void StakeDialog::UpdateSum() {
  int sum = 0;
  // Splits on commas and semicolons and trims each word before converting it, so "1; 2,3" sums to
  // 6. Nothing is validated here; validation happens only in accept.
  for (const auto& word : support::SplitWords(U(values_->text()), ",;")) sum += lottery::TextToValue(support::Trim(word));
  sum_->setText(QString::number(sum));
}

void StakeDialog::accept() {
  // Both checks run before any field of result_ changes. A refused OK leaves the record as it came
  // in, keeps the dialog open and puts focus on the field at fault.
  const auto values = shell::ParseDialogValues(U(values_->text()));
  if (!values) {
    host_.ShowError(shell::BadCombinationMessage(U(values_->text())));
    values_->setFocus();
    return;
  }
  if (comment_->text().isEmpty()) {
    host_.ShowError("Необходимо ввести комментарий!");
    comment_->setFocus();
    return;
  }
  result_.DrawNumber = draw_->value();
  result_.Name = U(comment_->text());
  result_.Values = *values;
  // The count is set to PositionCount no matter how many values were typed.
  result_.ValueCount = lottery::PositionCount;
  QDialog::accept();
}

// Unlike StakeDialog, this dialog keeps no result record: callers read Draw, Comment and Count
// after it is accepted.
MultiStakeDialog::MultiStakeDialog(QWidget* parent, shell::Host& host, int32_t draw, const QString& comment, int count)
    : QDialog(parent), host_(host) {
  setWindowTitle(Tr("Добавление мультиставки"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  draw_ = SpinBox(this, 1, std::numeric_limits<int>::max(), std::max(1, draw), "Номер тиража");
  form->addRow(Tr("Номер тиража:"), draw_);
  comment_ = gui::CommentEdit(this, comment);
  form->addRow(Tr("Комментарий к ставке:"), comment_);
  count_ = SpinBox(this, 1, 65535, count, CountHint);
  form->addRow(Tr("Кол-во тиражей:"), count_);
  layout->addLayout(form);
  layout->addWidget(OkCancelButtons(this));
}

int32_t MultiStakeDialog::Draw() const { return draw_->value(); }
QString MultiStakeDialog::Comment() const { return comment_->text(); }
int MultiStakeDialog::Count() const { return count_->value(); }

void MultiStakeDialog::accept() {
  // Only an empty comment is refused, because the spin boxes already hold the draw and count in
  // range.
  if (comment_->text().isEmpty()) {
    host_.ShowError("Необходимо ввести комментарий!");
    comment_->setFocus();
    return;
  }
  QDialog::accept();
}

StakeFilterDialog::StakeFilterDialog(QWidget* parent, uint16_t value) : QDialog(parent) {
  setWindowTitle(Tr("Удаление по условию"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Tr("Выберите условие:"), this));
  auto* row = new QHBoxLayout();
  condition_ = new QComboBox(this);
  for (const char* text : {"Равно [ = ]", "Более [ > ]", "Не менее [ >= ]", "Менее [ < ]", "Не более [ <= ]"})
    condition_->addItem(Tr(text));
  // The low byte selects the comparison and is capped at the last item, index 4. The high byte is
  // the match count, which the spin box's 0..4 range clamps. A value of 770 (3 << 8 | 2) opens on
  // index 2 with 3 matches.
  condition_->setCurrentIndex(std::min(value & 0xFF, 4));
  condition_->setToolTip(Tr("Режим сравнения с количеством совпадений"));
  row->addWidget(condition_, 1);
  matches_ = new QSpinBox(this);
  matches_->setRange(0, 4);
  matches_->setValue(value >> 8);
  matches_->setToolTip(Tr("Количество совпадений"));
  row->addWidget(matches_);
  layout->addLayout(row);
  auto* buttons = OkCancelButtons(this);
  buttons->button(QDialogButtonBox::Ok)->setToolTip(Tr("Удалить ставки"));
  buttons->button(QDialogButtonBox::Cancel)->setToolTip(Tr("Отменить операцию и закрыть окно"));
  layout->addWidget(buttons);
}

uint16_t StakeFilterDialog::Value() const {
  // Reverses the constructor's unpacking: index 2 with 3 matches gives 2 | 3 << 8 = 770.
  return static_cast<uint16_t>(condition_->currentIndex() | matches_->value() << 8);
}

}  // namespace kelmora::gui
