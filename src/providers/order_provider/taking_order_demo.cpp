// Demo mode: orders kept on the terminal alone, priced as the store server prices them.
#include "providers/order_provider/taking_order.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <exception>
#include <functional>

#include "extensions/double_extension.h"
#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/general/menu/menu_item.h"
#include "models/general/menu/menu_item_modifier_group.h"
#include "models/general/menu/modifier_group.h"
#include "providers/order_provider/selected_order_items.h"
#include "utils/async/clock.h"

namespace {

const QString kDemoDetail = QStringLiteral("detail");
const QString kDemoComboDetail = QStringLiteral("combo_detail");

qint64& _demoCounter() {
  static qint64 counter = 1;
  return counter;
}

// Throws when the holder went away while a call was in flight.
void _checkDemoHolder(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

}  // namespace

// --- demo mode -----------------------------------------------------------------------------

qint64 TakingOrder::demoOrderCounter() { return _demoCounter(); }
void TakingOrder::setDemoOrderCounter(qint64 next) { _demoCounter() = next; }

namespace {

double _r(double x) { return DoubleExtension::roundToPrecision(x); }

Order::Ptr _requireDemoOrder(const Order::Ptr& state) {
  if (!state) throw TakingOrderError("There is no demo order: start one first");
  return state;
}

// A demo line's own charge or reduction of the line's amount before tax: a fraction of it
// ("percent") or dollars, never more than the amount.
double _demoLineAdjustment(const std::optional<QString>& type, const std::optional<double>& rate, double amount,
                           double gross) {
  if (type.value_or(QString()) == QLatin1String("percent")) return _r(gross * rate.value_or(0.0));
  return std::min(_r(amount), gross);
}

// A demo combo choice's amount: its price with its note, modifiers and requests, times its
// quantity.
void _demoPriceCombo(OrderComboDetail& c) {
  double unit = c.price + c.notePrice;
  for (const OrderModifierDetail& m : c.modifierList) unit += m.totalAmount;
  for (const OrderSpecialRequest& r : c.specialRequestList) unit += r.totalAmount.value_or(0.0);
  c.subtotalAmount = _r(unit * double(c.quantity));
  c.totalAmount = c.subtotalAmount;
}

// A demo line's amounts as the store server sums them: the unit is the price with the note's
// price and the totals of the modifiers, special requests and combo choices, times the
// quantity; a line discount comes off and a line surcharge is added before tax.
void _demoPriceLine(OrderDetail& d) {
  const double q = double(d.quantity);
  for (OrderComboDetail& c : d.comboDetailsList) _demoPriceCombo(c);
  const double unit = d.price + d.notePrice + d.modifiersTotal() + d.specialRequestTotal() + d.comboTotal();
  if (d.discountList.isEmpty() && d.surchargeList.isEmpty()) {
    d.subtotalAmount = _r(unit * q);
    d.taxAmount = _r(unit * 0.08875) * q;
    d.totalAmount = _r(unit * 1.08875) * q;
    d.totalDiscountAmount.reset();
    return;
  }
  const double gross = _r(unit * q);
  double discount = 0;
  for (OrderDiscount& x : d.discountList) {
    x.amount = _demoLineAdjustment(x.discountType, x.rate, x.amount, gross - discount);
    discount += x.amount;
  }
  double surcharge = 0;
  for (OrderSurcharge& x : d.surchargeList) {
    x.amount = _demoLineAdjustment(x.surchargeType, x.rate, x.amount, gross);
    surcharge += x.amount;
  }
  d.subtotalAmount = _r(gross - discount + surcharge);
  d.taxAmount = _r(d.subtotalAmount * 0.08875);
  d.totalAmount = _r(d.subtotalAmount + *d.taxAmount);
  d.totalDiscountAmount = discount > 0 ? std::optional<double>(_r(discount)) : std::nullopt;
}

// A demo line's amounts after its price, note price, quantity or options changed.
OrderDetail::Ptr _demoRepriced(const OrderDetail& line, const std::function<void(OrderDetail&)>& change) {
  return line.copyWith([&](OrderDetail& d) {
    change(d);
    _demoPriceLine(d);
  });
}

}  // namespace

Order::Ptr TakingOrder::_demoRecalculated(const Order& order, QList<OrderDetail::Ptr> lines) const {
  return _demoRecalculated(order, std::move(lines), {}, 0);
}

Order::Ptr TakingOrder::_demoRecalculated(const Order& order, QList<OrderDetail::Ptr> lines,
                                          const QHash<QString, qint64>& reseated, qint64 lastSeat) const {
  // The seats keep their names and order; each line stays on its seat unless moved, and a new
  // line goes to the seat the cashier has chosen.
  QList<OrderSeat::Ptr> seats;
  QHash<QString, qint64> seatOfLine;
  for (const OrderSeat::Ptr& s : order.seatList) {
    if (!s) continue;
    auto kept = std::make_shared<OrderSeat>(*s);
    kept->detailsList.clear();
    seats.append(kept);
    for (const OrderDetail::Ptr& line : s->detailsList) {
      if (line && line->id) seatOfLine.insert(*line->id, s->seat);
    }
  }
  auto seatNumbered = [&seats](qint64 number) -> OrderSeat::Ptr {
    for (const OrderSeat::Ptr& s : seats) {
      if (s->seat == number) return s;
    }
    auto added = std::make_shared<OrderSeat>();
    added->seat = number;
    seats.append(added);
    std::stable_sort(seats.begin(), seats.end(),
                     [](const OrderSeat::Ptr& x, const OrderSeat::Ptr& y) { return x->seat < y->seat; });
    return added;
  };
  for (qint64 n = 0; n <= lastSeat; ++n) seatNumbered(n);
  const qint64 chosen = _seat();
  double total = 0;
  double subtotal = 0;
  double tax = 0;
  double discounts = 0;
  for (const OrderDetail::Ptr& line : lines) {
    if (!line->totalAmount || !line->taxAmount) throw TakingOrderError("A demo line has no totals");
    total += *line->totalAmount;
    subtotal += line->subtotalAmount;
    tax += *line->taxAmount;
    discounts += line->totalDiscountAmount.value_or(0.0);
    const QString id = line->id.value_or(QString());
    const qint64 seat = reseated.contains(id) ? reseated.value(id) : seatOfLine.value(id, chosen);
    seatNumbered(seat)->detailsList.append(line);
  }
  double paid = 0;
  for (const PaymentDetail& payment : order.paymentList) paid += payment.paidAmount;
  return order.copyWith([&](Order& o) {
    o.seatList = seats;
    o.totalAmount = _r(total);
    o.subtotalAmount = _r(subtotal);
    o.preDiscountSubtotalAmount = _r(subtotal + discounts);
    o.itemDiscountAmount = _r(discounts);
    o.totalDiscountAmount = _r(discounts);
    o.totalTaxAmount = _r(tax);
    OrderTax demoTax;
    demoTax.taxID = 0;
    demoTax.name = QStringLiteral("Tax");
    demoTax.taxRate = demoTaxRate;
    demoTax.amount = tax;
    demoTax.inclusiveTax = false;
    o.taxList = {demoTax};
    o.balanceAmount = _r(total - paid);
  });
}

QCoro::Task<> TakingOrder::createDemoOrder(QString orderType) { co_await createDemoOrder(std::move(orderType), {}); }

QCoro::Task<> TakingOrder::createDemoOrder(QString orderType, CreateOptions options) {
  auto order = std::make_shared<Order>();
  order->tableName = options.tableName;
  order->customerName = options.customerName;
  if (options.tableName) order->numOfGuest = options.guests;
  order->id = QString::number(QRandomGenerator::global()->bounded(999999));
  const qint64 number = _demoCounter();
  order->orderNumber = QString::number(number);
  order->sequenceNumber = number;
  order->orderType = orderType.isEmpty() ? QStringLiteral("to go") : orderType;
  order->orderStatus = QStringLiteral("open");
  order->serverName = QStringLiteral("Manager");
  order->terminal = QStringLiteral("5");
  // The tickets print the time the order was made, as the store server stamps it.
  order->created = Clock::instance().now();
  auto seat = std::make_shared<OrderSeat>();
  seat->seat = 0;
  order->seatList = {seat};
  updateState(order);
  _demoCounter() = number + 1;
  co_return;
}

QCoro::Task<> TakingOrder::addDemoItem(MenuMenuItem::Ptr item) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!item || !item->menuItemId || !item->menuItem) throw TakingOrderError("The demo item has no menu item");
  const MenuItem& menuItem = *item->menuItem;
  if (menuItem.nameList.isEmpty()) throw TakingOrderError("The demo item has no name");
  std::shared_ptr<Menu> menu;
  int menus = 0;
  for (const std::shared_ptr<Menu>& m : LocalStorage::menus()) {
    if (m && m->id == item->menuId) {
      menu = m;
      ++menus;
    }
  }
  if (menus != 1 || menu->nameList.isEmpty() || !menu->nameList.first().localName) {
    throw TakingOrderError("The demo item's menu is not in the store data");
  }
  const MenuCategory* category =
      item->menuCategoryId ? LocalStorage::menuCategories().find(*item->menuCategoryId) : nullptr;
  if (!category || !category->nameList || category->nameList->isEmpty() || !category->nameList->first().localName) {
    throw TakingOrderError("The demo item's category is not in the store data");
  }
  QList<OrderDetail::Ptr> lines = order->detailList();
  const double p = item->defaultPrice;
  const DateTime now = Clock::instance().now();
  auto line = std::make_shared<OrderDetail>();
  line->id = QString::number(QRandomGenerator::global()->bounded(100000));
  line->menuID = item->menuId;
  line->menuItemID = *item->menuItemId;
  line->menuItemName = menuItem.nameList.first().localName;
  line->menuName = menu->nameList.first().localName;
  line->menuCategory = category->nameList->first().localName;
  line->orderType = order->orderType;
  line->addedBy = order->serverName;
  line->quantity = 1;
  line->price = p;
  line->subtotalAmount = p;
  line->taxAmount = _r(0.08875 * p);
  line->totalAmount = _r(p * 1.08875);
  line->sendStatus = QStringLiteral("new");
  line->addedTime = now;
  line->lastAddedTime = now;
  line->updateTime = now;
  lines.append(line);
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

