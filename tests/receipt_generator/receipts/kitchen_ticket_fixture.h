#pragma once

// The store the kitchen-ticket tests print from: a small catalogue with names in
// English (1) and traditional Chinese (2), modifier and request names, packer and
// runner printers with their layouts, and helpers that read what a fake printer got.

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/general/menu/menu_item_printer.h"
#include "models/general/order/order.h"
#include "models/general/pos_terminal_setting.h"
#include "models/general/printer/printer.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/printer_pool.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kitchen_fixture {

inline std::shared_ptr<MenuItem> menuItem(qint64 id, const QString& english, const QString& chinese,
                                          const QStringList& printerIds = {}) {
  auto item = std::make_shared<MenuItem>();
  item->id = id;
  item->nameList = {MenuItemName{.menuItemID = id, .languageID = 1, .localName = english},
                    MenuItemName{.menuItemID = id, .languageID = 2, .localName = chinese}};
  for (const QString& printerId : printerIds) {
    auto link = std::make_shared<MenuItemPrinter>();
    link->menuItemID = id;
    link->printerID = printerId;
    item->printers.append(link);
  }
  return item;
}

inline LanguageNames names(const QString& english, const QString& chinese) {
  LanguageNames out;
  out.insert(1, english);
  out.insert(2, chinese);
  return out;
}

inline std::shared_ptr<Printer> printer(const QString& id, const QString& name, QList<qint64> orderTypes,
                                        QList<qint64> languages = {1}, bool printToLocal = false) {
  auto p = std::make_shared<Printer>();
  p->id = id;
  p->name = name;
  p->virtualReceiptID = QStringLiteral("vr-") + id;
  p->printToLocal = printToLocal;
  for (qint64 language : languages) p->languages.append(PrinterLanguage{.languageID = language});
  for (qint64 type : orderTypes) p->orderTypes.append(PrinterOrderType{.printerID = id, .orderTypeID = type});
  return p;
}

inline PosTerminalLocalPrinterSettingOption option(const QString& id, const QString& ip) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = id;
  o.ip = ip;
  return o;
}

// Stores terminal settings whose only printer is the runner printer at `address`.
inline void storeRunnerPrinterOnly(const QString& address) {
  PosTerminalSetting setting;
  setting.localPrinterSetting.runnerPrinters = {option(QStringLiteral("r1"), address)};
  setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
  setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
  setting.localPrinterSetting.isBOPrinterFormat = false;
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
}

