#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_mobile.h"

class GuardedAction;

namespace tablet {

// A member's id has come (from the QR code or the phone code): the sign-in it came by starts
// `delayMs` after the last id within that time (the two run through their guarded actions, once
// at a time). A QR code raises the QR sign-in flag at once; a QR sign-in that cannot start while
// neither runs lowers it again.
void startMemberSignIn(QObject* owner, const QString& tag, qint64 delayMs, bool isQRCode, QPointer<GuardedAction> login,
                       QPointer<GuardedAction> qrLogin);

// The member sign-in frame: the QR-code and phone tabs (it opens on the QR code), the view of
// the tab, and the footer with the sign-up link and, when the host allows it, skip. Changing
// the tab makes its view anew.
class MembershipLogin : public QWidget {
  Q_OBJECT
 public:
  MembershipLogin(std::function<void()> toSignUp, MemberLogin onLogin, std::function<void()> onSkip,
                  QWidget* parent = nullptr);
  QString tab() const { return _tab; }
  void selectTab(const QString& tab);

 private:
  void _build();
  std::function<void()> _toSignUp;
  MemberLogin _onLogin;
  std::function<void()> _onSkip;
  QString _tab = QStringLiteral("QRCode");
};

// Switches between the sign-in frame and the sign-up form; each starts fresh on every switch.
class MembershipAuth : public QWidget {
  Q_OBJECT
 public:
  MembershipAuth(MemberLogin onLogin, std::function<void()> onSkip, bool isLogin = true, bool avoidKeyboard = false,
                 bool showFieldBorder = false, QWidget* parent = nullptr);
  bool isLogin() const { return _isLogin; }
  void setIsLogin(bool isLogin);

 private:
  void _build();
  MemberLogin _onLogin;
  std::function<void()> _onSkip;
  bool _isLogin = true;
  bool _avoidKeyboard = false;
  bool _showFieldBorder = false;
};

}  // namespace tablet
