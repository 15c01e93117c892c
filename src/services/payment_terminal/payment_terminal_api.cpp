/*
 * Carries card and EBT operations to the driver of the configured terminal type.
 * PaymentTerminalApi is bound to one type: a method builds a request, then walks a chain of type
 * names, and a type missing from that chain ends in a failure result, false or nullopt.
 * PaymentTerminalService sits above it and chooses the type, from the stored settings, from the
 * caller, or from a table of pre-authorisations kept in memory. Sales, authorisations and captures
 * also pass through saleAnswer, which turns an open outcome into a result of its own.
 */
#include "services/payment_terminal/payment_terminal_api.h"

#include <QHash>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "services/codepay_service/codepay_api.h"
#include "services/codepay_service/codepay_service.h"
#include "services/http/log/log_service.h"
#include "services/magtek_service/magtek_api.h"
#include "services/magtek_service/magtek_bridge.h"
#include "services/magtek_service/magtek_service.h"
#include "services/payment_terminal/dejavoo_api.h"
#include "services/payment_terminal/pax_api.h"
#include "services/payment_terminal/terminal_type_utils.h"
#include "services/payment_terminal/pax_certificate_pins.h"
#include "services/spin_api/spin_api.h"
#include "services/sunmi_sierra_service/sunmi_sierra_service.h"
#include "models/store/payment/card_text_mask.h"
#include "utils/json.h"
#include "utils/log_categories.h"
#include "utils/uuid_utils.h"

namespace {

PaymentTerminalApi::DriverOverride& driverOverride() {
  static PaymentTerminalApi::DriverOverride override;
  return override;
}

// Null means that nothing replaces this type, and callers go on to their built-in chain. An
// override can therefore stand in for "pax" alone by returning null for the others.
std::shared_ptr<CardTerminalClient> overriddenDriver(const QString& type) {
  const auto& override = driverOverride();
  return override ? override(type) : nullptr;
}

// The result is still a dollar amount, rounded to the default precision of roundToPrecision, not a
// count of cents.
double cents(double dollars) { return DoubleExtension::roundToPrecision(dollars); }

// No terminal of that type here: none was asked.
PaymentResult notSetUp() {
  return PaymentResult::failure(PaymentTerminalApi::kNotSetUp, {}, PaymentResult::DeclineKind::notReached);
}

// The request of a card operation: only the fields an operation names are filled.
PaymentTerminalRequest baseRequest(QString ecrRefNum, double amount, std::optional<double> tip) {
  PaymentTerminalRequest request;
  request.ecrRefNum = std::move(ecrRefNum);
  request.amount = amount;
  request.tip = tip;
  return request;
}

void logRequest(const PaymentTerminalRequest& request) {
  LogService::info(QStringLiteral("payment data request: ") + QString::fromStdString(request.toJson().dump()));
}

MagtekReferenceTransactionRequest magtekReference(const QString& transactionNum) {
  MagtekReferenceTransactionRequest request;
  request.referenceMagTranID = transactionNum;
  return request;
}

}  // namespace

void PaymentTerminalApi::setDriverOverrideForTesting(DriverOverride override) {
  driverOverride() = std::move(override);
}

namespace {

// A sale's answer as every front end takes it: an error that leaves the outcome open is not
// confirmed, and an approval holds no more of the card number than its last four digits.
QCoro::Task<PaymentResult> saleAnswer(QCoro::Task<PaymentResult> sale) {
  PaymentResult result;
  try {
    result = co_await std::move(sale);
  } catch (const HttpError& error) {
    // An HttpError raised before the sale could reach the terminal is thrown on, because its
    // outcome is not open. Exceptions of other types are not caught here and pass through as they
    // are.
    if (!saleMayHaveReachedTerminal(error)) throw;
    LogService::error(QStringLiteral("card sale without an answer: ") + error.message());
    co_return PaymentResult::notConfirmed();
  }
  // The same question for drivers that report a lost answer as a failed result instead of
  // throwing. A plain decline stays a decline, and a result already marked unconfirmed keeps its
  // own message.
  if (!result.isSuccess && !result.unconfirmed && saleMayHaveReachedTerminal(result.message)) {
    LogService::error(QStringLiteral("card sale without an answer: ") + result.message);
    co_return PaymentResult::notConfirmed();
  }
  // Done in this one place, so the caller gets the shortened number whichever driver answered: of
  // 4111111111111111 no more than 1111 is left.
  if (result.response && result.response->cardNum)
    result.response->cardNum = CardTextMask::lastFour(*result.response->cardNum);
  co_return result;
}

}  // namespace

