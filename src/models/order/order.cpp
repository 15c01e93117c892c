/*
 * Derives display texts, yes/no answers and amounts from an order's fields without changing the
 * order. Item lines sit inside seats, so whatever needs them goes through getDetails(), whose
 * iterator steps over null and empty seats; the sums add a per-line figure on top of that walk.
 * Table tests rest on getOrderType(), not on the raw type, and payment questions scan paymentList
 * or hand it to PaymentDetail. The tip base also depends on the store settings current at the time
 * of the call.
 */
#include "models/order/order.h"

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "extensions/double_extension.h"
#include "models/store/payment/card_text_mask.h"
#include "models/store_data/applied_store_data.h"
#include "utils/math_utils.h"
#include "utils/record_kit.h"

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

namespace {
// Sums over the item lines, line after line and, within a line, in list order.
template <class Amount>
double _sumOverLines(const Order& order, Amount amountOf) {
  double sum = 0.0;
  for (const OrderDetail::Ptr& line : order.getDetails()) sum += amountOf(*line);
  return sum;
}

// Works for any list whose entries have an `amount`; `keep` picks the entries that count, and an
// empty list gives 0.
template <class List, class Keep>
double _sumAmounts(const List& lines, Keep keep) {
  double sum = 0.0;
  for (const auto& entry : lines) {
    if (keep(entry)) sum += entry.amount;
  }
  return sum;
}

constexpr auto _all = [](const auto&) { return true; };
}  // namespace

// ---- item lines ----

Order::Details::iterator::iterator(const QList<OrderSeat::Ptr>* seats, qsizetype seat, qsizetype line)
    : _seats(seats), _seat(seat), _line(line) {
  // Settles on the first real line at once, so begin() equals end() when no seat has a line.
  _skipEmpty();
}

const OrderDetail::Ptr& Order::Details::iterator::operator*() const {
  // Valid only on a line: at the end position, _seat is one past the last seat.
  return _seats->at(_seat)->detailsList.at(_line);
}

Order::Details::iterator& Order::Details::iterator::operator++() {
  ++_line;
  _skipEmpty();
  return *this;
}

// Moves forward to the nearest existing line, or stays put if already on one. With seats holding 0
// lines, 2 lines, null and 1 line, a walk visits (1,0), (1,1) and (3,0), then stops at (4,0),
// which is end().
void Order::Details::iterator::_skipEmpty() {
  while (_seat < _seats->size()) {
    const OrderSeat::Ptr& seat = _seats->at(_seat);
    if (seat && _line < seat->detailsList.size()) return;
    ++_seat;
    // A new seat starts at its first line; keeping the old index would skip lines there.
    _line = 0;
  }
  _line = 0;
}

// The result points into this order's seatList, so the order must outlive it and its iterators.
Order::Details Order::getDetails() const { return Details(*this); }

// The list is new but its pointers are shared: a line changed through it changes in the order too.
QList<OrderDetail::Ptr> Order::detailList() const {
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : getDetails()) lines.append(line);
  return lines;
}

// Looks no further than the first line. An order that has seats but no lines on them has no
// details.
bool Order::hasDetails() const {
  const Details details = getDetails();
  return details.begin() != details.end();
}

OrderDetail::Ptr Order::getDetail(const QString& detailId) const {
  for (const OrderDetail::Ptr& line : getDetails()) {
    if (line && line->id == detailId) return line;
  }
  return nullptr;
}

// One "new" or "modified" line is enough for false. Other statuses, such as "hold", do not count
// against it, and an order without lines gives true.
bool Order::areItemsSent() const {
  for (const OrderDetail::Ptr& line : getDetails()) {
    if (line && (line->sendStatus == QStringLiteral("new") || line->sendStatus == QStringLiteral("modified"))) {
      return false;
    }
  }
  return true;
}

// ---- display texts ----

