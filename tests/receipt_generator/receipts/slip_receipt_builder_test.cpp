#include "receipt_generator/receipts/slip_receipt_builder.h"

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "platform/system_printer.h"
#include "print_util/system_printer/platform_printer_port.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"
#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const NumberSlip toGo{QStringLiteral("A12 - 3"), QStringLiteral("to go"), false, QStringLiteral("Ann")};

PosTerminalLocalPrinterSettingOption slipOption(const QString& ip, qint64 beep = 0) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = QStringLiteral("p1");
  o.ip = ip;
  o.beep = beep;
  return o;
}

}  // namespace

TEST(SlipReceiptBuilder, PrintsTheSlipAsText) {
  FakeClock clock(1715715120000000);  // 2024-05-14 19:32:00 UTC
  ScopedClock scoped(clock);
  FakePrinter printer;
  PrinterPool pool;
  PrintLogCapture log;

  const QueuedPrint queued = SlipReceiptBuilder::printNumberSlip(slipOption(printer.address(), 2), toGo, true, pool);
  ASSERT_TRUE(queued.queued());
  EXPECT_EQ(log.lines, QStringList({QLatin1Char('[') + printer.address() + QLatin1String("] Slip Print job created: ") +
                                    queued.jobId}));

  pool.doPrintJobs();
  ASSERT_TRUE(printer.waitForClosed(1));
  const DecodedReceipt receipt = decodeEscPos(printer.received());
  const QList<EscPosEvent> lines = receipt.ofKind(EscPosEvent::Kind::text);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].text.trimmed(), QStringLiteral("#A12 - 3"));
  EXPECT_EQ(lines[0].width, 2);
  EXPECT_TRUE(lines[0].bold);
  EXPECT_TRUE(lines[1].bold);
  EXPECT_EQ(lines[1].width, 1);
  // The order type goes through the translation of "togo".
  EXPECT_EQ(lines[1].text.trimmed(), OrderConstants::translateOrderType(QStringLiteral("to go"), false));
  EXPECT_FALSE(lines[2].bold);
  const QString local = DateTimeExtension::format(clock.now(), QStringLiteral("M/d/yy hh:mm a"));
  EXPECT_TRUE(lines[2].text.startsWith(local)) << lines[2].text.toStdString();
  EXPECT_TRUE(lines[2].text.trimmed().endsWith(QStringLiteral("Server: Ann")));
  EXPECT_EQ(receipt.ofKind(EscPosEvent::Kind::feed).value(0).count, 3);
  EXPECT_EQ(receipt.ofKind(EscPosEvent::Kind::beep).value(0).count, 2);
}

TEST(SlipReceiptBuilder, BitmapAndRefusedAddresses) {
  PrinterPool pool;
  PrintLogCapture log;
  const QueuedPrint image = SlipReceiptBuilder::printNumberSlip(slipOption(QStringLiteral("10.0.0.9")), toGo, false, pool);
  ASSERT_TRUE(image.queued());
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("10.0.0.9")), QStringList({image.jobId}));

  // A refused job is logged as refused, not as created.
  const QueuedPrint refused = SlipReceiptBuilder::printNumberSlip(slipOption(QStringLiteral("Kitchen")), toGo, true, pool);
  EXPECT_FALSE(refused.queued());
  EXPECT_EQ(log.lines.value(1),
            QStringLiteral("[Kitchen] Slip Print job refused: \"Kitchen\" is not a network printer address"));
  EXPECT_EQ(pool.pendingJobCount(), 1);
}

TEST(SlipReceiptBuilder, SystemPrinterGetsOnePart) {
  PrinterPool pool;
  PrintLogCapture log;
  const PrinterNameLookup names = [](const QString& id) -> std::optional<QString> {
    if (id == QLatin1String("p1")) return QStringLiteral("Front");
    if (id == QLatin1String("p2")) return QString();
    return std::nullopt;
  };
  const QList<QueuedPrint> queued =
      SlipReceiptBuilder::printNumberSlipUSB(slipOption(QStringLiteral("USB")), toGo, pool, names);
  ASSERT_EQ(queued.size(), 1);
  EXPECT_EQ(log.lines, QStringList({QStringLiteral("[(Front)] Slip Print job created: ") + queued[0].jobId}));
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({queued[0].jobId}));

  PosTerminalLocalPrinterSettingOption nameless = slipOption(QStringLiteral("USB"));
  nameless.id = QStringLiteral("p2");
  EXPECT_TRUE(SlipReceiptBuilder::printNumberSlipUSB(nameless, toGo, pool, names).isEmpty());
  EXPECT_TRUE(SlipReceiptBuilder::printNumberSlipUSB(slipOption(QStringLiteral("10.0.0.9")), toGo, pool, names).isEmpty());
  EXPECT_EQ(log.lines.size(), 1);
  EXPECT_EQ(pool.pendingJobCount(), 1);
}

