// A new theme reaches the shared widgets and dialogs already on screen: their fields, lists,
// frames, texts and painted faces take the new theme's colours without being built again.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <functional>

#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/dialogs/bar_tab_dialog.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/enter_guest_number.h"
#include "ui/shared_widgets/future_button.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/left_right_text.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "ui/shared_widgets/number_picker.h"
#include "ui/shared_widgets/order_detail_preview.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/stacked_button.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "ui/shared_widgets/time_period_picker.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "ui/shared_widgets/virtual_keyboard.h"

using landscape::TextInputDialog;

namespace {

// Every role these widgets read has a colour of its own, none of them the default theme's.
AppTheme sharedWidgetsTheme() {
  // Starts from the other theme the landscape tests use and sets three more roles, so that a match
  // in any of them can only come from the new theme.
  AppTheme other = theme_change::otherTheme();
  other.quietGlyphColor = 0xFF7B1FA2;
  other.disabledTextColor = 0xFF5D4037;
  other.disabledVeilColor = 0xFFB39DDB;
  return other;
}

// How many pixels of the widget's picture are near the colour.
int pixelsOf(QWidget* widget, quint32 colour) {
  // A child that was not found counts as no pixels, so its row fails on the threshold and the test
  // does not crash.
  if (!widget) return 0;
  const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // The theme stores colours as 0xAARRGGBB, the layout fromRgba reads. Alpha takes no part in the
  // comparison below.
  const QColor want = QColor::fromRgba(colour);
  int near = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // Each channel may differ by up to 4, which absorbs small rounding in painting: for a red of
      // 0x7B, or 123, the values 119 to 127 match. Blended edge pixels further away are not
      // counted.
      if (qAbs(c.red() - want.red()) <= 4 && qAbs(c.green() - want.green()) <= 4 && qAbs(c.blue() - want.blue()) <= 4)
        ++near;
    }
  return near;
}

