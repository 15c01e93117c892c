/*
 * Places the children of a flexible box in lines, working from size texts. FlexSize turns a text
 * into pixels, FlexLayout::sizes() settles the size each item is held to, and arrange() breaks the
 * items into lines and gives one rectangle per item, in item order. FlexBox feeds arrange() from
 * both sizeHint() and resizeEvent(), so the size it asks for and the placement follow the same
 * rules.
 */
#include "ui/shared_widgets/flex_box.h"

#include <QResizeEvent>
#include <algorithm>

#include "extensions/string_extension.h"
#include "ui/runtime/screen_util.h"

QString toString(JustifyContent value) {
  // The names are indexed by the enum's value, so they must stay in the order of its declaration.
  static const char* names[] = {"start", "end", "center", "spaceBetween", "spaceAround", "spaceEvenly"};
  return QString("JustifyContent.") + names[int(value)];
}

QString toString(AlignItems value) {
  static const char* names[] = {"start", "end", "center"};
  return QString("AlignItems.") + names[int(value)];
}

namespace FlexSize {
namespace {
enum class Unit { percent, sp, w, plain };
Unit unitOf(const QString& text) {
  // The first match wins, and a text without a known unit, such as "12px", counts as plain.
  if (text.contains('%')) return Unit::percent;
  if (text.contains(".sp")) return Unit::sp;
  if (text.contains(".w")) return Unit::w;
  return Unit::plain;
}
double number(QString text, Unit unit) {
  // The unit goes together with its dot, so "30.sp" leaves "30" to be read.
  if (unit == Unit::sp) text.remove(".sp");
  if (unit == Unit::w) text.remove(".w");
  return StringExtension::toDouble(StringExtension::toNumericAndDecimal(text));
}
}  // namespace

double width(const std::optional<QString>& text, double available) {
  if (!text) return 0;
  const Unit unit = unitOf(*text);
  const double n = number(*text, unit);
  switch (unit) {
    case Unit::percent: return available * n / 100.0;
    case Unit::sp: return sp(n);
    case Unit::w: return w(n);
    case Unit::plain: return n;
  }
  return n;
}

std::optional<double> height(const std::optional<QString>& text, double available) {
  if (!text) return std::nullopt;
  const Unit unit = unitOf(*text);
  const double n = number(*text, unit);
  if (unit == Unit::percent) return available * n / 100.0;
  if (unit == Unit::sp) return sp(n);
  return n;  // ".w" and plain heights are not scaled
}
}  // namespace FlexSize

// Only the shrink items absorb the excess. In a width of 300, a fixed 200 and a flexible 200 give
// (300 - 200) / 200 = 0.5, so the flexible one is held to 100. Items of free width count as 0
// here, and spacing is left to spacingShare().
double FlexLayout::shrinkFactor(const QList<Item>& items, double W) const {
  if (wrap) return 1;
  double flexible = 0, fixed = 0;
  for (const Item& item : items) (item.shrink ? flexible : fixed) += FlexSize::width(item.width, W);
  // Fixed items alone wider than the line: the flexible ones go to zero
  // rather than to a negative width.
  if (flexible + fixed > W && flexible > 0) return std::max(0.0, (W - fixed) / flexible);
  return 1;
}

double FlexLayout::spacingShare(const QList<Item>& items) const {
  if (items.isEmpty() || (wrap && !items.isEmpty())) return 0;
  // n items have n - 1 gaps, and each item pays an equal part: three items with spacing 12 give up
  // 8 each, which makes the 24 of the two gaps.
  return spacing * double(items.size() - 1) / double(items.size());
}

QList<QSizeF> FlexLayout::sizes(const QList<Item>& items, QSizeF available) const {
  const double k = shrinkFactor(items, available.width());
  const double s = spacingShare(items);
  QList<QSizeF> out;
  for (const Item& item : items) {
    const double width = FlexSize::width(item.width, available.width());
    // A free width takes the content's and pays no spacing share. Two "50%" items in 300 with
    // spacing 10 are held to 150 - 5 = 145 each, and 145 + 10 + 145 fills the line again.
    const double held = width == 0 ? item.content.width() : std::max(0.0, width * (item.shrink ? k : 1) - s);
    const auto height = FlexSize::height(item.height, available.height());
    out << QSizeF(held, height ? *height : item.content.height());
  }
  return out;
}

