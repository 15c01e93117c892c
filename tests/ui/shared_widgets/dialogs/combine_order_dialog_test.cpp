#include "ui/shared_widgets/dialogs/combine_order_dialog.h"

#include "services/http/http_test_base.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "utils/async/clock.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

using landscape::CombineOrderDialog;

namespace {

class CombineOrderDialogTest : public HttpTestBase {
 protected:
  static QStringList ids(const QList<SimpleOrder>& orders) {
    QStringList out;
    for (const SimpleOrder& o : orders) out << o.id;
    return out;
  }
};

// The dialog against the local store server, this terminal's ("pos-1") store: the day closed out
// there, then the day's orders made there as terminals make them.
class CombineOrderDialogStoreTest : public CombineOrderDialogTest {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");
  static inline const QString kOther = QStringLiteral("pos-2");

  void SetUp() override {
    CombineOrderDialogTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_EQ(local->call("POST", "/api/report/last-closeout-time", QByteArray(), kOther).status, 200);
  }
  void TearDown() override {
    local.reset();
    CombineOrderDialogTest::TearDown();
  }
  // An order of `type` with a line of `item`, made at the other terminal and left there; its id.
  Json made(const char* type, qint64 item = 1001, bool keepLocked = false) {
    const store_server_test::Answer order = local->call(
        "POST", QStringLiteral("/api/order?order_type=%1&staff=Jun&guests=1").arg(QString::fromLatin1(QUrl::toPercentEncoding(type))),
        QByteArray(), kOther);
    EXPECT_EQ(order.status, 200) << order.text().toStdString();
    const store_server_test::Answer line = local->call(
        "POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Jun"}}, kOther);
    EXPECT_EQ(line.status, 200) << line.text().toStdString();
    if (!keepLocked) {
      EXPECT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kOther).status, 200);
    }
    return line.json();
  }
  static QString idOf(const Json& o) { return QString::fromStdString(o["id"].get<std::string>()); }
  static Order previewOf(const Json& o) {
    Order out;
    out.id = idOf(o);
    out.orderType = QString::fromStdString(o["orderType"].get<std::string>());
    out.orderNumber = QString::fromStdString(o["orderNumber"].get<std::string>());
    return out;
  }
  // The previewed order and three other open "stay" orders (the second Scallion Pancake).
  QList<Json> fourStayOrders() { return {made("stay"), made("stay"), made("stay", 1003), made("stay")}; }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(CombineOrderDialogStoreTest, AsksFromTheLastCloseoutToADayAheadAndKeepsOtherOpenOrdersOfTheSameType) {
  const Json previewed = made("stay");  // the previewed order itself
  const Json a = made("stay");
  made("to go");
  const Json paid = made("stay", 1001, true);
  ASSERT_EQ(local->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), kOther).status, 200);
  ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kOther).status, 200);
  const Json b = made("stay", 1003);
  const Json voided = made("stay", 1001, true);
  ASSERT_EQ(local->call("POST", "/api/order/void?order_id=" + idOf(voided) + "&void_by=Jun&authorized_by=Jun&void_reason=test",
                        QByteArray(), kOther).status, 200);
  local->call("GET", "/api/order/unlock", QByteArray(), kOther);
  const Json combined = made("stay");
  const Json c = made("stay", 1001, true);
  ASSERT_EQ(local->call("POST", "/v2/order/combine", Json{{"orderIds", Json::array({idOf(combined).toStdString()})}}, kOther).status, 200);
  ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kOther).status, 200);
  EXPECT_EQ(local->order(idOf(paid))->at("orderStatus"), "paid");
  EXPECT_EQ(local->order(idOf(voided))->at("orderStatus"), "void");
  EXPECT_EQ(local->order(idOf(combined))->at("orderStatus"), "combined");
  const QString closedOut = QString::fromStdString(local->call("GET", "/api/report/last-closeout-time").json().get<std::string>());
  local->faults().clearRequests();

  const DateTime opened = Clock::instance().now();
  DialogFrame f;
  auto* dialog = f.open(new CombineOrderDialog(previewOf(previewed)));
  ASSERT_TRUE(waitFor([&] { return !dialog->orders().isEmpty(); }));
  EXPECT_EQ(ids(dialog->orders()), QStringList({idOf(a), idOf(b), idOf(c)}));
  ASSERT_EQ(local->requests("GET", "/api/order/date").size(), 1);
  const store_server::HttpCall asked = *local->last("GET", "/api/order/date");
  EXPECT_EQ(DateTime::parse(asked.queryValue("start").value_or(QString())).toText(), DateTime::parse(closedOut).toText())
      << asked.queryValue("start").value_or(QString()).toStdString() << " / " << closedOut.toStdString();
  const DateTime end = DateTime::parse(asked.queryValue("end").value_or(QString()));
  EXPECT_LT(std::abs(end.microsSince(opened.addSeconds(24 * 3600))), qint64(5'000'000)) << end.toText().toStdString();
  // Scallion Pancake 7.25 with the store's tax.
  EXPECT_EQ(textOf(dialog, "CombineOrderRow1Amount"), "$7.89");
  EXPECT_EQ(textOf(dialog, "CombineOrderPrompt"), i18n("selectCombineOrder") + " #" + previewOf(previewed).orderNumber);
}

