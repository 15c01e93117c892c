/*
 * Tests the pop-up that shows a back office page for one menu item and closes with the page's
 * answer. Address building and message decoding are checked first as plain functions. The pop-up's
 * life is then played through with a fake web view whose initialisation the test can hold back,
 * and finally with the real web engine against local sites. BoSettings supplies the stored branch
 * and base address throughout, and its destructor also clears the flavour and the web view
 * factory, so its lifetime decides when a factory must be installed.
 */
#include "ui/front_ends/landscape/widgets/popups/menu_item_bo_popup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEngineView>

#include "local_storage/local_storage.h"
#include "utils/async/signal_wait.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"
#include "models/menu/menu_menu_item.h"
#include "platform/embedded_web_view.h"
#include "support/fake_web_site.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/runtime/web_engine_view.h"
#include "ui/shared_widgets/icon_button.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"

using landscape::MenuItemBoPopup;

namespace {

// The condition is never true, so the wait runs its full time. It serves checks that something
// does not happen, which have no event to wait for.
void _boSettle(int ms) { waitFor([] { return false; }, ms); }

// Sets just the two ids that end the address: 3 and 45 become "/3/45".
std::shared_ptr<MenuMenuItem> _boItem(qint64 menuId, qint64 menuItemId) {
  auto item = std::make_shared<MenuMenuItem>();
  item->menuId = menuId;
  item->menuItemId = menuItemId;
  return item;
}

// Each test on preferences of its own, open as in a running terminal.
class MenuItemBoPopupTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
  }
  void forget() override {
    LocalStorage::resetForTesting();
    SpUtil::resetForTesting();
  }
};

// The stored branch and the back office's address for one test.
struct BoSettings {
  // An empty base address removes the environment variable, so that the flavour's own address
  // applies. The branch is stored in two places because the company is read from the branch object
  // and the branch id from its own entry. The checks are EXPECT because GoogleTest's ASSERT macros
  // return from the function, which a constructor does not allow.
  explicit BoSettings(const QString& baseUrl, const QString& companyId = "C1", const QString& branchId = "B2") {
    if (baseUrl.isEmpty()) qunsetenv("POS_BACK_OFFICE_BASE_URL");
    else qputenv("POS_BACK_OFFICE_BASE_URL", baseUrl.toUtf8());
    EXPECT_TRUE(LocalStorage::setBranch(
        Branch::fromJson(Json{{"id", branchId.toStdString()}, {"companyID", companyId.toStdString()}})));
    EXPECT_TRUE(LocalStorage::setBranchId(branchId));
  }
  // Undoes more than the constructor did: tests may set a flavour or a factory while this object
  // lives. A factory needed after its end has to be installed again.
  ~BoSettings() {
    qunsetenv("POS_BACK_OFFICE_BASE_URL");
    FlavorUtils::setFlavorForTesting({});
    EmbeddedWebView::installFactory({});
  }
};

