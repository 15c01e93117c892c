/*
 * Draws the bar above the branded menu and holds the card on which a member signs in. The bar
 * keeps no copy of what it shows: `refresh` discards the whole row and builds it anew from the
 * order, the customer, the tablet setting and the page, and watches on the first three call it
 * again. Taps go to the page for the profile, the cart and signing in, or open a dialog through
 * the navigator. Leaving and signing in are coroutines run by guarded actions; both change the
 * shared order and customer first and touch their own widget last, if it still exists.
 */
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_header.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "hooks/use_keyboard_visible.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_dialogs.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/language_dropdown/language_dropdown.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_auth.h"
#include "ui/front_ends/tablet/widgets/table_param_dialog/table_param_dialog.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// The label lets mouse events through, so a tap on the text reaches the button that holds it.
QLabel* _hdrWhite(const QString& key, const QString& text, int size, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), bold ? QFont::Bold : QFont::Normal));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, KitStyle::Ink::onPrimary);
  return label;
}

// A small drawn mark in the bar's text colour: a star, a person, a bell, an arrow or the cart.
class HdrMark : public QWidget {
 public:
  enum class Kind { star, person, bell, forward, down, cart };
  HdrMark(Kind kind, int size, QWidget* parent) : QWidget(parent), _kind(kind) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // The shapes are given as fractions of the widget's width, so a mark keeps its proportions at
  // any size.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = KitStyle::ink(KitStyle::Ink::onPrimary);
    const double s = width();
    // The line is a tenth of the size but at least 1.5 wide: a mark of 24 gets 2.4, while one of
    // 14 would get 1.4 and is raised to 1.5.
    QPen pen(ink, std::max(1.5, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (_kind) {
      case Kind::star: {
        QPainterPath star;
        // Ten points lie 36 degrees apart, from the top (minus a quarter turn, as y grows
        // downwards), in turn on the outer and the inner radius. For a size of 20 these are 9.6
        // and 4, which gives the five tips and five notches.
        for (int i = 0; i < 10; ++i) {
          const double r = (i % 2 ? 0.2 : 0.48) * s;
          const double a = -M_PI / 2 + i * M_PI / 5;
          const QPointF point(s / 2 + r * std::cos(a), s / 2 + r * std::sin(a));
          if (i == 0) star.moveTo(point);
          else star.lineTo(point);
        }
        star.closeSubpath();
        p.fillPath(star, ink);
        break;
      }
      case Kind::person:
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s / 2, s * 0.3), s * 0.2, s * 0.2);
        // Qt counts these angles in sixteenths of a degree, so this is the upper half of the
        // ellipse, the shoulders. Its rectangle runs past the bottom of the widget, but the half
        // that is drawn ends at 0.95 of the size.
        p.drawChord(QRectF(s * 0.15, s * 0.55, s * 0.7, s * 0.8), 0, 180 * 16);
        break;
      case Kind::bell: {
        QPainterPath bell;
        bell.moveTo(s * 0.2, s * 0.72);
        // The two curves mirror each other about the middle (0.3 against 0.7, 0.22 against 0.78),
        // so a change to one needs the same change in the other.
        bell.cubicTo(s * 0.3, s * 0.6, s * 0.22, s * 0.18, s * 0.5, s * 0.16);
        bell.cubicTo(s * 0.78, s * 0.18, s * 0.7, s * 0.6, s * 0.8, s * 0.72);
        bell.closeSubpath();
        p.fillPath(bell, ink);
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s / 2, s * 0.82), s * 0.08, s * 0.08);
        p.setPen(pen);
        // The two arcs beside the bell are mirrored as well: 100 to 170 degrees on the left, 10 to
        // 80 on the right.
        p.drawArc(QRectF(s * 0.02, s * 0.1, s * 0.3, s * 0.4), 100 * 16, 70 * 16);
        p.drawArc(QRectF(s * 0.68, s * 0.1, s * 0.3, s * 0.4), 10 * 16, 70 * 16);
        break;
      }
      case Kind::forward:
        p.setPen(pen);
        p.drawPolyline(QPolygonF({QPointF(s * 0.35, s * 0.2), QPointF(s * 0.65, s * 0.5), QPointF(s * 0.35, s * 0.8)}));
        break;
      case Kind::down:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(s * 0.25, s * 0.4), QPointF(s * 0.75, s * 0.4), QPointF(s * 0.5, s * 0.68)}));
        break;
      case Kind::cart:
        p.setPen(pen);
        // One stroke draws the handle, the near side, the bottom, the far side and the top edge
        // back to the near side; the wheels follow as two filled circles.
        p.drawPolyline(QPolygonF({QPointF(s * 0.05, s * 0.15), QPointF(s * 0.2, s * 0.15), QPointF(s * 0.32, s * 0.62),
                                  QPointF(s * 0.85, s * 0.62), QPointF(s * 0.95, s * 0.28), QPointF(s * 0.25, s * 0.28)}));
        p.setBrush(ink);
        p.drawEllipse(QPointF(s * 0.38, s * 0.82), s * 0.07, s * 0.07);
        p.drawEllipse(QPointF(s * 0.78, s * 0.82), s * 0.07, s * 0.07);
        break;
    }
  }

 private:
  Kind _kind;
};

