// The split-check page in the landscape POS, driven by taps as a cashier drives it, against the
// fake store server: the tabs and views, the request of each method, the notice for units left
// over, a refused split, printing every check, and a four-seat order split by seat and paid
// check by check on the payment page.
#include "ui/general/landscape_pos/pages/split_check_page/split_check_page.h"

#include <QLabel>
#include <QLineEdit>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page.h"
#include "ui/general/landscape_pos/pages/split_check_page/views/split_custom_view.h"
#include "ui/general/landscape_pos/pages/split_check_page/views/split_dish_view.h"
#include "ui/general/landscape_pos/pages/split_check_page/views/split_evenly_view.h"
#include "ui/general/landscape_pos/pages/split_check_page/views/split_preview_card.h"
#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "ui/shared_widgets/number_picker.h"

using namespace landscape;

namespace {

Json _splitLine(const QString& id, qint64 quantity, double amount) {
  return Json{{"id", id.toStdString()},   {"menuID", 1},        {"menuItemID", 1001},
              {"quantity", quantity},     {"price", amount / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", amount}, {"sendStatus", "sent"}, {"breakLine", false},
              {"splitCount", 1},          {"orderType", "stay"}, {"menuItemName", "Dan Dan Noodles " + id.toStdString()}};
}

Json _splitSeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

// A dine-in order of four seats (the shared seat and three guests), 45.90 in all.
Json _fourSeats(const QString& id = "o1") {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "stay";
  o["orderNumber"] = "52";
  o["serverName"] = "Manager";
  o["orderStatus"] = "open";
  o["numOfGuest"] = 3;
  o["subtotalAmount"] = 45.9;
  o["totalAmount"] = 45.9;
  o["balanceAmount"] = 45.9;
  o["seatList"] = Json::array({_splitSeat(0, Json::array({_splitLine("s1", 1, 9.0)})),
                               _splitSeat(1, Json::array({_splitLine("a1", 1, 12.3)})),
                               _splitSeat(2, Json::array({_splitLine("b1", 2, 13.0)})),
                               _splitSeat(3, Json::array({_splitLine("c1", 1, 11.6)}))});
  return o;
}

// One check of a group as the store server forms it: its own lines and its total.
Json _groupCheck(const QString& id, qint64 sequence, double total) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "stay";
  o["orderNumber"] = "52";
  o["serverName"] = "Manager";
  o["orderStatus"] = "open";
  o["orderGroupID"] = "g1";
  o["orderGroupSequenceNumber"] = sequence;
  o["subtotalAmount"] = total;
  o["totalAmount"] = total;
  o["balanceAmount"] = total;
  o["seatList"] = Json::array({_splitSeat(0, Json::array({_splitLine(id + "-l", 1, total)}))});
  return o;
}

Json _simple(const Json& order) {
  return Json{{"id", order["id"]},
              {"orderGroupID", "g1"},
              {"orderStatus", order["orderStatus"]},
              {"orderType", "stay"},
              {"orderNumber", "52"},
              {"orderGroupSequenceNumber", order["orderGroupSequenceNumber"]},
              {"serverName", "Manager"},
              {"totalAmount", order["totalAmount"]},
              {"created", "2026-05-14T19:32:00.000Z"},
              {"createdTimeForDisplay", "2026-05-14T19:32:00.000Z"}};
}

}  // namespace

class SplitCheckPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    replyToPaymentCalls();
    server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  }
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }

  // Printing as the store says: only the sales receipt, or nothing at all.
  static void usePrinting(bool autoSales) {
    Json data = payload();
    data["printerSetting"]["autoSalesReceipt"] = autoSales;
    data["printerSetting"]["ccInSalesReceipt"] = false;
    data["printerSetting"]["ccReceiptPrintAction"] = 3;
    useStore(data);
  }
  // The store's sales printer at the fake printer; the way on after a payment is home.
  static void useFront(const FakePrinter* front) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.salesPrinters = front ? QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front->address())}
                                                      : QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.runnerPrinters = {};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.generalSetting.other.destinationAfterOrder = "Home";
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  bool openSignedIn() {
    if (!openHome()) return false;
    signIn(staffWithPin("1234"));
    return true;
  }
  // The order locked by this terminal at the fake and on screen, the split-check page on top.
  void openSplit(const Json& order) {
    server->putOrder(order);
    server->lock("pos-1", QString::fromStdString(order["id"].get<std::string>()));
    putOrderOnScreen(order);
    nav()->pushRoute(LandscapePosRouter::byPath("/split-check"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  SplitCheckPage2* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<SplitCheckPage2*>(top->widget()) : nullptr;
  }
  template <class V>
  V* view() const {
    return page() ? qobject_cast<V*>(page()->currentView()) : nullptr;
  }
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    ASSERT_NE(root, nullptr) << key.toStdString();
    tap(root, key);
    pump();
  }
  QString text(const QString& key) const {
    auto* label = page()->findChild<QLabel*>(key);
    return label ? label->text() : QString("<no %1>").arg(key);
  }
  QStringList offeredTabs() const {
    QStringList out;
    for (const char* key : {"splitEvenly", "splitSeat", "splitDish", "splitCustom"})
      if (page()->findChild<QWidget*>(QString("SplitTab-") + key)) out.append(key);
    return out;
  }
  // Confirms and waits until the request of that path reached the store server.
  void confirm(const QString& button, const QString& path) {
    press(page(), button);
    ASSERT_TRUE(server->waitForRequests("POST", path)) << path.toStdString();
    pump();
  }
  void key(const QString& label) { press(view<SplitCustomView>(), "NumberKeyPad_" + label); }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Back to the split-check page from the payment page above it.
  void backToSplit() {
    nav()->popUntil([](Route* r) { return r->isPage() && r->name() == QLatin1String("SplitCheckRoute2"); });
    pump();
  }

  std::unique_ptr<PrinterPool> pool;
};

// The tabs of a four-seat order, the even previews with their count and picker, the seat cards,
// and the resets on coming back to a tab; the screenshots show each view.
TEST_F(SplitCheckPageTest, TheTabsAndTheirViewsByTaps) {
  ASSERT_TRUE(openSignedIn());
  Json order = _fourSeats();
  order["seatList"][1]["detailsList"].push_back(_splitLine("a2", 1, 4.0));
  order["seatList"][1]["detailsList"][1]["deletedBy"] = "Manager";
  openSplit(order);
  EXPECT_EQ(offeredTabs(), (QStringList{"splitEvenly", "splitSeat", "splitDish", "splitCustom"}));
  EXPECT_EQ(page()->splitMethod(), ESplitMethod::evenly);
  ASSERT_NE(view<SplitEvenlyView>(), nullptr);
  EXPECT_EQ(byName<QPushButton>(page(), "SplitEvenlyCount")->text(), "3") << "the guests of the order";
  EXPECT_EQ(view<SplitEvenlyView>()->findChildren<SplitPreviewCard*>().size(), 3);
  EXPECT_EQ(text("SplitReceipt0Heading"), "Check 1");
  // 9.00, 12.30, 13.00 and 11.60 each divided by 3 and rounded: 3.00 + 4.10 + 4.33 + 3.87.
  EXPECT_EQ(text("SplitReceipt2Subtotal"), "$15.30");
  EXPECT_EQ(view<SplitEvenlyView>()->findChild<QWidget*>("SplitPreviewRowa2"), nullptr) << "a deleted line is left out";
  screenshot(window.get(), "split_check_evenly");
  EXPECT_GE(byName<QWidget>(page(), "confirmSplit")->height(), 44) << "the confirm buttons keep their height";

  press(page(), "SplitEvenlyCount");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberPicker>() != nullptr; }));
  EXPECT_EQ(dialogOf<NumberPicker>()->pages().max, 24) << "the demo store orders by seat";
  press(dialogOf<NumberPicker>(), "NumberPicketButton_4");
  ASSERT_TRUE(waitFor([&] { return view<SplitEvenlyView>() && view<SplitEvenlyView>()->previewOrders().size() == 4; }));
  pump();
  EXPECT_EQ(page()->params()->evenlyCount, 4);
  EXPECT_EQ(byName<QPushButton>(page(), "SplitEvenlyCount")->text(), "4");

  press(page(), "SplitTab-splitSeat");
  EXPECT_EQ(page()->splitMethod(), ESplitMethod::seat);
  ASSERT_NE(page()->findChild<QWidget*>("SplitSeatView_3"), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>("SplitSeatView_4"), nullptr);
  EXPECT_EQ(text("SplitSeatView_1Heading"), "Guest 1");
  // The shared 9.00 in thirds and the guest's own 12.30; the deleted 4.00 counts nowhere.
  EXPECT_EQ(text("SplitSeatView_1Subtotal"), "$15.30");
  EXPECT_EQ(text("SplitSeatView_2Subtotal"), "$16.00");
  screenshot(window.get(), "split_check_seat");

  press(page(), "SplitTab-splitCustom");
  key("5");
  press(view<SplitCustomView>(), "checkButton");
  EXPECT_EQ(page()->params()->customAmounts, QList<double>{0.05});
  press(page(), "SplitTab-splitEvenly");
  EXPECT_EQ(page()->params()->evenlyCount, 3) << "coming back starts from the guests again";
  press(page(), "SplitTab-splitCustom");
  EXPECT_TRUE(page()->params()->customAmounts.isEmpty()) << "coming back discards the amounts";
  EXPECT_EQ(text("SplitCustomRemaining"), "$45.90");
}

