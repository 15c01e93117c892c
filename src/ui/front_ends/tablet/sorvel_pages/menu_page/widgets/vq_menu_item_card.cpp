/*
 * Draws the menu's item cards and the recommendation card, and changes the taking order from their
 * footers. Both cards fill themselves once in their constructors from the item they are given, and
 * both end in the same footer widget. The footer watches the order, shows either an Add button or
 * a minus, count and plus, and turns each tap into one pending change that its guarded action runs
 * as a coroutine. The count is read back from the order and not stepped locally, so a change that
 * fails leaves the display as it was. A tap on a card itself opens the options popup instead.
 */
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_item_card.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "models/menu/menu_item.h"
#include "models/store/data/data.h"
#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "services/store/data/data_service.h"
#include "services/store/option/option_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"
#include "ui/front_ends/tablet/widgets/tags/tablet_order_tags.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

// Falls back to language 1 when the provider cannot be read, so names and title sizes can still be
// worked out while a card is being built.
qint64 _cardLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// An entry without its menu item gives an empty name. In a picture box an empty name selects the
// brand mark, so such an entry still gets a drawn face.
QString _cardName(const MenuMenuItem& item) {
  return item.menuItem ? ItemNameUtil::languageChange(item.menuItem->nameList, _cardLanguage()) : QString();
}

// Returns null when there is no order provider to read. The footer hands that null on to the menu
// rules as a plain pointer, so those helpers have to accept it.
Order::Ptr _cardOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A missing flag provider is only logged, because the order change that follows must go ahead
// without it.
void _cardJustAdded() {
  try {
    AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->setIsMenuItemAdded();
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "vq menu: no just-added flag:" << e.what();
  }
}

QLabel* _cardText(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  // Lets a tap on the text reach the card or band underneath, which opens the options. Without it
  // the label would be the widget that receives the press.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Through the palette: a grid of many cards opens without a sheet per label.
  KitStyle::paletteText(label, ink);
  return label;
}

// A file that is not installed gives a null image. Callers test for that to leave out a mark or to
// keep the drawn fallback.
QImage _cardAsset(const QString& path) {
  const QString file = AssetPaths::path(path);
  return QFile::exists(file) ? QImage(file) : QImage();
}

// A picture box: the picture drawn to cover it, else the item's name on white with a soft
// outline (the top corners rounded when it heads a card).
class CardPictureBox : public QWidget {
 public:
  CardPictureBox(QString name, int radius, bool topOnly, QWidget* parent)
      : QWidget(parent), _label(std::move(name)), _radius(radius), _topOnly(topOnly) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // May be called long after the first paint, since pictures arrive later. A null image brings the
  // name or the brand mark back.
  void setPicture(const QImage& picture) {
    _picture = picture;
    update();
  }
  bool hasPicture() const { return !_picture.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    const QRectF box(rect());
    if (_topOnly) {
      // The rounded shape is made one radius taller than the box and then cut back to it, so the
      // lower curves fall outside. With a height of 200 and a radius of 12 the shape is 212 high,
      // its lower corners start to curve at 200, and the cut leaves a square bottom edge.
      shape.addRoundedRect(box.adjusted(0, 0, 0, _radius), _radius, _radius);
      QPainterPath cut;
      cut.addRect(box);
      shape = shape.intersected(cut);
    } else {
      shape.addRoundedRect(box, _radius, _radius);
    }
    // The white face goes down first, so a picture with transparent parts shows white behind it.
    p.fillPath(shape, KitStyle::ink(KitStyle::Ink::cardFill));
    if (!_picture.isNull()) {
      // The clip keeps the covering picture inside the rounded corners; a cover fill can reach
      // past the box on one axis.
      p.setClipPath(shape);
      KitStyle::paintCover(p, QRectF(rect()), _picture);
      return;
    }
    if (_label.isEmpty()) {
      // A picture of the restaurant's own that is not installed: its brand mark on a light face.
      p.fillPath(shape, KitStyle::ink(KitStyle::Ink::primaryLight));
      // The mark takes a third of the shorter side and is centred. In a box of 280 by 282 pixels
      // the side is 280 / 3 = 93, placed at x = 93 and y = 94 by whole-number division.
      const int side = std::min(width(), height()) / 3;
      p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                   IconProvider::instance().glyph(AppIcons::brelmMark, side, KitStyle::ink(KitStyle::Ink::primary),
                                                  devicePixelRatioF()));
      return;
    }
    p.fillRect(QRectF(0, height() - 1, width(), 1), KitStyle::ink(KitStyle::Ink::divider));
    p.setPen(KitStyle::ink(KitStyle::Ink::text));
    p.setFont(KitStyle::boldFont(ThemeScope::current(), spi(18)));
    p.drawText(rect().adjusted(wi(16), 0, -wi(16), 0), Qt::AlignCenter | Qt::TextWordWrap, _label);
  }

 private:
  QString _label;
  int _radius;
  bool _topOnly;
  QImage _picture;
};

