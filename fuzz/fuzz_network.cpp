// Targets over what comes from the network: the update description and its notes, the catalogue
// client's answer reader, the proxy-list page, and the catalogue server's form and request decoding.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/service.h"
#include "catalog/storage.h"
#include "catalog/wire.h"
#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_targets.h"
#include "net/proxy.h"
#include "net/self_update.h"
#include "net/systems_catalog.h"
#include "net/script_library.h"
#include "net/vendor.h"
#include "support/encoding.h"
#include "support/error.h"
#include "support/ini_file.h"

namespace kelmora::fuzz {

namespace {

namespace fs = std::filesystem;

// The part of the input before the first NUL, and the rest: two inputs of one target.
std::pair<std::string_view, std::string_view> Halves(const uint8_t* data, size_t size) {
  // Splits the input at its first NUL, which belongs to neither half; with no NUL, the whole input
  // is the first half and the second is empty. For example, "ab\0c\0d" gives "ab" and "c\0d".
  const std::string_view text = AsText(data, size);
  const size_t cut = text.find('\0');
  if (cut == std::string_view::npos) return {text, {}};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

}  // namespace

// The first half is an update description read as a Windows-1251 INI document, and the second half
// is the content of a notes file. Each half is checked on its own.
int FuzzUpdateDescription(const uint8_t* data, size_t size) {
  const auto [description, notes] = Halves(data, size);
  support::IniFile ini;
  ini.Parse(support::Cp1251ToUtf8(description));
  for (const char* section : {"Kelmora_4r32", "GlobalOptions"}) {
    const net::TUpdateVersionInfo info = net::ReadUpdateVersionInfo(ini, section, "1.0.0.100");
    const bool offered = net::UpdateOffered("1.0.0.100", info);
    FuzzCheck(!offered || (!info.DownloadUrl.empty() && net::BuildNumber(info.VerId) > 100),
              "an update offered without a newer build or an address");
    for (const auto& name : net::FileList(info.DeleteAfter)) FuzzCheck(!name.empty(), "an empty name in a file list");
    (void)net::FileList(info.GlobalExecBefore);
  }

  // The notes, read from a local notes folder as a local description's are.
  const fs::path folder = ScratchFolder() / "notes";
  const fs::path program = ScratchFolder() / "program";
  // create_directories does nothing when the folders already exist, so every input reuses the same
  // folders of the scratch folder.
  fs::create_directories(folder / net::UpdateNotesFolderName);
  fs::create_directories(program);
  {
    // Truncating makes each input replace the previous input's notes rather than append to them.
    // The name carries the "7" that LoadUpdateNotes is asked for below.
    std::ofstream out(folder / net::UpdateNotesFolderName / "UpdDescr_7.txt", std::ios::binary | std::ios::trunc);
    out.write(notes.data(), static_cast<std::streamsize>(notes.size()));
  }
  // The notes folder is derived from a local configuration path inside the folder. Afterwards no
  // returned line may hold a line break, and no copy of the notes may remain in the program
  // folder.
  const std::vector<std::string> lines = net::LoadUpdateNotes(
      "7", net::NotesFolder((folder / "Orvane_AU.cfg").string(), net::SourceKind::Local), 0, program, {});
  for (const auto& line : lines) FuzzCheck(line.find('\n') == std::string::npos, "a note line holds a line break");
  FuzzCheck(!fs::exists(program / "UpdDescr_7.txt"), "the fetched notes file was left behind");
  return 0;
}

// The whole input is treated as a catalogue answer, and a reader error ends the run. Each named
// element of each row goes through the time and rating parsers and a Base64 round trip: decoded
// bytes, encoded again, must decode to the same bytes.
int FuzzCatalogueAnswer(const uint8_t* data, size_t size) {
  const std::string_view answer = AsText(data, size);
  std::vector<std::string> rows;
  try {
    rows = net::ReadAnswerRows(answer);
  } catch (const support::Error&) {
    return 0;  // an error row, or a marker without its end
  }
  for (const auto& row : rows) {
    for (const char* name : {"id", "title", "created", "clist", "error", "id_systems"}) {
      try {
        const std::string value = net::AnswerElement(row, name);
        (void)net::ParseCatalogueTime(value);
        (void)net::ParseRatingAverage(value);
        const std::string bytes = net::DecodeBase64(value);
        FuzzCheck(net::DecodeBase64(net::EncodeBase64(bytes)) == bytes, "Base64 does not read back");
      } catch (const support::Error&) {
      }
    }
  }
  // The systems catalogue's readers over the same answer.
  try {
    // Walking the list makes any parse error surface inside the try block.
    for (const auto& info : net::ParseSystemsList(answer)) (void)info;
    (void)net::ParseSystemRows(answer);
    FuzzCheck(net::ParseSystemId(answer) >= -1, "a system id below -1");
  } catch (const support::Error&) {
  }
  // What the server writes, the client reads back as it was sent.
  const auto [name, value] = Halves(data, size);
  // (A text holding "<" could hold a marker: the format has no escape for it.)
  if (value.find('<') == std::string_view::npos && support::IsValidUtf8(value)) {
    catalog::Row row;
    row.Text("title", value);
    const auto read = net::ReadAnswerRows(catalog::Answer({row}));
    FuzzCheck(read.size() == 1 && net::AnswerElement(read[0], "title") == value,
              "a text element does not read back");
  }
  (void)name;
  return 0;
}

// The page is read twice. With port 0, any port passes. With 8080, every entry must carry 8080.
int FuzzProxyList(const uint8_t* data, size_t size) {
  const std::string_view html = AsText(data, size);
  for (const int port : {0, 8080}) {
    net::TProxyPage page;
    try {
      page = net::ParseProxyListPage(html, port);
    } catch (const support::Error&) {
      continue;
    }
    // A page never yields more entries than the rows it reports.
    FuzzCheck(static_cast<int>(page.Entries.size()) <= page.Rows, "more entries than rows");
    for (const auto& entry : page.Entries) {
      const size_t colon = entry.rfind(':');
      FuzzCheck(colon != std::string::npos, "an entry without a port");
      const std::string digits = entry.substr(colon + 1);
      // The limit of at most five digits keeps std::stoi below int overflow (99999 at most), so it
      // cannot throw. The range check then rejects values such as 0 or 70000.
      FuzzCheck(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 5,
                "a port that is not a number");
      const int value = std::stoi(digits);
      FuzzCheck(value >= 1 && value <= 65535, "a port outside 1..65535");
      FuzzCheck(port == 0 || value == port, "an entry of another port");
    }
  }
  return 0;
}

// Each listed field, including the empty name, must unescape and escape back unchanged. Any Base64
// it decodes must round-trip, and valid UTF-8 never counts more characters than bytes.
int FuzzCatalogueForm(const uint8_t* data, size_t size) {
  const std::string_view body = AsText(data, size);
  const catalog::Form form = catalog::Form::Parse(body);
  for (const char* name : {"title", "clist", "sys_id", "appid", ""}) {
    const auto value = form.Get(name);
    if (!value) continue;
    const std::string text = catalog::CUnescape(*value);
    FuzzCheck(catalog::CUnescape(net::CEscape(text)) == text, "an escaped value does not unescape back");
    if (const auto decoded = catalog::DecodeBase64(*value)) {
      FuzzCheck(catalog::DecodeBase64(catalog::EncodeBase64(*decoded)) == *decoded, "Base64 does not read back");
    }
    if (catalog::IsUtf8(text)) FuzzCheck(catalog::Utf8Length(text) <= text.size(), "more characters than bytes");
  }
  FuzzCheck(form.Size() <= body.size() + 1, "more fields than bytes");
  return 0;
}

namespace {

// The storage in memory, with one system and one script (number 1) of a known owner, so that a
// request may find, change, rate or delete them. The requests' decoding and checks are under test
// here, not SQLite (whose cost per request would keep a run far from a million inputs).
class MemoryStorage : public catalog::Storage {
 public:
  // Both the system and the script get id 1 and the same owner. next_ starts at 2, so inserted
  // records never reuse that id.
  MemoryStorage() {
    catalog::SystemRecord system;
    system.Id = 1;
    system.Nums = 8;
    system.CSize = 1;
    system.Title = "T";
    system.Rows = "01 02 03 04\r\n";
    system.Creator = {"u@x", "{1}"};
    systems_.push_back(system);
    catalog::ScriptRecord script;
    script.Id = 1;
    script.Title = "S";
    script.Script = "FULL:0#RAND| | | | | | | |";
    script.Creator = {"u@x", "{1}"};
    scripts_.push_back(script);
  }
  // Runs the work at once, with no transaction around it.
  void Transaction(const std::function<void()>& work) override { work(); }
  // The paging arguments are ignored, and every system is returned.
  std::vector<catalog::SystemRecord> ListSystems(int, int) override { return systems_; }
  std::optional<catalog::SystemRecord> FindSystem(int64_t id) override {
    for (const auto& s : systems_)
      if (s.Id == id) return s;
    return std::nullopt;
  }
  // Appends the record, then overwrites its Id with next_ and advances the counter. Systems and
  // scripts share the counter: the first insert of either kind gets 2, the next gets 3.
  int64_t InsertSystem(const catalog::SystemRecord& record) override {
    systems_.push_back(record);
    return systems_.back().Id = next_++;
  }
  void UpdateSystem(const catalog::SystemRecord& record) override {
    for (auto& s : systems_)
      if (s.Id == record.Id) s = record;
  }
  // Removes every record with that id. An unknown id changes nothing.
  void DeleteSystem(int64_t id) override {
    std::erase_if(systems_, [id](const auto& s) { return s.Id == id; });
  }
  void CountSystemDownload(int64_t, int64_t) override {}
  // Owner, filter and the last argument are ignored. Every script is listed with the same fixed
  // figures.
  std::vector<catalog::ScriptListing> ListScripts(const catalog::Owner&, catalog::ScriptFilter, int64_t) override {
    std::vector<catalog::ScriptListing> out;
    for (const auto& s : scripts_) out.push_back({s, 3.5, 2, 0});
    return out;
  }
  std::optional<catalog::ScriptRecord> FindScript(int64_t id) override {
    for (const auto& s : scripts_)
      if (s.Id == id) return s;
    return std::nullopt;
  }
  // Only a script with another id counts, so a script keeps its own title when it is updated.
  bool ScriptTitleTaken(const std::string& title, int64_t except_id) override {
    for (const auto& s : scripts_)
      if (s.Title == title && s.Id != except_id) return true;
    return false;
  }
  int64_t InsertScript(const catalog::ScriptRecord& record) override {
    scripts_.push_back(record);
    return scripts_.back().Id = next_++;
  }
  void UpdateScript(const catalog::ScriptRecord& record) override {
    for (auto& s : scripts_)
      if (s.Id == record.Id) s = record;
  }
  void DeleteScript(int64_t id) override {
    std::erase_if(scripts_, [id](const auto& s) { return s.Id == id; });
  }
  void CountScriptDownload(int64_t, int64_t) override {}
  // Each call appends, even when the same script and owner already have a rating. RemoveRating
  // leaves the list as it is.
  void SetRating(const catalog::RatingRecord& rating) override { ratings_.push_back(rating); }
  void RemoveRating(int64_t, const catalog::Owner&) override {}
  std::vector<catalog::RatingRecord> ListRatings(int64_t script_id) override {
    std::vector<catalog::RatingRecord> out;
    for (const auto& r : ratings_)
      if (r.ScriptId == script_id) out.push_back(r);
    return out;
  }

