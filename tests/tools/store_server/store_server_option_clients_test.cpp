// A line's options asked for with the terminal's own clients, as its option pages and sheets
// send them, on the local store server: a size, options one at a time, a whole line built by an
// option sheet, a combo's choices and their own options, the order check, a line and a choice's
// option taken off.
#include "support/run_task.h"
#include "store_server_test_support.h"
#include "terminal_on_local_server.h"

#include <QCoro/QCoroTask>

#include "local_storage/local_storage.h"
#include "models/order/order.h"
#include "models/store/combo_detail/add_combo_item_request.h"
#include "models/store/modifier/modifier_request.h"
#include "models/store/order/create_order_request.h"
#include "models/store/order/order_requests.h"
#include "models/store/order_detail/delete_item_request.h"
#include "models/store/order_detail/full_detail_request.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/order_api/order_api.h"
#include "support/recorded_alerts.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

using namespace store_server_test;

namespace {

template <class T>
T run(QCoro::Task<T>&& task) {
  return runTask(std::move(task));
}

qint64 cents(double amount) { return std::llround(amount * 100); }

class StoreServerOptionClientsTest : public TerminalOnLocalServer {
 protected:
  static QString lineOf(const Order& order, qint64 item) {
    for (const OrderDetail::Ptr& line : order.detailList())
      if (line->menuItemID == item && line->quantity > 0) return line->id.value_or(QString());
    return {};
  }

  RecordedAlerts alerts;
  ApiService api;
};

TEST_F(StoreServerOptionClientsTest, TheTerminalsOwnRequestsOrderASoupPotstickersAndALunchComboWithTheirOptions) {
  CreateOrderRequest create;
  create.staff = QStringLiteral("Manager");
  create.orderType = QStringLiteral("to go");
  ASSERT_TRUE(run(api.order().createOrder(create)));

  // The kiosk's soup: added plain, then its size and its spice level, the order check between.
  Order::Ptr order = run(api.orderDetail().addItem(AddItemRequest{.menuId = 1, .menuItemId = 1011, .quantity = 1}));
  const QString soup = lineOf(*order, 1011);
  std::optional<OrderInvalidResponse> check = run(api.order().isValid());
  ASSERT_TRUE(check);
  EXPECT_EQ(check->reason.value_or(""), "Choose a Size for Hot & Sour Soup");
  EXPECT_EQ(check->detailID.value_or(""), soup);
  order = run(api.orderDetail().setVariant(3001, soup));
  EXPECT_EQ(cents(order->getDetail(soup)->price), 595);
  order = run(api.modifier().toggleModifier(soup, 2004, false));
  ASSERT_EQ(order->getDetail(soup)->modifierList.size(), 1);
  EXPECT_EQ(order->getDetail(soup)->modifierList.first().modifierItemID, 2004);
  check = run(api.order().isValid());
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->hasInvalidReason()) << check->reason.value_or("").toStdString();

  // The hand-held's options sheet: a whole line of potstickers, pan-fried with two sweet chili
  // sent as two entries, as the sheet builds it; then the sauce counted down and taken off.
  OrderDetailReqBody body;
  body.menuId = 1;
  body.menuItemId = 1002;
  body.quantity = 1;
  body.basePrice = 8.5;
  body.modifierList = QList<OrderDetailReqBodyModifier>{
      {.modifierId = 2052, .quantity = 1, .total = 1.0, .orderIndex = 1},
      {.modifierId = 2063, .quantity = 1, .total = 0.5, .orderIndex = 2},
      {.modifierId = 2063, .quantity = 1, .total = 0.5, .orderIndex = 2}};
  const std::optional<FullDetailRequest> whole =
      FullDetailRequest::fromReqBody(body, 0, QStringLiteral("to go"), QStringLiteral("Manager"));
  ASSERT_TRUE(whole);
  order = run(api.orderDetail().createOrderDetails({*whole}));
  const QString potstickers = lineOf(*order, 1002);
  ASSERT_FALSE(potstickers.isEmpty());
  EXPECT_EQ(cents(order->getDetail(potstickers)->subtotalAmount), 1050);
  order = run(api.modifier().setQuantity(
      ModifierQuantityRequest{.detailId = potstickers, .modifierId = 2063, .isCombo = false, .quantity = 1}));
  EXPECT_EQ(cents(order->getDetail(potstickers)->subtotalAmount), 1000);
  order = run(api.modifier().deleteModifier(ModifierRequest{.detailId = potstickers, .modifierId = 2063}));
  EXPECT_EQ(cents(order->getDetail(potstickers)->subtotalAmount), 950);

