/*
 * Builds two informational dialogs: one about the program and its version, and one that greets a
 * new user. Both end with the same data-folder line from NewDataFolderLabel. FirstRunDialog does
 * not act on its help button itself: a click is forwarded as HelpRequested for the owner to
 * handle, and the dialog stays open. Its only exit is the Close button, so the caller reads
 * DontShowAgain after exec whatever the result.
 */
#include "gui/info_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace kelmora::gui {

QLabel* NewDataFolderLabel(QWidget* parent, const QString& data_dir) {
  // toNativeSeparators shows the folder with the platform's own separators, for example
  // backslashes on Windows, so the text matches paths the user sees elsewhere.
  auto* label = new QLabel(Tr("Папка данных: %1").arg(QDir::toNativeSeparators(data_dir)), parent);
  label->setObjectName(QStringLiteral("DataFolder"));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Word wrap lets a long path break across lines instead of widening the dialog.
  label->setWordWrap(true);
  return label;
}

AboutDialog::AboutDialog(QWidget* parent, const QString& data_dir) : QDialog(parent) {
  setWindowTitle(Tr("О программе"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("<h2>Kelmora 4r32</h2>"), this);
  layout->addWidget(title);
  // The version text comes from the KELMORA_VERSION macro, read as Latin-1.
  layout->addWidget(new QLabel(Tr("Версия ") + QString::fromLatin1(KELMORA_VERSION), this));
  auto* what = new QLabel(Tr("Анализ тиражей лотереи \"4 из 32\": архив тиражей (ввод, импорт "
                                         "и экспорт), таблица и график статистики по окну последних "
                                         "тиражей со сравнением с нормой, фильтрация 4096 комбинаций по "
                                         "выбранным значениям статистики с отменой и историей фильтров."),
                          this);
  what->setWordWrap(true);
  // A word-wrapped label with no minimum width can be squeezed very narrow, and 420 pixels keeps
  // the paragraph readable.
  what->setMinimumWidth(420);
  layout->addWidget(what);
  layout->addWidget(NewDataFolderLabel(this, data_dir));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

FirstRunDialog::FirstRunDialog(QWidget* parent, bool help_exists, const QString& data_dir) : QDialog(parent) {
  setWindowTitle(Tr("Справочная информация"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(Tr("Добро пожаловать в Kelmora 4r32!\n\n"
                                         "Перед началом работы рекомендуем ознакомиться с руководством "
                                         "пользователя: в нем описаны архив тиражей, расчет статистики, "
                                         "ее график и сравнение с нормой, фильтрация комбинаций и "
                                         "параметры системы."),
                          this);
  text->setWordWrap(true);
  text->setMinimumWidth(420);
  layout->addWidget(text);
  layout->addWidget(NewDataFolderLabel(this, data_dir));
  help_ = new QPushButton(Tr("Открыть справку"), this);
  // With no help file the button stays visible but disabled.
  help_->setEnabled(help_exists);
  connect(help_, &QPushButton::clicked, this, &FirstRunDialog::HelpRequested);
  layout->addWidget(help_, 0, Qt::AlignLeft);
  dont_show_ = new QCheckBox(Tr("Больше не показывать данный диалог"), this);
  layout->addWidget(dont_show_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(Tr("Закрыть"));
  // Close has the reject role, so this dialog always ends through reject and never reports
  // Accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool FirstRunDialog::DontShowAgain() const { return dont_show_->isChecked(); }

}  // namespace kelmora::gui
