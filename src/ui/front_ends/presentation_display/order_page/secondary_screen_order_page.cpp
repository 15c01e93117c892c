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
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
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
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::primary)});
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
  KitStyle::inkText(powered, KitStyle::ink(theme, KitStyle::Ink::onPrimary));
  row->addWidget(powered);
  const QString phone = FlavorUtils::getSupportPhone();
  if (!phone.isEmpty()) {
    row->addSpacing(wi(40));
    auto* number = new QLabel(phone, this);
    number->setObjectName("SecondaryScreenOrderFooterPhone");
    number->setFont(KitStyle::font(theme, spi(20)));
    KitStyle::inkText(number, KitStyle::ink(theme, KitStyle::Ink::onPrimary));
    row->addWidget(number);
  }
  row->addStretch(1);
}

SecondaryScreenOrderPage::SecondaryScreenOrderPage(const SecondaryScreenData& data, const AppTheme& theme, QWidget* parent)
    : PageBase(parent), _data(data), _theme(theme) {
  setObjectName("SecondaryScreenOrderPage");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!_data.adImageUrls.isEmpty()) {
    _ads = new AdImages(_data.adImageUrls.list(), this);
    _ads->hide();
  }
  shows({});
}

void SecondaryScreenOrderPage::build() {
  KitStyle::cardFill(this);
  // The images keep what they loaded: they step out of the old content before it goes.
  if (_ads) _ads->setParent(this);
  delete _content;
  _content = new QWidget(this);
  _content->setObjectName("SecondaryScreenOrderPageContent");
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondaryScreenHeader(_theme, _content));

  auto* body = new QWidget(_content);
  body->setObjectName("SecondaryScreenOrderPageBody");
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _preview = new SecondaryScreenOrderPreview(_data, body);
  row->addWidget(_preview);
  auto* right = new QWidget(body);
  right->setObjectName("SecondaryScreenOrderPageAds");
  KitStyle::cardFill(right);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  if (_ads) {
    rightColumn->addWidget(_ads);
    _ads->show();
  }
  row->addWidget(right, 1);
  column->addWidget(body, 1);

  column->addWidget(new SecondaryScreenOrderFooter(_theme, _content));
  layout()->addWidget(_content);
}

void SecondaryScreenOrderPage::restyle() {
  // The page was drawn in the theme it was given; a change of theme is drawn in the new one.
  _theme = ThemeScope::current();
  build();
}

}  // namespace presentation
