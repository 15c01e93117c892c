#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "models/store/payment/payment_response.h"
#include "platform/app_theme.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/signature_pad.h"

class QVBoxLayout;

namespace presentation {

// The presentation display's card page: the customer picks a tip (a tile, a custom amount on
// the pad or none), pays on the store's card terminal and signs when the route data asks for
// a signature. Steps: 0 tip and pay, 1 signature, 2 done (an empty page that waits for the
// next route message). A further "creditCard" message gives the page new route data and keeps
// its state.
//
// An approved sale is recorded with the store server before the page moves on. When the
// recording fails, the page says so and keeps the approval: the next "Pay" records that
// approval again and never charges the card a second time; on the signature step "Done" can be
// pressed again. The payment service reports the unrecorded sale on the store server's error
// log. A sale the terminal did not confirm is never told as a decline and never followed by a
// second sale from this page: the guest is asked to wait for staff.
class SecondaryScreenCreditCardPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kCustomTipTag = QStringLiteral("customTip");
  static inline const QString kCancelTag = QStringLiteral("cancel");
  static inline const QString kPayTag = QStringLiteral("payCreditCard");
  static inline const QString kDoneTag = QStringLiteral("doneSignature");
  static constexpr qint64 kButtonDebounceMs = 300;
  static constexpr qint64 kDoneDebounceMs = 500;
  static constexpr int kAlertedFailures = 2;
  static constexpr qreal kPenWidth = 5;
  static constexpr int kGrowDelayMs = 500;
  static constexpr int kGrowMs = 500;

  // The display's theme is the one its shell holds.
  SecondaryScreenCreditCardPage(SecondaryScreenPaymentData data, AppTheme theme, QWidget* parent = nullptr);

  // A further route message for this page: new data, same state.
  void setData(SecondaryScreenPaymentData data);
  const SecondaryScreenPaymentData& data() const { return _data; }
  void setTheme(const AppTheme& theme);

  int step() const { return _step; }
  std::optional<double> tip() const { return _tip; }
  bool customSelected() const { return _customSelected; }
  std::optional<double> customAmount() const { return _customAmount; }
  int failureCount() const { return _failures; }
  PaymentResponse::Ptr terminalResponse() const { return _response; }
  // An approved sale the store server has not recorded yet.
  bool holdsUnrecordedApproval() const { return _unrecorded; }
  // A sale the terminal did not confirm: the card may have been charged, so "Pay" charges no
  // more on this page and says to wait for staff.
  bool holdsUnconfirmedSale() const { return _unconfirmed; }
  SignaturePad* signaturePad() const { return _pad; }
  QString title() const;

  // The step's actions, as the page's buttons run them once their debounce ends.
  void onTipSelect(double amount);
  void onNoTip();
  QCoro::Task<> onCustomTips();
  QCoro::Task<> pay();
  QCoro::Task<> onDone();
  void cancel();

  // The starting tip: the amount of the one choice marked default; none when no choice or
  // more than one is.
  static std::optional<double> defaultTip(const SecondaryScreenPaymentData& data);
  // The totals shown: the tip view adds the surcharge only when the store asks for one, the
  // signature view whenever there is one.
  double tipViewTotal() const;
  double signatureViewTotal() const;

 protected:
  void build() override;

 private:
  void _buildTips(QVBoxLayout* column);
  void _buildPayFooter(QVBoxLayout* column);
  void _buildSignature(QVBoxLayout* column);
  void _buildSignatureFooter(QVBoxLayout* column);
  void _setStep(int step);
  void _changed();
  void _log(const QString& text) const;
  void _showErrorAlert(const QString& message);
  // Records the kept approval; true when the store server holds it.
  QCoro::Task<bool> _record(std::optional<QString> signature);

  SecondaryScreenPaymentData _data;
  AppTheme _theme;
  std::optional<double> _tip;
  int _step = 0;
  PaymentResponse::Ptr _response;
  // The card journal's reference of the sale that gave _response; empty for an offline payment.
  QString _saleReference;
  bool _unrecorded = false;
  bool _unconfirmed = false;
  bool _customSelected = false;
  std::optional<double> _customAmount;
  int _failures = 0;
  bool _busy = false;
  bool _buildQueued = false;
  QPointer<SignaturePad> _pad;
  QPointer<QWidget> _content;
};

}  // namespace presentation
