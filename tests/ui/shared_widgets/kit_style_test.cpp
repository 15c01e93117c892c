#include "ui/shared_widgets/kit_style.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <string>

#include "local_storage/local_storage.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/future_button.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/left_right_text.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "ui/shared_widgets/number_picker.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/round_key.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/sp_utils.h"

namespace {

using KitStyle::Ink;

// The controls that draw in a colour of the theme by default are recoloured, once built, when the
// theme moves on: none keeps the colour it was built with. A row names the colour it looks for
// and, for a control inside a larger one, the part whose picture is looked at.
TEST(KitTheme, ControlsAlreadyDrawnFollowAThemeChange) {
  KitFrame f;
  SpUtil::getInstance();  // the preferences are open in a running terminal
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));  // the discount dialog's preset column
  DiscountSurchargeView::setSources({});
  AppTheme red = kitTheme();
  red.primaryColor = QColor(0xC0, 0x39, 0x2B).rgba();
  red.primaryColorLight = QColor(0xF6, 0xD5, 0xD1).rgba();
  red.primaryColorDark = QColor(0x5B, 0x1A, 0x12).rgba();
  red.selectionColor = QColor(0x1F, 0x5F, 0x2A).rgba();
  red.textColor = QColor(0x6A, 0x1B, 0x9A).rgba();
  red.mutedTextColor = QColor(0x8E, 0x44, 0xAD).rgba();
  red.cardFillColor = QColor(0xFF, 0xF3, 0xE0).rgba();
  red.dividerColor = QColor(0x3E, 0x27, 0x23).rgba();
  red.dangerColor = QColor(0x88, 0x0E, 0x4F).rgba();
  const struct {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    Ink ink = Ink::primary;
    const char* part = nullptr;  // the object name of the part looked at; none: the whole control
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
      {"date field's outline", [](QWidget* p) { return new PopOverDatePicker(std::nullopt, {}, {.width = 200}, p); }},
      {"date pop-over's clear button",
       [](QWidget* p) {
         auto* picker = new PopOverDatePicker(std::nullopt, {}, {.width = 200, .showClearButton = true}, p);
         picker->openPopOver();
         return picker;
       },
       Ink::primary, "PopOverDatePickerClear"},
      {"payment row without a colour", [](QWidget* p) { return new PaymentInfoText("Total", "$12.50", true, std::nullopt, 40, p); },
       Ink::selection},
      {"label row without a style",
       [](QWidget* p) {
         auto* row = new LeftRightText("Weight of the whole order", "1.25 lb", {}, p);
         row->setFixedWidth(300);
         return row;
       },
       Ink::text},
      {"confirm dialog's yes", [](QWidget* p) { return new ConfirmDialog("Void", "Void this order?", p); }, Ink::primary,
       "ConfirmDialogYes"},
      {"dashed line without a colour",
       [](QWidget* p) {
         auto* line = new DashedLine(6, {}, {0, 8, 0, 8}, p);
         line->setFixedWidth(200);
         return line;
       },
       Ink::mutedText},
      {"number picker's number", [](QWidget* p) { return new NumberPicker("Guests", 1, 24, p); }, Ink::primaryLight,
       "NumberPicketButton_1"},
      {"number picker's next", [](QWidget* p) { return new NumberPicker("Guests", 1, 24, p); }, Ink::primary,
       "NumberPickerNext"},
      {"discount dialog's preset",
       [](QWidget* p) {
         return new DiscountSurchargeView({}, {DiscountPreset{.name = "Happy Hour", .rate = 10}}, "orderDiscount", p);
       },
       Ink::primaryLight, "DiscountSurchargePresetButton"},
      {"discount dialog's pad key", [](QWidget* p) { return new DiscountSurchargeView({}, {}, "orderDiscount", p); },
       Ink::primaryLight, "PinpadNumber-7"},
      {"discount dialog's mode switch", [](QWidget* p) { return new DiscountSurchargeView({}, {}, "orderDiscount", p); },
       Ink::primary, "DiscountSurchargeModeSwitch"},
      {"guest entry's confirm", [](QWidget* p) { return new EnterGuestNumber(p); }, Ink::primaryDark,
       "EnterGuestNumberConfirm"},
      {"price entry's confirm", [](QWidget* p) { return new NumberInputView("enterNewPrice", NumberType::price, p); },
       Ink::primaryDark, "NumberInputViewConfirm"},
      {"hand-held passcode's enter", [](QWidget* p) { return new PasscodeWidget(false, p); }, Ink::primaryDark,
       "passcodeEnter"},
      {"card", [](QWidget* p) {
         auto* card = new QWidget(p);
         card->setFixedSize(160, 40);
         KitStyle::cardFill(card);
         return card;
       }, Ink::cardFill},
      {"danger face", [](QWidget* p) {
         auto* face = new QWidget(p);
         face->setFixedSize(160, 40);
         KitStyle::fill(face, Ink::cardFill);
         KitStyle::fill(face, Ink::danger);  // a second call changes the role
         return face;
       }, Ink::danger},
      {"divider", [](QWidget* p) {
         QWidget* line = KitStyle::divider(Qt::Horizontal, p);
         line->setFixedWidth(200);
         return line;
       }, Ink::divider},
      {"filled list", [](QWidget* p) {
         auto* area = new QScrollArea(p);
         area->setFixedSize(160, 60);
         auto* content = new QWidget;
         content->setFixedSize(150, 50);
         area->setWidget(content);
         KitStyle::filledScroll(area);
         return area;
       }, Ink::cardFill},
      {"frame", [](QWidget* p) {
         auto* box = new QWidget(p);
         box->setFixedSize(160, 40);
         KitStyle::frame(box, {.fill = Ink::cardFill, .border = Ink::primary, .radius = 4});
         return box;
       }, Ink::cardFill},
      {"frame's rule on one side", [](QWidget* p) {
         auto* box = new QWidget(p);
         box->setFixedSize(160, 40);
         KitStyle::frame(box, {.fill = std::nullopt, .border = Ink::danger, .borderWidth = 4, .borderEdges = Qt::BottomEdge});
         return box;
       }, Ink::danger},
      {"painted frame", [](QWidget* p) {
         auto* box = new QWidget(p);
         box->setFixedSize(160, 40);
         KitStyle::paintedFrame(box, {.fill = Ink::cardFill, .border = Ink::primary, .radius = 4});
         return box;
       }, Ink::cardFill},
      {"painted frame's outline", [](QWidget* p) {
         auto* box = new QWidget(p);
         box->setFixedSize(160, 40);
         KitStyle::paintedFrame(box, {.fill = Ink::cardFill, .border = Ink::danger, .borderWidth = 3, .radius = 4});
         return box;
       }, Ink::danger},
      {"painted frame's rule on one side", [](QWidget* p) {
         auto* box = new QWidget(p);
         box->setFixedSize(160, 40);
         KitStyle::paintedFrame(box, {.fill = std::nullopt, .border = Ink::danger, .borderWidth = 4, .borderEdges = Qt::BottomEdge});
         return box;
       }, Ink::danger},
      {"painted field's entry", [](QWidget* p) {
         auto* field = new QLineEdit("8888", p);
         field->setFixedSize(200, 60);
         field->setFont(KitStyle::boldFont(kitTheme(), 40));
         KitStyle::paintedFrame(field, {.fill = Ink::cardFill, .border = Ink::primary, .radius = 4, .text = Ink::selection});
         return field;
       }, Ink::selection},
      {"palette text", [](QWidget* p) {
         auto* label = new QLabel("Void", p);
         label->setFont(KitStyle::boldFont(kitTheme(), 40));
         KitStyle::paletteText(label, Ink::text);
         KitStyle::paletteText(label, Ink::danger);  // a second call changes the colour
         return label;
       }, Ink::danger},
      {"swatch", [](QWidget* p) {
         auto* square = new QLabel(p);
         square->setFixedSize(40, 40);
         KitStyle::swatch(square, [](const AppTheme& theme) { return KitStyle::ink(theme, Ink::primaryDark); }, 3);
         return square;
       }, Ink::primaryDark},
      {"flat text button", [](QWidget* p) {
         auto* button = new QPushButton("Void", p);
         button->setFont(KitStyle::boldFont(kitTheme(), 40));
         KitStyle::flatTextButton(button, Ink::danger);
         return button;
       }, Ink::danger},
      {"frame's fill worked out from the theme", [](QWidget* p) {
         auto* box = new QWidget(p);
         box->setFixedSize(160, 40);
         KitStyle::frame(box, {.fillColour = [](const AppTheme& theme) { return KitStyle::ink(theme, Ink::primaryDark); }});
         return box;
       }, Ink::primaryDark},
      {"frame's outline and text worked out from the theme", [](QWidget* p) {
         auto* button = new QPushButton("Void", p);
         button->setFont(KitStyle::boldFont(kitTheme(), 40));
         const auto danger = [](const AppTheme& theme) { return KitStyle::ink(theme, Ink::danger); };
         KitStyle::frame(button, {.fill = std::nullopt, .borderWidth = 4, .borderEdges = Qt::BottomEdge,
                                  .borderColour = danger, .textColour = danger});
         return button;
       }, Ink::danger},
      {"simple button's theme inks", [](QWidget* p) {
         return new SimpleButton("Void", [] {}, {.border = {.radius = 4, .width = 3, .ink = Ink::danger}, .fontSize = 40,
                                                 .width = 160, .height = 60, .backgroundInk = Ink::cardFill,
                                                 .foregroundInk = Ink::danger}, p);
       }, Ink::danger},
  };
  struct Probe {
    QString name;
    QWidget* shown;
    Ink ink;
  };
  QList<Probe> probes;
  int y = 10;
  for (const auto& row : rows) {
    QWidget* w = f.place(row.make(f.parent()), {10, y});
    y += std::min(w->height(), 200) + 6;
    QWidget* shown = w;
    if (row.part) shown = w->findChild<QWidget*>(row.part);
    if (!shown) ADD_FAILURE() << row.name << ": no part " << row.part;
    else probes.append({row.name, shown, row.ink});
  }
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.name.toStdString());
    EXPECT_GT(pixelsNear(probe.shown->grab().toImage(), KitStyle::ink(kitTheme(), probe.ink), 6), 40)
        << "drawn in the theme's colour";
  }
  screenshot(&f.window, "kit_theme_before");
  ThemeScope::set(&f.window, red);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.name.toStdString());
    const QImage shot = probe.shown->grab().toImage();
    EXPECT_GT(pixelsNear(shot, KitStyle::ink(red, probe.ink), 6), 40) << "the new colour";
    EXPECT_LT(pixelsNear(shot, KitStyle::ink(kitTheme(), probe.ink), 6), 10) << "none of the old one";
  }
  screenshot(&f.window, "kit_theme_after");
  for (const Probe& probe : probes)
    if (probe.shown->window() != &f.window) screenshot(probe.shown->window(), "kit_theme_after_pop_over");
}

