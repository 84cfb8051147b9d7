/*
 * Edits one draw record: its number, its values typed as text, and its date. The dialog works on a
 * copy in result_. accept parses the values with ParseDialogValues; if they are invalid, it shows
 * the error through the host and stays open. Otherwise it writes number, values and date into
 * result_ and closes.
 */
#include "gui/draw_dialog.h"

#include <limits>

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "lottery/comb_text.h"
#include "shell/combination_input.h"
#include "shell/host.h"
#include "shell/session.h"

namespace kelmora::gui {

DrawDialog::DrawDialog(QWidget* parent, shell::Host& host, const lottery::TDrawRec& draw, const QString& title)
    : QDialog(parent), host_(host), result_(draw) {
  // Converted first: an invalid stored date must fail before anything is shown.
  const lottery::TDate date = lottery::TextToDate(draw.Date);

  setWindowTitle(Tr("Данные тиража"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(title, this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);

  auto* form = new QFormLayout();
  number_ = new QSpinBox(this);
  // Draw numbers start at 1 and may go up to the largest int.
  number_->setRange(1, std::numeric_limits<int>::max());
  number_->setValue(draw.Number);
  number_->setToolTip(Tr("Номер тиража"));
  number_->setStatusTip(number_->toolTip());
  form->addRow(Tr("Номер тиража:"), number_);

  values_ = new QLineEdit(Q(lottery::CombToText(draw.Values)), this);
  form->addRow(new QLabel(Tr("Выпавшие числа, разделенные точкой с запятой или запятой:"), this));
  form->addRow(values_);

  date_ = new QDateTimeEdit(this);
  // Written as the archive list writes dates.
  date_->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  date_->setCalendarPopup(true);
  // A record with no date starts at the current date and time.
  if (date.IsEmpty())
    date_->setDateTime(QDateTime::currentDateTime());
  else
    date_->setDateTime(QDateTime(QDate(date.Year, date.Month, date.Day), QTime(0, 0)));
  form->addRow(Tr("Дата и время тиража:"), date_);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &DrawDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DrawDialog::reject);
  layout->addWidget(buttons);
  // Focus starts on the values field, the one most often edited.
  values_->setFocus();
}

void DrawDialog::accept() {
  const auto values = shell::ParseDialogValues(U(values_->text()));
  if (!values) {
    // The message is built from the raw text so that it shows what was typed.
    host_.ShowError(shell::BadCombinationMessage(U(values_->text())));
    values_->setFocus();
    return;
  }
  result_.Number = number_->value();
  result_.Values = *values;
  const QDate d = date_->date();
  // Only the first ten characters of DateToText are kept, and the time set in the editor is not
  // stored.
  result_.Date = lottery::DateToText({d.year(), d.month(), d.day()}).substr(0, 10);
  QDialog::accept();
}

}  // namespace kelmora::gui
