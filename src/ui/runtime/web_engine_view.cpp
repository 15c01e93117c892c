#include "ui/runtime/web_engine_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "utils/log_categories.h"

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

WebMessageBridge::WebMessageBridge(WebEngineView* owner) : QObject(owner), _owner(owner) {}

void WebMessageBridge::postMessage(const QJsonValue& message) { _owner->_receive(message); }

WebEngineView::WebEngineView() = default;

WebEngineView::~WebEngineView() {
  // The page goes before the bridge it talks to; a view placed in a box goes with the box.
  if (_view && !_view->parent()) delete _view.data();
}

void WebEngineView::forgetSignIns() {
  QWebEngineProfile* profile = _webEngineProfile();
  profile->cookieStore()->deleteAllCookies();
  profile->clearHttpCache();
  profile->clearAllVisitedLinks();
}

void WebEngineView::install() {
  EmbeddedWebView::installFactory([] { return std::make_unique<WebEngineView>(); });
}

QCoro::Task<bool> WebEngineView::initialize() {
  if (_view) co_return true;
  QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!channelScript.open(QIODevice::ReadOnly)) {
    qCWarning(lcUiruntime) << "web view: the web channel's script is missing";
    co_return false;
  }
  auto* view = new QWebEngineView;
  _view = view;
  auto* page = new QWebEnginePage(_webEngineProfile(), view);
  view->setPage(page);
  _bridge = new WebMessageBridge(this);
  auto* channel = new QWebChannel(page);
  channel->registerObject(QStringLiteral("posTerminal"), _bridge);
  page->setWebChannel(channel);
  page->scripts().insert(_webEngineScript(QStringLiteral("qwebchannel"), QString::fromUtf8(channelScript.readAll())));
  page->scripts().insert(_webEngineScript(QStringLiteral("posTerminal"), QString::fromLatin1(_webEngineBootstrap)));
  connect(page, &QWebEnginePage::loadFinished, this, &WebEngineView::loadFinished);
  co_return true;
}

void WebEngineView::loadUrl(const QUrl& url) {
  _origin = originOf(url);
  if (!_view) {
    qCWarning(lcUiruntime) << "web view: an address before initialize";
    return;
  }
  view()->load(url);
}

QWebEngineView* WebEngineView::view() const { return static_cast<QWebEngineView*>(_view.data()); }

QWidget* WebEngineView::widget() { return _view; }

void WebEngineView::_receive(const QJsonValue& message) {
  const QString from = view() && view()->page() ? originOf(view()->page()->url()) : QString();
  if (_origin.isEmpty() || from != _origin) {
    qCWarning(lcUiruntime) << "web view: a message of" << from << "refused; only" << _origin << "is heard";
    emit messageRefused(from);
    return;
  }
  emit webMessage(message);
}