// An id must stay within its own segment, so its delimiters are encoded: "B?2#x&y" becomes
// "B%3F2%23x%26y". Segments of "." or ".." give no address, because URL resolution would read them
// as steps in the path and not as ids. A base keeps its own path but loses its query and fragment.
TEST_F(MenuItemBoPopupTest, TheItemsAddressHasFourPercentEncodedSegmentsAndNoDotOrEmptyOnes) {
  const struct {
    const char* name;
    const char* base;
    const char* company;
    const char* branch;
    const char* url;  // empty: no address
  } rows[] = {
      {"plain", "https://bo.example.com", "C1", "B2", "https://bo.example.com/short-cut-operation-item/C1/B2/3/45"},
      {"base with a path", "https://bo.example.com/app/", "C1", "B2",
       "https://bo.example.com/app/short-cut-operation-item/C1/B2/3/45"},
      {"base with a query", "http://127.0.0.1:8080/?x=1#top", "C1", "B2",
       "http://127.0.0.1:8080/short-cut-operation-item/C1/B2/3/45"},
      {"delimiters in the ids", "https://bo.example.com", "C 1/\xC3\xA9", "B?2#x&y",
       "https://bo.example.com/short-cut-operation-item/C%201%2F%C3%A9/B%3F2%23x%26y/3/45"},
      {"a step up as the company", "https://bo.example.com", "..", "B2", ""},
      {"a dot as the branch", "https://bo.example.com", "C1", ".", ""},
      {"no company", "https://bo.example.com", "", "B2", ""},
      {"no branch", "https://bo.example.com", "C1", "", ""},
      {"no web address", "ftp://bo.example.com", "C1", "B2", ""},
      {"no address at all", "back office", "C1", "B2", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<QUrl> url =
        MenuItemBoPopup::pageUrl(row.base, QString::fromUtf8(row.company), QString::fromUtf8(row.branch), 3, 45);
    if (QByteArray(row.url).isEmpty()) {
      // The streamed text is evaluated only when the expectation fails, that is, when there is an
      // address to print.
      EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
      continue;
    }
    ASSERT_TRUE(url.has_value());
    // Fully encoded, because QUrl's default text form decodes some escapes, such as %20, and would
    // hide a difference.
    EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString(row.url));
  }

  // From the settings: the stored branch's company, the stored branch id, the flavour's base.
  BoSettings settings({});
  const auto item = _boItem(3, 45);
  // The empty QUrl stands in for a missing address, so a failure shows up as a different text
  // instead of an access to an empty optional.
  EXPECT_EQ(MenuItemBoPopup::pageUrl(*item).value_or(QUrl()).toString(),
            "https://backoffice.ostrel.example.com/short-cut-operation-item/C1/B2/3/45");
  FlavorUtils::setFlavorForTesting("pos_uat");
  EXPECT_EQ(MenuItemBoPopup::pageUrl(*item).value_or(QUrl()).host(), "uat-backoffice.ostrel.example.com");
  // The flavour set above is still in force, so this also shows that the environment variable
  // outranks it.
  qputenv("POS_BACK_OFFICE_BASE_URL", "http://127.0.0.1:9");
  EXPECT_EQ(MenuItemBoPopup::pageUrl(*item).value_or(QUrl()).toString(), "http://127.0.0.1:9/short-cut-operation-item/C1/B2/3/45");
}

TEST_F(MenuItemBoPopupTest, WhichPageMessagesCloseItAndWithWhat) {
  // Wrapped in an array because a QJsonDocument is built around an array or an object, while some
  // of the messages are bare values such as null or 42.
  const auto msg = [](const char* json) { return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0); };
  const struct {
    const char* message;
    // Distinct from an engaged but invalid QVariant, which means that the pop-up closes and gives
    // nothing.
    std::optional<QVariant> answer;  // nullopt: ignored
  } rows[] = {
      {"null", std::nullopt},
      {"\"success\"", std::nullopt},
      {"42", std::nullopt},
      {"[true]", std::nullopt},
      {"{}", std::nullopt},
      {"{\"errorMessage\": \"no flag\"}", std::nullopt},
      {"{\"success\": \"true\"}", std::nullopt},
      {"{\"success\": 1}", std::nullopt},
      {"{\"success\": true}", QVariant(QStringLiteral("success"))},
      {"{\"success\": true, \"errorMessage\": \"ignored\"}", QVariant(QStringLiteral("success"))},
      {"{\"success\": false, \"errorMessage\": \"Price is required\"}", QVariant(QStringLiteral("Price is required"))},
      {"{\"success\": false, \"errorMessage\": 12}", QVariant(12.0)},
      {"{\"success\": false, \"errorMessage\": null}", QVariant()},
      {"{\"success\": false}", QVariant()},
  };
  // Only a real boolean in "success" decides; the text "true" and the number 1 do not. With true
  // the error message is dropped. With false it is passed on in whatever type it has, so 12
  // arrives as the double 12.0 and a missing message as an invalid QVariant.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    const std::optional<QVariant> answer = MenuItemBoPopup::answerFor(msg(row.message));
    // Has to be fatal: once both sides agree, the check on the answer also covers the dereference
    // of the row's optional.
    ASSERT_EQ(answer.has_value(), row.answer.has_value());
    if (answer) {
      EXPECT_EQ(*answer, *row.answer);
    }
  }
}

// A controller whose initialisation ends when the test opens its gate; what it is asked is kept
// beyond its own life (the pop-up owns it).
struct FakeWebViewLog {
  QList<QUrl> loaded;
  int made = 0;
  // While set, initialisation waits for this timer's timeout; null lets it finish at once.
  QPointer<QTimer> gate;
};

