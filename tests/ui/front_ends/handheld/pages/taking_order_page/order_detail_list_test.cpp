// The hand-held's line list as it is drawn and tapped: what each card paints where (the quantity
// square's colour, the modifier and discount lines, the combo boxes, the break line), that a sent
// line is drawn like one not sent, that the rows follow a new width, and which taps reach what.
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_test_support.h"

#include <QScreen>

#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/math_utils.h"

namespace {

class HandheldLineListTest : public HandheldTakingOrderTest {
 protected:
  static Json line(const char* id, qint64 item, qint64 quantity, double subtotal, const char* status = "new") {
    return Json{{"id", id}, {"menuItemID", item}, {"quantity", quantity}, {"subtotalAmount", subtotal},
                {"breakLine", false}, {"sendStatus", status}, {"orderType", "stay"}};
  }
  static Json withModifier(Json l) {
    l["modifierList"] = Json::array({{{"modifierItemID", 2022}, {"quantity", 2}, {"totalAmount", 3.0}}});
    return l;
  }
  // An order of three seats on screen: a sent and a new line that read alike, a line with a
  // discount, a combo, a break line; a seat without lines; the list opened from the order's bar.
  OrderDetailList* openList() {
    if (!openTakingOrder()) return nullptr;
    Json discounted = line("x1", 1001, 2, 13.9);
    discounted["discountList"] = Json::array({{{"name", "Staff"}, {"amount", 1.5}}});
    Json combo = line("c1", 1111, 1, 20.0);
    combo["comboDetailsList"] = Json::array({{{"menuItemID", 1006}, {"quantity", 1}, {"subtotalAmount", 1.5},
                                              {"modifierList", Json::array({{{"modifierItemID", 2004}, {"quantity", 1}, {"totalAmount", 0.0}}})}}});
    Json rule = line("b1", 0, 1, 0);
    rule["breakLine"] = true;
    Json order = FakeStoreServer::newOrder("o1");
    order["orderType"] = "stay";
    order["orderNumber"] = "17";
    order["seatList"] = Json::array(
        {{{"seat", 0}, {"detailsList", Json::array({withModifier(line("s1", 1006, 1, 8.5, "sent")), withModifier(line("u1", 1006, 1, 8.5)),
                                                    discounted})}},
         {{"seat", 1}, {"detailsList", Json::array({combo, rule})}},
         {{"seat", 2}, {"detailsList", Json::array()}}});
    TakingOrder::read()->updateState(Order::fromJson(order));
    SeatNumber::read()->setState(0);
    click(takingPage()->bottom()->summary());
    settle(400);
    OrderDetailList* list = takingPage()->bottom()->list();
    list->rebuildNow();
    pump();
    return list;
  }
  // The list's viewport as painted now, with the rectangle of the content shown first.
  static QImage shown(OrderDetailList* list, const QRect& content) {
    list->ensureVisible(content);
    pump();
    return list->viewport()->grab().toImage();
  }
  // The colour an ink leaves over a fill.
  static QColor over(KitStyle::Ink ink, KitStyle::Ink fill) {
    const QColor fg = KitStyle::ink(ink), bg = KitStyle::ink(fill);
    const double a = fg.alphaF();
    const auto blend = [a](int f, int b) { return int(f * a + b * (1 - a) + 0.5); };
    return QColor(blend(fg.red(), bg.red()), blend(fg.green(), bg.green()), blend(fg.blue(), bg.blue()));
  }
  static int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  }
  // Whether the pixel at a point of the content is the ink over the fill.
  static bool drawnAt(OrderDetailList* list, const QImage& image, QPoint content, KitStyle::Ink ink,
                      KitStyle::Ink fill = KitStyle::Ink::cardFill) {
    const QColor c = image.pixelColor(list->toViewport(content));
    const bool same = distance(c, over(ink, fill)) <= 3;
    if (!same) ADD_FAILURE() << "drawn " << c.name().toStdString() << ", the ink gives " << over(ink, fill).name().toStdString();
    return same;
  }
  // Whether some pixel in the rectangle of the content is drawn in the ink over the fill (the
  // strokes of a text).
  static bool inkIn(OrderDetailList* list, const QImage& image, const QRect& content, KitStyle::Ink ink, KitStyle::Ink fill) {
    const QColor want = over(ink, fill);
    const QRect area = list->toViewport(content) & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (distance(image.pixelColor(x, y), want) <= 24) return true;
    return false;
  }
};

