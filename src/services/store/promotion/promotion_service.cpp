#include "services/store/promotion/promotion_service.h"

#include "providers/payment_provider/payment_notifier.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/promotion_api/promotion_api.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"
#include "utils/json.h"
#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

void PromotionService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<PromotionService>(); });
}

std::shared_ptr<PromotionService> PromotionService::read() { return Providers::read<PromotionService>(providerName); }

void PromotionService::showOrderInSecondaryScreen(const Order::Ptr& order) { mirrorOrderToCustomerScreens(order); }

void PromotionService::_publish(const Order::Ptr& order) {
  OrderService::read()->setState(order);
  showOrderInSecondaryScreen(order);
  PaymentNotifier::read()->setPayment(*order);
}

QCoro::Task<PromoCodeResult> PromotionService::setPromoCode(QString code) {
  const CustomResponse answer = co_await PromotionApi().setPromotionCode(code);
  if (answer.code != 200) {
    PromoCodeResult refused{false, answer.message.value_or(PromotionApi::kCannotApply)};
    co_return refused;
  }
  // Read whole before anything changes: an order that does not read leaves everything as it was.
  Order::Ptr order;
  try {
    order = Order::fromJson(answer.data.value_or(Json()));
  } catch (const RecordError& e) {
    throw ApiBodyError(QStringLiteral("The answer to POST %1 does not read: %2")
                           .arg(PromotionApi::kRoot, QString::fromUtf8(e.what())));
  }
  if (!order || order->id.isEmpty()) {
    throw ApiBodyError(QStringLiteral("The answer to POST %1 has no order").arg(PromotionApi::kRoot));
  }
  _publish(order);
  PromoCodeResult applied{true, kApplied};
  co_return applied;
}

QCoro::Task<bool> PromotionService::removePromoCode() {
  const Order::Ptr order = co_await PromotionApi().removePromoCode();
  if (!order) co_return false;
  _publish(order);
  co_return true;
}

QCoro::Task<bool> PromotionService::isPromoCodeAvailable() {
  co_return (co_await promoCodeAvailability()) == CodeAvailability::taken;
}

QCoro::Task<PromotionService::CodeAvailability> PromotionService::promoCodeAvailability() {
  const std::shared_ptr<HttpClient> client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = FlavorUtils::getCorvaneBaseUrl()});
  const QString path = QStringLiteral("/online-order/promotion/codeAvailable/") + pathSegment(LocalStorage::companyId()) +
                       QLatin1Char('/') + pathSegment(LocalStorage::branchId());
  try {
    const HttpResponse response = co_await client->send(HttpRequest::make("GET", path));
    const Json body = response.json();
    if (body.is_boolean()) co_return body.get<bool>() ? CodeAvailability::taken : CodeAvailability::notTaken;
    qCWarning(lcProviders).noquote() << "The promotion-code availability answer does not read";
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The promotion-code availability could not be asked:" << e.what();
  }
  co_return CodeAvailability::unknown;
}
