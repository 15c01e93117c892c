/*
 * Checks the e-mail address or phone number a guest typed and sends the receipt request. Both
 * functions answer with a translation key for the guest, or an empty string when all is well. The
 * check makes no request and sendReceipt() does not repeat it, so a page calls the check first.
 */
#include "ui/shared_pages/guest/receipt_address.h"

#include <exception>

#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "services/send_e_receipt/send_e_receipt.h"
#include "utils/guest_contact.h"
#include "utils/log_categories.h"

namespace guest {
namespace {

// The kind of failure, for the log: an error's own text may carry the request's address.
QString failureKind(const std::exception& e) {
  if (const auto* http = dynamic_cast<const HttpError*>(&e)) {
    switch (http->kind()) {
      case HttpError::Kind::status: return QStringLiteral("status %1").arg(http->status());
      case HttpError::Kind::timeout: return QStringLiteral("time-out");
      case HttpError::Kind::connection: return QStringLiteral("no connection");
      case HttpError::Kind::badAddress: return QStringLiteral("bad address");
    }
  }
  // Reached by an exception that is not an HttpError; its text is left out of the log as well.
  return QStringLiteral("not sent");
}

}  // namespace

QString receiptAddressFault(ReceiptBy by, const QString& typed) {
  if (by == ReceiptBy::email) {
    if (typed.isEmpty()) return QStringLiteral("guest.receipt.enterEmail");
    if (!GuestContact::emailMatches(typed)) return QStringLiteral("guest.receipt.checkEmail");
    return {};
  }
  // Punctuation is dropped before counting, so "555-1234" counts as seven digits and is asked to
  // be checked, while text without a digit counts as nothing entered.
  const QString digits = GuestContact::phoneDigits(typed);
  if (digits.isEmpty()) return QStringLiteral("guest.receipt.enterPhone");
  if (digits.size() < GuestContact::kPhoneDigits) return QStringLiteral("guest.receipt.checkPhone");
  return {};
}

// The strings are taken by value because the coroutine still needs them after it suspends, when a
// caller's own strings may be gone.
QCoro::Task<QString> sendReceipt(ReceiptBy by, QString typed, QString orderId) {
  const bool email = by == ReceiptBy::email;
  const QString sendType = email ? QStringLiteral("email") : QStringLiteral("text");
  const QString destination = email ? typed : GuestContact::phoneDigits(typed);
  bool sent = false;
  try {
    co_await SendEReceipt::send(destination, sendType, orderId);
    // Reached only when the await returns without throwing.
    sent = true;
  } catch (const std::exception& e) {
    qCWarning(lcUi).noquote() << "e-receipt by" << sendType << "not taken:" << failureKind(e);
  }
  if (!sent) co_return QStringLiteral("guest.receipt.notSent");
  LogService::info(QStringLiteral("e-receipt sent by ") + sendType + QStringLiteral(", orderId: ") + orderId);
  co_return QString();
}

}  // namespace guest
