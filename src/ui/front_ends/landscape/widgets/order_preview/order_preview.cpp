/*
 * Builds the order preview dialog, from the request for the order to the finished card. The
 * constructor puts up a spinner and starts _loadOrder, which either replaces it through _buildBody
 * or closes the dialog when there is no order. The buttons carry out nothing themselves: each
 * closes the dialog with an enum value, which show returns to its caller. _options.source selects
 * the header layout, the set of actions and whether the customer block can be pressed. Which
 * actions an order offers is decided by free functions that use no widget.
 */
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "extensions/int_extension.h"
#include "local_storage/local_storage.h"
#include "providers/order_provider/taking_order.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/order_detail_preview.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"
#include "ui/front_ends/landscape/widgets/payment_info_view.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace {

using PA = OrderPreviewAction;
using DA = OrderPreviewDineinActionButton;

// The order in which the dine-in buttons appear. orderPreviewDineinActionsFor walks this array and
// only tests membership in its own lists, so an action missing here is never shown.
constexpr DA kDineinActionOrder[] = {DA::load, DA::send, DA::discount, DA::split, DA::check, DA::pay, DA::print,
                                     DA::shareTable, DA::clearTable, DA::void_order, DA::tip, DA::combine,
                                     DA::switchTable, DA::changeServer, DA::orderType};

QLabel* _previewHeaderText(QWidget* parent, const QString& key, const QString& text, Qt::Alignment align,
                           int weight = QFont::Normal) {
  return DialogParts::label(parent, key, text, 14, weight, KitStyle::Ink::onPrimary, align);
}

// A band, a box or a line in a colour of the theme.
QWidget* _previewLine(QWidget* parent, KitStyle::Ink ink, bool horizontal, int thickness) {
  // Only the thickness is fixed; the other direction is left to the layout, which stretches the
  // line along its neighbour.
  auto* line = new QWidget(parent);
  if (horizontal) line->setFixedHeight(thickness);
  else line->setFixedWidth(thickness);
  KitStyle::fill(line, ink);
  return line;
}

}  // namespace

// The result is both the translation key of the button and the end of its object name, so changing
// a string affects the two. The switch has no default, which lets a compiler warn about an
// enumerator without a case.
QString nameOf(OrderPreviewAction a) {
  switch (a) {
    case PA::load: return "load";
    case PA::void_order: return "void_order";
    case PA::reopen: return "reopen";
    case PA::print: return "print";
    case PA::pay: return "pay";
    case PA::combine: return "combine";
    case PA::tip: return "tip";
    case PA::customer: return "customer";
  }
  return {};
}

// Actions found in both enums, such as load and void_order, have the same name in both and so
// share one translation.
QString nameOf(OrderPreviewDineinActionButton a) {
  switch (a) {
    case DA::load: return "load";
    case DA::send: return "send";
    case DA::discount: return "discount";
    case DA::split: return "split";
    case DA::check: return "check";
    case DA::pay: return "pay";
    case DA::print: return "print";
    case DA::shareTable: return "shareTable";
    case DA::clearTable: return "clearTable";
    case DA::void_order: return "void_order";
    case DA::tip: return "tip";
    case DA::combine: return "combine";
    case DA::switchTable: return "switchTable";
    case DA::changeServer: return "changeServer";
    case DA::orderType: return "orderType";
  }
  return {};
}

// customer has no glyph because it is not a button of the action column; it is the result of
// pressing the customer block.
char32_t glyphOf(OrderPreviewAction a) {
  switch (a) {
    case PA::load: return 62216;
    case PA::void_order: return 62227;
    case PA::reopen: return 62304;
    case PA::print: return 62165;
    case PA::pay: return 62148;
    case PA::combine: return 62326;
    case PA::tip: return 62149;
    case PA::customer: return 0;
  }
  return 0;
}

