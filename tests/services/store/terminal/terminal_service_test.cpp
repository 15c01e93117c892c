#include "services/store/terminal/terminal_service.h"

#include <gtest/gtest.h>

#include "platform/analytics_sink.h"
#include "services/http/http_test_base.h"
#include "services/store/notification/notification_service.h"
#include "support/wait_for.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

class TerminalServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    AnalyticsSink::install(&analytics);
    TerminalService::defineProviders();
  }
  void TearDown() override {
    Providers::reset();
    AnalyticsSink::install(nullptr);
    HttpTestBase::TearDown();
  }
  void name(const char* text) {
    server->clearScripts();
    server->reply("GET", "/api/data/terminal", FakeReply::text(text));
  }

  RecordingAnalyticsSink analytics;
};

TEST_F(TerminalServiceTest, AFirstStartRegistersAndToastsTheNewName) {
  name("Bar 2");
  const auto service = TerminalService::read();
  ASSERT_TRUE(waitFor([&] { return service->isBuilt(); }));
  EXPECT_EQ(service->state(), "Bar 2");
  EXPECT_EQ(LocalStorage::terminalName(), "Bar 2");
  EXPECT_EQ(only("GET", "/api/data/terminal").query("computer_name"), "pos-1");
  EXPECT_EQ(alerts.toasts, QList<QString>{"Set terminal successful"});
  EXPECT_EQ(alerts.centred, QList<bool>{true});
}

TEST_F(TerminalServiceTest, RegisteringAgainToastsOnlyAChangeOrWhenAsked) {
  EXPECT_TRUE(LocalStorage::setTerminalName("Bar 2"));
  const auto service = TerminalService::read();
  ASSERT_TRUE(waitFor([&] { return service->isBuilt(); }));
  EXPECT_TRUE(server->requests().isEmpty()) << "a stored name is not fetched at start";

  const struct {
    const char* name;
    const char* answer;
    bool ask;
    int toasts;
  } rows[] = {{"same name", "Bar 2", false, 0}, {"same name, asked", "Bar 2", true, 1}, {"renamed", "Bar 3", false, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    name(row.answer);
    alerts.toasts.clear();
    EXPECT_TRUE(run(service->registerTerminal(false, row.ask)));
    EXPECT_EQ(alerts.toasts.size(), row.toasts);
    EXPECT_EQ(service->state(), row.answer);
  }

  // An unattached service stores the name only.
  name("Bar 4");
  TerminalService page;
  EXPECT_TRUE(run(page.registerTerminal()));
  EXPECT_EQ(LocalStorage::terminalName(), "Bar 4");
  EXPECT_EQ(page.state(), "");
  EXPECT_EQ(service->state(), "Bar 3");
}

// A dropped connection and a refusal alike leave the terminal without a name: the text of a
// refusal is never taken for the name.
TEST_F(TerminalServiceTest, AFailedFetchKeepsTheNameAndIsReported) {
  const struct {
    const char* name;
    FakeReply reply;
  } rows[] = {{"dropped", FakeReply::dropped()},
              {"not found", FakeReply::text("No terminal of that computer", 404)},
              {"server error", FakeReply::text("Internal error", 500)}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Providers::reset();
    TerminalService::defineProviders();
    analytics.errors.clear();
    server->clearScripts();
    server->reply("GET", "/api/data/terminal", row.reply);
    const auto service = TerminalService::read();
    ASSERT_TRUE(waitFor([&] { return service->isBuilt(); }));
    EXPECT_EQ(service->state(), "");
    EXPECT_EQ(LocalStorage::terminalName(), "");
    settle(50);
    ASSERT_EQ(analytics.errors.size(), 1);
    EXPECT_TRUE(analytics.errors[0].endsWith("Register Terminal Failed - terminalName: pos-1"))
        << analytics.errors[0].toStdString();
  }
}

TEST_F(TerminalServiceTest, RenameAndTheStoresTerminals) {
  EXPECT_TRUE(LocalStorage::setTerminalName("Bar 2"));
  server->reply("PUT", "/v2/data/terminal", FakeReply::empty(200));
  server->reply("GET", "/v2/data/terminals",
                FakeReply::json(Json::array({{{"computerName", "pos-1"}, {"terminalName", "Bar 2"}}})));
  TerminalService service;
  EXPECT_TRUE(run(service.setTerminalName("Patio")));
  EXPECT_EQ(only("PUT", "/v2/data/terminal").json(), (Json{{"computerName", "pos-1"}, {"terminalName", "Patio"}}));
  const auto ids = Providers::read<FutureHolder<QList<Json>>>(TerminalService::terminalIdsProviderName);
  ASSERT_TRUE(waitFor([&] { return !ids->state().isLoading(); }));
  ASSERT_EQ(ids->state().value().size(), 1);
  Providers::read<FutureHolder<QList<Json>>>(TerminalService::terminalIdsProviderName);
  EXPECT_EQ(server->requests("GET", "/v2/data/terminals").size(), 1) << "asked once";
}

TEST_F(TerminalServiceTest, ACallForServiceGoesToTheChosenTerminals) {
  LocalStorage::notifierPOSs(std::nullopt);
  EXPECT_EQ(NotificationService::serviceCall("Water", "12").at("posIDs"), Json::array());
  LocalStorage::notifierPOSs(QStringList{"pos-7", "pos-8"});
  server->reply("POST", "/v2/notification", FakeReply::json(Json{{"id", "n-1"}}));
  EXPECT_EQ(run(NotificationService::sendNotificationToPOS("Water please", "12")), "n-1");
  const FakeRequest sent = only("POST", "/v2/notification");
  const Json expected = Json::parse(R"({"title": "Table 12", "description": "Water please", "orderID": null,
      "playSound": true, "posIDs": ["pos-7", "pos-8"], "notificationType": ""})");
  EXPECT_EQ(sent.json(), expected);
  std::vector<std::string> keys;
  const Json body = sent.json();
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"title", "description", "orderID", "playSound", "posIDs", "notificationType"}));
  EXPECT_FALSE(sent.hasHeader("pos_id"));

  server->clearScripts();
  server->reply("POST", "/v2/notification", FakeReply::text("No terminal", 400));
  EXPECT_EQ(run(NotificationService::sendNotificationToPOS("Water", "12")), "");
  EXPECT_EQ(alerts.toasts.last(), "No terminal");

  server->clearScripts();
  server->reply("POST", "/v2/notification", FakeReply::json(Json{{"error", 1}}, 400));
  EXPECT_THROW(run(NotificationService::sendNotificationToPOS("Water", "12")), std::runtime_error);
  EXPECT_FALSE(alerts.toasts.last().isEmpty());
}

TEST_F(TerminalServiceTest, NotificationsAreReadAndMarked) {
  server->reply("GET", "/v2/notification*", FakeReply::json(Json::array({{{"id", "n1"}, {"time", "2024-03-05T14:07:09Z"}}})));
  server->reply("PATCH", "/v2/notification/mark-read/n1", FakeReply::empty(200));
  EXPECT_EQ(run(NotificationService::getNotifications()).size(), 1);
  EXPECT_EQ(only("GET", "/v2/notification").query("is_read"), "false");
  EXPECT_TRUE(run(NotificationService::markNotificationRead("n1")));
}

}  // namespace