QCoro::Task<> TakingOrder::deleteDemoItem() {
  const Order::Ptr order = _requireDemoOrder(_state);
  QList<OrderDetail::Ptr> lines = order->detailList();
  for (const SelectedOrderItem::Ptr& entry : _selection().state()) {
    if (!_selection().reference(entry->rowId)) continue;
    lines.removeIf([&](const OrderDetail::Ptr& line) { return line->id == entry->rowId; });
  }
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

QCoro::Task<> TakingOrder::setDemoItemQuantity(Quantities quantities) {
  const Order::Ptr order = _requireDemoOrder(_state);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->getDetails()) {
    const std::pair<SelectedOrderItem::Ptr, qint64>* match = nullptr;
    for (const auto& entry : quantities) {
      if (entry.first && line->id == entry.first->rowId) {
        match = &entry;
        break;
      }
    }
    if (!match) {
      lines.append(line);
      continue;
    }
    const qint64 q = match->second;
    if (q == 0) continue;
    lines.append(_demoRepriced(*line, [&](OrderDetail& d) { d.quantity = q; }));
  }
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

void TakingOrder::demoSendAll() {
  const Order::Ptr order = _requireDemoOrder(_state);
  const DateTime now = Clock::instance().now();
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->getDetails()) {
    if (line->sendStatus == QLatin1String("new")) {
      lines.append(line->copyWith([&](OrderDetail& d) {
        d.sendStatus = QStringLiteral("sent");
        d.sendTime = now;
      }));
    } else {
      lines.append(line);
    }
  }
  updateState(_demoRecalculated(*order, lines));
}

