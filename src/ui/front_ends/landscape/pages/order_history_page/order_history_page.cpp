/*
 * Shows one customer's past orders as a grid of cards beside a preview of the chosen order. The
 * list is loaded once at construction; a tapped card then loads its full order for the preview.
 * Handlers first change the shared state (the list, the two sort directions, the chosen id) and
 * then have the affected side rebuilt from it, so the widgets hold no state of their own. After
 * each wait on the store the page checks that it still exists before touching a member. The static
 * functions hold the display rules: type names, colours, column count, line rows and total rows.
 */
#include "ui/front_ends/landscape/pages/order_history_page/order_history_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "extensions/date_time_extension.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/order_history_page/order_history_page_parts.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

using history_parts::_historyText;

QString _historyMoney(double amount) { return MathUtils::currencyFormat(amount); }

}  // namespace

// --- repeat-order question ----------------------------------------------------------------

OrderHistoryPageRepeatOrderAlert::OrderHistoryPageRepeatOrderAlert(QWidget* parent)
    : DialogCard(DialogParts::bandCard("OrderHistoryPageRepeatOrderAlert", "Repeat Order", 560, {}, 20,
                                       QMargins(24, 24, 24, 24)),
                 parent) {
  auto* question = DialogParts::label(this, "OrderHistoryRepeatQuestion",
                                      "Do you want to include the item and order remarks from the original order?", 18,
                                      QFont::Normal, KitStyle::Ink::text);
  question->setWordWrap(true);
  body()->addWidget(question);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  // The three buttons give three different results: Cancel closes without a value, the next one
  // with false, the last one with true. ask() relies on that difference.
  row->addWidget(DialogParts::button(this, "OrderHistoryRepeatCancel", "Cancel", 16, QFont::Normal,
                                     DialogParts::outlined(4), [this] { closeDialog(this); }, 50));
  row->addWidget(DialogParts::button(this, "OrderHistoryRepeatItemsOnly", "Menu Items Only", 16, QFont::Normal,
                                     DialogParts::filled(4), [this] { closeDialog(this, false); }, 50));
  row->addWidget(DialogParts::button(this, "OrderHistoryRepeatWithRemarks", "Include Remarks", 16, QFont::Normal,
                                     DialogParts::filled(4), [this] { closeDialog(this, true); }, 50));
  body()->addLayout(row);
}

// Gives true to include the remarks, false for menu items only, and null when the question was
// cancelled, dismissed or could not be shown for lack of a navigator. Callers must test for null
// before reading the value, or a cancel is mistaken for an answer.
QCoro::Task<std::optional<bool>> OrderHistoryPageRepeatOrderAlert::ask(QWidget* context) {
  Navigator* nav = context ? Navigator::of(context) : nullptr;
  if (!nav) co_return std::nullopt;
  const QVariant value = co_await nav->showDialog(new OrderHistoryPageRepeatOrderAlert,
                                                  DialogOptions().dismissible(true).named("OrderHistoryPageRepeatOrderAlert"));
  // An empty QVariant converts to false, which would read as "Menu Items Only". Checking the type
  // first keeps a dismissed dialog apart from that answer.
  if (value.metaType() != QMetaType::fromType<bool>()) co_return std::nullopt;
  co_return value.toBool();
}

// --- rules --------------------------------------------------------------------------------

OrderHistoryPage::Sort OrderHistoryPage::nextSort(Sort sort) { return sort == Sort::desc ? Sort::asc : Sort::desc; }

QColor OrderHistoryPage::getHeaderColor(const std::optional<QString>& status) {
  return getHeaderColor(ThemeScope::current(), status);
}

QColor OrderHistoryPage::getHeaderColor(const AppTheme& theme, const std::optional<QString>& status) {
  // Open, void and combined in their status colours; paid and any other in the paid one.
  return KitStyle::orderStatusColor(theme, status.value_or(QString()), AppTheme::color(theme.orderPaidColor));
}

