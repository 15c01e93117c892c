/*
 * Puts a passcode pad in a card, fits the pad's title and Enter button to it, and returns whatever
 * askDialog gives back for that card.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_code_pad.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/passcode_widget.h"

namespace kiosk {

QCoro::Task<std::optional<QString>> askKioskCode(QWidget* context, QString name, std::optional<QString> title) {
  DialogCard::Options card;
  card.key = name + QStringLiteral("Card");
  card.titleLook = DialogCard::TitleLook::none;
  card.radius = ri(20);
  card.padding = QMargins(wi(40), hi(40), wi(40), hi(40));
  auto* frame = new DialogCard(card);
  auto* pad = new PasscodeWidget(true, frame);
  pad->setObjectName(name);
  frame->body()->addWidget(pad);
  if (title) {
    // The label is looked up by object name, so a pad without one keeps its own look and the title
    // is dropped silently.
    if (auto* label = pad->findChild<QLabel*>(QStringLiteral("passcodeTitle"))) label->setText(*title);
  }
  // The pad's Enter is made for a whole screen's width: here it spans the card's inside, so
  // that it never runs past the edge.
  const QMargins margins = pad->layout()->contentsMargins();
  // With 40 units of padding on each side, 800 leaves 720 units, less the pad's own left and right
  // margins.
  const int inside = wi(kCodePadWidth) - card.padding.left() - card.padding.right() - margins.left() - margins.right();
  if (auto* enter = pad->findChild<QPushButton*>(QStringLiteral("passcodeEnter"))) enter->setFixedWidth(inside);
  // A square screen counts as upright here and gets the fixed height too.
  if (ScreenUtil::screenWidth() <= ScreenUtil::screenHeight()) frame->setFixedSize(wi(kCodePadWidth), hi(kCodePadHeight));
  else frame->setFixedWidth(wi(kCodePadWidth));
  co_return co_await askDialog<QString>(context, frame, DialogOptions().named(name));
}

}  // namespace kiosk