namespace {

// The ids of the chosen item lines.
QSet<QString> _demoChosenLines(const QList<SelectedOrderItem::Ptr>& lines) {
  QSet<QString> ids;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (line && line->rowType == QLatin1String("detail")) ids.insert(line->rowId);
  }
  return ids;
}

// The order's lines with the chosen item lines changed and repriced, the others as they were.
QList<OrderDetail::Ptr> _demoRepricedChosen(const Order& order, const QList<SelectedOrderItem::Ptr>& chosen,
                                            const std::function<void(OrderDetail&)>& change) {
  const QSet<QString> ids = _demoChosenLines(chosen);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order.detailList())
    lines.append(ids.contains(line->id.value_or(QString())) ? _demoRepriced(*line, change) : line);
  return lines;
}

}  // namespace

QCoro::Task<Order::Ptr> TakingOrder::setDemoVariant(QString detailId, qint64 variantId) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!order->getDetail(detailId)) throw TakingOrderError("The demo line is not on the order");
  const QString name = ItemNameUtil::getVariantName(variantId, 1);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->detailList()) {
    if (line->id == detailId) {
      lines.append(line->copyWith([&](OrderDetail& d) {
        d.variantID = variantId;
        d.variantName = name;
        d.updateTime = Clock::instance().now();
      }));
    } else {
      lines.append(line);
    }
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setDemoComboVariant(QString detailId, QString comboId, qint64 variantId) {
  const Order::Ptr order = _requireDemoOrder(_state);
  const OrderDetail::Ptr line = order->getDetail(detailId);
  if (!line || !line->getCombo(comboId)) throw TakingOrderError("The demo combo choice is not on the order");
  const QString name = ItemNameUtil::getVariantName(variantId, 1);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& l : order->detailList()) {
    if (l->id != detailId) {
      lines.append(l);
      continue;
    }
    lines.append(l->copyWith([&](OrderDetail& d) {
      for (OrderComboDetail& c : d.comboDetailsList) {
        if (c.id != comboId) continue;
        c.variantID = variantId;
        c.variantName = name;
      }
    }));
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::reseatDemoItems(QList<SelectedOrderItem::Ptr> chosen, qint64 seat) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (seat < 0) throw TakingOrderError("A seat number is never negative");
  QHash<QString, qint64> moved;
  for (const QString& id : _demoChosenLines(chosen)) moved.insert(id, seat);
  updateState(_demoRecalculated(*order, order->detailList(), moved, 0));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setDemoGuests(qint64 guests) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (guests < 0) throw TakingOrderError("The number of guests is never negative");
  const Order::Ptr withGuests = order->copyWith([&](Order& o) { o.numOfGuest = guests; });
  updateState(_demoRecalculated(*withGuests, order->detailList(), {}, guests));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::priceOverrideDemoItems(QList<SelectedOrderItem::Ptr> chosen, double price) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(price >= 0)) throw TakingOrderError("A price set by hand is never negative");
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.price = _r(price);
                                  d.priceOverride = _r(price);
                                })));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoItemNote(QList<SelectedOrderItem::Ptr> chosen, QString note, double price) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(price >= 0)) throw TakingOrderError("A note's price is never negative");
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.note = note;
                                  d.notePrice = _r(price);
                                })));
  co_return requireOrder();
}

