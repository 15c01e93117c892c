// The hand-held payment page by taps against the fake store server: cash with change, the
// tender guard, a card sale to settle before cash, a split check paid invoice by invoice through the carousel, the complete
// dialog's ways on, and the tender and cash-price amounts.
#include "ui/front_ends/handheld/pages/handheld_payment_test_support.h"

#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"
#include "services/store/payment/payment_service.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"

namespace handpos {

// 20.00 handed over for 12.52: the amount typed is paid, the change shows, the lines go to the
// kitchen, and "done" clears the table, releases the order and leaves only the dine-in page.
TEST_F(HandheldPaymentTest, ACashPaymentWithChangeEndsOnTheDineInPage) {
  useAutoCleanTable(true);
  PaymentPage* payment = openPayment(_hhOrder("o1", 12.52, "new"));
  ASSERT_NE(payment, nullptr);
  PaymentPageBottom* bottom = payment->bottom();
  // A check of one invoice: no chips.
  EXPECT_EQ(payment->paymentInfo()->findChild<PaymentPageSuborder*>(), nullptr);
  EXPECT_FALSE(payment->showsPaidStamp());
  EXPECT_EQ(bottom->amountText(), QString());
  EXPECT_EQ(bottom->findChild<QLineEdit*>("PaymentPageBottomAmountField")->placeholderText(), QStringLiteral("$12.52"));
  for (const char* k : {"2", "0", "00"}) key(payment, k);
  EXPECT_EQ(bottom->amountText(), QStringLiteral("$ 20.00"));
  screenshot(window.get(), "handheld_payment_cash_typed");

  tap(bottom, "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  EXPECT_EQ(paid(), QList<double>{20.0});
  PaymentPagePaymentCompleteDialog* dialog = completeDialog();
  ASSERT_TRUE(waitFor([&] { return labelText(dialog, "PaymentCompleteDialog_change") == QStringLiteral("$7.48"); }));
  EXPECT_EQ(labelText(dialog, "PaymentCompleteDialog_total"), QStringLiteral("$12.52"));
  EXPECT_EQ(labelText(dialog, "PaymentCompleteDialog_paymentType"), QStringLiteral("Cash"));
  EXPECT_EQ(dialog->shownButtons(), (QStringList{"print", "done"}));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  EXPECT_TRUE(waitFor([&] { return payment->showsPaidStamp(); }));
  settle(300);
  screenshot(window.get(), "handheld_payment_complete");

  tap(dialog, "PaymentCompleteDialog_done");
  ASSERT_TRUE(waitFor([&] { return pagePaths() == QStringList{"/dine-in"}; }, 8000)) << pagePaths().join(",").toStdString();
  EXPECT_EQ(server->requests("POST", "/v2/party/clear").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1) << "sent once";
}

// A second tap on any tender while the first payment is on its way charges nothing more; the
// balance box empties the field and an empty field pays the balance.
TEST_F(HandheldPaymentTest, ASecondTapWhileATenderRunsChargesNothingMore) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  server->replyOnce("POST", "/v2/payment/cash", FakeReply::json(_hhOrder("o1")).after(500));
  PaymentPageBottom* bottom = payment->bottom();
  key(payment, "5");
  tap(bottom, "PaymentPageBottomBalance");
  EXPECT_EQ(bottom->amountText(), QString());
  tap(bottom, "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return bottom->tenderAction()->isRunning(); }));
  tap(bottom, "PaymentPageBottomCashButton");
  tap(bottom, "PaymentPageBottomTender0");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  settle(300);
  const QList<FakeRequest> cash = server->requests("POST", "/v2/payment/cash");
  ASSERT_EQ(cash.size(), 1);
  EXPECT_EQ(cash.first().query("paid_amount"), QStringLiteral("12.52"));
}

// A payment the store refuses shows its words and no complete dialog.
TEST_F(HandheldPaymentTest, ARefusedCashPaymentShowsNoCompleteDialog) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  server->reply("POST", "/v2/payment/cash", FakeReply::text("Drawer closed", 400));
  tap(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/cash"));
  settle(500);
  EXPECT_EQ(completeDialog(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_EQ(TakingOrder::read()->state()->orderStatus, QStringLiteral("open"));
  // One refusal, one alert to dismiss (the HTTP layer's and the payment's are the same one).
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }, 15000));
  settle(300);
  EXPECT_EQ(failedAlerts().size(), 1) << failedAlerts().join(" | ").toStdString();
}

// A card sale of the order the terminal did not confirm: Cash shows the sale to settle (the
// dialog the card button shows) instead of taking cash on a card that may be charged; Close
// leaves the sale and takes nothing.
TEST_F(HandheldPaymentTest, CashShowsACardSaleTheTerminalDidNotConfirmToSettle) {
  PaymentService::defineProvider();  // as the program declares it at its start
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const PaymentService::OpenedSale sale =
      run(payments->openCardSale(*TakingOrder::read()->state(), QStringLiteral("REF-1"), 12.52, 0, QStringLiteral("pax")));
  ASSERT_TRUE(sale.started());
  auto closing = [](QCoro::Task<> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  };
  ASSERT_TRUE(run(closing(payments->closeCardSale(sale, PaymentResult::notConfirmed()))));
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));

  tap(payment->bottom(), "PaymentPageBottomCashButton");
  const auto settleDialog = [&]() -> UnconfirmedSaleDialog* {
    for (auto* dialog : window->findChildren<UnconfirmedSaleDialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return settleDialog() != nullptr; }, 10000)) << failedAlerts().join(" | ").toStdString();
  screenshot(window.get(), "handheld_payment_cash_sale_to_settle");
  tap(settleDialog(), "UnconfirmedSaleDialogClose");
  ASSERT_TRUE(waitFor([&] { return settleDialog() == nullptr; }, 10000));
  settle(300);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/cash").isEmpty()) << "no cash on a card that may be charged";
  EXPECT_EQ(completeDialog(), nullptr);
  int open = 0;
  for (const Json& entry : run(payments->inFlightFor("o1"))) open += entry.contains("stage") ? 1 : 0;
  EXPECT_EQ(open, 1) << "Close leaves it";
}

