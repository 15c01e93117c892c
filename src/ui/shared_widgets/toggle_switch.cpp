/*
 * Draws an on/off switch by hand on top of QAbstractButton, whose checked state is the value
 * itself. A click goes through nextCheckState, and the clicked signal then hands the resulting
 * state to onChanged.
 */
#include "ui/shared_widgets/toggle_switch.h"

#include <QPainter>

#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

ToggleSwitch::ToggleSwitch(Options options, QWidget* parent) : QAbstractButton(parent), _o(std::move(options)) {
  setObjectName(_o.key);
  setCheckable(true);
  setChecked(_o.value);
  setFocusPolicy(Qt::NoFocus);
  setCursor(_o.readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
  setFixedSize(_o.width, _o.height);
  connect(this, &QAbstractButton::clicked, this, [this](bool on) {
    // A click on a read-only switch still emits clicked, with the state unflipped, so the flag is
    // tested here as well as in nextCheckState.
    if (!_o.readOnly && _o.onChanged) _o.onChanged(on);
  });
  ScreenWatch::onTheme(this, [this] { update(); });
}

void ToggleSwitch::setValue(bool on) {
  if (isChecked() == on) return;
  // setChecked emits toggled but not clicked, so a value set by the owner does not come back
  // through onChanged.
  setChecked(on);
  update();
}

void ToggleSwitch::setReadOnly(bool readOnly) {
  _o.readOnly = readOnly;
  setCursor(readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
  update();
}

void ToggleSwitch::nextCheckState() {
  if (!_o.readOnly) QAbstractButton::nextCheckState();
}

QSize ToggleSwitch::sizeHint() const { return {_o.width, _o.height}; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppTheme theme = ThemeScope::current();
  QColor track = isChecked() ? KitStyle::ink(theme, KitStyle::Ink::primary) : KitStyle::ink(theme, KitStyle::Ink::outline);
  if (_o.readOnly) track = KitStyle::dimmed(track);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = r.height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(track);
  p.drawRoundedRect(r, radius, radius);
  // At 60 by 32 the track is 58 by 30 and the knob 24 wide: its left edge is at 4 when off and at
  // 59 - 3 - 24 = 32 when on.
  const qreal knob = r.height() - 6;
  const qreal x = isChecked() ? r.right() - 3 - knob : r.left() + 3;
  p.setBrush(KitStyle::ink(theme, KitStyle::Ink::onPrimary));
  p.drawEllipse(QRectF(x, r.top() + 3, knob, knob));
}
