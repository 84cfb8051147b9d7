#pragma once
// The window "Количество повторов в зависимости от тиража": pairs of draws that share values in the
// same positions, counted per draw and per number of matches, and its chart.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lottery/types.h"
#include "support/chart_data.h"

namespace kelmora::views {

inline constexpr const char* RepeatsCaption = "Количество повторов в зависимости от тиража";

// One row of the list. "Список тиражей" is not held: at 50,000 draws the lists of all rows run to
// hundreds of megabytes, so RepeatDrawsText makes a row's list when it is shown.
struct TRepeatRow {
  int32_t Draw = 0;     // "Тираж"
  int32_t Matches = 0;  // "Совпадений"
  int32_t Count = 0;    // "Кол-во повторов"
  int32_t Index = 0;    // array index of the draw, for its list
};
struct TRepeats {
  std::vector<TRepeatRow> Rows;
  int MaxMatches = 0;
  int64_t Deep = 0;  // the depth the rows were counted with
};

// Each of the newest `length` draws of the whole archive against the up to `deep` draws before it.
// A draw's rows come in the order its match counts first occur going back. `step` (may be empty)
// is called once per examined draw with its 1-based count; it returns false to stop early (the
// rows so far are kept).
TRepeats BuildRepeats(const lottery::TDrawsArray& draws, int64_t length, int64_t deep,
                      const std::function<bool(int)>& step = {});

// "Список тиражей" of a row of `repeats` (built from the same `draws`): the numbers of the earlier
// draws with exactly the row's match count, newest first, " " between them.
std::string RepeatDrawsText(const lottery::TDrawsArray& draws, const TRepeats& repeats, const TRepeatRow& row);

// The rows with their lists, in order, for printing the whole table: one draw's lists are held at a
// time, so the memory stays that of the rows however long the lists are.
void ForEachRepeatRow(const lottery::TDrawsArray& draws, int64_t length, int64_t deep,
                      const std::function<void(const TRepeatRow&, std::string_view list)>& row);

// One line series "Совпадений: %d" per match count 1..MaxMatches with colours drawn from `seed`;
// the rows' points from the last row to the first.
support::ChartData RepeatsChart(const TRepeats& repeats, uint32_t seed);

}  // namespace kelmora::views
