// What the kiosk and the tablets accept as the address of a digital receipt: one check for the
// kiosk's receipt options page and the tablet's e-mail and text pages (each page's own tests run
// it through its field and its confirm).
#include "ui/shared_pages/guest/receipt_address.h"

#include <gtest/gtest.h>

namespace {

using guest::ReceiptBy;

TEST(GuestReceiptAddress, EachKindSaysWhatIsMissingOrWrongAndPassesOnlyAWholeAddress) {
  const struct {
    ReceiptBy by;
    const char* typed;
    const char* fault;  // "" when it may be sent
  } rows[] = {
      {ReceiptBy::email, "jane.doe@mail.example.com", ""},
      {ReceiptBy::email, "jane.q.doe+kiosk@mail.eu.example.com", ""},
      {ReceiptBy::email, "a_b@x.io", ""},
      {ReceiptBy::email, "", "guest.receipt.enterEmail"},
      {ReceiptBy::email, "jane@example", "guest.receipt.checkEmail"},
      {ReceiptBy::email, "@example.com", "guest.receipt.checkEmail"},
      {ReceiptBy::email, "jane doe@example.com", "guest.receipt.checkEmail"},
      {ReceiptBy::email, "jane@example.com ", "guest.receipt.checkEmail"},
      {ReceiptBy::email, "jane@example.com\nx@y.z", "guest.receipt.checkEmail"},
      {ReceiptBy::email, "jane..doe@example.com", "guest.receipt.checkEmail"},
      // A letter outside ASCII: the e-receipt service takes ASCII addresses only, on every front end.
      {ReceiptBy::email, "jos\xc3\xa9@example.com", "guest.receipt.checkEmail"},
      {ReceiptBy::text, "555-010-2938", ""},
      {ReceiptBy::text, "5550102938", ""},
      {ReceiptBy::text, "", "guest.receipt.enterPhone"},
      {ReceiptBy::text, "-", "guest.receipt.enterPhone"},
      {ReceiptBy::text, "555-", "guest.receipt.checkPhone"},
      {ReceiptBy::text, "555-010-293", "guest.receipt.checkPhone"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(guest::receiptAddressFault(row.by, QString::fromUtf8(row.typed)), QString::fromLatin1(row.fault));
  }
}

}  // namespace
