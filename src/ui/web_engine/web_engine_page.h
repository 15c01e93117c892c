#pragma once

#include <QObject>
#include <QPointer>

#include "ui/runtime/web_engine_module.h"

class QWebEngineView;

namespace web_engine {

// The object a page reaches through the web channel as "posTerminal": window.posTerminal
// .postMessage(value) (set up before the page's own scripts run).
class MessageBridge : public QObject {
  Q_OBJECT
 public:
  explicit MessageBridge(std::function<void(const QJsonValue&)> deliver, QObject* parent)
      : QObject(parent), _deliver(std::move(deliver)) {}
  Q_INVOKABLE void postMessage(const QJsonValue& message) {
    if (_deliver) _deliver(message);
  }

 private:
  std::function<void(const QJsonValue&)> _deliver;
};

// One page of the process-wide private profile (nothing is kept on disk; sign-ins last for the
// run), with the message channel in its main frame only.
class Page : public QObject, public WebEngineModulePage {
  Q_OBJECT
 public:
  Page() = default;
  ~Page() override;

  bool initialize(Hooks hooks) override;
  void load(const QUrl& url) override;
  QWidget* view() const override;
  QUrl shownUrl() const override;
  void forgetSignIns() override;

 private:
  QPointer<QWebEngineView> _view;
  Hooks _hooks;
};

}  // namespace web_engine
