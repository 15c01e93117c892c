#include "ui/shared_widgets/round_key.h"

#include <QPainter>

#include "ui/runtime/icons.h"
#include "ui/runtime/theme_scope.h"

RoundKey::RoundKey(Options options, QWidget* parent) : QPushButton(parent), _o(std::move(options)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFixedSize(_o.size, _o.size);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  if (_o.onPressed) connect(this, &QPushButton::clicked, this, [this] { _o.onPressed(); });
}

void RoundKey::setSizes(int diameter, int glyphSide) {
  _o.size = diameter;
  _o.glyphSide = glyphSide;
  setFixedSize(diameter, diameter);
  update();
}

QFont RoundKey::labelFont() const {
  const int pixels = _o.labelPixelSize > 0 ? _o.labelPixelSize : std::max(12, int(height() * _o.labelRatio));
  return KitStyle::font(ThemeScope::current(), pixels, _o.labelWeight);
}

void RoundKey::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(KitStyle::ink(theme, isDown() ? _o.pressedFill : _o.fill));
  if (_o.cornerRadius < 0) {
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  } else {
    const double radius = std::min<double>(_o.cornerRadius, std::min(width(), height()) / 2.0);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
  }
  const QColor label = KitStyle::ink(theme, _o.labelInk);
  if (_o.glyph) {
    const int side = _o.glyphSide > 0 ? _o.glyphSide : int(width() * _o.glyphRatio);
    const QPixmap glyph = IconProvider::instance().glyph(_o.glyph, side, label, devicePixelRatioF());
    p.drawPixmap((width() - side) / 2, (height() - side) / 2, glyph);
    return;
  }
  p.setPen(label);
  p.setFont(labelFont());
  p.drawText(rect(), Qt::AlignCenter, _o.label);
}