QCoro::Task<PaymentResult> PaymentTerminalApi::payCC(QString ecrRefNum, bool dineinOverride, double amount,
                                                     std::optional<double> tip,
                                                     std::optional<QString> invoiceNumber) const {
  co_return co_await saleAnswer(_payCC(ecrRefNum, dineinOverride, amount, tip, invoiceNumber));
}

QCoro::Task<PaymentResult> PaymentTerminalApi::payEBT(QString ecrRefNum, QString ebtType, double amount) const {
  co_return co_await saleAnswer(_payEBT(ecrRefNum, ebtType, amount));
}

// Picks the driver by type name, asking a test override before the built-in ones. Amount and tip
// go out as the caller gave them, without the rounding that postAuth applies to both.
QCoro::Task<PaymentResult> PaymentTerminalApi::_payCC(QString ecrRefNum, bool dineinOverride, double amount,
                                                      std::optional<double> tip,
                                                      std::optional<QString> invoiceNumber) const {
  const QString type = _terminalType;
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  if (!setting) co_return notSetUp();
  const PosTerminalPaymentSetting& payment = setting->paymentSetting;

  PaymentTerminalRequest request = baseRequest(ecrRefNum, amount, tip);
  request.hsn = payment.hardwareSerialNumber;
  request.invoiceNumber = invoiceNumber;
  // dineinOverride gates both prompts: a stored requestTip of true with dineinOverride false gives
  // false.
  request.requestTip = payment.requestTip && dineinOverride;
  request.requestSignature = payment.requestSignature && dineinOverride;
  logRequest(request);

  if (auto driver = overriddenDriver(type)) co_return co_await driver->pay(request);
  if (type == QLatin1String("dejavoo")) co_return co_await DejavooApi().pay(request);
  if (type == QLatin1String("pax")) co_return co_await PaxApi().pay(request);
  if (type == QLatin1String("codepay")) {
    // codepay takes its prompts from this mode text, not from the two stored flags, and replaces
    // the values already logged. "On Terminal" turns both on, "On Terminal (Except Dinein)" does
    // so if dineinOverride is true, and any other text turns both off, even with requestTip stored
    // as true.
    const QString mode = payment.magtekSetting;
    const bool onTerminal = mode == QLatin1String("On Terminal") ||
                            (dineinOverride && mode == QLatin1String("On Terminal (Except Dinein)"));
    request.requestTip = onTerminal;
    request.requestSignature = onTerminal;
    co_return co_await CodepayService().pay(request);
  }
  if (type == QLatin1String("magtek")) {
    // Two steps: the bridge is asked for the payment, and on success its message is the payload
    // for the gateway, while on failure the same field holds the error text. The bridge is given
    // the amount alone; the gateway gets the tip as well, 0.0 when none was passed.
    const MagtekBridge bridge;
    const MagtekTransactionResponse reply = co_await bridge.requestPayment(amount);
    if (!reply.isSuccess) co_return PaymentResult::failure(reply.message);
    co_return co_await MagtekService::sendToGateway(reply.message, ecrRefNum, amount, tip.value_or(0.0));
  }
  if (type == QLatin1String("spin")) co_return co_await SPinApi().pay(request);
  if (type == QLatin1String("local")) {
    if (LocalStorage::deviceBrand() != QLatin1String("sunmi")) co_return notSetUp();
    co_return co_await SunmiSierraService().pay(request);
  }
  co_return notSetUp();
}

// Served for pax alone. The stored settings must exist although no field is read here; PaxApi's
// default constructor takes its address from them. A test override is not asked, nor is it in
// postAuth and incrementalAuth.
QCoro::Task<PaymentResult> PaymentTerminalApi::auth(QString ecrRefNum, double amount) const {
  const QString type = _terminalType;
  if (!LocalStorage::posTerminalSetting()) co_return notSetUp();
  PaymentTerminalRequest request = baseRequest(ecrRefNum, cents(amount), 0.0);
  logRequest(request);
  if (type == QLatin1String("pax")) co_return co_await saleAnswer(PaxApi().auth(request));
  co_return notSetUp();
}

