/*
 * Implements the command-line Host. Messages and notes pass through Text and go to the stream
 * given at construction. Errors set the flag read by ErrorShown, unless they were first turned
 * into warnings. Progress prints a line at each new multiple of ten percent, and script progress
 * prints one tab-separated line at most every 250 milliseconds.
 */
#include "cli/terminal_host.h"

#include <fmt/format.h>

#include "cli/usage_text.h"
#include "support/text.h"

namespace kelmora::cli {

void TerminalHost::ShowMessage(shell::MessageKind kind, std::string_view text) {
  // The downgrade comes before the flag is set, so an error shown as a warning never makes the
  // command fail.
  if (kind == shell::MessageKind::Error && errors_as_warnings_) kind = shell::MessageKind::Warning;
  if (kind == shell::MessageKind::Error) error_shown_ = true;
  err_ << PrefixedMessage(shell::MessageCaption(kind), text) << "\n";
}

std::string PrefixedMessage(std::string_view caption, std::string_view text) {
  std::string shown = support::MessageToDisplay(Text(text));
  const std::string title = Text(caption);
  // "Ошибка: Ошибка чтения ..." says the word twice; the text's own first word is caption enough.
  if (shown.rfind(title, 0) == 0) return shown;
  return fmt::format("{}: {}", title, shown);
}

void TerminalHost::ShowNote(std::string_view text) { err_ << support::MessageToDisplay(Text(text)) << "\n"; }

bool TerminalHost::AskYesNo(shell::MessageKind, std::string_view, bool) { return true; }

void TerminalHost::ShowProgress(std::string_view text, int maximum, bool) {
  progress_max_ = maximum;
  progress_percent_ = -1;
  if (show_progress_) err_ << Text(text) << "\n";
}

void TerminalHost::SetProgressPosition(int position) {
  if (!show_progress_ || progress_max_ <= 0) return;
  // The product is taken in 64 bits so that 100 × position cannot overflow int. For example, 350
  // of 1000 gives 35 and is not printed, while 400 gives 40 and is printed once.
  const int percent = static_cast<int>(100LL * position / progress_max_);
  if (percent != progress_percent_ && percent % 10 == 0) err_ << percent << "%\n";
  progress_percent_ = percent;
}

// A zero maximum makes SetProgressPosition return at once until the next ShowProgress.
void TerminalHost::HideProgress() { progress_max_ = 0; }

void TerminalHost::ShowScriptProgress(const shell::ScriptProgressPanels& panels) {
  if (!show_script_progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_script_progress_ < std::chrono::milliseconds(250)) return;
  last_script_progress_ = now;
  err_ << Text(panels.Cycle) << '\t' << Text(panels.Line) << '\t' << Text(panels.Stakes) << '\t' << Text(panels.Text) << '\n';
}

}  // namespace kelmora::cli
