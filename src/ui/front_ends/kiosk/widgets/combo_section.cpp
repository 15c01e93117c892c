/*
 * Shows the choices of a combo section and turns taps on them into calls of the page's add and
 * remove callbacks. The section widget lays out a header and a grid with one item widget per
 * choice; an item widget reads its count from the order line when it is built and owns a painted
 * card with a minus and a plus below. The card holds no data of its own and paints from its
 * owner's item, count and picture. Nothing here changes the line or the count, so a new count
 * shows when the widgets are built again from a newer line.
 */
#include "ui/front_ends/kiosk/widgets/combo_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/item_name_util.h"
#include "models/menu/menu_item.h"
#include "providers/language/language_code.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace kiosk {
namespace combo_cards {

constexpr char32_t kMinusGlyph = 62238;
constexpr char32_t kPlusGlyph = 0xf3a7;  // the icon set's plus (as on the cart)
constexpr int kCardHeight = 300;
constexpr int kCellWidth = 320;

// Falls back to 1 when the provider cannot be read, so that painting a card does not fail for want
// of a language. It is asked at each paint, not kept.
qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// Item 42 of section "s1" gives "s1-42". A missing section id leaves the part before the dash
// empty and a missing item id counts as 0. The key ends the object names of the item widget and
// its card.
QString _key(const ComboItem& item) {
  return item.sectionId.value_or(QString()) + QLatin1Char('-') + QString::number(item.menuItemId.value_or(0));
}

}  // namespace combo_cards

// The card of a choice, painted: white with corners of 10, a thick outline in the secondary
// colour while chosen, the picture, the name, the price and the count badge. A tap on it is the
// card's tap.
class ComboItemCard : public QWidget {
 public:
  // The owner is also the parent, so it outlives the card and the plain pointer stays valid. Its
  // _item must be set before the card is made, since the name is taken from it here.
  explicit ComboItemCard(ComboSectionComboItem* owner) : QWidget(owner), _owner(owner) {
    setObjectName(QStringLiteral("ComboSectionComboItemCard-") + combo_cards::_key(*owner->_item));
    setFixedSize(wi(combo_cards::kCellWidth), hi(combo_cards::kCardHeight));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const AppTheme theme = ThemeScope::current();
    const ComboItem& item = *_owner->_item;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool chosen = _owner->_count >= 1;
    const double border = chosen ? w(5) : 0;
    // A pen is drawn centred on its path, so the card is drawn in by half the outline plus 1. With
    // an outline of 5 the inset is 3.5, and the stroke runs from 1 to 6 inside the widget's edge
    // instead of being cut off.
    const QRectF card = QRectF(rect()).adjusted(border / 2 + 1, border / 2 + 1, -border / 2 - 1, -border / 2 - 1);
    p.setPen(chosen ? QPen(KitStyle::ink(KitStyle::Ink::primaryDark), border) : QPen(KitStyle::ink(KitStyle::Ink::outline), 1));
    p.setBrush(KitStyle::ink(KitStyle::Ink::cardFill));
    p.drawRoundedRect(card, r(10), r(10));

    // The upper 200 units of the card belong to the picture, with 10 free on each side. The name
    // follows from 200 to 240 and the price from 240 to 280.
    const QRectF pictureBox(card.left() + w(10), card.top() + h(10), card.width() - w(20), h(200) - h(20));
    if (!_owner->_picture.isNull()) {
      // The picture is fitted whole and centred, never cropped: one of 400 x 200 in a box of 300 x
      // 180 is drawn at 300 x 150.
      const QSizeF drawn = QSizeF(_owner->_picture.size()).scaled(pictureBox.size(), Qt::KeepAspectRatio);
      p.drawImage(QRectF(pictureBox.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), _owner->_picture);
    }
    const QFont nameFont = KitStyle::boldFont(theme, spi(20));
    p.setFont(nameFont);
    p.setPen(KitStyle::ink(KitStyle::Ink::primary));
    const QRectF nameBox(card.left() + w(10), card.top() + h(200), card.width() - w(20), h(40));
    const QString name = ItemNameUtil::getItemName(item.menuItemId.value_or(0), combo_cards::_language());
    p.drawText(nameBox, Qt::AlignCenter, QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, nameBox.width()));
    p.setFont(KitStyle::font(theme, spi(18)));
    p.setPen(KitStyle::ink(KitStyle::Ink::text));
    p.drawText(QRectF(nameBox.left(), nameBox.bottom(), nameBox.width(), h(40)), Qt::AlignCenter,
               MathUtils::currencyFormat(item.price.value_or(0)));

