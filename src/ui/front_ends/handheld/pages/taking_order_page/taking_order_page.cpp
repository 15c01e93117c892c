/*
 * Draws and drives the hand-held's order taking: the menu, a fold-out list of order lines, a
 * summary bar and the hold, pay and send buttons. The page shows a ring until the shared
 * TakingOrder state holds an order, then takes a lease on that order through OrderSession. Each
 * button starts a guarded action, which the page finds by the button's object name when it builds.
 * Back and hold give the lease up without waiting for the answer, while an accepted send hands it
 * over before the sent dialog opens. The bottom area changes its own height as the list opens, and
 * its heightChanged signal makes the page place it again over the menu.
 */
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page.h"
#include "ui/shared_widgets/kitchen_send_words.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QVariantAnimation>

#include <exception>

#include "local_storage/local_storage.h"
#include "models/staff/staff_permission.h"
#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/refused_answer.h"
#include "services/routing_observer/routing_observer.h"
#include "services/staff_service/staff_service.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

constexpr char32_t kChevronUpGlyph = 0xe008;
constexpr char32_t kChevronDownGlyph = 0xe01d;
const QString kDineIn = QStringLiteral("/dine-in");

QFont takingOrderFont(double size, int weight = QFont::Normal) {
  return KitStyle::font(ThemeScope::current(), spi(size), weight);
}

// Read afresh at each use and may be null, so the callers test both the holder and its state
// before they touch an order.
std::shared_ptr<TakingOrder> takingOrderHolder() { return TakingOrder::read(); }

// The page's order releases are not awaited: the page is left whatever the store answers.
void leaveLater(OrderLease& lease, Road road) {
  // A lease that holds nothing starts no task, so the callers need not check first.
  if (!lease.holds()) return;
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  // The session, not the page, is the context of the task, because the page is usually being
  // replaced while the release is still under way. An answer other than released is only logged.
  spawn(lease.leave(road), session.get(), [](Left left) {
    if (left != Left::released) qCWarning(lcUi) << "hand-held order taking: the store server did not release the order";
  });
}

// Takes a QPointer because callers may reach this after a wait: if the navigator has gone
// meanwhile, nothing happens.
void replaceWithDineIn(QPointer<Navigator> nav) {
  if (nav) nav->replace(RouteSettings::named(kDineIn));
}

}  // namespace

// --- the bottom button ---

TakingOrderPageBottomButton::TakingOrderPageBottomButton(QString key, QString text, bool filled, QWidget* parent)
    : QAbstractButton(parent), _filled(filled) {
  setObjectName(key);
  setText(std::move(text));
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(hi(48));
}

QSize TakingOrderPageBottomButton::sizeHint() const { return {wi(120), hi(48)}; }

void TakingOrderPageBottomButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor primary = KitStyle::ink(KitStyle::Ink::primary);
  // At least one pixel, so that a small scale cannot round the outline away. The face is inset by
  // the whole border while the pen straddles the path: with a border of 2, one pixel of the stroke
  // falls outside the face and still lies within the widget.
  const int border = std::max(1, wi(1.5));
  const QRectF face = QRectF(rect()).adjusted(border, border, -border, -border);
  QPainterPath path;
  path.addRoundedRect(face, face.height() / 2, face.height() / 2);
  QColor fill = _filled ? primary : KitStyle::ink(KitStyle::Ink::cardFill);
  // Comes after the filled or outlined choice so that it overrides both; the border and the text
  // keep their colours when disabled.
  if (!isEnabled()) fill = KitStyle::ink(KitStyle::Ink::disabledFill);
  painter.fillPath(path, fill);
  painter.setPen(QPen(primary, border));
  painter.drawPath(path);
  painter.setFont(takingOrderFont(16, QFont::Bold));
  painter.setPen(_filled ? KitStyle::ink(KitStyle::Ink::onPrimary) : primary);
  painter.drawText(face, Qt::AlignCenter, text());
}

// --- the summary bar ---

TakingOrderPageBottomSummary::TakingOrderPageBottomSummary(QWidget* parent) : QAbstractButton(parent) {
  setObjectName("TakingOrderPageBottomSummary");
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(hi(52));
  // A repaint is enough to follow the order: countText and totalText read the state anew at each
  // paint, so no copy of the numbers is kept here.
  ScreenWatch::follow(this, ScreenFollows{{TakingOrder::providerName}}, [this] { update(); });
}

