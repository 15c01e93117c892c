#include "ui/front_ends/landscape/pages/customer_page/customer_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "services/cloud_service/cloud_service.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

CustomerPage::CustomerPage(std::optional<QString> customerPhoneNumber, QWidget* parent)
    : PageBase(parent), _phone(std::move(customerPhoneNumber)), _selected(std::make_shared<CustomerHolder>()) {
  setObjectName("CustomerPage");
  _body = new QWidget;
  _body->setObjectName("CustomerPageBody");
  auto* row = new QHBoxLayout(_body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _list = new CustomerPageCustomerList(_selected, _body);
  _list->setFixedWidth(int(ScreenUtil::screenWidth() * 11 / 26));
  row->addWidget(_list);
  row->addStretch(1);
  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // A switch of language shows every text of the page in the new one; what is typed stays. The
  // list, the form and their fields follow the scale and the theme themselves.
  shows({}, {.language = true, .scale = false, .theme = false});
  if (_phone) spawn(_setDefaultCustomer(), this);
  else _showInfo();
}

void CustomerPage::build() { CustomerEdit::retranslate(this); }

QCoro::Task<> CustomerPage::_setDefaultCustomer() {
  QPointer<CustomerPage> self(this);
  LoadingWidget::showLoading(QStringLiteral("Loading..."), LoadingWidget::MaskType::black);
  Customer::Ptr first;
  try {
    const QList<Customer::Ptr> found = co_await CloudService().getCustomersBySearchTerm(QString(*_phone).remove('-'));
    if (!found.isEmpty()) first = found.first();
  } catch (const std::exception& e) {
    // A lookup that fails leaves no customer selected: the form shows a new one.
    qCDebug(lcUi).noquote() << "customer page: the caller's lookup failed:" << e.what();
  }
  LoadingWidget::dismiss();
  if (!self) co_return;
  self->_selected->setState(first);
  self->_showInfo();
}

void CustomerPage::_showInfo() {
  if (_info) return;
  _info = new CustomerPageCustomerInfo(_selected, _body);
  auto* row = static_cast<QHBoxLayout*>(_body->layout());
  // The stretch goes; the pane takes the rest of the width.
  delete row->takeAt(1);
  row->addWidget(_info, 1);
}

}  // namespace landscape