// Each method sends its own request; after the store server formed the checks, the order on
// screen is reloaded and the payment page opens above the split-check page.
TEST_F(SplitCheckPageTest, EachMethodSendsItsRequestAndOpensThePayment) {
  ASSERT_TRUE(openSignedIn());
  usePrinting(false);
  const Json formed = Json::array({_groupCheck("c1", 1, 20.0), _groupCheck("c2", 2, 25.9)});
  for (const char* path : {"/v2/order/split/evenly", "/v2/order/split/seat", "/v2/order/split/item", "/v2/order/split/custom"})
    server->reply("POST", path, FakeReply::json(formed));
  openSplit(_fourSeats());

  const struct {
    const char* name;
    std::function<void()> choose;
    QString path;
    std::optional<Json> body;
  } rows[] = {
      {"evenly by the guests", [] {}, "/v2/order/split/evenly", Json{{"splitCount", 3}}},
      {"by seat", [&] { press(page(), "SplitTab-splitSeat"); }, "/v2/order/split/seat", std::nullopt},
      {"by item: the noodles shared by checks 1 and 2, the rest on check 3",
       [&] {
         press(page(), "SplitTab-splitDish");
         ASSERT_TRUE(page()->findChild<QWidget*>("SplitDishCheck1"));
         press(page(), "SplitDishNewCheck");
         press(page(), "SplitDishUnit0");  // s1
         press(page(), "SplitDishCheck0");
         press(page(), "SplitDishUnit0");
         press(page(), "SplitDishCheck1");
         for (const char* unit : {"SplitDishUnit1", "SplitDishUnit2", "SplitDishUnit3", "SplitDishUnit4"}) press(page(), unit);
         press(page(), "SplitDishCheck2");
       },
       "/v2/order/split/item",
       Json{{"splits", Json::array({Json::array({Json{{"id", "s1"}, {"splits", 2}}}),
                                    Json::array({Json{{"id", "s1"}, {"splits", 2}}}),
                                    Json::array({Json{{"id", "a1"}, {"splits", 1}}, Json{{"id", "b1"}, {"splits", 1}},
                                                 Json{{"id", "b1"}, {"splits", 1}}, Json{{"id", "c1"}, {"splits", 1}}})})}}},
      {"custom: three checks of 15.30",
       [&] {
         press(page(), "SplitTab-splitCustom");
         for (int i = 0; i < 3; ++i) {
           for (const char* k : {"1", "5", "3", "0"}) key(k);
           press(view<SplitCustomView>(), "checkButton");
         }
         EXPECT_EQ(text("SplitCustomRemaining"), "$0.00");
         EXPECT_TRUE(alerts("InfoAlert").isEmpty()) << alerts("InfoAlert").join("|").toStdString();
       },
       "/v2/order/split/custom", Json::array({15.3, 15.3, 15.3})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    row.choose();
    if (row.path.endsWith("custom")) screenshot(window.get(), "split_check_custom");
    if (row.path.endsWith("item")) screenshot(window.get(), "split_check_item");
    confirm("confirmSplit", row.path);
    const FakeRequest request = server->requests("POST", row.path).first();
    if (row.body) {
      EXPECT_EQ(request.json(), *row.body);
    } else {
      EXPECT_TRUE(request.body.isEmpty());
    }
    ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }));
    EXPECT_FALSE(server->requests("GET", "/api/order").isEmpty()) << "the order on screen is reloaded";
    EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"SplitCheckRoute2", "PaymentRoute"}));
    // The fake answers the reload with the order still locked, so the page can be used again.
    backToSplit();
    ASSERT_NE(page(), nullptr);
    press(page(), "SplitTab-splitEvenly");
  }
}

