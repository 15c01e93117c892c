#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/front_ends/presentation_display/ad_images/ad_images.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_preview.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/flavor_utils.h"

namespace presentation {

namespace {

// The brand mark: its fill over a white outline.
class BrandMark : public QWidget {
 public:
  BrandMark(int size, QWidget* parent) : QWidget(parent), _size(size) {
    setObjectName("SecondaryScreenOrderFooterMark");
    setFixedSize(size + 6, size + 6);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    const QPixmap outline = IconProvider::instance().glyph(AppIcons::brelmMark, _size, Qt::white, dpr);
    const QPixmap fill = IconProvider::instance().glyph(AppIcons::brelmMark, _size, QColor::fromRgba(0xFF2E4371), dpr);
    // A stroke of 3 around the fill: the white glyph drawn at the offsets of a circle of 3.
    static const QPoint offsets[] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (const QPoint& offset : offsets) painter.drawPixmap(QPoint(3, 3) + offset, outline);
    painter.drawPixmap(QPoint(3, 3), fill);
  }

 private:
  int _size;
};

}  // namespace

SecondaryScreenOrderFooter::SecondaryScreenOrderFooter(const AppTheme& theme, QWidget* parent) : QWidget(parent) {
  setObjectName("SecondaryScreenOrderFooter");
  setFixedHeight(hi(45));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QString("#SecondaryScreenOrderFooter { background: %1; }").arg(KitStyle::css(theme.primaryColor)));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  // Shrinks to fit the bar's height.
  row->addWidget(new BrandMark(std::min(spi(50), hi(45) - 6), this));
  row->addSpacing(wi(40));
  auto* powered = new QLabel("Powered By brelmPOS", this);
  powered->setObjectName("SecondaryScreenOrderFooterText");
  powered->setFont(KitStyle::font(theme, spi(20)));
  KitStyle::inkText(powered, QColor(Qt::white));
  row->addWidget(powered);
  const QString phone = FlavorUtils::getSupportPhone();
  if (!phone.isEmpty()) {
    row->addSpacing(wi(40));
    auto* number = new QLabel(phone, this);
    number->setObjectName("SecondaryScreenOrderFooterPhone");
    number->setFont(KitStyle::font(theme, spi(20)));
    KitStyle::inkText(number, QColor(Qt::white));
    row->addWidget(number);
  }
  row->addStretch(1);
}

SecondaryScreenOrderPage::SecondaryScreenOrderPage(const SecondaryScreenData& data, const AppTheme& theme, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SecondaryScreenOrderPage");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#SecondaryScreenOrderPage { background: white; }");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondaryScreenHeader(theme, this));

  auto* body = new QWidget(this);
  body->setObjectName("SecondaryScreenOrderPageBody");
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _preview = new SecondaryScreenOrderPreview(data, body);
  row->addWidget(_preview);
  auto* right = new QWidget(body);
  right->setObjectName("SecondaryScreenOrderPageAds");
  right->setAttribute(Qt::WA_StyledBackground);
  right->setStyleSheet("#SecondaryScreenOrderPageAds { background: white; }");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  if (!data.adImageUrls.isEmpty()) {
    _ads = new AdImages(data.adImageUrls.list(), right);
    rightColumn->addWidget(_ads);
  }
  row->addWidget(right, 1);
  column->addWidget(body, 1);

  column->addWidget(new SecondaryScreenOrderFooter(theme, this));
}

}  // namespace presentation
