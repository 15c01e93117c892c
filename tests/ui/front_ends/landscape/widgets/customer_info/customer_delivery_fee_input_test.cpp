// The delivery fee line of the customer form, typed into as a cashier would.
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_fee_input.h"

#include <QTest>

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "utils/math_utils.h"

using namespace landscape;

namespace {

TEST(CustomerFeeEdit, DigitsAreCents) {
  const struct {
    const char* previous;
    const char* edited;
    QString kept;
  } rows[] = {
      {"", "4", CustomerFeeEdit::format(4)},
      {"USD0.04", "USD0.045", CustomerFeeEdit::format(45)},
      {"USD0.45", "USD0.450", CustomerFeeEdit::format(450)},
      {"USD4.50", "USD4.5", CustomerFeeEdit::format(45)},
      {"USD0.04", "USD0.0", CustomerFeeEdit::format(0)},
      {"USD0.04", "", QString()},
      {"USD4.50", "USD4.50 ", "USD4.50"},  // a blank is refused
      {"", "-12", CustomerFeeEdit::format(-12)},
      {"USD4.5x", "USD4.5", CustomerFeeEdit::format(4)},  // backspace over a non-digit takes a digit
      {"$4.50", "$4.501", CustomerFeeEdit::format(4501)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.previous) + " -> " + row.edited);
    EXPECT_EQ(CustomerFeeEdit::fee(row.previous, row.edited), row.kept);
  }
  EXPECT_TRUE(CustomerFeeEdit::format(123456).endsWith("1,234.56") || CustomerFeeEdit::format(123456).endsWith("1234.56"));
  EXPECT_TRUE(CustomerFeeEdit::format(450).startsWith("USD") || !CustomerFeeEdit::format(450).startsWith("$"))
      << "the currency's code, not its symbol";

  const struct {
    QString text;
    std::optional<double> fee;
  } reads[] = {
      {CustomerFeeEdit::format(123450), 1234.5},
      {MathUtils::currencyFormat(4.5), 4.5},
      {MathUtils::currencyFormat(1234.5), 1234.5},
      {CustomerFeeEdit::format(-250), -2.5},
      {"", std::nullopt},
      {"USD", std::nullopt},
  };
  for (const auto& row : reads) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(CustomerFeeEdit::parse(row.text), row.fee);
  }
}

class CustomerDeliveryFeeInputTest : public LandscapeTest {};

TEST_F(CustomerDeliveryFeeInputTest, TypedDigitsComeInFromTheRight) {
  auto* feeField = new QLineEdit;  // handed over to the input, as the form does
  QLineEdit& fee = *feeField;
  fee.setText(MathUtils::currencyFormat(4.5));
  auto frame = std::make_unique<KitFrame>(QSize(1280, 800));
  auto* input = frame->place(new CustomerDeliveryFeeInput(feeField), {0, 0}, {700, 90});
  EXPECT_EQ(input->findChild<QLabel*>("CustomerDeliveryFeeLabel")->text(), i18n("customerInfo.deliveryFee"));
  EXPECT_EQ(CustomerFeeEdit::parse(fee.text()), 4.5) << "the form's own starting text reads back";

  fee.selectAll();
  QTest::keyClicks(&fee, "7");
  EXPECT_EQ(fee.text(), CustomerFeeEdit::format(7));
  QTest::keyClicks(&fee, "25");
  EXPECT_EQ(fee.text(), CustomerFeeEdit::format(725));
  QTest::keyClicks(&fee, " ");
  EXPECT_EQ(fee.text(), CustomerFeeEdit::format(725)) << "a blank is refused";
  QTest::keyClick(&fee, Qt::Key_Backspace);
  EXPECT_EQ(fee.text(), CustomerFeeEdit::format(72));
  EXPECT_EQ(CustomerFeeEdit::parse(fee.text()), 0.72);
  QTest::keyClick(&fee, Qt::Key_Backspace);
  QTest::keyClick(&fee, Qt::Key_Backspace);
  EXPECT_EQ(fee.text(), CustomerFeeEdit::format(0));
  screenshot(frame->parent(), "customer_delivery_fee_input");
  fee.selectAll();
  QTest::keyClick(&fee, Qt::Key_Backspace);
  EXPECT_EQ(fee.text(), "") << "no digits left, no text";
}

}  // namespace
