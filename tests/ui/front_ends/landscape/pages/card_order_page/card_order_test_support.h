/*
 * Runs the landscape POS against two fakes and drives it by taps. SetUp points the HTTP client and
 * the POS_CLOUD_HOST variable at the cloud fake. A test then calls openSignedIn, which puts its
 * staff member into the store data before the window opens. The tap helpers work on whatever page
 * or dialog is showing. The certificate and the variable belong to the whole process, so TearDown
 * puts them back.
 */
#pragma once

// What the card-order page tests share: the landscape POS against the fake store server and the
// customer-cloud fake, a staff member with the rights a test names, and tap helpers.
#include <QApplication>
#include <QSslCertificate>
#include <QTest>

#include "support/fake_cloud_server.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/shared_widgets/dialogs/amount_keypad_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/status_alert.h"

// A staff member whose staff type holds `rights`.
inline Json cardOrderStaff(qint64 id, const char* nick, const QStringList& rights) {
  // Each right becomes a key set to true; a right not named is simply absent.
  Json type = Json::object();
  type["id"] = 900 + id;
  for (const QString& r : rights) type[r.toStdString()] = true;
  // The PIN is "77" followed by the id: staff 5 gets PIN 775 and staff type 905.
  return {{"id", id}, {"nickName", nick}, {"posPin", "77" + std::to_string(id)},
          {"permissionsList", Json::array({{{"staffId", id}, {"staffType", type}}})}};
}

class CardOrderTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    cloud = std::make_unique<FakeCloudServer>();
    // Must precede any cloud request, since the fake's certificate comes from its own CA.
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
    // An unset and an empty variable both read as empty here, and TearDown unsets it in either
    // case.
    _oldHost = qgetenv("POS_CLOUD_HOST");
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200));
  }
  void TearDown() override {
    // The window goes first, while both servers still stand, and settle gives work under way time
    // to end.
    window.reset();
    settle(100);
    if (_oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
    else qputenv("POS_CLOUD_HOST", _oldHost);
    HttpClient::setExtraCaCertificates({});
    cloud.reset();
    LandscapeTest::TearDown();
  }

  bool openSignedIn(const Json& staff) {
    Json data = payload();
    data["staffs"].push_back(staff);
    // The reply has to be in place before open(), or the store data would lack this staff member.
    server->reply("GET", "/api/data", FakeReply::json(data));
    open();
    if (!waitForHome()) return false;
    signIn(Staff::fromJson(staff));
    return true;
  }
  // Null when no page is open or the top page is of another type.
  template <class P>
  P* top() const {
    Route* r = nav()->topPage();
    return r ? qobject_cast<P*>(r->widget()) : nullptr;
  }
  // Several rounds, because handling one event may post another; it does not wait for timers.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    // A failed ASSERT leaves only this helper, so the calling test goes on.
    ASSERT_NE(root, nullptr) << key.toStdString();
    tap(root, key);
    pump();
  }
  // Taps an amount on the amount dialog (empty: closes it without one; "0": confirms nothing typed).
  void enterAmount(const QStringList& keys) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::AmountKeypadDialog>() != nullptr; })) << "the amount dialog";
    auto* dialog = dialogOf<landscape::AmountKeypadDialog>();
    if (keys.isEmpty()) {
      ASSERT_NE(dialog->closeButton(), nullptr);
      QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
      pump();
      return;
    }
    // "$20" taps the suggestion AmountKeypadSuggestion_20 and "5" taps NumberKeyPad_5. A lone "0"
    // taps no digit, but in {"1", "0"} both are tapped.
    for (const QString& k : keys)
      if (k != "0" || keys.size() > 1)
        press(dialog, k.startsWith('$') ? "AmountKeypadSuggestion_" + k.mid(1) : "NumberKeyPad_" + k);
    press(dialog, "AmountKeypadDialogConfirm");
  }
  // Types into the text dialog and confirms it; a null text presses its cancel button.
  void enterText(const QString& typed) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::TextInputDialog>() != nullptr; })) << "the text dialog";
    auto* dialog = dialogOf<landscape::TextInputDialog>();
    // Null differs from empty: QString("") types nothing and still confirms.
    if (typed.isNull()) {
      press(dialog, "TextInputDialogCancelButton");
      return;
    }
    dialog->field()->setFocus();
    QTest::keyClicks(dialog->field(), typed);
    press(dialog, "TextInputDialogConfirmButton");
  }
  QStringList alerts(const char* kind) const {
    QStringList out;
    // Matched by object name; hidden alerts are left out.
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  std::unique_ptr<FakeCloudServer> cloud;

 private:
  QByteArray _oldHost;
};
