/*
 * Checks the order page of the customer-facing display, first through its parts and then as a
 * whole. Sample order JSON becomes SecondaryScreenData, which feeds the preview of order lines,
 * the totals rows and the full page with its advertisement and brand bar. The tests find widgets
 * by object name and compare label texts, sizes and grabbed pixels. The later ones change screen
 * size, language or theme while a page is on screen and check what is rebuilt, recoloured or kept.
 * Pixel positions and lengths assume the 1280 x 720 scale that the fixture sets before each test.
 */
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_page.h"

#include <QLabel>

#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/presentation_display/ad_images/ad_images.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_calculation.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_preview.h"
#include "ui/front_ends/presentation_display/receipt_page/secondary_screen_receipt_page.h"
#include "ui/runtime/theme_scope.h"
#include "ui/front_ends/presentation_display/secondary_screen_test_support.h"
#include "ui/shared_widgets/kit_test_support.h"

using namespace presentation;

namespace {

// Runs the order through the same message envelope the display receives and keeps only its data
// part, so the theme colour of the data is #6CBEBF in each test that uses it.
SecondaryScreenData pageData(Json order, bool discountsBeforeSubtotal = false, Json ads = Json::array()) {
  return SecondaryScreenData::fromJson(orderMessage(std::move(order), "#6CBEBF", discountsBeforeSubtotal, std::move(ads))["data"]);
}

using Row = SecondaryScreenOrderCalculation::Row;

// The order page with an ad, over the whole of a 1280 x 720 window shown in that theme.
SecondaryScreenOrderPage* showOrderPage(QWidget& window, const AppTheme& theme) {
  window.resize(1280, 720);
  // The scope is set before the page is built, so the page finds its theme on the window from the
  // start.
  ThemeScope::set(&window, theme, FrontEnd::presentationDisplay);
  // The window is the parent and deletes the page, so the caller must keep the window alive while
  // it uses the returned pointer.
  auto* page = new SecondaryScreenOrderPage(pageData(sampleOrder(), true, Json::array({"ads/ad.png"})), theme, &window);
  // No layout manages the page, so it has to be given the window's area by hand, here and again
  // after each resize.
  page->setGeometry(window.rect());
  window.show();
  SecondaryScreenTest::pump();
  return page;
}

}  // namespace

TEST_F(SecondaryScreenTest, TheOrderLinesShowSeatAfterSeatWithoutBreakLines) {
  const SecondaryScreenData data = pageData(sampleOrder());
  SecondaryScreenOrderPreviewContent content(data, ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF")));
  // The sample has four detail entries on two seats; the one flagged breakLine is skipped, which
  // leaves three.
  EXPECT_EQ(content.lineCount(), 3);
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewName"),
            (QStringList{"Harbour Burger", "Garden Salad", "Family Box"}));
  // The salad shows originalPrice 9.00 and not its price of 7.50, because the saving follows as an
  // entry of its own. The burger shows its subtotal for both pieces, 2 x 12.50 = 25.00.
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewQuantity"), (QStringList{"2", "1", "1"}));
  // The member-price line shows the price before the member price.
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewPrice"), (QStringList{"$25.00", "$9.00", "$30.00"}));
  // The note's price is part of the same label: notePrice 0.5 becomes (+$0.50).
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewNote"), QStringList{"Note: no onions (+$0.50)"});
}

TEST_F(SecondaryScreenTest, TheEntriesUnderALineShowMemberPricePromotionsAndDiscountsInRed) {
  const SecondaryScreenData data = pageData(sampleOrder());
  SecondaryScreenOrderPreviewContent content(data, ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF")));
  // Under one line the promotion comes before the discount. The member-price entry is last only
  // because the salad belongs to the second seat.
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewReductionName"),
            (QStringList{"*Promo* Lunch Deal", "Staff 10%", "Membership Price $7.50"}));
  // The member-price amount is derived from the line: 9.00 - 7.50 = 1.50, shown as a reduction.
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewReductionAmount"), (QStringList{"-$2.00", "-$1.25", "-$1.50"}));
  for (QLabel* label : content.findChildren<QLabel*>("SecondaryScreenOrderPreviewReductionName"))
    EXPECT_TRUE(label->styleSheet().contains("229, 57, 53")) << label->text().toStdString() << " is drawn in red";
}

