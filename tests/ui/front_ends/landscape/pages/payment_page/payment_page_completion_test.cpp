// The payment page's completion: promotion codes refused, print and split by taps, the completion
// prints and runs once, and where the page goes after the payment.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_test_support.h"

#include "services/theme_service/theme_utils.h"
#include "ui/runtime/theme_scope.h"

// A refused promotion code shows the store server's reason.
TEST_F(PaymentPageTest, ARefusedPromotionCodeShowsTheStoreServersReason) {
  ASSERT_TRUE(openSignedIn());
  server->reply("POST", "/v2/promotion", FakeReply::text("Code expired", 400));
  openPayment(_payOrder("o1"));
  press(page()->middle(), "paymentAction_promoCode");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  dialogOf<TextInputDialog>()->field()->setText("OLD5");
  press(dialogOf<TextInputDialog>(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return alerts().contains("Code expired"); })) << alerts().join("|").toStdString();
}

// Two taps on "print check" while the store server is slow to note the request print one check
// and note it once; the button works again after the answer, also in the column drawn anew.
TEST_F(PaymentPageTest, TwoTapsOnPrintCheckPrintOneCheck) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200).after(600));
  openPayment(_payOrder("o1"));
  press(page()->middle(), "paymentAction_printCheck");
  press(page()->middle(), "paymentAction_printCheck");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  ASSERT_TRUE(printQueued(front));
  settle(800);
  EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 1);
  EXPECT_EQ(front.connectionCount(), 1) << "one check";

  // A redraw of the column (a new theme) while the next print runs: its button waits as well.
  QPointer<PaymentPageMiddle> first = page()->middle();
  press(first, "paymentAction_printCheck");
  AppTheme other = ThemeUtils::getPosTheme();
  other.colorScheme.surfaceContainer = QColor(0x12, 0x34, 0x56).rgba();
  ThemeScope::set(root, other);
  ASSERT_TRUE(waitFor([&] { return page()->middle() && page()->middle() != first; }));
  press(page()->middle(), "paymentAction_printCheck");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested", 2));
  ASSERT_TRUE(printQueued(front));
  settle(800);
  EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 2);
  EXPECT_EQ(front.connectionCount(), 2);
}

