/*
 * Shows one order by its id, runs the actions of its bottom bar and keeps track of who has to
 * release the order's lock. The constructor spawns _init(), which takes the lock or falls back to
 * a plain fetch; build() then draws from the state shared through TakingOrder. A tap passes
 * through runAction() and _pending into _act(), which sends most store writes through _store() and
 * a second guard. _leave() releases the lock before it navigates, _handOn() leaves it to the next
 * page, and the route's completion covers the other exits.
 */
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/shared_widgets/kitchen_send_words.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"
#include "ui/front_ends/handheld/dialogs/combine_order_view.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {

constexpr char32_t kPreviewLockGlyph = 0xe035;
constexpr int kPreviewStampSide = 400;  // design units

// The layer over an order shown without its lock: grey, a lock at its centre, and every touch
// on the lines and the bar taken by it.
class OrderPreviewLockLayer : public QWidget {
 public:
  explicit OrderPreviewLockLayer(QWidget* parent) : QWidget(parent) { setObjectName("OrderPreviewLockLayer"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), KitStyle::ink(KitStyle::Ink::barrier));
    const int side = std::min(width(), height()) / 4;
    // The division drops the remainder, so a layer less than 4 pixels wide or high has no room for
    // a glyph and is only painted grey.
    if (side <= 0) return;
    const QPixmap glyph =
        IconProvider::instance().glyph(kPreviewLockGlyph, side, KitStyle::ink(KitStyle::Ink::primaryDark), devicePixelRatioF());
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), glyph);
  }
  // A plain widget ignores mouse events, which then travel on to its parent. Accepting press and
  // release ends them at this layer.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// False for a missing order as well as for a matching status, so the negated form means "paid or
// no order at all".
bool _previewStatusIsNot(const Order::Ptr& order, const char* status) { return order && order->orderStatus != QLatin1String(status); }

// A road out that is not awaited: the lease is taken by value, so the page may go meanwhile.
QCoro::Task<> _leaveBy(OrderLease lease, Road road) {
  const Left left = co_await lease.leave(road);
  if (left != Left::released) qCInfo(lcUi) << "hand-held preview: the order was not released on leaving (" << int(left) << ")";
}

}  // namespace

OrderPreview::OrderPreview(QString orderId, QWidget* parent) : PageBase(parent), _orderId(std::move(orderId)) {
  setObjectName("OrderPreview");
  setProperty("orderId", _orderId);
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // _act() waits for dialogs inside this run, so the run is set to have no mask of its own. Store
  // writes go through the nested _write, where the mask is not switched off.
  _action = new GuardedAction(this, {.name = QStringLiteral("OrderPreviewAction"),
                                     .work = [this](GuardedRun& run) { return _act(run); },
                                     .mask = false});
  _write = new GuardedAction(this, {.name = QStringLiteral("OrderPreviewWrite"),
                                    .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                      // The copy in this frame keeps the closure alive for the
                                      // whole wait. A coroutine lambda reads its captures from the
                                      // closure object, which would be destroyed if _writeWork
                                      // were given new work meanwhile.
                                      const auto work = _writeWork;
                                      if (!work) co_return ActionAnswer::dropped();
                                      co_return co_await work();
                                    }});
  shows({TakingOrder::providerName, StaffService::providerName});
  spawn(_init(), this);
}

OrderPreview::~OrderPreview() = default;

// Finds the nearest page below this one and remembers its name, because the stack may look
// different by the time the page leaves. Routes that are not pages are skipped: with /main,
// /orders, a dialog and this page on the stack, the answer is /orders.
std::optional<QString> OrderPreview::previousRoute() const {
  if (_previousRoute) return _previousRoute;
  Route* mine = Navigator::routeOf(const_cast<OrderPreview*>(this));
  Navigator* nav = mine ? mine->navigator() : nullptr;
  if (!nav) return std::nullopt;
  const QList<Route*> stack = nav->stack();
  const qsizetype at = stack.indexOf(mine);
  // Covers both a route that is not on the stack (-1) and one at the very bottom (0), which has
  // nothing below it.
  if (at <= 0) return std::nullopt;
  for (qsizetype i = at - 1; i >= 0; --i) {
    if (stack[i]->isPage()) {
      _previousRoute = stack[i]->name();
      break;
    }
  }
  return _previousRoute;
}

