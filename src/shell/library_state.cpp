/*
 * Keeps the online script catalogue as a front end shows it: the list of entries, the selected
 * row, and the text of each cell. Each action builds a catalogue client from the session's
 * settings and identity, and runs its network call inside Session::Reported under a BusyGuard.
 * Reported returns false once a failure has been shown. After a call succeeds, the action updates
 * entries_ and selected_ and tells the host through ViewChanged(ViewId::Library). Whether the
 * library is shown, and which filter it uses, live in the session's main view and are written as
 * view switches; changing either one reloads the list. Publishing, replacing and deleting change
 * the local list without a reload; rating reloads the list.
 */
#include "shell/library_state.h"

#include <chrono>

#include <fmt/format.h>

#include "net/languages.h"
#include "shell/languages.h"
#include "shell/network_state.h"
#include "shell/script_state.h"
#include "shell/session.h"
#include "shell/switches.h"
#include "support/error.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

// Publishing and replacing both use this as their busy text while saving. PublishFailure is the
// outer failure message for publishing, replacing and deleting.
constexpr const char* SaveStatus = "Сохранение сценария в базе данных...";
constexpr const char* PublishFailure = "Ошибка публикации online-сценария!";

// Gives the system clock in whole seconds since the epoch. Publishing and replacing use it to
// stamp a row's Created time, so the row shows a time without reloading the catalogue.
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// PutCatalogueScript of the current script's lines (joined with CR LF); -1 after a shown failure.
int32_t SaveScript(Session& session, const net::TCatalogueClient& client, const net::tScriptData& data) {
  // Stays -1 unless PutCatalogueScript runs and assigns it; callers treat any id <= 0 as a failed
  // save and change nothing.
  int32_t id = -1;
  const std::string text = support::Join(session.Script().Lines(), "\r\n");
  session.Reported("Ошибка сохранения online-сценария в базе данных!",
                   [&] { id = net::PutCatalogueScript(client, data, text); });
  return id;
}

}  // namespace

// The captions follow the case numbers in Cell: index 0 is "Тип", 7 is "Рейтинг" and 12 is
// "Комментарии", making 13 columns.
const char* const LibraryState::ColumnCaptions[ColumnCount] = {
    "Тип",    "Название",    "Автор",    "Программа", "Версия",      "Язык",       "Создан",
    "Рейтинг", "Оценок",     "Ваша оценка", "Загрузок", "Последняя", "Комментарии"};

LibraryState::LibraryState(Session& session) : session_(session) {}

// Any row out of range, -1 included, clears the selection. For example, row 5 with 3 entries gives
// -1.
void LibraryState::Select(int row) { selected_ = row >= 0 && row < static_cast<int>(entries_.size()) ? row : -1; }

// The pointer points into entries_. Any clear, push_back or erase makes it invalid, so callers
// copy the Id or row before they change the list.
const net::tScriptInfo* LibraryState::SelectedEntry() const {
  return selected_ >= 0 && selected_ < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(selected_)]
                                                                         : nullptr;
}

bool LibraryState::Shown() const { return session_.MainView().ScriptLibraryOn; }

// The flag is flipped and stored first, so that the refresh sees the new state. Hiding the library
// also refreshes it, which empties the list, because entries are loaded only while the library is
// shown.
void LibraryState::ToggleShown() {
  session_.MainView().ScriptLibraryOn = !Shown();
  session_.WriteViewSwitch("ScriptLibraryOn", Shown() ? 1 : 0);
  RefreshScriptLibrary();
}

// A stored value outside [0, CatalogueFilterCount) falls back to the default filter instead of
// reaching the request.
int LibraryState::FilterIndex() const {
  const int index = session_.MainView().ScriptLibraryFilter;
  return index >= 0 && index < net::CatalogueFilterCount ? index : net::DefaultCatalogueFilter;
}

// An invalid index is ignored: the stored value and the list stay unchanged.
void LibraryState::SetFilterIndex(int index) {
  if (index < 0 || index >= net::CatalogueFilterCount) return;
  session_.MainView().ScriptLibraryFilter = index;
  session_.WriteViewSwitch("ScriptLibraryFilter", index);
  RefreshScriptLibrary();
}

