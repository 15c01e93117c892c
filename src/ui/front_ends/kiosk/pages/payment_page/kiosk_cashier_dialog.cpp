/*
 * Builds the panel that sends a guest to the counter, together with the label and closing helpers
 * that the checkout pages share. kioskCashierDialog() only returns the finished card; showing it
 * is up to the caller, who gets the closing value as the dialog's result. Both buttons end in
 * closeKioskDialog(), which finds the dialog's route from the card itself, so the builder needs no
 * knowledge of the navigator.
 */
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/asset_paths.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/kit_style.h"

namespace kiosk {

QLabel* kioskCentredLabel(const QString& name, const QString& text, const QFont& font, KitStyle::Ink ink,
                          QWidget* parent) {
  QLabel* label = kit::label({.key = name, .text = text, .ink = ink}, parent);
  // Set after the label is made, so that the caller's font is the one that counts.
  label->setFont(font);
  return label;
}

void closeKioskDialog(QWidget* inside, bool value) {
  Navigator* nav = Navigator::of(inside);
  Route* route = Navigator::routeOf(inside);
  // A widget that is in no navigator or on no route has nothing to close, so the call does
  // nothing.
  if (!nav || !route) return;
  // pop() takes the top route, whichever that is. When something else lies above the dialog, the
  // dialog's own route is removed instead and the upper one stays.
  if (nav->top() == route) nav->pop(value);
  else nav->removeRoute(route, value);
}

QWidget* kioskCashierDialog(KioskCashierDialogOptions options) {
  DialogCard::Options o;
  o.key = options.key;
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(20);
  o.width = wi(716);
  o.padding = QMargins(wi(28), hi(30), wi(28), hi(30));
  o.spacing = hi(16);
  auto* card = new DialogCard(o);
  // A minimum only: a long translation or the picture may make the card taller.
  card->setMinimumHeight(hi(550));
  const AppTheme theme = ThemeScope::current();
  auto* heading = new QLabel(i18n(options.titleKey), card);
  heading->setObjectName(options.key + QStringLiteral("Title"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  heading->setFont(KitStyle::boldFont(theme, spi(40)));
  KitStyle::inkText(heading, KitStyle::Ink::text);
  card->body()->addWidget(heading);
  const QString picture = AssetPaths::path(QStringLiteral("assets/images/warning.png"));
  // Without the file the whole row is left out, so no empty frame remains.
  if (QFile::exists(picture)) {
    auto* image = new QLabel(card);
    image->setObjectName(options.key + QStringLiteral("Warning"));
    // Both bounds use wi(), which keeps the box square where width and height scale differently.
    image->setPixmap(QPixmap(picture).scaled(wi(120), wi(120), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    card->body()->addWidget(image, 0, Qt::AlignHCenter);
  }
  if (!options.number.isEmpty()) {
    auto* number = new QLabel(QStringLiteral("# ") + options.number, card);
    number->setObjectName(options.key + QStringLiteral("Number"));
    number->setAlignment(Qt::AlignCenter);
    number->setFont(KitStyle::boldFont(theme, spi(62)));
    KitStyle::inkText(number, KitStyle::Ink::primary);
    card->body()->addWidget(number);
  } else {
    card->body()->addSpacing(hi(10));
  }
  auto* message = new QLabel(i18n(options.messageKey), card);
  message->setObjectName(options.key + QStringLiteral("Message"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  // 660 is the card's inner width: 716 less 28 of padding on each side. A change of either has to
  // be carried over here.
  message->setFixedWidth(wi(660));
  message->setFont(KitStyle::font(theme, spi(30)));
  KitStyle::inkText(message, KitStyle::Ink::text);
  card->body()->addWidget(message, 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  Button::Options ok = kioskButton(options.key + QStringLiteral("Ok"), i18n(QStringLiteral("ok")),
      KioskLook::plain, {.width = 250, .height = 80, .fontSize = 32, .radius = 12});
  // The button is a child of the card, so the captured pointer is valid for as long as the button
  // can be pressed.
  ok.onPressed = [card] { closeKioskDialog(card, true); };
  row->addWidget(new Button(ok, card));
  if (options.print) {
    // One more stretch between the buttons: a single "ok" sits centred between two equal
    // stretches, two buttons share the row with three.
    row->addStretch(1);
    Button::Options print = kioskButton(options.key + QStringLiteral("Print"), i18n(QStringLiteral("kiosk.creditCard.printOrder")),
        KioskLook::primary, {.width = 250, .height = 80, .fontSize = 32, .radius = 12});
    print.onPressed = [] {};  // the guarded print below runs it
    auto* button = new Button(print, card);
    GuardedAction::Options printing;
    printing.name = options.key + QStringLiteral("Printing");
    printing.mask = false;  // the dialog stays; its buttons wait
    // The step is copied into the lambda because options ends with this function, long before the
    // button is pressed. A coroutine lambda reads its captures from the lambda object, so that
    // object has to outlive the run.
    printing.work = [step = options.print](GuardedRun&) -> QCoro::Task<ActionAnswer> {
      co_await step();
      // The step returns no result, so reaching this line is enough to be accepted; an exception
      // from the step skips it.
      co_return ActionAnswer::accepted();
    };
    printing.onAccepted = [card]() -> QCoro::Task<> {
      closeKioskDialog(card, true);
      co_return;
    };
    GuardedAction::onClick(button, card, printing);
    row->addWidget(button);
  }
  row->addStretch(1);
  card->body()->addLayout(row);
  return card;
}

}  // namespace kiosk