// A round light button behind a minus or plus.
class CardStepButton : public QPushButton {
 public:
  CardStepButton(bool plus, QWidget* parent) : QPushButton(parent), _plus(plus) {
    setFixedSize(hi(50), hi(50));
    KitStyle::flatButton(this);
    // Tapping a step button must not pull the keyboard focus away from where it was.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel leaves room for the outline: a pen of 1.5 reaches 0.75 outside the
    // ellipse and would be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(KitStyle::ink(KitStyle::Ink::outline), 1.5));
    p.setBrush(KitStyle::ink(KitStyle::Ink::cardFill));
    p.drawEllipse(box);
    const QPointF c = box.center();
    // The sign scales with the button. At 50 pixels the box is 48 wide, so each arm is about 10.6
    // long and the stroke is 48 / 16 = 3; the floor of 2 keeps the sign visible on small buttons.
    const double arm = box.width() * 0.22;
    p.setPen(QPen(KitStyle::ink(KitStyle::Ink::primary), std::max(2.0, box.width() / 16), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    if (_plus) p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
  }

 private:
  bool _plus;
};

// One request as the list the quantity update takes (built outside the coroutines).
QList<UpdateDetailRequest> _cardOne(const UpdateDetailRequest& request) {
  QList<UpdateDetailRequest> list;
  list.append(request);
  return list;
}

// Tests each link before following it, down to a url that is not empty. Callers dereference the
// whole chain straight after a true answer, so a link dropped from here must be tested there.
bool _cardHasImage(const MenuMenuItem& item) {
  return item.menuItem && item.menuItem->imageID && item.menuItem->image && item.menuItem->image->imageUrl &&
         !item.menuItem->image->imageUrl->isEmpty();
}

// The item's picture into its box, once it is in.
void _cardFetchInto(QWidget* box, const QString& url) {
  // The box has to be a CardPictureBox although the parameter is a plain QWidget, because the
  // static cast does not check it.
  loadItemPicture(box, url, [box](const QImage& picture) { static_cast<CardPictureBox*>(box)->setPicture(picture); });
}

}  // namespace

// Returns no price when the customer provider cannot be read. Otherwise the menu rules decide from
// the item, the current customer, which may be null, and the store's membership setting.
std::optional<double> vqMemberPrice(const MenuMenuItem& item) {
  Customer::Ptr customer;
  try {
    customer = CustomerService::read()->state();
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Keeps the store data alive for the rest of the function: the setting is a raw pointer into it,
  // and the check passed to the menu rules captures that pointer.
  const std::shared_ptr<const Data> data = DataService::storeData();
  const MembershipPriceSetting* setting = data && data->membershipPriceSetting ? &*data->membershipPriceSetting : nullptr;
  // Stays an empty function when the store has no membership setting, so the menu rules must test
  // it before calling it.
  MenuMenuItem::MemberPriceCheck check;
  if (setting)
    check = [setting](qint64 menu, qint64 entry) { return setting->isMemberShipPriceAvailableForItem(menu, entry); };
  return VqMenuRules::memberPrice(item, customer.get(), check);
}

void openVqItemDetail(QWidget* context, qint64 menuId, const MenuMenuItem::Ptr& item) {
  // An entry that is null or has no menu item has nothing to configure, so the tap does nothing.
  if (!item || !item->menuItem) return;
  // The popup starts the line from the option rules of a guest's device.
  VQTabletOrderMenuPage::openItemOptions(context, item, menuId);
}

// --- VQTabletOrderMenuPageMenuItemCardFooter ---

VQTabletOrderMenuPageMenuItemCardFooter::VQTabletOrderMenuPageMenuItemCardFooter(qint64 menuId, MenuMenuItem::Ptr item,
                                                                                 QWidget* parent)
    : QWidget(parent), _menuId(menuId), _item(std::move(item)) {
  // The item must not be null: it is dereferenced here and in nearly every method without a test.
  setObjectName(QStringLiteral("VQTabletOrderMenuPageMenuItemCardFooter_%1").arg(_item->menuItemId.value_or(0)));
  // The work takes no argument that says what to do. It reads _pending, which _change sets just
  // before it triggers the action.
  _action = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderMenuPageMenuItemCardFooterAction"),
                                     .work = [this](GuardedRun& run) { return _run(run); },
                                     .mask = false,
                                     .failureWords = [] {
                                       return say("tabletOrder.error.orderNotChanged", "The order could not be changed. Please try again.");
                                     }});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(tabletOrderTagRow(_item->tags, hi(24), this), 0, Qt::AlignBottom | Qt::AlignLeft);
  row->addStretch(1);
  // Holds only the part that changes with the quantity, so a rebuild leaves the tags alone. It
  // must exist before the first _follow, which may fill it.
  _controls = new QWidget(this);
  _controls->setObjectName("VQTabletOrderMenuPageMenuItemCardFooterControls");
  row->addWidget(_controls, 0, Qt::AlignBottom | Qt::AlignRight);
  // Without an order provider there is nothing to watch, but the card should still open; the
  // footer then works from a null order.
  try {
    _orderWatch = Providers::watch(TakingOrder::providerName, this, [this] { _follow(); });
  } catch (const std::exception&) {
  }
  _follow();
}

