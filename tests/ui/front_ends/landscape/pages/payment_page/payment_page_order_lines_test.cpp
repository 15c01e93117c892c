// The order lines of the payment page: the plain layout of the column (rows placed at a width,
// heights kept, what a point lies on) and the painted list in the left pane of the page.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_test_support.h"

#include <QScrollBar>
#include <QWheelEvent>

#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_lines.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace {

// The row style of the page in the kit's family at fixed lengths, independent of the screen.
PaymentPageLinesStyle _linesStyle() {
  const AppTheme theme;
  PaymentPageLinesStyle style;
  style.fonts[PaymentPageLinesStyle::bold] = KitStyle::boldFont(theme, 14);
  style.fonts[PaymentPageLinesStyle::plain] = KitStyle::font(theme, 14);
  style.fonts[PaymentPageLinesStyle::small] = KitStyle::font(theme, 10);
  style.fonts[PaymentPageLinesStyle::noteFont] = KitStyle::boldFont(theme, 10);
  style.quantity = style.fonts[PaymentPageLinesStyle::bold];
  style.quantity.setUnderline(true);
  style.heading = KitStyle::font(theme, 16, QFont::DemiBold);
  style.headingHeight = 60;
  style.notePrefix = "note: ";
  return style;
}

int _wrappedHeight(const QFont& font, const QString& text, int width) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text).height();
}

// Two seats: the shared one with a sent line (a note, a request and a modifier with a note of
// its own) and a break line; seat 1 with a line and a discount of a long name.
Json _linesOrder(qint64 firstQuantity = 1) {
  Json sent = _payLine("d1", firstQuantity, 6.5, "sent");
  sent["note"] = "no ice";
  sent["specialRequestList"] = Json::array({Json{{"id", "r1"}, {"name", "No Onion"}, {"price", 0}}});
  sent["modifierList"] = Json::array({Json{{"id", "m1"}, {"name", "Extra Egg"}, {"price", 1.0}, {"quantity", 1}, {"note", "soft"}}});
  Json rule = _payLine("b1", 1, 0);
  rule["breakLine"] = true;
  Json named = _payLine("d2", 2, 9.0);
  named["discountList"] = Json::array(
      {Json{{"name", "Lunch deal for the hand-pulled noodles in slow-cooked beef broth with pickled greens"}, {"amount", 2.0}}});
  Json order = _payOrder("o1");
  order["seatList"] = Json::array({_paySeat(0, Json::array({sent, rule})), _paySeat(1, Json::array({named}))});
  return order;
}

PaymentPageOrderLayout _laidOut(const Json& order, int width) {
  PaymentPageOrderLayout layout;
  layout.setStyle(_linesStyle());
  const Order::Ptr read = Order::fromJson(order);
  layout.setOrder(read.get(), 1, false);
  layout.layout(width);
  return layout;
}

}  // namespace

