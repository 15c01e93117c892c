/*
 * Lists the order's fields and presents its item lines, which are stored seat by seat, as one flat
 * sequence. The iterator behind getDetails holds a seat index and a line index and steps over null
 * and empty seats, so the list, the lookup and the sent check share one way of walking. It keeps a
 * pointer to the seat list, not a copy, so that list must outlive the walk, and seats or lines
 * must not be added or removed meanwhile.
 */
#include "models/general/order/order.h"

POS_IDENTITY_RECORD_FIELDS(Order,
  POS_FIELD(id),
  POS_FIELD(sequenceNumber),
  POS_FIELD(orderNumber),
  POS_FIELD(numOfGuest),
  POS_FIELD(orderType),
  POS_FIELD(orderStatus),
  POS_FIELD(serverName),
  POS_FIELD(terminal),
  POS_FIELD(isTaxExempt),
  POS_FIELD(printCount),
  POS_FIELD(isReprint),
  POS_FIELD(originPlatform),
  POS_FIELD(originOrderNumber),
  POS_FIELD(completedBy),
  POS_FIELD(tableName),
  POS_FIELD(taxExemptID),
  POS_FIELD(voidedByName),
  POS_FIELD(authorizedVoidName),
  POS_FIELD(voidReason),
  POS_FIELD(note),
  POS_FIELD(combinedFromTables),
  POS_FIELD(serviceChargeRate),
  POS_FIELD(gratuityRate),
  POS_FIELD(depositAmount),
  POS_FIELD(orderDiscountAmount),
  POS_FIELD(paidAmount),
  POS_FIELD(tipsAmount),
  POS_FIELD(gratutityAmount),
  POS_FIELD(totalAmount),
  POS_FIELD(subtotalAmount),
  POS_FIELD(deliveryFee),
  POS_FIELD(changeAmount),
  POS_FIELD(serviceChargeAmount),
  POS_FIELD(balanceAmount),
  POS_FIELD(totalCost),
  POS_FIELD(totalTaxAmount),
  POS_FIELD(totalDiscountAmount),
  POS_FIELD(totalSurchargeAmount),
  POS_FIELD(taxList),
  POS_FIELD(discountList),
  POS_FIELD(surchargeList),
  POS_FIELD(created),
  POS_FIELD(lastModified),
  POS_FIELD(orderGroupID),
  POS_FIELD(orderGroupParent),
  POS_FIELD(orderGroupSequenceNumber),
  POS_FIELD(timeDue),
  POS_FIELD(originPayment),
  POS_FIELD(originStatus),
  POS_FIELD(origin),
  POS_FIELD(originMetaData),
  POS_FIELD(combinedTables),
  POS_FIELD(combinedOrders),
  POS_FIELD(promotionCode),
  POS_FIELD(isCustom),
  POS_FIELD(customerEmail),
  POS_FIELD(customerID),
  POS_FIELD(customerName),
  POS_FIELD(customerPhone),
  POS_FIELD(customerAddress),
  POS_FIELD(customerRewardLvId),
  POS_FIELD(seatList),
  POS_FIELD(paymentList),
  POS_FIELD(promotionList),
  POS_FIELD(trackingNumber),
  POS_FIELD(authorizedAmount),
  POS_FIELD(authorizedCardNum),
  POS_FIELD(authorizedCardType),
  POS_FIELD(ecrRefNum),
  POS_FIELD(transactionNum),
  POS_FIELD(terminalIp).alt("terminalIP"),
  POS_FIELD(terminalPort),
  POS_FIELD(itemDiscountAmount),
  POS_FIELD(preDiscountSubtotalAmount),
  POS_FIELD(remainingSubtotalAmount),
  POS_FIELD(membershipPriceDiscountAmount))

// ---- item lines ----

Order::Details::iterator::iterator(const QList<OrderSeat::Ptr>* seats, qsizetype seat, qsizetype line)
    : _seats(seats), _seat(seat), _line(line) {
  // The given position may lie on an empty seat, so it is moved to a real line before the first
  // read.
  _skipEmpty();
}

const OrderDetail::Ptr& Order::Details::iterator::operator*() const {
  // There is no end check here: the position must be on a line. The line itself may be null, which
  // is why the searches below test it.
  return _seats->at(_seat)->detailsList.at(_line);
}

Order::Details::iterator& Order::Details::iterator::operator++() {
  ++_line;
  _skipEmpty();
  return *this;
}

void Order::Details::iterator::_skipEmpty() {
  while (_seat < _seats->size()) {
    const OrderSeat::Ptr& seat = _seats->at(_seat);
    if (seat && _line < seat->detailsList.size()) return;
    ++_seat;
    _line = 0;
  }
  _line = 0;
}

Order::Details Order::getDetails() const { return Details(*this); }

QList<OrderDetail::Ptr> Order::detailList() const {
  QList<OrderDetail::Ptr> lines;
  // Null lines are copied too, so the list can hold null entries.
  for (const OrderDetail::Ptr& line : getDetails()) lines.append(line);
  return lines;
}

bool Order::hasDetails() const {
  // Both iterators come from this one named object, which lives through the comparison. A null
  // line still counts as a line.
  const Details details = getDetails();
  return details.begin() != details.end();
}

OrderDetail::Ptr Order::getDetail(const QString& detailId) const {
  for (const OrderDetail::Ptr& line : getDetails()) {
    // The first match in seat order wins.
    if (line && line->id == detailId) return line;
  }
  return nullptr;
}

bool Order::areItemsSent() const {
  for (const OrderDetail::Ptr& line : getDetails()) {
    // Only "new" and "modified" count as unsent, so any other status passes, and an order without
    // lines counts as sent.
    if (line && (line->sendStatus == QStringLiteral("new") || line->sendStatus == QStringLiteral("modified"))) {
      return false;
    }
  }
  return true;
}
