#include "services/secondary_screen_service/secondary_screen_payment_service.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

#include "extensions/double_extension.h"
#include "models/store/notification/create_custom_notification_request.h"
#include "models/store/payment/card_text_mask.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "services/http/http_client.h"
#include "services/secondary_screen_service/secondary_screen_dejavoo_service.h"
#include "services/secondary_screen_service/secondary_screen_log_service.h"
#include "services/secondary_screen_service/secondary_screen_pax_service.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/translation_hook.h"

namespace {
QString _reference(const SecondaryScreenPaymentData& data) { return data.order ? data.order->id.left(16) : QString(); }

PaymentProcessResult _failure(const QString& message) {
  PaymentProcessResult result;
  result.message = message;
  return result;
}

QString _scalarText(const Json& value) {
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_object()) return SecondaryScreenPaymentService::mapText(value);
  return QString::fromStdString(value.dump());
}
}  // namespace

QString SecondaryScreenPaymentService::mapText(const Json& map) {
  if (!map.is_object()) return _scalarText(map);
  QStringList parts;
  for (auto it = map.begin(); it != map.end(); ++it)
    parts.append(QString::fromStdString(it.key()) + QStringLiteral(": ") + _scalarText(it.value()));
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString SecondaryScreenPaymentService::loggedText(const CreditCardTransaction& transaction) {
  CreditCardTransaction shown = transaction;
  CardTextMask::hide(shown.authCode);
  CardTextMask::hide(shown.additionalInfo);  // the terminal's extra data may carry the signature or track data
  return shown.toString();                   // masks the number, holder, expiry and signature
}

QString SecondaryScreenPaymentService::loggedText(const PaymentResponse& response) {
  PaymentResponse shown = response;
  CardTextMask::hide(shown.authCode);
  CardTextMask::hide(shown.additionalInfo);
  return shown.toString();
}

void SecondaryScreenPaymentService::logInfo(const SecondaryScreenPaymentData& data, const QString& text) {
  SecondaryScreenLogService::info(data, text);
}

double SecondaryScreenPaymentService::surchargeOf(const SecondaryScreenPaymentData& data) {
  return data.requireCCSurcharge ? data.ccSurcharge.value_or(0) : 0;
}

CardCharge SecondaryScreenPaymentService::chargeOf(const SecondaryScreenPaymentData& data, std::optional<double> tip) {
  if (!data.order) return {};
  // The one card-sale formula on the order's balance (earlier payments and discounts taken off,
  // its tips still due riding as the tip unless the page gives one); the card fee is the one
  // the POS terminal worked out for this payment.
  const std::optional<qint64> tipCents =
      tip ? std::optional<qint64>(CardSale::centsOf(std::max(0.0, *tip))) : std::nullopt;
  CardCharge charge = CardSale::chargeOf(*data.order, std::nullopt, tipCents, std::nullopt);
  if (charge.baseCents > 0) charge.surchargeCents = std::max<qint64>(0, CardSale::centsOf(surchargeOf(data)));
  return charge;
}

double SecondaryScreenPaymentService::saleAmountOf(const SecondaryScreenPaymentData& data) {
  return CardSale::dollarsOf(chargeOf(data, std::nullopt).saleCents());
}

PaymentTerminalRequest SecondaryScreenPaymentService::requestOf(const SecondaryScreenPaymentData& data,
                                                               std::optional<double> tip) {
  const CardCharge charge = chargeOf(data, tip);
  PaymentTerminalRequest request;
  request.hsn = data.hardwareSerialNumber;
  request.tip = data.order ? std::optional<double>(CardSale::dollarsOf(charge.tipCents)) : std::nullopt;
  request.amount = CardSale::dollarsOf(charge.saleCents());
  request.ecrRefNum = _reference(data);
  request.requestTip = false;
  request.requestSignature = false;
  return request;
}

QCoro::Task<PaymentProcessResult> SecondaryScreenPaymentService::makeCreditCardPayment(SecondaryScreenPaymentData data,
                                                                                     std::optional<double> tip) {
  if (!data.order) co_return _failure(TranslationHook::tr(CardSale::kOrderNotReadKey));
  const PaymentTerminalRequest request = requestOf(data, tip);
  if (CardSale::centsOf(request.amount) + CardSale::centsOf(request.tip.value_or(0)) <= 0)
    co_return _failure(TranslationHook::tr(CardSale::kNothingDueKey));
  if (data.terminalType != u"dejavoo" && data.terminalType != u"pax") co_return _failure(kNotSetUp);
  logInfo(data, QStringLiteral("payment data: ") + mapText(request.toJson()));

  PaymentResult result;
  try {
    if (data.terminalType == u"dejavoo") {
      result = co_await SecondaryScreenDejavooService::pay(data, request);
    } else {
      result = co_await SecondaryScreenPaxService::pay(data, request);
    }
  } catch (const HttpError& e) {
    // A terminal that was not reached charged nothing; one that may have taken the sale leaves
    // its outcome open.
    result = saleMayHaveReachedTerminal(e)
                 ? PaymentResult::notConfirmed()
                 : PaymentResult::failure(e.message(), {}, PaymentResult::DeclineKind::notReached);
    logInfo(data, QStringLiteral("payment API exception ") + _reference(data) + QStringLiteral(" : ") + e.message());
  } catch (const std::exception& e) {
    // The request left: the card may have been charged.
    result = PaymentResult::notConfirmed();
    logInfo(data, QStringLiteral("payment API exception ") + _reference(data) + QStringLiteral(" : ") +
                      QString::fromUtf8(e.what()));
  }

  if (result.isSuccess && result.response) {
    if (result.response->statusID == PaymentResponse::kApproved) {
      logInfo(data, QStringLiteral("credit card payment go through, go to signature page"));
      PaymentProcessResult approved;
      approved.isSuccess = true;
      approved.data = result.response;
      co_return approved;
    }
    logInfo(data, QStringLiteral("credit card payment got duplicate transaction, go to signature page"));
    logInfo(data, loggedText(*result.response));
    if (namesAnApprovedSale(*result.response)) {
      // The terminal approved this sale before and its first answer was lost: that approval is
      // the payment. It is marked as a duplicate, so that recording it looks first.
      result.response->statusID = SecondaryScreenPaymentService::kDuplicateStatus;
      PaymentProcessResult approved;
      approved.isSuccess = true;
      approved.data = result.response;
      co_return approved;
    }
  }
  // Told as every card sale tells it: not confirmed (never a decline), or declined with its kind.
  const CardSale::Result told = CardSale::notApproved(result);
  if (told.outcome == CardSale::Outcome::unconfirmed)
    SecondaryScreenLogService::error(data, QStringLiteral("card sale not confirmed by the terminal - orderId: ") +
                                               data.order->id + QStringLiteral(", reference: ") + _reference(data));
  PaymentProcessResult refused = _failure(TranslationHook::tr(told.reasonKey));
  refused.unconfirmed = told.outcome == CardSale::Outcome::unconfirmed;
  co_return refused;
}

CreditCardTransaction SecondaryScreenPaymentService::transactionOf(const SecondaryScreenPaymentData& data,
                                                                  const PaymentResponse& response,
                                                                  const std::optional<QString>& signature) {
  CreditCardTransaction t;
  t.companyID = data.companyId;
  t.branchID = data.branchId;
  if (data.order) {
    t.invoiceId = data.order->id;
    t.tableName = data.order->tableName;
    t.guestNum = data.order->numOfGuest;
    t.taxAmount = data.order->totalTaxAmount;
  }
  t.staffId = data.staffId;
  t.serverID = data.staffId;
  t.saleAmount = response.saleAmount;
  t.totalAmount = response.totalAmount;
  t.authCode = response.authCode;
  t.cardNum = response.cardNum;
  t.cardType = response.cardType;
  t.ecrRefNum = response.ecrRefNum;
  t.expDate = response.expDate;
  t.isBatchClosed = false;
  t.nameOnCard = response.nameOnCard;
  t.refNum = response.transactionNumber;
  t.status = QStringLiteral("Approved");
  t.statusID = PaymentResponse::kApproved;
  t.tipAmount = response.tipAmount;
  t.transactionTime = Clock::instance().now();
  t.signature = signature ? signature : response.signature;
  t.additionalInfo = response.additionalInfo;
  t.creditTerminalType = data.terminalType;
  t.posName = data.terminalName;
  const QString ip = response.terminalIP.value_or(QString());
  t.terminalIP = ip.isEmpty() ? QStringLiteral("0.0.0.0") : ip;
  t.terminalPort = response.terminalPort;
  t.creditCardSurchargeCharge = surchargeOf(data);
  t.transactionNumber = response.transactionNumber;
  t.transactionType = response.transactionType;
  return t;
}

bool SecondaryScreenPaymentService::namesAnApprovedSale(const PaymentResponse& response) {
  return !response.authCode.value_or(QString()).isEmpty() || !response.transactionNumber.value_or(QString()).isEmpty();
}

QCoro::Task<bool> SecondaryScreenPaymentService::createCreditCardTransaction(SecondaryScreenPaymentData data,
                                                                           PaymentResponse::Ptr response,
                                                                           std::optional<QString> signature) {
  if (!response) co_return false;
  const CreditCardTransaction transaction = transactionOf(data, *response, signature);
  logInfo(data, QStringLiteral("credit card transaction ") + loggedText(transaction));
  const Json body = OrderPaymentApi::creditCardBody(transaction);
  try {
    auto client = SecondaryScreenLogService::storeClient(data.serverIp);
    if (response->statusID == SecondaryScreenPaymentService::kDuplicateStatus) {
      // An approval taken from a duplicate answer may be on the order already: looked up first.
      // Any answer but a list leaves the question open, and nothing is posted on a guess.
      HttpRequest lookup = HttpRequest::make("GET", kHeldTransactionsPath);
      lookup.header("pos_id", data.posId.toUtf8());
      const HttpResponse answer = co_await client->send(std::move(lookup));
      const QList<CcTransactionResponse> held = ApiResult::readList<CcTransactionResponse>(answer);
      for (const CcTransactionResponse& one : held) {
        if (!PaymentService::heldMatches(one, body)) continue;
        logInfo(data, QStringLiteral("credit card transaction already recorded"));
        co_return true;
      }
    }
    HttpRequest request = HttpRequest::makeJson("POST", kCreditCardPath, body);
    request.header("pos_id", data.posId.toUtf8());
    co_await client->send(std::move(request));  // only 2xx answers come back
    co_return true;
  } catch (const std::exception& e) {
    qCWarning(lcHttp).noquote() << "card transaction not recorded by the store server:" << e.what();
  }
  co_return false;
}

QCoro::Task<bool> SecondaryScreenPaymentService::completeCreditCardPayment(SecondaryScreenPaymentData data,
                                                                         PaymentResponse::Ptr response,
                                                                         std::optional<QString> signature) {
  try {
    bool recorded = co_await createCreditCardTransaction(data, response, signature);
    if (!recorded) {
      logInfo(data, QStringLiteral("createCreditCardTransaction retry"));
      co_await Clock::instance().sleep(kRetryDelayMs);
      recorded = co_await createCreditCardTransaction(data, response, signature);
    }
    logInfo(data, QStringLiteral("complete credit card payment ") +
                      (recorded ? QStringLiteral("true") : QStringLiteral("false")));
    if (recorded) {
      spawn(completePayment(data), nullptr);
    } else {
      // An approved sale the store server does not hold: reported, so that it is recorded by
      // hand if the display cannot record it later. The reference numbers are not card data.
      SecondaryScreenLogService::error(
          data, QStringLiteral("approved card sale not recorded - orderId: ") +
                    (data.order ? data.order->id : QString()) + QStringLiteral(", reference: ") +
                    (response ? response->ecrRefNum.value_or(QString()) : QString()) +
                    QStringLiteral(", transaction: ") +
                    (response ? response->transactionNumber.value_or(QString()) : QString()));
    }
    co_return recorded;
  } catch (const std::exception& e) {
    qCWarning(lcHttp).noquote() << "card payment not completed:" << e.what();
  }
  co_return false;
}

QCoro::Task<> SecondaryScreenPaymentService::_notify(SecondaryScreenPaymentData data, QString type) {
  try {
    auto client = SecondaryScreenLogService::storeClient(data.serverIp);
    const CreateCustomNotificationRequest notification =
        CreateCustomNotificationRequest::ofType(type, QList<QString>{data.posId});
    co_await client->send(HttpRequest::makeJson("POST", kNotificationPath, notification.toJson()));
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "second screen notification not delivered:" << e.what();
  }
}

QCoro::Task<> SecondaryScreenPaymentService::completePayment(SecondaryScreenPaymentData data) {
  return _notify(std::move(data), kRefetchOrder);
}

QCoro::Task<> SecondaryScreenPaymentService::cancelPayment(SecondaryScreenPaymentData data) {
  return _notify(std::move(data), kCancelPayment);
}
