/*
 * Runs the embedded web view against two small local web sites and checks which pages may talk to
 * the program through window.posTerminal. The sites differ in host, so they count as different
 * origins, and a message is sorted by the origin of the page that posts it: either heard or
 * refused. A second test covers who deletes the view and how the program's view factory is
 * replaced.
 */
#include "ui/runtime/web_engine_view.h"

#include <QJsonObject>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "support/fake_web_site.h"
#include "support/wait_for.h"
#include "utils/async/spawn.h"

namespace {

// Starts initialize() and waits for its answer.
bool _webViewInitialized(WebEngineView& controller) {
  std::optional<bool> ready;
  // The lambda captures nothing and takes its pointers as arguments: a coroutine's frame keeps its
  // parameters, while captures would go with the temporary closure at its first suspension.
  spawn([](WebEngineView* c, std::optional<bool>* out) -> QCoro::Task<> { *out = co_await c->initialize(); }(&controller, &ready),
        nullptr);
  waitFor([&] { return ready.has_value(); });
  // A wait that runs out leaves the optional empty, which counts as not initialized.
  return ready.value_or(false);
}

// The slots hold this object's address, so it must not be copied or moved once connected.
struct WebViewHeard {
  QList<QJsonValue> heard;
  QStringList refused;
  explicit WebViewHeard(WebEngineView& controller) {
    QObject::connect(&controller, &EmbeddedWebView::webMessage, &controller,
                     [this](const QJsonValue& v) { heard.append(v); });
    QObject::connect(&controller, &EmbeddedWebView::messageRefused, &controller,
                     [this](const QString& origin) { refused.append(origin); });
  }
};

// The page of the address loaded posts through window.posTerminal and is heard, in order and
// decoded; a frame of another origin inside it has no channel at all; a page of another origin
// that the address redirects to is refused.
TEST(WebEngineView, OnlyThePageOfTheLoadedOriginIsHeard) {
  FakeWebSite site;
  FakeWebSite other(QStringLiteral("127.0.0.2"));
  // The frame reports by the path of an image request, since a message is just what it should be
  // unable to send.
  other.page("/frame",
             "<html><body>frame<script>"
             "new Image().src = (window.qt || window.posTerminal) ? '/frame-has-channel' : '/frame-without-channel';"
             "</script></body></html>");
  site.page("/item", QByteArray("<html><body>item<script>"
                                "window.posTerminal.postMessage({step: 1, text: 'first'});"
                                "window.posTerminal.postMessage('plain text');"
                                "window.posTerminal.postMessage(null);"
                                "</script><iframe src='") +
                         other.origin().toUtf8() + "/frame'></iframe></body></html>");
  other.page("/post", "<html><body>elsewhere<script>window.posTerminal.postMessage({success: true});"
                      "new Image().src = '/posted';</script></body></html>");
  site.redirect("/moved", other.origin() + "/post");

  WebEngineView controller;
  WebViewHeard messages(controller);
  ASSERT_TRUE(_webViewInitialized(controller));
  ASSERT_NE(controller.view(), nullptr);
  controller.view()->resize(400, 300);
  controller.view()->show();
  controller.loadUrl(QUrl(site.origin() + "/item"));
  EXPECT_EQ(controller.acceptedOrigin(), site.origin());
  ASSERT_TRUE(waitFor([&] { return messages.heard.size() == 3; }, 20000));
  EXPECT_EQ(messages.heard[0], QJsonValue(QJsonObject{{"step", 1}, {"text", "first"}}));
  EXPECT_EQ(messages.heard[1], QJsonValue(QStringLiteral("plain text")));
  EXPECT_TRUE(messages.heard[2].isNull());
  // The frame's script requests exactly one of the two paths, so once this one has come the
  // absence of the other is settled and needs no wait of its own.
  ASSERT_TRUE(other.waitForPath("/frame-without-channel"));
  EXPECT_FALSE(other.paths().contains("/frame-has-channel"));

  controller.loadUrl(QUrl(site.origin() + "/moved"));
  ASSERT_TRUE(waitFor([&] { return !messages.refused.isEmpty(); }, 20000));
  EXPECT_EQ(messages.refused, QStringList{other.origin()});
  // Still the three from the first page: the refused post was not also delivered.
  EXPECT_EQ(messages.heard.size(), 3);
}

// A view nobody placed goes with its controller; install() makes this the program's view.
TEST(WebEngineView, AnUnplacedViewGoesWithItsControllerAndInstallMakesItTheProgramsView) {
  auto controller = std::make_unique<WebEngineView>();
  ASSERT_TRUE(_webViewInitialized(*controller));
  // A QPointer turns null when its object is deleted, which is how the view's end is seen after
  // the reset.
  QPointer<QWebEngineView> view = qobject_cast<QWebEngineView*>(controller->view());
  ASSERT_TRUE(view);
  EXPECT_TRUE(controller->acceptedOrigin().isEmpty());
  controller.reset();
  EXPECT_FALSE(view);
  WebEngineView::install();
  std::unique_ptr<EmbeddedWebView> made = EmbeddedWebView::create();
  EXPECT_NE(dynamic_cast<WebEngineView*>(made.get()), nullptr);
  // The factory is shared by the whole process, so the one installed here is taken out again.
  EmbeddedWebView::installFactory({});
}

}  // namespace
