#include "print_util/canvas/print_utils.h"

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "platform/device_print_channel.h"
#include "platform/fake_device_channel.h"
#include "support/card_price_cases.h"

#include "utils/json.h"
#include "utils/temp_store_test_base.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <exception>
#include <thread>

namespace {

// Runs a task to its end; rethrows what it failed with.
template <typename T>
T finish(QCoro::Task<T> task) {
  std::optional<T> out;
  std::exception_ptr error;
  auto wrapper = [](QCoro::Task<T> t, std::optional<T>* o, std::exception_ptr* e) -> QCoro::Task<> {
    try {
      o->emplace(co_await std::move(t));
    } catch (...) {
      *e = std::current_exception();
    }
  }(std::move(task), &out, &error);
  QElapsedTimer timer;
  timer.start();
  while (!out && !error && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (error) std::rethrow_exception(error);
  if (!out) throw std::runtime_error("task did not finish");
  return std::move(*out);
}

QImage decodePng(const QString& base64) {
  QImage image;
  image.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "PNG");
  return image;
}

bool hasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

QStringList textsOf(const CanvasDrawing& canvas) {
  QStringList out;
  for (const CanvasDrawing::DrawnText& t : canvas.drawnTexts()) out.append(t.text);
  return out;
}

const CanvasDrawing::DrawnText* find(const CanvasDrawing& canvas, const QString& text) {
  for (const CanvasDrawing::DrawnText& t : canvas.drawnTexts())
    if (t.text == text) return &t;
  return nullptr;
}

LanguageNames names(std::initializer_list<std::pair<qint64, QString>> list) {
  LanguageNames out;
  for (const auto& [language, name] : list) out.insert(language, name);
  return out;
}

Order::Ptr openOrder() {
  return Order::fromJson(Json::parse(R"({
      "id": "o1", "orderNumber": "58", "orderType": "stay", "orderStatus": "open", "tableName": "T4",
      "numOfGuest": 3, "serverName": "Ann", "lastModified": "2024-05-14T19:32:00Z",
      "preDiscountSubtotalAmount": 40, "subtotalAmount": 40, "totalTaxAmount": 3.5, "totalAmount": 50,
      "seatList": [
        {"seat": 1, "detailsList": [
          {"id": "d1", "menuItemID": 11, "quantity": 3, "subtotalAmount": 12, "note": "no ice", "notePrice": 0.5,
           "modifierList": [{"modifierItemID": 21, "quantity": 2, "totalAmount": 3}],
           "comboDetailsList": [{"menuItemID": 12, "quantity": 2, "subtotalAmount": 5}],
           "discountList": [{"name": "Happy hour", "amount": 1}]},
          {"id": "d2", "menuItemID": 0, "quantity": 1, "breakLine": true}]},
        {"seat": 0, "detailsList": [{"id": "d3", "menuItemID": 99, "quantity": 1, "subtotalAmount": 4}]},
        {"seat": 2, "detailsList": []}]})"));
}

// The store data the drawings read: a sales printer bound to a sales layout.
std::shared_ptr<Data> storeData(bool showTips = true) {
  auto data = std::make_shared<Data>();
  data->virtualReceipts = {VirtualReceipt{.id = QStringLiteral("vr1"), .salesReceiptID = QStringLiteral("s1"),
                                          .receiptTypeID = 1}};
  SalesReceipt layout = SalesReceipt::fromJson(Json::parse(R"({"id": "s1"})"));
  layout.showTips = showTips;
  layout.showFooter = true;
  layout.footerText = QStringLiteral("Thank you");
  layout.showOrderNumber = true;
  layout.orderNumberSize = 12;
  layout.showOrderTime = true;
  layout.orderTimeSize = 9;
  layout.showCashierInfo = true;
  layout.cashierInfoSize = 9;
  data->salesReceipt = {layout};
  auto printer = std::make_shared<Printer>(Printer{.id = QStringLiteral("p1"), .name = QStringLiteral("Front"),
                                                   .virtualReceiptID = QStringLiteral("vr1")});
  printer->languages = {PrinterLanguage{.languageID = 2, .orderIndex = 2}, PrinterLanguage{.languageID = 1, .orderIndex = 1}};
  data->printers = {printer};
  TipsSetting tips = TipsSetting::fromJson(Json::object());
  tips.tipsThreshold = 20;
  tips.tip1Perc = 15;
  tips.tip2Perc = 20;
  tips.tip1Amt = 2;
  tips.paymentAdjustmentType = 0;
  tips.ccSurchargeValue = 3;
  tips.ccSurchargeFlag = 0;
  data->tipsSetting = tips;
  return data;
}

class CanvasReceiptTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    Branch branch;
    branch.name = QStringLiteral("Harbor Street");
    branch.street = QStringLiteral("1 Harbor St");
    branch.city = QStringLiteral("Bay City");
    branch.state = QStringLiteral("CA");
    branch.zip = QStringLiteral("94000");
    branch.phone = QStringLiteral("4155550100");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    NameTable items;
    items.insert(11, names({{1, QStringLiteral(" Noodle Soup ")}, {2, QStringLiteral("汤面")}}));
    items.insert(12, names({{1, QStringLiteral("Spring Roll")}, {2, QStringLiteral("春卷")}}));
    StoreDataCache::instance().setMenuItemNameList(items);
    NameTable modifiers;
    modifiers.insert(21, names({{1, QStringLiteral("Extra Egg")}, {2, QStringLiteral("加蛋")}}));
    StoreDataCache::instance().setModifierItemNameList(modifiers);
    PrintUtils::clearCachedLogo();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
  void TearDown() override {
    StoreDataCache::instance().setMenuItemNameList({});
    StoreDataCache::instance().setModifierItemNameList({});
    DeviceChannel::uninstall(QStringLiteral("sunmi"));
    PrintUtils::setLogoLoader({});
    PrintUtils::clearCachedLogo();
    TempStoreTestBase::TearDown();
  }
  CanvasContext context(const char* paper, const char* brand = "pax") {
    return CanvasContext{data, QString::fromLatin1(paper), QString::fromLatin1(brand)};
  }
  std::shared_ptr<Data> data = storeData();
};

}  // namespace

