#pragma once

#include <QList>
#include <QUrl>
#include <memory>

// Shows a web page. The desktop opens the system browser for http and https
// addresses only; anything else is refused.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual bool open(const QUrl& url) = 0;

  static WebView& instance();
  static void install(std::shared_ptr<WebView> view);  // nullptr restores the desktop one
  static bool isOpenable(const QUrl& url);
};

class DesktopWebView : public WebView {
 public:
  bool open(const QUrl& url) override;
};

class RecordingWebView : public WebView {
 public:
  bool open(const QUrl& url) override {
    if (!isOpenable(url)) return false;
    opened.append(url);
    return true;
  }
  QList<QUrl> opened;
};
