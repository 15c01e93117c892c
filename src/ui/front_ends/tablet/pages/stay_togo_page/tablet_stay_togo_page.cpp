/*
 * Turns one tap on either of two square tiles into the next step of a self-order. A tile's click
 * enters orderTypeClick(), which stores the order type in _chosen and triggers the guarded action;
 * the action's work is _choose(), which reads _chosen back. From there the control leaves for the
 * member page, or waits for a new order and then opens the menu. build() hands its tiles to
 * _action, so the action has to exist before the page is first built, and new tiles must be
 * attached again after each rebuild.
 */
#include "ui/front_ends/tablet/pages/stay_togo_page/tablet_stay_togo_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "models/store/order/create_order_request.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/header/header_buttons.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace tablet {
namespace {

// A square tile in the primary colour with its rounded corners; the whole tile takes the tap.
class ChoiceTile : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // The base class paint is not called, so the platform's button face, focus frame and text do not
  // appear; the pressed look comes from isDown() alone. darker(110) divides the colour's
  // brightness by 1.1, for example 220 becomes 200.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), ri(10), ri(10));
    QColor fill = KitStyle::ink(KitStyle::Ink::primary);
    if (isDown()) fill = fill.darker(110);
    p.fillPath(face, fill);
  }
};

}  // namespace

StayTogoPageHeader::StayTogoPageHeader(QWidget* parent) : QWidget(parent) {
  setObjectName("StayTogoPageHeader");
  setFixedHeight(hi(170));
  KitStyle::fill(this, KitStyle::Ink::primary);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* leading = new HeaderLeadingInfo(this);
  leading->setFixedWidth(wi(500));
  row->addWidget(leading, 0, Qt::AlignVCenter);
  row->addStretch(1);
  row->addWidget(new HeaderHomeButton(true, this), 0, Qt::AlignVCenter);
  row->addWidget(new HeaderLanguageButton(this), 0, Qt::AlignVCenter);
}

TabletOrderStayTogoPage::TabletOrderStayTogoPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderStayTogoPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // Created ahead of shows(), because build() attaches the tiles to it. The failure words are a
  // function, so they are translated when they are needed and not when the page is made.
  _action = new GuardedAction(this, {.name = QStringLiteral("TabletOrderStayTogoChoice"),
                                     .work = [this](GuardedRun& run) { return _choose(run); },
                                     .failureWords = [] { return i18n(QStringLiteral("tabletOrder.error.orderNotCreated")); }});
  shows({});
}

void TabletOrderStayTogoPage::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  // The system back action leaves the page where it is.
  if (Route* route = Navigator::routeOf(this)) route->willPop = [] { return false; };
}

QWidget* TabletOrderStayTogoPage::_tile(const QString& key, char32_t glyph, const QString& label,
                                        const QString& orderType) {
  auto* tile = new ChoiceTile(this);
  tile->setObjectName(key);
  tile->setCursor(Qt::PointingHandCursor);
  // Both sides use the width scale, so the tile stays square on a screen whose width and height
  // scale differently.
  tile->setFixedSize(wi(600), wi(600));
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(0, hi(40), 0, hi(40));
  column->addStretch(1);
  auto* icon = new IconLabel(glyph, spi(278), KitStyle::ink(KitStyle::Ink::onPrimary), tile);
  // The icon and the label lie on top of the button; letting the mouse through makes a press on
  // them land on the tile itself.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addStretch(1);
  auto* text = new QLabel(label, tile);
  text->setObjectName(key + QStringLiteral("Label"));
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(70), QFont::Medium));
  KitStyle::inkText(text, KitStyle::Ink::onPrimary);
  column->addWidget(text);
  column->addStretch(1);
  // The order type is captured by value: the parameter is a reference that may not outlive this
  // call, while the tile can be tapped much later.
  connect(tile, &QPushButton::clicked, this, [this, orderType] { orderTypeClick(orderType); });
  return tile;
}

void TabletOrderStayTogoPage::build() {
  // The old layout goes first, since a widget holds one layout at a time and Qt would not install
  // the new one beside it. Deleting the direct children takes their own children along.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new StayTogoPageHeader(this));
  column->addStretch(1);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  QWidget* toGo = _tile(QStringLiteral("TabletOrderStayTogoPageToGo"), 62230,
                        say("kiosk.stayPage.content.toGo", "To Go"), kToGo);
  QWidget* stay = _tile(QStringLiteral("TabletOrderStayTogoPageStay"), 62217,
                        say("kiosk.stayPage.content.stay", "Eat In"), kStay);
  row->addWidget(toGo);
  row->addSpacing(wi(224));
  row->addWidget(stay);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  // The casts hold because _tile() returns a ChoiceTile, which is a QPushButton; a tile of another
  // kind would break them.
  _action->attach(static_cast<QAbstractButton*>(toGo));
  _action->attach(static_cast<QAbstractButton*>(stay));
}

void TabletOrderStayTogoPage::orderTypeClick(const QString& orderType) {
  // Checked before _chosen is written, so a tap on the other tile during a run neither starts a
  // second order nor changes the stored choice.
  if (_action->isRunning()) return;
  _chosen = orderType;
  _action->trigger();
}

QCoro::Task<ActionAnswer> TabletOrderStayTogoPage::_choose(GuardedRun& run) {
  const QString orderType = _chosen;
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return ActionAnswer::dropped();
  const std::shared_ptr<const Data> data = DataService::storeData();
  // A missing store record, a missing self-order setting and an unset flag all count as rewards
  // off, which leads to the direct order below.
  const bool rewards = data && data->selfOrderSetting && data->selfOrderSetting->enableRewards.value_or(false);
  if (rewards) {
    // The member page makes the order.
    nav->pushRoute(TabletOrderRouter::membership(orderType));
    co_return ActionAnswer::accepted();
  }
  CreateOrderRequest request;
  request.orderType = orderType;
  request.guests = 1;
  request.deliveryFee = 0.0;
  const Order::Ptr order = co_await OrderService::read()->createOrder(request);
  // The page may have been destroyed during the wait, so this test comes before anything that
  // touches its members again.
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // A null order and an order without an id are treated alike: the guest stays on this page and
  // gets the error words instead of a menu with no order behind it.
  if (!order || order->id.isEmpty()) co_return ActionAnswer::refused(i18n(QStringLiteral("tabletOrder.error.orderNotCreated")));
  // The navigator is looked up again instead of reusing the pointer fetched before the wait.
  if (Navigator* now = Navigator::of(this)) now->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
