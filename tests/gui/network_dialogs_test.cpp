// The proxy dialog, the start-up download question and the loadonly start, on a local results
// server. With KELMORA_SCREENSHOTS set to a folder the proxy dialog's picture is saved there.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/http_test_server.h"
#include "common/results_file.h"
#include "gui/command_actions.h"
#include "gui/config_dialog.h"
#include "gui/gui_fixture.h"
#include "gui/proxy_dialog.h"
#include "gui/qt_host.h"
#include "gui/small_windows.h"
#include "gui/user_identity_dialog.h"
#include "lottery/draws.h"
#include "support/files.h"
#include "support/ini_file.h"

namespace kelmora::gui {
namespace {

using shell::CommandId;
using testing::Program;
using testing::WhenDialogOpens;

// Two draws, newest first, with the columns ordered c, d, h, s. A download from this route yields
// exactly two draws.
constexpr const char* ResultsCsv =
    "Date,Number,c,d,h,s\r\n05/11/2023,2,A,K,Q,J\r\n04/11/2023,1,7,8,9,10\r\n";

// Fails the test when the picture is empty. The file is written only when KELMORA_SCREENSHOTS
// names a folder, which is created if missing.
void Keep(const QPixmap& shot, const char* name) {
  ASSERT_FALSE(shot.isNull()) << name;
  const QByteArray out = qgetenv("KELMORA_SCREENSHOTS");
  if (!out.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(out));
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QString::fromLatin1(name), "PNG")) << name;
  }
}

// True only if all four proxy fields are enabled. A mixed state makes both this and FieldsDisabled
// false, so each test checks the exact state.
bool FieldsEnabled(const ProxyDialog& d) {
  return d.ServerEdit()->isEnabled() && d.PortEdit()->isEnabled() && d.UserEdit()->isEnabled() &&
         d.PasswordEdit()->isEnabled();
}
bool FieldsDisabled(const ProxyDialog& d) {
  return !d.ServerEdit()->isEnabled() && !d.PortEdit()->isEnabled() && !d.UserEdit()->isEnabled() &&
         !d.PasswordEdit()->isEnabled();
}

// A manual proxy (mode 2) with every field filled and marked as saved. This is the starting state
// for most dialog tests.
lottery::TProxy Manual() {
  lottery::TProxy p;
  p.Mode = 2;
  p.Server = "proxy.test";
  p.Port = 3128;
  p.Username = "user";
  p.Password = "secret";
  p.Saved = true;
  return p;
}

TEST(ProxyDialogTest, TheFieldsAreEnabledOnlyForTheManualChoice) {
  ProxyDialog dialog(nullptr, Manual());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Параметры proxy-сервера"));
  // Choice(i) is the radio button whose index equals the proxy Mode.
  EXPECT_TRUE(dialog.Choice(2)->isChecked());
  EXPECT_TRUE(FieldsEnabled(dialog));
  EXPECT_EQ(dialog.ServerEdit()->text(), QStringLiteral("proxy.test"));
  EXPECT_EQ(dialog.PortEdit()->value(), 3128);
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
  dialog.Choice(0)->click();
  EXPECT_TRUE(FieldsDisabled(dialog));
  dialog.Choice(1)->click();
  EXPECT_TRUE(FieldsDisabled(dialog));
  dialog.Choice(2)->click();
  EXPECT_TRUE(FieldsEnabled(dialog));
}

TEST(ProxyDialogTest, OpeningShowsTheModeAndAPortInRange) {
  const struct {
    int Mode;
    int Port;
    int Checked;
    int ShownPort;
  } cases[] = {{0, 8080, 0, 8080}, {1, 0, 1, 80}, {2, 3128, 2, 3128}, {7, 70000, 0, 80}};
  for (const auto& c : cases) {
    lottery::TProxy p;
    p.Mode = static_cast<uint8_t>(c.Mode);
    p.Port = c.Port;
    ProxyDialog dialog(nullptr, p);
    EXPECT_TRUE(dialog.Choice(c.Checked)->isChecked()) << c.Mode;
    EXPECT_EQ(dialog.PortEdit()->value(), c.ShownPort) << c.Mode;
  }
}

