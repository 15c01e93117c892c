/*
 * Stands in for the store server and the customer cloud behind the card-order pages. The
 * store-server routes share one card order in `held`: creating replaces it, the line calls change
 * it, and they all answer with the whole card order after its sums are worked out afresh. The
 * routes run off the test's thread, so they take the mutex before touching it. A card order has to
 * be created before a gift-card line can be added. On the cloud side card numbers are unknown
 * until a test registers them.
 */
#pragma once

// What the card-order page tests share: the fixture that keeps the fake store server's card order
// and the customer-cloud fake, and the staff helper.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_certificate_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_hub_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSslCertificate>
#include <QTest>

#include <mutex>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "receipt_generator/printer_pool.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_test_support.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_history_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/gift_card_history_dialog.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/stacked_button.h"

using namespace landscape;

namespace {

inline Json _staff(qint64 id, const char* nick, const QStringList& rights) { return cardOrderStaff(id, nick, rights); }

}  // namespace

class CardOrderPagesTest : public CardOrderTest {
 protected:
  void SetUp() override {
    CardOrderTest::SetUp();
    // An empty history is the default; tests that need rows register this route again with their
    // own card orders.
    server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array()));
    cloud->reply("GET", "/api/v1/gift-cards/*", FakeReply::json(Json{{"code", 404}, {"data", nullptr}}, 404));
    serveCardOrder();
  }
  // The store server's gift-card order of this terminal, changed by the line calls.
  void serveCardOrder() {
    // Takes no lock itself: callers already hold `_mutex`, which is not recursive, so locking
    // again here would hang. Lines of 25 and 15 give 40 in all three sums; payments are not
    // subtracted from the balance.
    const auto answer = [this] {
      double total = 0;
      for (const Json& l : held["detailsList"]) total += l["subtotalAmount"].get<double>();
      held["subtotalAmount"] = total;
      held["totalAmount"] = total;
      held["balanceAmount"] = total;
      return FakeReply::json(held);
    };
    server->handle("POST", "/api/cardorder", [this, answer](const FakeRequest&) {
      std::lock_guard lock(_mutex);
      // The counter goes up first, so the ids run co-1, co-2 and so on, and the new card order
      // starts without lines.
      held = Json{{"id", "co-" + std::to_string(++_created)}, {"cardOrderType", "gift card"}, {"createdBy", "Robin"},
                  {"orderStatus", "open"}, {"detailsList", Json::array()}};
      return answer();
    });
    server->handle("POST", "/v2/cardorder/detail/gift-card", [this, answer](const FakeRequest& r) {
      std::lock_guard lock(_mutex);
      if (held.is_null()) return FakeReply::text("no card order", 400);
      const std::string number = r.query("card_number").value_or("").toStdString();
      const double amount = r.query("reload_amount").value_or("0").toDouble();
      // With start position 0, rfind matches nothing but a prefix: "9001" is a known card with
      // balance 15, "6001" a new one with balance 0.
      const bool isNew = number.rfind("9", 0) != 0;  // numbers starting with 9 are known cards
      held["detailsList"].push_back(Json{{"id", "l" + std::to_string(held["detailsList"].size() + 1)},
                                         {"cardNumber", number}, {"displayedCardNumber", number}, {"quantity", 1},
                                         {"subtotalAmount", amount}, {"totalAmount", amount},
                                         {"cardBalance", isNew ? 0.0 : 15.0}, {"isNewCard", isNew}});
      return answer();
    });
    server->handle("POST", "/api/cardorder/detail/quantity", [this, answer](const FakeRequest& r) {
      std::lock_guard lock(_mutex);
      // Whatever quantity is sent, the line named by detail_id is dropped; an id that matches no
      // line leaves the list as it was.
      Json kept = Json::array();
      for (const Json& l : held["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) != r.query("detail_id").value_or("")) kept.push_back(l);
      held["detailsList"] = kept;
      return answer();
    });
    server->handle("POST", "/api/cardorder/detail/reload_amount", [this, answer](const FakeRequest& r) {
      std::lock_guard lock(_mutex);
      for (Json& l : held["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) == r.query("detail_id").value_or("")) {
          // The amount replaces the old one instead of adding to it, and both fields move together
          // because the sums are taken from subtotalAmount.
          l["subtotalAmount"] = r.query("amount").value_or("0").toDouble();
          l["totalAmount"] = l["subtotalAmount"];
        }
      return answer();
    });
    server->handle("DELETE", "/api/cardorder/detail/extraneous", [this, answer](const FakeRequest&) {
      std::lock_guard lock(_mutex);
      return answer();
    });
  }
  void knownCard(const char* number, double balance) {
    // Code 0 with data marks a found card, against the 404 of the wildcard reply.
    cloud->reply("GET", QString("/api/v1/gift-cards/") + kCompanyId + "/" + number,
                 FakeReply::json(Json{{"code", 0}, {"data", {{"cardNumber", number}, {"balance", balance},
                                                              {"issuedDate", "2026-01-04T10:30:00.000Z"}}}}));
  }

  // Types into the card-number pop-up and confirms it.
  void enterCard(const QString& typed) {
    // A failed ASSERT leaves this helper, not the calling test, which then runs on.
    ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; })) << "the card-number pop-up";
    // The keys go to whichever widget has the focus, so the pop-up must have taken it by now.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, typed);
    press(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  }
  // Reads the page's own copy of the card order rather than `held`, as "6001=25" per line; without
  // a page, sale view or card order the list is empty.
  QStringList lineIds() const {
    auto* page = top<CardOrderGiftCardPage>();
    QStringList out;
    if (page && page->saleView() && page->saleView()->cardOrder())
      for (const auto& l : page->saleView()->cardOrder()->detailsList) out.append(l->cardNumber + "=" + QString::number(l->subtotalAmount));
    return out;
  }
  // Null until the first card order is created, which is how the add-line route knows to answer
  // 400.
  Json held;

 private:
  std::mutex _mutex;
  int _created = 0;
};
