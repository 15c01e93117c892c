#pragma once

// The card-sale road rows (card_sale_cases.h) set up on the fake PAX terminal and the local
// store server, for every driver of the rows: the service's own test and each front end's.
#include <QByteArray>
#include <QList>

#include <memory>
#include <stdexcept>
#include <utility>

#include "models/order/order.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/card_sale_cases.h"
#include "support/fake_pax_terminal.h"
#include "tools/store_server/store_server_test_support.h"

namespace card_sale_road {

inline QByteArray us(const QList<QByteArray>& parts) { return parts.join('\x1f'); }

// The amount and tip (cents) of a PAX sale frame.
inline std::pair<qint64, qint64> amountsOf(const QByteArray& frame) {
  const QList<QByteArray> fields = frame.split('\x1c');
  if (fields.size() < 4) return {-1, -1};
  const QList<QByteArray> amounts = fields[3].split('\x1f');
  return {amounts.value(0).toLongLong(), amounts.value(1).toLongLong()};
}

// The terminal's reply to a sale: an approval of what was asked, a decline, or a decline by the
// card's issuer for want of money (host answer 51).
inline QByteArray paxReply(const QByteArray& frame, const char* code, const char* message, const char* host) {
  const auto [sale, tip] = amountsOf(frame);
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, us({host, message, "AUTH42", "HREF"}), "01",
                                 us({QByteArray::number(sale + tip), "", QByteArray::number(tip)}),
                                 us({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}), us({"7", "ABC123", "20240102"}),
                                 "", "", "", "EDCTYPE=CREDIT"});
}

// A driver that takes the sale and then fails in a way nobody foresaw.
class ThrowingTerminal : public CardTerminalClient {
 public:
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    throw std::runtime_error("driver fault after the request left");
    co_return PaymentResult();
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QList<PaymentTerminalRequest> sales;
};

// The terminal approves whatever it is asked.
inline void approveEverySale(FakePaxTerminal& pax) {
  pax.server().handle([](const FakeRequest& request) {
    return FakePaxTerminal::answer(paxReply(QByteArray::fromBase64(request.rawQuery), "000000", "OK", "000000"));
  });
}

// The store call that puts the order, held by `device`, in the row's state before the tap; an
// empty method for none.
inline std::pair<QByteArray, QString> beforeCall(const CardSaleRoadCase& row) {
  switch (row.before) {
    case Before::nothing:
      break;
    case Before::orderDiscount:
      return {"POST", QStringLiteral("/api/order/discount?discount_name=Five&discount_type=amount&value=5")};
    case Before::partPaid:
      return {"POST", QStringLiteral("/v2/payment/cash?paid_amount=5")};
    case Before::tipsDue:
      return {"POST", QStringLiteral("/api/order/tips?tips=2")};
    case Before::paidMeanwhile:
      return {"POST", QStringLiteral("/v2/payment/cash?paid_amount=15.46")};
  }
  return {};
}

// The terminal's and the store's answers of the row: the fake PAX terminal answers (or drops
// the link), a throwing driver takes the sale, and the store's fault layer refuses or loses the
// record of the approval.
inline void armAnswers(const CardSaleRoadCase& row, FakePaxTerminal& pax, const std::shared_ptr<ThrowingTerminal>& thrower,
                       store_server_test::LocalServer& local) {
  PaymentTerminalApi::setDriverOverrideForTesting({});
  approveEverySale(pax);
  switch (row.terminal) {
    case Terminal::approves:
      break;
    case Terminal::declines:
    case Terminal::noMoney: {
      const char* host = row.terminal == Terminal::noMoney ? "51" : "05";
      pax.server().handle([host](const FakeRequest& request) {
        return FakePaxTerminal::answer(paxReply(QByteArray::fromBase64(request.rawQuery), "000100", "DECLINE", host));
      });
      break;
    }
    case Terminal::dropsTheLink:
      pax.server().handle([](const FakeRequest&) { return FakeReply::dropped(); });
      break;
    case Terminal::driverThrows:
      PaymentTerminalApi::setDriverOverrideForTesting(
          [thrower](const QString& type) -> std::shared_ptr<CardTerminalClient> {
            return type == QLatin1String("pax") ? thrower : nullptr;
          });
      break;
  }
  if (row.recording == Recording::refused)
    local.faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
  if (row.recording == Recording::lost) local.faults().dropNext("POST", "/v2/payment/credit-card");
}

// Whether the terminal's approvals of the row make card payments at the store.
inline int approvalsOf(const CardSaleRoadCase& row) { return row.terminal == Terminal::approves ? row.terminalSales : 0; }

// How many card payments the order holds.
inline int cardPaymentsOf(const Order& order) {
  int n = 0;
  for (const PaymentDetail& p : order.paymentList) n += p.paymentType == QLatin1String("credit") ? 1 : 0;
  return n;
}

}  // namespace card_sale_road
