/*
 * Drives a Session over a fresh temporary folder and a RecordingHost, then checks what the session
 * shows, asks and writes back to its files. The host keeps every message, question, busy change,
 * status text and note. Each fixture test first writes the files it needs and then opens a
 * session, so loading runs against them. Answers to questions are queued in the host before the
 * call that asks. The archive, settings and view files are the state shared between the session
 * and the assertions, which often read the disk after a change. One free test covers
 * ParseDialogValues.
 */
#include "shell/session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "common/results_file.h"
#include "common/temp_dir.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "lottery/draws_csv.h"
#include "shell/recording_host.h"
#include "shell/stats_state.h"
#include "shell/views_state.h"
#include "support/error.h"
#include "support/files.h"
#include "support/ini_file.h"

namespace kelmora::shell {
namespace {

using lottery::MakeComb;
using lottery::TDrawRec;

// Each test gets its own empty folder and host, so nothing carries over between tests; within one
// test, a later Open reads what earlier sessions left on disk.
class SessionTest : public ::testing::Test {
 protected:
  // Runs Create and then Initialise, the start every test here relies on, so any loading message
  // is already in host_ when the test looks.
  std::unique_ptr<Session> Open() {
    SessionOptions options;
    options.DataDir = dir_.Path();
    auto session = std::make_unique<Session>(host_, options);
    session->Create();
    session->Initialise();
    return session;
  }

  // Numbers start at 100; the first value cycles over 7..14 and the third over 9..14, so for i = 3
  // the draw is number 103 with values 10, 8, 12, 14.
  void WriteDraws(int count) {
    lottery::TDrawsArray draws;
    for (int i = 0; i < count; ++i)
      draws.push_back({100 + i, MakeComb(7 + i % 8, 8, 9 + i % 6, 14), "01/02/2023"});
    lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
  }

  testing::TempDir dir_;
  // Records what the session shows and asks; questions are answered from its Answers queue, and No
  // is given once the queue is empty.
  RecordingHost host_;
};

// With no files, loading reports nothing and the next number starts at 1; panel 2, which shows the
// current draw's values, is empty because there is no draw.
TEST_F(SessionTest, EmptyFolderStartsWithAnEmptyArchive) {
  auto s = Open();
  EXPECT_TRUE(host_.Messages.empty());
  EXPECT_EQ(s->StatusPanelText(0), "Архив тиражей: 0");
  EXPECT_EQ(s->StatusPanelText(1), "Следующий тираж: 1");
  EXPECT_EQ(s->StatusPanelText(2), "");
  EXPECT_EQ(s->NewDrawTemplate().Number, 1);
  EXPECT_TRUE(s->IsIdle());
  EXPECT_FALSE(host_.Busy);
}

TEST_F(SessionTest, OffsetMovesTheCurrentDrawAndStatusPanels) {
  WriteDraws(10);
  auto s = Open();
  s->SetDrawsOffset(3);
  // Row 3 is the fourth newest draw (number 106); row 2 is the hidden draw (107).
  EXPECT_EQ(s->StatusPanelText(1), "Следующий тираж: 107");
  EXPECT_EQ(s->StatusPanelText(2), lottery::CombToText(s->Draws()[7].Values));

  // Cleared first, so the next assertion sees only what the repeated call notifies.
  host_.ChangedViews.clear();
  s->SetDrawsOffset(3);
  EXPECT_TRUE(host_.ChangedViews.empty()) << "an unchanged offset recomputes nothing";

  // Clamped to count minus one: ten draws allow offsets 0 to 9.
  s->SetDrawsOffset(99);
  EXPECT_EQ(s->DrawsOffset(), 9) << "the offset stays inside the archive";
}

TEST_F(SessionTest, AddChangeAndDeleteSaveTheArchive) {
  WriteDraws(3);  // numbers 100, 101, 102
  auto s = Open();
  TDrawRec draw = s->NewDrawTemplate();
  // The template takes the last number plus one: 102 + 1.
  EXPECT_EQ(draw.Number, 103);
  draw.Values = MakeComb(7, 10, 11, 14);
  s->AddDraw(draw);
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr").back(), draw);

  TDrawRec changed = s->Draws()[1];
  changed.Number = 500;
  s->ChangeDraw(2, changed);  // row 2 of four draws is array index 1
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr")[1].Number, 500);

  // One queued Yes answers the single confirmation for the whole selection.
  host_.Answers = {true};
  // Rows count from the newest: of the four draws 100, 500, 102, 103, rows 0 and 2 are 103 and
  // 500, so 100 and 102 remain.
  EXPECT_TRUE(s->DeleteDrawRows({0, 2}));
  ASSERT_EQ(host_.Questions.size(), 1u);
  EXPECT_EQ(host_.Questions[0].Text, "Удалить все выделенные записи (всего будет удалено 2 записи(ей))?");
  EXPECT_EQ(host_.Questions[0].Kind, MessageKind::Warning);
  const auto saved = lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].Number, 100);
  EXPECT_EQ(saved[1].Number, 102);
}