namespace {
// Lead space and extra gap of a line with `free` space left over and n items.
std::pair<double, double> distribute(JustifyContent justify, double free, qsizetype n) {
  if (n == 0) return {0, 0};
  switch (justify) {
    case JustifyContent::start: return {0, 0};
    case JustifyContent::end: return {free, 0};
    case JustifyContent::center: return {free / 2, 0};
    case JustifyContent::spaceBetween: return {0, n > 1 ? std::max(0.0, free) / double(n - 1) : 0};
    case JustifyContent::spaceAround: {
      // With 60 free and three items the gap is 20 and the lead 10, so the ends get half a gap;
      // spaceEvenly would give 15 everywhere. These gaps come on top of the spacing.
      const double gap = std::max(0.0, free) / double(n);
      return {gap / 2, gap};
    }
    case JustifyContent::spaceEvenly: {
      const double gap = std::max(0.0, free) / double(n + 1);
      return {gap, gap};
    }
  }
  return {0, 0};
}

double across(AlignItems align, double lineHeight, double itemHeight) {
  if (align == AlignItems::end) return lineHeight - itemHeight;
  if (align == AlignItems::center) return (lineHeight - itemHeight) / 2;
  return 0;
}
}  // namespace

QList<QRectF> FlexLayout::arrange(const QList<Item>& items, QSizeF available) const {
  const QList<QSizeF> held = sizes(items, available);
  // Lines of item indexes.
  QList<QList<int>> lines{{}};
  double cursor = 0;
  for (int i = 0; i < held.size(); ++i) {
    const double need = (lines.last().isEmpty() ? 0 : spacing) + held[i].width();
    // An item breaks the line only when the line already holds one, so an item wider than the box
    // gets a line of its own. The tiny tolerance keeps rounding errors from breaking a line that
    // fits exactly.
    if (wrap && !lines.last().isEmpty() && cursor + need > available.width() + 1e-9) {
      lines << QList<int>{};
      cursor = 0;
      lines.last() << i;
      cursor = held[i].width();
      continue;
    }
    lines.last() << i;
    cursor += need;
  }
  QList<QRectF> out(held.size());
  QList<double> lineHeights;
  double total = 0;
  for (const auto& line : lines) {
    double hgt = 0;
    for (int i : line) hgt = std::max(hgt, held[i].height());
    lineHeights << hgt;
    total += hgt;
  }
  total += spacing * double(lines.size() - 1);
  auto [y, lineGap] = wrap ? distribute(justifyContent, available.height() - total, lines.size())
                           : std::pair<double, double>{0, 0};
  // Lines are spread vertically only when they wrap and fit the height. Otherwise they stack from
  // the top, since negative free space would push the first line above the box under center or
  // end.
  if (!wrap || available.height() <= 0 || available.height() < total) y = 0, lineGap = 0;
  for (int l = 0; l < lines.size(); ++l) {
    // Without items there is still one empty line, and the clamp keeps its gap count from being
    // -1.
    double used = spacing * double(std::max<qsizetype>(0, lines[l].size() - 1));
    for (int i : lines[l]) used += held[i].width();
    auto [x, gap] = distribute(justifyContent, available.width() - used, lines[l].size());
    for (int i : lines[l]) {
      // Items align within their line, whose height is its tallest item's, not within the whole
      // box.
      out[i] = QRectF(x, y + across(alignItems, lineHeights[l], held[i].height()), held[i].width(), held[i].height());
      x += held[i].width() + spacing + gap;
    }
    y += lineHeights[l] + spacing + lineGap;
  }
  return out;
}

FlexBoxItem::FlexBoxItem(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  setObjectName("FlexBoxItem");
  if (_o.child) _o.child->setParent(this);
}

QSize FlexBoxItem::sizeHint() const { return _o.child ? _o.child->sizeHint() : QSize(0, 0); }

void FlexBoxItem::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (_o.child) _o.child->setGeometry(rect());
}

FlexBox::FlexBox(QList<FlexBoxItem*> children, Options options, QWidget* parent)
    : QWidget(parent), _items(std::move(children)), _o(options) {
  setObjectName("FlexBox");
  for (FlexBoxItem* item : _items) item->setParent(this);
}

FlexLayout FlexBox::_layout() const { return {_o.wrap, _o.spacing, _o.justifyContent, _o.alignItems}; }

QList<FlexLayout::Item> FlexBox::_specs() const {
  QList<FlexLayout::Item> specs;
  for (FlexBoxItem* item : _items)
    specs << FlexLayout::Item{item->options().width, item->options().height, item->options().shrink,
                              QSizeF(item->sizeHint())};
  return specs;
}

QSize FlexBox::sizeHint() const {
  // Before the box has a width, 400 stands in so that percentages and wrapping have something to
  // work on.
  const QSizeF avail(width() > 0 ? width() : 400, height());
  QRectF bounds;
  for (const QRectF& r : _layout().arrange(_specs(), avail)) bounds |= r;
  return bounds.size().toSize();
}

void FlexBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QList<QRectF> rects = _layout().arrange(_specs(), QSizeF(event->size()));
  // toAlignedRect() rounds outward to whole pixels, so a fractional size is not cut short.
  for (int i = 0; i < _items.size(); ++i) _items[i]->setGeometry(rects[i].toAlignedRect());
}
