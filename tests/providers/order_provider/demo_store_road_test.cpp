// The demo road on the packaged demo store: what each demo edit charges against the store's own
// prices, the order numbers that go on after a restart, and the tickets and receipt that reach
// the demo store's printers (fake printers on loopback) at sizes a cook can read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <functional>
#include <optional>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/data/demo_store.h"
#include "models/store_data/applied_store_data.h"
#include "order_road.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/printer_pool.h"
#include "services/demo_store/demo_store_loader.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/store/data/data_service.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "utils/sp_utils.h"

using namespace order_road;

namespace {

// Items and options of the packaged demo store (scripts/make_demo_data.py).
constexpr qint64 kWontonSoup = 1012;      // Small 6.50 (variant 3001), Large 10.50 (3002); kitchen
constexpr qint64 kHouseRed = 1104;        // Glass 10.00 (3021), Bottle 38.00 (3022); bar
constexpr qint64 kMilkTea = 1092;         // Regular 4.95 (3011), Large 5.95 (3012); bar; Boba 2041 at 0.75
constexpr qint64 kBeefNoodleSoup = 1021;  // 15.95, Small 13.95 (3001); kitchen; Extra Beef 2021 at 3.00
constexpr qint64 kChickenLoMein = 1024;   // 13.95; kitchen
constexpr qint64 kLunchCombo = 1111;      // 14.95; kitchen; sections main, side, drink (Milk Tea on the bar)

class DemoStoreRoadTest : public OrderRoadTest {
 protected:
  void SetUp() override {
    OrderRoadTest::SetUp();
    ASSERT_TRUE(LocalStorage::setIsDemoMode(true));
    ASSERT_TRUE(LocalStorage::setPosMode("pos"));  // the landscape terminal, which prints its runner tickets
    file = DemoStoreLoader::readFile();
    DataService::applyNow(file.data, DemoAccount::settings().branchId);
  }
  void TearDown() override {
    PrinterService::setPool(nullptr);
    holder.reset();
    StoreDataCache::instance().clear();
    ReceiptTemplates::clear();
    AppliedStoreData::apply(nullptr);
    OrderRoadTest::TearDown();
  }

  static MenuMenuItem::Ptr placed(qint64 itemId) {
    for (const std::shared_ptr<MenuMenuItem>& entry : LocalStorage::menuBookItems())
      if (entry && entry->menuItemId == itemId && entry->menuItem) return entry;
    ADD_FAILURE() << "item " << itemId << " is on no menu of the demo store";
    return nullptr;
  }
  OrderDetail::Ptr lineOf(qint64 itemId) const {
    for (const OrderDetail::Ptr& line : holder->state()->detailList())
      if (line->menuItemID == itemId) return line;
    return nullptr;
  }
  SelectedOrderItem::Ptr pick(qint64 itemId) const {
    const OrderDetail::Ptr line = lineOf(itemId);
    EXPECT_TRUE(line) << itemId;
    return line ? SelectedOrderItem::fromOrderDetail(0, *line) : nullptr;
  }
  // The combo line chosen, then the section's choice of `itemId` added to it.
  void addComboChoice(qint64 itemId) {
    selection().replaceSelectionWithOne(pick(kLunchCombo));
    const std::shared_ptr<MenuItem> combo = *LocalStorage::menuItemMap().find(kLunchCombo);
    for (const std::shared_ptr<ComboSection>& section : combo->comboSections)
      for (const std::shared_ptr<ComboItem>& choice : section->items)
        if (choice && choice->menuItemId == itemId) {
          run(holder->addComboItem(*choice));
          return;
        }
    ADD_FAILURE() << "the combo offers no item " << itemId;
  }

