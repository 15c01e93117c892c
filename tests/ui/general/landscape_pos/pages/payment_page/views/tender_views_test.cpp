/*
 * Drives the voucher, coupon, certificate and EBT views of the payment pane by clicks, and checks
 * both the requests that reach the fake store server and what the pane then shows. A test
 * registers handlers that edit the locked order, shows an order, opens a tender with pressTender
 * and its type id, and waits for the view to appear. The changed order comes back through
 * TakingOrder, whose watch hands it to the pane again, so widgets are looked up by object name at
 * each step instead of being kept. Certificates also need a fake cloud server, and EBT a scripted
 * card terminal.
 */
#include "ui/general/landscape_pos/pages/payment_page/payment_pane_test_support.h"

#include <QLabel>
#include <QSslCertificate>

#include "models/general/pos_terminal_setting.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/fake_cloud_server.h"
#include "ui/general/landscape_pos/pages/payment_page/scripted_terminal.h"
#include "ui/general/landscape_pos/pages/payment_page/views/certificate_view.h"
#include "ui/general/landscape_pos/pages/payment_page/views/coupon_view.h"
#include "ui/general/landscape_pos/pages/payment_page/views/ebt_view.h"
#include "ui/general/landscape_pos/pages/payment_page/views/voucher_view.h"
#include "ui/shared_widgets/button.h"
#include "utils/pax_utils/pax_utils.h"

using landscape::CertificateView;
using landscape::CouponEntry;
using landscape::EbtView;
using landscape::PaymentPageRight;
using landscape::VoucherView;

// The tender views in the payment page's right pane, as the page shows them: the pane drawn
// again with every order the store server answers, the store's voucher and EBT tenders turned
// on and the manager allowed to take them; item 1001 is a food-stamp item, 1002 is not.
class TenderViewsTest : public PaymentPaneTest {
 protected:
  // The payload is changed before useStore takes it, and signIn comes after that, so the manager
  // signs in against data that already holds the two extra tenders and their permissions.
  void SetUp() override {
    PaymentPaneTest::SetUp();
    Json data = payload();
    // The type ids are what the tests later hand to pressTender: 2 opens the voucher view and 12
    // the EBT view.
    data["paymentTypesBranch"].push_back(Json{{"typeID", 2}, {"index", 8}, {"unicode", "e905"}, {"name", "Voucher"}});
    data["paymentTypesBranch"].push_back(Json{{"typeID", 12}, {"index", 9}, {"unicode", "e906"}, {"name", "EBT"}});
    // Only the staff type named Manager gains the two permissions; the other staff types stay as
    // the payload has them.
    for (Json& type : data["staffTypes"])
      if (type["name"] == "Manager")
        for (int id : {2, 12}) type["paymentPermissions"].push_back(Json{{"staffTypeId", 11}, {"paymentTypeId", id}});
    // Both flags are written out, so the split into food-stamp and other lines does not depend on
    // what the payload says about these two items.
    for (Json& item : data["menuItems"]) {
      if (item["id"] == 1001) item["isFoodStampItem"] = true;
      if (item["id"] == 1002) item["isFoodStampItem"] = false;
    }
    useStore(data);
    signIn("Manager");
    takeTenders();
    // The page draws its pane again with every order it is given.
    _follow = Providers::watch(TakingOrder::providerName, nullptr, [this] {
      // The watch can fire while no pane is shown or no order is on screen, so both are checked
      // before the order is dereferenced.
      if (pane && orderOnScreen()) pane->setOrder(*orderOnScreen());
    });
  }
  // The watch goes first, because its callback captures this test and reads the pane. The driver
  // override is set through a static call and would otherwise still answer in the next test, so it
  // is cleared before the base class tears down.
  void TearDown() override {
    _follow.release();
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    PaymentPaneTest::TearDown();
  }
  // Searches the whole widget tree below the pane and gives null when there is no pane or no such
  // child, so a test can also assert that something is absent. Look a widget up again after an
  // order change, since the pane may have rebuilt it.
  template <class W = QWidget>
  W* find(const QString& name) const {
    return pane ? pane->findChild<W*>(name) : nullptr;
  }
  QString text(const QString& name) const {
    if (auto* label = find<QLabel>(name)) return label->text();
    if (auto* field = find<QLineEdit>(name)) return field->text();
    if (auto* button = find<QPushButton>(name)) {
      // The shared Button is asked for the text in its options; a plain QPushButton is asked for
      // its own.
      if (auto* b = qobject_cast<Button*>(button)) return b->options().text;
      return button->text();
    }
    return QStringLiteral("<none: %1>").arg(name);
  }
  // Types into a numeric pop-up and confirms it.
  void enterInDialog(const QString& name, const QStringList& keys) {
    // An ASSERT in a helper leaves only the helper, so after a failure here the calling test still
    // runs on to its next line.
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == name; })) << name.toStdString();
    QWidget* dialog = topDialog()->widget();
    // Each entry names one button, and "00" is a button of its own: 2, 5, 00 enters 2500, which an
    // amount pop-up reads as 25.00. An empty list goes straight to the confirm button.
    for (const QString& k : keys) tap(dialog, "NumberInputButton_" + k);
    tap(dialog, "NumberInputConfirmButton");
    pump();
  }
  // Two things have to agree for the scripted terminal to be used: the driver override, which
  // answers for this type alone, and the stored setting, which names the type to ask for.
  void useTerminal(const QString& type, std::shared_ptr<ScriptedTerminal> terminal) {
    // The lambda holds its own shared pointer, so the terminal lives as long as the override does,
    // even if the caller lets go of it.
    PaymentTerminalApi::setDriverOverrideForTesting([terminal, type](const QString& asked) -> std::shared_ptr<CardTerminalClient> {
      return asked == type ? terminal : nullptr;
    });
    // Starts from a default setting, so whatever terminal settings were stored before are replaced
    // and not merged.
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = type;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

 private:
  // Keeps the watch on TakingOrder alive between SetUp and TearDown.
  ProviderWatch _follow;
};

