/*
 * Checks how the program comes up: what it makes of a second window's arguments, where the main
 * window stands, which front end runs, and how the customer window and the presentation display
 * join over a window link. The plain functions are checked from tables; the process tests start
 * the program itself off-screen on a temporary data folder and judge it by its messages, its exit
 * code or its stored preferences. In the link tests the launcher is installed before a window is
 * created, since creating one calls it with the arguments and the environment for the other side.
 * Joins and answers arrive through the event loop, so these tests wait with waitFor instead of
 * checking at once.
 */
#include "ui/app/app_startup.h"

#include <QProcess>
#include <QThread>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "local_storage/local_storage.h"
#include "platform/presentation_display.h"
#include "platform/window_link.h"
#include "providers/order_provider/taking_order.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "ui/front_ends/presentation_display/my_second_app.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_page.h"
#include "ui/front_ends/presentation_display/secondary_screen_page/secondary_screen_page.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include <QLabel>
#include "models/pos_terminal_setting.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "providers/order_provider/taking_order_payment_host.h"
#include "services/customer_service/customer_service.h"
#include "services/store/order/order_service.h"
#include "services/store/order/order_service_payment_host.h"
#include "utils/async/providers.h"
#include "support/wait_for.h"
#include "ui/app/pos_terminal_path.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"
#include <gtest/gtest.h>

