// Every request the terminal's clients can send to the store server, and the relay, read from
// their sources, is sent once to the local store server with a body it takes, on an order made
// and locked for it, with real ids: none may be answered as a request the server does not know.
// A new client request without a row here fails the test, and so does one without a handler.
#include "client_calls.h"
#include "store_server_test_support.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <vector>

using namespace store_server_test;

namespace {

// The sources of the store-server clients: the clients themselves, and the services and event
// handling that speak to the store server or its relay without one.
QStringList clientSources() {
  // The contract reaches as far as this list. A new file under the api_service folder is picked up
  // by itself, but a request sent from any other place is compared with the table only once its
  // file is named below.
  QStringList files = client_calls::sourcesUnder(sourceDir(), QStringLiteral("src/services/http/api_service"));
  files << QStringLiteral("src/services/http/log/log_api.cpp")
        << QStringLiteral("src/providers/udp_event_provider/udp_event_manager.cpp")
        << QStringLiteral("src/services/secondary_screen_service/secondary_screen_payment_service.cpp")
        << QStringLiteral("src/services/secondary_screen_service/secondary_screen_log_service.cpp")
        << QStringLiteral("src/services/store/notification/notification_service.cpp")
        << QStringLiteral("src/services/payment_terminal/cardconnect_terminal_api.cpp");
  return files;
}

// `Row::port` picks between the two. A row without a port goes to `kApi`; rows for the relay have
// to name `kRelay`, or they would be sent to the store server's own port.
constexpr quint16 kApi = 5000, kRelay = 5001;
const char* const kNoCardOrders = "no gift cards, certificates, house accounts or memberships are sold here";

// One request as a terminal sends it. `path` and `body` may name ids made for the row: {order}
// (a table order at T1 this terminal holds, with {line} and {line2} on seats 1 and 2), {party},
// {soup}, {potstickers}, {combo} and {tea} (lines and a combo choice added for the row),
// {other} and {otherParty} (another open table order, not held), {bartab}, {ref} (a card
// charge), {payout}, {notification}, {mapping} (the printer mapping as served).
struct Row {
  // Method and pattern together are the key of a row. They are compared as exact text with what
  // `client_calls::discover` reads, and two rows may not share them.
  const char* method;
  const char* pattern;  // the client request it stands for, as read from the sources
  const char* path;     // with its query
  const char* body = "";
  quint16 port = kApi;
  // Empty: any 2xx. Otherwise the answers that are right for it, and why.
  QList<int> accepted = {};
  // Set exactly when `accepted` is not empty, which the first test checks. It is printed when the
  // answer is another one, so the reader learns why a refusal was expected.
  const char* why = nullptr;
  // What must be so before (a payment before a reopen, a clock-in before a clock-out).
  std::function<void(const std::function<int(const QByteArray&, const QString&, const QString&)>&)> before = {};
};

using Send = std::function<int(const QByteArray&, const QString&, const QString&)>;

// The list is built on the first call and shared by both tests. The test that sends the requests
// goes through it by index, so a row's place decides which other rows run on the same store before
// it. A row should lean on none of them: what it needs is made by `idsFor` or by its own `before`.
const QList<Row>& rows() {
  // Fields left out at the end of a row take the defaults of `Row`. A row that needs `before` but
  // takes any 2xx therefore still writes out the fields ahead of it: `kApi`, `{}` for no special
  // answers and `nullptr` for no reason.
  static const QList<Row> table = {
      // Card orders: nothing of them is sold here.
      {"POST", "/api/cardorder/unlock", "/api/cardorder/unlock"},
      {"POST", "/api/cardorder/void", "/api/cardorder/void?void_by=Manager&void_reason=Mistake", "", kApi, {400}, kNoCardOrders},
      {"POST", "/v2/cardorder/detail/gift-card", "/v2/cardorder/detail/gift-card?card_number=6001&reload_amount=25", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/detail/certificate", "/api/cardorder/detail/certificate?certificate_id=1", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/detail/house-account", "/api/cardorder/detail/house-account?balance=0&reload_amount=10&credit_limit=100", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/detail/membership", "/api/cardorder/detail/membership?balance=0&reload_amount=10", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/detail/quantity", "/api/cardorder/detail/quantity?detail_id=card-line-1&quantity=2", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/detail/reload_amount", "/api/cardorder/detail/reload_amount?detail_id=card-line-1&amount=5", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/tips", "/api/cardorder/tips?tips=1", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/adjust/cash-tips", "/api/cardorder/adjust/cash-tips?tips=1", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/payment/cash", "/api/cardorder/payment/cash?paid_amount=25", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/payment/citcon", "/api/cardorder/payment/citcon?paid_amount=25", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/payment/third-party-account", "/api/cardorder/payment/third-party-account?account_name=DoorDash&paid_amount=25", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/payment/house-comp", "/api/cardorder/payment/house-comp?paid_amount=25&comp_reason=Birthday", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/payment/coupon", "/api/cardorder/payment/coupon?coupon_type=fixed&value=5", "", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder", "/api/cardorder", R"({"staff": 21, "cardOrderType": "gift card", "customerId": null, "customerName": null, "customerPhone": null})", kApi, {400}, kNoCardOrders},
      {"GET", "/api/cardorder", "/api/cardorder"},
      {"GET", "/api/cardorder/lock/*", "/api/cardorder/lock/card-order-1", "", kApi, {404}, "no card order can be made here, so none is found"},
      {"GET", "/api/cardorder/gift-card/orders", "/api/cardorder/gift-card/orders?start=2026-01-01T00:00:00.000&end=2026-01-02T00:00:00.000"},
      {"DELETE", "/api/cardorder/detail/extraneous", "/api/cardorder/detail/extraneous", "", kApi, {400}, kNoCardOrders},
      {"POST", "/v2/cardorder/payment/gift-card", "/v2/cardorder/payment/gift-card", R"({"giftCardNumber": "6001", "paidAmount": 25})", kApi, {400}, kNoCardOrders},
      {"POST", "/v2/cardorder/payment/membership", "/v2/cardorder/payment/membership", R"({"staffId": 21, "customerId": "c-1", "paidAmount": 25})", kApi, {400}, kNoCardOrders},
      {"POST", "/api/cardorder/payment/credit-card", "/api/cardorder/payment/credit-card?staffId=0", R"({"totalAmount": 25, "POSReferenceNumber": "card-order-ref", "status": "Approved"})", kApi, {400}, kNoCardOrders},

      // Card charges.
      {"GET", "/api/creditcard/transactions/order", "/api/creditcard/transactions/order"},
      {"GET", "/api/creditcard/transactions/card-order", "/api/creditcard/transactions/card-order"},
      {"GET", "/api/creditcard/transactions/card-order/*", "/api/creditcard/transactions/card-order/card-order-1"},
      {"GET", "/api/creditcard/transactions/date", "/api/creditcard/transactions/date?start=2000-01-01T00:00:00.000&end=2100-01-01T00:00:00.000"},
      {"GET", "/v2/creditcard/transactions/unbatched", "/v2/creditcard/transactions/unbatched?terminal_ip=pos-A"},
      {"POST", "/v2/creditcard/tip/adjust", "/v2/creditcard/tip/adjust", R"({"transactionID": "{ref}", "tip": 1.0, "signature": null})"},
      {"POST", "/v2/creditcard/void", "/v2/creditcard/void", R"({"staff": "Manager", "transactionID": "{ref}"})"},
      {"POST", "/api/creditcard/refund", "/api/creditcard/refund?staff=Manager",
       R"({"totalAmount": 5.0, "POSReferenceNumber": "refund-1", "cardNum": "1111", "creditTerminalType": "pax"})"},
      {"POST", "/api/creditcard/tip/mark-adjusted", "/api/creditcard/tip/mark-adjusted?transaction_id={ref}", "", kApi, {}, nullptr,
       [](const Send& send) { send("POST", "/v2/creditcard/tip/adjust", R"({"transactionID": "{ref}", "tip": 1.0})"); }},
      {"POST", "/api/creditcard/batch", "/api/creditcard/batch?staff=Manager", R"(["127.0.0.110"])"},
      {"POST", "/api/creditcard/batch/*", "/api/creditcard/batch/{ref}"},
      {"POST", "/v2/creditcard/signature", "/v2/creditcard/signature", R"({"transactionID": "{ref}", "signature": "c2lnbmF0dXJl"})"},
      {"POST", "/v2/creditcard/batch/reference", "/v2/creditcard/batch/reference", R"({"transactionID": "{ref}", "markTipsCaptured": true})"},

      // Combo choices.
      {"POST", "/api/combodetail", "/api/combodetail?detail_id={combo}&combo_section_id=cs-1111-main&item_id=1021&item_value=2.0"},
      {"DELETE", "/api/combodetail", "/api/combodetail?detail_id={combo}&combo_detail_id={tea}"},
      {"POST", "/api/combodetail/variant", "/api/combodetail/variant?detail_id={combo}&combo_detail_id={tea}&variant_id=3011"},

      // The store, its terminals and its reloads.
      {"GET", "/api/data", "/api/data?company_id={company}&branch_id=d3a0b4a9c7e14f28b5d6a3e9c2f18b47"},
      {"GET", "/service/last-sync-time", "/service/last-sync-time"},
      {"GET", "/api/data/terminal", "/api/data/terminal?computer_name=pos-A"},
      {"PUT", "/v2/data/terminal", "/v2/data/terminal", R"({"computerName": "pos-A", "terminalName": "Counter"})"},
      {"GET", "/v2/data/terminals", "/v2/data/terminals"},
      {"GET", "/api/data/invalidate", "/api/data/invalidate"},
      {"GET", "/v2/data/invalidate/floor", "/v2/data/invalidate/floor"},
      {"GET", "/v2/data/invalidate/menuitem/*", "/v2/data/invalidate/menuitem/1001"},
      {"POST", "/v2/data/cancel-reload", "/v2/data/cancel-reload"},
      {"GET", "/v2/detailhistory/order/*", "/v2/detailhistory/order/{order}"},

      // Online orders: the order this terminal holds is a table order.
      {"GET", "/v2/external-order", "/v2/external-order"},
      {"PATCH", "/v2/external-order/status/*", "/v2/external-order/status/ready", "", kApi, {400}, "the held order is not an online order"},

      // Floors.
      {"GET", "/api/floor/*", "/api/floor/fs-main"},
      {"GET", "/v2/floor/bar/*", "/v2/floor/bar/fs-bar"},
      {"GET", "/api/floor/tables", "/api/floor/tables"},
      {"GET", "/v2/floor/bar/tables", "/v2/floor/bar/tables"},

      // Options of a line.
      {"POST", "/api/modifier/toggle", "/api/modifier/toggle?detail_id={soup}&modifier_id=2004&is_combo=false"},
      {"POST", "/api/modifier/quantity", "/api/modifier/quantity?detail_id={potstickers}&modifier_id=2063&is_combo=false&quantity=2"},
      {"DELETE", "/api/modifier", "/api/modifier?detail_id={soup}&modifier_id=2004&is_combo=false", "", kApi, {}, nullptr,
       [](const Send& send) { send("POST", "/api/modifier/toggle?detail_id={soup}&modifier_id=2004&is_combo=false", ""); }},

      // Notifications.
      {"GET", "/v2/notification", "/v2/notification?is_read=false"},
      {"PATCH", "/v2/notification/mark-read/*", "/v2/notification/mark-read/{notification}"},
      {"POST", "/v2/notification", "/v2/notification",
       R"({"title": "T1", "description": "A guest asks for service", "notificationType": "CUSTOM", "posIDs": []})"},

      // The order and its lock.
      {"GET", "/api/order", "/api/order"},
      {"GET", "/api/order/*", "/api/order/{order}"},
      {"GET", "/api/order/lock/*", "/api/order/lock/{order}"},
      {"GET", "/api/order/unlock", "/api/order/unlock"},
      {"POST", "/api/order", "/api/order?order_type=to%20go&staff=Manager&guests=1"},
      {"GET", "/api/order/hold", "/api/order/hold"},
      {"POST", "/api/order/reopen", "/api/order/reopen", "", kApi, {}, nullptr,
       [](const Send& send) { send("POST", "/v2/payment/cash?paid_amount=100", ""); }},
      {"POST", "/api/order/void", "/api/order/void?order_id={order}&void_by=Manager&authorized_by=Manager&void_reason=Wrong%20table&print=false"},
      {"GET", "/api/order/is-valid", "/api/order/is-valid"},
      {"GET", "/v2/order/sequence-number", "/v2/order/sequence-number"},
      {"PATCH", "/v2/order/pickup/ready/*", "/v2/order/pickup/ready/{order}"},
      {"GET", "/api/order/reorder/*", "/api/order/reorder/{order}?staff=Manager&remark=true"},
      {"POST", "/api/order/staff", "/api/order/staff?staff=Sam"},
      {"GET", "/v2/order/simple/*", "/v2/order/simple/{order}"},
      {"POST", "/v2/order/print", "/v2/order/print", R"({"orderID": "{order}"})"},
      {"POST", "/v2/order/tracking", "/v2/order/tracking", R"({"trackingNumber": "TRK-1"})"},
      {"POST", "/v2/order/order-type", "/v2/order/order-type", R"({"orderType": "to go", "tableName": null})"},
      {"POST", "/api/order/tips", "/api/order/tips?tips=1.5"},
      {"POST", "/api/order/discount", "/api/order/discount?discount_name=Staff&discount_type=percent&value=0.1&staff=Manager"},
      {"POST", "/api/order/discount/comp", "/api/order/discount/comp?staff=Manager&comp_name=Comp%20Order"},
      {"POST", "/api/order/note", "/api/order/note?note=By%20the%20window"},
      {"POST", "/api/order/guests", "/api/order/guests?guests=3"},
      {"POST", "/api/order/tax-exempt", "/api/order/tax-exempt?tax_id=TX-1"},
      {"POST", "/api/order/customer", "/api/order/customer?customer_id=c-1&name=Ann&phone=5550100&address=Main%20Street"},
      {"POST", "/api/order/delivery-fee", "/api/order/delivery-fee?delivery_fee=2"},
      {"POST", "/v2/order/due-time", "/v2/order/due-time", R"({"dueTime": "2026-12-28T18:30:00.000", "prepMinutes": 15})"},
      {"GET", "/v2/order/prep-time", "/v2/order/prep-time"},
      {"GET", "/api/order/schedule", "/api/order/schedule?order_id={order}"},
      {"POST", "/v2/order/surcharge", "/v2/order/surcharge", R"({"surchargeName": "Service", "surchargeType": "percent", "value": 0.1, "staff": "Manager"})"},
      {"POST", "/v2/order/bar-tab-auth", "/v2/order/bar-tab-auth",
       R"({"authorizedAmount": 50.0, "authorizedCardNum": "1111", "authorizedCardType": "VISA", "ecrRefNum": "E-1", "transactionNum": "T-1", "terminalIp": "127.0.0.110", "terminalPort": "10009", "customerName": "Ann"})"},
      {"POST", "/v2/order/order-by-seat", "/v2/order/order-by-seat"},
      {"PATCH", "/v2/order/update/comps", "/v2/order/update/comps", R"([{"itemID": "{line}", "name": "Comp Item", "staff": "Manager"}])"},
      {"PATCH", "/v2/order/update/discounts", "/v2/order/update/discounts",
       R"([{"itemID": "{line}", "discountType": "percent", "value": 0.1, "name": "Staff", "staff": "Manager"}])"},
      {"PATCH", "/v2/order/update/surcharges", "/v2/order/update/surcharges",
       R"([{"itemID": "{line}", "surchargeType": "percent", "value": 0.1, "surchargeName": "Service", "staff": "Manager"}])"},
      {"PATCH", "/v2/order/update/notes", "/v2/order/update/notes", R"([{"itemID": "{line}", "itemType": "detail", "note": "No onions"}])"},
      {"PATCH", "/v2/order/update/prices", "/v2/order/update/prices", R"([{"itemID": "{line}", "price": 5.0}])"},
      {"PATCH", "/v2/order/update/quantities", "/v2/order/update/quantities", R"([{"itemID": "{line}", "quantity": 2}])"},
      {"PATCH", "/v2/order/update/ptn", "/v2/order/update/ptn", R"([{"itemID": "{line}", "ptn": 1.5}])"},
      {"PATCH", "/v2/order/update/seats", "/v2/order/update/seats", R"([{"itemID": "{line}", "seat": 3}])"},
      {"DELETE", "/v2/order/delete/items", "/v2/order/delete/items",
       R"([{"itemID": "{line}", "itemType": "detail", "deletedBy": "Manager", "deleteReason": "Entered by mistake"}])"},
      {"GET", "/api/order/date", "/api/order/date?start=2000-01-01T00:00:00.000&end=2100-01-01T00:00:00.000&search="},
      {"GET", "/v3/order/scheduled", "/v3/order/scheduled?start=2000-01-01T00:00:00.000&end=2100-01-01T00:00:00.000&search="},
      {"GET", "/v2/order/orders-in-party/*", "/v2/order/orders-in-party/{party}"},
      {"GET", "/v2/order/party/*", "/v2/order/party/{order}"},
      {"GET", "/v2/order/split/*", "/v2/order/split/{order}"},
      {"POST", "/v2/order/split/custom", "/v2/order/split/custom", "[7.0, 7.2]", kApi, {200, 400},
       "the amounts split the order only when they add up to its balance"},
      {"POST", "/v2/order/split/item", "/v2/order/split/item", R"({"splits": [[{"id": "{line}", "splits": 1}], [{"id": "{line2}", "splits": 1}]]})"},
      {"POST", "/v2/order/split/seat", "/v2/order/split/seat"},
      {"POST", "/v2/order/split/evenly", "/v2/order/split/evenly", R"({"splitCount": 2})"},
      {"POST", "/v2/order/combine", "/v2/order/combine", R"({"orderIds": ["{other}"], "combinedBy": "Manager", "authorizedBy": "Manager"})"},
      {"POST", "/v2/order/transfer-items", "/v2/order/transfer-items",
       R"({"transferOrderID": "{other}", "transferedItems": ["{line}"], "receivedItems": []})"},
      {"POST", "/v2/order/bar-tab-transfer-items", "/v2/order/bar-tab-transfer-items",
       R"({"transferOrderID": "{bartab}", "transferedItems": ["{line}"], "receivedItems": []})"},
      {"GET", "/api/order/customer", "/api/order/customer?customer_id=c-1"},

      // Lines.
      {"POST", "/v3/details", "/v3/details", R"({"itemId": 1001, "quantity": 1, "seat": 1, "menuId": 1, "staff": "Manager"})"},
      {"POST", "/v2/details/send/new", "/v2/details/send/new?has_local=true"},
      {"POST", "/v2/details/send/unsent", "/v2/details/send/unsent?has_local=true"},
      {"POST", "/api/details/send", "/api/details/send?synchronous=true&has_local=true", R"(["{line}"])"},
      {"POST", "/v2/details/order-type", "/v2/details/order-type", R"({"orderType": "to go", "detailIDs": ["{line}"]})"},
      {"POST", "/v2/details/break-line", "/v2/details/break-line", R"([{"detailId": "{line}", "seat": 1}])"},
      {"POST", "/api/details/variant", "/api/details/variant?detail_id={soup}&variant_id=3002"},
      {"POST", "/api/details/quantity", "/api/details/quantity?detail_id={line}&quantity=2"},
      {"POST", "/v2/specialrequest", "/v2/specialrequest",
       R"([{"detailParentID": "{line}", "price": 0.5, "prefix": "Extra", "requestID": 1, "requestType": "special_request"}])"},
      {"POST", "/v2/details/delay-send", "/v2/details/delay-send",
       R"([{"delayTime": 10, "delayType": null, "detailId": "{line}", "quantity": 1, "name": "Spring Rolls", "isDirty": true}])"},
      {"PUT", "/v2/details", "/v2/details",
       R"([{"menuItemID": 1011, "variantID": 3002, "quantity": 1, "weight": null, "priceOverride": null, "note": null, "specialRequestList": [], "modifierList": [{"modifierId": 2004, "quantity": 1, "priceOverride": null}], "seat": 1, "orderType": "stay", "menuID": 1, "addedBy": "Manager", "comboDetailsList": [], "discountList": []}])"},
      {"PUT", "/v2/details/*", "/v2/details/{line}", R"({"quantity": 2, "note": "Well done", "seat": 1})"},
      {"DELETE", "/api/details", "/api/details", R"({"detailIDs": ["{line}"], "deletedBy": "Manager", "deleteReason": "Entered by mistake"})"},

      // Payments.
      {"POST", "/v2/payment/cash", "/v2/payment/cash?paid_amount=5"},
      {"POST", "/v2/payment/citcon", "/v2/payment/citcon?paid_amount=5", "", kApi, {400}, "Citcon payments are not taken here"},
      {"POST", "/v2/payment/adjust/cash-tips", "/v2/payment/adjust/cash-tips?tips=1"},
      {"POST", "/v2/payment/voucher", "/v2/payment/voucher?voucher=V-1", "", kApi, {400}, "the store has no vouchers"},
      {"DELETE", "/v2/payment/voucher", "/v2/payment/voucher?voucher=V-1"},
      {"POST", "/v2/payment/gift-card", "/v2/payment/gift-card", R"({"giftCardNumber": "6001", "paidAmount": 5, "addPaidAmountIfGiftCardIsDuplicate": false})"},
      {"POST", "/v2/payment/house-account", "/v2/payment/house-account", R"({"customerId": "c-1", "paidAmount": 5, "staffId": 21})", kApi, {400},
       "the store keeps no house accounts"},
      {"POST", "/v2/payment/membership", "/v2/payment/membership", R"({"customerId": "c-1", "paidAmount": 5, "staffId": 21})", kApi, {400},
       "the store has no memberships"},
      {"POST", "/v2/payment/third-party-account", "/v2/payment/third-party-account", R"({"accountName": "DoorDash", "paidAmount": 5})"},
      {"POST", "/v2/payment/house-comp", "/v2/payment/house-comp", R"({"reason": "Birthday", "paidAmount": 5})"},
      {"POST", "/v2/payment/certificate", "/v2/payment/certificate", R"({"certificates": [1], "staff": "Manager"})", kApi, {400},
       "no sold certificate is kept here"},
      {"POST", "/v2/payment/coupon", "/v2/payment/coupon", R"({"couponType": "fixed", "value": 2})"},
      {"POST", "/v2/payment/credit-card", "/v2/payment/credit-card",
       R"({"totalAmount": 5.0, "saleAmount": 5.0, "tipAmount": 0, "POSReferenceNumber": "REF-PAY", "cardNum": "1111", "cardType": "VISA"})"},

      // Parties.
      {"GET", "/v2/party", "/v2/party"},
      {"GET", "/v2/party/bar", "/v2/party/bar"},
      {"GET", "/v2/party/table/*", "/v2/party/table/T1"},
      {"GET", "/v2/party/bar/*", "/v2/party/bar/S1"},
      {"POST", "/v2/party/table", "/v2/party/table", R"({"partyId": "{party}", "tableName": "P2"})"},
      {"POST", "/v2/party/bar", "/v2/party/bar", R"({"partyId": "{party}", "tableName": "S2"})"},
      {"POST", "/v2/party/table/copy", "/v2/party/table/copy", R"({"partyId": "{party}", "tableNames": ["T6"]})"},
      {"POST", "/v2/party/combine", "/v2/party/combine", R"({"mainParty": "{party}", "combiningParties": ["{otherParty}"]})"},
      {"POST", "/v2/party/bar/combine", "/v2/party/bar/combine", R"({"mainParty": "{party}", "combiningParties": ["{otherParty}"]})"},
      {"POST", "/v2/party/clear", "/v2/party/clear?party_id={party}"},
      {"POST", "/v2/party/bar/clear", "/v2/party/bar/clear?party_id={party}"},
      {"POST", "/v2/party/check-requested", "/v2/party/check-requested"},

      // Payouts.
      {"GET", "/api/payout", "/api/payout?date={today}"},
      {"GET", "/api/payout/*", "/api/payout/{payout}"},
      {"POST", "/api/payout", "/api/payout", R"({"amount": 5.0, "payoutBy": "Manager", "payoutCategory": "Supplies", "description": "Ice"})"},
      {"PUT", "/api/payout", "/api/payout?staff=Manager", R"({"id": "{payout}", "amount": 6.0, "description": "Ice and lemons"})"},
      {"DELETE", "/api/payout", "/api/payout?payout_id={payout}&staff=Manager"},

      // Printers, and the relay.
      {"POST", "/api/datas", "/api/datas", "{}", kRelay},
      {"POST", "/api/printv2/order-cc", "/api/printv2/order-cc?printer_id={printer}",
       R"({"order": {order-json}, "creditCardTransactions": [], "cashDrawer": false})", kRelay, {200, 502},
       "no printer listens at the store's printer addresses in this test"},
      {"PUT", "/v2/printer/mapping", "/v2/printer/mapping", "{mapping}"},
      {"GET", "/v2/printer/mapping", "/v2/printer/mapping"},
      {"PUT", "/v2/printer/print-method", "/v2/printer/print-method", R"({"print-method": "image"})"},
      {"GET", "/v2/printer/print-method", "/v2/printer/print-method"},
      {"POST", "/api/cardconnect/capture", "/api/cardconnect/capture", R"({"merchid": "m-1", "retref": "R-1", "amount": "5.00"})", kRelay,
       {502}, "this store server is started without a card terminal to pass it on to"},
      {"POST", "/api/cardconnect/void", "/api/cardconnect/void", R"({"merchid": "m-1", "retref": "R-1"})", kRelay, {502},
       "this store server is started without a card terminal to pass it on to"},

      // Promotions.
      {"POST", "/v2/promotion", "/v2/promotion?code=WRONG10", "", kApi, {400}, "WRONG10 is none of the store's codes: \"This code is not valid\""},
      {"DELETE", "/v2/promotion", "/v2/promotion"},

      // Reports.
      {"GET", "/api/report/summary/orders", "/api/report/summary/orders?start_time=2000-01-01T00:00:00.000&end_time=2100-01-01T00:00:00.000"},
      {"GET", "/api/report/closeout",
       "/api/report/closeout?start=2000-01-01T00:00:00.000&end=2100-01-01T00:00:00.000&closeout_by=Manager&closeout_for_staff=&closeout_for_terminal="},
      {"GET", "/api/report/last-closeout-time", "/api/report/last-closeout-time"},
      {"POST", "/api/report/last-closeout-time", "/api/report/last-closeout-time"},

      // Staff.
      {"POST", "/v2/staff/shift-in", "/v2/staff/shift-in", R"({"staffID": 23, "shiftID": null})", kApi, {}, nullptr,
       [](const Send& send) { send("POST", "/v2/staff/shift-out", R"({"staffID": 23, "clockOutType": "normal"})"); }},
      {"POST", "/v2/staff/shift-out", "/v2/staff/shift-out", R"({"staffID": 23, "clockOutType": "normal"})", kApi, {}, nullptr,
       [](const Send& send) { send("POST", "/v2/staff/shift-in", R"({"staffID": 23, "shiftID": null})"); }},
      {"GET", "/v2/staff/shift/*", "/v2/staff/shift/23"},
      {"GET", "/v2/staff/available-shifts/*", "/v2/staff/available-shifts/23"},
      {"GET", "/v2/staff/clocked-in", "/v2/staff/clocked-in"},
      {"GET", "/v2/staff/working-staff", "/v2/staff/working-staff"},
      {"GET", "/api/staff/is-shift-in/*", "/api/staff/is-shift-in/23", "", kApi, {}, nullptr,
       [](const Send& send) { send("POST", "/v2/staff/shift-in", R"({"staffID": 23, "shiftID": null})"); }},

      // The log.
      {"POST", "/api/log/info", "/api/log/info?logger=pos-A", R"("T(Counter), V(1.0): started")"},
      {"POST", "/api/log/error", "/api/log/error?logger=pos-A", R"("T(Counter), V(1.0): a failure")"},
      {"POST", "/api/log/upload", "/api/log/upload"},
  };
  return table;
}

// One test compares the table with the clients' sources and sends nothing; the other sends each
// row. For a row, `idsFor` makes the order and the other records its text names, `fill` puts their
// ids into the text, and the answer is held against the row. The helpers mostly check with EXPECT,
// so a failed preparation is reported with its answer's text and the run goes on.
class StoreServerContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    // This store serves the first rows; `restart` later replaces it with one in a folder of its
    // own.
    server = std::make_unique<LocalServer>(data.path());
  }