// A "stay" order counts as dine-in once it has a table name and as a plain stay without one. An
// unlisted type is shown with its first letter raised, so "catering" becomes "Catering", and a
// missing type gives an empty text.
QString OrderHistoryPage::getOrderType(const std::optional<QString>& orderType, const std::optional<QString>& tableName) {
  const QString type = orderType.value_or(QString());
  if (type == u"stay")
    return i18n(tableName.value_or(QString()).isEmpty() ? "pos.summaryPage.orderType.stay" : "pos.summaryPage.orderType.dineIn");
  if (type == u"to go") return i18n("pos.summaryPage.orderType.togo");
  if (type == u"pickup") return i18n("pos.summaryPage.orderType.pickup");
  if (type == u"delivery") return i18n("pos.summaryPage.orderType.delivery");
  return type.left(1).toUpper() + type.mid(1);
}

// Differs from getOrderType() for "stay" only: the preview uses the plain stay wording even when
// the order has a table.
QString OrderHistoryPage::previewOrderType(const Order& order) {
  if (order.orderType == u"stay") return i18n("pos.summaryPage.orderType.stay");
  return getOrderType(order.orderType, order.tableName);
}

// Takes the width in unscaled design units. The cast drops the fraction, so room for 2.9 cards
// gives 2 columns. A width of 584 or less would give zero or a negative count, and the lower bound
// of 1 matters because the grid divides by the result.
int OrderHistoryPage::columnsFor(double screenWidth) {
  return std::max(1, int((screenWidth - 584) / (kCardGap + kCardWidth)));
}

// Flattens seats, lines and their extras into one list in display order. The second value is the
// depth of a sub row: 0 directly under the line, 1 under a combo part or modifier. A line with one
// combo part that has one modifier gives three rows: the line, a sub row at 0 and a sub row at 1.
QList<OrderHistoryPage::LineRow> OrderHistoryPage::lineRowsOf(const Order& order) {
  QList<LineRow> out;
  const QString note = i18n("pos.orderHistoryPage.note");
  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      // Null entries and break lines produce no row, and neither do the extras hanging on them.
      if (!line || line->breakLine) continue;
      // Under a membership price the main row shows the original price, because the reduction
      // follows as its own cut row further down. Otherwise it shows the line's subtotal.
      const double price = line->usingMembershipPrice ? line->originalPrice.value_or(0) : line->subtotalAmount;
      out.append({LineRow::Kind::line, 0, QString::number(line->quantity), line->getName(std::nullopt, order.orderType),
                  _historyMoney(price)});
      // A note with a price but no text still gets its row, so the charge does not go unmentioned.
      if (!line->note.value_or(QString()).isEmpty() || line->notePrice > 0)
        out.append({LineRow::Kind::sub, 0, {}, note + ": " + line->getNoteString(), {}});
      // A combo part sits at depth 0 and its own modifiers and requests at depth 1, which keeps
      // them apart from the modifiers of the whole line below.
      for (const OrderComboDetail& combo : line->comboDetailsList) {
        out.append({LineRow::Kind::sub, 0, {}, combo.getDetailString(), {}});
        for (const OrderModifierDetail& m : combo.modifierList) out.append({LineRow::Kind::sub, 1, {}, m.getDetailString(), {}});
        for (const OrderSpecialRequest& r : combo.specialRequestList)
          out.append({LineRow::Kind::sub, 1, {}, r.getDetailString(), {}});
      }
      for (const OrderModifierDetail& m : line->modifierList) {
        out.append({LineRow::Kind::sub, 0, {}, m.getDetailString(), {}});
        // The note of a modifier stays at the modifier's own depth, while its special requests go
        // one step deeper.
        if (!m.note.value_or(QString()).isEmpty() || m.notePrice > 0)
          out.append({LineRow::Kind::sub, 0, {}, note + ": " + m.getNoteString(), {}});
        for (const OrderModifierSpecialRequest& r : m.specialRequestList)
          out.append({LineRow::Kind::sub, 1, {}, r.getDetailString(), {}});
      }
      for (const OrderSpecialRequest& r : line->specialRequestList)
        out.append({LineRow::Kind::sub, 0, {}, r.getDetailString(), {}});
      if (line->usingMembershipPrice) {
        // The line price is divided by the split count to get the price shown: 12 split 3 ways
        // gives 4. A count of 0 is treated as 1, which avoids a division by zero and leaves the 12
        // as it is.
        const double unit = line->price / double(std::max<qint64>(line->splitCount, 1));
        out.append({LineRow::Kind::cut, 0, {}, "Membership Price " + _historyMoney(unit),
                    "-" + _historyMoney(line->membershipDiscountAmount())});
      }
      // Promotions and discounts become cut rows, with the minus put in front of the formatted
      // amount.
      for (const OrderPromotionDetail& p : line->promotionList)
        out.append({LineRow::Kind::cut, 0, {}, "*Promo* " + p.name, "-" + _historyMoney(p.amount)});
      for (const OrderDiscount& d : line->discountList)
        out.append({LineRow::Kind::cut, 0, {}, d.name, "-" + _historyMoney(d.amount)});
    }
  }
  return out;
}

