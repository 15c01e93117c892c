#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include "hooks/use_custom_tab_controller.h"
#include "hooks/use_keyboard_visible.h"

TEST(Hooks, KeyboardWatcherFollowsTheBottomInsetAndIsOnePerScreen) {
  QWidget screen;
  KeyboardVisibility* keyboard = useKeyboardVisible(&screen);
  EXPECT_EQ(useKeyboardVisible(&screen), keyboard);
  QSignalSpy spy(keyboard, &KeyboardVisibility::changed);
  EXPECT_FALSE(keyboard->visible());
  keyboard->update(300);
  keyboard->update(280);  // still open: no new signal
  EXPECT_TRUE(keyboard->visible());
  keyboard->update(0);
  EXPECT_FALSE(keyboard->visible());
  EXPECT_EQ(spy.count(), 2);
}

TEST(Hooks, KeyboardWatcherReportsEachNewHeightOnce) {
  QWidget screen;
  KeyboardVisibility* keyboard = useKeyboardVisible(&screen);
  QSignalSpy heights(keyboard, &KeyboardVisibility::heightChanged);
  for (const double inset : {300.0, 300.0, 280.0, -5.0, 0.0}) keyboard->update(inset);
  ASSERT_EQ(heights.count(), 3) << "300, 280, then hidden (a negative inset is no keyboard); a repeat adds nothing";
  EXPECT_EQ(heights[0][0].toDouble(), 300);
  EXPECT_EQ(heights[1][0].toDouble(), 280);
  EXPECT_EQ(heights[2][0].toDouble(), 0);
  EXPECT_EQ(keyboard->height(), 0);
}

TEST(Hooks, TabControllerHasSevenTabsFirstSelectedNoAnimation) {
  QWidget screen;
  CustomTabController* tabs = useCustomTabController(&screen);
  EXPECT_EQ(useCustomTabController(&screen), tabs);
  EXPECT_EQ(tabs->length(), 7);
  EXPECT_EQ(tabs->index(), 0);
  EXPECT_EQ(tabs->animationDurationMs(), 0);
  tabs->animateTo(6);
  tabs->animateTo(7);
  EXPECT_EQ(tabs->index(), 6);
}