namespace {
// Created and due times in the lists: "Mar 05 - 02:30 PM".
const QString& _dateFormatter() {
  static const QString pattern = QStringLiteral("MMM dd - hh:mm a");
  return pattern;
}

// A missing time reads "ASAP" for both callers, the created time as well as the due time; a
// present one is shown in local time.
QString _timeOrAsap(const std::optional<DateTime>& time) {
  if (!time) return QStringLiteral("ASAP");
  return DateTimeExtension::format(time->toLocal(), _dateFormatter());
}

bool _nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }
}  // namespace

QString Order::getPaymentString() const { return PaymentDetail::paymentSummary(orderStatus, paymentList); }

QString Order::getOrderNumber() const {
  // A check of a group shows its parent's number and its place in the group; without
  // both of them it keeps its own number.
  if (!orderGroupID || !orderGroupParent || !orderGroupSequenceNumber) return orderNumber;
  // Parent "105" with sequence number 2 gives "105 - 2".
  return *orderGroupParent + QStringLiteral(" - ") + QString::number(*orderGroupSequenceNumber);
}

QString Order::getOrderType() const {
  // A "stay" order without a table name falls through and keeps "stay", so isDineIn() and
  // isTableOrder() are then false.
  if (orderType == QStringLiteral("stay") && _nonEmpty(tableName)) return QStringLiteral("dinein");
  if (orderType == QStringLiteral("sale")) return QStringLiteral("retail");
  return orderType;
}

QString Order::getAuthorizedString() const {
  // Without a positive authorized amount there is no text at all, even if card data is present.
  if (!(authorizedAmount > 0)) return QString();
  // Whatever the store holds, the screen shows the last four digits of the card only.
  const QString card = authorizedCardNum ? CardTextMask::lastFour(*authorizedCardNum) : QString();
  // A missing card type or number leaves its place empty; with neither, the text starts "()
  // Authorized ".
  return authorizedCardType.value_or(QString()) + QLatin1Char('(') + card +
         QStringLiteral(") Authorized ") + MathUtils::currencyFormat(authorizedAmount);
}

QString Order::getCreatedString() const { return _timeOrAsap(created); }

QString Order::getDueTimeString() const { return _timeOrAsap(timeDue); }

// ---- tests ----

bool Order::hasPayment(const QString& paymentType) const { return PaymentDetail::anyOfType(paymentList, paymentType); }

bool Order::isThirdPartyOnlineOrderPlatform() const {
  return OrderConstants::isThirdPartyOnlineOrderPlatform(originPlatform);
}

bool Order::isBrelmPOSOnlineOrderPlatform() const {
  // Upper-casing first makes the comparison ignore case; a missing or empty platform gives false.
  return _nonEmpty(originPlatform) && originPlatform->toUpper() == QStringLiteral("BRELMPOS");
}

bool Order::isTableOrder() const {
  const QString type = getOrderType();
  return type == QStringLiteral("dinein") || type == QStringLiteral("bar");
}

bool Order::isDineIn() const { return getOrderType() == QStringLiteral("dinein"); }

bool Order::containsPaymentType() const { return hasPayment(QStringLiteral("cash")); }

// Type and reference number must match on the same payment; a payment of another type with this
// reference does not count.
bool Order::hasCreditCardPayment(const QString& posReferenceNumber) const {
  for (const PaymentDetail& payment : paymentList) {
    if (payment.paymentType == QStringLiteral("credit") && payment.posReferenceNumber == posReferenceNumber) {
      return true;
    }
  }
  return false;
}

// ---- payments of a customer ----

namespace {
// Gives the first match in list order, as a copy: changing the result leaves the order's
// paymentList as it was.
std::optional<PaymentDetail> _customerPayment(const QList<PaymentDetail>& payments, const QString& type,
                                              const QString& customerId) {
  for (const PaymentDetail& payment : payments) {
    if (payment.paymentType == type && payment.customerID == customerId) return payment;
  }
  return std::nullopt;
}
}  // namespace

std::optional<PaymentDetail> Order::getHouseAccountPayment(const QString& customerId) const {
  return _customerPayment(paymentList, QStringLiteral("house account"), customerId);
}

std::optional<PaymentDetail> Order::getMembershipPayment(const QString& customerId) const {
  return _customerPayment(paymentList, QStringLiteral("membership"), customerId);
}

// ---- amounts ----

