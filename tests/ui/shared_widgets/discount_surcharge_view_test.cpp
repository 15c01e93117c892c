/*
 * Checks discount and surcharge entry at two levels: DiscountSurchargeEntry alone, fed with keys,
 * and DiscountSurchargeView shown as a dialog and tapped by object name. Both end in a
 * DiscountSurcharge record, in which a percentage is held as a fraction. The Dialog struct sets
 * the POS mode, opens the view and keeps its answer, so a test reads the entry while the view is
 * open and calls answer() last. The POS mode and the view's sources outlive a single dialog and
 * have to be put back after a change.
 */
#include "ui/shared_widgets/discount_surcharge_view.h"

#include <QLineEdit>
#include <QPushButton>

#include "local_storage/local_storage.h"
#include "utils/sp_utils.h"
#include "ui/shared_widgets/kit_test_support.h"

namespace {

Suggestion suggestion() {
  Suggestion s;
  s.amt1 = 1, s.amt2 = 2, s.amt3 = 5, s.amt4 = 10, s.amt5 = 20;
  s.perc1 = 5, s.perc2 = 10, s.perc3 = 15, s.perc4 = 20, s.perc5 = 25;
  return s;
}

VirtualNumberKey key(const QString& text) { return VirtualNumberKey::string(text); }
const VirtualNumberKey kBack = VirtualNumberKey::actionKey(VirtualNumberKeyAction::backspace);

// Digits enter at the hundredths and push the earlier ones left, and the 00 key pushes two places
// at once. Backspace takes one push back, so 12.34 becomes 1.23, and zero stays zero. In percent
// mode 1, 5, 0, 0, 0 would reach 150.00, which is held at 100.00.
TEST(DiscountSurchargeEntry, AmountAndPercentTyping) {
  const struct {
    const char* name;
    bool percent;
    QStringList keys;  // "<" is backspace
    // One expected text per key, read with the index of keys, so both lists must be equally long.
    QStringList shown;
  } rows[] = {
      {"amount from the right", false, {"1", "2", "5"}, {"$ 0.01", "$ 0.12", "$ 1.25"}},
      {"amount 1 then 00", false, {"1", "00"}, {"$ 0.01", "$ 1.00"}},
      {"percent capped at 100", true, {"1", "5", "0", "0", "0"}, {"0.01 %", "0.15 %", "1.50 %", "15.00 %", "100.00 %"}},
      {"percent backspace", true, {"1", "2", "3", "4", "<"}, {"0.01 %", "0.12 %", "1.23 %", "12.34 %", "1.23 %"}},
      {"amount backspace at zero", false, {"<"}, {"$ 0.00"}},
      {"amount groups", false, {"1", "2", "3", "4", "5", "6", "7"}, {"$ 0.01", "$ 0.12", "$ 1.23", "$ 12.34", "$ 123.45", "$ 1,234.56", "$ 12,345.67"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DiscountSurchargeEntry entry(suggestion(), "orderDiscount");
    // A new entry starts in amount mode, so a single switch brings it to percent.
    if (row.percent) entry.switchMode();
    for (int i = 0; i < row.keys.size(); ++i) {
      entry.press(row.keys[i] == "<" ? kBack : key(row.keys[i]));
      EXPECT_EQ(entry.text(), row.shown[i]) << i;
    }
  }
}

TEST(DiscountSurchargeEntry, RecordsByKindModeSuggestionAndPreset) {
  DiscountSurchargeEntry entry(suggestion(), "orderDiscount");
  // Confirming an untouched entry still gives a full record: an amount whose rate is 0, not a
  // missing rate.
  DiscountSurcharge r = entry.confirm();
  EXPECT_EQ(r.type, "amount");
  EXPECT_EQ(r.rate, 0.0);
  EXPECT_EQ(r.name, "Order Discount");
  entry.press(key("1"));
  entry.press(key("00"));
  EXPECT_EQ(entry.confirm().rate, 1.0);
  // Leaves a non-zero amount, so the 0.00 % after the switch shows that the digits are dropped,
  // not carried over.
  entry.press(key("5"));
  entry.switchMode();
  EXPECT_EQ(entry.text(), "0.00 %") << "switching starts anew";
  EXPECT_EQ(entry.suggestions(), (QList<double>{5, 10, 15, 20, 25}));
  EXPECT_EQ(entry.suggestionLabel(10), "10 %");
  r = entry.suggestion(10);
  EXPECT_EQ(r.type, "percent");
  EXPECT_DOUBLE_EQ(*r.rate, 0.1);
  EXPECT_EQ(r.name, "Order Discount");
  // The entry is held at 100.00 %, which confirms as the fraction 1.0. The second confirm() must
  // still find it, so confirming does not clear the entry.
  for (const char* k : {"1", "5", "0", "0", "0"}) entry.press(key(k));
  EXPECT_EQ(entry.confirm().type, "percent");
  EXPECT_DOUBLE_EQ(*entry.confirm().rate, 1.0);

  // Four kinds have a title of their own; another kind, such as "surcharge", comes back unchanged
  // as the name.
  const std::pair<const char*, const char*> names[] = {{"itemSurcharge", "Item Surcharge"}, {"itemDiscount", "Item Discount"},
                                                       {"orderSurcharge", "Order Surcharge"}, {"orderDiscount", "Order Discount"},
                                                       {"surcharge", "surcharge"}};
  for (const auto& [kind, name] : names) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(DiscountSurchargeEntry(suggestion(), kind).confirm().name, name);
  }
  // A rateType of 1 makes the rate a percentage, divided by 100 in the result; 2 and 0 both keep
  // it as an amount. The label shows a percentage without decimals, so 12.5 reads "12 %" while the
  // result keeps 0.125.
  const struct {
    const char* name;
    double rate;
    qint64 rateType;
    const char *label, *type;
    double result;
  } presets[] = {{"Staff", 10, 1, "Staff (10 %)", "percent", 0.1},
                 {"Half", 12.5, 1, "Half (12 %)", "percent", 0.125},
                 {"Fiver", 5, 2, "Fiver ($5.00)", "amount", 5},
                 {"Big", 1234.5, 0, "Big ($1,234.50)", "amount", 1234.5}};
  for (const auto& p : presets) {
    SCOPED_TRACE(p.name);
    const DiscountPreset preset{p.name, p.rate, p.rateType};
    EXPECT_EQ(preset.label(), p.label);
    EXPECT_EQ(preset.result().type, p.type);
    EXPECT_DOUBLE_EQ(*preset.result().rate, p.result);
    EXPECT_EQ(preset.result().name, p.label);
  }
  const DiscountSurcharge employee = DiscountSurchargeEntry::employeeDiscount(15);
  EXPECT_EQ(employee.name, "Employee Discount (15 %)");
  EXPECT_TRUE(employee.isEmployeeDiscount());
  EXPECT_DOUBLE_EQ(*employee.rate, 0.15);
}

// The percentage is nested: it belongs to a StaffType, which the staff member reaches through a
// link in permissionsList. It is given in whole percent, so 15 ends up as a rate of 0.15.
Staff staffWithEmployeeDiscount(double percent) {
  StaffType type;
  type.employeeDiscount = percent;
  StaffStaffType link;
  link.staffType = type;
  Staff staff;
  staff.permissionsList = QList<StaffStaffType>{link};
  return staff;
}

// Holds the address of its own result while the dialog is open, so an instance must stay where it
// was built.
struct Dialog {
  KitFrame f{{1280, 960}};
  std::optional<QVariant> result;
  DiscountSurchargeView* view = nullptr;
  Dialog(const QString& kind, const QString& posMode, QList<DiscountPreset> presets = {}) {
    SpUtil::getInstance();  // the preferences are open in a running terminal
    // Must come before the view is built, because the mode decides how the presets are laid out.
    EXPECT_TRUE(LocalStorage::setPosMode(posMode));
    view = new DiscountSurchargeView(suggestion(), std::move(presets), kind, f.nav);
    keepResult(f.nav, f.nav->showDialog(view), &result);
    QCoreApplication::processEvents();
  }
  QString entry() const { return view->findChild<QLineEdit*>("DiscountSurchargeEntry")->text(); }
  DiscountSurcharge answer() {
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    // Without an answer an empty record is returned, so the empty optional is not read.
    return result ? result->value<DiscountSurcharge>() : DiscountSurcharge{};
  }
};

TEST(DiscountSurchargeView, KeysModeSwitchAndConfirm) {
  Dialog d("orderDiscount", "pos");
  EXPECT_EQ(d.entry(), "$ 0.00");
  tap(d.view, "PinpadNumber-5");
  tap(d.view, "PinpadNumber-00");
  EXPECT_EQ(d.entry(), "$ 5.00");
  tap(d.view, "DiscountSurchargeModeSwitch");
  EXPECT_EQ(d.entry(), "0.00 %");
  // Suggestions are numbered from 0, so number 1 is the second percentage, 10.
  EXPECT_EQ(byName<QPushButton>(d.view, "DiscountSurchargeSuggestion_1")->text(), "10 %");
  for (const char* k : {"1", "2", "3", "4"}) tap(d.view, QString("PinpadNumber-") + k);
  tap(d.view, "BackSpaceButton");
  EXPECT_EQ(d.entry(), "1.23 %");
  const QImage shot = screenshot(&d.f.window, "discount_surcharge_dialog");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorDark)), 2000) << "the title bar";
  tap(d.view, "DiscountSurchargeConfirm");
  const DiscountSurcharge r = d.answer();
  EXPECT_EQ(r.type, "percent");
  EXPECT_DOUBLE_EQ(*r.rate, 0.0123);
  EXPECT_EQ(r.name, "Order Discount");
}

