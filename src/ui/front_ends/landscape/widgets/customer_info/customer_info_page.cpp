#include "ui/front_ends/landscape/widgets/customer_info/customer_info_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_search_view.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The search field and the form's phone field show the same characters: a change of either is
// written into the other (a text that is already there is left alone, so nothing loops).
void _linkTexts(QLineEdit* a, QLineEdit* b) {
  // The sender's text as it now stands: a field whose edit a mask rewrote still announces the
  // raw edit after the rewrite.
  QObject::connect(a, &QLineEdit::textChanged, b, [a, b] {
    if (b->text() != a->text()) b->setText(a->text());
  });
  QObject::connect(b, &QLineEdit::textChanged, a, [a, b] {
    if (a->text() != b->text()) a->setText(b->text());
  });
}

}  // namespace

CustomerInfoPage::CustomerInfoPage(std::optional<QString> defaultOrderType, QWidget* parent)
    : PageBase(parent), _selected(std::make_shared<CustomerFieldView::CustomerHolder>()) {
  setObjectName("CustomerInfoPage");
  const Order::Ptr open = TakingOrder::read()->state();
  _newOrder = open == nullptr;
  _entree = customerInfoEntreeFor(open && !open->orderType.isEmpty() ? std::optional<QString>(open->orderType)
                                                                      : defaultOrderType);
  _body = new QWidget;
  _body->setObjectName("CustomerInfoPageBody");
  _body->setAttribute(Qt::WA_StyledBackground);
  _row = new QHBoxLayout(_body);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);
  _phoneText = new QLineEdit(_body);
  _searchText = new QLineEdit(_body);
  _searchText->hide();  // shown by the search pane once it stands
  _linkTexts(_phoneText, _searchText);
  _form = new CustomerFieldView({.entree = _entree,
                                 .noOrderOpen = _newOrder,
                                 .orderDeliveryFee = open ? std::optional<double>(open->deliveryFee) : std::nullopt,
                                 .selected = _selected,
                                 .phoneText = _phoneText},
                                _body);
  _row->addWidget(_form, 1);
  _frame = new PosMainContent({.body = _body, .showCustomerButton = !_newOrder}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  shows({});
  spawn(_init(), this);
}

void CustomerInfoPage::build() {
  KitStyle::frame(_body, {.fill = KitStyle::Ink::cardFill});
}

QCoro::Task<> CustomerInfoPage::_init() {
  QPointer<CustomerInfoPage> self(this);
  const Order::Ptr open = TakingOrder::read()->state();
  if (open && open->customerID && !open->customerID->isEmpty()) {
    Customer::Ptr found;
    try {
      found = co_await CloudService().getCustomerById(*open->customerID);
    } catch (const std::exception& e) {
      qCDebug(lcUi).noquote() << "customer-info: the order's customer was not found:" << e.what();
    }
    if (!self) co_return;
    self->_selected->setState(found);
  }
  // After the next frame: no route panel of an earlier visit covers the search pane.
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (!self) return;
        AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->resetCustomerAddressMap();
        self->_showSearch();
      },
      Qt::QueuedConnection);
}

void CustomerInfoPage::_showSearch() {
  if (_search) return;
  std::weak_ptr<CustomerFieldView::CustomerHolder> selected = _selected;
  _search = new CustomerSearchView(
      [selected](const Customer::Ptr& customer) {
        if (auto holder = selected.lock()) holder->setState(customer);
      },
      _searchText, _body);
  _row->insertWidget(0, _search);
}

}  // namespace landscape
