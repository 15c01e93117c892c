// A table-side tablet order from the tablet's root to its end, by taps, against the fake store
// server, a PAX terminal on loopback and a fake packing printer: the home page's start on the
// tablet's table, the guest count, a plain item and an item with sizes through the options
// wizard, the cart sent to the kitchen (its ticket at the packing printer), the check-out to the
// payment choice, the card charged once, the signature, the store's word that it saved the paid
// order, the printed receipt asked of the store server, the thank-you page and home again; then
// the next party's order, paid at the counter, closes the tablet's view of it.
#include "ui/front_ends/tablet/pages/tablet_cart_test_base.h"

#include "event_stream.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/store/option/order_detail_service.h"
#include "services/store/party/party_service.h"
#include "support/fake_pax_terminal.h"
#include "ui/front_ends/tablet/pages/credit_card_page/tablet_credit_card_page.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"
#include "ui/front_ends/tablet/pages/order_complete_page/tablet_order_complete_page.h"
#include "ui/front_ends/tablet/pages/payment_page/tablet_payment_page.h"
#include "ui/front_ends/tablet/pages/signature_page/tablet_signature_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/shared_widgets/enter_guest_number.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/sp_utils.h"

namespace {

// The terminal's approval of a sale of `cents`.
QByteArray roadApproval(qint64 cents) {
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                 "01", FakePaxTerminal::group({QByteArray::number(cents), "", "0"}),
                                 FakePaxTerminal::group({"4242", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 FakePaxTerminal::group({"7", "road", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

// The store's word to every terminal that it saved order `id`, as its event stream sends it.
QString orderSavedFrame(const QString& id) {
  const QByteArray key = QByteArray::fromBase64(store_event_fixtures::kKey.toLatin1());
  return QString::fromLatin1(store_server::EventStream::encipher(
      store_server::EventStream::message(QStringLiteral("c1"), {}, QStringLiteral("ORDER_SAVED"), id), key));
}

class TabletRoadTest : public TabletCartTest {
 protected:
  void SetUp() override {
    TabletCartTest::SetUp();
    PartyService::defineProvider();
    OrderDetailService::defineProvider();
    pax = std::make_unique<FakePaxTerminal>();
  }
  void TearDown() override {
    window.reset();
    settleFor(200);
    pax.reset();
    TabletCartTest::TearDown();
  }

  // A staff tablet fixed to table T5, cards and cash taken, the signature asked for; item 1001
  // is a plain item; the store server adds quick lines at 9.25, wizard lines at 5.95, and
  // records card payments.
  void prepare(const FakePrinter& packer) {
    serve([](Json& p) {
      for (Json& item : p["menuItems"])
        if (item["id"] == 1001) item["modifierGroups"] = Json::array();
      p["selfOrderSetting"]["acceptCashPmt"] = true;
      p["selfOrderSetting"]["receiptOptions"] = Json::array({Json{{"receiptOption", 0}}});
    });
    usePrinters(packer);
    DeviceSetting device = LocalStorage::tabletOrderDeviceSetting().value_or(DeviceSetting{});
    DeviceSettingCCTerminal terminal;
    terminal.ccTerminalType = QStringLiteral("pax");
    terminal.terminalIp = pax->host();
    terminal.requestSignature = true;
    device.creditCardTerminal = terminal;
    ASSERT_TRUE(LocalStorage::setTabletOrderDeviceSetting(device));
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));

    TabletOrderSetting mode;
    mode.mode = QString::fromLatin1(TabletOrderSetting::staffOrderMode);
    mode.lockTable = true;
    auto table = std::make_shared<FloorSectionTable>();
    table->id = QStringLiteral("id-T5");
    table->name = QStringLiteral("T5");
    mode.lockedTableSection = table;
    mode.acceptCreditCardPayment = true;
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(mode);

    serveLineEdits();
    server->reply("GET", "/v2/party/table/T5", FakeReply::json(Json::array()));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->reply("POST", "/v2/creditcard/signature", FakeReply::json(Json(true)));
    server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      // The store numbers and stamps the orders it opens; the packing ticket prints the time.
      if (!o.contains("created")) {
        o["created"] = "2026-12-18T00:30:00";
        o["orderNumber"] = "42";
      }
      if (o["seatList"].empty()) o["seatList"] = Json::array({{{"seat", 0}, {"detailsList", Json::array()}}});
      Json& lines = o["seatList"][0]["detailsList"];
      const std::string id = "road-" + std::to_string(lines.size());
      lines.push_back(line(id.c_str(), body["itemId"].get<qint64>(), 1, "new", 9.25));
      retotal(o);
      return std::nullopt;
    });
    // A line built in the options wizard comes whole; the store prices it at 5.95.
    server->onLockedOrder("PUT", "/v2/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json sent = r.json()[0];
      Json& lines = o["seatList"][0]["detailsList"];
      Json added = line(("road-" + std::to_string(lines.size())).c_str(), sent["menuItemID"].get<qint64>(), 1, "new", 5.95);
      if (sent.contains("variantID")) added["variantID"] = sent["variantID"];
      lines.push_back(added);
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      o["paymentList"].push_back(Json{{"id", "pay-card"}, {"paymentType", "credit"}, {"paidAmount", body["totalAmount"]},
                                      {"tipsAmount", body["tipAmount"]}, {"posReferenceNumber", body["POSReferenceNumber"]}});
      o["paidAmount"] = o["totalAmount"];
      o["balanceAmount"] = 0.0;
      o["orderStatus"] = "paid";
      return std::nullopt;
    });
  }
  void sign(SignaturePad* pad) {
    const int y = pad->height() / 2;
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
    for (int x = 50; x < pad->width() - 40; x += 40) QTest::mouseMove(pad, QPoint(x, y + (x / 40 % 2 ? 30 : -30)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
  }
  void shot(const char* name) {
    settleFor(30);
    screenshot(window.get(), QString::fromLatin1(name));
  }
  bool atPage(const char* name, int realMs = 10000) {
    return settleUntil([&] { return topName() == QLatin1String(name); }, realMs);
  }

  std::unique_ptr<FakePaxTerminal> pax;
};

TEST_F(TabletRoadTest, AStaffTabletSeatsItsTableSendsTheOrderTakesTheCardAndPrintsTheReceipt) {
  FakePrinter packer;
  prepare(packer);
  openTablet();
  ASSERT_TRUE(atPage("TabletOrderHomeRoute"));
  ASSERT_TRUE(settleUntil([&] { return homeReady(); }));
  ASSERT_TRUE(StaffService::read()->state().has_value()) << "the home page signs in the order taker";
  server->clearRequests();

  // The start: the tablet's own table, a new party of two.
  ASSERT_TRUE(settleUntil([&] { return shown("TabletOrderHomePageStart") != nullptr; }));
  ASSERT_TRUE(tapShown("TabletOrderHomePageStart"));
  ASSERT_TRUE(settleUntil([&] { return shown<EnterGuestNumber>("EnterGuestNumber") != nullptr; }));
  auto* guests = shown<EnterGuestNumber>("EnterGuestNumber");
  guests->press(QStringLiteral("2"));
  tap(guests, "EnterGuestNumberConfirm");
  ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << topName().toStdString();
  ASSERT_EQ(server->requests("POST", "/api/order").size(), 1);
  const FakeRequest created = server->requests("POST", "/api/order").first();
  EXPECT_EQ(created.query("order_type"), "stay");
  EXPECT_EQ(created.query("table_name"), "T5");
  EXPECT_EQ(created.query("guests"), "2");
  const QString orderId = current()->id;
  ASSERT_FALSE(orderId.isEmpty());

  // One plain item from the menu.
  auto* menu = page<tablet::TabletOrderMenuPage>();
  ASSERT_NE(menu, nullptr);
  tablet::MenuPageAddItemButton* add = nullptr;
  ASSERT_TRUE(settleUntil([&] {
    return (add = menu->findChild<tablet::MenuPageAddItemButton*>("MenuPageAddItemButton_1001")) != nullptr && add->isVisible();
  }));
  tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(settleUntil([&] { return add->showsStepper(); }));
  ASSERT_EQ(server->requests("POST", "/v3/details").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v3/details").first().json()["itemId"], 1001);

  // An item with sizes through the options wizard: the small one, the rest as offered.
  ASSERT_TRUE(tapShown("MenuPageCategory_1_102"));
  tablet::MenuPageAddItemButton* sized = nullptr;
  ASSERT_TRUE(settleUntil([&] {
    return (sized = menu->findChild<tablet::MenuPageAddItemButton*>("MenuPageAddItemButton_1011")) != nullptr && sized->isVisible();
  }));
  tap(sized, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(atPage("TabletOrderOptionsRoute"));
  auto* wizard = page<tablet::TabletOrderOptionsPage>();
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(settleUntil([&] { return wizard->isReady() && shown("OptionsPageVariant_3001"); }));
  ASSERT_TRUE(tapShown("OptionsPageVariant_3001"));
  settleFor(300);
  shot("tablet_road_options");
  for (int pages = 0; pages < 8 && topName() == "TabletOrderOptionsRoute"; ++pages) {
    ASSERT_TRUE(tapShown("OptionsPageFooterNext"));
    settleFor(300);
  }
  ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << topName().toStdString();
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1) << "the wizard sends its line once";
  EXPECT_EQ(server->requests("PUT", "/v2/details").first().json()[0]["menuItemID"], 1011);
  EXPECT_EQ(server->requests("PUT", "/v2/details").first().json()[0].value("variantID", Json()), 3001);
  ASSERT_TRUE(settleUntil([&] { return sized->showsStepper(); }));

  // The cart: sent to the kitchen once, the packing ticket printed, then the check-out.
  ASSERT_TRUE(tapShown("HeaderShoppingCartButton"));
  ASSERT_TRUE(atPage("TabletOrderViewOrderRoute"));
  auto* cart = page<tablet::TabletOrderViewOrderPage>();
  ASSERT_NE(cart, nullptr);
  ASSERT_TRUE(settleUntil([&] { return shown<QPushButton>("ViewOrderPageAction") &&
                                       shown<QPushButton>("ViewOrderPageAction")->text() == i18n("kiosk.viewOrder.sendOrder"); }));
  ASSERT_TRUE(tapShown("ViewOrderPageAction"));
  ASSERT_TRUE(settleUntil([&] { return !server->requests("POST", "/v2/details/send/new").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] {
    return !cart->sendAction()->isRunning() && shown<QPushButton>("ViewOrderPageAction") &&
           shown<QPushButton>("ViewOrderPageAction")->text() == i18n("kiosk.viewOrder.checkOut");
  }));
  ASSERT_TRUE(settleUntil([&] { return decodeEscPos(packer.received()).count(EscPosEvent::Kind::cut) > 0; }, 5000));
  EXPECT_EQ(decodeEscPos(packer.received()).count(EscPosEvent::Kind::cut), 1) << "one kitchen ticket";
  EXPECT_TRUE(printed(packer).contains("Spring Rolls")) << printed(packer).toStdString();
  EXPECT_TRUE(printed(packer).contains("Hot & Sour Soup")) << printed(packer).toStdString();
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  const std::optional<Json> stored = server->order(orderId);  // outlives the loop over its lines
  ASSERT_TRUE(stored);
  for (const Json& sent : stored->at("seatList")[0]["detailsList"]) EXPECT_EQ(sent["sendStatus"], "sent");
  EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();
  // The store's word that the order was saved redraws the cart: the guest taps the button it shows.
  ASSERT_TRUE(settleUntil([&] { return shown<QPushButton>("ViewOrderPageAction") &&
                                       shown<QPushButton>("ViewOrderPageAction")->text() == i18n("kiosk.viewOrder.checkOut"); }));
  ASSERT_TRUE(tapShown("ViewOrderPageAction"));
  ASSERT_TRUE(atPage("TabletOrderPaymentRoute")) << topName().toStdString();

  // The payment choice: the card.
  ASSERT_TRUE(settleUntil([&] { return page<tablet::TabletOrderPaymentPage>()->adjusted() && shown("TabletOrderPaymentPageCard"); }));
  ASSERT_TRUE(tapShown("TabletOrderPaymentPageCard"));
  ASSERT_TRUE(atPage("TabletOrderCreditCardRoute")) << topName().toStdString();
  auto* card = page<tablet::TabletOrderCreditCardPage>();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(settleUntil([&] { return shown("CreditCardPageNoTip") != nullptr; }));
  ASSERT_TRUE(tapShown("CreditCardPageNoTip"));
  const qint64 dueCents = qRound64(server->order(orderId)->at("totalAmount").get<double>() * 100);
  ASSERT_GT(dueCents, 0);
  pax->reply(roadApproval(dueCents));
  shot("tablet_road_card");
  ASSERT_TRUE(tapShown("CreditCardPageFooterPay"));
  settleFor(tablet::TabletOrderCreditCardPage::kPayDebounceMs + 20);
  tapShown("CreditCardPageFooterPay");  // a second press while the sale runs
  settleFor(tablet::TabletOrderCreditCardPage::kPayDebounceMs + 20);

  // The signature records the sale.
  ASSERT_TRUE(atPage("TabletOrderSignatureRoute", 20000)) << topName().toStdString();
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty()) << "recorded with the signature";
  auto* signature = page<tablet::TabletOrderSignaturePage>();
  ASSERT_NE(signature, nullptr);
  sign(signature->pad());
  ASSERT_TRUE(tapShown("SignaturePageDone"));
  settleFor(tablet::TabletOrderSignaturePage::kDoneDebounceMs + 20);
  // The store tells every terminal, this one too, that it saved the order it has just recorded
  // as paid: the tablet's own payment is no order closed elsewhere.
  ASSERT_TRUE(settleUntil([&] { return !server->requests("POST", "/v2/payment/credit-card").isEmpty(); }));
  ASSERT_TRUE(UdpEventManager::handleFrame(orderSavedFrame(orderId)));
  ASSERT_TRUE(atPage("TabletOrderReceiptRoute", 20000)) << topName().toStdString() << " " << failedAlert().toStdString();
  ASSERT_TRUE(UdpEventManager::handleFrame(orderSavedFrame(orderId)));
  const qsizetype reloads = server->requests("GET", "/api/order/" + orderId).size();
  ASSERT_TRUE(settleUntil([&] { return server->requests("GET", "/api/order/" + orderId).size() > reloads; }));
  settleFor(tablet::TabletOrder::kAlertDebounceMs + 200);
  EXPECT_EQ(tablet->closedOrderAlert(), nullptr) << "no closed-order alert over the guest's own receipt";
  EXPECT_EQ(topName(), "TabletOrderReceiptRoute");
  ASSERT_EQ(pax->frames().size(), 1) << "the card is charged once";
  EXPECT_TRUE(pax->frames()[0].contains(QByteArray::number(dueCents))) << "for what the order comes to";
  ASSERT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1) << "the payment is recorded once";
  EXPECT_FALSE(server->requests("POST", "/v2/payment/credit-card").first().json().value("signature", std::string()).empty());
  EXPECT_EQ(server->order(orderId)->value("orderStatus", ""), "paid");
  ASSERT_TRUE(settleUntil([] { return PaymentService::read()->journal().pending().isEmpty(); }))
      << "no approval left waiting";

  // The receipt: printed by the store server, then the thank-you page and home again.
  ASSERT_TRUE(settleUntil([&] { return shown("ReceiptPagePrint") != nullptr; }));
  shot("tablet_road_receipt");
  const qsizetype printsBefore = server->requests("POST", "/v2/order/print").size();
  ASSERT_TRUE(tapShown("ReceiptPagePrint"));
  ASSERT_TRUE(atPage("TabletOrderOrderCompleteRoute")) << topName().toStdString();
  ASSERT_TRUE(settleUntil([&] { return shown<QLabel>("OrderCompletePageReceiptLine") != nullptr; }));
  EXPECT_EQ(shown<QLabel>("OrderCompletePageReceiptLine")->text(), "Your order is complete. Please take your receipt.");
  EXPECT_EQ(shown<QLabel>("OrderCompletePageOrderNo")->text(), "Order #42");
  ASSERT_TRUE(settleUntil([&] { return server->requests("POST", "/v2/order/print").size() > printsBefore; }));
  settleFor(tablet::TabletOrderOrderCompletePage::kReturnMs + 100);
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  EXPECT_EQ(pax->frames().size(), 1) << "never charged again";
  EXPECT_EQ(decodeEscPos(packer.received()).count(EscPosEvent::Kind::cut), 1) << "the kitchen has its one ticket";
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
  EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty()) << "a paid order is never held";
  EXPECT_TRUE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty()) << "the order is let go";
  EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();

  // The next party: their order paid at the counter is closed elsewhere, and the tablet says so.
  ASSERT_TRUE(settleUntil([&] { return homeReady() && shown("TabletOrderHomePageStart") != nullptr; }));
  ASSERT_TRUE(tapShown("TabletOrderHomePageStart"));
  ASSERT_TRUE(settleUntil([&] { return shown<EnterGuestNumber>("EnterGuestNumber") != nullptr; }));
  shown<EnterGuestNumber>("EnterGuestNumber")->press(QStringLiteral("3"));
  tap(shown<EnterGuestNumber>("EnterGuestNumber"), "EnterGuestNumberConfirm");
  ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << topName().toStdString();
  const QString nextId = current()->id;
  ASSERT_NE(nextId, orderId);
  Json paidAtCounter = *server->order(nextId);
  paidAtCounter["orderStatus"] = "paid";
  server->putOrder(paidAtCounter);
  ASSERT_TRUE(UdpEventManager::handleFrame(orderSavedFrame(nextId)));
  ASSERT_TRUE(settleUntil([&] { return tablet->closedOrderAlert() != nullptr; })) << "an order paid elsewhere is still told";
}

}  // namespace
