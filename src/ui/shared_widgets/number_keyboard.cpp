#include "ui/shared_widgets/number_keyboard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace {
QString marginSheet(int margin) { return QString("[kitFace=\"true\"] { margin: %1px; }").arg(margin); }
}  // namespace

namespace {

// Paints a key's face within its margin and its label (a text, or the button's icon) centred
// inside the outline, as a push button with the face's sheet draws them.
void _paintKey(QAbstractButton* key, int margin, const KitStyle::FaceStyle& style) {
  QPainter p(key);
  const QRect face = key->rect().marginsRemoved(QMargins(margin, margin, margin, margin));
  KitStyle::paintFace(p, face, style, key->isDown(), key->isEnabled());
  const QRect inside = KitStyle::faceContents(face, style);
  if (!key->icon().isNull()) {
    const QSize size = key->iconSize();
    const QPixmap pixmap = key->icon().pixmap(size, key->devicePixelRatioF(), key->isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QSize drawn = pixmap.deviceIndependentSize().toSize();
    p.drawPixmap(QRect(QPoint(inside.x() + (inside.width() - drawn.width()) / 2, inside.y() + (inside.height() - drawn.height()) / 2),
                       drawn),
                 pixmap);
  }
  if (key->text().isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(key);
  int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (!key->style()->styleHint(QStyle::SH_UnderlineShortcut, &option, key)) flags |= Qt::TextHideMnemonic;
  p.setPen(KitStyle::faceText(style, key->isEnabled()));
  KitStyle::drawText(p, inside, flags, key->text(), key->font());
}

}  // namespace

PinpadNumber::PinpadNumber(VirtualNumberKey numberKey, std::function<void(const QString&)> onPressed, Options o,
                           QWidget* parent)
    : QPushButton(numberKey.text.value_or(QString()), parent), _key(std::move(numberKey)), _o(o) {
  const QString text = _key.text.value_or(QString());
  setObjectName(keyName(text));
  const AppTheme theme = ThemeScope::current();
  _radius = o.radius.value_or(8);
  _face = o.backgroundColor.isValid() ? o.backgroundColor : AppTheme::color(theme.primaryColor);
  _label = o.textColor;  // invalid: the theme's text on primary, taken in _restyle
  _outline = o.borderColor.isValid();
  _margin = o.margin;
  setFocusPolicy(Qt::NoFocus);
  setFont(KitStyle::boldFont(theme, o.fontSize.value_or(spi(70))));
  setFixedSize(o.width + 2 * o.margin, o.height + 2 * o.margin);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed), text] {
    if (onPressed) onPressed(text);
  });
}

void PinpadNumber::_restyle() {
  const AppTheme now = ThemeScope::current();
  // A face without a colour of its own takes the primary colour of the moment.
  if (_o.backgroundInk) _face = KitStyle::ink(now, *_o.backgroundInk);
  else if (!_o.backgroundColor.isValid()) _face = AppTheme::color(now.primaryColor);
  if (_o.textInk) _label = KitStyle::ink(now, *_o.textInk);
  else if (!_o.textColor.isValid()) _label = KitStyle::ink(now, KitStyle::Ink::onPrimary);
  _style = {.background = _face, .text = _label, .border = _o.borderColor,
            .radius = KitStyle::fitRadius(_radius, _o.width, _o.height)};
  update();
}

void PinpadNumber::paintEvent(QPaintEvent* event) {
  // A face given by a caller's style sheet is drawn by that sheet.
  if (!styleSheet().isEmpty()) return QPushButton::paintEvent(event);
  _paintKey(this, _margin, _style);
}

void PinpadNumber::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QPushButton::changeEvent(event);
}

namespace {

// The backspace glyph's colour: a role of the theme, the caller's fixed colour, or the theme's text on
// primary (white by default).
QColor _backspaceTint(const BackSpaceButton::Options& o, const AppTheme& now) {
  if (o.iconInk) return KitStyle::ink(now, *o.iconInk);
  return o.iconColor.isValid() ? o.iconColor : KitStyle::ink(now, KitStyle::Ink::onPrimary);
}

}  // namespace

BackSpaceButton::BackSpaceButton(OnNumberKey onPressed, Options o, QWidget* parent) : QPushButton(parent), _o(o) {
  setObjectName("BackSpaceButton");
  const auto tint = [o](const AppTheme& now) { return _backspaceTint(o, now); };
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(o.width + 2 * o.margin, o.height + 2 * o.margin);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  KitStyle::themedGlyph(this, AppIcons::backspaceOutlined, o.iconSize, tint);
  connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
    if (onPressed) onPressed(VirtualNumberKey::actionKey(VirtualNumberKeyAction::backspace));
  });
}