// A frame names its own widget only: a frame inside another keeps its own fill and takes no text
// colour from the outer one, and a label given a theme text colour first keeps the frame's fill
// after a theme change (the frame's sheet is its one sheet).
TEST(KitTheme, AFrameIsItsWidgetsOwnLook) {
  KitFrame f;
  auto* outer = f.place(new QWidget(f.parent()), {10, 10}, {300, 120});
  KitStyle::frame(outer, {.fill = Ink::primaryLight, .text = Ink::danger});
  auto* inner = new QLabel("Void", outer);
  inner->setFont(KitStyle::boldFont(kitTheme(), 40));
  inner->setGeometry(10, 10, 200, 60);
  KitStyle::frame(inner, {.fill = Ink::cardFill});
  auto* tag = new QLabel("NEW", outer);
  tag->setFont(KitStyle::boldFont(kitTheme(), 30));
  tag->setGeometry(220, 10, 70, 60);
  KitStyle::inkText(tag, Ink::text);
  KitStyle::frame(tag, {.fill = Ink::primary, .text = Ink::onPrimary});
  inner->show();
  tag->show();
  QCoreApplication::processEvents();
  const QImage before = inner->grab().toImage();
  EXPECT_GT(pixelsNear(before, KitStyle::ink(kitTheme(), Ink::cardFill), 2), 2000) << "the inner frame's own fill";
  EXPECT_LT(pixelsNear(before, KitStyle::ink(kitTheme(), Ink::danger), 30), 5) << "no text colour of the outer frame";
  AppTheme other = kitTheme();
  other.primaryColor = QColor(0x8E, 0x24, 0xAA).rgba();
  ThemeScope::set(&f.window, other);
  EXPECT_TRUE(waitFor([&] { return pixelsNear(tag->grab().toImage(), QColor(0x8E, 0x24, 0xAA), 2) > 1000; }))
      << "the tag keeps its frame's fill, in the new colour";
  ThemeScope::set(&f.window, kitTheme());
}

