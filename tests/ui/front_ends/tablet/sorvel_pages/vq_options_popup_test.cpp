// The branded options popup: its slot rules and footer as tables, and by taps over the branded
// tablet against the fake store server: the pages of a variant item and of a combo, the line
// body the store receives (modifiers merged) and a refused add that keeps the popup open.
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"

#include "ui/front_ends/tablet/sorvel_pages/vq_order_test_base.h"

#include <QLineEdit>

#include "hooks/use_keyboard_visible.h"
#include "ui/runtime/screen_util.h"
#include "utils/async/fake_clock.h"

#include "models/menu/menu_item_modifier_group.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace {

using namespace tablet::VQOptionsRules;
using tablet::VQOptionsPopup;

// --- the rules, without widgets ---

struct Slotted {
  qint64 id;
  int slot;
  bool operator==(const Slotted&) const = default;
};

Modifiers entries(const QList<Slotted>& list, const QMap<qint64, double>& prices = {}) {
  Modifiers out;
  for (const Slotted& s : list) {
    OrderDetailReqBodyModifier e;
    e.modifierId = s.id;
    e.quantity = 1;
    if (prices.contains(s.id)) e.total = prices.value(s.id);
    e.orderIndex = s.slot;
    out << e;
  }
  return out;
}

QList<Slotted> slotted(const Modifiers& list) {
  QList<Slotted> out;
  for (const auto& e : list) out << Slotted{e.modifierId.value_or(-1), int(e.orderIndex.value_or(-1))};
  return out;
}

ModifierGroup group(qint64 min, qint64 max, bool same) {
  ModifierGroup g;
  g.id = 9;
  g.minSelections = min;
  g.maxSelections = max;
  g.allowSameOption = same;
  for (const auto& [id, price, self] : {std::tuple{1, 1.0, true}, std::tuple{2, 2.5, true}, std::tuple{3, 0.0, false}}) {
    ModifierItem m;
    m.id = id;
    m.price = price;
    m.isSelfOrder = self;
    g.modifierItems << m;
  }
  return g;
}

ModifierItem option(const ModifierGroup& g, qint64 id) {
  for (const auto& m : g.modifierItems)
    if (m.id == id) return m;
  return {};
}

