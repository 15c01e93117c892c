#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "models/general/customer/customer.h"

class QLabel;
class QVBoxLayout;
class ToggleSwitch;

namespace landscape {

// What the customer-info form serves: only a delivery shows the address and the fee.
enum class CustomerInfoEntree { delivery, pickup, setting };
// "CustomerInfoEntree." and the value's name.
QString customerInfoEntreeText(CustomerInfoEntree entree);
// "delivery" gives delivery, "pickup" pickup, any other type (or none) setting.
CustomerInfoEntree customerInfoEntreeFor(const std::optional<QString>& orderType);

// One labelled row of the customer-info form: the first label in a column of 200 design
// units, then the fields sharing the rest equally. With one label every field stands beside it;
// with more, the first field follows the first label and each further label precedes its own
// field. Each label is the translation of "customerInfo." and the word; the fields are the
// kit's outlined text fields over the given controllers, hints in light grey.
class CustomerFieldRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLabelWidth = 200;
  // Raises std::invalid_argument without a label, with fewer controllers than labels, or with
  // hints that are not one per controller.
  CustomerFieldRow(QStringList labels, QList<QLineEdit*> controllers, QStringList hints = {}, QWidget* parent = nullptr);

  // The texts of the row from left to right: labels as "label:…", fields as "field:<name>".
  const QStringList& order() const { return _order; }

 private:
  QStringList _order;
};

// The plain rows of the customer-info form with its delivery switch: the name row, the delivery
// rows (second street line and organisation; city, state and zip) and the fee while the
// delivery flag is set, then the order note and the screen note. The flag starts, and is set
// again for every customer shown, as "the entry kind is delivery". The switch can be changed
// only when the page was opened with no order; changing it writes the fee: the store's default
// delivery fee (0 without one) when on, 0 when off, each as money.
class CustomerFieldView : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    CustomerInfoEntree entree = CustomerInfoEntree::setting;
    bool noOrderOpen = true;
    // The open order's delivery fee, which a delivery starts with.
    std::optional<double> orderDeliveryFee;
  };
  explicit CustomerFieldView(Options options, QWidget* parent = nullptr);

  // Fills the fields from the customer and sets the delivery flag from the entry kind.
  void showCustomer(const Customer& customer);
  // The switch's action.
  void setDelivery(bool on);
  bool isDelivery() const { return _delivery; }
  ToggleSwitch* deliverySwitch() const { return _switch; }
  QLineEdit* field(const QString& name) const;  // "fName", "lName", "street2", … "fee"
  QString deliveryFeeText() const;
  // The store's default delivery fee, 0 when the store has none.
  static double defaultDeliveryFee();

 private:
  void _showDeliveryRows();

  Options _o;
  bool _delivery = false;
  ToggleSwitch* _switch = nullptr;
  QList<QWidget*> _deliveryRows;
  QList<QLineEdit*> _fields;
};

}  // namespace landscape