namespace {

// The reader gives a usable result for whatever it is handed: an id that is not a number or is
// negative becomes 0, and JSON that does not parse or is not an object leaves the images empty. An
// image entry that is not a string is dropped while the others stay, so ["a.png", 5] reads as one
// image.
TEST(AppStartup, SecondWindowArgumentsReadAsFarAsTheyGo) {
  const struct {
    const char* name;
    QStringList args;
    int id;
    QStringList images;
    // Compared as text: a theme that is null, missing or unreadable comes back as the four letters
    // "null", not as an empty string.
    const char* theme;
  } rows[] = {{"both", {"2", R"({"adImages":["a.png","b.png"],"theme":"#FF8800"})"}, 2, {"a.png", "b.png"}, "#FF8800"},
              {"a null theme", {"3", R"({"adImages":[],"theme":null})"}, 3, {}, "null"},
              {"no theme", {"3", R"({"adImages":["a.png", 5]})"}, 3, {"a.png"}, "null"},
              {"an empty text", {"4", ""}, 4, {}, "null"},
              {"not an object", {"4", "[1]"}, 4, {}, "null"},
              {"not JSON", {"4", "{"}, 4, {}, "null"},
              {"no id", {"x", "{}"}, 0, {}, "null"},
              {"a negative id", {"-1", "{}"}, 0, {}, "null"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto read = AppStartup::readSecondWindowArguments(row.args);
    EXPECT_EQ(read.windowId, row.id);
    EXPECT_EQ(read.adImages, row.images);
    EXPECT_EQ(read.theme, row.theme);
  }
}

// Each front end's main window opens at its own shape: on a screen of that size it fills the
// screen; on a smaller (or larger) desktop it is that shape scaled to fit, centred in the free
// area; asked for full screen it takes the whole free area.
TEST(AppStartup, EachFrontEndOpensAtItsOwnShapeScaledToFitTheScreen) {
  const struct {
    const char* mode;
    QSize canvas;
  } rows[] = {{"handpos", {720, 1280}}, {"kiosk", {1080, 1920}}, {"tablet_order", {2048, 1536}}, {"pos", {1280, 800}}};
  // A desktop of 1920 × 1080 with a 40-pixel panel at its top.
  const QRect desktop(0, 40, 1920, 1040);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    // A screen of exactly the canvas's size, the case in which the window needs neither scaling
    // nor centring.
    const QRect own(QPoint(0, 0), row.canvas);
    EXPECT_EQ(AppStartup::mainWindowFrame(row.mode, own, false), (AppStartup::MainWindowFrame{own, false}))
        << "a screen of its canvas: filled";

    const QRect fitted = AppStartup::mainWindowFrame(row.mode, desktop, false).geometry;
    EXPECT_TRUE(desktop.contains(fitted));
    // At least one side touches the free area's edge. Here it is the height for all four shapes:
    // the 1280 × 800 canvas, for example, grows to 1664 × 1040, which is still narrower than 1920.
    EXPECT_TRUE(fitted.width() == desktop.width() || fitted.height() == desktop.height()) << "as large as it fits";
    const double shape = double(row.canvas.width()) / row.canvas.height();
    // Sides are whole pixels, so the shape can be slightly off: 2048 × 1536 at a height of 1040
    // would be 1386.67 wide. Being one pixel off in width changes the ratio by 1 / height, which
    // the tolerance of 1.5 / height lets through.
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), shape, 1.5 / fitted.height()) << "the canvas's shape";
    // An odd remainder cannot be split evenly. A 585-pixel width leaves 1335 of 1920, so the
    // centre may be one pixel off.
    EXPECT_LE(std::abs(fitted.center().x() - desktop.center().x()), 1);
    EXPECT_LE(std::abs(fitted.center().y() - desktop.center().y()), 1);

    EXPECT_EQ(AppStartup::mainWindowFrame(row.mode, desktop, true), (AppStartup::MainWindowFrame{desktop, true}));
  }
  // The hand-held on that desktop: 585 × 1040 (the free height), centred.
  EXPECT_EQ(AppStartup::mainWindowFrame("handpos", desktop, false).geometry, QRect(667, 40, 585, 1040));
}

// The window is placed and shown as the frame says.
TEST(AppStartup, TheMainWindowIsShownWhereItsFrameSays) {
  const QRect screen(0, 0, 800, 600);
  QWidget window;
  AppStartup::showMainWindow(&window, "kiosk", screen, false);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_EQ(window.geometry(), AppStartup::mainWindowFrame("kiosk", screen, false).geometry);
  // The kiosk's 1080 × 1920 canvas is limited by the height of this screen: 600 high makes it
  // about 337 wide, well within 800.
  EXPECT_EQ(window.height(), 600);
  QWidget full;
  AppStartup::showMainWindow(&full, "kiosk", screen, true);
  EXPECT_TRUE(full.isFullScreen());
}

// The main window starts the program a second time with the window id and the JSON text; that
// process joins over the window link and tells what it was started with.
TEST(AppStartup, TheSecondWindowIsAProcessOfTheProgramOnTheWindowLink) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  WindowLink main;
  // The process id in the link's name keeps test programs that run at the same time from meeting
  // on one link.
  ASSERT_TRUE(main.listen(QString("pos-test-link-%1").arg(QCoreApplication::applicationPid())));
  std::unique_ptr<QProcess> process;
  QStringList started;
  // Runs inside createWindow, so `started` and `process` are filled by the time that call returns.
  main.setLauncher([&](const QString&, const QStringList& arguments, const QProcessEnvironment& environment) {
    started = arguments;
    process = std::make_unique<QProcess>();
    // Added to the environment the link hands over, not put in its place: the new process finds
    // the link's server and token there, and could not join without them.
    QProcessEnvironment env = environment;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("POS_DATA_DIR", data.path());
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(posTerminalPath(), arguments);
    return process->waitForStarted(5000);
  });
  std::optional<Json> ready;
  int from = -1;
  // The window's first message can come at any moment after the launch, so the handler stands
  // before createWindow and stores what it gets for the checks below.
  main.setMethodHandler([&](int window, const QString& method, const Json& arguments) {
    if (method == "windowReady") {
      from = window;
      ready = arguments;
    }
  });
  const int id = main.createWindow(Json{{"adImages", {"https://images.example.com/a.png"}}, {"theme", "#FF8800"}});
  ASSERT_GT(id, 0);
  // Just the window id and the JSON text, in that order, as readSecondWindowArguments takes them.
  EXPECT_EQ(started.size(), 2);
  EXPECT_EQ(started.value(0), QString::number(id));
  EXPECT_TRUE(waitFor([&] { return main.isWindowConnected(id); }, 15000));
  ASSERT_TRUE(waitFor([&] { return ready.has_value(); }, 15000));
  EXPECT_EQ(from, id);
  EXPECT_EQ((*ready)["windowId"], id);
  EXPECT_EQ((*ready)["adImages"], Json::array({"https://images.example.com/a.png"}));
  EXPECT_EQ((*ready)["theme"], "#FF8800");
  // The window would go on running, so it is ended here and waited for while its data folder still
  // exists.
  process->kill();
  process->waitForFinished(5000);
}

