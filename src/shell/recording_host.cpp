/*
 * A Host for tests. Each override appends what it receives to a public vector or sets a public
 * field, and tests then inspect these. AskYesNo and PromptText answer from queues the test fills
 * in advance. ProgressCancelled counts its calls to cancel after a set number. Clear empties the
 * recorded lists but leaves the queues, the callbacks, the counters and flags, the Clipboard and
 * the private progress count unchanged.
 */
#include "shell/recording_host.h"

namespace kelmora::shell {

void RecordingHost::ShowMessage(MessageKind kind, std::string_view text) {
  Messages.push_back({kind, std::string(text)});
}

// The question is recorded even when it is answered from the default; an empty Answers queue gives
// yes_is_default.
bool RecordingHost::AskYesNo(MessageKind caption, std::string_view text, bool yes_is_default) {
  Questions.push_back({caption, std::string(text)});
  if (Answers.empty()) return yes_is_default;
  const bool answer = Answers.front();
  Answers.pop_front();
  return answer;
}

void RecordingHost::SetStatusText(std::string_view text) {
  StatusTexts.emplace_back(text);
  if (OnStatusText) OnStatusText(text);
}

void RecordingHost::ShowNote(std::string_view text) {
  Notes.emplace_back(text);
  // A note is kept in both lists, but OnStatusText is not called for it.
  StatusTexts.emplace_back(text);
}

void RecordingHost::BusyChanged(bool busy) {
  Busy = busy;
  ++BusyTransitions;
}

void RecordingHost::ProcessEvents() {
  ++ProcessEventsCalls;
  if (OnProcessEvents) OnProcessEvents();
}

void RecordingHost::ShowWait(std::string_view text) { WaitTexts.emplace_back(text); }
// Hiding appends an empty string, so WaitTexts records the order of showing and hiding; for
// example {"text", ""}.
void RecordingHost::HideWait() { WaitTexts.emplace_back(); }

bool RecordingHost::WaitCancelled() { return CancelWait; }

// with_cancel is ignored; every new progress resets the position to 0.
void RecordingHost::ShowProgress(std::string_view text, int maximum, bool) {
  ProgressOpen = true;
  ProgressMaximum = maximum;
  ProgressPosition = 0;
  ProgressTexts.emplace_back(text);
}

void RecordingHost::SetProgressPosition(int position) { ProgressPosition = position; }
void RecordingHost::SetProgressText(std::string_view text) { ProgressTexts.emplace_back(text); }

// With CancelProgressAfter = 2, the first two calls answer false and the third and later calls
// answer true. The count is never reset, not even by Clear or ShowProgress.
bool RecordingHost::ProgressCancelled() {
  ++progress_checks_;
  return CancelProgressAfter >= 0 && progress_checks_ > CancelProgressAfter;
}

void RecordingHost::HideProgress() { ProgressOpen = false; }

// A queued nullopt lets a test cancel a prompt at a chosen point; the caption, prompt and initial
// text are ignored.
std::optional<std::string> RecordingHost::PromptText(std::string_view, std::string_view, std::string_view) {
  if (PromptAnswers.empty()) return std::nullopt;
  auto answer = PromptAnswers.front();
  PromptAnswers.pop_front();
  return answer;
}

void RecordingHost::ShowChart(const support::ChartData& chart) { Charts.push_back(chart); }
std::string RecordingHost::ClipboardText() { return Clipboard; }
void RecordingHost::SetClipboardText(std::string_view text) { Clipboard = std::string(text); }
void RecordingHost::OpenDocument(std::string_view path_or_url) { OpenedDocuments.emplace_back(path_or_url); }
void RecordingHost::ViewChanged(ViewId view) { ChangedViews.push_back(view); }
void RecordingHost::ShowScriptProgress(const ScriptProgressPanels& panels) { ScriptProgress.push_back(panels); }
void RecordingHost::ScriptRowRunning(int row) { ScriptRows.push_back(row); }

std::vector<std::string> RecordingHost::MessagesOf(MessageKind kind) const {
  std::vector<std::string> out;
  for (const auto& m : Messages)
    if (m.Kind == kind) out.push_back(m.Text);
  return out;
}

void RecordingHost::Clear() {
  Messages.clear();
  Questions.clear();
  StatusTexts.clear();
  Notes.clear();
  WaitTexts.clear();
  ProgressTexts.clear();
  Charts.clear();
  OpenedDocuments.clear();
  ChangedViews.clear();
  ScriptProgress.clear();
  ScriptRows.clear();
}

}  // namespace kelmora::shell