// Actions that also exist in OrderPreviewAction use the same glyph there, for instance 62165 for
// print. A change to one belongs in both functions.
char32_t glyphOf(OrderPreviewDineinActionButton a) {
  switch (a) {
    case DA::load: return 62216;
    case DA::send: return 62300;
    case DA::discount: return 62143;
    case DA::split: return 62325;
    case DA::check: return 62315;
    case DA::pay: return 62148;
    case DA::print: return 62165;
    case DA::shareTable: return 62322;
    case DA::clearTable: return 62323;
    case DA::void_order: return 62227;
    case DA::tip: return 62149;
    case DA::combine: return 62326;
    case DA::switchTable: return 62380;
    case DA::changeServer: return 62333;
    case DA::orderType: return 62419;
  }
  return 0;
}

// An online order from a platform other than the one named below offers printing only, whatever
// its status; a missing platform counts as another one. Missing optional fields are compared as
// empty strings.
QList<OrderPreviewAction> orderPreviewActionsFor(const Order& order) {
  const bool online = order.origin.value_or(QString()) == QLatin1String("Online Order");
  const QString payment = order.originPayment.value_or(QString());
  const QString& status = order.orderStatus;
  // The first rule that matches decides.
  if (online && order.originPlatform.value_or(QString()) != QLatin1String("BRELMPOS")) return {PA::print};
  // A paid online order offers no tip unless its payment is "In Store" or "On Delivery"; those two
  // fall through to the next rule, which adds it. A missing payment differs from both and so gets
  // no tip either.
  if (status == "paid" && online && payment != "In Store" && payment != "On Delivery")
    return {PA::void_order, PA::reopen, PA::print};
  if (status == "paid") return {PA::void_order, PA::reopen, PA::print, PA::tip};
  if (status == "void") return {PA::reopen, PA::print};
  if (status == "combined") return {PA::print};
  // Of the orders that reach this point, only "to go" and "pickup" can be combined. A "delivery"
  // order gets the same list without that action.
  if (order.orderType == "to go" || order.orderType == "pickup")
    return {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay, PA::combine};
  return {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay};
}

// Paid orders start from a list of what is shown, all others from a list of what is left out. An
// action newly added to kDineinActionOrder therefore appears for unpaid orders by itself, but for
// paid ones only once it is listed here.
QList<OrderPreviewDineinActionButton> orderPreviewDineinActionsFor(const Order& order, bool hasMultipleOrders) {
  const bool bar = order.orderType == "bar";
  QList<DA> shown;
  if (order.orderStatus == "paid") {
    const QList<DA> paid = bar ? QList<DA>{DA::print, DA::clearTable, DA::void_order, DA::tip, DA::switchTable}
                               : QList<DA>{DA::print, DA::shareTable, DA::clearTable, DA::void_order, DA::tip,
                                           DA::combine, DA::switchTable};
    for (DA a : kDineinActionOrder)
      if (paid.contains(a)) shown.append(a);
  } else {
    // Of the fifteen actions, an unpaid bar order loses four and keeps eleven; any other unpaid
    // order loses two and keeps thirteen.
    const QList<DA> left = bar ? QList<DA>{DA::print, DA::shareTable, DA::combine, DA::clearTable}
                               : QList<DA>{DA::print, DA::clearTable};
    for (DA a : kDineinActionOrder)
      if (!left.contains(a)) shown.append(a);
  }
  // With several orders at the table, clearing and switching it are not offered. A paid bar order
  // then drops from five actions to three: print, void_order and tip. Removing an action that is
  // not in the list has no effect.
  if (hasMultipleOrders) {
    shown.removeAll(DA::clearTable);
    shown.removeAll(DA::switchTable);
  }
  return shown;
}

// Split is the only action that can be shown but disabled. An empty status, as used when none was
// passed in, leaves everything enabled.
bool orderPreviewDineinActionEnabled(OrderPreviewDineinActionButton action, const QString& partyOrderStatus) {
  return !(action == DA::split && (partyOrderStatus == "seated" || partyOrderStatus == "combined"));
}

