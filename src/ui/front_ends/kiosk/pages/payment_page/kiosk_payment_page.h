#pragma once

#include <QString>

#include <optional>

#include "models/order/order.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/runtime/page_base.h"

class GuardedAction;

namespace kiosk {

// The card-surcharge or cash-discount line: the label, ": " and the amount as currency.
class KioskPaymentPageDiscountCharge : public QWidget {
  Q_OBJECT
 public:
  explicit KioskPaymentPageDiscountCharge(const SurchargeDiscountResponse& response, QWidget* parent = nullptr);
  QString text() const;

 private:
  class QLabel* _label = nullptr;
};

// "/payment": the guest pays by card, in cash at the counter or by QR code. Each tile first
// locks and reads the order again (OrderSession, as the check-out does): an order the store gave
// to another terminal meanwhile is not paid here, and the guest is told. The adjustment
// (surcharge or discount) is worked out once, shortly after the page opens; until then the
// choices are not shown. Cash sends the order on (kitchen or hold) and leads to the
// cash-complete page; when that fails the order prints and a dialog sends the guest to the
// counter.
class KioskPaymentPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr char32_t kCardGlyph = 62383;
  static constexpr char32_t kCashGlyph = 62382;
  static constexpr qint64 kAdjustDelayMs = 10;
  static inline const QString kQrPicture = QStringLiteral("assets/images/citconVenmo.png");

  explicit KioskPaymentPage(QWidget* parent = nullptr);

  bool adjusted() const { return _adjustment.has_value(); }
  GuardedAction* cashAction() const { return _cash; }
  // The card and QR tiles: the order locked and read again first (another terminal may have
  // taken it since the check-out), then the tip page of that way to pay.
  GuardedAction* payAction() const { return _pay; }

 protected:
  void build() override;

 private:
  QWidget* _selections(const Order& order, const SurchargeDiscountAmount& amounts);
  void _creditCardClick();
  void qrcodeClick();
  void _cashPaymentFailed(Order order);

  std::optional<SurchargeDiscountResponse> _adjustment;
  GuardedAction* _cash = nullptr;
  bool _cashDone = false;
  GuardedAction* _pay = nullptr;
  QString _payType;  // the tip page's way to pay, for the tile tapped
};

}  // namespace kiosk
