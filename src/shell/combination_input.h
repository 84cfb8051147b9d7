#pragma once
// What the user is told about a combination typed by hand that cannot be read, in the dialogs and
// on the command line alike.

#include <string>
#include <string_view>

namespace kelmora::shell {

inline constexpr const char* BadCombinationText = "Введена некорректная комбинация!";

// "Введена некорректная комбинация!" followed by what is wrong with the typed text and what is
// allowed: four values (s, h, d, c) separated by ";" or ",", each 7..14 or 7, 8, 9, 10, J, Q, K, A.
std::string BadCombinationMessage(std::string_view text);

}  // namespace kelmora::shell
