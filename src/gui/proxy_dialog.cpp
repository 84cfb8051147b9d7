/*
 * Builds a dialog for the proxy settings. Three radio buttons select modes 0, 1 and 2 and sit in a
 * button group whose ids equal the mode. Below them, a grid holds the server, port, user and
 * password fields with their labels. UpdateFields enables the fields only while the manual choice
 * is checked; it runs once at construction and again on every toggle. Result starts from the proxy
 * passed in and overlays the edited fields, applying the rules of the chosen mode.
 */
#include "gui/proxy_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/small_windows.h"

namespace kelmora::gui {

// original_ is kept so that Result returns every TProxy member the dialog does not edit exactly as
// it came in.
ProxyDialog::ProxyDialog(QWidget* parent, const lottery::TProxy& proxy) : QDialog(parent), original_(proxy) {
  setWindowTitle(Tr("Параметры proxy-сервера"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QButtonGroup(this);
  const QString captions[] = {Tr("Не использовать proxy-сервер"),
                              Tr("Автоматический поиск сервера (возможны задержки)"),
                              Tr("Ручной выбор proxy-сервера:")};
  for (int mode = 0; mode < 3; ++mode) {
    choices_[static_cast<size_t>(mode)] = new QRadioButton(captions[mode], this);
    group->addButton(choices_[static_cast<size_t>(mode)], mode);
    layout->addWidget(choices_[static_cast<size_t>(mode)]);
  }

  server_ = new QLineEdit(Q(proxy.Server), this);
  server_->setToolTip(Tr("Имя или адрес сервера"));
  server_->setMinimumWidth(240);
  port_ = new QSpinBox(this);
  port_->setRange(1, 65535);
  // A port outside 1..65535, such as 0 from an unset proxy, shows as 80 rather than being clamped
  // by the spin box to 1.
  port_->setValue(proxy.Port >= 1 && proxy.Port <= 65535 ? proxy.Port : 80);
  user_ = new QLineEdit(Q(proxy.Username), this);
  user_->setToolTip(Tr("Имя пользователя (не обязательно)"));
  password_ = new QLineEdit(Q(proxy.Password), this);
  password_->setToolTip(Tr("Пароль (не обязательно)"));
  password_->setEchoMode(QLineEdit::Password);

  // The fields sit under the manual choice, indented as its part.
  auto* fields = new QGridLayout();
  fields->setContentsMargins(24, 0, 0, 0);
  const QString names[] = {Tr("Имя или адрес сервера:"), Tr("Порт:"),
                           Tr("Имя пользователя:"), Tr("Пароль:")};
  QWidget* edits[] = {server_, port_, user_, password_};
  for (int i = 0; i < 4; ++i) {
    labels_[static_cast<size_t>(i)] = new QLabel(names[i], this);
    labels_[static_cast<size_t>(i)]->setBuddy(edits[i]);
    fields->addWidget(labels_[static_cast<size_t>(i)], i, 0);
    // The port column gets left alignment so the spin box keeps its own width instead of filling
    // the stretched column.
    fields->addWidget(edits[i], i, 1, i == 1 ? Qt::AlignLeft : Qt::Alignment());
  }
  // Names and credentials take the row's width; the port only what its digits need.
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addWidget(OkCancelButtons(this));

  // A stored mode above 2 is shown as mode 0, no proxy.
  const int mode = proxy.Mode <= 2 ? proxy.Mode : 0;
  choices_[static_cast<size_t>(mode)]->setChecked(true);
  // idToggled fires both for the button that turns off and for the one that turns on; UpdateFields
  // only reads the current state, so either order gives the same result.
  connect(group, &QButtonGroup::idToggled, this, [this](int, bool) { UpdateFields(); });
  UpdateFields();
}

void ProxyDialog::UpdateFields() {
  const bool manual = choices_[2]->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{server_, port_, user_, password_}) w->setEnabled(manual);
  for (QLabel* label : labels_) label->setEnabled(manual);
}

// Saved is always false in the result. Mode 1 drops the server, the credentials and the port (set
// to 0); modes 0 and 2 keep whatever was typed.
lottery::TProxy ProxyDialog::Result() const {
  lottery::TProxy out = original_;
  out.Server = U(server_->text());
  out.Port = port_->value();
  out.Username = U(user_->text());
  out.Password = U(password_->text());
  out.Saved = false;
  if (choices_[2]->isChecked()) {
    out.Mode = 2;
  } else if (choices_[1]->isChecked()) {
    out.Mode = 1;
    out.Server.clear();
    out.Username.clear();
    out.Password.clear();
    out.Port = 0;
  } else {
    out.Mode = 0;
  }
  return out;
}

}  // namespace kelmora::gui
