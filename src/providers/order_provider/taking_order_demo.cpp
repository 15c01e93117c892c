// Demo mode: orders kept on the terminal alone, priced as the store server prices them.
#include "providers/order_provider/taking_order.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "providers/order_provider/taking_order_demo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/staff/staff.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/print_service/print_service.h"
#include "utils/alert_sink.h"
#include "utils/async/spawn.h"
#include "utils/async/clock.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

Q_DECLARE_LOGGING_CATEGORY(lcTakingOrder)

namespace {

// The number the next demo order takes, kept in a file beside the preferences so that numbers
// go on after a restart. The file is read at each use; the copy in memory serves only while
// the file is missing or does not read, and starts at 1 for a new data folder.
struct DemoNumbers {
  QString path;
  qint64 next = 1;
};

DemoNumbers& _demoNumbers() {
  static DemoNumbers numbers;
  return numbers;
}

QString _demoNumbersPath() {
  return QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(TakingOrder::demoOrderNumbersFile);
}

// None when there is no file. A file that does not read is kept aside under a name of its own
// (never overwritten) and gives none.
std::optional<qint64> _readDemoNumbers(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  QString problem;
  if (!file.open(QIODevice::ReadOnly)) {
    problem = file.errorString();
  } else {
    const JsonDocument doc = JsonDocument::tryParse(file.readAll());
    file.close();
    const JsonView next = doc.ok() && doc.root().isObject() ? doc.root()["nextOrderNumber"] : JsonView{};
    if (!next.isAbsent() && next.isInteger() && next.intValue() >= 1) return next.intValue();
    problem = doc.ok() ? QStringLiteral("no \"nextOrderNumber\" of 1 or more") : QString::fromStdString(doc.error());
  }
  const QString aside = path + QStringLiteral(".damaged-") + QString::number(QDateTime::currentMSecsSinceEpoch());
  QFile::rename(path, aside);
  qCWarning(lcTakingOrder).noquote() << "The demo order numbers in" << path << "do not read (" + problem + "); kept as"
                                     << aside;
  return std::nullopt;
}

DemoNumbers& _demoCounterNow() {
  DemoNumbers& numbers = _demoNumbers();
  const QString path = _demoNumbersPath();
  if (numbers.path != path) {
    numbers.path = path;
    numbers.next = 1;
  }
  if (const std::optional<qint64> stored = _readDemoNumbers(path)) numbers.next = *stored;
  return numbers;
}

void _storeDemoCounter(qint64 next) {
  DemoNumbers& numbers = _demoCounterNow();
  numbers.next = next;
  QDir().mkpath(QFileInfo(numbers.path).absolutePath());
  QSaveFile file(numbers.path);
  const QByteArray text = QByteArray::fromStdString(Json{{"nextOrderNumber", next}}.dump()) + '\n';
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    qCWarning(lcTakingOrder).noquote() << "The next demo order number was not stored in" << numbers.path << ":"
                                       << file.errorString();
  }
}

// Throws when the holder went away while a call was in flight.
void _checkDemoHolder(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

}  // namespace

// --- demo mode -----------------------------------------------------------------------------

qint64 TakingOrder::demoOrderCounter() { return _demoCounterNow().next; }
void TakingOrder::setDemoOrderCounter(qint64 next) { _storeDemoCounter(next); }

namespace {

// A demo line's own charge or reduction of the line's amount before tax: a fraction of it
// ("percent") or dollars, never more than the amount.
double _demoLineAdjustment(const std::optional<QString>& type, const std::optional<double>& rate, double amount,
                           double gross) {
  if (type.value_or(QString()) == QLatin1String("percent")) return demo_order::rounded(gross * rate.value_or(0.0));
  return std::min(demo_order::rounded(amount), gross);
}

// A demo combo choice's amount: its price with its note, modifiers and requests, times its
// quantity.
void _demoPriceCombo(OrderComboDetail& c) {
  double unit = c.price + c.notePrice;
  for (const OrderModifierDetail& m : c.modifierList) unit += m.totalAmount;
  for (const OrderSpecialRequest& r : c.specialRequestList) unit += r.totalAmount.value_or(0.0);
  c.subtotalAmount = demo_order::rounded(unit * double(c.quantity));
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
    // The line's tax is one rounding on its whole amount, as the store server takes it.
    d.subtotalAmount = demo_order::rounded(unit * q);
    d.taxAmount = demo_order::rounded(d.subtotalAmount * 0.08875);
    d.totalAmount = demo_order::rounded(d.subtotalAmount + *d.taxAmount);
    d.totalDiscountAmount.reset();
    return;
  }
  const double gross = demo_order::rounded(unit * q);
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
  d.subtotalAmount = demo_order::rounded(gross - discount + surcharge);
  d.taxAmount = demo_order::rounded(d.subtotalAmount * 0.08875);
  d.totalAmount = demo_order::rounded(d.subtotalAmount + *d.taxAmount);
  d.totalDiscountAmount = discount > 0 ? std::optional<double>(demo_order::rounded(discount)) : std::nullopt;
}

}  // namespace

