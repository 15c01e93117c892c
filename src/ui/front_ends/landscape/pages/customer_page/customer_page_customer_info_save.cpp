// The customer page's customer info at work: the stored customer fetched for the one chosen,
// saving (a new customer or the changes) with its answer, and the form's footer buttons.
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "hooks/use_keyboard_visible.h"
#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/cloud_service/cloud_service.h"
#include "services/customer_service/customer_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_form.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/uuid_utils.h"

namespace landscape {

QCoro::Task<> CustomerPageCustomerInfo::getExistedCustomer() {
  QPointer<CustomerPageCustomerInfo> self(this);
  const Customer::Ptr listed = _selected->state();
  if (!listed) co_return;
  const quint64 lookup = ++_lookup;
  Customer::Ptr fetched;
  try {
    fetched = co_await CloudService().findCustomer(listed->id.value_or(QString()));
  } catch (const std::exception& e) {
    qCDebug(lcUi).noquote() << "customer lookup failed:" << e.what();
    // The form must not go on showing the customer chosen before while the order history
    // follows the new choice: the choice is dropped, the form cleared, and the staff told.
    if (!self || lookup != self->_lookup) co_return;
    spawn(FailedAlert::show(self, i18n("pos.customerPage.customerNotLoaded")), nullptr);
    self->_selected->setState(nullptr);
    co_return;
  }
  // Only the lookup of the customer selected last fills the form.
  if (!self || lookup != self->_lookup) co_return;
  if (!fetched) {
    self->_selected->setState(nullptr);
    const QString told = i18n("pos.customer.notFound");
    co_await InfoAlert::show(self, told);
    co_return;
  }
  self->_setEditing(std::make_shared<Customer>(merged(*fetched, *listed)), true);
}

void CustomerPageCustomerInfo::onSave() {
  // What was typed reaches the record before the wait starts (and again when it ends).
  CustomerEdit::flushPending();
  QPointer<CustomerPageCustomerInfo> self(this);
  Debouncer::debounce(kSaveTag, kSaveDebounceMs, this, [self] {
    if (self) spawn(self->save(), self.data());
  });
}

QCoro::Task<> CustomerPageCustomerInfo::save() {
  QPointer<CustomerPageCustomerInfo> self(this);
  _answer.reset();
  const ActionEnd end = co_await _saveAction->run();
  // A press while a save is on its way sends nothing and tells nothing.
  if (!self || end == ActionEnd::busy || end == ActionEnd::left || !_answer) co_return;
  CustomResponse response = std::move(*_answer);
  _answer.reset();
  co_await handleResponse(std::move(response));
}

QCoro::Task<ActionAnswer> CustomerPageCustomerInfo::_send() {
  CustomerEdit::flushPending();
  const Customer::Ptr edited = _customer->state();
  if (!edited) co_return ActionAnswer::dropped();
  const Customer record = forSaving(*edited);
  QPointer<CustomerPageCustomerInfo> self(this);
  try {
    // The answer is awaited into a local: the page may be gone when it comes.
    std::optional<CustomResponse> answer;
    if (_exists) answer = co_await CloudService().updateCustomer(record);
    else answer = co_await CustomerService::createCustomer(record);
    if (!self) co_return ActionAnswer::dropped();
    _answer = std::move(answer);
  } catch (const std::exception& e) {
    // Only the HTTP layer's alert; the record stays for another try.
    qCDebug(lcUi).noquote() << "customer save failed:" << e.what();
    co_return ActionAnswer::dropped();
  }
  // The answer is told once the mask is down (handleResponse), a refusal as a refusal.
  co_return ActionAnswer::dropped();
}

QCoro::Task<> CustomerPageCustomerInfo::handleResponse(CustomResponse response) {
  QPointer<CustomerPageCustomerInfo> self(this);
  if (response.code == 200) {
    _exists = true;
    _form->setExists(true);
    co_await CustomerEdit::alert(this, SuccessfulAlert::style(), QStringLiteral("Save"));
    if (!self) co_return;
    AppWideProviders::holder<CommonRefreshKey>(AppWideProviders::commonRefreshKey)->renew();
    co_return;
  }
  co_await InfoAlert::show(this, failureText(response.message));
}

void CustomerPageCustomerInfo::onNewCustomer() {
  AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->setCustomerPhoneNumber(std::nullopt);
  // Without a selected customer the form keeps what was typed.
  if (_selected->state()) _selected->setState(nullptr);
}

void CustomerPageCustomerInfo::onOrderHistory() {
  const Customer::Ptr listed = _selected->state();
  Navigator* nav = Navigator::of(this);
  if (!listed || !nav) return;
  AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer)->setCurrentCustomer(listed);
  nav->pushRoute(LandscapePosRouter::orderHistoryRoute(*listed));
}

QCoro::Task<> CustomerPageCustomerInfo::onScan() {
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  co_await nav->showDialog(new CustomerPageScanPopup(_selected), DialogOptions().dismissible(true).named("CustomerPageScanPopup"));
}

}  // namespace landscape
