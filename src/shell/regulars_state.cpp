/*
 * Keeps the list of regular rules in memory only while the page is shown, loading it from the
 * tables file in the data folder and saving it back after every change. SaveTables refuses to
 * write while the last load failed, so rules that never reached memory are not overwritten.
 * Staking goes through AdvanceWithStakes: a journal is written first, then the stakes are appended
 * and synced, then the advanced rules are saved, then the journal is removed. On any failure
 * RecoverInterruptedBatch undoes the batch from the files and the list is reloaded. StakeTest
 * works out every advance under temporary draw offsets before anything is written.
 */
#include "shell/regulars_state.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "shell/combs_state.h"
#include "shell/session.h"
#include "shell/stakes_state.h"
#include "stakes/regulars_journal.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace kelmora::shell {

std::string TableNameProblem(std::string_view name) {
  const std::string lost = support::NonCp1251Characters(name);
  if (lost.empty()) return {};
  std::vector<std::string> shown;
  // Splits lost into UTF-8 characters, because a byte of the form 10xxxxxx continues the character
  // before it. The bytes C3 A9 E2 82 AC therefore give two items, one of two bytes and one of
  // three, each wrapped in quotes.
  for (size_t pos = 0; pos < lost.size();) {
    // One character per item: a lead byte and its continuation bytes.
    size_t end = pos + 1;
    while (end < lost.size() && (static_cast<unsigned char>(lost[end]) & 0xC0) == 0x80) ++end;
    shown.push_back(fmt::format("\"{}\"", lost.substr(pos, end - pos)));
    pos = end;
  }
  return fmt::format("Комментарий содержит символы, которые нельзя сохранить в файле регулярных ставок: {}!\r"
                     "Используйте русские или латинские буквы, цифры и знаки.",
                     support::Join(shown, ", "));
}

RegularsState::RegularsState(Session& session) : session_(session) {}

// The file is named after ProgramName with the .ltb extension and lives in the session's data
// folder; JournalPath uses the same stem with .ltj.
std::filesystem::path RegularsState::TablesPath() const {
  return session_.DataPath(fmt::format("{}.ltb", ProgramName));
}

void RegularsState::Show() {
  // Set before loading, because LoadTables does nothing while shown_ is false.
  shown_ = true;
  LoadTables();
}

void RegularsState::Hide() {
  shown_ = false;
  // Nothing is saved here: the file keeps whatever the last SaveTables wrote.
  tables_.clear();
  session_.GetHost().ViewChanged(ViewId::Regulars);
}

void RegularsState::TabTables() {
  // The stored switch is written as 1 or 0, and the page is then loaded or emptied to match it.
  const bool show = !session_.MainView().TabTables;
  session_.MainView().TabTables = show;
  session_.WriteViewSwitch("TabTables", show ? 1 : 0);
  if (show)
    Show();
  else
    Hide();
}

void RegularsState::LoadTables() {
  if (!shown_) return;
  tables_.clear();
  // Reset on every load, so a later successful read allows saving again.
  unreadable_ = false;
  // A missing file is not an error: the list stays empty and can be saved, which creates the file.
  if (support::FileExists(TablesPath())) {
    BusyGuard status(session_, "Загрузка файла регулярных ставок...");
    // Reported runs the read and gives false when it failed, so unreadable_ records exactly that
    // failure; any rules already read into tables_ are kept.
    unreadable_ = !session_.Reported("Ошибка чтения файла регулярных ставок!",
                                     [&] { stakes::ReadTablesFile(TablesPath(), tables_); });
  }
  session_.GetHost().ViewChanged(ViewId::Regulars);
}

