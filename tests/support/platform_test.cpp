/*
 * Tests LockedFile and the lock helpers around it: a second holder waiting and then timing out, a
 * waiter ending on the file that replaced the one it waited on, refusal of links and non-regular
 * files, read-only opens, and finding who holds a lock. The two InodeOf helpers let a test compare
 * the file a descriptor holds with the file a path currently names.
 */
#include "support/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "common/temp_dir.h"
#include "support/files.h"

namespace kelmora::support {
namespace {

using namespace std::chrono_literals;
using kelmora::testing::TempDir;

// Returns 0 when fstat fails, so a failed lookup shows up as inode 0 rather than an error.
ino_t InodeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(LockedFile, ASecondHolderWaitsThenGivesUp) {
  TempDir dir;
  const auto path = dir / "Kelmora_4r32.lsk";
  LockedFile first(path);
  // The first object still holds the lock, so a 50 ms wait ends in LockBusyError; a path whose
  // directory does not exist fails with the broader Error.
  EXPECT_THROW(LockedFile(path, 50ms), LockBusyError);
  EXPECT_THROW(LockedFile(dir / "no" / "such.lsk"), Error);
}

TEST(LockedFile, AWaiterLocksTheFileThatReplacedTheOneItWaitedOn) {
  TempDir dir;
  const auto path = dir / "Kelmora_4r32.lsk";
  auto first = std::make_optional<LockedFile>(path);
  // Runs on its own thread and blocks until the lock frees, then reports the inode it locked and
  // the inode the path names at that moment.
  auto waiter = std::async(std::launch::async, [&] {
    LockedFile second(path, 5000ms);
    return std::pair{InodeOf(second.Descriptor()), InodeOf(path)};
  });
  std::this_thread::sleep_for(100ms);  // the waiter now sits on the old file
  // The name now points at new content while the old file is still locked, so the waiter must not
  // stay on the file it first opened.
  WriteFileAtomic(path, std::string_view("new"));
  // Releasing the first holder is what lets the waiter's wait end.
  first.reset();
  const auto [held, named] = waiter.get();
  EXPECT_EQ(held, named) << "the lock must be on the file the name stands for";
}

}  // namespace
}  // namespace kelmora::support

namespace kelmora::support {
namespace {

TEST(LockedFile, ALinkOrANonRegularFileIsRefusedAndWhatItNamesIsUntouched) {
  kelmora::testing::TempDir dir, outside;
  const auto victim = outside / "victim.txt";
  WriteFileAtomic(victim, std::string("keep me"));
  std::filesystem::create_symlink(victim, dir / "link.lsk");
  // A dangling link is refused too, and the check at the end shows its target was never created.
  std::filesystem::create_symlink(outside / "missing", dir / "dangling.lsk");
  // A FIFO is not a regular file, so both the locking and the reading constructor must refuse it.
  ASSERT_EQ(::mkfifo((dir / "fifo.lsk").c_str(), 0600), 0);
  for (const char* name : {"link.lsk", "dangling.lsk", "fifo.lsk"}) {
    EXPECT_THROW(LockedFile(dir / name), NotRegularFileError) << name;
    EXPECT_THROW(LockedFile::OpenForReading(dir / name), NotRegularFileError) << name;
  }
  EXPECT_EQ(ReadFileText(victim), "keep me");
  EXPECT_FALSE(std::filesystem::exists(outside / "missing"));
}

TEST(LockedFile, AReaderNeedsNoLockAndCannotWrite) {
  kelmora::testing::TempDir dir;
  const auto path = dir / "f.lsk";
  LockedFile writer(path);
  writer.WriteAt(0, "abc", 3);
  const auto reader = LockedFile::OpenForReading(path);
  char bytes[3] = {};
  EXPECT_EQ(reader->ReadAt(0, bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  // The reader was opened without a lock, and a write through it throws.
  EXPECT_THROW(reader->WriteAt(0, "x", 1), Error);
  EXPECT_THROW(LockedFile::OpenForReading(dir / "missing"), Error);
  // The writer's file has exactly one name after being written.
  EXPECT_EQ(writer.LinkCount(), 1);
}

TEST(LockedFile, AWaiterIsToldOnceAndTheHolderIsFound) {
  kelmora::testing::TempDir dir;
  const auto path = dir / "f.lsk";
  LockedFile holder(path);
  // While the holder lives, the lookup finds this process as the only holder.
  EXPECT_EQ(FileLockHolders(path), std::vector<long>{::getpid()});
  EXPECT_FALSE(ProcessName(::getpid()).empty());
  int told = 0;
  // The callback runs once when the wait starts, not once per retry, and the wait still ends in
  // LockBusyError.
  EXPECT_THROW(LockedFile(path, std::chrono::milliseconds(100), [&] { ++told; }), LockBusyError);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(FileLockHolders(dir / "other").empty());
}

}  // namespace
}  // namespace kelmora::support
