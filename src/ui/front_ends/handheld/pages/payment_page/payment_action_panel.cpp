/*
 * Runs the hand-held payment screen's strip of order actions: print, discount, surcharge, tax
 * exemption and promotion code. A tap stores its action in _pending and starts one shared guarded
 * run, which passes it to _run; printing branches off to _print, and the other actions pass their
 * permission and order checks before a pop-up asks for details and the TakingOrder applies them. A
 * false result with text in _refusal becomes a refusal, and one without text ends the run quietly.
 * Pop-ups and service calls suspend these coroutines, so the panel and the order on screen may
 * have changed by the time they resume.
 */
#include "ui/front_ends/handheld/pages/payment_page/payment_action_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {

// Null both when no TakingOrder exists and when it holds no order, so callers need a single check.
// It reads the state afresh on each call, which lets a caller ask again after a suspension.
Order::Ptr _panelOnScreen() {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  return holder ? holder->state() : nullptr;
}

// Takes the order by value so the coroutine owns its copy after the caller has returned. With
// nobody waiting for the result, an exception ends here in the log instead of on the screen.
QCoro::Task<> _printUnwaited(Order order) {
  try {
    co_await PrintService::printOrder(std::move(order));
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: the check did not print:" << e.what();
  }
}

QLineEdit* _panelDialogField(QWidget* parent, const QString& key, const QString& hint) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setFont(KitStyle::font(ThemeScope::current(), pt(14)));
  field->setFixedHeight(ph(44));
  return field;
}

}  // namespace

// The name serves three uses: translation key of the button's label, suffix of its object name,
// and tail of actionTypeText. For ActionType::print these give i18n("print"),
// "PaymentActionPanel_print" and "ActionType.print", so renaming one here changes all three.
QString actionTypeName(ActionType type) {
  switch (type) {
    case ActionType::viewAll: return QStringLiteral("viewAll");
    case ActionType::undoSplit: return QStringLiteral("undoSplit");
    case ActionType::print: return QStringLiteral("print");
    case ActionType::discount: return QStringLiteral("discount");
    case ActionType::surcharge: return QStringLiteral("surcharge");
    case ActionType::taxExempt: return QStringLiteral("taxExempt");
    case ActionType::promoCode: return QStringLiteral("promoCode");
  }
  // Reached only by a value outside the enumerators. With no default in the switch, the compiler
  // can warn when a new action has no name.
  return {};
}

QString actionTypeText(ActionType type) { return QStringLiteral("ActionType.") + actionTypeName(type); }

PaymentActionPanelButton::PaymentActionPanelButton(const QString& key, const QString& label, QWidget* parent)
    : QPushButton(label, parent) {
  setObjectName(key);
  // A tap leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(pw(85), ph(40));
  setFont(KitStyle::boldFont(ThemeScope::current(), pt(11)));
  KitStyle::applyThemedFace(this, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill),
            .text = KitStyle::ink(theme, KitStyle::Ink::primaryDark),
            .border = KitStyle::ink(theme, KitStyle::Ink::primary),
            .radius = pr(8)};
  });
}

// The order here is the order of the buttons from left to right. viewAll and undoSplit have names
// but get no button, so no tap on this strip can make them the pending action.
QList<ActionType> PaymentActionPanel::offered() {
  return {ActionType::print, ActionType::discount, ActionType::surcharge, ActionType::taxExempt, ActionType::promoCode};
}

