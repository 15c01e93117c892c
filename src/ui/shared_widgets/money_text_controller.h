#pragma once

#include <QObject>
#include <QString>

#include "ui/shared_widgets/money_mask.h"

// A money amount that several widgets share and edit: the payment page's tendered amount, which
// the tender views read and the keypads write. It keeps the amount in whole cents through a
// MoneyMask ("$ 1,234.50"), and says when the amount changes so every field showing it follows.
class MoneyTextController : public QObject {
  Q_OBJECT
 public:
  explicit MoneyTextController(MoneyMask mask = MoneyMask::money(), QObject* parent = nullptr);

  qint64 cents() const { return _mask.cents(); }
  double value() const { return _mask.value(); }
  QString text() const { return _mask.text(); }
  const MoneyMask& mask() const { return _mask; }

  // An edited text (digits come in from the right); false and nothing changes when it is refused.
  bool setText(const QString& edited);
  // Amounts below zero and amounts the mask refuses are not taken.
  void setCents(qint64 cents);
  void setValue(double value);
  void clear() { setCents(0); }

 signals:
  // The amount or its text changed.
  void changed();

 private:
  void _emitIfChanged(qint64 before);
  MoneyMask _mask;
};