QCoro::Task<PaymentResult> PaymentTerminalApi::postAuth(QString terminalIP, QString ecrRefNum, QString transactionNum,
                                                        double amount, double tip) const {
  const QString type = _terminalType;
  if (!LocalStorage::posTerminalSetting()) co_return notSetUp();
  PaymentTerminalRequest request = baseRequest(ecrRefNum, cents(amount), cents(tip));
  request.terminalIP = terminalIP;
  request.transactionNum = transactionNum;
  logRequest(request);
  // A capture moves money as a sale does: an answer that may never come is not confirmed.
  if (type == QLatin1String("pax")) co_return co_await saleAnswer(PaxApi().postAuth(request));
  co_return notSetUp();
}

QCoro::Task<PaymentResult> PaymentTerminalApi::incrementalAuth(QString terminalIP, QString ecrRefNum,
                                                               QString transactionNum, double amount) const {
  const QString type = _terminalType;
  if (!LocalStorage::posTerminalSetting()) co_return notSetUp();
  PaymentTerminalRequest request = baseRequest(ecrRefNum, cents(amount), 0.0);
  request.terminalIP = terminalIP;
  request.transactionNum = transactionNum;
  logRequest(request);
  if (type == QLatin1String("pax")) co_return co_await saleAnswer(PaxApi().incrementalAuth(request));
  if (type == QLatin1String("magtek")) {
    // magtek finds the authorisation by its transaction number, so terminalIP and ecrRefNum are
    // not passed on, and the amount goes out unrounded.
    MagtekReferenceTransactionRequest reference = magtekReference(transactionNum);
    reference.amount = amount;
    co_return co_await saleAnswer(MagtekApi().incrementalAuth(reference));
  }
  co_return notSetUp();
}

// True means that the driver reported success; false covers a refusal as well as a type with no
// branch here. An exception from a driver is passed on, not turned into false.
QCoro::Task<bool> PaymentTerminalApi::voidCC(QString terminalIP, QString ecrRefNum, QString transactionNum,
                                             double amount) const {
  const QString type = _terminalType;
  // The amount starts at 0.0 and is filled just for an override, dejavoo and spin. For a void of
  // 25.00, spin gets 25.00 whereas pax, sunmi and codepay get 0.0, and magtek gets the transaction
  // number alone.
  PaymentTerminalRequest request = baseRequest(ecrRefNum, 0.0, 0.0);
  request.hsn = terminalIP;
  request.terminalIP = terminalIP;
  request.transactionNum = transactionNum;

  PaymentResult result;
  if (auto driver = overriddenDriver(type)) {
    request.amount = amount;
    result = co_await driver->voidTransaction(request);
  } else if (type == QLatin1String("dejavoo")) {
    request.amount = amount;
    result = co_await DejavooApi().voidTransaction(request);
  } else if (type == QLatin1String("pax")) {
    result = co_await PaxApi().voidTransaction(request);
  } else if (type == QLatin1String("magtek")) {
    const MagtekReferenceTransactionRequest reference = magtekReference(transactionNum);
    result = co_await MagtekApi().voidTransaction(reference);
  } else if (type == QLatin1String("spin")) {
    request.amount = amount;
    result = co_await SPinApi().voidTransaction(request);
  } else if (type == QLatin1String("sunmi")) {
    result = co_await SunmiSierraService().voidTransaction(request);
  } else if (type == QLatin1String("codepay")) {
    result = co_await CodepayApi().voidTransaction(request);
  } else {
    co_return false;
  }
  co_return result.isSuccess;
}

