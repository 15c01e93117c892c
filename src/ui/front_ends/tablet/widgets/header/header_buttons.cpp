/*
 * Builds the tablet's header buttons and the leading strip with logo, table and party size. The
 * buttons share one frame, which stacks an icon over a translated label and lets taps pass through
 * to the button itself. The strip and the cart badge keep no copy of the order: their watches call
 * a refresh that reads the provider state anew. The home button has the longest path: it chooses
 * by mode between voiding the order and releasing it, then replaces the whole page stack with the
 * start page. Coroutines that touch a widget after a wait first check that it still exists.
 */
#include "ui/front_ends/tablet/widgets/header/header_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

#include "local_storage/local_storage.h"

#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "models/order/order_seat.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/round_badge.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

void _replaceWithStart(QWidget* from) {
  // Replaces every route instead of pushing one, so there is no page to go back to. Without a root
  // navigator nothing happens.
  if (Navigator* nav = Navigator::rootOf(from)) nav->replaceAll({TabletOrderRouter::main()});
}

// The mode decides what a home tap does to the order. When the provider cannot be read, the answer
// is self-order, whose path asks about payments before it voids or releases anything.
QString _headerMode() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state().mode;
  } catch (const std::exception&) {
    return QString::fromLatin1(TabletOrderSetting::selfOrderMode);
  }
}


}  // namespace

QString headerTableName(const TabletOrderSetting& setting) {
  // A missing table or a table without a name still yields the prefix, so the label then reads
  // "Table #: " with nothing after it.
  const auto nameOf = [](const std::shared_ptr<FloorSectionTable>& table) {
    return QStringLiteral("Table #: ") + (table && table->name ? *table->name : QString());
  };
  // With lockTable set, the locked table wins even if another one is selected: locked "A1" and
  // selected "B2" give "Table #: A1"; without the lock the result is "Table #: B2".
  if (setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode))
    return nameOf(setting.lockTable ? setting.lockedTableSection : setting.selectedTableSection);
  if (setting.mode == QLatin1String(TabletOrderSetting::tableSideMode)) return nameOf(setting.userLockedTableSection);
  return QString();
}

// --- HeaderLeadingInfo ---

QString HeaderLeadingInfo::orderPageLogoUrl() {
  // Each pointer on the way to the company id is tested, since the address cannot be formed
  // without it. The empty result makes isOrderPageLogoAvailable answer no without a fetch.
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->company || !data->company->id || data->company->id->isEmpty()) return {};
  return FlavorUtils::getLogoBaseUrl() + QLatin1Char('/') + *data->company->id + QLatin1Char('/') +
         LocalStorage::branchId() + QStringLiteral("/order-page-logo.png");
}

// Logo box, table label and guest group are all created before the watches and the first
// _follow(), which write to them without null checks.
HeaderLeadingInfo::HeaderLeadingInfo(QWidget* parent) : QWidget(parent) {
  setObjectName("HeaderLeadingInfo");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _logoBox = new QLabel(this);
  _logoBox->setObjectName("HeaderLeadingInfoLogo");
  // The fixed size keeps the table label in place whether or not a logo arrives, and it is also
  // the size _probe() scales the picture to.
  _logoBox->setFixedSize(wi(150), hi(160));
  _logoBox->setAlignment(Qt::AlignCenter);
  row->addWidget(_logoBox);
  row->addSpacing(wi(20));
  _table = new QLabel(this);
  _table->setObjectName("HeaderLeadingInfoTable");
  _table->setFont(KitStyle::boldFont(ThemeScope::current(), spi(26)));
  KitStyle::inkText(_table, KitStyle::Ink::onPrimary);
  row->addWidget(_table);
  row->addSpacing(wi(20));
  _guests = new QWidget(this);
  _guests->setObjectName("HeaderLeadingInfoGuests");
  auto* guests = new QHBoxLayout(_guests);
  guests->setContentsMargins(0, 0, 0, 0);
  guests->setSpacing(wi(10));
  auto* glyph = new IconLabel(0xf3da, spi(30), KitStyle::ink(KitStyle::Ink::onPrimary), _guests);
  guests->addWidget(glyph);
  _count = new QLabel(_guests);
  _count->setObjectName("HeaderLeadingInfoGuestCount");
  _count->setFont(KitStyle::boldFont(ThemeScope::current(), spi(26)));
  KitStyle::inkText(_count, KitStyle::Ink::onPrimary);
  guests->addWidget(_count);
  row->addWidget(_guests);
  row->addStretch(1);
  // An exception while registering is swallowed: the strip is still built and filled once below,
  // but it no longer follows changes. If the first watch throws, the second is not registered
  // either.
  try {
    _modeWatch = Providers::watch(AppWideProviders::tabletOrderMode, this, [this] { _follow(); });
    _orderWatch = Providers::watch(OrderService::providerName, this, [this] { _follow(); });
  } catch (const std::exception&) {
  }
  _follow();
  spawn(_probe(), this);
}

