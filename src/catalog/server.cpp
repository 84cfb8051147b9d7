/*
 * Runs the catalogue over HTTP or HTTPS. Start checks the options, resolves the listen address,
 * opens the storage, builds a Service on it and an HttpServer whose handler is Impl::Route, then
 * binds and starts serving. Route sends POSTs under "/scripts/" to Service::Handle and GETs or
 * HEADs under "/files/" to ServeFile, which reads only regular files whose resolved path lies
 * below the resolved files folder. Impl owns the HTTP server, the service and the storage; both a
 * failed Start and Stop release them server first, service next and storage last. Plain HTTP is
 * refused unless every resolved address is a loopback address.
 */
#include "catalog/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/ssl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "catalog/service.h"
#include "catalog/storage.h"

namespace kelmora::catalog {

namespace {

// Whole seconds since the Unix epoch, in UTC; Start uses it as the service clock when the options
// give none.
int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The addresses a host name stands for; empty when it does not resolve.
std::vector<addrinfo> Resolve(const std::string& host, int port, std::vector<sockaddr_storage>& storage) {
  // AF_UNSPEC asks for both IPv4 and IPv6 answers. AI_PASSIVE only matters for an empty host,
  // which it turns into the wildcard address.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  std::vector<addrinfo> out;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return out;
  for (addrinfo* a = found; a; a = a->ai_next) {
    // Only IPv4 and IPv6 entries are kept, so IsLoopbackAddress and Listen see just these two
    // families.
    if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
    sockaddr_storage copy{};
    // The address is copied out of the list because freeaddrinfo below frees the original.
    std::memcpy(&copy, a->ai_addr, a->ai_addrlen);
    storage.push_back(copy);
    addrinfo entry = *a;
    // Each copied entry stands alone; its ai_next would point into the freed list.
    entry.ai_next = nullptr;
    out.push_back(entry);
  }
  freeaddrinfo(found);
  // The pointers are set only after the loop: a push_back may have moved the storage vector, which
  // would leave earlier pointers dangling.
  for (size_t i = 0; i < out.size(); ++i) out[i].ai_addr = reinterpret_cast<sockaddr*>(&storage[i]);
  return out;
}

bool IsLoopbackAddress(const sockaddr* a) {
  if (a->sa_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr) >> 24) == 127;
  if (a->sa_family == AF_INET6) {
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

// Returns the value of one hex digit in either letter case, or -1, which PercentDecode treats as a
// broken escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path's %XX decoded; false for a broken escape or a NUL, which would cut the name.
bool PercentDecode(std::string_view text, std::string& out) {
  // Examples: "a%2Fb" gives "a/b"; "%4" (too short) and "%G1" give false; "%00" gives false
  // through the NUL check. A '+' stays a '+'.
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // A raw NUL in the text is refused as well as a decoded one.
    if (c == '\0') return false;
    out += c;
  }
  return true;
}

// A response with only a status and a text body; the other fields keep their HttpResponse
// defaults.
HttpResponse Plain(int status, std::string text) {
  HttpResponse r;
  r.Status = status;
  r.Body = std::move(text);
  return r;
}

// A file below the folder: only a regular file whose resolved path lies inside the resolved folder.
HttpResponse ServeFile(const std::string& root, std::string_view relative, bool head_only) {
  // A decoded "/" or ".." is not refused here: the realpath check below catches any name that
  // leaves the folder.
  std::string name;
  if (!PercentDecode(relative, name)) return Plain(400, "Bad Request");
  if (name.empty()) return Plain(404, "Not Found");
  const std::string joined = root + "/" + name;
  char resolved[PATH_MAX];
  // realpath fails for a missing file, so a missing file and a refused one both answer 404.
  if (!realpath(joined.c_str(), resolved)) return Plain(404, "Not Found");
  const std::string path = resolved;
  // root is already resolved, so both sides compare in the same form. With root "/srv/f":
  // "/etc/passwd" fails the prefix test, "/srv/fx/a" fails the '/' test, and "/srv/f" itself fails
  // the size test.
  if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
    return Plain(404, "Not Found");
  // O_NOFOLLOW refuses to open a path whose last part is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Plain(404, "Not Found");
  struct stat st {};
  // fstat works on the open descriptor, so the type check applies to the file that is actually
  // read. Folders and devices answer 404.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Plain(404, "Not Found");
  }
  HttpResponse r;
  r.ContentType = "application/octet-stream";
  r.HeadOnly = head_only;
  // The body is sized from fstat and then filled by a read loop, since one read may return less.
  r.Body.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < r.Body.size()) {
    const ssize_t n = ::read(fd, r.Body.data() + got, r.Body.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // If the file shrank or a read failed, the body is cut to the bytes actually read.
  r.Body.resize(got);
  return r;
}

}  // namespace

// True only when the name resolves and every address is loopback: one non-loopback address among
// several makes it false.
bool IsLoopbackHost(const std::string& host) {
  std::vector<sockaddr_storage> storage;
  const std::vector<addrinfo> found = Resolve(host, 0, storage);
  if (found.empty()) return false;
  for (const addrinfo& a : found)
    if (!IsLoopbackAddress(a.ai_addr)) return false;
  return true;
}

// Holds the running state. Route is reached through a raw pointer held by Http, so Http must be
// reset before this object goes away; ~Server does that through Stop.
struct Server::Impl {
  ServerOptions Options;
  std::unique_ptr<Storage> Db;
  std::unique_ptr<Service> Catalogue;
  std::unique_ptr<HttpServer> Http;
  // Whether "/files/" is served depends only on this string being non-empty.
  std::string FilesRoot;  // resolved; empty: no "/files/"
  int BoundPort = 0;
  std::mutex StopMutex;

