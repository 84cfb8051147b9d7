/*
 * Serves HTTP/1.0 and HTTP/1.1, plain or over OpenSSL, from one epoll loop thread and a pool of
 * worker threads. The loop accepts connections and moves each through Handshake, Reading, Working,
 * Writing and Lingering. It parses the head and a Content-Length body, then queues the whole
 * request on Jobs under Mutex. A worker runs the handler, appends the answer to Finished and
 * writes the eventfd, and the loop collects it in TakeFinished and sends it. Connections belong to
 * the loop thread alone; only Jobs, Finished and Quit are shared. Listen must come before Start,
 * and Stop joins the loop before it tells the workers to quit.
 */
#include "catalog/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

namespace kelmora::catalog {

namespace {

using Clock = std::chrono::steady_clock;

// ASCII only and independent of the locale: bytes outside 'A' to 'Z', including those above 127,
// come back unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive ASCII equality, so "content-LENGTH" matches "Content-Length"; strings of
// different lengths fail before any byte is compared.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Strips only spaces and tabs from both ends, so " 42\t" becomes "42"; other whitespace stays.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Used to check each byte of the request method and of every header name before they are accepted.
bool IsTokenChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Working means the request sits with a worker and the socket has an empty epoll mask; Lingering
// means the answer is sent and the write side is shut.
enum class Phase { Handshake, Reading, Working, Writing, Lingering };

// Per-connection state, keyed by descriptor in Connections and touched only by the loop thread.
struct Connection {
  int Fd = -1;
  SSL* Ssl = nullptr;
  std::string Address;
  // Taken from NextSerial at accept, so an answer for a closed connection is not delivered to a
  // later one that reuses the same descriptor number.
  uint64_t Serial = 0;
  Phase State = Phase::Reading;
  // The last mask given to epoll, kept so SetInterest can skip a redundant epoll_ctl.
  uint32_t Interest = 0;
  // The single deadline of the current phase; CloseOverdue closes the connection once it passes,
  // except while Working.
  Clock::time_point Deadline;
  // The base of both HeadDeadline and RequestDeadline; it is reset for each request on a kept
  // connection.
  Clock::time_point RequestStart;
  // May already hold the start of the next pipelined request after the current one is cut off.
  std::string In;
  std::string Out;
  size_t Sent = 0;
  bool HeadDone = false;
  // Includes the blank line, so it is the offset where the body starts in In.
  size_t HeadLength = 0;
  size_t BodyLength = 0;
  bool KeepAlive = false;
  // Set by Refuse so that the connection ends after the error answer even where KeepAlive would
  // say otherwise.
  bool CloseAfter = false;
  HttpRequest Request;
};

// The request handed to a worker; Fd and Serial let its answer find the same connection again.
struct Job {
  int Fd;
  uint64_t Serial;
  HttpRequest Request;
};

struct Done {
  int Fd;
  uint64_t Serial;
  HttpResponse Response;
};

// What a read or a write came to.
enum class Io { Some, Again, Closed };

}  // namespace

// Linear scan in header order, so the first header with a matching name wins; a header sent with
// an empty value and a missing header both return an empty string.
std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : Headers)
    if (SameAscii(key, name)) return value;
  return {};
}

