/*
 * Runs the customer-facing second display as a small router. Each value from the main display
 * enters through receive(), is read into a route, and _show() swaps in the page that _pageFor()
 * builds for that route's name. One theme, taken from the first order message that can be read, is
 * shared by the later pages. The credit card page is the exception to the swap: while it is shown,
 * further card messages update it in place. Messages that cannot be read are logged and do not
 * stop the display.
 */
#include "ui/front_ends/presentation_display/secondary_screen_page/secondary_screen_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_receipt_data.h"
#include "platform/presentation_display.h"
#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/presentation_display/ad_images/ad_images.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_credit_card_page.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_page.h"
#include "ui/front_ends/presentation_display/receipt_page/secondary_screen_receipt_page.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "utils/log_categories.h"

namespace presentation {

namespace {

// The value as plain JSON: written as text and read back.
Json _plain(const Json& value) { return Json::parse(value.dump()); }

QWidget* _emptyBox() {
  auto* box = new QWidget;
  box->setObjectName("SecondaryScreenEmptyPage");
  return box;
}

}  // namespace

// --- SecondaryScreenMainPage ---

SecondaryScreenMainPage::SecondaryScreenMainPage(QStringList imageUrls, QWidget* parent)
    : QWidget(parent), _urls(std::move(imageUrls)) {
  setObjectName("SecondaryScreenMainPage");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // With no image addresses the page stays an empty card-coloured area and no carousel is made.
  if (!_urls.isEmpty()) column->addWidget(new AdImages(_urls, this));
}

// --- SecondaryScreenSwipeAlertPage ---

SecondaryScreenSwipeAlertPage::SecondaryScreenSwipeAlertPage(const AppTheme& theme, QWidget* parent) : QWidget(parent) {
  setObjectName("SecondaryScreenSwipeAlertPage");
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::cardFill)});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondaryScreenSecondaryHeader(theme, QStringLiteral("Credit Card"), this));
  auto* area = new QWidget(this);
  area->setObjectName("SecondaryScreenSwipeAlertArea");
  auto* centre = new QVBoxLayout(area);
  centre->setSpacing(hi(24));
  centre->addStretch(1);
  auto* glyph = new IconLabel(AppIcons::brelmCreditCard, spi(80), AppTheme::color(theme.primaryColor), area);
  glyph->setObjectName("SecondaryScreenSwipeAlertGlyph");
  centre->addWidget(glyph, 0, Qt::AlignHCenter);
  auto* text = new QLabel(i18n("kiosk.creditCard.insertCard"), area);
  text->setObjectName("SecondaryScreenSwipeAlertText");
  text->setFont(KitStyle::font(theme, spi(45)));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFixedWidth(wi(660));
  // A fixed width alone does not reserve room for wrapped text, so the height is measured here.
  // Font and wrapping have to be set before this call, because heightForWidth() measures with
  // them.
  text->setMinimumHeight(text->heightForWidth(wi(660)));  // every wrapped line, in the fixed width
  KitStyle::inkText(text, AppTheme::color(theme.textColor));
  centre->addWidget(text, 0, Qt::AlignHCenter);
  centre->addStretch(1);
  column->addWidget(area, 1);
}

// --- SecondaryScreenPage ---

SecondaryScreenPage::SecondaryScreenPage(QWidget* parent) : QWidget(parent) {
  setObjectName("SecondaryScreenPage");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  PresentationDisplay::instance().listen(this, [this](const Json& value) { receive(value); });
  // Puts a first page in the layout, so the window has content before a message arrives.
  _show();
}

void SecondaryScreenPage::receive(const Json& value) {
  try {
    // The route is assigned once the whole message has been read. If reading throws, the old route
    // and its page stay as a matching pair.
    _route = SecondaryScreenRouteData::fromJson(_plain(value));
  } catch (const std::exception& e) {
    qCWarning(lcUi).noquote() << "second screen: a message that is no route message:" << e.what();
    return;
  }
  _show();
}

AppTheme SecondaryScreenPage::_shownTheme() const {
  // Before the first order message the pages are drawn in the default theme.
  return _theme ? *_theme : ThemeUtils::getPosTheme(QStringLiteral("null"));
}

// Returns a new page without a parent; _show() adopts it. It does not return null: an unknown
// name, an order message without an order, or data that throws while being read all end in the
// empty box.
QWidget* SecondaryScreenPage::_pageFor(const SecondaryScreenRouteData& route) {
  const QString& name = route.routeName;
  try {
    if (name == u"order") {
      const SecondaryScreenData data = SecondaryScreenData::fromJson(_plain(route.data));
      // The theme is set before the check for an order, so a message with a colour but no order
      // still fixes it. A later order with another colour does not change it.
      if (!_theme) {
        _theme = ThemeUtils::getPosTheme(data.themeColor);
        ThemeScope::set(this, *_theme);
      }
      // The page shows an order; data without one shows nothing.
      if (!data.order) return _emptyBox();
      return new SecondaryScreenOrderPage(data, *_theme);
    }
    if (name == u"creditCard") {
      return new SecondaryScreenCreditCardPage(SecondaryScreenPaymentData::fromJson(_plain(route.data)), _shownTheme());
    }
    if (name == u"receipt") {
      const SecondaryScreenReceiptData data = SecondaryScreenReceiptData::fromJson(_plain(route.data));
      return new SecondaryScreenReceiptPage(data, _shownTheme());
    }
    if (name == u"swipeCard") return new SecondaryScreenSwipeAlertPage(_shownTheme());
    if (name == u"main") {
      QStringList urls;
      const Json data = _plain(route.data);
      if (data.is_array()) {
        // An element that is no string is shown as its JSON text: ["a.png", 5] gives "a.png" and
        // "5". Data that is no array gives an empty list.
        for (const Json& element : data)
          urls.append(QString::fromStdString(element.is_string() ? element.get<std::string>() : element.dump()));
      }
      return new SecondaryScreenMainPage(urls);
    }
  } catch (const std::exception& e) {
    // Data that does not fit its route: nothing is shown for it.
    qCWarning(lcUi).noquote() << "second screen: the data of" << name << "does not read:" << e.what();
  }
  return _emptyBox();
}

void SecondaryScreenPage::_show() {
  // A further card message gives the card page its new data and keeps its state (tip, step,
  // the terminal's answer, the failures so far).
  if (_route.routeName == u"creditCard") {
    if (auto* card = qobject_cast<SecondaryScreenCreditCardPage*>(_page.data())) {
      try {
        // Unreadable card data leaves the card page untouched, so payment steps already made are
        // not lost. The same data arriving while another page is shown goes through _pageFor() and
        // gives the empty box.
        card->setData(SecondaryScreenPaymentData::fromJson(_plain(_route.data)));
        return;
      } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "second screen: the data of creditCard does not read:" << e.what();
        return;
      }
    }
  }
  QWidget* page = _pageFor(_route);
  page->setParent(this);
  if (_page) {
    layout()->removeWidget(_page);
    // The old page is hidden at once but deleted from the event loop, so code of that page still
    // running can finish first.
    _page->hide();
    _page->deleteLater();
  }
  _page = page;
  layout()->addWidget(page);
  // setParent() hides a widget, so the new page has to be shown explicitly.
  page->show();
}

}  // namespace presentation
