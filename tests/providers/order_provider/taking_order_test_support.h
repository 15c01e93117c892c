#pragma once

// What the taking-order holder tests share: the fixture against the fake store server and the
// order builders.
#include "providers/order_provider/taking_order.h"

#include <gtest/gtest.h>

#include "order_road.h"
#include "services/http/api_service/refused_answer.h"
#include "support/wait_for.h"
#include "utils/async/spawn.h"
#include "utils/json.h"

using namespace order_road;

class TakingOrderTest : public OrderRoadTest {};
