/*
 * Supplies a tappable panel and the shared parts of the payment pages. Sizes are given in design
 * units and scaled here, and colours are taken from the theme. keypad() builds its keys through
 * button(), which gets its colours from setLook(), so a change to either reaches the pads too.
 * closePage() ends a page through its navigator, whether or not the page is on top.
 */
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"

namespace handpos {

void PayTapArea::mousePressEvent(QMouseEvent* event) {
  // Pressing another button clears the flag, so a right press during a left press cancels the tap.
  _pressed = event->button() == Qt::LeftButton;
  event->accept();
}

void PayTapArea::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  _pressed = false;
  event->accept();
  // The signal goes out last, so a handler finds the flag already cleared and the event accepted.
  if (tap) emit tapped();
}

}  // namespace handpos

namespace handpos::PayKit {

QFont font(int designPx, bool bold) {
  return KitStyle::font(ThemeScope::current(), spi(designPx), bold ? QFont::Bold : QFont::Normal);
}

QLabel* label(const QString& text, const QString& key, int designPx, bool bold, KitStyle::Ink ink, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  if (!key.isEmpty()) l->setObjectName(key);
  l->setFont(font(designPx, bold));
  KitStyle::inkText(l, ink);
  return l;
}

void setLook(QPushButton* b, Look look) {
  b->setProperty("payLook", int(look));
  // The look is captured by value and the colours are worked out from the theme handed in, so the
  // function depends on no colour read earlier.
  KitStyle::applyThemedFace(b, [look](const AppTheme& theme) {
    KitStyle::FaceStyle face;
    const QColor primary = KitStyle::ink(theme, KitStyle::Ink::primary);
    switch (look) {
      case Look::filled:
        face.background = face.border = primary;
        face.text = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
        break;
      case Look::outlined:
        face.background = KitStyle::ink(theme, KitStyle::Ink::cardFill);
        face.border = face.text = primary;
        break;
      case Look::quiet:
        face.background = KitStyle::ink(theme, KitStyle::Ink::cardFill);
        face.border = KitStyle::ink(theme, KitStyle::Ink::outline);
        face.text = KitStyle::ink(theme, KitStyle::Ink::text);
        break;
      case Look::selected:
        face.background = KitStyle::ink(theme, KitStyle::Ink::primaryLight);
        face.border = face.text = primary;
        face.borderWidth = 2;
        break;
    }
    // The disabled colours and the radius are set after the switch because they are the same for
    // each look.
    face.disabledBackground = KitStyle::ink(theme, KitStyle::Ink::disabledFill);
    face.disabledText = KitStyle::ink(theme, KitStyle::Ink::mutedText);
    face.radius = 6;
    return face;
  });
}

QPushButton* button(const QString& text, const QString& key, Look look, int designPx, int designHeight, QWidget* parent) {
  // An "&" is shown as itself, never taken for a shortcut mark.
  auto* b = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
  if (!key.isEmpty()) b->setObjectName(key);
  b->setFont(font(designPx, true));
  b->setMinimumHeight(hi(designHeight));
  // A tap leaves the keyboard focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  setLook(b, look);
  return b;
}

QGridLayout* keypad(const QStringList& keys, const QString& keyPrefix, int designPx, int designHeight, int spacing,
                    QWidget* parent, std::function<void(const QString&)> onKey) {
  auto* pad = new QGridLayout;
  pad->setSpacing(wi(spacing));
  for (int i = 0; i < keys.size(); ++i) {
    const QString key = keys[i];
    // A skipped key still uses up its index, so later keys keep their cells. In kAmountKeys,
    // "back" has index 11 and lands in row 3, column 2, counted from 0.
    if (key.isEmpty()) continue;
    auto* b = button(key == QLatin1String("back") ? QString(QChar(0x232B)) : key, keyPrefix + key, Look::quiet, designPx,
                     designHeight, parent);
    pad->addWidget(b, i / 3, i % 3);
    // The handler gets the key's own text, so the backspace key sends "back" and not its glyph.
    // The layout is returned without a parent, and the caller has to install it.
    QObject::connect(b, &QPushButton::clicked, b, [onKey, key] {
      if (onKey) onKey(key);
    });
  }
  return pad;
}

QColor doneColor() {
  return KitStyle::orderStatusColor(QStringLiteral("paid"), KitStyle::ink(KitStyle::Ink::primary));
}

void closePage(QWidget* page, const QVariant& result) {
  Navigator* nav = page ? Navigator::of(page) : nullptr;
  Route* route = page ? Navigator::routeOf(page) : nullptr;
  if (!nav || !route) return;
  // pop() takes the top route, so it fits only when the page is on top. With an alert above, it
  // would close the alert and leave the page open.
  if (nav->top() == route) {
    nav->pop(result);
  } else {
    // Under a dialog it opened (an alert): taken out from under it.
    nav->removeRoute(route, result);
  }
}

}  // namespace handpos::PayKit
