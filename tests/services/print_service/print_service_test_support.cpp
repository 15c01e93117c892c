/*
 * Puts the recording Sunmi printer and the store's answer for counted prints in place around each
 * test, and builds the sample paid order.
 */
#include "print_service_test_support.h"

QCoro::Task<DevicePrintReply> RecordingSunmi::print(QString data) {
  printed.append(data);
  co_return DevicePrintReply{};
}

PrintServiceTest::PrintServiceTest() = default;
PrintServiceTest::~PrintServiceTest() = default;

void PrintServiceTest::SetUp() {
  PrintStoreTest::SetUp();
  server->reply("POST", "/v2/order/print", FakeReply::empty(200), FakeStoreServer::kApiPort);
  SunmiPlatform::setInstance(sunmi);
}

void PrintServiceTest::TearDown() {
  SunmiPlatform::setInstance(nullptr);
  // Also drops a FilePrinter that a test installed, whose temporary folder is gone by now.
  SystemPrinter::install(nullptr);
  PrintStoreTest::TearDown();
}

Json PrintServiceTest::dineInSeats() {
  return Json::array({seat(1, Json::array({line("l1", 1, 1), line("l3", 3, 1)}))});
}

Order PrintServiceTest::paidOrder() { return orderOf(dineInSeats(), "stay", "paid"); }
