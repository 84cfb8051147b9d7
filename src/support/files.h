#pragma once
// Whole-file reading and safe whole-file writing. A file rewritten whole goes to a temporary file
// beside it that is renamed over the old one, so a failed save never loses the previous content.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora::support {

// True when path names an existing file that is not a folder.
bool FileExists(const std::filesystem::path& path);

// The whole file as bytes. Throws Error with the system's reason when it cannot be read
// ("Не удалось открыть файл \"<path>\": <reason>"; likewise "прочитать").
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// The same for a file that may hold at most max_bytes: a larger one is refused before it is read
// ("Файл \"<path>\" слишком велик (<size> байт; допустимо не более <max> байт)").
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, int64_t max_bytes);
std::string ReadFileText(const std::filesystem::path& path, int64_t max_bytes);
// The message of a file beyond its limit.
std::string TooLargeText(const std::filesystem::path& path, int64_t size, int64_t max_bytes);
std::string ReadFileText(const std::filesystem::path& path);  // bytes as they are (no conversion)

// Writes the bytes to a temporary file beside path ("<name>.tmp-<pid>-<n>", unique to this process
// and write, so two writers never share one), flushes it to disk and renames it over path (a
// replaced file keeps its permissions). Throws Error on failure; the old file is then unchanged and
// the temporary file removed.
void WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size);
// Who may read the written file: Keep gives a replaced file its old permissions (a new one the
// usual ones); OwnerOnly makes it readable and writable by its owner alone, from its creation on.
enum class FileAccess { Keep, OwnerOnly };
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access);
// Now flushes the file and the rename to disk before returning; Later leaves both to the system, for
// a file rewritten again and again whose every version need not outlive a power cut (a killed
// process still leaves the old or the new content whole).
enum class FileFlush { Now, Later };
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access, FileFlush flush);
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
void WriteFileAtomic(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// The same with the content given piece by piece, so that a large file needs no copy of itself in
// memory: `produce` calls the writer it is given as often as it likes. An exception of `produce`
// leaves the old file as it was, like a failed write.
using TFileWriter = std::function<void(const void* data, size_t size)>;
void WriteFileAtomic(const std::filesystem::path& path, const std::function<void(const TFileWriter&)>& produce,
                     FileAccess access, FileFlush flush);

// The temporary name the next WriteFileAtomic of path in this process will use (for tests that
// must put something in its way).
std::filesystem::path NextTemporaryPath(const std::filesystem::path& path);
// A fresh temporary name beside path in the same scheme, for a writer that makes its temporary file
// itself (RemoveStaleTemporaries removes it after a killed run just the same).
std::filesystem::path TakeTemporaryPath(const std::filesystem::path& path);
// Whether a file name is a temporary name of WriteFileAtomic; sets *pid to the writer's process.
bool IsTemporaryName(std::string_view file_name, long* pid);
// Removes the temporaries in folder (not its subfolders) that WriteFileAtomic left behind in a
// process that no longer runs (a killed save). Returns how many were removed; never throws.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Lines of a text (bytes), split at "\n" with a trailing "\r" removed from each line; a final
// empty line after the last "\n" is not returned.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace kelmora::support
