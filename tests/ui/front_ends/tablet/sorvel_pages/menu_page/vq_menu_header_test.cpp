// The branded menu's header by taps: the member area and the profile flag, the sign-in prompt
// (one lookup for a burst of identifications, the member on the order, the hint gone; an
// unknown member told and the prompt kept; a QR sign-in without the mask), the table and
// call-service buttons, and the promo-code and call-service dialogs against the fake store
// server.
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_test_base.h"

#include <QLineEdit>

#include "hooks/use_keyboard_visible.h"

#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_dialogs.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_header.h"
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_auth.h"
#include "ui/front_ends/tablet/widgets/table_param_dialog/table_param_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/status_alert.h"

namespace {

using tablet::VQTabletOrderMenuPage;
using tablet::VQTabletOrderMenuPageCustomerAuth;

// The tests tap the header's buttons by object name and judge the outcome by the navigator's
// stack, the requests the two fakes recorded and the shared TakingOrder and CustomerService state.
// A sign-in crosses both fakes: the member is looked up on the cloud, then put on the order at the
// store, and either step can be made to fail. Each test holds an order before it opens the menu.
// Lookups, calls and promotion requests end later than the tap that starts them, so results are
// read after a wait. The promotion-code tests reuse the same fixture and push their dialog
// directly.
FakeReply customerReply(const char* id, const char* first) {
  return FakeReply::json({{"code", 200}, {"data", {{"id", id}, {"fName", first}, {"lName", "Lee"}}}});
}

class VqMenuHeaderTest : public VqMenuTest {
 protected:
  // The base runs first, and the answers are then registered on its two fakes: members cu7 (Ana
  // Lee) and cu9 (Bo Lee), and an accepted staff call. A test that needs a refusal registers
  // another answer for the same path.
  void SetUp() override {
    VqMenuTest::SetUp();
    cloud->reply("GET", "/reward-service/loyalty-app/customers/cu7", customerReply("cu7", "Ana"));
    cloud->reply("GET", "/reward-service/loyalty-app/customers/cu9", customerReply("cu9", "Bo"));
    server->reply("POST", "/v2/notification", FakeReply::json({{"id", "n-1"}}));
  }
  // Only the top of the stack counts, so a dialog covered by something else reads as not open.
  // Tests where an alert may lie above the prompt ask stackNames() instead.
  bool dialogOpen(const char* name) const { return Navigator::isNamed(nav()->top(), QString::fromLatin1(name)); }
  int lookups(const char* id) const {
    return int(cloud->requests("GET", QStringLiteral("/reward-service/loyalty-app/customers/") + id).size());
  }
  // Works only while nobody is signed in, because the same tap opens the profile once a member is
  // there. A timeout is recorded as a failure but still returns null, so callers must check the
  // pointer before using it.
  VQTabletOrderMenuPageCustomerAuth* openAuth(VQTabletOrderMenuPage* menu) {
    tap(menu, "VQTabletOrderMenuPageHeaderMember");
    VQTabletOrderMenuPageCustomerAuth* auth = nullptr;
    EXPECT_TRUE(waitFor([&] {
      return dialogOpen("VQTabletOrderMenuPageCustomerAuth") &&
             (auth = window->findChild<VQTabletOrderMenuPageCustomerAuth*>("VQTabletOrderMenuPageCustomerAuth"));
    }));
    return auth;
  }
  // Turns each recorded call into one string, description before title, such as "Asked for more
  // water\n請求加水 | Table T5". Requests pile up until clearRequests(), so a caller wanting only its
  // own calls clears first.
  QList<QString> calls() const {
    QList<QString> out;
    for (const FakeRequest& r : server->requests("POST", "/v2/notification")) {
      const Json body = r.json();
      out << QString::fromStdString(body["description"].get<std::string>()) + " | " +
                 QString::fromStdString(body["title"].get<std::string>());
    }
    return out;
  }
  // Whether a call-service dialog is still about (closed ones go once their close has ended).
  bool callsShown() const { return window->findChild<tablet::VQTabletOrderCallService*>() != nullptr; }
  // The words of the failure alert on screen ("" when none shows).
  QString failedAlert() const {
    // Hidden alerts are passed over, since an alert can still be in the widget tree after it has
    // left the screen.
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return {};
  }
  const QString kSuccess = QStringLiteral("A staff member is on the way.");
};

TEST_F(VqMenuHeaderTest, OneLookupForABurstThenTheMemberGoesOnTheOrderAndTheHintGoes) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->signInHint());
  EXPECT_NE(shown("VQTabletOrderMenuPageHeaderSignUpLogin"), nullptr) << "nobody signed in: the sign-in link";
  VQTabletOrderMenuPageCustomerAuth* auth = openAuth(menu);
  ASSERT_NE(auth, nullptr);
  EXPECT_NE(auth->findChild<tablet::MembershipAuth*>(), nullptr);
  EXPECT_TRUE(auth->findChild<tablet::MembershipAuth*>()->isLogin());
  // The two identifications come back to back, with no event processing by the test between them.
  // The later one replaces the earlier, which leaves no lookup for cu7 and one for cu9.
  auth->onLogin("cu7");
  auth->onLogin("cu9");
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("VQTabletOrderMenuPageCustomerAuth"); }, 8000));
  EXPECT_EQ(lookups("cu7"), 0) << "the earlier identification was dropped";
  EXPECT_EQ(lookups("cu9"), 1);
  ASSERT_EQ(server->requests("POST", "/api/order/customer").size(), 1);
  EXPECT_EQ(server->last("POST", "/api/order/customer")->query("customer_id"), "cu9");
  // The order gets first and last name joined, "Bo Lee", while the header further down shows only
  // "Bo".
  EXPECT_EQ(server->last("POST", "/api/order/customer")->query("name"), "Bo Lee");
  EXPECT_EQ(TakingOrder::read()->state()->customerID, "cu9");
  EXPECT_FALSE(menu->signInHint());
  ASSERT_TRUE(waitFor([&] { return shown<QLabel>("VQTabletOrderMenuPageHeaderMemberName") != nullptr; }));
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageHeaderMemberName")->text(), "Bo");
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageHeaderMemberLevel")->text(), "") << "no membership: an empty level";

  // The member's name opens the profile, and a second tap keeps it open.
  tap(menu, "VQTabletOrderMenuPageHeaderMember");
  ASSERT_TRUE(menu->profileOpen());
  ASSERT_TRUE(waitFor([&] { return shown("VQTabletOrderMenuPageHeaderMember") != nullptr; }));
  tap(menu, "VQTabletOrderMenuPageHeaderMember");
  EXPECT_TRUE(menu->profileOpen());
}

