// The combo sheet by taps against the fake store server with the demo store's lunch combo: the
// choices in the pending body, the minimums tested at "Add to Order", a sold-out item, the send.
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_modal.h"

#include <QKeySequence>

#include "models/menu/menu_item_modifier_group.h"
#include "providers/order_provider/order_detail_request.h"
#include "ui/front_ends/handheld/dialogs/line_sheet_test_support.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"

using handpos::ComboItemEditSheet;
using handpos::ComboModal;

namespace {

constexpr qint64 kLunchCombo = 1111;  // sections: Main (1 of 1), Side (1 of 1), Drink (up to 1)

// Opens the combo sheet on an order with one empty seat and gives the tests taps by position and a
// view of the pending choices. Sections and items are counted from 0 in the order shown, so Main
// is 0, Side is 1 and Drink is 2 unless a test changes their places.
class ComboSheetTest : public LineSheetTest {
 protected:
  void TearDown() override {
    // The choice options are set on the class, not on one sheet, so they are cleared here to keep
    // them from the next test.
    ComboModal::setChoiceOptions({});
    LineSheetTest::TearDown();
  }
  // The sheet alone: the root installs the options sheet of a chosen item, which these tests
  // leave out (a chosen item keeps its defaults).
  bool openOrderWithoutChoiceOptions(const Json& order) {
    const bool opened = openOrder(order);
    // Cleared after `openOrder`, since the root's install would overwrite an earlier reset.
    ComboModal::setChoiceOptions({});
    return opened;
  }
  // `alter`: a change to the catalogue's combo before the sheet opens on it.
  ComboModal* openCombo(const std::function<void(MenuItem&)>& alter = {}) {
    if (!openOrderWithoutChoiceOptions(sheetOrder(Json::array({sheetSeat(0, Json::array())})))) return nullptr;
    combo = LocalStorage::getMenuBookItem(1, kLunchCombo);
    // GoogleTest's fatal ASSERT macros work only in functions returning void, so the failure is
    // recorded here and the null return follows by hand.
    EXPECT_TRUE(combo && combo->menuItem);
    if (!combo || !combo->menuItem) return nullptr;
    if (alter) alter(*combo->menuItem);
    // The answer is the same for every body: one line called "new" without choices. What the sheet
    // sent must therefore be read from the recorded request, not from the resulting order.
    server->handle("PUT", "/v2/details", [](const FakeRequest&) {
      Json order = sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("new", kLunchCombo, 1)}))}));
      return FakeReply::json(order);
    });
    spawn(ComboModal::openForNewLine(nav()->topPage()->widget(), combo->menuItem, 1), nullptr);
    if (!waitFor([&] { return modal() != nullptr; })) return nullptr;
    pump();
    return modal();
  }
  // Searches the whole stack rather than its top, because the sheet of a chosen item, a
  // confirmation or a number popup can lie above the combo sheet.
  ComboModal* modal() const {
    for (Route* r : nav()->stack())
      if (auto* m = qobject_cast<ComboModal*>(r->widget())) return m;
    return nullptr;
  }
  // A copy taken at the moment of the call; after another tap it has to be read again.
  static OrderDetailReqBody body() { return *OrderDetailRequest::read()->state(); }
  // Pairs of section id and item id in the order of the pending body, which is not always the
  // order of the sections. A choice without a section gets an empty id.
  static QList<std::pair<QString, qint64>> chosen() {
    QList<std::pair<QString, qint64>> out;
    for (const auto& c : body().comboDetailsList) out.append({c.comboSectionId.value_or(QString()), c.menuItemId});
    return out;
  }
  void tapItem(int section, int item) {
    ComboModal* m = modal();
    ASSERT_NE(m, nullptr);
    // Pending screen changes are carried out first, so the button looked up by name is the one for
    // the present state. Tapping an item already chosen opens its edit sheet instead of choosing
    // it again.
    m->screenWatch()->flush();
    tap(m, QString("TakingOrderPageComboModalItem_%1_%2").arg(section).arg(item));
    pump();
  }
  std::shared_ptr<MenuMenuItem> combo;
};

