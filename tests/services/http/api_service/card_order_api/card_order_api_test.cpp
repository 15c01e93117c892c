#include "services/http/api_service/card_order_api/card_order_api.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

Json cardOrder(const QString& id = QStringLiteral("c1")) {
  return Json{{"id", id.toStdString()},
              {"cardOrderType", "gift card"},
              {"orderStatus", "open"},
              {"totalAmount", 25.0},
              {"detailsList", Json::array({{{"id", "d1"}, {"cardNumber", "6012"}, {"totalAmount", 25.0}}})}};
}

class CardOrderApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    for (const char* m : {"GET", "POST", "DELETE"}) {
      server->reply(m, "/api/cardorder*", FakeReply::json(cardOrder()));
      server->reply(m, "/v2/cardorder*", FakeReply::json(cardOrder()));
    }
    server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({cardOrder()})));
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }

  CardOrderApi api = ApiService().cardOrder();
};

TEST_F(CardOrderApiTest, OrderLockAndLineRequests) {
  const DateTime midnight = DateTime::fromFields(2024, 5, 1);
  checkWire({
      {"createOrder gift card", [&] { run(api.createOrder(3, "gift card")); }, "POST", "/api/cardorder", "",
       Json{{"staff", 3}, {"cardOrderType", "gift card"}, {"customerId", nullptr}, {"customerName", nullptr},
            {"customerPhone", nullptr}}},
      {"createOrder membership", [&] { run(api.createOrder(3, "membership", "cu1", "Ann Lee", "555-0100")); }, "POST",
       "/api/cardorder", "",
       Json{{"staff", 3}, {"cardOrderType", "membership"}, {"customerId", "cu1"}, {"customerName", "Ann Lee"},
            {"customerPhone", "555-0100"}}},
      {"getOrder", [&] { run(api.getOrder()); }, "GET", "/api/cardorder", "", {}},
      {"lockOrder", [&] { run(api.lockOrder("c/1 2")); }, "GET", "/api/cardorder/lock/c%2F1%202", "", {}},
      {"unlockOrder", [&] { run(api.unlockOrder()); }, "POST", "/api/cardorder/unlock", "", {}},
      {"voidCardOrder", [&] { run(api.voidCardOrder("Ann", "Wrong card & amount")); }, "POST", "/api/cardorder/void",
       "void_by=Ann&void_reason=Wrong+card+%26+amount", {}},
      {"getGiftCardOrders", [&] { run(api.getGiftCardOrders(midnight)); }, "GET", "/api/cardorder/gift-card/orders",
       "start=2024-05-01T00%3A00%3A00.000&end=2024-05-02T00%3A00%3A00.000", {}},
      {"createGiftCardDetail", [&] { run(api.createGiftCardDetail("6012 3456", 25)); }, "POST",
       "/v2/cardorder/detail/gift-card", "card_number=6012+3456&reload_amount=25.0", {}},
      {"createCertificateDetail", [&] { run(api.createCertificateDetail(7)); }, "POST",
       "/api/cardorder/detail/certificate", "certificate_id=7", {}},
      {"createHouseAccountDetail", [&] { run(api.createHouseAccountDetail(100, 50.5, 500)); }, "POST",
       "/api/cardorder/detail/house-account", "balance=100.0&reload_amount=50.5&credit_limit=500.0", {}},
      {"createMembershipDetail", [&] { run(api.createMembershipDetail(10, 20)); }, "POST",
       "/api/cardorder/detail/membership", "balance=10.0&reload_amount=20.0", {}},
      {"setCardDetailQuantity", [&] { run(api.setCardDetailQuantity("d1", 3)); }, "POST",
       "/api/cardorder/detail/quantity", "detail_id=d1&quantity=3", {}},
      {"setCardDetailPriceOverride", [&] { run(api.setCardDetailPriceOverride("d1", 12.5)); }, "POST",
       "/api/cardorder/detail/reload_amount", "detail_id=d1&amount=12.5", {}},
      {"removeExtraneousGiftCardDetails", [&] { run(api.removeExtraneousGiftCardDetails()); }, "DELETE",
       "/api/cardorder/detail/extraneous", "", {}},
  });
}