    // Painted last, so that the badge lies over the picture where the two meet.
    if (chosen) {
      const double d = w(56);
      const QRectF badge(card.right() - d - w(6), card.top() + h(6), d, d);
      p.setPen(Qt::NoPen);
      p.setBrush(KitStyle::ink(KitStyle::Ink::primaryDark));
      p.drawEllipse(badge);
      p.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
      p.setFont(KitStyle::boldFont(theme, spi(22)));
      p.drawText(badge, Qt::AlignCenter, QStringLiteral("x") + QString::number(_owner->_count));
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QWidget::mouseReleaseEvent(event);
    // A press that slides off the card before it is let go adds nothing.
    if (rect().contains(event->position().toPoint())) _owner->_itemClick();
  }

 private:
  ComboSectionComboItem* _owner;
};

// --- ComboSectionWidget ---

QString ComboSectionWidget::title(const ComboSection& section, const QString& select, const QString& upTo) {
  // With the words "Select " and "up to ", limits of 0 and 3 give "Sides (Select up to 3)", 1 and
  // 3 give "Sides (Select 1 - 3)", and 2 and 2 give "Sides (Select 2)". No space is put in
  // between, so the words must bring their own.
  QString middle;
  if (section.minSelections < 1) middle = upTo;
  else if (section.minSelections != section.maxSelections) middle = QString::number(section.minSelections) + QStringLiteral(" - ");
  const QString maximum = section.maxSelections >= 1 ? QString::number(section.maxSelections) : QString();
  return section.sectionName.value_or(QString()) + QStringLiteral(" (") + select + middle + maximum + QLatin1Char(')');
}

qint64 ComboSectionWidget::itemCount(const OrderDetail* line, const ComboItem& item) {
  if (!line || !item.menuItemId) return 0;
  // The quantities are added up, not the lines: two combo lines of this item with 2 and 1 give 3.
  // The same item chosen in another section is not counted.
  qint64 sum = 0;
  for (const OrderComboDetail& combo : line->comboDetailsList)
    if (combo.menuItemID == *item.menuItemId && combo.comboSectionID == item.sectionId) sum += combo.quantity;
  return sum;
}

qint64 ComboSectionWidget::sectionCount(const OrderDetail* line, const std::optional<QString>& sectionId) {
  // A section without an id counts 0, so isFull never holds for it.
  if (!line || !sectionId) return 0;
  qint64 sum = 0;
  for (const OrderComboDetail& combo : line->comboDetailsList)
    if (combo.comboSectionID == sectionId) sum += combo.quantity;
  return sum;
}

bool ComboSectionWidget::isFull(const ComboSection& section, const OrderDetail* line) {
  // A maximum below 1 means no limit. A count above the maximum is full as well. The widgets here
  // do not ask this before they call add.
  return section.maxSelections >= 1 && sectionCount(line, section.id) >= section.maxSelections;
}

QList<std::shared_ptr<ComboItem>> ComboSectionWidget::sortedItems(const ComboSection& section) {
  // Null entries are dropped here, so callers may dereference what they get.
  QList<std::shared_ptr<ComboItem>> items;
  for (const std::shared_ptr<ComboItem>& item : section.items)
    if (item) items << item;
  // A missing index sorts as 0, so indexes 2, none, 1 come out as none, 1, 2. The sort is stable:
  // choices with the same index keep the order the section lists them in.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a->orderIndex.value_or(0) < b->orderIndex.value_or(0); });
  return items;
}

