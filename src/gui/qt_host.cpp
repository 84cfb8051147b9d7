/*
 * Implements the shell's Host with Qt. Interactively, each call opens a modal box or window over
 * parent_. In unattended mode, the call is instead recorded in the public vectors, written to
 * stderr and answered from the queues, so nothing blocks. The wait and progress windows are owned
 * through unique_ptr: created by their Show call, destroyed by Hide, and followed by processEvents
 * so they paint at once. Texts go through Tr or MessageText before display, and signals pass
 * status, busy, script progress and view changes on to the main window.
 */
#include "gui/qt_host.h"

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <fmt/format.h>

#include "gui/chart_window.h"
#include "gui/qt_text.h"
#include "gui/small_windows.h"
#include "gui/window_placement.h"
#include "support/error.h"
#include "support/text.h"

namespace kelmora::gui {

// Translates the engine text first and only then passes it through MessageToDisplay, so the
// translation lookup sees the text in its original form.
QString MessageText(std::string_view text) { return Q(support::MessageToDisplay(TrU(text))); }

namespace {

// Attention and Warning share the warning icon; any kind not listed gets no icon.
QMessageBox::Icon IconOf(shell::MessageKind kind) {
  switch (kind) {
    case shell::MessageKind::Error: return QMessageBox::Critical;
    case shell::MessageKind::Information: return QMessageBox::Information;
    case shell::MessageKind::Attention:
    case shell::MessageKind::Warning: return QMessageBox::Warning;
    case shell::MessageKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QtHost::QtHost(bool unattended, QObject* parent) : QObject(parent), unattended_(unattended) {}

QtHost::~QtHost() = default;

void QtHost::Log(const char* what, shell::MessageKind kind, std::string_view text) {
  const std::string caption(shell::MessageCaption(kind));
  // Writes one line per event, for example "message [caption] text", with the text prepared the
  // same way as for display.
  std::fprintf(stderr, "%s [%s] %s\n", what, caption.c_str(), support::MessageToDisplay(text).c_str());
}

void QtHost::ShowMessage(shell::MessageKind kind, std::string_view text) {
  if (unattended_) {
    Messages.push_back({kind, std::string(text)});
    Log("message", kind, text);
    return;
  }
  QMessageBox box(IconOf(kind), Tr(shell::MessageCaption(kind)), MessageText(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool QtHost::AskYesNo(shell::MessageKind caption, std::string_view text, bool yes_is_default) {
  if (unattended_) {
    Questions.push_back({caption, std::string(text)});
    Log("question", caption, text);
    // An empty queue answers No, whatever yes_is_default says.
    if (Answers.empty()) return false;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  QMessageBox box(IconOf(caption), Tr(shell::MessageCaption(caption)), MessageText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  // The button texts are replaced so that they go through Tr like the rest of the box.
  box.button(QMessageBox::Yes)->setText(Tr("Да"));
  box.button(QMessageBox::No)->setText(Tr("Нет"));
  box.setDefaultButton(yes_is_default ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool QtHost::AskNotice(std::string_view text, bool& dont_ask_again) {
  dont_ask_again = false;
  if (unattended_) {
    Questions.push_back({shell::MessageKind::Confirmation, std::string(text)});
    Log("question", shell::MessageKind::Confirmation, text);
    bool answer = true;
    if (!Answers.empty()) {
      answer = Answers.front();
      Answers.pop_front();
    }
    // As in the interactive branch, a ticked box is only reported together with a Yes.
    dont_ask_again = answer && NoticeDontAskAgain;
    return answer;
  }
  QMessageBox box(QMessageBox::Question, Tr(shell::MessageCaption(shell::MessageKind::Confirmation)), MessageText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.button(QMessageBox::Yes)->setText(Tr("Да"));
  box.button(QMessageBox::No)->setText(Tr("Нет"));
  box.setDefaultButton(QMessageBox::Yes);
  // The check box belongs to the box and is read after exec, before the box goes out of scope.
  auto* check = new QCheckBox(Tr("Больше не спрашивать"), &box);
  box.setCheckBox(check);
  const bool yes = box.exec() == QMessageBox::Yes;
  dont_ask_again = yes && check->isChecked();
  return yes;
}

void QtHost::SetStatusText(std::string_view text) { emit StatusTextChanged(Tr(text)); }

// Qt stacks override cursors, so each busy=true must be matched by one busy=false, or the wait
// cursor stays.
void QtHost::BusyChanged(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
  emit BusyStateChanged(busy);
}

void QtHost::ProcessEvents() { QCoreApplication::processEvents(); }

void QtHost::ShowScriptProgress(const shell::ScriptProgressPanels& panels) {
  emit ScriptProgressChanged(Tr(panels.Cycle), Tr(panels.Line), Tr(panels.Stakes), Tr(panels.Text));
}

void QtHost::ScriptRowRunning(int row) { emit ScriptRowChanged(row); }

void QtHost::ShowWait(std::string_view text) {
  // One wait window is reused across ShowWait calls until HideWait. Unattended, it is created but
  // not shown, so WaitCancelled still has a window to ask.
  if (!wait_) wait_ = std::make_unique<WaitWindow>(parent_);
  wait_->SetText(Tr(text));
  if (!unattended_) wait_->show();
  QCoreApplication::processEvents();
}

void QtHost::HideWait() { wait_.reset(); }

bool QtHost::WaitCancelled() { return wait_ && wait_->Cancelled(); }

void QtHost::ShowProgress(std::string_view text, int maximum, bool with_cancel) {
  // Only one progress window may exist at a time; HideProgress must run before the next
  // ShowProgress.
  if (progress_) support::Fail("Окно индикатора уже создано!");
  progress_ = std::make_unique<ProgressWindow>(parent_, Tr(text), maximum, with_cancel);
  if (!unattended_) progress_->show();
  QCoreApplication::processEvents();
}

void QtHost::SetProgressPosition(int position) {
  // Positions reported without a progress window are ignored.
  if (!progress_) return;
  progress_->SetPosition(position);
  QCoreApplication::processEvents();
}

void QtHost::SetProgressText(std::string_view text) {
  if (progress_) progress_->SetText(Tr(text));
}

bool QtHost::ProgressCancelled() { return progress_ && progress_->Cancelled(); }

void QtHost::HideProgress() { progress_.reset(); }

std::optional<std::string> QtHost::PromptText(std::string_view caption, std::string_view prompt,
                                              std::string_view initial) {
  if (unattended_) {
    // An empty queue counts as a cancelled prompt; a queued nullopt also cancels.
    if (PromptAnswers.empty()) return std::nullopt;
    auto answer = PromptAnswers.front();
    PromptAnswers.pop_front();
    return answer;
  }
  bool ok = false;
  const QString text = QInputDialog::getText(parent_, Tr(caption), Tr(prompt), QLineEdit::Normal, Q(initial), &ok);
  if (!ok) return std::nullopt;
  return U(text);
}

void QtHost::ShowChart(const support::ChartData& chart) {
  if (unattended_) {
    Charts.push_back(chart);
    std::fprintf(stderr, "chart [%s] %zu series\n", chart.Title.c_str(), chart.Series.size());
    return;
  }
  ChartWindow window(parent_, chart);
  constexpr const char* Section = "TFormChart";
  // The chart window opens maximized only when a view state is set and RestoreWindowPlacement
  // returns true.
  if (view_ && RestoreWindowPlacement(*view_, Section, window)) window.setWindowState(Qt::WindowMaximized);
  window.exec();
  if (view_) {
    // A failure while saving the placement is reported in an error box instead of leaving
    // ShowChart as an exception.
    try {
      SaveWindowPlacement(*view_, Section, window);
    } catch (const std::exception& e) {
      ShowError(std::string("Ошибка сохранения параметров программы!\r\r") + e.what());
    }
  }
}

std::string QtHost::ClipboardText() { return U(QGuiApplication::clipboard()->text()); }

void QtHost::SetClipboardText(std::string_view text) { QGuiApplication::clipboard()->setText(Q(text)); }

void QtHost::OpenDocument(std::string_view path_or_url) {
  // The request is recorded before any check, so the list also holds requests that then fail.
  OpenedDocuments.emplace_back(path_or_url);
  const QString target = Q(path_or_url);
  const bool is_file = target.startsWith(QStringLiteral("file://")) || QFileInfo(target).isAbsolute();
  const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
  if (is_file && !QFileInfo::exists(url.toLocalFile())) {
    ShowError(std::string("Файл не найден:\r\r") + std::string(path_or_url));
    return;
  }
  // DesktopOpener takes precedence when set. Without it, unattended mode counts as opened without
  // touching the desktop, and otherwise QDesktopServices decides.
  const bool opened = DesktopOpener ? DesktopOpener(url) : unattended_ || QDesktopServices::openUrl(url);
  if (!opened)
    ShowError(fmt::format("Не удалось открыть \"{}\": на этом компьютере нет программы, которая его открывает.",
                          path_or_url));
}

void QtHost::ViewChanged(shell::ViewId view) { emit SessionViewChanged(view); }

}  // namespace kelmora::gui
