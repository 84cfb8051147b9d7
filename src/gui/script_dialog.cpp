/*
 * Dialogs for editing one script line and for choosing a test count. ScriptDialog splits the given
 * line into a comment, an options record and one text per filter slot, and fills its widgets from
 * them. Line() encodes the widgets back through scripts::ComposeStepLine. Each filter slot has a
 * "..." button and a double-click hook. Both open FilterDialog on the slot's text, parsed against
 * the session's statistics list, and write back the accepted result. TestCountDialog asks for a
 * number of tests, bounded by a maximum the caller passes in.
 */
#include "gui/script_dialog.h"

#include <algorithm>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/filter_dialog.h"
#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "shell/session.h"
#include "shell/stats_state.h"

namespace kelmora::gui {

namespace {

// Gives a widget the same text as tooltip and status tip and returns it, so the call can wrap the
// `new` expression inline.
template <typename W>
W* Hinted(W* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
  return widget;
}

}  // namespace

// exclude_count is only the starting value of the exclude box. A line that is not a separator
// overrides it with the count stored in its own options.
ScriptDialog::ScriptDialog(QWidget* parent, shell::Session& session, const QString& title, int exclude_count,
                           const std::string& line)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("TFormScript"));
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);

  auto* comments_form = new QFormLayout();
  comments_ = Hinted(new QLineEdit(this), Tr("Комментарии (можно оставить пустым)"));
  comments_->setObjectName(QStringLiteral("edComments"));
  comments_form->addRow(Tr("Комментарии:"), comments_);
  layout->addLayout(comments_form);

  auto* options = new QGroupBox(Tr(" Опции "), this);
  auto* options_layout = new QVBoxLayout(options);
  auto* options_form = new QFormLayout();
  start_list_ = new QComboBox(options);
  start_list_->setObjectName(QStringLiteral("cbStartCombsType"));
  // Combo index equals the StartList code. The constructor selects by code, and Line() stores
  // currentIndex back as the code.
  for (int i = 0; i < scripts::StartListCount; ++i) start_list_->addItem(Tr(scripts::StartListCaption(i)));
  options_form->addRow(Tr("Начальный список комбинаций:"), start_list_);
  draws_exclude_ = Hinted(new QSpinBox(options), Tr("Исключить указанное количество тиражей из списка "
                                                                "комбинаций перед применением фильтров"));
  draws_exclude_->setObjectName(QStringLiteral("edDrawsExclude"));
  // Lower bound 0 means no draws are excluded. Negative counts from the caller or the line are
  // raised to 0 below.
  draws_exclude_->setRange(0, std::numeric_limits<int>::max());
  draws_exclude_->setMinimumWidth(100);
  draws_exclude_->setMaximumWidth(160);
  options_form->addRow(Tr("Кол-во тиражей:"), draws_exclude_);
  options_layout->addLayout(options_form);
  // The question is long: it stands above its box so the box keeps the dialog's width.
  auto* mode_label = new QLabel(Tr("В случае неоднозначного результата после применения фильтров:"), options);
  stake_mode_ = Hinted(new QComboBox(options),
                       Tr("В случае неоднозначного результата после применения фильтров выполнить действие"));
  stake_mode_->setObjectName(QStringLiteral("cbResultCombsMode"));
  for (int i = 0; i < scripts::StakeModeCount; ++i) stake_mode_->addItem(Tr(scripts::StakeModeCaption(i)));
  mode_label->setBuddy(stake_mode_);
  options_layout->addWidget(mode_label);
  options_layout->addWidget(stake_mode_);
  clear_stakes_ = Hinted(new QCheckBox(Tr("Удалить все ставки перед выполнением (накопление только рейтинга)"), options),
                         Tr("Перед выполнением строки файл ставок очищается: для строк, которые создают очень "
                                        "много ставок. Рейтинг при этом продолжает накапливаться"));
  clear_stakes_->setObjectName(QStringLiteral("cbClearStakes"));
  options_layout->addWidget(clear_stakes_);
  new_only_ = Hinted(new QCheckBox(Tr("Только новые ставки (пропускать те ставки, которые уже есть в списке)"), options),
                     Tr("Если комбинация уже есть в списке ставок, то она не будет добавлена в список ставок"));
  new_only_->setObjectName(QStringLiteral("cbNewOnly"));
  options_layout->addWidget(new_only_);
  layout->addWidget(options);

  auto* filters = new QGroupBox(Tr(" Фильтры "), this);
  auto* grid = new QGridLayout(filters);
  // Each slot gets one grid row: label, edit and "..." button. The slot number is captured by
  // value, so each button opens its own slot.
  for (int slot = 0; slot < filtering::FilterSlots; ++slot) {
    auto* edit = Hinted(new QLineEdit(filters), Tr("Фильтр %1").arg(slot + 1));
    edit->setObjectName(QStringLiteral("edFilter%1").arg(slot + 1));
    edit->setMinimumWidth(440);
    // The dialog watches each filter edit's events to catch double-clicks; see eventFilter.
    edit->installEventFilter(this);
    auto* label = new QLabel(Tr("Фильтр %1:").arg(slot + 1), filters);
    label->setBuddy(edit);
    auto* button = Hinted(new QToolButton(filters), Tr("Редактировать фильтр"));
    button->setText(QStringLiteral("..."));
    connect(button, &QToolButton::clicked, this, [this, slot] { EditFilter(slot); });
    grid->addWidget(label, slot, 0);
    grid->addWidget(edit, slot, 1);
    grid->addWidget(button, slot, 2);
    // filters_ and buttons_ are indexed by slot. eventFilter, EditFilter and Line() all rely on
    // this order.
    filters_[static_cast<size_t>(slot)] = edit;
    buttons_[static_cast<size_t>(slot)] = button;
  }
  grid->setColumnStretch(1, 1);
  layout->addWidget(filters);
  layout->addWidget(OkCancelButtons(this));

  draws_exclude_->setValue(std::max(0, exclude_count));
  // A separator line carries no fields, so the widgets keep their defaults and the exclude count
  // passed in.
  if (!scripts::IsSeparatorLine(line)) {
    comments_->setText(Q(scripts::StepField(line, scripts::StepCommentField)));
    const scripts::TStepOptions o = scripts::StepOptionsFromText(scripts::StepField(line, scripts::StepOptionsField));
    // std::min caps a stored code beyond the known captions at the last entry. For example, code 7
    // with 3 captions selects index 2, so the combo never ends up with no selection.
    start_list_->setCurrentIndex(std::min<int>(o.StartList, scripts::StartListCount - 1));
    draws_exclude_->setValue(std::max(0, o.ExcludeCount));
    stake_mode_->setCurrentIndex(std::min<int>(o.StakeMode, scripts::StakeModeCount - 1));
    clear_stakes_->setChecked(o.ClearStakes);
    new_only_->setChecked(o.NewOnly);
    for (int slot = 0; slot < filtering::FilterSlots; ++slot)
      filters_[static_cast<size_t>(slot)]->setText(Q(scripts::StepField(line, scripts::FilterField(slot + 1))));
  }
  comments_->setFocus();
}