// With SwitchNoLanguage the base language is used; otherwise the language stored in the main view
// is used.
int LibraryState::Language() const {
  return session_.HasSwitch(SwitchNoLanguage) ? net::BaseLanguage : session_.MainView().Language;
}

// A new client is built for each request, so edited network settings or a changed identity apply
// to the next call.
net::TCatalogueClient LibraryState::Client() {
  net::TCatalogueClient client;
  client.BaseUrl = session_.Settings().Network.CatalogUrl;
  client.Identity = session_.UserIdentity();
  client.Http = session_.Network().RequestSettings(session_.Settings().Network);
  return client;
}

// Reloads the list and keeps the previous selection by Id rather than by row. The old entry
// pointer dies at clear(), so the Id and whether a row was selected are copied first. If no
// reloaded entry has that Id, nothing is selected.
void LibraryState::RefreshScriptLibrary() {
  BusyGuard busy(session_, "Загрузка online-каталога сценариев...");
  const net::tScriptInfo* kept = Shown() ? SelectedEntry() : nullptr;
  const int32_t id = kept ? kept->Id : -1;
  const bool had_selection = kept != nullptr;
  entries_.clear();
  selected_ = -1;
  if (Shown()) {
    session_.Reported("Ошибка загрузки каталога online-сценариев!", [&] {
      // Entries are appended in the order the callback delivers them; FilterIndex() - 1 is passed,
      // so filter 0 sends -1.
      net::LoadScriptCatalogue(Client(), FilterIndex() - 1, Language(),
                               [&](net::tScriptInfo info) { entries_.push_back(std::move(info)); });
    });
    if (had_selection)
      for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Id == id) {
          selected_ = static_cast<int>(i);
          break;
        }
  }
  // The view is told of the change even after a failed load or while hidden, so it always redraws
  // the emptied or new list.
  session_.GetHost().ViewChanged(ViewId::Library);
}

// Only a selected entry marked Compatible can be downloaded. A failed request, or a fetch that
// returns no lines, leaves the current script untouched.
bool LibraryState::DownloadSelected() {
  const net::tScriptInfo* entry = SelectedEntry();
  if (!entry || !entry->Compatible) return false;
  const int32_t id = entry->Id;
  BusyGuard busy(session_, "Скачивание сценария из online-каталога...");
  std::optional<std::vector<std::string>> lines;
  if (!session_.Reported("Ошибка загрузки online-сценария!", [&] { lines = net::FetchCatalogueScript(Client(), id); }) ||
      !lines)
    return false;
  // The downloaded lines replace the script, which is then saved and its view redrawn, in that
  // order.
  session_.Script().ReplaceLines(std::move(*lines));
  session_.Script().SaveCurrentScript();
  session_.Script().RefreshScriptView();
  return true;
}

// The dialog gets the data, true, and CheckProperties as its check. The data is overwritten only
// when the dialog returns a result; on cancel it stays as it was.
bool LibraryState::Edit(net::tScriptData& data, const EditProperties& edit) {
  const auto result = edit(data, true, [this](const net::tScriptData& d) { return CheckProperties(d); });
  if (!result) return false;
  data = *result;
  return true;
}

// Returns the name of the field to correct ("title" or "author"), or nullopt when all checks pass.
// The checks run in order: empty title, uniqueness on the server, then empty author. The title is
// trimmed before it is checked and sent.
std::optional<std::string> LibraryState::CheckProperties(const net::tScriptData& data) {
  Host& host = session_.GetHost();
  const std::string title(support::Trim(data.Title));
  if (title.empty()) {
    host.ShowError("Название сценария должно быть указано обязательно!");
    return "title";
  }
  bool free = false;
  bool checked = false;
  {
    // The inner block ends the BusyGuard before any of the error messages below are shown.
    BusyGuard busy(session_);
    checked = session_.Reported("Ошибка проверки уникальности online-сценария!",
                                [&] { free = net::CheckScriptTitle(Client(), data.Id, title); });
  }
  // A check that failed has said so; it tells nothing about the title.
  if (!checked) return "title";
  if (!free) {
    host.ShowError("Сценарий с таким названием уже существует!\rВыберите другое название.");
    return "title";
  }
  if (support::Trim(data.Author).empty()) {
    host.ShowError("Имя автора должно быть указано обязательно!");
    return "author";
  }
  return std::nullopt;
}