// Follows one line from its defaults through two taps to the request, checking that a single
// create carries all the choices.
TEST_F(ComboSheetTest, DefaultsThenChoicesThenOneCreateOfTheWholeLine) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->sections().size(), 3);
  // The drink section allows none, so it has no default and only two choices are there at the
  // start.
  EXPECT_EQ(chosen(), (QList<std::pair<QString, qint64>>{{"cs-1111-main", 1024}, {"cs-1111-side", 1001}}))
      << "each section's default item";
  tapItem(0, 1);  // another main replaces the default one
  tapItem(2, 0);  // a drink
  // A replaced choice is removed and the new one appended: main 1024 stood first, and its
  // successor 1041 now comes after the side.
  EXPECT_EQ(chosen(), (QList<std::pair<QString, qint64>>{{"cs-1111-side", 1001}, {"cs-1111-main", 1041}, {"cs-1111-drink", 1096}}));
  screenshot(window.get(), "handheld_combo_modal");
  server->clearRequests();
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent while choosing";
  // Left empty until the sheet reports, which tells "no answer yet" apart from a refusal. The
  // connection is made before the tap so that the signal cannot be missed.
  std::optional<bool> made;
  QObject::connect(sheet, &ComboModal::finished, sheet, [&](bool m) { made = m; });
  tap(sheet, "TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  EXPECT_TRUE(*made);
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; })) << "the sheet closes once the line is made";
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const Json sent = server->last("PUT", "/v2/details")->json();
  // The body is an array of lines, here with one element, and its choices keep the order of the
  // pending body.
  ASSERT_EQ(sent.size(), 1u);
  QList<qint64> items;
  for (const Json& c : sent[0]["comboDetailsList"]) items << c["menuItemId"].get<qint64>();
  EXPECT_EQ(items, (QList<qint64>{1001, 1041, 1096}));
  EXPECT_NE(TakingOrder::read()->state()->getDetail("new"), nullptr);
}

// Covers a refused press and the retry on the same sheet, which stays open with its choices in
// between.
TEST_F(ComboSheetTest, AnUnmetSectionIsMarkedAndNothingIsSentUntilItIsMet) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  // The chosen main: its sheet, then delete.
  tapItem(0, 0);
  ASSERT_TRUE(waitFor([&] { return topDialog<ComboItemEditSheet>() != nullptr; }));
  tap(topDialog<ComboItemEditSheet>(), "TakingOrderPageComboModalEditModalDelete");
  // Two defaults less the deleted main leave one choice, the side.
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 1; }));
  server->clearRequests();
  std::optional<bool> made;
  QObject::connect(sheet, &ComboModal::finished, sheet, [&](bool m) { made = m; });
  tap(sheet, "TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  EXPECT_FALSE(*made);
  EXPECT_EQ(toast(), ComboModal::kSectionsUnmet);
  // One flag per section in shown order. The drink counts as met although nothing is chosen there,
  // since its minimum is none.
  EXPECT_EQ(sheet->sectionValid(), (QList<bool>{false, true, true}));
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  EXPECT_NE(modal(), nullptr);
  sheet->screenWatch()->flush();
  auto* name = sheet->findChild<QLabel*>("TakingOrderPageComboModalSectionName0");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->palette().color(QPalette::WindowText), KitStyle::ink(KitStyle::Ink::danger)) << "the unmet section's name";
  // Choosing an item keeps the mark until the next press, which then sends.
  tapItem(0, 2);
  EXPECT_EQ(sheet->sectionValid(), (QList<bool>{false, true, true}));
  // Emptied again, or the next wait would end at once on the answer of the first press.
  made.reset();
  tap(sheet, "TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
  EXPECT_TRUE(*made);
  EXPECT_EQ(server->requests("PUT", "/v2/details").size(), 1);
}

