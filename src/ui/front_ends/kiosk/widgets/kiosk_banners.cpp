/*
 * Fills the advertisement bands from the store's data and draws the framed total. A band reads the
 * banner list when it is built, keeps its share and hands that to a carousel, so later store data
 * does not reach a band that already stands. The total's text is likewise set once, at
 * construction.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"

#include <QLabel>
#include <QVBoxLayout>

#include "services/store/data/data_service.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/ad_carousel.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace kiosk {

QStringList KioskAdBanner::bannerUrls() {
  QStringList urls;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->selfOrderSetting) return urls;
  // A picture without an address still takes its place in the list as an empty string, so the
  // dealing between the bands does not shift.
  for (const KioskADImage& ad : data->selfOrderSetting->kioskADImagesList)
    if (ad.showsInBanners()) urls << ad.url.value_or(QString());
  return urls;
}

QStringList KioskAdBanner::urlsFor(Place place, const QStringList& all) {
  QStringList mine;
  // Of pictures a, b, c the top band takes a and c and the bottom band b; a single picture leaves
  // the bottom band none.
  for (qsizetype i = place == Place::top ? 0 : 1; i < all.size(); i += 2) mine << all.at(i);
  return mine;
}

KioskAdBanner::KioskAdBanner(Place place, QWidget* parent) : QWidget(parent) {
  const QStringList all = bannerUrls();
  _urls = urlsFor(place, all);
  // The height goes by the whole list, not by this band's share, so both bands stand or vanish
  // together.
  setFixedHeight(all.isEmpty() ? 0 : hi(kHeight));
  if (_urls.isEmpty()) return;
  AdCarousel::Options o;
  o.key = place == Place::top ? QStringLiteral("TopAdCarousel") : QStringLiteral("BottomAdCarousel");
  o.urls = _urls;
  o.fit = AdCarousel::Fit::cover;
  o.turnMs = kTurnMs;
  o.slideMs = kSlideMs;
  _carousel = new AdCarousel(o, this);
}

void KioskAdBanner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout holds the carousel, so it must be given the band's size here.
  if (_carousel) _carousel->setGeometry(rect());
}

TopTotalView::TopTotalView(double amount, QWidget* parent) : QWidget(parent) {
  setObjectName("TopTotalView");
  setFixedWidth(wi(672));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .borderWidth = wi(8),
                                .radius = ri(20)},
                               this);
  frame->setObjectName("TopTotalViewFrame");
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(wi(28), hi(20), wi(28), hi(20));
  _label = new QLabel(i18n(QStringLiteral("total")) + QLatin1Char(' ') + MathUtils::currencyFormat(amount), frame);
  _label->setObjectName("TopTotalViewText");
  _label->setAlignment(Qt::AlignCenter);
  _label->setFont(KitStyle::font(ThemeScope::current(), spi(60), QFont::ExtraBold));
  KitStyle::inkText(_label, KitStyle::Ink::primary);
  column->addWidget(_label);
}

QString TopTotalView::text() const { return _label->text(); }

}  // namespace kiosk
