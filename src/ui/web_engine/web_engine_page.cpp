#include "ui/web_engine/web_engine_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace web_engine {
namespace {

// One private profile for the run: pages share their sign-ins, nothing reaches the disk. It goes
// with the application, after every page.
QWebEngineProfile* _webEngineProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (!profile) profile = new QWebEngineProfile(QCoreApplication::instance());
  return profile;
}

// Set up before the page's own scripts: window.posTerminal.postMessage(value) hands the value
// to the program; what is posted before the channel is open is sent once it is.
const char* const _webEngineBootstrap = R"JS(
(function () {
  if (window.posTerminal || !window.qt || !qt.webChannelTransport) return;
  var host = null, waiting = [];
  window.posTerminal = {
    postMessage: function (message) {
      if (host) host.postMessage(message); else waiting.push(message);
    }
  };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.posTerminal;
    waiting.forEach(function (message) { host.postMessage(message); });
    waiting = [];
  });
})();
)JS";

QWebEngineScript _webEngineScript(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace

Page::~Page() {
  // The page goes before the bridge it talks to; a view placed in a box goes with the box.
  if (_view && !_view->parent()) delete _view.data();
}

bool Page::initialize(Hooks hooks) {
  if (_view) return true;
  QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!channelScript.open(QIODevice::ReadOnly)) return false;
  _hooks = std::move(hooks);
  auto* view = new QWebEngineView;
  _view = view;
  auto* page = new QWebEnginePage(_webEngineProfile(), view);
  view->setPage(page);
  auto* bridge = new MessageBridge([this](const QJsonValue& message) {
    if (_hooks.message) _hooks.message(message);
  }, this);
  auto* channel = new QWebChannel(page);
  channel->registerObject(QStringLiteral("posTerminal"), bridge);
  page->setWebChannel(channel);
  page->scripts().insert(_webEngineScript(QStringLiteral("qwebchannel"), QString::fromUtf8(channelScript.readAll())));
  page->scripts().insert(_webEngineScript(QStringLiteral("posTerminal"), QString::fromLatin1(_webEngineBootstrap)));
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (_hooks.loadFinished) _hooks.loadFinished(ok);
  });
  return true;
}

void Page::load(const QUrl& url) {
  if (_view) _view->load(url);
}

QWidget* Page::view() const { return _view; }

QUrl Page::shownUrl() const { return _view && _view->page() ? _view->page()->url() : QUrl(); }

void Page::forgetSignIns() {
  QWebEngineProfile* profile = _webEngineProfile();
  profile->cookieStore()->deleteAllCookies();
  profile->clearHttpCache();
  profile->clearAllVisitedLinks();
}

}  // namespace web_engine

extern "C" Q_DECL_EXPORT WebEngineModulePage* pos_web_engine_create_page() { return new web_engine::Page; }