// The customer window as the program's own second process, driven over the window link as the
// main window drives it: every message is answered with a greeting that names the window, and
// a card payment handed over with no terminal set up runs the payment steps there, which end it
// with "cancel" to window 0 once the failure alert has shown.
TEST(AppStartup, TheCustomerWindowAnswersEveryMessageAndRunsTheCardPayment) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  WindowLink main;
  ASSERT_TRUE(main.listen(QString("pos-test-link-cfd-%1").arg(QCoreApplication::applicationPid())));
  std::unique_ptr<QProcess> process;
  main.setLauncher([&](const QString&, const QStringList& arguments, const QProcessEnvironment& environment) {
    process = std::make_unique<QProcess>();
    QProcessEnvironment env = environment;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("POS_DATA_DIR", data.path());
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(posTerminalPath(), arguments);
    return process->waitForStarted(5000);
  });
  // Kept apart from `fromWindow`, so that the list holds nothing but what the window sends after
  // its start and can be checked for being empty.
  bool ready = false;
  QStringList fromWindow;
  main.setMethodHandler([&](int, const QString& method, const Json&) {
    if (method == "windowReady") ready = true;
    else fromWindow.append(method);
  });
  QList<std::pair<QString, QString>> answers;
  // An answer that is not a string is recorded as empty text, which then fails the greeting check
  // below instead of throwing here.
  QObject::connect(&main, &WindowLink::answerReceived, &main, [&](int, const QString& method, const Json& answer) {
    answers.append({method, answer.is_string() ? QString::fromStdString(answer.get<std::string>()) : QString()});
  });
  const int id = main.createWindow(Json{{"adImages", Json::array()}, {"theme", "#FF8800"}});
  ASSERT_GT(id, 0);
  ASSERT_TRUE(waitFor([&] { return ready; }, 15000));
  // The relay's calls are static and carry no link of their own, so both the link and the window
  // id are set before the first message, and only after the window has reported ready.
  CustomerFacingDisplayRelay::setLink(&main);
  CustomerFacingDisplayRelay::setCustomerWindow(true, id);

  Order order;
  order.id = "o-cfd-7";
  order.orderNumber = "7";
  order.totalAmount = 12.5;
  CustomerFacingDisplayRelay::showOrderOnSecondDisplay(order);
  CustomerFacingDisplayRelay::showSwipeCardOnSecondDisplay();
  CustomerFacingDisplayRelay::updateSettings(PosTerminalSetting{});
  CustomerFacingDisplayRelay::resetSecondDisplay();
  // A method the relay has no call for, sent directly: the window answers this one with its
  // greeting too.
  EXPECT_TRUE(main.invokeMethod(id, "something_else", nullptr));
  // Four relay calls and one direct call make five answers. They are then compared by position, so
  // this also checks that they arrive in the order of sending.
  ASSERT_TRUE(waitFor([&] { return answers.size() >= 5; }, 15000));
  const QStringList names{"order", "swipe_card", "update_settings", "reset", "something_else"};
  for (qsizetype i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_EQ(answers[i].first, names[i]);
    EXPECT_TRUE(answers[i].second.startsWith("Hello from ")) << answers[i].second.toStdString();
    EXPECT_TRUE(answers[i].second.contains(QString::number(id)));
  }
  // Answers come through answerReceived and do not reach the method handler, so an entry here
  // would be a call the window made by itself.
  EXPECT_TRUE(fromWindow.isEmpty()) << "the views answer nothing else";

  // The settings sent above were a default PosTerminalSetting, so the payment starts with no card
  // terminal to speak to.
  CustomerFacingDisplayRelay::initCCPaymentOnSecondDisplay(order);
  ASSERT_TRUE(waitFor([&] { return answers.size() >= 6; }, 15000));
  EXPECT_EQ(answers[5].first, "credit_card_payment");
  // The wait is well above the alert's 5 s, because "cancel" is sent after the alert and not when
  // the payment fails.
  ASSERT_TRUE(waitFor([&] { return !fromWindow.isEmpty(); }, 20000)) << "the failure alert shows for 5 s first";
  EXPECT_EQ(fromWindow, QStringList{"cancel"});

  // The relay would otherwise keep a pointer to `main`, which is a local of this test.
  CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
  CustomerFacingDisplayRelay::setLink(nullptr);
  process->kill();
  process->waitForFinished(5000);
}

// The id is no number, so it reads as 0 like the "x" row of the table above, and the program ends
// with code 2 instead of waiting for a link. A program that stayed up would fail at
// waitForFinished.
TEST(AppStartup, ASecondWindowWithoutAWindowIdEnds) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir data;
  env.insert("POS_DATA_DIR", data.path());
  process.setProcessEnvironment(env);
  process.start(posTerminalPath(), {"not-a-number", "{}"});
  ASSERT_TRUE(process.waitForFinished(15000));
  EXPECT_EQ(process.exitCode(), 2);
}

