// `kelmora stakes ...` and `kelmora rating ...`: the stakes file and the rating of the data folder,
// as the stakes and rating pages show and change them.

#include <algorithm>

#include <fmt/format.h>

#include "cli/app.h"
#include "shell/stakes_state.h"
#include "support/encoding.h"
#include "support/text.h"

namespace kelmora::cli {

// Used by the regulars commands too. It opens the session for writing, opens and loads the stakes
// file, then loads the rating. It returns nullptr when opening or loading the file fails, and
// callers then just return.
shell::StakesState* OpenStakes(CliContext& ctx) {
  // The stakes file is the data folder's lock: taken (with the wait) before anything is read.
  auto& session = ctx.OpenSession(CliContext::Access::Write);
  if (!session.OpenStakesFile()) return nullptr;
  auto& stakes = session.Stakes();
  if (!stakes.LoadStakesFile()) return nullptr;
  stakes.LoadRating();
  return &stakes;
}

namespace {

// For the commands that only read: no lock (a running test does not stop them), nothing repaired,
// sorted into the file or written; the rating only when the command shows it.
shell::StakesState* OpenStakesForReading(CliContext& ctx, bool with_rating) {
  auto& session = ctx.OpenSession();
  // A returned value is the problem text: it is reported and the command ends.
  if (const auto problem = session.OpenStakesFileForReading()) {
    ctx.Fail(*problem);
    return nullptr;
  }
  auto& stakes = session.Stakes();
  if (with_rating) stakes.LoadRating();
  return &stakes;
}

void ListStakes(CliContext& ctx) {
  auto* stakes = OpenStakesForReading(ctx, false);
  if (!stakes) return;
  const auto& captions = stakes::StakeColumnCaptions();
  PrintRow(ctx.Out(), std::vector<std::string>(captions.begin(), captions.end()));
  // Rows run from 0 to Count()-1, and each row gets StakeColumnCount cells so it matches the
  // header.
  for (int64_t i = 0; i < stakes->Count(); ++i) {
    std::vector<std::string> cells;
    for (int c = 0; c < stakes::StakeColumnCount; ++c) cells.push_back(stakes->StakeCell(i, c));
    PrintRow(ctx.Out(), cells);
  }
}

struct AddOptions {
  std::string Values;
  // ListSize defaults to CombsTotal, and Name to the same comment the manual stake dialog gives.
  int64_t Draw = 0;  // 0: the next draw
  int64_t Count = 1;
  std::string Name = "Ставка \"вручную\"";
  int64_t ListSize = lottery::CombsTotal;
};

void AddStake(CliContext& ctx, const AddOptions& o) {
  // The values and the name are checked before OpenStakes, so bad input fails without opening the
  // stakes file for writing.
  const auto comb = shell::ParseDialogValues(o.Values);
  if (!comb) {
    ctx.Fail("Введена некорректная комбинация!");
    return;
  }
  // The dialog's comment field holds at most 64 characters.
  const std::string name = support::CutToCp1251Bytes(o.Name, 64);
  if (name.empty()) {
    ctx.Fail("Необходимо ввести комментарий!");
    return;
  }
  auto* stakes = OpenStakes(ctx);
  if (!stakes) return;
  // NewManualStake fills the record for the combination. Draw replaces its draw number only when
  // given: the command line accepts 1 to 2147483647, so 0 only comes from the default. That range
  // fits int32_t, as does ListSize.
  auto rec = stakes->NewManualStake(*comb);
  if (o.Draw > 0) rec.DrawNumber = static_cast<int32_t>(o.Draw);
  rec.Name = name;
  rec.ListSize = static_cast<int32_t>(o.ListSize);
  // Count is limited to 1..65535 by the command line, so the int cast keeps its value.
  stakes->AddStakeCommand(rec, static_cast<int>(o.Count));
}

struct DeleteOptions {
  std::string Rows;
  std::vector<std::string> Matches;
};

void DeleteStakes(CliContext& ctx, const DeleteOptions& o) {
  // The same rule as for regulars add: exactly one of --rows or --matches must be given.
  if (o.Rows.empty() == o.Matches.empty()) {
    ctx.Fail("Укажите --rows или --matches!");
    return;
  }
  auto* stakes = OpenStakes(ctx);
  if (!stakes) return;
  if (!o.Rows.empty()) {
    // "3-7" splits into "3" and "7" and passes when 1 <= 3 <= 7 <= Count(). A lone "5" gives one
    // part, so both bounds are nullopt and it fails. The row numbers go to StakeDelCommand
    // 1-based, as typed.
    const auto parts = support::Split(o.Rows, "-");
    const auto first = parts.size() == 2 ? support::ParseInt(parts[0]) : std::nullopt;
    const auto last = parts.size() == 2 ? support::ParseInt(parts[1]) : std::nullopt;
    if (!first || !last || *first < 1 || *last < *first || *last > stakes->Count()) {
      ctx.Fail(fmt::format("Некорректный диапазон строк: {}!", o.Rows));
      return;
    }
    stakes->StakeDelCommand(*first, *last);
    return;
  }
  // The operator's position in this array is passed as the TMatchCompare value: eq 0, gt 1, ge 2,
  // lt 3, le 4. Because expected(2) makes CLI11 demand two values, Matches[0] and Matches[1] both
  // exist here.
  static const char* const names[] = {"eq", "gt", "ge", "lt", "le"};
  const auto* it = std::find(std::begin(names), std::end(names), o.Matches[0]);
  const auto value = support::ParseInt(o.Matches[1]);
  if (it == std::end(names) || !value || *value < 0 || *value > 4) {
    ctx.Fail(fmt::format("Некорректное условие: {} {}!", o.Matches[0], o.Matches[1]));
    return;
  }
  stakes->StakeFilterCommand(static_cast<stakes::TMatchCompare>(it - std::begin(names)), *value);
}

struct RatingListOptions {
  int Mode = -1;  // -1: the view's mode
  int Sort = -1;  // -1: the order of the file
  bool Descending = false;
  std::string Correction;  // "holm", "bh" or empty: the view state's
};

// The sort of the desktop view's rating list, stored as its header click stores it.
void KeepRatingSort(CliContext& ctx, shell::Session& session, int column, bool descending) {
  try {
    // The saved columns of "lvRatings" are read, only Sort is replaced (the column, and 1 for
    // descending or 0 for ascending), and the rest is written back. Any exception becomes a
    // warning on stderr, and the listing goes on.
    auto columns = session.View().RestoreColumns(shell::MainWindowSection, "lvRatings", 0, {});
    columns.Sort = std::make_pair(column, descending ? 1 : 0);
    session.View().SaveColumns(shell::MainWindowSection, "lvRatings", columns);
  } catch (const std::exception& e) {
    ctx.Err() << PrefixedMessage(shell::MessageCaption(shell::MessageKind::Warning),
                                 fmt::format("Сортировка рейтинга не сохранена: {}", e.what()))
              << "\n";
  }
}

void ListRating(CliContext& ctx, const RatingListOptions& o) {
  // The file is opened without the lock and with the rating, so listing works while another
  // command holds the data folder.
  auto* stakes = OpenStakesForReading(ctx, true);
  if (!stakes) return;
  auto& session = ctx.OpenSession();
  // The mode and the correction are written into the view state before the cells are made, and the
  // p columns use them: holm is 0, bh is 1.
  if (o.Mode >= 0) session.MainView().RatingsEffMode = o.Mode;
  if (!o.Correction.empty()) session.MainView().RatingsPAdjust = o.Correction == "bh" ? 1 : 0;
  if (o.Sort >= 0) {
    // The shown rating is sorted first, and then the same sort is stored for the desktop view.
    stakes->SortRatingView(o.Sort, o.Descending);
    KeepRatingSort(ctx, session, o.Sort, o.Descending);
  }
  // The view's 16 columns, then "p" and "p (с поправкой)".
  const auto& captions = stakes::RatingShownColumnCaptions();
  PrintRow(ctx.Out(), std::vector<std::string>(captions.begin(), captions.end()));
  // One row per rating entry, each with RatingShownColumnCount cells to match the header.
  for (int r = 0; r < static_cast<int>(stakes->Rating().size()); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < stakes::RatingShownColumnCount; ++c) cells.push_back(stakes->RatingCell(r, c));
    PrintRow(ctx.Out(), cells);
  }
}

}  // namespace

