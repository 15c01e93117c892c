// The packer ticket of a 100-line order whose first 50 lines were printed before,
// beside reading the same order from its JSON text. The ticket should cost less than
// the read: "ratio" is ticket / read.
#include <benchmark/benchmark.h>

#include <chrono>

#include "local_storage/store_data_cache.h"
#include "models/order/order.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/receipts/packer_receipt_builder.h"
#include "utils/json.h"
#include "utils/json_view.h"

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

std::string makeOrderText() {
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
    line["quantity"] = i < kPrinted && i % 3 == 0 ? 3 : 2;  // some printed lines rose since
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
  return order.dump();
}

const std::string& orderText() {
  static const std::string text = makeOrderText();
  return text;
}

struct Fixture {
  Printer printer;
  PackerReceipt layout;
  PackerStoreData store;
  Order::Ptr order;
  QList<OrderDetailHistory> history;

  Fixture() {
    StoreDataCache& cache = StoreDataCache::instance();
    OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
    NameTable modifiers;
    for (qint64 id = 1; id <= 5; ++id) {
      auto item = std::make_shared<MenuItem>();
      item->id = id;
      item->nameList = {MenuItemName{.menuItemID = id, .languageID = 1, .localName = QStringLiteral("Noodles %1").arg(id)},
                        MenuItemName{.menuItemID = id, .languageID = 2, .localName = QStringLiteral("麵 %1").arg(id)}};
      items.insert(id, item);
    }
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

    order = Order::fromJson(Json::parse(orderText()));
    for (int i = 0; i < kPrinted; ++i) {
      history.append(OrderDetailHistory{.id = QStringLiteral("line-%1").arg(i), .quantity = 2});
    }
  }

  // The change check, the layout and the build, as the network entry does them.
  qsizetype ticket(IReceiptBuilder& builder) const {
    KitchenTicketText::LineOrderTypes types(*order, QStringLiteral("bench"));
    const QList<OrderDetail::Ptr> sending = order->detailList();
    const PackerChanges changes = PackerReceiptBuilder::getChanges(printer, *order, sending, history, types);
    PackerReceiptBuilder::getPackerReceiptImage(builder, printer, layout, *order, changes, history, store, types);
    return builder.build().bytes.size();
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void readOrder() {
  const Order::Ptr order = Order::fromJson(Json::parse(orderText()));
  benchmark::DoNotOptimize(order.get());
}

// As the program reads an order's text: the parsed document, no tree.
void readOrderFromDocument() {
  const JsonDocument doc = JsonDocument::parse(orderText());
  const Order::Ptr order = Order::fromJson(doc.root());
  benchmark::DoNotOptimize(order.get());
}

void escPosTicket() {
  EscReceiptBuilder builder;
  benchmark::DoNotOptimize(fixture().ticket(builder));
}

void BM_PackerOrderRead(benchmark::State& state) {
  for (auto _ : state) readOrder();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * orderText().size()));
}
BENCHMARK(BM_PackerOrderRead)->Unit(benchmark::kMillisecond);

void BM_PackerTicketEscPos(benchmark::State& state) {
  fixture();
  for (auto _ : state) escPosTicket();
}
BENCHMARK(BM_PackerTicketEscPos)->Unit(benchmark::kMillisecond);

// The bitmap renderer, for reference: rasterising the drawing dominates.
void BM_PackerTicketImage(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    ImageReceiptBuilder builder;
    benchmark::DoNotOptimize(fixture().ticket(builder));
  }
}
BENCHMARK(BM_PackerTicketImage)->Unit(benchmark::kMillisecond);

// The reads and the ticket in one loop, alternating, so machine load hits them alike; reports
// ticket / read through a tree and ticket / read as the program reads (the goal: below 1), and
// the ticket's size and checksum, which a change to the builders must leave as they were.
void BM_PackerTicketOverReadRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  fixture();
  Clock::duration read{}, programRead{}, ticket{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    readOrder();
    const auto t1 = Clock::now();
    escPosTicket();
    const auto t2 = Clock::now();
    readOrderFromDocument();
    const auto t3 = Clock::now();
    read += t1 - t0;
    ticket += t2 - t1;
    programRead += t3 - t2;
  }
  state.counters["read_ms"] = std::chrono::duration<double, std::milli>(read).count() / double(state.iterations());
  state.counters["program_read_ms"] =
      std::chrono::duration<double, std::milli>(programRead).count() / double(state.iterations());
  state.counters["ticket_ms"] = std::chrono::duration<double, std::milli>(ticket).count() / double(state.iterations());
  state.counters["ratio"] = std::chrono::duration<double>(ticket).count() / std::chrono::duration<double>(read).count();
  state.counters["ratio_vs_program_read"] =
      std::chrono::duration<double>(ticket).count() / std::chrono::duration<double>(programRead).count();
  EscReceiptBuilder builder;
  fixture().ticket(builder);
  const QByteArray bytes = builder.build().bytes;
  state.counters["ticket_bytes"] = double(bytes.size());
  state.counters["ticket_checksum"] = double(qChecksum(bytes));
}
BENCHMARK(BM_PackerTicketOverReadRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