// The figures come from the order as stored and are not added up here. Subtotal and total are
// unconditional, and the total is flagged for the larger style.
QList<OrderHistoryPage::TotalRow> OrderHistoryPage::totalsOf(const Order& order) {
  QList<TotalRow> out;
  out.append({i18n("pos.orderHistoryPage.subtotal"), _historyMoney(order.subtotalAmount)});
  for (const auto& p : order.promotionList) out.append({p.name, "-" + _historyMoney(p.amount)});
  for (const auto& d : order.discountList) out.append({d.name, "-" + _historyMoney(d.amount)});
  for (const auto& s : order.surchargeList) out.append({s.name, _historyMoney(s.amount)});
  if (order.serviceChargeAmount > 0)
    out.append({i18n("pos.orderHistoryPage.serviceFee"), _historyMoney(order.serviceChargeAmount)});
  // Taxes are listed one by one by name, and without the check for a positive amount that the fees
  // have, so a zero tax still gets its row.
  for (const auto& t : order.taxList) out.append({t.name.value_or(QString()), _historyMoney(t.amount)});
  if (order.deliveryFee > 0) out.append({i18n("pos.orderHistoryPage.deliveryFee"), _historyMoney(order.deliveryFee)});
  // The gratuity row carries the delivery-fee label, as the store's screens have always shown it.
  if (order.gratutityAmount > 0) out.append({i18n("pos.orderHistoryPage.deliveryFee"), _historyMoney(order.gratutityAmount)});
  if (order.tipsAmount > 0) out.append({i18n("pos.orderHistoryPage.tips"), _historyMoney(order.tipsAmount)});
  out.append({i18n("pos.orderHistoryPage.total"), _historyMoney(order.totalAmount), true});
  return out;
}

// --- page ---------------------------------------------------------------------------------

OrderHistoryPage::OrderHistoryPage(Customer customer, QWidget* parent) : PageBase(parent), _customer(std::move(customer)) {
  setObjectName("OrderHistoryPage");
  // The containers and their layouts are made once here; build() and the two _build methods only
  // size and fill them. build() casts this row back to QHBoxLayout and _buildHistories() casts its
  // column to QVBoxLayout, so a change of layout type has to be made in both places.
  _body = new QWidget;
  _body->setObjectName("OrderHistoryPageBody");
  auto* row = new QHBoxLayout(_body);
  _preview = new QWidget(_body);
  _preview->setObjectName("OrderHistoryPageOrderPreview");
  _preview->setAttribute(Qt::WA_StyledBackground);
  new QVBoxLayout(_preview);
  row->addWidget(_preview);
  _histories = new QWidget(_body);
  _histories->setObjectName("OrderHistoryPageOrderHistoriesContent");
  new QVBoxLayout(_histories);
  _histories->hide();  // until the history has arrived
  row->addWidget(_histories, 1);
  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // Asking and reordering are two separate actions: the question runs with the mask switched off,
  // while the reorder keeps the default setting.
  _repeatAsk = new GuardedAction(this, {.name = QStringLiteral("OrderHistoryRepeatAsk"),
                                        .work = [this](GuardedRun&) { return _askAndReorder(); },
                                        .mask = false});
  _repeatRun = new GuardedAction(this, {.name = QStringLiteral("OrderHistoryRepeatRun"),
                                        .work = [this](GuardedRun&) { return _reorder(); }});
  _completeRun = new GuardedAction(this, {.name = QStringLiteral("OrderHistoryComplete"),
                                          .work = [this](GuardedRun&) { return _lockAndComplete(); }});
  shows({});
  // Comes last because a QCoro task starts running at once, and the load fills widgets that must
  // already exist by then.
  spawn(_loadHistory(), this);
}

