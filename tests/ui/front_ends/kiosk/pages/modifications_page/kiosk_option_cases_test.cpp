// The shared option cases through the kiosk's item options, by taps against the local store
// server: the cases' menu served as the store's catalogue, each row of a guest's device turned
// into the kiosk's gestures (a menu card, a tile, its "+" or "-", a combo card, a combo choice's
// own options page, the footer's Next and Back). Each tap is one call to the store, so a row
// whose line is complete must leave the store holding exactly its picks at its price, and a
// row whose line is not must be held at a step the rules find unmet, the line then taken out
// again by Back.
#include <QLabel>

#include <map>

#include "models/menu/menu_item.h"
#include "services/store/option/option_holders.h"
#include "services/store/order/order_service.h"
#include "support/option_cases.h"
#include "support/option_cases_store.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/combo_item_options_page/kiosk_combo_item_options_page.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"
#include "ui/front_ends/kiosk/widgets/combo_section.h"
#include "ui/runtime/loading_widget.h"
#include "utils/math_utils.h"

namespace {

using kiosk::KioskModificationsPage;
using option_cases::Pick;

class KioskOptionCasesTest : public KioskStoreTest {
 protected:
  void TearDown() override {
    KioskStoreTest::TearDown();
    local.reset();
  }
  // The demo store with the cases' menu, at the fake cloud and at a local store server of its
  // own; the kiosk at its menu on a new to-go order.
  void openMenu() {
    serveStore(false, false);
    Json chosen = payload();
    option_cases::placeCases(chosen);
    chosen["posDisplaySetting"]["groupSameProduct"] = false;  // each row its own line
    server->reply("GET", "/api/data", FakeReply::json(chosen));
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path(), store_server_test::testKey(), QString(),
                                                             store_server_test::writeStore(data.path(), [&](Json& d) { d = chosen; }));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/menu"));
    menuPage = page<kiosk::KioskMenuPage>();
    ASSERT_TRUE(waitFor([&] { return menuPage && menuPage->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
  }
  // A tile of the menu, in whatever category holds it.
  void tapMenuItem(qint64 item) {
    int category = -1;
    for (int i = 0; i < menuPage->menu().categories.size() && category < 0; ++i)
      for (const auto& entry : menuPage->menu().itemsOf(i))
        if (entry->menuItemId == item) category = i;
    ASSERT_GE(category, 0) << "item " << item << " is on the kiosk's menu";
    if (menuPage->categoryIndex() != category) {
      tapShown(QStringLiteral("KioskMenuPageCategory-%1").arg(category));
      ASSERT_TRUE(waitFor([&] { return menuPage->categoryIndex() == category; }));
    }
    kiosk::KioskMenuPageItemGrid* grid = nullptr;
    int row = -1;
    ASSERT_TRUE(waitFor([&] {
      grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
      if (!grid) return false;
      for (int i = 0; i < grid->items().size(); ++i)
        if (grid->items().at(i)->menuItemId == item) row = i;
      return row >= 0;
    }));
    grid->scrollTo(row);
    settle(50);
    QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
  }
  KioskModificationsPage* options() const { return page<KioskModificationsPage>(); }
  kiosk::ComboItemOptionsPage* choiceOptions() const {
    return path() == "/combo-options" ? shown<kiosk::ComboItemOptionsPage>("ComboItemOptionsPage") : nullptr;
  }
  QString toast() const { return OverlayHost::current() ? OverlayHost::current()->text() : QString(); }
  // The last tap's call answered and shown.
  void answered() {
    // A combo choice's options page is open while the tap that opened it still runs.
    waitFor([&] {
      if (auto* c = choiceOptions()) return !c->isSending();
      auto* o = options();
      return !o || !o->isSending();
    }, 8000);
    settle(150);
  }
  bool press(const QString& name) {
    QWidget* w = shownEnabled(name);
    if (!w) return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    answered();
    return true;
  }
  // The step of the options page a tap is on; -1 when none shows it.
  int stepOf(const options::Tap& t) const {
    const KioskModificationsPage* o = options();
    for (int i = 0; o && i < o->steps().size(); ++i) {
      const KioskModificationsPage::Step& s = o->steps().at(i);
      if (t.step == options::StepKind::variant && s.variants) return i;
      if (t.step == options::StepKind::modifierGroup && s.group && s.group->id == t.stepId) return i;
      if (t.step == options::StepKind::comboSection && s.combo) return i;
    }
    return -1;
  }
  // The steps turned to `index` with the footer; false when a step holds the guest.
  bool turnTo(int index) {
    while (options() && options()->stepIndex() != index) {
      const int at = options()->stepIndex();
      LoadingWidget::dismiss();
      if (!press(at < index ? "OptionViewNext" : "OptionViewBack")) return false;
      if (!waitFor([&] { return options() && options()->stepIndex() != at; }, 1000)) return false;
    }
    return options() != nullptr;
  }
  // The quantity a tile shows for this option on the line (or on the open combo choice).
  static qint64 held(const OrderDetail* line, qint64 option) {
    qint64 sum = 0;
    if (line)
      for (const OrderModifierDetail& m : line->modifierList)
        if (m.modifierItemID == option) sum += m.quantity;
    return sum;
  }
  static qint64 heldInChoice(qint64 option) {
    qint64 sum = 0;
    if (const std::optional<OrderComboDetail> c = OptionHolders::firstComboLine())
      for (const OrderModifierDetail& m : c->modifierList)
        if (m.modifierItemID == option) sum += m.quantity;
    return sum;
  }
  // One gesture for a tap of the row: the tile for a pick, "+" and "-" where the tile has
  // them, the tile where it has not and does the same; nothing where the page offers no such
  // gesture (an option or a choice not shown).
  void gesture(const options::Tap& t) {
    using Kind = options::Tap::Kind;
    const QString id = QString::number(t.choiceId);
    if (t.comboChoice) {
      const QString stem = t.step == options::StepKind::variant ? QStringLiteral("ComboItemOptionsPageVariant-")
                                                                : QStringLiteral("ComboItemOptionsPageModifier-");
      const QString tile = stem + id;
      const qint64 now = heldInChoice(t.choiceId);
      if (t.kind == Kind::pick || (t.kind == Kind::add && !shownEnabled(tile + "Plus") && now == 0) ||
          (t.kind == Kind::remove && !shownEnabled(tile + "Minus") && now == 1))
        press(tile);
      else
        press(tile + (t.kind == Kind::add ? "Plus" : "Minus"));
      return;
    }
    if (t.step == options::StepKind::comboSection) {
      const QString card = QStringLiteral("ComboSectionComboItem-%1-%2").arg(t.sectionId).arg(t.choiceId);
      auto* c = shown<kiosk::ComboSectionComboItem>(card);
      if (!c) return;  // a choice guests may not order shows no card
      if (t.kind == Kind::pick) {
        QTest::mouseClick(c->card(), Qt::LeftButton, {}, c->card()->rect().center());
        answered();
      } else {
        press(card + (t.kind == Kind::add ? "Plus" : "Minus"));
      }
      waitFor([&] { return choiceOptions() != nullptr; }, 400);
      return;
    }
    if (t.step == options::StepKind::variant) {
      press("OptionViewVariant-" + id);
      return;
    }
    const QString tile = "OptionViewOption-" + id;
    const qint64 now = held(OptionHolders::firstOrderDetail().get(), t.choiceId);
    if (t.kind == Kind::pick || (t.kind == Kind::add && !shownEnabled(tile + "Plus") && now == 0) ||
        (t.kind == Kind::remove && !shownEnabled(tile + "Minus") && now == 1))
      press(tile);
    else
      press(tile + (t.kind == Kind::add ? "Plus" : "Minus"));
  }
  // The store's line of this id (an empty object when it holds none live).
  Json storeLine(const QString& id) const {
    const Order::Ptr order = OrderService::read()->state();
    const std::optional<Json> kept = order ? local->order(order->id) : std::nullopt;
    if (!kept) return Json::object();
    const Json seats = kept->value("seatList", Json::array());
    for (const Json& seat : seats)
      for (const Json& l : seat.value("detailsList", Json::array()))
          if (l.value("id", std::string()) == id.toStdString() && l.value("quantity", qint64(0)) > 0) return l;
    return Json::object();
  }
  // The picks of a store's list, merged per id in their order.
  static QList<Pick> picks(const Json& list, const char* key) {
    QList<Pick> out;
    for (const Json& entry : list) {
      const qint64 id = entry.value(key, qint64(0));
      const qint64 quantity = entry.value("quantity", qint64(1));
      auto same = std::find_if(out.begin(), out.end(), [&](const Pick& p) { return p.id == id; });
      if (same != out.end()) same->quantity += quantity;
      else out.append({id, quantity});
    }
    return out;
  }
  static QList<Pick> sorted(QList<Pick> list) {
    std::sort(list.begin(), list.end(), [](const Pick& a, const Pick& b) { return a.id < b.id; });
    return list;
  }

  QTemporaryDir data;
  QPointer<kiosk::KioskMenuPage> menuPage;
};

TEST_F(KioskOptionCasesTest, EveryCaseOfAGuestsDeviceThroughTheKiosk) {
  using namespace option_cases;
  ASSERT_NO_FATAL_FAILURE(openMenu());
  const OptionMenu m = option_cases::menu();
  int ran = 0;
  for (const Row& row : kRows) {
    if (row.policy.groups != options::Policy::Groups::selfOrder) continue;
    SCOPED_TRACE(row.name);
    ++ran;
    LoadingWidget::dismiss();
    ASSERT_TRUE(waitForPath("/menu"));
    const MenuItem::Ptr dish = m.item(row.dish);
    const qsizetype addsBefore = local->requests("POST", "/v3/details").size();
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(*dish->id));
    if (!options::OptionRules(dish, m.prices(row.dish), row.policy).orderable()) {
      // An item that needs a pick guests are not offered: its card says so, as on every
      // guest's device, and nothing reaches the store.
      EXPECT_TRUE(waitFor([&] { return toast() == i18n(QStringLiteral("tabletOrder.error.itemNotOffered")); }, 3000))
          << toast().toStdString();
      settle(300);
      EXPECT_EQ(path(), "/menu");
      EXPECT_EQ(local->requests("POST", "/v3/details").size(), addsBefore);
      continue;
    }
    ASSERT_TRUE(waitForPath("/options")) << toast().toStdString();
    ASSERT_TRUE(waitFor([&] { return options() && shown<QWidget>("OptionViewNext") && OptionHolders::firstOrderDetail(); }));
    answered();
    settle(300);  // the default size a new line takes
    const QString lineId = OptionHolders::firstOrderDetail()->id.value_or(QString());
    ASSERT_FALSE(lineId.isEmpty());

    // The gestures, in the row's order. A step that holds the guest ends them.
    bool held = false, told = false;
    for (const options::Tap& t : row.taps) {
      kiosk::ComboItemOptionsPage* over = choiceOptions();
      const bool sameChoice = over && t.comboChoice && over->comboItem().menuItemId == t.comboChoice &&
                              over->comboItem().sectionId.value_or(QString()) == t.sectionId;
      if (over && !sameChoice) {
        // The guest confirms the open choice's options; a choice still short holds them there,
        // unless the next pick takes its place in a section of one: then Cancel takes it out.
        const QString section = over->comboItem().sectionId.value_or(QString());
        press("ComboItemOptionsPageConfirm");
        if (!waitFor([&] { return path() == "/options"; }, 1500)) {
          told = !toast().isEmpty();
          qint64 max = 0;
          for (const auto& s : dish->comboSections)
            if (s->id.value_or(QString()) == section) max = s->maxSelections;
          if (!(t.step == options::StepKind::comboSection && !t.comboChoice && t.sectionId == section && max == 1)) {
            held = true;
            break;
          }
          press("ComboItemOptionsPageCancel");
          ASSERT_TRUE(waitForPath("/options"));
          answered();
        }
      }
      if (t.comboChoice) {
        if (!choiceOptions()) continue;  // its options are not open: no such gesture
        gesture(t);
        continue;
      }
      const int index = stepOf(t);
      if (index < 0) continue;  // no step shows it
      if (!turnTo(index)) {
        held = true;
        told = !toast().isEmpty();
        break;
      }
      gesture(t);
    }
    if (!held && choiceOptions()) {
      press("ComboItemOptionsPageConfirm");
      held = !waitFor([&] { return path() == "/options"; }, 1500);
      told = held && !toast().isEmpty();
    }

    if (!held) {
      // What the store holds, and at what price.
      answered();
      const Json line = storeLine(lineId);
      ASSERT_FALSE(line.empty()) << "the store keeps the line";
      if (row.variant) {
        EXPECT_EQ(line.value("variantID", Json()), *row.variant) << line.dump();
      }
      EXPECT_EQ(sorted(picks(line.value("modifierList", Json::array()), "modifierItemID")), sorted(row.options)) << line.dump();
      EXPECT_EQ(sorted(picks(line.value("comboDetailsList", Json::array()), "menuItemID")), sorted(row.choices)) << line.dump();
      EXPECT_EQ(std::llround(line.value("subtotalAmount", 0.0) * 100.0), row.unitCents) << line.dump();
      EXPECT_TRUE(waitFor([&] {
        auto* total = shown<QLabel>("ItemDescViewTotal");
        return total && total->text().endsWith(MathUtils::currencyFormat(double(row.unitCents) / 100.0));
      }, 3000)) << "the page shows the store's price";

      // On through the steps: the last one's button closes the page on a complete line.
      for (int step = 0; step < 8 && path() == "/options"; ++step) {
        const int at = options()->stepIndex();
        LoadingWidget::dismiss();
        press("OptionViewNext");
        waitFor([&] { return path() != "/options" || options()->stepIndex() != at || !toast().isEmpty(); }, 4000);
        if (path() == "/options" && options()->stepIndex() == at) {
          held = true;
          told = !toast().isEmpty();
          break;
        }
      }
      if (!held) {
        EXPECT_TRUE(row.unmet.isEmpty()) << "a line still short never leaves the page";
        ASSERT_TRUE(waitForPath("/menu")) << toast().toStdString();
        EXPECT_FALSE(storeLine(lineId).empty()) << "the line stays at the store";
        continue;
      }
    }
    // Held at a step the rules find unmet: the guest is told, and Back takes the line out.
    ASSERT_FALSE(row.unmet.isEmpty()) << "held on a complete line; " << toast().toStdString();
    if (choiceOptions()) {
      const kiosk::ComboItemOptionsPage* over = choiceOptions();
      const QString section = over->comboItem().sectionId.value_or(QString());
      EXPECT_TRUE(std::any_of(row.unmet.begin(), row.unmet.end(), [&](const options::Unmet& u) {
        return u.kind == options::StepKind::comboSection && u.sectionId == section;
      })) << "held in a choice of section " << section.toStdString();
      press("ComboItemOptionsPageCancel");
      ASSERT_TRUE(waitForPath("/options"));
    } else {
      const KioskModificationsPage::Step& at = options()->steps().at(options()->stepIndex());
      EXPECT_TRUE(std::any_of(row.unmet.begin(), row.unmet.end(), [&](const options::Unmet& u) {
        return (at.group && u.kind == options::StepKind::modifierGroup && u.id == at.group->id) ||
               (at.combo && u.kind == options::StepKind::comboSection);
      })) << "held at step " << options()->stepIndex();
    }
    EXPECT_TRUE(told) << "the guest is told what is missing";
    answered();
    for (int step = 0; step < 8 && path() == "/options"; ++step) press("OptionViewBack");
    ASSERT_TRUE(waitForPath("/menu"));
    EXPECT_TRUE(waitFor([&] { return storeLine(lineId).empty(); }, 5000)) << "the new line left the order";
  }
  EXPECT_GE(ran, 1);
}

}  // namespace