// Serves both watches by reading mode and order together, so it does not matter which of them
// changed. A source that throws leaves its default in place: a default setting or a count of 0.
void HeaderLeadingInfo::_follow() {
  TabletOrderSetting setting;
  try {
    setting = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  } catch (const std::exception&) {
  }
  _table->setText(headerTableName(setting));
  const bool seated = setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode) ||
                      setting.mode == QLatin1String(TabletOrderSetting::tableSideMode);
  // Stays 0 when there is no service or no current order, so an earlier party size does not linger
  // in the label.
  qint64 guests = 0;
  try {
    if (const auto orders = OrderService::read(); orders && orders->state()) guests = orders->state()->numOfGuest;
  } catch (const std::exception&) {
  }
  _count->setText(QString::number(guests));
  // The whole group is hidden, glyph and number together; the number is written even while hidden,
  // so it is current when the mode changes to a seated one.
  _guests->setVisible(seated);
}

QCoro::Task<bool> HeaderLeadingInfo::isOrderPageLogoAvailable() {
  const QString address = orderPageLogoUrl();
  const QUrl url(address);
  if (address.isEmpty() || !url.isValid()) co_return false;
  // The widget can be destroyed while the fetch is suspended. This pointer then turns null, where
  // a plain `this` would dangle.
  QPointer<HeaderLeadingInfo> self(this);
  QImage picture;
  try {
    picture = co_await MenuItemImageManagerUtils::instance().getImage(url);
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "tablet: the order-page logo could not be fetched:" << e.what();
    co_return false;
  }
  // The widget is tested before _logo is written. A picture that arrives but is null counts as a
  // failure, like an exception.
  if (!self || picture.isNull()) co_return false;
  _logo = picture;
  co_return true;
}

