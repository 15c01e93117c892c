/*
 * Runs the information pane, where a customer is created, edited and saved. It uses two holders:
 * _selected, shared with the rest of the page, says who is chosen, while _customer holds the
 * record being edited in the form. A change of selection either starts a blank customer or looks
 * up the chosen one, and _setEditing puts a record into the form. The scan pop-up only sets the
 * shared selection; the pane reacts to that like to any other choice.
 */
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

// A version 5 UUID is a hash of its name, so the same microsecond and company give the same id,
// and a change in either gives another. The dashes go first, so that the 16 characters kept are
// all digits of the hash.
QString CustomerPageCustomerInfo::newCustomerId(qint64 microsSinceEpoch, const QString& companyId) {
  return UuidUtils::uuid5(UuidUtils::dnsNamespace, QString::number(microsSinceEpoch) + companyId).remove('-').left(16);
}

// A message containing "required" (in lower case) becomes the translated request to fill in the
// required fields. No message gives the general text, and anything else is shown as it came.
QString CustomerPageCustomerInfo::failureText(const std::optional<QString>& message) {
  if (message.value_or(QString()).contains(QStringLiteral("required"))) return i18n("pos.customer.fillRequired");
  if (!message) return i18n("pos.customer.notSaved");
  return *message;
}

// Starts from the fetched record and lets the listed one win for the fields copied below; names,
// phone numbers and whatever else is not copied stay as fetched.
Customer CustomerPageCustomerInfo::merged(const Customer& fetched, const Customer& listed) {
  Customer out = fetched;
  out.addresses = listed.addresses;
  out.isMember = listed.isMember;
  out.isHouseAccount = listed.isHouseAccount;
  out.usingHouseAccount = listed.usingHouseAccount;
  out.smsMarketingSubcription = listed.smsMarketingSubcription;
  out.emailMarketingSubcription = listed.emailMarketingSubcription;
  out.reportDate = listed.reportDate;
  out.creditLimit = listed.creditLimit;
  out.paymentDueDate = listed.paymentDueDate;
  out.syncMongoStatus = listed.syncMongoStatus;
  out.customerLoginId = listed.customerLoginId;
  out.createDate = listed.createDate;
  out.isDeleted = false;
  // The form builds one row per phone number, so a customer without any gets a blank one to type
  // into. forSaving drops it again if it stays empty.
  if (out.phoneNumbers.isEmpty())
    out.phoneNumbers.append(std::make_shared<PhoneNumber>(PhoneNumber{.id = 0, .customerID = out.id, .companyID = out.companyID}));
  if (out.addresses && !out.addresses->isEmpty()) {
    QList<CustomerAddress::Ptr> sorted = *out.addresses;
    // Addresses without an index get the largest value and go last, and the stable sort keeps ties
    // in their order: indexes 2, none, 0 become 0, 2, none. The order matters because the first
    // card is marked as the default.
    const auto indexOf = [](const CustomerAddress::Ptr& a) {
      return a && a->index ? *a->index : std::numeric_limits<qint64>::max();
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const CustomerAddress::Ptr& a, const CustomerAddress::Ptr& b) { return indexOf(a) < indexOf(b); });
    out.addresses = sorted;
  }
  return out;
}

// Removes null and blank phone numbers from a copy, so the record in the form keeps its empty
// rows. A number made only of spaces is not empty and stays.
Customer CustomerPageCustomerInfo::forSaving(const Customer& edited) {
  Customer out = edited;
  out.phoneNumbers.clear();
  for (const PhoneNumber::Ptr& p : edited.phoneNumbers)
    if (p && !p->phone.value_or(QString()).isEmpty()) out.phoneNumbers.append(p);
  return out;
}

