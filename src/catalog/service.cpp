/*
 * Answers the catalogue's form requests. Handle checks the path and the body size, parses the body
 * into a Request, then dispatches by the file name to one function per path under a single mutex.
 * Request reads and checks the fields; Fail does not return, and Handle turns every failure into
 * an error answer with status 200. Writes run inside Storage::Transaction, so the owner check and
 * the change happen together or not at all. Ownership is the pair of lower-cased e-mail and
 * installation identifier, and only an exact match on both counts as the same person.
 */
#include "catalog/service.h"

#include <fmt/format.h>

#include "catalog/wire.h"
#include "net/vendor.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::catalog {

namespace {

using support::Fail;

// The separators a system row may use between its positions.
constexpr std::string_view kRowSeparators = " *+,-./:;=\\_|~\t";

// What every catalogue request may carry about its sender.
struct Identity {
  std::string AppId;
  std::string AppVer;
  std::string Name;
  std::string Mail;  // as sent
  Owner Key;         // lower-cased e-mail and installation identifier
  int Lcid = 0;
};

// Only A–Z change; bytes of other UTF-8 letters stay as they are, so "ÄB@x" becomes "Äb@x".
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

class Request {
 public:
  // The body is parsed once here; every field read later goes through form_.
  explicit Request(std::string_view body) : form_(Form::Parse(body)) {}

  // A missing field and a non-integer both fail, so no request falls back to a default number.
  int64_t Int(std::string_view name) const {
    const auto value = form_.Get(name);
    const auto number = value ? support::ParseInt64(*value) : std::nullopt;
    if (!number) Fail("Поле \"{}\" должно быть целым числом", name);
    return *number;
  }
  // Bounds are inclusive: IntIn("olap", 0, 3) accepts 3 and fails on 4 or -1.
  int64_t IntIn(std::string_view name, int64_t low, int64_t high) const {
    const int64_t v = Int(name);
    if (v < low || v > high) Fail("Значение поля \"{}\" ({}) вне допустимых пределов {}..{}", name, v, low, high);
    return v;
  }
  // A text field as sent (UTF-8); missing reads as empty.
  std::string Raw(std::string_view name) const {
    std::string v = form_.Get(name).value_or(std::string());
    if (!IsUtf8(v)) Fail("Поле \"{}\" не в кодировке UTF-8", name);
    return v;
  }
  // A text field the program C-escapes.
  std::string Escaped(std::string_view name) const {
    // Unescaped first, so bytes produced by escapes are also checked as UTF-8.
    const std::string v = CUnescape(form_.Get(name).value_or(std::string()));
    if (!IsUtf8(v)) Fail("Поле \"{}\" не в кодировке UTF-8", name);
    return v;
  }

  Identity Sender() const {
    Identity id;
    id.AppId = Raw("appid");
    id.AppVer = Raw("appver");
    id.Name = Escaped("cl_name");
    id.Mail = Escaped("cl_mail");
    id.Key = {AsciiLower(support::Trim(id.Mail)), std::string(support::Trim(Raw("hwdid")))};
    // A missing cl_lcid fails even for read requests, because Int refuses absent fields.
    id.Lcid = static_cast<int>(IntIn("cl_lcid", 0, 0xFFFF));
    return id;
  }
  // The sender of a request that changes the catalogue, who must say who and which installation
  // they are.
  Identity Writer() const {
    Identity id = Sender();
    // These four are also sent back in plain elements, so they go through the same "<" and
    // control-character checks.
    Plain("appid", id.AppId);
    Plain("appver", id.AppVer);
    Plain("cl_name", id.Name);
    Plain("cl_mail", id.Mail);
    if (id.Key.Install.empty()) Fail("Не указан идентификатор установки программы (hwdid)");
    if (support::Trim(id.Mail).empty()) Fail("Не указан адрес электронной почты (cl_mail)");
    if (support::Trim(id.Name).empty()) Fail("Не указано имя автора (cl_name)");
    return id;
  }
  // Who asks to read an entry: the owner pair when the request carries one (the program sends its
  // identity; other clients may send the identifier alone and see public entries only).
  Owner Viewer() const {
    // Unlike Sender, this never fails: missing fields give an empty pair, which only matches
    // entries created with empty fields.
    const std::string mail = CUnescape(form_.Get("cl_mail").value_or(std::string()));
    return {AsciiLower(support::Trim(mail)), std::string(support::Trim(form_.Get("hwdid").value_or(std::string())))};
  }