// The section must not be null. The line may be: the counts are then 0.
ComboSectionWidget::ComboSectionWidget(std::shared_ptr<ComboSection> section, OrderDetail::Ptr line, ComboSectionActions actions,
                                       QWidget* parent)
    : QWidget(parent) {
  const QString id = section->id.value_or(QString());
  setObjectName(QStringLiteral("ComboSectionWidget-") + id);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(20));
  column->setSpacing(hi(16));
  auto* header = new QHBoxLayout;
  auto* name = new QLabel(title(*section, i18n(QStringLiteral("kiosk.option.select")), i18n(QStringLiteral("kiosk.option.upTo"))), this);
  name->setObjectName(QStringLiteral("ComboSectionWidgetTitle-") + id);
  name->setWordWrap(true);
  name->setFont(KitStyle::font(ThemeScope::current(), spi(32), QFont::DemiBold));
  KitStyle::inkText(name, KitStyle::Ink::text);
  header->addWidget(name, 1);
  const bool required = section->minSelections >= 1;
  auto* mark = new QLabel(i18n(required ? QStringLiteral("kiosk.option.required") : QStringLiteral("kiosk.option.optional")), this);
  mark->setObjectName(QStringLiteral("ComboSectionWidgetMark-") + id);
  mark->setFont(KitStyle::font(ThemeScope::current(), spi(28)));
  KitStyle::inkText(mark, required ? KitStyle::Ink::primary : KitStyle::Ink::hintText);
  header->addWidget(mark);
  column->addLayout(header);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(wi(20));
  grid->setVerticalSpacing(hi(20));
  int cell = 0;
  for (const std::shared_ptr<ComboItem>& item : sortedItems(*section)) {
    // Three cells to a row: cell 4 goes to row 1, column 1, counted from 0.
    grid->addWidget(new ComboSectionComboItem(section, item, line, actions, this), cell / 3, cell % 3, Qt::AlignTop | Qt::AlignLeft);
    ++cell;
  }
  // Column 3 holds no card. It takes the spare width, which keeps the cards together at the left.
  grid->setColumnStretch(3, 1);
  column->addLayout(grid);
}

// --- ComboSectionComboItem ---

ComboSectionComboItem::ComboSectionComboItem(std::shared_ptr<ComboSection> section, std::shared_ptr<ComboItem> item,
                                             OrderDetail::Ptr line, ComboSectionActions actions, QWidget* parent)
    : QWidget(parent), _section(std::move(section)), _item(std::move(item)), _actions(std::move(actions)) {
  // The section, item and actions parameters have been moved from by now, so the members are used
  // from here on.
  setObjectName(QStringLiteral("ComboSectionComboItem-") + combo_cards::_key(*_item));
  _count = ComboSectionWidget::itemCount(line.get(), *_item);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(8));
  _card = new ComboItemCard(this);
  column->addWidget(_card);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(wi(30), 0, wi(30), 0);
  const QString key = objectName();
  row->addWidget(stepIcon(this, key + QStringLiteral("Minus"), combo_cards::kMinusGlyph, wi(60), [this] { _removeComboItem(); }, _count >= 1));
  row->addStretch(1);
  row->addWidget(stepIcon(this, key + QStringLiteral("Plus"), combo_cards::kPlusGlyph, wi(60), [this] { _addComboItem(); }));
  column->addLayout(row);
  // Asked last because the load writes to _card, which must exist by the time a picture comes.
  _askPicture();
}

void ComboSectionComboItem::_addComboItem() {
  // The callback is tested first, since calling an empty std::function throws. The false marks a
  // tap on plus.
  if (_actions.add) _actions.add(_item, *_section, false);
}

void ComboSectionComboItem::_removeComboItem() {
  // At a count of 0 there is nothing to take away, so the tap is dropped here whatever the button
  // looks like.
  if (_count >= 1 && _actions.remove) _actions.remove(_item);
}

void ComboSectionComboItem::_itemClick() {
  // Goes the same way as plus, with true to tell the page that the card was tapped.
  if (_actions.add) _actions.add(_item, *_section, true);
}

void ComboSectionComboItem::_askPicture() {
  // A choice without a picture address keeps its card with the picture's place empty.
  if (!_item->menuItem || !_item->menuItem->image || !_item->menuItem->image->imageUrl) return;
  const QUrl address(*_item->menuItem->image->imageUrl);
  // An address without a scheme, such as "img/a.png", is not asked for.
  if (!address.isValid() || address.scheme().isEmpty()) return;
  // The lambda captures nothing on purpose of lifetime: a coroutine keeps its parameters while it
  // waits, but captures would go with the lambda when _askPicture returns.
  auto load = [](QPointer<ComboSectionComboItem> owner, QUrl at) -> QCoro::Task<> {
    const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(at);
    // The widget may be deleted during the wait; the QPointer is then null and the picture is
    // dropped.
    if (!owner || picture.isNull()) co_return;
    owner->_picture = picture;
    owner->_card->update();
  };
  spawn(load(QPointer<ComboSectionComboItem>(this), address), this);
}

}  // namespace kiosk
