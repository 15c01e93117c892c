/*
 * Opens and hides a dropdown panel through its controller and checks where the panel lies in the
 * window and what it covers. The overlay holds the field while the shown panel is a child of the
 * window, so its place has to be worked out from the field's and kept up when anything around the
 * field moves. Events are processed after each step before the geometry is read.
 */
#include "ui/front_ends/landscape/widgets/custom_dropdown_overlay.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/dialog_card.h"

using landscape::CustomDropdownOverlay;
using landscape::DropdownController;

namespace {

TEST(CustomDropdownOverlay, PanelShowsBelowTheFieldAboveEverythingAndFollowsIt) {
  KitFrame f;
  auto* controller = new DropdownController(&f.window);
  auto* field = new QLineEdit;
  field->setObjectName("AddressField");
  field->setFixedHeight(40);
  auto* list = new QListWidget;
  list->setObjectName("AddressSuggestions");
  list->addItems({"12 Harbour Road", "12 Harbour Lane"});
  list->setFixedSize(300, 120);
  auto* overlay = f.place(new CustomDropdownOverlay(controller, field, list), QPoint(40, 60), QSize(300, 40));
  EXPECT_FALSE(list->isVisible()) << "hidden until the opener shows it";

  // Something laid over the page after the field: the panel still lies above it.
  auto* cover = new QWidget(&f.window);
  // The cover spans y 80 to 480 and is newer than the field, so it would hide a panel at y 100
  // that was not raised.
  cover->setGeometry(0, 80, 1024, 400);
  cover->show();

  controller->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->parentWidget(), &f.window);
  EXPECT_EQ(list->geometry().topLeft(), field->mapTo(&f.window, QPoint(0, field->height())));
  // The field is at (40, 60) and 40 high, so the panel starts at y 100.
  EXPECT_EQ(list->geometry().topLeft(), QPoint(40, 100));
  EXPECT_EQ(f.window.childAt(list->geometry().center()), list->viewport());

  // The field moves with what holds it; the panel goes along.
  overlay->move(200, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->geometry().topLeft(), QPoint(200, 340));
  // Here the page moves and the overlay keeps its place within it, so the panel has to follow a
  // parent's move as well: 200 plus 10 is 210.
  f.nav->top()->widget()->move(10, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->geometry().topLeft(), QPoint(210, 340));
  f.nav->top()->widget()->move(0, 0);

  controller->hide();
  QCoreApplication::processEvents();
  EXPECT_FALSE(list->isVisible());
  // Moved while the panel is hidden, so showing it again must work out the place anew and not
  // reuse the last one.
  overlay->move(40, 60);
  controller->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->geometry().topLeft(), QPoint(40, 100));

  // The panel goes with the overlay, wherever it lies.
  QPointer<QListWidget> gone(list);
  delete overlay;
  EXPECT_TRUE(gone.isNull());
}

TEST(CustomDropdownOverlay, ShowsOverADialogToo) {
  DialogFrame f;
  auto* card = new DialogCard({.key = "AddressCard", .title = "Address", .titleHeight = 40, .titleFontSize = 20,
                               .width = 400, .padding = QMargins(16, 16, 16, 16)});
  // The card is kept low so that the panel reaches past its bottom edge, where a panel inside the
  // card would be cut off.
  card->setFixedHeight(120);
  auto* controller = new DropdownController(card);
  auto* list = new QListWidget;
  list->addItem("1 Pine Street");
  list->setFixedSize(360, 80);
  auto* field = new QLineEdit;
  field->setPlaceholderText("Street");
  card->body()->addWidget(new CustomDropdownOverlay(controller, field, list));
  f.open(card);
  controller->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->geometry().topLeft(), field->mapTo(&f.window, QPoint(0, field->height())));
  // The panel is 80 high, so 30 below its centre is about 10 above its bottom edge, in the part
  // that hangs out of the card.
  EXPECT_EQ(f.window.childAt(list->geometry().center() + QPoint(0, 30)), list->viewport()) << "below the card's edge";
  screenshot(&f.window, "custom_dropdown_overlay");
}

}  // namespace
