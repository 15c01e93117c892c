#include "utils/selected_item_utils.h"

#include <gtest/gtest.h>

TEST(SelectedItemUtils, SelectionCodeIsTheOrOfTheKinds) {
  struct Case {
    QList<QString> kinds;
    int code;
  };
  const Case cases[] = {
      {{}, 1},
      {{"detail"}, 4},
      {{"detail", "modifier"}, 20},
      {{"breakline", "combo_special_request"}, 34},
      {{"combo_modifier", "combo_detail", "modifier_special_request"}, 56},
      {{"something_else"}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectedItemUtils::getSelectionCode(c.kinds), c.code) << c.kinds.join(",").toStdString();

  struct Line {
    QString rowType;
  };
  EXPECT_EQ(SelectedItemUtils::getSelectionCode(QList<Line>{{"detail"}, {"special_request"}}), 36);
}