  // `at` throws when the answer has no "id", so a refused request shows up here and not later as
  // an empty id in some path.
  static QString id(const Answer& a) { return QString::fromStdString(a.json().at("id").get<std::string>()); }
  // The id of the last line of `item` on the order.
  static QString lineOf(const Json& order, qint64 item) {
    // Stays empty when the item is not on the order. The caller then fills in an empty id, and the
    // store server's answer to the row shows it.
    QString out;
    // Later matches overwrite earlier ones, so "last" means last in the order of seats and of
    // lines within a seat, not the line added most recently. A line without "menuItemID" reads as
    // null, which equals no item number.
    for (const Json& seat : order.at("seatList"))
      for (const Json& line : seat.at("detailsList"))
        if (line.value("menuItemID", Json()) == Json(item)) out = QString::fromStdString(line.at("id").get<std::string>());
    return out;
  }
  Json add(qint64 item, qint64 seat, const QString& device) {
    // The line goes to whatever order `device` has at the moment, since the request names no
    // order. The whole order comes back, and `lineOf` can look the new line up in it.
    const Answer a = server->call("POST", "/v3/details",
                                  Json{{"itemId", item}, {"quantity", 1}, {"seat", seat}, {"menuId", 1}, {"staff", "Manager"}}, device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  // Another terminal's open order of `type` at `table`, left unlocked.
  QString otherOrder(const QString& type, const QString& table) {
    // A terminal other than the one the rows are sent from, so that making this order leaves the
    // row's own order at T1 with "pos-A".
    const QString device = QStringLiteral("pos-C");
    // Type and table go into the query as they are, so callers have to pass words that need no
    // escaping, such as "stay" and "T2".
    const Answer a = server->call("POST", "/api/order?order_type=" + type + "&staff=Manager&table_name=" + table, QByteArray(), device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    // One line, so that the order has something on it when a row combines it or moves items to it.
    add(1006, 1, device);
    // Let go of again, so that a row sent from "pos-A" can work on this order and "pos-C" is free
    // to open its next one.
    server->call("GET", "/api/order/unlock", QByteArray(), device);
    return id(a);
  }
  QString partyOf(const QString& order) {
    // Asked for by the order's id, so it works for orders the asking terminal does not hold, as
    // with {other}.
    const Answer a = server->call("GET", "/v2/order/party/" + order, QByteArray());
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return id(a);
  }

  // The ids of one row: its own order, and whatever else its text names.
  QHash<QString, QString> idsFor(const QString& text) {
    QHash<QString, QString> ids;
    // Lets go of the order the previous row left behind, so that the next one can be opened. The
    // answer is not checked, because on a fresh store there is nothing to let go of.
    server->call("GET", "/api/order/unlock", QByteArray());
    // Each row gets a new order, even one that names no id, because many requests carry no order
    // id and act on the order the terminal holds. A row may therefore void, split or pay its order
    // without spoiling the next.
    const Answer made = server->call("POST", "/api/order?order_type=stay&staff=Manager&guests=2&table_name=T1", QByteArray());
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    ids["order"] = id(made);
    // The two lines are different items on different seats, so that splitting by seat or by item
    // has something for each side.
    ids["line"] = lineOf(add(1001, 1, "pos-A"), 1001);
    ids["line2"] = lineOf(add(1003, 2, "pos-A"), 1003);
    ids["party"] = partyOf(ids["order"]);
    ids["company"] = server->server->companyId();
    // Read anew for each row and in local time, close to the moment the request is sent.
    ids["today"] = QDate::currentDate().toString(Qt::ISODate);
    // Looks for the opening brace and the key without a closing brace, so a key also matches
    // longer ones that begin with it: "other" is found in "{otherParty}", which is what makes that
    // order for rows naming only its party. JSON in a body does not match by accident, since a
    // quote follows its braces. A new key that begins like an old one would set off the old one's
    // preparation as well.
    const auto names = [&](const char* key) { return text.contains(QStringLiteral("{%1").arg(QLatin1String(key))); };
    if (names("soup")) ids["soup"] = lineOf(add(1011, 1, "pos-A"), 1011);
    if (names("potstickers")) ids["potstickers"] = lineOf(add(1002, 1, "pos-A"), 1002);
    // The drink can only be chosen on a combo line, so {tea} alone makes the combo too, and
    // {combo} alone comes with its drink already chosen.
    if (names("combo") || names("tea")) {
      ids["combo"] = lineOf(add(1111, 2, "pos-A"), 1111);
      const Answer tea = server->call("POST", "/api/combodetail?detail_id=" + ids["combo"] +
                                                  "&combo_section_id=cs-1111-drink&item_id=1092&item_value=1.0",
                                      QByteArray());
      EXPECT_EQ(tea.status, 200) << tea.text().toStdString();
      const Json withTea = tea.json();
      // The answer is the whole order, so the combo line is found by its id first and the choice
      // is read from it. With several choices the last would win; here the drink is the one choice
      // this code has added.
      for (const Json& seat : withTea["seatList"])
        for (const Json& line : seat["detailsList"])
          if (QString::fromStdString(line["id"].get<std::string>()) == ids["combo"])
            for (const Json& choice : line["comboDetailsList"]) ids["tea"] = QString::fromStdString(choice["id"].get<std::string>());
    }
    // {other} and {otherParty} belong to the same order, so a row may name both. Its table is T2,
    // apart from the row's own T1.
    if (names("other")) {
      ids["other"] = otherOrder(QStringLiteral("stay"), QStringLiteral("T2"));
      ids["otherParty"] = partyOf(ids["other"]);
    }
    // Opened at S3, a place the rows do not otherwise use: they ask for the party at S1 and move
    // one to S2.
    if (names("bartab")) ids["bartab"] = otherOrder(QStringLiteral("bar"), QStringLiteral("S3"));
    // Charging another order keeps the row's own order unpaid, and leaves the charge with an order
    // that "pos-A" does not hold.
    if (names("ref")) {
      // A card charge on another terminal's order.
      const QString device = QStringLiteral("pos-C");
      server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), device);
      // The charge needs something to pay: a card payment above the balance is refused, so the
      // 7.89 below has to stay within what this one line comes to. A change to the price or tax of
      // item 1003 may call for another amount.
      add(1003, 0, device);
      // Counted up for each charge, REF-1, REF-2 and so on, so that rows which adjust, void or
      // batch a charge do not meet one from an earlier row under the same reference.
      ids["ref"] = QStringLiteral("REF-%1").arg(++_charges);
      const Answer paid = server->call("POST", "/v2/payment/credit-card",
                                       Json{{"totalAmount", 7.89}, {"saleAmount", 7.89}, {"tipAmount", 0}, {"POSReferenceNumber", ids["ref"].toStdString()}},
                                       device);
      EXPECT_EQ(paid.status, 200) << paid.text().toStdString();
      // Frees "pos-C" for the next order that this method or `otherOrder` opens from it.
      server->call("GET", "/api/order/unlock", QByteArray(), device);
    }
    // Made afresh for each row that names it, so the row that deletes a payout takes nothing from
    // the rows that read or change one.
    if (names("payout")) {
      const Answer a = server->call("POST", "/api/payout", Json{{"amount", 5.0}, {"payoutBy", "Manager"}});
      EXPECT_EQ(a.status, 200) << a.text().toStdString();
      ids["payout"] = id(a);
    }
    if (names("notification")) {
      const Answer a = server->call("POST", "/v2/notification", Json{{"title", "T1"}, {"description", "Service"}});
      EXPECT_EQ(a.status, 200) << a.text().toStdString();
      ids["notification"] = id(a);
    }
    if (names("mapping") || names("printer")) {
      // One answer serves both keys: the whole mapping for the row that sends it back, and the
      // first printer in it for the row that prints.
      const Json mapping = server->call("GET", "/v2/printer/mapping", QByteArray()).json();
      // Put into the body as it was served, so the row sends the store its own mapping and changes
      // nothing in it.
      ids["mapping"] = QString::fromStdString(mapping.dump());
      // An empty mapping gives an empty id, because there is no first element to read.
      ids["printer"] = mapping.empty() ? QString() : QString::fromStdString(mapping[0]["printerId"].get<std::string>());
    }
    // Read last, when the lines added above are on the order. The text is JSON and stands in the
    // row's body without quotes, where it becomes the value of "order".
    if (names("order-json")) ids["order-json"] = server->call("GET", "/api/order/" + ids["order"], QByteArray()).text();
    return ids;
  }
  // Both braces are part of what is replaced, so {line} leaves {line2} alone. Replacing runs key
  // by key in no fixed order, and a value put in is searched for the remaining keys too, so no
  // value may contain a placeholder. A name without an id stays in the text as written, which is
  // how a misspelt key shows up in the request.
  static QString fill(QString text, const QHash<QString, QString>& ids) {
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) text.replace("{" + it.key() + "}", it.value());
    return text;
  }