TEST(ProxyDialogTest, TheResultOfEachChoice) {
  {
    ProxyDialog dialog(nullptr, Manual());
    dialog.ServerEdit()->setText(QStringLiteral("typed.test"));
    // The text typed into the server field is discarded by the automatic choice.
    dialog.Choice(1)->click();  // automatic empties the server fields even when typed
    const auto r = dialog.Result();
    EXPECT_EQ(r.Mode, 1);
    EXPECT_EQ(r.Server, "");
    EXPECT_EQ(r.Port, 0);
    EXPECT_EQ(r.Username, "");
    EXPECT_EQ(r.Password, "");
    // The Saved flag comes back false even though the input had it set. The dialog does not carry
    // it through.
    EXPECT_FALSE(r.Saved);
  }
  {
    ProxyDialog dialog(nullptr, Manual());
    // With no proxy the typed fields come back unchanged.
    dialog.Choice(0)->click();  // no proxy keeps what was typed
    const auto r = dialog.Result();
    EXPECT_EQ(r.Mode, 0);
    EXPECT_EQ(r.Server, "proxy.test");
    EXPECT_EQ(r.Password, "secret");
    EXPECT_FALSE(r.Saved);
  }
  {
    // A default TProxy starts on no proxy. Choosing manual then takes the typed server and port.
    lottery::TProxy none;
    ProxyDialog dialog(nullptr, none);
    dialog.Choice(2)->click();
    dialog.ServerEdit()->setText(QStringLiteral("10.0.0.1"));
    dialog.PortEdit()->setValue(8888);
    const auto r = dialog.Result();
    EXPECT_EQ(r.Mode, 2);
    EXPECT_EQ(r.Server, "10.0.0.1");
    EXPECT_EQ(r.Port, 8888);
  }
}

TEST(ProxyDialogTest, IsDrawnWithEveryCaption) {
  ProxyDialog dialog(nullptr, Manual());
  dialog.show();
  QApplication::processEvents();
  for (const char* caption : {"Не использовать proxy-сервер", "Автоматический поиск сервера (возможны задержки)",
                              "Ручной выбор proxy-сервера:"}) {
    bool found = false;
    // Compares every radio button's caption, so the order of the buttons does not matter.
    for (auto* b : dialog.findChildren<QRadioButton*>()) found |= b->text() == QString::fromUtf8(caption);
    EXPECT_TRUE(found) << caption;
  }
  // The server, user and password fields share one width of at least 200 pixels, and the port
  // field is narrower.
  EXPECT_GE(dialog.ServerEdit()->width(), 200);
  EXPECT_EQ(dialog.UserEdit()->width(), dialog.ServerEdit()->width());
  EXPECT_EQ(dialog.PasswordEdit()->width(), dialog.ServerEdit()->width());
  EXPECT_LT(dialog.PortEdit()->width(), dialog.ServerEdit()->width());
  // Taken after show and processEvents, so the layout has been applied.
  Keep(dialog.grab(), "proxy_dialog.png");
}

TEST(WaitWindowTest, TheCancelButtonMarksTheRequestToEnd) {
  WaitWindow wait(nullptr);
  wait.SetText(QStringLiteral("Загрузка архива тиражей...\n\nПопытка 2, proxy 10.0.0.1 : 8080"));
  wait.show();
  QApplication::processEvents();
  Keep(wait.grab(), "wait_window.png");
  // Cancelled starts false and flips when the button is clicked.
  EXPECT_FALSE(wait.Cancelled());
  wait.CancelButton()->click();
  EXPECT_TRUE(wait.Cancelled());
  // Cancel only marks the request. The window stays visible until the operation that owns it
  // closes it.
  EXPECT_TRUE(wait.isVisible()) << "the operation closes it";
}

TEST(UserIdentityDialogTest, EditsTheNameAndTheAddressTrimmed) {
  // Starts with a name and an empty address.
  UserIdentityDialog dialog(nullptr, "Иван", "");
  EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Иван"));
  dialog.NameEdit()->setText(QStringLiteral("  Пётр "));
  dialog.MailEdit()->setText(QStringLiteral(" petr@mail.test"));
  // Name and Mail return the edits' text with spaces trimmed at both ends.
  EXPECT_EQ(dialog.Name(), "Пётр");
  EXPECT_EQ(dialog.Mail(), "petr@mail.test");
  dialog.show();
  QApplication::processEvents();
  Keep(dialog.grab(), "user_identity_dialog.png");
}

