/*
 * Shows a lottery system record in a form, lets the user edit its texts, number settings and
 * combination list, and on OK checks them and writes them into result_. The combination text is
 * put in order by stakes::NormaliseSystemRows whenever it leaves focus, is loaded from a file, or
 * OK is pressed while it has focus. Each normalisation rewrites the text and refreshes the Nums
 * and CSize fields from the counts it returns. When the dialog is not editable, every field is
 * read-only, OK is hidden and accept does nothing. A custom context menu on the combination list
 * copies, pastes, selects, loads and saves its text.
 */
#include "gui/system_dialog.h"

#include <ctime>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "shell/host.h"
#include "shell/systems_state.h"
#include "stakes/systems.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::gui {

namespace {

// Copies the translated tooltip into the status tip as well, so the status bar shows the same text
// as the hover hint.
void Hint(QWidget* widget, const char* text) {
  widget->setToolTip(Tr(text));
  widget->setStatusTip(widget->toolTip());
}

QLineEdit* ReadOnly(QWidget* parent, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setReadOnly(true);
  return edit;
}

// A zero time means none is set and gives an empty field rather than a formatted epoch.
QString TimeText(int64_t t) { return t == 0 ? QString() : Q(support::LocalTimeText(t)); }

// Text that does not parse as an integer, such as an empty field, yields 0, which the range checks
// in accept then judge like any other value.
int NumberOf(const QLineEdit* edit) { return support::ParseInt(U(edit->text())).value_or(0); }

}  // namespace

// result_ starts as a copy of data, so fields the dialog never writes, such as Downloads and
// LastDownload, come back unchanged after accept.
SystemDialog::SystemDialog(QWidget* parent, shell::Host& host, const net::tSystemData& data, bool editable)
    : QDialog(parent), host_(host), result_(data), editable_(editable) {
  setWindowTitle(Tr("Система"));
  setObjectName(QStringLiteral("TFormSystem"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  title_ = new QLineEdit(Q(data.Title), this);
  title_->setObjectName(QStringLiteral("edTitle"));
  Hint(title_, "Название системы");
  form->addRow(Tr("Наименование:"), title_);
  descr_ = new QPlainTextEdit(Q(data.Descr), this);
  descr_->setObjectName(QStringLiteral("edDescr"));
  descr_->setFixedHeight(60);
  Hint(descr_, "Описание системы");
  form->addRow(Tr("Описание:"), descr_);
  author_ = new QLineEdit(Q(data.Author), this);
  author_->setObjectName(QStringLiteral("edAuthor"));
  Hint(author_, "Автор системы");
  form->addRow(Tr("Автор:"), author_);
  auto* url_row = new QHBoxLayout();
  url_ = new QLineEdit(Q(data.Url), this);
  url_->setObjectName(QStringLiteral("edURL"));
  Hint(url_, "Ссылка на интернет-ресурс");
  url_button_ = new QPushButton(QStringLiteral("..."), this);
  Hint(url_button_, "Открыть ссылку в браузере");
  url_row->addWidget(url_);
  url_row->addWidget(url_button_);
  form->addRow(Tr("Ссылка:"), url_row);
  combs_ = new QPlainTextEdit(Q(data.CList), this);
  combs_->setObjectName(QStringLiteral("edCombs"));
  Hint(combs_, "Список комбинаций системы");
  // The built-in menu is replaced by ShowRowsMenu, and the event filter lets eventFilter see the
  // field lose focus.
  combs_->setContextMenuPolicy(Qt::CustomContextMenu);
  combs_->installEventFilter(this);
  form->addRow(Tr("Список комбинаций:"), combs_);
  layout->addLayout(form);

  auto* grid = new QGridLayout();
  // Accepts only digits, the empty string included; one validator, owned by the dialog, serves
  // both nums_ and olap_.
  const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  created_ = ReadOnly(this, TimeText(data.Created));
  csize_ = ReadOnly(this, QString::number(data.CSize));
  nums_ = new QLineEdit(QString::number(data.Nums), this);
  nums_->setValidator(digits);
  Hint(nums_, "Количество используемых чисел");
  // Shows a fixed constant rather than a value from data, so nothing reads it back.
  length_ = ReadOnly(this, QString::number(stakes::SystemCombLength));
  Hint(length_, "Длина одной комбинации");
  olap_ = new QLineEdit(QString::number(data.Olap), this);
  olap_->setValidator(digits);
  Hint(olap_, "Длина блока");
  downloads_ = ReadOnly(this, QString::number(data.Downloads));
  last_download_ = ReadOnly(this, TimeText(data.LastDownload));
  // Laid out two to a grid row: cell i goes to row i / 2, caption in column (i % 2) * 2 and field
  // just right of it; for example "Блок:" at i = 4 lands in row 2, columns 0 and 1, and the
  // seventh cell sits alone in row 3.
  const std::pair<const char*, QLineEdit*> cells[] = {
      {"Создана:", created_}, {"Комбинаций:", csize_}, {"Числа:", nums_},  {"Длина:", length_},
      {"Блок:", olap_},       {"Загрузок:", downloads_}, {"Последняя:", last_download_}};
  int i = 0;
  for (const auto& [caption, edit] : cells) {
    grid->addWidget(new QLabel(Tr(caption), this), i / 2, (i % 2) * 2);
    grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  layout->addLayout(grid);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Read-only mode: the texts can still be selected and copied, and the one remaining button
  // closes the window.
  if (!editable_) {
    for (QLineEdit* edit : {title_, author_, url_, nums_, olap_}) edit->setReadOnly(true);
    descr_->setReadOnly(true);
    combs_->setReadOnly(true);
    ok_->hide();
    Hint(cancel, "Закрыть окно");
  }
  // The link button is enabled only while the trimmed text is a web URL; the direct call sets its
  // state for the initial text.
  const auto update_url = [this] { url_button_->setEnabled(net::IsWebUrl(U(url_->text().trimmed()))); };
  connect(url_, &QLineEdit::textChanged, this, update_url);
  update_url();
  connect(url_button_, &QPushButton::clicked, this, [this] { shell::OpenSystemLink(host_, U(url_->text().trimmed())); });
  connect(combs_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowRowsMenu(pos); });
  resize(560, 560);
}

// Normalises only in editable mode, and always passes the event on so the field still handles
// focus loss normally.
bool SystemDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == combs_ && event->type() == QEvent::FocusOut && editable_) NormaliseRows();
  return QDialog::eventFilter(watched, event);
}

