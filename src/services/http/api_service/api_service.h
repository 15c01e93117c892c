#pragma once

#include <memory>

#include "services/http/api_service/card_order_api/card_order_api.h"
#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"
#include "services/http/api_service/combo_detail_api/combo_detail_api.h"
#include "services/http/api_service/credit_card_api/credit_card_api.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/http/api_service/detail_history_api/detail_history_api.h"
#include "services/http/api_service/floor_plan_api/floor_plan_api.h"
#include "services/http/api_service/modifier_api/modifier_api.h"
#include "services/http/api_service/notification_api/notification_api.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/http/api_service/payout_api/payout_api.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/http/api_service/party_api/party_api.h"
#include "services/http/api_service/printer_api/printer_api.h"
#include "services/http/api_service/promotion_api/promotion_api.h"
#include "services/http/api_service/report_api/report_api.h"
#include "services/http/api_service/staff_api/staff_api.h"
#include "services/http/http_client.h"
#include "services/http/log/log_api.h"

// Hands out the store-server resource clients. Cheap to make; its own client (the given
// port, the store-server headers and status rule, HttpInterceptor) is shared by the clients
// it hands out. The address and device id are read at each request.
class ApiService {
 public:
  explicit ApiService(int port = 5000);

  // Resource clients on their class's shared client.
  OrderApi order() const { return OrderApi(); }
  OrderDetailApi orderDetail() const { return OrderDetailApi(); }
  DataApi data() const { return DataApi(); }
  PromotionApi promotion() const { return PromotionApi(); }
  ReportApi report() const { return ReportApi(); }
  PayoutApi payout() const { return PayoutApi(); }
  OrderPaymentApi orderPayment() const { return OrderPaymentApi(); }
  PartyApi party() const { return PartyApi(); }
  CcTransactionApi ccTransaction() const { return CcTransactionApi(); }
  // A new client of its own on every call, without interceptor.
  CreditCardApi creditCard() const { return CreditCardApi(); }

  // Resource clients on this ApiService's client.
  DetailHistoryApi detailHistory() const { return DetailHistoryApi(_client); }
  ComboDetailApi comboDetail() const { return ComboDetailApi(_client); }
  ModifierApi modifier() const { return ModifierApi(_client); }
  NotificationApi notification() const { return NotificationApi(_client); }
  CardOrderApi cardOrder() const { return CardOrderApi(_client); }
  FloorPlanApi floorPlan() const { return FloorPlanApi(_client); }

  // Runs without interceptors, on a separate client: this ApiService's own client keeps its
  // interceptor for the clients handed out afterwards.
  LogApi log() const { return LogApi(plainClient()); }
  StaffApi staff() const { return StaffApi(plainClient()); }

  const std::shared_ptr<HttpClient>& client() const { return _client; }
  // A client with this ApiService's options and no interceptor.
  std::shared_ptr<HttpClient> plainClient() const { return _client->withoutInterceptors(); }

  // A store-server client with the given options and HttpInterceptor.
  static std::shared_ptr<HttpClient> interceptedClient(HttpOptions options);

 private:
  std::shared_ptr<HttpClient> _client;
};