double Order::getTotalWithoutPostPaymentModifiers() const {
  // Takes back what the way of paying changed. Card surcharges are recognised by a non-empty
  // identifier; surcharges without one stay in the total.
  const double cardSurcharges = _sumAmounts(surchargeList, [](const OrderSurcharge& surcharge) {
    return _nonEmpty(surcharge.creditCardSurchargeIdentifier);
  });
  // Cash discounts are stored as positive amounts for this sum, since they are added back below.
  const double cashDiscounts = _sumAmounts(discountList, [](const OrderDiscount& discount) {
    return discount.discountCategory == QStringLiteral("cash_discount");
  });
  double cashDiscountTax = 0.0;
  for (const OrderTax& tax : taxList) {
    // "Service Tax" is not lowered by a cash discount, so there is nothing to restore;
    // CashPrice::discountedTotalCents() skips it too.
    if (tax.name == QStringLiteral("Service Tax")) continue;
    // Each tax is rounded by itself before it is added, so rounding the sum once instead could
    // give another result.
    cashDiscountTax += DoubleExtension::roundToPrecision(tax.taxRate * cashDiscounts / 100);
  }
  // With a total of 105.60, a cash discount of 4.00, one 10 per cent tax and no card surcharge,
  // this gives 105.60 + 4.00 + 0.40 = 110.00.
  return totalAmount - cardSurcharges + cashDiscounts + cashDiscountTax;
}

// What the payments have not yet carried of the order's gratuity; it goes below 0 when they carry
// more than the order holds.
double Order::getGratuityRemaining() const {
  double carried = 0.0;
  for (const PaymentDetail& payment : paymentList) carried += payment.gratuityAmount;
  return gratutityAmount - carried;
}

double Order::getTipsRemaining() const { return tipsAmount - PaymentDetail::tipsCarried(paymentList); }

double Order::getChargeAmount() const {
  // The store server marks an order taken on deposit by the order type "open".
  if (depositAmount > 0 && orderType == QStringLiteral("open")) return depositAmount - paidAmount;
  // Every order that is not an open deposit order is charged its balance. With a deposit of 50.00
  // and 20.00 paid, the branch above asks for 30.00 instead.
  return balanceAmount;
}

double Order::getItemSurchargeAmount() const {
  return _sumOverLines(*this, [](const OrderDetail& line) { return _sumAmounts(line.surchargeList, _all); });
}

double Order::getMemberPriceDiscountAmount() const {
  return _sumOverLines(*this, [](const OrderDetail& line) {
    return _sumAmounts(line.discountList, [](const OrderDiscount& discount) {
      return discount.discountCategory == QStringLiteral("member_price_discount");
    });
  });
}

// Found by subtraction, so each line discount falls into exactly one of the two figures: 5.00 in
// all with 2.00 of member price discounts leaves 3.00.
double Order::getNonMemberItemDiscountAmount() const {
  const double all = _sumOverLines(*this, [](const OrderDetail& line) { return _sumAmounts(line.discountList, _all); });
  return all - getMemberPriceDiscountAmount();
}

double Order::getItemPromotionAmount() const {
  return _sumOverLines(*this, [](const OrderDetail& line) { return _sumAmounts(line.promotionList, _all); });
}

double Order::getItemSubtotalAmount() const {
  return _sumOverLines(*this, [](const OrderDetail& line) { return line.subtotalAmount; });
}

double Order::tipSuggestionBaseAmount() const {
  // Without store data or a tips setting both switches count as off.
  const auto data = AppliedStoreData::current();
  const bool beforeTax = data && data->tipsSetting && data->tipsSetting->isTipBeforeTax;
  const bool afterDiscount = data && data->tipsSetting && data->tipsSetting->isTipAfterOrderDiscount;
  // The switches act independently. For subtotal 100, tax 8 and order discount 10, the base is 108
  // with both off, 100 with only before-tax on, 98 with only after-discount on, and 90 with both.
  double base = subtotalAmount;
  if (!beforeTax) base += totalTaxAmount;
  if (afterDiscount) base -= orderDiscountAmount;
  return base;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::shared_ptr<Order>);
