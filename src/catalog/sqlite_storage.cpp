// The catalogue in SQLite: one connection in WAL mode, every statement prepared with its values
// bound, and a version table whose number says which of the migrations below have run.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string_view>

#include "catalog/storage.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::catalog {

namespace {

// Each entry brings the schema from the version before it to its own (index + 1); entries are
// only ever appended.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE systems (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nums INTEGER NOT NULL, comb_len INTEGER NOT NULL, olap INTEGER NOT NULL, csize INTEGER NOT NULL,
  title TEXT NOT NULL, descr TEXT NOT NULL, rows TEXT NOT NULL, url TEXT NOT NULL,
  author TEXT NOT NULL, author_mail TEXT NOT NULL,
  owner_mail TEXT NOT NULL, owner_install TEXT NOT NULL,
  app_guid TEXT NOT NULL, app_ver TEXT NOT NULL, lcid INTEGER NOT NULL,
  created INTEGER NOT NULL, downloads INTEGER NOT NULL DEFAULT 0, last_download INTEGER NOT NULL DEFAULT 0);
CREATE TABLE scripts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL, title_key TEXT NOT NULL, descr TEXT NOT NULL, script TEXT NOT NULL,
  author TEXT NOT NULL, author_mail TEXT NOT NULL,
  owner_mail TEXT NOT NULL, owner_install TEXT NOT NULL, lcid INTEGER NOT NULL,
  app_guid TEXT NOT NULL, app_name TEXT NOT NULL, app_ver TEXT NOT NULL,
  universal INTEGER NOT NULL, public INTEGER NOT NULL,
  created INTEGER NOT NULL, downloads INTEGER NOT NULL DEFAULT 0, last_download INTEGER NOT NULL DEFAULT 0);
CREATE INDEX scripts_title_key ON scripts(title_key);
CREATE TABLE ratings (
  script_id INTEGER NOT NULL REFERENCES scripts(id) ON DELETE CASCADE,
  rater_mail TEXT NOT NULL, rater_install TEXT NOT NULL,
  rate INTEGER NOT NULL, notes TEXT NOT NULL, name TEXT NOT NULL, app_name TEXT NOT NULL, app_ver TEXT NOT NULL,
  created INTEGER NOT NULL,
  PRIMARY KEY (script_id, rater_mail, rater_install));
)sql",
    // Script identifiers became random: the order of publication is kept apart from them, and every
    // identifier ever given (the numbers up to the old sequence included) is kept so that none is
    // given twice.
    R"sql(
ALTER TABLE scripts ADD COLUMN seq INTEGER NOT NULL DEFAULT 0;
UPDATE scripts SET seq = id;
CREATE INDEX scripts_seq ON scripts(seq);
CREATE TABLE script_ids (id INTEGER PRIMARY KEY);
INSERT INTO script_ids SELECT id FROM scripts;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
  WHERE i < (SELECT seq FROM sqlite_sequence WHERE name = 'scripts'))
INSERT OR IGNORE INTO script_ids SELECT i FROM n;
)sql",
};

// Adds SQLite's message for the connection; a null handle gets a fixed text instead.
[[noreturn]] void FailDb(sqlite3* db, std::string_view what) {
  support::Fail("Ошибка базы данных каталога ({}): {}", what, db ? sqlite3_errmsg(db) : "нет соединения");
}

// A prepared statement; values are bound by position (1-based), columns read by index (0-based).
class Statement {
 public:
  // A failed prepare throws from the constructor, so the destructor never finalises a statement
  // that failed to build.
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
      FailDb(db, "prepare");
  }
  // sqlite3_finalize accepts a null statement, which is what stmt_ holds if preparation produced
  // none.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string_view may point at a temporary such
  // as the result of TitleKey.
  Statement& Bind(int index, std::string_view value) {
    Check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
  }
  // SQLite counts up to the highest parameter number in the text, so a query whose highest
  // placeholder is ?2 reports 2.
  int Parameters() const { return sqlite3_bind_parameter_count(stmt_); }
  // True while there is a row to read.
  bool Step() {
    // Anything other than ROW or DONE throws, busy timeouts included.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FailDb(db_, "step");
  }
  // For statements that return no rows; it steps until DONE, and any error throws.
  void Run() {
    while (Step()) {
    }
  }
  // A NULL column reads as 0 here and 0.0 in Real.
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  // A NULL reads as an empty string. The length comes from sqlite3_column_bytes, so text
  // containing NUL is kept whole.
  std::string Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) FailDb(db_, "bind");
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Order matters: ReadSystem reads these columns by index 0..18.
constexpr const char* kSystemColumns =
    "id, nums, comb_len, olap, csize, title, descr, rows, url, author, author_mail, owner_mail, owner_install, "
    "app_guid, app_ver, lcid, created, downloads, last_download";