// Runs once from the constructor and again for each order change reported by the watch. It adds up
// the item's unsent lines, so lines of 2 and 1 show as 3, and lines that are no longer unsent drop
// out of the count.
void VQTabletOrderMenuPageMenuItemCardFooter::_follow() {
  const Order::Ptr order = _cardOrder();
  const qint64 quantity = VqMenuRules::quantityOf(VqMenuRules::unsentLines(order.get(), _item->menuItemId.value_or(-1)));
  // The watch also fires for changes to other items. Stopping here spares each unaffected card on
  // the page from rebuilding its buttons.
  if (quantity == _shownQuantity) return;
  _shownQuantity = quantity;
  _rebuild();
}

void VQTabletOrderMenuPageMenuItemCardFooter::_rebuild() {
  // The old layout has to go first, since a widget holds one layout at a time and a second would
  // not be installed. Deleting a layout does not delete the widgets in it, so they are removed in
  // the next step.
  delete _controls->layout();
  // Direct children only: each of them deletes its own children, and a list that included those
  // too would delete them twice.
  qDeleteAll(_controls->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* row = new QHBoxLayout(_controls);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(12));
  if (_shownQuantity < 1) {
    // Drawn at 0.85 of its size towards its bottom centre.
    auto* add = new PrimaryColorButton({.key = QStringLiteral("VQTabletOrderMenuPageMenuItemCardFooterAdd"),
                                        .text = say("tabletOrder.menuPage.add", "Add"),
                                        .fontSize = spi(18 * 0.85),
                                        .width = wi(110 * 0.85),
                                        .height = hi(50 * 0.85),
                                        .onPressed = [this] { onAdd(); }},
                                       _controls);
    // Attached on every rebuild, because the buttons attached before were deleted with the old
    // controls.
    _action->attach(add);
    row->addWidget(add, 0, Qt::AlignBottom);
  } else {
    auto* minus = new CardStepButton(false, _controls);
    minus->setObjectName("VQTabletOrderMenuPageMenuItemCardFooterMinus");
    // Chooses by the total shown, not by a single line. With two lines of 1 the total is 2, so
    // this asks for a decrease, and _run then finds 1 on the last line and removes that line.
    connect(minus, &QPushButton::clicked, this, [this] {
      if (_shownQuantity > 1) onDecreaseQty();
      else onDelete();
    });
    _action->attach(minus);
    row->addWidget(minus);
    auto* count = new QLabel(QString::number(_shownQuantity), _controls);
    count->setObjectName("VQTabletOrderMenuPageMenuItemCardFooterQty");
    count->setAlignment(Qt::AlignCenter);
    count->setMinimumWidth(wi(28));
    count->setFont(KitStyle::boldFont(ThemeScope::current(), spi(20)));
    KitStyle::inkText(count, KitStyle::Ink::primary);
    row->addWidget(count);
    auto* plus = new CardStepButton(true, _controls);
    plus->setObjectName("VQTabletOrderMenuPageMenuItemCardFooterPlus");
    connect(plus, &QPushButton::clicked, this, [this] { onIncreaseQty(); });
    _action->attach(plus);
    row->addWidget(plus);
  }
}

