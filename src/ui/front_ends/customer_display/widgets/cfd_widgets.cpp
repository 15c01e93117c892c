/*
 * Builds and paints the parts of a customer-facing screen: an order column with its totals, a
 * banner for a paid order, a footer and a sliding picture carousel. The first three get their
 * contents in the constructor from the values passed in, and their paintEvent only lays the
 * background under the child widgets. The carousel keeps running state instead: a timer moves the
 * current index, an animation moves the slide fraction and finished downloads fill the picture
 * list. Its paintEvent draws from those three, so each change to them is followed by a repaint
 * request.
 */
#include "ui/front_ends/customer_display/widgets/cfd_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "ui/shared_widgets/order_detail_preview.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "ui/shared_widgets/left_right_text.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/math_utils.h"

namespace {

QColor _grey(const AppTheme& theme) { return AppTheme::color(theme.hintTextColor); }

QLabel* _label(const QString& text, const QFont& font, const QColor& color, QWidget* parent, const QString& key = {}) {
  auto* label = new QLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setFont(font);
  KitStyle::inkText(label, color);
  return label;
}

// A rule of 1 in the theme's hint grey.
QWidget* _line(const AppTheme& theme, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName("CFDLine");
  line->setFixedHeight(1);
  KitStyle::frame(line, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::hintText)});
  return line;
}

LeftRightText* _row(const QString& left, const QString& right, const QFont& font, const QColor& color, QWidget* parent) {
  const TextStyle style{.font = font, .color = color};
  return new LeftRightText(left, right, {.style = style, .padding = QMargins(0, hi(4), 0, hi(4))}, parent);
}

}  // namespace

// --- the order column ----------------------------------------------------------------------

CFDOrderPreviewWidget::TextSizes CFDOrderPreviewWidget::textSizes(std::optional<qint64> type) {
  // An empty type compares unequal to both numbers and so gets the default sizes, as does any
  // other value.
  if (type == 2) return {16, 18, 24, 16};
  if (type == 3) return {18, 24, 30, 20};
  return {14, 14, 20, 14};
}

// Lists the rows in the order they appear on screen. The amounts are taken from the order as
// stored; nothing is added up here. Subtotal and Total are always present, the four single charges
// only above 0, and list entries even when their amount is 0. An order with one discount, one tax,
// no tip and one payment gives Subtotal, discount, tax, Total, payment.
QList<CFDOrderPreviewWidget::TotalRow> CFDOrderPreviewWidget::totalRows(const Order& order) {
  const auto money = [](double amount) { return MathUtils::currencyFormat(amount); };
  QList<TotalRow> rows;
  rows.append({QStringLiteral("Subtotal"), money(order.subtotalAmount)});
  for (const auto& promotion : order.promotionList) rows.append({promotion.name, "-" + money(promotion.amount)});
  for (const auto& discount : order.discountList) rows.append({discount.name, "-" + money(discount.amount)});
  for (const auto& surcharge : order.surchargeList) rows.append({surcharge.name, money(surcharge.amount)});
  if (order.serviceChargeAmount > 0) rows.append({QStringLiteral("Service Charge"), money(order.serviceChargeAmount)});
  for (const auto& tax : order.taxList) rows.append({tax.getName(), money(tax.amount)});
  if (order.deliveryFee > 0) rows.append({QStringLiteral("Delivery Fee"), money(order.deliveryFee)});
  if (order.gratutityAmount > 0) rows.append({QStringLiteral("Gratuity"), money(order.gratutityAmount)});
  if (order.tipsAmount > 0) rows.append({QStringLiteral("Tips"), money(order.tipsAmount)});
  // The flag, not the name, selects the larger total style in the constructor, so a discount that
  // happens to be called "Total" still looks like a plain row.
  rows.append({QStringLiteral("Total"), money(order.totalAmount), true});
  for (const auto& payment : order.paymentList) rows.append({payment.getPaymentName(), money(payment.paidAmount)});
  return rows;
}

