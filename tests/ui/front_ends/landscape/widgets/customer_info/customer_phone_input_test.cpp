// The phone line of the customer form, typed into as a cashier would.
#include "ui/front_ends/landscape/widgets/customer_info/customer_phone_input.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

using namespace landscape;

namespace {

// The table calls the static helpers directly, with no widget or timer. Each row gives the text
// before an edit, the text after it, and what the field keeps. The dash belongs to the digit that
// follows it: "555" stays bare, "5550" becomes "555-0", and removing that 0 leaves "555-", which
// is cut back to "555".
TEST(CustomerPhoneEdit, MaskAndFilter) {
  const struct {
    const char* previous;
    const char* edited;
    const char* kept;
  } rows[] = {
      {"", "5", "5"},
      {"555", "5550", "555-0"},
      {"555-010", "555-0102", "555-010-2"},
      {"555-010-223", "555-010-2233", "555-010-2233"},
      {"555-010-2233", "555-010-22334", "555-010-2233"},  // past the mask
      {"", "5550102233", "555-010-2233"},                 // a paste of ten digits
      {"", "555-010-2233", ""},                           // a paste longer than ten characters
      {"555-0", "555-", "555"},                           // a dash goes with the digit after it
      {"55", "55a", "55"},
      {"555", "555,", "555-,"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.previous) + " -> " + row.edited);
    EXPECT_EQ(CustomerPhoneEdit::phone(row.previous, row.edited), QString(row.kept));
  }
  EXPECT_EQ(CustomerPhoneEdit::extension("12a-3 ,x"), "12-3 ,");
  // The lookup number is counted in digits after the dashes are taken out. "555-0" holds four
  // digits and gives "5550", while "55-5" is four characters long but holds three digits and gives
  // none.
  EXPECT_EQ(CustomerPhoneEdit::lookupNumber("555-0"), QString("5550"));
  EXPECT_EQ(CustomerPhoneEdit::lookupNumber("555"), std::nullopt);
  EXPECT_EQ(CustomerPhoneEdit::lookupNumber("55-5"), std::nullopt) << "dashes do not count";
  // The x is written even when one side is absent, so a number without an extension ends in x and
  // a lone extension begins with it.
  EXPECT_EQ(CustomerPhoneEdit::menuLine(PhoneNumber{.phone = QString("5550102233")}), "5550102233x");
  EXPECT_EQ(CustomerPhoneEdit::menuLine(PhoneNumber{.extension = QString("12")}), "x12");
}

class CustomerPhoneInputTest : public LandscapeTest {
 protected:
  // Each call builds a new frame and overwrites both field pointers, so a test that places twice
  // must take its references to the fields after the last call.
  CustomerPhoneInput* place(QList<PhoneNumber::Ptr> phones = {}) {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    // The fields go to the input, as the form hands its own over.
    phoneField = new QLineEdit;
    extensionField = new QLineEdit;
    return frame->place(new CustomerPhoneInput(phoneField, extensionField, std::move(phones)), {0, 0}, {900, 90});
  }
  // Reads the holder the whole application shares, so the test sees what the input writes there
  // without a link between the two.
  static std::shared_ptr<CustomerPhoneNumber> lookup() {
    return AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  }
  QLineEdit* phoneField = nullptr;
  QLineEdit* extensionField = nullptr;
  std::unique_ptr<KitFrame> frame;
};

TEST_F(CustomerPhoneInputTest, TypingMasksTheNumberAndSetsTheLookupAfterASecond) {
  CustomerPhoneInput* input = place();
  QLineEdit& phone = *phoneField;
  QLineEdit& extension = *extensionField;
  EXPECT_EQ(input->phoneMenu(), nullptr) << "no saved numbers, no menu";
  EXPECT_EQ(phone.placeholderText(), "000-000-0000");
  EXPECT_EQ(extension.placeholderText(), "Ext");
  EXPECT_EQ(input->findChild<QLabel*>("CustomerPhoneInputLabel")->text(), i18n("customerInfo.phone"));
  // A value that typing could not produce is set first. Without it, a lookup cleared to none could
  // not be told from one that was never touched.
  lookup()->setCustomerPhoneNumber(QString("9999"));

  QTest::keyClicks(&phone, "555");
  EXPECT_EQ(phone.text(), "555");
  // The two advances stand on either side of the one-second wait: 900 ms leaves the old value in
  // place, and 1100 ms in total lets the typed text through.
  advance(900);
  EXPECT_EQ(lookup()->state(), QString("9999")) << "the wait is one second";
  advance(200);
  EXPECT_EQ(lookup()->state(), std::nullopt) << "three digits clear the lookup";

  QTest::keyClicks(&phone, "0");
  EXPECT_EQ(phone.text(), "555-0");
  advance(1100);
  EXPECT_EQ(lookup()->state(), QString("5550"));

  QTest::keyClicks(&phone, "102233");
  EXPECT_EQ(phone.text(), "555-010-2233");
  // The lookup state is checked after both refused keys, so it also shows that neither the
  // eleventh digit nor the letter reaches it.
  QTest::keyClicks(&phone, "4");
  EXPECT_EQ(phone.text(), "555-010-2233") << "an eleventh digit is refused";
  QTest::keyClicks(&phone, "x");
  EXPECT_EQ(phone.text(), "555-010-2233");
  advance(1100);
  EXPECT_EQ(lookup()->state(), QString("5550102233"));

  QTest::keyClicks(&extension, "12a");
  EXPECT_EQ(extension.text(), "12");
  advance(1100);
  EXPECT_EQ(lookup()->state(), QString("5550102233")) << "the extension starts no lookup";
}

TEST_F(CustomerPhoneInputTest, SavedNumbersComeFromTheMenu) {
  // One number is stored without dashes and the other with them, so the menu texts and the filled
  // field show that a saved number is not masked again.
  auto one = std::make_shared<PhoneNumber>(PhoneNumber{.id = 7, .phone = QString("5550102233"), .extension = QString("12")});
  auto two = std::make_shared<PhoneNumber>(PhoneNumber{.id = 9, .phone = QString("555-777-1234")});
  EXPECT_EQ(place({one})->phoneMenu(), nullptr) << "one saved number, no menu";

  CustomerPhoneInput* input = place({one, two});
  QLineEdit& phone = *phoneField;
  QLineEdit& extension = *extensionField;
  ASSERT_NE(input->phoneMenu(), nullptr);
  QMenu* menu = input->phoneMenu()->menu();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "5550102233x12");
  EXPECT_EQ(menu->actions()[1]->text(), "555-777-1234x");
  EXPECT_EQ(menu->actions()[1]->objectName(), "CustomerPhoneInputMenuItem-9");

  menu->actions()[0]->trigger();
  EXPECT_EQ(phone.text(), "5550102233") << "as stored, without dashes";
  EXPECT_EQ(extension.text(), "12");
  // The second number has no extension, so choosing it must also empty the "12" the first choice
  // left; otherwise the order would carry a mix of two saved numbers.
  menu->actions()[1]->trigger();
  EXPECT_EQ(phone.text(), "555-777-1234");
  EXPECT_EQ(extension.text(), "");

  // Typing on from a chosen number starts from that number.
  phone.setText("555");
  // The key is masked against the text now in the field, not the number chosen before: "555" and a
  // 7 give "555-7".
  QTest::keyClicks(&phone, "7");
  EXPECT_EQ(phone.text(), "555-7");
  screenshot(frame->parent(), "customer_phone_input");
}

}  // namespace
