// Demo mode: the edits of a demo order's lines (variants, seats, guests, prices, notes, discounts
// and surcharges), priced as the store server prices them; options, combo choices and special
// requests are in taking_order_demo_options.cpp.
#include "providers/order_provider/taking_order.h"
#include "providers/order_provider/taking_order_demo.h"

#include <QRandomGenerator>
#include <QSet>

#include <cmath>
#include <functional>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "models/staff/staff.h"
#include "providers/order_provider/selected_order_items.h"
#include "utils/async/clock.h"

namespace {

// The ids of the chosen item lines.
QSet<QString> _demoChosenLines(const QList<SelectedOrderItem::Ptr>& lines) {
  // Null entries and rows of other kinds, such as combo choices, are dropped, and a row chosen
  // twice counts once. A selection made only of combo choices therefore gives an empty set, and
  // the edits built on it change no line.
  QSet<QString> ids;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (line && line->rowType == QLatin1String("detail")) ids.insert(line->rowId);
  }
  return ids;
}

}  // namespace

// The lines keep their order and number. A line that was not chosen is passed on as the same
// shared pointer, so the old and the new list share it, while a chosen one is replaced by what
// repriced returns. An id in the selection that is no longer on the order is ignored without an
// error.
QList<OrderDetail::Ptr> demo_order::repricedChosen(const Order& order, const QList<SelectedOrderItem::Ptr>& chosen,
                                                   const std::function<void(OrderDetail&)>& change) {
  const QSet<QString> ids = _demoChosenLines(chosen);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order.detailList())
    lines.append(ids.contains(line->id.value_or(QString())) ? demo_order::repriced(*line, change) : line);
  return lines;
}

// The upper bound is exclusive, so ids run from 100000 to 999999 and have six digits with no
// leading zero.
QString demo_order::newLineId() { return QString::number(QRandomGenerator::global()->bounded(100000, 1000000)); }

std::optional<double> demo_order::variantPrice(std::optional<qint64> menuId, qint64 menuItemId, qint64 variantId) {
  // The item as placed in the line's menu prices its variants first.
  if (menuId) {
    // Once the item is found in that menu, the menu's answer is final. The item's own rows below
    // are read only when the line has no menu or the menu does not hold the item.
    if (const std::shared_ptr<MenuMenuItem> placed = LocalStorage::getMenuBookItem(*menuId, menuItemId)) {
      return placed->getPrice(std::nullopt, variantId);
    }
  }
  // Else the item's own price rows, by the variant they name.
  const std::shared_ptr<MenuItem>* found = LocalStorage::menuItemMap().find(menuItemId);
  if (found && *found) {
    for (const MenuItemPrice& row : (*found)->priceList) {
      // A row names its variant as text, so the id is turned into text for the comparison: " 12 "
      // matches variant 12 after trimming. A row without a price is passed over, which lets a
      // later row for the same variant answer.
      if (row.variantIds && row.price && row.variantIds->trimmed() == QString::number(variantId)) return *row.price;
    }
  }
  return std::nullopt;
}

std::optional<double> demo_order::comboVariantPrice(qint64 comboItemId, const QString& sectionId, qint64 choiceItemId,
                                                    qint64 variantId) {
  const std::shared_ptr<MenuItem>* found = LocalStorage::menuItemMap().find(comboItemId);
  if (!found || !*found) return std::nullopt;
  for (const std::shared_ptr<ComboSection>& section : (*found)->comboSections) {
    // The first section with this id decides. If it does not offer the choice, or offers it
    // without a row for the variant, the result is none and no further section is searched.
    if (!section || section->id != sectionId) continue;
    const std::shared_ptr<ComboItem> offered = section->getComboItem(choiceItemId);
    if (!offered) return std::nullopt;
    // A row that names the variant but carries no price counts as 0.0, not as none. The difference
    // matters to setDemoComboVariant: 0.0 replaces the choice's price, while none leaves it alone.
    for (const ComboItemPrice& row : offered->prices)
      if (row.variantId == variantId) return row.price.value_or(0.0);
    return std::nullopt;
  }
  return std::nullopt;
}

