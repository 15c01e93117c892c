#include "platform/web_view.h"

#include <QDesktopServices>

namespace {
std::shared_ptr<WebView> _installed;
}

WebView& WebView::instance() {
  static DesktopWebView desktop;
  return _installed ? *_installed : desktop;
}

void WebView::install(std::shared_ptr<WebView> view) { _installed = std::move(view); }

bool WebView::isOpenable(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == "http" || url.scheme() == "https");
}

bool DesktopWebView::open(const QUrl& url) {
  if (!isOpenable(url)) return false;
  return QDesktopServices::openUrl(url);
}