// A button as large as the row of texts it holds.
class HdrRowButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // QPushButton works out its size from its own text and icon and takes no account of a layout
  // placed on it. Without this override the button would be too small for the labels inside.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

// The white circle with the cart's pending quantity in the primary colour.
class HdrCartBadge : public QLabel {
 public:
  // The number is fixed when the badge is made. A new quantity arrives with a new badge, from the
  // next `refresh` of the header.
  HdrCartBadge(qint64 quantity, QWidget* parent) : QLabel(QString::number(quantity), parent) {
    setObjectName("VQTabletOrderMenuPageHeaderCartBadge");
    setFixedSize(wi(22), wi(22));
    setAlignment(Qt::AlignCenter);
    setFont(KitStyle::font(ThemeScope::current(), spi(16)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // The base class is not called, so the circle has to be painted before the number that lies on
  // it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(KitStyle::Ink::cardFill));
    p.drawEllipse(QRectF(rect()));
    p.setPen(KitStyle::ink(KitStyle::Ink::primary));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// Gives the picture scaled to `width`, or the widget made by `fallback` when the file does not
// exist. The fallback is called before this returns, if at all, so callers may capture their
// locals by reference.
QWidget* _hdrPicture(const QString& path, int width, QWidget* parent, std::function<QWidget*()> fallback) {
  const QString file = AssetPaths::path(path);
  if (!QFile::exists(file)) return fallback();
  auto* label = new QLabel(parent);
  QImage image(file);
  image = image.scaledToWidth(width, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  label->setPixmap(QPixmap::fromImage(image));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// Without a holder for the setting the caller gets a default one, so the bar can still be built.
TabletOrderSetting _hdrSetting() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  } catch (const std::exception&) {
    return {};
  }
}

// Null when there is no such holder; the caller has to test for it.
std::shared_ptr<IsTabletQRCodeLogin> _hdrQrFlag() {
  try {
    return AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

// --- VQTabletOrderMenuPageHeaderButton ---

VQTabletOrderMenuPageHeaderButton::VQTabletOrderMenuPageHeaderButton(const QString& key, QList<QWidget*> children,
                                                                     double spacing, std::function<void()> onTap,
                                                                     QWidget* parent)
    : QPushButton(parent) {
  setObjectName(key);
  KitStyle::flatButton(this);
  setFocusPolicy(Qt::NoFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(16), hi(8), wi(16), hi(8));
  row->setSpacing(int(spacing));
  // The callers create the children under the bar's content; here they move into the button, which
  // owns them from then on.
  for (QWidget* child : children) {
    child->setParent(this);
    row->addWidget(child, 0, Qt::AlignVCenter);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // An empty `onTap` leaves the click unconnected. The language button is made that way, since it
  // holds a dropdown of its own.
  if (onTap) connect(this, &QPushButton::clicked, this, [onTap] { onTap(); });
}

// The fixed size policy makes this hint the button's actual size, so it has to come from the row
// of children and not from the button's empty text.
QSize VQTabletOrderMenuPageHeaderButton::sizeHint() const { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }

// The base class is not called, so this face is all the button paints itself; the children draw on
// top of it. The factor 118 divides the brightness of the colour by 1.18, so 236 becomes 200.
void VQTabletOrderMenuPageHeaderButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath face;
  face.addRoundedRect(QRectF(rect()), ri(8), ri(8));
  // A shade darker than the bar it stands on.
  p.fillPath(face, KitStyle::ink(KitStyle::Ink::primary).darker(118));
}

// --- VQTabletOrderMenuPageHeader ---

VQTabletOrderMenuPageHeader::VQTabletOrderMenuPageHeader(VQTabletOrderMenuPage* page, QWidget* parent)
    : QWidget(parent), _page(page) {
  setObjectName("VQTabletOrderMenuPageHeader");
  setFixedHeight(hi(VQTabletOrderMenuPage::kHeaderHeight));
  KitStyle::fill(this, KitStyle::Ink::primary);
  // Created before the first `refresh`, which attaches the new logo to it. It lives as long as the
  // header, while the logos come and go with the content.
  _home = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderMenuPageHeaderHome"),
                                   .work = [this](GuardedRun&) { return _leave(); },
                                   .failureWords = [] { return i18n(QStringLiteral("tabletOrder.error.tableNotLeft")); }});
  // This outer layout stays for the life of the header and holds a single widget, `_content`,
  // which `refresh` replaces.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QPointer<VQTabletOrderMenuPageHeader> self(this);
  auto again = [self] {
    if (self) self->refresh();
  };
  // The watches are set up in turn and the first one that throws skips those after it. The bar is
  // drawn all the same, because `refresh` copes with holders that are not there, but it does not
  // follow the skipped ones.
  try {
    _orderWatch = Providers::watch(TakingOrder::providerName, this, again);
    _customerWatch = Providers::watch(CustomerService::providerName, this, again);
    _settingWatch = Providers::watch(AppWideProviders::tabletOrderMode, this, again);
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "vq menu header: not all holders are there:" << e.what();
  }
  refresh();
}

qint64 VQTabletOrderMenuPageHeader::getPendingItemQty() const {
  try {
    // The rule takes a plain pointer. The shared pointer returned by `state()` lives until the end
    // of this statement, so the order cannot vanish during the count.
    return VqMenuRules::pendingQuantity(TakingOrder::read()->state().get());
  } catch (const std::exception&) {
    return 0;
  }
}

// Nothing in the row is updated in place, so a pointer to a widget inside the old content must not
// be kept across this call.
void VQTabletOrderMenuPageHeader::refresh() {
  if (_content) {
    layout()->removeWidget(_content);
    _content->hide();
    _content->setParent(nullptr);  // out of the tree now (nothing finds it), gone once the tap has ended
    _content->deleteLater();
  }
  _content = new QWidget(this);
  _content->setObjectName("VQTabletOrderMenuPageHeaderContent");
  layout()->addWidget(_content);
  auto* row = new QHBoxLayout(_content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QPointer<VQTabletOrderMenuPageHeader> self(this);

  auto* logo = new QPushButton(_content);
  logo->setObjectName("VQTabletOrderMenuPageHeaderLogo");
  KitStyle::flatButton(logo);
  logo->setFixedSize(wi(100), hi(80));
  const QString logoFile = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/menu_header_logo.png"));
  // The logo file is preferred; without it the built-in glyph is drawn at the same height in the
  // bar's text colour.
  const QPixmap mark = QFile::exists(logoFile)
                           ? QPixmap(logoFile).scaledToHeight(hi(50), Qt::SmoothTransformation)
                           : IconProvider::instance().glyph(AppIcons::brelmMark, hi(50),
                                                            KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF());
  logo->setIcon(QIcon(mark));
  // A pixmap reports its size in device pixels while the icon size is in logical ones. A glyph of
  // 100 by 100 at a ratio of 2 therefore becomes an icon of 50 by 50, not twice too large.
  logo->setIconSize(mark.size() / mark.devicePixelRatio());
  _home->attach(logo);  // its click runs the leave
  row->addWidget(logo);

  // The member, or the link to sign in.
  Customer::Ptr customer;
  // A customer that cannot be read is treated as nobody signed in, and the link to sign in is
  // shown.
  try {
    customer = CustomerService::read()->state();
  } catch (const std::exception&) {
  }
  // The page's state is not among the header's watches, so the arrow beside the member turns when
  // `refresh` runs and not by itself when the profile opens or closes.
  const bool profile = _page && _page->profileOpen();
  auto* member = new HdrRowButton(_content);
  member->setObjectName("VQTabletOrderMenuPageHeaderMember");
  KitStyle::flatButton(member);
  auto* memberRow = new QHBoxLayout(member);
  memberRow->setContentsMargins(wi(8), 0, wi(8), 0);
  memberRow->setSpacing(wi(6));
  if (!customer) {
    memberRow->addWidget(_hdrWhite(QStringLiteral("VQTabletOrderMenuPageHeaderSignUpLogin"),
                                say("tabletOrder.menuPage.signUpLogin", "Sign up / Log in"), 16, true, member));
    connect(member, &QPushButton::clicked, this, [self] {
      if (self && self->_page) self->_page->onAuth(true);
    });
  } else {
    memberRow->addWidget(_hdrWhite(QStringLiteral("VQTabletOrderMenuPageHeaderMemberName"), customer->fName, 18, true, member));
    memberRow->addSpacing(wi(6));
    memberRow->addWidget(new HdrMark(HdrMark::Kind::star, spi(18), member));
    // The level needs both a membership and a reward level on it. If either is missing the label
    // is still added, with no text.
    const QString level = customer->customerMembership && customer->customerMembership->rewardLv
                              ? customer->customerMembership->rewardLv->name
                              : QString();
    memberRow->addWidget(_hdrWhite(QStringLiteral("VQTabletOrderMenuPageHeaderMemberLevel"), level, 18, false, member));
    memberRow->addWidget(profile ? new HdrMark(HdrMark::Kind::down, spi(24), member) : new HdrMark(HdrMark::Kind::forward, spi(14), member));
    // Only ever opens the profile; the profile's own buttons close it.
    connect(member, &QPushButton::clicked, this, [self] {
      if (self && self->_page) self->_page->setProfileOpen(true);
    });
  }
  member->setFixedHeight(hi(80));
  row->addWidget(member);
  // The stretch keeps the logo and the member at the left and pushes the buttons added below to
  // the right.
  row->addStretch(1);

  Order::Ptr order;
  try {
    order = TakingOrder::read()->state();
  } catch (const std::exception&) {
  }
  const TabletOrderSetting setting = _hdrSetting();
  const QColor onPrimary = KitStyle::ink(KitStyle::Ink::onPrimary);

  QList<QWidget*> language;
  // The picture comes from the asset file, or from the outlined globe icon when that file is
  // missing.
  language << _hdrPicture(QStringLiteral("assets/images/vq_tablet_order/language.png"), wi(24), _content, [&]() -> QWidget* {
    auto* globe = new QLabel(_content);
    globe->setPixmap(IconProvider::svg(QStringLiteral("assets/icons/language_outlined.svg"), QSize(wi(24), wi(24)), onPrimary,
                                       devicePixelRatioF()));
    return globe;
  });
  auto* dropdown = new LanguageDropdown(spi(18), onPrimary, onPrimary, _content);
  dropdown->setFixedWidth(wi(70));
  language << dropdown;
  row->addSpacing(wi(24));
  row->addWidget(new VQTabletOrderMenuPageHeaderButton(QStringLiteral("VQTabletOrderMenuPageHeaderLanguage"), language,
                                                       wi(6), {}, _content));

  // With an order for table 12 and 4 guests the button reads "Table #: 12", the person mark and
  // "4". Without an order both values stay blank, but the button is there and can be tapped.
  QList<QWidget*> table;
  table << _hdrWhite(QStringLiteral("VQTabletOrderMenuPageHeaderTable"),
                  say("tabletOrder.menuPage.table", "Table") + QStringLiteral(" #: ") +
                      (order ? order->tableName.value_or(QString()) : QString()),
                  18, false, _content);
  table << new HdrMark(HdrMark::Kind::person, spi(18), _content);
  table << _hdrWhite(QStringLiteral("VQTabletOrderMenuPageHeaderGuests"), order ? QString::number(order->numOfGuest) : QString(),
                  18, false, _content);
  row->addSpacing(wi(24));
  row->addWidget(new VQTabletOrderMenuPageHeaderButton(QStringLiteral("VQTabletOrderMenuPageHeaderTableButton"), table,
                                                       wi(6), [self] { if (self) self->onChangeTableParam(); }, _content));

  // The call button is left out in just one case: staff order mode with password protection off.
  // Staff mode with protection on shows it, and so does any other mode.
  const bool staffWithoutPasscode =
      setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode) && !setting.passwordProtection;
  if (!staffWithoutPasscode) {
    QList<QWidget*> call;
    call << new HdrMark(HdrMark::Kind::bell, spi(22), _content);
    call << _hdrWhite(QStringLiteral("VQTabletOrderMenuPageHeaderCallServiceText"), say("kiosk.callService", "Call Service"), 18,
                   false, _content);
    row->addSpacing(wi(24));
    row->addWidget(new VQTabletOrderMenuPageHeaderButton(QStringLiteral("VQTabletOrderMenuPageHeaderCallService"), call,
                                                         wi(6), [self] { if (self) self->onCallService(); }, _content));
  }

  QList<QWidget*> cart;
  cart << _hdrPicture(QStringLiteral("assets/images/vq_tablet_order/shopping_cart.png"), wi(22), _content,
                   [&]() -> QWidget* { return new HdrMark(HdrMark::Kind::cart, wi(24), _content); });
  // Without an order the count is 0, and a count of 0 adds no badge, so the cart then stands
  // alone.
  const qint64 pending = VqMenuRules::pendingQuantity(order.get());
  if (pending > 0) cart << new HdrCartBadge(pending, _content);
  row->addSpacing(wi(24));
  row->addWidget(new VQTabletOrderMenuPageHeaderButton(QStringLiteral("VQTabletOrderMenuPageHeaderCart"), cart, wi(6),
                                                       [self] {
                                                         // Whether the cart is open is asked at the moment of
                                                         // the tap and not when the button was built, so an
                                                         // old button still toggles correctly.
                                                         if (self && self->_page)
                                                           self->_page->setCartOpen(!self->_page->cartOpen());
                                                       },
                                                       _content));
  row->addSpacing(wi(48));
}

void VQTabletOrderMenuPageHeader::onHome() {
  // The logo's click runs the guarded leave (attached above); a call from elsewhere starts it.
  if (!_home->isRunning()) _home->trigger();
}

// The steps run in a fixed order: leave the order, sign the member out, then change the route. The
// session is held in a local pointer so that it outlives the waits.
QCoro::Task<ActionAnswer> VQTabletOrderMenuPageHeader::_leave() {
  QPointer<VQTabletOrderMenuPageHeader> self(this);
  // The order is released on the store server and taken off the screen (also when the release
  // fails), and it stays open there for the table.
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  co_await session->leaveShown(Road::home, false);
  // The party's member signs out with it; the order keeps them for the next Start.
  co_await CustomerService::read()->resetCustomer();
  // The test comes after both waits on purpose: neither step needs the header, so the member is
  // signed out even if the header is destroyed meanwhile. Only the change of route uses `this`.
  if (!self) co_return ActionAnswer::dropped();
  if (Navigator* nav = Navigator::rootOf(this))
    nav->replaceAll({RouteSettings::named(QStringLiteral("VQTabletOrderHomeRoute"))});
  co_return ActionAnswer::accepted();
}

// A second tap finds the dialog already on top and is ignored. This works by name, so the name
// tested here and the one given to `pushDialog` have to be the same.
void VQTabletOrderMenuPageHeader::onChangeTableParam() {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav || Navigator::isNamed(nav->top(), QStringLiteral("TableParamDialog"))) return;
  nav->pushDialog(new TableParamDialog(this), DialogOptions().named(QStringLiteral("TableParamDialog")).dismissible(true));
}

// The same guard by name as for the table dialog. The header passes itself as the context, so the
// dialog can find the navigator through it for the checkout question. This dialog is not
// dismissible, so it is left through its own buttons.
void VQTabletOrderMenuPageHeader::onCallService() {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav || Navigator::isNamed(nav->top(), QStringLiteral("VQTabletOrderCallService"))) return;
  nav->pushDialog(new VQTabletOrderCallService(this),
                  DialogOptions().named(QStringLiteral("VQTabletOrderCallService")).dismissible(false));
}

// --- VQTabletOrderMenuPageCustomerAuth ---

VQTabletOrderMenuPageCustomerAuth::VQTabletOrderMenuPageCustomerAuth(VQTabletOrderMenuPage* page, bool isLogin,
                                                                     QWidget* parent)
    : DialogCard({.key = "VQTabletOrderMenuPageCustomerAuth",
                  .titleLook = TitleLook::none,
                  .radius = ri(20),
                  .width = wi(700),
                  .padding = QMargins(wi(24), hi(16), wi(24), hi(10))},
                 parent),
      _page(page) {
  const auto failed = [] { return i18n(QStringLiteral("tabletOrder.error.memberNotSignedIn")); };
  // One set of options serves both ways of signing in. The QR-code action differs in its name and
  // in running without the mask; the work and the failure text are shared.
  GuardedAction::Options login{.name = QStringLiteral("VQTabletOrderMenuPageCustomerAuthLogin"),
                               .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                 // The QR-code flag is cleared however the run ends.
                                 run.holdUntilDone([] {
                                   // The holder of the flag may not exist, hence the test for
                                   // null.
                                   if (auto flag = _hdrQrFlag()) flag->setIsTabletQRCodeLogin(false);
                                 });
                                 co_return co_await _signIn();
                               },
                               .failureWords = failed};
  _login = new GuardedAction(this, login);
  login.name = QStringLiteral("VQTabletOrderMenuPageCustomerAuthQrLogin");
  login.mask = false;
  _qrLogin = new GuardedAction(this, login);

  auto* top = new QHBoxLayout;
  top->addStretch(1);
  auto* close = new IconButton({.key = QStringLiteral("VQTabletOrderMenuPageCustomerAuthClose"),
                                .glyph = AppIcons::close,
                                .size = spi(25),
                                .ink = KitStyle::Ink::text,
                                .onPressed = [this] { closeDialog(this); }},
                               this);
  top->addWidget(close);
  body()->addLayout(top);
  QPointer<VQTabletOrderMenuPageCustomerAuth> self(this);
  // The form calls back with an id and whether it came from a QR code. The guarded pointer makes a
  // late call do nothing once the card is gone.
  body()->addWidget(new MembershipAuth(
      [self](const QString& id, bool isQRCode) {
        if (self) self->onLogin(id, isQRCode);
      },
      {}, isLogin, true, true, this));
  body()->addSpacing(hi(10));
  connect(useKeyboardVisible(this), &KeyboardVisibility::heightChanged, this, [this] { _followKeyboard(); });
}

// Keeps the card above the on-screen keyboard. If `hi` changes nothing and the screen is 800 high,
// a keyboard of 300 leaves at most 460 for the card; one of 600 would leave 160, so the floor of
// 200 applies. Without a keyboard the limit is lifted again.
void VQTabletOrderMenuPageCustomerAuth::_followKeyboard() {
  const int keyboard = int(useKeyboardVisible(this)->height());
  setMaximumHeight(keyboard > 0 ? std::max(hi(200), int(ScreenUtil::screenHeight()) - hi(40) - keyboard) : QWIDGETSIZE_MAX);
  setProperty(kDialogLiftProperty, keyboard);
  // Setting the property does not lay anything out by itself, so the parent is asked for a new
  // layout. The event is posted and not sent: Qt's queue takes ownership of it and deletes it.
  if (parentWidget()) QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
}

// A sign-in still waiting out its delay under this tag is cancelled, so it does not fire after the
// card and its two actions are gone.
VQTabletOrderMenuPageCustomerAuth::~VQTabletOrderMenuPageCustomerAuth() { Debouncer::cancel(kLoginTag); }

// The id is kept in a member because the work of the actions receives nothing but the run;
// `_signIn` reads it when it starts. It therefore has to be stored before the sign-in is started,
// and a newer id replaces an older one that has not begun.
void VQTabletOrderMenuPageCustomerAuth::onLogin(const QString& customerId, bool isQRCode) {
  _customerId = customerId;
  _isQRCode = isQRCode;
  startMemberSignIn(this, kLoginTag, kDebounceMs, isQRCode, _login, _qrLogin);
}

QCoro::Task<ActionAnswer> VQTabletOrderMenuPageCustomerAuth::_signIn() {
  QPointer<VQTabletOrderMenuPageCustomerAuth> self(this);
  // A local copy, because `onLogin` may store another id during the waits below. The customer
  // fetched and the id put on the order must belong together.
  const QString id = _customerId;
  const Customer::Ptr customer = co_await CustomerService::getCustomer(id);
  if (!self) co_return ActionAnswer::dropped();
  // The bytes made by `toUtf8` last until the end of this statement, long enough for the pointer
  // passed to `say`.
  if (!customer) co_return ActionAnswer::refused(say("tabletOrder.error.memberNotFound", kNotFound.toUtf8().constData()));
  // The member goes on the order first: only once the store holds them on it are they this
  // tablet's member (the header's name, the member prices). A refusal leaves nobody signed in.
  const Order::Ptr order =
      co_await TakingOrder::read()->setCustomerDetails(id, customer->getFullName(), std::nullopt, std::nullopt);
  if (!order) co_return ActionAnswer::refused(i18n(QStringLiteral("tabletOrder.error.memberNotAdded")));
  // There is no test of `self` before this line, and nothing here needs the card. Once the order
  // has the member, the sign-in is completed even if the card was closed in the meantime, so the
  // order and the tablet agree on who is signed in.
  co_await CustomerService::read()->setCustomer(customer);
  if (!self) co_return ActionAnswer::dropped();
  if (_page) _page->setSignInHint(false);
  // Closed from the event loop, after this coroutine has returned its answer, because the card
  // owns the action that is running it.
  QPointer<QWidget> kept(this);
  QMetaObject::invokeMethod(
      this, [kept] { if (kept) closeDialog(kept); }, Qt::QueuedConnection);
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
