/*
 * Tests Body, the widget that builds the front end for the stored mode, inside a plain window
 * without the program's main. The fixture installs the start-up seams and the providers, and
 * show() then puts a fresh Body on screen. Tests change the stored mode, the flavour or the store
 * data and look at the front end, its navigator or the alerts that follow. The last two tests need
 * no window: they call the seams directly, to see that these read the current state at each call.
 * Storage, flavour and providers are shared by the whole process, so a test must not rely on what
 * another left there.
 */
#include "ui/app/main_window.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/menu/image.h"
#include "models/menu/menu_item.h"
#include "models/store/data/data.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/http/http_test_base.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "ui/app/app_startup.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "providers/order_provider/taking_order.h"
#include "services/magtek_service/magtek_service.h"
#include "services/staff_service/staff_service.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/item_image_utils.h"
#include "utils/json.h"

namespace {

class BodyTest : public HttpTestBase {
 protected:
  // The base comes first, as the steps after it build on its set-up. Clearing the branch makes a
  // front end open at its login page unless the test stores a branch itself.
  void SetUp() override {
    HttpTestBase::SetUp();
    AppStartup::installSeams();
    DataService::defineProvider();
    DataHourlySync::defineProvider();
    EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  }
  // Undoes the set-up from the top down. The window goes first, so that its widgets are destroyed
  // while the providers and the store data they may use still exist.
  void TearDown() override {
    window.reset();
    FlavorUtils::setFlavorForTesting({});
    DataService::resetForTesting();
    Providers::reset();
    HttpTestBase::TearDown();
  }
  // Replaces any earlier window. The returned Body belongs to `window`, so the pointer is good
  // only until the next show() or TearDown.
  Body* show() {
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* body = new Body(window.get());
    layout->addWidget(body);
    window->show();
    QCoreApplication::processEvents();
    return body;
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(BodyTest, TheBuildsFlavourPicksTheLandscapeFrontEndWhateverWasStored) {
  // "kiosk" is stored before Body exists, so finding "pos" afterwards shows that the flavour's
  // mode overwrote the stored one.
  EXPECT_TRUE(LocalStorage::setPosMode("kiosk"));
  Body* body = show();
  EXPECT_EQ(LocalStorage::posMode(), "pos");
  ASSERT_NE(body->frontEnd(), nullptr);
  EXPECT_EQ(body->frontEnd()->mode(), "pos");
  EXPECT_EQ(body->frontEnd()->objectName(), "LandscapePOS");
  EXPECT_TRUE(waitFor([&] { return body->frontEnd()->navigator()->topPage()->path() == "/login"; }))
      << "no branch is stored";
  EXPECT_EQ(dialogNavigatorKey().currentNavigator(), body->frontEnd()->navigator())
      << "the dialog navigator behind the key";
  // Failure alerts of code without a widget (the HTTP interceptor) reach that navigator.
  spawn(FailedAlert::showOnTopLevel("Server error"), nullptr);
  // The alert runs as a spawned task, so its dialog has to be waited for. It is the top route,
  // while topPage() looks only at pages.
  ASSERT_TRUE(waitFor([&] { return body->frontEnd()->navigator()->top()->kind() == RouteKind::dialog; }));
  EXPECT_NE(body->frontEnd()->navigator()->top()->widget()->findChild<QLabel*>(), nullptr);
}

TEST_F(BodyTest, EachModeBuildsItsFrontEnd) {
  const struct {
    const char* mode;
    const char* root;  // empty: an empty view
    const char* firstPage;
  } rows[] = {{"kiosk", "PortraitKiosk", "/home"}, {"handpos", "PortraitPOS", "/"},
              {"tablet_order", "TabletOrder", "/home"}, {"pos", "LandscapePOS", "/"},
              {"", "", ""}, {"POS", "", ""}, {"landscape", "", ""}};
  // With a branch stored the front ends go past "/login", which the test above reaches without
  // one.
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = "c1", .name = "Main"}));
  Body* body = show();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_TRUE(LocalStorage::setPosMode(row.mode));
    // The same Body is rebuilt for each row, so each pass also checks that the front end of the
    // row before was replaced.
    body->build();
    EXPECT_EQ(body->builtMode(), row.mode);
    EXPECT_EQ(body->isHourlySyncWatched(), QString(row.mode) == "kiosk");
    if (QString(row.root).isEmpty()) {
      EXPECT_EQ(body->frontEnd(), nullptr);
      EXPECT_NE(body->findChild<QWidget*>("EmptyRoot"), nullptr);
      continue;
    }
    ASSERT_NE(body->frontEnd(), nullptr);
    EXPECT_EQ(body->frontEnd()->objectName(), row.root);
    EXPECT_EQ(body->frontEnd()->mode(), row.mode);
    // The kiosk's and the tablet's start pages decide on the next turn: their home pages, as a
    // branch is stored, alone on the stack.
    EXPECT_TRUE(waitFor([&] { return body->frontEnd()->navigator()->topPage()->path() == row.firstPage; }));
    EXPECT_EQ(body->frontEnd()->navigator()->stack().size(), 1);
    screenshot(window.get(), QString("body_first_page_") + row.mode);
  }
  // The kiosk is the first row, so a count of 0 here means that its watcher was given up when a
  // later mode was built.
  EXPECT_EQ(Providers::watcherCount(DataHourlySync::providerName), 0) << "the sync lives only in kiosk mode";
}