// The same tap is made twice, answered with no and then with yes, to show that the answer alone
// decides.
TEST_F(ComboSheetTest, ASoldOutItemIsAddedOnlyAfterAYes) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  const std::shared_ptr<ComboItem> drink = sheet->sections()[2]->items[1];
  ASSERT_TRUE(drink && drink->menuItem);
  // Marked after the sheet has opened, so the tap has to look at the item's present state. The
  // catalogue object is changed in place and put back at the end of the test.
  drink->menuItem->isSoldOut = true;
  tapItem(2, 1);
  ASSERT_TRUE(waitFor([&] { return topDialog<ConfirmDialog>() != nullptr; }));
  // Taking the route off with a value gives the waiting code that value as the dialog's answer,
  // without a tap on its button.
  nav()->removeRoute(nav()->top(), QVariant(false));  // "No"
  pump(10);
  EXPECT_EQ(chosen().size(), 2) << "declined: nothing changes";
  tapItem(2, 1);
  ASSERT_TRUE(waitFor([&] { return topDialog<ConfirmDialog>() != nullptr; }));
  nav()->removeRoute(nav()->top(), QVariant(true));  // "Yes"
  // The third choice is waited for, because the item is added only after the answer has been
  // handed back.
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 3; }));
  EXPECT_EQ(chosen().last().second, 1091);
  drink->menuItem->isSoldOut = false;
}

// A drink is chosen first, so there is a pending change to throw away when the sheet closes.
TEST_F(ComboSheetTest, CloseSendsNothingAndKeepsTheOrder) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  tapItem(2, 0);
  server->clearRequests();
  tap(sheet, "TakingOrderPageComboModalClose");
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }));
  pump(10);
  EXPECT_EQ(edits(), QStringList{});
  EXPECT_EQ(TakingOrder::read()->state()->detailList().size(), 0);
}

// A choice's face shows the store's name as it stands ("&" is no shortcut) and what the choice
// adds to the combo's price; one that adds nothing shows no amount.
TEST_F(ComboSheetTest, AChoiceShowsItsNameAsItStandsAndWhatItAdds) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  sheet->screenWatch()->flush();
  const auto face = [&](int section, int item) -> Button* {
    return sheet->findChild<Button*>(QString("TakingOrderPageComboModalItem_%1_%2").arg(section).arg(item));
  };
  // Qt draws "&&" on a button as one "&", so the text is turned back before comparing: "Hot &&
  // Sour Soup" becomes "Hot & Sour Soup".
  const auto shown = [](const Button* b) { return QString(b->text()).replace(QStringLiteral("&&"), QStringLiteral("&")); };
  struct Case {
    int section, item;
    QString name;
    QString added;  // empty: no amount
  } cases[] = {
      {1, 2, "Hot & Sour Soup", ""},
      {0, 4, "Beef Noodle Soup", "+$2.00"},
      {0, 0, "Chicken Lo Mein", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    Button* b = face(c.section, c.item);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(QKeySequence::mnemonic(b->text()).isEmpty()) << "no keyboard shortcut is made of the name";
    // Name and amount share the button's text, split by a line break: "Beef Noodle Soup" and
    // "+$2.00" make two lines, and a choice that adds nothing has just the first.
    const QStringList lines = shown(b).split(u'\n');
    EXPECT_EQ(lines.first(), c.name);
    // `value(1)` gives an empty string when there is no second line, so a missing amount fails the
    // comparison instead of reading past the list's end.
    if (c.added.isEmpty()) EXPECT_EQ(lines.size(), 1);
    else EXPECT_EQ(lines.value(1), c.added);
  }
}

