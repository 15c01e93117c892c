// The card-order hub and the gift-card sale page in the landscape POS, driven by taps against the
// fake store server's card-order resource (a small stateful card order kept by the test) and the
// customer-cloud fake.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_pages_test_support.h"

// The amount is asked for the first card of a sale and for each new further card; only a known
// further card goes without. A closed dialog still adds the first card at 0 but drops a new
// further one, so the same missing amount has two outcomes, depending on whether a card order
// exists.
TEST(GiftCardEntryRules, TheCardEntryDecisionTable) {
  const struct {
    const char* name;
    bool hasOrder, known;
    bool asks;
    std::optional<double> given;  // what the amount dialog gave
    std::optional<double> added;  // none: nothing is added
  } rows[] = {
      {"first card, known: asked anyway", false, true, true, 12.5, 12.5},
      {"first card, known, dialog closed: added at 0", false, true, true, std::nullopt, 0.0},
      {"first card, new, dialog closed: added at 0", false, false, true, std::nullopt, 0.0},
      {"further card, known: 0 without a dialog", true, true, false, std::nullopt, 0.0},
      {"further card, new: asked", true, false, true, 30.0, 30.0},
      {"further card, new, 0 confirmed: added at 0", true, false, true, 0.0, 0.0},
      {"further card, new, dialog closed: nothing added", true, false, true, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GiftCardEntry::asksAmount(row.hasOrder, row.known), row.asks);
    // A given amount is passed on only where the dialog was asked for, as on the page. An added
    // value of 0.0 is a line at zero, while an empty one means no line, so the two must not be
    // merged.
    EXPECT_EQ(GiftCardEntry::amountToAdd(row.hasOrder, row.known, row.asks ? row.given : std::nullopt), row.added);
  }
}

TEST(GiftCardEntryRules, NumbersKeepAsciiLettersAndDigitsAndTheTitleTheLastFour) {
  // The blanks, the dash, the underscore and the tab go, and the case of the letters stays: 60,
  // 01, 2a and Z9 join to 60012aZ9.
  EXPECT_EQ(GiftCardEntry::cleanCardNumber(" 60-01 2a_Z9\t"), "60012aZ9");
  // These are Arabic digits and an accented letter, which a Unicode-wide digit or letter test
  // would let through.
  EXPECT_EQ(GiftCardEntry::cleanCardNumber(QString::fromUtf8("١٢-é")), "") << "no digits or letters outside ASCII";
  // The title is a translated text, so the language is fixed before it is compared.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  EXPECT_EQ(GiftCardEntry::amountTitle("60012345"), "Load Balance ****2345");
  // A number shorter than four characters is shown whole, without padding.
  EXPECT_EQ(GiftCardEntry::amountTitle("601"), "Load Balance ****601");
}

// Each row holds the time, the branch, the credit, the expense and the balance. Type 1 fills the
// credit column, types 3 and 5 the expense column, and the unused one of the two shows a dash.
TEST(GiftCardHistoryRows, OldestFirstWithCreditsAndExpensesByType) {
  QList<GiftCardTransactionHistory> history;
  const auto entry = [](qint64 type, double amt, double balance, int day, bool branch) {
    GiftCardTransactionHistory h;
    h.tranType = type;
    h.amt = amt;
    h.balance = balance;
    h.tranDate = DateTime::fromFields(2026, 3, day, 14, 5);
    // An entry without a branch keeps the field unset, which the row shows as "N/A".
    if (branch) h.branch = Branch::fromJson(Json{{"name", "Harbour Street"}});
    return h;
  };
  // The entries go in as days 9, 2 and 4, so the expected order 2, 4, 9 can come only from sorting
  // by date.
  history << entry(5, 20, 30, 9, true) << entry(1, 50, 50, 2, false) << entry(3, 0.5, 49.5, 4, true);
  const QList<QStringList> rows = GiftCardHistoryDialog::getHistoryDataRows(history);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], (QStringList{"3/2/26 02:05 PM", "N/A", "$50.00", "-", "$50.00"}));
  EXPECT_EQ(rows[1], (QStringList{"3/4/26 02:05 PM", "Harbour Street", "-", "$0.50", "$49.50"}));
  // The balance is the entry's own, not a running sum: $49.50 less $20.00 would be $29.50, yet the
  // row shows the $30.00 that was given.
  EXPECT_EQ(rows[2], (QStringList{"3/9/26 02:05 PM", "Harbour Street", "-", "$20.00", "$30.00"}));
}