// "stay" has two labels: dine-in when the order has a table name, stay when it has none. A type
// without a translation is shown with its first letter raised, so "bar" becomes "Bar".
QString OrderPreview::getOrderType(const Order& order) {
  const QString& type = order.orderType;
  if (type == "stay")
    return i18n(order.tableName.value_or(QString()).isEmpty() ? "pos.summaryPage.orderType.stay"
                                                              : "pos.summaryPage.orderType.dineIn");
  if (type == "to go") return i18n("pos.summaryPage.orderType.togo");
  if (type == "pickup") return i18n("pos.summaryPage.orderType.pickup");
  if (type == "delivery") return i18n("pos.summaryPage.orderType.delivery");
  return type.isEmpty() ? type : type.left(1).toUpper() + type.mid(1);
}

// Orders "12" with tables "A1" give "#12 (A1)". Without tables the brackets are left out and the
// text ends in the space after the number.
QString OrderPreview::combinedStampText(const Order& order) {
  QString text = "#" + order.combinedOrders.value_or(QString()) + " ";
  if (const QString tables = order.combinedTables.value_or(QString()); !tables.isEmpty()) text += "(" + tables + ")";
  return text;
}

// A send time 90 seconds ahead gives 1. One that passed 30 seconds ago gives 0, and only after a
// full minute does the result become negative.
qint64 OrderPreview::minutesUntil(const DateTime& sendTime) {
  // Integer division cuts toward zero, as the minutes are meant to be.
  return sendTime.microsSince(Clock::instance().now()) / (60LL * 1000000LL);
}

QString OrderPreview::dueTimeText(const DateTime& timeDue, std::optional<qint64> minutesUntilSend) {
  QString text = i18n("pos.orderPreview.timeDue", {{"time", DateTimeExtension::format(timeDue.toLocal(), "M/d/yy h:mm a")}});
  // The sending part appears only for a known send time that is not yet a full minute past: 0
  // still counts, -1 leaves just the due time.
  if (minutesUntilSend && *minutesUntilSend >= 0)
    text += i18n("pos.orderPreview.sendingIn", {{"duration", IntExtension::toDurationString(*minutesUntilSend)}});
  return text;
}

OrderPreview::OrderPreview(Options options, QWidget* parent)
    : DialogCard({.key = "OrderPreview", .titleLook = TitleLook::none, .radius = 8, .width = kWidth}, parent),
      _options(std::move(options)) {
  // The size is fixed before anything has loaded, so the card does not jump when the order
  // replaces the spinner.
  setFixedSize(kWidth, kHeight);
  _spinner = new SpinnerRing(
      this, [] { return 48; }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return 4; });
  _spinner->setObjectName("OrderPreviewSpinner");
  body()->addWidget(_spinner, 1);
  spawn(_loadOrder(), this);
}

// The result depends on the source: an OrderPreviewAction for "all_order", otherwise an
// OrderPreviewDineinActionButton, so the caller must unpack the matching type. An empty QVariant
// comes back when there is no navigator, or when the preview closes because no order was loaded.
QCoro::Task<QVariant> OrderPreview::show(QWidget* context, Options options) {
  Navigator* navigator = context ? Navigator::of(context) : nullptr;
  // Falls back to the navigator of the dialogs when the context is null or belongs to none. The
  // preview is created only after one is found, so returning early leaves no widget without an
  // owner.
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return QVariant();
  auto* preview = new OrderPreview(std::move(options), navigator);
  co_return co_await navigator->showDialog(preview, DialogOptions().named("OrderPreview"));
}

