#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "platform/app_theme.h"
#include "services/secondary_screen_service/customer_display_payment.h"

class Button;
class QLabel;
class SignaturePad;
class SecondaryScreenSecondaryHeader;

// One suggestion of the tip step: a square of a fifth of the screen's height (0.185), filled in
// the primary colour with white text when chosen, light grey with black text otherwise; a
// percentage over its amount, or the amount alone.
class CFDTipSuggestionButton : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kSide = 0.185;
  CFDTipSuggestionButton(std::function<void()> onPressed, bool selected, std::optional<double> percentage, double amount,
                         const AppTheme& theme, QWidget* parent = nullptr);
  bool isSelected() const { return _selected; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> _onPressed;
  bool _selected;
  AppTheme _theme;
};

// The tip step: "Total: " with the total and the tip, the suggestions, the custom tip box,
// "No Tip", and Cancel and Pay.
class CustomerFacingDisplayTipSelectionContent : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(double)> onTip;
    std::function<void()> onCustom;
    std::function<void()> onCancel;
    std::function<void()> onPay;
  };
  CustomerFacingDisplayTipSelectionContent(double tip, double total, double subtotal, double tax,
                                           QList<CustomerDisplayTip> suggestions, Actions actions, const AppTheme& theme,
                                           QWidget* parent = nullptr);
  // "Custom", or the tip's money text when it is above 0 and no suggestion is chosen.
  static QString customText(double tip, const QList<CustomerDisplayTip>& suggestions);
};

// The signature step: "Total: " with the amount, "SIGN HERE", the pad on a light-grey panel with
// a black line under it and a clear glyph, the agreement line and Done. Done on an empty pad
// shows "Please sign your name"; otherwise it hands the drawing on as Base64 PNG text.
class CustomerFacingDisplaySignatureContent : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kAgreement =
      QStringLiteral("I agree to pay the above total amount according to card issuer agreement");
  static inline const QString kSignName = QStringLiteral("Please sign your name");
  static constexpr int kGrowMs = 300;
  CustomerFacingDisplaySignatureContent(double amount, std::function<void(QString)> onSignature, const AppTheme& theme,
                                        QWidget* parent = nullptr);
  SignaturePad* pad() const { return _pad; }
  void done();

 private:
  std::function<void(QString)> _onSignature;
  SignaturePad* _pad = nullptr;
};

// The thank-you step: the print note, the order number, the smile and the thanks.
class CustomerFacingDisplayThankYouContent : public QWidget {
  Q_OBJECT
 public:
  CustomerFacingDisplayThankYouContent(const QString& orderNumber, const AppTheme& theme, QWidget* parent = nullptr);
};

// The card payment the customer takes over: the steps of CustomerDisplayPayment drawn under
// the secondary header, the tip chosen, the card charged at the terminal (behind the card
// prompt), the signature taken and the payment recorded. The step state lives with the page; a
// repeated hand-over gives it the new order and keeps the rest.
class CustomerFacingDisplaySecondaryPage : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kPayTag = QStringLiteral("cfdPay");
  static inline const QString kCancelTag = QStringLiteral("cfdCancel");
  static inline const QString kNoTipTag = QStringLiteral("cfdNoTip");
  static inline const QString kCustomTag = QStringLiteral("cfdCustomTip");
  static inline const QString kSignatureTag = QStringLiteral("cfdSignatureDone");
  static constexpr qint64 kDebounceMs = 300;
  static constexpr qint64 kSignatureDebounceMs = 500;

  CustomerFacingDisplaySecondaryPage(Order order, const AppTheme& theme, QWidget* parent = nullptr);
  ~CustomerFacingDisplaySecondaryPage() override;

  CustomerDisplayPayment* payment() const { return _payment; }
  void setOrder(Order order);
  QString title() const;
  QWidget* body() const { return _body; }

  QCoro::Task<> _handleTipSelection();
  QCoro::Task<> _handleSwipeCard();
  // One sale; true when the terminal approved it (or an approval is held).
  QCoro::Task<bool> _doCCPayment(bool doShowDialog = true);
  QCoro::Task<> _handleSignature(QString signature);
  QCoro::Task<bool> _finalizePayment(std::optional<QString> signature = std::nullopt);
  QCoro::Task<> _customTip();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _draw();
  QString _getHeader() const;
  QWidget* _getBody();
  QCoro::Task<> _showAlert(QString message);

  AppTheme _theme;
  CustomerDisplayPayment* _payment = nullptr;
  SecondaryScreenSecondaryHeader* _header = nullptr;
  QPointer<QWidget> _body;
  bool _swipeStarted = false;
  bool _busy = false;
};
