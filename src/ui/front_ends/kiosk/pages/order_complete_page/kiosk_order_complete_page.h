#pragma once

#include "ui/shared_pages/guest/closing_page.h"

namespace kiosk {

// "/order-complete": a card payment is done. Shows the order's number; "done" (or, left alone,
// the timer after 15 s) lets the order go and returns to the kiosk's start. "done" also puts
// the kiosk back in English; the timer keeps the guest's language.
class KioskOrderCompletePage : public guest::ClosingPage {
  Q_OBJECT
 public:
  static constexpr qint64 kDismissMs = 15000;
  static inline const QString kDismissLog = QStringLiteral("dismiss on order complete page after 15 seconds");

  explicit KioskOrderCompletePage(QWidget* parent = nullptr);

  bool timerActive() const { return returnPending(); }
};

// "/cash-complete": the guest pays at the counter. Shows the amount to pay (the total less the
// cash discount last worked out) and the order's number; "done" returns to the kiosk's start
// in English and lets the order go.
class KioskCashOrderCompletePage : public guest::ClosingPage {
  Q_OBJECT
 public:
  static inline const QString kSlipPicture = QStringLiteral("assets/images/slipNumber.png");

  explicit KioskCashOrderCompletePage(QWidget* parent = nullptr);
};

}  // namespace kiosk
