#pragma once
// Configuration section "NETWORK": the addresses of the outside services and the identity sent to
// the vendor's catalogue. Every address is empty by default: the program names no service of its
// own accord.

#include <string>
#include <string_view>

#include "support/ini_file.h"

namespace kelmora::shell {

inline constexpr const char* NetworkSection = "NETWORK";

struct TNetworkSettings {
  std::string ResultsUrl;    // the operator's results file, the whole address
  std::string CatalogUrl;    // the catalogue's base address; the services' paths are appended
  std::string UpdateUrl;     // the update description
  std::string ProxyListUrl;  // the proxy-list service's root
  std::string CaFile;        // an extra CA certificate (PEM) trusted besides the system's
  // The total deadline of a request in seconds: a text or form, a file; empty: 30 and 120.
  std::string TextTimeout;
  std::string FileTimeout;
  std::string InstallId;     // made once, when the catalogue first needs it
  std::string UserName;
  std::string UserMail;
  // The web pages the menu "Справка" opens; a link without an address stays disabled.
  std::string LotterySiteUrl;
  std::string MainSiteUrl;
  std::string BlogUrl;
  std::string VideoBlogUrl;
  std::string ArticlesUrl;
  std::string VkUrl;
  std::string OkUrl;
  std::string AuthorSiteUrl;
  std::string TelegramUrl;
  bool operator==(const TNetworkSettings&) const = default;
};

// The keys in the order the file documents them.
inline constexpr const char* NetworkKeys[] = {
    "ResultsUrl",   "CatalogUrl",  "UpdateUrl",    "ProxyListUrl", "CaFile",      "InstallId",
    "UserName",     "UserMail",    "LotterySiteUrl", "MainSiteUrl", "BlogUrl",    "VideoBlogUrl",
    "ArticlesUrl",  "VkUrl",       "OkUrl",        "AuthorSiteUrl", "TelegramUrl", "TextTimeout",
    "FileTimeout"};

void ReadNetworkSettings(const support::IniFile& ini, TNetworkSettings& out);
void WriteNetworkSettings(support::IniFile& ini, const TNetworkSettings& in);

// The text shown when the download has no address to go to.
inline constexpr const char* NoResultsUrlText =
    "Не задан адрес файла результатов лотереи!\r\rУкажите его на странице \"Адреса сервисов\" окна "
    "\"Параметры\" (меню \"Файл\") или в параметре ResultsUrl секции NETWORK файла конфигурации "
    "Kelmora_4r32.ini (например: kelmora config set NETWORK ResultsUrl <адрес>).";

// The addresses a user sets on the page "Адреса сервисов": key and caption, in the file's order.
struct TServiceAddress {
  const char* Key;
  const char* Caption;
};
inline constexpr TServiceAddress ServiceAddresses[] = {
    {"ResultsUrl", "Файл результатов лотереи"},
    {"CatalogUrl", "Online-каталог сценариев и систем"},
    {"UpdateUrl", "Описание обновлений программы"},
    {"ProxyListUrl", "Сервис списков proxy-серверов"},
    {"CaFile", "Файл сертификата CA (PEM)"},
    {"LotterySiteUrl", "Сайт лотереи"},
    {"MainSiteUrl", "Официальный сайт проекта"},
    {"BlogUrl", "Наш блог"},
    {"VideoBlogUrl", "Наш видеоблог"},
    {"ArticlesUrl", "Статьи для начинающих"},
    {"VkUrl", "Страница в соцсети \"В контакте\""},
    {"OkUrl", "Страница в соцсети \"Однокласники\""},
    {"AuthorSiteUrl", "Страница автора"},
    {"TelegramUrl", "Канал в Telegram"},
};
// The value of one of NetworkKeys in the settings; empty for an unknown key.
std::string NetworkValue(const TNetworkSettings& settings, std::string_view key);

}  // namespace kelmora::shell