PaymentActionPanel::PaymentActionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("PaymentActionPanel");
  // The pointer turns null when the panel is destroyed, which can happen while the work below is
  // suspended. It is therefore tested before the first use and again after the wait.
  QPointer<PaymentActionPanel> self(this);
  // The pop-ups and the passcode pad stay usable while an action runs: no mask, the buttons wait.
  _action = new GuardedAction(this, {.name = "PaymentActionPanelAction",
                                     .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       if (!self) co_return ActionAnswer::dropped();
                                       // Cleared first, or a failed print's message would reappear
                                       // when a later run ends quietly, for example on a denied
                                       // permission.
                                       self->_refusal.clear();
                                       const bool done = co_await self->_run(self->_pending);
                                       if (!self) co_return ActionAnswer::dropped();
                                       // A print that fails sets _refusal and returns false,
                                       // giving a refusal with that text. A cancelled pop-up also
                                       // returns false but leaves the text empty, so it falls
                                       // through to dropped.
                                       if (!done && !self->_refusal.isEmpty()) co_return ActionAnswer::refused(self->_refusal);
                                       co_return done ? ActionAnswer::accepted() : ActionAnswer::dropped();
                                     },
                                     .mask = false});
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea(this);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The height holds one row: a button of 40 units plus the margins of 2 above and 2 below.
  area->setFixedHeight(ph(44));
  auto* strip = new QWidget(area);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, ph(2), 0, ph(2));
  row->setSpacing(pw(4));
  for (const ActionType type : offered()) {
    auto* button = new PaymentActionPanelButton("PaymentActionPanel_" + actionTypeName(type), i18n(actionTypeName(type)), strip);
    // Names the action; the press itself starts the guarded run (attached after this, so one
    // press is one run even when the run ends at once).
    connect(button, &QPushButton::clicked, this, [self, type] {
      // A tap during a run leaves _pending alone, so it keeps naming the action that run was
      // started for.
      if (self && !self->_action->isRunning()) self->_pending = type;
    });
    _action->attach(button);
    row->addWidget(button);
  }
  row->addSpacing(pw(20));
  row->addStretch();
  area->setWidget(strip);
  KitStyle::clearScroll(area);
  outer->addWidget(area);
}

// May suspend while permission is settled, with the panel passed along as context; callers must
// test their guarded pointer before touching the panel again.
QCoro::Task<bool> PaymentActionPanel::_checkPermission(StaffPermission permission) {
  co_return co_await StaffService::read()->isAllow(permission, this);
}

// Returns true when the action was carried through, and false for a cancelled, denied or
// impossible one. The checks run in a fixed order: an order on screen, the staff permission, the
// order's state, then the pop-up.
QCoro::Task<bool> PaymentActionPanel::_run(ActionType type) {
  QPointer<PaymentActionPanel> self(this);
  const Order::Ptr order = _panelOnScreen();
  if (!order) co_return false;
  // Printing leaves before the checks below because it has permissions of its own and is not
  // limited to open orders.
  if (type == ActionType::print) co_return co_await _print();

  // Stays empty for a promotion code, which therefore goes ahead without a permission check.
  std::optional<StaffPermission> right;
  if (type == ActionType::discount) right = StaffPermission::discountAll;
  if (type == ActionType::surcharge) right = StaffPermission::surcharge;
  if (type == ActionType::taxExempt) right = StaffPermission::taxExempt;
  if (right) {
    const bool allowed = co_await _checkPermission(*right);
    if (!allowed || !self) co_return false;
  }
  // Read again because the order may have been replaced or closed during the permission check. The
  // decisions below rest on this one, not on the order seen at the start.
  const Order::Ptr now = _panelOnScreen();
  // An order that is not open takes no change, silently.
  if (!now || now->orderStatus != QLatin1String("open")) co_return false;
  // One recorded payment is enough to block a discount or a promotion code, even on an open order.
  // Surcharge and tax exemption pass this test.
  if ((type == ActionType::discount || type == ActionType::promoCode) && !now->paymentList.isEmpty()) {
    LoadingWidget::showMessage(QStringLiteral("Order already paid. Reopen to continue."), 3000,
                               LoadingWidget::Position::center);
    // The message is already on screen, so _refusal stays empty and the run ends without a second
    // one.
    co_return false;
  }
  // Not null here: the order just read came from this holder, and nothing has suspended since.
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  switch (type) {
    case ActionType::discount: {
      const std::optional<DiscountSurcharge> result = co_await HandposDiscountPopup::show(this, true);
      // An empty result means the pop-up gave no discount, so the order stays untouched.
      if (!result || !self) co_return false;
      // A result without a rate is applied with a rate of 0.
      co_await holder->discountOrder(result->name, result->type, result->rate.value_or(0));
      co_return true;
    }
    case ActionType::surcharge: {
      const std::optional<DiscountSurcharge> result = co_await HandposSurchargePopup::show(this);
      if (!result || !self) co_return false;
      co_await holder->surcharge(result->name, result->type, result->rate.value_or(0));
      co_return true;
    }
    case ActionType::taxExempt: {
      // The button works as a switch. A missing ID and an empty one both count as not exempt and
      // open the dialog.
      if (now->taxExemptID.value_or(QString()).isEmpty()) {
        const std::optional<QString> taxId = co_await TaxExemptView::show(this);
        if (!taxId || !self) co_return false;
        co_await holder->setTaxExemptID(*taxId);
        co_return true;
      }
      // Already exempt: the exemption comes off at once.
      co_await holder->setTaxExemptID(QString());
      co_return true;
    }
    case ActionType::promoCode: {
      const std::optional<QVariantMap> result = co_await PaymentActionPanelPromoCode::show(this);
      // Shown for an applied code and a rejected one alike, since both come back with a message.
      // The panel is not used after the wait, so it needs no check here.
      if (result) LoadingWidget::showMessage(result->value("message").toString(), 3000, LoadingWidget::Position::top);
      // True whenever the dialog returned an answer, even one whose "result" is false. Removing a
      // code closes the dialog without an answer and so gives false, with no message.
      co_return bool(result);
    }
    default:
      co_return false;
  }
}

