/*
 * Maps NetworkKeys to the fields of TNetworkSettings by position, so reading, writing and looking
 * up by key all share one order. Every key is read from and written to the NETWORK section as a
 * string.
 */
#include "shell/network_settings.h"

#include <iterator>

namespace kelmora::shell {

namespace {

// The array must list the fields in exactly the same order as NetworkKeys; the static_assert
// checks only the count. Index 17 is TextTimeout in both. The index i is not checked, and the
// callers keep it within range.
std::string* Field(TNetworkSettings& s, int i) {
  std::string* fields[] = {&s.ResultsUrl,     &s.CatalogUrl,  &s.UpdateUrl, &s.ProxyListUrl,  &s.CaFile,
                           &s.InstallId,      &s.UserName,    &s.UserMail,  &s.LotterySiteUrl, &s.MainSiteUrl,
                           &s.BlogUrl,        &s.VideoBlogUrl, &s.ArticlesUrl, &s.VkUrl,        &s.OkUrl,
                           &s.AuthorSiteUrl, &s.TelegramUrl, &s.TextTimeout, &s.FileTimeout};
  static_assert(std::size(fields) == std::size(NetworkKeys), "one field per key");
  return fields[i];
}

}  // namespace

std::string NetworkValue(const TNetworkSettings& settings, std::string_view key) {
  // The settings are copied because Field needs a non-const object.
  TNetworkSettings copy = settings;
  for (int i = 0; i < static_cast<int>(std::size(NetworkKeys)); ++i)
    if (key == NetworkKeys[i]) return *Field(copy, i);
  return {};
}

// A key missing from the file reads as an empty string and overwrites whatever the field held.
void ReadNetworkSettings(const support::IniFile& ini, TNetworkSettings& out) {
  for (int i = 0; i < static_cast<int>(std::size(NetworkKeys)); ++i)
    *Field(out, i) = ini.ReadString(NetworkSection, NetworkKeys[i], "");
}

void WriteNetworkSettings(support::IniFile& ini, const TNetworkSettings& in) {
  TNetworkSettings copy = in;
  for (int i = 0; i < static_cast<int>(std::size(NetworkKeys)); ++i)
    ini.WriteString(NetworkSection, NetworkKeys[i], *Field(copy, i));
}

}  // namespace kelmora::shell