CFDOrderPreviewWidget::CFDOrderPreviewWidget(Order::Ptr order, const AppTheme& theme,
                                             std::optional<qint64> customerDisplayType, QWidget* parent)
    : QWidget(parent), _theme(theme) {
  setObjectName("CFDOrderPreviewWidget");
  setFixedWidth(std::max(wi(kWidth), 120));
  const TextSizes sizes = textSizes(customerDisplayType);
  const QColor primary = AppTheme::color(theme.primaryColor);
  const QColor text = AppTheme::color(theme.textColor);
  auto* column = new QVBoxLayout(this);
  // The extra 1 on the right keeps the child widgets off the pixel column where paintEvent draws
  // the dividing line.
  column->setContentsMargins(wi(16), hi(12), wi(16) + 1, hi(12));
  column->setSpacing(hi(6));

  auto* titles = new QHBoxLayout();
  titles->setSpacing(wi(8));
  const QFont titleFont = KitStyle::font(theme, spi(sizes.titles), QFont::DemiBold);
  auto* quantity = _label(QStringLiteral("Qty"), titleFont, primary, this, "CFDOrderPreviewQty");
  quantity->setFixedWidth(std::max(wi(kQuantityWidth), 20));
  titles->addWidget(quantity);
  titles->addWidget(_label(QStringLiteral("Item"), titleFont, primary, this, "CFDOrderPreviewItem"), 1);
  titles->addWidget(_label(QStringLiteral("Price"), titleFont, primary, this, "CFDOrderPreviewPrice"));
  column->addLayout(titles);
  column->addWidget(_line(theme, this));

  landscape::OrderDetailPreview::Options options;
  options.showOrderNote = false;
  options.highlightSentLines = false;
  options.showSendTime = false;
  options.fontSize = spi(sizes.lines);
  options.quantityColor = AppTheme::color(theme.primaryColorDark);
  auto* lines = new landscape::OrderDetailPreview(order, options, this);
  // The order lines are the only stretching item, so they absorb the spare height and the totals
  // stay at the bottom of the column.
  column->addWidget(lines, 1);

  column->addWidget(_line(theme, this));
  auto* totals = new QWidget(this);
  totals->setObjectName("CFDOrderPreviewTotals");
  auto* totalColumn = new QVBoxLayout(totals);
  totalColumn->setContentsMargins(0, 0, 0, 0);
  totalColumn->setSpacing(0);
  // Without an order the totals block stays in the layout but has no rows.
  if (order) {
    int index = 0;
    for (const TotalRow& row : totalRows(*order)) {
      const QFont font = row.isTotal ? KitStyle::font(theme, spi(sizes.total), QFont::DemiBold)
                                     : KitStyle::font(theme, spi(sizes.totals));
      auto* line = _row(row.name, row.money, font, row.isTotal ? primary : text, totals);
      // The index also counts the total row, so numbering skips a place there: Subtotal, one tax,
      // Total and one payment are named Row-0, Row-1, Total and Row-3 after the common prefix.
      line->setObjectName(row.isTotal ? QStringLiteral("CFDOrderPreviewTotal")
                                      : QStringLiteral("CFDOrderPreviewRow-%1").arg(index));
      totalColumn->addWidget(line);
      ++index;
    }
  }
  column->addWidget(totals);
}

// The fill covers the whole widget, so the edge line has to be drawn after it.
void CFDOrderPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), KitStyle::ink(_theme, KitStyle::Ink::cardFill));
  painter.fillRect(QRect(width() - 1, 0, 1, height()), _grey(_theme));
}

// --- the paid banner -----------------------------------------------------------------------

CFDOrderCompleteWidget::CFDOrderCompleteWidget(QString orderNumber, double total, double paid, QString paymentText,
                                               double change, const AppTheme& theme, QWidget* parent)
    : QWidget(parent), _veil(AppTheme::color(theme.paidVeilColor)) {
  setObjectName("CFDOrderCompleteWidget");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new QWidget(this);
  card->setObjectName("CFDOrderCompleteCard");
  KitStyle::frame(card, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::cardFill)});
  card->setFixedWidth(std::max(wi(kCardWidth), 200));
  // Centring keeps the card at its own size; the area around it shows the veil painted by
  // paintEvent.
  outer->addWidget(card, 0, Qt::AlignCenter);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, hi(16));
  column->setSpacing(0);
  auto* bar = new QLabel("#" + orderNumber, card);
  bar->setObjectName("CFDOrderCompleteNumber");
  bar->setAlignment(Qt::AlignCenter);
  bar->setFixedHeight(std::max(hi(kBarHeight), 24));
  KitStyle::frame(bar, {.textColour = KitStyle::inkOf(theme, KitStyle::Ink::onPrimary),
                        .fillColour = KitStyle::inkOf(theme, KitStyle::Ink::primary)});
  bar->setFont(KitStyle::font(theme, spi(20), QFont::DemiBold));
  column->addWidget(bar);
  auto* rows = new QVBoxLayout();
  rows->setContentsMargins(wi(24), hi(12), wi(24), 0);
  rows->setSpacing(0);
  const QColor text = AppTheme::color(theme.textColor);
  const QFont regular = KitStyle::font(theme, spi(18));
  // Rows that share one style and are each followed by a dashed line. Change is added after the
  // loop because it has a larger font, another colour and no line below it. An empty payment text
  // reads as "Free".
  const struct {
    const char* key;
    QString label;
    QString value;
  } lines[] = {{"CFDOrderCompleteTotal", QStringLiteral("Total"), MathUtils::currencyFormat(total)},
               {"CFDOrderCompletePaid", QStringLiteral("Paid"), MathUtils::currencyFormat(paid)},
               {"CFDOrderCompletePaymentType", QStringLiteral("Payment Type"),
                paymentText.isEmpty() ? QStringLiteral("Free") : paymentText}};
  for (const auto& line : lines) {
    auto* row = _row(line.label, line.value, regular, text, card);
    row->setObjectName(line.key);
    rows->addWidget(row);
    rows->addWidget(new DashedLine(2, {}, QMargins(0, hi(8), 0, hi(8)), card));
  }
  auto* changeRow = _row(QStringLiteral("Change"), MathUtils::currencyFormat(change),
                         KitStyle::font(theme, spi(24), QFont::DemiBold), AppTheme::color(theme.primaryColorDark), card);
  changeRow->setObjectName("CFDOrderCompleteChange");
  rows->addWidget(changeRow);
  column->addLayout(rows);
}

