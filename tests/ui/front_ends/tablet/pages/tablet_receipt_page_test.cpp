// The receipt choice after a card payment, by taps: the choices the store's receipt options
// give, in their fixed order, and where each one leads.
#include "ui/front_ends/tablet/pages/receipt_page/tablet_receipt_page.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QLabel>

#include "ui/shared_widgets/button.h"

namespace {

using tablet::TabletOrderReceiptPage;

// Sets up the store's receipt options, opens the receipt choice page over them and reads back the
// buttons in the order a guest sees them. The first test compares that order with several option
// lists, and calls the page's static choice function directly for missing data. The second offers
// every choice, presses each button in turn and checks the route, its arguments and the printer,
// returning to the choice page between presses.
class TabletReceiptTest : public TabletClosingTest {
 protected:
  // The page under the store's receipt options (`options` null: no self-order setting at all).
  TabletOrderReceiptPage* openReceipt(const std::optional<Json>& options, bool withSetting = true) {
    // The edit tests withSetting first: false drops the whole self-order setting whatever options
    // holds. Otherwise a null options removes only the receiptOptions list and leaves the rest of
    // the setting in place.
    openWith([&](Json& data) {
      if (!withSetting) data.erase("selfOrderSetting");
      else if (options) data["selfOrderSetting"]["receiptOptions"] = *options;
      else data["selfOrderSetting"].erase("receiptOptions");
    });
    return openPage<TabletOrderReceiptPage>(RouteSettings::named("/receipt"));
  }
  // The choice buttons, row by row.
  QStringList choices() const {
    QList<Button*> buttons;
    for (Button* b : window->findChild<QWidget*>("ReceiptPageChoices")->findChildren<Button*>())
      if (b->isVisible()) buttons.append(b);
    // Sorts by position on screen, since the order of findChildren need not follow the layout.
    // Buttons with the same y form one row and are then ordered by x.
    std::sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) {
      return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList out;
    // Cuts the common prefix from the object name, so ReceiptPageNoReceipt becomes NoReceipt.
    for (Button* b : buttons) out.append(b->objectName().mid(QStringLiteral("ReceiptPage").size()));
    return out;
  }
  static Json options(std::initializer_list<int> codes) {
    // Starts as an array so that an empty list of codes still gives [] and not null.
    Json list = Json::array();
    for (int code : codes) list.push_back({{"receiptOption", code}});
    return list;
  }
};

TEST_F(TabletReceiptTest, TheStoresOptionsGiveTheChoicesInTheirFixedOrderAndNoReceiptIsAlwaysThere) {
  // Taken together the rows fix the codes: 0 gives Print, 1 Text and 2 Email, while 3 adds no
  // button. The shuffled row {2, 0, 1} shows that the list's own order has no effect.
  const struct {
    const char* name;
    std::optional<Json> list;
    bool withSetting;
    const char* shown;  // row by row, two to a row
  } rows[] = {
      {"print only", options({0}), true, "Print,NoReceipt"},
      {"all three, shuffled", options({2, 0, 1}), true, "Text,Email,Print,NoReceipt"},
      {"text and an unknown code", options({3, 1}), true, "Text,NoReceipt"},
      {"no list", std::nullopt, true, "NoReceipt"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(openReceipt(row.list, row.withSetting), nullptr);
    EXPECT_EQ(choices().join(","), QString::fromLatin1(row.shown));
    if (QString::fromLatin1(row.name) == "all three, shuffled") {
      EXPECT_EQ(shown("ReceiptPageText")->y(), shown("ReceiptPageEmail")->y());
      EXPECT_LT(shown("ReceiptPageText")->y(), shown("ReceiptPagePrint")->y());
      shot("tablet_receipt_options");
    }
    // No store-data load of this tablet is still on its way (the opening waited for the home
    // page's own), so none lands over the next row's data.
    window.reset();
    clockGuard.reset();
  }
  // Without store data the only choice left is none, the same answer as for data that lacks the
  // setting.
  EXPECT_EQ(TabletOrderReceiptPage::choicesOf(nullptr), QList<TabletOrderReceiptPage::Choice>{TabletOrderReceiptPage::Choice::none});
  const Data bare;
  EXPECT_EQ(TabletOrderReceiptPage::choicesOf(&bare), QList<TabletOrderReceiptPage::Choice>{TabletOrderReceiptPage::Choice::none})
      << "a store without a self-order setting";
}

TEST_F(TabletReceiptTest, TheOrderAndAmountLinesAndWhereEachChoiceLeads) {
  // All three codes are needed here, as the rows below press every one of the four buttons.
  ASSERT_NE(openReceipt(options({0, 1, 2})), nullptr);
  EXPECT_EQ(shown<QLabel>("ReceiptPageOrderNo")->text(), "Order #17");
  EXPECT_EQ(shown<QLabel>("ReceiptPageBillAmount")->text(), i18n("kiosk.receipt.billAmount", {{"args", "21.50"}}));
  // Two decimals, no thousands separator and no currency sign; half a cent, 0.005, goes up to
  // 0.01.
  for (const auto& [amount, text] : {std::pair{12.0, "12.00"}, {1234.5, "1234.50"}, {0.005, "0.01"}, {0.0, "0.00"}})
    EXPECT_EQ(TabletOrderReceiptPage::billAmount(amount), text);

  const struct {
    const char* button;
    const char* page;
    const char* record;  // of the thank-you page
  } rows[] = {{"ReceiptPageText", "ReceiptTextRoute", nullptr},
              {"ReceiptPageEmail", "ReceiptEmailRoute", nullptr},
              {"ReceiptPageNoReceipt", "TabletOrderOrderCompleteRoute",
               "TabletOrderOrderCompleteRouteArgs{key: null, title: null, destination: null}"},
              {"ReceiptPagePrint", "TabletOrderOrderCompleteRoute",
               "TabletOrderOrderCompleteRouteArgs{key: null, title: print, destination: null}"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    // Emptied before each press, so the check on the printer below sees only what this row's
    // button caused.
    printer->orders.clear();
    press(row.button);
    settleFor(20);
    ASSERT_EQ(topPath(), row.page);
    // The entry just under the top one: the choice page has to stay there for the next row to
    // press its button.
    EXPECT_EQ(nav()->stack()[nav()->stack().size() - 2]->name(), "TabletOrderReceiptRoute") << "pushed over the choice";
    // The text and email rows carry no record, so for them only the route is checked.
    if (row.record) {
      EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(), row.record);
    }
    // Only the Print button may send the order to the printer, and exactly once; after the other
    // three the list must still be empty.
    EXPECT_EQ(printer->orders, QString::fromLatin1(row.button) == "ReceiptPagePrint" ? QList<QString>{"o1"} : QList<QString>{});
    // Uncovers the choice page again for the next row.
    nav()->removeRoute(nav()->topPage());
    settleFor(20);
  }
}

}  // namespace
