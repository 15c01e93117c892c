// The card-order hub and the gift-card sale page in the landscape POS, driven by taps against the
// fake store server's card-order resource (a small stateful card order kept by the test) and the
// customer-cloud fake.
#include "ui/general/landscape_pos/pages/card_order_page/card_order_certificate_page.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_gift_card_page.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_hub_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSslCertificate>
#include <QTest>

#include <mutex>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "receipt_generator/printer_pool.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/vesk/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_test_support.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_gift_card_history_page.h"
#include "ui/general/landscape_pos/pages/card_order_page/gift_card_history_dialog.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/general/landscape_pos/widgets/dialogs/amount_keypad_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/general/landscape_pos/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/stacked_button.h"

using namespace landscape;

namespace {

// The id given here comes back in what the pages send: the sale test expects 503 as the staff of
// the created card order, and the void test expects 509 in each reversal sent to the cloud.
Json _staff(qint64 id, const char* nick, const QStringList& rights) { return cardOrderStaff(id, nick, rights); }

}  // namespace

// Two facts decide both rules: whether the sale already has a card order and whether the card is
// known. The amount dialog is skipped for just one pair, a further card that is known. A closed
// dialog adds the first card at 0 but drops a further new card.
TEST(GiftCardEntryRules, TheCardEntryDecisionTable) {
  // The given column is what the dialog returned and added is what must go on the card order. An
  // empty optional and 0.0 mean different things in both: an empty given is a closed dialog, an
  // empty added means no line at all.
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
    // When no dialog is shown there is no amount to pass on, so the rule gets an empty optional,
    // just as for a closed dialog. It has to tell the two apart by the other arguments: with a
    // card order, a known card then gives 0.0 and a new one gives nothing.
    EXPECT_EQ(GiftCardEntry::amountToAdd(row.hasOrder, row.known, row.asks ? row.given : std::nullopt), row.added);
  }
}

TEST(GiftCardEntryRules, NumbersKeepAsciiLettersAndDigitsAndTheTitleTheLastFour) {
  EXPECT_EQ(GiftCardEntry::cleanCardNumber(" 60-01 2a_Z9\t"), "60012aZ9");
  EXPECT_EQ(GiftCardEntry::cleanCardNumber(QString::fromUtf8("١٢-é")), "") << "no digits or letters outside ASCII";
  // The title is a translated text, so the table must be loaded and the locale fixed before the
  // English wording can be compared.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  EXPECT_EQ(GiftCardEntry::amountTitle("60012345"), "Load Balance ****2345");
  // A number shorter than four characters is shown whole after the stars, without padding.
  EXPECT_EQ(GiftCardEntry::amountTitle("601"), "Load Balance ****601");
}

// The input is out of date order and has one entry without a branch, so sorting, the column choice
// and the replacement for a missing branch are all covered by three rows.
TEST(GiftCardHistoryRows, OldestFirstWithCreditsAndExpensesByType) {
  QList<GiftCardTransactionHistory> history;
  // The time is fixed at 14:05, which the rows show as 02:05 PM. Without the branch flag the
  // optional branch stays unset.
  const auto entry = [](qint64 type, double amt, double balance, int day, bool branch) {
    GiftCardTransactionHistory h;
    h.tranType = type;
    h.amt = amt;
    h.balance = balance;
    h.tranDate = DateTime::fromFields(2026, 3, day, 14, 5);
    if (branch) h.branch = Branch::fromJson(Json{{"name", "Harbour Street"}});
    return h;
  };
  // The days are given as 9, 2, 4 and must come out as 2, 4, 9. The balances follow that order
  // too: 50, then 50 - 0.5 = 49.5. The last balance of 30 is simply the one stored in its entry,
  // not a sum made by the dialog.
  history << entry(5, 20, 30, 9, true) << entry(1, 50, 50, 2, false) << entry(3, 0.5, 49.5, 4, true);
  const QList<QStringList> rows = GiftCardHistoryDialog::getHistoryDataRows(history);
  ASSERT_EQ(rows.size(), 3);
  // Type 1 puts its amount in the credit column and a dash in the expense column. Types 3 and 5 do
  // the reverse in the next two rows. The entry without a branch shows N/A.
  EXPECT_EQ(rows[0], (QStringList{"3/2/26 02:05 PM", "N/A", "$50.00", "-", "$50.00"}));
  EXPECT_EQ(rows[1], (QStringList{"3/4/26 02:05 PM", "Harbour Street", "-", "$0.50", "$49.50"}));
  EXPECT_EQ(rows[2], (QStringList{"3/9/26 02:05 PM", "Harbour Street", "-", "$20.00", "$30.00"}));
}

