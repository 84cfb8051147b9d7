/*
 * Lets the user mark, rename and describe the statistic methods of a favourites tree, shown as
 * groups with checkable method rows. The dialog works on its own copy, tree_, taken from the
 * statistics list at construction. FillTree rebuilds the view from that copy after each change and
 * restores the selection by group and method index. Tree returns the copy with the three display
 * options read from the check boxes. Each button's action is made by AddAction, which ignores
 * triggers while the session is busy and then refreshes which actions are enabled. Name prompts,
 * file choice and the description viewer go through the AskName, ChooseFile and ShowDescription
 * callables.
 */
#include "gui/filters_manager_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "shell/stats_state.h"
#include "support/text.h"

namespace kelmora::gui {

namespace {

// "метод", "метода" or "методов" as Russian counts them (1 метод, 153 метода, 11 методов).
QString MethodsWord(int n) {
  // Picks the plural from the last two digits: 11..14 always take "методов", otherwise the last
  // digit decides. For 153, tens is 53 and ones 3, giving "метода"; for 112, tens is 12, giving
  // "методов"; for 21, ones is 1, giving "метод".
  const int tens = n % 100;
  const int ones = n % 10;
  if (tens >= 11 && tens <= 14) return Tr("методов");
  if (ones == 1) return Tr("метод");
  if (ones >= 2 && ones <= 4) return Tr("метода");
  return Tr("методов");
}

}  // namespace

namespace {

// Each tree item stores in these roles its group and method index into tree_.Groups().
constexpr int GroupRole = Qt::UserRole;
constexpr int MethodRole = Qt::UserRole + 1;  // -1 on group entries
QString NameFilesFilter() { return Tr("Наименования фильтров (*.flt)"); }

// Toggles the mark of a method entry on a click or the space bar.
class ToggleFilter : public QObject {
 public:
  ToggleFilter(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> toggle)
      : QObject(tree), tree_(tree), toggle_(std::move(toggle)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
      if (QTreeWidgetItem* item = tree_->currentItem()) toggle_(item);
      // The Space key is consumed so the tree's own Space handling does not also run; every other
      // event passes on.
      return true;
    }
    return false;
  }

 private:
  QTreeWidget* tree_;
  std::function<void(QTreeWidgetItem*)> toggle_;
};

}  // namespace

