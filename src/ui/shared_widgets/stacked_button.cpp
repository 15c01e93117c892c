#include "ui/shared_widgets/stacked_button.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

StackedButton::StackedButton(Options o, QWidget* parent) : QPushButton(parent) {
  if (!o.key.isEmpty()) setObjectName(o.key);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(10, 10);
  setProperty("kitFace", true);
  _look = o;
  _look.children.clear();
  _look.onPressed = {};
  restyle();
  ScreenWatch::onTheme(this, [this] { restyle(); });
  auto* box = new QBoxLayout(o.direction == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  box->setContentsMargins(o.margin + o.padding);
  box->setSpacing(0);
  box->addStretch();
  for (QWidget* child : o.children) {
    child->setParent(this);
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(child, 0, Qt::AlignCenter);
  }
  box->addStretch();
  const int fullW = o.width > 0 ? o.width + o.margin.left() + o.margin.right() : 0;
  const int fullH = o.height > 0 ? o.height + o.margin.top() + o.margin.bottom() : 0;
  // A given width or height holds; the other side takes the content's size.
  setMinimumSize(box->sizeHint().expandedTo(QSize(10, 10)));
  if (fullW > 0) setFixedWidth(fullW);
  if (fullH > 0) setFixedHeight(fullH);
  if (o.onPressed) connect(this, &QPushButton::clicked, this, std::move(o.onPressed));
  else setEnabled(false);
}

void StackedButton::restyle() {
  const Options& o = _look;
  const QColor primary = AppTheme::color(ThemeScope::current().primaryColor);
  const QColor fg = o.foregroundColor.isValid() ? o.foregroundColor : KitStyle::ink(KitStyle::Ink::strongText);
  const QColor hover = o.hoverColor.isValid() ? o.hoverColor : QColor(fg.red(), fg.green(), fg.blue(), 30);
  setStyleSheet(KitStyle::faceSheet("[kitFace=\"true\"]",
                                    {.background = o.backgroundColor.isValid() ? o.backgroundColor : QColor(Qt::transparent),
                                     .text = fg,
                                     .border = o.borderWidth > 0 ? (o.borderColor.isValid() ? o.borderColor : primary) : QColor(),
                                     .radius = o.borderRadius,
                                     .borderWidth = o.borderWidth,
                                     .pressed = hover}) +
                QString("[kitFace=\"true\"] { margin: %1px %2px %3px %4px; }")
                    .arg(o.margin.top())
                    .arg(o.margin.right())
                    .arg(o.margin.bottom())
                    .arg(o.margin.left()));
}

namespace {

// The colours of a BrelmIconTextButton in the theme of the moment.
struct BrelmIconTextColours {
  QColor icon, label, face, border, pressed;
};

BrelmIconTextColours _brelmColours(const BrelmIconTextButton::Options& given) {
  // The roles given stand for their colours in the theme of the moment.
  BrelmIconTextButton::Options o = given;
  const auto take = [](const std::optional<KitStyle::Ink>& role, QColor& color) {
    if (role) color = KitStyle::ink(*role);
  };
  take(o.iconInk, o.iconColor);
  take(o.textInk, o.textColor);
  take(o.foregroundInk, o.foregroundColor);
  take(o.backgroundInk, o.backgroundColor);
  const QColor primary = AppTheme::color(ThemeScope::current().primaryColor);
  const QColor fg = o.foregroundColor.isValid() ? o.foregroundColor : primary;
  const QColor disabledFg = KitStyle::ink(KitStyle::Ink::disabledText);
  BrelmIconTextColours c;
  if (o.isEnabled) {
    c.icon = o.iconColor.isValid() ? o.iconColor : fg;
    c.label = o.textColor.isValid() ? o.textColor : fg;
  } else {
    const QColor dim = o.textColor.isValid() ? KitStyle::dimmed(o.textColor) : QColor();
    c.icon = dim.isValid() ? dim : (o.isSVGIcon ? KitStyle::dimmed(KitStyle::ink(KitStyle::Ink::strongText)) : disabledFg);
    c.label = dim.isValid() ? dim : disabledFg;
  }
  const QColor face = o.isEnabled || !o.backgroundColor.isValid() ? o.backgroundColor : KitStyle::dimmed(o.backgroundColor);
  c.face = face.isValid() ? face : QColor(Qt::transparent);
  if (o.borderWidth > 0) c.border = o.borderColor.isValid() ? o.borderColor : primary;
  // Held down, the face takes the hover colour, or the foreground at low opacity.
  const QColor shown = o.isEnabled ? fg : (o.textColor.isValid() ? KitStyle::dimmed(o.textColor) : disabledFg);
  c.pressed = o.hoverColor.isValid() ? o.hoverColor : QColor(shown.red(), shown.green(), shown.blue(), 30);
  return c;
}

}  // namespace

BrelmIconTextButton::BrelmIconTextButton(Options o, QWidget* parent) : QPushButton(parent), _o(std::move(o)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFocusPolicy(Qt::NoFocus);
  _setText(_o.text);
  _restyle();
  _keepContentSize();
  ScreenWatch::onTheme(this, [this] {
    _restyle();
    update();
  });
  if (_o.isEnabled && _o.onPressed) connect(this, &QPushButton::clicked, this, _o.onPressed);
  else setEnabled(false);
}

void BrelmIconTextButton::setLabel(const QString& text) {
  if (text == _o.text) return;
  _o.text = text;
  _setText(text);
  _keepContentSize();
  updateGeometry();
  update();
}

void BrelmIconTextButton::_setText(const QString& text) {
  // The text is drawn as it stands: an ampersand is no keyboard shortcut.
  setText(text);
  setShortcut(QKeySequence());
}

void BrelmIconTextButton::_keepContentSize() {
  // The content's size is the least the button takes; a given width or height holds.
  QSize least = _contentSize().expandedTo(QSize(10, 10));
  if (_o.width > 0) least.setWidth(_o.width + _o.margin.left() + _o.margin.right());
  if (_o.height > 0) least.setHeight(_o.height + _o.margin.top() + _o.margin.bottom());
  setMinimumSize(least);
  if (_o.width > 0) setMaximumWidth(least.width());
  if (_o.height > 0) setMaximumHeight(least.height());
}

void BrelmIconTextButton::_restyle() {
  const BrelmIconTextColours c = _brelmColours(_o);
  _iconColor = c.icon;
  _labelColor = c.label;
  _face = c.face;
  _border = c.border;
  _pressed = c.pressed;
  _labelFont = KitStyle::font(ThemeScope::current(), _o.textFontSize, _o.fontWeight);
  _iconKept = false;
}

QSize BrelmIconTextButton::_labelSize() const {
  if (_o.text.isEmpty()) return {};
  // Measured once for its text and font, from the top start corner: centring would round the
  // size.
  const QFont font = _labelFont.resolve(this->font());
  if (_measuredText != _o.text || _measuredFont != font) {
    _measuredText = _o.text;
    _measuredFont = font;
    _measured = KitStyle::textSize(_o.text, font);
  }
  return _measured;
}

QSize BrelmIconTextButton::_contentSize() const {
  // The icon, the gap and the label one after the other, the widest (or tallest) across.
  const bool across = _o.direction.value_or(Qt::Vertical) == Qt::Horizontal;
  const int icon = std::max(0, _o.iconFontSize);
  int along = icon, wide = icon;
  if (!_o.text.isEmpty()) {
    const QSize label = _labelSize();
    const int gap = _o.direction ? _o.spacing : 0;
    along += gap + (across ? label.width() : label.height());
    wide = std::max({wide, across ? label.height() : label.width(), _o.direction ? 1 : 0});
  }
  const QMargins around = _o.margin + _o.padding;
  const QSize inner = across ? QSize(along, wide) : QSize(wide, along);
  return inner + QSize(around.left() + around.right(), around.top() + around.bottom());
}

QSize BrelmIconTextButton::sizeHint() const {
  // As a push button with no text of its own has always asked (four letters of its font inside
  // its outline and margin), or the content's size when that is larger.
  const int line = _border.isValid() ? 2 * _o.borderWidth : 0;
  const QSize letters = KitStyle::textSize(QStringLiteral("XXXX"), font());
  const QSize plain = letters + QSize(line + _o.margin.left() + _o.margin.right(), line + _o.margin.top() + _o.margin.bottom());
  return plain.expandedTo(minimumSize()).boundedTo(maximumSize());
}

namespace {

// The lengths given to parts laid one after another that need more than the room: the largest
// are cut first, to a common length, until they fit (a box layout's rule).
QList<int> _brelmCutToRoom(const QList<int>& lengths, int room) {
  QList<int> sorted = lengths;
  std::sort(sorted.begin(), sorted.end());
  const int count = int(sorted.size());
  int sum = 0, used = 0, current = 0, index = 0;
  while (index < count && used < room) {
    current = sorted[index];
    used = sum + current * (count - index);
    sum += current;
    ++index;
  }
  --index;
  const int items = count - index;
  const int deficit = used - room;
  const int perItem = deficit / items, remainder = deficit % items;
  const int longest = current - perItem;
  QList<int> out;
  int rest = 0;
  for (const int length : lengths) {
    int most = longest;
    rest += remainder;
    if (rest >= items) {
      --most;
      rest -= items;
    }
    out.append(std::min(length, most));
  }
  return out;
}

}  // namespace

BrelmIconTextButton::Place BrelmIconTextButton::_place() const {
  // Laid out as a centred row (or column): the free length shared before and after (the larger
  // half before), each part centred across.
  const bool across = _o.direction.value_or(Qt::Vertical) == Qt::Horizontal;
  const QRect box = rect().marginsRemoved(_o.margin + _o.padding);
  const int icon = std::max(0, _o.iconFontSize);
  const QSize label = _labelSize();
  const bool hasLabel = !_o.text.isEmpty();
  const int gap = hasLabel && _o.direction ? _o.spacing : 0;
  const int length = across ? box.width() : box.height();
  const int room = across ? box.height() : box.width();
  // The parts along: the space before, the icon, the gap and the label, the space after.
  QList<int> along = {0, icon};
  if (hasLabel) along << gap << (across ? label.width() : label.height());
  along << 0;
  int used = 0;
  for (const int part : along) used += part;
  if (used <= length) {
    const int free = length - used;
    along.front() = (free + 1) / 2;
    along.back() = free / 2;
  } else {
    along = _brelmCutToRoom(along, length);
  }
  int at = across ? box.left() : box.top();
  // A part narrower than the room is centred in it; a wider one starts at its edge (the icon
  // keeps its size, the label is cut to the room).
  const auto place = [&](int given, int alongSize, int acrossSize, bool keeps) {
    const int fits = std::min(room, acrossSize);
    const int start = (across ? box.top() : box.left()) + (room - fits) / 2;
    const int drawnAcross = keeps ? acrossSize : fits;
    const int drawnAlong = keeps ? alongSize : given;
    const QRect r = across ? QRect(at, start, drawnAlong, drawnAcross) : QRect(start, at, drawnAcross, drawnAlong);
    at += given;
    return r;
  };
  Place out;
  at += along[0];
  out.icon = place(along[1], icon, icon, true);
  if (hasLabel) {
    at += along[2];
    out.label = across ? place(along[3], label.width(), label.height(), false)
                       : place(along[3], label.height(), label.width(), false);
  }
  if (icon == 0) out.icon = QRect();
  return out;
}

QPixmap BrelmIconTextButton::_iconPixmap() const {
  const int size = _o.iconFontSize;
  if (size <= 0) return {};
  const qreal dpr = devicePixelRatioF();
  if (!_iconKept || _iconKeptColor != _iconColor || _iconKeptDpr != dpr) {
    _iconKept = true;
    _iconKeptColor = _iconColor;
    _iconKeptDpr = dpr;
    _iconDrawn = _o.isSVGIcon ? IconProvider::svg(_o.iconPath, QSize(size, size), _iconColor, dpr)
                              : IconProvider::instance().glyph(_o.icon.value_or(0), size, _iconColor, dpr);
    _iconDisabled = QPixmap();
  }
  if (isEnabled()) return _iconDrawn;
  // A button switched off for a while (its action running) shows the toolkit's disabled icon.
  if (_iconDisabled.isNull() && !_iconDrawn.isNull()) {
    QStyleOption option;
    option.initFrom(this);
    _iconDisabled = style()->generatedIconPixmap(QIcon::Disabled, _iconDrawn, &option);
  }
  return _iconDisabled;
}

void BrelmIconTextButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect face = rect().marginsRemoved(_o.margin);
  // Corners too round for the face are drawn square.
  int radius = std::max(0, _o.borderRadius);
  if (2 * radius > face.width() || 2 * radius > face.height()) radius = 0;
  QPainterPath outline;
  outline.addRoundedRect(QRectF(face), radius, radius);
  p.setRenderHint(QPainter::Antialiasing, radius > 0);
  // Switched off, the face keeps its enabled look.
  const QColor fill = isEnabled() && (isDown() || isChecked()) ? _pressed : _face;
  if (fill.alpha() > 0) p.fillPath(outline, fill);
  if (_border.isValid() && _o.borderWidth > 0) {
    const int line = _o.borderWidth;
    QPainterPath inner;
    const int innerRadius = std::max(0, radius - line);
    inner.addRoundedRect(QRectF(face.adjusted(line, line, -line, -line)), innerRadius, innerRadius);
    p.fillPath(outline.subtracted(inner), _border);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  const Place at = _place();
  if (!at.icon.isEmpty()) {
    const QPixmap icon = _iconPixmap();
    if (!icon.isNull()) p.drawPixmap(at.icon.topLeft(), icon);
  }
  if (!at.label.isEmpty()) {
    p.setPen(_labelColor);
    p.setClipRect(at.label);
    KitStyle::drawText(p, at.label, Qt::AlignCenter, _o.text, _labelFont.resolve(font()));
  }
}

void BrelmIconTextButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
  QPushButton::changeEvent(event);
}