// A check split in two: the page opens on the first invoice, pays it, "next payment" moves the
// carousel to the open one; swiping back shows the first invoice again, still paid.
TEST_F(HandheldPaymentTest, ASplitCheckIsPaidInvoiceByInvoiceThroughTheCarousel) {
  useAutoCleanTable(false);
  Json first = _hhOrder("c1", 10.00);
  Json second = _hhOrder("c2", 6.00);
  for (Json* o : {&first, &second}) {
    (*o)["orderGroupID"] = "g1";
    (*o)["orderGroupParent"] = "31";
  }
  first["orderGroupSequenceNumber"] = 1;
  second["orderGroupSequenceNumber"] = 2;
  _group = {"c1", "c2"};
  server->putOrder(first);
  PaymentPage* payment = openPayment(second);  // opened for the second: it switches to the first
  ASSERT_NE(payment, nullptr);
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->id == QStringLiteral("c1"); }));
  PaymentPagePaymentInfo* info = payment->paymentInfo();
  ASSERT_TRUE(waitFor([&] { return info->carouselOrders().size() == 2 && info->carousel() && info->carousel()->page() == 0; }));
  EXPECT_NE(info->findChild<PaymentPageSuborder*>("PaymentPageSuborder1"), nullptr);
  EXPECT_EQ(PaymentPageSuborder::numberText(info->carouselOrders()[1]), QStringLiteral("31-2"));
  screenshot(window.get(), "handheld_payment_split");

  ASSERT_TRUE(waitFor([&] { return payment->bottom()->objectName() == QStringLiteral("c1-PaymentPageBottom"); }));
  tap(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  EXPECT_EQ(completeDialog()->shownButtons(), (QStringList{"print", "nextPayment"}));
  tap(completeDialog(), "PaymentCompleteDialog_nextPayment");
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->id == QStringLiteral("c2"); }, 8000));
  ASSERT_TRUE(waitFor([&] { return payment->bottom() && payment->bottom()->objectName() == QStringLiteral("c2-PaymentPageBottom"); }));
  EXPECT_EQ(payment->bottom()->amountText(), QString());
  ASSERT_TRUE(waitFor([&] { return info->carousel() && info->carousel()->page() == 1 && info->selectedIndex() == 1; }));
  EXPECT_EQ(payment->subOrders()->state().size(), 2);

  // A swipe to the first invoice makes it the order on screen; it shows as paid.
  InvoiceCarousel* carousel = info->carousel();
  const QPoint from(carousel->width() / 2 - carousel->width() / 3, carousel->height() / 2);
  const QPoint to(carousel->width() / 2 + carousel->width() / 3, carousel->height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, from, carousel->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent move(QEvent::MouseMove, to, carousel->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, to, carousel->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(carousel, &press);
  QCoreApplication::sendEvent(carousel, &move);
  QCoreApplication::sendEvent(carousel, &release);
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->id == QStringLiteral("c1"); }, 8000));
  EXPECT_TRUE(waitFor([&] { return payment->showsPaidStamp(); }));

  // Back to the open one by its chip, and paid in full: both paid, the table may be kept.
  ASSERT_TRUE(waitFor([&] { return info->findChild<PaymentPageSuborder*>("PaymentPageSuborder1") != nullptr; }));
  tap(info, "PaymentPageSuborder1");
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->id == QStringLiteral("c2") && payment->bottom() &&
                                   payment->bottom()->objectName() == QStringLiteral("c2-PaymentPageBottom"); }, 8000));
  settle(100);
  tap(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  EXPECT_EQ(completeDialog()->shownButtons(), (QStringList{"print", "dontClearTable", "clearTable"}));
  tap(completeDialog(), "PaymentCompleteDialog_dontClearTable");
  ASSERT_TRUE(waitFor([&] { return pagePaths() == QStringList{"/dine-in"}; }, 8000));
  EXPECT_TRUE(server->requests("POST", "/v2/party/clear").isEmpty());
  EXPECT_EQ(paid(), (QList<double>{10.0, 6.0}));
}