// Three outcomes: an item with choices opens the popup, a plain item that guests may not order
// gets a message, and the rest go to the order directly.
void VQTabletOrderMenuPageMenuItemCardFooter::onAdd() {
  if (!VqMenuRules::isPlain(*_item)) {
    openVqItemDetail(this, _menuId, _item);
    return;
  }
  // Nothing to choose here, but an item that needs a pick guests are not offered (a required or
  // mandatory option of a group they never see) is not added from a guest's device.
  if (_item->menuItem &&
      !options::OptionRules(_item->menuItem, _item->prices, options::Policy::selfOrder()).orderable()) {
    LoadingWidget::showMessage(i18n(QStringLiteral("tabletOrder.error.itemNotOffered")), 3000,
                               LoadingWidget::Position::center);
    return;
  }
  _change(Change::add);
}

void VQTabletOrderMenuPageMenuItemCardFooter::onIncreaseQty() { _change(Change::plus); }
void VQTabletOrderMenuPageMenuItemCardFooter::onDecreaseQty() { _change(Change::minus); }
void VQTabletOrderMenuPageMenuItemCardFooter::onDelete() { _change(Change::remove); }

void VQTabletOrderMenuPageMenuItemCardFooter::_change(Change change) {
  // The test comes before _pending is written, so a second tap cannot change what the running work
  // is meant to do. The tap is discarded, not queued.
  if (_action->isRunning()) return;  // one change of this item at a time
  _pending = change;
  _action->trigger();
}

