/*
 * Checks for a newer build of the program, described by an INI file fetched over HTTPS or read
 * from a local path, and installs it into the program's folder. CheckForUpdate fetches and
 * validates the description, reads the program's section and "GlobalOptions", compares build
 * numbers and loads the release notes; when the user accepts, Install downloads and verifies the
 * package, checks every archive entry before UnpackUpdatePackage writes anything, then runs and
 * deletes the listed files around InstallFiles. A replaced running executable is left as a ".~old"
 * sibling, which RemoveReplacementLeftovers clears on the next check in the program's own folder.
 * Errors raised through support::Fail are caught as std::exception and shown only through the
 * TUpdateUi callbacks.
 */
#include "net/self_update.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "net/languages.h"
#include "support/data_folder.h"
#include "support/encoding.h"
#include "support/error.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::net {

namespace fs = std::filesystem;

namespace {

// Its DeleteBefore, ExecBefore, ExecAfter and DeleteAfter lists apply to every program; each step
// handles these before the same list from the program's own section.
constexpr const char* GlobalSection = "GlobalOptions";
constexpr const char* MissingFileText = "Файл \"{}\" не найден!";
constexpr const char* TimeoutText =
    "Ожидание завершения процесса (файла) \"{}\" прервано в связи с превышением времени ожидания!";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && support::SameText(text.substr(0, prefix.size()), prefix);
}

// Reads the file in pieces and feeds each to `take`.
template <typename Take>
void ReadPieces(const fs::path& file, Take&& take) {
  // Reads 64 KiB at a time; the last, short read still has a positive gcount and is passed on, and
  // at end of file eof and fail end the loop, so only bad() counts as a read error.
  std::ifstream in(file, std::ios::binary);
  if (!in) support::Fail("Не удалось открыть файл \"{}\"", file.string());
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = in.gcount();
    if (n > 0) take(reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<size_t>(n));
  }
  if (in.bad()) support::Fail("Не удалось прочитать файл \"{}\"", file.string());
}

