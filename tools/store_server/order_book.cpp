/*
 * Keeps the store's orders as JSON trees, applies the terminals' changes to them and writes the
 * whole book to one file. Most edits go through `change`, which copies the order locked by the
 * device, lets a callback edit the copy, reprices it, stores it, saves and announces it. Splits
 * and moves between orders also work on copies and store them together at the end, so a refusal
 * leaves the stored orders as they were. Sums are worked out in whole cents by `reprice` from the
 * lines, adjustments and payments; other methods change those inputs and let it derive the totals.
 */
#include "order_book.h"
#include "json_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cmath>

namespace store_server {

// Rounds instead of cutting off, because a decimal amount is rarely exact in binary: 0.29 * 100
// comes out just under 29, and truncating would lose a cent. Null, text and other values that are
// not numbers count as 0.
qint64 toCents(const Json& value) {
  if (value.is_number()) return std::llround(value.get<double>() * 100.0);
  return 0;
}

double fromCents(qint64 cents) { return double(cents) / 100.0; }

namespace {

using namespace json_text;

qint64 _int(const Json& object, const char* key, qint64 fallback) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return fallback;
  return object[key].is_number_integer() ? object[key].get<qint64>() : std::llround(object[key].get<double>());
}
// An empty result means "not given", which differs from a given 0. `_adjustment` relies on this to
// choose between a rate and an amount, and `replaceLine` to tell an untouched price from a cleared
// one.
std::optional<double> _real(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return std::nullopt;
  return object[key].get<double>();
}
qint64 _ratio(qint64 cents, double rate) { return std::llround(double(cents) * rate); }

// The modifiers of a line or of a combo choice, each at its price times its quantity, for one
// unit of what holds them.
qint64 _priceModifiers(Json& holder) {
  qint64 sum = 0;
  if (!holder.contains("modifierList") || !holder["modifierList"].is_array()) return 0;
  for (Json& m : holder["modifierList"]) {
    // A missing quantity counts as 1, but a quantity of 0 makes the modifier free. Combo choices
    // and special requests differ here: they count at least once.
    const qint64 cents = toCents(m.value("price", Json(0))) * _int(m, "quantity", 1);
    m["subtotalAmount"] = fromCents(cents);
    m["totalAmount"] = fromCents(cents);
    sum += cents;
  }
  return sum;
}

// A combo choice for one unit of its line: its price (or its override) with its modifiers, times
// its quantity.
qint64 _priceChoices(Json& line) {
  qint64 sum = 0;
  if (!line.contains("comboDetailsList") || !line["comboDetailsList"].is_array()) return 0;
  for (Json& c : line["comboDetailsList"]) {
    const Json override = c.value("priceOverride", Json());
    // An override of 0 or less is ignored and the choice keeps its own price. Modifiers are added
    // before the quantity is applied: a choice at 3.00 with a 0.50 modifier taken twice comes to
    // 400 cents, and two of that choice to 800.
    qint64 unit = override.is_number() && override.get<double>() > 0 ? toCents(override) : toCents(c.value("price", Json(0)));
    unit += _priceModifiers(c);
    const qint64 cents = unit * std::max<qint64>(1, _int(c, "quantity", 1));
    c["subtotalAmount"] = fromCents(cents);
    c["totalAmount"] = fromCents(cents);
    sum += cents;
  }
  return sum;
}

// The special requests of a line, each at its price times its quantity, for one unit of it.
qint64 _priceRequests(Json& line) {
  qint64 sum = 0;
  if (!line.contains("specialRequestList") || !line["specialRequestList"].is_array()) return 0;
  for (Json& r : line["specialRequestList"]) {
    const qint64 cents = toCents(r.value("price", Json(0))) * std::max<qint64>(1, _int(r, "quantity", 1));
    r["totalAmount"] = fromCents(cents);
    sum += cents;
  }
  return sum;
}

// Every live line of an order (quantity 1 or more), seat by seat.
template <class F>
void _eachLine(Json& order, F f) {
  // Deleted lines that the kitchen has seen stay in their seat with quantity 0 as a record.
  // Skipping them here keeps them out of the sums, sends and splits built on this helper.
  for (Json& seat : order["seatList"])
    for (Json& line : seat["detailsList"])
      if (_int(line, "quantity", 0) > 0) f(line, seat);
}

// The pointer goes into the order's own arrays, so adding a seat, or a line to the same seat, can
// leave it dangling; callers copy what they need first. Lines with quantity 0 are found too, which
// is why most callers test the quantity. Skipping `movedAway` makes a later entry of the same
// batch find the moved copy, not the old place, as both carry the same id.
Json* _findLine(Json& order, const QString& id) {
  for (Json& seat : order["seatList"])
    for (Json& line : seat["detailsList"])
      if (_q(line.value("id", Json())) == id && !_flag(line, "movedAway", false)) return &line;
  return nullptr;
}

// Finds the seat or makes it. Adding and sorting moves the array's elements, so the new seat is
// looked up again by number, and references to seats taken before the call may no longer hold.
// With seats 1 and 3, asking for 2 appends it, sorts to 1, 2, 3 and returns the middle one.
Json& _seat(Json& order, qint64 number) {
  for (Json& seat : order["seatList"])
    if (_int(seat, "seat", -1) == number) return seat;
  order["seatList"].push_back(Json{{"seat", number}, {"name", nullptr}, {"detailsList", Json::array()}});
  // Seats stay in number order.
  std::sort(order["seatList"].begin(), order["seatList"].end(),
            [](const Json& a, const Json& b) { return _int(a, "seat", 0) < _int(b, "seat", 0); });
  for (Json& seat : order["seatList"])
    if (_int(seat, "seat", -1) == number) return seat;
  return order["seatList"].back();
}

// An empty result means the caller may go on. Paid, void, closed and combined orders are refused
// alike, with the status named in the message.
std::optional<Outcome> _mustBeOpen(const Json& order) {
  const QString status = _q(order["orderStatus"]);
  if (status != QLatin1String("open")) {
    return Outcome::refused(400, QStringLiteral("The order is %1 and cannot change").arg(status));
  }
  return std::nullopt;
}

// An adjustment (discount or surcharge) of `base` cents: a rate (a fraction) or an amount.
qint64 _adjustment(Json& entry, qint64 base) {
  // A rate wins over an amount, and the result is written back into the entry. A rate therefore
  // follows its base at each repricing: 0.1 of 2500 cents gives 2.50, and once the base is 3000 it
  // gives 3.00. An entry without a rate keeps its fixed amount.
  qint64 cents = 0;
  if (const std::optional<double> rate = _real(entry, "rate")) cents = _ratio(base, *rate);
  else cents = toCents(entry.value("amount", Json(0)));
  entry["amount"] = fromCents(cents);
  return cents;
}

Json _adjustmentEntry(const QString& idKey, const QString& id, const QString& name, const QString& type, double value,
                      const char* byKey, const QString& by, const char* typeKey) {
  // A null `rate` marks a fixed amount, and `reprice`, `_mergePieces` and `splitByItem` tell the
  // two kinds apart by it. The 0.0 amount of a percent entry is filled in when the order is
  // repriced.
  const bool percent = type == QLatin1String("percent");
  Json entry = {{_s(idKey), _s(id)}, {"name", _s(name)}, {typeKey, _s(type)}, {byKey, _s(by)}};
  if (percent) {
    entry["rate"] = value;
    entry["amount"] = 0.0;
  } else {
    entry["rate"] = nullptr;
    entry["amount"] = value;
  }
  return entry;
}

// A discount's or a surcharge's entry, under the keys each list uses.
Json _adjustmentOf(bool discount, const QString& id, const QString& name, const QString& type, double value,
                   const QString& by) {
  return discount ? _adjustmentEntry("id", id, name, type, value, "discountBy", by, "discountType")
                  : _adjustmentEntry("surchargeID", id, name, type, value, "surchargeBy", by, "surchargeType");
}

// Ten percent has to arrive as 0.1; a value of 10 is refused as a rate. Fixed amounts have no
// upper limit here, because `reprice` caps discounts at what they come off. The `isfinite` test is
// needed as NaN would pass both comparisons.
std::optional<Outcome> _checkAdjustment(const QString& type, double value) {
  if (!std::isfinite(value) || value < 0) return Outcome::refused(400, QStringLiteral("An amount is never negative"));
  if (type == QLatin1String("percent") && value > 1)
    return Outcome::refused(400, QStringLiteral("A rate is a fraction of the whole, at most 1"));
  return std::nullopt;
}

// A check of a split: in the group of the order it came from (that order's id, or the group it
// is a check of already), shown by the group's first number and its own place in it, and seated
// with that order's party, so that clearing the party clears every check of it.
void _joinGroup(Json& check, const Json& original) {
  // Splitting order "order-7" with number "12" gives its checks the group "order-7" and the parent
  // "12". When one of those checks is split again, it already has both values and passes them on,
  // so the checks of both splits stay in one group.
  const QString group = _q(original.value("orderGroupID", Json()));
  const QString parent = _q(original.value("orderGroupParent", Json()));
  check["orderGroupID"] = _s(group.isEmpty() ? _q(original["id"]) : group);
  check["orderGroupParent"] = _s(parent.isEmpty() ? _q(original["orderNumber"]) : parent);
  check["partyID"] = _s(OrderBook::partyOf(original));
}

// The worth of a line in whole pieces: its quantity, or its share of it when checks share it.
double _worth(const Json& line) {
  // A line of quantity 1 shared by 3 checks is worth a third, and an unshared line of quantity 2
  // is worth 2. `_mergePieces` adds these up to see whether pieces make a whole again.
  const qint64 k = _int(line, "splitCount", 0);
  return double(_int(line, "quantity", 0)) / double(k >= 2 ? k : 1);
}

// Takes the line `id` out of the order's seats: the line and its seat number, or nullopt.
std::optional<std::pair<Json, qint64>> _takeLine(Json& order, const QString& id) {
  for (Json& seat : order["seatList"]) {
    Json& lines = seat["detailsList"];
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      // Lines with quantity 0 are not taken, so the record of a deleted line stays with its order.
      // The line is copied before `erase`, and the loop is left right after it because the
      // iterator is no longer valid.
      if (_q(it->value("id", Json())) != id || _int(*it, "quantity", 0) < 1) continue;
      Json line = *it;
      lines.erase(it);
      return std::make_pair(std::move(line), _int(seat, "seat", 0));
    }
  }
  return std::nullopt;
}

// A line priced as the share of a check of an even split is priced as its own share from now
// on (the first check's share takes what rounding leaves over), so that it keeps its worth on
// any order it goes to.
void _shareByLine(Json& order) {
  // Once a line has a `splitIndex`, `reprice` stops sharing out the order as a whole and prices
  // that line by itself. Index 1 takes the remainder and 2 stands for any other share: a 10.00
  // line shared by three is 3.34 on the first check and 3.33 on the others. A line that already
  // has an index keeps it.
  const bool first = _int(order, "orderGroupSequenceNumber", 1) == 1;
  _eachLine(order, [&](Json& line, Json&) {
    if (_int(line, "splitCount", 0) >= 2 && _int(line, "splitIndex", 0) < 1) line["splitIndex"] = first ? 1 : 2;
  });
}

// The pieces of one line that meet on one seat again (after a combine) become one line when
// they come to whole pieces: the line they were split from, under its first id.
void _mergePieces(Json& order) {
  for (Json& seat : order["seatList"]) {
    Json& lines = seat["detailsList"];
    // The first pass adds up the worth of the pieces for each original line on this seat; the
    // second pass replaces them by one line if the sum is whole. Pieces on different seats are not
    // joined.
    QHash<QString, double> worth;
    for (const Json& line : lines) {
      const QString origin = _q(line.value("splitOf", Json()));
      if (origin.isEmpty() || _int(line, "quantity", 0) < 1) continue;
      worth[origin] += _worth(line);
    }
    Json kept = Json::array();
    QSet<QString> merged;
    for (Json& line : lines) {
      const QString origin = _q(line.value("splitOf", Json()));
      const double w = worth.value(origin, 0);
      // The tolerance absorbs the error of adding fractions such as three thirds. Two halves give
      // 1 and are merged into a line of quantity 1; two thirds round to 1 but differ from it by a
      // third, so both pieces stay as they are.
      const qint64 whole = std::llround(w);
      if (origin.isEmpty() || _int(line, "quantity", 0) < 1 || whole < 1 ||
          std::abs(w - double(whole)) > 1e-6) {
        kept.push_back(line);
        continue;
      }
      // The first piece was already turned into the whole line under the id `origin`, which is how
      // it is found in `kept`. Later pieces hand over their fixed amounts and are dropped. Their
      // rates are not copied, because the kept piece carries the same rates and a second copy
      // would apply them twice.
      if (merged.contains(origin)) {
        // Amount adjustments went with one piece only; they come back with the whole line.
        for (const char* list : {"discountList", "surchargeList"})
          for (Json& mine : kept)
            if (_q(mine.value("id", Json())) == origin)
              for (const Json& entry : line[list])
                if (!entry.value("rate", Json()).is_number()) mine[list].push_back(entry);
        continue;
      }
      merged.insert(origin);
      line["id"] = _s(origin);
      line["quantity"] = whole;
      line["splitCount"] = 0;
      line.erase("splitIndex");
      line.erase("splitRatio");
      line.erase("splitOf");
      kept.push_back(line);
    }
    lines = kept;
  }
}

}  // namespace