 private:
  std::vector<catalog::SystemRecord> systems_;
  std::vector<catalog::ScriptRecord> scripts_;
  std::vector<catalog::RatingRecord> ratings_;
  // The next id handed out by either insert method.
  int64_t next_ = 2;
};

}  // namespace

// The first byte picks one of ten paths modulo ten, and the rest is the request body. For example,
// a first byte of 13 gives 13 % 10 = 3, the script list. The fixed clock makes each input replay
// with the same reply.
int FuzzCatalogueRequest(const uint8_t* data, size_t size) {
  static const char* const Paths[] = {
      "/scripts/sys_getlist.php", "/scripts/sys_getdata.php", "/scripts/sys_putdata.php",
      "/scripts/scr_getlist.php", "/scripts/scr_getdata.php", "/scripts/scr_setrate.php",
      "/scripts/scr_chktitle.php", "/scripts/scr_putscript.php", "/scripts/scr_getrates.php", "/scripts/other.php"};
  // An empty input has no byte to pick a path with.
  if (size == 0) return 0;
  // A fresh storage per input, so that every input replays alone as it ran.
  MemoryStorage storage;
  catalog::Service service(storage, [] { return int64_t{1700000000}; });
  const std::string_view path = Paths[data[0] % std::size(Paths)];
  const catalog::Reply reply = service.Handle(path, AsText(data + 1, size - 1));
  // A status other than 200 is allowed only for a path the service does not know, such as the last
  // one in the table.
  if (reply.Status != 200) {
    FuzzCheck(!catalog::Service::Knows(path), "a known path answered other than 200");
    return 0;
  }
  // Every answer is one the program reads: rows, or the error it reports.
  try {
    (void)net::ReadAnswerRows(reply.Body);
  } catch (const support::Error& e) {
    // An answer that fails to read must at least carry a reason text.
    FuzzCheck(std::string_view(e.what()).size() > 0, "an error answer without a reason");
  }
  return 0;
}

}  // namespace kelmora::fuzz
