// The line requests of options on the local store server, as the terminals send them: whole new
// lines with their variant, modifiers and combo choices, a line's variant, modifiers and combo
// choices one at a time, deletions by id; each priced from the demo store's menu, refused when
// it names what is not there, and the order check that finds a line missing a required choice.
#include "store_server_test_support.h"

#include "models/order/order.h"
#include "models/store/order/order_requests.h"

using namespace store_server_test;

namespace {

// Hot & Sour Soup 1011: Small (3001) 5.95, Large (3002) 9.95, Spice Level (one, required):
// No Spice 2001, Mild 2002, Medium 2003, Hot 2004. Pork Potstickers (6) 1002, 8.50: Dumpling
// Style (one, required): Steamed 2051, Pan-Fried 2052 +1.00; Dipping Sauce (up to 2, counted):
// Chili Oil 2061, Black Vinegar 2062, Sweet Chili 2063 +0.50. Lunch Combo 1111, 14.95: Main
// (one, required): Chicken Lo Mein 1024 (Protein required: Chicken 2031), Kung Pao Chicken 1041
// (Spice Level required), Beef Noodle Soup 1021 +2.00; Side (one, required): Spring Rolls 1001,
// Edamame 1006; Drink (one at most): Soda 1096, Milk Tea 1092 (Regular 3011 +0, Large 3012
// +1.00; Boba 2041 +0.75). Sales tax 8.875 %.
class StoreServerOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<LocalServer>(data.path());
  }
  Json create(const QString& device = QStringLiteral("pos-A")) {
    const Answer a = server->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  Json add(qint64 item) {
    const Answer a = server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}});
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  // A whole new line as the hand-held's and the tablet's option sheets send it.
  static Json fullLine(qint64 item, qint64 quantity, Json variant, Json modifiers, Json choices = Json::array()) {
    return Json{{"menuItemID", item},        {"variantID", std::move(variant)}, {"quantity", quantity},
                {"weight", nullptr},         {"priceOverride", nullptr},        {"note", nullptr},
                {"specialRequestList", Json::array()}, {"modifierList", std::move(modifiers)}, {"seat", 0},
                {"orderType", "to go"},      {"menuID", 1},                     {"addedBy", "Manager"},
                {"comboDetailsList", std::move(choices)}, {"discountList", Json::array()}};
  }
  static Json modifier(qint64 id, qint64 quantity = 1) {
    return Json{{"modifierId", id}, {"quantity", quantity}, {"priceOverride", nullptr}};
  }
  static Json choice(const char* section, qint64 item, Json variant, Json modifiers = Json::array()) {
    return Json{{"menuItemId", item}, {"variantId", std::move(variant)}, {"quantity", 1}, {"weight", 0.0},
                {"priceOverride", nullptr}, {"note", nullptr}, {"specialRequestList", Json::array()},
                {"modifierList", std::move(modifiers)}, {"comboSectionId", section}};
  }
  static Json lastLine(const Json& order) {
    Json found;
    for (const Json& seat : order["seatList"])
      for (const Json& line : seat["detailsList"]) found = line;
    return found;
  }
  static QString lastId(const Json& order) { return QString::fromStdString(lastLine(order)["id"].get<std::string>()); }
  static qint64 cents(double amount) { return std::llround(amount * 100); }

  QTemporaryDir data;
  std::unique_ptr<LocalServer> server;
};

