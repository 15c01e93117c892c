/*
 * Lets staff add special requests to the selected order line, step their quantity and override
 * their price. The taps on prefix, group and row only change the page's choice and rebuild it.
 * tapItem, stepQuantity and overridePrice each store one call in _pending and await _send, which
 * runs it through the guarded action and _work. _busy spans those waits and is shared by all
 * three, so a second change cannot replace a call still waiting. The line and its requests are
 * looked up by id in the current order each time, never kept.
 */
#include "ui/front_ends/handheld/pages/special_request_page/special_request_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/store/order/update_detail_request.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

using Ink = KitStyle::Ink;

// The item type put in the update requests for quantity, deletion and price.
const QString kSpecialRequestKind = QStringLiteral("special_request");

}  // namespace

SpecialRequestPage::SpecialRequestPage(QWidget* parent) : PageBase(parent) {
  setObjectName(QStringLiteral("SpecialRequestPage"));
  setAutoFillBackground(true);
  KitStyle::fill(this, Ink::cardFill);
  // This outer layout lasts as long as the page; build() replaces only the content widget inside
  // it.
  _outer = new QVBoxLayout(this);
  _outer->setContentsMargins(0, 0, 0, 0);
  _outer->setSpacing(0);
  GuardedAction::Options o;
  o.name = QStringLiteral("SpecialRequestPageChange");
  // The action has this one fixed piece of work; what it sends is whatever _pending holds when it
  // runs.
  o.work = [this](GuardedRun& run) { return _work(run); };
  _action = new GuardedAction(this, std::move(o));
  shows({TakingOrder::providerName, SelectedOrderItems::providerName, LanguageCode::providerName});
}

// The line is the one whose id matches the last selected row. An id found twice in the order
// answers null, just as one not found does, so a change is never made on an ambiguous line.
OrderDetail::Ptr SpecialRequestPage::line() const {
  const Order::Ptr order = TakingOrder::read()->state();
  const auto& selection = SelectedOrderItems::read()->state();
  if (!order || selection.isEmpty() || !selection.last()) return nullptr;
  const QString id = selection.last()->rowId;
  OrderDetail::Ptr found;
  int count = 0;
  for (const OrderDetail::Ptr& d : order->detailList())
    if (d && d->id == id) {
      found = d;
      ++count;
    }
  return count == 1 ? found : nullptr;
}

// Searched anew on each call, so quantity and price come from the order as it is now. It is empty
// when the chosen request has gone from the line, even though _selectedRequest still holds its id.
std::optional<OrderSpecialRequest> SpecialRequestPage::_currentRequest() const {
  const OrderDetail::Ptr detail = line();
  if (!detail || !_selectedRequest) return std::nullopt;
  for (const OrderSpecialRequest& r : detail->specialRequestList)
    if (r.id == _selectedRequest) return r;
  return std::nullopt;
}

