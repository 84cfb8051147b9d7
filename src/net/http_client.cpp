/*
 * Performs HTTP and HTTPS requests through libcurl for downloads and form posts. An HttpClient
 * owns one easy handle, one multi handle and one cookie share for its whole lifetime. Each Perform
 * resets the easy handle, sets every option again and drives the transfer through the multi handle
 * in a 25 ms polling loop. That loop calls the settings' Pump and Cancelled hooks and enforces the
 * read and total time-outs itself; any failure then becomes a support::Error carrying a user
 * message. Transfer gathers the body, status line and Location through OnBody and OnHeader, and
 * OnSslContext adds the configured CA file to the TLS store.
 */
#include "net/http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <mutex>

#include <fmt/format.h>

#include "support/error.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::net {

namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init must run once before any handle and is not thread-safe, so call_once keeps
// concurrent clients from racing on it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks of one request fill in.
struct Transfer {
  std::string Body;
  // Byte limit; OnBody refuses the chunk that would pass it.
  int64_t MaxBody = 0;
  bool TooLarge = false;
  bool Activity = false;       // bytes arrived since the loop last looked
  std::string StatusLine;      // of the last response (redirects give several)
  std::string Location;        // of the last response
  // Points into the client's settings, which outlive the request.
  const std::filesystem::path* CaFile = nullptr;
  std::string CaProblem;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  t.Activity = true;
  // Checked before appending, so Body never exceeds MaxBody: with a limit of 100 and 90 bytes
  // held, a 20-byte chunk is refused whole.
  if (static_cast<int64_t>(t.Body.size() + n) > t.MaxBody) {
    t.TooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t.Body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  t.Activity = true;
  const std::string_view line(data, n);
  // Each status line starts a new response in a redirect chain, so the previous hop's Location is
  // dropped and only the final one remains.
  if (line.rfind("HTTP/", 0) == 0) {
    t.StatusLine = std::string(support::Trim(line));
    t.Location.clear();
  } else if (line.size() > 9 && support::SameText(line.substr(0, 9), "location:")) {
    t.Location = std::string(support::Trim(line.substr(9)));
  }
  return n;
}

// Adds the extra CA file to the store curl has already filled from the system's CA store.
CURLcode OnSslContext(CURL*, void* ssl_ctx, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  if (!t.CaFile || t.CaFile->empty()) return CURLE_OK;
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  // Records the path so FailRequest can name the file; the CA error code aborts the handshake.
  if (!store || X509_STORE_load_file(store, t.CaFile->c_str()) != 1) {
    t.CaProblem = t.CaFile->string();
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Each byte outside the unreserved set becomes %XX in upper-case hex, so a two-byte UTF-8 letter
// gives two escapes and a space gives %20, not +.
std::string PercentEncode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// A rejected option throws instead of leaving the request silently misconfigured.
template <typename T>
void Set(CURL* easy, CURLoption option, T value) {
  const CURLcode rc = curl_easy_setopt(easy, option, value);
  if (rc != CURLE_OK) support::Fail("Ошибка настройки HTTP-клиента: {}", curl_easy_strerror(rc));
}

// The failure's text for the user.
[[noreturn]] void FailRequest(CURLcode rc, const char* detail, const Transfer& t, const THttpSettings& s,
                              bool https) {
  // curl's error buffer is preferred as the more specific text; when it is empty, the generic text
  // for the code is used.
  const std::string why = detail && *detail ? std::string(support::Trim(detail)) : curl_easy_strerror(rc);
  switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      // The only way a request that passed the URL check meets a protocol it may not use.
      if (https && !t.Location.empty())
        support::Fail(
            "Сервер перенаправил защищённый запрос на незащищённый адрес \"{}\"; перенаправление отклонено, данные "
            "не отправлены",
            t.Location);
      support::Fail("Ошибка обмена с сервером: {}", why);
    case CURLE_OPERATION_TIMEDOUT:
      // Only the connect time-out is given to curl; the read and total limits are checked in
      // Perform's loop and have their own messages.
      support::Fail("Превышено время ожидания подключения к серверу ({} мс)", s.ConnectTimeoutMs);
    case CURLE_PEER_FAILED_VERIFICATION:
      support::Fail("Сертификат сервера не прошёл проверку, соединение не установлено: {}", why);
    case CURLE_SSL_CACERT_BADFILE:
      if (!t.CaProblem.empty())
        support::Fail("Не удалось прочитать файл сертификатов \"{}\" (параметр CaFile секции NETWORK)", t.CaProblem);
      support::Fail("Не удалось загрузить сертификаты удостоверяющих центров: {}", why);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
      support::Fail("Не удалось установить защищённое соединение (нужен TLS 1.2 или новее): {}", why);
    // curl reports this when the announced size passes CURLOPT_MAXFILESIZE_LARGE before any body
    // arrives.
    case CURLE_FILESIZE_EXCEEDED:
      support::Fail("Ответ сервера больше {} байт, загрузка прервана", s.MaxBody);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      support::Fail("Не удалось подключиться к серверу: {}", why);
    default:
      support::Fail("Ошибка обмена с сервером: {}", why);
  }
}

}  // namespace

bool IsHttpsUrl(std::string_view url) { return url.size() >= 8 && support::SameText(url.substr(0, 8), "https://"); }

bool IsWebUrl(std::string_view url) {
  return IsHttpsUrl(url) || (url.size() >= 7 && support::SameText(url.substr(0, 7), "http://"));
}

std::string DescribeAnswer(long status, std::string_view body) {
  // The first words only, blanks collapsed, cut on a character boundary.
  constexpr size_t MaxShown = 120;
  std::string words;
  bool blank = false, cut = false;
  for (char c : support::Trim(body)) {
    // The length is checked before a character is added, so words may fill all 120 bytes and only
    // a further character marks it as cut.
    if (words.size() >= MaxShown) {
      cut = true;
      break;
    }
    // A run of blanks becomes one space, added only before the next visible character, so trailing
    // blanks leave none.
    if (static_cast<unsigned char>(c) <= ' ') {
      blank = true;
      continue;
    }
    if (blank) words += ' ';
    blank = false;
    words += c;
  }
  if (cut) {
    // Steps back over continuation bytes to the lead byte; if the bytes kept are fewer than its
    // lead byte promises, the partial character is dropped. If the loop stopped right after the
    // first byte of a two-byte letter, lead stays at the size, length is 2, and words is cut
    // before that byte.
    size_t lead = words.size();
    while (lead > 0 && (static_cast<unsigned char>(words[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0 && static_cast<unsigned char>(words[lead - 1]) >= 0xC0) {
      const unsigned char first = static_cast<unsigned char>(words[lead - 1]);
      const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
      if (words.size() - (lead - 1) < length) words.resize(lead - 1);
    }
    words += "...";
  }
  return fmt::format("HTTP {}: «{}»", status, words);
}

// Each field is split at its first '=', so a value may itself contain '='.
std::string EncodeForm(const TFormFields& fields) {
  std::string out;
  for (const auto& field : fields) {
    if (!out.empty()) out += '&';
    const size_t eq = field.find('=');
    out += PercentEncode(std::string_view(field).substr(0, eq));
    out += '=';
    // A field without '=' gives "name=" with an empty value.
    if (eq != std::string::npos) out += PercentEncode(std::string_view(field).substr(eq + 1));
  }
  return out;
}

HttpClient::HttpClient(THttpSettings settings) : settings_(std::move(settings)) {
  GlobalInit();
  // The cookies live in a share handle, so that the handle's list of cookie files can be cleared
  // before every reset (libcurl loses that list on a reset and never frees it) without losing them.
  CURLSH* share = curl_share_init();
  // The destructor does not run when the constructor throws, so each failure path frees what it
  // already made.
  if (!share || curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
    if (share) curl_share_cleanup(share);
    support::Fail("Не удалось создать HTTP-клиент");
  }
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  if (!easy_ || !multi_) {
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    curl_share_cleanup(share);
    support::Fail("Не удалось создать HTTP-клиент");
  }
  share_ = share;
}

HttpClient::~HttpClient() {
  // Clears the cookie file list before the handle goes, as Perform does before each reset.
  curl_easy_setopt(static_cast<CURL*>(easy_), CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
  curl_easy_cleanup(static_cast<CURL*>(easy_));
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_share_cleanup(static_cast<CURLSH*>(share_));
}

std::string HttpClient::Get(const std::string& url) { return Perform(url, nullptr, settings_.TextTimeoutMs); }

std::string HttpClient::PostForm(const std::string& url, const TFormFields& fields) {
  const std::string body = EncodeForm(fields);
  return Perform(url, &body, settings_.TextTimeoutMs);
}

// Uses the longer file time-out; when Perform throws, nothing is written.
std::string HttpClient::GetToFile(const std::string& url, const std::filesystem::path& path) {
  std::string body = Perform(url, nullptr, settings_.FileTimeoutMs);
  support::WriteFileAtomic(path, body);
  return body;
}

std::string HttpClient::Perform(const std::string& url, const std::string* form_body, int total_ms) {
  // One request at a time per client; a call made from inside Pump or Cancelled would otherwise
  // reset the handle in the middle of a transfer.
  if (busy_) support::Fail("Предыдущий запрос к серверу ещё не завершён");
  busy_ = true;
  last_status_ = 0;
  const bool https = IsHttpsUrl(url);
  // Clears busy_ on every way out, thrown errors included.
  struct Release {
    bool& busy;
    ~Release() { busy = false; }
  } release{busy_};

  CURL* easy = static_cast<CURL*>(easy_);
  // A reset keeps the connections and the TLS sessions of the handle; the cookies are in the share.
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
  curl_easy_reset(easy);
  // t and error are registered with curl below and live in this frame; Detach, built later, is
  // destroyed first and removes the handle before they go.
  Transfer t;
  t.MaxBody = settings_.MaxBody;
  t.CaFile = &settings_.CaFile;
  char error[CURL_ERROR_SIZE] = {};

  Set(easy, CURLOPT_URL, url.c_str());
  Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A request begun over HTTPS may be redirected only to HTTPS, while a plain HTTP one may go to
  // either.
  Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  Set(easy, CURLOPT_NOSIGNAL, 1L);
  Set(easy, CURLOPT_ERRORBUFFER, error);
  // At most 10 redirects, and only when SetFollowRedirects turned following on.
  Set(easy, CURLOPT_FOLLOWLOCATION, follow_redirects_ ? 1L : 0L);
  Set(easy, CURLOPT_MAXREDIRS, 10L);
  Set(easy, CURLOPT_SHARE, static_cast<CURLSH*>(share_));
  Set(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
  Set(easy, CURLOPT_USERAGENT, UserAgentHeader);
  Set(easy, CURLOPT_ACCEPT_ENCODING, AcceptEncodingHeader);
  // FreeHeaders frees the list when Perform returns, on success and on throw.
  curl_slist* headers = curl_slist_append(nullptr, fmt::format("Accept: {}", AcceptHeader).c_str());
  struct FreeHeaders {
    curl_slist* list;
    ~FreeHeaders() { curl_slist_free_all(list); }
  } free_headers{headers};
  Set(easy, CURLOPT_HTTPHEADER, headers);

  // TLS 1.2 at least, with both the certificate chain and the host name verified.
  Set(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  Set(easy, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
  Set(easy, CURLOPT_SSL_CTX_DATA, &t);

  Set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.ConnectTimeoutMs));
  // Lets curl refuse a body announced larger than MaxBody; OnBody enforces the limit on bodies of
  // unknown size.
  Set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.MaxBody));
  Set(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  Set(easy, CURLOPT_WRITEDATA, &t);
  Set(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  Set(easy, CURLOPT_HEADERDATA, &t);

  // An empty proxy also keeps curl from taking one from the environment.
  Set(easy, CURLOPT_PROXY, proxy_.Server.c_str());
  if (!proxy_.Server.empty()) {
    // A port of 0 or less is not passed, leaving the port to curl.
    if (proxy_.Port > 0) Set(easy, CURLOPT_PROXYPORT, static_cast<long>(proxy_.Port));
    if (!proxy_.Username.empty()) {
      Set(easy, CURLOPT_PROXYUSERNAME, proxy_.Username.c_str());
      Set(easy, CURLOPT_PROXYPASSWORD, proxy_.Password.c_str());
    }
  }
  if (form_body) {
    Set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form_body->size()));
    // The size is set first so the copied body may hold any bytes; COPYPOSTFIELDS takes its own
    // copy, so form_body need not outlive the call.
    Set(easy, CURLOPT_COPYPOSTFIELDS, form_body->c_str());
  }

  // The multi handle lives as long as the client: it owns the connection cache, so a request to
  // the same server reuses the connection and its TLS session instead of a new handshake.
  CURLM* multi = static_cast<CURLM*>(multi_);
  struct Detach {
    CURLM* multi;
    CURL* easy;
    ~Detach() { curl_multi_remove_handle(multi, easy); }
  } detach{multi, easy};
  curl_multi_add_handle(multi, easy);

  // curl's own low-speed limit counts whole seconds; the read time-out is counted here instead,
  // from the moment the request went out to the last byte that arrived.
  bool sent = false, timed_out = false, overdue = false, cancelled = false;
  const Clock::time_point started = Clock::now();
  Clock::time_point last = started;
  int running = 1;
  for (;;) {
    const CURLMcode mc = curl_multi_perform(multi, &running);
    if (mc != CURLM_OK) support::Fail("Ошибка обмена с сервером: {}", curl_multi_strerror(mc));
    if (!running) break;
    // Waits at most 25 ms for socket activity, so Pump and Cancelled run about 40 times a second
    // even when nothing arrives.
    curl_multi_poll(multi, nullptr, 0, 25, nullptr);
    if (settings_.Pump) settings_.Pump();
    if (settings_.Cancelled && settings_.Cancelled()) {
      cancelled = true;
      break;
    }
    const Clock::time_point now = Clock::now();
    // The read clock starts only once the request has gone out, known by a non-zero pretransfer
    // time or any arrived byte; before that, the connect and total limits apply.
    if (!sent) {
      curl_off_t pretransfer = 0;
      curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
      if (pretransfer > 0 || t.Activity) {
        sent = true;
        last = now;
      }
    } else if (t.Activity) {
      last = now;
    }
    // Reset on every pass, so Activity means bytes came since the previous pass.
    t.Activity = false;
    // Silence is measured from the last byte: with a ReadTimeoutMs of 30000, a server that sends
    // something every 20 seconds never trips this, and only total_ms can end it.
    if (sent && now - last > std::chrono::milliseconds(settings_.ReadTimeoutMs)) {
      timed_out = true;
      break;
    }
    // total_ms counts from the start, connecting and redirects included.
    if (now - started > std::chrono::milliseconds(total_ms)) {
      overdue = true;
      break;
    }
  }
  if (cancelled) support::Fail("Загрузка прервана пользователем");
  if (timed_out) support::Fail("Превышено время ожидания ответа сервера ({} мс)", settings_.ReadTimeoutMs);
  if (overdue) support::Fail("Превышено время ожидания ответа сервера: запрос не завершился за {} мс", total_ms);

  CURLcode rc = CURLE_OK;
  int left = 0;
  // Drains every message and keeps the result for this handle; rc stays CURLE_OK when there is
  // none.
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) rc = msg->data.result;
  // Checked before rc, since the refused write shows up in rc only as a generic write error.
  if (t.TooLarge) support::Fail("Ответ сервера больше {} байт, загрузка прервана", settings_.MaxBody);
  if (rc != CURLE_OK) FailRequest(rc, error, t, settings_, https);

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  last_status_ = status;
  // Without redirect following, a 3xx comes back as success with its body; only 400 and above
  // throw.
  if (status >= 400) {
    support::Fail("Сервер ответил ошибкой: {}", t.StatusLine.empty() ? fmt::format("HTTP {}", status) : t.StatusLine);
  }
  return std::move(t.Body);
}

// The final response's status; a status of 400 or more has already thrown.
long HttpGetToFile(const std::string& url, const std::filesystem::path& path, const THttpSettings& settings) {
  HttpClient client(settings);
  client.GetToFile(url, path);
  return client.LastStatus();
}

// Each call builds a fresh client, so no connection, TLS session or cookie carries over between
// calls.
std::string HttpGetText(const std::string& url, bool follow_redirects, const THttpSettings& settings) {
  HttpClient client(settings);
  client.SetFollowRedirects(follow_redirects);
  return client.Get(url);
}

std::string HttpPostForm(const std::string& url, const TFormFields& fields, bool follow_redirects,
                         const THttpSettings& settings) {
  HttpClient client(settings);
  client.SetFollowRedirects(follow_redirects);
  return client.PostForm(url, fields);
}

// Like HttpPostForm, but also returns the status, for example a 3xx when redirects are not
// followed.
THttpAnswer HttpPostFormAnswer(const std::string& url, const TFormFields& fields, bool follow_redirects,
                               const THttpSettings& settings) {
  HttpClient client(settings);
  client.SetFollowRedirects(follow_redirects);
  THttpAnswer answer;
  answer.Body = client.PostForm(url, fields);
  answer.Status = client.LastStatus();
  return answer;
}

}  // namespace kelmora::net
