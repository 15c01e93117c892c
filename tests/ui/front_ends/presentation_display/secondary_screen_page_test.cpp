/*
 * Checks the shell that turns messages from the main display into pages. A message's routeName
 * selects the page and its data fills it, while the shell itself holds the theme taken from the
 * first order message. Most of the tests call receive() directly on a fresh shell and then look at
 * currentPage(); the later ones go through the presentation facility, the route factory and the
 * display's entry point. The order of messages within a test matters, because the theme and the
 * card page's state carry over from one message to the next.
 */
#include "ui/front_ends/presentation_display/secondary_screen_page/secondary_screen_page.h"

#include <QLabel>
#include <QPointer>

#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/presentation_display/ad_images/ad_images.h"
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_credit_card_page.h"
#include "ui/front_ends/presentation_display/my_second_app.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_page.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_preview.h"
#include "ui/front_ends/presentation_display/receipt_page/secondary_screen_receipt_page.h"
#include "ui/front_ends/presentation_display/secondary_screen_test_support.h"
#include "ui/front_ends/presentation_display/secondary_display_main.h"
#include "ui/runtime/icons.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/flavor_utils.h"

using namespace presentation;

namespace {

// A complete card payment payload. Tests that need a variation change a field in their own copy.
Json paymentData() {
  return Json{{"order", sampleOrder()},   {"ccSurcharge", 1.5},      {"themeColor", "#2E4371"},
              {"tipsSetting", Json::array()}, {"terminalName", "Front"}, {"posId", "pos-1"},
              {"serverIp", "127.0.0.1"},  {"companyId", "c-1"},      {"branchId", "b-1"},
              {"terminalType", "pax"},    {"terminalIp", "127.0.0.1"}, {"requiredSignature", true},
              {"requireCCSurcharge", false}, {"staffId", 7}};
}

Json receiptData() {
  return Json{{"order", sampleOrder()}, {"terminalName", "Front"}, {"posId", "pos-1"},  {"serverIp", "127.0.0.1"},
              {"companyId", "c-1"},     {"branchId", "b-1"},       {"branchName", "Dock"}, {"salesPrinterId", "p-1"}};
}

// A window with a new shell in it, so no page or theme is left from another case. The window
// member owns the page and deletes it when the struct goes out of scope.
struct Shell {
  QWidget window;
  SecondaryScreenPage* page = nullptr;
  Shell() {
    window.resize(1280, 720);
    page = new SecondaryScreenPage(&window);
    page->setGeometry(window.rect());
    window.show();
  }
  // Gives an empty name when there is no page, so a comparison fails with a readable text instead
  // of a crash.
  QString shown() const { return page->currentPage() ? page->currentPage()->objectName() : QString(); }
};

}  // namespace

