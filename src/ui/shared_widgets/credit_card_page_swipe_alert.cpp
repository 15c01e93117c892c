/*
 * Builds a display-only prompt, a large glyph above a translated line of text, inside a card
 * without a title row. Sizes come from the screen scaling helpers, each with a lower limit, and
 * one tint colours both glyph and text.
 */
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"

namespace presentation {

CreditCardPageSwipeAlert::CreditCardPageSwipeAlert(std::optional<QColor> color, QWidget* parent) : QFrame(parent) {
  setObjectName("CreditCardPageSwipeAlert");
  const AppTheme theme = ThemeScope::current();
  // A missing colour and an invalid QColor both fall back to the theme's primary ink.
  const QColor tint = color && color->isValid() ? *color : KitStyle::ink(theme, KitStyle::Ink::primary);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The limit keeps the prompt usable at small scales: if wi(40) gave 9, the padding would still
  // be 12.
  const int pad = std::max(wi(40), 12);
  auto* card = new DialogCard({.key = "CreditCardPageSwipeAlertCard",
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = std::max(ri(10), 4),
                               .padding = QMargins(pad, pad, pad, pad),
                               .spacing = std::max(hi(20), 6)},
                              this);
  outer->addWidget(card);
  auto* glyph = new IconLabel(kCardGlyph, std::max(spi(120), 32), tint, card);
  glyph->setObjectName("CreditCardPageSwipeAlertGlyph");
  glyph->setAlignment(Qt::AlignCenter);
  card->body()->addWidget(glyph, 0, Qt::AlignHCenter);
  auto* text = new QLabel(i18n(QStringLiteral("kiosk.creditCard.insertCard")), card);
  text->setObjectName("CreditCardPageSwipeAlertText");
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(theme, std::max(spi(26), 12), QFont::Medium));
  KitStyle::inkText(text, tint);
  card->body()->addWidget(text);
}

}  // namespace presentation
