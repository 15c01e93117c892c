#pragma once

// A store service's tests on a local store server of their own: the store's address and this
// terminal's device id stored as the start-up stores them, and a request of another terminal (or
// of this one) sent as plain HTTP to set the store up.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/store_data/applied_store_data.h"
#include "models/company/branch.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "support/recorded_alerts.h"
#include "utils/async/providers.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

class StoreOnLocalServer : public TempStoreTestBase {
 protected:
  static constexpr const char* kDevice = "pos-1";
  // The demo store's branch, and the passcode of its manager ("Manager").
  static constexpr const char* kBranch = "d3a0b4a9c7e14f28b5d6a3e9c2f18b47";
  static constexpr const char* kManagerPasscode = "1234";

  void SetUp() override {
    TempStoreTestBase::SetUp();
    ASSERT_TRUE(data.isValid() && files.isValid());
    server = std::make_unique<store_server_test::LocalServer>(data.path(), store_server_test::testKey(), QString(), storeFile());
    SpUtil::getInstance();
    ASSERT_TRUE(LocalStorage::setServerIp(server->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QString::fromLatin1(kDevice)));
  }
  void TearDown() override {
    if (_storeLoaded) {
      DataService::resetForTesting();
      StoreDataCache::instance().clear();
      AppliedStoreData::apply(nullptr);
    }
    server.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
  // The store it serves (a file writeStore made in `files`); empty: the demo store.
  virtual QString storeFile() { return {}; }

  // The store's branch stored as the start-up script stores it, and the store's payload fetched
  // from the server and applied as a terminal's start applies it.
  bool loadStore() {
    const QString company = server->server->companyId(), branch = QString::fromLatin1(kBranch);
    if (!LocalStorage::setCompanyId(company) || !LocalStorage::setBranchId(branch) ||
        !LocalStorage::setBranch(Branch{.id = branch, .companyID = company, .name = QStringLiteral("Demo Noodle House")}))
      return false;
    if (!Providers::exists(DataService::providerName)) DataService::defineProvider();
    _storeLoaded = true;
    auto fetch = [](Branch b) -> QCoro::Task<bool> {
      const DataApi api;
      HttpResponse reply = co_await api.getPayloadReply(b);
      const std::shared_ptr<DataService> service = DataService::read();
      co_return co_await service->applyFetchedReply(std::move(reply));
    };
    return run(fetch(*LocalStorage::branch())) && DataService::storeData() != nullptr;
  }
  // A staff member signs in with a passcode of the store loaded (the StaffService provider
  // declared); false when the passcode names nobody.
  static bool signInWith(const QString& passcode) { return run(StaffService::read()->loginStaff(passcode)); }

  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return runTask(std::move(task));
  }
  static void run(QCoro::Task<>&& task) {
    auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
      co_await std::move(t);
      co_return true;
    };
    runTask(wrapped(std::move(task)));
  }
  // Runs the event loop for a while, so that a request nobody awaits would have gone out.
  static void settle(int ms = 150) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // A request of this terminal, without a body.
  store_server_test::Answer call(const QByteArray& method, const QString& path) const {
    return server->call(method, path, QByteArray(), QString::fromLatin1(kDevice));
  }

  QTemporaryDir data, files;
  std::unique_ptr<store_server_test::LocalServer> server;
  RecordedAlerts alerts;

 private:
  bool _storeLoaded = false;
};
