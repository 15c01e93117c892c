// The hand-held amount pop-ups and number pad, by taps on their keys.
#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"

#include <QLabel>
#include <cmath>

#include "support/money_entry_cases.h"

#include "ui/front_ends/handheld/dialogs/number_pad/handpos_number_pad.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_test_support.h"

using handpos::HandposDiscountPopup;
using handpos::HandposNumberPad;
using handpos::HandposTipsPopup;

namespace {

VirtualNumberKey _k(const char* text) {
  return QString::fromLatin1(text) == "<" ? VirtualNumberKey::actionKey(VirtualNumberKeyAction::backspace)
                                           : VirtualNumberKey::string(QString::fromLatin1(text));
}

}  // namespace

// Cents first: keys append digits on the right, backspace drops the last one; a key that would
// take a percentage past 100 is refused (one stray zero after 15.00 % is no full discount).
TEST(HandposNumberPadEntry, KeysEnterCentsFirst) {
  const struct {
    const char* name;
    bool percent;
    std::vector<const char*> keys;
    std::vector<double> values;
  } rows[] = {
      {"1, 2, 5", false, {"1", "2", "5"}, {0.01, 0.12, 1.25}},
      {"then 00", false, {"1", "2", "5", "00"}, {0.01, 0.12, 1.25, 125.00}},
      {"three backspaces back to 0, a fourth does nothing", false, {"1", "2", "5", "<", "<", "<", "<"},
       {0.01, 0.12, 1.25, 0.12, 0.01, 0, 0}},
      {"percent refuses a key past 100", true, {"1", "5", "0", "0", "0", "9"}, {0.01, 0.15, 1.5, 15.0, 15.0, 15.0}},
      {"percent takes 100 exactly", true, {"1", "00", "00"}, {0.01, 1.0, 100.0}},
      {"an action key other than backspace does nothing", false, {"7"}, {0.07}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    double value = 0;
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      value = HandposNumberPad::enterKey(value, _k(row.keys[i]), row.percent ? MoneyEntry::Field::percent : MoneyEntry::Field::amount);
      EXPECT_NEAR(value, row.values[i], 1e-9) << "after key " << i;
    }
  }
  EXPECT_EQ(HandposNumberPad::enterKey(3.5, VirtualNumberKey::actionKey(VirtualNumberKeyAction::enter), MoneyEntry::Field::amount), 3.5);
  EXPECT_EQ(HandposNumberPad::genNumberPads().size(), 12);
}

// The shared rows by taps on the discount pop-up's pad: an amount, then a percentage after the
// mode chip.
TEST(HandposAmountPopupEntry, RunsTheMoneyEntryRows) {
  for (const MoneyEntry::Field field : {MoneyEntry::Field::amount, MoneyEntry::Field::percent})
    for (const MoneyEntryCase& row : moneyEntryCases(field, false)) {
      if (row.start != 0) continue;
      SCOPED_TRACE(row.name);
      HandposDiscountPopup popup(true);
      popup.setVisible(true);
      if (field == MoneyEntry::Field::percent) tap(&popup, "NumberInputPopupMode");
      ASSERT_EQ(popup.amountMode(), field == MoneyEntry::Field::amount);
      for (const QString& key : row.keys)
        tap(&popup, "NumberInputPopupPadKey_" + (key == "back" ? QStringLiteral("backspace") : key));
      EXPECT_EQ(std::llround(popup.value() * 100), row.cents);
    }
}

class HandposPopupTest : public HandheldTest {
 protected:
  handpos::HandposAmountPopup* open(handpos::HandposAmountPopup* popup, std::optional<QVariant>* out) {
    storeDemoBranch();
    openHandheld({720, 1280});
    EXPECT_TRUE(waitForPage("/passcode"));
    spawn(keepResult(nav(), nav()->showDialog(popup), out), nullptr);
    QCoreApplication::processEvents();
    return popup;
  }
  static QString shown(QWidget* popup) { return popup->findChild<QLabel*>("NumberInputPopupValue")->text(); }
};

