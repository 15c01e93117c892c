// The shared option cases through the landscape POS's option panels, by taps against the local
// store server: the cases' menu served as the store's catalogue, each row of the counter turned
// into the landscape's gestures (a menu tile, a tile of the option strip under the menu, a tile
// of the combo panel). Each tap is one call to the store, so each row must leave the store
// holding exactly its picks at its price, and a refused tap must be shown and send nothing.
//
// The landscape offers fewer gestures than a guest's device: an option tile toggles (no "+" or
// "-"), and a combo tile adds the item. A row that needs a gesture the landscape has not (a
// second unit of an option, a tap that takes a combo choice off) is not the landscape's row.
#include "ui/front_ends/landscape/landscape_demo_test_support.h"

#include "providers/order_provider/selected_order_items.h"
#include "support/option_cases.h"
#include "support/option_cases_store.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/kit_test_support.h"

namespace {

using option_cases::Pick;
using options::StepKind;
using options::Tap;

class LandscapeOptionCasesTest : public LandscapeRoadTest {
 protected:
  void SetUp() override {
    LandscapeRoadTest::SetUp();
    ASSERT_TRUE(data.isValid());
    const QString store = store_server_test::writeStore(data.path(), [](Json& d) {
      option_cases::placeCases(d);
      d["posDisplaySetting"]["groupSameProduct"] = false;  // each row its own line
    });
    local = std::make_unique<store_server_test::LocalServer>(data.path(), store_server_test::testKey(), QString(), store);
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.companyID = local->server->companyId();
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-1")));
    // No scale on this terminal: a drink sold by weight is weighed by hand.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.deviceSetting.weightScale = QStringLiteral("NONE");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    HttpClient::setDefaultDeadlineMs(15000);
  }
  void TearDown() override {
    LandscapeRoadTest::TearDown();
    local.reset();
  }