// Builds everything again from the current order, the stored lists and the page's choices; the
// widgets keep no state of their own between builds.
void SpecialRequestPage::build() {
  if (_content) delete _content;
  _content = new QWidget(this);
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const qint64 language = LanguageCode::current();
  const OrderDetail::Ptr detail = line();
  const QList<SpecialRequestPrefix>& prefixes = LocalStorage::specialRequestPrefixes();
  const QList<ModifierGroup::Ptr>& groups = LocalStorage::specialRequestGroups();

  HandposHeaderBar::Options bar;
  bar.onBack = [this] { HandposHeaderBar::closePage(this); };
  const bool hasRequest = _selectedRequest.has_value();
  // hasRequest is captured by value, so the price button follows the choice as it was at this
  // build.
  bar.actions = [this, hasRequest] {
    QList<QWidget*> items;
    if (hasRequest) {
      Button* price = optionFace(QStringLiteral("SpecialRequestPagePriceOverride"), QStringLiteral("Price Override"), nullptr, 0,
                            hi(44), 20, 2);
      price->setInks(Ink::cardFill, Ink::cardFill, Ink::primaryDark);
      connect(price, &QPushButton::clicked, this, [this] { spawn(overridePrice(), this); });
      items << price;
    }
    Button* done = optionFace(QStringLiteral("SpecialRequestPageDone"), QStringLiteral("Done"), nullptr, 0, hi(44), 20, 2);
    done->setInks(Ink::cardFill, Ink::cardFill, Ink::primaryDark);
    connect(done, &QPushButton::clicked, this, [this] { HandposHeaderBar::closePage(this); });
    items << done;
    return items;
  };
  column->addWidget(new HandposHeaderBar(bar, _content));

  auto* scroll = new QScrollArea(_content);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  auto* body = new QWidget(scroll);
  auto* rows = new QVBoxLayout(body);
  const int edge = wi(10);
  rows->setContentsMargins(edge, hi(10), edge, hi(10));
  rows->setSpacing(hi(10));

  // The line's special requests.
  auto* list = new QWidget(body);
  list->setObjectName(QStringLiteral("SpecialRequestPageDetailList"));
  // The list keeps this height with no requests or many, so adding one does not change its size.
  list->setFixedHeight(hi(300));
  auto* listColumn = new QVBoxLayout(list);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->setSpacing(hi(4));
  if (detail) {
    for (const OrderSpecialRequest& r : detail->specialRequestList) {
      QString text = ItemNameUtil::getPrefixName(r.prefix, language) + QStringLiteral(" ") +
                     ItemNameUtil::getModifierName(r.requestID, language);
      // The amount shows only above 0 and the quantity only above 1: a free single request is just
      // its prefix and name, while a total of 3 with quantity 2 adds the amount and " x2".
      if (r.totalAmount.value_or(0) > 0)
        text += QStringLiteral(" (") + MathUtils::currencyFormat(*r.totalAmount) + QStringLiteral(")");
      if (r.quantity > 1) text += QStringLiteral(" x%1").arg(r.quantity);
      Button* row = optionFace(QStringLiteral("SpecialRequestPageDetailRow_") + r.id.value_or(QString()), text, list, 0, hi(56), 24, 2);
      // The test of r.id matters: two empty optionals compare equal, so a row without an id would
      // look chosen whenever nothing is.
      const bool selected = r.id && r.id == _selectedRequest;
      row->setInks(selected ? Ink::primary : Ink::cardFill, selected ? Ink::primary : Ink::cardFill,
                   selected ? Ink::onPrimary : Ink::text);
      const QString id = r.id.value_or(QString());
      connect(row, &QPushButton::clicked, this, [this, id] { tapRow(id); });
      listColumn->addWidget(row);
    }
  }
  listColumn->addStretch(1);
  rows->addWidget(list);

  // The quantity bar of the selected request.
  if (_selectedRequest) {
    auto* quantityBar = new QWidget(body);
    quantityBar->setObjectName(QStringLiteral("SpecialRequestPageOperations"));
    auto* qrow = new QHBoxLayout(quantityBar);
    qrow->setContentsMargins(0, 0, 0, 0);
    qrow->addStretch(1);
    Button* minus = optionFace(QStringLiteral("SpecialRequestPageMinus"), QStringLiteral("-"), quantityBar, wi(80), hi(64), 30, 2);
    minus->setInks(Ink::cardFill, Ink::primaryDark, Ink::primaryDark);
    connect(minus, &QPushButton::clicked, this, [this] { spawn(stepQuantity(false), this); });
    qrow->addWidget(minus);
    // The number is left out when the chosen request is no longer on the line; the minus and plus
    // stay, but stepQuantity then returns without sending.
    if (const std::optional<OrderSpecialRequest> current = _currentRequest()) {
      auto* number = new QLabel(QString::number(current->quantity), quantityBar);
      number->setObjectName(QStringLiteral("SpecialRequestPageQuantity"));
      number->setFont(KitStyle::boldFont(ThemeScope::current(), spi(35)));
      number->setAlignment(Qt::AlignCenter);
      number->setMinimumWidth(wi(80));
      KitStyle::inkText(number, Ink::primaryDark);
      qrow->addWidget(number);
    }
    Button* plus = optionFace(QStringLiteral("SpecialRequestPagePlus"), QStringLiteral("+"), quantityBar, wi(80), hi(64), 30, 2);
    plus->setInks(Ink::cardFill, Ink::primaryDark, Ink::primaryDark);
    connect(plus, &QPushButton::clicked, this, [this] { spawn(stepQuantity(true), this); });
    qrow->addWidget(plus);
    qrow->addStretch(1);
    rows->addWidget(quantityBar);
  }

  // Four cells, the three gaps between them and the two edges fill the screen width. With a width
  // of 480 and 10 for each gap and edge, (480 - 20 - 30) / 4 is 107.5, cut to 107 so that a row
  // never grows wider than the screen.
  const int cell = int((ScreenUtil::screenWidth() - 2 * edge - 3 * wi(10)) / 4);
  auto grid = [&](QWidget* parent) {
    auto* g = new QGridLayout;
    g->setSpacing(wi(10));
    g->setContentsMargins(0, 0, 0, 0);
    g->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (void)parent;
    return g;
  };
  // The prefixes.
  QGridLayout* prefixGrid = grid(body);
  for (int i = 0; i < prefixes.size(); ++i) {
    const SpecialRequestPrefix& p = prefixes[i];
    Button* b = optionFace(keyOf(QStringLiteral("SpecialRequestPrefixButton_"), p.nameList),
                      ItemNameUtil::languageChange(p.nameList, language), body, cell, cell / 2, 25, 2);
    b->setInks(i == _prefix ? Ink::selection : Ink::mutedText, i == _prefix ? Ink::selection : Ink::mutedText, Ink::onPrimary);
    connect(b, &QPushButton::clicked, this, [this, i] { selectPrefix(i); });
    // Four to a row: index 5 goes to row 1, column 1, both counted from 0.
    prefixGrid->addWidget(b, i / 4, i % 4);
  }
  rows->addLayout(prefixGrid);
  rows->addWidget(KitStyle::divider(Qt::Horizontal, body));

  // The groups, each in its own colour.
  QGridLayout* groupGrid = grid(body);
  for (int i = 0; i < groups.size(); ++i) {
    // A null group is skipped but its cell stays empty, because position and choice both use the
    // index in the full list, the same index _group holds.
    if (!groups[i]) continue;
    const ModifierGroup& g = *groups[i];
    Button* b = optionFace(keyOf(QStringLiteral("SpecialRequestGroupButton_"), g.nameList),
                      ItemNameUtil::languageChange(g.nameList, language), body, cell, cell / 2, 25, 2);
    const std::optional<QColor> color = modifierGroupColor(g);
    if (color) {
      // The chosen group's colour takes the place that cardFill has in the others. A group without
      // a colour of its own gets the same contrast from the theme's primary ink.
      if (i == _group) KitStyle::applyFace(b, {*color, KitStyle::ink(Ink::onPrimary), *color, ri(8)});
      else KitStyle::applyFace(b, {KitStyle::ink(Ink::cardFill), *color, *color, ri(8)});
    } else {
      b->setInks(i == _group ? Ink::primary : Ink::cardFill, Ink::primary, i == _group ? Ink::onPrimary : Ink::primary);
    }
    connect(b, &QPushButton::clicked, this, [this, i] { selectGroup(i); });
    groupGrid->addWidget(b, i / 4, i % 4);
  }
  rows->addLayout(groupGrid);
  rows->addWidget(KitStyle::divider(Qt::Horizontal, body));

  // The chosen group's items.
  QGridLayout* itemGrid = grid(body);
  // The index outlives a build while the groups are read anew, so its range is checked each time;
  // with no valid group the item grid stays empty.
  if (_group >= 0 && _group < groups.size() && groups[_group]) {
    const QList<ModifierItem>& items = groups[_group]->modifierItems;
    for (int i = 0; i < items.size(); ++i) {
      const ModifierItem& item = items[i];
      Button* b = optionFace(keyOf(QStringLiteral("SpecialRequestItemButton_"), item.nameList),
                        ItemNameUtil::languageChange(item.nameList, language), body, cell, cell / 2, 25, 2);
      const bool selected = _selectedItem == item.id;
      b->setInks(selected ? Ink::primaryDark : Ink::cardFill, Ink::primaryDark, selected ? Ink::onPrimary : Ink::primaryDark);
      const qint64 id = item.id;
      connect(b, &QPushButton::clicked, this, [this, id] { spawn(tapItem(id), this); });
      itemGrid->addWidget(b, i / 4, i % 4);
    }
  }
  rows->addLayout(itemGrid);
  rows->addStretch(1);
  scroll->setWidget(body);
  KitStyle::clearScroll(scroll);
  column->addWidget(scroll, 1);
  _outer->addWidget(_content);
}

