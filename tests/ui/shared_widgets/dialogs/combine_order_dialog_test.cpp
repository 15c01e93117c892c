#include "ui/shared_widgets/dialogs/combine_order_dialog.h"

#include "services/http/http_test_base.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "utils/async/clock.h"

using landscape::CombineOrderDialog;

namespace {

class CombineOrderDialogTest : public HttpTestBase {
 protected:
  static Json listed(const char* id, const char* type, const char* status, const char* number, double total) {
    return {{"id", id},          {"orderType", type},        {"orderStatus", status},
            {"orderNumber", number}, {"serverName", "Jun"}, {"totalAmount", total},
            {"created", "2024-05-01T08:00:00"}, {"createdTimeForDisplay", "2024-05-01T08:00:00"}};
  }
  static Order previewed() {
    Order o;
    o.id = "ord-1";
    o.orderType = "stay";
    o.orderNumber = "101";
    return o;
  }
  void serveOrders() {
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
    server->reply("GET", "/api/order/date",
                  FakeReply::json(Json::array({
                      listed("ord-1", "stay", "open", "101", 30),  // the previewed order itself
                      listed("ord-2", "stay", "open", "102", 12.5),
                      listed("ord-3", "to go", "open", "103", 9),
                      listed("ord-4", "stay", "paid", "104", 20),
                      listed("ord-5", "stay", "open", "105", 7.25),
                      listed("ord-6", "stay", "void", "106", 3),
                      listed("ord-7", "stay", "combined", "107", 4),
                      listed("ord-8", "stay", "open", "108", 44),
                  })));
  }
  static QStringList ids(const QList<SimpleOrder>& orders) {
    QStringList out;
    for (const SimpleOrder& o : orders) out << o.id;
    return out;
  }
};

TEST_F(CombineOrderDialogTest, AsksFromTheLastCloseoutToADayAheadAndKeepsOtherOpenOrdersOfTheSameType) {
  serveOrders();
  const DateTime opened = Clock::instance().now();
  DialogFrame f;
  auto* dialog = f.open(new CombineOrderDialog(previewed()));
  ASSERT_TRUE(waitFor([&] { return !dialog->orders().isEmpty(); }));
  EXPECT_EQ(ids(dialog->orders()), QStringList({"ord-2", "ord-5", "ord-8"}));
  const FakeRequest asked = only("GET", "/api/order/date");
  EXPECT_EQ(asked.query("start"), QString("2024-05-01 06:00:00.000"));
  const DateTime end = DateTime::parse(asked.query("end").value_or(QString()));
  EXPECT_LT(std::abs(end.microsSince(opened.addSeconds(24 * 3600))), qint64(5'000'000)) << end.toText().toStdString();
  EXPECT_EQ(textOf(dialog, "CombineOrderRow1Amount"), "$7.25");
  EXPECT_EQ(textOf(dialog, "CombineOrderPrompt"), i18n("selectCombineOrder") + " #101");
}

TEST_F(CombineOrderDialogTest, TapsChooseInTapOrderAndASecondTapUnchooses) {
  const struct {
    const char* name;
    QList<int> taps;  // rows of ord-2, ord-5, ord-8
    QStringList result;
  } rows[] = {
      {"nothing chosen", {}, {}},
      {"A, C, then B", {0, 2, 1}, {"ord-2", "ord-8", "ord-5"}},
      {"tapped twice is unchosen", {1, 0, 1}, {"ord-2"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    serveOrders();
    DialogFrame f;
    auto* dialog = f.open(new CombineOrderDialog(previewed()));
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

TEST_F(CombineOrderDialogTest, AFailedLoadLeavesNoCandidatesAndDoneGivesAnEmptyList) {
  for (const bool closeoutFails : {true, false}) {
    SCOPED_TRACE(closeoutFails ? "close-out time" : "order list");
    server->clearScripts();
    server->clearRequests();
    server->reply("GET", "/api/report/last-closeout-time",
                  closeoutFails ? FakeReply::empty(500) : FakeReply::text("2024-05-01T06:00:00"));
    server->reply("GET", "/api/order/date", FakeReply::empty(500));
    DialogFrame f;
    auto* dialog = f.open(new CombineOrderDialog(previewed()));
    ASSERT_TRUE(server->waitForRequests("GET", closeoutFails ? "/api/report/last-closeout-time" : "/api/order/date"));
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(dialog->orders().isEmpty());
    EXPECT_EQ(dialog->findChild<QWidget*>("CombineOrderRow0"), nullptr);
    f.press("CombineOrderDone");
    ASSERT_TRUE(f.closed());
    EXPECT_TRUE(f.result->value<QList<SimpleOrder>>().isEmpty());
  }
}

}  // namespace
