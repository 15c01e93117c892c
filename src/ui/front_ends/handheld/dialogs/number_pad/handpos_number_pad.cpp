/*
 * Lays out a fixed-size pad of twelve number keys, paints them and turns a pressed key into a new
 * amount. The pad builds its keys once and gives each button the same callback and look, and a
 * click hands the button's own key to that callback. The pad holds no amount itself: its user
 * keeps the value and passes it through the static enterKey, which works in whole cents.
 */
#include "ui/front_ends/handheld/dialogs/number_pad/handpos_number_pad.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "extensions/double_extension.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"

namespace handpos {

HandposNumberPadButton::HandposNumberPadButton(VirtualNumberKey key, std::function<void(const VirtualNumberKey&)> onTap,
                                               Look look, QWidget* parent)
    : QPushButton(parent), _key(std::move(key)), _look(look) {
  // A tap leaves the keyboard focus where it was, so a field being filled in does not lose it to
  // the pad.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  if (_key.isString()) setText(*_key.text);
  connect(this, &QPushButton::clicked, this, [this, onTap = std::move(onTap)] {
    if (onTap) onTap(_key);
  });
  // Colours are looked up at paint time and not stored, so a change of theme needs no more than a
  // repaint.
  ScreenWatch::onTheme(this, [this] { update(); });
}

void HandposNumberPadButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppTheme theme = ThemeScope::current();
  const bool backspace = _key.isAction(VirtualNumberKeyAction::backspace);
  QColor face = KitStyle::ink(theme, backspace ? _look.backspaceFill : _look.fill);
  face.setAlphaF(float((backspace ? _look.backspaceFillOpacity : _look.fillOpacity) * (isDown() ? 0.7 : 1.0)));
  QPainterPath path;
  // The cap at half the shorter side keeps the corner arcs from overlapping on very small keys.
  const qreal radius = std::min<qreal>(ri(8), std::min(width(), height()) / 2.0);
  path.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(path, face);
  if (backspace) {
    const int side = std::min({_look.iconSize, width(), height()});
    const QPixmap glyph = IconProvider::instance().glyph(AppIcons::backspaceOutlined, side,
                                                         KitStyle::ink(theme, _look.backspaceIcon), devicePixelRatioF());
    painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), glyph);
    return;
  }
  painter.setPen(KitStyle::ink(theme, _look.text));
  painter.setFont(KitStyle::boldFont(theme, std::max(1, _look.textSize)));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

HandposNumberPad::HandposNumberPad(Options options, QWidget* parent)
    : QWidget(parent), _o(std::move(options)), _keys(genNumberPads()) {
  setObjectName(_o.key);
  setFixedSize(_o.width, _o.height);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(_o.gap);
  grid->setVerticalSpacing(_o.gap);
  // Two gaps part three columns and three gaps part four rows. The default 300 by 200 pad with gap
  // 4 gives keys of (300 - 8) / 3 = 97 by (200 - 12) / 4 = 47; the division rounds down, so the
  // keys never exceed the pad's size unless the minimum of 1 applies.
  const int keyWidth = std::max(1, (_o.width - 2 * _o.gap) / 3);
  const int keyHeight = std::max(1, (_o.height - 3 * _o.gap) / 4);
  for (int i = 0; i < _keys.size(); ++i) {
    const VirtualNumberKey& key = _keys[i];
    auto* button = new HandposNumberPadButton(key, _o.onKey, _o.look, this);
    button->setObjectName(_o.key + "Key_" + (key.isString() ? *key.text : QStringLiteral("backspace")));
    button->setFixedSize(keyWidth, keyHeight);
    // Row and column follow from the index, so the order in genNumberPads is the layout: "00" at
    // index 9 starts the fourth row and backspace at index 11 ends it.
    grid->addWidget(button, i / 3, i % 3);
  }
}

QList<VirtualNumberKey> HandposNumberPad::genNumberPads() {
  QList<VirtualNumberKey> keys;
  for (const char* text : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0"})
    keys.append(VirtualNumberKey::string(QString::fromLatin1(text)));
  keys.append(VirtualNumberKey::actionKey(VirtualNumberKeyAction::backspace));
  return keys;
}

double HandposNumberPad::enterKey(double value, const VirtualNumberKey& key, MoneyEntry::Field field) {
  QString typed;
  if (key.isString()) typed = *key.text;
  else if (key.isAction(VirtualNumberKeyAction::backspace)) typed = QStringLiteral("back");
  else return value;
  // Rounding matters, as 1.15 * 100 is slightly below 115 in a double and truncation would lose a
  // cent. From 1.25 the key "3" makes 125 cents into 1253, so 12.53 is returned; a refused key
  // returns the value untouched, not even rounded.
  MoneyEntry entry(field, std::llround(value * 100.0));
  if (!entry.key(typed)) return value;
  return double(entry.cents()) / 100.0;
}

}  // namespace handpos
