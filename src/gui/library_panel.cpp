/*
 * Shows the session's script catalogue as a sortable table with a filter box and toolbar, and
 * wires the catalogue commands to the session's library state. LibraryModel reads entries straight
 * from the session but learns the row count only in Refresh, and the view sees the model through a
 * proxy that sorts by SortRole. Selection flows both ways: a user selection is mapped back to an
 * entry index and stored in the session, while Refresh pushes the session's filter and selected
 * entry back into the widgets. The refreshing_ counter stops those programmatic changes from
 * echoing back into the session.
 */
#include "gui/library_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "gui/command_actions.h"
#include "gui/library_dialogs.h"
#include "gui/menu_layout.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "net/languages.h"
#include "shell/session.h"
#include "shell/view_state.h"

namespace kelmora::gui {

using shell::CommandId;

namespace {

// The column the list is sorted on when the panel opens.
constexpr int RatingColumn = 7;
// These match the object names the rates dialog gives itself and its table, and they key where
// that table's column widths are saved.
constexpr const char* RatesSection = "TFormScrRates";
constexpr const char* RatesListName = "lvRates";

}  // namespace

LibraryModel::LibraryModel(shell::Session& session, QObject* parent) : QAbstractTableModel(parent), session_(session) {}

// rows_ changes only in Refresh, so views do not see a change to the entries until Refresh runs.
int LibraryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int LibraryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shell::LibraryState::ColumnCount;
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
  const auto& entries = session_.Library().Entries();
  // Rows beyond the current entries return nothing, which covers rows_ being ahead of a list that
  // has shrunk.
  if (!index.isValid() || index.row() >= static_cast<int>(entries.size())) return {};
  const net::tScriptInfo& info = entries[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return Q(session_.Library().Cell(info, index.column()));
    case Qt::ToolTipRole:
      // Columns 1 and 12 also show their text as a tooltip, since word wrap is off and long values
      // are cut at the column edge.
      if (index.column() == 12 || index.column() == 1) return Q(session_.Library().Cell(info, index.column()));
      return {};
    case Qt::DecorationRole:
      // Public entries and entries only their author sees differ by icon.
      if (index.column() != 0) return {};
      return QApplication::style()->standardIcon(info.Public ? QStyle::SP_DriveNetIcon : QStyle::SP_DirClosedIcon);
    // Numeric and time columns sort by their raw values rather than by display text, so 9 ranks
    // below 10 and dates order by time. Other columns sort by their text.
    case SortRole:
      switch (index.column()) {
        case 6: return static_cast<qlonglong>(info.Created);
        case RatingColumn: return static_cast<double>(info.Rating);
        case 8: return info.RatesCount;
        case 9: return info.MyRate;
        case 10: return info.Downloads;
        case 11: return static_cast<qlonglong>(info.LastDownload);
        default: return Q(session_.Library().Cell(info, index.column()));
      }
    default: return {};
  }
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Anything other than horizontal display text, or a section outside the caption table, returns
  // nothing before the caption array is indexed.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= shell::LibraryState::ColumnCount)
    return {};
  return Tr(shell::LibraryState::ColumnCaptions[section]);
}

void LibraryModel::Refresh() {
  // rows_ is changed between the begin and end of the reset, so the proxy and the view rebuild
  // with the new count.
  beginResetModel();
  rows_ = static_cast<int>(session_.Library().Entries().size());
  endResetModel();
}