// Fixture that plays the store server with one card order kept in held. A page call changes held
// and gets the whole card order back with new totals, so tests compare what the page shows with
// lineIds or with the recorded requests. A card counts as known in two places that must agree: the
// cloud answer set by knownCard, and the leading 9 tested in the add-card handler.
class CardOrderPagesTest : public CardOrderTest {
 protected:
  // The inherited server and cloud are used right after the base set-up, so that call comes first.
  // The defaults are an empty history and a cloud that answers 404 for whatever card is looked up;
  // knownCard later gives single numbers their own answer.
  void SetUp() override {
    CardOrderTest::SetUp();
    server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array()));
    cloud->reply("GET", "/api/v1/gift-cards/*", FakeReply::json(Json{{"code", 404}, {"data", nullptr}}, 404));
    serveCardOrder();
  }
  // The store server's gift-card order of this terminal, changed by the line calls.
  void serveCardOrder() {
    // Computes the totals anew from the lines on each answer, so no handler has to keep them in
    // step. It expects the caller to hold _mutex already: std::mutex is not recursive, and locking
    // it here again would hang the handler.
    const auto answer = [this] {
      double total = 0;
      for (const Json& l : held["detailsList"]) total += l["subtotalAmount"].get<double>();
      held["subtotalAmount"] = total;
      held["totalAmount"] = total;
      held["balanceAmount"] = total;
      return FakeReply::json(held);
    };
    // Replaces whatever card order was held with an empty one under the next id. The counter
    // starts at 0 with each test's own fixture object, so the first card order of a test is co-1.
    server->handle("POST", "/api/cardorder", [this, answer](const FakeRequest&) {
      std::lock_guard lock(_mutex);
      held = Json{{"id", "co-" + std::to_string(++_created)}, {"cardOrderType", "gift card"}, {"createdBy", "Robin"},
                  {"orderStatus", "open"}, {"detailsList", Json::array()}};
      return answer();
    });
    // Adds one line for a card. The number and amount arrive as query values, and a missing amount
    // counts as 0, which is also what a known further card is sent with.
    server->handle("POST", "/v2/cardorder/detail/gift-card", [this, answer](const FakeRequest& r) {
      std::lock_guard lock(_mutex);
      // A line without a card order is refused rather than creating one, so a page that sends its
      // calls in the wrong order gets an error and no line.
      if (held.is_null()) return FakeReply::text("no card order", 400);
      const std::string number = r.query("card_number").value_or("").toStdString();
      const double amount = r.query("reload_amount").value_or("0").toDouble();
      // With a start position of 0, rfind can match at the first character only, so this is a
      // starts-with check. For 900123 it gives 0 and the card is known; for 123 it gives npos and
      // the card is new.
      const bool isNew = number.rfind("9", 0) != 0;  // numbers starting with 9 are known cards
      // Line ids follow the number of lines already there: the first card becomes l1, the second
      // l2. The tests find a line's widget by this id. A known card also reports a balance of 15,
      // a new one 0.
      held["detailsList"].push_back(Json{{"id", "l" + std::to_string(held["detailsList"].size() + 1)},
                                         {"cardNumber", number}, {"displayedCardNumber", number}, {"quantity", 1},
                                         {"subtotalAmount", amount}, {"totalAmount", amount},
                                         {"cardBalance", isNew ? 0.0 : 15.0}, {"isNewCard", isNew}});
      return answer();
    });
    // Drops the named line whatever quantity is sent, which is enough for gift cards, where this
    // call serves as the delete. The sale test checks separately that the quantity sent was 0. The
    // certificate test puts its own handler on this path, because there quantities matter.
    server->handle("POST", "/api/cardorder/detail/quantity", [this, answer](const FakeRequest& r) {
      std::lock_guard lock(_mutex);
      Json kept = Json::array();
      for (const Json& l : held["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) != r.query("detail_id").value_or("")) kept.push_back(l);
      held["detailsList"] = kept;
      return answer();
    });
    // Sets both amounts of the named line; the totals of the card order follow in answer. An id
    // that matches no line leaves the card order as it was and still gets it back.
    server->handle("POST", "/api/cardorder/detail/reload_amount", [this, answer](const FakeRequest& r) {
      std::lock_guard lock(_mutex);
      for (Json& l : held["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) == r.query("detail_id").value_or("")) {
          l["subtotalAmount"] = r.query("amount").value_or("0").toDouble();
          l["totalAmount"] = l["subtotalAmount"];
        }
      return answer();
    });
    // Answers with the card order unchanged. The sale test only needs the call to succeed and
    // counts that Pay made it once.
    server->handle("DELETE", "/api/cardorder/detail/extraneous", [this, answer](const FakeRequest&) {
      std::lock_guard lock(_mutex);
      return answer();
    });
  }
  // Gives one number a successful cloud answer with its balance. Call it before the number is
  // entered, and use a number starting with 9, or the store server fake will still report the card
  // as new.
  void knownCard(const char* number, double balance) {
    cloud->reply("GET", QString("/api/v1/gift-cards/") + kCompanyId + "/" + number,
                 FakeReply::json(Json{{"code", 0}, {"data", {{"cardNumber", number}, {"balance", balance},
                                                              {"issuedDate", "2026-01-04T10:30:00.000Z"}}}}));
  }

  // Types into the card-number pop-up and confirms it.
  void enterCard(const QString& typed) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // and fails at its own next wait.
    ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; })) << "the card-number pop-up";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The keys go to whatever widget has the focus, not to a named field, so this also needs the
    // pop-up to have taken the focus when it opened.
    QTest::keyClicks(focus, typed);
    press(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  }
  // Gives each line as number=amount, for example 900123=20 or 4411=0.05, in the order of the card
  // order. The list is empty while the page is not on top, has no sale view or has no card order
  // yet, so it can be polled inside waitFor from the start.
  QStringList lineIds() const {
    auto* page = top<CardOrderGiftCardPage>();
    QStringList out;
    if (page && page->saleView() && page->saleView()->cardOrder())
      for (const auto& l : page->saleView()->cardOrder()->detailsList) out.append(l->cardNumber + "=" + QString::number(l->subtotalAmount));
    return out;
  }
  // The card order as the store server sees it; null until the first create call, which the
  // add-card handler tests for.
  Json held;

 private:
  // Guards held and _created in the handlers, which run on the fake server's thread and not on the
  // test's.
  std::mutex _mutex;
  int _created = 0;
};

// The hub shows one button per granted right, in the fixed order, two to a row, without gaps;
// none shows "No Permission".
TEST_F(CardOrderPagesTest, TheHubShowsTheGrantedKindsInOrderTwoToARow) {
  // The rights are listed in another order than the buttons in the third row, so the order on
  // screen has to come from the hub and not from the staff record. The last row has a right,
  // cardOrder, that grants no button.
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
  // The first sign-in has no rights at all. Each row then signs the same staff member in again
  // with its own rights before a new hub is opened.
  ASSERT_TRUE(openSignedIn(_staff(501, "Robin", {})));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    signIn(Staff::fromJson(_staff(501, "Robin", row.rights)));
    nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
    ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
    pump();
    auto* hub = top<CardOrderHubPage>();
    auto* grid = hub->findChild<QWidget*>("CardOrderHubGrid");
    // With no button to show, the grid must not exist at all, not merely be empty, and the label
    // takes its place.
    if (row.buttons.isEmpty()) {
      EXPECT_EQ(grid, nullptr);
      auto* label = hub->findChild<QLabel*>("CardOrderHubNoPermission");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), "No Permission");
      screenshot(window.get(), "card_order_hub_no_permission");
    } else {
      ASSERT_NE(grid, nullptr);
      // The cast is unchecked and holds only as long as the hub lays its buttons out in a
      // QGridLayout.
      auto* cells = static_cast<QGridLayout*>(grid->layout());
      QStringList shown;
      for (int i = 0; i < cells->count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        cells->getItemPosition(i, &r, &c, &rs, &cs);
        // Turns row and column back into a running index. The third button, index 2, must sit at
        // row 1, column 0, since 1 * 2 + 0 = 2. A gap left for a missing right would make a later
        // button's index too high.
        EXPECT_EQ(r * 2 + c, i) << "two to a row, no gap";
        // Cuts the common prefix off the object name, so CardOrderHubButton-card-order-certificate
        // is compared as card-order-certificate.
        shown.append(cells->itemAt(i)->widget()->objectName().mid(QString("CardOrderHubButton-").size()));
      }
      EXPECT_EQ(shown, row.buttons);
      // The width limit, the label colour and the picture are checked once, on the row with all
      // four buttons, where the grid is fullest.
      if (row.buttons.size() == 4) {
        EXPECT_LE(grid->width(), 360);
        auto* first = qobject_cast<BrelmIconTextButton*>(cells->itemAt(0)->widget());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->labelColor(), QColor(Qt::white));
        screenshot(window.get(), "card_order_hub");
      }
    }
    // Takes the hub away again, so that the next row's wait finds a hub opened under its own
    // rights and not the one left from this row.
    nav()->pop();
    pump();
  }
}

