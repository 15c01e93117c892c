// The payment page over a group's checks, store events, unrecorded approvals, whole-order discounts
// and a card payment on the customer's steps.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_test_support.h"

// A paid check of a split group: the page stays and shows the next open check of the group;
// the table is not offered for clearing while another check is open.
TEST_F(PaymentPageTest, APaidCheckOfAGroupMovesOnToTheNextOpenCheck) {
  FakePrinter front;
  useFront(front, "Home");
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(false, false, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("c1")));
  server->reply("GET", "/v2/order/split/g1",
                FakeReply::json(Json::array({_check("c1", "paid", 1, 12.5), _check("c2", "open", 2, 8.0), _check("c3", "open", 3, 5.0)})));
  // One check of the table is paid, the others are not.
  server->reply("GET", "/v2/order/party/c1",
                FakeReply::json(Json{{"id", "p1"}, {"orders", Json::array({Json{{"orderStatus", "paid"}}, Json{{"orderStatus", "seated"}}})}}));
  Json open = _payOrder("c1");
  open["orderGroupID"] = "g1";
  open["tableName"] = "T4";
  open["orderType"] = "stay";
  Json paid = _paidByCard("c1");
  paid["orderGroupID"] = "g1";
  paid["tableName"] = "T4";
  paid["orderType"] = "stay";
  server->putOrder(_payOrder("c2"));
  openPayment(open);
  ASSERT_TRUE(waitFor([&] { return page()->splitOrders()->state().size() == 3; }));
  storeAsksToFetch(paid);
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>()->findChild<QWidget*>("PaymentCompleteClearTable"), nullptr);
  press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/c2"));
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->id == "c2"; }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/payment");
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
}

// Store events and customer-window answers while the page is open: "ORDER" with "open" reloads
// and completes without printing; any other data goes home; a cancelled payment on the customer
// window says so.
TEST_F(PaymentPageTest, StoreEventsAndTheCustomerWindowEndOrCancelThePayment) {
  FakePrinter front;
  useFront(front, "Home");
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(true, true, 0);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  openPayment(_payOrder("o1"));
  server->putOrder(_paidInCash("o1"));
  storeEvent(events::kOrderOpen);
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  EXPECT_EQ(front.connectionCount(), 0) << "no drawer and no receipt";
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/unsent").isEmpty());

  openPayment(_payOrder("o2"));
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "cancel");
  ASSERT_TRUE(waitFor([&] { return alerts().contains(i18n("pos.paymentPage.transactionAborted")); }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/payment");
  CustomerFacingDisplayRelay::dispatchWindowMessage(9, "payment_complete");
  settle(200);
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>(), nullptr) << "another window's message is not this page's";
}

// A card sale the terminal approved but whose recording failed waits in the card-approval
// journal. When the customer window then says the payment is complete, the order the page
// reloads is still unpaid: the page sends the approval first and completes the order it pays,
// receipt included, instead of leaving the guest charged and the order open.
TEST_F(PaymentPageTest, AnApprovalTheStoreServerDidNotRecordIsSentAndItsOrderCompleted) {
  FakePrinter front;
  useFront(front, "Home");
  ASSERT_TRUE(openSignedIn());
  usePrinting(true, false, 3);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  openPayment(_payOrder("o1"));
  // The payment service is running (its start-up resend found nothing) when the approval lands.
  PaymentService::read();
  settle(200);
  ASSERT_TRUE(CardApprovalJournal().add(Json{{"POSReferenceNumber", "R1"}, {"invoiceId", "o1"}, {"status", "Approved"},
                                             {"totalAmount", 12.5}, {"paymentType", "credit"}}));
  // The store server holds the order unpaid until the approval is recorded.
  server->replyOnce("GET", "/api/order", FakeReply::json(_payOrder("o1")));
  server->replyOnce("GET", "/api/order", FakeReply::json(_payOrder("o1")));
  server->reply("GET", "/api/order", FakeReply::json(_paidByCard("o1")));
  server->reply("POST", "/v2/payment/credit-card", FakeReply::json(_paidByCard("o1")));
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "payment_complete");
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_TRUE(CardApprovalJournal().pending().isEmpty());
  ASSERT_TRUE(printQueued(front));
  EXPECT_EQ(printedAt(front).sales, 1);
}