// The receipt reaches the hand-held's channel as a PNG of its paper's width.
TEST_F(CanvasReceiptTest, SalesReceiptWidthPerPaperThroughTheChannel) {
  auto channel = std::make_shared<FakeDeviceChannel>(QStringLiteral("sunmi"));
  channel->answer = [](const FakeDeviceChannel::Call&) { return Json::object(); };
  DeviceChannel::install(channel);
  struct Case {
    const char* paper;
    int width;
  };
  for (const Case& c : {Case{"sunmiHandPos", 420}, Case{"paxHandpos", 404}, Case{"48mm", 370}, Case{"58mm", 550},
                        Case{"80mm", 576}, Case{"letter", 576}}) {
    SCOPED_TRACE(c.paper);
    const QString base64 = finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context(c.paper)));
    finish(Sunmi::print(base64));
    const QString sent = QString::fromStdString(channel->calls.last().arguments["printData"].get<std::string>());
    const QImage png = decodePng(sent);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), c.width);
    EXPECT_GT(png.height(), 300);
    EXPECT_TRUE(hasInk(png));
  }
}

TEST_F(CanvasReceiptTest, SalesReceiptContent) {
  const CanvasDrawing hand = finish(PrintUtils::drawSunmiReceipt(*openOrder(), std::nullopt, context("sunmiHandPos")));
  const QStringList texts = textsOf(hand);
  for (const char* expected :
       {"#58", "Dine In", "Harbor Street", "Bay City, CA 94000", "Table: T4", "Guests: 3", "Server: Ann",
        "======== Seat 1 ========", "======== Share ========", "3", "$12.00", "Noodle Soup", "汤面",
        "!!! no ice (+$0.50)", "Extra Egg x2 $1.50", "加蛋", "Spring Roll ($5.00) x2", "春卷 ($5.00) x2", "-$1.00",
        "Happy hour", "Not found Item", "Subtotal", "$40.00", "Tax", "Total", "$50.00",
        "Credit card surcharge (3.0%)", "$1.50", "Credit card Total", "$51.50", "Tip Suggestion",
        "15% (Tip: $6.53 Total: $56.53)", "Unpaid", "Thank you"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  }
  EXPECT_FALSE(texts.contains(QStringLiteral("======== Seat 2 ========")));  // a seat without lines
  // The second language row shows no quantity: the first quantity cell has text "3", the next is empty.
  EXPECT_EQ(texts.count(QStringLiteral("3")), 1);
  // Sizes follow the hand-held's scale of 0.7: the order number at 35 draws at 25 pixels.
  ASSERT_NE(find(hand, QStringLiteral("#58")), nullptr);
  EXPECT_EQ(find(hand, QStringLiteral("#58"))->pixelSize, 25);

  // On desktop paper there is no table row, no seat headers, and the scale is 1.
  const CanvasDrawing desk = finish(PrintUtils::drawSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  const QStringList deskTexts = textsOf(desk);
  EXPECT_FALSE(deskTexts.contains(QStringLiteral("Table: T4")));
  EXPECT_FALSE(deskTexts.contains(QStringLiteral("======== Seat 1 ========")));
  EXPECT_EQ(find(desk, QStringLiteral("#58"))->pixelSize, 35);
}

TEST_F(CanvasReceiptTest, PaidOrderWithCardAndRefusals) {
  Order::Ptr order = openOrder();
  order->orderStatus = QStringLiteral("paid");
  order->paymentList = {PaymentDetail::fromJson(Json::parse(
      R"({"paymentType": "credit", "paymentTypeNote": "visa", "paidAmount": 51.5})"))};
  CcTransactionResponse card;
  card.cardNum = QStringLiteral("4111111111114242");  // a server that sends the whole number
  card.cardType = QStringLiteral("visa");
  card.status = QStringLiteral("approved");
  card.additionalInfo = QStringLiteral("Entry|Chip|AID|A0000003");
  card.totalAmount = 51.5;
  const CanvasDrawing paid = finish(PrintUtils::drawSunmiReceipt(*order, card, context("paxHandpos")));
  const QStringList texts = textsOf(paid);
  for (const char* expected : {"Paid Visa", "Card Holder", "XXXX4242", "Visa", "Approved", "Entry", "Chip", "AID",
                               "A0000003", "Amount", "$51.50"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
  for (const QString& text : texts) EXPECT_FALSE(text.contains(QLatin1String("411111"))) << text.toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Unpaid")));
  EXPECT_FALSE(texts.contains(QStringLiteral("Tip Suggestion")));

  // On a Sunmi the extra card rows are not printed.
  StoreDataCache::instance().setPrinters({});
  PosTerminalSetting setting;
  setting.localPrinterSetting.salesPrinters = {PosTerminalLocalPrinterSettingOption{.id = QStringLiteral("p1")}};
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  OrderedMap<QString, std::shared_ptr<Printer>> cache;
  cache.insert(QStringLiteral("p1"), data->printers.first());
  StoreDataCache::instance().setPrinters(std::move(cache));
  const CanvasDrawing sunmi = finish(PrintUtils::drawSunmiReceipt(*order, card, context("sunmiHandPos", "sunmi")));
  EXPECT_FALSE(textsOf(sunmi).contains(QStringLiteral("Entry")));
  StoreDataCache::instance().setPrinters({});

  // No branch, or no sales printer: an error and no picture.
  EXPECT_THROW(finish(PrintUtils::drawSunmiReceipt(*order, card, context("sunmiHandPos", "sunmi"))), CanvasReceiptError);
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_THROW(finish(PrintUtils::generateSunmiReceipt(*order, card, context("paxHandpos"))), CanvasReceiptError);
}

// The canvas receipt's card total agrees with the ESC/POS receipts' card price.
TEST_F(CanvasReceiptTest, CardTotalOfCommonTotalsMatchesTheOtherReceipts) {
  for (const CardPriceCase& c : kCardPriceCases) {
    SCOPED_TRACE(c.cardPrice);
    data->tipsSetting->ccSurchargeValue = c.percent;
    Order order = *openOrder();
    order.totalAmount = c.total;
    const QStringList texts = textsOf(finish(PrintUtils::drawSunmiReceipt(order, std::nullopt, context("80mm"))));
    // A row draws its amount first, then its label.
    const qsizetype at = texts.indexOf(QStringLiteral("Credit card Total"));
    ASSERT_GE(at, 1);
    EXPECT_EQ(texts.value(at - 1), QLatin1String(c.cardPrice));
    const qsizetype surchargeAt = texts.indexOf(QStringLiteral("Credit card surcharge (%1%)").arg(c.percent, 0, 'f', 1));
    ASSERT_GE(surchargeAt, 1) << texts.join("\n").toStdString();
    EXPECT_EQ(texts.value(surchargeAt - 1), QLatin1String(c.surcharge));
  }
}

TEST_F(CanvasReceiptTest, TipSuggestionsFollowTheThreshold) {
  TipsSetting tips = *data->tipsSetting;
  Order order = *openOrder();
  order.subtotalAmount = 15;
  order.totalTaxAmount = 0;
  const QList<CanvasTipSuggestion> amounts = PrintUtils::populateTips(order, tips);
  ASSERT_EQ(amounts.size(), 1);
  EXPECT_FALSE(amounts[0].percentage);
  EXPECT_DOUBLE_EQ(amounts[0].tip, 2.0);
  order.subtotalAmount = 25;
  const QList<CanvasTipSuggestion> percentages = PrintUtils::populateTips(order, tips);
  ASSERT_EQ(percentages.size(), 2);
  EXPECT_DOUBLE_EQ(percentages[0].tip, 3.75);
}

TEST_F(CanvasReceiptTest, KitchenTicketOnItsOwnPaper) {
  EXPECT_TRUE(LocalStorage::setReceiptPaperSize(QStringLiteral("80mm")));
  Order order = *openOrder();
  order.orderType = QStringLiteral("to go");
  order.tableName.reset();
  const CanvasDrawing ticket = PrintUtils::drawKitchenReceipt(order, *data->printers.first());
  const QStringList texts = textsOf(ticket);
  EXPECT_TRUE(texts.contains(QStringLiteral("dineIn : (3)")));
  EXPECT_FALSE(texts.contains(QStringLiteral("$12.00")));  // no line prices
  EXPECT_TRUE(texts.contains(QStringLiteral("Extra Egg x2 $1.50")));
  const QImage png = decodePng(finish(PrintUtils::generateKitchenReceipt(order, *data->printers.first())));
  EXPECT_EQ(png.width(), 370);

  order.lastModified.reset();
  EXPECT_THROW(PrintUtils::drawKitchenReceipt(order, *data->printers.first()), CanvasReceiptError);
}

TEST_F(CanvasReceiptTest, CardReceiptScalesAndBlocks) {
  CcTransactionResponse sale;
  sale.invoiceNumber = QStringLiteral("1042");
  sale.cardNum = QStringLiteral("4111111111114242");  // a server that sends the whole number
  sale.status = QStringLiteral("Approved");
  sale.saleAmount = 20;
  sale.totalAmount = 20;
  sale.transactionTime = DateTime::fromFields(2024, 5, 14, 9, 5);
  data = storeData(false);
  const std::optional<CanvasDrawing> desk = finish(PrintUtils::drawCCTransactionReceipt(sale, context("80mm")));
  ASSERT_TRUE(desk);
  const QStringList texts = textsOf(*desk);
  EXPECT_TRUE(texts.contains(QStringLiteral("5/14/24 09:05 AM")));
  EXPECT_TRUE(texts.contains(QStringLiteral("XXXX4242")));
  for (const QString& text : texts) EXPECT_FALSE(text.contains(QLatin1String("411111"))) << text.toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("________________")), 2);  // unadjusted, not batch-closed
  EXPECT_TRUE(texts.contains(QStringLiteral("(Merchant Copy)")));
  EXPECT_EQ(find(*desk, QStringLiteral("Amount"))->pixelSize, 27);  // 9 × 3

  const std::optional<CanvasDrawing> hand = finish(PrintUtils::drawCCTransactionReceipt(sale, context("sunmiHandPos")));
  ASSERT_TRUE(hand);
  EXPECT_EQ(find(*hand, QStringLiteral("Amount"))->pixelSize, 6);  // 9 × 0.7
  EXPECT_EQ(decodePng(finish(PrintUtils::generateCCTransactionReceipt(sale, context("sunmiHandPos")))).width(), 420);

  sale.isBatchClosed = true;
  const std::optional<CanvasDrawing> closed = finish(PrintUtils::drawCCTransactionReceipt(sale, context("80mm")));
  EXPECT_TRUE(textsOf(*closed).contains(QStringLiteral("$20.00")));
  EXPECT_FALSE(textsOf(*closed).contains(QStringLiteral("________________")));

  CcTransactionResponse ebt = sale;
  ebt.transactionType = QStringLiteral("ebt");
  ebt.cardType = QStringLiteral("food");
  ebt.ebtFoodBalance = 12;
  const QStringList ebtTexts = textsOf(*finish(PrintUtils::drawCCTransactionReceipt(ebt, context("80mm"))));
  EXPECT_TRUE(ebtTexts.contains(QStringLiteral("EBT Food Stamp Balance: $12.00")));
  EXPECT_FALSE(ebtTexts.contains(QStringLiteral("(Merchant Copy)")));

  // A signature that is no picture fails; a store without a sales layout of type 1 gives no receipt.
  CcTransactionResponse signedSale = sale;
  signedSale.signature = QStringLiteral("bm90IGEgcGljdHVyZQ==");
  EXPECT_THROW(finish(PrintUtils::drawCCTransactionReceipt(signedSale, context("80mm"))), CanvasReceiptError);
  data->virtualReceipts = {};
  EXPECT_TRUE(finish(PrintUtils::generateCCTransactionReceipt(sale, context("80mm"))).isEmpty());
}

// Each drawing has its own scale and centring: drawings in a row or interleaved
// never change each other's picture.
TEST_F(CanvasReceiptTest, DrawingsNeverShareTheirScale) {
  CcTransactionResponse sale;
  sale.status = QStringLiteral("Approved");
  sale.saleAmount = 20;
  sale.totalAmount = 20;
  data = storeData(false);
  data->salesReceipt[0].showOrderTime = false;
  const Order order = *openOrder();
  const Printer printer = *data->printers.first();

  const QImage ticketAlone = decodePng(finish(PrintUtils::generateKitchenReceipt(order, printer)));
  const QImage deskAlone = decodePng(finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("80mm"))));
  // A card receipt at 3× and a hand-held receipt at 0.7× first.
  finish(PrintUtils::generateCCTransactionReceipt(sale, context("80mm")));
  EXPECT_EQ(decodePng(finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("80mm")))), deskAlone);
  finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("sunmiHandPos")));
  EXPECT_EQ(decodePng(finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("80mm")))), deskAlone);
  EXPECT_EQ(decodePng(finish(PrintUtils::generateKitchenReceipt(order, printer))), ticketAlone);

  // Two drawings at once with different scales.
  CanvasDrawing big(300, 3.0, 1.0);
  CanvasDrawing small(300, 0.7, 0.9);
  big.drawCenterText(QStringLiteral("Total"), 0, 20);
  small.drawCenterText(QStringLiteral("Total"), 0, 20);
  big.drawCenterText(QStringLiteral("Paid"), 0, 20);
  small.drawCenterText(QStringLiteral("Paid"), 0, 20);
  EXPECT_EQ(find(big, QStringLiteral("Paid"))->pixelSize, 60);
  EXPECT_EQ(find(small, QStringLiteral("Paid"))->pixelSize, 14);
  CanvasDrawing smallAlone(300, 0.7, 0.9);
  smallAlone.drawCenterText(QStringLiteral("Total"), 0, 20);
  smallAlone.drawCenterText(QStringLiteral("Paid"), 0, 20);
  EXPECT_DOUBLE_EQ(small.cursorY, smallAlone.cursorY);
  EXPECT_EQ(small.finishPng(), smallAlone.finishPng());
  EXPECT_DOUBLE_EQ(small.cursorY, 0);
}