// Sent orders are printed and waited for. Unsent ones first ask whether to send: a yes sends,
// prints and waits, while anything else needs a further permission and prints in the background.
QCoro::Task<bool> PaymentActionPanel::_print() {
  QPointer<PaymentActionPanel> self(this);
  const Order::Ptr shown = _panelOnScreen();
  if (!shown) co_return false;
  // A copy, so the order being printed stays the same across the waits below even if the one on
  // screen changes.
  const Order order = *shown;
  // The first print, at a count of 0, needs no reprint permission; from a count of 1 on it does.
  if (order.printCount > 0) {
    const bool allowed = co_await _checkPermission(StaffPermission::reprint);
    if (!allowed || !self) co_return false;
  }
  const std::shared_ptr<PartyService> parties = PartyService::read();
  if (order.areItemsSent()) {
    const PrintReport report = co_await PrintService::printOrder(order);
    if (!self) co_return false;
    if (!report.ok()) {
      // The guarded run picks this text up and turns the false result into a visible refusal.
      _refusal = i18n("handPos.checkNotPrinted");
      co_return false;
    }
    // Comes after the report check, so a failed print does not mark the party as having asked for
    // the check.
    co_await parties->checkRequested();
    co_return true;
  }
  Navigator* nav = Navigator::of(this);
  const std::optional<bool> send =
      nav ? co_await ConfirmDialog::show(nav, i18n("print"), i18n("promptCheckParty")) : std::nullopt;
  if (!self) co_return false;
  // An empty answer, as when there is no navigator, is not equal to true and takes the same path
  // as a no.
  if (send == true) {
    const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
    // Printed and marked only when every line went to the kitchen.
    if (!self || !sent.whole() || !sent.order || !sent.order->areItemsSent()) co_return false;
    const PrintReport report = co_await PrintService::printOrder(order);
    if (!self) co_return false;
    if (!report.ok()) {
      _refusal = i18n("handPos.checkNotPrinted");
      co_return false;
    }
    co_await parties->checkRequested();
    co_return true;
  }
  // Not sent: only a staff member who may print a check with unsent lines prints it.
  if (!StaffService::hasPermission(StaffService::read()->state(), StaffPermission::printUnsentReceipt)) co_return false;
  // The action ends as accepted without waiting for the printer, so a failure here does not become
  // a refusal.
  spawn(_printUnwaited(order), nullptr);
  co_return true;
}

TaxExemptView::TaxExemptView(QWidget* parent)
    : DialogCard({.key = "TaxExemptView",
                  .titleLook = TitleLook::band,
                  .title = i18n("taxExempt"),
                  .titleHeight = ph(44),
                  .titleFontSize = pt(16),
                  .titleWeight = 700,
                  .radius = pr(8),
                  .width = pw(kPhoneWidth - 72),
                  .padding = QMargins(pw(12), ph(12), pw(12), ph(12)),
                  .spacing = ph(12)},
                 parent) {
  _field = _panelDialogField(this, "TaxExemptViewField", i18n("taxId"));
  body()->addWidget(_field);
  body()->addWidget(new Button({.key = "TaxExemptViewConfirm",
                                .height = ph(40),
                                .width = pw(150),
                                .onPressed = [this] { closeDialog(this, QStringLiteral("") + _field->text()); },
                                .radius = pr(8),
                                .noBorder = true,
                                .text = i18n("confirm"),
                                .fontSize = pt(14),
                                .fontWeight = QFont::Bold,
                                .backgroundInk = KitStyle::Ink::primary,
                                .textInk = KitStyle::Ink::onPrimary},
                               this),
                    0, Qt::AlignHCenter);
  _field->setFocus();
}