  HttpResponse Route(const HttpRequest& req) const {
    const std::string_view target = req.Target;
    // The query string is dropped before matching, so "/scripts/x.php?a=1" is routed as
    // "/scripts/x.php".
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.rfind("/scripts/", 0) == 0) {
      if (req.Method != "POST") return Plain(405, "Method Not Allowed");
      const Reply reply = Catalogue->Handle(path, req.Body);
      HttpResponse r;
      r.Status = reply.Status;
      r.Body = reply.Body;
      // Service answers with a status other than 200 (404, 413) carry plain text; a 200 carries
      // the XML answer, error answers included.
      r.ContentType = reply.Status == 200 ? "text/xml; charset=utf-8" : "text/plain; charset=utf-8";
      return r;
    }
    if (!FilesRoot.empty() && path.rfind("/files/", 0) == 0) {
      if (req.Method != "GET" && req.Method != "HEAD") return Plain(405, "Method Not Allowed");
      // 7 is the length of "/files/", so "/files/a.zip" asks ServeFile for "a.zip".
      return ServeFile(FilesRoot, path.substr(7), req.Method == "HEAD");
    }
    return Plain(404, "Not Found");
  }
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>()) { impl_->Options = std::move(options); }

Server::~Server() { Stop(); }

bool Server::Start(std::string* error) {
  Impl& m = *impl_;
  // Resets in dependency order: Http routes into Catalogue, and Catalogue holds a reference to
  // *Db.
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    m.Http.reset();
    m.Catalogue.reset();
    m.Db.reset();
    return false;
  };
  // A second Start while running fails. fail resets the members and so shuts down the server that
  // was already running.
  if (m.Http) return fail("Сервер уже запущен");
  const ServerOptions& o = m.Options;
  // Giving either file switches to HTTPS; the next check then requires both.
  const bool tls = !o.CertFile.empty() || !o.KeyFile.empty();
  if (tls && (o.CertFile.empty() || o.KeyFile.empty())) return fail("Для HTTPS нужны и сертификат, и ключ");

  std::vector<sockaddr_storage> storage;
  const std::vector<addrinfo> addresses = Resolve(o.Host, o.Port, storage);
  if (addresses.empty()) return fail(fmt::format("Адрес \"{}\" не найден", o.Host));
  // The name is resolved, not read: "127.0.0.1.example" is no loopback address.
  if (!tls)
    for (const addrinfo& a : addresses)
      if (!IsLoopbackAddress(a.ai_addr))
        return fail(fmt::format("Без сертификата сервер слушает только адрес loopback, а не \"{}\"", o.Host));

  // Cleared first so that a restart without a folder no longer serves the old one.
  m.FilesRoot.clear();
  if (!o.FilesDir.empty()) {
    char resolved[PATH_MAX];
    // The folder is resolved once here because ServeFile compares resolved file paths against this
    // prefix.
    if (!std::filesystem::is_directory(o.FilesDir) || !realpath(o.FilesDir.c_str(), resolved))
      return fail(fmt::format("Папка файлов \"{}\" не найдена", o.FilesDir));
    m.FilesRoot = resolved;
  }
  try {
    // The storage reports an open or migration failure by throwing; its message becomes the
    // reason.
    m.Db = OpenSqliteStorage(o.DbPath);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  // The service reads time only through this function, so the options can fix the clock.
  m.Catalogue = std::make_unique<Service>(*m.Db, o.Clock ? o.Clock : std::function<int64_t()>(SystemNow));

  SSL_CTX* ctx = nullptr;
  if (tls) {
    ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return fail("Не удалось настроить TLS");
    // TLS below 1.2 is refused, along with TLS compression and renegotiation.
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    std::string problem;
    // The certificate file is read as a chain, and check_private_key then confirms that the key
    // matches it.
    if (SSL_CTX_use_certificate_chain_file(ctx, o.CertFile.c_str()) != 1) {
      problem = fmt::format("Не удалось прочитать сертификат \"{}\"", o.CertFile);
    } else if (SSL_CTX_use_PrivateKey_file(ctx, o.KeyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
               SSL_CTX_check_private_key(ctx) != 1) {
      problem = fmt::format("Не удалось прочитать ключ \"{}\" или он не подходит к сертификату", o.KeyFile);
    }
    if (!problem.empty()) {
      SSL_CTX_free(ctx);
      return fail(problem);
    }
  }
  HttpLimits limits = o.Limits;
  // The body limit from the options is overwritten with the service's own maximum, so HttpServer
  // never passes a body larger than Service::Handle accepts.
  limits.MaxBody = MaxBodyBytes;
  Impl* self = &m;
  // Captures the heap Impl rather than the Server, so the handler's target stays fixed for as long
  // as impl_ lives.
  m.Http = std::make_unique<HttpServer>(limits, ctx, [self](const HttpRequest& req) { return self->Route(req); });
  if (ctx) SSL_CTX_free(ctx);  // the server keeps a reference of its own
  std::string why;
  const addrinfo& first = addresses.front();
  sockaddr_storage address{};
  std::memcpy(&address, first.ai_addr, first.ai_addrlen);
  // Only the first resolved address is bound; others, such as the IPv6 form of "localhost", are
  // only checked.
  if (!m.Http->Listen(address, first.ai_addrlen, &why))
    return fail(fmt::format("Не удалось занять адрес {}:{} ({})", o.Host, o.Port, why));
  // Read back from the server, so Port 0 in the options reports the port the system picked.
  m.BoundPort = m.Http->Port();
  m.Http->Start();
  return true;
}

// Reports 0 before the first successful Start; it is not reset by Stop.
int Server::Port() const { return impl_->BoundPort; }

void Server::Stop() {
  Impl& m = *impl_;
  // The lock lets the destructor and an explicit Stop, or two threads, run this without racing;
  // after the first call the resets are no-ops.
  const std::lock_guard<std::mutex> lock(m.StopMutex);
  if (m.Http) m.Http->Stop();
  m.Http.reset();
  m.Catalogue.reset();
  m.Db.reset();
}

}  // namespace kelmora::catalog
