/*
 * Builds the message for a hand-typed combination that cannot be read: the word count is checked
 * first, then each value in order, and only the first problem found is named.
 */
#include "shell/combination_input.h"

#include <fmt/format.h>

#include "lottery/comb_text.h"
#include "lottery/types.h"
#include "support/text.h"

namespace kelmora::shell {

std::string BadCombinationMessage(std::string_view text) {
  const auto words = support::Split(text, ",;");
  if (words.size() != lottery::PositionCount)
    return fmt::format("{}\r\rНужно четыре значения (s, h, d, c) через \";\" или \",\", а указано {}: \"{}\".",
                       BadCombinationText, words.size(), text);
  for (const auto& word : words) {
    const std::string_view w = support::Trim(word);
    const int v = lottery::TextToValue(w);
    if (v < lottery::ValueMin || v > lottery::ValueMax)
      return fmt::format("{}\r\rЗначение \"{}\" — не карта: допустимы 7, 8, 9, 10, J, Q, K, A (или числа 7..14).",
                         BadCombinationText, w);
  }
  // Reached when the count is right and every value is in range, so the message adds no detail.
  return BadCombinationText;
}

}  // namespace kelmora::shell
