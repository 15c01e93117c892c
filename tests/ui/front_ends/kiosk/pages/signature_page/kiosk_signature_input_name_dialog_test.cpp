// The guest's name after a card approval, by taps against the fake PAX terminal and the local
// store server: asked only when the store shows names and the order has none, on the card page
// (no signature asked) and on the signature page; an empty name is refused under the field and
// the dialog stays, a tap beside it does nothing; a name goes on the order once however often
// confirm is tapped, before the payment is recorded; a store that refuses the name still lets
// the approved payment be recorded, and the name reaches no log line.
#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_input_name_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "services/store/data/data_service.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"

namespace {

class KioskGuestNameTest : public KioskCardTest {
 protected:
  void TearDown() override {
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
    KioskCardTest::TearDown();
  }
  // The card page charges a to-go order the kiosk made at the local store server (Dan Dan
  // Noodles and a Cucumber Salad, 21.78), a member's (the customer and phone on it, and the name
  // when one is given).
  void openCardPage(Json selfOrder, const std::optional<std::string>& customerName, bool signature) {
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, signature));
    serveStore(false, false, Json::array(), selfOrder, Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    QString member = QStringLiteral("/api/order/customer?customer_id=cust-9&phone=5551234567");
    if (customerName) member += QStringLiteral("&name=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(*customerName)));
    const store_server_test::Answer withMember = local->call("POST", member, QByteArray(), LocalStorage::deviceId());
    ASSERT_EQ(withMember.status, 200) << withMember.text().toStdString();
    OrderService::read()->setState(Order::fromJson(withMember.json()));
    if (refuseName) local->faults().refuseNext("POST", "/api/order/customer", 400, QStringLiteral("refused"), 10);
    local->faults().clearRequests();
    pax.replyOnce(kioskPaxApproval("2178", "0"));
    kiosk::KioskCreditCardRouteArgs args;
    args.selectedTip = 0.0;
    nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
  }
  bool dialogShown(int ms = 15000) {
    return waitFor([&] { return shown<QWidget>("KioskSignatureInputNameDialogConfirm") != nullptr; }, ms);
  }
  void type(const QString& text) {
    // The keys as they show (small letters; Shift is not pressed).
    for (const QChar c : text) tapShown(c == ' ' ? QStringLiteral("VirtualKeyboardKey-Space") : QStringLiteral("VirtualKeyboardKey-") + c.toLower());
  }
  QString errorText() const {
    QCoreApplication::processEvents();
    auto* label = shown<QLabel>("KioskSignatureInputNameDialogError");
    return label ? label->text() : QStringLiteral("<none>");
  }
  // The name the store was asked to put on the order, with the other customer fields sent along.
  QList<store_server::HttpCall> nameRequests() const { return local->requests("POST", "/api/order/customer"); }
  QList<store_server::HttpCall> recordings() const { return local->requests("POST", "/v2/payment/credit-card"); }
  bool refuseName = false;
};

struct NameCase {
  const char* label;
  Json selfOrder;
  std::optional<std::string> customerName;
  bool asked;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class KioskGuestNameCaseTest : public KioskGuestNameTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(KioskGuestNameCaseTest, TheCardPageAsksTheNameOnlyWhenTheStoreShowsNamesAndTheOrderHasNone) {
  const NameCase& c = GetParam();
  openCardPage(c.selfOrder, c.customerName, false);
  if (c.asked) {
    ASSERT_TRUE(dialogShown());
    settle(200);
    EXPECT_EQ(path(), "/cc-payment");
    // The approval is recorded as soon as the terminal gives it, not after the guest has typed a
    // name (a guest who walks away at the name must not leave a charged card unrecorded); the
    // name goes onto the order after it.
    EXPECT_TRUE(waitFor([&] { return recordings().size() == 1; }, 5000))
        << "the payment is recorded before the name is asked";
    EXPECT_TRUE(nameRequests().isEmpty()) << "no name yet";
    type("ann");
    tapShown("KioskSignatureInputNameDialogConfirm");
  }
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  EXPECT_EQ(nameRequests().size(), c.asked ? 1 : 0);
  EXPECT_EQ(recordings().size(), 1);
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_EQ(keptText("orderStatus"), "paid");
  const QString named = c.asked ? QStringLiteral("ann") : QString::fromStdString(c.customerName.value_or(std::string()));
  EXPECT_EQ(keptText("customerName"), named) << "the name on the store's order";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KioskGuestNameCaseTest,
    ::testing::Values(NameCase{"NamesShownNoneOnTheOrder", Json{{"displayCustomerName", true}}, std::nullopt, true},
                      NameCase{"NamesShownAnEmptyOneOnTheOrder", Json{{"displayCustomerName", true}}, std::string(""), true},
                      NameCase{"NamesShownOneOnTheOrder", Json{{"displayCustomerName", true}}, std::string("Lee"), false},
                      NameCase{"NamesNotShown", Json{{"displayCustomerName", false}}, std::nullopt, false},
                      NameCase{"TheSettingMissing", Json{{"displayCustomerName", nullptr}}, std::nullopt, false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(KioskGuestNameTest, OnTheSignaturePageAnEmptyNameIsRefusedAndANameGoesOnTheOrderOnce) {
  openCardPage(Json{{"displayCustomerName", true}}, std::nullopt, true);
  ASSERT_TRUE(waitForPath("/signature", 15000));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignaturePagePad") != nullptr; }));
  QWidget* pad = shown<QWidget>("KioskSignaturePagePad");
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 30));
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(pad, QPoint(40 + 20 * i, 30 + 6 * i));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(140, 60));
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(shown<QLabel>("KioskSignatureInputNameDialogPrompt")->text(), i18n("kiosk.signature.enterName"));
  EXPECT_EQ(shown<QLineEdit>("KioskSignatureInputNameDialogField")->placeholderText(), i18n("kiosk.textEmail.yourName"));
  EXPECT_TRUE(waitFor([&] { return find<QWidget>("KioskSignaturePageProgress") != nullptr; })) << "the page waits under the dialog";
  screenshot(window.get(), "kiosk_guest_name");

  // Confirm with nothing typed, then with spaces only: refused under the field, the dialog stays.
  for (const QString& typed : {QString(), QStringLiteral("  ")}) {
    type(typed);
    tapShown("KioskSignatureInputNameDialogConfirm");
    settle(200);
    EXPECT_EQ(errorText(), i18n("kiosk.enterYourName"));
    ASSERT_TRUE(dialogShown(100));
  }
  screenshot(window.get(), "kiosk_guest_name_empty");
  // A tap beside the dialog does not close it.
  QWidget* beside = window->childAt(QPoint(10, 10));
  ASSERT_NE(beside, nullptr);
  QTest::mouseClick(beside, Qt::LeftButton, {}, beside->mapFrom(window.get(), QPoint(10, 10)));
  settle(200);
  ASSERT_TRUE(dialogShown(100));
  EXPECT_TRUE(nameRequests().isEmpty());
  EXPECT_TRUE(recordings().isEmpty());

  for (int i = 0; i < 2; ++i) tapShown("VirtualKeyboardKey-Backspace");
  type("ann lee");
  EXPECT_EQ(errorText(), QString()) << "typing clears the refusal";
  tapTwice("KioskSignatureInputNameDialogConfirm");
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  ASSERT_EQ(nameRequests().size(), 1) << "two taps, one store call";
  const store_server::HttpCall sent = nameRequests().first();  // a copy: the list is a temporary
  EXPECT_EQ(sent.queryValue("name"), "ann lee");
  EXPECT_EQ(keptText("customerName"), "ann lee");
  EXPECT_EQ(keptText("customerID"), "cust-9") << "the order's customer is kept";
  EXPECT_EQ(keptText("customerPhone"), "5551234567");
  EXPECT_EQ(OrderService::read()->state()->customerName.value_or(QString()), "ann lee");
  // The name went on the order before the payment was recorded.
  const QList<store_server::HttpCall> all = local->faults().requests();
  qsizetype nameAt = -1, recordAt = -1;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all[i].path == "/api/order/customer" && nameAt < 0) nameAt = i;
    if (all[i].path == "/v2/payment/credit-card" && recordAt < 0) recordAt = i;
  }
  EXPECT_GE(nameAt, 0);
  EXPECT_LT(nameAt, recordAt);
  EXPECT_EQ(recordings().size(), 1);
  EXPECT_EQ(pax.frames().size(), 1);
}

TEST_F(KioskGuestNameTest, ANameTheStoreRefusesStillLetsTheApprovedPaymentBeRecorded) {
  refuseName = true;
  openCardPage(Json{{"displayCustomerName", true}}, std::nullopt, false);
  ASSERT_TRUE(dialogShown());
  type("quixby");  // a name no key or value of an order holds by chance
  tapShown("KioskSignatureInputNameDialogConfirm");
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  EXPECT_EQ(nameRequests().size(), 1);
  EXPECT_EQ(recordings().size(), 1);
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
  EXPECT_EQ(keptText("orderStatus"), "paid");
  EXPECT_EQ(keptText("customerName"), QString()) << "the store took no name";
  for (const store_server::HttpCall& r : local->faults().requests()) {
    if (r.path == "/api/order/customer") continue;
    QString sentText = QString::fromUtf8(r.body);
    for (const auto& [key, value] : r.query) sentText += key + value.value_or(QString());
    EXPECT_FALSE(sentText.contains("quixby")) << r.path.toStdString() << " " << sentText.left(600).toStdString();
  }
}

}  // namespace
