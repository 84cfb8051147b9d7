/*
 * Tests the settings readers and writers on IniFile contents parsed from text or saved in a
 * temporary folder. It covers defaults for absent keys, repaired and clamped values, money scaled
 * to integers, and writing one group without touching other sections. ReadAll runs the four group
 * readers in turn into one TProgramSettings. The last test checks how NetworkState turns timeout
 * texts in seconds into request deadlines in milliseconds.
 */
#include "shell/settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "lottery/comb_ops.h"
#include "shell/network_state.h"
#include "shell/recording_host.h"
#include "support/error.h"
#include "support/files.h"

namespace kelmora::shell {
namespace {

using lottery::TConfigData;

// Starts from default-constructed settings, so any group whose keys are absent keeps its defaults;
// a reader's support::Error passes straight out.
TProgramSettings ReadAll(const support::IniFile& ini) {
  TProgramSettings s;
  ReadGenerationDefaults(ini, s.Generation);
  ReadAnalysisSettings(ini, s.Config);
  ReadShredding(ini, s.Shredding);
  ReadProxy(ini, s.Proxy);
  return s;
}

TEST(Settings, EmptyFileGivesTheDefaults) {
  // An IniFile that was never loaded has no keys, so every value comes from the readers' defaults.
  const TProgramSettings s = ReadAll(support::IniFile());
  EXPECT_EQ(s.Config.ChannelSize, 2);
  EXPECT_EQ(s.Config.MatrixCols, 4);
  EXPECT_EQ(s.Config.MaxStake, 4);
  EXPECT_EQ(s.Config.Cost, 0);
  EXPECT_TRUE(s.Config.Profits.empty());
  EXPECT_EQ(s.Config.MatrixSegments, lottery::AllSegmentsOne());
  EXPECT_EQ(s.Config.Cdl.Count, 0);
  EXPECT_EQ(s.Config.Cdl.Deviation, -1);
  EXPECT_EQ(s.Config.Cdl.Level, 1);
  EXPECT_FALSE(s.Config.Cdl.UsePercents);
  EXPECT_EQ(s.Shredding.Formula[0], "(n1+n2)/(n3+n4)");
  EXPECT_EQ(s.Shredding.Formula[1], "(n3+n4)/(n1+n2)");
  EXPECT_EQ(s.Shredding.Formula[2], "(n1+n3)/(n2+n4)");
  EXPECT_EQ(s.Shredding.Digits, (std::array<uint8_t, 3>{2, 2, 2}));
  EXPECT_EQ(s.Proxy.Mode, 0);
  EXPECT_EQ(s.Proxy.Port, 80);
  EXPECT_EQ(s.Generation.Mode, 0);
  EXPECT_EQ(s.Generation.Parameters, "");
}

TEST(Settings, ProxyModeFollowsTheServerWhenAbsent) {
  support::IniFile with_server;
  // Without ProxyMode the mode becomes 2 when a server is given; the second file shows that
  // section and key names match regardless of case, and that an explicit mode wins.
  with_server.Parse("[PROXY]\nProxyServer=proxy.local\n");
  EXPECT_EQ(ReadAll(with_server).Proxy.Mode, 2);
  support::IniFile explicit_mode;
  explicit_mode.Parse("[proxy]\nproxyserver=proxy.local\nPROXYMODE=1\n");
  EXPECT_EQ(ReadAll(explicit_mode).Proxy.Mode, 1);
}

TEST(Settings, AProxyModeOutsideZeroToTwoNeverBecomesTheManualProxy) {
  // Even with a server present, where an absent mode would give 2, each of these texts must read
  // as neither 1 nor 2.
  for (const char* mode : {"3", "9", "-1", "300", "2147483647"}) {
    support::IniFile ini;
    ini.Parse(fmt::format("[PROXY]\nProxyServer=proxy.local\nProxyMode={}\n", mode));
    const uint8_t read = ReadAll(ini).Proxy.Mode;
    EXPECT_NE(read, 1) << mode;
    EXPECT_NE(read, 2) << mode;
  }
}

TEST(Settings, ProfitRowsAreReadUpToTheirCountAndMoneyIsRounded) {
  support::IniFile ini;
  // Money is kept in units of 1/10000, so Cost "1,5" becomes 15000 and 25.25 becomes 252500; comma
  // and point are both read as the decimal separator. Profits=3 reads rows 0 to 2 only, so row 3
  // is ignored.
  ini.Parse(
      "[STAKES]\nCost=1,5\nProfits=3\n"
      "Profit_0_Overlap=4\nProfit_0_Profit=1000\n"
      "Profit_1_Overlap=3\nProfit_1_Profit=25.25\n"
      "Profit_2_Overlap=2\nProfit_2_Profit=2\n"
      "Profit_3_Overlap=1\nProfit_3_Profit=99\n");
  const TConfigData c = ReadAll(ini).Config;
  EXPECT_EQ(c.Cost, 15000);
  ASSERT_EQ(c.Profits.size(), 3u);
  EXPECT_EQ(c.Profits[0], (lottery::TProfitItem{4, 10000000}));
  EXPECT_EQ(c.Profits[1], (lottery::TProfitItem{3, 252500}));
  EXPECT_EQ(c.Profits[2], (lottery::TProfitItem{2, 20000}));
}

TEST(Settings, ShortSegmentTextFillsTheRestWithOne) {
  support::IniFile ini;
  // Each character sets one segment cell, filling seg[0] first; the cells past the text, up to the
  // last one seg[3][7], stay 1.
  ini.Parse("[GLOBAL]\nMatrixSegments=1234\n");
  const auto seg = ReadAll(ini).Config.MatrixSegments;
  EXPECT_EQ(seg[0][0], 1);
  EXPECT_EQ(seg[0][1], 2);
  EXPECT_EQ(seg[0][2], 3);
  EXPECT_EQ(seg[0][3], 4);
  EXPECT_EQ(seg[0][4], 1);
  EXPECT_EQ(seg[3][7], 1);
}

TEST(Settings, MalformedValueKeepsTheKeysReadBeforeIt) {
  support::IniFile ini;
  // ChannelSize=abc throws after MatrixCols and MatrixSegments are already stored in c, while
  // ChannelSize and the later MaxStake keep their defaults 2 and 4.
  ini.Parse("[GLOBAL]\nMatrixCols=6\nMatrixSegments=2\nChannelSize=abc\n[STAKES]\nMaxStake=7\n");
  TConfigData c;
  EXPECT_THROW(ReadAnalysisSettings(ini, c), support::Error);
  EXPECT_EQ(c.MatrixCols, 6);
  EXPECT_EQ(c.MatrixSegments[0][0], 2);
  EXPECT_EQ(c.ChannelSize, 2);
  EXPECT_EQ(c.MaxStake, 4);
}

TEST(Settings, ChannelSizeBelowOneIsTreatedAsOne) {
  support::IniFile ini;
  ini.Parse("[GLOBAL]\nChannelSize=0\n");
  EXPECT_EQ(ReadAll(ini).Config.ChannelSize, 1);
}

// Hand-edited sizes are read into the dialog's ranges; a channel size outside them is reported.
TEST(Settings, SizesAreClampedIntoTheDialogRanges) {
  // Both sizes are held to 1..8 and the profit rows to 0..256; only a channel size outside its
  // range fills the problem text, and MatrixCols=9 becomes 8 silently.
  const struct {
    const char* Text;
    int32_t MatrixCols, ChannelSize;
    size_t ProfitRows;
    const char* Problem;
  } cases[] = {
      {"[GLOBAL]\nMatrixCols=8\nChannelSize=8\n[STAKES]\nProfits=256\n", 8, 8, 256, ""},
      {"[GLOBAL]\nMatrixCols=9\nChannelSize=9\n", 8, 8, 0,
       "Некорректный размер канала: 9. Используется размер канала 8."},
      {"[GLOBAL]\nMatrixCols=2147483647\nChannelSize=2147483640\n[STAKES]\nProfits=2147483647\n", 8, 8, 256,
       "Некорректный размер канала: 2147483640. Используется размер канала 8."},
      {"[GLOBAL]\nMatrixCols=-2147483648\nChannelSize=-5\n[STAKES]\nProfits=-3\n", 1, 1, 0,
       "Некорректный размер канала: -5. Используется размер канала 1."},
  };
  for (const auto& c : cases) {
    support::IniFile ini;
    ini.Parse(c.Text);
    TConfigData config;
    std::string problem;
    // The third argument receives the text of the channel-size repair and stays empty when nothing
    // was repaired.
    ReadAnalysisSettings(ini, config, &problem);
    EXPECT_EQ(config.MatrixCols, c.MatrixCols) << c.Text;
    EXPECT_EQ(config.ChannelSize, c.ChannelSize) << c.Text;
    EXPECT_EQ(config.Profits.size(), c.ProfitRows) << c.Text;
    EXPECT_EQ(problem, c.Problem) << c.Text;
  }
}

TEST(Settings, SavingAGroupKeepsOtherSectionsAndRoundTrips) {
  testing::TempDir dir;
  const auto path = dir / "Kelmora_4r32.ini";
  support::WriteFileAtomic(path, std::string("[PROXY]\r\nProxyServer=host\r\nProxyPort=3128\r\n[Other]\r\nX=1\r\n"));

  TConfigData c;
  c.ChannelSize = 3;
  c.Cost = 12345;  // 1.2345
  c.Profits = {{4, 10000000}, {3, 5000}};
  // A fractional deviation, a flag and a changed segment show that every field survives the write
  // and read, compared through TConfigData's equality.
  c.Cdl.Deviation = -0.5L;
  c.Cdl.UseAbsValues = true;
  c.MatrixSegments[1][2] = 7;
  support::IniFile ini(path);
  ini.Load();
  // Only the analysis keys are replaced in the loaded file; Save writes the whole file, so PROXY
  // and Other come back unchanged.
  WriteAnalysisSettings(ini, c);
  ini.Save();

  support::IniFile back(path);
  back.Load();
  EXPECT_EQ(back.ReadString("PROXY", "ProxyServer", ""), "host");
  EXPECT_EQ(back.ReadInt("PROXY", "ProxyPort", 0), 3128);
  EXPECT_EQ(back.ReadInt("Other", "X", 0), 1);
  TConfigData read;
  ReadAnalysisSettings(back, read);
  EXPECT_EQ(read, c);
}

TEST(Settings, ConfigListShowsEveryKeyWithItsFileText) {
  TProgramSettings s;
  s.Config.Profits = {{4, 10000000}};
  // Values appear as the file holds them: the profit 10000000 in 1/10000 units shows as 1000, and
  // the segments as 32 ones; the list starts at MatrixCols.
  const auto entries = ListConfigEntries(s);
  auto value = [&](const std::string& section, const std::string& key) {
    for (const auto& e : entries)
      if (e.Section == section && e.Key == key) return e.Value;
    return std::string("<missing>");
  };
  EXPECT_EQ(value("GLOBAL", "ChannelSize"), "2");
  EXPECT_EQ(value("GLOBAL", "MatrixSegments"), std::string(32, '1'));
  EXPECT_EQ(value("STAKES", "Profits"), "1");
  EXPECT_EQ(value("STAKES", "Profit_0_Overlap"), "4");
  EXPECT_EQ(value("STAKES", "Profit_0_Profit"), "1000");
  EXPECT_EQ(value("CDL", "Deviation"), "-1");
  EXPECT_EQ(value("CDL", "UsePercents"), "0");
  EXPECT_EQ(value("SHREDDING", "Formula3Digits"), "2");
  EXPECT_EQ(value("PROXY", "ProxyMode"), "0");
  EXPECT_EQ(value("PROXY", "ProxyPort"), "80");
  EXPECT_EQ(entries.front().Key, "MatrixCols");
}

}  // namespace
}  // namespace kelmora::shell

