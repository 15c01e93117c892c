/*
 * Builds the kiosk guest's cart review: cards for the lines of the order's first seat above a
 * panel with totals, promotion code, back and checkout. The card buttons call back into the page,
 * which stores the wanted change in its fields and lets one guarded action send it, so a change
 * that arrives while another runs is dropped. Checkout and the promotion code have guarded actions
 * of their own. build() throws the widgets away and makes new ones, so what must outlive a rebuild
 * (typed code, promotion result, keyboard and focus flags) is held in page fields. Comments are
 * typed in a separate dialog, whose result comes back as a QVariant and is sent like other line
 * changes.
 */
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/promotion/promotion_service.h"
#include "platform/firebase_analytics_utils.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_dialog_with_keyboard.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_question.h"
#include "ui/front_ends/kiosk/widgets/kiosk_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/virtual_keyboard.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"
#include "utils/sp_utils.h"

namespace kiosk {
namespace {

constexpr char32_t kMinusGlyph = 62238;
constexpr char32_t kPlusGlyph = 0xf3a7;  // the icon set's plus (it has no glyph at 62228)
constexpr char32_t kCommentGlyph = 62381;
constexpr char32_t kDeleteGlyph = 62138;

// Falls back to 1 when reading the provider throws, so that a card can still be built without a
// language state.
qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// Both ids have to match, because an item id alone does not say which menu the line was ordered
// from. Returns null when the menu book has no such pair, and the callers have to handle that.
std::shared_ptr<MenuMenuItem> _menuBookEntry(const OrderDetail& line) {
  for (const std::shared_ptr<MenuMenuItem>& entry : LocalStorage::menuBookItems())
    if (entry && entry->menuItemId == line.menuItemID && entry->menuId == line.menuID) return entry;
  return nullptr;
}

// Prefers the menu entry's own picture and falls back to the stored logo address, both when the
// entry is missing and when it has no picture. The result may still be unusable as an address; the
// card's constructor tests it before loading.
QString _pictureUrl(const OrderDetail& line) {
  if (const std::shared_ptr<MenuMenuItem> entry = _menuBookEntry(line)) {
    const QString url = KioskMenuLoad::imageUrl(*entry);
    if (!url.isEmpty()) return url;
  }
  return SpUtil::getString(LocalStorage::Keys::logoUrl);
}

// `size` is in design units and is scaled here by spi(). `lines` turns on wrapping when above 1
// and caps the height, so wrapped text that needs more lines is clipped, while a single line with
// a `width` ends in an ellipsis.
QLabel* _text(QWidget* parent, const QString& name, const QString& text, int size, bool bold, KitStyle::Ink ink, int lines,
              int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(lines > 1);
  label->setFont(bold ? KitStyle::boldFont(ThemeScope::current(), spi(size)) : KitStyle::font(ThemeScope::current(), spi(size)));
  label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * lines + 2);
  // One line is shortened to `width` (none: kept whole).
  if (lines == 1 && width > 0) label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width));
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

// --- one line ---

QString KioskViewOrderPageDetail::nameText(const OrderDetail& line, qint64 language) {
  QString name = ItemNameUtil::getItemName(line.menuItemID, language);
  // The variant follows in brackets: item "Tea" with variant "Large" reads "Tea (Large)".
  if (line.variantID) name += QStringLiteral(" (") + ItemNameUtil::getVariantName(*line.variantID, language) + QLatin1Char(')');
  return name;
}

QString KioskViewOrderPageDetail::modifierText(const OrderDetail& line, qint64 language) {
  QStringList texts;
  for (const OrderModifierDetail& modifier : line.modifierList) {
    QString text = ItemNameUtil::getModifierName(modifier.modifierItemID, language);
    // A quantity of 1 is left unsaid; "Milk" taken twice reads "Milk* 2".
    if (modifier.quantity > 1) text += QStringLiteral("* ") + QString::number(modifier.quantity);
    texts << text;
  }
  QString shown = shortListText(texts);
  // Removes every round bracket in the joined text, including those inside a modifier's own name.
  shown.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  return shown;
}

