// The analysis views on a 10,000-draw synthetic archive: one screen of the card (what a scroll
// step reads: 40 rows of texts and colours), the whole card read once, the weekday counts and the
// scheme over long windows. The same at 50,000 draws (the real archive's size), with the repeats
// window and its printed table, and the Session's start-up on such an archive.

#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "lottery/comb_text.h"
#include "lottery/draws.h"
#include "shell/recording_host.h"
#include "shell/session.h"
#include "views/card.h"
#include "views/layout.h"
#include "views/repeats.h"
#include "views/week.h"

namespace {

using namespace kelmora;

lottery::TDrawsArray MakeArchive(int count) {
  lottery::TDrawsArray d;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> value(7, 14);
  for (int i = 0; i < count; ++i)
    d.push_back({i + 1, lottery::MakeComb(value(random), value(random), value(random), value(random)),
                 lottery::DateToText(lottery::AddDays({1900, 1, 1}, i))});
  return d;
}

const lottery::TDrawsArray& Archive() {
  static const lottery::TDrawsArray draws = MakeArchive(10000);
  return draws;
}

const lottery::TDrawsArray& Archive50000() {
  static const lottery::TDrawsArray draws = MakeArchive(50000);
  return draws;
}

void ReadCardRows(benchmark::State& state, int first, int rows) {
  const auto& draws = Archive();
  for (auto _ : state) {
    size_t n = 0;
    for (int r = first; r < first + rows; ++r)
      for (int c = 0; c < views::CardColumns; ++c) {
        n += views::CardCellText(draws, r, c).size();
        n += static_cast<size_t>(views::CardCellColor(draws, r, c, true, true, 2) & 1);
      }
    benchmark::DoNotOptimize(n);
  }
}

void BM_CardScreenAtTheEnd(benchmark::State& state) { ReadCardRows(state, 10000 - 40, 40); }
BENCHMARK(BM_CardScreenAtTheEnd);

void BM_CardWhole(benchmark::State& state) { ReadCardRows(state, 1, 10000); }
BENCHMARK(BM_CardWhole)->Unit(benchmark::kMillisecond);

void BM_WeekStat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(views::BuildWeekStat(Archive(), 0, state.range(0)).Max);
}
BENCHMARK(BM_WeekStat)->Arg(1000)->Arg(10000);

void BM_LayoutScheme(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(views::BuildLayoutScheme(Archive(), 1, state.range(0)).Grid.Rows);
}
BENCHMARK(BM_LayoutScheme)->Arg(100)->Arg(10000);

// --- 50,000 draws ---

void BM_CardScreenAtTheEnd50000(benchmark::State& state) {
  const auto& draws = Archive50000();
  for (auto _ : state) {
    size_t n = 0;
    for (int r = 50000 - 40; r < 50000; ++r)
      for (int c = 0; c < views::CardColumns; ++c) {
        n += views::CardCellText(draws, r, c).size();
        n += static_cast<size_t>(views::CardCellColor(draws, r, c, true, true, 2) & 1);
      }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_CardScreenAtTheEnd50000);

void BM_WeekStat50000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(views::BuildWeekStat(Archive50000(), 0, state.range(0)).Max);
}
BENCHMARK(BM_WeekStat50000)->Arg(1000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_LayoutScheme50000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(views::BuildLayoutScheme(Archive50000(), 1, state.range(0)).Grid.Rows);
}
BENCHMARK(BM_LayoutScheme50000)->Arg(100)->Arg(50000)->Unit(benchmark::kMillisecond);

// The repeats window's rows (`views repeats --length 50000 --deep 1000` counts these).
void BM_Repeats50000(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(views::BuildRepeats(Archive50000(), state.range(0), state.range(1)).Rows.size());
}
BENCHMARK(BM_Repeats50000)->Args({100, 100})->Args({50000, 1000})->Unit(benchmark::kMillisecond);

// The rows with every "Список тиражей", as the command prints them (about 120 MB of text at
// 50000 x 1000), written to a sink that only counts the bytes.
void BM_RepeatsPrinted50000(benchmark::State& state) {
  for (auto _ : state) {
    size_t bytes = 0;
    views::ForEachRepeatRow(Archive50000(), state.range(0), state.range(1),
                            [&bytes](const views::TRepeatRow& row, std::string_view list) {
                              bytes += list.size() + static_cast<size_t>(row.Count > 0);
                            });
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_RepeatsPrinted50000)->Args({50000, 1000})->Unit(benchmark::kMillisecond);

// One row's list as the window shows it when the row is painted.
void BM_RepeatRowText50000(benchmark::State& state) {
  const auto repeats = views::BuildRepeats(Archive50000(), 100, 1000);
  for (auto _ : state)
    benchmark::DoNotOptimize(views::RepeatDrawsText(Archive50000(), repeats, repeats.Rows.front()).size());
}
BENCHMARK(BM_RepeatRowText50000);

// The terminal's host: status texts and notifications go nowhere.
class QuietHost : public shell::RecordingHost {
 public:
  void SetStatusText(std::string_view) override {}
  void ViewChanged(shell::ViewId) override {}
  void ProcessEvents() override {}
};

// What the window does before it shows the archive: the Session's creation and its initialisation
// tick (stakes, the archive, the combination list, every shown view and the statistics table, the
// rating, the script) on a data folder of 50,000 draws.
void BM_SessionStart50000(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kelmora_views_bench_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  lottery::SaveDrawsFile(dir / "Kelmora_4r32.ldr", Archive50000());
  for (auto _ : state) {
    QuietHost host;
    shell::SessionOptions options;
    options.DataDir = dir;
    shell::Session session(host, options);
    session.Create();
    session.Initialise();
    benchmark::DoNotOptimize(session.Draws().size());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SessionStart50000)->Unit(benchmark::kMillisecond);

}  // namespace
