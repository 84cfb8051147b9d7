// The server against users and clients that do not play fair: counting identifiers, reading other
// users' e-mails, links out of the files folder, malformed requests, and connections that send
// slowly or nothing at all.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "catalog_fixture.h"

namespace kelmora::catalog {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Drives the catalog server through the CatalogTest fixture helpers and through raw sockets, to
// check how it treats users and clients that break the rules. The fixture tests post forms as two
// fixture users and read back either rows or the refusal text, where an empty refusal means the
// request was accepted. The CatalogServer tests start a PlainServer, a real server on loopback
// over a fresh temporary folder, and speak raw HTTP to it through Connect and Exchange.
// ClosedByServer then shows whether the server dropped a socket within a time bound. Connect binds
// each socket to a chosen 127.x source address, so per-address caps can be exercised.
TEST_F(CatalogTest, ANonPublicScriptAndItsRatingsReachOnlyItsOwner) {
  // The hidden identifier is tried with no identity, with another user's identity, and with the
  // owner's mail paired with the other user's install, so only the owner's full identity may
  // unlock it.
  const int64_t hidden = PutScript(Anna, -1, ScriptDraft{.Title = "Личный", .Text = "секрет", .Public = false});
  const int64_t open = PutScript(Anna, -1, ScriptDraft{.Title = "Общий", .Text = "для всех"});
  ASSERT_GT(hidden, 0);
  for (const char* path : {"/scripts/scr_getdata.php", "/scripts/scr_getrates.php"}) {
    const std::string id = fmt::format("scr_id={}", hidden);
    EXPECT_THAT(Refusal(path, {id}), HasSubstr("не найден")) << path << ": by the identifier alone";
    EXPECT_THAT(Refusal(path, WithIdentity({id}, Boris)), HasSubstr("не найден")) << path << ": another user";
    // Keeps the owner's mail and name but takes the other user's install, showing that the mail
    // alone does not prove ownership.
    User same_mail_other_install = Anna;
    same_mail_other_install.Install = Boris.Install;
    EXPECT_THAT(Refusal(path, WithIdentity({id}, same_mail_other_install)), HasSubstr("не найден")) << path;
    EXPECT_EQ(Refusal(path, WithIdentity({id}, Anna)), "") << path << ": the owner";
    // A public id succeeds with no identity, so the refusals above come from the entry being
    // non-public and not from the identifier lookup.
    EXPECT_EQ(Refusal(path, {fmt::format("scr_id={}", open)}), "") << path << ": a public entry by its id alone";
  }
  // Besides not being refused, the owner's read must return exactly one row whose decoded script
  // field is the stored text.
  const auto rows = Rows("/scripts/scr_getdata.php", WithIdentity({fmt::format("scr_id={}", hidden)}, Anna));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Decoded(rows[0], "script"), "секрет");
}

TEST_F(CatalogTest, ScriptIdentifiersAreRandomPositive31BitNumbers) {
  std::set<int64_t> ids;
  // The set drops duplicates, so a size of 12 also proves that no identifier was handed out twice.
  for (int i = 0; i < 12; ++i) ids.insert(PutScript(Anna, -1, ScriptDraft{.Title = fmt::format("№{}", i)}));
  ASSERT_EQ(ids.size(), 12u);
  EXPECT_GT(*ids.begin(), 0);
  // 0x7FFFFFFF is the largest positive 31-bit value, so every id fits a signed 32-bit field.
  EXPECT_LE(*ids.rbegin(), 0x7FFFFFFF);
  // Twelve sequential ids would span only 11, so a spread over 1000 rules out a counter.
  EXPECT_GT(*ids.rbegin() - *ids.begin(), 1000) << "not handed out one after another";
  EXPECT_EQ(Ids(ListScripts(Anna, 0)).size(), 12u);
}

