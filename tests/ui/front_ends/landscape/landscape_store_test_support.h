#pragma once

// A landscape screen fixture moved onto the local store server (tools/store_server): the server on
// a loopback address of its own, serving the demo store (or a store of other settings), stored as
// this terminal's server address as the settings pages store it. The home page loads the store
// from it, and every request the screens make goes there; the fixture's own scripted peer must
// see none (checked at the end of each test), so that a screen that still asked it shows at once.
//
// The store's own fault hooks (local->faults(): refuseNext, delayNext, dropNext) give the
// failures a test needs; the staff sign in by the passcode pad, as a person does.
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/wait_for.h"
#include "tools/store_server/store_server_test_support.h"

template <class Fixture>
class OnLocalStore : public Fixture {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");

  void SetUp() override {
    Fixture::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(_data.isValid());
    const std::function<void(Json&)> change = storeChange();
    const QString store = change ? store_server_test::writeStore(_data.path(), change) : QString();
    local = std::make_unique<store_server_test::LocalServer>(_data.path() + QStringLiteral("/server"),
                                                             store_server_test::testKey(), QString(), store);
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void TearDown() override {
    if (this->server)
      for (const FakeRequest& r : this->server->requests())
        ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    Fixture::TearDown();
    local.reset();
  }
  // What the served store differs in from the demo store; empty: the demo store itself.
  virtual std::function<void(Json&)> storeChange() { return {}; }

  // A request of another terminal (or of this one) sent as plain HTTP, to set the store up as
  // that terminal would; the store's answer.
  store_server_test::Answer call(const QByteArray& method, const QString& path, const Json& body = Json(),
                                 const QString& device = QStringLiteral("pos-2")) const {
    return local->call(method, path, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()), device);
  }
  // The order of `id` as the store keeps it (an empty object when there is none).
  Json atTheStore(const QString& id) const { return local->order(id).value_or(Json::object()); }

  std::unique_ptr<store_server_test::LocalServer> local;

 private:
  QTemporaryDir _data;
};
