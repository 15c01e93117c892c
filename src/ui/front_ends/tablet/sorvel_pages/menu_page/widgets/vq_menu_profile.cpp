/*
 * Shows the signed-in member's profile: a band in the level's colour and, once the reward levels
 * have been asked for, a card to swipe through the levels beside a card with the points progress.
 * The profile builds itself at once from the current customer, starts the fetch, and builds itself
 * again when the fetch ends or the customer changes. A rebuild replaces the child widgets, so what
 * must last is kept outside them: the levels in the profile and the moving fill of the bar in the
 * page. Missing pictures, colours and providers have fallbacks, so a part can be built without
 * them.
 */
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_profile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "services/reward_customer_service/reward_customer_service.h"
#include "services/theme_service/theme_service.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/pulse_zoom/pulse_zoom.h"
#include "ui/runtime/clock_tween.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/hex_color.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

QLabel* _profText(const QString& key, const QString& text, int size, int weight, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  return label;
}

// A missing or unreadable file gives a null image, which callers test in order to draw something
// else or leave the picture out.
QImage _profAsset(const QString& path) {
  const QString file = AssetPaths::path(path);
  return QFile::exists(file) ? QImage(file) : QImage();
}

// Replaces the colour of every pixel and keeps its transparency, so only the shape of the picture
// survives. The image is taken by value, which leaves the caller's copy unchanged. It must not be
// null, as a painter can't open a null image.
QImage _profTinted(QImage image, const QColor& color) {
  // SourceIn works on the alpha of the target, so the image needs a format with an alpha channel
  // before it is painted on.
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(image.rect(), color);
  return image;
}

// The star of the profile band: the picture, else a drawn star in the band's text colour.
QImage _profStar() {
  const QImage picture = _profAsset(QStringLiteral("assets/images/vq_tablet_order/profile_star.png"));
  if (!picture.isNull()) return picture;
  QImage star(96, 96, QImage::Format_ARGB32_Premultiplied);
  star.fill(Qt::transparent);
  QPainter p(&star);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // Eight corners at steps of 45 degrees from the top, by turns 46 and 14 from the centre, make a
  // star with four points. Corner 0 lies at (48, 2), corner 1 at about (57.9, 38.1).
  for (int i = 0; i < 8; ++i) {
    const double r = i % 2 ? 14 : 46;
    const double a = -M_PI / 2 + i * M_PI / 4;
    const QPointF point(48 + r * std::cos(a), 48 + r * std::sin(a));
    if (i == 0) path.moveTo(point);
    else path.lineTo(point);
  }
  path.closeSubpath();
  p.fillPath(path, KitStyle::ink(KitStyle::Ink::onPrimary));
  return star;
}

// A decoration of the points card: its picture, else a small drawn sparkle in the primary colour.
QImage _profDeco(const QString& path) {
  const QImage picture = _profAsset(path);
  if (!picture.isNull()) return picture;
  // The drawn star comes in the band's text colour, which wouldn't suit the card; tinting reuses
  // its shape in the primary colour.
  return _profTinted(_profStar(), KitStyle::ink(KitStyle::Ink::primary));
}

// A rounded band or card in one colour.
class ProfFace : public QWidget {
 public:
  // The radius is in pixels, already scaled by the caller. An invalid colour, as from an empty
  // initializer, stands for the card fill.
  ProfFace(QColor color, int radius, QWidget* parent) : QWidget(parent), _color(std::move(color)), _radius(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), _radius, _radius);
    // The card fill is looked up at each paint, whereas a colour given to the constructor stays as
    // it was.
    p.fillPath(face, _color.isValid() ? _color : KitStyle::ink(KitStyle::Ink::cardFill));
  }

 private:
  QColor _color;
  int _radius;
};

// A white outlined button on the band.
QPushButton* _profBandButton(const QString& key, const QString& text, int width, std::function<void()> onTap, QWidget* parent) {
  class ProfOutlined : public QPushButton {
   public:
    using QPushButton::QPushButton;

   protected:
    // Draws the frame and the text only, without the base class, so the band's colour shows
    // through and there is no pressed look.
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(KitStyle::ink(KitStyle::Ink::onPrimary), 1.5));
      // A pen of 1.5 reaches 0.75 to each side of the path; the inset of 1 keeps the whole stroke
      // inside the widget.
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), ri(8), ri(8));
      p.setFont(font());
      p.drawText(rect(), Qt::AlignCenter, text());
    }
  };
  auto* button = new ProfOutlined(text, parent);
  button->setObjectName(key);
  button->setFixedSize(wi(width), hi(34));
  button->setFont(KitStyle::font(ThemeScope::current(), spi(14)));
  // The callback is moved into the connection and lives as long as the button, so what it captures
  // must guard itself against objects that go earlier.
  QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] { onTap(); });
  return button;
}