QCoro::Task<PaymentResult> PaymentTerminalApi::refundCC(QString refundedReference, double amount) const {
  const QString type = _terminalType;
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  if (!setting) co_return notSetUp();
  // A fresh reference for each call, so two refunds of one sale do not share an ecrRefNum.
  // refundedReference serves magtek alone; the other drivers get an amount without being told
  // which sale it belongs to.
  PaymentTerminalRequest request = baseRequest(UuidUtils::genUuid(), cents(amount), 0.0);
  request.hsn = setting->paymentSetting.hardwareSerialNumber;

  if (auto driver = overriddenDriver(type)) co_return co_await driver->ccRefund(request);
  if (type == QLatin1String("dejavoo")) co_return co_await DejavooApi().ccRefund(request);
  if (type == QLatin1String("pax")) co_return co_await PaxApi().ccRefund(request);
  if (type == QLatin1String("magtek")) {
    MagtekReferenceTransactionRequest reference = magtekReference(refundedReference);
    reference.amount = amount;
    co_return co_await MagtekApi().refund(reference);
  }
  if (type == QLatin1String("spin")) co_return co_await SPinApi().refund(request);
  if (type == QLatin1String("codepay")) co_return co_await CodepayService().refund(request);
  co_return notSetUp();
}

QCoro::Task<bool> PaymentTerminalApi::tipAdjustCC(QString terminalIP, QString ecrRefNum, QString transactionNum,
                                                  double tip, double total) const {
  const QString type = _terminalType;
  // What amount means depends on the type. With tip 5.00 and total 45.00, an override, dejavoo and
  // spin get amount 45.00 and tip 5.00; pax gets 5.00 in both; sunmi and codepay get amount 0.0
  // and tip 5.00; magtek gets both figures unrounded in fields of its own. Filling amount once for
  // all types would change what some of them receive.
  PaymentTerminalRequest request = baseRequest(ecrRefNum, 0.0, cents(tip));
  request.hsn = terminalIP;
  request.terminalIP = terminalIP;
  request.transactionNum = transactionNum;

  PaymentResult result;
  if (auto driver = overriddenDriver(type)) {
    request.amount = cents(total);
    result = co_await driver->tipAdjust(request);
  } else if (type == QLatin1String("dejavoo")) {
    request.amount = cents(total);
    result = co_await DejavooApi().tipAdjust(request);
  } else if (type == QLatin1String("pax")) {
    request.amount = cents(tip);
    result = co_await PaxApi().tipAdjust(request);
  } else if (type == QLatin1String("magtek")) {
    MagtekReferenceTransactionRequest reference = magtekReference(transactionNum);
    reference.tipAmount = tip;
    reference.totalAmount = total;
    result = co_await MagtekApi().tipAdjust(reference);
  } else if (type == QLatin1String("spin")) {
    request.amount = cents(total);
    result = co_await SPinApi().adjust(request);
  } else if (type == QLatin1String("sunmi")) {
    result = co_await SunmiSierraService().tipAdjust(request);
  } else if (type == QLatin1String("codepay")) {
    result = co_await CodepayApi().tipAdjust(request);
  } else {
    co_return false;
  }
  co_return result.isSuccess;
}

// sunmi closes its batch without an address, codepay gets additionalInfo in place of the address,
// and a type without a branch, such as magtek, gives false without contacting anything.
QCoro::Task<bool> PaymentTerminalApi::doBatch(QString terminalIP, QString additionalInfo) const {
  const QString type = _terminalType;
  PaymentResult result;
  if (auto driver = overriddenDriver(type)) {
    result = co_await driver->batchClose(terminalIP);
  } else if (type == QLatin1String("dejavoo")) {
    result = co_await DejavooApi().batchClose(terminalIP);
  } else if (type == QLatin1String("pax")) {
    result = co_await PaxApi().batchClose(terminalIP);
  } else if (type == QLatin1String("spin")) {
    result = co_await SPinApi().batch(terminalIP);
  } else if (type == QLatin1String("sunmi")) {
    result = co_await SunmiSierraService().batchClose();
  } else if (type == QLatin1String("codepay")) {
    result = co_await CodepayApi().batchClose(additionalInfo);
  } else {
    co_return false;
  }
  co_return result.isSuccess;
}