// The column top to bottom: a heading per seat of an order of several seats, then each line's
// rows, every row as high as its tallest column plus the pads (none above a sub-item), a note
// 12 below its text, the indents of the sub-lines, the quantity, text and amount columns at 13,
// 59 and 20 % inside the pads, and a break line as a rule 2 high.
TEST(PaymentPageOrderLayout, RowsStandTopToBottomAtTheHeightsOfTheirWrappedTexts) {
  const PaymentPageLinesStyle style = _linesStyle();
  PaymentPageOrderLayout layout = _laidOut(_linesOrder(), 340);
  ASSERT_EQ(layout.seats().size(), 2);
  EXPECT_EQ(layout.seats()[0].heading, "Shared");
  EXPECT_EQ(layout.seats()[1].heading, "Seat 1");
  EXPECT_EQ(layout.seats()[0].headingRect, QRect(0, 0, 340, 60));
  ASSERT_EQ(layout.lineCount(), 3);

  // Everything stands edge to edge, down to the column's height.
  int y = 0;
  for (qsizetype s = 0; s < layout.seats().size(); ++s) {
    const PaymentPageOrderSeat& seat = layout.seats()[s];
    EXPECT_EQ(seat.headingRect.top(), y);
    y += seat.headingRect.height();
    for (qsizetype i = seat.firstLine; i < seat.firstLine + seat.lineCount; ++i) {
      SCOPED_TRACE(layout.line(i).lineId().toStdString());
      EXPECT_EQ(layout.line(i).rect().top(), y);
      int rowTop = y;
      for (qsizetype r = 0; r < layout.line(i).placed().size(); ++r) {
        EXPECT_EQ(layout.rowRect(i, r).top(), rowTop) << "row " << r;
        rowTop += layout.rowRect(i, r).height();
      }
      EXPECT_EQ(rowTop, layout.line(i).rect().bottom() + 1);
      y = rowTop;
    }
  }
  EXPECT_EQ(layout.height(), y);

  const PaymentPageOrderDetail::Columns columns = PaymentPageOrderDetail::columnsOf(340, 12);
  EXPECT_EQ(columns.left, 12);
  EXPECT_EQ(columns.leftWidth, 41);
  EXPECT_EQ(columns.middle, 53);
  EXPECT_EQ(columns.middleWidth, 187);
  EXPECT_EQ(columns.right + columns.rightWidth, 328) << "the amount ends at the pad";

  const PaymentPageOrderDetail& sent = layout.line(layout.lineIndex("d1"));
  ASSERT_EQ(sent.rows().size(), 4);  // the line, its request, the modifier and the modifier's note
  const struct {
    const char* name;
    int row;
    int topPad;   // the centre text's distance from the row's top
    int indent;   // the centre text's distance from the text column
    QFont font;
  } rows[] = {{"the item's own row", 0, 12, 0, style.fonts[PaymentPageLinesStyle::bold]},
              {"its request, a sub-item", 1, 0, 12, style.fonts[PaymentPageLinesStyle::plain]},
              {"its modifier, a sub-item", 2, 0, 12, style.fonts[PaymentPageLinesStyle::plain]},
              {"the modifier's note, small, with space above", 3, 12, 12, style.fonts[PaymentPageLinesStyle::small]}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const PaymentPageOrderDetail::Placed& at = sent.placed()[row.row];
    EXPECT_EQ(at.center.top() - at.area.top(), row.topPad);
    EXPECT_EQ(at.center.left(), columns.middle + row.indent);
    EXPECT_EQ(at.center.height(), _wrappedHeight(row.font, sent.rows()[row.row].center, at.center.width()));
    const int tallest = std::max({at.left.bottom(), at.center.bottom(), at.note.isNull() ? 0 : at.note.bottom(), at.right.bottom()});
    EXPECT_EQ(at.area.bottom(), tallest + 12) << "the pad below the tallest column";
  }
  const PaymentPageOrderDetail::Placed& own = sent.placed()[0];
  EXPECT_EQ(own.note.top(), own.center.bottom() + 1 + 12) << "the line's note 12 below its name";
  EXPECT_EQ(own.note.height(), _wrappedHeight(style.fonts[PaymentPageLinesStyle::noteFont], "note: no ice", own.note.width()));
  EXPECT_EQ(own.right.right(), columns.right + columns.rightWidth - 1);

  const PaymentPageOrderDetail& rule = layout.line(layout.lineIndex("b1"));
  EXPECT_TRUE(rule.isBreakLine());
  EXPECT_EQ(rule.height(), 2);

  // The discount's long name wraps in its column, and its row (a sub-item) grows with it.
  const PaymentPageOrderDetail& named = layout.line(layout.lineIndex("d2"));
  const PaymentPageOrderDetail::Placed& discount = named.placed()[1];
  EXPECT_GE(discount.center.height(), 2 * QFontMetrics(style.fonts[PaymentPageLinesStyle::plain]).lineSpacing());
  EXPECT_EQ(discount.area.height(), discount.center.height() + 12);
  EXPECT_EQ(named.rows()[1].right, "-$2.00");
}

