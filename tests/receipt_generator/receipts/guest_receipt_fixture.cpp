#include "guest_receipt_fixture.h"

#include "support/escpos_decoder.h"
#include "utils/json.h"

#include <QRegularExpression>

namespace {

std::shared_ptr<MenuItem> item(qint64 id, qint64 category, QList<std::pair<qint64, QString>> names) {
  auto m = std::make_shared<MenuItem>();
  m->id = id;
  m->menuCategoryID = category;
  for (const auto& [language, name] : names) m->nameList.append(MenuItemName{.languageID = language, .localName = name});
  return m;
}

std::shared_ptr<Printer> printer(const QString& id, const QString& name, std::optional<QString> binding,
                                 QList<qint64> languages) {
  auto p = std::make_shared<Printer>(Printer{.id = id, .name = name, .virtualReceiptID = std::move(binding)});
  for (const qint64 language : languages) p->languages.append(PrinterLanguage{.languageID = language});
  return p;
}

}  // namespace

void GuestReceiptTest::SetUp() {
  layout = SalesReceipt{};
  layout.id = QStringLiteral("s1");
  layout.showOrderNumber = true;
  layout.orderNumberSize = 20;
  layout.showStoreInfo = true;
  layout.storeInfoSize = 10;
  layout.showOrderTime = true;
  layout.orderTimeSize = 10;
  layout.showCashierInfo = true;
  layout.cashierInfoSize = 10;
  layout.showOrder = true;
  layout.orderItemSize = 12;
  layout.modificationSize = 10;
  layout.showPaymentInfo = true;
  layout.subtotalSize = 10;
  layout.totalAmtSize = 12;
  layout.showPaymentStatus = true;
  layout.paymentStatusSize = 10;
  layout.showPaymentType = true;
  layout.paymentTypeSize = 12;
  layout.footerText = QStringLiteral("Thank you!");
  layout.footerTextSize = 10;
  layout.unpaidFooterText = QStringLiteral("Please pay at the counter");
  layout.unpaidFooterTextSize = 9;
  installLayout();

  OrderedMap<QString, std::shared_ptr<Printer>> printers;
  for (const auto& p : {printer(QStringLiteral("p1"), QStringLiteral("Front"), QStringLiteral("vr1"), {1}),
                        printer(QStringLiteral("p2"), QStringLiteral("Bar"), QStringLiteral("vr1"), {1, 3}),
                        printer(QStringLiteral("nolayout"), QStringLiteral("Back"), QStringLiteral("vr-empty"), {1}),
                        printer(QStringLiteral("nameless"), QString(), QStringLiteral("vr1"), {1})}) {
    printers.insert(p->id, p);
  }
  StoreDataCache& cache = StoreDataCache::instance();
  cache.setPrinters(std::move(printers));

  OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
  items.insert(101, item(101, 10, {{1, QStringLiteral("Burger")}, {3, QStringLiteral("汉堡")}}));
  items.insert(102, item(102, 10, {{1, QStringLiteral("Fries")}, {3, QStringLiteral("Fries")}}));
  items.insert(103, item(103, 11, {{1, QStringLiteral("Staff Meal")}}));
  items.insert(104, item(104, 10, {{1, QStringLiteral("Open Food")}}));
  (*items.find(104))->isOpenItem = true;
  items.insert(105, item(105, 10, {{1, QStringLiteral("Lunch Combo")}}));
  items.insert(106, item(106, 10, {{1, QStringLiteral("Soda")}}));
  items.insert(107, item(107, 10, {{1, QStringLiteral("Salmon")}}));
  (*items.find(107))->unitType = QStringLiteral("lb");
  cache.setMenuItemMap(std::move(items));
  OrderedMap<qint64, MenuCategory> categories;
  categories.insert(10, MenuCategory{.id = 10, .showOnSalesReceipt = true});
  categories.insert(11, MenuCategory{.id = 11, .showOnSalesReceipt = false});
  cache.setMenuCategories(std::move(categories));

  NameTable modifiers;
  modifiers.insert(501, LanguageNames{});
  modifiers.find(501)->insert(1, QStringLiteral("Cheese"));
  modifiers.find(501)->insert(3, QStringLiteral("芝士"));
  modifiers.insert(502, LanguageNames{});
  modifiers.find(502)->insert(1, QStringLiteral("Bacon"));
  modifiers.insert(503, LanguageNames{});
  modifiers.find(503)->insert(1, QStringLiteral("Onions"));
  cache.setModifierItemNameList(std::move(modifiers));
  NameTable groups;
  groups.insert(601, LanguageNames{});
  groups.find(601)->insert(1, QStringLiteral("Add"));
  cache.setModifierGroupNameList(std::move(groups));
  cache.setSpecialRequestPrefixes({SpecialRequestPrefix{
      .type = QStringLiteral("no"),
      .enabled = true,
      .nameList = {SpecialRequestPrefixName{.languageID = 1, .localName = QStringLiteral("No")}}}});

  store = ReceiptStoreData{};
  store.printerSetting = PrinterSetting{};
  TipsSetting tips;
  tips.tipsThreshold = 25;
  tips.tip1Perc = 15;
  tips.tip2Perc = 20;
  tips.tip1Amt = 3;
  tips.tip2Amt = 5;
  tips.paymentAdjustmentType = 2;
  store.tipsSetting = tips;
  store.branch = Branch{.name = QStringLiteral("Harbor Grill"),
                        .street = QStringLiteral("1 Pier St"),
                        .city = QStringLiteral("Bay City"),
                        .state = QStringLiteral("CA"),
                        .zip = QStringLiteral("94000"),
                        .phone = QStringLiteral("555-0100")};
}

