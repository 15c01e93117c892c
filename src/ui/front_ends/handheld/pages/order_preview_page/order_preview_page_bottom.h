#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/party/party.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/clock.h"

namespace handpos {

// The twelve actions of the order preview's bar, in the order they stand (four rows).
enum class PreviewAction {
  load, send, check, pay,
  discount, tip, split, combine,
  shareTable, clearTable, switchTable, changeServer,
};
// Every action, in bar order.
const QList<PreviewAction>& previewActions();
// The translation key of an action, which is also its button's key after "OrderPreviewBottom_".
QString previewActionKey(PreviewAction action);

// One button of the bar: a rounded box (radius 12), white when enabled and in the disabled fill
// when not, its optional icon above its label in the dark primary colour (at 30 % when
// disabled). A tap gives no highlight.
class OrderPreviewPageBottomButton : public QAbstractButton {
  Q_OBJECT
 public:
  OrderPreviewPageBottomButton(QString label, char32_t icon, int fontSize, int iconSize, QWidget* parent = nullptr);
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _label;
  char32_t _icon;
  int _fontSize;
  int _iconSize;
};

// The bar at the foot of the order preview: the order's totals, then the twelve buttons, each
// enabled by the order's state, by whether this terminal holds the order's lock and by the
// order's party. A tap hands the action to `onAction`.
class OrderPreviewPageBottom : public QWidget {
  Q_OBJECT
 public:
  OrderPreviewPageBottom(Order::Ptr order, bool isSubscribed, std::optional<Party> party,
                         std::function<void(PreviewAction)> onAction, QWidget* parent = nullptr);

  // Whether the action's button is greyed out.
  static bool isDisabled(PreviewAction action, const Order& order, bool isSubscribed, const std::optional<Party>& party);
  // False for no party; otherwise whether every order of the party is paid.
  static bool isPartyPaid(const std::optional<Party>& party);

  OrderPreviewPageBottomButton* button(PreviewAction action) const;

 private:
  QList<OrderPreviewPageBottomButton*> _buttons;
};

// "Order Sent" with the order's number, after a kitchen send; it closes itself one second after
// it is first shown (through the program's clock), or earlier by a tap outside.
class OrderSentDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kShownMs = 1000;
  explicit OrderSentDialog(QString orderNumber, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TimerHandle _timer;
  bool _timed = false;
};

}  // namespace handpos