TEST_F(BodyTest, FlavoursGiveTheirModes) {
  // Two rows are easy to get wrong: "kiosk_tablet_order_uat" contains "kiosk" but is a tablet, and
  // "handpos_prod" gives "pos", not "handpos".
  const struct {
    const char* flavor;
    const char* mode;
    const char* device;
  } rows[] = {{"pos_prod", "pos", "Pos"}, {"kiosk_tablet_order_uat", "tablet_order", "Tablet"},
              {"kiosk_prod", "kiosk", "Kiosk"}, {"handpos_prod", "pos", "Pos"}, {"demo", "", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flavor);
    FlavorUtils::setFlavorForTesting(row.flavor);
    EXPECT_EQ(FlavorUtils::getMode(), row.mode);
    EXPECT_EQ(FlavorUtils::getDeviceType(), row.device);
  }
  FlavorUtils::setFlavorForTesting("demo");
  Body* body = show();
  EXPECT_EQ(body->frontEnd(), nullptr) << "a flavour without a mode builds an empty view";
}

TEST_F(BodyTest, ConnectivityAlerts) {
  Body* body = show();
  RecordedAlerts recorded;
  body->updateConnectionStatus({"wifi"});
  EXPECT_TRUE(recorded.events.isEmpty()) << "nothing before a loss";
  body->updateConnectionStatus({"none"});
  body->updateConnectionStatus({"ethernet"});
  body->updateConnectionStatus({"wifi"});
  // A list that holds "none" counts as a loss even with "wifi" beside it, which makes this the
  // second failure alert.
  body->updateConnectionStatus({"none", "wifi"});
  EXPECT_EQ(recorded.failed, (QList<QString>{"No Internet Connection", "No Internet Connection"}));
  EXPECT_EQ(recorded.messages("success"), (QList<QString>{"Internet Connected", "Internet Connected"}));
  EXPECT_TRUE(body->wentOffline());
}

namespace {
// A Qt message handler is a plain function that can capture nothing, so the list it fills is
// reached through this pointer. While it is null, lines are dropped.
QStringList* _loggedLines = nullptr;
void _keepLine(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (_loggedLines) _loggedLines->append(message);
}
}  // namespace

TEST_F(BodyTest, EveryLifecycleChangeIsLoggedWithItsName) {
  Body* body = show();
  QStringList lines;
  _loggedLines = &lines;
  const QtMessageHandler before = qInstallMessageHandler(_keepLine);
  // The lines are logged at info level, so the category is switched on in case the rules in force
  // hide it. The empty rules set afterwards take this one back.
  QLoggingCategory::setFilterRules("pos.ui.info=true");
  for (Qt::ApplicationState state :
       {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationActive})
    body->didChangeAppLifecycleState(state);
  // The handler is put back before the pointer is cleared, and both happen before `lines` goes out
  // of scope, so no later message can be written to a dead list.
  qInstallMessageHandler(before);
  QLoggingCategory::setFilterRules(QString());
  _loggedLines = nullptr;
  // The handler receives the messages of the whole process, so only those with the prefix are
  // compared. Suspended is logged as "paused" and active as "resumed".
  QStringList appState;
  for (const QString& line : lines)
    if (line.startsWith("APP_STATE: ")) appState.append(line);
  EXPECT_EQ(appState, (QStringList{"APP_STATE: inactive", "APP_STATE: hidden", "APP_STATE: paused", "APP_STATE: resumed"}));
}