// A new prefix serves the next request to be added, so the selected row is let go; the group stays
// as chosen.
void SpecialRequestPage::selectPrefix(int index) {
  _prefix = index;
  _selectedRequest.reset();
  build();
}

void SpecialRequestPage::selectGroup(int index) {
  _selectedRequest.reset();
  _group = index;
  build();
}

// A second tap on the same row clears the choice, which also takes away the quantity bar and the
// price button.
void SpecialRequestPage::tapRow(const QString& requestId) {
  if (_selectedRequest == requestId) _selectedRequest.reset();
  else _selectedRequest = requestId;
  build();
}

// The caller must have set _pending. True means the run ended as accepted; every other end answers
// false.
QCoro::Task<bool> SpecialRequestPage::_send() {
  if (!_pending) co_return false;
  const ActionEnd end = co_await _action->run();
  co_return end == ActionEnd::accepted;
}

QCoro::Task<ActionAnswer> SpecialRequestPage::_work(GuardedRun&) {
  // Taken out before the call, so one stored change is sent once at most. A moved-from function
  // has no defined content, hence the explicit reset on the next line.
  const std::function<QCoro::Task<Order::Ptr>()> call = std::move(_pending);
  _pending = {};
  if (!call) co_return ActionAnswer::dropped();
  // Accepted is answered only once the call has come back without an exception. The order it
  // returns is not used; the page reads the order from TakingOrder.
  co_await call();
  co_return ActionAnswer::accepted();
}

