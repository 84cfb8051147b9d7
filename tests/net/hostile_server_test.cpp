// The client against servers that do not play fair: HTTPS redirected to plain HTTP, a server that
// trickles its answer, a huge answer, and answers that are no catalogue answers at all.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/http_test_server.h"
#include "common/temp_dir.h"
#include "net/http_client.h"
#include "net/script_library.h"
#include "net/self_update.h"
#include "net/systems_catalog.h"
#include "net/vendor.h"

namespace kelmora::net {
namespace {

using kelmora::testing::MakeCert;
using kelmora::testing::TempDir;
using kelmora::testing::TestCert;
using kelmora::testing::TestHttpServer;
using ::testing::HasSubstr;

// Returns the message of whatever std::exception the request throws, or a marker text when it
// returns normally, so tests can match on messages.
std::string FailureOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no failure)";
}

// A request of each caller of the network layer, aimed at a server's base address.
struct Caller {
  const char* What;
  // Each entry receives the server's base address, the HTTP settings and a scratch folder for the
  // callers that save a file.
  std::function<void(const std::string& base, const THttpSettings&, const std::filesystem::path& dir)> Call;
};

// Every catalogue and library call sends this same user identity.
TUserIdentity Identity() {
  TUserIdentity identity;
  identity.AppVer = "2.5.0.123";
  identity.InstallId = "{00000000-0000-4000-8000-000000000001}";
  identity.UserName = "Иван";
  identity.UserMail = "ivan@club.test";
  return identity;
}

// There are eight callers: five catalogue and library requests, two update downloads, and the
// results download through a shared HttpClient. The redirect test runs all eight, while the answer
// test skips the three plain downloads.
const Caller Callers[] = {
    {"systems catalogue",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path&) {
       RequestSystemsList(base, Identity(), 1049, s);
     }},
    {"system rows",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path&) {
       RequestSystemRows(base, 1, s);
     }},
    {"script library",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path&) {
       LoadScriptCatalogue({base, Identity(), s}, 1, 1049, [](tScriptInfo) {});
     }},
    {"script rating",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path&) {
       SendScriptRate({base, Identity(), s}, 1, 5, 1049, "");
     }},
    {"script ratings",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path&) {
       LoadScriptRates({base, Identity(), s}, 1);
     }},
    {"update description",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path& dir) {
       FetchUpdateFile(base + UpdateDescriptionPath, dir / "SelfUpdates.inf", s, UpdateTextLimit);
     }},
    {"update package",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path& dir) {
       FetchUpdateFile(base + "/files/packages/update.tar.gz", dir / "SelfUpdate_2.upd", s, UpdatePackageLimit);
     }},
    {"results download",
     [](const std::string& base, const THttpSettings& s, const std::filesystem::path& dir) {
       HttpClient shared(s);
       shared.GetToFile(base + "/chance/chance_resultsDownload.aspx", dir / "chance_results.csv");
     }},
};

class HostileServerTest : public ::testing::Test {
 protected:
  // The CA is created once per suite on the heap and deleted in TearDownTestSuite; each per-test
  // HTTPS server is signed by it.
  static void SetUpTestSuite() { ca_ = new TestCert(MakeCert("Kelmora Hostile Test CA", nullptr, "", true)); }
  static void TearDownTestSuite() {
    delete ca_;
    ca_ = nullptr;
  }
  void SetUp() override {
    // The catch-all handler serves a small row answer and counts the hit, so any request that
    // reaches plain HTTP shows up in plain_hits_.
    const auto count = [this](const httplib::Request&, httplib::Response& res) {
      ++plain_hits_;
      res.set_content("<result><row><id>1</id></row></result>", "text/xml");
    };
    plain_.Server().Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        // One byte every 100 ms: the read time-out never strikes.
        for (int i = 0; i < 600 && !release_; ++i) {
          sink.write("x", 1);
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        sink.done();
        return true;
      });
    });
    // The catch-all routes are registered after /trickle, so the trickle route is matched first.
    plain_.Server().Get(R"(/.*)", count);
    plain_.Server().Post(R"(/.*)", count);
    plain_.Start();
    // The CA certificate is written into the temporary folder so that Trusting can point CaFile at
    // it.
    ca_->WritePem(dir_ / "ca.pem");
  }
  // These settings trust only the test CA, with time-outs short enough to keep hostile servers
  // from stalling the suite.
  THttpSettings Trusting() const {
    THttpSettings s;
    s.CaFile = dir_ / "ca.pem";
    s.ConnectTimeoutMs = 2000;
    s.ReadTimeoutMs = 5000;
    return s;
  }
  // An HTTPS server for "localhost" signed by the test CA; `handle` answers every GET and POST.
  std::unique_ptr<TestHttpServer> Secure(const httplib::Server::Handler& handle) const {
    auto server = std::make_unique<TestHttpServer>(MakeCert("localhost", ca_, "DNS:localhost,IP:127.0.0.1", false));
    server->Server().Get(R"(/.*)", handle);
    server->Server().Post(R"(/.*)", handle);
    server->Start();
    return server;
  }

  // Setting release_ ends a trickling provider before the server is destroyed.
  void TearDown() override { release_ = true; }

  static TestCert* ca_;
  TempDir dir_;
  // This member is declared before plain_, so it is destroyed after the server whose provider
  // reads it.
  std::atomic<bool> release_{false};
  TestHttpServer plain_;
  std::atomic<int> plain_hits_{0};
};
TestCert* HostileServerTest::ca_ = nullptr;