// Sums quantities, not lines: lines of 2 and 3 with a break line between them give 5. A null order
// gives 0 and null lines are skipped.
qint64 TakingOrderPageBottomSummary::getDetailsQuantity(const Order* order) {
  if (!order) return 0;
  qint64 count = 0;
  for (const OrderDetail::Ptr& line : order->detailList()) {
    if (!line || line->breakLine) continue;
    count += line->quantity;
  }
  return count;
}

void TakingOrderPageBottomSummary::setListOpen(bool open) {
  _open = open;
  update();
}

// A sum below 1 gives the empty string, which paintEvent takes as the sign to leave the badge out.
QString TakingOrderPageBottomSummary::countText() const {
  const std::shared_ptr<TakingOrder> holder = takingOrderHolder();
  const qint64 count = getDetailsQuantity(holder ? holder->state().get() : nullptr);
  return count >= 1 ? QString::number(count) : QString();
}

// Without an order the total is formatted as 0.0, so the right side of the bar is never blank.
QString TakingOrderPageBottomSummary::totalText() const {
  const std::shared_ptr<TakingOrder> holder = takingOrderHolder();
  const Order* order = holder ? holder->state().get() : nullptr;
  return MathUtils::currencyFormat(order ? order->totalAmount : 0.0);
}

QSize TakingOrderPageBottomSummary::sizeHint() const { return {wi(320), hi(52)}; }