TEST_F(SessionTest, DeleteDefaultsToNoAndAMissingNumberStopsWithoutSaving) {
  WriteDraws(3);
  auto s = Open();
  EXPECT_FALSE(s->DeleteDrawNumbers({100}));  // No is the default answer
  ASSERT_EQ(host_.Questions.size(), 1u);
  EXPECT_EQ(host_.Questions[0].Text, "Удалить выделенную запись?");
  EXPECT_EQ(s->Draws().size(), 3u);

  host_.Answers = {true};
  // Every number is looked up before anything is asked, so the unknown 999 stops the call with one
  // error; neither 101 nor 100 is deleted.
  EXPECT_FALSE(s->DeleteDrawNumbers({101, 999, 100}));
  EXPECT_EQ(host_.MessagesOf(MessageKind::Error),
            std::vector<std::string>{"Запись со индексом -1 в файле данных не найдена!\r\rТиража с номером 999 в "
                                     "архиве нет."});
  EXPECT_EQ(host_.Questions.size(), 1u) << "nothing is asked when a number is unknown";
  EXPECT_EQ(s->Draws().size(), 3u) << "an unknown number leaves every draw in place";
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr").size(), 3u) << "the file is not rewritten";
}

TEST_F(SessionTest, FailedSaveIsReportedAndKeepsTheOldFileAndTheChange) {
  WriteDraws(2);
  auto s = Open();
  std::filesystem::create_directory(support::NextTemporaryPath(dir_ / "Kelmora_4r32.ldr"));  // blocks the temporary file
  TDrawRec draw = s->NewDrawTemplate();
  draw.Values = MakeComb(7, 7, 7, 7);
  // The save fails after the draw has joined the in-memory archive, so memory holds three draws
  // while the file keeps two.
  s->AddDraw(draw);
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  // rfind at position 0 checks only the fixed sentence that starts the message; the text after the
  // two carriage returns comes from the failing write.
  EXPECT_EQ(errors[0].rfind("Ошибка записи в файл тиражей!\r\r", 0), 0u) << errors[0];
  EXPECT_EQ(s->Draws().size(), 3u);
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr").size(), 2u);
  EXPECT_TRUE(s->IsIdle()) << "the busy state ends after a failure too";
}

TEST_F(SessionTest, MalformedConfigurationIsReportedAndKeepsWhatWasRead) {
  // The generation mode is still read although MatrixCols=x fails, MatrixCols keeps its default 4,
  // and one error covers the whole file.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                           std::string("[GLOBAL]\r\nCombsGenerateMode=3\r\nMatrixCols=x\r\n"));
  auto s = Open();
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Ошибка чтения файла конфигурации!\r\r", 0), 0u);
  EXPECT_EQ(s->Settings().Generation.Mode, 3);
  EXPECT_EQ(s->Settings().Config.MatrixCols, 4);
}

