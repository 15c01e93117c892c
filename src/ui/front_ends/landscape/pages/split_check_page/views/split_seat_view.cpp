/*
 * Previews a split by seat, with one card per guest seat. Each build reads the order and language,
 * sorts the seats and gives every card two blocks: the shared seat's lines and the guest's own.
 * The view takes no split parameters and stores nothing between builds, so a language change
 * simply builds it again.
 */
#include "ui/front_ends/landscape/pages/split_check_page/views/split_seat_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_preview_card.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/translations.h"
#include "utils/math_utils.h"

namespace landscape {

SplitSeatView::SplitSeatView(QWidget* parent) : QWidget(parent) {
  setObjectName("SplitSeatView");
  ScreenWatch::follow(this, {.holders = {LanguageCode::providerName}}, [this] { _build(); });
  _build();
}

void SplitSeatView::_build() {
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(20), hi(16), wi(20), hi(16));
  Order::Ptr order;
  qint64 language = 1;
  // The order is read first, so if only the language read fails, the order is kept and language 1
  // is used.
  try {
    order = TakingOrder::read()->state();
    language = LanguageCode::read()->state();
  } catch (const std::exception&) {
  }
  // Without an order the view stays blank, but its new layout is already in place for the next
  // build to remove.
  if (!order) return;
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SplitSeatViewList");
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::seeThroughScroll(scroll);
  auto* row = new QWidget(scroll);
  row->setObjectName("SplitSeatViewRow");
  auto* cards = new QHBoxLayout(row);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(wi(16));
  const QList<OrderSeat::Ptr> seats = SplitCheckRules::sortedSeats(*order);
  // The first sorted seat is the shared one and gets no card. Four seats give 3 guests and cards 1
  // to 3; a single seat gives no card. An empty list skips the loop, so first() is not called on
  // it.
  const qint64 guests = seats.size() - 1;
  for (qsizetype i = 1; i < seats.size(); ++i) {
    // The shared block is given the guest count to divide by, while the guest's own block is given
    // 0.
    SplitPreviewCard::Content content{
        .key = "SplitSeatView_" + QString::number(i),
        .heading = i18n("pos.split.guest", {{"number", QString::number(i)}}),
        .blocks = {{i18n("pos.takingOrder.sharedSeat"), SplitCheckRules::seatRows(*seats.first(), guests, language)},
                   {i18n("pos.takingOrder.seat", {{"seat", QString::number(i)}}), SplitCheckRules::seatRows(*seats[i], 0, language)}},
        .footer = MathUtils::currencyFormat(SplitCheckRules::dollars(SplitCheckRules::seatSubtotalCents(seats, i))),
        .paid = false,
        .rowKeyPrefix = "SplitSeatViewTile_",
        .amountPercent = 19};
    auto* card = new SplitPreviewCard(content, row);
    card->setFixedWidth(std::max(220, wi(500)));
    cards->addWidget(card);
  }
  cards->addStretch();
  scroll->setWidget(row);
  row->setAutoFillBackground(false);  // the page shows through
  column->addWidget(scroll, 1);
}

}  // namespace landscape
