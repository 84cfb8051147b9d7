/*
 * Provides three dialogs around the online script catalogue: a form to view or edit one script's
 * properties, a sortable table of users' ratings for a script, and a notice offering a newer
 * program version. ScriptPropertiesDialog keeps a copy of the incoming data, and Result lays the
 * edited fields over that copy, so fields the form does not show pass through unchanged. In
 * read-only mode the same form appears with its inputs locked and no OK button. The other two
 * dialogs only display what they are given and end in accept or reject.
 */
#include "gui/library_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "net/languages.h"
#include "shell/session.h"
#include "support/text.h"

namespace kelmora::gui {

namespace {

// Title and author are each capped at this many characters as they are typed.
constexpr int MaxFieldLength = 64;

// The group must already have a layout, since the button is appended to it. The QButtonGroup keeps
// the choices in one group mutually exclusive.
QRadioButton* AddChoice(QGroupBox* group, QButtonGroup* buttons, const QString& caption) {
  auto* choice = new QRadioButton(caption, group);
  buttons->addButton(choice);
  group->layout()->addWidget(choice);
  return choice;
}

}  // namespace

ScriptPropertiesDialog::ScriptPropertiesDialog(QWidget* parent, const net::tScriptData& data, bool editable,
                                               int fallback_lcid, Validate validate)
    : QDialog(parent), data_(data), fallback_(fallback_lcid), validate_(std::move(validate)) {
  setObjectName(QStringLiteral("TFormScrPublic"));
  setWindowTitle(Tr("Свойства сценария"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  title_ = new QLineEdit(Q(data.Title), this);
  title_->setMaxLength(MaxFieldLength);
  title_->setToolTip(Tr("Название сценария"));
  title_->setMinimumWidth(360);
  form->addRow(Tr("Название:"), title_);
  author_ = new QLineEdit(Q(data.Author), this);
  author_->setMaxLength(MaxFieldLength);
  author_->setToolTip(Tr("Автор сценария"));
  form->addRow(Tr("Автор:"), author_);
  language_ = new QComboBox(this);
  language_->setToolTip(Tr("Язык сценария"));
  // Only languages flagged Interface are offered, and each carries its Lcid as item data for
  // findData and Result.
  for (const net::TLanguage& language : net::Languages())
    if (language.Interface) language_->addItem(Q(language.Name), language.Lcid);
  int index = language_->findData(data.Lcid);
  // A script whose language is not offered shows fallback_lcid instead. If that is missing too,
  // the index stays -1, nothing is selected, and Result falls back to fallback_.
  if (index < 0) index = language_->findData(fallback_lcid);
  language_->setCurrentIndex(index);
  form->addRow(Tr("Язык:"), language_);
  layout->addLayout(form);

  auto* applicability = new QGroupBox(Tr(" Применяемость "), this);
  applicability->setToolTip(Tr("В каком приложении можно использовать данный сценарий"));
  applicability->setLayout(new QVBoxLayout());
  auto* applicability_buttons = new QButtonGroup(this);
  // Each pair of radio buttons starts from the matching flag in data: a set Universal checks the
  // second choice, otherwise the first is checked, and Public works the same way in the next
  // group.
  only_here_ = AddChoice(applicability, applicability_buttons,
                         Tr("Только в \"%1\"").arg(QString::fromLatin1(shell::ProgramName)));
  any_program_ = AddChoice(applicability, applicability_buttons, Tr("В любом приложении Orvane"));
  (data.Universal ? any_program_ : only_here_)->setChecked(true);
  layout->addWidget(applicability);

  auto* availability = new QGroupBox(Tr(" Доступность "), this);
  availability->setToolTip(Tr("Разрешаете ли Вы использовать данный сценарий другим членам сообщества"));
  availability->setLayout(new QVBoxLayout());
  auto* availability_buttons = new QButtonGroup(this);
  everyone_ = AddChoice(availability, availability_buttons, Tr("Сценарий виден всем пользователям"));
  only_me_ = AddChoice(availability, availability_buttons, Tr("Сценарий виден только мне"));
  (data.Public ? everyone_ : only_me_)->setChecked(true);
  layout->addWidget(availability);

  layout->addWidget(new QLabel(Tr("Описание:"), this));
  descr_ = new QPlainTextEdit(Q(data.Descr), this);
  descr_->setMinimumHeight(100);
  layout->addWidget(descr_, 1);

  auto* buttons = OkCancelButtons(this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setToolTip(Tr("Отправить сценарий на сервер"));
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  cancel_->setToolTip(Tr("Закрыть окно"));
  layout->addWidget(buttons);

  // In read-only mode the text fields keep their text selectable but not editable, and the choice
  // groups are disabled. Cancel becomes the default button with focus, so Enter closes the window.
  if (!editable) {
    title_->setReadOnly(true);
    author_->setReadOnly(true);
    descr_->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{language_, applicability, availability}) w->setEnabled(false);
    ok_->hide();
    cancel_->setDefault(true);
    cancel_->setFocus();
  }
}

net::tScriptData ScriptPropertiesDialog::Result() const {
  // Starting from the copy keeps every field of data that the form does not edit exactly as it
  // came in.
  net::tScriptData out = data_;
  // Title and author are trimmed, while the description is taken as typed.
  out.Title = std::string(support::Trim(U(title_->text())));
  out.Author = std::string(support::Trim(U(author_->text())));
  out.Lcid = language_->currentIndex() >= 0 ? language_->currentData().toInt() : fallback_;
  out.Universal = any_program_->isChecked();
  out.Public = everyone_->isChecked();
  out.Descr = U(descr_->toPlainText());
  return out;
}

void ScriptPropertiesDialog::accept() {
  // With OK hidden, any accept request is ignored, so a read-only view can only be closed by
  // rejecting.
  if (ok_->isHidden()) return;  // read-only: nothing to confirm
  if (validate_) {
    // The validator returns the name of a bad field, or nothing when all is well. On a bad field
    // the dialog stays open, and focus goes to the author field for "author" and to the title for
    // any other name.
    if (const auto field = validate_(Result())) {
      (*field == "author" ? author_ : title_)->setFocus();
      return;
    }
  }
  QDialog::accept();
}

ScriptRatesDialog::ScriptRatesDialog(QWidget* parent, const std::vector<net::TScriptRate>& rates) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormScrRates"));
  setWindowTitle(Tr("Оценки пользователей"));
  auto* layout = new QVBoxLayout(this);
  // One row per rating, and six columns whose order matches the header labels and the cells array
  // below.
  list_ = new QTableWidget(static_cast<int>(rates.size()), 6, this);
  list_->setObjectName(QStringLiteral("lvRates"));
  list_->setHorizontalHeaderLabels({Tr("Имя"), Tr("Оценка"), Tr("Дата"),
                                    Tr("Программа"), Tr("Версия"),
                                    Tr("Комментарии")});
  list_->verticalHeader()->setVisible(false);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int row = 0; row < static_cast<int>(rates.size()); ++row) {
    const auto& r = rates[static_cast<size_t>(row)];
    const std::string cells[] = {r.Name, r.Rate, net::FormatLocalTime(r.Created), r.AppName, r.AppVer, r.Notes};
    for (int c = 0; c < 6; ++c) list_->setItem(row, c, new QTableWidgetItem(Q(cells[c])));
  }
  // Sorting is switched on only after filling, because with it on each setItem could reorder rows
  // while later cells are still being written by row number.
  list_->setSortingEnabled(true);
  // Columns first fit their contents. LibraryPanel::ShowRates reads these sizes through List() as
  // the defaults when it restores saved widths.
  list_->resizeColumnsToContents();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setMinimumSize(620, 240);
  layout->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox(this);
  auto* close = buttons->addButton(Tr("Закрыть"), QDialogButtonBox::RejectRole);
  close->setToolTip(Tr("Закрыть окно"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

UpdateInformerDialog::UpdateInformerDialog(QWidget* parent, const std::string& running_version,
                                           const net::TUpdateVersionInfo& offer, const std::vector<std::string>& notes)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmUpdateInformer"));
  setWindowTitle(Tr("Найдена новая версия программы"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  form->addRow(Tr("Текущая версия программы:"), new QLabel(Q(running_version), this));
  form->addRow(Tr("Новая версия программы:"), new QLabel(Q(offer.Description), this));
  layout->addLayout(form);
  layout->addWidget(new QLabel(Tr("Описание версии:"), this));
  QStringList lines;
  for (const auto& line : notes) lines << Q(line);
  // The notes are shown one entry per line in a read-only box.
  notes_ = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
  notes_->setReadOnly(true);
  notes_->setMinimumSize(440, 200);
  layout->addWidget(notes_, 1);
  auto* buttons = new QDialogButtonBox(this);
  install_ = buttons->addButton(Tr("Установить"), QDialogButtonBox::AcceptRole);
  install_->setToolTip(Tr("Установить это обновление"));
  // Install is the default button, so Enter accepts the update.
  install_->setDefault(true);
  auto* cancel = buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  cancel->setToolTip(Tr("Отказаться от обновления"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace kelmora::gui