// The three dots under the level pages.
class ProfDot : public QWidget {
 public:
  // Both sides use the width scale, which keeps the dot round where the width and height scales
  // differ.
  ProfDot(bool filled, QWidget* parent) : QWidget(parent), _filled(filled) { setFixedSize(wi(16), wi(16)); }
  bool filled() const { return _filled; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KitStyle::ink(KitStyle::Ink::primary), 1.5));
    p.setBrush(_filled ? KitStyle::ink(KitStyle::Ink::primary) : Qt::transparent);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }

 private:
  bool _filled;
};

// The progress bar: a light track, the fill in the level colour, and a label under each mark.
class ProfProgressBar : public QWidget {
 public:
  // Room in design units kept free at each end of the bar, so that labels centred on the end marks
  // aren't cut off.
  static constexpr int kLabelRoom = 40;
  ProfProgressBar(double fill, ClockTween* shown, QColor color, QList<std::pair<QString, double>> labels, bool firstIsZero,
                  QWidget* parent)
      : QWidget(parent), _fill(fill), _shown(shown), _color(std::move(color)), _labels(std::move(labels)), _firstIsZero(firstIsZero) {
    setObjectName("VQTabletOrderMenuPageProfileProgressBar");
    // The bar of 40, a gap of 8 and 20 for the labels; paintEvent relies on the same figures.
    setFixedHeight(hi(40 + 8 + 20));
    // Holds the share the bar is heading for, not the one the moving fill shows at the moment.
    setProperty("fill", fill);
    // Each step of the tween repaints the bar. The connection goes with the bar, so a tween that
    // lives longer never calls a deleted one.
    if (shown) connect(shown, &ClockTween::valueChanged, this, [this] { update(); });
  }
  // The share the fill covers now: where the moving fill stands, else the member's.
  double shownFill() const { return _shown ? _shown->value() : _fill; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The labels may reach beyond the bar's ends: the bar stands inside a margin of its own.
    const double pad = wi(kLabelRoom);
    p.translate(pad, 0);
    // After the translation x = 0 is the bar's left end and B its length. A widget 600 wide at
    // scale 1 has B = 520, and a mark at 0.5 lies at 260.
    const double B = width() - 2 * pad;
    QPainterPath track;
    track.addRoundedRect(QRectF(0, 0, B, hi(40)), ri(6), ri(6));
    p.fillPath(track, KitStyle::ink(KitStyle::Ink::disabledFill));
    // A share of 0 draws nothing at all.
    if (const double share = shownFill(); share > 0) {
      QPainterPath fill;
      const double inset = hi(4);
      // The fill lies 4 inside the track on each side, hence 32 of the 40 in height. With B = 520
      // and a share of 0.5 it is (520 - 8) * 0.5 = 256 wide. The lower bound of 0 covers a widget
      // too narrow for the insets.
      fill.addRoundedRect(QRectF(inset, inset, std::max(0.0, (B - 2 * inset) * share), hi(32)), ri(6), ri(6));
      p.fillPath(fill, _color);
    }
    p.setFont(KitStyle::font(ThemeScope::current(), spi(14)));
    p.setPen(KitStyle::ink(KitStyle::Ink::text));
    const QFontMetrics metrics = p.fontMetrics();
    for (int i = 0; i < _labels.size(); ++i) {
      const auto& [text, at] = _labels[i];
      // The first label stands at the start of the bar whatever share was passed with it.
      double x = i == 0 ? 0 : B * at;
      // Centred on its place, except a label of 0 at the start.
      if (!(i == 0 && _firstIsZero)) x -= metrics.horizontalAdvance(text) / 2.0;
      // The point given to drawText is on the baseline, so the ascent is added to bring the top of
      // the text to 48, just below the bar and its gap.
      p.drawText(QPointF(x, hi(48) + metrics.ascent()), text);
    }
  }

 private:
  double _fill;
  QPointer<ClockTween> _shown;
  QColor _color;
  QList<std::pair<QString, double>> _labels;
  bool _firstIsZero;
};

