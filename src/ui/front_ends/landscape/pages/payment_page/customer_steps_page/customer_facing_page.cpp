/*
 * Runs the customer's side of a card payment as a pager with one step widget on screen at a time.
 * The steps share a CustomerFacingFlow: a call of jump or slide on it emits stepChanged, which
 * leads to _show, and _show discards the old widget and makes the next. The processing step starts
 * the charge and moves to the signature when it is approved or back to the tip when it is not; the
 * thank-you step closes the route after a delay. Screen-dependent sizes and fonts are registered
 * in a step's StepLook, which the page applies again in build and restyle.
 */
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"

#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <exception>

#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/receipt_selection_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/signature_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/tip_selection_page.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

// --- the page ------------------------------------------------------------------------------

CustomerFacingPage::CustomerFacingPage(double paymentAmount, QWidget* parent) : PageBase(parent) {
  setObjectName("CustomerFacingPage");
  KitStyle::cardFill(this);
  // The flow is a child of the page and is deleted with it. Whether the payment is partial is
  // settled here once, against the balance at this moment.
  _flow = new CustomerFacingFlow(paymentAmount, isPartialPayment(paymentAmount), this);
  QPointer<CustomerFacingPage> self(this);
  // A copy of this callback may be called after the page has gone; the guarded pointer then makes
  // it do nothing.
  _flow->close = [self](bool result) {
    if (self) self->_close(result);
  };
  connect(_flow, &CustomerFacingFlow::stepChanged, this, [this](bool slide) { _show(slide); });
  // Must come after the connect above: a step can move the flow while it is being made, and that
  // signal has to reach _show.
  _show(false);
  shows({});
}

// The unscaled size is stored and spi is applied on each run, so a change of screen or theme is
// picked up. The label is held as a plain pointer and must therefore live as long as the look.
void StepLook::font(QLabel* label, double size, bool bold) {
  add([label, size, bold] {
    const AppTheme theme = ThemeScope::current();
    label->setFont(bold ? KitStyle::boldFont(theme, spi(size)) : KitStyle::font(theme, spi(size)));
  });
}

void CustomerFacingPage::build() {
  // qobject_cast gives null for an empty _step as well as for a widget of another type, so no
  // separate check is needed.
  if (auto* step = qobject_cast<CustomerStep*>(_step.data())) step->look().apply();
  if (_step) _step->setGeometry(rect());
}

void CustomerFacingPage::restyle() {
  if (auto* step = qobject_cast<CustomerStep*>(_step.data())) step->look().apply();
}

bool CustomerFacingPage::isPartialPayment(double paymentAmount) {
  const Order::Ptr order = TakingOrder::read()->state();
  // The two amounts as they stand: any difference makes a part payment.
  return !order || paymentAmount != order->balanceAmount;
}

// The default case serves the thank-you step and also any number outside the Step values.
QWidget* CustomerFacingPage::_makeStep(int step) {
  switch (step) {
    case CustomerFacingFlow::tipStep: return new TipSelectionPage(_flow, this);
    case CustomerFacingFlow::processingStep: return new PaymentLoadingPage(_flow, this);
    case CustomerFacingFlow::signatureStep: return new SignaturePage(_flow, this);
    case CustomerFacingFlow::receiptStep: return new ReceiptSelectionPage(_flow, this);
    case CustomerFacingFlow::contactStep: return new EmailPhonePage(_flow, this);
    default: return new CompletePage(_flow, this);
  }
}

