#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_calculation.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "utils/math_utils.h"

namespace presentation {

namespace {

constexpr int kQuantityWidth = 70;
constexpr int kItemWidth = 350;
constexpr int kColumnWidth = 560;
constexpr int kIndent = 12;

QLabel* _text(const QString& text, const QFont& font, const QColor& color, QWidget* parent, const char* name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  label->setWordWrap(true);
  KitStyle::inkText(label, color);
  return label;
}

QVBoxLayout* _column(QWidget* widget, int level) {
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(wi(kIndent * level), 0, 0, 0);
  column->setSpacing(0);
  widget->setFixedWidth(wi(kItemWidth));
  return column;
}

// A red row under the item column (the theme's alert colour): the name, then the amount taken off.
void _redRow(QWidget* row, const QString& name, double amount, const AppTheme& theme) {
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  const QFont font = KitStyle::font(theme, spi(20));
  const QColor red = KitStyle::ink(theme, KitStyle::Ink::alert);
  line->addWidget(_text(name, font, red, row, "SecondaryScreenOrderPreviewReductionName"), 1);
  auto* amountLabel = _text("-" + MathUtils::currencyFormat(amount), font, red, row,
                            "SecondaryScreenOrderPreviewReductionAmount");
  amountLabel->setWordWrap(false);
  amountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(amountLabel);
  row->setFixedWidth(wi(kItemWidth));
}

}  // namespace

SecondaryScreenOrderPreviewSpecialRequest::SecondaryScreenOrderPreviewSpecialRequest(const QString& displayName, int level,
                                                                                     const AppTheme& theme, QWidget* parent)
    : QWidget(parent), _level(level) {
  setObjectName("SecondaryScreenOrderPreviewSpecialRequest");
  auto* column = _column(this, level);
  column->addWidget(_text(displayName, KitStyle::font(theme, spi(23)), AppTheme::color(theme.textColor), this,
                          "SecondaryScreenOrderPreviewSpecialRequestName"));
}

SecondaryScreenOrderPreviewModifier::SecondaryScreenOrderPreviewModifier(const OrderModifierDetail& modifier, int level,
                                                                         const AppTheme& theme, QWidget* parent)
    : QWidget(parent), _level(level) {
  setObjectName("SecondaryScreenOrderPreviewModifier");
  auto* column = _column(this, level);
  column->addWidget(_text(modifier.displayName.value_or(QString()), KitStyle::font(theme, spi(23)),
                          AppTheme::color(theme.textColor), this, "SecondaryScreenOrderPreviewModifierName"));
  // Its own requests one level deeper, drawn from the modifier's own left edge.
  for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
    auto* entry = new SecondaryScreenOrderPreviewSpecialRequest(request.displayName.value_or(QString()), level + 1, theme, this);
    entry->setFixedWidth(wi(kItemWidth - kIndent * level));
    entry->layout()->setContentsMargins(wi(kIndent), 0, 0, 0);
    column->addWidget(entry);
  }
  setFixedWidth(wi(kItemWidth));
}

SecondaryScreenOrderPreviewCombo::SecondaryScreenOrderPreviewCombo(const OrderComboDetail& combo, const AppTheme& theme,
                                                                   QWidget* parent)
    : QWidget(parent) {
  setObjectName("SecondaryScreenOrderPreviewCombo");
  auto* column = _column(this, 0);
  column->addWidget(_text(combo.displayName.value_or(QString()), KitStyle::font(theme, spi(23)),
                          AppTheme::color(theme.textColor), this, "SecondaryScreenOrderPreviewComboName"));
  QList<OrderModifierDetail> modifiers = combo.modifierList.list();
  std::stable_sort(modifiers.begin(), modifiers.end(), [](const OrderModifierDetail& a, const OrderModifierDetail& b) {
    return a.orderIndex.value_or(0) < b.orderIndex.value_or(0);
  });
  for (const OrderModifierDetail& modifier : modifiers)
    column->addWidget(new SecondaryScreenOrderPreviewModifier(modifier, 1, theme, this));
  for (const OrderSpecialRequest& request : combo.specialRequestList)
    column->addWidget(new SecondaryScreenOrderPreviewSpecialRequest(request.displayName.value_or(QString()), 1, theme, this));
}