// A press releases the terminal's card order first and opens the kind's page whatever the store
// server answered.
TEST_F(CardOrderPagesTest, AHubPressUnlocksThenOpensThePageEvenWhenTheUnlockFails) {
  ASSERT_TRUE(openSignedIn(_staff(502, "Robin", {"giftCardSell", "certificateSell"})));
  // The unlock answers with an error, so a page that opens afterwards shows that the hub does not
  // depend on the unlock having worked.
  server->reply("POST", "/api/cardorder/unlock", FakeReply::text("nothing locked", 500));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-certificate");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  // Each poll also moves the program's clock on by half a second, so whatever runs on that clock
  // between the press and the new page can come due while the test waits.
  ASSERT_TRUE(waitFor([&] {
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
  // Both numbers start with 9, so the cloud fake and the store server fake agree that they are
  // known cards.
  knownCard("900123", 15.0);
  knownCard("9555", 15.0);
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-gift-card");
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() != nullptr; }));

  // The dash and the blank must be gone before the look-up: 90-01 23 becomes 900123. The cloud
  // answers under that exact path only, so an uncleaned number would be looked up as an unknown
  // card.
  enterCard("90-01 23");
  ASSERT_TRUE(cloud->waitForRequests(1));
  EXPECT_EQ(cloud->requests().last().path, "/api/v1/gift-cards/" + kCompanyId + "/900123") << "dashes and blanks removed";
  ASSERT_TRUE(waitFor([&] { return dialogOf<AmountKeypadDialog>() != nullptr; })) << "the first card asks, known or not";
  EXPECT_EQ(dialogOf<AmountKeypadDialog>()->titleLabel()->text(), "Load Balance ****0123");
  // The first card is known with a balance of 15, yet the dialog opens, and the amount chosen in
  // it is the load of this sale, not the balance.
  enterAmount({"$20"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"900123=20"}; }));
  // The card order is created once, with the first card. Later cards are added to it, which the id
  // co-1 on the payment page confirms at the end.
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
  // No key is given, so the dialog ends without an amount. For a new card on an existing card
  // order that means no line, unlike the first card of a sale, which would go on at 0.
  enterAmount({});
  // There is no event to wait for when nothing should happen, so some time passes first; a line
  // sent by mistake would have arrived by the checks below.
  settle(200);
  EXPECT_EQ(lineIds(), QStringList({"900123=20", "9555=0"})) << "a new card whose amount was not given is not added";
  // The two calls are those for 900123 and 9555; the dropped card sent none.
  EXPECT_EQ(server->requests("POST", "/v2/cardorder/detail/gift-card").size(), 2);

  // The number just dropped can be entered again and is asked for its amount as before, so the
  // closed dialog left nothing behind.
  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  enterCard("123");
  ASSERT_TRUE(waitFor([&] { return dialogOf<AmountKeypadDialog>() != nullptr; }));
  ASSERT_NE(dialogOf<AmountKeypadDialog>()->titleLabel(), nullptr);
  EXPECT_EQ(dialogOf<AmountKeypadDialog>()->titleLabel()->text(), "Load Balance ****123");
  // Digits fill the amount from the cents upwards: 2, 5, 0, 0 reads as 25.00. The $ keys used
  // elsewhere stand for whole dollars.
  enterAmount({"2", "5", "0", "0"});
  ASSERT_TRUE(waitFor([&] { return lineIds().size() == 3; }));
  EXPECT_EQ(lineIds().last(), "123=25");
  screenshot(window.get(), "card_order_gift_card_sale");

  // The edit of the second line, then the delete of the first.
  auto* second = top<CardOrderGiftCardPage>()->findChild<QWidget*>("CardOrderPageGiftCardItem-l2");
  // The id l2 belongs to 9555, the second card added. It was put on at 0, and the edit raises it
  // to 10.
  ASSERT_NE(second, nullptr);
  press(second, "GiftCardItemEdit");
  enterAmount({"$10"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList({"900123=20", "9555=10", "123=25"}); }));
  press(top<CardOrderGiftCardPage>()->findChild<QWidget*>("CardOrderPageGiftCardItem-l1"), "GiftCardItemDelete");
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList({"9555=10", "123=25"}); }));
  // A delete is sent as a quantity of 0 for the line, not as a call of its own.
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "0");
  auto* total = top<CardOrderGiftCardPage>()->findChild<QLabel*>("GiftCardTotal");
  ASSERT_NE(total, nullptr);
  // After the delete, 10 for 9555 and 25 for 123 are left, so the total shows that the deleted 20
  // is no longer counted.
  EXPECT_EQ(total->text(), "Total: $35.00");

  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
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
  // With no card order yet, confirming an empty number closes the whole page. The same input
  // further down, with a card order, must leave the page alone.
  enterCard("");
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() == nullptr; })) << "an empty first number leaves the page";

  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  // The close button is clicked directly, so nothing is confirmed. This path keeps the page open
  // with no card order, unlike the empty number above.
  QTest::mouseClick(dialogOf<NumberInputPopup>()->closeButton(), Qt::LeftButton);
  pump();
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  ASSERT_NE(top<CardOrderGiftCardPage>(), nullptr);
  EXPECT_EQ(top<CardOrderGiftCardPage>()->saleView()->cardOrder(), nullptr);
  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  enterCard("4411");
  enterAmount({"5"});
  // A single 5 is five cents, because typed digits fill from the right. The card order is created
  // here, after the earlier pop-up was closed without one.
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"4411=0.05"}; }));

  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  enterCard("");
  // Again nothing visible marks the end of doing nothing, so the test gives a wrong reaction time
  // to show before it looks at the page and its lines.
  settle(100);
  EXPECT_NE(top<CardOrderGiftCardPage>(), nullptr) << "an empty number with a card order does nothing";
  EXPECT_EQ(lineIds(), QStringList{"4411=0.05"});

  press(top<CardOrderGiftCardPage>()->findChild<QWidget*>("CardOrderPageGiftCardItem-l1"), "GiftCardItemDelete");
  ASSERT_TRUE(waitFor([&] { return lineIds().isEmpty(); }));
  // The card order still exists on the server, but without lines. Pay has to look at the lines and
  // not just at whether there is a card order.
  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains("Empty Order"); }));
  EXPECT_NE(top<CardOrderGiftCardPage>(), nullptr);
}

// A store server that makes no card order: no line is sent (it would land on a card order of
// another sale), and the view stays without a card order.
TEST_F(CardOrderPagesTest, NoCardLineIsSentWhenTheCardOrderWasNotCreated) {
  ASSERT_TRUE(openSignedIn(_staff(505, "Robin", {"giftCardSell"})));
  // Takes the place of the fixture's create handler on the same path. held stays null, and the
  // add-card handler stays in place, so a line sent anyway would be recorded.
  server->handle("POST", "/api/cardorder", [](const FakeRequest&) { return FakeReply::text("busy", 500); });
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() != nullptr; }));
  enterCard("4411");
  enterAmount({"$5"});
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder"));
  // The failed create has arrived by now; the extra time lets a line call that wrongly follows it
  // reach the server before the list is checked for being empty.
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/cardorder/detail/gift-card").isEmpty());
  EXPECT_EQ(top<CardOrderGiftCardPage>()->saleView()->cardOrder(), nullptr);
  ASSERT_NE(OverlayHost::current(), nullptr);
  EXPECT_FALSE(OverlayHost::current()->blocksInput()) << "the loading mask is gone";
  // A second proof that the mask is gone: a real tap must reach the button and open the pop-up
  // again.
  press(top<CardOrderGiftCardPage>(), "GiftCardAddCard");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; })) << "the page still takes taps";
}

