/*
 * Resolves one menu item into ready-to-draw values and paints them as a tile that answers taps and
 * holds. The constructor reads the item, settings and language once into strings, flags and a
 * colour, and paintEvent draws from these, taking only the theme afresh at each paint. The picture
 * comes later through a coroutine, which stores it and asks for a repaint. The mouse handlers
 * share the hold timer and the _longPressed flag, so one press ends as a tap or as a hold, not as
 * both.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "providers/language/language_code.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/hex_color.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// A missing, blank or unparsable code gives an invalid QColor. paintEvent tests isValid() and
// falls back to theme colours, so a bad code does not stop the tile from being drawn.
QColor _itemButtonColor(const std::optional<QString>& code) {
  if (!code || code->trimmed().isEmpty()) return {};
  try {
    return QColor::fromRgba(HexColor::fromHex(code->trimmed()).toArgb32());
  } catch (const std::exception&) {
    return {};
  }
}

// When the settings cannot be read the tile is still built, from the default values of the setting
// struct.
PosTerminalGeneralSettingMenu _itemButtonMenuSetting() {
  try {
    return PosTerminalSettings::read()->state().generalSetting.menu;
  } catch (const std::exception&) {
    return {};
  }
}

qint64 _itemButtonLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

QString ItemButton::getPriceString(QList<std::shared_ptr<MenuMenuItemPrice>>& prices, double defaultPrice) {
  if (prices.isEmpty()) return MathUtils::currencyFormat(defaultPrice);
  // A null entry counts as price 0 here, so it needs no special place in the order; the loop below
  // drops it. The sort is stable, so equal prices keep their given order.
  std::stable_sort(prices.begin(), prices.end(), [](const auto& a, const auto& b) {
    return (a ? a->price.value_or(0) : 0) < (b ? b->price.value_or(0) : 0);
  });
  QStringList texts;
  for (const auto& p : prices) {
    if (!p) continue;
    // Either flag is enough, and a missing flag counts as false. With 12 (active), 8 (enabled) and
    // 10 (neither), the sorted list is 8, 10, 12 and the text holds 8 and 12. If none is offered
    // the text is empty; the default price serves an empty list only.
    const bool offered = p->isActived.value_or(false) || p->enabled.value_or(false);
    if (offered) texts.append(MathUtils::currencyFormat(p->price.value_or(0)));
  }
  return texts.join('|');
}

QString ItemButton::cornerBadge(const MenuItem& item) {
  const bool weighed = item.useScale.value_or(false);
  if (!weighed && item.comboSections.isEmpty()) return {};
  // Tested before the scale, so a weighed item of type 2 shows "C" and not the glyph. An item with
  // combo sections that is neither type 2 nor weighed falls through to no badge.
  if (item.type == 2) return QStringLiteral("C");
  if (weighed) return QString::fromUcs4(&kScaleGlyph, 1);
  return {};
}

ItemButton::ItemButton(Options options, QWidget* parent) : QAbstractButton(parent), _o(std::move(options)) {
  setObjectName(QStringLiteral("ItemButton_%1").arg(_o.menuItemId));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  if (const auto* found = LocalStorage::menuItemMap().find(_o.menuItemId)) _item = *found;
  const PosTerminalGeneralSettingMenu menu = _itemButtonMenuSetting();
  const qint64 language = _itemButtonLanguage();
  _showImages = menu.showItemImages;
  _showBar = menu.showItemPrices || menu.showItemImages;
  // Clamped as a 64-bit value before it is narrowed to int, so a huge setting cannot overflow: 200
  // becomes 60 and 0 becomes 6.
  _fontSize = int(std::clamp<qint64>(menu.itemFontSize, 6, 60));
  // This sorts _o.prices itself, as the list is passed by reference.
  _price = getPriceString(_o.prices, _o.defaultPrice);
  if (_item) {
    _name = ItemNameUtil::languageChange(_item->nameList, language);
    _shortName = ItemNameUtil::getShortName(_item->nameList, language);
    _color = _itemButtonColor(_item->colorCode);
    _soldOut = _item->isSoldOut.value_or(false);
    _badge = cornerBadge(*_item);
    // No picture is requested while images are switched off or when the address is empty.
    if (_showImages && _item->image && _item->image->imageUrl && !_item->image->imageUrl->isEmpty())
      _loadPicture(*_item->image->imageUrl);
  } else {
    // An id the store does not hold: the button names it as the item tables do.
    _name = ItemNameUtil::notFound;
    _shortName = ItemNameUtil::shortLabel(_name, language);
  }
  setText(_name);
  // Measured on the parent when there is one, with 40 as the least width. The size is fixed from
  // here on, and sizeHint() reports the same numbers.
  _width = std::max(40, int(ResponsiveUtils::getMenuItemWidthByScreenSize(parent ? parent : this)));
  setFixedSize(_width, kHeight);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // For an id the store does not hold _item is null, and the callback gets that null pointer.
    if (_o.onTap) _o.onTap(_item);
  });
}

void ItemButton::_loadPicture(const QString& url) {
  QPointer<ItemButton> self(this);
  // The button and address are parameters, not captures: parameters are copied into the coroutine
  // frame, while the lambda object is gone once _loadPicture returns.
  auto load = [](QPointer<ItemButton> button, QUrl address) -> QCoro::Task<> {
    const QImage image = co_await MenuItemImageManagerUtils::instance().getImage(address);
    // The button may have been deleted during the wait, hence the QPointer test before any member
    // is touched. A null image leaves the short name on the tile.
    if (!button || image.isNull()) co_return;
    button->_picture = image;
    button->update();
  };
  spawn(load(self, QUrl(url)), this);
}

QSize ItemButton::sizeHint() const { return {_width, kHeight}; }

void ItemButton::mousePressEvent(QMouseEvent* event) {
  _longPress.cancel();
  _longPressed = false;
  QAbstractButton::mousePressEvent(event);
  // The base class has run by now, so isDown() tells whether it took the press. Without a hold
  // callback no timer starts, and a long press ends as an ordinary tap.
  if (!_o.onLongPress || event->button() != Qt::LeftButton || !isDown()) return;
  _longPress = Clock::instance().singleShot(kLongPressMs, this, [this] {
    // Sliding off the button clears the down state in the base class, so a finger that has left
    // the tile triggers no hold.
    if (!isDown()) return;
    // Held: the press is no tap any more.
    _longPressed = true;
    setDown(false);
    if (_o.onLongPress) _o.onLongPress();
  });
}

void ItemButton::mouseMoveEvent(QMouseEvent* event) {
  // The base class would press the button down again on a move inside it, and the release would
  // then count as a click; moves after a hold are therefore kept from it.
  if (_longPressed) {
    event->accept();
    return;
  }
  QAbstractButton::mouseMoveEvent(event);
}

void ItemButton::mouseReleaseEvent(QMouseEvent* event) {
  _longPress.cancel();
  // The base class emits clicked() on release, so it is skipped after a hold. A release before 500
  // ms finds the flag false and goes through as a tap.
  if (_longPressed) {
    _longPressed = false;
    setDown(false);
    event->accept();
    return;
  }
  QAbstractButton::mouseReleaseEvent(event);
}

void ItemButton::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF whole = QRectF(rect());
  QPainterPath shape;
  shape.addRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  using KitStyle::Ink;
  const QColor onColor = KitStyle::ink(theme, Ink::onPrimary);  // text on the item's or the primary colour
  p.fillPath(shape, KitStyle::ink(theme, Ink::cardFill));
  p.save();
  // Everything up to restore() is cut to the rounded shape, so the plain rectangles below need no
  // corners of their own. Later layers cover earlier ones: face, sold-out veil, bar, badge,
  // pressed veil.
  p.setClipPath(shape);

  const int barHeight = _showBar ? kBarHeight : 0;
  // With the bar the face is 140 - 45 = 95 high, without it the full 140.
  const QRect face(0, 0, width(), height() - barHeight);
  const QColor ink = _color.isValid() ? _color : KitStyle::ink(theme, Ink::selection);
  if (!_showImages) {
    p.fillRect(face, KitStyle::ink(theme, Ink::itemFace));
    QFont font = KitStyle::boldFont(theme, _fontSize);
    p.setFont(font);
    p.setPen(ink);
    const QRect area = face.adjusted(6, 4, -6, -4);
    const QString text = elideToLines(_name, font, area.width(), 3);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
  } else if (!_picture.isNull()) {
    p.drawImage(QRect(0, 0, width(), kPictureHeight), _picture);
  } else {
    p.setFont(KitStyle::font(theme, 14));
    p.setPen(ink);
    p.drawText(face, Qt::AlignCenter, _shortName);
  }
  if (_soldOut) {
    // The veil covers the face only, so the bar stays readable on a sold-out item.
    p.fillRect(face, KitStyle::ink(theme, Ink::soldOutVeil));
    p.setFont(KitStyle::boldFont(theme, 24));
    p.setPen(onColor);
    p.drawText(face, Qt::AlignCenter | Qt::TextWordWrap, i18n("soldOut.text"));
  }
  if (_showBar) {
    const QRect bar(0, height() - barHeight, width(), barHeight);
    p.fillRect(bar, _color.isValid() ? _color : KitStyle::ink(theme, Ink::cardFill));
    const QColor barText = _color.isValid() ? onColor : KitStyle::ink(theme, Ink::selection);
    p.setPen(barText);
    const QRect inner = bar.adjusted(3, 2, -3, -2);
    QFont bold = KitStyle::boldFont(theme, 14);
    QFont plain = KitStyle::font(theme, 14);
    if (_showImages) {
      const QFontMetrics nameMetrics(bold);
      // The inner height is 45 - 4 = 41, so the name gets 20 and the price the remaining 21.
      const int half = inner.height() / 2;
      p.setFont(bold);
      p.drawText(QRect(inner.left(), inner.top(), inner.width(), half), Qt::AlignCenter,
                 nameMetrics.elidedText(_name, Qt::ElideRight, inner.width()));
      p.setFont(plain);
      p.drawText(QRect(inner.left(), inner.top() + half, inner.width(), inner.height() - half), Qt::AlignCenter,
                 QFontMetrics(plain).elidedText(_price, Qt::ElideRight, inner.width()));
    } else {
      p.setFont(plain);
      p.drawText(inner, Qt::AlignCenter, QFontMetrics(plain).elidedText(_price, Qt::ElideRight, inner.width()));
    }
  }
  if (!_badge.isEmpty()) {
    QPainterPath triangle;
    triangle.moveTo(width() - kBadgeSide, 0);
    triangle.lineTo(width(), 0);
    triangle.lineTo(width(), kBadgeSide);
    triangle.closeSubpath();
    p.fillPath(triangle, AppTheme::color(theme.primaryColor));
    const int glyphSide = 15;
    // Half of 35 is 17 in whole numbers: a 17 by 17 square one pixel in from the top right, inside
    // the triangle's wide part.
    const QRect spot(width() - kBadgeSide / 2 - 1, 1, kBadgeSide / 2, kBadgeSide / 2);
    if (_badge == QStringLiteral("C")) {
      p.setFont(KitStyle::boldFont(theme, glyphSide));
      p.setPen(onColor);
      p.drawText(spot, Qt::AlignCenter, _badge);
    } else {
      const char32_t glyph = char32_t(_badge.toUcs4().value(0));
      const QPixmap picture = IconProvider::instance().glyph(glyph, glyphSide, onColor, devicePixelRatioF());
      p.drawPixmap(spot.left() + (spot.width() - glyphSide) / 2, spot.top() + (spot.height() - glyphSide) / 2, picture);
    }
  }
  if (isDown()) p.fillRect(rect(), KitStyle::ink(theme, Ink::pressedVeil));
  p.restore();
  // Drawn after restore() so the clip does not cut it; the inset of 1 keeps the 2 wide pen inside
  // the widget.
  if (_o.chosen) {
    p.setPen(QPen(AppTheme::color(theme.primaryColorDark), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(whole.adjusted(1, 1, -1, -1), kRadius, kRadius);
  }
}

}  // namespace landscape