// The same program runs another front end when asked at start: the hand-held writes its mode
// into the preferences as it comes up; an unknown front end ends the program at once.
TEST(AppStartup, AFrontEndChosenAtStartRunsInsteadOfTheBuildsOwn) {
  QTemporaryDir data;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("POS_DATA_DIR", data.path());
  // A value inherited from the shell that runs the tests must not reach the started programs; the
  // command line alone is to choose the front end.
  env.remove("POS_FRONT_END");

  QProcess unknown;
  unknown.setProcessEnvironment(env);
  unknown.start(posTerminalPath(), {"--front-end=nowhere"});
  ASSERT_TRUE(unknown.waitForFinished(15000));
  EXPECT_EQ(unknown.exitCode(), 2);

  QProcess handheld;
  handheld.setProcessEnvironment(env);
  handheld.start(posTerminalPath(), {"--front-end=handpos"});
  ASSERT_TRUE(handheld.waitForStarted(15000));
  QString stored;
  // Up to 150 rounds of 100 ms, about 15 s. The files are read afresh in each round because the
  // program may not have written them yet, or may be in the middle of it; the text is gathered
  // over the rounds, so it can hold the same file several times.
  for (int i = 0; i < 150 && !stored.contains(QLatin1String("\"handpos\"")); ++i) {
    QThread::msleep(100);
    for (const QFileInfo& file : QDir(data.path()).entryInfoList({"*.json"}, QDir::Files)) {
      QFile f(file.filePath());
      if (f.open(QIODevice::ReadOnly)) stored += QString::fromUtf8(f.readAll());
    }
  }
  // Killed before the check, so that a failure does not leave the hand-held running.
  handheld.kill();
  handheld.waitForFinished(5000);
  EXPECT_TRUE(stored.contains(QLatin1String("\"posMode\"")) && stored.contains(QLatin1String("\"handpos\"")))
      << stored.left(400).toStdString();
}

// Runs the start-up code inside the test process on a temporary store. The preferences,
// LocalStorage and the providers are reached through static calls, so the fixture resets them
// around each test.
class AppStartupSeams : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
  }
  // Extends the base's reset to LocalStorage, so that both layers start over together.
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
  // The providers go first, while the base's store is still in place. Without this, the order one
  // test puts into TakingOrder could be seen by the next.
  void TearDown() override {
    Providers::reset();
    TempStoreTestBase::TearDown();
  }
};

TEST_F(AppStartupSeams, PaymentsWorkOnTheOrderOfTheFrontEndInUse) {
  AppStartup::installSeams();
  // The installed host is not a payment host for one front end but a chooser that picks one by the
  // stored mode.
  auto* chooser = dynamic_cast<PosModePaymentHost*>(PaymentOrderHost::installed().get());
  ASSERT_NE(chooser, nullptr);
  const QList<std::pair<QString, bool>> rows = {
      {"pos", true}, {"handpos", false}, {"kiosk", false}, {"tablet_order", false}};
  // The seams were installed once, before any mode was set here, and the same chooser is asked
  // after each change. This shows that the host is chosen when it is asked for, not at
  // installation.
  for (const auto& [mode, orderState] : rows) {
    SCOPED_TRACE(mode.toStdString());
    EXPECT_TRUE(LocalStorage::setPosMode(mode));
    EXPECT_EQ(dynamic_cast<TakingOrderPaymentHost*>(chooser->_host().get()) != nullptr, orderState);
    // Checked as the opposite of the line above, so each mode must give one of the two hosts and
    // not merely fail to give the other.
    EXPECT_EQ(dynamic_cast<OrderServicePaymentHost*>(chooser->_host().get()) != nullptr, !orderState);
  }
  EXPECT_NE(OrderService::read(), nullptr) << "the order and kitchen providers are declared";
  EXPECT_NE(CustomerService::read(), nullptr) << "the branded tablet's guest sign-in is declared";
}

