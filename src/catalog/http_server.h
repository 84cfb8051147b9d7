#pragma once
// The catalogue's HTTP/1.1 server: one thread waits on every connection at once (epoll) and a few
// workers answer the requests that have arrived whole. A client that sends slowly or not at all
// only holds a buffer and a descriptor, never a worker, and loses its connection at its deadline.
//
// cpp-httplib 0.11 (Debian 12) could not do this: it gives each connection a worker for its whole
// life, its read time-out starts again with every byte, and its listen backlog of 5 is compiled
// into the shared library. libmicrohttpd would have brought GnuTLS as a second TLS stack beside
// OpenSSL, and its time-out too counts only silence.
//
// What a connection may do: finish its TLS handshake and its request head within HeadDeadline of
// connecting (or of its previous answer on a kept connection), the whole request within
// RequestDeadline, and take the answer within WriteDeadline. A head over MaxHeadBytes, a body over
// MaxBody, two Content-Length headers, a Transfer-Encoding or a request line that is not HTTP/1.x
// is answered with an error and the connection is closed.

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelmora::catalog {

struct HttpLimits {
  int MaxConnections = 1000;  // in all; more are closed as soon as they are accepted
  int MaxPerAddress = 64;     // from one client address
  int Backlog = 1024;
  int Workers = 4;
  std::chrono::milliseconds HeadDeadline{10000};
  std::chrono::milliseconds RequestDeadline{30000};
  std::chrono::milliseconds WriteDeadline{60000};
  size_t MaxHeadBytes = 16 * 1024;
  size_t MaxBody = 1024 * 1024;
};

struct HttpRequest {
  std::string Method;
  std::string Target;  // as sent, query included
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  // The value of the first header with this name (ASCII case ignored); empty when none.
  std::string Header(std::string_view name) const;
};

struct HttpResponse {
  int Status = 200;
  std::string ContentType = "text/plain; charset=utf-8";
  std::string Body;
  bool HeadOnly = false;  // a HEAD request: the length of Body, not Body itself
};

// Runs on a worker thread; must not throw.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
 public:
  // `tls` (may be null: plain HTTP) is shared; the server holds a reference of its own.
  HttpServer(HttpLimits limits, SSL_CTX* tls, HttpHandler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens on the address (port 0: any free port). False with the reason.
  bool Listen(const sockaddr_storage& address, socklen_t length, std::string* error);
  int Port() const { return port_; }
  // Serves on threads of its own until Stop.
  void Start();
  // Stops accepting, lets the answers under way finish for at most a second, closes every
  // connection and joins the threads. Safe to call twice.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// The reason phrase of a status code the server sends.
const char* StatusText(int status);

}  // namespace kelmora::catalog
