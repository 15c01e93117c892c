/*
 * Checks the online order board and its rows: parsing with defaults, picking lists by status name,
 * the texts shown for a row, and the filters. Rows are parsed from short JSON records, so a field
 * left out shows its default. The type-line test installs a translation hook that marks keys and
 * must clear it before it ends.
 */
#include "models/online_order/online_order.h"

#include <gtest/gtest.h>

#include "utils/json.h"
#include "utils/translation_hook.h"

namespace {

OnlineOrder row(const char* text) { return OnlineOrder::fromJson(Json::parse(text)); }

TEST(OnlineOrdersJson, BoardAndRows) {
  const OnlineOrders empty = OnlineOrders::fromJson(Json::object());
  EXPECT_EQ(empty, OnlineOrders{});
  EXPECT_EQ(empty.toJson().size(), 9u);
  EXPECT_EQ(empty.toJson()["voidOrders"], Json::array());

  const OnlineOrder blank = row("{}");
  EXPECT_EQ(blank.id, "");
  EXPECT_FALSE(blank.restaurantDelivery);
  EXPECT_EQ(blank.itemCount, 0);
  EXPECT_FALSE(blank.created || blank.timeDue);

  // The fraction of 2.9 is cut off, not rounded, and the due time with offset +02:00 is stored as
  // UTC, 16:00. The lists missing here parse as empty.
  const char* board = R"({"newOrders": [{"id": "n1", "itemCount": 2.9}, {"id": "n2"}], "inprogressOrders": [{"id": "p1"}],
      "readyOrders": [], "voidOrders": [{"id": "v1", "timeDue": "2024-05-01T18:00:00+02:00"}]})";
  const OnlineOrders read = OnlineOrders::fromJson(Json::parse(board));
  EXPECT_EQ(read.newOrders[0].itemCount, 2);
  EXPECT_TRUE(read.voidOrders[0].timeDue->isUtc());
  EXPECT_EQ(OnlineOrders::fromJson(read.toJson()), read);
  EXPECT_EQ(read.hashValue(), OnlineOrders::fromJson(Json::parse(board)).hashValue());
  EXPECT_THROW(OnlineOrders::fromJson(Json::parse(R"({"newOrders": [1]})")), RecordError);
  EXPECT_THROW(row(R"({"created": "soon"})"), RecordError);

  // copyWith edits a copy: the original keeps its two new orders.
  const OnlineOrders filtered = read.copyWith([](OnlineOrders& b) { b.newOrders = QList<OnlineOrder>{}; });
  EXPECT_TRUE(filtered.newOrders.isEmpty());
  EXPECT_EQ(filtered.inprogressOrders, read.inprogressOrders);
  EXPECT_EQ(read.newOrders.size(), 2);
}

TEST(OnlineOrdersLists, GetOrdersByStatus) {
  const OnlineOrders board = OnlineOrders::fromJson(Json::parse(
      R"({"newOrders": [{"id": "n1"}, {"id": "n2"}], "inprogressOrders": [{"id": "p1"}], "missedOrders": [{"id": "m1"}]})"));
  QList<QString> ids;
  // "allactive" joins new orders, then those in progress, and leaves the missed order out.
  for (const OnlineOrder& o : board.getOrders("allactive")) ids.append(o.id);
  EXPECT_EQ(ids, (QList<QString>{"n1", "n2", "p1"}));
  EXPECT_EQ(board.getOrders("missed").size(), 1);
  EXPECT_EQ(board.getOrders("inprogress")[0].id, "p1");
  // The board has no ready orders, so "ready" is empty for that reason alone; the other names
  // select no list.
  for (const char* other : {"Ready", "", "all", "ready"}) EXPECT_TRUE(board.getOrders(other).isEmpty()) << other;
}

TEST(OnlineOrderTexts, DueTimeAndTypeLine) {
  EXPECT_EQ(row("{}").getFormattedDuetime(), "ASAP");
  EXPECT_EQ(row("{}").getFormattedDuetime(true), "ASAP");
  // A time without a zone is taken as local and shown unchanged. With no due time both forms say
  // "ASAP".
  const OnlineOrder local = row(R"({"timeDue": "2024-03-05T14:30:00"})");
  EXPECT_EQ(local.getFormattedDuetime(), "Mar 05 - 02:30 PM");
  EXPECT_EQ(local.getFormattedDuetime(true), "03-05-2024");
  const OnlineOrder utc = row(R"({"timeDue": "2024-03-05T14:30:00Z"})");
  // UTC times are shown in local time. Comparing with a converted copy instead of a fixed text
  // lets the test pass in any time zone.
  EXPECT_EQ(utc.getFormattedDuetime(), OnlineOrder{.timeDue = utc.timeDue->toLocal()}.getFormattedDuetime());

  TranslationHook::install([](const QString& key) { return QStringLiteral("<") + key + QLatin1Char('>'); });
  // "to go" is looked up under the key togo, the restaurantDelivery flag takes precedence over the
  // order type, and an unknown type such as "drone" is printed untranslated.
  EXPECT_EQ(row(R"({"orderType": "stay", "itemCount": 1})").getOrderTypeAndItemsString(), "<stay> - 1 Item(s)");
  EXPECT_EQ(row(R"({"orderType": "to go", "itemCount": 3})").getOrderTypeAndItemsString(), "<togo> - 3 Item(s)");
  EXPECT_EQ(row(R"({"orderType": "pickup", "restaurantDelivery": true, "itemCount": 2})").getOrderTypeAndItemsString(),
            "<restaurantDelivery> - 2 Item(s)");
  EXPECT_EQ(row(R"({"orderType": "drone", "itemCount": 2})").getOrderTypeAndItemsString(), "drone - 2 Item(s)");
  TranslationHook::install(nullptr);
}

TEST(OnlineOrderFilters, PlatformTypeAndKeyword) {
  const OnlineOrder order = row(R"({"id": "secret-id", "platform": "DOORDASH", "orderNumber": "A-105",
      "orderType": "delivery", "orderStatus": "paid", "originStatus": "inprogress", "serverName": "Ann Lee",
      "customerName": "Bob Smith", "customerPhone": "(555) 010-2030"})");
  EXPECT_TRUE(order.hasPlatform(""));
  EXPECT_TRUE(order.hasPlatform("DOORDASH"));
  EXPECT_FALSE(order.hasPlatform("doordash"));
  EXPECT_TRUE(order.hasOrderType(""));
  EXPECT_TRUE(order.hasOrderType("delivery"));
  EXPECT_FALSE(order.hasOrderType("Delivery"));

  struct Case {
    const char* keyword;
    bool found;
  };
  // Case, spaces and punctuation are ignored on both sides: "010-20" becomes 01020, which lies
  // inside 5550102030, and "a105" finds "A-105". A keyword with nothing left after that, such as "
  // - !" or the Chinese text, matches every order. The id, platform, order type and origin status
  // are not searched, while the order status is, hence "PAID".
  const Case cases[] = {
      {"", true},           {"  - !", true},   {"汉堡", true},         {"5550102030", true},
      {"010-20", true},     {"bob SMITH", true}, {"a105", true},        {"PAID", true},
      {"annlee", true},     {"secret", false}, {"doordash", false},   {"inprogress", false},
      {"delivery", false},  {"carol", false},
  };
  for (const Case& c : cases) EXPECT_EQ(order.hasKeyword(QString::fromUtf8(c.keyword)), c.found) << c.keyword;
}

}  // namespace
