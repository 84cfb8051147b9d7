/*
 * Reads whole files through plain descriptors and writes whole files by the temporary-and-rename
 * scheme. WriteFileAtomic reserves a number from temporary_counter, then WriteTemporary creates a
 * fresh file beside the target and streams the content into it through the writer handed to
 * produce, flushing it when asked. The caller then renames it over the target and, for
 * FileFlush::Now, flushes the folder as well. NextTemporaryPath and TakeTemporaryPath build names
 * from the same counter and TemporaryPath; IsTemporaryName parses that shape back so
 * RemoveStaleTemporaries can delete what a dead process left.
 */
#include "support/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>

#include "support/error.h"

// The file calls are POSIX (open, fsync, rename); a Windows build replaces this file's internals
// with the Win32 equivalents (FlushFileBuffers, MoveFileEx with MOVEFILE_REPLACE_EXISTING).

namespace kelmora::support {
namespace {

// Turns an errno value into its standard text for the messages built by FailFile.
std::string Reason(int error) { return std::generic_category().message(error); }

// Never returns, so each caller relies on it to leave the function after a failed call.
[[noreturn]] void FailFile(const char* what, const std::filesystem::path& path, int error) {
  Fail("Не удалось {} файл \"{}\": {}", what, path.string(), Reason(error));
}

// Closes the descriptor on every path out of a function.
class Descriptor {
 public:
  // Takes ownership of fd; a negative value from a failed open is held as well and never closed,
  // so callers check Get() right after construction.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Hands the descriptor out and leaves -1, so the destructor no longer closes it; WriteTemporary
  // uses this to close the file itself and check the result.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Shared by every thread of the process; the atomic increment gives each write its own number, so
// two concurrent writes of one path never pick the same temporary name.
std::atomic<unsigned> temporary_counter{0};

// Appends to the whole name instead of replacing the extension: "data.bin" in process 4242 with n
// 3 becomes "data.bin.tmp-4242-3" in the same folder, so the later rename stays on one file
// system.
std::filesystem::path TemporaryPath(const std::filesystem::path& path, unsigned n) {
  std::filesystem::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
  return temp;
}

// Signal 0 only checks for the process: success, or EPERM for a process of another user, both mean
// it runs. A pid of 0 or below is never probed, so kill never addresses a process group.
bool ProcessRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Retries an open cut short by a signal and always adds O_CLOEXEC, so no descriptor leaks into a
// program started by fork and exec.
int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(name, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void WriteTemporary(const std::filesystem::path& target, const std::filesystem::path& temp,
                    const std::function<void(const TFileWriter&)>& produce, FileAccess access, FileFlush flush) {
  // A fresh file, never one reached through whatever (a link, say) was left at the temporary name.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) FailFile("создать", temp, errno);
  const bool owner_only = access == FileAccess::OwnerOnly;
  // O_EXCL with O_NOFOLLOW fails rather than open anything that appeared at the name after the
  // unlink; the creation mode is still reduced by the process umask.
  Descriptor fd(OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, owner_only ? 0600 : 0666));
  if (fd.Get() < 0) FailFile("создать", temp, errno);
  struct stat old_stat;
  if (owner_only) {
    // Whatever the old file allowed: its content is not for other users.
    if (::fchmod(fd.Get(), 0600) != 0) FailFile("создать", temp, errno);
  } else if (::stat(target.c_str(), &old_stat) == 0 && S_ISREG(old_stat.st_mode)) {
    // A replaced file keeps its permissions.
    (void)::fchmod(fd.Get(), old_stat.st_mode & 07777);
  }
  // Each writer call loops until all its bytes are out, because write may take fewer than asked;
  // an interrupted call is retried and any other failure throws out of produce into
  // WriteFileAtomic's cleanup.
  produce([&](const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t n = ::write(fd.Get(), p, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        FailFile("записать", temp, errno);
      }
      p += n;
      size -= static_cast<size_t>(n);
    }
  });
  if (flush == FileFlush::Now && ::fsync(fd.Get()) != 0) FailFile("записать", temp, errno);
  // Some file systems report write errors only at close, so its result is checked; Release first
  // keeps the destructor from closing the descriptor a second time.
  if (::close(fd.Release()) != 0) FailFile("записать", temp, errno);
}

}  // namespace

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // Any error, such as no permission, gives false instead of throwing; status follows links, so a
  // link to a file counts as a file.
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) { return ReadFileBytes(path, -1); }