// Arguments are taken by value so that the coroutine owns them for as long as it runs. The checks
// come before updateState, so a refused edit throws to whoever awaits the task and leaves the held
// order as it was.
QCoro::Task<Order::Ptr> TakingOrder::setDemoVariant(QString detailId, qint64 variantId) {
  const Order::Ptr order = demo_order::required(_state);
  const OrderDetail::Ptr edited = order->getDetail(detailId);
  if (!edited) throw TakingOrderError("The demo line is not on the order");
  const QString name = ItemNameUtil::getVariantName(variantId, 1);
  // The variant's price becomes the line's unit price, as the store server prices it; a price
  // set by hand stays, and a variant the store data prices nowhere keeps the line's price.
  const std::optional<double> price = demo_order::variantPrice(edited->menuID, edited->menuItemID, variantId);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->detailList()) {
    if (line->id == detailId) {
      lines.append(demo_order::repriced(*line, [&](OrderDetail& d) {
        d.variantID = variantId;
        d.variantName = name;
        // The variant and its name change in every case; only the price depends on this test. With
        // a price set by hand of 12.00 and a variant priced at 9.50, the line takes the new name
        // and stays at 12.00.
        if (price && !d.priceOverride) d.price = demo_order::rounded(*price);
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
  const Order::Ptr order = demo_order::required(_state);
  const OrderDetail::Ptr line = order->getDetail(detailId);
  // The line is tested first because getCombo is called through it.
  if (!line || !line->getCombo(comboId)) throw TakingOrderError("The demo combo choice is not on the order");
  const QString name = ItemNameUtil::getVariantName(variantId, 1);
  // The choice's price for that variant in its section becomes its price, as the store server
  // prices it (by the pound for a weighed choice); a price set by hand stays, and a variant the
  // section prices nowhere keeps the choice's price.
  const OrderComboDetail choice = *line->getCombo(comboId);
  const std::optional<double> price =
      demo_order::comboVariantPrice(line->menuItemID, choice.comboSectionID.value_or(QString()), choice.menuItemID,
                                    variantId);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& l : order->detailList()) {
    if (l->id != detailId) {
      lines.append(l);
      continue;
    }
    lines.append(demo_order::repriced(*l, [&](OrderDetail& d) {
      for (OrderComboDetail& c : d.comboDetailsList) {
        if (c.id != comboId) continue;
        c.variantID = variantId;
        c.variantName = name;
        // For a weighed choice the section's price is per pound: 8.00 with a weight of 1.5 becomes
        // 12.00, and without a weight it stays 8.00. Rounding comes after the multiplication, so
        // that the cents are those of the final amount.
        if (price && !c.priceOverride) c.price = demo_order::rounded(c.weight ? *price * *c.weight : *price);
      }
      d.updateTime = Clock::instance().now();
    }));
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

// Moves the chosen item lines to one seat. The lines are handed on unedited, and the move travels
// beside them as a map from line id to seat for _demoRecalculated to work with. Seat 0 is
// accepted.
QCoro::Task<Order::Ptr> TakingOrder::reseatDemoItems(QList<SelectedOrderItem::Ptr> chosen, qint64 seat) {
  const Order::Ptr order = demo_order::required(_state);
  if (seat < 0) throw TakingOrderError("A seat number is never negative");
  QHash<QString, qint64> moved;
  for (const QString& id : _demoChosenLines(chosen)) moved.insert(id, seat);
  updateState(_demoRecalculated(*order, order->detailList(), moved, 0));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setDemoGuests(qint64 guests) {
  const Order::Ptr order = demo_order::required(_state);
  if (guests < 0) throw TakingOrderError("The number of guests is never negative");
  // The new number goes into a copy, so the order in the holder is unchanged until updateState. It
  // is also passed to _demoRecalculated by itself, and the two must agree.
  const Order::Ptr withGuests = order->copyWith([&](Order& o) { o.numOfGuest = guests; });
  updateState(_demoRecalculated(*withGuests, order->detailList(), {}, guests));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::priceOverrideDemoItems(QList<SelectedOrderItem::Ptr> chosen, double price) {
  const Order::Ptr order = demo_order::required(_state);
  // Written as a negated comparison so that NaN is refused too: each comparison with NaN is false,
  // so a plain price < 0 would let it through. The other amount checks here follow the same form.
  if (!(price >= 0)) throw TakingOrderError("A price set by hand is never negative");
  updateState(_demoRecalculated(*order, demo_order::repricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.price = demo_order::rounded(price);
                                  // Besides being the price now, the amount is kept as the
                                  // override, which is what makes setDemoVariant leave the price
                                  // alone when the variant changes later.
                                  d.priceOverride = demo_order::rounded(price);
                                })));
  co_return requireOrder();
}

// Each chosen line gets the same note and note price, in place of those it had. A price of 0 is
// accepted for a note that costs nothing.
QCoro::Task<Order::Ptr> TakingOrder::addDemoItemNote(QList<SelectedOrderItem::Ptr> chosen, QString note, double price) {
  const Order::Ptr order = demo_order::required(_state);
  if (!(price >= 0)) throw TakingOrderError("A note's price is never negative");
  updateState(_demoRecalculated(*order, demo_order::repricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.note = note;
                                  d.notePrice = demo_order::rounded(price);
                                })));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::discountDemoItems(QList<SelectedOrderItem::Ptr> chosen, QString discountName,
                                                       QString discountType, double value) {
  const Order::Ptr order = demo_order::required(_state);
  if (!(value >= 0)) throw TakingOrderError("A discount is never negative");
  // A percentage is held as a fraction in rate, so 0.15 is 15 percent and 1 is the whole line. Any
  // other type is stored as a fixed amount.
  const bool percent = discountType == QLatin1String("percent");
  if (percent && value > 1) throw TakingOrderError("A discount is never more than the whole line");
  // The line's one discount by hand replaces the one it had; 0 takes it off.
  updateState(_demoRecalculated(*order, demo_order::repricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  // Clearing must come before the test for 0, since that is how 0
                                  // removes a discount. The return leaves only this change, not
                                  // the method, so the line is still repriced without its
                                  // discount.
                                  d.discountList.clear();
                                  if (value == 0) return;
                                  OrderDiscount x;
                                  // Drawn inside the change, so each chosen line's discount gets
                                  // an id of its own.
                                  x.id = demo_order::newLineId();
                                  x.name = discountName;
                                  x.discountType = discountType;
                                  if (percent) x.rate = value;
                                  else x.amount = value;
                                  d.discountList.append(x);
                                })));
  co_return requireOrder();
}

// Works as discountDemoItems does, on the surcharge list: the new surcharge replaces those on the
// line, and 0 only clears them. The line's discounts are not touched.
QCoro::Task<Order::Ptr> TakingOrder::surchargeDemoItems(QList<SelectedOrderItem::Ptr> chosen, QString surchargeName,
                                                        QString surchargeType, double value) {
  const Order::Ptr order = demo_order::required(_state);
  if (!(value >= 0)) throw TakingOrderError("A surcharge is never negative");
  const bool percent = surchargeType == QLatin1String("percent");
  updateState(_demoRecalculated(*order, demo_order::repricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.surchargeList.clear();
                                  if (value == 0) return;
                                  OrderSurcharge x;
                                  x.surchargeID = demo_order::newLineId();
                                  x.name = surchargeName;
                                  x.surchargeType = surchargeType;
                                  if (percent) x.rate = value;
                                  else x.amount = value;
                                  d.surchargeList.append(x);
                                })));
  co_return requireOrder();
}