// Gives the text that the confirm button passes to closeDialog. The optional lets the caller tell
// a dialog left without confirming from a confirmed one.
QCoro::Task<std::optional<QString>> TaxExemptView::show(QWidget* context) {
  co_return co_await askDialog<QString>(context, new TaxExemptView, DialogOptions().named("TaxExemptView"));
}

// The outcome travels through _answer: the guarded work fills it, and the step after acceptance
// closes the dialog with it. An empty _answer stands for a removed code.
PaymentActionPanelPromoCode::PaymentActionPanelPromoCode(QWidget* parent)
    : DialogCard({.key = "PaymentActionPanelPromoCode",
                  .titleLook = TitleLook::band,
                  .title = i18n("promoCode"),
                  .titleHeight = ph(44),
                  .titleFontSize = pt(16),
                  .titleWeight = 700,
                  .radius = pr(8),
                  .width = pw(kPhoneWidth - 72),
                  .padding = QMargins(pw(12), ph(12), pw(12), ph(12)),
                  .spacing = ph(12)},
                 parent) {
  _field = _panelDialogField(this, "PaymentActionPanelPromoCodeField", QString());
  body()->addWidget(_field);
  QPointer<PaymentActionPanelPromoCode> self(this);
  // The press itself is the guarded run's (attached below).
  auto* confirm = new Button({.key = "PaymentActionPanelPromoCodeConfirm",
                              .height = ph(40),
                              .width = pw(150),
                              .onPressed = [] {},
                              .radius = pr(8),
                              .noBorder = true,
                              .text = i18n("confirm"),
                              .fontSize = pt(14),
                              .fontWeight = QFont::Bold,
                              .backgroundInk = KitStyle::Ink::primary,
                              .textInk = KitStyle::Ink::onPrimary},
                             this);
  _confirm = GuardedAction::onClick(
      confirm, this,
      {.name = "PaymentActionPanelPromoCodeConfirm",
       .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         if (!self) co_return ActionAnswer::dropped();
         // Read before the first wait, so later typing cannot change the code being applied.
         const QString code = self->_field->text();
         const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
         self->_answer.clear();
         // Confirming an empty field takes the current code off the order; _answer stays empty, so
         // no message follows.
         if (code.isEmpty()) {
           co_await holder->removePromotionCode();
           co_return ActionAnswer::accepted();
         }
         try {
           co_await holder->setPromotionCode(code, true);
           // The dialog may have gone while the code was being applied. The order keeps the
           // change, and only the answer is skipped.
           if (self) self->_answer = {{"result", true}, {"message", QStringLiteral("Promotion code applied")}};
         } catch (const std::exception& e) {
           // The store's reason (a refusal's words are for people) or the plain words of the
           // failure are shown; the order stays.
           const auto* refused = dynamic_cast<const TakingOrderRefused*>(&e);
           QString reason = refused ? QString::fromUtf8(refused->what()) : FailureText::of(e);
           // The caller shows this message as it is, so a failure without words gets a general
           // sentence instead of a blank notice.
           if (reason.isEmpty()) reason = QStringLiteral("Promotion cannot be applied");
           if (self) self->_answer = {{"result", false}, {"message", reason}};
         }
         // Accepted even when the code was rejected, because acceptance is what closes the dialog.
         // The reason travels in _answer and is shown by the panel afterwards.
         co_return ActionAnswer::accepted();
       },
       .onAccepted = [self]() -> QCoro::Task<> {
         if (!self) co_return;
         // Closing without a value reaches the caller as an empty optional, which tells a removed
         // code apart from an applied or rejected one.
         if (self->_answer.isEmpty()) closeDialog(self);
         else closeDialog(self, self->_answer);
       }});
  body()->addWidget(confirm, 0, Qt::AlignHCenter);
  _field->setFocus();
}

// The map holds "result", whether the code was applied, and "message", the words to show.
QCoro::Task<std::optional<QVariantMap>> PaymentActionPanelPromoCode::show(QWidget* context) {
  co_return co_await askDialog<QVariantMap>(context, new PaymentActionPanelPromoCode,
                                            DialogOptions().named("PaymentActionPanelPromoCode"));
}

}  // namespace handpos
