/*
 * Draws the narrow column of seat buttons and the dialog in which the number of guests is chosen.
 * Taps write the seat number provider and guest changes go through the taking order; the panel
 * watches both and builds its column anew from them, so the buttons hold no state of their own.
 * The preview dialog keeps a private count, shows it as a painted table with numbered seats, and
 * hands it back on confirmation. After a guest change the current seat is set only once an order
 * has been answered, and is limited to the seats that order has.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_seat_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// A provider that throws is treated as having no order, so callers need only the one null test.
Order::Ptr _seatPanelOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Falls back to 0, the shared seat, when the provider cannot be read; the shared button is then
// drawn as chosen.
qint64 _currentSeat() {
  try {
    return SeatNumber::read()->state();
  } catch (const std::exception&) {
    return 0;
  }
}

// Called straight from button clicks, and Qt does not support exceptions leaving a slot, so a
// failure is logged here and the seat stays as it was.
void _setCurrentSeat(qint64 seat) {
  try {
    SeatNumber::read()->setState(seat);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "seat panel: the seat was not chosen:" << e.what();
  }
}

// A seat-column button: dark primary with white content when chosen, white with dark primary
// content otherwise (the preview and add buttons have their own fill).
QPushButton* _seatButton(QWidget* parent, const QString& key, KitStyle::Ink fill, KitStyle::Ink ink, int height) {
  auto* button = new QPushButton(parent);
  button->setObjectName(key);
  button->setFixedHeight(height);
  button->setCursor(Qt::PointingHandCursor);
  KitStyle::frame(button, {.fill = fill, .border = std::nullopt, .radius = 8, .text = ink});
  return button;
}

}  // namespace

OrderSeatPanel::OrderSeatPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("OrderSeatPanel");
  setFixedWidth(kWidth);
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(3, 3, 3, 3);
  _column->setSpacing(3);
  // Made once and kept, while the add button is replaced at each build; _build attaches the new
  // button to it.
  _add = new GuardedAction(this, {.name = QStringLiteral("OrderSeatPanelAddSeat"),
                                  .work = [this](GuardedRun&) { return _addSeat(); },
                                  .mask = false});
  // Either provider can change what is shown: the order decides which seats there are, the seat
  // number which one is highlighted. The direct call after it draws the column without waiting for
  // a change.
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName, SeatNumber::providerName}}, [this] { _build(); });
  _build();
}

void OrderSeatPanel::_build() {
  // A seat tap can lead here while the old button is still emitting clicked, so the old widgets
  // must not be destroyed on the spot.
  LayoutUtils::emptyLater(_column);
  const Order::Ptr order = _seatPanelOrder();
  // Without an order the column stays empty, and _seatsWhenDrawn keeps the count of the build
  // before.
  if (!order) return;
  const AppTheme theme = ThemeScope::current();
  using KitStyle::Ink;
  const qint64 current = _currentSeat();
  // Counts the shared entry too, so an order with seats 1 to 3 gives 4. _openPreview uses it to
  // pick the seat after a guest change.
  _seatsWhenDrawn = order->seatList.size();
  QPointer<OrderSeatPanel> self(this);

  auto* preview = _seatButton(this, "OrderSeatPanelPreview", Ink::primaryDark, Ink::onPrimary, kButtonHeight);
  auto* previewColumn = new QVBoxLayout(preview);
  previewColumn->setContentsMargins(0, 2, 0, 2);
  previewColumn->setSpacing(0);
  auto* previewGlyph = new QLabel(preview);
  previewGlyph->setPixmap(IconProvider::instance().glyph(kPreviewGlyph, 18, KitStyle::ink(theme, Ink::onPrimary), devicePixelRatioF()));
  previewGlyph->setAlignment(Qt::AlignCenter);
  previewColumn->addWidget(previewGlyph);
  auto* previewText = new QLabel(i18n("preview"), preview);
  previewText->setAlignment(Qt::AlignCenter);
  previewText->setFont(KitStyle::font(theme, 7));
  KitStyle::inkText(previewText, Ink::onPrimary);
  previewColumn->addWidget(previewText);
  connect(preview, &QPushButton::clicked, this, [self] {
    if (self) spawn(self->_openPreview(), self.data());
  });
  _column->addWidget(preview);

  const bool sharedChosen = current == 0;
  const Ink sharedInk = sharedChosen ? Ink::onPrimary : Ink::primaryDark;
  auto* shared = _seatButton(this, "OrderSeatPanelShared", sharedChosen ? Ink::primaryDark : Ink::cardFill, sharedInk,
                             kButtonHeight);
  KitStyle::themedGlyph(shared, kSharedSeatGlyph, 22, [sharedInk](const AppTheme& now) { return KitStyle::ink(now, sharedInk); });
  connect(shared, &QPushButton::clicked, this, [] { _setCurrentSeat(0); });
  _column->addWidget(shared);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("OrderSeatPanelSeats");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto* seats = new QWidget(scroll);
  seats->setAutoFillBackground(false);
  auto* seatColumn = new QVBoxLayout(seats);
  seatColumn->setContentsMargins(0, 0, 0, 0);
  seatColumn->setSpacing(3);
  // Every entry but the last gives the seat after it: entries 0, 1, 2 and 3 give 1, 2 and 3.
  for (qsizetype i = 0; i + 1 < order->seatList.size(); ++i) {
    const OrderSeat::Ptr& entry = order->seatList[i];
    // The label follows the seat stored in the entry, or the position when the entry is null,
    // while the highlight and the tap go by position. They agree as long as entry i holds seat i:
    // entry 1 with seat 1 is labelled 2 and picks seat 2.
    const qint64 number = (entry ? entry->seat : qint64(i)) + 1;
    const bool chosen = current == i + 1;
    auto* seat = _seatButton(seats, QStringLiteral("OrderSeatPanelSeat_%1").arg(number),
                             chosen ? Ink::primaryDark : Ink::cardFill, chosen ? Ink::onPrimary : Ink::primaryDark, kButtonHeight);
    seat->setText(QString::number(number));
    seat->setFont(KitStyle::font(theme, 20));
    const qint64 pick = i + 1;
    connect(seat, &QPushButton::clicked, this, [pick] { _setCurrentSeat(pick); });
    seatColumn->addWidget(seat);
  }
  seatColumn->addStretch(1);
  scroll->setWidget(seats);
  // The stretch gives the seats whatever height is left, so a long list scrolls between the fixed
  // buttons instead of pushing the add button out.
  _column->addWidget(scroll, 1);

  auto* add = _seatButton(this, "OrderSeatPanelAdd", Ink::primary, Ink::onPrimary, kButtonHeight);
  KitStyle::themedGlyph(add, kPlusGlyph, 22, [](const AppTheme& now) { return KitStyle::ink(now, KitStyle::Ink::onPrimary); });
  _add->attach(add);
  _column->addWidget(add);
}

// The last seat an order has: its entries run from the shared seat 0 up.
qint64 OrderSeatPanel::lastSeatOf(const Order& order) { return std::max<qint64>(0, order.seatList.size() - 1); }

// Raises the guest count by one and reports the outcome to the guarded action: dropped when there
// is no order or the panel is gone, refused when no seat was gained, accepted otherwise. An
// exception from setGuests is not caught here and passes to the awaiting action.
QCoro::Task<ActionAnswer> OrderSeatPanel::_addSeat() {
  QPointer<OrderSeatPanel> self(this);
  const Order::Ptr order = _seatPanelOrder();
  if (!order) co_return ActionAnswer::dropped();
  // The new seat is the number of entries before the change; it is chosen once the store
  // server has it, so the next line never goes to a seat the order does not have.
  const qint64 newSeat = order->seatList.size();
  const Order::Ptr answered = co_await TakingOrder::read()->setGuests(order->numOfGuest + 1);
  if (!self) co_return ActionAnswer::dropped();
  // An answer alone is not success: the seat list must have grown compared with the order held
  // from before the request.
  if (!answered || answered->seatList.size() <= order->seatList.size())
    co_return ActionAnswer::refused(i18n("seatPanel.notAdded"));
  // With four entries before and five after, both values are 4. Should the answer hold six, seat 4
  // is still chosen, the first of the new ones.
  _setCurrentSeat(std::min(newSeat, lastSeatOf(*answered)));
  co_return ActionAnswer::accepted();
}

QCoro::Task<> OrderSeatPanel::_openPreview() {
  QPointer<OrderSeatPanel> self(this);
  const Order::Ptr order = _seatPanelOrder();
  QPointer<Navigator> nav(Navigator::of(this));
  if (!order || !nav) co_return;
  // Copied before the dialog opens, because a rebuild during the wait may overwrite the member.
  const qint64 seatsWhenDrawn = _seatsWhenDrawn;
  // The shared entry is not a guest: four entries open the dialog at 3. An order with only the
  // shared entry, or none, opens it at 1.
  auto* preview = new SeatPreview(order->tableName.value_or(QString()), int(std::max<qsizetype>(1, order->seatList.size() - 1)));
  const QVariant count = co_await nav->showDialog(preview, DialogOptions().dismissible(true).named("SeatPreview"));
  if (!self || !count.isValid() || count.isNull()) co_return;
  Order::Ptr answered;
  try {
    answered = co_await TakingOrder::read()->setGuests(count.toLongLong());
  } catch (const std::exception& e) {
    // The exception ends here and leaves answered null, so a thrown failure and an empty answer
    // both reach the alert below.
    qCWarning(lcUi) << "seat panel: the guests were not changed:" << e.what();
  }
  // Tested again because the request was another wait; the alert below uses the panel.
  if (!self) co_return;
  if (!answered) {
    // The order keeps its seats, and the current seat stays where it was.
    spawn(FailedAlert::show(self, i18n("seatPanel.guestsNotChanged")), nullptr);
    co_return;
  }
  // A seat that still exists: fewer guests leave fewer seats.
  _setCurrentSeat(std::min(seatsWhenDrawn, lastSeatOf(*answered)));
}

// ---- preview ----

SeatPreview::SeatPreview(QString tableName, int guests, QWidget* parent)
    : QWidget(parent), _tableName(std::move(tableName)), _guests(std::clamp(guests, 1, kMaxGuests)) {
  setObjectName("SeatPreview");
  setFixedWidth(kWidth);
  const AppTheme theme = ThemeScope::current();
  using KitStyle::Ink;
  // Wraps a colour role as a function of the theme, so the glyph's colour is worked out from the
  // theme it is given instead of being fixed now.
  const auto tint = [](Ink role) { return [role](const AppTheme& now) { return KitStyle::ink(now, role); }; };
  KitStyle::frame(this, {.fill = Ink::dialogFill, .border = std::nullopt, .radius = 4});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* band = new QLabel(i18n("preview"), this);
  band->setObjectName("SeatPreviewTitle");
  band->setFixedHeight(60);
  band->setAlignment(Qt::AlignCenter);
  band->setFont(KitStyle::font(theme, 25));
  band->setAttribute(Qt::WA_StyledBackground);
  // The band covers the top of the dialog's frame, so it repeats the frame's radius of 4 on its
  // upper corners; square ones would hide the rounding.
  KitStyle::frame(band, {.fill = Ink::primary,
                         .border = std::nullopt,
                         .text = Ink::onPrimary,
                         .rules = QStringLiteral("border-top-left-radius: 4px; border-top-right-radius: 4px;")});
  column->addWidget(band);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 4, 4, 4);
  auto* keys = new QVBoxLayout;
  keys->setSpacing(10);
  _plus = new QPushButton(this);
  _plus->setObjectName("SeatPreviewPlus");
  _plus->setFixedSize(40, 40);
  // The keys show their glyphs at the button's own icon size.
  const int keyGlyph = _plus->style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, _plus);
  KitStyle::themedGlyph(_plus, OrderSeatPanel::kPlusGlyph, keyGlyph, tint(Ink::onPrimary));
  KitStyle::frame(_plus, {.fill = Ink::primary, .border = std::nullopt, .radius = 8, .disabledFill = Ink::disabledFill});
  connect(_plus, &QPushButton::clicked, this, [this] { _setGuests(_guests + 1); });
  keys->addWidget(_plus);
  _minus = new QPushButton(this);
  _minus->setObjectName("SeatPreviewMinus");
  _minus->setFixedSize(40, 40);
  KitStyle::themedGlyph(_minus, OrderSeatPanel::kMinusGlyph, keyGlyph, tint(Ink::primary));
  KitStyle::frame(_minus, {.fill = Ink::cardFill, .border = Ink::primary, .radius = 8, .disabledBorder = Ink::hintText});
  connect(_minus, &QPushButton::clicked, this, [this] { _setGuests(_guests - 1); });
  keys->addWidget(_minus);
  keys->addStretch(1);
  row->addLayout(keys);
  auto* right = new QVBoxLayout;
  _circle = new SeatCircularLayout(_tableName, _guests, this);
  right->addWidget(_circle);
  auto* confirm = new QPushButton(i18n("confirm"), this);
  confirm->setObjectName("SeatPreviewConfirm");
  confirm->setFixedSize(260, 50);
  confirm->setFont(KitStyle::font(theme, 25));
  KitStyle::frame(confirm, {.fill = Ink::primary, .border = std::nullopt, .radius = 4, .text = Ink::onPrimary});
  // The count travels as the dialog's result to the wait in _openPreview. Nothing is changed on
  // the order before that, so dismissing the dialog discards the plus and minus taps.
  connect(confirm, &QPushButton::clicked, this, [this] { closeDialog(this, _guests); });
  right->addWidget(confirm, 0, Qt::AlignHCenter);
  right->addSpacing(25);
  row->addLayout(right, 1);
  column->addLayout(row);
  // Has to come last, since it uses both keys and the circle. It brings the keys into line with
  // the starting count: at 1 the minus key is disabled from the outset.
  _setGuests(_guests);
}

// The one place where the count changes after construction. Clamping keeps it between 1 and
// kMaxGuests, and the key that would leave that range is disabled.
void SeatPreview::_setGuests(int guests) {
  _guests = std::clamp(guests, 1, kMaxGuests);
  _plus->setEnabled(_guests < kMaxGuests);
  _minus->setEnabled(_guests >= 2);
  // The cast relies on the constructor having stored a SeatCircularLayout in _circle.
  static_cast<SeatCircularLayout*>(_circle)->setGuests(_guests);
}

SeatCircularLayout::SeatCircularLayout(QString tableName, int guests, QWidget* parent)
    : QWidget(parent), _tableName(std::move(tableName)), _guests(guests) {
  setObjectName("SeatCircularLayout");
  setFixedHeight(kHeight);
}

// Takes the count as it is, without a range check; SeatPreview passes clamped values. update()
// only schedules the repaint.
void SeatCircularLayout::setGuests(int guests) {
  _guests = guests;
  update();
}

// The centre of seat k, counted from 1, relative to the table's centre. Angles start at the right
// and, as y grows downwards, run clockwise: seat 2 of 4 has angle pi/2 and lies straight below.
// Three guests use the same quarter steps, so they sit right, below and left with the top free.
// The lower bound of 1 avoids dividing by zero.
QPointF SeatCircularLayout::offsetOf(int k, int guests) {
  const int i = k - 1;
  const double angle = guests == 3 ? i * std::numbers::pi / 2 : i * 2 * std::numbers::pi / std::max(1, guests);
  return {kRadius * std::cos(angle), kRadius * std::sin(angle)};
}

void SeatCircularLayout::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppTheme theme = ThemeScope::current();
  const QColor dark = AppTheme::color(theme.primaryColorDark);
  const QPointF centre = rect().center();
  const QRectF table(centre.x() - 50, centre.y() - 50, 100, 100);
  p.setPen(Qt::NoPen);
  p.setBrush(dark);
  p.drawRoundedRect(table, 4, 4);
  // The table was filled with no pen, and text is drawn with the pen, so one must be set before
  // the name.
  p.setPen(KitStyle::ink(theme, KitStyle::Ink::onPrimary));
  p.setFont(KitStyle::font(theme, 24));
  p.drawText(table, Qt::AlignCenter, _tableName);
  p.setFont(KitStyle::font(theme, 20));
  for (int k = 1; k <= _guests; ++k) {
    const QPointF at = centre + offsetOf(k, _guests);
    const QRectF circle(at.x() - 25, at.y() - 25, 50, 50);
    // Set again for each seat, because drawing the previous number left a plain dark pen without
    // the outline's width of 2.
    p.setPen(QPen(dark, 2));
    p.setBrush(KitStyle::ink(theme, KitStyle::Ink::cardFill));
    p.drawEllipse(circle);
    p.setPen(dark);
    p.drawText(circle, Qt::AlignCenter, QString::number(k));
  }
}

}  // namespace landscape
