#pragma once

#include <QLineEdit>
#include <QString>

#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class QLabel;

namespace kiosk {

// The page's hidden input: it holds the keyboard focus, so that what a hardware keyboard or a
// scanner acting as one types lands here and nowhere else, and it never opens an on-screen
// keyboard. It lies off the page, laid out but never seen. What it holds is not read, shown,
// sent or logged (a wallet's payment code is the guest's), and goes with the page.
class NoKeyboardEditableText : public QLineEdit {
  Q_OBJECT
 public:
  explicit NoKeyboardEditableText(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};

// "/qrcodePay": the guest pays the order's total (with the tip set on the tip page) with a
// wallet app's QR code at the kiosk's scanner. While the page is shown, it asks the store server
// every few seconds whether the order has been paid, one question at a time (the next is asked
// only once the last has been answered) and never after the page has gone. A paid order goes on
// to the receipt choice; a voided order returns the kiosk to its start; a question the store
// cannot answer is said on the page and asked again. When no payment arrives within the wait,
// the guest is told to pay another way and is taken back to the tip page.
class KioskQRCodePaymentPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kPollMs = 3000;
  static constexpr qint64 kWaitMs = 5 * 60 * 1000;
  static inline const QString kAnimation = QStringLiteral("assets/images/qrcPayment.gif");
  static inline const QString kHelpPicture = QStringLiteral("assets/images/qrcHelp.png");

  enum class Outcome { waiting, paid, voided, expired };

  explicit KioskQRCodePaymentPage(QWidget* parent = nullptr);
  ~KioskQRCodePaymentPage() override;

  NoKeyboardEditableText* scanInput() const { return _scan; }
  Outcome outcome() const { return _outcome; }
  bool polling() const { return _polling; }
  bool checkFailed() const { return _checkFailed; }

 protected:
  void build() override;

 private:
  void _helpClick();
  void _schedule();
  QCoro::Task<> _poll();
  void _expired();

  NoKeyboardEditableText* _scan = nullptr;
  QLabel* _status = nullptr;
  QString _orderId;
  TimerHandle _next;
  qint64 _startedMs = 0;
  bool _polling = false;
  bool _checkFailed = false;
  Outcome _outcome = Outcome::waiting;
};

}  // namespace kiosk