TEST_F(HostileServerTest, HttpsIsNeverRedirectedToPlainHttp) {
  for (const int status : {301, 302, 303, 307, 308}) {
    // Each status gets a fresh HTTPS server whose Location points at the same path on the plain
    // HTTP server.
    const auto secure = Secure([&](const httplib::Request& req, httplib::Response& res) {
      res.status = status;
      res.set_header("Location", plain_.Url(req.path));
    });
    const std::string base = secure->Url("");
    for (const Caller& caller : Callers) {
      EXPECT_THAT(FailureOf([&] { caller.Call(base, Trusting(), dir_.Path()); }),
                  HasSubstr("перенаправил защищённый запрос на незащищённый адрес"))
          << caller.What << ", " << status;
    }
  }
  // No hits means every caller refused the redirect before following it.
  EXPECT_EQ(plain_hits_, 0) << "nothing reached the plain HTTP server";
}

TEST_F(HostileServerTest, HttpsMayStillBeRedirectedToHttps) {
  const auto secure = Secure([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/moved") {
      res.status = 307;
      res.set_header("Location", "/there");
    } else {
      res.set_content("arrived", "text/plain");
    }
  });
  // A relative redirect keeps the HTTPS scheme and host, so it is followed and the body arrives.
  EXPECT_EQ(HttpGetText(secure->Url("/moved"), true, Trusting()), "arrived");
}

TEST_F(HostileServerTest, ThePlainHttpLibraryAddressIsRefusedBeforeAnythingIsSent) {
  const std::string base = plain_.Url("");
  const std::function<void()> requests[] = {
      [&] { LoadScriptCatalogue({base, Identity(), Trusting()}, 1, 1049, [](tScriptInfo) {}); },
      [&] { FetchCatalogueScript({base, Identity(), Trusting()}, 1); },
      [&] { SendScriptRate({base, Identity(), Trusting()}, 1, 5, 1049, "notes"); },
      [&] { CheckScriptTitle({base, Identity(), Trusting()}, -1, "Title"); },
      [&] { PutCatalogueScript({base, Identity(), Trusting()}, tScriptData{}, "text"); },
      [&] { LoadScriptRates({base, Identity(), Trusting()}, 1); },
      [&] { RequestSystemsList(base, Identity(), 1049, Trusting()); },
  };
  for (const auto& request : requests)
    EXPECT_THAT(FailureOf(request), HasSubstr("должен начинаться с https://"));
  EXPECT_EQ(plain_hits_, 0);
}