double demo_order::rounded(double x) { return DoubleExtension::roundToPrecision(x); }

Order::Ptr demo_order::required(const Order::Ptr& state) {
  if (!state) throw TakingOrderError("There is no demo order: start one first");
  return state;
}

OrderDetail::Ptr demo_order::repriced(const OrderDetail& line, const std::function<void(OrderDetail&)>& change) {
  return line.copyWith([&](OrderDetail& d) {
    change(d);
    _demoPriceLine(d);
  });
}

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
  (void)total;
  // The order's own discount and surcharge, as the store server takes them: on what the lines
  // come to, the surcharge after the discount, each a fraction of its base or an amount, the
  // discount never more than the lines.
  const auto cents = [](double dollars) { return qint64(std::llround(dollars * 100.0)); };
  const qint64 nets = cents(subtotal);
  QList<OrderDiscount> orderDiscounts = order.discountList;
  qint64 orderOff = 0;
  for (OrderDiscount& d : orderDiscounts) {
    const qint64 off = d.rate ? qint64(std::llround(double(nets) * *d.rate)) : cents(d.amount);
    d.amount = double(off) / 100.0;
    orderOff += off;
  }
  orderOff = std::min(orderOff, nets);
  QList<OrderSurcharge> orderSurcharges = order.surchargeList;
  qint64 orderOn = 0;
  for (OrderSurcharge& x : orderSurcharges) {
    const qint64 on = x.rate ? qint64(std::llround(double(nets - orderOff) * *x.rate)) : cents(x.amount);
    x.amount = double(on) / 100.0;
    orderOn += on;
  }
  const qint64 taxed = nets - orderOff + orderOn;
  // The order's tax is one rounding on its taxable subtotal, as the store server takes it, not the
  // sum of the lines' rounded taxes (8.875 % of $34.65 is $3.08, the lines' sum $3.07).
  const qint64 taxCents = std::llround(double(taxed) * demoTaxRate / 100.0);
  tax = double(taxCents) / 100.0;
  const qint64 tipCents = cents(order.tipsAmount);
  const qint64 dueCents = taxed + taxCents + tipCents;
  return order.copyWith([&](Order& o) {
    o.seatList = seats;
    o.discountList = orderDiscounts;
    o.surchargeList = orderSurcharges;
    o.orderDiscountAmount = double(orderOff) / 100.0;
    o.totalSurchargeAmount = orderOn > 0 ? std::optional<double>(double(orderOn) / 100.0) : order.totalSurchargeAmount;
    o.tipsAmount = double(tipCents) / 100.0;
    o.totalAmount = double(dueCents) / 100.0;
    o.subtotalAmount = demo_order::rounded(subtotal);
    o.preDiscountSubtotalAmount = demo_order::rounded(subtotal + discounts);
    o.itemDiscountAmount = demo_order::rounded(discounts);
    o.totalDiscountAmount = demo_order::rounded(discounts) + double(orderOff) / 100.0;
    o.totalTaxAmount = demo_order::rounded(tax);
    OrderTax demoTax;
    demoTax.taxID = 0;
    demoTax.name = QStringLiteral("Tax");
    demoTax.taxRate = demoTaxRate;
    demoTax.amount = tax;
    demoTax.inclusiveTax = false;
    o.taxList = {demoTax};
    o.balanceAmount = demo_order::rounded(double(dueCents) / 100.0 - paid);
  });
}

QCoro::Task<> TakingOrder::createDemoOrder(QString orderType) { co_await createDemoOrder(std::move(orderType), {}); }

void TakingOrder::_keepDemoOrder(const Order::Ptr& order) {
  const qsizetype at = std::find_if(_demoOrders.begin(), _demoOrders.end(),
                                    [&](const Order::Ptr& kept) { return kept->id == order->id; }) -
                       _demoOrders.begin();
  const bool open = order->orderStatus == QLatin1String("open");
  if (at < _demoOrders.size()) {
    if (open) _demoOrders[at] = order;
    else _demoOrders.removeAt(at);
  } else if (open) {
    _demoOrders.append(order);
  }
}

