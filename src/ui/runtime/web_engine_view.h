#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/embedded_web_view.h"

class QWebEngineView;
class WebEngineView;

// The object the page reaches through the web channel as "posTerminal". A page calls
// window.posTerminal.postMessage(value) (set up before its own scripts run); pages that speak
// the channel themselves find this object under the same name.
class WebMessageBridge : public QObject {
  Q_OBJECT
 public:
  explicit WebMessageBridge(WebEngineView* owner);
  Q_INVOKABLE void postMessage(const QJsonValue& message);

 private:
  WebEngineView* _owner;
};

// The embedded web view on the web engine: one page of a process-wide private profile (nothing
// is kept on disk; sign-ins last for the run), with the message channel set up in the page's
// main frame only. A message counts only while the page shown has the origin of the address
// loaded. Under the offscreen platform the engine renders in software.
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

  // The engine's view (none before initialize or once it is gone).
  QWebEngineView* view() const;
  // The origin whose messages are heard (empty before an address was loaded).
  QString acceptedOrigin() const { return _origin; }

 private:
  friend class WebMessageBridge;
  void _receive(const QJsonValue& message);

  QPointer<QWidget> _view;  // the engine's view
  WebMessageBridge* _bridge = nullptr;
  QString _origin;
};
