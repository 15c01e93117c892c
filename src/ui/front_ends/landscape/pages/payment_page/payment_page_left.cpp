/*
 * Builds the payment page's left pane together with the split-group strip and dialog it leads to.
 * Each _build() reads the order afresh from TakingOrder, while the group's checks come from the
 * shared SplitOrderList. A change in either ends in _buildSplit(), which replaces the strip only
 * when the order id or the list differs. A clicked card or a check chosen in the dialog goes
 * through PaymentSplitView::switchTo() to a subscription on TakingOrder, and the pane learns of
 * the new order only through the holder it watches. Colours and fonts take a separate path,
 * _restyle().
 */
#include "ui/front_ends/landscape/pages/payment_page/payment_page_left.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_lines.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_header.h"
#include "ui/front_ends/landscape/widgets/payment_info_view.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/date_pattern.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// An exception from the provider is turned into a null order, which _build() shows as an empty
// note, no authorisation and an empty order id.
Order::Ptr _paymentLeftOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The id is taken by value because the coroutine can still be suspended after the caller's string
// is gone. A failure ends here as a log line, so whoever spawned the task hears nothing of it.
QCoro::Task<> _paymentLeftSubscribe(QString checkId) {
  try {
    co_await TakingOrder::read()->subscribeToOrder(checkId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the check was not opened:" << e.what();
  }
}

// The widget is held by QPointer because it can be destroyed while the dialog is open: a click in
// the strip may be followed by a new list of checks that replaces the strip.
QCoro::Task<> _paymentLeftChooseCheck(QPointer<QWidget> context, QList<SimpleOrder> checks) {
  Navigator* nav = context ? Navigator::of(context) : nullptr;
  if (!nav) co_return;
  const QVariant chosen = co_await nav->showDialog(new ShowSplitOrder(std::move(checks)),
                                                   DialogOptions().dismissible(true).named("ShowSplitOrder"));
  // Closing the dialog without a choice gives a QVariant of another type, so the type test
  // separates "nothing chosen" from a check. The widget is tested again because the await lies
  // between this line and the first test.
  if (!context || chosen.metaType() != QMetaType::fromType<SimpleOrder>()) co_return;
  PaymentSplitView::switchTo(context, chosen.value<SimpleOrder>().id);
}

}  // namespace

// ---- stamp ----

PaidStamp::PaidStamp(double opacity, QWidget* parent) : QWidget(parent), _opacity(opacity) {
  setObjectName("PaidStamp");
  // The stamp covers its whole card, so without this it would take the clicks meant for the card.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaidStamp::paintEvent(QPaintEvent*) {
  // Every card has a stamp, and opacity 0 is how an unpaid one stays blank.
  if (_opacity <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(_opacity);
  // The origin moves to the centre before the rotation, so the text turns about its middle and not
  // about the top left corner. The box below is therefore centred on zero: a width of 300 runs
  // from -150 to 150.
  p.translate(width() / 2.0, height() / 2.0);
  p.rotate(-10.0);
  // The text grows with the card but never falls below 18: a height of 90 gives 30, a height of 40
  // gives 13 and is raised to 18.
  QFont font = KitStyle::font(ThemeScope::current(), std::max(18, height() / 3), QFont::DemiBold);
  p.setFont(font);
  p.setPen(AppTheme::color(ThemeScope::current().colorScheme.error));
  const QRectF box(-width() / 2.0, -height() / 2.0, width(), height());
  p.drawText(box, Qt::AlignCenter, QStringLiteral("PAID"));
}

// ---- card ----

PaymentSplitCard::PaymentSplitCard(SimpleOrder check, bool current, QWidget* parent)
    : QAbstractButton(parent), _check(std::move(check)), _current(current) {
  setObjectName("PaymentSplitCard_" + _check.id);
  setCursor(Qt::PointingHandCursor);
  // A button keeps the height of its hint by default; a card fills the strip's height.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setMinimumHeight(40);
  // Only the exact status "paid" shows the stamp. The status is read once, so a check paid later
  // needs a new card, which _buildSplit() makes when the list differs.
  _stamp = new PaidStamp(_check.orderStatus == QLatin1String("paid") ? 0.7 : 0.0, this);
}

// The stamp is in no layout; this is what keeps it the size of the card.
void PaymentSplitCard::resizeEvent(QResizeEvent*) { _stamp->setGeometry(rect()); }

void PaymentSplitCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppTheme theme = ThemeScope::current();
  const QColor fill = _current ? AppTheme::color(theme.primaryColor) : AppTheme::color(theme.colorScheme.surface);
  const QColor ink = _current ? KitStyle::ink(theme, KitStyle::Ink::onPrimary) : AppTheme::color(theme.primaryColor);
  p.setPen(QPen(AppTheme::color(theme.primaryColor), 1));
  p.setBrush(fill);
  // The pen is 1 wide and centred on the path. Moving the path in by half a pixel puts the border
  // on whole pixels inside the widget: at a width of 300 the path runs from 0.5 to 299.5 and the
  // stroke from 0 to 300.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  p.setPen(ink);
  const QRect inner = rect().adjusted(12, 6, -12, -6);
  p.setFont(KitStyle::boldFont(theme, 20));
  // Number and total share one inner rectangle and are kept apart only by their opposite corners,
  // so a very low or narrow card would let them overlap.
  p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, "#" + _check.getAdjustedOrderNumber());
  p.setFont(KitStyle::font(theme, 15));
  p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, MathUtils::currencyFormat(_check.totalAmount));
}