// The lookup itself fails here, so the sign-in must stop before the store is asked: no customer
// request, no member in the shared state and no name in the header.
TEST_F(VqMenuHeaderTest, AnUnknownMemberIsToldAndThePromptStays) {
  holdOrder(Json::array());
  cloud->reply("GET", "/reward-service/loyalty-app/customers/nobody", FakeReply::json({{"code", 404}}, 404));
  VQTabletOrderMenuPage* menu = openMenu();
  VQTabletOrderMenuPageCustomerAuth* auth = openAuth(menu);
  ASSERT_NE(auth, nullptr);
  auth->onLogin("nobody");
  // Both conditions are needed. The lookup is counted when the request arrives, before its answer
  // has been handled, and the action alone would also read as idle before it had started.
  ASSERT_TRUE(waitFor([&] { return lookups("nobody") == 1 && !auth->loginAction()->isRunning(); }, 8000));
  EXPECT_TRUE(waitFor([&] { return failedAlert() == VQTabletOrderMenuPageCustomerAuth::kNotFound; }));
  EXPECT_TRUE(stackNames().contains("VQTabletOrderMenuPageCustomerAuth")) << "the prompt stays for another try";
  EXPECT_TRUE(server->requests("POST", "/api/order/customer").isEmpty());
  EXPECT_EQ(CustomerService::read()->state(), nullptr);
  EXPECT_EQ(shown("VQTabletOrderMenuPageHeaderMemberName"), nullptr);

  // In the guest's language.
  ASSERT_TRUE(Translations::instance().setLocale(QStringLiteral("es-MX")));
  auth->onLogin("nobody");
  const QString spanish = QString::fromUtf8("No encontramos al cliente. Revise el número de teléfono.");
  EXPECT_TRUE(waitFor([&] {
    // The English alert from the first try may still be visible, and failedAlert() would stop at
    // it. Every visible alert is therefore compared with the Spanish text.
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible() && alert->shownText() == spanish) return true;
    return false;
  }, 8000)) << failedAlert().toStdString();
  // The locale is shared by the whole process, so it is put back for the tests that compare
  // English words.
  Translations::instance().setLocale(QStringLiteral("en_US"));
}

