/*
 * Tests the SQLite catalogue storage directly on files in a temporary folder. It covers making the
 * schema and moving a first-schema database to the second, and drawing identifiers through an
 * injected source. It also covers rolling back a failed transaction and refusing databases it
 * cannot use. Helpers open the file with the raw SQLite API to read or rewrite the schema behind
 * the storage's back.
 */
#include "catalog/storage.h"

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace kelmora::catalog {
namespace {

using ::testing::HasSubstr;

// Answers -1 when the schema_version table has no row; errors from open or prepare are not
// checked.
int64_t SchemaVersion(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &s, nullptr);
  const int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return v;
}

// Runs the SQL as is and ignores any error, so a mistyped statement only shows as a later failed
// expectation.
void Execute(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST(CatalogStorage, TheSchemaIsMadeOnceAndTheEntriesOutliveTheConnection) {
  testing::TempDir dir;
  const std::string path = (dir / "c.db").string();
  ScriptRecord s;
  // The title holds SQL syntax and the script an embedded NUL, to show both are stored byte for
  // byte.
  s.Title = "Ёлка 'x'; DROP TABLE scripts; --";
  s.Script = std::string("a\0b", 3);  // texts are bound with their length, never pasted into SQL
  s.Creator = {"a@b", "{1}"};
  int64_t id = 0;
  {
    const auto storage = OpenSqliteStorage(path);
    id = storage->InsertScript(s);
  }
  EXPECT_EQ(SchemaVersion(path), 2);
  const auto storage = OpenSqliteStorage(path);
  const auto found = storage->FindScript(id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Title, s.Title);
  EXPECT_EQ(found->Script, s.Script);
  // The title check also ignores surrounding spaces here, and an identifier of 0 excludes no
  // entry.
  EXPECT_TRUE(storage->ScriptTitleTaken("  ёЛКА 'X'; drop table SCRIPTS; --", 0));
  // Passing the entry's own identifier excludes it, so its own title is not taken.
  EXPECT_FALSE(storage->ScriptTitleTaken(s.Title, id));
  EXPECT_EQ(SchemaVersion(path), 2);
}

TEST(CatalogStorage, ScriptsOfTheFirstSchemaKeepTheirIdentifiersAndOrder) {
  testing::TempDir dir;
  const std::string path = (dir / "c.db").string();
  OpenSqliteStorage(path);
  // Back to the first schema, with entries numbered one after another as it made them.
  Execute(path,
          "DROP TABLE script_ids; DROP INDEX scripts_seq; ALTER TABLE scripts DROP COLUMN seq;"
          " UPDATE schema_version SET version = 1;"
          "INSERT INTO scripts (id, title, title_key, descr, script, author, author_mail, owner_mail, owner_install,"
          " lcid, app_guid, app_name, app_ver, universal, public, created) VALUES"
          " (2, 'b', 'b', '', 'x', 'A', 'a@b', 'a@b', '{1}', 1049, '', '', '', 0, 1, 5),"
          " (1, 'a', 'a', '', 'x', 'A', 'a@b', 'a@b', '{1}', 1049, '', '', '', 0, 1, 9),"
          " (3, 'c', 'c', '', 'x', 'A', 'a@b', 'a@b', '{1}', 1049, '', '', '', 0, 1, 1);");
  const auto storage = OpenSqliteStorage(path);
  EXPECT_EQ(SchemaVersion(path), 2);
  ScriptRecord added;
  added.Title = "d";
  added.Creator = {"a@b", "{1}"};
  const int64_t id = storage->InsertScript(added);
  std::vector<int64_t> ids;
  // After migration the old entries list in identifier order 1, 2, 3, and the entry inserted after
  // migration follows them.
  for (const ScriptListing& l : storage->ListScripts({"a@b", "{1}"}, ScriptFilter::All, 10)) ids.push_back(l.Entry.Id);
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, id})) << "the old order, the new entry last";
}

TEST(CatalogStorage, AnIdentifierIsNeverGivenTwiceNorAfterItsEntryWasDeleted) {
  testing::TempDir dir;
  // The draws: 0 is no identifier, the high bit is dropped, 5 is drawn again after its deletion.
  std::vector<uint32_t> draws = {0, 0x80000005u, 5, 9, 5, 0x80000009u, 11};
  size_t next = 0;
  const auto storage = OpenSqliteStorage((dir / "c.db").string(), [&] { return draws.at(next++); });
  const auto entry = [](std::string title) {
    ScriptRecord r;
    r.Creator = {"a@b", "{1}"};
    r.Title = std::move(title);
    return r;
  };
  // The first draw, 0, is skipped; 0x80000005 loses its high bit and gives 5.
  EXPECT_EQ(storage->InsertScript(entry("a")), 5);
  // 5 is drawn again and refused as already given, then 9 is taken.
  EXPECT_EQ(storage->InsertScript(entry("b")), 9);
  storage->DeleteScript(5);
  // The third insert refuses 5 though it was deleted, then refuses 0x80000009, which reduces to 9,
  // and takes 11.
  EXPECT_EQ(storage->InsertScript(entry("c")), 11) << "5 and 9 were given before";
  // All seven draws were used, none left over and none missing.
  EXPECT_EQ(next, draws.size());
}

TEST(CatalogStorage, AFailedTransactionStoresNothing) {
  testing::TempDir dir;
  const auto storage = OpenSqliteStorage((dir / "c.db").string());
  SystemRecord record;
  record.Title = "x";
  // The insert inside the transaction must be rolled back when the callback throws, and the
  // exception must reach the caller.
  EXPECT_THROW(storage->Transaction([&] {
    storage->InsertSystem(record);
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  EXPECT_TRUE(storage->ListSystems(4, 8).empty());
}

// Opening a database whose version is above the storage's must throw, name the version in the
// message and leave the version row as it was.
TEST(CatalogStorage, ADatabaseOfANewerSchemaIsNotTouched) {
  testing::TempDir dir;
  const std::string path = (dir / "c.db").string();
  OpenSqliteStorage(path);
  Execute(path, "UPDATE schema_version SET version = 99");
  try {
    OpenSqliteStorage(path);
    ADD_FAILURE() << "opened";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("99"));
  }
  EXPECT_EQ(SchemaVersion(path), 99);
}

TEST(CatalogStorage, AFileThatIsNoDatabaseIsRefused) {
  testing::TempDir dir;
  const std::string path = (dir / "c.db").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  // The text is long enough for SQLite to read a header and reject the file, rather than treat it
  // as an empty database.
  std::fputs("this is not a database file, just text long enough to have a header.....", f);
  std::fclose(f);
  EXPECT_THROW(OpenSqliteStorage(path), std::exception);
}

}  // namespace
}  // namespace kelmora::catalog