// Runs the check once from the constructor and paints the result. The picture travels through
// _logo, which the check fills only when it returns true.
QCoro::Task<> HeaderLeadingInfo::_probe() {
  QPointer<HeaderLeadingInfo> self(this);
  const bool available = co_await isOrderPageLogoAvailable();
  // A false answer can mean a failed fetch or a destroyed widget, so the widget has to be tested
  // here again before a member is written.
  if (!self) co_return;
  // Set on failure too: done with a null logo() means that the logo could not be had, while not
  // done means that the fetch is still running.
  _probeDone = true;
  if (!available || _logo.isNull()) co_return;
  // Fits the picture inside the box without distorting it: in a box of 150 × 160, a picture of 300
  // × 160 is halved to 150 × 80. _logo keeps the full-size image.
  const QPixmap fitted = QPixmap::fromImage(_logo).scaled(_logoBox->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  _logoBox->setPixmap(fitted);
}

// --- HeaderButton ---

HeaderButton::HeaderButton(QString key, QString svgPath, QString labelKey, QWidget* parent) : QPushButton(parent) {
  // The key is also the stem of the children's object names: "HeaderHomeButton" gives
  // "HeaderHomeButtonIcon" and "HeaderHomeButtonLabel". Renaming a key renames all three.
  setObjectName(key);
  KitStyle::flatButton(this);
  setCursor(Qt::PointingHandCursor);
  // Adding 0.5 before the cast rounds to the nearest pixel: 224.6 becomes 225, where the cast
  // alone would give 224. The locale is read once, at construction.
  const int boxWidth = int(LanguageUtils::getTabletHeaderButtonWidth(Translations::instance().locale(),
                                                                    ScreenUtil::scaleWidth()) + 0.5);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(wi(50), wi(10), wi(50), wi(10));
  _column = new QWidget(this);
  // Clicks over the icon or label must reach the button underneath; otherwise the column would
  // take them and only the margins would react.
  _column->setAttribute(Qt::WA_TransparentForMouseEvents);
  _column->setFixedWidth(boxWidth);
  auto* column = new QVBoxLayout(_column);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* icon = new IconButton({.key = key + QStringLiteral("Icon"),
                               .svgPath = std::move(svgPath),
                               .size = spi(70),
                               .ink = KitStyle::Ink::onPrimary},
                              _column);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The English words while the tables have no such key.
  const QString english = labelKey.section('.', -1);
  // For "kiosk.stayPage.navBar.cart" the fallback is the part after the last dot, "cart", with its
  // first letter raised: "Cart".
  _label = new QLabel(Translations::instance().contains(labelKey) ? i18n(labelKey) : english.left(1).toUpper() + english.mid(1),
                      _column);
  _label->setObjectName(key + QStringLiteral("Label"));
  _label->setAlignment(Qt::AlignCenter);
  _label->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
  KitStyle::inkText(_label, KitStyle::Ink::onPrimary);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addWidget(_label);
  outer->addWidget(_column);
  // The extra wi(100) stands for the two side margins of wi(50): unscaled, a column of 300 gives a
  // button of 400. The height comes from the layout's hint, so this has to follow the adding of
  // the column.
  setFixedSize(boxWidth + wi(100), outer->sizeHint().height());
}

// --- HeaderHomeButton ---

HeaderHomeButton::HeaderHomeButton(bool isStayTogoPage, QWidget* parent)
    : HeaderButton(QStringLiteral("HeaderHomeButton"), QStringLiteral("assets/icons/home.svg"),
                   QStringLiteral("kiosk.stayPage.navBar.home"), parent),
      _isStayTogoPage(isStayTogoPage) {
  const bool stayTogo = _isStayTogoPage;
  // The work is a coroutine that may suspend, so after a wait it asks run.pageGone() before it
  // uses the button or its page again.
  _action = GuardedAction::onClick(
      this, this,
      {.name = QStringLiteral("HeaderHomeButton"),
       .work = [this, stayTogo](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
         LogService::info(QStringLiteral("click home button"));
         const std::shared_ptr<OrderSession> session = OrderSession::read();
         // Taken before any wait, so that the order released later is the one that was current at
         // the tap, even if the current order changes meanwhile.
         const Order::Ptr shown = OrderService::read()->state();
         // The release is started but not awaited, so the page changes at once. It is tied to the
         // session and not to this button, which belongs to the page being replaced.
         if (stayTogo) {
           spawn(session->leaveOrder(shown, Road::home), session.get());
           _replaceWithStart(this);
           co_return ActionAnswer::accepted();
         }
         // Reached in every mode, but not from the stay-or-to-go page, which has already returned
         // above.
         Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->resetOrderDetails();
         const QString mode = _headerMode();
         if (mode == QLatin1String(TabletOrderSetting::selfOrderMode)) {
           const std::shared_ptr<OrderService> orders = OrderService::read();
           const QString id = orders->state() ? orders->state()->id : QString();
           // The money question first. A failed reread ends the tap here: nothing voided, the
           // lock kept, the page kept; so does a card sale at the terminal, which records on
           // the order this tablet holds.
           const MoneyInFlight money = co_await OrderSession::read()->moneyInFlight(id, orders->state());
           // Nothing has been voided or released yet, so the tap is reported as dropped. Going on
           // would use a button whose page is gone.
           if (run.pageGone()) co_return ActionAnswer::dropped();
           // Leaves the work by exception, before the other answers in `money` are used;
           // failureWords below holds the words for a failure.
           if (money.unread) throw std::runtime_error("the order could not be read again");
           if (money.tenderRunning) co_return ActionAnswer::refused(say("tabletOrder.error.cardStillRunning", "The card payment is still running."));
           const Order::Ptr reloaded = money.order;
           bool voided = false;
           // Three outcomes: any money keeps the order from being voided; with no money, an order
           // that is "open" or was not found is voided; with no money and any other status, it is
           // only released.
           if (!money.none()) {
             // Paid in part, or an approval on its way: released below, never voided.
             LogService::info(QStringLiteral("Can not void an order holding a payment, orderId: ") + id);
           } else if (!reloaded || reloaded->orderStatus == QLatin1String("open")) {
             // The void lets the order go itself, whatever its answer.
             co_await orders->deleteOrder(QStringLiteral("Customer left"));
             // Reached only when the void returned normally. If it throws, the exception ends the
             // work, and both the release and the page change below are skipped.
             voided = true;
           } else {
             LogService::info(QStringLiteral("Can not void not open order, oderId: ") + id);
           }
           // Released before the page goes, so that leaving cannot cut the release short.
           if (!voided) co_await session->leaveOrder(shown, Road::home);
           // The void or release is complete at this point, so the tap counts as accepted even
           // though there is no page left to replace.
           if (run.pageGone()) co_return ActionAnswer::accepted();
           _replaceWithStart(this);
           co_return ActionAnswer::accepted();
         }
         // The order itself is left alone here. A mode that is none of the three known ones skips
         // the release and only gets the page change below.
         if (mode == QLatin1String(TabletOrderSetting::staffOrderMode) ||
             mode == QLatin1String(TabletOrderSetting::tableSideMode))
           spawn(session->leaveOrder(shown, Road::home), session.get());
         _replaceWithStart(this);
         co_return ActionAnswer::accepted();
       },
       .failureWords = [] { return say("tabletOrder.error.orderNotChecked", "The order could not be checked. Please try again."); }});
}

// --- HeaderLanguageButton ---

QString HeaderLanguageButton::nextLocale(const QString& locale, const std::optional<QString>& secondLanguage) {
  // Compares the language code and not the whole locale. "es-MX" or "zh-Hant" leads to "en_US";
  // "en_US" leads to "es-MX" if that is the second language, and to "zh-Hant" if it is absent or
  // empty.
  if (LanguageUtils::getCurrentLanguageCode(locale) != QLatin1String("en")) return QStringLiteral("en_US");
  return secondLanguage && !secondLanguage->isEmpty() ? *secondLanguage : QStringLiteral("zh-Hant");
}

HeaderLanguageButton::HeaderLanguageButton(QWidget* parent)
    : HeaderButton(QStringLiteral("HeaderLanguageButton"), QStringLiteral("assets/icons/language_outlined.svg"),
                   QStringLiteral("kiosk.stayPage.navBar.language"), parent) {
  connect(this, &QPushButton::clicked, this, [] {
    // Stays unset when the store data cannot be read, and nextLocale then falls back to its
    // default, so the tap still switches the language.
    std::optional<QString> second;
    try {
      const auto data = DataService::read()->state();
      if (data && data->posDisplaySetting) second = data->posDisplaySetting->secondLanguage;
    } catch (const std::exception&) {
    }
    const QString next = nextLocale(Translations::instance().locale(), second);
    Translations::instance().setLocale(next);
    // The number is derived from the locale just set: "en_US" gives 1, while "zh-Hant" or "es-MX"
    // gives 2.
    LanguageCode::read()->setLanguageCode(next == QLatin1String("en_US") ? 1 : 2);
  });
}

// --- HeaderOrderButton ---

HeaderOrderButton::HeaderOrderButton(QWidget* parent)
    : HeaderButton(QStringLiteral("HeaderOrderButton"), QStringLiteral("assets/icons/cloche.svg"),
                   QStringLiteral("kiosk.stayPage.navBar.order"), parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    // The same route serves the cart button; only the argument differs. Without a root navigator
    // the tap does nothing.
    if (Navigator* nav = Navigator::rootOf(this)) nav->pushRoute(TabletOrderRouter::viewOrder(QStringLiteral("order")));
  });
}

