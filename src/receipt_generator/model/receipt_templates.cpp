/*
 * Holds the receipt templates of the whole process as a shared pointer to const data, which
 * install replaces and current copies, both under one mutex.
 */
#include "receipt_generator/model/receipt_templates.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& templatesLock() {
  static QMutex lock;
  return lock;
}

std::shared_ptr<const ReceiptTemplates>& installed() {
  static std::shared_ptr<const ReceiptTemplates> templates = std::make_shared<const ReceiptTemplates>();
  return templates;
}

}  // namespace

std::shared_ptr<const ReceiptTemplates> ReceiptTemplates::current() {
  QMutexLocker locker(&templatesLock());
  return installed();
}

void ReceiptTemplates::install(ReceiptTemplates templates) {
  // The lists are moved into their new object before the lock is taken, which keeps that work out
  // of the readers' way.
  auto next = std::make_shared<const ReceiptTemplates>(std::move(templates));
  QMutexLocker locker(&templatesLock());
  installed() = std::move(next);
}

void ReceiptTemplates::clear() { install(ReceiptTemplates{}); }
