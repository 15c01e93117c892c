// The branded menu by taps: the menus and categories offered, the grid with its recommendation
// card, the item cards' add, plus and minus against the fake store server (their bodies as it
// received them), the member price and tag badges of a signed-in member, the hint banner, the
// dimmed cart layer and the seam to the options and the cart panel.
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_test_base.h"

#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_panel.h"

#include <QImage>
#include <QBuffer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include "ui/runtime/clock_tween.h"

#include "providers/order_provider/order_detail_request.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_header.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_auth.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_lists.h"
#include "ui/front_ends/tablet/widgets/tags/tablet_order_tags.h"

namespace {

using tablet::VQTabletOrderMenuPage;
using tablet::VQTabletOrderMenuPageMenuItems;

// Reads each id out of the row's object name: section('_', 1) takes what follows the first
// underscore, so "VQTabletOrderMenuPageCategory_101" gives 101. Hidden rows are left out, so a
// folded menu adds nothing. A category shown under two unfolded menus would be listed twice.
QList<qint64> categoryRows(QWidget* root) {
  QList<qint64> ids;
  for (auto* row : root->findChildren<tablet::VQTabletOrderMenuPageCategory*>())
    if (row->isVisibleTo(root)) ids << row->objectName().section('_', 1).toLongLong();
  // The order of findChildren follows the widget tree, so sorting lets tests compare against a
  // plain ascending list. The price is that the order of the rows on screen is not checked here.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Looks the visible grid up afresh on every call, because the page puts a new grid in place when
// the list is drawn again; a kept pointer could be to the old one. The result is null while no
// grid is visible, so wait conditions test it before asking for its rows.
VQTabletOrderMenuPageMenuItems* grid(QWidget* root) {
  for (auto* g : root->findChildren<VQTabletOrderMenuPageMenuItems*>())
    if (g->isVisibleTo(root)) return g;
  return nullptr;
}

TEST_F(VqMenuTest, TheListsOfferTheSelfOrderMenusWithTheFirstCategoryAndItsRecommendation) {
  // The order is in place before the page opens, as in the other tests that open it; this one has
  // no lines, so nothing on the cards comes from the cart.
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // Two self-order menus (the bar's is not for self order): a row each, the first unfolded.
  ASSERT_EQ(menu->menus().size(), 2);
  auto* first = shown<tablet::VQTabletOrderMenuPageMenu>("VQTabletOrderMenuPageMenu_0");
  auto* second = shown<tablet::VQTabletOrderMenuPageMenu>("VQTabletOrderMenuPageMenu_1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->isExpanded());
  EXPECT_FALSE(second->isExpanded());
  // Menu 1's categories for self order; "Misc" (not for self order) is not among them.
  EXPECT_EQ(categoryRows(menu), (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
  // Nothing has been tapped yet: the first category of the first menu is chosen by the page
  // itself.
  EXPECT_EQ(menu->selectedCategoryId(), 101);
  auto* appetizers = shown<tablet::VQTabletOrderMenuPageCategory>("VQTabletOrderMenuPageCategory_101");
  ASSERT_NE(appetizers, nullptr);
  EXPECT_TRUE(appetizers->isSelected());

  // The recommendation heads the first category with its first item; the first row holds the
  // next two as wide cards, the rest go three to a row.
  ASSERT_NE(shown("VQTabletOrderMenuPageRecommendation"), nullptr);
  EXPECT_NE(shown("VQTabletOrderMenuPageRecommendation")->findChild<QWidget*>("VQTabletOrderMenuPageMenuItemCardFooter_1001"),
            nullptr);
  ASSERT_NE(grid(menu), nullptr);
  // Item 1001 is missing from the grid because the recommendation card already shows it. The six
  // left fill two wide places, then a row of three, then a last row with the single item over.
  EXPECT_EQ(grid(menu)->rows(), (QList<QList<qint64>>{{1002, 1003}, {1004, 1005, 1006}, {1007}}));
  auto* wide = shown("VQTabletOrderMenuPageMenuItemCard_1002");
  auto* narrow = shown("VQTabletOrderMenuPageMenuItemCard_1004");
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(narrow, nullptr);
  // The cards of a row share the width left after the gaps of 16 between them: two cards have one
  // gap, so (W - 16) / 2, and three have two gaps, so (W - 32) / 3.
  const double W = VQTabletOrderMenuPageMenuItems::gridWidth();
  EXPECT_EQ(wide->width(), wi((W - 16) / 2));
  EXPECT_EQ(narrow->width(), wi((W - 32) / 3));

  // A feature category: its title, no recommendation, and two wide cards to every row.
  tap(menu, "VQTabletOrderMenuPageCategory_103");
  // Waits for the grid as well as the chosen id, so the checks below do not read the old grid. Ten
  // items at two to a row make the five rows.
  ASSERT_TRUE(waitFor([&] { return menu->selectedCategoryId() == 103 && grid(menu) && grid(menu)->rows().size() == 5; }));
  EXPECT_TRUE(menu->isFeature());
  EXPECT_FALSE(menu->showsRecommendation());
  EXPECT_EQ(shown("VQTabletOrderMenuPageRecommendation"), nullptr);
  EXPECT_NE(shown("VQTabletOrderMenuPageFeatureTopTip"), nullptr);
  EXPECT_EQ(grid(menu)->rows(),
            (QList<QList<qint64>>{{1021, 1022}, {1023, 1024}, {1025, 1026}, {1027, 1028}, {1029, 1030}}));

  // Menu rows fold and unfold on their own; a tap on a menu row chooses no category.
  tap(menu, "VQTabletOrderMenuPageMenuRow");  // the first row's head
  ASSERT_TRUE(waitFor([&] { return !menu->isExpanded(0); }));
  // Both menus are folded now, so no category row is visible, yet the chosen category and its
  // items stay as they were.
  EXPECT_TRUE(categoryRows(menu).isEmpty());
  EXPECT_EQ(menu->selectedCategoryId(), 103);
  // The heads of all menu rows share one object name, so they are told apart by the parent's name:
  // after the sort, index 0 is the head of menu row 0 and index 1 that of row 1. The lookup is
  // repeated at each use because the rows are made anew on every change.
  auto heads = [&] {
    QList<QWidget*> found;
    for (auto* row : window->findChildren<tablet::VQTabletOrderMenuPageMenu*>())
      if (row->isVisibleTo(window.get())) found << row->findChild<QWidget*>("VQTabletOrderMenuPageMenuRow");
    std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) {
      return a->parentWidget()->objectName() < b->parentWidget()->objectName();
    });
    return found;
  };
  ASSERT_EQ(heads().size(), 2);
  QTest::mouseClick(heads()[1], Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return menu->isExpanded(1); }));
  EXPECT_FALSE(menu->isExpanded(0)) << "the first row keeps its own flag";
  EXPECT_EQ(menu->selectedMenuIndex(), 1);
  // These ids also occur in the first menu. A category id alone therefore does not tell which menu
  // a row belongs to, and the page has to keep the menu beside it.
  EXPECT_EQ(categoryRows(menu), (QList<qint64>{102, 103, 104, 108, 110}));
  QTest::mouseClick(heads()[0], Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return menu->isExpanded(0); }));
  EXPECT_TRUE(menu->isExpanded(1));

  // A category of the lunch menu: its cards go with the lunch menu; no recommendation off the
  // first menu.
  auto* combos = [&]() -> QWidget* {
    // Category 110 has a row under both unfolded menus, so the search starts from the visible row
    // of the second menu. A search by name from the window could find the first menu's row and
    // choose the wrong menu.
    for (auto* row : window->findChildren<QWidget*>("VQTabletOrderMenuPageMenu_1"))
      if (row->isVisibleTo(window.get())) return row->findChild<QWidget*>("VQTabletOrderMenuPageCategory_110");
    return nullptr;
  }();
  ASSERT_NE(combos, nullptr);
  QTest::mouseClick(combos, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return menu->selectedCategoryId() == 110; }));
  // This is the menu's id, 2, whereas selectedMenuIndex above is its zero-based place in the list,
  // 1.
  EXPECT_EQ(menu->shownMenuId(), 2);
  EXPECT_FALSE(menu->showsRecommendation());
  EXPECT_TRUE(waitFor([&] { return grid(menu) && grid(menu)->rows() == QList<QList<qint64>>{{1111, 1112}}; }));
}

