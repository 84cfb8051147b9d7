// The kelmora-catalog program: seed a database, serve it, stop on SIGTERM.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "net/http_client.h"
#include "net/vendor.h"

namespace {

using ::testing::HasSubstr;

// Runs the catalog program as a child process and checks what it prints and how it ends. RunToEnd
// captures the full output of a shell command. The serve tests fork, send the child's stdout into
// a pipe, and read its first line to learn where it listens, since :0 lets the system pick the
// port. Each serve test then loads or talks to that server and sends SIGTERM, checking the exit
// status and how long stopping takes.
std::string RunToEnd(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(CatalogProgram, SeedsServesAndStopsCleanlyOnSigterm) {
  kelmora::testing::TempDir dir;
  const std::string db = (dir / "c.db").string();
  EXPECT_THAT(RunToEnd(fmt::format("'{}' seed --db '{}'", KELMORA_CATALOG_PATH, db)),
              HasSubstr("8 systems and 2 scripts"));

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child's stdout goes into the pipe. _exit(127) runs only if execl could not start the
    // program.
    dup2(out[1], 1);
    close(out[0]);
    execl(KELMORA_CATALOG_PATH, KELMORA_CATALOG_PATH, "serve", "--db", db.c_str(), "--listen", "127.0.0.1:0",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* from = fdopen(out[0], "r");
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, from)) << "no output";
  const std::string first = line;
  const std::string prefix = "kelmora-catalog: listening on ";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  // The rest of the first line, up to its line break, is the base URL.
  const std::string url = first.substr(prefix.size(), first.find_last_not_of("\r\n") + 1 - prefix.size());

  const std::string answer =
      kelmora::net::HttpPostForm(url + "/scripts/sys_getlist.php", {"comblen=4", "maxnums=8", "cl_lcid=0"}, true, {});
  // Eight rows, matching the eight systems that the seed step reported.
  EXPECT_EQ(kelmora::net::ReadAnswerRows(answer).size(), 8u);

  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // After the exit, the child's last line reports that it stopped.
  ASSERT_TRUE(fgets(line, sizeof line, from));
  EXPECT_THAT(line, HasSubstr("stopped"));
  fclose(from);
}

TEST(CatalogProgram, SigtermStopsItWithinTwoSecondsUnderSlowClients) {
  kelmora::testing::TempDir dir;
  const std::string db = (dir / "c.db").string();
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execl(KELMORA_CATALOG_PATH, KELMORA_CATALOG_PATH, "serve", "--db", db.c_str(), "--listen", "127.0.0.1:0",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* from = fdopen(out[0], "r");
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, from)) << "no output";
  const std::string first = line;
  // The port is the number after the last colon of the first line.
  const int port = std::stoi(first.substr(first.rfind(':') + 1));
  // Connections that send part of a head, part of a body, or nothing.
  std::vector<int> clients;
  for (int i = 0; i < 48; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    // i % 3 splits the 48 clients evenly: 16 send nothing, 16 a cut-off head, and 16 a body of 2
    // of its 99 bytes.
    const char* sent[] = {"", "POST /scripts/sys_getlist.php HTTP/1.1\r\nHo",
                          "POST /scripts/sys_getlist.php HTTP/1.1\r\nContent-Length: 99\r\n\r\nab"};
    ::send(fd, sent[i % 3], std::strlen(sent[i % 3]), MSG_NOSIGNAL);
    clients.push_back(fd);
  }
  usleep(200 * 1000);
  const auto start = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int fd : clients) ::close(fd);
  fclose(from);
}

TEST(CatalogProgram, RefusesPlainHttpOnAnOpenAddress) {
  kelmora::testing::TempDir dir;
  const std::string out = RunToEnd(fmt::format("'{}' serve --db '{}' --listen 0.0.0.0:0 2>&1; echo rc=$?",
                                               KELMORA_CATALOG_PATH, (dir / "c.db").string()));
  EXPECT_THAT(out, HasSubstr("loopback"));
  EXPECT_THAT(out, HasSubstr("rc=1"));
}

}  // namespace
