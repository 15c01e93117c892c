/*
 * Drives the Sunmi card reader calls against a fake device channel and checks both what goes out
 * and what comes back. Each test awaits its coroutine through run, so the recorded calls are
 * complete when the expectations read them.
 */
#include "sunmi_card_reader/sunmi_card_reader.h"

#include <gtest/gtest.h>

#include "platform/fake_device_channel.h"
#include "support/run_task.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

// The reader is reached over its device channel only; no store server takes part.
class SunmiCardReaderTest : public TempStoreTestBase {
 protected:
  void TearDown() override {
    // The channel is installed under a static name, so a fake left behind could answer a later
    // test that expects no device.
    DeviceChannel::uninstall(MethodChannelSunmiCardReader::kChannel);
    TempStoreTestBase::TearDown();
  }
  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return runTask(std::move(task));
  }
};

TEST_F(SunmiCardReaderTest, VoidAndCaptureCallTheReaderAndAnswerItsText) {
  auto channel = std::make_shared<FakeDeviceChannel>(MethodChannelSunmiCardReader::kChannel);
  channel->answer = [](const FakeDeviceChannel::Call& call) -> Json {
    return call.method == "voidOrder" ? Json(R"({"responseCode":"501","msg":"batched"})")
                                      : Json(R"({"responseCode":"000","msg":""})");
  };
  DeviceChannel::install(channel);
  EXPECT_EQ(run(SunmiCardReader::voidOrder("u1", "TX-1")), R"({"responseCode":"501","msg":"batched"})");
  EXPECT_EQ(run(SunmiCardReader::platform().captureOrder("u2", "REF-2", 150)), R"({"responseCode":"000","msg":""})");
  // An assert rather than an expect, because the lines below index into calls and need both
  // entries.
  ASSERT_EQ(channel->calls.size(), 2);
  EXPECT_EQ(channel->calls[0].method, "voidOrder");
  EXPECT_EQ(channel->calls[0].arguments, (Json{{"uuid", "u1"}, {"orderNumber", "TX-1"}}));
  EXPECT_EQ(channel->calls[1].method, "captureOrder");
  // The tip arrives as the same integer that was passed, 150, with no scaling.
  EXPECT_EQ(channel->calls[1].arguments, (Json{{"uuid", "u2"}, {"orderNumber", "REF-2"}, {"tips", 150}}));
}

TEST_F(SunmiCardReaderTest, WithoutTheDeviceCallsFail) {
  EXPECT_THROW(run(SunmiCardReader::voidOrder("u1", "TX-1")), DeviceChannelError);
}

}  // namespace