TEST(DiscountSurchargeView, ASuggestionClosesAtOnce) {
  Dialog d("surcharge", "pos");
  tap(d.view, "DiscountSurchargeModeSwitch");
  tap(d.view, "DiscountSurchargeSuggestion_1");
  const DiscountSurcharge r = d.answer();
  EXPECT_EQ(r.type, "percent");
  EXPECT_DOUBLE_EQ(*r.rate, 0.1);
  EXPECT_EQ(r.name, "surcharge");
}

TEST(DiscountSurchargeView, PresetsEmployeeDiscountAndAppliedMarking) {
  Order order;
  OrderDiscount applied;
  // Only the rate is set, so the match with the "Staff" preset rests on 10 % being 0.1.
  applied.rate = 0.1;
  order.discountList = {applied};
  DiscountSurchargeView::setSources({[] { return std::optional<Staff>(staffWithEmployeeDiscount(15)); },
                                     [order] { return std::optional<Order>(order); }});
  // The sources are static. A destructor clears them even when the ASSERT below leaves the test
  // early.
  struct Reset {
    ~Reset() { DiscountSurchargeView::setSources({}); }
  } reset;
  const QList<DiscountPreset> presets{{"Staff", 10, 1}, {"Fiver", 5, 2}};
  EXPECT_TRUE(DiscountSurchargeView::isApplied(presets[0], "orderDiscount", order));
  EXPECT_FALSE(DiscountSurchargeView::isApplied(presets[1], "orderDiscount", order));
  EXPECT_FALSE(DiscountSurchargeView::isApplied(presets[0], "orderSurcharge", order)) << "surcharges are looked up";
  {
    Dialog d("itemDiscount", "pos", presets);
    EXPECT_EQ(d.view->findChild<QWidget*>("DiscountSurchargeEmployeeButton"), nullptr)
        << "only the order discount offers it";
    EXPECT_EQ(d.view->findChildren<QPushButton*>("DiscountSurchargePresetButton").size(), 2);
  }
  {
    Dialog d("orderDiscount", "pos", presets);
    tap(d.view, "DiscountSurchargeEmployeeButton");
    const DiscountSurcharge r = d.answer();
    EXPECT_EQ(r.name, "Employee Discount (15 %)");
    EXPECT_DOUBLE_EQ(*r.rate, 0.15);
  }
  {
    Dialog d("orderDiscount", "pos", presets);
    const auto buttons = d.view->findChildren<QPushButton*>("DiscountSurchargePresetButton");
    ASSERT_EQ(buttons.size(), 2);
    // The preset buttons share one object name, so the second is picked by its position in the
    // list.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    const DiscountSurcharge r = d.answer();
    EXPECT_EQ(r.type, "amount");
    EXPECT_DOUBLE_EQ(*r.rate, 5);
    EXPECT_EQ(r.name, "Fiver ($5.00)");
  }
}

TEST(DiscountSurchargeView, PresetsFollowThePosMode) {
  const QList<DiscountPreset> presets{{"Staff", 10, 1}};
  {
    Dialog d("orderDiscount", "handpos", presets);
    EXPECT_NE(d.view->findChild<QWidget*>("DiscountSurchargePresetStrip"), nullptr);
    EXPECT_EQ(d.view->findChild<QWidget*>("DiscountSurchargePresets"), nullptr);
    EXPECT_EQ(byName(d.view, "PinpadNumber-1")->width(), 58 + 8);
    screenshot(&d.f.window, "discount_surcharge_dialog_handpos");
  }
  {
    Dialog d("orderDiscount", "kiosk", presets);
    EXPECT_EQ(d.view->findChildren<QPushButton*>("DiscountSurchargePresetButton").size(), 0);
  }
  // The mode is a stored preference and would otherwise stay "kiosk" for the tests that follow.
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
}

}  // namespace