// ---- strip ----

PaymentSplitView::PaymentSplitView(QString orderId, QList<SimpleOrder> checks, QWidget* parent) : QWidget(parent) {
  setObjectName("PaymentSplitView");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // A single check is not a split. The widget still exists, at no height, with no cards and a null
  // viewAllButton(), so callers must allow for null.
  if (checks.size() < 2) {
    setFixedHeight(0);
    return;
  }
  setFixedHeight(hi(kHeight));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("PaymentSplitViewScroller");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* strip = new QWidget(scroll);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(8);
  QPointer<PaymentSplitView> self(this);
  for (const SimpleOrder& check : checks) {
    auto* card = new PaymentSplitCard(check, check.id == orderId, strip);
    card->setFixedWidth(wi(300));
    // The handler runs long after this loop, so it keeps its own copy of the id and not the loop's
    // reference.
    const QString id = check.id;
    connect(card, &QAbstractButton::clicked, this, [self, id] {
      if (self) switchTo(self, id);
    });
    _cards.append(card);
    row->addWidget(card);
  }
  // Takes up the spare width, so that a few cards stay at the left instead of spreading out.
  row->addStretch(1);
  scroll->setWidget(strip);
  column->addWidget(scroll, 1);
  _viewAll = new QPushButton(i18n("pos.paymentPage.viewAll") + " (" + QString::number(checks.size()) + ")", this);
  _viewAll->setObjectName("PaymentSplitViewAll");
  _viewAll->setFont(KitStyle::font(ThemeScope::current(), 16, QFont::DemiBold));
  _viewAll->setMinimumHeight(48);
  KitStyle::applyThemedFace(_viewAll, [](const AppTheme& theme) {
    return KitStyle::FaceStyle{.background = AppTheme::color(theme.primaryColor),
                               .text = KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                               .radius = 0};
  });
  // The handler keeps the list this strip was built from, so the dialog lists the same checks as
  // the cards and the number on the button.
  connect(_viewAll, &QPushButton::clicked, this, [self, checks] {
    if (self) spawn(_paymentLeftChooseCheck(self.data(), checks), self.data());
  });
  column->addWidget(_viewAll);
}

// Static and given a widget, so that both a card's click and the dialog's coroutine can use it. It
// returns no result: a failed subscription leaves only the warning in the log.
void PaymentSplitView::switchTo(QWidget* context, const QString& checkId) {
  spawn(_paymentLeftSubscribe(checkId), context);
}

