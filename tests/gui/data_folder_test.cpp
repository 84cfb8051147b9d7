// The desktop program's data folder: the same rules as the command line's, checked on a copy of the
// real program, and the dialogs that name the folder in use.

#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_program.h"
#include "common/temp_dir.h"
#include "gui/command_actions.h"
#include "gui/gui_fixture.h"
#include "gui/info_dialogs.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "support/files.h"

namespace kelmora::gui {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::optional<std::string>>;
using kelmora::testing::TempDir;

// Each case starts the copied program with its own environment and options, and checks which
// folder receives the view state file.
TEST(DataFolderGui, TheProgramTakesItsFolderByTheCommandLinesRules) {
  TempDir dir;
  const fs::path app = dir / "app", xdg = dir / "xdg", env_dir = dir / "env", option_dir = dir / "option";
  fs::create_directories(app);
  fs::create_directories(env_dir);
  fs::create_directories(option_dir);
  // The real program is copied into a folder of its own, so a portable marker or a stray state
  // file beside it stays inside the temporary tree.
  fs::copy_file(KELMORA_GUI_PATH, app / "Kelmora_4r32");
  // The variable mapped to nullopt is the one this environment leaves unset; XDG_DATA_HOME and
  // HOME point into the temporary folder, and the offscreen platform lets the program start
  // without a display.
  const Env user{{"KELMORA_DATA_DIR", std::nullopt}, {"XDG_DATA_HOME", xdg.string()},
                 {"HOME", (dir / "home").string()}, {"QT_QPA_PLATFORM", "offscreen"}};
  Env from_env = user;
  from_env["KELMORA_DATA_DIR"] = env_dir.string();
  struct Case {
    const char* name;
    bool portable;
    Env env;
    std::vector<std::string> options;
    fs::path expected;
  };
  // The order of precedence, traced case by case: with no marker the program uses
  // xdg/Kelmora_4r32; a "portable" file beside it moves the folder to app; KELMORA_DATA_DIR wins
  // over the marker; --data-dir wins over the variable.
  const Case cases[] = {
      {"installed", false, user, {}, xdg / "Kelmora_4r32"},
      {"portable", true, user, {}, app},
      {"environment", true, from_env, {}, env_dir},
      {"option", true, from_env, {"--data-dir", option_dir.string()}, option_dir},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing everything but the program between cases keeps an earlier case's marker or state
    // file from deciding the next case's result.
    for (const auto& entry : fs::directory_iterator(app))  // all but the program
      if (entry.path().filename() != "Kelmora_4r32") fs::remove_all(entry.path());
    fs::remove_all(xdg);
    if (c.portable) support::WriteFileAtomic(app / "portable", std::string_view());
    std::vector<std::string> args = c.options;
    // The screenshot option comes after the case's own options, so the case's options are parsed
    // first.
    args.insert(args.end(), {"--screenshot", (dir / "shot.png").string()});
    const auto r = kelmora::testing::RunProgram(app / "Kelmora_4r32", args, c.env, dir / "log.txt");
    EXPECT_EQ(r.Code, 0) << r.Output;
    // The view state is written into the folder in use when the program starts.
    EXPECT_TRUE(fs::exists(c.expected / "Kelmora_4r32.frm")) << r.Output;
    // Only the folder in use may be created; the other candidates must stay absent.
    if (c.expected != xdg / "Kelmora_4r32") {
      EXPECT_FALSE(fs::exists(xdg));
    }
    if (c.expected != app) {
      EXPECT_FALSE(fs::exists(app / "Kelmora_4r32.frm"));
    }
  }
}

TEST(DataFolderGui, TheAboutAndFirstRunDialogsNameTheFolderInUse) {
  TempDir dir;
  testing::Program p(dir.Path());
  ASSERT_TRUE(p.Start());
  QString shown;
  // The handler is registered before the About command runs, reads the label named "DataFolder"
  // and accepts the dialog so the command can return.
  testing::WhenDialogOpens<AboutDialog>([&shown](AboutDialog* d) {
    if (auto* label = d->findChild<QLabel*>(QStringLiteral("DataFolder"))) shown = label->text();
    d->accept();
  });
  ASSERT_TRUE(p.window->Commands().Run(shell::CommandId::About));
  EXPECT_TRUE(shown.contains(Q(dir.Path().string()))) << U(shown);
  // The first-run dialog is built directly with the folder's text, so no command is needed to open
  // it.
  FirstRunDialog first_run(nullptr, false, Q(dir.Path().string()));
  auto* label = first_run.findChild<QLabel*>(QStringLiteral("DataFolder"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().contains(Q(dir.Path().string()))) << U(label->text());
  p.Stop();
}

}  // namespace
}  // namespace kelmora::gui