// The hub shows one button per granted right, in the fixed order, two to a row, without gaps;
// none shows "No Permission".
TEST_F(CardOrderPagesTest, TheHubShowsTheGrantedKindsInOrderTwoToARow) {
  const struct {
    const char* name;
    QStringList rights;
    QStringList buttons;
  } rows[] = {
      {"all four", {"giftCardSell", "rewardReload", "certificateSell", "createHouseAccount"},
       {"card-order-gift-card", "card-order-membership", "card-order-certificate", "card-order-house-account"}},
      {"only certificates: the first cell", {"certificateSell"}, {"card-order-certificate"}},
      {"gift cards and house accounts", {"createHouseAccount", "giftCardSell"}, {"card-order-gift-card", "card-order-house-account"}},
      {"none", {"cardOrder"}, {}},
  };
  // The window is opened once without rights; each row then signs the same staff in again with its
  // own rights before a new hub page is pushed.
  ASSERT_TRUE(openSignedIn(_staff(501, "Robin", {})));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    signIn(Staff::fromJson(_staff(501, "Robin", row.rights)));
    nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
    ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
    pump();
    auto* hub = top<CardOrderHubPage>();
    auto* grid = hub->findChild<QWidget*>("CardOrderHubGrid");
    if (row.buttons.isEmpty()) {
      EXPECT_EQ(grid, nullptr);
      auto* label = hub->findChild<QLabel*>("CardOrderHubNoPermission");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), "No Permission");
      screenshot(window.get(), "card_order_hub_no_permission");
    } else {
      ASSERT_NE(grid, nullptr);
      // The cast is unchecked, so the hub's grid must keep a QGridLayout.
      auto* cells = static_cast<QGridLayout*>(grid->layout());
      QStringList shown;
      for (int i = 0; i < cells->count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        cells->getItemPosition(i, &r, &c, &rs, &cs);
        // Item i must sit in row i / 2 and column i % 2; the fourth button, i = 3, is at row 1,
        // column 1, and 1 * 2 + 1 = 3. A cell left empty for a right not granted would shift the
        // later buttons and break the equation.
        EXPECT_EQ(r * 2 + c, i) << "two to a row, no gap";
        shown.append(cells->itemAt(i)->widget()->objectName().mid(QString("CardOrderHubButton-").size()));
      }
      EXPECT_EQ(shown, row.buttons);
      if (row.buttons.size() == 4) {
        EXPECT_LE(grid->width(), 360);
        auto* first = qobject_cast<BrelmIconTextButton*>(cells->itemAt(0)->widget());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->labelColor(), QColor(Qt::white));
        screenshot(window.get(), "card_order_hub");
      }
    }
    // The hub is taken off again, so the next row's wait cannot be satisfied by the page built for
    // the rights before.
    nav()->pop();
    pump();
  }
}

// A press releases the terminal's card order first and opens the kind's page whatever the store
// server answered.
TEST_F(CardOrderPagesTest, AHubPressUnlocksThenOpensThePageEvenWhenTheUnlockFails) {
  ASSERT_TRUE(openSignedIn(_staff(502, "Robin", {"giftCardSell", "certificateSell"})));
  server->reply("POST", "/api/cardorder/unlock", FakeReply::text("nothing locked", 500));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-certificate");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  ASSERT_TRUE(waitFor([&] {
    // Each check first moves virtual time on by 500 ms, so a timed step on the way to the page
    // does not hold the test up. If the page never opens, the message lists the open pages and the
    // dialog on top.
    advance(500);
    return nav()->topPage()->name() == "CardOrderCertificateRoute";
  })) << pageNames().join(",").toStdString() << " dialog " << (topDialog() ? topDialog()->name().toStdString() : "none");
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"CardOrderHubRoute", "CardOrderCertificateRoute"}));
}

