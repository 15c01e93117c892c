/*
 * Keeps one options record and turns it into a tinted picture: the constructor and each setter
 * store their values in that record and then call _paintIcon, which renders the icon anew.
 */
#include "ui/shared_widgets/icon_button.h"

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_watch.h"

IconButton::IconButton(Options options, QWidget* parent) : QPushButton(parent), _o(std::move(options)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFixedSize(_o.size, _o.size);
  setFlat(true);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  KitStyle::flatButton(this);
  _paintIcon();
  ScreenWatch::onTheme(this, [this] {
    // A picture in a fixed colour does not depend on the theme, so only an ink tint is rendered
    // again.
    if (_o.ink) _paintIcon();
  });
  if (_o.onPressed) connect(this, &QPushButton::clicked, this, [this] { _o.onPressed(); });
}

QColor IconButton::tint() const { return _o.ink ? KitStyle::ink(*_o.ink) : _o.color; }

void IconButton::setTint(const QColor& color) {
  // tint() prefers the ink, so it must go or the new colour would not show.
  _o.ink.reset();
  _o.color = color;
  _paintIcon();
}

void IconButton::setInk(KitStyle::Ink ink) {
  _o.ink = ink;
  _paintIcon();
}

void IconButton::setGlyph(char32_t glyph) {
  _o.glyph = glyph;
  // _paintIcon draws the SVG while a path is set.
  _o.svgPath.clear();
  _paintIcon();
}

void IconButton::_paintIcon() {
  const int side = _o.iconSize > 0 ? _o.iconSize : _o.size;
  const QColor color = tint();
  const QPixmap picture = _o.svgPath.isEmpty()
                              ? IconProvider::instance().glyph(_o.glyph, side, color, devicePixelRatioF())
                              : IconProvider::svg(_o.svgPath, QSize(side, side), color, devicePixelRatioF());
  setIcon(QIcon(picture));
  setIconSize(QSize(side, side));
}
