// `kelmora draws ...`, `kelmora status` and `kelmora config ...`.

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "cli/app.h"
#include "lottery/comb_ops.h"
#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "shell/combination_input.h"
#include "shell/settings.h"
#include "support/text.h"

namespace kelmora::cli {

namespace {

// A date as the user types it: exactly dd/mm/yyyy, a real day of the calendar.
std::optional<std::string> UserDate(std::string_view text) {
  // The text is trimmed, must have exactly the dd/mm/yyyy shape with only digits and slashes, and
  // is then parsed and formatted again, so the value kept is what DateToText gives. Any exception
  // from either step gives nullopt, which callers report as a bad date.
  const std::string_view t = support::Trim(text);
  const bool shaped = t.size() == 10 && t[2] == '/' && t[5] == '/' &&
                      std::all_of(t.begin(), t.end(), [](char c) { return c == '/' || (c >= '0' && c <= '9'); });
  if (!shaped) return std::nullopt;
  try {
    return lottery::DateToText(lottery::TextToDate(t));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The archive is held oldest first, so walking it backwards prints the newest draw first. Row 0 of
// this list is the row that `draws edit --row 0` changes.
void ListDraws(CliContext& ctx, bool sorted) {
  auto& session = ctx.OpenSession();
  auto& out = ctx.Out();
  PrintRow(out, {"Тираж", "s", "h", "d", "c", "SUM", "Дата тиража"});
  const auto& draws = session.Draws();
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
    // Sorting changes only the printed order of the values; the SUM column adds the same values
    // either way.
    const lottery::TComb values = sorted ? lottery::SortComb(it->Values) : it->Values;
    std::vector<std::string> row{std::to_string(it->Number)};
    int sum = 0;
    for (int p = 0; p < lottery::PositionCount; ++p) {
      row.push_back(lottery::ValueToText(lottery::CombValue(values, p)));
      sum += lottery::CombValue(values, p);
    }
    row.push_back(std::to_string(sum));
    row.push_back(it->Date);
    PrintRow(out, row);
  }
}

// Fields given on the command line for a new or changed draw.
struct DrawFields {
  int64_t Number = 0;
  std::string Values;
  std::string Date;
};

// Applies the given fields to the record with the draw dialog's checks; false after a reported failure.
bool ApplyFields(CliContext& ctx, const DrawFields& fields, bool has_number, bool has_values, bool has_date,
                 lottery::TDrawRec& draw) {
  if (has_number) {
    // The option is read into an int64_t, so a number above the int32_t range is still parsed and
    // reported here rather than wrapping when it is narrowed on the next line.
    if (fields.Number < 1 || fields.Number > 2147483647) {
      ctx.Fail(fmt::format("Некорректный номер тиража: {}!", fields.Number));
      return false;
    }
    draw.Number = static_cast<int32_t>(fields.Number);
  }
  if (has_values) {
    auto comb = shell::ParseDialogValues(fields.Values);
    if (!comb) {
      ctx.Fail(shell::BadCombinationMessage(fields.Values));
      return false;
    }
    draw.Values = *comb;
  }
  if (has_date) {
    const auto date = UserDate(fields.Date);
    if (!date) {
      ctx.Fail(fmt::format("Некорректная дата: \"{}\"! Укажите дату в виде дд/мм/гггг, например 05/11/2023.",
                           fields.Date));
      return false;
    }
    draw.Date = *date;
  }
  return true;
}

}  // namespace

void RegisterDrawsCommands(CLI::App& app, CliContext& ctx) {
  auto* draws = app.add_subcommand("draws", "Архив тиражей");
  draws->require_subcommand(1);

  auto* list = draws->add_subcommand("list", "Вывести тиражи, новые первыми");
  // Options are written into this storage during parsing, after the register function has
  // returned, so it lives in a shared_ptr that the callback captures by value. ctx is captured by
  // reference because RunCli keeps it alive for the whole parse.
  auto sorted = std::make_shared<bool>(false);
  list->add_flag("--sorted", *sorted, "Значения каждого тиража по возрастанию");
  list->callback([&ctx, sorted] { ListDraws(ctx, *sorted); });

  auto fields = std::make_shared<DrawFields>();
  auto* add = draws->add_subcommand("add", "Добавить тираж");
  auto* add_number = add->add_option("--number", fields->Number, "Номер тиража")->required();
  add->add_option("--values", fields->Values, "Четыре значения через \";\" или \",\" (7..14 или 7, 8, 9, 10, J, Q, K, A)")->required();
  auto* add_date = add->add_option("--date", fields->Date, "Дата дд/мм/гггг");
  add->callback([&ctx, fields, add_number, add_date] {
    // The writer lock is taken inside OpenSession before the archive is loaded, so the template
    // and the added draw both come from the state this process holds locked.
    auto& session = ctx.OpenSession(CliContext::Access::Write);
    lottery::TDrawRec draw = session.NewDrawTemplate();
    // Values are always applied because `--values` is required for `add`; the number and the date
    // are applied only when given.
    if (!ApplyFields(ctx, *fields, add_number->count() > 0, true, add_date->count() > 0, draw)) return;
    session.AddDraw(draw);
  });

  auto row = std::make_shared<int>(0);
  auto edit_fields = std::make_shared<DrawFields>();
  auto* edit = draws->add_subcommand("edit", "Изменить тираж в строке списка (0 — самый новый)");
  edit->add_option("--row", *row, "Строка списка")->required();
  auto* edit_number = edit->add_option("--number", edit_fields->Number, "Номер тиража");
  auto* edit_values = edit->add_option("--values", edit_fields->Values, "Четыре значения");
  auto* edit_date = edit->add_option("--date", edit_fields->Date, "Дата дд/мм/гггг");
  edit->callback([&ctx, row, edit_fields, edit_number, edit_values, edit_date] {
    auto& session = ctx.OpenSession(CliContext::Access::Write);
    const int count = static_cast<int>(session.Draws().size());
    // Row 0 is the newest draw, which is vector index count-1-row; with 10 draws, row 0 maps to
    // index 9 and row 9 to index 0. The failure message shows that computed index, not the row
    // typed.
    if (*row < 0 || *row >= count) {
      ctx.Fail(fmt::format("Запись со индексом {} в файле данных не найдена!", count - 1 - *row));
      return;
    }
    lottery::TDrawRec draw = session.Draws()[count - 1 - *row];
    // The stored date is checked even when `--date` replaces it, so a record with an unreadable
    // date fails here before any field is applied.
    try {
      // A record whose date cannot be read cannot be opened for change.
      lottery::TextToDate(draw.Date);
    } catch (const std::exception& e) {
      ctx.Fail(e.what());
      return;
    }
    if (!ApplyFields(ctx, *edit_fields, edit_number->count() > 0, edit_values->count() > 0,
                     edit_date->count() > 0, draw))
      return;
    // ChangeDraw is given the list row, not the vector index worked out above.
    session.ChangeDraw(*row, draw);
  });

  auto numbers = std::make_shared<std::vector<int32_t>>();
  auto repeated = std::make_shared<bool>(false);
  auto* del = draws->add_subcommand("delete", "Удалить тиражи с этими номерами");
  // `--number` takes one or more values and cannot be combined with `--repeated`. Neither option
  // is required, so the callback enforces that one of them is present.
  auto* del_numbers = del->add_option("--number", *numbers, "Номера тиражей")->expected(1, -1);
  auto* del_repeated = del->add_flag("--repeated", *repeated,
                                     "Удалить тиражи с повторяющимися номерами, оставив самый новый тираж каждого номера");
  del_numbers->excludes(del_repeated);
  del->callback([&ctx, numbers, repeated, del_numbers] {
    if (*repeated) {
      const int n = ctx.OpenSession(CliContext::Access::Write).DeleteRepeatedDraws();
      // Only a non-negative count is printed.
      if (n >= 0) ctx.Out() << n << "\n";
      return;
    }
    // This RequiredError is thrown while the app is still parsing, so RunCli reports it as a
    // command-line error and returns exit code 2.
    if (del_numbers->count() == 0) throw CLI::RequiredError("--number или --repeated");
    ctx.OpenSession(CliContext::Access::Write).DeleteDrawNumbers(*numbers);
  });

  // import, export and results share one path variable. This is safe only because `draws` accepts
  // exactly one subcommand per run.
  auto file = std::make_shared<std::string>();
  auto* import = draws->add_subcommand("import", "Добавить новые тиражи из CSV-файла");
  import->add_option("FILE", *file, "CSV-файл")->required();
  import->callback([&ctx, file] {
    const int n = ctx.OpenSession(CliContext::Access::Write).ImportDraws(*file);
    if (n >= 0) ctx.Out() << n << "\n";
  });

  auto* exp = draws->add_subcommand("export", "Записать архив в CSV-файл");
  exp->add_option("FILE", *file, "CSV-файл")->required();
  // Export only reads the archive, so it opens the session without the writer lock.
  exp->callback([&ctx, file] { ctx.OpenSession().ExportDraws(*file); });

  auto* results = draws->add_subcommand("results", "Добавить более новые тиражи из файла результатов лотереи");
  results->add_option("FILE", *file, "Файл результатов (chance_results.csv)")->required();
  results->callback([&ctx, file] {
    const int n = ctx.OpenSession(CliContext::Access::Write).AppendResultsFile(*file);
    if (n >= 0) ctx.Out() << n << "\n";
  });
}

void RegisterStatusCommands(CLI::App& app, CliContext& ctx) {
  auto offset = std::make_shared<int>(0);
  auto* status = app.add_subcommand("status", "Вывести тексты панелей строки состояния 0..2 и папку данных");
  status->add_option("--offset", *offset, "Смещение по тиражам")->check(CLI::NonNegativeNumber);
  status->callback([&ctx, offset] {
    auto& session = ctx.OpenSession();
    // The offset is set before any panel text is built, so all three panels show the same draws
    // offset. The option check rejects negative values.
    session.SetDrawsOffset(*offset);
    for (int panel = 0; panel <= 2; ++panel) ctx.Out() << session.StatusPanelText(panel) << "\n";
    // After the panels, whose lines scripts read by position: the data folder in use.
    ctx.Out() << "Папка данных: " << session.Options().DataDir.string() << "\n";
  });
}

void RegisterConfigCommands(CLI::App& app, CliContext& ctx) {
  auto* config = app.add_subcommand("config", "Файл конфигурации");
  config->require_subcommand(1);
  auto* show = config->add_subcommand("show", "Вывести все ключи конфигурации с действующими значениями");
  show->callback([&ctx] {
    auto& session = ctx.OpenSession();
    PrintRow(ctx.Out(), {"Секция", "Ключ", "Значение"});
    // Each entry is printed as one TSV row under the header row, showing the value that is in
    // effect for that key.
    for (const auto& e : shell::ListConfigEntries(session.Settings())) PrintRow(ctx.Out(), {e.Section, e.Key, e.Value});
  });
}

}  // namespace kelmora::cli