namespace {

// A catalogue option of `menuItemId`'s modifier groups: the option and its group; none when
// the item offers no such option.
std::optional<std::pair<ModifierItem, qint64>> _demoModifierOf(qint64 menuItemId, qint64 modifierId) {
  const std::shared_ptr<MenuItem>* found = LocalStorage::menuItemMap().find(menuItemId);
  const std::shared_ptr<MenuItem> item = found ? *found : nullptr;
  if (!item) return std::nullopt;
  for (const std::shared_ptr<MenuItemModifierGroup>& link : item->modifierGroups) {
    if (!link || !link->modifierGroup) continue;
    for (const ModifierItem& option : link->modifierGroup->modifierItems)
      if (option.id == modifierId) return std::make_pair(option, link->modifierGroup->id);
  }
  return std::nullopt;
}

// The modifier switched on or off in a demo line's (or combo choice's) list, as the store
// server toggles it: an option already chosen goes, another comes with quantity 1.
void _demoToggleModifier(QList<OrderModifierDetail>& list, const QString& holderId, const ModifierItem& option,
                         qint64 groupId) {
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list[i].modifierItemID == option.id) {
      list.removeAt(i);
      return;
    }
  }
  OrderModifierDetail m;
  m.id = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
  m.name = ItemNameUtil::getModifierName(option.id, 1);
  m.orderDetailsID = holderId;
  m.modifierItemID = option.id;
  m.modifierGroupID = groupId;
  m.quantity = 1;
  m.subtotalAmount = _r(option.price.value_or(0.0));
  m.totalAmount = m.subtotalAmount;
  m.orderIndex = list.size();
  list.append(m);
}

QString _demoNewId() { return QString::number(QRandomGenerator::global()->bounded(100000, 1000000)); }

// The order's lines with the one line `detailId` changed and repriced.
QList<OrderDetail::Ptr> _demoWithLine(const Order& order, const QString& detailId,
                                      const std::function<void(OrderDetail&)>& change) {
  QList<OrderDetail::Ptr> lines;
  bool found = false;
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (line->id == detailId) {
      found = true;
      lines.append(_demoRepriced(*line, change));
    } else {
      lines.append(line);
    }
  }
  if (!found) throw TakingOrderError("The demo line is not on the order");
  return lines;
}

}  // namespace

