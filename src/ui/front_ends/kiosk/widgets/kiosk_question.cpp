/*
 * Builds the yes/no card and closes the dialog it sits in. Both buttons end in closeKioskDialog,
 * which finds the route from the card itself, so the card needs no link to whoever opened it. The
 * answer travels as the route's result.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_question.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"

namespace kiosk {

void closeKioskDialog(QWidget* inDialog, const QVariant& value) {
  Navigator* nav = Navigator::of(inDialog);
  Route* route = Navigator::routeOf(inDialog);
  // A route that has already ended is left alone, so a late second call changes nothing.
  if (!nav || !route || !route->isActive()) return;
  // With another route on top, pop() would close that one instead; this route is then taken out
  // from beneath it.
  if (nav->top() == route) nav->pop(value);
  else nav->removeRoute(route, value);
}

QWidget* kioskQuestionCard(KioskQuestion q) {
  DialogCard::Options o;
  o.key = q.key;
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(20);
  o.width = wi(716);
  o.padding = QMargins(wi(40), hi(60), wi(40), hi(40));
  o.spacing = hi(40);
  auto* card = new DialogCard(o);
  // A minimum and not a fixed height, so a long wrapped question can make the card taller.
  card->setMinimumHeight(hi(396));
  auto* text = new QLabel(q.question, card);
  text->setObjectName(q.key + QStringLiteral("Text"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::boldFont(card, spi(40)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  // The stretch gives the spare height to the question, which keeps the buttons at the bottom.
  card->body()->addWidget(text, 1);
  auto* row = new QHBoxLayout;
  row->setSpacing(wi(30));
  auto button = [&](const QString& key, const QString& label, KitStyle::Ink border, KitStyle::Ink ink) {
    Button::Options b;
    b.key = key;
    b.text = label;
    b.fontSize = spi(36);
    b.height = hi(100);
    b.radius = ri(12);
    b.elevation = 0;
    b.backgroundInk = KitStyle::Ink::cardFill;
    b.borderInk = border;
    b.textInk = ink;
    b.onPressed = [] {};  // the steps are connected below
    auto* made = new Button(b, card);
    row->addWidget(made, 1);
    return made;
  };
  Button* no = button(q.key + QStringLiteral("No"), i18n(QStringLiteral("no")), KitStyle::Ink::outline, KitStyle::Ink::text);
  Button* yes = button(q.key + QStringLiteral("Yes"), i18n(QStringLiteral("yes")), KitStyle::Ink::primary, KitStyle::Ink::primary);
  QObject::connect(no, &QPushButton::clicked, card, [card] { closeKioskDialog(card, false); });
  if (!q.beforeYes) {
    QObject::connect(yes, &QPushButton::clicked, card, [card] { closeKioskDialog(card, true); });
  } else {
    GuardedAction::Options run;
    run.name = q.key + QStringLiteral("Yes");
    // The step is copied into the closure because `q` is gone once this function returns, well
    // before a tap.
    run.work = [step = q.beforeYes](GuardedRun&) -> QCoro::Task<ActionAnswer> {
      co_await step();
      co_return ActionAnswer::accepted();
    };
    // Only while the panel is still open: a reset or another dialog may have closed it.
    run.onAccepted = [card]() -> QCoro::Task<> {
      closeKioskDialog(card, true);
      co_return;
    };
    GuardedAction::onClick(yes, card, run);
  }
  card->body()->addLayout(row);
  return card;
}

}  // namespace kiosk
