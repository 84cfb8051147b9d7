#include "gui/mnemonics.h"

#include <map>
#include <set>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kelmora::gui {

namespace {

// The marked letter of a text ("&Файл" -> 'ф'); a null QChar when none ("&&" is a plain '&').
QChar MarkedLetter(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// The letters an entry could take, as positions in its text: word starts first, then the others;
// each letter once.
std::vector<qsizetype> Candidates(const QString& text) {
  std::vector<qsizetype> out;
  std::set<QChar> seen;
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (!c.isLetterOrNumber()) continue;
      const bool word_start = i == 0 || !text[i - 1].isLetterOrNumber();
      if (word_start != (pass == 0) || !seen.insert(c.toLower()).second) continue;
      out.push_back(i);
    }
  }
  return out;
}

// Finds a letter for entry e, moving entries matched before to another of theirs when that frees one
// (a maximum matching, so a short caption such as "Стоп" is not left without a letter by the long
// ones before it).
bool Match(size_t e, const std::vector<QString>& texts, const std::vector<std::vector<qsizetype>>& candidates,
           std::map<QChar, size_t>& owner, std::vector<qsizetype>& chosen, std::set<QChar>& visited,
           const std::set<QChar>& fixed) {
  for (const qsizetype at : candidates[e]) {
    const QChar letter = texts[e][at].toLower();
    if (fixed.count(letter) || !visited.insert(letter).second) continue;
    const auto it = owner.find(letter);
    if (it == owner.end() || Match(it->second, texts, candidates, owner, chosen, visited, fixed)) {
      owner[letter] = e;
      chosen[e] = at;
      return true;
    }
  }
  return false;
}

void AssignIn(const QList<QAction*>& actions) {
  std::set<QChar> fixed;  // letters of entries that have one already
  for (QAction* action : actions)
    if (!action->isSeparator())
      if (const QChar letter = MarkedLetter(action->text()); !letter.isNull()) fixed.insert(letter);
  std::vector<QAction*> open;
  std::vector<QString> texts;
  for (QAction* action : actions) {
    if (action->isSeparator() || action->text().isEmpty() || !MarkedLetter(action->text()).isNull()) continue;
    open.push_back(action);
    texts.push_back(QString(action->text()).replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
  std::vector<std::vector<qsizetype>> candidates;
  for (const QString& text : texts) candidates.push_back(Candidates(text));
  std::map<QChar, size_t> owner;
  std::vector<qsizetype> chosen(open.size(), -1);
  for (size_t e = 0; e < open.size(); ++e) {
    std::set<QChar> visited;
    Match(e, texts, candidates, owner, chosen, visited, fixed);
  }
  for (size_t e = 0; e < open.size(); ++e) {
    if (chosen[e] < 0) continue;
    QString text = texts[e];
    text.insert(chosen[e], QLatin1Char('&'));
    open[e]->setText(text);
  }
  for (QAction* action : actions)
    if (QMenu* sub = action->menu()) AssignMnemonics(*sub);
}

}  // namespace

void AssignMnemonics(QMenuBar& bar) { AssignIn(bar.actions()); }

void AssignMnemonics(QMenu& menu) { AssignIn(menu.actions()); }

}  // namespace kelmora::gui
