#pragma once

// What the order API tests share: the fixture against the fake store server.
#include "services/http/api_service/order_api/order_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"
class OrderApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    answerWithOrder();
  }

  OrderApi api = ApiService().order();
};