KioskViewOrderPageDetail::KioskViewOrderPageDetail(OrderDetail::Ptr line, KioskViewOrderPage* page, QWidget* parent)
    : QWidget(parent), _line(std::move(line)) {
  const QString id = _line->id.value_or(QString());
  setObjectName(QStringLiteral("KioskViewOrderPageDetail-") + id);
  setMinimumHeight(hi(190));
  const qint64 language = _language();
  auto* row = new QHBoxLayout(this);
  // The left margin of 16 + 155 + 16 design units keeps a column free for the picture. The picture
  // is no child widget: paintEvent() draws it into _pictureBox, so the layout would otherwise put
  // the texts on top of it.
  row->setContentsMargins(wi(16) + wi(155) + wi(16), hi(12), wi(16), hi(12));
  row->setSpacing(wi(12));
  // In design units the box starts at 18 and is 154 high, which leaves 18 below it on a card of
  // the minimum height of 190.
  _pictureBox = QRect(wi(16), hi(18), wi(155), hi(154));

  // The texts take the room the row's fixed parts and its price leave on the card (the list's
  // width less its margins), so that the row never runs past the card's edge.
  // The price and the promotions' amounts are never shortened: they are measured in their own
  // fonts first.
  QList<QLabel*> amounts{_text(this, QStringLiteral("KioskViewOrderPageDetailPrice"), MathUtils::currencyFormat(_line->subtotalAmount),
                               26, true, KitStyle::Ink::text, 1, 0)};
  // The first promotion decides whether amounts are listed at all: if its amount is 0, no amount
  // label is made. Otherwise each promotion with a positive amount gets one.
  if (!_line->promotionList.isEmpty() && _line->promotionList.first().amount > 0)
    for (const OrderPromotionDetail& promotion : _line->promotionList)
      if (promotion.amount > 0)
        amounts << _text(this, QStringLiteral("KioskViewOrderPageDetailPromoAmount"),
                         QStringLiteral("- $") + QString::number(promotion.amount, 'f', 2), 22, false, KitStyle::Ink::danger, 1, 0);
  int priceWidth = 0;
  for (QLabel* amount : amounts) priceWidth = std::max(priceWidth, QFontMetrics(amount->font()).horizontalAdvance(amount->text()));
  // The widest amount sets how much is left for the texts: with 400 px of free room and a widest
  // amount of 120 px they get 280 px. The lower bound keeps the texts legible beside a very wide
  // amount.
  const int textWidth = std::max(wi(kMinTextWidth), wi(kRowWidth - kRowFixedWidth - kPriceSlack) - priceWidth);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(hi(4));
  texts->addWidget(_text(this, QStringLiteral("KioskViewOrderPageDetailName"), nameText(*_line, language), 28, true, KitStyle::Ink::text, 2,
                         textWidth));
  // Promotion names are listed whatever their amount, unlike the amounts above.
  for (const OrderPromotionDetail& promotion : _line->promotionList)
    texts->addWidget(_text(this, QStringLiteral("KioskViewOrderPageDetailPromo"), QStringLiteral("Promo: ") + promotion.name, 22, false,
                           KitStyle::Ink::danger, 1, textWidth));
  if (!_line->modifierList.isEmpty())
    texts->addWidget(_text(this, QStringLiteral("KioskViewOrderPageDetailModifiers"), modifierText(*_line, language), 22, false,
                           KitStyle::Ink::secondaryText, 3, textWidth));
  for (const OrderComboDetail& combo : _line->comboDetailsList) {
    QString text = ItemNameUtil::getItemName(combo.menuItemID, language);
    if (combo.quantity > 1) text += QStringLiteral("* ") + QString::number(combo.quantity);
    texts->addWidget(_text(this, QStringLiteral("KioskViewOrderPageDetailCombo"), text, 22, false, KitStyle::Ink::secondaryText, 4,
                           textWidth));
  }
  // The label is added even for a line without a note and is then empty. A long note is shortened
  // to one line here; the comment dialog is given the full text.
  texts->addWidget(_text(this, QStringLiteral("KioskViewOrderPageDetailNote"), _line->note.value_or(QString()), 22, false,
                         KitStyle::Ink::danger, 1, textWidth));
  texts->addStretch(1);
  // The texts sit in a box of fixed width, so that a long name wraps or is shortened inside it
  // instead of pushing the buttons and the price to the right.
  auto* textBox = new QWidget(this);
  textBox->setFixedWidth(textWidth);
  textBox->setLayout(texts);
  row->addWidget(textBox);

  // Captures by reference, which is fine only because it is called within this constructor. The
  // handlers passed in outlive it and therefore capture by value.
  auto icon = [&](const QString& key, char32_t glyph, KitStyle::Ink ink, std::function<void()> onPressed) {
    IconButton::Options o;
    o.key = key;
    o.glyph = glyph;
    o.size = wi(56);
    o.ink = ink;
    o.onPressed = std::move(onPressed);
    return new IconButton(o, this);
  };
  // The button handlers hold their own copy of the line pointer and a guarded pointer to the page,
  // and use nothing of this card. A press after the page is gone does nothing.
  const OrderDetail::Ptr me = _line;
  QPointer<KioskViewOrderPage> at(page);
  auto* minus = icon(QStringLiteral("KioskViewOrderPageDetailMinus"), kMinusGlyph, KitStyle::Ink::primary, [at, me] {
    if (at) at->reduceQty(me);
  });
  // Matches the guard in reduceQty(): at quantity 1 the line can be removed through the delete
  // button but not counted down.
  minus->setEnabled(_line->quantity > 1);
  row->addWidget(minus, 0, Qt::AlignVCenter);
  auto* quantity = new QLabel(QString::number(_line->quantity), this);
  quantity->setObjectName("KioskViewOrderPageDetailQuantity");
  quantity->setAlignment(Qt::AlignCenter);
  quantity->setFixedSize(wi(64), hi(56));
  quantity->setFont(KitStyle::boldFont(ThemeScope::current(), spi(28)));
  KitStyle::inkText(quantity, KitStyle::Ink::text);
  row->addWidget(quantity, 0, Qt::AlignVCenter);
  row->addWidget(icon(QStringLiteral("KioskViewOrderPageDetailPlus"), kPlusGlyph, KitStyle::Ink::primary, [at, me] {
                   if (at) at->addQty(me);
                 }),
                 0, Qt::AlignVCenter);
  Button::Options edit;
  edit.key = QStringLiteral("KioskViewOrderPageDetailEdit");
  edit.text = i18n(QStringLiteral("kiosk.viewOrder.edit"));
  edit.fontSize = spi(24);
  edit.height = hi(56);
  edit.width = wi(110);
  edit.radius = ri(8);
  edit.elevation = 0;
  edit.backgroundInk = KitStyle::Ink::primary;
  edit.borderInk = KitStyle::Ink::primary;
  edit.textInk = KitStyle::Ink::onPrimary;
  edit.onPressed = [at, me] {
    if (at) at->editClick(me);
  };
  row->addWidget(new Button(edit, this), 0, Qt::AlignVCenter);
  row->addWidget(icon(QStringLiteral("KioskViewOrderPageDetailComment"), kCommentGlyph, KitStyle::Ink::primaryDark, [at, me] {
                   if (at) at->commentClick(me);
                 }),
                 0, Qt::AlignVCenter);
  auto* prices = new QVBoxLayout;
  // These labels were created before the texts, to be measured, and enter the layout only now: the
  // price first, the promotion amounts below it.
  for (QLabel* amount : amounts) prices->addWidget(amount, 0, Qt::AlignRight);
  prices->addStretch(1);
  row->addLayout(prices, 1);
  row->addWidget(icon(QStringLiteral("KioskViewOrderPageDetailDelete"), kDeleteGlyph, KitStyle::Ink::danger, [at, me] {
                   if (at) at->deleteClick(me);
                 }),
                 0, Qt::AlignVCenter);

  const QUrl url(_pictureUrl(*_line));
  // Text without a scheme, such as an empty string or a bare file name, starts no download, and
  // the picture's place stays blank.
  if (url.isValid() && !url.scheme().isEmpty()) {
    // The card and address are parameters and not captures: a coroutine copies its parameters into
    // its frame, whereas captures live in the lambda object, which is destroyed when this
    // constructor returns while the download may still be waiting.
    auto load = [](QPointer<KioskViewOrderPageDetail> card, QUrl address) -> QCoro::Task<> {
      const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(address);
      // The card may have been replaced by a rebuild while the picture loaded, hence the test
      // after the await. A null image leaves the card as it is.
      if (card && !picture.isNull()) card->setPicture(picture);
    };
    spawn(load(QPointer<KioskViewOrderPageDetail>(this), url), this);
  }
}