// Back from a payment page opened over the main menu goes to the dine-in page and releases the
// order; over any other page it returns there with the order kept.
TEST_F(HandheldPaymentTest, BackGoesByThePreviousRoute) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  payment->onBack();
  ASSERT_TRUE(waitFor([&] { return topPath() == QStringLiteral("/dine-in"); }));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_TRUE(waitFor([&] { return TakingOrder::read()->state() == nullptr; }));

  server->clearRequests();
  spawn(TakingOrder::read()->subscribeToOrder("o1"), nullptr);
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state() != nullptr; }));
  nav()->pushNamed("/orders");
  ASSERT_TRUE(waitForPage("/orders"));
  nav()->pushNamed("/payment");
  ASSERT_TRUE(waitForPage("/payment"));
  page<PaymentPage>()->onBack();
  ASSERT_TRUE(waitForPage("/orders"));
  settle(200);
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
  EXPECT_NE(TakingOrder::read()->state(), nullptr);
}

// The amount field by the pad's keys: digits come in from the right, backspace drops the last
// digit but never empties the field, and an amount of 13 whole-dollar digits is refused.
TEST_F(HandheldPaymentTest, ThePadEntersTheAmountCentsFirst) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  const struct {
    const char* name;
    std::vector<const char*> keys;
    QString shown;
  } rows[] = {
      {"1, 2, 3 then 5", {"1", "2", "3", "5"}, "$ 12.35"},
      {"1, 2, 3 then 00", {"1", "2", "3", "00"}, "$ 123.00"},
      {"backspace drops the last digit", {"1", "2", "3", "5", "backspace"}, "$ 1.23"},
      {"backspace stops at 0.00", {"5", "backspace", "backspace"}, "$ 0.00"},
      {"thousands grouped", {"1", "2", "3", "4", "5", "6"}, "$ 1,234.56"},
      {"12 whole digits taken, a 13th refused", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "00", "5"},
       "$ 123,456,789,012.00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    tap(payment->bottom(), "PaymentPageBottomBalance");
    EXPECT_EQ(payment->bottom()->amountText(), QString());
    for (const char* k : row.keys) key(payment, k);
    EXPECT_EQ(payment->bottom()->amountText(), row.shown);
    EXPECT_EQ(payment->bottom()->findChild<QLineEdit*>("PaymentPageBottomAmountField")->text(), row.shown);
  }
}

