#include "ui/shared_widgets/button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"

Button::Button(Options options, QWidget* parent) : QPushButton(parent), _o(std::move(options)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // The raised look is painted below the face, inside the button: a graphics effect would draw
  // every button of a dense screen a second time, off screen.
  _shadow = _o.elevation > 0 ? std::max(1, (_o.elevation + 1) / 2) : 0;
  const int pad = int(sp(_o.padding) + 0.5);
  _radius = _o.radius;
  _restyle();
  if (_o.child) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(_o.margin + QMargins(pad, pad, pad, pad + _shadow));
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
  _radius = KitStyle::fitRadius(_o.radius, faceW, faceH - _shadow);
  if (_radius != _o.radius) _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  if (_o.onPressed) connect(this, &QPushButton::clicked, this, [this] { _o.onPressed(); });
  else setEnabled(false);
}

void Button::setInks(std::optional<KitStyle::Ink> background, std::optional<KitStyle::Ink> border,
                     std::optional<KitStyle::Ink> text) {
  _o.backgroundInk = background;
  _o.borderInk = border;
  _o.textInk = text;
  _restyle();
}

void Button::setMetrics(int width, int height, int fontSize) {
  if (width > 0) _o.width = width;
  if (height > 0) _o.height = height;
  if (fontSize > 0) _o.fontSize = fontSize;
  const int fullW = _o.width + _o.margin.left() + _o.margin.right();
  const int fullH = _o.height + _o.margin.top() + _o.margin.bottom();
  if (_o.width > 0 && _o.height > 0) setFixedSize(fullW, fullH);
  else if (_o.width > 0) setFixedWidth(fullW);
  else if (_o.height > 0) setFixedHeight(fullH);
  if (_o.width > 0 && _o.height > 0) _radius = KitStyle::fitRadius(_o.radius, _o.width, _o.height - _shadow);
  _restyle();
}

void Button::_restyle() {
  const AppTheme theme = ThemeScope::current();
  const QColor primary = AppTheme::color(theme.primaryColor);
  _face = _o.backgroundInk ? KitStyle::ink(theme, *_o.backgroundInk)
                           : (_o.backgroundColor.isValid() ? _o.backgroundColor : primary);
  const QColor border = _o.noBorder ? QColor()
                        : _o.borderInk ? KitStyle::ink(theme, *_o.borderInk)
                                       : (_o.borderColor.isValid() ? _o.borderColor : primary);
  const QColor text = _o.textInk                ? KitStyle::ink(theme, *_o.textInk)
                      : _o.textColor.isValid() ? _o.textColor
                                               : KitStyle::ink(theme, KitStyle::Ink::onPrimary);
  setFont(KitStyle::font(theme, _o.fontSize, _o.fontWeight));
  _style = {.background = _face,
            .text = text,
            .border = border,
            .radius = _radius,
            .padding = int(sp(_o.padding) + 0.5),
            .disabledText = KitStyle::dimmed(text)};
  // Its text colour is its palette's, dimmed when switched off, as a child of the face reads it.
  QPalette palette = this->palette();
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, text);
    palette.setColor(QPalette::Inactive, role, text);
    palette.setColor(QPalette::Disabled, role, _style.disabledText);
  }
  setPalette(palette);
  update();
}

QRect Button::faceRect() const { return rect().marginsRemoved(_o.margin + QMargins(0, 0, 0, _shadow)); }

QSize Button::sizeHint() const {
  // A look given by a style sheet of the caller's measures as that sheet draws.
  if (!styleSheet().isEmpty()) return QPushButton::sizeHint();
  // A push button's own measure: its text (four letters of its font when it has none) inside
  // the padding and outline, the margin and the painted shadow around.
  const QString shown = text();
  if (_hint.isEmpty() || shown != _hintText || font() != _hintFont) {
    _hintText = shown;
    _hintFont = font();
    const QSize letters = shown.contains(u'&') ? fontMetrics().size(Qt::TextShowMnemonic, shown)
                                               : KitStyle::textSize(shown.isEmpty() ? QStringLiteral("XXXX") : shown, font());
    const int inset = 2 * (_style.padding + (_style.border.isValid() ? _style.borderWidth : 0));
    _hint = letters + QSize(inset + _o.margin.left() + _o.margin.right(),
                            inset + _o.margin.top() + _o.margin.bottom() + _shadow);
  }
  return _hint;
}

void Button::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QPushButton::changeEvent(event);
}

void Button::paintEvent(QPaintEvent* event) {
  const QRect face = faceRect();
  if (!styleSheet().isEmpty()) {
    // A caller that gave the button a face of its own through a style sheet (a group's colour)
    // has it drawn by that sheet, over the painted shadow, under the badge.
    _paintShadow(face);
    QPushButton::paintEvent(event);
    _paintBadge(face);
    return;
  }
  _paintShadow(face);
  QPainter p(this);
  KitStyle::paintFace(p, face, _style, isDown(), isEnabled());
  if (!_o.child && !text().isEmpty()) {
    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
    p.setPen(KitStyle::faceText(_style, isEnabled()));
    KitStyle::drawText(p, KitStyle::faceContents(face, _style), flags, text(), font());
  }
  p.end();
  _paintBadge(face);
}

