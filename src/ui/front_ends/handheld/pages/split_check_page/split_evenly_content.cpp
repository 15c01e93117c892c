/*
 * Shows an even split as a row of equal cards, one per check, that is swiped sideways under a row
 * of page dots. The count is changed by the minus and plus buttons, which rebuild the cards; the
 * scroll bar's value is the source of the current page, and each page change redraws the dots at
 * once and again when a timer ends. Card amounts are for display only: splitting sends just the
 * count. The row that draws an order line is shared with the split by dish.
 */
#include "ui/front_ends/handheld/pages/split_check_page/split_evenly_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>
#include <QScroller>
#include <QVBoxLayout>

#include <cmath>

#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// One dot of the row: 8 units high, 8 or (while its page changes) 20 wide, lit in the primary
// colour, shifted by half its width in the direction of travel.
class SplitDotView : public QWidget {
 public:
  SplitDotView(SplitDot dot, QWidget* parent) : QWidget(parent), _dot(dot) {
    setObjectName(dot.lit ? "SplitEvenlyDotLit" : "SplitEvenlyDot");
    setProperty("wide", dot.wide);
    // The widget is 4 units wider than the dot it draws, which leaves a gap of 2 on either side
    // between neighbours.
    setFixedSize(wi(dot.wide ? 20 : 8) + wi(4), hi(8));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = KitStyle::ink(_dot.lit ? KitStyle::Ink::primary : KitStyle::Ink::text);
    if (!_dot.lit) c.setAlphaF(0.3);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    const int w = wi(_dot.wide ? 20 : 8);
    // The offset is a quarter of the drawn width: where wi(20) comes to 20 pixels, a shift of 1
    // moves the dot 5 pixels to the right and -1 moves it 5 to the left.
    const int shift = _dot.shift * w / 4;
    p.drawRoundedRect(QRect(wi(2) + shift, 0, w, height()), height() / 2.0, height() / 2.0);
  }

 private:
  SplitDot _dot;
};

// Builds one check's card. All cards of a split show the same lines and amounts and differ only in
// their number; count is a divisor here and must not be 0.
QWidget* _checkCard(const Order& order, int index, int count, QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName("SplitEvenlyCheck");
  KitStyle::cardFill(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* band = new QWidget(card);
  KitStyle::fill(band, KitStyle::Ink::primary);
  auto* bandRow = new QHBoxLayout(band);
  bandRow->setContentsMargins(wi(10), hi(8), wi(10), hi(8));
  bandRow->addWidget(PayKit::label("Check " + QString::number(index + 1), "SplitEvenlyCheckTitle", 15, true,
                                   KitStyle::Ink::onPrimary, band));
  bandRow->addStretch(1);
  bandRow->addWidget(PayKit::label(QString::number(index + 1) + " of " + QString::number(count), "SplitEvenlyCheckOf",
                                   14, false, KitStyle::Ink::onPrimary, band));
  column->addWidget(band);
  // The check's lines scroll by a drag, with no bar or arrows of their own.
  auto* list = new QScrollArea(card);
  KitStyle::filledScroll(list);
  list->setWidgetResizable(true);
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The left button is grabbed as well as touch, so a mouse drag scrolls the list too. The line
  // rows let mouse events through, which leaves the drag to the viewport.
  QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
  auto* lines = new QWidget;
  auto* rows = new QVBoxLayout(lines);
  rows->setContentsMargins(wi(10), hi(6), wi(10), hi(6));
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (!line) continue;
    // The quantity stays whole while the amount is shared: 2 pieces for 30.00 split by 3 read "2x"
    // and 10.00 on every card.
    rows->addWidget(splitLineRow(*line, QString::number(line->quantity) + "x", line->subtotalAmount / double(count), lines));
  }
  rows->addStretch(1);
  list->setWidget(lines);
  column->addWidget(list, 1);
  column->addWidget(KitStyle::divider(Qt::Horizontal, card));
  // Divided from the order's own subtotal before discount and not added up from the lines above,
  // so rounding in the displayed line amounts does not build up here.
  auto* footer = PayKit::label(MathUtils::currencyFormat(order.preDiscountSubtotalAmount / double(count)),
                               "SplitEvenlyCheckAmount", 17, true, KitStyle::Ink::text, card);
  footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  footer->setContentsMargins(wi(10), hi(8), wi(10), hi(8));
  column->addWidget(footer);
  return card;
}

}  // namespace

