// The special-request page, opened from the line sheet by taps, against the fake store server.
#include "ui/front_ends/handheld/pages/special_request_page/special_request_page.h"

#include "ui/front_ends/handheld/dialogs/line_sheet_test_support.h"
#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"

using handpos::LineModal;
using handpos::SpecialRequestPage;

namespace {

// Drives the special-request page by taps and checks both what it shows and which requests it
// sends. openPage() puts an order with one line at the fake server, installs handlers that edit
// that order in place, and opens the page through the line sheet. Each test then listens to the
// page's changed signal through an optional: empty means no outcome yet, true or false is the
// outcome. The optional is emptied before a step whose outcome is awaited, and the screen watch is
// flushed before widgets that depend on that outcome are read.
class SpecialRequestPageTest : public LineSheetTest {
 protected:
  void SetUp() override {
    LineSheetTest::SetUp();
    // openPage() overwrites the stored groups, so the ones found here are kept for TearDown to put
    // back.
    _groups = LocalStorage::specialRequestGroups();
  }
  void TearDown() override {
    LocalStorage::specialRequestGroups(_groups);
    LineSheetTest::TearDown();
  }
  // The store's one special-request group "Sauce" (red) with "Extra Hot" at 1.00; every request of
  // the page changes line l1 at the fake as the store server would.
  SpecialRequestPage* openPage() {
    // Failures return nullptr because gtest's ASSERT macros need a void function; the tests assert
    // on the result instead.
    if (!openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("l1", 1001, 1)}))})))) return nullptr;
    // The tests find buttons by these names in lower case without spaces ("Extra Hot" gives
    // extrahot), and expect id 9001 and price 1.0 in the request, so change them together.
    LocalStorage::specialRequestGroups({std::make_shared<ModifierGroup>(ModifierGroup::fromJson(
        {{"id", 900},
         {"color", "#FF0000"},
         {"nameList", Json::array({{{"languageID", 1}, {"localName", "Sauce"}}})},
         {"modifierItems", Json::array({{{"id", 9001}, {"price", 1.0}, {"nameList", Json::array({{{"languageID", 1}, {"localName", "Extra Hot"}}})}}})}}))});
    // The fixed id "sr1" is what the first test expects to be selected; it suits one added request
    // per test.
    server->onLockedOrder("POST", "/v2/specialrequest", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      Json& line = order["seatList"][0]["detailsList"][0];
      line["specialRequestList"].push_back({{"id", "sr1"}, {"prefix", body[0]["prefix"]}, {"requestID", body[0]["requestID"]},
                                            {"quantity", 1}, {"price", body[0]["price"]}, {"totalAmount", body[0]["price"]}});
      return std::nullopt;
    });
    // Edits the first request of the line whatever id the body names, so it relies on one having
    // been added before.
    server->onLockedOrder("PATCH", "/v2/order/update/quantities", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["seatList"][0]["detailsList"][0]["specialRequestList"][0]["quantity"] = r.json()[0]["quantity"];
      return std::nullopt;
    });
    server->onLockedOrder("PATCH", "/v2/order/update/prices", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["seatList"][0]["detailsList"][0]["specialRequestList"][0]["price"] = r.json()[0]["price"];
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/v2/order/delete/items", [](Json& order, const FakeRequest&) -> std::optional<FakeReply> {
      order["seatList"][0]["detailsList"][0]["specialRequestList"] = Json::array();
      return std::nullopt;
    });
    LineModal* modal = openSheet("l1");
    if (!modal) return nullptr;
    tap(modal, "TakingOrderPageSpecialRequest");
    if (!waitFor([&] { return page() != nullptr; })) return nullptr;
    pump();
    return page();
  }
  // The cast gives null while another widget is on top, which lets openPage() wait on this method.
  SpecialRequestPage* page() const { return nav()->top() ? qobject_cast<SpecialRequestPage*>(nav()->top()->widget()) : nullptr; }
  QList<ModifierGroup::Ptr> _groups;
};

