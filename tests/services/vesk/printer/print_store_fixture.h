#pragma once

// The store the print-dispatch tests print from: two kitchen printers serving different
// order types ("Grill" dine-in, "Bar" to go and pickup), a packer printer for to go, a
// receipt printer with a sales layout and its system-printer twin, items routed to the
// kitchen printers, and the store data the receipts read. Each printer of the terminal
// settings is a fake network printer on its own loopback address.

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/general/menu/menu_item_printer.h"
#include "models/general/order/order.h"
#include "models/general/pos_terminal_setting.h"
#include "models/general/printer/printer.h"
#include "models/general/store_data/applied_store_data.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/printer_pool.h"
#include "services/http/http_test_base.h"
#include "support/order_json.h"
#include "services/vesk/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QRegularExpression>

#include <memory>

namespace print_fixture {

inline std::shared_ptr<MenuItem> menuItem(qint64 id, const QString& name, const QStringList& printerIds) {
  auto item = std::make_shared<MenuItem>();
  item->id = id;
  item->nameList = {MenuItemName{.menuItemID = id, .languageID = 1, .localName = name}};
  for (const QString& printerId : printerIds) {
    auto link = std::make_shared<MenuItemPrinter>();
    link->menuItemID = id;
    link->printerID = printerId;
    item->printers.append(link);
  }
  return item;
}

inline std::shared_ptr<Printer> printer(const QString& id, const QString& name, QList<qint64> orderTypes,
                                        bool printToLocal) {
  auto p = std::make_shared<Printer>();
  p->id = id;
  p->name = name;
  p->virtualReceiptID = QStringLiteral("vr-") + id;
  p->printToLocal = printToLocal;
  p->languages.append(PrinterLanguage{.languageID = 1});
  for (qint64 type : orderTypes) p->orderTypes.append(PrinterOrderType{.printerID = id, .orderTypeID = type});
  return p;
}

inline PosTerminalLocalPrinterSettingOption option(const QString& id, const QString& ip) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = id;
  o.ip = ip;
  return o;
}

// Text lines of ESC/POS bytes, blanks squeezed, empty lines left out.
inline QStringList readable(const QByteArray& bytes) {
  QStringList out;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (QString text : decodeEscPos(bytes).lines()) {
    text = text.trimmed().replace(blanks, QStringLiteral(" "));
    if (!text.isEmpty()) out.append(text);
  }
  return out;
}

inline bool anyLineHas(const QStringList& lines, const QString& part) {
  for (const QString& line : lines) {
    if (line.contains(part)) return true;
  }
  return false;
}

inline Json line(const char* id, qint64 item, qint64 quantity, const char* orderType = nullptr) {
  Json l{{"id", id}, {"menuItemID", item}, {"quantity", quantity}, {"sendStatus", "new"}, {"subtotalAmount", 5.0}};
  if (orderType) l["orderType"] = orderType;
  return l;
}

inline Order orderOf(const Json& seats, const char* orderType = "stay", const char* status = "open") {
  Json order{{"id", "o1"},
             {"orderNumber", "58"},
             {"orderType", orderType},
             {"orderStatus", status},
             {"serverName", "Ann"},
             {"created", "2024-05-14T19:32:00.000Z"},
             {"subtotalAmount", 20.0},
             {"totalAmount", 21.6},
             {"totalTaxAmount", 1.6},
             {"paymentList", Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 21.6}}})},
             {"seatList", seats}};
  return *Order::fromJson(order);
}

using order_json::seat;

inline CcTransactionResponse cardSale(const char* reference, const char* authCode) {
  CcTransactionResponse cc;
  cc.posReferenceNumber = QString::fromLatin1(reference);
  cc.nameOnCard = QStringLiteral("PAT DOE");
  cc.cardNum = QStringLiteral("4242");
  cc.expDate = QStringLiteral("1229");
  cc.signature = QStringLiteral("c2lnbmF0dXJlLWltYWdl");
  cc.cardType = QStringLiteral("VISA");
  cc.authCode = QString::fromLatin1(authCode);
  cc.status = QStringLiteral("Approved");
  cc.transactionType = QStringLiteral("credit");
  cc.totalAmount = 21.6;
  cc.saleAmount = 21.6;
  return cc;
}

