#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "services/store/promotion/promotion_service.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class GuardedAction;
class QLineEdit;
class QPushButton;

namespace tablet {

class CounterCashAction;

// The two segment buttons of the cart's title bar: "Cart (n)" with the unsent quantities and
// "Order (n)" with the sent ones; the current one white with primary words.
class ViewOrderPageHeaderSegmentedButton : public QWidget {
  Q_OBJECT
 public:
  ViewOrderPageHeaderSegmentedButton(const QString& segment, qint64 cartCount, qint64 orderCount,
                                     std::function<void(const QString&)> onChosen, QWidget* parent = nullptr);
};

// The cart's title bar in the primary colour, 170 design units high: back, and the cloche with
// the title at a self-order tablet or the segment buttons elsewhere.
class ViewOrderPageHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignHeight = 170;
  ViewOrderPageHeader(const QString& segment, const Order* order, std::function<void(const QString&)> onChosen,
                      QWidget* parent = nullptr);
  // The sum of the first seat's quantities with that state, or without `excludeStatus`.
  static qint64 getTotalQuantity(const Order* order, const std::optional<QString>& status = std::nullopt,
                                 const std::optional<QString>& excludeStatus = std::nullopt);
};

// What the promotion-code entry keeps while the cart is open: the field's text and the last
// answer (whose "result" chooses between Apply and Remove).
struct PromoEntry {
  QString text;
  PromoCodeResult last;
};

// The promotion-code entry: "Promo code" opens a dialog with the field and Apply or Remove.
class ViewOrderPagePromoCodeInput : public QWidget {
  Q_OBJECT
 public:
  ViewOrderPagePromoCodeInput(std::shared_ptr<PromoEntry> entry, QWidget* parent = nullptr);
  // The dialog over `context`; the entry outlives the cart's rebuilds.
  static QCoro::Task<> openDialog(QWidget* context, std::shared_ptr<PromoEntry> entry);

 private:
  std::shared_ptr<PromoEntry> _entry;
};

// The short notice that the order went to the kitchen; it closes itself after 3 s, and its
// timer dies with it when it is tapped away earlier.
class ViewOrderPageSentNotice : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kCloseMs = 3000;
  static inline const QString kRouteName = QStringLiteral("ViewOrderPageSentNotice");
  explicit ViewOrderPageSentNotice(QWidget* parent = nullptr);
  ~ViewOrderPageSentNotice() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TimerHandle _timer;
};

// The tablet's cart ("/view-order"): the unsent lines or the sent ones, the totals, the
// promotion code when the back-end offers it, and the mode's action: the self-order checkout,
// or the kitchen send (directly or after a staff passcode) and the check-out at a table.
class TabletOrderViewOrderPage : public PageBase {
  Q_OBJECT
 public:
  explicit TabletOrderViewOrderPage(std::optional<QString> cartStatus = std::nullopt, QWidget* parent = nullptr);

  const QString& segment() const { return _segment; }
  void setSegment(const QString& segment);
  // The promotion-code check: true only when the back-end answers true.
  std::optional<bool> promoAvailable() const { return _promoAvailable; }
  // The promotion back-end could not be asked whether codes are taken (the guest is told so).
  bool promoUnknown() const { return _promoUnknown; }
  GuardedAction* sendAction() const { return _send; }

  QCoro::Task<> confirmClick();
  QCoro::Task<> tableOrderConfirmOnClicked();
  // The passcode page's enter.
  void passcodeEntered(QLineEdit* field);

 protected:
  void build() override;

 private:
  QCoro::Task<> _checkPromo();
  QWidget* _totals(const Order& order);
  void _resetSelection();
  void _rebuildLater();
  QCoro::Task<> _checkOutDialog(bool askServer);

  QString _segment;
  std::optional<bool> _promoAvailable;
  bool _promoUnknown = false;  // the promotion back-end could not be asked
  GuardedAction* _send = nullptr;
  CounterCashAction* _cash = nullptr;
  QString _cashStart = QStringLiteral("/home");
  QPointer<QWidget> _passcodePage;
  QPointer<QLineEdit> _passcodeField;
  std::shared_ptr<PromoEntry> _promo;
  bool _screenLogged = false;
};

}  // namespace tablet
