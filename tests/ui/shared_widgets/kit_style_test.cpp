#include "ui/shared_widgets/kit_style.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/future_button.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "ui/shared_widgets/round_key.h"
#include "ui/shared_widgets/stacked_button.h"

namespace {

// The controls that draw in the primary colour by default are recoloured, once built, when the
// theme moves on: none keeps the colour it was built with.
TEST(KitTheme, ControlsAlreadyDrawnFollowAThemeChange) {
  KitFrame f;
  const QColor before = AppTheme::color(kitTheme().primaryColor);
  const QColor after(0xC0, 0x39, 0x2B);
  const struct {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
  } rows[] = {
      {"raised button", [](QWidget* p) { return new Button({.height = 60, .width = 160, .onPressed = [] {}, .radius = 8, .text = "Pay"}, p); }},
      {"simple button with a primary label",
       [](QWidget* p) {
         return new SimpleButton("Cash", [] {}, {.backgroundColor = Qt::white, .border = {.radius = 4, .color = Qt::black},
                                                 .fontSize = 40, .width = 160, .height = 60}, p);
       }},
      {"primary button", [](QWidget* p) { return new PrimaryColorButton({.text = "OK", .width = 160, .height = 60, .onPressed = [] {}}, p); }},
      {"icon and text button",
       [](QWidget* p) {
         return new BrelmIconTextButton({.icon = 0xF35A, .onPressed = [] {}, .iconFontSize = 40, .text = "Stay",
                                         .backgroundColor = Qt::white, .width = 160, .height = 60, .borderWidth = 3}, p);
       }},
      {"busy button", [](QWidget* p) { return new FutureButton({.child = new QLabel("Split"), .onPressed = []() -> QCoro::Task<> { co_return; }, .height = 60}, p); }},
      {"pad key", [](QWidget* p) { return new PinpadNumber(VirtualNumberKey::string("7"), {}, {.height = 60, .width = 60}, p); }},
      {"round key", [](QWidget* p) { return new RoundKey({.label = "1", .size = 60}, p); }},
      {"dialog card's title band",
       [](QWidget* p) {
         auto* card = new DialogCard({.title = "Notice", .titleHeight = 50, .width = 200}, p);
         card->setFixedHeight(90);
         return card;
       }},
      {"search field's outline", [](QWidget* p) { return new InputBox({}, "Search", p); }},
  };
  QList<QWidget*> built;
  int y = 10;
  for (const auto& row : rows) {
    QWidget* w = f.place(row.make(f.parent()), {10, y});
    w->setObjectName(row.name);
    built.append(w);
    y += w->height() + 6;
  }
  for (QWidget* w : built) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_GT(pixelsNear(w->grab().toImage(), before, 6), 40) << "drawn in the primary colour";
  }
  screenshot(&f.window, "kit_theme_before");
  AppTheme red = kitTheme();
  red.primaryColor = after.rgba();
  ThemeScope::set(&f.window, red);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  for (QWidget* w : built) {
    SCOPED_TRACE(w->objectName().toStdString());
    const QImage shot = w->grab().toImage();
    EXPECT_GT(pixelsNear(shot, after, 6), 40) << "the new primary colour";
    EXPECT_LT(pixelsNear(shot, before, 6), 10) << "none of the old one";
  }
  screenshot(&f.window, "kit_theme_after");
}

}  // namespace
