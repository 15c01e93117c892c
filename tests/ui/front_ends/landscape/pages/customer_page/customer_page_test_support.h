/*
 * Sets up tests of the customer page against two fakes, the base fixture's store server and a
 * cloud that each test gets anew. A test prepares the fakes' replies and then calls openPage,
 * which signs in, pushes the route and waits until the page is ready and its list is loaded. The
 * lookups read the navigation stack afresh on each call, while typing and pressing reach widgets
 * by object name and then run the event loop so that queued work lands before the next check. Two
 * helper classes record what widgets don't show: logged lines and the addresses given to a map
 * view.
 */
#pragma once

// What the customer page tests share: the fixture against the fake store server and the helpers
// that find, type into and press the page's parts.
#include "ui/front_ends/landscape/pages/customer_page/customer_page.h"

#include <QComboBox>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>

#include "platform/embedded_web_view.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_cloud_support.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_address.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_form.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_membership.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_phone_input.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_house_account.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/icon_button.h"

using namespace landscape;
namespace {

// With the default null the row has no "addresses" key at all; an empty array gives a key with an
// empty list. The phone entry has id 7 in each row, so only the customer id tells the phones of
// two rows apart.
inline Json _customerRow(const char* id, const char* first, const char* phone, Json addresses = nullptr) {
  Json row{{"id", id},          {"companyID", "d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90"},
           {"fName", first},    {"lName", "Lane"},
           {"phoneNumbers", Json::array({Json{{"id", 7}, {"customerID", id}, {"phone", phone}}})}};
  if (!addresses.is_null()) row["addresses"] = addresses;
  return row;
}

// Every message the program logs while it lives.
class CustomerPageLoggedLines {
 public:
  // One object may live at a time, because both pointers are static: a second one would save
  // _handle as its own previous handler, and forwarding would then call itself without end.
  CustomerPageLoggedLines() {
    _current = this;
    _previous = qInstallMessageHandler(&CustomerPageLoggedLines::_handle);
  }
  ~CustomerPageLoggedLines() {
    qInstallMessageHandler(_previous);
    _current = nullptr;
  }
  // The lines that hold any of the texts.
  QStringList holding(const QStringList& texts) const {
    QMutexLocker lock(&_mutex);
    QStringList out;
    // A line is added once for each text it holds: with the texts "a" and "b", the line "ab" comes
    // back twice, so the size of the result counts matches and not lines.
    for (const QString& line : _lines)
      for (const QString& text : texts)
        if (line.contains(text)) out.append(line);
    return out;
  }

 private:
  // Static because Qt takes a plain function pointer, with _current leading back to the object.
  // Messages can come from any thread, hence the mutex; it is released before the earlier handler
  // runs, so that handler is not called under the lock.
  static void _handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (_current) {
      QMutexLocker lock(&_current->_mutex);
      _current->_lines.append(text);
    }
    if (_previous) _previous(type, context, text);
  }
  static inline CustomerPageLoggedLines* _current = nullptr;
  static inline QtMessageHandler _previous = nullptr;
  // Mutable so that the const search can lock it too.
  mutable QMutex _mutex;
  QStringList _lines;
};

// The map's web view: it keeps the addresses it is asked to load.
class CustomerPageFakeMapView : public EmbeddedWebView {
 public:
  // The list is shared with the test, which can still read it after the page has destroyed the
  // view.
  explicit CustomerPageFakeMapView(std::shared_ptr<QList<QUrl>> loaded) : _loaded(std::move(loaded)) {}
  QCoro::Task<bool> initialize() override { co_return true; }
  void loadUrl(const QUrl& url) override { _loaded->append(url); }
  QWidget* widget() override {
    // Made on first use and without a parent, so whoever embeds the label takes it over. If it is
    // deleted there, the QPointer turns null and the next call makes a new one instead of
    // returning a dangling pointer.
    if (!_view) _view = new QLabel(QStringLiteral("map"));
    return _view;
  }

 private:
  std::shared_ptr<QList<QUrl>> _loaded;
  QPointer<QLabel> _view;
};

