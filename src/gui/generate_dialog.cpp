/*
 * Builds a modal form for starting a new combination list: a mode picked from a combo box, a
 * parameter line with a file-browse button, and a flag to keep these as defaults. The caller
 * supplies the initial mode and parameter plus a file-chooser callback, runs the dialog, then
 * reads Mode, Parameter and SaveAsDefaults. UpdateEnabled decides which inputs are usable from the
 * selected mode, both at construction and on every mode change.
 */
#include "gui/generate_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "filtering/comb_list.h"
#include "gui/qt_text.h"

namespace kelmora::gui {

namespace {

// The same text goes to the tooltip and the status tip, so it shows both on hover and in a status
// bar.
void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

}  // namespace

GenerateDialog::GenerateDialog(QWidget* parent, int mode, const std::string& parameter, FileChooser choose_file)
    : QDialog(parent), choose_file_(std::move(choose_file)) {
  setWindowTitle(Tr("Создание нового списка комбинаций"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Tr("Режим генерации списка комбинаций:"), this));
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("cbGenerateMode"));
  for (int m = 0; m < filtering::GenerateModeCount; ++m) mode_->addItem(Tr(filtering::GenerateModeCaption(m)));
  // An out-of-range saved mode is clamped rather than left unselected: a value past the last mode
  // selects the last one, and a negative value selects the first.
  mode_->setCurrentIndex(std::clamp(mode, 0, filtering::GenerateModeCount - 1));
  SetHint(mode_, Tr("Режим генерации списка комбинаций"));
  layout->addWidget(mode_);

  layout->addWidget(new QLabel(Tr("Мои числа или имя файла для загрузки:"), this));
  auto* row = new QHBoxLayout();
  parameter_ = new QLineEdit(Q(parameter), this);
  parameter_->setObjectName(QStringLiteral("edGenerateParameters"));
  parameter_->setMaxLength(255);
  SetHint(parameter_, Tr("Список \"моих чисел\" через точку с запятой или имя файла для режима \"Загрузка из файла\""));
  row->addWidget(parameter_, 1);
  browse_ = new QToolButton(this);
  browse_->setText(QStringLiteral("..."));
  SetHint(browse_, Tr("Выбор файла"));
  row->addWidget(browse_);
  layout->addLayout(row);

  defaults_ = new QCheckBox(Tr("Сохранить эти параметры для генерации комбинаций \"по умолчанию\""), this);
  layout->addWidget(defaults_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The initial index is set before this connection exists, so the explicit UpdateEnabled at the
  // end of the constructor is what gives the widgets their first state.
  connect(mode_, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
  connect(browse_, &QToolButton::clicked, this, [this] {
    // Without a chooser, or when the chooser returns an empty path, the parameter text is left as
    // it was.
    const QString path = choose_file_ ? choose_file_(Tr("Выбор файла"), Tr("Файлы комбинаций (*.lcv)"), false)
                                      : QString();
    if (!path.isEmpty()) parameter_->setText(path);
  });
  UpdateEnabled();
}

void GenerateDialog::UpdateEnabled() {
  // The parameter is editable for every mode except index 0, and the browse button only for index
  // 4.
  parameter_->setEnabled(mode_->currentIndex() >= 1);
  browse_->setEnabled(mode_->currentIndex() == 4);
}

int GenerateDialog::Mode() const { return mode_->currentIndex(); }

std::string GenerateDialog::Parameter() const { return U(parameter_->text()); }

bool GenerateDialog::SaveAsDefaults() const { return defaults_->isChecked(); }

}  // namespace kelmora::gui