LibraryPanel::LibraryPanel(QWidget* parent, shell::Session& session, QtHost& host, CommandActions& commands)
    : QWidget(parent), session_(session), host_(host), commands_(commands) {
  setObjectName(QStringLiteral("ScriptLibraryPanel"));
  // A result is set only when the dialog is accepted and was editable, so viewing read-only
  // properties always yields nothing.
  EditProperties = [this](const net::tScriptData& data, bool editable, const shell::LibraryState::Validate& validate) {
    ScriptPropertiesDialog dialog(this, data, editable, net::BaseLanguage, validate);
    std::optional<net::tScriptData> result;
    if (dialog.exec() == QDialog::Accepted && editable) result = dialog.Result();
    return result;
  };
  RegisterCommands();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ScriptLibraryBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setMovable(false);
  bar->setFloatable(false);
  filter_ = new QComboBox(this);
  filter_->setObjectName(QStringLiteral("ScriptLibraryFilter"));
  filter_->setToolTip(Tr("Фильтр сценариев"));
  // The filter items follow CatalogueFilterItems in order, so a combo index is the same index the
  // library state stores.
  for (const char* item : net::CatalogueFilterItems) filter_->addItem(Tr(item));
  filter_->setCurrentIndex(session_.Library().FilterIndex());
  bar->addWidget(filter_);
  bar->addSeparator();
  // This mirror action keeps its own caption but copies the command's tips. It runs the command
  // when triggered and follows the command's enabled state through changed.
  if (QAction* download = commands_.Action(CommandId::ScriptLibraryDownload)) {
    // The bar's button has the short caption "Скачать"; the menus keep the command's own.
    auto* shortened = bar->addAction(Tr("Скачать"));
    shortened->setObjectName(QStringLiteral("ScriptLibraryDownloadButton"));
    shortened->setToolTip(download->toolTip());
    shortened->setStatusTip(download->statusTip());
    shortened->setEnabled(download->isEnabled());
    connect(shortened, &QAction::triggered, this, [this] { commands_.Run(CommandId::ScriptLibraryDownload); });
    connect(download, &QAction::changed, shortened, [shortened, download] { shortened->setEnabled(download->isEnabled()); });
  }
  for (CommandId id : {CommandId::ScriptLibraryUpload, CommandId::ScriptLibraryReplace})
    if (QAction* action = commands_.Action(id)) bar->addAction(action);
  layout->addWidget(bar);

  model_ = new LibraryModel(session_, this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  // Sorting goes through SortRole, so the raw values from LibraryModel::data decide the order.
  sorted_->setSortRole(LibraryModel::SortRole);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("lvScriptLibrary"));
  list_->setModel(sorted_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  list_->verticalHeader()->setVisible(false);
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setSortingEnabled(true);
  list_->sortByColumn(RatingColumn, Qt::AscendingOrder);
  // One starting width per column, in column order.
  const int widths[shell::LibraryState::ColumnCount] = {82, 160, 110, 110, 60, 50, 140, 70, 60, 85, 70, 140, 220};
  for (int c = 0; c < shell::LibraryState::ColumnCount; ++c) list_->horizontalHeader()->resizeSection(c, widths[c]);
  empty_note_ = new QLabel(this);
  empty_note_->setObjectName(QStringLiteral("ScriptLibraryEmptyNote"));
  empty_note_->setWordWrap(true);
  empty_note_->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(empty_note_);
  layout->addWidget(list_, 1);

  connect(filter_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Changes made by Refresh, and the index the session already has, are ignored. Without this,
    // Refresh's setCurrentIndex would write the index back into the session.
    if (refreshing_ || index == session_.Library().FilterIndex()) return;
    session_.Library().SetFilterIndex(index);
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { TakeSelection(); });
  connect(list_, &QTableView::doubleClicked, this, [this] {
    // A double-click opens the properties only when the session is idle.
    if (session_.IsIdle()) commands_.Run(CommandId::ScriptLibraryView);
  });
  connect(list_, &QWidget::customContextMenuRequested, this, &LibraryPanel::ShowContextMenu);
  connect(&host_, &QtHost::SessionViewChanged, this, [this](shell::ViewId view) {
    if (view == shell::ViewId::Library || view == shell::ViewId::All) Refresh();
  });
  Refresh();
}

void LibraryPanel::RegisterCommands() {
  auto& c = commands_;
  auto& library = session_.Library();
  // Each handler forwards to the session's library state. Publishing, replacing and viewing also
  // receive EditProperties, so the state can show the properties form.
  c.SetHandler(CommandId::ScriptLibrary, [&library] { library.ToggleShown(); });
  c.SetHandler(CommandId::ScriptLibraryRefresh, [&library] { library.RefreshScriptLibrary(); });
  c.SetHandler(CommandId::ScriptLibraryDownload, [&library] { library.DownloadSelected(); });
  c.SetHandler(CommandId::ScriptLibraryUpload, [this, &library] { library.PublishScript(EditProperties); });
  c.SetHandler(CommandId::ScriptLibraryReplace, [this, &library] { library.ReplaceScript(EditProperties); });
  c.SetHandler(CommandId::ScriptLibraryDelete, [&library] { library.DeleteScriptEntry(); });
  c.SetHandler(CommandId::ScriptLibraryView, [this, &library] { library.ShowScriptProperties(EditProperties); });
  c.SetHandler(CommandId::ScriptLibraryRates, [this] { ShowRates(); });
  const CommandId rates[] = {CommandId::ScriptLibraryRate0, CommandId::ScriptLibraryRate1, CommandId::ScriptLibraryRate2,
                             CommandId::ScriptLibraryRate3, CommandId::ScriptLibraryRate4, CommandId::ScriptLibraryRate5};
  // The rate commands pass their values 0 to 5, and Hide rates with -1.
  for (int value = 0; value <= 5; ++value)
    c.SetHandler(rates[value], [&library, value] { library.RateSelected(value); });
  c.SetHandler(CommandId::ScriptLibraryHide, [&library] { library.RateSelected(-1); });
}

void LibraryPanel::ShowRates() {
  const auto rates = session_.Library().LoadSelectedRates();
  // An empty result opens no dialog.
  if (!rates) return;
  ScriptRatesDialog dialog(this, *rates);
  auto* header = dialog.List()->horizontalHeader();
  // The widths left by resizeColumnsToContents are the defaults for RestoreColumns, and a restored
  // width of 0 or less leaves that column as fitted.
  std::vector<int32_t> defaults;
  for (int i = 0; i < header->count(); ++i) defaults.push_back(header->sectionSize(i));
  session_.Reported("", [&] {
    const auto columns = session_.View().RestoreColumns(RatesSection, RatesListName, header->count(), defaults);
    for (int i = 0; i < static_cast<int>(columns.Widths.size()); ++i)
      if (columns.Widths[static_cast<size_t>(i)] > 0) header->resizeSection(i, columns.Widths[static_cast<size_t>(i)]);
  });
  dialog.exec();
  // The widths are read and saved after the dialog closes, however it was closed.
  shell::TListColumns columns;
  for (int i = 0; i < header->count(); ++i) columns.Widths.push_back(header->sectionSize(i));
  session_.Reported("Ошибка сохранения параметров программы!",
                    [&] { session_.View().SaveColumns(RatesSection, RatesListName, columns); });
}

void LibraryPanel::ShowContextMenu(const QPoint& pos) {
  QMenu menu(this);
  // Update runs first, so the menu items reflect the current command states.
  commands_.Update();
  commands_.FillMenu(&menu, LibraryContextMenu());
  // pos arrives in viewport coordinates and must be mapped to the screen for the popup.
  menu.exec(list_->viewport()->mapToGlobal(pos));
}

void LibraryPanel::TakeSelection() {
  if (refreshing_) return;
  const auto rows = list_->selectionModel()->selectedRows();
  // The proxy row is mapped back to the source row, so the session gets the entry index whatever
  // the sort: if view row 0 shows entry 5, Select receives 5. No selection sends -1.
  session_.Library().Select(rows.isEmpty() ? -1 : sorted_->mapToSource(rows.front()).row());
  emit SelectionChanged();
}

void LibraryPanel::SelectEntry(int entry) {
  // An out-of-range entry, including -1, only clears the selection.
  if (entry < 0 || entry >= model_->rowCount()) {
    list_->clearSelection();
    return;
  }
  const QModelIndex index = sorted_->mapFromSource(model_->index(entry, 0));
  // This selection change reaches TakeSelection, which does nothing while refreshing_ is raised.
  list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(index);
}

void LibraryPanel::Refresh() {
  // refreshing_ is a counter rather than a flag, so a nested Refresh does not lower the guard
  // early.
  ++refreshing_;
  setVisible(session_.Library().Shown());
  filter_->setCurrentIndex(session_.Library().FilterIndex());
  // The model is reset before SelectEntry runs, because SelectEntry checks the entry against the
  // new row count.
  model_->Refresh();
  // An empty list says what to do: set the address first, or load the catalogue again.
  const bool no_address = session_.Settings().Network.CatalogUrl.empty();
  empty_note_->setText(no_address ? Tr("Адрес online-каталога не задан: укажите его на странице «Адреса "
                                                   "сервисов» окна «Параметры» (меню «Файл»).")
                                  : Tr("Каталог пуст. Загрузите его командой «Обновить» в контекстном меню "
                                                   "этого списка."));
  // The note shows only when the list is empty.
  empty_note_->setVisible(model_->rowCount() == 0);
  const int selected = session_.Library().Selected();
  if (selected >= 0) SelectEntry(selected);
  --refreshing_;
  // Selection changes made during the refresh were not reported, so one notice goes out here.
  emit SelectionChanged();
}

}  // namespace kelmora::gui
