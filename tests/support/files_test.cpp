/*
 * Checks the file helpers: whole-file reads with an optional size limit, atomic writes, removal of
 * temporaries left by processes that are gone, and line splitting. An atomic write fills a
 * temporary beside the target and puts it in the target's place. Temporary names carry the
 * writer's process id and a counter, which lets IsTemporaryName pick them out and
 * RemoveStaleTemporaries tell whether their writer still runs. Most tests end by listing the
 * folder to show no temporary is left.
 */
#include "support/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/error.h"
#include "common/temp_dir.h"

namespace kelmora::support {
namespace {

namespace fs = std::filesystem;
using kelmora::testing::TempDir;

// Writes through stdio rather than the code under test. ASSERT_NE returns only from this helper,
// so after a failed open the test goes on.
void WriteRaw(const fs::path& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Sorted so that comparisons do not depend on directory order.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, FileExists) {
  TempDir dir;
  EXPECT_FALSE(FileExists(dir / "none"));
  EXPECT_FALSE(FileExists(dir.Path())) << "a folder is not a file";
  WriteRaw(dir / "a", "x");
  EXPECT_TRUE(FileExists(dir / "a"));
}

TEST(Files, ReadBackExactBytes) {
  TempDir dir;
  // NUL, CR LF and high bytes must come back unchanged, so no newline translation or re-encoding
  // happens on read.
  const std::string bytes("a\0b\r\n\xFF\xC0", 7);
  WriteRaw(dir / "f", bytes);
  EXPECT_EQ(ReadFileText(dir / "f"), bytes);
  std::vector<uint8_t> raw = ReadFileBytes(dir / "f");
  EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes);
  WriteRaw(dir / "empty", "");
  EXPECT_TRUE(ReadFileBytes(dir / "empty").empty());
}

TEST(Files, ReadFailureNamesFileAndReason) {
  TempDir dir;
  fs::path missing = dir / "нет.ini";
  try {
    ReadFileBytes(missing);
    FAIL() << "no exception";
  } catch (const Error& e) {
    // The message names the file and the system's text for ENOENT.
    EXPECT_EQ(std::string(e.what()),
              "Не удалось открыть файл \"" + missing.string() + "\": " + std::generic_category().message(ENOENT));
  }
  EXPECT_THROW(ReadFileText(dir.Path()), Error) << "a folder cannot be read as a file";
}

TEST(Files, WriteFileAtomicCreatesAndReplaces) {
  TempDir dir;
  fs::path target = dir / "Kelmora_4r32.ini";
  WriteFileAtomic(target, std::string_view("first"));
  EXPECT_EQ(ReadFileText(target), "first");
  WriteFileAtomic(target, std::vector<uint8_t>{'s', 'e', 'c'});
  EXPECT_EQ(ReadFileText(target), "sec");
  // The pointer-and-size form with length 0 leaves an empty file.
  WriteFileAtomic(target, "", 0);
  EXPECT_EQ(ReadFileText(target), "");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Kelmora_4r32.ini"}) << "no temporary file left";
}

TEST(Files, AFileWrittenPieceByPieceIsItsPiecesAndAFailingProducerKeepsTheOldOne) {
  TempDir dir;
  fs::path target = dir / "Kelmora_4r32.lrt";
  // The producer may call write any number of times, with zero bytes too, and the pieces join in
  // order.
  WriteFileAtomic(
      target,
      [](const TFileWriter& write) {
        write("ab", 2);
        write("", 0);
        write("cde", 3);
      },
      FileAccess::Keep, FileFlush::Later);
  EXPECT_EQ(ReadFileText(target), "abcde");
  // The producer's own runtime_error comes out unchanged, the old content stays, and the partial
  // temporary is removed.
  EXPECT_THROW(WriteFileAtomic(
                   target,
                   [](const TFileWriter& write) {
                     write("xyz", 3);
                     throw std::runtime_error("the content could not be made");
                   },
                   FileAccess::Keep, FileFlush::Now),
               std::runtime_error);
  EXPECT_EQ(ReadFileText(target), "abcde");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Kelmora_4r32.lrt"}) << "no temporary file left";
}

TEST(Files, WriteFileAtomicKeepsPermissions) {
  TempDir dir;
  fs::path target = dir / "f";
  WriteRaw(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  WriteFileAtomic(target, std::string_view("new"));
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The new file takes the old file's mode, 0640, not a default.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Files, AnOwnerOnlyFileIsNeverReadableByOthers) {
  TempDir dir;
  for (const bool existed : {true, false}) {
    const fs::path target = dir / (existed ? "old" : "new");
    if (existed) {
      WriteRaw(target, "old");
      ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    }
    // OwnerOnly gives 0600 both to a new file and to one that was 0644.
    WriteFileAtomic(target, std::string_view("password=1"), FileAccess::OwnerOnly);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << existed;
    EXPECT_EQ(ReadFileText(target), "password=1");
  }
}

TEST(Files, WriteFileAtomicReplacesALeftoverTemporary) {
  TempDir dir;
  fs::path target = dir / "f";
  // A longer stale file at the next temporary name must not leave its tail in the result.
  WriteRaw(NextTemporaryPath(target), "stale and longer");
  WriteFileAtomic(target, std::string_view("ok"));
  EXPECT_EQ(ReadFileText(target), "ok");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f"});
}

TEST(Files, FailedWriteOverAFolderLeavesNoTemporary) {
  TempDir dir;
  fs::create_directory(dir / "target");
  WriteRaw(dir / "target" / "inside", "keep");
  // Writing over a non-empty folder fails; the folder and its content stay, and no temporary
  // remains.
  EXPECT_THROW(WriteFileAtomic(dir / "target", std::string_view("new")), Error);
  EXPECT_TRUE(fs::is_directory(dir / "target"));
  EXPECT_EQ(ReadFileText(dir / "target" / "inside"), "keep");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"target"});
}

