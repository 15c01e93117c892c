#include "services/payment_terminal/pax_api.h"

#include <stdexcept>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "platform/device_print_channel.h"
#include "platform/device_channel.h"
#include "services/http/failure_words.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/pax_certificate_pins.h"
#include "utils/dejavoo_utils/dejavoo_utils.h"
#include "utils/json.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"
#include "utils/pax_utils/pax_utils.h"
#include "utils/translation_hook.h"

namespace {
const QString kApproved = QStringLiteral("000000");
const QString kDuplicate = QStringLiteral("100011");
const QString kPartial = QStringLiteral("000002");

QString _paxConfiguredAddress() {
  try {
    const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
    if (setting) return setting->paymentSetting.ipAddress.value_or(QString());
  } catch (const std::exception&) {
    // Unreadable settings: no terminal configured.
  }
  return {};
}

QString _tipText(const std::optional<double>& tip) {
  return tip ? MathUtils::currencyFormat(*tip) : QStringLiteral("null");
}

QString _paxRef(const PaymentTerminalRequest& r) { return r.ecrRefNum.value_or(QString()); }
QString _requestAddress(const PaymentTerminalRequest& r) { return r.terminalIP.value_or(QString()); }

// The terminal's own message, or a plain one when it sent none.
QString _declined(const PaymentResponse& r) {
  const QString message = r.message.value_or(QString());
  if (!message.isEmpty()) return message;
  return QStringLiteral("The PAX terminal did not approve the transaction (result %1)").arg(r.resultCode.value_or(QString()));
}

std::optional<QString> _frame(const QString& type, const PaymentTerminalRequest& r, bool ebt = false) {
  try {
    if (ebt) return PaxUtils::getEbtCommandBase64(r);
    // A sale from EBT benefits goes in the EBT frame.
    if (type == u"Sale" && r.ebtType) return QString::fromLatin1(PaxUtils::ebtSaleFrame(r).toBase64());
    return PaxUtils::getCommandBase64(type, r);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}
QCoro::Task<PaymentResult> _paxNoEbtHere() {
  co_return PaymentResult::failure(QStringLiteral("EBT payment is not available on this card terminal"));
}
}  // namespace

namespace {
// The certificate pins, noting whether they refused the terminal's certificate.
class PinsThatTell : public SelfSignedTrust {
 public:
  bool accept(const QString& host, const QSslCertificate& certificate, QString& refusal) override {
    const bool accepted = _pins.accept(host, certificate, refusal);
    if (!accepted) refused = true;
    return accepted;
  }
  bool refused = false;

 private:
  PaxCertificatePins _pins;
};
}  // namespace

PaxApi::PaxApi() : _ip(_paxConfiguredAddress()) {}

bool PaxApi::onDevice() { return LocalStorage::posMode() == u"handpos" && Paxpay::available(); }

// ---------------------------------------------------------------------------
// One exchange
// ---------------------------------------------------------------------------

QCoro::Task<PaxApi::Exchange> PaxApi::_get(QString configured, QString frameBase64, QString ip, qint64 timeOutS) {
  const QString address = ip.isEmpty() ? configured : ip;
  if (const QString unusable = unusableTerminalAddress(address, QStringLiteral("PAX"), QStringLiteral("Pax payment exception: "));
      !unusable.isEmpty())
    co_return Exchange{.ok = false, .text = unusable};
  const QString host = terminalUrlHost(address);
  const auto trust = std::make_shared<PinsThatTell>();
  auto client = HttpClient::create(HttpOptions{
      .port = kPort,
      .storeServerHeaders = false,
      .acceptance = StatusRule::storeServer,
      .baseUrl = QStringLiteral("https://%1:%2").arg(host).arg(kPort),
      .selfSignedTrust = trust,
  });
  HttpRequest request = HttpRequest::make("GET", QStringLiteral("/"));
  request.rawQuery = frameBase64.toLatin1();  // Base64 as it stands: the terminal reads it unescaped
  request.deadlineMs = timeOutS * 1000;
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    if (response.status == 200) co_return Exchange{.ok = true, .body = response.body};
    const QString body = QString::fromUtf8(response.body);
    LogService::error(QStringLiteral("Pax payment error: ") + body);
    co_return Exchange{.ok = false, .body = response.body, .text = body};
  } catch (const HttpError& e) {
    if (e.kind() == HttpError::Kind::timeout) throw;
    LogService::error(QStringLiteral("Pax payment exception: ") + e.message());
    // A dropped connection keeps the client's words, which the sale's rules read (the sale may
    // have reached the terminal), and a certificate the pins refused keeps their words for the
    // staff; any other failure is told in plain words, its detail logged.
    if (saleMayHaveReachedTerminal(e) || trust->refused) co_return Exchange{.ok = false, .text = e.message()};
    const FailureWords words = FailureWords::ofTerminal(e);
    co_return Exchange{.ok = false, .text = TranslationHook::tr(words.key())};
  }
}