// A name of a list or of the description taken relative to a folder: it must stay inside it.
bool StaysInside(std::string_view name) {
  const fs::path path(name);
  // Any ".." part is refused even when the path would come back inside, so "a/../b" fails while
  // "a/./b" passes.
  if (name.empty() || path.is_absolute()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// A VerId becomes part of file names: it must not name a folder.
void CheckVerId(const std::string& ver_id) {
  // Refuses "/", "\" and NUL, so a VerId such as "1.2/x" cannot carry a file name into another
  // folder.
  if (ver_id.find_first_of("/\\") != std::string::npos || ver_id.find('\0') != std::string::npos)
    support::Fail("Недопустимый номер версии \"{}\"", ver_id);
}

// Frees the reader on every exit, including an exception thrown by support::Fail halfway through a
// loop.
struct ArchiveReader {
  archive* a = archive_read_new();
  ~ArchiveReader() { archive_read_free(a); }
};

struct ArchiveWriter {
  archive* a = archive_write_disk_new();
  ~ArchiveWriter() { archive_write_free(a); }
};

// Accepts tar, optionally gzip-compressed, and zip. The archive is opened once for CheckEntries
// and again for extraction, because an opened reader goes through the entries only once.
void OpenArchive(ArchiveReader& reader, const fs::path& package) {
  archive_read_support_filter_gzip(reader.a);
  archive_read_support_format_tar(reader.a);
  archive_read_support_format_zip(reader.a);
  if (archive_read_open_filename(reader.a, package.c_str(), 1 << 16) != ARCHIVE_OK)
    support::Fail("{}", archive_error_string(reader.a) ? archive_error_string(reader.a) : "archive");
}

// Falls back to a generic text when libarchive gives no message.
std::string ArchiveFailure(archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "Ошибка чтения архива";
}

// Whether a link target written in the entry `name` resolves inside the folder.
bool LinkStaysInside(std::string_view name, std::string_view target) {
  // Walks the target joined to the entry's folder and counts depth. Example: entry "bin/tool",
  // target "../lib/x" gives "bin/../lib/x", depth 1, 0, 1, 2, so it is accepted; target "../../x"
  // gives 1, 0, -1 and is refused.
  if (target.empty() || fs::path(target).is_absolute()) return false;
  int depth = 0;
  const fs::path where = fs::path(name).parent_path() / fs::path(target);
  for (const auto& part : where) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

// The first pass, done before anything is written: every name and hard-link target must stay
// inside, every symlink must resolve inside, and any type other than a regular file, folder,
// symlink or hard link, such as a device or fifo, stops the install. Ending on anything but
// ARCHIVE_EOF is also a failure.
void CheckEntries(const fs::path& package) {
  ArchiveReader reader;
  OpenArchive(reader, package);
  archive_entry* entry = nullptr;
  int rc;
  while ((rc = archive_read_next_header(reader.a, &entry)) == ARCHIVE_OK) {
    const char* raw = archive_entry_pathname(entry);
    const std::string name = raw ? raw : "";
    if (!StaysInside(name))
      support::Fail("Пакет обновления содержит недопустимый путь \"{}\": установка прервана", name);
    if (const char* hard = archive_entry_hardlink(entry); hard && !StaysInside(hard))
      support::Fail("Пакет обновления содержит недопустимую ссылку \"{}\" -> \"{}\": установка прервана", name, hard);
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFLNK) {
      const char* target = archive_entry_symlink(entry);
      if (!target || !LinkStaysInside(name, target))
        support::Fail("Пакет обновления содержит недопустимую ссылку \"{}\" -> \"{}\": установка прервана", name,
                      target ? target : "");
    } else if (type != AE_IFREG && type != AE_IFDIR && !archive_entry_hardlink(entry)) {
      support::Fail("Пакет обновления содержит недопустимый элемент \"{}\": установка прервана", name);
    }
  }
  if (rc != ARCHIVE_EOF) support::Fail("{}", ArchiveFailure(reader.a));
}

// Each block is written at its own offset, so gaps in sparse entries are kept; the loop stops at
// ARCHIVE_EOF, and any other code fails.
void CopyData(archive* in, archive* out) {
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  int rc;
  while ((rc = archive_read_data_block(in, &block, &size, &offset)) == ARCHIVE_OK)
    if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) support::Fail("{}", ArchiveFailure(out));
  if (rc != ARCHIVE_EOF) support::Fail("{}", ArchiveFailure(in));
}

// Errors are ignored, so a missing file is not a failure.
void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// Appends to the last component instead of replacing the extension: "bin/app" with ".~new" gives
// "bin/app.~new".
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

// Deletes the global list's names first, then the program's own; names that leave the folder are
// skipped silently, and missing files are ignored.
void DeleteListed(const fs::path& folder, const std::string& global, const std::string& own) {
  for (const std::string* list : {&global, &own})
    for (const std::string& name : FileList(*list))
      if (StaysInside(name)) RemoveQuietly(folder / name);
}

// Runs each listed program with the work folder as its working directory and waits; names missing
// from the folder are skipped, and a program that outlasts ProgramTimeout stops the install with
// TimeoutText.
void RunListed(const fs::path& folder, const std::string& global, const std::string& own, const TUpdateCheck& check,
               const TUpdateUi& ui) {
  for (const std::string* list : {&global, &own}) {
    for (const std::string& name : FileList(*list)) {
      if (!StaysInside(name) || !support::FileExists(folder / name)) continue;
      if (!support::RunProgramAndWait(folder / name, folder, check.ProgramTimeout, ui.Pump))
        support::Fail(TimeoutText, name);
    }
  }
}

// A locked package is retried with the UI pumped and a DeleteRetry pause between tries; the 101st
// failure throws with the last system message, or a generic text when there was none.
void DeletePackage(const fs::path& package, const TUpdateCheck& check, const TUpdateUi& ui) {
  int failures = 0;
  for (;;) {
    std::error_code ec;
    fs::remove(package, ec);
    if (!fs::exists(package)) return;
    if (++failures > 100) support::Fail("{}", ec ? ec.message() : std::string("Не удалось удалить файл"));
    if (ui.Pump) ui.Pump();
    std::this_thread::sleep_for(check.DeleteRetry);
  }
}

// Each checksum is checked only when the description gives it. The comparison ignores case after
// trimming, which matters because the CRC text is upper-case and the SHA-256 text lower-case.
void CheckPackage(const fs::path& file, const TUpdateVersionInfo& info) {
  if (!support::FileExists(file)) support::Fail(MissingFileText, file.string());
  if (!info.ChecksumCRC32.empty() && !support::SameText(FileCrc32Text(file), support::Trim(info.ChecksumCRC32)))
    support::Fail("Неверная контрольная сумма скачанного файла.");
  if (!info.ChecksumSHA256.empty() && !support::SameText(FileSha256Text(file), support::Trim(info.ChecksumSHA256)))
    support::Fail("Неверная контрольная сумма скачанного файла.");
}

// Fourteen progress steps are announced and fourteen StepProgress calls follow, the last after
// cleanup. Any failure turns the result into UpdateFailed; the work folder is removed on every
// path, and exactly one message, error or success, is shown.
int Install(const TUpdateCheck& check, const TUpdateUi& ui, const TUpdateVersionInfo& info) {
  const fs::path work = check.ProgramDir / UpdateWorkFolderName;
  ui.ShowProgress(fmt::format("Загрузка и установка обновления \"{}\"...", info.VerId), 14);
  int result = UpdateInstalled;
  std::string failure;
  try {
    std::error_code ec;
    // A work folder left by an earlier run is cleared so that its files are not installed with the
    // new ones.
    if (fs::exists(work, ec)) fs::remove_all(work);
    ui.StepProgress();
    fs::create_directories(work);
    ui.StepProgress();
    const fs::path download = work / fmt::format("SelfUpdate_{}.upd", info.VerId);
    // At most three attempts; each removes a partial download first, and a checksum mismatch
    // counts as a failed attempt, so the third failure propagates.
    for (int attempt = 1;; ++attempt) {
      try {
        RemoveQuietly(download);
        FetchUpdateFile(info.DownloadUrl, download, check.Http, UpdatePackageLimit);
        CheckPackage(download, info);
        break;
      } catch (const std::exception&) {
        if (attempt == 3) throw;
      }
    }
    ui.StepProgress();
    // The package name must be a bare file name, so the rename keeps it inside the work folder.
    if (!StaysInside(info.OriginalFileName) || fs::path(info.OriginalFileName).has_parent_path())
      support::Fail("Недопустимое имя файла пакета обновления \"{}\"", info.OriginalFileName);
    const fs::path package = work / info.OriginalFileName;
    fs::rename(download, package);
    ui.StepProgress();
    if (!support::FileExists(package)) support::Fail(MissingFileText, package.string());
    ui.StepProgress();
    // Unpacks beside the package in the work folder; the package is deleted next, so that it is
    // not copied into the program folder with the unpacked files.
    UnpackUpdatePackage(package, work, check.ProgramTimeout, ui.Pump);
    ui.StepProgress();
    DeletePackage(package, check, ui);
    ui.StepProgress();
    // An empty work folder after the package is gone means the package contained nothing to
    // install.
    if (fs::directory_iterator(work) == fs::directory_iterator())
      support::Fail(MissingFileText, (work / "*.*").string());
    ui.StepProgress();
    // Delete lists name files in the program folder and exec lists name files in the work folder.
    // The exec-after programs still exist there because InstallFiles copies and does not move.
    DeleteListed(check.ProgramDir, info.GlobalDeleteBefore, info.DeleteBefore);
    ui.StepProgress();
    RunListed(work, info.GlobalExecBefore, info.ExecBefore, check, ui);
    ui.StepProgress();
    InstallFiles(work, check.ProgramDir, check.RunningExecutable);
    ui.StepProgress();
    RunListed(work, info.GlobalExecAfter, info.ExecAfter, check, ui);
    ui.StepProgress();
    DeleteListed(check.ProgramDir, info.GlobalDeleteAfter, info.DeleteAfter);
    ui.StepProgress();
  } catch (const std::exception& e) {
    result = UpdateFailed;
    failure = e.what();
  }
  // Runs after both success and failure, with errors ignored.
  std::error_code ec;
  fs::remove_all(work, ec);
  ui.StepProgress();
  ui.HideProgress();
  if (result == UpdateFailed)
    ui.ShowError(fmt::format("Ошибка установки обновления!\r\r{}", failure));
  else
    ui.ShowWarning(fmt::format("Установка обновления \"{}\" успешно выполнена.\r\rДля завершения установки "
                               "необходимо перезапустить программу!",
                               info.Description));
  return result;
}

}  // namespace