// The order discount asks for the right its choice needs: a server without "discountAll" gets the
// passcode pad for "10% Off" and nothing is sent, but may give the employee discount. The
// surcharge goes on the order with the chosen preset.
TEST_F(PaymentPageTest, DiscountAndSurchargeGoOnTheWholeOrderWithTheirRights) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("2345"));
  const Json order = _payOrder("o1");
  server->reply("POST", "/api/order/discount", FakeReply::json(order));
  server->reply("POST", "/v2/order/surcharge", FakeReply::json(order));
  openPayment(order);
  const auto visibleView = [&]() -> DiscountSurchargeView* {
    for (auto* v : nav()->findChildren<DiscountSurchargeView*>())
      if (v->isVisible()) return v;
    return nullptr;
  };
  press(page()->middle(), "paymentAction_discount");
  ASSERT_TRUE(waitFor([&] { return visibleView() != nullptr; }));
  const auto presets = visibleView()->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(presets.isEmpty());
  QTest::mouseClick(presets.first(), Qt::LeftButton, {}, presets.first()->rect().center());
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  settle(50);
  EXPECT_TRUE(server->requests("POST", "/api/order/discount").isEmpty());
  nav()->popUntil([](Route* r) { return r->isPage(); });
  pump();

  press(page()->middle(), "paymentAction_discount");
  ASSERT_TRUE(waitFor([&] { return visibleView() && visibleView()->findChild<Button*>("DiscountSurchargeEmployeeButton"); }));
  Button* employee = visibleView()->findChild<Button*>("DiscountSurchargeEmployeeButton");
  QTest::mouseClick(employee, Qt::LeftButton, {}, employee->rect().center());
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/discount"));
  EXPECT_TRUE(server->last("POST", "/api/order/discount")->query("discount_name").value_or("").startsWith("Employee Discount"));

  signIn(staffWithPin("1234"));
  press(page()->middle(), "paymentAction_surcharge");
  ASSERT_TRUE(waitFor([&] { return visibleView() != nullptr; }));
  const auto surcharges = visibleView()->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(surcharges.isEmpty());
  QTest::mouseClick(surcharges.first(), Qt::LeftButton, {}, surcharges.first()->rect().center());
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/surcharge"));
  EXPECT_NE(server->last("POST", "/v2/order/surcharge")->json().dump().find("Large Party 18%"), std::string::npos);
}

// A card payment handed to the customer on this screen (a MagTek reader set to "Current
// Screen"): the card tender opens the customer's steps, the charge with its tip is recorded,
// the signature stored, "Print" chosen; the route answers true and the page completes the
// order and prints the sales receipt.
TEST_F(PaymentPageTest, ACardPaymentOnTheCustomersStepsPrintsTheChosenReceipt) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  usePrinting(true, true, 3);
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("magtek");
  setting.paymentSetting.magtekSetting = QStringLiteral("Current Screen");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  auto terminal = std::make_shared<ScriptedTerminal>();
  terminal->answers = {ScriptedTerminal::approval(14.5, 2)};
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    o["paymentList"].push_back(Json{{"paymentType", "credit"}, {"paidAmount", body["totalAmount"]},
                                    {"tipsAmount", body["tipAmount"]}, {"posReferenceNumber", body["POSReferenceNumber"]}});
    o["tipsAmount"] = body["tipAmount"];
    o["balanceAmount"] = 0.0;
    o["orderStatus"] = "paid";
    return std::nullopt;
  });
  server->reply("POST", "/v2/creditcard/signature", FakeReply::json(Json::object()));
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  openPayment(_payOrder("o1"));
  press(page(), "PaymentButton3");
  advance(300, 10);
  const auto customer = [&]() -> CustomerFacingPage* {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CustomerFacingPage*>(top->widget()) : nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return customer() != nullptr; }, 8000));
  // A custom tip of 2.00, then Done.
  QWidget* step = customer()->currentStep();
  QTest::keyClicks(step->findChild<QLineEdit*>("CustomTipField"), "200");
  advance(400, 10);
  press(step, "TipSelectionDone");
  advance(300, 10);
  ASSERT_TRUE(waitFor([&] { return customer() && qobject_cast<SignaturePage*>(customer()->currentStep()); }, 10000));
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 12.5);
  EXPECT_DOUBLE_EQ(terminal->sales[0].tip.value_or(0), 2.0);
  EXPECT_DOUBLE_EQ(server->last("POST", "/v2/payment/credit-card")->json()["tipAmount"].get<double>(), 2.0);
  auto* pad = customer()->currentStep()->findChild<SignaturePad*>();
  ASSERT_NE(pad, nullptr);
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 40));
  QTest::mouseMove(pad, QPoint(120, 60));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(120, 60));
  press(customer()->currentStep(), "SignatureDone");
  advance(300, 10);
  ASSERT_TRUE(waitFor([&] { return customer() && qobject_cast<ReceiptSelectionPage*>(customer()->currentStep()); }));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature"));
  press(customer()->currentStep(), "ReceiptButton-Print");
  advance(CompletePage::kDismissMs + 200, 50);
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  EXPECT_GE(printedAt(front).sales, 1) << "the sales receipt the guest chose";
  PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
  advance(400, 50);
}
