#pragma once

#include "models/company/branch.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

// A test with its own open, empty preferences store.
class StoredPrefsTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    reopen();
  }
  // The company, branch id and stored branch a signed-in terminal holds.
  static void storeBranch(const QString& companyId, const QString& branchId, const QString& name) {
    ASSERT_TRUE(SpUtil::putString("companyId", companyId));
    ASSERT_TRUE(SpUtil::putString("branchId", branchId));
    ASSERT_TRUE(SpUtil::putObject(kStoredBranchKey, Branch{.id = branchId, .companyID = companyId, .name = name}));
  }
};