// The history tab: the pop-up's way to it, the day's card orders newest first, and after the
// first switch the pop-up no longer offers it; the history button of a known card opens its
// cloud history, that of a new card does nothing.
TEST_F(CardOrderPagesTest, TheHistoryTabAndTheCardHistoryDialog) {
  ASSERT_TRUE(openSignedIn(_staff(506, "Robin", {"giftCardSell"})));
  // Builds a paid card order with one card and one cash payment of the same total; only id, time,
  // number and total differ between the two in the list.
  const auto order = [](const char* id, const char* created, const char* number, double total) {
    return Json{{"id", id}, {"cardOrderType", "gift card"}, {"createdBy", "Robin"}, {"orderStatus", "paid"},
                {"created", created}, {"subtotalAmount", total}, {"totalAmount", total},
                {"paymentList", Json::array({Json{{"paymentType", "cash"}, {"paidAmount", total}}})},
                {"detailsList", Json::array({Json{{"id", "x"}, {"cardNumber", number}, {"displayedCardNumber", number},
                                                  {"quantity", 1}, {"subtotalAmount", total}, {"totalAmount", total}}})}};
  };
  // The server gives the 9:00 order before the 11:30 one. Newest first can therefore only come
  // from the page, which must turn the list round.
  server->reply("GET", "/api/cardorder/gift-card/orders",
                FakeReply::json(Json::array({order("co-a", "2026-12-17T09:00:00.000", "6001", 25.0),
                                             order("co-b", "2026-12-17T11:30:00.000", "6002", 40.0)})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  // The pointer is taken once and used to the end of the test, since switching tabs changes what
  // this page shows without opening another page.
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->historyShown(); }));
  EXPECT_FALSE(page->orderHistoryButtonAllowed());
  ASSERT_TRUE(server->waitForRequests("GET", "/api/cardorder/gift-card/orders"));
  auto* history = page->findChild<CardOrderGiftCardHistoryPage*>();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(waitFor([&] { return history->rows().size() == 2; }));
  EXPECT_EQ(history->rows().first()->id, QString("co-b")) << "newest first";
  // The cell name holds row and column, both counted from 0: the first row is the newest order,
  // and column 3 has the card number.
  auto* cell = page->findChild<QLabel*>("CardOrderHistoryCell0_3");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(), "6002");
  screenshot(window.get(), "card_order_gift_card_history");

  // No card has been entered yet, so going back to the sale tab opens the card-number pop-up again
  // by itself.
  press(page, "CardOrderGiftCardTab");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  EXPECT_EQ(dialogOf<NumberInputPopup>()->findChild<QWidget*>("GiftCardPopupOrderHistory"), nullptr)
      << "after a tab switch the pop-up has no way to the history";
  knownCard("9777", 15.0);
  cloud->reply("GET", "/api/v1/gift-cards/" + kCompanyId + "/9777/tran-history",
               FakeReply::json(Json{{"code", 0},
                                    {"data", Json::array({Json{{"amt", 15.0}, {"balance", 15.0}, {"tranType", 1},
                                                               {"tranDate", "2026-01-04T10:30:00.000Z"}}})}}));
  // 9777 is known but is the first card of the sale, so the amount dialog still opens and the line
  // is 5, not the cloud's balance of 15.
  enterCard("9777");
  enterAmount({"$5"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"9777=5"}; }));
  press(page, "GiftCardAddCard");
  enterCard("1234");
  enterAmount({"$5"});
  ASSERT_TRUE(waitFor([&] { return lineIds().size() == 2; }));

  // The look-ups made while entering 9777 and 1234 are cleared away, so that any request recorded
  // from here on comes from a history button.
  cloud->clearRequests();
  press(page->findChild<QWidget*>("CardOrderPageGiftCardItem-l2"), "GiftCardItemHistory");
  settle(200);
  EXPECT_TRUE(cloud->requests().isEmpty()) << "a new card's history button does nothing";
  EXPECT_EQ(topDialog(), nullptr);

  press(page->findChild<QWidget*>("CardOrderPageGiftCardItem-l1"), "GiftCardItemHistory");
  ASSERT_TRUE(waitFor([&] { return dialogOf<GiftCardHistoryDialog>() != nullptr; }));
  auto* balance = dialogOf<GiftCardHistoryDialog>()->findChild<QLabel*>("GiftCardHistoryBalance");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->text(), "Current Balance: $15.00");
  // Column 2 is the credit column. The one transaction has type 1, so its 15 appears here and not
  // among the expenses.
  auto* credit = dialogOf<GiftCardHistoryDialog>()->findChild<QLabel*>("GiftCardHistoryCell0_2");
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->text(), "$15.00");
  screenshot(window.get(), "gift_card_history_dialog");
}

// Cash tips of a paid card order from the history's preview: a card order that cannot be locked
// gets no tips and "Tips updated" is not shown; once it can be, the tips go out under the lock,
// the lock is released and the day is read again.
TEST_F(CardOrderPagesTest, TipsUpdatedIsShownOnlyWhenTheCashTipsWereSent) {
  ASSERT_TRUE(openSignedIn(_staff(507, "Robin", {"giftCardSell"})));
  // The same card order serves as the day's list entry and later as the answer to the lock, so the
  // page gets a consistent id and consistent amounts from both.
  const Json paid{{"id", "co-t"}, {"cardOrderType", "gift card"}, {"createdBy", "Robin"}, {"orderStatus", "paid"},
                  {"created", "2023-12-31T22:00:00.000"}, {"subtotalAmount", 25.0}, {"totalAmount", 25.0},
                  {"paymentList", Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 25.0}}})},
                  {"detailsList", Json::array({Json{{"id", "x"}, {"cardNumber", "6001"}, {"displayedCardNumber", "6001"},
                                                    {"quantity", 1}, {"subtotalAmount", 25.0}, {"totalAmount", 25.0}}})}};
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({paid})));
  server->reply("GET", "/api/cardorder/lock/co-t", FakeReply::text("locked elsewhere", 400));
  // The tips call would succeed if it were made. In the first round only the refused lock can keep
  // it from being sent.
  server->reply("POST", "/api/cardorder/adjust/cash-tips", FakeReply::empty(200));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }));

  // Opens the preview of the first row, types 3, 0, 0, which reads as 3.00, and confirms. A failed
  // ASSERT leaves only the lambda, so the waits after each call are what stop the test.
  const auto tipByTaps = [&] {
    press(page, "CardOrderHistoryRow0");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewTipAdjust"); }));
    press(topDialog()->widget(), "CardOrderPreviewTipAdjust");
    ASSERT_TRUE(waitFor([&] { return dialogOf<TipAdjustDialog>() != nullptr; }));
    for (const char* key : {"3", "0", "0"}) press(dialogOf<TipAdjustDialog>(), QString("NumberKeyPad_") + key);
    press(dialogOf<TipAdjustDialog>(), "TipAdjustDialogConfirmButton");
  };
  // A QPointer turns null when its widget is deleted. The name CardOrderHistoryRow0 alone would
  // also match the old row, so only a null pointer together with a found row proves that the list
  // was built anew.
  QPointer<QWidget> shownRow = page->findChild<QWidget*>("CardOrderHistoryRow0");
  tipByTaps();
  ASSERT_TRUE(server->waitForRequests("GET", "/api/cardorder/lock/co-t"));
  ASSERT_TRUE(waitFor([&] { return alerts("FailedAlert").contains("Tips were not updated"); }));
  EXPECT_FALSE(alerts("SuccessfulAlert").contains("Tips updated"));
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/adjust/cash-tips").isEmpty());
  // The day is read again after the failure too. Its rows must be back before virtual time runs
  // the alerts out: advancing it while the read is under way would run out the read's deadline.
  ASSERT_TRUE(waitFor([&] { return !shownRow && page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }))
      << "the day shown again";
  advance(5000);

  // The lock now answers with the card order, which is the one change between the two rounds; the
  // different outcome can be put down to it.
  server->reply("GET", "/api/cardorder/lock/co-t", FakeReply::json(paid));
  // The first round has already asked for the lock and read the day. Clearing the record makes the
  // waits below count only the calls of the second round.
  server->clearRequests();
  tipByTaps();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/adjust/cash-tips"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/cardorder/adjust/cash-tips")->query("tips").value_or("").toDouble(), 3.0);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  ASSERT_TRUE(waitFor([&] { return alerts("SuccessfulAlert").contains("Tips updated"); }));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/cardorder/gift-card/orders")) << "the day is read again";
}

