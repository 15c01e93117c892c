/*
 * Sends a guest's call for staff from the tablet to the store and reports how it went. The header
 * button opens CallServiceDialog, whose first two choices send a fixed text and whose third swaps
 * it for CallServiceOtherDialog, where the guest types the request; CallServiceCheckOutDialog asks
 * for a yes before calling for the bill. Each dialog holds a GuardedAction whose work coroutine
 * awaits CallServiceText::send, checks whether the page is still there, then shows the success
 * notice if the call was accepted and queues its own closing. Only the typed request keeps its
 * dialog open when the call was not taken.
 */
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "models/pos_setting/tablet_order_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/notification/notification_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// Closes the dialog once the run that asked for it has ended.
void _closeLater(QWidget* dialog) {
  // The queued call runs from the event loop, so the work coroutine has returned its answer before
  // the dialog closes. Closing directly would take the dialog away underneath the run it owns. The
  // QPointer covers a dialog that has gone by the time the call is delivered.
  QPointer<QWidget> kept(dialog);
  QMetaObject::invokeMethod(
      dialog, [kept] { if (kept) closeDialog(kept); }, Qt::QueuedConnection);
}

// The size is the unscaled design number: spi() is applied here, so a caller that scaled it first
// would scale it twice. The key becomes the object name.
QLabel* _heading(const QString& key, const QString& text, int size, bool bold, KitStyle::Ink ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), bold ? QFont::Bold : QFont::Normal));
  KitStyle::inkText(label, ink);
  return label;
}

// A white box with a primary outline and primary words.
Button* _outlined(const QString& key, const QString& text, int height, std::function<void()> onPressed, QWidget* parent) {
  // Height comes in unscaled, as hi() is applied here. The caller's onPressed is moved into the
  // button, so whatever it captures must live as long as the button; the dialogs pass themselves
  // as both capture and parent.
  return new Button({.key = key,
                     .height = hi(height),
                     .onPressed = std::move(onPressed),
                     .radius = ri(10),
                     .elevation = 0,
                     .text = text,
                     .fontSize = spi(34),
                     .backgroundInk = KitStyle::Ink::cardFill,
                     .borderInk = KitStyle::Ink::primary,
                     .textInk = KitStyle::Ink::primary},
                    parent);
}

}  // namespace

QString CallServiceText::other(const QString& request) {
  // The request "Napkins" gives "Other: Napkins", a line break, then "其它: Napkins". The words go
  // in as typed, without trimming.
  return QStringLiteral("Other: ") + request + QStringLiteral("\n其它: ") + request;
}

QString CallServiceText::tableName() {
  // Reading the setting may throw. The call for staff matters more than the table's name, so a
  // failure is logged and the call goes out with an empty name.
  try {
    const TabletOrderSetting setting =
        AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
    // Two optionals are unwrapped here: no locked table, and a locked table without a name, both
    // end as "".
    if (setting.userLockedTableSection) return setting.userLockedTableSection->name.value_or(QString());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the table of the call is unknown:" << e.what();
  }
  return {};
}

// The description is taken by value because the coroutine's frame must keep its own copy while it
// is suspended; a reference could outlive the caller's string.
QCoro::Task<ActionAnswer> CallServiceText::send(QString description) {
  try {
    // An empty id is how a refusal comes back. It and an exception both turn into dropped, so the
    // dialogs need to test nothing but isAccepted().
    const QString id = co_await NotificationService::sendNotificationToPOS(description, tableName());
    // A refusal has been toasted with the store's words: no success after it.
    co_return id.isEmpty() ? ActionAnswer::dropped() : ActionAnswer::accepted();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the call for service failed:" << e.what();
    co_return ActionAnswer::dropped();  // the failure has been toasted
  }
}

void showCallServiceSuccess() {
  LoadingWidget::showMessage(say("kiosk.callStaffSuccessfully.title", "A staff member is on the way."), 3000,
                             LoadingWidget::Position::center);
}

// --- HeaderCallServiceButton ---

HeaderCallServiceButton::HeaderCallServiceButton(QWidget* parent)
    : HeaderButton(QStringLiteral("HeaderCallServiceButton"), QStringLiteral("assets/icons/waiter.svg"),
                   QStringLiteral("kiosk.callService"), parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    Navigator* nav = Navigator::rootOf(this);
    // A second press while the dialog is already on top does nothing, so copies don't stack up.
    // The test compares route names, so the name here and the one given to pushDialog below must
    // stay the same.
    if (!nav || Navigator::isNamed(nav->top(), QStringLiteral("CallServiceDialog"))) return;
    nav->pushDialog(new CallServiceDialog, DialogOptions().named(QStringLiteral("CallServiceDialog")).dismissible(false));
  });
}