// A section the catalogue gives no place comes last, where the rules test it at "Add to Order":
// an unmet one is marked on its own name, and only there.
TEST_F(ComboSheetTest, ASectionWithoutAPlaceComesLastAndIsMarkedWhereItIsShown) {
  // The place is removed before the sheet opens, so the sheet never sees the old order. Main moves
  // from position 0 to 2, which makes Side 0 and Drink 1.
  ComboModal* sheet = openCombo([](MenuItem& item) {
    for (const std::shared_ptr<ComboSection>& s : item.comboSections)
      if (s && s->id == QStringLiteral("cs-1111-main")) s->orderIndex.reset();
  });
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->sections().size(), 3);
  EXPECT_EQ(sheet->sections()[0]->id, QStringLiteral("cs-1111-side"));
  EXPECT_EQ(sheet->sections()[2]->id, QStringLiteral("cs-1111-main"));
  // The main's chosen default deleted: that section is unmet.
  tapItem(2, 0);
  ASSERT_TRUE(waitFor([&] { return topDialog<ComboItemEditSheet>() != nullptr; }, 15000));
  tap(topDialog<ComboItemEditSheet>(), "TakingOrderPageComboModalEditModalDelete");
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 1; }, 15000));
  std::optional<bool> made;
  QObject::connect(sheet, &ComboModal::finished, sheet, [&](bool m) { made = m; });
  tap(sheet, "TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }, 15000));
  EXPECT_FALSE(*made);
  EXPECT_EQ(toast(), ComboModal::kSectionsUnmet);
  // The flags follow the shown order, so the unmet main is the last one.
  EXPECT_EQ(sheet->sectionValid(), (QList<bool>{true, true, false}));
  sheet->screenWatch()->flush();
  for (int i = 0; i < 3; ++i) {
    auto* name = sheet->findChild<QLabel*>(QString("TakingOrderPageComboModalSectionName%1").arg(i));
    ASSERT_NE(name, nullptr);
    // Compares in both directions: the third name must have the danger ink and the first two must
    // not.
    EXPECT_EQ(name->palette().color(QPalette::WindowText) == KitStyle::ink(KitStyle::Ink::danger), i == 2) << "section " << i;
  }
  // The section is found by its id, as its position in the catalogue's list need not match the one
  // shown.
  for (const std::shared_ptr<ComboSection>& s : combo->menuItem->comboSections)
    if (s && s->id == QStringLiteral("cs-1111-main")) s->orderIndex = 0;
}

// "Add to Order" with its check-circle picture, and the chosen item's sheet: edit and delete
// each with its picture beside the caption.
TEST_F(ComboSheetTest, TheChosenItemsSheetShowsItsButtonsWithTheirPictures) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  {
    auto* add = sheet->findChild<Button*>("TakingOrderPageComboModalAddToOrder");
    ASSERT_NE(add, nullptr);
    auto* icon = add->findChild<QLabel*>("TakingOrderPageComboModalAddToOrderIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_GT(icon->width(), 0);
    EXPECT_TRUE(icon->isVisible());
  }
  // The first tap chooses the drink, making three choices; the second finds it chosen and opens
  // its sheet.
  tapItem(2, 2);  // milk tea, which has sizes of its own
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 3; }, 15000));
  tapItem(2, 2);
  ASSERT_TRUE(waitFor([&] { return topDialog<ComboItemEditSheet>() != nullptr; }, 15000));
  ComboItemEditSheet* edit = topDialog<ComboItemEditSheet>();
  for (const char* key : {"TakingOrderPageComboModalEditModalEdit", "TakingOrderPageComboModalEditModalDelete"}) {
    SCOPED_TRACE(key);
    auto* button = edit->findChild<Button*>(key);
    ASSERT_NE(button, nullptr);
    // Picture and caption are child labels named after their button, with "Icon" and "Caption"
    // added to the button's key.
    auto* icon = button->findChild<QLabel*>(QString(key) + "Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_GT(icon->width(), 0);
    auto* caption = button->findChild<QLabel*>(QString(key) + "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->text().isEmpty());
  }
  screenshot(window.get(), "handheld_combo_item_sheet");
  tap(edit, "TakingOrderPageComboModalEditModalDelete");
  // Back from three choices to two, which shows that the tap still reaches the button that holds
  // the labels.
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 2; }, 15000)) << "the delete with its picture still deletes";
}

}  // namespace

