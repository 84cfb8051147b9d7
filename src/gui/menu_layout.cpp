/*
 * Describes the application's menu bar, context menus and button rows as static lists of MenuItem,
 * and answers where each command is offered. Submenus are bracketed by SubBegin and SubEnd items,
 * and separators and submenu markers carry C::Count as their id. Each list is built on its first
 * use into a function-local static and then returned by reference. Several places reuse main-menu
 * items looked up by caption, so renaming a main-menu caption changes those places too.
 * CommandMenuPath searches the main menus first and the places second, and CommandTableTsv joins
 * its result with the command registry into one tab-separated table.
 */
#include "gui/menu_layout.h"

#include <algorithm>

#include "gui/qt_text.h"

namespace kelmora::gui {

namespace {

using C = shell::CommandId;

// A plain command item carries no caption of its own.
MenuItem Cmd(C id) { return {MenuItem::Command, id, nullptr}; }
// A command shown under another caption in this menu.
MenuItem Cmd(C id, const char* caption) { return {MenuItem::Command, id, caption}; }
// Separators and submenu markers use C::Count as the id, which no Command item uses.
MenuItem Sep() { return {MenuItem::Separator, C::Count, nullptr}; }
MenuItem Sub(const char* caption) { return {MenuItem::SubBegin, C::Count, caption}; }
MenuItem End() { return {MenuItem::SubEnd, C::Count, nullptr}; }

// Shared by the main menu and the draws context menu; each Sub must be closed by an End, because
// CollectPaths pops its path at every SubEnd.
std::vector<MenuItem> DrawsMenu() {
  return {Cmd(C::DrawsInfo), Sep(), Cmd(C::DrawsDownload), Sub("Автозагрузка при запуске программы"),
          Cmd(C::AutoDownload0), Cmd(C::AutoDownload1), Cmd(C::AutoDownload2), End(), Sep(),
          Cmd(C::DrawsImport), Cmd(C::DrawsExport), Cmd(C::DrawsXlsExport), Sep(), Cmd(C::DrawsAdd),
          Cmd(C::DrawsEdit), Cmd(C::DrawsDel), Cmd(C::DrawsDelRepeated), Sep(), Cmd(C::DrawsSorted)};
}

// CombsContextMenu builds on this list and appends the stake commands after a separator.
std::vector<MenuItem> CombsMenu() {
  return {Cmd(C::CombsInfo), Cmd(C::CombsCheckNums), Cmd(C::CombsFindInDraws), Sep(), Cmd(C::CombsGen),
          Cmd(C::CombsDelExists), Cmd(C::CombsDelSelected), Sep(), Cmd(C::CombsCopy), Cmd(C::CombsPaste),
          Cmd(C::CombsSelectAll), Sep(), Cmd(C::CombsOpen), Cmd(C::CombsSave), Cmd(C::CombsUndo), Sep(),
          Cmd(C::CombsXlsExport)};
}

// The push order is the menu bar order, and MainMenuItems finds menus by these captions, so
// "Ставки", "Рейтинг", "Регуляры" and "Сценарий" must match the lookups in BuildPlaces.
std::vector<MenuDef> BuildMainMenus() {
  std::vector<MenuDef> menus;
  menus.push_back({"Файл", {Cmd(C::EditConfig), Cmd(C::EditShredding), Cmd(C::EditProxy), Sep(), Cmd(C::ExitProgram)}});
  menus.push_back({"Архив тиражей", DrawsMenu()});
  menus.push_back({"Комбинации", CombsMenu()});
  menus.push_back({"Статистика",
                   {Cmd(C::FiltersManager), Cmd(C::FiltersReset), Cmd(C::FiltersInfo), Sep(),
                    Cmd(C::DrawsStatExportToExcel), Sep(), Cmd(C::AnalyzeRepeats), Cmd(C::TotalSumCombs)}});
  // StakesCheckLine is also listed under "Сценарий", so its menu path names both places, joined by
  // "; ".
  menus.push_back({"Ставки",
                   {Cmd(C::StakeAdd), Cmd(C::StakeAddRandom), Cmd(C::StakeAddSelected), Cmd(C::StakeAddAll), Sep(),
                    Cmd(C::SystemStakeFilter), Cmd(C::SystemStakeAll), Sep(), Cmd(C::StakeDel), Cmd(C::StakeFilter),
                    Cmd(C::StakeClear), Sep(), Cmd(C::StakesGraphDraws), Cmd(C::StakesXlsExport),
                    Cmd(C::StakesCheckManual), Sep(), Cmd(C::LogStakes), Cmd(C::LogStakesDelete),
                    Cmd(C::StakesScroll), Cmd(C::StakesCheckLine)}});
  menus.push_back({"Рейтинг",
                   {Cmd(C::StakesGraphOverlap), Cmd(C::StakesGraphProfits), Cmd(C::RatingsGraphOverlap), Sep(),
                    Sub("Эффективность (столбцы E0..n)"), Cmd(C::RatingsEffMode0), Cmd(C::RatingsEffMode1),
                    Cmd(C::RatingsEffMode2), End(), Sep(), Cmd(C::RatingsRefresh), Cmd(C::RatingsToScript),
                    Cmd(C::RatingsValidate), Sep(),
                    Cmd(C::RatingsExport), Cmd(C::RatingsXlsExport)}});
  menus.push_back({"Регуляры",
                   {Cmd(C::TablesAdd), Cmd(C::TablesDel), Sep(), Cmd(C::TablesStakeAdd), Cmd(C::TablesStakeTest)}});
  // The entry "Системы" is never shown; its commands live in the systems list's context menu.
  menus.push_back({"Системы", {}});
  // "Оценить" is nested inside "Online-каталог сценариев", and the two End items close the inner
  // submenu and then the outer one, so ScriptLibraryRate1's path is "Сценарий > Online-каталог
  // сценариев > Оценить".
  menus.push_back({"Сценарий",
                   {Cmd(C::ScriptOpen), Cmd(C::ScriptSave), Sep(), Sub("Online-каталог сценариев"),
                    Cmd(C::ScriptLibrary), Sep(), Cmd(C::ScriptLibraryDownload), Cmd(C::ScriptLibraryView),
                    Cmd(C::ScriptLibraryUpload), Cmd(C::ScriptLibraryReplace), Cmd(C::ScriptLibraryDelete), Sep(),
                    Sub("Оценить"), Cmd(C::ScriptLibraryRate1), Cmd(C::ScriptLibraryRate2),
                    Cmd(C::ScriptLibraryRate3), Cmd(C::ScriptLibraryRate4), Cmd(C::ScriptLibraryRate5), Sep(),
                    Cmd(C::ScriptLibraryRate0), End(), Cmd(C::ScriptLibraryHide), Cmd(C::ScriptLibraryRates), Sep(),
                    Cmd(C::ScriptLibraryRefresh), End(), Sep(), Cmd(C::ScriptAdd), Cmd(C::ScriptEmpty),
                    Cmd(C::ScriptLoad), Cmd(C::ScriptClone), Cmd(C::ScriptEdit), Cmd(C::ScriptDel), Cmd(C::ScriptClr),
                    Sep(), Cmd(C::ScriptUp), Cmd(C::ScriptDown), Sep(), Cmd(C::ScriptRun), Cmd(C::ScriptTest),
                    Cmd(C::ScriptStop), Sep(), Cmd(C::LogToggle), Cmd(C::LogsDelete), Cmd(C::StakesCheckLine)}});
  menus.push_back({"Вид",
                   {Cmd(C::TabGraps), Cmd(C::TabCard), Cmd(C::TabLayout), Cmd(C::TabWeek), Cmd(C::TabTables),
                    Cmd(C::SystemsOn, "Вкладка \"Системы\""), Sep(), Cmd(C::ViewColorDraws), Cmd(C::ViewColorCombs), Cmd(C::ViewColorCard),
                    Cmd(C::ViewColorCardSequences), Cmd(C::ViewShemaGradient)}});
  menus.push_back({"Справка",
                   {Cmd(C::GetHelp), Sep(), Cmd(C::OpenLotoSite), Cmd(C::urlMainSite), Cmd(C::urlBlog), Cmd(C::urlYT),
                    Cmd(C::urlAuthText), Cmd(C::urlVK), Cmd(C::urlOK), Cmd(C::urlAuthSite), Cmd(C::urlTG), Sep(),
                    Cmd(C::AutoSelfUpdate), Cmd(C::CheckUpdate), Sep(), Cmd(C::About)}});
  return menus;
}

}  // namespace

const std::vector<MenuDef>& MainMenus() {
  // The function-local static is initialised on the first call only, and later calls return the
  // same vector.
  static const std::vector<MenuDef> menus = BuildMainMenus();
  return menus;
}

const std::vector<MenuItem>& DrawsContextMenu() {
  static const std::vector<MenuItem> items = DrawsMenu();
  return items;
}

const std::vector<MenuItem>& StatsTableContextMenu() {
  static const std::vector<MenuItem> items = {Cmd(C::StatFilter_Include), Cmd(C::StatFilter_Exclude), Sep(),
                                              Cmd(C::DrawsStatCalc), Sep(), Cmd(C::DrawsStatExportToExcel), Sep(),
                                              Cmd(C::DrawsStatePrefetchsEnabled)};
  return items;
}

const std::vector<MenuItem>& StatsChartContextMenu() {
  static const std::vector<MenuItem> items = {Cmd(C::DrawsStatShowTotalLine)};
  return items;
}

const std::vector<MenuItem>& CombsContextMenu() {
  // The lambda runs once to fill the static: the combinations menu, a separator, then the seven
  // stake, system and table commands.
  static const std::vector<MenuItem> items = [] {
    std::vector<MenuItem> menu = CombsMenu();
    menu.push_back(Sep());
    for (C id : {C::StakeAdd, C::StakeAddRandom, C::StakeAddSelected, C::StakeAddAll, C::SystemStakeFilter,
                 C::SystemStakeAll, C::TablesAdd})
      menu.push_back(Cmd(id));
    return menu;
  }();
  return items;
}

const std::vector<MenuItem>& LibraryContextMenu() {
  // A list separate from the catalogue submenu under "Сценарий": here ScriptLibraryHide sits
  // inside "Оценить", so a change to one list does not reach the other.
  static const std::vector<MenuItem> menu = {
      Cmd(C::ScriptLibrary), Sep(), Cmd(C::ScriptLibraryDownload), Cmd(C::ScriptLibraryView), Sep(),
      Cmd(C::ScriptLibraryUpload), Cmd(C::ScriptLibraryReplace), Cmd(C::ScriptLibraryDelete), Sep(), Sub("Оценить"),
      Cmd(C::ScriptLibraryRate1), Cmd(C::ScriptLibraryRate2), Cmd(C::ScriptLibraryRate3), Cmd(C::ScriptLibraryRate4),
      Cmd(C::ScriptLibraryRate5), Sep(), Cmd(C::ScriptLibraryHide), Sep(), Cmd(C::ScriptLibraryRate0), End(), Sep(),
      Cmd(C::ScriptLibraryRates), Sep(), Cmd(C::ScriptLibraryRefresh)};
  return menu;
}

const std::vector<MenuItem>& SystemsContextMenu() {
  static const std::vector<MenuItem> items = {Cmd(C::SystemsRefresh), Cmd(C::SystemsDownload), Sep(),
                                              Cmd(C::SystemsAdd),     Cmd(C::SystemsProp),     Cmd(C::SystemsDel),
                                              Sep(),                  Cmd(C::SystemStakeFilter), Cmd(C::SystemStakeAll)};
  return items;
}

namespace {

std::vector<MenuItem> Cmds(std::initializer_list<C> ids) {
  std::vector<MenuItem> items;
  // In this shorthand C::Count stands for a separator, as in the script buttons; it cannot make
  // submenus.
  for (C id : ids) items.push_back(id == C::Count ? Sep() : Cmd(id));
  return items;
}

const std::vector<MenuItem>& MainMenuItems(const char* caption) {
  for (const MenuDef& def : MainMenus())
    if (std::string_view(def.Caption) == caption) return def.Items;
  static const std::vector<MenuItem> none;
  return none;
}

std::vector<PlaceDef> BuildPlaces() {
  // The stakes context menu copies the "Ставки" items and adds TablesStakeAdd after a separator.
  std::vector<MenuItem> stakes_menu = MainMenuItems("Ставки");
  stakes_menu.push_back(Sep());
  stakes_menu.push_back(Cmd(C::TablesStakeAdd));
  // A place's caption becomes the command's path text when the command is in no main menu.
  return {
      {Place::DrawsButtons, "Страница \"Архив тиражей\": кнопки", Cmds({C::DrawsDownload, C::DrawsAdd, C::DrawsDel})},
      {Place::DrawsMenu, "Контекстное меню списка тиражей", DrawsContextMenu()},
      {Place::CombsButtons, "Страница \"Комбинации\": кнопки",
       Cmds({C::CombsGen, C::CombsOpen, C::CombsSave, C::CombsUndo})},
      {Place::CombsMenu, "Контекстное меню списка комбинаций", CombsContextMenu()},
      {Place::StatsButtons, "Страница \"Статистика\": кнопки", Cmds({C::DrawsStatCalc, C::FiltersManager})},
      {Place::StatsTableMenu, "Контекстное меню таблицы статистики", StatsTableContextMenu()},
      {Place::StatsChartMenu, "Контекстное меню графика статистики", StatsChartContextMenu()},
      {Place::GraphsButtons, "Страница \"Графики\": кнопки", Cmds({C::DrawsGraphDraw})},
      {Place::CardButtons, "Страница \"Карта\": кнопки",
       Cmds({C::CardFilter_Include, C::CardFilter_Exclude, C::CardXlsExport})},
      {Place::CardMenu, "Контекстное меню карты тиражей",
       Cmds({C::CardFilter_Include, C::CardFilter_Exclude, C::CardXlsExport, C::ViewColorCard,
             C::ViewColorCardSequences})},
      {Place::LayoutButtons, "Страница \"Схема\": кнопки",
       Cmds({C::LayoutCalc, C::LayoutFilter_Include, C::LayoutFilter_Exclude})},
      {Place::LayoutListsButtons, "Страница \"Схема\": кнопка таблиц сравнения", Cmds({C::LayoutCmpCalc})},
      {Place::LayoutMenu, "Контекстное меню схемы",
       Cmds({C::LayoutFilter_Include, C::LayoutFilter_Exclude, C::LayoutXlsExport, C::ViewShemaGradient})},
      {Place::WeekButtons, "Страница \"Неделя\": кнопки",
       Cmds({C::WeekStatCalc, C::WeekFilter_Include, C::WeekFilter_Exclude, C::ViewWeekChartMode,
             C::ViewWeekChartType})},
      {Place::WeekMenu, "Контекстное меню таблицы дней недели",
       Cmds({C::WeekFilter_Include, C::WeekFilter_Exclude, C::ViewWeekChartMode, C::ViewWeekChartType})},
      {Place::StakesMenu, "Контекстное меню списка ставок", stakes_menu},
      {Place::RatingMenu, "Контекстное меню рейтинга", MainMenuItems("Рейтинг")},
      {Place::TablesMenu, "Контекстное меню регулярных ставок", MainMenuItems("Регуляры")},
      {Place::SystemsMenu, "Контекстное меню списка систем", SystemsContextMenu()},
      {Place::ScriptButtons, "Страница \"Сценарий\": кнопки",
       Cmds({C::ScriptOpen, C::ScriptSave, C::Count, C::ScriptAdd, C::ScriptEdit, C::ScriptDel, C::Count, C::ScriptRun,
             C::ScriptTest, C::ScriptStop})},
      {Place::ScriptMenu, "Контекстное меню сценария", MainMenuItems("Сценарий")},
      {Place::LibraryButtons, "Online-каталог сценариев: кнопки",
       Cmds({C::ScriptLibraryDownload, C::ScriptLibraryUpload, C::ScriptLibraryReplace})},
      {Place::LibraryMenu, "Контекстное меню online-каталога сценариев", LibraryContextMenu()},
  };
}

// The submenu path of each command in these items, "; " between several places.
void CollectPaths(std::span<const MenuItem> items, std::vector<std::string>& stack, C id, std::string& out) {
  // The caller seeds stack with the menu caption: SubBegin pushes a caption, SubEnd pops one, and
  // at a match the stack is joined with " > ", e.g. "Архив тиражей > Автозагрузка при запуске
  // программы" for AutoDownload1.
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.Type == MenuItem::SubBegin) {
      stack.emplace_back(item.Caption);
    } else if (item.Type == MenuItem::SubEnd) {
      stack.pop_back();
    } else if (item.Type == MenuItem::Command && item.Id == id) {
      std::string path;
      for (const auto& part : stack) {
        if (!path.empty()) path += " > ";
        path += part;
      }
      if (!out.empty()) out += "; ";
      out += path;
    }
  }
}

}  // namespace

