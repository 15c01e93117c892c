/*
 * Lays out the help tiles in a grid and shows the program's version in the corners. build()
 * empties the grid and fills it with new tiles, each of which paints itself from its Options and
 * runs their onPress. The version labels are made once and live on the body beside the grid, not
 * in it, so they outlast a rebuild; they are moved by hand after each build and each resize of the
 * body.
 */
#include "ui/front_ends/landscape/pages/help_page/help_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/remote_assistance.h"
#include "print_util/builder/qr_image.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/flavor_utils.h"

namespace landscape {

// --- a tile ---------------------------------------------------------------------------------

HelpPageTile::HelpPageTile(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  setObjectName(_o.key);
  // The hand cursor appears only on tiles that do something; the others just show information.
  if (_o.onPress) setCursor(Qt::PointingHandCursor);
  setMinimumSize(wi(200), hi(200));
}

void HelpPageTile::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The extra room at the bottom is for the shadow, which is the same shape moved down by 2 and so
  // ends 2 above the widget's edge.
  const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -4);
  // The raised face: a soft shadow (the theme's shadow, lighter) under a card.
  QColor shade = KitStyle::ink(theme, KitStyle::Ink::shadow);
  shade.setAlpha(shade.alpha() * 3 / 4);
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawRoundedRect(face.translated(0, 2), 20, 20);
  p.setBrush(KitStyle::ink(theme, KitStyle::Ink::cardFill));
  p.drawRoundedRect(face, 20, 20);

  const int circle = spi(72) + 40;
  const QFont titleFont = KitStyle::font(theme, spi(36), QFont::Bold);
  const QFont lineFont = KitStyle::font(theme, spi(24));
  const int titleHeight = QFontMetrics(titleFont).height();
  const int lineHeight = QFontMetrics(lineFont).height();
  // Circle, title and description are centred as one block. With a circle of 112, a title of 44
  // and a line of 30 the total is 226, so around a centre at 200 the circle starts at 87.
  const int total = circle + 20 + titleHeight + 20 + lineHeight;
  int y = int(face.center().y()) - total / 2;
  const int cx = int(face.center().x());
  const QRect art(cx - circle / 2, y, circle, circle);
  // A picture wins over the glyph and takes the whole place of the circle.
  if (!_o.picture.isNull()) {
    p.drawImage(art, _o.picture);
  } else {
    p.setBrush(AppTheme::color(theme.primaryColor));
    p.drawEllipse(art);
    const int side = spi(72);
    // Centred in the circle: a glyph of 72 in a circle of 112 has 20 on each side.
    p.drawPixmap(QRect(cx - side / 2, y + (circle - side) / 2, side, side),
                 IconProvider::instance().glyph(_o.glyph, side, KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                                                devicePixelRatioF()));
  }
  y += circle + 20;
  p.setPen(KitStyle::ink(theme, KitStyle::Ink::strongText));
  p.setFont(titleFont);
  p.drawText(QRect(int(face.left()), y, int(face.width()), titleHeight), Qt::AlignCenter, _o.title);
  y += titleHeight + 20;
  p.setPen(AppTheme::color(theme.secondaryTextColor));
  p.setFont(lineFont);
  p.drawText(QRect(int(face.left()) + 10, y, int(face.width()) - 20, lineHeight), Qt::AlignCenter, _o.description);
}

void HelpPageTile::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release and only inside the tile, so sliding off before letting go cancels the press.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _o.onPress) _o.onPress();
}

// --- the page -------------------------------------------------------------------------------

QImage HelpPage::qrWithLogo(const QString& link, int side, int mark) {
  // A null image means there is no code to show; build() tests for it and falls back to a glyph.
  if (link.isEmpty()) return {};
  QImage code = renderQrImage(link, side);
  if (code.isNull()) return {};
  QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
  out.fill(Qt::white);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(QRect(0, 0, side, side), code);
  // The program's mark on a white ground in the middle; the code's error correction reads past it.
  const QRect centre((side - mark) / 2, (side - mark) / 2, mark, mark);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // The ground reaches 3 beyond the mark on each side: a mark of 48 in a code of 112 starts at 32
  // and gets a ground 54 wide. A larger mark hides more of the code and makes it harder to scan.
  p.drawRoundedRect(centre.adjusted(-3, -3, 3, 3), 6, 6);
  p.drawPixmap(centre, IconProvider::instance().glyph(AppIcons::brelmMark, mark,
                                                      AppTheme::color(ThemeScope::current().primaryColorDark)));
  return out;
}

QString HelpPage::versionText() { return "Version v" + QCoreApplication::applicationVersion(); }

HelpPage::HelpPage(QWidget* parent) : PageBase(parent) {
  setObjectName("HelpPage");
  _body = new QWidget;
  _body->setObjectName("HelpPageBody");
  // The corners belong to the body, whose size can differ from the page's, so its own resize
  // events are watched.
  _body->installEventFilter(this);
  _grid = new QGridLayout(_body);
  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // The index decides the corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
  for (int i = 0; i < 4; ++i) {
    auto* version = new QLabel(_body);
    version->setObjectName(QString("HelpPageVersion-%1").arg(i));
    // A label may lie over a tile's corner; presses there must still reach the tile.
    version->setAttribute(Qt::WA_TransparentForMouseEvents);
    _versions.append(version);
  }
  shows({});
}

