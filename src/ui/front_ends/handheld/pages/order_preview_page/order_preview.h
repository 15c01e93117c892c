#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "models/menu/discount_surcharge.h"
#include "models/order/order.h"
#include "models/party/party.h"
#include "providers/order_provider/order_session.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview_page_bottom.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class GuardedRun;
class ActionAnswer;
class Navigator;
class QGridLayout;

namespace handpos {

// The hand-held page of one existing order ("/order-preview", opened from a table or from the
// orders list). It locks the order for this terminal and makes it the order on screen, or, when
// the lock is not to be had (another terminal holds it), shows it without the lock behind a grey
// layer that leaves only back usable. Over the lines lies the action bar; a paid or void order
// shows its stamp.
//
// The lock lasts while the page works on the order and goes with it to order taking, payment
// and split check. Every other road out releases it first: back, the bar's ways back after a
// combine, a switch of table or a change of server, the way back after a send or a cleared
// table, an order that cannot be shown; and a page that goes by any other road (home, a
// reload) releases it as it goes.
class OrderPreview : public PageBase {
  Q_OBJECT
 public:
  explicit OrderPreview(QString orderId, QWidget* parent = nullptr);
  ~OrderPreview() override;

  const QString& orderId() const { return _orderId; }
  bool isSubscribed() const { return _isSubscribed; }
  bool isLoaded() const { return _loaded; }
  std::optional<QString> previousRoute() const;
  const std::optional<Party>& party() const { return _party; }
  bool hasParty() const { return _party.has_value(); }
  // True while this page still holds the order's lock (neither released nor handed on).
  bool holdsLock() const { return _lock == Lock::held; }

  // The steps of the page, for the taps and the tests.
  void runAction(PreviewAction action);
  QCoro::Task<> onBack();

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  enum class Lock { none, held, handedOn, released };
  // How the page is left: its own back, the bar's way back (after a combine, a switch of table
  // or a change of server), after a send, after a cleared table.
  enum class Leave { back, barBack, sent, cleared };

  QCoro::Task<> _init();
  QCoro::Task<> _lookUpParty(Order::Ptr order);
  QCoro::Task<ActionAnswer> _act(GuardedRun& run);
  // A store write under the loading mask, once at a time; true when the store agreed.
  QCoro::Task<bool> _store(std::function<QCoro::Task<ActionAnswer>()> work);
  // Lets the order go by `road` through the order session, unless it was handed on.
  QCoro::Task<> _release(Road road);
  QCoro::Task<> _leave(Leave road);
  void _handOn(const QString& route);
  void _rebuildBar();
  void _watchRoute();

  QString _orderId;
  bool _isSubscribed = false;
  bool _loaded = false;
  Lock _lock = Lock::none;
  // The order held by its lock while the page works on it: every road out leaves it, and the
  // page destroyed by any other road lets it go as the last copy goes.
  OrderLease _lease;
  mutable std::optional<QString> _previousRoute;
  std::optional<Party> _party;
  const Order* _partyLookedUpFor = nullptr;
  int _lookups = 0;
  PreviewAction _pending = PreviewAction::load;
  GuardedAction* _action = nullptr;
  GuardedAction* _write = nullptr;
  std::function<QCoro::Task<ActionAnswer>()> _writeWork;
  QPointer<QWidget> _body;
  QPointer<QWidget> _bar;
  bool _watching = false;
};

}  // namespace handpos