// Each card paints its parts where the list says: the square in the primary colour (orange for a
// combo), the modifier under the name in the sub-item ink, a discount in red, the price at the
// card's right edge, a combo item's box indented under its card, a break line's rule in the
// selection colour. A sent line is drawn exactly like the same line not yet sent.
TEST_F(HandheldLineListTest, TheCardsPaintTheirPartsWhereTheListPlacesThem) {
  OrderDetailList* list = openList();
  ASSERT_NE(list, nullptr);
  auto* sent = list->rowOf("s1");
  auto* fresh = list->rowOf("u1");
  auto* discounted = list->rowOf("x1");
  auto* combo = list->rowOf("c1");
  auto* rule = list->rowOf("b1");
  ASSERT_TRUE(sent && fresh && discounted && combo && rule);

  // The modifier row of a card: under the name, aligned with it, inside the card.
  ASSERT_EQ(sent->texts().size(), 2);
  const QRect name = sent->textRect(0), modifier = sent->textRect(1);
  EXPECT_GT(modifier.top(), name.bottom()) << "the modifier is under the name";
  EXPECT_EQ(modifier.left(), name.left());
  EXPECT_TRUE(sent->cardRect().contains(modifier)) << "inside the card";
  EXPECT_GT(modifier.left(), sent->badgeRect().right()) << "right of the quantity square";
  EXPECT_LT(modifier.right(), sent->priceRect().left()) << "left of the price";
  EXPECT_EQ(sent->cardRect().right() - sent->priceRect().right(), wi(8)) << "the price at the card's right edge";

  QImage image = shown(list, sent->geometry());
  EXPECT_TRUE(inkIn(list, image, modifier, KitStyle::Ink::secondaryText, KitStyle::Ink::primaryLight)) << "the modifier's text";
  EXPECT_FALSE(inkIn(list, image, modifier, KitStyle::Ink::danger, KitStyle::Ink::primaryLight));
  EXPECT_TRUE(inkIn(list, image, name, KitStyle::Ink::primaryDark, KitStyle::Ink::primaryLight)) << "the name's text";
  EXPECT_TRUE(inkIn(list, image, sent->priceRect(), KitStyle::Ink::primaryDark, KitStyle::Ink::primaryLight));
  const QRect badge = sent->badgeRect();
  EXPECT_TRUE(drawnAt(list, image, {badge.center().x(), badge.top() + 2}, KitStyle::Ink::primary, KitStyle::Ink::primaryLight))
      << "a plain line's square";
  EXPECT_TRUE(drawnAt(list, image, sent->cardRect().topLeft() + QPoint(3, 3), KitStyle::Ink::primaryLight)) << "the card's fill";
  EXPECT_TRUE(drawnAt(list, image, sent->cardRect().topLeft() + QPoint(sent->cardRect().width() / 2, 0), KitStyle::Ink::outline,
                      KitStyle::Ink::primaryLight))
      << "the card's border";

  // Sent or not, the line reads the same: the two cards' pictures are equal.
  const QRect both = sent->geometry().united(fresh->geometry());
  image = shown(list, both);
  const QImage sentPicture = image.copy(list->toViewport(sent->geometry()));
  const QImage freshPicture = image.copy(list->toViewport(fresh->geometry()));
  ASSERT_FALSE(sentPicture.isNull());
  EXPECT_EQ(sentPicture, freshPicture) << "the list marks no sent line";

  image = shown(list, discounted->geometry());
  ASSERT_EQ(discounted->texts().value(1), "Staff: -" + MathUtils::currencyFormat(1.5));
  EXPECT_TRUE(inkIn(list, image, discounted->textRect(1), KitStyle::Ink::danger, KitStyle::Ink::primaryLight)) << "a discount in red";
  EXPECT_TRUE(inkIn(list, image, list->rowOf("x1")->badgeRect(), KitStyle::Ink::onPrimary, KitStyle::Ink::primary)) << "the quantity 2";

  image = shown(list, combo->geometry());
  const QRect comboBadge = combo->badgeRect();
  EXPECT_TRUE(drawnAt(list, image, {comboBadge.center().x(), comboBadge.top() + 2}, KitStyle::Ink::accent, KitStyle::Ink::primaryLight))
      << "a combo's square";
  ASSERT_EQ(combo->comboRects().size(), 1);
  const QRect box = combo->comboRects()[0];
  EXPECT_GT(box.left(), combo->cardRect().left()) << "the combo item's box is indented";
  EXPECT_EQ(box.top(), combo->cardRect().bottom() + 1) << "right under its card";
  ASSERT_EQ(combo->texts().size(), 3);
  EXPECT_EQ(combo->texts()[1], "Edamame");
  EXPECT_TRUE(box.contains(combo->textRect(1)) && box.contains(combo->textRect(2))) << "its text and modifier in its box";
  EXPECT_TRUE(inkIn(list, image, box, KitStyle::Ink::accent, KitStyle::Ink::cardFill)) << "the combo item's added price";

  image = shown(list, rule->geometry());
  const QRect ruleRect = rule->geometry();
  EXPECT_TRUE(drawnAt(list, image, ruleRect.center(), KitStyle::Ink::selection)) << "the break line's rule";
  EXPECT_TRUE(rule->texts().isEmpty());

  // The bars and the empty seat: the current seat dark, the others light; the note of the seat
  // without lines.
  const auto bars = list->seatHeaders();
  ASSERT_EQ(bars.size(), 3);
  image = shown(list, bars[0]->geometry());
  EXPECT_TRUE(drawnAt(list, image, bars[0]->geometry().topLeft() + QPoint(4, 4), KitStyle::Ink::primaryDark)) << "the current seat";
  image = shown(list, bars[1]->geometry());
  EXPECT_TRUE(drawnAt(list, image, bars[1]->geometry().topLeft() + QPoint(4, 4), KitStyle::Ink::primaryLight)) << "another seat";
  ASSERT_EQ(list->emptySeatRects().size(), 1);
  EXPECT_GT(list->emptySeatRects()[0].top(), bars[2]->geometry().bottom());

  // The page at the hand-held's size with the combo and break line in view.
  list->ensureVisible(combo->geometry());
  screenshot(window.get(), "handheld_order_line_list_painted");


  // A new width lays every row out again: the price stays at the card's right edge, the name
  // never under it.
  auto* narrow = new OrderDetailList(true, window.get());
  narrow->setGeometry(0, 0, 720, 600);
  narrow->show();
  pump();
  narrow->rebuildNow();
  const int wideRight = narrow->rowOf("s1")->cardRect().right();

  // Another theme paints every row again in its colours (the rows themselves are kept): read
  // from the window as it is on the screen, not drawn afresh.
  narrow->raise();
  pump();
  handpos::OrderDetailListRow* kept = narrow->rowOf("s1");
  const QPoint fill = narrow->viewport()->mapTo(window.get(), narrow->toViewport(kept->cardRect().topLeft() + QPoint(3, 3)));
  const auto onScreen = [&] { return window->screen()->grabWindow(window->winId()).toImage().pixelColor(fill); };
  ASSERT_EQ(onScreen(), KitStyle::ink(KitStyle::Ink::primaryLight));
  AppTheme other = ThemeScope::current();
  other.primaryColorLight = kitTheme().primaryColorLight;
  ASSERT_NE(AppTheme::color(other.primaryColorLight), KitStyle::ink(KitStyle::Ink::primaryLight));
  ThemeScope::set(window.get(), other);
  pump();
  EXPECT_EQ(narrow->rowOf("s1"), kept) << "the row is kept";
  EXPECT_EQ(onScreen(), AppTheme::color(other.primaryColorLight)) << "in the new colour";

  narrow->resize(360, 600);
  pump();
  const auto* card = narrow->rowOf("s1");
  EXPECT_LT(card->cardRect().right(), wideRight);
  EXPECT_LT(card->cardRect().right(), 360);
  EXPECT_EQ(card->cardRect().right() - card->priceRect().right(), wi(8));
  EXPECT_LT(card->textRect(0).right(), card->priceRect().left());
  delete narrow;
}