void TakingOrderPageBottomSummary::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), KitStyle::ink(KitStyle::Ink::primary));
  const QColor white = KitStyle::ink(KitStyle::Ink::onPrimary);
  const int pad = wi(20);
  const int badge = hi(26);
  const int mid = height() / 2;
  int x = pad;
  const QString count = countText();
  if (!count.isEmpty()) {
    // The width grows with the number but never drops below the height. With a badge of 26 and 12
    // of padding, a text 9 wide gives 26, a circle, and a text 24 wide gives 36, a pill.
    const QRectF disc(x, mid - badge / 2.0, std::max(badge, QFontMetrics(takingOrderFont(13, QFont::Bold)).horizontalAdvance(count) + wi(12)), badge);
    QPainterPath path;
    path.addRoundedRect(disc, badge / 2.0, badge / 2.0);
    painter.fillPath(path, white);
    painter.setFont(takingOrderFont(13, QFont::Bold));
    painter.setPen(KitStyle::ink(KitStyle::Ink::primaryDark));
    painter.drawText(disc, Qt::AlignCenter, count);
  }
  x += badge + wi(10);  // the badge's place stays, shown or not
  painter.setFont(takingOrderFont(16, QFont::Bold));
  painter.setPen(white);
  painter.drawText(QRect(x, 0, width() / 2, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Current Order"));

  const QString total = totalText();
  const QFont totalFont = takingOrderFont(18, QFont::Bold);
  const int totalWidth = QFontMetrics(totalFont).horizontalAdvance(total);
  painter.setFont(totalFont);
  // The right side is laid out from the edge inwards, as the total's width varies. In a bar 400
  // wide with a pad of 20, a total 60 wide starts at 320, and a 22-wide chevron with a gap of 8
  // starts at 290.
  painter.drawText(QRect(width() - pad - totalWidth, 0, totalWidth, height()), Qt::AlignVCenter | Qt::AlignRight, total);
  const int glyph = hi(22);
  const QPixmap arrow =
      IconProvider::instance().glyph(_open ? kChevronUpGlyph : kChevronDownGlyph, glyph, white, devicePixelRatioF());
  painter.drawPixmap(QPoint(width() - pad - totalWidth - wi(8) - glyph, mid - glyph / 2), arrow);
}

// --- the bottom area ---

TakingOrderPageBottom::TakingOrderPageBottom(QWidget* parent) : QWidget(parent) {
  setObjectName("TakingOrderPageBottom");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  _listBox = new QWidget(this);
  _listBox->setObjectName("TakingOrderPageBottomList");
  KitStyle::cardFill(_listBox);
  auto* listLayout = new QVBoxLayout(_listBox);
  listLayout->setContentsMargins(0, 0, 0, 0);
  // The true puts the list in its order-taking mode, where taps on seats and lines act on the
  // order.
  _list = new OrderDetailList(true, _listBox);
  listLayout->addWidget(_list);
  // Starts at height 0 as well as hidden, since toggleList reads the current height as the start
  // of its first transition.
  _listBox->setFixedHeight(0);
  _listBox->hide();
  column->addWidget(_listBox);

  _shade = KitStyle::divider(Qt::Horizontal, this);
  KitStyle::shadow(_shade, 6, {0, -2});
  _shade->hide();
  column->addWidget(_shade);

  _summary = new TakingOrderPageBottomSummary(this);
  connect(_summary, &QAbstractButton::clicked, this, &TakingOrderPageBottom::toggleList);
  column->addWidget(_summary);

  auto* row = new QWidget(this);
  row->setObjectName("TakingOrderPageBottomOperations");
  KitStyle::cardFill(row);
  auto* buttons = new QHBoxLayout(row);
  const int side = wi(20);
  buttons->setContentsMargins(side, hi(10), side, hi(14));
  buttons->setSpacing(wi(8));
  // The page looks these three buttons up by object name to attach their actions, so a name
  // changed here must change in TakingOrderPage::build too.
  auto* hold = new TakingOrderPageBottomButton("TakingOrderPageHoldButton", i18n("hold"), false, row);
  auto* pay = new TakingOrderPageBottomButton("TakingOrderPagePayButton", i18n("pay"), false, row);
  auto* send = new TakingOrderPageBottomButton("TakingOrderPageSendButton", i18n("send"), true, row);
  buttons->addWidget(hold, 1);
  buttons->addWidget(pay, 1);
  // The stretches 1, 1 and 2 give send half of the free width: 344 left after margins and gaps
  // becomes 86, 86 and 172.
  buttons->addWidget(send, 2);
  column->addWidget(row);
}

// Flips the state at once and lets the height catch up. Starting from the present height rather
// than from 0 or the full height lets a second tap in mid-transition turn back without a jump.
void TakingOrderPageBottom::toggleList() {
  _listOpen = !_listOpen;
  _summary->setListOpen(_listOpen);
  _shade->setVisible(_listOpen);
  const int from = _listBox->height();
  const int to = _listOpen ? hi(kListHeight) : 0;
  // An animation stopped before its end does not emit finished, so an interrupted close cannot
  // hide the box that is now opening. It deletes itself when stopped, and the QPointer then turns
  // null.
  if (_transition) _transition->stop();
  _listBox->show();
  // Brings the rows up to date before the first frame of the opening; closing needs no rebuild.
  if (_listOpen) _list->rebuildNow();
  auto* transition = new QVariantAnimation(this);
  _transition = transition;
  transition->setDuration(kTransitionMs);
  transition->setStartValue(from);
  transition->setEndValue(to);
  transition->setEasingCurve(QEasingCurve::InOutCubic);
  // The new fixed height alters this widget's size hint, but no layout manages this widget within
  // the page's body. Without the signal the page would keep the old geometry and the list would
  // have no room to grow.
  connect(transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    _listBox->setFixedHeight(v.toInt());
    emit heightChanged();
  });
  connect(transition, &QVariantAnimation::finished, this, [this, to] {
    _listBox->setFixedHeight(to);
    // Hidden only once the closing is complete, so that the list stays in sight while it shrinks.
    if (to == 0) _listBox->hide();
    emit heightChanged();
  });
  transition->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- the page ---

TakingOrderPage::TakingOrderPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TakingOrderPage");
  shows({});
  const std::shared_ptr<TakingOrder> holder = takingOrderHolder();
  // The order may arrive, change or go at any time after this, even before the first build;
  // _followOrder copes with that.
  if (holder) connect(holder.get(), &StateHolder::changed, this, &TakingOrderPage::_followOrder);
  // Adopts an order that is already there; one that comes later is adopted in _followOrder.
  if (holder && holder->state()) _lease = OrderSession::read()->adopt(holder->state());
}

bool TakingOrderPage::showsProgress() const { return _stack && _stack->currentWidget() == _progress; }

