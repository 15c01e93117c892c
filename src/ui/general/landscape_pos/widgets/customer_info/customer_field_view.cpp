/*
 * Builds a customer form out of label-and-field rows, fills it from a customer record and shows or
 * hides the address and fee rows. The line edits are created first and found by object name from
 * then on, so the rows, the fill step and the fee reader all work on the same edits. The delivery
 * flag, the switch and the visibility of the delivery rows are one shared state, and each path
 * that sets the flag updates the other two as well.
 */
#include "ui/general/landscape_pos/widgets/customer_info/customer_field_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

#include "models/vesk/data/data.h"
#include "services/vesk/data/data_service.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/math_utils.h"

namespace landscape {

// The setting case leaves the switch and shares the final return, which also covers a value
// outside the enum.
QString customerInfoEntreeText(CustomerInfoEntree entree) {
  switch (entree) {
    case CustomerInfoEntree::delivery: return QStringLiteral("CustomerInfoEntree.delivery");
    case CustomerInfoEntree::pickup: return QStringLiteral("CustomerInfoEntree.pickup");
    case CustomerInfoEntree::setting: break;
  }
  return QStringLiteral("CustomerInfoEntree.setting");
}

// An empty order type equals neither word, so it ends as setting, as does any other text. The
// match is case-sensitive: "Delivery" gives setting too.
CustomerInfoEntree customerInfoEntreeFor(const std::optional<QString>& orderType) {
  if (orderType == u"delivery") return CustomerInfoEntree::delivery;
  if (orderType == u"pickup") return CustomerInfoEntree::pickup;
  return CustomerInfoEntree::setting;
}

namespace {

// The word serves as both translation key and object name: "zip" looks up "customerInfo.zip" and
// names the label "CustomerFieldRowLabel-zip".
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
  field->setObjectName("CustomerFieldRowField-" + controller->objectName());
  return field;
}

}  // namespace

