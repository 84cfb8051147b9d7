#pragma once
// A row of fields and buttons that wraps onto further lines when the page is narrower than the row,
// so no button is cut or hidden and the row never widens the window.

#include <vector>

#include <QLayout>

namespace kelmora::gui {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items line by line within rect (when apply) and returns the height they take.
  int Arrange(const QRect& rect, bool apply) const;

  std::vector<QLayoutItem*> items_;
};

}  // namespace kelmora::gui