// --- HeaderShoppingCartButton ---

qint64 HeaderShoppingCartButton::unsentCount(const Order& order) {
  // Only the first seat is looked at. An order without seats, or with a null first seat, counts as
  // 0.
  if (order.seatList.isEmpty() || !order.seatList.first()) return 0;
  qint64 count = 0;
  // Adds quantities, not lines: two "new" lines of 2 and 1 and a line of 3 with another status
  // give 3.
  for (const OrderDetail::Ptr& line : order.seatList.first()->detailsList)
    if (line && line->sendStatus == QLatin1String("new")) count += line->quantity;
  return count;
}

HeaderShoppingCartButton::HeaderShoppingCartButton(QWidget* parent)
    : HeaderButton(QStringLiteral("HeaderShoppingCartButton"), QStringLiteral("assets/icons/shopping-cart.svg"),
                   QStringLiteral("kiosk.stayPage.navBar.cart"), parent) {
  // The badge is a child of the column but not part of its layout, so it can overlap the icon; its
  // position has to be set by hand.
  _badge = new RoundBadge(KitStyle::Ink::danger, column());
  _badge->setObjectName("HeaderShoppingCartBadge");
  _badge->setAlignment(Qt::AlignCenter);
  _badge->setFixedSize(wi(36), wi(36));
  _badge->setFont(KitStyle::boldFont(ThemeScope::current(), spi(20)));
  KitStyle::inkText(_badge, KitStyle::Ink::onDanger);
  // Right-aligned by arithmetic: unscaled, a column of 300 and a badge of 36 give x = 264. This
  // works before the first layout pass because both widths are already fixed.
  _badge->move(column()->width() - _badge->width(), 0);
  connect(this, &QPushButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::rootOf(this)) nav->pushRoute(TabletOrderRouter::viewOrder(QStringLiteral("cart")));
  });
  try {
    _orderWatch = Providers::watch(OrderService::providerName, this, [this] { _follow(); });
  } catch (const std::exception&) {
  }
  _follow();
}

void HeaderShoppingCartButton::_follow() {
  qint64 count = 0;
  try {
    const auto orders = OrderService::read();
    if (orders->state()) count = unsentCount(*orders->state());
  } catch (const std::exception&) {
  }
  // The text is set even for 0, but the badge is shown only for a positive count, so an empty cart
  // has no badge.
  _badge->setText(QString::number(count));
  _badge->setVisible(count > 0);
  // Keeps the badge above the icon and label, its siblings in the column.
  _badge->raise();
}

}  // namespace tablet
