#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/order/order.h"

class QLabel;
class QVBoxLayout;

namespace handpos {

// One line of the totals block: the label at the left, the amount (already money text) at the
// right, both bold in the dark primary colour at size × scale.
class PaymentInfoDetailRow : public QWidget {
  Q_OBJECT
 public:
  PaymentInfoDetailRow(const QString& key, const QString& label, const QString& amount, double size, double scale,
                       QWidget* parent = nullptr);
  QString label() const;
  QString amount() const;

 private:
  QLabel* _label = nullptr;
  QLabel* _amount = nullptr;
};

// The totals of an order on a white rounded box: discount, service fee, subtotal, surcharge,
// tax and tip, a rule, the balance when above 0, and the total. Given no order it follows the
// order on screen. Rows are named "PaymentInfoDetails_<label key>".
class PaymentInfoDetails : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentInfoDetails(std::optional<Order> order = std::nullopt, double scale = 1.0, QWidget* parent = nullptr);

  struct Line {
    QString key;  // the label's translation key
    QString amount;
    double size = 10;
  };
  // The rows shown for an order, in their order.
  static QList<Line> lines(const Order& order);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _build();
  std::optional<Order> _order;
  double _scale;
};

}  // namespace handpos
