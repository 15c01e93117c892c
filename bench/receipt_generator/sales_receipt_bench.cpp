#include "local_storage/store_data_cache.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/receipts/sales_receipt_builder.h"
#include "support/median.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/json_view.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using bench_support::median;

// A paid dine-in order of 60 lines over three seats, with modifiers, special requests
// and notes, as the store server sends it.
const std::string& orderText() {
  static const std::string text = [] {
    std::string lines[3];
    for (int i = 0; i < 60; ++i) {
      std::string line = R"({"id": "d)" + std::to_string(i) + R"(", "menuItemID": )" + std::to_string(101 + i % 3) +
                         R"(, "quantity": )" + std::to_string(1 + i % 3) + R"(, "subtotalAmount": )" +
                         std::to_string(4 + i % 7) + R"(.5, "price": 4.5, "sendStatus": "sent", "addedBy": "Ann",
          "addedTime": "2024-05-14T19:32:00.000Z", "taxList": [{"name": "Sales Tax", "taxRate": 8.5, "amount": 0.38}],
          "modifierList": [{"modifierItemID": 501, "modifierGroupID": 601, "quantity": 1, "totalAmount": 1.0}],
          "specialRequestList": [{"prefix": "no", "requestID": 503, "price": 0}])";
      if (i % 5 == 0) line += R"(, "note": "well done")";
      line += "}";
      std::string& seat = lines[i % 3];
      if (!seat.empty()) seat += ",";
      seat += line;
    }
    std::string seats;
    for (int s = 0; s < 3; ++s) {
      if (s) seats += ",";
      seats += R"({"seat": )" + std::to_string(s + 1) + R"(, "detailsList": [)" + lines[s] + "]}";
    }
    return R"({"id": "o-bench", "orderNumber": "1024", "orderType": "stay", "tableName": "T9", "numOfGuest": 3,
      "orderStatus": "paid", "serverName": "Ann", "created": "2024-05-14T19:32:00.000Z",
      "subtotalAmount": 412.5, "totalTaxAmount": 35.06, "totalAmount": 447.56, "paidAmount": 447.56,
      "taxList": [{"name": "Sales Tax", "taxRate": 8.5, "amount": 35.06}],
      "paymentList": [{"paymentType": "cash", "paidAmount": 200}, {"paymentType": "credit", "paidAmount": 247.56}],
      "seatList": [)" + seats + "]}";
  }();
  return text;
}

struct Store {
  std::shared_ptr<Printer> printer;
  SalesReceipt layout;
  ReceiptStoreData data;
};

const Store& store() {
  static const Store s = [] {
    Store st;
    st.printer = std::make_shared<Printer>(Printer{.id = QStringLiteral("p1"), .name = QStringLiteral("Front")});
    st.printer->languages = {PrinterLanguage{.languageID = 1}, PrinterLanguage{.languageID = 3}};
    SalesReceipt& l = st.layout;
    l.showOrderNumber = l.showStoreInfo = l.showOrderTime = l.showCashierInfo = l.showOrder = true;
    l.showPaymentInfo = l.showPaymentStatus = l.showPaymentType = l.showTips = l.showModGroupName = true;
    l.orderNumberSize = 20;
    l.storeInfoSize = l.orderTimeSize = l.cashierInfoSize = l.modificationSize = 10;
    l.orderItemSize = l.totalAmtSize = l.paymentTypeSize = 12;
    l.subtotalSize = l.paymentStatusSize = l.footerTextSize = 10;
    l.footerText = QStringLiteral("Thank you!");
    st.data.printerSetting = PrinterSetting{};
    TipsSetting tips;
    tips.tip1Perc = 15;
    tips.tip2Perc = 20;
    st.data.tipsSetting = tips;
    st.data.branch = Branch{.name = QStringLiteral("Harbor Grill"), .street = QStringLiteral("1 Pier St")};

    StoreDataCache& cache = StoreDataCache::instance();
    OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
    const char* names[3][2] = {{"Burger", "汉堡"}, {"Fries", "薯条"}, {"Kung Pao Chicken", "宫保鸡丁"}};
    for (int i = 0; i < 3; ++i) {
      auto item = std::make_shared<MenuItem>();
      item->id = 101 + i;
      item->nameList = {MenuItemName{.languageID = 1, .localName = QString::fromUtf8(names[i][0])},
                        MenuItemName{.languageID = 3, .localName = QString::fromUtf8(names[i][1])}};
      items.insert(101 + i, item);
    }
    cache.setMenuItemMap(std::move(items));
    NameTable modifiers;
    modifiers.insert(501, LanguageNames{});
    modifiers.find(501)->insert(1, QStringLiteral("Cheese"));
    modifiers.insert(503, LanguageNames{});
    modifiers.find(503)->insert(1, QStringLiteral("Onions"));
    cache.setModifierItemNameList(std::move(modifiers));
    NameTable groups;
    groups.insert(601, LanguageNames{});
    groups.find(601)->insert(1, QStringLiteral("Add"));
    cache.setModifierGroupNameList(std::move(groups));
    return st;
  }();
  return s;
}