bool RegularsState::SaveTables() {
  if (!shown_) return false;
  // The rules of a file that could not be read are not in memory: writing would lose them.
  if (unreadable_) {
    session_.GetHost().ShowError(
        fmt::format("Файл \"{}\" не удалось прочитать, поэтому он не будет перезаписан.", TablesPath().string()));
    return false;
  }
  bool ok;
  {
    // The inner scope ends the busy status before the view is refreshed.
    BusyGuard status(session_, "Сохранение файла регулярных ставок...");
    ok = session_.Reported("Ошибка записи в файл регулярных ставок!",
                           [&] { stakes::WriteTablesFile(TablesPath(), tables_); });
  }
  // The view is refreshed whether or not the write succeeded.
  session_.GetHost().ViewChanged(ViewId::Regulars);
  return ok;
}

stakes::TTableRec RegularsState::NewTable(const std::vector<lottery::TComb>& selected) const {
  stakes::TTableRec rec;
  rec.Name = "Регулярная ставка";
  rec.Step = 1;
  rec.UseLastDraw = false;
  // With zero or several combinations selected, StartComb keeps the record's default.
  if (selected.size() == 1) rec.StartComb = selected.front();
  return rec;
}

namespace {

// Puts a rule in its starting state: a last-draw rule gets no start combination, Count is 0, and
// LastComb equals StartComb, so the first advance starts from the start.
stakes::TTableRec StartedRule(stakes::TTableRec rule) {
  if (rule.UseLastDraw) rule.StartComb = 0;
  rule.Count = 0;
  rule.LastComb = rule.StartComb;
  return rule;
}

}  // namespace

bool RegularsState::AddTable(const stakes::TTableRec& rec) {
  {
    BusyGuard status(session_, "Создание регулярных ставок...");
    tables_.push_back(StartedRule(rec));
  }
  // The rule stays in memory even when the save fails; the result reports only the save.
  return SaveTables();
}

int RegularsState::FindTable(std::string_view name) const { return stakes::FindTable(tables_, name); }

bool RegularsState::AddTables(const stakes::TTableRec& rec, const std::vector<int>& selected_rows) {
  // A last-draw rule or a single selected row makes one rule with the dialog's name unchanged.
  if (rec.UseLastDraw || selected_rows.size() == 1) return AddTable(rec);
  const size_t before = tables_.size();
  {
    BusyGuard status(session_, "Создание регулярных ставок...");
    {
      const auto& list = session_.Combs().CombList();
      for (const int row : selected_rows) {
        // Rows outside the current combination list are skipped without a message.
        if (row < 0 || row >= static_cast<int>(list.size())) continue;
        stakes::TTableRec rule = rec;
        // For the name "X" and row index 4, the rule is named "X (5)", so rows are counted from 1.
        rule.Name = fmt::format("{} ({})", rec.Name, row + 1);
        rule.StartComb = rule.LastComb = list[static_cast<size_t>(row)];
        rule.Count = 0;
        tables_.push_back(rule);
      }
    }
  }
  SaveTables();
  // True when at least one row was in range, whether or not the save succeeded.
  return tables_.size() > before;
}

bool RegularsState::DeleteTables(std::vector<int> rows) {
  // Sorting and removing duplicates makes {3, 1, 3} into {1, 3}. The confirmation then counts 2,
  // and deleting from the last row to the first keeps row 1's index valid after row 3 is removed.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty() || !session_.GetHost().ConfirmDelete(static_cast<int>(rows.size()))) return false;
  bool ok;
  {
    BusyGuard status(session_, "Удаление регулярных ставок...");
    ok = session_.Reported("", [&] {
      for (auto it = rows.rbegin(); it != rows.rend(); ++it) stakes::DeleteTable(tables_, *it);
    });
  }
  // Saved even when a delete threw part-way, so the rows removed before the failure are written
  // too.
  SaveTables();
  return ok;
}

stakes::TStakeRec RegularsState::MakeRuleStake(const stakes::TTableRec& rule) const {
  // The size comes from the override if set, else from the combination list's count if that list
  // exists, else from lottery::CombsTotal.
  const int list_size = stake_list_size_           ? *stake_list_size_
                        : session_.CombsIfCreated() ? session_.CombsIfCreated()->Count()
                                                    : lottery::CombsTotal;
  return stakes::MakeStake(lottery::StakeRegular, session_.NextDrawNumber(), rule.LastComb, rule.Name, list_size,
                           session_.Settings().Config);
}

