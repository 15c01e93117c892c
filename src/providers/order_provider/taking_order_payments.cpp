// Tenders and order-level charges of the order on screen.
#include <QLoggingCategory>
#include <QPointer>

#include <exception>

#include "local_storage/local_storage.h"
#include "models/custom_response.h"
#include "models/staff/staff.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/api_service.h"
#include "utils/record_kit.h"

Q_DECLARE_LOGGING_CATEGORY(lcTakingOrder)

namespace {

// For use after a co_await and before the next touch of a member: a QPointer turns null when its
// QObject is destroyed, and the throw then ends the coroutine before it uses a dead object.
void _checkPresent(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

}  // namespace

// Turns a missing sign-in, or a staff record without an id, into a TakingOrderError. The tenders
// below run it before startCall(), so a refusal here takes no call number and sends no request.
qint64 TakingOrder::_requireStaffId() const {
  const std::optional<Staff> staff = _staff();
  if (!staff) throw TakingOrderError("No staff member is signed in");
  if (!staff->id) throw TakingOrderError("The signed-in staff member has no id");
  const qint64 id = *staff->id;
  return id;
}

// The call was numbered before it was made; the answer is offered to the update rule without
// `allowNull` unless asked, so an empty answer leaves the order on screen. A failed call
// throws before anything is stored.
QCoro::Task<Order::Ptr> TakingOrder::_store(QCoro::Task<Order::Ptr> call, quint64 ticket, bool allowNull) {
  // Must be made before the co_await: the object can be destroyed while the call is in flight, and
  // a plain `this` would not show it.
  QPointer<TakingOrder> self(this);
  Order::Ptr answer = co_await std::move(call);
  _checkPresent(self);
  updateState(answer, allowNull, ticket);
  // Read back from the state instead of returning the answer, so the caller gets what updateState
  // settled on. After an empty answer that is the order which was already on screen.
  Order::Ptr out = requireOrder();
  co_return out;
}

// The pattern of the other tenders too: take the number first, then make the call, then let _store
// await it and offer the answer under that number. Taking the number after the call would break
// the order that _store's ticket stands for. The api object is a local, so it lives in the
// coroutine frame until the awaited call has ended.
QCoro::Task<Order::Ptr> TakingOrder::payCash(double amount) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.cash(amount), number);
}

// The transaction is taken by value so that the coroutine frame owns it. A reference to the
// caller's object could dangle once the coroutine is suspended.
QCoro::Task<Order::Ptr> TakingOrder::payCreditCard(CreditCardTransaction transaction) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.creditCard(transaction), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payCitcon(double amount) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.citcon(amount), number);
}

// The signed-in staff member's id goes with the charge, so this tender, like payMembership, throws
// when nobody is signed in.
QCoro::Task<Order::Ptr> TakingOrder::payHouseAccount(QString customerId, double amount) {
  const qint64 staffId = _requireStaffId();
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.houseAccount(customerId, staffId, amount), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payMembership(QString customerId, double amount) {
  const qint64 staffId = _requireStaffId();
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.membership(customerId, staffId, amount), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payCustom(QString paymentTypeName, double amount) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.account(paymentTypeName, amount), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payComp(QString reason, double amount) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.houseComp(reason, amount), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payGiftCard(QString giftCardNumber, double amount, bool addToPrevious) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.giftCard(giftCardNumber, amount, addToPrevious), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payCertificate(QList<qint64> certificateIds) {
  // Certificates carry the text from _requireStaff(), not the numeric id that the house account
  // and membership tenders send. It is fetched before the number is taken, so a throw there leaves
  // no numbered call behind.
  const QString stamp = _requireStaff();
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.certificate(certificateIds, stamp), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payCoupon(QString couponType, double value) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.coupon(couponType, value), number);
}

QCoro::Task<Order::Ptr> TakingOrder::payVoucher(QString voucher) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.voucher(voucher), number);
}

QCoro::Task<Order::Ptr> TakingOrder::removeVoucher(QString voucher) {
  const quint64 number = startCall();
  const OrderPaymentApi api = _api->orderPayment();
  co_return co_await _store(api.removeVoucher(voucher), number);
}

// The road depends on the order's status at the moment of the call. For "open" the tips go through
// the order API's setTips, for "paid" through the payment API's cashTip. With any other status
// nothing is sent and no number is taken: the order comes back unchanged and only the log tells,
// so a caller cannot read success from the absence of an exception.
QCoro::Task<Order::Ptr> TakingOrder::setTips(double tips) {
  if (LocalStorage::isDemoMode()) co_return co_await setDemoTips(tips);
  const Order::Ptr current = requireOrder();
  const QString status = current->orderStatus;
  if (status == QLatin1String("open")) {
    const quint64 number = startCall();
    const OrderApi api = _api->order();
    co_return co_await _store(api.setTips(tips), number);
  }
  if (status == QLatin1String("paid")) {
    const quint64 number = startCall();
    const OrderPaymentApi api = _api->orderPayment();
    co_return co_await _store(api.cashTip(tips), number);
  }
  qCInfo(lcTakingOrder).noquote() << "Tips are not set on an order that is" << status;
  co_return current;
}

