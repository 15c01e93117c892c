/*
 * Turns a card terminal's answer into a transaction record and gives that record its JSON, log
 * text, equality and hash. `fromTerminalAnswer` settles the amounts and the time; the header's
 * `fromPaymentResponse` template feeds it after levelling optional and plain fields. The other
 * methods pass the same field table to the record kit, so one entry there affects the written,
 * logged, compared and hashed forms together.
 */
#include "models/payment/credit_card_transaction.h"

#include <tuple>

#include "models/store/payment/card_text_mask.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"

namespace {
// Fills the reader half of the pair that `custom` takes; it ignores its input and yields no date.
std::optional<DateTime> _none(const Json&) { return std::nullopt; }
// Ignores the date it is given, so `lastModified` goes out as null even when the member is set.
Json _null(const std::optional<DateTime>&) { return Json(); }

// Written only: the kit's table without a reader.
const auto& _fields() {
  using T = CreditCardTransaction;
  // Built once, on the first call, and then shared by reference; a static local stays valid until
  // the program ends.
  static const auto table = std::make_tuple(
      rec::field(&T::ID, "ID"), rec::field(&T::id, "id"), rec::field(&T::companyID, "companyID"),
      rec::field(&T::branchID, "branchID"), rec::field(&T::paymentId, "paymentId"),
      rec::field(&T::invoiceId, "invoiceId"), rec::field(&T::invoiceNumber, "invoiceNumber"),
      rec::field(&T::orderIndex, "orderIndex"), rec::field(&T::staffId, "staffId"),
      rec::field(&T::invoiceType, "invoiceType"), rec::field(&T::tableName, "tableName"),
      rec::field(&T::serverID, "serverID"), rec::field(&T::guestNum, "guestNum"),
      rec::field(&T::saleAmount, "saleAmount"), rec::field(&T::totalAmount, "totalAmount"),
      rec::field(&T::authCode, "authCode"), rec::field(&T::cardNum, "cardNum"),
      rec::field(&T::cardType, "cardType"), rec::field(&T::cardTypeID, "cardTypeID"),
      rec::field(&T::ecrRefNum, "ecrRefNum"), rec::field(&T::expDate, "expDate"),
      rec::field(&T::isBatchClosed, "isBatchClosed"), rec::field(&T::nameOnCard, "nameOnCard"),
      rec::field(&T::refNum, "refNum"), rec::field(&T::status, "status"), rec::field(&T::statusID, "statusID"),
      rec::field(&T::taxAmount, "taxAmount"), rec::field(&T::tipAmount, "tipAmount"),
      rec::field(&T::transactionTime, "transactionTime"), rec::field(&T::signature, "signature"),
      rec::field(&T::additionalInfo, "additionalInfo"), rec::field(&T::creditTerminalType, "creditTerminalType"),
      rec::field(&T::posName, "posName"), rec::field(&T::terminalIP, "terminalIP"),
      rec::field(&T::terminalPort, "terminalPort"), rec::field(&T::lastModified, "lastModified").custom(_none, _null),
      rec::field(&T::creditCardSurchargeCharge, "creditCardSurchargeCharge"),
      rec::field(&T::transactionNumber, "transactionNumber"), rec::field(&T::transactionType, "transactionType"));
  return table;
}
}  // namespace

Json CreditCardTransaction::toJson() const { return rec::writeRecord(*this, _fields()); }

QString CreditCardTransaction::toString() const {
  // The text form goes to log lines: card number, holder, expiry and signature are masked.
  CreditCardTransaction shown = *this;
  // Masking works on the copy, so the record keeps its full values for `toJson`, comparison and
  // hashing.
  CardTextMask::maskCard(shown);
  return rec::recordText(shown, "CreditCardTransaction", _fields());
}

bool CreditCardTransaction::operator==(const CreditCardTransaction& other) const {
  return rec::recordEquals(*this, other, _fields());
}

// Uses the same table as `operator==`; keep the two on one table, since equal records must hash
// alike for `qHash` lookups.
size_t CreditCardTransaction::hashValue() const {
  return rec::recordHash(*this, "CreditCardTransaction", _fields());
}

CreditCardTransaction CreditCardTransaction::fromTerminalAnswer(const TerminalAnswer& answer, double surcharge) {
  std::optional<DateTime> time;
  // An absent time and an empty text both count as no time given.
  if (!answer.transactionTime || answer.transactionTime->isEmpty()) {
    time = Clock::instance().now();
  } else {
    // A text that does not parse leaves the time empty instead of falling back to the clock.
    time = DateTime::tryParse(*answer.transactionTime);
  }
  // With a sale of 103, a surcharge of 3 and a fee of 0.5, the sale becomes 100 and the surcharge
  // charge 3.5, while the total is taken unchanged. The answer's transaction number fills both
  // `refNum` and `transactionNumber`. Members not named here keep their defaults, and the names
  // must follow the declaration order.
  return CreditCardTransaction{
      .saleAmount = answer.saleAmount - surcharge,
      .totalAmount = answer.totalAmount,
      .authCode = answer.authCode,
      .cardNum = answer.cardNum,
      .cardType = answer.cardType,
      .ecrRefNum = answer.ecrRefNum,
      .expDate = answer.expDate,
      .nameOnCard = answer.nameOnCard,
      .refNum = answer.transactionNumber,
      .tipAmount = answer.tipAmount,
      .transactionTime = time,
      .signature = answer.signature,
      .additionalInfo = answer.additionalInfo,
      .creditTerminalType = answer.terminalType,
      .terminalIP = answer.terminalIP,
      .terminalPort = answer.terminalPort,
      .creditCardSurchargeCharge = answer.feeAmount + surcharge,
      .transactionNumber = answer.transactionNumber,
      .transactionType = answer.transactionType,
  };
}