// ---- all checks ----

QColor ShowSplitOrder::tileColor(const QString& orderStatus) {
  return KitStyle::tableStatusColor(orderStatus, KitStyle::ink(KitStyle::Ink::mutedText));
}

// The width is four tiles of 180, the three gaps of 12 between them and the padding of 12 on both
// sides: 720 + 60 = 780. It has to change together with kColumns, the tile size and the spacing.
// The title is the first check's table name, or empty when there are no checks or no table name.
ShowSplitOrder::ShowSplitOrder(QList<SimpleOrder> checks, QWidget* parent)
    : DialogCard({.key = "ShowSplitOrder",
                  .title = checks.isEmpty() ? QString() : checks.first().tableName.value_or(QString()),
                  .titleWeight = QFont::Bold,
                  .onClose = [this] { closeDialog(this); },
                  .width = 4 * 180 + 5 * 12,
                  .padding = QMargins(12, 12, 12, 12)},
                 parent) {
  auto* grid = new QGridLayout;
  grid->setSpacing(12);
  const AppTheme theme = ThemeScope::current();
  for (int i = 0; i < checks.size(); ++i) {
    const SimpleOrder check = checks[i];
    auto* tile = new QPushButton(this);
    tile->setObjectName("ShowSplitOrderTile_" + check.id);
    tile->setMinimumSize(180, 140);
    const QColor fill = tileColor(check.orderStatus);
    // The status fills are the store's fixed colours (no theme changes them): white text on them,
    // but on an open check's light fill.
    const QColor ink = check.orderStatus == QLatin1String("open") ? AppTheme::color(theme.selectionColor) : QColor(Qt::white);
    KitStyle::applyFace(tile, {.background = fill, .text = ink, .radius = 4});
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 10, 10, 10);
    // Captures by reference, which holds because it is called only within this pass of the loop.
    auto line = [&](const QString& name, const QString& text, bool bold) {
      auto* l = new QLabel(text, tile);
      l->setObjectName(name);
      l->setFont(bold ? KitStyle::boldFont(theme, 18) : KitStyle::font(theme, 14));
      // Lets a press on the text reach the tile's button underneath.
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      KitStyle::inkText(l, ink);
      column->addWidget(l);
    };
    line("ShowSplitOrderNumber", "# " + check.getAdjustedOrderNumber(), true);
    line("ShowSplitOrderTime", DatePattern::format(check.created.toLocal(), QStringLiteral("h:mm a")), false);
    line("ShowSplitOrderServer", check.serverName, false);
    line("ShowSplitOrderTotal", MathUtils::currencyFormat(check.totalAmount), false);
    // The value must be wrapped as a SimpleOrder, since _paymentLeftChooseCheck() compares exactly
    // that type.
    connect(tile, &QPushButton::clicked, this, [this, check] { closeDialog(this, QVariant::fromValue(check)); });
    // Fills row by row: with four columns, index 5 lands in row 1, column 1.
    grid->addWidget(tile, i / kColumns, i % kColumns);
  }
  body()->addLayout(grid);
}

// ---- pane ----