const std::vector<PlaceDef>& Places() {
  static const std::vector<PlaceDef> places = BuildPlaces();
  return places;
}

const std::vector<MenuItem>& PlaceItems(Place place) {
  // A linear search over the places; an unknown place gives the empty static list.
  for (const PlaceDef& def : Places())
    if (def.Id == place) return def.Items;
  static const std::vector<MenuItem> none;
  return none;
}

std::string CommandMenuPath(C id) {
  std::string out;
  for (const MenuDef& def : MainMenus()) {
    // Each main menu starts a fresh stack holding only its own caption.
    std::vector<std::string> stack{def.Caption};
    CollectPaths(def.Items, stack, id, out);
  }
  // The places are consulted only for a command that is in no main menu; SystemsRefresh, for
  // instance, yields "Контекстное меню списка систем".
  if (!out.empty()) return out;
  for (const PlaceDef& place : Places()) {
    // The match checks every Command item in the place but records only the place caption, not a
    // submenu path.
    const bool offered = std::any_of(place.Items.begin(), place.Items.end(), [id](const MenuItem& item) {
      return item.Type == MenuItem::Command && item.Id == id;
    });
    if (!offered) continue;
    if (!out.empty()) out += "; ";
    out += place.Caption;
  }
  return out;
}

const char* CommandAreaCaption(shell::CommandArea area) {
  using A = shell::CommandArea;
  switch (area) {
    case A::File: return "Файл";
    case A::Draws: return "Архив тиражей";
    case A::Combs: return "Комбинации";
    case A::Stats: return "Статистика";
    case A::Stakes: return "Ставки";
    case A::Rating: return "Рейтинг";
    case A::Tables: return "Регуляры";
    case A::Systems: return "Системы";
    case A::Script: return "Сценарий";
    case A::View: return "Вид";
    case A::Help: return "Справка";
    case A::Page: return "Страницы";
  }
  // Returned only for a value outside the listed areas.
  return "";
}