// Copies the figures out of the order, so the banner does not follow later changes to it. The
// parent owns the result; with a null parent the caller does.
CFDOrderCompleteWidget* CFDOrderCompleteWidget::forOrder(const Order& order, const AppTheme& theme, QWidget* parent) {
  return new CFDOrderCompleteWidget(order.getOrderNumber(), order.totalAmount, order.paidAmount,
                                    order.getPaymentString(), order.changeAmount, theme, parent);
}

// Children are painted after their parent, so the veil lies behind the card and not over it.
void CFDOrderCompleteWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), _veil);
}

// --- the footer ----------------------------------------------------------------------------

QPixmap CFDFooterWidget::brandMark(int size, qreal dpr) {
  const int stroke = 3;
  // Leaves room for the outline on both sides: a size of 24 gives a side of 30, which at a ratio
  // of 2 is an image of 60 by 60 device pixels.
  const int side = size + 2 * stroke;
  QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter has its own scope so that painting has ended before the image is converted to a
    // pixmap. The image itself keeps a ratio of 1 meanwhile, which is why the offsets below are
    // multiplied by dpr.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap outline = IconProvider::instance().glyph(AppIcons::brelmMark, size, Qt::white, dpr);
    // The white outline: the glyph laid round its place at the stroke's distance.
    for (int step = 0; step < 16; ++step) {
      // Sixteen steps of 22.5 degrees make a full circle. Before scaling, step 0 lands at (6, 3)
      // and step 8 at (0, 3), so the copies range from 0 to 6 on each axis and stay within the
      // two-stroke margin.
      const double angle = step * M_PI / 8;
      painter.drawImage(QPointF((stroke + stroke * std::cos(angle)) * dpr, (stroke + stroke * std::sin(angle)) * dpr),
                        outline.toImage());
    }
    const QPixmap fill = IconProvider::instance().glyph(AppIcons::brelmMark, size, AppTheme::color(kMarkFill), dpr);
    // Drawn last and in the middle, so the coloured mark covers the white copies except for the
    // ring that sticks out around it.
    painter.drawImage(QPointF(stroke * dpr, stroke * dpr), fill.toImage());
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  // Tells Qt that the pixels are already scaled; without it a mark made for a ratio of 2 would be
  // laid out at twice its size.
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

CFDFooterWidget::CFDFooterWidget(const AppTheme& theme, QWidget* parent) : QWidget(parent), _theme(theme) {
  setObjectName("CFDFooterWidget");
  setFixedHeight(std::max(hi(kHeight), 30));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // This stretch and its twin at the end keep the mark and both texts together in the middle of
  // the footer.
  row->addStretch(1);
  auto* mark = new QLabel(this);
  mark->setObjectName("CFDFooterMark");
  mark->setPixmap(brandMark(std::max(spi(kGlyphSize), 12), devicePixelRatioF()));
  row->addWidget(mark);
  row->addSpacing(wi(kGap));
  const QFont font = KitStyle::font(theme, spi(kFontSize));
  row->addWidget(_label(kPoweredBy, font, KitStyle::ink(theme, KitStyle::Ink::onPrimary), this, "CFDFooterPoweredBy"));
  row->addSpacing(wi(kGap));
  row->addWidget(_label(FlavorUtils::getSupportPhone(), font, KitStyle::ink(theme, KitStyle::Ink::onPrimary), this, "CFDFooterPhone"));
  row->addStretch(1);
}

void CFDFooterWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), AppTheme::color(_theme.primaryColor));
}

// --- the carousel --------------------------------------------------------------------------

