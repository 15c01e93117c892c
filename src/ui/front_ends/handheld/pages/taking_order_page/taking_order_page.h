#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/order/order.h"
#include "providers/order_provider/order_session.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QStackedLayout;
class QLabel;
class QVariantAnimation;

namespace handpos {

class OrderDetailList;
class TakingOrderPageMenuContent;

// One rounded button of the bottom row: filled (primary, white text) or outlined (white, primary
// text and border).
class TakingOrderPageBottomButton : public QAbstractButton {
  Q_OBJECT
 public:
  TakingOrderPageBottomButton(QString key, QString text, bool filled, QWidget* parent = nullptr);
  bool isFilled() const { return _filled; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool _filled;
};

// The bar in the primary colour under the list: the item count badge and "Current Order" on the
// left, the chevron and the order total on the right. A tap anywhere toggles the list. Follows
// the order on screen.
class TakingOrderPageBottomSummary : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TakingOrderPageBottomSummary(QWidget* parent = nullptr);
  void setListOpen(bool open);
  // What the bar shows now, for tests and the screen reader.
  QString countText() const;  // "" when the badge is left out
  QString totalText() const;
  QSize sizeHint() const override;

  // The quantities of every line of every seat; break lines count 0.
  static qint64 getDetailsQuantity(const Order* order);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool _open = false;
};

// The bottom area: the order-line list that opens above the bar (280 high, a 250-ms size
// transition), the summary bar and the hold, pay and send row. The target of the add-to-cart
// badge is this area.
class TakingOrderPageBottom : public QWidget {
  Q_OBJECT
 public:
  explicit TakingOrderPageBottom(QWidget* parent = nullptr);
  bool isListOpen() const { return _listOpen; }
  void toggleList();
  TakingOrderPageBottomSummary* summary() const { return _summary; }
  OrderDetailList* list() const { return _list; }
  QWidget* listBox() const { return _listBox; }
  static constexpr int kListHeight = 280;
  static constexpr int kTransitionMs = 250;

 signals:
  void heightChanged();

 private:
  bool _listOpen = false;
  QWidget* _listBox = nullptr;
  QWidget* _shade = nullptr;
  OrderDetailList* _list = nullptr;
  TakingOrderPageBottomSummary* _summary = nullptr;
  QPointer<QVariantAnimation> _transition;
};

// "/takingOrder": the hand-held's order taking on the order that the order state holds. The
// order header bar, the menu panel, and the bottom area laid over the menu's lower edge; a
// progress ring while no order is held. Hold and send go back to the dine-in page, pay opens
// "/payment" over this page once the payment right is given. Send, hold and pay each run
// through one guarded action: one run at a time under the loading mask, and a send that the
// store server refuses is shown as refused (no sent dialog, no ticket).
class TakingOrderPage : public PageBase {
  Q_OBJECT
 public:
  explicit TakingOrderPage(QWidget* parent = nullptr);

  // The route below this page when it was first built ("/orders" makes back close the page).
  std::optional<QString> previousRoute() const { return _previousRoute; }
  TakingOrderPageMenuContent* menu() const { return _menu; }
  TakingOrderPageBottom* bottom() const { return _bottom; }
  bool showsProgress() const;
  GuardedAction* sendAction() const { return _send; }

  void onBack();
  // The send button: the guarded send, then (when the store took it) the sent dialog and the
  // dine-in page. A tap while a send or its dialog is under way does nothing.
  QCoro::Task<> sendThenLeave();
  // The one-second "order sent" dialog with the order's number; completes once it has closed.
  QCoro::Task<> showSentDialog();
  static constexpr int kSentDialogMs = 1000;
  static constexpr int kMenuHeightLess = 167;

 protected:
  void build() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _followOrder();
  void _place();
  std::optional<QString> _previousRoute;
  bool _built = false;
  bool _leaving = false;  // sent: the dialog shows and the page goes
  // The page's hold on its order: released by back and hold, and when the page goes by any
  // other road (Home, a route replaced); the payment page opens over it on the same order.
  OrderLease _lease;
  QStackedLayout* _stack = nullptr;
  QWidget* _progress = nullptr;
  QWidget* _body = nullptr;
  TakingOrderPageMenuContent* _menu = nullptr;
  TakingOrderPageBottom* _bottom = nullptr;
  GuardedAction* _hold = nullptr;
  GuardedAction* _pay = nullptr;
  GuardedAction* _send = nullptr;
};

}  // namespace handpos