CustomerPageCustomerInfo::CustomerPageCustomerInfo(std::shared_ptr<CustomerHolder> selected, QWidget* parent)
    : QWidget(parent), _selected(std::move(selected)), _customer(std::make_shared<CustomerHolder>()) {
  setObjectName("CustomerPageCustomerInfo");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(16));

  auto* header = new QHBoxLayout;
  header->setSpacing(wi(16));
  auto* title = new QLabel(i18n("pos.customerPage.customer"), this);
  title->setObjectName("CustomerPageInfoTitle");
  CustomerEdit::translate(title, "pos.customerPage.customer");
  title->setFont(KitStyle::font(ThemeScope::current(), spi(34), QFont::Bold));
  KitStyle::inkText(title, KitStyle::Ink::text);
  header->addWidget(title);
  header->addStretch(1);
  auto* fresh = DialogParts::button(this, "CustomerPageNewCustomer", i18n("pos.customerPage.newCustomer"), spi(24),
                                    QFont::DemiBold, DialogParts::outlined(ri(6)), [this] { onNewCustomer(); }, hi(64));
  CustomerEdit::translate(fresh, "pos.customerPage.newCustomer");
  fresh->setMinimumWidth(fresh->sizeHint().width() + wi(40));
  header->addWidget(fresh);
  // The scan button's callback checks this pointer, so a press does nothing once the pane is gone.
  QPointer<CustomerPageCustomerInfo> self(this);
  header->addWidget(new IconButton({.key = "CustomerPageScan", .glyph = AppIcons::search, .size = ri(64),
                                    .ink = KitStyle::Ink::primary, .onPressed = [self] {
                                      if (self) spawn(self->onScan(), self.data());
                                    }},
                                   this));
  column->addLayout(header);

  // Runs before the form is built, so that the form's constructor finds a record in _customer and
  // can show its phone row. _setEditing skips the form while there is none.
  genNewCustomer();
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("CustomerPageInfoScroll");
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  auto* inner = new QWidget;
  inner->setObjectName("CustomerPageInfoBody");
  auto* innerColumn = new QVBoxLayout(inner);
  innerColumn->setContentsMargins(0, 0, 0, 0);
  _form = new CustomerPageCustomerForm(_customer, _exists, inner);
  innerColumn->addWidget(_form);
  // Room below the form, so that the footer never covers its last fields.
  innerColumn->addSpacing(int(ScreenUtil::screenHeight() / 2));
  innerColumn->addStretch(1);
  _scroll->setWidget(inner);
  column->addWidget(_scroll, 1);

  auto* footer = new QWidget(this);
  footer->setObjectName("CustomerPageInfoFooter");
  auto* footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(0, 0, 0, 0);
  _history = DialogParts::button(footer, "CustomerPageOrderHistory", i18n("customerInfo.orderHistory"), spi(26),
                                 QFont::DemiBold, DialogParts::outlined(ri(6)), [this] { onOrderHistory(); }, hi(80));
  CustomerEdit::translate(_history, "customerInfo.orderHistory");
  _history->setFixedWidth(wi(320));
  // A blank of the same size as the history button, shown in its place when no customer is
  // selected.
  _historySpace = new QWidget(footer);
  _historySpace->setFixedSize(wi(320), hi(80));
  footerRow->addWidget(_history);
  footerRow->addWidget(_historySpace);
  footerRow->addStretch(1);
  auto* save = DialogParts::button(footer, "CustomerPageSave", i18n("pos.customerPage.save"), spi(26), QFont::DemiBold,
                                   DialogParts::filled(ri(6)), [this] { onSave(); }, hi(80));
  CustomerEdit::translate(save, "pos.customerPage.save");
  save->setFixedWidth(wi(320));
  footerRow->addWidget(save);
  _save = save;
  // The press goes through the wait above; the action only holds the save (and the button).
  _saveAction = new GuardedAction(this, {.name = QStringLiteral("CustomerPageSaveRun"),
                                         .work = [this](GuardedRun&) { return _send(); }});
  connect(_saveAction, &GuardedAction::runningChanged, _save, [this](bool running) { _save->setEnabled(!running); });
  column->addWidget(footer);
  KeyboardVisibility* keyboard = useKeyboardVisible(this);
  connect(keyboard, &KeyboardVisibility::changed, footer, [footer](bool visible) { footer->setVisible(!visible); });
  // The signal reports later changes only, so the current state of the keyboard is applied once by
  // hand.
  footer->setVisible(!keyboard->visible());

  connect(_selected.get(), &StateHolder::changed, this, [this] { _selectionChanged(); });
  // The selection may have been made before this pane existed, and no signal will come for it, so
  // it is handled here once.
  _selectionChanged();
}