QCoro::Task<> OrderPreview::_loadOrder() {
  QPointer<OrderPreview> self(this);
  // Copied before the first wait, because the preview and its options may be gone when the
  // coroutine resumes.
  const QString orderId = _options.orderId;
  Order::Ptr order;
  std::optional<qint64> minutes;
  // The shared pointer is held for the whole coroutine, so the provider stays alive across both
  // requests.
  const std::shared_ptr<TakingOrder> orders = TakingOrder::read();
  if (orders) {
    // The send time is an extra line: when it does not load, say so and show the order anyway.
    try {
      if (const std::optional<DateTime> sendTime = co_await orders->fetchScheduledSendTime(orderId))
        minutes = minutesUntil(*sendTime);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "order preview: the scheduled send time did not load:" << e.what();
      // C++ does not allow co_await inside a catch block, so the alert is spawned. Loading the
      // order goes on while it shows.
      if (self) spawn(FailedAlert::show(self, i18n("orderPreview.scheduleNotLoaded")), nullptr);
    }
    // If the preview was closed during the first request, the second is not sent.
    if (!self) co_return;
    try {
      order = co_await orders->fetchOrder(orderId);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "order preview: the order did not load:" << e.what();
      if (!self) co_return;
      spawn(FailedAlert::show(self, i18n("orderPreview.orderNotLoaded")), nullptr);
      // A failed load then takes the same way out as an order that does not exist.
      order = nullptr;
    }
  }
  if (!self) co_return;
  // Must be stored before _buildBody, as the customer block reads it for the due time line.
  _minutesUntilSend = minutes;
  if (!order) {
    // An order the server does not have (or that did not load) closes the preview.
    closeDialog(this);
    co_return;
  }
  // Kept as a member because the line list and the totals are given the shared pointer, not the
  // reference.
  _order = order;
  _buildBody(*order);
}

// The floor plan gets a single row of texts; any other source gets columns of up to two lines
// each. Details that belong to a table depend on the table name: the row drops the table text
// without one, and the columns drop the guests too.
QWidget* OrderPreview::_buildHeader(const Order& o) {
  auto* header = new QWidget(this);
  header->setObjectName("OrderPreviewHeader");
  // Rounded on top, as the card is.
  KitStyle::frame(header, {.fill = KitStyle::Ink::primary,
                           .radius = ThemeScope::metrics().cardRadius,
                           .rules = QStringLiteral("border-bottom-left-radius: 0px; border-bottom-right-radius: 0px;")});
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(10, 10, 10, 10);
  const QString table = o.tableName.value_or(QString());
  const QString combinedFrom = o.combinedFromTables.value_or(QString());
  const QString number = "# " + o.getOrderNumber();
  if (_options.source == "floor_plan") {
    row->addWidget(_previewHeaderText(header, "OrderPreviewOrderNumber", number, Qt::AlignLeft, QFont::Bold));
    if (!table.isEmpty()) {
      QString tableText = i18n("pos.orderPreview.table", {{"table", table}});
      // The list is copied first because replace changes a string in place: "A2 A3" is appended as
      // "A2+A3" while combinedFrom stays as it was.
      if (!combinedFrom.isEmpty()) tableText += QString(combinedFrom).replace(' ', '+');
      row->addStretch(1);
      row->addWidget(_previewHeaderText(header, "OrderPreviewTable", tableText, Qt::AlignCenter));
    }
    row->addStretch(1);
    row->addWidget(_previewHeaderText(header, "OrderPreviewCreated",
                                      o.created ? DateTimeExtension::format(o.created->toLocal(), "h:mm a") : QString(),
                                      Qt::AlignCenter));
    row->addStretch(1);
    row->addWidget(_previewHeaderText(header, "OrderPreviewGuests", "Guest " + QString::number(o.numOfGuest),
                                      Qt::AlignCenter));
    row->addStretch(1);
    row->addWidget(_previewHeaderText(header, "OrderPreviewServer", "Server " + o.serverName, Qt::AlignRight));
    return header;
  }
  // Each call appends its column to the row straight away, so the order of the calls and of the
  // stretches between them is the order from left to right.
  const auto column = [&](Qt::Alignment align) {
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    box->setAlignment(align | Qt::AlignTop);
    row->addLayout(box);
    return box;
  };
  QVBoxLayout* first = column(Qt::AlignLeft);
  first->addWidget(_previewHeaderText(header, "OrderPreviewOrderNumber", number, Qt::AlignLeft, QFont::Bold));
  if (!table.isEmpty())
    first->addWidget(_previewHeaderText(header, "OrderPreviewTable",
                                        "Table: " + table + (combinedFrom.isEmpty() ? QString() : "+" + combinedFrom),
                                        Qt::AlignLeft));
  row->addStretch(1);
  QVBoxLayout* second = column(Qt::AlignLeft);
  second->addWidget(_previewHeaderText(header, "OrderPreviewOrderType", getOrderType(o), Qt::AlignLeft, QFont::Bold));
  if (!table.isEmpty())
    second->addWidget(_previewHeaderText(header, "OrderPreviewGuests", "Guest(s): " + QString::number(o.numOfGuest),
                                         Qt::AlignLeft));
  row->addStretch(1);
  QVBoxLayout* third = column(Qt::AlignRight);
  third->addWidget(_previewHeaderText(
      header, "OrderPreviewCreated",
      o.created ? DateTimeExtension::format(o.created->toLocal(), "MM-dd-yyyy hh:mm a") : QString(), Qt::AlignRight));
  // With a table the server stands under the creation time. Without one the server moves to a
  // fourth column of its own, so the right side is built differently in the two cases.
  if (!table.isEmpty())
    third->addWidget(_previewHeaderText(header, "OrderPreviewServer", o.serverName, Qt::AlignRight));
  if (table.isEmpty()) {
    row->addStretch(1);
    column(Qt::AlignRight)->addWidget(_previewHeaderText(header, "OrderPreviewServer", o.serverName, Qt::AlignRight));
  }
  return header;
}