  // The taking-order page of a new to-go order.
  void openOrder(QSize size) {
    openLandscape(size);
    ASSERT_TRUE(waitFor([&] {
      auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
      return home && home->frame();
    }, 10000));
    press("homeButton_togo");
    ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 20000));
    ASSERT_TRUE(waitFor([] { return TakingOrder::read()->state() != nullptr; }, 5000));
  }
  template <class W>
  W* visible(const QString& name) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    pump();
  }
  // A menu tile, in whichever category holds it.
  void tapMenuItem(qint64 item) {
    const QString key = QStringLiteral("ItemButton_%1").arg(item);
    for (int i = 0; i < 20 && !visible<landscape::ItemButton>(key); ++i) {
      auto* tab = visible<QWidget>(QStringLiteral("categoryButton_%1").arg(i));
      if (!tab) continue;
      click(tab);
      waitFor([&] { return visible<landscape::ItemButton>(key) != nullptr; }, 500);
    }
    ASSERT_NE(visible<landscape::ItemButton>(key), nullptr) << key.toStdString();
    click(visible<landscape::ItemButton>(key));
  }
  // The option calls the store has had.
  qsizetype optionCalls() const {
    return local->requests("POST", "/api/details/variant").size() + local->requests("POST", "/api/modifier/toggle").size() +
           local->requests("POST", "/api/combodetail").size() + local->requests("POST", "/api/combodetail/variant").size();
  }
  // The line taken off the order again by its row and Delete, as a cashier takes off a line
  // not yet sent (the next item is added only to an order whose lines are complete).
  void deleteLine(const QString& lineId) {
    auto* page = qobject_cast<landscape::TakingOrderPage*>(top());
    ASSERT_NE(page, nullptr);
    auto* list = page->findChild<landscape::OrderDetailList*>("OrderDetailList");
    ASSERT_NE(list, nullptr);
    const auto selected = [&] {
      const auto& chosen = SelectedOrderItems::read()->state();
      return chosen.size() == 1 && chosen.first()->rowId == lineId;
    };
    if (!selected()) {  // a tap on the selected row would let it go
      list->rebuildNow();
      const int index = list->rowIndex(lineId);
      ASSERT_GE(index, 0) << lineId.toStdString();
      QWidget* canvas = list->canvas();
      const QPoint at = canvas->mapFrom(list, list->rowRect(index).center());
      QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, at.y()));
      pump();
    }
    ASSERT_TRUE(waitFor([&] {
      const auto& chosen = SelectedOrderItems::read()->state();
      return chosen.size() == 1 && chosen.first()->rowId == lineId;
    }));
    click(page->middle()->button("delete"));
    ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->getDetail(lineId) == nullptr; }, 8000));
  }
  StatusAlertView* alert() const {
    for (auto* a : window->findChildren<StatusAlertView*>())
      if (a->isVisible()) return a;
    return nullptr;
  }
  // The store's line of this id.
  Json storeLine(const QString& orderId, const QString& lineId) const {
    const std::optional<Json> kept = local->order(orderId);
    if (!kept) return Json::object();
    for (const Json& seat : kept->value("seatList", Json::array()))
      for (const Json& l : seat.value("detailsList", Json::array()))
        if (l.value("id", std::string()) == lineId.toStdString()) return l;
    return Json::object();
  }
  static QList<Pick> picks(const Json& list, const char* key) {
    QList<Pick> out;
    for (const Json& entry : list) {
      const qint64 id = entry.value(key, qint64(0));
      const qint64 quantity = entry.value("quantity", qint64(1));
      auto same = std::find_if(out.begin(), out.end(), [&](const Pick& p) { return p.id == id; });
      if (same != out.end()) same->quantity += quantity;
      else out.append({id, quantity});
    }
    std::sort(out.begin(), out.end(), [](const Pick& a, const Pick& b) { return a.id < b.id; });
    return out;
  }
  static QList<Pick> sorted(QList<Pick> list) {
    std::sort(list.begin(), list.end(), [](const Pick& a, const Pick& b) { return a.id < b.id; });
    return list;
  }
  // The picks of a body, as the store's lists are read.
  static QList<Pick> bodyOptions(const OrderDetailReqBody& body) {
    QList<Pick> out;
    for (const auto& m : body.modifierList) {
      auto same = std::find_if(out.begin(), out.end(), [&](const Pick& p) { return p.id == m.modifierId.value_or(0); });
      if (same != out.end()) same->quantity += m.quantity;
      else out.append({m.modifierId.value_or(0), m.quantity});
    }
    return sorted(out);
  }
  static QList<Pick> bodyChoices(const OrderDetailReqBody& body) {
    QList<Pick> out;
    for (const auto& c : body.comboDetailsList) {
      auto same = std::find_if(out.begin(), out.end(), [&](const Pick& p) { return p.id == c.menuItemId; });
      if (same != out.end()) same->quantity += c.quantity;
      else out.append({c.menuItemId, c.quantity});
    }
    return sorted(out);
  }
  // Whether the store's line, and the order on screen that the panels read, hold what `body`
  // holds.
  static bool holds(const Json& line, const OrderDetailReqBody& body) {
    if (line.empty()) return false;
    const Order::Ptr shown = TakingOrder::read()->state();
    const OrderDetail::Ptr own = shown ? shown->getDetail(QString::fromStdString(line.value("id", std::string()))) : nullptr;
    if (!own || (body.variantId && own->variantID != body.variantId)) return false;
    QList<Pick> options, choices;
    for (const OrderModifierDetail& m : own->modifierList) options.append({m.modifierItemID, m.quantity});
    for (const OrderComboDetail& c : own->comboDetailsList) choices.append({c.menuItemID, c.quantity});
    const auto merged = [](const QList<Pick>& list) {
      QList<Pick> out;
      for (const Pick& p : list) {
        auto same = std::find_if(out.begin(), out.end(), [&](const Pick& o) { return o.id == p.id; });
        if (same != out.end()) same->quantity += p.quantity;
        else out.append(p);
      }
      return sorted(out);
    };
    if (merged(options) != bodyOptions(body) || merged(choices) != bodyChoices(body)) return false;
    // Each choice in its size, with its own options, as the rules made it.
    for (const auto& c : body.comboDetailsList) {
      const auto held = std::find_if(own->comboDetailsList.begin(), own->comboDetailsList.end(), [&](const OrderComboDetail& o) {
        return o.menuItemID == c.menuItemId && o.comboSectionID == c.comboSectionId;
      });
      if (held == own->comboDetailsList.end()) return false;
      if (c.variantId && held->variantID != c.variantId) return false;
      if (held->modifierList.size() != c.modifierList.size()) return false;
    }
    if (body.variantId && line.value("variantID", Json()) != Json(*body.variantId)) return false;
    return picks(line.value("modifierList", Json::array()), "modifierItemID") == bodyOptions(body) &&
           picks(line.value("comboDetailsList", Json::array()), "menuItemID") == bodyChoices(body);
  }

  // The landscape's gesture for a tap on `body`, if it has one: the tile, and whether the tap
  // needs none (it changes nothing on any front end).
  struct Gesture {
    enum class Kind { tile, none, missing } kind = Kind::missing;
    QString tile;
  };
  static Gesture gestureFor(const options::OptionRules& rules, const OrderDetailReqBody& body, const Tap& t,
                            const std::optional<std::pair<QString, qint64>>& selectedChoice) {
    const auto units = [&](const QList<OrderDetailReqBodyModifier>& list) {
      qint64 n = 0;
      for (const auto& m : list)
        if (m.modifierId == t.choiceId) n += m.quantity;
      return n;
    };
    if (t.comboChoice) {
      // The strip shows the selected choice's own options only.
      if (!selectedChoice || selectedChoice->first != t.sectionId || selectedChoice->second != *t.comboChoice) return {};
      const OrderDetailReqBodyComboDetail* choice = nullptr;
      for (const auto& c : body.comboDetailsList)
        if (c.menuItemId == *t.comboChoice && c.comboSectionId.value_or(QString()) == t.sectionId) choice = &c;
      if (!choice) return {};
      if (t.step == StepKind::variant) return {Gesture::Kind::tile, QStringLiteral("miniVariantButton_%1").arg(t.choiceId)};
      const qint64 now = units(choice->modifierList.list());
      const QString tile = QStringLiteral("miniModifierButton_%1").arg(t.choiceId);
      if (t.kind == Tap::Kind::pick || (t.kind == Tap::Kind::add && now == 0) || (t.kind == Tap::Kind::remove && now == 1))
        return {Gesture::Kind::tile, tile};
      return t.kind == Tap::Kind::remove && now == 0 ? Gesture{Gesture::Kind::none, {}} : Gesture{};
    }
    if (t.step == StepKind::variant) {
      if (!rules.variantIds().contains(t.choiceId)) return {Gesture::Kind::none, {}};  // no such tile
      return {Gesture::Kind::tile, QStringLiteral("miniVariantButton_%1").arg(t.choiceId)};
    }
    if (t.step == StepKind::comboSection) {
      qint64 chosen = 0;
      for (const auto& c : body.comboDetailsList)
        if (c.menuItemId == t.choiceId && c.comboSectionId.value_or(QString()) == t.sectionId) chosen += c.quantity;
      // The sections in their order: main, side, drinks.
      const int index = t.sectionId == option_cases::kMain ? 0 : t.sectionId == option_cases::kSide ? 1 : 2;
      const QString tile = QStringLiteral("ComboItemButton_%1_%2").arg(index).arg(t.choiceId);
      if (t.kind == Tap::Kind::add || (t.kind == Tap::Kind::pick && chosen == 0)) return {Gesture::Kind::tile, tile};
      return t.kind == Tap::Kind::remove && chosen == 0 ? Gesture{Gesture::Kind::none, {}} : Gesture{};
    }
    const qint64 now = units(body.modifierList.list());
    const QString tile = QStringLiteral("miniModifierButton_%1").arg(t.choiceId);
    if (t.kind == Tap::Kind::pick || (t.kind == Tap::Kind::add && now == 0) || (t.kind == Tap::Kind::remove && now == 1))
      return {Gesture::Kind::tile, tile};
    return t.kind == Tap::Kind::remove && now == 0 ? Gesture{Gesture::Kind::none, {}} : Gesture{};
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(LandscapeOptionCasesTest, EveryCaseOfTheCounterThroughTheLandscapePanels) {
  using namespace option_cases;
  ASSERT_NO_FATAL_FAILURE(openOrder({1280, 800}));
  const QString orderId = TakingOrder::read()->state()->id;
  const OptionMenu m = option_cases::menu();
  int ran = 0;
  for (const Row& row : kRows) {
    if (row.policy.groups != options::Policy::Groups::all) continue;
    const options::OptionRules rules(m.item(row.dish), m.prices(row.dish), row.policy);
    // The row's taps as the landscape's gestures, worked out on the rules' own answers; a row
    // with a gesture the landscape has not is left to the front ends that have it.
    OrderDetailReqBody body = rules.newLine(1);
    std::optional<std::pair<QString, qint64>> selected;
    QList<std::pair<Gesture, options::TapAnswer>> steps;
    bool mine = true;
    for (const Tap& t : row.taps) {
      const Gesture g = gestureFor(rules, body, t, selected);
      if (g.kind == Gesture::Kind::missing) {
        mine = false;
        break;
      }
      const options::TapAnswer answer = rules.tap(body, t);
      steps.append({g, answer});
      if (answer.changed) body = answer.body;
      if (answer.changed && t.step == StepKind::comboSection && !t.comboChoice) selected = std::make_pair(t.sectionId, t.choiceId);
    }
    if (!mine) continue;
    SCOPED_TRACE(row.name);
    ++ran;

    const qsizetype linesBefore = TakingOrder::read()->state()->detailList().size();
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(*m.item(row.dish)->id));
    ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->detailList().size() == linesBefore + 1; }, 8000));
    const auto& selection = SelectedOrderItems::read()->state();
    ASSERT_EQ(selection.size(), 1);
    const QString lineId = selection.first()->rowType == "detail" ? selection.first()->rowId
                                                                  : selection.first()->parentPath.value_or(QString());
    // The new line as the rules make it: its default size, the options every line takes and
    // the combo's default choices, at the store.
    OrderDetailReqBody expected = rules.newLine(1);
    ASSERT_TRUE(waitFor([&] { return holds(storeLine(orderId, lineId), expected); }, 8000)) << storeLine(orderId, lineId).dump();
    ASSERT_TRUE(waitFor([&] {
      return selection.size() == 1 && selection.first()->rowType == "detail" && selection.first()->rowId == lineId;
    }));

    for (const auto& step : steps) {
      const Gesture& gesture = step.first;
      const options::TapAnswer& answer = step.second;
      if (gesture.kind == Gesture::Kind::none) continue;
      QWidget* tile = nullptr;
      ASSERT_TRUE(waitFor([&] { return (tile = visible<QWidget>(gesture.tile)) != nullptr && tile->isEnabled(); }, 8000))
          << gesture.tile.toStdString();
      const qsizetype calls = optionCalls();
      click(tile);
      if (answer.refusal != options::Refusal::none) {
        // Refused before the store is asked: the cashier reads why, and nothing is sent.
        ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }, 5000)) << gesture.tile.toStdString();
        EXPECT_FALSE(alert()->message().isEmpty());
        settle(200);
        EXPECT_EQ(optionCalls(), calls) << "a refused tap sends nothing";
        alert()->okButton()->click();
        ASSERT_TRUE(waitFor([&] { return alert() == nullptr; }));
        continue;
      }
      if (gesture.tile.endsWith(QStringLiteral("_%1").arg(kLemonade))) {
        // The drink sold by weight: one of its units typed in.
        ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == "enterWeight"; }, 5000));
        for (const char* key : {"NumberInputButton_1", "NumberInputButton_0", "NumberInputButton_0"}) tap(top(), key);  // 1.00
        tap(top(), "NumberInputConfirmButton");
        pump();
      }
      expected = answer.body;
      ASSERT_TRUE(waitFor([&] { return holds(storeLine(orderId, lineId), expected); }, 8000))
          << gesture.tile.toStdString() << " " << storeLine(orderId, lineId).dump();
    }

    // What the store holds, and at what price: the row's own answer.
    const Json line = storeLine(orderId, lineId);
    if (row.variant) {
      EXPECT_EQ(line.value("variantID", Json()), *row.variant) << line.dump();
    }
    EXPECT_EQ(picks(line.value("modifierList", Json::array()), "modifierItemID"), sorted(row.options)) << line.dump();
    EXPECT_EQ(picks(line.value("comboDetailsList", Json::array()), "menuItemID"), sorted(row.choices)) << line.dump();
    EXPECT_EQ(std::llround(line.value("subtotalAmount", 0.0) * 100.0), row.unitCents) << line.dump();
    if (ran == 1 || row.dish == Dish::combo) screenshot(window.get(), QStringLiteral("landscape_option_cases_%1").arg(ran));
    ASSERT_NO_FATAL_FAILURE(deleteLine(lineId));
  }
  EXPECT_GE(ran, 8) << "the counter's rows the landscape can make";
}

}  // namespace
