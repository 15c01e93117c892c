/*
 * Builds the origin text used to tell pages apart, and holds the one maker of views for the whole
 * process.
 */
#include "platform/embedded_web_view.h"

namespace {
EmbeddedWebView::Factory& _embeddedWebViewFactory() {
  static EmbeddedWebView::Factory factory;
  return factory;
}
}  // namespace

QString EmbeddedWebView::originOf(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString scheme = url.scheme().toLower();
  // The usual port is written out, so an https address with or without :443 gives the same origin;
  // other schemes without a port get none.
  const int port = url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
  QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower();
  if (port >= 0) origin += QLatin1Char(':') + QString::number(port);
  return origin;
}

std::unique_ptr<EmbeddedWebView> EmbeddedWebView::create() {
  const Factory& factory = _embeddedWebViewFactory();
  return factory ? factory() : nullptr;
}

void EmbeddedWebView::installFactory(Factory factory) { _embeddedWebViewFactory() = std::move(factory); }