// Applies the scaled sizes and theme metrics, then refills both sides from the stored state. The
// histories are skipped until the list has arrived, as their container is still hidden.
void OrderHistoryPage::build() {
  auto* row = static_cast<QHBoxLayout*>(_body->layout());
  row->setContentsMargins(wi(16), hi(16), wi(16), hi(16));
  row->setSpacing(wi(16));
  KitStyle::frame(_preview, {.fill = KitStyle::Ink::cardFill, .radius = ThemeScope::metrics().cardRadius});
  _preview->setFixedWidth(wi(520));
  _buildPreview();
  if (_loaded) _buildHistories();
}

// A failed load is logged and leaves the list empty, yet still counts as loaded, so the page then
// shows the customer's name and the sort buttons over an empty grid.
QCoro::Task<> OrderHistoryPage::_loadHistory() {
  QPointer<OrderHistoryPage> self(this);
  QList<OrderHistory> found;
  try {
    found = co_await OrderService2::getOrderHistoryByCustomerId(_customer.id.value_or(QString()));
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "order history: the list did not load:" << e.what();
  }
  // The page can be closed while the store answers. The guarded pointer is null then, and touching
  // a member would reach into a deleted object.
  if (!self) co_return;
  // The cards keep the order the service returned until a sort is tapped.
  _shown = std::move(found);
  _loaded = true;
  _histories->show();
  _buildHistories();
}

void OrderHistoryPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Dividing by w(1) turns pixels into design units: 1920 pixels at a scale of 1.5 are 1280 units.
  // The floor of 0.01 keeps a zero scale from dividing by zero.
  const int columns = columnsFor(ResponsiveUtils::screenOf(this).width() / std::max(0.01, w(1)));
  // Rebuilding replaces the cards, so it is done only when the count really changes.
  // _buildHistories() stores the new count, and further resizes within the same count do nothing.
  if (columns != _columns && _loaded) _buildHistories();
}

// Just one sort is active at a time, so the other is cleared first. From none the first tap gives
// descending, the next ascending, then the two alternate; returning from the date sort starts at
// descending again.
void OrderHistoryPage::toggleStatusSort() {
  _dateSort = Sort::none;
  _statusSort = nextSort(_statusSort);
  _sort();
  _buildHistories();
}

void OrderHistoryPage::toggleDateSort() {
  _statusSort = Sort::none;
  _dateSort = nextSort(_dateSort);
  _sort();
  _buildHistories();
}

