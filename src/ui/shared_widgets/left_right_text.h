#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QWidget>
#include <optional>

class QLabel;

#include "ui/shared_widgets/kit_style.h"

// A text style: font and colour.
struct TextStyle {
  QFont font;
  QColor color;                      // invalid: the theme's strong text colour (black by default)
  std::optional<KitStyle::Ink> ink;  // a colour of the theme, followed after every theme change (wins over `color`)
};

// The parameters of LeftRightText.
struct LeftRightTextOptions {
  std::optional<TextStyle> style, leftStyle, rightStyle;
  Qt::Alignment crossAxisAlignment = Qt::AlignVCenter;
  QMargins padding;
};

// A label at the left and a value at the right of one row.
class LeftRightText : public QWidget {
  Q_OBJECT
 public:
  using Options = LeftRightTextOptions;
  LeftRightText(QString left, QString right, Options options = {}, QWidget* parent = nullptr);
  QLabel* leftLabel() const { return _left; }
  QLabel* rightLabel() const { return _right; }

 private:
  QLabel* _left;
  QLabel* _right;
};

// A label and a money value of the order summary; the total is emphasised.
class PaymentInfoText : public LeftRightText {
  Q_OBJECT
 public:
  PaymentInfoText(QString label, QString value, bool isBold, std::optional<QColor> color = {},
                  std::optional<int> fontSize = {}, QWidget* parent = nullptr);
  // The size and weight of the shared style.
  static std::pair<int, int> sizeAndWeight(bool isBold, std::optional<int> fontSize);
};

// Where the dashes of a dashed line go.
struct DashPlan {
  static constexpr double kDashWidth = 10, kPitch = 20;
  static int count(double width) { return width < 0 ? 0 : int(width / kPitch); }
  // Left edges of the dashes: first at the start, last at the end, equal gaps.
  static QList<double> lefts(double width);
};

// A dashed divider across the available width, in the theme's muted grey of the moment unless a
// colour is given.
class DashedLine : public QWidget {
  Q_OBJECT
 public:
  DashedLine(double dashHeight = 2, QColor color = {}, QMargins margin = {0, 8, 0, 8}, QWidget* parent = nullptr);
  int dashCount() const { return DashPlan::count(contentsRect().width()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double _dashHeight;
  QColor _color;
};
