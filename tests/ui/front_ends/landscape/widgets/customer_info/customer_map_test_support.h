#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QSslCertificate>

#include "support/fake_cloud_server.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

// The landscape fixture with a maps fake on the loopback: the places, geocoding and directions
// web services all point at one HTTPS fake the client trusts. The store's maps key and the
// terminal's are set to texts the tests look for in requests and never in the log.
class CustomerMapTest : public LandscapeTest {
 protected:
  static inline const QString kStoreKey = QStringLiteral("store-map-key-7Qz");
  static inline const QString kTerminalKey = QStringLiteral("terminal-map-key-9Wx");

  void SetUp() override {
    LandscapeTest::SetUp();
    maps = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(maps->caPem(), QSsl::Pem));
    _oldBase = qgetenv("POS_MAPS_BASE_URL");
    qputenv("POS_MAPS_BASE_URL", maps->baseUrl().toUtf8());
  }
  void TearDown() override {
    settle(50);
    if (_oldBase.isEmpty()) qunsetenv("POS_MAPS_BASE_URL");
    else qputenv("POS_MAPS_BASE_URL", _oldBase);
    HttpClient::setExtraCaCertificates({});
    LandscapeTest::TearDown();
    maps.reset();
  }

  // Points the maps services at a closed port of the loopback (a service that cannot be
  // reached), or back at the fake.
  void mapsUnreachable(bool unreachable) {
    qputenv("POS_MAPS_BASE_URL", unreachable ? QByteArray("https://127.0.0.1:1") : maps->baseUrl().toUtf8());
  }

  // The demo store with the store's maps key.
  static void useStoreWithKey(const QString& key = kStoreKey) {
    Json data = payload();
    data["googleMapKey"] = key.toStdString();
    useStore(data);
  }
  static void setTerminalKey(const QString& key = kTerminalKey) {
    PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
    setting.generalSetting.general.googleAPIKey = key;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The stored branch at a position.
  static void storeBranchAt(double latitude, double longitude, const QString& name = QStringLiteral("Demo Noodle House")) {
    Branch branch = LocalStorage::branch().value_or(Branch{});
    branch.latitude = latitude;
    branch.longitude = longitude;
    branch.name = name;
    EXPECT_TRUE(LocalStorage::setBranch(branch));
  }
  static Json geocodeResults(std::initializer_list<std::pair<double, double>> positions) {
    Json results = Json::array();
    for (const auto& [lat, lng] : positions) results.push_back({{"geometry", {{"location", {{"lat", lat}, {"lng", lng}}}}}});
    return Json{{"results", results}, {"status", results.empty() ? "ZERO_RESULTS" : "OK"}};
  }
  // Waits until `count` requests for the path have arrived and their answers have been taken in.
  bool waitForMaps(const QString& path, int count) {
    const bool arrived = waitFor([&] { return maps->requests("GET", path).size() >= count; }, 5000);
    settle(100);
    return arrived;
  }

  std::unique_ptr<FakeCloudServer> maps;

 private:
  QByteArray _oldBase;
};

// Every message written while alive, with the debug lines of the program's categories on.
class MapsLog {
 public:
  MapsLog() {
    _previousFilter = QLoggingCategory::installFilter(&MapsLog::_everything);
    _previous = qInstallMessageHandler(&MapsLog::_handle);
  }
  ~MapsLog() {
    qInstallMessageHandler(_previous);
    QLoggingCategory::installFilter(_previousFilter);
    QMutexLocker lock(&_mutex);
    _text.clear();
  }
  static QString text() {
    QMutexLocker lock(&_mutex);
    return _text;
  }

 private:
  static void _handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&_mutex);
    _text += message + u'\n';
  }
  // The program's own categories write everything; Qt's keep what they had.
  static void _everything(QLoggingCategory* category) {
    if (_previousFilter) _previousFilter(category);
    if (QByteArray(category->categoryName()).startsWith("qt.")) return;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) category->setEnabled(type, true);
  }
  QtMessageHandler _previous = nullptr;
  static inline QLoggingCategory::CategoryFilter _previousFilter = nullptr;
  static inline QMutex _mutex;
  static inline QString _text;
};