// Kitchen printers k1 "Grill" (dine-in) and k2 "Bar" (to go, pickup); packer pk (to go);
// receipt printer rc (dine-in, to go) and its system-printer twin us ("Front USB").
// Items: 1 Steak → k1, 2 Beer → k2, 3 Wings → k1 and k2.
class PrintStoreTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.name = QStringLiteral("Harbor Grill"), .street = QStringLiteral("1 Pier St")}));

    StoreDataCache& cache = StoreDataCache::instance();
    OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
    items.insert(1, menuItem(1, QStringLiteral("Steak"), {QStringLiteral("k1")}));
    items.insert(2, menuItem(2, QStringLiteral("Beer"), {QStringLiteral("k2")}));
    items.insert(3, menuItem(3, QStringLiteral("Wings"), {QStringLiteral("k1"), QStringLiteral("k2")}));
    cache.setMenuItemMap(items);
    QList<std::shared_ptr<MenuItem>> list;
    for (const auto& entry : items) list.append(entry.second);
    cache.setMenuItems(list);

    OrderedMap<QString, std::shared_ptr<Printer>> printers;
    printers.insert(QStringLiteral("k1"), printer(QStringLiteral("k1"), QStringLiteral("Grill"), {5}, true));
    printers.insert(QStringLiteral("k2"), printer(QStringLiteral("k2"), QStringLiteral("Bar"), {3, 2}, true));
    printers.insert(QStringLiteral("pk"), printer(QStringLiteral("pk"), QStringLiteral("Bagging"), {3}, false));
    printers.insert(QStringLiteral("rc"), printer(QStringLiteral("rc"), QStringLiteral("Front"), {5, 3}, false));
    printers.insert(QStringLiteral("us"), printer(QStringLiteral("us"), QStringLiteral("Front USB"), {5, 3}, false));
    printers.find(QStringLiteral("us"))->get()->virtualReceiptID = QStringLiteral("vr-rc");
    cache.setPrinters(std::move(printers));
    installLayouts();

    auto applied = std::make_shared<AppliedStoreData>();
    applied->tipsSetting = TipsSetting{};
    applied->posDisplaySetting = PosDisplaySetting{};
    PrinterSetting printing;
    printing.ccInSalesReceipt = true;
    printing.ccReceiptPrintAction = 0;
    applied->printerSetting = printing;
    AppliedStoreData::apply(applied);

    setPrinters({option(QStringLiteral("k1"), grill.address()), option(QStringLiteral("k2"), bar.address())},
                {option(QStringLiteral("pk"), packer.address())}, {option(QStringLiteral("rc"), front.address())});
    PrinterService::setPool(&pool);
  }

  void TearDown() override {
    PrinterService::setPool(nullptr);
    AppliedStoreData::apply(nullptr);
    StoreDataCache& cache = StoreDataCache::instance();
    cache.setMenuItemMap({});
    cache.setMenuItems({});
    cache.setPrinters({});
    ReceiptTemplates::clear();
    HttpTestBase::TearDown();
  }

  void installLayouts() {
    ReceiptTemplates templates;
    for (const char* id : {"k1", "k2"}) {
      VirtualReceipt v;
      v.id = QStringLiteral("vr-") + QLatin1String(id);
      v.kitchenReceiptID = QStringLiteral("K");
      templates.virtualReceipts.append(v);
    }
    VirtualReceipt pv;
    pv.id = QStringLiteral("vr-pk");
    pv.packerReceiptID = QStringLiteral("P");
    templates.virtualReceipts.append(pv);
    VirtualReceipt sv;
    sv.id = QStringLiteral("vr-rc");
    sv.salesReceiptID = QStringLiteral("S");
    templates.virtualReceipts.append(sv);

    KitchenReceipt k;
    k.id = QStringLiteral("K");
    k.orderItemSize = 10;
    k.modificationSize = 10;
    templates.kitchenReceipt.append(k);
    PackerReceipt p;
    p.id = QStringLiteral("P");
    p.showOrder = true;
    p.orderItemSize = 10;
    p.modificationSize = 10;
    templates.packerReceipt.append(p);
    SalesReceipt s;
    s.id = QStringLiteral("S");
    s.showOrderNumber = true;
    s.orderNumberSize = 20;
    s.showOrder = true;
    s.orderItemSize = 12;
    s.modificationSize = 10;
    s.showPaymentInfo = true;
    s.subtotalSize = 10;
    s.totalAmtSize = 12;
    templates.salesReceipt.append(s);
    ReceiptTemplates::install(std::move(templates));
  }

  // Stores the terminal's printer lists (text receipts, not images).
  static void setPrinters(QList<PosTerminalLocalPrinterSettingOption> runner,
                          QList<PosTerminalLocalPrinterSettingOption> packers,
                          QList<PosTerminalLocalPrinterSettingOption> sales,
                          QList<PosTerminalLocalPrinterSettingOption> reports = {}) {
    PosTerminalSetting setting;
    setting.localPrinterSetting.runnerPrinters = runner;
    setting.localPrinterSetting.packerPrinters = packers;
    setting.localPrinterSetting.salesPrinters = sales;
    setting.localPrinterSetting.reportPrinters = reports;
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  static void setCopies(qint64 action) {
    auto applied = std::make_shared<AppliedStoreData>(*AppliedStoreData::current());
    applied->printerSetting->ccReceiptPrintAction = action;
    AppliedStoreData::apply(applied);
  }

  // Every information line sent to the store server's log so far.
  QStringList infoLog() {
    settle(300);
    QStringList lines;
    for (const FakeRequest& r : server->requests("POST", "/api/log/info")) {
      lines.append(QString::fromUtf8(r.body) + QString::fromUtf8(r.rawQuery));
    }
    return lines;
  }

  FakePrinter grill;
  FakePrinter bar;
  FakePrinter packer;
  FakePrinter front;
  PrinterPool pool{[] {
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 1000;
    return options;
  }()};
};

}  // namespace print_fixture
