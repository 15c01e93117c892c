/*
 * Reads the full order of each invoice and builds the chips and the carousel from that one list. A
 * swipe or a chip tap ends in invoicePageOnChanged, which marks the choice at once and starts
 * _switchTo; that passes the shown invoice's tender gate and then subscribes to the other order. A
 * change of the invoices or of the order on screen comes back through _changed, which starts a new
 * load when either differs and rebuilds the top either way. _selectedIndex is put right in
 * _buildTop, so a refused switch falls back to the invoice on screen.
 */
#include "ui/front_ends/handheld/pages/payment_page/payment_page_payment_info.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>
#include <variant>
#include <vector>

#include "providers/order_provider/taking_order.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_action_panel.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/front_ends/handheld/widgets/invoice_carousel/invoice_carousel.h"
#include "ui/front_ends/handheld/widgets/payment_info_details/payment_info_details.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// Null stands both for no holder and for a holder without an order, so callers test one pointer.
Order::Ptr _infoOnScreen() {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  return holder ? holder->state() : nullptr;
}

int _indexOf(const QList<Order>& orders, const QString& id) {
  for (int i = 0; i < orders.size(); ++i)
    if (orders[i].id == id) return i;
  return -1;
}

}  // namespace

// The chip keeps its own copy of the order: its number and total stay as they were when it was
// made, and a newer order shows only through the new chips of _buildTop.
PaymentPageSuborder::PaymentPageSuborder(const Order& order, int index, int selectedIndex, QWidget* parent)
    : QAbstractButton(parent), _order(order), _index(index), _selected(selectedIndex) {
  setObjectName(QString("PaymentPageSuborder%1").arg(index));
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(pw(70), ph(42));
  // A repaint is enough for a new theme, since paintEvent reads the colours and the font afresh.
  ScreenWatch::onTheme(this, [this] { update(); });
}

QSize PaymentPageSuborder::sizeHint() const { return {pw(70), ph(42)}; }

// The group id only decides the case and is not printed. Parent "12" with sequence number 2 gives
// "12-2"; without a sequence number it gives "12-".
QString PaymentPageSuborder::numberText(const Order& order) {
  if (order.orderGroupID && !order.orderGroupID->isEmpty())
    return order.orderGroupParent.value_or(QString()) + "-" +
           (order.orderGroupSequenceNumber ? QString::number(*order.orderGroupSequenceNumber) : QString());
  return order.orderNumber;
}

void PaymentPageSuborder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppTheme theme = ThemeScope::current();
  QPainterPath path;
  // Half a pixel in on each side, so the one-pixel outline lies on whole pixels and is not cut off
  // at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  path.addRoundedRect(box, pr(6), pr(6));
  if (isSelected()) {
    painter.fillPath(path, KitStyle::ink(theme, KitStyle::Ink::primary));
    painter.setPen(KitStyle::ink(theme, KitStyle::Ink::onPrimary));
  } else {
    painter.fillPath(path, KitStyle::ink(theme, KitStyle::Ink::cardFill));
    painter.setPen(KitStyle::ink(theme, KitStyle::Ink::outline));
    painter.drawPath(path);
    painter.setPen(KitStyle::ink(theme, KitStyle::Ink::text));
  }
  painter.setFont(KitStyle::boldFont(theme, pt(10)));
  // The two lines meet at the middle: the number sits on the bottom of the upper half, the total
  // at the top of the lower one. A height of 42 gives two halves of 21.
  const QRect top(0, 0, width(), height() / 2);
  const QRect bottom(0, height() / 2, width(), height() / 2);
  painter.drawText(top.adjusted(0, pw(2), 0, 0), Qt::AlignHCenter | Qt::AlignBottom, numberText(_order));
  painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, MathUtils::currencyFormat(_order.totalAmount));
}

PaymentPagePaymentInfo::PaymentPagePaymentInfo(CarouselController* carousel, std::shared_ptr<SubOrders> subOrders,
                                               QWidget* parent)
    : QWidget(parent), _controller(carousel), _subOrders(std::move(subOrders)) {
  setObjectName("PaymentPagePaymentInfo");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(pw(8), ph(8), pw(8), 0);
  column->setSpacing(ph(6));
  _topBox = new QWidget(this);
  _topBox->setObjectName("PaymentPagePaymentInfoTop");
  _top = new QVBoxLayout(_topBox);
  _top->setContentsMargins(0, 0, 0, 0);
  _top->setSpacing(ph(6));
  column->addWidget(_topBox);
  _actions = new PaymentActionPanel(this);
  column->addWidget(_actions);
  column->addStretch();
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName}, .objects = {_subOrders.get()}},
                      [this] { _changed(); });
  // The first load and build are started here, without waiting for a change to be reported.
  _changed();
}

