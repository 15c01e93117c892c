/*
 * Builds the tablet's route table and the settings objects that open its routes with arguments. A
 * caller gets a RouteSettings from one of the factory functions, which packs a typed record under
 * a route name and path; when the route opens, the builder registered under that name in
 * routeTable() reads the same record type back and hands its fields to a new page. Name, path and
 * record type therefore have to agree between factory and table. The toString() functions turn
 * records into text, which some builders also store on the page as its "routeArgs" property. The
 * guard at the end is attached to the "/vq-home" entry and starts a staff sign-in while the
 * navigation goes on.
 */
#include "ui/front_ends/tablet/tablet_routes.h"

#include <QDebug>

#include "models/floor_section/floor_section_table.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/tablet/pages/credit_card_page/tablet_credit_card_page.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/front_ends/tablet/pages/membership_page/tablet_membership_page.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"
#include "ui/front_ends/tablet/pages/order_complete_page/tablet_order_complete_page.h"
#include "ui/front_ends/tablet/pages/payment_page/tablet_payment_page.h"
#include "ui/front_ends/tablet/pages/receipt_address_page/receipt_address_page.h"
#include "ui/front_ends/tablet/pages/receipt_page/tablet_receipt_page.h"
#include "ui/front_ends/tablet/pages/signature_page/tablet_signature_page.h"
#include "ui/front_ends/tablet/pages/settings_page/tablet_settings_page.h"
#include "ui/front_ends/tablet/pages/stay_togo_page/tablet_stay_togo_page.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/front_ends/tablet/pages/tracking_number_page/tablet_tracking_number_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "ui/front_ends/tablet/sorvel_pages/home_page/vq_home_page.h"
#include "ui/front_ends/tablet/sorvel_pages/membership_page/vq_membership_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/tablet_main_page.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_pages/start_up_page/start_up_page.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// Only an absent value becomes "null"; a present but empty string prints as nothing, so the two
// stay distinguishable in the text.
QString _text(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
template <class T>
QString _object(const std::shared_ptr<T>& value, const char* type) {
  // Only the type name passed in is printed, never the object's contents, so two different menu
  // items give the same text.
  return value ? QString::fromLatin1(type) : QStringLiteral("null");
}
template <class F>
QString _closure(const F& fn) {
  // A std::function converts to true only when it holds something to call, so an empty callback
  // shows as "null".
  return fn ? QStringLiteral("Closure") : QStringLiteral("null");
}
// QString::number uses up to six significant digits here: 2.5 gives "2.5", while 1234567.0 gives
// "1.23457e+06". The text is for reading, not for recovering the exact amount.
QString _real(const std::optional<double>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

// Shortens the table entries below. The result is a plain page spec; withArguments() and
// withGuard() are chained onto it where a route needs them.
RouteSpec _route(const char* name, const char* path, RouteSpec::Builder build) {
  return RouteSpec::page(QString::fromLatin1(name), QString::fromLatin1(path), std::move(build));
}
// Args has to be the very record type that the route's builder asks settings.args for, and name
// and path repeat the table entry, so a change to one side needs the same change on the other.
template <class Args>
RouteSettings _of(const char* name, const char* path, Args args) {
  return RouteSettings::of(QString::fromLatin1(name), QString::fromLatin1(path), std::move(args));
}

}  // namespace

QString PasscodeRouteArgs::toString() const {
  // All values go into one arg() call, which fills the markers in a single pass. Chained calls
  // would also replace a "%2" that happened to stand inside the title.
  return QStringLiteral("PasscodeRouteArgs{key: %1, title: %2, callback: %3}")
      .arg(_text(key), _text(title), _closure(callback));
}
QString TablesThumbnailRouteArgs::toString() const {
  // With a table and both callbacks set, this reads "TablesThumbnailRouteArgs{key: null,
  // currentTable: FloorSectionTable, onSelect: Closure, onClose: Closure}".
  return QStringLiteral("TablesThumbnailRouteArgs{key: %1, currentTable: %2, onSelect: %3, onClose: %4}")
      .arg(_text(key), _object(currentTable, "FloorSectionTable"), _closure(onSelect), _closure(onClose));
}
QString TabletOrderMembershipRouteArgs::toString() const {
  return QStringLiteral("TabletOrderMembershipRouteArgs{key: %1, orderType: %2}").arg(_text(key), orderType);
}
QString TabletOrderOptionsRouteArgs::toString() const {
  // The price list is shown by its length alone: three prices give "[3]", an empty list gives
  // "[0]" and an absent one "null". The markers follow the order of the arguments below, so a new
  // field needs both.
  return QStringLiteral("TabletOrderOptionsRouteArgs{key: %1, item: %2, menuId: %3, variantGroup: %4, priceList: %5, isEdit: %6}")
      .arg(_text(key), _object(item, "MenuItem"), QString::number(menuId), _object(variantGroup, "VariantGroup"),
           priceList ? QStringLiteral("[%1]").arg(priceList->size()) : QStringLiteral("null"),
           isEdit ? QStringLiteral("true") : QStringLiteral("false"));
}
QString TabletOrderOrderCompleteRouteArgs::toString() const {
  return QStringLiteral("TabletOrderOrderCompleteRouteArgs{key: %1, title: %2, destination: %3}")
      .arg(_text(key), _text(title), _text(destination));
}
QString TabletOrderSignatureRouteArgs::toString() const {
  // signature(2.5) leads to "TabletOrderSignatureRouteArgs{key: null, tips: 2.5}"; without a tip
  // the last value is null, which differs from a tip of 0.
  return QStringLiteral("TabletOrderSignatureRouteArgs{key: %1, tips: %2}").arg(_text(key), _real(tips));
}
QString TabletOrderViewOrderRouteArgs::toString() const {
  return QStringLiteral("TabletOrderViewOrderRouteArgs{key: %1, cartStatus: %2}").arg(_text(key), _text(cartStatus));
}
QString VQTabletOrderMembershipRouteArgs::toString() const {
  // A party size of 0 prints as "0"; only an absent one prints as "null".
  return QStringLiteral("VQTabletOrderMembershipRouteArgs{key: %1, numOfGuestInput: %2}")
      .arg(_text(key), numOfGuestInput ? QString::number(*numOfGuestInput) : QStringLiteral("null"));
}

// Each builder captures nothing and creates a new page without a parent, so no state is carried
// from one opening to the next through the table, and whoever runs the builder has to take the
// page over.
RouteTable TabletOrderRouter::routeTable() {
  using A = RouteSpec::Arguments;
  RouteTable table;
  table.add(_route("TabletOrderMainRoute", "/", [](const RouteSettings&) -> QWidget* { return new TabletOrderMainPage; }));
  table.add(_route("TabletOrderHomeRoute", "/home", [](const RouteSettings&) -> QWidget* { return new TabletOrderHomePage; }));
  table.add(_route("LoginRoute", "/login", [](const RouteSettings&) -> QWidget* { return new LoginPage; }));
  table.add(_route("StartUpRoute", "/start-up", [](const RouteSettings&) -> QWidget* { return new StartUpPage; }));
  table.add(_route("TabletOrderMenuRoute", "/menu", [](const RouteSettings&) -> QWidget* { return new TabletOrderMenuPage; }));
  table.add(_route("TabletOrderViewOrderRoute", "/view-order", [](const RouteSettings& settings) -> QWidget* {
               // The pointer is null when the route was opened without a record, for example by
               // its path. The page then gets nullopt, the same as for a record whose cartStatus
               // is absent.
               const auto* args = settings.args<TabletOrderViewOrderRouteArgs>();
               return new TabletOrderViewOrderPage(args ? args->cartStatus : std::nullopt);
             }).withArguments(A::optional));
  table.add(_route("TabletOrderPaymentRoute", "/payment", [](const RouteSettings&) -> QWidget* { return new TabletOrderPaymentPage; }));
  table.add(_route("TabletOrderCreditCardRoute", "/cc-payment", [](const RouteSettings&) -> QWidget* {
    return new TabletOrderCreditCardPage;
  }));
  table.add(_route("TabletOrderSignatureRoute", "/signature", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<TabletOrderSignatureRouteArgs>();
               auto* page = new TabletOrderSignaturePage(args ? args->tips : std::nullopt);
               // The property is set even without a record: a default one stands in, so its text
               // then ends in "tips: null}" rather than being missing.
               page->setProperty("routeArgs", (args ? *args : TabletOrderSignatureRouteArgs{}).toString());
               return page;
             }).withArguments(A::optional));
  // The empty path leaves this route reachable by name only. tablesThumbnail() below uses the same
  // empty path.
  table.add(_route("TablesThumbnailRoute", "", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<TablesThumbnailRouteArgs>();
               // The record is used without a null check, which holds only because the route is
               // marked A::required. Making it optional would need a fallback here, since the page
               // could not be built from a null record.
               return new TablesThumbnailPage(args->currentTable, args->onSelect, args->onClose);
             }).withArguments(A::required));
  table.add(_route("TabletOrderReceiptRoute", "/receipt", [](const RouteSettings&) -> QWidget* {
    return new TabletOrderReceiptPage;
  }));
  table.add(_route("ReceiptEmailRoute", "/receipt-email", [](const RouteSettings&) -> QWidget* { return new ReceiptEmailPage; }));
  table.add(_route("ReceiptTextRoute", "/receipt-text", [](const RouteSettings&) -> QWidget* { return new ReceiptTextPage; }));
  table.add(_route("TabletOrderStayTogoRoute", "/stay-togo", [](const RouteSettings&) -> QWidget* {
    return new TabletOrderStayTogoPage;
  }));
  table.add(_route("TabletOrderOrderCompleteRoute", "/order-complete", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<TabletOrderOrderCompleteRouteArgs>();
               // Copying the record, or a default one, into a local lets the page and the property
               // text be made from the same values without testing the pointer twice.
               const TabletOrderOrderCompleteRouteArgs record = args ? *args : TabletOrderOrderCompleteRouteArgs{};
               auto* page = new TabletOrderOrderCompletePage(record.title, record.destination);
               page->setProperty("routeArgs", record.toString());
               return page;
             }).withArguments(A::optional));
  table.add(_route("TabletOrderMembershipRoute", "/membership", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<TabletOrderMembershipRouteArgs>();
               // No fallback for the order type exists: the record is required, and both the page
               // and the "routeArgs" text read it directly.
               auto* page = new TabletOrderMembershipPage(args->orderType);
               page->setProperty("routeArgs", args->toString());
               return page;
             }).withArguments(A::required));
  table.add(_route("TabletOrderSettingsRoute", "/setting", [](const RouteSettings&) -> QWidget* { return new TabletOrderSettingsPage; }));
  table.add(_route("TabletOrderTrackingNumberRoute", "/tracking-number", [](const RouteSettings&) -> QWidget* {
    return new TabletOrderTrackingNumberPage;
  }));
  table.add(_route("TabletOrderOptionsRoute", "/options", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<TabletOrderOptionsRouteArgs>();
               // The page receives the fields in the record's order, without the key. Group and
               // price list may both be absent, which is how the add button opens an item without
               // a variant page.
               return new TabletOrderOptionsPage(args->item, args->menuId, args->variantGroup, args->priceList,
                                                 args->isEdit);
             }).withArguments(A::required));
  // The guard's lambda returns nothing, so it has no result with which to turn the navigation
  // down.
  table.add(_route("VQTabletOrderHomeRoute", "/vq-home", [](const RouteSettings&) -> QWidget* {
               return new VQTabletOrderHomePage;
             }).withGuard([](const RouteSettings&) { vqHomePageGuard(); }));
  table.add(_route("VQTabletOrderMembershipRoute", "/vq-membership", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<VQTabletOrderMembershipRouteArgs>();
               // nullopt covers both an opening without a record and a record without a party
               // size, so the page cannot tell them apart.
               return new VQTabletOrderMembershipPage(args ? args->numOfGuestInput : std::nullopt);
             }).withArguments(A::optional));
  table.add(_route("VQTabletOrderMenuRoute", "/vq-menu", [](const RouteSettings&) -> QWidget* { return new VQTabletOrderMenuPage; }));
  table.add(_route("VQSettingRoute", "/vq-setting", [](const RouteSettings&) -> QWidget* { return new VQSettingPage; }));
  table.add(_route("PasscodeRoute", "/password", [](const RouteSettings& settings) -> QWidget* {
               const auto* args = settings.args<PasscodeRouteArgs>();
               // The callback is handed over as it was given; passcode() does not test it for
               // being empty.
               return new PasscodePage(args->title, args->callback);
             }).withArguments(A::required));
  return table;
}