int BuildNumber(std::string_view version) {
  const auto words = support::Split(version, ",-._");
  if (words.size() < 4) return 0;
  return support::ParseInt(support::Trim(words[3])).value_or(0);
}

// Drops a trailing ".exe", ignoring case, then prefers the bare section, then the one with ".exe";
// when neither exists the bare name is returned and every key read from it falls back to its
// default.
std::string ProgramSection(const support::IniFile& ini, std::string_view program) {
  std::string bare(program);
  if (bare.size() > 4 && support::SameText(std::string_view(bare).substr(bare.size() - 4), ".exe"))
    bare.resize(bare.size() - 4);
  if (ini.HasSection(bare)) return bare;
  const std::string with_exe = bare + ".exe";
  if (ini.HasSection(with_exe)) return with_exe;
  return bare;
}

// Passes only when the file has at least one section and its trimmed text does not begin with '<'.
// A URL failure quotes the HTTP status, a local one the file's name.
void CheckUpdateDescription(const support::IniFile& ini, std::string_view text, const std::string& source,
                            SourceKind kind, long status) {
  const std::string_view trimmed = support::Trim(text);
  // An HTML page (a captive portal, a wrong address) is no description: it would read as "no update".
  if (!ini.Sections().empty() && !(!trimmed.empty() && trimmed.front() == '<')) return;
  if (kind == SourceKind::Url)
    support::Fail("Не удалось прочитать ответ сервера, это не описание обновлений: {}", DescribeAnswer(status, text));
  support::Fail("Файл \"{}\" не является описанием обновлений: {}", source, DescribeAnswer(0, text).substr(8));
}