SecondaryScreenOrderPreviewDiscount::SecondaryScreenOrderPreviewDiscount(const OrderDiscount& discount, const AppTheme& theme,
                                                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName("SecondaryScreenOrderPreviewDiscount");
  _redRow(this, discount.name, discount.amount, theme);
}

SecondaryScreenOrderPreviewPromotion::SecondaryScreenOrderPreviewPromotion(const OrderPromotionDetail& promotion,
                                                                           const AppTheme& theme, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SecondaryScreenOrderPreviewPromotion");
  _redRow(this, "*Promo* " + promotion.name, promotion.amount, theme);
}

// --- SecondaryScreenOrderPreviewContent ---

double SecondaryScreenOrderPreviewContent::shownPrice(const OrderDetail& line) {
  if (line.usingMembershipPrice) return line.originalPrice.value_or(0);
  return line.subtotalAmount;
}

QString SecondaryScreenOrderPreviewContent::noteText(const OrderDetail& line) {
  if (!line.note || line.note->isEmpty()) return {};
  QString text = i18n("pos.orderHistoryPage.note") + ": " + *line.note + " ";
  if (line.notePrice > 0) text += "(+" + MathUtils::currencyFormat(line.notePrice) + ")";
  return text;
}

SecondaryScreenOrderPreviewContent::SecondaryScreenOrderPreviewContent(const SecondaryScreenData& data, const AppTheme& theme,
                                                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName("SecondaryScreenOrderPreviewContent");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(6), 0, hi(6));
  column->setSpacing(hi(8));
  if (data.order) {
    for (const OrderSeat::Ptr& seat : data.order->seatList) {
      if (!seat) continue;
      for (const OrderDetail::Ptr& line : seat->detailsList) {
        if (!line || line->breakLine) continue;
        _addLine(column, *line, theme);
      }
    }
  }
  column->addStretch(1);
}

