#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSet>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "local_storage/item_name_util.h"
#include "models/dto/order/selected_order_item.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"
#include "utils/text_out.h"

namespace handpos {
namespace {

constexpr char32_t kSharedSeatGlyph = 0xf37a;  // the program's own glyphs for the shared seat and a person
constexpr char32_t kPersonGlyph = 0xf37d;

QFont lineListFont(double size, int weight = QFont::Normal) {
  return KitStyle::font(ThemeScope::current(), spi(size), weight);
}

qint64 lineListLanguage() {
  const std::shared_ptr<LanguageCode> language = LanguageCode::read();
  return language ? language->state() : 1;
}

QString withCount(QString text, qint64 quantity) {
  if (quantity >= 2) text += " x" + QString::number(quantity);
  return text;
}

// A card's text, set once when the card is made: its height for a width is worked out once per
// width and font (a word-wrapped label shapes its text again for every question the list's
// layout asks, and a list of 100 cards asks for each card at every change of the order).
class LineListLabel : public QLabel {
 public:
  LineListLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
  int heightForWidth(int width) const override {
    for (const auto& [w, h] : _heights)
      if (w == width) return h;
    // The layout asks for a few widths as it shares the row out: each is kept.
    const int height = QLabel::heightForWidth(width);
    _heights[_next] = {width, height};
    _next = (_next + 1) % kKept;
    return height;
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) _heights.fill({-2, -1});
    QLabel::changeEvent(event);
  }

 private:
  static constexpr int kKept = 6;
  mutable std::array<std::pair<int, int>, kKept> _heights = _none();
  mutable int _next = 0;
  static std::array<std::pair<int, int>, kKept> _none() {
    std::array<std::pair<int, int>, kKept> none;
    none.fill({-2, -1});
    return none;
  }
};

QLabel* lineListLabel(const QString& text, QWidget* parent, double size, int weight, KitStyle::Ink ink, const QString& key = {}) {
  auto* label = new LineListLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setFont(lineListFont(size, weight));
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, ink);
  return label;
}

// A box painted with a fill and a thin border.
class LineListBox : public QWidget {
 public:
  LineListBox(KitStyle::Ink fill, QWidget* parent) : QWidget(parent), _fill(fill) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::ink(_fill));
    painter.setPen(QPen(KitStyle::ink(KitStyle::Ink::outline), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  KitStyle::Ink _fill;
};

// The quantity square: orange for a line with combo items, else the primary colour.
class LineListBadge : public QWidget {
 public:
  LineListBadge(qint64 quantity, bool combo, QWidget* parent) : QWidget(parent), _quantity(quantity), _combo(combo) {
    const int side = hi(ResponsiveUtils::getHandposOrderDetailQuantitySize());
    setFixedSize(side, side);
    setObjectName(combo ? "OrderDetailCardComboBadge" : "OrderDetailCardBadge");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), ri(4), ri(4));
    painter.fillPath(path, KitStyle::ink(_combo ? KitStyle::Ink::accent : KitStyle::Ink::primary));
    painter.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
    painter.setFont(lineListFont(ResponsiveUtils::getHandposOrderDetailQuantityFontSize(), QFont::Bold));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(_quantity));
  }

 private:
  qint64 _quantity;
  bool _combo;
};

}  // namespace

// --- texts ---

namespace OrderDetailTexts {

QString orderDetailName(const OrderDetail& line, qint64 languageId) {
  QString name = ItemNameUtil::getItemName(line.menuItemID, languageId);
  if (line.variantName) name += " (" + ItemNameUtil::getVariantName(line.variantID.value_or(0), languageId) + ")";
  return name;
}

QString specialRequestName(const OrderSpecialRequest& request, qint64 languageId) {
  QString text = ItemNameUtil::getPrefixName(request.prefix, languageId) + " " +
                 ItemNameUtil::getModifierName(request.requestID, languageId);
  if (request.totalAmount.value_or(0.0) > 0) text += " (" + MathUtils::currencyFormat(*request.totalAmount) + ")";
  return withCount(text, request.quantity);
}

QString modifierName(const OrderModifierDetail& modifier, qint64 languageId) {
  QString text = ItemNameUtil::getModifierName(modifier.modifierItemID, languageId);
  if (modifier.totalAmount > 0) text += " (" + MathUtils::currencyFormat(modifier.totalAmount) + ")";
  return withCount(text, modifier.quantity);
}

QString comboName(const OrderComboDetail& combo, qint64 languageId) {
  QString text = ItemNameUtil::getItemName(combo.menuItemID, languageId);
  if (combo.variantName) text += " (" + ItemNameUtil::getVariantName(combo.variantID.value_or(0), languageId) + ")";
  return withCount(text, combo.quantity);
}

double shownPrice(const OrderDetail& line) {
  return line.usingMembershipPrice ? line.originalPrice.value_or(0.0) : line.subtotalAmount;
}

}  // namespace OrderDetailTexts