TEST_F(CatalogTest, TheAuthorsEmailReachesTheAuthorAlone) {
  const int64_t script = PutScript(Anna, -1, ScriptDraft{});
  const int64_t system = PutSystem(Anna, -1, SystemDraft{});
  EXPECT_EQ(Element(RowOf(ListScripts(Anna, 0), script), "key_cl_mail"), Anna.Mail);
  // The other user sees the same row, but with the mail field emptied.
  EXPECT_EQ(Element(RowOf(ListScripts(Boris, 0), script), "key_cl_mail"), "");
  EXPECT_EQ(Element(RowOf(ListScripts(Boris, 0), script), "key_cl_name"), Anna.Name) << "the name stays public";
  EXPECT_EQ(Element(RowOf(ListSystems(Anna), system), "cl_mail"), Anna.Mail);
  EXPECT_EQ(Element(RowOf(ListSystems(Boris), system), "cl_mail"), "");
  // A list request with no identity fields must also get an empty mail field; with one system
  // stored, exactly one row comes back.
  const auto anonymous = Rows("/scripts/sys_getlist.php", {"comblen=4", "maxnums=8", "cl_lcid=0"});
  ASSERT_EQ(anonymous.size(), 1u);
  EXPECT_EQ(Element(anonymous[0], "cl_mail"), "");
}

// Replaces the value of the named field.
net::TFormFields With(net::TFormFields fields, const std::string& name, const std::string& value) {
  // rfind with start 0 only tests the prefix "name=", so cl_name does not match a field such as
  // cl_name2=. Every matching field is replaced, and an absent name leaves the fields unchanged.
  for (std::string& f : fields)
    if (f.rfind(name + "=", 0) == 0) f = fmt::format("{}={}", name, value);
  return fields;
}

TEST_F(CatalogTest, EmptyIdentitiesAndControlCharactersAreRefused) {
  // Valid field sets are built once, and each case changes one field of a copy, so each refusal is
  // due to that field alone.
  const net::TFormFields script = ScriptPutFields(Anna, -1, ScriptDraft{});
  const net::TFormFields system = SystemPutFields(Anna, -1, SystemDraft{});
  // The other user owns the rated script, so the rating is on someone else's entry.
  const int64_t rated = PutScript(Boris, -1, ScriptDraft{.Title = "Оцениваемый"});
  const net::TFormFields rate = RateFields(Anna, rated, 4);
  // Reason is a substring expected in the refusal: either the offending field's name, or the
  // expected wording for control characters. The escape in a name expects the field name instead.
  // std::string with an explicit length keeps the embedded NUL, which a plain literal would cut
  // off.
  const struct {
    const char* What;
    const char* Path;
    net::TFormFields Fields;
    const char* Reason;
  } cases[] = {
      {"script without e-mail", "/scripts/scr_putscript.php", With(script, "cl_mail", ""), "cl_mail"},
      {"script with a blank e-mail", "/scripts/scr_putscript.php", With(script, "cl_mail", "  "), "cl_mail"},
      {"script without author", "/scripts/scr_putscript.php", With(script, "cl_name", ""), "cl_name"},
      {"system without e-mail", "/scripts/sys_putdata.php", With(system, "cl_mail", ""), "cl_mail"},
      {"system without author", "/scripts/sys_putdata.php", With(system, "cl_name", ""), "cl_name"},
      {"rating without e-mail", "/scripts/scr_setrate.php", With(rate, "cl_mail", ""), "cl_mail"},
      {"NUL in a title", "/scripts/scr_putscript.php", With(script, "scr_title", net::CEscape(std::string("a\0b", 3))),
       "управляющие"},
      {"a line break in a title", "/scripts/scr_putscript.php", With(script, "scr_title", net::CEscape("a\nb")),
       "управляющие"},
      {"a control character in a system title", "/scripts/sys_putdata.php",
       With(system, "title", net::CEscape("a\x01")), "управляющие"},
      {"NUL in a script", "/scripts/scr_putscript.php",
       With(script, "scr_script", net::CEscape(std::string("x\0y", 3))), "управляющие"},
      {"escape in an author's name", "/scripts/scr_putscript.php", With(script, "cl_name", net::CEscape("a\x1b")),
       "cl_name"},
  };
  // There are eleven cases, and each must be refused with its reason.
  for (const auto& c : cases) EXPECT_THAT(Refusal(c.Path, c.Fields), HasSubstr(c.Reason)) << c.What;
  // None of the refused requests may have stored anything.
  EXPECT_EQ(Ids(ListScripts(Anna, 0)).size(), 1u) << "only Boris's entry";
  EXPECT_THAT(ListSystems(Anna), IsEmpty());
  // The only listed entry is the rated one, so a count of 0 shows that the refused rating was not
  // recorded.
  EXPECT_EQ(Element(ListScripts(Anna, 0).front(), "rating_cnt"), "0");

  // Line breaks stay allowed where a text has several lines.
  EXPECT_GT(PutScript(Anna, -1, ScriptDraft{.Title = "Строки", .Descr = "a\r\nb\tc", .Text = "x\r\ny"}), 0);
}

