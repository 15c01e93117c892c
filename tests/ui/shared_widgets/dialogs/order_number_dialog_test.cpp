#include "ui/shared_widgets/dialogs/order_number_dialog.h"

#include <QLabel>

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"

namespace {

// The number keeps a margin to the card's sides whatever its length, the card is 200 wide
// unless the number needs more, and the title band lies under the whole title.
TEST(OrderNumberDialog, TheNumberKeepsASideMarginAndTheBandCoversTheTitle) {
  const struct {
    const char* name;
    QString number;
    bool wider;
  } rows[] = {
      {"short number", "17", false},
      {"demo number, wider than the card's room", "Demo #1", true},
      {"long number", "Demo #1234567", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new OrderNumberDialog("orderSent", row.number));
    QCoreApplication::processEvents();
    QLabel* number = byName<QLabel>(dialog, "OrderNumberDialogNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), row.number);
    if (row.wider) EXPECT_GT(dialog->width(), OrderNumberDialog::kWidth);
    else EXPECT_EQ(dialog->width(), OrderNumberDialog::kWidth);
    // The whole text fits in the label, and the label keeps the margins.
    const int textWidth = QFontMetrics(number->font()).horizontalAdvance(number->text());
    const QRect label(number->mapTo(dialog, QPoint()), number->size());
    EXPECT_GE(label.width(), textWidth);
    EXPECT_GE(label.left(), OrderNumberDialog::kSideMargin) << "room on the left";
    EXPECT_LE(label.right() + 1, dialog->width() - OrderNumberDialog::kSideMargin) << "room on the right";
    QLabel* title = byName<QLabel>(dialog, "OrderNumberDialogTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), i18n("orderSent"));
    const QImage face = dialog->grab().toImage();
    const int titleBottom = title->mapTo(dialog, QPoint(0, title->height() - 1)).y();
    for (const int y : {title->mapTo(dialog, QPoint()).y() + 2, titleBottom - 2}) {
      EXPECT_EQ(face.pixel(3, y), ThemeScope::current().primaryColor) << "row " << y;
    }
    screenshot(&f.window, QString("order_number_dialog_%1").arg(row.wider ? "long" : "short"));
  }
}

}  // namespace
