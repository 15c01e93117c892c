/*
 * Types amounts on the number pad and checks the text shown, the amount handed back and the
 * backspace glyph's colour after a theme change. The fixture stores the hand-held mode before it
 * shows the view, then awaits the answer in a spawned coroutine. An answer has two levels: the
 * outer optional says that the view has closed, the inner one holds the amount, or nothing after a
 * click outside.
 */
#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "local_storage/local_storage.h"
#include "utils/async/spawn.h"
#include "utils/sp_utils.h"
#include "ui/shared_widgets/kit_test_support.h"

namespace {

using Answer = std::optional<std::optional<double>>;

// The answer is shared with the waiter: a view a test leaves open is answered when its
// navigator goes, after the test's own state is gone.
QCoro::Task<> keepAmount(Navigator* nav, std::shared_ptr<Answer> out) {
  // Assigning the awaited optional whole fills the outer level even when no amount came, so a
  // waiting test sees a dismissal as an answer.
  const std::optional<double> amount = co_await NumberInputView::show(nav);
  *out = amount;
}

struct Handheld {
  KitFrame f{{360, 640}, {720, 1280}};
  // Declared after the frame and so destroyed before it; the coroutine's own share keeps the
  // answer alive while the navigator goes.
  std::shared_ptr<Answer> answer = std::make_shared<Answer>();
  Answer& result = *answer;
  NumberInputView* view = nullptr;
  Handheld() {
    SpUtil::getInstance();  // the preferences are open in a running terminal
    EXPECT_TRUE(LocalStorage::setPosMode("handpos"));
    spawn(keepAmount(f.nav, answer), nullptr);
    QCoreApplication::processEvents();
    view = f.nav->findChild<NumberInputView*>();
  }
  // The mode is a stored preference that outlives this object, so it is set back for the tests
  // that follow.
  ~Handheld() { EXPECT_TRUE(LocalStorage::setPosMode("pos")); }
  void key(const QString& k) { tap(view, k == "<" ? QString("NumberInputViewBackspace") : "PinpadNumber-" + k); }
  QString shown() const { return view->findChild<QLineEdit*>("NumberInputViewField")->text(); }
};

TEST(NumberInputView, KeysTypeCashRegisterStyle) {
  // Digits enter from the right as cents: 5, 3, 00 makes 5300, shown as $ 53.00. Backspace then
  // takes one digit, not the whole 00, leaving 530.
  const struct {
    QStringList keys;
    const char* shown;
  } rows[] = {{{}, "$ 0.00"},
              {{"5", "3", "00"}, "$ 53.00"},
              {{"5", "3", "00", "<"}, "$ 5.30"},
              {{"1", "00", "00"}, "$ 100.00"},
              {{"<"}, "$ 0.00"},
              {{"1", "2", "3", "4", "5", "6"}, "$ 1,234.56"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    Handheld h;
    ASSERT_NE(h.view, nullptr);
    for (const QString& k : row.keys) h.key(k);
    EXPECT_EQ(h.shown(), row.shown);
  }
}

TEST(NumberInputView, RefusesTheThirteenthWholeDigit) {
  NumberInputView view;
  // Thirteen nines fill eleven whole digits and two decimals; the fourteenth press leaves the text
  // as it is.
  for (int i = 0; i < 14; ++i) view.press("9");
  EXPECT_EQ(view.text(), "$ 99,999,999,999.99");
}

TEST(NumberInputView, ConfirmHandsBackTheAmountAndOutsideHandsBackNothing) {
  {
    Handheld h;
    const QImage shot = screenshot(&h.f.window, "price_entry_view");
    EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 3000) << "the digit keys";
    tap(h.view, "NumberInputViewConfirm");
    ASSERT_TRUE(waitFor([&] { return h.result.has_value(); }));
    EXPECT_EQ(*h.result, 0.0) << "confirming at once gives 0";
  }
  {
    Handheld h;
    h.key("1");
    h.key("2");
    h.key("5");
    tap(h.view, "NumberInputViewConfirm");
    ASSERT_TRUE(waitFor([&] { return h.result.has_value(); }));
    EXPECT_DOUBLE_EQ(**h.result, 1.25);
  }
  {
    Handheld h;
    h.key("7");
    QWidget* barrier = h.view->parentWidget();
    // The click goes to the view's parent, near its corner and clear of the view itself.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(waitFor([&] { return h.result.has_value(); }));
    EXPECT_FALSE(h.result->has_value());
  }
}

// A new theme reaches the pad already on screen: the backspace glyph takes the new text colour
// on primary.
TEST(NumberInputView, ANewThemeRecoloursTheBackspaceGlyph) {
  Handheld h;
  ASSERT_NE(h.view, nullptr);
  auto* glyph = h.view->findChild<QLabel*>("NumberInputViewBackspaceGlyph");
  ASSERT_NE(glyph, nullptr);
  AppTheme other = kitTheme();
  other.colorScheme.onPrimary = 0xFFFFEB3B;
  // Counts nearly opaque pixels within 6 steps of the colour on each channel, which leaves out the
  // faint edges. White and the new colour lie 196 apart in blue, so no pixel counts for both.
  const auto inks = [&](quint32 colour) {
    // The glyph as the label shows it (a grab would add the label's palette ground around it).
    const QImage shot = glyph->pixmap().toImage();
    int near = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        const QColor want = QColor::fromRgba(colour);
        if (c.alpha() > 200 && qAbs(c.red() - want.red()) <= 6 && qAbs(c.green() - want.green()) <= 6 &&
            qAbs(c.blue() - want.blue()) <= 6)
          ++near;
      }
    return near;
  };
  ASSERT_GT(inks(kitTheme().colorScheme.onPrimary), 10) << "the default theme's white glyph";
  ThemeScope::set(&h.f.window, other);
  EXPECT_TRUE(waitFor([&] { return inks(other.colorScheme.onPrimary) > 10; }));
  EXPECT_EQ(inks(kitTheme().colorScheme.onPrimary), 0);
}

}  // namespace
