// The combo step of the item options by taps against the fake store server: each card's plus,
// minus and tap is one call of the combo lines, a full section takes no more (and says so),
// and Next holds the guest until every section has its minimum.
#include "ui/front_ends/kiosk/kiosk_combo_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include "ui/runtime/status_alert.h"

namespace {

using kiosk::ComboSectionWidget;

TEST(KioskComboSectionRulesTest, TheTitleShowsTheLimitsAndAFullSectionIsOneAtItsMaximum) {
  const struct {
    qint64 min, max;
    QString title;
  } titles[] = {
      {1, 2, "Main (Select 1 - 2)"}, {2, 2, "Main (Select 2)"}, {0, 3, "Main (Select up to 3)"},
      {0, 0, "Main (Select up to )"}, {1, 0, "Main (Select 1 - )"},
  };
  for (const auto& row : titles) {
    ComboSection section;
    section.sectionName = QStringLiteral("Main");
    section.minSelections = row.min;
    section.maxSelections = row.max;
    EXPECT_EQ(ComboSectionWidget::title(section, "Select ", "up to "), row.title) << row.min << " " << row.max;
  }

  // A line holding two "a" (one of them twice) and one "b" in section s1, one "a" in s2.
  OrderDetail line;
  QList<OrderComboDetail> combos;
  for (const auto& [item, section, quantity] : {std::tuple{1, "s1", 1}, {1, "s1", 1}, {2, "s1", 1}, {1, "s2", 1}, {3, "s1", 0}}) {
    OrderComboDetail c;
    c.menuItemID = item;
    c.comboSectionID = QString::fromLatin1(section);
    c.quantity = quantity;
    combos << c;
  }
  line.comboDetailsList = ReadOnlyList<OrderComboDetail>(combos);
  ComboItem a;
  a.menuItemId = 1;
  a.sectionId = QStringLiteral("s1");
  EXPECT_EQ(ComboSectionWidget::itemCount(&line, a), 2) << "only its section's lines count";
  EXPECT_EQ(ComboSectionWidget::sectionCount(&line, QStringLiteral("s1")), 3);
  EXPECT_EQ(ComboSectionWidget::itemCount(nullptr, a), 0);
  const struct {
    qint64 max;
    bool full;
  } limits[] = {{0, false}, {1, true}, {3, true}, {4, false}};
  for (const auto& row : limits) {
    ComboSection section;
    section.id = QStringLiteral("s1");
    section.maxSelections = row.max;
    EXPECT_EQ(ComboSectionWidget::isFull(section, &line), row.full) << "maximum " << row.max;
  }
}

class KioskComboStepTest : public KioskComboTest {
 protected:
  // Plus on a card, then the store's answer on the card.
  void plus(const QString& section, qint64 item) {
    const qint64 before = shownCount(section, item);
    tapShown(key(section, item, "Plus"));
    ASSERT_TRUE(waitFor([&] { return shownCount(section, item) == before + 1 && !options()->isComboSending(); }))
        << section.toStdString() << " " << item;
  }
  QString titleOf(const QString& section) const {
    auto* label = shown<QLabel>(QStringLiteral("ComboSectionWidgetTitle-") + section);
    return label ? label->text() : QString();
  }
};

TEST_F(KioskComboStepTest, FullSectionsTakeNoMoreUntilAChoiceIsTakenOffAndNextWantsEveryMinimum) {
  openCombo();
  kiosk::KioskModificationsPage* page = options();
  ASSERT_EQ(page->steps().size(), 2) << "the combo step and the special requests";
  EXPECT_TRUE(page->steps().at(0).combo);
  ASSERT_EQ(page->sections().size(), 3);
  EXPECT_EQ(page->sections().at(0)->id, kStarters) << "sections in their order";
  const QString select = i18n("kiosk.option.select");
  EXPECT_EQ(titleOf(kStarters), "Starters (" + select + "2)");
  EXPECT_EQ(titleOf(kMains), "Mains (" + select + "2 - )");
  ASSERT_NE(shown<QLabel>("ComboSectionWidgetMark-" + kStarters), nullptr);
  EXPECT_EQ(shown<QLabel>("ComboSectionWidgetMark-" + kStarters)->text(), i18n("kiosk.option.required"));
  EXPECT_FALSE(enabled(key(kStarters, 1006, "Minus"))) << "nothing to take off yet";

  // Next with nothing chosen names the first short section.
  tapShown("OptionViewNext");
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.atLeast", {{"min", "2"}, {"name", "Starters"}}));
  EXPECT_EQ(page->stepIndex(), 0);

  // Plus tapped twice fast adds one choice; a choice with nothing of its own opens no page.
  const QString lineId = OrderService::read()->state()->seatList[0]->detailsList[0]->id.value_or("");
  tapTwice(key(kStarters, 1006, "Plus"));
  ASSERT_TRUE(waitFor([&] { return shownCount(kStarters, 1006) == 1 && !options()->isComboSending(); }));
  settle(200);
  const QList<FakeRequest> adds = server->requests("POST", "/api/combodetail");
  ASSERT_EQ(adds.size(), 1);
  EXPECT_EQ(adds.first().query("detail_id").value_or(""), lineId);
  EXPECT_EQ(adds.first().query("combo_section_id").value_or(""), kStarters);
  EXPECT_EQ(adds.first().query("item_id").value_or(""), "1006");
  EXPECT_FALSE(adds.first().hasQueryKey("item_value")) << "the section prices the choice: no value goes with it";
  EXPECT_EQ(path(), "/options");
  EXPECT_TRUE(enabled(key(kStarters, 1006, "Minus")));
  ASSERT_NO_FATAL_FAILURE(plus(kStarters, 1045));

  // The section is full: a tap on another card sends nothing and says why; so does plus on a
  // choice the section takes once.
  server->clearRequests();
  LoadingWidget::dismiss();
  tapCard(kStarters, 1063);
  settle(200);
  EXPECT_EQ(toast(), i18n("optionLimitReached", {{"name", "Starters"}, {"max", "2"}}));
  LoadingWidget::dismiss();
  tapShown(key(kStarters, 1006, "Plus"));
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.once", {{"name", "Starters"}}));
  EXPECT_TRUE(server->requests("POST", "/api/combodetail").isEmpty());
  EXPECT_EQ(countAtStore(kStarters), 2);

  // Minus takes that choice's combo line off; then the section takes one again.
  tapShown(key(kStarters, 1006, "Minus"));
  ASSERT_TRUE(waitFor([&] { return shownCount(kStarters, 1006) == 0 && !options()->isComboSending(); }));
  const std::optional<FakeRequest> removed = server->last("DELETE", "/api/combodetail");
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(removed->query("detail_id").value_or(""), lineId);
  EXPECT_EQ(removed->query("combo_detail_id").value_or(""), "cd1");
  EXPECT_FALSE(enabled(key(kStarters, 1006, "Minus")));
  ASSERT_NO_FATAL_FAILURE(plus(kStarters, 1006));
  EXPECT_EQ(countAtStore(kStarters), 2);

  // Mains has no maximum and takes a choice again: the same one three times shows x3, minus
  // takes the newest off.
  tapShown("OptionViewNext");
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.atLeast", {{"min", "2"}, {"name", "Mains"}}));
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(plus(kMains, 1044));
  EXPECT_EQ(countAtStore(kMains, 1044), 3);
  const std::string newest = comboAtStore().back()["id"].get<std::string>();
  tapShown(key(kMains, 1044, "Minus"));
  ASSERT_TRUE(waitFor([&] { return shownCount(kMains, 1044) == 2 && !options()->isComboSending(); }));
  EXPECT_EQ(server->last("DELETE", "/api/combodetail")->query("combo_detail_id").value_or("").toStdString(), newest);

  // Rice is further down: its answer keeps the list where the guest scrolled it.
  tapShown("OptionViewNext");
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.atLeast", {{"min", "1"}, {"name", "Rice"}}));
  auto* list = shown<QScrollArea>("OptionViewComboSections");
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the sections are taller than the step";
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  const int scrolled = list->verticalScrollBar()->value();
  ASSERT_NO_FATAL_FAILURE(plus(kRice, 1049));
  settle(100);
  list = shown<QScrollArea>("OptionViewComboSections");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
  // In a section of one choice a tap on another card takes the place of the first: one call.
  // Its own options open; cancelled, the card's choice leaves again, and the first is chosen anew.
  server->clearRequests();
  tapCard(kRice, 1046);
  ASSERT_TRUE(waitForPath("/combo-options"));
  EXPECT_EQ(server->requests("POST", "/api/combodetail").size(), 1);
  EXPECT_EQ(countAtStore(kRice, 1049), 0);
  EXPECT_EQ(countAtStore(kRice, 1046), 1);
  tapShown("ComboItemOptionsPageCancel");
  ASSERT_TRUE(waitForPath("/options"));
  ASSERT_TRUE(waitFor([&] { return shownCount(kRice, 1046) == 0 && !options()->isComboSending(); }));
  ASSERT_NO_FATAL_FAILURE(plus(kRice, 1049));
  EXPECT_EQ(countAtStore(kRice), 1);
  screenshot(window.get(), "kiosk_combo_sections");

  // Every minimum met: on to the special requests, then a valid order closes the page with
  // the combo lines on the line.
  LoadingWidget::dismiss();
  tapShown("OptionViewNext");
  ASSERT_TRUE(waitFor([&] { return page->stepIndex() == 1; }));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("OptionViewNext") != nullptr; }));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  tapShown("OptionViewNext");
  ASSERT_TRUE(waitForPath("/menu"));
  EXPECT_EQ(comboAtStore().size(), 5u);
  EXPECT_TRUE(server->requests("DELETE", "/api/details").isEmpty()) << "the line stays";
}

TEST_F(KioskComboStepTest, AnAddTheStoreRefusesOpensNothingAndChangesNoCard) {
  openCombo();
  server->replyOnce("POST", "/api/combodetail", FakeReply::text("Sold out", 400));
  tapCard(kStarters, 1002);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  settle(400);
  EXPECT_EQ(path(), "/options") << "no options page for a choice that was not added";
  EXPECT_EQ(shownCount(kStarters, 1002), 0);
  EXPECT_TRUE(comboAtStore().empty());
  EXPECT_TRUE(waitFor([&] {
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText() == "The choice could not be changed. Please try again.";
    return false;
  })) << "a broken answer is told in words for the guest";
}

}  // namespace
