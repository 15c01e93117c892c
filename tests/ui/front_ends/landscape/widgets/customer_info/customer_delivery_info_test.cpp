// The route summary panel against a maps fake on the loopback: the directions request, the
// texts it shows, and that only the newest request's answer is shown.
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_info.h"

#include <QPushButton>

#include "services/map_service/directions_service.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_map_test_support.h"

using namespace landscape;

namespace {

const QString kDirections = DirectionsService::kDirectionsPath;

Json _route(std::optional<const char*> distance, std::optional<const char*> duration, const char* status = "OK") {
  Json leg = Json::object();
  if (distance) leg["distance"] = {{"text", *distance}, {"value", 19800}};
  if (duration) leg["duration"] = {{"text", *duration}, {"value", 1500}};
  return Json{{"status", status}, {"routes", Json::array({Json{{"legs", Json::array({leg})}}})}};
}

class CustomerDeliveryInfoTest : public CustomerMapTest {
 protected:
  void SetUp() override {
    CustomerMapTest::SetUp();
    useStoreWithKey();
    storeBranchAt(45.52, -122.68);
  }
  void TearDown() override {
    panel.clear();
    frame.reset();
    mapState()->resetCustomerAddressMap();
    CustomerMapTest::TearDown();
  }
  static std::shared_ptr<CustomerAddressMap> mapState() {
    return AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap);
  }
  static void showMap(std::optional<double> lat, std::optional<double> lng) {
    mapState()->setCustomerAddressMap(CustomerAddressMapDto{.toggleMap = true, .lng = lng, .lat = lat});
  }
  CustomerDeliveryInfo* place() {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    panel = frame->place(new CustomerDeliveryInfo, {0, 0}, {int(ScreenUtil::screenWidth() * 11 / 26), 700});
    return panel;
  }
  bool shows(const QString& name) const {
    auto* w = panel->findChild<QWidget*>(name);
    return w && w->isVisibleTo(panel);
  }
  QString line(const QString& name) const { return panel->findChild<QLabel*>(name)->text(); }

  std::unique_ptr<KitFrame> frame;
  QPointer<CustomerDeliveryInfo> panel;
};

TEST_F(CustomerDeliveryInfoTest, ARouteShowsItsDistanceAndTime) {
  MapsLog log;
  maps->reply("GET", kDirections, FakeReply::json(_route("12.3 mi", "25 mins")).after(300));
  showMap(45.5, -122.0);
  place();
  EXPECT_EQ(panel->width(), int(ScreenUtil::screenWidth() * 11 / 26));
  EXPECT_TRUE(panel->isLoading());
  EXPECT_TRUE(shows("CustomerDeliveryInfoSpinner")) << "a small spinner while the route is asked";
  EXPECT_FALSE(shows("CustomerDeliveryInfoDistance"));
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }, 5000));
  QCoreApplication::processEvents();

  const QList<FakeRequest> sent = maps->requests("GET", kDirections);
  ASSERT_EQ(sent.size(), 1);
  const QList<std::pair<QString, std::optional<QString>>> expected = {
      {"origin", "45.52,-122.68"}, {"destination", "45.5,-122.0"}, {"departure_time", "now"},
      {"mode", "driving"},         {"key", kStoreKey}};
  EXPECT_EQ(sent[0].queryItems(), expected) << "a whole number keeps one decimal zero";
  EXPECT_FALSE(sent[0].hasHeader("pos_id"));
  EXPECT_FALSE(shows("CustomerDeliveryInfoSpinner"));
  EXPECT_EQ(line("CustomerDeliveryInfoDistance"), "Distance: 12.3 mi");
  EXPECT_EQ(line("CustomerDeliveryInfoDuration"), "Est. time (driving): 25 mins");
  EXPECT_TRUE(shows("CustomerDeliveryInfoDistance"));
  EXPECT_TRUE(shows("CustomerDeliveryInfoDuration"));
  EXPECT_TRUE(shows("CustomerDeliveryInfoMode-walking"));
  EXPECT_TRUE(panel->findChild<QPushButton*>("CustomerDeliveryInfoMode-driving")->property("chosen").toBool());
  const QImage shot = screenshot(frame->parent(), "customer_delivery_info_route");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor), 8), 500) << "the chosen mode is filled";
  EXPECT_FALSE(MapsLog::text().contains(kStoreKey)) << "no address with the key is logged";

  // Another mode asks again and names the mode in the time line.
  maps->reply("GET", kDirections, FakeReply::json(_route("12.1 mi", "4 hours 2 mins")));
  tap(panel, "CustomerDeliveryInfoMode-walking");
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }, 5000));
  EXPECT_EQ(maps->requests("GET", kDirections).size(), 2);
  EXPECT_EQ(maps->requests("GET", kDirections)[1].queryItems()[3].second, QString("walking"));
  EXPECT_EQ(line("CustomerDeliveryInfoDuration"), "Est. time (walking): 4 hours 2 mins");

  // A change of the map state that keeps the position and mode asks nothing.
  showMap(45.5, -122.0);
  settle(50);
  EXPECT_EQ(maps->requests("GET", kDirections).size(), 2);

  tap(panel, "CustomerDeliveryInfoCancel");
  EXPECT_FALSE(mapState()->state().toggleMap);
  EXPECT_EQ(mapState()->state().lat, std::nullopt);
}