  // Texts that answers carry as plain elements cannot hold "<": the program reads answers by
  // markers. The reason says it in words: the error text itself cannot carry the sign.
  static const std::string& Plain(std::string_view name, const std::string& value, bool lines = false) {
    // This check runs before the control-character check, so a value with both problems is
    // reported for the "<".
    if (value.find('<') != std::string::npos)
      Fail("Поле \"{}\" не должно содержать знак \"меньше\" (открывающую угловую скобку)", name);
    if (lines)
      NoNul(name, value);
    else
      NoControls(name, value);
    return value;
  }
  // One-line texts: no control characters (NUL included).
  static void NoControls(std::string_view name, std::string_view value) {
    // Both checks read bytes, so UTF-8 continuation bytes (0x80 and above) pass.
    for (const char c : value)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        Fail("Поле \"{}\" не должно содержать управляющие символы (код {})", name, static_cast<int>(c));
  }
  // Several-line texts: line breaks and tabs, but no other control character.
  static const std::string& NoNul(std::string_view name, const std::string& value) {
    // CR, LF and tab are the only control characters allowed; NUL and DEL fail.
    for (const char c : value)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F)
        Fail("Поле \"{}\" не должно содержать управляющие символы (код {})", name, static_cast<int>(c));
    return value;
  }

 private:
  Form form_;
};

std::string CheckedTitle(std::string title) {
  // A title of spaces only counts as missing, yet a non-blank title is kept untrimmed.
  if (support::Trim(title).empty()) Fail("Название должно быть указано");
  for (const char c : title)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      Fail("Название не должно содержать управляющие символы (код {})", static_cast<int>(c));
  // The limit counts UTF-8 characters, not bytes.
  if (Utf8Length(title) > MaxTitleChars)
    Fail("Название длиннее {} символов ({})", MaxTitleChars, Utf8Length(title));
  return title;
}

// The rows of a system, each checked: four positions, integers 1..nums. Blank lines are skipped.
// Returns them one per line (CR LF) as "%.2d %.2d %.2d %.2d".
std::string NormalisedRows(std::string_view text, int nums, int64_t csize) {
  // Example: "1,2,3,4\n\n5 6 7 8" with nums 8 and csize 2 gives "01 02 03 04\r\n05 06 07 08"; "1 2
  // 3" fails as three positions, and "9 1 2 3" fails as out of range.
  std::string out;
  int64_t count = 0;
  for (const std::string& line : support::Split(text, "\n")) {
    const std::string_view trimmed = support::Trim(line);
    if (trimmed.empty()) continue;
    // Only non-blank lines are counted, so the count in the messages and the csize check ignore
    // blank lines.
    ++count;
    const auto words = support::SplitWords(trimmed, kRowSeparators);
    if (words.size() != 4) Fail("Строка {} системы не из четырёх позиций: \"{}\"", count, trimmed);
    std::string row;
    for (const std::string& w : words) {
      const auto p = support::ParseInt(w);
      if (!p || *p < 1 || *p > nums) Fail("Строка {} системы: позиция \"{}\" вне пределов 1..{}", count, w, nums);
      if (!row.empty()) row += ' ';
      row += fmt::format("{:02}", *p);
    }
    if (!out.empty()) out += "\r\n";
    out += row;
  }
  if (count != csize) Fail("Количество строк системы ({}) не равно csize ({})", count, csize);
  return out;
}

// Both parts must match exactly; the same e-mail from another installation is a different owner.
bool Allowed(const Owner& creator, const Owner& sender) { return creator == sender; }

// ---- systems ----

std::string SystemsList(Storage& storage, const Request& r) {
  // Neither value is range-checked; they only filter the storage query.
  const int comb_len = static_cast<int>(r.Int("comblen"));
  const int max_nums = static_cast<int>(r.Int("maxnums"));
  const Identity who = r.Sender();
  std::vector<Row> rows;
  // The storage returns only systems of exactly comb_len positions and at most max_nums numbers.
  for (const SystemRecord& s : storage.ListSystems(comb_len, max_nums)) {
    Row row;
    row.Int("id", s.Id).Int("nums", s.Nums).Int("olap", s.Olap).Int("csize", s.CSize);
    row.Base64("title", s.Title).Base64("descr", s.Descr);
    // The author's e-mail reaches the author alone.
    row.Text("author", s.Author).Text("cl_mail", Allowed(s.Creator, who.Key) ? s.AuthorMail : "").Text("url", s.Url);
    row.Raw("created", FormatUtc(s.Created)).Raw("last_download", FormatUtc(s.LastDownload));
    row.Int("downloads", s.Downloads);
    rows.push_back(std::move(row));
  }
  return Answer(rows);
}