// Stands in for the browser: it records the addresses it is told to load, and post plays the part
// of a page sending a message. Tests read the log and not this object, since the log is shared and
// survives it.
class FakeEmbeddedWebView : public EmbeddedWebView {
 public:
  explicit FakeEmbeddedWebView(std::shared_ptr<FakeWebViewLog> log) : _log(std::move(log)) { ++_log->made; }
  // The gate is read when initialisation begins, so it must be in the log before the pop-up is
  // opened. Without one the coroutine finishes without suspending.
  QCoro::Task<bool> initialize() override {
    QPointer<QTimer> gate = _log->gate;
    if (gate) co_await waitForSignal(gate.data(), &QTimer::timeout, -1);
    co_return true;
  }
  void loadUrl(const QUrl& url) override { _log->loaded.append(url); }
  // Made on first request and then reused. The QPointer turns null if a parent deletes the label,
  // so no dangling pointer is handed out.
  QWidget* widget() override {
    if (!_view) _view = new QLabel(QStringLiteral("page"));
    return _view;
  }
  void post(const QJsonValue& message) { emit webMessage(message); }

 private:
  std::shared_ptr<FakeWebViewLog> _log;
  QPointer<QLabel> _view;
};

// A dialog frame with settings and a fake factory ready. The factory holds its own reference to
// the log, and the settings member clears the factory again when the frame goes.
struct FakeViewFrame : DialogFrame {
  std::shared_ptr<FakeWebViewLog> log = std::make_shared<FakeWebViewLog>();
  BoSettings settings{"https://bo.example.com"};
  FakeViewFrame() {
    EmbeddedWebView::installFactory([log = log] { return std::make_unique<FakeEmbeddedWebView>(log); });
  }
  MenuItemBoPopup* openPopup(qint64 menuItemId = 45) { return open(new MenuItemBoPopup(_boItem(3, menuItemId))); }
  // The cast is unchecked and holds only for pop-ups whose controller came from this frame's
  // factory.
  static FakeEmbeddedWebView* fake(MenuItemBoPopup* popup) { return static_cast<FakeEmbeddedWebView*>(popup->controller()); }
};

// 1200 sp held between 280 and 770, the close glyph a 24th of it and as far from the top and
// right edges.
TEST_F(MenuItemBoPopupTest, TheSquareFollowsTheTextScaleWithinItsBounds) {
  const struct {
    double spOf1200;
    int side;
  } rows[] = {{1000, 770}, {600, 600}, {250, 280}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.spOf1200);
    FakeViewFrame f;
    // Scales a 2048 × 1536 screen so that 1200 sp come out at the wanted size: for 600 the factor
    // is 0.5 and the screen 1024 × 768. The assertion after it confirms this premise before any
    // widget is measured.
    const double k = row.spOf1200 / 1200.0;
    ScreenUtil::setScreenSize(QSizeF(2048 * k, 1536 * k));
    ASSERT_EQ(spi(1200), int(row.spOf1200));
    MenuItemBoPopup* popup = f.openPopup();
    EXPECT_EQ(popup->size(), QSize(row.side, row.side));
    auto* close = byName<IconButton>(popup, "MenuItemBoPopupClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->width(), row.side / 24);
    EXPECT_EQ(close->geometry().top(), row.side / 24);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. With a side of
    // 600 the glyph is 25 wide and ends at column 574, which leaves 600 - 574 - 1 = 25.
    EXPECT_EQ(popup->width() - close->geometry().right() - 1, row.side / 24);
    EXPECT_EQ(close->tint(), QColor(Qt::black));
  }
}

// Spinner first; once initialised the page is loaded, shown and heard. Closed before that, the
// pop-up gives nothing, loads nothing and hears nothing.
TEST_F(MenuItemBoPopupTest, LoadingThenThePageAndClosingBeforeTheLoadLeavesNothingBehind) {
  FakeViewFrame f;
  auto* gate = new QTimer(&f.window);
  gate->setSingleShot(true);
  f.log->gate = gate;
  // A QPointer, because the pop-up may be deleted once it has closed; the later checks therefore
  // test it before use.
  QPointer<MenuItemBoPopup> popup = f.openPopup();
  _boSettle(50);
  ASSERT_TRUE(popup && f.isOpen());
  EXPECT_TRUE(popup->isLoading());
  EXPECT_FALSE(popup->isSubscribed());
  EXPECT_TRUE(byName(popup, "MenuItemBoPopupLoading")->isVisible());
  EXPECT_TRUE(f.log->loaded.isEmpty());
  f.press("MenuItemBoPopupClose");
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
  EXPECT_FALSE(popup && popup->isSubscribed());
  // The gate opens only after the pop-up has closed, so an initialisation that is still waiting
  // would resume now. The settling time gives a wrong load the chance to show up in the log.
  gate->start(0);
  _boSettle(100);
  EXPECT_TRUE(f.log->loaded.isEmpty()) << "a closed pop-up loads no page";

  // Now let it load.
  f.log->gate = nullptr;
  popup = f.openPopup();
  ASSERT_TRUE(waitFor([&] { return popup && !popup->isLoading(); }));
  EXPECT_TRUE(popup->isSubscribed());
  // Both pop-ups write to the same log, so exactly one entry also confirms that the first added
  // none.
  ASSERT_EQ(f.log->loaded.size(), 1);
  EXPECT_EQ(f.log->loaded[0], QUrl("https://bo.example.com/short-cut-operation-item/C1/B2/3/45"));
  QWidget* view = byName(popup, "MenuItemBoPopupWebView");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  // The page fills the whole square, so the close glyph shares its area and has to stay visible
  // there.
  EXPECT_EQ(view->size(), popup->size());
  EXPECT_TRUE(byName(popup, "MenuItemBoPopupClose")->isVisible());
}