// --- CallServiceDialog ---

CallServiceDialog::CallServiceDialog(QWidget* parent)
    : DialogCard({.key = "CallServiceDialog", .titleLook = TitleLook::none, .radius = ri(20), .width = wi(900)}, parent) {
  // Built before the buttons, since attach() in the loop below needs it. The work reads _index
  // when it runs, so submitOnClicked has to set the index before it triggers.
  _action = new GuardedAction(this, {.name = QStringLiteral("CallServiceDialogSend"),
                                     .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                       const QString text = _index == 0 ? CallServiceText::checkOut : CallServiceText::moreWater;
                                       const ActionAnswer answer = co_await CallServiceText::send(text);
                                       // The dialog may have gone during the await. From here on
                                       // `this` is used, so this check has to come first; the
                                       // answer is a local and can still be returned.
                                       if (run.pageGone()) co_return answer;
                                       if (answer.isAccepted()) showCallServiceSuccess();
                                       // Reached on a refusal too: this dialog closes either way,
                                       // unlike the one for typed requests.
                                       _closeLater(this);
                                       co_return answer;
                                     },
                                     // No mask: the store's own words on a refusal stay on screen.
                                     .mask = false});
  // No top margin: the title band, 120 high with centred text, brings its own space.
  body()->setContentsMargins(wi(40), 0, wi(40), hi(40));
  body()->setSpacing(0);
  auto* band = _heading(QStringLiteral("CallServiceDialogTitle"), say("kiosk.callService", "Call Service"), 44, true,
                      KitStyle::Ink::text, this);
  band->setFixedHeight(hi(120));
  body()->addWidget(band);
  // The position in this table is the index handed to submitOnClicked: 0 the bill, 1 water, 2 the
  // guest's own words. Reordering the rows means changing that method and the choice of text in
  // the work above.
  const struct {
    const char* key;
    const char* english;
  } services[] = {{"kiosk.checkOut", "Check Out"}, {"kiosk.addMoreWater", "Add More Water"}, {"kiosk.otherService", "Other Service"}};
  for (int i = 0; i < 3; ++i) {
    auto* button = _outlined(QStringLiteral("CallServiceDialogService_%1").arg(i), say(services[i].key, services[i].english),
                             120, [this, i] { submitOnClicked(i); }, this);
    body()->addWidget(button);
    body()->addSpacing(hi(40));
    // Only the two buttons that send are attached to the action; the third sends nothing and just
    // changes dialogs.
    if (i < 2) _action->attach(button);
  }
  auto* cancel = new Button({.key = "CallServiceDialogCancel",
                             .height = hi(120),
                             .width = wi(500),
                             .onPressed = [this] { closeDialog(this); },
                             .radius = hi(60),
                             .noBorder = true,
                             .text = say("cancel", "Cancel"),
                             .fontSize = spi(36),
                             .textInk = KitStyle::Ink::onPrimary},
                            this);
  body()->addWidget(cancel, 0, Qt::AlignHCenter);
}

void CallServiceDialog::submitOnClicked(int index) {
  if (index == 2) {
    // Nothing is sent here: the guest words the request.
    Navigator* nav = Navigator::rootOf(this);
    // The navigator was looked up before this call, while the dialog was still in place to find it
    // from, and the next dialog is pushed after it so the two never lie on top of each other.
    closeDialog(this);
    if (nav) nav->pushDialog(new CallServiceOtherDialog, DialogOptions().named(QStringLiteral("CallServiceOtherDialog")));
    return;
  }
  // A press during a run is ignored before _index is written, so the running call keeps the choice
  // it was started with.
  if (_action->isRunning()) return;
  _index = index;
  _action->trigger();
}

// --- CallServiceOtherDialog ---