void OrderPreview::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  // Called for its side effect: it stores the name while the page stands on the stack. _leave()
  // relies on it later.
  previousRoute();
  _watchRoute();
}

void OrderPreview::_watchRoute() {
  // A page can be shown many times, but the signal must be connected once. Without a route the
  // flag stays false, so the next show tries again.
  if (_watching) return;
  Route* route = Navigator::routeOf(this);
  if (!route) return;
  _watching = true;
  // The page going by a road that did not release the lock (home, a reload …) releases it now.
  connect(route, &Route::completed, this, [this] {
    // Only a lock still held is released here; after _handOn() it belongs to the next page, and
    // after _release() it is already on its way out.
    if (_lock != Lock::held) return;
    _lock = Lock::released;
    const std::shared_ptr<OrderSession> session = OrderSession::read();
    // The session is given as the owner instead of the page, since the page is the very thing that
    // is going away.
    spawn(_leaveBy(_lease, Road::home), session.get());
  });
}

// Tries for the lock first and needs no second request when it gets it. Without it the order is
// fetched for reading, and _isSubscribed stays false, which makes build() lay the lock layer over
// the lines and the bar.
QCoro::Task<> OrderPreview::_init() {
  QPointer<OrderPreview> self(this);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  Order::Ptr locked;
  try {
    locked = co_await taking->subscribeToOrder(_orderId);
  } catch (const std::exception& e) {
    // Another terminal holding the order refuses the lock: the order is then shown without it.
    qCInfo(lcUi) << "hand-held preview: the order was not locked:" << e.what();
  }
  if (!self) {
    // The page went while the lock was on its way: the lock is let go as the page would have.
    if (locked) spawn(_leaveBy(session->adopt(locked), Road::destroyed), session.get());
    co_return;
  }
  if (locked) {
    _lease = session->adopt(locked);
    _isSubscribed = true;
    _lock = Lock::held;
    // Must be set before build(), which otherwise draws only the spinner.
    _loaded = true;
    build();
    co_return;
  }
  // Reached when the lock was refused by an exception and also when the answer was simply null.
  Order::Ptr fetched;
  try {
    fetched = co_await taking->fetchOrder(_orderId);
    // build() reads the shared state, not this local, so the fetched order has to be put there. If
    // the page has gone, the shared state is left alone.
    if (self && fetched) co_await taking->setOrder(fetched);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held preview: the order was not fetched:" << e.what();
    // An exception from setOrder() lands here too; the order then counts as not found, although
    // the fetch itself had worked.
    fetched = nullptr;
  }
  if (!self) co_return;
  if (!fetched) {
    LoadingWidget::showMessage(QStringLiteral("Order Not Found"), 3000, LoadingWidget::Position::center);
    // No lock is held on this road, so _release() goes through leaveShown() and not through the
    // lease.
    co_await onBack();
    co_return;
  }
  _loaded = true;
  build();
}