// Each row: the order's lines, the control tapped on an item's card, the one request that must
// reach the store server and what its body must say.
TEST_F(VqMenuTest, ACategoryWithAPictureShowsItInItsBox) {
  const std::string address = "http://" + server->host().toStdString() + ":5000/img/category-101.png";
  // Only category 101 gets a picture; 102 is left without one as the case to compare with. The
  // payload is changed before the page opens and reads the menu.
  serveMenu([&address](Json& payload) {
    for (Json& category : payload["menuCategories"])
      if (category["id"] == 101) category["imageUrl"] = address;
  });
  // One flat colour in a lossless format: however the picture is scaled to its box, the pixel in
  // the middle keeps exactly this colour, and the check below can ask for equality.
  QImage picture(98, 78, QImage::Format_RGB32);
  picture.fill(QColor(30, 140, 60));
  QByteArray png;
  // The buffer writes into png, so the reply can serve the encoded bytes from memory without a
  // file.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  FakeReply image;
  image.body = png;
  image.contentType = "image/png";
  server->reply("GET", "/img/*", image);
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  auto* row = shown<tablet::VQTabletOrderMenuPageCategory>("VQTabletOrderMenuPageCategory_101");
  ASSERT_NE(row, nullptr);
  auto* box = row->findChild<QLabel*>("VQTabletOrderMenuPageCategoryImage");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(waitFor([&] { return !box->pixmap().isNull(); }, 8000)) << "the category's picture is loaded into its box";
  // The picture may be smaller than the box on either side but must not stick out of it.
  EXPECT_LE(box->pixmap().width(), box->width());
  EXPECT_LE(box->pixmap().height(), box->height());
  EXPECT_EQ(box->pixmap().toImage().pixelColor(box->pixmap().width() / 2, box->pixmap().height() / 2), QColor(30, 140, 60));
  auto* plain = shown<tablet::VQTabletOrderMenuPageCategory>("VQTabletOrderMenuPageCategory_102");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->findChild<QLabel*>("VQTabletOrderMenuPageCategoryImage")->pixmap().isNull()) << "no picture, an empty box";
  screenshot(window.get(), "vq_menu_category_picture");
}