void TakingOrderPage::build() {
  // The previous route is taken once, after the first build (once the route is on the stack).
  if (!_built)
    Clock::instance().singleShot(0, this, [this] { _previousRoute = RoutingObserver::instance().previousRouteName(); });
  _built = true;
  // Building again replaces everything. The actions go first, while the buttons they serve still
  // exist; the sweep below covers only child widgets. The old layout has to go as well, because a
  // widget that still has a layout does not accept a second one.
  delete _hold;
  delete _pay;
  delete _send;
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  delete layout();
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new HandposOrderHeaderBar([this] { onBack(); }, this));

  auto* stackHost = new QWidget(this);
  _stack = new QStackedLayout(stackHost);
  _progress = new SpinnerRing(
      stackHost, [] { return wi(40); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(4); });
  _progress->setObjectName("TakingOrderPageProgress");
  _stack->addWidget(_progress);

  _body = new QWidget(stackHost);
  _body->setObjectName("TakingOrderPageBody");
  // The body gets its size from the stack, which can happen after the page's own resizeEvent, so
  // its resizes are watched separately to place the menu and the bottom area.
  _body->installEventFilter(this);
  _bottom = new TakingOrderPageBottom(_body);
  _menu = new TakingOrderPageMenuContent(_bottom, _body);
  // The menu is created after the bottom area and would otherwise be stacked over it, covering the
  // part where the two overlap.
  _bottom->raise();
  connect(_bottom, &TakingOrderPageBottom::heightChanged, this, &TakingOrderPage::_place);
  _stack->addWidget(_body);
  column->addWidget(stackHost, 1);

  // Hold is accepted at once: the release is started but not awaited, so a slow or failing store
  // server does not keep the user on this page.
  _hold = GuardedAction::onClick(
      _bottom->findChild<QAbstractButton*>("TakingOrderPageHoldButton"), this,
      {.name = "TakingOrderPageHold",
       .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         leaveLater(_lease, Road::back);
         co_return ActionAnswer::accepted();
       },
       .onAccepted = [self = QPointer<TakingOrderPage>(this)]() -> QCoro::Task<> {
         if (self) replaceWithDineIn(QPointer<Navigator>(Navigator::of(self)));
         co_return;
       },
       .mask = false});
  _pay = GuardedAction::onClick(
      _bottom->findChild<QAbstractButton*>("TakingOrderPagePayButton"), this,
      {.name = "TakingOrderPagePay",
       .work = [](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
         // An order without lines has nothing to pay.
         const Order::Ptr order = TakingOrder::read()->state();
         if (!order || !order->hasDetails()) co_return ActionAnswer::refused(i18n(QStringLiteral("orderIsEmpty")));
         const std::shared_ptr<StaffService> staff = StaffService::read();
         if (!staff) co_return ActionAnswer::dropped();
         // The right is asked for only after the order is known to have lines, so an empty order
         // is refused with its message before any permission check.
         const bool allowed = co_await staff->isAllow(StaffPermission::accessPaymentPage, run.page());
         co_return allowed ? ActionAnswer::accepted() : ActionAnswer::dropped();
       },
       .onAccepted = [self = QPointer<TakingOrderPage>(this)]() -> QCoro::Task<> {
         if (self)
           if (Navigator* nav = Navigator::of(self)) nav->pushRoute(RouteSettings::named(QStringLiteral("/payment")));
         co_return;
       },
       .mask = false});
  auto* sendButton = _bottom->findChild<QAbstractButton*>("TakingOrderPageSendButton");
  // Made directly rather than with onClick, because the click has to go through sendThenLeave,
  // which runs this action and then continues with the dialog and the way out.
  _send = new GuardedAction(
      this, {.name = "TakingOrderPageSend",
             .work = [](GuardedRun&) -> QCoro::Task<ActionAnswer> {
               const std::shared_ptr<TakingOrder> holder = takingOrderHolder();
               if (!holder || !holder->state()) co_return ActionAnswer::dropped();
               // The store first (a demo order is sent here): a refusal is said in the store's words.
               const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
               if (sent.whole()) co_return ActionAnswer::accepted();
               co_return ActionAnswer::refused(kitchenSendRefusalText(sent, i18n("handpos.orderNotSent")));
             },
             .loadingText = i18n("sending"),
             .failureText = QStringLiteral("The order could not be sent")});
  // The sent dialog comes after the run, off the loading mask; the button waits meanwhile.
  connect(_send, &GuardedAction::runningChanged, sendButton, [sendButton, this](bool running) {
    sendButton->setEnabled(!running && !_leaving);
  });
  connect(sendButton, &QAbstractButton::clicked, this, [this] { spawn(sendThenLeave(), this); });
  // The fresh stack and widgets know nothing of the present order or size, and no change or resize
  // need follow a rebuild, so both are applied here.
  _followOrder();
  _place();
}

void TakingOrderPage::_followOrder() {
  // The state can change before the first build, when there is no stack yet; build calls this
  // again at its end.
  if (!_stack) return;
  const std::shared_ptr<TakingOrder> holder = takingOrderHolder();
  const bool has = holder && holder->state();
  // The order the page waited for has come.
  if (has && _lease.orderId().isEmpty()) _lease = OrderSession::read()->adopt(holder->state());
  _stack->setCurrentWidget(has ? _body : _progress);
}

void TakingOrderPage::resizeEvent(QResizeEvent* event) {
  PageBase::resizeEvent(event);
  _place();
}

bool TakingOrderPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _body && event->type() == QEvent::Resize) _place();
  return PageBase::eventFilter(watched, event);
}

