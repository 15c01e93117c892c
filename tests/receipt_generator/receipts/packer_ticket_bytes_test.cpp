// The packer ticket's bytes for a busy order, kept as a digest: a change made to speed up the
// change check, the layout or the ESC/POS writer must leave every byte the printer gets as it
// was. The order: 100 lines on four seats, each with two modifiers, a special request and a
// note, the first 50 printed before (some of them raised since), names in two languages (one
// of wide characters).
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "local_storage/store_data_cache.h"
#include "models/order/order.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "receipt_generator/receipts/packer_receipt_builder.h"
#include "utils/json.h"

namespace {

const char* kLine = R"({"id": "l", "orderType": "stay", "menuItemID": 1, "quantity": 2, "splitCount": 1,
  "weight": 0.0, "note": "no onion", "breakLine": false, "menuItemName": "Beef Noodle Soup", "price": 12.5,
  "notePrice": 0.0, "subtotalAmount": 25.0, "taxAmount": 2.22, "totalAmount": 27.22, "addedBy": "Ana",
  "addedTime": "2024-05-01T18:45:00.000", "sendStatus": "sent", "sendTime": "2024-05-01T18:46:10.250391Z",
  "comboDetailsList": [], "taxList": [{"taxID": 3, "name": "Sales Tax", "taxRate": 8.875, "amount": 2.22,
  "inclusiveTax": false}], "discountList": [], "surchargeList": [],
  "specialRequestList": [{"prefix": "NO", "requestID": 301, "quantity": 1, "price": 0}], "promotionList": [],
  "modifierList": [], "updateTime": "2024-05-01T18:46:10.000", "index": 0})";

const char* kModifier = R"({"id": "m", "name": "Large", "detailsID": "l", "modifierItemID": 101,
  "modifierGroupID": 201, "quantity": 1, "subtotalAmount": 1.5, "notePrice": 0.0, "totalAmount": 1.5,
  "specialRequestList": []})";

constexpr int kLines = 100;
constexpr int kPrinted = 50;

Order::Ptr busyOrder() {
  Json order = Json::parse(R"({"id": "ord-1", "orderNumber": "A-42", "orderType": "stay", "orderStatus": "open",
    "serverName": "Ana", "created": "2024-05-01T18:40:00.000", "subtotalAmount": 2650.0, "totalTaxAmount": 222.0,
    "totalAmount": 2872.0, "taxList": [{"name": "Sales Tax", "taxRate": 8.875, "amount": 222.0}]})");
  Json seats = Json::array();
  for (int s = 0; s < 4; ++s) seats.push_back(Json{{"seat", s + 1}, {"detailsList", Json::array()}});
  for (int i = 0; i < kLines; ++i) {
    Json line = Json::parse(kLine);
    line["id"] = "line-" + std::to_string(i);
    line["index"] = i;
    line["menuItemID"] = 1 + i % 5;
    line["quantity"] = i < kPrinted && i % 3 == 0 ? 3 : 2;
    line["sendStatus"] = i < kPrinted ? "sent" : "new";
    for (int m = 0; m < 2; ++m) {
      Json modifier = Json::parse(kModifier);
      modifier["id"] = "mod-" + std::to_string(i) + "-" + std::to_string(m);
      modifier["modifierItemID"] = 101 + m;
      line["modifierList"].push_back(modifier);
    }
    seats[static_cast<std::size_t>(i % 4)]["detailsList"].push_back(line);
  }
  order["seatList"] = seats;
  return Order::fromJson(order);
}

class PackerTicketBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreDataCache& cache = StoreDataCache::instance();
    cache.clear();
    OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
    for (qint64 id = 1; id <= 5; ++id) {
      auto item = std::make_shared<MenuItem>();
      item->id = id;
      item->nameList = {MenuItemName{.menuItemID = id, .languageID = 1, .localName = QStringLiteral("Noodles %1").arg(id)},
                        MenuItemName{.menuItemID = id, .languageID = 2, .localName = QStringLiteral("麵 %1").arg(id)}};
      items.insert(id, item);
    }
    NameTable modifiers;
    for (qint64 id : {101, 102, 301}) {
      LanguageNames names;
      names.insert(1, QStringLiteral("Extra %1").arg(id));
      names.insert(2, QStringLiteral("加 %1").arg(id));
      modifiers.insert(id, names);
    }
    cache.setMenuItemMap(std::move(items));
    cache.setModifierItemNameList(std::move(modifiers));

    printer.id = QStringLiteral("pk1");
    printer.name = QStringLiteral("Bagging");
    printer.languages = {PrinterLanguage{.languageID = 1}, PrinterLanguage{.languageID = 2}};
    printer.orderTypes = {PrinterOrderType{.orderTypeID = 5}};

    layout.showHeader = true;
    layout.showOrderNumber = true;
    layout.orderNumberSize = 24;
    layout.showOrderTime = true;
    layout.showCashierInfo = true;
    layout.showOrder = true;
    layout.orderItemSize = 12;
    layout.modificationSize = 10;
    layout.showPaymentInfo = true;
    layout.subtotalSize = 10;
    layout.totalAmtSize = 14;
    layout.showPaymentType = true;
    layout.paymentTypeSize = 12;

    store.branch = Branch{};
    store.branch->name = QStringLiteral("Main St");
    store.tipsSetting = TipsSetting{};
    store.posDisplaySetting = PosDisplaySetting{};

    order = busyOrder();
    for (int i = 0; i < kPrinted; ++i) history.append(OrderDetailHistory{.id = QStringLiteral("line-%1").arg(i), .quantity = 2});
  }
  void TearDown() override { StoreDataCache::instance().clear(); }

  // The change check, the layout and the build, as the network entry does them.
  QByteArray ticket(const PackerReceipt& withLayout) const {
    KitchenTicketText::LineOrderTypes types(*order, QStringLiteral("bytes"));
    const QList<OrderDetail::Ptr> sending = order->detailList();
    const PackerChanges changes = PackerReceiptBuilder::getChanges(printer, *order, sending, history, types);
    EscReceiptBuilder builder;
    PackerReceiptBuilder::getPackerReceiptImage(builder, printer, withLayout, *order, changes, history, store, types);
    return builder.build().bytes;
  }

  Printer printer;
  PackerReceipt layout;
  PackerStoreData store;
  Order::Ptr order;
  QList<OrderDetailHistory> history;
};

}  // namespace

TEST_F(PackerTicketBytesTest, TheTicketOfABusyOrderKeepsItsBytes) {
  PackerReceipt separate = layout;
  separate.separateModification = true;
  separate.showModGroupName = true;
  const struct {
    const char* name;
    PackerReceipt layout;
    bool voidOrder;
    qsizetype size;
    const char* sha256;
  } rows[] = {
      {"modifiers in one row", layout, false, 55449, "34b1e41494061a8458fd7c1303f7d6896f7236812489d4634fa4cdcea61aae8a"},
      {"modifiers on their own rows, with group names", separate, false, 71244,
       "ca074dd274fa8a879b76569ef406b03ab0d254d2e238f1381764b17defda8366"},
      {"a void order (struck through)", layout, true, 55515, "3de23b107ca31134e86ebcc38adfc29420f4a45ba7d46c2a9b11856bb22d8d2b"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    order->orderStatus = row.voidOrder ? QStringLiteral("void") : QStringLiteral("open");
    const QByteArray bytes = ticket(row.layout);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(bytes.size(), row.size);
    EXPECT_EQ(digest.toStdString(), std::string(row.sha256));
    EXPECT_EQ(ticket(row.layout), bytes) << "the same ticket twice";
  }
}