// Returns null when there is no name, phone or due time, and the caller then adds nothing. An
// address alone does not bring up the block; it only adds a line to one shown for another reason.
QWidget* OrderPreview::_buildCustomer(const Order& o) {
  const QString name = o.customerName.value_or(QString());
  const QString phone = o.customerPhone.value_or(QString());
  const QString address = o.customerAddress.value_or(QString());
  if (name.isEmpty() && phone.isEmpty() && !o.timeDue) return nullptr;
  // The floor plan does not act on the customer link, so only the orders overview offers it.
  const bool link = _options.showActions && _options.source == "all_order" && !o.customerID.value_or(QString()).isEmpty();
  auto* block = new QPushButton(this);
  block->setObjectName("OrderPreviewCustomer");
  block->setFlat(true);
  block->setFocusPolicy(Qt::NoFocus);
  block->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  KitStyle::frame(block, {.fill = KitStyle::Ink::cardFill,
                          .border = KitStyle::Ink::primary,
                          .borderWidth = 3,
                          .rules = QStringLiteral("text-align: left;"),
                          .borderEdges = Qt::BottomEdge});
  auto* lines = new QVBoxLayout(block);
  lines->setContentsMargins(10, 10, 10, 10);
  lines->setSpacing(2);
  const auto add = [&](const QString& key, const QString& text, bool underline) {
    auto* label = DialogParts::label(block, key, text, 14, QFont::Normal, KitStyle::Ink::text, Qt::AlignLeft);
    // The labels cover most of the button, so they let the mouse through for the press to reach
    // it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
    lines->addWidget(label);
  };
  if (!name.isEmpty()) add("OrderPreviewCustomerName", name, link);
  if (!phone.isEmpty()) add("OrderPreviewCustomerPhone", phone, link);
  if (!address.isEmpty()) add("OrderPreviewCustomerAddress", address, link);
  // The due time is never underlined, even in a block that can be pressed, as it is not part of
  // the customer link.
  if (o.timeDue) add("OrderPreviewTimeDue", dueTimeText(*o.timeDue, _minutesUntilSend), false);
  // The button does not count the layout inside it in its own size hint, so the height of the
  // lines is set as its minimum.
  block->setMinimumHeight(lines->sizeHint().height());
  // Without the link nothing is connected, so the block still looks the same apart from underline
  // and cursor, but a press has no result.
  if (link)
    connect(block, &QPushButton::clicked, this,
            [this] { closeDialog(this, QVariant::fromValue(OrderPreviewAction::customer)); });
  return block;
}

