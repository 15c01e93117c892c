/*
 * Flattens an order into a list of plain rows and then draws one widget per row in a scroll area.
 * The first stage walks seats, lines and their extras and settles text, indent, money, size and
 * flags; the second only turns those values into labels and colours. Each build starts again from
 * the order and replaces the whole column, so no widget is updated in place. What a row says is
 * therefore decided in the row helpers, and how it looks in _build().
 */
#include "ui/shared_widgets/order_detail_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace {

using PreviewRow = OrderDetailPreview::Row;
using PreviewKind = OrderDetailPreview::RowKind;

// The indent of a nesting level of options.
int _previewLevelIndent(int level) { return 36 + 12 * level; }

// One given size overrides all three: 20 makes every row 20. With none given, main rows take 16,
// combo rows 15, and the rest carry 0, which _previewLabel turns into 14.
struct PreviewSizes {
  int main, combo, sub;  // sub 0: the text style's default
  explicit PreviewSizes(std::optional<int> given)
      : main(given.value_or(16)), combo(given.value_or(15)), sub(given.value_or(0)) {}
};

void _previewModifier(QList<PreviewRow>& rows, int level, const OrderModifierDetail& modifier, int size, bool sent) {
  // Level 1 gives 36 + 12 = 48 and level 2 gives 60, so options of a combo item stand one step
  // deeper than those of the line.
  const int indent = _previewLevelIndent(level);
  rows.append({.kind = PreviewKind::modifier, .indent = indent, .text = modifier.getDetailString(), .sent = sent,
               .fontSize = size});
  // A price alone is enough for a note row, even when the note text is absent or empty.
  if (!modifier.note.value_or(QString()).isEmpty() || modifier.notePrice > 0)
    rows.append({.kind = PreviewKind::modifierNote, .indent = indent, .text = "Note: " + modifier.getNoteString(),
                 .sent = sent, .fontSize = size});
  // Requests belong to the modifier and go one level below it: under a modifier at 48 they stand
  // at 60.
  for (const OrderModifierSpecialRequest& request : modifier.specialRequestList)
    rows.append({.kind = PreviewKind::request, .indent = _previewLevelIndent(level + 1),
                 .text = "- " + request.getDetailString(), .sent = sent, .fontSize = size});
}

void _previewRequest(QList<PreviewRow>& rows, int level, const OrderSpecialRequest& request, int size, bool sent) {
  rows.append({.kind = PreviewKind::request, .indent = _previewLevelIndent(level),
               .text = "- " + request.getDetailString(), .sent = sent, .fontSize = size});
}

