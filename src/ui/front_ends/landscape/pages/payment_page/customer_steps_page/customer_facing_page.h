#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_step.h"
#include "utils/async/clock.h"
#include "ui/runtime/page_base.h"

#include <functional>

class Button;

namespace landscape {

// The route "/customer-facing": the cashier's screen handed to the guest for one card payment
// of `paymentAmount` (tip not included). Six steps on a pager that only the steps move: tip and
// charge, processing, signature, receipt choice, contact entry and thank-you. The route answers
// true when the thank-you step closes it and false when the tip step is cancelled with a staff
// passcode. Each step is made when the pager shows it and discarded when it leaves it. The
// order on screen is the only lasting effect: an approved charge is recorded on it before the
// flow moves on.
//
// A new language, scale or theme never makes the step on screen again: its look is set anew on
// the widgets it keeps, so a card sale the step runs goes on (and is charged once), and what the
// guest chose or wrote stays.
class CustomerFacingPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kSlideMs = 500;

  explicit CustomerFacingPage(double paymentAmount, QWidget* parent = nullptr);

  CustomerFacingFlow* flow() const { return _flow; }
  QWidget* currentStep() const { return _step; }
  // Whether `paymentAmount` differs from the balance of the order on screen.
  static bool isPartialPayment(double paymentAmount);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The step on screen takes the new language and scale in place (its look, never a new step).
  void build() override;
  void restyle() override;

 private:
  void _show(bool slide);
  QWidget* _makeStep(int step);
  void _close(bool result);

  CustomerFacingFlow* _flow = nullptr;
  QPointer<QWidget> _step;
  bool _closed = false;
};

// The white top bar of every step: the title centred in the primary colour, a line of the
// given colour along its bottom edge, no back button.
class CustomerFacingPageHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 70;
  // `lineColor` is read each time the header paints, so the line follows the theme.
  CustomerFacingPageHeader(const QString& title, std::function<QColor()> lineColor, QWidget* parent = nullptr);
  // The tertiary colour of the theme, or its secondary colour when it has none.
  static QColor tertiaryLine();
  static QColor primaryLine();
  // The height and the title's text size of the current scale.
  void relayout();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<QColor()> _line;
  QLabel* _title = nullptr;
};

// A step: the header above, the body below at the full width. With a look, the header's
// lengths join it.
QWidget* customerFacingStep(QWidget* parent, const QString& key, const QString& title, std::function<QColor()> line,
                            QWidget*& body, StepLook* look = nullptr);

// A step's bottom buttons at their common size: Cancel white with the primary outline and text,
// Done filled with the primary colour. With a look, their size joins it.
Button* customerFacingCancelButton(const QString& key, std::function<void()> onPressed, QWidget* parent,
                                   StepLook* look = nullptr);
Button* customerFacingDoneButton(const QString& key, std::function<void()> onPressed, QWidget* parent,
                                 StepLook* look = nullptr);

// The processing step: a progress indicator only. Shown with a charge reference it has not
// charged yet, it charges the card once (onPayment), records the approval on the order and goes
// on to the signature; a failed charge goes back to the tip step with the reason.
class PaymentLoadingPage : public CustomerStep {
  Q_OBJECT
 public:
  explicit PaymentLoadingPage(CustomerFacingFlow* flow, QWidget* parent = nullptr);
  QCoro::Task<> onPayment();

 private:
  QPointer<CustomerFacingFlow> _flow;
};

// The thank-you step: the address the receipt went to, the order number, a smile and
// "THANK YOU!"; 3 seconds after it is first shown it closes the route with true.
class CompletePage : public CustomerStep {
  Q_OBJECT
 public:
  static constexpr qint64 kDismissMs = 3000;
  static inline const QString kDismissLog = QStringLiteral("dismiss on thank you page after 3 seconds");
  explicit CompletePage(CustomerFacingFlow* flow, QWidget* parent = nullptr);
  static QString returnText(const std::optional<QString>& sentTo);

 private:
  QPointer<CustomerFacingFlow> _flow;
  TimerHandle _timer;
};

}  // namespace landscape