TEST(Files, FailedWriteIntoMissingFolderThrows) {
  TempDir dir;
  try {
    WriteFileAtomic(dir / "no" / "f", std::string_view("x"));
    FAIL() << "no exception";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("Не удалось создать файл"), std::string::npos) << e.what();
  }
}

TEST(Files, FailedWriteMidwayKeepsOldContent) {
  TempDir dir;
  fs::path target = dir / "archive";
  WriteRaw(target, "old content");
  // Files may not grow past 16 bytes: the write of 1000 bytes fails with EFBIG part way.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  // Crossing the limit raises SIGXFSZ, which would end the process; ignored, the write fails with
  // EFBIG instead.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    WriteFileAtomic(target, std::string(1000, 'n'));
  } catch (const Error& e) {
    threw = true;
    EXPECT_NE(std::string(e.what()).find("Не удалось записать файл"), std::string::npos) << e.what();
  }
  // The limit and the handler are restored before the checks that might stop the test.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(threw);
  EXPECT_EQ(ReadFileText(target), "old content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"archive"});
}

TEST(Files, FailedWriteWhenTemporaryCannotBeMadeKeepsOldContent) {
  TempDir dir;
  fs::path target = dir / "f";
  WriteRaw(target, "old");
  const fs::path temp = NextTemporaryPath(target);
  fs::create_directory(temp);  // the temporary name is taken by a folder
  EXPECT_THROW(WriteFileAtomic(target, std::string_view("new")), Error);
  EXPECT_EQ(ReadFileText(target), "old");
  EXPECT_TRUE(fs::is_directory(temp)) << "what was not ours stays";
}

TEST(Files, FailedWriteInReadOnlyFolderKeepsOldContent) {
  // Root ignores the folder's permission bits, so the write would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  fs::create_directory(dir / "ro");
  fs::path target = dir / "ro" / "f";
  WriteRaw(target, "old");
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0555), 0);
  EXPECT_THROW(WriteFileAtomic(target, std::string_view("new")), Error);
  // Write permission comes back before the checks, so the folder can be read and removed
  // afterwards.
  chmod((dir / "ro").c_str(), 0755);
  EXPECT_EQ(ReadFileText(target), "old");
  EXPECT_EQ(Names(dir / "ro"), std::vector<std::string>{"f"});
}

TEST(Files, SplitLines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), V{});
  EXPECT_EQ(SplitLines("a"), V{"a"});
  EXPECT_EQ(SplitLines("a\n"), V{"a"});
  EXPECT_EQ(SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(SplitLines("a\n\nb"), (V{"a", "", "b"}));
  // A final newline ends the last line without adding an empty one, so "a\n\n" yields one empty
  // line.
  EXPECT_EQ(SplitLines("a\n\n"), (V{"a", ""}));
  EXPECT_EQ(SplitLines("\n"), V{""});
  EXPECT_EQ(SplitLines("a\rb\r\r\n"), (V{"a\rb\r"})) << "only the last \\r before \\n goes";
}