// Nothing is added if the edit is cancelled or the save returns an id <= 0. After a save succeeds,
// the new row is built locally from the identity and the edited data, appended, and selected.
bool LibraryState::PublishScript(const EditProperties& edit) {
  bool published = false;
  session_.Reported(PublishFailure, [&] {
    // A new script is in the language the interface shows (Russian unless a translation is chosen).
    const int language = session_.HasSwitch(SwitchNoLanguage) ? net::BaseLanguage
                                                              : ChooseLanguage(session_, support::ExecutableDir()).Active.Lcid;
    net::tScriptData data = net::NewScriptData(session_.UserIdentity(), language);
    if (!Edit(data, edit)) return;
    BusyGuard busy(session_, SaveStatus);
    const int32_t id = SaveScript(session_, Client(), data);
    if (id <= 0) return;
    const net::TUserIdentity identity = session_.UserIdentity();
    net::tScriptInfo info;
    info.Id = id;
    info.AppName = ProgramName;
    info.AppVer = identity.AppVer;
    net::ApplyScriptData(info, data);
    info.AuthorMail = identity.UserMail;
    info.Created = NowSeconds();
    // The user has just published this script, so the row is marked as theirs, editable and
    // compatible without asking the server.
    info.Mine = info.Editable = info.Compatible = true;
    entries_.push_back(std::move(info));
    selected_ = static_cast<int>(entries_.size()) - 1;
    published = true;
    session_.GetHost().ViewChanged(ViewId::Library);
  });
  return published;
}

// Saves the edited properties of the selected editable entry and updates that row in place with
// the id the server returns.
bool LibraryState::ReplaceScript(const EditProperties& edit) {
  bool replaced = false;
  session_.Reported(PublishFailure, [&] {
    const net::tScriptInfo* entry = SelectedEntry();
    if (!entry || !entry->Editable) return;
    // The row index is copied so the same row can be updated after the save; entries_ is not
    // changed in between.
    const int row = selected_;
    net::tScriptData data = net::ToScriptData(*entry);
    if (!Edit(data, edit)) return;
    // The entry's Id is restored after editing, so the save targets the existing script whatever
    // the dialog returned.
    data.Id = entry->Id;
    BusyGuard busy(session_, SaveStatus);
    const int32_t id = SaveScript(session_, Client(), data);
    if (id <= 0) return;
    net::tScriptInfo& info = entries_[static_cast<size_t>(row)];
    info.Id = id;
    info.AppVer = session_.UserIdentity().AppVer;
    info.Created = NowSeconds();
    net::ApplyScriptData(info, data);
    replaced = true;
    session_.GetHost().ViewChanged(ViewId::Library);
  });
  return replaced;
}

bool LibraryState::DeleteScriptEntry() {
  bool deleted = false;
  session_.Reported(PublishFailure, [&] {
    const net::tScriptInfo* entry = SelectedEntry();
    if (!entry || !entry->Editable) return;
    const int row = selected_;
    // The confirmation defaults to "no" (false).
    if (!session_.GetHost().AskYesNo(MessageKind::Confirmation,
                                     fmt::format("Вы действительно хотите удалить сценарий \"{}\"?", entry->Title), false))
      return;
    const net::tScriptData data = net::ToScriptData(*entry);
    BusyGuard busy(session_, "Удаление сценария из базы данных...");
    int32_t result = -1;
    // RemoveCatalogueScript must return exactly 0 for the row to be removed; any other result
    // leaves the list as it was.
    if (!session_.Reported("Ошибка удаления online-сценария из базы данных!",
                           [&] { result = net::RemoveCatalogueScript(Client(), data); }) ||
        result != 0)
      return;
    entries_.erase(entries_.begin() + row);
    selected_ = -1;
    deleted = true;
    session_.GetHost().ViewChanged(ViewId::Library);
  });
  return deleted;
}