// A whole line with its options is one request; the terminal's record reads every part of it,
// each priced from the menu, whatever price the terminal thought it had.
TEST_F(StoreServerOptionsTest, AWholeNewLineComesWithItsVariantModifiersAndComboChoicesPricedFromTheMenu) {
  struct Case {
    const char* name;
    Json line;
    qint64 lineCents, orderTotalCents;
    QList<qint64> modifiers;  // the line's modifier items, as read
    qint64 choices;
  };
  const QList<Case> cases = {
      // The same modifier sent twice is one entry of the sum of both.
      {"two potstickers pan-fried with two sweet chili each",
       fullLine(1002, 2, nullptr, Json::array({modifier(2052), modifier(2063), modifier(2063)})), 2100, 2100 + 186,
       {2052, 2063}, 0},
      {"a large soup, hot", fullLine(1011, 1, 3002, Json::array({modifier(2004)})), 995, 995 + 88, {2004}, 0},
      {"a lunch combo of beef noodle soup, spring rolls and a large milk tea with boba",
       fullLine(1111, 1, nullptr, Json::array(),
                Json::array({choice("cs-1111-main", 1021, 3002, Json::array({modifier(2011)})),
                             choice("cs-1111-side", 1001, nullptr),
                             choice("cs-1111-drink", 1092, 3012, Json::array({modifier(2041)}))})),
       // 14.95 + 2.00 (beef noodle soup) + 1.00 (a large milk tea) + 0.75 (boba)
       1870, 1870 + 166, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    create();
    const Answer a = server->call("PUT", "/v2/details", Json::array({c.line}));
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    const Order::Ptr order = Order::fromJson(a.json());
    ASSERT_TRUE(order);
    ASSERT_EQ(order->detailList().size(), 1);
    const OrderDetail& line = *order->detailList().first();
    EXPECT_EQ(cents(line.subtotalAmount), c.lineCents);
    EXPECT_EQ(cents(order->totalAmount), c.orderTotalCents);
    EXPECT_EQ(line.addedBy.value_or(""), "Manager");
    EXPECT_EQ(line.sendStatus.value_or(""), "new");
    QList<qint64> modifiers;
    for (const OrderModifierDetail& m : line.modifierList) modifiers.append(m.modifierItemID);
    EXPECT_EQ(modifiers, c.modifiers);
    ASSERT_EQ(line.comboDetailsList.size(), c.choices);
    for (const OrderComboDetail& choice : line.comboDetailsList) {
      EXPECT_EQ(choice.orderDetailsID, line.id);
      EXPECT_FALSE(choice.id.value_or("").isEmpty());
    }
    if (c.choices == 3) {
      EXPECT_EQ(cents(line.comboDetailsList[0].subtotalAmount), 200);
      EXPECT_EQ(line.comboDetailsList[2].variantID, 3012);
      EXPECT_EQ(cents(line.comboDetailsList[2].subtotalAmount), 175) << "the large's 1.00 and the boba's 0.75";
      EXPECT_EQ(cents(line.comboDetailsList[2].modifierList.first().totalAmount), 75);
    }
    server->call("GET", "/api/order/unlock");
  }
}

// The kiosk's and the landscape POS's road: a line added plain, then its size, its options one
// at a time and the choices of a combo, each answered with the order priced again.
TEST_F(StoreServerOptionsTest, EachOptionRequestChangesTheLineAndItsPrice) {
  create();
  const QString soup = lastId(add(1011));
  const QString potstickers = lastId(add(1002));
  const QString combo = lastId(add(1111));
  QString milkTea;  // the combo's drink, once chosen
  struct Step {
    const char* name;
    QByteArray method;
    QString path;  // {soup}, {potstickers}, {combo}, {tea} stand for the ids
    qint64 subtotalCents;
    std::function<void(const Order&)> check;
  };
  const auto lineOf = [](const Order& o, const QString& id) { return o.getDetail(id); };
  const auto modifiersOf = [&](const Order& o, const QString& id) {
    QList<qint64> out;
    for (const OrderModifierDetail& m : lineOf(o, id)->modifierList) out.append(m.modifierItemID);
    return out;
  };
  // 9.95 (a large soup by default) + 8.50 + 14.95 to start with.
  const QList<Step> steps = {
      {"the soup small", "POST", "/api/details/variant?detail_id={soup}&variant_id=3001", 595 + 850 + 1495,
       [&](const Order& o) {
         EXPECT_EQ(lineOf(o, soup)->variantID, 3001);
         EXPECT_EQ(lineOf(o, soup)->variantName.value_or(""), "Small");
       }},
      {"hot", "POST", "/api/modifier/toggle?detail_id={soup}&modifier_id=2004&is_combo=false", 595 + 850 + 1495,
       [&](const Order& o) { EXPECT_EQ(modifiersOf(o, soup), QList<qint64>{2004}); }},
      {"medium takes the place of hot, the group taking one", "POST",
       "/api/modifier/toggle?detail_id={soup}&modifier_id=2003&is_combo=false", 595 + 850 + 1495,
       [&](const Order& o) { EXPECT_EQ(modifiersOf(o, soup), QList<qint64>{2003}); }},
      {"pan-fried", "POST", "/api/modifier/toggle?detail_id={potstickers}&modifier_id=2052&is_combo=false",
       595 + 950 + 1495, [&](const Order& o) { EXPECT_EQ(modifiersOf(o, potstickers), QList<qint64>{2052}); }},
      {"two sweet chili, counted with +", "POST",
       "/api/modifier/quantity?detail_id={potstickers}&modifier_id=2063&is_combo=false&quantity=2", 595 + 1050 + 1495,
       [&](const Order& o) {
         const OrderDetail::Ptr line = lineOf(o, potstickers);
         ASSERT_EQ(line->modifierList.size(), 2);
         EXPECT_EQ(line->modifierList[1].quantity, 2);
         EXPECT_EQ(cents(line->modifierList[1].totalAmount), 100);
       }},
      {"the sweet chili taken off", "DELETE", "/api/modifier?detail_id={potstickers}&modifier_id=2063&is_combo=false",
       595 + 950 + 1495, [&](const Order& o) { EXPECT_EQ(modifiersOf(o, potstickers), QList<qint64>{2052}); }},
      {"beef noodle soup as the main", "POST",
       "/api/combodetail?detail_id={combo}&combo_section_id=cs-1111-main&item_id=1021&item_value=2.0",
       595 + 950 + 1695, [&](const Order& o) {
         const OrderDetail::Ptr line = lineOf(o, combo);
         ASSERT_EQ(line->comboDetailsList.size(), 1);
         EXPECT_EQ(line->comboDetailsList[0].comboSectionID, "cs-1111-main");
         EXPECT_EQ(line->comboDetailsList[0].variantID, 3002) << "the choice takes its default size";
       }},
      {"chicken lo mein takes the main's place", "POST",
       "/api/combodetail?detail_id={combo}&combo_section_id=cs-1111-main&item_id=1024&item_value=0.0",
       595 + 950 + 1495, [&](const Order& o) {
         const OrderDetail::Ptr line = lineOf(o, combo);
         ASSERT_EQ(line->comboDetailsList.size(), 1);
         EXPECT_EQ(line->comboDetailsList[0].menuItemID, 1024);
       }},
      {"a milk tea, large by default", "POST",
       "/api/combodetail?detail_id={combo}&combo_section_id=cs-1111-drink&item_id=1092&item_value=1.0",
       595 + 950 + 1595, [&](const Order& o) {
         const OrderDetail::Ptr line = lineOf(o, combo);
         ASSERT_EQ(line->comboDetailsList.size(), 2);
         milkTea = line->comboDetailsList[1].id.value_or("");
       }},
      {"the milk tea regular", "POST", "/api/combodetail/variant?detail_id={combo}&combo_detail_id={tea}&variant_id=3011",
       595 + 950 + 1495, [&](const Order& o) { EXPECT_EQ(lineOf(o, combo)->getCombo(milkTea)->variantID, 3011); }},
      {"boba on the milk tea", "POST", "/api/modifier/toggle?detail_id={tea}&modifier_id=2041&is_combo=true",
       595 + 950 + 1570, [&](const Order& o) {
         const std::optional<OrderComboDetail> tea = lineOf(o, combo)->getCombo(milkTea);
         ASSERT_EQ(tea->modifierList.size(), 1);
         EXPECT_EQ(tea->modifierList.first().modifierItemID, 2041);
       }},
      {"the milk tea taken off", "DELETE", "/api/combodetail?detail_id={combo}&combo_detail_id={tea}", 595 + 950 + 1495,
       [&](const Order& o) { EXPECT_EQ(lineOf(o, combo)->comboDetailsList.size(), 1); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    QString path = step.path;
    path.replace("{soup}", soup).replace("{potstickers}", potstickers).replace("{combo}", combo).replace("{tea}", milkTea);
    const Answer a = server->call(step.method, path, QByteArray());
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    const Order::Ptr order = Order::fromJson(a.json());
    ASSERT_TRUE(order);
    EXPECT_EQ(cents(order->subtotalAmount), step.subtotalCents);
    step.check(*order);
  }
  // The tax is on what the lines come to with their options, once.
  const Order::Ptr kept = Order::fromJson(server->call("GET", "/api/order", QByteArray()).json());
  EXPECT_EQ(cents(kept->totalTaxAmount), std::llround((595 + 950 + 1495) * 0.08875));
  // The store groups the same product, but a soup or a combo added again is a line of its own
  // beside the one whose choices were made.
  add(1011);
  add(1111);
  const Order::Ptr grown = Order::fromJson(server->call("GET", "/api/order", QByteArray()).json());
  EXPECT_EQ(grown->detailList().size(), 5);
  EXPECT_EQ(grown->getDetail(soup)->quantity, 1);
  EXPECT_EQ(grown->getDetail(combo)->quantity, 1);
  EXPECT_EQ(cents(grown->subtotalAmount), 595 + 950 + 1495 + 995 + 1495);
}

// The kiosk's Back, Remove and cart ✕: a new line goes, a line the kitchen has stays as deleted
// and out of the sums.
TEST_F(StoreServerOptionsTest, LinesTakenOffByIdGoOrStayAsDeletedOnceSent) {
  create();
  const QString sent = lastId(add(1006));
  ASSERT_EQ(server->call("POST", "/v2/details/send/new", QByteArray()).status, 200);
  const QString fresh = lastId(add(1011));
  const Answer a = server->call("DELETE", "/api/details",
                                Json{{"detailIDs", Json::array({sent.toStdString(), fresh.toStdString()})},
                                     {"deletedBy", "Kiosk"}, {"deleteReason", "Customer changed mind"}});
  ASSERT_EQ(a.status, 200) << a.text().toStdString();
  const Order::Ptr order = Order::fromJson(a.json());
  EXPECT_EQ(cents(order->subtotalAmount), 0);
  EXPECT_EQ(cents(order->totalAmount), 0);
  ASSERT_EQ(order->detailList().size(), 1) << "the new line is gone";
  const OrderDetail& kept = *order->detailList().first();
  EXPECT_EQ(kept.id, sent);
  EXPECT_TRUE(kept.isDeleted());
  EXPECT_EQ(kept.deletedBy.value_or(""), "Kiosk");
  EXPECT_EQ(kept.deletedReason.value_or(""), "Customer changed mind");
}

// The landscape POS counts and takes off a selected option or combo choice through the batch
// requests, naming it under its parent's ids; what it names is looked for where it says, and
// counted as its group allows.
TEST_F(StoreServerOptionsTest, APartOfALineIsCountedAndTakenOffByTheBatchRequests) {
  create();
  const Json whole = Json::array({fullLine(1002, 1, nullptr, Json::array({modifier(2052), modifier(2063)})),
                                  fullLine(1111, 1, nullptr, Json::array(),
                                           Json::array({choice("cs-1111-main", 1021, 3002, Json::array({modifier(2021)})),
                                                        choice("cs-1111-side", 1001, nullptr)}))});
  Json order = server->call("PUT", "/v2/details", whole).json();
  const Order::Ptr read = Order::fromJson(order);
  const QString potstickers = read->detailList()[0]->id.value_or("");
  const QString combo = read->detailList()[1]->id.value_or("");
  const QString main = read->detailList()[1]->comboDetailsList[0].id.value_or("");
  const QString side = read->detailList()[1]->comboDetailsList[1].id.value_or("");
  // 8.50 + 1.00 + 0.50; 14.95 + 2.00 (beef noodle soup) + 3.00 (extra beef).
  ASSERT_EQ(cents(read->subtotalAmount), 1000 + 1995);
  struct Case {
    const char* name;
    qint64 quantity;  // 0: taken off
    QString itemId, itemType, parent;
    int status;
    qint64 subtotalCents;  // after, when done
    QString text;
  };
  const QString onMain = combo + "," + main;
  const QList<Case> cases = {
      {"two sweet chili on the potstickers", 2, "2063", "modifier", potstickers, 200, 1050 + 1995, {}},
      {"two extra beef on the combo's main", 2, "2021", "combo_modifier", onMain, 200, 1050 + 2295, {}},
      {"four add-ons where three are the most", 4, "2021", "combo_modifier", onMain, 400, 0,
       "Add-ons takes at most 3 choices"},
      {"two of a dumpling style", 2, "2052", "modifier", potstickers, 400, 0, "Dumpling Style takes each choice once"},
      {"two sides", 2, side, "combo_detail", combo, 400, 0, "Side takes each choice once"},
      {"the sweet chili taken off", 0, "2063", "modifier", potstickers, 200, 950 + 2295, {}},
      {"the extra beef taken off", 0, "2021", "combo_modifier", onMain, 200, 950 + 1695, {}},
      {"the combo's side taken off", 0, side, "combo_detail", combo, 200, 950 + 1695, {}},
      {"an option the line has not", 0, "2063", "modifier", potstickers, 400, 0, "That option is not on the line"},
      {"a choice of another line", 0, main, "combo_detail", potstickers, 400, 0, "Combo choice " + main + " is not on the line"},
      {"an option of an unknown line", 0, "2052", "modifier", "line-404", 400, 0, "Line line-404 is not on the order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json entry = {{"itemID", c.itemId.toStdString()}, {"itemType", c.itemType.toStdString()},
                  {"detailParentID", c.parent.toStdString()}};
    if (c.quantity > 0) entry["quantity"] = c.quantity;
    else entry.update(Json{{"deletedBy", "Manager"}, {"deleteReason", "Not a right one"}});
    const Answer a = c.quantity > 0 ? server->call("PATCH", "/v2/order/update/quantities", Json::array({entry}))
                                    : server->call("DELETE", "/v2/order/delete/items", Json::array({entry}));
    ASSERT_EQ(a.status, c.status) << a.text().toStdString();
    if (c.status == 200) EXPECT_EQ(cents(Order::fromJson(a.json())->subtotalAmount), c.subtotalCents);
    else EXPECT_EQ(a.text(), c.text);
  }
  const Order::Ptr kept = Order::fromJson(server->call("GET", "/api/order", QByteArray()).json());
  ASSERT_EQ(kept->detailList().size(), 2) << "the lines themselves stay";
  EXPECT_EQ(kept->detailList()[0]->quantity, 1);
  EXPECT_EQ(kept->detailList()[1]->comboDetailsList.size(), 1);
}

// The note batch writes a line's note and a combo choice's (named under its line's id) alike;
// one naming what the order has not changes nothing of the batch.
TEST_F(StoreServerOptionsTest, TheNoteBatchWritesLinesAndComboChoices) {
  create();
  const Json whole = Json::array({fullLine(1006, 1, nullptr, Json::array()),
                                  fullLine(1111, 1, nullptr, Json::array(), Json::array({choice("cs-1111-side", 1001, nullptr)}))});
  const Order::Ptr read = Order::fromJson(server->call("PUT", "/v2/details", whole).json());
  ASSERT_EQ(read->detailList().size(), 2);
  const std::string edamame = read->detailList()[0]->id.value_or("").toStdString();
  const std::string combo = read->detailList()[1]->id.value_or("").toStdString();
  const std::string side = read->detailList()[1]->comboDetailsList.value(0).id.value_or("").toStdString();
  const auto note = [](const std::string& id, const char* type, Json parent, const char* text) {
    return Json{{"itemID", id}, {"itemType", type}, {"detailParentID", std::move(parent)}, {"note", text}, {"price", 0.0}};
  };
  struct Case {
    const char* name;
    Json batch;
    int status;
    QString text;
  };
  const QList<Case> cases = {
      {"a line and a combo choice", Json::array({note(edamame, "detail", nullptr, "no salt"), note(side, "combo_detail", combo, "extra hot")}),
       200, {}},
      {"a choice of a line it is not on", Json::array({note(edamame, "detail", nullptr, "lost"), note(side, "combo_detail", edamame, "lost")}),
       400, "Combo choice " + QString::fromStdString(side) + " is not on the line"},
      {"a choice of an unknown line", Json::array({note(side, "combo_detail", "line-404", "lost")}), 400,
       "Line line-404 is not on the order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = server->call("PATCH", "/v2/order/update/notes", c.batch);
    ASSERT_EQ(a.status, c.status) << a.text().toStdString();
    if (c.status != 200) {
      EXPECT_EQ(a.text(), c.text);
    }
  }
  const Order::Ptr kept = Order::fromJson(server->call("GET", "/api/order", QByteArray()).json());
  ASSERT_EQ(kept->detailList().size(), 2);
  EXPECT_EQ(kept->detailList()[0]->note, QString("no salt")) << "a refused batch keeps none of its notes";
  ASSERT_EQ(kept->detailList()[1]->comboDetailsList.size(), 1);
  EXPECT_EQ(kept->detailList()[1]->comboDetailsList[0].note, QString("extra hot"));
}

// A request that names what is not there, or an order this terminal does not hold, is refused
// with a text the terminal shows as it stands, and nothing of it is kept.
TEST_F(StoreServerOptionsTest, ARequestForWhatIsNotThereIsRefusedAndNothingIsKept) {
  create();
  const QString soup = lastId(add(1011));
  const QString combo = lastId(add(1111));
  const Json before = server->call("GET", "/api/order", QByteArray()).json();
  struct Case {
    const char* name;
    QByteArray method;
    QString path;
    QByteArray body;
    QString device;
    int status;
    QString text;
  };
  const QString a = QStringLiteral("pos-A");
  const QList<Case> cases = {
      {"an unknown line", "POST", "/api/details/variant?detail_id=line-404&variant_id=3001", {}, a, 400,
       "Line line-404 is not on the order"},
      {"another terminal's order", "POST", "/api/modifier/toggle?detail_id={soup}&modifier_id=2004&is_combo=false", {},
       "pos-B", 400, "You have no permission for this order"},
      {"no terminal named", "POST", "/api/modifier/toggle?detail_id={soup}&modifier_id=2004&is_combo=false", {}, "",
       400, "You have no permission for this order"},
      {"a size the soup has not", "POST", "/api/details/variant?detail_id={soup}&variant_id=3011", {}, a, 400,
       "That choice is not offered for Hot & Sour Soup"},
      {"an option the soup has not", "POST", "/api/modifier/toggle?detail_id={soup}&modifier_id=2052&is_combo=false", {},
       a, 400, "That option is not offered for Hot & Sour Soup"},
      {"two of an option taken once", "POST",
       "/api/modifier/quantity?detail_id={soup}&modifier_id=2004&is_combo=false&quantity=2", {}, a, 400,
       "Spice Level takes each choice once"},
      {"a modifier that is not on the line", "DELETE", "/api/modifier?detail_id={soup}&modifier_id=2004&is_combo=false",
       {}, a, 400, "That option is not on the line"},
      {"a combo choice of an unknown choice", "POST", "/api/modifier/toggle?detail_id=choice-404&modifier_id=2041&is_combo=true",
       {}, a, 400, "Combo choice choice-404 is not on the order"},
      {"an item the section does not offer", "POST",
       "/api/combodetail?detail_id={combo}&combo_section_id=cs-1111-side&item_id=1092", {}, a, 400,
       "That choice is not offered for Lunch Combo"},
      {"a variant id that does not read", "POST", "/api/details/variant?detail_id={soup}&variant_id=large", {}, a, 400,
       "The request names no line or option that reads"},
      {"a body that is not JSON", "PUT", "/v2/details", "[{\"menuItemID\": 1011", a, 400,
       "The request's body is not JSON"},
      {"one line, not a list of lines", "PUT", "/v2/details", "{\"menuItemID\": 1011}", a, 400,
       "The lines are not a JSON array of lines"},
      {"a whole line with an option of another item", "PUT", "/v2/details",
       QByteArray::fromStdString(Json::array({fullLine(1006, 1, nullptr, Json::array()),
                                              fullLine(1011, 1, 3001, Json::array({modifier(2052)}))}).dump()),
       a, 400, "That option is not offered for Hot & Sour Soup"},
      {"a whole line of no item", "PUT", "/v2/details",
       QByteArray::fromStdString(Json::array({fullLine(99999, 1, nullptr, Json::array())}).dump()), a, 400,
       "Menu item 99999 is not on the menu"},
      {"an unknown line taken off", "DELETE", "/api/details", "{\"detailIDs\": [\"line-404\"], \"deleteReason\": \"\"}",
       a, 400, "Line line-404 is not on the order"},
      {"no lines named", "DELETE", "/api/details", "{\"detailIDs\": \"everything\"}", a, 400,
       "The lines to delete are not a JSON array of ids"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString path = c.path;
    path.replace("{soup}", soup).replace("{combo}", combo);
    const Answer answer = server->call(c.method, path, c.body, c.device);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.text(), c.text);
  }
  const Json after = server->call("GET", "/api/order", QByteArray()).json();
  EXPECT_EQ(after["seatList"], before["seatList"]) << "no refused request left anything on the order";
  EXPECT_EQ(after["totalAmount"], before["totalAmount"]);
}

// The order check before checkout, the kitchen and the bill: the first line that lacks a
// required size, option or combo choice, with a reason a guest can read; 204 once complete.
TEST_F(StoreServerOptionsTest, TheOrderCheckNamesTheFirstLineMissingARequiredChoice) {
  struct Case {
    const char* name;
    Json lines;        // whole new lines, or null for the soup added plain
    QString reason;    // empty: complete
  };
  const Json soupHot = fullLine(1011, 1, 3001, Json::array({modifier(2004)}));
  const Json side = choice("cs-1111-side", 1001, nullptr);
  const QList<Case> cases = {
      {"a soup added plain", nullptr, "Choose a Size for Hot & Sour Soup"},
      {"a small soup without its spice level", Json::array({fullLine(1011, 1, 3001, Json::array())}),
       "Choose a Spice Level for Hot & Sour Soup"},
      {"potstickers with three sauces of two", Json::array({fullLine(1002, 1, nullptr,
                                                                     Json::array({modifier(2051), modifier(2061), modifier(2062),
                                                                                  modifier(2063)}))}),
       "Choose at most 2 of Dipping Sauce for Pork Potstickers (6)"},
      {"an empty lunch combo after a complete soup", Json::array({soupHot, fullLine(1111, 1, nullptr, Json::array())}),
       "Choose a Main for Lunch Combo"},
      {"a lunch combo without its side",
       Json::array({fullLine(1111, 1, nullptr, Json::array(),
                             Json::array({choice("cs-1111-main", 1024, nullptr, Json::array({modifier(2031)}))}))}),
       "Choose a Side for Lunch Combo"},
      {"a lunch combo whose kung pao chicken has no spice level",
       Json::array({fullLine(1111, 1, nullptr, Json::array(), Json::array({choice("cs-1111-main", 1041, nullptr), side}))}),
       "Choose a Spice Level for Kung Pao Chicken in Lunch Combo"},
      {"a small hot soup and a whole lunch combo",
       Json::array({soupHot, fullLine(1111, 1, nullptr, Json::array(),
                                      Json::array({choice("cs-1111-main", 1024, nullptr, Json::array({modifier(2031)})),
                                                   side}))}),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    create();
    Json order;
    if (c.lines.is_null()) {
      order = add(1011);
    } else {
      const Answer a = server->call("PUT", "/v2/details", c.lines);
      ASSERT_EQ(a.status, 200) << a.text().toStdString();
      order = a.json();
    }
    const Answer check = server->call("GET", "/api/order/is-valid", QByteArray());
    if (c.reason.isEmpty()) {
      EXPECT_EQ(check.status, 204) << check.text().toStdString();
    } else {
      ASSERT_EQ(check.status, 200) << check.text().toStdString();
      const OrderInvalidResponse read = OrderInvalidResponse::fromJson(check.json());
      EXPECT_TRUE(read.hasInvalidReason());
      EXPECT_EQ(read.reason.value_or(""), c.reason);
      EXPECT_EQ(read.detailID.value_or(""), lastId(order));
    }
    server->call("GET", "/api/order/unlock");
  }
  EXPECT_EQ(server->call("GET", "/api/order/is-valid", QByteArray()).status, 404) << "no order is held";
}

// Every repricing gives the subtotal before discounts, the lines' discounts and what is left
// after the lines' and the order's discounts, which the hand-held and the branded cart show.
TEST_F(StoreServerOptionsTest, EveryRepricingGivesTheSubtotalsBeforeAndAfterDiscounts) {
  create();
  Json order = add(1002);
  order = add(1002);  // two potstickers, 17.00
  const std::string line = lastLine(order)["id"].get<std::string>();
  struct Step {
    const char* name;
    QByteArray method;
    QString path;
    Json body;
    qint64 before, item, remaining;
  };
  const QList<Step> steps = {
      {"no discount", "GET", "/api/order", nullptr, 1700, 0, 1700},
      {"ten percent off the line", "PATCH", "/v2/order/update/discounts",
       Json::array({Json{{"itemID", line}, {"discountType", "percent"}, {"value", 0.1}, {"name", "Ten"}, {"staff", "M"}}}),
       1700, 170, 1530},
      {"and two dollars off the order", "POST", "/api/order/discount?discount_name=Two&discount_type=amount&value=2&staff=M",
       nullptr, 1700, 170, 1330},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const Answer a = s.body.is_null() ? server->call(s.method, s.path, QByteArray()) : server->call(s.method, s.path, s.body);
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    const Order::Ptr read = Order::fromJson(a.json());
    EXPECT_EQ(cents(read->preDiscountSubtotalAmount), s.before);
    EXPECT_EQ(cents(read->itemDiscountAmount), s.item);
    EXPECT_EQ(cents(read->remainingSubtotalAmount), s.remaining);
  }
}

}  // namespace
