/*
 * Builds a column of order action buttons and sends every press along one path. _buildButton()
 * files the action under its key and attaches the button to a guarded action, either the one the
 * page supplies or one of the column's own. runAction() finds the action by key and hands a copy
 * to _run(), where the partial-payment check, the catching of exceptions and the actionFinished
 * signal are the same for all. The order is a copy taken at construction, so the set of buttons is
 * fixed then; afterwards only the undo-split button follows the shared list of checks.
 */
#include "ui/front_ends/landscape/pages/payment_page/payment_page_middle.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/menu/discount_surcharge.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Gives the guarded action a task to await when the column is already gone, of the same type as
// runAction() returns.
QCoro::Task<ActionAnswer> nothingAsked() { co_return ActionAnswer::dropped(); }

// Glyphs of the icon set for the column's buttons.
constexpr char32_t kPaymentActionPrint = 0xf2d5;
constexpr char32_t kPaymentActionSplit = 0xf34c;
constexpr char32_t kPaymentActionUndoSplit = 0xe00f;
constexpr char32_t kPaymentActionDiscount = 0xf31e;
constexpr char32_t kPaymentActionSurcharge = 0xf3a5;
constexpr char32_t kPaymentActionTip = 0xf2c5;
constexpr char32_t kPaymentActionTaxExempt = 0xf313;
constexpr char32_t kPaymentActionPromotion = 0xe00e;

}  // namespace

