#include "ui/front_ends/landscape/landscape_order_check.h"

#include <QDebug>

#include <exception>

#include "providers/order_provider/taking_order.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

namespace landscape {

QCoro::Task<OrderCheck> checkOrder(QWidget* page) {
  // Taken as a plain pointer (no temporary in the callers' awaited calls) and watched here.
  const QPointer<QWidget> context(page);
  OrderCheck check;
  bool unanswered = false;
  try {
    check.answer = co_await TakingOrder::read()->validateOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "the order check had no answer:" << e.what();
    check.answer.reset();
    unanswered = true;
  }
  check.ok = check.answer && !check.answer->hasInvalidReason();
  if (check.ok) co_return check;
  // The store out of reach, or failing, was said already, once, by the store client's alert.
  if (unanswered) co_return check;
  // The text is made before the wait: a choice between two temporaries inside the awaited call
  // is not safe with every compiler's coroutines.
  QString why = i18n(QStringLiteral("failure.somethingWrong"));
  if (check.answer && check.answer->reason && !check.answer->reason->isEmpty()) why = *check.answer->reason;
  try {
    if (context && Navigator::rootOf(context)) {
      co_await FailedAlert::show(context, std::move(why));
    } else {
      co_await FailedAlert::showOnTopLevel(std::move(why));
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "the order check's refusal could not be shown:" << e.what();
  }
  co_return check;
}

}  // namespace landscape
