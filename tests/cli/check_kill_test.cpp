// `stakes check` and `regulars test` killed at any moment leave the rules, the stakes and the rating
// in step: the next start shows the rating as it stood plus every stake checked on file, each
// counted once, and every rule counts exactly the stakes it made (a test that never committed made
// none). The kills are real: the command runs as a process of its own and gets SIGKILL.
//
// The kill moments fall inside the run on any machine: each round waits until the command is in
// the phase it aims at (its journal file has appeared), then kills after a random part of that
// phase as measured by an unkilled run on the same machine.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "cli/cli_process.h"
#include "cli/cli_runner.h"
#include "common/rating_sums.h"
#include "common/script_golden.h"
#include "common/temp_dir.h"
#include "shell/recording_host.h"
#include "shell/regulars_state.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "stakes/rating.h"
#include "stakes/regulars.h"
#include "support/files.h"

namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whether the process has ended (it is left to WaitKelmora to collect).
bool Ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until the file exists or the process ends; true when the file appeared first.
bool WaitForFile(pid_t pid, const fs::path& file) {
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  while (Clock::now() < deadline) {
    if (fs::exists(file)) return true;
    if (Ended(pid)) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// Waits until the file is gone or the process ends.
void WaitForNoFile(pid_t pid, const fs::path& file) {
  while (fs::exists(file) && !Ended(pid)) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

std::chrono::microseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

class CheckKill : public ::testing::Test {
 protected:
  void SetUp() override {
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", GoldenArchive(Draws));
    // Cost 1; 2 matches win 3, 3 win 20, 4 win 500: profits of every sign.
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                             std::string("[STAKES]\r\nCost=1\r\nProfits=3\r\nProfit_0_Overlap=2\r\nProfit_0_Profit=3\r\n"
                                         "Profit_1_Overlap=3\r\nProfit_1_Profit=20\r\nProfit_2_Overlap=4\r\n"
                                         "Profit_2_Profit=500\r\n"));
  }

  // A start of the program (the window's: the stakes file, the rating, the rules page shown): it
  // recovers what a kill left. Fails the test on any message.
  struct Started {
    stakes::TRatingsArray Rating;
    stakes::TTablesArray Rules;
  };
  Started Start() {
    shell::RecordingHost host;
    shell::SessionOptions options;
    options.DataDir = dir_.Path();
    shell::Session session(host, options);
    session.Create();
    session.Initialise();
    EXPECT_TRUE(host.Messages.empty()) << host.Messages.front().Text;
    session.Regulars().Show();
    return {session.Stakes().Rating(), session.Regulars().Tables()};
  }

  // Replaces the stakes file with `count` unchecked stakes of draws in the archive, in 8 names.
  void WriteUncheckedStakes(int count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * stakes::StakeRecSize);
    std::mt19937 random(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
      const auto comb = lottery::MakeComb(7 + random() % 8, 7 + random() % 8, 7 + random() % 8, 7 + random() % 8);
      const auto rec = stakes::MakeStake(lottery::StakeManual, 1 + static_cast<int32_t>(random() % Draws), comb,
                                         "Ставка " + std::to_string(i % 8), 4096, lottery::TConfigData{});
      stakes::EncodeStake(rec, bytes.data() + static_cast<size_t>(i) * stakes::StakeRecSize);
    }
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.lsk", bytes);
  }

  // What the last run printed.
  std::string Log() const { return support::ReadFileText(dir_ / "run.log"); }

  static constexpr int Draws = 1000;
  // In memory: a kill keeps what reached the page cache alike, and a disk's flushes would stretch
  // the saves over most of the run.
  TempDir dir_{TempDir::InMemory()};
};

TEST_F(CheckKill, AKilledStakesCheckLosesNothingOfTheRatingAndCountsNothingTwice) {
  constexpr int StakesPerRound = 12000;
  const auto journal = dir_ / "Kelmora_4r32.lrj";
  const std::vector<std::string> check = {"--data-dir", dir_.Path().string(), "stakes", "check"};
  // An unkilled run: how long the checks take here, from the journal's start to the end.
  WriteUncheckedStakes(StakesPerRound);
  auto before = SumsOf(Start().Rating);
  pid_t pid = SpawnKelmora(check, dir_ / "run.log");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForFile(pid, journal)) << Log();
  const auto started = Clock::now();
  ASSERT_EQ(WaitKelmora(pid), 0) << Log();
  const auto run = Since(started);
  ASSERT_EQ(SumsOf(Start().Rating), WithChecked(before, StakesOnFile(dir_.Path()), 0));

  std::mt19937 random(20261213);
  int journal_only = 0;  // kills that met checks only the journal held
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    WriteUncheckedStakes(StakesPerRound + round);
    before = SumsOf(Start().Rating);
    pid = SpawnKelmora(check, dir_ / "run.log");
    ASSERT_GT(pid, 0);
    if (WaitForFile(pid, journal)) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(run.count() / 10 + random() % static_cast<uint64_t>(run.count() * 7 / 10 + 1)));
      ::kill(pid, SIGKILL);
    }
    const int code = WaitKelmora(pid);
    EXPECT_TRUE(code == 128 + SIGKILL || code == 0) << code << "\n" << Log();
    const auto at_kill = StakesOnFile(dir_.Path());
    if (fs::exists(journal) &&
        SumsOf(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr)) != WithChecked(before, at_kill, 0))
      ++journal_only;
    // The start completes a checked record whose write the kill cut short (it never changes another).
    const auto rating = Start().Rating;
    const auto recs = StakesOnFile(dir_.Path());
    ASSERT_EQ(recs.size(), at_kill.size());
    for (size_t i = 0; i < recs.size(); ++i)
      if (!(recs[i] == at_kill[i])) {
        EXPECT_TRUE(at_kill[i].Checked && recs[i].Checked) << i;
      }
    EXPECT_TRUE(CheckedRecordsWhole(recs));
    ASSERT_EQ(SumsOf(rating), WithChecked(before, recs, 0));
    EXPECT_FALSE(fs::exists(journal));
  }
  // How many met the checks mid-way depends on the machine, but most kills must.
  EXPECT_GE(journal_only, 6) << "the checks took " << run.count() << " µs";
}

