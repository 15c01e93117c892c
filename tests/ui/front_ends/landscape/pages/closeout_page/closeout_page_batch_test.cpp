// A manager adjusts tips, closes the batch and closes out the day, at the local store server.
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

namespace {

// The close-out's road against the local store server: the store with an office printer whose
// layout carries the close-out, its card terminals settling their own batches; a card charge
// taken at another terminal ("pos-B") on a paid order; the PAX terminal the charge names.
class CloseoutStoreTest : public CloseoutPageTest {
 protected:
  void SetUp() override {
    CloseoutPageTest::SetUp();
    // The store server keeps its charges in its own time: this terminal's clock goes with it.
    clock.setNowMicrosUtc(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
    ASSERT_TRUE(data.isValid());
    const QString dir = data.path() + QStringLiteral("/server");
    ASSERT_TRUE(QDir().mkpath(dir));
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             store_server_test::writeStore(data.path(), [](Json& d) {
                                                               d["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "none";
                                                               Json office = d["printers"][0];
                                                               office["id"] = "office";
                                                               office["name"] = "Office";
                                                               office["virtualReceiptID"] = "vr-closeout";
                                                               d["printers"].push_back(office);
                                                             }));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void TearDown() override {
    CloseoutPageTest::TearDown();
    local.reset();
  }
  store_server_test::Answer asB(const QByteArray& method, const QString& path, const Json& body = nullptr) const {
    return local->call(method, path, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()), QStringLiteral("pos-B"));
  }
  // A Spring Rolls and a Scallion Pancake to go at "pos-B", paid there by card (15.46, no tip).
  void chargeAtAnotherTerminal(const QString& terminal) {
    ASSERT_EQ(asB("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1").status, 200);
    for (qint64 item : {1001, 1003})
      ASSERT_EQ(asB("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}}).status, 200);
    const store_server_test::Answer paid =
        asB("POST", "/v2/payment/credit-card",
            Json{{"totalAmount", 15.46}, {"tipAmount", 0}, {"POSReferenceNumber", "P1"}, {"cardType", "VISA"}, {"authCode", "A1"},
                 {"cardNum", "4242"}, {"creditTerminalType", "pax"}, {"terminalIP", terminal.toStdString()}, {"terminalPort", "10009"}});
    ASSERT_EQ(paid.status, 200) << paid.text().toStdString();
    ASSERT_EQ(paid.json()["orderStatus"], "paid");
    ASSERT_EQ(asB("GET", "/api/order/unlock").status, 200);
  }
  // The charges the store has not batched yet.
  Json unbatched() const { return asB("GET", "/v2/creditcard/transactions/unbatched").json(); }
  // The more-settings panel of the home page, and one of its entries, the passcode when asked.
  void openFromMore(const QString& entry, const QString& route) {
    tap(nav()->topPage()->widget(), "HeaderBarButton-more");
    pump();
    auto* panel = nav()->topPage()->widget()->findChild<landscape::MoreSettingsView*>("MoreSettingsView");
    ASSERT_NE(panel, nullptr);
    tap(panel, "MoreSettings_" + entry);
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      if (qobject_cast<landscape::PosStaffPasscode*>(top())) {
        for (QChar c : QStringLiteral("1234")) tap(top(), QString("PosPasscodeNumberButton_") + c);
        tap(top(), "PosPasscodeEnterButton");
        advance(landscape::PosStaffPasscode::kSubmitDebounceMs + 100);
      }
      return nav()->topPage() && nav()->topPage()->path() == route;
    }, 10000));
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

}  // namespace

// The end of a day by taps: the manager types a tip on the keypad, pushes it to the PAX terminal,
// closes the batch, then closes out the day; the store keeps each step, the check list is all
// green and the close-out report prints.
TEST_F(CloseoutStoreTest, AManagerAdjustsTipsClosesTheBatchAndClosesOutTheDay) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinter();
  ASSERT_NO_FATAL_FAILURE(chargeAtAnotherTerminal(pax.host()));
  open();
  ASSERT_TRUE(waitForHome());

  ASSERT_NO_FATAL_FAILURE(openFromMore(QStringLiteral("transactions"), QStringLiteral("/cc-transaction")));
  CcTransactionBody* cards = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    Route* top = nav()->topPage();
    auto* p = top ? qobject_cast<CcTransactionPage*>(top->widget()) : nullptr;
    cards = p ? p->body() : nullptr;
    return cards && cards->isLoaded();
  }, 8000));
  pump();
  tap(cards, "CcTransactionCell-P1-2");
  pump();
  auto* keypad = cards->findChild<QWidget*>("CcTransactionKeypad");
  ASSERT_NE(keypad, nullptr);
  for (const QString key : {"8", "00"})
    for (QPushButton* b : keypad->findChildren<QPushButton*>())
      if (b->text() == key) QTest::mouseClick(b, Qt::LeftButton);
  pump();
  tap(cards, "CcTransactionAction-tipAdjust");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.tipAdjustSuccess"));
  }, 10000));
  ASSERT_EQ(local->requests("POST", "/v2/creditcard/tip/adjust").size(), 1);
  EXPECT_DOUBLE_EQ(Json::parse(local->requests("POST", "/v2/creditcard/tip/adjust").first().body.toStdString())["tip"].get<double>(), 8.0);
  const Json kept = unbatched();
  ASSERT_EQ(kept.size(), 1u) << kept.dump();
  EXPECT_EQ(kept[0]["status"], "Tip Adjust") << "adjusted on the terminal and marked at the store";
  EXPECT_DOUBLE_EQ(kept[0]["tipAmount"].get<double>(), 8.0);

  tap(cards, "CcTransactionAction-batch");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<ConfirmDialog>() != nullptr;
  }));
  tap(top(), "ConfirmDialogYes");
  BatchSummaryView* summary = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    summary = dialogOf<BatchSummaryView>();
    return summary != nullptr;
  }, 10000));
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-0-3")->text(), "$8.00") << "the adjusted tip";
  EXPECT_TRUE(unbatched().empty()) << "the store closed the batch";
  tap(summary, "BatchSummaryClose");
  pump();

  ASSERT_NO_FATAL_FAILURE(openFromMore(QStringLiteral("closeout"), QStringLiteral("/closeout")));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page() && action()->isReady();
  }, 8000));
  pump();
  tap(action(), "CloseoutButton");
  CloseoutCheckListDialog* checks = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    checks = dialogOf<CloseoutCheckListDialog>();
    return checks != nullptr;
  }));
  for (const char* row : {"orders-overview", "online-order", "cc-transaction"})
    EXPECT_TRUE(checks->findChild<QLabel*>(QString("CloseoutCheckListMark-") + row)->property("passed").toBool()) << row;
  tap(checks, "CloseoutCheckListCloseout");
  ASSERT_TRUE(local->waitForRequests("POST", "/api/report/last-closeout-time"));
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  settle(200);
  EXPECT_TRUE(decodeEscPos(report.received()).lines().join('\n').contains("Close Out Report"));
  const store_server_test::Answer last = asB("GET", "/api/report/last-closeout-time");
  ASSERT_EQ(last.status, 200);
  EXPECT_FALSE(last.text().trimmed().isEmpty()) << "the store keeps the day's close-out";
}