OrderBook::OrderBook(Json store, QString file) : _store(std::move(store)), _file(std::move(file)) {}

// A missing file or an empty path is a normal first start and succeeds with an empty book. False
// means that a file exists but its orders were not taken over, with the reason in `error`.
bool OrderBook::load(QString* error) {
  if (_file.isEmpty() || !QFileInfo::exists(_file)) return true;
  QFile in(_file);
  if (!in.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("%1 does not open: %2").arg(_file, in.errorString());
    return false;
  }
  try {
    const Json kept = Json::parse(in.readAll().toStdString());
    if (!kept.is_object() || !kept.contains("orders") || !kept["orders"].is_array())
      throw std::runtime_error("no list of orders");
    // The file is read into local variables and the members are assigned after everything has been
    // read, so an error halfway leaves the book as it was. Locks that name an order not in the
    // file are dropped.
    QHash<QString, Json> orders;
    QStringList ids;
    for (const Json& order : kept["orders"]) {
      const QString id = _q(order.value("id", Json()));
      if (id.isEmpty() || !order.contains("seatList")) throw std::runtime_error("an order without id or seats");
      orders.insert(id, order);
      ids.append(id);
    }
    QHash<QString, QString> locks;
    if (kept.contains("locks") && kept["locks"].is_object())
      for (auto it = kept["locks"].begin(); it != kept["locks"].end(); ++it)
        if (it.value().is_string() && orders.contains(_q(it.value())))
          locks.insert(QString::fromStdString(it.key()), _q(it.value()));
    _orders = std::move(orders);
    _orderIds = std::move(ids);
    _locks = std::move(locks);
    // The counters start at 1 at least, also when the file lacks them. They come back with the
    // orders so that new ids and order numbers go on from the saved ones.
    _nextSequence = std::max<qint64>(1, _int(kept, "nextSequence", 1));
    _nextId = std::max<qint64>(1, _int(kept, "nextId", 1));
    return true;
  } catch (const std::exception& e) {
    // Set aside, never written over: the next change writes a new file.
    in.close();
    const QString aside = _file + QStringLiteral(".damaged-") + _now().toUTC().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    const bool moved = QFile::rename(_file, aside);
    if (error)
      *error = QStringLiteral("%1 does not read (%2); %3, and the server starts without its orders")
                   .arg(_file, QString::fromUtf8(e.what()),
                        moved ? QStringLiteral("it is kept as %1").arg(aside) : QStringLiteral("it could not be set aside"));
    // With an empty path `_save` returns true without writing, so from here on the orders live in
    // memory and the unreadable file stays untouched.
    if (!moved) _file.clear();  // nothing is written over it
    return false;
  }
}

bool OrderBook::_save(QString* error) const {
  if (_file.isEmpty()) return true;
  Json orders = Json::array();
  // `_orders` is a hash without a dependable order, so the list of ids decides the sequence in the
  // file, and with it the order in which `load` brings the orders back.
  for (const QString& id : _orderIds) orders.push_back(_orders.value(id));
  Json locks = Json::object();
  for (auto it = _locks.cbegin(); it != _locks.cend(); ++it) locks[_s(it.key())] = _s(it.value());
  const Json kept = {{"nextSequence", _nextSequence}, {"nextId", _nextId}, {"orders", orders}, {"locks", locks}};
  QDir().mkpath(QFileInfo(_file).absolutePath());
  // QSaveFile writes to a temporary file and puts it in place of the old one on `commit`, so a
  // failure at any step before that leaves the last good file. The permissions are set before the
  // bytes are written, so the contents are not first stored with wider access.
  QSaveFile out(_file);
  const QByteArray bytes = QByteArray::fromStdString(kept.dump(1));
  // The orders hold the names on cards and the guests' signatures: this account's alone.
  if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      out.write(bytes) != bytes.size() || !out.commit()) {
    if (error) *error = QStringLiteral("%1 was not written: %2").arg(_file, out.errorString());
    return false;
  }
  return true;
}

// The order has to be in `_orders` already, because `_save` writes the book from there. A failed
// save does not undo the change: it is reported through `_onSaveFailure`, and the listeners still
// hear of the order.
void OrderBook::_changed(const Json& order, const QString& device) {
  QString error;
  if (!_save(&error) && _onSaveFailure) _onSaveFailure(error);
  if (_onChange) _onChange(order, device);
}

// The kinds of id share one counter, so "order-5" may be followed by "line-6" and no number is
// used twice. An id taken for a change that is then refused simply leaves a gap.
QString OrderBook::_newId(const char* prefix) { return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(_nextId++); }

std::optional<Json> OrderBook::order(const QString& id) const {
  if (!_orders.contains(id)) return std::nullopt;
  return _orders.value(id);
}

QList<Json> OrderBook::orders() const {
  QList<Json> out;
  for (const QString& id : _orderIds) out.append(_orders.value(id));
  return out;
}

QString OrderBook::lockedBy(const QString& orderId) const {
  // Locks are kept from device to order, so the holder is found by going through them. An empty
  // text means that nobody holds the order.
  for (auto it = _locks.cbegin(); it != _locks.cend(); ++it)
    if (it.value() == orderId) return it.key();
  return {};
}

QString OrderBook::lockedOrder(const QString& device) const { return _locks.value(device); }

// --- life and locks ---------------------------------------------------------

Outcome OrderBook::create(const QString& device, const QHash<QString, std::optional<QString>>& query) {
  if (device.isEmpty()) return Outcome::refused(400, QStringLiteral("The request names no terminal (pos_id)"));
  // Missing and empty parameters both become JSON null. The test of `type` below depends on that:
  // an empty order type is refused just like a missing one.
  auto text = [&](const char* key) -> Json {
    const std::optional<QString> value = query.value(QString::fromLatin1(key));
    return value && !value->isEmpty() ? Json(_s(*value)) : Json();
  };
  qint64 guests = 1;
  if (const std::optional<QString> g = query.value(QStringLiteral("guests")); g && !g->isEmpty()) {
    bool ok = false;
    guests = g->toLongLong(&ok);
    if (!ok || guests < 0) return Outcome::refused(400, QStringLiteral("The number of guests does not read"));
  }
  double fee = 0;
  if (const std::optional<QString> f = query.value(QStringLiteral("delivery_fee")); f && !f->isEmpty()) {
    bool ok = false;
    fee = f->toDouble(&ok);
    if (!ok || !std::isfinite(fee) || fee < 0) return Outcome::refused(400, QStringLiteral("The delivery fee does not read"));
  }
  const Json type = text("order_type");
  if (!type.is_string()) return Outcome::refused(400, QStringLiteral("The order has no type"));
  // The id and the sequence number are taken after the last check, so a refused request uses up
  // neither.
  const QString id = _newId("order");
  const qint64 sequence = _nextSequence++;
  const QString now = _now().toUTC().toString(Qt::ISODateWithMs);
  Json order = {{"id", _s(id)},
                {"sequenceNumber", sequence},
                {"orderNumber", std::to_string(sequence)},
                {"numOfGuest", guests},
                {"orderType", type},
                {"orderStatus", "open"},
                {"serverName", text("staff").is_string() ? text("staff") : Json("")},
                {"terminal", _s(device)},
                {"isTaxExempt", false},
                {"printCount", 0},
                {"tableName", text("table_name")},
                {"note", ""},
                {"customerID", text("customer_id")},
                {"customerName", text("customer_name")},
                {"customerPhone", text("customer_phone")},
                {"customerAddress", text("customer_address")},
                {"deliveryFee", fee},
                {"created", _s(now)},
                {"createdTimeForDisplay", _s(now)},
                {"lastModified", _s(now)},
                {"seatList", Json::array()},
                {"paymentList", Json::array()},
                {"discountList", Json::array()},
                {"surchargeList", Json::array()},
                {"taxList", Json::array()}};
  // Even without lines this is needed: it writes the totals and the balance that the payment
  // methods read, here just the delivery fee. The order stays open whatever it comes to, because
  // it has no payment yet.
  reprice(order);
  _orders.insert(id, order);
  _orderIds.append(id);
  // A device holds one order at a time; this entry replaces the lock it had on another order,
  // which becomes free for other terminals.
  _locks.insert(device, id);
  _changed(order, device);
  return Outcome::of(order);
}

// Locking the order a device already holds succeeds again. Taking another order releases the
// previous one, as the device is the key. The lock is saved so that it survives a restart, but the
// order itself did not change, so `_onChange` is not called.
Outcome OrderBook::lock(const QString& device, const QString& orderId) {
  if (device.isEmpty()) return Outcome::refused(400, QStringLiteral("The request names no terminal (pos_id)"));
  if (!_orders.contains(orderId)) return Outcome::refused(404, QStringLiteral("Order not found"));
  const QString holder = lockedBy(orderId);
  if (!holder.isEmpty() && holder != device) return Outcome::refused(400, kNoPermission);
  _locks.insert(device, orderId);
  QString error;
  if (!_save(&error) && _onSaveFailure) _onSaveFailure(error);
  return Outcome::of(_orders.value(orderId));
}

void OrderBook::unlock(const QString& device) {
  if (_locks.remove(device) == 0) return;
  QString error;
  if (!_save(&error) && _onSaveFailure) _onSaveFailure(error);
}

Outcome OrderBook::locked(const QString& device) const {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(404, kNoLockedOrder);
  return Outcome::of(_orders.value(id));
}

// The common path for edits of the locked order. The callback may alter its copy step by step and
// still refuse at the end, because the copy is stored only after it agrees. An empty result and an
// `ok` outcome both count as agreement. Repricing comes after the edit, so callbacks need not keep
// totals up to date.
Outcome OrderBook::change(const QString& device, const std::function<std::optional<Outcome>(Json& order)>& change) {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json order = _orders.value(id);
  if (std::optional<Outcome> refused = change(order)) {
    if (!refused->ok()) return *refused;
  }
  order["lastModified"] = _s(_now().toUTC().toString(Qt::ISODateWithMs));
  reprice(order);
  _orders.insert(id, order);
  _changed(order, device);
  return Outcome::of(order);
}

// --- lines ------------------------------------------------------------------

const Json* OrderBook::_menuItem(qint64 id) const {
  if (!_store.contains("menuItems")) return nullptr;
  for (const Json& item : _store["menuItems"])
    if (_int(item, "id", -1) == id) return &item;
  return nullptr;
}

Json OrderBook::_taxesOf(const Json& item, const QString& orderType) const {
  Json out = Json::array();
  if (!item.contains("taxes") || !_store.contains("taxes")) return out;
  for (const Json& link : item["taxes"]) {
    const qint64 taxId = _int(link, "taxId", -1);
    for (const Json& tax : _store["taxes"]) {
      // The fallbacks -1 and -2 differ on purpose of the comparison: a link without a tax id does
      // not match a tax without an id. A tax that lacks the enabled flag counts as enabled.
      if (_int(tax, "id", -2) != taxId || !_flag(tax, "isEnabled", true)) continue;
      bool excluded = false;
      // The excluded order types may be listed as plain texts or as objects with a `name`; both
      // forms are compared with the line's order type. An excluded tax is left off the line, so
      // `reprice` does not meet it.
      for (const Json& t : tax.value("excludedOrderTypes", Json::array()))
        if ((t.is_string() && _q(t) == orderType) || (t.is_object() && _q(t.value("name", Json())) == orderType))
          excluded = true;
      if (excluded) continue;
      out.push_back(Json{{"taxID", taxId},
                         {"name", tax.value("name", Json())},
                         {"taxRate", tax.value("rate", 0.0)},
                         {"amount", 0.0},
                         {"inclusiveTax", _flag(tax, "inclusiveTax", false)}});
    }
  }
  return out;
}

