/*
 * Passes card order requests to the store API client and hands back its answers unchanged. It
 * keeps no state and catches nothing, so a failure in the client reaches the awaiting caller. Most
 * calls name no card order and act on the one this terminal holds, so creating or locking one
 * comes first.
 */
#include "services/store/payment/card_order_service.h"

#include "services/http/api_service/api_service.h"

namespace {
// Each call makes its own client. As a temporary inside the co_await expression, the client lives
// until the awaited call has finished.
CardOrderApi api() { return ApiService().cardOrder(); }
}  // namespace

// The create methods differ in the kind constant they pass; this kind and the certificate are
// opened without a customer.
QCoro::Task<CardOrder::Ptr> CardOrderService::createGiftCardOrder(qint64 staffId) {
  co_return co_await api().createOrder(staffId, kGiftCard);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::createCertificateOrder(qint64 staffId) {
  co_return co_await api().createOrder(staffId, kCertificate);
}
// The strings are taken by value because a coroutine keeps its parameters in its own frame;
// references could dangle while it is suspended.
QCoro::Task<CardOrder::Ptr> CardOrderService::createHouseAccountOrder(qint64 staffId, QString customerId,
                                                                      QString customerName, QString customerPhone) {
  co_return co_await api().createOrder(staffId, kHouseAccount, customerId, customerName, customerPhone);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::createMembershipOrder(qint64 staffId, QString customerId,
                                                                    QString customerName, QString customerPhone) {
  co_return co_await api().createOrder(staffId, kMembership, customerId, customerName, customerPhone);
}
// No card order id is passed, so the detail goes to the held card order.
QCoro::Task<CardOrder::Ptr> CardOrderService::createGiftCardDetail(QString cardNumber, double reloadAmount) {
  co_return co_await api().createGiftCardDetail(cardNumber, reloadAmount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::createCertificateDetail(qint64 certificateId) {
  co_return co_await api().createCertificateDetail(certificateId);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::createHouseAccountDetail(double balance, double reloadAmount,
                                                                       double creditLimit) {
  co_return co_await api().createHouseAccountDetail(balance, reloadAmount, creditLimit);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::createMembershipDetail(double balance, double reloadAmount) {
  co_return co_await api().createMembershipDetail(balance, reloadAmount);
}
// Here the detail has to be named, as a card order can have several.
QCoro::Task<CardOrder::Ptr> CardOrderService::setCardDetailQuantity(QString detailId, qint64 quantity) {
  co_return co_await api().setCardDetailQuantity(detailId, quantity);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::setCardDetailPriceOverride(QString detailId, double amount) {
  co_return co_await api().setCardDetailPriceOverride(detailId, amount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::removeExtraneousGiftCardDetails() {
  co_return co_await api().removeExtraneousGiftCardDetails();
}
QCoro::Task<CardOrder::Ptr> CardOrderService::getOrder() { co_return co_await api().getOrder(); }
// The id is needed only to take the lock; unlockOrder below has no parameter and releases whatever
// is held. Keep the two paired, also when the work between them throws.
QCoro::Task<CardOrder::Ptr> CardOrderService::lockOrder(QString cardOrderId) {
  co_return co_await api().lockOrder(cardOrderId);
}
QCoro::Task<bool> CardOrderService::unlockOrder() { co_return co_await api().unlockOrder(); }
QCoro::Task<bool> CardOrderService::voidCardOrder(QString voidBy, QString reason) {
  co_return co_await api().voidCardOrder(voidBy, reason);
}
QCoro::Task<QList<CardOrder::Ptr>> CardOrderService::getGiftCardOrders(DateTime start) {
  co_return co_await api().getGiftCardOrders(start);
}
QCoro::Task<bool> CardOrderService::setCardOrderTips(double tips) { co_return co_await api().setCardOrderTips(tips); }
QCoro::Task<bool> CardOrderService::setCardOrderCashTips(double tips) {
  co_return co_await api().setCardOrderCashTips(tips);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrderCash(double amount) {
  co_return co_await api().payCardOrderCash(amount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrderCitcon(double amount) {
  co_return co_await api().payCardOrderCitcon(amount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrderGiftCard(QString cardNumber, double amount) {
  co_return co_await api().payCardOrderGiftCard(cardNumber, amount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrderHouseComp(QString reason, double amount) {
  co_return co_await api().payCardOrderHouseComp(reason, amount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrder3rdParty(QString accountName, double amount) {
  co_return co_await api().payCardOrder3rdParty(accountName, amount);
}
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrderMembership(qint64 staffId, QString customerId,
                                                                     double amount) {
  co_return co_await api().payCardOrderMembership(staffId, customerId, amount);
}
// Sends the response straight to the store server and writes nothing to the card-approval journal.
// CardOrderApprovals::record is the path that journals an approval before posting it.
QCoro::Task<CardOrder::Ptr> CardOrderService::payCardOrderCreditCard(PaymentResponse response) {
  co_return co_await api().payCardOrderCreditCard(response);
}
// The flag becomes the word the client expects and the value is passed on unscaled: true with 10
// sends "percent" and 10, false with 10 sends "amount" and 10.
QCoro::Task<CardOrder::Ptr> CardOrderService::PayCardOrderCoupon(bool isPercent, double value) {
  const QString type = isPercent ? QStringLiteral("percent") : QStringLiteral("amount");
  co_return co_await api().payCardOrderCoupon(type, value);
}