FiltersManagerDialog::FiltersManagerDialog(QWidget* parent, shell::Session& session)
    : QDialog(parent), session_(session), tree_(session.Stats().List()) {
  setObjectName(QStringLiteral("TFormManager"));
  setWindowTitle(Tr("Менеджер избранных методов расчета статистики"));
  // A cancelled prompt gives nullopt, so DoRename can tell it apart from an accepted text.
  AskName = [this](const QString& current) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(this, Tr("Переименование"),
                                               Tr("Введите наименование фильтра:"), QLineEdit::Normal,
                                               current, &ok);
    if (!ok) return std::nullopt;
    return text;
  };
  ChooseFile = [this](bool save) {
    QFileDialog dialog(this, save ? Tr("Экспорт названий") : Tr("Импорт названий"),
                       QString::fromStdString(session_.Options().DataDir.string()), NameFilesFilter());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("flt"));
    // An empty string means the dialog was cancelled or chose nothing, and the callers then do
    // nothing.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                    : QString();
  };

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Tr("Отметьте методы расчета статистики, которые Вы хотите использовать:"), this));
  auto* middle = new QHBoxLayout();
  tree_view_ = new QTreeWidget(this);
  tree_view_->setObjectName(QStringLiteral("tvFilters"));
  tree_view_->setHeaderHidden(true);
  tree_view_->setColumnCount(1);
  tree_view_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_view_->setUniformRowHeights(true);
  // The filter is parented to the tree, so it is deleted with it.
  tree_view_->installEventFilter(new ToggleFilter(tree_view_, [this](QTreeWidgetItem* item) { Toggle(item); }));
  middle->addWidget(tree_view_, 1);

  auto* buttons_column = new QVBoxLayout();
  AddAction(CheckAll, "Выбрать все", "Поставить отметки у всех фильтров", &FiltersManagerDialog::DoCheckAll);
  AddAction(CheckNone, "Сбросить все", "Снять отметки со всех фильтров", &FiltersManagerDialog::DoCheckNone);
  AddAction(GroupAll, "Выбрать группу", "Поставить отметки у всех фильтров группы", &FiltersManagerDialog::DoGroupAll);
  AddAction(GroupNone, "Сбросить группу", "Снять отметки со всех фильтров группы", &FiltersManagerDialog::DoGroupNone);
  AddAction(Rename, "Переименовать", "Переименовать фильтр", &FiltersManagerDialog::DoRename);
  AddAction(ResetName, "Вернуть", "Вернуть наименование \"по умолчанию\"", &FiltersManagerDialog::DoResetName);
  AddAction(Info, "Описание", "Справочная информация о выделенном методе расчета статистики", &FiltersManagerDialog::DoInfo);
  AddAction(NamesImport, "Импорт названий", "Импорт названий фильтров из файла", &FiltersManagerDialog::DoImport);
  AddAction(NamesExport, "Экспорт названий", "Экспорт названий фильтров в файл", &FiltersManagerDialog::DoExport);
  // Marks, names, descriptions, name files: one block each.
  const ActionId order[] = {CheckAll, CheckNone, GroupAll, GroupNone, ActionCount, Rename, ResetName,
                            ActionCount, Info, ActionCount, NamesImport, NamesExport};
  for (ActionId id : order) {
    // ActionCount marks a gap in the column rather than a button; each one becomes 10 pixels of
    // spacing.
    if (id == ActionCount) {
      buttons_column->addSpacing(10);
      continue;
    }
    auto* button = new QToolButton(this);
    button->setDefaultAction(actions_[id]);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons_column->addWidget(button);
  }
  buttons_column->addStretch(1);
  middle->addLayout(buttons_column);
  layout->addLayout(middle, 1);

  counter_ = new QLabel(this);
  counter_->setObjectName(QStringLiteral("lbCount"));
  // Set once here; 153 methods, for example, read "всего 153 метода".
  counter_->setText(Tr("всего %1 %2").arg(tree_.MethodCount()).arg(MethodsWord(tree_.MethodCount())));
  layout->addWidget(counter_);

  auto* options = new QGroupBox(Tr(" Параметры вывода наименований в списках методов расчета статистики "), this);
  auto* options_layout = new QVBoxLayout(options);
  ordered_ = new QCheckBox(Tr("Сортировать списки по названию метода"), options);
  group_name_ = new QCheckBox(Tr("Отображать идентификатор группы { xxx } перед названием метода"), options);
  method_flags_ = new QCheckBox(Tr("Отображать особенности метода [ YYY ] после названия метода"), options);
  ordered_->setChecked(tree_.Options.Ordered);
  group_name_->setChecked(tree_.Options.ShowGroupName);
  method_flags_->setChecked(tree_.Options.ShowMethodFlags);
  for (QCheckBox* box : {ordered_, group_name_, method_flags_}) options_layout->addWidget(box);
  layout->addWidget(options);
  layout->addWidget(OkCancelButtons(this));

  // A click anywhere on a method row toggles its mark through Toggle; clicks on group rows do
  // nothing because their method role is -1.
  connect(tree_view_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Toggle(item); });
  connect(tree_view_, &QTreeWidget::itemSelectionChanged, this, &FiltersManagerDialog::UpdateActions);
  connect(tree_view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    UpdateActions();
    QMenu menu(this);
    // Enabled states are refreshed just before the menu opens, so the group and info entries match
    // the current row.
    for (ActionId id : {GroupAll, GroupNone, CheckAll, CheckNone}) menu.addAction(actions_[id]);
    menu.addSeparator();
    menu.addAction(actions_[Info]);
    menu.exec(tree_view_->viewport()->mapToGlobal(pos));
  });

  FillTree();
  resize(640, 620);
}

QAction* FiltersManagerDialog::AddAction(ActionId id, const char* caption, const char* hint,
                                         void (FiltersManagerDialog::*run)()) {
  auto* action = new QAction(Tr(caption), this);
  action->setToolTip(Tr(hint));
  action->setStatusTip(Tr(hint));
  connect(action, &QAction::triggered, this, [this, run] {
    // Triggers while the session is busy are dropped; after a run, UpdateActions reflects the new
    // tree and selection.
    if (!session_.IsIdle()) return;
    (this->*run)();
    UpdateActions();
  });
  actions_[id] = action;
  return action;
}

stats::TFavoritesTree FiltersManagerDialog::Tree() const {
  // Returns the working copy, not the session's tree, with the display options read from the check
  // boxes at call time.
  stats::TFavoritesTree tree = tree_;
  tree.Options = {ordered_->isChecked(), group_name_->isChecked(), method_flags_->isChecked()};
  return tree;
}

void FiltersManagerDialog::FillTree() {
  // The selection is read before clear() discards the items, so it can be restored on the rebuilt
  // ones.
  const auto [group, method] = Selected();
  tree_view_->clear();
  const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
  QTreeWidgetItem* current = nullptr;
  for (int g = 0; g < static_cast<int>(tree_.Groups().size()); ++g) {
    const auto& entry = tree_.Groups()[static_cast<size_t>(g)];
    auto* group_item = new QTreeWidgetItem(tree_view_, {Tr(entry.Caption)});
    group_item->setIcon(0, folder);
    group_item->setData(0, GroupRole, g);
    group_item->setData(0, MethodRole, -1);
    group_item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A group row is reselected only when no method was selected (method < 0).
    if (g == group && method < 0) current = group_item;
    for (int m = 0; m < static_cast<int>(entry.Methods.size()); ++m) {
      const auto& node = entry.Methods[static_cast<size_t>(m)];
      auto* item = new QTreeWidgetItem(group_item, {Tr(node.Caption)});
      item->setData(0, GroupRole, g);
      item->setData(0, MethodRole, m);
      // The mark is drawn but toggled only by the dialog, so a click anywhere on the row toggles once.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setCheckState(0, node.Checked ? Qt::Checked : Qt::Unchecked);
      // The tooltip shows the method's code taken from the statistics list.
      item->setToolTip(0, Q(session_.Stats().List().Items(node.Entry).Code()));
      if (g == group && m == method) current = item;
    }
  }
  tree_view_->expandAll();
  if (current) tree_view_->setCurrentItem(current);
  UpdateActions();
}

