/*
 * Shows one order line in a bottom sheet, with its details above and the panel of operations
 * below. LineModal::open() selects the line, creates the sheet and waits for it to end. The sheet
 * keeps only the line's id and looks the line up in the current order on each build, so it shows
 * the present state and not the one it was opened with. A build replaces the whole content widget,
 * while the LineOperations object stays with the sheet and is handed to each new panel.
 * LineModalItemDetail turns the line into a name and a flat list of texts.
 */
#include "ui/front_ends/handheld/dialogs/line_modal/line_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/handheld/dialogs/line_modal/line_operations.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

// Zero and negative amounts give an empty string, so a modifier that costs nothing shows its name
// alone.
QString _amountPart(double amount) {
  return amount > 0 ? QStringLiteral(" (") + MathUtils::currencyFormat(amount) + QStringLiteral(")") : QString();
}

// A quantity of 1 is left out as understood; 3 gives " x3".
QString _quantityPart(qint64 quantity) { return quantity > 1 ? QStringLiteral(" x%1").arg(quantity) : QString(); }

QString _modifierLine(const OrderModifierDetail& m, qint64 language) {
  return ItemNameUtil::getModifierName(m.modifierItemID, language) + _amountPart(m.totalAmount) + _quantityPart(m.quantity);
}

// A white sheet with rounded top corners.
class SheetFace : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Only the top corners are rounded: each curve uses the box's corner as its control point, and
  // the path runs straight down to a square bottom edge. The area outside the curves is not
  // painted, so what lies behind shows through.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = r(25);
    QPainterPath path;
    const QRectF box = rect();
    path.moveTo(box.left(), box.bottom());
    path.lineTo(box.left(), box.top() + radius);
    path.quadTo(box.left(), box.top(), box.left() + radius, box.top());
    path.lineTo(box.right() - radius, box.top());
    path.quadTo(box.right(), box.top(), box.right(), box.top() + radius);
    path.lineTo(box.right(), box.bottom());
    path.closeSubpath();
    p.fillPath(path, KitStyle::ink(KitStyle::Ink::cardFill));
  }
};

// The line's quantity on a rounded square of the primary colour at half strength.
class QuantityBox : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // This painter lives in its own block so that it has ended before QLabel::paintEvent() opens
      // another one. Qt allows one active painter per widget, and the label's text would not be
      // drawn otherwise.
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      QColor fill = KitStyle::ink(KitStyle::Ink::primary);
      fill.setAlphaF(0.5);
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawRoundedRect(QRectF(rect()), r(7), r(7));
    }
    QLabel::paintEvent(event);
  }
};

}  // namespace

// --- the operation button ---

LineOperationButton::LineOperationButton(Options options, QWidget* parent) : QPushButton(parent), _o(std::move(options)) {
  setObjectName(_o.key);
  setText(_o.label);
  setCursor(Qt::PointingHandCursor);
  setFlat(true);
  setFocusPolicy(Qt::NoFocus);
  // A width of 0 or less in the options means the default, which fits two buttons side by side.
  setFixedSize(_o.width > 0 ? _o.width : defaultWidth(), hi(50));
  // The colours are looked up in paintEvent() and not stored, so a repaint is all a theme change
  // needs.
  ScreenWatch::onTheme(this, [this] { update(); });
}

int LineOperationButton::defaultWidth() {
  // Half of what remains after both edge margins and the gap of 8 between two buttons. With a
  // screen 400 wide, an edge of 12 and a scale of 1, that is (400 - 24 - 8) / 2 = 184.
  return int((ScreenUtil::screenWidth() - 2 * w(LineModal::edgeDistance()) - w(8)) / 2);
}

