/*
 * Checks the confirm dialog both ways it is used: through the awaitable show, which answers true
 * or false by button, and as a widget built with its own title and labels. The first test starts
 * the coroutine, presses a button and waits for the answer to land in a local variable.
 */
#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"

#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"

using landscape::NoticeDialog;

namespace {

// The outer optional tells whether the dialog has answered at all, the inner one is the answer
// itself. After the wait the context may be gone, so out is written only while the guard still
// holds.
QCoro::Task<> keepNotice(QWidget* context, std::optional<std::optional<bool>>* out) {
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
    ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
    QWidget* dialog = f.nav->top()->widget();
    EXPECT_EQ(textOf(dialog, "NoticeDialogCancel"), "Cancel");
    EXPECT_EQ(textOf(dialog, "NoticeDialogConfirm"), "Confirm");
    EXPECT_EQ(textOf(dialog, "NoticeDialogTitle"), i18n("dialog.notice"));
    // Without this, the title check above would also pass if the translation were missing and the
    // key came back as text.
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

}  // namespace