SystemRecord ReadSystem(const Statement& s) {
  SystemRecord r;
  r.Id = s.Int(0);
  r.Nums = static_cast<int>(s.Int(1));
  r.CombLen = static_cast<int>(s.Int(2));
  r.Olap = static_cast<int>(s.Int(3));
  r.CSize = static_cast<int>(s.Int(4));
  r.Title = s.Text(5);
  r.Descr = s.Text(6);
  r.Rows = s.Text(7);
  r.Url = s.Text(8);
  r.Author = s.Text(9);
  r.AuthorMail = s.Text(10);
  r.Creator = {s.Text(11), s.Text(12)};
  r.AppGuid = s.Text(13);
  r.AppVer = s.Text(14);
  r.Lcid = static_cast<int>(s.Int(15));
  r.Created = s.Int(16);
  r.Downloads = s.Int(17);
  r.LastDownload = s.Int(18);
  return r;
}

// Binds the fields from nums to created, positions 1..16, in the order of kSystemColumns.
void BindSystem(Statement& s, const SystemRecord& r) {
  // The positions match the column order in both InsertSystem and UpdateSystem, and UpdateSystem
  // adds the id as ?17.
  s.Bind(1, r.Nums).Bind(2, r.CombLen).Bind(3, r.Olap).Bind(4, r.CSize).Bind(5, r.Title).Bind(6, r.Descr);
  s.Bind(7, r.Rows).Bind(8, r.Url).Bind(9, r.Author).Bind(10, r.AuthorMail).Bind(11, r.Creator.Mail);
  s.Bind(12, r.Creator.Install).Bind(13, r.AppGuid).Bind(14, r.AppVer).Bind(15, r.Lcid).Bind(16, r.Created);
}

// Titles are compared trimmed and with letter case ignored.
std::string TitleKey(std::string_view title) { return support::UpperCase(support::Trim(title)); }

// ListScripts reads four more columns after these 17 (indexes 17 to 20), so appending a column
// here moves those indexes too.
constexpr const char* kScriptColumns =
    "id, title, descr, script, author, author_mail, owner_mail, owner_install, lcid, app_guid, app_name, app_ver, "
    "universal, public, created, downloads, last_download";

ScriptRecord ReadScript(const Statement& s) {
  ScriptRecord r;
  r.Id = s.Int(0);
  r.Title = s.Text(1);
  r.Descr = s.Text(2);
  r.Script = s.Text(3);
  r.Author = s.Text(4);
  r.AuthorMail = s.Text(5);
  r.Creator = {s.Text(6), s.Text(7)};
  r.Lcid = static_cast<int>(s.Int(8));
  r.AppGuid = s.Text(9);
  r.AppName = s.Text(10);
  r.AppVer = s.Text(11);
  // Stored as 0 or 1 by BindScript; any non-zero value reads as true.
  r.Universal = s.Int(12) != 0;
  r.Public = s.Int(13) != 0;
  r.Created = s.Int(14);
  r.Downloads = s.Int(15);
  r.LastDownload = s.Int(16);
  return r;
}

// Binds title .. created at 1..14 and the title key at 15, in the order of the insert.
void BindScript(Statement& s, const ScriptRecord& r) {
  s.Bind(1, r.Title).Bind(2, r.Descr).Bind(3, r.Script).Bind(4, r.Author).Bind(5, r.AuthorMail);
  s.Bind(6, r.Creator.Mail).Bind(7, r.Creator.Install).Bind(8, r.Lcid).Bind(9, r.AppGuid).Bind(10, r.AppName);
  s.Bind(11, r.AppVer).Bind(12, r.Universal ? 1 : 0).Bind(13, r.Public ? 1 : 0).Bind(14, r.Created);
  // The title key is stored beside the title so ScriptTitleTaken can compare through the index on
  // title_key.
  s.Bind(15, TitleKey(r.Title));
}