Json OrderBook::_newLine(const Json& item, const Json& body, const QString& orderType) const {
  QString category;
  if (_store.contains("menuCategories"))
    for (const Json& c : _store["menuCategories"])
      if (_int(c, "id", -1) == _int(item, "menuCategoryID", -2)) category = _q(c.value("description", c.value("name", Json())));
  // The item's default price is the starting point, and an entry of `priceList` marked as default
  // replaces it; if several are marked, the last one counts. An override is kept in its own field,
  // so the menu price stays readable beside it.
  double price = item.value("defaultPrice", 0.0);
  for (const Json& p : item.value("priceList", Json::array()))
    if (_flag(p, "isDefault", false) && p.contains("price") && p["price"].is_number()) price = p["price"].get<double>();
  const std::optional<double> override = _real(body, "priceOverride");
  const QString name = body.contains("name") && body["name"].is_string() && !_q(body["name"]).isEmpty()
                           ? _q(body["name"])
                           : _q(item.value("description", Json()));
  return Json{{"orderType", _s(orderType)},
              {"menuID", body.value("menuId", Json())},
              {"menuItemID", _int(item, "id", 0)},
              {"menuCategory", category.isEmpty() ? Json() : Json(_s(category))},
              {"quantity", std::max<qint64>(1, _int(body, "quantity", 1))},
              {"splitCount", 0},
              {"weight", _real(body, "weight").value_or(0.0)},
              {"note", nullptr},
              {"breakLine", false},
              {"menuItemName", _s(name)},
              {"displayName", _s(name)},
              {"price", price},
              {"notePrice", 0.0},
              {"priceOverride", override && *override > 0 ? Json(*override) : Json()},
              {"subtotalAmount", 0.0},
              {"taxAmount", 0.0},
              {"totalAmount", 0.0},
              {"addedBy", body.value("staff", Json())},
              {"sendStatus", "new"},
              {"comboDetailsList", Json::array()},
              {"taxList", _taxesOf(item, orderType)},
              {"discountList", Json::array()},
              {"surchargeList", Json::array()},
              {"specialRequestList", Json::array()},
              {"promotionList", Json::array()},
              {"modifierList", Json::array()},
              {"index", _int(body, "index", 0)}};
}

Outcome OrderBook::addItem(const QString& device, const Json& body) {
  if (!body.is_object()) return Outcome::refused(400, QStringLiteral("The line is not a JSON object"));
  const qint64 itemId = _int(body, "itemId", -1);
  const Json* item = _menuItem(itemId);
  if (!item) return Outcome::refused(400, QStringLiteral("Menu item %1 is not on the menu").arg(itemId));
  if (_flag(*item, "isSoldOut", false)) return Outcome::refused(400, QStringLiteral("%1 is sold out").arg(_q((*item)["description"])));
  const qint64 quantity = _int(body, "quantity", 1);
  if (quantity < 1 || quantity > 9999) return Outcome::refused(400, QStringLiteral("A quantity is from 1 to 9999"));
  const qint64 seatNumber = _int(body, "seat", 0);
  if (seatNumber < 0 || seatNumber > 999) return Outcome::refused(400, QStringLiteral("The seat does not read"));
  const Json display = _store.value("posDisplaySetting", Json::object());
  // Grouping needs the store's setting and can be switched off for one request: a true
  // `ignoreGroupProductSetting` in the body gives the item a line of its own.
  const bool group = display.is_object() && _flag(display, "groupSameProduct", false) &&
                     body.value("ignoreGroupProductSetting", Json(false)) != Json(true);
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    Json& seat = _seat(order, seatNumber);
    const std::optional<double> override = _real(body, "priceOverride");
    // A request with a price of its own skips the grouping, since joining it to an existing line
    // would lose that price.
    if (group && !(override && *override > 0)) {
      for (Json& line : seat["detailsList"]) {
        // Only a plain line takes in the next one: one with a variant or combo choices is a
        // choice of its own.
        if (_int(line, "menuItemID", -1) == itemId && _q(line["sendStatus"]) == QLatin1String("new") &&
            _int(line, "quantity", 0) > 0 && line["modifierList"].empty() && line["priceOverride"].is_null() &&
            line["discountList"].empty() && !line.value("variantID", Json()).is_number() &&
            line.value("comboDetailsList", Json::array()).empty()) {
          // Two of an item added to a plain unsent line of three give one line of five, and no new
          // id is taken. The time is renewed because the terminals select a line by it. A line
          // already sent or on hold does not take part, so what the kitchen has seen keeps its
          // quantity.
          line["quantity"] = _int(line, "quantity", 0) + quantity;
          line["lastAddedTime"] = _s(_now().toUTC().toString(Qt::ISODateWithMs));
          return std::nullopt;
        }
      }
    }
    Json line = _newLine(*item, body, _q(order["orderType"]));
    line["id"] = _s(_newId("line"));
    line["addedTime"] = _s(_now().toUTC().toString(Qt::ISODateWithMs));
    // The terminals select the line added last, by this time.
    line["lastAddedTime"] = line["addedTime"];
    seat["detailsList"].push_back(line);
    return std::nullopt;
  });
}

Outcome OrderBook::updateLines(const QString& device, const QString& what, const Json& body) {
  if (!body.is_array()) return Outcome::refused(400, QStringLiteral("The changes are not a JSON array"));
  // One `what` applies to the whole batch, and the batch is kept or dropped as a whole: the first
  // refused entry ends the callback, and with it goes the copy holding the entries already
  // applied.
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    for (const Json& entry : body) {
      if (!entry.is_object()) return Outcome::refused(400, QStringLiteral("A change is not a JSON object"));
      // The quantity of a line's modifier, of a combo choice or of a choice's modifier.
      if (what == QLatin1String("quantities"))
        if (auto part = _setPartQuantity(order, entry)) {
          // The part helpers return an empty result when the entry does not name a modifier or a
          // choice, and the entry is then handled as a change of the line itself. Any result means
          // it was dealt with here, well or badly.
          if (!part->ok()) return part;
          continue;
        }
      if (what == QLatin1String("notes"))
        if (auto part = _setPartNote(order, entry)) {
          if (!part->ok()) return part;
          continue;
        }
      const QString id = _q(entry.value("itemID", Json()));
      Json* line = _findLine(order, id);
      if (!line || _int(*line, "quantity", 0) < 1) return Outcome::refused(400, QStringLiteral("Line %1 is not on the order").arg(id));
      if (what == QLatin1String("quantities")) {
        const qint64 q = _int(entry, "quantity", -1);
        // Zero is refused because taking a line off belongs to `deleteLines`, which also records
        // who did it and why.
        if (q < 1 || q > 9999) return Outcome::refused(400, QStringLiteral("A quantity is from 1 to 9999"));
        (*line)["quantity"] = q;
      } else if (what == QLatin1String("notes")) {
        (*line)["note"] = entry.value("note", Json());
      } else if (what == QLatin1String("prices")) {
        const std::optional<double> price = _real(entry, "price");
        if (!price || *price < 0 || !std::isfinite(*price)) return Outcome::refused(400, QStringLiteral("A price is never negative"));
        (*line)["priceOverride"] = *price;
      } else if (what == QLatin1String("seats")) {
        const qint64 seat = _int(entry, "seat", -1);
        if (seat < 0 || seat > 999) return Outcome::refused(400, QStringLiteral("The seat does not read"));
        // The copy is made before the mark is set, so the line in its new seat is a normal one. It
        // also has to come before `_seat`, which may add a seat and move the elements `line`
        // points to.
        Json moved = *line;
        (*line)["movedAway"] = true;  // dropped below
        _seat(order, seat)["detailsList"].push_back(moved);
      } else if (what == QLatin1String("discounts") || what == QLatin1String("surcharges")) {
        const bool discount = what == QLatin1String("discounts");
        const QString type = _q(entry.value(discount ? "discountType" : "surchargeType", Json()));
        const double value = _real(entry, "value").value_or(0.0);
        if (auto bad = _checkAdjustment(type, value)) return bad;
        Json& list = (*line)[discount ? "discountList" : "surchargeList"];
        // The list is emptied first, so a line has one discount and one surcharge set this way at
        // most, and a value of 0 takes the old one off.
        list = Json::array();
        if (value > 0) {
          const QString name = _q(entry.value(discount ? "name" : "surchargeName", Json()));
          list.push_back(_adjustmentOf(discount, _newId(discount ? "discount" : "surcharge"), name, type, value,
                                       _q(entry.value("staff", Json()))));
        }
      } else if (what == QLatin1String("comps")) {
        // A comped line: a discount of all of it.
        QString name = _q(entry.value("name", Json())).trimmed();
        // The comp is a percent discount of 1.0 in place of the line's other discounts. As a rate
        // it follows the line: if the quantity or a modifier changes later, the discount still
        // covers the whole line.
        if (name.isEmpty()) name = QStringLiteral("Comp Item");
        (*line)["discountList"] = Json::array(
            {_adjustmentOf(true, _newId("discount"), name, QStringLiteral("percent"), 1.0, _q(entry.value("staff", Json())))});
      } else if (what == QLatin1String("ptn")) {
        // A weighed line: its price per unit of weight times the weight.
        const std::optional<double> weight = _real(entry, "ptn");
        // The override is worked out from the line's `price` and not from an earlier override, so
        // weighing again replaces the result instead of multiplying it. At 4.99 per unit, a weight
        // of 0.35 gives 174.65 cents, rounded to 1.75.
        if (!weight || !std::isfinite(*weight) || *weight <= 0 || *weight > 9999)
          return Outcome::refused(400, QStringLiteral("A weight is more than nothing"));
        (*line)["weight"] = *weight;
        (*line)["priceOverride"] = fromCents(std::llround(double(toCents((*line)["price"])) * *weight));
      } else {
        return Outcome::refused(404, QStringLiteral("No line change called %1").arg(what));
      }
    }
    // Lines moved to another seat leave their old place.
    for (Json& seat : order["seatList"]) {
      // The marked originals are removed in one pass after the entries are done, so no line is
      // erased while the loop above still looks lines up. Only the copies, which carry no mark,
      // remain.
      Json kept = Json::array();
      for (Json& line : seat["detailsList"])
        if (!_flag(line, "movedAway", false)) kept.push_back(line);
      seat["detailsList"] = kept;
    }
    return std::nullopt;
  });
}

Outcome OrderBook::deleteLines(const QString& device, const Json& body) {
  if (!body.is_array()) return Outcome::refused(400, QStringLiteral("The lines to delete are not a JSON array"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    for (const Json& entry : body) {
      // A line's modifier or combo choice, or a choice's modifier, comes off its line.
      if (auto part = _deletePart(order, entry)) {
        if (!part->ok()) return part;
        continue;
      }
      const QString id = entry.is_object() ? _q(entry.value("itemID", Json())) : QString();
      Json* line = _findLine(order, id);
      if (!line) return Outcome::refused(400, QStringLiteral("Line %1 is not on the order").arg(id));
      // A line the kitchen has seen stays on the order as deleted; a new one goes.
      (*line)["quantity"] = 0;
      (*line)["deletedBy"] = entry.value("deletedBy", Json());
      (*line)["deletedReason"] = entry.value("deleteReason", Json());
    }
    for (Json& seat : order["seatList"]) {
      // Quantity 0 together with "sent" is the record of a deletion and stays, with the name and
      // reason set above. Lines that are new or on hold go entirely, since the kitchen has not
      // seen them.
      Json kept = Json::array();
      for (Json& line : seat["detailsList"])
        if (_int(line, "quantity", 0) > 0 || _q(line["sendStatus"]) == QLatin1String("sent")) kept.push_back(line);
      seat["detailsList"] = kept;
    }
    return std::nullopt;
  });
}