LineOperationButton::Colors LineOperationButton::colorsOf(Look look) {
  const AppTheme theme = ThemeScope::current();
  auto faint = [](QColor c) {
    c.setAlphaF(0.3);
    return c;
  };
  switch (look) {
    case Look::red: {
      const QColor red = KitStyle::ink(theme, KitStyle::Ink::danger);
      return {faint(red), red, red};
    }
    case Look::primary: {
      const QColor primary = KitStyle::ink(theme, KitStyle::Ink::primary);
      return {faint(primary), primary, primary};
    }
    // Grey leaves the switch for the return below, which also serves any value the cases do not
    // name.
    case Look::grey:
      break;
  }
  return {faint(KitStyle::ink(theme, KitStyle::Ink::mutedText)), KitStyle::ink(theme, KitStyle::Ink::outline),
          KitStyle::ink(theme, KitStyle::Ink::selection)};
}

// Replaces QPushButton's own drawing completely, so the icon and caption come from _o, and the
// base class adds no pressed, focused or disabled look.
void LineOperationButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Colors c = colorsOf(_o.look);
  // A pen 1 wide is centred on the outline. Moving the box in by half a pixel keeps the whole
  // stroke inside the widget, where its outer half would otherwise be cut off.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(c.border, 1));
  p.setBrush(c.fill);
  p.drawRoundedRect(box, r(12), r(12));
  // Icon and caption side by side, centred together.
  const QSize iconSize(wi(25), hi(30));
  // A glyph takes one size, so it gets the shorter side of the icon area; an SVG gets the full
  // area. A path in the options wins over the glyph.
  const QPixmap icon = _o.iconPath.isEmpty()
                           ? IconProvider::instance().glyph(_o.glyph, std::min(iconSize.width(), iconSize.height()), c.text,
                                                            devicePixelRatioF())
                           : IconProvider::svg(_o.iconPath, iconSize, c.text, devicePixelRatioF());
  const QFont font = KitStyle::boldFont(ThemeScope::current(), spi(12));
  const int textWidth = QFontMetrics(font).horizontalAdvance(_o.label);
  const int gap = wi(8);
  const int total = iconSize.width() + gap + textWidth;
  // With a width of 180, an icon of 25, a gap of 8 and a text of 60, the content is 93 wide and
  // starts at 43. When the caption is too long, the start stays at 0, so the icon remains visible
  // and the text is cut on the right.
  int x = std::max(0, (width() - total) / 2);
  // A pixmap's size is in device pixels, while the painter works in logical ones: 50 pixels at a
  // ratio of 2 take up 25. Without the division the icon would be off centre on dense screens.
  const QSizeF drawn = QSizeF(icon.size()) / icon.devicePixelRatio();
  p.drawPixmap(QPointF(x + (iconSize.width() - drawn.width()) / 2, (height() - drawn.height()) / 2), icon);
  x += iconSize.width() + gap;
  p.setFont(font);
  p.setPen(c.text);
  p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, _o.label);
}

// --- the line's view ---

QString LineModalItemDetail::lineName(const OrderDetail& line, qint64 languageId) {
  QString name = ItemNameUtil::getItemName(line.menuItemID, languageId);
  // Both fields must be set, but the text comes from the id, looked up in the requested language,
  // and not from the stored variantName.
  if (line.variantName && line.variantID)
    name += QStringLiteral(" (") + ItemNameUtil::getVariantName(*line.variantID, languageId) + QStringLiteral(")");
  return name;
}