void KioskViewOrderPageDetail::setPicture(const QImage& picture) {
  _picture = picture;
  update();
}

void KioskViewOrderPageDetail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(KitStyle::ink(KitStyle::Ink::cardFill));
  // The inset of one pixel keeps the smoothed edge inside the widget, where it would otherwise be
  // cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r(16), r(16));
  if (!_picture.isNull()) {
    // The whole picture is fitted without cropping and centred in the box. With a box of 155 x
    // 154, a picture of 300 x 200 is scaled by 155/300 to about 155 x 103, and the spare height is
    // split above and below.
    const QSizeF drawn = QSizeF(_picture.size()).scaled(QSizeF(_pictureBox.size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF(_pictureBox.center()) - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), _picture);
  }
}

// --- the page ---

QList<OrderDetail::Ptr> KioskViewOrderPage::cartLines() {
  // Reads the order anew at each call, so callers see the current cart. Just the first seat is
  // used; no order, no seat or a null first seat gives an empty list. Entries of the list itself
  // may be null, which build() and itemCount() skip.
  const Order::Ptr order = OrderService::read()->state();
  if (!order || order->seatList.isEmpty() || !order->seatList.first()) return {};
  return order->seatList.first()->detailsList;
}

// Sets up the three guarded actions before anything can build the page. Their work runs as
// coroutines that read the page's fields, so after an await those that go on to use the page first
// ask whether it is gone.
KioskViewOrderPage::KioskViewOrderPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskViewOrderPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  GuardedAction::Options o;
  o.name = QStringLiteral("KioskViewOrderPageLine");
  o.mask = false;  // the cart stays usable; a second change meanwhile is not sent
  o.work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    const OrderDetail::Ptr line = _line;
    // setQuantity() and deleteItem() are given no line, so the selection has to name the line
    // before either is called. Setting it here, and not when the button is pressed, ties it to the
    // change actually being sent.
    Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->setState({line});
    std::shared_ptr<OrderService> orders = OrderService::read();
    switch (_step) {
      case Step::quantity: co_await orders->setQuantity(_quantity); break;
      case Step::remove: co_await orders->deleteItem(); break;
      case Step::note: co_await orders->setNote(line->id.value_or(QString()), _note); break;
    }
    co_return ActionAnswer::accepted();
  };
  _lineAction = new GuardedAction(this, o);

  GuardedAction::Options checkout;
  checkout.name = QStringLiteral("KioskViewOrderPageCheckOut");
  // The order of steps matters: who holds the order, then whether it is valid, then where to go,
  // and last, for cash alone, sending it. A refusal at one step keeps the later ones from running,
  // and the page does not move on.
  checkout.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // Nothing is paid for or sent on an order the store has given to another terminal.
    const std::optional<QString> notHeld = co_await kioskOrderNotHeld();
    if (run.pageGone()) co_return ActionAnswer::dropped();
    if (notHeld) co_return ActionAnswer::refused(*notHeld);
    // Taken before the validity call, so the logging and the table tracker test below read the
    // order through this pointer even if the provider's state is replaced during the wait.
    const Order::Ptr order = OrderService::read()->state();
    // A failed answer shows the checkout error, not the server's words.
    std::optional<OrderInvalidResponse> valid;
    try {
      valid = co_await OrderService::read()->isValidOrder();
    } catch (const std::exception&) {
      valid.reset();
    }
    if (run.pageGone()) co_return ActionAnswer::dropped();
    // A call that threw and a call that gave no answer both arrive here as an empty optional and
    // are refused with the same message.
    if (!valid) co_return ActionAnswer::refused(kCheckoutError);
    // The reason is read only after hasInvalidReason() has confirmed it.
    if (valid->hasInvalidReason()) co_return ActionAnswer::refused(*valid->reason);
    if (order) FirebaseAnalyticsUtils::logBeginCheckout(order->toJson());
    const std::shared_ptr<const Data> data = DataService::storeData();
    // Missing store data, a missing setting or an unset mode all count as no table tracker.
    const bool tracker = data && data->selfOrderSetting && data->selfOrderSetting->tableTrackerMode.value_or(false);
    // A "stay" order in a store with table trackers goes to the tracking number page first. No
    // payment road is chosen in that case and nothing is sent from here.
    if (order && order->orderType == QLatin1String("stay") && tracker) {
      _next = QStringLiteral("/tracking-number");
      co_return ActionAnswer::accepted();
    }
    // Emptied so that a route left by an earlier checkout on this page cannot win over the payment
    // road: onAccepted looks at _next first.
    _next.clear();
    _road = payRoad();
    if (_road != PayRoad::cash) co_return ActionAnswer::accepted();
    // The cash road does its work before leaving the page, so a failure is shown here and the
    // guest can try again. The other roads are accepted at once, and onAccepted opens them.
    const bool done = co_await payAtCounter();
    co_return ActionAnswer::of(done, i18n(kSendFailedKey));
  };
  checkout.onAccepted = [this]() -> QCoro::Task<> {
    Navigator* nav = Navigator::of(this);
    if (!nav) co_return;
    if (!_next.isEmpty()) nav->pushRoute(RouteSettings::named(_next));
    else openPayRoad(nav, _road);
    co_return;
  };
  _checkout = new GuardedAction(this, checkout);

  GuardedAction::Options promo;
  promo.name = QStringLiteral("KioskViewOrderPagePromo");
  promo.mask = false;
  // One button does both jobs: with a code applied it removes that code, otherwise it tries the
  // typed one. _promoResult tells which, and build() picks the button's label from the same field.
  promo.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // The code field keeps the focus, so that the keys stay up for a correction.
    _codeFocused = true;
    if (_codeField) _codeField->setFocus(Qt::OtherFocusReason);
    std::shared_ptr<PromotionService> promotions = PromotionService::read();
    if (_promoResult) {
      const bool removed = co_await promotions->removePromoCode();
      if (run.pageGone()) co_return ActionAnswer::dropped();
      // The typed text is cleared only after a successful removal. The result and message are
      // reset either way, but if the order still holds the code, _buildBottom() marks it as
      // applied again during the build below.
      if (removed) _promoCode.clear();
      _promoResult = false;
      _promoMessage.clear();
    } else {
      const PromoCodeResult answer = co_await promotions->setPromoCode(_promoCode);
      if (run.pageGone()) co_return ActionAnswer::dropped();
      _promoResult = answer.result;
      _promoMessage = answer.message;
    }
    build();
    co_return ActionAnswer::accepted();
  };
  _promo = new GuardedAction(this, promo);

  // Whether the store takes codes is asked once per visit; until it answers the box stays hidden,
  // and when it cannot be asked a line says that codes cannot be taken now.
  auto ask = [](QPointer<KioskViewOrderPage> self) -> QCoro::Task<> {
    const PromotionService::CodeAvailability available = co_await PromotionService::promoCodeAvailability();
    if (!self || available == PromotionService::CodeAvailability::notTaken) co_return;
    // notTaken has already returned, leaving both flags as they were. A positive answer opens the
    // code box and an unknown one the notice; both need a rebuild to appear.
    self->_promoAvailable = available == PromotionService::CodeAvailability::taken;
    self->_promoUnknown = available == PromotionService::CodeAvailability::unknown;
    self->build();
  };
  spawn(ask(QPointer<KioskViewOrderPage>(this)), this);
  // Comes after the actions have been created, because _buildBottom() attaches the apply button to
  // _promo and its other handlers use _checkout.
  shows({OrderService::providerName, LanguageCode::providerName});
}

