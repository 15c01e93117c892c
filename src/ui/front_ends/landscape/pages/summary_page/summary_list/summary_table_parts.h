#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "ui/shared_widgets/kit_style.h"

class QFrame;
class QLabel;

namespace landscape {

// The pieces the summary's two tables are made of.
namespace SummaryTableParts {

// The text with its first letter upper-cased ("gift card" gives "Gift card").
QString capitalized(const QString& text);
// A cell's text, 10 design units in from left and right, centred left, eliding.
QLabel* cell(QWidget* parent, const QString& text, int fontSize, int weight);
// A full-width line of that height in a colour of the theme.
QFrame* divider(QWidget* parent, int height, KitStyle::Ink ink);

// A row that runs its action on a tap inside it.
class PressArea : public QWidget {
  Q_OBJECT
 public:
  PressArea(std::function<void()> onPress, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> _onPress;
};

}  // namespace SummaryTableParts

}  // namespace landscape
