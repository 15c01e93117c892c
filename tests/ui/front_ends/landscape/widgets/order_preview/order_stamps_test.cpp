/*
 * Checks the paid and void stamps twice over: by counting pixels near the expected ink in a
 * grabbed picture, and by reading word, note and box size from stamps that are never placed in a
 * frame.
 */
#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"

#include "ui/shared_widgets/kit_test_support.h"

namespace {

// Pixels of the stamp's colour in a 200 × 200 area (the box turned inside it).
int _stampInk(OrderStamp* stamp, const QColor& ink) {
  KitFrame f;
  f.place(stamp, {20, 20}, {200, 200});
  return pixelsNear(stamp->grab().toImage(), ink, 24);
}

TEST(OrderStamps, DrawnInTheirColourAtTheirOpacityAndHiddenAtZero) {
  const QColor primary = AppTheme::color(kitTheme().primaryColor);
  const QColor red = AppTheme::color(kitTheme().voidMarkColor);
  const struct {
    const char* name;
    // A maker and not a finished stamp, so each widget is created only when its own row runs.
    std::function<OrderStamp*()> make;
    QColor ink;
    bool drawn;
  } rows[] = {
      {"paid, shown", [] { return new PaidStamp(-15, 1); }, primary, true},
      {"paid, hidden", [] { return new PaidStamp(-15, 0); }, primary, false},
      {"void with a reason", [] { return new VoidStamp(15, 1, QString("Customer left")); }, red, true},
      {"void, hidden", [] { return new VoidStamp(15, 0, std::nullopt); }, red, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    OrderStamp* stamp = row.make();
    const int inked = _stampInk(stamp, row.ink);
    // A shown stamp must leave plenty of ink, while zero opacity must leave not one matching
    // pixel.
    if (row.drawn) EXPECT_GT(inked, 800) << "outlines and words";
    else EXPECT_EQ(inked, 0);
  }
}

TEST(OrderStamps, TextsAndBoxes) {
  PaidStamp paid(-15, 0.7);
  EXPECT_EQ(paid.word(), "PAID");
  EXPECT_EQ(paid.note(), "Thank You");
  EXPECT_EQ(paid.boxSize(), QSize(140, 100));
  VoidStamp plain(15, 0.9, std::nullopt);
  EXPECT_EQ(plain.word(), "VOID");
  // Without a reason the void stamp has an empty note.
  EXPECT_TRUE(plain.note().isEmpty());
  EXPECT_EQ(plain.boxSize(), QSize(160, 100));
}

}  // namespace
