#pragma once
// Keyboard access to menus: each entry of a menu gets a letter of its own (Alt+letter on the menu
// bar, the letter alone inside an open menu), chosen from the entry's text.

class QMenu;
class QMenuBar;

namespace kelmora::gui {

// Marks one letter in the text of every entry of the bar and, recursively, of its menus. A letter
// is unique within its menu; the start of a word is preferred. An entry that already has a letter
// (an action shown in two menus) keeps it, and the other entries of the menu avoid it. Entries
// whose text has no free letter stay without one.
void AssignMnemonics(QMenuBar& bar);
void AssignMnemonics(QMenu& menu);

}  // namespace kelmora::gui