QWidget* splitLineRow(const OrderDetail& line, const QString& lead, double amount, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("SplitLine");
  // The row never takes a tap itself, so it can sit inside a button or a scrolling list without
  // getting in the way.
  row->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, hi(4), 0, hi(4));
  column->setSpacing(hi(2));
  auto* top = new QHBoxLayout;
  // The lead is the caller's prefix, such as "2x", "1/2" or "Split 2"; when it is empty the
  // separating space is dropped with it.
  auto* name = PayKit::label((lead.isEmpty() ? QString() : lead + " ") + SplitNames::orderDetailName(line), "SplitLineName",
                             14, true, KitStyle::Ink::text, row);
  name->setWordWrap(true);
  top->addWidget(name, 1);
  top->addWidget(PayKit::label(MathUtils::currencyFormat(amount), "SplitLineAmount", 14, false, KitStyle::Ink::text, row));
  column->addLayout(top);
  const auto sub = [row, column](const QString& text, int indent) {
    auto* l = PayKit::label(text, "SplitLineSub", 12, false, KitStyle::Ink::secondaryText, row);
    l->setContentsMargins(wi(indent), 0, 0, 0);
    column->addWidget(l);
  };
  for (const OrderModifierDetail& m : line.modifierList) sub(SplitNames::modifierName(m), 14);
  for (const OrderComboDetail& c : line.comboDetailsList) {
    sub(SplitNames::comboName(c), 14);
    // A combo item's own modifiers are indented twice as far, 28 against 14, so they are not read
    // as modifiers of the line.
    for (const OrderModifierDetail& m : c.modifierList) sub(SplitNames::modifierName(m), 28);
  }
  return row;
}

SplitEvenlyContent::SplitEvenlyContent(const Order& order, QWidget* parent) : SplitModeContent(order, parent) {
  setObjectName("SplitEvenlyContent");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(8));
  auto* countCard = new QWidget(this);
  KitStyle::cardFill(countCard);
  auto* countRow = new QHBoxLayout(countCard);
  countRow->setContentsMargins(wi(12), hi(8), wi(12), hi(8));
  countRow->addWidget(PayKit::label(i18n("splitBy"), "SplitEvenlySplitBy", 15, true, KitStyle::Ink::text, countCard), 1);
  auto* minusButton = PayKit::button(QStringLiteral("\u2212"), "SplitEvenlyMinus", PayKit::Look::outlined, 18, 36, countCard);
  minusButton->setFixedWidth(wi(44));
  _countLabel = PayKit::label(QString::number(_count), "SplitEvenlyCount", 18, true, KitStyle::Ink::text, countCard);
  _countLabel->setAlignment(Qt::AlignCenter);
  _countLabel->setMinimumWidth(wi(44));
  auto* plusButton = PayKit::button(QStringLiteral("+"), "SplitEvenlyPlus", PayKit::Look::outlined, 18, 36, countCard);
  plusButton->setFixedWidth(wi(44));
  countRow->addWidget(minusButton);
  countRow->addWidget(_countLabel);
  countRow->addWidget(plusButton);
  connect(minusButton, &QPushButton::clicked, this, [this] { minus(); });
  connect(plusButton, &QPushButton::clicked, this, [this] { plus(); });
  column->addWidget(countCard);
  _dots = new QWidget(this);
  _dots->setObjectName("SplitEvenlyDots");
  new QHBoxLayout(_dots);
  column->addWidget(_dots);
  _pager = new QScrollArea(this);
  _pager->setObjectName("SplitEvenlyPager");
  _pager->setFrameShape(QFrame::NoFrame);
  _pager->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _pager->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::clearScroll(_pager);
  _strip = new QWidget;
  _stripLayout = new QHBoxLayout(_strip);
  _stripLayout->setContentsMargins(0, 0, 0, 0);
  _stripLayout->setSpacing(0);
  // The area is not set to resize its widget, unlike the other lists here, because the strip must
  // be wider than the viewport; _placeCards sets its size.
  _pager->setWidget(_strip);
  QScroller::grabGesture(_pager->viewport(), QScroller::LeftMouseButtonGesture);
  // Emitted for every step of a swipe, not once per page; _onPageChange drops the steps that stay
  // on the same page.
  connect(_pager->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { _onPageChange(); });
  // The viewport can change size at another moment than this widget, for instance when the layout
  // settles, and the cards must match the viewport.
  _pager->viewport()->installEventFilter(this);
  column->addWidget(_pager, 1);
  // Comes last because it uses the count label, the dots, the pager and the strip.
  _buildCards();
}

void SplitEvenlyContent::minus() {
  const int next = std::max(_count - 1, kMinChecks);
  // At the limit the clamped value equals the count, so the cards are not rebuilt for nothing.
  if (next == _count) return;
  _count = next;
  _buildCards();
}

