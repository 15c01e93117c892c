/*
 * Advances an angle on a repeating timer and repaints the arc from it; the three functions are
 * called at each paint, so none may be empty.
 */
#include "ui/shared_widgets/spinner_ring.h"

#include <QPainter>
#include <QPen>

SpinnerRing::SpinnerRing(QWidget* parent, std::function<int()> side, std::function<QColor()> color, std::function<int()> penWidth)
    : QWidget(parent), _side(std::move(side)), _color(std::move(color)), _penWidth(std::move(penWidth)) {
  _timer = Clock::instance().repeating(80, this, [this] {
    _angle = (_angle + 30) % 360;
    update();
  });
}

void SpinnerRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = _side();
  const QRect ring((width() - side) / 2, (height() - side) / 2, side, side);
  p.setPen(QPen(_color(), _penWidth(), Qt::SolidLine, Qt::RoundCap));
  // Qt counts sixteenths of a degree anticlockwise; the minus turns the ring clockwise.
  p.drawArc(ring, -_angle * 16, 270 * 16);
}
