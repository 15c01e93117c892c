#include "ui/shared_pages/guest/closing_page.h"

#include <QPointer>
#include <QWidget>

#include "providers/order_provider/order_session.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"

namespace guest {

ClosingPage::ClosingPage(Options options, QWidget* parent) : PageBase(parent), _o(std::move(options)) {
  setObjectName(_o.name);
  KitStyle::fill(this, _o.fill);
  if (_o.returnMs > 0) {
    QPointer<ClosingPage> self(this);
    _timer = Clock::instance().singleShot(_o.returnMs, this, [self] {
      // Only while this page is still on the stack.
      Route* route = self ? Navigator::routeOf(self) : nullptr;
      if (!route || !route->isActive()) return;
      LogService::info(self->_o.returnLog);
      self->_leave();
    });
  }
  shows(_o.follows);
}

ClosingPage::~ClosingPage() { _timer.cancel(); }

Order::Ptr ClosingPage::order() {
  const std::shared_ptr<OrderService> orders = OrderService::read();
  return orders ? orders->state() : nullptr;
}

QString ClosingPage::orderNumber() {
  const Order::Ptr shown = order();
  return shown ? shown->orderNumber : QString();
}

Button* ClosingPage::doneButton(const QString& key, kit::Look look, kit::Shape shape) {
  Button::Options done = kit::button(key, i18n(QStringLiteral("done")), look, shape);
  done.onPressed = [this] { _done(); };
  return new Button(done, this);
}

void ClosingPage::build() {
  kit::emptyPage(this);
  kit::Column column(this);
  if (_o.rows) _o.rows(column, *this);
}

void ClosingPage::_leave() {
  _timer.cancel();
  if (_o.letOrderGo) {
    // Not waited for: the guest is back at the start whether or not the store answered.
    const std::shared_ptr<OrderSession> session = OrderSession::read();
    spawn(session->leaveOrder(order(), Road::completed), session.get());
  }
  if (Navigator* nav = Navigator::of(this)) nav->replaceAll({RouteSettings::named(_o.startRoute)});
}

void ClosingPage::_done() {
  // Leaving may take the page away: what comes after is kept aside first.
  const std::function<void()> after = _o.afterDone;
  _leave();
  if (after) after();
}

}  // namespace guest