TEST_F(CardOrderApiTest, TipAndPaymentRequests) {
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("pax");
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  checkWire({
      {"setCardOrderTips", [&] { run(api.setCardOrderTips(3)); }, "POST", "/api/cardorder/tips", "tips=3.0", {}},
      {"setCardOrderCashTips", [&] { run(api.setCardOrderCashTips(1.5)); }, "POST", "/api/cardorder/adjust/cash-tips",
       "tips=1.5", {}},
      {"payCardOrderCash", [&] { run(api.payCardOrderCash(20)); }, "POST", "/api/cardorder/payment/cash",
       "paid_amount=20.0", {}},
      {"payCardOrderCitcon", [&] { run(api.payCardOrderCitcon(20.25)); }, "POST", "/api/cardorder/payment/citcon",
       "paid_amount=20.25", {}},
      {"payCardOrder3rdParty", [&] { run(api.payCardOrder3rdParty("Door Dash", 9)); }, "POST",
       "/api/cardorder/payment/third-party-account", "account_name=Door+Dash&paid_amount=9.0", {}},
      {"payCardOrderHouseComp", [&] { run(api.payCardOrderHouseComp("VIP", 5)); }, "POST",
       "/api/cardorder/payment/house-comp", "paid_amount=5.0&comp_reason=VIP", {}},
      {"payCardOrderCoupon", [&] { run(api.payCardOrderCoupon("fixed", 2)); }, "POST", "/api/cardorder/payment/coupon",
       "coupon_type=fixed&value=2.0", {}},
      {"payCardOrderGiftCard", [&] { run(api.payCardOrderGiftCard("6012 3456", 25)); }, "POST",
       "/v2/cardorder/payment/gift-card", "", Json{{"giftCardNumber", "6012 3456"}, {"paidAmount", 25.0}}},
      {"payCardOrderMembership", [&] { run(api.payCardOrderMembership(4, "cu1", 10)); }, "POST",
       "/v2/cardorder/payment/membership", "", Json{{"staffId", 4}, {"customerId", "cu1"}, {"paidAmount", 10.0}}},
      {"payCardOrderCreditCard", [&] { run(api.payCardOrderCreditCard(PaymentResponse{.ecrRefNum = "E1"})); }, "POST",
       "/api/cardorder/payment/credit-card", "staffId=0",
       CardOrderApi::creditCardBody(PaymentResponse{.ecrRefNum = "E1"}, "pax")},
  });
}

TEST_F(CardOrderApiTest, RequestsGoOnTheApiServiceClientWithItsHeaders) {
  run(api.getOrder());
  run(api.payCardOrderGiftCard("6012", 1));
  ASSERT_EQ(server->requests().size(), 2);
  for (const FakeRequest& r : server->requests()) {
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("pos_id"), "pos-1");
    EXPECT_EQ(r.port, FakeStoreServer::kApiPort);
  }
}

// Gift-card orders of one day: the end is the start plus 24 hours, written the same way.
TEST_F(CardOrderApiTest, DayOfGiftCardOrders) {
  EXPECT_EQ(CardOrderApi::dayBound(DateTime::fromFields(2024, 12, 31, 0, 0, 0, 0, 0)), "2024-12-31T00:00:00.000");
  EXPECT_EQ(CardOrderApi::dayBound(DateTime::fromFields(2024, 5, 1, 8, 30, 0, 250, 999)), "2024-05-01T08:30:00.250");
  const DateTime utc = DateTime::fromFields(2024, 5, 1, 12, 0, 0, 0, 0, true);
  EXPECT_FALSE(CardOrderApi::dayBound(utc).endsWith("Z"));
  EXPECT_EQ(CardOrderApi::dayBound(utc), utc.toLocal().toIso());

  run(api.getGiftCardOrders(DateTime::fromFields(2024, 12, 31)));
  const FakeRequest r = only("GET", "/api/cardorder/gift-card/orders");
  EXPECT_EQ(r.query("start"), "2024-12-31T00:00:00.000");
  EXPECT_EQ(r.query("end"), "2025-01-01T00:00:00.000");
}

TEST_F(CardOrderApiTest, CardOrderOnlyOn200) {
  const struct {
    const char* name;
    FakeReply reply;
    const char* outcome;  // "order", "none", "body", "failed"
  } cases[] = {
      {"200", FakeReply::json(cardOrder("c9")), "order"},
      {"400 JSON object", FakeReply::json({{"message", "Card order is locked"}}, 400), "none"},
      {"400 card order", FakeReply::json(cardOrder("c9"), 400), "none"},
      {"404 text", FakeReply::text("No card order", 404), "none"},
      {"204", FakeReply::empty(204), "none"},
      {"200 empty object", FakeReply::json(Json::object()), "body"},
      {"200 text", FakeReply::text("OK"), "body"},
      {"200 wrong kinds", FakeReply::json({{"id", "c9"}, {"detailsList", "none"}}), "body"},
      {"500", FakeReply::text("boom", 500), "failed"},
      {"dropped connection", FakeReply::dropped(), "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* m : {"GET", "POST"}) {
      server->reply(m, "/api/cardorder*", c.reply);
      server->reply(m, "/v2/cardorder*", c.reply);
    }
    for (const auto& call : QList<std::function<CardOrder::Ptr()>>{
             [&] { return run(api.getOrder()); }, [&] { return run(api.lockOrder("c9")); },
             [&] { return run(api.createOrder(1, "gift card")); },
             [&] { return run(api.createGiftCardDetail("6012", 5)); },
             [&] { return run(api.payCardOrderCash(5)); }, [&] { return run(api.payCardOrderGiftCard("6012", 5)); }}) {
      const std::string outcome = c.outcome;
      if (outcome == "order") {
        const CardOrder::Ptr got = call();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->id, "c9");
        EXPECT_EQ(got->detailsList.first()->cardNumber, "6012");
      } else if (outcome == "none") {
        EXPECT_EQ(call(), nullptr);
      } else if (outcome == "body") {
        EXPECT_THROW(call(), ApiBodyError);
      } else {
        EXPECT_THROW(call(), HttpError);
      }
    }
  }
}

