/*
 * Checks which order lines are recorded for a kitchen print and which earlier history node is kept
 * beside each. ofNewLines picks the lines by comparing quantities with the history, while
 * addRecord stores one line with an optional node. Both are read back through the same getters,
 * whose order is that of first insertion.
 */
#include "models/dto/printing/print_history.h"

#include <gtest/gtest.h>

namespace {

OrderDetail::Ptr line(std::optional<QString> id, qint64 quantity) {
  auto detail = std::make_shared<OrderDetail>();
  detail->id = std::move(id);
  detail->quantity = quantity;
  return detail;
}

OrderDetailHistory node(const QString& id, qint64 quantity) { return {.id = id, .quantity = quantity}; }

TEST(PrintHistory, RecordsOnlyLinesNewToTheKitchen) {
  const auto sent = line("L1", 3);
  const auto grown = line("L2", 3);
  const auto fresh = line("L3", 1);
  const auto twice = line("L4", 2);
  const auto shrunk = line("L5", 1);
  // L1 (3 against 3) and L5 (1 against 2) have not grown and are dropped. L2 (3 against 1) has
  // grown, L3 has no node, and L4 has two, so all three are recorded.
  const QList<OrderDetailHistory> histories = {node("L1", 3), node("L2", 1), node("L4", 0), node("L4", 0),
                                               node("L5", 2)};
  const PrintHistory history = PrintHistory::ofNewLines({sent, grown, fresh, twice, shrunk}, histories);
  EXPECT_EQ(history.getDetails(), (QList<OrderDetail::Ptr>{grown, fresh, twice}));
  EXPECT_EQ(history.historyIds(), QList<QString>{"L2"});  // a repeated id counts as no node
  EXPECT_EQ(history.historyOf("L2")->quantity, 1);
  EXPECT_FALSE(history.historyOf("L4").has_value());

  EXPECT_TRUE(PrintHistory::ofNewLines({sent}, histories).isEmpty());
  // With no history at all, every line counts as new.
  EXPECT_EQ(PrintHistory::ofNewLines({sent, grown}, {}).getDetails().size(), 2);
}

TEST(PrintHistory, AddRecordKeepsFirstPlaceAndSkipsLinesWithoutId) {
  PrintHistory history;
  // The line is skipped for its missing id even though a node is supplied.
  history.addRecord(line(std::nullopt, 2), node("L0", 1));
  EXPECT_TRUE(history.isEmpty());

  const auto first = line("L1", 1);
  const auto second = line("L2", 1);
  const auto again = line("L1", 4);
  history.addRecord(first, node("L1", 0));
  history.addRecord(second, std::nullopt);
  // Recording L1 again replaces both the line and its node but keeps its place before L2.
  history.addRecord(again, node("L1", 2));
  EXPECT_EQ(history.getDetails(), (QList<OrderDetail::Ptr>{again, second}));
  EXPECT_EQ(history.detailIds(), (QList<QString>{"L1", "L2"}));
  EXPECT_EQ(history.historyIds(), QList<QString>{"L1"});
  EXPECT_EQ(history.historyOf("L1")->quantity, 2);
}

}  // namespace
