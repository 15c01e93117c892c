#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "services/cloud_service/cloud_service.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_mobile.h"

class ActionAnswer;
class GuardedAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tablet {

// The member sign-up form of the branded tablet: phone (digits, checked against the customer
// cloud as the guest types), first and last name, and optionally e-mail, birthday (from a
// calendar) and referral code. Sign up checks the fields, registers the member in the customer
// cloud and hands the new customer id to the host's sign-in; Back returns to the sign-in frame.
class MembershipSignUp : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kPhoneTag = QStringLiteral("phoneVerify");
  static constexpr qint64 kPhoneDebounceMs = 500;

  // With `avoidKeyboard` the form keeps its fields above the on-screen keyboard: the part of
  // the form the keyboard covers is left out of its scrolling area, and the field being typed
  // in is scrolled into view.
  MembershipSignUp(std::function<void()> onBack, MemberLogin onLogin, bool showFieldBorder = false,
                   bool avoidKeyboard = false, QWidget* parent = nullptr);
  ~MembershipSignUp() override;

  // Whether an e-mail text passes the form's pattern (the empty text passes).
  static bool emailAccepted(const QString& email);
  // The calendar's first day (120 years before `today`) and its last, the day it opens on (18
  // years before `today`).
  static QDate earliestBirthday(const QDate& today);
  static QDate latestBirthday(const QDate& today);

  // Checks the fields; the messages show under them. True when all pass.
  bool validate();
  // The form as it is sent.
  CloudService::SelfOrderSignUp save() const;
  std::optional<bool> phoneTaken() const { return _taken; }
  void setBirthday(std::optional<QDate> day);
  GuardedAction* signUpAction() const { return _signUp; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<ActionAnswer> _onSignUp();
  void _phoneChanged(const QString& text);
  void _pickBirthday();
  void _showBirthday();
  void _followKeyboard();

  std::function<void()> _onBack;
  MemberLogin _onLogin;
  std::optional<bool> _taken;
  quint64 _lookup = 0;
  std::optional<QDate> _birthday;
  QMap<QString, QPointer<QLineEdit>> _fields;
  QMap<QString, QPointer<QLabel>> _errors;
  QMap<QString, bool> _touched;
  QPointer<QWidget> _clearBirthday;
  GuardedAction* _signUp = nullptr;
  QScrollArea* _scroll = nullptr;
  QVBoxLayout* _outer = nullptr;
};

}  // namespace tablet