// A further card message gives the same card page its new data and keeps what the customer
// chose; another route removes the page with its state.
TEST_F(SecondaryScreenTest, FurtherCardMessageKeepsTheCardPageAndItsState) {
  Shell shell;
  shell.page->receive(Json{{"routeName", "creditCard"}, {"data", paymentData()}});
  pump();
  // A QPointer turns null when the page is deleted, which the last check relies on; a plain
  // pointer could not tell.
  QPointer<SecondaryScreenCreditCardPage> card = qobject_cast<SecondaryScreenCreditCardPage*>(shell.page->currentPage());
  ASSERT_NE(card, nullptr);
  // Makes the customer's choice whose result, a tip of 0.0, must survive the next message.
  card->onNoTip();
  Json again = paymentData();
  again["terminalName"] = "Front 2";
  shell.page->receive(Json{{"routeName", "creditCard"}, {"data", again}});
  pump();
  // The same object must still be shown. A rebuilt page could have the new terminal name but would
  // have lost the tip.
  EXPECT_EQ(shell.page->currentPage(), card.data());
  EXPECT_EQ(card->data().terminalName, "Front 2");
  EXPECT_EQ(card->tip(), 0.0);

  shell.page->receive(Json{{"routeName", "swipeCard"}});
  pump();
  EXPECT_EQ(shell.shown(), "SecondaryScreenSwipeAlertPage");
  // processEvents() in pump() does not deliver deferred deletions here, so they are sent
  // explicitly. Up to three rounds cover a deletion that posts another one, and the loop ends as
  // soon as the page is gone.
  for (int i = 0; i < 3 && card; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(card.isNull()) << "the card page goes with its state";
}

TEST_F(SecondaryScreenTest, EachRouteNameShowsItsPageAndOthersAnEmptyBox) {
  struct Row {
    const char* name;
    Json message;
    const char* page;
  };
  // A known route name is not enough: an order route without an order and a receipt whose data is
  // a list both end at the empty page, as unlisted names do.
  const Row rows[] = {
      {"order", orderMessage(sampleOrder(), "#6CBEBF"), "SecondaryScreenOrderPage"},
      {"order without an order", Json{{"routeName", "order"}, {"data", Json::object()}}, "SecondaryScreenEmptyPage"},
      {"creditCard", Json{{"routeName", "creditCard"}, {"data", paymentData()}}, "SecondaryScreenCreditCardPage"},
      {"receipt", Json{{"routeName", "receipt"}, {"data", receiptData()}}, "SecondaryScreenReceiptPage"},
      {"swipeCard", Json{{"routeName", "swipeCard"}}, "SecondaryScreenSwipeAlertPage"},
      {"main", Json{{"routeName", "main"}, {"data", Json::array({"ads/a.png"})}}, "SecondaryScreenMainPage"},
      {"an unlisted name", Json{{"routeName", "summary"}, {"data", Json::object()}}, "SecondaryScreenEmptyPage"},
      {"the empty name", Json{{"routeName", ""}}, "SecondaryScreenEmptyPage"},
      {"data that does not fit", Json{{"routeName", "receipt"}, {"data", Json::array({1, 2})}}, "SecondaryScreenEmptyPage"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new shell for each row, so a page left from the previous message cannot satisfy the check.
    Shell shell;
    shell.page->receive(row.message);
    pump();
    EXPECT_EQ(shell.shown(), QString(row.page));
    // The page must be a child of the shell, which ties its lifetime to the shell's.
    EXPECT_EQ(shell.page->currentPage()->parentWidget(), shell.page);
  }
}

TEST_F(SecondaryScreenTest, BeforeAnyMessageTheShellIsBlankAndAMessageWithoutRouteNameKeepsThePage) {
  Shell shell;
  EXPECT_EQ(shell.page->routeName(), QString());
  EXPECT_EQ(shell.shown(), QString("SecondaryScreenEmptyPage"));
  shell.page->receive(Json{{"routeName", "swipeCard"}});
  pump();
  QWidget* swipe = shell.page->currentPage();
  // No routeName, a routeName that is a number, a bare string and null. Each must be ignored as a
  // whole, leaving both the page object and the route name as they were. This differs from an
  // empty routeName, which does switch to the empty page.
  for (const Json& bad : {Json{{"data", Json::array()}}, Json{{"routeName", 5}}, Json("order"), Json()}) {
    SCOPED_TRACE(bad.dump());
    shell.page->receive(bad);
    pump();
    EXPECT_EQ(shell.page->currentPage(), swipe);
    EXPECT_EQ(shell.page->routeName(), QString("swipeCard"));
  }
}

TEST_F(SecondaryScreenTest, TheThemeIsHeldFromTheFirstOrderMessage) {
  Shell shell;
  shell.page->receive(Json{{"routeName", "swipeCard"}});
  EXPECT_FALSE(shell.page->heldTheme().has_value()) << "only an order message sets the theme";
  shell.page->receive(orderMessage(sampleOrder(), "#2E4371"));
  // Checked without pumping first: the theme is held by the time receive() returns.
  ASSERT_TRUE(shell.page->heldTheme().has_value());
  const AppTheme first = ThemeUtils::getPosTheme(QStringLiteral("#2E4371"));
  EXPECT_EQ(shell.page->heldTheme()->primaryColor, first.primaryColor);
  shell.page->receive(orderMessage(sampleOrder(), "#E592A8"));
  EXPECT_EQ(shell.page->heldTheme()->primaryColor, first.primaryColor) << "a later colour leaves the theme";
  // Confirms that the two colours lead to different themes; otherwise the check above would pass
  // even if the later message had replaced the first theme.
  EXPECT_NE(ThemeUtils::getPosTheme(QStringLiteral("#E592A8")).primaryColor, first.primaryColor);
  // The other pages are drawn in the held theme.
  shell.page->receive(Json{{"routeName", "swipeCard"}});
  pump();
  const QImage shot = screenshot(shell.page, "secondary_screen_swipe_card");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(first.primaryColor), 12), 200) << "the card glyph in the held colour";
}

TEST_F(SecondaryScreenTest, TheMainPageShowsTheCarouselOnlyForImages) {
  struct Row {
    const char* name;
    Json data;
    int images;
    bool carousel;
  };
  // The carousel starts at two images. An element that is not text still counts, so the number 42
  // makes the second image of its row, and data that is no list counts as no images.
  const Row rows[] = {
      {"no images", Json::array(), 0, false},
      {"one image", Json::array({"ads/one.png"}), 1, false},
      {"three images", Json::array({"ads/1.png", "ads/2.png", "ads/3.png"}), 3, true},
      {"elements turned into text", Json::array({"ads/1.png", 42}), 2, true},
      {"no list", Json::object(), 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Shell shell;
    shell.page->receive(Json{{"routeName", "main"}, {"data", row.data}});
    pump();
    auto* main = qobject_cast<SecondaryScreenMainPage*>(shell.page->currentPage());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->imageUrls().size(), row.images);
    auto* ads = main->findChild<AdImages*>();
    // Without images the ad widget is not created at all, so its absence is the expected result
    // for those rows.
    EXPECT_EQ(ads != nullptr, row.images > 0);
    if (ads) {
      EXPECT_EQ(ads->isCarousel(), row.carousel);
    }
  }
  Shell shell;
  shell.page->receive(Json{{"routeName", "main"}, {"data", Json::array({"ads/1.png", 42})}});
  // The page is already in place when receive() returns, so it can be read before any events are
  // processed.
  EXPECT_EQ(qobject_cast<SecondaryScreenMainPage*>(shell.page->currentPage())->imageUrls().last(), QString("42"));
  // Goes from two images to none in the same shell, so the white page also shows that the earlier
  // images were removed.
  shell.page->receive(Json{{"routeName", "main"}, {"data", Json::array()}});
  pump();
  const QImage white = screenshot(shell.page, "secondary_screen_main_empty");
  // The limit follows the size of the picture: at 1280 x 720 it is 875,520 of 921,600 pixels.
  EXPECT_GT(pixelsNear(white, Qt::white, 3), white.width() * white.height() * 95 / 100) << "a white page";
}

