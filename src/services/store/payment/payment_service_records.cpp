// The payment service's records of card payments: the transaction made of an approval, the
// journal of approvals the store server has not confirmed yet, and their recording and resending.
#include "services/store/payment/payment_service.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_service.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/pax_api.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_approvals.h"
#include "services/store/payment/signature_uploads.h"
#include "utils/async/clock.h"
#include "utils/async/signal_wait.h"
#include "utils/async/spawn.h"
#include "utils/json.h"

Q_DECLARE_LOGGING_CATEGORY(lcPosPayment)

namespace {

// Takes the lock of a kept approval's order before its record; false, and logged, when the store
// did not give it.
QCoro::Task<bool> lockForRecord(QString orderId) {
  try {
    co_return co_await OrderApi().lockOrderById(orderId) != nullptr;
  } catch (const RefusedError& refusal) {
    qCWarning(lcPosPayment) << "the order of an unrecorded card approval was not locked:" << refusal.status();
  } catch (const ApiBodyError& error) {
    qCWarning(lcPosPayment) << "the order of an unrecorded card approval was not locked:" << error.what();
  }
  co_return false;
}

bool isAdyen(const QString& type) {
  return type == QLatin1String("adyenCardReader") || type == QLatin1String("adyenTerminal");
}

// A text field of a journal entry; "" when it has none.
QString entryText(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Who is signed in, for the staff fields of a card record: nobody on a kiosk or a branded
// tablet of a store without a self-order staff member, and nobody before the staff holder is
// declared. A record goes without them then; it never waits for a sign-in.

std::optional<Staff> signedInStaff() {
  try {
    return StaffService::read()->state();
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

// The local references of the card sales this process has at a terminal right now: their open
// entries are sales under way, not ones to settle.
QSet<QString>& salesUnderWay() {
  static QSet<QString> sales;
  return sales;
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
  // The PAX reader of a PAX hand-held books as the device itself, at this device's address on
  // PAX's port; any other terminal as itself, at the address it answered from (else the one in
  // the terminal settings) and its port (PAX's for a PAX terminal that named none).
  const std::optional<PosTerminalSetting> pos = LocalStorage::posTerminalSetting();
  const QString posType = pos ? pos->paymentSetting.terminalType : QString();
  const bool onDevice = PaxApi::onDevice();
  const bool pax = posType == QLatin1String("pax");
  transaction.creditTerminalType = onDevice ? std::optional<QString>(QStringLiteral("pax-autobatch"))
                                   : response.terminalType && !response.terminalType->isEmpty()
                                       ? response.terminalType
                                       : (posType.isEmpty() ? std::nullopt : std::optional<QString>(posType));
  transaction.posName = LocalStorage::terminalName();
  if (cardconnect || adyen) {
    transaction.terminalIP = QStringLiteral("0.0.0.0");
  } else {
    QString ip = onDevice ? LocalStorage::deviceIP() : QString();
    if (ip.isEmpty()) ip = response.terminalIP.value_or(QString());
    if (ip.isEmpty() && pos) ip = pos->paymentSetting.ipAddress.value_or(QString()).trimmed();
    transaction.terminalIP = ip.isEmpty() ? QStringLiteral("0.0.0.0") : ip;
  }
  if (cardconnect) {
    transaction.terminalPort = QStringLiteral("0");
  } else if (onDevice) {
    transaction.terminalPort = QStringLiteral("10009");
  } else {
    const QString port = response.terminalPort.value_or(QString());
    transaction.terminalPort = !port.isEmpty() ? port : pax ? QStringLiteral("10009") : QStringLiteral("0");
  }
  transaction.creditCardSurchargeCharge = surcharge;
  return transaction;
}

QCoro::Task<bool> PaymentService::_journalApproval(Order order, PaymentResponse::Ptr response, double surcharge,
                                                   QString localReference, bool guestDevice) {
  std::optional<Staff> staff;
  try {
    staff = signedInStaff();
  } catch (const std::exception&) {
    // No staff holder: the entry goes without the staff; a resend fills it in.
  }
  const CreditCardTransaction transaction =
      _transactionOf(order, *response, surcharge, std::nullopt, LocalStorage::branch(), staff);
  Json body = OrderPaymentApi::creditCardBody(transaction);
  CardApprovalJournal::giveReference(body, localReference);
  const QString key = CardApprovalJournal::keyOf(body, localReference);
  _cardSaleKey = key;
  _cardSaleOrderId = order.id;
  _completionOpen = true;
  // A guest device's paid order goes to the kitchen once it is recorded, whoever records it.
  Json steps = Json::object();
  if (guestDevice) {
    steps["invoiceId"] = order.id.toStdString();
    steps[CardApprovalJournal::kStepKitchen.toStdString()] = true;
  }
  auto answerKept = _journal.later([body, localReference, key, steps](CardApprovalJournal& journal) {
    const bool added = journal.add(body, localReference);
    if (added && !steps.empty() && !journal.keepFollowUp(key, steps))
      qCWarning(lcPosPayment) << "the kitchen send that follows a card approval was not journaled";
    return added;
  });
  const bool kept = co_await answerKept;
  _approvalKept = kept;
  salesUnderWay().remove(localReference);
  if (!kept) qCWarning(lcPosPayment) << "card approval not journaled at the terminal's answer";
  co_return kept;
}

QCoro::Task<PaymentService::OpenedSale> PaymentService::openCardSale(Order order, QString terminalReference,
                                                                   double amount, double tip, QString terminalType,
                                                                   bool hold) {
  const QString local = CardApprovalJournal::newReference();
  Json intent = CardApprovalJournal::intent(order.id, terminalReference, amount, tip, terminalType,
                                            Clock::instance().now().toText());
  if (hold) intent["kind"] = "hold";
  const qint64 now = Clock::instance().nowMicrosUtc();
  // Under way from before its intent is queued, so no read queued meanwhile takes it for one to settle.
  salesUnderWay().insert(local);
  auto opened = _journal.later(
      [local, intent, now](CardApprovalJournal& journal) { return journal.openSale(local, intent, now); });
  const CardApprovalJournal::Opening opening = co_await opened;
  if (opening != CardApprovalJournal::Opening::started) salesUnderWay().remove(local);
  OpenedSale sale;
  sale.orderId = order.id;
  sale.terminalReference = terminalReference;
  switch (opening) {
    case CardApprovalJournal::Opening::started:
      sale.localReference = local;
      break;
    case CardApprovalJournal::Opening::inFlight:
      LogService::info(QStringLiteral("card sale refused: the order has a card payment in flight - orderId: ") +
                       order.id);
      sale.refusal = kApprovalInFlight;
      break;
    case CardApprovalJournal::Opening::notWritten:
      LogService::error(QStringLiteral("card sale refused: the card-approval journal cannot be written - orderId: ") +
                        order.id);
      sale.refusal = kJournalUnavailable;
      break;
  }
  co_return sale;
}

QCoro::Task<> PaymentService::closeCardSale(OpenedSale sale, PaymentResult result) {
  if (!sale.started()) co_return;
  const QString local = sale.localReference;
  salesUnderWay().remove(local);
  if (result.isSuccess && result.response) co_return;
  if (result.unconfirmed) {
    Json answer = Json::object();
    answer["message"] = result.message.toStdString();
    auto unknownKept = _journal.later(
        [local, answer](CardApprovalJournal& journal) { return journal.markUnknown(local, answer); });
    const bool kept = co_await unknownKept;
    if (!kept) qCWarning(lcPosPayment) << "a sale the terminal did not confirm was not marked in the journal";
    LogService::error(QStringLiteral("card sale not confirmed by the terminal in time - orderId: ") + sale.orderId +
                      QStringLiteral(", reference: ") + sale.terminalReference);
    co_return;
  }
  // A decline settles the entry without a wait: the job is queued now, ahead of any later sale's.
  _journal.later([local](CardApprovalJournal& journal) { return journal.settleOpen(local, "declined"); });
}

QCoro::Task<bool> PaymentService::resolveOpenSale(QString key, QString managerName) {
  auto resolved = _journal.later([key](CardApprovalJournal& journal) { return journal.settleOpen(key, "manager"); });
  const bool settled =
      co_await resolved;
  if (settled)
    LogService::info(QStringLiteral("card sale of unknown outcome resolved by ") + managerName +
                     QStringLiteral(" - key: ") + key);
  co_return settled;
}

bool PaymentService::isHold(const Json& entry) { return entryText(entry, "kind") == QLatin1String("hold"); }

QCoro::Task<PaymentService::ChargedByManager> PaymentService::recordAsCharged(Json sale, QString managerName) {
  QPointer<PaymentService> self(this);
  const QString key = entryText(sale, "key");
  const QString orderId = entryText(sale, "invoiceId");
  // A hold charged nothing: it is never recorded as a payment.
  if (key.isEmpty() || orderId.isEmpty() || !sale.contains("stage") || isHold(sale)) co_return ChargedByManager::notDone;
  Order::Ptr order;
  try {
    order = co_await _host->getOrderById(orderId);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "a sale confirmed by a manager: the order was not read:" << error.what();
  }
  if (!self || !order || order->id != orderId) co_return ChargedByManager::notDone;
  const auto number = [&sale](const char* name) {
    const auto it = sale.find(name);
    return it != sale.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  PaymentResponse response;
  response.statusID = PaymentResponse::kApproved;
  response.saleAmount = number("amount");
  response.tipAmount = number("tipAmount");
  response.totalAmount = response.saleAmount + response.tipAmount;
  response.ecrRefNum = entryText(sale, "ecrRefNum");
  response.transactionTime = entryText(sale, "time");
  response.additionalInfo = QStringLiteral("Confirmed charged by ") + managerName;
  const QString terminalType = entryText(sale, "terminalType");
  if (!terminalType.isEmpty()) response.terminalType = terminalType;
  std::optional<Staff> staff;
  try {
    staff = signedInStaff();
  } catch (const std::exception&) {
  }
  const CreditCardTransaction transaction =
      _transactionOf(*order, response, 0, std::nullopt, LocalStorage::branch(), staff);
  const Order::Ptr recorded = co_await recordApproval(*order, transaction, key);
  if (!self) co_return recorded ? ChargedByManager::recorded : ChargedByManager::kept;
  LogService::info(QStringLiteral("card sale of unknown outcome recorded as charged by ") + managerName +
                   QStringLiteral(" - orderId: ") + orderId + QStringLiteral(", key: ") + key);
  if (recorded) co_return ChargedByManager::recorded;
  co_return _approvalKept ? ChargedByManager::kept : ChargedByManager::notDone;
}

QCoro::Task<QList<Json>> PaymentService::unconfirmedSalesOf(QString orderId) {
  QPointer<PaymentService> self(this);
  const auto openOf = [](const QList<Json>& entries) {
    QList<Json> open;
    for (const Json& entry : entries) {
      if (!entry.is_object() || !entry.contains("stage")) continue;
      const auto key = entry.find("key");
      if (key != entry.end() && key->is_string() && saleUnderWay(QString::fromStdString(key->get<std::string>()))) continue;
      open.append(entry);
    }
    return open;
  };
  QList<Json> entries = co_await inFlightFor(orderId);
  if (!self || openOf(entries).isEmpty()) co_return QList<Json>();
  // The store server may hold a sale the terminal did not confirm to this terminal.
  co_await settleOpenSales();
  if (!self) co_return QList<Json>();
  entries = co_await inFlightFor(orderId);
  co_return openOf(entries);
}

bool PaymentService::saleUnderWay(const QString& localReference) {
  return localReference.isEmpty() ? !salesUnderWay().isEmpty() : salesUnderWay().contains(localReference);
}

QCoro::Task<QList<Json>> PaymentService::inFlightFor(QString orderId) const {
  auto inFlight = _journal.later([orderId](CardApprovalJournal& journal) { return journal.inFlightFor(orderId); });
  co_return co_await inFlight;
}

std::optional<Json> PaymentService::_lateApprovalOf(const Json& entry, const Order::Ptr& current) {
  // A hold's late answer charged nothing; the manager who settles its entry reads it.
  if (isHold(entry)) return std::nullopt;
  if (entryText(entry, "stage") != QLatin1String("late answer") || entryText(entry, "invoiceId").isEmpty())
    return std::nullopt;
  const auto answerIt = entry.find("answer");
  if (answerIt == entry.end() || !answerIt->is_object()) return std::nullopt;
  const Json& answer = *answerIt;
  // Only an approval names what the terminal took: its authorisation or its own number.
  if (entryText(answer, "authCode").isEmpty() && entryText(answer, "transactionNumber").isEmpty()) return std::nullopt;
  const auto number = [](const Json& from, const char* name) {
    const auto it = from.find(name);
    return it != from.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  PaymentResponse response;
  response.statusID = PaymentResponse::kApproved;
  response.totalAmount = number(answer, "totalAmount");
  response.tipAmount = number(answer, "tipAmount");
  if (!(response.totalAmount > 0)) {
    response.tipAmount = number(entry, "tipAmount");
    response.totalAmount = number(entry, "amount") + response.tipAmount;
  }
  response.saleAmount = response.totalAmount - response.tipAmount;
  response.ecrRefNum = entryText(entry, "ecrRefNum");
  response.transactionTime = entryText(entry, "time");
  const auto optionalText = [&answer](const char* name) -> std::optional<QString> {
    const QString value = entryText(answer, name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
  };
  response.authCode = optionalText("authCode");
  response.transactionNumber = optionalText("transactionNumber");
  response.cardType = optionalText("cardType");
  if (const std::optional<QString> card = optionalText("cardNum")) response.cardNum = CardApprovalJournal::lastFour(*card);
  const QString terminalType = entryText(answer, "terminalType").isEmpty() ? entryText(entry, "terminalType")
                                                                           : entryText(answer, "terminalType");
  if (!terminalType.isEmpty()) response.terminalType = terminalType;
  Order order;
  if (current && current->id == entryText(entry, "invoiceId")) order = *current;
  order.id = entryText(entry, "invoiceId");
  std::optional<Staff> staff;
  try {
    staff = signedInStaff();
  } catch (const std::exception&) {
  }
  const CreditCardTransaction transaction = _transactionOf(order, response, 0, std::nullopt, LocalStorage::branch(), staff);
  Json body = OrderPaymentApi::creditCardBody(transaction);
  _fillWhoAndWhere(body);
  CardApprovalJournal::giveReference(body, entryText(entry, "key"));
  return body;
}

QCoro::Task<> PaymentService::settleOpenSales() {
  QPointer<PaymentService> self(this);
  const qint64 now = Clock::instance().nowMicrosUtc();
  auto expiring = _journal.later([now](CardApprovalJournal& journal) { return journal.expireOpen(now); });
  const QList<Json> expired =
      co_await expiring;
  const auto text = [](const Json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  for (const Json& entry : expired) {
    LogService::error(QStringLiteral("card sale of unknown outcome expired unsettled - orderId: ") +
                      text(entry, "invoiceId") + QStringLiteral(", reference: ") + text(entry, "ecrRefNum") +
                      QStringLiteral(", at ") + text(entry, "time"));
  }
  if (!self) co_return;
  // The sales under way as the read is queued: the read sees exactly their entries, no others'.
  const QSet<QString> underWay = salesUnderWay();
  auto openRead = _journal.later([](CardApprovalJournal& journal) { return journal.open(); });
  const QList<Json> open = co_await openRead;
  if (!self || open.isEmpty()) co_return;
  const Order::Ptr current = _host->currentOrder();
  const QString currentId = current ? current->id : QString();
  std::optional<QList<CcTransactionResponse>> held;
  for (const Json& entry : open) {
    if (underWay.contains(text(entry, "key"))) continue;
    const QString orderId = text(entry, "invoiceId");
    const QString reference = text(entry, "ecrRefNum");
    // The terminal approved the sale after all, too late for its page: the card is charged. The
    // approval becomes one of the order's approvals in the journal under the sale's own key (so
    // the open entry closes and it is never recorded twice), marked as possibly sent, so that the
    // store server is asked first whether it holds it; the resend that follows records it.
    if (const std::optional<Json> late = _lateApprovalOf(entry, current)) {
      const QString key = text(entry, "key");
      const Json body = *late;
      auto kept = _journal.later([body, key](CardApprovalJournal& journal) {
        return journal.add(body, key) && journal.markSent(CardApprovalJournal::keyOf(body, key));
      });
      const bool written = co_await kept;
      if (!self) co_return;
      if (written) {
        LogService::error(QStringLiteral("card sale approved late by the terminal, now kept for recording - orderId: ") +
                          orderId + QStringLiteral(", reference: ") + reference);
        continue;
      }
      qCWarning(lcPosPayment) << "a late card approval was not kept; its open sale stays";
    }
    // The store server's list of the order this terminal holds: a sale it holds under its
    // reference and amount is recorded after all.
    if (!orderId.isEmpty() && orderId == currentId && !reference.isEmpty() && !isHold(entry)) {
      if (!held) {
        try {
          held = co_await CcTransactionApi().heldOrderCreditCardTransactions();
        } catch (const std::exception& error) {
          qCWarning(lcPosPayment) << "open card sales not checked against the store server:" << error.what();
          held = QList<CcTransactionResponse>();
        }
        if (!self) co_return;
      }
      const auto number = [&entry](const char* key) {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
      };
      const qint64 cents = std::llround((number("amount") + number("tipAmount")) * 100);
      bool found = false;
      for (const CcTransactionResponse& transaction : *held) {
        if (transaction.posReferenceNumber == reference && std::llround(transaction.totalAmount * 100) == cents)
          found = true;
      }
      if (found) {
        const QString key = text(entry, "key");
        auto settled = _journal.later([key](CardApprovalJournal& journal) { return journal.settleOpen(key, "recorded"); });
        co_await settled;
        if (!self) co_return;
        LogService::info(QStringLiteral("card sale of unknown outcome found recorded - orderId: ") + orderId);
        continue;
      }
    }
    LogService::error(QStringLiteral("card sale still not confirmed - orderId: ") + orderId +
                      QStringLiteral(", reference: ") + reference + QStringLiteral(", terminal: ") +
                      text(entry, "terminalType") + QStringLiteral(", at ") + text(entry, "time"));
  }
}

bool PaymentService::recordable() {
  try {
    const std::optional<Branch> branch = LocalStorage::branch();
    return branch.has_value();
  } catch (const std::exception&) {
    return false;
  }
}

QCoro::Task<bool> PaymentService::createCreditCardTransaction(std::optional<QString> signature) {
  QPointer<PaymentService> self(this);
  const Order::Ptr order = _host->currentOrder();
  const std::optional<Branch> branch = LocalStorage::branch();
  const std::optional<Staff> staff = signedInStaff();
  const PaymentResponse::Ptr response = _cardResponse;
  if (!order) throw std::runtime_error("no current order");
  if (!branch) throw std::runtime_error("no branch stored");
  if (!response) throw std::runtime_error("no card response");

  double surcharge = 0;
  if (_cardSaleSurcharge) {
    surcharge = *_cardSaleSurcharge;
  } else {
    surcharge = co_await getSurcharge();
    if (!self) co_return false;
  }

  const CreditCardTransaction transaction = _transactionOf(*order, *response, surcharge, signature, branch, staff);
  _transaction = transaction;
  emit transactionChanged();
  LogService::info(QStringLiteral("credit card transaction ") + transaction.toString());  // masked

  Json body = OrderPaymentApi::creditCardBody(transaction);
  const QString local = _cardSaleReference;
  CardApprovalJournal::giveReference(body, local);
  const QString key = CardApprovalJournal::keyOf(body, local);
  // The journal takes the body with the signature under the same key; an earlier attempt under
  // this key may have reached the store server. An approval the journal took at the terminal's
  // answer and no longer holds was recorded meanwhile (by the resend, or by the terminal's other
  // window sharing the journal): it is not written again, where it would read as pending once
  // more and could be posted a second time; the store is asked first instead.
  const bool journaledAtAnswer = _journaledResponse && _journaledResponse == response;
  auto signatureKept = _journal.later([body, local, journaledAtAnswer](CardApprovalJournal& journal) {
    if (journaledAtAnswer && !journal.isPending(CardApprovalJournal::keyOf(body, local)))
      return CardApprovalJournal::Added{.sentBefore = true, .written = true};
    return journal.addAgain(body, local);
  });
  const CardApprovalJournal::Added added = co_await signatureKept;
  const bool triedBefore = added.sentBefore;
  const bool kept = added.written;
  if (!self) co_return false;
  _approvalKept = kept;
  if (!kept) {
    qCWarning(lcPosPayment) << "card approval not journaled; recording it now";
    _notJournaled.insert(key);
  }
  Order::Ptr recorded;
  try {
    recorded = co_await _record(key, body, triedBefore);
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
  // A body without a reference of its own cannot be told from another by what the store
  // server holds.
  if (CardApprovalJournal::referenceOf(body).isEmpty()) return false;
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

QCoro::Task<Order::Ptr> PaymentService::_record(QString key, Json body, bool checkFirst) {
  QPointer<PaymentService> self(this);
  // The resend of the journal and the screen that took an approval can come to the same one
  // together (the resend made with the service, while the screen records what it took; or a
  // press of the screen's Done while a resend runs), and both would post it: the store server
  // would hold the payment twice. The later road waits for the recording under way and takes
  // its answer; only when that one did not record it does it try itself, asking first.
  while (const std::shared_ptr<RecordingUnderWay> running = _recordings.value(key)) {
    co_await waitForSignal(this, &PaymentService::recordingEnded, -1);
    if (!self) co_return Order::Ptr();
    if (!running->ended) continue;
    if (running->order) co_return running->order;
    checkFirst = true;
  }
  const auto mine = std::make_shared<RecordingUnderWay>();
  _recordings.insert(key, mine);
  Order::Ptr order;
  try {
    if (_recordedKeys.contains(key)) {
      // Recorded by another road earlier (the screen pressed again after the resend recorded
      // what it took): the order as it stands now, nothing posted.
      order = co_await OrderApi().getOrder();
      if (order && self) {
        auto recordedMark = _journal.later([key](CardApprovalJournal& journal) { return journal.markRecorded(key); });
        co_await recordedMark;
      }
    } else {
      order = co_await _recordOnce(key, std::move(body), checkFirst);
    }
  } catch (...) {
    if (self) _endRecording(key, mine, nullptr);
    throw;
  }
  if (self) _endRecording(key, mine, order);
  co_return order;
}

void PaymentService::_endRecording(const QString& key, const std::shared_ptr<RecordingUnderWay>& recording,
                                   Order::Ptr order) {
  recording->ended = true;
  recording->order = order;
  if (order) _recordedKeys.insert(key);
  if (_recordings.value(key) == recording) _recordings.remove(key);
  // A recording that failed outside a resend: the journal sends it again soon (a resend looks
  // at what it left when it ends).
  if (!order && !_replaying) {
    _resendRetryMs = kResendRetryMs;
    _armResendRetry();
  }
  emit recordingEnded();
}

QCoro::Task<Order::Ptr> PaymentService::_recordOnce(QString key, Json body, bool checkFirst) {
  QPointer<PaymentService> self(this);
  if (checkFirst) {
    // Any answer but a list (a refusal included) leaves the question open: the approval is
    // not posted again on a guess.
    const QList<CcTransactionResponse> held = co_await CcTransactionApi().heldOrderCreditCardTransactions();
    for (const CcTransactionResponse& transaction : held) {
      if (!heldMatches(transaction, body)) continue;
      // Recorded by the earlier attempt: take the order as it stands now.
      Order::Ptr order = co_await OrderApi().getOrder();
      if (order && self) {
        auto recordedMark = _journal.later([key](CardApprovalJournal& journal) { return journal.markRecorded(key); });
        co_await recordedMark;
      }
      co_return order;
    }
    if (!self) co_return Order::Ptr();
  }
  // The claim on the approval, under the journal's lock: another window or process sharing the
  // journal that posts it meanwhile keeps this one from posting it a second time.
  const QString owner = _claimOwner;
  const qint64 now = Clock::instance().nowMicrosUtc();
  auto claiming = _journal.later(
      [key, owner, now](CardApprovalJournal& journal) { return journal.claimToSend(key, owner, now); });
  const CardApprovalJournal::Claim claim = co_await claiming;
  if (!self) co_return Order::Ptr();
  const bool journaled = !_notJournaled.contains(key);
  if (claim == CardApprovalJournal::Claim::claimedElsewhere) {
    LogService::info(QStringLiteral("card approval being recorded by another window; not posted here - key: ") + key);
    co_return Order::Ptr();
  }
  if (claim == CardApprovalJournal::Claim::notPending && journaled) {
    // Recorded by another window or process meanwhile: the order as it stands now.
    LogService::info(QStringLiteral("card approval recorded by another window; not posted here - key: ") + key);
    co_return co_await OrderApi().getOrder();
  }
  if (claim == CardApprovalJournal::Claim::notWritten)
    qCWarning(lcPosPayment) << "the journal did not take the mark that a recording is on its way";
  Order::Ptr order;
  std::exception_ptr failure;
  try {
    order = co_await OrderPaymentApi().creditCardBodySent(body, true);
  } catch (...) {
    failure = std::current_exception();
  }
  if (order && self) {
    auto recordedMark = _journal.later([key](CardApprovalJournal& journal) { return journal.markRecorded(key); });
    co_await recordedMark;
  } else if (self && claim == CardApprovalJournal::Claim::claimed) {
    // Not recorded: another window or process may post it now (the store asked first).
    auto released = _journal.later([key, owner](CardApprovalJournal& journal) { return journal.releaseClaim(key, owner); });
    co_await released;
  }
  if (failure) std::rethrow_exception(failure);
  co_return order;
}

QCoro::Task<Order::Ptr> PaymentService::recordApproval(Order order, CreditCardTransaction transaction,
                                                       QString localReference) {
  QPointer<PaymentService> self(this);
  if (!transaction.invoiceId || transaction.invoiceId->isEmpty()) transaction.invoiceId = order.id;
  Json body = OrderPaymentApi::creditCardBody(transaction);
  _fillWhoAndWhere(body);
  CardApprovalJournal::giveReference(body, localReference);
  const QString key = CardApprovalJournal::keyOf(body, localReference);
  // On disk before the store server is asked anything.
  auto approvalKept =
      _journal.later([body, localReference](CardApprovalJournal& journal) { return journal.addAgain(body, localReference); });
  const CardApprovalJournal::Added added = co_await approvalKept;
  const bool triedBefore = added.sentBefore;
  const bool kept = added.written;
  salesUnderWay().remove(localReference);
  if (!self) co_return Order::Ptr();
  _approvalKept = kept;
  if (!kept) qCWarning(lcPosPayment) << "card approval not journaled; recording it now";
  Order::Ptr recorded;
  try {
    recorded = co_await _record(key, body, triedBefore);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "card approval not recorded; it stays in the journal:" << error.what();
  }
  if (!self) co_return recorded;
  if (recorded) _lastRecordedOrder = recorded;
  co_return recorded;
}

void PaymentService::keepUnconfirmedSale(const Order& order, const QString& reference, double amount, double tip,
                                         const QString& terminalType) {
  const DateTime now = Clock::instance().now();
  Json entry = Json::object();
  entry["key"] = CardApprovalJournal::newReference().toStdString();
  entry["invoiceId"] = order.id.toStdString();
  entry["ecrRefNum"] = reference.toStdString();
  entry["amount"] = amount;
  entry["tipAmount"] = tip;
  entry["terminalType"] = terminalType.toStdString();
  entry["time"] = now.toText().toStdString();
  entry["stage"] = "unknown";
  entry["at"] = Clock::instance().nowMicrosUtc();
  if (!_journal.addOpen(entry)) qCWarning(lcPosPayment) << "a sale the terminal did not confirm was not journaled";
  LogService::error(QStringLiteral("card sale not confirmed by the terminal in time - orderId: ") + order.id +
                    QStringLiteral(", reference: ") + reference);
}

void PaymentService::_endResend() {
  _replaying = false;
  emit resendEnded();
  // Approvals still left go again soon; none left stops the retry.
  spawn(_afterResend(), this);
}

QCoro::Task<int> PaymentService::sendUnrecordedApprovals() {
  if (_replaying) co_return 0;
  QPointer<PaymentService> self(this);
  _replaying = true;
  co_await settleOpenSales();
  if (!self) co_return 0;
  auto pendingRead = _journal.later([](CardApprovalJournal& journal) { return journal.pendingEntries(); });
  const QList<CardApprovalJournal::Pending> pending =
      co_await pendingRead;
  if (!self) co_return 0;
  auto followUpsRead = _journal.later([](CardApprovalJournal& journal) { return journal.followUps(); });
  QList<CardApprovalJournal::FollowUp> followUps = co_await followUpsRead;
  if (!self) co_return 0;
  // The sale at its completion now finishes its own steps; a receipt no printer took is never
  // one of them.
  const QString completing = _completionOpen ? _cardSaleKey : QString();
  followUps.removeIf([&completing](const CardApprovalJournal::FollowUp& f) {
    return f.key == completing && (f.has(CardApprovalJournal::kStepKitchen) || f.has(CardApprovalJournal::kStepSignature));
  });
  if (pending.isEmpty() && followUps.isEmpty()) {
    _endResend();
    co_return 0;
  }
  const auto followUpOf = [&followUps](const QString& key) -> std::optional<CardApprovalJournal::FollowUp> {
    for (const CardApprovalJournal::FollowUp& f : followUps)
      if (f.key == key) return f;
    return std::nullopt;
  };
  QSet<QString> pendingKeys;
  for (const CardApprovalJournal::Pending& entry : pending) pendingKeys.insert(entry.key);
  const Order::Ptr current = _host->currentOrder();
  const QString currentId = current ? current->id : QString();
  int recorded = 0;
  bool lockMoved = false;
  // The order on screen was locked here again because this terminal had let it go.
  bool currentRelocked = false;
  try {
    for (const CardApprovalJournal::Pending& entry : pending) {
      // A card order's approvals are recorded on the card order (CardOrderApprovals).
      if (CardOrderApprovals::isCardOrderEntry(entry.body)) continue;
      Json body = entry.body;
      _fillWhoAndWhere(body);
      const auto invoice = body.find("invoiceId");
      const QString orderId = invoice != body.end() && invoice->is_string()
                                  ? QString::fromStdString(invoice->get<std::string>())
                                  : QString();
      if (!orderId.isEmpty() && orderId != currentId) {
        // An order held on another terminal (or gone) keeps its approval for the next time;
        // the approvals of the other orders still go.
        lockMoved = true;
        const bool locked = co_await lockForRecord(orderId);
        if (!self) co_return recorded;
        if (!locked) continue;
      }
      Order::Ptr order;
      bool relock = false;
      try {
        order = co_await _record(entry.key, body, true);
      } catch (const RefusedError& refusal) {
        // Refused for this order only (it stays for the next time); the others still go.
        qCWarning(lcPosPayment) << "an unrecorded card approval was refused:" << refusal.status();
        // The store holds no order of this terminal (404): the order on screen was let go
        // meanwhile (a guest device back at its start). It is locked again once and the
        // approval sent again.
        relock = refusal.status() == 404 && !orderId.isEmpty() && orderId == currentId && !currentRelocked;
      }
      if (!self) co_return recorded;
      if (relock) {
        const bool locked = co_await lockForRecord(orderId);
        if (!self) co_return recorded;
        if (!locked) continue;
        currentRelocked = true;
        lockMoved = true;
        try {
          order = co_await _record(entry.key, body, true);
        } catch (const RefusedError& refusal) {
          qCWarning(lcPosPayment) << "an unrecorded card approval was refused:" << refusal.status();
        }
        if (!self) co_return recorded;
      }
      if (!order && relock) continue;
      if (!self) co_return recorded;
      if (!order) continue;
      ++recorded;
      if (order->id == currentId) _host->setCurrentOrder(order);
      // Recorded: what followed the sale runs now, on the order this terminal holds.
      if (const std::optional<CardApprovalJournal::FollowUp> followUp = followUpOf(entry.key)) {
        const CardApprovalJournal::FollowUp steps = *followUp;
        co_await _runFollowUps(steps, order);
        if (!self) co_return recorded;
      }
    }
    // The steps of approvals recorded before whose completion never ran.
    for (const CardApprovalJournal::FollowUp& followUp : followUps) {
      // A pending approval's steps ran after its record above, or wait for it.
      if (pendingKeys.contains(followUp.key) || followUp.orderId.isEmpty()) continue;
      Order::Ptr order;
      // A receipt alone reads the paid order; it needs no lock.
      const bool receiptOnly = followUp.has(CardApprovalJournal::kStepReceipt) &&
                               !followUp.has(CardApprovalJournal::kStepKitchen) &&
                               !followUp.has(CardApprovalJournal::kStepSignature);
      try {
        const OrderApi api;
        if (receiptOnly) {
          order = co_await api.getOrderById(followUp.orderId);
        } else if (followUp.orderId != currentId) {
          lockMoved = true;
          order = co_await api.lockOrderById(followUp.orderId);
        } else {
          order = co_await api.getOrder();
        }
      } catch (const RefusedError& refusal) {
        // Held elsewhere, or gone: the steps wait for the next time; the others still go.
        qCWarning(lcPosPayment) << "the order of a replayed card payment was not locked:" << refusal.status();
      }
      if (!self) co_return recorded;
      if (!order || order->id != followUp.orderId) continue;
      const CardApprovalJournal::FollowUp steps = followUp;
      co_await _runFollowUps(steps, order);
      if (!self) co_return recorded;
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
      // An order on screen this terminal had let go is let go again.
      if (nowId.isEmpty() || (currentRelocked && nowId == currentId)) {
        co_await OrderApi().unlockOrder();
      } else {
        co_await OrderApi().lockOrderById(nowId);
      }
    }
  } catch (const ApiError& error) {
    qCWarning(lcPosPayment) << "order lock not given back after resending approvals:" << error.message();
  }
  if (self) _endResend();
  if (recorded > 0) LogService::info(QStringLiteral("card approvals recorded again: ") + QString::number(recorded));
  co_return recorded;
}

// --- what follows a recorded approval ----------------------------------------------------

PaymentService::PaidOrderSend& PaymentService::_paidOrderSend() {
  static PaidOrderSend send;
  return send;
}

void PaymentService::installPaidOrderSend(PaidOrderSend send) { _paidOrderSend() = std::move(send); }

QCoro::Task<bool> PaymentService::keepSignature(QString pngBase64) {
  const PaymentResponse::Ptr response = _cardResponse;
  const QString key = _cardSaleKey;
  const Order::Ptr order = _host->currentOrder();
  if (!response || key.isEmpty() || pngBase64.isEmpty()) co_return false;
  const QString transaction = response->ecrRefNum.value_or(QString());
  if (transaction.isEmpty()) co_return false;
  Json steps = Json::object();
  if (order) steps["invoiceId"] = order->id.toStdString();
  steps[CardApprovalJournal::kStepSignature.toStdString()] = pngBase64.toStdString();
  steps["transaction"] = transaction.toStdString();
  auto kept = _journal.later([key, steps](CardApprovalJournal& journal) { return journal.keepFollowUp(key, steps); });
  const bool written = co_await kept;
  if (!written) qCWarning(lcPosPayment) << "the guest's signature was not journaled with its approval";
  co_return written;
}

QCoro::Task<bool> PaymentService::printReceipt(Order::Ptr order) {
  QPointer<PaymentService> self(this);
  if (!order || order->id.isEmpty()) co_return false;
  const QString key = order->id == _cardSaleOrderId ? _cardSaleKey : QString();
  if (!key.isEmpty()) {
    if (_receiptsPrinting.contains(key)) co_return false;  // on its way already
    _receiptsPrinting.insert(key);
    Json steps = Json::object();
    steps["invoiceId"] = order->id.toStdString();
    steps[CardApprovalJournal::kStepReceipt.toStdString()] = true;
    auto kept = _journal.later([key, steps](CardApprovalJournal& journal) { return journal.keepFollowUp(key, steps); });
    if (!co_await kept) qCWarning(lcPosPayment) << "the receipt a guest asked for was not journaled with its approval";
    if (!self) co_return false;
  }
  bool printed = false;
  try {
    printed = co_await _printer->printOrder(order);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "the receipt a guest asked for did not print:" << error.what();
  }
  if (!self) co_return printed;
  if (key.isEmpty()) co_return printed;
  if (printed) {
    co_await followUpDone(key, CardApprovalJournal::kStepReceipt);
    if (!self) co_return printed;
    _receiptsPrinting.remove(key);
  } else {
    _receiptsPrinting.remove(key);
    LogService::error(QStringLiteral("the receipt of a card payment did not print; printed again later - orderId: ") +
                      order->id);
    _armResendRetry();
  }
  co_return printed;
}

QCoro::Task<> PaymentService::followUpDone(QString key, QString step) {
  if (key.isEmpty()) co_return;
  auto done = _journal.later([key, step](CardApprovalJournal& journal) { return journal.followUpDone(key, step); });
  if (!co_await done) qCWarning(lcPosPayment) << "a step that followed a card approval was not marked done";
}

QCoro::Task<bool> PaymentService::uploadKeptSignature(QString key) {
  QPointer<PaymentService> self(this);
  auto read = _journal.later([](CardApprovalJournal& journal) { return journal.followUps(); });
  const QList<CardApprovalJournal::FollowUp> followUps = co_await read;
  if (!self) co_return false;
  for (const CardApprovalJournal::FollowUp& followUp : followUps) {
    if (followUp.key != key || !followUp.has(CardApprovalJournal::kStepSignature)) continue;
    const QString png = QString::fromStdString(followUp.steps.value(CardApprovalJournal::kStepSignature.toStdString(), std::string()));
    const QString transaction = QString::fromStdString(followUp.steps.value("transaction", std::string()));
    bool taken = false;
    if (!png.isEmpty() && !transaction.isEmpty()) {
      // The uploads keep what the store server does not take now and send it again.
      const std::shared_ptr<SignatureUploads> uploads = SignatureUploads::read();
      taken = co_await uploads->upload(transaction, png);
      if (!self) co_return taken;
    }
    co_await followUpDone(key, CardApprovalJournal::kStepSignature);
    co_return taken;
  }
  co_return false;
}

QCoro::Task<> PaymentService::_runFollowUps(CardApprovalJournal::FollowUp followUp, Order::Ptr order) {
  QPointer<PaymentService> self(this);
  if (followUp.has(CardApprovalJournal::kStepKitchen)) {
    bool taken = false;
    if (const PaidOrderSend send = _paidOrderSend(); send && order) {
      try {
        taken = co_await send(order);
      } catch (const std::exception& error) {
        qCWarning(lcPosPayment) << "the kitchen send of a replayed card payment failed:" << error.what();
      }
    }
    if (!self) co_return;
    if (taken) {
      LogService::info(QStringLiteral("the paid order of a replayed card payment went to the kitchen - orderId: ") +
                       followUp.orderId);
      co_await followUpDone(followUp.key, CardApprovalJournal::kStepKitchen);
    } else {
      qCWarning(lcPosPayment) << "the paid order of a replayed card payment is not at the kitchen yet; sent again later";
    }
    if (!self) co_return;
  }
  if (followUp.has(CardApprovalJournal::kStepSignature)) {
    co_await uploadKeptSignature(followUp.key);
    if (!self) co_return;
  }
  // A receipt printReceipt is printing now is its own to mark.
  if (followUp.has(CardApprovalJournal::kStepReceipt) && order && !_receiptsPrinting.contains(followUp.key)) {
    bool printed = false;
    try {
      printed = co_await _printer->printOrder(order);
    } catch (const std::exception& error) {
      qCWarning(lcPosPayment) << "the receipt of a replayed card payment did not print:" << error.what();
    }
    if (!self) co_return;
    if (printed) {
      LogService::info(QStringLiteral("the receipt of a card payment printed after all - orderId: ") + followUp.orderId);
      co_await followUpDone(followUp.key, CardApprovalJournal::kStepReceipt);
    } else {
      qCWarning(lcPosPayment) << "the receipt of a card payment still did not print; printed again later";
    }
  }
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