// ---- the main window ----

class NetworkWindowTest : public ::testing::Test {
 protected:
  // Registers two routes before starting the server. "/results" counts its hits and returns the
  // two-draw file. "/generated" returns a generated results file of the default shape. The ini
  // then points ResultsUrl at "/results".
  void SetUp() override {
    server_.Server().Get("/results", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(ResultsCsv, "application/octet-stream");
    });
    server_.Server().Get("/generated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kelmora::testing::ResultsFileText(kelmora::testing::ResultsFileShape{}), "application/octet-stream");
    });
    server_.Start();
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                             fmt::format("[NETWORK]\r\nResultsUrl={}\r\n", server_.Url("/results")));
  }
  // Overwrites the whole view file with only the start-up download choice.
  void SetStartMode(int mode) {
    support::WriteFileAtomic(dir_ / "Kelmora_4r32.frm",
                             fmt::format("[TFormMain]\r\nDownloadDrawsOnStart={}\r\n", mode));
  }

  kelmora::testing::TempDir dir_;
  kelmora::testing::TestHttpServer server_;
  // Atomic because the server's handlers run on its own threads while the test reads the count.
  std::atomic<int> hits_{0};
};

const char* StartQuestion =
    "Обновить список тиражей?\r\rДля выполнения обновления необходимо действующее подключение к сети Интернет.";

TEST_F(NetworkWindowTest, TheStartUpQuestionDownloadsOnYes) {
  SetStartMode(0);
  Program p(dir_.Path());
  // The Yes is queued before Start, because the start-up question is asked during Start.
  p.host.Answers = {true};
  ASSERT_TRUE(p.Start());
  ASSERT_EQ(p.host.Questions.size(), 1u);
  EXPECT_EQ(p.host.Questions[0].Text, StartQuestion);
  EXPECT_EQ(hits_, 1);
  // The two draws of ResultsCsv, downloaded during Start.
  EXPECT_EQ(p.session->Draws().size(), 2u);
  EXPECT_EQ(p.window->StatusPanel(MainWindow::ArchivePanel), QStringLiteral("Архив тиражей: 2"));
  p.Stop();
}

TEST_F(NetworkWindowTest, TheStartUpStepFollowsTheStoredChoice) {
  const struct {
    int Mode;
    size_t Questions;
    int Hits;
  } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}};  // 0 answered No
  for (const auto& c : cases) {
    // Each case starts from an empty archive. The view file is rewritten by SetStartMode just
    // after.
    std::filesystem::remove(dir_ / "Kelmora_4r32.ldr");
    hits_ = 0;
    SetStartMode(c.Mode);
    Program p(dir_.Path());
    ASSERT_TRUE(p.Start());
    EXPECT_EQ(p.host.Questions.size(), c.Questions) << c.Mode;
    EXPECT_EQ(hits_, c.Hits) << c.Mode;
    p.Stop();
  }
}

