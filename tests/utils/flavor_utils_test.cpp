/*
 * Checks how a front end is chosen at program start and what mode and device type follow from it.
 * The choice comes from a command-line option or, failing that, from the POS_FRONT_END environment
 * variable, and setStartFrontEnd then applies it. Both the choice and the variable last for the
 * whole process, so the fixture resets them after each test.
 */
#include "utils/flavor_utils.h"

#include <gtest/gtest.h>

namespace {

class FlavorStartTest : public ::testing::Test {
 protected:
  // Runs even when an assertion has ended the test early, so a kiosk or tablet choice cannot leak
  // into later tests.
  void TearDown() override {
    FlavorUtils::setStartFrontEnd(QStringLiteral("pos"));
    qunsetenv("POS_FRONT_END");
  }
};

TEST_F(FlavorStartTest, AFrontEndChosenAtStartDecidesTheModeWithTheBuildsCloud) {
  struct Row {
    const char* name;
    const char* mode;
    const char* deviceType;
  };
  // Names are trimmed and compared without regard to case, and some are aliases: handheld gives
  // handpos, and landscape with spaces around it gives pos.
  const QList<Row> rows = {
      {"handpos", "handpos", "Pos"},     {"handheld", "handpos", "Pos"},   {"kiosk", "kiosk", "Kiosk"},
      {"Tablet", "tablet_order", "Tablet"}, {"tablet_order", "tablet_order", "Tablet"},
      {" landscape ", "pos", "Pos"},     {"pos", "pos", "Pos"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(FlavorUtils::setStartFrontEnd(QString::fromLatin1(row.name)));
    EXPECT_EQ(FlavorUtils::getMode(), QString::fromLatin1(row.mode));
    EXPECT_EQ(FlavorUtils::getDeviceType(), QString::fromLatin1(row.deviceType));
    EXPECT_FALSE(FlavorUtils::isUAT());  // the build's production cloud stays
  }
  // Anything else changes nothing.
  ASSERT_TRUE(FlavorUtils::setStartFrontEnd(QStringLiteral("kiosk")));
  EXPECT_FALSE(FlavorUtils::setStartFrontEnd(QStringLiteral("uat")));
  EXPECT_FALSE(FlavorUtils::setStartFrontEnd(QString()));
  EXPECT_EQ(FlavorUtils::getMode(), QStringLiteral("kiosk"));
}

TEST_F(FlavorStartTest, TheOptionIsTakenOutOfTheArgumentsAndTheEnvironmentIsTheFallback) {
  QStringList arguments = {QStringLiteral("--front-end=kiosk")};
  EXPECT_EQ(FlavorUtils::takeFrontEndOption(arguments), QStringLiteral("kiosk"));
  EXPECT_TRUE(arguments.isEmpty());  // so the program is still the main window

  // In the two-argument form both the option and its value are removed, and the arguments around
  // them keep their order.
  arguments = {QStringLiteral("7"), QStringLiteral("--front-end"), QStringLiteral("tablet"), QStringLiteral("{}")};
  EXPECT_EQ(FlavorUtils::takeFrontEndOption(arguments), QStringLiteral("tablet"));
  EXPECT_EQ(arguments, (QStringList{QStringLiteral("7"), QStringLiteral("{}")}));

  qputenv("POS_FRONT_END", "handpos");
  arguments = {};
  EXPECT_EQ(FlavorUtils::takeFrontEndOption(arguments), QStringLiteral("handpos"));
  arguments = {QStringLiteral("--front-end=kiosk")};
  EXPECT_EQ(FlavorUtils::takeFrontEndOption(arguments), QStringLiteral("kiosk"));  // the option wins
  // Has to be cleared before the last case, which would otherwise return handpos from the
  // environment.
  qunsetenv("POS_FRONT_END");
  arguments = {QStringLiteral("1"), QStringLiteral("{\"theme\":null}")};
  EXPECT_TRUE(FlavorUtils::takeFrontEndOption(arguments).isEmpty());
  EXPECT_EQ(arguments.size(), 2);
}

}  // namespace
