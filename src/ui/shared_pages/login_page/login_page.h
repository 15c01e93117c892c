#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

#include "ui/runtime/page_base.h"

class Button;
class IconLabel;
class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QPushButton;

// The cloud login page ("/login"): signs the terminal in to the cloud account with a user name
// (or e-mail address) and a password, then replaces itself with the start-up page. "pos" and
// "handpos" use the mobile login, every other mode the kiosk pre-login. The demo account's
// user name and password (settings, see DemoAccount) bypass the cloud in "pos" and "handpos":
// demo mode is turned on and the packaged demo store is loaded. A real sign-in turns demo mode
// off again, so a real store never keeps running on the demo's local data. The page follows the
// design scale and the theme.
class LoginPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kUserNameEmpty = QStringLiteral("UserName can not be null!");
  static inline const QString kPasswordEmpty = QStringLiteral("Password can not be  null!");
  static inline const QString kCheckNetwork = QStringLiteral("Please check your network.");

  explicit LoginPage(QWidget* parent = nullptr);

  QLineEdit* userNameField() const { return _user; }
  QLineEdit* passwordField() const { return _password; }

  // "Log In": validates both fields, then signs in (see the class comment). The mobile login
  // and the kiosk pre-login run on after this returns.
  void logIn();

  // What the close button does: ends the program with exit code 0 (tests replace it).
  using QuitAction = std::function<void(int exitCode)>;
  static void setQuitAction(QuitAction action);

 private:
  bool _validate();
  QCoro::Task<> _mobileLogin(QString userName, QString password);
  QCoro::Task<> _kioskLogin(QString userName, QString password);
  void _openStartUp();

  QWidget* _content = nullptr;
  QPushButton* _hideKeyboard = nullptr;
  QLabel* _title = nullptr;
  QLabel* _subtitle = nullptr;
  QLineEdit* _user = nullptr;
  QLineEdit* _password = nullptr;
  QAction* _userIcon = nullptr;
  QAction* _passwordIcon = nullptr;
  QLabel* _userError = nullptr;
  QLabel* _passwordError = nullptr;
  Button* _logIn = nullptr;
  QWidget* _footer = nullptr;
  IconLabel* _logo = nullptr;
  QLabel* _powered = nullptr;
  QLabel* _version = nullptr;
  QPushButton* _close = nullptr;
  bool _leaving = false;

 protected:
  void build() override;
  void restyle() override;
  void resizeEvent(QResizeEvent* event) override;
};