TEST_F(CanvasReceiptTest, LogoIsLoadedOnceAndHalvesTheWidth) {
  data->company = Company::fromJson(Json::parse(R"({"id": "c1", "imageID": 5})"));
  data->images = {Image::fromJson(Json::parse(R"({"id": 5, "imageUrl": "http://127.0.0.1:1/logo.png"})"))};
  data->salesReceipt[0].showLogo = true;
  QImage logo(800, 200, QImage::Format_RGB32);
  logo.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  int loads = 0;
  PrintUtils::setLogoLoader([&](QString url) -> QCoro::Task<std::optional<QByteArray>> {
    ++loads;
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:1/logo.png"));
    co_return png;
  });
  const QImage first = decodePng(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))));
  finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  EXPECT_EQ(loads, 1);
  // 576 wide paper: a logo of 288 × 72 at the top, centred.
  EXPECT_LT(qGray(first.pixel(288, 36)), 64);
  EXPECT_GT(qGray(first.pixel(100, 36)), 192);
  PrintUtils::clearCachedLogo();
  PrintUtils::setLogoLoader([&](QString) -> QCoro::Task<std::optional<QByteArray>> {
    ++loads;
    co_return std::nullopt;  // not status 200: no logo, nothing kept
  });
  finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  EXPECT_EQ(loads, 3);
}