Outcome OrderBook::replaceLine(const QString& device, const QString& detailId, const Json& body) {
  if (!body.is_object()) return Outcome::refused(400, QStringLiteral("The line is not a JSON object"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    Json* line = _findLine(order, detailId);
    if (!line || _int(*line, "quantity", 0) < 1) return Outcome::refused(400, QStringLiteral("Line %1 is not on the order").arg(detailId));
    // A field missing from the body leaves the line's value alone, for the quantity, the note and
    // the price override alike. A given note is stored as it is, null included, and an override of
    // 0 clears the old one so that the menu price counts again.
    const qint64 quantity = _int(body, "quantity", _int(*line, "quantity", 1));
    if (quantity < 1 || quantity > 9999) return Outcome::refused(400, QStringLiteral("A quantity is from 1 to 9999"));
    (*line)["quantity"] = quantity;
    if (body.contains("note")) (*line)["note"] = body["note"];
    if (const std::optional<double> p = _real(body, "priceOverride")) {
      if (*p < 0) return Outcome::refused(400, QStringLiteral("A price is never negative"));
      (*line)["priceOverride"] = *p > 0 ? Json(*p) : Json();
    }
    // Its variant, modifiers and combo choices as the body names them, from the menu.
    if (const Json* item = _menuItem(_int(*line, "menuItemID", -1)))
      if (auto bad = _applyOptions(*line, *item, body, "variantId")) return bad;
    // A missing or out of range seat leaves the line where it is. This step comes last, so the
    // moved copy already has the new quantity, price and options.
    const qint64 seat = _int(body, "seat", -1);
    if (seat >= 0 && seat <= 999) {
      Json moved = *line;
      // The seat that holds the line is recognised by the line's address. A line already on the
      // wanted seat stays in its place in the list instead of moving to the end.
      bool elsewhere = true;
      for (Json& s : order["seatList"])
        for (Json& l : s["detailsList"])
          if (&l == line && _int(s, "seat", -1) == seat) elsewhere = false;
      if (elsewhere) {
        (*line)["movedAway"] = true;
        _seat(order, seat)["detailsList"].push_back(moved);
        for (Json& s : order["seatList"]) {
          Json kept = Json::array();
          for (Json& l : s["detailsList"])
            if (!_flag(l, "movedAway", false)) kept.push_back(l);
          s["detailsList"] = kept;
        }
      }
    }
    return std::nullopt;
  });
}

// Without a list of ids the whole order is sent; with one, just the lines it names. Lines on hold
// are sent as well, because anything not yet "sent" qualifies. A line already sent keeps its first
// send time, so repeating the call does no harm.
Outcome OrderBook::send(const QString& device, const std::optional<QStringList>& detailIds) {
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    // A paid order still sends what the kitchen has not seen (the payment page does so after
    // a payment); a voided one sends nothing.
    if (_q(order["orderStatus"]) == QLatin1String("void"))
      return Outcome::refused(400, QStringLiteral("The order is void and cannot change"));
    // Read once, so that the lines of one send share the same time.
    const std::string now = _s(_now().toUTC().toString(Qt::ISODateWithMs));
    _eachLine(order, [&](Json& line, Json&) {
      if (detailIds && !detailIds->contains(_q(line["id"]))) return;
      if (_q(line["sendStatus"]) == QLatin1String("sent")) return;
      line["sendStatus"] = "sent";
      line["sendTime"] = now;
    });
    return std::nullopt;
  });
}

// --- the whole order ----------------------------------------------------------

Outcome OrderBook::setDiscount(const QString& device, const QString& name, const QString& type, double value,
                               const QString& staff) {
  return _setOrderAdjustment(device, true, name, type, value, staff);
}

Outcome OrderBook::setSurcharge(const QString& device, const QString& name, const QString& type, double value,
                                const QString& staff) {
  return _setOrderAdjustment(device, false, name, type, value, staff);
}

// The order's one discount (or surcharge): a new one replaces the last, 0 takes it off.
Outcome OrderBook::_setOrderAdjustment(const QString& device, bool discount, const QString& name, const QString& type,
                                       double value, const QString& staff) {
  // The value is tested before `change`, so a bad one is refused without looking at the lock or
  // the order.
  if (auto bad = _checkAdjustment(type, value)) return *bad;
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    Json& list = order[discount ? "discountList" : "surchargeList"];
    list = Json::array();
    if (value > 0) list.push_back(_adjustmentOf(discount, _newId(discount ? "discount" : "surcharge"), name, type, value, staff));
    return std::nullopt;
  });
}

Outcome OrderBook::payCash(const QString& device, double handed) {
  if (!std::isfinite(handed) || handed <= 0) return Outcome::refused(400, QStringLiteral("A cash payment is more than nothing"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    // This is the balance of the last repricing. With 18.40 due and 20.00 handed over, 18.40 is
    // recorded as paid and 1.60 as change. With 10.00 handed over, 10.00 is paid, the change is 0
    // and the order stays open with 8.40 due.
    const qint64 balance = toCents(order["balanceAmount"]);
    if (balance <= 0) return Outcome::refused(400, QStringLiteral("The order has no balance to pay"));
    const qint64 given = std::llround(handed * 100.0);
    const qint64 paid = std::min(given, balance);
    // The payment holds what was kept and not what was handed over, so `reprice` does not count
    // the change as paid. It also turns the order to paid once the balance is covered.
    order["paymentList"].push_back(Json{{"id", _s(_newId("payment"))},
                                        {"paymentTime", _s(_now().toUTC().toString(Qt::ISODateWithMs))},
                                        {"paymentType", "cash"},
                                        {"orderAmount", fromCents(balance)},
                                        {"paidAmount", fromCents(paid)},
                                        {"tipsAmount", 0.0}});
    order["changeAmount"] = fromCents(given - paid);
    return std::nullopt;
  });
}

Outcome OrderBook::payCard(const QString& device, const Json& t, bool* alreadyHeld) {
  if (alreadyHeld) *alreadyHeld = false;
  if (!t.is_object()) return Outcome::refused(400, QStringLiteral("The card payment is not a JSON object"));
  // The same approval sent again (an answer lost on its way back) finds it on the order this
  // terminal holds: that order as it is. A terminal names its sales by the order (two cards on
  // one order share the reference), so an approval is the same only with the same reference,
  // the same amounts and the same transaction number (where the terminal gave one); and only on
  // this order, since a reference another order holds names another sale.
  const QString reference = _q(t.value("POSReferenceNumber", Json("")));
  const QString transaction = _q(t.value("transactionNumber", Json("")));
  const auto sameApproval = [&](const Json& p) {
    return !reference.isEmpty() && _q(p.value("posReferenceNumber", Json(""))) == reference &&
           toCents(p.value("paidAmount", Json(0.0))) == toCents(t.value("totalAmount", Json(0.0))) &&
           toCents(p.value("tipsAmount", Json(0.0))) == toCents(t.value("tipAmount", Json(0.0))) &&
           _q(p.value("transactionNumber", Json(""))) == transaction;
  };
  // This search comes before the test for an open order, because the first arrival of the approval
  // may have turned the order to paid. The repeat is then answered with that order instead of a
  // refusal, and no second payment is added. An approval without a reference is not matched.
  if (const auto found = std::as_const(_orders).constFind(_locks.value(device)); found != _orders.cend())
    for (const Json& p : found->value("paymentList", Json::array()))
      if (sameApproval(p)) {
        if (alreadyHeld) *alreadyHeld = true;
        return Outcome::of(*found);
      }
  const std::optional<double> total = _real(t, "totalAmount");
  if (!total || !std::isfinite(*total) || *total <= 0) return Outcome::refused(400, QStringLiteral("The card payment has no amount"));
  const qint64 tip = std::max<qint64>(0, toCents(t.value("tipAmount", Json(0.0))));
  // Without a sale amount the sale is the total less the tip: a total of 23.00 with a tip of 3.00
  // is a sale of 20.00. A negative tip counts as 0.
  const qint64 sale = t.contains("saleAmount") && t["saleAmount"].is_number() ? toCents(t["saleAmount"])
                                                                               : std::llround(*total * 100.0) - tip;
  if (sale <= 0) return Outcome::refused(400, QStringLiteral("The card payment has no amount"));
  // The card's surcharge is in the sale: what pays the order is the sale less it, and the
  // surcharge is added to what the order comes to.
  const Json feeField = t.value("creditCardSurchargeCharge", Json(0.0));
  // Kept between 0 and the sale, so that the part paying the order, the sale less this fee, cannot
  // turn negative or exceed the sale. For a sale of 10.30 with a fee of 0.30, 10.00 goes against
  // the balance.
  const qint64 cardFee = std::clamp<qint64>(feeField.is_number() ? toCents(feeField) : 0, 0, sale);
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    const qint64 balance = toCents(order["balanceAmount"]);
    if (balance <= 0) return Outcome::refused(400, QStringLiteral("The order has no balance to pay"));
    // The fee is left out of the comparison because the balance does not hold it yet; `reprice`
    // adds it to what is due once the payment is on the order. The tip is not compared either, as
    // it raises the amount due and the amount paid alike.
    if (sale - cardFee > balance) return Outcome::refused(400, QStringLiteral("The card payment is more than the balance"));
    // `paidAmount` includes the tip, and `saleAmount` includes the card's fee. `reprice` and
    // `setCardTip` rely on both, so the parts have to change together.
    order["paymentList"].push_back(Json{{"id", _s(_newId("payment"))},
                                        {"paymentTime", _s(_now().toUTC().toString(Qt::ISODateWithMs))},
                                        {"paymentType", "credit"},
                                        {"orderAmount", fromCents(balance)},
                                        {"paidAmount", fromCents(sale + tip)},
                                        {"saleAmount", fromCents(sale)},
                                        {"tipsAmount", fromCents(tip)},
                                        {"ccSurchargeAmount", fromCents(cardFee)},
                                        {"cardNumber", t.value("cardNum", Json(""))},
                                        {"posReferenceNumber", t.value("POSReferenceNumber", Json(""))},
                                        {"transactionNumber", _s(transaction)}});
    return std::nullopt;
  });
}

// Finds the order by its id and does not go through `change`, so a tip can be set after the order
// has turned to paid and without this terminal holding it.
Outcome OrderBook::setCardTip(const QString& orderId, const QString& reference, double tip, const QString& device) {
  if (!_orders.contains(orderId)) return Outcome::refused(404, QStringLiteral("Order not found"));
  if (reference.isEmpty() || !std::isfinite(tip) || tip < 0) return Outcome::refused(400, QStringLiteral("The tip does not read"));
  Json order = _orders.value(orderId);
  Json* payment = nullptr;
  for (Json& p : order["paymentList"])
    if (_q(p.value("posReferenceNumber", Json(""))) == reference) payment = &p;
  if (!payment) return Outcome::refused(404, QStringLiteral("The order has no card payment %1").arg(reference));
  // The card paid its sale and the tip as it now stands.
  const qint64 cents = std::llround(tip * 100.0);
  // The new tip replaces the old one. A sale of 20.00 with a tip of 3.00 has 23.00 paid; a tip of
  // 5.00 makes it 25.00, not 28.00. A payment without `saleAmount` gets it from the paid amount
  // less its former tip.
  const qint64 sale = payment->contains("saleAmount")
                          ? toCents((*payment)["saleAmount"])
                          : toCents((*payment)["paidAmount"]) - toCents(payment->value("tipsAmount", Json(0.0)));
  (*payment)["saleAmount"] = fromCents(sale);
  (*payment)["paidAmount"] = fromCents(sale + cents);
  (*payment)["tipsAmount"] = fromCents(cents);
  order["lastModified"] = _s(_now().toUTC().toString(Qt::ISODateWithMs));
  reprice(order);
  _orders.insert(orderId, order);
  _changed(order, device);
  return Outcome::of(order);
}

Outcome OrderBook::countPrint(const QString& orderId, const QString& device) {
  if (orderId.isEmpty() || !_orders.contains(orderId)) return Outcome::refused(404, QStringLiteral("Order not found"));
  Json order = _orders.value(orderId);
  // Counting a print changes no content, so the order is neither repriced nor given a new
  // `lastModified`. It is still saved and announced, so other terminals see the count.
  order["printCount"] = _int(order, "printCount", 0) + 1;
  _orders.insert(orderId, order);
  _changed(order, device);
  return Outcome::of(order);
}

// Lines already sent stay as they are. Since `addItem` adds to "new" lines only, the same item
// ordered after a hold starts a fresh line that waits for its own send.
Outcome OrderBook::hold(const QString& device) {
  // The lines not yet sent wait ("hold") until a send; the order stays with this terminal.
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    _eachLine(order, [&](Json& line, Json&) {
      if (_q(line["sendStatus"]) == QLatin1String("new")) line["sendStatus"] = "hold";
    });
    return std::nullopt;
  });
}