void BackSpaceButton::_restyle() {
  const AppTheme now = ThemeScope::current();
  const QColor fill = _o.backgroundInk ? KitStyle::ink(now, *_o.backgroundInk)
                      : _o.backgroundColor.isValid() ? _o.backgroundColor
                                                     : AppTheme::color(now.primaryColor);
  _style = {.background = fill, .text = _backspaceTint(_o, now), .border = _o.borderColor, .radius = 8};
  update();
}

void BackSpaceButton::paintEvent(QPaintEvent* event) {
  if (!styleSheet().isEmpty()) return QPushButton::paintEvent(event);
  _paintKey(this, _o.margin, _style);
}

void BackSpaceButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QPushButton::changeEvent(event);
}

EnterButton::EnterButton(OnNumberKey onPressed, Options o, QWidget* parent) : QPushButton(parent) {
  setObjectName("EnterButton");
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(o.width + 2 * o.margin, o.height + 2 * o.margin);
  KitStyle::applyThemedFace(
      this,
      [](const AppTheme& now) -> KitStyle::FaceStyle {
        return {.background = Qt::transparent, .text = AppTheme::color(now.primaryColorDark), .radius = 8,
                .pressed = AppTheme::color(now.primaryColorLight)};
      },
      marginSheet(o.margin));
  KitStyle::themedGlyph(this, AppIcons::keyboardReturn, o.iconSize,
                        [](const AppTheme& now) { return AppTheme::color(now.primaryColorDark); });
  connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
    if (onPressed) onPressed(VirtualNumberKey::actionKey(VirtualNumberKeyAction::enter));
  });
}

QList<QList<VirtualNumberKey>> NumberKeyboard::rows() {
  using K = VirtualNumberKey;
  return {{K::string("1"), K::string("2"), K::string("3")},
          {K::string("4"), K::string("5"), K::string("6")},
          {K::string("7"), K::string("8"), K::string("9")},
          {K::string("00"), K::string("0"), K::actionKey(VirtualNumberKeyAction::backspace)}};
}

NumberKeyboard::NumberKeyboard(OnNumberKey onKey, Options o, QWidget* parent) : QWidget(parent) {
  setObjectName("NumberKeyboard");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto& keys : rows()) {
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addStretch();
    for (const VirtualNumberKey& key : keys) {
      QWidget* control = nullptr;
      if (key.isString()) {
        control = new PinpadNumber(key, [onKey, key](const QString&) { if (onKey) onKey(key); },
                                   {.height = o.keyHeight, .width = o.keyWidth, .fontSize = o.fontSize,
                                    .textColor = o.textColor, .backgroundColor = o.backgroundColor,
                                    .borderColor = o.borderColor, .margin = o.margin,
                                    .textInk = o.textInk, .backgroundInk = o.backgroundInk},
                                   this);
      } else if (key.isAction(VirtualNumberKeyAction::backspace)) {
        control = new BackSpaceButton(onKey, {.height = o.keyHeight, .width = o.keyWidth, .iconSize = o.iconSize,
                                              .backgroundColor = o.backgroundColor, .borderColor = o.borderColor,
                                              .iconColor = o.textColor, .margin = o.margin,
                                              .backgroundInk = o.backgroundInk, .iconInk = o.textInk},
                                      this);
      } else if (key.isAction(VirtualNumberKeyAction::enter)) {
        control = new EnterButton(onKey, {.height = o.keyHeight, .width = o.keyWidth, .iconSize = o.iconSize,
                                          .margin = o.margin},
                                  this);
      }
      if (control) row->addWidget(control);
    }
    row->addStretch();
    column->addLayout(row);
  }
}

QList<QList<VirtualNumberKey>> NumberKeyPad::rows() {
  using K = VirtualNumberKey;
  return {{K::string("1"), K::string("2"), K::string("3")},
          {K::string("4"), K::string("5"), K::string("6")},
          {K::string("7"), K::string("8"), K::string("9")},
          {K::empty(), K::string("0"), K::empty()}};
}

