#include "services/vesk/option/variant_service.h"

#include <QPointer>

#include "services/vesk/option/option_holders.h"
#include "utils/async/providers.h"

void VariantService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<VariantService>(); });
}

std::shared_ptr<VariantService> VariantService::read() { return Providers::read<VariantService>(providerName); }

VariantService::VariantService(QObject* parent) : StateHolder(parent) {}

QCoro::Task<> VariantService::setVariant(qint64 variantId) {
  QPointer<VariantService> self(this);
  const OrderDetail::Ptr line = OptionHolders::editedLine();
  if (!line || !line->id) co_return;
  const QString detailId = *line->id;
  const OrderDetailApi api = _api.orderDetail();
  const Order::Ptr answer = co_await api.setVariant(variantId, detailId);
  if (!self) co_return;
  OptionHolders::refreshEditedLine(answer, false);
}