// With $ 0.00 in the field the cash button pays the balance; an order another terminal has
// just paid is refused before any payment.
TEST_F(HandheldPaymentTest, TheMethodButtonsPayTheBalanceAndRefuseAnOrderPaidElsewhere) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  for (const char* k : {"5", "backspace"}) key(payment, k);
  ASSERT_EQ(payment->bottom()->amountText(), QStringLiteral("$ 0.00"));
  Json paidElsewhere = _hhOrder("o1");
  paidElsewhere["orderStatus"] = "paid";
  // The order this hand-held holds, read again at the tap, as the store has it now.
  server->replyOnce("GET", "/api/order", FakeReply::json(paidElsewhere));
  tap(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return toast() == QStringLiteral("Order has been paid!"); }));
  EXPECT_TRUE(waitFor([&] { return payment->showsPaidStamp(); })) << "the order on screen shows it paid";
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/cash").isEmpty());

  tap(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  EXPECT_EQ(server->last("POST", "/v2/payment/cash")->query("paid_amount"), QStringLiteral("12.52"));
}

// With the store's cash discount of 3 % the first tile offers the cash price and pays it; once
// the order has a payment the tile gives way to "...".
TEST_F(HandheldPaymentTest, TheCashDiscountTilePaysTheCashPrice) {
  Json data = demoPayload();
  data["tipsSetting"]["paymentAdjustmentType"] = 1;
  data["tipsSetting"]["cashDiscountFlag"] = 0;
  data["tipsSetting"]["cashDiscountValue"] = 3;
  server->reply("GET", "/api/data", FakeReply::json(data));
  Json order = _hhOrder("o1", 54.44);
  order["subtotalAmount"] = 50.00;
  order["taxList"] = Json::array({Json{{"name", "Sales Tax"}, {"taxRate", 8.875}, {"taxAmount", 4.44}}});
  PaymentPage* payment = openPayment(order);
  ASSERT_NE(payment, nullptr);
  ASSERT_TRUE(waitFor([&] { return payment->bottom()->findChild<QPushButton*>("PaymentPageBottomCashDiscount") != nullptr; }));
  EXPECT_EQ(payment->bottom()->findChild<QPushButton*>("PaymentPageBottomCashDiscount")->text(),
            QStringLiteral("Cash Discount\n$52.81"));
  screenshot(window.get(), "handheld_payment_cash_discount");
  server->replyOnce("POST", "/v2/payment/cash", FakeReply::text("Drawer closed", 400));
  tap(payment->bottom(), "PaymentPageBottomCashDiscount");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/cash"));
  EXPECT_EQ(server->last("POST", "/v2/payment/cash")->query("paid_amount"), QStringLiteral("52.81"));
  EXPECT_EQ(payment->bottom()->amountText(), QStringLiteral("$ 52.81"));

  // A partial payment: the tile is gone.
  Json partly = order;
  partly["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 10.0}}});
  partly["balanceAmount"] = 44.44;
  server->putOrder(partly);
  spawn(TakingOrder::read()->getOrderFromVesk(), nullptr);
  ASSERT_TRUE(waitFor([&] { return payment->bottom() && payment->bottom()->findChild<QPushButton*>("PaymentPageBottomTenderNone"); }));
  EXPECT_EQ(payment->bottom()->findChild<QPushButton*>("PaymentPageBottomCashDiscount"), nullptr);
}

// The tip pop-up on the order on screen, by taps: it starts on the store's default suggestion
// in percent mode and confirms a percentage of the subtotal (the store takes tips before tax)
// rounded to cents; a suggestion's chip closes it at once with that tip.
TEST_F(HandheldPaymentTest, TheTipPopupStartsOnTheDefaultAndConfirmsDollars) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  for (const bool chip : {false, true}) {
    SCOPED_TRACE(chip ? "a suggestion's chip" : "confirm");
    std::optional<double> tip;
    bool closed = false;
    spawn(HandposTipsPopup::show(payment), payment, [&](std::optional<double> value) {
      tip = value;
      closed = true;
    });
    ASSERT_TRUE(waitFor([&] { return nav()->top() && qobject_cast<HandposTipsPopup*>(nav()->top()->widget()); }));
    auto* popup = qobject_cast<HandposTipsPopup*>(nav()->top()->widget());
    EXPECT_FALSE(popup->amountMode());
    EXPECT_EQ(popup->valueText(), QStringLiteral("18.00%"));  // the store's second suggestion
    const QList<TipSelection> offered = TipSelect::read()->state();
    ASSERT_FALSE(offered.isEmpty());
    if (chip) {
      tap(popup, "NumberInputPopupTip0");
    } else {
      screenshot(window.get(), "handheld_tip_popup");
      tap(popup, "NumberInputPopupConfirm");
    }
    ASSERT_TRUE(waitFor([&] { return closed; }));
    ASSERT_TRUE(tip.has_value());
    EXPECT_DOUBLE_EQ(*tip, chip ? offered.first().tip : 2.07);  // 18 % of 11.50
  }
}