// A name of "<b>" is refused. The refusal must carry the expected wording and must not contain the
// checked character.
TEST_F(CatalogTest, ARefusalSaysInWordsWhatTheAnswerCannotCarry) {
  const std::string refusal =
      Refusal("/scripts/scr_putscript.php", With(ScriptPutFields(Anna, -1, ScriptDraft{}), "cl_name", "<b>"));
  EXPECT_THAT(refusal, HasSubstr("меньше"));
  EXPECT_THAT(refusal, Not(HasSubstr("\u2039")));
}

// ---- raw connections ----

// A TCP connection to 127.0.0.1:port from the given loopback source address, or -1.
int Connect(int port, const char* source = "127.0.0.1") {
  // SOCK_CLOEXEC keeps the descriptor out of child processes.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  // Binding before connect fixes the source address, and the zeroed port lets the kernel pick the
  // source port. A bind failure returns -1.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    ::close(fd);
    return -1;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server has closed the connection (waits up to `wait`).
bool ClosedByServer(int fd, std::chrono::milliseconds wait) {
  pollfd p{fd, POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + wait;
  // Polls in 50 ms slices until the deadline. Any data the server sends is read and dropped, and a
  // connection that stays open returns false only after the full wait.
  while (std::chrono::steady_clock::now() < end) {
    if (::poll(&p, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      // EAGAIN means nothing was readable yet, so the loop keeps waiting. End-of-file (n == 0) or
      // any other error counts as closed.
      if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
    }
  }
  return false;
}

// The whole answer to a raw request on a plain connection (until the server closes it).
std::string Exchange(int port, const std::string& request) {
  const int fd = Connect(port);
  // This text never starts with a status line, so the status comparisons fail visibly.
  if (fd < 0) return "(no connection)";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  // Reads until the server closes, an error occurs, or 3 s pass with nothing arriving. An answer
  // on a connection kept open therefore returns only after that 3 s silence.
  while (::poll(&p, 1, 3000) > 0) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

// A plain HTTP catalogue on 127.0.0.1 with the given limits, and a files folder.
class PlainServer {
 public:
  // Each instance has its own temporary folder, so the database and files folder start empty. If
  // Start fails, the constructor throws and the test that built it ends.
  explicit PlainServer(HttpLimits limits = {}) {
    // Created before the server starts, so tests can place files and links in it.
    std::filesystem::create_directories(dir_ / "files");
    ServerOptions options;
    options.DbPath = (dir_ / "catalog.db").string();
    options.FilesDir = (dir_ / "files").string();
    options.Limits = limits;
    server_ = std::make_unique<Server>(options);
    std::string error;
    if (!server_->Start(&error)) throw std::runtime_error(error);
  }
  int Port() const { return server_->Port(); }
  std::string Url(const std::string& path) const { return fmt::format("http://127.0.0.1:{}{}", Port(), path); }
  std::filesystem::path Dir() const { return dir_.Path(); }
  // A catalogue request as the program makes it; how long it took.
  std::chrono::milliseconds TimedListRequest() const {
    const auto start = std::chrono::steady_clock::now();
    net::THttpSettings s;
    // The 20 s timeouts are far above the 3 s bounds the tests assert, so a stalled server shows
    // up as a long time rather than as a client-side timeout.
    s.ConnectTimeoutMs = 20000;
    s.ReadTimeoutMs = 20000;
    const std::string answer = net::HttpPostForm(Url("/scripts/sys_getlist.php"), {"comblen=4", "maxnums=8", "cl_lcid=0"}, true, s);
    // With no systems stored, the list answer carries no rows.
    EXPECT_EQ(answer, "<result></result>");
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
  void Stop() { server_->Stop(); }

 private:
  // dir_ is declared before server_, so it is destroyed after it: the server goes away before its
  // folder is removed.
  testing::TempDir dir_;
  std::unique_ptr<Server> server_;
};

TEST(CatalogServer, TwoContentLengthsAndBrokenRequestsAreRefused) {
  PlainServer server;
  const std::string body = "comblen=4&maxnums=8&cl_lcid=0";
  // Each request departs from the accepted last case in one respect. A 20000-byte header exceeds
  // 16 KiB (16384), and a length of 2000000 exceeds the body limit.
  const struct {
    const char* What;
    std::string Request;
    const char* Status;
  } cases[] = {
      {"two Content-Length",
       fmt::format("POST /scripts/sys_getlist.php HTTP/1.1\r\nHost: x\r\nContent-Length: {0}\r\nContent-Length: {0}\r\n\r\n{1}",
                   body.size(), body),
       "HTTP/1.1 400"},
      {"two different Content-Length",
       fmt::format("POST /scripts/sys_getlist.php HTTP/1.1\r\nHost: x\r\nContent-Length: {}\r\ncontent-length: 3\r\n\r\n{}",
                   body.size(), body),
       "HTTP/1.1 400"},
      {"chunked body", "POST /scripts/sys_getlist.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       "HTTP/1.1 501"},
      {"a length that is no number", "POST /scripts/sys_getlist.php HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", "HTTP/1.1 400"},
      {"a body over the limit", "POST /scripts/sys_getlist.php HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", "HTTP/1.1 413"},
      {"no version", "GET /files/a\r\n\r\n", "HTTP/1.1 400"},
      {"a head over 16 KiB", "GET /files/a HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
      {"one Content-Length",
       fmt::format("POST /scripts/sys_getlist.php HTTP/1.1\r\nHost: x\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                   body.size(), body),
       "HTTP/1.1 200"},
  };
  // Only the first 12 characters, such as "HTTP/1.1 400", are compared, so the reason phrase and
  // body may vary.
  for (const auto& c : cases) EXPECT_EQ(Exchange(server.Port(), c.Request).substr(0, 12), c.Status) << c.What;
  // The duplicated-header case is sent again to check that the refusal body names Content-Length.
  const std::string refused = Exchange(server.Port(), cases[0].Request);
  EXPECT_THAT(refused, HasSubstr("Content-Length")) << "the reason is given";
}

TEST(CatalogServer, FilesAreRegularFilesInsideTheFolderOnly) {
  PlainServer server;
  const auto files = server.Dir() / "files";
  std::ofstream(files / "notes.txt") << "notes";
  std::ofstream(server.Dir() / "secret.txt") << "secret";
  std::filesystem::create_directories(files / "sub");
  // out.txt and db point outside the folder, to a secret file and to the database. up links a
  // folder to the parent, and sub/in.txt stays inside by pointing at notes.txt.
  std::filesystem::create_symlink(server.Dir() / "secret.txt", files / "out.txt");
  std::filesystem::create_symlink(server.Dir() / "catalog.db", files / "db");
  std::filesystem::create_directory_symlink(server.Dir(), files / "up");
  std::filesystem::create_symlink(files / "notes.txt", files / "sub" / "in.txt");
  const struct {
    const char* Path;
    const char* Status;
  } cases[] = {
      {"/files/notes.txt", "HTTP/1.1 200"},       {"/files/sub/in.txt", "HTTP/1.1 200"},
      {"/files/out.txt", "HTTP/1.1 404"},         {"/files/db", "HTTP/1.1 404"},
      {"/files/up/secret.txt", "HTTP/1.1 404"},   {"/files/sub", "HTTP/1.1 404"},
      {"/files/notes.txt%00.cfg", "HTTP/1.1 400"}, {"/files/notes.txt%00", "HTTP/1.1 400"},
      {"/files/%2e%2e/secret.txt", "HTTP/1.1 404"}, {"/files/../secret.txt", "HTTP/1.1 404"},
      {"/files/notes.tx%", "HTTP/1.1 400"},
  };
  // No answer may contain the secret file's text. %00 and a lone % are malformed escapes (400),
  // while %2e%2e and .. are simply not found, as is the folder sub.
  for (const auto& c : cases) {
    const std::string answer = Exchange(server.Port(), fmt::format("GET {} HTTP/1.1\r\nConnection: close\r\n\r\n", c.Path));
    EXPECT_EQ(answer.substr(0, 12), c.Status) << c.Path;
    EXPECT_THAT(answer, Not(HasSubstr("secret"))) << c.Path;
  }
  // The inside link is also fetched through the ordinary client, to confirm that it serves the
  // linked file's content.
  EXPECT_EQ(net::HttpGetText(server.Url("/files/sub/in.txt"), true, {}), "notes");
}

TEST(CatalogServer, TheDatabaseFileIsTheOwnersAlone) {
  PlainServer server;
  struct stat st {};
  ASSERT_EQ(::stat((server.Dir() / "catalog.db").c_str(), &st), 0);
  // 0600 means read and write for the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A request may create the side files. Any that exist must grant nothing to group or others
  // (mask 077).
  server.TimedListRequest();
  for (const char* side : {"catalog.db-wal", "catalog.db-shm"})
    if (::stat((server.Dir() / side).c_str(), &st) == 0) {
      EXPECT_EQ(st.st_mode & 077, 0u) << side;
    }
}

TEST(CatalogServer, LoopbackIsDecidedByTheResolvedAddresses) {
  const std::pair<const char*, bool> hosts[] = {
      {"127.0.0.1", true},          {"127.0.0.2", true},  {"::1", true},       {"localhost", true},
      {"127.0.0.1.example", false}, {"0.0.0.0", false},   {"10.0.0.1", false}, {"::", false},
      {"127.0.0.1 ", false},        {"", false},
  };
  for (const auto& [host, loopback] : hosts) EXPECT_EQ(IsLoopbackHost(host), loopback) << '"' << host << '"';
  testing::TempDir dir;
  ServerOptions options;
  options.DbPath = (dir / "c.db").string();
  options.Host = "127.0.0.1.example";
  Server server(options);
  std::string error;
  // A host that is not loopback must make Start fail.
  EXPECT_FALSE(server.Start(&error));
}

TEST(CatalogServer, SlowAndIdleClientsDoNotHoldUpOthers) {
  HttpLimits limits;
  // With a 3 s head deadline, the later checks allow each slow client up to 6 s, and the whole
  // loop 8 s.
  limits.HeadDeadline = std::chrono::milliseconds(3000);
  limits.RequestDeadline = std::chrono::milliseconds(5000);
  PlainServer server(limits);
  // 16 clients that send their head one byte at a time, from an address of their own.
  std::atomic<bool> stop{false};
  std::vector<int> slow;
  for (int i = 0; i < 16; ++i) slow.push_back(Connect(server.Port(), "127.0.0.2"));
  std::thread trickle([&] {
    const std::string head = "POST /scripts/sys_getlist.php HTTP/1.1\r\nHost: x\r\nX-Pad: ";
    for (size_t k = 0; !stop; ++k) {
      // Each round sends the next head byte on every slow socket, cycling so that a blank line
      // never arrives. It then sleeps about 500 ms in 50 ms steps, so stop is noticed quickly.
      for (int fd : slow) ::send(fd, &head[k % head.size()], 1, MSG_NOSIGNAL);
      for (int t = 0; t < 10 && !stop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // 400 idle connections, 50 from each of 8 addresses (one address alone is capped).
  std::vector<int> idle;
  for (int a = 0; a < 8; ++a)
    for (int i = 0; i < 50; ++i) idle.push_back(Connect(server.Port(), fmt::format("127.0.1.{}", a + 1).c_str()));
  // Connect returns -1 on failure, so every idle connect must have succeeded.
  EXPECT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
  // Gives the server time to accept all the connections before requests are timed.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // A generous bound for a correctness test: before, such clients held every worker for 30 s.
  for (int i = 0; i < 3; ++i) EXPECT_LT(server.TimedListRequest(), std::chrono::milliseconds(3000));

  // The slow ones lose their connection at the deadline of the head, though they keep sending.
  const auto start = std::chrono::steady_clock::now();
  int closed = 0;
  // Clients are checked in turn, but their deadlines run at the same time, so once the first has
  // closed the rest return at once; the 8 s bound checks this.
  for (int fd : slow) closed += ClosedByServer(fd, std::chrono::milliseconds(6000)) ? 1 : 0;
  EXPECT_EQ(closed, 16);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  int idle_closed = 0;
  // More than 3 s have passed since the idle sockets opened, so each 2 s wait only needs to see a
  // socket that is already closed.
  for (int fd : idle) idle_closed += ClosedByServer(fd, std::chrono::milliseconds(2000)) ? 1 : 0;
  EXPECT_EQ(idle_closed, 400) << "a connection that sends nothing is closed at the same deadline";
  // The trickle thread is joined before the slow sockets close, so it never sends on a closed
  // descriptor.
  stop = true;
  trickle.join();
  for (int fd : slow) ::close(fd);
  // Failed connects left -1 in the list, and these are skipped.
  for (int fd : idle)
    if (fd >= 0) ::close(fd);
}

TEST(CatalogServer, OneAddressIsCappedAndTheCapFreesAgain) {
  HttpLimits limits;
  limits.MaxPerAddress = 8;
  PlainServer server(limits);
  std::vector<int> held;
  for (int i = 0; i < 8; ++i) held.push_back(Connect(server.Port(), "127.0.0.5"));
  // Lets the server register all eight before the ninth arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int extra = Connect(server.Port(), "127.0.0.5");
  ASSERT_GE(extra, 0);
  // The kernel accepts the ninth, so connect succeeds; the cap shows as the server closing it.
  EXPECT_TRUE(ClosedByServer(extra, std::chrono::milliseconds(2000))) << "the ninth from one address";
  ::close(extra);
  EXPECT_LT(server.TimedListRequest(), std::chrono::milliseconds(3000)) << "another address is served";
  for (int fd : held) ::close(fd);
  // Gives the server time to see the eight closes before the same address connects again.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int again = Connect(server.Port(), "127.0.0.5");
  EXPECT_FALSE(ClosedByServer(again, std::chrono::milliseconds(300))) << "closed ones no longer count";
  ::close(again);
}

TEST(CatalogServer, StopEndsWithinTwoSecondsWhateverTheClientsDo) {
  PlainServer server;
  std::vector<int> clients;
  for (int i = 0; i < 32; ++i) clients.push_back(Connect(server.Port(), "127.0.0.6"));
  // A Content-Length of 100 with only 3 body bytes leaves eight requests waiting for a body. The
  // other 24 clients send nothing.
  const std::string partial = "POST /scripts/sys_getlist.php HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc";
  for (int i = 0; i < 8; ++i) ::send(clients[i], partial.data(), partial.size(), MSG_NOSIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  server.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  for (int fd : clients) {
    // After Stop, each client must see its connection closed within 500 ms.
    EXPECT_TRUE(ClosedByServer(fd, std::chrono::milliseconds(500)));
    ::close(fd);
  }
}

}  // namespace
}  // namespace kelmora::catalog
