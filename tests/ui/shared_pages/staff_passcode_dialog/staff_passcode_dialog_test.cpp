/*
 * Checks the passcode prompt that a permission or payment check opens when the signed-in staff
 * member lacks the right. The fixture stores two staff members, installs the dialog as the prompt
 * and keeps a navigator for it to open in. A test starts the check as a coroutine, waits for the
 * dialog or sheet, types on its pad and then waits for the answer. The store data, the prompt and
 * the mode are global state, so the fixture sets them up anew and the mode is chosen before the
 * check starts.
 */
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "support/recorded_alerts.h"
#include "support/wait_for.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/translation_hook.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "utils/temp_store_test_base.h"

namespace {

// The staff type sits inside a permissions entry that repeats the staff id, so the rights come
// from that list and not from the staff record itself.
Json staff(qint64 id, const char* nick, const char* pin, const Json& type) {
  return {{"id", id}, {"nickName", nick}, {"posPin", pin},
          {"permissionsList", Json::array({{{"staffId", id}, {"staffType", type}}})}};
}

class StaffPasscodeDialogTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    window.resize(1280, 800);
    ScreenUtil::attach(&window, {1280, 800});
    RouteTable table;
    table.add(RouteSpec::page("/", "/", [](const RouteSettings&) -> QWidget* { return new QLabel("home"); }));
    // Built under the dialog key because the tests hand no navigator to the service: the prompt
    // has to find this one by itself.
    nav = new Navigator(std::move(table), &dialogNavigatorKey(), &window);
    nav->setGeometry(window.rect());
    nav->start("/");
    window.show();
    // Only the manager type may void orders and take payment type 3. The server type has neither
    // right, so each check made as Sam needs a passcode: 9999 (Mia) passes and 1234 (Sam) does
    // not.
    const Json manager = {{"id", 1}, {"voidOrders", true},
                          {"paymentPermissions", Json::array({{{"staffTypeId", 1}, {"paymentTypeId", 3}}})}};
    const Json server = {{"id", 2}, {"takeOrder", true}};
    DataService::setStoreData(Data::fromJson(
        {{"staffTypes", Json::array({manager, server})},
         {"staffs", Json::array({staff(1, "Mia", "9999", manager), staff(2, "Sam", "1234", server)})}}));
    StaffPasscodeDialog::install();
    // Taken from the parsed store data rather than built by hand, so that Sam carries the
    // permissions the service will look at.
    for (const Staff& s : DataService::storeData()->staffs)
      if (s.id == 2) sam = s;
  }
  void TearDown() override {
    // The prompt is held statically and would otherwise still be installed for the next test.
    StaffService::setPasscodePrompt({});
    DataService::resetForTesting();
    TempStoreTestBase::TearDown();
  }

  // Types the passcode on the open dialog's pad and presses Enter.
  void type(const QString& passcode) {
    // Accepts a dialog as well as a bottom sheet, since the permission and payment checks open
    // different kinds of route.
    ASSERT_TRUE(waitFor([&] { return nav->top() && nav->top()->kind() != RouteKind::page; }));
    auto* pad = nav->top()->widget()->findChild<PasscodeWidget*>();
    // findChild looks below a widget and never at the widget itself; on the hand-held the pad is
    // the route's own widget, so it is tried by a cast.
    if (!pad) pad = qobject_cast<PasscodeWidget*>(nav->top()->widget());
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->returnsPasscode());
    for (const QChar digit : passcode) pad->pressDigit(QString(digit));
    spawn(pad->enter(), pad);
  }

  QWidget window;
  Navigator* nav = nullptr;
  StaffService service;
  Staff sam;
  RecordedAlerts alerts;
};

TEST_F(StaffPasscodeDialogTest, ALandscapeOverrideSignsInTheManager) {
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  spawn(service.setStaff(sam), nullptr);
  // Empty means that no answer has come yet, which a plain bool could not tell from a refusal.
  std::optional<bool> allowed;
  spawn(service.isAllow(StaffPermission::voidOrders), nullptr, [&](bool v) { allowed = v; });
  ASSERT_TRUE(waitFor([&] { return nav->top()->kind() == RouteKind::dialog; }));
  EXPECT_EQ(nav->top()->name(), StaffPasscodeDialog::permissionRouteName);
  EXPECT_NE(nav->top()->widget()->findChild<PasscodeWidget*>(), nullptr) << "the pad sits in the rounded frame";
  const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
  ASSERT_TRUE(QDir().mkpath(dir));
  ASSERT_TRUE(window.grab().toImage().save(QDir(dir).filePath("landscape_staff_passcode_dialog.png")));
  type("9999");
  ASSERT_TRUE(waitFor([&] { return allowed.has_value(); }));
  EXPECT_TRUE(*allowed);
  // For a permission, the override also switches the signed-in staff from Sam to Mia.
  EXPECT_EQ(service.state()->nickName, "Mia");
  EXPECT_EQ(nav->top()->kind(), RouteKind::page) << "the dialog closed";
}

// Sam's own passcode is a known one but brings no right, so the answer is false, a toast says why
// and the staff stays as it was.
TEST_F(StaffPasscodeDialogTest, AHandHeldOverrideUsesTheBarePadAndAuthorisesOnce) {
  EXPECT_TRUE(LocalStorage::setPosMode("handpos"));
  spawn(service.setStaff(sam), nullptr);
  std::optional<bool> allowed;
  spawn(service.isAllow(StaffPermission::voidOrders), nullptr, [&](bool v) { allowed = v; });
  ASSERT_TRUE(waitFor([&] { return nav->top()->kind() == RouteKind::dialog; }));
  EXPECT_NE(qobject_cast<PasscodeWidget*>(nav->top()->widget()), nullptr);
  type("1234");  // Sam has no right
  ASSERT_TRUE(waitFor([&] { return allowed.has_value(); }));
  EXPECT_FALSE(*allowed);
  EXPECT_EQ(alerts.messages("toast"), QList<QString>{TranslationHook::tr("noPermission")}) << "the translated text";
  EXPECT_EQ(service.state()->nickName, "Sam");
}

// Unlike the permission override, Mia's passcode allows the payment while Sam stays signed in.
TEST_F(StaffPasscodeDialogTest, APaymentOverrideSlidesUpAndNeverChangesTheStaff) {
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  spawn(service.setStaff(sam), nullptr);
  std::optional<bool> allowed;
  spawn(service.isAllowDoPayment(3), nullptr, [&](bool v) { allowed = v; });
  ASSERT_TRUE(waitFor([&] { return nav->top()->kind() == RouteKind::bottomSheet; }));
  EXPECT_EQ(nav->top()->name(), StaffPasscodeDialog::paymentRouteName);
  type("9999");
  ASSERT_TRUE(waitFor([&] { return allowed.has_value(); }));
  EXPECT_TRUE(*allowed);
  EXPECT_EQ(service.state()->nickName, "Sam");

  // Dismissed without a passcode: refused without a message.
  allowed.reset();
  // Emptied so that the last check sees only what the dismissal raises.
  alerts.events.clear();
  spawn(service.isAllowDoPayment(3), nullptr, [&](bool v) { allowed = v; });
  ASSERT_TRUE(waitFor([&] { return nav->top()->kind() == RouteKind::bottomSheet; }));
  // Closing the sheet gives no passcode, yet the waiting check must still finish, with false.
  nav->pop();
  ASSERT_TRUE(waitFor([&] { return allowed.has_value(); }));
  EXPECT_FALSE(*allowed);
  EXPECT_TRUE(alerts.events.isEmpty());
}

}  // namespace
