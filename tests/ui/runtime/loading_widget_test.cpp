/*
 * Shows the loading panel, the toast and the empty overlay through LoadingWidget's static calls
 * and reads the result back from the OverlayHost installed on an exposed window. The calls name no
 * window, so a Root, which installs the host, has to exist before the first of them. Taps are
 * judged by the click count of a button that fills the window below the host. The fake clock and
 * the screen sizes reach past a single widget, so the tests using them restore them through a
 * scoped object or by hand.
 */
#include "ui/runtime/loading_widget.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/async/fake_clock.h"

namespace {

// A root with one button under the overlay, as a front end's frame would have.
struct Root {
  QWidget window;
  QPushButton* button;
  OverlayHost* host;
  // Raised by a lambda that holds this Root's address, so the Root has to stay where it was built.
  int clicks = 0;
  Root() {
    window.resize(600, 400);
    button = new QPushButton("under", &window);
    // The button covers the whole window, so a tap that nothing above it takes raises the count
    // wherever it lands.
    button->setGeometry(0, 0, 600, 400);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    host = OverlayHost::install(&window);
    window.show();
    // A non-fatal check, because gtest's ASSERT macros return from the function and cannot stand
    // in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void tap() { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 20)); }
  // Clicks where the window would route it: the topmost widget at that point.
  void tapThrough() {
    // QTest hands the event straight to the widget it is given and does no hit test of its own, so
    // the receiver is looked up here. The point is then mapped from window to target coordinates.
    QWidget* target = window.childAt(QPoint(20, 20));
    if (!target) target = &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, QPoint(20, 20)));
  }
};

// The count adds up over the test: 1 after the unmasked tap, still 1 after the tap on the black
// mask, 2 once the dismissal has freed the page again.
TEST(LoadingWidget, MaskDecidesWhetherTapsReachThePage) {
  Root root;
  LoadingWidget::showLoading();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::loading);
  EXPECT_EQ(root.host->indicatorColor(), QColor("#056584"));
  EXPECT_TRUE(root.host->text().isEmpty());
  EXPECT_TRUE(root.host->hasShadow());
  root.tapThrough();
  EXPECT_EQ(root.clicks, 1) << "no mask: the page takes the tap";

  LoadingWidget::showLoading("Saving", AlertSink::MaskType::black, QColor(Qt::red));
  EXPECT_EQ(root.host->maskType(), AlertSink::MaskType::black);
  EXPECT_EQ(root.host->indicatorColor(), QColor(Qt::red));
  root.tapThrough();
  EXPECT_EQ(root.clicks, 1) << "black mask: the page takes no tap";
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::loading) << "a tap does not dismiss the panel";

  LoadingWidget::dismiss();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::nothing);
  root.tapThrough();
  EXPECT_EQ(root.clicks, 2);
}

// The empty overlay has no panel and no shadow yet still takes the tap. The later showLoading()
// passes no arguments, so shadow and colour must come back from the defaults, not carry over from
// the overlay.
TEST(LoadingWidget, EmptyOverlayBlocksAndLaterLoadingLooksNormalAgain) {
  Root root;
  LoadingWidget::showEmptyOverlay();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::emptyOverlay);
  EXPECT_FALSE(root.host->hasShadow());
  EXPECT_EQ(root.host->panel(), nullptr);
  root.tapThrough();
  EXPECT_EQ(root.clicks, 0);
  LoadingWidget::dismiss();
  LoadingWidget::showLoading();
  EXPECT_TRUE(root.host->hasShadow());
  EXPECT_EQ(root.host->indicatorColor(), QColor("#056584"));
  EXPECT_NE(root.host->findChild<QWidget*>("loadingIndicator"), nullptr);
  LoadingWidget::dismiss();
}

