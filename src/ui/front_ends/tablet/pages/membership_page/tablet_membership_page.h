#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

#include "models/store/order/create_order_request.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class ActionAnswer;
class ClockTween;
class GuardedAction;
class GuardedRun;
class QLabel;
class QLineEdit;

namespace tablet {

// "/membership": before the menu, a self-order guest joins the store's rewards (first and last
// name, phone, an optional e-mail), signs in with a phone number, or skips. Each way makes the
// guest's order of the page's type (joining and signing in with the customer on it) and opens
// "/menu"; the customer cloud answers over HTTPS. The form is checked only on the main button.
// While the phone is typed, a check 500 ms after the last change asks the cloud whether the number
// is known, and joining with a known number is refused under the field (signing in ignores the
// check). The cloud's refusals and a cloud out of reach are shown and the page stays. The back
// glyph starts the tablet again; the back gesture does nothing. No phone number, e-mail or
// customer record goes into a log line.
class TabletOrderMembershipPage : public PageBase {
  Q_OBJECT
 public:
  enum class Mode { createAccount, signIn };
  static inline const QString kPhoneCheckTag = QStringLiteral("phoneVerify");
  static constexpr qint64 kPhoneCheckMs = 500;
  static inline const QString kPicture = QStringLiteral("assets/images/loyalty.png");
  // The picture grows from nothing to its full side once the page has been up this long.
  static constexpr qint64 kPictureDelayMs = 500;
  static constexpr qint64 kPictureGrowMs = 1000;

  explicit TabletOrderMembershipPage(QString orderType, QWidget* parent = nullptr);

  const QString& orderType() const { return _orderType; }
  Mode mode() const { return _mode; }
  std::optional<bool> phoneExists() const { return _phoneExists; }
  GuardedAction* submitAction() const { return _submit; }
  GuardedAction* skipAction() const { return _skip; }
  // The picture's left inset: 150 (sp), 13 less under the store's second language "es-MX".
  int pictureInset() const;
  // The side the picture is drawn at, moving from 0 to its full side (580 w) on the program's
  // clock; it outlives the rebuilds of the page.
  ClockTween* pictureSide() const { return _pictureSide; }
  // Checks the fields of the mode; the messages show under them. True when they pass.
  bool validate();

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  void _phoneEdited(const QString& text);
  void _setError(const QString& field, const QString& key);
  QCoro::Task<ActionAnswer> _signIn(GuardedRun& run);
  QCoro::Task<ActionAnswer> _signUp(GuardedRun& run);
  QCoro::Task<ActionAnswer> _createOrder(GuardedRun& run, CreateOrderRequest request);

  QString _orderType;
  Mode _mode = Mode::createAccount;
  std::optional<bool> _phoneExists;
  quint64 _phoneCheck = 0;  // the newest check; older answers are dropped
  QString _first, _last, _phone, _email;
  QMap<QString, QString> _errors;  // field name → message key
  GuardedAction* _submit = nullptr;
  GuardedAction* _skip = nullptr;
  ClockTween* _pictureSide = nullptr;
  TimerHandle _pictureTimer;
};

}  // namespace tablet