// A filled widget keeps its role's colour when an ancestor's sheet is set again (a frame's next
// look, a theme change): a sheet set on an ancestor hands its descendants the toolkit's palette.
TEST(KitTheme, AFillOutlastsAnAncestorsNewSheet) {
  KitFrame f;
  auto* area = f.place(new QScrollArea(f.parent()), {10, 10}, {200, 120});
  auto* content = new QWidget;
  content->setFixedSize(180, 100);
  area->setWidget(content);
  KitStyle::frame(area, {.fill = Ink::cardFill});
  KitStyle::fill(content, Ink::danger);
  QCoreApplication::processEvents();
  KitStyle::frame(area, {.fill = Ink::primaryLight, .border = Ink::primary});
  QCoreApplication::processEvents();
  EXPECT_EQ(content->palette().color(QPalette::Window), KitStyle::ink(kitTheme(), Ink::danger));
  EXPECT_GT(pixelsNear(content->grab().toImage(), KitStyle::ink(kitTheme(), Ink::danger), 2), 10000);
}

// A text colour or a frame without a sheet: the text colour outlasts an ancestor's sheet set
// again, replaces a theme text colour given through a sheet, and a painted frame sits under the
// widget's own text.
TEST(KitTheme, APaletteTextOutlastsAnAncestorsNewSheetAndReplacesASheetInk) {
  KitFrame f;
  auto* outer = f.place(new QWidget(f.parent()), {10, 10}, {300, 140});
  KitStyle::frame(outer, {.fill = Ink::cardFill});
  auto* label = new QLabel("Void", outer);
  label->setFont(KitStyle::boldFont(kitTheme(), 40));
  label->setGeometry(10, 10, 200, 60);
  KitStyle::inkText(label, Ink::primary);
  KitStyle::paletteText(label, Ink::danger);
  KitStyle::paintedFrame(label, {.fill = Ink::primaryLight, .border = Ink::primary, .radius = 6});
  label->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(label->styleSheet().isEmpty()) << "the sheet of the theme ink went";
  const QImage shot = label->grab().toImage();
  EXPECT_GT(pixelsNear(shot, KitStyle::ink(kitTheme(), Ink::danger), 6), 200) << "the text over the frame";
  EXPECT_GT(pixelsNear(shot, KitStyle::ink(kitTheme(), Ink::primaryLight), 2), 4000) << "the frame's fill under it";
  EXPECT_LT(pixelsNear(shot, KitStyle::ink(kitTheme(), Ink::primary), 30), 800) << "the old ink is gone; the outline stays thin";
  // A new theme once the label is shown, then the ancestor's sheet set again: the toolkit gives
  // the label back the palette it had when it was first shown.
  AppTheme other = kitTheme();
  other.dangerColor = QColor(0x1B, 0x5E, 0x20).rgba();
  ThemeScope::set(&f.window, other);
  ASSERT_TRUE(waitFor([&] { return label->palette().color(QPalette::WindowText) == QColor(0x1B, 0x5E, 0x20); }));
  KitStyle::frame(outer, {.fill = Ink::primaryLight, .border = Ink::primary});
  QCoreApplication::processEvents();
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x1B, 0x5E, 0x20)) << "the new theme's colour stays";
  ThemeScope::set(&f.window, kitTheme());
}