TEST_F(CustomerDeliveryInfoTest, OnlyTheNewestRequestIsShown) {
  // Whatever order the answers come in, the bicycling one (asked last) is the one shown.
  const struct {
    const char* name;
    int drivingDelay, walkingDelay, bicyclingDelay;
  } orders[] = {
      {"older answers come last", 1200, 800, 0},
      {"the newest answer comes last", 0, 100, 900},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    maps->clearRequests();
    maps->handle("GET", kDirections, [order](const FakeRequest& request) {
      const QString mode = [&] {
        for (const auto& [key, value] : request.queryItems())
          if (key == "mode") return value.value_or(QString());
        return QString();
      }();
      const int delay = mode == "driving" ? order.drivingDelay : mode == "walking" ? order.walkingDelay : order.bicyclingDelay;
      return FakeReply::json(_route(qPrintable(mode + " km"), qPrintable(mode + " min"))).after(delay);
    });
    showMap(45.5, -122.25);
    place();
    ASSERT_TRUE(waitFor([&] { return maps->requests("GET", kDirections).size() == 1; }, 3000));
    tap(panel, "CustomerDeliveryInfoMode-walking");
    ASSERT_TRUE(waitFor([&] { return maps->requests("GET", kDirections).size() == 2; }, 3000));
    tap(panel, "CustomerDeliveryInfoMode-bicycling");
    ASSERT_TRUE(waitFor([&] { return maps->requests("GET", kDirections).size() == 3; }, 3000));
    EXPECT_EQ(panel->requestCounter(), 3);
    ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }, 5000));
    settle(1500);  // every older answer has arrived by now
    EXPECT_EQ(panel->distance(), QString("bicycling km"));
    EXPECT_EQ(line("CustomerDeliveryInfoDuration"), "Est. time (bicycling): bicycling min");
    EXPECT_FALSE(panel->isLoading());
    delete panel.data();
  }
}

TEST_F(CustomerDeliveryInfoTest, AnswersWithoutARouteShowNoTexts) {
  const struct {
    const char* name;
    FakeReply reply;
    bool distance, duration;
    bool unreachable = false;
  } rows[] = {
      {"a status other than OK", FakeReply::json(_route("1 mi", "2 mins", "ZERO_RESULTS")), false, false},
      {"no routes", FakeReply::json(Json{{"status", "OK"}, {"routes", Json::array()}}), false, false},
      {"no legs", FakeReply::json(Json{{"status", "OK"}, {"routes", Json::array({Json{{"legs", Json::array()}}})}}), false, false},
      {"a refused request", FakeReply::json(_route("1 mi", "2 mins"), 500), false, false},
      {"a reply that is no JSON", FakeReply::text("busy"), false, false},
      {"a service that cannot be reached", FakeReply::empty(200), false, false, true},
      {"a distance of another shape", FakeReply::json(Json{{"status", "OK"}, {"routes", Json::array({Json{{"legs", Json::array({Json{{"distance", 5}}})}}})}}), false, false},
      {"a time without a distance", FakeReply::json(_route(std::nullopt, "7 mins")), false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    maps->clearRequests();
    maps->reply("GET", kDirections, row.reply);
    mapsUnreachable(row.unreachable);
    showMap(45.5, -122.25);
    place();
    ASSERT_TRUE(waitFor([&] { return (row.unreachable || maps->requests("GET", kDirections).size() == 1) && !panel->isLoading(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shows("CustomerDeliveryInfoSpinner"));
    EXPECT_EQ(shows("CustomerDeliveryInfoDistance"), row.distance);
    EXPECT_EQ(shows("CustomerDeliveryInfoDuration"), row.duration);
    if (row.duration) {
      EXPECT_EQ(line("CustomerDeliveryInfoDuration"), "Est. time (driving): 7 mins");
    }
    EXPECT_TRUE(shows("CustomerDeliveryInfoMode-driving"));
    EXPECT_TRUE(shows("CustomerDeliveryInfoCancel"));
    delete panel.data();
    mapsUnreachable(false);
  }
}

TEST_F(CustomerDeliveryInfoTest, WithoutPositionBranchPositionOrKeyNothingIsAsked) {
  maps->reply("GET", kDirections, FakeReply::json(_route("1 mi", "2 mins")));
  // No position: only Cancel.
  showMap(std::nullopt, std::nullopt);
  place();
  settle(50);
  EXPECT_FALSE(shows("CustomerDeliveryInfoModes"));
  EXPECT_FALSE(shows("CustomerDeliveryInfoSpinner"));
  EXPECT_FALSE(shows("CustomerDeliveryInfoDistance"));
  EXPECT_TRUE(shows("CustomerDeliveryInfoCancel"));
  delete panel.data();

  // An empty key: the modes and Cancel, nothing sent.
  useStoreWithKey("");
  showMap(45.5, -122.25);
  place();
  settle(50);
  EXPECT_TRUE(shows("CustomerDeliveryInfoModes"));
  EXPECT_FALSE(shows("CustomerDeliveryInfoSpinner"));
  EXPECT_FALSE(shows("CustomerDeliveryInfoDistance"));
  EXPECT_FALSE(shows("CustomerDeliveryInfoDuration"));
  delete panel.data();

  // A branch without a position, or no store data.
  useStoreWithKey();
  Branch branch = *LocalStorage::branch();
  branch.latitude.reset();
  EXPECT_TRUE(LocalStorage::setBranch(branch));
  place();
  settle(50);
  delete panel.data();
  storeBranchAt(45.52, -122.68);
  DataService::resetForTesting();
  place();
  settle(50);
  EXPECT_FALSE(panel->isLoading());
  EXPECT_TRUE(maps->requests().isEmpty());
}

}  // namespace
