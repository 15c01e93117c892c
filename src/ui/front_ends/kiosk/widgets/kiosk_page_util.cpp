/*
 * Helpers shared by the kiosk's pages: some prepare widgets for a page that is rebuilt often, the
 * others work out what a guest sees or takes along at the card and counter steps. The two counter
 * coroutines run in order, since the number from the first is what the second prints. Both turn a
 * failure into a log line.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "models/store/data/data.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/http/log/log_service.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/card_sale.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/kit_style.h"

namespace kiosk {

void clearPage(QWidget* page) { kit::emptyPage(page); }

void keepScrollPosition(QScrollArea* area, int* position) {
  QScrollBar* bar = area->verticalScrollBar();
  const int wanted = *position;
  // While this flag is set, the bar's own moves are not written to *position. Both handlers share
  // it, so it lives on the heap as long as either connection does.
  auto restoring = std::make_shared<bool>(wanted > 0);
  QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar, wanted, restoring](int, int max) {
    if (!*restoring) return;
    // The range grows as the content is laid out. With 500 wanted and a maximum of 300 the bar
    // goes to 300 and *position stays 500; at a maximum of 600 it goes to 500 and restoring ends.
    bar->setValue(std::min(wanted, max));
    if (max >= wanted) *restoring = false;
  });
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [position, restoring](int value) {
    if (!*restoring) *position = value;
  });
}

QScrollArea* touchScrollArea(QWidget* parent, const QString& name) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(name);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
  KitStyle::filledScroll(area, KitStyle::Ink::cardFill);
  return area;
}

IconButton* stepIcon(QWidget* parent, const QString& key, char32_t glyph, int side, std::function<void()> onPressed, bool enabled) {
  IconButton::Options o;
  o.key = key;
  o.glyph = glyph;
  o.size = side;
  o.ink = enabled ? KitStyle::Ink::primary : KitStyle::Ink::disabledFill;
  if (enabled) o.onPressed = std::move(onPressed);
  auto* button = new IconButton(o, parent);
  button->setEnabled(enabled);
  return button;
}

double kioskCardTotal(const Order::Ptr& order, std::optional<double> tip) {
  if (!order) return 0;
  if (order->orderStatus == QLatin1String("paid")) return order->totalAmount;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // No tip stays distinct from a tip of zero: an absent value is passed on as absent.
  const std::optional<qint64> tipCents = tip ? std::optional<qint64>(CardSale::centsOf(*tip)) : std::nullopt;
  const CardCharge charge = CardSale::chargeOf(*order, std::nullopt, tipCents, data ? data->tipsSetting : std::nullopt);
  return CardSale::dollarsOf(charge.amountCents());
}

QCoro::Task<QString> kioskNumberForCounter() {
  const Order::Ptr order = OrderService::read()->state();
  if (!order) co_return QString();
  // A number already given is returned without asking the store again.
  if (!order->orderNumber.isEmpty()) co_return order->orderNumber;
  Order::Ptr numbered;
  try {
    numbered = co_await OrderService::read()->getSeqNumber();
  } catch (const std::exception& e) {
    LogService::info(QStringLiteral("kiosk order number not given: ") + QString::fromUtf8(e.what()));
  }
  // After an exception `numbered` is still null, which gives the empty text.
  co_return numbered ? numbered->orderNumber : QString();
}

QCoro::Task<> kioskPrintCounterSlip(QString number) {
  try {
    const PrintReport report = co_await PrintService::printCounterSlip(number);
    if (!report.ok()) LogService::info(QStringLiteral("kiosk counter slip not printed: ") + report.failures.first().message);
  } catch (const std::exception& e) {
    LogService::info(QStringLiteral("kiosk counter slip not printed: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace kiosk
