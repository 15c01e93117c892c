#include "ui/shared_widgets/stacked_button.h"

#include <QBoxLayout>
#include <QLabel>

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

StackedButton::Options BrelmIconTextButton::_stacked(const Options& given, QWidget*, QColor* iconColor,
                                                     QColor* labelColor) {
  // The roles given stand for their colours in the theme of the moment.
  Options o = given;
  const auto take = [](const std::optional<KitStyle::Ink>& role, QColor& color) {
    if (role) color = KitStyle::ink(*role);
  };
  take(o.iconInk, o.iconColor);
  take(o.textInk, o.textColor);
  take(o.foregroundInk, o.foregroundColor);
  take(o.backgroundInk, o.backgroundColor);
  // With colour outputs only the colours are worked out (no widgets are made).
  const bool colorsOnly = iconColor != nullptr;
  QColor iconTint, labelTint;
  if (!iconColor) iconColor = &iconTint;
  if (!labelColor) labelColor = &labelTint;
  const AppTheme theme = ThemeScope::current();
  const QColor primary = AppTheme::color(theme.primaryColor);
  const QColor fg = o.foregroundColor.isValid() ? o.foregroundColor : primary;
  const QColor disabledFg(0, 0, 0, 97);
  if (o.isEnabled) {
    *iconColor = o.iconColor.isValid() ? o.iconColor : fg;
    *labelColor = o.textColor.isValid() ? o.textColor : fg;
  } else {
    const QColor dim = o.textColor.isValid() ? KitStyle::dimmed(o.textColor) : QColor();
    *iconColor = dim.isValid() ? dim : (o.isSVGIcon ? KitStyle::dimmed(Qt::black) : disabledFg);
    *labelColor = dim.isValid() ? dim : disabledFg;
  }
  StackedButton::Options s;
  s.key = o.key;
  s.direction = o.direction.value_or(Qt::Vertical);
  s.foregroundColor = o.isEnabled ? fg : (o.textColor.isValid() ? KitStyle::dimmed(o.textColor) : disabledFg);
  s.backgroundColor = o.isEnabled || !o.backgroundColor.isValid() ? o.backgroundColor : KitStyle::dimmed(o.backgroundColor);
  s.hoverColor = o.hoverColor;
  s.width = o.width;
  s.height = o.height;
  s.borderRadius = o.borderRadius;
  s.borderColor = o.borderColor;
  s.borderWidth = o.borderWidth;
  s.padding = o.padding;
  s.margin = o.margin;
  if (o.isEnabled) s.onPressed = o.onPressed;
  if (colorsOnly) return s;

  auto* icon = new QLabel;
  icon->setObjectName("BrelmIconTextButtonIcon");
  const int size = o.iconFontSize;
  if (o.isSVGIcon) icon->setPixmap(IconProvider::svg(o.iconPath, QSize(size, size), *iconColor));
  else icon->setPixmap(IconProvider::instance().glyph(o.icon.value_or(0), size, *iconColor));
  icon->setFixedSize(size, size);
  s.children << icon;
  if (!o.text.isEmpty()) {
    auto* spacer = new QWidget;
    spacer->setObjectName("BrelmIconTextButtonSpacer");
    if (!o.direction) spacer->setFixedSize(0, 0);
    else if (*o.direction == Qt::Vertical) spacer->setFixedSize(1, o.spacing);
    else spacer->setFixedSize(o.spacing, 1);
    auto* label = new QLabel(o.text);
    label->setObjectName("BrelmIconTextButtonLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(theme, o.textFontSize, o.fontWeight));
    label->setStyleSheet("color: " + KitStyle::css(*labelColor) + "; background: transparent;");
    s.children << spacer << label;
  }
  return s;
}

void StackedButton::restyle() {
  const Options& o = _look;
  const QColor primary = AppTheme::color(ThemeScope::current().primaryColor);
  const QColor fg = o.foregroundColor.isValid() ? o.foregroundColor : QColor(Qt::black);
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

BrelmIconTextButton::BrelmIconTextButton(Options o, QWidget* parent)
    : StackedButton(_stacked(o, parent, nullptr, nullptr), parent), _o(o) {
  _stacked(o, parent, &_iconColor, &_labelColor);
  ScreenWatch::onTheme(this, [this] { _recolor(); });
}

void BrelmIconTextButton::_recolor() {
  // Colours that come from the theme (the primary foreground by default) follow it.
  const StackedButton::Options s = _stacked(_o, nullptr, &_iconColor, &_labelColor);
  _look.foregroundColor = s.foregroundColor;
  _look.backgroundColor = s.backgroundColor;
  restyle();
  if (auto* icon = findChild<QLabel*>("BrelmIconTextButtonIcon")) {
    const int size = _o.iconFontSize;
    if (_o.isSVGIcon) icon->setPixmap(IconProvider::svg(_o.iconPath, QSize(size, size), _iconColor));
    else icon->setPixmap(IconProvider::instance().glyph(_o.icon.value_or(0), size, _iconColor));
  }
  if (auto* label = findChild<QLabel*>("BrelmIconTextButtonLabel")) {
    label->setFont(KitStyle::font(ThemeScope::current(), _o.textFontSize, _o.fontWeight));
    label->setStyleSheet("color: " + KitStyle::css(_labelColor) + "; background: transparent;");
  }
}
