#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "services/cloud_service/cloud_test_base.h"

// The maps services' tests: the maps host points at the fake on loopback for the test's length.
class MapsTestBase : public CloudTestBase {
 protected:
  void SetUp() override {
    CloudTestBase::SetUp();
    _old = qgetenv("POS_MAPS_BASE_URL");
    qputenv("POS_MAPS_BASE_URL", cloud->baseUrl().toUtf8());
  }
  void TearDown() override {
    if (_old.isEmpty()) qunsetenv("POS_MAPS_BASE_URL");
    else qputenv("POS_MAPS_BASE_URL", _old);
    CloudTestBase::TearDown();
  }

 private:
  QByteArray _old;
};