// The list paints again only what a newer answer changed; what is on the screen after each
// answer is what the list draws afresh: a quantity changed, a line deleted, a line added, another
// seat chosen, a line moved to another seat, a language switched; a locale switched gives the
// cards their words in it.
TEST_F(HandheldLineListTest, TheScreenShowsEachNewerAnswerAsTheListDrawsIt) {
  ASSERT_NE(openList(), nullptr);
  // A list of its own over the page (the page itself is built anew when the locale changes).
  auto* list = new OrderDetailList(true, window.get());
  list->setGeometry(0, 0, 720, 1280);
  list->show();
  list->raise();
  pump();
  Json order = TakingOrder::read()->state()->toJson();
  const struct {
    const char* what;
    std::function<void()> change;
    bool answer = true;  // whether a newer answer of the store server follows the change
  } answers[] = {
      {"a quantity changed (and to go)", [&] {
         order["seatList"][0]["detailsList"][1]["quantity"] = 3;
         order["seatList"][0]["detailsList"][1]["orderType"] = "to go";
       }},
      {"a line deleted", [&] { order["seatList"][0]["detailsList"][0]["deletedBy"] = "Sam"; }},
      {"a line added", [&] { order["seatList"][0]["detailsList"].push_back(line("n1", 1001, 1, 6.95)); }},
      {"another seat chosen", [&] { SeatNumber::read()->setState(1); }, false},
      {"a line moved to another seat", [&] {
         order["seatList"][1]["detailsList"].push_back(order["seatList"][0]["detailsList"][2]);
         order["seatList"][0]["detailsList"].erase(2);
       }},
      {"the language switched", [&] { LanguageCode::read()->setState(2); }, false},
      {"the locale switched", [&] { ASSERT_TRUE(Translations::instance().setLocale("es-MX")); }, false},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    answer.change();
    if (answer.answer) TakingOrder::read()->updateState(Order::fromJson(order));
    pump();
    const QSize seen = list->viewport()->size();
    const QRect area(list->viewport()->mapTo(window.get(), QPoint()), seen);
    const QImage onScreen =
        window->screen()->grabWindow(window->winId()).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = list->viewport()->grab().toImage().copy(QRect(QPoint(), seen)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), drawn.size());
    QRect differ;
    for (int y = 0; y < onScreen.height(); ++y)
      for (int x = 0; x < onScreen.width(); ++x)
        if (onScreen.pixel(x, y) != drawn.pixel(x, y)) differ |= QRect(x, y, 1, 1);
    EXPECT_TRUE(differ.isNull()) << "the screen differs from the list's drawing in " << differ.x() << "," << differ.y() << " "
                                 << differ.width() << "x" << differ.height();
    ASSERT_NE(list->rowOf("u1"), nullptr);
    EXPECT_EQ(list->rowOf("u1")->texts().value(0),
              handpos::OrderDetailTexts::orderDetailName(*list->rowOf("u1")->line(), LanguageCode::read()->state()));
    EXPECT_EQ(list->rowOf("u1")->texts().value(1), i18n("togo"));
  }
  EXPECT_NE(i18n("togo"), "To Go") << "the words of another locale";
  Translations::instance().setLocale("en_US");
  delete list;
}