// Appends the line's main row first and then its extras; the order of the appends is the order on
// screen. Every row gets the same sent flag, so the grey covers the whole block and not just the
// main row.
void _previewLine(QList<PreviewRow>& rows, const Order& order, const OrderDetail& line,
                  const OrderDetailPreview::Options& options, const PreviewSizes& sizes) {
  // A break line yields a bare separator row; nothing else the line may carry is shown.
  if (line.breakLine) {
    rows.append({.kind = PreviewKind::breakLine});
    return;
  }
  // Needs both the option and the exact status "sent"; a line without a status counts as not sent.
  const bool sent = options.highlightSentLines && line.sendStatus.value_or(QString()) == QLatin1String("sent");
  // A line on membership price shows its original price, or 0 when that is absent, in place of the
  // subtotal.
  const double price = line.usingMembershipPrice ? line.originalPrice.value_or(0) : line.subtotalAmount;
  rows.append({.kind = PreviewKind::line,
               .quantity = QString::number(line.quantity),
               .text = line.getName(std::nullopt, order.orderType),
               .money = MathUtils::currencyFormat(price),
               .sent = sent,
               .fontSize = sizes.main});
  // The fixed indent of 36 equals kQuantityWidth + kQuantityGap (24 + 12), which puts the note
  // flush with the line's name. Changing either constant calls for changing this indent too.
  if (const QString note = line.getNoteString(); !note.isEmpty())
    rows.append({.kind = PreviewKind::note, .indent = 36, .text = note, .sent = sent, .fontSize = sizes.main});
  if (options.showSendTime) {
    if (const QString delay = line.GetDelaySendString(); !delay.isEmpty())
      rows.append({.kind = PreviewKind::delaySend, .indent = 36, .text = delay, .red = true, .sent = sent,
                   .fontSize = sizes.main});
  }
  for (const OrderSpecialRequest& request : line.specialRequestList) _previewRequest(rows, 1, request, sizes.sub, sent);
  // Each combo item is followed at once by its own note, requests and modifiers, before the next
  // item, since the rows have no other link to their parent than their position.
  for (const OrderComboDetail& combo : line.comboDetailsList) {
    rows.append({.kind = PreviewKind::combo, .indent = 48, .text = combo.getDetailString(), .sent = sent,
                 .fontSize = sizes.combo});
    // A note price alone gives no note row here, unlike a modifier's.
    if (!combo.note.value_or(QString()).isEmpty())
      rows.append({.kind = PreviewKind::comboNote, .indent = 48, .text = i18n("note") + ": " + combo.getNoteString(),
                   .sent = sent, .fontSize = sizes.combo});
    for (const OrderSpecialRequest& request : combo.specialRequestList) _previewRequest(rows, 2, request, sizes.sub, sent);
    for (const OrderModifierDetail& modifier : combo.modifierList) _previewModifier(rows, 2, modifier, sizes.sub, sent);
  }
  for (const OrderModifierDetail& modifier : line.modifierList) _previewModifier(rows, 1, modifier, sizes.sub, sent);
  // The minus sign is text put before the formatted amount of promotions and discounts. Surcharges
  // share the adjustment colour but get no sign.
  for (const OrderPromotionDetail& promotion : line.promotionList)
    rows.append({.kind = PreviewKind::promotion, .indent = 36, .text = "*Promo* " + promotion.name,
                 .money = "-" + MathUtils::currencyFormat(promotion.amount), .red = true, .sent = sent,
                 .fontSize = sizes.sub});
  for (const OrderDiscount& discount : line.discountList)
    rows.append({.kind = PreviewKind::discount, .indent = 36, .text = discount.name,
                 .money = "-" + MathUtils::currencyFormat(discount.amount), .red = true, .sent = sent,
                 .fontSize = sizes.sub});
  for (const OrderSurcharge& surcharge : line.surchargeList)
    rows.append({.kind = PreviewKind::surcharge, .indent = 36, .text = surcharge.name,
                 .money = MathUtils::currencyFormat(surcharge.amount), .red = true, .sent = sent,
                 .fontSize = sizes.sub});
}

// A size of 0 or less falls back to the default, which is how the 0 in a Row takes effect.
QLabel* _previewLabel(QWidget* parent, const QString& text, int size, int weight, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::font(ThemeScope::current(), size > 0 ? size : OrderDetailPreview::kDefaultFontSize, weight));
  label->setAlignment(align);
  return label;
}

}  // namespace

QList<OrderDetailPreview::Row> OrderDetailPreview::rowsOf(const Order& order, const Options& options) {
  QList<Row> rows;
  const PreviewSizes sizes(options.fontSize);
  // With a single seat the heading is left out. With two or more, a seat without lines still gets
  // its heading.
  const bool headings = order.seatList.size() > 1;
  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    if (headings) rows.append({.kind = RowKind::seatHeading, .text = seat->toString(), .fontSize = sizes.main});
    for (const OrderDetail::Ptr& line : seat->detailsList)
      if (line) _previewLine(rows, order, *line, options, sizes);
  }
  if (options.showOrderNote && !order.note.isEmpty())
    rows.append({.kind = RowKind::orderNote, .text = order.note, .fontSize = sizes.main});
  return rows;
}

// The watch is set up before the first build and has both its callbacks rebuild everything: the
// rows hold translated words, and the labels hold fonts and colours worked out from the theme at
// build time.
OrderDetailPreview::OrderDetailPreview(Order::Ptr order, Options options, QWidget* parent)
    : QScrollArea(parent), _order(std::move(order)), _options(options) {
  setObjectName("OrderDetailPreview");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  ScreenWatch::follow(this, {.language = true, .scale = false}, [this] { _build(); }, [this] { _build(); });
  _build();
}