// Reads the order as it stands when the work starts, not when the buttons were drawn, so the lines
// are looked up afresh. An empty answer from the order provider counts as failure and carries the
// words to show.
QCoro::Task<ActionAnswer> VQTabletOrderMenuPageMenuItemCardFooter::_run(GuardedRun& run) {
  Q_UNUSED(run)
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  // The order the decisions below are based on. Each path makes a single request and then ends, so
  // it is not read again after the wait.
  const Order::Ptr order = taking->state();
  const QString changed = say("tabletOrder.error.orderNotChanged", "The order could not be changed. Please try again.");
  if (_pending == Change::add) {
    // When the rules find a line this item can join, that line is raised rather than a new one
    // added: a line of 2 is sent as quantity 3. The request carries the new total, not the
    // difference.
    if (const OrderDetail::Ptr line = VqMenuRules::lineToRaise(order.get(), *_item)) {
      UpdateDetailRequest request;
      request.itemID = line->id;
      request.itemType = QString::fromLatin1("detail");
      request.quantity = line->quantity + 1;
      // Raised before the wait, here and on the other paths, so the flag is already set when the
      // order changes. It is also raised for decreases and removals, and whether or not the
      // request then succeeds.
      _cardJustAdded();
      const Order::Ptr answer = co_await taking->setItemQuantityByUpdateDetailRequests(_cardOne(request));
      co_return ActionAnswer::of(answer != nullptr, changed);
    }
    TakingOrder::AddItemOptions options;
    // Worked out from the order before the add, while the new item is not yet part of it.
    options.ignoreGrouping = VqMenuRules::ignoreGrouping(order.get(), *_item);
    _cardJustAdded();
    const Order::Ptr answer = co_await taking->addItem(_item, 1, options);
    co_return ActionAnswer::of(answer != nullptr, i18n(QStringLiteral("tabletOrder.error.itemNotAdded")));
  }
  const QList<OrderDetail::Ptr> lines = VqMenuRules::unsentLines(order.get(), _item->menuItemId.value_or(-1));
  // The lines may have gone between the drawing of the buttons and the tap. There is then nothing
  // to change, and the run ends as dropped instead of failed.
  if (lines.isEmpty()) co_return ActionAnswer::dropped();
  UpdateDetailRequest request;
  request.itemType = QString::fromLatin1("detail");
  if (_pending == Change::plus || _pending == Change::minus) {
    // Plus and minus both work on the last line and leave the earlier ones alone. With lines of 2
    // and 3, plus sends 4 for the second line and minus sends 2.
    const OrderDetail::Ptr last = lines.last();
    request.itemID = last->id;
    if (_pending == Change::plus || last->quantity > 1) {
      request.quantity = last->quantity + (_pending == Change::plus ? 1 : -1);
      _cardJustAdded();
      const Order::Ptr answer = co_await taking->setItemQuantityByUpdateDetailRequests(_cardOne(request));
      co_return ActionAnswer::of(answer != nullptr, changed);
    }
    // One left on that line: minus takes the line away instead of asking for none of it.
  } else {
    // Remove takes the first line as a whole. The minus button asks for it only when the total
    // shown is 1.
    request.itemID = lines.first()->id;
  }
  // Reached by a remove and by a minus on a last line with one left; both have set the line's id
  // above.
  request.deletedBy = kDeletedBy;
  _cardJustAdded();
  const Order::Ptr answer = co_await taking->deleteItemByUpdateDetailRequest(request);
  co_return ActionAnswer::of(answer != nullptr, changed);
}

// --- VQTabletOrderMenuPageMenuItemCard ---

