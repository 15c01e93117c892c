/*
 * Builds small menu graphs by hand and checks that breakComboCycles cuts the choice that closes a
 * ring and leaves a merely shared choice linked. Items reach one another through sections and
 * choices that hold shared pointers, so a ring left uncut would keep its own items alive.
 */
#include "models/menu/combo_cycles.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboCycles, ChainsAndSharedChoicesAreNotCycles) {
  auto item = [](qint64 id) { return std::make_shared<MenuItem>(MenuItem{.id = id}); };
  auto link = [](const std::shared_ptr<MenuItem>& from, const std::shared_ptr<MenuItem>& to) {
    auto section = std::make_shared<ComboSection>();
    auto choice = std::make_shared<ComboItem>();
    choice->menuItemId = to->id;
    choice->menuItem = to;
    section->items.append(choice);
    from->comboSections.append(section);
  };
  // a -> b -> c, a -> c: a shared choice, no ring.
  auto a = item(1), b = item(2), c = item(3);
  link(a, b);
  link(b, c);
  link(a, c);
  EXPECT_TRUE(breakComboCycles({c, b, a}).isEmpty());
  EXPECT_EQ(a->comboSections[1]->items[0]->menuItem, c);

  // A long chain closed at its end: only the closing choice goes.
  QList<std::shared_ptr<MenuItem>> chain;
  for (int i = 0; i < 20000; ++i) chain.append(item(1000 + i));
  for (int i = 0; i + 1 < chain.size(); ++i) link(chain[i], chain[i + 1]);
  link(chain.last(), chain.first());
  const QList<ComboCycleLink> broken = breakComboCycles({chain.first()});
  ASSERT_EQ(broken.size(), 1);
  // Ids run from 1000 to 20999, so the cut link is reported as owner 20999 and target 1000.
  EXPECT_EQ(broken[0].comboItemId, 1000 + 19999);
  EXPECT_EQ(broken[0].choiceItemId, 1000);
  EXPECT_EQ(chain.last()->comboSections[0]->items[0]->menuItem, nullptr);
  // Dropping the links one by one keeps the list's release from nesting 20000 destructors,
  // whatever order it frees its items in.
  for (const auto& entry : chain) entry->comboSections.clear();
}

}  // namespace
