#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

#include "models/menu/menu_item.h"
#include "models/order/order.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "utils/async/state_holder.h"

class ApiService;

// The modifiers of the item line an option page edits (provider "modifierServiceProvider",
// kept for the run; no state of its own). Each edit is one store-server call; its answer goes to
// the second screen, becomes the order service's state, and the selection holders are pointed
// at the edited line (the modifier refresh, setNewData). A failed call changes nothing and
// reaches the caller. UI thread only.
class ModifierService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("modifierServiceProvider");
  static inline const QString kAdd = QStringLiteral("add");

  static void defineProvider();
  static std::shared_ptr<ModifierService> read();

  explicit ModifierService(QObject* parent = nullptr);
  ~ModifierService() override;

  // Switches the modifier on the edited line; true once done, false (nothing sent) without one.
  QCoro::Task<bool> setModifier(qint64 modifierId);
  // One more ("add") or one less (any other direction) of a modifier of the first selected
  // order detail: a quantity above 0 is set, otherwise the modifier is deleted. The call is
  // started and not awaited (its failure is only logged); two quick taps send two requests
  // worked out from the same quantity. Nothing without a selected order detail.
  void modifyModifierQty(qint64 modifierId, const QString& direction);
  QCoro::Task<> setModifierQty(qint64 modifierId, QString detailId, qint64 quantity);
  QCoro::Task<bool> deleteModifier(qint64 modifierId, QString detailId);

  // The modifier refresh (OptionHolders::refreshEditedLine with the last modifier's quantity).
  void setNewData(const Order::Ptr& order);


 private:
  std::unique_ptr<ApiService> _api;  // by pointer: this header does not bring in every client's
};
