#include "ui/shared_widgets/dialogs/bar_tab_dialog.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/runtime/icons.h"
#include "utils/async/spawn.h"

using landscape::BarTabDialog;

namespace {

// The name the tab keeps: "send" or Enter closes with the field's text as it stands, and an
// empty field keeps the dialog open until a name is given.
TEST(BarTabDialog, ClosesOnlyWithAName) {
  const struct {
    const char* name;
    QString prefilled;
    bool clear;
    const char* typed;
    const char* close;  // a button, or "enter"
    std::optional<QString> result;  // none: still open
  } rows[] = {
      {"the order's name comes back unchanged", "Tab 001", false, "", "BarTabDialogSendButton", QString("Tab 001")},
      {"a typed name", "", false, "Amy", "BarTabDialogSendButton", QString("Amy")},
      {"Enter closes like send", "Dana", false, " B.", "enter", QString("Dana B.")},
      {"a cleared field does nothing", "Tab 001", true, "", "BarTabDialogSendButton", std::nullopt},
      {"Enter on an empty field does nothing", "", false, "", "enter", std::nullopt},
      {"a name of blanks only is none", "", false, "   ", "BarTabDialogSendButton", std::nullopt},
      {"the blanks around a name are cut", "", false, "  Amy  ", "enter", QString("Amy")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new BarTabDialog(12, row.prefilled));
    ASSERT_TRUE(waitFor([&] { return dialog->field()->hasFocus(); })) << "the name takes the focus";
    EXPECT_EQ(dialog->field()->text(), row.prefilled);
    if (row.clear) dialog->field()->clear();
    QTest::keyClicks(QApplication::focusWidget(), row.typed);
    if (std::string(row.close) == "enter") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else f.press(row.close);
    if (!row.result) {
      QCoreApplication::processEvents();
      waitFor([] { return false; }, 100);
      EXPECT_TRUE(f.isOpen());
      EXPECT_FALSE(f.result.has_value());
      // A name given afterwards closes it.
      QTest::keyClicks(dialog->field(), "Bob");
      f.press("BarTabDialogSendButton");
      ASSERT_TRUE(f.closed());
      EXPECT_EQ(f.result->toString(), "Bob");
      continue;
    }
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(f.result->toString(), *row.result);
  }
}

// The card: 400 by 300 under the primary band, the authorised amount as money with the
// confirmation text and its badge, the required name.
TEST(BarTabDialog, ShowsTheAuthorisedAmountAndTheRequiredName) {
  DialogFrame f;
  auto* dialog = f.open(new BarTabDialog(28.5, "Dana"));
  ASSERT_TRUE(waitFor([&] { return dialog->field()->hasFocus(); }));
  EXPECT_EQ(dialog->size(), QSize(BarTabDialog::kWidth, BarTabDialog::kHeight));
  EXPECT_EQ(dialog->titleLabel()->text(), i18n("barArea.barTab"));
  EXPECT_NE(i18n("barArea.barTab"), "barArea.barTab");
  EXPECT_EQ(textOf(dialog, "BarTabDialogAmount"), "$28.50");
  EXPECT_EQ(textOf(dialog, "BarTabDialogApproved"), i18n("barArea.preauthSuccess"));
  EXPECT_EQ(textOf(dialog, "BarTabDialogNameLabel"), i18n("barArea.customerName"));
  EXPECT_EQ(textOf(dialog, "BarTabDialogRequired"), "*");
  EXPECT_EQ(textOf(dialog, "BarTabDialogSendButton"), i18n("send"));
  EXPECT_EQ(dialog->field()->width(), 200);
  auto* seal = dialog->findChild<IconLabel*>("BarTabDialogBadgeSeal");
  auto* tick = dialog->findChild<IconLabel*>("BarTabDialogBadgeTick");
  ASSERT_TRUE(seal && tick);
  EXPECT_EQ(seal->codePoint(), BarTabDialog::kBadgeGlyph);
  EXPECT_EQ(tick->codePoint(), BarTabDialog::kTickGlyph);
  EXPECT_TRUE(IconProvider::instance().isKnown(BarTabDialog::kBadgeGlyph));
  EXPECT_TRUE(IconProvider::instance().isKnown(BarTabDialog::kTickGlyph));
  screenshot(dialog, "bar_tab_dialog");
}

// Opened as the bar-tab step opens it: a tap outside leaves it open, the name closes it.
TEST(BarTabDialog, ATapOutsideDoesNotCloseIt) {
  DialogFrame f;
  std::optional<std::optional<QString>> answer;
  spawn(keepAnswer(f.parent(), BarTabDialog::ask(f.parent(), 12, "Dana"), &answer), f.parent());
  ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
  EXPECT_FALSE(f.nav->top()->barrierDismissible());
  QWidget* dialog = f.nav->top()->widget();
  QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  waitFor([] { return false; }, 100);
  EXPECT_TRUE(f.isOpen());
  EXPECT_FALSE(answer.has_value());
  tap(dialog, "BarTabDialogSendButton");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, std::optional<QString>("Dana"));
}

}  // namespace
