/*
 * Decides where the data live and whether a folder counts as the program's own.
 * CurrentDataDirInputs gathers the option, the environment, the executable's folder and the home
 * folder. ChooseDataDir picks from these without touching the disk beyond the portable check.
 * ResolveDataDir chains the two and creates only the per-user folder. IsPortableFolder and
 * IsProgramsOwnFolder inspect a folder's entries, turning filesystem errors into a false or absent
 * answer.
 */
#include "support/data_folder.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "support/error.h"
#include "support/platform.h"

namespace kelmora::support {

namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
  // An unset variable yields an empty string, so ChooseDataDir treats unset and set-to-empty
  // alike.
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The data files whose presence marks a folder the program has kept its data in.
constexpr const char* DataExtensions[] = {".ldr", ".ini", ".frm", ".lsk", ".lrt", ".ltb", ".lss", ".flt"};

// Names the program itself puts into its folder: the executables, the data files and folders, the
// help and translations, and the self-update's work files and replacement leftovers.
bool IsProgramsEntry(const std::string& name) {
  static const char* const exact[] = {"Kelmora_4r32", "kelmora", "kelmora-catalog", PortableMarkerName,
                                      "SelfUpdates.inf", "SelfUpdate", "Prefetchs", "Systems", "help",
                                      "translations", "chance_results.csv"};
  for (const char* e : exact)
    if (name == e) return true;
  if (name.starts_with("Kelmora_4r32") || name.starts_with("UpdDescr_") || name.starts_with("ScriptLog_") ||
      name.starts_with("Orvane_"))
    return true;
  const size_t dot = name.rfind('.');
  // Also counts any name whose extension begins with '~': "x.~ldr" matches, while "x." and "x~" do
  // not.
  return dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] == '~';
}

}  // namespace

TDataDirInputs CurrentDataDirInputs(const fs::path& option) {
  TDataDirInputs in;
  in.Option = option;
  in.Environment = Environment("KELMORA_DATA_DIR");
  in.ExecutableDir = ExecutableDir();
  in.XdgDataHome = Environment("XDG_DATA_HOME");
  in.Home = Environment("HOME");
  if (in.Home.empty()) {
    // Without HOME, the account's home comes from the password database; a missing entry leaves
    // Home empty.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) in.Home = pw->pw_dir;
  }
  return in;
}

TDataDirChoice ChooseDataDir(const TDataDirInputs& in) {
  if (!in.Option.empty()) return {in.Option, DataDirSource::Option};
  if (!in.Environment.empty()) return {in.Environment, DataDirSource::Environment};
  if (!in.ExecutableDir.empty() && IsPortableFolder(in.ExecutableDir)) return {in.ExecutableDir, DataDirSource::Portable};
  // By the XDG base directory rules a relative XDG_DATA_HOME is ignored.
  fs::path base = in.XdgDataHome;
  if (base.empty() || !base.is_absolute()) base = fs::path(in.Home) / ".local" / "share";
  return {base / UserDataFolderName, DataDirSource::UserData};
}

TDataDirChoice ResolveDataDir(const fs::path& option) {
  TDataDirChoice choice = ChooseDataDir(CurrentDataDirInputs(option));
  // Only the default folder is made; create_directories reports no error when it already exists.
  if (choice.Source == DataDirSource::UserData) {
    std::error_code ec;
    fs::create_directories(choice.Dir, ec);
    if (ec) Fail("Не удалось создать папку данных \"{}\": {}", choice.Dir.string(), ec.message());
  }
  return choice;
}

bool HoldsProgramData(const fs::path& folder) {
  for (const char* extension : DataExtensions) {
    std::error_code ec;
    // The files looked for carry the folder name as their stem, such as Kelmora_4r32.ini.
    if (fs::is_regular_file(folder / (std::string(UserDataFolderName) + extension), ec)) return true;
  }
  return false;
}

bool IsPortableFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(folder / PortableMarkerName, ec)) return true;
  return FolderWritable(folder) && HoldsProgramData(folder);
}

bool IsProgramsOwnFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(folder / PortableMarkerName, ec)) return true;
  fs::directory_iterator it(folder, ec);
  // An unreadable folder is never claimed as the program's own.
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    // A single foreign entry rejects the folder, while an empty folder passes because the loop
    // never runs.
    if (!IsProgramsEntry(it->path().filename().string())) return false;
  }
  return !ec;
}

}  // namespace kelmora::support
