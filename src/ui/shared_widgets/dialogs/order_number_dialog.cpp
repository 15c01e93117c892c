/*
 * Fills a card that only informs: a translated title, a fixed note and the number exactly as
 * passed in, with no button or close handler set here.
 */
#include "ui/shared_widgets/dialogs/order_number_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace {
constexpr int kTitleFontSize = 25;

int titleHeight() {
  // Measured from the theme's font, so the band grows with it; the 16 is spare height around the
  // line.
  return QFontMetrics(KitStyle::font(ThemeScope::current(), kTitleFontSize)).height() + 16;
}
}  // namespace

OrderNumberDialog::OrderNumberDialog(QString titleKey, QString number, QWidget* parent)
    : DialogCard({.key = "OrderNumberDialog",
                  .titleLook = TitleLook::band,
                  .title = i18n(titleKey),
                  .titleHeight = titleHeight(),
                  .titleFontSize = kTitleFontSize,
                  .radius = 4,
                  .padding = QMargins(kSideMargin, 20, kSideMargin, 20),
                  .spacing = 20},
                 parent) {
  // The options set no width, so this is a lower bound that the layout may exceed. At 200, the
  // side margins leave 200 - 2 * 16 = 168 for the text.
  setMinimumWidth(kWidth);
  const AppTheme theme = ThemeScope::current();
  auto* sent = new QLabel(i18n("orderNumSent"), this);
  sent->setObjectName("OrderNumberDialogText");
  sent->setAlignment(Qt::AlignCenter);
  sent->setFont(KitStyle::font(theme, 16));
  KitStyle::inkText(sent, KitStyle::Ink::text);
  body()->addWidget(sent);
  auto* shown = new QLabel(number, this);
  shown->setObjectName("OrderNumberDialogNumber");
  shown->setAlignment(Qt::AlignCenter);
  shown->setFont(KitStyle::boldFont(theme, 50));
  KitStyle::inkText(shown, KitStyle::Ink::primary);
  body()->addWidget(shown);
}
