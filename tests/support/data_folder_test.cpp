/*
 * Checks how the data folder is chosen and how a folder is judged to belong to the program.
 * ChooseDataDir takes five inputs (option, environment, the program's folder, the XDG data folder
 * and home), and the first rule that applies wins. IsProgramsOwnFolder, IsPortableFolder and
 * HoldsProgramData decide by the files a folder holds.
 */
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "support/files.h"

namespace kelmora::support {
namespace {

namespace fs = std::filesystem;
using kelmora::testing::TempDir;

// Missing parent folders are made first, so cases can name files in subfolders such as
// "Prefetchs/a.dfc".
void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  WriteFileAtomic(path, std::string_view("x"));
}

TEST(DataFolder, TheChoiceTakesTheFirstRuleThatApplies) {
  TempDir dir;
  const fs::path plain = dir / "plain", portable = dir / "portable", used = dir / "used";
  fs::create_directories(plain);
  Touch(portable / "portable");
  Touch(used / "Kelmora_4r32.ldr");
  struct Case {
    const char* name;
    TDataDirInputs in;
    fs::path dir;
    DataDirSource source;
  };
  // The program's folder is used itself when it holds a "portable" file or a data file. Otherwise
  // the data go to a program-named folder under the XDG folder, or under home's .local/share when
  // the XDG value is empty or relative, as "share" is.
  const Case cases[] = {
      {"option", {"/opt/data", "/env/data", portable, "/xdg", "/home/u"}, "/opt/data", DataDirSource::Option},
      {"environment", {"", "/env/data", portable, "/xdg", "/home/u"}, "/env/data", DataDirSource::Environment},
      {"portable marker", {"", "", portable, "/xdg", "/home/u"}, portable, DataDirSource::Portable},
      {"data beside", {"", "", used, "/xdg", "/home/u"}, used, DataDirSource::Portable},
      {"xdg", {"", "", plain, "/xdg", "/home/u"}, "/xdg/Kelmora_4r32", DataDirSource::UserData},
      {"no xdg", {"", "", plain, "", "/home/u"}, "/home/u/.local/share/Kelmora_4r32", DataDirSource::UserData},
      {"relative xdg", {"", "", plain, "share", "/home/u"}, "/home/u/.local/share/Kelmora_4r32",
       DataDirSource::UserData},
  };
  for (const auto& c : cases) {
    const TDataDirChoice choice = ChooseDataDir(c.in);
    EXPECT_EQ(choice.Dir, c.dir) << c.name;
    EXPECT_EQ(choice.Source, c.source) << c.name;
  }
}

TEST(DataFolder, OnlyTheProgramsOwnFilesMakeAFolderItsOwn) {
  struct Case {
    std::vector<const char*> files;
    bool own;
  };
  // A folder counts as the program's own only while all its files are ones the program makes. One
  // foreign file such as "ls" or "notes.txt" refuses it, unless a "portable" marker is present. An
  // empty folder counts.
  const Case cases[] = {
      {{}, true},
      {{"Kelmora_4r32", "kelmora", "kelmora-catalog"}, true},  // an install prefix of its own
      {{"Kelmora_4r32", "Kelmora_4r32.ldr", "Kelmora_4r32.ini", "Kelmora_4r32-3.log", "Prefetchs/a.dfc",
        "Systems/s.lsy", "help/Orvane_RUS.html", "Kelmora_4r32.~old", "UpdDescr_1.txt", "ScriptLog_1.txt"},
       true},
      {{"Kelmora_4r32", "kelmora", "ls"}, false},  // ~/.local/bin, /usr/local/bin
      {{"Kelmora_4r32", "other.~old"}, true},      // a leftover of its own update
      {{"Kelmora_4r32", "notes.txt"}, false},
      {{"Kelmora_4r32", "notes.txt", "portable"}, true},  // a portable copy says so
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const char* f : c.files) Touch(dir / f);
    EXPECT_EQ(IsProgramsOwnFolder(dir.Path()), c.own) << ::testing::PrintToString(c.files);
  }
  EXPECT_FALSE(IsProgramsOwnFolder("/no/such/folder"));
}

TEST(DataFolder, DataFilesOfTheProgramMarkAPortableCopy) {
  TempDir dir;
  EXPECT_FALSE(IsPortableFolder(dir.Path()));
  Touch(dir / "Kelmora_4r32");  // the executable is no data
  Touch(dir / "Kelmora_4r32.txt");
  EXPECT_FALSE(HoldsProgramData(dir.Path()));
  for (const char* data : {"Kelmora_4r32.ldr", "Kelmora_4r32.frm", "Kelmora_4r32.lsk"}) {
    TempDir with;
    Touch(with / data);
    EXPECT_TRUE(HoldsProgramData(with.Path())) << data;
    EXPECT_TRUE(IsPortableFolder(with.Path())) << data;
  }
  // Only files count, so a folder bearing a data-like name leaves the answer false.
  fs::create_directories(dir / "Kelmora_4r32.ini");  // a folder of that name is no configuration
  EXPECT_FALSE(HoldsProgramData(dir.Path()));
}

}  // namespace
}  // namespace kelmora::support
