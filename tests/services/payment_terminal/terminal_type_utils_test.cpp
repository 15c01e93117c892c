/*
 * Checks the names shown for stored terminal and payment codes, one table row per code. The
 * lookups take the code alone and are called without an object, so the rows do not depend on each
 * other and no fixture is set up.
 */
#include "services/payment_terminal/terminal_type_utils.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "services/payment_terminal/payment_type_utils.h"

namespace {

struct Row {
  const char* code;
  const char* pos;
  const char* selfOrder;
};

TEST(TerminalTypeUtilsTest, NamesPerScreen) {
  const Row rows[] = {
      {"none", "None", ""},          {"pax", "Pax", "Pax"},
      {"dejavoo", "Dejavoo", "Dejavoo"}, {"clover", "Clover", ""},
      {"cardconnect", "CardConnect", ""}, {"adyenTerminal", "Adyen", "Adyen Terminal"},
      {"adyenCardReader", "", "Adyen Card Reader"}, {"magtek", "Magtek", "Magtek"},
      {"spin", "SPin", ""},          {"local", "Local", ""},
      {"codepay", "Codepay", ""},    {"Pax", "", ""},
      {"", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(TerminalTypeUtils::getPosDisplayTerminalType(QString::fromLatin1(r.code)), QString::fromLatin1(r.pos));
    EXPECT_EQ(TerminalTypeUtils::getSelfOrderDisplayTerminalType(QString::fromLatin1(r.code)), QString::fromLatin1(r.selfOrder));
  }
  // waitFor runs the coroutine to its end and hands back its bool, so a plain test body can check
  // it.
  EXPECT_FALSE(QCoro::waitFor(TerminalTypeUtils::supportAdyenCardReader()));
}

// A code without a name comes back as it was given, and letter case counts: credit gives Credit
// Card, while CREDIT stays CREDIT and ebt stays ebt.
TEST(PaymentTypeUtilsTest, NamesAndUnknownCodesAsTheyStand) {
  const std::pair<const char*, const char*> rows[] = {
      {"cash", "Cash"},       {"credit", "Credit Card"}, {"gift card", "Gift Card"}, {"coupon", "Coupon"},
      {"house comp", "Comp"}, {"voucher", "Voucher"},    {"certificate", "Gift Certificate"},
      {"ebt", "ebt"},         {"Cash", "Cash"},          {"CREDIT", "CREDIT"},
  };
  for (const auto& [code, name] : rows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(PaymentTypeUtils::getPaymentType(QString::fromLatin1(code)), QString::fromLatin1(name));
  }
}

}  // namespace
