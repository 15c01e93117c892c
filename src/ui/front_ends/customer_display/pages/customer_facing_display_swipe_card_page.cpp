/*
 * Lays out the card prompt as a content widget, a glyph over a wrapped line of text, and a page
 * that puts this content under a titled header. Both are built once in their constructors, from
 * the theme and the screen height at that moment, and take no input.
 */
#include "ui/front_ends/customer_display/pages/customer_facing_display_swipe_card_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/front_ends/customer_display/widgets/cfd_widgets.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"

CustomerFacingDisplaySwipeCardContent::CustomerFacingDisplaySwipeCardContent(const AppTheme& theme, QWidget* parent)
    : QWidget(parent) {
  setObjectName("CustomerFacingDisplaySwipeCardContent");
  auto* column = new QVBoxLayout(this);
  column->setSpacing(int(ScreenUtil::screenHeight() * 0.03));
  column->addStretch(1);
  auto* glyph = new QLabel(this);
  glyph->setObjectName("CustomerFacingDisplaySwipeCardGlyph");
  glyph->setAlignment(Qt::AlignCenter);
  // The lower bounds, 16 here and 8 for the prompt's font, matter only on very low screens: a
  // height of 1080 gives 108 and 54, while a height of 120 would give 12 and 6 and is raised to 16
  // and 8.
  const int side = std::max(int(ScreenUtil::screenHeight() / 10), 16);
  glyph->setPixmap(IconProvider::instance().glyph(AppIcons::brelmCreditCard, side, AppTheme::color(theme.primaryColor),
                                                  devicePixelRatioF()));
  column->addWidget(glyph, 0, Qt::AlignHCenter);
  auto* prompt = new QLabel(kPrompt, this);
  prompt->setObjectName("CustomerFacingDisplaySwipeCardPrompt");
  prompt->setAlignment(Qt::AlignCenter);
  prompt->setWordWrap(true);
  QFont font = KitStyle::font(theme, std::max(int(ScreenUtil::screenHeight() / 20), 8));
  prompt->setFont(font);
  KitStyle::inkText(prompt, AppTheme::color(theme.textColor));
  column->addWidget(prompt);
  column->addStretch(1);
}

CustomerFacingDisplaySwipeCardPage::CustomerFacingDisplaySwipeCardPage(const AppTheme& theme, QWidget* parent)
    : QWidget(parent) {
  setObjectName("CustomerFacingDisplaySwipeCardPage");
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::cardFill)});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondaryScreenSecondaryHeader(theme, kTitle, this));
  // The stretch factor gives the content all the height the header leaves, so its own two
  // stretches centre the prompt in that remainder.
  column->addWidget(new CustomerFacingDisplaySwipeCardContent(theme, this), 1);
}