namespace {

// A card terminal that voids every reference but the refused ones, and writes each try into the
// shared list of what happened.
class LoggingTerminal : public CardTerminalClient {
 public:
  // The mutex and the list are shared with the test's own handlers, so terminal steps and server
  // steps end up in one list in the order they happened.
  LoggingTerminal(std::shared_ptr<std::mutex> m, std::shared_ptr<QStringList> log) : _m(std::move(m)), _log(std::move(log)) {}
  // Payments and the other operations besides voiding fail here, so a page that used one of them
  // in place of a void would not get a success.
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  // Writes the try down before deciding the result, so a refused void is in the list as well. The
  // lock is held for the append only and is released before the coroutine returns.
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) override {
    const QString ref = request.ecrRefNum.value_or(QString());
    {
      std::lock_guard lock(*_m);
      _log->append("terminal " + ref);
    }
    if (refused.contains(ref)) co_return PaymentResult::failure("declined");
    co_return PaymentResult::success(std::make_shared<PaymentResponse>());
  }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  // References, such as R1, whose void is to be declined. The test sets it anew for each row,
  // before the void is started by tap.
  QStringList refused;

 private:
  std::shared_ptr<std::mutex> _m;
  std::shared_ptr<QStringList> _log;
};

// The parts add up both ways to the total of 40: payments of 10 in cash, 20 on R1 and 10 on R2,
// and gift cards of 25 and 15. The reversal expected in the void test takes its 25 and 15 from
// these lines.
Json _paidGiftCardOrder(const QString& created, const char* createdBy) {
  return Json{{"id", "co-v"}, {"cardOrderType", "gift card"}, {"createdBy", createdBy}, {"orderStatus", "paid"},
              {"created", created.toStdString()}, {"subtotalAmount", 40.0}, {"totalAmount", 40.0},
              {"paymentList", Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 10.0}},
                                           Json{{"paymentType", "credit"}, {"paidAmount", 20.0}, {"cardNumber", "1111"},
                                                {"posReferenceNumber", "R1"}},
                                           Json{{"paymentType", "credit"}, {"paidAmount", 10.0}, {"cardNumber", "2222"},
                                                {"posReferenceNumber", "R2"}}})},
              {"detailsList", Json::array({Json{{"id", "x1"}, {"cardNumber", "6001"}, {"displayedCardNumber", "6001"},
                                                {"quantity", 1}, {"subtotalAmount", 25.0}, {"totalAmount", 25.0}},
                                           Json{{"id", "x2"}, {"cardNumber", "6002"}, {"displayedCardNumber", "6002"},
                                                {"quantity", 1}, {"subtotalAmount", 15.0}, {"totalAmount", 15.0}}})}};
}

}  // namespace

// Two rules without any page: how old a card order may be, and which rights its voiding asks for.
// The time is passed in as an argument, so the results do not depend on the clock.
TEST(GiftCardVoidRules, TheDayRuleAndTheRightsAsked) {
  const DateTime now = DateTime::fromFields(2026, 3, 5, 9, 0);
  const auto order = [](std::optional<DateTime> created, const char* by) {
    CardOrder o;
    o.created = created;
    o.createdBy = by;
    return o;
  };
  // The limit is an age and not a calendar day. At 9:00, an order from 10:00 the day before is 23
  // hours old and may be voided; at exactly 24 hours it may not, and one without a creation time
  // never may.
  const struct {
    const char* name;
    std::optional<DateTime> created;
    bool allowed;
  } days[] = {{"23 hours ago, the calendar day before", now.addSeconds(-23 * 3600), true},
              {"25 hours ago", now.addSeconds(-25 * 3600), false},
              {"exactly 24 hours ago", now.addSeconds(-24 * 3600), false},
              {"no creation time", std::nullopt, false}};
  for (const auto& row : days) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CardOrderGiftCardHistoryPage::canVoid(order(row.created, "Robin"), now), row.allowed);
  }
  Staff robin;
  robin.nickName = "Robin";
  using P = StaffPermission;
  // The creator is recognised by nick name and needs the void right alone.
  EXPECT_EQ(CardOrderGiftCardHistoryPage::voidRights(order(now, "Robin"), robin), (QList<P>{P::voidOrders}));
  // For somebody else's card order the full-access right is asked for as well, and it comes first
  // in the list.
  EXPECT_EQ(CardOrderGiftCardHistoryPage::voidRights(order(now, "Casey"), robin),
            (QList<P>{P::fullAccessOrder, P::voidOrders}));
  // With nobody signed in there is no creator to match, so both rights are asked for.
  EXPECT_EQ(CardOrderGiftCardHistoryPage::voidRights(order(now, "Robin"), std::nullopt),
            (QList<P>{P::fullAccessOrder, P::voidOrders}));
}

