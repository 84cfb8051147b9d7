/*
 * Client for an online script catalogue, with helpers for Base64 and time values. Each operation
 * builds form fields, usually its own fields followed by IdentityFields, and posts them over HTTPS
 * to "<base>/scripts/<script>". It passes the answer to RequireCatalogueAnswer, then reads the
 * answer row by row with ForEachAnswerRow and AnswerElement. Names and other text from the server
 * go through ProgramText. Titles, descriptions and script bodies are Base64-decoded first. No
 * state is kept between calls; every call takes the TCatalogueClient with its address, identity
 * and HTTP settings.
 */
#include "net/script_library.h"

#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "support/encoding.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::net {

namespace {

std::string Url(const TCatalogueClient& client, std::string_view script) {
  // Both error messages name the configuration parameter and the file to fix.
  if (client.BaseUrl.empty())
    support::Fail(
        "Не задан адрес online-каталога!\r\rУкажите его в параметре CatalogUrl секции NETWORK файла конфигурации "
        "Kelmora_4r32.ini.");
  // The identity and the e-mail go with the requests: never in clear text.
  if (!IsHttpsUrl(client.BaseUrl))
    support::Fail("Адрес каталога \"{}\" должен начинаться с https://!", client.BaseUrl);
  std::string_view base = client.BaseUrl;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return fmt::format("{}/scripts/{}", base, script);
}

std::string Post(const TCatalogueClient& client, std::string_view script, const TFormFields& fields) {
  // Redirects are followed. HttpPostFormAnswer keeps an https start on https only.
  THttpAnswer answer = HttpPostFormAnswer(Url(client, script), fields, true, client.Http);
  RequireCatalogueAnswer(answer);
  return std::move(answer.Body);
}

void Append(TFormFields& fields, const TFormFields& more) { fields.insert(fields.end(), more.begin(), more.end()); }

// Text the program keeps: what Windows-1251 can hold of the UTF-8 received.
std::string ProgramText(std::string_view utf8) { return support::Cp1251ToUtf8(support::Utf8ToCp1251(utf8)); }

// "<id>", "<res_code>", "<ret_code>" and "<id_scripts>" must be integers.
int32_t IntegerElement(std::string_view row, std::string_view name) {
  const std::string text = AnswerElement(row, name);
  const auto value = support::ParseInt(text);
  // The message quotes both the text and the element name.
  if (!value) support::Fail("Недопустимое целое значение \"{}\" элемента <{}>", text, name);
  return *value;
}

// Falls back when the text is not an integer, an empty element included.
int32_t NumberOr(std::string_view text, int32_t fallback) { return support::ParseInt(text).value_or(fallback); }

// The rows of an answer one at a time; `take` gets each row after its "<error>" was checked.
// Returns false when the answer has no "<result>".
bool WalkRows(std::string_view answer, const std::function<bool(const std::string& row)>& take) {
  return ForEachAnswerRow(answer, take);
}

TFormFields PutFields(const tScriptData& data, bool remove) {
  // Fields are sent in this order. del_mode is 1 for removal and 0 otherwise, and the title and
  // description pass through CEscape.
  TFormFields fields = {fmt::format("del_mode={}", remove ? 1 : 0),
                        fmt::format("scr_id={}", data.Id),
                        fmt::format("scr_uniapps={}", data.Universal ? 1 : 0),
                        fmt::format("scr_publics={}", data.Public ? 1 : 0),
                        fmt::format("scr_title={}", CEscape(data.Title)),
                        fmt::format("scr_descr={}", CEscape(data.Descr))};
  return fields;
}

TFormFields PutIdentity(const TCatalogueClient& client, const tScriptData& data) {
  // The client's identity is used with the entry's author as the user name, so the other identity
  // fields come from the client.
  TUserIdentity identity = client.Identity;
  identity.UserName = data.Author;
  return IdentityFields(identity, data.Lcid);
}

int32_t LastIdScripts(std::string_view answer) {
  int32_t id = -1;
  WalkRows(answer, [&](const std::string& row) {
    // Every row overwrites the id, so only the last row counts. A last row without "<id_scripts>",
    // or an answer without a result, gives -1.
    id = HasMarker(row, "<id_scripts>") ? IntegerElement(row, "id_scripts") : -1;
    return true;
  });
  return id;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // "\r\n", "\r" and "\n" each end one line, so "a\r\n\nb" gives "a", "" and "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // A final line break adds no empty line, and empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

constexpr const char* Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Every other field keeps its default, so the id is whatever tScriptData starts with.
tScriptData NewScriptData(const TUserIdentity& identity, int lcid) {
  tScriptData data;
  data.Author = identity.UserName;
  data.Lcid = lcid;
  return data;
}

tScriptData ToScriptData(const tScriptInfo& info) {
  // Positional initialization: the order must follow the members of tScriptData.
  return {info.Id, info.Author, info.Lcid, info.Universal, info.Public, info.Title, info.Descr};
}

void ApplyScriptData(tScriptInfo& info, const tScriptData& data) {
  // The Id and the catalogue-only fields such as ratings and downloads are left untouched.
  info.Author = data.Author;
  info.Lcid = data.Lcid;
  info.Universal = data.Universal;
  info.Public = data.Public;
  info.Title = data.Title;
  info.Descr = data.Descr;
}

void LoadScriptCatalogue(const TCatalogueClient& client, int fltid, int lcid,
                         const std::function<void(tScriptInfo)>& add) {
  TFormFields fields = {fmt::format("fltid={}", fltid)};
  Append(fields, IdentityFields(client.Identity, lcid));
  const std::string answer = Post(client, "scr_getlist.php", fields);
  WalkRows(answer, [&](const std::string& row) {
    tScriptInfo info;
    info.Id = IntegerElement(row, "id");
    info.Author = ProgramText(AnswerElement(row, "key_cl_name"));
    info.AuthorMail = ProgramText(AnswerElement(row, "key_cl_mail"));
    // An entry without a valid language takes the one of the request.
    info.Lcid = NumberOr(AnswerElement(row, "key_cl_lcid"), lcid);
    info.AppName = ProgramText(AnswerElement(row, "app_name"));
    info.AppVer = ProgramText(AnswerElement(row, "app_ver"));
    info.Universal = NumberOr(AnswerElement(row, "uniapps"), 0) > 0;
    info.Public = NumberOr(AnswerElement(row, "publics"), 0) > 0;
    info.Created = ParseCatalogueTime(AnswerElement(row, "created"));
    info.Rating = ParseRatingAverage(AnswerElement(row, "rating_avg"));
    info.RatesCount = NumberOr(AnswerElement(row, "rating_cnt"), 0);
    info.MyRate = NumberOr(AnswerElement(row, "rating_you"), 0);
    info.Downloads = NumberOr(AnswerElement(row, "downloads"), 0);
    info.LastDownload = ParseCatalogueTime(AnswerElement(row, "last_download"));
    info.Title = ProgramText(DecodeBase64(AnswerElement(row, "title")));
    info.Descr = ProgramText(DecodeBase64(AnswerElement(row, "descr")));
    // Ownership compares e-mails ignoring case. An entry is editable only when it is both the
    // user's and compatible, that is universal or made for the client's application.
    info.Mine = support::SameText(info.AuthorMail, client.Identity.UserMail);
    info.Compatible = info.Universal || support::SameText(AnswerElement(row, "app_guid"), client.Identity.AppId);
    info.Editable = info.Compatible && info.Mine;
    add(std::move(info));
    return true;
  });
}

std::optional<std::vector<std::string>> FetchCatalogueScript(const TCatalogueClient& client, int32_t id) {
  // The identity goes along (extra fields): the server shows a non-public entry to its owner only.
  TFormFields fields = {fmt::format("scr_id={}", id)};
  Append(fields, IdentityFields(client.Identity, 0));
  const std::string answer = Post(client, "scr_getdata.php", fields);
  std::vector<std::string> lines;
  bool last_was_script = false;
  WalkRows(answer, [&](const std::string& row) {
    // A row counts as the script when its trimmed text starts with "<script>", ignoring case.
    last_was_script = support::Trim(row).size() >= 8 && support::SameText(support::Trim(row).substr(0, 8), "<script>");
    if (!last_was_script) return true;
    const std::string text = ProgramText(DecodeBase64(AnswerElement(row, "script")));
    lines = SplitTextLines(text);
    // The walk stops at the first script with content; an empty one lets it go on.
    return text.empty();
  });
  // The flag tells about the last row visited, so a non-script row after an empty script, or no
  // rows at all, gives nullopt.
  if (!last_was_script) return std::nullopt;
  return lines;
}

bool SendScriptRate(const TCatalogueClient& client, int32_t id, int value, int lcid, const std::string& notes) {
  TFormFields fields = {fmt::format("scr_id={}", id), fmt::format("rate_value={}", value),
                        fmt::format("rate_notes={}", CEscape(notes))};
  Append(fields, IdentityFields(client.Identity, lcid));
  const std::string answer = Post(client, "scr_setrate.php", fields);
  int32_t code = -1;
  // The code comes from the last row.
  const bool has_result = WalkRows(answer, [&](const std::string& row) {
    code = IntegerElement(row, "res_code");
    return true;
  });
  // An answer with a result but no rows leaves the code at -1, which throws below.
  if (!has_result) return false;
  if (code < 0) support::Fail("Код возврата: {}", code);
  return true;
}

bool CheckScriptTitle(const TCatalogueClient& client, int32_t id, const std::string& title) {
  const std::string answer =
      Post(client, "scr_chktitle.php", {fmt::format("scr_id={}", id), fmt::format("scr_title={}", CEscape(title))});
  bool free = false;
  WalkRows(answer, [&](const std::string& row) {
    // Stops at the first row with ret_code 0. No rows, or no such row, means the title is taken.
    free = IntegerElement(row, "ret_code") == 0;
    return !free;
  });
  return free;
}

int32_t PutCatalogueScript(const TCatalogueClient& client, const tScriptData& data, const std::string& script_text) {
  TFormFields fields = PutFields(data, false);
  // The script text goes after the entry fields and before the identity.
  fields.push_back(fmt::format("scr_script={}", CEscape(script_text)));
  Append(fields, PutIdentity(client, data));
  return LastIdScripts(Post(client, "scr_putscript.php", fields));
}

int32_t RemoveCatalogueScript(const TCatalogueClient& client, const tScriptData& data) {
  TFormFields fields = PutFields(data, true);
  Append(fields, PutIdentity(client, data));
  return LastIdScripts(Post(client, "scr_putscript.php", fields));
}

std::optional<std::vector<TScriptRate>> LoadScriptRates(const TCatalogueClient& client, int32_t id) {
  TFormFields fields = {fmt::format("scr_id={}", id)};
  Append(fields, IdentityFields(client.Identity, 0));
  const std::string answer = Post(client, "scr_getrates.php", fields);
  std::vector<TScriptRate> rates;
  // An answer without a result gives nullopt; a result with no rows gives an empty list.
  const bool has_result = WalkRows(answer, [&](const std::string& row) {
    rates.push_back({AnswerElement(row, "key_cl_name"), AnswerElement(row, "rate"),
                     ParseCatalogueTime(AnswerElement(row, "created")), AnswerElement(row, "app_name"),
                     AnswerElement(row, "app_ver"), AnswerElement(row, "notes")});
    return true;
  });
  if (!has_result) return std::nullopt;
  return rates;
}

int64_t ParseCatalogueTime(std::string_view text) {
  // Fixed positions of "YYYY-MM-DD hh:mm:ss" are read; separators are not checked. A part past the
  // end, or one that is not a number, counts as 0.
  text = support::Trim(text);
  if (text.empty()) return 0;
  auto part = [&](size_t from, size_t length) {
    return from + length <= text.size() ? support::ParseInt(text.substr(from, length)).value_or(0) : 0;
  };
  std::tm t{};
  t.tm_year = part(0, 4) - 1900;
  t.tm_mon = part(5, 2) - 1;
  t.tm_mday = part(8, 2);
  t.tm_hour = part(11, 2);
  t.tm_min = part(14, 2);
  t.tm_sec = part(17, 2);
  // A missing or zero year, or one before 1900, gives 0, the same value as an empty text.
  if (t.tm_year < 0) return 0;
  // timegm reads the fields as UTC.
  return static_cast<int64_t>(timegm(&t));
}

long double ParseRatingAverage(std::string_view text) {
  std::string kept;
  // Only digits, "-", "." and "," are kept, so " 4.5 " becomes "4.5"; text with none of them gives
  // 0.
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',') kept += c;
  return support::ParseReal(kept).value_or(0);
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    // The NUL check is needed because strchr would find the alphabet's own terminator.
    const char* at = c ? std::strchr(Base64Alphabet, c) : nullptr;
    if (!at) continue;  // padding, line breaks and blanks
    bits = (bits << 6) | static_cast<uint32_t>(at - Base64Alphabet);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  // Each full group of 3 bytes gives 4 characters.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += Base64Alphabet[(v >> k) & 63];
  }
  // A tail of 1 or 2 bytes is padded to 4 characters with "==" or "=". Four bytes give 8
  // characters.
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += Base64Alphabet[(v >> 18) & 63];
    out += Base64Alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? Base64Alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string FormatLocalTime(int64_t utc_seconds) {
  // 0, which ParseCatalogueTime returns for a missing time, shows as empty text.
  if (utc_seconds == 0) return {};
  const std::time_t t = static_cast<std::time_t>(utc_seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace kelmora::net
