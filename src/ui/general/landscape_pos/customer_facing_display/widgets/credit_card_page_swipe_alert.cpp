/*
 * Builds a card prompt once, in the constructor, from a glyph and a line of text that share the
 * caller's colour.
 */
#include "ui/general/landscape_pos/customer_facing_display/widgets/credit_card_page_swipe_alert.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"

// The width scales with the screen but stops at 240, so a small window does not squeeze the
// prompt; the size asked for the glyph likewise does not go below 24.
CreditCardPageSwipeAlert::CreditCardPageSwipeAlert(const AppTheme& theme, QColor color, QWidget* parent)
    : DialogCard({.key = "CreditCardPageSwipeAlert",
                  .titleLook = DialogCard::TitleLook::none,
                  .radius = 12,
                  .fill = QColor(Qt::white),
                  .width = std::max(wi(kWidth), 240),
                  .padding = QMargins(wi(40), hi(40), wi(40), hi(40)),
                  .spacing = hi(24)},
                 parent) {
  auto* glyph = new QLabel(this);
  glyph->setObjectName("CreditCardPageSwipeAlertGlyph");
  glyph->setAlignment(Qt::AlignCenter);
  // The pixmap is drawn for the pixel ratio the widget has now and is not redrawn here if that
  // changes.
  glyph->setPixmap(IconProvider::instance().glyph(AppIcons::brelmCreditCard, std::max(hi(120), 24), color,
                                                  devicePixelRatioF()));
  body()->addWidget(glyph, 0, Qt::AlignHCenter);
  auto* text = new QLabel(kPrompt, this);
  text->setObjectName("CreditCardPageSwipeAlertText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, spi(32)));
  KitStyle::inkText(text, color);
  body()->addWidget(text);
}