std::string ScriptDialog::Line() const {
  scripts::TStepOptions o;
  // currentIndex is -1 only for an empty combo. max(0, ...) keeps the uint8_t cast from turning it
  // into 255.
  o.StartList = static_cast<uint8_t>(std::max(0, start_list_->currentIndex()));
  o.ExcludeCount = draws_exclude_->value();
  o.StakeMode = static_cast<uint8_t>(std::max(0, stake_mode_->currentIndex()));
  o.ClearStakes = clear_stakes_->isChecked();
  o.NewOnly = new_only_->isChecked();
  scripts::TFilterTexts texts;
  for (int slot = 0; slot < filtering::FilterSlots; ++slot)
    texts[static_cast<size_t>(slot)] = U(filters_[static_cast<size_t>(slot)]->text());
  return scripts::ComposeStepLine(scripts::StepOptionsToText(o), texts, U(comments_->text()));
}

void ScriptDialog::EditFilter(int slot) {
  // Rejects slot numbers outside the filter array.
  if (slot < 0 || slot >= filtering::FilterSlots) return;
  QLineEdit* edit = filters_[static_cast<size_t>(slot)];
  // The current text is parsed against the session's statistics list, so FilterDialog opens on the
  // present setting. On Cancel the edit is left untouched.
  const filtering::TFilterItem item = filtering::FilterItemFromText(U(edit->text()), session_.Stats().List());
  FilterDialog dialog(this, session_, item);
  if (dialog.exec() != QDialog::Accepted) return;
  edit->setText(Q(filtering::FilterItemToText(dialog.Result())));
}

bool ScriptDialog::eventFilter(QObject* watched, QEvent* event) {
  // A double-click on any filter edit opens FilterDialog for that slot and is consumed. The loop
  // finds the slot by comparing the watched pointer with each edit.
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int slot = 0; slot < filtering::FilterSlots; ++slot) {
      if (watched == filters_[static_cast<size_t>(slot)]) {
        EditFilter(slot);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ScriptPage passes the number of draws minus one as maximum.
TestCountDialog::TestCountDialog(QWidget* parent, int maximum) : QDialog(parent), maximum_(maximum) {
  setWindowTitle(Tr("Количество тестов"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(Tr("Укажите количество тестов:"), this);
  count_ = Hinted(new QSpinBox(this), Tr("Укажите количество последних тиражей, на которых будет "
                                                     "производится тестирование"));
  count_->setObjectName(QStringLiteral("edTestCount"));
  // The lower bound stays 1 even when maximum is below 1, because a spin box needs minimum ≤
  // maximum. Count() then reports 0 instead of the shown value.
  count_->setRange(1, std::max(1, maximum));
  // Starts at 10, which setValue lowers to a smaller maximum. For example, a maximum of 4 shows 4.
  count_->setValue(10);
  count_->setMinimumWidth(120);
  label->setBuddy(count_);
  layout->addWidget(label);
  layout->addWidget(count_);
  layout->addWidget(OkCancelButtons(this));
  // Wide enough for its title: a window manager cuts the title of a narrow dialog.
  setMinimumWidth(QFontMetrics(font()).horizontalAdvance(windowTitle()) + 160);
}

int TestCountDialog::Count() const {
  // With fewer than two draws there is no past draw to test on.
  return maximum_ < 1 ? 0 : count_->value();
}

}  // namespace kelmora::gui
