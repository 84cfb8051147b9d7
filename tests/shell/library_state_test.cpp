// The online script library through the Session, against an HTTPS server on loopback whose
// answers each test sets: the form fields sent, the reading of answers and their edge cases, and
// what the commands leave in the view and the current script.

#include <map>
#include <mutex>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/http_test_server.h"
#include "common/temp_dir.h"
#include "net/script_library.h"
#include "scripts/script.h"
#include "shell/commands.h"
#include "shell/library_state.h"
#include "shell/recording_host.h"
#include "shell/script_state.h"
#include "shell/session.h"
#include "support/files.h"

namespace kelmora::shell {
namespace {

using kelmora::testing::MakeCert;
using kelmora::testing::TempDir;
using kelmora::testing::TestCert;
using kelmora::testing::TestHttpServer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The user's mail, written into the ini as UserMail. It is sent as cl_mail, and any catalogue row
// carrying it, in any letter case, counts as the user's own (Mine).
constexpr const char* MyMail = "me@example.org";

// One POST as the loopback server received it. Path is the script name captured by the route, such
// as "scr_getlist.php". Fields holds the form parameters; the multimap keeps repeated names.
struct Request {
  std::string Path;
  std::multimap<std::string, std::string> Fields;
  // Returns the first value under the name, or "(missing)", so a test can assert that a field was
  // not sent at all, as the delete test does for scr_script.
  std::string Field(const std::string& name) const {
    const auto it = Fields.find(name);
    return it == Fields.end() ? "(missing)" : it->second;
  }
};

// One catalogue row as the service writes it.
std::string Row(int id, const std::string& title, const std::string& mail, const std::string& extra = "") {
  // Title and description are Base64 as the service sends them, the author is "Автор <id>", and
  // app_guid is net::AppGuid, so the entry is compatible unless a test rewrites it. The extra text
  // goes just before </row>.
  return fmt::format("<row><id>{}</id><key_cl_name>Автор {}</key_cl_name><key_cl_mail>{}</key_cl_mail>"
                     "<key_cl_lcid>1049</key_cl_lcid><app_name>Kelmora_4r32</app_name><app_ver>0.1.0.0</app_ver>"
                     "<app_guid>{}</app_guid><uniapps>0</uniapps><publics>1</publics>"
                     "<created>2026-01-02 03:04:05</created><rating_avg>4.5</rating_avg><rating_cnt>2</rating_cnt>"
                     "<rating_you>0</rating_you><downloads>7</downloads><last_download></last_download>"
                     "<title>{}</title><descr>{}</descr>{}</row>",
                     id, id, mail, net::AppGuid, net::EncodeBase64(title), net::EncodeBase64("описание"), extra);
}

// Load("") therefore answers "<result></result>", an empty catalogue rather than a malformed
// answer.
std::string Result(const std::string& rows) { return fmt::format("<result>{}</result>", rows); }

// Each test gets a fresh data directory, a CA and a server certificate it signs, an HTTPS server
// on loopback, and a Session configured to use that server.
class LibraryStateTest : public ::testing::Test {
 protected:
  // The order matters: the CA file must exist before the ini names it, the handler must be set
  // before Start, and the server must run before Url() fills the ini. The ini must be written
  // before Create/Initialise so the session reads the address, CA file, name and mail.
  void SetUp() override {
    ca_.WritePem(dir_ / "ca.pem");
    // The handler runs on the server's thread, so it records and answers under mutex_.
    // answers_[r.Path] inserts an empty answer for a script no test has set, so that script gets
    // an empty body.
    server_.Server().Post(R"(/scripts/(\w+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      Request r{req.matches[1], {}};
      for (const auto& [name, value] : req.params) r.Fields.emplace(name, value);
      requests_.push_back(r);
      res.set_content(answers_[r.Path], "text/xml");
    });
    server_.Start();
    // The catalogue address is the server's base URL. UserName "Me" comes back in the cl_name
    // field.
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                             fmt::format("[NETWORK]\r\nCatalogUrl={}\r\nCaFile={}\r\nUserName=Me\r\nUserMail={}\r\n",
                                         server_.Url(""), (dir_ / "ca.pem").string(), MyMail));
    SessionOptions options;
    options.DataDir = dir_.Path();
    session_ = std::make_unique<Session>(host_, options);
    session_->Create();
    session_->Initialise();
    // Drops the messages and status texts of start-up, so each test sees only what its own
    // commands produce.
    host_.Clear();
  }

