/*
 * Builds two bars of the same scaled height, each owned by the given parent, and hands them back
 * without adding them to a layout. The colours go into the style sheet text when a bar is built,
 * so the caller has to build a new one for another theme.
 */
#include "ui/general/landscape_pos/secondary_screen/header_slots.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"

namespace presentation {

// Plain bars of the headers' size until the shared customer-screen headers are in.
QWidget* orderPageHeader(const AppTheme& theme, QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName("SecondaryScreenHeader");
  bar->setFixedHeight(hi(64));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QString("#SecondaryScreenHeader { background: %1; }").arg(KitStyle::css(theme.primaryColor)));
  return bar;
}

QWidget* titledPageHeader(const QString& title, const AppTheme& theme, QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName("SecondaryScreenSecondaryHeader");
  bar->setFixedHeight(hi(64));
  bar->setAttribute(Qt::WA_StyledBackground);
  // The id selector limits the white fill and bottom border to the bar, so the title label inside
  // inherits neither. The first arg fills the border width, the second its colour.
  bar->setStyleSheet(QString("#SecondaryScreenSecondaryHeader { background: white; border-bottom: %1px solid %2; }")
                         .arg(hi(2))
                         .arg(KitStyle::css(theme.disabledFillColor)));
  auto* column = new QVBoxLayout(bar);
  auto* label = new QLabel(title, bar);
  label->setObjectName("SecondaryScreenSecondaryHeaderTitle");
  label->setAlignment(Qt::AlignCenter);
  label->setFont(KitStyle::boldFont(theme, spi(26)));
  KitStyle::inkText(label, AppTheme::color(theme.primaryColor));
  column->addWidget(label);
  return bar;
}

}  // namespace presentation