TEST(VQOptionsRules, AModifierTapFillsReplacesOrEmptiesOnlyItsSlot) {
  const struct {
    const char* name;
    qint64 max;
    bool same;
    QList<Slotted> before;
    Slotted tap;
    QList<Slotted> after;
  } rows[] = {
      {"a second modifier replaces the first", 1, false, {{1, 0}}, {2, 0}, {{2, 0}}},
      {"a tap on the chosen one empties the slot", 1, false, {{1, 0}}, {1, 0}, {}},
      {"another slot is filled beside the first", 2, false, {{1, 0}}, {2, 1}, {{1, 0}, {2, 1}}},
      {"a slot's choice is replaced, the other slot stays", 3, true, {{1, 0}, {2, 1}}, {1, 1}, {{1, 0}, {1, 1}}},
      {"an entry of another group is never touched", 1, false, {{77, 0}}, {1, 0}, {{77, 0}, {1, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ModifierGroup g = group(0, row.max, row.same);
    EXPECT_EQ(slotted(clickModifier(g, option(g, row.tap.id), entries(row.before), row.tap.slot)), row.after);
  }
}

TEST(VQOptionsRules, WithoutTheSameOptionAModifierChosenInOneSlotIsUnavailableInTheOthers) {
  const Modifiers chosen = entries({{1, 0}});
  EXPECT_TRUE(isModifierUnavailable(group(0, 2, false), 1, chosen, 1));
  EXPECT_FALSE(isModifierUnavailable(group(0, 2, false), 1, chosen, 0)) << "its own slot";
  EXPECT_FALSE(isModifierUnavailable(group(0, 2, false), 2, chosen, 1));
  EXPECT_FALSE(isModifierUnavailable(group(0, 2, true), 1, chosen, 1)) << "the same option allowed";
  // The group's modifiers offered in self order only.
  QList<qint64> offered;
  for (const auto& m : offeredModifiers(group(0, 2, true))) offered << m.id;
  EXPECT_EQ(offered, (QList<qint64>{1, 2}));
}

TEST(VQOptionsRules, TheSameModifierInTwoSlotsCountsTwiceAndCompletesAMinimumOfTwo) {
  const ModifierGroup g = group(2, 3, true);
  OrderDetailReqBody body;
  body.basePrice = 10.0;
  Modifiers list = clickModifier(g, option(g, 2), {}, 0);
  EXPECT_FALSE(modifierPageComplete(g, list));
  list = clickModifier(g, option(g, 2), list, 1);
  EXPECT_TRUE(modifierPageComplete(g, list));
  const OrderDetailReqBody next = withItemModifiers(body, list);
  EXPECT_DOUBLE_EQ(next.modifierTotal, 5.0);
  EXPECT_DOUBLE_EQ(next.total, 15.0);
  EXPECT_TRUE(modifierPageComplete(group(0, 1, false), {})) << "no minimum: complete from the start";
}

TEST(VQOptionsRules, HintsAndRequirementsFollowTheMinimumAndMaximum) {
  const QString choose = tablet::say("choose", "Choose"), upTo = tablet::say("chooseUpTo", "Choose up to");
  const struct {
    qint64 min, max;
    QString hint, requirement;
  } rows[] = {
      {0, 0, "", tablet::say("optional", "Optional")},
      {1, 1, "", choose + " 1"},
      {2, 2, choose + " 2", choose + " 2"},
      {1, 3, choose + " 1 - 3", choose + " 1 - 3"},
      {0, 3, upTo + " 3", upTo + " 3"},
      {0, 1, upTo + " 1", upTo + " 1"},
      {3, 1, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(QStringLiteral("%1..%2").arg(row.min).arg(row.max).toStdString());
    EXPECT_EQ(modifierGroupHint(row.min, row.max), row.hint);
    EXPECT_EQ(comboRequirement(row.min, row.max), row.requirement);
  }
  EXPECT_EQ(slotCount(0), 1);
  EXPECT_EQ(slotCount(3), 3);
  EXPECT_EQ(slotLabel(1), "Selection 2");
}

// A section "s" taking up to two of the items 11 ($1.00) and 12 ($0.00).
struct ComboFixture {
  ComboSection section;
  std::shared_ptr<ComboItem> a, b;
  explicit ComboFixture(qint64 min, bool same) {
    section.id = "s";
    section.minSelections = min;
    section.maxSelections = 2;
    section.allowSameOption = same;
    for (auto [id, price] : {std::pair{11, 1.0}, std::pair{12, 0.0}}) {
      auto item = std::make_shared<ComboItem>();
      item->sectionId = "s";
      item->menuItemId = id;
      item->price = price;
      item->menuItem = std::make_shared<MenuItem>();
      item->menuItem->id = id;
      item->menuItem->isForSelfOrder = true;
      section.items << item;
    }
    a = section.items[0];
    b = section.items[1];
  }
  static QList<Slotted> shown(const OrderDetailReqBody& body) {
    QList<Slotted> out;
    for (const auto& c : body.comboDetailsList) out << Slotted{c.menuItemId, int(c.orderIndex.value_or(-1))};
    return out;
  }
};

TEST(VQOptionsRules, AComboTapFillsReplacesOrEmptiesItsSlotAndTheUndoTakesTheNewestChoice) {
  const struct {
    const char* name;
    QList<Slotted> before;
    Slotted tap;
    QList<Slotted> after;
  } rows[] = {
      {"the first choice", {}, {11, 0}, {{11, 0}}},
      {"another item replaces the slot's choice", {{11, 0}}, {12, 0}, {{12, 0}}},
      {"a tap on the chosen item empties the slot", {{11, 0}}, {11, 0}, {}},
      {"the second slot fills beside the first", {{11, 0}}, {12, 1}, {{11, 0}, {12, 1}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ComboFixture f(1, false);
    OrderDetailReqBody body;
    body.basePrice = 5.0;
    for (const Slotted& s : row.before)
      body = clickComboItem(body, f.section, s.id == 11 ? *f.a : *f.b, s.slot).body;
    const ComboClick click = clickComboItem(body, f.section, row.tap.id == 11 ? *f.a : *f.b, row.tap.slot);
    EXPECT_TRUE(click.changed);
    EXPECT_FALSE(click.opensSteps) << "an item without variants or groups opens no steps";
    EXPECT_EQ(ComboFixture::shown(click.body), row.after);
  }
  ComboFixture f(2, false);
  OrderDetailReqBody body;
  body.basePrice = 5.0;
  body = clickComboItem(body, f.section, *f.a, 0).body;
  EXPECT_TRUE(isComboItemUnavailable(f.section, *f.a, body.comboDetailsList, 1)) << "chosen in the first slot";
  EXPECT_FALSE(isComboItemUnavailable(ComboFixture(2, true).section, *f.a, body.comboDetailsList, 1));
  EXPECT_FALSE(sectionComplete(f.section, body.comboDetailsList));
  body = clickComboItem(body, f.section, *f.b, 1).body;
  EXPECT_TRUE(sectionComplete(f.section, body.comboDetailsList));
  EXPECT_DOUBLE_EQ(body.total, 6.0);
  const OrderDetailReqBody undone = undoLastComboChoice(body);
  EXPECT_EQ(ComboFixture::shown(undone), (QList<Slotted>{{11, 0}}));
  EXPECT_DOUBLE_EQ(undone.total, 6.0);
  EXPECT_DOUBLE_EQ(undoLastComboChoice(undone).total, 5.0);
}

TEST(VQOptionsRules, TheFooterSaysNextAddOrUpdateAndWaitsForTheCurrentPage) {
  const QString next = "tabletOrder.menuPage.next", add = "tabletOrder.menuPage.add", update = "tabletOrder.menuPage.update";
  const struct {
    const char* name;
    Footer footer;
    QString key;
    bool disabled, previous;
  } rows[] = {
      {"nothing to choose", {.pageCount = 0}, add, false, false},
      {"nothing to choose, editing", {.pageCount = 0, .isEdit = true}, update, false, false},
      {"a variant page only", {.pageCount = 1, .currentDone = true}, add, false, false},
      {"the first of three, done", {.pageCount = 3, .currentPage = 0, .currentDone = true}, next, false, false},
      {"the second, not done", {.pageCount = 3, .currentPage = 1, .currentDone = false}, next, true, true},
      {"the last, editing", {.pageCount = 3, .currentPage = 2, .currentDone = true, .isEdit = true}, update, false, true},
      {"the last, not done", {.pageCount = 3, .currentPage = 2, .currentDone = false}, add, true, true},
      {"a combo item's first step",
       {.pageCount = 3, .currentPage = 1, .comboOpen = true, .comboStepCount = 2, .comboStep = 0, .comboStepDone = true},
       next, false, true},
      {"its last step while editing adds, the page itself not done",
       {.pageCount = 3, .currentPage = 1, .currentDone = false, .comboOpen = true, .comboStepCount = 2, .comboStep = 1,
        .comboStepDone = true, .isEdit = true},
       add, false, true},
      {"a step not done",
       {.pageCount = 3, .currentPage = 1, .currentDone = true, .comboOpen = true, .comboStepCount = 2, .comboStep = 1,
        .comboStepDone = false},
       add, true, true},
      {"a combo item's first step on the first page has no way back",
       {.pageCount = 2, .currentPage = 0, .comboOpen = true, .comboStepCount = 2, .comboStep = 0, .comboStepDone = true},
       next, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(buttonKey(row.footer), row.key);
    EXPECT_EQ(buttonDisabled(row.footer), row.disabled);
    EXPECT_EQ(showsPrevious(row.footer), row.previous);
  }
}

// --- by taps over the branded tablet ---

class VqOptionsPopupTest : public VqOrderTest {
 protected:
  VQOptionsPopup* open(qint64 itemId) {
    tablet::openVQOptionsPopup(nav(), item(itemId), 1);
    EXPECT_TRUE(waitFor([&] { return topName() == VQOptionsPopup::kRouteName; }));
    auto* popup = window->findChild<VQOptionsPopup*>();
    EXPECT_NE(popup, nullptr);
    settle();
    return popup;
  }
  // The popup builds itself again on a queued call and its new widgets show on another: both are
  // delivered before a check reads them, however long a loaded machine takes to get there.
  static void settle() {
    waitFor([] { return false; }, 60);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
  }
  void press(const QString& name) {
    ASSERT_TRUE(tapVisible(name)) << name.toStdString();
    settle();
  }
  bool mainEnabled() const {
    auto* main = visible<QAbstractButton>("VQOptionsPopupFooterNext");
    return main && main->isEnabled();
  }
  static int lineCount() {
    int n = 0;
    for (const auto& l : TakingOrder::read()->state()->getDetails()) n += l ? 1 : 0;
    return n;
  }
  QString mainText() const { return textOf("VQOptionsPopupFooterNext"); }
  // The modifiers the store received in the last line body, by id: quantity.
  static QMap<qint64, qint64> sentModifiers(const Json& list) {
    QMap<qint64, qint64> out;
    for (const Json& m : list) {
      EXPECT_FALSE(out.contains(m["modifierId"].get<qint64>())) << "one entry per modifier";
      EXPECT_TRUE(m.contains("priceOverride"));
      EXPECT_FALSE(m.contains("total")) << "totals stay on the tablet";
      EXPECT_FALSE(m.contains("orderIndex")) << "slots stay on the tablet";
      out[m["modifierId"].get<qint64>()] = m["quantity"].get<qint64>();
    }
    return out;
  }
};

TEST_F(VqOptionsPopupTest, AVariantItemWalksItsPagesAndTheStoreGetsOneLineWithMergedModifiers) {
  holdOrder(Json::array());
  // Beef Noodle Soup: its sizes, then Noodle Choice, Spice Level and Add-ons by their links.
  VQOptionsPopup* popup = open(1021);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->pages().size(), 4);
  EXPECT_EQ(popup->pages()[0].kind, PageKind::variant);
  EXPECT_EQ(popup->pages()[1].group->id, 202);
  EXPECT_EQ(popup->pages()[3].group->id, 203);
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$15.95") << "the default size";
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.next"));
  EXPECT_EQ(visible("VQOptionsPopupFooterPrevious"), nullptr);
  EXPECT_TRUE(visible("VQOptionsPopupVariantChip-3002")->property("chosen").toBool());
  EXPECT_EQ(textOf("VQOptionsPopupVariantChip-3001Price"), " +$13.95") << "the full menu price, not a difference";

  press("VQOptionsPopupVariantChip-3001");
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$13.95");
  press("VQOptionsPopupFooterNext");
  EXPECT_EQ(popup->currentPage(), 1);
  EXPECT_EQ(visible("VQOptionsPopupGroupHint"), nullptr) << "one of one: no hint";
  // Emptying the one slot of a group with a minimum holds the guest on the page.
  press("VQOptionsPopupModifierChip-2011");
  EXPECT_FALSE(mainEnabled());
  press("VQOptionsPopupFooterNext");
  EXPECT_EQ(popup->currentPage(), 1);
  press("VQOptionsPopupModifierChip-2013");
  EXPECT_TRUE(mainEnabled());
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$14.45");
  press("VQOptionsPopupFooterNext");
  press("VQOptionsPopupFooterNext");
  ASSERT_EQ(popup->currentPage(), 3);
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.add"));
  EXPECT_EQ(textOf("VQOptionsPopupGroupHint"), i18n("chooseUpTo") + " 3");
  // Add-ons allow the same option: one in each of two slots.
  ASSERT_NE(visible("VQOptionsPopupSlotChip-2"), nullptr) << "three slots";
  press("VQOptionsPopupModifierChip-2021");
  press("VQOptionsPopupSlotChip-1");
  press("VQOptionsPopupModifierChip-2021");
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$20.45");
  screenshot(window.get(), "vq_options_popup_modifiers");

  // Two quick presses: one line.
  QWidget* add = visible("VQOptionsPopupFooterNext");
  QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
  if (QWidget* again = visible("VQOptionsPopupFooterNext")) QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
  ASSERT_TRUE(waitFor([&] { return topName() != VQOptionsPopup::kRouteName; }, 8000)) << "closed once the store took it";
  waitFor([] { return false; }, 200);
  const QList<FakeRequest> puts = server->requests("PUT", "/v2/details");
  ASSERT_EQ(puts.size(), 1);
  const Json sent = puts[0].json()[0];
  EXPECT_EQ(sent["menuItemID"], 1021);
  EXPECT_EQ(sent["menuID"], 1);
  EXPECT_EQ(sent["variantID"], 3001);
  EXPECT_EQ(sent["quantity"], 1);
  EXPECT_EQ(sentModifiers(sent["modifierList"]), (QMap<qint64, qint64>{{2002, 1}, {2013, 1}, {2021, 2}}));
  EXPECT_TRUE(AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->state());
  EXPECT_EQ(lineCount(), 1) << "the store's answer is the order on screen";
}

TEST_F(VqOptionsPopupTest, ARefusedAddKeepsThePopupWithTheGuestsChoicesAndRaisesNoFlag) {
  holdOrder(Json::array());
  VQOptionsPopup* popup = open(1012);  // Wonton Soup: its sizes only
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->pages().size(), 1);
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.add")) << "a variant page is always complete";
  EXPECT_TRUE(mainEnabled());
  server->replyOnce("PUT", "/v2/details", FakeReply::json({{"message", "The item is sold out"}}, 400));
  press("VQOptionsPopupFooterNext");
  ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }, 8000));
  EXPECT_FALSE(AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->state());
  EXPECT_TRUE(popup->isVisible() || nav()->stack().size() > 1);
  bool popupOnStack = false;
  for (Route* route : nav()->stack()) popupOnStack |= route->name() == VQOptionsPopup::kRouteName;
  EXPECT_TRUE(popupOnStack);
  EXPECT_EQ(lineCount(), 0);
}

TEST_F(VqOptionsPopupTest, TheNoteDialogWritesTheLinesNoteAndTheFieldIsGoneWhenNotesAreOff) {
  holdOrder(Json::array());
  open(1044);  // Beef with Broccoli: nothing to choose
  EXPECT_EQ(visible("VQOptionsPopupOptionsSlides"), nullptr) << "no page area";
  EXPECT_EQ(textOf("VQOptionsPopupFooterNote"), i18n("tabletOrder.menuPage.cart.note")) << "the placeholder";
  press("VQOptionsPopupFooterNote");
  ASSERT_TRUE(waitFor([&] { return topName() == "VQOptionsPopupNote"; }));
  auto* field = visible<QLineEdit>("VQOptionsPopupNoteField");
  ASSERT_NE(field, nullptr);
  field->setText("no garlic");
  press("VQOptionsPopupNoteConfirm");
  ASSERT_TRUE(waitFor([&] { return topName() == VQOptionsPopup::kRouteName; }));
  ASSERT_TRUE(waitFor([&] { return textOf("VQOptionsPopupFooterNote") == "no garlic"; }));
  press("VQOptionsPopupFooterNext");
  ASSERT_TRUE(waitFor([&] { return server->requests("PUT", "/v2/details").size() == 1; }, 8000));
  EXPECT_EQ(server->requests("PUT", "/v2/details")[0].json()[0]["note"], "no garlic");

  TabletOrderSetting s = setting();
  s.allowNote = false;
  setSetting(s);
  open(1044);
  EXPECT_EQ(visible("VQOptionsPopupFooterNote"), nullptr);
  press("VQOptionsPopupClose");
  ASSERT_TRUE(waitFor([&] { return topName() != VQOptionsPopup::kRouteName; }));
  EXPECT_EQ(server->requests("PUT", "/v2/details").size(), 1) << "closing sends nothing";
}

TEST_F(VqOptionsPopupTest, AComboItemWithOptionsOpensItsStepsAndTheFirstStepsPreviousUndoesTheChoice) {
  holdOrder(Json::array());
  // Lunch Combo: Special Requests, then the sections Main, Side and Drink.
  VQOptionsPopup* popup = open(1111);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->pages().size(), 4);
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$14.95");
  EXPECT_TRUE(mainEnabled()) << "no minimum";
  press("VQOptionsPopupFooterNext");
  ASSERT_EQ(popup->currentPage(), 1);
  EXPECT_EQ(textOf("VQOptionsPopupSectionTitle"), "Main (" + i18n("choose") + " 1)");
  EXPECT_TRUE(visible("VQOptionsPopupComboRow-1024")->property("chosen").toBool()) << "the default choice";
  EXPECT_EQ(textOf("VQOptionsPopupComboPrice-1021"), " +$2.00");
  screenshot(window.get(), "vq_options_popup_combo");

  // Beef Noodle Soup has groups of its own: its steps open in place of the list.
  press("VQOptionsPopupComboRow-1021");
  ASSERT_TRUE(popup->comboOpen());
  EXPECT_EQ(popup->comboStepCount(), 4);
  EXPECT_EQ(visible("VQOptionsPopupSectionTitle"), nullptr);
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$16.95");
  ASSERT_NE(visible("VQOptionsPopupFooterPrevious"), nullptr);
  press("VQOptionsPopupFooterPrevious");
  EXPECT_FALSE(popup->comboOpen());
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$14.95") << "the choice left; the one it replaced is not back";
  EXPECT_FALSE(mainEnabled()) << "Main holds nothing now";

  // Chosen again and walked through: the steps edit that choice only.
  press("VQOptionsPopupComboRow-1021");
  press("VQOptionsPopupFooterNext");  // its (empty) size step
  EXPECT_EQ(popup->comboItemPage(), 1);
  press("VQOptionsPopupModifierChip-2014");
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$17.95");
  press("VQOptionsPopupFooterNext");
  press("VQOptionsPopupFooterNext");
  ASSERT_EQ(popup->comboItemPage(), 3);
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.add"));
  press("VQOptionsPopupModifierChip-2022");
  press("VQOptionsPopupFooterNext");
  EXPECT_FALSE(popup->comboOpen()) << "the last step closes the steps";
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent from a step";
  EXPECT_TRUE(visible("VQOptionsPopupComboRow-1021")->property("chosen").toBool());
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$19.45");
  EXPECT_EQ(visible("VQOptionsPopupFooterPrevious") != nullptr, true);

  press("VQOptionsPopupFooterNext");  // Side: its default
  press("VQOptionsPopupFooterNext");  // Drink: optional
  ASSERT_EQ(popup->currentPage(), 3);
  press("VQOptionsPopupFooterNext");
  ASSERT_TRUE(waitFor([&] { return topName() != VQOptionsPopup::kRouteName; }, 8000));
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const Json sent = server->requests("PUT", "/v2/details")[0].json()[0];
  ASSERT_EQ(sent["comboDetailsList"].size(), 2u);
  const Json main = sent["comboDetailsList"][1];
  EXPECT_EQ(main["menuItemId"], 1021);
  EXPECT_EQ(main["comboSectionId"], "cs-1111-main");
  EXPECT_EQ(sentModifiers(main["modifierList"]), (QMap<qint64, qint64>{{2002, 1}, {2014, 1}, {2022, 1}}));
  EXPECT_EQ(sent["comboDetailsList"][0]["menuItemId"], 1001);
}

TEST_F(VqOptionsPopupTest, NextAndPreviousTakeOnePressOfABounceAndTheNextPressAfterIt) {
  holdOrder(Json::array());
  VQOptionsPopup* popup = open(1021);  // Beef Noodle Soup: four pages, each complete by its defaults
  ASSERT_NE(popup, nullptr);
  FakeClock clock;
  ScopedClock onFakeTime(clock);
  // Two presses of one button with no time between them (the button they land on is the same:
  // the page is drawn again only once the loop runs).
  const auto bounce = [&](const char* name) {
    QPointer<QWidget> button = visible(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_NE(button, nullptr) << "the second press lands on the same button";
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
  };
  const struct {
    const char* button;
    bool bounce;
    qint64 afterMs;  // time moved before the press
    int page;
  } rows[] = {
      {"VQOptionsPopupFooterNext", true, 0, 1},      // a bounce turns one page
      {"VQOptionsPopupFooterNext", false, 0, 1},     // still inside the window: ignored
      {"VQOptionsPopupFooterNext", true, 1, 2},      // a millisecond later: taken, its bounce not
      {"VQOptionsPopupFooterPrevious", true, 0, 1},  // Previous has a window of its own
      {"VQOptionsPopupFooterPrevious", true, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.button) + " to page " + std::to_string(row.page));
    clock.advance(row.afterMs);
    if (row.bounce) bounce(row.button);
    else press(row.button);
    EXPECT_EQ(popup->currentPage(), row.page);
  }
}

TEST_F(VqOptionsPopupTest, TheOnScreenKeyboardLiftsThePopupAboveItAndShortensIt) {
  holdOrder(Json::array());
  VQOptionsPopup* popup = open(1021);
  ASSERT_NE(popup, nullptr);
  QWidget* frame = popup->parentWidget();
  ASSERT_NE(frame, nullptr);
  const QRect centred = popup->geometry();
  EXPECT_NEAR(centred.center().y(), frame->height() / 2, 2) << "centred while no keyboard is shown";
  const int screen = int(ScreenUtil::screenHeight());
  for (const int keyboard : {400, 700}) {
    SCOPED_TRACE(keyboard);
    useKeyboardVisible(popup)->update(keyboard);
    settle();
    EXPECT_EQ(popup->maximumHeight(), screen - hi(104) - keyboard);
    EXPECT_LE(popup->height(), popup->maximumHeight());
    EXPECT_EQ(popup->geometry().top(), std::max(0, (frame->height() - popup->height()) / 2 - keyboard)) << "lifted by the keyboard";
    EXPECT_LE(popup->geometry().bottom(), frame->height() - keyboard) << "nothing of it under the keyboard";
  }
  screenshot(window.get(), "vq_options_popup_keyboard");
  useKeyboardVisible(popup)->update(0);
  settle();
  EXPECT_EQ(popup->geometry(), centred) << "back in the centre once the keyboard is gone";
}

}  // namespace