// A provider that can't be read counts as nobody signed in, so callers have just the null case to
// handle.
Customer::Ptr _profCustomer() {
  try {
    return CustomerService::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

QString _profDate(const DateTime& when) { return when.toQDateTime().toString(QStringLiteral("MM/dd, yyyy")); }

}  // namespace

// No value, an empty string and a text that can't be parsed all lead to the theme's colour, so the
// result can be used without a further check.
QColor vqColor(const std::optional<QString>& hex) {
  if (hex && !hex->isEmpty()) {
    try {
      const ColorValue c = HexColor::fromHex(*hex);
      return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
    } catch (const std::exception&) {
    }
  }
  return AppTheme::color(ThemeService::kSorvelTabletColor);
}

// Accepts a null customer and a membership without a level. A level that has no colour is covered
// too, because the optional is handed on to vqColor as it is.
QColor vqLevelColor(const Customer* customer) {
  if (!customer || !customer->customerMembership || !customer->customerMembership->rewardLv)
    return vqColor(std::nullopt);
  return vqColor(customer->customerMembership->rewardLv->color);
}

// --- VQTabletOrderMenuPageProfileCard ---

QStringList VQTabletOrderMenuPageProfileCard::benefitLines(const RewardLevel& level) {
  // A benefit needs both its flag and its text to appear. Discount and points texts are split at
  // line breaks, so "a\nb" gives two lines; the birthday text is added as one entry. The order
  // here is the order on the card, with the in-store benefits last.
  QStringList lines;
  if (level.discount.value_or(false) && level.discountDesc) lines << level.discountDesc->split(QLatin1Char('\n'));
  if (level.multiplyPoints.value_or(false) && level.pointMultiplierDesc)
    lines << level.pointMultiplierDesc->split(QLatin1Char('\n'));
  if (level.bdayReward.value_or(false) && level.bdayRewardDesc) lines << *level.bdayRewardDesc;
  if (level.inStoreBenefit.value_or(false) && level.inStoreBenefits)
    for (const auto& benefit : *level.inStoreBenefits)
      if (benefit.description) lines << *benefit.description;
  return lines;
}

VQTabletOrderMenuPageProfileCard::VQTabletOrderMenuPageProfileCard(QList<RewardLevel> levels, QWidget* parent)
    : QWidget(parent), _levels(std::move(levels)) {
  setObjectName("VQTabletOrderMenuPageProfileCard");
  const Customer::Ptr customer = _profCustomer();
  std::optional<QString> levelId;
  if (customer && customer->customerMembership && customer->customerMembership->rewardLv)
    levelId = customer->customerMembership->rewardLv->id;
  // Without a member or a level the id stays empty, and startPage decides the page from the levels
  // alone.
  _current = VqPoints(_levels).startPage(levelId);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(40), 0, wi(40), hi(24));
  _pages = new QStackedWidget(this);
  _pages->setObjectName("VQTabletOrderMenuPageProfileCardPages");
  for (int i = 0; i < _levels.size(); ++i) {
    const RewardLevel& level = _levels[i];
    auto* page = new QWidget(_pages);
    page->setObjectName(QStringLiteral("VQTabletOrderMenuPageProfileCardPage_%1").arg(i));
    auto* lines = new QVBoxLayout(page);
    lines->setContentsMargins(0, hi(16), 0, 0);
    lines->setSpacing(hi(3));
    auto* name = _profText(QStringLiteral("VQTabletOrderMenuPageProfileCardLevel"), level.name.value_or(QString()), 34,
                       QFont::Bold, page);
    // Each page names its level in that level's own colour, not in the colour of the member's
    // level.
    KitStyle::inkText(name, vqColor(level.color));
    lines->addWidget(name);
    for (const QString& text : benefitLines(level)) {
      auto* line = _profText(QStringLiteral("VQTabletOrderMenuPageProfileCardBenefit"), QStringLiteral("· ") + text, 22,
                         QFont::Normal, page);
      line->setWordWrap(true);
      KitStyle::inkText(line, KitStyle::Ink::text);
      lines->addWidget(line);
    }
    lines->addStretch(1);
    // The pages and the stack have no swipe handling of their own, so their mouse events are
    // observed here.
    page->installEventFilter(this);
    _pages->addWidget(page);
  }
  _pages->installEventFilter(this);
  // The bounds test covers an empty list of levels, where there is no page to select.
  if (_current >= 0 && _current < _pages->count()) _pages->setCurrentIndex(_current);
  column->addWidget(_pages, 1);
  _dotRow = new QWidget(this);
  _dotRow->setObjectName("VQTabletOrderMenuPageProfileCardDots");
  column->addWidget(_dotRow, 0, Qt::AlignHCenter);
  _dots();
}

int VQTabletOrderMenuPageProfileCard::pageCount() const { return _pages->count(); }

void VQTabletOrderMenuPageProfileCard::setCurrentPage(int page) {
  // Ignoring pages out of range makes the first and last page firm ends: a swipe beyond them
  // changes nothing and doesn't wrap round.
  if (page < 0 || page >= _pages->count()) return;
  _current = page;
  _pages->setCurrentIndex(page);
  _dots();
}

