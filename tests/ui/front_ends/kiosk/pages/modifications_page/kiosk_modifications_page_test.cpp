// The item options by taps against the fake store server: a menu tile opens them, each choice is
// one call whose answer the page shows, minimums keep the guest on the step, and the last step
// closes the page only on a valid order.
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"

#include <QBuffer>
#include <QLabel>

#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/status_alert.h"

namespace {

using kiosk::KioskModificationsPage;

// A bound of 0 prints no number: minimum 0 gives the prefix, so {0, 2} reads "up to 2 ", and
// maximum 0 leaves the end open, so {2, 0} stops at "2-". Type "0" gives an empty text even with 1
// and 1.
TEST(KioskOptionCountTest, TheTitleCountFollowsTypeMinimumAndMaximum) {
  const struct {
    const char* type;
    qint64 min, max;
    QString shown;
  } rows[] = {
      {"1", 1, 3, "1-3 "}, {"1", 0, 2, "up to 2 "}, {"1", 0, 0, "up to "}, {"0", 1, 1, ""}, {"2", 2, 0, "2-"},
  };
  for (const auto& row : rows) {
    ModifierGroup group;
    group.type = QString::fromLatin1(row.type);
    group.minSelections = row.min;
    group.maxSelections = row.max;
    // The prefix is passed in as plain text, so the expected strings don't depend on the language
    // in use.
    EXPECT_EQ(KioskModificationsPage::countText(group, "up to "), row.shown) << row.type << " " << row.min << " " << row.max;
  }
}

class KioskModificationsPageTest : public KioskStoreTest {
 protected:
  // Item 1001 with a choice group (201: type "0", minimum 1, no default) and an option group with
  // quantities (203: type "1", `minimum` given, same option allowed) for self order.
  // With `picture`, the item has a picture on the store server (a wide one, 400 × 200).
  void openOptions(qint64 minimum, bool picture = false) {
    // The edits are made on this payload, and the two changed lists are then handed to
    // serveStore() whole.
    Json payload = demoPayload();
    for (Json& item : payload["menuItems"])
      if (item["id"] == 1001) {
        // Group 203 is listed first but has the higher orderIndex, so finding 201 at step 0 proves
        // that the page sorts by orderIndex rather than by list order.
        item["modifierGroups"] = Json::array({Json{{"menuItemID", 1001}, {"modifierGroupID", 203}, {"orderIndex", 1}},
                                              Json{{"menuItemID", 1001}, {"modifierGroupID", 201}, {"orderIndex", 0}}});
        if (picture) item["imageID"] = 1001;
      }
    for (Json& group : payload["modificationGroups"]) {
      if (group["id"] == 203) group["minSelections"] = minimum;
      // No option chosen for the guest beforehand: the steps start empty.
      if (group["id"] == 201)
        for (Json& option : group["modifierItems"]) option["isDefault"] = false;
      // The edit handler in serveModifiers() reads the line, the option and the quantity from a
      // request, but no group. This map supplies the modifierGroupID it writes for a newly added
      // option.
      for (const Json& option : group["modifierItems"]) _groupOf[option["id"].get<qint64>()] = group["id"].get<qint64>();
    }
    Json changes{{"menuItems", payload["menuItems"]}, {"modificationGroups", payload["modificationGroups"]}};
    if (picture) {
      changes["images"] = Json::array({Json{{"id", 1001}, {"imageUrl", "http://" + server->host().toStdString() + ":5000/img/1001.png"}}});
      // Twice as wide as high, so a picture fitted into a square must come out at full width and
      // half height.
      QImage wide(400, 200, QImage::Format_RGB32);
      wide.fill(QColor(200, 60, 40));
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      // The format has to be named, because a buffer has no file extension from which Qt could
      // tell it.
      wide.save(&buffer, "PNG");
      FakeReply image;
      image.body = png;
      image.contentType = "image/png";
      server->reply("GET", "/img/*", image);
    }
    // The catalogue, the order handlers and the modifier edits are all in place before
    // openAtHome() brings up the kiosk.
    serveStore(false, false, Json::array(), Json::object(), changes);
    serveOrderLines();
    serveLineEdits();
    serveModifiers();
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/menu"));
    auto* menu = page<kiosk::KioskMenuPage>();
    // The route can be reached before the catalogue has loaded, so this also waits for the grid
    // that is searched next.
    ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
    auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
    int row = -1;
    for (int i = 0; i < grid->items().size(); ++i)
      if (grid->items().at(i)->menuItemId == 1001) row = i;
    // Stops here when the grid doesn't hold the item, before -1 is used as a row.
    ASSERT_GE(row, 0);
    grid->scrollTo(row);
    QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
    ASSERT_TRUE(waitForPath("/options"));
    ASSERT_TRUE(waitFor([&] { return options() != nullptr && shown<QWidget>("OptionViewNext"); }));
    // Drops the calls made while opening the page, so a test's counts and "nothing was asked"
    // checks cover its own taps alone.
    server->clearRequests();
  }
  // The store server's modifier edits on the locked order's line: a toggle and a quantity.
  void serveModifiers() {
    // One edit serves both calls: an empty `quantity` means toggle, a value means set. Toggling
    // 2001 on a line without it adds it with quantity 1, and a second toggle drops it; setting
    // 2021 to 2 overwrites the 1 it had. A detail_id that matches no line changes nothing.
    auto edit = [this](Json& o, const FakeRequest& r, std::optional<qint64> quantity) {
      const std::string id = r.query("detail_id").value_or("").toStdString();
      const qint64 option = r.query("modifier_id").value_or("0").toLongLong();
      for (Json& seat : o["seatList"])
        for (Json& line : seat["detailsList"]) {
          if (line["id"] != id) continue;
          Json kept = Json::array();
          bool had = false;
          // value() returns a copy, or an empty array when the line has no list yet. Changes to
          // `m` therefore don't reach the order until `kept` is written back below.
          for (Json& m : line.value("modifierList", Json::array())) {
            if (m["modifierItemID"] == option) {
              had = true;
              // This asks whether a quantity was given, not whether it is 0: an entry set to 0
              // stays in the list with quantity 0.
              if (!quantity) continue;  // a toggle takes it off
              m["quantity"] = *quantity;
            }
            kept.push_back(m);
          }
          if (!had) kept.push_back(Json{{"modifierItemID", option}, {"modifierGroupID", _groupOf[option]}, {"quantity", quantity.value_or(1)}});
          line["modifierList"] = kept;
        }
    };
    server->onLockedOrder("POST", "/api/modifier/toggle", [edit](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      edit(o, r, std::nullopt);
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/modifier/quantity", [edit](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      edit(o, r, r.query("quantity").value_or("0").toLongLong());
      return std::nullopt;
    });
  }
  // Looked up afresh on each call, and null while the page isn't there, so waits can poll it.
  KioskModificationsPage* options() const { return page<KioskModificationsPage>(); }
  QString title() const {
    auto* label = shown<QLabel>("OptionViewTitle");
    return label ? label->text() : QString();
  }
  QString toast() const { return OverlayHost::current() ? OverlayHost::current()->text() : QString(); }
  // Takes the order's id from the app but its content from the fake server, so tests check what
  // the store holds rather than what the page shows. It reads the first line of the first seat,
  // and gives an empty object when there is no order, seat or line.
  Json lineAtStore() const {
    const Order::Ptr shown = OrderService::read()->state();
    const std::optional<Json> order = shown ? server->order(shown->id) : std::nullopt;
    if (!order || (*order)["seatList"].empty() || (*order)["seatList"][0]["detailsList"].empty()) return Json::object();
    return (*order)["seatList"][0]["detailsList"][0];
  }
  // Gives 0 both for an option that isn't on the line and for one held with quantity 0.
  qint64 quantityAtStore(qint64 option) const {
    for (const Json& m : lineAtStore().value("modifierList", Json::array()))
      if (m["modifierItemID"] == option) return m["quantity"].get<qint64>();
    return 0;
  }
  // Whether the widget of that name shows and takes taps (false while it is not there).
  bool enabled(const char* name) const {
    QWidget* w = shown<QWidget>(QString::fromLatin1(name));
    return w && w->isEnabled();
  }
  QString failedAlert() const {
    // Hidden alerts can still be children of the window, so the first visible one counts.
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return QString();
  }
  std::map<qint64, qint64> _groupOf;
};

TEST_F(KioskModificationsPageTest, TheItemsCardShowsItsPictureFittedInItsSquare) {
  openOptions(0, true);
  QLabel* picture = nullptr;
  // The picture arrives over the network after the page shows. The pointer is set inside the wait,
  // so the checks below use the label that has it.
  ASSERT_TRUE(waitFor([&] {
    picture = shown<QLabel>("ItemDescViewPicture");
    return picture && picture->property("hasPicture").toBool();
  }, 8000)) << "the item's picture comes from the store's address";
  const int side = std::min(wi(360), hi(360));
  EXPECT_EQ(picture->size(), QSize(side, side));
  const QPixmap drawn = picture->pixmap();
  // 400 × 200 scaled to the square's width: a side of 360 would give 360 × 180.
  EXPECT_EQ(drawn.width(), side) << "fitted across";
  EXPECT_EQ(drawn.height(), side / 2) << "its shape kept";
  auto* name = shown<QLabel>("ItemDescViewName");
  ASSERT_NE(name, nullptr);
  // Both boxes are mapped to window coordinates, since positions inside different parents can't be
  // compared.
  const QRect nameBox(name->mapTo(window.get(), QPoint(0, 0)), name->size());
  const QRect pictureBox(picture->mapTo(window.get(), QPoint(0, 0)), picture->size());
  EXPECT_FALSE(nameBox.intersects(pictureBox)) << "the name beside the picture";
  screenshot(window.get(), "kiosk_options_item_picture");
  // A change of the line makes the page again: the picture stays.
  tapShown("ItemDescViewPlus");
  ASSERT_TRUE(waitFor([&] {
    auto* quantity = shown<QLabel>("ItemDescViewQuantity");
    return quantity && quantity->text() == "2";
  }, 8000));
  // Looked up again instead of using `picture`, which may point to a label that went away when the
  // page was made again.
  ASSERT_NE(shown<QLabel>("ItemDescViewPicture"), nullptr);
  EXPECT_TRUE(shown<QLabel>("ItemDescViewPicture")->property("hasPicture").toBool());
}

TEST_F(KioskModificationsPageTest, ATileOpensTheStepsAndMinimumsKeepTheGuestOnAStep) {
  // Group 203 now needs two, while 201 keeps its minimum of 1, so the two steps refuse with
  // different numbers.
  openOptions(2);
  KioskModificationsPage* page = options();
  ASSERT_EQ(page->steps().size(), 2);
  EXPECT_EQ(page->steps().at(0).group->id, 201) << "groups in their order";
  EXPECT_EQ(page->stepIndex(), 0);
  EXPECT_TRUE(enabled("OptionViewBack")) << "a new line may go back";

  // Next without a choice: refused, the step stays and nothing is asked.
  tapShown("OptionViewNext");
  // Gives a wrong step change or a stray request time to happen before the checks that nothing
  // did.
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.mustSelect", {{"min", "1"}}));
  EXPECT_EQ(page->stepIndex(), 0);
  EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty());

