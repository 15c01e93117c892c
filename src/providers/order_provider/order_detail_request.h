#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/menu/menu_item.h"
#include "models/order/order_detail.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "utils/async/state_holder.h"

// The order line that the item and combo dialogs edit before anything reaches the store
// server (provider "orderDetailRequestProvider"): filled with a new line or an edited one as
// the option rules make them (options::OptionRules::newLine, fromLine), or from an existing
// line; the dialogs then replace it with edited copies and hand it to
// TakingOrder::createOrderDetail or replaceOrderDetail. None before the first fill.
class OrderDetailRequest : public ValueHolder<std::optional<OrderDetailReqBody>> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("orderDetailRequestProvider");
  static void defineProvider();
  static std::shared_ptr<OrderDetailRequest> read();

  // A body copied from an order line; with `isGrouping` false, units are spread one per entry.
  void setReqBodyWithOrderDetail(const OrderDetail& line, bool isGrouping = true);

  static QList<OrderDetailReqBodyModifier> buildModifiers(const QList<OrderModifierDetail>& modifiers,
                                                          bool isGrouping);
  static QList<OrderDetailReqBodyComboDetail> buildComboList(const QList<OrderComboDetail>& combos, bool isGrouping);
};
