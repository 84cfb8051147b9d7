#pragma once
// The catalogue server: the catalogue's form paths under "/scripts/" and, when a folder is given,
// plain downloads under "/files/" (the update description, its notes, the packages: regular files
// inside the folder once links are resolved). HTTPS (TLS 1.2 or newer) when a certificate and key
// are given; plain HTTP only when the listen address resolves to loopback addresses alone. Slow or
// idle clients are held by the limits of HttpServer (catalog/http_server.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "catalog/http_server.h"

namespace kelmora::catalog {

struct ServerOptions {
  std::string DbPath;
  std::string Host = "127.0.0.1";
  int Port = 0;  // 0: any free port
  std::string CertFile, KeyFile;  // PEM; the certificate file may hold the chain after it
  std::string FilesDir;           // served under "/files/"; empty: none
  std::function<std::int64_t()> Clock;  // UTC seconds; null: the system clock
  HttpLimits Limits;              // connections, deadlines, workers
};

class Server {
 public:
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the database, binds and starts serving on a thread of its own. False with the reason.
  bool Start(std::string* error);
  // The bound port once started.
  int Port() const;
  // Stops serving: the answers under way get at most a second. Safe to call twice.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether the host resolves, and only to loopback addresses (127.0.0.0/8, ::1): "localhost" and
// "127.0.0.2" do, "127.0.0.1.example" and "0.0.0.0" do not.
bool IsLoopbackHost(const std::string& host);

}  // namespace kelmora::catalog
