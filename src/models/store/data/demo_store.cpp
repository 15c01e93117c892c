/*
 * Builds the demo account by looking up each setting on its own, so overriding one leaves the
 * packaged values of the others in place. The environment is read anew on every settings() call.
 */
#include "models/store/data/demo_store.h"

#include <QtGlobal>

namespace {
QString _setting(const char* env, const char* fallback) {
  const QString value = qEnvironmentVariable(env);
  return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}
}  // namespace

DemoAccount DemoAccount::settings() {
  return DemoAccount{_setting("POS_DEMO_USER_NAME", DemoStore::userName),
                     _setting("POS_DEMO_PASSWORD", DemoStore::password),
                     _setting("POS_DEMO_COMPANY_ID", DemoStore::companyId),
                     _setting("POS_DEMO_BRANCH_ID", DemoStore::branchId),
                     _setting("POS_DEMO_BRANCH_NAME", DemoStore::branchName)};
}
