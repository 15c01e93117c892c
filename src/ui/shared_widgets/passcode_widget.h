#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <QCoro/QCoroTask>

class QLineEdit;
class QPushButton;

// The full-size numeric passcode pad of the hand-held front end. As the
// sign-in screen ("/passcode", returnsPasscode off) Enter signs the staff
// member in and opens "/main"; inside a dialog (on) Enter closes the dialog
// with the entered text and the caller judges it.
class PasscodeWidget : public QWidget {
  Q_OBJECT
 public:
  // Signs in with a passcode: true when exactly one staff member has it.
  using LoginStaff = std::function<QCoro::Task<bool>(QString passcode)>;
  // The sign-in the screen use asks; set by the staff service at start-up.
  static void setLoginStaff(LoginStaff login);

  explicit PasscodeWidget(bool returnsPasscode = false, QWidget* parent = nullptr);

  bool returnsPasscode() const { return _returnsPasscode; }
  QString enteredText() const { return _entered; }

  void pressDigit(const QString& digit);
  void backspace();
  QCoro::Task<> enter();

 private:
  void _showEntered();
  QPushButton* _digitKey(const QString& digit, int size);

  bool _returnsPasscode;
  QString _entered;
  QLineEdit* _field = nullptr;
  QPushButton* _enter = nullptr;
};
