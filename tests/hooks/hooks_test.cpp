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
