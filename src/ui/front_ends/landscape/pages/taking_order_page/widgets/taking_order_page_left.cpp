/*
 * Stacks the parts of an order column and switches between them and a progress ring, depending on
 * whether there is an order. The constructor creates all widgets once; after that _build only
 * changes visibility and texts, and _restyle sets fonts and ink. Both are registered with
 * ScreenWatch, which follows the TakingOrder holder. The order is passed on to the totals alone;
 * header, seats and list get none from here.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_left.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_header.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_seat_panel.h"
#include "ui/front_ends/landscape/widgets/payment_info_view.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace {

// A failed read counts as no order, so the column shows the ring instead of passing the exception
// on.
Order::Ptr _leftColumnOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TakingOrderPageLeft::TakingOrderPageLeft(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent)
    : QWidget(parent) {
  setObjectName("TakingOrderPageLeft");
  // A sheet of the column's own: the line list's scroll bar and its empty part keep the toolkit's
  // plain look.
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The ring receives functions, so the colour comes from the theme that is current when it asks.
  _progress = new SpinnerRing(
      this, [] { return 40; }, [] { return AppTheme::color(ThemeScope::current().primaryColor); }, [] { return 4; });
  _progress->setFixedSize(48, 48);
  _progress->setObjectName("TakingOrderPageLeftProgress");
  // Ring and content both have stretch 1, but _build shows one at a time, and a hidden widget
  // takes no room in the layout.
  outer->addWidget(_progress, 1, Qt::AlignCenter);

  _content = new QWidget(this);
  _content->setObjectName("TakingOrderPageLeftContent");
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _header = new OrderDetailHeader(_content);
  column->addWidget(_header);
  _divider = new QWidget(_content);
  _divider->setObjectName("TakingOrderPageLeftDivider");
  _divider->setFixedHeight(1);
  KitStyle::fill(_divider, KitStyle::Ink::hintText);
  column->addWidget(_divider);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _seats = new OrderSeatPanel(_content);
  row->addWidget(_seats);
  // The marker is handed over to the list; the column keeps no pointer to it.
  _list = new OrderDetailList(std::move(invalidLine), _content);
  // The list takes the width the seat column leaves, and all of it when that column is hidden.
  row->addWidget(_list, 1);
  column->addLayout(row, 1);
  _note = new QLabel(_content);
  _note->setObjectName("TakingOrderPageLeftNote");
  _note->setWordWrap(true);
  _note->setContentsMargins(12, 6, 12, 6);
  KitStyle::frame(_note, {.fill = std::nullopt,
                          .border = KitStyle::Ink::hintText,
                          .text = KitStyle::Ink::text,
                          .borderEdges = Qt::TopEdge});
  column->addWidget(_note);
  _authorized = new QLabel(_content);
  _authorized->setObjectName("TakingOrderPageLeftAuthorized");
  _authorized->setAlignment(Qt::AlignCenter);
  column->addWidget(_authorized);
  _totals = new PaymentInfoView(false, _content);
  _totals->setTextSizes(16, 24);  // as the payment page draws the same totals
  column->addWidget(_totals);
  outer->addWidget(_content, 1);

  // Runs before the first _build so that the labels have their fonts when they are first filled.
  _restyle();
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName}}, [this] { _build(); }, [this] { _restyle(); });
  _build();
}

void TakingOrderPageLeft::_build() {
  const Order::Ptr order = _leftColumnOrder();
  _progress->setVisible(!order);
  _content->setVisible(bool(order));
  // The parts keep their former values here, which is not visible because their container is
  // hidden; the next order overwrites them.
  if (!order) return;
  // An order with one seat or an empty seat list has no seat column; it appears from two seats on.
  _seats->setVisible(order->seatList.size() > 1);
  _note->setVisible(!order->note.isEmpty());
  _note->setText(order->note);
  const QString authorized = order->getAuthorizedString();
  // An empty text hides the label, so it leaves no blank row above the totals.
  _authorized->setVisible(!authorized.isEmpty());
  _authorized->setText(authorized);
  _totals->setOrder(order);
}

// Reads the theme and no order, so it can also run while the ring is showing.
void TakingOrderPageLeft::_restyle() {
  const AppTheme theme = ThemeScope::current();
  _note->setFont(KitStyle::font(theme, 14));
  _authorized->setFont(KitStyle::font(theme, 14));
  KitStyle::inkText(_authorized, KitStyle::Ink::secondaryText);
}

}  // namespace landscape