std::string SystemData(Storage& storage, const Request& r, int64_t now) {
  const int64_t id = r.Int("sys_id");
  std::optional<SystemRecord> s;
  // Finding and counting share one transaction; a missing id fails inside it, so nothing is
  // counted.
  storage.Transaction([&] {
    s = storage.FindSystem(id);
    if (!s) Fail("Система #{} не найдена", id);
    storage.CountSystemDownload(id, now);
  });
  Row row;
  row.Int("id", s->Id).Base64("clist", s->Rows);
  return Answer({row});
}

std::string SystemPut(Storage& storage, const Request& r, int64_t now) {
  const int64_t del_mode = r.IntIn("del_mode", 0, 1);
  const int64_t id = r.Int("sys_id");
  const Identity who = r.Writer();
  int64_t result = 0;
  storage.Transaction([&] {
    std::optional<SystemRecord> old;
    // Both a delete and an id above 0 mean an existing entry that the sender must own; an id of 0
    // or below with del_mode 0 creates a new one.
    if (del_mode == 1 || id > 0) {
      old = storage.FindSystem(id);
      if (!old) Fail("Система #{} не найдена", id);
      if (!Allowed(old->Creator, who.Key))
        Fail("Систему #{} может изменить или удалить только тот, кто её опубликовал", id);
    }
    if (del_mode == 1) {
      storage.DeleteSystem(id);
      result = 0;
      return;
    }
    SystemRecord s;
    s.Nums = static_cast<int>(r.IntIn("nums", 5, 8));
    // clen is fixed at 4: the range 4..4 accepts nothing else.
    s.CombLen = static_cast<int>(r.IntIn("clen", 4, 4));
    s.Olap = static_cast<int>(r.IntIn("olap", 0, 3));
    s.CSize = static_cast<int>(r.IntIn("csize", 1, 1 << 16));
    s.Title = CheckedTitle(r.Escaped("title"));
    s.Descr = Request::NoNul("descr", r.Escaped("descr"));
    // clist travels as Base64 of C-escaped text, so it is decoded, unescaped and checked as UTF-8
    // in that order before the rows are checked.
    const auto clist = DecodeBase64(r.Raw("clist"));
    if (!clist) Fail("Поле \"clist\" не в кодировке Base64");
    const std::string rows_text = CUnescape(*clist);
    if (!IsUtf8(rows_text)) Fail("Поле \"clist\" не в кодировке UTF-8");
    s.Rows = NormalisedRows(rows_text, s.Nums, s.CSize);
    s.Url = Request::Plain("url", r.Raw("url"));
    s.Author = who.Name;
    s.AuthorMail = who.Mail;
    // On a change the original owner pair is kept, even though Author and AuthorMail take the new
    // values.
    s.Creator = old ? old->Creator : who.Key;
    s.AppGuid = who.AppId;
    s.AppVer = who.AppVer;
    s.Lcid = who.Lcid;
    s.Created = now;  // a changed system is new to those who downloaded it
    if (old) {
      s.Id = old->Id;
      storage.UpdateSystem(s);
      result = s.Id;
    } else {
      result = storage.InsertSystem(s);
    }
  });
  Row row;
  row.Int("id_systems", result);
  return Answer({row});
}

// ---- scripts ----

std::string ScriptsList(Storage& storage, const Request& r, int64_t now) {
  // The number is cast straight to ScriptFilter; values -1 through 6 are the accepted range.
  const auto filter = static_cast<ScriptFilter>(r.IntIn("fltid", -1, 6));
  const Identity who = r.Sender();
  std::vector<Row> rows;
  for (const ScriptListing& l : storage.ListScripts(who.Key, filter, now)) {
    const ScriptRecord& s = l.Entry;
    Row row;
    // The author's e-mail reaches the author alone.
    const std::string& mail = Allowed(s.Creator, who.Key) ? s.AuthorMail : std::string();
    row.Int("id", s.Id).Text("key_cl_name", s.Author).Text("key_cl_mail", mail).Int("key_cl_lcid", s.Lcid);
    row.Text("app_name", s.AppName).Text("app_ver", s.AppVer).Text("app_guid", s.AppGuid);
    row.Int("uniapps", s.Universal ? 1 : 0).Int("publics", s.Public ? 1 : 0).Raw("created", FormatUtc(s.Created));
    // The average shows three decimals; with no positive ratings it reads 0.000.
    row.Raw("rating_avg", fmt::format("{:.3f}", l.RatingAvg)).Int("rating_cnt", l.RatesCount);
    row.Int("rating_you", l.MyRate).Int("downloads", s.Downloads).Raw("last_download", FormatUtc(s.LastDownload));
    row.Base64("title", s.Title).Base64("descr", s.Descr);
    rows.push_back(std::move(row));
  }
  return Answer(rows);
}