// The store refuses to put the member on the order: the prompt says so and nobody is signed in
// (no member's name in the header, no member prices), and the prompt stays for another try.
TEST_F(VqMenuHeaderTest, AMemberTheStoreDoesNotPutOnTheOrderIsNotSignedIn) {
  holdOrder(Json::array());
  // The cloud still knows cu9, so the lookup succeeds and the sign-in fails only at its second
  // step, on the store.
  server->reply("POST", "/api/order/customer", FakeReply::text("Exception: The order is closed", 400));
  VQTabletOrderMenuPage* menu = openMenu();
  VQTabletOrderMenuPageCustomerAuth* auth = openAuth(menu);
  ASSERT_NE(auth, nullptr);
  auth->onLogin("cu9");
  // The wait covers the lookup, the store request and the end of the action, so the checks below
  // see the state after the refusal was handled.
  ASSERT_TRUE(waitFor([&] { return lookups("cu9") == 1 && server->requests("POST", "/api/order/customer").size() == 1 &&
                                   !auth->loginAction()->isRunning(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }));
  EXPECT_EQ(CustomerService::read()->state(), nullptr) << "nobody is the tablet's member";
  EXPECT_FALSE(TakingOrder::read()->state()->customerID.has_value());
  waitFor([] { return false; }, 200);  // what a member would have changed on screen has come by now
  EXPECT_EQ(shown("VQTabletOrderMenuPageHeaderMemberName"), nullptr);
  EXPECT_TRUE(menu->signInHint());
  EXPECT_TRUE(stackNames().contains("VQTabletOrderMenuPageCustomerAuth")) << "the prompt stays for another try";
}

// The sign-in prompt stands above the on-screen keyboard, and back in the centre once it goes.
TEST_F(VqMenuHeaderTest, TheSignInPromptStandsAboveTheKeyboard) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  VQTabletOrderMenuPageCustomerAuth* auth = openAuth(menu);
  ASSERT_NE(auth, nullptr);
  QWidget* frame = auth->parentWidget();
  ASSERT_NE(frame, nullptr);
  // A condition that is never true makes waitFor a plain pause of 100 ms. The layout settles in it
  // before the centred position is taken as the reference for the end of the test.
  waitFor([] { return false; }, 100);
  const QRect centred = auth->geometry();
  // One fixed height and one that grows with the window. In a frame 800 high the second keyboard
  // takes 400, so the prompt's bottom may be at 400 at most, and its top must not leave the screen
  // either.
  for (const int keyboard : {300, frame->height() / 2}) {
    SCOPED_TRACE(keyboard);
    // The height is reported by hand, in place of a real keyboard; 0 further down stands for a
    // hidden one.
    useKeyboardVisible(auth)->update(keyboard);
    waitFor([] { return false; }, 100);
    EXPECT_LE(auth->geometry().bottom(), frame->height() - keyboard) << "nothing of it under the keyboard";
    EXPECT_GE(auth->geometry().top(), 0);
  }
  screenshot(window.get(), "vq_menu_sign_in_keyboard");
  useKeyboardVisible(auth)->update(0);
  waitFor([] { return false; }, 100);
  EXPECT_EQ(auth->geometry(), centred) << "back in the centre";
}