QCoro::Task<std::optional<CreditCardSummary>> PaymentTerminalApi::getSummary(QString terminalIP) const {
  const QString type = _terminalType;
  // nullopt means that nothing was asked, because the type has no summary here. A dejavoo report
  // without a response throws instead, so a caller can tell the two apart.
  if (type != QLatin1String("dejavoo")) co_return std::nullopt;
  const PaymentResult result = co_await DejavooApi().getReport(terminalIP);
  if (!result.response) throw std::runtime_error("the terminal's report carries no totals");
  const CreditCardSummary summary = CreditCardSummary::fromJson(result.response->toJson());
  co_return summary;
}

// Gives nullopt when no settings are stored or the type has no balance inquiry, and throws when a
// driver was asked but returned no response. The exception carries the driver's message, or a
// fixed text if that is empty.
QCoro::Task<std::optional<EbtBalanceInquiry>> PaymentTerminalApi::getEBTBalance(QString ebtType,
                                                                               QString ecrRefNum) const {
  const QString type = _terminalType;
  if (!LocalStorage::posTerminalSetting()) co_return std::nullopt;
  PaymentTerminalRequest request = baseRequest(ecrRefNum, 0.0, 0.0);
  request.ebtType = ebtType;

  PaymentResult result;
  if (auto driver = overriddenDriver(type)) {
    result = co_await driver->getEbtBalance(request);
  } else if (type == QLatin1String("dejavoo")) {
    result = co_await DejavooApi().getEbtBalance(request);
  } else if (type == QLatin1String("pax")) {
    result = co_await PaxApi().getEbtBalance(request);
  } else {
    co_return std::nullopt;
  }
  if (!result.response) {
    throw std::runtime_error(result.message.isEmpty() ? std::string("the terminal gave no balance")
                                                      : result.message.toStdString());
  }
  const EbtBalanceInquiry balance = EbtBalanceInquiry::fromJson(result.response->toJson());
  co_return balance;
}

QCoro::Task<PaymentResult> PaymentTerminalApi::_payEBT(QString ecrRefNum, QString ebtType, double amount) const {
  const QString type = _terminalType;
  if (!LocalStorage::posTerminalSetting()) co_return notSetUp();
  PaymentTerminalRequest request = baseRequest(ecrRefNum, amount, 0.0);
  request.ebtType = ebtType;
  // Checked before the request is logged or sent, so an invalid EBT type does not get as far as a
  // driver.
  if (!request.hasValidEbtType()) co_return PaymentResult::failure(QStringLiteral("Invalid EBT Type"));
  logRequest(request);
  if (auto driver = overriddenDriver(type)) co_return co_await driver->pay(request);
  if (type == QLatin1String("dejavoo")) co_return co_await DejavooApi().pay(request);
  // A pax hand-held that uses its own payment application falls through to the refusal below; the
  // same type with an external terminal takes the sale.
  if (type == QLatin1String("pax") && !PaxApi::onDevice()) co_return co_await PaxApi().pay(request);
  co_return PaymentResult::failure(kNoEbtSale);
}

// --- PaymentTerminalService ------------------------------------------------------

QString PaymentTerminalService::storedTerminalType() {
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  return setting ? setting->paymentSetting.terminalType : QString();
}

// The order of the checks matters. pax on its own device is settled before the address is looked
// at, because it needs none. After that, a type for which asksAddress holds must have an address,
// and one of blanks counts as missing.
PaymentTerminalService::CardRoad PaymentTerminalService::cardRoad() {
  std::optional<PosTerminalSetting> setting;
  try {
    setting = LocalStorage::posTerminalSetting();
  } catch (const std::exception&) {
    return CardRoad::none;  // unreadable settings: no terminal set
  }
  const QString type = setting ? setting->paymentSetting.terminalType : QString();
  if (type.isEmpty() || type == QLatin1String("none")) return CardRoad::none;
  if (type == QLatin1String("pax") && PaxApi::onDevice()) return CardRoad::device;
  // setting can be dereferenced here: without one, type is empty and the method has already
  // returned.
  if (asksAddress(type) && setting->paymentSetting.ipAddress.value_or(QString()).trimmed().isEmpty()) return CardRoad::none;
  return CardRoad::terminal;
}

bool PaymentTerminalService::asksAddress(const QString& type) {
  if (type == QLatin1String("pax") && PaxApi::onDevice()) return false;
  return TerminalTypeUtils::usesAddress(type);
}