void RegisterStakesCommands(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("stakes", "Файл ставок: список, добавление, проверка, удаление");
  cmd->require_subcommand(1);

  cmd->add_subcommand("list", "Список ставок (TSV), как в таблице ставок")->callback([&ctx] { ListStakes(ctx); });

  auto add_options = std::make_shared<AddOptions>();
  auto* add = cmd->add_subcommand("add", "Сделать ставку (как \"Сделать ставку\")");
  add->add_option("--values", add_options->Values, "Четыре значения карт через \";\" или \",\"")->required();
  add->add_option("--draw", add_options->Draw, "Номер первого тиража (по умолчанию следующий тираж)")
      ->check(CLI::Range(int64_t{1}, int64_t{2147483647}));
  add->add_option("--count", add_options->Count, "Количество тиражей (по умолчанию 1)")->check(CLI::Range(1, 65535));
  add->add_option("--name", add_options->Name, "Комментарий к ставке");
  add->add_option("--list-size", add_options->ListSize, "Размер списка комбинаций (по умолчанию 4096)")
      ->check(CLI::Range(int64_t{0}, int64_t{2147483647}));
  add->callback([&ctx, add_options] { AddStake(ctx, *add_options); });

  cmd->add_subcommand("check", "Проверить ставки по архиву тиражей; печатает количество проверенных")
      ->callback([&ctx] {
        // The number printed is CheckStakes' return value. Nothing is printed when the stakes file
        // fails to open.
        if (auto* stakes = OpenStakes(ctx)) ctx.Out() << stakes->CheckStakes() << "\n";
      });

  auto delete_options = std::make_shared<DeleteOptions>();
  auto* del = cmd->add_subcommand("delete", "Удалить ставки по строкам таблицы или по количеству совпадений");
  del->add_option("--rows", delete_options->Rows, "Строки таблицы ПЕРВАЯ-ПОСЛЕДНЯЯ (1 = первая запись)");
  del->add_option("--matches", delete_options->Matches, "Условие (eq|gt|ge|lt|le) и количество совпадений 0..4")
      ->expected(2);
  del->callback([&ctx, delete_options] { DeleteStakes(ctx, *delete_options); });

  auto confirmed = std::make_shared<bool>(false);
  auto* clear = cmd->add_subcommand("clear", "Удалить все ставки");
  // --yes is required, so CLI11 refuses clear without it before the stakes file is opened.
  clear->add_flag("--yes", *confirmed, "Подтверждение")->required();
  clear->callback([&ctx, confirmed] {
    if (auto* stakes = OpenStakes(ctx)) stakes->StakeClearCommand();
  });
}

