/*
 * Shows the end of an order: a closing page with the order number, an optional line about the
 * receipt, a smile picture and thanks. The constructor only fills in the options of
 * guest::ClosingPage, handing over the delay, the start route, the providers to follow and a
 * function that lays out the rows. That function works on its own copies of the title and
 * destination and asks the static receiptLine for the wording, so it never reads this object's
 * members.
 */
#include "ui/front_ends/tablet/pages/order_complete_page/tablet_order_complete_page.h"

#include <QLabel>

#include "providers/language/language_code.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"

namespace tablet {

using KitStyle::Ink;

// The options are built by a lambda called on the spot because the base class is constructed
// before any member. Title and destination are copied into it there, so moving the parameters into
// the members afterwards takes nothing from the rows.
TabletOrderOrderCompletePage::TabletOrderOrderCompletePage(std::optional<QString> title, std::optional<QString> destination,
                                                           QWidget* parent)
    : guest::ClosingPage(
          [title, destination] {
            guest::ClosingPage::Options o;
            o.name = QStringLiteral("TabletOrderOrderCompletePage");
            o.fill = Ink::cardFill;
            o.returnMs = kReturnMs;
            // The text spells out the seconds itself, so a change of kReturnMs has to be made here
            // too.
            o.returnLog = QStringLiteral("dismiss on thank you page after 5 seconds");
            o.startRoute = QStringLiteral("TabletOrderHomeRoute");
            o.follows = {OrderService::providerName, LanguageCode::providerName};
            o.rows = [title, destination](kit::Column& column, guest::ClosingPage& page) {
              auto* smile = new QLabel(&page);
              smile->setObjectName("OrderCompletePageSmile");
              const int side = wi(300);
              smile->setPixmap(IconProvider::svg(kSmile, QSize(side, side), KitStyle::ink(Ink::primary), page.devicePixelRatioF()));
              smile->setFixedSize(side, side);
              column.add(new SecondarySimpleHeader(i18n(QStringLiteral("guest.orderComplete.title")), &page), {});
              column.nest({100, 0, 100, 0}, 20, 1)
                  .stretch()
                  .text({.key = QStringLiteral("OrderCompletePageReceiptLine"), .text = receiptLine(title, destination), .size = 48, .ink = Ink::secondaryText})
                  .text({.key = QStringLiteral("OrderCompletePageOrderNo"),
                         .text = i18n(QStringLiteral("guest.orderComplete.orderNo"), {{QStringLiteral("args"), orderNumber()}}),
                         .size = 72, .weight = QFont::Bold, .ink = Ink::primary})
                  .gap(80)
                  .add(smile)
                  .gap(50)
                  .text({.key = QStringLiteral("OrderCompletePageThankYou"), .text = i18n(QStringLiteral("guest.orderComplete.thankYou")),
                         .size = 72, .weight = QFont::Bold, .ink = Ink::primaryDark})
                  .stretch();
            };
            return o;
          }(),
          parent),
      _title(std::move(title)),
      _destination(std::move(destination)) {}

// An empty optional equals neither word, so a missing title falls through to the empty string.
// "sent" without a destination still gives its line, with an empty address.
QString TabletOrderOrderCompletePage::receiptLine(const std::optional<QString>& title, const std::optional<QString>& destination) {
  if (title == QLatin1String("print")) return i18n(QStringLiteral("guest.orderComplete.printed"));
  if (title == QLatin1String("sent"))
    return i18n(QStringLiteral("guest.orderComplete.sent"), {{QStringLiteral("address"), destination.value_or(QString())}});
  return {};
}

}  // namespace tablet
