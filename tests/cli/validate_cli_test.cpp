// `kelmora script validate`: the report's TSV columns, the summary on stderr, and counts the archive
// cannot hold refused with a reason.

#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "common/script_golden.h"
#include "common/temp_dir.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::testing {
namespace {

TEST(ValidateCli, PrintsTheChosenVariantsWithTheirTrainingAndTestFigures) {
  TempDir dir;
  lottery::SaveDrawsFile(dir / "Kelmora_4r32.ldr", GoldenArchive(200));
  const auto script = (dir / "s.lsc").string();
  support::WriteFileAtomic(script, std::string("FULL:0#FIRST|TSF1#POS1:10-50;10#LVA:7#SF:1| | | | | | |seven\r\n"));
  const auto r = RunKelmora(dir.Path(),
                            {"script", "validate", script, "--train", "30", "--test", "40", "--top", "3", "--mode", "0"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const auto lines = support::SplitLines(r.Out);
  ASSERT_EQ(lines.size(), 4u) << r.Out;
  // The contract's nine columns stay first and as they were; the training profit and the efficiency
  // columns of both follow.
  EXPECT_EQ(lines[0],
            "Место\tКомментарий\tСтавок (обучение)\tСреднее (обучение)\tСтавок (проверка)\tСреднее (проверка)\t"
            "Профит (проверка)\tp\tp (с поправкой)\tПрофит (обучение)\t"
            "E0 (обучение)\tE1 (обучение)\tE2 (обучение)\tE3 (обучение)\tE4 (обучение)\t"
            "E0 (проверка)\tE1 (проверка)\tE2 (проверка)\tE3 (проверка)\tE4 (проверка)");
  const auto cells = support::Split(lines[1], "\t");
  ASSERT_EQ(cells.size(), 20u);
  EXPECT_EQ(cells[0], "1");
  EXPECT_NE(cells[1].find("LVA:7"), std::string::npos);
  EXPECT_EQ(cells[2], "30");
  EXPECT_EQ(cells[4], "40");
  // Mode 0: the expected counts of 0..4 matches, 30 x 2401/4096 = 17.6 and 40 x 2401/4096 = 23.4.
  EXPECT_EQ(cells[10], "18");
  EXPECT_EQ(cells[14], "0");
  EXPECT_EQ(cells[15], "23");
  EXPECT_EQ(cells[16], "13") << "40 x 1372/4096 = 13.4";
  EXPECT_NE(cells[7], "");
  EXPECT_NE(r.Err.find("Вариантов проверено: 3"), std::string::npos) << r.Err;
  // Nothing of the data folder changed: no stakes, no rating.
  EXPECT_FALSE(support::FileExists(dir / "Kelmora_4r32.lrt"));

  const auto refused = RunKelmora(dir.Path(), {"script", "validate", script, "--train", "150", "--test", "50"});
  EXPECT_EQ(refused.Code, 1);
  EXPECT_NE(refused.Err.find("не больше 199"), std::string::npos) << refused.Err;
  EXPECT_EQ(refused.Out, "");
}

}  // namespace
}  // namespace kelmora::testing
