#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"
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
  // The page's ground; each step follows the language, the scale and the theme itself and keeps
  // what the guest entered.
  void build() override;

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
  CustomerFacingPageHeader(const QString& title, QColor lineColor, QWidget* parent = nullptr);
  // The tertiary colour of the theme, or its secondary colour when it has none.
  static QColor tertiaryLine();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _line;
};

// A step: the header above, the body below at the full width.
QWidget* customerFacingStep(QWidget* parent, const QString& key, const QString& title, QColor line, QWidget*& body);

// A step's bottom buttons at their common size: Cancel white with the primary outline and text,
// Done filled with the primary colour.
Button* customerFacingCancelButton(const QString& key, std::function<void()> onPressed, QWidget* parent);
Button* customerFacingDoneButton(const QString& key, std::function<void()> onPressed, QWidget* parent);

// The processing step: a progress indicator only. Shown with a charge reference it has not
// charged yet, it charges the card once (onPayment), records the approval on the order and goes
// on to the signature; a failed charge goes back to the tip step with the reason.
class PaymentLoadingPage : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentLoadingPage(CustomerFacingFlow* flow, QWidget* parent = nullptr);
  QCoro::Task<> onPayment();

 private:
  QPointer<CustomerFacingFlow> _flow;
};

// The thank-you step: the address the receipt went to, the order number, a smile and
// "THANK YOU!"; 3 seconds after it is first shown it closes the route with true.
class CompletePage : public QWidget {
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