TEST_F(BodyTest, TheCardReaderIsReconnectedOnlyWhenBothAreStored) {
  const struct {
    const char* name;
    const char* terminalType;
    bool reader;
    bool connects;
  } rows[] = {{"magtek without a reader", "magtek", false, false},
              {"a reader with another terminal", "pax", true, false},
              {"magtek with a reader", "magtek", true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts from the settings in force and changes the terminal type alone. The reader is stored
    // or cleared in each row, so no row depends on the one before.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = row.terminalType;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    EXPECT_TRUE(LocalStorage::setMagtekDevice(row.reader ? std::optional<Json>(Json{{"name", "eDynamo"}, {"macAddress", "00:11"}})
                                          : std::nullopt));
    EXPECT_EQ(Body::reconnectMagtek(), row.connects);
  }
  // Gives work started by the last row, the one that connects, a moment to run before TearDown.
  settle(100);
}

// The seams that start-up installs for the layers below.
TEST_F(BodyTest, TheStoreDataSeamsFollowThePayloadInUse) {
  EXPECT_FALSE(ThemeUtils::storeSettings().hasData);
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(7), "");
  auto data = std::make_shared<Data>();
  // The picture is found in two steps: item 7 names image 70, and image 70 holds the address. Item
  // 8 is not on the menu, so it gives an empty string.
  auto item = std::make_shared<MenuItem>();
  item->id = 7;
  item->imageID = 70;
  data->menuItems.append(item);
  Image image;
  image.id = 70;
  image.imageUrl = "https://images.example.com/noodles.png";
  data->images.append(image);
  PosOtherSetting other;
  other.themeColor = "#89B333";
  data->posOtherSetting = other;
  DataService::setStoreData(data);
  EXPECT_TRUE(ThemeUtils::storeSettings().hasData);
  EXPECT_EQ(ThemeUtils::storeSettings().themeColor, "#89B333");
  EXPECT_EQ(AppTheme::color(ThemeUtils::getPosTheme().primaryColor), QColor("#89B333"));
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(7), "https://images.example.com/noodles.png");
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(8), "");
  // The copy shares the MenuItem objects but has its own image list, so item 7 still names image
  // 70, which is now gone. An address returned here would have come from the earlier payload.
  auto next = std::make_shared<Data>(*data);
  next->images.clear();
  DataService::setStoreData(next);
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(7), "") << "a new payload's pictures";
}

// The card-reader dialog hears the reader's event channel and the discount dialog reads the
// signed-in staff member and the order on screen, once start-up has installed them.
TEST_F(BodyTest, TheDialogSourcesFollowTheReaderTheStaffAndTheOrder) {
  const MagtekEventSource& reader = MagtekConnectState::eventSource();
  // Calling an empty std::function throws, so the test stops here if start-up left one of them
  // unset.
  ASSERT_TRUE(reader.listen && reader.stop);
  reader.listen([](const QString&, const QString&) {});
  EXPECT_TRUE(MagtekService::isListening());
  reader.stop();
  EXPECT_FALSE(MagtekService::isListening());

  const DiscountSurchargeSources& sources = DiscountSurchargeView::sources();
  ASSERT_TRUE(sources.signedInStaff && sources.currentOrder);
  // The providers are defined only after `sources` was fetched, and the same reference later
  // returns staff member 12: the sources look the state up at each call and keep no copy.
  StaffService::defineProvider();
  TakingOrder::defineProviders();
  EXPECT_FALSE(sources.signedInStaff().has_value());
  EXPECT_FALSE(sources.currentOrder().has_value());
  Staff staff;
  staff.id = 12;
  run(StaffService::read()->setStaff(staff));
  ASSERT_TRUE(sources.signedInStaff().has_value());
  EXPECT_EQ(sources.signedInStaff()->id, std::optional<qint64>(12));
}

}  // namespace