// Every row gets its own order and its own page, taps one control, and then looks at three things:
// the request the server received, the quantity on the card once the answer is in, and the
// app-wide flag that an item was added.
TEST_F(VqMenuTest, CardControlsSendOneChangeAndMinusOnALineOfOneRemovesIt) {
  // A plain cart layer: the branded cart panel would take the item-added flag this test reads.
  VQTabletOrderMenuPage::makeCartPanel = [](QWidget* parent) { return new QLabel("cart", parent); };
  // In each row, quantityAfter is what the card must show at the end: the sum of the item's unsent
  // lines, without those already sent. The check must return void because the ASSERT macros inside
  // it leave by a plain return; a failed one ends the check only, not the loop.
  const struct {
    const char* name;
    Json lines;
    qint64 item;
    const char* control;
    QByteArray method;
    const char* path;
    std::function<void(const Json&)> check;
    qint64 quantityAfter;
  } rows[] = {
      {"minus at one removes the line", Json::array({line("l1", 1006, 1, "new")}), 1006,
       "VQTabletOrderMenuPageMenuItemCardFooterMinus", "DELETE", "/v2/order/delete/items",
       [](const Json& body) {
         // A removal names the line and who removed it, and carries no quantity. A change of
         // quantity is the reverse: it has the new number and no deletedBy.
         ASSERT_EQ(body.size(), 1u);
         EXPECT_EQ(body[0]["itemID"], "l1");
         EXPECT_EQ(body[0]["itemType"], "detail");
         EXPECT_EQ(body[0]["deletedBy"], "Self order");
         EXPECT_TRUE(body[0]["quantity"].is_null());
       },
       0},
      {"minus at three asks for two", Json::array({line("l2", 1004, 3, "new")}), 1004,
       "VQTabletOrderMenuPageMenuItemCardFooterMinus", "PATCH", "/v2/order/update/quantities",
       [](const Json& body) {
         ASSERT_EQ(body.size(), 1u);
         EXPECT_EQ(body[0]["itemID"], "l2");
         EXPECT_EQ(body[0]["itemType"], "detail");
         // The body carries the quantity the line is to have, not the difference: 3 less 1 is sent
         // as 2.
         EXPECT_EQ(body[0]["quantity"], 2);
         EXPECT_TRUE(body[0]["deletedBy"].is_null());
       },
       2},
      {"two lines of one: minus takes the last away, never asks for none",
       Json::array({line("l5", 1005, 1, "new"), line("l6", 1005, 1, "new")}), 1005,
       "VQTabletOrderMenuPageMenuItemCardFooterMinus", "DELETE", "/v2/order/delete/items",
       [](const Json& body) {
         // The card shows 2 here, one from each line, but a change is made to one line at a time.
         // Minus goes to the last, l6, and 1 - 1 leaves nothing of it, so the line is deleted. l5
         // stays, and the card ends at 1.
         ASSERT_EQ(body.size(), 1u);
         EXPECT_EQ(body[0]["itemID"], "l6");
         EXPECT_EQ(body[0]["deletedBy"], "Self order");
       },
       1},
      {"plus raises the last unsent line", Json::array({line("l2", 1004, 1, "new"), line("l7", 1004, 2, "new"), line("s1", 1004, 4, "sent")}),
       1004, "VQTabletOrderMenuPageMenuItemCardFooterPlus", "PATCH", "/v2/order/update/quantities",
       [](const Json& body) {
         // The sent line s1 comes last but cannot be raised, so plus goes to l7 and asks for 2 + 1
         // = 3. The card then counts l2 and l7, 1 + 3 = 4; the 4 of s1 are not in it.
         ASSERT_EQ(body.size(), 1u);
         EXPECT_EQ(body[0]["itemID"], "l7");
         EXPECT_EQ(body[0]["quantity"], 3);
       },
       4},
      {"add after a sent line of the menu starts a line of its own", Json::array({line("s2", 1003, 1, "sent")}), 1003,
       "VQTabletOrderMenuPageMenuItemCardFooterAdd", "POST", "/v3/details",
       [](const Json& body) {
         // The only line of the item is sent, so the card offers add instead of plus and minus.
         // The new line must not be merged into the sent one, which is why
         // ignoreGroupProductSetting is true here and false when the order has no line of the
         // item.
         EXPECT_EQ(body["itemId"], 1003);
         EXPECT_EQ(body["menuId"], 1);
         EXPECT_EQ(body["quantity"], 1);
         EXPECT_EQ(body["ignoreGroupProductSetting"], true);
       },
       1},
      {"add with nothing of the item groups as usual", Json::array(), 1003, "VQTabletOrderMenuPageMenuItemCardFooterAdd", "POST",
       "/v3/details", [](const Json& body) { EXPECT_EQ(body["ignoreGroupProductSetting"], false); }, 1},
      {"add with an unsent line of the menu raises it", Json::array({line("l9", 1003, 2, "new")}), 1003,
       "VQTabletOrderMenuPageMenuItemCardFooterPlus", "PATCH", "/v2/order/update/quantities",
       [](const Json& body) { EXPECT_EQ(body[0]["quantity"], 3); }, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Requests of the row before would spoil both the count of one change and the lookup of the
    // last request.
    server->clearRequests();
    holdOrder(row.lines);
    VQTabletOrderMenuPage* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // This footer is kept only to follow the action the tap starts. The quantity is read further
    // down through a new lookup, in case the card has been made again by then.
    auto* controls = footer(row.item);
    ASSERT_NE(controls, nullptr);
    tap(controls, row.control);
    // The request reaching the server is only half the way. The action runs on until the answer is
    // dealt with, so the wait for its end comes before the checks.
    ASSERT_TRUE(server->waitForRequests(row.method, row.path, 1, 8000));
    ASSERT_TRUE(waitFor([&] { return !controls->action()->isRunning(); }, 8000));
    row.check(server->last(row.method, row.path)->json());
    // One change only, and the card follows the store's answer.
    EXPECT_EQ(server->requests("PATCH", "/v2/order/update/quantities").size() + server->requests("DELETE", "/v2/order/delete/items").size() +
                  server->requests("POST", "/v3/details").size(),
              1);
    for (const FakeRequest& patch : server->requests("PATCH", "/v2/order/update/quantities"))
      for (const Json& change : patch.json()) EXPECT_GT(change["quantity"].get<qint64>(), 0) << "a quantity of 0 is never sent";
    // The new quantity may reach the card a little after the action ends, hence the wait. A
    // printed -1 means that no footer was found at all.
    EXPECT_TRUE(waitFor([&] { return footer(row.item) && footer(row.item)->quantity() == row.quantityAfter; }))
        << (footer(row.item) ? footer(row.item)->quantity() : -1);
    // The flag belongs to the app and not to the page, so it outlives the window. Without the
    // reset, a later row that failed to raise it would still pass.
    EXPECT_TRUE(AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->state());
    AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->resetIsMenuItemAdded();
    // The page goes before the next row holds another order, so an old page does not react to that
    // order or get found in place of the new one.
    window.reset();
    QCoreApplication::processEvents();
  }
}

TEST_F(VqMenuTest, ARefusedChangeIsShownAndTheCardKeepsTheStoresQuantity) {
  holdOrder(Json::array({line("l2", 1004, 3, "new")}));
  // The refusal is set up before the tap, so the very first change is answered with status 400.
  server->reply("PATCH", "/v2/order/update/quantities", FakeReply::json({{"message", "The order is closed"}}, 400));
  openMenu();
  auto* controls = footer(1004);
  ASSERT_NE(controls, nullptr);
  // Empty until the action reports its end, which keeps "not ended yet" apart from every way of
  // ending. The connection is made before the tap so that a quick end is not missed.
  std::optional<ActionEnd> end;
  QObject::connect(controls->action(), &GuardedAction::ended, controls, [&](ActionEnd e) { end = e; });
  tap(controls, "VQTabletOrderMenuPageMenuItemCardFooterMinus");
  ASSERT_TRUE(waitFor([&] { return end.has_value(); }, 8000));
  EXPECT_NE(*end, ActionEnd::accepted);
  // The card shows 3, the quantity the store still has, and not the 2 that was asked for.
  EXPECT_EQ(footer(1004)->quantity(), 3);
}

// The recommendation's item names the signature dish when its English name holds every
// configured word: the house description and six figures with their words; otherwise the item's
// own description and no figures.
TEST_F(VqMenuTest, TheSignatureDishGetsTheHouseDescriptionAndItsSixFigures) {
  // Sets the words for this test only: the destructor clears the variable even when a failed
  // ASSERT returns early, so later tests do not see it. "Spring, Rolls" is split into two words,
  // and the item's name "Spring Rolls (4)" holds both.
  struct Words {
    Words() { qputenv("POS_VQ_SIGNATURE_DISH_WORDS", "Spring, Rolls"); }
    ~Words() { qunsetenv("POS_VQ_SIGNATURE_DISH_WORDS"); }
  } words;
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  auto* card = shown("VQTabletOrderMenuPageRecommendation");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->property("special").toBool());
  EXPECT_EQ(card->findChild<QLabel*>("VQTabletOrderMenuPageRecommendationName")->text(), "Spring Rolls (4)");
  EXPECT_EQ(card->findChild<QLabel*>("VQTabletOrderMenuPageRecommendationDescription")->text(),
            "Our signature dish, made to order with six hand-picked sides.");
  QStringList figureWords;
  for (int i = 1; i <= 6; ++i)
    EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("VQTabletOrderMenuPageRecommendationFigure_%1").arg(i)), nullptr) << i;
  // The six labels share one object name and come back in the order they were added to their
  // parent, so comparing the lists checks the order of the figures as well as the words.
  for (auto* text : card->findChildren<QLabel*>("VQTabletOrderMenuPageRecommendationFigureText")) figureWords << text->text();
  EXPECT_EQ(figureWords, (QStringList{"Broth", "Noodles", "Beef", "Greens", "Egg", "Chili oil"}));
  EXPECT_NE(card->findChild<QWidget*>("VQTabletOrderMenuPageMenuItemCardFooter_1001"), nullptr);

  // A word the name lacks (case matters): the first category again shows the plain card.
  qputenv("POS_VQ_SIGNATURE_DISH_WORDS", "spring");
  // Going to another category and back makes the page build the recommendation again; the card
  // already on screen was made with the old words.
  tap(menu, "VQTabletOrderMenuPageCategory_102");
  ASSERT_TRUE(waitFor([&] { return menu->selectedCategoryId() == 102 && !shown("VQTabletOrderMenuPageRecommendation"); }));
  tap(menu, "VQTabletOrderMenuPageCategory_101");
  ASSERT_TRUE(waitFor([&] { return menu->selectedCategoryId() == 101 && shown("VQTabletOrderMenuPageRecommendation"); }));
  // The first card was taken down when the category changed, so the pointer is looked up again
  // before use.
  card = shown("VQTabletOrderMenuPageRecommendation");
  EXPECT_FALSE(card->property("special").toBool());
  // In the test menu this item's own description reads the same as its name.
  EXPECT_EQ(card->findChild<QLabel*>("VQTabletOrderMenuPageRecommendationDescription")->text(), "Spring Rolls (4)");
  EXPECT_EQ(card->findChild<QWidget*>("VQTabletOrderMenuPageRecommendationFigure_1"), nullptr);
}