TEST_F(SessionTest, UnreadableFilesAreReportedAndTheDefaultsKept) {
  // Directories in place of the settings and archive files make both reads fail; the errors come
  // in loading order, settings first, and both keep their defaults.
  std::filesystem::create_directory(dir_ / "Kelmora_4r32.ini");
  std::filesystem::create_directory(dir_ / "Kelmora_4r32.ldr");
  auto s = Open();
  const auto errors = host_.MessagesOf(MessageKind::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("Ошибка чтения файла конфигурации!\r\r", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("Ошибка чтения файла тиражей!\r\r", 0), 0u) << errors[1];
  EXPECT_EQ(s->Settings().Config.ChannelSize, 2);
  EXPECT_TRUE(s->Draws().empty());
  EXPECT_TRUE(s->IsIdle());
}

TEST_F(SessionTest, ChannelSizeBelowOneIsReportedOnceAndReadAsOne) {
  // ChannelSize=-2 is repaired rather than refused: one message names the value used, and reading
  // goes on into the PROXY section.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini", std::string("[GLOBAL]\r\nChannelSize=-2\r\n[PROXY]\r\nProxyPort=81\r\n"));
  auto s = Open();
  EXPECT_EQ(host_.MessagesOf(MessageKind::Error),
            std::vector<std::string>{"Ошибка чтения файла конфигурации!\r\rНекорректный размер канала: -2. "
                                     "Используется размер канала 1."});
  EXPECT_EQ(s->Settings().Config.ChannelSize, 1);
  EXPECT_EQ(s->Settings().Proxy.Port, 81) << "the keys after it are still read";
}

TEST_F(SessionTest, SavedGroupKeepsOtherSections) {
  // With a server and no ProxyMode key, the mode reads as 2.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini", std::string("[PROXY]\r\nProxyServer=p\r\n"));
  auto s = Open();
  EXPECT_EQ(s->Settings().Proxy.Mode, 2);
  lottery::TConfigData c = s->Settings().Config;
  c.ChannelSize = 3;
  // SetAnalysisSettings writes the GLOBAL group into the file; the proxy mode derived while
  // reading is not written back.
  EXPECT_TRUE(s->SetAnalysisSettings(c));
  support::IniFile ini(dir_ / "Kelmora_4r32.ini");
  ini.Load();
  EXPECT_EQ(ini.ReadString("PROXY", "ProxyServer", ""), "p");
  EXPECT_EQ(ini.ReadInt("GLOBAL", "ChannelSize", 0), 3);
  EXPECT_FALSE(ini.HasKey("PROXY", "ProxyMode")) << "only the changed group is written";
}

TEST_F(SessionTest, SettingsThatShapeTheRegistryRebuildIt) {
  auto s = Open();
  // Counts registry entries whose code starts with the prefix; rfind(prefix, 0) == 0 is a
  // starts-with test.
  auto entries_with_code = [&](const std::string& prefix) {
    int n = 0;
    for (int i = 0; i < s->Stats().List().Count(); ++i) n += s->Stats().List().Items(i).Code().rfind(prefix, 0) == 0;
    return n;
  };
  const int channel_entries = entries_with_code("CHN");
  lottery::TConfigData c = s->Settings().Config;
  c.ChannelSize = 3;  // three channels instead of four: one CHN%d entry less
  // The registry is rebuilt at once, without reopening the session.
  s->SetAnalysisSettings(c);
  EXPECT_EQ(entries_with_code("CHN"), channel_entries - 1);

  lottery::TShreddingData sh = s->Settings().Shredding;
  sh.Formula[0] = "n1/7";
  // Formula[0] feeds the entry coded SHR1.
  s->SetShredding(sh);
  const int shr1 = s->Stats().List().IndexOfCode("SHR1");
  ASSERT_GE(shr1, 0);
  EXPECT_EQ(s->Stats().List().Items(shr1).Formula, "n1/7");
}

TEST_F(SessionTest, DetailRowsValueTheDrawAndACombinationWithTheGraphStatistics) {
  WriteDraws(5);
  auto s = Open();
  auto value_of = [](const std::vector<std::pair<std::string, std::string>>& rows, const std::string& prefix) {
    for (const auto& [caption, value] : rows)
      if (caption.rfind(prefix, 0) == 0) return value;
    return std::string("<none>");
  };
  const auto draw_rows = s->DrawDetailRows(1);  // draw 103: values 10, 8, 12, 14
  ASSERT_GE(draw_rows.size(), 3u);
  EXPECT_EQ(draw_rows[0], (std::pair<std::string, std::string>{"Номер тиража:", "103"}));
  EXPECT_EQ(draw_rows[1], (std::pair<std::string, std::string>{"Дата тиража:", "01/02/2023"}));
  const int sums = s->Stats().List().IndexOfCode("SUMS");
  ASSERT_GE(sums, 0);
  const std::string sums_caption = s->Stats().List().Items(sums).DisplayCaption();
  // 44 = 10 + 8 + 12 + 14, the values of draw 103; the combination 7, 7, 8, 9 gives 7 + 7 + 8 + 9
  // = 31.
  EXPECT_EQ(value_of(draw_rows, sums_caption), "44");
  EXPECT_EQ(value_of(s->CombDetailRows(MakeComb(7, 7, 8, 9)), sums_caption), "31");
  // Five draws have rows 0 to 4, so row 5 gives no rows.
  EXPECT_TRUE(s->DrawDetailRows(5).empty());
  EXPECT_TRUE(s->IsIdle());
}

TEST_F(SessionTest, ViewStateIsWrittenAtExitAndRestoredAtTheNextStart) {
  {
    // The first session changes two fields and saves them at exit; the second Open on the same
    // folder reads them back.
    auto s = Open();
    EXPECT_EQ(s->MainView().DrawsStatLen, 1000);
    s->MainView().DrawsStatLen = 250;
    s->MainView().DrawsExclude = 4;
    s->SaveViewStateAtExit();
  }
  auto s = Open();
  EXPECT_EQ(s->MainView().DrawsStatLen, 250);
  EXPECT_EQ(s->MainView().DrawsExclude, 4);
  EXPECT_TRUE(s->MainView().PrefetchsInit);
}

TEST_F(SessionTest, BusyCounterNestsAndNeverGoesNegative) {
  auto s = Open();
  host_.BusyTransitions = 0;
  // Two nested Begins need two Ends; the third End finds the counter at zero and changes nothing,
  // so the host sees one switch on and one switch off.
  s->BeginBusy();
  s->BeginBusy();
  EXPECT_FALSE(s->IsIdle());
  s->EndBusy();
  EXPECT_TRUE(host_.Busy);
  s->EndBusy();
  s->EndBusy();
  EXPECT_TRUE(s->IsIdle());
  EXPECT_EQ(host_.BusyTransitions, 2);
}

TEST(ParseDialogValues, AcceptsFourValidValuesOnly) {
  // Spaces around values are skipped and the letters J and a read as 11 and 14; a count other than
  // four, a 0 or a 15, a space separator or a trailing separator all give nullopt.
  EXPECT_EQ(ParseDialogValues(" 7; 10 ,J;a"), MakeComb(7, 10, 11, 14));
  EXPECT_EQ(ParseDialogValues("0;0;0;0"), std::nullopt);
  EXPECT_EQ(ParseDialogValues("7;8;9"), std::nullopt);
  EXPECT_EQ(ParseDialogValues("7 8 9 10"), std::nullopt);
  EXPECT_EQ(ParseDialogValues("7;8;9;15"), std::nullopt);
  EXPECT_EQ(ParseDialogValues("7;8;9;10;"), std::nullopt);
}


TEST_F(SessionTest, FilesThatCouldNotBeReadAreNeverWrittenOver) {
  WriteDraws(3);
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.frm", std::string("[TFormMain]\r\nDrawsExclude=7\r\n"));
  const auto archive = support::ReadFileBytes(dir_ / "Kelmora_4r32.ldr");
  const auto view = support::ReadFileBytes(dir_ / "Kelmora_4r32.frm");
  // The folder is opened to every user, so after the drop to the nobody ids only the two mode-0
  // files block the session.
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  ASSERT_EQ(chmod((dir_ / "Kelmora_4r32.ldr").c_str(), 0), 0);
  ASSERT_EQ(chmod((dir_ / "Kelmora_4r32.frm").c_str(), 0), 0);
  // Root reads every file: the test takes the rights of "nobody" for the session's work.
  const bool root = geteuid() == 0;
  if (root) {
    // The group id is dropped first, while the effective user is still root and may change it;
    // restoring runs the other way round, user first.
    ASSERT_EQ(setegid(65534), 0);
    ASSERT_EQ(seteuid(65534), 0);
  }
  {
    auto s = Open();
    EXPECT_FALSE(s->DrawsReadError().empty());
    TDrawRec draw = s->NewDrawTemplate();
    draw.Values = MakeComb(7, 7, 7, 7);
    s->AddDraw(draw);
    EXPECT_EQ(s->ImportDraws(dir_ / "Kelmora_4r32.ldr"), -1);
    s->WriteViewSwitch("ColorDraws", 1);
    s->SaveViewStateAtExit();
    EXPECT_TRUE(s->Draws().empty()) << "a refused change is not made in memory either";
  }
  if (root) {
    // Back to the root ids before the byte comparisons below read the mode-0 files.
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
  }
  const auto errors = host_.MessagesOf(MessageKind::Error);
  // Four refusals are expected, as many as the writing calls made inside the block.
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& e) { return e.find("не будет перезаписан") != std::string::npos; }),
            4)
      << ::testing::PrintToString(errors);
  EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.ldr"), archive);
  EXPECT_EQ(support::ReadFileBytes(dir_ / "Kelmora_4r32.frm"), view);
}