std::string TooLargeText(const std::filesystem::path& path, int64_t size, int64_t max_bytes) {
  return fmt::format("Файл \"{}\" слишком велик ({} байт; допустимо не более {} байт)", path.string(), size, max_bytes);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, int64_t max_bytes) {
  Descriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
  if (fd.Get() < 0) FailFile("открыть", path, errno);
  std::vector<uint8_t> bytes;
  struct stat st;
  // The fstat size lets a too-large file be refused before any read and reserves the buffer once;
  // a reported size of 0 skips both, and the loop below reads the file anyway.
  if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (max_bytes >= 0 && st.st_size > max_bytes) throw Error(TooLargeText(path, st.st_size, max_bytes));
    bytes.reserve(static_cast<size_t>(st.st_size));
  }
  // A short read is normal; only a read of 0 ends the loop.
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailFile("прочитать", path, errno);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // A file that grows while read, or a device, is held to the limit as well.
    if (max_bytes >= 0 && static_cast<int64_t>(bytes.size()) > max_bytes)
      throw Error(TooLargeText(path, static_cast<int64_t>(bytes.size()), max_bytes));
  }
  return bytes;
}

std::string ReadFileText(const std::filesystem::path& path) { return ReadFileText(path, -1); }

std::string ReadFileText(const std::filesystem::path& path, int64_t max_bytes) {
  std::vector<uint8_t> bytes = ReadFileBytes(path, max_bytes);
  return std::string(bytes.begin(), bytes.end());
}

void WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size) {
  // The raw-buffer form keeps a replaced file's permissions and flushes to disk before returning.
  WriteFileAtomic(path, std::string_view(static_cast<const char*>(data), size), FileAccess::Keep);
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access) {
  WriteFileAtomic(path, bytes, access, FileFlush::Now);
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access, FileFlush flush) {
  WriteFileAtomic(path, [bytes](const TFileWriter& write) { write(bytes.data(), bytes.size()); }, access, flush);
}

void WriteFileAtomic(const std::filesystem::path& path, const std::function<void(const TFileWriter&)>& produce,
                     FileAccess access, FileFlush flush) {
  // The post-increment reserves this write's number before any file exists, so no later step can
  // hand the same name out again.
  const std::filesystem::path temp = TemporaryPath(path, temporary_counter++);
  try {
    WriteTemporary(path, temp, produce, access, flush);
    // The rename swaps path in one step: a reader sees the old file or the complete new one, never
    // a partial one.
    if (::rename(temp.c_str(), path.c_str()) != 0) FailFile("заменить", path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    // Any failure, an exception from produce included, removes the temporary file first; the
    // unlink result is ignored because the original error is the one rethrown.
    throw;
  }
  if (flush == FileFlush::Later) return;
  // Make the rename itself durable; a failure here leaves a complete file either way.
  std::filesystem::path folder = path.parent_path();
  // A bare file name has an empty parent, which stands for the current folder.
  if (folder.empty()) folder = ".";
  Descriptor dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.Get() >= 0) (void)::fsync(dir.Get());
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}

void WriteFileAtomic(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}

std::filesystem::path NextTemporaryPath(const std::filesystem::path& path) {
  // Reads the counter without advancing it, so unless another thread writes first, the next
  // WriteFileAtomic in this process takes exactly this name.
  return TemporaryPath(path, temporary_counter.load());
}

std::filesystem::path TakeTemporaryPath(const std::filesystem::path& path) {
  // Advances the counter like a write does, so WriteFileAtomic in this process never produces the
  // returned name.
  return TemporaryPath(path, temporary_counter++);
}

bool IsTemporaryName(std::string_view name, long* pid) {
  // "<name>.tmp-<pid>-<n>" with both numbers in decimal digits only.
  const size_t mark = name.rfind(".tmp-");
  // rfind takes the last ".tmp-", and mark 0 rejects a name with nothing before the suffix.
  // Example: "a.txt.tmp-12-3" gives pid_text "12", n_text "3" and *pid 12.
  if (mark == std::string_view::npos || mark == 0) return false;
  std::string_view rest = name.substr(mark + 5);
  const size_t dash = rest.find('-');
  // A dash first or last would leave one of the two numbers empty.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
  const std::string_view pid_text = rest.substr(0, dash), n_text = rest.substr(dash + 1);
  const auto digits = [](std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; };
  // The digit check refuses the leading minus that from_chars for long would accept.
  if (!digits(pid_text) || !digits(n_text)) return false;
  long value = 0;
  // A pid too large for long fails here, and the name then counts as not temporary.
  if (std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), value).ec != std::errc()) return false;
  if (pid) *pid = value;
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  // The error_code form turns a missing or unreadable folder into an empty loop instead of an
  // exception; only direct entries are visited.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code type_ec;
    if (!entry.is_regular_file(type_ec)) continue;
    long pid = 0;
    if (!IsTemporaryName(entry.path().filename().string(), &pid)) continue;
    if (pid != ::getpid() && ProcessRuns(pid)) continue;  // ours at start-up can only be stale
    std::error_code rm_ec;
    // A failed removal is neither reported nor counted.
    if (std::filesystem::remove(entry.path(), rm_ec)) ++removed;
  }
  return removed;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Example: "a\r\nb\n\nc" gives "a", "b", "", "c". The loop stops once start reaches the end, so
  // a text ending in "\n" adds no empty line and an empty text gives none.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = next;
  }
  return lines;
}

}  // namespace kelmora::support
