/*
 * Runs a card sale on a PAX terminal as a single HTTPS request whose query is a Base64 command
 * frame. pay logs the request and hands over to _externalTerminal, which builds the frame, sends
 * it through _get and sorts the parsed reply into approved, duplicate or failed. Unlike the
 * Dejavoo path there is no status query first; the terminal itself reports a duplicate through its
 * result code. Errors that leave the outcome open are thrown from _get and pass through to the
 * caller. logError and requestLine are shared with the Dejavoo service.
 */
#include "services/secondary_screen_service/secondary_screen_pax_service.h"

#include <stdexcept>

#include "extensions/string_extension.h"
#include "models/store/payment/card_text_mask.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/pax_certificate_pins.h"
#include "services/secondary_screen_service/secondary_screen_log_service.h"
#include "utils/math_utils.h"
#include "utils/pax_utils/pax_utils.h"

namespace {
// Result codes are compared as text, so the leading zeros count. Any code other than these two
// ends as a failure.
const QString kApproved = QStringLiteral("000000");
const QString kDuplicate = QStringLiteral("100011");
}  // namespace

void SecondaryScreenPaxService::logError(const SecondaryScreenPaymentData& data, const QString& text) {
  SecondaryScreenLogService::error(data, text);
}

// A tip that is not set is written as "null", which keeps it apart in the log from a tip of zero.
QString SecondaryScreenPaxService::requestLine(const SecondaryScreenPaymentData& data,
                                               const PaymentTerminalRequest& request) {
  return u'[' + data.terminalIp + QStringLiteral(" - ") + request.ecrRefNum.value_or(QString()) +
         QStringLiteral("] Payment requested: ") + MathUtils::currencyFormat(request.amount) + QStringLiteral(" & ") +
         (request.tip ? MathUtils::currencyFormat(*request.tip) : QStringLiteral("null"));
}

QCoro::Task<PaymentResult> SecondaryScreenPaxService::pay(SecondaryScreenPaymentData data, PaymentTerminalRequest request) {
  SecondaryScreenLogService::info(data, requestLine(data, request));
  // Copied before the move below: the order in which arguments are evaluated is not fixed, so
  // reading data.terminalIp in the same call could find a string already moved away.
  const QString address = data.terminalIp;
  return _externalTerminal(std::move(data), std::move(request), address);
}

QCoro::Task<PaymentResult> SecondaryScreenPaxService::_externalTerminal(SecondaryScreenPaymentData data,
                                                                        PaymentTerminalRequest request,
                                                                        QString terminalAddress) {
  QString frame;
  try {
    // Arguments that cannot be put into a frame raise invalid_argument, and the sale ends before
    // the terminal is contacted.
    frame = PaxUtils::getCommandBase64(QStringLiteral("Sale"), request);
  } catch (const std::invalid_argument&) {
    co_return PaymentResult::failure(QStringLiteral("Malformatted Payload"));
  }
  // _get takes the address from the route data, so a copy carries terminalAddress there while data
  // stays unchanged for the log lines.
  SecondaryScreenPaymentData asked = data;
  asked.terminalIp = terminalAddress;
  const auto [answered, text] = co_await _get(asked, frame);
  if (!answered) co_return PaymentResult::failure(text);

  PaymentResponse::Ptr response;
  try {
    // toLatin1 undoes the fromLatin1 in _get, one byte per character: a byte 0xE9 becomes U+00E9
    // in the string and 0xE9 again here. Going through UTF-8 instead would change the frame.
    response = PaxUtils::parsePaymentResponse(text.toLatin1(), terminalAddress);
  } catch (const PaxReplyError& e) {
    logError(data, u'[' + terminalAddress + QStringLiteral("] ") + e.message());
    co_return PaymentResult::failure(e.message());
  }
  // The authorisation code is card data: the log shows only that there was one.
  const QString auth = CardTextMask::hidden(response->authCode.value_or(QString()));
  const QString code = response->resultCode.value_or(QString());
  if (code == kApproved) {
    SecondaryScreenLogService::info(data, u'[' + terminalAddress + QStringLiteral("] Returned: ") + auth);
    co_return PaymentResult::success(response);
  }
  if (code == kDuplicate) {
    SecondaryScreenLogService::info(data, u'[' + terminalAddress + QStringLiteral("] Duplicate: ") + auth);
    // Marks the response as an earlier sale for makeCreditCardPayment, the same mark that the
    // Dejavoo service sets. The result is still a success, as the terminal holds a payment.
    response->statusID = 0;
    co_return PaymentResult::success(response);
  }
  // The terminal's message is the reason given; without one the reason is empty.
  co_return PaymentResult::failure(response->message.value_or(QString()));
}

QCoro::Task<std::pair<bool, QString>> SecondaryScreenPaxService::_get(SecondaryScreenPaymentData data, QString frame) {
  const QString address = data.terminalIp;
  // An unusable address fails here, before a client exists, so nothing can have been charged.
  if (!StringExtension::isIpAddress(address)) {
    const QString unusable = address.isEmpty() ? QStringLiteral("The PAX terminal address is not set")
                                               : QStringLiteral("The PAX terminal address is not an IP address");
    logError(data, QStringLiteral("Pax payment exception: ") + unusable);
    co_return std::pair{false, unusable};
  }
  auto client = HttpClient::create(HttpOptions{
      .port = kPort,
      .storeServerHeaders = false,
      .acceptance = StatusRule::storeServer,
      .baseUrl = QStringLiteral("https://%1:%2").arg(terminalUrlHost(address)).arg(kPort),
      .selfSignedTrust = std::make_shared<PaxCertificatePins>(),
  });
  // The whole command travels in the query; the GET has no body.
  HttpRequest request = HttpRequest::make("GET", QStringLiteral("/"));
  request.rawQuery = frame.toLatin1();  // Base64 as it stands: the terminal reads it unescaped
  request.deadlineMs = kSaleLimitS * 1000;
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    // A reply frame is bytes (its check byte may be above 127): kept one character per byte.
    if (response.status == 200) co_return std::pair{true, QString::fromLatin1(response.body)};
    // A body with another status is read as text for people, hence UTF-8 here and not the
    // byte-for-byte reading of a reply frame.
    const QString body = QString::fromUtf8(response.body);
    logError(data, QStringLiteral("Pax payment error: ") + body);
    co_return std::pair{false, body};
  } catch (const HttpError& e) {
    // An answer that may never come leaves the sale's outcome open (the error goes up).
    if (e.kind() == HttpError::Kind::timeout || saleMayHaveReachedTerminal(e)) throw;
    // What arrives here did not time out and cannot have reached the terminal, so a plain failure
    // is correct.
    logError(data, QStringLiteral("Pax payment exception: ") + e.message());
    co_return std::pair{false, e.message()};
  }
}