void CustomerFacingPage::_show(bool slide) {
  // The step that leaves is discarded once the press that moved the pager is over.
  if (_step) {
    // Besides being hidden, the old step is detached from the page, so from here on it cannot
    // reach the navigator through its parents. Code in a step that goes on after a move must have
    // taken what it needs beforehand.
    _step->hide();
    _step->setParent(nullptr);
    _step->deleteLater();
  }
  // Kept for the comparison below: a step that calls jump in its constructor runs _show again
  // inside this call, and the inner call has by then put its own widget in _step.
  const int shown = _flow->step();
  QWidget* next = _makeStep(shown);
  if (_flow->step() != shown) {
    // The step moved the pager while it was made; the newer step is on already.
    next->deleteLater();
    return;
  }
  _step = next;
  next->setGeometry(rect());
  next->show();
  // A page that has no width yet has no distance to slide, so the step simply appears in place.
  if (slide && width() > 0) {
    // The animation belongs to the step it moves, so it ends with that step if the pager moves on
    // during the slide. The step comes in from the right edge.
    auto* move = new QPropertyAnimation(next, "pos", next);
    move->setDuration(kSlideMs);
    move->setEasingCurve(QEasingCurve::InCubic);
    move->setStartValue(QPoint(width(), 0));
    move->setEndValue(QPoint(0, 0));
    move->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

void CustomerFacingPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The step is in no layout, so its size has to follow the page by hand.
  if (_step) _step->setGeometry(rect());
}

// The first successful call wins and later ones do nothing. _closed is set once the navigator and
// the route are found, so a call made while the page is on no route does not use up the one close.
void CustomerFacingPage::_close(bool result) {
  if (_closed) return;
  Navigator* nav = Navigator::of(this);
  Route* route = Navigator::routeOf(this);
  if (!nav || !route) return;
  _closed = true;
  // pop acts on the top route. If something else, such as an alert, lies above this page, the
  // page's own route is removed by name instead, and what is on top stays.
  if (nav->top() == route) nav->pop(result);
  else nav->removeRoute(route, result);
}

// --- the header ----------------------------------------------------------------------------

CustomerFacingPageHeader::CustomerFacingPageHeader(const QString& title, std::function<QColor()> lineColor,
                                                   QWidget* parent)
    : QWidget(parent), _line(std::move(lineColor)) {
  setObjectName("CustomerFacingPageHeader");
  auto* row = new QVBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  _title = new QLabel(title, this);
  _title->setObjectName("CustomerFacingPageTitle");
  _title->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(_title, KitStyle::Ink::primary);
  row->addWidget(_title);
  relayout();
}

// Reads the scale and theme anew, and asks for a repaint because the painted colours may have
// changed even when the height has not.
void CustomerFacingPageHeader::relayout() {
  setFixedHeight(std::max(hi(kHeight), 24));
  _title->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
  update();
}

QColor CustomerFacingPageHeader::primaryLine() { return KitStyle::ink(KitStyle::Ink::primary); }

// A tertiary colour of 0 counts as not set, and the secondary colour is used in its place.
QColor CustomerFacingPageHeader::tertiaryLine() {
  const AppTheme theme = ThemeScope::current();
  return AppTheme::color(theme.colorScheme.tertiary ? theme.colorScheme.tertiary : theme.colorScheme.secondary);
}

void CustomerFacingPageHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), KitStyle::ink(KitStyle::Ink::cardFill));
  const int line = std::max(2, hi(3));
  // The line's colour is asked for on each paint, which is why the header keeps a function and not
  // a colour. An empty function gives the primary colour.
  painter.fillRect(QRect(0, height() - line, width(), line), _line ? _line() : primaryLine());
}

// Returns the whole step and sets body to the empty area under the header, which has no layout
// yet: the caller puts its own on it. With a null look the header keeps the size it was made with.
QWidget* customerFacingStep(QWidget* parent, const QString& key, const QString& title, std::function<QColor()> line,
                            QWidget*& body, StepLook* look) {
  auto* step = new QWidget(parent);
  step->setObjectName(key);
  KitStyle::cardFill(step);
  auto* column = new QVBoxLayout(step);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new CustomerFacingPageHeader(title, std::move(line), step);
  column->addWidget(header);
  if (look) look->add([header] { header->relayout(); });
  body = new QWidget(step);
  body->setObjectName(key + "Body");
  column->addWidget(body, 1);
  return step;
}

namespace {

// Shared by both bottom buttons so that they match; the floors of 60 by 24 keep them usable on a
// small screen.
QSize _customerFacingButtonSize() { return {std::max(wi(170), 60), std::max(hi(60), 24)}; }

// The common size and text size of the bottom buttons join the look.
Button* _customerFacingSized(Button* button, StepLook* look) {
  // The button is already made with the current sizes; this entry works them out again each time
  // the look is applied. Without a look they stay as made.
  if (look) look->add([button] {
    const QSize size = _customerFacingButtonSize();
    button->setMetrics(size.width(), size.height(), spi(21));
  });
  return button;
}

}  // namespace