PaymentPageLeft::PaymentPageLeft(std::shared_ptr<SplitOrderList> splitOrders, QWidget* parent)
    : QWidget(parent), _splitOrders(std::move(splitOrders)) {
  setObjectName("PaymentPageLeft");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _header = new OrderDetailHeader(this);
  column->addWidget(_header);
  _divider = new QWidget(this);
  _divider->setObjectName("PaymentPageLeftDivider");
  _divider->setFixedHeight(1);
  column->addWidget(_divider);
  // The order's lines, seat by seat; they follow the order, the language and the settings
  // themselves.
  _lines = new PaymentPageOrderLines(this);
  column->addWidget(_lines, 1);
  // The line above the note.
  _noteRule = new QWidget(this);
  _noteRule->setObjectName("PaymentPageLeftNoteRule");
  _noteRule->setFixedHeight(1);
  column->addWidget(_noteRule);
  _note = new QLabel(this);
  _note->setObjectName("PaymentPageLeftNote");
  _note->setWordWrap(true);
  _note->setContentsMargins(12, 8, 12, 8);
  column->addWidget(_note);
  _authorized = new QLabel(this);
  _authorized->setObjectName("PaymentPageLeftAuthorized");
  _authorized->setAlignment(Qt::AlignCenter);
  _authorized->setContentsMargins(8, 8, 8, 8);
  column->addWidget(_authorized);
  _totals = new PaymentInfoView(false, this);
  _totals->setTextSizes(16, 24);
  column->addWidget(_totals);
  // A layout of its own keeps the strip's place at the bottom, so that _buildSplit() can take one
  // strip out and put another in without counting positions in the column.
  _splitSlot = new QVBoxLayout;
  _splitSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_splitSlot);

  _restyle();
  // The first callback re-reads the order and its texts, the second touches only colours and
  // fonts.
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName, LanguageCode::providerName, PosTerminalSettings::providerName}},
                      [this] { _build(); }, [this] { _restyle(); });
  // The list is shared and may outlive the pane; with the pane as context object the connection
  // ends when the pane does.
  if (_splitOrders) connect(_splitOrders.get(), &StateHolder::changed, this, [this] { _buildSplit(); });
  _build();
}

void PaymentPageLeft::_build() {
  const Order::Ptr order = _paymentLeftOrder();
  const QString note = order ? order->note : QString();
  _note->setVisible(!note.isEmpty());
  _noteRule->setVisible(!note.isEmpty());
  _note->setText(note);
  const QString authorized = order ? order->getAuthorizedString() : QString();
  _authorized->setVisible(!authorized.isEmpty());
  _authorized->setText(authorized);
  _totals->setOrder(order);
  // Must be set before _buildSplit(), which compares it with the order the strip was built for and
  // uses it to mark the current card.
  _shownOrderId = order ? order->id : QString();
  _buildSplit();
}

void PaymentPageLeft::_buildSplit() {
  const QList<SimpleOrder> checks = _splitOrders ? _splitOrders->state() : QList<SimpleOrder>{};
  // The same checks for the same order: the strip stays as it is (and keeps its scroll place).
  if (_splitView && _splitShownFor == _shownOrderId && _splitShown == checks) return;
  _splitShownFor = _shownOrderId;
  _splitShown = checks;
  if (_splitView) {
    // Out of the pane at once (no search finds it), deleted once the press that may have led
    // here has finished.
    _splitSlot->removeWidget(_splitView);
    _splitView->hide();
    _splitView->setParent(nullptr);
    _splitView->deleteLater();
  }
  _splitView = new PaymentSplitView(_shownOrderId, checks, this);
  _splitSlot->addWidget(_splitView);
}

void PaymentPageLeft::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), KitStyle::ink(KitStyle::Ink::cardFill));
}

// Leaves texts and visibility alone, so it can run before the first _build() and at any time after
// it.
void PaymentPageLeft::_restyle() {
  const AppTheme theme = ThemeScope::current();
  // Each on its own widget: none reaches the order lines.
  KitStyle::fill(_divider, KitStyle::Ink::hintText);
  KitStyle::fill(_noteRule, KitStyle::Ink::hintText);
  // The authorisation's grey band and its ink.
  KitStyle::paintedFrame(_authorized, {.fill = KitStyle::Ink::lightBand, .text = KitStyle::Ink::primaryDark});
  // The pane's background is looked up in paintEvent(), so it changes only with a repaint.
  update();
  _note->setFont(KitStyle::font(theme, 14));
  KitStyle::paletteText(_note, KitStyle::Ink::text);
  _authorized->setFont(KitStyle::font(theme, 14));
}

}  // namespace landscape