// A sale by taps: the first card asks its amount even when the cloud knows it, a known further
// card goes on at 0, a new further card whose dialog is closed adds nothing; the amount is
// edited, a line deleted, and Pay hands the card order on to the payment page.
TEST_F(CardOrderPagesTest, AGiftCardSaleByTapsHandsTheCardOrderToPayment) {
  ASSERT_TRUE(openSignedIn(_staff(503, "Robin", {"giftCardSell"})));
  // Both cards are known to the cloud with a balance of 15, while 123, used further down, is left
  // unknown. The balance plays no part in the amounts sold.
  knownCard("900123", 15.0);
  knownCard("9555", 15.0);
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-gift-card");
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() != nullptr; }));

  enterCard("90-01 23");
  ASSERT_TRUE(cloud->waitForRequests(1));
  EXPECT_EQ(cloud->requests().last().path, "/api/v1/gift-cards/" + kCompanyId + "/900123") << "dashes and blanks removed";
  ASSERT_TRUE(waitFor([&] { return dialogOf<AmountKeypadDialog>() != nullptr; })) << "the first card asks, known or not";
  EXPECT_EQ(dialogOf<AmountKeypadDialog>()->titleLabel()->text(), "Load Balance ****0123");
  enterAmount({"$20"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"900123=20"}; }));
  // The card order is made once, with the first card, and carries the id of the signed-in staff.
  ASSERT_EQ(server->requests("POST", "/api/cardorder").size(), 1);
  EXPECT_EQ(server->requests("POST", "/api/cardorder").first().json()["staff"], 503);

  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  EXPECT_EQ(dialogOf<NumberInputPopup>()->findChild<QWidget*>("GiftCardPopupOrderHistory"), nullptr)
      << "with a card order the pop-up has no way to the history";
  enterCard("9555");
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList({"900123=20", "9555=0"}); })) << "a known card at 0, no dialog";

  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  enterCard("123");
  enterAmount({});
  // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrongly
  // sent line time to arrive before the check.
  settle(200);
  EXPECT_EQ(lineIds(), QStringList({"900123=20", "9555=0"})) << "a new card whose amount was not given is not added";
  // The two requests are the lines of 900123 and 9555; the card given up sent none.
  EXPECT_EQ(server->requests("POST", "/v2/cardorder/detail/gift-card").size(), 2);

  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  // The same number is entered again and asks for its amount again, because giving it up left no
  // trace in the card order.
  enterCard("123");
  ASSERT_TRUE(waitFor([&] { return dialogOf<AmountKeypadDialog>() != nullptr; }));
  ASSERT_NE(dialogOf<AmountKeypadDialog>()->titleLabel(), nullptr);
  EXPECT_EQ(dialogOf<AmountKeypadDialog>()->titleLabel()->text(), "Load Balance ****123");
  // Plain digits fill the amount from the cents upwards: 2, 5, 0, 0 reads as 25.00, whereas the
  // "$20" key used above sets whole dollars.
  enterAmount({"2", "5", "0", "0"});
  ASSERT_TRUE(waitFor([&] { return lineIds().size() == 3; }));
  EXPECT_EQ(lineIds().last(), "123=25");
  screenshot(window.get(), "card_order_gift_card_sale");

  // The edit of the second line, then the delete of the first.
  auto* second = top<CardOrderGiftCardPage>()->findChild<QWidget*>("CardOrderPageGiftCardItem-l2");
  ASSERT_NE(second, nullptr);
  press(second, "GiftCardItemEdit");
  enterAmount({"$10"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList({"900123=20", "9555=10", "123=25"}); }));
  press(top<CardOrderGiftCardPage>()->findChild<QWidget*>("CardOrderPageGiftCardItem-l1"), "GiftCardItemDelete");
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList({"9555=10", "123=25"}); }));
  // Deleting a line is sent as a change of its quantity to 0, not as a request of its own.
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "0");
  auto* total = top<CardOrderGiftCardPage>()->findChild<QLabel*>("GiftCardTotal");
  ASSERT_NE(total, nullptr);
  // The deleted 20 no longer counts: 10 + 25 = 35.
  EXPECT_EQ(total->text(), "Total: $35.00");

  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
  // Pay has the store server clear extraneous lines once before the payment page takes the card
  // order over.
  EXPECT_EQ(server->requests("DELETE", "/api/cardorder/detail/extraneous").size(), 1);
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().id, QString("co-1"));
  EXPECT_DOUBLE_EQ(top<CardPaymentPage>()->cardOrder().totalAmount, 35.0);
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"CardOrderGiftCardRoute", "CardPaymentRoute"}))
      << "the sale page stays below the payment page";
}

