/*
 * Builds two cards for the branded menu: one sends a call for service, the other applies or
 * removes the promotion code of the order. Both hand their request to a GuardedAction whose
 * coroutine may still be waiting when the card is gone, so the code after a wait first checks that
 * the card is there. The promotion card derives its button and error line from the order and
 * `_error` in `_follow`, which runs again when either changes. A card closed from inside its own
 * coroutine is closed through the event loop.
 */
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

QLabel* _dlgTitle(const QString& key, const QString& text, int size, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

// The close is queued, so it runs from the event loop after the calling coroutine has finished its
// step and not beneath it, while the dialog's own action is still at work. The QPointer turns the
// call into nothing when the dialog has been destroyed in between.
void _dlgCloseLater(QWidget* dialog) {
  QPointer<QWidget> kept(dialog);
  QMetaObject::invokeMethod(
      dialog, [kept] { if (kept) closeDialog(kept); }, Qt::QueuedConnection);
}

}  // namespace

// --- VQTabletOrderCallService ---

VQTabletOrderCallService::VQTabletOrderCallService(QWidget* context, QWidget* parent)
    : DialogCard({.key = "VQTabletOrderCallService",
                  .titleLook = TitleLook::none,
                  .radius = ri(20),
                  .width = wi(600),
                  .padding = QMargins(0, hi(24), 0, hi(24)),
                  .spacing = hi(24)},
                 parent),
      _context(context) {
  // The work takes the choice from `_key` when it starts, so `submitOnClicked` has to store the
  // key before it triggers the action.
  _action = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderCallServiceSend"),
                                     .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                       // Water is recognised by its key and any other key sends
                                       // the call for a server. "kiosk.checkOut" does not reach
                                       // this test because `submitOnClicked` turns it over to
                                       // `onCheckOut` first.
                                       const QString text = _key == QLatin1String("kiosk.addMoreWater")
                                                                ? CallServiceText::moreWater
                                                                : VqCallServiceText::callServer;
                                       const ActionAnswer answer = co_await CallServiceText::send(text);
                                       // The dialog may have gone during the wait, so this test
                                       // stands before the close below, which uses `this`.
                                       if (run.pageGone()) co_return answer;
                                       // The notice only for a call the store has taken; its
                                       // refusal has been shown in the store's words.
                                       if (answer.isAccepted()) showCallServiceSuccess();
                                       _dlgCloseLater(this);
                                       co_return answer;
                                     },
                                     .mask = false});
  body()->addWidget(_dlgTitle(QStringLiteral("VQTabletOrderCallServiceTitle"), say("kiosk.callService", "Call Service"), 26, this));
  // A key has three uses: the translation of the label, the end of the button's object name and
  // the value `submitOnClicked` compares. Changing one here means changing the comparisons too.
  // The order of the rows is the order on screen.
  const struct {
    const char* key;
    const char* english;
  } choices[3] = {{"kiosk.checkOut", "Check Out"},
                  {"kiosk.addMoreWater", "Add More Water"},
                  {"tabletOrder.menuPage.callService.callServer", "Call Server"}};
  auto* list = new QVBoxLayout;
  list->setContentsMargins(wi(30), 0, wi(30), 0);
  list->setSpacing(hi(20));
  for (const auto& choice : choices) {
    const QString key = QString::fromLatin1(choice.key);
    auto* button = new Button({.key = QStringLiteral("VQTabletOrderCallService_") + key,
                               .height = hi(70),
                               .onPressed = [this, key] { submitOnClicked(key); },
                               .radius = ri(20),
                               .elevation = 0,
                               .text = say(choice.key, choice.english),
                               .fontSize = spi(22),
                               .backgroundInk = KitStyle::Ink::cardFill,
                               .borderInk = KitStyle::Ink::primary,
                               .textInk = KitStyle::Ink::primary},
                              this);
    // Check Out sends nothing through the action, so it stays unattached; the other two share the
    // one action.
    if (key != QLatin1String("kiosk.checkOut")) _action->attach(button);
    list->addWidget(button);
  }
  body()->addLayout(list);
  auto* cancel = new PrimaryColorButton({.key = QStringLiteral("VQTabletOrderCallServiceCancel"),
                                         .text = say("cancel", "Cancel"),
                                         .onPressed = [this] { closeDialog(this); }},
                                        this);
  body()->addWidget(cancel, 0, Qt::AlignHCenter);
}

