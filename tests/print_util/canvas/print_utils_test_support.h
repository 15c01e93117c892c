/*
 * Helpers and a fixture for tests that draw receipts on a canvas. finish() turns a coroutine into
 * a plain call by running the event loop, decodePng() and hasInk() judge a picture, and textsOf()
 * and find() read back what a canvas recorded. openOrder() and storeData() make the input, whose
 * ids match the name tables that CanvasReceiptTest::SetUp() stores. The fixture writes to
 * process-wide stores, so TearDown() must empty them again before the next test.
 */
#pragma once

// What the canvas receipt tests share: running a task to its end, reading the drawn images and
// texts, an open order, the store data and the fixture with the branch and its name tables.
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
  // The lambda captures nothing and takes its state as parameters: the coroutine can outlive the
  // lambda object, which dies at the end of this statement, and captured variables would be gone
  // when the task resumes.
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
  // The wrapper keeps the exception instead of letting it pass through the event loop, so it
  // reaches the test from here.
  if (error) std::rethrow_exception(error);
  if (!out) throw std::runtime_error("task did not finish");
  return std::move(*out);
}

// Input that is not a PNG gives a null image of width and height 0, for which hasInk() returns
// false.
inline QImage decodePng(const QString& base64) {
  QImage image;
  image.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "PNG");
  return image;
}

// qGray ignores alpha, so a fully transparent pixel stored as zero counts as ink.
inline bool hasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

inline QStringList textsOf(const CanvasDrawing& canvas) {
  QStringList out;
  for (const CanvasDrawing::DrawnText& t : canvas.drawnTexts()) out.append(t.text);
  return out;
}

// The whole text must match, blanks included, and the first of equal texts wins. The result is
// null when nothing matches and otherwise points into the list that drawnTexts() gives.
inline const CanvasDrawing::DrawnText* find(const CanvasDrawing& canvas, const QString& text) {
  for (const CanvasDrawing::DrawnText& t : canvas.drawnTexts())
    if (t.text == text) return &t;
  return nullptr;
}

inline LanguageNames names(std::initializer_list<std::pair<qint64, QString>> list) {
  LanguageNames out;
  for (const auto& [language, name] : list) out.insert(language, name);
  return out;
}

// Items 11 and 12 and modifier 21 have names in the fixture's tables, item 99 has none. Seat 2 is
// empty and d2 is a break line without an item. The amounts are set by hand: 40 plus 3.5 tax is
// 43.5, not the total of 50.
inline Order::Ptr openOrder() {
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
inline std::shared_ptr<Data> storeData(bool showTips = true) {
  // The ids form a chain: printer p1 names virtual receipt vr1, which names sales layout s1. An id
  // must change together with the field that refers to it.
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
  // Listed against their orderIndex, so code that takes the list as it comes would put language 2
  // first.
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

}  // namespace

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
    // A fatal failure in SetUp() makes googletest skip the test body.
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    NameTable items;
    // The name in language 1 has a blank at both ends, which lets a test see whether drawn text
    // was trimmed.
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
    // The loader goes before the cache, so nothing can fill the cache again from this test's
    // loader.
    PrintUtils::setLogoLoader({});
    PrintUtils::clearCachedLogo();
    TempStoreTestBase::TearDown();
  }
  CanvasContext context(const char* paper, const char* brand = "pax") {
    return CanvasContext{data, QString::fromLatin1(paper), QString::fromLatin1(brand)};
  }
  // googletest makes a new fixture object for each test, so a test may change this data before
  // calling context().
  std::shared_ptr<Data> data = storeData();
};