namespace kelmora::shell {
namespace {

TEST(NetworkSettings, RequestDeadlinesComeFromTheConfigurationInSeconds) {
  RecordingHost host;
  lottery::TProxy proxy;
  NetworkState network(host, proxy);
  const struct {
    const char* Text;
    const char* File;
    int TextMs;
    int FileMs;
  } cases[] = {
      {"", "", 30000, 120000},       {"5", " 600 ", 5000, 600000}, {"x", "-3", 30000, 120000},
      {"0", "86401", 30000, 120000}, {"86400", "1", 86400000, 1000},
  };
  // A timeout is used only when its text, after spaces are trimmed, parses to 1..86400 seconds;
  // otherwise the defaults of 30 s for text and 120 s for files apply. So " 600 " gives 600000 ms,
  // while "0", "-3" and "86401" fall back.
  for (const auto& c : cases) {
    TNetworkSettings settings;
    settings.TextTimeout = c.Text;
    settings.FileTimeout = c.File;
    const net::THttpSettings s = network.RequestSettings(settings);
    EXPECT_EQ(s.TextTimeoutMs, c.TextMs) << c.Text;
    EXPECT_EQ(s.FileTimeoutMs, c.FileMs) << c.File;
  }
}

}  // namespace
}  // namespace kelmora::shell