void PaymentPagePaymentInfo::_changed() {
  // The load runs again when the invoices or the order on screen change.
  const Order::Ptr now = _infoOnScreen();
  // _loadedOnce lets the first call through even when there are no invoices and no order, a state
  // equal to the members' initial values.
  if (!_loadedOnce || _subOrders->state() != _loadedFor || now != _onScreenFor) {
    _loadedOnce = true;
    // Both marks are set before the load starts, so a further call with the same values while it
    // waits only rebuilds and does not read the invoices again.
    _loadedFor = _subOrders->state();
    _onScreenFor = now;
    spawn(setCarouselOrders(), this);
  }
  _buildTop();
}

// The result is gathered in a local list and replaces _carouselOrders in one step at the end, so a
// rebuild during the wait still sees the last complete set.
QCoro::Task<> PaymentPagePaymentInfo::setCarouselOrders() {
  QPointer<PaymentPagePaymentInfo> self(this);
  const QList<SimpleOrder> invoices = _subOrders->state();
  if (invoices.isEmpty()) co_return;
  // Each run takes a number: if runs 4 and 5 overlap and 4 ends last, it finds _calls at 5 and
  // writes nothing.
  const quint64 call = ++_calls;
  // A counter, not a flag, because runs can overlap: the first to end must not report the loading
  // as over.
  ++_loading;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr onScreen = holder->state();
  // Every invoice at once; none of them is locked, and the order service's order stays.
  std::vector<QCoro::Task<Order::Ptr>> loads;
  for (const SimpleOrder& invoice : invoices) loads.push_back(holder->fetchOrder(invoice.id));
  QList<Order> loaded;
  bool failed = false;
  // Awaited in the order of the invoices, so the chips keep that order whichever read answers
  // first. A failure does not end the loop; the remaining reads are still awaited.
  for (std::size_t i = 0; i < loads.size(); ++i) {
    try {
      Order::Ptr order = co_await std::move(loads[i]);
      if (!order) {
        failed = true;
        continue;
      }
      loaded.append(*order);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "hand-held payment: an invoice was not loaded:" << e.what();
      failed = true;
    }
  }
  // The widget may have been deleted during the waits, so no member is touched before this check.
  if (!self) co_return;
  // Counted down before the check for a newer run, so that an overtaken run gives back its share
  // too.
  --_loading;
  // Only the refresh started last writes; a failed one keeps the invoices shown.
  if (call != _calls) co_return;
  // One missing invoice rejects the whole set: with two of three loaded, the list is not replaced.
  // The rebuild takes away the space held for the load when there is nothing to show.
  if (failed || loaded.isEmpty()) {
    _buildTop();
    co_return;
  }
  // The order on screen stands for itself: its answer may be newer than the one just read.
  const Order::Ptr current = _infoOnScreen();
  if (current)
    for (Order& order : loaded)
      if (order.id == current->id) order = *current;
  _carouselOrders = loaded;
  _buildTop();
}

// The index is taken before the switch has answered, so the chips react at once; if the switch is
// refused or fails, _buildTop sets them back. The id goes to _switchTo by value, because the list
// may be replaced while that waits.
void PaymentPagePaymentInfo::invoicePageOnChanged(int index) {
  _selectedIndex = index;
  if (!_carouselOrders.isEmpty() && index >= 0 && index < _carouselOrders.size())
    spawn(_switchTo(_carouselOrders[index].id), this);
  for (PaymentPageSuborder* chip : _topBox->findChildren<PaymentPageSuborder*>()) chip->setSelectedIndex(index);
}