// A void by taps against a stateful card-order fake: the cloud balances first, each card payment
// next, the card order on the store server last. A failure injected at each step in turn stops
// what follows (a card that stays charged keeps the card order as it was), says what was done,
// and the card order is released.
TEST_F(CardOrderPagesTest, AVoidGoesInItsOrderAndStopsAtTheFirstFailure) {
  ASSERT_TRUE(openSignedIn(_staff(509, "Robin", {"giftCardSell", "voidOrders"})));
  // 23 hours is within the limit at the start, with an hour to spare for the clock time that the
  // rows use up between them.
  const QString created = Clock::instance().now().addSeconds(-23 * 3600).toIso();
  auto m = std::make_shared<std::mutex>();
  auto log = std::make_shared<QStringList>();
  const auto note = [m, log](const QString& what) {
    std::lock_guard lock(*m);
    log->append(what);
  };
  // Returns a copy made under the lock, so the comparison works on a fixed list while handlers may
  // still be adding to the shared one.
  const auto events = [m, log] {
    std::lock_guard lock(*m);
    return *log;
  };
  auto terminal = std::make_shared<LoggingTerminal>(m, log);
  // Every driver request gets this one terminal, whatever type is asked for. The override is not
  // tied to the fixture, which is why it is taken back at the end of the test.
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) -> std::shared_ptr<CardTerminalClient> { return terminal; });
  // The POS reference and the terminal's own reference differ on purpose of the check: R1 against
  // T-R1. The expected step is terminal R1, so sending the wrong one of the two would show in the
  // log.
  const auto card = [](const char* ref, const char* number, double amount) {
    return Json{{"POSReferenceNumber", ref}, {"cardNum", number}, {"totalAmount", amount}, {"terminalIP", "127.0.0.1"},
                {"terminalPort", "10009"}, {"creditTerminalType", "dejavoo"}, {"RefNum", std::string("T-") + ref}};
  };
  Json state = _paidGiftCardOrder(created, "Robin");
  // One switch for each server step that can fail; refused card payments are set on the terminal
  // itself.
  bool cloudTakes = true, lockTakes = true, voidTakes = true;
  // The list is a fixed paid copy and not the changing state. After the first row has voided the
  // card order, the next row therefore still finds a paid one to open.
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({_paidGiftCardOrder(created, "Robin")})));
  server->handle("GET", "/api/creditcard/transactions/card-order/co-v", [&, card](const FakeRequest&) {
    note("cards");
    return FakeReply::json(Json::array({card("R1", "1111", 20.0), card("R2", "2222", 10.0)}));
  });
  // Stands for the store server's record of a voided card payment. The step is written with its
  // reference and staff name, which shows that a record follows only a void the terminal accepted.
  server->handle("POST", "/v2/creditcard/void", [&, card](const FakeRequest& r) {
    const std::string ref = r.json()["transactionID"].get<std::string>();
    note(QString("record %1 by %2").arg(QString::fromStdString(ref), QString::fromStdString(r.json()["staff"].get<std::string>())));
    return FakeReply::json(card(ref.c_str(), ref == "R1" ? "1111" : "2222", 0));
  });
  std::mutex stateLock;  // the fake's card order, changed on the server's thread
  server->handle("GET", "/api/cardorder/lock/co-v", [&](const FakeRequest&) {
    note("lock");
    std::lock_guard lock(stateLock);
    return lockTakes ? FakeReply::json(state) : FakeReply::text("locked elsewhere", 400);
  });
  // The try is noted before the refusal is decided, so a refused void also appears among the
  // steps, while the state changes only when the void is taken.
  server->handle("POST", "/api/cardorder/void", [&](const FakeRequest& r) {
    note("void by " + r.query("void_by").value_or("") + ": " + r.query("void_reason").value_or(""));
    std::lock_guard lock(stateLock);
    if (!voidTakes) return FakeReply::text("refused", 500);
    state["orderStatus"] = "void";
    return FakeReply::empty(200);
  });
  server->handle("GET", "/api/cardorder", [&](const FakeRequest&) {
    std::lock_guard lock(stateLock);
    return FakeReply::json(state);
  });
  server->handle("POST", "/api/cardorder/unlock", [&](const FakeRequest&) {
    note("unlock");
    return FakeReply::empty(200);
  });
  server->reply("POST", "/v2/order/print", FakeReply::empty(200));
  // Writes each adjustment as number:type:amount:staff, joined by commas in the order sent. Both
  // cards must come in one call, as one step.
  cloud->handle("PUT", "/api/v1/gift-cards/adjust-multi", [&](const FakeRequest& r) {
    const Json list = r.json();
    QStringList cards;
    for (const Json& t : list)
      cards.append(QString("%1:%2:%3:%4").arg(QString::fromStdString(t["cardNumber"].get<std::string>()))
                       .arg(t["tranType"].get<qint64>()).arg(t["amt"].get<double>()).arg(t["issueBy"].get<qint64>()));
    note("cloud " + cards.join(","));
    return cloudTakes ? FakeReply::json(Json{{"code", 0}}) : FakeReply::json(Json{{"code", 9}, {"message", "no"}});
  });

  // Type 5, which the history dialog lists as an expense, takes 25 off card 6001 and 15 off 6002,
  // issued by staff 509.
  const QString reversal = "cloud 6001:5:25:509,6002:5:15:509";
  // Each row breaks one step and lists all that may happen up to and after it. Only a refused
  // cloud call leaves without an unlock; each later failure ends with one. Even a card refused
  // before the lock step does.
  const struct {
    const char* name;
    bool cloud, lock, voids;
    QStringList refused;
    QStringList steps;
    QString failure;  // empty: none
    bool voided;
  } rows[] = {
      {"every step passes", true, true, true, {},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock",
        "void by Robin: Guest left", "unlock"},
       "", true},
      {"the cloud refuses the reversal: nothing else", false, true, true, {}, {reversal}, i18n("cardOrderPage.giftCardVoidFailed"), false},
      {"the first card stays charged", true, true, true, {"R1"}, {reversal, "cards", "terminal R1", "unlock"},
       i18n("cardOrderPage.voidStopped", {{"done", i18n("cardOrderPage.balancesReversed")}}), false},
      {"the second card stays charged", true, true, true, {"R2"},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "unlock"},
       i18n("cardOrderPage.voidStopped",
            {{"done", i18n("cardOrderPage.balancesReversed") + "; " + i18n("cardOrderPage.cardsVoided", {{"cards", "1111"}})}}),
       false},
      {"the card order cannot be locked", true, false, true, {},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock", "unlock"},
       i18n("alert.voidError"), false},
      {"the store server refuses the void", true, true, false, {},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock",
        "void by Robin: Guest left", "unlock"},
       i18n("alert.voidError"), false},
  };
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    {
      // The state and its switches go back under the lock, because the first row leaves the card
      // order void.
      std::lock_guard lock(stateLock);
      state = _paidGiftCardOrder(created, "Robin");
      cloudTakes = row.cloud;
      lockTakes = row.lock;
      voidTakes = row.voids;
    }
    terminal->refused = row.refused;
    {
      std::lock_guard lock(*m);
      // Emptied before the taps, since the steps are compared as a whole list and leftovers of the
      // row before would break the match.
      log->clear();
    }
    ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }));
    press(page, "CardOrderHistoryRow0");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }));
    press(topDialog()->widget(), "CardOrderPreviewVoid");
    ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; })) << "the creator needs no passcode";
    enterText("Guest left");
    // Waits for at least the expected number of steps. The pause after it lets a surplus step
    // arrive, and the exact comparison then catches it.
    ASSERT_TRUE(waitFor([&] { return events().size() >= row.steps.size(); })) << events().join(" | ").toStdString();
    settle(200);
    EXPECT_EQ(events(), row.steps);
    {
      std::lock_guard lock(stateLock);
      // Checks what the server kept and not only what was called: a refused void appears in the
      // steps but must leave the card order paid.
      EXPECT_EQ(state["orderStatus"] == "void", row.voided);
    }
    if (!row.failure.isEmpty()) {
      EXPECT_TRUE(waitFor([&] {
        for (const QString& a : alerts("FailedAlert"))
          if (a.contains(row.failure)) return true;
        return false;
      })) << alerts("FailedAlert").join(" | ").toStdString();
    }
    // Maps the refused reference to the card number shown to staff: R1 was paid with 1111 and R2
    // with 2222.
    if (!row.refused.isEmpty()) {
      EXPECT_TRUE(alerts("FailedAlert").join("|").contains(row.refused.first() == "R1" ? "1111" : "2222"))
          << "the card that stays charged is named";
    }
    if (row.voided) {
      EXPECT_TRUE(alerts("FailedAlert").isEmpty()) << alerts("FailedAlert").join(" | ").toStdString();
    }
    // A failure in the middle must not leave the input blocked, or the taps of the next row would
    // not get through.
    ASSERT_TRUE(waitFor([&] { return OverlayHost::current() && !OverlayHost::current()->blocksInput(); }))
        << "the overlay is gone";
    // The alerts run out before the next row.
    advance(6000);
    pump();
  }
  // Takes the override away, so that tests run later in the same program do not get this terminal.
  PaymentTerminalApi::setDriverOverrideForTesting({});
}