// Lays out one row in either of two shapes. A single label is followed by all the fields, so
// "name" with two edits gives label:name, field:fName, field:lName. With more labels, label i goes
// with field i. The checks run before any indexing, because first() and the loops below rely on
// these counts.
CustomerFieldRow::CustomerFieldRow(QStringList labels, QList<QLineEdit*> controllers, QStringList hints, QWidget* parent)
    : QWidget(parent) {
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
  // _order records labels and fields from left to right as they are placed, so each addition to
  // the row needs its matching entry here.
  _order.append("label:" + labels.first());
  if (labels.size() == 1) {
    for (int i = 0; i < controllers.size(); ++i) {
      row->addWidget(_fieldRowField(this, controllers[i], hintAt(i)), 1);
      _order.append("field:" + controllers[i]->objectName());
    }
    return;
  }
  row->addWidget(_fieldRowField(this, controllers[0], hintAt(0)), 1);
  _order.append("field:" + controllers[0]->objectName());
  for (int i = 1; i < labels.size(); ++i) {
    // Each further pair sits in its own widget, so label and field share one stretch unit. For
    // city, state and zip, the city field, the state pair and the zip pair each get stretch 1
    // after the fixed-width first label.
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

// Gives 0 when the store data, its delivery setting or the fee itself is absent.
double CustomerFieldView::defaultDeliveryFee() {
  const auto data = DataService::storeData();
  if (!data || !data->posDeliverySetting) return 0;
  return data->posDeliverySetting->defaultDeliveryFee.value_or(0);
}

CustomerFieldView::CustomerFieldView(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  setObjectName("CustomerFieldView");
  for (const char* name : {"fName", "lName", "street2", "organization", "city", "state", "zip", "fee", "orderNote",
                           "screenNote"}) {
    // The object name is the key that field() searches for, so the names in this list must match
    // the ones used in the lookups below.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    _fields.append(edit);
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(8));
  column->addWidget(new CustomerFieldRow({"name"}, {field("fName"), field("lName")},
                                         {i18n("customerInfo.fName"), i18n("customerInfo.lName")}, this));

  // The delivery switch's row: labelled "delivery" itself, not a "customerInfo." word.
  auto* switchRow = new QWidget(this);
  switchRow->setObjectName("CustomerFieldViewDeliveryRow");
  auto* line = new QHBoxLayout(switchRow);
  line->setContentsMargins(0, hi(6), 0, hi(6));
  auto* label = new QLabel(i18n("delivery"), switchRow);
  label->setObjectName("CustomerFieldViewDeliveryLabel");
  label->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  label->setFixedWidth(wi(CustomerFieldRow::kLabelWidth));
  line->addWidget(label);
  // The switch can be operated only while no order is open. Its callback may hold this because the
  // switch is a descendant of the form.
  _switch = new ToggleSwitch({.key = "CustomerFieldViewDeliverySwitch", .value = false, .readOnly = !_o.noOrderOpen,
                              .width = wi(90), .height = hi(44), .onChanged = [this](bool on) { setDelivery(on); }},
                             switchRow);
  line->addWidget(_switch);
  line->addStretch(1);
  column->addWidget(switchRow);

  // These rows are kept in a list so they can be hidden together. They join the column between the
  // switch and the notes, and that order fixes their place on screen.
  _deliveryRows.append(new CustomerFieldRow({"street2", "organization"}, {field("street2"), field("organization")}, {}, this));
  _deliveryRows.append(
      new CustomerFieldRow({"city", "state", "zip"}, {field("city"), field("state"), field("zip")}, {}, this));
  _deliveryRows.append(new CustomerFieldRow({"deliveryFee"}, {field("fee")}, {}, this));
  for (QWidget* row : _deliveryRows) column->addWidget(row);
  column->addWidget(new CustomerFieldRow({"orderNote"}, {field("orderNote")}, {}, this));
  column->addWidget(new CustomerFieldRow({"screenNote"}, {field("screenNote")}, {}, this));
  column->addStretch(1);

  // The fee a form starts with: a delivery's own order fee, else the store's default.
  const double fee = _o.entree == CustomerInfoEntree::delivery ? _o.orderDeliveryFee.value_or(defaultDeliveryFee()) : 0.0;
  field("fee")->setText(MathUtils::currencyFormat(fee));
  // The state is set directly, since setDelivery() returns early when an order is open and would
  // otherwise replace the fee just written.
  _delivery = _o.entree == CustomerInfoEntree::delivery;
  _switch->setValue(_delivery);
  _showDeliveryRows();
}

// Returns null for an unknown name, and the callers in this class use the result unchecked.
QLineEdit* CustomerFieldView::field(const QString& name) const {
  for (QLineEdit* edit : _fields)
    if (edit->objectName() == name) return edit;
  return nullptr;
}

QString CustomerFieldView::deliveryFeeText() const { return field("fee")->text(); }

// Overwrites every name, address and screen note edit, with empty text where the customer has no
// value, so nothing of the previous customer remains. Only the first address is used, and notes
// count only if they hold a JSON string. The fee and order note edits keep their text.
void CustomerFieldView::showCustomer(const Customer& customer) {
  field("fName")->setText(customer.fName);
  field("lName")->setText(customer.lName);
  field("screenNote")->setText(customer.notes.is_string() ? QString::fromStdString(customer.notes.get<std::string>())
                                                          : QString());
  CustomerAddress::Ptr address;
  if (customer.addresses && !customer.addresses->isEmpty()) address = customer.addresses->first();
  field("street2")->setText(address ? address->address2.value_or(QString()) : QString());
  field("organization")->setText(address ? address->organization.value_or(QString()) : QString());
  field("city")->setText(address ? address->city.value_or(QString()) : QString());
  field("state")->setText(address ? address->state.value_or(QString()) : QString());
  field("zip")->setText(address ? address->postalCode.value_or(QString()) : QString());
  // Delivery goes back to what the entree says, dropping a choice made on the switch for the
  // previous customer.
  _delivery = _o.entree == CustomerInfoEntree::delivery;
  _switch->setValue(_delivery);
  _showDeliveryRows();
}

void CustomerFieldView::setDelivery(bool on) {
  // With an order open, its type decides and the switch only shows it.
  if (!_o.noOrderOpen) return;
  _delivery = on;
  _switch->setValue(on);
  // Each change replaces a typed fee: on writes the store's default, off writes a formatted zero.
  field("fee")->setText(MathUtils::currencyFormat(on ? defaultDeliveryFee() : 0.0));
  _showDeliveryRows();
}

void CustomerFieldView::_showDeliveryRows() {
  // Hidden rows take no room in the column but their edits keep their text, so field() still reads
  // it.
  for (QWidget* row : _deliveryRows) row->setVisible(_delivery);
}

}  // namespace landscape