// The column scrolls without visible bars because its height varies with the order. An unpaid
// table order has thirteen buttons of 80 with a line of 1 under each, 1053 in all, while a
// combined order in the overview has one button and needs 81.
QWidget* OrderPreview::_buildActions(const Order& o) {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("OrderPreviewActionList");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(kActionWidth);
  auto* list = new QWidget(scroll);
  list->setObjectName("OrderPreviewActionColumn");
  KitStyle::frame(list, {.fill = KitStyle::Ink::cardFill});
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(o.orderStatus.isEmpty() ? 0 : 0);
  using Ink = KitStyle::Ink;
  // The name serves as the end of the object name and as the translation key, which is why both
  // enums pass nameOf here.
  const auto add = [&](const QString& name, char32_t glyph, bool enabled, Ink fore, Ink fill,
                       std::function<void()> press) {
    auto* button = new BrelmIconTextButton({.key = "OrderPreviewActionButton_" + name,
                                            .icon = glyph,
                                            .onPressed = std::move(press),
                                            .iconFontSize = 28,
                                            .text = i18n(name),
                                            .textFontSize = 12,
                                            .isEnabled = enabled,
                                            .width = kActionWidth,
                                            .height = 80,
                                            .borderRadius = 0,
                                            .borderWidth = 0,
                                            .iconInk = fore,
                                            .textInk = fore,
                                            .foregroundInk = fore,
                                            .backgroundInk = fill},
                                           list);
    column->addWidget(button);
    column->addWidget(_previewLine(list, KitStyle::Ink::primary, true, 1));
  };
  // The press handlers capture the action by value, since the loop variable is gone by the time a
  // button is pressed. The two branches put different enum types into the result.
  if (_options.source == "all_order") {
    for (PA action : orderPreviewActionsFor(o))
      add(nameOf(action), glyphOf(action), true, Ink::selection, Ink::cardFill,
          [this, action] { closeDialog(this, QVariant::fromValue(action)); });
  } else {
    // Without a party the order counts as the only one of its table.
    const bool multiple = _options.party && _options.party->orders.size() > 1;
    // A missing party status becomes an empty string, which disables nothing.
    const QString status = _options.partyOrderStatus.value_or(QString());
    for (DA action : orderPreviewDineinActionsFor(o, multiple))
      add(nameOf(action), glyphOf(action), orderPreviewDineinActionEnabled(action, status), Ink::strongText,
          Ink::primaryLight, [this, action] { closeDialog(this, QVariant::fromValue(action)); });
  }
  // Takes up the height left over, so a short list of buttons stays at the top instead of
  // spreading out.
  column->addStretch(1);
  scroll->setWidget(list);
  return scroll;
}