// A newer order whose lines read the same keeps their measured rows (nothing is measured
// again); a line that reads otherwise is measured anew and the others keep theirs; a new width
// lays every line out again, and a width laid out before finds its heights kept.
TEST(PaymentPageOrderLayout, ALineThatReadsTheSameKeepsItsMeasuredLayout) {
  PaymentPageOrderLayout layout = _laidOut(_linesOrder(), 340);
  const qsizetype measured = layout.heights().measured();
  EXPECT_GT(measured, 0);
  const PaymentPageOrderDetail* first = &layout.line(0);
  const PaymentPageOrderDetail* named = &layout.line(2);

  const Order::Ptr again = Order::fromJson(_linesOrder());
  layout.setOrder(again.get(), 1, false);
  layout.layout(340);
  EXPECT_EQ(layout.heights().measured(), measured) << "the same texts at the same width";
  EXPECT_EQ(&layout.line(0), first);
  EXPECT_EQ(&layout.line(2), named);

  const Order::Ptr more = Order::fromJson(_linesOrder(3));
  layout.setOrder(more.get(), 1, false);
  layout.layout(340);
  EXPECT_EQ(layout.line(0).rows()[0].left, "3");
  EXPECT_NE(&layout.line(0), first) << "a line that reads otherwise is made anew";
  EXPECT_EQ(&layout.line(2), named) << "the others keep theirs";
  EXPECT_EQ(layout.heights().measured(), measured + 1) << "only the new quantity is measured";

  const int discountAt340 = layout.line(2).placed()[1].center.height();
  layout.layout(500);
  EXPECT_EQ(layout.line(2).laidOutWidth(), 500);
  const qsizetype wider = layout.heights().measured();
  EXPECT_GT(wider, measured + 1);
  EXPECT_LT(layout.line(2).placed()[1].center.height(), discountAt340) << "fewer wrapped lines when wider";
  layout.layout(340);
  EXPECT_EQ(layout.heights().measured(), wider) << "the heights at 340 are kept";

  // Another font measures everything again.
  PaymentPageLinesStyle bigger = _linesStyle();
  bigger.fonts[PaymentPageLinesStyle::bold] = KitStyle::boldFont(AppTheme(), 20);
  layout.setStyle(bigger);
  EXPECT_FALSE(layout.isLaidOut());
  layout.layout(340);
  EXPECT_GT(layout.heights().measured(), wider);
}

// What a point of the column lies on: a seat's heading, a row of a line, or nothing (beside or
// below the column).
TEST(PaymentPageOrderLayout, APointFindsTheHeadingOrTheRowUnderIt) {
  const PaymentPageOrderLayout layout = _laidOut(_linesOrder(), 340);
  using Hit = PaymentPageOrderLayout::Hit;
  const qsizetype sent = layout.lineIndex("d1"), rule = layout.lineIndex("b1"), named = layout.lineIndex("d2");
  const struct {
    const char* name;
    QPoint at;
    Hit hit;
  } points[] = {
      {"the shared seat's heading", layout.seats()[0].headingRect.center(), {Hit::seatHeading, 0, -1, -1}},
      {"seat 1's heading", layout.seats()[1].headingRect.center(), {Hit::seatHeading, 1, -1, -1}},
      {"the sent line's own row", layout.rowRect(sent, 0).center(), {Hit::lineRow, 0, sent, 0}},
      {"the top edge of its modifier", layout.rowRect(sent, 2).topLeft(), {Hit::lineRow, 0, sent, 2}},
      {"the bottom edge of its modifier's note", layout.rowRect(sent, 3).bottomRight(), {Hit::lineRow, 0, sent, 3}},
      {"the break line", layout.rowRect(rule, 0).center(), {Hit::lineRow, 0, rule, 0}},
      {"the discount of seat 1's line", layout.rowRect(named, 1).center(), {Hit::lineRow, 1, named, 1}},
      {"below the column", QPoint(10, layout.height() + 5), {}},
      {"beside the column", QPoint(345, 10), {}},
      {"above it", QPoint(10, -1), {}},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.name);
    EXPECT_EQ(layout.hitAt(point.at), point.hit);
  }
  EXPECT_TRUE(layout.rowRect(named, 5).isNull());
  EXPECT_TRUE(layout.rowRect(7, 0).isNull());
  EXPECT_EQ(layout.lineIndex("nope"), -1);
}