QCoro::Task<bool> PaxApi::reach(QString address) {
  try {
    const Exchange exchange = co_await _get(address, QString(), address, kReachLimitS);
    co_return exchange.ok || !exchange.body.isEmpty();
  } catch (const std::exception&) {
    co_return false;
  }
}

// ---------------------------------------------------------------------------
// Roads
// ---------------------------------------------------------------------------

QCoro::Task<PaymentResult> PaxApi::_externalTerminal(QString configured, PaymentTerminalRequest request, QString type,
                                                     QString address, QString parseAddress, bool acceptDuplicate) {
  const std::optional<QString> frame = _frame(type, request);
  if (!frame) co_return PaymentResult::failure(QStringLiteral("Malformatted Payload"));
  const Exchange exchange = co_await _get(configured, *frame, address, kTransactionLimitS);
  if (!exchange.ok) co_return PaymentResult::failure(exchange.text);

  PaymentResponse::Ptr response;
  try {
    response = PaxUtils::parsePaymentResponse(exchange.body, parseAddress);
  } catch (const PaxReplyError& e) {
    LogService::error(u'[' + configured + QStringLiteral("] ") + e.message());
    co_return PaymentResult::failure(e.message());
  }
  const QString code = response->resultCode.value_or(QString());
  if (code == kApproved) {
    LogService::info(u'[' + configured + QStringLiteral("] Returned: ") + response->authCode.value_or(QString()));
    co_return PaymentResult::success(response);
  }
  if (acceptDuplicate && code == kDuplicate) {
    LogService::info(u'[' + configured + QStringLiteral("] Duplicate: ") + response->authCode.value_or(QString()));
    response->statusID = 0;
    co_return PaymentResult::success(response);
  }
  // The card's issuer answered 51: not enough money on the card.
  PaymentResult::DeclineKind kind = PaymentResult::DeclineKind::declined;
  try {
    if (PaxUtils::parsePaxResponse(exchange.body).hostInformation.hostResponseCode == QLatin1String("51"))
      kind = PaymentResult::DeclineKind::insufficientFunds;
  } catch (const PaxReplyError&) {
  }
  co_return PaymentResult::failure(_declined(*response), {}, kind);
}

