// The landscape POS by taps against the local store server: an order taken at this terminal is
// heard and read at a second terminal through the event stream, sent to the kitchen and paid in
// cash, all kept by the store server.
#include "ui/front_ends/landscape/landscape_demo_test_support.h"

#include <QWebSocket>

#include <zlib.h>

#include "providers/close_out_report_provider/close_out_report.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_action.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page.h"
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page.h"
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/front_ends/landscape/pages/closeout_page/dialogs/closeout_check_list_dialog.h"
#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"
#include "ui/runtime/status_alert.h"
#include "support/fake_pax_terminal.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "tools/store_server/store_server_test_support.h"

namespace {

// A second terminal on the same store server, as far as the event stream goes: its own web
// socket at "/ws/<device>", each frame deciphered under the store's key and read.
class EventListener : public QObject {
 public:
  struct Event {
    QString type;
    QStringList targets;
    QString payload;
  };
  EventListener(const QString& host, const QString& device, QByteArray rawKey) : _key(std::move(rawKey)) {
    connect(&_socket, &QWebSocket::textMessageReceived, this, [this](const QString& frame) { _read(frame); });
    _socket.open(QUrl(QStringLiteral("ws://%1:5000/ws/%2").arg(host, device)));
  }
  bool connected() const { return _socket.state() == QAbstractSocket::ConnectedState; }
  bool heard(const QString& type, const QString& payload, const QString& target = {}) const {
    for (const Event& e : events)
      if (e.type == type && e.payload == payload && (target.isEmpty() || e.targets.contains(target))) return true;
    return false;
  }
  QList<Event> events;

 private:
  void _read(const QString& frame) {
    const Json message = Json::parse(StoreEventCipher::decipher(frame.toLatin1(), _key).toStdString());
    Event e{QString::fromStdString(message["UpdateType"].get<std::string>()), {}, {}};
    for (const Json& t : message["Targets"]) e.targets.append(QString::fromStdString(t.get<std::string>()));
    const QByteArray data = QByteArray::fromBase64(QByteArray::fromStdString(message["Data"].get<std::string>()));
    if (!data.isEmpty()) {
      QByteArray plain(64 * 1024, Qt::Uninitialized);
      uLongf size = uLongf(plain.size());
      if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                     uLong(data.size())) == Z_OK)
        e.payload = QString::fromUtf8(plain.left(qsizetype(size)));
    }
    events.append(e);
  }
  QByteArray _key;
  QWebSocket _socket;
};

class LandscapeStoreServerTest : public LandscapeRoadTest {
 protected:
  void SetUp() override {
    LandscapeRoadTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    // This terminal, set up for the store as the start-up leaves it: the branch, the server, the key.
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.companyID = local->server->companyId();
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-1")));
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
    HttpClient::setDefaultDeadlineMs(15000);
  }
  void TearDown() override {
    LandscapeRoadTest::TearDown();
    local.reset();
  }
  store_server_test::Answer asSecondTerminal(const QByteArray& method, const QString& path) const {
    return local->call(method, path, QByteArray(), QStringLiteral("pos-2"));
  }
  // The terminal's card payments at a PAX terminal on loopback, which approves the next sale of
  // 15.46 (the road's order) for the card ending 1111.
  static void approveTheRoadsSaleAt(FakePaxTerminal& pax) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax.host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    const auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
    pax.replyOnce(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                          "01", part({"1546", "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                          part({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"}));
  }
  // Pay by card on the payment page; the completion dialog once the terminal approved.
  void payByCard() {
    openPayment();
    press("PaymentButton3");
    QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 15000));
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(LandscapeStoreServerTest, AnOrderTakenHereIsSeenAtASecondTerminalAndPaidInCash) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  EventListener second(local->host(), QStringLiteral("pos-2"), store_server_test::testKey());
  ASSERT_TRUE(waitFor([&] { return second.connected(); }));

  openLandscape();
  takeToGoOrder();
  const QString id = TakingOrder::read()->state()->id;
  // Spring Rolls 6.95 and Scallion Pancake 7.25, 8.875 % tax: 15.46, as the store priced it.
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalAmount * 100), 1546);
  EXPECT_EQ(local->server->orders().lockedOrder("pos-1"), id);

  // The second terminal hears of it, reads it, and cannot take it while this one holds it.
  ASSERT_TRUE(waitFor([&] { return second.heard("ORDER", "open", "pos-2") && second.heard("ORDER_SAVED", id); }));
  const store_server_test::Answer seen = asSecondTerminal("GET", "/api/order/" + id);
  ASSERT_EQ(seen.status, 200);
  const Order::Ptr there = Order::fromJson(seen.json());
  EXPECT_EQ(there->detailList().size(), 2);
  EXPECT_DOUBLE_EQ(there->totalAmount, 15.46);
  EXPECT_EQ(asSecondTerminal("GET", "/api/order/lock/" + id).status, 400);

  sendToKitchen(kitchen);
  for (const OrderDetail::Ptr& line : Order::fromJson(*local->server->orders().order(id))->detailList())
    EXPECT_EQ(line->sendStatus.value_or(""), "sent") << "the store keeps the send";

  openPayment();
  screenshot(window.get(), "landscape_store_server_payment");
  payCash("2000");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 10000));
  screenshot(window.get(), "landscape_store_server_paid");
  const Json paid = *local->server->orders().order(id);
  EXPECT_EQ(paid["orderStatus"], "paid");
  EXPECT_DOUBLE_EQ(paid["changeAmount"].get<double>(), 4.54);
  EXPECT_TRUE(waitFor([&] { return second.heard("ORDER", "paid", "pos-2"); }));

  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
  EXPECT_TRUE(waitFor([&] { return local->server->orders().lockedOrder("pos-1").isEmpty(); }))
      << "home releases the paid order";
  EXPECT_EQ(asSecondTerminal("GET", "/api/order/" + id).json()["orderStatus"], "paid");
}

