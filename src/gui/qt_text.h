#pragma once
// Conversions between the engine's UTF-8 texts and Qt strings.

#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QString>

namespace kelmora::gui {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string U(const QString& text) { return text.toStdString(); }
// An interface text (captions, menus, page titles, and the engine's formatted messages): its
// translation when the interface language has a translation file loaded, else the built-in Russian
// text. Translations live in the context "Kelmora" (shell/interface_texts.h says how formatted
// texts are recognised).
QString Tr(std::string_view text);
inline QString Tr(const char* text) { return Tr(std::string_view(text)); }
inline QString Tr(const std::string& text) { return Tr(std::string_view(text)); }
QString Tr(const QString& text);
// The engine's form of Tr, for texts that go back to the engine or a file.
std::string TrU(std::string_view text);
// A message text with the system's "\r" line breaks, translated and ready to show.
QString MessageText(std::string_view text);

}  // namespace kelmora::gui