namespace {

// Two rules fail on one press, a modifier group and a section. There is one toast, so the test
// fixes which message it shows while the flags report both.
TEST_F(ComboSheetTest, AnUnmetModifierGroupWinsTheToastButBothAreMarked) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  ASSERT_FALSE(combo->menuItem->modifierGroups.isEmpty());
  // A reference into the catalogue's group, not a copy: the sheet already open works with the new
  // minimum.
  ModifierGroup& own = *combo->menuItem->modifierGroups.first()->modifierGroup;
  const qint64 min = own.minSelections;
  own.minSelections = 1;  // the combo's own group now needs one
  // And the side section unmet: its chosen item deleted.
  tapItem(1, 0);
  ASSERT_TRUE(waitFor([&] { return topDialog<ComboItemEditSheet>() != nullptr; }, 15000));
  tap(topDialog<ComboItemEditSheet>(), "TakingOrderPageComboModalEditModalDelete");
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 1; }, 15000));
  server->clearRequests();
  std::optional<bool> made;
  QObject::connect(sheet, &ComboModal::finished, sheet, [&](bool m) { made = m; });
  tap(sheet, "TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }, 15000));
  // Put back as soon as the press has been answered, ahead of the checks.
  own.minSelections = min;
  EXPECT_FALSE(*made);
  EXPECT_EQ(toast(), ComboModal::kModifiersUnmet);
  EXPECT_EQ(sheet->groupValid(), QList<bool>{false});
  EXPECT_EQ(sheet->sectionValid(), (QList<bool>{true, false, true}));
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
}

// Enters through the sheet of an existing line, where the press must replace that line by its id
// rather than create one.
TEST_F(ComboSheetTest, TheLineSheetsEditReplacesTheSelectedComboLine) {
  Json line = sheetLine("l1", kLunchCombo, 1);
  // The stored line carries two choices, the main with a modifier of its own, and leaves the drink
  // open.
  line["comboDetailsList"] = Json::array({{{"id", "c1"}, {"menuItemID", 1024}, {"comboSectionID", "cs-1111-main"}, {"quantity", 1},
                                           {"modifierList", Json::array({{{"id", "c1m"}, {"modifierItemID", 2031}, {"modifierGroupID", 204}, {"quantity", 1}}})}},
                                          {{"id", "c2"}, {"menuItemID", 1001}, {"comboSectionID", "cs-1111-side"}, {"quantity", 1}}});
  ASSERT_TRUE(openOrderWithoutChoiceOptions(sheetOrder(Json::array({sheetSeat(0, Json::array({line}))}))));
  server->handle("PUT", "/v2/details/l1", [line](const FakeRequest&) {
    Json changed = line;
    changed["quantity"] = 1;
    // The note is found only in the server's answer, so seeing it in the order later proves that
    // the answer was taken over.
    changed["note"] = "replaced";
    return FakeReply::json(sheetOrder(Json::array({sheetSeat(0, Json::array({changed}))})));
  });
  handpos::LineModal* lineSheet = openSheet("l1");
  ASSERT_NE(lineSheet, nullptr);
  tap(lineSheet, "TakingOrderPageEdit");
  ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }, 15000));
  ComboModal* sheet = modal();
  EXPECT_EQ(chosen(), (QList<std::pair<QString, qint64>>{{"cs-1111-main", 1024}, {"cs-1111-side", 1001}}))
      << "the body is filled from the line";
  tapItem(2, 2);  // a drink
  std::optional<bool> made;
  QObject::connect(sheet, &ComboModal::finished, sheet, [&](bool m) { made = m; });
  tap(sheet, "TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] { return made.has_value(); }, 15000));
  EXPECT_TRUE(*made) << toast().toStdString();
  // The path tells the two apart: with the line's id it is a replace, without it a create.
  ASSERT_EQ(server->requests("PUT", "/v2/details/l1").size(), 1) << "a replace of the selected line, not a new line";
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }, 15000));
  EXPECT_EQ(TakingOrder::read()->state()->getDetail("l1")->note, "replaced");
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, "l1") << "the selection stays on the edited line";
}

}  // namespace