TEST_F(VqMenuHeaderTest, AQrSignInShowsNoMaskAndItsBusyFlagIsClearedEitherWay) {
  holdOrder(Json::array());
  cloud->reply("GET", "/reward-service/loyalty-app/customers/nobody", FakeReply::json({{"code", 404}}, 404));
  // The flag is held app-wide and outlives the window, so one left set by the failed sign-in would
  // still be set on the next pass. The unknown member goes first, then a known one.
  auto flag = AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin);
  for (const char* id : {"nobody", "cu7"}) {
    SCOPED_TRACE(id);
    VQTabletOrderMenuPage* menu = openMenu();
    VQTabletOrderMenuPageCustomerAuth* auth = openAuth(menu);
    ASSERT_NE(auth, nullptr);
    // The second argument marks a QR sign-in. The flag is read straight after the call, so it must
    // be raised before onLogin returns, not once the lookup starts.
    auth->onLogin(id, true);
    EXPECT_TRUE(flag->state()) << "the QR form shows its own busy state";
    ASSERT_TRUE(waitFor([&] { return lookups(id) == 1; }, 8000));
    EXPECT_FALSE(auth->loginAction()->isRunning()) << "the masked sign-in is not the one that runs";
    ASSERT_TRUE(waitFor([&] { return !flag->state(); }, 8000));
    // Each pass opens a menu in a new window. The old one is dropped and pending events are run
    // before the next begins.
    window.reset();
    QCoreApplication::processEvents();
  }
  // The window is already gone here: the member is read from the shared order, not from a page.
  EXPECT_EQ(TakingOrder::read()->state()->customerID, "cu7");
}

TEST_F(VqMenuHeaderTest, TheTableAndCallServiceButtonsOpenTheirDialogs) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  tap(menu, "VQTabletOrderMenuPageHeaderTableButton");
  ASSERT_TRUE(waitFor([&] { return dialogOpen("TableParamDialog"); }));
  // The table dialog has to leave the stack before the header's other button is tapped.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("TableParamDialog"); }));
  tap(menu, "VQTabletOrderMenuPageHeaderCallService");
  ASSERT_TRUE(waitFor([&] { return dialogOpen("VQTabletOrderCallService"); }));
}

TEST_F(VqMenuHeaderTest, WaterAndHelpCallTheTerminalsForTheTabletsTable) {
  holdOrder(Json::array());
  // The key is also the end of the button's object name. The expected description holds an English
  // and a Chinese line, joined by a line break.
  const struct {
    const char* key;
    const char* description;
  } rows[] = {{"kiosk.addMoreWater", "Asked for more water\n請求加水"},
              {"tabletOrder.menuPage.callService.callServer", "Asked for help\n請求幫助"}};
  VQTabletOrderMenuPage* menu = openMenu();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    // Requests and notice of the previous pass are cleared, or the list of calls would hold two
    // entries and an old success notice could satisfy the check below.
    server->clearRequests();
    LoadingWidget::dismiss();
    tap(menu, "VQTabletOrderMenuPageHeaderCallService");
    ASSERT_TRUE(waitFor([&] { return dialogOpen("VQTabletOrderCallService"); }));
    tap(window.get(), QStringLiteral("VQTabletOrderCallService_") + row.key);
    // The dialog leaves the stack before its widget is destroyed, so both are awaited; otherwise
    // the next pass could meet the old buttons under the same names.
    ASSERT_TRUE(waitFor([&] { return !dialogOpen("VQTabletOrderCallService") && !callsShown(); }, 8000));
    EXPECT_EQ(calls(), QList<QString>{QString::fromUtf8(row.description) + " | Table T5"});
    EXPECT_TRUE(waitFor([&] { return toast() == kSuccess; }));
  }
  // A call the store refuses closes the dialog without the success notice.
  server->reply("POST", "/v2/notification", FakeReply::text("No terminal takes calls", 400));
  LoadingWidget::dismiss();
  tap(menu, "VQTabletOrderMenuPageHeaderCallService");
  ASSERT_TRUE(waitFor([&] { return dialogOpen("VQTabletOrderCallService"); }));
  tap(window.get(), "VQTabletOrderCallService_kiosk.addMoreWater");
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("VQTabletOrderCallService") && !callsShown(); }, 8000));
  // A success notice could come after the dialog has closed, so 200 ms pass before its absence is
  // checked.
  waitFor([] { return false; }, 200);
  EXPECT_NE(toast(), kSuccess) << "a refusal is never shown as a success";
}

