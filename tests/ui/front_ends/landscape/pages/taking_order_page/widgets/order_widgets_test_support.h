/*
 * Gives tests of the order widgets a shared fixture: a shown window with a navigator, helpers that
 * build order JSON, and helpers that click on what is placed. Data goes from JSON through
 * useStore() and show() into the providers, and the placed widgets are then driven with mouse
 * events. Much of this state belongs to the whole process, so TearDown() resets it for the next
 * test. The JSON builders are public and static so that free functions outside the fixture can
 * call them too.
 */
#pragma once

#include <QDateTime>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <memory>
#include <optional>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/http/http_test_base.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "support/source_dir.h"
#include "support/wait_for.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "utils/async/throttle.h"
#include "utils/json_text.h"

// The widgets of the taking-order page on a landscape canvas with the program's dialog
// navigator, the demo store's catalogue in use, the fake store server as the server and virtual
// time. The widgets are placed side by side as the page places them: lines, actions, menu.
class OrderWidgetsTest : public HttpTestBase {
 protected:
  static inline const QString kBranchId = QStringLiteral("d3a0b4a9c7e14f28b5d6a3e9c2f18b47");
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;

  void SetUp() override {
    HttpTestBase::SetUp();
    AppStartup::installSeams();
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
    // Device registration is replaced by a coroutine that answers true at once.
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; }, .isMainWindow = {}});
    EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
    // Installed before the window is built and removed only after it is destroyed, so the widgets
    // live wholly under the fake clock.
    _scoped = std::make_unique<ScopedClock>(clock);
    ResponsiveUtils::resetForTesting(QSizeF(kWidth, kHeight));
    window = std::make_unique<QWidget>();
    window->resize(kWidth, kHeight);
    ScreenUtil::init({2048, 1536}, QSizeF(kWidth, kHeight));
    ThemeScope::set(window.get(), kitTheme());
    RouteTable table;
    table.add(RouteSpec::page("/", "/", [](const RouteSettings&) -> QWidget* {
      auto* page = new QWidget;
      page->setObjectName("home");
      page->setAttribute(Qt::WA_StyledBackground);
      // The selector names the object, so the grey background does not spread to the widgets that
      // place() adds as children.
      page->setStyleSheet("#home { background: #F2F2F2; }");
      return page;
    }));
    nav = new Navigator(std::move(table), &dialogNavigatorKey(), window.get());
    nav->setGeometry(window->rect());
    // Must come before any place() call, which parents widgets to the navigator's top route.
    nav->start("/");
    window->show();
    marker = std::make_shared<landscape::InvalidLineMarker>();
  }
  void TearDown() override {
    // The window goes first, while the clock, providers and store data that its widgets may still
    // use are in place.
    window.reset();
    settle(100);
    LoadingWidget::dismiss();
    Debouncer::reset();
    Throttle::reset();
    UdpEventManager::resetForTesting();
    orderDetailsSnapshot().clear();
    _scoped.reset();
    DataService::resetForTesting();
    DataService::setHooks({});
    Providers::reset();
    ResponsiveUtils::resetForTesting();
    HttpTestBase::TearDown();
  }

  // The demo store's payload (its "data" object).
  static Json payload() {
    // Each call reads the file again and returns its own value, so a test can alter the payload
    // without affecting others.
    QFile file(sourcePath(QStringLiteral("/") + QString::fromLatin1(DemoStore::dataAsset)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    return parseJsonText(text.constData(), text.constData() + text.size())["data"];
  }
  static void useStore(const Json& data) { DataService::applyNow(Data::fromJson(data), kBranchId); }

  // Needs useStore() first, since it searches the store data in use. The first match wins, and an
  // unknown name gives nullopt.
  static std::optional<Staff> staffNamed(const QString& nick) {
    for (const Staff& s : DataService::storeData()->staffs)
      if (s.nickName == nick) return s;
    return std::nullopt;
  }
  static void signIn(const QString& nick) { run(StaffService::read()->setStaff(staffNamed(nick))); }

  // Microseconds since the epoch of a local wall-clock time.
  static qint64 localMicros(int year, int month, int day, int hour, int minute) {
    // The result depends on the machine's time zone. In UTC, 00:01 on 1 January 1970 is 60000 ms,
    // returned as 60000000.
    const QDateTime at(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
    return at.toMSecsSinceEpoch() * 1000;
  }

  // Holds a widget on the home page at that place.
  template <class W>
  W* place(W* widget, QRect geometry) {
    // setParent() hides the widget, hence the show() below. The page then owns it and deletes it
    // along with the window.
    widget->setParent(nav->top()->widget());
    widget->setGeometry(geometry);
    widget->show();
    QCoreApplication::processEvents();
    return widget;
  }
  // The three columns as the page lays them out.
  void placeAll(bool withMenu = true) {
    list = place(new landscape::OrderDetailList(marker), QRect(0, 0, 380, kHeight));
    middle = place(new landscape::TakingOrderPageMiddle([this] { ++specialRequestToggles; }, marker),
                   QRect(380, 0, landscape::TakingOrderPageMiddle::kWidth, kHeight));
    // The menu fills the rest of the width: 1280 - 464 = 816. Without it, the menu pointer stays
    // null.
    if (withMenu) menu = place(new landscape::MenuViewWidget([this] { ++itemsChosen; }, marker), QRect(464, 0, kWidth - 464, kHeight));
    pump();
  }
  // Every edit of the locked order is answered with that order, unchanged.
  void answerEditsWithTheOrder() {
    for (const char* method : {"PUT", "POST", "PATCH", "DELETE"})
      server->onLockedOrder(method, "/*", [](Json&, const FakeRequest&) -> std::optional<FakeReply> { return std::nullopt; });
  }
  // Lets pending rebuilds run.
  static void pump(int rounds = 3) {
    // Handling one event can queue another, so a single pass may not be enough.
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  static void click(QWidget* widget, QPoint at = {}) {
    ASSERT_NE(widget, nullptr);
    // A null point means the centre, and QPoint(0, 0) is null, so the exact top-left corner cannot
    // be asked for.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    pump();
  }
  // A tap on a row of the line list.
  void tapRow(int index, bool onQuantity = false) {
    ASSERT_GE(index, 0);
    const QRect r = onQuantity ? list->quantityRect(index) : list->rowRect(index);
    QWidget* canvas = list->canvas();
    // The rectangles are in the list's coordinates but the click goes to the canvas. With the
    // canvas scrolled up by 100, y 50 in the list is y 150 on the canvas.
    const QPoint inCanvas = canvas->mapFrom(list, r.center());
    const QPoint at = onQuantity ? inCanvas : QPoint(canvas->width() / 2, inCanvas.y());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    pump();
  }
  Route* topDialog() const {
    Route* top = nav->top();
    return top && !top->isPage() ? top : nullptr;
  }
  // The messages of the failure alerts open now.
  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : nav->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  static Order::Ptr orderOnScreen() { return TakingOrder::read()->state(); }
  static QList<SelectedOrderItem::Ptr> selection() {
    const auto& s = SelectedOrderItems::read()->state();
    // A copy of the pointers, so a later change of selection does not alter the list a test holds.
    return QList<SelectedOrderItem::Ptr>(s.begin(), s.end());
  }


 public:
  // An order line as the store server writes it.
  static Json line(const QString& id, qint64 menuItemId, qint64 quantity, double amount, const QString& status = "new") {
    return Json{{"id", id.toStdString()},           {"menuID", 1},
                {"menuItemID", menuItemId},         {"quantity", quantity},
                {"price", amount / double(std::max<qint64>(quantity, 1))},
                {"subtotalAmount", amount},         {"sendStatus", status.toStdString()},
                {"breakLine", false}};
  }
  static Json seat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }
  static Json order(const QString& type, Json seats) {
    // The id is fixed, so a test that locks this order on the server must name "o1".
    Json o = FakeStoreServer::newOrder("o1");
    o["orderType"] = type.toStdString();
    // Lines taken for the order's own type.
    for (Json& s : seats)
      for (Json& l : s["detailsList"])
        if (!l.contains("orderType")) l["orderType"] = type.toStdString();
    // Moved in only after the loop has filled in the missing types; a line that already has its
    // own type keeps it.
    o["seatList"] = std::move(seats);
    return o;
  }
  // Sets only the terminal's state. For edits to be answered, the same order must also be put on
  // the server and locked.
  static void show(const Json& o) { TakingOrder::read()->updateState(Order::fromJson(o)); }

 protected:

  FakeClock clock;
  std::unique_ptr<QWidget> window;
  // These QPointers do not own their widgets and turn null when the window's destruction deletes
  // them.
  QPointer<Navigator> nav;
  std::shared_ptr<landscape::InvalidLineMarker> marker;
  QPointer<landscape::OrderDetailList> list;
  QPointer<landscape::TakingOrderPageMiddle> middle;
  QPointer<landscape::MenuViewWidget> menu;
  // Raised by callbacks that capture the fixture, so the widgets must be gone before it is, as
  // TearDown() ensures.
  int specialRequestToggles = 0;
  int itemsChosen = 0;

 private:
  std::unique_ptr<ScopedClock> _scoped;
};