// The list on the page paints each row as the order reads: a sent row on the sent grey, a new one
// on the surface colour; it follows a newer order, the send-time setting, the language, a new
// theme and a new width.
TEST_F(PaymentPageTest, TheLinesArePaintedAsTheOrderReadsAndFollowItsChanges) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  Json order = _payOrder("o1");
  order["seatList"][0]["detailsList"].push_back(_payLine("d3", 1, 4.0));
  openPayment(order);
  PaymentPageOrderLines* lines = page()->left()->lines();
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(waitFor([&] { return lines->layout().lineCount() == 3; }));
  EXPECT_EQ(lines->layout().width(), lines->viewport()->width());
  const auto fillAt = [&](const QString& lineId) {
    const PaymentPageOrderLayout& layout = lines->layout();
    const QRect row = lines->toViewport(layout.rowRect(layout.lineIndex(lineId), 0));
    // Beside the amount, where no text is drawn.
    return lines->viewport()->grab().toImage().pixelColor(row.right() - 2, row.top() + 2);
  };
  EXPECT_EQ(fillAt("d1"), KitStyle::ink(KitStyle::Ink::quietFill)) << "a sent line's fill";
  EXPECT_EQ(fillAt("d1"), QColor(0xF2, 0xF4, 0xF5)) << "the default theme's";
  EXPECT_EQ(fillAt("d3"), AppTheme::color(ThemeScope::current().colorScheme.surface));
  const qsizetype d3 = lines->layout().lineIndex("d3");
  EXPECT_EQ(lines->hitAt(lines->toViewport(lines->layout().rowRect(d3, 0)).center()).line, d3);

  // A newer order: the changed line reads its new amount.
  Json changed = order;
  changed["seatList"][0]["detailsList"][2]["subtotalAmount"] = 9.0;
  putOrderOnScreen(changed);
  ASSERT_TRUE(waitFor([&] {
    const PaymentPageOrderLayout& layout = lines->layout();
    return layout.lineIndex("d3") >= 0 && layout.line(layout.lineIndex("d3")).rows()[0].right == "$9.00";
  }));

  // The send times shown by the terminal settings: the line on hold says so, under its name.
  PosTerminalGeneralSettingOrder shown = PosTerminalSettings::read()->state().generalSetting.order;
  shown.showSendTime = true;
  Json held = changed;
  held["seatList"][0]["detailsList"][2]["sendStatus"] = "hold";
  putOrderOnScreen(held);
  settle(50);
  EXPECT_TRUE(lines->layout().line(lines->layout().lineIndex("d3")).rows()[0].sendText.isEmpty()) << "not shown yet";
  PosTerminalSettings::read()->setGeneralSettingOrder(shown);
  ASSERT_TRUE(waitFor([&] {
    const PaymentPageOrderLayout& layout = lines->layout();
    return layout.lineIndex("d3") >= 0 && layout.line(layout.lineIndex("d3")).rows()[0].sendText == "Hold";
  }));
  const PaymentPageOrderDetail::Placed& hold = lines->layout().line(lines->layout().lineIndex("d3")).placed()[0];
  EXPECT_EQ(hold.send.top(), hold.center.bottom() + 1 + 12);
  PosTerminalSettings::read()->discardEdits();
  ASSERT_TRUE(waitFor([&] { return lines->layout().line(lines->layout().lineIndex("d3")).rows()[0].sendText.isEmpty(); }));

  // Another language: its word for the notes.
  Translations::instance().setLocale("zh-Hans");
  settle(50);
  EXPECT_EQ(lines->layout().style().notePrefix, i18n("note") + ": ");
  EXPECT_NE(lines->layout().style().notePrefix, "Note: ");
  Translations::instance().setLocale("en_US");
  settle(50);
  EXPECT_EQ(lines->layout().style().notePrefix, "Note: ");

  // A new theme: the new surface colour.
  AppTheme other = ThemeUtils::getPosTheme();
  other.colorScheme.surface = QColor(0xFA, 0xF0, 0xE6).rgba();
  ThemeScope::set(root, other);
  settle(50);
  EXPECT_EQ(fillAt("d3"), QColor(0xFA, 0xF0, 0xE6));
  ThemeScope::set(root, ThemeUtils::getPosTheme());
  settle(50);

  // A new width: the rows laid out again at it.
  const int before = lines->layout().width();
  page()->left()->setFixedWidth(page()->left()->width() + 80);
  settle(50);
  ASSERT_TRUE(waitFor([&] { return lines->layout().width() == lines->viewport()->width(); }));
  EXPECT_EQ(lines->layout().width(), before + 80);
  EXPECT_EQ(lines->layout().line(0).laidOutWidth(), before + 80);
  EXPECT_EQ(lines->layout().rowRect(0, 0).width(), before + 80);
}

