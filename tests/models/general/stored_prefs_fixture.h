#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "models/general/company/branch.h"
#include "utils/sp_utils.h"

// A test with its own open, empty preferences store.
class StoredPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _oldDir = qgetenv("POS_DATA_DIR");
    ASSERT_TRUE(_dir.isValid());
    qputenv("POS_DATA_DIR", _dir.path().toUtf8());
    SpUtil::resetForTesting();
    SpUtil::getInstance();
  }
  void TearDown() override {
    SpUtil::resetForTesting();
    qputenv("POS_DATA_DIR", _oldDir);
  }
  // The company, branch id and stored branch a signed-in terminal holds.
  static void storeBranch(const QString& companyId, const QString& branchId, const QString& name) {
    ASSERT_TRUE(SpUtil::putString("companyId", companyId));
    ASSERT_TRUE(SpUtil::putString("branchId", branchId));
    ASSERT_TRUE(SpUtil::putObject(kStoredBranchKey, Branch{.id = branchId, .companyID = companyId, .name = name}));
  }

  QTemporaryDir _dir;
  QByteArray _oldDir;
};