// Sorts the list in place by whichever direction is set, and leaves it untouched when both are
// none. std::sort is not stable, so records with equal keys may change places among themselves.
void OrderHistoryPage::_sort() {
  if (_statusSort != Sort::none) {
    const bool asc = _statusSort == Sort::asc;
    std::sort(_shown.begin(), _shown.end(), [asc](const OrderHistory& a, const OrderHistory& b) {
      // A missing status compares as an empty text and comes first when ascending. Equal texts
      // give false in both directions, as std::sort requires; a comparison with "or equal" would
      // break it.
      const int c = QString::compare(a.orderStatus.value_or(QString()), b.orderStatus.value_or(QString()));
      return asc ? c < 0 : c > 0;
    });
  } else if (_dateSort != Sort::none) {
    const bool asc = _dateSort == Sort::asc;
    std::sort(_shown.begin(), _shown.end(), [asc](const OrderHistory& a, const OrderHistory& b) {
      // A record without a date counts as the earliest.
      const qint64 x = a.created ? a.created->epochMicros() : std::numeric_limits<qint64>::min();
      const qint64 y = b.created ? b.created->epochMicros() : std::numeric_limits<qint64>::min();
      return asc ? x < y : x > y;
    });
  }
}

// Records the choice before the load starts, because _loadOrder() compares against it when the
// answer arrives. A tap on the card already chosen starts no second load.
void OrderHistoryPage::choose(const QString& orderId) {
  if (_chosenId == orderId) return;
  _chosenId = orderId;
  spawn(_loadOrder(orderId), this);
}

// Takes the id by value so that the coroutine keeps its own copy; a reference could dangle once
// the caller has returned.
QCoro::Task<> OrderHistoryPage::_loadOrder(QString orderId) {
  QPointer<OrderHistoryPage> self(this);
  Order::Ptr order;
  try {
    order = co_await OrderService2::getOrder(orderId);
  } catch (const std::exception& e) {
    // The preview keeps what it showed.
    qCWarning(lcUi) << "order history: the order did not load:" << e.what();
    co_return;
  }
  // Drops an answer that has been overtaken: after a tap on A and then on B, a late A no longer
  // matches the chosen id and must not replace B in the preview.
  if (!self || _chosenId != orderId) co_return;
  _previewed = order;
  _buildPreview();
  // The outline of the chosen card is decided while the grid is built, so the mark moves to the
  // new card with this rebuild, once its order has arrived.
  _buildHistories();
}

