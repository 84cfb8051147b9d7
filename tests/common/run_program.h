#pragma once
// Runs a program of the project as its own process with a changed environment, and keeps what it
// printed: for the rules that depend on where the executable lies and on the environment.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kelmora::testing {

struct ProgramResult {
  int Code = -1;       // the exit code; 128 + the signal; -1 when it could not start
  std::string Output;  // standard output and errors together
};

// Starts `program` with `args` and the environment `envp`; its output and errors go to `log`, its
// input comes from /dev/null when `null_input`. -1 when it could not start.
inline pid_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args, char** envp,
                          const std::filesystem::path& log, bool null_input) {
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (null_input) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The exit code, or 128 + the signal that ended the process; -1 when it cannot be waited for.
inline int WaitProgram(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// `env` changes the inherited environment: a value sets the variable, nullopt removes it.
inline ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const std::map<std::string, std::optional<std::string>>& env,
                                const std::filesystem::path& log) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [name, value] : env)
    if (value) vars.push_back(name + "=" + *value);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  ProgramResult result;
  const pid_t pid = SpawnProgram(program, args, envp.data(), log, true);
  if (pid < 0) return result;
  result.Code = WaitProgram(pid);
  std::ifstream in(log, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  result.Output = text.str();
  return result;
}

}  // namespace kelmora::testing