Outcome OrderBook::voidOrder(const QString& device, const QString& orderId, const QString& by,
                             const QString& authorizedBy, const QString& reason) {
  // An empty id means the order this device holds. Another order may be voided too, as long as no
  // other device holds it.
  const QString id = orderId.isEmpty() ? _locks.value(device) : orderId;
  if (!_orders.contains(id)) return Outcome::refused(404, QStringLiteral("Order not found"));
  const QString holder = lockedBy(id);
  if (!holder.isEmpty() && holder != device) return Outcome::refused(400, kNoPermission);
  Json order = _orders.value(id);
  if (_q(order["orderStatus"]) != QLatin1String("open"))
    return Outcome::refused(400, QStringLiteral("The order is %1 and cannot be voided").arg(_q(order["orderStatus"])));
  // Entries that paid nothing do not stand in the way; one with a positive amount does, since its
  // money would otherwise belong to a void order.
  for (const Json& p : order["paymentList"])
    if (toCents(p.value("paidAmount", Json(0))) > 0)
      return Outcome::refused(400, QStringLiteral("The order has payments; refund them before it is voided"));
  order["orderStatus"] = "void";
  order["voidedByName"] = _s(by);
  order["authorizedVoidName"] = _s(authorizedBy.isEmpty() ? by : authorizedBy);
  order["voidReason"] = _s(reason);
  order["lastModified"] = _s(_now().toUTC().toString(Qt::ISODateWithMs));
  _orders.insert(id, order);
  // After the test above the holder is this device or nobody, so no other terminal loses its lock.
  // The order is not repriced, and its amounts stay as they stood before the void.
  _locks.remove(holder);
  _changed(order, device);
  return Outcome::of(order);
}

// The first check carries the original's id and so replaces it, which leaves the terminal's lock
// on it valid; the others are appended to the list of ids. The checks are stored before the single
// save, so the file does not hold half a split. The list must not be empty, as its first element
// is announced.
Outcome OrderBook::_keepChecks(Json& checks, const QString& device) {
  for (Json& check : checks) {
    const QString cid = _q(check["id"]);
    if (!_orders.contains(cid)) _orderIds.append(cid);
    _orders.insert(cid, check);
  }
  _changed(checks[0], device);
  return Outcome::of(checks);
}

Outcome OrderBook::splitEvenly(const QString& device, qint64 count) {
  if (count < 2 || count > 50) return Outcome::refused(400, QStringLiteral("An order splits into 2 to 50 checks"));
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json original = _orders.value(id);
  if (auto closed = _mustBeOpen(original)) return *closed;
  if (!original["paymentList"].empty()) return Outcome::refused(400, QStringLiteral("A paid order is not split"));
  Json checks = Json::array();
  for (qint64 n = 0; n < count; ++n) {
    Json check = original;
    // The first check keeps the id and number of the original. The others take the next sequence
    // number, used for two fields, which is why it is raised only in the second of them.
    if (n > 0) {
      check["id"] = _s(_newId("order"));
      check["sequenceNumber"] = _nextSequence;
      check["orderNumber"] = std::to_string(_nextSequence++);
    }
    _joinGroup(check, original);
    check["orderGroupSequenceNumber"] = n + 1;
    // Each check carries every line at 1/count of its value.
    _eachLine(check, [&](Json& line, Json&) {
      // The line keeps its full quantity and price, and `reprice` shares out the sums: 10.00 by
      // three gives 3.34, 3.33 and 3.33. `splitOf` is set before the id changes, so the pieces of
      // "line-4", named "line-4", "line-4-2" and "line-4-3", lead back to it when checks are
      // combined. A piece split earlier keeps its first origin.
      line["splitCount"] = count;
      line["splitRatio"] = 1.0 / double(count);
      if (!line.contains("splitOf")) line["splitOf"] = line["id"];
      if (n > 0) line["id"] = _s(_q(line["id"]) + QStringLiteral("-%1").arg(n + 1));
    });
    reprice(check);
    checks.push_back(check);
  }
  return _keepChecks(checks, device);
}

Outcome OrderBook::splitByAmounts(const QString& device, const QList<qint64>& cents) {
  const qint64 count = qint64(cents.size());
  if (count < 2 || count > 50) return Outcome::refused(400, QStringLiteral("An order splits into 2 to 50 checks"));
  for (const qint64 c : cents)
    if (c <= 0) return Outcome::refused(400, QStringLiteral("Every check of a split is more than nothing"));
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json original = _orders.value(id);
  if (auto closed = _mustBeOpen(original)) return *closed;
  if (!original["paymentList"].empty()) return Outcome::refused(400, QStringLiteral("A paid order is not split"));
  qint64 sum = 0;
  for (const qint64 c : cents) sum += c;
  // Compared in whole cents, so there is no rounding to argue about: an order of 10.00 splits into
  // 600 and 400, but not into 600 and 399. This also makes `sum` positive, as each amount was
  // tested above.
  if (sum != toCents(original["balanceAmount"]))
    return Outcome::refused(400, QStringLiteral("The checks come to %1, the order to %2")
                                     .arg(_q(fromCents(sum)), _q(original["balanceAmount"])));
  Json shares = Json::array();
  for (const qint64 c : cents) shares.push_back(c);
  Json checks = Json::array();
  for (qint64 n = 0; n < count; ++n) {
    Json check = original;
    if (n > 0) {
      check["id"] = _s(_newId("order"));
      check["sequenceNumber"] = _nextSequence;
      check["orderNumber"] = std::to_string(_nextSequence++);
    }
    _joinGroup(check, original);
    check["orderGroupSequenceNumber"] = n + 1;
    check["isCustom"] = true;
    // Each check carries the amounts of the whole group, because `reprice` needs them to work out
    // its share and, on the first check, what the others leave over. A check finds its own amount
    // by its place in the group.
    check["splitAmounts"] = shares;
    // Each check carries every line, at its amount's part of the order.
    _eachLine(check, [&](Json& line, Json&) {
      line["splitCount"] = count;
      // For 600 of 1000 cents this is 0.6. `reprice` does not read it; it calculates from the
      // whole cents in `splitAmounts`, so no error of a fraction gets into the sums.
      line["splitRatio"] = double(cents[n]) / double(sum);
      if (!line.contains("splitOf")) line["splitOf"] = line["id"];
      if (n > 0) line["id"] = _s(_q(line["id"]) + QStringLiteral("-%1").arg(n + 1));
    });
    reprice(check);
    checks.push_back(check);
  }
  return _keepChecks(checks, device);
}

Outcome OrderBook::splitBySeat(const QString& device) {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json original = _orders.value(id);
  if (auto closed = _mustBeOpen(original)) return *closed;
  if (!original["paymentList"].empty()) return Outcome::refused(400, QStringLiteral("A paid order is not split"));
  // A seat counts if it has a line of quantity 1 or more. A seat with deleted lines alone would
  // make a check with nothing to pay.
  Json seats = Json::array();
  for (const Json& seat : original["seatList"]) {
    bool live = false;
    for (const Json& line : seat["detailsList"])
      if (_int(line, "quantity", 0) > 0) live = true;
    if (live) seats.push_back(seat);
  }
  if (seats.size() < 2) return Outcome::refused(400, QStringLiteral("Only an order with lines on two seats or more splits by seat"));
  Json checks = Json::array();
  for (std::size_t n = 0; n < seats.size(); ++n) {
    Json check = original;
    if (n > 0) {
      check["id"] = _s(_newId("order"));
      check["sequenceNumber"] = _nextSequence;
      check["orderNumber"] = std::to_string(_nextSequence++);
    }
    // Each check holds its seat's lines whole, without a split count, so they are priced in full
    // and there is no remainder to share out.
    check["seatList"] = Json::array({seats[n]});
    _joinGroup(check, original);
    check["orderGroupSequenceNumber"] = qint64(n + 1);
    // The order's own adjustments stay with the first check.
    if (n > 0) {
      check["discountList"] = Json::array();
      check["surchargeList"] = Json::array();
      check["deliveryFee"] = 0.0;
      check["orderTips"] = 0.0;
    }
    reprice(check);
    checks.push_back(check);
  }
  return _keepChecks(checks, device);
}

// --- moves between orders ------------------------------------------------------

void OrderBook::_keep(QList<Json> changed, const QString& device) {
  // The orders of a move are repriced and stored before the one save, so the file does not hold a
  // line on both orders or on neither. Listeners are called after that, so one that looks up the
  // other order sees the finished move. The list is a copy: callers wanting the new totals read
  // the order from `_orders` again.
  const std::string now = _s(_now().toUTC().toString(Qt::ISODateWithMs));
  for (Json& order : changed) {
    order["lastModified"] = now;
    reprice(order);
    const QString id = _q(order["id"]);
    if (!_orders.contains(id)) _orderIds.append(id);
    _orders.insert(id, order);
  }
  QString error;
  if (!_save(&error) && _onSaveFailure) _onSaveFailure(error);
  if (_onChange)
    for (const Json& order : changed) _onChange(order, device);
}

// For orders the device does not hold itself: it must exist, be open, and not be locked by another
// terminal. An order nobody holds may be touched.
std::optional<Outcome> OrderBook::_mayTouch(const QString& device, const QString& id) const {
  if (!_orders.contains(id)) return Outcome::refused(404, QStringLiteral("Order %1 not found").arg(id));
  const QString holder = lockedBy(id);
  if (!holder.isEmpty() && holder != device) return Outcome::refused(400, kNoPermission);
  return _mustBeOpen(_orders.value(id));
}

void OrderBook::_retype(Json& line, const QString& orderType) const {
  // A line that already has this type keeps its taxes untouched. An item that is no longer on the
  // menu keeps its old tax list, as there is nothing to build a new one from. New entries have an
  // amount of 0 until the order is repriced.
  if (_q(line.value("orderType", Json())) == orderType) return;
  line["orderType"] = _s(orderType);
  // Taxes that leave out some order types follow the order the line now belongs to.
  if (const Json* item = _menuItem(_int(line, "menuItemID", -1))) line["taxList"] = _taxesOf(*item, orderType);
}

Json& OrderBook::_seatOf(Json& order, qint64 number) { return _seat(order, number); }

void OrderBook::seatGuests(Json& order, qint64 guests) {
  order["numOfGuest"] = guests;
  if (!order.contains("seatList") || !order["seatList"].is_array()) order["seatList"] = Json::array();
  // Seats above the number of guests go only if they have no lines. With seats 0 to 4, a line on
  // seat 4 and two guests, seat 3 goes and 0, 1, 2 and 4 stay. The loop below then adds what is
  // missing from 0 up to the number of guests.
  Json kept = Json::array();
  for (Json& seat : order["seatList"])
    if (_int(seat, "seat", 0) <= guests || !seat.value("detailsList", Json::array()).empty()) kept.push_back(std::move(seat));
  order["seatList"] = std::move(kept);
  for (qint64 n = 0; n <= guests; ++n) _seat(order, n);
}

std::optional<Outcome> OrderBook::_openOrRefused(const Json& order) { return _mustBeOpen(order); }

Outcome OrderBook::transferLines(const QString& device, const QString& otherId, const QStringList& away,
                                 const QStringList& back, bool toBarTab) {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  if (auto closed = _mustBeOpen(_orders.value(id))) return *closed;
  // Both orders are edited as separate copies, so moving lines to their own order would leave two
  // versions of it, with one overwriting the other.
  if (otherId.isEmpty() || otherId == id)
    return Outcome::refused(400, QStringLiteral("Lines move to another order than their own"));
  if (auto refused = _mayTouch(device, otherId)) return *refused;
  Json mine = _orders.value(id), other = _orders.value(otherId);
  if (toBarTab && _q(other["orderType"]) != QLatin1String("bar"))
    return Outcome::refused(400, QStringLiteral("Order %1 is not a bar tab").arg(_q(other["orderNumber"])));
  // A line keeps its seat number on the other order, where the seat is made if needed, and takes
  // over that order's type and taxes. Deleted lines cannot be moved, because `_takeLine` does not
  // find them.
  const auto move = [&](Json& from, Json& to, const QStringList& ids) -> std::optional<Outcome> {
    for (const QString& lineId : ids) {
      std::optional<std::pair<Json, qint64>> taken = _takeLine(from, lineId);
      if (!taken) return Outcome::refused(400, QStringLiteral("Line %1 is not on order %2").arg(lineId, _q(from["orderNumber"])));
      _retype(taken->first, _q(to["orderType"]));
      _seat(to, taken->second)["detailsList"].push_back(taken->first);
    }
    return std::nullopt;
  };
  // Nothing is kept unless every line is where the terminal saw it.
  if (auto bad = move(mine, other, away)) return *bad;
  if (auto bad = move(other, mine, back)) return *bad;
  _keep({mine, other}, device);
  return Outcome::of(_orders.value(id));
}