// An item split with units left over asks first: "No" sends nothing and keeps the page, "Yes"
// sends the checks as they are, the empty ones included. A split the store server answers with
// no checks leaves the page without the wait overlay.
TEST_F(SplitCheckPageTest, LeftOverUnitsAskFirstAndARefusedSplitLeavesThePage) {
  ASSERT_TRUE(openSignedIn());
  Json order = _fourSeats();
  Json rule = _splitLine("r1", 1, 0);
  rule["breakLine"] = true;
  order["seatList"][0]["detailsList"].push_back(rule);
  server->reply("POST", "/v2/order/split/item", FakeReply::json(Json::array()));
  openSplit(order);
  press(page(), "SplitTab-splitDish");
  ASSERT_NE(page()->findChild<QWidget*>("SplitDishBreakLine"), nullptr) << "the break line is a rule";
  for (const char* unit : {"SplitDishUnit0", "SplitDishUnit2", "SplitDishUnit3", "SplitDishUnit4"}) press(page(), unit);
  press(page(), "SplitDishCheck0");
  EXPECT_EQ(text("SplitDishCheck0Title"), "Check : 1");

  press(page(), "confirmSplit");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NoticeDialog>() != nullptr; })) << "one unit is on no check";
  press(dialogOf<NoticeDialog>(), "NoticeDialogCancel");
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/order/split/item").isEmpty());
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/split-check");

  press(page(), "SplitDishUnit5");
  press(page(), "SplitDishCheck1");
  press(page(), "confirmSplit");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/split/item"));
  settle(100);
  EXPECT_EQ(dialogOf<NoticeDialog>(), nullptr) << "every unit is on a check, the break line needs none";
  EXPECT_EQ(server->requests("POST", "/v2/order/split/item").first().json()["splits"].size(), 2u);
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/split-check");
  ASSERT_NE(OverlayHost::current(), nullptr);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing) << "no wait overlay";
  EXPECT_TRUE(server->requests("GET", "/api/order").isEmpty());

  // Deleting check 1 of three gives its units back; the cards are numbered by position, and
  // the next check made is named by the count before it.
  press(page(), "SplitDishNewCheck");
  press(page(), "SplitDishCheck0Delete");
  auto* dish = view<SplitDishView>();
  ASSERT_EQ(dish->checks().size(), 2);
  EXPECT_EQ(dish->checks()[0].checkNumber, "2");
  EXPECT_EQ(text("SplitDishCheck0Title"), "Check : 1");
  EXPECT_EQ(text("SplitDishCheck1Title"), "Check : 2");
  press(page(), "SplitDishNewCheck");
  EXPECT_EQ(dish->checks()[2].checkNumber, "3");
  server->clearRequests();
  press(page(), "confirmSplit");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NoticeDialog>() != nullptr; }));
  press(dialogOf<NoticeDialog>(), "NoticeDialogConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/split/item"));
  const Json body = server->requests("POST", "/v2/order/split/item").first().json();
  ASSERT_EQ(body["splits"].size(), 3u);
  EXPECT_EQ(body["splits"][0], Json::array({Json{{"id", "c1"}, {"splits", 1}}}));
  EXPECT_EQ(body["splits"][1], Json::array()) << "an empty check is sent too";
}