// A voucher typed with blanks around it is sent as typed and listed with its amount; a blank
// code is refused by the form, a refused voucher changes nothing, the delete glyph takes one
// off again without refilling the amount, and vouchers that pay the whole balance complete
// the order.
TEST_F(TenderViewsTest, VouchersAppliedRefusedRemovedAndPaying) {
  // Stands in for the store's voucher rule: a good code pays a flat 10, whatever it is. The
  // refused code is compared trimmed because it arrives with its blanks, and it returns before the
  // order is touched.
  server->onLockedOrder("POST", "/v2/payment/voucher", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const QString code = r.query("voucher").value_or("");
    if (code.trimmed() == "BAD") return FakeReply::json(Json{{"message", "Unknown voucher"}}, 400);
    applyPayment(o, "voucher", 10);
    // The note carries the code exactly as sent. The view shows it as the row's code, and the
    // DELETE handler finds the payment by it.
    o["paymentList"].back()["paymentTypeNote"] = code.toStdString();
    return std::nullopt;
  });
  // Rebuilds the payment list without the payment whose note equals the code and puts its amount
  // back on the balance: 10 left plus 10 returned is 20. The cash payment has no note, reads as an
  // empty string and so is kept.
  server->onLockedOrder("DELETE", "/v2/payment/voucher", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json kept = Json::array();
    for (const Json& p : o["paymentList"])
      if (p.value("paymentTypeNote", std::string()) != r.query("voucher").value_or("").toStdString()) kept.push_back(p);
      else o["balanceAmount"] = o["balanceAmount"].get<double>() + p["paidAmount"].get<double>();
    o["paymentList"] = kept;
    return std::nullopt;
  });
  // 25 less 5 in cash leaves a balance of 20, the amount due expected below. The cash payment is
  // there to show that the voucher list and voucher total leave other payment types out.
  Json o = payable(25, 25);
  applyPayment(o, "cash", 5);
  showPane(o);
  pressTender(2);
  ASSERT_TRUE(waitFor([&] { return find("PaymentVoucherView") != nullptr; }));
  EXPECT_EQ(text("VoucherViewAmountDueAmount"), "$20.00");
  EXPECT_EQ(text("VoucherViewVoucherAmountAmount"), "$0.00") << "the cash payment is no voucher";
  EXPECT_EQ(find("VoucherRowCode-0"), nullptr);

  auto* field = find<QLineEdit>("VoucherCodeInput");
  ASSERT_NE(field, nullptr);
  field->setText("   ");
  click(find("VoucherSearchButton"));
  EXPECT_TRUE(find("VoucherCodeError")->isVisible());
  EXPECT_EQ(text("VoucherCodeError"), i18n(VoucherView::kRequiredKey));
  // Nothing can be waited for when no request is expected, so a short pause gives a wrong one time
  // to arrive.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/voucher").isEmpty());

  find<QLineEdit>("VoucherCodeInput")->setText(" BAD ");
  click(find("VoucherSearchButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/voucher"));
  // The wait above only proves that the request reached the server. The pause lets the refusal be
  // handled before the balance and the amount are checked for no change.
  settle(200);
  EXPECT_EQ(orderOnScreen()->balanceAmount, 20);
  EXPECT_EQ(tendered->cents(), 2000);

  find<QLineEdit>("VoucherCodeInput")->setText("  V-100 ");
  click(find("VoucherSearchButton"));
  // The count includes the refused attempt, so the second request is the one for this code.
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/voucher", 2));
  EXPECT_EQ(server->last("POST", "/v2/payment/voucher")->query("voucher").value_or(""), "  V-100 ");
  // The amount follows the new balance: 2000 cents less the voucher's 1000.
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 1000; }));
  pump();
  EXPECT_EQ(text("VoucherRowCode-0"), "  V-100 ");
  EXPECT_EQ(text("VoucherRowAmount-0"), "$10.00");
  EXPECT_EQ(text("VoucherViewVoucherAmountAmount"), "$10.00");
  EXPECT_EQ(text("VoucherCodeInput"), "  V-100 ") << "the code stays across the redraw";
  EXPECT_EQ(completions, 0);
  screenshot(pane, "payment_voucher_view");

  click(find("VoucherRowDelete-0"));
  ASSERT_TRUE(server->waitForRequests("DELETE", "/v2/payment/voucher"));
  ASSERT_TRUE(waitFor([&] { return find("VoucherRowCode-0") == nullptr; }));
  EXPECT_EQ(server->last("DELETE", "/v2/payment/voucher")->query("voucher").value_or(""), "  V-100 ");
  EXPECT_EQ(text("VoucherViewVoucherAmountAmount"), "$0.00");
  // The balance is back at 20 here, yet the amount stays at the 10 it was set to when the voucher
  // was applied.
  EXPECT_EQ(tendered->cents(), 1000) << "removing does not refill the amount";

  // The removal left 20 to pay, so two vouchers of 10 bring the balance to 0.
  for (const char* code : {"V-1", "V-2"}) {
    // The field is fetched again on each pass because the pane is drawn anew after each accepted
    // voucher, and an older pointer may no longer be valid.
    find<QLineEdit>("VoucherCodeInput")->setText(code);
    click(find("VoucherSearchButton"));
    // Waits for the order to list the voucher, not just for the request, so the second code is
    // entered on the updated order. The last character of the code picks the expected count: 1 for
    // V-1, 2 for V-2.
    ASSERT_TRUE(waitFor([&] { return VoucherView::voucherPayments(*orderOnScreen()).size() == (code[2] == '1' ? 1 : 2); }));
    pump();
  }
  ASSERT_TRUE(waitFor([&] { return completions == 1; }));
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
}

