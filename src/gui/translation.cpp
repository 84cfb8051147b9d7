#include "gui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <mutex>
#include <unordered_map>

#include "gui/qt_text.h"
#include "shell/interface_texts.h"

namespace kelmora::gui {

namespace {

// Whether a program translation is installed: with none, every text is the built-in one and Tr
// costs nothing. The cache keeps the texts already translated (the same captions are asked for at
// every repaint); it is emptied whenever the translations change.
std::mutex translation_mutex;
int translations_installed = 0;
std::string installed_abbreviation;
std::unordered_map<std::string, std::string> translated_texts;

std::optional<std::string> Lookup(std::string_view source) {
  const std::string key(source);
  const QString translation = QCoreApplication::translate("Kelmora", key.c_str());
  std::string text = translation.toStdString();
  if (translation.isEmpty() || text == key) return std::nullopt;
  return text;
}

void TranslationsChanged(int delta) {
  std::lock_guard lock(translation_mutex);
  translations_installed += delta;
  translated_texts.clear();
}

}  // namespace

std::string TrU(std::string_view text) {
  {
    std::lock_guard lock(translation_mutex);
    if (translations_installed == 0 || !shell::HasCyrillic(text)) return std::string(text);
    if (auto found = translated_texts.find(std::string(text)); found != translated_texts.end()) return found->second;
  }
  std::string translated = shell::TranslateText(text, Lookup);
  std::lock_guard lock(translation_mutex);
  if (translated_texts.size() > 20000) translated_texts.clear();
  translated_texts.emplace(std::string(text), translated);
  return translated;
}

QString Tr(std::string_view text) { return Q(TrU(text)); }

QString Tr(const QString& text) { return Q(TrU(U(text))); }

const char* QtLocaleName(int lcid) {
  switch (lcid) {
    case 1049: return "ru";
    case 1033:
    case 2057: return "en";
    case 1058: return "uk";
    case 1059: return "be";
    case 1087: return "kk";
    case 1031: return "de";
    case 1036: return "fr";
    case 1045: return "pl";
    default: return "";
  }
}

InstalledTranslation::InstalledTranslation(const shell::TInterfaceLanguage& language) {
  auto install = [this](std::unique_ptr<QTranslator> translator) {
    QCoreApplication::installTranslator(translator.get());
    translators_.push_back(std::move(translator));
  };
  if (!language.Translation.empty()) {
    auto own = std::make_unique<QTranslator>();
    // A file that does not load leaves the built-in texts; the menu still lists the language.
    if (own->load(QString::fromStdString(language.Translation.string()))) {
      install(std::move(own));
      program_loaded_ = true;
      TranslationsChanged(1);
      std::lock_guard lock(translation_mutex);
      installed_abbreviation = language.Abbreviation;
    }
  }
  // Qt's own texts (standard buttons, file dialogs) in the same language, where Qt ships them.
  const QString locale = QString::fromLatin1(QtLocaleName(language.Lcid));
  if (!locale.isEmpty() && locale != QStringLiteral("en")) {
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      install(std::move(qt));
  }
}

InstalledTranslation::~InstalledTranslation() {
  for (auto& translator : translators_) QCoreApplication::removeTranslator(translator.get());
  if (program_loaded_) {
    TranslationsChanged(-1);
    std::lock_guard lock(translation_mutex);
    if (translations_installed == 0) installed_abbreviation.clear();
  }
}

std::string ProgramLanguageAbbreviation() {
  std::lock_guard lock(translation_mutex);
  return installed_abbreviation.empty() ? std::string("RUS") : installed_abbreviation;
}

}  // namespace kelmora::gui