QCoro::Task<Order::Ptr> TakingOrder::addDemoModifier(SelectedOrderItem::Ptr line, qint64 modifierId) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!line) throw TakingOrderError("No line is selected for the modifier");
  if (line->rowType == kDemoDetail) {
    const OrderDetail::Ptr detail = order->getDetail(line->rowId);
    if (!detail) throw TakingOrderError("The demo line is not on the order");
    const auto option = _demoModifierOf(detail->menuItemID, modifierId);
    if (!option) throw TakingOrderError("The item offers no such modifier");
    updateState(_demoRecalculated(*order, _demoWithLine(*order, line->rowId, [&](OrderDetail& d) {
                                    _demoToggleModifier(d.modifierList, line->rowId, option->first, option->second);
                                    d.updateTime = Clock::instance().now();
                                  })));
    co_return requireOrder();
  }
  if (line->rowType == kDemoComboDetail) {
    const QString parentId = line->parentPath.value_or(QString());
    const OrderDetail::Ptr detail = order->getDetail(parentId);
    const std::optional<OrderComboDetail> combo = detail ? detail->getCombo(line->rowId) : std::nullopt;
    if (!combo) throw TakingOrderError("The demo combo choice is not on the order");
    const auto option = _demoModifierOf(combo->menuItemID, modifierId);
    if (!option) throw TakingOrderError("The combo choice offers no such modifier");
    updateState(_demoRecalculated(*order, _demoWithLine(*order, parentId, [&](OrderDetail& d) {
                                    for (OrderComboDetail& c : d.comboDetailsList) {
                                      if (c.id != line->rowId) continue;
                                      QList<OrderModifierDetail> modifiers = c.modifierList;
                                      _demoToggleModifier(modifiers, line->rowId, option->first, option->second);
                                      c.modifierList = modifiers;
                                    }
                                  })));
    co_return requireOrder();
  }
  throw TakingOrderError("Modifiers go on an item line or a combo choice");
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoComboItem(ComboItem item, std::optional<double> itemValue) {
  const Order::Ptr order = _requireDemoOrder(_state);
  const ReadOnlyList<SelectedOrderItem::Ptr> selected = _selection().state();
  if (selected.isEmpty()) throw TakingOrderError("No line is selected for the combo item");
  const SelectedOrderItem& first = *selected.first();
  std::optional<QString> parentId;
  if (first.rowType == kDemoDetail) parentId = first.rowId;
  if (first.rowType == kDemoComboDetail) parentId = first.parentPath;
  if (!parentId || parentId->isEmpty()) co_return _state;
  if (!item.sectionId || !item.menuItemId) throw TakingOrderError("The combo item has no section or item");
  const std::shared_ptr<MenuItem>* listed = LocalStorage::menuItemMap().find(*item.menuItemId);
  const std::shared_ptr<MenuItem> chosen = listed ? *listed : nullptr;
  OrderComboDetail combo;
  combo.id = _demoNewId();
  combo.menuItemID = *item.menuItemId;
  combo.orderDetailsID = *parentId;
  combo.comboSectionID = item.sectionId;
  combo.orderType = order->orderType;
  combo.addedTime = Clock::instance().now();
  combo.sendStatus = QStringLiteral("new");
  combo.quantity = 1;
  combo.menuItemName = ItemNameUtil::getItemName(*item.menuItemId, 1);
  // A value asked for the choice is its open price, or its weight at the section's price.
  const double price = item.price.value_or(0.0);
  if (itemValue && chosen && chosen->isOpenItem) {
    combo.price = _r(*itemValue);
  } else if (itemValue) {
    combo.weight = *itemValue;
    combo.price = _r(price * *itemValue);
  } else {
    combo.price = _r(price);
  }
  combo.taxList = ReadOnlyList<OrderTax>{};
  const OrderDetail::Ptr parent = order->getDetail(*parentId);
  if (!parent) throw TakingOrderError("The combo item's line is not on the order");
  updateState(_demoRecalculated(*order, _demoWithLine(*order, *parentId, [&](OrderDetail& d) {
                                  combo.orderIndex = d.comboDetailsList.size();
                                  d.comboDetailsList.append(combo);
                                })));
  const Order::Ptr now = requireOrder();
  const OrderDetail::Ptr line = now->getDetail(*parentId);
  if (const std::optional<OrderComboDetail> added = line ? line->getCombo(*combo.id) : std::nullopt)
    _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderComboDetail(*parentId, line->menuItemID, *added));
  co_return now;
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoSpecialRequest(QList<SelectedOrderItem::Ptr> chosen, QString prefix,
                                                           qint64 requestId, std::optional<double> price) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (price && !(*price >= 0)) throw TakingOrderError("A request's price is never negative");
  const double each = _r(price.value_or(0.0));
  const QString name = ItemNameUtil::getModifierName(requestId, 1);
  auto request = [&](const QString& holderId) {
    OrderSpecialRequest r;
    r.orderDetailsID = holderId;
    r.id = _demoNewId();
    r.name = name;
    r.quantity = 1;
    r.price = each;
    r.totalAmount = each;
    r.prefix = prefix;
    r.requestID = requestId;
    return r;
  };
  QList<OrderDetail::Ptr> lines = order->detailList();
  // Requests go on item lines and combo choices; a choice of nothing else is refused with a
  // reason the cashier sees, never dropped without a word.
  const bool anyHolder = std::any_of(chosen.begin(), chosen.end(), [](const SelectedOrderItem::Ptr& entry) {
    return entry && (entry->rowType == kDemoDetail || entry->rowType == kDemoComboDetail);
  });
  if (!anyHolder) throw TakingOrderError("In demo mode a special request goes on an item or a combo choice");
  for (const SelectedOrderItem::Ptr& entry : chosen) {
    if (!entry) continue;
    const bool onLine = entry->rowType == kDemoDetail;
    const bool onCombo = entry->rowType == kDemoComboDetail;
    if (!onLine && !onCombo) continue;
    const QString lineId = onLine ? entry->rowId : entry->parentPath.value_or(QString());
    for (OrderDetail::Ptr& line : lines) {
      if (line->id != lineId) continue;
      line = _demoRepriced(*line, [&](OrderDetail& d) {
        if (onLine) d.specialRequestList.append(request(entry->rowId));
        for (OrderComboDetail& c : d.comboDetailsList) {
          if (!onCombo || c.id != entry->rowId) continue;
          QList<OrderSpecialRequest> requests = c.specialRequestList;
          requests.append(request(entry->rowId));
          c.specialRequestList = requests;
        }
      });
    }
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::discountDemoItems(QList<SelectedOrderItem::Ptr> chosen, QString discountName,
                                                       QString discountType, double value) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(value >= 0)) throw TakingOrderError("A discount is never negative");
  const bool percent = discountType == QLatin1String("percent");
  if (percent && value > 1) throw TakingOrderError("A discount is never more than the whole line");
  // The line's one discount by hand replaces the one it had; 0 takes it off.
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.discountList.clear();
                                  if (value == 0) return;
                                  OrderDiscount x;
                                  x.id = _demoNewId();
                                  x.name = discountName;
                                  x.discountType = discountType;
                                  if (percent) x.rate = value;
                                  else x.amount = value;
                                  d.discountList.append(x);
                                })));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::surchargeDemoItems(QList<SelectedOrderItem::Ptr> chosen, QString surchargeName,
                                                        QString surchargeType, double value) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(value >= 0)) throw TakingOrderError("A surcharge is never negative");
  const bool percent = surchargeType == QLatin1String("percent");
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.surchargeList.clear();
                                  if (value == 0) return;
                                  OrderSurcharge x;
                                  x.surchargeID = _demoNewId();
                                  x.name = surchargeName;
                                  x.surchargeType = surchargeType;
                                  if (percent) x.rate = value;
                                  else x.amount = value;
                                  d.surchargeList.append(x);
                                })));
  co_return requireOrder();
}

QCoro::Task<> TakingOrder::demoSend() {
  QPointer<TakingOrder> self(this);
  const Order::Ptr order = _requireDemoOrder(_state);
  const QList<OrderDetail::Ptr> lines = newLines(*order);
  if (!lines.isEmpty()) co_await _printTickets(order, lines, false);
  _checkDemoHolder(self);
  if (!_state) co_return;
  demoSendAll();
  takeSnapshotOfOrderDetails();
}

bool TakingOrder::demoPay(const QString& paymentType, double amount) {
  const Order::Ptr order = _requireDemoOrder(_state);
  PaymentDetail payment;
  payment.paymentTime = Clock::instance().now();
  payment.paymentType = paymentType;
  payment.paidAmount = amount;
  QList<PaymentDetail> payments = order->paymentList;
  payments.append(payment);
  double paid = 0;
  for (const PaymentDetail& p : payments) paid += p.paidAmount;
  const double total = order->totalAmount;
  updateState(order->copyWith([&](Order& o) {
    o.paymentList = payments;
    o.paidAmount = paid;
    o.balanceAmount = total - paid;
    if (total - paid <= 0) o.orderStatus = QStringLiteral("paid");
  }));
  return true;
}