TEST(NumberSlip, ReadsTheOrder) {
  const Order::Ptr grouped = Order::fromJson(Json::parse(R"({
      "id": "o1", "orderNumber": "1042", "orderType": "stay", "tableName": "T4", "serverName": "Bo",
      "orderGroupID": "g1", "orderGroupParent": "1040", "orderGroupSequenceNumber": 2})"));
  const NumberSlip slip = NumberSlip::fromOrder(*grouped);
  EXPECT_EQ(slip.orderNumber, QStringLiteral("1040 - 2"));
  EXPECT_EQ(slip.orderType, QStringLiteral("stay"));
  EXPECT_TRUE(slip.isTableOrder);
  EXPECT_EQ(slip.serverName, QStringLiteral("Bo"));

  const Order::Ptr counter = Order::fromJson(Json::parse(R"({"id": "o2", "orderNumber": "77", "orderType": "stay"})"));
  EXPECT_EQ(NumberSlip::fromOrder(*counter).orderNumber, QStringLiteral("77"));
  EXPECT_FALSE(NumberSlip::fromOrder(*counter).isTableOrder);
}

namespace {

// The store printers the entries find in the printer cache.
class SlipFromCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrderedMap<QString, std::shared_ptr<Printer>> printers;
    printers.insert(QStringLiteral("p1"), std::make_shared<Printer>(Printer{.id = QStringLiteral("p1"),
                                                                            .name = QStringLiteral("Front Desk")}));
    printers.insert(QStringLiteral("p2"), std::make_shared<Printer>(Printer{.id = QStringLiteral("p2")}));
    StoreDataCache::instance().setPrinters(std::move(printers));
  }
  void TearDown() override { StoreDataCache::instance().setPrinters({}); }
};

}  // namespace

// An order goes through the entry to the network printer and, as a PDF page, to the
// platform's printer (a folder printer here).
TEST_F(SlipFromCacheTest, AnOrderReachesBothKindsOfPrinter) {
  const Order::Ptr order = Order::fromJson(Json::parse(R"({
      "id": "o1", "orderNumber": "58", "orderType": "to go", "serverName": "Cy"})"));
  FakePrinter network;
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Front Desk")});
  PlatformPrinterPort port(files);
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  options.systemPrinter = &port;
  PrinterPool pool(options);
  PrintLogCapture log;

  const QueuedPrint sent = SlipReceiptBuilder::printNumberSlip(slipOption(network.address()), *order, true, pool);
  ASSERT_TRUE(sent.queued());
  const QList<QueuedPrint> usb = SlipReceiptBuilder::printNumberSlipUSB(slipOption(QStringLiteral("USB")), *order, pool);
  ASSERT_EQ(usb.size(), 1);
  EXPECT_EQ(log.lines.value(1), QStringLiteral("[(Front Desk)] Slip Print job created: ") + usb[0].jobId);

  // A cached printer without a name takes nothing.
  PosTerminalLocalPrinterSettingOption nameless = slipOption(QStringLiteral("USB"));
  nameless.id = QStringLiteral("p2");
  EXPECT_TRUE(SlipReceiptBuilder::printNumberSlipUSB(nameless, *order, pool).isEmpty());

  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(network.waitForClosed(1));
  EXPECT_EQ(decodeEscPos(network.received()).lines().value(0).trimmed(), QStringLiteral("#58"));

  ASSERT_EQ(files->writtenFiles().size(), 1);
  QFile pdf(files->writtenFiles()[0]);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(pdf.readAll());
  EXPECT_TRUE(text.startsWith(QLatin1String("%PDF-")));
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(text);
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 204.0, 0.5);
  EXPECT_TRUE(pool.pendingJobIds(QStringLiteral("USB")).isEmpty());
}

namespace {
class ReceiptFrameTest : public TempStoreTestBase {
 protected:
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
};
}  // namespace

TEST_F(ReceiptFrameTest, RendererFlagFollowsTheTerminalSettings) {
  SpUtil::getInstance();
  PosTerminalSetting setting;
  struct Case {
    const char* mode;
    std::optional<bool> boFormat;      // terminal setting's isBOPrinterFormat; none = no setting
    std::optional<bool> tabletFormat;  // tablet device setting's isBOPrinterFormat
    bool expected;
  };
  const Case cases[] = {
      {"pos", false, std::nullopt, true},  {"pos", true, std::nullopt, false},
      {"pos", std::nullopt, std::nullopt, false}, {"tablet_order", std::nullopt, false, true},
      {"tablet_order", std::nullopt, true, false}, {"kiosk", false, false, false},
      {"handpos", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(c.mode)));
    if (c.boFormat) {
      setting.localPrinterSetting.isBOPrinterFormat = *c.boFormat;
      EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    } else {
      EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
    }
    EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(
        c.tabletFormat ? std::optional<DeviceSetting>(DeviceSetting{.isBOPrinterFormat = *c.tabletFormat})
                       : std::nullopt));
    EXPECT_EQ(ReceiptFrame::escPosTextForThisTerminal(), c.expected) << c.mode;
  }
  // A stored setting that does not read prints as a picture instead of failing the print.
  for (const char* mode : {"pos", "tablet_order"}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(mode)));
    ASSERT_TRUE(SpUtil::putString("posTerminalSetting", QStringLiteral("{broken")));
    ASSERT_TRUE(SpUtil::putString("tabletOrderDeviceSetting", QStringLiteral("[1]")));
    EXPECT_FALSE(ReceiptFrame::escPosTextForThisTerminal());
  }
}
