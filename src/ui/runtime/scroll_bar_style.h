#pragma once

#include <QProxyStyle>

// The screens' scroll bars: a slim rounded handle in the theme's outline colour (its primary
// colour while held) over a track that lets the screen show through, no arrow buttons. The
// bar keeps the width the platform style gives it, so nothing beside it moves; only its
// drawing and the parts a press lands on change. Every other control is drawn by the platform
// style as before.
class ScrollBarStyle : public QProxyStyle {
  Q_OBJECT
 public:
  ScrollBarStyle();

  // Makes it the application's style, once (the first root that publishes a theme does so).
  static void install();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget = nullptr) const override;
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                   const QWidget* widget = nullptr) const override;
};
