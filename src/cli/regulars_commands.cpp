// `kelmora regulars ...`: the regular table stakes of the data folder, as the "Регуляры" page
// lists, adds, stakes and tests them.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "cli/app.h"
#include "lottery/comb_text.h"
#include "shell/regulars_state.h"
#include "shell/stakes_state.h"
#include "support/encoding.h"

namespace kelmora::cli {

namespace {

// The page's rules, loaded as the shown page loads them.
shell::RegularsState& OpenRegulars(shell::Session& session) {
  // Show is called on every open so that the page's rules are in memory before the list, add,
  // stake or test code reads them; the same object is returned each time.
  auto& regulars = session.Regulars();
  regulars.Show();
  return regulars;
}

// Prints a header of TableColumnCount captions and then one row per rule, so each data row has
// exactly as many cells as the header. The session is opened without write access.
void ListRegulars(CliContext& ctx) {
  auto& regulars = OpenRegulars(ctx.OpenSession());
  std::vector<std::string> captions;
  for (int c = 0; c < stakes::TableColumnCount; ++c) captions.emplace_back(stakes::TableColumnCaption(c));
  PrintRow(ctx.Out(), captions);
  for (const auto& rule : regulars.Tables()) {
    std::vector<std::string> cells;
    for (int c = 0; c < stakes::TableColumnCount; ++c) cells.push_back(stakes::TableCellText(rule, c));
    PrintRow(ctx.Out(), cells);
  }
}

// Exactly one of Start and LastDraw must be set, which AddRegular checks. Step starts at 1, but
// the command line requires --step anyway.
struct AddOptions {
  std::string Name;
  std::string Start;
  bool LastDraw = false;
  int Step = 1;
};

void AddRegular(CliContext& ctx, const AddOptions& o) {
  // Both sides are equal when neither source is given (true == true) and when both are given
  // (false == false), so only one start source passes. For example, --start "1;2;3;4" with no
  // --last-draw gives false == true and goes on.
  if (o.Start.empty() == !o.LastDraw) {
    ctx.Fail("Укажите --start или --last-draw!");
    return;
  }
  stakes::TTableRec rec;
  rec.UseLastDraw = o.LastDraw;
  rec.Step = o.Step;
  // The dialog's checks, in its order.
  if (!o.LastDraw) {
    // With --last-draw no combination is parsed and StartComb keeps its default.
    const auto comb = shell::ParseDialogValues(o.Start);
    if (!comb) {
      ctx.Fail("Введена некорректная комбинация!");
      return;
    }
    rec.StartComb = *comb;
  }
  // The name is cut to TableCommentMax CP1251 bytes before the empty test. These checks run before
  // the session is opened for writing, so bad input fails without opening it.
  rec.Name = support::CutToCp1251Bytes(o.Name, shell::TableCommentMax);
  if (rec.Name.empty()) {
    ctx.Fail("Необходимо ввести комментарий!");
    return;
  }
  if (const std::string problem = shell::TableNameProblem(rec.Name); !problem.empty()) {
    ctx.Fail(problem);
    return;
  }
  auto& session = ctx.OpenSession(CliContext::Access::Write);
  auto& regulars = OpenRegulars(session);
  if (ctx.Host().ErrorShown()) return;  // an unreadable file is never written over
  // FindTable returns a negative row for an unknown name, so any row of 0 or more means the name
  // is taken.
  if (regulars.FindTable(rec.Name) >= 0) {
    ctx.Fail(shell::TableNameTakenText);
    return;
  }
  // A step inside the accepted range but above TableStepSafe only prints a warning on stderr. The
  // rule is still added.
  if (std::abs(rec.Step) > stakes::TableStepSafe) ctx.Err() << Text(shell::TableStepWarningText) << "\n";
  regulars.AddTable(rec);
}

// The rows of the named rules as the page's selection gives them: each rule once, in the list's
// order, whatever the order or repeats of the names (compared ignoring case); nullopt after a
// reported unknown name.
std::optional<std::vector<int>> RowsOf(CliContext& ctx, const shell::RegularsState& regulars,
                                       const std::vector<std::string>& names) {
  // The first unknown name ends the lookup and drops the rows already found.
  std::vector<int> rows;
  for (const auto& name : names) {
    const int row = regulars.FindTable(name);
    if (row < 0) {
      ctx.Fail(fmt::format("Регулярная ставка \"{}\" не найдена!", name));
      return std::nullopt;
    }
    rows.push_back(row);
  }
  // Sorting and removing duplicates gives the list's order with each rule once. For example, names
  // "B", "A", "b" with A at row 0 and B at row 2 give [2, 0, 2], then [0, 2, 2], then [0, 2].
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void StakeRegular(CliContext& ctx, const std::string& name, std::optional<int32_t> list_size) {
  // The stakes file is opened first, so the stake has a loaded file and rating to go into before
  // the regulars are read.
  auto* stakes = OpenStakes(ctx);
  if (!stakes) return;
  auto& regulars = OpenRegulars(ctx.OpenSession(CliContext::Access::Write));
  if (ctx.Host().ErrorShown()) return;
  // The list size is set before PrepareStake, so the prepared stake uses it.
  regulars.SetStakeListSize(list_size);
  const auto rows = RowsOf(ctx, regulars, {name});
  if (!rows) return;
  // An empty result ends the command without output. A value holds the pair that StakeAdd needs.
  const auto prepared = regulars.PrepareStake(rows->front());
  if (!prepared) return;
  // The stake is made for one draw, and its combination is printed only when StakeAdd reports
  // success.
  if (regulars.StakeAdd(rows->front(), prepared->first, prepared->second, 1))
    ctx.Out() << lottery::CombToText(prepared->second.Values) << "\n";
}

void TestRegulars(CliContext& ctx, int tests, const std::vector<std::string>& names,
                  std::optional<int32_t> list_size) {
  auto* stakes = OpenStakes(ctx);
  if (!stakes) return;
  auto& session = ctx.OpenSession(CliContext::Access::Write);
  // With 10 draws, 1 to 9 tests are allowed; --tests is already checked to be positive.
  const int draws = static_cast<int>(session.Draws().size());
  if (draws < 2 || tests > draws - 1) {
    ctx.Fail(draws < 2 ? std::string("Для теста нужно хотя бы два тиража в архиве!")
                       : fmt::format("Количество тестов должно быть от 1 до {}!", draws - 1));
    return;
  }
  auto& regulars = OpenRegulars(session);
  if (ctx.Host().ErrorShown()) return;
  regulars.SetStakeListSize(list_size);
  const auto rows = RowsOf(ctx, regulars, names);
  if (!rows) return;
  // The count is taken before the test, so the printed number is how many stakes StakeTest added.
  const int64_t before = stakes->Count();
  if (regulars.StakeTest(*rows, tests)) ctx.Out() << stakes->Count() - before << "\n";
}

}  // namespace

void RegisterRegularsCommands(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("regulars", "Регулярные табличные ставки (Kelmora_4r32.ltb)");
  cmd->require_subcommand(1);

  cmd->add_subcommand("list", "Список регулярных ставок (TSV)")->callback([&ctx] { ListRegulars(ctx); });

  // The options live in shared pointers that the callbacks capture, because CLI11 writes the
  // parsed values into them after this function returns.
  auto add_options = std::make_shared<AddOptions>();
  auto* add = cmd->add_subcommand("add", "Добавить регулярную ставку");
  add->add_option("--name", add_options->Name, "Комментарий к ставке (не более 64 символов)")->required();
  auto* start = add->add_option("--start", add_options->Start, "Постоянная стартовая комбинация: 4 значения через \";\" или \",\"");
  auto* last = add->add_flag("--last-draw", add_options->LastDraw, "Использовать данные предыдущего тиража");
  // CLI11 refuses --start together with --last-draw. The case where neither is given is left to
  // AddRegular.
  start->excludes(last);
  add->add_option("--step", add_options->Step, "Шаг изменения элементов комбинации (-14..14)")
      ->required()
      ->check(CLI::Range(-stakes::TableStepMax, stakes::TableStepMax));
  add->callback([&ctx, add_options] { AddRegular(ctx, *add_options); });

  // "Выборка" of the stakes: the generated list's 4096 unless told, as `stakes add` assumes.
  const auto add_list_size = [](CLI::App* sub, std::shared_ptr<int64_t> size) {
    sub->add_option("--list-size", *size, "Размер списка комбинаций (по умолчанию 4096)")
        ->check(CLI::Range(int64_t{0}, int64_t{2147483647}));
  };
  auto stake_name = std::make_shared<std::string>();
  // CombsTotal is the default when --list-size is absent, so the callback always passes a value,
  // never nullopt.
  auto stake_size = std::make_shared<int64_t>(lottery::CombsTotal);
  auto* stake = cmd->add_subcommand("stake", "Сделать ставку по регуляру на следующий тираж; печатает комбинацию");
  stake->add_option("NAME", *stake_name, "Комментарий регулярной ставки")->required();
  add_list_size(stake, stake_size);
  stake->callback([&ctx, stake_name, stake_size] {
    StakeRegular(ctx, *stake_name, static_cast<int32_t>(*stake_size));
  });

  // The default of 10 is never used, since --tests is required.
  auto tests = std::make_shared<int>(10);
  auto names = std::make_shared<std::vector<std::string>>();
  auto test_size = std::make_shared<int64_t>(lottery::CombsTotal);
  auto* test = cmd->add_subcommand("test", "Тест регуляров по прошлым тиражам; печатает количество ставок");
  test->add_option("--tests", *tests, "Количество тестов")->required()->check(CLI::PositiveNumber);
  test->add_option("NAME", *names, "Комментарии регулярных ставок (каждая берётся один раз, в порядке списка)")
      ->required();
  add_list_size(test, test_size);
  test->callback([&ctx, tests, names, test_size] {
    TestRegulars(ctx, *tests, *names, static_cast<int32_t>(*test_size));
  });
}

}  // namespace kelmora::cli