TEST_F(SecondaryScreenTest, TheSwipePromptShowsTheCardGlyphAndTheInsertCardText) {
  Shell shell;
  shell.page->receive(Json{{"routeName", "swipeCard"}});
  pump();
  QWidget* page = shell.page->currentPage();
  EXPECT_EQ(texts(page, "SecondaryScreenSecondaryHeaderTitle"), QStringList{"Credit Card"});
  // The expected text comes from the same translation key as the page's, so the test follows a
  // change of wording.
  EXPECT_EQ(texts(page, "SecondaryScreenSwipeAlertText"), QStringList{i18n("kiosk.creditCard.insertCard")});
  auto* glyph = page->findChild<IconLabel*>("SecondaryScreenSwipeAlertGlyph");
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->codePoint(), AppIcons::brelmCreditCard);
  // Pins the number as well as the name, because the glyph drawn depends on the code point in the
  // icon font.
  EXPECT_EQ(AppIcons::brelmCreditCard, char32_t(0xF351));
  EXPECT_EQ(glyph->width(), 80);
  EXPECT_EQ(page->findChild<QLabel*>("SecondaryScreenSwipeAlertText")->width(), 660);
}

TEST_F(SecondaryScreenTest, MessagesFromTheMainDisplayReachTheShellThroughTheFacility) {
  MySecondApp app;
  app.resize(1280, 720);
  app.show();
  pump();
  EXPECT_EQ(app.currentRouteName(), QString("blank"));
  // Must come before the data is sent: it replaces the blank route with the shell that receives
  // the message.
  ASSERT_TRUE(PresentationDisplay::instance().showSecondaryDisplay("secondScreen"));
  EXPECT_EQ(app.currentRouteName(), QString("secondScreen"));
  auto* shell = qobject_cast<SecondaryScreenPage*>(app.navigator()->top()->widget());
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(PresentationDisplay::instance().transferDataToPresentation(orderMessage(sampleOrder(), "#89B333")));
  pump();
  EXPECT_EQ(shell->routeName(), QString("order"));
  // The same route again keeps the shell with its theme.
  PresentationDisplay::instance().showSecondaryDisplay("secondScreen");
  // The same widget must be on top; a second shell would have lost the order and the held theme.
  EXPECT_EQ(app.navigator()->top()->widget(), shell);
  EXPECT_TRUE(shell->heldTheme().has_value());
  screenshot(&app, "secondary_screen_order");
}

TEST_F(SecondaryScreenTest, TheRouteFactoryNamesUnknownRoutes) {
  struct Row {
    const char* name;
    const char* page;
    const char* text;
  };
  const Row rows[] = {{"blank", "SecondaryScreenBlank", nullptr},
                      {"secondScreen", "SecondaryScreenPage", nullptr},
                      {"orders", "SecondaryScreenNoRoute", "No route defined for orders"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The widget has no parent here, so the test takes ownership. An unknown name gives a page
    // stating that name, not a null pointer.
    std::unique_ptr<QWidget> page(generateSecondaryScreenRoute(RouteSettings::named(row.name)));
    EXPECT_EQ(page->objectName(), QString(row.page));
    if (row.text) {
      EXPECT_EQ(texts(page.get(), "SecondaryScreenNoRouteText"), QStringList{row.text});
    }
  }
}

TEST_F(SecondaryScreenTest, TheEntryShowsTheRootOnTheSecondScreenOnlyForTheLandscapePos) {
  {
    std::unique_ptr<QWidget> app(secondaryDisplayMain());
    ASSERT_NE(app, nullptr);
    EXPECT_NE(qobject_cast<MySecondApp*>(app.get()), nullptr);
    EXPECT_TRUE(app->isWindow());
    EXPECT_TRUE(app->windowState() & Qt::WindowFullScreen);
  }
  PresentationDisplay::setScreenSource([] { return QList<QRect>{QRect(0, 0, 1920, 1080)}; });
  EXPECT_EQ(secondaryDisplayMain(), nullptr) << "one screen: nothing is shown";
  // Brings the second screen back, so that the flavor is the only reason left for the null result.
  PresentationDisplay::setScreenSource([] { return QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)}; });
  FlavorUtils::setFlavorForTesting("kiosk_prod");
  EXPECT_EQ(secondaryDisplayMain(), nullptr) << "another front end: nothing is shown";
  // Clears the override so that later tests do not run as the kiosk; the screen source is reset by
  // the fixture's TearDown.
  FlavorUtils::setFlavorForTesting({});
}
