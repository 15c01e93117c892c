#pragma once

#include "ui/runtime/page_base.h"

class GuardedAction;
class SignaturePad;

namespace kiosk {

// "/signature": after the card was approved the guest signs on the screen; "confirm" records
// the card payment on the store server, uploads the signature (the strokes alone, cut to their
// bounds, as a Base64 PNG) for the recorded transaction and goes on to the receipt choice.
// When the payment cannot be recorded the order prints and the guest is sent to the cashier;
// the approval stays in the card-approval journal, which sends it again.
class KioskSignaturePage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qreal kPenWidth = 6.0;
  // How long the word asking for a signature shows over an empty pad.
  static constexpr int kSignNameToastMs = 3000;

  explicit KioskSignaturePage(double tipAmount, QWidget* parent = nullptr);

  SignaturePad* pad() const { return _pad; }
  GuardedAction* confirmAction() const { return _confirm; }

 protected:
  void build() override;

 private:
  QCoro::Task<> _notRecorded();

  double _tip = 0;
  SignaturePad* _pad = nullptr;
  GuardedAction* _confirm = nullptr;
  bool _failed = false;
  bool _kitchenRefused = false;  // paid, and the kitchen did not take the order
};

}  // namespace kiosk
