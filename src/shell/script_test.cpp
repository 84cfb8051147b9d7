/*
 * Wraps the runner's test so that the list and filter history from before it stay undoable, and
 * reports where a stopped test ended. Copies of both are taken before ScriptTest and handed to
 * KeepForUndo afterwards; a Stopped outcome then writes the stop text to the script panels and the
 * status line.
 */
#include "shell/script_test.h"

#include <fmt/format.h>

#include "shell/combs_state.h"
#include "shell/session.h"

namespace kelmora::shell {

const char* const ScriptTestNoticeText =
    "Тест заменит текущий список комбинаций и историю фильтров полным списком, а смещение тиражей будет "
    "меняться по ходу теста.\r\rПосле теста прежний список и его историю можно вернуть командой "
    "\"Отменить\" (Ctrl+Z).\r\rНачать тест?";

std::string StoppedTestText(const Session& session) {
  return fmt::format("Тест остановлен на тираже {} (смещение {}).", session.NextDrawNumber(), session.DrawsOffset());
}

ScriptOutcome TestScriptKeepingList(Session& session, const std::vector<std::string>& lines, int tests) {
  // Copied before the run because the test replaces the list and its history.
  auto list = session.Combs().CombList();
  auto history = session.Combs().FilterHistory();
  auto& runner = session.Runner();
  const ScriptOutcome outcome = runner.ScriptTest(lines, tests);
  // Only when tests > 0, since ScriptTest does nothing otherwise and the list is unchanged.
  if (tests > 0) session.Combs().KeepForUndo(std::move(list), std::move(history));
  if (outcome == ScriptOutcome::Stopped) {
    const std::string text = StoppedTestText(session);
    // Cycle and line read 0 after a stop, while the stakes count stays.
    ScriptProgressPanels panels;
    panels.Cycle = "Цикл: 0";
    panels.Line = "Строка: 0";
    panels.Stakes = fmt::format("Ставок: {}", runner.StakesMade());
    panels.Text = text;
    session.GetHost().ShowScriptProgress(panels);
    session.SetStatusText(text);
  }
  return outcome;
}

void DisableScriptTestNotice(Session& session) {
  // Memory and file both change, so this session stops asking too.
  session.MainView().ScriptTestNotice = false;
  session.WriteViewSwitch("ScriptTestNotice", 0);
}

}  // namespace kelmora::shell