TEST_F(CardOrderApiTest, FlagsAndLists) {
  const struct {
    const char* name;
    FakeReply reply;
    std::optional<bool> flag;  // nullopt: HttpError
    int orders;                // -1: HttpError
  } cases[] = {
      {"200", FakeReply::json(Json::array({cardOrder("c1"), cardOrder("c2")})), true, 2},
      {"204", FakeReply::empty(204), false, 0},
      {"404 text", FakeReply::text("Not found", 404), false, 0},
      {"400 object", FakeReply::json({{"message", "no"}}, 400), false, 0},
      {"500", FakeReply::empty(500), std::nullopt, -1},
      {"dropped connection", FakeReply::dropped(), std::nullopt, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* m : {"GET", "POST"}) server->reply(m, "/api/cardorder*", c.reply);
    for (const auto& call : QList<std::function<bool()>>{[&] { return run(api.unlockOrder()); },
                                                          [&] { return run(api.setCardOrderTips(1)); },
                                                          [&] { return run(api.setCardOrderCashTips(1)); },
                                                          [&] { return run(api.voidCardOrder("Ann", "x")); }}) {
      if (c.flag) {
        EXPECT_EQ(call(), *c.flag);
      } else {
        EXPECT_THROW(call(), HttpError);
      }
    }
    if (c.orders < 0) {
      EXPECT_THROW(run(api.getGiftCardOrders(DateTime::fromFields(2024, 5, 1))), HttpError);
    } else {
      const QList<CardOrder::Ptr> got = run(api.getGiftCardOrders(DateTime::fromFields(2024, 5, 1)));
      ASSERT_EQ(got.size(), c.orders);
      if (!got.isEmpty()) {
        EXPECT_EQ(got[1]->id, "c2");
      }
    }
  }
}

TEST_F(CardOrderApiTest, CardPaymentCarriesTheTerminalTypeAndIsAlwaysApproved) {
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("dejavoo");
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  const PaymentResponse response{.message = "DECLINED", .ecrRefNum = "ECR-1", .transactionNumber = "T-9",
                                 .statusID = 0, .totalAmount = 25, .cardNum = "1111", .isSuccess = false};

  const CardOrder::Ptr paid = run(api.payCardOrderCreditCard(response));
  ASSERT_NE(paid, nullptr);
  const FakeRequest r = only("POST", "/api/cardorder/payment/credit-card");
  EXPECT_EQ(r.rawQuery, "staffId=0");
  EXPECT_EQ(r.header("content-type"), "application/json");
  const Json body = r.json();
  EXPECT_EQ(body, CardOrderApi::creditCardBody(response, "dejavoo"));
  ASSERT_EQ(body.size(), 34u);
  const Json written = response.toJson();
  auto key = body.begin();
  for (auto it = written.begin(); it != written.end(); ++it, ++key) EXPECT_EQ(key.key(), it.key());
  const QList<std::pair<std::string, Json>> added = {
      {"POSReferenceNumber", "ECR-1"}, {"RefNum", "T-9"}, {"creditTerminalType", "dejavoo"}, {"status", "Approved"}};
  for (const auto& [name, value] : added) {
    EXPECT_EQ(key.key(), name);
    EXPECT_EQ(key.value(), value);
    ++key;
  }
  EXPECT_EQ(body["message"], "DECLINED") << "the response itself goes unchanged";
}

TEST_F(CardOrderApiTest, CardPaymentWithoutATerminalSettingSendsNothing) {
  EXPECT_THROW(run(api.payCardOrderCreditCard(PaymentResponse{.ecrRefNum = "ECR-1"})), ApiError);
  EXPECT_TRUE(server->requests().isEmpty());
}

// A stored terminal setting that does not read fails the task, not the call that starts it.
TEST_F(CardOrderApiTest, CardPaymentWithAnUnreadableTerminalSettingFailsItsTask) {
  for (const char* stored : {"{not json", R"({"paymentSetting": "not an object"})"}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(SpUtil::putString("posTerminalSetting", QString::fromLatin1(stored)));
    std::optional<QCoro::Task<CardOrder::Ptr>> task;
    EXPECT_NO_THROW(task.emplace(api.payCardOrderCreditCard(PaymentResponse{.ecrRefNum = "ECR-1"})));
    ASSERT_TRUE(task.has_value());
    EXPECT_THROW(run(std::move(*task)), ApiError);
  }
  EXPECT_TRUE(server->requests().isEmpty());
}

}  // namespace
