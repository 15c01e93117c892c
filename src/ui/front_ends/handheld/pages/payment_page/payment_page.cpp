/*
 * Assembles the hand-held payment screen and keeps it in step with the order that TakingOrder
 * holds. build() reads that order at every run: without one it shows a progress ring, with one the
 * totals, the stamp and a bottom panel made for that order's id. init() loads the invoices into
 * the shared _subOrders holder, which the totals and the bottom panel are given too. After a
 * payment the bottom panel calls back into onNextPayment(), which brings up the next open invoice.
 * The coroutines hold the page through a QPointer, because it can be closed while they wait.
 */
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "services/routing_observer/routing_observer.h"
#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_payment_info.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/front_ends/handheld/widgets/invoice_carousel/invoice_carousel.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {

Order::Ptr _pageOnScreen() {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  return holder ? holder->state() : nullptr;
}

// The "paid" stamp over the totals: a tilted outlined box with the word, in the theme's
// danger colour, 100 points square; taps go through it.
class PaidStamp : public QLabel {
 public:
  explicit PaidStamp(QWidget* parent) : QLabel(parent) {
    setObjectName("PaymentPagePaidStamp");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(pw(100), pw(100));
    // paintEvent() reads the ink itself, so a repaint is enough to follow a theme change.
    ScreenWatch::onTheme(this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = KitStyle::ink(KitStyle::Ink::danger);
    ink.setAlphaF(0.8f);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(-20);
    // The origin now lies at the centre, so the box is laid out around it. With a side of 100
    // units it spans -44 to 44 across and -20 to 20 down; turned by 20 degrees its corners reach
    // about 48 sideways, still inside the half side of 50.
    const QRectF box(-width() / 2.0 + pw(6), -height() / 5.0, width() - pw(12), height() / 2.5);
    painter.setPen(QPen(ink, pw(3)));
    painter.drawRoundedRect(box, pr(6), pr(6));
    painter.setFont(KitStyle::boldFont(ThemeScope::current(), pt(20)));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("PAID"));
  }
};

}  // namespace