Order::Ptr TakingOrder::openDemoOrderAtTable(const QString& tableName) const {
  if (tableName.isEmpty()) return nullptr;
  for (const Order::Ptr& order : _demoOrders)
    if (order->tableName.value_or(QString()) == tableName) return order;
  return nullptr;
}

QCoro::Task<> TakingOrder::createDemoOrder(QString orderType, CreateOptions options) {
  // A table holds its order until it is paid: a tap on a taken table opens that order again
  // instead of seating a second one.
  if (const Order::Ptr seated = openDemoOrderAtTable(options.tableName.value_or(QString()))) {
    updateState(seated);
    co_return;
  }
  auto order = std::make_shared<Order>();
  order->tableName = options.tableName;
  order->customerName = options.customerName;
  if (options.tableName) order->numOfGuest = options.guests;
  order->id = QString::number(QRandomGenerator::global()->bounded(999999));
  const qint64 number = _demoCounterNow().next;
  order->orderNumber = QString::number(number);
  order->sequenceNumber = number;
  order->orderType = orderType.isEmpty() ? QStringLiteral("to go") : orderType;
  order->orderStatus = QStringLiteral("open");
  // The server is the staff member signed in, as the store server names the one who opened it.
  const std::optional<Staff> staff = _staff();
  order->serverName = staff && !staff->nickName.isEmpty() ? staff->nickName : QStringLiteral("Manager");
  order->terminal = QStringLiteral("5");
  // The tickets print the time the order was made, as the store server stamps it.
  order->created = Clock::instance().now();
  auto seat = std::make_shared<OrderSeat>();
  seat->seat = 0;
  order->seatList = {seat};
  updateState(order);
  _storeDemoCounter(number + 1);
  co_return;
}

QCoro::Task<> TakingOrder::addDemoItem(MenuMenuItem::Ptr item) { co_await addDemoItem(std::move(item), 1); }

