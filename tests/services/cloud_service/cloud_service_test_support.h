/*
 * Gives the cloud service tests a fixture with a ready service and small sample records. The base
 * class prepares the fake cloud first, then the service is built against it, and each test gets
 * its own instance.
 */
#pragma once

// What the cloud service tests share: the fixture against the customer-cloud fake.
#include "services/cloud_service/cloud_service.h"

#include <gtest/gtest.h>

#include "services/cloud_service/cloud_test_base.h"
#include "utils/json.h"
class CloudServiceTest : public CloudTestBase {
 protected:
  // Only the card number varies; the company c1 matches the one the tests expect in headers and
  // paths.
  static GiftCardTransaction card(const QString& number) {
    return GiftCardTransaction{.companyId = "c1", .branchId = "b1", .cardNumber = number, .tranType = 1, .amt = 25.0};
  }
  static HouseAccountTransaction::Ptr houseTransaction() {
    return std::make_shared<HouseAccountTransaction>(HouseAccountTransaction{.customerID = "cu1", .activity = 1});
  }
  static RewardTransaction::Ptr rewardTransaction() {
    return std::make_shared<RewardTransaction>(RewardTransaction{.customerID = "cu1", .points = 10});
  }
  static Json customerJson(const QString& id) { return Json{{"id", id.toStdString()}, {"fName", "Ann"}}; }

  void SetUp() override {
    CloudTestBase::SetUp();
    service = std::make_unique<CloudService>();  // after the host points at the fake
  }

  std::unique_ptr<CloudService> service;
};