TEST(SharedWidgetsTheme, ANewThemeReachesTheWidgetsAlreadyOnScreen) {
  using theme_change::sheetHas;
  KitFrame f;
  QWidget* p = f.parent();
  // Some of them have a static show() of their own that opens them as a dialog.
  const auto place = [&f]<class W>(W* widget, QPoint at, QSize size = {}) {
    // A static show() in a widget class hides QWidget::show() for calls through that type, so the
    // frame is handed a plain QWidget pointer. The original pointer is returned, which keeps the
    // widget's own methods, such as field() or nameField(), usable in the rows.
    f.place(static_cast<QWidget*>(widget), at, size);
    return widget;
  };
  // The widgets below are built while the first theme still holds. The new one is kept aside and
  // set once they all exist.
  const AppTheme other = sharedWidgetsTheme();
  auto* text = place(new TextInputDialog({.title = "Promo Code", .message = "Enter the code"}, p), {0, 0});
  auto* tab = place(new BarTabDialog(20, "Window seat", p), {420, 0});
  auto* item = place(new CustomItemView({.title = "Custom Item", .initialText = "Soup", .amount = 4.5}, p), {0, 320});
  auto* confirm = place(new ConfirmDialog("Void", "Void this order?", p), {420, 320});
  // Several widgets share the same place and cover each other. That does no harm here, because the
  // rows ask each widget itself, and grab() draws a widget with its children whatever lies above
  // it.
  auto* discount = place(new DiscountSurchargeView({}, {DiscountPreset{.name = "Happy Hour", .rate = 10}}, "orderDiscount", p),
                           {0, 0});
  auto* passcode = place(new PasscodeWidget(false, p), {0, 0}, {400, 700});
  auto* guests = place(new EnterGuestNumber(p), {0, 0});
  auto* powered = place(new PoweredByBrelmPOS(p), {0, 700}, {400, 60});
  // Built switched off, because the last row looks for the outline colour on the track in that
  // state.
  auto* toggle = place(new ToggleSwitch({.key = "ThemeToggle", .value = false, .width = 60, .height = 32}, p), {900, 700});

  auto* picker = place(new NumberPicker("Guests", 1, 24, p), {500, 0});
  // The button is not pressed in this test; the empty coroutine just fills the callback, and the
  // row checks the resting face.
  auto* busy = place(new FutureButton({.key = "ThemeBusyButton", .child = new QLabel("Split"),
                                       .onPressed = []() -> QCoro::Task<> { co_return; }, .height = 60}, p),
                     {900, 600}, {100, 60});
  // One button is selected and one is not, so a single widget shows both looks. The green is
  // passed in by the caller and is no theme role, which is why the row for button 0 asks for the
  // text colour alone.
  auto* toggles = place(new IndividualToggleButtons({"1", "2"}, {}, QColor(0xFF2E7D32), 10, {.selectedIndex = 0}, p),
                        {700, 600});
  auto holder = std::make_shared<TextControllerHolder>();
  auto* keyboard = place(new VirtualKeyboard({.height = 300, .fontSize = 20}, holder, nullptr, p), {0, 400}, {1024, 300});
  // Finds a key when its row runs, after the theme change, so it works whether the keyboard
  // recolours its keys or builds new ones. A pointer taken earlier could be stale in the second
  // case.
  const auto firstKey = [&]() -> QWidget* {
    for (auto* key : keyboard->findChildren<QPushButton*>())
      if (key->objectName().startsWith("VirtualKeyboardKey-")) return key;
    return nullptr;
  };
  auto* preview = place(new OrderDetailPreview(nullptr, {}, p), {700, 300}, {200, 100});
  auto* clock = place(new ThreeSectionTimePicker([](QTime) {}, std::nullopt, 34, p), {700, 420});
  auto* spinner = place(new TimeSpinner(QTime(9, 30), 40, p), {700, 460}, {300, 120});

  // Must come after all the widgets are built. A widget made later would read the new colours at
  // once, and its row would pass even if it ignored theme changes.
  ThemeScope::set(&f.window, other);
  // Each row has a name and a check of its own, so a failure can be traced to one widget. Rows
  // that use pixelsOf read the drawn picture, and their thresholds lie well above zero so that a
  // few stray pixels of a similar colour are not enough.
  expectEachRowShows({
      {"text entry's field", [&] { return sheetHas(text->findChild<QLineEdit*>("TextInputField"),
                                                   {other.cardFillColor, other.textColor, other.primaryColor,
                                                    other.primaryColorDark}); }},
      {"bar tab's name field", [&] { return sheetHas(tab->field(), {other.cardFillColor, other.textColor, other.primaryColor}); }},
      {"custom item's name field", [&] { return sheetHas(item->nameField(), {other.cardFillColor, other.primaryColorDark,
                                                                             other.primaryColor}); }},
      {"confirm dialog's message", [&] { return sheetHas(confirm->findChild<QLabel*>("ConfirmDialogMessage"), {other.strongTextColor}); }},
      {"discount mode row", [&] { return sheetHas(discount->findChild<QWidget*>("DiscountSurchargeModeRow"),
                                                  {other.cardFillColor, other.primaryColor}); }},
      {"discount mode label", [&] { return sheetHas(discount->findChild<QLabel*>("DiscountSurchargeModeLabel"),
                                                    {other.colorScheme.onPrimary}); }},
      {"hand-held passcode's ground", [&] { return sheetHas(passcode, {other.cardFillColor}); }},
      {"powered-by mark", [&] { return pixelsOf(powered->findChild<QLabel*>("PoweredByBrelmPOSIcon"), other.primaryColor) > 20; }},
      {"guest entry's backspace", [&] {
         auto* back = guests->findChild<QAbstractButton*>("EnterGuestNumberBackspace");
         return back && pixelsOf(back, other.quietGlyphColor) > 20;
       }},
      {"number picker's next", [&] {
         // A kit button paints its face in the colours of its face style.
         auto* next = picker->findChild<Button*>("NumberPickerNext");
         // The null test comes first, so a missing button fails the row before faceStyle() is
         // called on it. Face and text are both compared, as a face that changed alone could leave
         // the label hard to read.
         return next && next->faceStyle().background == QColor::fromRgba(other.primaryColor) &&
                next->faceStyle().text == QColor::fromRgba(other.colorScheme.onPrimary);
       }},
      {"busy button's face", [&] { return sheetHas(busy, {other.primaryColor, other.colorScheme.onPrimary}); }},
      {"toggle buttons", [&] {
         // The unselected button takes both its ground and its text from the theme, so both are
         // asked for here.
         return sheetHas(toggles->findChild<QWidget*>("IndividualToggleButton_0"), {other.colorScheme.onPrimary}) &&
                sheetHas(toggles->findChild<QWidget*>("IndividualToggleButton_1"), {other.cardFillColor, other.strongTextColor});
       }},
      {"keyboard's keys", [&] { return sheetHas(firstKey(), {other.cardFillColor, other.strongTextColor}); }},
      {"order preview's ground", [&] {
         // The column lies inside the preview and has a ground of its own, so a change that
         // reached the outer widget alone would still leave the old colour on screen.
         return sheetHas(preview, {other.cardFillColor}) &&
                sheetHas(preview->findChild<QWidget*>("OrderDetailPreviewColumn"), {other.cardFillColor});
       }},
      {"time picker's box and period key", [&] {
         // The period key is a separate child, so it is asked for in addition to the box around
         // it.
         return sheetHas(clock, {other.cardFillColor, other.strongTextColor, other.primaryColor}) &&
                sheetHas(clock->findChild<QWidget*>("ThreeSectionTimePickerPeriod"), {other.cardFillColor, other.strongTextColor});
       }},
      {"time spinner's wheels", [&] {
         return sheetHas(spinner->findChild<QWidget*>("TimeSpinnerHour"), {other.cardFillColor, other.strongTextColor,
                                                                            other.primaryColor});
       }},
      {"switch's track when off", [&] { return pixelsOf(toggle, other.outlineColor) > 200; }},
  });
}