TEST_F(HostileServerTest, AServerThatTricklesItsAnswerMeetsTheTotalDeadline) {
  THttpSettings s = Trusting();
  // Each byte arrives long before the 2000 ms read time-out, so only the 700 ms total limit for
  // text and file requests can end them. The 20 s bound is far below the roughly 60 s the trickle
  // could last.
  s.ReadTimeoutMs = 2000;
  s.TextTimeoutMs = 700;
  s.FileTimeoutMs = 700;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FailureOf([&] { HttpGetText(plain_.Url("/trickle"), true, s); }),
            "Превышено время ожидания ответа сервера: запрос не завершился за 700 мс");
  HttpClient shared(s);
  EXPECT_THAT(FailureOf([&] { shared.GetToFile(plain_.Url("/trickle"), dir_ / "file"); }),
              HasSubstr("не завершился за 700 мс"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(HostileServerTest, AnAnswerThatIsNoCatalogueAnswerFails) {
  const struct {
    const char* What;
    int Status;
    std::string Body;
  } answers[] = {
      {"a captive portal", 200, "<html><head><title>Вход в сеть Wi-Fi</title></head><body>Примите условия</body></html>"},
      {"an empty answer", 200, ""},
      {"a wrong address", 204, ""},
      {"plain words", 200, "OK"},
  };
  for (const auto& answer : answers) {
    const auto secure = Secure([&](const httplib::Request&, httplib::Response& res) {
      res.status = answer.Status;
      res.set_content(answer.Body, "text/html");
    });
    for (const Caller& caller : Callers) {
      // The update downloads and the results download are skipped here; only the five catalogue
      // and library callers are checked.
      if (std::string_view(caller.What).rfind("update", 0) == 0 || caller.What == std::string("results download"))
        continue;  // plain downloads: the update check reads them (self_update_test)
      const std::string failure = FailureOf([&] { caller.Call(secure->Url(""), Trusting(), dir_.Path()); });
      EXPECT_THAT(failure, HasSubstr("Не удалось прочитать ответ сервера")) << caller.What << ", " << answer.What;
      // The failure must carry the reading message, the status code and, for a non-empty 200 body,
      // the body's first 20 bytes.
      EXPECT_THAT(failure, HasSubstr(fmt::format("HTTP {}", answer.Status))) << caller.What << ", " << answer.What;
      if (answer.Status == 200 && !answer.Body.empty()) {
        EXPECT_THAT(failure, HasSubstr(answer.Body.substr(0, 20))) << caller.What << ", " << answer.What;
      }
    }
  }
}

TEST(AnswerReading, ThreeHundredThousandRowsAreReadInOnePass) {
  constexpr int Rows = 300000;
  std::string answer = "<result>";
  for (int i = 1; i <= Rows; ++i)
    answer += fmt::format("<row><id>{}</id><key_cl_name>Автор {}</key_cl_name><title>VGl0bGU=</title></row>\n", i, i);
  answer += "</result>";
  ASSERT_GT(answer.size(), 6'000'000u);
  const auto start = std::chrono::steady_clock::now();
  int count = 0;
  int64_t sum = 0;
  // The callback returns true to keep the walk going. The ids sum to Rows*(Rows+1)/2 =
  // 45,000,150,000, which needs the int64 sum.
  EXPECT_TRUE(ForEachAnswerRow(answer, [&](const std::string& row) {
    ++count;
    sum += std::stoll(AnswerElement(row, "id"));
    return true;
  }));
  const std::vector<std::string> rows = ReadAnswerRows(answer);
  // A correctness bound, far above a linear reading (well under a second) and far below the 89 s
  // the reading that cut the front of the text after every row took.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(count, Rows);
  EXPECT_EQ(sum, int64_t{Rows} * (Rows + 1) / 2);
  ASSERT_EQ(rows.size(), static_cast<size_t>(Rows));
  EXPECT_EQ(AnswerElement(rows.back(), "key_cl_name"), "Автор 300000");
}

TEST(AnswerReading, RowsAreTheSameAsCuttingTheTextRowByRow) {
  const std::string answers[] = {
      "<result><row>a</row><ROW> \"b\"\"c\" </row>junk<row></row></result>",
      "<result></result>",
      "<RESULT><row><error></error><id>1</id></row></RESULT>",
  };
  for (const std::string& answer : answers) {
    // The reference rows come from cutting one row at a time out of the text between the result
    // tags. It covers mixed-case tags, text between rows, an empty row and no rows.
    std::string rest = TextBetween(answer, "<result>", "</result>");
    std::vector<std::string> cut;
    while (HasMarker(rest, "<row>")) cut.push_back(CutTextBetween(rest, "<row>", "</row>"));
    EXPECT_EQ(ReadAnswerRows(answer), cut) << answer;
  }
  EXPECT_THROW(ReadAnswerRows("<result><row>a</row><row>b</result>"), std::exception) << "an unclosed row";
  // A row whose error element has text makes ReadAnswerRows throw with exactly that text, while
  // the empty error element in the third answer above raises nothing.
  EXPECT_THAT(FailureOf([] { ReadAnswerRows("<result><row><error>Нет доступа</error></row></result>"); }),
              "Нет доступа");
}

}  // namespace
}  // namespace kelmora::net