// The order boards read their status colours from the theme through one function; a status
// without a role takes the board's own colour.
TEST(KitTheme, OrderStatusColoursComeFromTheTheme) {
  AppTheme theme = kitTheme();
  theme.orderOpenColor = 0xFF010203;
  theme.orderPaidColor = 0xFF040506;
  theme.orderVoidColor = 0xFF070809;
  theme.orderCombinedColor = 0xFF0A0B0C;
  const QColor otherwise(Qt::red);
  const struct {
    const char* status;
    QColor expected;
  } rows[] = {
      {"open", QColor(0x01, 0x02, 0x03)},   {"paid", QColor(0x04, 0x05, 0x06)},
      {"void", QColor(0x07, 0x08, 0x09)},   {"combined", QColor(0x0A, 0x0B, 0x0C)},
      {"", otherwise},                      {"Open", otherwise},
      {"partialVoid", otherwise},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.status);
    EXPECT_EQ(KitStyle::orderStatusColor(theme, row.status, otherwise), row.expected);
  }
  // The defaults are the landscape boards' colours.
  EXPECT_EQ(KitStyle::orderStatusColor(AppTheme{}, "open", otherwise), QColor(207, 221, 41));
  EXPECT_EQ(KitStyle::orderStatusColor(AppTheme{}, "void", otherwise), QColor(85, 153, 174));
}