// The coupon entry as the keypad and the suggestions drive it.
TEST_F(TenderViewsTest, CouponEntryKeys) {
  using Mode = CouponEntry::Mode;
  // In percentage mode digits append to a whole number, and a result above 100 becomes 99: 5 then
  // 00 would be 500, so it shows 99. In amount mode digits fill in from the cents: 1, 2, 5 gives
  // 0.01, 0.12, 1.25, and backspace takes 1.25 back to 0.12. An emptied percentage shows no text
  // at all but still has the value 0.
  const struct {
    const char* name;
    Mode mode;
    QStringList keys;
    QString text;
    double value;
  } rows[] = {
      {"100 % can be typed", Mode::percentage, {"1", "0", "0"}, "100 %", 100},
      {"past 100 gives 99", Mode::percentage, {"1", "0", "0", "0"}, "99 %", 99},
      {"00 after 5 is over 100", Mode::percentage, {"5", "00"}, "99 %", 99},
      {"backspace on 15 %", Mode::percentage, {"1", "5", "backspace"}, "1 %", 1},
      {"backspace on the only digit empties it", Mode::percentage, {"5", "backspace"}, "", 0},
      {"a digit after an empty entry", Mode::percentage, {"5", "backspace", "3"}, "3 %", 3},
      {"amounts from the right", Mode::amount, {"1", "2", "5"}, "$ 1.25", 1.25},
      {"amount backspace", Mode::amount, {"1", "2", "5", "backspace"}, "$ 0.12", 0.12},
      {"other keys do nothing", Mode::amount, {"1", ".", "x"}, "$ 0.01", 0.01},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh entry for each row, so no row depends on the keys of the one before.
    CouponEntry entry(row.mode);
    for (const QString& k : row.keys) entry.press(k);
    EXPECT_EQ(entry.text(), row.text);
    EXPECT_DOUBLE_EQ(entry.value(), row.value);
  }
  CouponEntry amount(Mode::amount);
  // A suggestion is a whole value, not keystrokes: 20 becomes 20.00 dollars here, whereas typing 2
  // and 0 would give 0.20. The same call in percentage mode means 20 percent.
  amount.suggest(20);
  EXPECT_EQ(amount.text(), "$ 20.00");
  CouponEntry percent(Mode::percentage);
  percent.suggest(20);
  EXPECT_EQ(percent.text(), "20 %");
}