AdImages::AdImages(QStringList addresses, const AppTheme& theme, QWidget* parent)
    : QWidget(parent), _addresses(std::move(addresses)), _theme(theme) {
  setObjectName("AdImages");
  // One empty slot per address, made before any download starts, keeps both lists on the same
  // index. Downloads may then finish in any order and still reach their own slot.
  for (qsizetype i = 0; i < _addresses.size(); ++i) _pictures.append(QPixmap());
  QPointer<AdImages> self(this);
  for (qsizetype i = 0; i < _addresses.size(); ++i) {
    const QUrl url(_addresses[i]);
    // A skipped address keeps its empty slot, so it still takes its turn in the carousel and has
    // its page mark.
    if (!url.isValid() || url.scheme().isEmpty()) continue;
    // The lambda captures nothing and takes all it needs as parameters, because those are copied
    // into the coroutine's frame. Captures would live in the lambda object, which is gone at the
    // end of this loop pass while the download may still be waiting.
    auto fetch = [](QPointer<AdImages> self, int index, QUrl url) -> QCoro::Task<> {
      const QImage image = co_await MenuItemImageManagerUtils::instance().getImage(url);
      // The widget may have been destroyed during the wait, so the guarded pointer is tested
      // before use. A failed download, seen as a null image, leaves the slot empty.
      if (self && !image.isNull()) self->setPicture(index, QPixmap::fromImage(image));
    };
    spawn(fetch(self, int(i), url), this);
  }
  // With fewer than two addresses there is nothing to slide to, so no timer is started.
  if (_addresses.size() >= 2) _timer = Clock::instance().repeating(kStayMs, this, [this] { _advance(); });
}

void AdImages::setPicture(int index, const QPixmap& picture) {
  if (index < 0 || index >= _pictures.size()) return;
  _pictures[index] = picture;
  update();
}

void AdImages::_advance() {
  if (_addresses.size() < 2) return;
  // From here on the index means the incoming picture; paintEvent works out the outgoing one from
  // it. With three addresses it runs 0, 1, 2, 0.
  _current = (_current + 1) % int(_addresses.size());
  auto* slide = new QVariantAnimation(this);
  slide->setDuration(kSlideMs);
  slide->setStartValue(0.0);
  slide->setEndValue(1.0);
  slide->setEasingCurve(QEasingCurve::OutCubic);
  connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    _slide = value.toDouble();
    update();
  });
  // The fraction is still 1 after the previous slide. Since the index has already moved, a repaint
  // with that old value would show the new picture in its final place before the slide began.
  _slide = 0;
  // Each turn creates its own animation, so it deletes itself when finished; otherwise they would
  // pile up as children until the widget goes.
  slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void AdImages::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillRect(rect(), KitStyle::ink(_theme, KitStyle::Ink::cardFill));
  const int n = int(_addresses.size());
  if (n == 0) return;
  const auto drawCover = [&](int index, int offset) {
    const QPixmap& picture = _pictures.value(index);
    // A picture that has not arrived leaves the card background visible in its place.
    if (picture.isNull()) return;
    // Scales the picture to cover the whole widget, keeping its shape and cutting the overflow
    // evenly. A 400 by 400 picture in an 800 by 400 widget becomes 800 by 800 and starts at a
    // height of -200.
    const QSizeF scaled = QSizeF(picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(offset + (width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter.save();
    // The clip limits the picture to its own shifted slot. Without it, a wide picture's overflow
    // would lie over its neighbour during a slide.
    painter.setClipRect(QRect(offset, 0, width(), height()).intersected(rect()));
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    painter.restore();
  };
  if (_slide < 1.0 && n >= 2) {
    const int shift = int(width() * _slide);
    // Adding n keeps the operand from going negative: with three pictures and index 0 the outgoing
    // one is 2. At a fraction of 0.25 and a width of 800 the old picture sits at -200 and the new
    // one at 600, edge to edge.
    drawCover((_current - 1 + n) % n, -shift);
    drawCover(_current, width() - shift);
  } else {
    drawCover(_current, 0);
  }
  // The page marks.
  const int mark = std::max(ri(kMarkSize), 4);
  const int inset = std::max(ri(kInset), 2);
  const QColor on = AppTheme::color(_theme.primaryColor);
  const QColor off(255, 255, 255, 200);
  painter.setPen(Qt::NoPen);
  // A single picture gets one rounded bar four marks wide instead of a row of dots.
  if (n == 1) {
    painter.setBrush(on);
    painter.drawRoundedRect(QRectF(width() / 2.0 - mark * 2, height() - inset - mark, mark * 4, mark), mark / 2.0,
                            mark / 2.0);
    return;
  }
  const int gap = mark;
  // Dots and gaps are equally wide: three dots of 8 span 40, so the first starts 20 left of the
  // centre and the next ones follow 16 apart.
  const int span = n * mark + (n - 1) * gap;
  for (int i = 0; i < n; ++i) {
    // The index changes when a slide starts, so the highlight moves at once and not when the new
    // picture has settled.
    painter.setBrush(i == _current ? on : off);
    painter.drawEllipse(QRectF(width() / 2.0 - span / 2.0 + i * (mark + gap), height() - inset - mark, mark, mark));
  }
}