// The WHERE part of each list filter; ?1, ?2 are the user's pair, ?3 the current time, `my` the
// user's own rate (0 for none).
const char* FilterClause(ScriptFilter filter) {
  // "my" is the sender's own rate; the value -1 marks a hidden entry. New covers the last 24
  // hours: created in (now − 86400, now].
  switch (filter) {
    case ScriptFilter::Hidden: return "my = -1";
    case ScriptFilter::All: return "1";
    case ScriptFilter::AllButHidden: return "my <> -1";
    case ScriptFilter::Mine: return "owner_mail = ?1 AND owner_install = ?2";
    case ScriptFilter::Public: return "public = 1";
    case ScriptFilter::RatedByMe: return "my > 0";
    case ScriptFilter::NotRatedByMe: return "my = 0";
    case ScriptFilter::New: return "created > ?3 - 86400 AND created <= ?3";
  }
  // A value outside the enum matches no row, so the list comes back empty.
  return "0";
}

uint32_t SystemRandom() {
  uint32_t v = 0;
  // A short read or an error throws instead of returning a partial value.
  if (getrandom(&v, sizeof v, 0) != static_cast<ssize_t>(sizeof v)) support::Fail("Нет источника случайных чисел");
  return v;
}

class SqliteStorage final : public Storage {
 public:
  // random_ supplies script identifiers; a null function falls back to the system's random source.
  SqliteStorage(const std::string& path, std::function<uint32_t()> random)
      : random_(random ? std::move(random) : std::function<uint32_t()>(SystemRandom)) {
    // The file holds the installation identifiers and e-mails of the users: the owner's alone.
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
      // The file is created here with mode 0600 before SQLite opens it, and an existing file loses
      // its group and other bits, for example 0644 becomes 0600.
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) (void)fchmod(fd, st.st_mode & 0700);
        ::close(fd);
      }
    }
    // FULLMUTEX lets SQLite serialise use of the one connection across threads.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite may return a handle even when opening fails; it is closed here either way (closing
      // null is allowed).
      const std::string text = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      support::Fail("Не удалось открыть базу данных каталога \"{}\": {}", path, text);
    }
    // A writer waits up to 5 seconds for a lock held by another connection before failing with
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
      // Failures here come after a successful open, and a throwing constructor does not run the
      // destructor, so the handle is closed before rethrowing.
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA foreign_keys=ON");
      Exec("PRAGMA synchronous=NORMAL");
      Migrate();
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  ~SqliteStorage() override { sqlite3_close(db_); }

  // IMMEDIATE takes the write lock at BEGIN, so a check made inside work cannot be undone by
  // another writer before the change commits.
  void Transaction(const std::function<void()>& work) override {
    Exec("BEGIN IMMEDIATE");
    try {
      work();
      Exec("COMMIT");
    } catch (...) {
      // The rollback result is ignored so that the original exception is the one rethrown.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::vector<SystemRecord> ListSystems(int comb_len, int max_nums) override {
    // Ordered by id, which for systems follows insertion order.
    Statement s(db_, fmt::format("SELECT {} FROM systems WHERE comb_len = ?1 AND nums <= ?2 ORDER BY id",
                                 kSystemColumns));
    s.Bind(1, comb_len).Bind(2, max_nums);
    std::vector<SystemRecord> out;
    while (s.Step()) out.push_back(ReadSystem(s));
    return out;
  }

  std::optional<SystemRecord> FindSystem(int64_t id) override {
    Statement s(db_, fmt::format("SELECT {} FROM systems WHERE id = ?1", kSystemColumns));
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return ReadSystem(s);
  }

  int64_t InsertSystem(const SystemRecord& r) override {
    Statement s(db_,
                "INSERT INTO systems (nums, comb_len, olap, csize, title, descr, rows, url, author, author_mail, "
                "owner_mail, owner_install, app_guid, app_ver, lcid, created) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    BindSystem(s, r);
    s.Run();
    // Systems keep sequential ids from AUTOINCREMENT.
    return sqlite3_last_insert_rowid(db_);
  }

  void UpdateSystem(const SystemRecord& r) override {
    Statement s(db_,
                "UPDATE systems SET nums = ?1, comb_len = ?2, olap = ?3, csize = ?4, title = ?5, descr = ?6, "
                "rows = ?7, url = ?8, author = ?9, author_mail = ?10, owner_mail = ?11, owner_install = ?12, "
                "app_guid = ?13, app_ver = ?14, lcid = ?15, created = ?16 WHERE id = ?17");
    BindSystem(s, r);
    // Downloads and the last download time are left alone by an update.
    s.Bind(17, r.Id).Run();
  }

  // Deleting an unknown id changes nothing and does not fail.
  void DeleteSystem(int64_t id) override { Statement(db_, "DELETE FROM systems WHERE id = ?1").Bind(1, id).Run(); }

  void CountSystemDownload(int64_t id, int64_t now) override {
    Statement(db_, "UPDATE systems SET downloads = downloads + 1, last_download = ?2 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, now)
        .Run();
  }

  std::vector<ScriptListing> ListScripts(const Owner& user, ScriptFilter filter, int64_t now) override {
    // The inner query keeps only public entries and the user's own, so every filter applies to
    // visible entries only. The filter goes in the outer WHERE so it can use the "my" alias.
    Statement s(db_, fmt::format(
                         "SELECT * FROM (SELECT {}, "
                         "(SELECT AVG(rate) FROM ratings r WHERE r.script_id = s.id AND r.rate > 0), "
                         "(SELECT COUNT(*) FROM ratings r WHERE r.script_id = s.id AND r.rate > 0), "
                         "COALESCE((SELECT rate FROM ratings r WHERE r.script_id = s.id AND r.rater_mail = ?1 "
                         "AND r.rater_install = ?2), 0) AS my, s.seq AS seq "
                         "FROM scripts s WHERE public = 1 OR (owner_mail = ?1 AND owner_install = ?2)) "
                         "WHERE {} ORDER BY seq, id",
                         kScriptColumns, FilterClause(filter)));
    s.Bind(1, user.Mail).Bind(2, user.Install);
    // Only the New filter uses ?3, so it raises the count to 3; binding ?3 when no such parameter
    // exists would fail.
    if (s.Parameters() >= 3) s.Bind(3, now);  // only the filter "new" asks for the time
    std::vector<ScriptListing> out;
    while (s.Step()) {
      ScriptListing l;
      l.Entry = ReadScript(s);
      // Lists never carry the script text; ScriptData returns it.
      l.Entry.Script.clear();
      // AVG over no positive ratings is NULL and reads as 0.0.
      l.RatingAvg = s.Real(17);
      l.RatesCount = s.Int(18);
      // Column 20 (seq) is selected only for the ordering and is not read.
      l.MyRate = static_cast<int>(s.Int(19));
      out.push_back(std::move(l));
    }
    return out;
  }

  std::optional<ScriptRecord> FindScript(int64_t id) override {
    Statement s(db_, fmt::format("SELECT {} FROM scripts WHERE id = ?1", kScriptColumns));
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return ReadScript(s);
  }

  bool ScriptTitleTaken(const std::string& title, int64_t except_id) override {
    // Only the given id is excluded; an id of 0 excludes nothing.
    Statement s(db_, "SELECT 1 FROM scripts WHERE title_key = ?1 AND id <> ?2 LIMIT 1");
    s.Bind(1, TitleKey(title)).Bind(2, except_id);
    return s.Step();
  }

  int64_t InsertScript(const ScriptRecord& r) override {
    // A random identifier rather than the next one: counting identifiers finds nothing. Entries
    // made before keep theirs.
    // An identifier once given is never given again, also after its entry was deleted.
    int64_t id = 0;
    for (;;) {
      // The mask gives 0 to 2^31 − 1; 0 is drawn again because callers use 0 for "no entry".
      id = random_() & 0x7FFFFFFF;
      if (id == 0) continue;
      Statement claim(db_, "INSERT OR IGNORE INTO script_ids (id) VALUES (?1)");
      claim.Bind(1, id).Run();
      // A change of 1 means the number was new and is now claimed; 0 means the ignore clause hit a
      // number already given, so another is drawn.
      if (sqlite3_changes(db_) == 1) break;
    }
    Statement s(db_,
                "INSERT INTO scripts (title, descr, script, author, author_mail, owner_mail, owner_install, lcid, "
                "app_guid, app_name, app_ver, universal, public, created, title_key, id, seq) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                "(SELECT COALESCE(MAX(seq), 0) + 1 FROM scripts))");
    BindScript(s, r);
    s.Bind(16, id);
    s.Run();
    return id;
  }


  // seq is not updated, so a replaced entry keeps its place in the list order even though created
  // is set to now.
  void UpdateScript(const ScriptRecord& r) override {
    Statement s(db_,
                "UPDATE scripts SET title = ?1, descr = ?2, script = ?3, author = ?4, author_mail = ?5, "
                "owner_mail = ?6, owner_install = ?7, lcid = ?8, app_guid = ?9, app_name = ?10, app_ver = ?11, "
                "universal = ?12, public = ?13, created = ?14, title_key = ?15 WHERE id = ?16");
    BindScript(s, r);
    s.Bind(16, r.Id).Run();
  }

  // The entry's row in script_ids stays, so its id is never given again.
  void DeleteScript(int64_t id) override {
    Statement(db_, "DELETE FROM ratings WHERE script_id = ?1").Bind(1, id).Run();
    Statement(db_, "DELETE FROM scripts WHERE id = ?1").Bind(1, id).Run();
  }

  void CountScriptDownload(int64_t id, int64_t now) override {
    Statement(db_, "UPDATE scripts SET downloads = downloads + 1, last_download = ?2 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, now)
        .Run();
  }

  // One rating per script and rater pair: a second rating from the same pair replaces every field
  // of the first.
  void SetRating(const RatingRecord& r) override {
    Statement s(db_,
                "INSERT INTO ratings (script_id, rater_mail, rater_install, rate, notes, name, app_name, app_ver, "
                "created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
                "ON CONFLICT (script_id, rater_mail, rater_install) DO UPDATE SET rate = excluded.rate, "
                "notes = excluded.notes, name = excluded.name, app_name = excluded.app_name, "
                "app_ver = excluded.app_ver, created = excluded.created");
    s.Bind(1, r.ScriptId).Bind(2, r.Rater.Mail).Bind(3, r.Rater.Install).Bind(4, r.Rate).Bind(5, r.Notes);
    s.Bind(6, r.Name).Bind(7, r.AppName).Bind(8, r.AppVer).Bind(9, r.Created).Run();
  }

  void RemoveRating(int64_t script_id, const Owner& rater) override {
    Statement(db_, "DELETE FROM ratings WHERE script_id = ?1 AND rater_mail = ?2 AND rater_install = ?3")
        .Bind(1, script_id)
        .Bind(2, rater.Mail)
        .Bind(3, rater.Install)
        .Run();
  }

  std::vector<RatingRecord> ListRatings(int64_t script_id) override {
    Statement s(db_,
                "SELECT rater_mail, rater_install, rate, notes, name, app_name, app_ver, created FROM ratings "
                "WHERE script_id = ?1 AND rate > 0 ORDER BY created, rowid");
    s.Bind(1, script_id);
    std::vector<RatingRecord> out;
    while (s.Step()) {
      RatingRecord r;
      r.ScriptId = script_id;
      r.Rater = {s.Text(0), s.Text(1)};
      r.Rate = static_cast<int>(s.Int(2));
      r.Notes = s.Text(3);
      r.Name = s.Text(4);
      r.AppName = s.Text(5);
      r.AppVer = s.Text(6);
      r.Created = s.Int(7);
      out.push_back(std::move(r));
    }
    return out;
  }

 private:
  // sqlite3_exec runs every statement in the text, which is how a migration with several
  // statements runs in one call.
  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      support::Fail("Ошибка базы данных каталога: {}", text);
    }
  }

  // Runs the migrations the database has not seen yet, each in its own transaction with the new
  // version number, so a failed one leaves the database at the version before it.
  void Migrate() {
    // IF NOT EXISTS makes this harmless on every open.
    Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int64_t version = 0;
    {
      Statement s(db_, "SELECT MAX(version) FROM schema_version");
      // MAX over an empty table is NULL, which reads as 0, so a new file runs every migration.
      if (s.Step()) version = s.Int(0);
    }
    constexpr int64_t known = static_cast<int64_t>(std::size(kMigrations));
    // A number above the migrations this program knows stops the open rather than using a schema
    // it does not know.
    if (version > known)
      support::Fail("База данных каталога новее этой программы (версия схемы {}, известна {})", version, known);
    // kMigrations[v] takes the schema from version v to v + 1; version 1 with two migrations runs
    // only the second.
    for (int64_t v = version; v < known; ++v) {
      Transaction([&] {
        Exec(kMigrations[v]);
        // The table keeps a single row holding the version just reached.
        Statement(db_, "DELETE FROM schema_version").Run();
        Statement(db_, "INSERT INTO schema_version (version) VALUES (?1)").Bind(1, v + 1).Run();
      });
    }
  }

  std::function<uint32_t()> random_;
  sqlite3* db_ = nullptr;
};

}  // namespace

// Each call opens its own connection, runs the pending migrations, and fails by throwing.
std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, std::function<uint32_t()> random) {
  return std::make_unique<SqliteStorage>(path, std::move(random));
}

}  // namespace kelmora::catalog