std::optional<std::pair<stakes::TTableRec, stakes::TStakeRec>> RegularsState::PrepareStake(int row) const {
  if (row < 0 || row >= Count()) return std::nullopt;
  // A copy is advanced: the stored rule changes only when StakeAdd commits it.
  stakes::TTableRec advanced = tables_[static_cast<size_t>(row)];
  try {
    stakes::NextTableComb(advanced, session_.Draws(), session_.DrawsOffset());
  } catch (const std::exception& e) {
    session_.GetHost().ShowError(e.what());
    return std::nullopt;
  }
  return std::make_pair(advanced, MakeRuleStake(advanced));
}

bool RegularsState::StakeAdd(int row, const stakes::TTableRec& advanced, const stakes::TStakeRec& rec, int count) {
  if (row < 0 || row >= Count()) return false;
  // The whole list is copied with one row replaced, because AdvanceWithStakes commits the complete
  // rules file at once.
  stakes::TTablesArray rules = tables_;
  rules[static_cast<size_t>(row)] = advanced;
  // A group of count copies takes a separator before each at most.
  const int64_t most = count < 2 ? 1 : 2 * int64_t{count};
  const bool ok = AdvanceWithStakes(rules, most, [&] {
    BusyGuard status(session_, "Создание ставки...");
    return session_.Stakes().AppendStakes(rec, count);
  });
  // Stakes are checked only after a full commit, but the stakes view is refreshed either way.
  if (ok) session_.Stakes().CheckStakes();
  session_.GetHost().ViewChanged(ViewId::Stakes);
  return ok;
}

std::filesystem::path RegularsState::JournalPath() const {
  return session_.DataPath(fmt::format("{}.ltj", ProgramName));
}

bool RegularsState::AdvanceWithStakes(const stakes::TTablesArray& advanced, int64_t most_records,
                                      const std::function<bool()>& append) {
  // While the page is hidden SaveTables refuses, so the commit could never succeed.
  if (!shown_) return false;
  // The rules of a file that could not be read are not in memory: they could not be advanced.
  if (unreadable_) {
    session_.GetHost().ShowError(
        fmt::format("Файл \"{}\" не удалось прочитать, поэтому он не будет перезаписан.", TablesPath().string()));
    return false;
  }
  auto* file = session_.StakesFile();
  // The journal records the stakes file's record count, so an open, writable stakes file is
  // required before anything is written.
  if (!file || session_.StakesFileReadOnly()) {
    session_.GetHost().ShowError("Ошибка добавления записи в файл ставок!\r\rФайл ставок не открыт!");
    return false;
  }
  // 1. The journal names the rules about to be committed and the stakes file's records before.
  std::vector<uint8_t> rules_bytes;
  // If the journal cannot be written, the function returns before any stake or rule is touched.
  if (!session_.Reported("Ошибка записи в файл регулярных ставок!", [&] {
        rules_bytes = stakes::EncodeTablesFile(advanced);
        stakes::WriteRegularsJournal(JournalPath(),
                                     stakes::MakeRegularsJournal(file->Count(), most_records, rules_bytes));
      }))
    return false;
  // 2. The stakes, on disk before the rules that count them.
  bool ok = append();
  // The sync makes the new stakes durable before the rules that count them are saved.
  if (ok) ok = session_.Reported("Ошибка добавления записи в файл ставок!", [&] { file->Sync(); });
  // 3. The commit.
  if (ok) {
    // tables_ must hold the advanced rules for SaveTables to write them; before is kept so memory
    // can be restored if the save fails.
    const stakes::TTablesArray before = std::exchange(tables_, advanced);
    ok = SaveTables();
    if (!ok) tables_ = before;
  }
  // 4. Done; or undone as the next start would undo it (from the files, whatever failed where).
  if (ok) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing after a successful commit.
    std::filesystem::remove(JournalPath(), ec);
  } else {
    // Recovery works from the journal and files on disk; LoadTables then makes memory match
    // whatever the files hold afterwards.
    RecoverInterruptedBatch();
    LoadTables();
  }
  session_.GetHost().ViewChanged(ViewId::Regulars);
  return ok;
}