// By clicks: a suggested 15 % is sent as 0.15 and closes the panel after the payment; an
// amount typed on the keypad is sent in dollars; Enter at 0 closes the panel and sends
// nothing; switching the mode discards what was typed.
TEST_F(TenderViewsTest, CouponsByPercentageAndByAmount) {
  // A percentage arrives as a fraction and is taken from the order's total, rounded to cents: 40 x
  // 0.15 gives 6.00. An amount is applied as it is, in dollars.
  server->onLockedOrder("POST", "/v2/payment/coupon", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    const double value = body["value"].get<double>();
    applyPayment(o, "coupon", body["couponType"] == "percent" ? std::round(o["totalAmount"].get<double>() * value * 100) / 100 : value);
    return std::nullopt;
  });
  showPane(payable(40, 40));
  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCouponView") != nullptr; }));
  EXPECT_EQ(text("CouponInput"), "0 %");
  click(find("CouponSuggestionButton-15"));
  EXPECT_EQ(text("CouponInput"), "15 %");
  screenshot(pane, "payment_coupon_view");
  click(find("CouponViewEnterButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/coupon"));
  Json body = server->last("POST", "/v2/payment/coupon")->json();
  EXPECT_EQ(body["couponType"], "percent");
  EXPECT_DOUBLE_EQ(body["value"].get<double>(), 0.15);
  // An empty key means that no tender view is open, which is how the tests see that the panel has
  // closed.
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // 40.00 less the 6.00 coupon leaves 3400 cents.
  EXPECT_EQ(tendered->cents(), 3400);

  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCouponView") != nullptr; }));
  click(find("CouponByAmount"));
  ASSERT_TRUE(waitFor([&] { return text("CouponInput") == "$ 0.00"; }));
  // The suggestion buttons keep their names in both modes; only their meaning and caption change,
  // here from percent to dollars.
  EXPECT_EQ(text("CouponSuggestionButton-20"), "$20.00");
  for (const char* k : {"1", "2", "00"}) click(find(QString("PinpadNumber-") + k));
  EXPECT_EQ(text("CouponInput"), "$ 12.00");
  click(find("CouponByPercentage"));
  ASSERT_TRUE(waitFor([&] { return text("CouponInput") == "0 %"; })) << "the typed amount is discarded";
  click(find("CouponByAmount"));
  ASSERT_TRUE(waitFor([&] { return text("CouponInput") == "$ 0.00"; }));
  // The amount has to be typed again because switching to percentage and back cleared it. 1, 2, 00
  // makes 1200 cents, so 12.0 is sent.
  for (const char* k : {"1", "2", "00"}) click(find(QString("PinpadNumber-") + k));
  click(find("CouponViewEnterButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/coupon", 2));
  body = server->last("POST", "/v2/payment/coupon")->json();
  EXPECT_EQ(body["couponType"], "amount");
  EXPECT_DOUBLE_EQ(body["value"].get<double>(), 12.0);
  // The second coupon comes off what the first one left: 3400 less 1200 cents.
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 2200; }));

  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCouponView") != nullptr; }));
  click(find("CouponViewEnterButton"));
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // The panel closes whether or not something is sent, so the pause is needed before the request
  // count is checked to be still 2.
  settle(100);
  EXPECT_EQ(server->requests("POST", "/v2/payment/coupon").size(), 2);
}

