/*
 * Checks how a terminal registers itself with the cloud service and reads back its branch's
 * devices, with a fake cloud server giving the replies. The fixture writes the terminal's identity
 * to local storage and the application object, and the service's calls build their requests from
 * there. Tests queue a reply, run the call to its end, then compare the recorded request or the
 * returned value. A failed registration gives false and a failed listing gives an empty list, in
 * both cases without an alert.
 */
#include "services/ostrel_service/ostrel_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/network_info.h"
#include "services/cloud_service/cloud_test_base.h"
#include "services/device_info_service/device_info_service.h"
#include "utils/json.h"

namespace {

class OstrelServiceTest : public CloudTestBase {
 protected:
  void SetUp() override {
    CloudTestBase::SetUp();
    _oldVersion = QCoreApplication::applicationVersion();
    // The version belongs to the whole process, so the old one is saved first and TearDown
    // restores it.
    QCoreApplication::setApplicationVersion("3.4.5");
    EXPECT_TRUE(LocalStorage::setTerminalName("Bar 2"));
    EXPECT_TRUE(LocalStorage::setDeviceId("dev-9"));
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    // An empty interface list keeps the result independent of the machine running the tests: the
    // MAC address then reads N/A, and the IP address can come only from storage.
    NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{}));
  }
  void TearDown() override {
    NetworkInfoSource::install(nullptr);
    QCoreApplication::setApplicationVersion(_oldVersion);
    CloudTestBase::TearDown();
  }

  static inline const QString kRegister = QStringLiteral("/ostrel-service/pos/device-info");

 private:
  QString _oldVersion;
};

TEST_F(OstrelServiceTest, RegistrationBodyAndHeaders) {
  // With no network interface on offer, this stored address is the one the body reports.
  EXPECT_TRUE(LocalStorage::setDeviceIP("127.0.0.44"));
  cloud->reply("POST", kRegister, FakeReply::json(Json{{"code", 0}}));
  EXPECT_TRUE(run(OstrelService::registerDevice()));

  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.path, kRegister);
  const Json expected{{"companyId", "c1"},
                      {"branchId", "b1"},
                      {"macAddress", "N/A"},
                      {"productType", "POS"},
                      {"terminalName", "Bar 2"},
                      {"deviceId", "dev-9"},
                      {"version", "3.4.5"},
                      {"osVersion", DeviceInfoService::getOsVersion().toStdString()},
                      {"ipAddress", "127.0.0.44"},
                      {"lastUpdate", nullptr}};
  const Json body = sent.json();
  // The comparison covers lastUpdate as well, which must be sent as an explicit null and not left
  // out.
  EXPECT_EQ(body, expected);
  EXPECT_EQ(body.size(), 10u);
  // If the keys were sorted, branchId would come first, so this one key is enough to show that the
  // order is kept.
  EXPECT_EQ(body.begin().key(), "companyId");  // keys in the order written
  EXPECT_EQ(sent.header("content-type"), "application/json");
  EXPECT_EQ(sent.header("device_type"), "Service");
  EXPECT_EQ(sent.header("company_id"), "c1");
  EXPECT_EQ(sent.header("branch_id"), "b1");
  EXPECT_FALSE(sent.hasHeader("pos_id"));
}

TEST_F(OstrelServiceTest, ProductTypeAndAddressFallbacks) {
  // Modes match by exact case: pos gives POS, while the upper-case POS falls through to Unknown
  // Product, as does an empty mode.
  const QList<std::pair<QString, QString>> modes{{"kiosk", "Kiosk"},
                                                 {"handpos", "ZeviDIR"},
                                                 {"tablet_order", "Tablet Order"},
                                                 {"pos", "POS"},
                                                 {"", "Unknown Product"},
                                                 {"POS", "Unknown Product"}};
  for (const auto& [mode, product] : modes) {
    SCOPED_TRACE(mode.toStdString());
    // The mode is changed between calls without a restart, so thisDevice has to read it afresh
    // each time.
    EXPECT_TRUE(LocalStorage::setPosMode(mode));
    const DeviceInfo::Ptr info = run(OstrelService::thisDevice());
    EXPECT_EQ(info->productType, product);
    EXPECT_EQ(info->ipAddress, QStringLiteral("N/A"));  // no address found
    EXPECT_EQ(info->macAddress, QStringLiteral("N/A"));
  }
}

