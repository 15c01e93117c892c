/*
 * Runs one split of the order held by TakingOrder and leaves for the payment page once it has
 * succeeded. The tabs choose a mode, the mode decides which content widget is built, and the
 * guarded action awaits that widget's split() and turns its answer into accepted or dropped. Three
 * named holders made once by the constructor outlive the rebuilds: build() empties and refills the
 * header, tabs and footer, while the content widget is kept and only told of the new order, so
 * what it holds is not rebuilt with them. The order is read again from TakingOrder wherever it is
 * needed and may be null, in which case there are no tabs and no content.
 */
#include "ui/front_ends/handheld/pages/split_check_page/split_check_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/store/order/order_service.h"
#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_custom_content.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_dish_content.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_evenly_content.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// Turns an exception from reading the order into null, so callers have a single "no order" case to
// test.
Order::Ptr _splitOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Any mode other than "evenly" and "byDish" gets the custom label, so a new mode needs its own
// line here as well as a branch in _buildContent().
QString _tabKey(const QString& mode) {
  if (mode == QLatin1String("evenly")) return QStringLiteral("splitEvenly");
  if (mode == QLatin1String("byDish")) return QStringLiteral("splitDish");
  return QStringLiteral("splitCustom");
}

// Qt does not install a second layout on a widget that still has one, so the old layout must be
// deleted before build() creates the next. A tap on a tab reaches this through selectMode() and
// build(), which means the clicked button can be among the widgets let go while its own signal is
// still being handled.
void _emptyHolder(QWidget* holder) {
  if (QLayout* old = holder->layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
}

}  // namespace

SplitCheckPage::SplitCheckPage(QWidget* parent) : PageBase(parent) {
  setObjectName("SplitCheckPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  const Order::Ptr order = _splitOrder();
  // Kept as the last resort for finding the split's checks when no order can be read at printing
  // time.
  _orderId = order ? order->id : QString();
  // An order whose isCustom is true opens on "custom"; one where it is false or unset, or no order
  // at all, opens on "evenly".
  _mode = order && order->isCustom.value_or(false) ? QStringLiteral("custom") : QStringLiteral("evenly");

  QPointer<SplitCheckPage> self(this);
  _splitAction = new GuardedAction(this, {.name = "SplitCheckSplit",
                                          .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                            if (!self || !self->_content) co_return ActionAnswer::dropped();
                                            QPointer<SplitModeContent> content = self->_content;
                                            const SplitAttempt attempt = co_await content->split();
                                            if (!self) co_return ActionAnswer::dropped();
                                            // A refusal returns before _outcome is written, so
                                            // splitOutcome() keeps the answer of the previous
                                            // split that got past this point.
                                            if (attempt.kind == SplitAttempt::Kind::refused) {
                                              LoadingWidget::showMessage(attempt.message, 3000,
                                                                         attempt.middle ? LoadingWidget::Position::center
                                                                                        : LoadingWidget::Position::top);
                                              co_return ActionAnswer::dropped();
                                            }
                                            // Recorded before the failure check below, so a split
                                            // the store server turned down is stored as false.
                                            self->_outcome = attempt.split;
                                            // A refusal of the store server is told by its client.
                                            if (!attempt.split) co_return ActionAnswer::dropped();
                                            // The order on screen is the split's check as the store holds
                                            // it now, before the payment page opens on it: its amounts,
                                            // tips and card sale are the check's, never the unsplit order's.
                                            co_await _takeSplitOrder();
                                            co_return ActionAnswer::accepted();
                                          },
                                          .onAccepted = [self]() -> QCoro::Task<> {
                                            if (!self) co_return;
                                            // Printing is awaited before the navigation because it
                                            // runs as part of this page; the page is then tested
                                            // again, as it may have closed during the wait.
                                            if (self->_print) co_await self->_printAllInvoices();
                                            if (self) self->_navigateToPayment();
                                          },
                                          .loadingText = QStringLiteral("Please wait")});

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // build() finds these holders by object name among the direct children and uses the result
  // without a null test, so the names and the parent must match there.
  for (const char* name : {"SplitCheckHeader", "SplitCheckTabs"}) {
    auto* holder = new QWidget(this);
    holder->setObjectName(name);
    column->addWidget(holder);
  }
  _contentHolder = new QWidget(this);
  _contentHolder->setObjectName("SplitCheckContent");
  _contentLayout = new QVBoxLayout(_contentHolder);
  column->addWidget(_contentHolder, 1);
  auto* footer = new QWidget(this);
  footer->setObjectName("SplitCheckFooter");
  column->addWidget(footer);
  // Needs _mode, _contentHolder and _contentLayout, so it comes after all three are set.
  _buildContent();
  shows({TakingOrder::providerName});
}