Outcome OrderBook::combine(const QString& device, const QStringList& orderIds, const QString& by,
                           const QString& authorizedBy) {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json main = _orders.value(id);
  if (auto closed = _mustBeOpen(main)) return *closed;
  QStringList others;
  // The order itself and repeated ids are left out, since an order taken in twice would bring its
  // lines and fees twice.
  for (const QString& other : orderIds)
    if (other != id && !others.contains(other)) others.append(other);
  if (others.isEmpty()) return Outcome::refused(400, QStringLiteral("No other order to combine"));
  QList<Json> changed;
  // The orders are checked before any copy is altered: each must be open, free of other terminals'
  // locks and without payments.
  for (const QString& other : others) {
    if (auto refused = _mayTouch(device, other)) return *refused;
    const Json& o = _orders[other];
    for (const Json& p : o["paymentList"])
      if (toCents(p.value("paidAmount", Json(0))) > 0)
        return Outcome::refused(400, QStringLiteral("Order %1 has payments and is not combined").arg(_q(o["orderNumber"])));
  }
  for (const Json& p : main["paymentList"])
    if (toCents(p.value("paidAmount", Json(0))) > 0)
      return Outcome::refused(400, QStringLiteral("Order %1 has payments and is not combined").arg(_q(main["orderNumber"])));
  // Lines of an even split are priced through the order they are on. Before they meet other lines,
  // each gets a share of its own, so that a third of a line is still a third on the combined
  // order.
  _shareByLine(main);
  QStringList numbers, tables;
  if (main.contains("combinedOrders") && main["combinedOrders"].is_string()) numbers.append(_q(main["combinedOrders"]));
  for (const QString& other : others) {
    Json o = _orders.value(other);
    _shareByLine(o);
    // Deleted lines move too, which keeps their record on the order that goes on. Each line goes
    // to the seat of the same number and takes the main order's type.
    for (Json& seat : o["seatList"])
      for (Json& line : seat["detailsList"]) {
        _retype(line, _q(main["orderType"]));
        _seat(main, _int(seat, "seat", 0))["detailsList"].push_back(line);
      }
    numbers.append(_q(o["orderNumber"]));
    const QString table = _q(o.value("tableName", Json()));
    if (!table.isEmpty() && table != _q(main.value("tableName", Json())) && !tables.contains(table)) tables.append(table);
    // What the order carried beside its lines goes with them.
    main["deliveryFee"] = fromCents(toCents(main.value("deliveryFee", Json(0.0))) + toCents(o.value("deliveryFee", Json(0.0))));
    main["orderTips"] = fromCents(toCents(main.value("orderTips", Json(0.0))) + toCents(o.value("orderTips", Json(0.0))));
    // Emptied after being added above, so the fee and the tips count once. The order remains as an
    // empty record with the status "combined" and the id of the order it went into, and
    // `onTheFloor` no longer counts it.
    o["deliveryFee"] = 0.0;
    o["orderTips"] = 0.0;
    o["seatList"] = Json::array();
    o["orderStatus"] = "combined";
    o["combinedInto"] = _s(id);
    o["combinedBy"] = _s(by);
    o["authorizedCombineName"] = _s(authorizedBy.isEmpty() ? by : authorizedBy);
    changed.append(o);
  }
  // Has to wait until the lines of the other orders are in, because pieces of one line may come
  // from several checks.
  _mergePieces(main);
  main["combinedOrders"] = _s(numbers.join(QStringLiteral(", ")));
  if (!tables.isEmpty()) {
    // The tables of earlier combines are read back from the joined text, so combining again adds
    // to them without naming a table twice.
    QStringList all = _q(main.value("combinedTables", Json())).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    for (const QString& t : tables)
      if (!all.contains(t)) all.append(t);
    main["combinedTables"] = _s(all.join(QStringLiteral(", ")));
  }
  // A split whose checks are all back in one order is no longer a group.
  const QString group = _q(main.value("orderGroupID", Json()));
  if (!group.isEmpty()) {
    // Looks for another order of the group that is neither part of this combine nor combined
    // before. The others of this combine are left out by id, since their stored versions still say
    // "open" until `_keep` runs.
    bool alone = true;
    for (const Json& o : _orders)
      if (_q(o["id"]) != id && !others.contains(_q(o["id"])) && _q(o.value("orderGroupID", Json())) == group &&
          _q(o["orderStatus"]) != QLatin1String("combined"))
        alone = false;
    if (alone) {
      main.erase("orderGroupID");
      main.erase("orderGroupParent");
      main.erase("orderGroupSequenceNumber");
    }
  }
  changed.prepend(main);
  _keep(changed, device);
  return Outcome::of(_orders.value(id));
}

Outcome OrderBook::splitByItem(const QString& device, const Json& checks) {
  if (!checks.is_array()) return Outcome::refused(400, QStringLiteral("The checks are not a JSON array"));
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json original = _orders.value(id);
  if (auto closed = _mustBeOpen(original)) return *closed;
  if (!original["paymentList"].empty()) return Outcome::refused(400, QStringLiteral("A paid order is not split"));
  // Turns the line shares of an even split into shares of their own first, so that the lines can
  // go to different checks and keep their worth.
  _shareByLine(original);

  // What each check asks for, line by line: whole pieces and shares (by how many share them).
  struct Ask {
    qint64 whole = 0;
    QList<qint64> shares;
  };
  QList<QHash<QString, Ask>> asks;
  QStringList named;  // the lines in the order the checks name them
  QHash<QString, qint64> wholeAsked;
  QHash<QString, QHash<qint64, qint64>> sharesAsked;  // line -> by how many -> shares asked
  for (const Json& check : checks) {
    if (!check.is_array()) return Outcome::refused(400, QStringLiteral("A check is not a JSON array"));
    // Empty checks are passed over and get no order number.
    if (check.empty()) continue;
    QHash<QString, Ask> ask;
    for (const Json& piece : check) {
      const QString lineId = piece.is_object() ? _q(piece.value("id", Json())) : QString();
      const Json* line = _findLine(original, lineId);
      if (!line || _int(*line, "quantity", 0) < 1)
        return Outcome::refused(400, QStringLiteral("Line %1 is not on the order").arg(lineId));
      // A missing value, 0 and 1 mean a whole piece; 2 or more means one share of a piece divided
      // by that number. Each entry stands for one unit or one share, so two whole pieces of a line
      // are named twice.
      const qint64 splits = _int(piece, "splits", 1);
      if (splits < 0 || splits > 50) return Outcome::refused(400, QStringLiteral("A piece is shared by 1 to 50 checks"));
      if (splits >= 2) {
        ask[lineId].shares.append(splits);
        ++sharesAsked[lineId][splits];
      } else {
        ++ask[lineId].whole;
        ++wholeAsked[lineId];
      }
      if (!named.contains(lineId)) named.append(lineId);
    }
    asks.append(ask);
  }
  // Pieces of a line: each of an unshared line's quantity; a line that checks share already
  // is one piece. Shares by the same number make one piece between them.
  for (const QString& lineId : named) {
    const Json& line = *_findLine(original, lineId);
    // Shares are rounded up to full pieces: three halves need (3 + 1) / 2 = 2 pieces. A line of
    // quantity 3 can therefore give one whole piece and three halves, but not two whole pieces and
    // three halves. A line that is itself a share holds one piece, whatever its quantity.
    qint64 pieces = wholeAsked.value(lineId);
    for (auto it = sharesAsked[lineId].cbegin(); it != sharesAsked[lineId].cend(); ++it)
      pieces += (it.value() + it.key() - 1) / it.key();
    const qint64 holds = _int(line, "splitCount", 0) >= 2 ? 1 : _int(line, "quantity", 0);
    if (pieces > holds) return Outcome::refused(400, QStringLiteral("Line %1 is given out more than it holds").arg(lineId));
  }

  // Pieces of a line: a piece of an unshared line is one of its quantity; a shared line is one
  // piece, shared again.
  QHash<QString, QHash<qint64, qint64>> sharesMade;  // line -> by how many -> shares made
  QSet<QString> adjustmentsGiven;
  // Makes one piece of a line and counts what has been given out, so the order of the calls
  // matters: it decides which share takes the remainder and which piece keeps the fixed
  // adjustments.
  const auto piece = [&](const QString& lineId, qint64 quantity, qint64 splits) {
    Json line = *_findLine(original, lineId);
    if (!line.contains("splitOf")) line["splitOf"] = _s(lineId);
    line.erase("splitRatio");
    const qint64 before = _int(line, "splitCount", 0);
    if (splits >= 2) {
      const qint64 made = sharesMade[lineId][splits]++;
      // With halves, shares 0 and 2 begin a new piece and take its remainder, while 1 and 3
      // complete it. A line without an index counts as a first share, so its first new share gets
      // index 1.
      const bool firstShare = made % splits == 0;
      const qint64 beforeIndex = _int(line, "splitIndex", 1);
      // Sharing a share multiplies: a half divided by three has a `splitCount` of 6. `reprice`
      // divides the full price of the line by it.
      line["splitCount"] = (before >= 2 ? before : 1) * splits;
      line["splitIndex"] = beforeIndex == 1 && firstShare ? 1 : 2;
      line["quantity"] = 1;
    } else {
      line["quantity"] = quantity;
    }
    // An amount off or on the line goes with its first piece only; rates go with every piece.
    for (const char* list : {"discountList", "surchargeList"}) {
      // The first piece made takes the line's fixed amounts. Without this a discount of 2.00 would
      // come off once for each piece; a rate may stay on each, as it applies to that piece's own
      // worth.
      Json kept = Json::array();
      for (const Json& entry : line[list])
        if (entry.value("rate", Json()).is_number() || !adjustmentsGiven.contains(lineId)) kept.push_back(entry);
      line[list] = kept;
    }
    adjustmentsGiven.insert(lineId);
    return line;
  };
  // The check is passed by value, so the original stays complete for the lookups that follow. The
  // seats remain as empty lists, and the order's other fields are copied along.
  const auto emptied = [](Json check) {
    for (Json& seat : check["seatList"]) seat["detailsList"] = Json::array();
    return check;
  };
  // Seats stay as they were on every check; lines not given keep the order's own place.
  QList<Json> made;
  for (const QHash<QString, Ask>& ask : asks) {
    Json check = emptied(original);
    // Goes through `named` and not through the hash, whose order is not fixed, so that the lines
    // come out in the order the checks named them.
    for (const QString& lineId : named) {
      if (!ask.contains(lineId)) continue;
      qint64 seatNumber = 0;
      for (const Json& seat : original["seatList"])
        for (const Json& l : seat["detailsList"])
          if (_q(l.value("id", Json())) == lineId) seatNumber = _int(seat, "seat", 0);
      Json& lines = _seat(check, seatNumber)["detailsList"];
      const Ask a = ask.value(lineId);
      const qint64 unitsWhole = _int(*_findLine(original, lineId), "splitCount", 0) >= 2 ? 1 : 0;
      if (a.whole > 0) {
        // A shared line given whole to one check is that share as it stands.
        Json line = unitsWhole ? *_findLine(original, lineId) : piece(lineId, a.whole, 1);
        // This line did not go through `piece`, so it is noted here that its fixed adjustments
        // have been given away.
        if (unitsWhole) adjustmentsGiven.insert(lineId);
        lines.push_back(line);
      }
      for (qint64 splits : a.shares) lines.push_back(piece(lineId, 1, splits));
    }
    made.append(check);
  }
  // What no check was given stays on the order: whole pieces, and the shares not handed out.
  Json rest = emptied(original);
  bool anyRest = false;
  for (const Json& seat : original["seatList"]) {
    for (const Json& line : seat["detailsList"]) {
      const QString lineId = _q(line.value("id", Json()));
      if (_int(line, "quantity", 0) < 1) {
        _seat(rest, _int(seat, "seat", 0))["detailsList"].push_back(line);  // deleted lines keep their record
        continue;
      }
      if (!named.contains(lineId)) {
        _seat(rest, _int(seat, "seat", 0))["detailsList"].push_back(line);
        anyRest = true;
        continue;
      }
      // Whole pieces nobody took.
      qint64 sharedPieces = 0;
      for (auto it = sharesMade[lineId].cbegin(); it != sharesMade[lineId].cend(); ++it)
        sharedPieces += (it.value() + it.key() - 1) / it.key();
      const bool isShare = _int(line, "splitCount", 0) >= 2;
      // With a quantity of 5, one whole piece and three halves given out, the halves take up two
      // pieces and 5 - 1 - 2 = 2 whole pieces stay. A line that is already a share has no whole
      // pieces left over.
      const qint64 left = isShare ? 0 : _int(line, "quantity", 0) - wholeAsked.value(lineId) - sharedPieces;
      if (left > 0) {
        _seat(rest, _int(seat, "seat", 0))["detailsList"].push_back(piece(lineId, left, 1));
        anyRest = true;
      }
      // Shares of a piece that not every sharing check took stay here.
      for (auto it = sharesMade[lineId].cbegin(); it != sharesMade[lineId].cend(); ++it) {
        // For three halves this is (2 - 3 % 2) % 2 = 1, so the missing half stays on the order;
        // the outer remainder turns a complete piece into 0 instead of 2. The number is fixed
        // before the loop because `piece` raises the count it is derived from.
        const qint64 missing = (it.key() - it.value() % it.key()) % it.key();
        for (qint64 n = 0; n < missing; ++n) {
          _seat(rest, _int(seat, "seat", 0))["detailsList"].push_back(piece(lineId, 1, it.key()));
          anyRest = true;
        }
      }
    }
  }
  // What is left becomes the first check and so keeps the order's id and number. If everything was
  // given out, the first check that was asked for takes that place.
  if (anyRest) made.prepend(rest);
  else if (!made.isEmpty()) {
    // The first check keeps the record of deleted lines.
    for (const Json& seat : rest["seatList"])
      for (const Json& line : seat["detailsList"]) _seat(made.first(), _int(seat, "seat", 0))["detailsList"].push_back(line);
  }
  // Giving the whole order to a single check ends here, before an order id or number is taken and
  // before anything is stored.
  if (made.size() < 2) return Outcome::refused(400, QStringLiteral("An order splits into 2 checks or more"));

  Json out = Json::array();
  for (qsizetype n = 0; n < made.size(); ++n) {
    Json& check = made[n];
    if (n > 0) {
      check["id"] = _s(_newId("order"));
      check["sequenceNumber"] = _nextSequence;
      check["orderNumber"] = std::to_string(_nextSequence++);
      // The order's own adjustments stay with the first check.
      check["discountList"] = Json::array();
      check["surchargeList"] = Json::array();
      check["deliveryFee"] = 0.0;
      check["orderTips"] = 0.0;
      // Every piece on a new check is a line of its own.
      for (Json& seat : check["seatList"])
        for (Json& line : seat["detailsList"]) line["id"] = _s(_newId("line"));
    } else {
      // Pieces of one line on the first check: the first keeps the line's id.
      QSet<QString> seen;
      // On the first check a line may appear as several pieces with the same id, such as a whole
      // one and a half. The later ones get new ids, because `_findLine` returns the first match
      // and could not reach them otherwise.
      for (Json& seat : check["seatList"])
        for (Json& line : seat["detailsList"]) {
          const QString lineId = _q(line["id"]);
          if (seen.contains(lineId)) line["id"] = _s(_newId("line"));
          seen.insert(lineId);
        }
    }
    _joinGroup(check, original);
    check["orderGroupSequenceNumber"] = qint64(n + 1);
    // Seats left without lines go.
    Json seats = Json::array();
    for (const Json& seat : check["seatList"])
      if (!seat["detailsList"].empty()) seats.push_back(seat);
    check["seatList"] = seats;
  }
  _keep(made, device);
  // Read back from the book, because `_keep` reprices its own copies and those in `made` still
  // have the old totals.
  for (const Json& check : made) out.push_back(_orders.value(_q(check["id"])));
  return Outcome::of(out);
}