// Rebuilds the name, the sort buttons and the card grid from the current state. The rebuild can be
// started by a click on a sort button that sits in this very column, so the old widgets must not
// be destroyed on the spot while their signal is still being handled.
void OrderHistoryPage::_buildHistories() {
  auto* column = static_cast<QVBoxLayout*>(_histories->layout());
  LayoutUtils::emptyLater(column);
  const AppTheme theme = ThemeScope::current();
  column->addWidget(_historyText(_histories, "OrderHistoryCustomerName", _customer.fName + " " + _customer.lName, 24,
                                 QFont::DemiBold));
  auto* header = new QHBoxLayout;
  header->addWidget(_historyText(_histories, "OrderHistoryTitle", i18n("pos.orderHistoryPage.orderHistory"), 20,
                                 QFont::DemiBold));
  header->addStretch(1);
  // The arrow shows the current direction (up for ascending, down for descending, both ways for an
  // inactive sort), and the "sort" property holds the same state as a plain word. The handler is
  // moved into the connection, as the argument does not outlive this call.
  const auto sortTarget = [&](const QString& key, const QString& label, Sort sort, std::function<void()> onTap) {
    const QString arrow = sort == Sort::none ? QStringLiteral("\u2195") : (sort == Sort::asc ? QStringLiteral("\u2191") : QStringLiteral("\u2193"));
    auto* button = new QPushButton(label + " " + arrow, _histories);
    button->setObjectName(key);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("sort", sort == Sort::none ? "none" : (sort == Sort::asc ? "asc" : "desc"));
    button->setFont(KitStyle::font(theme, spi(18)));
    KitStyle::flatTextButton(button, KitStyle::Ink::primaryDark);
    connect(button, &QPushButton::clicked, this, std::move(onTap));
    header->addWidget(button);
  };
  sortTarget("OrderHistorySortStatus", i18n("pos.orderHistoryPage.status"), _statusSort, [this] { toggleStatusSort(); });
  sortTarget("OrderHistorySortDate", i18n("pos.orderHistoryPage.date"), _dateSort, [this] { toggleDateSort(); });
  column->addLayout(header);

  auto* scroll = new QScrollArea(_histories);
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* gridHost = new QWidget;
  gridHost->setObjectName("OrderHistoryGrid");
  auto* grid = new QGridLayout(gridHost);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(wi(kCardGap));
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Set before the loop because the cell positions are computed from it; it is at least 1, so the
  // division below holds.
  _columns = columnsFor(ResponsiveUtils::screenOf(this).width() / std::max(0.01, w(1)));
  int index = 0;
  for (const OrderHistory& history : _shown) {
    const QString id = history.id.value_or(QString());
    auto* card = new QPushButton(gridHost);
    card->setObjectName("OrderHistoryCard-" + id);
    card->setFixedSize(wi(kCardWidth), wi(kCardHeight));
    card->setFocusPolicy(Qt::NoFocus);
    card->setCursor(Qt::PointingHandCursor);
    // Takes the theme as an argument instead of a finished colour, so the card can be coloured for
    // whichever theme it is painted in. The status is copied, since the function outlives this
    // loop step.
    const auto colour = [status = history.orderStatus](const AppTheme& t) { return getHeaderColor(t, status); };
    // The chosen card passes an empty colour function, which leaves the named border ink in force;
    // the others pass the status colour.
    const bool chosen = _chosenId == id;
    // Outlined in its status colour; the chosen card thicker, in the dark primary colour.
    KitStyle::frame(card, {.fill = KitStyle::Ink::cardFill,
                           .border = KitStyle::Ink::primaryDark,
                           .borderWidth = chosen ? 3 : 1,
                           .radius = ThemeScope::metrics().cardRadius,
                           .borderColour = chosen ? std::function<QColor(const AppTheme&)>() : colour});
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(2, 2, 2, wi(8));
    cardColumn->setSpacing(wi(4));
    auto* strip = _historyText(card, "OrderHistoryCardType", getOrderType(history.orderType, history.tableName), 16,
                               QFont::DemiBold, KitStyle::Ink::onPrimary, Qt::AlignCenter);
    strip->setAutoFillBackground(true);
    // One frame for the status fill and the title on it, rounded on top.
    KitStyle::frame(strip, {.radius = 6,
                            .text = KitStyle::Ink::onPrimary,
                            .rules = QStringLiteral("border-bottom-left-radius: 0px; border-bottom-right-radius: 0px;"),
                            .fillColour = colour});
    strip->setFixedHeight(wi(32));
    cardColumn->addWidget(strip);
    const auto line = [&](char32_t glyph, const QString& text, const QString& key) {
      auto* l = new BrelmIconWithText(glyph, text, {.fontSize = spi(15), .color = KitStyle::ink(theme, KitStyle::Ink::strongText)},
                                      card);
      l->setObjectName(key);
      // Lets a press on the icon or text fall through to the card button beneath; otherwise these
      // children would take the click.
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      l->setContentsMargins(wi(8), 0, wi(4), 0);
      cardColumn->addWidget(l);
    };
    line(0xF319, history.orderNumber.value_or(QString()), "OrderHistoryCardNumber");
    // A record without a date shows an empty text here, while a missing total in the next line is
    // shown as zero.
    line(0xF317, history.created ? DateTimeExtension::format(*history.created, "MM/dd/yyyy") : QString(), "OrderHistoryCardDate");
    line(0xF315, _historyMoney(history.totalAmount.value_or(0)), "OrderHistoryCardTotal");
    cardColumn->addStretch(1);
    connect(card, &QPushButton::clicked, this, [this, id] { choose(id); });
    // Fills the grid row by row: with 3 columns, index 4 lands in row 1, column 1, counted from
    // zero.
    grid->addWidget(card, index / _columns, index % _columns);
    ++index;
  }
  // The host was made without a parent, and the scroll area takes ownership of it here. Qt wants
  // the layout in place before this call, which is why it comes after the grid is filled.
  scroll->setWidget(gridHost);
  column->addWidget(scroll, 1);
}

}  // namespace landscape