TEST_F(SecondaryScreenTest, AMemberPriceLineWithoutSplitCountIsNamedForOneCheck) {
  Json order = sampleOrder();
  order["seatList"][1]["detailsList"][0].erase("splitCount");  // read as 0
  SecondaryScreenOrderPreviewContent content(pageData(order), ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF")));
  const QStringList names = texts(&content, "SecondaryScreenOrderPreviewReductionName");
  // A count of 0 must give the same name as a count of 1, with the full price of 7.50 and no
  // mention of a split.
  EXPECT_TRUE(names.contains("Membership Price $7.50")) << names.join(" | ").toStdString();
  EXPECT_EQ(texts(&content, "SecondaryScreenOrderPreviewReductionAmount").last(), QString("-$1.50"));
}

TEST_F(SecondaryScreenTest, ComboModifiersAreOrderedByIndexAndRequestsIndentedALevelDeeper) {
  const SecondaryScreenData data = pageData(sampleOrder());
  SecondaryScreenOrderPreviewContent content(data, ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF")));
  auto* combo = content.findChild<SecondaryScreenOrderPreviewCombo*>();
  ASSERT_NE(combo, nullptr);
  // The sample lists Salt with index 3, Pepper with none and Vinegar with 1. A modifier without an
  // index therefore sorts ahead of index 1.
  EXPECT_EQ(texts(combo, "SecondaryScreenOrderPreviewModifierName"), (QStringList{"Pepper", "Vinegar", "Salt"}));
  for (auto* modifier : combo->findChildren<SecondaryScreenOrderPreviewModifier*>()) EXPECT_EQ(modifier->level(), 1);
  // The burger's modifier is at level 0, its request at level 1, drawn 12 further in.
  content.resize(560, 1200);
  // Label positions mean something only once the layout has run, so the content is sized, shown
  // and pumped before the offset is measured.
  content.show();
  pump();
  SecondaryScreenOrderPreviewModifier* cheese = nullptr;
  // The combo's modifiers are at level 1, so the burger's cheese is the one match at level 0.
  // Another plain line with a modifier in the sample would make this pick the last one found.
  for (auto* modifier : content.findChildren<SecondaryScreenOrderPreviewModifier*>())
    if (modifier->level() == 0) cheese = modifier;
  ASSERT_NE(cheese, nullptr);
  auto* request = cheese->findChild<SecondaryScreenOrderPreviewSpecialRequest*>();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->level(), 1);
  auto* cheeseName = cheese->findChild<QLabel*>("SecondaryScreenOrderPreviewModifierName");
  auto* requestName = request->findChild<QLabel*>("SecondaryScreenOrderPreviewSpecialRequestName");
  // The two labels have different parents, so both positions are mapped to the content before they
  // are subtracted.
  EXPECT_EQ(requestName->mapTo(&content, QPoint()).x() - cheeseName->mapTo(&content, QPoint()).x(), 12);
}

TEST_F(SecondaryScreenTest, TheTotalsBlockFollowsTheOrderAndTheDiscountSetting) {
  Json withMember = sampleOrder();
  // A member-price discount and an item surcharge on the burger line.
  withMember["seatList"][0]["detailsList"][0]["discountList"].push_back(
      Json{{"name", "Member"}, {"amount", 0.8}, {"discountCategory", "member_price_discount"}});
  withMember["seatList"][0]["detailsList"][0]["surchargeList"] = Json::array({{{"name", "Large"}, {"amount", 0.6}}});
  // Moves the amounts to the other fees: service charge and tips drop to 0 and must lose their
  // rows, gratuity and delivery rise above 0 and must gain theirs.
  Json noFees = sampleOrder();
  noFees["serviceChargeAmount"] = 0.0;
  noFees["tipsAmount"] = 0.0;
  noFees["gratutityAmount"] = 3.5;
  noFees["deliveryFee"] = 4.0;
  struct Case {
    const char* name;
    SecondaryScreenData data;
    QList<Row> rows;
  };
  // The row order is part of the contract: discounts, promotions, surcharges, service fee, taxes,
  // tips, total. The second tax has no name in the sample and keeps its row with an empty label.
  const QList<Row> orderLevel = {{"Happy Hour", "-$3.00"}, {"Spring Promo", "-$1.50"}, {"Card Fee", "$0.75"},
                                 {"Service Fee", "$2.00"}, {"State Tax", "$4.12"},   {"", "$0.30"},
                                 {"Tips", "$5.00"},        {"Total", "$1,234.56", true}};
  // These rows go in front of the order-level ones when displayDiscountBeforeSubtotal is on. The
  // line's Lunch Deal promotion of 2.00 is not counted in Item Discount, which stays at 1.25.
  QList<Row> itemLevel = {{"Item Subtotal", "$62.50"}, {"Member Discount", "-$0.80"}, {"Item Discount", "-$1.25"},
                          {"Item Surcharge", "$0.60"}};
  itemLevel.append(orderLevel);
  const Case cases[] = {
      {"order-level rows only", pageData(sampleOrder()), orderLevel},
      {"item-level figures first", pageData(withMember, true), itemLevel},
      {"no member discount: no row", pageData(sampleOrder(), true),
       QList<Row>{{"Item Subtotal", "$62.50"}, {"Item Discount", "-$1.25"}} + orderLevel},
      {"fees only above 0",
       pageData(noFees),
       {{"Happy Hour", "-$3.00"}, {"Spring Promo", "-$1.50"}, {"Card Fee", "$0.75"}, {"Gratuity", "$3.50"},
        {"State Tax", "$4.12"}, {"", "$0.30"}, {"Delivery Fee", "$4.00"}, {"Total", "$1,234.56", true}}},
      {"an empty order still has its total", pageData(Json{{"id", "o-2"}, {"totalAmount", 0.0}}),
       {{"Total", "$0.00", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<Row> rows = SecondaryScreenOrderCalculation::rows(c.data);
    // Has to be fatal, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(c.rows[i].label.toStdString());
      EXPECT_EQ(rows[i], c.rows[i]);
    }
  }
}

TEST_F(SecondaryScreenTest, TheOrderPageLaysOutTheColumnBesideTheImagesOverTheBrandBar) {
  const AppTheme theme = ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF"));
  QWidget window;
  window.resize(1280, 720);
  auto* page = new SecondaryScreenOrderPage(pageData(sampleOrder(), true, Json::array({"ads/ad.png"})), theme, &window);
  page->setGeometry(window.rect());
  window.show();
  pump();
  // The ad widget exists because the data names one image; the page without images further down
  // has none.
  ASSERT_NE(page->adImages(), nullptr);
  QImage ad(320, 180, QImage::Format_RGB32);
  ad.fill(QColor(0x30, 0x60, 0xC0));
  // Hands the picture over directly, so the check does not depend on ads/ad.png being loaded. One
  // solid colour makes a single pixel enough to recognise it.
  page->adImages()->setImage(0, ad);
  pump();
  EXPECT_EQ(page->preview()->width(), 560);
  auto* footer = page->findChild<SecondaryScreenOrderFooter*>();
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->height(), 45);
  // Top edge plus height must meet the page's bottom: 675 + 45 = 720.
  EXPECT_EQ(footer->mapTo(page, QPoint()).y() + footer->height(), 720);
  EXPECT_EQ(texts(footer, "SecondaryScreenOrderFooterText"), QStringList{"Powered By brelmPOS"});
  EXPECT_EQ(page->findChild<QWidget*>("SecondaryScreenHeader")->height(), 64);
  const QImage shot = screenshot(page, "secondary_screen_order_page");
  // x = 1000 lies right of the 560 wide column, and y = 360 between the 64 high header and the
  // brand bar at 675. The next sample, y = 700, falls inside the bar and left of its middle.
  EXPECT_EQ(shot.pixelColor(1000, 360), QColor(0x30, 0x60, 0xC0)) << "the advertisement beside the column";
  EXPECT_EQ(shot.pixelColor(100, 700), AppTheme::color(theme.primaryColor)) << "the brand bar";
  EXPECT_GT(pixelsNear(shot, AppTheme::color(theme.colorScheme.tertiary), 3), 10000) << "the order column's colour";

  // Without images the right side stays white.
  QWidget bare;
  bare.resize(1280, 720);
  auto* plain = new SecondaryScreenOrderPage(pageData(sampleOrder()), theme, &bare);
  plain->setGeometry(bare.rect());
  bare.show();
  pump();
  EXPECT_EQ(plain->adImages(), nullptr);
  EXPECT_EQ(plain->grab().toImage().pixelColor(1000, 360), QColor(Qt::white));
}

TEST_F(SecondaryScreenTest, TheBrandBarShowsTheSupportNumberOfTheInstallation) {
  // Saved so that a number set in the environment of the test run is put back afterwards.
  const QByteArray before = qgetenv("POS_SUPPORT_PHONE");
  qputenv("POS_SUPPORT_PHONE", "(555) 010-0199");
  // The footer takes the number when it is constructed: this one still shows it below, although
  // the variable is removed before the texts are read.
  SecondaryScreenOrderFooter withPhone(ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF")));
  qunsetenv("POS_SUPPORT_PHONE");
  SecondaryScreenOrderFooter without(ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF")));
  if (!before.isEmpty()) qputenv("POS_SUPPORT_PHONE", before);
  EXPECT_EQ(texts(&withPhone, "SecondaryScreenOrderFooterPhone"), QStringList{"(555) 010-0199"});
  EXPECT_TRUE(texts(&without, "SecondaryScreenOrderFooterPhone").isEmpty());
}

// The order and receipt pages are built again for a new screen size and a new language, and
// drawn in the new theme after a theme change; the order page keeps the images it loaded.
TEST_F(SecondaryScreenTest, TheOrderAndReceiptPagesFollowSizeLanguageAndTheme) {
  const AppTheme teal = ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF"));
  const AppTheme rose = ThemeUtils::getPosTheme(QStringLiteral("#E592A8"));
  // With equal primary colours the theme checks at the end would pass without any change, so the
  // test stops here.
  ASSERT_NE(teal.primaryColor, rose.primaryColor);
  QWidget window;
  auto* order = showOrderPage(window, teal);
  QImage ad(320, 180, QImage::Format_RGB32);
  ad.fill(QColor(0x30, 0x60, 0xC0));
  order->adImages()->setImage(0, ad);
  pump();
  QWidget receiptWindow;
  receiptWindow.resize(1280, 720);
  SecondaryScreenReceiptData receiptData;
  receiptData.order = Order::fromJson(sampleOrder());
  // The receipt page gets a window of its own, so each page can be resized and captured
  // separately.
  auto* receipt = new SecondaryScreenReceiptPage(receiptData, teal, &receiptWindow);
  receipt->setGeometry(receiptWindow.rect());
  receiptWindow.show();
  pump();
  ASSERT_EQ(order->findChild<SecondaryScreenOrderFooter*>()->height(), 45);

  // A larger screen: the lengths of the new scale.
  ScreenUtil::setScreenSize({1920, 1080});
  window.resize(1920, 1080);
  order->setGeometry(window.rect());
  pump();
  EXPECT_EQ(order->findChild<SecondaryScreenOrderFooter*>()->height(), 68);
  EXPECT_EQ(order->preview()->width(), 840);
  EXPECT_EQ(order->findChildren<SecondaryScreenOrderFooter*>().size(), 1) << "the old content is gone";
  // Back to the design size, since the pixel positions sampled below are valid only at that scale.
  ScreenUtil::setScreenSize({1280, 720});
  window.resize(1280, 720);
  order->setGeometry(window.rect());
  pump();

  // Another language: the texts are looked up again.
  Translations::instance().setLocale("zh-Hans");
  pump();
  // Compares with the English text instead of a fixed translation, so rewording the Chinese text
  // does not break the test.
  EXPECT_NE(texts(receipt, "SecondaryScreenThankYouThanks"), QStringList{"THANK YOU!"});
  Translations::instance().setLocale("en_US");
  pump();
  EXPECT_EQ(texts(receipt, "SecondaryScreenThankYouThanks"), QStringList{"THANK YOU!"});

  // Another theme: the brand bar and the order number in its primary colour.
  ThemeScope::set(&window, rose, FrontEnd::presentationDisplay);
  pump();
  const QImage shot = screenshot(order, "secondary_screen_order_page_new_theme");
  EXPECT_EQ(shot.pixelColor(100, 700), AppTheme::color(rose.primaryColor)) << "the brand bar in the new colour";
  EXPECT_EQ(shot.pixelColor(1000, 360), QColor(0x30, 0x60, 0xC0)) << "the loaded image is kept";
  const QImage thanks = screenshot(receipt, "secondary_screen_receipt_new_theme");
  EXPECT_GT(pixelsNear(thanks, AppTheme::color(rose.primaryColor), 10), 1500);
  // The upper limit proves the old colour has gone, which the lower limit on the new one alone
  // would not show.
  EXPECT_LT(pixelsNear(thanks, AppTheme::color(teal.primaryColor), 10), 50);
}

// A new theme reaches the order page already on screen: the brand bar's ground and its texts
// take the new theme's primary colour and text on primary; the order column keeps the colours
// of the theme its data names.
TEST_F(SecondaryScreenTest, ANewThemeReachesTheBrandBarOfThePageOnScreen) {
  const AppTheme teal = ThemeUtils::getPosTheme(QStringLiteral("#6CBEBF"));
  AppTheme other = ThemeUtils::getPosTheme(QStringLiteral("#E592A8"));
  // An ARGB value of its own for text on primary; the check before the change confirms that the
  // old brand bar does not already use it.
  other.colorScheme.onPrimary = 0xFFFFF59D;
  QWidget window;
  auto* order = showOrderPage(window, teal);
  // True when the last visible widget of that name carries each given colour in its style sheet.
  // Hidden widgets are passed over, and a missing widget gives false, so the row fails instead of
  // reading through a null pointer.
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    QWidget* shown = nullptr;
    for (QWidget* w : order->findChildren<QWidget*>(key))
      if (w->isVisibleTo(&window)) shown = w;
    if (!shown) return false;
    for (quint32 colour : colours)
      if (!shown->styleSheet().contains(KitStyle::css(QColor::fromRgba(colour)))) return false;
    return true;
  };
  const struct {
    const char* name;
    std::function<bool()> shows;
  } rows[] = {
      {"brand bar's ground", [&] { return has("SecondaryScreenOrderFooter", {other.primaryColor}); }},
      {"brand bar's text", [&] { return has("SecondaryScreenOrderFooterText", {other.colorScheme.onPrimary}); }},
      {"order column keeps its data's theme", [&] { return has("SecondaryScreenOrderCalculation", {teal.primaryColorLight}); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // This row holds before and after the change, so it is left out of the check that the new
    // colours are still absent.
    if (std::string(row.name) != "order column keeps its data's theme") {
      EXPECT_FALSE(row.shows()) << "the old theme's colours before the change";
    }
  }
  ThemeScope::set(&window, other, FrontEnd::presentationDisplay);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The function itself is passed, not its result, so the page is looked at again whenever
    // waitFor evaluates it.
    EXPECT_TRUE(waitFor(row.shows));
  }
}
