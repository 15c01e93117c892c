#include <gtest/gtest.h>

#include "constants/duration_constants.h"
#include "constants/order_constants.h"
#include "constants/payment_constants.h"
#include "constants/table_status_color.h"
#include "utils/translation_hook.h"

namespace {

// Shows which key was looked up.
class MarkedTranslations : public ::testing::Test {
 protected:
  void SetUp() override {
    TranslationHook::install([](const QString& key) { return QStringLiteral("<") + key + u'>'; });
  }
  void TearDown() override { TranslationHook::install(nullptr); }
};

TEST(OrderConstants, OrderTypeIds) {
  const struct {
    const char* type;
    qint64 id;
  } cases[] = {{"delivery", 1}, {"pickup", 2}, {"to go", 3}, {"bar", 4}, {"stay", 5}, {"sale", 6}};
  for (const auto& c : cases) EXPECT_EQ(OrderConstants::getOrderTypeID(c.type), c.id) << c.type;
  for (const char* bad : {"To Go", "togo", "", "dinein"}) {
    try {
      OrderConstants::getOrderTypeID(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Not a valid order type");
    }
  }
}

TEST_F(MarkedTranslations, OrderLabels) {
  EXPECT_EQ(OrderConstants::translateOrderType("stay", true), "<dineIn>");
  EXPECT_EQ(OrderConstants::translateOrderType("stay", false), "<stay>");
  EXPECT_EQ(OrderConstants::translateOrderType("to go", false), "<togo>");
  EXPECT_EQ(OrderConstants::translateOrderType("dinein", true), "dinein");
  EXPECT_EQ(OrderConstants::translateOrderStatus("open"), "<unpaid>");
  EXPECT_EQ(OrderConstants::translateOrderStatus("deposit"), "<deposit>");
  EXPECT_EQ(OrderConstants::translateOrderStatus("Open"), "Open");
  EXPECT_EQ(OrderConstants::translateOriginStatus("ready"), "<onlineOrderPage.ready>");
  EXPECT_EQ(OrderConstants::translateOriginStatus("inprogress"), "<onlineOrderPage.inProgress>");
  EXPECT_EQ(OrderConstants::translateOriginStatus("allactive"), "<onlineOrderPage.allActive>");
}

TEST(OrderConstants, LabelsWithoutTranslationsShowTheKey) {
  EXPECT_EQ(OrderConstants::translateOrderType("stay", true), "dineIn");
}

TEST(OrderConstants, Platforms) {
  EXPECT_EQ(OrderConstants::getPlatformIconValue("DOORDASH"), 62366);
  EXPECT_EQ(OrderConstants::getPlatformIconValue("doordash"), 62451);
  EXPECT_EQ(OrderConstants::getPlatformIconValue("QR ORDER"), 62293);
  EXPECT_EQ(OrderConstants::getPlatformIconValue("HUNGRY_PANDA"), 62450);
  EXPECT_EQ(OrderConstants::getPlatformIconValue(""), 62451);

  EXPECT_TRUE(OrderConstants::isThirdPartyOnlineOrderPlatform(QStringLiteral("doordash")));
  EXPECT_TRUE(OrderConstants::isThirdPartyOnlineOrderPlatform(QStringLiteral("SOMETHING_NEW")));
  EXPECT_FALSE(OrderConstants::isThirdPartyOnlineOrderPlatform(QStringLiteral("qr order")));
  EXPECT_FALSE(OrderConstants::isThirdPartyOnlineOrderPlatform(QStringLiteral("brelmpos")));
  EXPECT_FALSE(OrderConstants::isThirdPartyOnlineOrderPlatform(QStringLiteral("Catering")));
  EXPECT_FALSE(OrderConstants::isThirdPartyOnlineOrderPlatform(QString()));
  EXPECT_FALSE(OrderConstants::isThirdPartyOnlineOrderPlatform(std::nullopt));
}

TEST_F(MarkedTranslations, PaymentNames) {
  EXPECT_EQ(PaymentConstants::getPaymentString("certificate"), "Gift-Certificate");
  EXPECT_EQ(PaymentConstants::getPaymentString("credit"), "Credit Card");
  EXPECT_EQ(PaymentConstants::getPaymentString("Cash"), "Cash");
  EXPECT_EQ(PaymentConstants::getPaymentString("ebt"), "ebt");
  EXPECT_EQ(PaymentConstants::getTranslate(3), "<paymentName.credit>");
  EXPECT_EQ(PaymentConstants::getTranslate(8), "<paymentName.3rdParty>");
  EXPECT_EQ(PaymentConstants::getTranslate(12), "<paymentName.ebt>");
  for (qint64 id : {0, -1, 13}) EXPECT_EQ(PaymentConstants::getTranslate(id), "<paymentName.cash>") << id;
}

TEST(TableStatusColor, FromValue) {
  EXPECT_EQ(TableStatusColor::fromValue("open"), QStringLiteral("FFE600"));
  EXPECT_EQ(TableStatusColor::fromValue("seated"), QStringLiteral("FFE600"));
  EXPECT_EQ(TableStatusColor::fromValue("available"), QStringLiteral("6BBDBE"));
  EXPECT_EQ(TableStatusColor::fromValue("Seated"), std::nullopt);
  EXPECT_EQ(TableStatusColor::fromValue("unknown"), std::nullopt);
}

TEST(DurationConstants, DayIsOneDay) { EXPECT_EQ(DurationConstants::DAY, std::chrono::hours(24)); }

}  // namespace