// The company's certificates from the customer cloud: quantities set through the quantity
// pop-up (an empty entry is 0, Clear sets 0), the total follows, OK with nothing chosen does
// nothing, and OK sends one id per unit in list order.
TEST_F(TenderViewsTest, CertificatesFromTheCustomerCloud) {
  FakeCloudServer cloud;
  // The fake cloud presents a certificate of its own authority, so HttpClient has to know that
  // authority before the view makes its first request.
  HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud.caPem(), QSsl::Pem));
  // The host is changed for the whole process, so the old value is kept and put back at the end.
  const QByteArray oldHost = qgetenv("POS_CLOUD_HOST");
  qputenv("POS_CLOUD_HOST", cloud.authority().toUtf8());
  cloud.reply("GET", "/api/v1/certificates",
              FakeReply::json(Json{{"code", 0},
                                   {"data", Json::array({Json{{"id", 7}, {"name", "Lunch for one"}, {"amt", 25}},
                                                         Json{{"id", 9}, {"name", "Dessert"}, {"amt", 10.0}},
                                                         Json{{"id", 11}, {"name", "Brunch"}, {"amt", 15.5}}})}}));
  // Pays 10 for each id received, not the certificates' face value, so the balance afterwards
  // shows how many units were sent.
  server->onLockedOrder("POST", "/v2/payment/certificate", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    applyPayment(o, "certificate", 10.0 * double(r.json()["certificates"].size()));
    return std::nullopt;
  });
  showPane(payable(80, 80));
  pressTender(4);
  // Waits for the last of the three rows, which means the whole list has arrived. The limit is
  // longer here because the list comes from the cloud server.
  ASSERT_TRUE(waitFor([&] { return find("CertificateName-2") != nullptr; }, 10000));
  EXPECT_EQ(text("CertificateName-0"), "Lunch for one");
  EXPECT_EQ(text("CertificateAmount-2"), "$15.50");
  EXPECT_EQ(text("CertificateQuantity-0"), "0");
  EXPECT_EQ(text("CertificateViewAmountDueAmount"), "$80.00");

  click(find("CertificateOkButton"));
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/certificate").isEmpty()) << "nothing chosen, nothing sent";

  click(find("CertificateQuantity-0"));
  enterInDialog("certificateQuantity", {"2"});
  ASSERT_TRUE(waitFor([&] { return text("CertificateQuantity-0") == "2"; }));
  click(find("CertificateQuantity-1"));
  enterInDialog("certificateQuantity", {"1"});
  click(find("CertificateQuantity-2"));
  enterInDialog("certificateQuantity", {"3"});
  // 2 x 25.00 + 1 x 10.00 + 3 x 15.50 = 106.50; clearing the third row takes off 46.50 and leaves
  // 60.00.
  ASSERT_TRUE(waitFor([&] { return text("CertificateViewTotalAmount") == "$106.50"; }));
  click(find("CertificateClear-2"));
  ASSERT_TRUE(waitFor([&] { return text("CertificateViewTotalAmount") == "$60.00"; }));
  click(find("CertificateQuantity-2"));
  enterInDialog("certificateQuantity", {});
  ASSERT_TRUE(waitFor([&] { return text("CertificateQuantity-2") == "0"; })) << "an empty entry is 0";
  screenshot(pane, "payment_certificate_view");

  click(find("CertificateOkButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/certificate"));
  // Two units of id 7 and one of id 9; id 11 has quantity 0 and adds nothing.
  EXPECT_EQ(server->last("POST", "/v2/payment/certificate")->json()["certificates"], Json::array({7, 7, 9}));
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // Three ids at 10 each take 30 off the 80, which leaves 5000 cents and the order still unpaid.
  EXPECT_EQ(tendered->cents(), 5000);
  EXPECT_EQ(completions, 0);

  // An answer without a list leaves the table empty.
  cloud.reply("GET", "/api/v1/certificates", FakeReply::json(Json{{"code", 0}}));
  pressTender(4);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCertificateView") != nullptr; }));
  // The view appears before its list is answered, so the pause lets the answer come in before the
  // rows are checked.
  settle(300);
  EXPECT_EQ(find("CertificateName-0"), nullptr);
  EXPECT_EQ(CertificateView::certificateTotal({}), 0);

  // qgetenv gives an empty value for an unset variable, so an empty old value is restored by
  // unsetting it.
  if (oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
  else qputenv("POS_CLOUD_HOST", oldHost);
  // The extra authority is held outside this test, so it is taken out again for those that follow.
  HttpClient::setExtraCaCertificates({});
}