// Any code not listed goes out with the phrase "Unknown", for example "302 Unknown".
const char* StatusText(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

struct HttpServer::Impl {
  HttpLimits Limits;
  SSL_CTX* Tls = nullptr;
  HttpHandler Handler;
  int ListenFd = -1;
  int EpollFd = -1;
  int WakeFd = -1;
  std::thread Loop;
  std::vector<std::thread> Workers;
  // Written by Stop on another thread and polled by the loop after each epoll_wait.
  std::atomic<bool> Stopping{false};

  // The loop thread's own.
  std::unordered_map<int, Connection> Connections;
  // Open connections per textual client address; an entry is erased when its count reaches zero,
  // so the map only holds addresses with live connections.
  std::map<std::string, int> PerAddress;
  uint64_t NextSerial = 1;

  // Between the loop and the workers.
  std::mutex Mutex;
  // Workers wait here until Jobs is non-empty or Quit is set; both are only changed while Mutex is
  // held.
  std::condition_variable Ready;
  std::deque<Job> Jobs;
  std::vector<Done> Finished;
  bool Quit = false;

  // ListenFd is already -1 here when the loop closed it while draining.
  ~Impl() {
    if (ListenFd >= 0) ::close(ListenFd);
    if (EpollFd >= 0) ::close(EpollFd);
    if (WakeFd >= 0) ::close(WakeFd);
    if (Tls) SSL_CTX_free(Tls);
  }

  // Adds 1 to the eventfd counter, which makes WakeFd readable; several wakes before the loop
  // reads it collapse into one event.
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(WakeFd, &one, sizeof one);
  }

  // Uses EPOLL_CTL_MOD, so the descriptor must already be registered. There is no EPOLLET, so
  // events are level-triggered and repeat while the condition holds.
  void SetInterest(Connection& c, uint32_t events) {
    if (c.Interest == events) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = c.Fd;
    epoll_ctl(EpollFd, EPOLL_CTL_MOD, c.Fd, &ev);
    c.Interest = events;
  }

  // Unknown descriptors are ignored, so closing the same fd twice does nothing the second time.
  // The fd is removed from epoll before it is closed, while the number cannot yet be reused.
  void Close(int fd) {
    auto it = Connections.find(fd);
    if (it == Connections.end()) return;
    Connection& c = it->second;
    epoll_ctl(EpollFd, EPOLL_CTL_DEL, fd, nullptr);
    if (c.Ssl) SSL_free(c.Ssl);
    ::close(fd);
    // Mirrors the increment in AcceptAll, which is only made after the connection was registered.
    if (--PerAddress[c.Address] <= 0) PerAddress.erase(c.Address);
    Connections.erase(it);
  }

  // ---- accepting ----

  static std::string AddressText(const sockaddr_storage& a) {
    // A v4-mapped IPv6 address is printed as plain IPv4, so a client counts under one PerAddress
    // key whether it arrives over IPv4 or through a dual-stack socket.
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
    } else if (a.ss_family == AF_INET6) {
      const auto& a6 = reinterpret_cast<const sockaddr_in6&>(a);
      if (IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr))
        inet_ntop(AF_INET, &a6.sin6_addr.s6_addr[12], text, sizeof text);
      else
        inet_ntop(AF_INET6, &a6.sin6_addr, text, sizeof text);
    }
    return text;
  }

  // Accepts until accept4 fails, emptying the backlog in one pass instead of one connection per
  // epoll event.
  void AcceptAll() {
    for (;;) {
      sockaddr_storage from{};
      socklen_t length = sizeof from;
      const int fd = ::accept4(ListenFd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;  // EAGAIN, or out of descriptors: the rest wait in the backlog
      const std::string address = AddressText(from);
      const auto count = PerAddress.find(address);
      // Over a cap the connection is closed at once: it costs nothing to keep the others served.
      if (static_cast<int>(Connections.size()) >= Limits.MaxConnections ||
          (count != PerAddress.end() && count->second >= Limits.MaxPerAddress)) {
        ::close(fd);
        continue;
      }
      const int one = 1;
      // Turns off Nagle's algorithm so a short answer is not held back waiting for an
      // acknowledgement.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Connection c;
      c.Fd = fd;
      c.Address = address;
      c.Serial = NextSerial++;
      c.RequestStart = Clock::now();
      // The head deadline counts from accept, so the TLS handshake is spent out of the same
      // HeadDeadline as the request head.
      c.Deadline = c.RequestStart + Limits.HeadDeadline;
      if (Tls) {
        c.Ssl = SSL_new(Tls);
        if (!c.Ssl || SSL_set_fd(c.Ssl, fd) != 1) {
          if (c.Ssl) SSL_free(c.Ssl);
          ::close(fd);
          continue;
        }
        // Partial writes let WriteSome advance Sent after each piece. The moving-buffer mode lets
        // a retried SSL_write pass a different address for the same pending bytes.
        SSL_set_mode(c.Ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        SSL_set_accept_state(c.Ssl);
        c.State = Phase::Handshake;
      }
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.fd = fd;
      if (epoll_ctl(EpollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
        if (c.Ssl) SSL_free(c.Ssl);
        ::close(fd);
        continue;
      }
      c.Interest = EPOLLIN;
      // Counted only once the connection is registered, so every decrement in Close has a matching
      // increment.
      ++PerAddress[address];
      Connections.emplace(fd, std::move(c));
    }
  }

  // ---- bytes in and out ----

  // Reads what has arrived into c.In.
  Io ReadSome(Connection& c) {
    // Reads until the socket would block or an error or end of stream is seen; Again means nothing
    // at all arrived.
    char buffer[16384];
    bool any = false;
    for (;;) {
      if (c.Ssl) {
        ERR_clear_error();
        const int n = SSL_read(c.Ssl, buffer, sizeof buffer);
        if (n > 0) {
          c.In.append(buffer, static_cast<size_t>(n));
          any = true;
          // Stops taking bytes once In passes the head and body limits plus 4096 bytes of slack
          // (1069056 bytes with the defaults). The rest stays in the kernel, where the
          // level-triggered event reports it again.
          if (c.In.size() > Limits.MaxHeadBytes + Limits.MaxBody + 4096) return Io::Some;
          continue;
        }
        const int e = SSL_get_error(c.Ssl, n);
        if (e == SSL_ERROR_WANT_READ) return any ? Io::Some : Io::Again;
        // OpenSSL may need to send before it can read further, so the socket waits for writability
        // and OnEvent calls Read again in the same phase.
        if (e == SSL_ERROR_WANT_WRITE) {
          SetInterest(c, EPOLLOUT);
          return any ? Io::Some : Io::Again;
        }
        return Io::Closed;
      }
      const ssize_t n = ::recv(c.Fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.In.append(buffer, static_cast<size_t>(n));
        any = true;
        if (c.In.size() > Limits.MaxHeadBytes + Limits.MaxBody + 4096) return Io::Some;
        continue;
      }
      // recv returning 0 is the peer's end of stream and is reported as Closed. EINTR is treated
      // like would-block because the level-triggered event brings the loop back.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return any ? Io::Some : Io::Again;
      return Io::Closed;
    }
  }

  // Writes what is left of c.Out.
  Io WriteSome(Connection& c) {
    // Returns Some only when all of Out has gone; Again leaves Sent where it stopped so the next
    // call resumes there.
    while (c.Sent < c.Out.size()) {
      const size_t left = c.Out.size() - c.Sent;
      if (c.Ssl) {
        ERR_clear_error();
        // SSL_write takes an int length, so each call is capped at 1 MiB.
        const int n = SSL_write(c.Ssl, c.Out.data() + c.Sent, static_cast<int>(std::min<size_t>(left, 1 << 20)));
        if (n > 0) {
          c.Sent += static_cast<size_t>(n);
          continue;
        }
        const int e = SSL_get_error(c.Ssl, n);
        if (e == SSL_ERROR_WANT_WRITE) return Io::Again;
        // OpenSSL needs to read before it can write, so the socket waits for readability; the
        // Writing phase makes OnEvent call Write again.
        if (e == SSL_ERROR_WANT_READ) {
          SetInterest(c, EPOLLIN);
          return Io::Again;
        }
        return Io::Closed;
      }
      // MSG_NOSIGNAL turns a write to a reset peer into an EPIPE error instead of a SIGPIPE.
      const ssize_t n = ::send(c.Fd, c.Out.data() + c.Sent, left, MSG_NOSIGNAL);
      if (n > 0) {
        c.Sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Io::Again;
      return Io::Closed;
    }
    return Io::Some;
  }

  // ---- the phases ----

  void Handshake(Connection& c) {
    ERR_clear_error();
    // Reads at once after success because the client's first request may already be decrypted
    // inside OpenSSL's buffer, which epoll does not report.
    const int r = SSL_do_handshake(c.Ssl);
    if (r == 1) {
      c.State = Phase::Reading;
      SetInterest(c, EPOLLIN);
      Read(c);
      return;
    }
    const int e = SSL_get_error(c.Ssl, r);
    if (e == SSL_ERROR_WANT_READ) {
      SetInterest(c, EPOLLIN);
    } else if (e == SSL_ERROR_WANT_WRITE) {
      SetInterest(c, EPOLLOUT);
    } else {
      Close(c.Fd);
    }
  }

  void Read(Connection& c) {
    const Io io = ReadSome(c);
    if (io == Io::Closed) {
      Close(c.Fd);
      return;
    }
    // Returns the mask to EPOLLIN after a WANT_WRITE detour, once data has flowed again.
    if (io == Io::Some && c.Interest != EPOLLIN) SetInterest(c, EPOLLIN);
    // Parses even on Again, because In may hold a pipelined request left over from the previous
    // answer.
    Parse(c);
  }

  // An error answer that ends the connection.
  void Refuse(Connection& c, int status, std::string_view why) {
    HttpResponse r;
    r.Status = status;
    r.Body = std::string(why);
    c.KeepAlive = false;
    c.CloseAfter = true;
    Answer(c, r);
  }

  // Returns unless Reading; a Refuse during parsing moves the state to Writing, so later calls
  // stop here.
  void Parse(Connection& c) {
    if (c.State != Phase::Reading) return;
    if (!c.HeadDone) {
      // Only CRLF line ends are recognised. A head ending in bare LFs never completes and ends at
      // the size limit or the deadline.
      const size_t end = c.In.find("\r\n\r\n");
      if (end == std::string::npos) {
        // With the default 16384, an unfinished head of 16385 bytes is refused with 431 without
        // waiting for the rest.
        if (c.In.size() > Limits.MaxHeadBytes) Refuse(c, 431, "Заголовок запроса слишком велик");
        return;
      }
      if (end + 4 > Limits.MaxHeadBytes) return Refuse(c, 431, "Заголовок запроса слишком велик");
      if (!ParseHead(c, std::string_view(c.In).substr(0, end))) return;
      c.HeadDone = true;
      c.HeadLength = end + 4;
      // Both deadlines count from RequestStart; with the defaults the head must be in within 10 s
      // and the whole request within 30 s.
      c.Deadline = c.RequestStart + Limits.RequestDeadline;
      // Sent only while body bytes are still missing; a client that already sent its body gets no
      // interim answer.
      if (SameAscii(c.Request.Header("Expect"), "100-continue") && c.In.size() < c.HeadLength + c.BodyLength) {
        // One short write into an empty socket buffer; a client that misses it sends after its wait.
        static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
        if (c.Ssl)
          SSL_write(c.Ssl, Continue.data(), static_cast<int>(Continue.size()));
        else
          ::send(c.Fd, Continue.data(), Continue.size(), MSG_NOSIGNAL);
      }
    }
    // A request without a body has BodyLength 0 and passes straight on.
    if (c.In.size() < c.HeadLength + c.BodyLength) return;
    c.Request.Body = c.In.substr(c.HeadLength, c.BodyLength);
    // Only this request's bytes are removed; anything pipelined behind it stays at the front of
    // In.
    c.In.erase(0, c.HeadLength + c.BodyLength);
    c.State = Phase::Working;
    SetInterest(c, 0);  // errors and hang-ups are still reported
    {
      const std::lock_guard<std::mutex> lock(Mutex);
      // The request is moved out; ParseHead resets it for the next request on the connection.
      Jobs.push_back({c.Fd, c.Serial, std::move(c.Request)});
    }
    Ready.notify_one();
  }

  // The request line and the headers; false after a refusal.
  bool ParseHead(Connection& c, std::string_view head) {
    HttpRequest& r = c.Request;
    // Clears fields left from the previous request on a kept connection.
    r = {};
    size_t eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    const size_t s1 = line.find(' ');
    const size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    // Needs exactly two single spaces: "GET /a HTTP/1.1" passes, while a leading space, two spaces
    // in a row, a missing version or a third space gives 400.
    if (s1 == 0 || s2 == std::string_view::npos || s2 == s1 + 1 || line.find(' ', s2 + 1) != std::string_view::npos) {
      Refuse(c, 400, "Неверная строка запроса");
      return false;
    }
    r.Method = std::string(line.substr(0, s1));
    r.Target = std::string(line.substr(s1 + 1, s2 - s1 - 1));
    const std::string_view version = line.substr(s2 + 1);
    for (char ch : r.Method)
      if (!IsTokenChar(ch)) {
        Refuse(c, 400, "Неверная строка запроса");
        return false;
      }
    // Compared exactly and case-sensitively, so "http/1.1" is answered with 505.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
      Refuse(c, 505, "Поддерживается только HTTP/1.0 и HTTP/1.1");
      return false;
    }
    int lengths = 0;
    size_t length = 0;
    // A head made only of the request line has no CRLF left, so no headers are read.
    std::string_view rest = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
    while (!rest.empty()) {
      eol = rest.find("\r\n");
      const std::string_view h = rest.substr(0, eol);
      rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 2);
      const size_t colon = h.find(':');
      if (colon == 0 || colon == std::string_view::npos) {
        Refuse(c, 400, "Неверная строка заголовка запроса");
        return false;
      }
      const std::string_view name = h.substr(0, colon);
      for (char ch : name)
        if (!IsTokenChar(ch)) {
          Refuse(c, 400, "Неверная строка заголовка запроса");
          return false;
        }
      // Names are kept as sent; values lose surrounding spaces and tabs.
      const std::string_view value = TrimBlanks(h.substr(colon + 1));
      if (SameAscii(name, "Content-Length")) {
        // Two lengths could be read differently by a proxy in front: the request is refused whole.
        if (++lengths > 1) {
          Refuse(c, 400, "Запрос содержит больше одного заголовка Content-Length");
          return false;
        }
        // At most 12 digits, so stoull cannot overflow and any oversized value reaches the MaxBody
        // check below as a 413.
        if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string_view::npos) {
          Refuse(c, 400, "Неверное значение заголовка Content-Length");
          return false;
        }
        length = std::stoull(std::string(value));
      }
      // Refused whatever its value, since only Content-Length bodies are read.
      if (SameAscii(name, "Transfer-Encoding")) {
        Refuse(c, 501, "Тело запроса принимается только с заголовком Content-Length");
        return false;
      }
      // Every accepted header is kept in arrival order, duplicates included.
      r.Headers.emplace_back(std::string(name), std::string(value));
    }
    if (length > Limits.MaxBody) {
      Refuse(c, 413, "Payload Too Large");
      return false;
    }
    c.BodyLength = length;
    const std::string connection = r.Header("Connection");
    // HTTP/1.1 keeps the connection unless Connection is "close"; HTTP/1.0 keeps it only for
    // "keep-alive". Both compare the whole trimmed value.
    c.KeepAlive = version == "HTTP/1.1" ? !SameAscii(connection, "close") : SameAscii(connection, "keep-alive");
    return true;
  }

  void Answer(Connection& c, const HttpResponse& r) {
    // Content-Length is always Body's size, so a HEAD answer announces the length of the body it
    // leaves out.
    c.Out = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: {}\r\n\r\n", r.Status,
                        StatusText(r.Status), r.ContentType, r.Body.size(), c.KeepAlive ? "keep-alive" : "close");
    if (!r.HeadOnly) c.Out += r.Body;
    c.Sent = 0;
    c.State = Phase::Writing;
    // The write deadline counts from now, so time the handler took does not count against it.
    c.Deadline = Clock::now() + Limits.WriteDeadline;
    SetInterest(c, EPOLLOUT);
    // Tries to send at once; only what does not fit waits for EPOLLOUT.
    Write(c);
  }

  void Write(Connection& c) {
    const Io io = WriteSome(c);
    if (io == Io::Closed) return Close(c.Fd);
    if (io == Io::Again) {
      if (c.Interest == 0) SetInterest(c, EPOLLOUT);
      return;
    }
    // Both an unkept connection and a refused request end through Linger, not an immediate close.
    if (!c.KeepAlive || c.CloseAfter) return Linger(c);
    // The next request on the kept connection; bytes it already sent are in c.In.
    c.State = Phase::Reading;
    c.HeadDone = false;
    c.HeadLength = c.BodyLength = 0;
    c.Out.clear();
    c.Sent = 0;
    c.RequestStart = Clock::now();
    c.Deadline = c.RequestStart + Limits.HeadDeadline;
    SetInterest(c, EPOLLIN);
    // Called directly so a pipelined request already in In is parsed without waiting for new
    // bytes.
    Read(c);
  }

  // After the last answer: the sending side is shut and what the client still sends is read and
  // dropped for a moment, so that the answer is not lost to a reset.
  void Linger(Connection& c) {
    c.State = Phase::Lingering;
    // Unhandled pipelined bytes are dropped with the rest of the input.
    c.In.clear();
    // Two seconds of draining; CloseOverdue closes the connection when it ends.
    c.Deadline = Clock::now() + std::chrono::seconds(2);
    if (c.Ssl) {
      ERR_clear_error();
      // Sends the TLS close alert once without waiting for the peer's.
      SSL_shutdown(c.Ssl);
    }
    ::shutdown(c.Fd, SHUT_WR);
    SetInterest(c, EPOLLIN);
  }

  // Reads with plain recv even under TLS, since the bytes are discarded and need no decrypting;
  // end of stream or an error closes the connection.
  void Drain(Connection& c) {
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::recv(c.Fd, buffer, sizeof buffer, 0);
      if (n > 0) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      return Close(c.Fd);
    }
  }

  void OnEvent(int fd, uint32_t events) {
    auto it = Connections.find(fd);
    // The descriptor may have been closed earlier in the same batch of events.
    if (it == Connections.end()) return;
    Connection& c = it->second;
    switch (c.State) {
      case Phase::Handshake: return Handshake(c);
      case Phase::Reading: return Read(c);
      case Phase::Writing: return Write(c);
      case Phase::Lingering: return Drain(c);
      case Phase::Working:
        // Gone while its answer is made: the answer is dropped when it comes.
        if (events & (EPOLLHUP | EPOLLERR)) Close(fd);
        return;
    }
  }

  // Swaps the list out under the lock so Answer, which writes to sockets, runs without holding
  // Mutex.
  void TakeFinished() {
    std::vector<Done> done;
    {
      const std::lock_guard<std::mutex> lock(Mutex);
      done.swap(Finished);
    }
    for (Done& d : done) {
      auto it = Connections.find(d.Fd);
      // The answer is dropped if its connection was closed, its fd now belongs to a newer
      // connection (different Serial), or the connection is no longer Working.
      if (it == Connections.end() || it->second.Serial != d.Serial || it->second.State != Phase::Working) continue;
      Answer(it->second, d.Response);
    }
  }

  // Working connections are exempt, so handler time is bounded by no deadline here. Descriptors
  // are collected first because Close erases from the map being iterated.
  void CloseOverdue(Clock::time_point now) {
    std::vector<int> overdue;
    for (const auto& [fd, c] : Connections)
      if (c.State != Phase::Working && now > c.Deadline) overdue.push_back(fd);
    for (int fd : overdue) Close(fd);
  }

  void RunLoop() {
    epoll_event events[128];
    bool draining = false;
    Clock::time_point drain_end;
    Clock::time_point last_sweep = Clock::now();
    for (;;) {
      // The 50 ms timeout lets deadlines and Stopping be checked even when no socket is active.
      const int n = epoll_wait(EpollFd, events, 128, 50);
      for (int i = 0; i < n; ++i) {
        const int fd = events[i].data.fd;
        if (fd == ListenFd) {
          AcceptAll();
        } else if (fd == WakeFd) {
          uint64_t count = 0;
          // Reading resets the eventfd counter; left unread, the level-triggered event would fire
          // on every wait.
          [[maybe_unused]] const ssize_t r = ::read(WakeFd, &count, sizeof count);
          TakeFinished();
        } else {
          OnEvent(fd, events[i].events);
        }
      }
      const Clock::time_point now = Clock::now();
      if (now - last_sweep >= std::chrono::milliseconds(50)) {
        CloseOverdue(now);
        last_sweep = now;
      }
      // Runs once, on the first pass after Stop sets Stopping.
      if (Stopping && !draining) {
        draining = true;
        drain_end = now + std::chrono::seconds(1);
        epoll_ctl(EpollFd, EPOLL_CTL_DEL, ListenFd, nullptr);
        ::close(ListenFd);
        ListenFd = -1;
        // Connections that wait for a request are closed now; answers under way may finish.
        std::vector<int> idle;
        for (const auto& [fd, c] : Connections)
          if (c.State == Phase::Handshake || c.State == Phase::Reading || c.State == Phase::Lingering) idle.push_back(fd);
        for (int fd : idle) Close(fd);
      }
      // Repeated on each pass: connections that returned to Reading after an answer on a kept
      // connection are closed too, while Writing and Working ones continue.
      if (draining) {
        std::vector<int> waiting;
        for (const auto& [fd, c] : Connections)
          if (c.State == Phase::Reading || c.State == Phase::Lingering) waiting.push_back(fd);
        for (int fd : waiting) Close(fd);
        // Leaves as soon as no connection remains or the one-second grace has passed, whichever
        // comes first.
        if (Connections.empty() || now > drain_end) break;
      }
    }
    // Whatever is left, including Working connections whose answers never came, is closed here.
    std::vector<int> all;
    for (const auto& [fd, c] : Connections) all.push_back(fd);
    for (int fd : all) Close(fd);
  }

  void RunWorker() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(Mutex);
        Ready.wait(lock, [this] { return Quit || !Jobs.empty(); });
        // Quit is checked before Jobs, so requests still queued at stop are abandoned and not
        // handled.
        if (Quit) return;
        job = std::move(Jobs.front());
        Jobs.pop_front();
      }
      HttpResponse response;
      try {
        // The handler runs without Mutex held, so workers handle requests in parallel.
        response = Handler(job.Request);
      } catch (const std::exception& e) {
        // Only std::exception is caught; its message becomes the body of a 500 answer.
        response = {500, "text/plain; charset=utf-8", e.what(), false};
      }
      {
        const std::lock_guard<std::mutex> lock(Mutex);
        Finished.push_back({job.Fd, job.Serial, std::move(response)});
      }
      // Called after the lock is released, so the loop can take Finished at once.
      Wake();
    }
  }
};