RouteSettings TabletOrderRouter::viewOrder(std::optional<QString> cartStatus) {
  // The leading {} in this and the other factories fills the record's key, its first field, with
  // nothing. The fields are set by position, so reordering a record's members would silently shift
  // values of like type.
  return _of("TabletOrderViewOrderRoute", "/view-order", TabletOrderViewOrderRouteArgs{{}, std::move(cartStatus)});
}
RouteSettings TabletOrderRouter::signature(std::optional<double> tips) {
  return _of("TabletOrderSignatureRoute", "/signature", TabletOrderSignatureRouteArgs{{}, tips});
}
RouteSettings TabletOrderRouter::tablesThumbnail(std::shared_ptr<const FloorSectionTable> currentTable,
                                                 std::function<void(const FloorSectionTable&)> onSelect,
                                                 std::function<void()> onClose) {
  // The record shares ownership of the table, so the table lives at least as long as the record
  // does, even if the caller lets go of it. What the callbacks capture is not extended in that
  // way.
  return _of("TablesThumbnailRoute", "",
             TablesThumbnailRouteArgs{{}, std::move(currentTable), std::move(onSelect), std::move(onClose)});
}
RouteSettings TabletOrderRouter::orderComplete(std::optional<QString> title, std::optional<QString> destination) {
  // The text fields are independent: orderComplete("print", std::nullopt) gives a title with no
  // destination.
  return _of("TabletOrderOrderCompleteRoute", "/order-complete",
             TabletOrderOrderCompleteRouteArgs{{}, std::move(title), std::move(destination)});
}
RouteSettings TabletOrderRouter::membership(QString orderType) {
  return _of("TabletOrderMembershipRoute", "/membership", TabletOrderMembershipRouteArgs{{}, std::move(orderType)});
}
RouteSettings TabletOrderRouter::options(std::shared_ptr<const MenuItem> item, qint64 menuId,
                                         std::shared_ptr<const VariantGroup> variantGroup,
                                         std::optional<QList<MenuMenuItemPrice>> priceList) {
  // The trailing false is isEdit, so this factory opens the page for adding, not for editing a
  // line.
  return _of("TabletOrderOptionsRoute", "/options",
             TabletOrderOptionsRouteArgs{{}, std::move(item), menuId, std::move(variantGroup), std::move(priceList), false});
}
RouteSettings TabletOrderRouter::vqMembership(std::optional<qint64> numOfGuestInput) {
  return _of("VQTabletOrderMembershipRoute", "/vq-membership", VQTabletOrderMembershipRouteArgs{{}, numOfGuestInput});
}
RouteSettings TabletOrderRouter::passcode(std::function<void(QLineEdit*)> callback) {
  return _of("PasscodeRoute", "/password", PasscodeRouteArgs{{}, std::nullopt, std::move(callback)});
}

