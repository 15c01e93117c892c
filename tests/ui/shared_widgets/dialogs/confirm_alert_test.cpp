#include "ui/shared_widgets/dialogs/confirm_alert.h"

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/icon_button.h"

using landscape::ConfirmAlert;

namespace {

TEST(ConfirmAlert, OnlyYesGivesTrueNoAndTheCloseGlyphGiveNothing) {
  const struct {
    const char* name;
    const char* button;
    QVariant result;
  } rows[] = {{"yes", "ConfirmAlertYes", true}, {"no", "ConfirmAlertNo", QVariant()}, {"close glyph", "ConfirmAlertClose", QVariant()}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* alert = f.open(new ConfirmAlert("Print the order although items are not sent?"));
    EXPECT_EQ(textOf(alert, "ConfirmAlertTitle"), "Notice");
    EXPECT_EQ(alert->closeButton()->glyph(), DialogCard::kCloseGlyph);
    if (std::string(row.name) == "yes") screenshot(alert, "confirm_alert");
    f.press(row.button);
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(*f.result, row.result);
  }
}

}  // namespace
