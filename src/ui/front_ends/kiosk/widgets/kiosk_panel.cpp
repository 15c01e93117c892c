/*
 * Paints a rounded face with an optional outline, both in theme colours.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"

#include <QPainter>

namespace kiosk {

KioskPanel::KioskPanel(Options options, QWidget* parent) : QWidget(parent), _o(options) {}

void KioskPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its path, so a 4 pixel outline needs an inset of 2 to stay inside the
  // widget.
  const double inset = _o.border ? _o.borderWidth / 2.0 : 0.0;
  const QRectF face = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  if (_o.border && _o.borderWidth > 0) p.setPen(QPen(KitStyle::ink(*_o.border), _o.borderWidth));
  else p.setPen(Qt::NoPen);
  p.setBrush(KitStyle::ink(_o.fill));
  p.drawRoundedRect(face, _o.radius, _o.radius);
}

}  // namespace kiosk
