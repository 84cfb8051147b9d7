// What the command line does with an unreadable or contested data folder, hostile settings and
// extreme draw numbers: nothing is lost, and the exit status tells the truth.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "cli/cli_process.h"
#include "cli/cli_runner.h"
#include "common/temp_dir.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "support/files.h"
#include "support/platform.h"

namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) { return support::ReadFileBytes(p); }

// Runs fn without the right to read files it does not own: as root through the effective user
// "nobody" (root can read anything), otherwise as this user.
void Unprivileged(const std::function<void()>& fn) {
  if (::geteuid() != 0) {
    fn();
    return;
  }
  // The group is changed first, because once the effective user is no longer root setegid is no
  // longer permitted. Restoring goes in the reverse order for the same reason.
  ASSERT_EQ(::setegid(65534), 0);
  ASSERT_EQ(::seteuid(65534), 0);
  fn();
  ASSERT_EQ(::seteuid(0), 0);
  ASSERT_EQ(::setegid(0), 0);
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) { return SpawnKelmora(args, log); }
int Wait(pid_t pid) { return WaitKelmora(pid); }

// Lines in the export format for numbers first..first+count-1, all with the same date and values;
// Csv(10, 2) gives draws 10 and 11.
std::string Csv(int first, int count) {
  std::string text;
  for (int n = first; n < first + count; ++n) text += std::to_string(n) + ";\"01/01/2024\";7;8;9;10\r\n";
  return text;
}

class Reliability : public ::testing::Test {
 protected:
  CliResult Run(std::vector<std::string> args) { return RunKelmora(dir_.Path(), std::move(args)); }
  fs::path Archive() const { return dir_ / "Kelmora_4r32.ldr"; }
  void AddDraws(int from, int to) {
    for (int n = from; n <= to; ++n)
      ASSERT_EQ(Run({"draws", "add", "--number", std::to_string(n), "--values", "7;8;9;10"}).Code, 0);
  }
  // Names in the data folder that IsTemporaryName recognises, used to show that no half-written
  // file was left behind.
  std::vector<std::string> TemporariesLeft() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.Path()))
      if (support::IsTemporaryName(e.path().filename().string(), nullptr)) names.push_back(e.path().filename());
    return names;
  }
  TempDir dir_;
};

