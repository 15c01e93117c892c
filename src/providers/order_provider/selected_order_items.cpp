/*
 * Keeps a private working list of the picked rows and copies it into the published list at the end
 * of each selection edit. Rows enter through `_store`; `_publish` then swaps in the new copy, may
 * move the current seat and signals the change. The mode decides whether adding a row extends the
 * list or replaces it. Weak references to shown objects live in a separate hash, which
 * `clearSelection` empties together with the rows and `rebindReferences` repoints to the lines of
 * a new order.
 */
#include "providers/order_provider/selected_order_items.h"

#include "utils/async/providers.h"

QString selectionModeText(SelectionMode mode) {
  return mode == SelectionMode::SINGLE ? QStringLiteral("SelectionMode.SINGLE") : QStringLiteral("SelectionMode.MULTI");
}

void SeatNumber::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<SeatNumber>(); });
}

std::shared_ptr<SeatNumber> SeatNumber::read() { return Providers::read<SeatNumber>(providerName); }

void SelectedOrderItems::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<SelectedOrderItems>(); });
}

std::shared_ptr<SelectedOrderItems> SelectedOrderItems::read() {
  return Providers::read<SelectedOrderItems>(providerName);
}

SelectedOrderItems::SelectedOrderItems(std::shared_ptr<SeatNumber> seat) : _seat(std::move(seat)) {}

qsizetype SelectedOrderItems::_indexOf(const QString& key) const {
  for (qsizetype i = 0; i < _selection.size(); ++i) {
    if (_selection[i]->rowId == key) return i;
  }
  return -1;
}

// The one way into `_selection`: it drops null items, so the other methods dereference entries
// without a check. A row whose id is already present is replaced where it stands, so ids stay
// unique and positions hold: storing a newer A into [A, B] gives [newer A, B].
void SelectedOrderItems::_store(SelectedOrderItem::Ptr item) {
  if (!item) return;
  const qsizetype at = _indexOf(item->rowId);
  if (at >= 0) {
    _selection[at] = std::move(item);
  } else {
    _selection.append(std::move(item));
  }
}

void SelectedOrderItems::_publish() {
  _published = ReadOnlyList<SelectedOrderItem::Ptr>(_selection);
  // One selected row with seat index 3 makes 3 the current seat. With no row, several rows or a
  // row without a seat index, the current seat stays as it was.
  if (_selection.size() == 1 && _selection.first()->seatIndex) {
    std::shared_ptr<SeatNumber> seat = _seat ? _seat : SeatNumber::read();
    seat->setState(*_selection.first()->seatIndex);
  }
  emit changed();
}

void SelectedOrderItems::replaceSelectionWithOne(SelectedOrderItem::Ptr item) {
  _selection.clear();
  _store(std::move(item));
  _publish();
}

void SelectedOrderItems::addToSelection(SelectedOrderItem::Ptr item) {
  if (_mode == SelectionMode::SINGLE) {
    replaceSelectionWithOne(std::move(item));
    return;
  }
  _store(std::move(item));
  _publish();
}

// Matches by row id, not by pointer, so a rebuilt item for the same row removes the stored one. It
// publishes even when no row matched.
void SelectedOrderItems::removeFromSelection(const SelectedOrderItem::Ptr& item) {
  if (!item) return;
  const qsizetype at = _indexOf(item->rowId);
  if (at >= 0) _selection.removeAt(at);
  _publish();
}

void SelectedOrderItems::toggleToSelection(SelectedOrderItem::Ptr item) {
  if (!item) return;
  if (isSelected(item->rowId)) {
    removeFromSelection(item);
  } else if (_mode == SelectionMode::MULTI) {
    addToSelection(std::move(item));
  } else {
    replaceSelectionWithOne(std::move(item));
  }
}

void SelectedOrderItems::addAllToSelection(const QList<SelectedOrderItem::Ptr>& items) {
  if (_mode != SelectionMode::MULTI) return;
  _selection.clear();
  // Repeated ids collapse through `_store`: [A1, B, A2], with A1 and A2 sharing an id, becomes
  // [A2, B].
  for (const SelectedOrderItem::Ptr& item : items) _store(item);
  _publish();
}

void SelectedOrderItems::clearSelection() {
  _selection.clear();
  _references.clear();
  _publish();
}

void SelectedOrderItems::resetSelection() {
  // Set before clearing, so listeners told of the empty selection already read SINGLE.
  _mode = SelectionMode::SINGLE;
  clearSelection();
}

void SelectedOrderItems::setSelectionMode(SelectionMode mode) {
  _mode = mode;
  if (mode == SelectionMode::SINGLE && _selection.size() > 1) {
    clearSelection();
  } else {
    _publish();
  }
}

void SelectedOrderItems::toggleSelectionMode() {
  setSelectionMode(_mode == SelectionMode::SINGLE ? SelectionMode::MULTI : SelectionMode::SINGLE);
}

QList<SelectedOrderItem::Ptr> SelectedOrderItems::getSelectionOfType() const {
  QList<SelectedOrderItem::Ptr> out;
  for (const SelectedOrderItem::Ptr& item : _selection) {
    if (item->rowType == QLatin1String("detail")) out.append(item);
  }
  return out;
}

void SelectedOrderItems::upsertReference(const QString& key, std::weak_ptr<const void> object) {
  _references.insert(key, std::move(object));
}

std::shared_ptr<const void> SelectedOrderItems::reference(const QString& key) const {
  const auto it = _references.constFind(key);
  return it == _references.constEnd() ? nullptr : it->lock();
}

void SelectedOrderItems::rebindReferences(const Order& order) {
  if (_references.isEmpty()) return;
  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      if (!line || !line->id) continue;
      const auto it = _references.find(*line->id);
      // Expired references are skipped because pointing them at a new line would make a released
      // row look alive again. Assigning through the iterator changes the stored value and adds no
      // key.
      if (it != _references.end() && !it->expired()) *it = std::weak_ptr<const void>(line);
    }
  }
}

void defineSelectionProviders() {
  SeatNumber::defineProvider();
  SelectedOrderItems::defineProvider();
  Providers::define(SelectedDetailItems::providerName, [] { return std::make_shared<SelectedDetailItems>(); });
  Providers::define(SelectedComboDetails::providerName, [] { return std::make_shared<SelectedComboDetails>(); });
  Providers::define(SelectedOrderDetails::providerName, [] { return std::make_shared<SelectedOrderDetails>(); });
  Providers::define(SelectedMenuItem::providerName, [] { return std::make_shared<SelectedMenuItem>(); });
  Providers::define(IsMultiSelect::providerName, [] { return std::make_shared<IsMultiSelect>(); });
  Providers::define(InValidOrderDetail::providerName, [] { return std::make_shared<InValidOrderDetail>(); });
}