// Read through a tree of the text.
Order::Ptr readOrder() {
  const std::string& text = orderText();
  return Order::fromJson(parseJsonText(text.data(), text.data() + text.size()));
}

// Read as the terminal reads the store server's text: the parsed document, no tree.
Order::Ptr readOrderFromDocument() {
  const JsonDocument doc = JsonDocument::parse(orderText());
  return Order::fromJson(doc.root());
}

QByteArray escPosBytes(const Order& order) {
  const Store& s = store();
  EscReceiptBuilder builder;
  SalesReceiptBuilder::getSalesReceiptImage(builder, *s.printer, s.layout, order, std::nullopt, true, s.data);
  return builder.build().bytes;
}

void escPos(const Order& order) { benchmark::DoNotOptimize(escPosBytes(order).size()); }

void image(const Order& order) {
  const Store& s = store();
  ImageReceiptBuilder builder;
  SalesReceiptBuilder::getSalesReceiptImage(builder, *s.printer, s.layout, order, std::nullopt, true, s.data);
  benchmark::DoNotOptimize(builder.build().bytes.size());
}

void BM_SalesOrderFromJson(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readOrder());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(orderText().size()));
}
BENCHMARK(BM_SalesOrderFromJson)->Unit(benchmark::kMicrosecond);

void BM_SalesReceipt60LinesEscPos(benchmark::State& state) {
  const Order::Ptr order = readOrder();
  for (auto _ : state) escPos(*order);
}
BENCHMARK(BM_SalesReceipt60LinesEscPos)->Unit(benchmark::kMicrosecond);

void BM_SalesReceipt60LinesImage(benchmark::State& state) {
  const Order::Ptr order = readOrder();
  for (auto _ : state) image(*order);
}
BENCHMARK(BM_SalesReceipt60LinesImage)->Unit(benchmark::kMillisecond);

// The ratios are to reading the order from JSON, through a tree and as the program reads it (the
// goal: the ESC/POS receipt below 1 against the program's read). In each iteration the receipt is
// built twenty times from the order just read as the program reads it, right after that read, as
// the program prints; then the tree read and the bitmap once (the bitmap, 80 ms, sets how many
// iterations run). The allocator's merging of the tree's freed nodes at the next large allocation
// falls on the bitmap's phase, not on the receipt. The figures are the rounds' medians: on a
// loaded machine one round held up by the scheduler would move a mean of a few rounds by half.
// The bytes' size and checksum show that a change to the builders left what is printed as it was.
void BM_SalesReceiptOverOrderJsonRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  constexpr int kReceiptRounds = 20;
  std::vector<double> json, document, text, bitmap;
  for (auto _ : state) {
    for (int round = 0; round < kReceiptRounds; ++round) {
      const auto start = Clock::now();
      const Order::Ptr read = readOrderFromDocument();
      const auto readEnd = Clock::now();
      escPos(*read);
      document.push_back(us(readEnd - start));
      text.push_back(us(Clock::now() - readEnd));
    }
    auto start = Clock::now();
    const Order::Ptr order = readOrder();
    json.push_back(us(Clock::now() - start));
    start = Clock::now();
    image(*order);
    bitmap.push_back(us(Clock::now() - start));
  }
  state.counters["json_us"] = median(json);
  state.counters["program_read_us"] = median(document);
  state.counters["escpos_us"] = median(text);
  state.counters["image_us"] = median(bitmap);
  state.counters["escpos_over_json"] = median(text) / median(json);
  state.counters["escpos_over_program_read"] = median(text) / median(document);
  state.counters["image_over_json"] = median(bitmap) / median(json);
  const QByteArray bytes = escPosBytes(*readOrderFromDocument());
  state.counters["escpos_bytes"] = double(bytes.size());
  state.counters["escpos_checksum"] = double(qChecksum(bytes));
}
BENCHMARK(BM_SalesReceiptOverOrderJsonRatio)->Unit(benchmark::kMillisecond);

}  // namespace
