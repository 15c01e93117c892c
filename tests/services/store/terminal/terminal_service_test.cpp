// The terminal's name and the store's terminals, and the calls for service between them, on a
// local store server: names given at the store as a terminal's settings give them.
#include "services/store/terminal/terminal_service.h"

#include <gtest/gtest.h>

#include "platform/analytics_sink.h"
#include "services/http/http_client.h"
#include "services/store/notification/notification_service.h"
#include "services/store/store_on_local_server.h"
#include "support/wait_for.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

// Checks how a terminal gets, keeps and changes its name, and how calls for service are sent, read
// and marked. Defining the providers and reading the service starts its build, which runs
// asynchronously, so the tests wait for isBuilt before they look at its state. A name lives in
// three places that are compared with each other: the store, LocalStorage and the service's state.
// Toasts and reported errors are caught by recorders and counted. Providers are shared by the
// whole process, so they are reset between builds and after each test.
class TerminalServiceTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    // A failed ASSERT in the base only leaves the base's SetUp, so the check stops this one from
    // going on without a server.
    if (HasFatalFailure()) return;
    AnalyticsSink::install(&analytics);
  }
  // The providers go first, while the sink and the server they may use still exist. The sink is
  // uninstalled before the analytics member it points to is destroyed.
  void TearDown() override {
    Providers::reset();
    AnalyticsSink::install(nullptr);
    StoreOnLocalServer::TearDown();
  }
  // The store names this terminal, as a manager's terminal settings do.
  void nameAtTheStore(const char* text) {
    // The device named in the body is this terminal, while the sender is pos-A, so the rename does
    // not pass through the service under test.
    const Answer a = server->call("PUT", "/v2/data/terminal", Json{{"computerName", kDevice}, {"terminalName", text}},
                                  QStringLiteral("pos-A"));
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
  }
  // Counts from the last clearRequests, or from the start of the test if there was none.
  QList<store_server::HttpCall> asked() const { return server->requests("GET", "/api/data/terminal"); }

  RecordingAnalyticsSink analytics;
};

TEST_F(TerminalServiceTest, AFirstStartRegistersAndToastsTheStoresName) {
  for (const char* given : {"", "Bar 2"}) {
    SCOPED_TRACE(*given ? "named at the store" : "not named yet");
    // Each pass has to look like a first start: without the reset the service built in the first
    // pass would be read again, and a name left in LocalStorage would keep it from asking the
    // store.
    Providers::reset();
    ASSERT_TRUE(LocalStorage::setTerminalName(QString()));
    alerts.toasts.clear();
    alerts.centred.clear();
    if (*given) nameAtTheStore(given);
    server->faults().clearRequests();
    TerminalService::defineProviders();
    const auto service = TerminalService::read();
    ASSERT_TRUE(waitFor([&] { return service->isBuilt(); }, 15000));
    // A terminal the store has no name for is known by its device id.
    const QString expected = *given ? QString::fromLatin1(given) : QString::fromLatin1(kDevice);
    EXPECT_EQ(service->state(), expected);
    EXPECT_EQ(LocalStorage::terminalName(), expected);
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].queryValue("computer_name"), QString::fromLatin1(kDevice));
    EXPECT_EQ(alerts.toasts, QList<QString>{"Set terminal successful"});
    // One flag for the one toast: it was shown centred.
    EXPECT_EQ(alerts.centred, QList<bool>{true});
  }
}

