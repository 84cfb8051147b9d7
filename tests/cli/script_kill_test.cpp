// A script test killed at any moment loses nothing of the rating: the next start shows the rating
// as it stood when the run began plus every stake checked during the run, each counted once. A
// run ended by SIGTERM or SIGHUP ends as a stop does, with the rating whole.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "cli/cli_process.h"
#include "cli/cli_runner.h"
#include "common/rating_sums.h"
#include "common/script_golden.h"
#include "common/temp_dir.h"
#include "shell/recording_host.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "stakes/rating.h"
#include "stakes/stakes_file.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;

// The stakes records of the file.
std::vector<stakes::TStakeRec> Stakes(const fs::path& dir) { return StakesOnFile(dir); }

class ScriptKill : public ::testing::Test {
 protected:
  void SetUp() override {
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", GoldenArchive(400));
    support::WriteFileAtomic(dir_ / "s.lsc",
                             std::string("FULL:0#FIRST|TSD1#NUMS:10-300;10#LMV:1-20;1#SF:1| | | | | | |kill\r\n"
                                         "FULL:0#LAST|TMF1#SUMS:20-200;20#CMV:1-4;1#SF:1| | | | | | |k2\r\n"));
    // A rating to start from.
    ASSERT_EQ(RunKelmora(dir_.Path(), {"script", "test", (dir_ / "s.lsc").string(), "--tests", "1"}).Code, 0);
  }

  // The rating a start of the program shows (the window's start: the stakes file, then the rating).
  stakes::TRatingsArray StartAndReadRating() {
    shell::RecordingHost host;
    shell::SessionOptions options;
    options.DataDir = dir_.Path();
    shell::Session session(host, options);
    session.Create();
    session.Initialise();
    // A run writes its stakes many records at a time: a kill may cut that write inside a record,
    // which the start drops and says so. Nothing else may be reported.
    for (const auto& m : host.Messages)
      EXPECT_EQ(m.Text, "Последняя запись файла ставок записана не полностью и удалена, остальные ставки сохранены!");
    return session.Stakes().Rating();
  }

  // Starts a test of `passes` passes and waits until it has made stakes (so a signal meets the run).
  pid_t StartRun(size_t stakes_before, int passes = 10) {
    const pid_t pid = SpawnKelmora({"--data-dir", dir_.Path().string(), "script", "test", (dir_ / "s.lsc").string(),
                                    "--tests", std::to_string(passes), "--check-on-line", "on"},
                                   dir_ / "run.log");
    EXPECT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline &&
           fs::file_size(dir_ / "Kelmora_4r32.lsk") <= stakes_before * stakes::StakeRecSize) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pid;
  }

  // In memory: a kill keeps what reached the page cache alike, and the disk's flushes would take
  // most of a pass, so that kills would mostly meet the saves between passes.
  TempDir dir_{TempDir::InMemory()};
};

TEST_F(ScriptKill, AKilledRunLosesNothingAndCountsNothingTwice) {
  // How long a whole run takes here (the sanitizer builds are slower), from its first stake on.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(WaitKelmora(StartRun(Stakes(dir_.Path()).size())), 0);
  const auto run_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937 random(20261213);
  int mid_run = 0;  // kills that met a run with checks not yet in the rating file
  for (int round = 0; round < 20; ++round) {
    const RatingSums before = SumsOf(StartAndReadRating());
    const size_t stakes_before = Stakes(dir_.Path()).size();
    for (const auto& rec : Stakes(dir_.Path())) ASSERT_TRUE(rec.Kind == 0 || rec.Checked);
    const pid_t pid = StartRun(stakes_before);
    // Anywhere in the run: early, mid-pass, at a pass's save.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<uint64_t>(run_us.count() * 4 / 5 + 1)));
    ::kill(pid, SIGKILL);
    const int code = WaitKelmora(pid);
    EXPECT_TRUE(code == 128 + SIGKILL || code == 0) << code;

    // Before the start: whatever the run checked, as the stakes file holds it.
    RatingSums expected = before;
    const auto recs = Stakes(dir_.Path());
    int checked_in_run = 0;
    for (size_t i = stakes_before; i < recs.size(); ++i) {
      if (recs[i].Kind != 0 && recs[i].Checked) {
        Add(expected, recs[i]);
        ++checked_in_run;
      }
    }
    if (fs::exists(dir_ / "Kelmora_4r32.lrj") &&
        SumsOf(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr)) != expected)
      ++mid_run;
    const RatingSums after = SumsOf(StartAndReadRating());
    // The start completes a checked record whose write the kill cut short.
    const auto repaired = Stakes(dir_.Path());
    EXPECT_TRUE(CheckedRecordsWhole(repaired));
    expected = WithChecked(before, repaired, stakes_before);
    ASSERT_EQ(after, expected) << "round " << round << ", " << checked_in_run << " checked in the run";
    EXPECT_FALSE(fs::exists(dir_ / "Kelmora_4r32.lrj")) << "round " << round;
    // The stakes the run left unchecked are checked (and counted) by the next start's check.
    ASSERT_EQ(RunKelmora(dir_.Path(), {"stakes", "check"}).Code, 0);
  }
  // Some kills must have met checks that only the journal held (how many depends on the machine).
  EXPECT_GE(mid_run, 3);
}

TEST_F(ScriptKill, SigtermAndSighupEndTheRunAsAStopWithTheRatingWhole) {
  for (const auto& [signal, code] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
    const RatingSums before = SumsOf(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr));
    const size_t stakes_before = Stakes(dir_.Path()).size();
    // Long enough that the signal always meets the run, however fast the machine.
    const pid_t pid = StartRun(stakes_before, 300);
    ::kill(pid, signal);
    EXPECT_EQ(WaitKelmora(pid), code);
    // The rating file itself is whole: no journal left to finish its work.
    EXPECT_FALSE(fs::exists(dir_ / "Kelmora_4r32.lrj"));
    RatingSums expected = before;
    const auto recs = Stakes(dir_.Path());
    for (size_t i = stakes_before; i < recs.size(); ++i)
      if (recs[i].Kind != 0 && recs[i].Checked) Add(expected, recs[i]);
    EXPECT_EQ(SumsOf(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr)), expected);
  }
}

}  // namespace
}  // namespace kelmora::testing