void Button::_paintShadow(const QRect& face) {
  if (_shadow <= 0) return;
  QPainter p(this);
  KitStyle::paintRoundedFill(p, face.translated(0, _shadow), _radius, KitStyle::ink(KitStyle::Ink::buttonShadow));
}

void Button::_paintBadge(const QRect& face) {
  if (_o.cornerIcon.isEmpty()) return;
  const AppTheme theme = ThemeScope::current();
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
  // The badge's glyph is a code point of the icon set, drawn from its drawings, not from the
  // text font.
  const char32_t glyph = cornerGlyph();
  const int glyphSide = 15;
  const QPixmap picture = IconProvider::instance().glyph(glyph, glyphSide, KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                                                                devicePixelRatioF());
  p.drawPixmap(face.right() + 1 - side / 2 - 1 + (side / 2 - glyphSide) / 2, face.top() + 1 + (side / 2 - glyphSide) / 2,
               picture);
}

char32_t Button::cornerGlyph() const {
  const QList<uint> points = _o.cornerIcon.toUcs4();
  return points.isEmpty() ? 0 : char32_t(points.first());
}

SimpleButton::SimpleButton(QString text, std::function<void()> onPressed, Options options, QWidget* parent)
    : QPushButton(std::move(text), parent), _o(std::move(options)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(10, 10);
  const int fullW = _o.width > 0 ? _o.width + _o.margin.left() + _o.margin.right() : 0;
  const int fullH = _o.height > 0 ? _o.height + _o.margin.top() + _o.margin.bottom() : 0;
  if (fullW > 0) setFixedWidth(fullW);
  if (fullH > 0) setFixedHeight(fullH);
  _lookBackground = _o.backgroundColor;
  _lookForeground = _o.foregroundColor;
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  setEnabled(_o.isEnabled);
  if (_o.isEnabled && onPressed) connect(this, &QPushButton::clicked, this, std::move(onPressed));
}

void SimpleButton::setSelectedLook(const QColor& background, const QColor& foreground) {
  _lookBackground = background;
  _lookForeground = foreground;
  _selectedLook = true;
  _restyle();
}

void SimpleButton::_restyle() {
  const AppTheme theme = ThemeScope::current();
  QFont f = KitStyle::font(theme, _o.fontSize, _o.fontWeight);
  if (!_o.fontFamily.isEmpty()) f.setFamily(_o.fontFamily);
  setFont(f);
  const QColor background =
      _o.backgroundInk && !_selectedLook ? KitStyle::ink(theme, *_o.backgroundInk) : _lookBackground;
  const QColor foreground = _o.foregroundInk && !_selectedLook ? KitStyle::ink(theme, *_o.foregroundInk)
                            : _lookForeground.isValid()        ? _lookForeground
                                                               : AppTheme::color(theme.primaryColor);
  _style(background, foreground);
}

void SimpleButton::_style(const QColor& background, const QColor& foreground) {
  QString align = "center";
  if (_o.textAlign & Qt::AlignLeft) align = "left";
  else if (_o.textAlign & Qt::AlignRight) align = "right";
  const QColor fill = background.isValid() ? background : QColor(Qt::transparent);
  setProperty("kitFace", true);
  setStyleSheet(KitStyle::faceSheet("[kitFace=\"true\"]", {.background = fill,
                                                           .text = foreground,
                                                           .border = _o.border.ink ? KitStyle::ink(*_o.border.ink)
                                                                                   : _o.border.color,
                                                           .radius = _o.border.radius,
                                                           .borderWidth = _o.border.width,
                                                           .pressed = KitStyle::dimmed(foreground).lighter(160),
                                                           .disabledBackground = KitStyle::ink(KitStyle::Ink::disabledVeil),
                                                           .disabledText = KitStyle::ink(KitStyle::Ink::disabledText)}) +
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

PrimaryColorButton::PrimaryColorButton(Options o, QWidget* parent) : QPushButton(o.text, parent), _o(std::move(o)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFixedSize(_o.width, _o.height);
  setFocusPolicy(Qt::NoFocus);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  if (!_o.disabled && _o.onPressed) connect(this, &QPushButton::clicked, this, [this] { _o.onPressed(); });
}

void PrimaryColorButton::_restyle() {
  const AppTheme theme = ThemeScope::current();
  const QColor primary = AppTheme::color(theme.primaryColor);
  setFont(KitStyle::font(theme, _o.fontSize, QFont::Bold));
  const QColor onPrimary = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
  KitStyle::FaceStyle face{.background = primary, .text = onPrimary, .radius = 8};
  if (_o.disabled) {
    const QColor grey = AppTheme::color(theme.disabledFillColor);
    face = {.background = grey, .text = onPrimary, .border = grey, .radius = 8};
  } else if (_o.outlined) {
    face = {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill), .text = primary, .border = primary, .radius = 8,
            .pressed = AppTheme::color(theme.primaryColorLight)};
  }
  KitStyle::applyFace(this, face);
}