// The outlined button of the pair: card-coloured with a primary border, where Done is filled and
// has no border.
Button* customerFacingCancelButton(const QString& key, std::function<void()> onPressed, QWidget* parent, StepLook* look) {
  const QSize size = _customerFacingButtonSize();
  return _customerFacingSized(new Button({.key = key,
                     .height = size.height(),
                     .width = size.width(),
                     .onPressed = std::move(onPressed),
                     .radius = 6,
                     .elevation = 0,
                     .text = QStringLiteral("Cancel"),
                     .fontSize = spi(21),
                     .backgroundInk = KitStyle::Ink::cardFill,
                     .borderInk = KitStyle::Ink::primary,
                     .textInk = KitStyle::Ink::primary},
                    parent), look);
}

Button* customerFacingDoneButton(const QString& key, std::function<void()> onPressed, QWidget* parent, StepLook* look) {
  const QSize size = _customerFacingButtonSize();
  return _customerFacingSized(new Button({.key = key,
                     .height = size.height(),
                     .width = size.width(),
                     .onPressed = std::move(onPressed),
                     .radius = 6,
                     .noBorder = true,
                     .elevation = 0,
                     .text = QStringLiteral("Done"),
                     .fontSize = spi(21),
                     .backgroundInk = KitStyle::Ink::primary},
                    parent), look);
}

// --- the processing step -----------------------------------------------------------------