// One method serves both kinds, and the flag picks the list to edit. The other list stays as it
// is, so an order can carry a discount and a surcharge at once.
QCoro::Task<Order::Ptr> TakingOrder::adjustDemoOrder(bool discount, QString name, QString type, double value) {
  const Order::Ptr order = demo_order::required(_state);
  // Infinity would pass the first test, and a fixed amount has no upper limit to stop it, so it is
  // refused separately.
  if (!(value >= 0) || !std::isfinite(value)) throw TakingOrderError("An amount is never negative");
  const bool percent = type == QLatin1String("percent");
  // Holds for a surcharge as well as a discount: 1 is accepted, 1.2 is refused.
  if (percent && value > 1) throw TakingOrderError("A percentage is never more than the whole order");
  if (order->orderStatus != QLatin1String("open")) throw TakingOrderError("Only an open order takes a discount or a surcharge");
  const std::optional<Staff> staff = _staff();
  // With no staff member at hand the name stays empty and the adjustment still goes through.
  const QString by = staff ? QString(staff->nickName) : QString();
  const Order::Ptr changed = order->copyWith([&](Order& o) {
    // The order's one discount (or surcharge): a new one replaces the last, 0 takes it off.
    if (discount) {
      o.discountList.clear();
      if (value == 0) return;
      OrderDiscount x;
      x.id = demo_order::newLineId();
      x.name = name;
      x.discountType = type;
      x.discountBy = by;
      if (percent) x.rate = value;
      else x.amount = value;
      o.discountList.append(x);
    } else {
      o.surchargeList.clear();
      if (value == 0) return;
      OrderSurcharge x;
      x.surchargeID = demo_order::newLineId();
      x.name = name;
      x.surchargeType = type;
      x.surchargeBy = by;
      if (percent) x.rate = value;
      else x.amount = value;
      o.surchargeList.append(x);
    }
  });
  // The changed copy must be the one recalculated here; passing the order read at the start would
  // lose the adjustment. Its lines are the same, as only the order's own lists were edited.
  updateState(_demoRecalculated(*changed, changed->detailList()));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setDemoTips(double tips) {
  const Order::Ptr order = demo_order::required(_state);
  if (!(tips >= 0) || !std::isfinite(tips)) throw TakingOrderError("A tip is never negative");
  if (order->orderStatus != QLatin1String("open")) throw TakingOrderError("The tip of a paid demo order stays as it is");
  // The tip replaces the earlier one and is not added to it: 5.00 followed by 3.00 leaves 3.00,
  // and 0 takes the tip off.
  const Order::Ptr changed = order->copyWith([&](Order& o) { o.tipsAmount = demo_order::rounded(tips); });
  updateState(_demoRecalculated(*changed, changed->detailList()));
  co_return requireOrder();
}
