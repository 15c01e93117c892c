#include "receipt_generator/receipts/receipt_store_data.h"

#include "local_storage/local_storage.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& dataLock() {
  static QMutex lock;
  return lock;
}

ReceiptStoreData& installed() {
  static ReceiptStoreData data;
  return data;
}

}  // namespace

ReceiptStoreData ReceiptStoreData::current() {
  ReceiptStoreData data;
  {
    QMutexLocker locker(&dataLock());
    data = installed();
  }
  if (!data.branch) {
    try {
      data.branch = LocalStorage::branch();
    } catch (const std::exception&) {
      data.branch.reset();  // a stored branch that does not read prints as empty texts
    }
  }
  return data;
}

void ReceiptStoreData::install(ReceiptStoreData data) {
  QMutexLocker locker(&dataLock());
  installed() = std::move(data);
}

void ReceiptStoreData::clear() { install(ReceiptStoreData{}); }