// An empty guard makes the column create its own guarded actions, and a null list keeps the
// undo-split button hidden. The order is not watched here: a changed order needs a new column.
PaymentPageMiddle::PaymentPageMiddle(std::shared_ptr<SplitOrderList> splitOrders, Order order, Refresh refresh,
                                     QWidget* parent, Guard guard)
    : QWidget(parent),
      _splitOrders(std::move(splitOrders)),
      _order(std::move(order)),
      _refresh(std::move(refresh)),
      _guard(std::move(guard)) {
  setObjectName("PaymentPageMiddle");
  KitStyle::cardFill(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("PaymentPageMiddleScroller");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made in the viewport where it is shown, and its buttons in it (moving them there would
  // restyle each one again).
  auto* content = new QWidget(scroll->viewport());
  content->setObjectName("PaymentPageMiddleContent");
  KitStyle::cardFill(content);
  _column = new QVBoxLayout(content);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  scroll->setWidget(content);
  outer->addWidget(scroll);
  _build();
  if (_splitOrders) connect(_splitOrders.get(), &StateHolder::changed, this, [this] { _syncUndoSplit(); });
}

QString PaymentPageMiddle::orderPaidText() { return i18n("pos.payment.orderPaid"); }

// The calls run in the order the buttons appear, top to bottom. The last argument marks the
// actions refused once a payment is on the order: discount and promotion code.
void PaymentPageMiddle::_build() {
  const bool demo = LocalStorage::isDemoMode();
  _buildButton(kPaymentActionPrint, "printCheck", [this] { return doPrint(); }, false);
  // With a paid amount of 0 the split button is built; with 10.00 it is left out altogether, not
  // just hidden.
  if (!demo && !(_order.paidAmount > 0)) _buildButton(kPaymentActionSplit, "split", [this] { return doSplit(); }, false);
  // Shown and hidden with the split-order list, between redraws of the page.
  if (!demo) _buildButton(kPaymentActionUndoSplit, "undoSplit", [this] { return doCombine(); }, false);
  // A demo order takes its discount, surcharge and tip on this terminal as the store server
  // takes them; a tax exemption and a promotion code need the store's records.
  _buildButton(kPaymentActionDiscount, "discount", [this] { return doDiscount(); }, true);
  _buildButton(kPaymentActionSurcharge, "surcharge", [this] { return doSurcharge(); }, false);
  _buildButton(kPaymentActionTip, "addTip", [this] { return doTip(); }, false);
  if (!demo) {
    _buildButton(kPaymentActionTaxExempt, "taxExempt", [this] { return doTaxExempt(); }, false);
    _buildButton(kPaymentActionPromotion, "promoCode", [this] { return doPromotion(); }, true);
  }
  _column->addStretch(1);
  // The button starts out visible like the others, so its first state is set here and not left to
  // the next change of the list.
  _syncUndoSplit();
}

// The key ties everything together: the object names, the translated label, the entry in _actions
// and the guarded action all derive from it, so it must be unique within the column.
void PaymentPageMiddle::_buildButton(char32_t icon, const QString& key, std::function<QCoro::Task<>()> action,
                                     bool partialPayGuard) {
  // The height is rounded to whole pixels: 73.8 + 0.5 = 74.3, cut to 74.
  auto* button = new BrelmIconTextButton({.key = "paymentAction_" + key,
                                          .icon = icon,
                                          .onPressed = [] {},  // the guarded action below takes the click
                                          .iconFontSize = 24,
                                          .text = i18n(key),
                                          .textFontSize = 12,
                                          .fontWeight = QFont::Medium,
                                          .spacing = 4,
                                          .width = kWidth,
                                          .height = int(kButtonHeight + 0.5),
                                          .borderRadius = 0,
                                          .borderWidth = 0,
                                          .backgroundInk = KitStyle::Ink::cardFill},
                                         _column->parentWidget());
  _column->addWidget(button);
  // Filed before the guarded action is attached, because a press brings only the key and
  // runAction() looks the rest up here.
  _actions.insert(key, {std::move(action), partialPayGuard});
  GuardedAction* guarded = _guard ? _guard(key) : nullptr;
  if (!guarded) {
    QPointer<PaymentPageMiddle> self(this);
    // Its dialogs (passcode, amounts, confirmations) stay usable: no mask, the button waits.
    guarded = new GuardedAction(this, {.name = "paymentAction_" + key,
                                       .work = [self, key](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                         return self ? self->runAction(key) : nothingAsked();
                                       },
                                       .mask = false});
  }
  guarded->attach(button);
  auto* line = new QWidget(_column->parentWidget());
  line->setObjectName("paymentActionDivider_" + key);
  line->setFixedHeight(1);
  KitStyle::fill(line, KitStyle::Ink::panelFill);
  _column->addWidget(line);
  // The button is remembered with its divider, so that hiding it leaves no stray line. In demo
  // mode neither is built and both pointers stay null.
  if (key == QLatin1String("undoSplit")) {
    _undoSplit = button;
    _undoSplitLine = line;
  }
  _keys.append(key);
}

void PaymentPageMiddle::_syncUndoSplit() {
  if (!_undoSplit) return;
  // Two checks are the least that can be combined; a missing list counts as no split.
  const bool shown = _splitOrders && _splitOrders->state().size() >= 2;
  _undoSplit->setVisible(shown);
  _undoSplitLine->setVisible(shown);
}

QStringList PaymentPageMiddle::shownActions() const {
  QStringList out;
  // isHidden() reads the button's own state, so a button still counts when only the page around it
  // is hidden.
  for (const QString& key : _keys)
    if (QWidget* b = findChild<QWidget*>("paymentAction_" + key); b && !b->isHidden()) out.append(key);
  return out;
}

QCoro::Task<ActionAnswer> PaymentPageMiddle::runAction(QString key) {
  const auto found = _actions.constFind(key);
  if (found == _actions.constEnd()) co_return ActionAnswer::dropped();
  // A copy, kept in the coroutine's frame: an iterator or reference into _actions would dangle if
  // the column were destroyed while the action waits on a dialog.
  const Action action = *found;
  co_return co_await _run(key, action.run, action.partialPayGuard);
}

// The guard looks at the payment list, not at the paid amount: a single entry is enough to show
// the notice in place of the action. In both cases, and after an exception too, the signal
// follows, so a listener is not left waiting.
QCoro::Task<ActionAnswer> PaymentPageMiddle::_run(QString key, std::function<QCoro::Task<>()> action, bool partialPayGuard) {
  QPointer<PaymentPageMiddle> self(this);
  if (partialPayGuard && !_order.paymentList.isEmpty()) {
    // Discounts and codes change what was already paid against: the order is reopened first.
    const QString told = orderPaidText();
    co_await FailedAlert::showOnTopLevel(told);
  } else {
    try {
      co_await action();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment action" << key << "stopped:" << e.what();
    }
  }
  // The column may have been replaced while the action ran, and then there is nobody left to emit
  // for.
  if (self) emit actionFinished(key);
  // Each action shows its own outcome (its dialogs, the store server's client for a refusal).
  co_return ActionAnswer::dropped();
}

// Answers only whether a staff member came back, not who. Without a navigator no passcode can be
// asked for, and the answer is no.
QCoro::Task<bool> PaymentPageMiddle::_checkPermission(QList<StaffPermission> rights, bool skipPopup) {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) co_return false;
  PosStaffPasscode::Options asked{.permissions = std::move(rights), .checkCurrentStaff = true, .skipPopup = skipPopup};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(nav, std::move(asked));
  co_return staff.has_value();
}

// Takes the order by value, so that the print, and a later repeat, use the order as it was when
// the action began.
QCoro::Task<> PaymentPageMiddle::_printCheck(Order order, bool markRequested) {
  QPointer<QWidget> context(this);
  PrintReport first;
  try {
    first = co_await PrintService::printOrder(order);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment actions: the check was not printed:" << e.what();
    // An exception is recorded as a printer failure, so the outcome step below handles it like one
    // the printer reported.
    first.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
  }
  // A check that did not print is said so and can be printed again; only a printed check is
  // marked requested.
  bool printed = first.ok();
  // With the column gone there is no widget to show the outcome over, and the first attempt alone
  // decides.
  if (context) {
    const std::function<QCoro::Task<PrintReport>()> again = [order]() { return PrintService::printOrder(order); };
    const QString document = i18n("pos.print.document.check");
    QWidget* over = context.data();
    // Replaces the first result, so a repeat that succeeds counts as printed.
    printed = co_await print_outcome::check(over, first, document, again);
  }
  if (!printed || !markRequested) co_return;
  try {
    // A failure here is only logged, since the check is already on paper and printing again would
    // not help.
    co_await PartyService::read()->checkRequested();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment actions: the check was not marked requested:" << e.what();
  }
}

}  // namespace landscape
