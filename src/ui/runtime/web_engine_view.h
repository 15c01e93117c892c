#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/embedded_web_view.h"

class WebEngineModulePage;

// The embedded web view on the web engine, which is loaded from its module the first time a view
// is initialised (never at start). A message counts only while the page shown has the origin of
// the address loaded. Under the offscreen platform the engine renders in software.
//
// The module is looked for beside the program (the build folder), then in the program's library
// folder of an install ("../<libdir>/pos_terminal/"); POS_WEB_ENGINE_MODULE names another file.
// Without it no web page can be shown (initialize() answers false, logged once).
class WebEngineView : public EmbeddedWebView {
  Q_OBJECT
 public:
  WebEngineView();
  ~WebEngineView() override;

  QCoro::Task<bool> initialize() override;
  void loadUrl(const QUrl& url) override;
  QWidget* widget() override;
  // Clears the cookies and the cache of the shared private profile.
  void forgetSignIns() override;

  // Makes this the program's embedded web view (EmbeddedWebView::create).
  static void install();
  // Whether the engine's module has been loaded in this process (tests; start-up loads none).
  static bool moduleLoaded();

  // The engine's view (none before initialize or once it is gone).
  QWidget* view() const;
  // The origin whose messages are heard (empty before an address was loaded).
  QString acceptedOrigin() const { return _origin; }

 private:
  void _receive(const QJsonValue& message);

  std::unique_ptr<WebEngineModulePage> _page;
  QString _origin;
};
