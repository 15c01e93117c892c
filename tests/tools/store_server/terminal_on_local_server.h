#pragma once

// A terminal's own clients on a local store server of their own: the store's address, company,
// branch and event key stored as the start-up script stores them, under this device id.

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "local_storage/local_storage.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "store_server_test_support.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

namespace store_server_test {

class TerminalOnLocalServer : public TempStoreTestBase {
 protected:
  // The demo store's branch.
  static constexpr const char* kBranch = "d3a0b4a9c7e14f28b5d6a3e9c2f18b47";

  explicit TerminalOnLocalServer(QString device = QStringLiteral("pos-B")) : _device(std::move(device)) {}

  void SetUp() override {
    TempStoreTestBase::SetUp();
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<LocalServer>(data.path());
    SpUtil::getInstance();
    ASSERT_TRUE(LocalStorage::setServerIp(server->host()));
    ASSERT_TRUE(LocalStorage::setCompanyId(server->server->companyId()));
    ASSERT_TRUE(LocalStorage::setBranchId(QString::fromLatin1(kBranch)));
    ASSERT_TRUE(LocalStorage::setDeviceId(_device));
    ASSERT_TRUE(StoreEventCipher::storeKey(server->server->eventKeyText()));
    UdpEventManager::resetForTesting();
  }
  void TearDown() override {
    UdpEventManager::resetForTesting();
    server.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }

  QTemporaryDir data;
  std::unique_ptr<LocalServer> server;

 private:
  QString _device;
};

}  // namespace store_server_test