// The field is rewritten with the normalised rows joined by newlines, and the read-only CSize
// field changes only here.
void SystemDialog::NormaliseRows() {
  const stakes::TSystemRows rows = stakes::NormaliseSystemRows(U(combs_->toPlainText()));
  combs_->setPlainText(Q(support::Join(rows.Rows, "\n")));
  nums_->setText(QString::number(rows.Nums));
  csize_->setText(QString::number(rows.CSize));
}

// Built afresh on each request, so every action's enabled state reflects the current text,
// selection, clipboard and mode.
void SystemDialog::ShowRowsMenu(const QPoint& pos) {
  QMenu menu(this);
  const bool empty = combs_->toPlainText().isEmpty();
  // Each action is connected with the dialog as context; the menu lives on the stack and is gone
  // once exec returns.
  const auto add = [&](const char* caption, bool enabled, auto&& act) {
    QAction* action = menu.addAction(Tr(caption));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, act);
  };
  add("Копировать в буфер обмена", combs_->textCursor().hasSelection(), [this] { combs_->copy(); });
  add("Вставить из буфера обмена", editable_ && !QApplication::clipboard()->text().isEmpty(), [this] { combs_->paste(); });
  add("Выделить все", !empty, [this] { combs_->selectAll(); });
  // Offered only when editable; the file is decoded in the local 8-bit encoding and normalised so
  // the counts follow the new text.
  add("Загрузить из файла", editable_, [this] {
    const QString path = QFileDialog::getOpenFileName(this, Tr("Загрузить из файла"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    combs_->setPlainText(QString::fromLocal8Bit(file.readAll()));
    NormaliseRows();
  });
  // Available in read-only mode too; lines are written with CRLF endings in the local 8-bit
  // encoding.
  add("Сохранить в файле", !empty, [this] {
    const QString path = QFileDialog::getSaveFileName(this, Tr("Сохранить в файле"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) return;
    file.write(combs_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLocal8Bit());
  });
  // The request position is in viewport coordinates, so it is mapped from the viewport to the
  // screen.
  menu.exec(combs_->viewport()->mapToGlobal(pos));
}

// Returning without QDialog::accept keeps the dialog open; in read-only mode only Cancel closes
// it.
void SystemDialog::accept() {
  if (!editable_) return;
  // OK pressed straight from the rows field: it is left as if focus moved on.
  if (combs_->hasFocus()) NormaliseRows();
  // Read after the normalisation above, so the number fields already hold any counts it set.
  const int nums = NumberOf(nums_);
  const int olap = NumberOf(olap_);
  struct Check {
    bool Ok;
    const char* Message;
    QWidget* Field;
  };
  // Checked in listed order; the first failure shows its message, focuses its field and keeps the
  // dialog open, so with title and author both empty only the title message appears.
  const Check checks[] = {
      {!title_->text().trimmed().isEmpty(), "Название системы должно быть указано обязательно!", title_},
      {nums >= stakes::SystemNumsMin && nums <= stakes::SystemNumsMax, "Указано недопустмое количество используемых чисел!",
       nums_},
      {olap >= 0 && olap <= stakes::SystemOlapMax, "Указан недопустмый размер блока!", olap_},
      {!author_->text().trimmed().isEmpty(), "Имя автора должно быть указано обязательно!", author_},
      {!descr_->toPlainText().trimmed().isEmpty(), "Описание системы должно быть указано обязательно!", descr_},
      {!combs_->toPlainText().trimmed().isEmpty(), "Содержимое системы должно быть указано обязательно!", combs_},
  };
  for (const auto& c : checks) {
    if (c.Ok) continue;
    host_.ShowError(c.Message);
    c.Field->setFocus();
    return;
  }
  // Narrowed to uint8_t only after the range checks have passed.
  result_.Nums = static_cast<uint8_t>(nums);
  result_.Olap = static_cast<uint8_t>(olap);
  // Comes from the read-only field, which holds data.CSize or the count from the last
  // normalisation.
  result_.CSize = NumberOf(csize_);
  // Stored untrimmed, although the checks above judged the trimmed texts.
  result_.Title = U(title_->text());
  result_.Author = U(author_->text());
  result_.Descr = U(descr_->toPlainText());
  result_.Url = U(url_->text());
  result_.CList = U(combs_->toPlainText());
  // The field is read-only: an entry keeps its time, a new one gets the present moment.
  if (result_.Created == 0) result_.Created = static_cast<int64_t>(std::time(nullptr));
  // Closes the dialog with the Accepted result; result_ now holds the edited record.
  QDialog::accept();
}

}  // namespace kelmora::gui