QCoro::Task<> TakingOrder::addDemoItem(MenuMenuItem::Ptr item, qint64 quantity) {
  if (quantity < 1) throw TakingOrderError("A demo line takes a quantity of 1 or more");
  const Order::Ptr order = demo_order::required(_state);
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
  const std::optional<Staff> staff = _staff();
  line->addedBy = staff && !staff->nickName.isEmpty() ? staff->nickName : order->serverName;
  line->quantity = 1;
  line->price = p;
  line->sendStatus = QStringLiteral("new");
  line->addedTime = now;
  line->lastAddedTime = now;
  line->updateTime = now;
  lines.append(demo_order::repriced(*line, [quantity](OrderDetail& d) { d.quantity = quantity; }));
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

QCoro::Task<> TakingOrder::deleteDemoItem() {
  QList<SelectedOrderItem::Ptr> chosen;
  for (const SelectedOrderItem::Ptr& entry : _selection().state()) {
    if (_selection().reference(entry->rowId)) chosen.append(entry);
  }
  co_await deleteDemoItems(chosen, std::nullopt);
}

QCoro::Task<> TakingOrder::deleteDemoItems(QList<SelectedOrderItem::Ptr> chosen, std::optional<QString> reason) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr order = demo_order::required(_state);
  QList<OrderDetail::Ptr> lines = order->detailList();
  QList<OrderDetail::Ptr> voided;
  for (const SelectedOrderItem::Ptr& entry : chosen) {
    if (!entry) continue;
    const OrderDetail::Ptr line = order->getDetail(entry->rowId);
    if (!line) continue;
    const bool sent = line->sendStatus.value_or(QString()) != QLatin1String("new") && !line->breakLine;
    if (sent && (!reason || reason->trimmed().isEmpty())) {
      throw TakingOrderError("A line the kitchen has is voided with a reason");
    }
    if (sent) voided.append(line);
    lines.removeIf([&](const OrderDetail::Ptr& l) { return l->id == entry->rowId; });
  }
  updateState(_demoRecalculated(*order, lines));
  if (!voided.isEmpty()) {
    qCInfo(lcTakingOrder).noquote() << "Demo order" << order->orderNumber << ": sent lines voided:" << *reason;
    // The kitchen hears of the void as the store server's printers would tell it, from the order
    // that still holds the lines; a void that does not print never undoes the delete.
    std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
    try {
      co_await printer->printVoid(order, voided, *reason);
    } catch (const std::exception& e) {
      AlertSink::failed(QStringLiteral("The void ticket could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
    _checkDemoHolder(self);
    co_await _printPackerAgain();
    _checkDemoHolder(self);
  }
}

QCoro::Task<> TakingOrder::setDemoItemQuantity(Quantities quantities) {
  const Order::Ptr order = demo_order::required(_state);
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
    lines.append(demo_order::repriced(*line, [&](OrderDetail& d) { d.quantity = q; }));
  }
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

void TakingOrder::demoSendAll() {
  const Order::Ptr order = demo_order::required(_state);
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

QCoro::Task<> TakingOrder::demoSend() {
  QPointer<TakingOrder> self(this);
  const Order::Ptr order = demo_order::required(_state);
  const QList<OrderDetail::Ptr> lines = newLines(*order);
  if (!lines.isEmpty()) co_await _printTickets(order, lines, false);
  _checkDemoHolder(self);
  if (!_state) co_return;
  demoSendAll();
  takeSnapshotOfOrderDetails();
}

namespace {

// The end of a paid demo order, as the store server completes one: the lines not yet sent go to
// the kitchen with their tickets, then the sales receipt prints (the drawer opening for cash).
// It works on the paid order it is given, whatever the holder shows meanwhile.
QCoro::Task<> _completeDemoOrder(QPointer<TakingOrder> self, Order::Ptr beforeSend, Order::Ptr paid,
                                 QList<OrderDetail::Ptr> unsent, bool cashDrawer) {
  if (!unsent.isEmpty() && self) co_await self->printDemoTickets(beforeSend, unsent);
  const PrintReport report = co_await PrintService::printOrder(*paid, cashDrawer);
  if (!report.ok()) {
    AlertSink::failed(QStringLiteral("The sales receipt did not print on %1").arg(report.failedPrinterIds().join(u',')));
  }
}

}  // namespace

QCoro::Task<> TakingOrder::printDemoTickets(Order::Ptr order, QList<OrderDetail::Ptr> lines) {
  co_await _printTickets(std::move(order), std::move(lines), false);
}

bool TakingOrder::demoPay(const QString& paymentType, double amount) {
  const Order::Ptr order = demo_order::required(_state);
  const double total = order->totalAmount;
  double paidBefore = 0;
  for (const PaymentDetail& p : order->paymentList) paidBefore += p.paidAmount;
  // Cash handed over beyond the balance is change, as the store server records it: the payment
  // pays the balance and the rest is the order's change due.
  const bool cash = paymentType == QLatin1String("cash");
  const double balance = std::max(0.0, demo_order::rounded(total - paidBefore));
  const double change = cash && amount > balance ? demo_order::rounded(amount - balance) : 0.0;
  PaymentDetail payment;
  payment.paymentTime = Clock::instance().now();
  payment.paymentType = paymentType;
  payment.paidAmount = demo_order::rounded(amount - change);
  QList<PaymentDetail> payments = order->paymentList;
  payments.append(payment);
  const double paid = demo_order::rounded(paidBefore + payment.paidAmount);
  const bool paysInFull = total - paid <= 0;
  // Paying in full sends what is unsent, as completion does against a store server.
  const QList<OrderDetail::Ptr> unsent = paysInFull ? newLines(*order) : QList<OrderDetail::Ptr>{};
  const DateTime now = Clock::instance().now();
  const Order::Ptr withPayment = order->copyWith([&](Order& o) {
    o.paymentList = payments;
    o.paidAmount = paid;
    o.balanceAmount = demo_order::rounded(total - paid);
    if (cash) o.changeAmount = change;
    if (paysInFull) o.orderStatus = QStringLiteral("paid");
  });
  Order::Ptr updated = withPayment;
  if (!unsent.isEmpty()) {
    QList<OrderDetail::Ptr> lines;
    for (const OrderDetail::Ptr& line : updated->getDetails()) {
      lines.append(line->sendStatus == QLatin1String("new") ? line->copyWith([&](OrderDetail& d) {
        d.sendStatus = QStringLiteral("sent");
        d.sendTime = now;
      })
                                                            : line);
    }
    updated = _demoRecalculated(*updated, lines);
  }
  updateState(updated);
  if (paysInFull) {
    spawn(_completeDemoOrder(QPointer<TakingOrder>(this), withPayment, updated, unsent, cash),
          this);
  }
  return true;
}
