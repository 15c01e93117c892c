#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include "ui/runtime/page_base.h"
#include "ui/shared_pages/guest/tracker_number.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLineEdit;

namespace tablet {

// "/tracking-number": a dine-in guest keys in the number of the table tracker they took (up to
// five digits on the page's own pad); Confirm stores it on the order (when there is one) and
// goes on to payment: "/payment" when the store takes cash and the tablet takes cards, the cash
// payment at the counter when the tablet takes no cards, "/cc-payment" when the store takes no
// cash. A number the store does not take leaves the order's number as it was and the page goes
// on; a cash payment the store does not take is shown as a refusal and the page stays (the
// counter card only follows an order that was sent or held).
class TabletOrderTrackingNumberPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kMaxDigits = guest::TrackerNumber::kMaxDigits;
  static constexpr int kFieldLimit = 11;

  explicit TabletOrderTrackingNumberPage(QWidget* parent = nullptr);

  const QString& number() const { return _number.text(); }
  GuardedAction* action() const { return _action; }
  // A key of the pad: a digit ("0" … "9") or "backspace".
  void keyPressed(const QString& key);

 protected:
  void build() override;

 private:
  enum class Road { payment, card, cash };
  QCoro::Task<ActionAnswer> _confirm(GuardedRun& run);

  guest::TrackerNumber _number;
  Road _road = Road::payment;
  QPointer<QLineEdit> _field;
  GuardedAction* _action = nullptr;
};

}  // namespace tablet