// The kit's plain controls, made with no colours of their own, show the new theme's roles: their
// defaults are roles, not fixed colours.
TEST(SharedWidgetsTheme, ControlsWithoutColoursOfTheirOwnTakeTheNewThemesRoles) {
  using theme_change::sheetHas;
  KitFrame f;
  QWidget* p = f.parent();
  const AppTheme other = sharedWidgetsTheme();
  // No colour is passed here or to the controls below. A default copied from the first theme as a
  // fixed colour would stay as it was and fail its row.
  auto* button = f.place(new Button({.key = "ThemePlainButton", .height = 60, .width = 120, .text = "Go"}, p), {0, 0});
  // Built disabled, since the veil and the disabled text colour are what its row looks for.
  auto* off = f.place(new SimpleButton("Off", {}, {.key = "ThemeOffButton", .isEnabled = false}, p), {140, 0});
  auto* key = f.place(new PinpadNumber(VirtualNumberKey::string("7"), {}, {.height = 60, .width = 60}, p), {260, 0});
  // A style is given but it sets just a font. The text colour is left out and must still come from
  // the theme, so a style without a colour may not switch the role off.
  auto* row = f.place(new LeftRightText("Tax", "$1.00", {.style = TextStyle{.font = QFont()}}, p), {340, 0}, {200, 30});
  auto* search = f.place(new InputBox({}, "Search", p), {0, 100});
  // The unit is set so that there is a unit box for the row to check.
  auto* amount = f.place(new NumberInputBox(new QLineEdit, {}, {.unit = "%"}, p), {300, 100});
  auto* stacked = f.place(new StackedButton({.key = "ThemeStacked", .children = {new QLabel("Tip")}, .onPressed = [] {}}, p),
                          {600, 100});
  // A fixed date keeps the field's text the same on whatever day the test runs.
  auto* date = f.place(new PopOverDatePicker(DateTime::fromFields(2026, 3, 14), {}, {}, p), {0, 200});
  // At one pixel per unit this place holds 300 × 280 = 84,000 pixels. The row's limit of 5,000 is
  // about 6 % of that, more than thin lines or text edges are likely to give, yet it leaves room
  // for the days' text and the header.
  auto* calendar = f.place(new ThemedCalendar(p), {0, 260}, {300, 280});

  // As in the test above, the change comes once all controls exist, so the rows show an update and
  // not a first build.
  ThemeScope::set(&f.window, other);
  expectEachRowShows({
      {"button's text", [&] { return button->faceStyle().text == QColor::fromRgba(other.colorScheme.onPrimary); }},
      {"switched-off button's face", [&] { return sheetHas(off, {other.disabledVeilColor, other.disabledTextColor}); }},
      {"number key's label", [&] { return key->labelColor() == QColor::fromRgba(other.colorScheme.onPrimary); }},
      {"row's texts", [&] {
         // Both labels are checked, because the left and the right text are separate widgets and
         // one could be missed.
         return sheetHas(row->leftLabel(), {other.strongTextColor}) && sheetHas(row->rightLabel(), {other.strongTextColor});
       }},
      {"search box's frame and field", [&] {
         // The frame and the field inside it are asked for different colours: the frame for the
         // primary colour, the field for the disabled text colour.
         return sheetHas(search, {other.cardFillColor, other.primaryColor}) &&
                sheetHas(search->field(), {other.cardFillColor, other.disabledTextColor});
       }},
      {"number box's frame and unit", [&] {
         return sheetHas(amount, {other.cardFillColor}) && sheetHas(amount->unitBox(), {other.strongTextColor});
       }},
      {"stacked button's text", [&] { return sheetHas(stacked, {other.strongTextColor}); }},
      {"date field's date", [&] {
         return sheetHas(date->findChild<QWidget*>("PopOverDatePickerText"), {other.strongTextColor});
       }},
      {"calendar's days", [&] { return pixelsOf(calendar, other.cardFillColor) > 5000; }},
  });
}

}  // namespace
