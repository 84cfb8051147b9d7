/*
 * Lays out child items left to right and starts a new line when the next item would pass the right
 * edge, and reports a height for any width so a parent can give it the lines it needs. addItem,
 * itemAt and takeAt keep the items in insertion order in items_. Arrange does both the measuring
 * for heightForWidth and the placing for setGeometry, so the two agree on where lines break.
 */
#include "gui/flow_layout.h"

#include <algorithm>

#include <QWidget>

namespace kelmora::gui {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// The layout owns the items it was given: any item still held is deleted here, while an item
// removed by takeAt becomes the caller's.
FlowLayout::~FlowLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

QSize FlowLayout::minimumSize() const {
  // The widest single item: everything else can go onto a line of its own.
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // All on one line.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // Spacing goes only between items, so items 40, 50 and 30 wide with spacing 6 give
    // 40+6+50+6+30 = 132 before margins.
    if (width > 0) width += spacing();
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool apply) const {
  // With no items the result is just the top and bottom margins: y stays at area.y(), line_height
  // at 0, and area.y() - rect.y() is the top margin.
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int gap = std::max(0, spacing());
  struct Placed {
    QLayoutItem* Item;
    QPoint At;
    QSize Size;
  };
  std::vector<Placed> line;
  int x = area.x();
  int y = area.y();
  int line_height = 0;
  // The items of a line share its height and are centred in it, so labels sit level with fields.
  const auto flush = [&] {
    if (apply)
      for (const Placed& p : line)
        p.Item->setGeometry(QRect(QPoint(p.At.x(), y + (line_height - p.Size.height()) / 2), p.Size));
    line.clear();
  };
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // An item wider than the area is shrunk to the area width, but never below its own minimum
    // width, so an oversized item overflows rather than being squeezed.
    const QSize hint = item->sizeHint().boundedTo(QSize(std::max(area.width(), item->minimumSize().width()), QWIDGETSIZE_MAX));
    // The first item of a line never wraps, so an item wider than the area does not leave empty
    // lines above it. Example: area from x 0 to 99 with gap 6 and items 60 and 50 wide: the first
    // goes at 0 and moves x to 66; 66+50 = 116 exceeds 100, so the second starts a new line at 0.
    if (x > area.x() && x + hint.width() > area.right() + 1) {
      flush();
      x = area.x();
      y += line_height + gap;
      line_height = 0;
    }
    line.push_back({item, QPoint(x, y), hint});
    x += hint.width() + gap;
    line_height = std::max(line_height, hint.height());
  }
  // The loop flushes a line only when an item overflows it, so the last line is placed here.
  flush();
  const QMargins m = contentsMargins();
  // The height runs from rect's top to the bottom of the last line plus the bottom margin, so both
  // margins are included.
  return y + line_height - rect.y() + m.bottom();
}

}  // namespace kelmora::gui
