#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QWidget;

// A web page shown inside one of the program's own screens (the controller of one view): made
// once per screen, initialised, then given an address. The page's script posts messages, which
// arrive decoded as JSON values through webMessage. Only the page whose origin (scheme, host
// and port) is that of the address given to loadUrl is heard: a message of any other page, or
// one that comes before an address was loaded, is dropped and reported through messageRefused.
//
// The view of this machine is installed at start-up (the user-interface runtime has one on the
// web engine); without one, create() gives none and no page can be shown.
class EmbeddedWebView : public QObject {
  Q_OBJECT
 public:
  using Factory = std::function<std::unique_ptr<EmbeddedWebView>()>;

  // Readies the view (its engine, the message channel); false when no page can be shown.
  virtual QCoro::Task<bool> initialize() = 0;
  // Loads the address; its origin becomes the one whose messages are heard.
  virtual void loadUrl(const QUrl& url) = 0;
  // The view, to be placed in a box; the controller deletes it when nobody else took it.
  virtual QWidget* widget() = 0;
  // Drops what the sites shown by the program's views keep of their visitors (cookies, caches),
  // so that a sign-in made in a view does not outlast it. Nothing to drop by default.
  virtual void forgetSignIns() {}

  // "https://host:port" of an address: scheme, host and explicit port; empty for an address
  // without a host.
  static QString originOf(const QUrl& url);

  // The installed view, or none.
  static std::unique_ptr<EmbeddedWebView> create();
  // Installs how views are made (start-up, tests); an empty factory leaves none.
  static void installFactory(Factory factory);

 signals:
  // One message of the page, decoded.
  void webMessage(const QJsonValue& message);
  // A message that came from a page of this origin and was dropped.
  void messageRefused(const QString& origin);
  // The page (or a failure to load it) has finished loading.
  void loadFinished(bool ok);
};