namespace {

// A to-go order of a food-stamp line (20.00 + 1.78 tax), another line (10.00 + 0.89 tax) and
// a line whose item the store does not know.
Json ebtOrder() {
  Json food = OrderWidgetsTest::line("d1", 1001, 2, 20);
  food["totalAmount"] = 21.78;
  food["taxAmount"] = 1.78;
  Json other = OrderWidgetsTest::line("d2", 1002, 1, 10);
  other["totalAmount"] = 10.89;
  other["taxAmount"] = 0.89;
  // An id that is not among the store's items, so the view cannot tell whether this line is
  // food-stamp food.
  Json unknown = OrderWidgetsTest::line("d3", 999999, 1, 5);
  unknown["totalAmount"] = 5.44;
  unknown["taxAmount"] = 0.44;
  Json o = OrderWidgetsTest::order("to go", Json::array({OrderWidgetsTest::seat(0, Json::array({food, other, unknown}))}));
  // The sums of the three lines: 20 + 10 + 5 = 35.00 before tax, and 21.78 + 10.89 + 5.44 = 38.11
  // with it. Keep them in step when a line changes.
  o["subtotalAmount"] = 35.0;
  o["totalAmount"] = 38.11;
  o["balanceAmount"] = 38.11;
  o["orderStatus"] = "open";
  return o;
}

}  // namespace

