#pragma once
// "Тест" as the window runs it, around the script runner: the test replaces the combination list
// and its filter history as the system does, but what was there before stays undoable
// ("Отменить"), and a test ended by "Стоп" says at which draw it stopped.

#include <string>
#include <vector>

#include "shell/script_runner.h"

namespace kelmora::shell {

class Session;

// The notice shown before a test while the view state's ScriptTestNotice is on.
extern const char* const ScriptTestNoticeText;

// Runs ScriptRunner::ScriptTest. Afterwards "Отменить" restores the list and the whole filter
// history of before the test; a stopped test shows StoppedTestText in the script panel and the
// status line.
ScriptOutcome TestScriptKeepingList(Session& session, const std::vector<std::string>& lines, int tests);
// "Тест остановлен на тираже %d (смещение %d)." for the draw the offset now stands at (the next
// draw at that offset).
std::string StoppedTestText(const Session& session);
// Turns the notice off for good ("do not ask again"), in the view state at once.
void DisableScriptTestNotice(Session& session);

}  // namespace kelmora::shell