NumberKeyPad::NumberKeyPad(OnNumberKey onKey, QWidget* parent) : QWidget(parent), _onKey(std::move(onKey)) {
  setObjectName("NumberKeyPad");
  const AppTheme theme = ThemeScope::current();
  setFixedHeight(hi(400));
  auto* band = new QHBoxLayout(this);
  band->setContentsMargins(0, 0, 0, 0);
  band->setSpacing(0);
  auto* left = new QWidget(this);
  left->setObjectName("NumberKeyPadBlankColumn");
  left->setFixedWidth(wi(250));
  band->addWidget(left);

  auto* grid = new QVBoxLayout();
  grid->setSpacing(0);
  const int margin = spi(2);
  for (const auto& keys : rows()) {
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    for (const VirtualNumberKey& key : keys) {
      if (!key.isString()) {
        auto* blank = new QWidget(this);
        blank->setObjectName("NumberKeyPadBlank");
        row->addWidget(blank, 1);
        continue;
      }
      auto* button = new QPushButton(*key.text, this);
      button->setObjectName("NumberKeyPad-" + *key.text);
      button->setFocusPolicy(Qt::NoFocus);
      button->setFixedHeight(hi(100) + 2 * margin);
      button->setFont(KitStyle::boldFont(theme, spi(37)));
      KitStyle::applyThemedFace(
          button,
          [](const AppTheme& now) -> KitStyle::FaceStyle {
            return {.background = KitStyle::ink(now, KitStyle::Ink::cardFill), .text = AppTheme::color(now.selectionColor), .radius = 4,
                    .pressed = AppTheme::color(now.primaryColorLight)};
          },
          marginSheet(margin));
      const QString text = *key.text;
      // The function given first stays for the pad's life.
      connect(button, &QPushButton::clicked, this, [this, text] {
        if (_onKey) _onKey(VirtualNumberKey::string(text));
      });
      row->addWidget(button, 1);
    }
    grid->addLayout(row);
  }
  band->addLayout(grid, 1);

  auto* right = new QVBoxLayout();
  right->setContentsMargins(0, 0, 0, 0);
  auto* back = new QPushButton(this);
  back->setObjectName("NumberKeyPadBackspace");
  back->setFocusPolicy(Qt::NoFocus);
  back->setFixedSize(wi(180), hi(95));
  KitStyle::applyThemedFace(back, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(now, KitStyle::Ink::cardFill), .text = AppTheme::color(now.primaryColor), .radius = 4,
            .pressed = AppTheme::color(now.primaryColorLight)};
  });
  KitStyle::themedGlyph(back, AppIcons::backspaceFilled, spi(60),
                        [](const AppTheme& now) { return AppTheme::color(now.primaryColor); });
  connect(back, &QPushButton::clicked, this, [this] {
    if (_onKey) _onKey(VirtualNumberKey::actionKey(VirtualNumberKeyAction::backspace));
  });
  auto* rightColumn = new QWidget(this);
  rightColumn->setFixedWidth(wi(250));
  rightColumn->setLayout(right);
  right->addWidget(back, 0, Qt::AlignHCenter | Qt::AlignTop);
  right->addStretch();
  band->addWidget(rightColumn);
}

Keypad::Keypad(std::function<void()> onBackspace, std::function<void(const QString&)> onKey, Options o,
               QWidget* parent)
    : QWidget(parent), _o(o) {
  setObjectName("Keypad");
  const AppTheme theme = ThemeScope::current();
  const KitStyle::ThemedFace face = [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = AppTheme::color(now.primaryColorLight), .text = AppTheme::color(now.primaryColor),
            .border = AppTheme::color(now.primaryColor), .radius = 4, .padding = spi(4)};
  };
  for (const QString& label : labels()) {
    auto* cell = new QPushButton(label, this);
    cell->setObjectName("NumberKeyPad_" + label);
    cell->setFocusPolicy(Qt::NoFocus);
    cell->setFont(KitStyle::font(theme, spi(40)));
    KitStyle::applyThemedFace(cell, face);
    connect(cell, &QPushButton::clicked, this, [onKey, label] { if (onKey) onKey(label); });
    _cells << cell;
  }
  auto* back = new QPushButton(this);
  back->setObjectName("NumberKeyPad_backspace");
  back->setFocusPolicy(Qt::NoFocus);
  KitStyle::applyThemedFace(back, face);
  KitStyle::themedGlyph(back, AppIcons::backspaceOutlined, spi(40),
                        [](const AppTheme& now) { return AppTheme::color(now.primaryColor); });
  connect(back, &QPushButton::clicked, this, [onBackspace] { if (onBackspace) onBackspace(); });
  _cells << back;
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int Keypad::heightForWidth(int width) const { return int(geometryFor(width).height() + 0.5); }

QSize Keypad::sizeHint() const { return {300, heightForWidth(300)}; }

void Keypad::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const KeypadGeometry g = geometryFor(event->size().width());
  for (int i = 0; i < _cells.size(); ++i) {
    const int row = i / 3, col = i % 3;
    _cells[i]->setGeometry(int(col * (g.cellWidth() + g.spacing)), int(row * (g.cellHeight() + g.spacing)),
                           int(g.cellWidth()), int(g.cellHeight()));
  }
}
