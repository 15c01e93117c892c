#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_step.h"

class Button;
class SignaturePad;

namespace landscape {

class CustomerFacingFlow;

// The signing panel: the pad on a line to sign on, with a clear glyph. The pad grows into view
// half a second after the panel is shown.
class SignatureWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 824;
  static constexpr int kHeight = 210;
  static constexpr int kGrowDelayMs = 500;
  static constexpr int kGrowMs = 500;
  // The panel's lengths join `look`; the pad keeps its strokes through a new scale.
  SignatureWidget(SignaturePad* pad, StepLook& look, QWidget* parent = nullptr);
};

// The signature step: after an approved charge the guest signs and presses Done; the signature
// goes to the store server as a PNG attached to the card transaction (kept and sent again when
// the upload fails) and the flow moves on to the receipt choice, or to the thank-you step for a
// part payment.
class SignaturePage : public CustomerStep {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("signature");
  static constexpr qint64 kDebounceMs = 200;

  explicit SignaturePage(CustomerFacingFlow* flow, QWidget* parent = nullptr);
  SignaturePad* pad() const { return _pad; }
  bool isEmpty() const { return _empty; }
  void _onDone();

 private:
  void _restyleDone();

  QPointer<CustomerFacingFlow> _flow;
  SignaturePad* _pad = nullptr;
  Button* _done = nullptr;
  bool _empty = true;
};

}  // namespace landscape