QCoro::Task<PaymentResult> PaxApi::_internalTerminal(QString configured, PaymentTerminalRequest request) {
  Json reply;
  try {
    reply = co_await Paxpay::processSale(_paxRef(request), request.invoiceNumber.value_or(QStringLiteral("0")),
                                         request.amount, request.tip.value_or(0));
  } catch (const DeviceChannelError& e) {
    co_return PaymentResult::failure(QString::fromUtf8(e.what()));
  }
  if (reply.contains("resultTxt") && reply["resultTxt"] == "DUP INVOICE")
    co_return PaymentResult::failure(QStringLiteral("Duplicated transaction"));

  PaymentResponse::Ptr response;
  try {
    response = PaymentResponse::fromJson(reply);
  } catch (const std::exception&) {
    co_return PaymentResult::failure(QStringLiteral("The payment application's reply could not be read"));
  }
  if (!response->additionalInfo)
    co_return PaymentResult::failure(QStringLiteral("The payment application's reply has no additional information"));
  const QString info = *response->additionalInfo;
  double tipCents = 0;
  if (!NumberText::parse(DejavooUtils::getValueFromXml(info, QStringLiteral("TipAmount")), tipCents)) tipCents = 0;
  const double tip = tipCents / 100;
  response->tipAmount = tip;
  response->saleAmount = response->totalAmount - tip;
  response->statusID = PaymentResponse::kApproved;
  response->transactionType = QStringLiteral("credit");
  response->terminalType = QStringLiteral("pax");
  response->ecrRefNum = DejavooUtils::getValueFromXml(info, QStringLiteral("ECRRefNum"));

  const QString code = response->resultCode.value_or(QString());
  if (code == kApproved) co_return PaymentResult::success(response);
  if (code == kPartial) {
    LogService::info(u'[' + configured + QStringLiteral("] Partial Pay: transactionNumber-") +
                     response->transactionNumber.value_or(QString()));
    co_return PaymentResult::success(response);
  }
  const QString text = response->resultTxt.value_or(QString());
  co_return PaymentResult::failure(text.isEmpty() ? QStringLiteral("Unknown error") : text);
}

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

QCoro::Task<PaymentResult> PaxApi::pay(PaymentTerminalRequest request) {
  LogService::info(u'[' + _ip + QStringLiteral(" - ") + _paxRef(request) + QStringLiteral("] Payment requested: ") +
                   MathUtils::currencyFormat(request.amount) + QStringLiteral(" & ") + _tipText(request.tip));
  // The hand-held's own payment application takes card sales only.
  if (onDevice() && request.ebtType) return _paxNoEbtHere();
  if (onDevice()) return _internalTerminal(_ip, std::move(request));
  return _externalTerminal(_ip, std::move(request), QStringLiteral("Sale"), _ip, _ip, true);
}

QCoro::Task<PaymentResult> PaxApi::auth(PaymentTerminalRequest request) {
  LogService::info(u'[' + _ip + QStringLiteral(" - ") + _paxRef(request) + QStringLiteral("] Payment requested: ") +
                   MathUtils::currencyFormat(request.amount));
  if (onDevice()) return _internalTerminal(_ip, std::move(request));
  return _externalTerminal(_ip, std::move(request), QStringLiteral("Auth"), _ip, _ip, true);
}

QCoro::Task<PaymentResult> PaxApi::postAuth(PaymentTerminalRequest request) {
  const QString address = _requestAddress(request);
  LogService::info(u'[' + address + QStringLiteral(" - ") + _paxRef(request) + QStringLiteral("] Payment requested: ") +
                   MathUtils::currencyFormat(request.amount) + QStringLiteral(" & ") + _tipText(request.tip));
  if (onDevice()) return _internalTerminal(_ip, std::move(request));
  return _externalTerminal(_ip, std::move(request), QStringLiteral("PostAuth"), address, address.isEmpty() ? _ip : address, true);
}

QCoro::Task<PaymentResult> PaxApi::incrementalAuth(PaymentTerminalRequest request) {
  const QString address = _requestAddress(request);
  LogService::info(u'[' + address + QStringLiteral(" - ") + _paxRef(request) + QStringLiteral("] Payment requested: ") +
                   MathUtils::currencyFormat(request.amount));
  if (onDevice()) return _internalTerminal(_ip, std::move(request));
  return _externalTerminal(_ip, std::move(request), QStringLiteral("IncrementalAuth"), address,
                           address.isEmpty() ? _ip : address, true);
}

