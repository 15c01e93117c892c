#include "providers/order_provider/selected_order_items.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

SelectedOrderItem::Ptr row(const QString& id, const QString& type = QStringLiteral("detail"),
                           std::optional<qint64> seat = std::nullopt) {
  auto s = std::make_shared<SelectedOrderItem>();
  s->rowId = id;
  s->rowType = type;
  s->seatIndex = seat;
  return s;
}

QList<QString> ids(const SelectedOrderItems& s) {
  QList<QString> out;
  for (const SelectedOrderItem::Ptr& i : s.state()) out.append(i->rowId);
  return out;
}

}  // namespace

class SelectionTest : public ::testing::Test {
 protected:
  std::shared_ptr<SeatNumber> seat = std::make_shared<SeatNumber>();
  SelectedOrderItems selection{seat};
};

TEST_F(SelectionTest, SingleAndMultiModeSelectAsTheScreensExpect) {
  struct Row {
    const char* name;
    std::function<void()> step;
    QList<QString> selected;
  };
  auto b2 = row("b");
  const QList<Row> rows{
      {"single: add", [&] { selection.addToSelection(row("a")); }, {"a"}},
      {"single: another replaces", [&] { selection.addToSelection(row("b")); }, {"b"}},
      {"single: toggling the selected one deselects", [&] { selection.toggleToSelection(row("b")); }, {}},
      {"single: toggling another makes it the one", [&] { selection.toggleToSelection(row("c")); }, {"c"}},
      {"single: add all does nothing", [&] { selection.addAllToSelection({row("x"), row("y")}); }, {"c"}},
      {"multi: add", [&] {
         selection.setSelectionMode(SelectionMode::MULTI);
         selection.addToSelection(row("a"));
         selection.addToSelection(row("b"));
       }, {"c", "a", "b"}},
      {"multi: the same key keeps its place", [&] { selection.addToSelection(b2); selection.addToSelection(row("a")); }, {"c", "a", "b"}},
      {"multi: toggle removes", [&] { selection.toggleToSelection(row("a")); }, {"c", "b"}},
      {"multi: add all replaces", [&] { selection.addAllToSelection({row("y"), row("x")}); }, {"y", "x"}},
      {"back to single with two clears", [&] { selection.setSelectionMode(SelectionMode::SINGLE); }, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    EXPECT_EQ(ids(selection), r.selected);
  }
  selection.toggleSelectionMode();
  selection.addToSelection(row("k"));
  selection.upsertReference("k", std::make_shared<int>(1));
  selection.toggleSelectionMode();
  EXPECT_EQ(ids(selection), QList<QString>{"k"}) << "one entry survives the switch to single";
  EXPECT_EQ(selectionModeText(selection.mode()), "SelectionMode.SINGLE");
}

TEST_F(SelectionTest, OneSelectedLineMovesTheSeat) {
  selection.replaceSelectionWithOne(row("a", "detail", 2));
  EXPECT_EQ(seat->state(), 2);
  selection.replaceSelectionWithOne(row("m", "modifier"));
  EXPECT_EQ(seat->state(), 2) << "a modifier has no seat";
  selection.setSelectionMode(SelectionMode::MULTI);
  selection.addToSelection(row("a", "detail", 3));
  EXPECT_EQ(seat->state(), 2) << "two selected rows leave the seat";
  selection.resetSelection();
  EXPECT_TRUE(selection.state().isEmpty());
  EXPECT_EQ(selection.mode(), SelectionMode::SINGLE);
}

TEST_F(SelectionTest, OnlyItemLinesAreOfTheLineKindAndReferencesAreNotPublished) {
  selection.setSelectionMode(SelectionMode::MULTI);
  for (const char* type : {"detail", "breakline", "combo_detail", "modifier", "special_request"}) {
    selection.addToSelection(row(QString::fromLatin1(type) + "-row", QString::fromLatin1(type)));
  }
  const QList<SelectedOrderItem::Ptr> lines = selection.getSelectionOfType();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]->rowId, "detail-row");
  QSignalSpy published(&selection, &StateHolder::changed);
  auto kept = std::make_shared<int>(1);
  selection.upsertReference("detail-row", kept);
  EXPECT_EQ(published.count(), 0);
  EXPECT_TRUE(selection.reference("detail-row"));
  kept.reset();
  EXPECT_FALSE(selection.reference("detail-row")) << "a row the screen let go is gone";
  selection.upsertReference("x", std::make_shared<int>(2));
  selection.clearSelection();
  EXPECT_FALSE(selection.reference("x"));
}
