/*
 * Checks the scale factors, screen size over design size, for given sizes and for an attached
 * widget.
 */
#include "ui/runtime/screen_util.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(ScreenUtil, ScalesFromTheDesignSize) {
  // Width scales by 360 / 720 = 0.5 and height by 800 / 1280 = 0.625, so h(128) is 80.
  ScreenUtil::init({720, 1280}, {360, 800});
  EXPECT_DOUBLE_EQ(w(100), 50);
  EXPECT_DOUBLE_EQ(h(128), 80);
  EXPECT_DOUBLE_EQ(r(100), 50);      // the smaller factor
  EXPECT_DOUBLE_EQ(sp(20), 10);      // text by width
  ScreenUtil::init({720, 1280}, {1440, 1280}, false);
  EXPECT_DOUBLE_EQ(sp(20), 20);      // text by the smaller factor
  EXPECT_DOUBLE_EQ(w(10), 20);
}

TEST(ScreenUtil, AttachedRootIsMeasuredAgainOnResize) {
  QWidget root;
  root.resize(1920, 1080);
  ScreenUtil::attach(&root, {1920, 1080});
  EXPECT_DOUBLE_EQ(w(100), 100);
  root.resize(960, 540);
  root.show();
  EXPECT_DOUBLE_EQ(w(100), 50);
  EXPECT_DOUBLE_EQ(h(100), 50);
}