void GuestReceiptTest::TearDown() {
  ReceiptTemplates::clear();
  StoreDataCache& cache = StoreDataCache::instance();
  cache.setPrinters({});
  cache.setMenuItemMap({});
  cache.setMenuCategories({});
  cache.setModifierItemNameList({});
  cache.setModifierGroupNameList({});
  cache.setSpecialRequestPrefixes({});
}

void GuestReceiptTest::installLayout() {
  ReceiptTemplates t;
  t.virtualReceipts = {VirtualReceipt{.id = QStringLiteral("vr1"), .salesReceiptID = QStringLiteral("s1")},
                       VirtualReceipt{.id = QStringLiteral("vr-empty")}};
  t.salesReceipt = {layout};
  ReceiptTemplates::install(std::move(t));
}

Order::Ptr GuestReceiptTest::order(const char* json) { return Order::fromJson(Json::parse(json)); }

Order::Ptr GuestReceiptTest::dineIn() {
  return order(R"({
    "id": "o-77", "orderNumber": "77", "orderType": "stay", "tableName": "T4", "numOfGuest": 2,
    "orderStatus": "paid", "serverName": "Ann", "created": "2024-05-14T19:32:00.000Z",
    "subtotalAmount": 23.5, "totalTaxAmount": 2.0, "totalAmount": 25.5, "paidAmount": 30.0, "changeAmount": 4.5,
    "taxList": [{"name": "Sales Tax", "taxRate": 8.5, "amount": 2.0}],
    "paymentList": [{"paymentType": "cash", "paidAmount": 30.0}],
    "seatList": [
      {"seat": 1, "detailsList": [
        {"menuItemID": 101, "quantity": 1, "subtotalAmount": 12.0,
         "modifierList": [{"modifierItemID": 501, "modifierGroupID": 601, "quantity": 1, "totalAmount": 1.0}],
         "specialRequestList": [{"prefix": "no", "requestID": 503, "price": 0}]},
        {"menuItemID": 103, "quantity": 1, "subtotalAmount": 0}
      ]},
      {"seat": 2, "detailsList": [
        {"menuItemID": 102, "quantity": 2, "subtotalAmount": 7.0, "note": "extra salt"},
        {"menuItemID": 107, "quantity": 1, "weight": 1.5, "subtotalAmount": 4.5}
      ]}
    ]})");
}

QStringList readableLines(const QByteArray& escPos) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  static const QRegularExpression rule(QStringLiteral("^=+$"));
  QStringList out;
  for (QString line : decodeEscPos(escPos).lines()) {
    line = line.replace(blanks, QStringLiteral(" ")).trimmed();
    if (line.isEmpty()) continue;
    if (rule.match(line).hasMatch()) line = QStringLiteral("===");
    out.append(line);
  }
  return out;
}