TEST_F(CheckKill, AKilledRegularsTestLeavesRulesStakesAndRatingInStep) {
  constexpr int Rules = 24, Tests = Draws - 1;
  std::vector<std::string> test = {"--data-dir", dir_.Path().string(), "regulars", "test", "--tests",
                                   std::to_string(Tests)};
  for (int r = 0; r < Rules; ++r) {
    const std::string name = "Правило " + std::to_string(r);
    std::vector<std::string> add = {"regulars", "add", "--name", name, "--step", std::to_string(r % 7 - 3)};
    if (r % 3 == 0) {
      add.push_back("--last-draw");
    } else {
      add.insert(add.end(), {"--start", std::to_string(7 + r % 8) + ";8;9;10"});
    }
    ASSERT_EQ(RunKelmora(dir_.Path(), add).Code, 0) << name;
    test.push_back(name);
  }
  const auto rules_journal = dir_ / "Kelmora_4r32.ltj", rating_journal = dir_ / "Kelmora_4r32.lrj";

  // An unkilled run: how long its stakes take to be made, and then checked.
  auto before = Start();
  pid_t pid = SpawnKelmora(test, dir_ / "run.log");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForFile(pid, rules_journal)) << Log();
  auto started = Clock::now();
  WaitForNoFile(pid, rules_journal);
  const auto appending = Since(started);
  ASSERT_TRUE(WaitForFile(pid, rating_journal)) << Log();
  started = Clock::now();
  ASSERT_EQ(WaitKelmora(pid), 0) << Log();
  const auto checking = Since(started);
  ASSERT_EQ(StakesOnFile(dir_.Path()).size(), static_cast<size_t>(Rules * Tests));

  std::mt19937 random(20261214);
  int mid_append = 0, journal_only = 0;  // kills that met half the stakes made, or checks only the journal held
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.lsk", std::string());
    before = Start();
    const auto before_rating = SumsOf(before.Rating);
    pid = SpawnKelmora(test, dir_ / "run.log");
    ASSERT_GT(pid, 0);
    // Even rounds aim at the stakes being made, odd ones at their check.
    const bool at_append = round % 2 == 0;
    if (WaitForFile(pid, at_append ? rules_journal : rating_journal)) {
      const auto phase = at_append ? appending : checking;
      // Past its first tenth, before its last fifth.
      std::this_thread::sleep_for(std::chrono::microseconds(phase.count() / 10 +
                                                            random() % static_cast<uint64_t>(phase.count() * 7 / 10 + 1)));
      ::kill(pid, SIGKILL);
    }
    const int code = WaitKelmora(pid);
    EXPECT_TRUE(code == 128 + SIGKILL || code == 0) << code << "\n" << Log();
    const auto at_kill = StakesOnFile(dir_.Path());
    if (fs::exists(rules_journal) && !at_kill.empty() && at_kill.size() < static_cast<size_t>(Rules * Tests))
      ++mid_append;
    if (fs::exists(rating_journal) &&
        SumsOf(stakes::ReadRatingFile(dir_ / "Kelmora_4r32.lrt", nullptr)) != WithChecked(before_rating, at_kill, 0))
      ++journal_only;

    const auto after = Start();
    EXPECT_FALSE(fs::exists(rules_journal));
    EXPECT_FALSE(fs::exists(rating_journal));
    const auto recs = StakesOnFile(dir_.Path());
    EXPECT_TRUE(CheckedRecordsWhole(recs));
    // Every stake of the test, or none.
    ASSERT_TRUE(recs.empty() || recs.size() == static_cast<size_t>(Rules * Tests)) << recs.size();
    ASSERT_EQ(after.Rules.size(), before.Rules.size());
    for (size_t r = 0; r < after.Rules.size(); ++r) {
      int made = 0;
      lottery::TComb last = before.Rules[r].LastComb;
      for (const auto& rec : recs) {
        if (rec.Name != after.Rules[r].Name) continue;
        ++made;
        last = rec.Values;
      }
      EXPECT_EQ(after.Rules[r].Count, before.Rules[r].Count + made) << after.Rules[r].Name;
      EXPECT_EQ(after.Rules[r].LastComb, last) << after.Rules[r].Name;
    }
    ASSERT_EQ(SumsOf(after.Rating), WithChecked(before_rating, recs, 0));
  }
  EXPECT_GE(mid_append, 3) << "the stakes took " << appending.count() << " µs";
  EXPECT_GE(journal_only, 3) << "the checks took " << checking.count() << " µs";
}

}  // namespace
}  // namespace kelmora::testing