// An order taller than the pane: the scroll bar shows, the rows stand beside it, and the wheel
// brings the last line into view.
TEST_F(PaymentPageTest, ALongOrderScrollsToItsLastLine) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  Json order = _payOrder("o1");
  Json many = Json::array();
  for (int i = 0; i < 40; ++i) many.push_back(_payLine("l" + QString::number(i), 1, 2.0 + i));
  order["seatList"][0]["detailsList"] = many;
  openPayment(order);
  PaymentPageOrderLines* lines = page()->left()->lines();
  ASSERT_TRUE(waitFor([&] { return lines->verticalScrollBar()->isVisible(); }));
  pump();
  const PaymentPageOrderLayout& layout = lines->layout();
  EXPECT_EQ(layout.width(), lines->viewport()->width()) << "beside the bar";
  EXPECT_GT(layout.height(), lines->viewport()->height());
  const qsizetype last = layout.lineIndex("l39");
  ASSERT_GE(last, 0);
  EXPECT_FALSE(lines->viewport()->rect().intersects(lines->toViewport(layout.rowRect(last, 0))));

  for (int turn = 0; turn < 200 && lines->verticalScrollBar()->value() < lines->verticalScrollBar()->maximum(); ++turn) {
    const QPointF at = lines->viewport()->rect().center();
    QWheelEvent wheel(at, lines->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lines->viewport(), &wheel);
  }
  EXPECT_EQ(lines->verticalScrollBar()->value(), lines->verticalScrollBar()->maximum());
  const QRect shown = lines->toViewport(layout.rowRect(last, 0));
  EXPECT_TRUE(lines->viewport()->rect().contains(shown)) << shown.top() << " in " << lines->viewport()->height();
  EXPECT_EQ(lines->hitAt(shown.center()).line, last);
  screenshot(window.get(), "payment_page_long_order");
}

// The order leaves the screen (the page shows nothing) and comes back: the body shows again,
// with its lines.
TEST_F(PaymentPageTest, TheBodyHidesWithoutAnOrderAndShowsWhenItComesBack) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  openPayment(_payOrder("o1"));
  QWidget* body = page()->findChild<QWidget*>("PaymentPageBody");
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(waitFor([&] { return body->isVisible(); }));
  EXPECT_EQ(page()->left()->lines()->layout().lineCount(), 2);

  TakingOrder::read()->updateState(nullptr, true);
  ASSERT_TRUE(waitFor([&] { return !body->isVisible(); }));

  Json back = _payOrder("o1");
  back["seatList"][0]["detailsList"].push_back(_payLine("d3", 1, 4.0));
  putOrderOnScreen(back);
  ASSERT_TRUE(waitFor([&] { return body->isVisible(); }));
  ASSERT_TRUE(waitFor([&] { return page()->left()->lines()->layout().lineCount() == 3; }));
  EXPECT_TRUE(page()->left()->lines()->isVisible());
}
