#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

#include "models/order/order.h"
#include "utils/async/state_holder.h"

// What setPromoCode answers: whether the code was applied and the text to show.
struct PromoCodeResult {
  bool result = false;
  QString message;

  bool operator==(const PromoCodeResult&) const = default;
};

// Applies a promotion code to the order the order service holds, and removes it again
// (provider "promotionServiceProvider", kept for the run; no state of its own). The store
// server evaluates the code on the order this terminal holds locked and answers with the
// repriced order, which then becomes the order service's order, is shown on the customer's
// screens and starts a new, empty payment state (paymentNotifierProvider). A refused code
// changes none of the three. UI thread only.
class PromotionService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("promotionServiceProvider");
  static inline const QString kApplied = QStringLiteral("Promotion code applied");

  static void defineProvider();
  static std::shared_ptr<PromotionService> read();

  using StateHolder::StateHolder;

  // The code goes to the store server as the query value "code". Applied: {true, "Promotion
  // code applied"}. Refused: {false, the store server's text, or "Promotion cannot be applied"
  // when the request failed without an answer}. An acceptance whose order does not read
  // raises ApiBodyError, and nothing changes.
  QCoro::Task<PromoCodeResult> setPromoCode(QString code);
  // True once the store server answered with the order without its code. A failure reaches
  // the caller and changes nothing.
  QCoro::Task<bool> removePromoCode();

  // Whether the store takes promotion codes on its self-order devices, as the online-order
  // back-end (FlavorUtils::getCorvaneBaseUrl) answers for the stored company and branch: only a
  // 2xx answer whose body is the JSON value true counts; any other answer or a failed request
  // is false.
  static QCoro::Task<bool> isPromoCodeAvailable();
  // The same in three: taken (true), not taken (a 2xx answer of false), or not known (the
  // back-end could not be asked, answered an error, or gave anything else), so that a screen can
  // tell a guest that codes cannot be taken now instead of hiding the box without a word.
  enum class CodeAvailability { taken, notTaken, unknown };
  static QCoro::Task<CodeAvailability> promoCodeAvailability();

  // The order on the second screen and the customer-facing window.
  static void showOrderInSecondaryScreen(const Order::Ptr& order);

 private:
  // The order service's order, the customer's screens and the payment state, in this order.
  static void _publish(const Order::Ptr& order);
};
