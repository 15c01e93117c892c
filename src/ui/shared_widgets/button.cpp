#include "ui/shared_widgets/button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"

namespace {
void shadow(QWidget* widget, int elevation) {
  if (elevation <= 0) return;
  auto* effect = new QGraphicsDropShadowEffect(widget);
  effect->setBlurRadius(2.0 * elevation);
  effect->setOffset(0, elevation / 2.0);
  effect->setColor(QColor(0, 0, 0, 70));
  widget->setGraphicsEffect(effect);
}
}  // namespace

Button::Button(Options options, QWidget* parent) : QPushButton(parent), _o(std::move(options)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  const AppTheme theme = ThemeScope::of(parent);
  const QColor primary = AppTheme::color(theme.primaryColor);
  _face = _o.backgroundColor.isValid() ? _o.backgroundColor : primary;
  const QColor border = _o.noBorder ? QColor() : (_o.borderColor.isValid() ? _o.borderColor : primary);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setFont(KitStyle::font(theme, _o.fontSize, _o.fontWeight));
  const int pad = int(sp(_o.padding) + 0.5);
  setProperty("kitFace", true);
  const auto faceWith = [&](int radius) {
    setStyleSheet(KitStyle::faceSheet("[kitFace=\"true\"]",
                                      {.background = _face,
                                       .text = _o.textColor,
                                       .border = border,
                                       .radius = radius,
                                       .padding = pad,
                                       .disabledText = KitStyle::dimmed(_o.textColor)}) +
                  QString("[kitFace=\"true\"] { margin: %1px %2px %3px %4px; }")
                      .arg(_o.margin.top())
                      .arg(_o.margin.right())
                      .arg(_o.margin.bottom())
                      .arg(_o.margin.left()));
  };
  faceWith(_o.radius);
  if (_o.child) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(_o.margin + QMargins(pad, pad, pad, pad));
    _o.child->setParent(this);
    _o.child->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_o.child, 0, Qt::AlignCenter);
  } else {
    setText(_o.text);
  }
  const QSize hint = sizeHint();
  const int fullW = _o.width > 0 ? _o.width + _o.margin.left() + _o.margin.right() : 0;
  const int fullH = _o.height > 0 ? _o.height + _o.margin.top() + _o.margin.bottom() : 0;
  if (fullW > 0 && fullH > 0) setFixedSize(fullW, fullH);
  else if (fullW > 0) setFixedWidth(fullW);
  else if (fullH > 0) setFixedHeight(fullH);
  else if (_o.child) setMinimumSize(hint);
  // The face's size is known now: keep the radius within it.
  const int faceW = _o.width > 0 ? _o.width : hint.width() - _o.margin.left() - _o.margin.right();
  const int faceH = _o.height > 0 ? _o.height : hint.height() - _o.margin.top() - _o.margin.bottom();
  _radius = KitStyle::fitRadius(_o.radius, faceW, faceH);
  if (_radius != _o.radius) faceWith(_radius);
  if (_o.onPressed) connect(this, &QPushButton::clicked, this, [this] { _o.onPressed(); });
  else setEnabled(false);
  shadow(this, _o.elevation);
}

void Button::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (_o.cornerIcon.isEmpty()) return;
  const AppTheme theme = ThemeScope::of(this);
  const QRect face = faceRect();
  const int side = 35;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(face, _radius, _radius);
  p.setClipPath(clip);
  QPainterPath triangle;
  triangle.moveTo(face.right() + 1 - side, face.top());
  triangle.lineTo(face.right() + 1, face.top());
  triangle.lineTo(face.right() + 1, face.top() + side);
  triangle.closeSubpath();
  p.fillPath(triangle, AppTheme::color(theme.primaryColor));
  p.setPen(Qt::white);
  p.setFont(KitStyle::font(theme, 15, QFont::Bold));
  p.drawText(QRect(face.right() + 1 - side / 2 - 1, face.top() + 1, side / 2, side / 2), Qt::AlignCenter, _o.cornerIcon);
}

SimpleButton::SimpleButton(QString text, std::function<void()> onPressed, Options options, QWidget* parent)
    : QPushButton(std::move(text), parent), _o(std::move(options)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  const AppTheme theme = ThemeScope::of(parent);
  QFont f = KitStyle::font(theme, _o.fontSize, _o.fontWeight);
  if (!_o.fontFamily.isEmpty()) f.setFamily(_o.fontFamily);
  setFont(f);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(10, 10);
  const int fullW = _o.width > 0 ? _o.width + _o.margin.left() + _o.margin.right() : 0;
  const int fullH = _o.height > 0 ? _o.height + _o.margin.top() + _o.margin.bottom() : 0;
  if (fullW > 0) setFixedWidth(fullW);
  if (fullH > 0) setFixedHeight(fullH);
  _style(_o.backgroundColor, _o.foregroundColor.isValid() ? _o.foregroundColor : AppTheme::color(theme.primaryColor));
  setEnabled(_o.isEnabled);
  if (_o.isEnabled && onPressed) connect(this, &QPushButton::clicked, this, std::move(onPressed));
}

void SimpleButton::setSelectedLook(const QColor& background, const QColor& foreground) { _style(background, foreground); }

void SimpleButton::_style(const QColor& background, const QColor& foreground) {
  QString align = "center";
  if (_o.textAlign & Qt::AlignLeft) align = "left";
  else if (_o.textAlign & Qt::AlignRight) align = "right";
  const QColor fill = background.isValid() ? background : QColor(Qt::transparent);
  setProperty("kitFace", true);
  setStyleSheet(KitStyle::faceSheet("[kitFace=\"true\"]", {.background = fill,
                                                           .text = foreground,
                                                           .border = _o.border.color,
                                                           .radius = _o.border.radius,
                                                           .borderWidth = _o.border.width,
                                                           .pressed = KitStyle::dimmed(foreground).lighter(160),
                                                           .disabledBackground = QColor::fromRgba(kDisabledFill),
                                                           .disabledText = QColor(0, 0, 0, 97)}) +
                QString("[kitFace=\"true\"] { text-align: %1; padding: %2px %3px %4px %5px; margin: %6px %7px %8px %9px; }")
                    .arg(align)
                    .arg(_o.padding.top())
                    .arg(_o.padding.right())
                    .arg(_o.padding.bottom())
                    .arg(_o.padding.left())
                    .arg(_o.margin.top())
                    .arg(_o.margin.right())
                    .arg(_o.margin.bottom())
                    .arg(_o.margin.left()));
}

PrimaryColorButton::PrimaryColorButton(Options o, QWidget* parent) : QPushButton(o.text, parent) {
  if (!o.key.isEmpty()) setObjectName(o.key);
  const AppTheme theme = ThemeScope::of(parent);
  const QColor primary = AppTheme::color(theme.primaryColor);
  setFixedSize(o.width, o.height);
  setFocusPolicy(Qt::NoFocus);
  setFont(KitStyle::font(theme, o.fontSize, QFont::Bold));
  KitStyle::FaceStyle face{.background = primary, .text = Qt::white, .radius = 8};
  if (o.disabled) {
    face = {.background = QColor::fromRgba(kGrey200), .text = Qt::white, .border = QColor::fromRgba(kGrey200), .radius = 8};
  } else if (o.outlined) {
    face = {.background = Qt::white, .text = primary, .border = primary, .radius = 8,
            .pressed = AppTheme::color(theme.primaryColorLight)};
  }
  KitStyle::applyFace(this, face);
  if (!o.disabled && o.onPressed) connect(this, &QPushButton::clicked, this, std::move(o.onPressed));
}