  void restart() {
    // The old server is ended before the new one is made, so the two do not run side by side, and
    // nothing more is written to the old folder.
    server.reset();
    // The folder is held by the vector until the test ends, so it outlives the server started on
    // it.
    folders.push_back(std::make_unique<QTemporaryDir>());
    ASSERT_TRUE(folders.back()->isValid());
    server = std::make_unique<LocalServer>(folders.back()->path());
  }

  // The folders are declared ahead of `server`, so they are removed after it is gone; the other
  // way round it could still be writing to a folder that no longer exists.
  QTemporaryDir data;
  std::vector<std::unique_ptr<QTemporaryDir>> folders;
  std::unique_ptr<LocalServer> server;
  // Not set back by `restart`, so references stay unique across all the stores of one test.
  int _charges = 0;
};

// The table stands for every request the clients' sources hold, and for nothing else.
TEST_F(StoreServerContractTest, EveryClientRequestHasARowAndEveryRowIsAClientRequest) {
  QStringList problems;
  const QList<client_calls::Call> calls = client_calls::discover(sourceDir(), clientSources(), &problems);
  // A request that could not be read would be missing from `calls`, and the comparison below would
  // not notice it, so each one counts as a failure.
  EXPECT_TRUE(problems.isEmpty()) << "requests whose method or path does not read:\n" << problems.join('\n').toStdString();
  // Without this, an empty result, from a wrong source folder for instance, would let the first
  // loop pass with nothing compared.
  ASSERT_GT(calls.size(), 100) << "the clients' requests were not found";
  for (const client_calls::Call& call : calls) {
    const bool listed = std::any_of(rows().cbegin(), rows().cend(), [&](const Row& r) {
      return call.method == QLatin1String(r.method) && call.pattern == QLatin1String(r.pattern);
    });
    EXPECT_TRUE(listed) << call.method.toStdString() << " " << call.pattern.toStdString() << " (" << call.where.toStdString()
                        << ") has no row: add one with a body the store server takes";
  }
  // Catches a second row for the same request. Several calls in the sources may share a row, but a
  // request has one row, so there is one place that says how it is answered.
  QSet<QString> seen;
  for (const Row& r : rows()) {
    const QString key = QString::fromLatin1(r.method) + u' ' + QString::fromLatin1(r.pattern);
    EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " has two rows";
    seen.insert(key);
    // The other direction: a row whose request has left the clients fails, so the table does not
    // go on testing what no terminal sends.
    const bool sent = std::any_of(calls.cbegin(), calls.cend(), [&](const client_calls::Call& c) {
      return c.method == QLatin1String(r.method) && c.pattern == QLatin1String(r.pattern);
    });
    EXPECT_TRUE(sent) << key.toStdString() << " is no client request any more";
    const QString path = QString::fromLatin1(r.path).section(u'?', 0, 0);
    EXPECT_TRUE(client_calls::fits(QString::fromLatin1(r.pattern), path)) << r.path << " is not " << r.pattern;
    // Both sides are true or both false: a row without special answers has no reason, and a row
    // with them gives one. The second test prints `why` in its message and relies on it being set
    // there.
    EXPECT_EQ(r.accepted.isEmpty(), r.why == nullptr) << key.toStdString() << ": an answer other than 2xx says why";
  }
}