void CustomerPageCustomerInfo::_showFooter() {
  const bool selected = _selected->state() != nullptr;
  _history->setVisible(selected);
  _historySpace->setVisible(!selected);
}

// The id is made locally, before anything is stored, and the blank phone number carries it too.
// _exists is passed through unchanged, so a caller that wants the customer treated as new must
// clear it first.
void CustomerPageCustomerInfo::genNewCustomer() {
  const QString companyId = LocalStorage::companyId();
  const QString id = newCustomerId(Clock::instance().nowMicrosUtc(), companyId);
  Customer fresh;
  fresh.id = id;
  fresh.phoneNumbers.append(std::make_shared<PhoneNumber>(PhoneNumber{.id = 0, .customerID = id, .companyID = companyId}));
  _setEditing(std::make_shared<Customer>(std::move(fresh)), _exists);
}

void CustomerPageCustomerInfo::_setEditing(Customer::Ptr customer, bool exists) {
  // The same id keeps waiting writes, so text typed a moment ago still reaches the record. With
  // another id they have to be cancelled before setState, or the old customer's addresses would be
  // written into the new record.
  const Customer::Ptr before = _customer->state();
  // A write still waiting belongs to the record that was in the form.
  if (!before || !customer || before->id != customer->id) CustomerEdit::cancelPending();
  _exists = exists;
  _customer->setState(std::move(customer));
  // Comes after setState, so that account sections created now find the new record in the holder.
  if (_form) _form->setExists(exists);
}

void CustomerPageCustomerInfo::_selectionChanged() {
  if (_history) _showFooter();
  if (!_selected->state()) {
    ++_lookup;  // a lookup still on its way no longer counts
    // Cleared before genNewCustomer, which hands the current value on to the form.
    _exists = false;
    genNewCustomer();
    return;
  }
  // The same stored customer chosen again (the list answering once more hands the selection a
  // new copy) keeps the form: a fresh lookup would put back what the staff are typing over.
  const Customer::Ptr editing = _customer->state();
  // Both conditions on the id are needed: without the check that it is set, two records with no id
  // would count as the same customer.
  if (_exists && editing && editing->id && editing->id == _selected->state()->id) return;
  spawn(getExistedCustomer(), this);
}

// --- scan pop-up ----------------------------------------------------------------------------

