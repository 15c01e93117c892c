/*
 * Lays out the two order-type cards and turns a tap on one into the next step. Both cards lead to
 * orderTypeClick, which either pushes the membership route with the choice as its argument or
 * keeps the choice in _orderType and triggers the guarded start action. That action gets the type
 * through a callback, so the field has to be written before the trigger. build() clears the page
 * and lays it out anew, so the action and the chosen type live in members it does not touch.
 */
#include "ui/front_ends/kiosk/pages/stay_togo_page/kiosk_stay_togo_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_start_order.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"

namespace kiosk {

// The icon and label are stacked in a plain widget that becomes the child of one Button, which
// makes the whole card a single press target. Object names derive from the key:
// "KioskStayTogoPageToGo" gives "KioskStayTogoPageToGoCard" for this widget, with "Icon" and
// "Label" for its parts, while the bare key goes to the button.
KioskStayTogoPageOrderButton::KioskStayTogoPageOrderButton(QString key, QString label, char32_t glyph,
                                                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
  setObjectName(key + QStringLiteral("Card"));
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, hi(40), 0, hi(40));
  column->setSpacing(hi(30));
  auto* icon = new IconLabel(glyph, wi(180), KitStyle::ink(KitStyle::Ink::primary), content);
  icon->setObjectName(key + QStringLiteral("Icon"));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  auto* text = new QLabel(label, content);
  text->setObjectName(key + QStringLiteral("Label"));
  text->setAlignment(Qt::AlignCenter);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  text->setFont(KitStyle::boldFont(ThemeScope::current(), spi(56)));
  KitStyle::inkText(text, KitStyle::Ink::primary);
  column->addWidget(text);
  // The container, like the icon and the label in it, lets mouse events through, so a press over
  // the picture or the text reaches the Button.
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  Button::Options b;
  b.key = key;
  b.child = content;
  b.width = wi(400);
  b.height = hi(460);
  b.radius = ri(46);
  b.elevation = 4;
  b.noBorder = true;
  b.backgroundInk = KitStyle::Ink::pageBackground;
  b.onPressed = std::move(onTap);
  _button = new Button(b, this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_button);
}

KioskStayTogoPage::KioskStayTogoPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskStayTogoPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  // _orderType is still empty at this point. Passing a lambda instead of the value lets the action
  // read what orderTypeClick stores later.
  _start = startOrderAction(this, {.name = QStringLiteral("KioskStayTogoPageNewOrder"),
                                   .orderType = [this] { return _orderType; }});
  shows({DataService::providerName, LanguageCode::providerName});
}

void KioskStayTogoPage::build() {
  // A Qt widget holds one layout at a time, so the old one has to go before the next line installs
  // another.
  clearPage(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  // This stretch and the equal one before the bottom banner share the spare height, which keeps
  // the content centred between the two banners.
  column->addStretch(1);
  auto* welcome = new QLabel(i18n(QStringLiteral("kiosk.stayPage.welcome")), this);
  welcome->setObjectName("KioskStayTogoPageWelcome");
  welcome->setAlignment(Qt::AlignCenter);
  welcome->setWordWrap(true);
  welcome->setFont(KitStyle::boldFont(ThemeScope::current(), spi(80)));
  KitStyle::inkText(welcome, KitStyle::Ink::primary);
  column->addWidget(welcome);
  column->addSpacing(hi(30));
  auto* where = new QLabel(i18n(QStringLiteral("kiosk.stayPage.where")), this);
  where->setObjectName("KioskStayTogoPageWhere");
  where->setAlignment(Qt::AlignCenter);
  where->setWordWrap(true);
  where->setFont(KitStyle::font(ThemeScope::current(), spi(44)));
  KitStyle::inkText(where, KitStyle::Ink::text);
  column->addWidget(where);
  column->addSpacing(hi(70));
  auto* row = new QHBoxLayout;
  row->setSpacing(wi(60));
  row->addStretch(1);
  // "to go" stands left of "stay".
  auto* toGo = new KioskStayTogoPageOrderButton(QStringLiteral("KioskStayTogoPageToGo"), i18n(QStringLiteral("kiosk.stayPage.toGo")),
                                                kToGoGlyph, [this] { orderTypeClick(QStringLiteral("to go")); }, this);
  auto* stay = new KioskStayTogoPageOrderButton(QStringLiteral("KioskStayTogoPageStay"), i18n(QStringLiteral("kiosk.stayPage.stay")),
                                                kStayGlyph, [this] { orderTypeClick(QStringLiteral("stay")); }, this);
  row->addWidget(toGo);
  row->addWidget(stay);
  row->addStretch(1);
  column->addLayout(row);
  column->addSpacing(hi(80));
  Button::Options back = kioskButton(QStringLiteral("KioskStayTogoPageBack"), i18n(QStringLiteral("back")),
      KioskLook::plain, {.width = 300, .height = 90, .fontSize = 36, .radius = 12, .elevation = 2});
  // Back is not a pop of one page: it replaces the whole route stack with the home route, whatever
  // led here.
  back.onPressed = [this] {
    if (Navigator* nav = Navigator::of(this)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskHomeRoute"))});
  };
  column->addWidget(new Button(back, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

// Does nothing without a navigator or while a start is running, so a second quick tap can neither
// trigger the action again nor open the membership page on top of a running start.
void KioskStayTogoPage::orderTypeClick(const QString& orderType) {
  Navigator* nav = Navigator::of(this);
  if (!nav || _start->isRunning()) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Rewards count as off when the store data is not there, when it has no self-order setting, or
  // when the flag is unset; each of these cases falls through to the direct start.
  if (data && data->selfOrderSetting && data->selfOrderSetting->enableRewards.value_or(false)) {
    // On this road the choice travels in the route arguments alone; _orderType stays as it was and
    // the start action is not triggered.
    KioskMembershipRouteArgs args;
    args.orderType = orderType;
    nav->pushRoute(RouteSettings::of(QStringLiteral("KioskMembershipRoute"), QString(), args));
    return;
  }
  // Has to come before the trigger, because the action's callback reads this field.
  _orderType = orderType;
  _start->trigger();
}

}  // namespace kiosk
