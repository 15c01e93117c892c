/*
 * A button that asks whether to drop the whole order and, on a yes, takes the kiosk back to its
 * start. The question runs as the work of a guarded action and the reset as its accepted step, so
 * a no leaves the page and the order as they are.
 */
#include "ui/front_ends/kiosk/widgets/new_order_button.h"

#include <QHBoxLayout>
#include <QPointer>

#include "services/http/log/log_service.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_root.h"
#include "ui/front_ends/kiosk/widgets/kiosk_question.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/spawn.h"

namespace kiosk {

NewOrderButton::NewOrderButton(QWidget* parent) : QWidget(parent) {
  setObjectName("NewOrderButton");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(40), hi(20), wi(40), hi(20));
  Button::Options b;
  b.key = QStringLiteral("NewOrderButtonStart");
  b.text = i18n(QStringLiteral("kiosk.startNewOrder"));
  b.fontSize = spi(32);
  b.height = hi(90);
  b.width = wi(420);
  b.radius = ri(12);
  b.elevation = 0;
  b.backgroundInk = KitStyle::Ink::cardFill;
  b.borderInk = KitStyle::Ink::primary;
  b.textInk = KitStyle::Ink::primary;
  b.onPressed = [] {};  // the guarded action below runs it
  auto* button = new Button(b, this);
  row->addWidget(button, 0, Qt::AlignLeft);
  row->addStretch(1);

  GuardedAction::Options o;
  o.name = QStringLiteral("NewOrderButtonStart");
  o.mask = false;  // the question itself is the only thing on screen meanwhile
  o.work = [](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    const QVariant answer = co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
      // With no step before the yes, the card closes with true at once.
      return kioskQuestionCard({.key = QStringLiteral("NewOrderQuestion"),
                                .question = i18n(QStringLiteral("kiosk.menu.deleteWholeOrder")),
                                .beforeYes = {}});
    });
    // The type is checked as well as the value: a dialog that ended without a boolean answer is
    // treated like a no.
    if (answer.typeId() != QMetaType::Bool || !answer.toBool()) co_return ActionAnswer::dropped();
    co_return ActionAnswer::accepted();
  };
  o.onAccepted = [this]() -> QCoro::Task<> {
    LogService::info(QStringLiteral("start new order click"));
    // The void is not waited for: the kiosk is back at its start whatever its outcome.
    spawn(PortraitKiosk::voidOrderUnlessPaid(kVoidReason), nullptr);
    // The void is started before this, while the order's page is still up. Replacing the stack
    // takes away the page that holds this button, so what follows must not rely on the button;
    // backToStartLanguage() is a free function and does not.
    if (Navigator* nav = Navigator::of(this)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
    backToStartLanguage();
    co_return;
  };
  _action = GuardedAction::onClick(button, this, o);
}

}  // namespace kiosk
