/*
 * Runs a card sale on a Dejavoo terminal as two HTTP exchanges: a status query under the sale's
 * reference, then the sale itself. pay drives both, getTransaction does the query, and _post
 * carries the XML of either one and reports whether the answer had status 200. Ordinary failures
 * come back as values, while a time limit or an error that may have reached the terminal is
 * thrown. pay turns such an error from the query into "not reached", but lets one from the sale go
 * up to the caller, because the card may then have been charged.
 */
#include "services/secondary_screen_service/secondary_screen_dejavoo_service.h"

#include <QUrl>

#include <optional>

#include "extensions/string_extension.h"
#include "models/store/payment/card_text_mask.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/secondary_screen_service/secondary_screen_log_service.h"
#include "services/secondary_screen_service/secondary_screen_pax_service.h"
#include "utils/async/clock.h"
#include "utils/dejavoo_utils/dejavoo_utils.h"

namespace {
const QString kMalformatted = QStringLiteral("Malformatted Payload");
}  // namespace

QCoro::Task<PaymentResult> SecondaryScreenDejavooService::pay(SecondaryScreenPaymentData data,
                                                              PaymentTerminalRequest request) {
  SecondaryScreenLogService::info(data, SecondaryScreenPaxService::requestLine(data, request));
  // Built before any traffic, so a request that gives no XML ends here without the terminal being
  // asked anything.
  const std::optional<QString> sale = DejavooUtils::getSaleString(request);
  if (!sale || sale->isEmpty()) co_return PaymentResult::failure(kMalformatted);

  // A time limit of the status query stops the sale before it is sent: nothing was charged, so
  // it is a terminal not reached (never a sale of unknown outcome).
  PaymentResult earlier;
  std::optional<QString> unanswered;
  try {
    // Without a reference the query is made with an empty one; getTransaction then fails as
    // malformed if no status text can be built from it.
    earlier = co_await getTransaction(data, request.ecrRefNum.value_or(QString()));
  } catch (const HttpError& e) {
    unanswered = e.message();
  }
  if (unanswered) {
    SecondaryScreenPaxService::logError(data, QStringLiteral("Dejavoo status query unanswered, no sale sent: ") +
                                                  *unanswered);
    co_return PaymentResult::failure(*unanswered, {}, PaymentResult::DeclineKind::notReached);
  }
  // Only a parsed payment counts as a duplicate. A query that fails without throwing, such as a
  // reply in which no payment is found, goes on to the sale.
  if (earlier.isSuccess && earlier.response) {
    SecondaryScreenLogService::info(data, u'[' + data.terminalIp + QStringLiteral("] Duplicate: ") +
                                              CardTextMask::hidden(earlier.response->authCode.value_or(QString())));
    // The status tells the caller that this is an earlier sale: makeCreditCardPayment treats any
    // status other than kApproved as a duplicate and checks that it names a real approval.
    earlier.response->statusID = 0;
    co_return PaymentResult::success(earlier.response);
  }
  co_await Clock::instance().sleep(kSaleDelayMs);

  // HttpError is deliberately not caught around this call. Once the sale may have left, the caller
  // must see the error and treat the outcome as open instead of as a decline.
  const auto [answered, text] = co_await _post(data, *sale, kSaleLimitS);
  if (!answered) co_return PaymentResult::failure(text);
  const PaymentResponse::Ptr response = DejavooUtils::parsePaymentResponse(text, data.terminalIp);
  // A reply that does not parse as a payment is a failure, and the terminal's own Message text
  // becomes the reason.
  if (!response) co_return PaymentResult::failure(DejavooUtils::getValueFromXml(text, QStringLiteral("Message")));
  SecondaryScreenLogService::info(data, u'[' + data.terminalIp + QStringLiteral("] Returned: ") +
                                            CardTextMask::hidden(response->authCode.value_or(QString())));
  co_return PaymentResult::success(response);
}

// Fails, rather than throws, when the terminal answers that it has no such payment; an HttpError
// passed on by _post goes through to pay.
QCoro::Task<PaymentResult> SecondaryScreenDejavooService::getTransaction(SecondaryScreenPaymentData data,
                                                                         QString reference) {
  const std::optional<QString> status = DejavooUtils::getStatusString(reference);
  if (!status || status->isEmpty()) co_return PaymentResult::failure(kMalformatted);
  const auto [answered, text] = co_await _post(data, *status, kStatusLimitS);
  if (!answered) co_return PaymentResult::failure(text);
  const PaymentResponse::Ptr response = DejavooUtils::parsePaymentResponse(text, QString());
  if (!response) co_return PaymentResult::failure(DejavooUtils::getValueFromXml(text, QStringLiteral("Message")));
  co_return PaymentResult::success(response);
}

QCoro::Task<std::pair<bool, QString>> SecondaryScreenDejavooService::_post(SecondaryScreenPaymentData data, QString xml,
                                                                          qint64 limitS) {
  const QString address = data.terminalIp;
  // Checked before a client is made, so a missing or mistyped address is a plain failure that
  // charged nothing. In pay the status query meets this first, and the sale attempt after it fails
  // with the same text.
  if (!StringExtension::isIpAddress(address)) {
    const QString unusable = address.isEmpty() ? QStringLiteral("The Dejavoo terminal address is not set")
                                               : QStringLiteral("The Dejavoo terminal address is not an IP address");
    SecondaryScreenPaxService::logError(data, QStringLiteral("Dejavoo payment exception: ") + unusable);
    co_return std::pair{false, unusable};
  }
  auto client = HttpClient::create(HttpOptions{
      .port = kPort,
      .storeServerHeaders = false,
      .acceptance = StatusRule::storeServer,
      .baseUrl = QStringLiteral("http://%1:%2").arg(terminalUrlHost(address)).arg(kPort),
  });
  HttpRequest request = HttpRequest::make("POST", QStringLiteral("/cgi.html"));
  // Every character outside the unreserved set percent-encoded (a space as %20, never "+").
  request.rawQuery = QByteArrayLiteral("TerminalTransaction=") + QUrl::toPercentEncoding(xml);
  // The limit comes in seconds and the request takes milliseconds: 30 for the status query gives
  // 30000, 120 for the sale gives 120000.
  request.deadlineMs = limitS * 1000;
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    const QString body = QString::fromUtf8(response.body);
    // Only 200 counts as answered. For any other status that the client lets through, the body is
    // logged and returned as the error text.
    if (response.status == 200) co_return std::pair{true, body};
    SecondaryScreenPaxService::logError(data, QStringLiteral("Dejavoo payment error: ") + body);
    co_return std::pair{false, body};
  } catch (const HttpError& e) {
    // An answer that may never come leaves the sale's outcome open (the error goes up).
    if (e.kind() == HttpError::Kind::timeout || saleMayHaveReachedTerminal(e)) throw;
    // Reached only by errors that are neither a time limit nor possibly delivered, so the caller
    // may report them as an ordinary failure.
    SecondaryScreenPaxService::logError(data, QStringLiteral("Dejavoo payment exception: ") + e.message());
    co_return std::pair{false, e.message()};
  }
}