// The first pop-up: confirming nothing leaves the page, closing it leaves an empty sale view
// whose add button opens it again; an empty number later does nothing; a deleted only line
// makes Pay say the order is empty.
TEST_F(CardOrderPagesTest, EmptyNumbersClosedPopupsAndAnEmptyCardOrderAtPay) {
  ASSERT_TRUE(openSignedIn(_staff(504, "Robin", {"giftCardSell"})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() != nullptr; }));
  enterCard("");
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() == nullptr; })) << "an empty first number leaves the page";

  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  // The close button is not the same as confirming an empty number: the page stays open, with no
  // card order made.
  QTest::mouseClick(dialogOf<NumberInputPopup>()->closeButton(), Qt::LeftButton);
  pump();
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  ASSERT_NE(top<CardOrderGiftCardPage>(), nullptr);
  EXPECT_EQ(top<CardOrderGiftCardPage>()->saleView()->cardOrder(), nullptr);
  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  enterCard("4411");
  enterAmount({"5"});
  // A single 5 is five cents, hence 0.05.
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"4411=0.05"}; }));

  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  enterCard("");
  settle(100);
  EXPECT_NE(top<CardOrderGiftCardPage>(), nullptr) << "an empty number with a card order does nothing";
  EXPECT_EQ(lineIds(), QStringList{"4411=0.05"});

  // The card order itself remains after its only line is gone, so Pay has to look at the lines and
  // not just at whether an order exists.
  press(top<CardOrderGiftCardPage>()->findChild<QWidget*>("CardOrderPageGiftCardItem-l1"), "GiftCardItemDelete");
  ASSERT_TRUE(waitFor([&] { return lineIds().isEmpty(); }));
  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains("Empty Order"); }));
  EXPECT_NE(top<CardOrderGiftCardPage>(), nullptr);
}

// A store server that makes no card order: no line is sent (it would land on a card order of
// another sale), and the view stays without a card order.
TEST_F(CardOrderPagesTest, NoCardLineIsSentWhenTheCardOrderWasNotCreated) {
  ASSERT_TRUE(openSignedIn(_staff(505, "Robin", {"giftCardSell"})));
  // The creation fails with a plain text and status 500, in place of the card order the fixture
  // would otherwise serve.
  server->handle("POST", "/api/cardorder", [](const FakeRequest&) { return FakeReply::text("busy", 500); });
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() != nullptr; }));
  enterCard("4411");
  enterAmount({"$5"});
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder"));
  // The request has arrived but its answer may still be under way; a line sent in spite of the
  // failure would show up within this pause.
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/cardorder/detail/gift-card").isEmpty());
  EXPECT_EQ(top<CardOrderGiftCardPage>()->saleView()->cardOrder(), nullptr);
  ASSERT_NE(OverlayHost::current(), nullptr);
  // A mask left up after the failed request would swallow every later tap, so both the mask and a
  // real tap are checked.
  EXPECT_FALSE(OverlayHost::current()->blocksInput()) << "the loading mask is gone";
  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; })) << "the page still takes taps";
}

