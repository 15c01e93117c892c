#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

#include "utils/async/clock.h"

// A turning three-quarter ring that shows work in progress, on the program's clock.
class SpinnerRing : public QWidget {
 public:
  // The ring's diameter (centred in the widget), colour and pen width are read at each paint.
  SpinnerRing(QWidget* parent, std::function<int()> side, std::function<QColor()> color, std::function<int()> penWidth);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<int()> _side;
  std::function<QColor()> _color;
  std::function<int()> _penWidth;
  int _angle = 0;
  TimerHandle _timer;
};