QStringList SplitCheckPage::modes() const {
  const Order::Ptr order = _splitOrder();
  return order ? splitModesOf(*order) : QStringList();
}

void SplitCheckPage::selectMode(const QString& mode) {
  // Switching during a split would replace the content whose request is still being awaited.
  if (_mode == mode || _splitAction->isRunning()) return;
  _mode = mode;
  // The content is replaced first, then build() redraws the tabs so that the new mode is the one
  // marked selected.
  _buildContent();
  build();
}

void SplitCheckPage::_buildContent() {
  if (_content) {
    // deleteLater() only takes effect back in the event loop, so the old content is hidden at once
    // to keep it from showing beside the new one.
    _content->hide();
    _content->deleteLater();
  }
  // With no order, or a mode none of the branches knows, _content stays null; the split action
  // then drops its run, and build() tries again once there is an order.
  _content = nullptr;
  const Order::Ptr order = _splitOrder();
  if (!order) return;
  if (_mode == QLatin1String("evenly")) _content = new SplitEvenlyContent(*order, _contentHolder);
  else if (_mode == QLatin1String("byDish")) _content = new SplitDishContent(*order, _contentHolder);
  else if (_mode == QLatin1String("custom")) _content = new SplitCustomContent(*order, _contentHolder);
  if (_content) _contentLayout->addWidget(_content);
}

void SplitCheckPage::build() {
  const Order::Ptr order = _splitOrder();
  // Covers an order that arrives after the page was constructed without one. Existing content gets
  // the new order instead of being rebuilt.
  if (!_content && order) _buildContent();
  else if (_content && order) _content->orderChanged(*order);
  _contentLayout->setContentsMargins(wi(10), hi(10), wi(10), 0);

  auto* header = findChild<QWidget*>("SplitCheckHeader", Qt::FindDirectChildrenOnly);
  _emptyHolder(header);
  auto* headerRow = new QVBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  HandposHeaderBar::Options bar;
  bar.onBack = [self = QPointer<SplitCheckPage>(this)] {
    if (self) self->onBack();
  };
  // The bar takes the items (it may build them after this page has gone).
  bar.actions = [order] {
    auto* title = PayKit::label(QStringLiteral("Split Bill"), "SplitCheckTitle", 17, true, KitStyle::Ink::onPrimary);
    auto* total = PayKit::label(MathUtils::currencyFormat(order ? order->totalAmount : 0), "SplitCheckTotal", 15, true,
                                KitStyle::Ink::primary);
    auto* chip = new QWidget;
    KitStyle::cardFill(chip);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(wi(8), hi(2), wi(8), hi(2));
    chipRow->addWidget(total);
    return QList<QWidget*>{title, chip};
  };
  headerRow->addWidget(new HandposHeaderBar(std::move(bar), header));

  auto* tabs = findChild<QWidget*>("SplitCheckTabs", Qt::FindDirectChildrenOnly);
  _emptyHolder(tabs);
  auto* tabRow = new QHBoxLayout(tabs);
  tabRow->setContentsMargins(wi(10), hi(10), wi(10), 0);
  tabRow->setSpacing(wi(6));
  if (order) {
    for (const QString& mode : splitModesOf(*order)) {
      auto* tab = PayKit::button(i18n(_tabKey(mode)), "SplitTab-" + mode,
                                 mode == _mode ? PayKit::Look::filled : PayKit::Look::quiet, 11, 36, tabs);
      // Exposes the selection as a property, next to the look that shows it.
      tab->setProperty("selected", mode == _mode);
      tabRow->addWidget(tab, 1);
      connect(tab, &QPushButton::clicked, this, [this, mode] { selectMode(mode); });
    }
  }

  auto* footer = findChild<QWidget*>("SplitCheckFooter", Qt::FindDirectChildrenOnly);
  _emptyHolder(footer);
  auto* footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(wi(10), hi(8), wi(10), hi(10));
  footerRow->setSpacing(wi(10));
  auto* splitPrint = PayKit::button(i18n("confirmSplitPrint"), "SplitCheckSplitPrint", PayKit::Look::filled, 15, 40, footer);
  auto* split = PayKit::button(i18n("confirmSplit"), "SplitCheckSplitOnly", PayKit::Look::filled, 15, 40, footer);
  footerRow->addWidget(splitPrint, 1);
  footerRow->addWidget(split, 1);
  connect(splitPrint, &QPushButton::clicked, this, [this] { onSplit(true); });
  connect(split, &QPushButton::clicked, this, [this] { onSplit(false); });
}

