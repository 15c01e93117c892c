// The kit's drop-down: its chosen text and glyph drawn in the theme's inks where it says (never
// the style's arrow), its placeholder when nothing is chosen, and a choice made in its list.
#include "ui/shared_widgets/kit_drop_down.h"

#include <QAbstractItemView>
#include <QTest>

#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_test_support.h"

namespace {

TEST(KitDropDownTest, DrawsTheChosenTextAndItsGlyphInTheThemesInks) {
  KitFrame frame;
  auto* box = frame.place(new KitDropDown, {20, 20}, {360, 48});
  box->setFont(KitStyle::font(ThemeScope::current(), 18));
  box->addItems({"IP Printer", "Sunmi Printer"});
  box->setCurrentIndex(0);
  QCoreApplication::processEvents();
  const QImage shot = screenshot(box, "kit_drop_down");
  const QRect glyph = box->glyphRect();
  ASSERT_TRUE(box->rect().contains(glyph));
  const QColor primary = KitStyle::ink(KitStyle::Ink::primary);
  const QColor text = KitStyle::ink(KitStyle::Ink::selection);
  EXPECT_GT(pixelsNear(shot.copy(glyph), primary, 30), 10) << "the glyph in the primary colour";
  EXPECT_EQ(pixelsNear(shot.copy(0, 0, glyph.left() - 4, box->height()), primary, 30), 0) << "nothing else in it";
  const QImage left = shot.copy(0, 0, glyph.left() - 4, box->height() - 2);
  EXPECT_GT(pixelsNear(left, text, 30), 10) << "the chosen text";
  // The text is centred in the room left of the glyph.
  int first = left.width(), last = -1;
  for (int x = 0; x < left.width(); ++x)
    for (int y = 0; y < left.height(); ++y)
      if (pixelsNear(left.copy(x, y, 1, 1), text, 30)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  ASSERT_GE(last, first);
  EXPECT_LE(std::abs((first + last) / 2 - left.width() / 2), 4) << first << " " << last;

  // Nothing chosen: the placeholder is drawn instead.
  box->setPlaceholderText("192.168.1.20");
  box->setCurrentIndex(-1);
  QCoreApplication::processEvents();
  const QImage empty = box->grab().toImage();
  EXPECT_NE(empty.copy(0, 0, glyph.left() - 4, box->height() - 2), left) << "another text";
  EXPECT_GT(pixelsNear(empty.copy(0, 0, glyph.left() - 4, box->height() - 2), text, 30), 10);

  // A choice in its list is reported as the combo box reports it.
  int chosen = -1;
  QObject::connect(box, &QComboBox::activated, box, [&](int index) { chosen = index; });
  box->showPopup();
  QCoreApplication::processEvents();
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible());
  const QRect second = list->visualRect(list->model()->index(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(box->currentText(), "Sunmi Printer");
}

}  // namespace
