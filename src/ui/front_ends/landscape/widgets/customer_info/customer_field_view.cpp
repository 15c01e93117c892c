/*
 * Builds the customer form and keeps its fields and rows in step with the selected customer. The
 * line edits are kept in one map by name, so the phone and address inputs can be deleted and
 * rebuilt around them without losing text. A change of the _selected holder runs
 * _selectionChanged, which drops the address input, rebuilds the phone input, writes the texts and
 * shows or hides the delivery rows. showCustomer and onNewCustomer work through that holder, and
 * the scan popup is handed the same one. CustomerFieldRow supplies the plain lines of labels and
 * fields.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_field_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

#include "extensions/string_extension.h"
#include "hooks/use_keyboard_visible.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_fee_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_phone_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_time_due_input.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"
#include "utils/uuid_utils.h"

namespace landscape {

// The switch has no default, so a compiler that checks enum switches can point out a value added
// later; setting, and a value outside the enum, end at the last return.
QString customerInfoEntreeText(CustomerInfoEntree entree) {
  switch (entree) {
    case CustomerInfoEntree::delivery: return QStringLiteral("CustomerInfoEntree.delivery");
    case CustomerInfoEntree::pickup: return QStringLiteral("CustomerInfoEntree.pickup");
    case CustomerInfoEntree::setting: break;
  }
  return QStringLiteral("CustomerInfoEntree.setting");
}

// The comparison is exact and case-sensitive: "delivery" gives delivery, while "Delivery", an
// empty text and no order type at all give setting.
CustomerInfoEntree customerInfoEntreeFor(const std::optional<QString>& orderType) {
  if (orderType == u"delivery") return CustomerInfoEntree::delivery;
  if (orderType == u"pickup") return CustomerInfoEntree::pickup;
  return CustomerInfoEntree::setting;
}

namespace {

// The object name is built from the untranslated word, so it stays the same in every language.
QLabel* _fieldRowLabel(QWidget* parent, const QString& word) {
  auto* label = new QLabel(i18n("customerInfo." + word), parent);
  label->setObjectName("CustomerFieldRowLabel-" + word);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

QWidget* _fieldRowField(QWidget* parent, QLineEdit* controller, const QString& hint) {
  InputTextField::Options o;
  o.hintText = hint;
  o.fontSize = spi(24);
  auto* field = new InputTextField(controller, o, parent);
  // The name comes from the line edit, which therefore has to be named before its row is built.
  field->setObjectName("CustomerFieldRowField-" + controller->objectName());
  return field;
}

// Writes the text only when it differs, so that a field being typed in keeps its cursor.
void _put(QLineEdit* field, const QString& text) {
  // Skipping an equal text also sends no textChanged and leaves the field's modified flag alone.
  if (field->text() != text) field->setText(text);
}


}  // namespace

// Lays out labels and fields in one of two ways. One label takes all the fields after it: "name"
// with fName and lName gives label, field, field. Several labels are paired with the fields by
// index: city, state and zip give label, field three times over. _order records the sequence as
// "label:" and "field:" entries.
CustomerFieldRow::CustomerFieldRow(QStringList labels, QList<QLineEdit*> controllers, QStringList hints, QWidget* parent)
    : QWidget(parent) {
  // The checks come before any indexing: labels.first(), controllers[i] and hints[i] below rely on
  // them. Hints may be left out altogether, but otherwise there has to be one for each field.
  if (labels.isEmpty()) throw std::invalid_argument("a field row needs a label");
  if (controllers.size() < labels.size()) throw std::invalid_argument("a field row needs a field per label");
  if (!hints.isEmpty() && hints.size() != controllers.size())
    throw std::invalid_argument("a field row's hints go one per field");
  setObjectName("CustomerFieldRow-" + labels.first());
  const auto hintAt = [&hints](int i) { return hints.isEmpty() ? QString() : hints[i]; };
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(6), 0, hi(6));
  row->setSpacing(wi(12));
  QLabel* first = _fieldRowLabel(this, labels.first());
  first->setFixedWidth(wi(kLabelWidth));
  row->addWidget(first);
  _order.append("label:" + labels.first());
  // With a single label the fields share the remaining width equally, each with stretch 1.
  if (labels.size() == 1) {
    for (int i = 0; i < controllers.size(); ++i) {
      row->addWidget(_fieldRowField(this, controllers[i], hintAt(i)), 1);
      _order.append("field:" + controllers[i]->objectName());
    }
    return;
  }
  row->addWidget(_fieldRowField(this, controllers[0], hintAt(0)), 1);
  _order.append("field:" + controllers[0]->objectName());
  // The first pair sits directly in the row, where its label has the fixed width that lines up
  // with the other rows. Each later pair gets a widget of its own, so that label and field stretch
  // as one unit.
  for (int i = 1; i < labels.size(); ++i) {
    auto* part = new QWidget(this);
    auto* inner = new QHBoxLayout(part);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(wi(12));
    inner->addWidget(_fieldRowLabel(part, labels[i]));
    inner->addWidget(_fieldRowField(part, controllers[i], hintAt(i)), 1);
    row->addWidget(part, 1);
    _order.append("label:" + labels[i]);
    _order.append("field:" + controllers[i]->objectName());
  }
}

// --- the form -------------------------------------------------------------------------------

CustomerFieldView::CustomerFieldView(Options options, QWidget* parent)
    : QWidget(parent),
      _o(std::move(options)),
      _selected(_o.selected ? _o.selected : std::make_shared<CustomerHolder>()),
      _dueTime(std::make_shared<ValueHolder<std::optional<DateTime>>>()),
      _prepMinutes(std::make_shared<ValueHolder<std::optional<qint64>>>()),
      _latitude(std::make_shared<ValueHolder<std::optional<double>>>()),
      _longitude(std::make_shared<ValueHolder<std::optional<double>>>()) {
  setObjectName("CustomerFieldView");
  // The phone field may come from the caller, who then shares its text with the form; the other
  // fields are made here.
  if (!_o.phoneText) _o.phoneText = new QLineEdit(this);
  _fields.insert("phone", _o.phoneText);
  // These names are the keys that field() looks up and also the object names that the rows use, so
  // renaming one means changing its callers too.
  for (const char* name : {"extension", "fName", "lName", "street", "street2", "organization", "city", "state", "zip", "fee",
                           "orderNote", "screenNote"}) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    _fields.insert(QString::fromLatin1(name), edit);
  }
  // An open order's due time goes into the holder before the due-time input is built on that
  // holder further down.
  if (const Order::Ptr open = TakingOrder::read()->state()) _dueTime->setState(open->timeDue);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(wi(32), hi(24), wi(32), hi(16));
  outer->setSpacing(hi(12));

  // Header: the title, New customer and the scan button.
  auto* header = new QWidget(this);
  header->setObjectName("CustomerFieldViewHeader");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(wi(16));
  auto* title = new QLabel(i18n("customerInfo.customerInfo"), header);
  title->setObjectName("CustomerFieldViewTitle");
  title->setFont(KitStyle::boldFont(ThemeScope::current(), spi(34)));
  KitStyle::inkText(title, KitStyle::Ink::text);
  headerRow->addWidget(title);
  headerRow->addStretch(1);
  // The button callbacks hold this guarded pointer and do nothing once the form is gone.
  QPointer<CustomerFieldView> self(this);
  auto* fresh = DialogParts::button(header, "CustomerFieldViewNewCustomer", i18n("pos.customerPage.newCustomer"), spi(24),
                                    QFont::DemiBold, DialogParts::outlined(ri(6)), [self] {
                                      if (self) self->onNewCustomer();
                                    },
                                    hi(64));
  fresh->setMinimumWidth(wi(240));
  headerRow->addWidget(fresh);
  headerRow->addWidget(new IconButton({.key = "CustomerFieldViewScan", .glyph = AppIcons::search, .size = ri(64),
                                       .ink = KitStyle::Ink::primary, .onPressed = [self] {
                                         if (self) spawn(self->onScan(), self.data());
                                       }},
                                      header));
  outer->addWidget(header);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("CustomerFieldViewScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName("CustomerFieldViewContent");
  KitStyle::cardFill(content);
  KitStyle::frame(scroll, {.fill = KitStyle::Ink::cardFill});
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, wi(8), 0);
  column->setSpacing(hi(8));

  // The slot keeps its place in the column while the phone input inside it is replaced for each
  // selection.
  _phoneSlot = new QWidget(content);
  _phoneSlot->setObjectName("CustomerPhoneInputSlot");
  (new QVBoxLayout(_phoneSlot))->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_phoneSlot);
  column->addWidget(new CustomerFieldRow({"name"}, {field("fName"), field("lName")},
                                         {i18n("customerInfo.fName"), i18n("customerInfo.lName")}, content));

  // The delivery switch's row: labelled "delivery" itself, not a "customerInfo." word.
  auto* switchRow = new QWidget(content);
  switchRow->setObjectName("CustomerFieldViewDeliveryRow");
  auto* line = new QHBoxLayout(switchRow);
  line->setContentsMargins(0, hi(6), 0, hi(6));
  auto* label = new QLabel(i18n("delivery"), switchRow);
  label->setObjectName("CustomerFieldViewDeliveryLabel");
  label->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  label->setFixedWidth(wi(CustomerFieldRow::kLabelWidth));
  line->addWidget(label);
  // The false given here is only a starting value: _fill sets the switch from the computed texts
  // when _selectionChanged runs at the end of the constructor. With an order open the switch is
  // read-only, matching the check in setDelivery.
  _switch = new ToggleSwitch({.key = "CustomerFieldViewDeliverySwitch", .value = false, .readOnly = !_o.noOrderOpen,
                              .width = wi(90), .height = hi(44), .onChanged = [this](bool on) { setDelivery(on); }},
                             switchRow);
  line->addWidget(_switch);
  line->addStretch(1);
  column->addWidget(switchRow);

  // The street line: the address input with its suggestions, rebuilt for each customer's saved
  // addresses.
  _addressSlot = new QWidget(content);
  _addressSlot->setObjectName("CustomerAddressInputSlot");
  (new QVBoxLayout(_addressSlot))->setContentsMargins(0, 0, 0, 0);
  // Everything in _deliveryRows is shown and hidden together by _showDeliveryRows.
  _deliveryRows.append(_addressSlot);
  column->addWidget(_addressSlot);
  _deliveryRows.append(
      new CustomerFieldRow({"street2", "organization"}, {field("street2"), field("organization")}, {}, content));
  _deliveryRows.append(
      new CustomerFieldRow({"city", "state", "zip"}, {field("city"), field("state"), field("zip")}, {}, content));
  // Starts at 1 because entry 0, the address slot, is already in the column. The fee row joins the
  // list only after this loop and is added to the column separately.
  for (int i = 1; i < _deliveryRows.size(); ++i) column->addWidget(_deliveryRows[i]);
  // The fee the form starts with, as money; the fee field takes it from there.
  field("fee")->setText(MathUtils::currencyFormat(initDeliveryFee(_o.entree, _o.orderDeliveryFee)));
  // The fee input reads the field's text in its constructor as the base for the first edit, which
  // is why the starting fee is set before it is made.
  auto* fee = new CustomerDeliveryFeeInput(field("fee"), content);
  _deliveryRows.append(fee);
  column->addWidget(fee);
  column->addWidget(new CustomerFieldRow({"orderNote"}, {field("orderNote")}, {}, content));
  column->addWidget(new CustomerFieldRow({"screenNote"}, {field("screenNote")}, {}, content));
  // The due-time row: date, time of day and preparation minutes, into the form's holders.
  _dueTimeInput = new CustomerTimeDueInput(_o.noOrderOpen, _dueTime.get(), _prepMinutes.get(), content);
  // Its own height, never squeezed by the column's room below.
  _dueTimeInput->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(_dueTimeInput);
  // The row is laid out only once its start-up has run: the column then makes room for it.
  connect(_dueTimeInput, &CustomerTimeDueInput::ready, this, [this, column] {
    _dueTimeInput->updateGeometry();
    column->invalidate();
  });
  // Empty room of half the screen's height, 540 for a height of 1080, so that the last rows can be
  // scrolled well up from the bottom edge.
  auto* space = new QWidget(content);
  space->setObjectName("CustomerFieldViewSpace");
  space->setFixedHeight(int(ScreenUtil::screenHeight() / 2));
  column->addWidget(space);
  column->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);

  // Footer at the bottom right, while the on-screen keyboard is hidden.
  _footer = new QWidget(this);
  _footer->setObjectName("CustomerFieldViewFooter");
  auto* footerRow = new QHBoxLayout(_footer);
  footerRow->setContentsMargins(0, 0, 0, 0);
  footerRow->setSpacing(wi(16));
  footerRow->addStretch(1);
  _historyButton = DialogParts::button(_footer, "CustomerFieldViewOrderHistory", i18n("customerInfo.orderHistory"), spi(26),
                                       QFont::DemiBold, DialogParts::outlined(ri(6)), [self] {
                                         if (self) self->onOrderHistory();
                                       },
                                       hi(80));
  _historyButton->setFixedWidth(wi(300));
  footerRow->addWidget(_historyButton);
  _orderButton = DialogParts::button(_footer, "CustomerFieldViewOrder", i18n("customerInfo.order"), spi(26), QFont::DemiBold,
                                     DialogParts::filled(ri(6)), [self] {
                                       if (self) spawn(self->orderOnClicked(), self.data());
                                     },
                                     hi(80));
  _orderButton->setFixedWidth(wi(300));
  footerRow->addWidget(_orderButton);
  outer->addWidget(_footer);
  KeyboardVisibility* keyboard = useKeyboardVisible(this);
  // The footer is the connection's context object, so the handler is dropped together with the
  // footer it changes.
  connect(keyboard, &KeyboardVisibility::changed, _footer, [this](bool visible) { _footer->setVisible(!visible); });
  // The signal reports only later changes, so the present state of the keyboard is applied by
  // hand.
  _footer->setVisible(!keyboard->visible());

  connect(_selected.get(), &StateHolder::changed, this, [this] { _selectionChanged(); });
  // A customer may already be in the holder, and no signal tells of that, so the first pass is run
  // directly. It has to stay last: it uses both slots, the switch, the delivery rows and the
  // history button.
  _selectionChanged();
}

// Gives null for an unknown name. The callers here use the result unchecked, so they may ask only
// for "phone" and the names listed in the constructor.
QLineEdit* CustomerFieldView::field(const QString& name) const { return _fields.value(name, nullptr); }

QString CustomerFieldView::deliveryFeeText() const { return field("fee")->text(); }

// A snapshot of the fields as typed, without trimming. The delivery fee and the order note are not
// part of it, and the coordinates are none as long as their holders are empty.
CustomerFormEntry CustomerFieldView::entry() const {
  return CustomerFormEntry{.phone = field("phone")->text(),
                           .extension = field("extension")->text(),
                           .fName = field("fName")->text(),
                           .lName = field("lName")->text(),
                           .screenNote = field("screenNote")->text(),
                           .street = field("street")->text(),
                           .street2 = field("street2")->text(),
                           .city = field("city")->text(),
                           .state = field("state")->text(),
                           .zip = field("zip")->text(),
                           .organization = field("organization")->text(),
                           .latitude = _latitude->state(),
                           .longitude = _longitude->state()};
}

// The holder gets a newly made Customer, so the caller's object need not outlive the call. The
// form is updated through the holder's changed signal, not here.
void CustomerFieldView::showCustomer(const Customer& customer) { _selected->setState(std::make_shared<Customer>(customer)); }

// The order of the steps matters. The address input goes first, so that it does not react to texts
// written for another customer; the phone input is rebuilt before its texts are written; and _fill
// ends by building a new address input if the order is a delivery.
void CustomerFieldView::_selectionChanged() {
  // A customer chosen (or none) ends what an earlier Order created.
  if (_created && _selected->state() != _created) _created = nullptr;
  const Order::Ptr open = TakingOrder::read()->state();
  _openOrderType = open ? open->orderType : QString();
  // The address input lists the customer's saved addresses: it is made again for each one.
  _dropAddressInput();
  _rebuildPhoneInput();
  _fill();
  _showFooter();
}

// The texts are worked out in one place from the customer, the open order, the store's branch and
// the way the form was entered. The fee and the order note are not written here, so what was typed
// there survives a change of customer.
void CustomerFieldView::_fill() {
  const CustomerFormTexts texts =
      fillTexts(_selected->state(), TakingOrder::read()->state(), LocalStorage::branch(), _o.entree);
  _put(field("phone"), texts.phone);
  _put(field("extension"), texts.extension);
  _put(field("fName"), texts.fName);
  _put(field("lName"), texts.lName);
  _put(field("screenNote"), texts.screenNote);
  _put(field("street"), texts.street);
  _put(field("street2"), texts.street2);
  _put(field("organization"), texts.organization);
  _put(field("city"), texts.city);
  _put(field("state"), texts.state);
  _put(field("zip"), texts.zip);
  _delivery = texts.delivery;
  _switch->setValue(_delivery);
  // Comes after the texts, because the address input it may build is then created on fields that
  // already hold the new address.
  _showDeliveryRows();
}

void CustomerFieldView::_rebuildPhoneInput() {
  // The fields belong to the form: they leave the old input before it goes.
  QLineEdit* phone = field("phone");
  QLineEdit* extension = field("extension");
  if (_phoneInput) {
    // Deleting a widget deletes its children. Without this move both line edits would go with the
    // old input, and _fields would keep pointers to freed objects.
    phone->setParent(this);
    extension->setParent(this);
    delete _phoneInput;
    _phoneInput = nullptr;
  }
  const Customer::Ptr customer = _selected->state();
  // With no customer selected the input gets an empty list of saved numbers.
  _phoneInput = new CustomerPhoneInput(phone, extension, customer ? customer->phoneNumbers : QList<PhoneNumber::Ptr>{}, _phoneSlot);
  _phoneSlot->layout()->addWidget(_phoneInput);
  // Qt hides a widget when its parent changes, so the fields have to be shown again after moving
  // into the new input.
  phone->show();
  extension->show();
}

void CustomerFieldView::_dropAddressInput() {
  // The input hands the street field back to the form as it goes.
  if (QLayoutItem* item = _addressSlot->layout()->takeAt(0)) {
    // takeAt only removes the item from the layout and hands it over; the widget and the item each
    // have to be deleted. On an empty layout it returns null and the block is skipped.
    delete item->widget();
    delete item;
  }
  // Null is what tells _showDeliveryRows to build a new input the next time a delivery is shown.
  _addressInput = nullptr;
}

// Expects the slot to be empty, which _showDeliveryRows ensures by calling it only while
// _addressInput is null. A customer without an address list is passed on as an empty list.
void CustomerFieldView::_buildAddressInput() {
  const Customer::Ptr customer = _selected->state();
  QLineEdit* street = field("street");
  _addressInput = new CustomerAddressInput(street, field("street2"), field("city"), field("state"), field("zip"),
                                           field("organization"), _latitude.get(), _longitude.get(),
                                           customer && customer->addresses ? *customer->addresses : QList<CustomerAddress::Ptr>{},
                                           _addressSlot);
  _addressSlot->layout()->addWidget(_addressInput);
  // Needed for the same reason as in _rebuildPhoneInput: moving the field to another parent hid
  // it.
  street->show();
}

void CustomerFieldView::setDelivery(bool on) {
  // With an order open, its type decides and the switch only shows it.
  if (!_o.noOrderOpen) return;
  _delivery = on;
  _switch->setValue(on);
  // Switching replaces a fee typed by hand, with the default fee when on and with zero when off.
  // setText clears the field's modified flag, and by that the fee input knows to start its next
  // edit from this text.
  field("fee")->setText(MathUtils::currencyFormat(on ? defaultDeliveryFee() : 0.0));
  _showDeliveryRows();
}

void CustomerFieldView::_showDeliveryRows() {
  // The slot itself is among these rows, so it is hidden or shown even while it holds no address
  // input.
  for (QWidget* row : _deliveryRows) row->setVisible(_delivery);
  // The address input (with its completion and geocoding) exists only while the order is a
  // delivery.
  if (_delivery && !_addressInput) _buildAddressInput();
  else if (!_delivery && _addressInput) _dropAddressInput();
}

// Order history needs a customer, so its button is hidden without one; onOrderHistory checks again
// for itself.
void CustomerFieldView::_showFooter() { _historyButton->setVisible(_selected->state() != nullptr); }

// Clears the selection, which empties or refills the form through _selectionChanged, and also the
// app-wide phone number, which is held apart from the selection.
void CustomerFieldView::onNewCustomer() {
  _created = nullptr;
  _selected->setState(nullptr);
  AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->setCustomerPhoneNumber(std::nullopt);
}

QCoro::Task<> CustomerFieldView::onScan() {
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  // The popup gets the form's own holder, so a customer set there arrives through the changed
  // signal. Nothing after the await touches the form, which may be gone by then.
  co_await nav->showDialog(new CustomerPageScanPopup(_selected), DialogOptions().dismissible(true).named("CustomerPageScanPopup"));
}

void CustomerFieldView::onOrderHistory() {
  const Customer::Ptr customer = _selected->state();
  Navigator* nav = Navigator::of(this);
  if (!customer || !nav) return;
  // The current customer is set before the route is pushed, so it is already in place when the
  // history page is opened.
  AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer)->setCurrentCustomer(customer);
  nav->pushRoute(LandscapePosRouter::orderHistoryRoute(*customer));
}

}  // namespace landscape