void SplitCheckPage::onSplit(bool print) {
  // Tested at the tap and again after the delay, since a run may have started in between.
  if (_splitAction->isRunning()) return;
  QPointer<SplitCheckPage> self(this);
  // Taps of any mode within the delay come to the last one.
  Debouncer::debounce(kSplitTag, kSplitDelayMs, this, [self, print] {
    if (!self || self->_splitAction->isRunning()) return;
    // Set only when a run is about to start, so a tap that is ignored cannot change whether the
    // current run prints. For example, "Split & Print" at 0 ms followed by "Split" at 150 ms gives
    // one run at about 350 ms, without printing.
    self->_print = print;
    self->_splitAction->trigger();
  });
}

void SplitCheckPage::onBack() {
  // Leaving is ignored while a split runs, so its answer still finds the page.
  if (_splitAction->isRunning()) return;
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  nav->replace(RouteSettings::named(QStringLiteral("/dine-in")));
  // Uses no member of the page, which has just been replaced.
  spawn(TakingOrder::read()->unsubscribeFromOrder(), nullptr);
}

// Prints the checks one after another. Each failure is caught and logged, so a check that cannot
// be read or printed neither stops the others nor keeps the payment page from opening.
QCoro::Task<> SplitCheckPage::_printAllInvoices() {
  QPointer<SplitCheckPage> self(this);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  Order::Ptr order;
  try {
    order = co_await taking->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held split: the order was not read again:" << e.what();
  }
  // Reached with null when the read failed or gave nothing; the order already held is used
  // instead.
  if (!order) order = taking->state();
  // The group id comes first, then the order's own id, then the id stored at construction. An
  // order "A" with group "G" looks up "G"; without a group it looks up "A".
  QString group = order ? order->orderGroupID.value_or(QString()) : _orderId;
  if (group.isEmpty() && order) group = order->id;
  QStringList ids;
  try {
    const QList<SimpleOrder> checks = co_await SplitOrderService::getSplitOrders(group);
    for (const SimpleOrder& check : checks) ids.append(check.id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held split: the checks of the split were not listed:" << e.what();
  }
  // No split group on the store server: the order alone is printed.
  if (ids.isEmpty() && order) ids.append(order->id);
  LoadingWidget::showLoading(QStringLiteral("Printing"), LoadingWidget::MaskType::black);
  const std::shared_ptr<OrderService> orders = OrderService::read();
  for (const QString& id : std::as_const(ids)) {
    // The pause comes before every check, the first included, so three checks take at least 3 x
    // 4000 ms = 12 seconds.
    co_await Clock::instance().sleep(kPrintPauseMs);
    Order::Ptr check;
    try {
      check = co_await orders->getOrderById(id);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "hand-held split: a check was not found:" << e.what();
    }
    if (!check) continue;
    try {
      co_await PrintService::printOrder(*check);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "hand-held split: a check did not print:" << e.what();
    }
  }
  // Reached even when checks fail, because the reads and prints in the loop are caught one by one;
  // otherwise the mask would stay up.
  LoadingWidget::dismiss();
}

// A failed read is only logged: the split has already been made on the store server, so the action
// still ends as accepted and the payment page opens.
QCoro::Task<> SplitCheckPage::_takeSplitOrder() {
  try {
    co_await TakingOrder::read()->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held split: the split order was not read again:" << e.what();
  }
}

void SplitCheckPage::_navigateToPayment() {
  // Replacing rather than pushing means that going back from payment does not return to this page.
  // Without a navigator the page simply stays.
  if (Navigator* nav = Navigator::of(this)) nav->replace(RouteSettings::named(QStringLiteral("/payment")));
}

}  // namespace handpos