Outcome OrderBook::reopen(const QString& device) {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(400, kNoPermission);
  Json order = _orders.value(id);
  const QString status = _q(order["orderStatus"]);
  // Void and combined orders cannot be reopened, and an open one has no need to be.
  if (status != QLatin1String("paid") && status != QLatin1String("closed"))
    return Outcome::refused(400, QStringLiteral("The order is %1 and cannot be reopened").arg(status));
  order["orderStatus"] = "open";
  // The payments are set aside and the list emptied before `_keep` reprices the order. With them
  // still in the list, `reprice` would find the order covered and set it back to paid at once. The
  // cash tip is cleared as well, because it counts as money received.
  order["reopenedPayments"] = order["paymentList"];
  order["paymentList"] = Json::array();
  order["changeAmount"] = 0.0;
  order["cashTips"] = 0.0;
  order.erase("completedBy");
  _keep({order}, device);
  return Outcome::of(_orders.value(id));
}

Outcome OrderBook::setAuthorization(const QString& device, const Json& body) {
  if (!body.is_object()) return Outcome::refused(400, QStringLiteral("The authorisation is not a JSON object"));
  const Json amount = body.value("authorizedAmount", Json());
  // An empty object is the request to remove the authorisation, which is why a missing amount is
  // accepted in that case alone.
  const bool clear = body.empty();
  if (!clear && (!amount.is_number() || !std::isfinite(amount.get<double>()) || amount.get<double>() <= 0))
    return Outcome::refused(400, QStringLiteral("The authorised amount does not read"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    static const char* const kKeys[] = {"authorizedCardNum", "authorizedCardType", "ecrRefNum", "transactionNum",
                                        "terminalIp", "terminalPort"};
    if (clear) {
      order["authorizedAmount"] = 0.0;
      for (const char* key : kKeys) order[key] = nullptr;
      return std::nullopt;
    }
    const QString held = _q(order.value("transactionNum", Json()));
    // The same transaction number on an existing authorisation means an addition: 50.00 held and
    // 20.00 more make 70.00. Another number, or none, replaces the earlier amount.
    const bool increment = toCents(order.value("authorizedAmount", Json(0.0))) > 0 && !held.isEmpty() &&
                           held == _q(body.value("transactionNum", Json()));
    const qint64 cents = toCents(amount) + (increment ? toCents(order["authorizedAmount"]) : 0);
    order["authorizedAmount"] = fromCents(cents);
    for (const char* key : kKeys) {
      const Json v = body.value(key, Json());
      // Numbers are stored as text, so 5000 becomes "5000" and readers find one type in each
      // field. A field left out keeps its value when the authorisation grows, but is cleared when
      // a new one replaces it.
      if (v.is_string()) order[key] = v;
      else if (v.is_number()) order[key] = v.dump();
      else if (!increment) order[key] = nullptr;
    }
    const QString name = _q(body.value("customerName", Json())).trimmed();
    if (!name.isEmpty()) order["customerName"] = _s(name);
    return std::nullopt;
  });
}

// --- parties --------------------------------------------------------------------

QString OrderBook::partyOf(const Json& order) {
  // An order without a party of its own forms one: "order-7" belongs to "party-order-7". The name
  // is derived from the id each time, so lone orders need not store it until they are split, moved
  // or combined.
  const QString set = _q(order.value("partyID", Json()));
  return set.isEmpty() ? QStringLiteral("party-") + _q(order.value("id", Json())) : set;
}

bool OrderBook::onTheFloor(const Json& order) {
  const QString status = _q(order.value("orderStatus", Json()));
  // A paid order still occupies its table until the party is cleared. Void, combined and closed
  // orders free it, as does an order without a table name.
  return !_q(order.value("tableName", Json())).isEmpty() && !_flag(order, "partyCleared", false) &&
         (status == QLatin1String("open") || status == QLatin1String("paid"));
}

QString OrderBook::tableStatus(const Json& order) {
  // The order of the tests is the ranking: paid comes before a requested check, and that before
  // lines in the kitchen. A sent line that was deleted since does not count, so its table falls
  // back to "seated" if no other line was sent.
  if (_q(order.value("orderStatus", Json())) == QLatin1String("paid")) return QStringLiteral("paid");
  if (_flag(order, "isCheckRequested", false)) return QStringLiteral("check");
  for (const Json& seat : order.value("seatList", Json::array()))
    for (const Json& line : seat.value("detailsList", Json::array()))
      if (_q(line.value("sendStatus", Json())) == QLatin1String("sent") && _int(line, "quantity", 0) > 0)
        return QStringLiteral("sent");
  return QStringLiteral("seated");
}

QList<Json> OrderBook::partyOrders(const QString& partyId) const {
  QList<Json> out;
  // Goes through the list of ids, so the orders come in the order they were added to the book. The
  // methods below rely on this when they keep the extra tables of a party on its first order.
  for (const QString& id : _orderIds) {
    const Json& o = _orders[id];
    if (onTheFloor(o) && partyOf(o) == partyId) out.append(o);
  }
  return out;
}

Outcome OrderBook::clearParty(const QString& partyId) {
  QList<Json> orders = partyOrders(partyId);
  if (orders.isEmpty()) return Outcome::refused(404, QStringLiteral("Party %1 is not seated").arg(partyId));
  for (Json& o : orders) o["partyCleared"] = true;
  _keep(orders, {});
  return Outcome::of(Json::object());
}

Outcome OrderBook::checkRequested(const QString& device) {
  return change(device, [](Json& order) -> std::optional<Outcome> {
    order["isCheckRequested"] = true;
    return std::nullopt;
  });
}

Outcome OrderBook::combineParties(const QString& into, const QStringList& from) {
  QList<Json> main = partyOrders(into);
  if (main.isEmpty()) return Outcome::refused(404, QStringLiteral("Party %1 is not seated").arg(into));
  QList<Json> changed;
  QStringList tables;
  for (const QString& party : from) {
    if (party == into) continue;
    const QList<Json> orders = partyOrders(party);
    // An unknown party refuses the whole request; the orders handled before it were copies and
    // have not been stored.
    if (orders.isEmpty()) return Outcome::refused(404, QStringLiteral("Party %1 is not seated").arg(party));
    for (Json o : orders) {
      // The tables the joining orders covered, and their own ones, are gathered for the first
      // order of the main party. `partyTables` is then erased from them, so that a table is listed
      // in one place.
      for (const Json& t : o.value("partyTables", Json::array())) tables.append(_q(t));
      tables.append(_q(o["tableName"]));
      o["partyID"] = _s(into);
      o.erase("partyTables");
      changed.append(o);
    }
  }
  if (changed.isEmpty()) return Outcome::refused(400, QStringLiteral("No other party to combine"));
  Json& first = main.first();
  Json covered = first.value("partyTables", Json::array());
  // A table already listed, or the one the first order sits at, is not added again.
  for (const QString& t : tables)
    if (std::find(covered.begin(), covered.end(), Json(_s(t))) == covered.end() && t != _q(first["tableName"]))
      covered.push_back(_s(t));
  first["partyTables"] = covered;
  first["partyID"] = _s(into);
  changed.prepend(first);
  _keep(changed, {});
  return Outcome::of(Json::object());
}

Outcome OrderBook::addPartyTables(const QString& partyId, const QStringList& tables) {
  QList<Json> orders = partyOrders(partyId);
  if (orders.isEmpty()) return Outcome::refused(404, QStringLiteral("Party %1 is not seated").arg(partyId));
  Json& first = orders.first();
  Json covered = first.value("partyTables", Json::array());
  for (const QString& t : tables)
    if (!t.isEmpty() && t != _q(first["tableName"]) && std::find(covered.begin(), covered.end(), Json(_s(t))) == covered.end())
      covered.push_back(_s(t));
  first["partyTables"] = covered;
  // Written out even if the party's name was only derived from the order's id so far.
  first["partyID"] = _s(partyId);
  _keep({first}, {});
  return Outcome::of(Json::object());
}

Outcome OrderBook::moveParty(const QString& partyId, const QString& table) {
  if (table.trimmed().isEmpty()) return Outcome::refused(400, QStringLiteral("The table is missing"));
  QList<Json> orders = partyOrders(partyId);
  if (orders.isEmpty()) return Outcome::refused(404, QStringLiteral("Party %1 is not seated").arg(partyId));
  // The table counts as taken when an order of another party on the floor has this name; orders of
  // the party itself do not block the move, so moving to its own table is accepted. The test comes
  // before any change.
  for (const Json& o : _orders)
    if (onTheFloor(o) && _q(o.value("tableName", Json())) == table && partyOf(o) != partyId)
      return Outcome::refused(400, QStringLiteral("Table %1 is taken").arg(table));
  for (Json& o : orders) {
    o["partyID"] = _s(partyId);
    o["tableName"] = _s(table);
    // The extra tables belonged to the old place and are given up with the move.
    o.erase("partyTables");
  }
  _keep(orders, {});
  return Outcome::of(Json::object());
}

// --- pricing ------------------------------------------------------------------

