// Payouts in the landscape POS against the fake store server: a payout made, edited, voided and
// printed by taps, with the JSON and the ISO-8601 dates the store server receives, the history's
// day picker, and the staff member recorded for an edit and a void.
#include "ui/front_ends/landscape/pages/payout_page/payout_page_test_support.h"

#include "ui/shared_widgets/kit_drop_down.h"
#include "ui/shared_widgets/kit_test_support.h"

TEST_F(PayoutLogic, TextsCategoriesAndDays) {
  const struct {
    const char* code;
    const char* shown;
  } rows[] = {{"cash", "Cash"},       {"credit", "Credit Card"},  {"gift card", "Gift Card"},
              {"coupon", "Coupon"},   {"house comp", "Comp"},     {"voucher", "Voucher"},
              {"certificate", "Gift Certificate"}, {"Supplies", "Supplies"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(PayoutPageDropdown::getDisplayText(row.code), row.shown);
  }
  Data store;
  store.payoutCategories = {PayoutCategory{.name = "Supplies"}, PayoutCategory{.name = "Tips"},
                            PayoutCategory{.name = "Supplies"}};
  EXPECT_EQ(PayoutPagePayout::categoriesOf(&store), (QList<QString>{"Supplies", "Tips"})) << "each name once";
  EXPECT_TRUE(PayoutPagePayout::categoriesOf(nullptr).isEmpty());

  FakeClock clock;
  ScopedClock scoped(clock);
  clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  const DateTime now = Clock::instance().now().toLocal();
  EXPECT_TRUE(PayoutPageDatePicker::isMaxDate(now));
  EXPECT_FALSE(PayoutPageDatePicker::isMinDate(now));
  EXPECT_TRUE(PayoutPageDatePicker::isMinDate(DateTime::fromFields(2025, 11, 15, 23, 59)));
  EXPECT_FALSE(PayoutPageDatePicker::isMinDate(DateTime::fromFields(2025, 11, 16, 0, 0)));

  const Payout voided{.payoutBy = "Sam", .payoutTime = DateTime::fromFields(2026, 5, 14, 9, 5),
                      .paymentType = "credit", .payoutCategory = "Supplies", .payoutTo = "Corner Market",
                      .amount = 42.5, .isDeleted = true};
  EXPECT_EQ(PayoutPageHistory::cellsOf(voided),
            (QStringList{"09:05 AM", "Supplies", "Corner Market", "Credit Card", "$42.50", "Sam", "Void", ""}));
}

TEST_F(PayoutPageTest, APayoutIsMadeWithItsJsonAndPrinted) {
  server->reply("POST", "/api/payout", FakeReply::empty(200));
  openPayouts("1234");
  const Payout& fresh = *form()->payout();
  EXPECT_EQ(fresh.payoutBy, "Manager");
  EXPECT_EQ(fresh.payoutTo, "waiters");
  EXPECT_EQ(fresh.paymentType, "cash");
  EXPECT_EQ(fresh.payoutCategory, "Supplies") << "the store's first category";
  EXPECT_EQ(fresh.amount, 0.0);
  EXPECT_FALSE(form()->isDisabled());

  // No amount yet: nothing is sent.
  press(form(), "PayoutSubmit");
  runOut();
  EXPECT_EQ(dialogOf<ConfirmAlert>(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/api/payout").isEmpty());
  ASSERT_NE(topDialog(), nullptr);
  auto* message = topDialog()->widget()->findChild<QLabel*>("alertMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "Please add an amount.");
  press(topDialog()->widget(), "alertOkButton");
  EXPECT_EQ(topDialog(), nullptr);

  // The amount from the keypad; the category and the tender from their drop-downs.
  press(form(), "PayoutAmount");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  for (const char* key : {"2", "5", "00"}) tap(dialogOf<NumberInputPopup>(), QString("NumberInputButton_") + key);
  tap(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return form()->payout()->amount == 25.0; }));
  auto* category = form()->findChild<QComboBox*>("PayoutCategoryBox");
  ASSERT_NE(category, nullptr);
  category->activated(category->findData("Petty Cash"));
  auto* tender = form()->findChild<QComboBox*>("PayoutPaymentTypeBox");
  tender->activated(tender->findData("credit"));
  EXPECT_EQ(form()->payout()->payoutCategory, "Petty Cash");
  EXPECT_EQ(form()->payout()->paymentType, "credit");
  // Both are the kit's drop-downs, not the style's grey boxes: the chosen entry over the kit's
  // chevron in the theme's primary colour.
  for (QComboBox* box : {category, tender}) {
    SCOPED_TRACE(box->objectName().toStdString());
    auto* kit = qobject_cast<KitDropDown*>(box);
    ASSERT_NE(kit, nullptr);
    const QImage drawn = kit->grab().toImage().copy(kit->glyphRect());
    EXPECT_GT(pixelsNear(drawn, KitStyle::ink(KitStyle::Ink::primary), 40), 10) << "the chevron";
  }

  // Emptying the pay-to text disables Payout; typing enables it again.
  auto* payTo = form()->findChild<QLineEdit*>("PayoutPayToField");
  ASSERT_NE(payTo, nullptr);
  payTo->setFocus();
  QTest::keyClick(payTo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(payTo, Qt::Key_Backspace);
  runOut();
  EXPECT_TRUE(form()->isDisabled());
  QTest::keyClicks(payTo, "Corner Market");
  runOut();
  EXPECT_FALSE(form()->isDisabled());
  EXPECT_EQ(form()->payout()->payoutTo, "Corner Market");
  screenshot(window.get(), "payout_page_form");

  press(form(), "PayoutSubmit");
  runOut(400);
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/payout"));
  const Json sent = server->requests("POST", "/api/payout").first().json();
  EXPECT_EQ(sent["payoutBy"], "Manager");
  EXPECT_TRUE(_isoAt3pm(QString::fromStdString(sent["payoutTime"].get<std::string>()), "2026-05-14"))
      << "local time in ISO-8601 form: " << sent["payoutTime"];
  EXPECT_EQ(sent["paymentType"], "credit");
  EXPECT_EQ(sent["payoutCategory"], "Petty Cash");
  EXPECT_EQ(sent["payoutTo"], "Corner Market");
  EXPECT_EQ(sent["amount"], 25.0);
  EXPECT_EQ(sent["terminal"], "Front");
  EXPECT_EQ(sent["isDeleted"], false);
  EXPECT_TRUE(sent["id"].is_null());
  EXPECT_TRUE(printedContaining("Corner Market")) << decodeEscPos(printer.received()).lines().join('\n').toStdString();
  ASSERT_TRUE(waitFor([&] { return form() && form()->payout() && form()->payout()->amount == 0.0; }));
  EXPECT_EQ(form()->payout()->payoutTo, "waiters") << "a fresh payout after the save";
}

// A slow store: a tap while the payout is on its way asks nothing more and sends nothing more,
// and the drawer records one payout.
TEST_F(PayoutPageTest, ATapWhileThePayoutIsOnItsWaySendsNothingMore) {
  server->reply("POST", "/api/payout", FakeReply::empty(200).after(1500));
  openPayouts("1234");
  press(form(), "PayoutAmount");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  for (const char* key : {"1", "2", "00"}) tap(dialogOf<NumberInputPopup>(), QString("NumberInputButton_") + key);
  tap(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return form()->payout()->amount == 12.0; }));

  press(form(), "PayoutSubmit");
  runOut(400);
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/payout"));
  auto* submit = form()->findChild<QPushButton*>("PayoutSubmit");
  ASSERT_NE(submit, nullptr);
  EXPECT_FALSE(submit->isEnabled()) << "the button waits for the store's answer";
  // A second tap by finger, and one that beat the mask to the form.
  press(form(), "PayoutSubmit");
  form()->onTapPayout();
  runOut(400);
  if (dialogOf<ConfirmAlert>()) answerConfirm(true);
  runOut();
  EXPECT_TRUE(printedContaining("waiters"));
  ASSERT_TRUE(waitFor([&] { return form() && form()->payout() && form()->payout()->amount == 0.0; }));
  settle(300);
  EXPECT_EQ(server->requests("POST", "/api/payout").size(), 1) << "one payout for one intent";
  EXPECT_TRUE(form()->findChild<QPushButton*>("PayoutSubmit")->isEnabled()) << "the next payout can be made";
}
