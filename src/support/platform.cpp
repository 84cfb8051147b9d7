/*
 * Wraps Linux system calls for the rest of the program: finding the executable through
 * /proc/self/exe, running a child program, scanning /proc for processes and flock holders,
 * converting times, and LockedFile. LockedFile keeps one descriptor for its whole life, and every
 * positional read, write, truncate, sync and rename goes through it, reporting failures as Error
 * with path_ and the system's reason. Its constructor opens through OpenDataFile, takes the
 * exclusive flock, and retries until the lock sits on the file the path names at that moment.
 * OpenForReading reuses the same open checks without any lock.
 */
#include "support/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/error.h"
#include "support/text.h"

namespace kelmora::support {

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  // Linux exposes the running executable as this link; when it cannot be read, the current folder
  // stands in for its folder.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path();
  return exe.parent_path();
}

std::string ExecutableName() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Empty when the link cannot be read.
  return ec ? std::string() : exe.filename().string();
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

bool FolderWritable(const std::filesystem::path& folder) {
  // Creating, renaming or deleting an entry needs write and search permission on the folder;
  // access checks both for the real user ID.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<int> RunProgramAndWait(const std::filesystem::path& program, const std::filesystem::path& work_dir,
                                     std::chrono::milliseconds timeout, const std::function<void()>& pump) {
  // Everything the child needs is prepared before the fork: after it only async-signal-safe calls.
  const std::string file = program.string();
  const std::string dir = work_dir.string();
  // With O_CLOEXEC the write end closes on a successful execv, so the parent's read sees end of
  // file; a failed chdir or execv sends the child's errno through it instead.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) Fail("{}", std::strerror(errno));
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::close(report[0]);
    ::close(report[1]);
    Fail("{}", std::strerror(e));
  }
  if (pid == 0) {
    ::close(report[0]);
    char* const argv[] = {const_cast<char*>(file.c_str()), nullptr};
    // A failed chdir skips execv and reports its own errno.
    if (::chdir(dir.c_str()) == 0) ::execv(file.c_str(), argv);
    // _exit leaves without running the exit handlers or flushing the streams the child copied from
    // the parent.
    const int e = errno;
    (void)!::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(report[1]);
  int start_error = 0;
  const ssize_t got = ::read(report[0], &start_error, sizeof start_error);
  ::close(report[0]);
  // A whole int on the pipe means the start failed; the child has already ended, so it is reaped
  // before throwing. A read of 0 bytes means execv succeeded.
  if (got == static_cast<ssize_t>(sizeof start_error)) {
    ::waitpid(pid, nullptr, 0);
    Fail("{}", std::strerror(start_error));
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // Exit code, or 128 plus the signal for a killed child: SIGKILL, 9, gives 137.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // On timeout the child is killed and reaped, so it does not linger as a zombie.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return std::nullopt;
    }
    // pump runs on this thread between polls, so each poll interval grows by however long it
    // takes.
    if (pump) pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool OtherProcessRunning(std::string_view executable_name) {
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  // Each all-digit entry of /proc is a process; the error_code form turns an unreadable /proc into
  // false.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    std::error_code link_ec;
    // A process whose exe link cannot be read, as for many processes of other users, is skipped.
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", link_ec);
    if (!link_ec && SameText(exe.filename().string(), executable_name)) return true;
  }
  return false;
}