// Adds the item under the chosen prefix to the selected lines. Without a line, a valid prefix and
// a valid group it returns silently, with no changed signal.
QCoro::Task<> SpecialRequestPage::tapItem(qint64 itemId) {
  if (_busy) co_return;
  QPointer<SpecialRequestPage> self(this);
  const QList<SpecialRequestPrefix>& prefixes = LocalStorage::specialRequestPrefixes();
  const QList<ModifierGroup::Ptr>& groups = LocalStorage::specialRequestGroups();
  const OrderDetail::Ptr detail = line();
  if (!detail || _prefix < 0 || _prefix >= prefixes.size() || _group < 0 || _group >= groups.size() || !groups[_group])
    co_return;
  // Stays empty when the group no longer has the item, and is passed on like that.
  std::optional<double> price;
  for (const ModifierItem& item : groups[_group]->modifierItems)
    if (item.id == itemId) price = item.price;
  // Marked and rebuilt before the send, so the tapped item shows at once; a failed send does not
  // take the mark away.
  _selectedItem = itemId;
  build();
  const QString prefix = prefixes[_prefix].type.value_or(QString());
  const QString lineId = detail->id.value_or(QString());
  const auto& selected = SelectedOrderItems::read()->state();
  // A copy of the whole selection: the request goes to all selected items, not just the one line()
  // shows, and a later change of the selection does not alter the call.
  const QList<SelectedOrderItem::Ptr> chosen(selected.begin(), selected.end());
  std::shared_ptr<TakingOrder> order = TakingOrder::read();
  _pending = [order, chosen, prefix, itemId, price] { return order->addSpecialRequest(chosen, prefix, itemId, price); };
  // Set before the first wait, so a tap that arrives during it returns at the top of the method.
  _busy = true;
  const bool made = co_await _send();
  if (!self) co_return;
  _busy = false;
  if (made) {
    // The new request is the last of the line in the order the store server answered.
    _selectedRequest.reset();
    // The selection may have moved to another line during the wait; the id check keeps that line's
    // last request from being taken for the new one.
    if (const OrderDetail::Ptr now = line(); now && now->id == lineId && !now->specialRequestList.isEmpty())
      _selectedRequest = now->specialRequestList.last().id;
    build();
  }
  emit changed(made);
}

