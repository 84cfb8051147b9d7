#pragma once
// Copies of a data folder taken while a command runs, each what a kill at that moment would leave
// (a kill keeps what the program wrote to the system, so a copy of the files is exactly that). A
// test takes one at every Host::ProcessEvents (the status texts and the loops call it), then starts
// the program on each copy and checks that the start finds the files consistent.

#include <filesystem>
#include <memory>
#include <vector>

#include "common/temp_dir.h"

namespace kelmora::testing {

class FolderSnapshots {
 public:
  // Copies the files of the folder (not its subfolders).
  void Take(const std::filesystem::path& folder) {
    auto copy = std::make_unique<TempDir>(TempDir::InMemory());
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), copy->Path() / entry.path().filename());
    }
    copies_.push_back(std::move(copy));
  }
  size_t Size() const { return copies_.size(); }
  const std::filesystem::path& operator[](size_t i) const { return copies_[i]->Path(); }

 private:
  std::vector<std::unique_ptr<TempDir>> copies_;
};

}  // namespace kelmora::testing