// Runs before the page opens, and leaves early in each case where the present sign-in should stay:
// staff ordering, no staff service, or "Self order" already signed in. The order matters, as store
// data is only asked for when a change of staff is due.
void TabletOrderRouter::vqHomePageGuard() {
  try {
    const auto mode = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
    // In staff ordering the signed-in person must be kept. A missing mode holder does not count as
    // staff ordering, so the guard then goes on.
    if (mode && mode->state().mode == QLatin1String(TabletOrderSetting::staffOrderMode)) return;
    const auto staff = StaffService::read();
    if (!staff) return;
    // Without this check, each visit to the home page would sign the same member in again.
    if (staff->state() && staff->state()->nickName == QLatin1String("Self order")) return;
    const auto data = DataService::read();
    const std::shared_ptr<const Data> store = data ? data->state() : nullptr;
    // This is caught at the end of this same function, so missing store data ends in a log entry
    // with the sign-in unchanged.
    if (!store) throw std::runtime_error("no store data yet");
    // Stays empty when no member has the nickname, and that empty value is still passed to
    // setStaff, replacing whoever was signed in.
    std::optional<Staff> selfOrder;
    // The first match in list order wins: with two "Self order" members, the second is never
    // considered.
    for (const Staff& member : store->staffs)
      if (member.nickName == QLatin1String("Self order")) {
        selfOrder = member;
        break;
      }
    // The sign-in is started and not awaited, so the guard returns without knowing its outcome,
    // and a page opened after it must not count on the new staff member being set yet.
    spawn(staff->setStaff(std::move(selfOrder)), staff.get());
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "tablet: the self-order sign-in on the way home failed:" << e.what();
  }
}

}  // namespace tablet