// Moves the quantity by one. From 2, minus sends 1; from 1 it comes to 0 and the request is
// deleted instead.
QCoro::Task<> SpecialRequestPage::stepQuantity(bool add) {
  if (_busy) co_return;
  QPointer<SpecialRequestPage> self(this);
  const OrderDetail::Ptr detail = line();
  const std::optional<OrderSpecialRequest> current = _currentRequest();
  // A request without an id cannot be named to the store, so nothing is sent for it.
  if (!detail || !current || !current->id) co_return;
  const qint64 next = current->quantity + (add ? 1 : -1);
  UpdateDetailRequest request;
  request.itemID = current->id;
  request.itemType = kSpecialRequestKind;
  request.detailParentID = detail->id;
  std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (next <= 0) {
    // A request brought to nothing is deleted, never sent as a quantity of 0.
    _pending = [order, request] { return order->deleteItemByUpdateDetailRequest(request); };
  } else {
    request.quantity = next;
    const QList<UpdateDetailRequest> requests{request};
    _pending = [order, requests] { return order->setItemQuantityByUpdateDetailRequests(requests); };
  }
  _busy = true;
  const bool made = co_await _send();
  if (!self) co_return;
  _busy = false;
  // Let go only when the deletion was accepted; after a failure the request is still on the line
  // and stays selected.
  if (made && next <= 0) _selectedRequest.reset();
  build();
  emit changed(made);
}

// Asks for the price, checks the right where needed, then sends. Closing the input without a price
// ends quietly, while a refused right emits changed(false).
QCoro::Task<> SpecialRequestPage::overridePrice() {
  if (_busy) co_return;
  QPointer<SpecialRequestPage> self(this);
  QPointer<Navigator> nav(Navigator::rootOf(this));
  if (!nav || !_selectedRequest) co_return;
  // Held while the number input is open too, so no other change starts behind it.
  _busy = true;
  const std::optional<double> price = co_await NumberInputView::show(nav);
  if (!self) co_return;
  _busy = false;
  // Read after the input has closed, since the order or the choice may have changed meanwhile; the
  // comparison below needs the price as it is now.
  const OrderDetail::Ptr detail = line();
  const std::optional<OrderSpecialRequest> current = _currentRequest();
  if (!price || !detail || !current) co_return;
  // Lowering the price needs the right; raising or keeping it does not.
  if (current->price > *price) {
    // Taken again for the permission check, which is a second wait of its own.
    _busy = true;
    const std::shared_ptr<StaffService> staff = StaffService::read();
    QObject* context = this;
    const bool allowed = co_await staff->isAllow(StaffPermission::priceOverride, context);
    if (!self) co_return;
    _busy = false;
    if (!allowed) {
      emit changed(false);
      co_return;
    }
  }
  UpdateDetailRequest request;
  request.itemID = current->id;
  request.itemType = kSpecialRequestKind;
  request.detailParentID = detail->id;
  request.price = *price;
  const QList<UpdateDetailRequest> requests{request};
  std::shared_ptr<TakingOrder> order = TakingOrder::read();
  _pending = [order, requests] { return order->priceOverrideItemsByUpdateDetailRequest(requests); };
  _busy = true;
  const bool made = co_await _send();
  if (!self) co_return;
  _busy = false;
  build();
  emit changed(made);
}

// Completes when the page's route gives its result, so a caller can await the whole visit. Without
// a context, a navigator or a route it returns at once.
QCoro::Task<> SpecialRequestPage::open(QWidget* context) {
  QPointer<Navigator> nav(context ? Navigator::rootOf(context) : nullptr);
  if (!nav) co_return;
  auto* page = new SpecialRequestPage;
  const RouteSettings settings = RouteSettings::named(QStringLiteral("SpecialRequestPage"));
  Route* route = nav->pushWidget(page, settings);
  if (!route) co_return;
  // Kept in a local so that the result stays alive in the coroutine for the whole wait.
  RouteResult result = route->result();
  co_await result;
}

}  // namespace handpos