// Each request is served: never "No METHOD PATH on this store server" (or on its relay), and
// answered as its row says.
TEST_F(StoreServerContractTest, EveryClientRequestIsServed) {
  // Anchored at both ends, so it matches the server's sentence for an unknown request, such as "No
  // GET /no/such/thing on this store server", and not a refusal that merely begins with "No". The
  // status alone would not do: a known request may rightly answer 404, as the lock of a card order
  // does.
  static const QRegularExpression unknown(QStringLiteral(R"re(^No [A-Z]+ \S+ on this (store server|relay)$)re"));
  // The index serves the restarts, which come ahead of rows 25, 50, 75 and so on; the first 25
  // rows run on the store from SetUp. Anything an earlier row left in the store is gone after a
  // restart, so a row that counted on it would break as soon as rows were added above it.
  for (qsizetype n = 0; n < rows().size(); ++n) {
    const Row& r = rows()[n];
    SCOPED_TRACE(std::string(r.method) + " " + r.path);
    // A fresh store now and then: the kept file is written whole on every change.
    if (n > 0 && n % 25 == 0) restart();
    // Path and body are joined just to look for names in both. The text inside `before` is not
    // looked at, so an id used there must also appear in the row's path or body, as {soup} does
    // for removing a modifier.
    const QHash<QString, QString> ids = idsFor(QString::fromLatin1(r.path) + QString::fromLatin1(r.body));
    // Runs after the ids exist and ahead of the row's own request. The status it gets back is
    // dropped by the rows, and sometimes has to be: clocking staff 23 out before the shift-in row
    // may be refused when 23 is not clocked in, and either way 23 is out afterwards.
    if (r.before)
      r.before([&](const QByteArray& method, const QString& path, const QString& body) {
        // Filled with the same ids as the row, so a preparation such as the cash payment before a
        // reopen meets the very order the row then works on.
        return server->call(method, fill(path, ids), fill(body, ids).toUtf8()).status;
      });
    // The ids are filled in as text before the body is turned into bytes. The terminal is named
    // because the port comes after it in the call; it must be the one that holds the order from
    // `idsFor`.
    const Answer a = server->call(r.method, fill(QString::fromLatin1(r.path), ids), fill(QString::fromLatin1(r.body), ids).toUtf8(),
                                  QStringLiteral("pos-A"), r.port);
    // Checked for rows with special answers too. Otherwise a row that accepts 404 would pass just
    // as well with no handler behind it.
    EXPECT_FALSE(unknown.match(a.text()).hasMatch()) << "not served: " << a.text().toStdString();
    // Without special answers, 200 to 299 passes. With them only the listed ones do: a row with
    // {400} fails on a 200, so a payment kind the store begins to take has to be changed in the
    // table. The custom split lists both 200 and 400, because its fixed amounts may or may not add
    // up to the balance.
    if (r.accepted.isEmpty())
      EXPECT_TRUE(a.status >= 200 && a.status < 300) << a.status << " " << a.text().toStdString();
    else
      EXPECT_TRUE(r.accepted.contains(a.status)) << a.status << " " << a.text().toStdString() << " (the row expects it because "
                                                 << r.why << ")";
  }
}

}  // namespace