  // Sets the body returned to every later request for this script until it is set again.
  void Answer(const std::string& script, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[script] = text;
  }
  // Copies of the requests made to one script, in the order the server received them.
  std::vector<Request> Requests(const std::string& script) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const auto& r : requests_)
      if (r.Path == script) out.push_back(r);
    return out;
  }
  LibraryState& Library() { return session_->Library(); }
  // Loads a catalogue of these rows and selects the row.
  void Load(const std::string& rows, int select = -1) {
    Answer("scr_getlist.php", Result(rows));
    Library().RefreshScriptLibrary();
    Library().Select(select);
  }
  // The error messages the session reported through the recording host, in order.
  std::vector<std::string> Errors() const { return host_.MessagesOf(MessageKind::Error); }
  // A dialog that confirms `data` at once (validated as OK would).
  LibraryState::EditProperties Confirming(net::tScriptData data) {
    // Ignores the initial data and the edit flag, and runs the given validator on the fixed data.
    // A returned value is the field to focus, as "title" in the taken-title test. It means the
    // data failed, so the dialog ends as cancelled; otherwise the data is confirmed.
    return [data](const net::tScriptData&, bool, const LibraryState::Validate& validate) -> std::optional<net::tScriptData> {
      if (validate(data)) return std::nullopt;  // the dialog stays open; the user gives up
      return data;
    };
  }
  net::tScriptData Data(const std::string& title, const std::string& author = "Я") {
    net::tScriptData d;
    d.Title = title;
    d.Author = author;
    // 1049 is the language the built-in Russian interface gives a new script; the catalogue column
    // shows it as "RUS".
    d.Lcid = 1049;
    return d;
  }

  TempDir dir_;
  TestCert ca_ = MakeCert("Kelmora Test CA", nullptr, "", true);
  TestCert cert_ = MakeCert("localhost", &ca_, "DNS:localhost,IP:127.0.0.1", false);
  // Declared after cert_ because members are built in declaration order and the server takes the
  // certificate.
  TestHttpServer server_{cert_};
  // Guards answers_ and requests_, which the test thread and the server's handler thread both use.
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<Request> requests_;
  RecordingHost host_;
  // Declared last, so it is destroyed first, before host_ and the server.
  std::unique_ptr<Session> session_;
};

TEST_F(LibraryStateTest, TheFilterIndexMinusOneIsSentWithTheIdentity) {
  Load(Row(1, "a", MyMail));
  Library().SetFilterIndex(0);  // "Скрытые"
  const auto sent = Requests("scr_getlist.php");
  // One request from Load's refresh, and one started by changing the filter.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Field("fltid"), "1");  // the default, "Все, кроме скрытых (по умолчанию)"
  EXPECT_EQ(sent[1].Field("fltid"), "-1");
  EXPECT_EQ(sent[0].Field("appid"), net::AppGuid);
  EXPECT_EQ(sent[0].Field("cl_mail"), MyMail);
  EXPECT_EQ(sent[0].Field("cl_name"), "Me");
  // The default -9 proves that index 0 was actually written to the view state.
  EXPECT_EQ(session_->View().ReadInt(MainWindowSection, "ScriptLibraryFilter", -9), 0);
  EXPECT_THAT(host_.StatusTexts, ::testing::Contains("Загрузка online-каталога сценариев..."));
  EXPECT_TRUE(session_->IsIdle());
}

TEST_F(LibraryStateTest, ReadsTheEntriesAndShowsTheirCells) {
  // The first row's mail differs from MyMail only in case.
  Load(Row(5, "Мой сценарий", "ME@example.org", "") + Row(6, "Чужой", "other@example.org"));
  ASSERT_EQ(Library().Entries().size(), 2u);
  const auto& mine = Library().Entries()[0];
  EXPECT_TRUE(mine.Mine);  // the mail compares ignoring case
  EXPECT_TRUE(mine.Editable);
  EXPECT_FALSE(Library().Entries()[1].Mine);
  std::vector<std::string> cells;
  for (int c = 0; c < LibraryState::ColumnCount; ++c) cells.push_back(Library().Cell(mine, c));
  EXPECT_EQ(cells[0], "Мой");
  EXPECT_EQ(cells[1], "Мой сценарий");
  EXPECT_EQ(cells[5], "RUS");
  // The average rating 4.5 is shown with three decimals.
  EXPECT_EQ(cells[7], "4.500");
  EXPECT_EQ(cells[9], "");
  EXPECT_EQ(cells[11], "");  // no last download
  EXPECT_EQ(cells[12], "описание");
}