// The 24-hour rule on the program's clock: a card order offered for voiding a second before its
// day ends is refused when Void is pressed after it; another staff member's card order asks for
// a passcode with the full-access right, and closing it sends nothing.
TEST_F(CardOrderPagesTest, AVoidIsRefusedAfter24HoursAndAnotherCreatorsNeedsAPasscode) {
  ASSERT_TRUE(openSignedIn(_staff(510, "Robin", {"giftCardSell", "voidOrders"})));
  // The age is one second short of 24 hours, 86399 seconds. Moving the clock on by two seconds
  // takes it to 86401 and past the limit while the preview is open.
  const QString almostDay = Clock::instance().now().addSeconds(-24 * 3600 + 1).toIso();
  const QString recent = Clock::instance().now().addSeconds(-3600).toIso();
  Json first = _paidGiftCardOrder(almostDay, "Robin");
  Json second = _paidGiftCardOrder(recent, "Casey");
  // The helper gives both orders the same id, so the second gets its own; the row look-up below
  // depends on being able to tell them apart.
  second["id"] = "co-w";
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({first, second})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow1") != nullptr; }));
  auto* history = page->findChild<CardOrderGiftCardHistoryPage*>();
  ASSERT_NE(history, nullptr);
  // Finds the row by id instead of relying on the sort order. With two rows, 1 - older is the
  // other one.
  const int older = history->rows().first()->id == QString("co-v") ? 0 : 1;

  press(page, "CardOrderHistoryRow" + QString::number(older));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }))
      << "still within its day when the preview opens";
  advance(2000);
  press(topDialog()->widget(), "CardOrderPreviewVoid");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains(i18n("cardOrderPage.todayVoidOnly")); }));
  // The age is checked again at the press, before the reason is asked for and before the cloud is
  // touched.
  EXPECT_EQ(dialogOf<TextInputDialog>(), nullptr);
  EXPECT_TRUE(cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").isEmpty());
  advance(6000);

  press(page, "CardOrderHistoryRow" + QString::number(1 - older));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }));
  press(topDialog()->widget(), "CardOrderPreviewVoid");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; })) << "Robin lacks the full-access right";
  // Closes the passcode dialog without entering one. Neither the reason dialog nor a call to the
  // cloud may follow.
  nav()->pop();
  settle(200);
  EXPECT_EQ(dialogOf<TextInputDialog>(), nullptr);
  EXPECT_TRUE(cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").isEmpty());
  advance(6000);
}

// A gift card from the hub to its history: sold by taps, paid in cash on the card payment page,
// its card-sales receipt printed on the terminal's sales printer, and listed in the day's
// gift-card orders afterwards.
TEST_F(CardOrderPagesTest, AGiftCardIsSoldPaidPrintedAndShownInItsHistory) {
  auto pool = startTestPrinterPool();
  FakePrinter front;
  const Json staff = _staff(511, "Robin", {"giftCardSell"});
  ASSERT_TRUE(openSignedIn(staff));
  Json data = payload();
  // The store data is replaced as a whole by useStore, so the signed-in staff member is added to
  // it to stay part of the staff list.
  data["staffs"].push_back(staff);
  data["printerSetting"]["autoSalesReceipt"] = true;
  data["printerSetting"]["ccReceiptPrintAction"] = 3;
  useStore(data);
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  // The fake printer is the one sales printer of this terminal, and the runner and packer lists
  // are emptied, so the bytes it receives come from the sales receipt.
  setting.localPrinterSetting.salesPrinters =
      QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
  setting.localPrinterSetting.runnerPrinters = {};
  setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
  setting.localPrinterSetting.isBOPrinterFormat = false;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  // 7001 does not start with 9 and is thus a new card, written by the purchase call. The adjust
  // call is answered too, but the test counts only the purchase.
  cloud->reply("POST", "/api/v1/gift-cards/purchase-multi", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
  cloud->reply("PUT", "/api/v1/gift-cards/adjust-multi", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
  server->reply("GET", "/api/creditcard/transactions/card-order/*", FakeReply::json(Json::array()));

  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-gift-card");
  enterCard("7001");
  enterAmount({"$20"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"7001=20"}; }));
  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));

  // Starts from the card order the sale has just built, so id and lines match what the payment
  // page holds. Only status, time, balance and payment are changed.
  Json paid = held;
  paid["orderStatus"] = "paid";
  paid["created"] = Clock::instance().now().toIso().toStdString();
  paid["balanceAmount"] = 0.0;
  paid["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
  // Reading the card order must now give the paid version as well, or the page could get the open
  // one back after the cash payment.
  server->handle("GET", "/api/cardorder", [paid](const FakeRequest&) { return FakeReply::json(paid); });
  press(top<CardPaymentPage>(), "CardPayCash");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(cloud->requests("POST", "/api/v1/gift-cards/purchase-multi").size(), 1) << "the new card is written";
  // The print jobs are run by hand on each poll. An empty queue alone could also mean that no job
  // was made yet, so received bytes are required too.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return pool->pendingJobIds(front.address()).isEmpty() && !front.received().isEmpty();
  }, 8000));
  settle(200);
  const QStringList lines = decodeEscPos(front.received()).lines();
  EXPECT_TRUE(lines.join("\n").contains("7001")) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines.join("\n").contains("$20.00")) << lines.join("\n").toStdString();
  // The cash payment opens the drawer: its connection ends after the printer's 300-ms pause on
  // the program's clock, before the printer goes away with the test.
  advance(400, 50);
  EXPECT_TRUE(front.waitForClosed(front.connectionCount()));
  press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }));

  // The history is filled only after the sale is finished. The page is then opened anew and reads
  // the day from the server.
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({paid})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->findChild<QLabel*>("CardOrderHistoryCell0_3") != nullptr; }));
  EXPECT_EQ(page->findChild<QLabel*>("CardOrderHistoryCell0_3")->text(), "7001");
  EXPECT_EQ(page->findChild<QLabel*>("CardOrderHistoryCell0_5")->text(), "$20.00");
  // The window goes first and gets a moment to finish, and only then is the printer pool ended, so
  // that no page outlives the pool it prints through.
  window.reset();
  settle(100);
  endTestPrinterPool(pool);
}