  DemoStoreLoader::File file;
};

// Each edit of a demo order charges what the store server would from the demo store's prices:
// a variant's price replaces the item's, modifiers add their prices, the keypad's quantity
// multiplies the unit.
TEST_F(DemoStoreRoadTest, VariantsModifiersAndQuantitiesArePricedFromTheDemoStore) {
  const struct {
    const char* name;
    qint64 item;
    qint64 quantity;
    std::optional<qint64> variant;
    QList<qint64> modifiers;
    double unit;      // the line's unit with its options
    double subtotal;  // before tax
  } cases[] = {
      {"Wonton Soup (Large)", kWontonSoup, 1, 3002, {}, 10.50, 10.50},
      {"Wonton Soup (Small)", kWontonSoup, 1, 3001, {}, 6.50, 6.50},
      {"House Red (Bottle)", kHouseRed, 1, 3022, {}, 38.00, 38.00},
      {"House Red (Glass)", kHouseRed, 1, 3021, {}, 10.00, 10.00},
      {"Milk Tea (Large) with Boba", kMilkTea, 1, 3012, {2041}, 6.70, 6.70},
      {"Beef Noodle Soup with Extra Beef", kBeefNoodleSoup, 1, std::nullopt, {2021}, 18.95, 18.95},
      {"Beef Noodle Soup (Small) with Extra Beef", kBeefNoodleSoup, 1, 3001, {2021}, 16.95, 16.95},
      {"three Chicken Lo Mein from the keypad", kChickenLoMein, 3, std::nullopt, {}, 13.95, 41.85},
      {"two Milk Tea (Large) from the keypad", kMilkTea, 2, 3012, {}, 5.95, 11.90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(holder->createDemoOrder("to go"));
    run(holder->addItem(placed(c.item), c.quantity));
    if (c.variant) run(holder->setVariant(pick(c.item), *c.variant));
    for (qint64 modifier : c.modifiers) run(holder->addModifier(pick(c.item), modifier));
    const OrderDetail::Ptr line = lineOf(c.item);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->quantity, c.quantity);
    double unit = line->price;
    for (const OrderModifierDetail& m : line->modifierList) unit += m.subtotalAmount;
    EXPECT_NEAR(unit, c.unit, 0.001);
    EXPECT_NEAR(line->subtotalAmount, c.subtotal, 0.001);
    EXPECT_NEAR(holder->state()->subtotalAmount, c.subtotal, 0.001);
    EXPECT_NEAR(holder->state()->totalAmount, c.subtotal + std::round(c.subtotal * 8.875) / 100.0, 0.011);
  }
  EXPECT_TRUE(server->requests().isEmpty()) << "demo edits never reach a store server";
}

// A combo choice's variant is charged at the price its section gives that variant, as the store
// server charges it: the Lunch Combo's Milk Tea is 1.00 more as offered (Large), nothing more as
// Regular; a variant the section does not price keeps the choice's price.
TEST_F(DemoStoreRoadTest, AComboChoicesVariantIsPricedFromItsSection) {
  run(holder->createDemoOrder("to go"));
  run(holder->addItem(placed(kLunchCombo), 1));
  addComboChoice(kMilkTea);
  auto cents = [](double dollars) { return qRound64(dollars * 100); };
  auto choice = [&] {
    const OrderDetail::Ptr line = lineOf(kLunchCombo);
    EXPECT_TRUE(line);
    for (const OrderComboDetail& c : line->comboDetailsList)
      if (c.menuItemID == kMilkTea) return SelectedOrderItem::fromOrderComboDetail(*line->id, kLunchCombo, c);
    ADD_FAILURE() << "no Milk Tea in the combo";
    return SelectedOrderItem::Ptr();
  };
  const struct {
    const char* name;
    std::optional<qint64> variant;
    qint64 choicePrice, lineSubtotal, lineTotal, orderTotal;  // cents; 8.875 % tax
  } rows[] = {
      {"as added, at the choice's price", std::nullopt, 100, 1595, 1737, 1737},
      {"Regular", 3011, 0, 1495, 1628, 1628},
      {"Large", 3012, 100, 1595, 1737, 1737},
      {"a variant of another item keeps the price", 3002, 100, 1595, 1737, 1737},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.variant) run(holder->setVariant(choice(), *r.variant));
    const OrderDetail::Ptr line = lineOf(kLunchCombo);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->comboDetailsList.size(), 1);
    const OrderComboDetail& c = line->comboDetailsList.first();
    if (r.variant) {
      EXPECT_EQ(c.variantID, *r.variant);
    }
    EXPECT_EQ(cents(c.price), r.choicePrice);
    EXPECT_EQ(cents(line->subtotalAmount), r.lineSubtotal);
    EXPECT_EQ(cents(line->totalAmount.value_or(-1)), r.lineTotal);
    EXPECT_EQ(cents(holder->state()->totalAmount), r.orderTotal);
  }
  EXPECT_TRUE(server->requests().isEmpty()) << "demo edits never reach a store server";
}