// Sizes the menu from the screen and sets the bottom area against the body's lower edge. At a
// scale of 1, a screen 800 high gives a menu of 800 - 167 = 633. With the list closed the bottom
// area is 52 + 72 = 124 high, so in a body of 700 it starts at 576 and covers the menu's last 57.
// Opening the list moves that start up and leaves the menu's size alone.
void TakingOrderPage::_place() {
  if (!_body || !_menu || !_bottom) return;
  const int width = _body->width();
  const int height = _body->height();
  const int menuHeight = std::max(0, int(ScreenUtil::screenHeight()) - hi(kMenuHeightLess));
  _menu->setGeometry(0, 0, width, std::min(menuHeight, height));
  // Capped at the body's height so that the area never starts above the body's top edge.
  const int bottomHeight = std::min(height, _bottom->sizeHint().height());
  _bottom->setGeometry(0, height - bottomHeight, width, bottomHeight);
}

void TakingOrderPage::onBack() {
  QPointer<Navigator> nav(Navigator::of(this));
  if (nav) {
    // Popping returns to the orders page that is still below. For another previous route, one not
    // read yet, or nothing to pop, the dine-in page takes this page's place.
    if (_previousRoute == QLatin1String("/orders") && nav->canPop())
      nav->pop();
    else
      replaceWithDineIn(nav);
  }
  leaveLater(_lease, Road::back);
}

QCoro::Task<> TakingOrderPage::sendThenLeave() {
  QPointer<TakingOrderPage> self(this);
  QPointer<GuardedAction> action(_send);
  // Two guards cover the two phases: isRunning stops a second tap during the send, and _leaving
  // stops one while the dialog shows. _leaving is never reset, as the page is on its way out.
  if (!action || action->isRunning() || _leaving) co_return;
  const ActionEnd end = co_await action->run();
  // The page may have been destroyed during the wait, so self is tested before any member is used.
  // After any end but accepted, the page stays with its lease, and the order can be sent again.
  if (!self || end != ActionEnd::accepted) co_return;
  _leaving = true;
  // The sent order goes on to the dine-in page, whose preview opens it again.
  _lease.handOver();
  // Fetched before the wait and kept in a local, so that the step after the dialog needs nothing
  // from the page.
  QPointer<Navigator> nav(Navigator::of(this));
  co_await showSentDialog();
  replaceWithDineIn(nav);
}

QCoro::Task<> TakingOrderPage::showSentDialog() {
  QPointer<Navigator> nav(Navigator::of(this));
  const std::shared_ptr<TakingOrder> holder = takingOrderHolder();
  const Order::Ptr order = holder ? holder->state() : nullptr;
  // Leaves before the card is created: the card has no parent until showDialog receives it, so
  // returning later would leave it without an owner.
  if (!nav) co_return;
  DialogCard::Options options;
  options.key = "TakingOrderPageSentDialog";
  options.title = i18n("orderSent");
  options.titleHeight = hi(50);
  options.titleFontSize = spi(20);
  options.radius = ri(10);
  options.width = wi(300);
  options.padding = QMargins(wi(16), hi(16), wi(16), hi(20));
  options.spacing = hi(8);
  auto* card = new DialogCard(options);
  auto* caption = new QLabel(i18n("orderNumSent"), card);
  caption->setAlignment(Qt::AlignCenter);
  caption->setFont(takingOrderFont(16));
  KitStyle::inkText(caption, KitStyle::Ink::text);
  auto* number = new QLabel(order ? order->orderNumber : QString(), card);
  number->setObjectName("TakingOrderPageSentNumber");
  number->setAlignment(Qt::AlignCenter);
  number->setFont(takingOrderFont(32, QFont::Bold));
  KitStyle::inkText(number, KitStyle::Ink::primary);
  card->body()->addWidget(caption);
  card->body()->addWidget(number);
  QPointer<QWidget> shown(card);
  // Closes itself after one second when it is still open; a tap beside it closes it before,
  // and its timer goes with it.
  Clock::instance().singleShot(kSentDialogMs, card, [shown] {
    if (!shown) return;
    Navigator* navigator = Navigator::of(shown);
    Route* route = Navigator::routeOf(shown);
    if (navigator && route) navigator->removeRoute(route);
  });
  // Resumes when the dialog has closed, whether by the timer or by a tap beside it, so
  // sendThenLeave goes on the same way in both cases.
  co_await nav->showDialog(card, DialogOptions().dismissible(true).named("TakingOrderPageSentDialog"));
}

}  // namespace handpos