// --- the seat bar ---

OrderDetailListSeatHeader::OrderDetailListSeatHeader(qint64 seatNumber, bool current, QWidget* parent)
    : QAbstractButton(parent), _seat(seatNumber), _current(current) {
  setObjectName(QStringLiteral("OrderDetailListSeat_%1").arg(seatNumber));
  setFixedHeight(hi(40));
}

QString OrderDetailListSeatHeader::label() const {
  return _seat == 0 ? QStringLiteral("Share") : QStringLiteral("Seat ") + QString::number(_seat);
}

QSize OrderDetailListSeatHeader::sizeHint() const { return {wi(300), hi(40)}; }

void OrderDetailListSeatHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), KitStyle::ink(_current ? KitStyle::Ink::primaryDark : KitStyle::Ink::primaryLight));
  const QColor ink = _current ? KitStyle::ink(KitStyle::Ink::onPrimary) : KitStyle::ink(KitStyle::Ink::text);
  const QFont font = lineListFont(15, QFont::Bold);
  const QString text = label();
  const int glyph = hi(18);
  const int textWidth = QFontMetrics(font).horizontalAdvance(text);
  const int total = glyph + wi(6) + textWidth;
  const int x = (width() - total) / 2;
  painter.drawPixmap(QPoint(x, (height() - glyph) / 2),
                     IconProvider::instance().glyph(_seat == 0 ? kSharedSeatGlyph : kPersonGlyph, glyph, ink, devicePixelRatioF()));
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRect(x + glyph + wi(6), 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// --- the row ---

OrderDetailListRow::OrderDetailListRow(OrderDetail::Ptr line, qint64 seatIndex, bool isTakingOrder, QWidget* parent)
    : QAbstractButton(parent), _line(std::move(line)), _seatIndex(seatIndex) {
  setObjectName(QStringLiteral("OrderDetailListRow_%1").arg(_line->id.value_or(QString())));
  setCursor(isTakingOrder || _line->breakLine ? Qt::PointingHandCursor : Qt::ArrowCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(10), hi(4), wi(10), hi(4));
  column->setSpacing(0);
  if (_line->breakLine) {
    auto* rule = new QWidget(this);
    rule->setObjectName("OrderDetailListBreakLine");
    rule->setFixedHeight(hi(4));
    rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitStyle::fill(rule, KitStyle::Ink::selection);
    column->addWidget(rule);
    return;
  }
  const OrderDetail& d = *_line;
  const qint64 language = lineListLanguage();
  const QFont::Weight subWeight = ResponsiveUtils::getHandposOrderDetailCardSubItemFontWeight();

  auto* card = new LineListBox(KitStyle::Ink::primaryLight, this);
  card->setObjectName("OrderDetailCard");
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(wi(8), hi(8), wi(8), hi(8));
  row->setSpacing(wi(10));
  auto* badge = new LineListBadge(d.quantity, !d.comboDetailsList.isEmpty(), card);
  row->addWidget(badge, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(hi(2));
  const QString name = OrderDetailTexts::orderDetailName(d, language);
  _texts.append(name);
  texts->addWidget(lineListLabel(name, card, 15, QFont::Bold, KitStyle::Ink::primaryDark, "OrderDetailCardName"));
  const auto sub = [&](const QString& text, KitStyle::Ink ink = KitStyle::Ink::secondaryText) {
    _texts.append(text);
    texts->addWidget(lineListLabel(text, card, 12, subWeight, ink, "OrderDetailCardSubItem"));
  };
  if (d.orderType == QLatin1String("to go")) sub(i18n("togo"));
  const QString note = d.getNoteString();
  if (!note.isEmpty()) sub(i18n("note") + ": " + note);
  for (const OrderSpecialRequest& r : d.specialRequestList) sub(OrderDetailTexts::specialRequestName(r, language));
  for (const OrderModifierDetail& m : d.modifierList) sub(OrderDetailTexts::modifierName(m, language));
  for (const OrderDiscount& disc : d.discountList) sub(disc.name + ": -" + MathUtils::currencyFormat(disc.amount), KitStyle::Ink::danger);
  for (const OrderPromotionDetail& p : d.promotionList) sub(p.name + ": -" + MathUtils::currencyFormat(p.amount), KitStyle::Ink::danger);
  row->addLayout(texts, 1);
  auto* price = lineListLabel(MathUtils::currencyFormat(OrderDetailTexts::shownPrice(d)), card, 15, QFont::Bold,
                              KitStyle::Ink::primaryDark, "OrderDetailCardPrice");
  price->setWordWrap(false);
  price->setAlignment(Qt::AlignRight | Qt::AlignTop);
  row->addWidget(price, 0, Qt::AlignTop);
  column->addWidget(card);

  for (const OrderComboDetail& combo : d.comboDetailsList) {
    auto* box = new LineListBox(KitStyle::Ink::cardFill, this);
    box->setObjectName("OrderDetailCardCombo");
    auto* comboRow = new QHBoxLayout(box);
    comboRow->setContentsMargins(wi(10), hi(6), wi(8), hi(6));
    comboRow->setSpacing(wi(8));
    auto* dot = new QLabel(QStringLiteral("\u2022"), box);
    dot->setFont(lineListFont(16, QFont::Bold));
    KitStyle::inkText(dot, KitStyle::Ink::secondaryText);
    comboRow->addWidget(dot, 0, Qt::AlignTop);
    auto* comboTexts = new QVBoxLayout;
    comboTexts->setSpacing(hi(2));
    const QString comboText = OrderDetailTexts::comboName(combo, language);
    _texts.append(comboText);
    comboTexts->addWidget(lineListLabel(comboText, box, 13, QFont::Bold, KitStyle::Ink::primaryDark, "OrderDetailCardComboName"));
    for (const OrderModifierDetail& m : combo.modifierList) {
      const QString text = OrderDetailTexts::modifierName(m, language);
      _texts.append(text);
      comboTexts->addWidget(lineListLabel(text, box, 12, subWeight, KitStyle::Ink::secondaryText, "OrderDetailCardSubItem"));
    }
    comboRow->addLayout(comboTexts, 1);
    if (combo.subtotalAmount > 0) {
      auto* extra = lineListLabel("+" + MathUtils::currencyFormat(combo.subtotalAmount), box, 13, QFont::Bold, KitStyle::Ink::accent);
      extra->setWordWrap(false);
      comboRow->addWidget(extra, 0, Qt::AlignTop);
    }
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(wi(24), 0, 0, 0);
    indent->addWidget(box);
    column->addLayout(indent);
  }
}

bool OrderDetailListRow::hasComboBadge() const { return _line && !_line->comboDetailsList.isEmpty(); }

// --- the list ---

OrderDetailList::LineModalOpener& OrderDetailList::lineModalOpener() {
  static LineModalOpener opener;
  return opener;
}

OrderDetailList::OrderDetailList(bool isTakingOrder, QWidget* parent) : QWidget(parent), _isTakingOrder(isTakingOrder) {
  setObjectName("OrderDetailList");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  _scroll = new QScrollArea(this);
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(_scroll);
  QScroller::grabGesture(_scroll->viewport(), QScroller::TouchGesture);
  column->addWidget(_scroll);
  ScreenWatch::follow(this, ScreenFollows{{TakingOrder::providerName, SeatNumber::providerName, SelectedOrderItems::providerName}},
                      [this] { _build(); });
  _build();
}

void OrderDetailList::rebuildNow() {
  ScreenWatch* watch = findChild<ScreenWatch*>(QString(), Qt::FindDirectChildrenOnly);
  if (watch && watch->isPending())
    watch->flush();
  else
    _build();
}

void OrderDetailList::_build() {
  if (!_content) {
    _content = new QWidget;
    KitStyle::cardFill(_content);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _scroll->setWidget(_content);
  }
  // The rows that show the same seat, language and line text stay, with their layout items (so
  // the sizes worked out for them are kept); everything else is built anew.
  QMultiHash<std::string, OrderDetailListRow*> kept;
  for (QWidget* child : _content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    auto* row = qobject_cast<OrderDetailListRow*>(child);
    if (row && _shown.contains(row)) kept.insert(_shown.value(row), row);
  }
  QHash<OrderDetailListRow*, std::string> shown;
  QList<QWidget*> want;  // the column's widgets, in order
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder ? holder->state() : nullptr;
  if (order) {
    const std::shared_ptr<SeatNumber> seatHolder = SeatNumber::read();
    const qint64 currentSeat = seatHolder ? seatHolder->state() : 0;
    const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
    const std::string language = std::to_string(lineListLanguage());
    const bool headers = order->seatList.size() > 1;
    for (qsizetype s = 0; s < order->seatList.size(); ++s) {
      const OrderSeat::Ptr& seat = order->seatList[s];
      if (!seat) continue;
      if (headers) {
        auto* bar = new OrderDetailListSeatHeader(seat->seat, s == currentSeat, _content);
        bar->setEnabled(_isTakingOrder);
        connect(bar, &QAbstractButton::clicked, this, [s] {
          if (const std::shared_ptr<SeatNumber> number = SeatNumber::read()) number->setState(s);
          if (const std::shared_ptr<SelectedOrderItems> chosen = SelectedOrderItems::read()) chosen->clearSelection();
        });
        want.append(bar);
      }
      if (seat->detailsList.isEmpty()) {
        auto* none = lineListLabel(QStringLiteral("No items in order"), _content, 14, QFont::Normal, KitStyle::Ink::hintText,
                                   "OrderDetailListEmptySeat");
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, hi(10), 0, 0);
        want.append(none);
      }
      for (const OrderDetail::Ptr& line : seat->detailsList) {
        if (!line || line->isDeleted()) continue;
        // The selection keeps a reference to the line it holds.
        if (selection && line->id && selection->isSelected(*line->id)) selection->upsertReference(*line->id, line);
        rec::TextOut text;
        line->appendJson(text);
        std::string key = std::to_string(s) + '|' + language + '|' + text.str();
        OrderDetailListRow* row = nullptr;
        if (const auto found = kept.find(key); found != kept.end()) {
          row = found.value();
          kept.erase(found);
          row->follow(line);
        } else {
          row = new OrderDetailListRow(line, s, _isTakingOrder, _content);
          connect(row, &QAbstractButton::clicked, this, [this, row] { _onRow(row); });
        }
        shown.insert(row, std::move(key));
        want.append(row);
      }
      auto* room = new QWidget(_content);
      room->setFixedHeight(hi(70));
      want.append(room);
    }
  }
  _shown = std::move(shown);

  // The column takes the wanted widgets in order, moving the items of the rows it keeps.
  QHash<QWidget*, QLayoutItem*> items;
  while (QLayoutItem* item = _column->takeAt(0)) {
    if (QWidget* widget = item->widget(); widget && _shown.contains(qobject_cast<OrderDetailListRow*>(widget)))
      items.insert(widget, item);
    else
      delete item;
  }
  for (QWidget* widget : std::as_const(want)) {
    if (QLayoutItem* item = items.take(widget))
      _column->addItem(item);
    else
      _column->addWidget(widget);
  }
  _column->addStretch(1);
  for (QLayoutItem* item : std::as_const(items)) delete item;
  // Everything not shown now goes: the rows of lines that changed or left, the old seat bars,
  // notes and spaces.
  const QSet<QWidget*> keep(want.cbegin(), want.cend());
  for (QWidget* child : _content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!keep.contains(child)) delete child;
  // Rows keep their place among the children in the order shown.
  for (QWidget* widget : std::as_const(want)) widget->raise();
}

void OrderDetailList::_onRow(OrderDetailListRow* row) {
  if (!row || !row->line()) return;
  const OrderDetail::Ptr line = row->line();
  if (!_isTakingOrder && !line->breakLine) return;
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  if (selection) {
    selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(row->seatIndex(), *line));
    if (line->id) selection->upsertReference(*line->id, line);
  }
  if (lineModalOpener()) lineModalOpener()(this, line->id.value_or(QString()), row->seatIndex());
}

QList<OrderDetailListRow*> OrderDetailList::rows() const {
  return _content ? _content->findChildren<OrderDetailListRow*>(QString(), Qt::FindDirectChildrenOnly) : QList<OrderDetailListRow*>{};
}

OrderDetailListRow* OrderDetailList::rowOf(const QString& lineId) const {
  for (OrderDetailListRow* row : rows())
    if (row->line() && row->line()->id == lineId) return row;
  return nullptr;
}

QList<OrderDetailListSeatHeader*> OrderDetailList::seatHeaders() const {
  return _content ? _content->findChildren<OrderDetailListSeatHeader*>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<OrderDetailListSeatHeader*>{};
}

QStringList OrderDetailList::emptySeatNotes() const {
  QStringList out;
  if (!_content) return out;
  for (QLabel* label : _content->findChildren<QLabel*>("OrderDetailListEmptySeat", Qt::FindDirectChildrenOnly)) out.append(label->text());
  return out;
}

}  // namespace handpos