void KioskViewOrderPage::build() {
  // The old code field loses the focus as it goes: that is no focus change of the guest's.
  _building = true;
  // The old content has to go first: a widget can hold one layout, and Qt does not install a
  // second one on it.
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  auto* title = new QLabel(i18n(QStringLiteral("kiosk.viewOrder.reviewOrder")), this);
  title->setObjectName("KioskViewOrderPageTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFixedHeight(hi(200));
  title->setFont(KitStyle::boldFont(theme, spi(64)));
  KitStyle::inkText(title, KitStyle::Ink::primary);
  column->addWidget(title);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("KioskViewOrderPageDetailList");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(scroll, KitStyle::Ink::pageBackground);
  // Both scroll bars are switched off, so dragging on the list is how a guest at a touch screen
  // reaches the lines further down.
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  auto* list = new QWidget;
  auto* lines = new QVBoxLayout(list);
  lines->setContentsMargins(wi(24), 0, wi(24), hi(20));
  lines->setSpacing(hi(16));
  for (const OrderDetail::Ptr& line : cartLines())
    if (line) lines->addWidget(new KioskViewOrderPageDetail(line, this, list));
  // Keeps the cards of a short cart at the top instead of spreading them over the height.
  lines->addStretch(1);
  scroll->setWidget(list);
  // The list alone has a stretch factor, so it takes the height that the advertisement, title and
  // bottom panel leave, and shrinks when the keyboard opens.
  column->addWidget(scroll, 1);

  _buildBottom(column);
  _building = false;
  // The field's focus outlives the build, as the keys that type into it do.
  if (_codeFocused && _codeField) {
    QPointer<QLineEdit> field(_codeField);
    // The focus is set from the event loop, after this build has finished and the new widgets are
    // in place. By then _building is false, so eventFilter() records it as an ordinary focus gain.
    // The guarded pointer covers a further build that replaces the field before the call runs.
    QMetaObject::invokeMethod(this, [field] { if (field) field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
  }
}

// Counts pieces and not lines: two lines with quantities 2 and 3 give 5.
qint64 KioskViewOrderPage::itemCount(const Order& order) {
  qint64 count = 0;
  if (!order.seatList.isEmpty() && order.seatList.first())
    for (const OrderDetail::Ptr& line : order.seatList.first()->detailsList)
      if (line) count += line->quantity;
  return count;
}

// The rows come in display order, and _buildBottom() relies on it: the first is the subtotal and
// the last the total, which it prints bold. Discount, promotion and tax rows are present only when
// they apply.
QList<std::pair<QString, QString>> KioskViewOrderPage::totalRows(const Order& order) {
  // Amounts are compared as whole cents, since dollars held as doubles are not exact: 4.35 * 100
  // comes out just below 435, and rounding, unlike a cast, gives 435.
  auto cents = [](double dollars) { return qint64(std::llround(dollars * 100)); };
  auto plain = [](qint64 amount) { return QStringLiteral("$") + QString::number(double(amount) / 100.0, 'f', 2); };
  QList<std::pair<QString, QString>> rows;
  rows.append({i18n(QStringLiteral("kiosk.viewOrder.subTotal")), MathUtils::currencyFormat(order.subtotalAmount)});
  const qint64 promotion = order.promotionList.isEmpty() ? 0 : cents(order.promotionList.first().amount);
  // The order's total discount includes the first promotion, which has its own row, so it is taken
  // out here. A total discount of 7.50 with a promotion of 5.00 gives 750 - 500 = 250, shown as a
  // discount of $2.50 above the promotion's $5.00. If nothing is left, the discount row is
  // dropped.
  const qint64 discount = cents(order.totalDiscountAmount) - promotion;
  if (discount > 0) rows.append({i18n(QStringLiteral("kiosk.viewOrder.discount")), plain(discount)});
  if (!order.promotionList.isEmpty()) rows.append({order.promotionList.first().name, plain(promotion)});
  if (!order.taxList.isEmpty()) rows.append({i18n(QStringLiteral("kiosk.viewOrder.tax")), MathUtils::currencyFormat(order.totalTaxAmount)});
  rows.append({i18n(QStringLiteral("kiosk.viewOrder.total")), MathUtils::currencyFormat(order.totalAmount)});
  return rows;
}

void KioskViewOrderPage::_buildBottom(QVBoxLayout* column) {
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  // A code the store server holds shows as applied.
  if (order && order->promotionCode && !order->promotionCode->isEmpty()) {
    // The code held by the order replaces whatever the field contained, at each build, and setting
    // _promoResult turns the button below into the one that removes it.
    _promoCode = *order->promotionCode;
    _promoResult = true;
    _promoMessage = PromotionService::kApplied;
  }
  auto* bottom = new QWidget(this);
  bottom->setObjectName("KioskViewOrderPageBottomPart");
  KitStyle::cardFill(bottom);
  KitStyle::shadow(bottom, 20, QPoint(0, -2));
  auto* panel = new QVBoxLayout(bottom);
  panel->setContentsMargins(wi(40), hi(24), wi(40), hi(16));
  panel->setSpacing(hi(12));

  auto* totals = new QHBoxLayout;
  auto* count = new QLabel(i18n(QStringLiteral("kiosk.viewOrder.totalItem"), {{QStringLiteral("count"), order ? itemCount(*order) : 0}}), bottom);
  count->setObjectName("KioskViewOrderPageTotalItem");
  count->setFont(KitStyle::boldFont(theme, spi(34)));
  KitStyle::inkText(count, KitStyle::Ink::text);
  totals->addWidget(count, 1, Qt::AlignTop);
  auto* amounts = new QGridLayout;
  amounts->setHorizontalSpacing(wi(30));
  const QList<std::pair<QString, QString>> rows = order ? totalRows(*order) : QList<std::pair<QString, QString>>();
  for (int i = 0; i < rows.size(); ++i) {
    const bool last = i == rows.size() - 1;
    // Picks out the rows that lower the price. With subtotal, discount, promotion, tax and total,
    // rows 1 and 2 turn red: the first and last are excluded by position and tax by its label,
    // compared in the current language.
    const bool red = rows.at(i).second.startsWith(QLatin1Char('$')) && i > 0 && !last &&
                     rows.at(i).first != i18n(QStringLiteral("kiosk.viewOrder.tax"));
    auto* label = new QLabel(rows.at(i).first, bottom);
    auto* amount = new QLabel(rows.at(i).second, bottom);
    label->setObjectName(QStringLiteral("KioskViewOrderPageTotalLabel-%1").arg(i));
    amount->setObjectName(QStringLiteral("KioskViewOrderPageTotalAmount-%1").arg(i));
    for (QLabel* text : {label, amount}) {
      text->setFont(last ? KitStyle::boldFont(theme, spi(36)) : KitStyle::font(theme, spi(28)));
      KitStyle::inkText(text, red ? KitStyle::Ink::danger : KitStyle::Ink::text);
    }
    amount->setAlignment(Qt::AlignRight);
    amounts->addWidget(label, i, 0);
    amounts->addWidget(amount, i, 1);
  }
  totals->addLayout(amounts);
  panel->addLayout(totals);

  QLineEdit* codeField = nullptr;
  // Reset before it is known whether a box will be built, so that eventFilter(), the promotion
  // action and the end of build() do not work with a field from the previous build.
  _codeField = nullptr;
  if (_promoAvailable) {
    auto* box = new QWidget(bottom);
    box->setObjectName("KioskViewOrderPagePromotionInput");
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(hi(6));
    auto* label = new QLabel(i18n(QStringLiteral("kiosk.viewOrder.promoCode")), box);
    label->setFont(KitStyle::font(theme, spi(26)));
    KitStyle::inkText(label, KitStyle::Ink::text);
    boxColumn->addWidget(label);
    auto* row = new QHBoxLayout;
    codeField = new QLineEdit(box);
    codeField->setObjectName("KioskViewOrderPagePromoCode");
    KitStyle::readOnlyField(codeField, {.borderWidth = 2, .radius = ri(8), .text = KitStyle::Ink::text, .outline = KitStyle::Ink::outline});
    codeField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    codeField->setTextMargins(wi(16), 0, wi(16), 0);
    codeField->setFixedSize(wi(650), hi(80));
    codeField->setFont(KitStyle::font(theme, spi(30)));
    codeField->setText(_promoCode);
    // It takes the focus (never the system keyboard): the keys stay up while it has it.
    codeField->setFocusPolicy(Qt::ClickFocus);
    // Connected after setText(), so filling the field does not report a change. From here on each
    // typed character goes to _promoCode, from which the next build restores the text and the
    // promotion action reads it.
    connect(codeField, &QLineEdit::textChanged, this, [this](const QString& text) { _promoCode = text; });
    // Taps and focus changes of the field are handled in eventFilter(), which opens and closes the
    // keyboard.
    codeField->installEventFilter(this);
    _codeField = codeField;
    row->addWidget(codeField);
    Button::Options apply;
    apply.key = QStringLiteral("KioskViewOrderPagePromoApply");
    apply.text = i18n(_promoResult ? QStringLiteral("kiosk.viewOrder.remove") : QStringLiteral("kiosk.viewOrder.apply"));
    apply.fontSize = spi(28);
    apply.height = hi(80);
    apply.radius = ri(8);
    apply.elevation = 0;
    apply.backgroundInk = KitStyle::Ink::primary;
    apply.borderInk = KitStyle::Ink::primary;
    apply.textInk = KitStyle::Ink::onPrimary;
    // A button without a handler is disabled, so an empty one is given; the press itself is
    // handled by _promo through attach().
    apply.onPressed = [] {};
    auto* applyButton = new Button(apply, box);
    _promo->attach(applyButton);
    row->addWidget(applyButton, 1);
    boxColumn->addLayout(row);
    auto* message = new QLabel(_promoMessage, box);
    message->setObjectName("KioskViewOrderPagePromoMessage");
    message->setFont(KitStyle::font(theme, spi(24)));
    // The same label carries good and bad news: the primary ink after a code was applied, the
    // danger ink after one was refused.
    KitStyle::inkText(message, _promoResult ? KitStyle::Ink::primary : KitStyle::Ink::danger);
    boxColumn->addWidget(message);
    panel->addWidget(box);
  } else if (_promoUnknown) {
    // The back-end that says whether codes are taken could not be asked: the guest is told,
    // rather than finding no box.
    auto* notice = new QLabel(i18n(QStringLiteral("kiosk.viewOrder.promoUnavailable")), bottom);
    notice->setObjectName("KioskViewOrderPagePromoUnavailable");
    notice->setWordWrap(true);
    notice->setFont(KitStyle::font(theme, spi(24)));
    KitStyle::inkText(notice, KitStyle::Ink::secondaryText);
    panel->addWidget(notice);
  }

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(30));
  Button::Options back = kioskButton(QStringLiteral("KioskViewOrderPageBack"), i18n(QStringLiteral("kiosk.back")), KioskLook::outlined, {.width = 350, .height = 80, .fontSize = 32, .radius = 10, .elevation = 0});
  back.onPressed = [this] {
    // While checkout is running the page has to stay, since the running work still uses it and
    // decides where to go next.
    if (_checkout->isRunning()) return;
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  };
  buttons->addWidget(new Button(back, bottom));
  // An empty cart gets the disabled colours, and below also no handler, so checkout cannot be
  // started without a line.
  const bool any = !cartLines().isEmpty();
  Button::Options check;
  check.key = QStringLiteral("KioskViewOrderPageCheckOut");
  check.text = i18n(QStringLiteral("kiosk.viewOrder.checkOut"));
  check.fontSize = spi(32);
  check.height = hi(80);
  check.radius = ri(10);
  check.elevation = 0;
  check.backgroundInk = any ? KitStyle::Ink::primaryDark : KitStyle::Ink::disabledFill;
  check.borderInk = any ? KitStyle::Ink::primaryDark : KitStyle::Ink::disabledFill;
  check.textInk = any ? KitStyle::Ink::onPrimary : KitStyle::Ink::mutedText;
  if (any) check.onPressed = [this] { checkOutClick(); };  // without a line it is disabled
  buttons->addWidget(new Button(check, bottom), 1);
  panel->addLayout(buttons);

  // The wish for the keyboard alone is not enough: without a code field there is nothing to type
  // into, and the holder below would point at null.
  if (_keyboard && codeField) {
    auto* keys = new QWidget(bottom);
    keys->setObjectName("KioskViewOrderPagePromoKeyboard");
    KitStyle::fill(keys, KitStyle::Ink::pageBackground);
    // The panel takes a fifth of the screen and the keys four fifths of that: on a screen 1920 px
    // high the panel is 384 px and the keys are 307 px.
    const int height = int(ScreenUtil::screenHeight() / 5);
    keys->setFixedHeight(height);
    auto* keysColumn = new QVBoxLayout(keys);
    keysColumn->setContentsMargins(0, 0, 0, 0);
    // The holder tells the keyboard which field receives the keys. Both are made anew at each
    // build, because the field from the build before is gone.
    auto holder = std::make_shared<TextControllerHolder>();
    holder->current = codeField;
    VirtualKeyboard::Params params;
    params.height = int(height * 0.8);
    params.fontSize = spi(30);
    params.textColor = KitStyle::ink(KitStyle::Ink::selection);
    keysColumn->addWidget(new VirtualKeyboard(params, holder, codeField, keys), 0, Qt::AlignVCenter);
    panel->addWidget(keys);
  }
  column->addWidget(bottom);
}

bool KioskViewOrderPage::eventFilter(QObject* watched, QEvent* event) {
  const bool codeField = _codeField && watched == _codeField.data();
  // Focus events caused by build() itself are ignored through _building. Without that, each
  // rebuild would look as if the guest had left the field, and the keyboard would close.
  if (codeField && !_building && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // Every focus change of the field waits the debounce again; the keys go once it ends with
    // the field unfocused.
    _codeFocused = event->type() == QEvent::FocusIn;
    QPointer<KioskViewOrderPage> self(this);
    Debouncer::debounce(kCloseKeyboardTag, kCloseKeyboardMs, this, [self] {
      // The state is tested when the delay ends and not when the event came. If the field loses
      // the focus to a button and gets it back within the delay, _codeFocused is true again and
      // the keyboard stays.
      if (!self || self->_codeFocused || !self->_keyboard) return;
      self->_keyboard = false;
      self->build();
    });
  }
  if (codeField && event->type() == QEvent::MouseButtonPress) {
    // A tap on the code field shows the keyboard, the next hides it.
    _keyboard = !_keyboard;
    _codeFocused = true;
    QPointer<KioskViewOrderPage> self(this);
    // build() removes the very field whose press is being handled, so it is put off until this
    // event has been dealt with. As _codeFocused is set, the new field then receives the focus.
    QMetaObject::invokeMethod(this, [self] { if (self) self->build(); }, Qt::QueuedConnection);
    // The press ends here: QLineEdit does not see it, so it neither moves the cursor nor starts a
    // selection.
    return true;
  }
  return PageBase::eventFilter(watched, event);
}

// Two guards work together: a tap during a running checkout is ignored, and quick taps before it
// starts are merged by the debouncer into one trigger.
void KioskViewOrderPage::checkOutClick() {
  if (_checkout->isRunning()) return;
  Debouncer::debounce(kCheckoutTag, kCheckoutMs, this, [this] { _checkout->trigger(); });
}

// The single way to change a line. The parameters are handed over in fields that the action's
// coroutine reads, so they may be overwritten only while it is idle. A call made meanwhile is
// dropped and not queued, and the caller is not told.
void KioskViewOrderPage::_run(Step step, OrderDetail::Ptr line, qint64 quantity, QString note) {
  if (!line || _lineAction->isRunning()) return;
  _step = step;
  _line = std::move(line);
  _quantity = quantity;
  _note = std::move(note);
  _lineAction->trigger();
}

void KioskViewOrderPage::addQty(const OrderDetail::Ptr& line) {
  // Sends the new total and not a step: a line at 2 asks for 3. A second tap while that request
  // runs is dropped by _run(), so it does not add up.
  if (line) _run(Step::quantity, line, line->quantity + 1);
}

void KioskViewOrderPage::reduceQty(const OrderDetail::Ptr& line) {
  // Never a quantity below 1: a line leaves the cart only through delete.
  if (!line || line->quantity <= 1) return;
  _run(Step::quantity, line, line->quantity - 1);
}

void KioskViewOrderPage::editClick(const OrderDetail::Ptr& line) {
  if (!line) return;
  // The route's arguments say only that this is an edit. Which line and which menu item are meant
  // is passed through these two selections, so both have to be set before the route is pushed.
  Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->setState({line});
  const std::shared_ptr<MenuMenuItem> entry = _menuBookEntry(*line);
  // A line whose item is no longer in the menu book cannot be edited: nothing opens, though the
  // line stays selected.
  if (!entry) return;
  Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->setState(entry);
  // The editing page is worth opening if the item has several prices, modifier groups or combo
  // sections. An entry without a menu item counts as having neither of the last two.
  const bool choices = entry->multiPrice ||
                       (entry->menuItem && (!entry->menuItem->modifierGroups.isEmpty() || !entry->menuItem->comboSections.isEmpty()));
  if (!choices) return;  // a plain item has nothing to edit
  KioskModificationsRouteArgs args;
  args.isEditing = true;
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::of(QStringLiteral("KioskModificationsRoute"), QString(), args));
}

void KioskViewOrderPage::deleteClick(const OrderDetail::Ptr& line) {
  if (line) spawn(_delete(line), this);
}

// Takes the line by value, so the coroutine keeps its own pointer to it while the question is
// open, even if the cart is rebuilt behind the dialog.
QCoro::Task<> KioskViewOrderPage::_delete(OrderDetail::Ptr line) {
  QPointer<KioskViewOrderPage> self(this);
  const QVariant answer = co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
    return kioskQuestionCard({.key = QStringLiteral("KioskViewOrderDeleteQuestion"),
                              .question = i18n(QStringLiteral("kiosk.viewOrder.deleteItem")),
                              .beforeYes = {}});
  });
  // Only an explicit yes deletes. A dialog that closes without an answer gives a QVariant that is
  // no bool, and it is treated as a no.
  if (!self || answer.typeId() != QMetaType::Bool || !answer.toBool()) co_return;
  _run(Step::remove, line);
}

