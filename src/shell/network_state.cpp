/*
 * Turns TNetworkSettings into HTTP request settings, a proxy selector and the download client's
 * settings. Requests get callbacks that pump the host's events and ask it whether the wait was
 * cancelled.
 */
#include "shell/network_state.h"

#include "support/text.h"

namespace kelmora::shell {

NetworkState::NetworkState(Host& host, lottery::TProxy& proxy) : host_(host), proxy_(proxy) {}

net::THttpSettings NetworkState::RequestSettings(const TNetworkSettings& settings) const {
  net::THttpSettings s;
  s.CaFile = settings.CaFile;
  // Seconds; a value that is no positive number keeps the default.
  const auto seconds = [](const std::string& text, int fallback_ms) {
    const auto v = support::ParseInt(support::Trim(text));
    return v && *v > 0 && *v <= 24 * 3600 ? *v * 1000 : fallback_ms;
  };
  s.TextTimeoutMs = seconds(settings.TextTimeout, net::DefaultTextTimeoutMs);
  s.FileTimeoutMs = seconds(settings.FileTimeout, net::DefaultFileTimeoutMs);
  // The lambdas capture the host by pointer, so the returned settings must not be used after the
  // host is gone.
  Host* host = &host_;
  s.Pump = [host] { host->ProcessEvents(); };
  s.Cancelled = [host] { return host->WaitCancelled(); };
  return s;
}

net::ProxySelector NetworkState::Selector(const TNetworkSettings& settings) {
  net::TProxyUi ui;
  Host* host = &host_;
  ui.ShowWait = [host](const std::string& text) { host->ShowWait(text); };
  ui.ShowError = [host](const std::string& text) { host->ShowError(text); };
  const net::THttpSettings request = RequestSettings(settings);
  // The selector works with the shared proxy_ and client_, and fetches the proxy list with the
  // same request settings.
  return net::ProxySelector(proxy_, client_, ui, settings.ProxyListUrl,
                            [request](const std::string& url) { return net::HttpGetText(url, true, request); });
}

// The settings are replaced as a whole, including the host callbacks, and then given the
// download's own connect and read timeouts. client_.Attempt is saved and restored around this, so
// it keeps its value.
void NetworkState::PrepareDownload(const TNetworkSettings& settings) {
  const int attempt = client_.Attempt;
  client_.Settings() = RequestSettings(settings);
  client_.Settings().ConnectTimeoutMs = DownloadConnectTimeoutMs;
  client_.Settings().ReadTimeoutMs = DownloadReadTimeoutMs;
  client_.Attempt = attempt;
}

}  // namespace kelmora::shell