// Which buttons the complete dialog offers, as the invoices and the store setting stand.
TEST_F(HandheldPaymentTest, TheCompleteDialogsButtonMatrix) {
  const auto invoices = [](std::initializer_list<const char*> statuses) {
    QList<SimpleOrder> list;
    for (const char* s : statuses) {
      SimpleOrder o;
      o.id = QString("i%1").arg(list.size());
      o.orderStatus = QString::fromLatin1(s);
      list.append(o);
    }
    return list;
  };
  const struct {
    const char* name;
    QList<SimpleOrder> list;
    bool noReceipt;
    std::optional<bool> autoClean;
    QStringList buttons;
  } rows[] = {
      {"all paid, auto clean", invoices({"paid"}), false, true, {"print", "done"}},
      {"all paid, no auto clean", invoices({"paid", "paid"}), false, false, {"print", "dontClearTable", "clearTable"}},
      {"all paid, no setting", invoices({"paid"}), false, std::nullopt, {"print", "dontClearTable", "clearTable", "done"}},
      {"one still open", invoices({"paid", "open"}), false, true, {"print", "nextPayment"}},
      {"partly paid, no receipt", invoices({"open"}), true, true, {"nextPayment"}},
      {"a voided invoice", invoices({"paid", "void"}), false, true, {"print"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PaymentPagePaymentCompleteDialog::buttonsFor(row.list, row.noReceipt, row.autoClean), row.buttons);
  }
  Order o;
  EXPECT_EQ(PaymentPagePaymentCompleteDialog::paymentTypeText(o), QStringLiteral("Free"));
  o.paymentList.append(PaymentDetail{});
  o.paymentList.last().paymentType = "credit";
  EXPECT_EQ(PaymentPagePaymentCompleteDialog::paymentTypeText(o), QStringLiteral("Credit"));
}

// The suggested cash tenders and the cash price, in cents.
TEST_F(HandheldPaymentTest, TheTenderSuggestionsAndTheCashPrice) {
  const struct {
    double balance;
    QList<qint64> dollars;
  } tenders[] = {{23.40, {24, 25, 30, 40, 50}}, {20.00, {20, 50, 100}}, {123.01, {124, 125, 130, 140, 150}}, {0, {0}}};
  for (const auto& row : tenders) {
    SCOPED_TRACE(row.balance);
    Order o;
    o.balanceAmount = row.balance;
    QList<qint64> cents;
    for (qint64 d : row.dollars) cents << d * 100;
    EXPECT_EQ(PaymentPageBottom::getTenderSelections(o), cents);
  }
  Order deposit;
  deposit.orderType = "open";
  deposit.depositAmount = 100;
  deposit.paidAmount = 30;
  deposit.balanceAmount = 5;
  EXPECT_EQ(PaymentPageBottom::getTenderSelections(deposit), (QList<qint64>{7000, 8000, 10000}));

  const struct {
    const char* name;
    qint64 flag;
    double value;
    double subtotal, total;
    QList<std::pair<const char*, double>> taxes;
    qint64 cents;
  } prices[] = {
      {"3 % of the subtotal and its tax", 0, 3, 50.00, 54.44, {{"Sales Tax", 8.875}}, 5281},
      {"a service tax keeps its amount", 0, 3, 50.00, 54.44, {{"Service Tax", 8.875}}, 5294},
      {"a fixed 2.00 and its tax", 1, 2, 50.00, 54.44, {{"Sales Tax", 8.875}}, 5226},
      {"a discount above the total", 1, 80, 50.00, 54.44, {{"Sales Tax", 8.875}}, 0},
  };
  for (const auto& row : prices) {
    SCOPED_TRACE(row.name);
    Order o;
    o.subtotalAmount = row.subtotal;
    o.totalAmount = row.total;
    for (const auto& [name, rate] : row.taxes) {
      OrderTax tax;
      tax.name = QString::fromLatin1(name);
      tax.taxRate = rate;
      o.taxList.append(tax);
    }
    TipsSetting tips;
    tips.paymentAdjustmentType = 1;
    tips.cashDiscountFlag = row.flag;
    tips.cashDiscountValue = row.value;
    EXPECT_EQ(PaymentPageBottom::getCashDiscount(o, tips), row.cents);
  }
}

// The totals block: no balance row at 0, the discount with its minus, a missing surcharge as 0
// and the gratuity in the tip.
TEST_F(HandheldPaymentTest, TheTotalsBlockRows) {
  Order o;
  o.totalAmount = 20;
  o.tipsAmount = 2;
  o.gratutityAmount = 1.5;
  QStringList keys;
  for (const auto& line : PaymentInfoDetails::lines(o)) keys << line.key + "=" + line.amount;
  EXPECT_EQ(keys, (QStringList{"discount=-$0.00", "serviceFee=$0.00", "subTotal=$0.00", "surcharge=$0.00", "tax=$0.00",
                               "tip=$3.50", "total=$20.00"}));
  o.balanceAmount = 4;
  EXPECT_EQ(PaymentInfoDetails::lines(o)[6].key, QStringLiteral("balance"));
}

// The store records the cash, then neither the split list nor the order's own entry answers:
// the complete dialog still shows, for the order as the hand-held holds it after the payment,
// and the amount typed is cleared, so nobody pays it again.
TEST_F(HandheldPaymentTest, ARecordedPaymentShowsItsDialogWhenTheInvoicesDoNotLoad) {
  useAutoCleanTable(true);
  PaymentPage* payment = openPayment(_hhOrder("o1", 12.52, "new"));
  ASSERT_NE(payment, nullptr);
  PaymentPageBottom* bottom = payment->bottom();
  for (const char* k : {"2", "0", "00"}) key(payment, k);
  server->replyOnce("GET", "/v2/order/split/*", FakeReply::text("store busy", 500));
  server->replyOnce("GET", "/v2/order/simple/*", FakeReply::text("store busy", 500));
  const qsizetype lookups = server->requests("GET", "/v2/order/simple/o1").size();
  tap(bottom, "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000)) << "the payment is told";
  EXPECT_EQ(paid(), QList<double>{20.0});
  EXPECT_GT(server->requests("GET", "/v2/order/simple/o1").size(), lookups) << "the order's own entry was asked";
  PaymentPagePaymentCompleteDialog* dialog = completeDialog();
  EXPECT_EQ(labelText(dialog, "PaymentCompleteDialog_total"), QStringLiteral("$12.52"));
  EXPECT_EQ(dialog->shownButtons(), (QStringList{"print", "done"})) << "the order is paid: the way on is Done";
  tap(dialog, "PaymentCompleteDialog_done");
  ASSERT_TRUE(waitFor([&] { return completeDialog() == nullptr; }, 8000));
  EXPECT_EQ(paid(), QList<double>{20.0}) << "paid once";
}

}  // namespace handpos