TEST_F(VqMenuTest, ItemsNeedingChoicesGoThroughTheOptionsHookWithTheirMenu) {
  holdOrder(Json::array());
  // Keeps the item and menu ids of each opening in order. The hook below holds this list by
  // reference, so it may be called only while this test runs.
  QList<std::pair<qint64, QString>> opened;
  VQTabletOrderMenuPage::openOptions = [&](QWidget* context, const MenuMenuItem::Ptr& item, const QString& menuId) {
    EXPECT_NE(context, nullptr);
    opened << std::make_pair(item->menuItemId.value_or(0), menuId);
  };
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // Spring rolls have a modifier group for self order: the add button opens the options.
  const bool needsChoices = !tablet::VqMenuRules::isPlain(*menu->items().first());
  // Depends on the test menu: were the first item plain, its add button would go straight to the
  // store, as that of 1003 does in the card controls test, and there would be no opening to check.
  if (needsChoices) {
    tap(footer(1001), "VQTabletOrderMenuPageMenuItemCardFooterAdd");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), std::make_pair(qint64(1001), QStringLiteral("1")));
  }
  // A tap on the card of a plain item opens its options too; nothing goes to the store.
  auto* card = shown("VQTabletOrderMenuPageMenuItemCard_1006");
  ASSERT_NE(card, nullptr);
  // The point is in the middle across but near the top edge, so that the tap is the card's own and
  // does not land on a button of its footer.
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, hi(20)));
  ASSERT_FALSE(opened.isEmpty());
  EXPECT_EQ(opened.last(), std::make_pair(qint64(1006), QStringLiteral("1")));
  // Covers both taps: opening the options must not add anything to the order by itself.
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
  // The card leaves the line to the popup, which starts it from the option rules of a guest's
  // device: no line with the defaults of groups guests never see is made here.
  EXPECT_FALSE(OrderDetailRequest::read()->state().has_value());
}

