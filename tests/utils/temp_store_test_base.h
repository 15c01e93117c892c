#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "utils/sp_utils.h"

// A fixture whose tests each get their own preferences folder and a closed store;
// `reopen` forgets the open store and opens the same folder again.
class TempStoreTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    _oldDir = qgetenv("POS_DATA_DIR");
    ASSERT_TRUE(_dir.isValid());
    qputenv("POS_DATA_DIR", _dir.path().toUtf8());
    forget();
  }
  void TearDown() override {
    forget();
    qputenv("POS_DATA_DIR", _oldDir);
  }
  // Drops every in-memory copy of the store; subclasses add their own.
  virtual void forget() { SpUtil::resetForTesting(); }
  void reopen() {
    forget();
    SpUtil::getInstance();
  }

  QTemporaryDir _dir;
  QByteArray _oldDir;
};