QCoro::Task<> PaymentPagePaymentInfo::_switchTo(QString orderId) {
  QPointer<PaymentPagePaymentInfo> self(this);
  const Order::Ptr shown = _infoOnScreen();
  // The switch is a tender of the invoice on screen: none while a payment of it runs, and no
  // payment of it until the other invoice's lock has answered (every payment acts on the order
  // this terminal holds locked).
  std::optional<TenderGate::Pass> pass;
  // With no order on screen, or when the chosen invoice is already the one shown, no gate is
  // entered and the order is subscribed to directly.
  if (shown && shown->id != orderId) {
    // The gate is that of the invoice being left, not of the one being opened.
    auto entering = TenderGate::enter(shown->id, TenderGate::Tender::invoiceSwitch);
    std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
    if (!self) co_return;
    if (const QString* refusal = std::get_if<QString>(&entered)) {
      LoadingWidget::showMessage(i18n(*refusal));
      // The chips and the carousel go back to the invoice on screen.
      _buildTop();
      co_return;
    }
    // Moved to the variable outside this block so that the pass lives until the coroutine ends,
    // and so across the subscription below.
    pass.emplace(std::move(std::get<TenderGate::Pass>(entered)));
  }
  try {
    co_await TakingOrder::read()->subscribeToOrder(orderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: the invoice was not opened:" << e.what();
    // No success branch is needed here: the new order on screen reaches the page through _changed.
    if (self) _buildTop();
  }
}

void PaymentPagePaymentInfo::_buildTop() {
  LayoutUtils::emptyLater(_top);
  // Cleared ahead of the early return below, so carousel() answers null while there is nothing to
  // show.
  _carouselView = nullptr;
  const Order::Ptr now = _infoOnScreen();
  if (_carouselOrders.isEmpty()) {
    // Space is held only while a load runs; with no invoices and no load the top stays empty.
    if (_loading > 0) _top->addSpacing(ph(190));
    return;
  }
  // -1 when there is no order on screen or it is not among the loaded ones; _selectedIndex then
  // keeps its last value.
  const int onScreenIndex = now ? _indexOf(_carouselOrders, now->id) : -1;
  // The highlighted chip follows the order on screen (a swipe, a chip, the next payment).
  if (onScreenIndex >= 0) _selectedIndex = onScreenIndex;
  if (_carouselOrders.size() > 1) {
    auto* area = new QScrollArea(_topBox);
    area->setObjectName("PaymentPageSuborders");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(ph(46));
    auto* strip = new QWidget(area);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, ph(2), 0, ph(2));
    row->setSpacing(pw(6));
    for (int i = 0; i < _carouselOrders.size(); ++i) {
      auto* chip = new PaymentPageSuborder(_carouselOrders[i], i, _selectedIndex, strip);
      QPointer<PaymentPagePaymentInfo> self(this);
      connect(chip, &QAbstractButton::clicked, this, [self, i] {
        if (!self) return;
        // The choice is recorded and the switch started first; then the carousel is moved to the
        // same page.
        self->invoicePageOnChanged(i);
        if (self->_controller) self->_controller->jumpToPage(i);
      });
      row->addWidget(chip);
    }
    row->addStretch();
    area->setWidget(strip);
    KitStyle::clearScroll(area);
    _top->addWidget(area);
  }
  QList<QWidget*> pages;
  for (const Order& order : _carouselOrders) pages.append(new PaymentInfoDetails(order, 1.2));
  auto* card = new QWidget(_topBox);
  card->setObjectName("PaymentPageCarouselCard");
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(0, 0, 0, 0);
  // An order that is not in the list (-1) opens the carousel on its first page.
  auto* view = new InvoiceCarousel(pages, std::max(0, onScreenIndex), card);
  // The 16 are the column's two side margins of 8, so the card fills the width left between them;
  // its height is half of that, 170 for a width of 340.
  const int width = pw(kPhoneWidth - 16);
  view->setFixedHeight(width / 2);
  cardColumn->addWidget(view);
  KitStyle::shadow(card, pr(6), {0, pr(1)});
  _top->addWidget(card);
  _carouselView = view;
  // Each rebuild makes a new carousel, so the controller must be attached again or its jumps would
  // not reach the one shown.
  if (_controller) _controller->attach(view);
  QPointer<PaymentPagePaymentInfo> self(this);
  connect(view, &InvoiceCarousel::pageChanged, this, [self](int index) {
    if (self) self->invoicePageOnChanged(index);
  });
  // A single invoice has no chip strip, so blank space is added below the card instead.
  if (_carouselOrders.size() < 2) _top->addSpacing(ph(35));
}

}  // namespace handpos