TEST_F(VqMenuTest, ASignedInMemberSeesTheMemberPriceAndTheTagBadges) {
  // Each line is there for one check: l1 is the unsent line counted on the card and in the badge,
  // s1 is sent and must not be counted, and the 5 of x1 lie outside the first seat and must stay
  // out of the cart badge.
  holdOrder(Json::array({line("l1", 1006, 2, "new"), line("s1", 1004, 1, "sent")}), QStringLiteral("cu7"),
            Json::array({line("x1", 1005, 5, "new")}));
  // The call is a coroutine; waiting for it here means the member is already known when the page
  // builds its cards and its header.
  QCoro::waitFor(CustomerService::read()->setCustomer(goldMember()));
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->signInHint()) << "the order already has its member";
  auto* card = shown<tablet::VQTabletOrderMenuPageMenuItemCard>("VQTabletOrderMenuPageMenuItemCard_1006");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->memberPrice(), 4.25);
  // With a member price the usual price label stays on the card but is empty; the price moves to a
  // struck-out label with the member price beside it.
  EXPECT_EQ(card->findChild<QLabel*>("VQTabletOrderMenuPageMenuItemCardPrice")->text(), "");
  EXPECT_TRUE(card->findChild<QLabel*>("VQTabletOrderMenuPageMenuItemCardDefaultPrice")->font().strikeOut());
  EXPECT_EQ(card->findChild<QLabel*>("VQTabletOrderMenuPageMenuItemCardMemberPrice")->text(), "Member Price: $4.25");
  // Another item keeps its one price.
  auto* other = shown<tablet::VQTabletOrderMenuPageMenuItemCard>("VQTabletOrderMenuPageMenuItemCard_1004");
  ASSERT_NE(other, nullptr);
  // No member price is an empty optional, not 0 and not the usual price repeated, and the card
  // then makes no member price label at all.
  EXPECT_EQ(other->memberPrice(), std::nullopt);
  EXPECT_EQ(other->findChild<QLabel*>("VQTabletOrderMenuPageMenuItemCardPrice")->text(), "$6.50");
  EXPECT_EQ(other->findChild<QWidget*>("VQTabletOrderMenuPageMenuItemCardMemberPrice"), nullptr);
  // The badges in table order, whatever the order of the item's tags.
  QStringList badges;
  // The badges come back in the order the card added them, so the list comparison also checks
  // their order.
  for (auto* badge : card->findChildren<tablet::TabletOrderTagBadge*>()) badges << badge->objectName();
  EXPECT_EQ(badges, (QStringList{"NewTag", "GlutenFreeTag", "SpicyTag"}));
  EXPECT_TRUE(other->findChildren<tablet::TabletOrderTagBadge*>().isEmpty());
  auto* spicy = card->findChild<tablet::TabletOrderTagBadge*>("SpicyTag");
  QTest::mouseClick(spicy, Qt::LeftButton);
  EXPECT_EQ(spicy->tooltipText(), "Spicy");
  // The card counts the unsent lines of the item; the cart badge the first seat's.
  EXPECT_EQ(footer(1006)->quantity(), 2);
  EXPECT_EQ(footer(1004)->quantity(), 0) << "a sent line shows the add button";
  EXPECT_NE(footer(1004)->findChild<QWidget*>("VQTabletOrderMenuPageMenuItemCardFooterAdd"), nullptr);
  auto* header = shown<tablet::VQTabletOrderMenuPageHeader>("VQTabletOrderMenuPageHeader");
  ASSERT_NE(header, nullptr);
  // Only l1 counts, giving 2. With the sent line it would be 3, and with the line outside the
  // first seat 7.
  EXPECT_EQ(header->getPendingItemQty(), 2);
  ASSERT_TRUE(waitFor([&] { return shown<QLabel>("VQTabletOrderMenuPageHeaderCartBadge") != nullptr; }));
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageHeaderCartBadge")->text(), "2");
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageHeaderMemberName")->text(), "Ana");
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageHeaderMemberLevel")->text(), "Gold");
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageHeaderTable")->text(), "Table #: T5");
  // The member's card in sight for the picture.
  grid(menu)->ensureWidgetVisible(card, 0, hi(48));
  // Gives the scrolled grid a moment to be painted before the picture is taken.
  QTest::qWait(50);
  const QImage shot = screenshot(window.get(), "vq_menu_member");
  EXPECT_EQ(shot.size(), QSize(2048, 1536));
  // 2048 * 40 is as many pixels as 40 full rows of the picture; the 6 allows for small differences
  // in colour.
  EXPECT_GT(pixelsNear(shot, KitStyle::ink(KitStyle::Ink::primary), 6), 2048 * 40) << "the bar in the theme's colour";
}