VQTabletOrderMenuPageMenuItemCard::VQTabletOrderMenuPageMenuItemCard(qint64 menuId, MenuMenuItem::Ptr item, int width,
                                                                     double imageRatio, int nameSize, QWidget* parent)
    : QWidget(parent), _menuId(menuId), _item(std::move(item)) {
  setObjectName(QStringLiteral("VQTabletOrderMenuPageMenuItemCard_%1").arg(_item->menuItemId.value_or(0)));
  setFixedWidth(width);
  // Worked out once while the card is built. It decides both whether the main price is left blank
  // and whether the member row exists, so the two always agree.
  _memberPrice = vqMemberPrice(*_item);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(16));
  column->setSpacing(0);
  auto* picture = new CardPictureBox(_cardName(*_item), ri(12), true, this);
  picture->setObjectName("VQTabletOrderMenuPageMenuItemCardPicture");
  // Adding 0.5 before the cut to a whole number rounds to the nearest pixel: 301 wide at a ratio
  // of 0.75 gives 225.75, which becomes 226 and not 225.
  picture->setFixedSize(width, int(width * imageRatio + 0.5));
  _picture = picture;
  column->addWidget(picture);
  // Asked for after the box is in place with its name, so the name stands in until the picture
  // comes, and stays if none does.
  if (_cardHasImage(*_item)) _cardFetchInto(_picture, *_item->menuItem->image->imageUrl);

  auto* nameRow = new QHBoxLayout;
  nameRow->setContentsMargins(wi(16), hi(16), wi(16), 0);
  auto* name = _cardText(QStringLiteral("VQTabletOrderMenuPageMenuItemCardName"), _cardName(*_item), nameSize, QFont::Bold,
                     KitStyle::Ink::text, this);
  name->setWordWrap(true);
  // Leaves room for the price beside it: 90 for the price and 16 on each side make 122 of the 125
  // units taken off. The floor of 0 guards against a very narrow card.
  name->setFixedWidth(std::max(0, width - wi(125)));
  // Limits the name to three lines so that a long one cannot stretch the card; what goes beyond is
  // cut off.
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 3);
  name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  nameRow->addWidget(name, 0, Qt::AlignTop);
  nameRow->addStretch(1);
  // With a member price this label stays in the row but empty, and both prices move to the row
  // below.
  auto* price = _cardText(QStringLiteral("VQTabletOrderMenuPageMenuItemCardPrice"),
                      _memberPrice ? QString() : MathUtils::currencyFormat(_item->defaultPrice), nameSize, QFont::Bold,
                      KitStyle::Ink::text, this);
  price->setAlignment(Qt::AlignRight | Qt::AlignTop);
  price->setFixedWidth(wi(90));
  nameRow->addWidget(price, 0, Qt::AlignTop);
  column->addLayout(nameRow);
  if (_memberPrice) {
    auto* memberRow = new QHBoxLayout;
    memberRow->setContentsMargins(wi(16), hi(8), wi(16), 0);
    memberRow->setSpacing(wi(12));
    auto* was = _cardText(QStringLiteral("VQTabletOrderMenuPageMenuItemCardDefaultPrice"),
                      MathUtils::currencyFormat(_item->defaultPrice), 16, QFont::Normal, KitStyle::Ink::mutedText, this);
    QFont struck = was->font();
    struck.setStrikeOut(true);
    was->setFont(struck);
    memberRow->addWidget(was);
    memberRow->addWidget(_cardText(QStringLiteral("VQTabletOrderMenuPageMenuItemCardMemberPrice"),
                               QStringLiteral("Member Price: ") + MathUtils::currencyFormat(*_memberPrice), 16,
                               QFont::Normal, KitStyle::Ink::primary, this));
    memberRow->addStretch(1);
    column->addLayout(memberRow);
  }
  // Takes up spare height, so the footer sits at the bottom when a card is made taller than its
  // content.
  column->addStretch(1);
  auto* footer = new VQTabletOrderMenuPageMenuItemCardFooter(_menuId, _item, this);
  auto* footerBox = new QHBoxLayout;
  footerBox->setContentsMargins(wi(16), hi(16), wi(16), 0);
  footerBox->addWidget(footer);
  column->addLayout(footerBox);
  Q_UNUSED(theme)
}

void VQTabletOrderMenuPageMenuItemCard::onDetail() { openVqItemDetail(this, _menuId, _item); }

// The release goes to the widget that took the press, even if the finger has moved away, so the
// position is tested and sliding off the card cancels the tap. Texts and picture let the mouse
// through, while the footer's buttons keep their own clicks.
void VQTabletOrderMenuPageMenuItemCard::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onDetail();
}

void VQTabletOrderMenuPageMenuItemCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // Uses the same radius as the picture box at the top, so the picture's corners lie exactly on
  // the card's.
  card.addRoundedRect(QRectF(rect()), ri(12), ri(12));
  p.fillPath(card, KitStyle::ink(KitStyle::Ink::cardFill));
}

// --- VQTabletOrderMenuPageRecommendation ---

namespace {

// The item band of the recommendation card: a tap outside the footer opens the options.
class CardItemBand : public QWidget {
 public:
  CardItemBand(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap)) {}

 protected:
  // Does not call the base handler, which would ignore the event and pass it on to the parent; the
  // tap ends at this band.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
  }

 private:
  std::function<void()> _onTap;
};

QWidget* _cardAssetPicture(const QString& key, const QString& path, int width, int height, QWidget* parent) {
  // The empty name is deliberate: if the asset is not installed, the box shows the brand mark
  // instead of a text.
  auto* box = new CardPictureBox(QString(), ri(8), false, parent);
  box->setObjectName(key);
  box->setFixedSize(width, height);
  const QImage picture = _cardAsset(path);
  if (!picture.isNull()) box->setPicture(picture);
  return box;
}

}  // namespace

