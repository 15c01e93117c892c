/*
 * Offers the receipt kinds as tiles and carries out the one tapped. A tap stores its word in
 * _pending and triggers a single GuardedAction: its work gets the order and starts a print if
 * asked, and its onAccepted chooses the next route. The constructor already starts reloading the
 * current order, so _orderForReceipt can take the finished result, wait for the reload under way
 * or ask once more. _fetched and _reloading are shared between these steps, and
 * fetchedOrderChanged wakes the waiting one.
 */
#include "ui/front_ends/kiosk/pages/receipt_page/kiosk_receipt_page.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QCoro/QCoroSignal>

#include "models/store/data/data.h"
#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace kiosk {
namespace {

// One tile's fixed data: option is the number used in the store's setting, choice the word handed
// to receiptSelectClick, key the stem of the widget names, labelKey a translation key. An empty
// image means the tile shows its icon.
struct ReceiptKind {
  qint64 option;
  const char* choice;
  const char* key;
  const char* labelKey;
  const char* image;
  char32_t icon;
};

// The receipt kinds. The glyphs stand in when a picture is not installed.
constexpr ReceiptKind kKinds[] = {
    {ReceiptOption::print, "print", "KioskReceiptPagePrint", "kiosk.receipt.print", "assets/images/print.png", 0xf2d5},
    {ReceiptOption::text, "text", "KioskReceiptPageText", "kiosk.receipt.text", "assets/images/sms.png", 0xf30e},
    {ReceiptOption::email, "email", "KioskReceiptPageEmail", "kiosk.receipt.email", "assets/images/email.png", AppIcons::email},
    {ReceiptOption::none, "noReceipt", "KioskReceiptPageNoReceipt", "kiosk.receipt.noReceipt", "", 62227},
};

// An unknown option falls back to the no-receipt kind. That fallback is found by position, so the
// no-receipt row must stay at index 3 of kKinds.
const ReceiptKind& kindOf(qint64 option) {
  for (const ReceiptKind& kind : kKinds)
    if (kind.option == option) return kind;
  return kKinds[3];
}

// Builds the face without a parent; the button receives it as its child. The flag reports whether
// the picture file was found, and so whether picture or glyph is shown.
QWidget* tileContent(const KioskReceiptOptionButton::Options& o, bool* image) {
  const AppTheme theme = ThemeScope::current();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, hi(10), 0, 0);
  column->setSpacing(0);
  const QString picture = o.imagePath.isEmpty() ? QString() : AssetPaths::path(o.imagePath);
  *image = !picture.isEmpty() && QFile::exists(picture);
  if (*image) {
    auto* label = new QLabel(content);
    label->setObjectName(o.key + QStringLiteral("Image"));
    label->setFixedSize(wi(214), wi(214));
    label->setPixmap(QPixmap(picture).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
  } else {
    auto* box = new QWidget(content);
    // The same square as the picture takes, so the labels line up whether a tile shows a picture
    // or a glyph.
    box->setFixedSize(wi(214), wi(214));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new IconLabel(o.icon, wi(100), KitStyle::ink(theme, KitStyle::Ink::primary), box);
    glyph->setObjectName(o.key + QStringLiteral("Icon"));
    boxLayout->addWidget(glyph, 0, Qt::AlignCenter);
    column->addWidget(box, 0, Qt::AlignHCenter);
  }
  auto* label = kioskCentredLabel(o.key + QStringLiteral("Label"), o.label, KitStyle::boldFont(theme, spi(40)), KitStyle::Ink::primary,
                                  content);
  label->setFixedHeight(hi(84));
  column->addWidget(label);
  // The face covers the tile, so it must let presses through to the button under it.
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  return content;
}

}  // namespace

// Runs while the Button base is still being constructed, so it works from the options alone and
// touches no member. Its image flag is therefore local, and the constructor body repeats the test
// to set _image.
Button::Options KioskReceiptOptionButton::_face(const Options& o) {
  Button::Options b;
  b.key = o.key;
  b.width = wi(310);
  b.height = wi(310);
  b.radius = ri(46);
  b.elevation = 2;
  b.noBorder = true;
  b.backgroundInk = KitStyle::Ink::cardFill;
  b.onPressed = o.onTap;
  bool image = false;
  b.child = tileContent(o, &image);
  return b;
}

KioskReceiptOptionButton::KioskReceiptOptionButton(Options options, QWidget* parent)
    : Button(_face(options), parent), _label(options.label) {
  const QString picture = options.imagePath.isEmpty() ? QString() : AssetPaths::path(options.imagePath);
  _image = !picture.isEmpty() && QFile::exists(picture);
}