TEST(LoadingWidget, NewestWinsAndToastHidesItself) {
  // The toast's timeout runs on this clock, so 60 ms pass in two steps without waiting. Declared
  // before the Root, the clock outlives the host that uses it.
  FakeClock clock;
  ScopedClock installed(clock);
  Root root;
  QSignalSpy changes(root.host, &OverlayHost::changed);
  LoadingWidget::showLoading("busy", AlertSink::MaskType::clear);
  LoadingWidget::showMessage("Saved", 60);
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::toast);
  EXPECT_EQ(root.host->text(), "Saved");
  // Checked without running the event loop: the old panel must be out of the widget tree by the
  // time showMessage returns.
  EXPECT_EQ(root.host->findChild<QWidget*>("loadingPanel"), nullptr) << "the panel was replaced";
  EXPECT_FALSE(root.host->blocksInput()) << "toasts let taps through";
  // Both sides of the limit: at 59 ms the toast still stands, at 60 ms it is gone.
  clock.advance(59);
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::toast);
  clock.advance(1);
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::nothing);

  LoadingWidget::showLoading("busy");
  LoadingWidget::showMessage("centre", 4000, AlertSink::ToastPosition::center);
  EXPECT_EQ(root.host->position(), AlertSink::ToastPosition::center);
  EXPECT_EQ(root.host->durationMs(), 4000);
  const QWidget* toast = root.host->panel();
  ASSERT_NE(toast, nullptr);
  // The window is 400 high, so the toast's middle has to lie within 2 pixels of 200.
  EXPECT_NEAR(toast->geometry().center().y(), root.window.height() / 2, 2);
  LoadingWidget::dismiss();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::nothing) << "dismiss hides the toast";
  // Counted after the dismissal that hid the toast, so only a signal from the second, idle
  // dismissal could raise it.
  const auto before = changes.count();
  LoadingWidget::dismiss();
  EXPECT_EQ(changes.count(), before) << "dismiss with nothing shown changes nothing";
}

// The toast reads at the front end's body text size, in its design units: a screen half the
// design's size draws it half as large.
TEST(LoadingWidget, TheToastsTextIsSizedInDesignUnits) {
  // The sizes are shared by the whole program and the rows overwrite them, so they are kept here
  // and put back at the end if neither was empty.
  const QSizeF design = ScreenUtil::designSize();
  const QSizeF screen = ScreenUtil::screenSize();
  Root root;
  const int units = ThemeScope::metrics().bodyFontSize;
  const struct {
    QSizeF design;
    QSizeF screen;
    int pixels;
  } rows[] = {{{2048, 1536}, {2048, 1536}, units}, {{2048, 1536}, {1024, 768}, units / 2}, {{1080, 1920}, {1080, 1920}, units}};
  for (const auto& row : rows) {
    ScreenUtil::init(row.design, row.screen);
    LoadingWidget::showMessage("A staff member is on the way", 3000);
    const QWidget* toast = root.host->panel();
    ASSERT_NE(toast, nullptr);
    // The tolerance of one pixel absorbs rounding, for instance when an odd body size is halved by
    // the integer division in the second row.
    EXPECT_NEAR(toast->font().pixelSize(), row.pixels, 1) << row.screen.width();
    LoadingWidget::dismiss();
  }
  if (!design.isEmpty() && !screen.isEmpty()) ScreenUtil::init(design, screen);
}

TEST(LoadingWidget, ReloadUsesTheTranslatedTextOnABlackMask) {
  Root root;
  ASSERT_TRUE(Translations::instance().load());
  LoadingWidget::showReloadPOS();
  EXPECT_EQ(root.host->text(), i18n("reloadingPOS"));
  // Without this check a lookup that merely returned its key would satisfy the line above.
  EXPECT_NE(root.host->text(), "reloadingPOS");
  EXPECT_EQ(root.host->maskType(), AlertSink::MaskType::black);
  LoadingWidget::dismiss();
}

TEST(LoadingWidget, HostStaysAboveChildrenAddedLater) {
  Root root;
  LoadingWidget::showLoading("x", AlertSink::MaskType::clear);
  auto* late = new QLabel("late page", &root.window);
  late->setGeometry(0, 0, 600, 400);
  late->show();
  // Qt stacks a new child above its siblings. Events run here so that a host that raises itself
  // from the event loop has done so before the hit test.
  QCoreApplication::processEvents();
  EXPECT_EQ(root.window.childAt(QPoint(5, 5)), root.host);
  LoadingWidget::dismiss();
}

