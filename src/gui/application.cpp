/*
 * Parses the command line and starts the program. RunApplication first answers --help, --version
 * and --commands without a window system. Otherwise it creates the QApplication and resolves the
 * data folder, then builds the QtHost, Session, translation and MainWindow in that order before
 * entering the event loop. A timer fires 100 ms into the loop to initialise the window; in
 * screenshot mode the same timer grabs the window and ends the loop.
 */
#include "gui/application.h"

#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include "gui/main_window.h"
#include "gui/menu_layout.h"
#include "gui/translation.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "shell/languages.h"
#include "shell/session.h"
#include "shell/switches.h"
#include "support/data_folder.h"
#include "support/platform.h"

namespace kelmora::gui {

// Options that take a value consume the next argument. When it is missing, Error is set and
// parsing goes on, so ["--page"] yields "--page needs a value", and a later error replaces an
// earlier one. Anything not recognised, switches included, is kept in Arguments after conversion
// by U.
TGuiOptions ParseGuiArguments(const QStringList& arguments) {
  TGuiOptions options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    auto value = [&](QString& out) {
      if (i + 1 >= arguments.size()) {
        options.Error = QStringLiteral("%1 needs a value").arg(a);
        return;
      }
      out = arguments[++i];
    };
    if (a == QStringLiteral("--version"))
      options.Version = true;
    else if (a == QStringLiteral("--screenshot"))
      value(options.Screenshot);
    else if (a == QStringLiteral("--page"))
      value(options.Page);
    else if (a == QStringLiteral("--data-dir"))
      value(options.DataDir);
    else
      options.Arguments.push_back(U(a));
  }
  return options;
}

namespace {

// Only a single ASCII character can be passed on as a char; any other separator falls back to '.'.
char LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

// After a restart the older instance may still be ending: wait up to about 60 s for it.
bool WaitForOlderInstance() {
  const std::string name = support::ExecutableName();
  // 601 attempts of about 100 ms each make up the 60 s. Events are processed meanwhile so the
  // application keeps responding. False means the other process was still running at the end.
  for (int attempt = 0; attempt < 601; ++attempt) {
    if (!support::OtherProcessRunning(name)) return true;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(10);
    }
  }
  return false;
}

int TakeScreenshot(MainWindow& window, const TGuiOptions& options) {
  // Exit code 2 when the page is unknown (the available captions are listed), 1 when the PNG
  // cannot be written, and 0 on success.
  if (!options.Page.isEmpty() && !window.SelectPage(options.Page)) {
    std::fprintf(stderr, "no page \"%s\"; pages: %s\n", U(options.Page).c_str(),
                 U(window.PageCaptions().join(QStringLiteral(", "))).c_str());
    return 2;
  }
  // Lets the selected page lay itself out and paint before the window is grabbed.
  QCoreApplication::processEvents();
  if (!window.grab().save(options.Screenshot, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", U(options.Screenshot).c_str());
    return 1;
  }
  return 0;
}

constexpr const char* UsageLine =
    "usage: Kelmora_4r32 [--data-dir DIR] [--screenshot FILE.png [--page CAPTION]] [--version] [--commands] "
    "[SWITCH...]\n";

constexpr const char* HelpText =
    "The desktop program of Kelmora 4r32: analysis of the draws of the \"4 of 32\" card lottery.\n"
    "\n"
    "  --data-dir DIR         the data folder (default: $KELMORA_DATA_DIR, the program's folder for a\n"
    "                         portable copy, else $XDG_DATA_HOME/Kelmora_4r32)\n"
    "  --screenshot FILE.png  render the main window after start-up into FILE.png and exit\n"
    "  --page CAPTION         the page shown in the screenshot\n"
    "  --commands             print the command table (TSV) and exit\n"
    "  --version              print the version and exit\n"
    "  --help                 print this help and exit\n"
    "\n"
    "Switches, bare or after -, --, /: restart (wait for the previous instance to end),\n"
    "loadonly (download new draws and exit), fullrecreate and fullrefresh (build every full-set\n"
    "comparison file anew, or the missing ones, then exit), no-language (the built-in\n"
    "Russian interface).\n";

}  // namespace

