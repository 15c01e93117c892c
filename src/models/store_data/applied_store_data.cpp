#include "models/store_data/applied_store_data.h"

#include <mutex>

namespace {
std::mutex _lock;
std::shared_ptr<const AppliedStoreData> _current;
}  // namespace

std::shared_ptr<const AppliedStoreData> AppliedStoreData::current() {
  std::lock_guard guard(_lock);
  return _current;
}

void AppliedStoreData::apply(std::shared_ptr<const AppliedStoreData> data) {
  std::lock_guard guard(_lock);
  _current = std::move(data);
}