// A new theme reaches the overlay and a dialog's barrier already on screen: the loading panel's
// fill, text and shadow, the toast's pill and text, the black mask and the barrier's shade.
TEST(LoadingWidget, ANewThemeReachesTheOverlayAndTheBarrierOnScreen) {
  Root root;
  RouteTable table;
  table.add(RouteSpec::page("MainRoute", "/", namedPage));
  auto* nav = new Navigator(std::move(table), nullptr, &root.window);
  // The navigator covers only the left half of the 600 wide window, which leaves the right edge
  // free for sampling the mask without the barrier beneath it.
  nav->setGeometry(0, 0, 300, 400);
  nav->show();
  nav->start("/");
  auto* content = new QLabel("dialog");
  content->setFixedSize(100, 60);
  Outcome outcome;
  auto dialog = captureInto(nav->showDialog(content), &outcome);
  QWidget* barrier = nav->findChild<QWidget*>("dialogBarrier");
  ASSERT_NE(barrier, nullptr);
  LoadingWidget::showLoading("Saving", AlertSink::MaskType::black);
  // Looked up before the theme changes and used after it: the panel has to be restyled in place,
  // as a rebuilt one would leave this pointer behind.
  QWidget* panel = root.host->findChild<QWidget*>("loadingPanel");
  ASSERT_NE(panel, nullptr);

  AppTheme other;
  other.cardFillColor = 0xFFFCE4EC;
  other.busyIndicatorColor = 0xFF8E24AA;
  other.raisedShadowColor = 0x5A1B5E20;
  other.loadingVeilColor = 0x80FF0000;
  other.toastFillColor = 0xE60D47A1;
  other.toastTextColor = 0xFFFFF59D;
  other.barrierColor = 0xFF00FF00;
  ThemeScope::set(&root.window, other);
  // Writes a colour the way the style sheets are expected to spell it: 0xE60D47A1 becomes
  // "rgba(13, 71, 161, 230)". fromRgba keeps the alpha, which QColor's plain constructor from a
  // QRgb drops.
  const auto css = [](quint32 argb) {
    const QColor c = QColor::fromRgba(argb);
    return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
  };
  const auto sheetHas = [&](const QWidget* w, quint32 colour) { return w && w->styleSheet().contains(css(colour)); };
  // The mask is painted over the whole root; the loading panel sits in its middle, the barrier
  // fills the navigator under the overlay.
  const auto hostPixel = [&](QPoint at) { return root.window.grab().toImage().pixelColor(at); };
  // The order matters: the barrier's row dismisses the loading panel, so the rows that read the
  // panel must come first, and the toast's row last.
  const struct {
    const char* name;
    std::function<bool()> shows;
  } rows[] = {
      {"loading panel's fill", [&] { return sheetHas(panel, other.cardFillColor); }},
      {"loading panel's text", [&] { return sheetHas(panel->findChild<QLabel*>("loadingText"), other.busyIndicatorColor); }},
      {"loading panel's shadow", [&] {
         auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(panel->graphicsEffect());
         return shadow && shadow->color() == QColor::fromRgba(other.raisedShadowColor);
       }},
      {"black mask over the page", [&] {
         // Over the window's own grey: red at half opacity shows as a reddish pixel.
         const QColor c = hostPixel(QPoint(590, 10));
         // Over a grey of 240, for example, the half opaque red gives about 247 red against 120
         // green and blue, well past the margin of 60.
         return c.red() > c.green() + 60 && c.red() > c.blue() + 60;
       }},
      {"dialog's barrier", [&] {
         // The mask has to go first, since its red would lift this pixel above the limit of 60.
         // The point lies in the navigator's bottom left corner, away from the dialog.
         LoadingWidget::dismiss();
         const QColor c = hostPixel(QPoint(5, 395));
         return c.green() > 200 && c.red() < 60 && c.blue() < 60;
       }},
      {"toast", [&] {
         // The condition may be polled many times, so the toast is shown only when none is up. Its
         // long duration keeps it there while polling goes on.
         if (root.host->shown() != OverlayHost::Shown::toast) LoadingWidget::showMessage("Saved", 60000);
         return sheetHas(root.host->panel(), other.toastFillColor) && sheetHas(root.host->panel(), other.toastTextColor);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(waitFor(row.shows));
  }
  LoadingWidget::dismiss();
  nav->pop();
  ThemeScope::set(&root.window, AppTheme());
}

}  // namespace