void KioskViewOrderPage::commentClick(const OrderDetail::Ptr& line) {
  if (!line) return;
  Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->setState({line});
  spawn(_comment(line), this);
}

QCoro::Task<> KioskViewOrderPage::_comment(OrderDetail::Ptr line) {
  QPointer<KioskViewOrderPage> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  // Remembered before the dialog opens, both to fill the field and to notice afterwards that
  // nothing was changed.
  const QString kept = line->note.value_or(QString());
  auto* dialog = new KioskViewOrderPageDetailCommentDialog(kept);
  auto* frame = new DialogWithKeyboard(dialog, dialog->keyboardFlag(), dialog->field(), KioskViewOrderPageDetailCommentDialog::kNoteLimit);
  // Not dismissible, so that a tap beside the dialog does not throw away what the guest has typed.
  DialogOptions options = DialogOptions().named(QStringLiteral("KioskViewOrderPageDetailCommentDialog")).dismissible(false);
  const QVariant typed = co_await nav->showDialog(frame, std::move(options));
  // The type tells cancel from an empty comment: cancel returns an invalid QVariant and stops
  // here, while confirming an empty field returns an empty string, which goes on and clears the
  // note.
  if (!self || typed.typeId() != QMetaType::QString) co_return;
  if (typed.toString() == kept) co_return;  // unchanged: nothing to send
  // An empty text clears the comment.
  _run(Step::note, line, 0, typed.toString());
}

