/*
 * Parses pages of a proxy-list service into "host:port" entries and uses them to set the shared
 * HttpClient's proxy. ApplyProxy chooses by TProxy::Mode: 1 is automatic, 2 takes the configured
 * server, and any other mode connects directly. In automatic mode the proxy is the front of
 * TProxy::Candidates, filled by FetchProxyList through QueryProxyList, the caller's fetcher and
 * ParseProxyListPage. After a failure, NextProxyCandidate drops that front entry so the next
 * ApplyProxy tries the following one; the list lives in the caller's TProxy between calls.
 * Selection failures are reported through TProxyUi and returned as false; DownloadWithProxy turns
 * a false into a throw.
 */
#include "net/proxy.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "net/vendor.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::net {

namespace {

// The first line of every wait message shown by ApplyProxy and FetchProxyList.
constexpr const char* DownloadWait = "Загрузка архива тиражей...";

// Trims before parsing, so " 80 " gives 80; empty or non-numeric text throws support::Error
// quoting the trimmed text.
int ParsePortNumber(std::string_view text) {
  const auto value = support::ParseInt(support::Trim(text));
  if (!value) support::Fail("\"{}\" не является целым числом", support::Trim(text));
  return *value;
}

// Returns the digit's value in either case, or -1, which makes DecodeHexEscapes keep the
// characters literally.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\x4d\x54..." -> "MT...": each escape with two hexadecimal digits is one character; anything
// else is taken as it stands.
std::string DecodeHexEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs four characters starting at i, so a backslash near the end, or one followed
    // by "x" and a non-hex pair such as "\xg1", is copied unchanged.
    if (text[i] == '\\' && i + 3 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      const int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        // Skips the three consumed characters; the loop's ++i passes the fourth.
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The index in the standard Base64 alphabet, or -1, which makes DecodeBase64 skip the character.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64; padding and characters outside the alphabet are skipped.
std::string DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = Base64Value(c);
    if (v < 0) continue;
    // Each character adds 6 bits. Once 8 or more are pending, the top 8 become a byte and count
    // keeps the rest. Leftover bits under 8 at the end are dropped. Bits that shift out of the
    // 32-bit word are never read.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The pieces after each "<tr>" (ignoring case); what comes before the first is no row.
std::vector<std::string_view> SplitRows(std::string_view body) {
  std::vector<size_t> starts;
  // Only the exact tag "<tr>" starts a row; "<tr class=...>" does not.
  for (size_t i = 0; i + 4 <= body.size(); ++i) {
    if (body[i] == '<' && (body[i + 1] == 't' || body[i + 1] == 'T') && (body[i + 2] == 'r' || body[i + 2] == 'R') &&
        body[i + 3] == '>')
      starts.push_back(i + 4);
  }
  std::vector<std::string_view> rows;
  for (size_t k = 0; k < starts.size(); ++k) {
    // A row ends where the next "<tr>" begins, and the last runs to the end, so "<tr>a<tr>b" gives
    // "a" and "b".
    const size_t end = k + 1 < starts.size() ? starts[k + 1] - 4 : body.size();
    rows.push_back(body.substr(starts[k], end - starts[k]));
  }
  return rows;
}

}  // namespace

TProxyQuery AutoProxyQuery(std::string_view target_url) {
  TProxyQuery q;
  // An https target is given only https proxies; an http target may use either kind.
  q.Protocols = IsHttpsUrl(target_url) ? ProtocolHttps : (ProtocolHttp | ProtocolHttps);
  q.WantedCount = 30;
  q.MaxResponseMs = 10;
  q.MinUptime = 75;
  return q;
}

std::string ProxyListQuery(const TProxyQuery& q, int page) {
  std::vector<std::string> parts;
  const std::pair<unsigned, const char*> protocols[] = {
      {ProtocolHttp, "http"}, {ProtocolHttps, "https"}, {ProtocolSocks4, "socks4"}, {ProtocolSocks5, "socks5"}};
  // The parts come in a fixed order: protocols, anonymity levels, countries, uptime, response
  // time, offset.
  for (const auto& [bit, name] : protocols)
    if (q.Protocols & bit) parts.push_back(fmt::format("protocol={}", name));
  for (int level = 1; level <= 4; ++level)
    if (q.AnonymityLevels & AnonymityLevel(level)) parts.push_back(fmt::format("anonlvl={}", level));
  // Countries "RU, DE" give "country=RU&country=DE"; empty words are dropped.
  for (const auto& word : support::SplitWords(q.Countries, ", \t\r\n")) {
    const std::string_view country = support::Trim(word);
    if (!country.empty()) parts.push_back(fmt::format("country={}", country));
  }
  if (q.MinUptime > 0) parts.push_back(fmt::format("min_uptime={}", q.MinUptime));
  if (q.MaxResponseMs > 0) parts.push_back(fmt::format("max_response_time={}", q.MaxResponseMs / 1000));
  // Page 1 has no offset; page 3 gives offset=30 with 15 rows per page.
  if (page > 1) parts.push_back(fmt::format("offset={}", (page - 1) * ProxyPageRows));
  return support::Join(parts, "&");
}

std::string ProxyListPageUrl(std::string_view root, const TProxyQuery& query, int page) {
  const std::string q = ProxyListQuery(query, page);
  return q.empty() ? std::string(root) : fmt::format("{}?{}", root, q);
}

TProxyPage ParseProxyListPage(std::string_view html, int port) {
  TProxyPage page;
  // Only the first tbody is read. Without one the page has 0 rows, which QueryProxyList treats as
  // the last page.
  const std::string body = TextBetween(html, "<tbody>", "</tbody>");
  if (body.empty()) return page;
  const std::string hidden = TextBetween(html, "<div style=\"display:none\" data-", "</div>");
  // A hidden div's attribute value is a base added to every row's port offset; a missing or
  // non-numeric value gives 0.
  const int base = support::ParseInt(support::Trim(TextBetween(hidden, "=\"", "\""))).value_or(0);
  for (std::string_view row : SplitRows(body)) {
    ++page.Rows;
    const std::string script = TextBetween(row, "<script>", "</script>");
    // The address is built from two halves in the row's script. The first is the quoted literal
    // between "var" and "split", reversed. The second is the atob argument with its hex escapes
    // resolved, then Base64-decoded.
    std::string first = TextBetween(TextBetween(script, "var", "split"), "'", "'");
    std::reverse(first.begin(), first.end());
    const std::string second = DecodeBase64(DecodeHexEscapes(TextBetween(script, "atob('", "')")));
    const std::string address = first + second;
    // A row without an address (a header or a notice) counts but gives no entry.
    if (address.empty()) continue;
    // The offset is the text from "(" to the next blank inside "pp = ... ;". A non-number throws
    // and ends the parse of the whole page.
    const int offset = ParsePortNumber(TextBetween(TextBetween(script, "pp =", ";"), "(", " "));
    // Summed wide: a hostile page must not wrap the sum into a port that looks real.
    const int64_t row_port = int64_t{base} + offset;
    if (row_port < 1 || row_port > 65535) continue;  // no port a proxy can listen on
    // With base 8000 and offset 80, host "h" gives "h:8080" when the wanted port is 0 or 8080.
    if (port == 0 || port == row_port) page.Entries.push_back(fmt::format("{}:{}", address, row_port));
  }
  return page;
}

void QueryProxyList(std::vector<std::string>& list, std::string_view root, const TProxyQuery& query,
                    const TPageFetcher& fetch) {
  // On a fetch or parse failure the exception propagates, and the list keeps the entries of the
  // pages read before it.
  list.clear();
  for (int page = 1; page <= MaxProxyPages; ++page) {
    const TProxyPage parsed = ParseProxyListPage(fetch(ProxyListPageUrl(root, query, page)), query.Port);
    list.insert(list.end(), parsed.Entries.begin(), parsed.Entries.end());
    // Whole pages are appended, so the list can exceed WantedCount. With 10 usable entries per
    // full page, 30 wanted takes three pages.
    if (static_cast<int>(list.size()) >= query.WantedCount || parsed.Rows < ProxyPageRows) break;
  }
}

ProxySelector::ProxySelector(TProxy& proxy, HttpClient& client, TProxyUi ui, std::string list_root,
                             TPageFetcher fetch)
    : proxy_(proxy), client_(client), ui_(std::move(ui)), list_root_(std::move(list_root)), fetch_(std::move(fetch)) {}

bool ProxySelector::ApplyProxy(const std::string& url) {
  bool result = true;
  switch (proxy_.Mode) {
    case 1:
      // An earlier automatic choice whose server is still set is reused; otherwise the front
      // candidate is selected.
      if (!proxy_.Server.empty() || SelectAutoProxy(url)) {
        client_.SetProxy({proxy_.Server, proxy_.Port, proxy_.Username, proxy_.Password});
      } else {
        // A failed automatic choice leaves the client direct and tells the caller not to send the
        // request.
        client_.SetProxy({});
        result = false;
      }
      break;
    // Mode 2 passes the settings as they are; an empty Server there means a direct connection.
    case 2: client_.SetProxy({proxy_.Server, proxy_.Port, proxy_.Username, proxy_.Password}); break;
    default: client_.SetProxy({}); break;
  }
  if (ui_.ShowWait) {
    // Only a mode that uses a proxy names one (any mode but 1 and 2 goes direct).
    if ((proxy_.Mode == 1 || proxy_.Mode == 2) && !proxy_.Server.empty())
      ui_.ShowWait(fmt::format("{}\r\rПопытка {}, proxy {} : {}", DownloadWait, client_.Attempt, proxy_.Server,
                               proxy_.Port));
    else
      ui_.ShowWait(DownloadWait);
  }
  return result;
}

bool ProxySelector::SelectAutoProxy(const std::string& url) {
  try {
    // The service is only asked when there is no list yet or it is empty.
    if (!proxy_.Candidates || proxy_.Candidates->empty()) {
      if (!FetchProxyList(url)) return false;
    }
    // The front entry stays in the list; NextProxyCandidate removes it once it fails.
    const std::string& entry = proxy_.Candidates->front();
    const size_t colon = entry.find(':');
    const std::string server(support::Trim(std::string_view(entry).substr(0, colon)));
    // The entry is split at its first colon. Without a colon the port text is empty and
    // ParsePortNumber throws; this is caught below, reported, and returns false.
    const int port = ParsePortNumber(colon == std::string::npos ? std::string_view() : std::string_view(entry).substr(colon + 1));
    proxy_.Server = server;
    proxy_.Port = port;
    proxy_.Username.clear();
    proxy_.Password.clear();
    proxy_.Saved = false;
    return true;
  } catch (const std::exception& e) {
    if (ui_.ShowError) ui_.ShowError(fmt::format("Ошибка автоматического выбора proxy сервера!\r\r{}", e.what()));
    return false;
  }
}

bool ProxySelector::FetchProxyList(const std::string& url) {
  if (ui_.ShowWait) ui_.ShowWait(fmt::format("{}\r\rПоиск proxy-серверов", DownloadWait));
  // Creating the list before the search means a failed search leaves an empty list rather than
  // none, so NextProxyCandidate then returns false instead of asking for another search.
  if (!proxy_.Candidates) proxy_.Candidates.emplace();
  try {
    if (list_root_.empty())
      support::Fail("Не задан адрес сервиса списков proxy-серверов: параметр ProxyListUrl секции NETWORK "
                    "файла конфигурации");
    // QueryProxyList empties the list first, so each search replaces the previous candidates.
    QueryProxyList(*proxy_.Candidates, list_root_, AutoProxyQuery(url), fetch_);
    if (proxy_.Candidates->empty()) support::Fail("Не найдено ни одного proxy-сервера с заданными параметрами");
    return true;
  } catch (const std::exception& e) {
    if (ui_.ShowError) ui_.ShowError(fmt::format("Ошибка получения списка proxy-серверов!\r\r{}", e.what()));
    return false;
  }
}

bool ProxySelector::NextProxyCandidate() {
  if (proxy_.Mode != 1) return false;
  // Clearing the server makes the next mode-1 ApplyProxy select again instead of reusing it.
  proxy_.Server.clear();
  proxy_.Port = 0;
  proxy_.Username.clear();
  proxy_.Password.clear();
  proxy_.Saved = false;
  if (!proxy_.Candidates) return true;  // no search yet: the next attempt searches
  // The front is the candidate that SelectAutoProxy just used.
  if (!proxy_.Candidates->empty()) proxy_.Candidates->erase(proxy_.Candidates->begin());
  return !proxy_.Candidates->empty();
}

std::string ProxySelector::DownloadWithProxy(const std::string& url, const std::filesystem::path& path) {
  if (!ApplyProxy(url)) support::Fail("Proxy-сервер не выбран, запрос не выполнен");
  return client_.GetToFile(url, path);
}

}  // namespace kelmora::net