// Check Out is handled before the running test, so it still works while a call is being sent. For
// the other choices a tap during a send returns before `_key` is overwritten, and the tap is lost,
// not queued.
void VQTabletOrderCallService::submitOnClicked(const QString& key) {
  if (key == QLatin1String("kiosk.checkOut")) {
    onCheckOut();
    return;
  }
  if (_action->isRunning()) return;
  _key = key;
  _action->trigger();
}

// The navigator is looked up before the dialog closes, starting from the widget the dialog was
// opened for, or from the dialog itself when that widget is null or gone. Without a navigator the
// dialog closes and no question follows.
void VQTabletOrderCallService::onCheckOut() {
  // This dialog goes first; cancelling the question comes back to the menu, not here.
  Navigator* nav = Navigator::rootOf(_context ? _context.data() : this);
  closeDialog(this);
  if (nav)
    nav->pushDialog(new CallServiceCheckOutDialog,
                    DialogOptions().named(QStringLiteral("CallServiceCheckOutDialog")).dismissible(true));
}

// --- VQTabletOrderMenuPagePromoCode ---

VQTabletOrderMenuPagePromoCode::VQTabletOrderMenuPagePromoCode(QWidget* parent)
    : DialogCard({.key = "VQTabletOrderMenuPagePromoCode",
                  .titleLook = TitleLook::none,
                  .radius = ri(20),
                  .width = wi(408 + 48),
                  .padding = QMargins(wi(24), hi(24), wi(24), hi(24)),
                  .spacing = hi(24)},
                 parent) {
  _action = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderMenuPagePromoCodeApply"),
                                     .work = [this](GuardedRun&) { return _run(); },
                                     .failureWords = [] {
                                       return say("tabletOrder.error.promotionNotChanged", "The promotion code could not be changed.");
                                     }});
  body()->addWidget(_dlgTitle(QStringLiteral("VQTabletOrderMenuPagePromoCodeTitle"),
                           say("tabletOrder.menuPage.promoCode.title", "Promo Code"), 20, this));
  _field = new QLineEdit(this);
  _field->setObjectName("VQTabletOrderMenuPagePromoCodeField");
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
  // The look is borrowed from the kit's read-only field, so the calls that make it editable and
  // focusable come after it.
  KitStyle::readOnlyField(_field, {.borderWidth = 1, .radius = ri(10), .outline = KitStyle::Ink::text});
  _field->setReadOnly(false);
  _field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  _field->setFocusPolicy(Qt::StrongFocus);
  _field->setTextMargins(wi(8), hi(4), wi(8), hi(4));
  // The field starts with the code the order holds. When the order cannot be read it starts empty
  // and the dialog still opens.
  try {
    if (const Order::Ptr order = TakingOrder::read()->state()) _field->setText(order->promotionCode.value_or(QString()));
  } catch (const std::exception&) {
  }
  body()->addWidget(_field);
  // Typing again takes the refusal away; the typed code stays for correction.
  connect(_field, &QLineEdit::textEdited, this, [this] {
    // `textEdited` reports the guest's typing and not `setText`, so `_run` can rewrite the field
    // without coming through here. With no refusal on show there is nothing to rebuild.
    if (_error.isEmpty()) return;
    _error.clear();
    _follow();
  });
  _errorLabel = new QLabel(this);
  _errorLabel->setObjectName("VQTabletOrderMenuPagePromoCodeError");
  _errorLabel->setWordWrap(true);
  _errorLabel->setFixedWidth(wi(400));
  _errorLabel->setFont(KitStyle::font(ThemeScope::current(), spi(16)));
  KitStyle::inkText(_errorLabel, KitStyle::Ink::primary);
  _errorLabel->hide();
  body()->addWidget(_errorLabel);
  // This row must stay the last item of the body, because `_follow` finds it by that position. The
  // stretch keeps Cancel at the left and the action button, added later, at the right.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new PrimaryColorButton({.key = QStringLiteral("VQTabletOrderMenuPagePromoCodeCancel"),
                                             .text = say("tabletOrder.menuPage.promoCode.cancel", "Cancel"),
                                             .width = wi(200),
                                             .onPressed = [this] { closeDialog(this); },
                                             .outlined = true},
                                            this));
  buttons->addStretch(1);
  body()->addLayout(buttons);
  QPointer<VQTabletOrderMenuPagePromoCode> self(this);
  // The order can gain or lose its code while the dialog is open, and the watch then renews the
  // button. If watching fails, the button still follows the dialog's own changes.
  try {
    _orderWatch = Providers::watch(TakingOrder::providerName, this, [self] {
      if (self) self->_follow();
    });
  } catch (const std::exception&) {
  }
  // This first call creates the action button, so the error label and the button row have to exist
  // by now.
  _follow();
}

