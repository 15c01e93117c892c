/*
 * Shows the result of an approved card payment and turns the chosen receipt option into a print, a
 * text or email entry, or a plain close. Each button leads to receiptOptionOnSelected(), which
 * closes the page, triggers the guarded print action or opens TextOrEmailPage. Printing runs apart
 * from the page, on its own copies of the order and the transactions, so the page can close while
 * the printer is still at work. The _asking flag is set while the entry page is open and makes
 * further taps do nothing.
 */
#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "ui/front_ends/handheld/dialogs/text_or_email_page.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// Both arguments are taken by value, because the coroutine can still be running after the page
// that held them is gone. Nobody awaits it, so a std::exception from the print service is caught
// and logged here and the user gets no message from this page. An empty transaction list is passed
// on as no list at all.
QCoro::Task<> _printReceipt(Order order, QList<CcTransactionResponse> transactions) {
  try {
    // Named before the call: a conditional temporary passed straight into a coroutine's
    // parameter is destroyed twice by the compiler we build with (a double free).
    const std::optional<QList<CcTransactionResponse>> slips =
        transactions.isEmpty() ? std::nullopt : std::optional(transactions);
    auto printing = PrintService::printOrder(std::move(order), false, slips);
    co_await std::move(printing);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held receipt: the card receipt did not print:" << e.what();
  }
}

}  // namespace

CreditCardReceiptPage::CreditCardReceiptPage(double amount, QList<CcTransactionResponse> transactions, QWidget* parent)
    : PageBase(parent), _amount(amount), _transactions(std::move(transactions)) {
  setObjectName("CreditCardReceiptPage");
  KitStyle::cardFill(this);
  // The lambdas below run as coroutines and can resume after the page is destroyed, so they hold a
  // QPointer and test it instead of capturing this.
  QPointer<CreditCardReceiptPage> self(this);
  // The print is started, not awaited; the guard keeps a second tap from printing twice.
  _print = new GuardedAction(this, {.name = "CreditCardReceiptPrint",
                                    .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                      if (!self) co_return ActionAnswer::dropped();
                                      const Order::Ptr order = TakingOrder::read()->state();
                                      // The print is spawned with nullptr where the calls in
                                      // receiptOptionOnSelected() pass this: onAccepted closes the
                                      // page straight after, and the print must not depend on it.
                                      // Without a current order nothing is started, and the answer
                                      // is still accepted, so the page closes.
                                      if (order) spawn(_printReceipt(*order, self->_transactions), nullptr);
                                      co_return ActionAnswer::accepted();
                                    },
                                    .onAccepted = [self]() -> QCoro::Task<> {
                                      if (self) PayKit::closePage(self);
                                      co_return;
                                    },
                                    .mask = false});
  // No provider name is given, since build() reads only _amount, which is fixed at construction.
  shows({});
}

// These names also end up in the buttons' object names, such as "ReceiptOption-print", so renaming
// one changes more than the label.
QString CreditCardReceiptPage::optionName(ReceiptOption option) {
  switch (option) {
    case ReceiptOption::noReceipt: return QStringLiteral("noReceipt");
    case ReceiptOption::print: return QStringLiteral("print");
    case ReceiptOption::text: return QStringLiteral("text");
    case ReceiptOption::email: return QStringLiteral("email");
  }
  return {};
}

QString CreditCardReceiptPage::optionText(ReceiptOption option) { return "ReceiptOption." + optionName(option); }

QString CreditCardReceiptPage::optionLabel(ReceiptOption option) {
  if (option == ReceiptOption::noReceipt) return QStringLiteral("No Receipt");
  QString name = optionName(option);
  // Indexing the first letter needs a name that is not empty, which holds for the four enum
  // values; "email" becomes "Email".
  name[0] = name[0].toUpper();
  return name;
}

void CreditCardReceiptPage::build() {
  // Deleting a layout leaves its widgets alive, so the old children are deleted separately and
  // build() can run again. Only direct children are listed: each takes its own children with it,
  // and a recursive list would delete those twice.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(24), wi(24), hi(24));
  column->setSpacing(hi(14));
  column->addStretch(1);
  auto* title = PayKit::label(QStringLiteral("Payment Approved"), "ReceiptApproved", 26, true, KitStyle::Ink::text, this);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* tick = PayKit::label(QString(QChar(0x2714)), "ReceiptTick", 40, true, KitStyle::Ink::primary, this);
  tick->setAlignment(Qt::AlignCenter);
  column->addWidget(tick);
  auto* amount = PayKit::label(MathUtils::currencyFormat(_amount), "ReceiptAmount", 30, true, KitStyle::Ink::text, this);
  amount->setAlignment(Qt::AlignCenter);
  column->addWidget(amount);
  auto* question = PayKit::label(QStringLiteral("How do you want to receive your receipt?"), "ReceiptQuestion", 16,
                                 false, KitStyle::Ink::secondaryText, this);
  question->setAlignment(Qt::AlignCenter);
  question->setWordWrap(true);
  column->addWidget(question);
  for (const ReceiptOption option : {ReceiptOption::noReceipt, ReceiptOption::print, ReceiptOption::text, ReceiptOption::email}) {
    auto* b = PayKit::button(optionLabel(option), "ReceiptOption-" + optionName(option), PayKit::Look::outlined, 18, 56, this);
    column->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, option] { receiptOptionOnSelected(option); });
  }
  column->addStretch(1);
}

void CreditCardReceiptPage::receiptOptionOnSelected(ReceiptOption option) {
  if (_asking) return;
  switch (option) {
    case ReceiptOption::noReceipt: PayKit::closePage(this); break;
    case ReceiptOption::print: _print->trigger(); break;
    case ReceiptOption::text: spawn(_showTextOrEmail(QStringLiteral("text")), this); break;
    case ReceiptOption::email: spawn(_showTextOrEmail(QStringLiteral("email")), this); break;
  }
}

QCoro::Task<> CreditCardReceiptPage::_showTextOrEmail(QString type) {
  QPointer<CreditCardReceiptPage> self(this);
  Navigator* nav = Navigator::of(this);
  // This return comes before _asking is set; after it the flag would stay true and the buttons
  // would stay dead.
  if (!nav) co_return;
  _asking = true;
  Route* route = nav->pushWidget(new TextOrEmailPage(type), RouteSettings::named(QStringLiteral("TextOrEmailPage")));
  // A null route gives an empty answer at once, which is handled like Back: the flag is cleared
  // and the choice stays on screen.
  const QVariant answer = route ? co_await route->result() : QVariant();
  // The page may have been destroyed during the wait, so no member is touched before this check.
  if (!self) co_return;
  _asking = false;
  if (answer.toString() == QLatin1String("confirm")) PayKit::closePage(this);
}

}  // namespace handpos
