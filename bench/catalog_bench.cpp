// The catalogue server answering list and data requests: through HTTPS with the program's network
// client (its long-lived client, which connects anew for every request), over one kept-alive HTTPS
// connection (what the server itself takes per request), and the service alone without HTTP. The catalogue holds the demo seed (8
// systems, 2 scripts) and 100 more scripts, 20 of them rated.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>

#include "catalog/seed.h"
#include "catalog/service.h"
#include "common/catalog_test_server.h"
#include "net/http_client.h"
#include "net/vendor.h"

namespace {

using namespace kelmora;

constexpr int kExtraScripts = 100;

net::TFormFields Identity(net::TFormFields fields) {
  net::TUserIdentity id;
  id.AppVer = "0.1.0.0";
  id.InstallId = "{BE000000-0000-4000-8000-000000000001}";
  id.UserName = "Бенч";
  id.UserMail = "bench@club.example";
  for (std::string& f : net::IdentityFields(id, 1049)) fields.push_back(std::move(f));
  return fields;
}

// Seeds the catalogue and adds the extra scripts and ratings through the service. Returns the
// identifier of the first added script (identifiers are random).
int64_t Fill(catalog::Storage& storage) {
  catalog::Seed(storage, 1700000000);
  catalog::Service service(storage, [] { return int64_t{1700000000}; });
  int64_t first = -1;
  for (int i = 0; i < kExtraScripts; ++i) {
    const catalog::Reply put = service.Handle(
        "/scripts/scr_putscript.php",
        net::EncodeForm(Identity({"del_mode=0", "scr_id=-1", "scr_uniapps=0", "scr_publics=1",
                                  fmt::format("scr_title=Сценарий {}", i), "scr_descr=Описание сценария",
                                  fmt::format("scr_script=FULL:0#FIRST|TMD1#NUMS:{}#SF:0| | | | | | |шаг",
                                              i % 20 + 1)})));
    const int64_t id = std::stoll(net::AnswerElement(net::ReadAnswerRows(put.Body).at(0), "id_scripts"));
    if (first < 0) first = id;
    if (i % 5 == 0)
      service.Handle("/scripts/scr_setrate.php",
                     net::EncodeForm(Identity({fmt::format("scr_id={}", id), "rate_value=4", "rate_notes="})));
  }
  return first;
}

struct Catalogue {
  testing::CatalogTestServer Server;
  net::TFormFields ScriptData;
  Catalogue() {
    const auto storage = catalog::OpenSqliteStorage(Server.DbPath().string());
    ScriptData = {fmt::format("scr_id={}", Fill(*storage))};
  }
};

Catalogue& Shared() {
  static Catalogue catalogue;
  return catalogue;
}

const net::TFormFields& ScriptList() {
  static const net::TFormFields f = Identity({"fltid=1"});
  return f;
}
const net::TFormFields& SystemList() {
  static const net::TFormFields f = Identity({"comblen=4", "maxnums=8"});
  return f;
}

struct Request {
  const char* Path;
  const net::TFormFields* Fields;
};

const net::TFormFields kSystemData = {"sys_id=7"};  // the full wheel for 8 values, 70 rows

Request RequestOf(int which) {
  switch (which) {
    case 0: return {"/scripts/scr_getlist.php", &ScriptList()};
    case 1: return {"/scripts/scr_getdata.php", &Shared().ScriptData};
    case 2: return {"/scripts/sys_getlist.php", &SystemList()};
    default: return {"/scripts/sys_getdata.php", &kSystemData};
  }
}

void ProgramClient(benchmark::State& state) {
  Catalogue& c = Shared();
  net::THttpSettings settings;
  settings.CaFile = c.Server.CaFile();
  net::HttpClient client(settings);
  const Request r = RequestOf(static_cast<int>(state.range(0)));
  const std::string url = c.Server.BaseUrl() + r.Path;
  for (auto _ : state) benchmark::DoNotOptimize(client.PostForm(url, *r.Fields));
  state.SetItemsProcessed(state.iterations());
}

void KeepAlive(benchmark::State& state) {
  Catalogue& c = Shared();
  httplib::SSLClient client("127.0.0.1", c.Server.Port());
  client.set_ca_cert_path(c.Server.CaFile().c_str());
  client.enable_server_certificate_verification(true);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const Request r = RequestOf(static_cast<int>(state.range(0)));
  const std::string body = net::EncodeForm(*r.Fields);
  for (auto _ : state) {
    const auto res = client.Post(r.Path, body, "application/x-www-form-urlencoded");
    if (!res || res->status != 200) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(res);
  }
  state.SetItemsProcessed(state.iterations());
}

void ServiceOnly(benchmark::State& state) {
  Catalogue& c = Shared();
  const auto storage = catalog::OpenSqliteStorage(c.Server.DbPath().string());
  catalog::Service service(*storage, [] { return int64_t{1700000000}; });
  const Request r = RequestOf(static_cast<int>(state.range(0)));
  const std::string body = net::EncodeForm(*r.Fields);
  for (auto _ : state) benchmark::DoNotOptimize(service.Handle(r.Path, body));
  state.SetItemsProcessed(state.iterations());
}

// The first bytes of a TLS handshake: a real ClientHello, which a slow client sends one byte at a time.
std::string ClientHello() {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(ctx);
  BIO* in = BIO_new(BIO_s_mem());
  BIO* out = BIO_new(BIO_s_mem());
  SSL_set_bio(ssl, in, out);
  SSL_connect(ssl);
  std::string hello(static_cast<size_t>(BIO_pending(out)), '\0');
  BIO_read(out, hello.data(), static_cast<int>(hello.size()));
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  return hello;
}

// Connections from 127.0.0.2 that send their ClientHello one byte every 4 s, as a hostile client
// would; they hold the server's attention for as long as it lets them.
class SlowClients {
 public:
  SlowClients(int port, int count) {
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in from{}, to{};
      from.sin_family = to.sin_family = AF_INET;
      inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(static_cast<uint16_t>(port));
      if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
          ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
        fds_.push_back(fd);
      else
        ::close(fd);
    }
    thread_ = std::thread([this] {
      const std::string hello = ClientHello();
      for (size_t k = 0; !stop_; ++k) {
        for (int fd : fds_) ::send(fd, &hello[k % hello.size()], 1, MSG_NOSIGNAL);
        for (int t = 0; t < 40 && !stop_; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~SlowClients() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

 private:
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Clients at once, each over a kept-alive HTTPS connection of its own: range(0) 0 the script list,
// 1 a script's text; range(1) the slow clients connected meanwhile.
void Load(benchmark::State& state) {
  Catalogue& c = Shared();
  static std::unique_ptr<SlowClients> slow;
  if (state.thread_index() == 0 && state.range(1) > 0)
    slow = std::make_unique<SlowClients>(c.Server.Port(), static_cast<int>(state.range(1)));
  httplib::SSLClient client("127.0.0.1", c.Server.Port());
  client.set_ca_cert_path(c.Server.CaFile().c_str());
  client.enable_server_certificate_verification(true);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const Request r = RequestOf(static_cast<int>(state.range(0)));
  const std::string body = net::EncodeForm(*r.Fields);
  for (auto _ : state) {
    const auto res = client.Post(r.Path, body, "application/x-www-form-urlencoded");
    if (!res || res->status != 200) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(res);
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) slow.reset();
}

// The client's reading of a script list of range(0) rows, every row taken with every element the
// catalogue view reads from it. range(1) 0: rows holding only "<id>" (the 6 MB answer of 300,000
// rows that took 89 s while rows were cut off the front of the text), 1: full rows as the server
// writes them (some 560 bytes each).
void ReadAnswer(benchmark::State& state) {
  static const char* const kElements[] = {"id",         "key_cl_name", "key_cl_mail", "key_cl_lcid", "app_name",
                                          "app_ver",    "app_guid",    "uniapps",     "publics",     "created",
                                          "rating_avg", "rating_cnt",  "rating_you",  "downloads",   "last_download",
                                          "title",      "descr"};
  std::string answer = "<result>";
  for (int64_t i = 1; i <= state.range(0); ++i)
    answer += state.range(1) == 0
                  ? fmt::format("<row><id>{}</id></row>", i)
                  : fmt::format("<row><id>{}</id><key_cl_name>Автор</key_cl_name><key_cl_mail></key_cl_mail>"
                                "<key_cl_lcid>1049</key_cl_lcid><app_name>Kelmora_4r32</app_name>"
                                "<app_ver>0.1.0.0</app_ver><app_guid>{}</app_guid><uniapps>0</uniapps>"
                                "<publics>1</publics><created>2026-01-01 10:00:00</created>"
                                "<rating_avg>4.000</rating_avg><rating_cnt>1</rating_cnt><rating_you>0</rating_you>"
                                "<downloads>3</downloads><last_download></last_download>"
                                "<title>0KHRhtC10L3QsNGA0LjQuQ==</title><descr>0J7Qv9C40YHQsNC90LjQtQ==</descr></row>",
                                i, net::AppGuid);
  answer += "</result>";
  for (auto _ : state) {
    size_t total = 0;
    net::ForEachAnswerRow(answer, [&](const std::string& row) {
      for (const char* name : kElements) total += net::AnswerElement(row, name).size();
      return true;
    });
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer.size()));
  state.counters["bytes"] = static_cast<double>(answer.size());
}

// 0 script list (102 entries), 1 script data, 2 systems list, 3 system data.
// Requests per second by the wall clock; "CPU" is the whole process's (client and server threads).
BENCHMARK(ProgramClient)->Name("Catalog/ProgramClient")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)
    ->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(KeepAlive)->Name("Catalog/KeepAlive")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)
    ->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(Load)->Name("Catalog/Load")->ArgsProduct({{0, 1}, {0, 16}})->ArgNames({"request", "slow"})
    ->Threads(1)->Threads(8)->Threads(32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ReadAnswer)->Name("Catalog/ReadAnswer")->Args({300000, 0})->Args({1000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceOnly)->Name("Catalog/ServiceOnly")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