// The entry, when the sender may see it: public or their own.
ScriptRecord VisibleScript(Storage& storage, int64_t id, const Owner& who) {
  auto s = storage.FindScript(id);
  // Another user's private entry gets the same message as a missing one, so the answer does not
  // reveal that it exists.
  if (!s || (!s->Public && !Allowed(s->Creator, who))) Fail("Сценарий #{} не найден", id);
  return *s;
}

std::string ScriptData(Storage& storage, const Request& r, int64_t now) {
  const int64_t id = r.Int("scr_id");
  const Owner viewer = r.Viewer();
  std::optional<ScriptRecord> s;
  storage.Transaction([&] {
    s = VisibleScript(storage, id, viewer);
    storage.CountScriptDownload(id, now);
  });
  Row row;  // the program takes the row that begins with "<script>"
  row.Base64("script", s->Script).Int("id", s->Id);
  return Answer({row});
}

std::string ScriptRate(Storage& storage, const Request& r, int64_t now) {
  const int64_t id = r.Int("scr_id");
  // 0 removes the sender's rating. Any other value, -1 included, is stored; only ratings above 0
  // enter the average and the rate list.
  const int rate = static_cast<int>(r.IntIn("rate_value", -1, 5));
  const std::string notes = Request::Plain("rate_notes", r.Escaped("rate_notes"), true);
  const Identity who = r.Writer();
  storage.Transaction([&] {
    // Called only for its check: a missing or invisible entry fails and no rating is written.
    VisibleScript(storage, id, who.Key);
    if (rate == 0) {
      storage.RemoveRating(id, who.Key);
      return;
    }
    RatingRecord rating;
    rating.ScriptId = id;
    rating.Rater = who.Key;
    rating.Rate = rate;
    rating.Notes = notes;
    rating.Name = who.Name;
    rating.AppName = AppNameOf(who.AppId);
    rating.AppVer = who.AppVer;
    rating.Created = now;
    storage.SetRating(rating);
  });
  Row row;
  row.Int("res_code", 0);
  return Answer({row});
}

std::string ScriptTitleCheck(Storage& storage, const Request& r) {
  const int64_t id = r.Int("scr_id");
  const std::string title = r.Escaped("scr_title");
  if (support::Trim(title).empty()) Fail("Название должно быть указано");
  Row row;
  // 1 means another entry (id different from scr_id) already has the same title, compared trimmed
  // and ignoring case.
  row.Int("ret_code", storage.ScriptTitleTaken(title, id) ? 1 : 0);
  return Answer({row});
}

std::string ScriptPut(Storage& storage, const Request& r, int64_t now) {
  const int64_t del_mode = r.IntIn("del_mode", 0, 1);
  const int64_t id = r.Int("scr_id");
  const Identity who = r.Writer();
  int64_t result = 0;
  storage.Transaction([&] {
    std::optional<ScriptRecord> old;
    if (del_mode == 1 || id > 0) {
      old = storage.FindScript(id);
      // Another user's private entry looks missing; another user's public entry gets the ownership
      // message below.
      if (!old || (!old->Public && !Allowed(old->Creator, who.Key))) Fail("Сценарий #{} не найден", id);
      if (!Allowed(old->Creator, who.Key))
        Fail("Сценарий #{} может изменить или удалить только тот, кто его опубликовал", id);
    }
    if (del_mode == 1) {
      storage.DeleteScript(id);
      result = 0;
      return;
    }
    ScriptRecord s;
    s.Universal = r.IntIn("scr_uniapps", 0, 1) == 1;
    s.Public = r.IntIn("scr_publics", 0, 1) == 1;
    s.Title = CheckedTitle(r.Escaped("scr_title"));
    // The entry's own id is excluded, so it can be saved again under its own title; for a new
    // entry 0 is used, an id the storage never gives.
    if (storage.ScriptTitleTaken(s.Title, old ? old->Id : 0)) Fail("Сценарий с названием \"{}\" уже есть", s.Title);
    s.Descr = Request::NoNul("scr_descr", r.Escaped("scr_descr"));
    s.Script = Request::NoNul("scr_script", r.Escaped("scr_script"));
    // The size is measured after unescaping, in bytes.
    if (s.Script.size() > MaxScriptBytes)
      Fail("Текст сценария больше {} КиБ ({} байт)", MaxScriptBytes / 1024, s.Script.size());
    if (support::Trim(s.Script).empty()) Fail("Текст сценария пуст");
    s.Author = who.Name;
    s.AuthorMail = who.Mail;
    s.Creator = old ? old->Creator : who.Key;
    s.Lcid = who.Lcid;
    s.AppGuid = who.AppId;
    s.AppName = AppNameOf(who.AppId);
    s.AppVer = who.AppVer;
    s.Created = now;  // the program shows a replaced entry as published now
    if (old) {
      s.Id = old->Id;
      storage.UpdateScript(s);
      result = s.Id;
    } else {
      result = storage.InsertScript(s);
    }
  });
  Row row;
  row.Int("id_scripts", result);
  return Answer({row});
}