void SecondaryScreenOrderPreviewContent::_addLine(QVBoxLayout* column, const OrderDetail& line, const AppTheme& theme) {
  ++_lines;
  const QColor ink = AppTheme::color(theme.textColor);
  auto* block = new QWidget(this);
  block->setObjectName("SecondaryScreenOrderPreviewLine");
  auto* blockColumn = new QVBoxLayout(block);
  blockColumn->setContentsMargins(0, 0, 0, 0);
  blockColumn->setSpacing(hi(2));

  auto* row = new QWidget(block);
  row->setObjectName("SecondaryScreenOrderPreviewRow");
  auto* rowLine = new QHBoxLayout(row);
  rowLine->setContentsMargins(0, 0, 0, 0);
  rowLine->setSpacing(0);
  auto* quantity = _text(QString::number(line.quantity), KitStyle::font(theme, spi(23)), ink, row,
                         "SecondaryScreenOrderPreviewQuantity");
  quantity->setFixedWidth(wi(kQuantityWidth));
  quantity->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  rowLine->addWidget(quantity, 0, Qt::AlignTop);

  auto* item = new QWidget(row);
  item->setObjectName("SecondaryScreenOrderPreviewItem");
  auto* itemColumn = _column(item, 0);
  itemColumn->addWidget(_text(line.displayName.value_or(QString()), KitStyle::boldFont(theme, spi(23)), ink, item,
                              "SecondaryScreenOrderPreviewName"));
  const QString note = noteText(line);
  if (!note.isEmpty())
    itemColumn->addWidget(_text(note, KitStyle::font(theme, spi(20)), ink, item, "SecondaryScreenOrderPreviewNote"));
  for (const OrderComboDetail& combo : line.comboDetailsList)
    itemColumn->addWidget(new SecondaryScreenOrderPreviewCombo(combo, theme, item));
  for (const OrderModifierDetail& modifier : line.modifierList)
    itemColumn->addWidget(new SecondaryScreenOrderPreviewModifier(modifier, 0, theme, item));
  for (const OrderSpecialRequest& request : line.specialRequestList)
    itemColumn->addWidget(new SecondaryScreenOrderPreviewSpecialRequest(request.displayName.value_or(QString()), 0, theme, item));
  rowLine->addWidget(item, 0, Qt::AlignTop);

  auto* price = _text(MathUtils::currencyFormat(shownPrice(line)), KitStyle::font(theme, spi(23)), ink, row,
                      "SecondaryScreenOrderPreviewPrice");
  price->setWordWrap(false);
  price->setAlignment(Qt::AlignRight | Qt::AlignTop);
  rowLine->addWidget(price, 1, Qt::AlignTop);
  blockColumn->addWidget(row);

  // Under the row, from the item column's left edge: the member price, promotions, discounts.
  auto under = [&](QWidget* entry) {
    auto* holder = new QWidget(block);
    auto* holderLine = new QHBoxLayout(holder);
    holderLine->setContentsMargins(wi(kQuantityWidth), 0, 0, 0);
    entry->setParent(holder);
    holderLine->addWidget(entry);
    holderLine->addStretch(1);
    blockColumn->addWidget(holder);
  };
  if (line.usingMembershipPrice) {
    // A line read without a split count is on one check, as its saving counts it.
    const double unit = line.splitCount >= 1 ? line.price / double(line.splitCount) : line.price;
    under(new SecondaryScreenOrderPreviewDiscount(
        OrderDiscount::named("Membership Price " + MathUtils::currencyFormat(unit), line.membershipDiscountAmount()), theme));
  }
  for (const OrderPromotionDetail& promotion : line.promotionList) under(new SecondaryScreenOrderPreviewPromotion(promotion, theme));
  for (const OrderDiscount& discount : line.discountList) under(new SecondaryScreenOrderPreviewDiscount(discount, theme));
  column->addWidget(block);
}

// --- SecondaryScreenOrderPreview ---

SecondaryScreenOrderPreview::SecondaryScreenOrderPreview(const SecondaryScreenData& data, QWidget* parent) : QWidget(parent) {
  setObjectName("SecondaryScreenOrderPreview");
  const AppTheme theme = ThemeUtils::getPosTheme(data.themeColor);
  setFixedWidth(wi(kColumnWidth));
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::orderBand)});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* title = new QWidget(this);
  title->setObjectName("SecondaryScreenOrderPreviewTitle");
  KitStyle::frame(title, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::disabledFill)});
  auto* titleLine = new QHBoxLayout(title);
  titleLine->setContentsMargins(0, hi(8), wi(12), hi(8));
  titleLine->setSpacing(0);
  const QFont titleFont = KitStyle::boldFont(theme, spi(20));
  const QColor dark = AppTheme::color(theme.primaryColorDark);
  auto* qty = _text("Qty", titleFont, dark, title, "SecondaryScreenOrderPreviewTitleQty");
  qty->setFixedWidth(wi(kQuantityWidth));
  qty->setAlignment(Qt::AlignCenter);
  titleLine->addWidget(qty);
  auto* itemTitle = _text("Item", titleFont, dark, title, "SecondaryScreenOrderPreviewTitleItem");
  itemTitle->setFixedWidth(wi(kItemWidth));
  titleLine->addWidget(itemTitle);
  auto* priceTitle = _text("Price", titleFont, dark, title, "SecondaryScreenOrderPreviewTitlePrice");
  priceTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  titleLine->addWidget(priceTitle, 1);
  column->addWidget(title);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SecondaryScreenOrderPreviewScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _content = new SecondaryScreenOrderPreviewContent(data, theme);
  _content->layout()->setContentsMargins(0, hi(6), wi(12), hi(6));
  scroll->setWidget(_content);
  KitStyle::clearScroll(scroll);
  column->addWidget(scroll, 1);

  column->addWidget(new SecondaryScreenOrderCalculation(data, this));
}

}  // namespace presentation
