/*
 * Builds the closing screen a customer sees after paying: a titled header above a centred column
 * with the order number, a smile and two lines of text. The page's constructor takes the number
 * out of the receipt data and hands it to the thank-you widget, which makes its labels once, while
 * it is constructed. Colours and fonts come from the theme passed in.
 */
#include "ui/front_ends/presentation_display/receipt_page/secondary_screen_receipt_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace presentation {

namespace {
// Makes one centred, wrapping line of the column. The name becomes the object name, by which a
// label can be found again with findChild or matched in a style sheet.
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
  // One scaled side serves both directions, so the smile stays square; the picture is drawn for
  // the screen's pixel ratio to keep its edges sharp.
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
    : QWidget(parent) {
  setObjectName("SecondaryScreenReceiptPage");
  // A plain QWidget subclass paints no style sheet background without this attribute. The rule
  // below names the page by its object name, so the white is not passed on to the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#SecondaryScreenReceiptPage { background: white; }");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondaryScreenSecondaryHeader(theme, i18n("kiosk.orderComplete.title"), this));
  // Without an order there is no number to show; the thanks stand alone.
  _thankYou = new SecondaryScreenThankYou(theme, data.order ? data.order->orderNumber : QString(), this);
  column->addWidget(_thankYou, 1);
}

}  // namespace presentation