TEST(CertificateQuantityRules, TypedAndSteppedQuantitiesAndTheSelectionAfterAnAnswer) {
  // A typed number above 999 is cut to 999, so 1500 becomes 999. Zero or less sets nothing,
  // whereas stepping down may reach 0, which is how the minus button removes a line.
  const struct {
    qint64 entered;
    std::optional<qint64> set;
  } typed[] = {{1500, 999}, {999, 999}, {3, 3}, {0, std::nullopt}, {-2, std::nullopt}};
  for (const auto& row : typed) {
    SCOPED_TRACE(row.entered);
    EXPECT_EQ(CertificateQuantity::typed(row.entered), row.set);
  }
  EXPECT_EQ(CertificateQuantity::stepped(999, 1), 999);
  EXPECT_EQ(CertificateQuantity::stepped(1, -1), 0) << "no lower bound: 0 removes the line";
  EXPECT_EQ(CertificateQuantity::stepped(4, 1), 5);

  const auto order = [](QStringList ids) {
    Json lines = Json::array();
    for (const QString& id : ids) lines.push_back(Json{{"id", id.toStdString()}, {"cardNumber", "C"}, {"quantity", 1}});
    return *CardOrder::fromJson(Json{{"id", "co"}, {"cardOrderType", "certificate"}, {"detailsList", lines}});
  };
  // The selection stays on its line as long as that line is still in the answer. If it is gone, or
  // nothing was selected, the last line is taken; without lines there is no selection.
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({"a", "b"}), QString("a")), QString("a"));
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({"a", "b"}), QString("gone")), QString("b"));
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({"a", "b"}), std::nullopt), QString("b"));
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({}), QString("a")), std::nullopt);
}

// A certificate sale by taps: two presses of one certificate and one of another, the last line
// selected each time; the typed quantity stops at 999 and +1 keeps it there; −1 on a quantity
// of 1 removes the line; delete without a selection does nothing; Pay on no lines says the
// order is empty, on lines hands the card order to the payment page.
TEST_F(CardOrderPagesTest, ACertificateSaleByTaps) {
  ASSERT_TRUE(openSignedIn(_staff(508, "Robin", {"certificateSell"})));
  // Counts the lines ever added and never goes back, so c1, c2 and c3 stay unique even after one
  // is removed.
  int lines = 0;
  std::mutex m;
  // Each press adds a line of its own with a quantity of 1. Two presses of certificate 1 give c1
  // and c2 and not one line with a quantity of 2.
  server->handle("POST", "/api/cardorder/detail/certificate", [&](const FakeRequest& r) {
    std::lock_guard lock(m);
    const std::string id = r.query("certificate_id").value_or("").toStdString();
    const double price = id == "1" ? 25.0 : 50.0;
    held["detailsList"].push_back(Json{{"id", "c" + std::to_string(++lines)}, {"cardNumber", "Certificate " + id},
                                       {"quantity", 1}, {"subtotalAmount", price}, {"totalAmount", price}});
    double total = 0;
    for (const Json& l : held["detailsList"]) total += l["subtotalAmount"].get<double>();
    held["subtotalAmount"] = total;
    held["totalAmount"] = total;
    return FakeReply::json(held);
  });
  // Replaces the fixture's handler, which drops the line on every call. Here only a quantity of 0
  // does so, and any other is stored on the line.
  server->handle("POST", "/api/cardorder/detail/quantity", [&](const FakeRequest& r) {
    std::lock_guard lock(m);
    Json kept = Json::array();
    const qint64 q = r.query("quantity").value_or("0").toLongLong();
    for (Json l : held["detailsList"]) {
      if (QString::fromStdString(l["id"].get<std::string>()) == r.query("detail_id").value_or("")) {
        if (q == 0) continue;
        l["quantity"] = q;
      }
      kept.push_back(l);
    }
    held["detailsList"] = kept;
    return FakeReply::json(held);
  });
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-certificate"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderCertificatePage>() != nullptr; }));
  pump();
  auto* page = top<CardOrderCertificatePage>();
  // Nothing is selected yet. That no request went out is checked after the Pay alert has appeared,
  // by which time a wrong one would have been recorded.
  press(page, "CertificateDelete");
  press(page, "CertificatePay");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains("Empty Order"); }));
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/detail/quantity").isEmpty()) << "delete without a selection";
  if (topDialog()) nav()->pop();
  pump();

  for (const char* key : {"CertificateButton-1", "CertificateButton-1", "CertificateButton-2"}) {
    // The count before the press gives both the number of requests to wait for and the id of the
    // new line: with 2 before, the third press must select c3.
    const int before = server->requests("POST", "/api/cardorder/detail/certificate").size();
    press(page, key);
    ASSERT_TRUE(waitFor([&] { return server->requests("POST", "/api/cardorder/detail/certificate").size() == before + 1; }));
    ASSERT_TRUE(waitFor([&] { return page->selectedLine() == QString("c%1").arg(before + 1); })) << "the last line is selected";
  }
  EXPECT_EQ(server->requests("POST", "/api/cardorder").size(), 1) << "one card order for the sale";
  screenshot(window.get(), "card_order_certificate");

  // The typed quantity on the first line stops at 999; +1 keeps it there.
  press(page->findChild<QWidget*>("CertificateLine-c1"), "CertificateLineQuantity");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  // Tapping the quantity of a line also selects it; until now c3, the last line added, was
  // selected.
  EXPECT_EQ(page->selectedLine(), QString("c1"));
  for (const char* k : {"1", "5", "0", "0"}) press(dialogOf<NumberInputPopup>(), QString("NumberInputButton_") + k);
  press(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/detail/quantity"));
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "999");
  ASSERT_TRUE(waitFor([&] { return page->cardOrder()->detailsList.first()->quantity == 999; }));
  EXPECT_EQ(page->selectedLine(), QString("c1")) << "the selection stays on its line";
  press(page, "CertificateAdd");
  // Stepping up from 999 still sends a call, with 999 again, so the test waits for the second
  // request and then looks at its quantity.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/detail/quantity", 2));
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "999");

  // −1 on the last line (quantity 1) removes it; the selection moves to the new last line.
  press(page->findChild<QWidget*>("CardOrderCertificateSidebar"), "CertificateLine-c3");
  EXPECT_EQ(page->selectedLine(), QString("c3"));
  press(page, "CertificateMinus");
  // c3 has a quantity of 1, so one step down sends 0 and the handler leaves the line out of its
  // answer. With c3 gone, the last line left is c2.
  ASSERT_TRUE(waitFor([&] { return page->cardOrder()->detailsList.size() == 2; }));
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "0");
  EXPECT_EQ(page->selectedLine(), QString("c2"));

  press(page, "CertificatePay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
  // The payment page gets the two lines that are left, c1 and c2.
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().detailsList.size(), 2);
}