void SplitEvenlyContent::plus() {
  const int next = std::min(_count + 1, kMaxChecks);
  if (next == _count) return;
  _count = next;
  _buildCards();
}

void SplitEvenlyContent::orderChanged(const Order& order) {
  SplitModeContent::orderChanged(order);
  // The count and the page are kept; only the contents of the cards follow the new order.
  _buildCards();
}

void SplitEvenlyContent::_buildCards() {
  _countLabel->setText(QString::number(_count));
  // The cards can be deleted at once because the buttons that lead here sit outside them. Deleting
  // a widget also takes it out of the strip's layout.
  qDeleteAll(_cards);
  _cards.clear();
  for (int i = 0; i < _count; ++i) {
    QWidget* card = _checkCard(_order, i, _count, _strip);
    _stripLayout->addWidget(card);
    _cards.append(card);
  }
  // The strip needs its new width before any scrolling, as the bar's range depends on it.
  _placeCards();
  // Covers a count that fell below the shown page: on the last of five cards, index 4, minus
  // leaves four and the view goes to index 3.
  if (_current >= _count) showPage(_count - 1);
  _buildDots();
}

void SplitEvenlyContent::_placeCards() {
  const int w = _pager->viewport()->width();
  const int h = _pager->viewport()->height();
  // Before the first layout the viewport may have no size, so each side is held to at least 1.
  for (QWidget* card : std::as_const(_cards)) card->setFixedSize(std::max(w, 1), std::max(h, 1));
  _strip->resize(std::max(w, 1) * int(_cards.size()), std::max(h, 1));
  // Puts the current page back at the left edge. On page 2, widening from 300 to 400 pixels moves
  // the value from 600 to 800; without this the view would rest between two cards.
  _pager->horizontalScrollBar()->setValue(_current * w);
}

void SplitEvenlyContent::resizeEvent(QResizeEvent* event) {
  SplitModeContent::resizeEvent(event);
  _placeCards();
}

bool SplitEvenlyContent::eventFilter(QObject* watched, QEvent* event) {
  if (_pager && watched == _pager->viewport() && event->type() == QEvent::Resize) _placeCards();
  // The resize is only observed and then passed on, so the viewport still handles it.
  return SplitModeContent::eventFilter(watched, event);
}

void SplitEvenlyContent::showPage(int index) {
  const int w = _pager->viewport()->width();
  _pager->horizontalScrollBar()->setValue(std::clamp(index, 0, _count - 1) * w);
  // The bar stays silent when its value does not change, so the page is checked here as well; if
  // the signal has already done the work, this call returns early.
  _onPageChange();
}

void SplitEvenlyContent::_onPageChange() {
  const int w = std::max(_pager->viewport()->width(), 1);
  // Rounds to the nearest page, so the page changes once half a card has passed: at a width of
  // 300, a value of 440 is still page 1 and 450 is page 2.
  const int page = int(std::lround(double(_pager->horizontalScrollBar()->value()) / double(w)));
  if (page == _current) return;
  // Saved before _current is overwritten, since splitDots needs both to tell the direction.
  _previous = _current;
  _current = page;
  _changing = true;
  QPointer<SplitEvenlyContent> self(this);
  // The timer of an earlier change is cancelled first, or it would end the wide dot of this change
  // too soon on a quick swipe.
  _changeTimer.cancel();
  _changeTimer = Clock::instance().singleShot(kDotChangeMs, this, [self] {
    // The pointer becomes null if the widget is destroyed before the timer fires.
    if (!self) return;
    self->_changing = false;
    self->_buildDots();
  });
  _buildDots();
}

void SplitEvenlyContent::_buildDots() {
  QLayout* row = _dots->layout();
  while (QLayoutItem* item = row->takeAt(0)) {
    // Dots can be deleted directly because they take no clicks, so none of them can be in the
    // middle of a signal when this runs.
    delete item->widget();
    delete item;
  }
  auto* h = static_cast<QHBoxLayout*>(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->addStretch(1);
  // _previous keeps its value after the change is over; splitDots lights its dot only while
  // _changing is set. The stretches on both sides centre the row.
  for (const SplitDot& dot : splitDots(_count, _current, _previous, _changing)) h->addWidget(new SplitDotView(dot, _dots));
  h->addStretch(1);
}

QCoro::Task<SplitAttempt> SplitEvenlyContent::split() {
  if (!_order.areItemsSent()) co_return SplitAttempt::refuse(kNotSent);
  // Copied before the wait, so the request keeps the count chosen at this moment even if plus or
  // minus is tapped meanwhile.
  const qint64 count = _count;
  co_return SplitAttempt::answer(co_await SplitOrderService::evenlySplit(count));
}

}  // namespace handpos