TEST_F(NetworkWindowTest, LoadOnlyDownloadsAndEnds) {
  // No view file is written here, yet no question is asked. The switch alone decides the download.
  Program p(dir_.Path(), {"--loadonly"});
  EXPECT_FALSE(p.Start()) << "the batch start-up ends after the download";
  EXPECT_TRUE(p.host.Questions.empty());
  EXPECT_EQ(hits_, 1);
  p.Stop();
  // Read after Stop: the downloaded draws are on disk.
  EXPECT_EQ(lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr").size(), 2u);
}

TEST_F(NetworkWindowTest, TheCommandsDownloadChooseTheStartUpAndEditTheProxy) {
  SetStartMode(2);
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  // Mode 2 only skips the start-up step. The download command still works.
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDownload));
  EXPECT_EQ(p.session->Draws().size(), 2u);

  ASSERT_TRUE(p.window->Commands().Run(CommandId::AutoDownload1));
  EXPECT_EQ(p.session->MainView().DownloadDrawsOnStart, 1);
  // Read before Stop, so choosing the start-up mode writes the view file at once.
  support::IniFile frm(dir_ / "Kelmora_4r32.frm");
  frm.Load();
  EXPECT_EQ(frm.ReadInt("TFormMain", "DownloadDrawsOnStart", -1), 1);

  // Queued before EditProxy, whose dialog blocks until this callback accepts it.
  WhenDialogOpens<ProxyDialog>([](ProxyDialog* d) {
    d->Choice(2)->click();
    d->ServerEdit()->setText(QStringLiteral("proxy.test"));
    d->PortEdit()->setValue(3128);
    d->accept();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::EditProxy));
  EXPECT_EQ(p.session->Settings().Proxy.Mode, 2);
  // A proxy accepted through the command comes back marked as saved, unlike the bare dialog
  // Result.
  EXPECT_TRUE(p.session->Settings().Proxy.Saved);
  support::IniFile ini(dir_ / "Kelmora_4r32.ini");
  ini.Load();
  EXPECT_EQ(ini.ReadString("PROXY", "ProxyServer", ""), "proxy.test");
  EXPECT_EQ(ini.ReadInt("PROXY", "ProxyPort", 0), 3128);
  p.Stop();
}

// "Загрузка" of a generated file of the operator's shape says in the status line how many lines were
// left and why; an archive the old reading made of it is named once at the start, and "Удалить
// повторяющиеся номера" in "Архив тиражей" keeps the newest draw of each number after the question.
TEST_F(NetworkWindowTest, RepeatedNumbersAreLeftSaidAndDeletedFromTheMenu) {
  // The default shape. The draws kept are its continuous lines plus one year of draws, and the
  // status text and later questions give 4400 as the count left out.
  const kelmora::testing::ResultsFileShape shape;
  const int taken = shape.ContinuousLines() + shape.DrawsPerYear;
  SetStartMode(2);
  // Points the download at the generated file instead of the two-draw one.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini",
                           fmt::format("[NETWORK]\r\nResultsUrl={}\r\n", server_.Url("/generated")));
  {
    Program p(dir_.Path());
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDownload));
    // Only the kept lines become draws, and the skipped ones are reported in the status line, not
    // in a message box.
    EXPECT_EQ(static_cast<int>(p.session->Draws().size()), taken);
    EXPECT_TRUE(p.window->StatusPanel(MainWindow::StatusTextPanel)
                    .contains(QStringLiteral("4400 строк пропущено: номера тиражей повторяются")))
        << p.window->StatusPanel(MainWindow::StatusTextPanel).toStdString();
    EXPECT_TRUE(p.host.Messages.empty());
    EXPECT_FALSE(p.window->Commands().Action(CommandId::DrawsDelRepeated) == nullptr);
    p.Stop();
  }
  // The archive as the download left it, kept as the expected result of the later deletion.
  const lottery::TDrawsArray mended = lottery::LoadDrawsFile(dir_ / "Kelmora_4r32.ldr");

  lottery::TDrawsArray old;
  // Builds an archive of every generated line, repeats included, oldest first, and saves it over
  // the mended one.
  for (const auto& line : kelmora::testing::ResultsDrawsOldestFirst(shape)) old.push_back({line.Number, line.Values, line.Date});
  lottery::SaveDrawsFile(dir_ / "Kelmora_4r32.ldr", old);
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  // The repeated numbers are reported once, as a single warning during Start.
  ASSERT_EQ(p.host.Messages.size(), 1u);
  EXPECT_EQ(p.host.Messages[0].Kind, shell::MessageKind::Warning);
  EXPECT_NE(p.host.Messages[0].Text.find("повторяющиеся номера: 4400"), std::string::npos);
  p.host.Answers = {true};
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDelRepeated));
  ASSERT_EQ(p.host.Questions.size(), 1u);
  // The deletion asks the plural question with the count of repeats.
  EXPECT_EQ(p.host.Questions[0].Text, "Удалить все выделенные записи (всего будет удалено 4400 записи(ей))?");
  // After the deletion the archive is exactly what the download had kept.
  EXPECT_EQ(p.session->Draws(), mended);
  EXPECT_EQ(p.window->StatusPanel(MainWindow::ArchivePanel), QStringLiteral("Архив тиражей: %1").arg(taken));
  p.Stop();
}

}  // namespace
}  // namespace kelmora::gui