// Turns the store's entries into rows of tiles. Four or more entries give the full two-by-two grid
// by count alone. Fewer give one row in the fixed order text, email, print, none, whatever order
// the setting lists them in: a store offering print and text shows text first.
QList<QList<qint64>> KioskReceiptPage::tileRows(const QList<Json>& entries) {
  using namespace ReceiptOption;
  if (entries.size() >= 4) return {{text, email}, {print, none}};
  SelfOrderSetting setting;
  setting.receiptOptions = ReadOnlyList<Json>(entries);
  QList<qint64> row;
  for (qint64 option : {text, email, print, none})
    if (setting.offersReceiptOption(option)) row.append(option);
  // A row is never empty: build refuses to let the page be popped, so the guest needs at least one
  // tile to move on.
  if (row.isEmpty()) row.append(none);
  return {row};
}

KioskReceiptPage::KioskReceiptPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskReceiptPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  GuardedAction::Options choice;
  choice.name = QStringLiteral("KioskReceiptPageChoice");
  choice.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    const QString chosen = _pending;
    // Going without a receipt needs no order, so this choice works even when the order cannot be
    // loaded.
    if (chosen == QLatin1String("noReceipt")) co_return ActionAnswer::accepted();
    // The receipt is of the order as the store server holds it now, paid.
    const Order::Ptr order = co_await _orderForReceipt();
    // The wait for the order may outlast the page, so this is checked before its result is used.
    if (run.pageGone()) co_return ActionAnswer::dropped();
    if (!order) co_return ActionAnswer::refused(i18n(QStringLiteral("kiosk.receipt.orderNotLoaded")));
    if (chosen == QLatin1String("print")) {
      // Started, not waited for: a printer that fails never holds the guest back, and the card
      // payment's journal keeps the receipt until a printer took it.
      LogService::info(QStringLiteral("kiosk receipt printed, orderId: ") + order->id);
      const std::shared_ptr<PaymentService> payments = PaymentService::read();
      // Spawned with the payment service and not this page as its context, because the page is
      // left right after the print is started.
      spawn(payments->printReceipt(order), payments.get());
    }
    co_return ActionAnswer::accepted();
  };
  choice.onAccepted = [this]() -> QCoro::Task<> {
    Navigator* nav = Navigator::of(this);
    if (!nav) co_return;
    // _pending is still the choice the work ran with, since receiptSelectClick ignores taps while
    // the action is running.
    if (_pending == QLatin1String("text") || _pending == QLatin1String("email")) {
      KioskReceiptOptionsRouteArgs args;
      // Set by now: for text and e-mail the work is accepted only after _orderForReceipt has
      // returned an order, which it takes from _fetched.
      args.order = _fetched;
      args.type = _pending;
      nav->pushRoute(RouteSettings::of(QStringLiteral("KioskReceiptOptionsRoute"), QString(), args));
    } else {
      _chosen = true;  // the checkout's end: no second print on the way out
      nav->pushRoute(RouteSettings::named(QStringLiteral("/order-complete")));
    }
    co_return;
  };
  _choice = new GuardedAction(this, choice);
  // Started on opening, so the order may be ready by the time the guest taps. Without a current
  // order nothing is fetched here, and _orderForReceipt looks again at the tap.
  if (const Order::Ptr order = OrderService::read()->state(); order && !order->id.isEmpty()) {
    spawn(_reload(order->id), this);
  }
  // Matches what build reads: the current order, the store's data and the translated texts.
  shows({OrderService::providerName, DataService::providerName, LanguageCode::providerName});
}

// The id is taken by value because the coroutine runs on after its caller's string may be gone. A
// failed load is logged and ends as a null order, so no std::exception from it reaches the caller.
QCoro::Task<> KioskReceiptPage::_reload(QString orderId) {
  QPointer<KioskReceiptPage> self(this);
  _reloading = true;
  Order::Ptr order;
  try {
    // The reloaded order becomes the current one, locked again for this terminal.
    order = co_await OrderService::read()->getOrderById(orderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi).noquote() << "kiosk receipt: the order could not be reloaded:" << e.what();
  }
  // The page can be deleted while the request is out; no member may be touched before this check.
  if (!self) co_return;
  // Lowered before the signal, so a coroutine woken by it sees the reload as finished.
  _reloading = false;
  // A failed reload leaves an order fetched earlier in place.
  if (order) _fetched = order;
  // Emitted after a failure as well; otherwise an _orderForReceipt waiting for this reload would
  // never resume.
  emit fetchedOrderChanged();
}

