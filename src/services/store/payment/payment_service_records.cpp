// The payment service's records of card payments: the transaction made of an approval, the
// journal of approvals the store server has not confirmed yet, and their recording and resending.
#include "services/store/payment/payment_service.h"

#include <QLoggingCategory>
#include <QPointer>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_service.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "utils/async/clock.h"
#include "utils/json.h"

Q_DECLARE_LOGGING_CATEGORY(lcPosPayment)

namespace {

bool isAdyen(const QString& type) {
  return type == QLatin1String("adyenCardReader") || type == QLatin1String("adyenTerminal");
}

std::optional<Staff> signedInStaff() {
  return StaffService::read()->state();
}

}  // namespace

// --- recording -----------------------------------------------------------------------

CreditCardTransaction PaymentService::_transactionOf(const Order& order, const PaymentResponse& response,
                                                    double surcharge, const std::optional<QString>& signature,
                                                    const std::optional<Branch>& branch,
                                                    const std::optional<Staff>& staff) {
  const std::optional<CreditCardTerminal> terminal = LocalStorage::creditCardTerminal();
  const QString terminalType = terminal ? terminal->type.value_or(QString()) : QString();
  const bool adyen = isAdyen(terminalType);
  const bool cardconnect = terminalType == QLatin1String("cardconnect");
  CreditCardTransaction transaction;
  if (branch) {
    transaction.companyID = branch->companyID;
    transaction.branchID = branch->id;
  }
  transaction.invoiceId = order.id;
  if (staff) {
    transaction.staffId = staff->id;
    transaction.serverID = staff->id;
  }
  transaction.tableName = order.tableName;
  transaction.guestNum = order.numOfGuest;
  transaction.saleAmount = adyen ? response.saleAmount - response.tipAmount : response.saleAmount;
  transaction.totalAmount = response.totalAmount;
  transaction.authCode = response.authCode;
  transaction.cardNum = response.cardNum;
  transaction.ecrRefNum = response.ecrRefNum;
  transaction.expDate = response.expDate;
  transaction.nameOnCard = response.nameOnCard;
  transaction.additionalInfo = response.additionalInfo;
  transaction.transactionType = response.transactionType;
  QString cardType = response.cardType.value_or(QString());
  if (cardconnect && cardType == QLatin1String("MC")) cardType = QStringLiteral("MASTERCARD");
  if (cardconnect && cardType == QLatin1String("DISC")) cardType = QStringLiteral("DISCOVER");
  transaction.cardType = response.cardType ? std::optional<QString>(cardType) : std::nullopt;
  transaction.refNum = response.transactionNumber;
  transaction.transactionNumber = response.transactionNumber;
  transaction.isBatchClosed = false;
  transaction.status = QStringLiteral("Approved");
  transaction.statusID = PaymentResponse::kApproved;
  transaction.taxAmount = order.totalTaxAmount;
  transaction.tipAmount = response.tipAmount;
  transaction.transactionTime = Clock::instance().now();
  transaction.signature = signature && !signature->isEmpty() ? signature : response.signature;
  transaction.creditTerminalType =
      LocalStorage::posMode() == QLatin1String("handpos") ? std::optional<QString>(QStringLiteral("pax-autobatch"))
                                                          : response.terminalType;
  transaction.posName = LocalStorage::terminalName();
  if (cardconnect || adyen) {
    transaction.terminalIP = QStringLiteral("0.0.0.0");
  } else {
    const QString ip = response.terminalIP.value_or(QString());
    transaction.terminalIP = ip.isEmpty() ? QStringLiteral("0.0.0.0") : ip;
  }
  if (cardconnect) {
    transaction.terminalPort = QStringLiteral("0");
  } else {
    const QString port = response.terminalPort.value_or(QString());
    transaction.terminalPort = port.isEmpty() ? QStringLiteral("0") : port;
  }
  transaction.creditCardSurchargeCharge = surcharge;
  return transaction;
}

void PaymentService::_journalApproval(const Order& order, const PaymentResponse::Ptr& response, double surcharge) {
  std::optional<Staff> staff;
  try {
    staff = signedInStaff();
  } catch (const std::exception&) {
    // No staff holder: the entry goes without the staff; a resend fills it in.
  }
  const CreditCardTransaction transaction =
      _transactionOf(order, *response, surcharge, std::nullopt, LocalStorage::branch(), staff);
  if (!_journal.add(OrderPaymentApi::creditCardBody(transaction)))
    qCWarning(lcPosPayment) << "card approval not journaled at the terminal's answer";
}