// Demo orders carry the staff member who signed in, and their numbers go on where the last run
// stopped: the next number is kept in a file beside the preferences, which a restart reads.
TEST_F(DemoStoreRoadTest, OrderNumbersGoOnAfterARestartAndTheServerIsWhoSignedIn) {
  const QString numbers = QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(TakingOrder::demoOrderNumbersFile);
  auto leave = [&](const QByteArray& text) {
    QFile out(numbers);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  };
  run(holder->createDemoOrder("to go"));
  EXPECT_EQ(holder->state()->orderNumber, "1") << "a new data folder starts at 1";
  EXPECT_EQ(holder->state()->serverName, "Ann");
  run(holder->addItem(placed(kWontonSoup), 1));
  EXPECT_EQ(lineOf(kWontonSoup)->addedBy.value_or(""), "Ann");
  run(holder->createDemoOrder("stay"));
  EXPECT_EQ(holder->state()->orderNumber, "2");

  const struct {
    const char* name;
    std::optional<QByteArray> left;  // what the last run left in the file; none: as this run left it
    const char* next;
    bool keptAside;
  } restarts[] = {
      {"the file this run wrote", std::nullopt, "3", false},
      {"a file a longer run left", QByteArray(R"({"nextOrderNumber": 57})"), "57", false},
      // A file that does not read is kept aside; the numbers this run knows go on.
      {"a damaged file", QByteArray("{\"nextOrder"), "58", true},
      {"a number below 1", QByteArray(R"({"nextOrderNumber": 0})"), "59", true},
  };
  for (const auto& r : restarts) {
    SCOPED_TRACE(r.name);
    if (r.left) leave(*r.left);
    // A restart: a new order holder over the preferences read again.
    holder = std::make_shared<TakingOrder>(printer);
    SpUtil::resetForTesting();
    run(holder->createDemoOrder("to go"));
    EXPECT_EQ(holder->state()->orderNumber, r.next);
    const QStringList aside =
        QFileInfo(numbers).absoluteDir().entryList({TakingOrder::demoOrderNumbersFile + ".damaged-*"}, QDir::Files);
    EXPECT_EQ(!aside.isEmpty(), r.keptAside) << aside.join(", ").toStdString();
    for (const QString& name : aside) QFile::remove(QFileInfo(numbers).absoluteDir().filePath(name));
  }
}

// A table holds its demo order while the order is open: other orders may take the screen, and
// a second tap on the table opens the same order again instead of seating a second one; once
// paid, the table is free and the next tap seats a new order.
TEST_F(DemoStoreRoadTest, ATableIsHeldWhileItsOrderIsOpen) {
  TakingOrder::CreateOptions table1;
  table1.tableName = QStringLiteral("T1");
  table1.guests = 2;
  run(holder->createDemoOrder("stay", table1));
  const Order::Ptr seated = holder->state();
  run(holder->addItem(placed(kWontonSoup), 1));
  EXPECT_EQ(holder->openDemoOrderAtTable("T1")->id, seated->id);
  EXPECT_FALSE(holder->openDemoOrderAtTable("T2"));

  run(holder->createDemoOrder("to go"));  // the cashier takes a to-go order meanwhile
  ASSERT_NE(holder->state()->id, seated->id);
  run(holder->createDemoOrder("stay", table1));  // the second tap on the table
  EXPECT_EQ(holder->state()->id, seated->id) << "the table's own order, not a second one";
  EXPECT_EQ(holder->state()->orderNumber, seated->orderNumber);
  ASSERT_EQ(holder->state()->detailList().size(), 1) << "with its soup";
  EXPECT_EQ(holder->openDemoOrders().size(), 2) << "the to-go order is still open too";

  EXPECT_TRUE(holder->demoPay("cash", holder->state()->totalAmount));
  EXPECT_FALSE(holder->openDemoOrderAtTable("T1")) << "a paid order frees its table";
  run(holder->createDemoOrder("stay", table1));
  EXPECT_NE(holder->state()->id, seated->id);
  EXPECT_GT(holder->state()->orderNumber.toLongLong(), seated->orderNumber.toLongLong());
  EXPECT_TRUE(holder->state()->detailList().isEmpty());
}