TEST_F(LibraryStateTest, AnEntryForAnotherProgramCannotBeDownloadedReplacedOrDeleted) {
  std::string row = Row(9, "Чужой формат", MyMail);
  // A different program guid makes the entry incompatible even though it is the user's own.
  row.replace(row.find(net::AppGuid), std::string(net::AppGuid).size(), "{00000000-0000-0000-0000-000000000000}");
  Load(row, 0);
  const auto& entry = *Library().SelectedEntry();
  EXPECT_TRUE(entry.Mine);
  EXPECT_FALSE(entry.Compatible);
  EXPECT_FALSE(entry.Editable);
  const TCommandState state = CommandStateOf(*session_);
  EXPECT_FALSE(CommandEnabled(CommandId::ScriptLibraryDownload, state));
  EXPECT_FALSE(CommandEnabled(CommandId::ScriptLibraryDelete, state));
  EXPECT_FALSE(CommandEnabled(CommandId::ScriptLibraryReplace, state));
  EXPECT_TRUE(CommandEnabled(CommandId::ScriptLibraryView, state));
  // Queues a yes for any confirmation, so a refused command is refused because of the entry, not
  // the user.
  host_.Answers = {true};
  // None of the three commands may send a request; the checks below show that nothing reached the
  // server.
  EXPECT_FALSE(Library().DownloadSelected());
  EXPECT_FALSE(Library().DeleteScriptEntry());
  EXPECT_FALSE(Library().ReplaceScript(Confirming(Data("x"))));
  EXPECT_THAT(Requests("scr_getdata.php"), IsEmpty());
  EXPECT_THAT(Requests("scr_putscript.php"), IsEmpty());
}

TEST_F(LibraryStateTest, AHiddenEntryShowsHiddenChecksHideAndAllowsRemovingTheRating) {
  std::string row = Row(3, "Скрытый", "other@example.org");
  // 13 is the length of "<rating_you>0": 12 characters of tag plus the digit. A rating of -1 marks
  // the entry as hidden for this user.
  row.replace(row.find("<rating_you>0"), 13, "<rating_you>-1");
  Load(row, 0);
  EXPECT_EQ(Library().Cell(*Library().SelectedEntry(), 9), "Скрытый");
  const TCommandState state = CommandStateOf(*session_);
  EXPECT_TRUE(CommandChecked(CommandId::ScriptLibraryHide, state));
  EXPECT_FALSE(CommandChecked(CommandId::ScriptLibraryRate1, state));
  EXPECT_TRUE(CommandEnabled(CommandId::ScriptLibraryRate0, state));
}

TEST_F(LibraryStateTest, AnEmptyTitleNeverReachesTheServerAndATakenTitleKeepsTheDialogOpen) {
  // Gives the current script a line to publish.
  session_->Script().AddScriptLine("");
  Load("");
  // A title of blanks is rejected locally: one error, and no title check on the server.
  EXPECT_FALSE(Library().PublishScript(Confirming(Data("   "))));
  EXPECT_THAT(Errors(), ElementsAre("Название сценария должно быть указано обязательно!"));
  EXPECT_THAT(Requests("scr_chktitle.php"), IsEmpty());

  host_.Clear();
  Answer("scr_chktitle.php", Result("<row><ret_code>1</ret_code></row>"));
  std::optional<std::string> focus;
  EXPECT_FALSE(Library().PublishScript([&](const net::tScriptData&, bool, const LibraryState::Validate& validate) {
    // value_or("") stores "" when the data passes, so focus tells a pass apart from a failed
    // field.
    focus = validate(Data(" Занято ")).value_or("");
    return std::optional<net::tScriptData>();
  }));
  EXPECT_EQ(focus, "title");
  EXPECT_THAT(Errors(), ElementsAre("Сценарий с таким названием уже существует!\rВыберите другое название."));
  ASSERT_EQ(Requests("scr_chktitle.php").size(), 1u);
  // The title is sent trimmed, and scr_id -1 marks a script not yet in the catalogue.
  EXPECT_EQ(Requests("scr_chktitle.php")[0].Field("scr_title"), "Занято");
  EXPECT_EQ(Requests("scr_chktitle.php")[0].Field("scr_id"), "-1");
  EXPECT_THAT(Requests("scr_putscript.php"), IsEmpty());
}