TEST_F(SessionTest, TheWriterLockRemovesWhatKilledSavesLeftBehind) {
  WriteDraws(1);
  // A child that exits at once gives a process id known to be no longer running, so temporary
  // names built from it look like leftovers of a killed save.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string stale = "Kelmora_4r32.ldr.tmp-" + std::to_string(child) + "-3";
  support::WriteFileAtomic(dir_ / stale, std::string("torn"));
  std::filesystem::create_directory(dir_ / "Prefetchs");
  support::WriteFileAtomic(dir_ / "Prefetchs" / ("Kelmora_4r32_NUMS.dfc.tmp-" + std::to_string(child) + "-0"),
                           std::string("torn"));
  auto s = Open();
  // Opening takes the writer lock and removes the stale temporary files both beside the archive
  // and in Prefetchs.
  EXPECT_TRUE(s->StakesFileOpen());
  EXPECT_FALSE(std::filesystem::exists(dir_ / stale));
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "Prefetchs"));
}

TEST_F(SessionTest, ReportedShowsTheSentenceAndTheFailureAndTheGuardUndoesItsState) {
  auto session = Open();
  host_.Messages.clear();
  const int transitions = host_.BusyTransitions;
  struct Case {
    const char* sentence;
    bool fails;
    const char* shown;  // nullptr: nothing shown
  };
  const Case cases[] = {{"Ошибка записи в файл тиражей!", true, "Ошибка записи в файл тиражей!\r\rдиск полон"},
                        {"", true, "диск полон"},
                        {"Ошибка записи в файл тиражей!", false, nullptr}};
  // Each pass opens and closes one busy guard: two busy transitions per case, six in all.
  for (const Case& c : cases) {
    host_.Messages.clear();
    bool ok = !c.fails;
    {
      BusyGuard busy(*session, "Сохранение...");
      EXPECT_TRUE(host_.Busy);
      EXPECT_EQ(host_.StatusTexts.back(), "Сохранение...");
      // Reported runs the action and turns a support::Error into one error message and a false
      // result; the message is the sentence, two carriage returns and the failure text, or the
      // failure text alone when the sentence is empty.
      ok = session->Reported(c.sentence, [&] {
        if (c.fails) support::Fail("диск полон");
      });
    }
    EXPECT_EQ(ok, !c.fails);
    ASSERT_EQ(host_.Messages.size(), c.shown ? 1u : 0u) << c.sentence;
    if (c.shown) {
      EXPECT_EQ(host_.Messages[0].Kind, MessageKind::Error);
      EXPECT_EQ(host_.Messages[0].Text, c.shown);
    }
    EXPECT_FALSE(host_.Busy);
    EXPECT_EQ(host_.StatusTexts.back(), "");
  }
  EXPECT_EQ(host_.BusyTransitions, transitions + 6);

  // A failure that leaves the guard's scope still ends the busy state and clears the status text;
  // Busy::No leaves the busy state alone.
  try {
    BusyGuard busy(*session, "Загрузка...");
    // Busy::No only sets the status text, so unwinding both guards adds the two transitions of the
    // outer guard alone: eight in all.
    BusyGuard status(*session, "Шаг...", Busy::No);
    support::Fail("сбой");
  } catch (const support::Error&) {
  }
  EXPECT_FALSE(host_.Busy);
  EXPECT_EQ(host_.StatusTexts.back(), "");
  EXPECT_EQ(host_.BusyTransitions, transitions + 8);
}

