// The orders overview in the landscape POS, driven by taps against the fake store server on
// virtual time: the filters, the tiles and their paging, the letter index, the search panel with
// the date range picker, and the preview's actions.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_test_support.h"

// Runs the header's type filter over a table of store settings and loaded orders. A button can
// come from either source, a home tile of the store or an order already in the list, while "all"
// is expected in every row, even with neither.
TEST(OrdersOverviewTables, HeaderButtonsByHomeTilesAndLoadedOrders) {
  // An empty tile list still gives a Data object with an empty posHomeSetting, which is a
  // different case from the null store of the first row.
  const auto store = [](std::initializer_list<int> tiles) {
    Json data = Json::object();
    Json list = Json::array();
    for (int t : tiles) list.push_back(Json{{"typeId", t}, {"name", "tile"}});
    data["posHomeSetting"] = list;
    return Data::fromJson(data);
  };
  // Fills only newOrders. The origin is overwritten after the row is built because _overviewRow
  // sets it to "POS", and the online case needs another one.
  const auto loaded = [](std::initializer_list<std::pair<const char*, const char*>> orders) {
    OrdersOverviewDTO dto;
    for (const auto& [type, origin] : orders) {
      Json row = _overviewRow("x", "1", "open", type);
      row["origin"] = origin;
      dto.newOrders.append(SimpleOrder::fromJson(row));
    }
    return dto;
  };
  // The expected values are in display order, not tile order: tiles 5, 2, 3, 7, 10, 11, 8 still
  // start with pickup and delivery. One order can bring two buttons, as the delivery order with an
  // online origin shows both "delivery" and "online".
  const struct {
    const char* name;
    std::shared_ptr<Data> store;
    OrdersOverviewDTO state;
    QStringList shown;
  } rows[] = {
      {"no store, no orders: only all", nullptr, {}, {"all"}},
      {"no tiles, no orders", store({}), {}, {"all"}},
      {"every tile", store({5, 2, 3, 7, 10, 11, 8}), {}, {"pickup", "delivery", "stay", "all", "to go", "bar", "sale", "online"}},
      {"the second dine-in tile", store({6}), {}, {"stay", "all"}},
      {"a loaded pickup order without a pickup tile", store({}), loaded({{"pickup", "POS"}}), {"pickup", "all"}},
      {"a loaded online order", store({}), loaded({{"delivery", "Online Order"}}), {"delivery", "all", "online"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QStringList values;
    // The row keeps ownership of the store and hands over a raw pointer, which is null in the
    // first row, so shownTypes has to accept null.
    for (const auto& b : OrdersOverviewPageHeader::shownTypes(row.store.get(), row.state)) values.append(b.value);
    EXPECT_EQ(values, row.shown);
  }
}

TEST(OrdersOverviewTables, StatusColoursPlatformGlyphsAndPaymentValues) {
  // The last two rows cover a status outside the four with their own colour, and an empty one:
  // both come out red.
  const struct {
    const char* status;
    QColor colour;
  } colours[] = {{"open", QColor(207, 221, 41)},      {"paid", QColor(117, 117, 117)}, {"void", QColor(85, 153, 174)},
                 {"combined", QColor(186, 186, 186)}, {"deposit", QColor(Qt::red)},    {"", QColor(Qt::red)}};
  for (const auto& row : colours) {
    SCOPED_TRACE(row.status);
    EXPECT_EQ(ordersOverviewStatusColor(row.status), row.colour);
  }
  // Platform names match by exact case: "DOORDASH" has its own glyph, while "doordash" gets
  // 0xF3F3, the same as the unlisted "Zestly" and an order without a platform.
  const struct {
    std::optional<QString> platform;
    char32_t glyph;
  } glyphs[] = {{"BRELMPOS", 0xF355},  {"QR ORDER", 0xF355}, {"UBER_EATS", 0xF399},    {"POSTMATES", 0xF39D},
                {"UBER_POSTMATES", 0xF39D}, {"CATERING", 0xF3E5}, {"GRUBHUB", 0xF39A}, {"SEAMLESS", 0xF39B},
                {"DOORDASH", 0xF39E},  {"FANTUAN", 0xF3F1},  {"HUNGRY_PANDA", 0xF3F2}, {"doordash", 0xF3F3},
                {"Zestly", 0xF3F3},    {std::nullopt, 0xF3F3}};
  for (const auto& row : glyphs) {
    SCOPED_TRACE(row.platform.value_or("(none)").toStdString());
    EXPECT_EQ(ordersOverviewPlatformIcon(row.platform), row.glyph);
  }
  Json data = Json::object();
  // Two entries share typeID 10, and only "House Account" is expected among the options; "Account"
  // is left out. "Cash Again" shows that the value does not simply repeat the name: typeID 1 gives
  // "cash".
  data["paymentTypesBranch"] = Json::array({Json{{"name", "Credit Card"}, {"typeID", 3}},
                                            Json{{"name", "Account"}, {"typeID", 10}},
                                            Json{{"name", "House Account"}, {"typeID", 10}},
                                            Json{{"name", "Cash Again"}, {"typeID", 1}},
                                            Json{{"name", "EBT"}, {"typeID", 12}}});
  QStringList options;
  // Label and value are joined so that one comparison checks both, along with the order. The
  // leading "Cash=cash" has no entry of that name in the store's list, and "Cash Again" stays
  // beside it although their values are equal.
  for (const auto& o : OrdersOverviewPagePaymentFilter::optionsOf(Data::fromJson(data).get()))
    options.append(o.label + "=" + o.value);
  EXPECT_EQ(options, QStringList({"Cash=cash", "Credit Card=credit", "House Account=house account",
                                  "Cash Again=cash", "EBT=ebt"}));
}

TEST(OrdersOverviewTables, DetailLinesFollowTheDisplayFormatsOfTheOrdersType) {
  Json data = Json::object();
  // 2 pickup: number, total, customer; 5 stay: server; 9 names no order type and enables nothing.
  data["posDisplaySetting"] = Json{{"orderDetailDisplayFormats",
                                    Json::array({Json{{"orderDetailDisplayFormatId", 3}, {"orderTypeId", 2}},
                                                 Json{{"orderDetailDisplayFormatId", 1}, {"orderTypeId", 2}},
                                                 Json{{"orderDetailDisplayFormatId", 2}, {"orderTypeId", 2}},
                                                 Json{{"orderDetailDisplayFormatId", 7}, {"orderTypeId", 5}},
                                                 Json{{"orderDetailDisplayFormatId", 4}, {"orderTypeId", 9}}})}};
  const auto formats = OrdersOverviewPageOrder::formatsOf(Data::fromJson(data).get());
  // Collects just the glyph of each line, leaving its text unchecked. The formats are parsed once
  // outside and shared by every type asked about.
  const auto glyphsOf = [&](const QString& type) {
    QList<uint> out;
    for (const auto& line : OrdersOverviewPageOrder::detailLines(SimpleOrder::fromJson(_overviewRow("o", "7", "open", type, "Ada")), formats))
      out.append(uint(line.first));
    return out;
  };
  EXPECT_EQ(glyphsOf("pickup"), QList<uint>({0xF319, 0xF323, 0xF315})) << "in the fixed order: number, name, total";
  EXPECT_EQ(glyphsOf("stay"), QList<uint>({0xF3DC}));
  EXPECT_TRUE(glyphsOf("delivery").isEmpty()) << "a type without entries shows no lines";
}

// The demo store (the one the local store server serves) names the lines of every order type:
// with none, each tile of the overview would have an empty body.
TEST(OrdersOverviewTables, TheDemoStoreGivesEveryOrderTypeATileBody) {
  // Reads the demo data from the source tree, so the test checks the file itself and needs no
  // running store server.
  QFile file(sourcePath(QStringLiteral("/") + QString::fromLatin1(DemoStore::dataAsset)));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The store sits under the "data" key of the file, so that member is parsed and not the whole
  // document.
  const auto store = Data::fromJson(parseJsonText(text.constData(), text.constData() + text.size())["data"]);
  const auto formats = OrdersOverviewPageOrder::formatsOf(store.get());
  // The lists are exact, so a change to the demo store's display formats or to the fixed line
  // order has to be repeated here. Delivery, for example, differs from pickup only by 0xF327.
  const struct {
    const char* type;
    QList<uint> glyphs;
  } rows[] = {
      {"delivery", {0xF319, 0xF317, 0xF323, 0xF326, 0xF327, 0xF315, 0xF3AB}},
      {"pickup", {0xF319, 0xF317, 0xF323, 0xF326, 0xF315, 0xF3AB}},
      {"to go", {0xF319, 0xF317, 0xF3DC, 0xF323, 0xF315}},
      {"bar", {0xF319, 0xF317, 0xF3DC, 0xF315}},
      {"stay", {0xF319, 0xF317, 0xF3DC, 0xF315}},
      {"sale", {0xF319, 0xF317, 0xF3DC, 0xF315}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    QList<uint> glyphs;
    for (const auto& line : OrdersOverviewPageOrder::detailLines(
             SimpleOrder::fromJson(_overviewRow("o", "7", "open", row.type, "Ada")), formats))
      glyphs.append(uint(line.first));
    EXPECT_EQ(glyphs, row.glyphs);
  }
}

// Follows the paging through 25, 50 and 60 tiles: the third page has room for 75 but only 10
// orders are left for it.
TEST_F(OrdersOverviewPageTest, SixtyOrdersArePagedTwentyFiveAtATimeAsTheListIsScrolled) {
  // A low window, so that three rows of tiles do not fit.
  openOverview(_overviewRows(60), storeWithFormats(), {1280, 520});
  EXPECT_EQ(tiles(), 25);
  auto* orders = page()->findChild<OrdersOverviewPageOrders*>();
  ASSERT_NE(orders, nullptr);
  QScrollBar* bar = orders->scrollArea()->verticalScrollBar();
  // Without a scroll range the positions set below would be clamped to zero and the paging could
  // not be driven by scrolling.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() - 60);  // not yet within 50 of the end
  pump();
  EXPECT_EQ(tiles(), 25);
  // Now 40 from the end, inside the 50 that triggers the next page. The wait is needed because the
  // tiles may appear only after further event processing.
  bar->setValue(bar->maximum() - 40);
  ASSERT_TRUE(waitFor([&] { return tiles() == 50; })) << tiles() << " tiles, page count " << orders->pageCount()
                                                      << ", bar " << bar->value() << "/" << bar->maximum();
  // The maximum is read again because the added tiles made the content taller; the old end is no
  // longer the bottom.
  bar->setValue(bar->maximum());
  ASSERT_TRUE(waitFor([&] { return tiles() == 60; })) << tiles() << " tiles, page count " << orders->pageCount();
  // Filtering does not take the paging back.
  AllOrderProvider::read()->applyFilters({.orderStatus = "open"});
  // _overviewRows leaves every order at the default status "open", so the filter keeps all 60 and
  // the tile count should not drop.
  ASSERT_TRUE(waitFor([&] { return tiles() == 60; }));
  // Three pages of 25 are what 60 orders need; a filter that reset the paging would leave a lower
  // count here.
  EXPECT_EQ(orders->pageCount(), 3);
}
