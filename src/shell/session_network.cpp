// The Session's network operations: the results download with its retries and proxies, the
// start-up download, the proxy search alone, the catalogue identity.

#include <fmt/format.h>

#include "lottery/draws.h"
#include "lottery/draws_csv.h"
#include "shell/network_state.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

// Shared by the busy guard, the wait window and the status line set before each attempt, so the
// same text stays up through every retry.
constexpr const char* DownloadStatus = "Загрузка архива тиражей...";

}  // namespace

// Created on first use from the host and the proxy settings; every later call returns that same
// object, so its client and proxy selector keep their state from one download to the next.
NetworkState& Session::Network() {
  if (!network_) network_ = std::make_unique<NetworkState>(host_, settings_.Proxy);
  return *network_;
}

// An empty install id is replaced by a new one and written to the configuration before the
// identity is built, so each later call returns the same id.
net::TUserIdentity Session::UserIdentity() {
  if (settings_.Network.InstallId.empty()) {
    settings_.Network.InstallId = net::NewInstallId();
    SaveConfigGroup([](support::IniFile& ini, const TProgramSettings& s) { WriteNetworkSettings(ini, s.Network); },
                    true);
  }
  net::TUserIdentity identity;
  identity.AppVer = KELMORA_VERSION;
  identity.InstallId = settings_.Network.InstallId;
  identity.UserName = settings_.Network.UserName;
  identity.UserMail = settings_.Network.UserMail;
  return identity;
}

// The values in memory change first and stay changed even if the save fails; the result is the
// save's own.
bool Session::SetUserIdentity(const std::string& name, const std::string& mail) {
  settings_.Network.UserName = name;
  settings_.Network.UserMail = mail;
  return SaveConfigGroup([](support::IniFile& ini, const TProgramSettings& s) { WriteNetworkSettings(ini, s.Network); },
                         false);
}

// ReadProxy marks what it reads as saved, so only proxy settings changed since then reach
// SetProxy.
bool Session::SaveProxySettingsIfChanged() {
  if (settings_.Proxy.Saved) return true;
  return SetProxy(settings_.Proxy, true);
}

// A failed download throws to the caller's retry loop before anything is appended. AppendResults
// adds the fresh draws to the archive in memory only; saving is left to the caller.
int Session::DownloadNewDraws(const std::string& url, int32_t first_wanted) {
  SetStatusText(DownloadStatus);
  // The body is the file's new content; parsing it, not the file, means a failed write of the
  // file cannot feed old draws in as new ones.
  const std::string body = Network().Selector(settings_.Network).DownloadWithProxy(url, ResultsPath());
  lottery::TResultsReport report;
  const lottery::TDrawsArray fresh = lottery::ReadResultsText(body, first_wanted, &report);
  AppendResults(fresh, report);
  return static_cast<int>(fresh.size());
}

// Returns -1 when there is no address, the archive may not be written, or no attempt succeeded;
// otherwise the count of draws appended, which may be 0.
int Session::DownloadDraws(const std::string& url, bool ask_retry) {
  const std::string target = url.empty() ? settings_.Network.ResultsUrl : url;
  if (target.empty()) {
    host_.ShowError(NoResultsUrlText);
    return -1;
  }
  if (!DrawsWritable()) return -1;
  int appended = -1;
  {
    BusyGuard busy(*this, DownloadStatus);
    host_.ShowWait(DownloadStatus);
    NetworkState& network = Network();
    network.PrepareDownload(settings_.Network);
    // The attempt count starts at 1 on every call and grows by one after each failure.
    network.Client().Attempt = 1;
    for (;;) {
      std::string failure;
      try {
        const int32_t first_wanted = lottery::FirstNewDrawNumber(draws_);
        const int n = DownloadNewDraws(target, first_wanted);
        // Proxy settings are written only after a successful download, so a proxy that failed is
        // never kept.
        SaveProxySettingsIfChanged();
        if (n > 0) {
          SaveDrawsFile();
          RefreshAllViews(false);
        }
        appended = n;
        break;
      } catch (const std::exception& e) {
        failure = e.what();
      }
      ++network.Client().Attempt;
      // A cancel in the wait window ends the download without asking.
      if (host_.WaitCancelled()) break;
      // While untried proxies remain, the next one is tried without telling the user; the error is
      // shown or the retry offered only once all are used.
      if (network.Selector(settings_.Network).NextProxyCandidate()) continue;
      const std::string text = fmt::format("Ошибка загрузки архива тиражей с сайта: \"{}\"", failure);
      if (!ask_retry) {
        host_.ShowError(text);
        break;
      }
      if (!host_.AskYesNo(MessageKind::Error, fmt::format("{}\r\rПовторить попытку?", text), true)) break;
    }
    // Runs on success, failure and cancel alike: the candidates are dropped and the stakes are
    // checked again against the archive as it now stands.
    network.Selector(settings_.Network).ReleaseProxyCandidates();
    Stakes().CheckStakes();
    host_.ViewChanged(ViewId::Stakes);
    host_.HideWait();
  }
  if (appended >= 0) ShowResultsNote();
  return appended;
}

