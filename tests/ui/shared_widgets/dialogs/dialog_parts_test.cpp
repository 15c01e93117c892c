/*
 * Measures the title band of several dialogs against a table of screen sizes, expected insets and
 * glyph sizes. For each row the screen size is set, the dialog is built and opened, and the close
 * button and title label are compared with the band that holds them. The providers are shared
 * state, so they are reset before the data service is defined and again at the end.
 */
#include "ui/shared_widgets/dialogs/dialog_parts.h"

#include <functional>

#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "services/store/data/data_service.h"
#include "ui/shared_widgets/icon_button.h"
#include "utils/async/providers.h"

namespace {

// The close glyph of each dialog sits its own distance in from the right edge of the title
// band, and the title stays centred on the card.
TEST(DialogParts, TheCloseGlyphSitsItsInsetInFromTheBandsRightEdge) {
  // The tip dialog follows the store data holder.
  Providers::reset();
  DataService::defineProvider();
  const struct {
    const char* name;
    QSizeF screen;
    // A factory and not a ready dialog, so that the constructor runs after the row's screen size
    // is set.
    std::function<DialogCard*()> make;
    // In pixels. On half the canvas the pop-up's glyph goes from 50 to 25 and its inset from 15 to
    // 8, as 7.5 is rounded up.
    int inset, glyph;
  } rows[] = {
      {"amount keypad: 8 in, 40", {1024, 768}, [] { return new landscape::AmountKeypadDialog("Amount"); }, 8, 40},
      {"tip adjust: 8 in, 40", {1024, 768}, [] { return new landscape::TipAdjustDialog({.title = "Tips"}); }, 8, 40},
      {"selection: 8 in, 40", {1024, 768}, [] { return new landscape::SelectionDialog("Seat", {"1", "2"}); }, 8, 40},
      {"numeric pop-up: 15 in, 50 by the text scale", {2048, 1536},
       [] { return new landscape::NumberInputPopup({.title = "Qty", .inputType = "int"}); }, 15, 50},
      {"numeric pop-up at half the canvas", {1024, 768},
       [] { return new landscape::NumberInputPopup({.title = "Qty", .inputType = "int"}); }, 8, 25},
      {"confirm alert: 15 in, 50 by the text scale", {2048, 1536}, [] { return new landscape::ConfirmAlert("Sure?"); },
       15, 50},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    ScreenUtil::setScreenSize(row.screen);
    DialogCard* dialog = f.open(row.make());
    IconButton* close = dialog->closeButton();
    ASSERT_NE(close, nullptr);
    QWidget* band = close->parentWidget();
    EXPECT_EQ(close->width(), row.glyph);
    // QRect::right() is the last column inside the rectangle, hence the 1: a 40-wide glyph at x
    // 352 in a 400-wide band has right() 391, and 400 - 392 gives 8.
    EXPECT_EQ(band->width() - (close->geometry().right() + 1), row.inset);
    const QRect title = dialog->titleLabel()->geometry();
    EXPECT_LE(std::abs(title.center().x() - band->rect().center().x()), 1) << "the title stays centred";
  }
  Providers::reset();
}

}  // namespace
