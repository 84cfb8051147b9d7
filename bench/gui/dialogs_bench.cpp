// The desktop program's dialogs as a user opens them: the filter editor ("Фильтр") and the step
// dialog it is opened from, each the first time in a fresh window on the demo data, offscreen.

#include <unistd.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "gui/filter_dialog.h"
#include "gui/main_window.h"
#include "gui/qt_host.h"
#include "gui/script_dialog.h"
#include "shell/session.h"

namespace {

namespace fs = std::filesystem;

// A data folder with the demo archive (3,000 draws) and settings, removed at the end.
struct DemoFolder {
  DemoFolder() : path(fs::temp_directory_path() / ("kelmora-bench-gui-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
    for (const char* name : {"Kelmora_4r32.ldr", "Kelmora_4r32.ini"})
      fs::copy_file(fs::path(KELMORA_SAMPLE_DIR) / name, path / name, fs::copy_options::overwrite_existing);
  }
  ~DemoFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

struct Window {
  explicit Window(const fs::path& dir) : host(true) {
    kelmora::shell::SessionOptions options;
    options.DataDir = dir;
    session = std::make_unique<kelmora::shell::Session>(host, options);
    window = std::make_unique<kelmora::gui::MainWindow>(*session, host);
    session->Create();
    window->RestoreViewState();
    window->show();
    QApplication::processEvents();
    window->Initialise();
  }
  kelmora::gui::QtHost host;
  std::unique_ptr<kelmora::shell::Session> session;
  std::unique_ptr<kelmora::gui::MainWindow> window;
};

// The first opening of the filter editor in a window just started (the program's own caches are
// as cold as a user finds them; Qt's are warm after the first iteration).
void BM_FilterEditorFirstOpening(benchmark::State& state) {
  DemoFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Window>(folder.path);
    state.ResumeTiming();
    {
      kelmora::gui::ScriptDialog step(w->window.get(), *w->session, QStringLiteral("Создание новой строки"), 0, "");
      step.show();
      kelmora::gui::FilterDialog filter(&step, *w->session, kelmora::filtering::TFilterItem{});
      filter.show();
      QApplication::processEvents();
      state.PauseTiming();
    }
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FilterEditorFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
