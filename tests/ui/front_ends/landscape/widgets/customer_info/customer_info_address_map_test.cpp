// The web map panel with a recording web view: the addresses it loads for the map state and
// the travel modes, and that nothing loads before the view is ready.
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_address_map.h"

#include <QPushButton>

#include "platform/embedded_web_view.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_map_test_support.h"
#include "utils/async/clock.h"

using namespace landscape;

namespace {

// A web view that takes half a second of the program's clock to ready itself and keeps the
// addresses it is given.
class RouteMapView : public EmbeddedWebView {
 public:
  static constexpr qint64 kReadyMs = 500;
  explicit RouteMapView(std::shared_ptr<QStringList> loaded) : _loaded(std::move(loaded)) {}
  QCoro::Task<bool> initialize() override {
    co_await Clock::instance().sleep(kReadyMs);
    co_return true;
  }
  void loadUrl(const QUrl& url) override { _loaded->append(url.toString(QUrl::FullyEncoded)); }
  QWidget* widget() override {
    if (!_view) {
      _view = new QLabel(QStringLiteral("route map"));
      _view->setAlignment(Qt::AlignCenter);
      _view->setStyleSheet("background: white;");
    }
    return _view;
  }

 private:
  std::shared_ptr<QStringList> _loaded;
  QPointer<QLabel> _view;
};

class CustomerInfoAddressMapTest : public CustomerMapTest {
 protected:
  static inline const QString kSite = QStringLiteral("https://127.0.0.1:9");

  void SetUp() override {
    CustomerMapTest::SetUp();
    _oldSite = qgetenv("POS_MAPS_WEB_BASE_URL");
    qputenv("POS_MAPS_WEB_BASE_URL", kSite.toUtf8());
    storeBranchAt(45.52, -122.68, "Demo Noodle House, Main & 2nd");
    EmbeddedWebView::installFactory([loaded = loaded] { return std::make_unique<RouteMapView>(loaded); });
  }
  void TearDown() override {
    panel.clear();
    frame.reset();
    advance(RouteMapView::kReadyMs);
    EmbeddedWebView::installFactory({});
    AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->resetCustomerAddressMap();
    if (_oldSite.isEmpty()) qunsetenv("POS_MAPS_WEB_BASE_URL");
    else qputenv("POS_MAPS_WEB_BASE_URL", _oldSite);
    CustomerMapTest::TearDown();
  }
  static void showMap(std::optional<double> lat, std::optional<double> lng) {
    AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)
        ->setCustomerAddressMap(CustomerAddressMapDto{.toggleMap = true, .lng = lng, .lat = lat});
  }
  CustomerInfoAddressMap* place() {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    panel = frame->place(new CustomerInfoAddressMap, {0, 0}, {int(ScreenUtil::screenWidth() * 11 / 26), 780});
    return panel;
  }
  bool shows(const QString& name) const {
    auto* w = panel->findChild<QWidget*>(name);
    return w && w->isVisibleTo(panel);
  }

  std::shared_ptr<QStringList> loaded = std::make_shared<QStringList>();
  std::unique_ptr<KitFrame> frame;
  QPointer<CustomerInfoAddressMap> panel;

 private:
  QByteArray _oldSite;
};

TEST_F(CustomerInfoAddressMapTest, TheRouteLoadsOnceTheViewIsReadyAndFollowsTheMode) {
  showMap(45.5, -122.0);
  place();
  EXPECT_TRUE(panel->isLoading());
  EXPECT_TRUE(shows("CustomerInfoAddressMapSpinner"));
  tap(panel, "CustomerInfoAddressMapMode-walking");
  EXPECT_EQ(panel->travelMode(), "walking");
  EXPECT_TRUE(loaded->isEmpty()) << "nothing loads while the view readies itself";

  advance(RouteMapView::kReadyMs);
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }, 3000));
  ASSERT_EQ(loaded->size(), 1);
  EXPECT_EQ(loaded->last(), kSite + "/maps/dir/?api=1&origin=45.52,-122.68&destination=45.5,-122.0&travelmode=walking");
  EXPECT_TRUE(shows("CustomerInfoAddressMapWebView"));
  EXPECT_EQ(panel->findChild<QWidget*>("CustomerInfoAddressMapView")->height(), int(ScreenUtil::screenHeight() * 2 / 3));

  tap(panel, "CustomerInfoAddressMapMode-bicycling");
  ASSERT_EQ(loaded->size(), 2);
  EXPECT_TRUE(loaded->last().endsWith("&travelmode=bicycling"));
  EXPECT_TRUE(panel->findChild<QPushButton*>("CustomerInfoAddressMapMode-bicycling")->property("chosen").toBool());
  EXPECT_FALSE(panel->findChild<QPushButton*>("CustomerInfoAddressMapMode-driving")->property("chosen").toBool());

  // A new position, and the store read afresh.
  storeBranchAt(40.0, -120.5);
  showMap(45.25, -122.5);
  ASSERT_EQ(loaded->size(), 3);
  EXPECT_EQ(loaded->last(), kSite + "/maps/dir/?api=1&origin=40.0,-120.5&destination=45.25,-122.5&travelmode=bicycling");
  screenshot(frame->parent(), "customer_info_address_map");

  tap(panel, "CustomerInfoAddressMapCancel");
  const CustomerAddressMapDto map =
      AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->state();
  EXPECT_FALSE(map.toggleMap);
  EXPECT_FALSE(map.lat || map.lng);
}

TEST_F(CustomerInfoAddressMapTest, WithoutAPositionTheStoreIsSearchedAndNoModesShow) {
  showMap(45.5, std::nullopt);
  place();
  advance(RouteMapView::kReadyMs);
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }, 3000));
  ASSERT_EQ(loaded->size(), 1);
  EXPECT_EQ(loaded->last(), kSite + "/maps/search/?api=1&query=Demo%20Noodle%20House,%20Main%20&%202nd")
      << "blanks as %20, reserved characters kept";
  EXPECT_FALSE(shows("CustomerInfoAddressMapModes"));
  EXPECT_TRUE(shows("CustomerInfoAddressMapCancel"));
  // A mode change while no position is known cannot happen from the screen: the buttons are gone.
  EXPECT_FALSE(shows("CustomerInfoAddressMapMode-walking"));
}

TEST_F(CustomerInfoAddressMapTest, WithoutAWebViewTheAddressStandsInItsPlace) {
  EmbeddedWebView::installFactory({});
  showMap(45.5, -122.25);
  place();
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }, 3000));
  auto* note = panel->findChild<QLabel*>("CustomerInfoAddressMapUnavailable");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), kSite + "/maps/dir/?api=1&origin=45.52,-122.68&destination=45.5,-122.25&travelmode=driving");
}

}  // namespace
