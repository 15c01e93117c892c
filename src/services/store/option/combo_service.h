#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/order/order.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "utils/async/state_holder.h"

class ApiService;

// The items chosen in the sections of a combo line, and their modifiers and variants, while
// the combo page is open (provider "comboServiceProvider", kept for the run; no state of its
// own). Each edit is one store-server call; its answer becomes the order service's state, goes
// to the customer's screens, and the selection holders are pointed at the edited combo line
// (the combo refresh, setNewData). A failed call changes nothing and reaches the caller.
// UI thread only.
class ComboService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("comboServiceProvider");
  static inline const QString kAdd = QStringLiteral("add");

  static void defineProvider();
  static std::shared_ptr<ComboService> read();

  explicit ComboService(QObject* parent = nullptr);
  ~ComboService() override;

  // Adds the item to the last selected order detail. Nothing without a selected order detail.
  QCoro::Task<> addComboItem(ComboItem item);
  // Removes the newest choice of that item from the first selected order detail; nothing when
  // the line has no such choice.
  QCoro::Task<> deleteComboItem(ComboItem item);
  // The variant of the first selected combo line. Nothing without a selected combo line or
  // without its line.
  QCoro::Task<> setComboItemVariant(qint64 variantId, ComboItem item);
  // Switches a modifier of the first selected combo line; true once done, false (nothing sent)
  // without a selected combo line. Here and below, the empty combo line that a refresh selects
  // when nothing is chosen counts as none.
  QCoro::Task<bool> updateComboItemModifier(qint64 modifierId);
  // One more ("add") or one less (any other direction) of a modifier of the first selected
  // combo line. Lowering to 0 deletes the modifier; lowering one the combo line does not have
  // sends nothing.
  QCoro::Task<> setComboItemModifierQty(ComboItem item, qint64 modifierId, QString direction);

  // The combo refresh: the current seat's lines sorted by time added, the order stored and
  // shown, and the selection pointed at the last choice of `item` on the first selected order
  // detail (an empty combo line when there is none). When the seat or the line is gone from the
  // order, nothing stays selected.
  void setNewData(const Order::Ptr& order, const ComboItem& item);


 private:
  std::unique_ptr<ApiService> _api;  // by pointer: this header does not bring in every client's
};
