/*
 * Checks the captions printed for an order's type and for the platform it came from, chosen by a
 * language number. In these tables 2 gives Traditional Chinese, 3 Spanish and 4 Simplified
 * Chinese. A missing value becomes "N/A".
 */
#include "print_util/strings/order_strings.h"

#include <gtest/gtest.h>

TEST(ReceiptOrderStrings, OrderTypeCaptions) {
  struct Case {
    std::optional<QString> type;
    bool hasTable;
    int language;
    QString expected;
  };
  // A table matters for "stay": with one the caption is "Dine-in", without one "Stay". Types
  // without a caption, such as "dinein", come back unchanged, as does "delivery" under language 5.
  const Case cases[] = {
      {QStringLiteral("to go"), false, 3, QStringLiteral("Llevar")},
      {QStringLiteral("to go"), false, 2, QStringLiteral("外帶")},
      {QStringLiteral("to go"), false, 4, QStringLiteral("外带")},
      {QStringLiteral("To Go"), false, 1, QStringLiteral("To Go")},
      {QStringLiteral("dinein"), true, 1, QStringLiteral("dinein")},
      {QStringLiteral("stay"), true, 1, QStringLiteral("Dine-in")},
      {QStringLiteral("stay"), false, 1, QStringLiteral("Stay")},
      {QStringLiteral("stay"), false, 3, QStringLiteral("Cenar")},
      {QStringLiteral("sale"), false, 3, QStringLiteral("Minorista")},
      {QStringLiteral("delivery"), false, 5, QStringLiteral("delivery")},
      {QStringLiteral("pickup"), false, 0, QStringLiteral("pickup")},
      {std::nullopt, false, 1, QStringLiteral("N/A")},
  };
  for (const Case& c : cases) {
    // The cases have no names, so the trace shows the index, taken as the distance from the start
    // of the array.
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    EXPECT_EQ(ReceiptOrderStrings::getOrderTypeString(c.type, c.hasTable, c.language), c.expected)
        << c.type.value_or(QStringLiteral("<none>")).toStdString() << " " << c.language;
  }
}

TEST(ReceiptOrderStrings, PlatformCaptions) {
  // Letter case is ignored when the platform is looked up. A platform or language without a
  // caption gives the name in capitals instead, as "catering" does under language 5.
  EXPECT_EQ(ReceiptOrderStrings::getPlatformString(QStringLiteral("cAtErInG"), 2), QStringLiteral("團體餐"));
  EXPECT_EQ(ReceiptOrderStrings::getPlatformString(QStringLiteral("brelmpos"), 3), QStringLiteral("Pedido en línea"));
  EXPECT_EQ(ReceiptOrderStrings::getPlatformString(QStringLiteral("brelmpos"), 4), QStringLiteral("线上订单"));
  EXPECT_EQ(ReceiptOrderStrings::getPlatformString(QStringLiteral("doordash"), 1), QStringLiteral("DOORDASH"));
  EXPECT_EQ(ReceiptOrderStrings::getPlatformString(QStringLiteral("catering"), 5), QStringLiteral("CATERING"));
  EXPECT_EQ(ReceiptOrderStrings::getPlatformString(std::nullopt, 1), QStringLiteral("N/A"));
}