TEST_F(Reliability, AnUnreadableArchiveIsNeverWrittenOver) {
  AddDraws(1, 3);
  const auto csv = dir_ / "new.csv";
  const auto results = dir_ / "chance_results.csv";
  support::WriteFileAtomic(csv, Csv(10, 2));
  support::WriteFileAtomic(results, std::string("h\r\n05/11/2023,9,7,8,9,10\r\n"));
  // The folder, the input files and the .lsk file stay accessible, so reading the archive (mode 0)
  // is the only thing that can fail.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(csv.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(results.c_str(), 0644), 0);
  ASSERT_EQ(::chmod((dir_ / "Kelmora_4r32.lsk").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(Archive().c_str(), 0), 0);
  const auto before = Bytes(Archive());
  const std::vector<std::vector<std::string>> commands = {
      {"draws", "add", "--number", "4", "--values", "7;7;7;7"},
      {"draws", "import", csv.string()},
      {"draws", "results", results.string()},
      {"draws", "delete", "--number", "2"},
  };
  for (const auto& args : commands) {
    CliResult r;
    // Each command runs as a user that cannot read the archive, and it must fail before anything
    // is written.
    Unprivileged([&] { r = Run(args); });
    EXPECT_EQ(r.Code, 1) << args[1];
    EXPECT_NE(r.Err.find("Ошибка чтения файла тиражей!"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "") << args[1] << " did nothing, so it reports no count";
    EXPECT_EQ(Bytes(Archive()), before) << args[1];
  }
  EXPECT_TRUE(TemporariesLeft().empty());
}

TEST_F(Reliability, AWriterWaitsForTheLockAndGivesUpWithTheFolderNamed) {
  AddDraws(1, 1);
  const auto before = Bytes(Archive());
  {
    support::LockedFile other(dir_ / "Kelmora_4r32.lsk");  // as the desktop program holds it
    // --lock-wait 100 bounds the wait for the held .lsk. The error must say the folder is busy
    // ("занята") and name it.
    const auto r = Run({"--lock-wait", "100", "draws", "add", "--number", "2", "--values", "7;7;7;7"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("занята"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(dir_.Path().filename().string()), std::string::npos) << r.Err;
    EXPECT_EQ(Run({"draws", "list"}).Code, 0) << "reading needs no lock";
  }
  EXPECT_EQ(Bytes(Archive()), before);
  // Once the lock is released, the same add succeeds.
  EXPECT_EQ(Run({"draws", "add", "--number", "2", "--values", "7;7;7;7"}).Code, 0);
}

TEST_F(Reliability, TwoImportsAtOnceAreBothKeptOrOneIsRefusedNeverLost) {
  const auto a = dir_ / "a.csv";
  const auto b = dir_ / "b.csv";
  // Each round uses fresh, non-overlapping ranges, base..base+299 and base+500..base+799, so round
  // 3 uses 3001..3300 and 3501..3800, and no round can hide a loss in another.
  for (int round = 0; round < 20; ++round) {
    const int base = round * 1000 + 1;
    support::WriteFileAtomic(a, Csv(base, 300));
    support::WriteFileAtomic(b, Csv(base + 500, 300));
    // Separate processes with --data-dir really contend for the folder's lock, which threads in
    // one process would not show.
    const pid_t pa = Spawn({"--data-dir", dir_.Path().string(), "draws", "import", a.string()}, dir_ / "a.log");
    const pid_t pb = Spawn({"--data-dir", dir_.Path().string(), "draws", "import", b.string()}, dir_ / "b.log");
    ASSERT_GT(pa, 0);
    ASSERT_GT(pb, 0);
    const int ca = Wait(pa), cb = Wait(pb);
    const auto draws = lottery::LoadDrawsFile(Archive());
    const auto has = [&](int32_t n) { return lottery::FindDrawByNumber(draws, n) >= 0; };
    // A success must have put its first and last numbers in the archive; a failure may only be
    // code 1, with the busy message in that process's own log.
    for (const auto& [code, first, log] : {std::tuple{ca, base, "a.log"}, std::tuple{cb, base + 500, "b.log"}}) {
      if (code == 0) {
        EXPECT_TRUE(has(first) && has(first + 299)) << "round " << round << ": an import that said so was lost";
      } else {
        EXPECT_EQ(code, 1);
        EXPECT_NE(support::ReadFileText(dir_ / log).find("занята"), std::string::npos);
      }
    }
  }
  EXPECT_TRUE(TemporariesLeft().empty());
}

TEST_F(Reliability, AKilledSaveLeavesTheOldOrTheNewArchiveAndNoTemporaryAfterTheNextStart) {
  // A 20000-draw archive makes each later save long enough for a kill to land inside it.
  support::WriteFileAtomic(dir_ / "base.csv", Csv(1, 20000));
  ASSERT_EQ(Run({"draws", "import", (dir_ / "base.csv").string()}).Code, 0);
  const auto old_bytes = Bytes(Archive());
  support::WriteFileAtomic(dir_ / "more.csv", Csv(20001, 20000));
  support::WriteFileAtomic(dir_ / "none.csv", std::string());
  // The fixed seed makes the kill delays, 0..59999 microseconds, the same on every run.
  std::mt19937 random(12345);
  int killed_midway = 0;
  for (int round = 0; round < 100; ++round) {
    const pid_t pid =
        Spawn({"--data-dir", dir_.Path().string(), "draws", "import", (dir_ / "more.csv").string()}, dir_ / "k.log");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
    ::kill(pid, SIGKILL);
    // Wait reports a kill as 128 plus the signal number; processes that finished before the kill
    // are not counted.
    if (Wait(pid) == 128 + SIGKILL) ++killed_midway;
    const auto bytes = Bytes(Archive());
    const bool old_file = bytes == old_bytes;
    // The new archive must hold all 40000 records with the old bytes as its prefix; any other size
    // or content fails the round.
    const bool new_file = bytes.size() == 40000 * lottery::DrawRecordSize &&
                          std::equal(old_bytes.begin(), old_bytes.end(), bytes.begin());
    ASSERT_TRUE(old_file || new_file) << "round " << round << ": " << bytes.size() << " bytes";
    // The next writer removes what the killed one left behind.
    ASSERT_EQ(Run({"draws", "import", (dir_ / "none.csv").string()}).Code, 0);
    ASSERT_EQ(TemporariesLeft(), std::vector<std::string>{}) << "round " << round;
    // Puts the old archive back, so each round imports the same 20000 new draws again.
    if (new_file) support::WriteFileAtomic(Archive(), old_bytes.data(), old_bytes.size());
  }
  // At least one kill must have landed before the import finished, or the test proves nothing.
  EXPECT_GT(killed_midway, 0);
}

TEST_F(Reliability, BadViewStateOrSettingsAreWarningsAndTheCommandsOwnStatusCounts) {
  struct Case {
    const char* file;
    const char* text;
  };
  // A non-number in the view state and in the settings each give a warning on stderr, yet the add
  // still exits 0 and is saved.
  const Case cases[] = {{"Kelmora_4r32.frm", "[TFormMain]\r\nDrawsStatLen=abc\r\n"},
                        {"Kelmora_4r32.ini", "[GLOBAL]\r\nChannelSize=abc\r\n"}};
  int number = 1;
  for (const auto& c : cases) {
    support::WriteFileAtomic(dir_ / c.file, std::string(c.text));
    const auto r = Run({"draws", "add", "--number", std::to_string(number), "--values", "7;8;9;10"});
    EXPECT_EQ(r.Code, 0) << c.file << ": " << r.Err;
    EXPECT_NE(r.Err.find("Предупреждение"), std::string::npos) << r.Err;
    EXPECT_EQ(lottery::LoadDrawsFile(Archive()).size(), static_cast<size_t>(number));
    // Removing the file makes the next case see only its own bad file.
    fs::remove(dir_ / c.file);
    ++number;
  }
}

TEST_F(Reliability, HostileSettingsAreClampedIntoTheDialogsRanges) {
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                           std::string("[GLOBAL]\r\nChannelSize=2147483640\r\nMatrixCols=100\r\n"
                                       "[STAKES]\r\nProfits=2000000000\r\n"));
  AddDraws(1, 5);
  const auto r = Run({"config", "show"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // ChannelSize and MatrixCols are clamped to 8 and Profits to 256; the warning names both the
  // given and the used size.
  EXPECT_NE(r.Out.find("GLOBAL\tChannelSize\t8\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("GLOBAL\tMatrixCols\t8\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("STAKES\tProfits\t256\n"), std::string::npos);
  EXPECT_NE(r.Err.find("Некорректный размер канала: 2147483640. Используется размер канала 8."), std::string::npos)
      << r.Err;
  // A channel table over the clamped size finishes with the single channel a size of 8 gives.
  const auto t = Run({"stats", "table", "SC2C1", "--window", "5"});
  EXPECT_EQ(t.Code, 0) << t.Err;
}

TEST_F(Reliability, ExtremeDrawNumbers) {
  lottery::TDrawsArray draws(2);
  draws[0].Number = -2000000000;
  draws[0].Values = lottery::MakeComb(7, 8, 9, 10);
  draws[1].Number = 2000000000;
  draws[1].Values = lottery::MakeComb(7, 8, 9, 10);
  lottery::SaveDrawsFile(Archive(), draws);
  // The two numbers are 4000000000 apart, which does not fit in an int32, and the table must still
  // finish with code 0.
  const auto t = Run({"stats", "table", "PRDV", "--window", "2"});
  EXPECT_EQ(t.Code, 0) << t.Err;

  // 2147483647 is the largest int32.
  draws[1].Number = 2147483647;
  lottery::SaveDrawsFile(Archive(), draws);
  const auto before = Bytes(Archive());
  support::WriteFileAtomic(dir_ / "r.csv", std::string("h\r\n05/11/2023,5,7,8,9,10\r\n"));
  const auto r = Run({"draws", "results", (dir_ / "r.csv").string()});
  // The results import refuses with code 1 and names 2147483647, and the archive keeps its bytes.
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("2147483647"), std::string::npos) << r.Err;
  EXPECT_EQ(Bytes(Archive()), before) << "the number after the largest does not wrap to the smallest";
}

TEST_F(Reliability, AnImportThatAddsNothingLeavesTheFileByteForByte) {
  AddDraws(1, 3);
  auto bytes = Bytes(Archive());
  bytes.push_back(0x33);  // a partial record a crash left at the end
  support::WriteFileAtomic(Archive(), bytes.data(), bytes.size());
  const auto csv = dir_ / "known.csv";
  support::WriteFileAtomic(csv, Csv(1, 3));
  // Draws 1..3 all exist, so nothing is added, and the file is not rewritten: even the trailing
  // partial byte stays.
  const auto r = Run({"draws", "import", csv.string()});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "0\n");
  EXPECT_EQ(Bytes(Archive()), bytes);
}

TEST_F(Reliability, BadInputIsAnsweredClearlyAndChangesNothing) {
  AddDraws(1, 2);
  const auto before = Bytes(Archive());
  support::WriteFileAtomic(dir_ / "bad.csv", std::string("3;\"01/01/2024\";7;8;9;19\r\n"
                                                         "4;\"01/01/2024\";7;8;9;10\r\n"
                                                         "just words\r\n"));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::vector<const char*> messages;
  };
  // Messages must quote the offending input; value errors also give the allowed range 7..14, and
  // the date error the expected format.
  const Case cases[] = {
      {{"draws", "add", "--number", "5", "--values", "7;8;9;15"}, 1, {"Введена некорректная комбинация!", "\"15\"", "7..14"}},
      {{"draws", "add", "--number", "5", "--values", "7;8;9"}, 1, {"Введена некорректная комбинация!", "четыре"}},
      {{"draws", "add", "--number", "5", "--values", "7;8;9;10", "--date", "01/01/20231234"}, 1, {"01/01/20231234", "дд/мм/гггг"}},
      {{"draws", "delete", "--number", "42"}, 1, {"Запись со индексом -1 в файле данных не найдена!", "42"}},
      {{"draws", "results", (dir_ / "missing.csv").string()}, 1, {"missing.csv"}},
      {{"combs", "generate", "--mode", "1", "--param", "15", "--out", (dir_ / "x.lcv").string()}, 1, {"\"15\""}},
      {{"combs", "generate", "--mode", "2", "--param", "abc", "--out", (dir_ / "x.lcv").string()}, 1, {"\"abc\""}},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.Code, c.code) << c.args[1] << " " << r.Err;
    for (const char* m : c.messages) EXPECT_NE(r.Err.find(m), std::string::npos) << m << " in " << r.Err;
    // No message may repeat its "Ошибка" prefix.
    EXPECT_EQ(r.Err.find("Ошибка: Ошибка"), std::string::npos) << r.Err;
    EXPECT_EQ(Bytes(Archive()), before) << c.args[1];
  }
  // The refused combs generate commands wrote no output file.
  EXPECT_FALSE(fs::exists(dir_ / "x.lcv"));

  // The import keeps the good line and names the first bad one.
  const auto r = Run({"draws", "import", (dir_ / "bad.csv").string()});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "1\n");
  EXPECT_NE(r.Err.find(": 2."), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("строка 1"), std::string::npos) << r.Err;
  const auto saved = lottery::LoadDrawsFile(Archive());
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved.back().Number, 4);

  // A data folder that does not exist is an error naming it, and the folder is not created.
  const auto missing = RunKelmora(dir_ / "no-such-folder", {"draws", "list"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("no-such-folder"), std::string::npos) << missing.Err;
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}


TEST_F(Reliability, HelpAndUsageErrorsAreInRussian) {
  // Help text is Russian by default, with no English "Usage".
  const auto help = Run({"draws", "add", "--help"});
  EXPECT_EQ(help.Code, 0);
  for (const char* text : {"Использование", "Добавить тираж", "Номер тиража", "обязательно", "Показать эту справку"})
    EXPECT_NE(help.Out.find(text), std::string::npos) << text << " in " << help.Out;
  EXPECT_EQ(help.Out.find("Usage"), std::string::npos) << help.Out;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"draws", "add", "--values", "7;8;9;10"}, "не указан обязательный параметр --number"},
      {{"draws", "add", "--number", "x", "--values", "7;8;9;10"}, "некорректное значение --number"},
      {{"stats", "table", "NUMS", "--sort", "25"}, "вне диапазона"},
      {{"status", "extra"}, "лишние аргументы: extra"},
      {{}, "не указана команда"},
  };
  // Every usage error exits 2, and stderr starts with the command-line error prefix, then says
  // what was wrong; an empty command line is one of them.
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err.rfind("Ошибка в командной строке: ", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
  }
}

}  // namespace
}  // namespace kelmora::testing