// Runs once, after the order has arrived. The spinner is deleted first, which also takes it out of
// the body layout, and its pointer is cleared so that nothing refers to it afterwards.
void OrderPreview::_buildBody(const Order& o) {
  delete _spinner;
  _spinner = nullptr;
  body()->setContentsMargins(0, 0, 0, 0);
  body()->setSpacing(0);
  body()->addWidget(_buildHeader(o));
  auto* sides = new QHBoxLayout;
  sides->setSpacing(0);
  auto* main = new QVBoxLayout;
  main->setSpacing(0);
  if (QWidget* customer = _buildCustomer(o)) main->addWidget(customer);

  // The lines with the stamps over them.
  auto* linesArea = new QWidget(this);
  linesArea->setObjectName("OrderPreviewLines");
  auto* overlay = new QGridLayout(linesArea);
  overlay->setContentsMargins(0, 0, 0, 0);
  // Stays false when the terminal has no stored setting.
  bool showSendTime = false;
  if (const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting())
    showSendTime = setting->generalSetting.order.showSendTime;
  // The line list and the three stamps share cell 0, 0 of the grid and so overlap. The list is
  // created first, which puts it at the bottom of the stack.
  overlay->addWidget(new OrderDetailPreview(_order,
                                            {.showOrderNote = false,
                                             .highlightSentLines = true,
                                             .showSendTime = showSendTime,
                                             .quantityColor = _options.quantityColor},
                                            linesArea),
                     0, 0);
  // The stamps cover the whole list and draw themselves turned about its centre, so that no
  // corner of a turned stamp is cut off.
  overlay->addWidget(new PaidStamp(-15, o.orderStatus == "paid" ? 0.7 : 0, linesArea), 0, 0);
  // All three stamps are created for each order, and the status only decides the second argument.
  // As an order has one status, at most one stamp gets a value above 0.
  overlay->addWidget(new VoidStamp(15, o.orderStatus == "void" ? 0.9 : 0, o.voidReason, linesArea), 0, 0);
  overlay->addWidget(new CombinedStamp(-15, o.orderStatus == "combined" ? 0.7 : 0, combinedStampText(o), linesArea), 0,
                     0);
  // The stretch gives all spare height to the lines; note, band and totals keep the height that
  // they need.
  main->addWidget(linesArea, 1);

  if (!o.note.isEmpty()) {
    auto* note = DialogParts::label(this, "OrderPreviewNote", o.note, 14, QFont::Normal, KitStyle::Ink::text,
                                    Qt::AlignLeft | Qt::AlignVCenter);
    note->setWordWrap(true);
    note->setContentsMargins(10, 10, 10, 10);
    main->addWidget(_previewLine(this, KitStyle::Ink::hintText, true, 1));
    main->addWidget(note);
    main->addWidget(_previewLine(this, KitStyle::Ink::hintText, true, 1));
  }
  // The band exists only when there is authorisation text, so an order without it leaves no empty
  // strip above the totals.
  if (const QString authorized = o.getAuthorizedString(); !authorized.isEmpty()) {
    auto* band = DialogParts::label(this, "OrderPreviewAuthorized", authorized, 14, QFont::Normal,
                                    KitStyle::Ink::primaryDark, Qt::AlignCenter);
    band->setContentsMargins(10, 10, 10, 10);
    // The band's own frame: its grey and its text colour come back together after a theme change.
    KitStyle::frame(band, {.fill = KitStyle::Ink::bandFill, .text = KitStyle::Ink::primaryDark});
    main->addWidget(band);
  }
  auto* totals = new QWidget(this);
  totals->setObjectName("OrderPreviewTotals");
  // Rounded at the card's bottom-left corner only.
  KitStyle::frame(totals, {.fill = KitStyle::Ink::primary,
                           .radius = ThemeScope::metrics().cardRadius,
                           .rules = QStringLiteral("border-top-left-radius: 0px; border-top-right-radius: 0px;"
                                                   " border-bottom-right-radius: 0px;")});
  auto* totalsBox = new QVBoxLayout(totals);
  totalsBox->setContentsMargins(10, 10, 10, 10);
  // The balance is asked for only in the orders overview; opened from elsewhere, the totals leave
  // it out.
  auto* info = new PaymentInfoView({.showBalance = _options.source == "all_order",
                                    .textInk = KitStyle::Ink::onPrimary,
                                    .totalInk = KitStyle::Ink::primaryDark},
                                   totals);
  info->setOrder(_order);
  totalsBox->addWidget(info);
  main->addWidget(totals);
  sides->addLayout(main, 1);
  // Without actions the dividing line is left out along with the column, and the main part takes
  // the whole width. The same option also turns off the customer link.
  if (_options.showActions) {
    sides->addWidget(_previewLine(this, KitStyle::Ink::primary, false, 1));
    sides->addWidget(_buildActions(o));
  }
  body()->addLayout(sides, 1);
}

}  // namespace landscape
