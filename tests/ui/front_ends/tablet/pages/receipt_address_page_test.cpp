// The e-mail and text receipt pages by typing and taps, against the HTTPS fake of the e-receipt
// service: the phone mask and the checks as tables, one request for quick presses, the thank-you
// page only after the service took the request, and the footer under the on-screen keyboard.
#include "ui/front_ends/tablet/pages/receipt_address_page/receipt_address_page.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QLabel>
#include <QLineEdit>

#include "hooks/use_keyboard_visible.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"

namespace {

using tablet::ReceiptAddressPage;

// Both the prepared answer and the request count use this one path, so sends() sees the same
// endpoint that openAddress() made ready.
const QString kSend = QStringLiteral("/api/receipt/send");

// Each test opens one address page over the receipt choice, works it by keys and presses, and then
// looks at the route on top and at the requests the cloud fake received. The Clear button and the
// error label are found by the page's object name plus a suffix, so the same helpers serve the
// text page and the e-mail page.
class ReceiptAddressTest : public TabletClosingTest {
 protected:
  // The receipt choice, then the page of `path` over it.
  ReceiptAddressPage* openAddress(const char* path) {
    openWith();
    // The accepting answer is in place before a page opens, so a test that expects no request
    // fails on the count and not on a missing reply.
    cloud->reply("POST", kSend, FakeReply::json(Json{{"sent", true}}));
    // The choice has to lie under the address page: Cancel must land on it, and the thank-you page
    // must end up directly above it.
    openPage<QWidget>(RouteSettings::named("/receipt"));
    return openPage<ReceiptAddressPage>(RouteSettings::named(path));
  }
  // Each character goes through the field's own key handling, where the mask works. The text is
  // added to what the field already holds, so the tables clear it before each row.
  void type(ReceiptAddressPage* page, const QString& text) {
    page->field()->setFocus();
    QTest::keyClicks(page->field(), text);
  }
  void clear(ReceiptAddressPage* page) { press(page->objectName() + "Clear"); }
  // Gives an empty string when no such label is found, so "no message" can be compared with
  // QString().
  QString errorShown(ReceiptAddressPage* page) const {
    auto* label = shown<QLabel>(page->objectName() + "Error");
    return label ? label->text() : QString();
  }
  QList<FakeRequest> sends() const { return cloud->requests("POST", kSend); }
};

TEST_F(ReceiptAddressTest, ThePhoneFieldTakesDigitsOnlyInTheMaskAndIsCheckedOnDone) {
  ReceiptAddressPage* text = openAddress("/receipt-text");
  ASSERT_NE(text, nullptr);
  // The mask groups digits as 3-3-4 and drops the rest: "55a5b1" leaves 5551 and reads "555-1",
  // and twelve digits are cut to the first ten. Nine digits fit the mask but fail the check, while
  // a field left without digits gets the other message, which asks for a number.
  const struct {
    const char* typed;
    const char* shown;
    const char* error;  // key of the message on Done, "" when it passes
  } rows[] = {{"5551234567", "555-123-4567", ""},
              {"555123456789", "555-123-4567", ""},
              {"555,123,4567", "555-123-4567", ""},
              {"55a5b1", "555-1", "guest.receipt.checkPhone"},
              {"555123456", "555-123-456", "guest.receipt.checkPhone"},
              {"abc", "", "guest.receipt.enterPhone"},
              {"", "", "guest.receipt.enterPhone"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    clear(text);
    type(text, QString::fromLatin1(row.typed));
    EXPECT_EQ(text->field()->text(), row.shown);
    // Done is not pressed for the rows that pass: it would send the request and replace the page
    // that the next rows still type into.
    if (*row.error) {
      press("ReceiptTextPageDone");
      // Done acts only after its debounce has run, so the message is read a little later than
      // that.
      settleFor(ReceiptAddressPage::kDoneDebounceMs + 20);
      EXPECT_EQ(errorShown(text), i18n(QString::fromLatin1(row.error)));
    }
  }
  EXPECT_TRUE(sends().isEmpty()) << "nothing is sent for a field that does not pass";
  // The last row left a message standing, so Clear has something to take away here.
  clear(text);
  EXPECT_EQ(errorShown(text), QString()) << "Clear takes the message away";
  EXPECT_TRUE(text->field()->text().isEmpty());
}

TEST_F(ReceiptAddressTest, TheEmailFieldIsCheckedOnDoneAndTheRequestCarriesItUnchanged) {
  ReceiptAddressPage* email = openAddress("/receipt-email");
  ASSERT_NE(email, nullptr);
  auto* envelope = email->findChild<IconLabel*>("ReceiptEmailPageEnvelope");
  ASSERT_NE(envelope, nullptr);
  EXPECT_EQ(envelope->codePoint(), char32_t(0xF34B)) << "the brand's envelope";
  EXPECT_TRUE(IconProvider::instance().isKnown(envelope->codePoint()));
  // An empty field is asked for an address. The other rows hold text that fails the check: a
  // domain without a dot, two dots in a row, and a blank.
  const struct {
    const char* typed;
    const char* error;
  } rows[] = {{"", "guest.receipt.enterEmail"}, {"guest@example", "guest.receipt.checkEmail"},
              {"guest..a@example.com", "guest.receipt.checkEmail"}, {"a b@example.com", "guest.receipt.checkEmail"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    clear(email);
    type(email, QString::fromLatin1(row.typed));
    press("ReceiptEmailPageDone");
    settleFor(ReceiptAddressPage::kDoneDebounceMs + 20);
    EXPECT_EQ(errorShown(email), i18n(QString::fromLatin1(row.error)));
    EXPECT_EQ(topPath(), "ReceiptEmailRoute");
  }
  EXPECT_TRUE(sends().isEmpty());
  clear(email);
  // Capitals, a dot, a plus sign and a subdomain must pass the check and reach the service exactly
  // as typed.
  type(email, "First.Last+tip@mail.example.com");
  shot("tablet_receipt_email");
  press("ReceiptEmailPageDone");
  settleFor(ReceiptAddressPage::kDoneDebounceMs + 20);
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderOrderCompleteRoute"; }));
  ASSERT_EQ(sends().size(), 1);
  const Json body = sends()[0].json();
  EXPECT_EQ(body["destination"], "First.Last+tip@mail.example.com");
  EXPECT_EQ(body["sendType"], "email");
  EXPECT_EQ(body["orderID"], "o1");
  EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(),
            "TabletOrderOrderCompleteRouteArgs{key: null, title: sent, destination: First.Last+tip@mail.example.com}");
}

TEST_F(ReceiptAddressTest, QuickPressesSendOnceTheDigitsAndThePageGivesItsPlaceToTheThankYouPage) {
  ReceiptAddressPage* text = openAddress("/receipt-text");
  ASSERT_NE(text, nullptr);
  type(text, "5551234567");
  shot("tablet_receipt_text");
  press("ReceiptTextPageDone");
  settleFor(200);
  press("ReceiptTextPageDone");
  // The second press starts the wait again. With a debounce of 300 ms this point is 450 ms after
  // the first press but only 250 ms after the second, so a timer left running from the first press
  // would already have sent.
  settleFor(ReceiptAddressPage::kDoneDebounceMs - 50);
  EXPECT_TRUE(sends().isEmpty()) << "300 ms after the last press";
  settleFor(60);
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderOrderCompleteRoute"; }));
  // Two more debounce times pass before the count, so a late second request would be seen.
  settleFor(ReceiptAddressPage::kDoneDebounceMs * 2);
  ASSERT_EQ(sends().size(), 1);
  // The service gets the bare digits, while the thank-you page is given the number with its
  // dashes.
  EXPECT_EQ(sends()[0].json()["destination"], "5551234567");
  EXPECT_EQ(sends()[0].json()["sendType"], "text");
  EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(),
            "TabletOrderOrderCompleteRouteArgs{key: null, title: sent, destination: 555-123-4567}");
  QStringList names;
  for (Route* route : nav()->stack()) names.append(route->name());
  EXPECT_EQ(names.join(" "), "TabletOrderHomeRoute TabletOrderReceiptRoute TabletOrderOrderCompleteRoute")
      << "the text page was replaced";
}

TEST_F(ReceiptAddressTest, ARequestTheServiceRefusesIsShownAndThePageStaysWithTheNumber) {
  // The pointer turns null if the page is destroyed. The wait below then ends, and the check after
  // it fails cleanly without touching a dead page.
  QPointer<ReceiptAddressPage> text = openAddress("/receipt-text");
  ASSERT_NE(text, nullptr);
  const struct {
    const char* name;
    bool refused;  // false: nothing listens where the service should be
  } rows[] = {{"refused", true}, {"out of reach", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.refused) cloud->replyOnce("POST", kSend, FakeReply::text("no", 500));
    const QByteArray where = row.refused ? cloud->baseUrl().toUtf8() : QByteArray("https://127.0.0.1:1");
    // The address changes while the page is already open. In the second row the request must go to
    // the new address, or the fake would accept it and the thank-you page would come.
    qputenv("POS_ERECEIPT_BASE_URL", where);
    qputenv("POS_CORVANE_BASE_URL", where);
    cloud->clearRequests();
    clear(text);
    type(text, "5551234567");
    press("ReceiptTextPageDone");
    settleFor(ReceiptAddressPage::kDoneDebounceMs + 20);
    ASSERT_TRUE(until([&] { return !text || !text->action()->isRunning(); }));
    settleFor(30);
    ASSERT_TRUE(text);
    EXPECT_EQ(topPath(), "ReceiptTextRoute") << "no thank-you page";
    EXPECT_TRUE(failedAlerts().contains(i18n("guest.receipt.notSent"))) << failedAlerts().join("; ").toStdString();
    EXPECT_EQ(text->field()->text(), "555-123-4567");
    // The alert is closed because the next row goes on with the same page.
    for (auto* alert : window->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->okButton()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    settleFor(30);
  }
}

TEST_F(ReceiptAddressTest, TheFooterHidesUnderTheKeyboardAndCancelGoesBackToTheChoice) {
  ReceiptAddressPage* email = openAddress("/receipt-email");
  ASSERT_NE(email, nullptr);
  type(email, "guest@example.com");
  // The field is tapped, and the keyboard comes up: the field is the same one, still there to
  // type in, not one made again without the focus.
  QPointer<QLineEdit> field = email->field();
  QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
  // The keyboard's state is given to the page's hook directly; the later update with 0 takes the
  // keyboard away again.
  useKeyboardVisible(email)->update(420);
  settleFor(20);
  for (const char* key : {"ReceiptEmailPageCancel", "ReceiptEmailPageClear", "ReceiptEmailPageDone"})
    EXPECT_EQ(shown(key), nullptr) << key;
  ASSERT_TRUE(field) << "the focused field is never destroyed by the keyboard";
  // The guarded pointer shows that the old field still lives; this shows that the page still uses
  // it.
  EXPECT_EQ(email->field(), field.data());
  EXPECT_EQ(email->field()->text(), "guest@example.com") << "what was typed stays";
  useKeyboardVisible(email)->update(0);
  settleFor(20);
  // This press also needs the footer to be back, since Cancel is one of the buttons that were
  // gone.
  press("ReceiptEmailPageCancel");
  settleFor(20);
  EXPECT_EQ(topPath(), "TabletOrderReceiptRoute");
  EXPECT_TRUE(sends().isEmpty());
}

}  // namespace