// The order of the appends is the order on screen: to go, note, modifiers, special requests, combo
// items each followed by its own modifiers, then discounts and promotions. The flag is true for
// those last two only and selects the danger colour in the constructor below.
QList<LineSubItem> LineModalItemDetail::subItems(const OrderDetail& line, qint64 languageId) {
  QList<LineSubItem> out;
  if (line.orderType == QStringLiteral("to go")) out.append({i18n(QStringLiteral("togo")), false});
  const QString note = line.getNoteString();
  if (!note.isEmpty()) out.append({i18n(QStringLiteral("note")) + QStringLiteral(": ") + note, false});
  for (const OrderModifierDetail& m : line.modifierList) out.append({_modifierLine(m, languageId), false});
  // A request without a total counts as 0, for which _amountPart() adds nothing.
  for (const OrderSpecialRequest& s : line.specialRequestList)
    out.append({ItemNameUtil::getPrefixName(s.prefix, languageId) + QStringLiteral(" ") +
                    ItemNameUtil::getModifierName(s.requestID, languageId) + _amountPart(s.totalAmount.value_or(0)) +
                    _quantityPart(s.quantity),
                false});
  for (const OrderComboDetail& c : line.comboDetailsList) {
    out.append({ItemNameUtil::getItemName(c.menuItemID, languageId) + _amountPart(c.subtotalAmount) + _quantityPart(c.quantity),
                false});
    for (const OrderModifierDetail& m : c.modifierList) out.append({_modifierLine(m, languageId), false});
  }
  // The minus sign is part of the text, in front of the formatted amount, so the amount itself is
  // expected to be positive.
  for (const OrderDiscount& d : line.discountList)
    out.append({d.name + QStringLiteral(": -") + MathUtils::currencyFormat(d.amount), true});
  for (const OrderPromotionDetail& d : line.promotionList)
    out.append({d.name + QStringLiteral(": -") + MathUtils::currencyFormat(d.amount), true});
  return out;
}

// The line is read here and not kept; a change reaches the screen because LineModal::build() makes
// a new widget.
LineModalItemDetail::LineModalItemDetail(const OrderDetail& line, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TakingOrderPageItemModalItemDetail"));
  const qint64 language = LanguageCode::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(10));

  auto* quantity = new QuantityBox(QString::number(line.quantity), this);
  quantity->setObjectName(QStringLiteral("TakingOrderPageItemModalQuantity"));
  // Adding 0.5 before the cut rounds to the nearest pixel: 27.6 becomes 28 and not 27.
  const int side = int(r(ResponsiveUtils::getHandposOrderDetailQuantitySize()) + 0.5);
  quantity->setFixedSize(side, side);
  quantity->setAlignment(Qt::AlignCenter);
  quantity->setFont(KitStyle::boldFont(ThemeScope::current(), spi(ResponsiveUtils::getHandposOrderDetailQuantityFontSize())));
  KitStyle::inkText(quantity, KitStyle::Ink::primary);
  row->addWidget(quantity, 0, Qt::AlignTop);

  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(hi(4));
  auto* name = new QLabel(lineName(line, language), this);
  name->setObjectName(QStringLiteral("TakingOrderPageItemModalName"));
  name->setWordWrap(true);
  name->setFont(KitStyle::font(ThemeScope::current(), spi(13), QFont::Black));
  KitStyle::inkText(name, KitStyle::Ink::primaryDark);
  right->addWidget(name);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("TakingOrderPageItemModalSubItems"));
  // The list is fitted to the width of the viewport, which lets the labels wrap; with the
  // horizontal bar off, a wider list could not be scrolled sideways.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(2));
  int i = 0;
  for (const LineSubItem& sub : subItems(line, language)) {
    auto* text = new QLabel(sub.text, list);
    // The number counts through all kinds of sub items together, so a label's object name depends
    // on what comes before it in the list.
    text->setObjectName(QStringLiteral("OrderDetailCardSubItem%1").arg(i++));
    text->setWordWrap(true);
    text->setFont(KitStyle::font(ThemeScope::current(), spi(12), ResponsiveUtils::getHandposOrderDetailCardSubItemFontWeight()));
    KitStyle::inkText(text, sub.reduction ? KitStyle::Ink::danger : KitStyle::Ink::secondaryText);
    column->addWidget(text);
  }
  // Takes up the spare height, so that a short list stays at the top and is not spread out.
  column->addStretch(1);
  // QScrollArea needs the widget's layout in place before this call, and owns the widget
  // afterwards.
  scroll->setWidget(list);
  KitStyle::clearScroll(scroll);
  right->addWidget(scroll, 1);
  row->addLayout(right, 1);
  // A fixed height, so that the panel below keeps its place.
  setFixedHeight(std::max(hi(60), int(ScreenUtil::screenHeight() * 0.7 - h(329))));
}