// VerId defaults to the running version, so a section without VerId has an equal build number and
// offers nothing.
TUpdateVersionInfo ReadUpdateVersionInfo(const support::IniFile& ini, std::string_view program,
                                         std::string_view running_version) {
  const std::string section = ProgramSection(ini, program);
  TUpdateVersionInfo info;
  info.VerId = ini.ReadString(section, "VerId", running_version);
  info.Description = ini.ReadString(section, "Description", "");
  info.DownloadUrl = ini.ReadString(section, "DownloadUrl", "");
  info.OriginalFileName = ini.ReadString(section, "OriginalFileName", "");
  info.ChecksumCRC32 = ini.ReadString(section, "ChecksumCRC32", "");
  info.ChecksumSHA256 = ini.ReadString(section, "ChecksumSHA256", "");
  info.GlobalDeleteAfter = ini.ReadString(GlobalSection, "DeleteAfter", "");
  info.GlobalDeleteBefore = ini.ReadString(GlobalSection, "DeleteBefore", "");
  info.GlobalExecAfter = ini.ReadString(GlobalSection, "ExecAfter", "");
  info.GlobalExecBefore = ini.ReadString(GlobalSection, "ExecBefore", "");
  info.DeleteAfter = ini.ReadString(section, "DeleteAfter", "");
  info.DeleteBefore = ini.ReadString(section, "DeleteBefore", "");
  info.ExecAfter = ini.ReadString(section, "ExecAfter", "");
  info.ExecBefore = ini.ReadString(section, "ExecBefore", "");
  return info;
}

bool UpdateOffered(std::string_view running_version, const TUpdateVersionInfo& info) {
  return BuildNumber(running_version) < BuildNumber(info.VerId) && !support::Trim(info.DownloadUrl).empty();
}