// An order that cannot be read counts as one without a code, which makes the button read Apply.
bool VQTabletOrderMenuPagePromoCode::removes() const {
  Order::Ptr order;
  try {
    order = TakingOrder::read()->state();
  } catch (const std::exception&) {
  }
  // Only a code the order holds is removed: after a refused code the guest corrects it and
  // applies again.
  return order && order->promotionCode && !order->promotionCode->isEmpty();
}

void VQTabletOrderMenuPagePromoCode::_follow() {
  _errorLabel->setText(_error);
  _errorLabel->setVisible(!_error.isEmpty());
  // The cast is unchecked: it relies on the last body item being the QHBoxLayout built in the
  // constructor. Anything added to the body after that row would be taken for it.
  auto* buttons = static_cast<QHBoxLayout*>(body()->itemAt(body()->count() - 1)->layout());
  // There is no button yet on the first call. Later calls replace the old one, so a pointer to the
  // button does not outlast a call to `_follow`.
  if (_button) {
    buttons->removeWidget(_button);
    _button->hide();
    _button->setParent(nullptr);  // out of the tree now (nothing finds it), gone once the tap has ended
    _button->deleteLater();
  }
  QPointer<VQTabletOrderMenuPagePromoCode> self(this);
  _button = new PrimaryColorButton({.key = QStringLiteral("VQTabletOrderMenuPagePromoCodeAction"),
                                    .text = removes() ? say("tabletOrder.menuPage.promoCode.remove", "Remove")
                                                      : say("tabletOrder.menuPage.promoCode.apply", "Apply"),
                                    .width = wi(200),
                                    .onPressed = [self] { if (self) self->onApply(); }},
                                   this);
  _button->setProperty("removes", removes());
  buttons->addWidget(_button);
}

void VQTabletOrderMenuPagePromoCode::onApply() {
  if (_action->isRunning()) return;
  _action->trigger();
}

QCoro::Task<ActionAnswer> VQTabletOrderMenuPagePromoCode::_run() {
  QPointer<VQTabletOrderMenuPagePromoCode> self(this);
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr order = taking->state();
  const bool hasCode = order && order->promotionCode && !order->promotionCode->isEmpty();
  // The code on the order decides before the typed text does. With "A" on the order and "B" typed,
  // "A" is removed and "B" is not sent; the field then shows what the answer holds. An empty field
  // also goes this way, even when the order has no code. An exception from the removal is not
  // caught here and leaves the coroutine for the action to handle.
  if (hasCode || _field->text().isEmpty()) {
    const Order::Ptr answer = co_await taking->removePromotionCode();
    if (!self) co_return ActionAnswer::dropped();
    if (!answer) co_return ActionAnswer::refused(say("tabletOrder.error.promotionNotRemoved", "The promotion code could not be removed."));
    // A removal keeps the dialog open, with the field and the button brought up to date, so
    // another code can be entered at once. Applying a code closes it.
    _field->setText(answer->promotionCode.value_or(QString()));
    _error.clear();
    _follow();
    co_return ActionAnswer::accepted();
  }
  try {
    const Order::Ptr answer = co_await taking->setPromotionCode(_field->text(), true);
    if (!self) co_return ActionAnswer::dropped();
    if (!answer) co_return ActionAnswer::refused(i18n(QStringLiteral("tabletOrder.error.promotionNotApplied")));
  } catch (const std::exception& e) {
    // The error text and the button are members of the dialog, so they may be touched only while
    // it still exists.
    if (!self) co_return ActionAnswer::dropped();
    // The store's reason (a refusal's words are the guest's) or the plain words of the failure
    // stay under the field.
    const auto* refused = dynamic_cast<const TakingOrderRefused*>(&e);
    _error = refused ? QString::fromUtf8(refused->what()) : FailureText::of(e);
    _follow();
    // The reason already stands under the field, so the run ends as dropped and hands over no
    // refusal text of its own.
    co_return ActionAnswer::dropped();
  }
  _dlgCloseLater(this);
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