void OrderDetailPreview::_build() {
  // A null order gives no rows, leaving an empty column.
  _rows = _order ? rowsOf(*_order, _options) : QList<Row>{};
  // setWidget below deletes the column of the last build.
  _column = new QWidget(this);
  _column->setObjectName("OrderDetailPreviewColumn");
  KitStyle::frame(_column, {.fill = KitStyle::Ink::cardFill});
  auto* column = new QVBoxLayout(_column);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(0);
  const AppTheme theme = ThemeScope::current();
  const QColor text = KitStyle::ink(theme, KitStyle::Ink::text);
  for (int i = 0; i < _rows.size(); ++i) {
    const Row& row = _rows[i];
    // The number is the index into rows(), so a widget can be matched to its row: row 3 has its
    // text in "OrderDetailPreviewRow3Text". Break lines use up an index as well.
    const QString key = QString("OrderDetailPreviewRow%1").arg(i);
    if (row.kind == RowKind::breakLine) {
      auto* bar = new QWidget(_column);
      bar->setObjectName(key);
      bar->setFixedHeight(2);
      KitStyle::frame(bar, {.fill = KitStyle::Ink::strongText});
      column->addSpacing(4);
      column->addWidget(bar);
      column->addSpacing(4);
      continue;
    }
    auto* line = new QWidget(_column);
    line->setObjectName(key);
    // A line already sent is drawn on grey.
    KitStyle::frame(line, {.fill = row.sent ? std::optional(KitStyle::Ink::sentLineFill) : std::nullopt});
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    // Red wins over the order note's primary colour, and other rows take the text colour.
    const QColor ink = row.red ? KitStyle::ink(theme, KitStyle::Ink::adjustmentMark)
                       : row.kind == RowKind::orderNote ? KitStyle::ink(theme, KitStyle::Ink::primary)
                                                        : text;
    const auto paint = [](QLabel* label, const QColor& color) { KitStyle::inkText(label, color); };
    if (row.kind == RowKind::seatHeading) {
      auto* heading = _previewLabel(line, row.text, row.fontSize, QFont::DemiBold, Qt::AlignCenter);
      heading->setObjectName(key + "Text");
      paint(heading, ink);
      layout->addWidget(heading, 1);
    } else {
      const int weight = row.kind == RowKind::line ? QFont::Medium : QFont::Normal;
      if (row.kind == RowKind::line) {
        auto* quantity = _previewLabel(line, row.quantity, row.fontSize, weight, Qt::AlignCenter);
        quantity->setObjectName(key + "Quantity");
        quantity->setFixedWidth(kQuantityWidth);
        // The quantity has its own optional colour and does not follow the row's ink.
        paint(quantity, _options.quantityColor.value_or(text));
        layout->addWidget(quantity);
        // Only main rows have a quantity column; others get their indent instead, and an order
        // note, with indent 0, starts at the left margin.
        layout->addSpacing(kQuantityGap);
      } else if (row.indent > 0) {
        layout->addSpacing(row.indent);
      }
      auto* name = _previewLabel(line, row.text, row.fontSize, weight, Qt::AlignLeft | Qt::AlignVCenter);
      name->setObjectName(key + "Text");
      name->setWordWrap(true);
      paint(name, ink);
      layout->addWidget(name, 1);
      // Added even when the row has no money, so names wrap at the same right edge in every row
      // but seat headings.
      auto* money = _previewLabel(line, row.money, row.fontSize, weight, Qt::AlignRight | Qt::AlignVCenter);
      money->setObjectName(key + "Money");
      money->setFixedWidth(kMoneyWidth);
      paint(money, ink);
      layout->addWidget(money);
    }
    column->addWidget(line);
  }
  // Takes up the spare height, keeping a short order at the top instead of spreading its rows.
  column->addStretch(1);
  // Comes last because QScrollArea expects the widget's layout to be in place by then; the scroll
  // area also takes ownership of the column.
  setWidget(_column);
}

