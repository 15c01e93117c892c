#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"

namespace presentation {

// The totals block under the order column, on the light primary colour of the theme of the
// data's colour: item-level figures when the store shows discounts before the subtotal, the
// order's discounts, promotions and surcharges, service fee, gratuity, taxes, delivery fee, tips
// and the total. It has no plain subtotal row.
class SecondaryScreenOrderCalculation : public QWidget {
  Q_OBJECT
 public:
  struct Row {
    QString label;   // already translated
    QString amount;  // money text, "-" in front of what is taken off
    bool total = false;
    bool operator==(const Row&) const = default;
  };
  // The rows for the data's order, in the order they are drawn; none without an order.
  static QList<Row> rows(const SecondaryScreenData& data);

  explicit SecondaryScreenOrderCalculation(const SecondaryScreenData& data, QWidget* parent = nullptr);
};

}  // namespace presentation
