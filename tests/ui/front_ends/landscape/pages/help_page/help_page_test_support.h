/*
 * Lets the support pages run without a browser engine or outside services. The fixture starts a
 * local web site, points the environment settings at it and installs a factory that hands the
 * pages recording web views. Those views write into one shared log, which the tests read. Settings
 * a page depends on must be changed before that page is opened.
 */
#pragma once

// What the help and support page tests share: the fixture and the device builders.
#include "ui/front_ends/landscape/pages/help_page/help_page.h"

#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>

#include "platform/embedded_web_view.h"
#include "platform/remote_assistance.h"
#include "support/fake_cloud_server.h"
#include "support/fake_web_site.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/back_office_page/back_office_page.h"
#include "ui/front_ends/landscape/pages/device_page/device_page.h"
#include "ui/front_ends/landscape/pages/help_center_page/embedded_site_page.h"
#include "utils/flavor_utils.h"

using namespace landscape;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // A null value unsets the variable, while an empty but non-null one sets it to nothing. The old
  // value is saved on the first call per name only, so setting a name twice still restores what
  // was there before the test.
  void set(const char* name, const QByteArray& value) {
    if (!_old.contains(name)) _old.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~ScopedEnv() {
    for (auto it = _old.begin(); it != _old.end(); ++it) {
      if (it.value()) qputenv(it.key().constData(), *it.value());
      else qunsetenv(it.key().constData());
    }
  }

 private:
  QHash<QByteArray, std::optional<QByteArray>> _old;
};

// A null argument leaves its key out of the JSON, which is how a device without a type or name is
// built.
inline DeviceInfo::Ptr _device(const char* type, const char* name = nullptr) {
  Json j = Json::object();
  if (type) j["productType"] = type;
  if (name) j["terminalName"] = name;
  return DeviceInfo::fromJson(j);
}

inline QStringList _names(const QList<DeviceInfo::Ptr>& devices) {
  QStringList out;
  for (const auto& d : devices) out.append(d->terminalName.value_or("-"));
  return out;
}

// What the pages' web views were asked, kept beyond their lives.
struct ViewLog {
  QList<QUrl> loaded;
  int made = 0;
  int forgotten = 0;
};

// Loads nothing: it notes the addresses asked for, and its widget is a plain label.
class RecordingWebView : public EmbeddedWebView {
 public:
  explicit RecordingWebView(std::shared_ptr<ViewLog> log) : _log(std::move(log)) { ++_log->made; }
  QCoro::Task<bool> initialize() override { co_return true; }
  void loadUrl(const QUrl& url) override { _log->loaded.append(url); }
  QWidget* widget() override {
    // The label is made on first use. Once shown, a parent widget may delete it; the QPointer then
    // turns null instead of dangling.
    if (!_view) _view = new QLabel(QStringLiteral("site"));
    return _view;
  }
  void forgetSignIns() override { ++_log->forgotten; }

 private:
  std::shared_ptr<ViewLog> _log;
  QPointer<QLabel> _view;
};

}  // namespace

class SupportPagesTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    site.page("/en/knowledge", "<html><body>Knowledge</body></html>");
    site.page("/passport/login", "<html><body>Sign in</body></html>");
    env.set("POS_KNOWLEDGE_BASE_URL", site.origin().toUtf8());
    env.set("POS_BACK_OFFICE_DASHBOARD_URL", site.origin().toUtf8());
    env.set("POS_SUPPORT_PHONE", "(555) 010-2030");
    env.set("POS_SUPPORT_GROUP_URL", "https://chat.example.com/join/demo");
    env.set("POS_REMOTE_ASSIST_COMMAND", QByteArray());
    // The lambda holds its own reference to the log, and each call builds a new view, so "made"
    // counts the views the pages asked for.
    EmbeddedWebView::installFactory([log = log] { return std::make_unique<RecordingWebView>(log); });
  }
  void TearDown() override {
    // The window goes first, while the fake views and the starter are still installed, so closing
    // pages can't reach the real ones.
    window.reset();
    settle(100);
    EmbeddedWebView::installFactory({});
    RemoteAssistance::setStarterForTesting({});
    LandscapeTest::TearDown();
  }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  template <class P>
  P* top() const {
    // Null when no page is open or the top one is of another type, so tests can poll it while a
    // page is still opening.
    Route* r = nav()->topPage();
    return r ? qobject_cast<P*>(r->widget()) : nullptr;
  }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    // The dialog delays its submission, so the clock is moved 100 ms past that delay before the
    // events are handled.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    pump();
  }

  FakeWebSite site;
  // Restores the variables when the fixture is destroyed, after TearDown has closed the pages.
  ScopedEnv env;
  std::shared_ptr<ViewLog> log = std::make_shared<ViewLog>();
};