// Collects draw numbers in archive order, for comparing orders after deletions.
std::vector<int32_t> NumbersOf(const lottery::TDrawsArray& draws) {
  std::vector<int32_t> numbers;
  for (const auto& d : draws) numbers.push_back(d.Number);
  return numbers;
}

// The real file's shape, generated: the repeated years are left, the archive stays unique and
// ascending, and the note says how many lines were left and why.
TEST_F(SessionTest, AResultsFileWithRepeatedNumbersAppendsUniqueNumbersAndSaysWhatWasLeft) {
  const testing::ResultsFileShape shape;
  const auto path = dir_ / "results.csv";
  support::WriteFileAtomic(path, testing::ResultsFileText(shape));
  auto s = Open();
  host_.Clear();
  const int taken = shape.ContinuousLines() + shape.DrawsPerYear;
  EXPECT_EQ(s->AppendResultsFile(path), taken);
  EXPECT_TRUE(host_.Messages.empty());
  ASSERT_EQ(host_.Notes.size(), 1u);
  EXPECT_EQ(host_.Notes[0].rfind(fmt::format("Добавлено тиражей: {}. 4400 строк пропущено: номера тиражей повторяются", taken), 0), 0u)
      << host_.Notes[0];
  EXPECT_EQ(host_.StatusTexts.back(), host_.Notes[0]) << "the note stays in the status line";
  EXPECT_TRUE(lottery::RepeatedDrawIndices(s->Draws()).empty());
  EXPECT_TRUE(std::is_sorted(s->Draws().begin(), s->Draws().end(),
                             [](const TDrawRec& a, const TDrawRec& b) { return a.Number < b.Number; }));
  // The archive on disk equals memory: sorted by number, with no repeated numbers.
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr"), s->Draws());

  // Read again: nothing new, and the normal end at the known draws says nothing.
  host_.Clear();
  EXPECT_EQ(s->AppendResultsFile(path), 0);
  EXPECT_TRUE(host_.Notes.empty());
  EXPECT_EQ(static_cast<int>(s->Draws().size()), taken);
}

