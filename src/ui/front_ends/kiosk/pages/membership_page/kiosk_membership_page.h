#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "models/customer/member.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QLabel;
class QLineEdit;
struct TextControllerHolder;
struct VirtualNumberKey;

namespace kiosk {

// "/membership": before the order is made, a guest joins the store's loyalty program (first and
// last name, phone, e-mail if they like), signs in with their phone, or skips; each ends by
// making the order of the type the page was given (for the member found or signed up) and
// opening the menu. Text is typed on the kiosk's own pads: the number pad for the phone, the
// on-screen keyboard for the other fields. The form is checked only when it is sent; the submit
// button runs once 200 ms after the last tap. No phone number, e-mail or customer record is
// ever logged.
class KioskMembershipPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("confirm");
  static constexpr qint64 kDebounceMs = 200;
  static inline const QString kNotFound = QStringLiteral("Phone number not found");

  explicit KioskMembershipPage(QString orderType, QWidget* parent = nullptr);

  const QString& orderType() const { return _orderType; }
  bool isJoinMode() const { return _joinMode; }
  bool isInputActive() const { return _inputActive; }
  bool isPhoneInput() const { return _phoneInput; }
  std::optional<bool> isPhoneExisted() const { return _phoneExisted; }
  QString phone() const;

  // The number pad's keys, written into the phone field.
  void onNumberClick(const VirtualNumberKey& key);
  // Checks the fields of the current mode; true when they pass (the errors show otherwise).
  bool validate();
  // The fields of the current mode as a member (the phone without its dashes).
  Member save() const;
  // E-mail as the form accepts it (empty passes).
  static bool emailAccepted(const QString& email);

 protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _inputOnTap(QLineEdit* field);
  void _submitClick();
  void _backClick();
  void _setError(QLabel* label, const QString& key);
  QCoro::Task<ActionAnswer> _signIn();
  QCoro::Task<ActionAnswer> _signUp();

  QString _orderType;
  bool _joinMode = true;
  bool _inputActive = false;
  bool _phoneInput = false;
  std::optional<bool> _phoneExisted;
  // The texts live here, so that a new build (a change of mode or language) keeps them.
  QString _first, _last, _phone, _email;
  QString _active = QStringLiteral("first");  // the field the keyboard types into
  std::shared_ptr<TextControllerHolder> _holder;
  QPointer<QLineEdit> _firstField, _lastField, _phoneField, _emailField;
  QPointer<QLabel> _firstError, _lastError, _phoneError, _emailError;
  GuardedAction* _submit = nullptr;
  GuardedAction* _skip = nullptr;
};

}  // namespace kiosk