// A title check that fails says so once; it does not also claim the title is taken.
TEST_F(LibraryStateTest, AFailedTitleCheckIsNotReportedAsATakenTitle) {
  session_->Script().AddScriptLine("");
  Load("");
  // An answer without <result> makes the title check itself fail.
  Answer("scr_chktitle.php", "<html>Internal Server Error</html>");
  std::optional<std::string> focus;
  EXPECT_FALSE(Library().PublishScript([&](const net::tScriptData&, bool, const LibraryState::Validate& validate) {
    focus = validate(Data("Новый")).value_or("");
    return std::optional<net::tScriptData>();
  }));
  // The failed check still names the title field, so the dialog does not close.
  EXPECT_EQ(focus, "title") << "the dialog stays open";
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], ::testing::StartsWith("Ошибка проверки уникальности online-сценария!"));
}

// The publish dialog opens on the language the interface shows: Russian, the built-in one, when the
// view state names English but the program has no English translation beside it.
TEST_F(LibraryStateTest, ANewScriptIsInTheInterfacesLanguage) {
  session_->Script().AddScriptLine("");
  Load("");
  ASSERT_EQ(session_->MainView().Language, 1033);
  // A stored language the program has no translation for (Ukrainian): the interface, and so the
  // new script, is Russian. (The stored 1033 itself is English now that the build ships it.)
  support::WriteFileAtomic(session_->ViewStatePath(), "[TFormMain]\r\nLanguage=1058\r\n");
  int lcid = 0;
  Library().PublishScript([&](const net::tScriptData& data, bool, const LibraryState::Validate&) {
    lcid = data.Lcid;
    return std::optional<net::tScriptData>();
  });
  EXPECT_EQ(lcid, 1049);
}

// Without a catalogue address nothing of the catalogue that needs the server can be run.
TEST(LibraryCommandsTest, PublishingNeedsTheCatalogueAddress) {
  // A session with no ini, so it has no catalogue address.
  TempDir dir;
  RecordingHost host;
  SessionOptions options;
  options.DataDir = dir.Path();
  Session session(host, options);
  session.Create();
  session.Script().AddScriptLine("");
  TCommandState state = CommandStateOf(session);
  ASSERT_TRUE(state.LibraryShown);
  EXPECT_FALSE(CommandEnabled(CommandId::ScriptLibraryUpload, state));
  // A disabled command also gives a non-empty reason for the user.
  EXPECT_FALSE(CommandDisabledReason(CommandId::ScriptLibraryUpload, state).empty());
  // Changing the config takes effect in the command state at once, without restarting the session.
  ASSERT_TRUE(session.SetConfigValue("NETWORK", "CatalogUrl", "https://catalogue.example"));
  state = CommandStateOf(session);
  EXPECT_TRUE(CommandEnabled(CommandId::ScriptLibraryUpload, state));
}

// A putscript answer and whether publishing with it should succeed.
struct SaveCase {
  const char* Answer;
  bool Published;
};

class PublishAnswerTest : public LibraryStateTest, public ::testing::WithParamInterface<SaveCase> {};