int RunApplication(int argc, char** argv) {
  // Answered before any window system is needed.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::printf("%s\n%s", UsageLine, HelpText);
      return 0;
    }
    if (std::string_view(argv[i]) == "--version") {
      std::printf("Kelmora_4r32 %s\n", KELMORA_VERSION);
      return 0;
    }
    if (std::string_view(argv[i]) == "--commands") {
      // In the interface language of the data folder: translations need an application object,
      // not a window system.
      QCoreApplication core(argc, argv);
      // The remaining arguments still matter here: --data-dir and the no-language switch choose
      // the folder and the language.
      QStringList arguments = QCoreApplication::arguments().mid(1);
      arguments.removeAll(QStringLiteral("--commands"));
      const TGuiOptions options = ParseGuiArguments(arguments);
      // The folder the program would use, found without creating it.
      const std::filesystem::path data_dir =
          support::ChooseDataDir(support::CurrentDataDirInputs(std::filesystem::path(U(options.DataDir)))).Dir;
      const auto languages =
          shell::InterfaceLanguages(shell::TranslationFolders(support::ExecutableDir(), data_dir));
      const InstalledTranslation translation(shell::ActiveLanguage(
          languages, shell::StoredLanguage(data_dir / (std::string(shell::ProgramName) + ".frm")),
          shell::HasSwitch(options.Arguments, shell::SwitchNoLanguage)));
      const std::string table = CommandTableTsv();
      std::fwrite(table.data(), 1, table.size(), stdout);
      // Exit code 1 when stdout could not be flushed.
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(shell::ProgramName));
  QApplication::setApplicationVersion(QString::fromLatin1(KELMORA_VERSION));
  // The installed menu entry and icon (desktop/): the desktop matches the window to the entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.kelmora.Kelmora_4r32"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.kelmora.Kelmora_4r32")));
  // Arguments after the program name; a parse error ends the run with code 2 before any window is
  // created.
  const TGuiOptions options = ParseGuiArguments(QApplication::arguments().mid(1));
  if (!options.Error.isEmpty()) {
    std::fprintf(stderr, "%s\n%s", U(options.Error).c_str(), UsageLine);
    return 2;
  }
  // A screenshot run shows no message boxes.
  const bool unattended = !options.Screenshot.isEmpty();

  shell::SessionOptions session_options;
  // The folder rule is the command line's too (support/data_folder.h).
  try {
    session_options.DataDir = support::ResolveDataDir(std::filesystem::path(U(options.DataDir))).Dir;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    if (!unattended) QMessageBox::critical(nullptr, Tr("Ошибка"), Q(e.what()));
    return 1;
  }
  session_options.DecimalSeparator = LocaleDecimalSeparator();
  session_options.Arguments = options.Arguments;
  // With the restart switch, start-up waits for the older instance and returns 1 if it is still
  // running after the wait.
  if (shell::HasSwitch(session_options.Arguments, shell::SwitchRestart) && !WaitForOlderInstance()) return 1;

  QtHost host(unattended);
  shell::Session session(host, session_options);
  host.SetViewState(&session.View());
  // The translation goes in before the window exists: its captions are taken when it is built.
  const InstalledTranslation translation(shell::ChooseLanguage(session, support::ExecutableDir()).Active);
  MainWindow window(session, host);
  session.Create();
  window.RestoreViewState();
  // Settles the layout's size constraints before the platform window exists, so showing it does
  // not have to push size hints to the window system afterwards.
  window.layout()->activate();
  window.show();

  int code = 0;
  // When Initialise fails, the exit code is 1 only if the Session asked to terminate, and 0
  // otherwise. In a screenshot run the grab follows at once, and its code ends the loop.
  QTimer::singleShot(100, &window, [&] {
    if (!window.Initialise()) {
      code = session.TerminateRequested() ? 1 : 0;
      QCoreApplication::exit(code);
      return;
    }
    if (unattended) {
      code = TakeScreenshot(window, options);
      QCoreApplication::exit(code);
    }
  });
  const int loop = app.exec();
  // A non-zero code set by the timer takes precedence over the event loop's own result.
  return code ? code : loop;
}

}  // namespace kelmora::gui
