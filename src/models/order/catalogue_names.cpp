/*
 * Answers name, weight unit and open-item questions through one process-wide set of replaceable
 * functions. Each question copies its function out under the mutex, then calls the copy, or gives
 * a fixed answer when none is installed.
 */
#include "models/order/catalogue_names.h"

#include <mutex>

namespace {
std::mutex _lock;
CatalogueNames::Lookups _lookups;

template <class F>
F _get(F CatalogueNames::Lookups::*lookup) {
  // The return value is a copy made while the lock is held. The caller runs it after the lock is
  // gone, so a look-up may itself use this class without deadlocking on the non-recursive mutex.
  std::lock_guard guard(_lock);
  return _lookups.*lookup;
}

const QString& _notFound() {
  static const QString text = QStringLiteral("Not found Item");
  return text;
}
}  // namespace

void CatalogueNames::install(Lookups lookups) {
  std::lock_guard guard(_lock);
  _lookups = std::move(lookups);
}

QString CatalogueNames::itemName(qint64 menuItemId, qint64 language) {
  const auto fn = _get(&Lookups::itemName);
  // An empty std::function tests false; calling it would throw std::bad_function_call.
  return fn ? fn(menuItemId, language) : _notFound();
}

QString CatalogueNames::modifierName(qint64 modifierItemId, qint64 language) {
  const auto fn = _get(&Lookups::modifierName);
  return fn ? fn(modifierItemId, language) : _notFound();
}

QString CatalogueNames::variantName(qint64 variantId, qint64 language) {
  const auto fn = _get(&Lookups::variantName);
  return fn ? fn(variantId, language) : _notFound();
}

QString CatalogueNames::prefixName(const QString& prefixType, qint64 language) {
  const auto fn = _get(&Lookups::prefixName);
  return fn ? fn(prefixType, language) : _notFound();
}

QString CatalogueNames::weightUnit(qint64 menuItemId) {
  const auto fn = _get(&Lookups::weightUnit);
  return fn ? fn(menuItemId) : QString();
}

bool CatalogueNames::isOpenItem(qint64 menuItemId) {
  const auto fn = _get(&Lookups::isOpenItem);
  return fn && fn(menuItemId);
}