void OrderBook::reprice(Json& order) const {
  const bool exempt = _flag(order, "isTaxExempt", false);
  // A check of an even split carries 1/k of every line: the whole order is priced, then each
  // sum is shared out with what rounding leaves over on the first check, so that the checks
  // always add up to the order, sum by sum.
  qint64 splits = 0;
  bool evenSplit = true;
  _eachLine(order, [&](Json& line, Json&) {
    const qint64 k = _int(line, "splitCount", 0);
    if (splits == 0) splits = k;
    if (k != splits || _int(line, "splitIndex", 0) >= 1) evenSplit = false;
  });
  // An order without live lines leaves `splits` at 0 and is priced as a whole. A line with a
  // `splitIndex` has switched the sharing off above, because it is priced as its own share further
  // down and would otherwise be divided twice.
  evenSplit = evenSplit && splits > 1;
  const bool first = _int(order, "orderGroupSequenceNumber", 1) == 1;
  // A check of a split by amounts carries every line too, and each sum is shared out in
  // proportion to the checks' amounts ("splitAmounts", in cents, the group's checks in order),
  // again with what rounding leaves over on the first check.
  QList<qint64> amounts;
  if (evenSplit && order.contains("splitAmounts") && order["splitAmounts"].is_array())
    for (const Json& a : order["splitAmounts"]) amounts.append(a.is_number_integer() ? a.get<qint64>() : 0);
  qint64 amountsWhole = 0;
  for (const qint64 a : amounts) amountsWhole += a;
  // Both tests protect the division below: there must be an amount for each check, and their sum
  // must be above 0. Otherwise the sums are shared out evenly.
  const bool byAmounts = qint64(amounts.size()) == splits && amountsWhole > 0;
  const qint64 place = _int(order, "orderGroupSequenceNumber", 1) - 1;
  const auto share = [&](qint64 cents) {
    if (!evenSplit) return cents;
    if (byAmounts) {
      // The product is formed in 128 bits so that large sums cannot overflow, and the division
      // cuts off. With amounts of 600 and 400, a sum of 1001 cents gives the second check 400, and
      // the first takes the remaining 601.
      const auto part = [&](qint64 i) { return qint64((__int128(cents) * amounts[i]) / amountsWhole); };
      if (place > 0 && place < splits) return part(place);
      qint64 others = 0;
      for (qint64 i = 1; i < splits; ++i) others += part(i);
      return cents - others;
    }
    // Integer division cuts off the remainder: 1000 cents by three is 333 each, and the first
    // check takes 1000 - 666 = 334.
    const qint64 part = cents / splits;
    return first ? cents - part * (splits - 1) : part;
  };

  // These add up the whole order, even on a check of a split. The sums go through `share` when
  // they are written out, so each check starts from the same figures and the parts fit together.
  qint64 subtotal = 0, lineDiscounts = 0, lineSurcharges = 0, nets = 0;
  struct TaxSum {
    Json entry;
    qint64 base = 0;
  };
  QList<TaxSum> taxes;
  _eachLine(order, [&](Json& line, Json&) {
    const qint64 quantity = _int(line, "quantity", 0);
    const Json& override = line["priceOverride"];
    qint64 unit = override.is_number() && override.get<double>() > 0 ? toCents(override) : toCents(line["price"]);
    // Modifiers, choices and requests are priced per unit and multiplied with the quantity, while
    // `notePrice` is added once per line: two at 5.25 with a note price of 1.00 come to 1150
    // cents.
    unit += _priceModifiers(line) + _priceChoices(line) + _priceRequests(line);
    // A piece that checks share (a split by item) is priced as its share of the whole, the
    // first share taking what rounding leaves over, so that the shares add up to the piece.
    const qint64 whole = unit * quantity + toCents(line.value("notePrice", Json(0.0)));
    const qint64 k = _int(line, "splitCount", 0), index = _int(line, "splitIndex", 0);
    const qint64 gross = k >= 2 && index >= 1 ? (index == 1 ? whole - (whole / k) * (k - 1) : whole / k) : whole;
    qint64 off = 0, on = 0;
    for (Json& d : line["discountList"]) off += _adjustment(d, gross);
    // The cap applies to the discounts together, so a line can become free but not negative.
    // Surcharges are worked out on the full price, not on what the discounts leave.
    off = std::min(off, gross);
    for (Json& x : line["surchargeList"]) on += _adjustment(x, gross);
    const qint64 net = gross - off + on;
    subtotal += gross;
    lineDiscounts += off;
    lineSurcharges += on;
    nets += net;
    qint64 lineTax = 0;
    for (Json& t : line["taxList"]) {
      const qint64 taxId = _int(t, "taxID", -1);
      // Taxes are collected by id across the lines, so each one appears once in the order's list
      // and is rounded there on its whole base, not line by line.
      auto it = std::find_if(taxes.begin(), taxes.end(), [&](const TaxSum& x) { return _int(x.entry, "taxID", -2) == taxId; });
      if (it == taxes.end()) {
        taxes.append({t, 0});
        it = taxes.end() - 1;
      }
      it->base += net;
      const qint64 amount = exempt ? 0 : _ratio(net, t.value("taxRate", 0.0) / 100.0);
      t["amount"] = fromCents(share(amount));
      // An inclusive tax is already part of the price, so adding it to the line's total would
      // charge it twice.
      if (!_flag(t, "inclusiveTax", false)) lineTax += amount;
    }
    line["subtotalAmount"] = fromCents(share(gross));
    line["totalDiscountAmount"] = fromCents(share(off));
    line["taxAmount"] = fromCents(share(lineTax));
    line["totalAmount"] = fromCents(share(net) + share(lineTax));
  });
  // Adjustments of the whole order on what the lines come to.
  qint64 orderOff = 0, orderOn = 0;
  for (Json& d : order["discountList"]) orderOff += _adjustment(d, nets);
  // A promotion code's offer comes off the same way, beside the order's own discount.
  if (order.contains("promotionList") && order["promotionList"].is_array())
    for (Json& d : order["promotionList"]) orderOff += _adjustment(d, nets);
  // Discounts and promotions are each taken from the lines' total, not one after the other, and
  // capped together. Surcharges apply to what is left: on 5000 cents, 10% off leaves 4500, and a
  // 5% surcharge adds 225 to make 4725.
  orderOff = std::min(orderOff, nets);
  for (Json& x : order["surchargeList"]) orderOn += _adjustment(x, nets - orderOff);
  const qint64 afterOrder = nets - orderOff + orderOn;
  Json taxList = Json::array();
  qint64 tax = 0, wholeTax = 0;
  for (TaxSum& t : taxes) {
    // The base of each tax moves with the order's own adjustments, in proportion.
    const qint64 base = nets > 0 ? std::llround(double(t.base) * double(afterOrder) / double(nets)) : 0;
    const double rate = t.entry.value("taxRate", 0.0) / 100.0;
    const bool inclusive = _flag(t.entry, "inclusiveTax", false);
    // An inclusive tax is taken out of the price: 1080 cents at 8% hold 1080 - 1000 = 80. Any
    // other tax is added on top, so 1000 cents at 8% also give 80. An exempt order has 0 for both.
    const qint64 whole = exempt ? 0 : inclusive ? base - std::llround(double(base) / (1.0 + rate)) : _ratio(base, rate);
    const qint64 amount = share(whole);
    t.entry["amount"] = fromCents(amount);
    taxList.push_back(t.entry);
    if (!inclusive) {
      tax += amount;
      wholeTax += whole;
    }
  }
  const qint64 wholeFee = toCents(order.value("deliveryFee", Json(0.0)));
  const qint64 fee = share(wholeFee);
  // Built from the shared sums that are written out below, so that the figures shown on a check
  // add up to its total. `wholeTax` is kept beside `tax` for the exact share that follows.
  qint64 total = share(subtotal) - share(lineDiscounts) + share(lineSurcharges) - share(orderOff) + share(orderOn) + tax + fee;
  if (byAmounts) {
    // A check of a split by amounts comes to its amount's part of the whole, to the cent: what
    // rounding the sums one by one left over goes with its tax.
    const qint64 exact = share(subtotal - lineDiscounts + lineSurcharges - orderOff + orderOn + wholeTax + wholeFee);
    tax += exact - total;
    total = exact;
  }
  // The total holds the tips (the amount before them is the total less the tips): a tip set on
  // the order is due with it and the tips the payments carry pay it (a card's tip is paid with
  // the card's sale), a cash tip given after the payment was handed over with it.
  const qint64 cashTips = toCents(order.value("cashTips", Json(0.0)));
  // A cash tip starts off `paid` and is also part of `tips`, so it raises both sides equally and
  // leaves the balance as it was.
  qint64 paid = cashTips, carried = 0, cardFees = 0;
  for (const Json& p : order["paymentList"]) {
    paid += toCents(p.value("paidAmount", Json(0)));
    carried += toCents(p.value("tipsAmount", Json(0)));
    cardFees += toCents(p.value("ccSurchargeAmount", Json(0)));
  }
  // The larger of the order's tip and the tips on the payments counts, because a card's tip pays
  // the one set on the order: 5.00 on both makes 5.00 and not 10.00, and 8.00 on the card makes
  // 8.00.
  const qint64 tips = cashTips + std::max(toCents(order.value("orderTips", Json(0.0))), carried);
  // The surcharges of the card payments are due with the order, as the guest paid them.
  const qint64 due = total + tips + cardFees;
  order["ccSurchargeAmount"] = fromCents(cardFees);
  order["subtotalAmount"] = fromCents(share(subtotal));
  // The subtotal before any discount, the lines' own discounts, and what is left after the
  // lines' and the order's discounts.
  order["preDiscountSubtotalAmount"] = fromCents(share(subtotal));
  order["itemDiscountAmount"] = fromCents(share(lineDiscounts));
  order["remainingSubtotalAmount"] = fromCents(share(subtotal) - share(lineDiscounts) - share(orderOff));
  order["orderDiscountAmount"] = fromCents(share(orderOff));
  order["totalDiscountAmount"] = fromCents(share(lineDiscounts) + share(orderOff));
  order["totalSurchargeAmount"] = fromCents(share(lineSurcharges) + share(orderOn));
  order["taxList"] = taxList;
  order["totalTaxAmount"] = fromCents(tax);
  order["totalAmount"] = fromCents(due);
  order["paidAmount"] = fromCents(paid);
  order["tipsAmount"] = fromCents(tips);
  // Money received beyond what is due shows as a balance of 0, not as a negative one.
  order["balanceAmount"] = fromCents(std::max<qint64>(0, due - paid));
  // Needs at least one payment, so an order that comes to nothing does not turn to paid by itself.
  // The change goes one way here: a later rise of the amount due does not open the order again;
  // that is left to `reopen`.
  if (_q(order["orderStatus"]) == QLatin1String("open") && !order["paymentList"].empty() && paid >= due) {
    order["orderStatus"] = "paid";
  }
}

// --- changes by id ------------------------------------------------------------------

Outcome OrderBook::changeOrder(const QString& orderId, const QString& device,
                               const std::function<std::optional<Outcome>(Json& order)>& change) {
  // Does for an order named by its id what `change` does for the locked one. An order nobody holds
  // may be changed, and the callback has to test the status itself if it matters. A refusal drops
  // the copy.
  if (!_orders.contains(orderId)) return Outcome::refused(404, QStringLiteral("Order %1 not found").arg(orderId));
  const QString holder = lockedBy(orderId);
  if (!holder.isEmpty() && holder != device) return Outcome::refused(400, kNoPermission);
  Json order = _orders.value(orderId);
  if (std::optional<Outcome> refused = change(order)) {
    if (!refused->ok()) return *refused;
  }
  _keep({order}, device);
  return Outcome::of(_orders.value(orderId));
}

Outcome OrderBook::setLineOrderType(const QString& device, const QStringList& ids, const QString& type) {
  if (type.isEmpty()) return Outcome::refused(400, QStringLiteral("The order type is missing"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _mustBeOpen(order)) return closed;
    // Each line found is struck off this list, and whatever remains was not on the order. Deleted
    // lines are not visited, so naming one counts as missing. The lines retyped before the refusal
    // were changed on the copy alone, so nothing of the request is kept.
    QStringList missing = ids;
    _eachLine(order, [&](Json& line, Json&) {
      if (missing.removeAll(_q(line.value("id", Json()))) > 0) _retype(line, type);
    });
    if (!missing.isEmpty()) return Outcome::refused(400, QStringLiteral("Line %1 is not on the order").arg(missing.first()));
    return std::nullopt;
  });
}

}  // namespace store_server