// The same order paid by card: the sale at a PAX terminal on loopback, the approval recorded at
// the store server, which marks the order paid with the card's payment on it.
TEST_F(LandscapeStoreServerTest, AnOrderTakenHereIsPaidByCardAtTheTerminal) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  FakePaxTerminal pax;
  approveTheRoadsSaleAt(pax);
  openLandscape();
  takeToGoOrder();
  const QString id = TakingOrder::read()->state()->id;
  payByCard();
  screenshot(window.get(), "landscape_store_server_card_paid");
  EXPECT_TRUE(pax.frames().value(0).contains("1546")) << "the terminal was asked for the balance";
  const Order::Ptr paid = Order::fromJson(*local->server->orders().order(id));
  EXPECT_EQ(paid->orderStatus, "paid");
  ASSERT_EQ(paid->paymentList.size(), 1);
  EXPECT_EQ(paid->paymentList[0].paymentType, "credit");
  EXPECT_DOUBLE_EQ(paid->paymentList[0].paidAmount, 15.46);
  EXPECT_DOUBLE_EQ(paid->balanceAmount, 0.0);
}

// The day of issue's road on one machine, by taps: an order taken here is heard at a second
// terminal, paid by card at the terminal on loopback, the card's batch closed on the
// transactions page, and the day closed out on the close-out page, both reached from the home
// page's more-settings panel, with the store server's report of the day and its close-out time
// recorded.
TEST_F(LandscapeStoreServerTest, ADayIsTakenHeardPaidByCardAndClosedOutByTaps) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  FakePaxTerminal pax;
  approveTheRoadsSaleAt(pax);
  EventListener second(local->host(), QStringLiteral("pos-2"), store_server_test::testKey());
  ASSERT_TRUE(waitFor([&] { return second.connected(); }));

  openLandscape();
  takeToGoOrder();
  const QString id = TakingOrder::read()->state()->id;
  ASSERT_TRUE(waitFor([&] { return second.heard("ORDER_SAVED", id); }));
  payByCard();
  ASSERT_EQ(Order::fromJson(*local->server->orders().order(id))->orderStatus, "paid");
  EXPECT_TRUE(waitFor([&] { return second.heard("ORDER", "paid", "pos-2"); }));
  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
  const auto morePanel = [&] {
    tap(nav()->topPage()->widget(), "HeaderBarButton-more");
    pump();
    return nav()->topPage()->widget()->findChild<landscape::MoreSettingsView*>("MoreSettingsView");
  };

  // Home, the more-settings panel, Transactions: the card's charge is kept by the store server
  // and its batch closed at the terminal (asking for the right when nobody is signed in).
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  auto* panel = morePanel();
  ASSERT_NE(panel, nullptr);
  tap(panel, "MoreSettings_transactions");
  landscape::CcTransactionBody* cards = nullptr;
  ASSERT_TRUE(waitFor([&] {
    if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
    auto* p = path() == "/cc-transaction" ? qobject_cast<landscape::CcTransactionPage*>(nav()->topPage()->widget()) : nullptr;
    cards = p ? p->body() : nullptr;
    return cards && cards->isLoaded();
  }, 8000)) << path().toStdString();
  const auto charges = [&] {
    QStringList out;
    for (QWidget* w : cards->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QLatin1String("CcTransactionInvoice-"))) out.append(w->objectName());
    return out;
  };
  ASSERT_TRUE(waitFor([&] { return charges().size() == 1; }, 5000)) << charges().join(u',').toStdString();
  screenshot(window.get(), "landscape_store_server_card_transactions");
  tap(cards, "CcTransactionAction-batch");
  ASSERT_TRUE(waitFor([&] {
    if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
    return top() && top()->findChild<QWidget*>("ConfirmDialogYes") != nullptr;
  }, 8000));
  tap(top(), "ConfirmDialogYes");
  landscape::BatchSummaryView* summary = nullptr;
  ASSERT_TRUE(waitFor([&] { return (summary = nav()->findChild<landscape::BatchSummaryView*>()) != nullptr; }, 15000));
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-0-2")->text(), "$15.46") << "the day's one card sale";
  screenshot(window.get(), "landscape_store_server_batch_closed");
  EXPECT_TRUE(pax.frames().last().contains("B00")) << "the card terminal was asked to close its batch";
  EXPECT_TRUE(asSecondTerminal("GET", "/v2/creditcard/transactions/unbatched").json().empty()) << "the store server closed it";
  tap(summary, "BatchSummaryClose");
  ASSERT_TRUE(waitFor([&] { return charges().isEmpty(); }, 5000)) << "the open batch is empty";
  tap(nav()->topPage()->widget(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/"; }, 8000)) << path().toStdString();

  // The more-settings panel again, Close Out.
  panel = morePanel();
  ASSERT_NE(panel, nullptr);
  tap(panel, "MoreSettings_closeout");
  ASSERT_TRUE(waitFor([&] {
    if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
    return path() == "/closeout";
  }, 8000)) << path().toStdString();
  auto* page = qobject_cast<landscape::CloseoutPage*>(nav()->topPage()->widget());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] { return page->action()->isReady() && page->report()->imageCount() > 0; }, 10000));
  const std::optional<Json> shown = CloseOutReport::lastCloseoutAnswer();
  ASSERT_TRUE(shown);
  // Spring Rolls 6.95 and Scallion Pancake 7.25, paid by card: 15.46 with the tax.
  EXPECT_DOUBLE_EQ((*shown)["closeOutSummary"]["grossSales"].get<double>(), 14.20);
  EXPECT_DOUBLE_EQ((*shown)["creditCardPaymentSummary"]["totalAmt"].get<double>(), 15.46);
  screenshot(window.get(), "landscape_store_server_closeout");

  tap(page->action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<CloseoutCheckListDialog*>() != nullptr; }, 8000));
  auto* checks = nav()->findChild<CloseoutCheckListDialog*>();
  for (const char* check : {"orders-overview", "online-order", "cc-transaction"})
    EXPECT_TRUE(checks->findChild<QLabel*>(QStringLiteral("CloseoutCheckListMark-") + check)->property("passed").toBool())
        << check << ": the day's only order is paid, no online order, no card left to batch";
  screenshot(window.get(), "landscape_store_server_closeout_checks");
  const QString before = QString::fromStdString(asSecondTerminal("GET", "/api/report/last-closeout-time").json().get<std::string>());
  tap(checks, "CloseoutCheckListCloseout");
  // This terminal has no report printer: the close-out says it did not print (the store's
  // record is made all the same), and the staff member closes that question.
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == QStringLiteral("PrintFailedDialog"); }, 10000))
      << "a close-out that printed nowhere says so";
  tap(top(), "TwoChoiceDialogSecond");
  if (nav()->top() && nav()->top()->name() == QStringLiteral("PrintFailedDialog")) nav()->pop();
  ASSERT_TRUE(waitFor([&] {
    for (auto* alert : nav()->findChildren<StatusAlertView*>("SuccessfulAlert"))
      if (alert->isVisible() && alert->message().startsWith(landscape::CloseoutActionView::closeOutCompleteText())) return true;
    return false;
  }, 10000));
  const QString after = QString::fromStdString(asSecondTerminal("GET", "/api/report/last-closeout-time").json().get<std::string>());
  EXPECT_NE(after, before) << "the store server keeps the close-out";
  EXPECT_GT(QDateTime::fromString(after, Qt::ISODateWithMs), QDateTime::fromString(before, Qt::ISODateWithMs));
  screenshot(window.get(), "landscape_store_server_closed_out");
}

}  // namespace