TEST_F(SpecialRequestPageTest, AnItemAddsARequestThatIsSelectedAndItsQuantityFollowsTheStore) {
  SpecialRequestPage* p = openPage();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->selectedSpecialRequest());
  EXPECT_EQ(p->findChild<QWidget*>("SpecialRequestPageOperations"), nullptr) << "no quantity bar at first";
  EXPECT_EQ(p->findChild<QWidget*>("SpecialRequestPagePriceOverride"), nullptr);
  ASSERT_NE(p->findChild<QWidget*>("SpecialRequestPrefixButton_no"), nullptr);
  ASSERT_NE(p->findChild<QWidget*>("SpecialRequestGroupButton_sauce"), nullptr);
  std::optional<bool> made;
  QObject::connect(p, &SpecialRequestPage::changed, p, [&](bool m) { made = m; });

  server->clearRequests();
  tap(p, "SpecialRequestItemButton_extrahot");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  EXPECT_TRUE(*made);
  const Json added = server->last("POST", "/v2/specialrequest")->json();
  // No prefix button was tapped: the page sends "NO" by itself.
  EXPECT_EQ(added[0]["prefix"], "NO");
  EXPECT_EQ(added[0]["requestID"], 9001);
  EXPECT_EQ(added[0]["price"], 1.0);
  EXPECT_EQ(p->selectedSpecialRequest(), QString("sr1")) << "the new request is selected";
  p->screenWatch()->flush();
  ASSERT_NE(p->findChild<QLabel*>("SpecialRequestPageQuantity"), nullptr);
  EXPECT_EQ(p->findChild<QLabel*>("SpecialRequestPageQuantity")->text(), "1");
  ASSERT_NE(p->findChild<QWidget*>("SpecialRequestPagePriceOverride"), nullptr);
  screenshot(window.get(), "handheld_special_request_page");

  // Without the reset the next wait would end at once on the value left by the previous tap.
  made.reset();
  tap(p, "SpecialRequestPagePlus");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  // The body carries the new quantity, 2, not the step of one.
  EXPECT_EQ(server->last("PATCH", "/v2/order/update/quantities")->json()[0]["quantity"], 2);
  p->screenWatch()->flush();
  EXPECT_EQ(p->findChild<QLabel*>("SpecialRequestPageQuantity")->text(), "2");

  // A request brought to nothing is deleted, and deselected.
  made.reset();
  tap(p, "SpecialRequestPageMinus");  // 2 -> 1
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  made.reset();
  // Drops the PATCH of the 2 to 1 step, so the list below proves that the last tap sends a delete
  // and nothing else.
  server->clearRequests();
  p->screenWatch()->flush();
  tap(p, "SpecialRequestPageMinus");  // 1 -> nothing
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  EXPECT_EQ(edits(), QStringList{"DELETE /v2/order/delete/items"});
  EXPECT_FALSE(p->selectedSpecialRequest());
}

TEST_F(SpecialRequestPageTest, LoweringAPriceAsksTheRightAndARefusalSendsNothing) {
  SpecialRequestPage* p = openPage();
  ASSERT_NE(p, nullptr);
  std::optional<bool> made;
  QObject::connect(p, &SpecialRequestPage::changed, p, [&](bool m) { made = m; });
  tap(p, "SpecialRequestItemButton_extrahot");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  signInNobody();
  // An ASSERT in here leaves only the lambda, not the test; the caller carries on to its own
  // checks.
  auto enterPrice = [&](const QString& digits) {
    p->screenWatch()->flush();
    tap(p, "SpecialRequestPagePriceOverride");
    ASSERT_TRUE(waitFor([&] { return topDialog<NumberInputView>() != nullptr; }));
    for (const QChar d : digits) topDialog<NumberInputView>()->press(QString(d));
    tap(topDialog<NumberInputView>(), "NumberInputViewConfirm");
  };
  struct Case {
    const char* digits;  // the new price in cents
    bool asksRight;
  };
  // The request stands at 1.00. "50" is 0.50, a lower price, so the right is asked; its refusal
  // leaves 1.00 in place, and "150", 1.50, is then a raise that needs no right.
  for (const Case& c : {Case{"50", true}, Case{"150", false}}) {
    SCOPED_TRACE(c.digits);
    server->clearRequests();
    made.reset();
    enterPrice(c.digits);
    if (c.asksRight) {
      // Closing the passcode prompt counts as the refusal, and the page still reports an outcome,
      // false.
      dismissPasscode();
      ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
      EXPECT_FALSE(*made);
      EXPECT_EQ(edits(), QStringList{}) << "a refused right sends nothing";
    } else {
      ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
      EXPECT_FALSE(passcodeAsked());
      EXPECT_TRUE(*made);
      EXPECT_EQ(edits(), QStringList{"PATCH /v2/order/update/prices"});
      // The 150 cents typed go to the store as 1.5.
      EXPECT_EQ(server->last("PATCH", "/v2/order/update/prices")->json()[0]["price"], 1.5);
    }
  }
}

}  // namespace
