#include "models/store/summary/print_order_summary_req.h"

#include "utils/record_kit.h"

namespace summary_slip {

POS_RECORD_FIELDS(OrderSummaryDetail,
  POS_FIELD(orderNumber), POS_FIELD(server), POS_FIELD(subtotal), POS_FIELD(tax), POS_FIELD(tips),
  POS_FIELD(discount), POS_FIELD(total), POS_FIELD(payment))

}  // namespace summary_slip

POS_RECORD_FIELDS(PrintOrderSummaryReq,
  POS_FIELD(staff).noRead(), POS_FIELD(count), POS_FIELD(total), POS_FIELD(paid), POS_FIELD(unpaid),
  POS_FIELD(printOrderSummaryReqVoid).key("void"), POS_FIELD(surcharge), POS_FIELD(tips),
  POS_FIELD(cash), POS_FIELD(credit), POS_FIELD(server), POS_FIELD(details))

namespace {

bool _counted(const SummaryOrder& order) {
  const QString status = order.orderStatus.value_or(QString());
  return status != QStringLiteral("void") && status != QStringLiteral("combined");
}

summary_slip::OrderSummaryDetail _row(const SummaryOrder& order, std::optional<QString> number,
                                      const PrintOrderSummaryReq::PaymentLabel& label) {
  return {.orderNumber = std::move(number),
          .server = order.server,
          .subtotal = order.subtotal,
          .tax = order.tax,
          .tips = order.tip,
          .discount = order.discount,
          .total = order.total,
          .payment = label ? label(order.payments.value_or(QList<QString>())) : QString()};
}

}  // namespace

PrintOrderSummaryReq PrintOrderSummaryReq::fromSummaryData(const SummaryData& data, const QList<QString>& servers,
                                                           const PaymentLabel& paymentLabel) {
  const Summary summary = data.summary.value_or(Summary{});
  PrintOrderSummaryReq req{
      .count = summary.allOrderCount.value_or(0),
      .total = summary.orderTotals.value_or(0),
      .paid = summary.paidAmount.value_or(0),
      .unpaid = summary.unpaidAmount.value_or(0),
      .printOrderSummaryReqVoid = summary.voidAmount.value_or(0),
      .surcharge = summary.surchargeAmount.value_or(0),
      .tips = summary.tipsAmount.value_or(0),
      .server = servers.join(u','),
  };
  QList<summary_slip::OrderSummaryDetail> rows;
  for (const SummaryOrder::Ptr& order : data.orders.value_or(QList<SummaryOrder::Ptr>())) {
    if (!order || !_counted(*order)) continue;
    const QList<QString> payments = order->payments.value_or(QList<QString>());
    if (!payments.isEmpty()) {
      req.cash += order->getCashTotal();
      req.credit += order->getCreditTotal();
    }
    const QList<SummaryOrder::Ptr> splits = order->orders.value_or(QList<SummaryOrder::Ptr>());
    if (splits.size() >= 2) {
      const QString parent = order->orderNumber.value_or(QString());
      for (qsizetype i = 0; i < splits.size(); ++i) {
        if (!splits[i]) continue;
        rows.append(_row(*splits[i], parent + u'-' + QString::number(i + 1), paymentLabel));
      }
    } else {
      rows.append(_row(*order, order->orderNumber, paymentLabel));
    }
  }
  req.details = std::move(rows);
  return req;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<summary_slip::OrderSummaryDetail>);