namespace kelmora::gui {
namespace {

// "Адреса сервисов" in "Параметры": every address of the section NETWORK can be set from the window,
// written as `kelmora config set` writes it; the download then goes to the address set there.
TEST_F(NetworkWindowTest, TheServiceAddressesPageSetsTheAddressesTheDownloadUses) {
  SetStartMode(2);
  // The ini holds only BlogUrl, so there is no ResultsUrl and the first download reports
  // NoResultsUrlText.
  support::WriteFileAtomic(dir_ / "Kelmora_4r32.ini", std::string_view("[NETWORK]\r\nBlogUrl=https://blog.example/\r\n"));
  Program p(dir_.Path());
  ASSERT_TRUE(p.Start());
  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDownload));
  ASSERT_EQ(p.host.Messages.size(), 1u);
  EXPECT_EQ(p.host.Messages[0].Text, shell::NoResultsUrlText);

  QStringList keys;
  // Collects, in the order of ServiceAddresses, the name of each line edit whose object name is an
  // address key. Keys without an edit are skipped.
  WhenDialogOpens<ConfigDialog>([&](ConfigDialog* d) {
    ASSERT_EQ(d->Pages()->count(), 2);
    EXPECT_EQ(d->Pages()->tabText(1), QStringLiteral("Адреса сервисов"));
    for (const auto& address : shell::ServiceAddresses) {
      auto* edit = d->findChild<QLineEdit*>(QString::fromLatin1(address.Key));
      if (!edit) continue;
      keys << edit->objectName();
      if (edit->objectName() == QStringLiteral("BlogUrl")) {
        EXPECT_EQ(edit->text(), QStringLiteral("https://blog.example/"));
      }
    }
    // The trailing space checks that the saved address is trimmed.
    d->findChild<QLineEdit*>(QStringLiteral("ResultsUrl"))->setText(QString::fromStdString(server_.Url("/results")) + QLatin1Char(' '));
    d->findChild<QLineEdit*>(QStringLiteral("VkUrl"))->setText(QStringLiteral("https://vk.example/kelmora"));
    d->accept();
  });
  ASSERT_TRUE(p.window->Commands().Run(CommandId::EditConfig));
  EXPECT_EQ(keys, QStringList({QStringLiteral("ResultsUrl"), QStringLiteral("CatalogUrl"), QStringLiteral("UpdateUrl"),
                               QStringLiteral("ProxyListUrl"), QStringLiteral("CaFile"), QStringLiteral("LotterySiteUrl"),
                               QStringLiteral("MainSiteUrl"), QStringLiteral("BlogUrl"), QStringLiteral("VideoBlogUrl"),
                               QStringLiteral("ArticlesUrl"), QStringLiteral("VkUrl"), QStringLiteral("OkUrl"),
                               QStringLiteral("AuthorSiteUrl"), QStringLiteral("TelegramUrl")}));
  EXPECT_EQ(p.session->Settings().Network.ResultsUrl, server_.Url("/results")) << "trimmed";
  support::IniFile ini(dir_ / "Kelmora_4r32.ini");
  ini.Load();
  EXPECT_EQ(ini.ReadString("NETWORK", "VkUrl", ""), "https://vk.example/kelmora");
  // Keys the dialog did not change keep their stored values.
  EXPECT_EQ(ini.ReadString("NETWORK", "BlogUrl", ""), "https://blog.example/") << "untouched";
  // Update recomputes the commands, and the VK link is enabled once its address is set.
  p.window->Commands().Update();
  EXPECT_TRUE(p.window->Commands().Action(CommandId::urlVK)->isEnabled());

  ASSERT_TRUE(p.window->Commands().Run(CommandId::DrawsDownload));
  // The second download reaches "/results" once and brings its two draws.
  EXPECT_EQ(hits_, 1);
  EXPECT_EQ(p.session->Draws().size(), 2u);
  p.Stop();
}

}  // namespace
}  // namespace kelmora::gui