// The catalogue and printers, installed for one test and removed after it.
class KitchenStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreDataCache& cache = StoreDataCache::instance();
    OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
    items.insert(1, menuItem(1, QStringLiteral("Burger"), QStringLiteral("漢堡")));
    items.insert(2, menuItem(2, QStringLiteral("Fries"), QStringLiteral("Fries")));
    items.insert(3, menuItem(3, QStringLiteral("Cola"), QStringLiteral("可樂")));
    items.insert(10, menuItem(10, QStringLiteral("Lunch Set"), QStringLiteral("午餐")));
    items.insert(11, menuItem(11, QStringLiteral("Soup"), QStringLiteral("湯"), {QStringLiteral("r1")}));
    items.insert(12, menuItem(12, QStringLiteral("Salad"), QStringLiteral("沙拉"), {QStringLiteral("r2")}));
    auto open = menuItem(20, QStringLiteral("Open Food"), QStringLiteral("自訂"));
    open->isOpenItem = true;
    items.insert(20, open);
    cache.setMenuItemMap(std::move(items));

    NameTable modifiers;
    modifiers.insert(101, names(QStringLiteral("Cheese"), QStringLiteral("芝士")));
    modifiers.insert(102, names(QStringLiteral("Bacon"), QStringLiteral("Bacon")));
    modifiers.insert(301, names(QStringLiteral("Onion"), QStringLiteral("洋蔥")));
    cache.setModifierItemNameList(std::move(modifiers));
    NameTable groups;
    groups.insert(201, names(QStringLiteral("Toppings"), QStringLiteral("配料")));
    cache.setModifierGroupNameList(std::move(groups));
    NameTable variants;
    variants.insert(401, names(QStringLiteral("Large"), QStringLiteral("大")));
    cache.setVariantsNameList(std::move(variants));
    SpecialRequestPrefix no;
    no.type = QStringLiteral("NO");
    no.nameList = {SpecialRequestPrefixName{.languageID = 1, .localName = QStringLiteral("No")},
                   SpecialRequestPrefixName{.languageID = 2, .localName = QStringLiteral("走")}};
    cache.setSpecialRequestPrefixes({no});

    OrderedMap<QString, std::shared_ptr<Printer>> printers;
    // Packer printers: pk1 serves stay and to go, pk2 delivery only, pk3 has no layout.
    printers.insert(QStringLiteral("pk1"), printer(QStringLiteral("pk1"), QStringLiteral("Bagging"), {5, 3}));
    printers.insert(QStringLiteral("pk2"), printer(QStringLiteral("pk2"), QStringLiteral("Delivery Bag"), {1}));
    printers.insert(QStringLiteral("pk3"), printer(QStringLiteral("pk3"), QStringLiteral("Spare"), {5}));
    // Runner printers: r1 and r2 print locally, r3 does not, r4 has no virtual receipt,
    // r5 has one without a kitchen layout.
    printers.insert(QStringLiteral("r1"), printer(QStringLiteral("r1"), QStringLiteral("Grill"), {}, {1}, true));
    printers.insert(QStringLiteral("r2"), printer(QStringLiteral("r2"), QStringLiteral("Cold"), {}, {1, 2}, true));
    printers.insert(QStringLiteral("r3"), printer(QStringLiteral("r3"), QStringLiteral("Bar"), {}, {1}, false));
    printers.insert(QStringLiteral("r4"), printer(QStringLiteral("r4"), QStringLiteral("Wok"), {}, {1}, true));
    printers.insert(QStringLiteral("r5"), printer(QStringLiteral("r5"), QStringLiteral("Fry"), {}, {1}, true));
    printers.insert(QStringLiteral("u1"), printer(QStringLiteral("u1"), QStringLiteral("Front USB"), {5}));
    printers.find(QStringLiteral("u1"))->get()->virtualReceiptID = QStringLiteral("vr-pk1");
    cache.setPrinters(std::move(printers));
    installLayouts();
  }

  void TearDown() override {
    StoreDataCache& cache = StoreDataCache::instance();
    cache.setMenuItemMap({});
    cache.setModifierItemNameList({});
    cache.setModifierGroupNameList({});
    cache.setVariantsNameList({});
    cache.setSpecialRequestPrefixes({});
    cache.setPrinters({});
    ReceiptTemplates::clear();
  }

  // The layouts in use: `packer` on pk1, pk2 and u1; `kitchen` on r1, r2 and r3.
  void installLayouts() {
    ReceiptTemplates templates;
    for (const char* id : {"pk1", "pk2", "pk3"}) {
      VirtualReceipt v;
      v.id = QStringLiteral("vr-") + QLatin1String(id);
      v.packerReceiptID = QLatin1String(id) == QLatin1String("pk3") ? QStringLiteral("missing") : QStringLiteral("P");
      templates.virtualReceipts.append(v);
    }
    for (const char* id : {"r1", "r2", "r3", "r5"}) {
      VirtualReceipt v;
      v.id = QStringLiteral("vr-") + QLatin1String(id);
      v.kitchenReceiptID = QLatin1String(id) == QLatin1String("r5") ? QStringLiteral("missing") : QStringLiteral("K");
      templates.virtualReceipts.append(v);
    }
    PackerReceipt p = packer;
    p.id = QStringLiteral("P");
    templates.packerReceipt.append(p);
    KitchenReceipt k = kitchen;
    k.id = QStringLiteral("K");
    templates.kitchenReceipt.append(k);
    ReceiptTemplates::install(std::move(templates));
  }

  PackerReceipt packer = [] {
    PackerReceipt p;
    p.showOrder = true;
    p.orderItemSize = 10;
    p.modificationSize = 10;
    return p;
  }();
  KitchenReceipt kitchen = [] {
    KitchenReceipt k;
    k.orderItemSize = 10;
    k.modificationSize = 10;
    return k;
  }();
};

// One line of an order, as the store server sends it.
inline Json line(const char* id, qint64 item, qint64 quantity, const char* sendStatus, double subtotal = 0) {
  return Json{{"id", id},
              {"menuItemID", item},
              {"quantity", quantity},
              {"sendStatus", sendStatus},
              {"subtotalAmount", subtotal}};
}

inline Json breakLine(const char* id) { return Json{{"id", id}, {"quantity", 1}, {"breakLine", true}}; }

inline Order::Ptr orderOf(const Json& lines, const char* orderType = "stay", Json extra = Json::object()) {
  Json order{{"id", "o1"}, {"orderNumber", "58"}, {"orderType", orderType}, {"orderStatus", "open"},
             {"seatList", Json::array({Json{{"seat", 0}, {"detailsList", lines}}})}};
  for (auto it = extra.begin(); it != extra.end(); ++it) order[it.key()] = it.value();
  return Order::fromJson(order);
}

// What the printer printed, as a cook reads it: the text lines of every job, runs
// of blanks squeezed, empty lines left out, and solid lines as "==".
inline QStringList readable(const QByteArray& bytes) {
  QStringList out;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (QString text : decodeEscPos(bytes).lines()) {
    text = text.trimmed().replace(blanks, QStringLiteral(" "));
    if (text.isEmpty()) continue;
    if (text.count(QLatin1Char('=')) == text.size()) text = QStringLiteral("==");
    out.append(text);
  }
  return out;
}

// A queue that prints without waiting between jobs.
inline PrinterPoolOptions quickPool() {
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  return options;
}

// Drains the queue into the fake printer until it has `jobs` closed connections.
inline bool printAll(PrinterPool& pool, FakePrinter& printer, int jobs) {
  pool.doPrintJobs();
  return printer.waitForClosed(jobs, 10000);
}

}  // namespace kitchen_fixture