// " a.txt; ;b.sh" gives "a.txt" and "b.sh": pieces are trimmed and empty ones dropped.
std::vector<std::string> FileList(std::string_view list) {
  std::vector<std::string> names;
  for (const std::string& piece : support::Split(list, ";")) {
    const std::string_view name = support::Trim(piece);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

// Eight upper-case hex digits with leading zeros, so a CRC of 0x1A2B gives "00001A2B".
std::string FileCrc32Text(const fs::path& file) {
  uLong crc = crc32(0L, Z_NULL, 0);
  ReadPieces(file, [&](const unsigned char* data, size_t n) { crc = crc32(crc, data, static_cast<uInt>(n)); });
  return fmt::format("{:08X}", static_cast<uint32_t>(crc));
}

// Lower-case hex of the digest, two digits per byte, so 64 characters for SHA-256.
std::string FileSha256Text(const fs::path& file) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  ReadPieces(file, [&](const unsigned char* data, size_t n) { EVP_DigestUpdate(ctx.get(), data, n); });
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  std::string out;
  for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
  return out;
}

// An https source is fetched with its body cap lowered to max_bytes, plain http is refused, and
// anything else is read as a local path capped at max_bytes and written in one step. `status` gets
// the HTTP status for a URL and 0 otherwise.
SourceKind FetchUpdateFile(const std::string& source, const fs::path& target, const THttpSettings& settings,
                           int64_t max_bytes, long* status) {
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  if (status) *status = 0;
  if (StartsWithIgnoringCase(source, "https://")) {
    THttpSettings limited = settings;
    limited.MaxBody = std::min(settings.MaxBody, max_bytes);
    const long got = HttpGetToFile(source, target, limited);
    if (status) *status = got;
    return SourceKind::Url;
  }
  if (StartsWithIgnoringCase(source, "http://"))
    support::Fail("Обновления загружаются только по защищённому соединению (https://): \"{}\"", source);
  const std::vector<uint8_t> bytes = support::ReadFileBytes(source, max_bytes);
  support::WriteFileAtomic(target, bytes);
  return SourceKind::Local;
}

// For a URL, keeps everything up to and including the last '/' and appends UpdateNotesFolderName
// and '/'. For a local path it is the sibling folder, and the empty last component adds the
// trailing separator.
std::string NotesFolder(const std::string& source, SourceKind kind) {
  if (kind == SourceKind::Url) {
    const size_t slash = source.rfind('/');
    return fmt::format("{}{}/", source.substr(0, slash == std::string::npos ? 0 : slash + 1), UpdateNotesFolderName);
  }
  return (fs::path(source).parent_path() / UpdateNotesFolderName / "").string();
}

// Tries the language abbreviation's name, then the numeric lcid's, then the plain one, and the
// first fetch that succeeds wins; lcid 0 tries only the plain name. An unreadable notes file gives
// no lines, a missing one the single NoNotesText line.
std::vector<std::string> LoadUpdateNotes(const std::string& ver_id, const std::string& notes_folder, int lcid,
                                         const fs::path& program_dir, const THttpSettings& settings) {
  const fs::path target = program_dir / fmt::format("UpdDescr_{}.txt", ver_id);
  std::vector<std::string> names;
  if (lcid != 0) {
    if (const std::string abbreviation = LanguageAbbreviation(lcid); !abbreviation.empty())
      names.push_back(fmt::format("UpdDescr_{}_{}.txt", abbreviation, ver_id));
    names.push_back(fmt::format("UpdDescr_{}_{}.txt", lcid, ver_id));
  }
  names.push_back(fmt::format("UpdDescr_{}.txt", ver_id));
  // Removed first so that a stale file of the same name is not taken for a fetched one.
  RemoveQuietly(target);
  for (const std::string& name : names) {
    try {
      FetchUpdateFile(notes_folder + name, target, settings, UpdateTextLimit);
      break;
    } catch (const std::exception&) {
      RemoveQuietly(target);
    }
  }
  std::vector<std::string> notes;
  if (support::FileExists(target)) {
    try {
      // Plain text in the system's code page, like the description.
      notes = support::SplitLines(support::Cp1251ToUtf8(support::ReadFileText(target, UpdateTextLimit)));
    } catch (const std::exception&) {
      notes.clear();
    }
  } else {
    notes.push_back(NoNotesText);
  }
  RemoveQuietly(target);
  return notes;
}

// The deadline and the pump are checked before each entry. Names and hard-link targets are
// rewritten under the folder's path, while symlink targets stay relative, as CheckEntries verified
// them. Entry data is copied only when the size is positive.
void UnpackUpdatePackage(const fs::path& package, const fs::path& folder, std::chrono::milliseconds timeout,
                         const std::function<void()>& pump) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  CheckEntries(package);
  ArchiveReader reader;
  OpenArchive(reader, package);
  ArchiveWriter writer;
  // Entries are written under the folder's absolute path; what they name was checked above, and
  // libarchive still refuses ".." and writing through links.
  archive_write_disk_set_options(writer.a, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                               ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  archive_entry* entry = nullptr;
  int rc;
  while ((rc = archive_read_next_header(reader.a, &entry)) == ARCHIVE_OK) {
    if (std::chrono::steady_clock::now() > deadline) support::Fail(TimeoutText, package.filename().string());
    if (pump) pump();
    // Not null here: CheckEntries already refused an entry without a name, since an empty name
    // does not stay inside.
    const std::string name = archive_entry_pathname(entry);
    archive_entry_copy_pathname(entry, (folder / name).c_str());
    if (const char* hard = archive_entry_hardlink(entry))
      archive_entry_copy_hardlink(entry, (folder / hard).c_str());
    if (archive_write_header(writer.a, entry) != ARCHIVE_OK) support::Fail("{}", ArchiveFailure(writer.a));
    if (archive_entry_size(entry) > 0) CopyData(reader.a, writer.a);
    if (archive_write_finish_entry(writer.a) != ARCHIVE_OK) support::Fail("{}", ArchiveFailure(writer.a));
  }
  if (rc != ARCHIVE_EOF) support::Fail("{}", ArchiveFailure(reader.a));
}

// Every non-folder entry, symlinks to folders included, is installed in sorted order. Each is
// copied to a ".~new" sibling and then renamed over the target, so a target is never left half
// written. A failure removes the temporary file and names the files already replaced, which are
// not put back.
std::vector<std::string> InstallFiles(const fs::path& from, const fs::path& to, const fs::path& running) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(from))
    if (!entry.is_directory() || entry.is_symlink()) files.push_back(fs::relative(entry.path(), from));
  std::sort(files.begin(), files.end());
  std::vector<std::string> replaced;
  for (const fs::path& rel : files) {
    const fs::path source = from / rel;
    const fs::path target = to / rel;
    const fs::path temporary = WithSuffix(target, ".~new");
    try {
      if (target.has_parent_path()) fs::create_directories(target.parent_path());
      RemoveQuietly(temporary);
      if (fs::is_symlink(source))
        fs::copy_symlink(source, temporary);
      else
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing);
      std::error_code ec;
      // Errors from equivalent land in ec and count as not running.
      const bool is_running = !running.empty() && fs::exists(target) && fs::equivalent(target, running, ec);
      // The running executable is moved aside to ".~old" first and moved back if the new file
      // cannot take its name.
      if (is_running) {
        const fs::path aside = WithSuffix(target, ".~old");
        RemoveQuietly(aside);
        fs::rename(target, aside);
        try {
          fs::rename(temporary, target);
        } catch (...) {
          fs::rename(aside, target, ec);
          throw;
        }
      } else {
        fs::rename(temporary, target);
      }
      replaced.push_back(rel.string());
    } catch (const std::exception& e) {
      RemoveQuietly(temporary);
      const std::string done =
          replaced.empty() ? std::string("Ни один файл программы не был заменён.")
                           : fmt::format("Уже заменены файлы: {}.", support::Join(replaced, ", "));
      support::Fail("Не удалось скопировать файл \"{}\" в папку программы: {}\r\r{}", rel.string(), e.what(), done);
    }
  }
  return replaced;
}

