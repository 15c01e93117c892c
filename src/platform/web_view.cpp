/*
 * Opens web addresses through the installed WebView, or through the desktop when none is
 * installed.
 */
#include "platform/web_view.h"

#include <QDesktopServices>

namespace {
std::shared_ptr<WebView> _installedWebView;
}

WebView& WebView::instance() {
  static DesktopWebView desktop;
  return _installedWebView ? *_installedWebView : desktop;
}

void WebView::install(std::shared_ptr<WebView> view) { _installedWebView = std::move(view); }

bool WebView::isOpenable(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == "http" || url.scheme() == "https");
}

bool DesktopWebView::open(const QUrl& url) {
  if (!isOpenable(url)) return false;
  return QDesktopServices::openUrl(url);
}
