/*
 * Checks the two channels between MagtekService and the native reader code: calls that go out with
 * their arguments, and events that come in to a listener. Both channels are replaced by fakes
 * before each test, one recording calls and giving scripted answers, the other pushing events. The
 * service is used through static functions, so its listener and the installed channels would
 * outlast a test unless they are taken out afterwards.
 */
#include "services/magtek_service/magtek_service.h"

#include <gtest/gtest.h>

#include "platform/fake_device_channel.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class MagtekServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    // The test keeps its own shared pointers, so it can script answers, read the calls and push
    // events while the fakes are installed.
    reader = std::make_shared<FakeDeviceChannel>(MagtekService::kChannel);
    events = std::make_shared<FakeDeviceChannel>(MagtekService::kEventChannel);
    DeviceChannel::install(reader);
    DeviceChannel::install(events);
  }
  void TearDown() override {
    // The listeners in these tests hold references to local variables, so none may stay registered
    // once its test is over.
    MagtekService::stopListeningToEvents();
    DeviceChannel::uninstall(MagtekService::kChannel);
    DeviceChannel::uninstall(MagtekService::kEventChannel);
    HttpTestBase::TearDown();
  }
  std::shared_ptr<FakeDeviceChannel> reader;
  std::shared_ptr<FakeDeviceChannel> events;
};

TEST_F(MagtekServiceTest, ReaderCallsGoToTheChannelWithTheirArguments) {
  // Answers by method name. isConnected alone gives false, which shows that the answer is passed
  // on and not assumed to be true.
  reader->answer = [](const FakeDeviceChannel::Call& call) -> Json {
    if (call.method == "getDeviceList")
      return Json::array({Json{{"name", "Reader A"}, {"macAddress", "00:11"}}, Json{{"name", "B"}, {"macAddress", "22"}}});
    if (call.method == "isConnected") return false;
    return true;
  };
  EXPECT_TRUE(run(MagtekService::connect({.name = "Reader A", .macAddress = "00:11"})));
  EXPECT_TRUE(run(MagtekService::disconnect()));
  EXPECT_FALSE(run(MagtekService::isConnected()));
  const QList<MagtekDevice> devices = run(MagtekService::getDeviceList());
  EXPECT_EQ(devices, (QList<MagtekDevice>{{"Reader A", "00:11"}, {"B", "22"}}));
  run(MagtekService::cancelTransaction());

  // The recorded calls are read by index below, so their number is settled first; the order is the
  // one in which they were made above.
  ASSERT_EQ(reader->calls.size(), 5);
  const QStringList methods = {"connect", "disconnect", "isConnected", "getDeviceList", "cancelTransaction"};
  for (int i = 0; i < methods.size(); ++i) {
    SCOPED_TRACE(methods[i].toStdString());
    EXPECT_EQ(reader->calls[i].method, methods[i]);
  }
  // The device is wrapped in an object under the key "device" and not sent as the bare arguments.
  EXPECT_EQ(reader->calls[0].arguments, (Json{{"device", {{"name", "Reader A"}, {"macAddress", "00:11"}}}}));

  // A null JSON value is an answer without content. It is read as "no" or "none" and raises
  // nothing, unlike the channel that is not there at all in the next test.
  reader->answer = [](const FakeDeviceChannel::Call&) { return Json(); };
  EXPECT_TRUE(run(MagtekService::getDeviceList()).isEmpty()) << "no answer is an empty list";
  EXPECT_FALSE(run(MagtekService::connect({.name = "A", .macAddress = "1"}))) << "no answer is not connected";
}

TEST_F(MagtekServiceTest, WithoutTheNativeSideCallsFail) {
  // SetUp has installed the fake, so it is removed again. A missing channel must raise an error,
  // because false or an empty list would look like a reader that is merely not connected.
  DeviceChannel::uninstall(MagtekService::kChannel);
  EXPECT_THROW(run(MagtekService::isConnected()), DeviceChannelError);
  EXPECT_THROW(run(MagtekService::getDeviceList()), DeviceChannelError);
}

TEST_F(MagtekServiceTest, ReaderEventsReachTheLatestListenerOnly) {
  QList<MagtekEvent> first, second;
  MagtekService::listenToEvents([&](const MagtekEvent& e) { first.append(e); });
  events->push(Json{{"eventType", "0"}, {"data", "connected"}});
  // A second listener takes the place of the first and is not added to it: the event pushed before
  // goes only to first, the one after only to second.
  MagtekService::listenToEvents([&](const MagtekEvent& e) { second.append(e); });
  events->push(Json{{"eventType", "1"}, {"data", "card inserted"}});
  // An event that is no map must be skipped without an exception and without a call of the
  // listener.
  events->push(Json("not a map"));
  events->push(Json{{"eventType", "2"}});  // no data: dropped
  EXPECT_EQ(first, (QList<MagtekEvent>{{"0", "connected"}}));
  EXPECT_EQ(second, (QList<MagtekEvent>{{"1", "card inserted"}}));
  EXPECT_TRUE(MagtekService::isListening());

  // After the stop, the pushed event must leave second at its one entry.
  MagtekService::stopListeningToEvents();
  events->push(Json{{"eventType", "0"}, {"data", "disconnected"}});
  EXPECT_EQ(second.size(), 1);
  EXPECT_FALSE(MagtekService::isListening());
}

}  // namespace