namespace {

// The terminal type that approved each open pre-authorisation of this run, by the terminal's
// transaction number: raising, capturing and voiding it go to that type.
QHash<QString, QString>& _relayPreAuthTypes() {
  // Held in memory and not saved, so after a restart preAuthTerminalType falls back to the stored
  // type.
  static QHash<QString, QString> types;
  return types;
}

// Failed results and those without a transaction number leave the table alone. The type reported
// in the response wins over the one asked, and a number already known takes the newer type.
void _relayRememberPreAuth(const PaymentResult& result, const QString& type) {
  if (!result.isSuccess || !result.response) return;
  const QString number = result.response->transactionNumber.value_or(QString());
  if (number.isEmpty()) return;
  const QString answered = result.response->terminalType.value_or(QString());
  _relayPreAuthTypes().insert(number, answered.isEmpty() ? type : answered);
}

}  // namespace

// Keeps an open authorisation with its terminal when the settings change in between: number "57"
// approved by pax still gives "pax" after the stored type becomes "spin". An unknown number gives
// the stored type.
QString PaymentTerminalService::preAuthTerminalType(const QString& transactionNum) {
  const auto found = _relayPreAuthTypes().constFind(transactionNum);
  return found != _relayPreAuthTypes().constEnd() ? *found : storedTerminalType();
}

void PaymentTerminalService::forgetPreAuthsForTesting() { _relayPreAuthTypes().clear(); }

QCoro::Task<PaymentResult> PaymentTerminalService::auth(QString ecrRefNum, double amount) {
  // Read once and kept across the await, so a settings change while the terminal is busy cannot
  // file the approval under another type.
  const QString type = storedTerminalType();
  const PaymentTerminalApi api(type);
  const PaymentResult result = co_await api.auth(ecrRefNum, amount);
  _relayRememberPreAuth(result, type);
  co_return result;
}

QCoro::Task<PaymentResult> PaymentTerminalService::postAuth(QString terminalIP, QString ecrRefNum,
                                                            QString transactionNum, double amount, double tip) {
  const PaymentTerminalApi api(preAuthTerminalType(transactionNum));
  co_return co_await api.postAuth(terminalIP, ecrRefNum, transactionNum, amount, tip);
}

QCoro::Task<PaymentResult> PaymentTerminalService::incrementalAuth(QString terminalIP, QString ecrRefNum,
                                                                   QString transactionNum, double amount) {
  const QString type = preAuthTerminalType(transactionNum);
  const PaymentTerminalApi api(type);
  const PaymentResult result = co_await api.incrementalAuth(terminalIP, ecrRefNum, transactionNum, amount);
  // If the raise is answered with a new transaction number, storing it lets a later capture by
  // that number find the same type.
  _relayRememberPreAuth(result, type);
  co_return result;
}

// The type comes from the caller, and the table of pre-authorisations is not consulted. To void
// one of those, the caller has to get its type from preAuthTerminalType first.
QCoro::Task<bool> PaymentTerminalService::voidCC(QString terminalType, QString terminalIP, QString ecrRefNum,
                                                 QString transactionNum, double amount) {
  const PaymentTerminalApi api(terminalType);
  co_return co_await api.voidCC(terminalIP, ecrRefNum, transactionNum, amount);
}

QCoro::Task<PaymentResult> PaymentTerminalService::refundCC(QString terminalType, QString refundedReference,
                                                            double amount) {
  const PaymentTerminalApi api(terminalType);
  co_return co_await api.refundCC(refundedReference, amount);
}

QCoro::Task<std::optional<QString>> PaymentTerminalService::renewPaxPin(QString terminalIP) {
  // The old pin must be gone from the file before the connection, as PaxCertificatePins::accept
  // would otherwise refuse a new certificate. If the file cannot be written, no connection is
  // tried.
  if (!PaxCertificatePins::forget(terminalIP)) co_return std::nullopt;
  // A missing answer is logged and does not end the renewal: the result is whatever pin the file
  // holds afterwards, or nullopt if there is none.
  if (!co_await PaxApi::reach(terminalIP)) qCInfo(lcPayment) << "PAX pin renewal: the terminal did not answer";
  co_return PaxCertificatePins::pinOf(terminalIP);
}