// Clock In/Out by taps for a staff member who has never clocked in: the store clocks her in, and
// the second round clocks her out again.
TEST_F(LandscapeStoreServerTest, ClockInAndOutByTapsAreRecordedAtTheStore) {
  openLandscape();
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  const auto clockedIn = [&] {
    QList<qint64> ids;
    const Json answer = local->call("GET", "/v2/staff/clocked-in", QByteArray(), QStringLiteral("pos-1")).json();
    for (const Json& s : answer["staffs"]) ids.append(s["staffId"].get<qint64>());
    return ids;
  };
  ASSERT_TRUE(clockedIn().isEmpty());
  for (const char* expected : {"in", "out"}) {
    SCOPED_TRACE(expected);
    press("homeButton_clockin");
    ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
    enterPasscode("3456");  // Casey
    landscape::ClockIOPage* page = nullptr;
    ASSERT_TRUE(waitFor([&] {
      page = qobject_cast<landscape::ClockIOPage*>(top());
      return page && page->isDone();
    }, 10000)) << "the page ends with its greeting, not with a refusal";
    EXPECT_EQ(page->status().value_or(""), expected);
    EXPECT_EQ(clockedIn(), QString(expected) == "in" ? QList<qint64>{23} : QList<qint64>{});
    tap(page, "ClockIOOk");
    ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::ClockIOPage*>(top()) == nullptr; }, 8000));
  }
}

