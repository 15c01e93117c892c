// What a cashier or a guest reads when a request fails, driven through the terminal's own HTTP
// client (with its interceptor) and the guarded action: against the local store server for an
// unknown route and a refusal, and against a loopback port that takes no connection for a store
// server or a card terminal that does not answer. Each failure shows one alert, in plain words
// or the store's own, and the detail goes to the log only.
#include "ui/runtime/failure_text.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "runtime_test_support.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "support/run_task.h"
#include "support/wait_for.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/temp_store_test_base.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "local_storage/local_storage.h"
#include "utils/flavor_utils.h"
#include "utils/sp_utils.h"

namespace {

// Everything the program writes to its log while a case runs.
class LogCapture {
 public:
  LogCapture() {
    _lines().clear();
    _previous = qInstallMessageHandler(&LogCapture::_handle);
  }
  ~LogCapture() { qInstallMessageHandler(_previous); }
  QString text() const {
    std::lock_guard lock(_mutex());
    return _lines().join(u'\n');
  }

 private:
  static QStringList& _lines() {
    static QStringList lines;
    return lines;
  }
  static std::mutex& _mutex() {
    static std::mutex m;
    return m;
  }
  static void _handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard lock(_mutex());
    _lines().append(message);
  }
  QtMessageHandler _previous = nullptr;
};

// A window whose navigator is the top level, with one page and its button, and the overlay.
struct Screen {
  QWidget window;
  Navigator* nav;
  explicit Screen() {
    RouteTable table;
    table.add(RouteSpec::page("MainRoute", "/", [](const RouteSettings&) {
      auto* page = new QWidget;
      page->setObjectName("page");
      auto* button = new QPushButton("Send", page);
      button->setObjectName("sendButton");
      button->resize(120, 60);
      return page;
    }));
    nav = new Navigator(std::move(table), &dialogNavigatorKey(), &window);
    window.resize(1280, 800);
    nav->resize(1280, 800);
    nav->start("/");
    OverlayHost::install(&window);
    window.show();
  }
  ~Screen() { LoadingWidget::dismiss(); }
  QWidget* page() const { return nav->findChild<QWidget*>("page"); }
  QPushButton* button() const { return nav->findChild<QPushButton*>("sendButton"); }
  QList<StatusAlertView*> failures() const {
    QList<StatusAlertView*> open;
    for (StatusAlertView* view : nav->findChildren<StatusAlertView*>("FailedAlert")) {
      if (Route* route = Navigator::routeOf(view); route && route->isActive()) open.append(view);
    }
    return open;
  }
};

struct Case {
  const char* name;
  bool kiosk;
  std::function<QCoro::Task<ActionAnswer>()> send;  // what the button asks
  QString shown;                                    // what a person reads
  QString logged;                                   // the detail the log keeps
};

class FailureTextTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-A")));
    ASSERT_TRUE(Translations::instance().load());
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
  }
  void TearDown() override {
    FlavorUtils::setFlavorForTesting(QString());
    local.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

// Sends `request` to the store server (as the resource clients do, a refusal raised).
// (No temporary is built inside a co_await's operand: the compiler we build with destroys it
// twice.)
QCoro::Task<ActionAnswer> toStore(HttpRequest request) {
  const std::shared_ptr<HttpClient> client = ApiService().client();
  QCoro::Task<HttpResponse> sent = client->send(std::move(request));
  QCoro::Task<HttpResponse> answer = RefusedAnswer::unlessRefused(std::move(sent));
  co_await std::move(answer);
  co_return ActionAnswer::accepted();
}

// As a page that reads a yes/no answer and refuses in its own words.
QCoro::Task<ActionAnswer> savedOr(HttpRequest request) {
  const std::shared_ptr<HttpClient> client = ApiService().client();
  QCoro::Task<HttpResponse> sent = client->send(std::move(request));
  QCoro::Task<bool> flag = ApiResult::flag(std::move(sent));
  const bool saved = co_await std::move(flag);
  const QString refusal = QString::fromLatin1("The clock-out was not saved.");
  co_return ActionAnswer::of(saved, refusal);
}

TEST_F(FailureTextTest, EachKindOfFailureShowsOnePlainAlertAndLogsItsDetail) {
  // A store server's address where nothing takes a connection, and a card terminal likewise.
  const store_server_test::GoneTerminal goneStore(5000, 60, 99);
  const store_server_test::GoneTerminal goneTerminal(10009, 60, 99);
  const QString storeHost = local->host();
  const QString goneHost = QUrl(goneStore.url()).host();
  const QString terminalUrl = goneTerminal.url();

  const QList<Case> cases = {
      {"unknown route", false,
       [] {
         HttpRequest request = HttpRequest::makeJson("POST", "/api/never-served", Json::object());
         return toStore(std::move(request));
       },
       i18n("failure.storeRefused"), "POST /api/never-served answered 404"},
      {"unknown route on the kiosk", true,
       [] {
         HttpRequest request = HttpRequest::makeJson("POST", "/v2/never-served", Json::object());
         return toStore(std::move(request));
       },
       i18n("failure.storeRefused"), "POST /v2/never-served answered 404"},
      {"the store's refusal for people", false,
       [] {
         HttpRequest request = HttpRequest::makeJson("POST", "/v2/staff/shift-out", Json{{"staffID", 987654}});
         return toStore(std::move(request));
       },
       "Staff 987654 is not known", "Staff 987654 is not known"},
      {"a page's own words over the store's refusal", false,
       [] {
         HttpRequest request = HttpRequest::makeJson("POST", "/v2/staff/shift-out", Json{{"staffID", 987655}});
         return savedOr(std::move(request));
       },
       "The clock-out was not saved.\nStaff 987655 is not known", "Staff 987655 is not known"},
      {"a page's own words over an unknown route", false,
       [] {
         HttpRequest request = HttpRequest::makeJson("POST", "/api/never-served", Json::object());
         return savedOr(std::move(request));
       },
       "The clock-out was not saved.", "POST /api/never-served answered 404"},
      {"store server not answering", false,
       [goneHost] {
         EXPECT_TRUE(SpUtil::putString("serverIp", goneHost));
         HttpRequest request = HttpRequest::makeJson("POST", "/v2/staff/shift-out", Json{{"staffID", 1}});
         return toStore(std::move(request));
       },
       i18n("failure.storeNotAnswering"), "Connection refused"},
      {"card terminal not answering", false,
       [terminalUrl]() -> QCoro::Task<ActionAnswer> {
         auto client = HttpClient::create(HttpOptions{.storeServerHeaders = false, .baseUrl = terminalUrl});
         HttpRequest request = HttpRequest::make("GET", "/sale");
         try {
           QCoro::Task<HttpResponse> sent = client->send(std::move(request));
           co_await std::move(sent);
         } catch (const HttpError& e) {
           co_return ActionAnswer::refused(FailureText::ofTerminal(e));
         }
         co_return ActionAnswer::accepted();
       },
       i18n("failure.terminalNotAnswering"), "Connection refused"},
      {"an exception's own text", false,
       []() -> QCoro::Task<ActionAnswer> {
         throw std::runtime_error("no provider named customerServiceProvider");
         co_return ActionAnswer::accepted();
       },
       i18n("failure.somethingWrong"), "no provider named customerServiceProvider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SpUtil::putString("serverIp", storeHost));
    FlavorUtils::setFlavorForTesting(c.kiosk ? "kiosk_prod" : "");
    LogCapture log;
    Screen screen;
    auto* action = GuardedAction::onClick(screen.button(), screen.page(), {.name = "send", .work = [&](GuardedRun&) {
                                             return c.send();
                                           }});
    ActionEnd end = ActionEnd::busy;
    QObject::connect(action, &GuardedAction::ended, [&](ActionEnd e) { end = e; });
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return end != ActionEnd::busy; }, 10000));
    QCoreApplication::processEvents();

    const QList<StatusAlertView*> shown = screen.failures();
    ASSERT_EQ(shown.size(), 1) << "one failure, one alert";
    EXPECT_EQ(shown[0]->message(), c.shown);
    EXPECT_FALSE(c.shown.startsWith(u"failure.")) << "a translated sentence, never its key";
    EXPECT_NE(OverlayHost::current()->shown(), OverlayHost::Shown::toast) << "no toast over the alert";
    EXPECT_EQ(FailedAlert::standInsShown(), 0);
    EXPECT_TRUE(log.text().contains(c.logged)) << "the log keeps the detail";
  }
}

// Where nobody shows a failure of its own (a refused save that reports nothing), the HTTP layer's
// plain words still reach the person, once, however often the same failure repeats.
TEST_F(FailureTextTest, AFailureNobodyTellsIsShownOnceByTheHttpLayer) {
  ASSERT_TRUE(SpUtil::putString("serverIp", local->host()));
  Screen screen;
  for (int i = 0; i < 2; ++i) {
    EXPECT_THROW(runTask(RefusedAnswer::unlessRefused(
                     ApiService().client()->send(HttpRequest::makeJson("PUT", "/v2/never-served/details", Json::object())))),
                 RefusedError);
  }
  ASSERT_EQ(screen.failures().size(), 1);
  EXPECT_EQ(screen.failures()[0]->message(), i18n("failure.storeRefused"));
}

// A page that tells a failure in its own way (the words under a field, a toast) takes the HTTP
// layer's stand-in down when it asks for the words: the failure is told once.
TEST_F(FailureTextTest, APageThatTellsTheFailureItselfLeavesNoStandIn) {
  ASSERT_TRUE(SpUtil::putString("serverIp", local->host()));
  Screen screen;
  QString underTheField;
  try {
    runTask(RefusedAnswer::unlessRefused(
        ApiService().client()->send(HttpRequest::makeJson("POST", "/v2/never-served/promotion", Json{{"code", "SPRING"}}))));
  } catch (const RefusedError& e) {
    ASSERT_EQ(screen.failures().size(), 1) << "the HTTP layer's stand-in";
    underTheField = FailureText::of(e);
  }
  EXPECT_EQ(underTheField, i18n("failure.storeRefused"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(screen.failures().isEmpty());
}

}  // namespace