// The request is built from the order on screen together with the terminal's response, before the
// number is taken. If building it throws, no call has been started.
QCoro::Task<Order::Ptr> TakingOrder::setAuth(PaymentResponse response) {
  const Order::Ptr current = requireOrder();
  const OrderAuthRequest request = OrderAuthRequest::forOrder(*current, std::move(response));
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.setAuth(request), number);
}

QCoro::Task<Order::Ptr> TakingOrder::clearAuth() {
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.clearAuth(), number);
}

// Does not use _store, because the promotion call answers with a CustomResponse whose code, data
// and order id must be checked first. With code 200 and a readable order, the order goes to
// updateState. With another code and the message "Expired", failure becomes "Expired": it is
// thrown as TakingOrderRefused when handleExceptionManually is true, and otherwise logged while
// the order on screen stays.
QCoro::Task<Order::Ptr> TakingOrder::setPromotionCode(QString code, bool handleExceptionManually) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const PromotionApi api = _api->promotion();
  Order::Ptr answer;
  QString failure;
  bool failed = false;
  try {
    const CustomResponse response = co_await api.setPromotionCode(code, handleExceptionManually);
    // The refusal's words are for the guest (the store's own, or "cannot be applied").
    if (response.code != 200) throw TakingOrderRefused(response.message.value_or(PromotionApi::kCannotApply).toStdString());
    if (!response.data || !response.data->is_object()) throw std::runtime_error("The promotion answer holds no order");
    answer = Order::fromJson(*response.data);
    // The same rule as every other order answer: an object that reads and carries an id.
    if (!answer || answer->id.isEmpty()) throw std::runtime_error("The promotion answer holds no order");
  } catch (const TakingOrderRefused& e) {
    // Handlers are tried in order, so a refusal thrown above keeps its own words here, while other
    // errors fall to the next handler and get the fixed text.
    answer.reset();
    failed = true;
    failure = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    // Anything else is detail for the log; the guest reads that the code cannot be applied.
    qCInfo(lcTakingOrder).noquote() << "The promotion answer did not read:" << e.what();
    answer.reset();
    failed = true;
    failure = PromotionApi::kCannotApply;
  }
  // Comes before the failure is looked at, so a holder that went away is reported as such even
  // when the code was also refused. Below this line members may be used again.
  _checkPresent(self);
  if (failed) {
    if (handleExceptionManually) throw TakingOrderRefused(failure.toStdString());
    qCInfo(lcTakingOrder).noquote() << "The promotion code was not applied:" << failure;
  }
  // A logged failure arrives here too, with a null answer. Since allowNull is false, the order on
  // screen is then kept.
  updateState(answer, false, number);
  Order::Ptr out = requireOrder();
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::removePromotionCode() {
  const quint64 number = startCall();
  const PromotionApi api = _api->promotion();
  co_return co_await _store(api.removePromoCode(), number);
}

QCoro::Task<Order::Ptr> TakingOrder::discountOrder(QString discountName, QString discountType, double value) {
  // Demo mode branches off before the staff check and the call number, so neither is needed here
  // for a demo discount. The true marks a discount; surcharge() passes false to the same method.
  if (LocalStorage::isDemoMode()) co_return co_await adjustDemoOrder(true, discountName, discountType, value);
  const OrderDiscountRequest request{
      .staff = _requireStaff(), .discountName = discountName, .discountType = discountType, .value = value};
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.setDiscount(request), number);
}

QCoro::Task<Order::Ptr> TakingOrder::surcharge(QString surchargeName, QString surchargeType, double value) {
  if (LocalStorage::isDemoMode()) co_return co_await adjustDemoOrder(false, surchargeName, surchargeType, value);
  // The braces call _requireStaff(), so a missing staff member stops the surcharge before a number
  // is taken.
  const OrderSurchargeRequest request{
      .staff = _requireStaff(), .surchargeName = surchargeName, .surchargeType = surchargeType, .value = value};
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.setSurcharge(request), number);
}

QCoro::Task<Order::Ptr> TakingOrder::setDeliveryFee(double fee) {
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.setDeliveryFee(fee), number);
}

QCoro::Task<Order::Ptr> TakingOrder::setDueTime(DateTime dueTime, qint64 prepMinutes) {
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.setDueTime(dueTime, prepMinutes), number);
}

QCoro::Task<Order::Ptr> TakingOrder::setTaxExemptID(QString taxId) {
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  // The optional holds a value whatever the text is, so this method never passes nullopt to
  // setTaxExempt.
  const std::optional<QString> id = taxId;
  co_return co_await _store(api.setTaxExempt(id), number);
}

QCoro::Task<Order::Ptr> TakingOrder::setOrderNote(QString note) {
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  co_return co_await _store(api.setNote(note), number);
}