void HelpPage::build() {
  // The cells are filled from the first one again below, so the earlier tiles have to leave the
  // grid beforehand.
  LayoutUtils::emptyLater(_grid);
  const int margin = wi(40);
  _grid->setContentsMargins(margin, margin, margin, margin);
  _grid->setSpacing(40);  // 20 around each tile
  // The tiles' callbacks hold this guarded pointer, so a press that arrives after the page is gone
  // does nothing. The navigator is looked up at the press, not now.
  QPointer<HelpPage> self(this);
  const auto push = [self](RouteSettings route) {
    if (!self) return;
    if (Navigator* nav = Navigator::of(self)) nav->pushRoute(std::move(route));
  };
  QList<HelpPageTile::Options> tiles;
  tiles.append({.key = "HelpPageHelpCenter",
                .glyph = kDesktopGlyph,
                .title = i18n("pos.helpPage.helpCenter"),
                .description = i18n("pos.helpPage.helpCenterDesc"),
                .onPress = [push] { push(LandscapePosRouter::byPath("/help-center")); }});
  tiles.append({.key = "HelpPageDevices",
                .glyph = kLanGlyph,
                .title = i18n("pos.helpPage.devices"),
                .description = i18n("pos.helpPage.devicesDesc"),
                .onPress = [push] { push(LandscapePosRouter::deviceRoute()); }});
  // Remote assistance only where the installation names its program.
  if (RemoteAssistance::configured()) {
    tiles.append({.key = "HelpPageRemoteAssist",
                  .glyph = kRemoteGlyph,
                  .title = i18n("pos.helpPage.assistance"),
                  .description = i18n("pos.helpPage.assistanceDesc"),
                  .onPress = [] { RemoteAssistance::launch(); }});
  }
  tiles.append({.key = "HelpPageCallingAssist",
                .glyph = kPhoneGlyph,
                .title = i18n("pos.helpPage.callAssistance"),
                .description = FlavorUtils::getSupportPhone(),
                .onPress = {}});
  // The same sum as the circle in HelpPageTile::paintEvent, so the code is drawn at its own size.
  // Change both together, or scaling will blur its modules.
  const int qrSide = spi(72) + 40;
  tiles.append({.key = "HelpPageQRWechat",
                .picture = qrWithLogo(FlavorUtils::getSupportGroupUrl(), qrSide, spi(48)),
                .title = i18n("pos.helpPage.joinWechat"),
                .description = i18n("pos.helpPage.joinWechatDesc"),
                .onPress = {}});
  int index = 0;
  for (HelpPageTile::Options& options : tiles) {
    // Must come before the next statement, which moves the options away.
    if (options.key == u"HelpPageQRWechat" && options.picture.isNull()) options.glyph = AppIcons::brelmMark;
    // Fills rows of three: the fifth tile, index 4, lands in row 1, column 1. Without remote
    // assistance the last tile is index 3, at the start of row 1.
    _grid->addWidget(new HelpPageTile(std::move(options), _body), index / 3, index % 3);
    ++index;
  }
  for (int c = 0; c < 3; ++c) _grid->setColumnStretch(c, 1);
  // Two rows hold up to six tiles; more would need another stretched row.
  for (int r = 0; r < 2; ++r) _grid->setRowStretch(r, 1);
  const AppTheme theme = ThemeScope::current();
  for (QLabel* version : _versions) {
    version->setText(versionText());
    version->setFont(KitStyle::font(theme, spi(18)));
    KitStyle::inkText(version, KitStyle::Ink::secondaryText);
    // The placing below reads each label's width and height, so they must fit the new text and
    // font first.
    version->adjustSize();
    // The new tiles joined the body later than the labels and would otherwise cover them.
    version->raise();
  }
  _placeVersions();
}

bool HelpPage::eventFilter(QObject* watched, QEvent* event) {
  // The body already has its new size when this event arrives. The event isn't consumed, so the
  // body still handles it itself.
  if (watched == _body && event->type() == QEvent::Resize) _placeVersions();
  return QWidget::eventFilter(watched, event);
}

void HelpPage::_placeVersions() {
  // The version in each corner, 5 pixels in from the edges.
  const int w = _body->width();
  const int h = _body->height();
  for (int i = 0; i < _versions.size(); ++i) {
    QLabel* v = _versions[i];
    // Even indexes go left and odd ones right: in a body 1000 wide, a label of 90 on the right
    // starts at 905.
    const int x = i % 2 == 0 ? 5 : w - v->width() - 5;
    const int y = i < 2 ? 5 : h - v->height() - 5;
    v->move(x, y);
    v->raise();
  }
}

}  // namespace landscape