// Draws the page from nothing on each call, so it may run at any time and in any state. Its order
// is header, spinner or body, bar, lock layer and stamp; the last two must come late to lie on
// top.
void OrderPreview::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // Both widgets were just deleted with the other children; _rebuildBar() tests these pointers and
  // must not meet the old ones.
  _body = nullptr;
  _bar = nullptr;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new HandposOrderHeaderBar([this] { spawn(onBack(), this); }, this));

  const Order::Ptr order = TakingOrder::read()->state();
  // The state is shared with other pages and may hold another order, for instance after shareTable
  // has created a new one. The id check keeps that order from being drawn here.
  if (!_loaded || !order || order->id != _orderId) {
    auto* spinner = new SpinnerRing(
        this, [] { return wi(48); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(4); });
    spinner->setObjectName("OrderPreviewLoading");
    column->addWidget(spinner, 1);
    return;
  }
  // Compared by object and not by id: a rebuild with the same order object asks nothing, while a
  // new object for the same order looks its party up again, as the party may have changed with it.
  if (order.get() != _partyLookedUpFor) {
    _partyLookedUpFor = order.get();
    spawn(_lookUpParty(order), this);
  }

  _body = new QWidget(this);
  _body->setObjectName("OrderPreviewBody");
  auto* grid = new QGridLayout(_body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // The lines as the order page draws them, for reading: a sent line looks as it did before the
  // send, and a tap on a break line opens its line modal.
  auto* lines = new OrderDetailList(false, _body);
  lines->setObjectName("OrderPreviewLines");
  grid->addWidget(lines, 0, 0);
  grid->setRowStretch(0, 1);
  column->addWidget(_body, 1);
  _rebuildBar();
  if (!_isSubscribed) {
    auto* layer = new OrderPreviewLockLayer(_body);
    // Starts at row 0 and spans two rows, so it covers the lines and also the bar in row 1.
    grid->addWidget(layer, 0, 0, 2, 1);
    layer->raise();
  }
  const bool paid = order->orderStatus == QLatin1String("paid");
  if (paid || order->orderStatus == QLatin1String("void")) {
    auto* stamp = new QLabel(_body);
    stamp->setObjectName(paid ? "OrderPreviewPaidStamp" : "OrderPreviewVoidStamp");
    // Lets taps through to the lines and the bar under the stamp.
    stamp->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const QPixmap picture(AssetPaths::path(paid ? QStringLiteral("assets/images/paid.png")
                                                : QStringLiteral("assets/images/void.png")));
    // The smaller of the two scaled lengths keeps the stamp square when width and height scale
    // differently.
    const int side = std::min(wi(kPreviewStampSide), hi(kPreviewStampSide));
    stamp->setFixedSize(side, side);
    stamp->setPixmap(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    grid->addWidget(stamp, 0, 0, 2, 1, Qt::AlignCenter);
    stamp->raise();
  }
}

// Replaces the bar alone, so that a late answer about the party does not rebuild the lines. It
// does nothing before the body exists, or when there is no order.
void OrderPreview::_rebuildBar() {
  auto* grid = _body ? qobject_cast<QGridLayout*>(_body->layout()) : nullptr;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!grid || !order) return;
  if (_bar) {
    // Off the page at once, so that nothing finds the old buttons while it waits to go.
    grid->removeWidget(_bar);
    _bar->hide();
    _bar->setParent(nullptr);
    // The deletion waits for the event loop, so a bar whose button is still handling a tap is not
    // destroyed under it.
    _bar->deleteLater();
  }
  auto* bar = new OrderPreviewPageBottom(order, _isSubscribed, _party, [this](PreviewAction a) { runAction(a); }, _body);
  _bar = bar;
  grid->addWidget(bar, 1, 0);
  // The lock layer and the stamp stay above the bar.
  for (QWidget* over : _body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (over->objectName() == QLatin1String("OrderPreviewLockLayer") || over->objectName().endsWith(QLatin1String("Stamp")))
      over->raise();
}

QCoro::Task<> OrderPreview::_lookUpParty(Order::Ptr order) {
  QPointer<OrderPreview> self(this);
  // Each lookup takes a number and only the newest may write _party. If lookup 1 is still waiting
  // when lookup 2 starts, the answer to 1 finds _lookups at 2 and is dropped, even if it arrives
  // last.
  const int lookup = ++_lookups;
  try {
    std::optional<Party> party = co_await PartyService::read()->getPartyByOrderId(order->id);
    if (!self || lookup != _lookups) co_return;
    _party = std::move(party);
    _rebuildBar();
  } catch (const std::exception& e) {
    // The party stays as it was: before a first answer none, which keeps the party actions off.
    qCWarning(lcUi) << "hand-held preview: the order's party was not found:" << e.what();
  }
}

// Taps are ignored while either guard is busy, so _pending cannot change between the trigger and
// the moment _act() reads it.
void OrderPreview::runAction(PreviewAction action) {
  if (_action->isRunning() || _write->isRunning()) return;
  _pending = action;
  _action->trigger();
}

// Runs one store write under the _write guard and tells whether it was accepted; a refused or
// dropped write gives false. The callers hand over closures that capture values and not the page,
// so the work does not depend on the page staying alive.
QCoro::Task<bool> OrderPreview::_store(std::function<QCoro::Task<ActionAnswer>()> work) {
  _writeWork = std::move(work);
  const ActionEnd end = co_await _write->run();
  co_return end == ActionEnd::accepted;
}

void OrderPreview::_handOn(const QString& route) {
  // The next page takes the order up by a lease of its own; this page's lease releases nothing.
  if (_lock == Lock::held) {
    // The mark must come before replace(): the replaced route completes, and the handler in
    // _watchRoute() would release a lock that still counted as held.
    _lock = Lock::handedOn;
    _lease.handOver();
  }
  if (Navigator* nav = Navigator::of(this)) nav->replace(RouteSettings::named(route));
}

// Runs the action in _pending. Every wait can outlive the page, so self is checked before the page
// is touched again. Dropped stands for a step that was cancelled, not allowed or already answered
// by _write; refused carries a text.
QCoro::Task<ActionAnswer> OrderPreview::_act(GuardedRun& run) {
  QPointer<OrderPreview> self(this);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr order = taking->state();
  QPointer<Navigator> nav(Navigator::of(this));
  if (!order || !nav) co_return ActionAnswer::dropped();
  const std::shared_ptr<StaffService> staff = StaffService::read();
  // Grants the right only if the page is still there after the wait, so callers need no check of
  // their own. Its captures by reference hold because it is awaited inside this coroutine.
  const auto allowed = [&](StaffPermission right) -> QCoro::Task<bool> {
    const bool yes = co_await staff->isAllow(right, this);
    co_return yes && self && !run.pageGone();
  };
  // A copy, because _lookUpParty() may replace _party while a dialog is open.
  const std::optional<Party> party = _party;

  switch (_pending) {
    case PreviewAction::load: {
      const std::optional<Staff>& me = staff->state();
      // The member whose nick name is on the order opens it without further ado; anyone else, or
      // nobody signed in, needs the full access right.
      if ((!me || me->nickName != order->serverName) && !co_await allowed(StaffPermission::fullAccessOrder))
        co_return ActionAnswer::dropped();
      if (_previewStatusIsNot(order, "paid")) _handOn(QStringLiteral("/takingOrder"));
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::send: {
      if (!_previewStatusIsNot(order, "paid")) co_return ActionAnswer::dropped();
      // The store first: only what it took is printed, and a refusal is said in its words.
      std::function<QCoro::Task<ActionAnswer>()> write = []() -> QCoro::Task<ActionAnswer> {
        const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
        // A send that went through only in part is refused as well, with a text made from the
        // result.
        if (sent.whole()) co_return ActionAnswer::accepted();
        co_return ActionAnswer::refused(kitchenSendRefusalText(sent, i18n("handpos.orderNotSent")));
      };
      const bool sent = co_await _store(std::move(write));
      if (!self || !sent) co_return ActionAnswer::dropped();
      // The shared order is read again, as the send may have replaced it; the order from before
      // the send serves only if none is there.
      const QString number = taking->state() ? taking->state()->orderNumber : order->orderNumber;
      DialogOptions options = DialogOptions().dismissible(true).named("OrderSentDialog");
      co_await nav->showDialog(new OrderSentDialog(number), std::move(options));
      // The kitchen already has the lines, so the answer is accepted even if the page went while
      // the dialog was open.
      if (!self) co_return ActionAnswer::accepted();
      co_await _leave(Leave::sent);
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::check:
      // The first check needs no right; with a printCount of 1 or more the reprint right is asked.
      if (order->printCount > 0 && !co_await allowed(StaffPermission::reprint)) co_return ActionAnswer::dropped();
    {
      // No printer set, a relay that refused it or a device printer that failed: said, not
      // passed off as printed.
      bool printed = false;
      try {
        const PrintReport report = co_await PrintService::printOrder(*order);
        printed = report.ok();
        if (!printed) qCWarning(lcUi) << "hand-held preview: the check was not printed:" << report.failedPrinterIds();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "hand-held preview: the check was not printed:" << e.what();
      }
      co_return ActionAnswer::of(printed, i18n("handPos.checkNotPrinted"));
    }
    case PreviewAction::pay:
      // An order without lines has nothing to pay.
      if (!order->hasDetails()) co_return ActionAnswer::refused(i18n(QStringLiteral("orderIsEmpty")));
      if (!co_await allowed(StaffPermission::accessPaymentPage)) co_return ActionAnswer::dropped();
      _handOn(QStringLiteral("/payment"));
      co_return ActionAnswer::accepted();
    case PreviewAction::discount: {
      if (!co_await allowed(StaffPermission::discountAll)) co_return ActionAnswer::dropped();
      const std::optional<DiscountSurcharge> chosen = co_await HandposDiscountPopup::show(this, true);
      if (!self || !chosen) co_return ActionAnswer::dropped();
      std::function<QCoro::Task<ActionAnswer>()> write = [taking, chosen]() -> QCoro::Task<ActionAnswer> {
        // A choice without a rate is sent with 0.
        const double rate = chosen->rate.value_or(0);
        const Order::Ptr answer = co_await taking->discountOrder(chosen->name, chosen->type, rate);
        co_return ActionAnswer::of(answer != nullptr, i18n("handpos.discountNotApplied"));
      };
      co_await _store(std::move(write));
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::tip: {
      if (!co_await allowed(StaffPermission::tipAdjust)) co_return ActionAnswer::dropped();
      const std::optional<double> amount = co_await HandposTipsPopup::show(this);
      if (!self || !amount) co_return ActionAnswer::dropped();
      std::function<QCoro::Task<ActionAnswer>()> write = [taking, amount]() -> QCoro::Task<ActionAnswer> {
        const Order::Ptr answer = co_await taking->setTips(*amount);
        co_return ActionAnswer::of(answer != nullptr, i18n("handpos.tipNotSet"));
      };
      co_await _store(std::move(write));
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::split:
      if (!co_await allowed(StaffPermission::splitOrder)) co_return ActionAnswer::dropped();
      if (_previewStatusIsNot(order, "paid")) _handOn(QStringLiteral("/split-check"));
      co_return ActionAnswer::accepted();
    case PreviewAction::combine: {
      if (!co_await allowed(StaffPermission::combineOrder) || !party) co_return ActionAnswer::dropped();
      const QString table = order->tableName.value_or(QString());
      bool combined = false;
      // A party with fewer than two orders goes to CombinePartyView; with two or more, say three,
      // CombineOrderView gets this order and its party.
      if (party->orders.size() < 2) combined = co_await CombinePartyView::combine(nav, *party, table);
      else combined = co_await CombineOrderView::combine(nav, order, party);
      if (!self || !combined) co_return ActionAnswer::dropped();
      co_await _leave(Leave::barBack);
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::shareTable: {
      if (!co_await allowed(StaffPermission::shareTable)) co_return ActionAnswer::dropped();
      const std::optional<QString> answer = co_await EnterGuestNumber::show(nav);
      if (!self || !answer) co_return ActionAnswer::dropped();
      // Text that gives no usable guest count ends the action before anything is created.
      const std::optional<int> guests = EnterGuestNumber::guestCount(*answer);
      if (!guests) co_return ActionAnswer::dropped();
      const QString table = order->tableName.value_or(QString());
      std::function<QCoro::Task<ActionAnswer>()> write = [taking, table, guests]() -> QCoro::Task<ActionAnswer> {
        TakingOrder::CreateOptions options;
        options.tableName = table;
        options.guests = *guests;
        const QString stay = QStringLiteral("stay");
        const Order::Ptr answer = co_await taking->createOrder(stay, options);
        co_return ActionAnswer::of(answer != nullptr, i18n("handpos.orderNotCreated"));
      };
      const bool created = co_await _store(std::move(write));
      if (!self || !created) co_return ActionAnswer::dropped();
      // The new order holds this terminal's lock now.
      _handOn(QStringLiteral("/takingOrder"));
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::clearTable: {
      const QString id = order->id;
      const QString type = order->orderType;
      std::function<QCoro::Task<ActionAnswer>()> write = [id, type]() -> QCoro::Task<ActionAnswer> {
        // The party is asked for again instead of taken from _party, so that the paid check rests
        // on the store's present answer and not on what the bar was drawn with.
        const std::optional<Party> found = co_await PartyService::read()->getPartyByOrderId(id);
        if (!found || !OrderPreviewPageBottom::isPartyPaid(found))
          co_return ActionAnswer::refused(i18n("handpos.tableNotCleared"));
        // That party's own clear, whatever order the order service held last.
        const QString partyId = found->id.value_or(QString());
        const bool done = co_await PartyService::read()->clearPartyTable(partyId, type);
        co_return ActionAnswer::of(done, i18n("handpos.tableNotCleared"));
      };
      const bool cleared = co_await _store(std::move(write));
      if (!self || !cleared) co_return ActionAnswer::dropped();
      co_await _leave(Leave::cleared);
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::switchTable: {
      if (!co_await allowed(StaffPermission::switchTable) || !party) co_return ActionAnswer::dropped();
      const QString table = order->tableName.value_or(QString());
      const QString partyId = party->id.value_or(QString());
      const bool moved = co_await SelectNewTableView::moveParty(nav, table, partyId);
      if (!self || !moved) co_return ActionAnswer::dropped();
      co_await _leave(Leave::barBack);
      co_return ActionAnswer::accepted();
    }
    case PreviewAction::changeServer: {
      if (!co_await allowed(StaffPermission::changeServer)) co_return ActionAnswer::dropped();
      const bool assigned = co_await AssignNewStaffView::assign(nav);
      if (!self || !assigned) co_return ActionAnswer::dropped();
      co_await _leave(Leave::barBack);
      co_return ActionAnswer::accepted();
    }
  }
  // Each case returns by itself; this answers a value of _pending that matches none of them.
  co_return ActionAnswer::dropped();
}

// Lets the order go exactly once, whichever way the page leaves. After _handOn() it does nothing,
// since the next page has the order.
QCoro::Task<> OrderPreview::_release(Road road) {
  if (_lock == Lock::handedOn) co_return;
  const bool held = _lock == Lock::held;
  // Set before the wait, so that a route completing meanwhile does not start a second release.
  _lock = Lock::released;
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  // A release that fails still leaves: the order is taken off the screen with it. An order
  // shown without its lock leaves the screen by the same road (whatever this terminal may
  // still hold is let go).
  if (held && _lease.holds()) {
    // The copy lives in this coroutine's frame, so the release can finish even if the page and its
    // _lease are destroyed during the wait.
    OrderLease lease = _lease;
    co_await lease.leave(road);
  } else {
    co_await session->leaveShown(road);
  }
}

QCoro::Task<> OrderPreview::onBack() { co_await _leave(Leave::back); }

// Releases first and navigates afterwards. Back and barBack return to /orders when the page came
// from there. Otherwise back and sent put /dine-in in this page's place, while barBack and cleared
// rebuild the stack above /main.
QCoro::Task<> OrderPreview::_leave(Leave road) {
  QPointer<OrderPreview> self(this);
  // Read before the wait, after which the page may be gone.
  const bool toOrders = previousRoute() == QStringLiteral("/orders");
  co_await _release(road == Leave::back || road == Leave::barBack ? Road::back : Road::completed);
  if (!self) co_return;
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  if (toOrders && (road == Leave::back || road == Leave::barBack)) {
    nav->pop();
    co_return;
  }
  if (road == Leave::back || road == Leave::sent) {
    // Only this page is exchanged: /main, /orders, preview becomes /main, /orders, /dine-in after
    // a send.
    nav->replace(RouteSettings::named(QStringLiteral("/dine-in")));
    co_return;
  }
  // Removes the pages down to /main before the tables open: /main, /orders, preview becomes /main,
  // /dine-in once a table is cleared.
  nav->pushAndRemoveUntil(RouteSettings::named(QStringLiteral("/dine-in")),
                          [](Route* r) { return r->name() == QLatin1String("/main"); });
}

}  // namespace handpos