TEST_F(CombineOrderDialogStoreTest, TapsChooseInTapOrderAndASecondTapUnchooses) {
  const QList<Json> made = fourStayOrders();
  const QString a = idOf(made[1]), b = idOf(made[2]), c = idOf(made[3]);
  const struct {
    const char* name;
    QList<int> taps;  // rows of A, B, C
    QStringList result;
  } rows[] = {
      {"nothing chosen", {}, {}},
      {"A, C, then B", {0, 2, 1}, {a, c, b}},
      {"tapped twice is unchosen", {1, 0, 1}, {a}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new CombineOrderDialog(previewOf(made[0])));
    ASSERT_TRUE(waitFor([&] { return dialog->orders().size() == 3; }));
    for (int tap : row.taps) {
      f.press(QString("CombineOrderRow%1").arg(tap));
      QCoreApplication::processEvents();
    }
    if (row.taps.size() == 3) screenshot(dialog, "combine_order_dialog");
    f.press("CombineOrderDone");
    ASSERT_TRUE(f.closed());
    ASSERT_TRUE(f.result->canConvert<QList<SimpleOrder>>());
    EXPECT_EQ(ids(f.result->value<QList<SimpleOrder>>()), row.result);
  }
}

TEST_F(CombineOrderDialogStoreTest, AFailedLoadLeavesNoCandidatesAndDoneGivesAnEmptyList) {
  const QList<Json> made = fourStayOrders();
  for (const bool closeoutFails : {true, false}) {
    SCOPED_TRACE(closeoutFails ? "close-out time" : "order list");
    local->faults().clear();
    local->faults().clearRequests();
    if (closeoutFails) local->faults().refuseNext("GET", "/api/report/last-closeout-time", store_server::HttpAnswer::empty(500));
    local->faults().refuseNext("GET", "/api/order/date", store_server::HttpAnswer::empty(500));
    DialogFrame f;
    auto* dialog = f.open(new CombineOrderDialog(previewOf(made[0])));
    ASSERT_TRUE(local->waitForRequests("GET", closeoutFails ? "/api/report/last-closeout-time" : "/api/order/date"));
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(dialog->orders().isEmpty());
    EXPECT_EQ(dialog->findChild<QWidget*>("CombineOrderRow0"), nullptr);
    f.press("CombineOrderDone");
    ASSERT_TRUE(f.closed());
    EXPECT_TRUE(f.result->value<QList<SimpleOrder>>().isEmpty());
  }
}

}  // namespace