void VQTabletOrderMenuPageProfileCard::_dots() {
  // A widget can hold just one layout, so the old one has to go before the new one is made. On the
  // first call there is none, and deleting null does nothing.
  delete _dotRow->layout();
  // The dots can be deleted on the spot: they take no part in the mouse events that turn the
  // pages, so none is in the middle of handling one.
  qDeleteAll(_dotRow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* row = new QHBoxLayout(_dotRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(8));
  // Three dots whatever the number of levels.
  for (int i = 0; i < 3; ++i) {
    auto* dot = new ProfDot(i == _current, _dotRow);
    dot->setObjectName(QStringLiteral("VQTabletOrderMenuPageProfileCardDot_%1").arg(i));
    dot->setProperty("filled", i == _current);
    row->addWidget(dot);
  }
}

bool VQTabletOrderMenuPageProfileCard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    // Global positions are used because the press and the release may be reported by different
    // watched widgets, whose local coordinates don't compare.
    _pressAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    const int dx = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().x() - _pressAt.x();
    // A swipe to the left shows the next level, to the right the one before.
    if (dx < -wi(40)) setCurrentPage(_current + 1);
    else if (dx > wi(40)) setCurrentPage(_current - 1);
  }
  // Passes on the base class's answer, so the event is only observed here and still reaches the
  // widget.
  return QWidget::eventFilter(watched, event);
}

// --- VQTabletOrderMenuPageProfileProgress ---

