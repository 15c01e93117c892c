#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <optional>

#include "models/staff/staff_permission.h"
#include "ui/shared_widgets/dialog_card.h"

class GuardedAction;
class QLineEdit;

namespace handpos {

// The order-level actions of the hand-held payment page, in this order; the panel offers
// print, discount, surcharge, taxExempt and promoCode.
enum class ActionType { viewAll, undoSplit, print, discount, surcharge, taxExempt, promoCode };
// "ActionType.print" …
QString actionTypeText(ActionType type);
// "print" …: the translation key and the button's name.
QString actionTypeName(ActionType type);

// One action's button: 85 × 40 points, white with the primary colour's border, bold label.
class PaymentActionPanelButton : public QPushButton {
  Q_OBJECT
 public:
  PaymentActionPanelButton(const QString& key, const QString& label, QWidget* parent = nullptr);
};

// The row of order actions under the invoice carousel. Each runs as one guarded run of the
// panel: the staff right first (all but the promotion code), then an open order (all but
// print), then for the discount and the promotion code no payment taken yet; then its pop-up,
// and the order state applies the result. Buttons: "PaymentActionPanel_<name>".
class PaymentActionPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentActionPanel(QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }
  static QList<ActionType> offered();

 private:
  QCoro::Task<bool> _run(ActionType type);
  QCoro::Task<bool> _print();
  QCoro::Task<bool> _checkPermission(StaffPermission permission);
  GuardedAction* _action = nullptr;
  ActionType _pending = ActionType::print;
  // What the last run says when it did not go through (empty: nothing to say).
  QString _refusal;
};

// Asks for a tax id: closes with the text as typed (empty clears the exemption) or nothing.
class TaxExemptView : public DialogCard {
  Q_OBJECT
 public:
  explicit TaxExemptView(QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  static QCoro::Task<std::optional<QString>> show(QWidget* context);

 private:
  QLineEdit* _field = nullptr;
};

// Asks for a promotion code and applies it: closes with {"result", "message"} once the store
// answered, or with nothing after an empty code took the order's code off.
class PaymentActionPanelPromoCode : public DialogCard {
  Q_OBJECT
 public:
  explicit PaymentActionPanelPromoCode(QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  static QCoro::Task<std::optional<QVariantMap>> show(QWidget* context);

 private:
  QLineEdit* _field = nullptr;
  GuardedAction* _confirm = nullptr;
  QVariantMap _answer;
};

}  // namespace handpos
