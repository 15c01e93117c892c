/*
 * Shows the gift card orders of one day and opens a preview of the tapped one, from which its tips
 * can be adjusted or the order voided. Choosing a date starts loadHistory, which sorts the answer
 * into _rows and has _buildRows draw it. _build remakes the picker, the heading and the scroll
 * area from the stored day and rows, without a new load. The coroutines here can outlive the page,
 * so they hold it in a QPointer and check that after a wait before touching members.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_history_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_service.h"
#include "services/store/payment/credit_card_service.h"
#include "ui/runtime/loading_widget.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/runtime/status_alert.h"
#include "ui/front_ends/landscape/widgets/dialogs/card_order_preview_dialog.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// An index means the same column in kStretch, kHeads and the list from generateDataRow, so a
// change to one needs the others and the 6 in _fillRow. The stretches add up to 17, of which the
// card numbers at index 3 get 5.
constexpr int kStretch[] = {2, 3, 2, 5, 3, 2};
const char* const kHeads[] = {"cardOrderPage.time",     "cardOrderPage.cashier", "cardOrderPage.status",
                              "cardOrderPage.giftCards", "cardOrderPage.payment", "cardOrderPage.total"};

// Column 5, the total, is right-aligned in heading and rows alike. The weight also picks the ink:
// normal weight means a data cell, any other a heading.
QLabel* _cell(QWidget* parent, const QString& key, const QString& text, int column, int weight) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(18), weight));
  label->setAlignment((column == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  // The labels lie on top of the row's button; letting the mouse through leaves presses to the
  // button.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, weight == QFont::Normal ? KitStyle::Ink::text : KitStyle::Ink::secondaryText);
  return label;
}

void _fillRow(QHBoxLayout* row, QWidget* parent, const QString& key, const QStringList& cells, int weight) {
  row->setContentsMargins(wi(12), hi(10), wi(12), hi(10));
  row->setSpacing(wi(10));
  for (int c = 0; c < 6; ++c) row->addWidget(_cell(parent, key + QString::number(c), cells.value(c), c, weight), kStretch[c]);
}

}  // namespace

// An order without a creation time gets an empty first cell, which keeps the other values in their
// columns.
QStringList CardOrderGiftCardHistoryPage::generateDataRow(const CardOrder& order) {
  return {order.created ? DateTimeExtension::format(order.created->toLocal(), "h:mm a") : QString(),
          order.createdBy,
          OrderConstants::translateOrderStatus(order.orderStatus),
          order.getCardNumbers(),
          order.getPaymentString(),
          MathUtils::currencyFormat(order.totalAmount)};
}

// The change to local time must come before the fields are read: 02:00 UTC on the 5th is 21:00 on
// the 4th at UTC-5, so the day used is the 4th.
DateTime CardOrderGiftCardHistoryPage::startOfDay(const DateTime& day) {
  const DateTime local = day.toLocal();
  return DateTime::fromFields(local.year(), local.month(), local.day());
}

CardOrderGiftCardHistoryPage::CardOrderGiftCardHistoryPage(QWidget* parent) : QWidget(parent) {
  setObjectName("CardOrderGiftCardHistoryPage");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(wi(30), hi(10), wi(30), hi(10));
  ScreenWatch::follow(this, {}, [this] { _build(); });
  // Comes before the load, so the page shows its picker and an empty table while the orders are on
  // their way.
  _build();
  spawn(loadHistory(), this);
}

// An empty day makes the load fall back on today. A load already running is not stopped; its
// answer is dropped when it arrives.
void CardOrderGiftCardHistoryPage::dateChanged(std::optional<DateTime> day) {
  _day = std::move(day);
  spawn(loadHistory(), this);
}

QCoro::Task<> CardOrderGiftCardHistoryPage::loadHistory() {
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  // Each load keeps its own number. If load 1 answers after load 2 has started, it compares 1 with
  // _loads at 2 and leaves the rows alone.
  const int load = ++_loads;
  // Without a chosen day the clock is read at each load, so a page left open past midnight moves
  // to the new day with its next load.
  const DateTime start = startOfDay(_day.value_or(Clock::instance().now()));
  QList<CardOrder::Ptr> orders;
  try {
    orders = co_await CardOrderService::getGiftCardOrders(start);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "gift card history: the day's card orders could not be read:" << e.what();  // an empty table
  }
  // Only the newest of overlapping loads is shown.
  if (!self || load != _loads) co_return;
  // Null entries go first, because the comparison below and _buildRows both dereference every
  // order.
  orders.removeAll(CardOrder::Ptr());
  // Newest first. Orders without a creation time count as 0 and so end up last, and orders with
  // equal times keep the order in which the service gave them.
  std::stable_sort(orders.begin(), orders.end(), [](const CardOrder::Ptr& a, const CardOrder::Ptr& b) {
    const qint64 x = a->created ? a->created->epochMicros() : 0, y = b->created ? b->created->epochMicros() : 0;
    return x > y;
  });
  _rows = std::move(orders);
  _buildRows();
}

// The order is taken by value, so the coroutine keeps its own pointer while the dialog is open,
// even if a load replaces _rows meanwhile.
QCoro::Task<> CardOrderGiftCardHistoryPage::showPreviewDialog(CardOrder::Ptr order) {
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !order) co_return;
  const QVariant answer =
      co_await nav->showDialog(new CardOrderPreviewDialog(*order), DialogOptions().dismissible(true).named("cardOrderPreview"));
  if (!self) co_return;
  // Closing the dialog without a choice must end here: value() on an empty answer would return the
  // enum's zero value, which could pass for a choice.
  if (answer.metaType() != QMetaType::fromType<OrderPreviewDialogSelection>()) co_return;
  const OrderPreviewDialogSelection chosen = answer.value<OrderPreviewDialogSelection>();
  if (chosen == OrderPreviewDialogSelection::TIP_ADJUST) {
    QCoro::Task<> tip = handleTipAdjust(order);
    co_await std::move(tip);
  } else if (chosen == OrderPreviewDialogSelection::VOID) {
    QCoro::Task<> voided = handleVoid(order);
    co_await std::move(voided);
  }
}

// Asks for the tip, sends it by one of two routes, reports the outcome and reloads the day.
// Leaving the dialog without a result ends it before anything is sent.
QCoro::Task<> CardOrderGiftCardHistoryPage::handleTipAdjust(CardOrder::Ptr order) {
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !order) co_return;
  TipAdjustOptions options;
  options.title = i18n("cardOrderPage.tipAdjust");
  options.baseAmount = order->subtotalAmount;
  options.isAmount = true;
  // Just the credit payments with a card number are offered. If there are none, the dialog still
  // opens, with an empty list.
  for (const PaymentDetail& p : order->paymentList)
    if (p.paymentType == QLatin1String("credit") && !p.cardNumber.isEmpty()) options.payments.append(p);
  options.isPaid = order->orderStatus == QLatin1String("paid");
  const QVariant answer =
      co_await nav->showDialog(new TipAdjustDialog(options), DialogOptions().dismissible(false).named("TipAdjustDialog"));
  if (!self || answer.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  const TipAdjustDialogResult tip = answer.value<TipAdjustDialogResult>();
  // Stays false unless a route completes, so a refused lock and an exception both lead to the
  // failure alert.
  bool sent = false;
  try {
    // The reference number in the result picks the route: without one the tip goes onto the card
    // order, with one it goes to that card payment.
    if (!tip.posReferenceNumber) {
      // Cash tips go onto the card order while this terminal holds it.
      const CardOrder::Ptr locked = co_await CardOrderService::lockOrder(order->id.value_or(QString()));
      // The tip call names no order, so the lock has to come first. Its answer decides between the
      // success and the failure alert.
      if (locked) {
        sent = co_await CardOrderService::setCardOrderCashTips(tip.tip);
        co_await CardOrderService::unlockOrder();
      }
    } else {
      // This route counts as sent once the call returns without throwing.
      co_await CreditCardService::tipAdjust(*tip.posReferenceNumber, tip.tip);
      sent = true;
    }
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "gift card history: the tips were not taken:" << e.what();
  }
  if (!self) co_return;
  if (sent) spawn(SuccessfulAlert::show(this, i18n("cardOrderPage.tipsUpdated")), this);
  else spawn(FailedAlert::show(this, i18n("cardOrderPage.tipsNotUpdated")), this);
  // Reloads after a failure too, so the table shows what the service now holds. The alert was
  // spawned rather than awaited, so the reload does not wait for it.
  co_await loadHistory();
}

void CardOrderGiftCardHistoryPage::_build() {
  LayoutUtils::emptyLater(_column);
  // The old table goes with the emptied column; clearing the pointer keeps _buildRows, which
  // returns on null, from using it before the new one is set.
  _table = nullptr;
  const DateTime now = Clock::instance().now();
  PopOverDatePicker::Options picker;
  picker.key = "CardOrderHistoryDate";
  // Counting back 30 days from 31 March 15:00 gives 1 March; startOfDay then makes the whole of
  // that day selectable.
  picker.minDate = startOfDay(now.addSeconds(-30LL * 24 * 3600));
  picker.maxDate = now;
  picker.fontSize = spi(20);
  picker.height = std::max(30, hi(50));
  picker.width = std::max(220, wi(360));
  picker.showArrowNavigation = true;
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  // Passing the stored day keeps the user's choice when the page is rebuilt.
  _column->addWidget(new PopOverDatePicker(_day.value_or(now), [self](std::optional<DateTime> day) {
    if (self) self->dateChanged(day);
  }, picker, this), 0, Qt::AlignLeft);

  auto* head = new QWidget(this);
  head->setObjectName("CardOrderHistoryHead");
  QStringList titles;
  for (const char* key : kHeads) titles.append(i18n(key));
  _fillRow(new QHBoxLayout(head), head, "CardOrderHistoryHead", titles, QFont::DemiBold);
  _column->addWidget(head);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("CardOrderHistoryTable");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  body->setObjectName("CardOrderHistoryBody");
  KitStyle::frame(body, {.fill = KitStyle::Ink::cardFill,
                         .border = KitStyle::Ink::strongRule,
                         .borderWidth = 2,
                         .borderEdges = Qt::BottomEdge});
  _table = new QVBoxLayout(body);
  _table->setContentsMargins(0, 0, 0, 0);
  _table->setSpacing(0);
  scroll->setWidget(body);
  _column->addWidget(scroll, 1);
  _buildRows();
}

void CardOrderGiftCardHistoryPage::_buildRows() {
  if (!_table) return;
  LayoutUtils::emptyLater(_table);
  QWidget* body = _table->parentWidget();
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  for (qsizetype i = 0; i < _rows.size(); ++i) {
    // The click handler captures this copy of the pointer, not the index, so a tap opens the order
    // the row was drawn from.
    const CardOrder::Ptr order = _rows[i];
    auto* row = new QPushButton(body);
    row->setObjectName("CardOrderHistoryRow" + QString::number(i));
    row->setFlat(true);
    row->setFocusPolicy(Qt::NoFocus);
    // The last row has no rule, since the body draws its own bottom border.
    const bool ruled = i + 1 < _rows.size();
    KitStyle::frame(row, {.fill = std::nullopt,
                          .border = ruled ? std::optional(KitStyle::Ink::strongRule) : std::nullopt,
                          .borderEdges = Qt::BottomEdge});
    _fillRow(new QHBoxLayout(row), row, "CardOrderHistoryCell" + QString::number(i) + "_", generateDataRow(*order),
             QFont::Normal);
    // A push button takes its size hint from its own text and icon, not from a layout inside it,
    // so this minimum is what gives the cells their height.
    row->setMinimumHeight(std::max(36, hi(60)));
    QObject::connect(row, &QPushButton::clicked, this, [self, order] {
      if (self) spawn(self->showPreviewDialog(order), self.data());
    });
    _table->addWidget(row);
  }
  _table->addStretch(1);
}

}  // namespace landscape