void RegularsState::RecoverInterruptedBatch() {
  auto* file = session_.StakesFile();
  // Does nothing without a journal file or without a writable stakes file to roll back.
  if (!file || session_.StakesFileReadOnly() || !support::FileExists(JournalPath())) return;
  session_.Reported("Ошибка восстановления после прерванного теста регулярных ставок!", [&] {
    const auto result = stakes::RecoverRegularsBatch(JournalPath(), TablesPath(), *file);
    // Only a rollback or an unrecognised stakes file is shown to the user; None and Committed pass
    // silently.
    switch (result.Outcome) {
      case stakes::TRegularsRecovery::RolledBack:
        session_.GetHost().ShowNote(fmt::format(
            "Прерванные ставки по регулярным ставкам отменены: удалено ставок: {}; регулярные ставки не изменились.",
            result.StakesRemoved));
        break;
      case stakes::TRegularsRecovery::Unknown:
        session_.GetHost().ShowWarning(
            "Найден журнал прерванных ставок по регулярным ставкам, но файл ставок с тех пор изменился: журнал "
            "удалён, ставки и регулярные ставки оставлены как есть.");
        break;
      case stakes::TRegularsRecovery::None:
      case stakes::TRegularsRecovery::Committed: break;
    }
  });
}

bool RegularsState::StakeTest(const std::vector<int>& rows, int tests) {
  if (tests <= 0 || rows.empty()) return false;
  auto& stakes = session_.Stakes();
  const int offset = session_.DrawsOffset();
  // The rules advanced and the stakes they make, worked out first: a rule that cannot advance (a
  // hostile step or count) ends the test before anything is written.
  stakes::TTablesArray advanced = tables_;
  std::vector<stakes::TStakeRec> planned;
  bool ok = true;
  {
    BusyGuard status(session_, "Создание ставок по регулярным табличным ставкам...");
    // Views are held back while the draw offset is moved for each planned round.
    session_.SetViewsSuppressed(true);
    for (int k = tests; k >= 1 && ok; --k) {
      session_.SetDrawsOffset(k);
      for (const int row : rows) {
        // Rows outside the list are skipped instead of failing the test.
        if (row < 0 || row >= Count()) continue;
        stakes::TTableRec& rule = advanced[static_cast<size_t>(row)];
        try {
          stakes::NextTableComb(rule, session_.Draws(), session_.DrawsOffset());
        } catch (const std::exception& e) {
          session_.GetHost().ShowError(e.what());
          ok = false;
          // The break leaves the row loop, and ok ends the offset loop.
          break;
        }
        planned.push_back(MakeRuleStake(rule));
      }
    }
    // The offset and views are restored whether planning succeeded or failed.
    session_.SetDrawsOffset(offset);
    session_.SetViewsSuppressed(false);
  }
  if (!ok || planned.empty()) return false;
  // Either every stake is made and every rule advanced, or (a failed append, a kill) neither.
  ok = AdvanceWithStakes(advanced, static_cast<int64_t>(planned.size()), [&] {
    BusyGuard status(session_, "Создание ставок по регулярным табличным ставкам...");
    for (const auto& rec : planned) {
      // Events are processed between appends so the window stays responsive during a long batch.
      session_.GetHost().ProcessEvents();
      // Returning false makes AdvanceWithStakes roll back the stakes already appended.
      if (!stakes.AppendStakes(rec, 1)) return false;
    }
    return true;
  });
  if (ok) stakes.CheckStakes();
  session_.GetHost().ViewChanged(ViewId::Stakes);
  return ok;
}

}  // namespace kelmora::shell
