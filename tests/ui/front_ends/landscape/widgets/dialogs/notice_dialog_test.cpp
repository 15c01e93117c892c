/*
 * Checks the notice dialog by its two ways in: the show function, awaited in a coroutine that
 * stores the answer, and direct construction inside a DialogFrame. The first way proves which
 * answer each button gives, the second the title and the fixed layout. Both need the event loop to
 * run, so the tests wait for the dialog or its answer before they read anything.
 */
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/button.h"

using landscape::NoticeDialog;

namespace {

// The outer optional says whether an answer has arrived, the inner one is the answer itself, so a
// dialog closed without a choice can still be told from one that is open.
QCoro::Task<> keepNotice(QWidget* context, std::optional<std::optional<bool>>* out) {
  // The parent may go away while the answer is awaited. The guard then ends the coroutine before
  // it writes through the pointer, which leads to a local of the test.
  QPointer<QWidget> guard(context);
  std::optional<bool> answer = co_await NoticeDialog::show(context, "Void this empty order?");
  if (!guard) co_return;
  *out = answer;
}

TEST(NoticeDialog, ShowOffersCancelAndConfirmUnderTheNoticeTitleAndAnswersByButton) {
  const struct {
    const char* name;
    const char* button;
    bool answer;
  } rows[] = {{"cancel gives false", "NoticeDialogCancel", false}, {"confirm gives true", "NoticeDialogConfirm", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    std::optional<std::optional<bool>> answer;
    keepNotice(f.parent(), &answer);
    // The call above returns at its first suspension, so the dialog is waited for before its
    // widgets are looked up.
    ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
    QWidget* dialog = f.nav->top()->widget();
    EXPECT_EQ(textOf(dialog, "NoticeDialogCancel"), "Cancel");
    EXPECT_EQ(textOf(dialog, "NoticeDialogConfirm"), "Confirm");
    EXPECT_EQ(textOf(dialog, "NoticeDialogTitle"), i18n("dialog.notice"));
    // If the lookup gave back the key itself, the title check above would pass with the raw key on
    // display.
    EXPECT_NE(i18n("dialog.notice"), "dialog.notice");
    EXPECT_FALSE(f.nav->top()->barrierDismissible()) << "a tap outside leaves it open";
    if (std::string(row.button) == "NoticeDialogConfirm") screenshot(dialog, "notice_dialog");
    tap(dialog, row.button);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::optional<bool>(row.answer));
  }
}

TEST(NoticeDialog, AGivenTitleReplacesTheTranslatedDefault) {
  DialogFrame f;
  auto* dialog = f.open(new NoticeDialog({.title = QString("Early clock-out"), .text = "Sure?", .cancelText = "No",
                                          .confirmText = "Yes"}));
  EXPECT_EQ(textOf(dialog, "NoticeDialogTitle"), "Early clock-out");
}

// A box of 400 × 300 in logical pixels at every scale: the title at 20, weight 600; the message
// at 16; two buttons of equal width 20 apart, 60 high, labelled at 20, the left one white with
// its label in the primary colour, the right one filled.
TEST(NoticeDialog, IsAFixedBoxWithTwoEqualButtonsAtEveryScale) {
  // The second screen is twice the first in both directions while the expected numbers stay the
  // same, so a size that grew with the screen would fail there.
  for (const QSizeF screen : {QSizeF(1024, 768), QSizeF(2048, 1536)}) {
    SCOPED_TRACE(screen.width());
    DialogFrame f;
    // Set before the dialog is built, so that it is created at this scale.
    ScreenUtil::setScreenSize(screen);
    auto* dialog = f.open(new NoticeDialog({.text = "Void this empty order?", .cancelText = "Void",
                                            .confirmText = "Keep"}));
    EXPECT_EQ(dialog->size(), QSize(400, 300));
    EXPECT_EQ(dialog->radius(), 4);
    EXPECT_EQ(dialog->titleLabel()->font().pixelSize(), 20);
    EXPECT_EQ(dialog->titleLabel()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(byName<QLabel>(dialog, "NoticeDialogText")->font().pixelSize(), 16);
    auto* cancel = byName<Button>(dialog, "NoticeDialogCancel");
    auto* confirm = byName<Button>(dialog, "NoticeDialogConfirm");
    EXPECT_EQ(cancel->width(), confirm->width());
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: a button at 0 with
    // width 170 has right() 169, and one starting at 190 gives 190 - 169 - 1 = 20.
    EXPECT_EQ(confirm->geometry().left() - cancel->geometry().right() - 1, 20);
    EXPECT_LT(cancel->geometry().right(), confirm->geometry().left()) << "cancel on the left";
    for (Button* b : {cancel, confirm}) {
      EXPECT_EQ(b->height(), 60);
      EXPECT_EQ(b->font().pixelSize(), 20);
    }
    EXPECT_EQ(cancel->faceColor(), QColor(Qt::white));
    EXPECT_EQ(confirm->faceColor(), AppTheme::color(kitTheme().primaryColor));
    if (screen.width() == 1024) screenshot(dialog, "notice_dialog_with_labels");
  }
}

}  // namespace