namespace {

// A menu path ("Архив тиражей > Автозагрузка ...; Контекстное меню ...") part by part.
std::string TranslatedPath(const std::string& path) {
  std::string out;
  size_t start = 0;
  // The path is cut at each " > " or "; ", whichever comes first: "A > B; C" becomes TrU("A"), " >
  // ", TrU("B"), "; ", TrU("C").
  while (start <= path.size()) {
    const size_t greater = path.find(" > ", start), semicolon = path.find("; ", start);
    const size_t end = std::min(greater, semicolon);
    out += TrU(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    // The separator is copied unchanged: three characters for " > " and two for "; ".
    out += path.substr(end, end == greater ? 3 : 2);
    start = end + (end == greater ? 3 : 2);
  }
  return out;
}

}  // namespace

std::string CommandTableTsv() {
  // A header row, then one row per registered command with five tab-separated columns.
  std::string out = TrU("Команда\tЗаголовок\tКлавиши\tКатегория\tМеню\n");
  for (const auto& c : shell::Commands()) {
    // The name and the shortcut are written as they are; the caption, the category and the menu
    // path go through translation.
    out += c.Name;
    out += '\t';
    out += TrU(c.Caption);
    out += '\t';
    out += c.Shortcut;
    out += '\t';
    out += TrU(CommandAreaCaption(c.Area));
    out += '\t';
    out += TranslatedPath(CommandMenuPath(c.Id));
    out += '\n';
  }
  return out;
}

}  // namespace kelmora::gui