PaymentPage::PaymentPage(QWidget* parent)
    : PageBase(parent), _subOrders(std::make_shared<SubOrders>()), _carousel(new CarouselController(this)) {
  setObjectName("PaymentPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QPointer<PaymentPage> self(this);
  column->addWidget(new HandposOrderHeaderBar([self] {
    if (self) self->onBack();
  }, this));
  _body = new QVBoxLayout();
  _body->setContentsMargins(0, 0, 0, 0);
  _body->setSpacing(0);
  column->addLayout(_body, 1);
  shows({TakingOrder::providerName});
}

PaymentPage::~PaymentPage() = default;

PaymentPagePaymentInfo* PaymentPage::paymentInfo() const { return _info.data(); }
PaymentPageBottom* PaymentPage::bottom() const { return _bottom.data(); }

// isHidden() asks for the stamp's own flag, so the answer does not depend on the page itself being
// visible.
bool PaymentPage::showsPaidStamp() const { return _stamp && !_stamp->isHidden(); }

void PaymentPage::build() {
  const Order::Ptr order = _pageOnScreen();
  if (!order || order->id.isEmpty()) {
    // Nothing to settle (the lock was released …): only the progress ring.
    if (_info) {
      _infoBox->hide();
    }
    if (_bottom) _bottom->hide();
    if (!_spinner) {
      _spinner = new SpinnerRing(
          this, [] { return pw(40); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return pw(4); });
      _spinner->setObjectName("PaymentPageLoading");
      _body->addWidget(_spinner, 1, Qt::AlignCenter);
    }
    _spinner->show();
    return;
  }
  if (_spinner) _spinner->hide();

  // _init runs at the first build and again whenever the order's status changes.
  if (!_initRan || _initFor != order->orderStatus) {
    // Both marks are set before the load starts, so a rebuild during the load with the same status
    // does not start another. The status is the key, not the id: going from one open invoice to
    // another open one loads nothing here, while open to paid does.
    _initRan = true;
    _initFor = order->orderStatus;
    spawn(init(), this);
  }

  if (!_info) {
    _infoBox = new QWidget(this);
    _infoBox->setObjectName("PaymentPageInfoBox");
    // The stamp lies over the totals, centred, in the same cell.
    auto* cell = new QGridLayout(_infoBox);
    cell->setContentsMargins(0, 0, 0, 0);
    _info = new PaymentPagePaymentInfo(_carousel, _subOrders, _infoBox);
    cell->addWidget(_info, 0, 0);
    _stamp = new PaidStamp(_infoBox);
    cell->addWidget(_stamp, 0, 0, Qt::AlignCenter);
    // Index 0 keeps the totals above the spinner, which may already be in the layout from a build
    // without an order.
    _body->insertWidget(0, _infoBox, 1);
  }
  _infoBox->show();
  const bool paid = order->orderStatus == QLatin1String("paid");
  _stamp->setVisible(paid);
  if (paid) _stamp->raise();

  // A new order on screen gets a new bottom panel: an empty amount and fresh tenders.
  if (!_bottom || _bottomOrderId != order->id) {
    if (_bottom) {
      // The old panel leaves the screen and the page at once but is freed later by the event loop,
      // since the change of order can come out of that panel's own payment flow.
      _bottom->hide();
      _bottom->setParent(nullptr);
      _bottom->deleteLater();
    }
    _bottomOrderId = order->id;
    _lease = OrderSession::read()->adopt(order);
    QPointer<PaymentPage> self(this);
    _bottom = new PaymentPageBottom(
        _subOrders,
        [self](QList<SimpleOrder> fresh) -> QCoro::Task<bool> {
          if (!self) co_return false;
          co_return co_await self->onNextPayment(std::move(fresh));
        },
        this);
    _bottom->setObjectName(order->id + "-PaymentPageBottom");
    _body->addWidget(_bottom, 0);
  }
  _bottom->show();
}

QCoro::Task<> PaymentPage::init() {
  QPointer<PaymentPage> self(this);
  const Order::Ptr order = _pageOnScreen();
  if (!order || order->id.isEmpty()) co_return;
  // Of two loads under way, only the one started last writes the invoices.
  const quint64 call = ++_initCalls;
  // A missing group id and an empty one count alike: the order's own id then stands in for the
  // group.
  const QString groupId = order->orderGroupID.value_or(QString()).isEmpty() ? order->id : *order->orderGroupID;
  QList<SimpleOrder> split;
  try {
    split = co_await SplitOrderService::getSplitOrders(groupId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: the split orders were not fetched:" << e.what();
  }
  // The page is tested before its counter is read. If load 1 is still waiting when load 2 starts,
  // _initCalls is 2 and load 1 leaves without writing.
  if (!self || call != _initCalls) co_return;
  if (!split.isEmpty()) {
    const QList<SimpleOrder>& now = _subOrders->state();
    const bool allKnown = std::all_of(split.begin(), split.end(), [&](const SimpleOrder& s) { return now.contains(s); });
    if (!allKnown) _subOrders->setState(split);
  } else {
    // Reached both for a group without invoices and after a failed fetch, as split is empty in
    // either case.
    try {
      SimpleOrder own = co_await SplitOrderService::getSimpleOrder(order->id);
      if (!self || call != _initCalls) co_return;
      _subOrders->setState({std::move(own)});
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "hand-held payment: the order's own entry was not fetched:" << e.what();
      co_return;
    }
  }
  if (!self) co_return;
  if (_subOrders->state().size() > 1 && !_switched && !split.isEmpty()) {
    // Set before the switch, so a later load, such as one after a status change, does not pull the
    // user back to the first invoice.
    _switched = true;
    spawn(TakingOrder::read()->subscribeToOrder(split.first().id), nullptr);
  }
}

void PaymentPage::onBack() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  const std::optional<QString> previous = RoutingObserver::instance().previousRouteName();
  // Without a previous route the optional equals neither name, and the page is simply popped.
  if (previous == QStringLiteral("/main") || previous == QStringLiteral("/payment")) {
    nav->replace(RouteSettings::named(QStringLiteral("/dine-in")));
    spawn(TakingOrder::read()->unsubscribeFromOrder(), nullptr);
    return;
  }
  nav->pop();
}

QCoro::Task<bool> PaymentPage::onNextPayment(std::optional<QList<SimpleOrder>> fresh) {
  QPointer<PaymentPage> self(this);
  if (fresh && !fresh->isEmpty() && *fresh != _subOrders->state()) _subOrders->setState(*fresh);
  // Index and id are taken from this copy, since the holder may change during the wait below.
  // Statuses paid, open, open give index 1; all paid gives -1 and false.
  const QList<SimpleOrder> invoices = _subOrders->state();
  int index = -1;
  for (int i = 0; i < invoices.size(); ++i) {
    if (invoices[i].orderStatus == QLatin1String("open")) {
      index = i;
      break;
    }
  }
  if (index < 0) co_return false;
  co_await TakingOrder::read()->subscribeToOrder(invoices[index].id);
  if (!self) co_return false;
  // The invoice's place in the list doubles as its carousel page, so both must keep the same
  // order.
  if (_carousel) _carousel->animateToPage(index, 500);
  co_return true;
}

}  // namespace handpos