TEST_F(VqMenuTest, TheDimmedLayerClosesTheCartOnATapOrADragToTheRight) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->findChild<tablet::VQCartPanel*>(), nullptr) << "no cart panel given: the branded cart panel";
  tap(menu, "VQTabletOrderMenuPageHeaderCart");
  ASSERT_TRUE(menu->cartOpen());
  auto* dim = shown("VQTabletOrderMenuPageDim");
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->isVisible());
  EXPECT_TRUE(shown("VQTabletOrderMenuPageCart")->isVisible());
  const QPoint from(dim->width() / 2, dim->height() / 2);
  // The limit is strict: 12 to the right leaves the cart open and 13 closes it. In the third row
  // the pointer stands 5 and then 18 to the right of the press.
  const struct {
    const char* name;
    QList<int> steps;  // horizontal drag steps; none: a tap
    bool closes;
  } rows[] = {
      {"a drag of exactly 12 to the right", {12}, false},
      {"a drag to the left", {-40, -40}, false},
      {"a drag step of 13 to the right", {5, 13}, true},
      {"a tap", {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Opened again for every row, because a row that closes the cart would otherwise leave nothing
    // for the next one to close.
    menu->setCartOpen(true);
    QTest::mousePress(dim, Qt::LeftButton, {}, from);
    QPoint at = from;
    for (int step : row.steps) {
      at += QPoint(step, 0);
      // The event is made by hand to look like a move within a drag: no button changes, but the
      // left one is reported as held. Each step adds to the point reached before, not to the
      // press.
      QMouseEvent move(QEvent::MouseMove, at, dim->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(dim, &move);
    }
    // Released where the last move ended; with no steps that is the point of the press, which
    // makes it a tap. The two rows that stay open also show that a release after a drag is not
    // taken for a tap.
    QTest::mouseRelease(dim, Qt::LeftButton, {}, at);
    EXPECT_EQ(menu->cartOpen(), !row.closes);
  }
  // The back action never leaves the page.
  EXPECT_FALSE(nav()->maybePop());
  EXPECT_TRUE(waitForPage("VQTabletOrderMenuRoute"));
}

TEST_F(VqMenuTest, TheCartLayerTakesTheGivenPanel) {
  holdOrder(Json::array());
  // The hook is set before the page opens, since the page makes its cart panel while it is being
  // built. The parent passed in owns the panel, so the test does not delete it.
  VQTabletOrderMenuPage::makeCartPanel = [](QWidget* parent) {
    auto* panel = new QLabel("panel", parent);
    panel->setObjectName("GivenCartPanel");
    return panel;
  };
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(shown("GivenCartPanel"), nullptr);
  // The given panel takes the place of the branded one; the two are not both made.
  EXPECT_EQ(menu->findChild<tablet::VQCartPanel*>(), nullptr);
  EXPECT_EQ(VQTabletOrderMenuPage::of(shown("GivenCartPanel")), menu) << "the panel finds its page to close the cart";
}

TEST_F(VqMenuTest, StaffModeWithoutPasscodeHasNoCallServiceButton) {
  holdOrder(Json::array());
  // Only one combination hides the button: staff mode without a passcode. The last row shows that
  // the missing passcode alone does not hide it.
  const struct {
    const char* mode;
    bool passcode;
    bool shown;
  } rows[] = {{"staffOrder", false, false}, {"staffOrder", true, true}, {"useTableSide", false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.mode << " " << row.passcode);
    TabletOrderSetting s = setting();
    s.mode = row.mode;
    s.passwordProtection = row.passcode;
    setSetting(s);
    QCoreApplication::processEvents();
    // The header is made on its own after the setting has changed, so no page or order is needed.
    // It has no parent and must be deleted here; EXPECT, unlike ASSERT, goes on to that line after
    // a failure.
    auto* header = new tablet::VQTabletOrderMenuPageHeader(nullptr);
    EXPECT_EQ(header->findChild<QWidget*>("VQTabletOrderMenuPageHeaderCallService") != nullptr, row.shown);
    delete header;
  }
}

TEST_F(VqMenuTest, TheLogoLeavesForTheBrandedHomeWithoutAsking) {
  // An unsent line and, below, an open cart are the state in which a question before leaving would
  // be most likely; the tap must go through all the same.
  holdOrder(Json::array({line("l1", 1006, 1, "new")}));
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  menu->setCartOpen(true);
  // Leaves only the requests made from here on, so the unlock found below was caused by leaving
  // and not by opening the page.
  server->clearRequests();
  tap(window.get(), "VQTabletOrderMenuPageHeaderLogo");
  // The stack must hold the home page alone: the menu page is taken away, not just covered.
  ASSERT_TRUE(waitFor([&] { return stackNames() == QStringList{"VQTabletOrderHomeRoute"}; }, 8000)) << stackNames().join(",").toStdString();
  EXPECT_FALSE(server->requests("GET", "/api/order/unlock").isEmpty()) << "the order is released";
  // Two sides of leaving: the app no longer holds the order, while the store's copy is neither
  // closed nor removed. A missing orderStatus reads as an empty string and fails the check.
  EXPECT_EQ(TakingOrder::read()->state(), nullptr);
  EXPECT_EQ(server->order("o-1")->value("orderStatus", ""), "open") << "it stays open for the table";
}

// --- the sign-in hint on the program's clock ---

class VqMenuClockTest : public VqMenuTest {
 protected:
  // The fake clock goes in before the base set-up, so that whatever starts there or later in the
  // page already runs on it. Tear-down goes the other way round: the clock is given back only
  // after the base has finished.
  void SetUp() override {
    clockGuard = std::make_unique<ScopedClock>(clock);
    VqMenuTest::SetUp();
  }
  void TearDown() override {
    VqMenuTest::TearDown();
    clockGuard.reset();
  }
  // Moves the time by hand and then handles the events this raises, so the page has caught up when
  // the call returns. Time on this clock stands still between calls.
  void advance(qint64 ms) {
    clock.advance(ms);
    QCoreApplication::processEvents();
  }
  // Declared before its guard, so that it is destroyed after it; the guard refers to this clock.
  FakeClock clock;
  std::unique_ptr<ScopedClock> clockGuard;
};

TEST_F(VqMenuClockTest, TheHintShowsWithoutAMemberAndGoesAfterFiveSecondsOrOnItsClose) {
  const struct {
    const char* name;
    // Covers both ways of having no member: no id at all and an empty one. Only a real id keeps
    // the hint away.
    std::optional<QString> customer;
    bool shown;
  } rows[] = {{"no customer", std::nullopt, true}, {"an empty customer id", QString(), true}, {"a member", QStringLiteral("cu7"), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    holdOrder(Json::array(), row.customer);
    VQTabletOrderMenuPage* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->signInHint(), row.shown);
    EXPECT_EQ(shown("VQTabletOrderMenuPageLoginHint")->isVisible(), row.shown);
    // The two steps stand on either side of the limit: 4900 ms is just short of five seconds, and
    // 4900 + 200 = 5100 ms is just past them.
    advance(4900);
    EXPECT_EQ(menu->signInHint(), row.shown);
    advance(200);
    EXPECT_FALSE(menu->signInHint()) << "gone 5 s after the page came";
    EXPECT_FALSE(shown("VQTabletOrderMenuPageLoginHint")->isVisible());
    // Each row needs a page of its own, because the five seconds count from the opening of the
    // page.
    window.reset();
    QCoreApplication::processEvents();
  }
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_TRUE(menu->signInHint());
  // No time has passed on the clock since this page opened, so it is the tap and not the five
  // seconds that takes the hint away.
  tap(menu, "VQTabletOrderMenuPageLoginHintClose");
  EXPECT_FALSE(menu->signInHint());
  // Its links open the sign-in prompt, for sign-up from the fourth piece.
  menu->setSignInHint(true);
  tap(menu, "VQTabletOrderMenuPageLoginHintPart4");
  ASSERT_TRUE(waitFor([&] { return Navigator::isNamed(nav()->top(), "VQTabletOrderMenuPageCustomerAuth"); }));
  auto* auth = window->findChild<tablet::MembershipAuth*>();
  ASSERT_NE(auth, nullptr);
  EXPECT_FALSE(auth->isLogin());
}

// The cart slides in from the right edge over its 300 ms and out again: half-way it stands
// between its two places, and the cart layer goes only once the panel is out.
TEST_F(VqMenuClockTest, TheCartSlidesInAndOutOverItsTime) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  auto* panel = menu->findChild<tablet::VQCartPanel*>();
  ASSERT_NE(panel, nullptr);
  QWidget* layer = panel->parentWidget();
  ASSERT_NE(layer, nullptr);
  // Measured against the page and not the panel's parent, so that it can be compared with the two
  // places worked out below.
  const auto x = [&] { return panel->mapTo(menu, QPoint(0, 0)).x(); };
  menu->setCartOpen(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(layer->isVisible()) << "the layer stands first";
  // The two ends of the slide: fully in, the panel's right edge meets the layer's; fully out, its
  // left edge stands there, one panel width further right.
  const int in = layer->mapTo(menu, QPoint(layer->width() - panel->width(), 0)).x();
  const int out = layer->mapTo(menu, QPoint(layer->width(), 0)).x();
  // Were the panel of no width, both places would be the same and nothing could be found between
  // them.
  ASSERT_LT(in, out);
  advance(9 * ClockTween::kFrameMs);  // about half its 300 ms
  EXPECT_GT(x(), in) << "not yet in";
  EXPECT_LT(x(), out) << "on its way in";
  // A whole slide time is more than what is left after the first half, so the panel has arrived
  // and must stand exactly in its place, not past it.
  advance(tablet::VQCartPanel::kSlideMs);
  EXPECT_EQ(x(), in);
  screenshot(window.get(), "vq_menu_cart_open");

  menu->setCartOpen(false);
  QCoreApplication::processEvents();
  advance(9 * ClockTween::kFrameMs);
  EXPECT_TRUE(layer->isVisible()) << "the layer stays while the panel slides out";
  EXPECT_GT(x(), in);
  EXPECT_LT(x(), out);
  advance(tablet::VQCartPanel::kSlideMs);
  EXPECT_FALSE(layer->isVisible()) << "gone once the panel is out";
  EXPECT_FALSE(menu->cartOpen());
}

TEST_F(VqMenuClockTest, AMenuRowsArrowTurnsOverItsTimeAndATapMidTurnEndsInTheNewState) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The visible arrow and head of the first menu row (its rows are made anew on every change).
  const auto inFirstRow = [&](const char* name) -> QWidget* {
    for (auto* row : window->findChildren<QWidget*>("VQTabletOrderMenuPageMenu_0"))
      if (row->isVisibleTo(window.get())) return row->findChild<QWidget*>(name);
    return nullptr;
  };
  // An open row has its arrow at 90 and a folded one at 0. Without an arrow the result is -1,
  // which lies outside that range and fails the checks.
  const auto angle = [&] {
    QWidget* arrow = inFirstRow("VQTabletOrderMenuPageMenuArrow");
    return arrow ? arrow->property("angle").toDouble() : -1.0;
  };
  EXPECT_EQ(angle(), 90) << "the first row starts open";
  QTest::mouseClick(inFirstRow("VQTabletOrderMenuPageMenuRow"), Qt::LeftButton);
  QCoreApplication::processEvents();
  // The menu counts as folded at once, before any time has passed on the clock; only the arrow
  // takes time to follow.
  EXPECT_FALSE(menu->isExpanded(0));
  advance(6 * ClockTween::kFrameMs);  // about half its 200 ms, on a frame
  const double midway = angle();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 90) << "half-way through its 200 ms";
  EXPECT_DOUBLE_EQ(midway, menu->chevronTurn(0)->value()) << "the arrow drawn follows the turn";
  // Tapped again mid-turn: it turns back from where it stands and ends open.
  QTest::mouseClick(inFirstRow("VQTabletOrderMenuPageMenuRow"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(menu->isExpanded(0));
  advance(ClockTween::kFrameMs);
  // One frame after the second tap the arrow may have moved only up from where it stood. Had the
  // turn begun again at 0, the angle would be far below midway; the 1 leaves room for rounding.
  EXPECT_GT(angle(), midway - 1) << "no jump back to the folded state";
  advance(VQTabletOrderMenuPage::kChevronTurnMs);
  EXPECT_EQ(angle(), 90);
  EXPECT_FALSE(menu->chevronTurn(0)->isRunning());
}

TEST_F(VqMenuClockTest, ANewItemListScrollsTheGridBackToItsTopAndTheSameListKeepsItsPlace) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // A grid that is missing reads as -1, which no scroll position can be.
  const auto offset = [&] { return grid(menu) ? grid(menu)->verticalScrollBar()->value() : -1; };
  // Taps a category and waits until its grid is visible. The fake clock is not moved here, so a
  // scroll that has begun still stands at its start when this returns.
  const auto choose = [&](qint64 category) {
    tap(menu, QStringLiteral("VQTabletOrderMenuPageCategory_%1").arg(category));
    ASSERT_TRUE(waitFor([&] { return menu->selectedCategoryId() == category && grid(menu) && grid(menu)->isVisible(); }));
    QCoreApplication::processEvents();  // the frame after which the new grid takes its place
  };
  // A scroll bar cuts a value down to its maximum, so the list must be long enough for 300 to be
  // kept as it is.
  ASSERT_TRUE(waitFor([&] { return grid(menu) && grid(menu)->verticalScrollBar()->maximum() > 300; }));
  grid(menu)->verticalScrollBar()->setValue(300);

  choose(103);  // the feature dishes: another list
  EXPECT_EQ(offset(), 300) << "it starts where the old grid stood";
  advance(4 * ClockTween::kFrameMs);
  const int midway = offset();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 300);
  // Another list while it moves: from where it stands, back to the top in a whole move.
  choose(101);
  // The new move begins where the first one was broken off, not at 300 and not at the top; the 1
  // allows for rounding to whole pixels.
  EXPECT_NEAR(offset(), midway, 1);
  // Stopping one millisecond short shows that the second move has the full duration of its own.
  // Had it only used up what the first had left, it would be over by now.
  advance(VQTabletOrderMenuPage::kGridScrollMs - 1);
  EXPECT_TRUE(menu->gridScroll()->isRunning()) << "the second move takes its whole time";
  advance(1);
  EXPECT_EQ(offset(), 0);
  EXPECT_FALSE(menu->gridScroll()->isRunning());

  // Folding the second menu draws the grid anew with the same list: the guest's place stays.
  grid(menu)->verticalScrollBar()->setValue(100);
  ASSERT_EQ(offset(), 100);
  QWidget* lunch = nullptr;
  // The heads share one name, so the second menu's is reached through its own visible row.
  for (auto* row : window->findChildren<QWidget*>("VQTabletOrderMenuPageMenu_1"))
    if (row->isVisibleTo(window.get())) lunch = row->findChild<QWidget*>("VQTabletOrderMenuPageMenuRow");
  ASSERT_NE(lunch, nullptr);
  QTest::mouseClick(lunch, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return menu->isExpanded(1); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(offset(), 100);
  // Lets the time of a whole scroll go by: a move wrongly started by the redrawing would have
  // carried the grid away from 100 by now.
  advance(VQTabletOrderMenuPage::kGridScrollMs);
  EXPECT_EQ(offset(), 100);
  EXPECT_FALSE(menu->gridScroll()->isRunning());
}

}  // namespace