TEST_F(TerminalServiceTest, RegisteringAgainToastsOnlyAChangeOrWhenAsked) {
  nameAtTheStore("Bar 2");
  // Stored before the service is built, because the build decides by this name whether to ask the
  // store.
  EXPECT_TRUE(LocalStorage::setTerminalName("Bar 2"));
  TerminalService::defineProviders();
  const auto service = TerminalService::read();
  ASSERT_TRUE(waitFor([&] { return service->isBuilt(); }, 15000));
  EXPECT_TRUE(asked().isEmpty()) << "a stored name is not fetched at start";

  const struct {
    const char* name;
    const char* atTheStore;
    bool ask;
    // The rows run in order on one service. It holds Bar 2 through the first two, so only the
    // asked one toasts; the third finds Bar 3 in place of Bar 2 and toasts without being asked.
    int toasts;
  } rows[] = {{"same name", "Bar 2", false, 0}, {"same name, asked", "Bar 2", true, 1}, {"renamed", "Bar 3", false, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nameAtTheStore(row.atTheStore);
    alerts.toasts.clear();
    EXPECT_TRUE(run(service->registerTerminal(false, row.ask)));
    EXPECT_EQ(alerts.toasts.size(), row.toasts);
    EXPECT_EQ(service->state(), row.atTheStore);
  }

  // An unattached service stores the name only.
  nameAtTheStore("Bar 4");
  TerminalService page;
  EXPECT_TRUE(run(page.registerTerminal()));
  EXPECT_EQ(LocalStorage::terminalName(), "Bar 4");
  EXPECT_EQ(page.state(), "");
  // The shared service does not follow LocalStorage: it still has Bar 3 from the last row although
  // Bar 4 is now stored.
  EXPECT_EQ(service->state(), "Bar 3");
}

// A dropped connection and a refusal alike leave the terminal without a name: the text of a
// refusal is never taken for the name.
TEST_F(TerminalServiceTest, AFailedFetchKeepsTheNameAndIsReported) {
  const struct {
    const char* name;
    std::function<void(store_server::Faults&)> fault;
  } rows[] = {
      {"answer lost", [](store_server::Faults& f) { f.dropNext("GET", "/api/data/terminal"); }},
      {"not found", [](store_server::Faults& f) { f.refuseNext("GET", "/api/data/terminal", 404, "No terminal of that computer"); }},
      {"server error", [](store_server::Faults& f) { f.refuseNext("GET", "/api/data/terminal", 500, "Internal error"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Providers::reset();
    analytics.errors.clear();
    // Armed before the service is read, since the build itself sends the request that has to meet
    // the fault.
    row.fault(server->faults());
    TerminalService::defineProviders();
    const auto service = TerminalService::read();
    ASSERT_TRUE(waitFor([&] { return service->isBuilt(); }, 15000));
    EXPECT_EQ(service->state(), "");
    EXPECT_EQ(LocalStorage::terminalName(), "");
    // The error report is waited for separately, as isBuilt says nothing about it.
    ASSERT_TRUE(waitFor([&] { return !analytics.errors.isEmpty(); }, 15000));
    // Leaves time for a second report to turn up, so that the count of one below means something.
    settle(50);
    ASSERT_EQ(analytics.errors.size(), 1);
    // Only the end is compared, which leaves the start of the message free. The name it gives is
    // the device id, as no other name is known.
    EXPECT_TRUE(analytics.errors[0].endsWith("Register Terminal Failed - terminalName: pos-1"))
        << analytics.errors[0].toStdString();
    // A fault still pending would mean that the failure came from something else.
    EXPECT_EQ(server->faults().pending(), 0) << "the fault was met";
  }
}

TEST_F(TerminalServiceTest, RenameAndTheStoresTerminals) {
  EXPECT_TRUE(LocalStorage::setTerminalName("Bar 2"));
  // Another terminal of the store asked for its name before.
  ASSERT_EQ(server->call("GET", "/api/data/terminal?computer_name=pos-B", QByteArray(), QStringLiteral("pos-B")).status, 200);
  TerminalService::defineProviders();
  // A service made directly, as a page may have one; the providers are defined above for the list
  // of terminals.
  TerminalService service;
  EXPECT_TRUE(run(service.setTerminalName("Patio")));
  // With no such request value(0) gives an empty call, and parsing its body then throws and fails
  // the test.
  const store_server::HttpCall put = server->requests("PUT", "/v2/data/terminal").value(0);
  EXPECT_EQ(Json::parse(put.body.toStdString()), (Json{{"computerName", "pos-1"}, {"terminalName", "Patio"}}));
  // Read after the rename has finished, so the list already has Patio for pos-1.
  const auto ids = Providers::read<FutureHolder<QList<Json>>>(TerminalService::terminalIdsProviderName);
  ASSERT_TRUE(waitFor([&] { return !ids->state().isLoading(); }, 15000));
  QStringList listed;
  for (const Json& t : ids->state().value())
    listed.append(QString::fromStdString(t.value("computerName", "") + "=" + t.value("terminalName", "")));
  // The order in which the store lists its terminals is not part of the check.
  listed.sort();
  EXPECT_EQ(listed, QStringList({"pos-1=Patio", "pos-B=pos-B"})) << "the store's terminals, this one by its new name";
  // A second read has to find the list already loaded; the count of requests below shows that it
  // does not fetch again.
  Providers::read<FutureHolder<QList<Json>>>(TerminalService::terminalIdsProviderName);
  EXPECT_EQ(server->requests("GET", "/v2/data/terminals").size(), 1) << "asked once";
}

TEST_F(TerminalServiceTest, ACallForServiceGoesToTheChosenTerminals) {
  LocalStorage::notifierPOSs(std::nullopt);
  // With no terminals chosen posIDs is an empty array, neither null nor left out.
  EXPECT_EQ(NotificationService::serviceCall("Water", "12").at("posIDs"), Json::array());
  LocalStorage::notifierPOSs(QStringList{"pos-7", "pos-8"});
  const QString id = run(NotificationService::sendNotificationToPOS("Water please", "12"));
  EXPECT_FALSE(id.isEmpty());
  const QList<store_server::HttpCall> posted = server->requests("POST", "/v2/notification");
  ASSERT_EQ(posted.size(), 1);
  const Json body = Json::parse(posted[0].body.toStdString());
  // The table's number 12 becomes the title Table 12, and the fields without a value are still
  // sent: orderID as null, notificationType as an empty text.
  const Json expected = Json::parse(R"({"title": "Table 12", "description": "Water please", "orderID": null,
      "playSound": true, "posIDs": ["pos-7", "pos-8"], "notificationType": ""})");
  EXPECT_EQ(body, expected);
  // The order of the keys is checked too. Sorted by name they would begin with description, so
  // this also relies on Json keeping the order of insertion.
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"title", "description", "orderID", "playSound", "posIDs", "notificationType"}));
  // The receivers are named in the body only, not in a header.
  EXPECT_FALSE(posted[0].headers.contains("pos_id"));
  // The store keeps it for the terminals it names: pos-7 reads it, under the id it answered.
  const Answer unread = server->call("GET", "/v2/notification?is_read=false", QByteArray(), QStringLiteral("pos-7"));
  ASSERT_EQ(unread.status, 200);
  ASSERT_EQ(unread.json().size(), 1u);
  EXPECT_EQ(QString::fromStdString(unread.json()[0].value("id", "")), id);
  // pos-9 was not among the chosen terminals, so it has nothing to read.
  EXPECT_TRUE(server->call("GET", "/v2/notification?is_read=false", QByteArray(), QStringLiteral("pos-9")).json().empty());

  server->faults().refuseNext("POST", "/v2/notification", 400, QStringLiteral("No terminal"));
  // A refusal in plain text does not throw: the caller gets an empty id and the store's words are
  // shown as a toast.
  EXPECT_EQ(run(NotificationService::sendNotificationToPOS("Water", "12")), "");
  ASSERT_FALSE(alerts.toasts.isEmpty());
  EXPECT_EQ(alerts.toasts.last(), "No terminal");

  server->faults().refuseNext("POST", "/v2/notification", store_server::HttpAnswer::json(R"({"error": 1})", 400));
  // The same status with a JSON object for a body does throw, so a caller has to be ready for both
  // outcomes.
  EXPECT_THROW(run(NotificationService::sendNotificationToPOS("Water", "12")), std::runtime_error);
  EXPECT_FALSE(alerts.toasts.last().isEmpty());
}