CallServiceOtherDialog::CallServiceOtherDialog(QWidget* parent)
    : DialogCard({.key = "CallServiceOtherDialog", .titleLook = TitleLook::none, .radius = ri(20), .width = wi(408)},
                 parent) {
  // _field is still null here. The work reads it only when triggered, by which time the
  // constructor has created it.
  _action = new GuardedAction(this, {.name = QStringLiteral("CallServiceOtherDialogSend"),
                                     .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                       // Read when the run starts, not at the press, so words
                                       // typed during the 400 ms wait are sent as well.
                                       const QString words = _field->text();
                                       const ActionAnswer answer = co_await CallServiceText::send(CallServiceText::other(words));
                                       if (run.pageGone()) co_return answer;
                                       // Not taken: the words stay for another try.
                                       if (!answer.isAccepted()) co_return answer;
                                       // Emptying the field also stops a press still waiting in
                                       // the debouncer: its second check finds no text, and the
                                       // same request isn't sent twice.
                                       _field->clear();
                                       showCallServiceSuccess();
                                       _closeLater(this);
                                       co_return answer;
                                     },
                                     // No mask: the store's own words on a refusal stay on screen.
                                     .mask = false});
  body()->setContentsMargins(wi(30), hi(30), wi(30), hi(30));
  body()->setSpacing(hi(24));
  body()->addWidget(_heading(QStringLiteral("CallServiceOtherDialogTitle"), say("kiosk.otherService", "Other Service"), 34,
                           true, KitStyle::Ink::text, this));
  _field = new QLineEdit(this);
  _field->setObjectName("CallServiceOtherDialogField");
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(30)));
  _field->setFixedHeight(hi(80));
  KitStyle::readOnlyField(_field, {.borderWidth = 1, .radius = ri(8), .outline = KitStyle::Ink::text});
  // The styling helper is meant for read-only fields, so these two calls must follow it: they make
  // the field editable and let it take focus by tap or Tab, whatever the helper set.
  _field->setReadOnly(false);
  _field->setFocusPolicy(Qt::StrongFocus);
  body()->addWidget(_field);
  auto* submit = new PrimaryColorButton({.key = QStringLiteral("CallServiceOtherDialogSubmit"),
                                         .text = say("kiosk.submit", "Submit"),
                                         .fontSize = spi(28),
                                         .width = wi(200),
                                         .height = hi(70),
                                         .onPressed = [this] { onSubmit(); }},
                                        this);
  body()->addWidget(submit, 0, Qt::AlignHCenter);
}

void CallServiceOtherDialog::onSubmit() {
  // An empty field doesn't even start a wait. Text of spaces alone isn't empty and goes through.
  if (_field->text().isEmpty()) return;
  QPointer<CallServiceOtherDialog> self(this);
  // Presses at 0 and 300 ms trigger once, about 700 ms after the first. The text is checked again
  // then because it may have been deleted or cleared in the meantime.
  Debouncer::debounce(kDebounceTag, kDebounceMs, this, [self] {
    if (!self || self->_field->text().isEmpty()) return;
    self->_action->trigger();
  });
}

// --- CallServiceCheckOutDialog ---

CallServiceCheckOutDialog::CallServiceCheckOutDialog(QWidget* parent)
    : DialogCard({.key = "CallServiceCheckOutDialog", .titleLook = TitleLook::none, .radius = ri(20), .width = wi(600)},
                 parent) {
  // Works as in CallServiceDialog, with the text fixed to the bill: the dialog closes whether or
  // not the store took the call, and the notice shows only if it did.
  _action = new GuardedAction(this, {.name = QStringLiteral("CallServiceCheckOutDialogYes"),
                                     .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                       const ActionAnswer answer = co_await CallServiceText::send(CallServiceText::checkOut);
                                       if (run.pageGone()) co_return answer;
                                       if (answer.isAccepted()) showCallServiceSuccess();
                                       _closeLater(this);
                                       co_return answer;
                                     },
                                     // No mask: the store's own words on a refusal stay on screen.
                                     .mask = false});
  body()->setContentsMargins(wi(40), hi(40), wi(40), hi(40));
  body()->setSpacing(hi(24));
  body()->addWidget(_heading(QStringLiteral("CallServiceCheckOutDialogTitle"),
                           say("tabletOrder.menuPage.callService.checkout", "Check Out"), 40, true, KitStyle::Ink::text, this));
  body()->addWidget(_heading(QStringLiteral("CallServiceCheckOutDialogText"),
                           say("tabletOrder.menuPage.callService.readyToPay", "Are you ready to pay?"), 32, false,
                           KitStyle::Ink::primary, this));
  auto* yes = _outlined(QStringLiteral("CallServiceCheckOutDialogYes"), say("tabletOrder.menuPage.callService.yes", "Yes"), 70,
                        [this] { _action->trigger(); }, this);
  // Cancel is left unattached, since it only closes the dialog and isn't part of the action.
  _action->attach(yes);
  body()->addWidget(yes);
  body()->addWidget(_outlined(QStringLiteral("CallServiceCheckOutDialogCancel"),
                              say("tabletOrder.menuPage.callService.cancel", "Cancel"), 70, [this] { closeDialog(this); }, this));
}

}  // namespace tablet
