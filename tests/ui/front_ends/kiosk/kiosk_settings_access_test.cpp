// The kiosk's settings code: the stored setting and its default, the comparison and the lock-out.
#include "ui/front_ends/kiosk/kiosk_settings_access.h"

#include <gtest/gtest.h>

#include "utils/async/fake_clock.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

namespace {

using kiosk::KioskSettingsAccess;

// The count of wrong codes and the lock are reached through static calls and outlast a test, so
// they are reset both before and after each one; a lock left behind would turn away the next
// test's right code.
class KioskSettingsAccessTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    KioskSettingsAccess::resetForTesting();
  }
  void TearDown() override {
    KioskSettingsAccess::resetForTesting();
    TempStoreTestBase::TearDown();
  }
};

TEST_F(KioskSettingsAccessTest, EqualTextsAndOnlyThoseCompareEqual) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } rows[] = {{"7352", "7352", true}, {"7352", "7353", false}, {"7352", "735", false}, {"7352", "73520", false},
              {"", "", true},         {"", "7352", false},     {"8352", "7352", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " / " + row.b);
    EXPECT_EQ(KioskSettingsAccess::constantTimeEquals(row.a, row.b), row.equal);
    // Swapped as well, so the shorter text is tried on both sides: "735" must not pass as a prefix
    // of "7352", whichever comes first.
    EXPECT_EQ(KioskSettingsAccess::constantTimeEquals(row.b, row.a), row.equal);
  }
}

TEST_F(KioskSettingsAccessTest, OnlyFourDigitCodesAreStoredAndAnyOtherStoredTextGivesTheDefault) {
  EXPECT_EQ(KioskSettingsAccess::code(), "7352");
  // The last entry is four full-width digits: Unicode counts them as digits, so a check by
  // QChar::isDigit alone would let them in.
  for (const char* bad : {"", "123", "12345", "12a4", "１２３４"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(KioskSettingsAccess::setCode(QString::fromUtf8(bad)));
    EXPECT_EQ(KioskSettingsAccess::code(), "7352");
  }
  // The leading zero has to survive, which it would not if the code were kept as a number.
  ASSERT_TRUE(KioskSettingsAccess::setCode("0420"));
  EXPECT_EQ(KioskSettingsAccess::code(), "0420");
  // Written straight to the store, since setCode refuses such text.
  ASSERT_TRUE(SpUtil::putString(KioskSettingsAccess::kSettingKey, "oops"));
  EXPECT_EQ(KioskSettingsAccess::code(), "7352") << "a damaged setting falls back to the default";
}

TEST_F(KioskSettingsAccessTest, FiveWrongCodesLockForAMinuteAndARightCodeClearsTheCount) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  using Answer = KioskSettingsAccess::Answer;
  // Four wrong codes, then the right one: the count starts again.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(KioskSettingsAccess::check(QString("0000")), Answer::refused);
  EXPECT_EQ(KioskSettingsAccess::check(QString("7352")), Answer::accepted);
  // Had the right code not cleared the count, the first of these would be the fifth wrong one and
  // lock.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(KioskSettingsAccess::check(QString("0000")), Answer::refused);
  EXPECT_FALSE(KioskSettingsAccess::isLocked());
  // A closed pad is no attempt.
  EXPECT_EQ(KioskSettingsAccess::check(std::nullopt), Answer::refused);
  EXPECT_FALSE(KioskSettingsAccess::isLocked());
  // The fifth wrong code is itself still answered with refused; only the checks after it get
  // locked.
  EXPECT_EQ(KioskSettingsAccess::check(QString("0000")), Answer::refused);
  EXPECT_TRUE(KioskSettingsAccess::isLocked());
  EXPECT_EQ(KioskSettingsAccess::check(QString("7352")), Answer::locked) << "the right code is not even compared";
  clock.advance(KioskSettingsAccess::kLockMs - 1);
  EXPECT_EQ(KioskSettingsAccess::check(QString("7352")), Answer::locked);
  // The tries made during the lock did not prolong it: it ends kLockMs after the fifth wrong code.
  clock.advance(1);
  EXPECT_EQ(KioskSettingsAccess::check(QString("0000")), Answer::refused) << "after the minute a fresh count";
  EXPECT_FALSE(KioskSettingsAccess::isLocked());
  EXPECT_EQ(KioskSettingsAccess::check(QString("7352")), Answer::accepted);
}

}  // namespace
