#pragma once
// A generated operator's results file of the real one's shape (never a file from the operator):
// header, then newest first. Its early years restart their numbering at 1 every year, then the
// numbering jumps and runs on without a restart to the newest draw.

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "lottery/comb_text.h"
#include "lottery/types.h"

namespace kelmora::testing {

struct ResultsFileShape {
  int RestartingYears = 5;      // the oldest years, each numbered 1..DrawsPerYear
  int DrawsPerYear = 1100;
  int32_t JumpTo = 10001;       // the first number after the restarting years
  int Lines = 50000;            // draw lines in all
  int RestartingLines() const { return RestartingYears * DrawsPerYear; }
  int ContinuousLines() const { return Lines - RestartingLines(); }
  int32_t Newest() const { return JumpTo + ContinuousLines() - 1; }
};

struct ResultsLine {
  int32_t Number;
  lottery::TComb Values;  // s, h, d, c
  std::string Date;
};

// The draws of the file oldest first, the order the old download appended them in.
inline std::vector<ResultsLine> ResultsDrawsOldestFirst(const ResultsFileShape& shape) {
  std::vector<ResultsLine> draws;
  draws.reserve(static_cast<size_t>(shape.Lines));
  lottery::TDate date{1990, 1, 2};
  uint32_t seed = 12345u;
  const auto next_value = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return lottery::ValueMin + static_cast<int>((seed >> 16) % 8);
  };
  const auto add = [&](int32_t number) {
    const int s = next_value(), h = next_value(), d = next_value(), c = next_value();
    draws.push_back({number, lottery::MakeComb(s, h, d, c), lottery::DateToText(date)});
    date = lottery::AddDays(date, 1);
  };
  for (int y = 0; y < shape.RestartingYears; ++y)
    for (int32_t n = 1; n <= shape.DrawsPerYear; ++n) add(n);
  for (int i = 0; i < shape.ContinuousLines(); ++i) add(shape.JumpTo + i);
  return draws;
}

// The file's text: a header line, then date,number,c,d,h,s newest first, CRLF.
inline std::string ResultsFileText(const ResultsFileShape& shape) {
  const auto draws = ResultsDrawsOldestFirst(shape);
  std::string text = "Date,Number,c,d,h,s\r\n";
  for (auto it = draws.rbegin(); it != draws.rend(); ++it)
    text += fmt::format("{},{},{},{},{},{}\r\n", it->Date, it->Number, lottery::ValueToText(lottery::CombValue(it->Values, 3)),
                        lottery::ValueToText(lottery::CombValue(it->Values, 2)),
                        lottery::ValueToText(lottery::CombValue(it->Values, 1)),
                        lottery::ValueToText(lottery::CombValue(it->Values, 0)));
  return text;
}

}  // namespace kelmora::testing