// "Split & Print" prints the sales receipt of every check of the group, locking each and
// marking it requested, then locks the order from before the split again and opens the payment.
TEST_F(SplitCheckPageTest, SplitAndPrintPrintsEveryCheckOfTheGroup) {
  FakePrinter front;
  useFront(&front);
  ASSERT_TRUE(openSignedIn());
  usePrinting(true);
  const Json checks[] = {_groupCheck("c1", 1, 15.3), _groupCheck("c2", 2, 15.3), _groupCheck("c3", 3, 15.3)};
  for (const Json& c : checks) server->putOrder(c);
  server->reply("POST", "/v2/order/split/evenly", FakeReply::json(Json::array({checks[0], checks[1], checks[2]})));
  server->reply("GET", "/v2/order/split/o1",
                FakeReply::json(Json::array({_simple(checks[0]), _simple(checks[1]), _simple(checks[2])})));
  openSplit(_fourSeats());
  press(page(), "confirmSplitPrint");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }, 10000));
  QStringList locks;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order/lock/")) locks.append(r.path.mid(16));
  EXPECT_EQ(locks, (QStringList{"c1", "c2", "c3", "o1"}));
  EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 3);
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return pool->pendingJobIds(front.address()).isEmpty();
  }, 8000));
  settle(200);
  ASSERT_TRUE(front.waitForClosed(3));
  int receipts = 0;
  for (const auto& connection : front.connections())
    if (decodeEscPos(connection.bytes).lines().join("\n").contains("#52")) ++receipts;
  EXPECT_EQ(receipts, 3);
  // Back to the split-check page, as the cashier would leave it.
  nav()->pop();
  pump();
  settle(200);
}

// A four-seat order split by seat becomes three checks; each is paid in cash on the payment
// page, which moves on to the next open check of the group, and home after the last.
TEST_F(SplitCheckPageTest, AFourSeatOrderIsSplitBySeatAndPaidCheckByCheck) {
  useFront(nullptr);
  ASSERT_TRUE(openSignedIn());
  usePrinting(false);
  FakeStoreServer* fake = server.get();
  fake->handle("POST", "/v2/order/split/seat", [fake](const FakeRequest&) {
    // The shared 9.00 goes to the guests by thirds.
    const Json checks = Json::array({_groupCheck("c1", 1, 15.3), _groupCheck("c2", 2, 16.0), _groupCheck("c3", 3, 14.6)});
    for (const Json& c : checks) fake->putOrder(c);
    fake->lock("pos-1", "c1");
    return FakeReply::json(checks);
  });
  fake->handle("GET", "/v2/order/split/*", [fake](const FakeRequest&) {
    Json list = Json::array();
    for (const char* id : {"c1", "c2", "c3"})
      if (const std::optional<Json> c = fake->order(id)) list.push_back(_simple(*c));
    return FakeReply::json(list);
  });
  fake->onLockedOrder("POST", "/v2/payment/cash", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const double paid = r.query("paid_amount").value_or("0").toDouble();
    o["paymentList"].push_back(Json{{"paymentType", "cash"}, {"paidAmount", paid}});
    const qint64 balance = std::llround(o["balanceAmount"].get<double>() * 100) - std::llround(paid * 100);
    o["balanceAmount"] = double(std::max<qint64>(balance, 0)) / 100.0;
    o["paidAmount"] = paid;
    if (balance <= 0) o["orderStatus"] = "paid";
    return std::nullopt;
  });
  fake->onLockedOrder("POST", "/v2/details/send/unsent", [](Json&, const FakeRequest&) -> std::optional<FakeReply> {
    return std::nullopt;
  });
  openSplit(_fourSeats());
  press(page(), "SplitTab-splitSeat");
  confirm("confirmSplit", "/v2/order/split/seat");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }));

  const QList<std::pair<QString, qint64>> checks{{"c1", 1530}, {"c2", 1600}, {"c3", 1460}};
  for (const auto& [id, cents] : checks) {
    SCOPED_TRACE(id.toStdString());
    ASSERT_TRUE(waitFor([&, id = id] { return onScreen() && onScreen()->id == id; }, 8000));
    auto* payment = qobject_cast<PaymentPage*>(nav()->topPage()->widget());
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(waitFor([&, cents = cents] { return payment->tendered()->cents() == cents; }));
    if (id == "c1") {
      ASSERT_TRUE(waitFor([&] { return payment->splitOrders()->state().size() == 3; }));
      screenshot(window.get(), "split_check_paying_first_check");
    }
    press(payment, "payCash");
    advance(400, 20);
    ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/cash"));
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
    press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() == nullptr; }));
    server->clearRequests();
  }
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }, 8000));
  for (const char* id : {"c1", "c2", "c3"}) EXPECT_EQ(server->order(id).value()["orderStatus"], "paid") << id;
}