VQTabletOrderMenuPageRecommendation::VQTabletOrderMenuPageRecommendation(int width, qint64 menuId, MenuMenuItem::Ptr item,
                                                                         QWidget* parent)
    : QWidget(parent), _menuId(menuId), _item(std::move(item)) {
  setObjectName("VQTabletOrderMenuPageRecommendation");
  setFixedWidth(width);
  // Decides three things below: the local picture, the fixed description, and the row of six
  // figures.
  _special = _item->menuItem && VqMenuRules::isSpecialItem(*_item->menuItem, VqMenuRules::signatureDishWords());
  setProperty("special", _special);
  // Language 1 gets titles of 30 and 18, other languages 20 and 20. An unreadable language also
  // counts as 1.
  const bool primaryLanguage = _cardLanguage() == 1;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(24), wi(24), hi(16));
  column->setSpacing(hi(16));

  auto* header = new QHBoxLayout;
  header->addStretch(1);
  const QImage michelin = _cardAsset(QStringLiteral("assets/images/vq_tablet_order/recommendation_top_michelin.png"));
  // Left out altogether when the asset is not installed, and the stretches on both sides then
  // centre the titles alone.
  if (!michelin.isNull()) {
    auto* mark = new QLabel(this);
    mark->setPixmap(QPixmap::fromImage(michelin.scaled(wi(70), hi(65), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    header->addWidget(mark, 0, Qt::AlignBottom);
  }
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  titles->addWidget(_cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationTitle1"),
                          say("tabletOrder.menuPage.vqRecommendation.titlePart1", "Chef's"), primaryLanguage ? 30 : 20,
                          QFont::Bold, KitStyle::Ink::primary, this));
  titles->addWidget(_cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationTitle2"),
                          say("tabletOrder.menuPage.vqRecommendation.titlePart2", "Recommendation"),
                          primaryLanguage ? 18 : 20, QFont::Bold, KitStyle::Ink::primary, this));
  header->addLayout(titles);
  header->addStretch(1);
  column->addLayout(header);

  auto* story = new QHBoxLayout;
  story->setSpacing(wi(24));
  story->addWidget(_cardAssetPicture(QStringLiteral("VQTabletOrderMenuPageRecommendationStoryPicture"),
                                 QStringLiteral("assets/images/vq_tablet_order/recommendation_top.png"), wi(280), hi(282),
                                 this));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("VQTabletOrderMenuPageRecommendationStory");
  scroll->setFixedHeight(hi(170));
  // Makes the text as wide as the view so that it wraps. With the horizontal bar off, a long story
  // can then only grow downwards and be scrolled.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::clearScroll(scroll);
  auto* content = _cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationContent"),
                        say("tabletOrder.menuPage.vqRecommendation.content",
                            "Every dish starts in our own kitchen, from the market's best of the day."),
                        16, QFont::Normal, KitStyle::Ink::text, scroll);
  content->setWordWrap(true);
  content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll->setWidget(content);
  story->addWidget(scroll, 1, Qt::AlignVCenter);
  column->addLayout(story);

  // Only this band opens the options; the header and the story above it do not react to a tap.
  auto* band = new CardItemBand([this] { onDetail(); }, this);
  band->setObjectName("VQTabletOrderMenuPageRecommendationItem");
  band->setFixedHeight(hi(300));
  auto* bandRow = new QHBoxLayout(band);
  bandRow->setContentsMargins(0, 0, 0, 0);
  bandRow->setSpacing(wi(24));
  auto* picture = new CardPictureBox(_cardName(*_item), ri(8), false, band);
  picture->setObjectName("VQTabletOrderMenuPageRecommendationPicture");
  picture->setFixedSize(wi(280), hi(276.24996));
  // A special item also needs an image of its own before the local picture is used. Without one,
  // both kinds of item keep their name in the box.
  if (_cardHasImage(*_item)) {
    if (_special) {
      const QImage special = _cardAsset(QStringLiteral("assets/images/vq_tablet_order/special_item_image.png"));
      // The installed picture is preferred, and the item's own is fetched only when that file is
      // missing.
      if (!special.isNull()) picture->setPicture(special);
      else _cardFetchInto(picture, *_item->menuItem->image->imageUrl);
    } else {
      _cardFetchInto(picture, *_item->menuItem->image->imageUrl);
    }
  }
  bandRow->addWidget(picture, 0, Qt::AlignVCenter);
  auto* right = new QVBoxLayout;
  right->setSpacing(hi(12));
  auto* top = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  auto* name = _cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationName"), _cardName(*_item), 22, QFont::Normal,
                     KitStyle::Ink::text, band);
  name->setWordWrap(true);
  texts->addWidget(name);
  // A special item's text replaces its stored description, even when it has one. For other items a
  // missing description becomes an empty label.
  const QString description =
      _special ? say("tabletOrder.menuPage.vqRecommendation.vqItemDescription", "Our signature dish, made to order.")
               : (_item->menuItem ? _item->menuItem->description.value_or(QString()) : QString());
  auto* about = _cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationDescription"), description, 18, QFont::Light,
                      KitStyle::Ink::secondaryText, band);
  about->setWordWrap(true);
  // The band has a fixed height, so the description is held to three lines to leave room for the
  // figures and the footer.
  about->setMaximumHeight(about->fontMetrics().lineSpacing() * 3);
  texts->addWidget(about);
  top->addLayout(texts, 1);
  top->addWidget(_cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationPrice"),
                       MathUtils::currencyFormat(_item->defaultPrice), 22, QFont::Normal, KitStyle::Ink::text, band),
                 0, Qt::AlignTop);
  right->addLayout(top);
  if (_special) {
    auto* figures = new QHBoxLayout;
    figures->setSpacing(wi(24));
    // One width for each figure, also used as its height, so the boxes are square. The index
    // starts at 0 while asset names and text keys start at 1: the third pass uses 52 with picture
    // 3 and subItem3.
    const int widths[6] = {50, 48, 52, 50, 50, 50};
    for (int i = 0; i < 6; ++i) {
      auto* figure = new QVBoxLayout;
      figure->setSpacing(hi(6));
      figure->addWidget(_cardAssetPicture(QStringLiteral("VQTabletOrderMenuPageRecommendationFigure_%1").arg(i + 1),
                                      QStringLiteral("assets/images/vq_tablet_order/special_item_subitem_%1.png").arg(i + 1),
                                      wi(widths[i]), wi(widths[i]), band),
                        0, Qt::AlignHCenter | Qt::AlignBottom);
      // Kept in a variable because constData only points into it, so the bytes must stay alive
      // during the call to say.
      const QByteArray key = QByteArray("tabletOrder.menuPage.vqRecommendation.subItem") + QByteArray::number(i + 1);
      figure->addWidget(_cardText(QStringLiteral("VQTabletOrderMenuPageRecommendationFigureText"), say(key.constData(), ""),
                              14, QFont::Light, KitStyle::Ink::text, band),
                        0, Qt::AlignHCenter);
      figures->addLayout(figure);
    }
    figures->addStretch(1);
    right->addLayout(figures);
  }
  right->addStretch(1);
  // The same footer as on a normal card, working on the same order. An item shown in both places
  // therefore has both counts follow a change made in either.
  right->addWidget(new VQTabletOrderMenuPageMenuItemCardFooter(_menuId, _item, band));
  bandRow->addLayout(right, 1);
  column->addWidget(band);
}

void VQTabletOrderMenuPageRecommendation::onDetail() { openVqItemDetail(this, _menuId, _item); }

void VQTabletOrderMenuPageRecommendation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), ri(12), ri(12));
  p.fillPath(card, KitStyle::ink(KitStyle::Ink::cardFill));
}

}  // namespace tablet