void Session::DownloadDrawsOnStart() {
  if (settings_.Network.ResultsUrl.empty()) return;
  // 0 asks first, 1 downloads without asking, and any other value skips the download.
  switch (main_view_.DownloadDrawsOnStart) {
    case 0:
      if (host_.Confirm("Обновить список тиражей?\r\rДля выполнения обновления необходимо действующее "
                        "подключение к сети Интернет."))
        DownloadDraws();
      break;
    case 1: DownloadDraws(); break;
    default: break;
  }
}

// Works on a scratch proxy record and its own selector, so the session's proxy settings stay as
// they are. The scheme prefix picks HTTPS or HTTP candidates; nullopt means the list could not be
// fetched.
std::optional<std::vector<std::string>> Session::FindProxies(bool https) {
  BusyGuard busy(*this, "Поиск proxy-серверов");
  lottery::TProxy scratch;
  scratch.Mode = 1;
  NetworkState& network = Network();
  net::TProxyUi ui;
  ui.ShowError = [this](const std::string& text) { host_.ShowError(text); };
  const net::THttpSettings request = network.RequestSettings(settings_.Network);
  net::ProxySelector selector(scratch, network.Client(), ui, settings_.Network.ProxyListUrl,
                              [request](const std::string& page) { return net::HttpGetText(page, true, request); });
  if (!selector.FetchProxyList(https ? "https://" : "http://")) return std::nullopt;
  return *scratch.Candidates;
}

bool Session::SetConfigValue(std::string_view section, std::string_view key, std::string_view value) {
  std::string canonical_section, canonical_key;
  // Section and key match without regard to case and are replaced by their listed spelling, so the
  // file keeps one spelling of each key.
  for (const auto& entry : ListConfigEntries(settings_)) {
    if (support::SameText(entry.Section, section) && support::SameText(entry.Key, key)) {
      canonical_section = entry.Section;
      canonical_key = entry.Key;
      break;
    }
  }
  if (canonical_key.empty()) {
    host_.ShowError(fmt::format("Неизвестный параметр конфигурации: [{}] {}\r\rСписок параметров: kelmora config show",
                                section, key));
    return false;
  }
  BusyGuard busy(*this, "Сохранение файла конфигурации...");
  return Reported("Ошибка записи в файл конфигурации!", [&] {
    support::IniFile ini(ConfigPath());
    ini.Load();
    ini.WriteString(canonical_section, canonical_key, value);
    // Read back as the program will read it, so that a value it cannot take is never written.
    TProgramSettings fresh = settings_;
    std::string problem;
    ReadGenerationDefaults(ini, fresh.Generation);
    ReadAnalysisSettings(ini, fresh.Config, &problem);
    ReadShredding(ini, fresh.Shredding);
    ReadProxy(ini, fresh.Proxy);
    ReadNetworkSettings(ini, fresh.Network);
    // Of the groups read back, only the channel size reports a problem; other values are clamped
    // silently. The Fail ends the lambda before Save, so neither the file nor settings_ changes.
    if (!problem.empty()) support::Fail("{}", problem);
    // The file holds the proxy password, so it is saved with owner-only access.
    ini.SetOwnerOnly(true);
    ini.Save();
    settings_ = std::move(fresh);
  });
}

}  // namespace kelmora::shell
