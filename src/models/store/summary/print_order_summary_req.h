#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/store/summary/summary_data.h"
#include "utils/record.h"

// Kept apart from the close-out report's row of the same name.
namespace summary_slip {

// One order's row of the printed orders summary.
struct OrderSummaryDetail {
  std::optional<QString> orderNumber;  // a split order: the parent's number, "-" and its position
  std::optional<QString> server;
  std::optional<double> subtotal;
  std::optional<double> tax;
  std::optional<double> tips;
  std::optional<double> discount;
  std::optional<double> total;  // printed as 0 when null
  QString payment;              // the summary page's label: "Cash", "Credit Card", "Multiple" …
  POS_RECORD(OrderSummaryDetail)
};

}  // namespace summary_slip

// The orders summary printed on the report printers for the servers chosen on the summary
// page. Its JSON form only goes to the store server's log.
struct PrintOrderSummaryReq {
  std::optional<QString> staff;  // never set; always written as null
  qint64 count = 0;
  double total = 0;
  double paid = 0;
  double unpaid = 0;
  double printOrderSummaryReqVoid = 0;  // key "void"
  double surcharge = 0;
  double tips = 0;
  double cash = 0;
  double credit = 0;  // paid by card, the card part of split tenders included
  QString server;     // the chosen servers joined with ","
  ReadOnlyList<summary_slip::OrderSummaryDetail> details;

  // The page's payment label of an order's payment kinds.
  using PaymentLabel = std::function<QString(const QList<QString>& payments)>;
  // The summary of `data` for `servers`; void and combined orders are left out of the cash,
  // card and rows, and an order split in two or more gives one row per split order.
  static PrintOrderSummaryReq fromSummaryData(const SummaryData& data, const QList<QString>& servers,
                                              const PaymentLabel& paymentLabel);

  POS_RECORD(PrintOrderSummaryReq)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<summary_slip::OrderSummaryDetail>);