// Identifier 0 and an empty result both fail without an error message. Identifier 12 adds the new
// entry and selects it as the user's own.
TEST_P(PublishAnswerTest, OnlyAPositiveIdentifierIsASavedScript) {
  session_->Script().AddScriptLine("");
  session_->Script().AddScriptLine("");
  Load(Row(1, "a", "other@example.org"));
  Answer("scr_chktitle.php", Result("<row><ret_code>0</ret_code></row>"));
  Answer("scr_putscript.php", GetParam().Answer);
  EXPECT_EQ(Library().PublishScript(Confirming(Data("Новый"))), GetParam().Published);
  EXPECT_THAT(Errors(), IsEmpty());
  ASSERT_EQ(Requests("scr_putscript.php").size(), 1u);
  const Request put = Requests("scr_putscript.php")[0];
  EXPECT_EQ(put.Field("del_mode"), "0");
  // Two empty lines joined by CR LF give "\r\n". C-escaping turns that into four characters:
  // backslash, r, backslash, n.
  EXPECT_EQ(put.Field("scr_script"), "\\r\\n");  // two empty lines joined with CR LF, C-escaped
  EXPECT_EQ(Library().Entries().size(), GetParam().Published ? 2u : 1u);
  if (GetParam().Published) {
    const auto* added = Library().SelectedEntry();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Id, 12);
    EXPECT_EQ(added->Title, "Новый");
    EXPECT_TRUE(added->Mine && added->Editable && added->Compatible);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishAnswerTest,
                         ::testing::Values(SaveCase{"<result><row><id_scripts>0</id_scripts></row></result>", false},
                                           SaveCase{"<result></result>", false},
                                           SaveCase{"<result><row><id_scripts>12</id_scripts></row></result>", true}));

// The first delete gets identifier 5, not 0, so it fails and both rows stay. The second gets 0 and
// removes row 5.
TEST_F(LibraryStateTest, ADeleteAnsweredZeroRemovesTheRowAndAnyOtherAnswerKeepsIt) {
  Load(Row(4, "Мой", MyMail) + Row(5, "Ещё", MyMail), 1);
  Answer("scr_putscript.php", Result("<row><id_scripts>5</id_scripts></row>"));
  host_.Answers = {true};
  EXPECT_FALSE(Library().DeleteScriptEntry());
  EXPECT_EQ(Library().Entries().size(), 2u);
  EXPECT_EQ(host_.Questions.back().Text, "Вы действительно хотите удалить сценарий \"Ещё\"?");

  Answer("scr_putscript.php", Result("<row><id_scripts>0</id_scripts></row>"));
  // Each delete asks once, so the yes answer is queued again.
  host_.Answers = {true};
  EXPECT_TRUE(Library().DeleteScriptEntry());
  ASSERT_EQ(Library().Entries().size(), 1u);
  EXPECT_EQ(Library().Entries()[0].Id, 4);
  const Request del = Requests("scr_putscript.php").back();
  EXPECT_EQ(del.Field("del_mode"), "1");
  // A delete sends del_mode 1 and no script text.
  EXPECT_EQ(del.Field("scr_script"), "(missing)");
}

// A result holding no row is reported with return code -1.
TEST_F(LibraryStateTest, ARatingAnswerWithAResultButNoRowFails) {
  Load(Row(2, "a", "other@example.org"), 0);
  Answer("scr_setrate.php", "<result></result>");
  EXPECT_FALSE(Library().RateSelected(-1));
  EXPECT_THAT(Errors(), ElementsAre("Ошибка сохранения оценки online-сценария!\r\rКод возврата: -1"));
  // No "<result>" at all is no catalogue answer (a captive portal, a wrong address): it fails and
  // says what came instead, rather than passing unseen.
  host_.Clear();
  // An answer with no <result> fails, and the error quotes the HTTP status and the body received.
  Answer("scr_setrate.php", "nothing");
  EXPECT_FALSE(Library().RateSelected(0));
  EXPECT_THAT(Errors(), ElementsAre("Ошибка сохранения оценки online-сценария!\r\rНе удалось прочитать ответ сервера, "
                                    "это не ответ каталога: HTTP 200: «nothing»"));
}

TEST_F(LibraryStateTest, ARatingAsksForAComment) {
  Load(Row(2, "a", "other@example.org"), 0);
  Answer("scr_setrate.php", Result("<row><res_code>1</res_code></row>"));
  // The first prompt is cancelled and the second returns a comment with quotes.
  host_.PromptAnswers = {std::nullopt, std::string("Хорошо \"весьма\"")};
  EXPECT_FALSE(Library().RateSelected(4));  // cancelled
  // Cancelling the comment stops the rating before any request is sent.
  EXPECT_THAT(Requests("scr_setrate.php"), IsEmpty());
  EXPECT_TRUE(Library().RateSelected(4));
  const Request rate = Requests("scr_setrate.php").back();
  EXPECT_EQ(rate.Field("rate_value"), "4");
  // Quotes in the comment are sent backslash-escaped.
  EXPECT_EQ(rate.Field("rate_notes"), "Хорошо \\\"весьма\\\"");
  // One list request from Load and one from the refresh after the rating.
  EXPECT_EQ(Requests("scr_getlist.php").size(), 2u);  // refreshed after the rating
}

