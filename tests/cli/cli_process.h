#pragma once
// Runs the real command-line program as a process of its own, for tests that signal or kill it.

#include <filesystem>
#include <string>
#include <vector>

#include "common/run_program.h"

namespace kelmora::testing {

// Starts KELMORA_CLI_PATH with args; its output and errors go to `log`. -1 when it could not start.
inline pid_t SpawnKelmora(const std::vector<std::string>& args, const std::filesystem::path& log) {
  return SpawnProgram(KELMORA_CLI_PATH, args, environ, log, false);
}

// The exit code, or 128 + the signal that ended the process; -1 when it cannot be waited for.
inline int WaitKelmora(pid_t pid) { return WaitProgram(pid); }

}  // namespace kelmora::testing