// Removes non-folder entries at the top level only whose extension starts with '~', for example
// "app.~old" or "lib.so.~new". An unreadable folder sets ec and nothing is removed.
void RemoveReplacementLeftovers(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] == '~' && !entry.is_directory())
      RemoveQuietly(entry.path());
  }
}

namespace {

// A fresh folder for the description and the notes when the program's folder is not its own.
fs::path NewScratchFolder() {
  // mkdtemp fills in the X's in place and creates the folder, so the returned path names a new,
  // empty folder.
  std::string pattern = (fs::temp_directory_path() / "kelmora-update-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) support::Fail("{}", std::strerror(errno));
  return pattern;
}

// Falls back to the VerId when the description has no Description.
std::string SharedFolderOfferText(const TUpdateVersionInfo& info, const fs::path& program_dir) {
  return fmt::format("Найдена новая версия программы: \"{}\".\r\r"
                     "Папка программы \"{}\" содержит и файлы других программ, поэтому обновление в неё "
                     "не устанавливается: программа ничего в этой папке не записывает и не удаляет.\r\r"
                     "Пакет обновления: {}",
                     info.Description.empty() ? info.VerId : info.Description, program_dir.string(),
                     info.DownloadUrl);
}

}  // namespace

// Returns UpdateNone, UpdateFailed or Install's result. Silent hides the not-writable note, "no
// updates" and search errors, but not the shared-folder offer or errors from outside the search.
// The description file and the scratch folder are removed on every path except the early return,
// when neither exists yet.
int CheckForUpdate(const TUpdateCheck& check, const TUpdateUi& ui) {
  int result = UpdateNone;
  fs::path info_file;
  fs::path scratch;
  try {
    if (!support::FolderWritable(check.ProgramDir)) {
      if (!check.Silent)
        ui.ShowInformation(fmt::format("Программа установлена в папку \"{}\", в которую нельзя записывать.\r\r"
                                       "Её обновления устанавливаются менеджером пакетов системы.",
                                       check.ProgramDir.string()));
      return UpdateNone;
    }
    // Only a folder of the program's own is written and cleaned. In a shared one (~/.local/bin) the
    // search works in a temporary folder, "*.~*" files of other programs stay, and the package is
    // only offered.
    const bool own = support::IsProgramsOwnFolder(check.ProgramDir);
    if (!own) scratch = NewScratchFolder();
    const fs::path work_dir = own ? check.ProgramDir : scratch;
    info_file = work_dir / UpdateInfoFileName;
    TUpdateVersionInfo info;
    std::vector<std::string> notes;
    bool offered = false;
    bool searched = false;
    ui.ShowProgress("Поиск доступных обновлений...", 5);
    // Kept apart from the outer try so that search errors obey Silent while other errors are
    // always shown.
    try {
      if (own) RemoveReplacementLeftovers(check.ProgramDir);
      ui.StepProgress();
      const std::string running = check.RunningVersion;
      ui.StepProgress();
      long status = 0;
      // Capped at UpdateTextLimit, like every text fetched here.
      const SourceKind kind = FetchUpdateFile(check.Source, info_file, check.Http, UpdateTextLimit, &status);
      ui.StepProgress();
      support::IniFile ini(info_file);
      ini.Load();
      // Checked before any key is read, so an HTML page fails instead of reading as "no update".
      CheckUpdateDescription(ini, support::ReadFileText(info_file, UpdateTextLimit), check.Source, kind, status);
      info = ReadUpdateVersionInfo(ini, check.Section, running);
      ui.StepProgress();
      offered = UpdateOffered(running, info);
      if (offered) {
        // Checked only when offered, because only then does the VerId become part of file names.
        CheckVerId(info.VerId);
        notes = LoadUpdateNotes(info.VerId, NotesFolder(check.Source, kind), check.Lcid, work_dir, check.Http);
      }
      ui.StepProgress();
      searched = true;
    } catch (const std::exception& e) {
      ui.HideProgress();
      if (!check.Silent) ui.ShowError(fmt::format("Ошибка поиска обновлений!\r\r{}", e.what()));
      result = UpdateFailed;
    }
    if (searched) {
      ui.HideProgress();
      if (!offered) {
        if (!check.Silent) ui.ShowInformation("Обновлений не найдено!");
      } else if (!own) {
        // Shown also at the silent start-up check, as the update dialog would be.
        ui.ShowInformation(SharedFolderOfferText(info, check.ProgramDir));
      } else if (ui.AskInstall(check.RunningVersion, info, notes)) {
        result = Install(check, ui, info);
      }
    }
  } catch (const std::exception& e) {
    ui.ShowError(fmt::format("Ошибка системы самообновления программы!\r\r{}", e.what()));
    result = UpdateFailed;
  }
  // Both stay empty when the scratch folder cannot be made, so nothing is removed then.
  if (!info_file.empty()) RemoveQuietly(info_file);
  if (!scratch.empty()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  return result;
}

}  // namespace kelmora::net