CustomerPageScanPopup::CustomerPageScanPopup(std::shared_ptr<CustomerHolder> selected, QWidget* parent)
    : DialogCard(DialogParts::bandCard("CustomerPageScanPopup", i18n("pos.customerPage.getCustomerInfo"), std::max(180, wi(700)),
                                       [this] { closeDialog(this); }, 24, QMargins(32, 32, 32, 32)),
                 parent),
      _selected(std::move(selected)) {
  auto* hint = DialogParts::label(this, "CustomerPageScanHint", i18n("pos.customerPage.getCustomerInfoHint"), 20,
                                  QFont::Normal, KitStyle::Ink::text);
  hint->setWordWrap(true);
  body()->addWidget(hint);
  auto* fieldRow = new QWidget(this);
  auto* row = new QHBoxLayout(fieldRow);
  row->setContentsMargins(8, 0, 4, 0);
  _field = new QLineEdit(fieldRow);
  _field->setObjectName("CustomerPageScanField");
  _field->setFrame(false);
  _field->setAlignment(Qt::AlignCenter);
  _field->setFont(KitStyle::font(ThemeScope::current(), 22));
  row->addWidget(_field, 1);
  _clear = new IconButton({.key = "CustomerPageScanClear", .glyph = AppIcons::close, .size = 32,
                           .ink = KitStyle::Ink::secondaryText, .onPressed = [this] { _field->clear(); }},
                          fieldRow);
  _clear->setProperty("keepsFieldFocus", true);
  // The field starts empty and textChanged fires only on a change, so the button has to be hidden
  // once here.
  _clear->hide();
  row->addWidget(_clear);
  DialogParts::box(fieldRow, KitStyle::Ink::primary, 1, 4);
  fieldRow->setFixedHeight(56);
  connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) { _clear->setVisible(!text.isEmpty()); });
  body()->addWidget(fieldRow);
  _lookUpAction = new GuardedAction(this, {.name = QStringLiteral("CustomerPageScanLookUp"),
                                            .work = [this](GuardedRun&) { return _lookUp(); }});
  // The button gets no handler of its own; attach below connects it to the guarded lookup.
  QPushButton* confirm = DialogParts::button(this, "CustomerPageScanConfirm", i18n("pos.customerPage.confirm"), 20,
                                             QFont::DemiBold, DialogParts::filled(4), {}, 56);
  _lookUpAction->attach(confirm);
  body()->addWidget(confirm);
  // Queued, so the focus is requested on a later turn of the event loop, after the constructor has
  // returned.
  QMetaObject::invokeMethod(_field, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

// Goes through the same guarded action as the Confirm button, not straight to _lookUp.
QCoro::Task<> CustomerPageScanPopup::onSelectCustomer() { co_await _lookUpAction->run(); }

QCoro::Task<ActionAnswer> CustomerPageScanPopup::_lookUp() {
  // The pop-up can be closed while a request is awaited. Whatever is needed afterwards is
  // therefore taken now: guarded pointers to the pop-up and navigator, a shared copy of the
  // holder, and the typed code.
  QPointer<CustomerPageScanPopup> self(this);
  QPointer<Navigator> nav(Navigator::rootOf(this));
  const std::shared_ptr<CustomerHolder> selected = _selected;
  const QString code = _field->text();
  try {
    const Customer::Ptr found = co_await CloudService().findCustomer(code);
    if (!found) {
      if (self) closeDialog(self);
      // Shown through the navigator, because the pop-up has just been closed.
      if (nav) spawn(InfoAlert::show(nav, i18n("pos.customerPage.customerNotFoundAlert")), nav.data());
      co_return ActionAnswer::dropped();
    }
    // A found customer without a phone is selected as found.
    Customer::Ptr chosen = found;
    const QString phone = found->phoneNumbers.isEmpty() || !found->phoneNumbers.first()
                              ? QString()
                              : found->phoneNumbers.first()->phone.value_or(QString());
    // With a phone number, the customer is searched again by that number and the first hit is
    // selected instead of the found record. No hit leaves chosen null, which clears the selection.
    if (!phone.isEmpty()) {
      const QList<Customer::Ptr> listed = co_await CloudService().getCustomersBySearchTerm(phone);
      chosen = listed.isEmpty() ? nullptr : listed.first();
    }
    // Uses the local copy of the holder, so the choice takes effect even if the pop-up was closed
    // in the meantime.
    selected->setState(chosen);
    if (self) closeDialog(self);
  } catch (const std::exception& e) {
    // The HTTP layer has reported it; the pop-up stays open.
    qCDebug(lcUi).noquote() << "customer scan lookup failed:" << e.what();
  }
  // Found, not found and failed all give the same answer; the outcome shows in the selection, the
  // alert or the pop-up staying open.
  co_return ActionAnswer::dropped();
}

}  // namespace landscape
