#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "utils/async/clock.h"

class ActionAnswer;
class GuardedAction;
class QLabel;
class QLineEdit;

namespace tablet {

// The sign-in action of the member views: a customer id, and whether it came by QR code.
using MemberLogin = std::function<void(const QString& customerId, bool isQRCode)>;

// The phone fields of the member views: digits only, shown as xxx-xxx-xxxx, ten digits at most.
namespace PhoneInput {
QString format(const QString& typed);
// The number that is sent anywhere: the digits alone.
QString digits(const QString& text);
// Makes a field keep to the rule above as the guest types.
void apply(QLineEdit* field);
// The masked number of the code hint: "******" and the last four digits.
QString masked(const QString& digits);
}  // namespace PhoneInput

// The count-down of the resend window: nothing once the window has ended, else the seconds
// left, ticking each second on the Clock; it follows the app-wide window end.
class MembershipLoginCountDown : public QWidget {
  Q_OBJECT
 public:
  explicit MembershipLoginCountDown(QWidget* parent = nullptr);
  ~MembershipLoginCountDown() override;
  int secondsLeft() const { return _seconds; }
  bool hasEnded() const { return _ended; }

 private:
  void _startCountDown();
  void _show();
  bool _ended = true;
  int _seconds = 0;
  TimerHandle _tick;
  QLabel* _text = nullptr;
};

// The phone-code view of the member sign-in: the number (the customer cloud must know it and
// the member terms be accepted), then the code the back-end sent to it; a verified code signs
// the member in by their customer id. The resend window only drives the count-down. Neither the
// number nor the code nor the token is ever logged.
class MembershipLoginMobile : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kPhoneTag = QStringLiteral("phoneVerify");
  static constexpr qint64 kPhoneDebounceMs = 1000;

  explicit MembershipLoginMobile(MemberLogin onLogin, QWidget* parent = nullptr);
  ~MembershipLoginMobile() override;

  int step() const { return _step; }
  std::optional<bool> registered() const { return _registered; }
  bool agreed() const { return _agreed; }
  GuardedAction* sendAction() const { return _send; }

  // The member terms document (POS_MEMBER_TERMS_URL; none when unset).
  static QString termsUrl();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _build();
  void _refresh();
  void _phoneChanged();
  QCoro::Task<ActionAnswer> _onSendVerifyRequest(std::optional<QString> code, bool resend);
  void _onResend();

  MemberLogin _onLogin;
  QString _phone;
  QString _code;
  std::optional<bool> _registered;
  bool _agreed = false;
  int _step = 0;
  bool _resend = false;  // the run under way is a resend
  quint64 _lookup = 0;   // the number of the newest phone look-up
  QPointer<QLineEdit> _field;
  QPointer<QWidget> _below;
  QPointer<QWidget> _actions;
  GuardedAction* _send = nullptr;
};

}  // namespace tablet