// Two quick taps while the store server is slow to answer act once: a hub tile opens one page,
// a certificate makes one card order with one line, and gift-card Pay hands one payment page on.
TEST_F(CardOrderPagesTest, QuickTapsWhileTheStoreIsSlowActOnce) {
  ASSERT_TRUE(openSignedIn(_staff(503, "Robin", {"giftCardSell", "certificateSell"})));
  // Counts a route over the whole page stack, so a second copy hidden under the top page is found
  // too.
  const auto count = [&](const QString& route) { return int(pageNames().count(route)); };

  // The hub: the release of the held card order is slow.
  server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200).after(400));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  auto* hub = top<CardOrderHubPage>();
  press(hub, "CardOrderHubButton-card-order-certificate");
  // The second press falls within the 400 ms the unlock takes, before the first has opened its
  // page.
  press(hub, "CardOrderHubButton-card-order-certificate");
  ASSERT_TRUE(waitFor([&] { return top<CardOrderCertificatePage>() != nullptr; }));
  // The pause is longer than the 400 ms delay, so a page opened by the second press would be on
  // the stack by now.
  settle(600);
  EXPECT_EQ(count("CardOrderCertificateRoute"), 1) << "one page for two taps";

  // A certificate: the card order is made slowly, and its line after it.
  server->handle("POST", "/api/cardorder/detail/certificate", [&](const FakeRequest&) {
    // Each request appends a line to the shared card order, as a store would, so a repeated tap
    // would leave a second line behind.
    held["detailsList"].push_back(Json{{"id", "c1"}, {"cardNumber", "Certificate 1"}, {"quantity", 1},
                                       {"subtotalAmount", 25.0}, {"totalAmount", 25.0}});
    held["totalAmount"] = 25.0;
    return FakeReply::json(held);
  });
  server->handle("POST", "/api/cardorder", [&](const FakeRequest&) {
    // The card order starts open and without lines; the certificate is added to it by the handler
    // above, after this delayed answer has come back.
    held = Json{{"id", "co-c"}, {"cardOrderType", "certificate"}, {"orderStatus", "open"}, {"detailsList", Json::array()}};
    return FakeReply::json(held).after(400);
  });
  auto* certificates = top<CardOrderCertificatePage>();
  press(certificates, "CertificateButton-1");
  press(certificates, "CertificateButton-1");
  // The line can follow only once the order's slow answer is in, so its arrival shows the first
  // tap has run through; the pause after it leaves room for a second round.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/detail/certificate"));
  settle(600);
  EXPECT_EQ(server->requests("POST", "/api/cardorder").size(), 1) << "one card order for two taps";
  EXPECT_EQ(server->requests("POST", "/api/cardorder/detail/certificate").size(), 1);
  // The certificate sale is left before the gift-card sale begins, and the stack is back at the
  // main page for the count of payment pages.
  nav()->popUntil([](Route* r) { return r->name() == "MainRoute"; });
  pump();

  // Gift-card Pay: the clean-up before the payment page is slow.
  serveCardOrder();
  knownCard("900123", 15.0);
  // The unlock answers without delay again; otherwise the 400 ms set for the hub would still
  // apply, and only the clean-up is meant to be slow here.
  server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() != nullptr; }));
  enterCard("900123");
  enterAmount({"$20"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"900123=20"}; }));
  server->handle("DELETE", "/api/cardorder/detail/extraneous", [&](const FakeRequest&) {
    // The answer sets the amount still due to the full total, as nothing has been paid yet when
    // the payment page receives the order.
    held["balanceAmount"] = held["totalAmount"];
    return FakeReply::json(held).after(400);
  });
  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  // The second press comes while the clean-up is still unanswered and must start neither another
  // clean-up nor another payment page.
  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
  settle(600);
  EXPECT_EQ(server->requests("DELETE", "/api/cardorder/detail/extraneous").size(), 1);
  EXPECT_EQ(count("CardPaymentRoute"), 1) << "one payment page for two taps";
}
