#pragma once

// What the print service tests share: a recording Sunmi printer and the fixture over the print
// store.
#include "services/print_service/print_service.h"

#include "models/store/data/data.h"
#include "platform/device_print_channel.h"
#include "platform/fake_device_channel.h"
#include "services/store/data/data_service.h"
#include "platform/system_printer.h"
#include "services/store/printer/print_store_fixture.h"
#include "support/wait_for.h"
#include "utils/json.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print_fixture;

// The built-in printer of a Sunmi device: keeps every picture it is handed.
class RecordingSunmi : public SunmiPlatform {
 public:
  QCoro::Task<DevicePrintReply> print(QString data) override;
  QStringList printed;
};

class PrintServiceTest : public PrintStoreTest {
 protected:
  PrintServiceTest();
  ~PrintServiceTest() override;
  void SetUp() override;
  void TearDown() override;

  static Json dineInSeats();
  static Order paidOrder();

  std::shared_ptr<RecordingSunmi> sunmi = std::make_shared<RecordingSunmi>();
};
