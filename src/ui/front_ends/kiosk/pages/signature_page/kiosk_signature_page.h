#pragma once

#include "ui/shared_pages/guest/signature_page.h"

namespace kiosk {

// "/signature": after the card was approved the guest signs on the screen; "confirm" records
// the card payment on the store server, uploads the signature (the strokes alone, cut to their
// bounds, as a Base64 PNG) for the recorded transaction and goes on to the receipt choice.
// When the payment cannot be recorded the order prints and the guest is sent to the cashier;
// the approval stays in the card-approval journal, which sends it again. While the confirmation
// runs, and after it failed, a progress ring stands in the confirm button's place.
class KioskSignaturePage : public guest::SignaturePage {
  Q_OBJECT
 public:
  static constexpr qreal kPenWidth = 6.0;
  // How long the word asking for a signature shows over an empty pad.
  static constexpr int kSignNameToastMs = 3000;

  explicit KioskSignaturePage(double tipAmount, QWidget* parent = nullptr);
};

}  // namespace kiosk