// --- the sheet ---

double LineModal::edgeDistance() { return ResponsiveUtils::getHandposTakingOrderPageModalPadding(); }

LineModal::LineModal(QString orderDetailId, qint64 seat, QWidget* parent)
    : PageBase(parent), _orderDetailId(std::move(orderDetailId)), _seat(seat) {
  setObjectName(QStringLiteral("TakingOrderPageItemModal"));
  auto* face = new SheetFace(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(face);
  _column = new QVBoxLayout(face);
  const int edge = wi(edgeDistance());
  _column->setContentsMargins(edge, hi(edgeDistance()), edge, 0);
  _column->setSpacing(hi(8));
  // The detail widget computes its own height from the same 0.7, so the two must change together.
  // At a scale of 1, a screen 800 high gives a sheet of 560 and a detail of 560 - 329 = 231; at
  // 500 the difference is only 21 and the minimum of 60 applies.
  setFixedHeight(int(ScreenUtil::screenHeight() * 0.7));
  // The operations outlive every build of the panel: a request under way keeps its owner.
  _operations = new LineOperations(this);
  // build() uses _column and _operations, so both are set before this call. The names are those of
  // the order and the language, the two sources the content is made from.
  shows({TakingOrder::providerName, LanguageCode::providerName});
}

// Gives null when there is no holder, no order or no line with the id, for example after the line
// was removed. The id is optional, and a detail without one matches no text, not even an empty
// one.
OrderDetail::Ptr LineModal::line() const {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder ? holder->state() : nullptr;
  if (!order) return nullptr;
  for (const OrderDetail::Ptr& d : order->detailList())
    if (d && d->id == _orderDetailId) return d;
  return nullptr;
}

void LineModal::build() {
  // Deleting the old content also takes it out of _column, so contents do not pile up. The
  // operations object is a child of the sheet and not of the content, so it survives.
  if (_content) delete _content;
  _content = new QWidget(this);
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(8));
  if (const OrderDetail::Ptr found = line()) {
    column->addWidget(new LineModalItemDetail(*found, _content));
    // The detail has a fixed height, and the stretch of 1 gives the panel all the rest.
    column->addWidget(new LineOperationsPanel(_operations, *found, _content),
                      1);
  } else {
    // Without the line the sheet stays open and blank; build() does not close it.
    column->addStretch(1);
  }
  _column->addWidget(_content, 1);
}

void LineModal::close() {
  // Names this sheet's own route instead of popping the top one, which could belong to a dialog
  // opened over it. Outside a navigator the call does nothing.
  Route* route = Navigator::routeOf(this);
  if (route && route->navigator()) route->navigator()->removeRoute(route);
}

void LineModal::selectLine(qint64 seat, const OrderDetail::Ptr& line) {
  if (!line) return;
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *line));
  // The reference is weak, so the selection does not keep a line alive that the order has since
  // replaced or dropped.
  selection->upsertReference(line->id.value_or(QString()), std::weak_ptr<const void>(line));
}

// The line is held by value, which keeps it alive for the whole wait even if the order changes. A
// null line, or a context without a root navigator, ends the call before the selection is touched.
QCoro::Task<> LineModal::open(QWidget* context, OrderDetail::Ptr line, qint64 seat) {
  QPointer<Navigator> nav(context ? Navigator::rootOf(context) : nullptr);
  if (!nav || !line) co_return;
  // The selection is made first, so anything the sheet reads from it while being built already
  // concerns this line.
  selectLine(seat, line);
  auto* modal = new LineModal(line->id.value_or(QString()), seat);
  const DialogOptions options =
      DialogOptions().dismissible(true).barrier(Qt::transparent).named(QStringLiteral("TakingOrderPageItemModal"));
  // No member or widget is used after the wait, so no check for a destroyed object is needed here.
  co_await nav->showBottomSheet(modal, options);
}

}  // namespace handpos