  // A choice tile: one toggle however fast tapped twice, then the next step by itself.
  QWidget* tile = shown<QWidget>("OptionViewOption-2001");
  ASSERT_NE(tile, nullptr);
  QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
  // Sent without waiting for the first tap's answer. If it got through, the fake store would
  // toggle 2001 off again, which both the request count and the quantity below would catch.
  QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
  ASSERT_TRUE(waitFor([&] { return page->stepIndex() == 1; }));
  settle(100);
  const QList<FakeRequest> toggles = server->requests("POST", "/api/modifier/toggle");
  ASSERT_EQ(toggles.size(), 1);
  EXPECT_EQ(toggles.first().query("modifier_id").value_or(""), "2001");
  EXPECT_EQ(quantityAtStore(2001), 1);
  EXPECT_TRUE(shown<QLabel>("ItemDescViewGroup-201") != nullptr) << "the summary shows the choice";
  ASSERT_NE(shown<QPushButton>("OptionViewNext"), nullptr);
  EXPECT_EQ(shown<QPushButton>("OptionViewNext")->text(), i18n("kiosk.option.addToCart"));
  EXPECT_TRUE(title().contains("2-3 ")) << title().toStdString();

  // The option group wants two: one is refused, two pass.
  tapShown("OptionViewOption-2021Plus");
  // The store has the new quantity before the page has shown it. Waiting for the minus button as
  // well makes sure that the page has caught up before the next tap.
  ASSERT_TRUE(waitFor([&] { return quantityAtStore(2021) == 1 && enabled("OptionViewOption-2021Minus"); }));
  tapShown("OptionViewNext");
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.mustSelect", {{"min", "2"}}));
  EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty());
  tapShown("OptionViewOption-2021Plus");
  ASSERT_TRUE(waitFor([&] { return quantityAtStore(2021) == 2; }));
  settle(100);
  screenshot(window.get(), "kiosk_options");

  // The store refuses the order: the alert shows its reason and the page stays.
  server->reply("GET", "/api/order/is-valid", FakeReply::json(Json{{"detailID", "d1"}, {"reason", "Item sold out"}}));
  tapShown("OptionViewNext");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/is-valid"));
  // An answer with a reason is a refusal; the empty 204 used further down is the pass.
  ASSERT_TRUE(waitFor([&] { return failedAlert() == "Item sold out"; })) << failedAlert().toStdString();
  settle(200);
  EXPECT_EQ(path(), "/options") << "a refusal never closes the page";
  nav()->pop();  // the alert
  settle(100);
  // Checked again with the alert gone, since closing it must not take the options page along.
  ASSERT_EQ(path(), "/options");

  // A valid order closes the page; the line keeps its choices.
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  tapShown("OptionViewNext");
  ASSERT_TRUE(waitForPath("/menu"));
  EXPECT_EQ(quantityAtStore(2001), 1);
  EXPECT_EQ(quantityAtStore(2021), 2);
  // DELETE is the call Back makes for a new line, so none may appear when the guest finishes.
  EXPECT_TRUE(server->requests("DELETE", "/api/details").isEmpty()) << "the line stays";
}

TEST_F(KioskModificationsPageTest, BackOnTheFirstStepTakesTheNewLineOutAndQuantityNeverReachesZero) {
  openOptions(0);
  EXPECT_FALSE(enabled("ItemDescViewMinus")) << "minus is off at 1";
  tapShown("ItemDescViewPlus");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/quantity"));
  // The call carries the new total, not a step of one: plus at 1 asks for 2.
  EXPECT_EQ(server->requests("POST", "/api/details/quantity").first().query("quantity").value_or(""), "2");
  ASSERT_TRUE(waitFor([&] { return enabled("ItemDescViewMinus"); }));
  // Group 201 still lacks its required choice here, so this also shows that an unmet minimum holds
  // Next but not Back.
  tapShown("OptionViewBack");
  ASSERT_TRUE(waitForPath("/menu"));
  ASSERT_TRUE(server->waitForRequests("DELETE", "/api/details"));
  // Leaving by Back skips the validity check that Next makes on the last step.
  EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty());
}

}  // namespace
