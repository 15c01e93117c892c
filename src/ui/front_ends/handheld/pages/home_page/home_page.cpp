/*
 * Draws the main menu and opens the page behind each of its buttons. build() makes the whole
 * screen anew: header bar, a grid of square buttons, and a foot with the sign-out button and the
 * version. The buttons only report taps; the page's own methods check the staff right where one is
 * asked and then push the route. The signed-in member is not stored here but read from
 * StaffService whenever the name is measured or painted.
 */
#include "ui/front_ends/handheld/pages/home_page/home_page.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "services/staff_service/staff_service.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace handpos {
namespace {

constexpr char32_t kDineInGlyph = 62217;
constexpr char32_t kOrdersGlyph = 62295;
constexpr char32_t kSummaryGlyph = 62216;
constexpr char32_t kPersonGlyph = 62219;

// Measuring and painting must both take their font from here with the same size, or the sign-out
// button's width no longer fits its text.
QFont _homeBold(int designPx) {
  QFont font;
  font.setBold(true);
  font.setPixelSize(spi(designPx));
  return font;
}

}  // namespace

// --- nav button ---

HomePageNavButton::HomePageNavButton(std::function<void()> onTap, char32_t glyph, QString label, QWidget* parent)
    : QAbstractButton(parent), _glyph(glyph), _label(std::move(label)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
  // 36 is three times 12, the two side margins and the column gap that build() gives the grid. A
  // screen 360 wide gives (360 - 36) / 2 = 162 for each side.
  const int side = int((ScreenUtil::screenWidth() - 36) / 2);
  setFixedSize(side, side);
}

void HomePageNavButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath face;
  face.addRoundedRect(QRectF(rect()), ri(12), ri(12));
  painter.fillPath(face, KitStyle::ink(KitStyle::Ink::primary));
  const QColor white = KitStyle::ink(KitStyle::Ink::onPrimary);
  // All positions follow from the height. At 162 the glyph is 64 pixels high and starts at 81 - 64
  // + 13 = 30, so it ends at 94, a little below the middle, and the label follows after a small
  // gap.
  const int glyphPx = height() * 2 / 5;
  const int top = height() / 2 - glyphPx + height() / 12;
  painter.drawPixmap(QRect((width() - glyphPx) / 2, top, glyphPx, glyphPx),
                     IconProvider::instance().glyph(_glyph, glyphPx, white, devicePixelRatioF()));
  painter.setPen(white);
  painter.setFont(_homeBold(22));
  painter.drawText(QRect(0, top + glyphPx + hi(8), width(), hi(40)), Qt::AlignHCenter | Qt::AlignTop, _label);
}

// --- login button ---

HomePageLoginButton::HomePageLoginButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName("HomePageLoginButton");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(hi(56));
}

// Hides the text() of QAbstractButton, so the name is read at each call and cannot go stale. With
// nobody signed in it is empty, as it is after signOut() has cleared the staff.
QString HomePageLoginButton::text() const {
  const std::optional<Staff>& staff = StaffService::read()->state();
  return staff ? staff->nickName : QString();
}

QSize HomePageLoginButton::sizeHint() const {
  const QFontMetrics metrics(_homeBold(16));
  // Left inset, glyph, gap, name and right inset. At scale 1 a name 100 wide gives 24 + 24 + 8 +
  // 100 + 24 = 180. paintEvent() starts the glyph at 20, so the name runs from 52 to 152 and 28
  // stay free on the right.
  return {wi(24) + spi(24) + wi(8) + metrics.horizontalAdvance(text()) + wi(24), hi(56)};
}

void HomePageLoginButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath face;
  // A radius of half the height turns both ends into half circles.
  face.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  painter.fillPath(face, KitStyle::ink(KitStyle::Ink::primary));
  const QColor white = KitStyle::ink(KitStyle::Ink::onPrimary);
  const int glyphPx = spi(24);
  painter.drawPixmap(QRect(wi(20), (height() - glyphPx) / 2, glyphPx, glyphPx),
                     IconProvider::instance().glyph(kPersonGlyph, glyphPx, white, devicePixelRatioF()));
  painter.setPen(white);
  painter.setFont(_homeBold(16));
  painter.drawText(QRect(wi(20) + glyphPx + wi(8), 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- page ---

HomePage::HomePage(QWidget* parent) : PageBase(parent) {
  setObjectName("HomePage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({StaffService::providerName});
}

void HomePage::build() {
  // The old layout has to go first, since a widget that still has one does not accept another.
  // Deleting a layout leaves its widgets alive, so they are deleted separately.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  HandposHeaderBar::Options bar;
  bar.showClock = bar.showStaff = bar.showLanguage = bar.showSetting = bar.showReload = true;
  column->addWidget(new HandposHeaderBar(std::move(bar), this));

  auto* body = new QWidget(this);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(wi(12), hi(24), wi(12), 0);
  grid->setHorizontalSpacing(wi(12));
  grid->setVerticalSpacing(hi(12));
  auto* dineIn = new HomePageNavButton([this] { spawn(openDineIn(), this); }, kDineInGlyph, i18n("dineIn"), body);
  dineIn->setObjectName("HomePageDineIn");
  auto* orders = new HomePageNavButton([this] { openOrders(); }, kOrdersGlyph, i18n("orders"), body);
  orders->setObjectName("HomePageOrders");
  auto* summary = new HomePageNavButton([this] { spawn(openSummary(), this); }, kSummaryGlyph, i18n("summary"), body);
  summary->setObjectName("HomePageSummary");
  grid->addWidget(dineIn, 0, 0);
  grid->addWidget(orders, 0, 1);
  grid->addWidget(summary, 1, 0);
  // Row 2 holds no widget and takes the spare height, which keeps the two rows of squares together
  // at the top.
  grid->setRowStretch(2, 1);
  column->addWidget(body, 1);

  auto* foot = new QHBoxLayout;
  foot->setContentsMargins(wi(16), 0, wi(16), hi(16));
  auto* login = new HomePageLoginButton(this);
  connect(login, &QAbstractButton::clicked, this, [this] { spawn(signOut(), this); });
  // The width is fixed from the name as it is now; a longer name needs a new build() to get its
  // room.
  login->setFixedWidth(login->sizeHint().width());
  foot->addWidget(login, 0, Qt::AlignLeft | Qt::AlignBottom);
  foot->addStretch(1);
  auto* version = new QLabel(QStringLiteral("V: ") + QCoreApplication::applicationVersion(), this);
  version->setObjectName("HomePageVersion");
  version->setFont(_homeBold(14));
  KitStyle::inkText(version, KitStyle::Ink::text);
  foot->addWidget(version, 0, Qt::AlignRight | Qt::AlignBottom);
  column->addLayout(foot);
}

// The page can be destroyed while the right is being checked, so the navigator is looked up
// through self and only if the page still lives. openSummary() follows the same pattern.
QCoro::Task<> HomePage::openDineIn() {
  QPointer<HomePage> self(this);
  if (!co_await StaffService::read()->isAllow(StaffPermission::takeOrder, this)) co_return;
  if (self) Navigator::of(self)->pushRoute(RouteSettings::named("/dine-in"));
}

// Asks for no staff right here, unlike the other two menu buttons, and so needs no waiting.
void HomePage::openOrders() { Navigator::of(this)->pushRoute(RouteSettings::named("/orders")); }

QCoro::Task<> HomePage::openSummary() {
  QPointer<HomePage> self(this);
  if (!co_await StaffService::read()->isAllow(StaffPermission::accessSummary, this)) co_return;
  if (self) Navigator::of(self)->pushRoute(RouteSettings::named("/summary"));
}

QCoro::Task<> HomePage::signOut() {
  QPointer<HomePage> self(this);
  // The staff is cleared before the route changes, so nobody is signed in any more when the
  // passcode pad opens.
  co_await StaffService::read()->setStaff(std::nullopt);
  if (!self) co_return;
  Navigator* nav = Navigator::of(self);
  // The main menu goes and the passcode pad takes its place.
  nav->replace(RouteSettings::named("/passcode"));
}

}  // namespace handpos