void PaymentService::_journalOpenSale(const Order& order, const QString& reference, double amount, double tip,
                                      const QString& terminalType) {
  const DateTime now = Clock::instance().now();
  Json entry = Json::object();
  entry["key"] = (order.id + u'|' + reference + u'|' + now.toText()).toStdString();
  entry["invoiceId"] = order.id.toStdString();
  entry["ecrRefNum"] = reference.toStdString();
  entry["amount"] = amount;
  entry["tipAmount"] = tip;
  entry["terminalType"] = terminalType.toStdString();
  entry["time"] = now.toText().toStdString();
  if (!_journal.addOpen(entry)) qCWarning(lcPosPayment) << "a sale the terminal did not confirm was not journaled";
  LogService::error(QStringLiteral("card sale not confirmed by the terminal in time - orderId: ") + order.id +
                    QStringLiteral(", reference: ") + reference);
}

QCoro::Task<> PaymentService::_askOpenSales() {
  const QList<Json> open = _journal.open();
  for (const Json& entry : open) {
    const auto text = [&entry](const char* key) {
      const auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    // None of the terminals that can leave a sale unconfirmed (SPIn, MagTek) can be asked about
    // one afterwards: the sale stays open and is named again until it is settled.
    LogService::error(QStringLiteral("card sale still not confirmed - orderId: ") + text("invoiceId") +
                      QStringLiteral(", reference: ") + text("ecrRefNum") + QStringLiteral(", terminal: ") +
                      text("terminalType") + QStringLiteral(", at ") + text("time"));
  }
  co_return;
}

QCoro::Task<bool> PaymentService::createCreditCardTransaction(std::optional<QString> signature) {
  QPointer<PaymentService> self(this);
  const Order::Ptr order = _host->currentOrder();
  const std::optional<Branch> branch = LocalStorage::branch();
  const std::optional<Staff> staff = signedInStaff();
  const PaymentResponse::Ptr response = _cardResponse;
  if (!order) throw std::runtime_error("no current order");
  if (!branch) throw std::runtime_error("no branch stored");
  if (!staff) throw std::runtime_error("nobody signed in");
  if (!response) throw std::runtime_error("no card response");

  const double surcharge = co_await getSurcharge();
  if (!self) co_return false;

  const CreditCardTransaction transaction = _transactionOf(*order, *response, surcharge, signature, branch, staff);
  _transaction = transaction;
  emit transactionChanged();
  LogService::info(QStringLiteral("credit card transaction ") + transaction.toString());  // masked

  const Json body = OrderPaymentApi::creditCardBody(transaction);
  const QString key = CardApprovalJournal::keyOf(body);
  // An earlier attempt under this key may have reached the store server.
  const bool triedBefore = _journal.wasSent(key);
  if (!_journal.add(body)) qCWarning(lcPosPayment) << "card approval not journaled; recording it now";
  Order::Ptr recorded;
  try {
    recorded = co_await _record(body, triedBefore);
  } catch (const ApiError& error) {
    qCWarning(lcPosPayment) << "card transaction not recorded:" << error.message();
  }
  if (!self || !recorded) co_return false;
  _host->setCurrentOrder(recorded);
  _lastRecordedOrder = recorded;
  emit changed();
  co_return true;
}

bool PaymentService::heldMatches(const CcTransactionResponse& held, const Json& body) {
  if (held.posReferenceNumber != CardApprovalJournal::referenceOf(body)) return false;
  const Json probe = Json{{"invoiceId", ApiJson::text(held.invoiceID)},
                          {"RefNum", ApiJson::text(held.refNum)},
                          {"POSReferenceNumber", held.posReferenceNumber.toStdString()},
                          {"authCode", held.authCode.toStdString()},
                          {"totalAmount", held.totalAmount}};
  const QStringList heldKey = CardApprovalJournal::keyOf(probe).split(u'|');
  const QStringList bodyKey = CardApprovalJournal::keyOf(body).split(u'|');
  if (heldKey.size() != bodyKey.size()) return false;
  // What the store server leaves out of its record does not tell the two apart.
  for (qsizetype i = 0; i < heldKey.size(); ++i) {
    if (!heldKey[i].isEmpty() && !bodyKey[i].isEmpty() && heldKey[i] != bodyKey[i]) return false;
  }
  return true;
}

QCoro::Task<Order::Ptr> PaymentService::_record(Json body, bool checkFirst) {
  const QString key = CardApprovalJournal::keyOf(body);
  if (checkFirst) {
    // Any answer but a list (a refusal included) leaves the question open: the approval is
    // not posted again on a guess.
    const QList<CcTransactionResponse> held = co_await CcTransactionApi().heldOrderCreditCardTransactions();
    for (const CcTransactionResponse& transaction : held) {
      if (!heldMatches(transaction, body)) continue;
      // Recorded by the earlier attempt: take the order as it stands now.
      Order::Ptr order = co_await OrderApi().getOrder();
      if (order) _journal.markRecorded(key);
      co_return order;
    }
  }
  _journal.markSent(key);
  Order::Ptr order = co_await OrderPaymentApi().creditCardBodySent(body, true);
  if (order) _journal.markRecorded(key);
  co_return order;
}

QCoro::Task<Order::Ptr> PaymentService::recordApproval(Order order, CreditCardTransaction transaction) {
  QPointer<PaymentService> self(this);
  if (!transaction.invoiceId || transaction.invoiceId->isEmpty()) transaction.invoiceId = order.id;
  Json body = OrderPaymentApi::creditCardBody(transaction);
  _fillWhoAndWhere(body);
  const QString key = CardApprovalJournal::keyOf(body);
  // On disk before the store server is asked anything.
  const bool triedBefore = _journal.wasSent(key);
  if (!_journal.add(body)) qCWarning(lcPosPayment) << "card approval not journaled; recording it now";
  Order::Ptr recorded;
  try {
    recorded = co_await _record(body, triedBefore);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "card approval not recorded; it stays in the journal:" << error.what();
  }
  if (!self) co_return recorded;
  if (recorded) _lastRecordedOrder = recorded;
  co_return recorded;
}

void PaymentService::keepUnconfirmedSale(const Order& order, const QString& reference, double amount, double tip,
                                         const QString& terminalType) {
  _journalOpenSale(order, reference, amount, tip, terminalType);
}

QCoro::Task<int> PaymentService::sendUnrecordedApprovals() {
  if (_replaying) co_return 0;
  co_await _askOpenSales();
  const QList<Json> pending = _journal.pending();
  if (pending.isEmpty()) co_return 0;
  QPointer<PaymentService> self(this);
  _replaying = true;
  const Order::Ptr current = _host->currentOrder();
  const QString currentId = current ? current->id : QString();
  int recorded = 0;
  bool lockMoved = false;
  try {
    for (Json body : pending) {
      _fillWhoAndWhere(body);
      const auto invoice = body.find("invoiceId");
      const QString orderId = invoice != body.end() && invoice->is_string()
                                  ? QString::fromStdString(invoice->get<std::string>())
                                  : QString();
      if (!orderId.isEmpty() && orderId != currentId) {
        co_await OrderApi().lockOrderById(orderId);
        lockMoved = true;
      }
      Order::Ptr order;
      try {
        order = co_await _record(body, true);
      } catch (const RefusedError& refusal) {
        // Refused for this order only (it stays for the next time); the others still go.
        qCWarning(lcPosPayment) << "an unrecorded card approval was refused:" << refusal.status();
        if (!self) co_return recorded;
        continue;
      }
      if (!self) co_return recorded;
      if (!order) continue;
      ++recorded;
      if (order->id == currentId) _host->setCurrentOrder(order);
    }
  } catch (const ApiError& error) {
    qCWarning(lcPosPayment) << "unrecorded card approvals wait for the store server:" << error.message();
  }
  try {
    if (lockMoved) {
      // The lock goes to the order on screen as it stands now: one the user opened meanwhile
      // keeps its lock.
      const Order::Ptr now = self ? _host->currentOrder() : current;
      const QString nowId = now ? now->id : QString();
      if (nowId.isEmpty()) {
        co_await OrderApi().unlockOrder();
      } else {
        co_await OrderApi().lockOrderById(nowId);
      }
    }
  } catch (const ApiError& error) {
    qCWarning(lcPosPayment) << "order lock not given back after resending approvals:" << error.message();
  }
  if (self) _replaying = false;
  if (recorded > 0) LogService::info(QStringLiteral("card approvals recorded again: ") + QString::number(recorded));
  co_return recorded;
}

void PaymentService::_fillWhoAndWhere(Json& body) {
  // An approval journaled while nobody was signed in, or before the branch was stored, goes
  // with who and where the terminal is now.
  const auto missing = [&body](const char* key) {
    const auto it = body.find(key);
    return it == body.end() || it->is_null();
  };
  if (missing("staffId") || missing("serverID")) {
    std::optional<Staff> staff;
    try {
      staff = signedInStaff();
    } catch (const std::exception&) {
    }
    if (staff && staff->id && missing("staffId")) body["staffId"] = *staff->id;
    if (staff && staff->id && missing("serverID")) body["serverID"] = *staff->id;
  }
  if (missing("branchID") || missing("companyID")) {
    const std::optional<Branch> branch = LocalStorage::branch();
    if (branch && missing("branchID")) body["branchID"] = ApiJson::text(branch->id);
    if (branch && missing("companyID")) body["companyID"] = ApiJson::text(branch->companyID);
  }
}