// An archive the old reading made of the same file holds every line: told once at loading, and the
// repeated numbers' older draws removed after the confirmation leave what the mended reading takes.
TEST_F(SessionTest, AnArchiveWithRepeatedNumbersIsToldOnceAndKeepsTheNewestDrawOfEachNumber) {
  const testing::ResultsFileShape shape;
  lottery::TDrawsArray old;
  // The old archive keeps every line of the results file, oldest first, repeated numbers included.
  for (const auto& line : testing::ResultsDrawsOldestFirst(shape)) old.push_back({line.Number, line.Values, line.Date});
  lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", old);
  auto s = Open();
  const auto warnings = host_.MessagesOf(MessageKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("повторяющиеся номера: 4400 тираж(ей)"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("kelmora draws delete --repeated"), std::string::npos);
  EXPECT_EQ(host_.Messages.size(), 1u);

  host_.Clear();
  // A No answer returns 0 and leaves both memory and file as they were.
  host_.Answers = {false};
  EXPECT_EQ(s->DeleteRepeatedDraws(), 0);
  ASSERT_EQ(host_.Questions.size(), 1u);
  EXPECT_EQ(host_.Questions[0].Text, "Удалить все выделенные записи (всего будет удалено 4400 записи(ей))?");
  EXPECT_EQ(s->Draws().size(), old.size()) << "No leaves the archive";
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr"), old);

  host_.Answers = {true};
  EXPECT_EQ(s->DeleteRepeatedDraws(), 4400);
  // Reading the same text with the current reader gives the expected result of the deletion.
  const auto mended = lottery::ReadResultsText(testing::ResultsFileText(shape), 1);
  EXPECT_EQ(s->Draws(), mended) << "the newest draw of each number stays, in its place";
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr"), mended);
  EXPECT_TRUE(s->IsIdle());

  host_.Clear();
  // With no repeated numbers left, the call asks nothing and says so as information.
  EXPECT_EQ(s->DeleteRepeatedDraws(), 0);
  EXPECT_TRUE(host_.Questions.empty());
  EXPECT_EQ(host_.MessagesOf(MessageKind::Information), std::vector<std::string>{"В архиве тиражей нет повторяющихся номеров."});

  host_.Clear();
  auto again = Open();
  EXPECT_TRUE(host_.MessagesOf(MessageKind::Warning).empty()) << "a mended archive loads without a word";
}

// Numbers kept apart by other draws: each number's newest draw stays where it was.
TEST_F(SessionTest, DeletingRepeatedNumbersKeepsTheOrderOfWhatStays) {
  lottery::TDrawsArray draws;
  // The numbers are 3, 1, 2, 3, 4, 1, and 7 + n puts 10 in the fourth place of each draw 3; the
  // first draw 3 then gets four 14s, so the two copies differ.
  for (int32_t n : {3, 1, 2, 3, 4, 1}) draws.push_back({n, MakeComb(7, 8, 9, 7 + n), "01/02/2023"});
  draws[0].Values = MakeComb(14, 14, 14, 14);
  lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", draws);
  auto s = Open();
  host_.Answers = {true};
  EXPECT_EQ(s->DeleteRepeatedDraws(), 2);
  // The earlier 3 and the earlier 1 go; the survivors keep their relative order.
  EXPECT_EQ(NumbersOf(s->Draws()), (std::vector<int32_t>{2, 3, 4, 1}));
  EXPECT_EQ(s->Draws()[1].Values, MakeComb(7, 8, 9, 10)) << "the newer draw 3, not the older";
}

// An import that adds draws refreshes the views at once and says how many came in; one that adds
// nothing says so and recomputes nothing.
TEST_F(SessionTest, AnImportThatAddsDrawsRefreshesTheViewsAndSaysHowMany) {
  WriteDraws(10);
  auto s = Open();
  s->Views().SetPageShown(ViewPage::Card, true);
  s->Views().SetPageShown(ViewPage::Week, true);
  // Both pages are shown and refreshed first, so the import's refresh is compared against an
  // already built state.
  s->RefreshAllViews(true);
  ASSERT_EQ(s->Views().CardRows(), 11);
  const int week_before = s->Views().Week().Max;
  const auto csv = dir_ / "more.csv";
  support::WriteFileAtomic(csv, std::string("200;\"01/02/2023\";7;7;7;7\r\n201;\"01/02/2023\";7;7;7;7\r\n"
                                            "202;\"01/02/2023\";7;7;7;7\r\n"));
  host_.Clear();
  EXPECT_EQ(s->ImportDraws(csv), 3);
  // Three imported draws add three rows: 11 becomes 14.
  EXPECT_EQ(s->Views().CardRows(), 14) << "the card shows the imported draws";
  EXPECT_GT(s->Views().Week().Max, week_before);
  EXPECT_EQ(host_.Notes, std::vector<std::string>{"Импортировано тиражей: 3."});
  EXPECT_TRUE(host_.Messages.empty());

  host_.Clear();
  // The same file again: all three numbers are known, so the count is 0 and the note still
  // appears.
  EXPECT_EQ(s->ImportDraws(csv), 0);
  EXPECT_EQ(host_.Notes, std::vector<std::string>{"Импортировано тиражей: 0."});
}

}  // namespace
}  // namespace kelmora::shell