TEST_F(VqMenuHeaderTest, CheckOutClosesTheCallsFirstAndItsCancelReturnsToTheMenu) {
  holdOrder(Json::array());
  VQTabletOrderMenuPage* menu = openMenu();
  tap(menu, "VQTabletOrderMenuPageHeaderCallService");
  ASSERT_TRUE(waitFor([&] { return dialogOpen("VQTabletOrderCallService"); }));
  screenshot(window.get(), "vq_menu_call_service");
  tap(window.get(), "VQTabletOrderCallService_kiosk.checkOut");
  ASSERT_TRUE(waitFor([&] { return dialogOpen("CallServiceCheckOutDialog"); }));
  // The whole stack is compared, which shows that the question replaced the calls dialog and does
  // not lie on top of it.
  EXPECT_EQ(stackNames(), (QStringList{"VQTabletOrderHomeRoute", "VQTabletOrderMenuRoute", "CallServiceCheckOutDialog"}));
  EXPECT_TRUE(server->requests("POST", "/v2/notification").isEmpty()) << "nothing sent before the question is answered";
  tap(window.get(), "CallServiceCheckOutDialogCancel");
  // With the calls dialog already gone, Cancel lands on the menu itself.
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == "VQTabletOrderMenuRoute"; }));
  EXPECT_TRUE(server->requests("POST", "/v2/notification").isEmpty());
}

// --- the promotion code ---

class VqPromoCodeTest : public VqMenuHeaderTest {
 protected:
  tablet::VQTabletOrderMenuPagePromoCode* openPromo() {
    // The dialog is pushed without going through the menu's own button. The name given here is the
    // one dialogOpen() looks for on the stack.
    nav()->pushDialog(new tablet::VQTabletOrderMenuPagePromoCode, DialogOptions().named("VQTabletOrderMenuPagePromoCode"));
    tablet::VQTabletOrderMenuPagePromoCode* dialog = nullptr;
    EXPECT_TRUE(waitFor([&] {
      return (dialog = window->findChild<tablet::VQTabletOrderMenuPagePromoCode*>("VQTabletOrderMenuPagePromoCode")) != nullptr;
    }));
    return dialog;
  }
  // A missing button gives an empty text, which matches neither "Apply" nor "Remove".
  QString actionText() const {
    auto* button = window->findChild<QPushButton*>("VQTabletOrderMenuPagePromoCodeAction");
    return button ? button->text() : QString();
  }
  // Prepares the answer to a removal from a copy of order o-1, so its other fields stay as they
  // are. A null code leaves promotionCode out of the answer, as after a successful removal; a
  // string puts that code in.
  void removalAnswers(const char* code) {
    Json order = *server->order("o-1");
    if (code) order["promotionCode"] = code;
    else order.erase("promotionCode");
    server->reply("DELETE", "/v2/promotion", FakeReply::json(order));
  }
};