TEST(Files, TemporaryNamesAreUniquePerWriteAndRecognised) {
  TempDir dir;
  const fs::path first = NextTemporaryPath(dir / "f");
  WriteFileAtomic(dir / "f", std::string_view("a"));
  // The counter advances with each write, so the name after a write differs from the one before
  // it.
  EXPECT_NE(NextTemporaryPath(dir / "f"), first) << "each write takes a name of its own";
  struct Case {
    const char* name;
    bool temporary;
    long pid;
  };
  // A temporary name is a non-empty base, ".tmp-", a decimal process id, "-" and a decimal
  // counter; an empty or non-digit part fails.
  const Case cases[] = {{"Kelmora_4r32.ldr.tmp-123-0", true, 123}, {"a.tmp-1-99", true, 1},
                        {"Kelmora_4r32.ldr.tmp", false, 0},     {"a.tmp-12", false, 0},
                        {"a.tmp-x-1", false, 0},                {".tmp-1-1", false, 0},
                        {"a.tmp-1-", false, 0},                 {"a.tmp--1", false, 0}};
  for (const auto& c : cases) {
    long pid = 0;
    EXPECT_EQ(IsTemporaryName(c.name, &pid), c.temporary) << c.name;
    if (c.temporary) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

TEST(Files, StaleTemporariesOfProcessesThatAreGoneAreRemoved) {
  TempDir dir;
  // The child exits at once and is reaped, so its id belongs to a process that is gone.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = "f.tmp-" + std::to_string(child) + "-0";
  WriteRaw(dir / dead, "torn");
  WriteRaw(dir / "g.tmp-1-0", "a running process's");  // pid 1 always runs
  WriteRaw(dir / ("h.tmp-" + std::to_string(getpid()) + "-7"), "ours, left by an earlier process");
  WriteRaw(dir / "f", "kept");
  WriteRaw(dir / "f.tmp", "not a name of ours");
  // Two files are removed: the dead child's and the one bearing this process's id. The file of pid
  // 1 and names outside the scheme stay, and a missing folder gives 0.
  EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), 2);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"f", "f.tmp", "g.tmp-1-0"}));
  EXPECT_EQ(RemoveStaleTemporaries(dir / "missing"), 0);
}

}  // namespace
}  // namespace kelmora::support

namespace kelmora::support {
namespace {

TEST(FileLimit, AFileBeyondItsLimitIsRefusedBeforeItIsRead) {
  kelmora::testing::TempDir dir;
  const auto path = dir / "big.bin";
  WriteFileAtomic(path, std::string(100, 'x'));
  // The limit is inclusive, so 100 bytes pass a limit of 100, and -1 sets no limit.
  EXPECT_EQ(ReadFileBytes(path, 100).size(), 100u);
  EXPECT_EQ(ReadFileText(path, -1).size(), 100u);
  try {
    ReadFileBytes(path, 99);
    FAIL() << "a file beyond its limit was read";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), TooLargeText(path, 100, 99));
    EXPECT_NE(std::string(e.what()).find("слишком велик (100 байт; допустимо не более 99 байт)"), std::string::npos);
  }
  // A sparse file of gigabytes costs nothing to refuse.
  std::filesystem::resize_file(path, int64_t{3} << 30);
  EXPECT_THROW(ReadFileBytes(path, int64_t{1} << 20), Error);
}

TEST(TemporaryNames, ATakenNameIsFreshAndInTheSchemeTheCleaningKnows) {
  const std::filesystem::path target = "/data/Kelmora_4r32.lsk";
  // Two calls on one target give different names, in the target's folder and carrying this
  // process's id.
  const auto a = TakeTemporaryPath(target), b = TakeTemporaryPath(target);
  EXPECT_NE(a, b);
  long pid = 0;
  EXPECT_TRUE(IsTemporaryName(a.filename().string(), &pid));
  EXPECT_EQ(pid, ::getpid());
  EXPECT_EQ(a.parent_path(), target.parent_path());
}

}  // namespace
}  // namespace kelmora::support