std::string ScriptRates(Storage& storage, const Request& r) {
  const int64_t id = r.Int("scr_id");
  VisibleScript(storage, id, r.Viewer());
  std::vector<Row> rows;
  for (const RatingRecord& rating : storage.ListRatings(id)) {
    Row row;
    row.Text("key_cl_name", rating.Name).Int("rate", rating.Rate).Raw("created", FormatUtc(rating.Created));
    row.Text("app_name", rating.AppName).Text("app_ver", rating.AppVer).Text("notes", rating.Notes);
    rows.push_back(std::move(row));
  }
  return Answer(rows);
}

// The only accepted paths; Knows compares them whole, so a query string or a trailing slash does
// not match.
constexpr std::string_view kPaths[] = {
    "/scripts/sys_getlist.php", "/scripts/sys_getdata.php", "/scripts/sys_putdata.php",
    "/scripts/scr_getlist.php", "/scripts/scr_getdata.php", "/scripts/scr_setrate.php",
    "/scripts/scr_chktitle.php", "/scripts/scr_putscript.php", "/scripts/scr_getrates.php",
};

}  // namespace

std::string AppNameOf(std::string_view app_guid) {
  // The comparison is SameText, so letter case in the identifier does not matter; any other
  // identifier is returned as sent.
  if (support::SameText(app_guid, net::AppGuid)) return "Kelmora_4r32";
  return std::string(app_guid);
}

Service::Service(Storage& storage, std::function<int64_t()> clock) : storage_(storage), clock_(std::move(clock)) {}

bool Service::Knows(std::string_view path) {
  for (const std::string_view p : kPaths)
    if (p == path) return true;
  return false;
}

Reply Service::Handle(std::string_view path, std::string_view body) {
  // Both early answers come before the lock and before parsing, so they cost no database time.
  if (!Knows(path)) return {404, "Not Found"};
  if (body.size() > MaxBodyBytes) return {413, "Payload Too Large"};
  // One mutex serialises every request on this service, reads included.
  const std::lock_guard<std::mutex> lock(mutex_);
  try {
    const Request r(body);
    // Read once per request, so every time written while handling it is the same.
    const int64_t now = clock_();
    const std::string_view name = path.substr(path.rfind('/') + 1);
    if (name == "sys_getlist.php") return {200, SystemsList(storage_, r)};
    if (name == "sys_getdata.php") return {200, SystemData(storage_, r, now)};
    if (name == "sys_putdata.php") return {200, SystemPut(storage_, r, now)};
    if (name == "scr_getlist.php") return {200, ScriptsList(storage_, r, now)};
    if (name == "scr_getdata.php") return {200, ScriptData(storage_, r, now)};
    if (name == "scr_setrate.php") return {200, ScriptRate(storage_, r, now)};
    if (name == "scr_chktitle.php") return {200, ScriptTitleCheck(storage_, r)};
    if (name == "scr_putscript.php") return {200, ScriptPut(storage_, r, now)};
    // Knows already limited the path to kPaths, so the only name left here is "scr_getrates.php".
    return {200, ScriptRates(storage_, r)};
  } catch (const std::exception& e) {
    // Failures come back with status 200 and an error answer, which Route sends as XML.
    return {200, ErrorAnswer(e.what())};
  }
}

}  // namespace kelmora::catalog