QCoro::Task<PaymentResult> PaxApi::voidTransaction(PaymentTerminalRequest request) {
  const QString address = _requestAddress(request);
  LogService::info(u'[' + address + QStringLiteral("] Void requested: ") + _paxRef(request));
  return _externalTerminal(_ip, std::move(request), QStringLiteral("Void"), address, _ip, false);
}

QCoro::Task<PaymentResult> PaxApi::tipAdjust(PaymentTerminalRequest request) {
  const QString address = _requestAddress(request);
  LogService::info(u'[' + address + QStringLiteral(" - ") + _paxRef(request) + QStringLiteral("] Tip Adjust requested: ") +
                   NumberText::shortest(request.tip.value_or(0)));
  // The new tip travels inside the transaction amount; the frame carries no tip of its own.
  request.tip = 0;
  return _externalTerminal(_ip, std::move(request), QStringLiteral("Adjust"), address, _ip, false);
}

QCoro::Task<PaymentResult> PaxApi::ccRefund(PaymentTerminalRequest request) {
  LogService::info(u'[' + _ip + QStringLiteral("] Refund requested: ") + NumberText::shortest(request.amount));
  return _externalTerminal(_ip, std::move(request), QStringLiteral("Return"), _ip, _ip, false);
}

QCoro::Task<PaymentResult> PaxApi::getEbtBalance(PaymentTerminalRequest request) {
  return _ebtBalance(_ip, std::move(request));
}

QCoro::Task<PaymentResult> PaxApi::_ebtBalance(QString configured, PaymentTerminalRequest request) {
  if (!request.hasValidEbtType()) {
    auto response = std::make_shared<PaymentResponse>();
    response->isSuccess = false;
    response->message = QStringLiteral("Invalid EBT Type");
    co_return PaymentResult::failure(QString(), response);
  }
  LogService::info(u'[' + configured + QStringLiteral(" - ") + _paxRef(request) + QStringLiteral("] EBT Balance requested"));
  const std::optional<QString> frame = _frame(QString(), request, true);
  if (!frame) co_return PaymentResult::failure(QStringLiteral("Malformatted Payload"));
  const Exchange exchange = co_await _get(configured, *frame, configured, kTransactionLimitS);
  if (!exchange.ok) co_return PaymentResult::failure(exchange.text);
  PaymentResponse::Ptr response;
  try {
    response = PaxUtils::parseEbtBalanceResponse(exchange.body);
  } catch (const PaxReplyError& e) {
    LogService::error(u'[' + configured + QStringLiteral("] ") + e.message());
    co_return PaymentResult::failure(e.message());
  }
  if (response->isSuccess.value_or(false)) {
    LogService::info(u'[' + configured + QStringLiteral("] Returned: ") + response->authCode.value_or(QString()));
    co_return PaymentResult::success(response);
  }
  co_return PaymentResult::failure(response->message.value_or(QString()));
}

QCoro::Task<PaymentResult> PaxApi::batchClose(QString terminalAddress) {
  LogService::info(u'[' + terminalAddress + QStringLiteral("] Batch requested"));
  return _batchClose(_ip, std::move(terminalAddress));
}

QCoro::Task<PaymentResult> PaxApi::_batchClose(QString configured, QString address) {
  const Exchange exchange = co_await _get(configured, PaxUtils::getBatchCloseCommandBase64(), address, kBatchLimitS);
  if (!exchange.ok) co_return PaymentResult::failure(exchange.text);
  PaxHttpResponse reply;
  try {
    reply = PaxUtils::parseBatchCloseResponse(exchange.body);
  } catch (const PaxReplyError& e) {
    LogService::error(u'[' + configured + QStringLiteral("] ") + e.message());
    co_return PaymentResult::failure(e.message());
  }
  if (reply.responseCode == kApproved) {
    LogService::info(u'[' + configured + QStringLiteral("] Returned: ") + reply.responseMessage);
    co_return PaymentResult::success(nullptr, reply.responseMessage);
  }
  co_return PaymentResult::failure(reply.responseMessage);
}