std::pair<int, int> FiltersManagerDialog::Selected() const {
  const QList<QTreeWidgetItem*> items = tree_view_->selectedItems();
  if (items.isEmpty()) return {-1, -1};
  // Single selection gives at most one item; a group row yields (g, -1) and a method row (g, m).
  return {items.front()->data(0, GroupRole).toInt(), items.front()->data(0, MethodRole).toInt()};
}

bool FiltersManagerDialog::SelectMethod(std::string_view code) {
  const auto& list = session_.Stats().List();
  // Walks the view rows in the order FillTree built them from tree_, so the view indexes g and m
  // address tree_.Groups() directly. An empty code selects the first method found, and false means
  // no method matched.
  for (int g = 0; g < tree_view_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = tree_view_->topLevelItem(g);
    for (int m = 0; m < group->childCount(); ++m) {
      const auto& node = tree_.Groups()[static_cast<size_t>(g)].Methods[static_cast<size_t>(m)];
      if (code.empty() || support::SameText(list.Items(node.Entry).Code(), code)) {
        tree_view_->setCurrentItem(group->child(m));
        return true;
      }
    }
  }
  return false;
}

void FiltersManagerDialog::UpdateActions() {
  const bool idle = session_.IsIdle();
  const auto [group, method] = Selected();
  // Check and uncheck all need a non-empty tree. The group actions need any selected row, since
  // method rows carry their group too. Rename, reset and info need a method row.
  const bool any = idle && !tree_.Empty();
  for (ActionId id : {CheckNone, CheckAll}) actions_[id]->setEnabled(any);
  for (ActionId id : {GroupNone, GroupAll}) actions_[id]->setEnabled(idle && group >= 0);
  for (ActionId id : {Rename, ResetName, Info}) actions_[id]->setEnabled(idle && method >= 0);
  for (ActionId id : {NamesImport, NamesExport}) actions_[id]->setEnabled(idle);
}

void FiltersManagerDialog::Toggle(QTreeWidgetItem* item) {
  const int group = item->data(0, GroupRole).toInt();
  const int method = item->data(0, MethodRole).toInt();
  // Group rows carry no mark.
  if (method < 0) return;
  const bool checked = item->checkState(0) != Qt::Checked;
  // When the tree refuses the change, the row keeps its old mark.
  if (!tree_.SetChecked(group, method, checked)) return;
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void FiltersManagerDialog::DoCheckNone() {
  tree_.CheckAll(false);
  // Marks may change on many rows, so the whole view is rebuilt rather than patched.
  FillTree();
}

void FiltersManagerDialog::DoCheckAll() {
  tree_.CheckAll(true);
  FillTree();
}

void FiltersManagerDialog::DoGroupNone() {
  // Selected().first is the group of the selected row, whether that row is the group itself or one
  // of its methods.
  tree_.CheckGroup(Selected().first, false);
  FillTree();
}

void FiltersManagerDialog::DoGroupAll() {
  tree_.CheckGroup(Selected().first, true);
  FillTree();
}

void FiltersManagerDialog::DoRename() {
  const auto [group, method] = Selected();
  if (method < 0) return;
  const auto& node = tree_.Groups()[static_cast<size_t>(group)].Methods[static_cast<size_t>(method)];
  // The prompt starts from the current caption; cancelling leaves the name as it was.
  const std::optional<QString> text = AskName(Q(node.Caption));
  if (!text) return;
  tree_.Rename(group, method, U(*text));
  FillTree();
}

void FiltersManagerDialog::DoResetName() {
  const auto [group, method] = Selected();
  // The view is rebuilt only when ResetName returns true.
  if (tree_.ResetName(group, method, session_.Stats().List())) FillTree();
}

void FiltersManagerDialog::DoInfo() {
  const auto [group, method] = Selected();
  // Without a ShowDescription callable or a selected method row, nothing happens.
  if (method < 0 || !ShowDescription) return;
  ShowDescription(tree_.Groups()[static_cast<size_t>(group)].Methods[static_cast<size_t>(method)].Entry);
}

void FiltersManagerDialog::DoImport() {
  const QString path = ChooseFile(false);
  // An empty path means the file choice was cancelled.
  if (path.isEmpty()) return;
  session_.Stats().ImportNames(std::filesystem::path(U(path)));
  // The tree is made again from the registry: marks not yet confirmed are lost.
  tree_ = stats::TFavoritesTree(session_.Stats().List());
  FillTree();
}

void FiltersManagerDialog::DoExport() {
  const QString path = ChooseFile(true);
  if (path.isEmpty()) return;
  // Passes the working copy, renames made in this dialog included, to ExportNames.
  session_.Stats().ExportNames(std::filesystem::path(U(path)), tree_);
}

}  // namespace kelmora::gui