// A refused code stays in the field with the store's words under it, and the button still
// applies (never "Remove" for a code the order does not hold): the corrected code is applied.
TEST_F(VqPromoCodeTest, AnEmptyFieldWithoutACodeRemovesAndARefusedCodeStaysToBeCorrectedAndApplied) {
  holdOrder(Json::array());
  removalAnswers(nullptr);
  openMenu();
  auto* dialog = openPromo();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->field()->text(), "");
  EXPECT_EQ(actionText(), "Apply");
  tap(window.get(), "VQTabletOrderMenuPagePromoCodeAction");
  // The button reads "Apply", yet with an empty field and no code on the order it sends a removal.
  ASSERT_TRUE(server->waitForRequests("DELETE", "/v2/promotion"));
  EXPECT_TRUE(server->requests("POST", "/v2/promotion").isEmpty()) << "an empty field applies nothing";
  // The action must have ended before the dialog is checked, or a close that came late would be
  // missed.
  ASSERT_TRUE(waitFor([&] { return !dialog->action()->isRunning(); }));
  EXPECT_TRUE(dialogOpen("VQTabletOrderMenuPagePromoCode")) << "a removal keeps the dialog";

  // The refusal holds for one request only; the corrected code gets its own answer further down.
  server->replyOnce("POST", "/v2/promotion", FakeReply::text("Exception: Code expired", 400));
  dialog->field()->setText("OLD1");
  tap(window.get(), "VQTabletOrderMenuPagePromoCodeAction");
  ASSERT_TRUE(waitFor([&] { return !dialog->errorText().isEmpty(); }, 8000));
  // The store's "Exception: " prefix is cut off before the words are shown.
  EXPECT_EQ(dialog->errorText(), "Code expired");
  EXPECT_TRUE(window->findChild<QLabel*>("VQTabletOrderMenuPagePromoCodeError")->isVisible());
  EXPECT_EQ(actionText(), "Apply") << "the order holds no code: nothing to remove";
  EXPECT_FALSE(dialog->removes());
  EXPECT_EQ(dialog->field()->text(), "OLD1") << "the typed code stays for correction";
  EXPECT_TRUE(dialogOpen("VQTabletOrderMenuPagePromoCode"));

  // Typing takes the refusal away; Apply sends the corrected code, and nothing is removed.
  server->clearRequests();
  // The accepted answer is the current order with the new code added, so the held order takes its
  // code from the store's reply.
  Json applied = *server->order("o-1");
  applied["promotionCode"] = "OLD10";
  server->replyOnce("POST", "/v2/promotion", FakeReply::json(applied));
  // With the cursor at the end, the typed 0 turns OLD1 into OLD10. Real key events are used
  // because the error has to go as the guest types.
  dialog->field()->setFocus();
  dialog->field()->end(false);
  QTest::keyClicks(dialog->field(), "0");
  EXPECT_TRUE(dialog->errorText().isEmpty());
  EXPECT_FALSE(window->findChild<QLabel*>("VQTabletOrderMenuPagePromoCodeError")->isVisible());
  tap(window.get(), "VQTabletOrderMenuPagePromoCodeAction");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/promotion"));
  EXPECT_EQ(server->last("POST", "/v2/promotion")->query("code"), "OLD10");
  EXPECT_TRUE(server->requests("DELETE", "/v2/promotion").isEmpty());
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("VQTabletOrderMenuPagePromoCode"); }, 8000));
  EXPECT_EQ(TakingOrder::read()->state()->promotionCode, "OLD10");
}

TEST_F(VqPromoCodeTest, AnAcceptedCodeClosesAndACodeOnTheOrderIsRemovedNotReplaced) {
  holdOrder(Json::array());
  openMenu();
  Json applied = *server->order("o-1");
  applied["promotionCode"] = "SPRING";
  server->replyOnce("POST", "/v2/promotion", FakeReply::json(applied));
  auto* dialog = openPromo();
  QPointer<QWidget> first(dialog);
  dialog->field()->setText("SPRING");
  tap(window.get(), "VQTabletOrderMenuPagePromoCodeAction");
  // The old dialog's widget must be gone as well, because openPromo() below searches by the same
  // object name and could otherwise return the dialog that is closing.
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("VQTabletOrderMenuPagePromoCode") && !first; }, 8000));
  EXPECT_EQ(server->last("POST", "/v2/promotion")->query("code"), "SPRING");
  EXPECT_EQ(TakingOrder::read()->state()->promotionCode, "SPRING");

  // With the code on the order the button removes it, whatever the guest typed.
  removalAnswers(nullptr);
  dialog = openPromo();
  // A new dialog starts from the code on the order, and it is this code that turns the button to
  // "Remove".
  EXPECT_EQ(dialog->field()->text(), "SPRING");
  EXPECT_EQ(actionText(), "Remove");
  // Other text in the field must not turn the removal into an application: the tap sends a DELETE
  // and no POST.
  dialog->field()->setText("OTHER");
  server->clearRequests();
  tap(window.get(), "VQTabletOrderMenuPagePromoCodeAction");
  ASSERT_TRUE(server->waitForRequests("DELETE", "/v2/promotion"));
  EXPECT_TRUE(server->requests("POST", "/v2/promotion").isEmpty());
  // The label changes back only once the removal's answer has been taken over, so it is awaited
  // before the emptied field is read.
  ASSERT_TRUE(waitFor([&] { return actionText() == "Apply"; }));
  EXPECT_EQ(dialog->field()->text(), "");
}

}  // namespace
