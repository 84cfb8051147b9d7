/*
 * Sends the catalogue's three requests (the list of systems, one system's rows, and storing or
 * deleting a system) and turns the marker-delimited answers into records, a rows text or an id.
 * Each request builds its form fields, JoinUrl checks the base address and appends the script's
 * path, and Post sends the fields. Post also refuses a body without "<result>" before any parsing.
 * The parsers read rows through ReadAnswerRows, so a row carrying a non-empty "<error>" throws
 * instead of being parsed.
 */
#include "net/systems_catalog.h"

#include <fmt/format.h>

#include "support/base64.h"
#include "support/error.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::net {

namespace {

// A missing or non-numeric element reads as 0, so a row without "downloads" shows zero rather than
// failing the whole list.
int32_t IntElement(std::string_view row, std::string_view name) {
  return support::ParseInt(AnswerElement(row, name)).value_or(0);
}

// Title, description and the rows list travel Base64-encoded in the answer; this returns the
// decoded bytes.
std::string TextElement64(std::string_view row, std::string_view name) {
  return support::Base64Decode(AnswerElement(row, name));
}

// The catalogue is spoken to over HTTPS only: the identity and the user's e-mail go with every
// request.
std::string JoinUrl(const std::string& base, std::string_view path) {
  if (support::Trim(base).empty()) support::Fail("Не задан адрес каталога (параметр CatalogUrl секции NETWORK)!");
  if (!IsHttpsUrl(base)) support::Fail("Адрес каталога \"{}\" должен начинаться с https://!", base);
  std::string url = base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += path;
  return url;
}

// The answer's body; an answer that is not a catalogue answer fails rather than reading as empty.
std::string Post(const std::string& url, const TFormFields& fields, const THttpSettings& settings) {
  THttpAnswer answer = HttpPostFormAnswer(url, fields, true, settings);
  RequireCatalogueAnswer(answer);
  return std::move(answer.Body);
}

}  // namespace

// Reads digits at fixed offsets (year 0..3, month 5..6, day 8..9, hour 11..12, minute 14..15,
// second 17..18) and never checks the separator characters. A blank text gives 0.
int64_t CatalogTimeValue(std::string_view text) {
  text = support::Trim(text);
  if (text.empty()) return 0;
  const auto part = [&](size_t from, size_t length) -> int {
    if (text.size() < from + length) support::Fail("Некорректное значение даты и времени \"{}\"", text);
    const auto v = support::ParseInt(text.substr(from, length));
    if (!v) support::Fail("Некорректное значение даты и времени \"{}\"", text);
    return *v;
  };
  // A text shorter than 19 characters, a non-numeric part or a date UtcSeconds rejects all fail
  // with the same message.
  const auto t = support::UtcSeconds(part(0, 4), part(5, 2), part(8, 2), part(11, 2), part(14, 2), part(17, 2));
  if (!t) support::Fail("Некорректное значение даты и времени \"{}\"", text);
  return *t;
}

std::vector<tSystemInfo> ParseSystemsList(std::string_view answer) {
  std::vector<tSystemInfo> list;
  for (const std::string& row : ReadAnswerRows(answer)) {
    tSystemInfo info;
    info.Id = IntElement(row, "id");
    // Nums and Olap are narrowed to 8 bits when stored in the record.
    info.Nums = static_cast<uint8_t>(IntElement(row, "nums"));
    info.Olap = static_cast<uint8_t>(IntElement(row, "olap"));
    info.CSize = IntElement(row, "csize");
    info.Title = TextElement64(row, "title");
    info.Descr = TextElement64(row, "descr");
    info.Author = AnswerElement(row, "author");
    info.AuthorMail = AnswerElement(row, "cl_mail");
    info.Url = AnswerElement(row, "url");
    info.Created = CatalogTimeValue(AnswerElement(row, "created"));
    info.LastDownload = CatalogTimeValue(AnswerElement(row, "last_download"));
    info.Downloads = IntElement(row, "downloads");
    list.push_back(std::move(info));
  }
  return list;
}

std::string ParseSystemRows(std::string_view answer) {
  for (const std::string& row : ReadAnswerRows(answer)) {
    // The first row with a non-empty "clist" wins; when no row has one, the result is empty.
    std::string rows = TextElement64(row, "clist");
    if (!rows.empty()) return rows;
  }
  return {};
}

int32_t ParseSystemId(std::string_view answer) {
  for (const std::string& row : ReadAnswerRows(answer)) {
    const auto id = support::ParseInt(AnswerElement(row, "id_systems"));
    // The first row holding a non-negative "id_systems" gives the id; -1 means no row had one.
    if (id && *id >= 0) return *id;
  }
  return -1;
}

TFormFields SystemsListFields(const TUserIdentity& identity, int lcid) {
  // The two fixed limits go first, followed by the sender's identity fields.
  TFormFields fields = {"comblen=4", "maxnums=8"};
  for (auto& f : IdentityFields(identity, lcid)) fields.push_back(std::move(f));
  return fields;
}

TFormFields SystemRowsFields(int32_t id) { return {fmt::format("sys_id={}", id)}; }

TFormFields PutSystemFields(const tSystemData& data, bool del, const TUserIdentity& identity, int lcid) {
  // When deleting, "clist" is sent empty; otherwise the rows are CEscape'd and then
  // Base64-encoded. Title and description are only CEscape'd.
  TFormFields fields = {
      fmt::format("del_mode={}", del ? 1 : 0),
      fmt::format("sys_id={}", data.Id),
      fmt::format("nums={}", data.Nums),
      "clen=4",
      fmt::format("olap={}", data.Olap),
      fmt::format("title={}", CEscape(data.Title)),
      fmt::format("descr={}", CEscape(data.Descr)),
      fmt::format("csize={}", data.CSize),
      fmt::format("clist={}", del ? std::string() : support::Base64Encode(CEscape(data.CList))),
      fmt::format("url={}", data.Url),
  };
  // The author of the system speaks for it, not the user who sends it.
  TUserIdentity author = identity;
  // Only the name and e-mail are replaced; the application id, version and installation id stay
  // the sender's.
  author.UserName = data.Author;
  author.UserMail = data.AuthorMail;
  for (auto& f : IdentityFields(author, lcid)) fields.push_back(std::move(f));
  return fields;
}

std::vector<tSystemInfo> RequestSystemsList(const std::string& base_url, const TUserIdentity& identity, int lcid,
                                            const THttpSettings& settings) {
  return ParseSystemsList(Post(JoinUrl(base_url, "/scripts/sys_getlist.php"), SystemsListFields(identity, lcid), settings));
}

std::string RequestSystemRows(const std::string& base_url, int32_t id, const THttpSettings& settings) {
  return ParseSystemRows(Post(JoinUrl(base_url, "/scripts/sys_getdata.php"), SystemRowsFields(id), settings));
}

int32_t RequestPutSystem(const std::string& base_url, const tSystemData& data, bool del,
                         const TUserIdentity& identity, int lcid, const THttpSettings& settings) {
  return ParseSystemId(
      Post(JoinUrl(base_url, "/scripts/sys_putdata.php"), PutSystemFields(data, del, identity, lcid), settings));
}

}  // namespace kelmora::net