// Gives the reloaded order, or null when it cannot be had or the page has gone, which the caller
// must check.
QCoro::Task<Order::Ptr> KioskReceiptPage::_orderForReceipt() {
  QPointer<KioskReceiptPage> self(this);
  if (_fetched) co_return Order::Ptr(_fetched);  // a copy: a co_return moves from what it names
  if (_reloading) {
    // Joins the reload already under way instead of sending a second request. If that one fails,
    // control falls through to the new attempt below.
    co_await qCoro(this, &KioskReceiptPage::fetchedOrderChanged);
    if (!self) co_return Order::Ptr();
    if (_fetched) co_return Order::Ptr(_fetched);  // a copy: a co_return moves from what it names
  }
  // The reload on opening failed: asked once more now that the guest wants the receipt.
  const Order::Ptr known = OrderService::read()->state();
  // With no current order there is no id to ask for; the null return becomes the refusal shown to
  // the guest.
  if (!known || known->id.isEmpty()) co_return Order::Ptr();
  co_await _reload(known->id);
  if (!self) co_return Order::Ptr();
  co_return Order::Ptr(_fetched);  // a copy: a co_return moves from what it names
}

void KioskReceiptPage::receiptSelectClick(const QString& choice) {
  // After a print or no receipt the page is on its way out; the e-receipt pages come back here.
  if (_chosen || _choice->isRunning()) return;
  // Must be set before the trigger, since the action's work reads it.
  _pending = choice;
  _choice->trigger();
}

void KioskReceiptPage::build() {
  clearPage(this);
  // Keeps the page from being popped; the guest leaves it through the routes that a choice pushes.
  if (Route* route = Navigator::routeOf(this)) route->willPop = [] { return false; };
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Stays empty when the store's data or its self-order setting is missing, and tileRows copes
  // with an empty list.
  QList<Json> entries;
  if (data && data->selfOrderSetting)
    for (const Json& entry : data->selfOrderSetting->receiptOptions) entries.append(entry);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskReceiptPageThankYou"), i18n(QStringLiteral("thankYou")),
                                      KitStyle::boldFont(theme, spi(80)), KitStyle::Ink::primary, this));
  column->addSpacing(hi(30));
  // The points message is only for an order that carries a customer id.
  if (order && order->customerID && !order->customerID->isEmpty()) {
    column->addWidget(kioskCentredLabel(QStringLiteral("KioskReceiptPagePoints"), i18n(QStringLiteral("kiosk.receipt.pointsMessage")),
                                        KitStyle::font(theme, spi(42)), KitStyle::Ink::text, this));
    column->addSpacing(hi(20));
  }
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskReceiptPageReceiptType"), i18n(QStringLiteral("kiosk.receipt.receiptType")),
                                      KitStyle::font(theme, spi(42), QFont::DemiBold), KitStyle::Ink::text, this));
  column->addSpacing(hi(40));
  const QList<QList<qint64>> rows = tileRows(entries);
  // Made without a parent because its place depends on the number of rows: the scroll area takes
  // it over for two, the page itself for one.
  auto* tiles = new QWidget;
  tiles->setObjectName("KioskReceiptPageTiles");
  auto* tileColumn = new QVBoxLayout(tiles);
  tileColumn->setContentsMargins(0, 0, 0, 0);
  tileColumn->setSpacing(hi(12));
  for (const QList<qint64>& options : rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(wi(30));
    row->addStretch(1);
    for (qint64 option : options) {
      const ReceiptKind& kind = kindOf(option);
      KioskReceiptOptionButton::Options o;
      o.key = QString::fromLatin1(kind.key);
      o.label = i18n(QString::fromLatin1(kind.labelKey));
      o.imagePath = QString::fromLatin1(kind.image);
      o.icon = kind.icon;
      const QString chosen = QString::fromLatin1(kind.choice);
      // The handler holds its own copy of the word, as it runs long after this loop has ended.
      o.onTap = [this, chosen] { receiptSelectClick(chosen); };
      auto* tile = new KioskReceiptOptionButton(o, tiles);
      row->addWidget(tile);
    }
    row->addStretch(1);
    tileColumn->addLayout(row);
  }
  if (rows.size() > 1) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("KioskReceiptPageScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(tiles);
    KitStyle::clearScroll(scroll);
    // Room for two rows of 310, the gap of 12 between them and 20 to spare. The tiles are square
    // and sized by wi, so their height is counted in wi here too, while the gaps use hi.
    scroll->setFixedHeight(wi(310) * 2 + hi(12) + hi(20));
    column->addWidget(scroll);
  } else {
    tiles->setParent(this);
    column->addWidget(tiles);
  }
  column->addSpacing(hi(40));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

}  // namespace kiosk