namespace {

// Opens without following a link at the last component; a link or a non-regular file is refused
// before anything is read or written through it.
int OpenDataFile(const std::filesystem::path& path, int flags) {
  int fd;
  do {
    // O_NOFOLLOW makes a link at the last component fail with ELOOP, reported below as
    // NotRegularFileError; mode 0644 matters only when O_CREAT creates the file.
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ELOOP)
      throw NotRegularFileError(fmt::format(
          "Файл \"{}\" является символической ссылкой: файлы данных открываются только напрямую", path.string()));
    Fail("Не удалось открыть файл \"{}\": {}", path.string(), std::strerror(errno));
  }
  struct stat st {};
  // A directory, device or FIFO that did open is closed and refused here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw NotRegularFileError(fmt::format("Файл \"{}\" не является обычным файлом", path.string()));
  }
  // O_NONBLOCK only kept a FIFO from blocking the open; a regular file goes back to plain reads.
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::vector<long> FileLockHolders(const std::filesystem::path& path) {
  std::vector<long> pids;
  struct stat st {};
  // A path that cannot be stat-ed gives an empty list.
  if (::stat(path.c_str(), &st) != 0) return pids;
  std::FILE* locks = std::fopen("/proc/locks", "r");
  if (!locks) return pids;
  // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the device as hex major:minor, then the inode.
  char line[256];
  while (std::fgets(line, sizeof line, locks)) {
    char kind[16] = {}, device[32] = {};
    long pid = 0;
    unsigned long long inode = 0;
    // The id up to the first colon is skipped, the kind kept, two words skipped, then pid, the
    // device's major part and, past the minor, the inode. Tracing the example: kind FLOCK, pid
    // 1234, device "08", inode 5678.
    if (std::sscanf(line, "%*[^:]: %15s %*s %*s %ld %31[^:]:%*[^:]:%llu", kind, &pid, device, &inode) != 4) continue;
    unsigned major = 0, minor = 0;
    if (std::sscanf(device, "%x", &major) != 1) continue;
    // A second pass reads the minor that the first one skipped; in the example "01" gives 1.
    if (std::sscanf(line, "%*[^:]: %*s %*s %*s %*d %*[^:]:%x:", &minor) != 1) continue;
    // Only flock locks on the same inode and device count; POSIX locks and other files are
    // skipped.
    if (std::string_view(kind) != "FLOCK" || inode != st.st_ino || major != ::major(st.st_dev) ||
        minor != ::minor(st.st_dev) || pid <= 0)
      continue;
    // A pid is listed once even when it appears on several lines.
    if (std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(pid);
  }
  std::fclose(locks);
  return pids;
}

std::string ProcessName(long pid) {
  std::FILE* comm = std::fopen(fmt::format("/proc/{}/comm", pid).c_str(), "r");
  if (!comm) return {};
  char name[64] = {};
  const bool ok = std::fgets(name, sizeof name, comm) != nullptr;
  std::fclose(comm);
  if (!ok) return {};
  // The kernel ends comm with a newline, removed below.
  std::string text(name);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

LockedFile::LockedFile(const std::filesystem::path& path, std::chrono::milliseconds wait,
                       const std::function<void()>& waiting)
    : path_(path) {
  // With wait 0 the deadline has already passed at the first busy try, so the constructor throws
  // LockBusyError at once.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool told = false;
  for (;;) {
    // Opened anew on each round, because the previous round may have locked a file that was since
    // renamed over.
    fd_ = OpenDataFile(path, O_RDWR | O_CREAT);
    int err = 0;
    // LOCK_NB keeps flock from blocking; waiting is done by polling every 20 ms until the
    // deadline, calling waiting only on the first busy try.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      err = errno;
      if (err == EINTR) continue;
      if (err == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
        if (!told && waiting) waiting();
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Reset so that a lock won on a later try ends the loop with no error.
        err = 0;
        continue;
      }
      break;
    }
    // Any other error, or a lock still busy at the deadline, closes the descriptor and leaves fd_
    // at -1 before throwing.
    if (err != 0) {
      ::close(fd_);
      fd_ = -1;
      if (err == EWOULDBLOCK) throw LockBusyError(fmt::format("Файл \"{}\" занят другим процессом", path.string()));
      Fail("Не удалось заблокировать файл \"{}\": {}", path.string(), std::strerror(err));
    }
    // The holder may have replaced the file (a rewrite renames a new file over it) while this
    // process waited on the old one: the lock counts only on the file the name now stands for.
    struct stat held {}, named {};
    if (::fstat(fd_, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return;
    ::close(fd_);
    // The lock ends with the close; the loop then opens whatever file the name now stands for and
    // locks again.
    fd_ = -1;
  }
}

std::unique_ptr<LockedFile> LockedFile::OpenForReading(const std::filesystem::path& path) {
  // The private default constructor takes no lock; the object only holds the descriptor.
  std::unique_ptr<LockedFile> file(new LockedFile());
  file->path_ = path;
  file->fd_ = OpenDataFile(path, O_RDONLY);
  return file;
}

LockedFile::~LockedFile() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

int64_t LockedFile::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("Не удалось прочитать файл \"{}\": {}", path_.string(), std::strerror(errno));
  return static_cast<int64_t>(st.st_size);
}

int64_t LockedFile::LinkCount() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("Не удалось прочитать файл \"{}\": {}", path_.string(), std::strerror(errno));
  return static_cast<int64_t>(st.st_nlink);
}

size_t LockedFile::ReadAt(int64_t offset, void* data, size_t size) const {
  size_t done = 0;
  while (done < size) {
    // pread leaves the file offset untouched; short reads are continued, and 0 means end of file
    // and stops with fewer bytes.
    const ssize_t n = ::pread(fd_, static_cast<char*>(data) + done, size - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Не удалось прочитать файл \"{}\": {}", path_.string(), std::strerror(errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void LockedFile::WriteAt(int64_t offset, const void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(fd_, static_cast<const char*>(data) + done, size - done, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes would loop forever, so it is reported as no space left.
    if (n <= 0) Fail("Не удалось записать файл \"{}\": {}", path_.string(), std::strerror(n < 0 ? errno : ENOSPC));
    done += static_cast<size_t>(n);
  }
}

void LockedFile::Truncate(int64_t size) {
  // Grows the file with zero bytes or cuts it to size.
  if (::ftruncate(fd_, size) != 0) Fail("Не удалось записать файл \"{}\": {}", path_.string(), std::strerror(errno));
}

void LockedFile::Sync() {
  // fdatasync flushes the data and the metadata needed to read it back, such as the size, but not
  // the times.
  if (::fdatasync(fd_) != 0) Fail("Не удалось записать файл \"{}\": {}", path_.string(), std::strerror(errno));
}

void LockedFile::RenameTo(const std::filesystem::path& target) {
  // Renames by name: the descriptor and its flock stay on the same file, which now sits under
  // target, and path_ changes only after rename succeeded.
  if (::rename(path_.c_str(), target.c_str()) != 0) Fail("{}", std::strerror(errno));
  path_ = target;
}

std::optional<int64_t> UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  // Checks ranges only; timegm reads the fields as UTC. Example: 2000-01-01 00:00:00 gives tm_year
  // 100, tm_mon 0 and 946684800.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 60)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<int64_t>(timegm(&tm));
}

std::string LocalTimeText(int64_t utc_seconds) {
  const auto t = static_cast<std::time_t>(utc_seconds);
  std::tm tm{};
  // localtime_r applies the process time zone; a moment it cannot convert gives an empty text.
  if (!localtime_r(&t, &tm)) return {};
  char text[32];
  // strftime returns 0 when the result does not fit, which gives an empty text.
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return std::string(text, n);
}

void SetFileTimes(const std::filesystem::path& path, int64_t utc_seconds) {
  struct timespec times[2];
  // Access and modification time both get the moment, with no fraction of a second.
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(utc_seconds);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  // Flag 0 follows a link at path, so the target's times change.
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    Fail("Не удалось установить время файла \"{}\": {}", path.string(), std::strerror(errno));
}

std::optional<int64_t> FileModifiedTime(const std::filesystem::path& path) {
  struct stat st {};
  // stat follows links; a missing file gives nullopt, and only whole seconds are returned.
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtim.tv_sec);
}

}  // namespace kelmora::support