TEST_F(OstrelServiceTest, OnlyStatus200WithTheNumberZeroRegisters) {
  struct Case {
    const char* name;
    FakeReply reply;
  };
  // Each reply breaks one condition or more. The 201 carries a good code and is still refused, and
  // the text 0 does not pass for the number 0, so status and code must both match exactly.
  const QList<Case> refused{
      {"code as the text 0", FakeReply::json(Json{{"code", "0"}})},
      {"code 1", FakeReply::json(Json{{"code", 1}, {"message", "refused"}})},
      {"201", FakeReply::json(Json{{"code", 0}}, 201)},
      {"400 with errors", FakeReply::json(Json{{"code", 0}, {"errors", Json::array({"bad"})}}, 400)},
      {"500", FakeReply::text("down", 500)},
      {"not JSON", FakeReply::text("ok")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    cloud->replyOnce("POST", kRegister, c.reply);
    EXPECT_FALSE(run(OstrelService::registerDevice()));
  }
  // An alert or a log upload could start after the call has returned, so the test waits a little
  // before checking that there was none.
  settle(50);
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests().isEmpty());  // nothing reaches the store server's log
}

TEST_F(OstrelServiceTest, RegistrationFailuresGiveFalse) {
  // A stall past the deadline.
  HttpClient::setDefaultDeadlineMs(300);
  // The reply itself would count as a success. It is due after 2000 ms, so the 300 ms deadline has
  // to end the call first.
  cloud->replyOnce("POST", kRegister, FakeReply::json(Json{{"code", 0}}).after(2000));
  EXPECT_FALSE(run(OstrelService::registerDevice()));

  // An untrusted certificate, then no server at all.
  trustCloud(false);
  EXPECT_FALSE(run(OstrelService::registerDevice()));
  trustCloud(true);
  // Destroying the fake leaves nothing to answer, which must also end in plain false and an empty
  // list, not in an exception.
  cloud.reset();
  EXPECT_FALSE(run(OstrelService::registerDevice()));
  EXPECT_TRUE(run(OstrelService::getDevices()).isEmpty());
  // Later code, TearDown included, finds a server object here again and not a null pointer.
  cloud = std::make_unique<FakeCloudServer>();
  EXPECT_TRUE(alerts.none());
}

TEST_F(OstrelServiceTest, DeviceList) {
  // The space and the slash test the escaping: the path carries b%201%2Fx, as a bare slash would
  // split the id into two segments, while the branch_id header carries the id unescaped.
  storeBranch("b 1/x", "c1");
  const Json devices = Json::array(
      {Json{{"companyId", "c1"}, {"branchId", "b 1/x"}, {"macAddress", "N/A"}, {"productType", "POS"},
            {"terminalName", "T1"}, {"deviceId", "d1"}, {"version", "1.0"}, {"osVersion", "Linux"},
            {"ipAddress", "127.0.0.5"}, {"lastUpdate", "2024-05-01T10:00:00.000Z"}},
       Json{{"deviceId", "d2"}, {"productType", "Kiosk"}}});
  cloud->reply("GET", "/ostrel-service/pos/device-info/b%201%2Fx", FakeReply::json(Json{{"code", 0}, {"data", devices}}));

  const QList<DeviceInfo::Ptr> got = run(OstrelService::getDevices());
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0]->terminalName, QStringLiteral("T1"));
  ASSERT_TRUE(got[0]->lastUpdate);
  EXPECT_EQ(*got[0]->lastUpdate, DateTime::fromFields(2024, 5, 1, 10, 0, 0, 0, 0, true));
  EXPECT_EQ(got[1]->deviceId, QStringLiteral("d2"));
  // The second record has only two fields. The missing time stays unset and does not make the
  // record fail.
  EXPECT_FALSE(got[1]->lastUpdate);

  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.header("company_id"), "c1");
  EXPECT_EQ(sent.header("branch_id"), "b 1/x");
  EXPECT_EQ(sent.header("content-type"), "application/json");
  EXPECT_FALSE(sent.hasHeader("device_type"));
}

TEST_F(OstrelServiceTest, DeviceListFailuresGiveAnEmptyList) {
  const QString path = "/ostrel-service/pos/device-info/b1";
  // One record whose deviceId is a number is enough to fail the read, even with code 0.
  const QList<std::pair<const char*, FakeReply>> cases{
      {"404", FakeReply::text("not here", 404)},
      {"code as text", FakeReply::json(Json{{"code", "0"}, {"data", Json::array()}})},
      {"code 2", FakeReply::json(Json{{"code", 2}, {"message", "no"}})},
      {"a record that does not read", FakeReply::json(Json{{"code", 0}, {"data", Json::array({Json{{"deviceId", 3}}})}})},
      {"500", FakeReply::text("down", 500)},
  };
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    cloud->replyOnce("GET", path, reply);
    EXPECT_TRUE(run(OstrelService::getDevices()).isEmpty());
  }
  // Five cases leave five requests, so no failure is retried.
  EXPECT_EQ(cloud->requests().size(), cases.size());
  settle(50);
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests().isEmpty());
}

}  // namespace