// The selection follows the entry's id, not its row: id 2 moves from index 1 to index 2 and stays
// selected, and once id 2 is gone nothing is selected.
TEST_F(LibraryStateTest, ARefreshKeepsTheSelectionOnTheSameEntry) {
  Load(Row(1, "a", MyMail) + Row(2, "b", MyMail) + Row(3, "c", MyMail), 1);
  Answer("scr_getlist.php", Result(Row(3, "c", MyMail) + Row(1, "a", MyMail) + Row(2, "b", MyMail)));
  Library().RefreshScriptLibrary();
  ASSERT_NE(Library().SelectedEntry(), nullptr);
  EXPECT_EQ(Library().SelectedEntry()->Id, 2);
  Answer("scr_getlist.php", Result(Row(3, "c", MyMail)));
  Library().RefreshScriptLibrary();
  EXPECT_EQ(Library().SelectedEntry(), nullptr);
}

// Reading stops at the error row, so only row 1 is kept. Row 2 after it is lost, and the error
// text is shown. The session is idle again and the status line is cleared.
TEST_F(LibraryStateTest, RowsBeforeAFailingRowStay) {
  Load(Row(1, "a", MyMail) + "<row><error>База данных недоступна</error></row>" + Row(2, "b", MyMail));
  ASSERT_EQ(Library().Entries().size(), 1u);
  EXPECT_THAT(Errors(), ElementsAre("Ошибка загрузки каталога online-сценариев!\r\rБаза данных недоступна"));
  EXPECT_TRUE(session_->IsIdle());
  EXPECT_EQ(host_.StatusTexts.back(), "");
}

// Hiding the panel empties the entries without a request. Showing it again loads the list anew and
// stores ScriptLibraryOn as true.
TEST_F(LibraryStateTest, HidingThePanelEmptiesTheViewAndShowingLoadsItAgain) {
  Load(Row(1, "a", MyMail), 0);
  Library().ToggleShown();
  EXPECT_FALSE(Library().Shown());
  EXPECT_THAT(Library().Entries(), IsEmpty());
  EXPECT_EQ(Requests("scr_getlist.php").size(), 1u);
  Library().ToggleShown();
  EXPECT_EQ(Library().Entries().size(), 1u);
  EXPECT_EQ(Requests("scr_getlist.php").size(), 2u);
  EXPECT_TRUE(session_->View().ReadBool(MainWindowSection, "ScriptLibraryOn", false));
}

TEST_F(LibraryStateTest, ADownloadReplacesTheCurrentScriptAndSavesIt) {
  session_->Script().AddScriptLine("старая строка");
  Load(Row(1, "a", "other@example.org"), 0);
  // The script comes Base64-encoded, with its lines joined by CR LF.
  Answer("scr_getdata.php", Result(fmt::format("<row><script>{}</script></row>", net::EncodeBase64("первая\r\nвторая"))));
  EXPECT_TRUE(Library().DownloadSelected());
  EXPECT_THAT(session_->Script().Lines(), ElementsAre("первая", "вторая"));
  // The downloaded lines also replace the script file in the data directory.
  EXPECT_THAT(scripts::ReadScriptFile(dir_ / "Kelmora_4r32.lss"), ElementsAre("первая", "вторая"));
  EXPECT_EQ(Requests("scr_getdata.php")[0].Field("scr_id"), "1");

  // An answer without a script row changes nothing.
  Answer("scr_getdata.php", Result("<row><other>1</other></row>"));
  // An answer with no script row returns false and leaves the current lines as they are.
  EXPECT_FALSE(Library().DownloadSelected());
  EXPECT_THAT(session_->Script().Lines(), ElementsAre("первая", "вторая"));
}

// A non-numeric id fails the whole load: no entries and one catalogue error.
TEST_F(LibraryStateTest, ANonNumericIdentifierFailsTheRequest) {
  Load("<row><id>abc</id></row>");
  EXPECT_THAT(Library().Entries(), IsEmpty());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], ::testing::StartsWith("Ошибка загрузки каталога online-сценариев!\r\r"));
}

}  // namespace
}  // namespace kelmora::shell