// --- the comment dialog ---

KioskCommentField::KioskCommentField(QWidget* parent) : QLineEdit(parent) {}

// Wraps the text as it will be drawn and returns at most `lines` rows, dropping rows from the
// start: text that wraps into 5 rows with room for 3 shows rows 3 to 5. Without any width or rows
// to fill, the result is empty.
QStringList KioskCommentField::shownLines(const QString& text, const QFont& font, int width, int lines) {
  QStringList out;
  if (width <= 0 || lines <= 0) return out;
  QTextLayout layout(text, font);
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    // The width has to be set before the row is read, because that is the step in which the layout
    // decides how much text fits. createLine() returns an invalid line once the text is used up,
    // which ends the loop.
    row.setLineWidth(width);
    out << text.mid(row.textStart(), row.textLength());
  }
  layout.endLayout();
  // The end of a longer text shows: that is where the keys type and Backspace takes away.
  while (out.size() > lines) out.removeFirst();
  return out;
}

// The base class is not called, so a tap places no cursor and selects nothing. The keyboard works
// at the end of the text, which is also the part that is shown.
void KioskCommentField::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (onTap) onTap();
}

// Replaces the base painting, which would show the text as a single scrolling line. The style
// still draws the frame, and the wrapped rows are then painted by hand, without a cursor.
void KioskCommentField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
  const QRect room = rect().adjusted(wi(16), hi(8), -wi(16), -hi(8));
  p.setFont(font());
  p.setPen(palette().color(QPalette::Text));
  const QStringList rows = shownLines(text(), font(), room.width(), kLines);
  const int spacing = QFontMetrics(font()).lineSpacing();
  // Centres the block of rows vertically: in a room of 120 px, 3 rows of 30 px take 90 and start
  // 15 px down.
  int y = room.top() + (room.height() - spacing * int(rows.size())) / 2;
  for (const QString& row : rows) {
    p.drawText(QRect(room.left(), y, room.width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, row);
    y += spacing;
  }
}