// Print, split and undo split by taps: a fully sent check prints at the sales printer and is
// marked requested; split opens "/split-check"; undoing a group with a paid check is refused,
// otherwise the check with the lowest group number is locked and takes the others in.
TEST_F(PaymentPageTest, PrintSplitAndUndoSplitByTaps) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  openPayment(_payOrder("o1"));
  press(page()->middle(), "paymentAction_printCheck");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  ASSERT_TRUE(printQueued(front));
  ASSERT_TRUE(front.waitForClosed(1));
  EXPECT_GT(linesWith(receiptLines(front), "#31"), 0) << receiptLines(front).join("\n").toStdString();

  press(page()->middle(), "paymentAction_split");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/split-check"; }));
  nav()->pop();
  pump();

  // A group with a paid check cannot be undone.
  server->reply("GET", "/v2/order/split/g1", FakeReply::json(Json::array({_check("c1", "paid", 1, 10.0), _check("c2", "open", 2, 12.5)})));
  Json grouped = _payOrder("c2");
  grouped["orderGroupID"] = "g1";
  nav()->pop();
  pump();
  openPayment(grouped);
  ASSERT_TRUE(waitFor([&] { return page()->middle()->shownActions().contains("undoSplit"); }));
  press(page()->middle(), "paymentAction_undoSplit");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains(i18n("reopenOrderToContinue")); }));
  EXPECT_TRUE(server->requests("POST", "/v2/order/combine").isEmpty());

  // Of two checks with the same lowest number, the later one takes the group in.
  server->reply("GET", "/v2/order/split/g1",
                FakeReply::json(Json::array({_check("c1", "open", 2, 10.0), _check("c2", "open", 1, 12.5), _check("c3", "open", 1, 3.0)})));
  server->putOrder(_payOrder("c3"));
  server->reply("POST", "/v2/order/combine", FakeReply::json(_payOrder("c3")));
  nav()->popUntil([](Route* r) { return r->isPage(); });
  spawn(page()->fetchSplitOrders(), page());
  ASSERT_TRUE(waitFor([&] { return page()->splitOrders()->state().size() == 3; }));
  pump();
  server->clearRequests();
  press(page()->middle(), "paymentAction_undoSplit");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/combine"));
  EXPECT_EQ(server->requests("GET", "/api/order/lock/c3").size(), 1);
  EXPECT_TRUE(server->requests("GET", "/api/order/lock/c2").isEmpty());
  const Json ids = server->last("POST", "/v2/order/combine")->json();
  EXPECT_NE(ids.dump().find("c1"), std::string::npos) << ids.dump();
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/order/split/*"));
}

// What the completion prints, by the store's printer settings, as decoded at the fake printer:
// the sales receipt (with or without the card block) and the separate card copies.
TEST_F(PaymentPageTest, TheCompletionPrintsByThePrinterSettings) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array({_cardTransaction()})));
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  const struct {
    const char* name;
    bool autoSales, ccInSales;
    qint64 action;
    bool ccInMerchant, ccInCustomer;
    int sales, cardCopies, customerCopies;
  } rows[] = {
      // The print services print the sales receipt once per card copy when it carries the block.
      {"sales receipts with the card block, no card copies", true, true, 0, false, false, 2, 0, 0},
      {"sales receipt, then both card copies", true, false, 0, false, false, 1, 2, 1},
      {"no sales receipt; customer copy only", false, false, 1, false, false, 0, 1, 1},
      {"merchant copy only", false, false, 2, false, false, 0, 1, 0},
      {"no card copies at all", false, true, 3, false, false, 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    usePrinting(row.autoSales, row.ccInSales, row.action, row.ccInMerchant, row.ccInCustomer);
    const int before = front.connectionCount();
    openPayment(_payOrder("o1"));
    storeAsksToFetch(_paidByCard("o1"));
    answerCompleteDialog("PaymentCompleteDone");
    ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
    ASSERT_TRUE(printQueued(front));
    const Printed printed = printedAt(front, before);
    EXPECT_EQ(printed.sales, row.sales);
    EXPECT_EQ(printed.cardCopies, row.cardCopies);
    EXPECT_EQ(printed.customerCopies, row.customerCopies);
    EXPECT_EQ(printed.drawers, 0) << "a card payment opens no drawer";
  }
}

// A cash payment: the drawer opens, unsent lines go to the kitchen, the receipt prints; a second
// trigger while the completion runs (the customer window's answer for the same payment) and a
// third after it print nothing more and open no second drawer or dialog. With the customer's
// no-receipt choice nothing prints but the drawer still opens.
TEST_F(PaymentPageTest, ACompletionRunsOncePerPaidOrder) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(true, true, 0);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidInCash("o1")));
  server->reply("GET", "/api/order/schedule", FakeReply::empty(404).after(300));
  openPayment(_payOrder("o1"));
  storeAsksToFetch(_paidInCash("o1"));
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "payment_complete");
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  Printed printed = printedAt(front);
  EXPECT_EQ(printed.sales, 1);
  EXPECT_EQ(printed.drawers, 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1) << "home unlocks the order";
  EXPECT_EQ(onScreen(), nullptr);

  // The customer asked for no receipt.
  const int before = front.connectionCount();
  server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
  openPayment(_payOrder("o2"));
  advance(PaymentPage::kNoReceiptResetMs + 10, 10);
  AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->setIsNoReceipt(true);
  storeAsksToFetch(_paidInCash("o2"));
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  printed = printedAt(front, before);
  EXPECT_EQ(printed.sales, 0);
  EXPECT_EQ(printed.drawers, 1);
  // Every print ends its connection (the drawer's after the printer's 300-ms pause on the
  // program's clock) before the printer goes away with the test.
  advance(400, 50);
  EXPECT_TRUE(front.waitForClosed(front.connectionCount()));
}

// After the dialog the page goes on by the terminal's "destinationAfterOrder"; "print" prints the
// receipt once more first.
TEST_F(PaymentPageTest, AfterThePaymentThePageGoesOnByTheTerminalSetting) {
  FakePrinter front;
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(false, false, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  server->reply("POST", "/api/order", FakeReply::json(_payOrder("n1")));
  const struct {
    const char* name;
    QString destination;
    QString orderType;
    QString button;
    QStringList pages;
    int unlocks;
    int creates;
    int receipts;
  } rows[] = {
      {"home", "Home", "to go", "PaymentCompleteDone", {"MainRoute"}, 1, 0, 0},
      {"a delivery goes to the customer page", "New Order", "delivery", "PaymentCompleteDone",
       {"MainRoute", "CustomerInfoRoute"}, 1, 0, 0},
      {"back to the page before order entry", "Previous Page", "to go", "PaymentCompleteDone", {"MainRoute"}, 1, 0, 0},
      // Last: the order entry it opens releases its order when it is closed.
      {"a new order of the same type on order entry", "New Order", "to go", "PaymentCompletePrint",
       {"MainRoute", "TakingOrderRoute"}, 0, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    useFront(front, row.destination);
    const int before = front.connectionCount();
    server->clearRequests();
    Json open = _payOrder("o1");
    open["orderType"] = row.orderType.toStdString();
    Json paid = _paidByCard("o1");
    paid["orderType"] = row.orderType.toStdString();
    openPayment(open);
    storeAsksToFetch(paid);
    answerCompleteDialog(row.button);
    ASSERT_TRUE(waitFor([&] { return pageNames() == row.pages; }, 8000)) << pageNames().join(",").toStdString();
    ASSERT_TRUE(printQueued(front));
    EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), row.unlocks);
    EXPECT_EQ(server->requests("POST", "/api/order").size(), row.creates);
    EXPECT_EQ(printedAt(front, before).sales, row.receipts);
    if (row.creates) {
      EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), row.orderType);
      EXPECT_TRUE(onScreen() && onScreen()->id == "n1");
    }
    if (row.creates) break;
    nav()->popUntil([](Route* r) { return r->name() == "MainRoute"; });
    pump();
  }
}

// The store says the order is settled ("open" order event, a completion without printing) before
// the customer window's "payment_complete": the later full completion still opens the drawer,
// sends the unsent lines and prints the receipt, once, and one dialog shows.
TEST_F(PaymentPageTest, ACompletionWithoutPrintingDoesNotStopTheFullOne) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  usePrinting(true, true, 0);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidInCash("o1")));
  server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
  openPayment(_payOrder("o1"));
  server->putOrder(_paidInCash("o1"));
  page()->orderStatusChangedEvent("open");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/unsent").isEmpty()) << "the quiet completion sends nothing";
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "payment_complete");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/unsent", 1, 8000)) << "the full completion was stopped";
  ASSERT_TRUE(waitFor([&] { return printQueued(front) && printedAt(front).sales >= 1; }, 8000)) << "no receipt";
  settle(300);
  ASSERT_TRUE(printQueued(front));
  const Printed printed = printedAt(front);
  EXPECT_EQ(printed.sales, 1);
  EXPECT_EQ(printed.drawers, 1);
  int dialogs = 0;
  for (Route* r : nav()->stack()) dialogs += qobject_cast<PaymentCompleteDialog*>(r->widget()) != nullptr;
  EXPECT_EQ(dialogs, 1);
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), 1);
  advance(400, 50);
  EXPECT_TRUE(front.waitForClosed(front.connectionCount()));
}

// A check the sales printer does not take (its printer has no sales layout) is said so with the
// printer's name, is not marked requested, and prints from "Print Again" once the printer can.
TEST_F(PaymentPageTest, ACheckThatDidNotPrintIsSaidSoAndPrintedAgain) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  Json data = payload();
  for (Json& printer : data["printers"])
    if (printer["id"] == "demo-receipt") printer["virtualReceiptID"] = "vr-nowhere";
  useStore(data);
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  openPayment(_payOrder("o1"));
  press(page()->middle(), "paymentAction_printCheck");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "PrintFailedDialog"; }, 8000));
  QStringList texts;
  for (auto* label : topDialog()->widget()->findChildren<QLabel*>()) texts.append(label->text());
  EXPECT_TRUE(texts.join('\n').contains("The check did not print on Front Counter Receipt")) << texts.join('|').toStdString();
  screenshot(window.get(), "payment_page_check_not_printed");
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/party/check-requested").isEmpty()) << "marked requested without a check";
  EXPECT_EQ(front.connectionCount(), 0);

  useStore(payload());
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  ASSERT_TRUE(printQueued(front));
  EXPECT_EQ(front.connectionCount(), 1);
  EXPECT_FALSE(topDialog() && topDialog()->name() == "PrintFailedDialog");
}

// The receipt after a payment that the sales printer does not take is said so before the
// payment-complete dialog; closing it goes on to the dialog, the payment stays complete.
TEST_F(PaymentPageTest, AReceiptThatDidNotPrintAfterAPaymentIsSaidSo) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  Json data = payload();
  data["printerSetting"]["autoSalesReceipt"] = true;
  data["printerSetting"]["ccInSalesReceipt"] = true;
  data["printerSetting"]["ccReceiptPrintAction"] = 0;
  for (Json& printer : data["printers"])
    if (printer["id"] == "demo-receipt") printer["virtualReceiptID"] = "vr-nowhere";
  useStore(data);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidInCash("o1")));
  server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
  openPayment(_payOrder("o1"));
  storeAsksToFetch(_paidInCash("o1"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "PrintFailedDialog"; }, 8000));
  QStringList texts;
  for (auto* label : topDialog()->widget()->findChildren<QLabel*>()) texts.append(label->text());
  EXPECT_TRUE(texts.join('\n').contains("The receipt did not print on Front Counter Receipt")) << texts.join('|').toStdString();
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>(), nullptr) << "the dialog waits for the staff's word";
  tap(topDialog()->widget(), "TwoChoiceDialogSecond");
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  advance(400, 50);
  EXPECT_TRUE(front.waitForClosed(front.connectionCount()));
}