// The discount pop-up by taps: the mode chip switches to percent and clears the value, keys enter
// it, and confirm closes with the fraction; in amount mode it closes with dollars.
TEST_F(HandposPopupTest, TheDiscountPopupConfirmsByItsMode) {
  for (const bool percent : {true, false}) {
    SCOPED_TRACE(percent ? "percent" : "amount");
    window.reset();
    std::optional<QVariant> out;
    handpos::HandposAmountPopup* popup = open(new HandposDiscountPopup(true), &out);
    for (const char* k : {"5", "00"}) tap(popup, QString("NumberInputPopupPadKey_") + k);
    EXPECT_EQ(shown(popup), QStringLiteral("$5.00"));
    if (percent) {
      tap(popup, "NumberInputPopupMode");
      EXPECT_EQ(shown(popup), QStringLiteral("0.00%"));
      for (const char* k : {"1", "0", "00"}) tap(popup, QString("NumberInputPopupPadKey_") + k);
      EXPECT_EQ(shown(popup), QStringLiteral("10.00%"));
    }
    if (percent) screenshot(window.get(), "handheld_discount_popup");
    tap(popup, "NumberInputPopupConfirm");
    ASSERT_TRUE(waitFor([&] { return out.has_value(); }));
    const std::optional<DiscountSurcharge> result = dialogAnswer<DiscountSurcharge>(*out);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->name, QStringLiteral("Order Discount"));
    EXPECT_EQ(result->type, percent ? QStringLiteral("percent") : QStringLiteral("amount"));
    EXPECT_NEAR(result->rate.value_or(-1), percent ? 0.1 : 5.0, 1e-9);
  }
}

// The tip pop-up's start and base: a paid order starts at 0, a fixed first suggestion starts in
// amount mode, and a percentage is of the subtotal with or without the tax.
TEST(HandposTipsPopupRules, StartAndBase) {
  QList<TipSelection> tips{{.percentage = 15, .tip = 6.45, .index = 0, .isDefault = false},
                           {.percentage = 18, .tip = 7.74, .index = 1, .isDefault = true}};
  Order open;
  open.orderStatus = "open";
  open.subtotalAmount = 40;
  open.totalTaxAmount = 3.2;
  Order paid = open;
  paid.orderStatus = "paid";
  EXPECT_FALSE(HandposTipsPopup::startsInAmountMode(tips));
  EXPECT_EQ(HandposTipsPopup::getDefaultTip(&open, tips, false), 18);
  EXPECT_EQ(HandposTipsPopup::getDefaultTip(&open, tips, true), 7.74);
  EXPECT_EQ(HandposTipsPopup::getDefaultTip(&paid, tips, false), 0);
  EXPECT_TRUE(HandposTipsPopup::startsInAmountMode({{.percentage = std::nullopt, .tip = 2}}));
  TipsSetting afterTax;
  TipsSetting beforeTax;
  beforeTax.isTipBeforeTax = true;
  EXPECT_NEAR(HandposTipsPopup::getBaseAmount(&open, afterTax) * 15 / 100, 6.48, 1e-9);
  EXPECT_NEAR(HandposTipsPopup::getBaseAmount(&open, beforeTax) * 15 / 100, 6.00, 1e-9);
  EXPECT_EQ(HandposTipsPopup::getBaseAmount(nullptr, afterTax), 0);
  EXPECT_EQ(handpos::HandposAmountPopup::quickLabel(10, false), QStringLiteral("10.0 %"));
  EXPECT_EQ(handpos::HandposAmountPopup::presetLabel({.name = "Happy", .rate = 12.7, .percent = true}), QStringLiteral("Happy (12 %)"));
  EXPECT_EQ(handpos::HandposAmountPopup::presetLabel({.name = "Staff", .rate = 5, .percent = false}), QStringLiteral("Staff ($5.00)"));
}