// The lines by kind (the unknown item in neither half, the headers without tax, the rows at
// their subtotals), the amount entry's rule, the kinds' full amounts, the balance check at the
// terminal, and Pay EBT, which charges the EBT card and records the payment on the order.
TEST_F(TenderViewsTest, EbtFoodStampsAmountsBalanceAndPayment) {
  // The test keeps its own pointer so that it can script the terminal's answers and afterwards
  // read the inquiries and sales it received.
  auto terminal = std::make_shared<ScriptedTerminal>();
  useTerminal("pax", terminal);
  showPane(ebtOrder());
  pressTender(12);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr; }));
  // The number in the title counts units, not rows: the half has one row, whose line has a
  // quantity of 2.
  EXPECT_EQ(text("EbtStampItemsTitle"), i18n("payment.ebtPage.stampItems") + " (2)");
  EXPECT_EQ(text("EbtStampItemsTotal"), i18n("payment.ebtPage.itemTotal") + ": $20.00");
  EXPECT_EQ(text("EbtOtherItemsTotal"), i18n("payment.ebtPage.itemTotal") + ": $10.00");
  EXPECT_NE(find("EbtStampItemsRow-0"), nullptr);
  EXPECT_EQ(find("EbtStampItemsRow-1"), nullptr);
  EXPECT_NE(find("EbtOtherItemsRow-0"), nullptr);
  EXPECT_EQ(find("EbtOtherItemsRow-1"), nullptr) << "the unknown item is in neither half";
  // Food opens at the food-stamp lines' subtotal; their 1.78 tax is left out.
  EXPECT_EQ(text("EbtAmount"), "$20.00");
  screenshot(pane, "payment_ebt_view_food");

  // The rows build on each other and must stay in this order. 25.00 is above the full 20.00 and
  // resets to it, 12.50 is below and is taken, and 15.00 is above the current 12.50, so it resets
  // to 20.00 although it is less than the full amount.
  const struct {
    const char* name;
    QStringList keys;
    QString amount;
  } entries[] = {
      {"above the full amount resets it", {"2", "5", "00"}, "$20.00"},
      {"below the current amount lowers it", {"1", "2", "5", "0"}, "$12.50"},
      {"above the lowered amount resets it", {"1", "5", "00"}, "$20.00"},
  };
  for (const auto& row : entries) {
    SCOPED_TRACE(row.name);
    click(find("EbtAmount"));
    enterInDialog("ebtAmount", row.keys);
    ASSERT_TRUE(waitFor([&] { return text("EbtAmount") == row.amount; })) << text("EbtAmount").toStdString();
  }
  click(find("EbtAmount"));
  // Lowers the amount first, so that the return to food below can show the 5.00 was not kept.
  enterInDialog("ebtAmount", {"5", "00"});
  ASSERT_TRUE(waitFor([&] { return text("EbtAmount") == "$5.00"; }));
  click(find("EbtCashSegment"));
  ASSERT_TRUE(waitFor([&] { return find("EbtCashView") != nullptr; }));
  // Cash proposes the whole balance, with tax and with the line of the unknown item.
  EXPECT_EQ(text("EbtAmount"), "$38.11");
  EXPECT_EQ(text("EbtCashTotalAmount"), "$38.11");
  screenshot(pane, "payment_ebt_view_cash");
  click(find("EbtFoodSegment"));
  ASSERT_TRUE(waitFor([&] { return find("EbtFoodStampItemView") != nullptr; }));
  EXPECT_EQ(text("EbtAmount"), "$20.00") << "switching kinds discards the lowered amount";

  // The balance of the kind shown, from the terminal.
  auto balance = std::make_shared<PaymentResponse>();
  // The two balances differ, so the alert proves that the one for the kind on screen was read.
  balance->isSuccess = true;
  balance->ebtFoodBalance = 123.45;
  balance->ebtCashBalance = 7;
  terminal->balance = PaymentResult::success(balance);
  click(find("EbtCheckBalance"));
  ASSERT_TRUE(waitFor([&] { return !infoAlerts().isEmpty(); }));
  EXPECT_EQ(infoAlerts(), QStringList{"EBT balance is $123.45"});
  ASSERT_EQ(terminal->inquiries.size(), 1);
  EXPECT_EQ(terminal->inquiries[0].ebtType.value_or(""), "food");
  EXPECT_EQ(terminal->inquiries[0].ecrRefNum.value_or("").size(), 16);
  closeDialogs();
  // A terminal type without an inquiry says so; "none" says nothing.
  {
    // Only the stored type changes. The override still answers for "pax" alone and gives null for
    // "spin".
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = "spin";
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  click(find("EbtCheckBalance"));
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }));
  // value(0) yields an empty string on an empty list, so a vanished alert fails the check instead
  // of crashing.
  EXPECT_TRUE(failedAlerts().value(0).startsWith(EbtView::kBalanceException)) << failedAlerts().join('|').toStdString();
  closeDialogs();
  {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = "none";
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  click(find("EbtCheckBalance"));
  settle(200);
  EXPECT_TRUE(failedAlerts().isEmpty());
  EXPECT_TRUE(infoAlerts().isEmpty());

  // A declined EBT sale records nothing; an approved one is on the order.
  useTerminal("pax", terminal);
  // The answers are used in order, one for each sale: the first press of Pay EBT is declined, the
  // second approved for 20.
  terminal->answers = {PaymentResult::failure("DECLINED"), ScriptedTerminal::approval(20)};
  click(find("EbtPay"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("DECLINED"); }));
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  // After a decline the view stays open, so the cashier can try again with the same amount.
  EXPECT_EQ(pane->tenderViewKey(), "ebt");
  closeDialogs();
  click(find("EbtPay"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/credit-card"));
  // The declined attempt counts as a sale too, so the approved one is at index 1.
  ASSERT_EQ(terminal->sales.size(), 2);
  EXPECT_EQ(terminal->sales[1].ebtType.value_or(""), "food");
  EXPECT_DOUBLE_EQ(terminal->sales[1].amount, 20.0);
  EXPECT_DOUBLE_EQ(terminal->sales[1].tip.value_or(0), 0.0);
  const Json recorded = server->last("POST", "/v2/payment/credit-card")->json();
  EXPECT_EQ(recorded["transactionType"], "ebt");
  EXPECT_DOUBLE_EQ(recorded["totalAmount"].get<double>(), 20.0);
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // 38.11 less the 20.00 charged leaves 1811 cents.
  EXPECT_EQ(tendered->cents(), 1811);
  // Once the payment is recorded on the order, the journal has no entry left waiting.
  EXPECT_TRUE(journal().pending().isEmpty());

  // The PAX terminal takes the sale in its EBT frame, of the benefit asked for.
  PaymentTerminalRequest request;
  request.amount = 20;
  request.ecrRefNum = "abc123";
  request.ebtType = "food";
  const QByteArray frame = PaxUtils::ebtSaleFrame(request);
  EXPECT_TRUE(frame.contains("T04")) << frame.toStdString();
  EXPECT_TRUE(frame.contains("2000")) << frame.toStdString();
  // The command follows directly after the frame's first byte, hence the offset of 1. The amount
  // stands in the frame in cents, 20 as 2000.
  EXPECT_EQ(PaxUtils::ebtSaleFrame(request).mid(1, 3), "T04");
}

// An order without food-stamp lines opens with 0.00 and Pay EBT disabled; cash proposes the balance.
TEST_F(TenderViewsTest, EbtWithoutFoodStampLines) {
  Json o = payable(12.5, 12.5);
  // The first line is switched to the item that is not food-stamp food, so the food amount has
  // nothing to add up.
  o["seatList"][0]["detailsList"][0]["menuItemID"] = 1002;
  showPane(o);
  pressTender(12);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr; }));
  EXPECT_EQ(text("EbtAmount"), "$0.00");
  // The button follows the amount: disabled at 0.00, and enabled as soon as cash proposes 12.50.
  EXPECT_FALSE(find("EbtPay")->isEnabled());
  click(find("EbtCashSegment"));
  ASSERT_TRUE(waitFor([&] { return text("EbtAmount") == "$12.50"; }));
  EXPECT_TRUE(find("EbtPay")->isEnabled());
}
