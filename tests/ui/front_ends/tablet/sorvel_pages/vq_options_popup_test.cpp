// The branded options popup: its slots (a view over the picks) and footer as tables, and by taps over the branded
// tablet against the fake store server: the pages of a variant item and of a combo, the line
// body the store receives (modifiers merged) and a refused add that keeps the popup open.
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"

#include "ui/front_ends/tablet/sorvel_pages/vq_order_test_base.h"

#include <QLineEdit>

#include "hooks/use_keyboard_visible.h"
#include "ui/runtime/screen_util.h"
#include "utils/async/fake_clock.h"

#include "models/menu/menu_item_modifier_group.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_slides.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace {

using tablet::VQOptionsPopup;
using options::StepKind;
using options::Tap;

// --- the slots, without widgets ---

// A slot shows one unit of the picks; a chip's tap there is one answer of the option rules.
TEST(VQOptionsPopupSlots, AChipsTapInASlotIsTheRulesTapForWhatTheSlotShows) {
  // Each row below taps option 2 of the same group, so a row differs only in the group's maximum,
  // the units already picked and the slot the tap lands in.
  const Tap base{Tap::Kind::pick, StepKind::modifierGroup, 9, {}, 2, {}};
  const auto kinds = [](const QList<Tap>& taps) {
    QList<std::pair<Tap::Kind, qint64>> out;
    for (const Tap& t : taps) out.append({t.kind, t.choiceId});
    return out;
  };
  using K = Tap::Kind;
  const struct {
    const char* name;
    // In the last row 0 stands for a group with no maximum, as in the slot count checks further
    // down.
    qint64 max;
    // One entry per picked unit, not per option: {1, 1} is option 1 taken twice, filling slots 0
    // and 1. Slots count from 0, so with units {1} slot 1 is the first empty one.
    QList<qint64> units;
    int slot;
    // The lists are compared in order, so when a slot changes its pick the remove has to come
    // before the add. With {1, 1}, slot 1 and a maximum of 3, one unit of option 1 goes and option
    // 2 comes in, while slot 0 keeps its own unit.
    QList<std::pair<Tap::Kind, qint64>> taps;
  } rows[] = {
      {"the pick the slot shows: one unit off", 3, {1, 2}, 1, {{K::remove, 2}}},
      {"a group of one: the new pick in its place", 1, {1}, 0, {{K::pick, 2}}},
      {"an empty slot: the new pick", 3, {1}, 1, {{K::add, 2}}},
      {"a slot showing another pick: that unit off, the new one on", 3, {1, 1}, 1, {{K::remove, 1}, {K::add, 2}}},
      {"the same option again in an empty slot", 0, {2}, 1, {{K::add, 2}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kinds(tablet::vqSlotTaps(base, row.max, row.units, row.slot)), row.taps);
  }
  // The arguments are the maximum and the number of units picked. A maximum fixes the count
  // however many units are in: (3, 0) gives 3 and (1, 1) stays at 1. With 0 the count follows the
  // picks, 2 + 1 = 3, so there is still a slot to add into.
  EXPECT_EQ(tablet::vqSlotCount(3, 0), 3);
  EXPECT_EQ(tablet::vqSlotCount(1, 1), 1);
  EXPECT_EQ(tablet::vqSlotCount(0, 2), 3) << "no maximum: one empty slot after the picks";
  // Quantity 2 of option 5 has to unfold into two units. Option 77 is not among the group's
  // options {5, 6}, so it must take up no slot here even though it is in the same modifier list.
  OrderDetailReqBodyModifier two;
  two.modifierId = 5;
  two.quantity = 2;
  OrderDetailReqBodyModifier other;
  other.modifierId = 77;
  other.quantity = 1;
  EXPECT_EQ(tablet::vqUnits(QList<OrderDetailReqBodyModifier>{two, other}, {5, 6}), (QList<qint64>{5, 5}))
      << "a unit per slot, the other group's option left out";
}

TEST(VQOptionsPopupFooter, TheFooterSaysNextAddOrUpdateAndWaitsForTheCurrentPage) {
  // The footer functions give back translation keys, not shown text, so this table needs no
  // language loaded; the tests by taps compare the button's text through i18n().
  const QString next = "tabletOrder.menuPage.next", add = "tabletOrder.menuPage.add", update = "tabletOrder.menuPage.update";
  const struct {
    const char* name;
    // Fields that a row does not name keep their defaults. The rows without pages depend on this:
    // currentDone is not set there, and the button must be enabled all the same.
    tablet::VQOptionsFooter footer;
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
      {"a combo item's first step on the first page goes back out of the item",
       {.pageCount = 2, .currentPage = 0, .comboOpen = true, .comboStepCount = 2, .comboStep = 0, .comboStepDone = true},
       next, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // While a combo item is open its steps decide the key and the pages do not: step 0 of 2 gives
    // next, step 1 of 2 gives add, even with isEdit set. Otherwise the page decides: page 2 of 3
    // is the last and gives add, or update when editing.
    EXPECT_EQ(tablet::vqFooterKey(row.footer), row.key);
    // The same switch holds here: with a combo item open only comboStepDone counts, so an
    // unfinished page does not block a finished step, and a finished page does not free an
    // unfinished one.
    EXPECT_EQ(tablet::vqFooterDisabled(row.footer), row.disabled);
    // Previous shows on each page after the first, and also on page 0 while a combo item is open,
    // since it is then the way back out of that item.
    EXPECT_EQ(tablet::vqFooterShowsPrevious(row.footer), row.previous);
  }
}

// --- by taps over the branded tablet ---

class VqOptionsPopupTest : public VqOrderTest {
 protected:
  // The checks here are EXPECTs because a function that returns a value cannot use ASSERT. A null
  // popup therefore reaches the caller, which has to stop the test itself before using the
  // pointer.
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
    // The condition never holds, so this simply lets the event loop run for 60 ms; the false it
    // returns is expected and dropped.
    waitFor([] { return false; }, 60);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
  }
  void press(const QString& name) {
    // A failed ASSERT leaves only this helper, and the test goes on with its next line. The tap
    // needs the widget to be shown, not enabled, which lets a test press a disabled button and
    // check that nothing moves.
    ASSERT_TRUE(tapVisible(name)) << name.toStdString();
    settle();
  }
  bool mainEnabled() const {
    // False means either that the button is disabled or that none is shown.
    auto* main = visible<QAbstractButton>("VQOptionsPopupFooterNext");
    return main && main->isEnabled();
  }
  static int lineCount() {
    int n = 0;
    // The details list can hold null entries; they are not lines and are not counted.
    for (const auto& l : TakingOrder::read()->state()->getDetails()) n += l ? 1 : 0;
    return n;
  }
  QString mainText() const { return textOf("VQOptionsPopupFooterNext"); }
  // The modifiers the store received in the last line body, by id: quantity.
  static QMap<qint64, qint64> sentModifiers(const Json& list) {
    QMap<qint64, qint64> out;
    for (const Json& m : list) {
      // This has to run before the assignment below, which would overwrite the first entry's
      // quantity and hide a duplicate. An option taken in two slots must arrive as one entry with
      // quantity 2, not as two entries of 1.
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
  EXPECT_EQ(popup->pages()[0].kind, StepKind::variant);
  EXPECT_EQ(popup->pages()[1].group->id, 202);
  EXPECT_EQ(popup->pages()[3].group->id, 203);
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$15.95") << "the default size";
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.next"));
  EXPECT_EQ(visible("VQOptionsPopupFooterPrevious"), nullptr);
  EXPECT_TRUE(shownChosen("VQOptionsPopupVariantChip-3002"));
  EXPECT_EQ(textOf("VQOptionsPopupVariantChip-3001Price"), " +$13.95") << "the full menu price, not a difference";

  press("VQOptionsPopupVariantChip-3001");
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$13.95");
  press("VQOptionsPopupFooterNext");
  EXPECT_EQ(popup->currentPage(), 1);
  EXPECT_EQ(visible("VQOptionsPopupGroupHint"), nullptr) << "one of one: no hint";
  // Emptying the one slot of a group with a minimum holds the guest on the page.
  press("VQOptionsPopupModifierChip-2011");
  // The slot already showed 2011, so the tap took that unit off instead of adding one. The press
  // that follows goes to the disabled button, and the page must stay at 1.
  EXPECT_FALSE(mainEnabled());
  press("VQOptionsPopupFooterNext");
  EXPECT_EQ(popup->currentPage(), 1);
  press("VQOptionsPopupModifierChip-2013");
  EXPECT_TRUE(mainEnabled());
  // 13.95 for the size plus 0.50 for option 2013; the default it replaces added nothing to the
  // total.
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$14.45");
  press("VQOptionsPopupFooterNext");
  press("VQOptionsPopupFooterNext");
  ASSERT_EQ(popup->currentPage(), 3);
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.add"));
  EXPECT_EQ(textOf("VQOptionsPopupGroupHint"), i18n("chooseUpTo") + " 3");
  // Add-ons allow the same option: one in each of two slots.
  ASSERT_NE(visible("VQOptionsPopupSlotChip-2"), nullptr) << "three slots";
  press("VQOptionsPopupModifierChip-2021");
  // The second unit needs its own slot: a tap on the option that a slot already shows takes it
  // off, so tapping 2021 twice in slot 0 would end with none.
  press("VQOptionsPopupSlotChip-1");
  press("VQOptionsPopupModifierChip-2021");
  // 14.45 plus two units of 2021 at 3.00 each.
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$20.45");
  screenshot(window.get(), "vq_options_popup_modifiers");

  // Two quick presses: one line.
  QWidget* add = visible("VQOptionsPopupFooterNext");
  // Clicked directly and not through press(), which would settle between the two clicks and give
  // the popup time to rebuild or close. The button is looked up again for the second click because
  // the first may already have removed it.
  QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
  if (QWidget* again = visible("VQOptionsPopupFooterNext")) QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
  ASSERT_TRUE(waitFor([&] { return topName() != VQOptionsPopup::kRouteName; }, 8000)) << "closed once the store took it";
  // The popup closes on the first answer, so a second request could still be on its way; the extra
  // 200 ms lets it arrive before the requests are counted.
  waitFor([] { return false; }, 200);
  const QList<FakeRequest> puts = server->requests("PUT", "/v2/details");
  ASSERT_EQ(puts.size(), 1);
  const Json sent = puts[0].json()[0];
  EXPECT_EQ(sent["menuItemID"], 1021);
  EXPECT_EQ(sent["menuID"], 1);
  EXPECT_EQ(sent["variantID"], 3001);
  EXPECT_EQ(sent["quantity"], 1);
  // 2002 was never tapped: it is the default of the Spice Level page that was passed with Next,
  // and defaults must be sent like any other pick. 2011 is absent because it was taken off.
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
  // The refusal has to be set up before the press, and it covers one request only.
  server->replyOnce("PUT", "/v2/details", FakeReply::json({{"message", "The item is sold out"}}, 400));
  press("VQOptionsPopupFooterNext");
  // The checks below are about things that must not happen, so they mean something only once the
  // refusal has come back, which the alert shows.
  ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }, 8000));
  EXPECT_FALSE(AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->state());
  EXPECT_TRUE(popup->isVisible() || nav()->stack().size() > 1);
  bool popupOnStack = false;
  // The whole stack is searched, not just its top, so the check holds whether or not an alert lies
  // above the popup.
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
  // Being the top route again does not mean the footer is redrawn, so the new text is waited for
  // separately.
  ASSERT_TRUE(waitFor([&] { return textOf("VQOptionsPopupFooterNote") == "no garlic"; }));
  press("VQOptionsPopupFooterNext");
  ASSERT_TRUE(waitFor([&] { return server->requests("PUT", "/v2/details").size() == 1; }, 8000));
  EXPECT_EQ(server->requests("PUT", "/v2/details")[0].json()[0]["note"], "no garlic");

  TabletOrderSetting s = setting();
  // The setting is changed before the popup is opened again, so the new popup is built without the
  // field.
  s.allowNote = false;
  setSetting(s);
  open(1044);
  EXPECT_EQ(visible("VQOptionsPopupFooterNote"), nullptr);
  press("VQOptionsPopupClose");
  ASSERT_TRUE(waitFor([&] { return topName() != VQOptionsPopup::kRouteName; }));
  // The server's list keeps growing over the test; the one request is the add from the first half.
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
  EXPECT_TRUE(shownChosen("VQOptionsPopupComboRow-1024")) << "the default choice";
  EXPECT_EQ(textOf("VQOptionsPopupComboPrice-1021"), " +$2.00");
  screenshot(window.get(), "vq_options_popup_combo");

  // Beef Noodle Soup has groups of its own: its steps open in place of the list.
  press("VQOptionsPopupComboRow-1021");
  ASSERT_TRUE(popup->comboOpen());
  EXPECT_EQ(popup->comboStepCount(), 3) << "its groups: a size the section does not sell in two is no step";
  EXPECT_EQ(visible("VQOptionsPopupSectionTitle"), nullptr);
  // The combo's 14.95 plus the 2.00 shown on the row.
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$16.95");
  ASSERT_NE(visible("VQOptionsPopupFooterPrevious"), nullptr);
  press("VQOptionsPopupFooterPrevious");
  EXPECT_FALSE(popup->comboOpen());
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$14.95") << "the choice left; the one it replaced is not back";
  EXPECT_FALSE(mainEnabled()) << "Main holds nothing now";

  // Chosen again and walked through: the steps edit that choice only.
  press("VQOptionsPopupComboRow-1021");
  EXPECT_EQ(popup->comboItemPage(), 0);
  press("VQOptionsPopupModifierChip-2014");
  // 16.95 plus 1.00 for option 2014. The add-on 2022 later brings 1.50 more, which makes 19.45.
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$17.95");
  press("VQOptionsPopupFooterNext");
  press("VQOptionsPopupFooterNext");
  ASSERT_EQ(popup->comboItemPage(), 2);
  EXPECT_EQ(mainText(), i18n("tabletOrder.menuPage.add"));
  press("VQOptionsPopupModifierChip-2022");
  press("VQOptionsPopupFooterNext");
  EXPECT_FALSE(popup->comboOpen()) << "the last step closes the steps";
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent from a step";
  EXPECT_TRUE(shownChosen("VQOptionsPopupComboRow-1021"));
  EXPECT_EQ(textOf("VQOptionsPopupTotal"), "$19.45");
  // Previous stays after the steps close, because the popup is back on page 1 and not on the first
  // page.
  EXPECT_EQ(visible("VQOptionsPopupFooterPrevious") != nullptr, true);

  press("VQOptionsPopupFooterNext");  // Side: its default
  press("VQOptionsPopupFooterNext");  // Drink: optional
  ASSERT_EQ(popup->currentPage(), 3);
  press("VQOptionsPopupFooterNext");
  ASSERT_TRUE(waitFor([&] { return topName() != VQOptionsPopup::kRouteName; }, 8000));
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const Json sent = server->requests("PUT", "/v2/details")[0].json()[0];
  // Two entries, for Main and Side: the optional Drink was passed without a choice and sends
  // nothing. The list is not in page order, as Main comes second although its page is before
  // Side's.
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
  // Declared after the clock it refers to, so it is destroyed first and the fake time ends before
  // the clock does. From here time moves only by advance(); the settling between presses does not
  // count towards the window.
  ScopedClock onFakeTime(clock);
  // Two presses of one button with no time between them (the button they land on is the same:
  // the page is drawn again only once the loop runs).
  const auto bounce = [&](const char* name) {
    // A QPointer turns null when its widget is deleted, so the check between the clicks can tell
    // whether the first press already replaced the button.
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
    // The page expected after the row's press. The rows run on one popup and build on each other,
    // 0 to 1, 1, 2, 1 and 0, so they cannot be reordered or dropped singly.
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
  // Kept from before the keyboard appears and compared at the end. The geometry is relative to the
  // parent, which is why the frame's height is the measure throughout.
  const QRect centred = popup->geometry();
  EXPECT_NEAR(centred.center().y(), frame->height() / 2, 2) << "centred while no keyboard is shown";
  const int screen = int(ScreenUtil::screenHeight());
  // The keyboard grows from 400 to 700 without closing in between, so the second lift must be
  // worked out from the centre again and not added to the first.
  for (const int keyboard : {400, 700}) {
    SCOPED_TRACE(keyboard);
    useKeyboardVisible(popup)->update(keyboard);
    settle();
    EXPECT_EQ(popup->maximumHeight(), screen - hi(104) - keyboard);
    EXPECT_LE(popup->height(), popup->maximumHeight());
    // The lift stops at the top edge. In a frame 1500 high, a popup of 600 has its centred top at
    // 450: a keyboard of 400 moves it to 50, and one of 700 would give -250, so it stays at 0.
    // From there only the shorter maximum height can keep its bottom above the keyboard.
    EXPECT_EQ(popup->geometry().top(), std::max(0, (frame->height() - popup->height()) / 2 - keyboard)) << "lifted by the keyboard";
    EXPECT_LE(popup->geometry().bottom(), frame->height() - keyboard) << "nothing of it under the keyboard";
  }
  screenshot(window.get(), "vq_options_popup_keyboard");
  useKeyboardVisible(popup)->update(0);
  settle();
  EXPECT_EQ(popup->geometry(), centred) << "back in the centre once the keyboard is gone";
}

}  // namespace
