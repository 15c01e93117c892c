// The rows of the customer-info form and its delivery switch, driven by taps.
#include "ui/front_ends/landscape/widgets/customer_info/customer_field_view.h"

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/toggle_switch.h"

using namespace landscape;

namespace {

TEST(CustomerInfoEntree, ChosenByTheOrderType) {
  const struct {
    std::optional<QString> orderType;
    CustomerInfoEntree entree;
    const char* text;
  } rows[] = {
      {QString("delivery"), CustomerInfoEntree::delivery, "CustomerInfoEntree.delivery"},
      {QString("pickup"), CustomerInfoEntree::pickup, "CustomerInfoEntree.pickup"},
      {QString("to go"), CustomerInfoEntree::setting, "CustomerInfoEntree.setting"},
      {std::nullopt, CustomerInfoEntree::setting, "CustomerInfoEntree.setting"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(customerInfoEntreeFor(row.orderType), row.entree);
    EXPECT_EQ(customerInfoEntreeText(row.entree), row.text);
  }
}

class CustomerFieldViewTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    Json data = payload();
    data["posDeliverySetting"] = Json{{"defaultDeliveryFee", 4.5}};
    useStore(data);
  }
  CustomerFieldView* place(CustomerFieldView::Options options) {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    return frame->place(new CustomerFieldView(options), {0, 0}, {1200, 700});
  }
  static QStringList rowOrder(CustomerFieldView* view, const QString& first) {
    auto* row = view->findChild<CustomerFieldRow*>("CustomerFieldRow-" + first);
    return row ? row->order() : QStringList{};
  }
  static bool deliveryRowsShown(CustomerFieldView* view) {
    return !view->findChild<QWidget*>("CustomerFieldRow-street2")->isHidden() &&
           !view->findChild<QWidget*>("CustomerFieldRow-city")->isHidden() &&
           !view->findChild<QWidget*>("CustomerDeliveryFeeInput")->isHidden() &&
           !view->findChild<QWidget*>("CustomerAddressInputSlot")->isHidden();
  }
  std::unique_ptr<KitFrame> frame;
};

TEST_F(CustomerFieldViewTest, RowsLayTheirLabelsAndFieldsOut) {
  CustomerFieldView* view = place({});
  EXPECT_EQ(rowOrder(view, "name"), QStringList({"label:name", "field:fName", "field:lName"}))
      << "one label, both fields beside it";
  EXPECT_EQ(view->field("fName")->placeholderText(), i18n("customerInfo.fName"));
  EXPECT_EQ(view->field("lName")->placeholderText(), i18n("customerInfo.lName"));
  EXPECT_EQ(rowOrder(view, "city"),
            QStringList({"label:city", "field:city", "label:state", "field:state", "label:zip", "field:zip"}));
  EXPECT_EQ(rowOrder(view, "street2"), QStringList({"label:street2", "field:street2", "label:organization", "field:organization"}));
  EXPECT_EQ(textOf(view, "CustomerFieldViewDeliveryLabel"), i18n("delivery")) << "not a customerInfo. word";
  EXPECT_EQ(view->findChild<QLabel*>("CustomerFieldRowLabel-name")->text(), i18n("customerInfo.name"));

  QLineEdit a, b;
  EXPECT_THROW(CustomerFieldRow({}, {&a}), std::invalid_argument);
  EXPECT_THROW(CustomerFieldRow({"city", "state"}, {&a}), std::invalid_argument);
  EXPECT_THROW(CustomerFieldRow({"name"}, {&a, &b}, {"only one"}), std::invalid_argument);
}

TEST_F(CustomerFieldViewTest, TheSwitchShowsTheDeliveryRowsAndWritesTheFee) {
  CustomerFieldView* view = place({.entree = customerInfoEntreeFor(QString("to go")), .noOrderOpen = true});
  EXPECT_FALSE(view->isDelivery()) << "a to-go order starts without delivery";
  EXPECT_FALSE(deliveryRowsShown(view));
  EXPECT_EQ(view->deliveryFeeText(), "$0.00");

  tap(view, "CustomerFieldViewDeliverySwitch");
  EXPECT_TRUE(view->isDelivery());
  EXPECT_TRUE(view->deliverySwitch()->value());
  EXPECT_TRUE(deliveryRowsShown(view));
  EXPECT_EQ(view->deliveryFeeText(), "$4.50") << "the store's default fee";
  screenshot(frame->parent(), "customer_field_view_delivery");

  view->field("fee")->setText("$9.00");
  tap(view, "CustomerFieldViewDeliverySwitch");
  EXPECT_FALSE(view->isDelivery());
  EXPECT_FALSE(deliveryRowsShown(view));
  EXPECT_EQ(view->deliveryFeeText(), "$0.00");
  tap(view, "CustomerFieldViewDeliverySwitch");
  EXPECT_EQ(view->deliveryFeeText(), "$4.50") << "a fee typed before is dropped";

  // Without a store default the fee is 0.
  Json data = payload();
  data.erase("posDeliverySetting");
  useStore(data);
  tap(view, "CustomerFieldViewDeliverySwitch");
  tap(view, "CustomerFieldViewDeliverySwitch");
  EXPECT_EQ(view->deliveryFeeText(), "$0.00");
}

TEST_F(CustomerFieldViewTest, AnOpenDeliveryOrderFixesTheSwitch) {
  CustomerFieldView* view =
      place({.entree = customerInfoEntreeFor(QString("delivery")), .noOrderOpen = false, .orderDeliveryFee = 3.0});
  EXPECT_TRUE(view->isDelivery());
  EXPECT_TRUE(view->deliverySwitch()->isReadOnly());
  EXPECT_EQ(view->deliveryFeeText(), "$3.00") << "the order's own fee";
  tap(view, "CustomerFieldViewDeliverySwitch");
  EXPECT_TRUE(view->isDelivery()) << "read-only";
  EXPECT_TRUE(view->deliverySwitch()->value());
  EXPECT_EQ(view->deliveryFeeText(), "$3.00");

  // Each customer shown sets the flag from the entry kind again.
  const Customer ada = *Customer::fromJson(Json{{"id", "c1"}, {"fName", "Ada"}, {"lName", "Lane"}, {"notes", "Gate code 4"},
                                              {"addresses", Json::array({Json{{"city", "Fairview"}, {"address2", "Apt 2"}}})}});
  view->showCustomer(ada);
  EXPECT_TRUE(view->isDelivery());
  EXPECT_EQ(view->field("fName")->text(), "Ada");
  EXPECT_EQ(view->field("city")->text(), "Fairview");
  EXPECT_EQ(view->field("street2")->text(), "Apt 2");
  EXPECT_EQ(view->field("screenNote")->text(), "Gate code 4");
}

}  // namespace
