/*
 * Sets up the kiosk's two closing pages by handing a filled options object to the shared closing
 * page they derive from. Each constructor calls a lambda in place that starts from the common
 * options of closing(), then adds what is the page's own: the providers it follows, a rows
 * callback and, for the card page, the timed return. The rows callback receives the column and the
 * page and adds the widgets from top to bottom. It reads the order, the discount and the
 * translations when it runs, not when the page is constructed, so values held elsewhere must not
 * be copied into the options.
 */
#include "ui/front_ends/kiosk/pages/order_complete_page/kiosk_order_complete_page.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/start_language.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"

namespace kiosk {
namespace {

using KitStyle::Ink;

// The kiosk's "done" of both closing pages.
constexpr kit::Shape kDone{.width = 400, .height = 100, .fontSize = 40, .radius = 12, .elevation = 2};

// Holds what must be the same on both pages: the start route, letting the order go and the step
// after "done". No timed return is set here; a page that leaves by itself adds returnMs and
// returnLog to the result.
guest::ClosingPage::Options closing(const QString& name) {
  guest::ClosingPage::Options o;
  o.name = name;
  o.fill = Ink::pageBackground;
  o.startRoute = QStringLiteral("KioskMainRoute");
  o.letOrderGo = true;
  o.afterDone = [] { backToStartLanguage(); };
  return o;
}

}  // namespace

KioskOrderCompletePage::KioskOrderCompletePage(QWidget* parent)
    : guest::ClosingPage(
          [] {
            // The base class needs its options before this object exists, so the lambda captures
            // nothing and must not use members of the page. Static members such as kDismissMs are
            // fine.
            guest::ClosingPage::Options o = closing(QStringLiteral("KioskOrderCompletePage"));
            o.returnMs = kDismissMs;
            o.returnLog = kDismissLog;
            // The texts are translated inside rows, so the language is named here for them to
            // change with it.
            o.follows = {LanguageCode::providerName};
            o.rows = [](kit::Column& column, guest::ClosingPage& page) {
              auto* card = new KioskPanel({.fill = Ink::cardFill, .border = Ink::outline, .borderWidth = 0, .radius = ri(30)}, &page);
              card->setObjectName("KioskOrderCompletePageCard");
              // Sizes given straight to Qt pass through wi() and hi() first, while the kit's
              // text() and gap() are handed plain design numbers such as 160 or 30.
              card->setFixedSize(wi(640), hi(400));
              kit::Column(card).text({.key = QStringLiteral("KioskOrderCompletePageNumber"), .text = orderNumber(), .size = 160,
                                      .weight = QFont::Bold, .ink = Ink::primary});
              // The two stretches share the spare height equally, which keeps the block centred
              // between the upper and the lower ad. Unlike the gaps, the space above the footer is
              // worked out from the screen itself: a height of 1920 gives 134.4, cut to 134.
              column.add(new TopAd(&page), {})
                  .stretch()
                  .text({.key = QStringLiteral("KioskOrderCompletePageAllSet"), .text = i18n(QStringLiteral("guest.orderComplete.allSet")),
                         .size = 80, .weight = QFont::Bold, .ink = Ink::primary})
                  .gap(30)
                  .text({.key = QStringLiteral("KioskOrderCompletePageTitle"),
                         .text = i18n(QStringLiteral("guest.orderComplete.cardPaid")), .size = 40})
                  .gap(40)
                  .text({.key = QStringLiteral("KioskOrderCompletePageCaption"),
                         .text = i18n(QStringLiteral("guest.orderComplete.yourNumber")), .size = 36, .ink = Ink::secondaryText})
                  .gap(20)
                  .add(card)
                  .gap(50)
                  .add(page.doneButton(QStringLiteral("KioskOrderCompletePageDone"), kit::Look::primary, kDone))
                  .space(int(ScreenUtil::screenHeight() * 0.07))  // the footer's gap: 7 % of the screen
                  .add(new PoweredByBrelmPOS(&page))
                  .stretch()
                  .add(new BottomAd(&page), {});
            };
            return o;
          }(),
          parent) {}

KioskCashOrderCompletePage::KioskCashOrderCompletePage(QWidget* parent)
    : guest::ClosingPage(
          [] {
            // No returnMs or returnLog is added to the common options, so this page sets no time
            // limit of its own.
            guest::ClosingPage::Options o = closing(QStringLiteral("KioskCashOrderCompletePage"));
            // The order service is followed as well, because both the amount and the number below
            // are read from the order.
            o.follows = {OrderService::providerName, LanguageCode::providerName};
            o.rows = [](kit::Column& column, guest::ClosingPage& page) {
              // The order may be null; the number is then an empty text and the total counts as 0.
              const Order::Ptr order = ClosingPage::order();
              // Takes the amount the notifier already holds and works nothing out here. With a
              // total of 25.00 and a cash discount of 1.00 the page shows 24.00.
              const double discount = SurchargeDiscountNotifier::read()->state().cashDiscountAmount;
              // The slip picture, with the white box of the number on it.
              auto* slip = new QLabel(&page);
              slip->setObjectName("KioskCashOrderCompletePageSlip");
              slip->setFixedSize(wi(624), hi(524));
              const QString picture = AssetPaths::path(kSlipPicture);
              // Without the picture file the label stays blank but keeps its fixed size, so the
              // number's box still shows in the same place.
              if (QFile::exists(picture)) slip->setPixmap(QPixmap(picture).scaled(slip->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
              slip->setAlignment(Qt::AlignCenter);
              // The box is a child of the slip, not of the page, which is what puts it on top of
              // the picture and deletes it together with the slip.
              auto* box = new KioskPanel({.fill = Ink::cardFill, .border = Ink::outline, .borderWidth = wi(2), .radius = ri(12)}, slip);
              box->setFixedSize(wi(280), hi(160));
              kit::Column(box)
                  .text({.key = QStringLiteral("KioskCashOrderCompletePageCaption"), .text = i18n(QStringLiteral("guest.cashComplete.orderNumber")),
                         .size = 26})
                  .text({.key = QStringLiteral("KioskCashOrderCompletePageNumber"), .text = order ? order->orderNumber : QString(),
                         .size = 60, .weight = QFont::Bold, .ink = Ink::secondaryText});
              // A label paints its picture by itself, so this layout only places the box in the
              // middle; the fixed size set above keeps the layout from resizing the slip.
              auto* onSlip = new QVBoxLayout(slip);
              onSlip->addWidget(box, 0, Qt::AlignCenter);
              column.add(new TopAd(&page), {})
                  .stretch()
                  .add(new TopTotalView((order ? order->totalAmount : 0) - discount, &page))
                  .gap(40)
                  .text({.key = QStringLiteral("KioskCashOrderCompletePageWarning"),
                         .text = i18n(QStringLiteral("guest.cashComplete.payAtCounter")), .size = 44, .weight = QFont::Bold})
                  .gap(40)
                  .add(slip)
                  .gap(40)
                  .add(page.doneButton(QStringLiteral("KioskCashOrderCompletePageDone"), kit::Look::primary, kDone))
                  .gap(30)
                  .add(new PoweredByBrelmPOS(&page))
                  .stretch()
                  .add(new BottomAd(&page), {});
            };
            return o;
          }(),
          parent) {}

}  // namespace kiosk