// The logo from a real web server: status 200 gives the picture, another status no logo
// (the receipt still prints), a server that cannot be reached fails the drawing.
TEST_F(CanvasReceiptTest, LogoIsDownloadedOverHttp) {
  QImage logo(100, 40, QImage::Format_RGB32);
  logo.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  httplib::Server server;
  int requests = 0;
  server.Get("/logo.png", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(png.toStdString(), "image/png");
  });
  server.Get("/gone.png", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.status = 404;
  });
  const int port = server.bind_to_any_port("127.0.0.134");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  data->company = Company::fromJson(Json::parse(R"({"id": "c1", "imageID": 5})"));
  data->salesReceipt[0].showLogo = true;
  auto withLogoAt = [&](const QString& path) {
    data->images = {Image::fromJson(Json{{"id", 5}, {"imageUrl", QStringLiteral("http://127.0.0.134:%1%2")
                                                                      .arg(port)
                                                                      .arg(path)
                                                                      .toStdString()}})};
    PrintUtils::clearCachedLogo();
  };

  withLogoAt(QStringLiteral("/logo.png"));
  const QImage drawn = decodePng(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))));
  EXPECT_LT(qGray(drawn.pixel(288, 20)), 64);  // 100 × 40, centred on the 576 paper

  withLogoAt(QStringLiteral("/gone.png"));
  const QImage plain = decodePng(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))));
  EXPECT_EQ(plain.height(), drawn.height() - 40 - 20);  // no logo, no gap under it
  EXPECT_EQ(requests, 2);

  server.stop();
  thread.join();
  withLogoAt(QStringLiteral("/logo.png"));
  EXPECT_THROW(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))),
               CanvasReceiptError);
}
