#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/providers.h"

class ActionAnswer;
class GuardedAction;

namespace tablet {

class VQTabletOrderMenuPage;

// The common look of the header's buttons: its children in a row on a rounded face a shade
// darker than the bar.
class VQTabletOrderMenuPageHeaderButton : public QPushButton {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageHeaderButton(const QString& key, QList<QWidget*> children, double spacing,
                                    std::function<void()> onTap, QWidget* parent = nullptr);
  // As large as its row of children.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The menu's top bar: the logo (back to the branded home page), the member (or the sign-in
// link), and the language, table, call-service and cart buttons. It follows the order, the
// signed-in member and the page's flags.
class VQTabletOrderMenuPageHeader : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageHeader(VQTabletOrderMenuPage* page, QWidget* parent = nullptr);
  // The number on the cart badge.
  qint64 getPendingItemQty() const;
  void refresh();
  void onHome();
  void onChangeTableParam();
  void onCallService();
  GuardedAction* homeAction() const { return _home; }

 private:
  QCoro::Task<ActionAnswer> _leave();
  QPointer<VQTabletOrderMenuPage> _page;
  QPointer<QWidget> _content;
  GuardedAction* _home = nullptr;
  ProviderWatch _orderWatch;
  ProviderWatch _customerWatch;
  ProviderWatch _settingWatch;
};

// The customer sign-in prompt: a close mark over the member sign-in and sign-up forms. Once a
// member is identified (by phone code or QR code) the member is looked up, made the current
// customer and put on the order; then the hint banner goes and the prompt closes.
class VQTabletOrderMenuPageCustomerAuth : public DialogCard {
  Q_OBJECT
 public:
  static inline const QString kLoginTag = QStringLiteral("login");
  static constexpr qint64 kDebounceMs = 500;
  // The English words of an unknown member (shown translated, tabletOrder.error.memberNotFound).
  static inline const QString kNotFound = QStringLiteral("Can not find the customer. Please check the phone number.");

  VQTabletOrderMenuPageCustomerAuth(VQTabletOrderMenuPage* page, bool isLogin, QWidget* parent = nullptr);
  ~VQTabletOrderMenuPageCustomerAuth() override;
  void onLogin(const QString& customerId, bool isQRCode = false);
  GuardedAction* loginAction() const { return _login; }

 private:
  QCoro::Task<ActionAnswer> _signIn();
  // Stands above the on-screen keyboard: lifted by its height and no taller than the room left.
  void _followKeyboard();
  QPointer<VQTabletOrderMenuPage> _page;
  QString _customerId;
  bool _isQRCode = false;
  GuardedAction* _login = nullptr;
  GuardedAction* _qrLogin = nullptr;
};

}  // namespace tablet