TEST_F(TerminalServiceTest, NotificationsAreReadAndMarked) {
  // Another terminal calls this one.
  const Answer called = server->call("POST", "/v2/notification",
                                     Json{{"title", "Table 4"}, {"description", "Check please"}, {"posIDs", {kDevice}}},
                                     QStringLiteral("pos-A"));
  ASSERT_EQ(called.status, 200) << called.text().toStdString();
  const QString id = QString::fromStdString(called.json().value("id", ""));
  const QList<PosNotification::Ptr> got = run(NotificationService::getNotifications());
  ASSERT_EQ(got.size(), 1);
  ASSERT_EQ(server->requests("GET", "/v2/notification").size(), 1);
  // Called without an argument, getNotifications asks for the unread ones only.
  EXPECT_EQ(server->requests("GET", "/v2/notification")[0].queryValue("is_read"), "false");
  EXPECT_TRUE(run(NotificationService::markNotificationRead(id)));
  EXPECT_TRUE(run(NotificationService::getNotifications()).isEmpty()) << "read now";
  // Marking moves the notification from the unread list to the read one; it is not deleted.
  EXPECT_EQ(run(NotificationService::getNotifications(true)).size(), 1);
  // Either a false result or an exception counts as not marked, so the test does not fix which of
  // the two an unknown id gives.
  bool marked = true;
  try {
    marked = run(NotificationService::markNotificationRead("n-404"));
  } catch (const std::exception&) {
    marked = false;
  }
  EXPECT_FALSE(marked) << "the store has no such notification";
}

}  // namespace
