#include "providers/order_provider/selected_order_items.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

SelectedOrderItem::Ptr selectedRow(const QString& id, const QString& type = QStringLiteral("detail"),
                                   std::optional<qint64> seat = std::nullopt) {
  auto s = std::make_shared<SelectedOrderItem>();
  s->rowId = id;
  s->rowType = type;
  s->seatIndex = seat;
  return s;
}

QList<QString> selectedIds(const SelectedOrderItems& s) {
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
  auto b2 = selectedRow("b");
  const QList<Row> rows{
      {"single: add", [&] { selection.addToSelection(selectedRow("a")); }, {"a"}},
      {"single: another replaces", [&] { selection.addToSelection(selectedRow("b")); }, {"b"}},
      {"single: toggling the selected one deselects", [&] { selection.toggleToSelection(selectedRow("b")); }, {}},
      {"single: toggling another makes it the one", [&] { selection.toggleToSelection(selectedRow("c")); }, {"c"}},
      {"single: add all does nothing",
       [&] {
         selection.addAllToSelection({selectedRow("x"), selectedRow("y")});
       },
       {"c"}},
      {"multi: add",
       [&] {
         selection.setSelectionMode(SelectionMode::MULTI);
         selection.addToSelection(selectedRow("a"));
         selection.addToSelection(selectedRow("b"));
       },
       {"c", "a", "b"}},
      {"multi: the same key keeps its place",
       [&] {
         selection.addToSelection(b2);
         selection.addToSelection(selectedRow("a"));
       },
       {"c", "a", "b"}},
      {"multi: toggle removes", [&] { selection.toggleToSelection(selectedRow("a")); }, {"c", "b"}},
      {"multi: add all replaces",
       [&] {
         selection.addAllToSelection({selectedRow("y"), selectedRow("x")});
       },
       {"y", "x"}},
      {"back to single with two clears", [&] { selection.setSelectionMode(SelectionMode::SINGLE); }, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    EXPECT_EQ(selectedIds(selection), r.selected);
  }
  selection.toggleSelectionMode();
  selection.addToSelection(selectedRow("k"));
  selection.upsertReference("k", std::make_shared<int>(1));
  selection.toggleSelectionMode();
  EXPECT_EQ(selectedIds(selection), QList<QString>{"k"}) << "one entry survives the switch to single";
  EXPECT_EQ(selectionModeText(selection.mode()), "SelectionMode.SINGLE");
}

TEST_F(SelectionTest, OneSelectedLineMovesTheSeat) {
  selection.replaceSelectionWithOne(selectedRow("a", "detail", 2));
  EXPECT_EQ(seat->state(), 2);
  selection.replaceSelectionWithOne(selectedRow("m", "modifier"));
  EXPECT_EQ(seat->state(), 2) << "a modifier has no seat";
  selection.setSelectionMode(SelectionMode::MULTI);
  selection.addToSelection(selectedRow("a", "detail", 3));
  EXPECT_EQ(seat->state(), 2) << "two selected rows leave the seat";
  selection.resetSelection();
  EXPECT_TRUE(selection.state().isEmpty());
  EXPECT_EQ(selection.mode(), SelectionMode::SINGLE);
}

TEST_F(SelectionTest, OnlyItemLinesAreOfTheLineKindAndReferencesAreNotPublished) {
  selection.setSelectionMode(SelectionMode::MULTI);
  for (const char* type : {"detail", "breakline", "combo_detail", "modifier", "special_request"}) {
    selection.addToSelection(selectedRow(QString::fromLatin1(type) + "-row", QString::fromLatin1(type)));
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
