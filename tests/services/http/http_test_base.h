#pragma once

#include "support/run_task.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <QThread>
#include <functional>
#include <memory>
#include <ostream>

#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "utils/alert_sink.h"
#include "support/fake_store_server.h"
#include "support/recorded_alerts.h"
#include "utils/flavor_utils.h"
#include "utils/temp_store_test_base.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// One call and the request it must make.
struct Wire {
  const char* name;
  std::function<void()> call;
  QByteArray method;
  QString path;
  QByteArray query;
  std::optional<Json> body;  // nullopt: no body
};

// Each test gets its own preferences, a fake store server stored as "serverIp", the device
// id "pos-1", a recording alert sink and a short request deadline.
class HttpTestBase : public TempStoreTestBase {
 protected:
  static constexpr qint64 kDeadlineMs = 1500;

  HttpTestBase();
  ~HttpTestBase() override;
  void SetUp() override;
  void TearDown() override;
  void forget() override;

  // Runs the task to its end in a nested event loop; its exception reaches the caller.
  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return runTask(std::move(task));
  }
  static void run(QCoro::Task<>&& task);

  // Runs the event loop for a while so that requests nobody awaits can go out and finish.
  static void settle(int ms = 150);

  // Answers every request on the API port with an order (scripts added later win).
  void answerWithOrder(const QString& id = QStringLiteral("o1"));

  // Runs every call and checks that it made exactly its one request. A template (on the store
  // server's type) so that only the files that call it compile the check, whose comparison and
  // printing of JSON trees cost every file that includes this header about a second otherwise.
  template <class Peer = FakeStoreServer>
  void checkWire(const QList<Wire>& wires) {
    checkWireOn<Peer>(*server, wires);
  }

  // The same against another fake peer (anything with clearRequests() and requests()).
  template <class Peer>
  static void checkWireOn(Peer& peer, const QList<Wire>& wires) {
    for (const Wire& w : wires) {
      SCOPED_TRACE(w.name);
      peer.clearRequests();
      try {
        w.call();
      } catch (const ApiError&) {
        // The scripted answer need not suit every operation; the request is what counts here.
      }
      const QList<FakeRequest> got = peer.requests();
      ASSERT_EQ(got.size(), 1);
      EXPECT_EQ(got[0].method, w.method);
      EXPECT_EQ(got[0].path, w.path);
      EXPECT_EQ(got[0].rawQuery, w.query);
      if (w.body) {
        EXPECT_EQ(got[0].json(), *w.body) << got[0].body.toStdString();
      } else {
        EXPECT_TRUE(got[0].body.isEmpty()) << got[0].body.toStdString();
      }
    }
  }

  // The one request of `method` to `path`; fails the test when there is not exactly one.
  FakeRequest only(const QByteArray& method, const QString& path) const;

  std::unique_ptr<FakeStoreServer> server;
  RecordedAlerts alerts;

 private:
  qint64 _oldDeadline = 0;
};