// Each root names its front end; its table of lengths is the current one while it is the newest
// root, and the one before it comes back when it goes.
TEST(KitTheme, TheFrontEndOnScreenGivesTheTableOfLengths) {
  int changes = 0;  // outlives the frame, whose going is a change too
  KitFrame f;
  ThemeScope::set(&f.window, kitTheme(), FrontEnd::landscape);
  EXPECT_EQ(ThemeScope::metrics().designSize, QSizeF(2048, 1536));
  const int landscapeTitle = ThemeScope::metrics().dialogTitleHeight;
  QObject::connect(&ThemeScope::instance(), &ThemeScope::changed, &f.window, [&] { ++changes; });
  {
    QWidget handheld;
    ThemeScope::set(&handheld, kitTheme(), FrontEnd::handheld);
    EXPECT_EQ(changes, 1) << "the same theme on another front end is a change";
    EXPECT_EQ(ThemeScope::frontEnd(), FrontEnd::handheld);
    EXPECT_EQ(ThemeScope::metrics().designSize, QSizeF(720, 1280));
    EXPECT_GT(ThemeScope::metrics().rowHeight, 0);
    EXPECT_NE(ThemeScope::metrics().dialogTitleHeight, landscapeTitle);
    // A root that publishes a new theme without naming its front end keeps it.
    AppTheme other = kitTheme();
    other.primaryColor = 0xFF123456;
    ThemeScope::set(&handheld, other);
    EXPECT_EQ(ThemeScope::frontEnd(), FrontEnd::handheld);
  }
  EXPECT_EQ(ThemeScope::frontEnd(), FrontEnd::landscape);
  EXPECT_EQ(ThemeScope::metrics().dialogTitleHeight, landscapeTitle);
  EXPECT_EQ(changes, 3);
  const struct {
    const char* mode;
    FrontEnd frontEnd;
  } modes[] = {{"pos", FrontEnd::landscape}, {"handpos", FrontEnd::handheld}, {"kiosk", FrontEnd::kiosk},
               {"tablet_order", FrontEnd::tablet}, {"", FrontEnd::landscape}};
  for (const auto& row : modes) {
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(FrontEndMetrics::frontEndOfMode(row.mode), row.frontEnd);
  }
  for (FrontEnd each : {FrontEnd::landscape, FrontEnd::handheld, FrontEnd::kiosk, FrontEnd::tablet,
                        FrontEnd::customerDisplay, FrontEnd::presentationDisplay}) {
    const FrontEndMetrics& m = FrontEndMetrics::of(each);
    EXPECT_FALSE(m.designSize.isEmpty());
    EXPECT_GT(m.dialogTitleHeight, 0);
    EXPECT_GT(m.buttonHeight, 0);
  }
}

}  // namespace