VQTabletOrderMenuPageProfileProgress::VQTabletOrderMenuPageProfileProgress(QList<RewardLevel> levels, QWidget* parent)
    : QWidget(parent), _levels(std::move(levels)) {
  setObjectName("VQTabletOrderMenuPageProfileProgress");
  // The page's own tween is preferred because this widget is made anew with every rebuild of the
  // profile; the fill then goes on from where it stood instead of starting at 0. Outside a page
  // the widget owns a tween of its own.
  if (VQTabletOrderMenuPage* page = VQTabletOrderMenuPage::of(parent)) _fill = page->profileFill();
  else _fill = new ClockTween(VQTabletOrderMenuPage::kProfileFillMs, QEasingCurve::OutCubic, 0, this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(32), hi(28), wi(32), hi(24));
  column->setSpacing(0);
  QPointer<VQTabletOrderMenuPageProfileProgress> self(this);
  try {
    // Each change of the customer rebuilds just the upper part; the invitation below it stays. If
    // the watch can't be set up, the part is still built once but no longer follows changes.
    _customerWatch = Providers::watch(CustomerService::providerName, this, [self] {
      if (self) self->_build();
    });
  } catch (const std::exception&) {
  }
  _build();
  // Added after the first build and never removed. _build() always inserts its part at index 0, so
  // the stretch and the invitation keep their place below.
  column->addStretch(1);

  // The invitation to the app, with its pulsing pictures.
  auto* bottom = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(hi(6));
  auto* intro = _profText(QStringLiteral("VQTabletOrderMenuPageProfileIntroductory"),
                      say("tabletOrder.menuPage.profile.introductory", "Introductory offer"), 18, QFont::DemiBold, this);
  KitStyle::inkText(intro, KitStyle::Ink::text);
  texts->addWidget(intro);
  auto* hint = _profText(QStringLiteral("VQTabletOrderMenuPageProfileIntroductoryHint"),
                     say("tabletOrder.menuPage.profile.introductoryHint", "Double points on your first app order"), 18,
                     QFont::Normal, this);
  hint->setWordWrap(true);
  hint->setFixedWidth(wi(200));
  KitStyle::inkText(hint, KitStyle::Ink::primary);
  texts->addWidget(hint);
  texts->addSpacing(hi(24));
  auto* app = _profText(QStringLiteral("VQTabletOrderMenuPageProfileAppHint"),
                    say("tabletOrder.menuPage.profile.appHint", "Get the app to follow your points and rewards."), 14,
                    QFont::Normal, this);
  app->setWordWrap(true);
  app->setFixedWidth(wi(200));
  KitStyle::inkText(app, KitStyle::Ink::secondaryText);
  texts->addWidget(app);
  texts->addStretch(1);
  bottom->addLayout(texts);
  bottom->addStretch(1);

  auto* activity = new QWidget(this);
  activity->setObjectName("VQTabletOrderMenuPageProfileActivity");
  const int pictureWidth = wi(270);
  const QImage picture = _profAsset(QStringLiteral("assets/images/vq_tablet_order/profile_reward_activity_image.jpg"));
  // Keeps the picture's proportions at a fixed width: 540 by 360 shown 270 wide becomes 180 high.
  // The cast avoids an integer division.
  const int pictureHeight = picture.isNull() ? hi(170) : int(pictureWidth * double(picture.height()) / picture.width());
  const int room = hi(70);  // the decorations reach above the picture
  // The widget is taller than the picture by the room, because child widgets are clipped to their
  // parent and the decorations would lose their upper parts.
  activity->setFixedSize(pictureWidth, pictureHeight + room);
  auto* shown = new ProfFace(KitStyle::ink(KitStyle::Ink::primaryLight), ri(12), activity);
  shown->setGeometry(0, room, pictureWidth, pictureHeight);
  if (!picture.isNull()) {
    auto* label = new QLabel(shown);
    label->setPixmap(QPixmap::fromImage(picture.scaled(pictureWidth, pictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    label->setGeometry(0, 0, pictureWidth, pictureHeight);
  } else {
    auto* mark = new QLabel(shown);
    // The glyph is rendered for the screen's pixel ratio so that it stays sharp on a dense
    // display.
    mark->setPixmap(IconProvider::instance().glyph(AppIcons::brelmMark, hi(90), KitStyle::ink(KitStyle::Ink::primary),
                                                   devicePixelRatioF()));
    mark->setGeometry((pictureWidth - hi(90)) / 2, (pictureHeight - hi(90)) / 2, hi(90), hi(90));
  }
  // Sizes and distances are in design units, times in milliseconds. x counts from the left edge,
  // or from the right edge with fromRight; above tells how far the top of the decoration lies over
  // the top of the picture.
  const struct {
    const char* picture;
    int width;
    qint64 pulse, delay, pause;
    double largest;
    bool fromRight;
    int x, above;
  } decos[4] = {
      {"assets/images/vq_tablet_order/profile_reward_activity_image_deco_1.jpg", 45, 1000, 0, 2000, 1.5, false, 0, 48},
      {"assets/images/vq_tablet_order/profile_reward_activity_image_deco_2.png", 23, 1000, 0, 2000, 1.5, false, 80, 48},
      {"assets/images/vq_tablet_order/profile_reward_activity_image_deco_3.jpg", 44, 1000, 2000, 0, 1.8, true, 80, 62},
      {"assets/images/vq_tablet_order/profile_reward_activity_image_deco_2.png", 18, 1000, 2000, 0, 1.8, true, 12, 24},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& d = decos[i];
    auto* pulse = new PulseZoom({.picture = _profDeco(QString::fromLatin1(d.picture)),
                                 .width = wi(d.width),
                                 .pulseMs = d.pulse,
                                 .delayMs = d.delay,
                                 .pauseMs = d.pause,
                                 .maxScale = d.largest},
                                activity);
    pulse->setObjectName(QStringLiteral("VQTabletOrderMenuPageProfileDeco_%1").arg(i + 1));
    // From the right the decoration's own width comes off as well. The third one at scale 1 gives
    // 270 - 80 - 44 = 146.
    const int x = d.fromRight ? pictureWidth - wi(d.x) - wi(d.width) : wi(d.x);
    // Placed by the picture's own box; the widget's margin for the largest scale is centred on it.
    const QSize size = pulse->pictureSize();
    // Half of the widget's extra size is taken off in both directions, so the picture itself lands
    // on the place worked out. A widget 80 wide around a picture of 44 is moved 18 further left.
    pulse->move(x - (pulse->width() - size.width()) / 2, room - hi(d.above) - (pulse->height() - size.height()) / 2);
  }
  bottom->addWidget(activity, 0, Qt::AlignBottom);
  column->addLayout(bottom);
}

// Replaces the upper part with one for the current customer. It may run again at any change of the
// customer, so it has to leave the rest of the column alone.
void VQTabletOrderMenuPageProfileProgress::_build() {
  // Relies on the constructor having installed a QVBoxLayout before the first call; the cast isn't
  // checked.
  auto* column = static_cast<QVBoxLayout*>(layout());
  if (_top) {
    column->removeWidget(_top);
    _top->hide();
    _top->setParent(nullptr);  // out of the tree now (nothing finds it), gone once the tap has ended
    _top->deleteLater();
  }
  auto* top = new QWidget(this);
  top->setObjectName("VQTabletOrderMenuPageProfileProgressTop");
  // Remembered and inserted before the early return below, so that the next build finds and
  // removes this part even when it stayed empty.
  _top = top;
  column->insertWidget(0, top);
  const Customer::Ptr customer = _profCustomer();
  // Without a membership or any levels there is nothing to measure against, and the part stays
  // empty.
  if (!customer || !customer->customerMembership || _levels.isEmpty()) return;
  const CustomerMembership& membership = *customer->customerMembership;
  const VqPoints points(_levels);
  // The labels, the bar's fill and the first-mark test below all use this one list, which keeps
  // them on the same scale.
  _milestones = points.milestones(membership.lifetimePoints);
  const QColor color = vqLevelColor(customer.get());
  auto* lines = new QVBoxLayout(top);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* count = new QHBoxLayout;
  count->setSpacing(wi(8));
  const QImage level = _profAsset(QStringLiteral("assets/images/vq_tablet_order/profile_reward_level.png"));
  if (!level.isNull()) {
    auto* mark = new QLabel(top);
    // The picture serves as a shape only: it is tinted with the level's colour to match the number
    // beside it.
    mark->setPixmap(QPixmap::fromImage(_profTinted(level.scaledToWidth(wi(53), Qt::SmoothTransformation), color)));
    count->addWidget(mark);
  }
  auto* lifetime = _profText(QStringLiteral("VQTabletOrderMenuPageProfileLifetimePoints"),
                         QString::number(membership.lifetimePoints), 40, QFont::Normal, top);
  KitStyle::inkText(lifetime, color);
  count->addWidget(lifetime);
  count->addStretch(1);
  left->addLayout(count);
  auto* current = _profText(QStringLiteral("VQTabletOrderMenuPageProfileCurrentPoints"),
                        say("tabletOrder.menuPage.profile.currentPoints", "Lifetime points"), 16, QFont::Normal, top);
  KitStyle::inkText(current, KitStyle::Ink::text);
  left->addWidget(current);
  row->addLayout(left);
  row->addStretch(1);
  auto* right = new QVBoxLayout;
  const QString today = _profDate(Clock::instance().now());
  auto* span = _profText(QStringLiteral("VQTabletOrderMenuPageProfileSpan"),
                     QStringLiteral("From ") + (customer->createDate ? _profDate(*customer->createDate) : QString()) +
                         QStringLiteral(" to ") + today,
                     16, QFont::Normal, top);
  span->setAlignment(Qt::AlignRight);
  KitStyle::inkText(span, KitStyle::Ink::text);
  right->addWidget(span);
  const QString key = QStringLiteral("tabletOrder.menuPage.profile.redemptionHint");
  const qint64 forward = points.pointsForwardToNextLevel(membership.points);
  // The translation takes the number as a named value, so a plain text fallback wouldn't fill it
  // in; without the key the sentence is put together here. A value of 120 gives "120 more points
  // to the next level".
  const QString hintText = Translations::instance().contains(key)
                               ? i18n(key, {{QStringLiteral("points"), forward}})
                               : QStringLiteral("%1 more points to the next level").arg(forward);
  auto* hint = _profText(QStringLiteral("VQTabletOrderMenuPageProfileRedemptionHint"), hintText, 16, QFont::Normal, top);
  hint->setAlignment(Qt::AlignRight);
  KitStyle::inkText(hint, KitStyle::Ink::secondaryText);
  right->addWidget(hint);
  row->addLayout(right);
  lines->addLayout(row);
  lines->addSpacing(hi(32));
  QList<std::pair<QString, double>> labels;
  // One label for each milestone, placed by the same share calculation as the fill, so the fill
  // meets a mark when the points do.
  for (qint64 mark : _milestones)
    labels << std::make_pair(points.milestoneString(mark, _milestones), points.progressPercent(mark, _milestones));
  // With no points the share is set to 0 directly, without asking for a position among the
  // milestones.
  const double fill = membership.lifetimePoints > 0 ? points.progressPercent(membership.lifetimePoints, _milestones) : 0;
  // Sends the tween towards the new share. The bar draws the tween's current value and falls back
  // to the plain share once the tween is gone.
  _fill->follow(fill);
  // A first milestone of 0 keeps its label flush with the start of the bar; any other first mark
  // is centred on the start.
  auto* bar = new ProfProgressBar(fill, _fill, color, labels, !_milestones.isEmpty() && _milestones.first() == 0, top);
  lines->addWidget(bar);
  // A child added to a parent already on screen starts hidden; this shows the new part at once
  // after a change of the customer.
  top->show();
}

// --- VQTabletOrderMenuPageProfile ---

QString VQTabletOrderMenuPageProfile::getCardImage(const QString& levelName) { return VqMenuRules::cardImage(levelName); }

VQTabletOrderMenuPageProfile::VQTabletOrderMenuPageProfile(VQTabletOrderMenuPage* page, QWidget* parent)
    : QWidget(parent), _page(page) {
  setObjectName("VQTabletOrderMenuPageProfile");
  QPointer<VQTabletOrderMenuPageProfile> self(this);
  try {
    // A failing watch is passed over: the profile is then still built below and again when the
    // levels arrive, only later changes of the customer go unseen.
    _customerWatch = Providers::watch(CustomerService::providerName, this, [self] {
      if (self) self->_build();
    });
  } catch (const std::exception&) {
  }
  // The band appears at once from the customer already known; the two cards wait for the fetch
  // started next.
  _build();
  spawn(_fetchLevels(), this);
}

// Ends with a rebuild whether the levels came or not. The result is gathered in a local list, and
// members are touched only after the check that the widget still exists.
QCoro::Task<> VQTabletOrderMenuPageProfile::_fetchLevels() {
  QPointer<VQTabletOrderMenuPageProfile> self(this);
  QList<RewardLevel> levels;
  try {
    levels = co_await RewardCustomerService::read()->getRewardLevels();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "vq profile: the reward levels could not be read:" << e.what();
  }
  // The profile can be closed and destroyed during the wait, so nothing of this object may be used
  // before this test.
  if (!self) co_return;
  _levels = levels;
  // Also set after a failure: the cards then appear with no levels instead of the profile waiting
  // for good.
  _arrived = true;
  _build();
}

void VQTabletOrderMenuPageProfile::onSignOut() {
  // Closing may lead to this widget being taken down, so the steps after it use services and local
  // values but no members. Keep it that way when adding to them.
  if (_page) _page->setProfileOpen(false);
  // Neither is waited for: the profile closes at once; each reports its own failure.
  spawn([]() -> QCoro::Task<> {
    try {
      // Four empty values clear the customer details on the order. The read of the order provider
      // is inside the try as well, so a failure there is logged in the same way.
      co_await TakingOrder::read()->setCustomerDetails(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "vq profile: the member could not be taken off the order:" << e.what();
    }
  }(), nullptr);
  spawn(CustomerService::read()->resetCustomer(), nullptr);
  // A QR sign-in ends for good: its code would sign the same member in again.
  AppWideProviders::holder<QRCodeLoginInfoState>(AppWideProviders::qRCodeLoginInfoState)->setState(std::nullopt);
}

// Makes the whole content anew from the customer, the levels and the arrived flag. The level card
// is new each time, so after a rebuild it opens on its start page again, not on the page last
// swiped to.
void VQTabletOrderMenuPageProfile::_build() {
  // The old layout must go first, since a new one can't be installed beside it. Deleting it leaves
  // the child widgets alive; the loop below deals with those.
  delete layout();
  // The old content may hold the button whose tap led here: out of the tree now, gone later.
  for (QWidget* old : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    old->hide();
    old->setParent(nullptr);
    // Only direct children are listed, because everything deeper is deleted along with them.
    old->deleteLater();
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(30), hi(18), wi(30), hi(18));
  column->setSpacing(hi(20));
  const Customer::Ptr customer = _profCustomer();
  const QColor color = vqLevelColor(customer.get());
  const QString levelName = customer && customer->customerMembership && customer->customerMembership->rewardLv
                                ? customer->customerMembership->rewardLv->name
                                : QString();

  auto* band = new ProfFace(color, ri(16), this);
  band->setObjectName("VQTabletOrderMenuPageProfileHeader");
  band->setProperty("levelColor", color.name(QColor::HexArgb));
  // The card picture of 134 plus the row's margins of 18 above and below.
  band->setFixedHeight(hi(134 + 36));
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(wi(18), hi(18), wi(40), hi(18));
  row->setSpacing(wi(36));
  const QString cardPath = getCardImage(levelName);
  auto* card = new QLabel(band);
  card->setObjectName("VQTabletOrderMenuPageProfileCardImage");
  card->setProperty("path", cardPath);
  if (!cardPath.isEmpty()) {
    const QImage image = _profAsset(cardPath);
    // Scaled by height alone, so a card of other proportions changes in width and still fits the
    // band. With no path or no file the label stays in the row without a picture.
    if (!image.isNull()) card->setPixmap(QPixmap::fromImage(image.scaledToHeight(hi(134), Qt::SmoothTransformation)));
  }
  row->addWidget(card);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(hi(4));
  auto* status = _profText(QStringLiteral("VQTabletOrderMenuPageProfileRewardStatus"),
                       say("tabletOrder.menuPage.profile.rewardStatus", "Reward status"), 20, QFont::Bold, band);
  KitStyle::inkText(status, KitStyle::Ink::onPrimary);
  texts->addWidget(status);
  if (levelName.isEmpty()) {
    // Stands in for the level name, so the buttons keep some distance from the status line.
    texts->addSpacing(hi(28));
  } else {
    auto* name = _profText(QStringLiteral("VQTabletOrderMenuPageProfileLevelName"), levelName, 40, QFont::Bold, band);
    KitStyle::inkText(name, KitStyle::Ink::onPrimary);
    texts->addWidget(name);
  }
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(16));
  // A replaced button lives on until the event loop deletes it and may outlast the profile, so its
  // callbacks test the pointer before each use.
  QPointer<VQTabletOrderMenuPageProfile> self(this);
  buttons->addWidget(_profBandButton(QStringLiteral("VQTabletOrderMenuPageProfileSignOut"),
                                 say("tabletOrder.menuPage.profile.signOut", "Sign out"), 96,
                                 [self] { if (self) self->onSignOut(); }, band));
  buttons->addWidget(_profBandButton(QStringLiteral("VQTabletOrderMenuPageProfileBack"),
                                 say("tabletOrder.menuPage.profile.back", "Back to menu"), 120,
                                 [self] { if (self && self->_page) self->_page->setProfileOpen(false); }, band));
  buttons->addStretch(1);
  texts->addLayout(buttons);
  row->addLayout(texts);
  row->addStretch(1);
  // The decoration area (235 × 133) with the room its pictures reach into: the reward picture
  // 30 above its top, and two pulsing stars to its left.
  const int left = wi(110), above = hi(30);
  auto* deco = new QWidget(band);
  deco->setObjectName("VQTabletOrderMenuPageProfileDecoration");
  deco->setFixedSize(left + wi(235), above + hi(133));
  const QImage reward = _profAsset(QStringLiteral("assets/images/vq_tablet_order/profile_reward_image.png"));
  if (!reward.isNull()) {
    auto* picture = new QLabel(deco);
    const QImage scaled =
        _profTinted(reward.scaledToHeight(hi(150), Qt::SmoothTransformation), KitStyle::ink(KitStyle::Ink::onPrimary));
    picture->setPixmap(QPixmap::fromImage(scaled));
    // A y of 0 is the top of the extra room, which puts the picture 30 above the area proper; its
    // left edge is the area's left edge.
    picture->setGeometry(left, 0, scaled.width(), scaled.height());
  }
  // dx counts leftwards from the area's left edge; dy counts from the area's bottom or top, as
  // fromBottom says.
  const struct {
    int width;
    qint64 pulse;
    int dx;
    bool fromBottom;
    int dy;
  } stars[2] = {{25, 2200, 80, true, 30}, {20, 2000, 50, false, 10}};
  for (int i = 0; i < 2; ++i) {
    auto* star = new PulseZoom({.picture = _profStar(), .width = wi(stars[i].width), .pulseMs = stars[i].pulse, .maxScale = 1.3},
                               deco);
    star->setObjectName(QStringLiteral("VQTabletOrderMenuPageProfileStar_%1").arg(i + 1));
    const QSize size = star->pictureSize();
    const int x = left - wi(stars[i].dx);
    // From the bottom the star's own height comes off too. At scale 1 the first star, if 25 high,
    // gets x = 110 - 80 = 30 and y = 30 + 133 - 30 - 25 = 108; the second gets x = 60 and y = 40.
    const int y = stars[i].fromBottom ? above + hi(133) - hi(stars[i].dy) - size.height() : above + hi(stars[i].dy);
    // The widget keeps room for the largest scale around the picture's own box.
    star->move(x - (star->width() - size.width()) / 2, y - (star->height() - size.height()) / 2);
  }
  row->addWidget(deco, 0, Qt::AlignVCenter);
  column->addWidget(band);

  // Until the fetch has ended only the band is shown; the stretch holds it at the top instead of
  // letting it float in the free height.
  if (!_arrived) {
    column->addStretch(1);
    return;
  }
  auto* cards = new QHBoxLayout;
  cards->setSpacing(wi(20));
  auto* levelFace = new ProfFace({}, ri(16), this);
  auto* levelLayout = new QVBoxLayout(levelFace);
  levelLayout->setContentsMargins(0, 0, 0, 0);
  levelLayout->addWidget(new VQTabletOrderMenuPageProfileCard(_levels, levelFace));
  cards->addWidget(levelFace, 1);
  auto* pointsFace = new ProfFace({}, ri(16), this);
  auto* pointsLayout = new QVBoxLayout(pointsFace);
  pointsLayout->setContentsMargins(0, 0, 0, 0);
  // Its parent already hangs in the profile's tree, which the constructor needs in order to look
  // for the page and its shared tween.
  pointsLayout->addWidget(new VQTabletOrderMenuPageProfileProgress(_levels, pointsFace));
  // The same stretch as the level card, so the two share the width evenly.
  cards->addWidget(pointsFace, 1);
  column->addLayout(cards, 1);
}

}  // namespace tablet