PaymentLoadingPage::PaymentLoadingPage(CustomerFacingFlow* flow, QWidget* parent) : CustomerStep(parent), _flow(flow) {
  setObjectName("PaymentLoadingPage");
  KitStyle::cardFill(this);
  auto* column = new QVBoxLayout(this);
  auto* ring = new SpinnerRing(
      this, [] { return std::max(wi(96), 32); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
      [] { return std::max(wi(8), 3); });
  ring->setObjectName("PaymentLoadingIndicator");
  // Registered in the look so that the fixed size follows the screen; it is never under 40 by 40.
  look().add([ring] { ring->setFixedSize(std::max(wi(120), 40), std::max(wi(120), 40)); });
  column->addStretch();
  column->addWidget(ring, 0, Qt::AlignCenter);
  column->addStretch();
  // Both are optionals: before the first charge chargedReference is empty and so differs from any
  // pending one. If this step is made again for a reference already charged, it shows the spinner
  // and starts nothing.
  if (_flow && _flow->pendingReference && _flow->pendingReference != _flow->chargedReference) {
    // Marked before the charge starts and not after it, so a second processing step made during
    // the wait cannot charge the same reference.
    _flow->chargedReference = _flow->pendingReference;
    // Once the step is on the pager: an answer at once moves the pager on from this step.
    QMetaObject::invokeMethod(this, [this] { spawn(onPayment(), this); }, Qt::QueuedConnection);
  }
}

QCoro::Task<> PaymentLoadingPage::onPayment() {
  // A local copy, because this step may be deleted during the waits below. After the first
  // co_await the code uses locals and no members.
  const QPointer<CustomerFacingFlow> flow = _flow;
  if (!flow) co_return;
  // The alerts need a widget that outlasts this step, as jump detaches and discards it. The step
  // itself serves as context just when there is no navigator above it.
  const QPointer<QWidget> context(Navigator::rootOf(this) ? static_cast<QWidget*>(Navigator::rootOf(this)) : this);
  // A reference without a tip does not lead to a charge; a guest who leaves no tip has to be
  // passed as a tip of 0.
  if (!flow->pendingReference || !flow->pendingTip) co_return;
  const qint64 tipCents = CardSale::centsOf(*flow->pendingTip);
  const CardSale::Result result = co_await CustomerFacingFlow::chargeCard(flow, tipCents);
  // With the flow gone there is no pager to move. chargeCard has by then already passed the result
  // to CardTender::takeOrder.
  if (!flow) co_return;
  if (result.approved()) {
    // An approval the store server did not record is the card journal's to send again: the
    // steps go on, and it is never charged again.
    if (result.outcome == CardSale::Outcome::approvedNotRecorded && context)
      co_await FailedAlert::show(context, CardTender::outcomeText(result));
    // Checked again, since the flow may have gone while the alert was open. The alert is waited
    // for first, so the signature step appears once it is closed.
    if (flow) flow->jump(CustomerFacingFlow::signatureStep);
    co_return;
  }
  // The other way round from an approval: the pager goes back first, so the tip step is already
  // there beneath the alert. The jump discards this step, which is why the alert uses context.
  flow->jump(CustomerFacingFlow::tipStep);
  if (context) co_await FailedAlert::show(context, CardTender::outcomeText(result));
}

// --- the thank-you step ------------------------------------------------------------------

QString CompletePage::returnText(const std::optional<QString>& sentTo) {
  // The empty result is also how the constructor decides to leave the line out.
  if (!sentTo || sentTo->isEmpty()) return QString();
  return i18n("kiosk.orderComplete.sent", {{"address", *sentTo}});
}

CompletePage::CompletePage(CustomerFacingFlow* flow, QWidget* parent) : CustomerStep(parent), _flow(flow) {
  setObjectName("CompletePage");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* body = nullptr;
  outer->addWidget(customerFacingStep(this, "CompletePageStep", QStringLiteral("Confirmation"),
                                      &CustomerFacingPageHeader::primaryLine, body, &look()));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  look().gap(column, [] { return int(ScreenUtil::screenHeight() * 0.14); });
  // The functions below run later, on a new look or when the timer ends, so they hold the flow
  // through a guarded pointer.
  const QPointer<CustomerFacingFlow> guarded = _flow;
  // Whether the line exists is decided once, here; its text is given as a function, so it can be
  // worked out again when the look is applied.
  if (!returnText(_flow ? _flow->sentTo : std::nullopt).isEmpty()) {
    auto* line = new QLabel(body);
    line->setObjectName("CompletePageSent");
    line->setAlignment(Qt::AlignCenter);
    look().text(line, [guarded] { return returnText(guarded ? guarded->sentTo : std::nullopt); });
    look().font(line, 24);
    KitStyle::inkText(line, KitStyle::Ink::text);
    column->addWidget(line);
  } else {
    // A small gap stands in for the missing line, so the parts below keep roughly the same place.
    look().gap(column, [] { return hi(20); });
  }
  look().gap(column, [] { return hi(24); });
  const Order::Ptr order = TakingOrder::read()->state();
  // Without an order or an order number the line is left out, and the gaps around it remain.
  if (order && !order->orderNumber.isEmpty()) {
    auto* number = new QLabel(i18n("pos.customerSteps.orderNumber", {{"number", order->orderNumber}}), body);
    number->setObjectName("CompletePageOrderNumber");
    number->setAlignment(Qt::AlignCenter);
    look().font(number, 36);
    KitStyle::inkText(number, KitStyle::Ink::primary);
    column->addWidget(number);
  }
  look().gap(column, [] { return int(ScreenUtil::screenHeight() * 0.14); });
  auto* smile = new QLabel(body);
  smile->setObjectName("CompletePageSmile");
  // The picture is drawn again on each run, because its size depends on the screen and its colour
  // on the theme. The device pixel ratio is passed along so that it stays sharp on dense screens.
  look().add([smile] {
    const int side = std::max(wi(150), 40);
    smile->setPixmap(IconProvider::svg(QStringLiteral("assets/icons/smile.svg"), QSize(side, side),
                                       KitStyle::ink(ThemeScope::current(), KitStyle::Ink::primary),
                                       smile->devicePixelRatioF()));
  });
  smile->setAlignment(Qt::AlignCenter);
  column->addWidget(smile);
  look().gap(column, [] { return hi(24); });
  auto* thanks = new QLabel(i18n("pos.customerSteps.thankYou"), body);
  thanks->setObjectName("CompletePageThanks");
  thanks->setAlignment(Qt::AlignCenter);
  look().font(thanks, 36);
  KitStyle::inkText(thanks, KitStyle::Ink::primaryDark);
  column->addWidget(thanks);
  column->addStretch();
  // Ends the customer's part without a press, answering the route with true. If the page was
  // closed before, its _closed flag makes this call do nothing; if the flow is gone, just the log
  // line is written.
  _timer = Clock::instance().singleShot(kDismissMs, this, [guarded] {
    LogService::info(kDismissLog);
    if (guarded && guarded->close) guarded->close(true);
  });
}

}  // namespace landscape
