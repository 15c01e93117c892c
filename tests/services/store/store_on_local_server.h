#pragma once

// A store service's tests on a local store server of their own: the store's address and this
// terminal's device id stored as the start-up stores them, and a request of another terminal (or
// of this one) sent as plain HTTP to set the store up.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "local_storage/local_storage.h"
#include "support/recorded_alerts.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

class StoreOnLocalServer : public TempStoreTestBase {
 protected:
  static constexpr const char* kDevice = "pos-1";

  void SetUp() override {
    TempStoreTestBase::SetUp();
    ASSERT_TRUE(data.isValid() && files.isValid());
    server = std::make_unique<store_server_test::LocalServer>(data.path(), store_server_test::testKey(), QString(), storeFile());
    SpUtil::getInstance();
    ASSERT_TRUE(LocalStorage::setServerIp(server->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QString::fromLatin1(kDevice)));
  }
  void TearDown() override {
    server.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
  // The store it serves (a file writeStore made in `files`); empty: the demo store.
  virtual QString storeFile() { return {}; }

  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return runTask(std::move(task));
  }
  // A request of this terminal, without a body.
  store_server_test::Answer call(const QByteArray& method, const QString& path) const {
    return server->call(method, path, QByteArray(), QString::fromLatin1(kDevice));
  }

  QTemporaryDir data, files;
  std::unique_ptr<store_server_test::LocalServer> server;
  RecordedAlerts alerts;
};