inline Json _addressRow(qint64 id, const char* street, qint64 index) {
  return Json{{"id", id}, {"street", street}, {"city", "Fairview"}, {"state", "OR"}, {"postalCode", "97024"}, {"index", index}};
}

}  // namespace

// --- the page ------------------------------------------------------------------------------

class CustomerPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    cloud = std::make_unique<FakeCustomerCloud>();
    // The cloud answers on real time while the tests move the clock on by whole waits: a
    // request's own deadline must not run out under a search still on its way.
    HttpClient::setDefaultDeadlineMs(600000);
  }
  void TearDown() override {
    LandscapeTest::TearDown();
    // The factory is set for the whole program, so a test that installs one must set fakeMapView,
    // or the factory would last into the next test.
    if (fakeMapView) EmbeddedWebView::installFactory({});
    // Dropped last, so that a request still on its way during the base teardown finds its server
    // alive.
    cloud.reset();
  }
  FakeCloudServer& fake() const { return *cloud->server; }
  // Several rounds, since handling one event can post another. It waits for no time to pass; work
  // that needs time calls for waitFor.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // Null both with an empty stack and with some other page on top, so it can be polled while
  // routes change. The two lookups below don't check for null and need the customer page on top.
  CustomerPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CustomerPage*>(top->widget()) : nullptr;
  }
  CustomerPageCustomerInfo* info() const { return page()->info(); }
  Customer::Ptr record() const { return info()->customer()->state(); }
  // A failed ASSERT in here ends only this helper; the calling test runs on.
  void openPage(std::optional<QString> phone = std::nullopt) {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::customerRoute(std::move(phone)));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
    ASSERT_TRUE(waitFor([&] { return page()->list()->isLoaded(); }));
    pump();
  }
  QList<FakeRequest> cloudRequests(const QByteArray& method, const QString& path) const { return fake().requests(method, path); }
  // The whole number must match, and a request without a phone parameter never does.
  bool searchedFor(const QString& phone) const {
    for (const FakeRequest& r : cloudRequests("GET", "/api/v1/customers/pos"))
      if (r.query("phone") == phone) return true;
    return false;
  }
  // Types into a field of the form, key by key; `replace` types over what it holds.
  void type(const QString& field, const QString& text, bool replace = false) {
    auto* edit = page()->findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setFocus();
    // Without replace the cursor goes to the end, so typing "34" into a field holding "12" gives
    // "1234".
    if (replace) edit->selectAll();
    else edit->end(false);
    // Real key events pass through the field's validator and signal an edit by the user, which
    // setText would not do.
    QTest::keyClicks(edit, text);
    pump(2);
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  StatusAlertView* alert() const { return dialogOf<StatusAlertView>(); }
  // Presses the keys of the numeric pop-up on top, then its Confirm.
  void enterOnPopup(const QString& keys) {
    NumberInputPopup* popup = nullptr;
    ASSERT_TRUE(waitFor([&] { return (popup = dialogOf<NumberInputPopup>()) != nullptr; }));
    // The keys "12" press NumberInputButton_1 and then NumberInputButton_2, so each character
    // needs a button of that name.
    for (const QChar key : keys) tap(popup, QString("NumberInputButton_") + key);
    tap(popup, "NumberInputConfirmButton");
    ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() == nullptr; }));
    pump();  // the opener takes the value on the next turn
  }
  // A search for this phone gets all the rows, a search for anything else only the first. With the
  // rows A and B, the given phone finds both and another phone finds A, so byPhone must hold at
  // least one row. The handler keeps copies, as it runs after this call has returned.
  void answerSearches(const Json& byPhone, const QString& phone) {
    fake().handle("GET", "/api/v1/customers/pos", [byPhone, phone](const FakeRequest& r) {
      if (r.query("phone") == phone) return FakeCustomerCloud::envelope(0, byPhone);
      return FakeCustomerCloud::envelope(0, Json::array({byPhone[0]}));
    });
  }

  std::unique_ptr<FakeCustomerCloud> cloud;
  bool fakeMapView = false;
};