namespace {

// The shaded card as painted directly: the shade, then the card over it.
void directShadedCard(QPainter& p, const QRectF& card, double radius, const QColor& fill, const QColor& shade,
                      double drop) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawRoundedRect(card.translated(0, drop), radius, radius);
  p.setBrush(fill);
  p.drawRoundedRect(card, radius, radius);
  p.restore();
}

// A page of varied colours, so that a face blended wrongly over it shows.
QImage variedPage(QSize size) {
  QImage page(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) page.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) * 3 % 256));
  return page;
}

int largestChannelDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

}  // namespace

// A shaded card copied from its kept face shows what the card painted directly shows (within a
// level of rounding) wherever it is and whatever its shade's drop, upwards too; two cards of one
// size in other colours each show their own (a face kept for the wrong colours or drop would
// show); under a scale it is painted directly, exactly.
TEST(KitStyleTest, AShadedCardFromItsKeptFaceShowsWhatItsDirectPaintingShows) {
  const QSize size(420, 560);
  const QColor shade(0, 0, 0, 40);
  struct Case {
    QRect card;
    double drop;
    QColor fill;
  };
  for (const Case& c : {Case{QRect(10, 20, 300, 400), 2.5, QColor(255, 255, 255)}, Case{QRect(41, 73, 300, 400), 2.5, QColor(200, 30, 40)},
                        Case{QRect(41, 73, 300, 400), -3.25, QColor(200, 30, 40)}, Case{QRect(5, 9, 300, 400), 0.0, QColor(20, 60, 200, 180)}}) {
    SCOPED_TRACE(c.fill.name(QColor::HexArgb).toStdString() + " drop " + std::to_string(c.drop));
    QImage kept = variedPage(size), direct = variedPage(size);
    {
      QPainter p(&kept);
      p.setRenderHint(QPainter::SmoothPixmapTransform);  // as a page paints its pictures; the copy is plain
      KitStyle::paintShadedCard(p, c.card, 20, c.fill, shade, c.drop);
    }
    {
      QPainter p(&direct);
      directShadedCard(p, QRectF(c.card), 20, c.fill, shade, c.drop);
    }
    EXPECT_LE(largestChannelDifference(kept, direct), 1);
  }
  QImage scaled = variedPage(size), direct = variedPage(size);
  {
    QPainter p(&scaled);
    p.scale(1.25, 1.25);
    KitStyle::paintShadedCard(p, QRect(10, 20, 300, 400), 20, QColor(255, 255, 255), shade, 2.5);
  }
  {
    QPainter p(&direct);
    p.scale(1.25, 1.25);
    directShadedCard(p, QRectF(10, 20, 300, 400), 20, QColor(255, 255, 255), shade, 2.5);
  }
  EXPECT_EQ(largestChannelDifference(scaled, direct), 0);
}

// The kit's filled and clear scroll areas colour the area and its content, never the scroll
// bars: those stay the screens' slim bar without arrow buttons, its handle at the very top.
TEST(KitStyleScroll, TheFilledAndClearAreasKeepTheScreensScrollBar) {
  const struct {
    const char* name;
    std::function<void(QScrollArea*)> style;
  } rows[] = {
      {"filled", [](QScrollArea* area) { KitStyle::filledScroll(area); }},
      {"clear", [](QScrollArea* area) { KitStyle::clearScroll(area); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    KitFrame frame;
    auto* area = frame.place(new QScrollArea, {20, 20}, {200, 300});
    auto* tall = new QWidget;
    tall->setFixedSize(180, 1600);
    area->setWidget(tall);
    row.style(area);
    QCoreApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.orientation = Qt::Vertical;
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.pageStep = bar->pageStep();
    o.singleStep = bar->singleStep();
    o.subControls = QStyle::SC_All;
    QStyle* style = bar->style();
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar).top(), 0)
        << "no arrow above the handle";
  }
}