KioskViewOrderPageDetailCommentDialog::KioskViewOrderPageDetailCommentDialog(const QString& note, QWidget* parent)
    : DialogCard(
          [] {
            // The base class needs its options before this object exists, so they are put together
            // in a lambda called on the spot, which cannot use any member of the dialog.
            DialogCard::Options o;
            o.key = QStringLiteral("KioskViewOrderPageDetailCommentDialog");
            o.title = i18n(QStringLiteral("kiosk.viewOrder.addComment"));
            o.titleLook = DialogCard::TitleLook::band;
            o.titleHeight = hi(80);
            o.titleFontSize = spi(34);
            o.radius = ri(20);
            o.width = wi(816);
            o.padding = QMargins(wi(30), hi(20), wi(30), hi(24));
            o.spacing = hi(12);
            return o;
          }(),
          parent) {
  setMinimumHeight(hi(414));
  // The keys show from the start; a tap on the field shows them again after Return.
  _keyboard = new KeyboardFlag(true, this);
  _field = new KioskCommentField(this);
  _field->setObjectName("KioskViewOrderPageCommentField");
  KitStyle::readOnlyField(_field, {.borderWidth = 2, .radius = ri(6), .text = KitStyle::Ink::text, .outline = KitStyle::Ink::primary});
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(28)));
  // Room for kLines full rows: hi(16) matches the hi(8) that paintEvent() keeps free above and
  // below the text. A change to the padding there has to be repeated here.
  _field->setFixedHeight(QFontMetrics(_field->font()).lineSpacing() * KioskCommentField::kLines + hi(16) + 4);
  // Never cut to the limit: a longer note set at a POS shows whole, to be shortened by the
  // guest; only keys past the limit add nothing (DialogWithKeyboard).
  _field->setMaxLength(32767);
  _field->setText(note);
  QPointer<KeyboardFlag> flag(_keyboard);
  _field->onTap = [flag] {
    if (flag) flag->set(true);
  };
  body()->addWidget(_field);
  _counter = new QLabel(this);
  _counter->setObjectName("KioskViewOrderPageCommentCounter");
  _counter->setAlignment(Qt::AlignRight);
  _counter->setFont(KitStyle::font(ThemeScope::current(), spi(22)));
  KitStyle::inkText(_counter, KitStyle::Ink::mutedText);
  // The first number may be larger than the limit when a longer note was loaded, because the field
  // itself does not cut it.
  auto count = [this] { _counter->setText(QStringLiteral("%1/%2").arg(_field->text().size()).arg(kNoteLimit)); };
  // The note was set before the signal was connected, so the counter has to be filled once by
  // hand.
  count();
  connect(_field, &QLineEdit::textChanged, _counter, count);
  // One typed character can shift all the wrapped rows, so the entire field is repainted and not
  // just the part a single-line field would refresh.
  connect(_field, &QLineEdit::textChanged, _field, [this] { _field->update(); });
  body()->addWidget(_counter);
  body()->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(30));
  auto make = [&](const QString& key, const QString& text, bool primary) {
    Button::Options b;
    b.key = key;
    b.text = text;
    b.fontSize = spi(32);
    b.height = hi(90);
    b.radius = ri(10);
    b.elevation = 0;
    b.backgroundInk = primary ? KitStyle::Ink::primary : KitStyle::Ink::cardFill;
    b.borderInk = primary ? KitStyle::Ink::primary : KitStyle::Ink::outline;
    b.textInk = primary ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
    // As with the apply button, the empty handler keeps the button enabled; what it does is
    // connected to its clicked signal below.
    b.onPressed = [] {};
    auto* button = new Button(b, this);
    buttons->addWidget(button, 1);
    return button;
  };
  Button* cancel = make(QStringLiteral("KioskViewOrderPageCommentCancel"), i18n(QStringLiteral("cancel")), false);
  Button* confirm = make(QStringLiteral("KioskViewOrderPageCommentConfirm"), i18n(QStringLiteral("confirm")), true);
  // Confirm closes at once with the text; the page sends it without waiting here.
  connect(cancel, &QPushButton::clicked, this, [this] { closeKioskDialog(this, QVariant()); });
  connect(confirm, &QPushButton::clicked, this, [this] { closeKioskDialog(this, _field->text()); });
  body()->addLayout(buttons);
}

}  // namespace kiosk
