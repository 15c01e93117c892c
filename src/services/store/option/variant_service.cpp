/*
 * Changes the variant of the line being edited and passes the resulting order to
 * refreshEditedLine. Demo mode and the store server differ only in where that order comes from.
 */
#include "services/store/option/variant_service.h"

#include <QPointer>

#include "local_storage/local_storage.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/api_service.h"
#include "services/store/option/option_holders.h"
#include "utils/async/providers.h"

void VariantService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<VariantService>(); });
}

std::shared_ptr<VariantService> VariantService::read() { return Providers::read<VariantService>(providerName); }

VariantService::VariantService(QObject* parent) : StateHolder(parent), _api(std::make_unique<ApiService>()) {}

VariantService::~VariantService() = default;

QCoro::Task<> VariantService::setVariant(qint64 variantId) {
  QPointer<VariantService> self(this);
  const OrderDetail::Ptr line = OptionHolders::editedLine();
  // A line without an id cannot be named in the call, so it ends here just as a missing line does.
  if (!line || !line->id) co_return;
  // Copied out, so the call keeps naming this line even if another one is opened during the wait.
  const QString detailId = *line->id;
  if (LocalStorage::isDemoMode()) {
    // A demo order lives on this terminal: the order holder changes the line itself.
    const Order::Ptr answer = co_await TakingOrder::read()->setDemoVariant(detailId, variantId);
    if (!self) co_return;
    OptionHolders::refreshEditedLine(answer, false);
    co_return;
  }
  const OrderDetailApi api = _api->orderDetail();
  const Order::Ptr answer = co_await api.setVariant(variantId, detailId);
  if (!self) co_return;
  OptionHolders::refreshEditedLine(answer, false);
}