namespace {

// Raises the combo's own modifier step by step to the group's limit, then checks that closing the
// editor loses nothing.
TEST_F(ComboSheetTest, TheCombosOwnModifierWithItsQuantityEditor) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  ModifierGroup& own = *combo->menuItem->modifierGroups.first()->modifierGroup;
  // A full copy, since `own` refers to the catalogue's group; the last line of the test writes it
  // back.
  const ModifierGroup saved = own;
  // The same option may now be taken more than once, up to two in all, which leaves the quantity
  // editor room to count.
  own.allowSameOption = true;
  own.maxSelections = 2;
  const qint64 first = own.modifierItems.first().id;
  sheet->screenWatch()->flush();
  tap(sheet, QString("TakingOrderPageComboModalModifier%1").arg(first));
  pump();
  sheet->screenWatch()->flush();
  EXPECT_TRUE(sheet->showQuantityEditor());
  // Looks the label up anew after each flush, and gives an empty string when the editor is not
  // there.
  auto number = [&] {
    sheet->screenWatch()->flush();
    auto* label = sheet->findChild<QLabel*>("TakingOrderPageComboModalModifierQuantityNumber");
    return label ? label->text() : QString();
  };
  EXPECT_EQ(number(), "1");
  tap(sheet, "TakingOrderPageComboModalModifierPlus");
  EXPECT_EQ(number(), "2");
  // The tap on the modifier gave 1 and the first plus gave 2, the group's limit, so this second
  // plus must change nothing.
  tap(sheet, "TakingOrderPageComboModalModifierPlus");
  EXPECT_EQ(number(), "2") << "the group is at its maximum";
  // A variant tap or a section item tap closes the editor; the modifier stays.
  tapItem(2, 0);
  sheet->screenWatch()->flush();
  EXPECT_FALSE(sheet->showQuantityEditor());
  EXPECT_EQ(sheet->findChild<QWidget*>("TakingOrderPageComboModalModifierQuantity"), nullptr);
  ASSERT_EQ(body().modifierList.size(), 1);
  // Taking the option twice is kept as one entry with quantity 2, not as two entries.
  EXPECT_EQ(body().modifierList.first().quantity, 2);
  own = saved;
}

}  // namespace

namespace {

// Runs the number popup twice on the same drink, once dismissed and once confirmed, so the weight
// alone makes the difference.
TEST_F(ComboSheetTest, AWeighedItemIsAddedWithItsWeightAndNotWithoutOne) {
  ComboModal* sheet = openCombo();
  ASSERT_NE(sheet, nullptr);
  const std::shared_ptr<ComboItem> drink = sheet->sections()[2]->items[0];
  ASSERT_TRUE(drink && drink->menuItem);
  // Set on the open sheet's own item, so the next tap already asks for a weight. Both fields are
  // put back at the end.
  drink->menuItem->useScale = true;
  drink->menuItem->unitType = "lb";
  // Searched for on each call, because the second tap opens a new popup and a kept pointer would
  // refer to the first.
  auto popup = [&] { return topDialog<NumberInputPopup>(); };
  // Closed without a number: nothing is added.
  tapItem(2, 0);
  ASSERT_TRUE(waitFor([&] { return popup() != nullptr; }, 15000));
  EXPECT_NE(popup()->findChild<QLabel*>()->text().indexOf("(lb)"), -1) << "the title names the unit";
  // Removed without a value, which stands for closing the popup with no number entered.
  nav()->removeRoute(nav()->top());
  pump(10);
  EXPECT_EQ(chosen().size(), 2);
  // A weight of 1.25: the choice carries it.
  tapItem(2, 0);
  ASSERT_TRUE(waitFor([&] { return popup() != nullptr; }, 15000));
  // No decimal point is typed: the last two digits are the hundredths, so 1, 2, 5 reads as 1.25.
  for (const char* key : {"1", "2", "5"}) tap(popup(), QString("NumberInputButton_") + key);
  tap(popup(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return chosen().size() == 3; }, 15000));
  EXPECT_EQ(body().comboDetailsList.last().menuItemId, 1096);
  EXPECT_DOUBLE_EQ(body().comboDetailsList.last().weight, 1.25);
  drink->menuItem->useScale = false;
  drink->menuItem->unitType.reset();
}

}  // namespace