// The first message with a boolean "success" closes the pop-up; messages after it change
// nothing, and the ones before it without such a flag are ignored.
TEST_F(MenuItemBoPopupTest, TheFirstDecidingMessageClosesItAndLaterOnesChangeNothing) {
  FakeViewFrame f;
  MenuItemBoPopup* popup = f.openPopup();
  // Messages posted before the pop-up listens would be lost, and the test would then wait for an
  // answer that never comes.
  ASSERT_TRUE(waitFor([&] { return popup->isSubscribed(); }));
  FakeEmbeddedWebView* view = FakeViewFrame::fake(popup);
  view->post(QJsonValue());
  view->post(QJsonObject{{"success", "yes"}});
  _boSettle(20);
  EXPECT_TRUE(f.isOpen());
  view->post(QJsonObject{{"success", false}, {"errorMessage", "Name is taken"}});
  // Sent without returning to the event loop, so the pop-up must stop listening while it handles
  // the message before. Otherwise this success could replace the refusal.
  view->post(QJsonObject{{"success", true}});
  EXPECT_FALSE(popup->isSubscribed());
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(*f.result, QVariant(QStringLiteral("Name is taken")));
}

// Without an address (no stored branch company) or without a web view, the pop-up closes with
// nothing at once.
TEST_F(MenuItemBoPopupTest, WithoutAnAddressOrAViewItClosesWithNothing) {
  {
    FakeViewFrame f;
    // Overwrites the branch that the frame stored with one whose company is empty. A web view is
    // still on offer here, so the missing address alone must close the pop-up.
    BoSettings noCompany("https://bo.example.com", "");
    EmbeddedWebView::installFactory([log = f.log] { return std::make_unique<FakeEmbeddedWebView>(log); });
    f.openPopup();
    ASSERT_TRUE(f.closed());
    EXPECT_FALSE(f.result->isValid());
    EXPECT_TRUE(f.log->loaded.isEmpty());
  }
  FakeViewFrame f;
  // The opposite case: the frame's settings give a valid address, but no factory is left to make a
  // web view.
  EmbeddedWebView::installFactory({});
  f.openPopup();
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

// The real web engine against local pages on 127.0.0.1: the back office's page posts its
// messages, the path arrives percent-encoded, and a page of another origin is not heard.
class MenuItemBoPopupWebTest : public MenuItemBoPopupTest {
 protected:
  FakeWebSite backOffice;
  FakeWebSite elsewhere{QStringLiteral("127.0.0.2")};
  // Held by pointer because it writes to the preferences, which are opened only in SetUp; a plain
  // member would be built before that.
  std::unique_ptr<BoSettings> settings;
  void SetUp() override {
    MenuItemBoPopupTest::SetUp();
    settings = std::make_unique<BoSettings>(backOffice.origin());
    WebEngineView::install();
  }
  void TearDown() override {
    // Released before the base tears down the store that the settings were written to.
    settings.reset();
    MenuItemBoPopupTest::TearDown();
  }
  // The argument is pasted into the script as an expression and must be a JavaScript array, since
  // forEach is called on it. The messages go out while the page is still being parsed.
  static QByteArray postingPage(const QByteArray& messagesJs) {
    return "<html><body style='font-family: Roboto; font-size: 28px'><h2>Edit item</h2><script>" + messagesJs +
           ".forEach(function (m) { window.posTerminal.postMessage(m); });</script></body></html>";
  }
};

TEST_F(MenuItemBoPopupWebTest, ThePagesMessagesCloseItWithTheirAnswer) {
  const struct {
    const char* name;
    qint64 item;
    QByteArray messages;
    QVariant result;
  } rows[] = {
      {"saved", 45, "[{success: true}]", QVariant(QStringLiteral("success"))},
      {"refused by the page", 46, "[{success: false, errorMessage: 'Price is required'}]",
       QVariant(QStringLiteral("Price is required"))},
      {"the undecided ones are ignored", 47,
       "[null, 'text', 7, {success: 'yes'}, {errorMessage: 'x'}, {success: false, errorMessage: 'Name is taken'}, "
       "{success: true}]",
       QVariant(QStringLiteral("Name is taken"))},
      {"a failure without a text", 48, "[{success: false}]", QVariant()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row has an item id and so a path of its own; a request left over from an earlier row
    // can't satisfy the wait below.
    const QString path = QStringLiteral("/short-cut-operation-item/C1/B2/3/%1").arg(row.item);
    backOffice.page(path, postingPage(row.messages));
    DialogFrame f;
    f.open(new MenuItemBoPopup(_boItem(3, row.item)));
    // Waiting for the request first tells a page that was never asked for from one that gave no
    // answer.
    ASSERT_TRUE(backOffice.waitForPath(path));
    ASSERT_TRUE(f.closed()) << "no answer from the page";
    EXPECT_EQ(*f.result, row.result);
  }
}

TEST_F(MenuItemBoPopupWebTest, ThePathIsPercentEncodedAndTheCloseGlyphGivesNothing) {
  // The old settings must go before the new ones are made. In a plain assignment the new object
  // would be built first, and the old one's destructor would then remove the address just set.
  // That destructor also clears the factory, hence the second install.
  settings.reset();
  settings = std::make_unique<BoSettings>(backOffice.origin(), QString::fromUtf8("C 1/\xC3\xA9"), "B?2");
  WebEngineView::install();
  backOffice.page("/short-cut-operation-item/*",
                  "<html><body style='margin: 40px; font-family: Roboto; font-size: 26px; background: #F4F7F7'>"
                  "<h2 style='color: #0E4C6B'>Spicy Beef Noodles</h2><p>Price <b>$12.50</b></p>"
                  "<p>Available <input type='checkbox' checked></p></body></html>");
  DialogFrame f;
  MenuItemBoPopup* popup = f.open(new MenuItemBoPopup(_boItem(3, 45)));
  const QString encoded = "/short-cut-operation-item/C%201%2F%C3%A9/B%3F2/3/45";
  ASSERT_TRUE(backOffice.waitForPath(encoded)) << backOffice.paths().join(", ").toStdString();
  auto* view = popup->findChild<QWebEngineView*>("MenuItemBoPopupWebView");
  ASSERT_NE(view, nullptr);
  bool loaded = false;
  QObject::connect(popup->controller(), &EmbeddedWebView::loadFinished, popup, [&](bool ok) { loaded = ok; });
  // The page may have finished loading before the connection was made, so the view's address
  // counts as well. The wait after it is not asserted; it only gives the page time to appear in
  // the screenshot.
  ASSERT_TRUE(waitFor([&] { return loaded || view->url().path(QUrl::FullyEncoded) == encoded; }, 20000));
  waitFor([&] { return loaded; }, 5000);
  _boSettle(500);
  screenshot(&f.window, "landscape_menu_item_bo_popup");
  f.press("MenuItemBoPopupClose");
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

TEST_F(MenuItemBoPopupWebTest, APageOfAnotherOriginIsNotHeard) {
  elsewhere.page("/lookalike", postingPage("[{success: true}]"));
  // The pop-up asks for a proper back office address, but the page that arrives comes from the
  // other site. What counts is therefore the origin of the page that posts, not the address first
  // loaded.
  backOffice.redirect("/short-cut-operation-item/C1/B2/3/45", elsewhere.origin() + "/lookalike");
  DialogFrame f;
  MenuItemBoPopup* popup = f.open(new MenuItemBoPopup(_boItem(3, 45)));
  // Makes sure that the pop-up is listening, so that silence later can't be explained by a missing
  // subscription.
  ASSERT_TRUE(waitFor([&] { return popup->isSubscribed(); }));
  QStringList refused;
  QObject::connect(popup->controller(), &EmbeddedWebView::messageRefused, popup,
                   [&](const QString& origin) { refused.append(origin); });
  ASSERT_TRUE(elsewhere.waitForPath("/lookalike"));
  ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }, 20000));
  EXPECT_EQ(refused, QStringList{elsewhere.origin()});
  // Time for a wrongly accepted message to close the pop-up before it is checked to be open.
  _boSettle(200);
  EXPECT_TRUE(f.isOpen()) << "the other origin's success closed the pop-up";
  f.press("MenuItemBoPopupClose");
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

}  // namespace