// The family feast by taps: "back" on the combo's panel is refused by the option rules, in their
// words and without asking the store, while a section is short of its minimum (its starters,
// then its mains); with both sections filled the store is asked and the panel closes.
TEST_F(LandscapeStoreServerTest, ComboPanelBackWaitsForEveryRequiredChoice) {
  openLandscape();
  takeToGoOrder();
  const auto feast = [] {
    const Order::Ptr order = TakingOrder::read()->state();
    if (order)
      for (const OrderDetail::Ptr& line : order->detailList())
        if (line->menuItemID == 1112) return line;
    return OrderDetail::Ptr();
  };
  const auto chosen = [&](const QString& section) {
    qsizetype n = 0;
    if (const OrderDetail::Ptr line = feast())
      for (const OrderComboDetail& c : line->comboDetailsList)
        if (c.comboSectionID == section) ++n;
    return n;
  };
  const auto panel = [&] {
    auto* view = top() ? top()->findChild<landscape::ComboSectionView*>() : nullptr;
    return view && view->isVisible() && view->hasContent() ? view : nullptr;
  };
  // The refusal in these words, closed with its OK.
  const auto refusedWith = [&](const QString& text) {
    StatusAlertView* shown = nullptr;
    const bool told = waitFor([&] {
      for (auto* alert : nav()->findChildren<StatusAlertView*>())
        if (alert->isVisible() && alert->message() == text) shown = alert;
      return shown != nullptr;
    }, 8000);
    if (!told) return false;
    QTest::mouseClick(shown->okButton(), Qt::LeftButton);
    return waitFor([&] { return nav()->top() && nav()->top()->isPage(); }, 8000);
  };
  const auto choose = [&](const char* button, const QString& section, qsizetype count) {
    ASSERT_TRUE(waitFor([&] { return panel() && panel()->findChild<QWidget*>(button); }, 8000)) << button;
    tap(panel(), button);
    ASSERT_TRUE(waitFor([&] { return chosen(section) == count; }, 8000)) << button;
  };
  tap(top(), "categoryButton_9");
  tapItem("ItemButton_1112");
  ASSERT_TRUE(waitFor([&] { return chosen("cs-1112-rice") == 1 && panel(); }, 8000)) << "the feast comes with its rice";
  local->faults().clearRequests();

  tap(panel(), "ComboSectionBack");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && !nav()->top()->isPage(); }, 8000)) << "the refusal shows";
  screenshot(window.get(), "landscape_store_server_combo_refused");
  ASSERT_TRUE(refusedWith(i18n("optionAtLeast", {{"name", "Starters"}, {"min", "2"}})));
  choose("ComboItemButton_0_1001", "cs-1112-starter", 1);
  choose("ComboItemButton_0_1002", "cs-1112-starter", 2);
  // The potstickers' own required style comes with them before the next question.
  ASSERT_TRUE(waitFor([&] {
    const OrderDetail::Ptr line = feast();
    if (line)
      for (const OrderComboDetail& c : line->comboDetailsList)
        if (c.menuItemID == 1002) return c.modifierList.size() == 1;
    return false;
  }, 8000));
  tap(panel(), "ComboSectionBack");
  ASSERT_TRUE(refusedWith(i18n("optionAtLeast", {{"name", "Mains"}, {"min", "2"}})));
  EXPECT_TRUE(panel()) << "the panel stays open";
  EXPECT_TRUE(local->requests("GET", "/api/order/is-valid").isEmpty()) << "the store is not asked about an unmet line";

  choose("ComboItemButton_1_1044", "cs-1112-main", 1);
  choose("ComboItemButton_1_1043", "cs-1112-main", 2);
  ASSERT_TRUE(waitFor([&] {
    const OrderDetail::Ptr line = feast();
    if (line)
      for (const OrderComboDetail& c : line->comboDetailsList)
        if (c.menuItemID == 1043) return c.modifierList.size() == 1;
    return false;
  }, 8000)) << "the mapo tofu's spice level";
  tap(panel(), "ComboSectionBack");
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/is-valid"));
  ASSERT_TRUE(waitFor([&] { return panel() == nullptr; }, 8000)) << "a complete feast closes its panel";
  const Order::Ptr kept = Order::fromJson(*local->order(TakingOrder::read()->state()->id));
  for (const OrderDetail::Ptr& line : kept->detailList()) {
    if (line->menuItemID == 1112) {
      EXPECT_EQ(line->comboDetailsList.size(), 5) << "two starters, two mains, the rice";
    }
  }
}

