#pragma once
// Where the program keeps its data, and which folders the program may treat as its own. Both front
// ends and the self-update ask here, so they cannot disagree.

#include <filesystem>
#include <string>

namespace kelmora::support {

// The file whose presence beside the executable makes a copy portable: its data stay beside it.
inline constexpr const char* PortableMarkerName = "portable";
// The folder below $XDG_DATA_HOME that holds the data of an installed program.
inline constexpr const char* UserDataFolderName = "Kelmora_4r32";

enum class DataDirSource {
  Option,       // --data-dir
  Environment,  // KELMORA_DATA_DIR
  Portable,     // the executable's folder
  UserData,     // $XDG_DATA_HOME/Kelmora_4r32
};

struct TDataDirChoice {
  std::filesystem::path Dir;
  DataDirSource Source = DataDirSource::UserData;
};

// What the choice depends on; CurrentDataDirInputs reads it from the running process.
struct TDataDirInputs {
  std::filesystem::path Option;  // --data-dir; empty when not given
  std::string Environment;       // $KELMORA_DATA_DIR
  std::filesystem::path ExecutableDir;
  std::string XdgDataHome;  // $XDG_DATA_HOME
  std::string Home;         // $HOME, or the account's home folder when unset
};
TDataDirInputs CurrentDataDirInputs(const std::filesystem::path& option);

// The first that applies: the option, the environment variable, the executable's folder when it is
// a portable copy (IsPortableFolder), else $XDG_DATA_HOME/Kelmora_4r32 (an unset or relative
// XDG_DATA_HOME counts as ~/.local/share). Looks at the executable's folder only; creates nothing.
TDataDirChoice ChooseDataDir(const TDataDirInputs& inputs);

// ChooseDataDir over the running process; the user data folder is created when missing (the first
// start). Throws Error with the system's reason when it cannot be created. A folder named by the
// option or the environment is taken as it is: a mistyped name is not silently made.
TDataDirChoice ResolveDataDir(const std::filesystem::path& option);

// Whether the folder holds one of the program's data files (the archive, the configuration, the
// view state, the stakes, ...).
bool HoldsProgramData(const std::filesystem::path& folder);
// A portable copy: the folder holds the file "portable", or it is writable and holds the program's
// data (a copy that has always kept its data beside it).
bool IsPortableFolder(const std::filesystem::path& folder);
// Whether the program may write into and clean the folder as its own: it holds the file "portable",
// or nothing but the program's files (its executables, data files and folders, and what the
// self-update leaves). A folder shared with other programs (~/.local/bin, /usr/local/bin) is not.
bool IsProgramsOwnFolder(const std::filesystem::path& folder);

}  // namespace kelmora::support
