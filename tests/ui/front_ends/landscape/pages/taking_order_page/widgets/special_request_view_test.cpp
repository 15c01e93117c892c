#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/special_request_view.h"

using landscape::OptionButton;
using landscape::SpecialRequestView;

class SpecialRequestPanelTest : public OrderWidgetsTest {
 protected:
  void SetUp() override {
    OrderWidgetsTest::SetUp();
    useStore(payload());
    signIn("Manager");
    shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1021, 1, 13.95), line("d2", 1006, 1, 4.5)}))}));
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    answerEditsWithTheOrder();
    view = place(new SpecialRequestView([this] { ++closes; }), QRect(464, 0, kWidth - 464, kHeight));
    pump();
  }
  void selectLines(const QStringList& ids) {
    SelectedOrderItems::read()->setSelectionMode(ids.size() > 1 ? SelectionMode::MULTI : SelectionMode::SINGLE);
    SelectedOrderItems::read()->clearSelection();
    for (const QString& id : ids)
      SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *orderOnScreen()->getDetail(id)));
  }
  void tapKey(const QString& key) { click(view->findChild<OptionButton*>(key)); }
  // The body of the last special-request call.
  Json sentOnce(int count) {
    EXPECT_TRUE(server->waitForRequests("POST", "/v2/specialrequest", count));
    return server->last("POST", "/v2/specialrequest")->json();
  }
  Json shown;
  QPointer<SpecialRequestView> view;
  int closes = 0;
};

// One tap sends the request to every selected line with the chosen prefix; "default" sends no
// price, "$0.00" a price of 0, "$1.00" a price of 1. The panel keeps its choices between sends.
TEST_F(SpecialRequestPanelTest, ARequestGoesToEverySelectedLineWithThePrefixAndPrice) {
  selectLines({"d1", "d2"});
  ASSERT_TRUE(view->selectedPrefix());
  EXPECT_EQ(view->selectedPrefix()->type, "NO");

  struct Row {
    const char* name;
    const char* prefixKey;  // empty: keep
    int priceOption;
    const char* prefix;
    std::optional<double> price;
  };
  const QList<Row> rows = {
      {"first prefix, default price", "", 0, "NO", std::nullopt},
      {"extra at one dollar", "specialRequestPrefix_EXTRA", 2, "EXTRA", 1.0},
      {"free", "", 1, "EXTRA", 0.0},
      {"two dollars on the side", "specialRequestPrefix_SIDE", 3, "SIDE", 2.0},
  };
  int sent = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (*row.prefixKey) tapKey(row.prefixKey);
    tapKey(QStringLiteral("specialRequestPrice_%1").arg(row.priceOption));
    tapKey("specialRequestItem_2071");
    const Json body = sentOnce(++sent);
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 2u) << body.dump();
    EXPECT_EQ(body[0]["detailParentID"], "d1");
    EXPECT_EQ(body[1]["detailParentID"], "d2");
    for (const Json& one : body) {
      EXPECT_EQ(one["prefix"], row.prefix);
      EXPECT_EQ(one["requestID"], 2071);
      EXPECT_EQ(one["requestType"], "special_request");
      if (row.price) {
        ASSERT_TRUE(one.contains("price") && one["price"].is_number()) << one.dump();
        EXPECT_DOUBLE_EQ(one["price"].get<double>(), *row.price);
      } else {
        EXPECT_TRUE(!one.contains("price") || one["price"].is_null()) << one.dump();
      }
    }
    EXPECT_EQ(view->priceOption(), row.priceOption);
  }
  // The same request again: sent again.
  tapKey("specialRequestItem_2071");
  sentOnce(++sent);
  click(view->findChild<QWidget*>("SpecialRequestDone"));
  EXPECT_EQ(closes, 1);
}

// "custom" asks for an amount: a typed amount is sent and shown on the button; a pad closed
// without one brings back the price chosen before (never a request at $0 by surprise).
TEST_F(SpecialRequestPanelTest, CustomPriceAsksForTheAmount) {
  selectLines({"d1"});
  tapKey("specialRequestPrice_4");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Custom Amount"; }));
  QWidget* pad = topDialog()->widget();
  for (const char* key : {"3", "5", "0"}) tap(pad, QStringLiteral("NumberInputButton_") + key);
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return view->requestPrice() == 3.5; }));
  pump();
  auto* custom = view->findChild<OptionButton*>("specialRequestPrice_4");
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->text().contains("($3.50)")) << custom->text().toStdString();
  tapKey("specialRequestItem_2072");
  Json body = sentOnce(1);
  EXPECT_DOUBLE_EQ(body[0]["price"].get<double>(), 3.5);

  tapKey("specialRequestPrice_4");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Custom Amount"; }));
  tap(topDialog()->widget(), "NumberInputDialogClose");
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
  pump();
  EXPECT_EQ(view->priceOption(), 4) << "the custom amount chosen before";
  EXPECT_EQ(view->requestPrice(), 3.5);
  EXPECT_TRUE(view->findChild<OptionButton*>("specialRequestPrice_4")->text().contains("($3.50)"));
  tapKey("specialRequestItem_2072");
  body = sentOnce(2);
  EXPECT_DOUBLE_EQ(body[0]["price"].get<double>(), 3.5);

  // From the default price: closing the pad leaves the default, and the request goes without a price.
  tapKey("specialRequestPrice_0");
  tapKey("specialRequestPrice_4");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Custom Amount"; }));
  tap(topDialog()->widget(), "NumberInputDialogClose");
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
  pump();
  EXPECT_EQ(view->priceOption(), 0);
  EXPECT_EQ(view->findChild<OptionButton*>("specialRequestPrice_4")->text(), i18n("custom"));
  tapKey("specialRequestItem_2072");
  body = sentOnce(3);
  EXPECT_TRUE(!body[0].contains("price") || body[0]["price"].is_null()) << body.dump();
}

// The letters are the upper-cased first letters of the primary names; a letter filters, the
// same letter again clears; a group tap clears the filter and the marked request but keeps the
// prefix and price.
TEST_F(SpecialRequestPanelTest, LettersFilterAndAGroupTapClearsTheFilter) {
  EXPECT_EQ(view->letters(), (QStringList{"C", "M", "O", "S"}));
  EXPECT_EQ(view->shownRequestIds().size(), 6);
  tapKey("specialRequestLetter_S");
  EXPECT_EQ(view->filterLetter(), "S");
  EXPECT_EQ(view->shownRequestIds(), (QList<qint64>{2072, 2074, 2076}));
  tapKey("specialRequestLetter_S");
  EXPECT_EQ(view->filterLetter(), "");
  EXPECT_EQ(view->shownRequestIds().size(), 6);

  tapKey("specialRequestPrefix_LESS");
  tapKey("specialRequestPrice_2");
  tapKey("specialRequestLetter_M");
  EXPECT_EQ(view->shownRequestIds(), QList<qint64>{2075});
  tapKey("specialRequestGroup_208");
  EXPECT_EQ(view->filterLetter(), "");
  EXPECT_EQ(view->shownRequestIds().size(), 6);
  EXPECT_EQ(view->selectedPrefix()->type, "LESS");
  EXPECT_EQ(view->priceOption(), 2);
}

TEST_F(SpecialRequestPanelTest, SpecialRequestPanelScreenshot) {
  tapKey("specialRequestPrefix_EXTRA");
  tapKey("specialRequestPrice_2");
  tapKey("specialRequestLetter_S");
  const QImage shot = screenshot(view, "taking_order_special_requests");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorDark)), 1000);
}