// The rows of every ticket that reached a printer.
QList<DecodedReceipt> ticketsAt(FakePrinter& printer) {
  QList<DecodedReceipt> out;
  for (const FakePrinter::Connection& c : printer.connections()) out.append(decodeEscPos(c.bytes));
  return out;
}

QString textOf(const DecodedReceipt& ticket) { return ticket.lines().join(QLatin1Char('\n')); }

// The tallest lines of a printed image: the height of each band of rows that hold ink.
QList<int> inkBands(const QImage& image) {
  QList<int> bands;
  int run = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    if (ink) {
      ++run;
    } else if (run > 0) {
      bands.append(run);
      run = 0;
    }
  }
  if (run > 0) bands.append(run);
  return bands;
}

class DemoStorePrintersTest : public DemoStoreRoadTest {
 protected:
  void SetUp() override {
    DemoStoreRoadTest::SetUp();
    // The demo store's printers, each at a fake printer instead of its loopback address.
    QList<PosTerminalLocalPrinterSettingOption> addresses = file.printerAddresses;
    for (PosTerminalLocalPrinterSettingOption& option : addresses) {
      if (option.id == "demo-receipt") option.ip = front.address();
      if (option.id == "demo-kitchen") option.ip = kitchen.address();
      if (option.id == "demo-bar") option.ip = bar.address();
      if (option.id == "demo-packer") option.ip = packer.address();
    }
    ASSERT_TRUE(DemoStoreLoader::adoptPrinters(*file.data, addresses)) << "a new terminal takes the demo printers";
    PrinterService::setPool(&pool);
    pool.start();  // the program's queue prints what waits at each tick
    holder = std::make_shared<TakingOrder>(std::make_shared<DispatchKitchenTicketPrinter>(3000));
  }
  static void useTextFormat() {
    PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
    setting.localPrinterSetting.isBOPrinterFormat = false;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // A to-go order as a new user takes it: a soup with a variant, a soup with a modifier, the
  // lunch combo with a kitchen main and a bar drink, and three milk teas from the keypad.
  void takeOrder() {
    run(holder->createDemoOrder("to go"));
    run(holder->addItem(placed(kWontonSoup), 1));
    run(holder->setVariant(pick(kWontonSoup), 3002));
    run(holder->addItem(placed(kBeefNoodleSoup), 1));
    run(holder->addModifier(pick(kBeefNoodleSoup), 2021));
    run(holder->addItem(placed(kLunchCombo), 1));
    addComboChoice(kChickenLoMein);
    addComboChoice(kMilkTea);
    run(holder->addItem(placed(kMilkTea), 3));
  }

  FakePrinter front, kitchen, bar, packer;
  PrinterPool pool{[] {
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 1000;
    options.tickMs = 50;
    return options;
  }()};
};

// The send puts every line on its own station: the soups and the combo's main in the kitchen,
// the milk teas and the combo's drink at the bar (under the combo's name), everything in the
// packer's bag; item rows print double size in the text format.
TEST_F(DemoStorePrintersTest, EachLineReachesItsStationAtAReadableSize) {
  useTextFormat();
  takeOrder();
  run(holder->demoSend());
  ASSERT_TRUE(kitchen.waitForClosed(1, 15000));
  ASSERT_TRUE(bar.waitForClosed(1, 15000));
  ASSERT_TRUE(packer.waitForClosed(1, 15000));

  const struct {
    const char* station;
    FakePrinter* printer;
    QStringList shown;
    QStringList absent;
  } stations[] = {
      {"kitchen", &kitchen, {"Wonton Soup", "Large", "Beef Noodle Soup", "Extra Beef", "Lunch Combo", "Chicken Lo Mein"},
       {"Milk Tea"}},
      {"bar", &bar, {"Milk Tea", "Lunch Combo"}, {"Wonton Soup", "Beef Noodle Soup", "Chicken Lo Mein"}},
      {"packer", &packer, {"Wonton Soup", "Beef Noodle Soup", "Lunch Combo", "Milk Tea"}, {}},
  };
  const QString number = holder->state()->orderNumber;
  for (const auto& s : stations) {
    SCOPED_TRACE(s.station);
    const QList<DecodedReceipt> tickets = ticketsAt(*s.printer);
    ASSERT_EQ(tickets.size(), 1);
    const QString text = textOf(tickets[0]);
    for (const QString& part : s.shown) EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
    for (const QString& part : s.absent) EXPECT_FALSE(text.contains(part)) << part.toStdString() << " in\n" << text.toStdString();
    // The order number and the item rows print large enough to read across the kitchen.
    bool numberLarge = false;
    for (const EscPosEvent& row : tickets[0].ofKind(EscPosEvent::Kind::text)) {
      if (row.text.contains("#" + number)) numberLarge = row.height >= 2;
    }
    EXPECT_TRUE(numberLarge) << "the order number #" << number.toStdString() << " in\n" << text.toStdString();
  }
  for (const EscPosEvent& row : ticketsAt(kitchen)[0].ofKind(EscPosEvent::Kind::text)) {
    if (row.text.contains("Wonton Soup")) {
      EXPECT_GE(row.height, 2) << row.text.toStdString();
    }
  }
  EXPECT_EQ(front.connectionCount(), 0) << "a send prints no receipt";
}

// In the stored default (image) format the ticket's text rows are drawn at the layout's point
// sizes: each line of the kitchen ticket is a band of ink several millimetres high, not a
// one-pixel smear.
TEST_F(DemoStorePrintersTest, ImageTicketsDrawTheirTextAtReadableHeights) {
  run(holder->createDemoOrder("to go"));
  run(holder->addItem(placed(kWontonSoup), 1));
  run(holder->addItem(placed(kBeefNoodleSoup), 1));
  run(holder->demoSend());
  ASSERT_TRUE(kitchen.waitForClosed(1, 15000));
  const QList<QImage> images = ticketsAt(kitchen)[0].images();
  ASSERT_FALSE(images.isEmpty()) << "the kitchen ticket is an image";
  int readable = 0;
  for (const QImage& image : images)
    for (int height : inkBands(image)) readable += height >= 20 ? 1 : 0;  // 20 dots: 2.5 mm at 203 dpi
  EXPECT_GE(readable, 4) << "order number, type and two item rows";
}

// Paying a demo order in full completes it as a store server does: the lines not yet sent go to
// the kitchen first, then the sales receipt prints at the receipt printer.
TEST_F(DemoStorePrintersTest, PayingSendsWhatIsUnsentAndPrintsTheReceipt) {
  useTextFormat();
  run(holder->createDemoOrder("to go"));
  run(holder->addItem(placed(kWontonSoup), 1));
  run(holder->setVariant(pick(kWontonSoup), 3002));
  const double total = holder->state()->totalAmount;
  EXPECT_TRUE(holder->demoPay("cash", total + 5.00));
  EXPECT_EQ(holder->state()->orderStatus, "paid");
  EXPECT_EQ(lineOf(kWontonSoup)->sendStatus, "sent");
  ASSERT_TRUE(kitchen.waitForClosed(1, 15000)) << "the unsent soup reaches the kitchen";
  EXPECT_TRUE(textOf(ticketsAt(kitchen)[0]).contains("Wonton Soup"));
  // The drawer opens for cash, then the receipt prints.
  ASSERT_TRUE(front.waitForClosed(2, 15000)) << "the sales receipt reaches the receipt printer";
  const QString receipt = textOf(ticketsAt(front).last());
  EXPECT_TRUE(receipt.contains("Wonton Soup")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("10.50")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains(QRegularExpression("Change\\s+\\$?5\\.00"))) << "the change due; " << receipt.toStdString();
  EXPECT_EQ(bar.connectionCount(), 0);
  // Log lines go wherever a store server address is set (this test's fake has one); nothing
  // of the order or its prints does.
  for (const auto& r : server->requests()) {
    if (!r.path.startsWith("/api/log/")) ADD_FAILURE() << "the store server heard " << r.path.toStdString();
  }
}

}  // namespace
