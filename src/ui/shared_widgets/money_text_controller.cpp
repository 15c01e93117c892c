#include "ui/shared_widgets/money_text_controller.h"

MoneyTextController::MoneyTextController(MoneyMask mask, QObject* parent) : QObject(parent), _mask(std::move(mask)) {}

bool MoneyTextController::setText(const QString& edited) {
  const qint64 before = _mask.cents();
  if (!_mask.setText(edited)) return false;
  _emitIfChanged(before);
  return true;
}

void MoneyTextController::setCents(qint64 cents) {
  const qint64 before = _mask.cents();
  _mask.setCents(cents);
  _emitIfChanged(before);
}

void MoneyTextController::setValue(double value) {
  const qint64 before = _mask.cents();
  _mask.setValue(value);
  _emitIfChanged(before);
}

void MoneyTextController::_emitIfChanged(qint64 before) {
  if (_mask.cents() != before) emit changed();
}
