/*
 * Small shared dialog pieces: an OK/Cancel button box wired to a dialog's accept and reject, a
 * wait window with a cancel flag, and a progress window with a label, a bounded bar and an
 * optional cancel flag. Both windows ask for a title bar with no close button (CustomizeWindowHint
 * plus WindowTitleHint). Their Cancel buttons set cancelled_ and disable themselves instead of
 * closing the window.
 */
#include "gui/small_windows.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include "gui/qt_text.h"

namespace kelmora::gui {

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // Only the Cancel caption is replaced; OK keeps Qt's own text.
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

WaitWindow::WaitWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(Tr("Подождите"));
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(this);
  label_->setAlignment(Qt::AlignCenter);
  label_->setMinimumWidth(320);
  layout->addWidget(label_);
  // A request can wait for seconds per proxy tried: the user may end it.
  cancel_ = new QPushButton(Tr("Отмена"), this);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  connect(cancel_, &QPushButton::clicked, this, &WaitWindow::reject);
}

// Overrides QDialog::reject, so Cancel and Escape only set the flag and disable the button. The
// window stays open.
void WaitWindow::reject() {
  cancelled_ = true;
  cancel_->setEnabled(false);
}

void WaitWindow::SetText(const QString& text) { label_->setText(text); }
QString WaitWindow::Text() const { return label_->text(); }

ProgressWindow::ProgressWindow(QWidget* parent, const QString& text, int maximum, bool with_cancel)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(Tr("Подождите пожалуйста..."));
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(text.isEmpty() ? Tr("Подождите пожалуйста...") : text, this);
  label_->setMinimumWidth(360);
  bar_ = new QProgressBar(this);
  // A negative maximum becomes 0. A 0..0 range makes QProgressBar show a busy indicator instead of
  // a percentage.
  bar_->setRange(0, std::max(0, maximum));
  bar_->setValue(0);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  if (with_cancel) {
    cancel_ = new QPushButton(Tr("Отмена"), this);
    connect(cancel_, &QPushButton::clicked, this, [this] {
      cancelled_ = true;
      cancel_->setEnabled(false);
    });
    layout->addWidget(cancel_, 0, Qt::AlignCenter);
  }
}

void ProgressWindow::SetText(const QString& text) { label_->setText(text); }

// Clamps to 0 through maximum. With maximum 100, a position of 150 shows 100 and -5 shows 0.
void ProgressWindow::SetPosition(int position) { bar_->setValue(std::clamp(position, 0, bar_->maximum())); }

int ProgressWindow::Position() const { return bar_->value(); }

}  // namespace kelmora::gui
