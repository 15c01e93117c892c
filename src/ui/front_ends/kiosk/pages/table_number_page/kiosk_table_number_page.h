#pragma once

#include <QString>

#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_pages/guest/tracker_number.h"

class GuardedAction;
class QLabel;
struct VirtualNumberKey;

namespace kiosk {

// "/tracking-number": a dine-in guest types the number of the table tracker they took, on the
// number pad only (digits, at most five). Confirm stores it on the order (an empty number skips
// that) and goes on to payment as the cart's checkout does: the payment choice, the tip page of a
// card payment, or, with card payments off on this terminal, cash at the counter.
class KioskTableNumberPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kMaxDigits = guest::TrackerNumber::kMaxDigits;

  explicit KioskTableNumberPage(QWidget* parent = nullptr);

  const QString& number() const { return _number.text(); }
  void onKey(const VirtualNumberKey& key);
  GuardedAction* confirmAction() const { return _confirm; }

 protected:
  void build() override;

 private:
  void _showNumber();
  guest::TrackerNumber _number;
  PayRoad _road = PayRoad::choice;  // where confirm goes on to
  QLabel* _field = nullptr;
  GuardedAction* _confirm = nullptr;
};

}  // namespace kiosk
