#pragma once

#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

namespace kiosk {

// "/order-complete": a card payment is done. Shows the order's number; "done" (or, left alone,
// the timer after 15 s) lets the order go and returns to the kiosk's start. "done" also puts
// the kiosk back in English; the timer keeps the guest's language.
class KioskOrderCompletePage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kDismissMs = 15000;
  static inline const QString kDismissLog = QStringLiteral("dismiss on order complete page after 15 seconds");

  explicit KioskOrderCompletePage(QWidget* parent = nullptr);
  ~KioskOrderCompletePage() override;

  bool timerActive() const { return _timer.isActive(); }

 protected:
  void build() override;

 private:
  void _doneClick();
  TimerHandle _timer;
};

// "/cash-complete": the guest pays at the counter. Shows the amount to pay (the total less the
// cash discount last worked out) and the order's number; "done" returns to the kiosk's start
// in English and lets the order go.
class KioskCashOrderCompletePage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kSlipPicture = QStringLiteral("assets/images/slipNumber.png");

  explicit KioskCashOrderCompletePage(QWidget* parent = nullptr);

 protected:
  void build() override;

 private:
  void _doneClick();
};

}  // namespace kiosk
