// The stakes file as the guard against a second copy: held open with exclusive access for the run.

#include <unistd.h>

#include <fmt/format.h>

#include "shell/regulars_state.h"
#include "shell/session.h"
#include "stakes/stakes_file.h"
#include "stakes/systems.h"
#include "support/error.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/text.h"

namespace kelmora::shell {

namespace {

std::string DataFolderText(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(folder, ec);
  return (ec ? folder : absolute).lexically_normal().string();
}

}  // namespace

std::filesystem::path Session::StakesPath() const { return DataPath(fmt::format("{}.lsk", ProgramName)); }

namespace {

// "процесс 1234 (kelmora)" for each process holding the lock of the file, or a plain "другая программа".
std::string HolderText(const std::filesystem::path& file) {
  std::vector<std::string> holders;
  for (const long pid : support::FileLockHolders(file)) {
    const std::string name = support::ProcessName(pid);
    holders.push_back(name.empty() ? fmt::format("процесс {}", pid) : fmt::format("процесс {} ({})", pid, name));
  }
  return holders.empty() ? std::string("другая программа") : support::Join(holders, ", ");
}

bool FolderWritable(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

}  // namespace

std::optional<std::string> Session::LockDataFolder(std::chrono::milliseconds wait,
                                                   const std::function<void(const std::string&)>& waiting) {
  if (stakes_file_ && !stakes_read_only_) return std::nullopt;
  stakes_file_.reset();
  stakes_read_only_ = false;
  stakes_unreadable_ = false;
  stakes_refused_ = false;
  std::unique_ptr<support::LockedFile> locked;
  try {
    const auto notice = [&] {
      if (waiting)
        waiting(fmt::format("Папка данных \"{}\" занята: с ней работает {}. Ожидание до {} мс...",
                            DataFolderText(options_.DataDir), HolderText(StakesPath()), wait.count()));
    };
    locked = std::make_unique<support::LockedFile>(StakesPath(), wait, notice);
  } catch (const support::LockBusyError&) {
    return fmt::format(
        "Папка данных \"{}\" занята: с ней уже работает другая копия программы или другая команда "
        "kelmora ({}). Одновременно с одной папкой данных может работать только одна программа.",
        DataFolderText(options_.DataDir), HolderText(StakesPath()));
  } catch (const support::NotRegularFileError& e) {
    stakes_refused_ = true;
    return fmt::format("Файл ставок в папке данных \"{}\" не будет открыт: {}", DataFolderText(options_.DataDir),
                       e.what());
  } catch (const std::exception& e) {
    if (!FolderWritable(options_.DataDir))
      return fmt::format("Нет доступа на запись к папке данных \"{}\": {}", DataFolderText(options_.DataDir),
                         e.what());
    return fmt::format("Файл ставок в папке данных \"{}\" не удалось открыть: {}", DataFolderText(options_.DataDir),
                       e.what());
  }
  // Only the holder of the lock writes here, so every temporary of a process that is gone is stale.
  support::RemoveStaleTemporaries(options_.DataDir);
  support::RemoveStaleTemporaries(options_.DataDir / "Prefetchs");
  support::RemoveStaleTemporaries(options_.DataDir / stakes::SystemsFolderName);
  // The fixed name earlier versions rewrote the stakes file through; only a killed rewrite leaves it.
  std::error_code ec;
  std::filesystem::remove(DataPath(fmt::format("{}.~tmp", ProgramName)), ec);
  try {
    stakes_file_ = std::make_unique<stakes::TStakesFile>(std::move(locked));
  } catch (const std::exception& e) {
    // The lock went with the file that could not be read: nothing may be written now.
    host_.ShowError(fmt::format("Ошибка чтения файла ставок!\r\r{}", e.what()));
    stakes_unreadable_ = true;
    return fmt::format("Файл ставок в папке данных \"{}\" не удалось прочитать.", DataFolderText(options_.DataDir));
  }
  // A regulars batch that a kill cut short is finished or undone before anything reads the rules.
  Regulars().RecoverInterruptedBatch();
  return std::nullopt;
}

std::optional<std::string> Session::OpenStakesFileForReading() {
  if (stakes_file_) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(StakesPath(), ec))) return std::nullopt;
  try {
    stakes_file_ = std::make_unique<stakes::TStakesFile>(support::LockedFile::OpenForReading(StakesPath()));
    stakes_read_only_ = true;
  } catch (const std::exception& e) {
    return fmt::format("Ошибка чтения файла ставок!\r\r{}", e.what());
  }
  return std::nullopt;
}

bool Session::OpenStakesFile() {
  if (stakes_file_) return true;
  const auto problem = LockDataFolder(std::chrono::milliseconds(0));
  if (!problem) return true;
  if (stakes_unreadable_) return false;  // reported as such; the program goes on without stakes
  if (stakes_refused_) {
    // A link or a device in place of the file: the program goes on without stakes, touching nothing.
    host_.ShowError(fmt::format("Ошибка чтения файла ставок!\r\r{}", *problem));
    return false;
  }
  terminate_requested_ = true;
  host_.ShowError(fmt::format("Невозможно получить монопольный доступ к файлам данных!\r\r{}\r\rПрограмма будет "
                              "закрыта!",
                              *problem));
  return false;
}

void Session::CloseStakesFile() {
  if (!stakes_file_) return;
  BusyGuard status(*this, "Сохранение файла ставок...", Busy::No);
  Reported("Ошибка записи в файл ставок!", [&] { stakes_file_.reset(); });
}

}  // namespace kelmora::shell
