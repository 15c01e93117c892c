#include "ui/front_ends/presentation_display/receipt_page/secondary_screen_receipt_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace presentation {

namespace {
QLabel* _line(const QString& text, const QFont& font, const QColor& color, QWidget* parent, const char* name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  KitStyle::inkText(label, color);
  return label;
}
}  // namespace

SecondaryScreenThankYou::SecondaryScreenThankYou(const AppTheme& theme, QString orderNumber, QWidget* parent)
    : QWidget(parent), _orderNumber(std::move(orderNumber)) {
  setObjectName("SecondaryScreenThankYou");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(40), hi(20), wi(40), hi(20));
  column->setSpacing(hi(24));
  column->addStretch(1);
  column->addWidget(_line(i18n("kiosk.orderComplete.print"), KitStyle::font(theme, spi(28)),
                          AppTheme::color(theme.secondaryTextColor), this, "SecondaryScreenThankYouPrint"));
  column->addWidget(_line(i18n("kiosk.receipt.orderNo", {{"args", _orderNumber}}), KitStyle::boldFont(theme, spi(48)),
                          AppTheme::color(theme.primaryColor), this, "SecondaryScreenThankYouOrderNumber"));
  auto* smile = new QLabel(this);
  smile->setObjectName("SecondaryScreenThankYouSmile");
  const int side = ri(150);
  smile->setFixedSize(side, side);
  smile->setPixmap(IconProvider::svg("assets/icons/smile.svg", QSize(side, side), AppTheme::color(theme.primaryColor),
                                     devicePixelRatioF()));
  column->addWidget(smile, 0, Qt::AlignHCenter);
  column->addWidget(_line(i18n("kiosk.orderComplete.thankYou"), KitStyle::boldFont(theme, spi(48)),
                          AppTheme::color(theme.primaryColorDark), this, "SecondaryScreenThankYouThanks"));
  column->addStretch(1);
}

SecondaryScreenReceiptPage::SecondaryScreenReceiptPage(const SecondaryScreenReceiptData& data, const AppTheme& theme,
                                                       QWidget* parent)
    // Without an order there is no number to show; the thanks stand alone.
    : PageBase(parent), _orderNumber(data.order ? data.order->orderNumber : QString()), _theme(theme) {
  setObjectName("SecondaryScreenReceiptPage");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  shows({});
}

void SecondaryScreenReceiptPage::build() {
  KitStyle::cardFill(this);
  delete _content;
  _content = new QWidget(this);
  _content->setObjectName("SecondaryScreenReceiptPageContent");
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondaryScreenSecondaryHeader(_theme, i18n("kiosk.orderComplete.title"), _content));
  _thankYou = new SecondaryScreenThankYou(_theme, _orderNumber, _content);
  column->addWidget(_thankYou, 1);
  layout()->addWidget(_content);
}

void SecondaryScreenReceiptPage::restyle() {
  // The page was drawn in the theme it was given; a change of theme is drawn in the new one.
  _theme = ThemeScope::current();
  build();
}

}  // namespace presentation