void RegisterRatingCommands(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("rating", "Рейтинг проверенных ставок");
  cmd->require_subcommand(1);

  auto list_options = std::make_shared<RatingListOptions>();
  auto* list = cmd->add_subcommand("list", "Рейтинг (TSV), как в таблице рейтинга");
  list->add_option("--mode", list_options->Mode, "Столбцы эффективности: 0 ожидаемые, 1 абсолютная, 2 относительная")
      ->check(CLI::Range(0, 2));
  list->add_option("--sort", list_options->Sort,
                   "Столбец сортировки 0..15 (сохраняется, как щелчок по заголовку в программе)")
      ->check(CLI::Range(0, 15));
  list->add_flag("--desc", list_options->Descending, "Сортировать по убыванию");
  list->add_option("--correction", list_options->Correction,
                   "Поправка столбца \"p (с поправкой)\" на число строк: holm (метод Холма, по умолчанию) или bh "
                   "(метод Бенджамини-Хохберга)")
      ->check(CLI::IsMember({"holm", "bh"}));
  list->callback([&ctx, list_options] { ListRating(ctx, *list_options); });

  auto* refresh = cmd->add_subcommand("refresh", "Пересчитать рейтинг по проверенным ставкам");
  auto confirmed = std::make_shared<bool>(false);
  // As with clear, the recount runs only with --yes.
  refresh->add_flag("--yes", *confirmed, "Подтверждение")->required();
  refresh->callback([&ctx, confirmed] {
    if (auto* stakes = OpenStakes(ctx)) stakes->RatingsRefresh();
  });

  auto file = std::make_shared<std::string>();
  auto* exp = cmd->add_subcommand("export", "Записать рейтинг в CSV-файл");
  exp->add_option("FILE", *file, "CSV-файл")->required();
  exp->callback([&ctx, file] {
    // The export only reads, so it opens the file without the lock and with the rating loaded.
    if (auto* stakes = OpenStakesForReading(ctx, true)) stakes->RatingsExport(*file);
  });
}

}  // namespace kelmora::cli