// Which taps reach what: a line anywhere in its row (card, price, margin, combo box) selects it
// and opens the line modal; a bar changes the seat and clears the selection; the empty note, the
// space after a seat and a drag reach nothing. In the order preview only a break line reacts.
TEST_F(HandheldLineListTest, ATapReachesWhatIsDrawnWhereTheFingerIs) {
  OrderDetailList* list = openList();
  ASSERT_NE(list, nullptr);
  std::optional<std::pair<QString, qint64>> opened;
  OrderDetailList::lineModalOpener() = [&](QWidget*, const QString& id, qint64 seat) { opened = {id, seat}; };
  const auto row = [&](const char* id) { return list->rowOf(id)->geometry(); };
  const struct {
    const char* name;
    std::function<QRect()> press;  // the place pressed (its middle), in the content
    QPoint drag;                   // from there to the release
    std::optional<std::pair<QString, qint64>> opens;
    qint64 seat;  // the current seat after the tap (a line selected alone makes its seat the current one)
  } taps[] = {
      {"the middle of a card", [&] { return list->rowOf("u1")->cardRect(); }, {}, std::pair{QString("u1"), qint64(0)}, 0},
      {"a card's price", [&] { return list->rowOf("x1")->priceRect(); }, {}, std::pair{QString("x1"), qint64(0)}, 0},
      {"the margin beside a card", [&] { return QRect(row("s1").left() + 1, row("s1").center().y(), 2, 2); }, {},
       std::pair{QString("s1"), qint64(0)}, 0},
      {"a combo item's box", [&] { return list->rowOf("c1")->comboRects().value(0); }, {}, std::pair{QString("c1"), qint64(1)}, 1},
      {"a break line", [&] { return row("b1"); }, {}, std::pair{QString("b1"), qint64(1)}, 1},
      {"a seat's bar", [&] { return list->seatHeaders().value(1)->geometry(); }, {}, std::nullopt, 1},
      {"the note of the seat without lines", [&] { return list->emptySeatRects().value(0); }, {}, std::nullopt, 0},
      {"the space after a seat", [&] { return QRect(0, row("x1").bottom() + 10, 20, 20); }, {}, std::nullopt, 0},
      {"a drag from one line to the next", [&] { return list->rowOf("s1")->cardRect(); }, {0, row("u1").center().y() - row("s1").center().y()},
       std::nullopt, 0},
      {"a press that moved like a scroll", [&] { return list->rowOf("c1")->comboRects().value(0); }, {0, -30}, std::nullopt, 0},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.name);
    opened.reset();
    SeatNumber::read()->setState(0);
    SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(0, *list->rowOf("s1")->line()));
    pump();
    list->rebuildNow();
    const QRect place = tap.press();
    ASSERT_FALSE(place.isEmpty());
    list->ensureVisible(place.united(place.translated(tap.drag)));
    const QPoint from = list->toViewport(place.center());
    ASSERT_TRUE(list->viewport()->rect().contains(from));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from + tap.drag);
    pump();
    EXPECT_EQ(opened, tap.opens);
    EXPECT_EQ(SeatNumber::read()->state(), tap.seat);
    const auto& chosen = SelectedOrderItems::read()->state();
    if (tap.opens) {
      ASSERT_EQ(chosen.size(), 1);
      EXPECT_EQ(chosen.first()->rowId, tap.opens->first) << "the tapped line alone is selected";
    } else if (tap.seat != 0) {  // a bar
      EXPECT_TRUE(chosen.isEmpty()) << "a new seat clears the selection";
    } else {
      ASSERT_EQ(chosen.size(), 1);
      EXPECT_EQ(chosen.first()->rowId, "s1") << "nothing tapped: the selection stays";
    }
  }

  // The order preview's list: a line is for reading, a bar does not react, a break line opens.
  auto* preview = new OrderDetailList(false, window.get());
  preview->setGeometry(0, 0, 720, 1280);
  preview->show();
  preview->raise();
  pump();
  preview->rebuildNow();
  const struct {
    const char* name;
    std::function<QRect()> place;
    std::optional<std::pair<QString, qint64>> opens;
    qint64 seat;
  } reads[] = {
      {"a line", [&] { return preview->rowOf("u1")->cardRect(); }, std::nullopt, 0},
      {"a seat's bar", [&] { return preview->seatHeaders().value(1)->geometry(); }, std::nullopt, 0},
      {"a break line", [&] { return preview->rowOf("b1")->geometry(); }, std::pair{QString("b1"), qint64(1)}, 1},
  };
  for (const auto& tap : reads) {
    SCOPED_TRACE(tap.name);
    opened.reset();
    SeatNumber::read()->setState(0);
    pump();
    preview->rebuildNow();
    preview->ensureVisible(tap.place());
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, preview->toViewport(tap.place().center()));
    pump();
    EXPECT_EQ(opened, tap.opens);
    EXPECT_EQ(SeatNumber::read()->state(), tap.seat);
  }
  delete preview;
}

}  // namespace
