#include "ui/front_ends/handheld/modal_openers.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_modal.h"
#include "ui/front_ends/handheld/dialogs/line_modal/line_modal.h"
#include "ui/front_ends/handheld/dialogs/line_modal/line_operations.h"
#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"
#include "ui/front_ends/handheld/dialogs/options_modal/taking_order_page_options_modal.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"
#include "utils/async/signal_wait.h"
#include "utils/async/spawn.h"

namespace handpos {

namespace {

// Opens the options sheet and completes once it has closed: at its close (Done, ✕), not when the
// sheet itself goes with its route later; the combo sheet under it takes taps again from then.
// A sheet taken away without closing ends the wait as it goes.
QCoro::Task<> _optionsUntilClosed(QWidget* context, TakingOrderPageOptionsModal::Options options) {
  QPointer<TakingOrderPageOptionsModal> sheet = TakingOrderPageOptionsModal::open(context, std::move(options));
  if (!sheet || sheet->isClosing()) co_return;
  // A timer of no delay opens the gate on the next turn of the event loop (a deferred deletion
  // would wait for the loop the close was called from, which a nested loop never returns to).
  const std::unique_ptr<QTimer> gate = std::make_unique<QTimer>();
  gate->setSingleShot(true);
  QTimer* opener = gate.get();
  QObject::connect(sheet.data(), &TakingOrderPageOptionsModal::closed, opener, [opener] { opener->start(0); });
  QObject::connect(sheet.data(), &QObject::destroyed, opener, [opener] { opener->start(0); });
  co_await waitForSignal(opener, &QTimer::timeout, -1);
}

}  // namespace

void installModalOpeners() {
  TakingOrderPageMenuContent::comboModalOpener() = [](QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId,
                                                      std::function<void()> onDone) {
    // The menu filled the pending body with the item's defaults already.
    spawn(ComboModal::open(context, std::move(item), menuId, false, std::move(onDone)), context);
  };
  OrderDetailList::lineModalOpener() = [](QWidget* context, const QString& lineId, qint64 seat) {
    const Order::Ptr order = TakingOrder::read()->state();
    const OrderDetail::Ptr line = order ? order->getDetail(lineId) : nullptr;
    if (line) spawn(LineModal::open(context, line, seat), context);
  };
  ComboModal::setChoiceOptions([](QWidget* context, std::shared_ptr<MenuItem> item, qint64 comboMenuItemId,
                                  QString comboSectionId, bool isEditing) -> QCoro::Task<> {
    TakingOrderPageOptionsModal::Options options;
    options.menuItem = std::move(item);
    options.comboMenuItemId = comboMenuItemId;
    options.comboSectionId = std::move(comboSectionId);
    options.isCombo = true;
    options.isEditing = isEditing;
    co_await _optionsUntilClosed(context, std::move(options));
  });
  LineOperations::Dialogs dialogs = LineOperations::dialogs();
  dialogs.editOptions = [](QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId) -> QCoro::Task<> {
    TakingOrderPageOptionsModal::Options options;
    options.menuItem = std::move(item);
    options.menuId = menuId;
    options.isEditing = true;
    co_await _optionsUntilClosed(context, std::move(options));
  };
  dialogs.itemDiscount = [](QWidget* context) -> QCoro::Task<std::optional<DiscountSurcharge>> {
    const std::optional<DiscountSurcharge> chosen = co_await HandposDiscountPopup::show(context, false);
    co_return chosen;
  };
  LineOperations::setDialogs(std::move(dialogs));
}

}  // namespace handpos
