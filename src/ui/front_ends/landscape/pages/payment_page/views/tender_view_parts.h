#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

#include "models/order/order.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "ui/runtime/guarded_action.h"

class Button;
class QAbstractButton;
class QLabel;
class QWidget;

namespace landscape {

// The pieces the tender views of the payment page's right pane share: the title row with its
// close glyph, a line of a label and an amount, and the two-segment toggle. Sizes are design
// units of the landscape canvas; colours and fonts come from the theme.
namespace TenderViewParts {

// The title at the left and the close glyph ("<key>Close") at the right.
QWidget* titleRow(QWidget* parent, const QString& key, const QString& title, std::function<void()> onClose);
// "<label>  <amount>" with the amount formatted as money ("<key>Label", "<key>Amount").
QWidget* amountLine(QWidget* parent, const QString& key, const QString& label, double amount, int fontSize = 30);
// One segment of a two-way toggle: filled in the primary colour while chosen, outlined otherwise.
Button* segment(QWidget* parent, const QString& key, const QString& text, bool chosen, std::function<void()> onPressed,
                int height);
// A bordered white box ("<key>") whose frame the view fills.
QWidget* box(QWidget* parent, const QString& key);

// The view's payment button as a guarded action of its pane (one payment at a time, outliving a
// redraw of the view), or of the view itself when it was given no pane.
GuardedAction* guardPayment(const PaymentPageRight::TenderViewActions& actions, QWidget* view, QAbstractButton* button,
                            GuardedAction::Options options);
// The store's answer to a payment: accepted once the order came back; a failure is logged and
// dropped, for the store server's client has shown the refusal already.
QCoro::Task<ActionAnswer> storeAnswer(QCoro::Task<Order::Ptr> call, QString what);
// An answer with nothing asked, and a success road that runs a plain step.
QCoro::Task<ActionAnswer> nothingAsked();
GuardedAction::Road road(std::function<void()> step);

}  // namespace TenderViewParts

}  // namespace landscape