HttpServer::HttpServer(HttpLimits limits, SSL_CTX* tls, HttpHandler handler) : impl_(std::make_unique<Impl>()) {
  impl_->Limits = limits;
  impl_->Handler = std::move(handler);
  if (tls) {
    // The server takes its own reference, which ~Impl frees independently of the caller's.
    SSL_CTX_up_ref(tls);
    impl_->Tls = tls;
  }
}

// Stop is safe to repeat because each thread is only joined while joinable.
HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Listen(const sockaddr_storage& address, socklen_t length, std::string* error) {
  Impl& m = *impl_;
  auto fail = [&](const std::string& what) {
    if (error) *error = fmt::format("{}: {}", what, std::strerror(errno));
    return false;
  };
  m.ListenFd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m.ListenFd < 0) return fail("socket");
  const int one = 1;
  // Lets the port be bound again while connections from an earlier run sit in TIME_WAIT.
  setsockopt(m.ListenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(m.ListenFd, reinterpret_cast<const sockaddr*>(&address), length) != 0) return fail("bind");
  if (::listen(m.ListenFd, m.Limits.Backlog) != 0) return fail("listen");
  sockaddr_storage bound{};
  socklen_t bound_length = sizeof bound;
  // With port 0 the kernel picks the port, and getsockname reads it back for Port.
  getsockname(m.ListenFd, reinterpret_cast<sockaddr*>(&bound), &bound_length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  m.EpollFd = epoll_create1(EPOLL_CLOEXEC);
  m.WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // On failure the descriptors already opened are left to ~Impl to close.
  if (m.EpollFd < 0 || m.WakeFd < 0) return fail("epoll");
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = m.ListenFd;
  // Both the listening socket and the eventfd are level-triggered readers, told apart by data.fd
  // in RunLoop.
  epoll_ctl(m.EpollFd, EPOLL_CTL_ADD, m.ListenFd, &ev);
  ev.data.fd = m.WakeFd;
  epoll_ctl(m.EpollFd, EPOLL_CTL_ADD, m.WakeFd, &ev);
  return true;
}

void HttpServer::Start() {
  Impl& m = *impl_;
  // At least one worker starts even when Limits.Workers is zero or negative. The lambdas capture m
  // by reference, which holds because Impl stays at one address inside impl_.
  for (int i = 0; i < std::max(1, m.Limits.Workers); ++i) m.Workers.emplace_back([&m] { m.RunWorker(); });
  m.Loop = std::thread([&m] { m.RunLoop(); });
}

void HttpServer::Stop() {
  Impl& m = *impl_;
  m.Stopping = true;
  // The wake makes epoll_wait return early so the loop sees Stopping without waiting out its
  // timeout.
  if (m.WakeFd >= 0) m.Wake();
  // The loop is joined before Quit is set, so workers stay available to finish answers during the
  // grace second.
  if (m.Loop.joinable()) m.Loop.join();
  {
    const std::lock_guard<std::mutex> lock(m.Mutex);
    // Set under the lock so a worker between its predicate check and its wait cannot miss the
    // notification.
    m.Quit = true;
  }
  m.Ready.notify_all();
  for (std::thread& t : m.Workers)
    if (t.joinable()) t.join();
  m.Workers.clear();
}

}  // namespace kelmora::catalog