  // The kiosk's lunch combo: a main with its protein, a side, a drink whose size changes, then
  // the drink taken off again.
  order = run(api.orderDetail().addItem(AddItemRequest{.menuId = 1, .menuItemId = 1111, .quantity = 1}));
  const QString combo = lineOf(*order, 1111);
  check = run(api.order().isValid());
  EXPECT_EQ(check->reason.value_or(""), "Choose a Main for Lunch Combo");
  order = run(api.comboDetail().addItem(
      AddComboItemRequest{.detailId = combo, .comboSectionId = QStringLiteral("cs-1111-main"), .menuItemId = 1024, .price = 0.0}));
  ASSERT_EQ(order->getDetail(combo)->comboDetailsList.size(), 1);
  const QString main = order->getDetail(combo)->comboDetailsList.first().id.value_or("");
  check = run(api.order().isValid());
  EXPECT_EQ(check->reason.value_or(""), "Choose a Side for Lunch Combo");
  order = run(api.modifier().toggle(ModifierRequest{.detailId = main, .modifierId = 2032, .isCombo = true}));
  EXPECT_EQ(cents(order->getDetail(combo)->subtotalAmount), 1495 + 200) << "beef as the protein, 2.00";
  // Counted down to none on the kiosk, the choice's option goes by the batch deletion.
  const OrderComboDetail withBeef = order->getDetail(combo)->comboDetailsList.first();
  order = run(api.order().deleteComboModifierItem(DeleteComboModifierItemRequest::forComboModifier(
      withBeef, withBeef.modifierList.first(), QStringLiteral("Kiosk"))));
  EXPECT_TRUE(order->getDetail(combo)->comboDetailsList.first().modifierList.isEmpty());
  EXPECT_EQ(cents(order->getDetail(combo)->subtotalAmount), 1495);
  order = run(api.modifier().toggle(ModifierRequest{.detailId = main, .modifierId = 2031, .isCombo = true}));
  order = run(api.comboDetail().addItem(
      AddComboItemRequest{.detailId = combo, .comboSectionId = QStringLiteral("cs-1111-side"), .menuItemId = 1006, .price = 0.0}));
  order = run(api.comboDetail().addItem(
      AddComboItemRequest{.detailId = combo, .comboSectionId = QStringLiteral("cs-1111-drink"), .menuItemId = 1092, .price = 1.0}));
  ASSERT_EQ(order->getDetail(combo)->comboDetailsList.size(), 3);
  const OrderComboDetail tea = order->getDetail(combo)->comboDetailsList.last();
  EXPECT_EQ(cents(order->getDetail(combo)->subtotalAmount), 1495 + 100) << "a large milk tea by default";
  order = run(api.comboDetail().setVariant(3011, ComboDetailApi::ComboLine{combo, tea.id.value_or("")}));
  EXPECT_EQ(cents(order->getDetail(combo)->subtotalAmount), 1495);
  check = run(api.order().isValid());
  EXPECT_FALSE(check->hasInvalidReason()) << check->reason.value_or("").toStdString();
  order = run(api.comboDetail().deleteItem(ComboDetailApi::ComboLine{combo, tea.id.value_or("")}));
  EXPECT_EQ(order->getDetail(combo)->comboDetailsList.size(), 2);

  // The kiosk's Remove on the soup.
  order = run(api.orderDetail().deleteItem(
      DeleteItemRequest{.detailIDs = {soup}, .deletedBy = QStringLiteral("Kiosk"), .deleteReason = QString()}));
  EXPECT_TRUE(lineOf(*order, 1011).isEmpty());
  EXPECT_EQ(cents(order->subtotalAmount), 950 + 1495);
  EXPECT_EQ(cents(order->totalAmount), 950 + 1495 + std::llround((950 + 1495) * 0.08875));
  EXPECT_TRUE(alerts.none()) << alerts.failed.join('\n').toStdString();
}

// A refusal reaches the terminal as the failure its alert shows, and the order stays as it was.
TEST_F(StoreServerOptionClientsTest, ARefusedOptionIsAFailureTheTerminalShowsAndTheOrderStays) {
  CreateOrderRequest create;
  create.staff = QStringLiteral("Manager");
  create.orderType = QStringLiteral("to go");
  ASSERT_TRUE(run(api.order().createOrder(create)));
  const Order::Ptr order = run(api.orderDetail().addItem(AddItemRequest{.menuId = 1, .menuItemId = 1011, .quantity = 1}));
  const QString soup = lineOf(*order, 1011);
  EXPECT_ANY_THROW(run(api.modifier().toggleModifier(soup, 2052, false)));
  EXPECT_EQ(alerts.failed, QList<QString>{"That option is not offered for Hot & Sour Soup"});
  const Order::Ptr kept = run(api.order().getOrder());
  EXPECT_TRUE(kept->getDetail(soup)->modifierList.isEmpty());
}

}  // namespace