// The store's second language, switched on the app bar: the words a cashier is told follow it
// (the option rules' refusal on the combo panel, a payout without an amount), none in English.
TEST_F(LandscapeStoreServerTest, TheCashiersRefusalsFollowTheSecondLanguage) {
  openLandscape();
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  const auto english = qScopeGuard([] { Translations::instance().setLocale("en_US"); });
  press("HeaderBarButton-language");
  ASSERT_TRUE(waitFor([] { return Translations::instance().locale() == "zh-Hans"; }, 8000)) << "the demo store's second language";
  const auto alertSays = [&](const QString& text) {
    for (auto* alert : nav()->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->message() == text) return alert;
    return static_cast<StatusAlertView*>(nullptr);
  };
  struct Told {
    const char* key;
    QVariantMap args;
    const char* english;
  };
  const QList<Told> told = {
      {"optionAtLeast", {{"name", "Starters"}, {"min", "2"}}, "Starters: choose at least 2."},
      {"pos.payout.addAmount", {}, "Please add an amount."},
  };
  for (const Told& t : told) {
    const QString shown = i18n(t.key, t.args);
    EXPECT_NE(shown, QString::fromUtf8(t.english)) << t.key << " is in the second language";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }))
        << shown.toStdString();
  }

  takeToGoOrder();
  tap(top(), "categoryButton_9");
  tapItem("ItemButton_1112");
  ASSERT_TRUE(waitFor([&] {
    auto* view = top()->findChild<landscape::ComboSectionView*>();
    return view && view->isVisible() && view->hasContent();
  }, 8000));
  tap(top()->findChild<landscape::ComboSectionView*>(), "ComboSectionBack");
  StatusAlertView* refused = nullptr;
  ASSERT_TRUE(waitFor([&] { return (refused = alertSays(i18n(told[0].key, told[0].args))) != nullptr; }, 8000));
  screenshot(window.get(), "landscape_store_server_second_language_combo");
  QTest::mouseClick(refused->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->isPage(); }));

  tap(nav()->topPage()->widget(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->top() && nav()->top()->isPage(); }, 8000)) << path().toStdString();
  press("HeaderBarButton-more");
  ASSERT_TRUE(waitFor([&] { return nav()->topPage()->widget()->findChild<QWidget*>("MoreSettings_payout") != nullptr; }));
  tap(nav()->topPage()->widget(), "MoreSettings_payout");
  QWidget* submit = nullptr;
  ASSERT_TRUE(waitFor([&] {
    if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
    submit = path() == "/payout" && top() ? top()->findChild<QWidget*>("PayoutSubmit") : nullptr;
    return submit && submit->isVisible() && submit->isEnabled();
  }, 10000)) << path().toStdString();
  tap(top(), "PayoutSubmit");
  ASSERT_TRUE(waitFor([&] { return alertSays(i18n(told[1].key)) != nullptr; }, 8000));
  screenshot(window.get(), "landscape_store_server_second_language_payout");
  EXPECT_TRUE(local->requests("POST", "/api/payout").isEmpty());
}
