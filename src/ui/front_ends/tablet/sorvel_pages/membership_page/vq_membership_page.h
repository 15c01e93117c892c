#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "models/customer/customer.h"
#include "ui/runtime/page_base.h"

class ActionAnswer;
class GuardedAction;
struct TabletOrderSetting;

namespace tablet {

// The branded membership page ("/vq-membership"): a new party at the table gives its size (when
// the home page did not ask for it), then signs in as a member (QR code or phone code), signs up,
// or skips. Each ends by making the party's dine-in order at the tablet's table, for the member
// when there is one, and putting the menu right above the home page. Skip and sign-in each run
// once for a burst of taps (500 ms) and through the one guarded action.
class VQTabletOrderMembershipPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kSkipTag = QStringLiteral("skip");
  static inline const QString kLoginTag = QStringLiteral("login");
  static constexpr qint64 kDebounceMs = 500;
  // The English words of an unknown member (shown translated, tabletOrder.error.memberNotFound).
  static inline const QString kNotFound = QStringLiteral("Can not find the customer. Please check the phone number.");

  explicit VQTabletOrderMembershipPage(std::optional<qint64> numOfGuestInput, QWidget* parent = nullptr);
  ~VQTabletOrderMembershipPage() override;

  // The table of the new order by the tablet's mode ("" when it has no name).
  static QString tableNameFor(const TabletOrderSetting& setting);

  int step() const { return _step; }
  qint64 partySize() const { return _numOfGuestInput.value_or(_partySize); }
  void onSkip();
  void onLogin(const QString& customerId, bool isQRCode);
  GuardedAction* skipAction() const { return _skip; }
  GuardedAction* loginAction() const { return _login; }

 protected:
  void build() override;

 private:
  // Makes the party's order; with a member, the member is on it and becomes the tablet's member
  // only once the store made it.
  QCoro::Task<ActionAnswer> _createOrder(std::optional<QString> customerId, std::optional<QString> customerName,
                                         Customer::Ptr member = nullptr);
  QCoro::Task<ActionAnswer> _signIn();

  std::optional<qint64> _numOfGuestInput;
  int _step = 0;
  int _partySize = 0;
  QString _customerId;
  bool _isQRCode = false;
  GuardedAction* _skip = nullptr;
  GuardedAction* _login = nullptr;    // a sign-in by phone code or sign-up, under the mask
  GuardedAction* _qrLogin = nullptr;  // a QR-code sign-in: the view shows its own waiting
};

}  // namespace tablet