// The main window's decision about a second screen, with the platform's screen list given: with
// one screen nothing starts; with two, the presentation display's process (here run in this
// process over a second link) joins, its root stands on the second screen and shows its shell, and
// the order the main display shows reaches its order page. The customer window stays closed.
TEST_F(AppStartupSeams, WithTwoScreensThePresentationDisplayStartsOnTheSecondAndFollowsTheOrder) {
  AppStartup::installSeams();
  // A precondition: this test's expectations hold for a build whose own mode is "pos".
  ASSERT_EQ(FlavorUtils::getMode(), "pos");
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  const QRect second(1280, 0, 1024, 600);
  WindowLink main;
  ASSERT_TRUE(main.listen(QString("pos-test-link-pres-%1").arg(QCoreApplication::applicationPid())));
  WindowLink child;
  QPointer<QWidget> shown;
  QList<Json> started;
  // Stands in for starting a process: it reads the id and the JSON from the same arguments, and
  // the link's server and token from the same environment, and joins through `child`.
  main.setLauncher([&](const QString&, const QStringList& arguments, const QProcessEnvironment& environment) {
    started.append(Json::parse(arguments.value(1).toStdString()));
    const int id = arguments.value(0).toInt();
    const QString server = environment.value(WindowLink::kServerEnv);
    const QString token = environment.value(WindowLink::kTokenEnv);
    // The values are passed as parameters and not captured. Parameters are copied into the
    // coroutine's frame, while captures would live in the lambda object, which is gone at the end
    // of this statement although the coroutine may still be waiting.
    spawn([](WindowLink* link, int id, QString server, QString token, QPointer<QWidget>* out) -> QCoro::Task<> {
      *out = co_await AppStartup::startPresentationWindow(id, *link, server, token);
    }(&child, id, server, token, &shown), nullptr);
    // Success is reported without waiting for the join, which goes on while waitFor runs the event
    // loop.
    return true;
  });

  PresentationDisplay::setScreenSource([] { return QList<QRect>{QRect(0, 0, 1280, 800)}; });
  EXPECT_FALSE(AppStartup::startPresentationDisplay(main)) << "one screen: nothing starts";
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(SecondaryScreenService::read()->state().hasSecondaryScreen);

  PresentationDisplay::setScreenSource([second] { return QList<QRect>{QRect(0, 0, 1280, 800), second}; });
  const std::optional<int> id = AppStartup::startPresentationDisplay(main);
  ASSERT_TRUE(id.has_value());
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0]["presentationDisplay"], true);
  EXPECT_TRUE(SecondaryScreenService::read()->state().hasSecondaryScreen) << "the customer window is not opened";
  ASSERT_TRUE(waitFor([&] { return shown && main.isWindowConnected(*id); }, 10000));
  auto* app = qobject_cast<presentation::MySecondApp*>(shown.data());
  ASSERT_NE(app, nullptr);
  // The normal geometry is the one a window has outside full screen, so it tells where the window
  // was placed even though it is now shown full screen.
  EXPECT_EQ(app->normalGeometry(), second) << "the presentation root stands on the second screen";
  EXPECT_TRUE(app->windowState() & Qt::WindowFullScreen);
  ASSERT_TRUE(waitFor([&] { return app->currentRouteName() == "secondScreen"; }, 10000));
  // Looks the page up anew at each check, so no pointer to it is kept while the event loop runs
  // and the shell may replace it.
  auto page = [&] { return app->findChild<presentation::SecondaryScreenPage*>(); };
  ASSERT_TRUE(waitFor([&] { return page() && page()->routeName() == "main"; }, 10000)) << "no order yet: the main page";

  Order order;
  order.id = "o-pres-1";
  order.orderNumber = "31";
  order.orderType = "to go";
  order.totalAmount = 12.5;
  order.subtotalAmount = 12.5;
  // The order is put into the state first, because the next line sends what the state holds.
  TakingOrder::read()->updateState(std::make_shared<Order>(order));
  spawn(SecondaryScreenService::read()->showSecondaryScreenOrderPage(TakingOrder::read()->state()), nullptr);
  ASSERT_TRUE(waitFor([&] { return page() && page()->routeName() == "order"; }, 10000));
  // The route name can change before the page's widget is there, so the labels are read only once
  // the widget is found.
  ASSERT_TRUE(waitFor([&] { return app->findChild<presentation::SecondaryScreenOrderPage*>() != nullptr; }, 10000));
  QStringList texts;
  for (QLabel* label : app->findChildren<QLabel*>()) texts << label->text();
  // The total of 12.5 must show with two decimals.
  EXPECT_TRUE(texts.join('|').contains("12.50")) << texts.join('|').toStdString();

  spawn(SecondaryScreenService::read()->showSecondaryScreenReceiptPage(), nullptr);
  ASSERT_TRUE(waitFor([&] { return page() && page()->routeName() == "receipt"; }, 10000));

  // The window was started on `child`, a local link, so it is deleted while that link still
  // exists.
  delete shown.data();
  // Both are set on the class and not on an object of this test, so they are emptied for the tests
  // that run later in this process.
  SecondaryScreenService::setPresentationSender({});
  PresentationDisplay::setScreenSource({});
}

}  // namespace
