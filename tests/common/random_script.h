#pragma once
// Random script steps for the tests that run one script two ways: windows, levels, start lists FULL,
// EXCL and CURR, every stake mode, NEX and CLR, and sometimes a second part.

#include <random>
#include <string>

namespace kelmora::testing {

// `nex_with_all`: NEX also with stake mode ALL (which reads the whole stakes file for every stake
// the literal way, too slow for a test that runs the literal way).
inline std::string RandomScriptStep(std::mt19937& random, bool nex_with_all) {
  static const char* starts[] = {"FULL:0", "EXCL:2", "EXCL:5", "CURR:0"};
  static const char* modes[] = {"FIRST", "LAST", "RAND", "ALL", "SKIP", "NONE"};
  static const char* stats[] = {"NUMS", "DIGS", "SUMS", "EVEN"};
  static const char* levels[] = {"CMV", "CLV", "LMV", "LLV"};
  std::string step = starts[random() % 4];
  const std::string mode = modes[random() % 6];
  step += "#" + mode;
  if (random() % 4 == 0) step += "#CLR";
  if (random() % 3 == 0 && (nex_with_all || mode != "ALL")) step += "#NEX";
  const int from = 5 + static_cast<int>(random() % 40);
  const int windows = 1 + static_cast<int>(random() % 3);
  const int top = 1 + static_cast<int>(random() % 4);
  const std::string flags = std::string(random() % 2 ? "T" : "B") + (random() % 2 ? "S" : "M") + (random() % 2 ? "D" : "F");
  step += "|" + flags + std::to_string(random() % 3) + "#" + stats[random() % 4] + ":" + std::to_string(from) + "-" +
          std::to_string(from + 10 * (windows - 1)) + ";10#" + levels[random() % 4] + ":1-" + std::to_string(top) +
          ";1#SF:0";
  // Sometimes a second part.
  if (random() % 3 == 0) step += "|TSF1#NUMS:" + std::to_string(20 + random() % 60) + "#LNO:#SC:" + std::to_string(2 + random() % 30);
  else step += "| ";
  return step + "| | | | | |r";
}

}  // namespace kelmora::testing