// Accepts values from -1 to 5. Only a positive value asks for a comment, and cancelling that
// prompt sends nothing. For 0 and -1, empty notes are sent.
bool LibraryState::RateSelected(int value) {
  const net::tScriptInfo* entry = SelectedEntry();
  if (!entry || value < -1 || value > 5) return false;
  const int32_t id = entry->Id;
  std::string notes;
  if (value > 0) {
    const auto answer = session_.GetHost().PromptText("Комментарий", "Вы можете оставить свой комментарий:", "");
    if (!answer) return false;
    notes = *answer;
  }
  bool sent = false;
  {
    BusyGuard busy(session_, "Отправка оценки на сервер...");
    session_.Reported("Ошибка сохранения оценки online-сценария!",
                      [&] { sent = net::SendScriptRate(Client(), id, value, Language(), notes); });
  }
  // After a rating is sent, the list is reloaded so the rating columns show the server's new
  // figures.
  if (sent) RefreshScriptLibrary();
  return sent;
}

void LibraryState::ShowScriptProperties(const EditProperties& show) {
  session_.Reported("Ошибка просмотра свойств online-сценария!", [&] {
    const net::tScriptInfo* entry = SelectedEntry();
    if (!entry) return;
    // The dialog is opened with false, and its check answers "title" for any data; the result is
    // ignored.
    show(net::ToScriptData(*entry), false, [](const net::tScriptData&) { return std::optional<std::string>("title"); });
  });
}

// Returns nullopt when nothing is selected, or when the load does not assign a result.
std::optional<std::vector<net::TScriptRate>> LibraryState::LoadSelectedRates() {
  const net::tScriptInfo* entry = SelectedEntry();
  if (!entry) return std::nullopt;
  const int32_t id = entry->Id;
  BusyGuard busy(session_, "Загрузка списка оценок...");
  std::optional<std::vector<net::TScriptRate>> rates;
  session_.Reported("Ошибка просмотра оценок online-сценария!", [&] { rates = net::LoadScriptRates(Client(), id); });
  return rates;
}

std::string LibraryState::Cell(const net::tScriptInfo& info, int column) const {
  switch (column) {
    case 0: return info.Mine ? "Мой" : "Общий";
    case 1: return info.Title;
    case 2: return info.Author;
    case 3: return info.Universal ? "Универсальный" : info.AppName;
    case 4: return info.AppVer;
    case 5: return net::LanguageAbbreviation(info.Lcid);
    case 6: return net::FormatLocalTime(info.Created);
    case 7: {
      // "%.3n": three decimals with the thousands separated by blanks.
      const std::string text = support::FormatFixed(info.Rating, 3, session_.DecimalSeparator());
      // Without a separator, the whole text counts as the integer part.
      size_t point = text.find(session_.DecimalSeparator());
      if (point == std::string::npos) point = text.size();
      const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
      std::string grouped = text.substr(0, first);
      // Inserts a blank before each digit that starts a group of three, counting back from the
      // separator. For example, "-1234567.125" gives first = 1 and point = 8; blanks go in before
      // i = 2 and i = 5, producing "-1 234 567.125".
      for (size_t i = first; i < point; ++i) {
        if (i > first && (point - i) % 3 == 0) grouped += ' ';
        grouped += text[i];
      }
      grouped += std::string_view(text).substr(point);
      return grouped;
    }
    case 8: return std::to_string(info.RatesCount);
    // A negative MyRate shows "Скрытый", zero shows an empty cell, and any other value shows the
    // number.
    case 9: return info.MyRate < 0 ? "Скрытый" : info.MyRate == 0 ? std::string() : std::to_string(info.MyRate);
    case 10: return std::to_string(info.Downloads);
    case 11: return net::FormatLocalTime(info.LastDownload);
    case 12: return info.Descr;
    default: return {};
  }
}

}  // namespace kelmora::shell
