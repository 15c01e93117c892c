/*
 * Shows web pages through an engine taken from a separately loaded module, and passes on the
 * messages those pages post. The module's create function is looked up once and shared by the
 * whole process, while each view makes its own page from it in initialize(). That step must
 * succeed before loadUrl() can load anything. loadUrl() also records the origin that _receive()
 * later compares with the page shown when a message comes in.
 */
#include "ui/runtime/web_engine_view.h"

#include "ui/runtime/web_engine_module.h"
#include "utils/log_categories.h"
#include "utils/program_module.h"

namespace {

struct WebEngineModule {
  WebEngineModuleCreate create = nullptr;
  bool tried = false;
};

WebEngineModule& _webEngineModuleState() {
  static WebEngineModule module;
  return module;
}

// Loads the module once per process; null (logged once) when it is not there.
WebEngineModuleCreate _webEngineModule() {
  WebEngineModule& module = _webEngineModuleState();
  if (module.tried) return module.create;
  // Set before the load, so a failed attempt is not repeated: later calls get the null `create`
  // straight away.
  module.tried = true;
  const auto loaded =
      ProgramModule::load<WebEngineModuleCreate>(kWebEngineModuleName, "POS_WEB_ENGINE_MODULE", kWebEngineModuleEntry);
  module.create = loaded.entry;
  if (!module.create) qCWarning(lcUiruntime).noquote() << "web view:" << loaded.problem << "- web pages cannot be shown";
  return module.create;
}

}  // namespace

WebEngineView::WebEngineView() = default;

WebEngineView::~WebEngineView() = default;

bool WebEngineView::moduleLoaded() { return _webEngineModuleState().create != nullptr; }

void WebEngineView::forgetSignIns() {
  if (_page) _page->forgetSignIns();
}

void WebEngineView::install() {
  EmbeddedWebView::installFactory([] { return std::make_unique<WebEngineView>(); });
}

QCoro::Task<bool> WebEngineView::initialize() {
  if (_page && _page->view()) co_return true;
  const WebEngineModuleCreate create = _webEngineModule();
  if (!create) co_return false;
  _page.reset(create());
  // The page keeps these hooks, so they hold a guarded pointer: a call that comes after the view
  // is gone does nothing.
  QPointer<WebEngineView> self(this);
  const bool ready = _page->initialize(WebEngineModulePage::Hooks{
      [self](const QJsonValue& message) {
        if (self) self->_receive(message);
      },
      [self](bool ok) {
        if (self) emit self->loadFinished(ok);
      }});
  if (!ready) {
    qCWarning(lcUiruntime) << "web view: the web channel's script is missing";
    // Without its page the view answers null from view(), and a later initialize() starts again
    // with a new one.
    _page.reset();
  }
  co_return ready;
}

void WebEngineView::loadUrl(const QUrl& url) {
  _origin = originOf(url);
  if (!_page || !_page->view()) {
    qCWarning(lcUiruntime) << "web view: an address before initialize";
    return;
  }
  _page->load(url);
}

QWidget* WebEngineView::view() const { return _page ? _page->view() : nullptr; }

QWidget* WebEngineView::widget() { return view(); }

void WebEngineView::_receive(const QJsonValue& message) {
  const QString from = _page ? originOf(_page->shownUrl()) : QString();
  // The empty check comes first because an address without an origin would otherwise match an
  // equally empty `from`.
  if (_origin.isEmpty() || from != _origin) {
    qCWarning(lcUiruntime) << "web view: a message of" << from << "refused; only" << _origin << "is heard";
    emit messageRefused(from);
    return;
  }
  emit webMessage(message);
}
