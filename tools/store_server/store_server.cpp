/*
 * Serves a store's terminals over HTTP on loopback, with a second endpoint that prints receipts
 * and passes card requests on. start() reads the store file, the event key and the saved state,
 * builds the event stream, order book and kitchen printing, and then listens, so that requests
 * find them in place. answer() offers a call to the order, store and other routes in turn, an
 * empty 404 meaning that a group does not know the path. Orders live in the order book, whose
 * change hook publishes events; terminal names, clock-ins, printers, payouts and card charges are
 * members that _saveState() writes as a whole.
 */
#include "store_server.h"
#include "json_text.h"

#include "kitchen_print.h"
#include "receipt_print.h"

#include "platform/asset_paths.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <openssl/rand.h>

#include <cmath>
#include <optional>

namespace store_server {

namespace {

using namespace json_text;





// A key given twice keeps its first value: "a=1&a=2" yields a = 1. The value stays optional as the
// call carries it, so the order book gets the query unchanged otherwise.
QHash<QString, std::optional<QString>> _queryMap(const HttpCall& call) {
  QHash<QString, std::optional<QString>> out;
  for (const auto& [key, value] : call.query)
    if (!out.contains(key)) out.insert(key, value);
  return out;
}

// A number from the query; nullopt when missing or not a number.
std::optional<double> _number(const HttpCall& call, const QString& key) {
  const std::optional<QString> text = call.queryValue(key);
  if (!text) return std::nullopt;
  bool ok = false;
  const double value = text->toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Text that is no address literal gives a null address and counts as not loopback, so a host name
// such as "localhost" is refused by start() without any lookup.
bool _isLoopback(const QString& host) {
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

// Takes over the options and nothing more: no file is read and no port opened before start().
StoreServer::StoreServer(Options options, QObject* parent) : QObject(parent), _options(std::move(options)) {}

StoreServer::~StoreServer() = default;

QString StoreServer::eventKeyFile() const { return QDir(_options.dataDir).filePath(QStringLiteral("event-key")); }

// Looks for the key in the options, then in the key file, and makes a new one only when neither
// exists. A file that is there but does not open or decode fails the start instead of being
// replaced, since a fresh key would not match the earlier one. _eventKey is set just on the paths
// that return true.
bool StoreServer::_loadEventKey(QString* error) {
  if (!_options.eventKey.isEmpty()) {
    if (_options.eventKey.size() != EventStream::kKeyBytes) {
      *error = QStringLiteral("The event key is not 32 bytes");
      return false;
    }
    _eventKey = _options.eventKey;
    return true;
  }
  // The key is made once per data folder and kept there, readable by its owner only.
  QFile in(eventKeyFile());
  if (in.exists()) {
    if (!in.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("%1 does not open: %2").arg(in.fileName(), in.errorString());
      return false;
    }
    // trimmed() drops the newline written after the Base64 below. Without the abort flag Qt would
    // skip characters that are not Base64, and a damaged file could pass as a shorter text; the
    // size test then makes sure that the whole key is there.
    const auto decoded = QByteArray::fromBase64Encoding(in.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != EventStream::kKeyBytes) {
      *error = QStringLiteral("%1 does not hold 32 bytes of Base64").arg(in.fileName());
      return false;
    }
    _eventKey = decoded.decoded;
    return true;
  }
  QByteArray key(EventStream::kKeyBytes, Qt::Uninitialized);
  // The buffer is uninitialized until RAND_bytes has filled it, and 1 is its one sign of success,
  // so any other result must leave before the key is written or used.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) != 1) {
    *error = QStringLiteral("No random bytes for the event key");
    return false;
  }
  QSaveFile out(eventKeyFile());
  // The steps run left to right and stop at the first that fails. The permissions are narrowed
  // before the key's bytes go in, so they do not lie in a file that others may read, and commit()
  // puts the finished file under its name in one step; until then no half-written key file exists
  // there.
  if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      out.write(key.toBase64() + '\n') < 0 || !out.commit()) {
    *error = QStringLiteral("%1 was not written: %2").arg(out.fileName(), out.errorString());
    return false;
  }
  QFile::setPermissions(eventKeyFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  _eventKey = key;
  return true;
}

// Brings back what _saveState() wrote. No file is a normal first start and leaves the members as
// they are. "terminals" and "clockedIn" are read with at(), so a file without them counts as
// damaged, while the later keys may be missing and then keep their present values.
void StoreServer::_loadState() {
  QFile in(QDir(_options.dataDir).filePath(QStringLiteral("store-state.json")));
  if (!in.exists()) return;
  try {
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
    const Json state = Json::parse(in.readAll().toStdString());
    for (auto it = state.at("terminals").begin(); it != state.at("terminals").end(); ++it)
      _terminalNames.insert(QString::fromStdString(it.key()), _q(it.value()));
    // JSON object keys are texts, so the staff id is turned back into a number here; _saveState()
    // made the key with std::to_string.
    for (auto it = state.at("clockedIn").begin(); it != state.at("clockedIn").end(); ++it)
      _clockedIn.insert(QString::fromStdString(it.key()).toLongLong(), QDateTime::fromString(_q(it.value()), Qt::ISODateWithMs));
    _lastCloseOut = _q(state.value("lastCloseOut", Json("")));
    // Replaces the mapping start() has just read from the store file, so a mapping set by a
    // terminal outlives a restart. That is why the store file has to be read before this method
    // runs.
    if (state.contains("printerMapping") && state["printerMapping"].is_array()) _printerMapping = state["printerMapping"];
    if (state.contains("payouts") && state["payouts"].is_array()) _payouts = state["payouts"];
    if (state.contains("cardTransactions") && state["cardTransactions"].is_array())
      _cardTransactions = state["cardTransactions"];
    const QString method = _q(state.value("printMethod", Json("")));
    if (method == QLatin1String("image") || method == QLatin1String("text")) _printMethod = method;
  } catch (const std::exception& e) {
    // The file is closed and renamed before anything else is saved: the next _saveState() would
    // otherwise write over the damaged content. Some platforms do not rename an open file, hence
    // the close. The time down to the millisecond keeps the names of several such files apart.
    in.close();
    const QString aside = in.fileName() + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    QFile::rename(in.fileName(), aside);
    // The exception may come with these half filled, for instance after the terminals but before
    // the clock-ins, so they start empty again rather than with part of the old state.
    _terminalNames.clear();
    _clockedIn.clear();
    _payouts = Json::array();
    _cardTransactions = Json::array();
    emit logged(QStringLiteral("%1 does not read (%2); kept as %3").arg(in.fileName(), QString::fromUtf8(e.what()), aside));
  }
}

// Writes the complete state at each call, so every method that changes one of these members must
// call it afterwards. The keys have to stay those _loadState() reads. A write that fails is logged
// and the change stays in memory, to go out with the next save.
void StoreServer::_saveState() {
  Json terminals = Json::object(), clockedIn = Json::object();
  for (auto it = _terminalNames.cbegin(); it != _terminalNames.cend(); ++it) terminals[_s(it.key())] = _s(it.value());
  for (auto it = _clockedIn.cbegin(); it != _clockedIn.cend(); ++it)
    clockedIn[std::to_string(it.key())] = _s(it.value().toString(Qt::ISODateWithMs));
  const Json state = {{"terminals", terminals},
                      {"clockedIn", clockedIn},
                      {"lastCloseOut", _s(_lastCloseOut)},
                      {"printerMapping", _printerMapping},
                      {"printMethod", _s(_printMethod)},
                      {"payouts", _payouts},
                      {"cardTransactions", _cardTransactions}};
  // QSaveFile writes beside the old file and replaces it on commit(), so a crash or a full disk
  // midway leaves the last good state readable.
  QSaveFile out(QDir(_options.dataDir).filePath(QStringLiteral("store-state.json")));
  const QByteArray bytes = QByteArray::fromStdString(state.dump(1));
  // The card charges name their cards' holders: this account's alone, as the orders are.
  if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      out.write(bytes) != bytes.size() || !out.commit())
    emit logged(QStringLiteral("%1 was not written: %2").arg(out.fileName(), out.errorString()));
}

bool StoreServer::start(QString* error) {
  QString ignored;
  // The caller may pass null; from here on error points to a string, and the code below writes to
  // it without asking.
  if (!error) error = &ignored;
  // Tested before anything is touched on disk, so a refused address leaves no data folder behind.
  if (!_isLoopback(_options.host)) {
    *error = QStringLiteral("%1 is not a loopback address; this server listens on loopback only").arg(_options.host);
    return false;
  }
  if (_options.dataDir.isEmpty() || !QDir().mkpath(_options.dataDir) ||
      !QFile::setPermissions(_options.dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    *error = QStringLiteral("The data folder %1 cannot be made this account's own").arg(_options.dataDir);
    return false;
  }
  QFile storeFile(_options.storeFile);
  if (!storeFile.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("The store %1 does not open: %2").arg(_options.storeFile, storeFile.errorString());
    return false;
  }
  Json online;
  try {
    const Json file = Json::parse(storeFile.readAll().toStdString());
    // at() throws when "data" is missing, which the catch turns into the message. _servedStore()
    // hands out this object as it stands, so whatever the terminals must not get has to be erased
    // from it here, as the online orders and the promotion codes are.
    _store = file.at("data");
    if (!_store.is_object()) throw std::runtime_error("\"data\" is not an object");
    // The orders that came in from online ordering are the store's orders, not its payload.
    online = _store.value("onlineOrders", Json::array());
    _store.erase("onlineOrders");
    // The codes a guest or a cashier may type in, each with its offer: neither is served.
    _promotionCodes = _store.value("promotionCodes", Json::array());
    _store.erase("promotionCodes");
    // Renames the store file's printer fields to those of the mapping the terminals read: "id"
    // becomes "printerId", "ip" becomes "printerIp", "beep" becomes "beeps". A height or width
    // that is no number becomes 0. This is the mapping until _loadState() finds a saved one.
    _printerMapping = Json::array();
    for (const Json& p : file.value("printerAddresses", Json::array())) {
      _printerMapping.push_back(Json{{"printerId", p.value("id", Json(""))},
                                     {"printerIp", p.value("ip", Json(""))},
                                     {"heightmm", p.value("height", Json()).is_number() ? p["height"] : Json(0)},
                                     {"widthmm", p.value("width", Json()).is_number() ? p["width"] : Json(0)},
                                     {"beeps", p.value("beep", Json(0))},
                                     {"commandSet", p.value("commandSet", Json(""))}});
    }
    _companyId = _q(_store.value("posDisplaySetting", Json::object()).value("companyId", Json("")));
  } catch (const std::exception& e) {
    *error = QStringLiteral("The store %1 does not read: %2").arg(_options.storeFile, QString::fromUtf8(e.what()));
    return false;
  }
  // The key and the state have to be there before the objects below are made: the event stream is
  // built from _eventKey and _companyId. A key that cannot be had ends the start, whereas a
  // damaged state file is put aside and the start goes on.
  if (!_loadEventKey(error)) return false;
  _loadState();

  _events = std::make_unique<EventStream>(_eventKey, _companyId, this);
  _orders = std::make_unique<OrderBook>(_store, QDir(_options.dataDir).filePath(QStringLiteral("orders.json")));
  _kitchen = std::make_unique<KitchenPrinting>(_store, QDir(_options.dataDir).filePath(QStringLiteral("kitchen-print-queue")),
                                               [this](const QString& line) { emit logged(line); });
  QString loadError;
  // An order file that does not load is logged and does not stop the server.
  if (!_orders->load(&loadError)) emit logged(loadError);
  // Taken in before the change hook below is set, so admitting these orders announces nothing
  // through it.
  _admitOnlineOrders(online);
  _orders->setOnSaveFailure([this](const QString& why) { emit logged(why); });
  // Runs for the changes the order book reports, with the terminal that made them. The routes
  // therefore publish no order events themselves; a change made around the book would reach no
  // terminal.
  _orders->setOnChange([this](const Json& order, const QString& device) {
    _events->orderChanged(_q(order["id"]), _q(order["orderStatus"]), device);
    // A table order changes the floor plan the terminals show.
    if (!_q(order.value("tableName", Json())).isEmpty()) _events->publish(QStringLiteral("FLOORPLAN"), QString(), {});
  });

  _api = std::make_unique<HttpEndpoint>([this](const HttpCall& call) { return answer(call); });
  _api->setWebSocketServer(_events->server());
  _api->setFaults(&_faults);
  _relay = std::make_unique<HttpEndpoint>([this](const HttpCall& call) { return relay(call); });
  _relay->setFaults(&_faults);
  // The message wraps the reason listen() left in *error: the whole right side is built from the
  // old text before it is assigned. The same goes for the relay below.
  if (!_api->listen(_options.host, _options.apiPort, error)) {
    *error = QStringLiteral("%1:%2 cannot be opened: %3").arg(_options.host).arg(_options.apiPort).arg(*error);
    return false;
  }
  if (!_relay->listen(_options.host, _options.relayPort, error)) {
    *error = QStringLiteral("%1:%2 cannot be opened: %3").arg(_options.host).arg(_options.relayPort).arg(*error);
    // Takes the API endpoint down again, so a start that failed on the second port does not leave
    // the first one answering.
    _api.reset();
    return false;
  }
  return true;
}

// The common way out for order book results: success becomes the JSON body under the outcome's own
// status, a refusal its words as plain text. Routes whose callers expect no body test ok() first
// and come here with refusals alone.
HttpAnswer StoreServer::_orderAnswer(const Outcome& outcome) const {
  if (outcome.ok()) return _json(outcome.body, outcome.status);
  return HttpAnswer::text(outcome.error, outcome.status);
}

// Each group gets the call only if those before it gave a 404 without a body. A route that means
// "not found" must therefore put words in its 404, or its answer is lost and the general one at
// the end is sent. The terminal is known by its pos_id header; without one the log shows "-".
HttpAnswer StoreServer::answer(const HttpCall& call) {
  const QString device = QString::fromUtf8(call.header("pos_id"));
  HttpAnswer out = _orderRoutes(call, device);
  if (out.status == 404 && out.body.isEmpty()) out = _storeRoutes(call, device);
  if (out.status == 404 && out.body.isEmpty()) out = _otherRoutes(call, device);
  if (out.status == 404 && out.body.isEmpty())
    out = HttpAnswer::text(QStringLiteral("No %1 %2 on this store server").arg(QString::fromLatin1(call.method), call.path), 404);
  emit logged(QStringLiteral("%1 %2 %3 -> %4").arg(device.isEmpty() ? QStringLiteral("-") : device,
                                                   QString::fromLatin1(call.method), call.path)
                  .arg(out.status));
  return out;
}

// The order resource; an empty 404 when the path is not one of its own.
HttpAnswer StoreServer::_orderRoutes(const HttpCall& call, const QString& device) {
  // The tests run top down and the first that fits answers. Paths that continue with an id are
  // matched by their prefix, so a fixed path under the same prefix and method has to stand before
  // them.
  const QByteArray& m = call.method;
  const QString& p = call.path;
  OrderBook& book = *_orders;
  auto body = [&]() { return _body(call); };
  auto changed = [&](const Outcome& o) { return _orderAnswer(o); };
  // Gives the answer to send when the call names no terminal, or nullopt to go on, so a route can
  // write "if (auto bad = needsDevice()) return *bad".
  auto needsDevice = [&]() -> std::optional<HttpAnswer> {
    if (device.isEmpty()) return HttpAnswer::text(QStringLiteral("The request names no terminal (pos_id)"), 400);
    return std::nullopt;
  };

  // The call names no order: the book finds the one this terminal holds. The changes further down
  // work the same way, which is why they pass the device and not an order id.
  if (p == QLatin1String("/api/order") && m == "GET") return changed(book.locked(device));
  if (p == QLatin1String("/api/order") && m == "POST") return changed(book.create(device, _queryMap(call)));
  if (p.startsWith(QLatin1String("/api/order/lock/")) && m == "GET")
    return changed(book.lock(device, p.mid(QStringLiteral("/api/order/lock/").size())));
  if (p == QLatin1String("/api/order/unlock") && m == "GET") {
    if (auto bad = needsDevice()) return *bad;
    book.unlock(device);
    return HttpAnswer::empty(200);
  }
  if (p == QLatin1String("/api/order/hold") && m == "GET") {
    const Outcome o = book.hold(device);
    return o.ok() ? HttpAnswer::empty(200) : changed(o);
  }
  if (p == QLatin1String("/api/order/is-valid") && m == "GET") {
    // The first line that lacks a required choice, with the reason; 204 when none does.
    const Outcome o = book.incompleteLine(device);
    return o.status == 204 ? HttpAnswer::empty(204) : changed(o);
  }
  if (p == QLatin1String("/api/order/reopen") && m == "POST") return changed(book.reopen(device));
  if (p == QLatin1String("/api/order/void") && m == "POST") {
    const Outcome o = book.voidOrder(device, call.queryValue("order_id").value_or(QString()),
                                     call.queryValue("void_by").value_or(QString()),
                                     call.queryValue("authorized_by").value_or(QString()),
                                     call.queryValue("void_reason").value_or(QString()));
    return changed(o);
  }
  // book.change() gives the lambda the order to edit in place. Returning nullopt accepts the edit,
  // returning an Outcome refuses it, and that Outcome is what the terminal gets. The other uses
  // below follow the same pattern.
  if (p == QLatin1String("/api/order/note") && m == "POST")
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      o["note"] = _s(call.queryValue("note").value_or(QString()));
      return std::nullopt;
    }));
  if (p == QLatin1String("/api/order/guests") && m == "POST") {
    const std::optional<double> guests = _number(call, "guests");
    // Tested on the double, before the cast: "4" and "4.0" pass as 4, while "2.5", "-1", "1000"
    // and a missing number are refused.
    if (!guests || *guests < 0 || *guests > 999 || *guests != std::floor(*guests))
      return HttpAnswer::text(QStringLiteral("The number of guests does not read"), 400);
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      OrderBook::seatGuests(o, qint64(*guests));
      return std::nullopt;
    }));
  }
  if (p == QLatin1String("/api/order/tax-exempt") && m == "POST") {
    // A tax id exempts the order; none takes the exemption off.
    const QString taxId = call.queryValue("tax_id").value_or(QString()).trimmed();
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      // Flag and id are set together, so an exempt order has an id and one that is not exempt has
      // null. A tax id of blanks counts as none, because it was trimmed above.
      o["isTaxExempt"] = !taxId.isEmpty();
      o["taxExemptID"] = taxId.isEmpty() ? Json() : Json(_s(taxId));
      return std::nullopt;
    }));
  }
  if (p == QLatin1String("/api/order/customer") && m == "POST")
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      // A parameter that is missing or empty writes null. The call thus replaces the whole
      // customer: one that sends only a name clears the id, phone and address the order had.
      const auto put = [&](const char* key, const char* field) {
        const std::optional<QString> v = call.queryValue(QString::fromLatin1(key));
        o[field] = v && !v->isEmpty() ? Json(_s(*v)) : Json();
      };
      put("customer_id", "customerID");
      put("name", "customerName");
      put("phone", "customerPhone");
      put("address", "customerAddress");
      return std::nullopt;
    }));
  if ((p == QLatin1String("/api/order/delivery-fee") || p == QLatin1String("/api/order/tips")) && m == "POST") {
    // One block serves both paths; the flag picks the query key to read and the order's field to
    // write.
    const bool fee = p.endsWith(QLatin1String("delivery-fee"));
    const std::optional<double> value = _number(call, fee ? "delivery_fee" : "tips");
    if (!value || *value < 0) return HttpAnswer::text(QStringLiteral("The amount does not read"), 400);
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      if (_q(o["orderStatus"]) != QLatin1String("open"))
        return Outcome::refused(400, QStringLiteral("The order is %1 and cannot change").arg(_q(o["orderStatus"])));
      // Rounded to whole cents, not cut: 2.3 * 100.0 is 229.99999999999997 in a double, which
      // llround makes 230 where a plain cast would give 229.
      o[fee ? "deliveryFee" : "orderTips"] = fromCents(std::llround(*value * 100.0));
      return std::nullopt;
    }));
  }
  if (p == QLatin1String("/api/order/staff") && m == "POST") {
    const Outcome o = book.change(device, [&](Json& order) -> std::optional<Outcome> {
      order["serverName"] = _s(call.queryValue("staff").value_or(QString()));
      return std::nullopt;
    });
    return o.ok() ? HttpAnswer::empty(200) : changed(o);
  }
  if (p == QLatin1String("/api/order/discount") && m == "POST") {
    const std::optional<double> value = _number(call, "value");
    if (!value) return HttpAnswer::text(QStringLiteral("The discount's value does not read"), 400);
    return changed(book.setDiscount(device, call.queryValue("discount_name").value_or(QString()),
                                    call.queryValue("discount_type").value_or(QString()), *value,
                                    call.queryValue("staff").value_or(QString())));
  }
  if (p == QLatin1String("/v2/order/surcharge") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    const Json v = b->value("value", Json());
    if (!v.is_number()) return HttpAnswer::text(QStringLiteral("The surcharge's value does not read"), 400);
    return changed(book.setSurcharge(device, _q(b->value("surchargeName", Json())), _q(b->value("surchargeType", Json())),
                                     v.get<double>(), _q(b->value("staff", Json()))));
  }
  if (p == QLatin1String("/v2/order/order-type") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    const QString type = _q(b->value("orderType", Json()));
    if (type.isEmpty()) return HttpAnswer::text(QStringLiteral("The order type is missing"), 400);
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      o["orderType"] = _s(type);
      // The table is touched only when the body has the key: leaving it out keeps the table, and
      // sending null takes the order off it.
      if (b->contains("tableName")) o["tableName"] = (*b)["tableName"];
      return std::nullopt;
    }));
  }
  if (p == QLatin1String("/v2/order/sequence-number") && m == "GET") return changed(book.locked(device));
  if (p == QLatin1String("/v2/order/print") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    // A terminal tells of a receipt once it came out; the order keeps the count.
    const Outcome o = book.countPrint(_q(b->value("orderID", Json())), device);
    return o.ok() ? HttpAnswer::empty(200) : changed(o);
  }
  if (p == QLatin1String("/v2/order/split/evenly") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    const Json count = b->value("splitCount", Json());
    // A JSON integer is required, so 2 passes while 2.0 and "2" are refused. Whether the number
    // makes sense for the order is left to the book.
    if (!count.is_number_integer()) return HttpAnswer::text(QStringLiteral("The number of checks does not read"), 400);
    return changed(book.splitEvenly(device, count.get<qint64>()));
  }
  if (p == QLatin1String("/v2/order/split/seat") && m == "POST") return changed(book.splitBySeat(device));
  if (p == QLatin1String("/v2/order/split/item") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    return changed(book.splitByItem(device, b->value("splits", Json())));
  }
  if (p == QLatin1String("/v2/order/combine") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    const Json ids = b->value("orderIds", Json());
    if (!ids.is_array()) return HttpAnswer::text(QStringLiteral("The orders to combine are not a JSON array"), 400);
    QStringList list;
    // The list is read to its end before combine() is called, so one bad id refuses the request
    // with no order changed.
    for (const Json& id : ids) {
      if (!id.is_string()) return HttpAnswer::text(QStringLiteral("An order id is not a text"), 400);
      list.append(_q(id));
    }
    return changed(book.combine(device, list, _q(b->value("combinedBy", Json())), _q(b->value("authorizedBy", Json()))));
  }
  if ((p == QLatin1String("/v2/order/transfer-items") || p == QLatin1String("/v2/order/bar-tab-transfer-items")) &&
      m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_object()) return kNotJson;
    // A missing key gives an empty list, so a terminal may move lines in one direction only. A
    // value that is no array, or an entry that is no text, gives nullopt and refuses the request
    // as a whole.
    const auto ids = [&](const char* key) -> std::optional<QStringList> {
      const Json list = b->value(key, Json::array());
      if (!list.is_array()) return std::nullopt;
      QStringList out;
      for (const Json& id : list) {
        if (!id.is_string()) return std::nullopt;
        out.append(_q(id));
      }
      return out;
    };
    const std::optional<QStringList> away = ids("transferedItems"), back = ids("receivedItems");
    if (!away || !back) return HttpAnswer::text(QStringLiteral("The lines to move are not a JSON array of ids"), 400);
    return changed(book.transferLines(device, _q(b->value("transferOrderID", Json())), *away, *back,
                                      p.endsWith(QLatin1String("bar-tab-transfer-items"))));
  }
  if (p == QLatin1String("/v2/order/bar-tab-auth") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b) return kNotJson;
    return changed(book.setAuthorization(device, *b));
  }
  if (p.startsWith(QLatin1String("/v2/order/split/")) && m == "GET") {
    const QString id = p.mid(QStringLiteral("/v2/order/split/").size());
    Json checks = Json::array();
    // Checks that were combined away keep their group id, so they are left out by status. An
    // unknown group answers with an empty list and not with a 404.
    for (const Json& o : book.orders())
      if (_q(o.value("orderGroupID", Json())) == id && _q(o["orderStatus"]) != QLatin1String("combined"))
        checks.push_back(o);
    return _json(checks);
  }
  if (p.startsWith(QLatin1String("/v2/order/update/")) && m == "PATCH") {
    const std::optional<Json> b = body();
    if (!b) return kNotJson;
    return changed(book.updateLines(device, p.mid(QStringLiteral("/v2/order/update/").size()), *b));
  }
  if (p == QLatin1String("/v2/order/delete/items") && m == "DELETE") {
    const std::optional<Json> b = body();
    if (!b) return kNotJson;
    return _deleteLines(device, *b);
  }
  if (p.startsWith(QLatin1String("/v2/order/simple/")) && m == "GET") {
    const std::optional<Json> o = book.order(p.mid(QStringLiteral("/v2/order/simple/").size()));
    return o ? _json(*o) : HttpAnswer::text(QStringLiteral("Order not found"), 404);
  }
  if ((p == QLatin1String("/api/order/date") || p == QLatin1String("/v3/order/scheduled")) && m == "GET") {
    // The orders made in the period whose number, customer, table or server holds the search.
    Json list = Json::array();
    if (p == QLatin1String("/v3/order/scheduled")) return _json(list);
    const QString search = call.queryValue("search").value_or(QString()).trimmed();
    for (const Json& o : _ordersBetween(call.queryValue("start").value_or(QString()), call.queryValue("end").value_or(QString()))) {
      // An empty search takes the whole period. Otherwise one field holding the text is enough,
      // wherever it stands and in either case: "12" finds order 112 as well as a phone number with
      // 12 in it.
      bool found = search.isEmpty();
      for (const char* key : {"orderNumber", "customerName", "customerPhone", "tableName", "serverName"})
        if (!found && _q(o.value(key, Json())).contains(search, Qt::CaseInsensitive)) found = true;
      if (found) list.push_back(o);
    }
    return _json(list);
  }
  if (p == QLatin1String("/api/order/schedule") && m == "GET") {
    // Orders here are sent when they are taken: none has a later send time.
    if (!book.order(call.queryValue("order_id").value_or(QString()))) return HttpAnswer::text(QStringLiteral("Order not found"), 404);
    return HttpAnswer::empty(204);
  }
  // An order by its id (a reorder and a customer's orders are served with the other routes).
  if (p.startsWith(QLatin1String("/api/order/")) && m == "GET" && !p.startsWith(QLatin1String("/api/order/reorder/")) &&
      p != QLatin1String("/api/order/customer")) {
    // Whatever follows the prefix is taken as an id. The fixed GET paths such as "/api/order/date"
    // and "/api/order/schedule" stand above for that reason; below this point they would be looked
    // up as orders and answered with "Order not found".
    const QString id = p.mid(QStringLiteral("/api/order/").size());
    if (const std::optional<Json> o = book.order(id)) return _json(*o);
    return HttpAnswer::text(QStringLiteral("Order not found"), 404);
  }

  // Lines.
  if (p == QLatin1String("/v3/details") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b) return kNotJson;
    return changed(book.addItem(device, *b));
  }
  if (p == QLatin1String("/api/details/quantity") && m == "POST") {
    const std::optional<double> q = _number(call, "quantity");
    if (!q || *q != std::floor(*q)) return HttpAnswer::text(QStringLiteral("The quantity does not read"), 400);
    // Put as a batch of one, so a single quantity goes through the same code as the "quantities"
    // update with many lines. Zero and negative numbers are passed on for the book to judge.
    return changed(book.updateLines(device, QStringLiteral("quantities"),
                                    Json::array({Json{{"itemID", _s(call.queryValue("detail_id").value_or(QString()))},
                                                      {"quantity", qint64(*q)}}})));
  }
  // nullopt stands for the lines not sent yet, whichever they are; the route below passes the ids
  // the terminal chose. An empty list of ids is not the same as nullopt: it picks no line.
  if ((p == QLatin1String("/v2/details/send/new") || p == QLatin1String("/v2/details/send/unsent")) && m == "POST")
    return _send(call, device, std::nullopt);
  if (p == QLatin1String("/api/details/send") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b || !b->is_array()) return kNotJson;
    QStringList ids;
    for (const Json& id : *b) ids.append(_q(id));
    return _send(call, device, ids);
  }
  // The option routes follow the same convention as the groups in answer(): a 404 without a body
  // means the path is not theirs and the tests go on, while a 404 with words is a real answer and
  // is returned.
  if (HttpAnswer a = _optionRoutes(call, device); a.status != 404 || !a.body.isEmpty()) return a;
  if (p.startsWith(QLatin1String("/v2/details/")) && m == "PUT") {
    const std::optional<Json> b = body();
    if (!b) return kNotJson;
    return changed(book.replaceLine(device, p.mid(QStringLiteral("/v2/details/").size()), *b));
  }

  // Payments.
  if (p == QLatin1String("/v2/payment/cash") && m == "POST") {
    const std::optional<double> paid = _number(call, "paid_amount");
    if (!paid) return HttpAnswer::text(QStringLiteral("The paid amount does not read"), 400);
    return changed(book.payCash(device, *paid));
  }
  if (p == QLatin1String("/v2/payment/adjust/cash-tips") && m == "POST") {
    // The cash tip of a paid order, handed over after the payment: in its total and in what was paid.
    const std::optional<double> tips = _number(call, "tips");
    if (!tips || *tips < 0) return HttpAnswer::text(QStringLiteral("The tip does not read"), 400);
    // No test for an open order here, unlike the delivery fee and tips above, because this tip
    // arrives when the order is already paid.
    return changed(book.change(device, [&](Json& o) -> std::optional<Outcome> {
      o["cashTips"] = fromCents(std::llround(*tips * 100.0));
      return std::nullopt;
    }));
  }
  if (p == QLatin1String("/v2/payment/credit-card") && m == "POST") {
    const std::optional<Json> b = body();
    if (!b) return kNotJson;
    bool alreadyHeld = false;
    // When the book reports that it held this payment already, the terminal gets the usual answer
    // but _cardTransactions gets no second entry, so the charge does not count twice in the card
    // lists.
    const Outcome o = book.payCard(device, *b, &alreadyHeld);
    if (o.ok() && !alreadyHeld) _recordCardCharge(*b, o.body, device);
    return changed(o);
  }
  return HttpAnswer{404, {}, {}};
}

// A line's options and whole new lines: variants, modifiers, combo choices, deletions by id.
HttpAnswer StoreServer::_optionRoutes(const HttpCall& call, const QString& device) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  OrderBook& book = *_orders;
  const QString detail = call.queryValue("detail_id").value_or(QString());
  // Query numbers come as doubles, which hold whole numbers exactly up to 2^53, about 9.007e15.
  // Past the limit of 9e15 neighbouring ids could fall together, so such a number is refused
  // rather than cast to a different id. Fractions are refused too.
  const auto id = [&](const char* key) -> std::optional<qint64> {
    const std::optional<double> n = _number(call, QString::fromLatin1(key));
    if (!n || *n != std::floor(*n) || std::abs(*n) > 9e15) return std::nullopt;
    return qint64(*n);
  };
  const bool onChoice = call.queryValue("is_combo").value_or(QString()) == QLatin1String("true");
  const HttpAnswer noId = HttpAnswer::text(QStringLiteral("The request names no line or option that reads"), 400);
  if (p == QLatin1String("/v2/details") && m == "PUT") {
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    return _orderAnswer(book.addLines(device, *b));
  }
  if (p == QLatin1String("/api/details") && m == "DELETE") {
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    // A deletion by ids is the batch deletion's, and a sent line's void goes to the kitchen too.
    const Json entries = OrderBook::lineDeletions(*b);
    if (!entries.is_array()) return _orderAnswer(book.deleteItems(device, *b));
    return _deleteLines(device, entries);
  }
  if (p == QLatin1String("/api/details/variant") && m == "POST") {
    const std::optional<qint64> variant = id("variant_id");
    if (!variant) return noId;
    return _orderAnswer(book.setVariant(device, detail, *variant));
  }
  if (p == QLatin1String("/api/modifier/toggle") && m == "POST") {
    const std::optional<qint64> modifier = id("modifier_id");
    if (!modifier) return noId;
    return _orderAnswer(book.toggleModifier(device, detail, *modifier, onChoice));
  }
  if (p == QLatin1String("/api/modifier/quantity") && m == "POST") {
    const std::optional<qint64> modifier = id("modifier_id"), quantity = id("quantity");
    if (!modifier || !quantity) return noId;
    return _orderAnswer(book.setModifierQuantity(device, detail, *modifier, onChoice, *quantity));
  }
  if (p == QLatin1String("/api/modifier") && m == "DELETE") {
    const std::optional<qint64> modifier = id("modifier_id");
    if (!modifier) return noId;
    return _orderAnswer(book.removeModifier(device, detail, *modifier, onChoice));
  }
  if (p == QLatin1String("/api/combodetail") && m == "POST") {
    const std::optional<qint64> item = id("item_id");
    if (!item) return noId;
    // Missing or empty means that the choice has no value, which is passed on as nullopt and
    // differs from "0". A text that is present but no number is refused instead of being dropped
    // in silence.
    const std::optional<QString> valueText = call.queryValue("item_value");
    std::optional<double> value;
    if (valueText && !valueText->isEmpty()) {
      value = _number(call, QStringLiteral("item_value"));
      if (!value) return HttpAnswer::text(QStringLiteral("The item's value does not read"), 400);
    }
    return _orderAnswer(book.addComboChoice(device, detail, call.queryValue("combo_section_id").value_or(QString()),
                                            *item, value));
  }
  if (p == QLatin1String("/api/combodetail") && m == "DELETE")
    return _orderAnswer(book.removeComboChoice(device, detail, call.queryValue("combo_detail_id").value_or(QString())));
  if (p == QLatin1String("/api/combodetail/variant") && m == "POST") {
    const std::optional<qint64> variant = id("variant_id");
    if (!variant) return noId;
    return _orderAnswer(book.setComboChoiceVariant(device, detail, call.queryValue("combo_detail_id").value_or(QString()),
                                                   *variant));
  }
  return HttpAnswer{404, {}, {}};
}

// --- the kitchen's tickets -------------------------------------------------------------

QStringList StoreServer::_unsentLines(const QString& device, const std::optional<QStringList>& detailIds) const {
  // Reads the order the terminal holds; without one the list is empty and nothing gets printed.
  // Lines without an id are passed over, since _send() could not find them again in the order
  // after the send. With detailIds given, only lines named there count.
  QStringList out;
  const Outcome held = _orders->locked(device);
  if (!held.ok()) return out;
  for (const Json& seat : held.body.value("seatList", Json::array()))
    for (const Json& line : seat.value("detailsList", Json::array())) {
      const QString id = _q(line.value("id", Json()));
      if (id.isEmpty() || _q(line.value("sendStatus", Json())) == QLatin1String("sent")) continue;
      if (!detailIds || detailIds->contains(id)) out.append(id);
    }
  return out;
}

// Compares the order before and after the send. If line A was sent earlier, B and C are waiting
// and this send takes B, then waiting is B and C, and taken is B alone. Looking just at the result
// could not tell A from B and would print A a second time.
HttpAnswer StoreServer::_send(const HttpCall& call, const QString& device, const std::optional<QStringList>& detailIds) {
  // A terminal that prints its own kitchen tickets says so ("has_local" true); for the others
  // the store prints the lines this send took, each once: the lines it marked sent.
  const bool storePrints = call.queryValue("has_local").value_or(QString()) == QLatin1String("false");
  // Has to be read before send(), which marks the lines. Only the exact text "false" makes the
  // store print: a call without the parameter leaves this list empty, and no ticket is made here.
  const QStringList waiting = storePrints ? _unsentLines(device, detailIds) : QStringList();
  const Outcome o = _orders->send(device, detailIds);
  if (o.ok() && !waiting.isEmpty()) {
    QStringList taken;
    for (const Json& seat : o.body.value("seatList", Json::array()))
      for (const Json& line : seat.value("detailsList", Json::array()))
        if (waiting.contains(_q(line.value("id", Json()))) && _q(line.value("sendStatus", Json())) == QLatin1String("sent"))
          taken.append(_q(line["id"]));
    _kitchen->printSent(o.body, taken, _printerMapping, _printMethod == QLatin1String("text"));
  }
  return _orderAnswer(o);
}

HttpAnswer StoreServer::_deleteLines(const QString& device, const Json& body) {
  // The kitchen had the sent lines taken off: it gets their void, with the reason, from the
  // order as it held them.
  const Outcome before = _orders->locked(device);
  // Runs after the snapshot above, because the lines and their send status can no longer be read
  // from the order once they are deleted.
  const Outcome o = _orders->deleteLines(device, body);
  if (o.ok() && before.ok() && body.is_array()) {
    QStringList voided;
    QString reason;
    // Collects the ids that name a line the kitchen had been sent; lines not sent yet are deleted
    // without a word to it. An id given twice is listed once. The ticket carries one reason: the
    // first that is not empty among the sent lines.
    for (const Json& entry : body) {
      const QString id = entry.is_object() ? _q(entry.value("itemID", Json())) : QString();
      for (const Json& seat : before.body.value("seatList", Json::array()))
        for (const Json& line : seat.value("detailsList", Json::array()))
          if (!id.isEmpty() && _q(line.value("id", Json())) == id &&
              _q(line.value("sendStatus", Json())) == QLatin1String("sent") && !voided.contains(id)) {
            voided.append(id);
            if (reason.isEmpty()) reason = _q(entry.value("deleteReason", Json()));
          }
    }
    _kitchen->printVoid(before.body, voided, reason, _printerMapping, _printMethod == QLatin1String("text"));
  }
  return _orderAnswer(o);
}

namespace {
// The tables an open order holds: its own and those its party covers besides.
QStringList _tablesOf(const Json& order) {
  // The order's own table comes first and none is repeated. _parties() relies on that order, as it
  // names a party after the first table of its list.
  QStringList out;
  const QString own = _q(order.value("tableName", Json()));
  if (!own.isEmpty()) out.append(own);
  for (const Json& t : order.value("partyTables", Json::array()))
    if (t.is_string() && !out.contains(_q(t))) out.append(_q(t));
  return out;
}
}  // namespace

// Works on a copy, so _store keeps the plain section and the state of the tables is worked out
// afresh from the orders at each request. An order covering several tables is listed under each of
// them.
Json StoreServer::_floorSection(const Json& section) const {
  Json out = section;
  // A table with an open order on it, or covered by an order's party, is taken.
  for (Json& table : out["tableList"]) {
    Json orders = Json::array();
    for (const Json& o : _orders->orders())
      if (OrderBook::onTheFloor(o) && _tablesOf(o).contains(_q(table.value("name", Json()))))
        orders.push_back(Json{{"companyId", _s(_companyId)},
                              {"branchId", section.value("branchId", Json())},
                              {"tableName", table.value("name", Json())},
                              {"orderId", o["id"]},
                              {"partyId", _s(OrderBook::partyOf(o))},
                              {"tableType", table.value("floorType", Json("dinein"))},
                              {"seatTime", o.value("created", Json())},
                              {"seqNum", o.value("sequenceNumber", Json())},
                              {"orderNum", o.value("orderNumber", Json())},
                              {"staffName", o.value("serverName", Json())},
                              {"amountDue", o.value("balanceAmount", Json(0.0))},
                              {"partySize", o.value("numOfGuest", Json(1))},
                              {"isLocked", !_orders->lockedBy(_q(o["id"])).isEmpty()},
                              {"tableStatus", _s(OrderBook::tableStatus(o))}});
    // A table shows the state of the first party's order that is furthest from paid.
    static const QStringList kRanks{QStringLiteral("seated"), QStringLiteral("sent"), QStringLiteral("check"),
                                    QStringLiteral("paid")};
    // The lowest place in kRanks wins: with one order "paid" (3) and one "sent" (1) the table
    // shows "sent". A status not in the list gives -1 and is passed over; if no order has a known
    // one, the table shows as "available".
    qsizetype rank = -1;
    for (const Json& entry : orders) {
      const qsizetype r = kRanks.indexOf(_q(entry["tableStatus"]));
      if (r >= 0 && (rank < 0 || r < rank)) rank = r;
    }
    table["tableStatus"] = rank < 0 ? "available" : _s(kRanks[rank]);
    table["orderList"] = orders;
  }
  return out;
}

// The seated parties: the open table orders grouped by their party, with every table a party's
// orders hold.
Json StoreServer::_parties() const {
  // A QHash has no order of its own, so the ids are kept beside it as they first appear. The
  // parties then come out in the sequence of the order book, the same from one request to the
  // next.
  QStringList ids;
  QHash<QString, QList<Json>> members;
  for (const Json& o : _orders->orders()) {
    if (!OrderBook::onTheFloor(o)) continue;
    const QString party = OrderBook::partyOf(o);
    if (!members.contains(party)) ids.append(party);
    members[party].append(o);
  }
  Json parties = Json::array();
  for (const QString& party : ids) {
    const QList<Json>& orders = members[party];
    QStringList tables;
    qint64 size = 0, due = 0;
    Json entries = Json::array();
    for (const Json& o : orders) {
      for (const QString& t : _tablesOf(o))
        if (!tables.contains(t)) tables.append(t);
      // An order without a whole number of guests counts as one person. The amounts are added in
      // cents, so that sums of many orders do not drift as doubles would.
      size += o.value("numOfGuest", Json(1)).is_number_integer() ? o["numOfGuest"].get<qint64>() : 1;
      due += toCents(o.value("balanceAmount", Json(0.0)));
      entries.push_back(Json{{"seatTime", o.value("created", Json())},
                             {"orderNum", o.value("orderNumber", Json())},
                             {"staffName", o.value("serverName", Json())},
                             {"partySize", o.value("numOfGuest", Json(1))},
                             {"amountDue", o.value("balanceAmount", Json(0.0))},
                             {"orderStatus", _s(OrderBook::tableStatus(o))},
                             {"isCheckRequested", _flag(o, "isCheckRequested", false)},
                             {"orderID", o["id"]},
                             {"partyID", _s(party)}});
    }
    Json tableList = Json::array();
    for (const QString& t : tables) tableList.push_back(_s(t));
    // There is a first one: an id enters the list only together with an order. That order gives
    // the party its seat time, its creator and its kind, so a party counts as a bar tab when its
    // first order is one.
    const Json& first = orders.first();
    parties.push_back(Json{{"id", _s(party)},
                           {"name", _s(tables.value(0))},
                           {"seatTime", first.value("created", Json())},
                           {"amountDue", fromCents(due)},
                           {"partySize", size},
                           {"tables", tableList},
                           {"tableType", _q(first["orderType"]) == QLatin1String("bar") ? "bar" : "dinein"},
                           {"createdBy", first.value("serverName", Json())},
                           {"orders", entries}});
  }
  return parties;
}

namespace {
// Accepts a blank between date and time as well as a "T": position 10 is the first one after
// "yyyy-MM-dd". The format with milliseconds is tried first, then the plain one. Blank and
// unreadable texts both give nullopt, so callers cannot tell the two apart.
std::optional<QDateTime> _time(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  QString t = text.trimmed();
  if (t.size() > 10 && t[10] == u' ') t[10] = u'T';
  QDateTime time = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!time.isValid()) time = QDateTime::fromString(t, Qt::ISODate);
  if (!time.isValid()) return std::nullopt;
  return time;
}
}  // namespace

// Both ends belong to the period, and an end that is blank or unreadable leaves that side open. An
// order whose own time does not read is kept in whatever period is asked for, so it shows up in
// reports instead of vanishing from them.
QList<Json> StoreServer::_ordersBetween(const QString& start, const QString& end) const {
  const std::optional<QDateTime> from = _time(start), to = _time(end);
  QList<Json> out;
  for (const Json& o : _orders->orders()) {
    const std::optional<QDateTime> made = _time(_q(o.value("created", Json())));
    if (made && from && *made < *from) continue;
    if (made && to && *made > *to) continue;
    out.append(o);
  }
  return out;
}

// The branch the store serves (the one marked as this branch, else the first).
Json StoreServer::_branch() const {
  // Gives an object in each case, an empty one if need be, so callers can use value() on the
  // result without a test.
  const Json branches = _store.value("branches", Json::array());
  if (!branches.is_array() || branches.empty()) return Json::object();
  for (const Json& b : branches)
    if (b.is_object() && _flag(b, "isThisBranch", false)) return b;
  return branches[0].is_object() ? branches[0] : Json::object();
}

// The branch's address on one line, as its receipts print it: "street, city state zip".
QString StoreServer::_branchAddress() const {
  // Parts that are missing or blank leave no separator behind: without a street the line starts
  // with the city, and without city, state and zip it is the street alone.
  const Json b = _branch();
  QStringList place;
  for (const char* key : {"city", "state", "zip"})
    if (const QString part = _q(b.value(key, Json())).trimmed(); !part.isEmpty()) place.append(part);
  QStringList parts;
  if (const QString street = _q(b.value("street", Json())).trimmed(); !street.isEmpty()) parts.append(street);
  if (!place.isEmpty()) parts.append(place.join(u' '));
  return parts.join(QStringLiteral(", "));
}

// The close-out report of a period, summed in cents from the orders made in it.
Json StoreServer::_closeOut(const HttpCall& call) const {
  // Computed from the order book at each call; nothing is stored, and asking for a report does not
  // close the day. The staff and terminal filters work only when they are not empty, and both must
  // fit when both are given.
  const QString start = call.queryValue("start").value_or(QString());
  const QString end = call.queryValue("end").value_or(QString());
  const QString forStaff = call.queryValue("closeout_for_staff").value_or(QString());
  const QString forTerminal = call.queryValue("closeout_for_terminal").value_or(QString());
  qint64 gross = 0, net = 0, total = 0, tax = 0, tips = 0, discounts = 0, surcharges = 0, cash = 0, card = 0, unpaid = 0,
         unpaidTotal = 0;
  qint64 paid = 0;
  qint64 orders = 0, cashCount = 0, cardCount = 0, taxCount = 0, items = 0;
  QMap<QString, std::pair<qint64, qint64>> byType;  // count, total
  Json voids = Json::array(), unpaidDetails = Json::array();
  for (const Json& o : _ordersBetween(start, end)) {
    if (!forStaff.isEmpty() && _q(o.value("serverName", Json())) != forStaff) continue;
    if (!forTerminal.isEmpty() && _q(o.value("terminal", Json())) != forTerminal) continue;
    const QString status = _q(o["orderStatus"]);
    // A combined order's lines and sums are on the order that took it in.
    if (status == QLatin1String("combined")) continue;
    // Listed by themselves and then skipped, so a void order adds nothing to the sums below nor to
    // the count of orders and the average made from it.
    if (status == QLatin1String("void")) {
      voids.push_back(Json{{"seq", o.value("orderNumber", Json(""))},
                           {"name", o.value("voidedByName", Json(""))},
                           {"name2", o.value("authorizedVoidName", Json(""))},
                           {"comment", o.value("voidReason", Json(""))},
                           {"amount", o.value("totalAmount", Json(0.0))}});
      continue;
    }
    ++orders;
    // The order's total holds its tips, and so does what was paid; the tips are reported apart.
    const qint64 orderTips = toCents(o.value("tipsAmount", Json(0.0)));
    // For a total of 23.00 with a tip of 3.00 this is 2300 - 300 = 2000 cents. It feeds the total
    // sales and the sums by order type, so the two agree.
    const qint64 beforeTips = toCents(o["totalAmount"]) - orderTips;
    gross += toCents(o["subtotalAmount"]);
    discounts += toCents(o["totalDiscountAmount"]);
    surcharges += toCents(o.value("totalSurchargeAmount", Json(0.0)));
    net += toCents(o["subtotalAmount"]) - toCents(o["totalDiscountAmount"]);
    total += beforeTips;
    tax += toCents(o["totalTaxAmount"]);
    tips += orderTips;
    // The tip comes off what was paid as it came off the total: 23.00 paid with a tip of 3.00
    // counts as 20.00. With nothing paid yet the difference would be -300, which the max turns
    // into 0.
    paid += std::max<qint64>(0, toCents(o.value("paidAmount", Json(0.0))) - orderTips);
    if (toCents(o["totalTaxAmount"]) > 0) ++taxCount;
    // Counts dishes, not lines: a line with quantity 3 adds 3. Lines at zero or without a whole
    // number add nothing.
    for (const Json& seat : o["seatList"])
      for (const Json& line : seat["detailsList"])
        if (line.value("quantity", Json(0)).is_number_integer() && line["quantity"].get<qint64>() > 0)
          items += line["quantity"].get<qint64>();
    // operator[] starts an unknown type at 0 and 0. QMap keeps its keys sorted, so the details
    // below come out by type name.
    auto& type = byType[_q(o["orderType"])];
    ++type.first;
    type.second += beforeTips;
    // Sorted by kind from the payments themselves. Tips stay in these sums, so cash and card
    // together may come to more than the "paid" of the summary. A payment of another kind enters
    // neither.
    for (const Json& p : o["paymentList"]) {
      const QString kind = _q(p.value("paymentType", Json()));
      if (kind == QLatin1String("cash")) {
        cash += toCents(p.value("paidAmount", Json(0.0)));
        ++cashCount;
      } else if (kind == QLatin1String("credit")) {
        card += toCents(p.value("paidAmount", Json(0.0)));  // the sale and its tip
        ++cardCount;
      }
    }
    // An order counts as unpaid by its balance, not by its status, so a partly paid one is listed
    // with what is left of it while its total goes into unpaidTotal in full.
    if (toCents(o["balanceAmount"]) > 0) {
      unpaid += toCents(o["balanceAmount"]);
      unpaidTotal += toCents(o["totalAmount"]);  // as each unpaid order is listed, tips due and all
      unpaidDetails.push_back(Json{{"seq", o.value("orderNumber", Json(""))},
                                   {"name", o.value("serverName", Json(""))},
                                   {"total", o["totalAmount"]},
                                   {"unpaid", o["balanceAmount"]}});
    }
  }
  Json typeDetails = Json::array();
  for (auto it = byType.cbegin(); it != byType.cend(); ++it)
    typeDetails.push_back(Json{{"name", _s(it.key())}, {"count", it.value().first}, {"total", fromCents(it.value().second)}});
  // Sections this server keeps no figures for are sent as zero counts and empty lists rather than
  // left out. The average is a division of whole cents, so 10.00 over 3 orders gives 3.33; without
  // orders it is 0.0, which also avoids dividing by zero.
  return Json{
      {"from", _s(start)},
      {"to", _s(end)},
      {"branchName", _s(_q(_branch().value("name", Json())))},
      {"branchPhone", _s(_q(_branch().value("phone", Json())))},
      {"branchAddress", _s(_branchAddress())},
      {"staff", _s(forStaff)},
      {"terminal", forTerminal.isEmpty() ? Json() : Json(_s(forTerminal))},
      {"closeOutBy", _s(call.queryValue("closeout_by").value_or(QString()))},
      {"closeOutSummary", Json{{"grossSales", fromCents(gross)},
                               {"netSales", fromCents(net)},
                               {"totalSales", fromCents(total)},
                               {"paid", fromCents(paid)},
                               {"unpaid", fromCents(unpaid)},
                               {"tax", fromCents(tax)},
                               {"tips", fromCents(tips)},
                               {"discount", fromCents(discounts)},
                               {"itemSales", fromCents(gross)},
                               {"total", fromCents(total)},
                               {"orderTypeSales", Json{{"name", "all"}, {"count", orders}, {"details", typeDetails}}}}},
      {"cashPaymentSummary", Json{{"count", cashCount}, {"cashIn", fromCents(cash)}, {"cashRemain", fromCents(cash)}}},
      {"creditCardPaymentSummary", Json{{"count", cardCount}, {"totalAmt", fromCents(card)}, {"details", Json::array()}}},
      {"otherPaymentSummary", Json{{"name", "other"}, {"count", 0}}},
      {"customPaymentSummary", Json{{"name", "custom"}, {"count", 0}}},
      {"giftCardPurchaseSummary", Json{{"count", 0}}},
      {"certificatePurchaseSummary", Json{{"count", 0}}},
      {"membershipPurchaseSummary", Json{{"count", 0}}},
      {"averageSales", Json{{"orderCount", orders}, {"perOrder", orders ? fromCents(total / orders) : 0.0}}},
      {"foodSales", Json{{"count", items}, {"subtotal", fromCents(gross)}, {"orderDisount", fromCents(discounts)},
                         {"details", Json::array()}}},
      {"surchargeSummary", Json{{"count", surcharges > 0 ? 1 : 0}, {"total", fromCents(surcharges)}, {"details", Json::array()}}},
      {"salesCategory", Json{{"count", 0}, {"details", Json::array()}}},
      {"taxSummary", Json{{"count", taxCount}, {"total", fromCents(tax)},
                          {"details", Json::array({Json{{"name", "Sales Tax"}, {"count", taxCount}, {"amount", fromCents(tax)}}})}}},
      {"orderSummaries", Json::array()},
      {"originSummaries", Json::array()},
      {"payoutSummary", Json::array()},
      {"voidPayoutSummary", Json::array()},
      {"tipsSummary", Json{{"tips", fromCents(tips)}, {"details", Json::array()}}},
      {"voidOrders", voids},
      {"voidCardOrders", Json::array()},
      {"combinedOrders", Json::array()},
      {"deletedDishes", Json::array()},
      {"unpaidOrder", Json{{"total", fromCents(unpaidTotal)}, {"unpaid", fromCents(unpaid)}, {"details", unpaidDetails}}},
      {"cakeSummary", Json{{"count", 0}}},
      {"pickUpCakeSummary", Json{{"count", 0}}},
      {"discountSummary", Json::array()},
      {"taxInfo", Json::object()},
      {"creditCardTips", Json{{"count", 0}, {"details", Json::array()}}},
  };
}

// A folder set in the options wins, even if it does not exist. Next comes a folder "pictures"
// beside the store file, if there is one, and last the demo pictures among the assets.
QString StoreServer::picturesDir() const {
  if (!_options.picturesDir.isEmpty()) return _options.picturesDir;
  const QString beside = QFileInfo(_options.storeFile).dir().filePath(QStringLiteral("pictures"));
  if (QFileInfo(beside).isDir()) return beside;
  return AssetPaths::path(QStringLiteral("assets/demo_data/pictures"));
}

namespace {

// A picture's path in the pictures folder as the store data names it, or none for anything else
// (an address of its own, a path that climbs out of the folder).
std::optional<QString> _picturePath(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const QString text = QString::fromStdString(value.get<std::string>());
  // Folder and file names are letters, digits, "_" and "-", with a dot just before the ending.
  // "pictures/menu/tea.png" fits; "pictures/../tea.png" does not, because ".." is no such name,
  // nor does a full web address. Both _servedStore() and _picture() go by this one pattern, so
  // what is announced can also be fetched.
  static const QRegularExpression relative(QStringLiteral(R"(^pictures/([A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\.png$)"));
  if (!relative.match(text).hasMatch()) return std::nullopt;
  return text;
}

}  // namespace

// Works on a copy in which relative picture paths get this server's address in front; _store
// itself keeps them relative. The port is the one the endpoint reports, or the configured one
// while there is no endpoint. Values that _picturePath() turns down are served as they are.
Json StoreServer::_servedStore() const {
  Json out = _store;
  const QString base = QStringLiteral("http://%1:%2/").arg(_options.host).arg(_api ? _api->port() : _options.apiPort);
  const auto served = [&](Json& value) {
    if (const std::optional<QString> path = _picturePath(value)) value = (base + *path).toStdString();
  };
  if (out.contains("images") && out["images"].is_array())
    for (Json& image : out["images"])
      if (image.is_object() && image.contains("imageUrl")) served(image["imageUrl"]);
  if (out.contains("menuCategories") && out["menuCategories"].is_array())
    for (Json& category : out["menuCategories"])
      if (category.is_object() && category.contains("imageUrl")) served(category["imageUrl"]);
  return out;
}

// The path comes without its "pictures/", which is put back for the check so that the same pattern
// applies. The check has to come before the path is joined to the folder. A refused name and a
// missing file get the same answer.
HttpAnswer StoreServer::_picture(const QString& path) const {
  if (!_picturePath(Json(("pictures/" + path).toStdString())))
    return HttpAnswer::text(QStringLiteral("No picture %1 on this store server").arg(path), 404);
  QFile file(QDir(picturesDir()).filePath(path));
  if (!file.open(QIODevice::ReadOnly))
    return HttpAnswer::text(QStringLiteral("No picture %1 on this store server").arg(path), 404);
  return HttpAnswer{200, file.readAll(), "image/png"};
}

// Everything but the orders.
HttpAnswer StoreServer::_storeRoutes(const HttpCall& call, const QString& device) {
  // As in the order routes, the first test that fits answers and a path unknown here ends in an
  // empty 404. Exact paths stand before the prefixes that would also match them.
  const QByteArray& m = call.method;
  const QString& p = call.path;
  if (p == QLatin1String("/api/data") && m == "GET") return _json(_servedStore());
  if (p.startsWith(QLatin1String("/pictures/")) && m == "GET") return _picture(p.mid(int(qstrlen("/pictures/"))));
  // There is nothing to drop: the payload and the floor are built from _store and the orders at
  // each request, so these calls are merely acknowledged.
  if ((p == QLatin1String("/api/data/invalidate") || p == QLatin1String("/v2/data/invalidate/floor") ||
       p.startsWith(QLatin1String("/v2/data/invalidate/menuitem/"))) && m == "GET")
    return HttpAnswer::empty(200);
  if (p == QLatin1String("/v2/data/cancel-reload") && m == "POST") return HttpAnswer::empty(200);
  if (p == QLatin1String("/service/last-sync-time") && m == "GET")
    return _json(Json(_s(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))));
  if (p == QLatin1String("/api/data/terminal") && m == "GET") {
    // A terminal not named yet is known by its device id from its first question on, and is
    // listed with it until someone names it.
    const QString computer = call.queryValue("computer_name").value_or(QString()).trimmed();
    if (computer.isEmpty()) return HttpAnswer::text(QStringLiteral("The terminal's device id is missing"), 400);
    if (!_terminalNames.contains(computer)) {
      _terminalNames.insert(computer, computer);
      _saveState();
    }
    return _json(Json(_s(_terminalNames.value(computer))));
  }
  if (p == QLatin1String("/v2/data/terminal") && m == "PUT") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const QString computer = _q(b->value("computerName", Json()));
    const QString name = _q(b->value("terminalName", Json()));
    if (computer.isEmpty() || name.isEmpty()) return HttpAnswer::text(QStringLiteral("The terminal needs its computer name and a name"), 400);
    _terminalNames.insert(computer, name);
    _saveState();
    return HttpAnswer::empty(200);
  }
  if (p == QLatin1String("/v2/data/terminals") && m == "GET") {
    Json list = Json::array();
    for (auto it = _terminalNames.cbegin(); it != _terminalNames.cend(); ++it)
      list.push_back(Json{{"computerName", _s(it.key())}, {"terminalName", _s(it.value())}});
    return _json(list);
  }

  // Staff.
  const QString staffPrefix = QStringLiteral("/api/staff/is-shift-in/");
  if (p.startsWith(staffPrefix) && m == "GET") {
    bool ok = false;
    const qint64 id = p.mid(staffPrefix.size()).toLongLong(&ok);
    if (!ok) return HttpAnswer::text(QStringLiteral("The staff id does not read"), 400);
    // Not clocked in is said in words: an empty 404 here would read as a request not served.
    return _clockedIn.contains(id) ? HttpAnswer::empty(200) : HttpAnswer::text(QStringLiteral("Not clocked in"), 404);
  }
  // Searches the store's staff list and gives a copy. The ids are compared as JSON values, so an
  // id kept as text does not match the number.
  const auto staffOf = [&](qint64 id) -> std::optional<Json> {
    for (const Json& x : _store.value("staffs", Json::array()))
      if (x.value("id", Json()) == Json(id)) return x;
    return std::nullopt;
  };
  // One clocked-in spell of a staff member as the terminal reads an attendance.
  const auto attendance = [&](qint64 id, const Json& staff, const QDateTime& start, const std::optional<QDateTime>& end) {
    Json a = {{"id", "attendance-" + std::to_string(id) + "-" + std::to_string(start.toMSecsSinceEpoch())},
              {"shiftId", nullptr},
              {"start", _s(start.toString(Qt::ISODateWithMs))},
              {"end", end ? Json(_s(end->toString(Qt::ISODateWithMs))) : Json()},
              {"staffName", staff.value("nickName", Json(""))},
              {"staffId", id},
              {"date", _s(start.toString(Qt::ISODateWithMs))}};
    if (end) a["mins"] = start.secsTo(*end) / 60;
    return a;
  };
  if ((p == QLatin1String("/v2/staff/shift-in") || p == QLatin1String("/v2/staff/shift-out")) && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    if (!b->is_object() || !b->value("staffID", Json()).is_number_integer())
      return HttpAnswer::text(QStringLiteral("The staff id does not read"), 400);
    const qint64 id = (*b)["staffID"].get<qint64>();
    const std::optional<Json> staff = staffOf(id);
    // Tested before the clock is touched, so _clockedIn takes in only people of this store.
    if (!staff) return HttpAnswer::text(QStringLiteral("Staff %1 is not known").arg(id), 400);
    if (p.endsWith(QLatin1String("shift-in"))) {
      if (_clockedIn.contains(id)) return HttpAnswer::text(QStringLiteral("%1 is clocked in already").arg(_q((*staff)["nickName"])), 400);
      _clockedIn.insert(id, QDateTime::currentDateTimeUtc());
      _saveState();
      return HttpAnswer::empty(200);
    }
    if (!_clockedIn.contains(id)) return HttpAnswer::text(QStringLiteral("%1 is not clocked in").arg(_q((*staff)["nickName"])), 400);
    // take() removes the entry and returns its start, which the answer still needs. The state is
    // saved right after, so a restart does not bring the person back as clocked in.
    const QDateTime start = _clockedIn.take(id);
    _saveState();
    return _json(Json{{"attendance", attendance(id, *staff, start, QDateTime::currentDateTimeUtc())}, {"shift", nullptr}});
  }
  const QString shiftPrefix = QStringLiteral("/v2/staff/shift/");
  if (p.startsWith(shiftPrefix) && m == "GET") {
    bool ok = false;
    const qint64 id = p.mid(shiftPrefix.size()).toLongLong(&ok);
    const std::optional<Json> staff = ok ? staffOf(id) : std::nullopt;
    if (!staff) return HttpAnswer::text(QStringLiteral("No such staff"), 404);
    // Nobody on a shift: no shift to read (the terminals take an answer without a body as none).
    if (!_clockedIn.contains(id)) return HttpAnswer::empty(204);
    return _json(Json{{"attendance", attendance(id, *staff, _clockedIn.value(id), std::nullopt)}, {"shift", nullptr}});
  }
  if (p.startsWith(QLatin1String("/v2/staff/available-shifts/")) && m == "GET") return _json(Json::array());
  if (p == QLatin1String("/v2/staff/clocked-in") && m == "GET") {
    Json staffs = Json::array();
    // _clockedIn is kept across restarts while the staff come from the store file, so an id may no
    // longer be known; it is left out of the list and not reported as an error.
    for (auto it = _clockedIn.cbegin(); it != _clockedIn.cend(); ++it)
      if (const std::optional<Json> x = staffOf(it.key()))
        staffs.push_back(Json{{"staffName", x->value("nickName", Json(""))}, {"staffId", it.key()}, {"staffTypeId", 0}});
    return _json(Json{{"staffs", staffs}});
  }
  if (p == QLatin1String("/v2/staff/working-staff") && m == "GET") {
    Json staffs = Json::array();
    for (auto it = _clockedIn.cbegin(); it != _clockedIn.cend(); ++it)
      if (const std::optional<Json> x = staffOf(it.key())) staffs.push_back(*x);
    return _json(staffs);
  }

  // Printers.
  if (p == QLatin1String("/v2/printer/mapping") && m == "GET") return _json(_printerMapping);
  if (p == QLatin1String("/v2/printer/mapping") && m == "PUT") {
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    if (!b->is_array()) return HttpAnswer::text(QStringLiteral("The printer mapping is not a JSON array"), 400);
    // The whole list is tested before the old mapping goes. Printing later calls value() on the
    // entries, which throws on anything but an object.
    for (const Json& entry : *b)
      if (!entry.is_object()) return HttpAnswer::text(QStringLiteral("A printer mapping is not a JSON object"), 400);
    _printerMapping = *b;
    _saveState();
    return HttpAnswer::empty(200);
  }
  if (p == QLatin1String("/v2/printer/print-method") && m == "GET") return _json(Json{{"print-method", _s(_printMethod)}});
  if (p == QLatin1String("/v2/printer/print-method") && m == "PUT") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const QString method = _q(b->value("print-method", Json()));
    // The same two words that _loadState() accepts; a third one would be saved but not read back.
    if (method != QLatin1String("image") && method != QLatin1String("text"))
      return HttpAnswer::text(QStringLiteral("The print method is \"image\" or \"text\""), 400);
    _printMethod = method;
    _saveState();
    return HttpAnswer::empty(200);
  }

  // Floor plans, tables, parties.
  if (p == QLatin1String("/api/floor/tables") && m == "GET") {
    Json names = Json::array();
    for (const Json& section : _store.value("floorSections", Json::array()))
      if (_q(section.value("floorType", Json())) != QLatin1String("bar"))
        for (const Json& t : section.value("tableList", Json::array())) names.push_back(t.value("name", Json("")));
    return _json(names);
  }
  if (p == QLatin1String("/v2/floor/bar/tables") && m == "GET") {
    Json names = Json::array();
    for (const Json& section : _store.value("floorSections", Json::array()))
      if (_q(section.value("floorType", Json())) == QLatin1String("bar"))
        for (const Json& t : section.value("tableList", Json::array())) names.push_back(t.value("name", Json("")));
    return _json(names);
  }
  // Prefix matches, which is why the two "tables" paths are answered above: here "tables" would be
  // looked up as a section's id. The section goes through _floorSection(), so it comes with the
  // orders on its tables.
  for (const char* prefix : {"/api/floor/", "/v2/floor/bar/"}) {
    const QString root = QString::fromLatin1(prefix);
    if (p.startsWith(root) && m == "GET") {
      const QString id = p.mid(root.size());
      for (const Json& section : _store.value("floorSections", Json::array()))
        if (_q(section.value("id", Json())) == id) return _json(_floorSection(section));
      return HttpAnswer::text(QStringLiteral("No floor section %1").arg(id), 404);
    }
  }
  if (p == QLatin1String("/v2/party") && m == "GET") {
    Json out = Json::array();
    for (const Json& party : _parties())
      if (_q(party["tableType"]) != QLatin1String("bar")) out.push_back(party);
    return _json(out);
  }
  if ((p == QLatin1String("/v2/party/clear") || p == QLatin1String("/v2/party/bar/clear")) && m == "POST") {
    // The party leaves its tables; its orders stay as they are.
    const QString party = call.queryValue("party_id").value_or(QString());
    if (party.isEmpty()) return HttpAnswer::text(QStringLiteral("The party to clear is missing"), 400);
    const Outcome o = _orders->clearParty(party);
    return o.ok() ? HttpAnswer::empty(200) : _orderAnswer(o);
  }
  if (p == QLatin1String("/v2/party/check-requested") && m == "POST") {
    const Outcome o = _orders->checkRequested(device);
    return o.ok() ? HttpAnswer::empty(200) : _orderAnswer(o);
  }
  if ((p == QLatin1String("/v2/party/combine") || p == QLatin1String("/v2/party/bar/combine")) && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const QString into = _q(b->value("mainParty", Json()));
    const Json from = b->value("combiningParties", Json());
    if (into.isEmpty() || !from.is_array()) return HttpAnswer::text(QStringLiteral("The parties to combine are missing"), 400);
    QStringList parties;
    for (const Json& id : from) parties.append(_q(id));
    const Outcome o = _orders->combineParties(into, parties);
    return o.ok() ? HttpAnswer::empty(200) : _orderAnswer(o);
  }
  if (p == QLatin1String("/v2/party/table/copy") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const Json names = b->value("tableNames", Json());
    if (!names.is_array()) return HttpAnswer::text(QStringLiteral("The tables are not a JSON array"), 400);
    QStringList tables;
    for (const Json& t : names) tables.append(_q(t));
    const Outcome o = _orders->addPartyTables(_q(b->value("partyId", Json())), tables);
    return o.ok() ? HttpAnswer::empty(200) : _orderAnswer(o);
  }
  if ((p == QLatin1String("/v2/party/table") || p == QLatin1String("/v2/party/bar")) && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const Outcome o = _orders->moveParty(_q(b->value("partyId", Json())), _q(b->value("tableName", Json())));
    return o.ok() ? HttpAnswer::empty(200) : _orderAnswer(o);
  }
  // Dine-in parties and bar tabs are apart; a party is found by any table it holds.
  const auto partiesOf = [&](bool bar, const QString& table) {
    Json out = Json::array();
    for (const Json& party : _parties()) {
      if ((_q(party["tableType"]) == QLatin1String("bar")) != bar) continue;
      if (!table.isEmpty() && std::find(party["tables"].begin(), party["tables"].end(), Json(_s(table))) == party["tables"].end())
        continue;
      out.push_back(party);
    }
    return out;
  };
  if (p == QLatin1String("/v2/party/bar") && m == "GET") return _json(partiesOf(true, {}));
  for (const auto& [prefix, bar] : {std::pair{"/v2/party/table/", false}, std::pair{"/v2/party/bar/", true}}) {
    const QString root = QString::fromLatin1(prefix);
    if (p.startsWith(root) && m == "GET") {
      const QString table = p.mid(root.size());
      // Without this test an empty name would reach partiesOf() as "no filter" and answer with all
      // the parties of the kind.
      if (table.isEmpty()) return HttpAnswer::text(QStringLiteral("The table is missing"), 400);
      return _json(partiesOf(bar, table));
    }
  }
  if (p.startsWith(QLatin1String("/v2/order/party/")) && m == "GET") {
    const QString id = p.mid(QStringLiteral("/v2/order/party/").size());
    // Looks through the seated parties and not the order book, so an order that is no longer on
    // the floor gets the 404 below even if it is still kept.
    for (const Json& party : _parties())
      for (const Json& entry : party["orders"])
        if (_q(entry["orderID"]) == id) return _json(party);
    return HttpAnswer::text(QStringLiteral("The order has no party"), 404);
  }
  if (p.startsWith(QLatin1String("/v2/order/orders-in-party/")) && m == "GET") {
    Json out = Json::array();
    for (const Json& o : _orders->partyOrders(p.mid(QStringLiteral("/v2/order/orders-in-party/").size()))) out.push_back(o);
    return _json(out);
  }

  // The payout group's answer is returned whatever it is; its empty 404 then lets answer() go on
  // to the next group.
  if (p == QLatin1String("/api/payout") || p.startsWith(QLatin1String("/api/payout/"))) return _payoutRoutes(call);
  // Here nullopt means that the path was not one of the card routes and the tests below still get
  // it: "/api/creditcard/transactions/card-order" has this prefix too and is answered with an
  // empty list further down.
  if (p.startsWith(QLatin1String("/api/creditcard/")) || p.startsWith(QLatin1String("/v2/creditcard/")))
    if (std::optional<HttpAnswer> a = _cardRoutes(call, device)) return *a;

  // Reports and the close-out of the day.
  if (p == QLatin1String("/api/report/closeout") && m == "GET") {
    // Both ends must read as times. _ordersBetween() would take a bad one as an open side and the
    // report would silently cover more than was asked for.
    if (!_time(call.queryValue("start").value_or(QString())) || !_time(call.queryValue("end").value_or(QString())))
      return HttpAnswer::text(QStringLiteral("The close-out needs the start and the end of its period"), 400);
    return _json(_closeOut(call));
  }
  if (p == QLatin1String("/api/report/last-closeout-time") && m == "GET") {
    // Always a time (the terminals read nothing else): before the first close-out, the start
    // of the day of the first order kept, or of today, so that the first period holds them all.
    if (!_lastCloseOut.isEmpty()) return _json(Json(_s(_lastCloseOut)));
    QDateTime first = QDateTime::currentDateTime();
    for (const Json& o : _orders->orders())
      if (const std::optional<QDateTime> made = _time(_q(o.value("created", Json()))); made && made->toLocalTime() < first)
        first = made->toLocalTime();
    // Taken back to local midnight, so that orders made earlier on that day fall into the period
    // as well. The order times were turned into local time above for the same reason.
    return _json(Json(_s(QDateTime(first.date(), QTime(0, 0)).toString(Qt::ISODateWithMs))));
  }
  if (p == QLatin1String("/api/report/last-closeout-time") && m == "POST") {
    _lastCloseOut = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    _saveState();
    return HttpAnswer::empty(200);
  }
  if (p == QLatin1String("/api/report/summary/orders") && m == "GET") {
    Json list = Json::array();
    // No status is filtered out, so void and combined orders are listed here although the
    // close-out leaves them out of its sums. The bounds come under names of their own and may be
    // missing, which leaves that side open.
    for (const Json& o : _ordersBetween(call.queryValue("start_time").value_or(QString()),
                                        call.queryValue("end_time").value_or(QString()))) {
      Json payments = Json::array();
      for (const Json& pay : o["paymentList"]) payments.push_back(pay.value("paymentType", Json("")));
      list.push_back(Json{{"id", o["id"]},
                          {"orderNumber", o["orderNumber"]},
                          {"server", o.value("serverName", Json(""))},
                          {"orderType", o["orderType"]},
                          {"orderStatus", o["orderStatus"]},
                          {"payments", payments},
                          {"tableName", o.value("tableName", Json())},
                          {"terminal", o.value("terminal", Json())},
                          {"orderTime", o.value("created", Json())},
                          {"subtotal", o["subtotalAmount"]},
                          {"tax", o["totalTaxAmount"]},
                          {"tip", o.value("tipsAmount", Json(0.0))},
                          {"discount", o["totalDiscountAmount"]},
                          {"surcharge", o.value("totalSurchargeAmount", Json(0.0))},
                          {"total", o["totalAmount"]},
                          {"paid", o["paidAmount"]},
                          {"amountDue", o["balanceAmount"]},
                          {"guestNum", o.value("numOfGuest", Json(1))}});
    }
    return _json(list);
  }

  if (p.startsWith(QLatin1String("/v2/notification"))) return _notificationRoutes(call, device);
  // What the terminals read as lists of nothing in this store.
  for (const char* empty : {"/v2/detailhistory/order/", "/api/creditcard/transactions/card-order",
                            "/v2/promotion"}) {
    if (p.startsWith(QString::fromLatin1(empty)) && m == "GET") return _json(Json::array());
  }
  if (p.startsWith(QLatin1String("/api/log/")) && m == "POST") return HttpAnswer::empty(200);
  // A promotion code on the held order: one of the store's codes, its offer (a rate of the
  // order, or an amount) off what the lines come to; a new code replaces the last. Any other
  // code is refused as the store words it. Taking the code off leaves an order without one as
  // it is.
  if (p == QLatin1String("/v2/promotion") && m == "POST") {
    const QString code = call.queryValue(QStringLiteral("code")).value_or(QString());
    // Points into _promotionCodes, which this request does not alter, so the pointer holds until
    // the lambda has run. An empty code matches nothing; if a code is in the list twice, the last
    // one counts.
    const Json* offer = nullptr;
    if (_promotionCodes.is_array())
      for (const Json& c : _promotionCodes)
        if (c.is_object() && !code.isEmpty() && _q(c.value("code", Json())) == code) offer = &c;
    return _orderAnswer(_orders->change(device, [&](Json& order) -> std::optional<Outcome> {
      if (_q(order["orderStatus"]) != QLatin1String("open"))
        return Outcome::refused(400, QStringLiteral("The order is %1 and cannot change").arg(_q(order["orderStatus"])));
      if (!offer) return Outcome::refused(400, QStringLiteral("This code is not valid"));
      Json line = {{"name", offer->value("name", Json(_s(code)))}, {"promotionType", "code"}, {"promotionCode", _s(code)}};
      const Json rate = offer->value("rate", Json());
      // A rate is a fraction above 0 and up to 1, so 0.1 is a tenth of the order, and the amount
      // beside it is 0.0. With no rate, or one outside that range such as 15, the offer's amount
      // is used instead, or 0.0 if that is no number.
      if (rate.is_number() && rate.get<double>() > 0 && rate.get<double>() <= 1) {
        line["rate"] = rate;
        line["amount"] = 0.0;
      } else {
        line["amount"] = offer->value("amount", Json(0.0)).is_number() ? (*offer)["amount"] : Json(0.0);
      }
      order["promotionCode"] = _s(code);
      // A new list with one entry, which is how a second code takes the place of the first instead
      // of adding to it.
      order["promotionList"] = Json::array({line});
      return std::nullopt;
    }));
  }
  if (p == QLatin1String("/v2/promotion") && m == "DELETE") {
    const Outcome held = _orders->locked(device);
    // Gives back the refusal when the terminal holds no order, or the order as it is when it has
    // no code. In both cases change() is not called.
    if (!held.ok() || _q(held.body.value("promotionCode", Json())).isEmpty()) return _orderAnswer(held);
    return _orderAnswer(_orders->change(device, [&](Json& order) -> std::optional<Outcome> {
      if (_q(order["orderStatus"]) != QLatin1String("open"))
        return Outcome::refused(400, QStringLiteral("The order is %1 and cannot change").arg(_q(order["orderStatus"])));
      order["promotionCode"] = nullptr;
      order["promotionList"] = Json::array();
      return std::nullopt;
    }));
  }
  Q_UNUSED(device);
  return HttpAnswer{404, {}, {}};
}

// A card charge as the terminals read a card transaction: the terminal's answer, the order's
// number, server and table, and the amounts of the payment the order took.
void StoreServer::_recordCardCharge(const Json& taken, const Json& order, const QString& device) {
  // Must be called right after payCard() with the order it returned: the last entry of the payment
  // list is then the payment of this charge. An order without payments leaves nothing to record.
  const Json payments = order.value("paymentList", Json::array());
  if (payments.empty()) return;
  const Json& payment = payments.back();
  // The reference is what later tip and batch calls look the charge up by, so one without it gets
  // its own: with three charges on the list the next becomes "card-4".
  QString reference = _q(taken.value("POSReferenceNumber", Json("")));
  if (reference.isEmpty()) reference = QStringLiteral("card-%1").arg(_cardTransactions.size() + 1);
  // Passes on only texts; a missing key or a value of another type becomes null in the record.
  const auto text = [&](const char* key) { return taken.value(key, Json()).is_string() ? taken[key] : Json(); };
  // The payment's line shows what the card paid: the sale and the tip.
  const qint64 tip = toCents(payment.value("tipsAmount", Json(0.0)));
  // The payment's own sale amount is used if it has one. If not, it is what was paid less the tip:
  // 23.00 with a tip of 3.00 gives 20.00. The total recorded is then built from sale and tip
  // again, so the three fit together.
  const qint64 sale = toCents(payment.value("saleAmount", Json(fromCents(toCents(payment.value("paidAmount", Json(0.0))) - tip))));
  const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  _cardTransactions.push_back(Json{{"POSReferenceNumber", _s(reference)},
                                   {"orderID", order.value("id", Json())},
                                   {"invoiceNumber", order.value("orderNumber", Json(""))},
                                   {"posName", _s(device)},
                                   {"numOfGuest", order.value("numOfGuest", Json())},
                                   {"serverName", order.value("serverName", Json())},
                                   {"tableName", order.value("tableName", Json())},
                                   {"saleAmount", fromCents(sale)},
                                   {"tipAmount", fromCents(tip)},
                                   {"totalAmount", fromCents(sale + tip)},
                                   {"taxAmount", taken.value("taxAmount", Json())},
                                   {"authCode", taken.value("authCode", Json(""))},
                                   {"nameOnCard", taken.value("nameOnCard", Json(""))},
                                   {"cardNum", taken.value("cardNum", Json(""))},
                                   {"cardType", taken.value("cardType", Json(""))},
                                   {"expDate", text("expDate")},
                                   {"signature", text("signature")},
                                   {"additionalInfo", text("additionalInfo")},
                                   {"transactionType", text("transactionType")},
                                   {"status", "Approved"},
                                   {"isBatchClosed", false},
                                   {"transactionTime", _s(now)},
                                   {"terminalIP", text("terminalIP")},
                                   {"terminalPort", text("terminalPort")},
                                   {"creditTerminalType", text("creditTerminalType")},
                                   {"lastModified", _s(now)},
                                   {"ecrRefNum", text("ecrRefNum")},
                                   {"RefNum", text("RefNum")}});
  _saveState();
}

// Returns nullopt for a path it does not know, so that the caller can go on with its own tests.
// find() gives a pointer into _cardTransactions: edits through it change the kept record at once,
// and _saveState() has to follow them.
std::optional<HttpAnswer> StoreServer::_cardRoutes(const HttpCall& call, const QString& device) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  const auto find = [&](const QString& reference) -> Json* {
    for (Json& t : _cardTransactions)
      if (_q(t["POSReferenceNumber"]) == reference) return &t;
    return nullptr;
  };
  const auto listOf = [&](const std::function<bool(const Json&)>& keep) {
    Json out = Json::array();
    for (const Json& t : _cardTransactions)
      if (keep(t)) out.push_back(t);
    return _json(out);
  };
  const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  if (p == QLatin1String("/v2/creditcard/transactions/unbatched") && m == "GET")
    return listOf([](const Json& t) { return !_flag(t, "isBatchClosed", false); });
  if (p == QLatin1String("/api/creditcard/transactions/date") && m == "GET") {
    const std::optional<QDateTime> from = _time(call.queryValue("start").value_or(QString()));
    const std::optional<QDateTime> to = _time(call.queryValue("end").value_or(QString()));
    if (!from || !to) return HttpAnswer::text(QStringLiteral("A period of card transactions is from a start to an end"), 400);
    // The start belongs to the period and the end does not, so a charge on the border of two
    // periods is listed in one of them. That differs from _ordersBetween(), which includes both
    // ends. A charge whose time does not read is left out here.
    return listOf([&](const Json& t) {
      const std::optional<QDateTime> at = _time(_q(t.value("transactionTime", Json(""))));
      return at && *at >= *from && *at < *to;
    });
  }
  if (p == QLatin1String("/api/creditcard/transactions/order") && m == "GET") {
    const Outcome held = _orders->locked(device);
    if (!held.ok()) return _orderAnswer(held);
    const Json id = held.body.value("id", Json());
    return listOf([&](const Json& t) { return t.value("orderID", Json()) == id; });
  }
  if (p == QLatin1String("/v2/creditcard/tip/adjust") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    if (!b->is_object()) return HttpAnswer::text(QStringLiteral("The tip adjustment is not a JSON object"), 400);
    Json* t = find(_q(b->value("transactionID", Json(""))));
    if (!t) return HttpAnswer::text(QStringLiteral("No such card transaction"), 404);
    const Json tipValue = b->value("tip", Json());
    if (!tipValue.is_number() || !std::isfinite(tipValue.get<double>()) || tipValue.get<double>() < 0)
      return HttpAnswer::text(QStringLiteral("The tip does not read"), 400);
    if (_flag(*t, "isBatchClosed", false)) return HttpAnswer::text(QStringLiteral("The batch of this charge is closed"), 400);
    const QString status = _q((*t)["status"]);
    // A tip can be set and changed again in any of these three states. The charge goes from
    // "Approved" to "Pending Adjust" here, and the mark-adjusted call below takes it on to "Tip
    // Adjust".
    if (status != QLatin1String("Approved") && status != QLatin1String("Tip Adjust") && status != QLatin1String("Pending Adjust"))
      return HttpAnswer::text(QStringLiteral("A %1 charge takes no tip").arg(status), 400);
    const qint64 tip = std::llround(tipValue.get<double>() * 100.0);
    // The order gets the tip first: if the book refuses, the charge keeps its old tip and the two
    // do not part. A 404 from the book does not stop it, so the tip is still kept on the charge.
    // With a sale of 20.00 and a tip of 4.00 the charge then totals 24.00.
    const Outcome o = _orders->setCardTip(_q(t->value("orderID", Json(""))), _q((*t)["POSReferenceNumber"]), fromCents(tip), device);
    if (!o.ok() && o.status != 404) return _orderAnswer(o);
    (*t)["tipAmount"] = fromCents(tip);
    (*t)["totalAmount"] = fromCents(toCents((*t)["saleAmount"]) + tip);
    (*t)["status"] = "Pending Adjust";
    (*t)["lastModified"] = _s(now);
    const Json answer = *t;
    _saveState();
    return _json(answer);
  }
  if (p == QLatin1String("/api/creditcard/tip/mark-adjusted") && m == "POST") {
    Json* t = find(call.queryValue("transaction_id").value_or(QString()));
    if (!t) return HttpAnswer::text(QStringLiteral("No such card transaction"), 404);
    // Only a charge waiting for its terminal can be marked, so a second call for the same tip is
    // refused.
    if (_q((*t)["status"]) != QLatin1String("Pending Adjust"))
      return HttpAnswer::text(QStringLiteral("The charge has no tip waiting for its terminal"), 400);
    (*t)["status"] = "Tip Adjust";
    (*t)["lastModified"] = _s(now);
    _saveState();
    return HttpAnswer::empty(200);
  }
  // Shared by the two batch routes and leaves the saving to them, so that closing many charges
  // writes the state once.
  const auto batch = [&](Json& t) {
    t["isBatchClosed"] = true;
    t["batchClosedBy"] = _s(call.queryValue("staff").value_or(QString()));
    t["lastModified"] = _s(now);
  };
  if (p == QLatin1String("/api/creditcard/batch") && m == "POST") {
    // The terminals whose batch was closed; a charge taken without a terminal address goes with "".
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    if (!b->is_array()) return HttpAnswer::text(QStringLiteral("The closed terminals are not a JSON array"), 400);
    QSet<QString> closed;
    // The addresses are read to the end first, so a bad entry refuses the call before a charge is
    // closed. A set does for the lookup, and an address given twice does no harm.
    for (const Json& address : *b) {
      if (!address.is_string()) return HttpAnswer::text(QStringLiteral("A closed terminal is not a text"), 400);
      closed.insert(_q(address));
    }
    for (Json& t : _cardTransactions)
      if (!_flag(t, "isBatchClosed", false) && closed.contains(_q(t.value("terminalIP", Json(""))))) batch(t);
    _saveState();
    return HttpAnswer::empty(200);
  }
  const QString one = QStringLiteral("/api/creditcard/batch/");
  // Closes the one charge whose reference follows the slash. The route above is matched exactly
  // and has no slash at its end, so the two do not get in each other's way.
  if (p.startsWith(one) && m == "POST") {
    Json* t = find(p.mid(one.size()));
    if (!t) return HttpAnswer::text(QStringLiteral("No such card transaction"), 404);
    batch(*t);
    _saveState();
    return HttpAnswer::empty(200);
  }
  return std::nullopt;
}

// Cash paid out of the drawer: listed by day, made, changed and voided (kept as deleted).
HttpAnswer StoreServer::_payoutRoutes(const HttpCall& call) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  // Gives a pointer into _payouts for editing in place, or null. An empty id finds nothing, so a
  // request without an id cannot hit an entry that lacks one.
  const auto find = [&](const QString& id) -> Json* {
    for (Json& x : _payouts)
      if (_q(x.value("id", Json())) == id && !id.isEmpty()) return &x;
    return nullptr;
  };
  // What a payout may carry: texts and a positive amount.
  const auto read = [&](const Json& body, Json& into) -> std::optional<HttpAnswer> {
    if (!body.is_object()) return kNotJson;
    const Json amount = body.value("amount", into.value("amount", Json()));
    if (!amount.is_number() || !std::isfinite(amount.get<double>()) || amount.get<double>() <= 0)
      return HttpAnswer::text(QStringLiteral("A payout is an amount of more than nothing"), 400);
    for (const char* key : {"payoutBy", "paymentType", "payoutCategory", "description", "payoutTo", "terminal", "payoutTime"})
      if (body.contains(key) && (body[key].is_string() || body[key].is_null())) into[key] = body[key];
    into["amount"] = fromCents(toCents(amount));
    return std::nullopt;
  };
  if (p == QLatin1String("/api/payout") && m == "GET") {
    const std::optional<QDateTime> day = _time(call.queryValue("date").value_or(QString()));
    Json out = Json::array();
    // Days are compared in local time. Without a date that reads, the whole list is given; with
    // one, a payout whose own time does not read is left out. Void payouts stay in and are known
    // by "isDeleted".
    for (const Json& x : _payouts) {
      const std::optional<QDateTime> when = _time(_q(x.value("payoutTime", Json())));
      if (!day || (when && when->toLocalTime().date() == day->toLocalTime().date())) out.push_back(x);
    }
    return _json(out);
  }
  if (p.startsWith(QLatin1String("/api/payout/")) && m == "GET") {
    const Json* x = find(p.mid(QStringLiteral("/api/payout/").size()));
    return x ? _json(*x) : HttpAnswer::text(QStringLiteral("No such payout"), 404);
  }
  if (p == QLatin1String("/api/payout") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b) return kNotJson;
    // Numbered by the length of the list: after two payouts the next is "payout-3". This works
    // because voiding marks an entry and does not remove it; taking entries out of the list would
    // let ids repeat.
    Json payout = {{"id", "payout-" + std::to_string(_payouts.size() + 1)}, {"paymentType", "cash"}, {"isDeleted", false}};
    if (auto bad = read(*b, payout)) return *bad;
    // Covers a missing time and a null one alike, since the list by day has to find the payout
    // under some day.
    if (_q(payout.value("payoutTime", Json())).isEmpty()) payout["payoutTime"] = _s(now);
    payout["lastModified"] = _s(now);
    _payouts.push_back(payout);
    _saveState();
    return _json(payout);
  }
  if (p == QLatin1String("/api/payout") && m == "PUT") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    Json* x = find(_q(b->value("id", Json())));
    if (!x) return HttpAnswer::text(QStringLiteral("No such payout"), 404);
    if (_flag(*x, "isDeleted", false)) return HttpAnswer::text(QStringLiteral("The payout is void"), 400);
    // The edit is made on a copy and put back in one step once read() has accepted the body, so a
    // refused change leaves the kept payout as it was.
    Json changed = *x;
    if (auto bad = read(*b, changed)) return *bad;
    changed["modifiedBy"] = _s(call.queryValue("staff").value_or(QString()));
    changed["lastModified"] = _s(now);
    *x = changed;
    _saveState();
    return _json(changed);
  }
  if (p == QLatin1String("/api/payout") && m == "DELETE") {
    Json* x = find(call.queryValue("payout_id").value_or(QString()));
    if (!x) return HttpAnswer::text(QStringLiteral("No such payout"), 404);
    (*x)["isDeleted"] = true;
    (*x)["modifiedBy"] = _s(call.queryValue("staff").value_or(QString()));
    (*x)["lastModified"] = _s(now);
    _saveState();
    return HttpAnswer::empty(200);
  }
  return HttpAnswer{404, {}, {}};
}

// Answers the second endpoint, apart from answer() and its route groups. An unknown path gets its
// worded 404 right here, as no other group follows. The print and card routes wait in event loops
// of their own, so other events are handled while they run.
HttpAnswer StoreServer::relay(const HttpCall& call) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  // Each store payload a terminal fetched comes back as a copy: taken and dropped.
  if (p == QLatin1String("/api/datas") && m == "POST") return HttpAnswer::empty(200);
  if (p == QLatin1String("/api/printv2/order-cc") && m == "POST") {
    // The receipt of a terminal without a printer of its own, printed on the store printer it
    // names; answered once the printer took it, so a dead printer is never a printed receipt.
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object() || !b->contains("order") || !(*b)["order"].is_object()) return kNotJson;
    const QString printerId = call.queryValue("printer_id").value_or(QString());
    QString address;
    // An empty printer id matches nothing. If an id is in the mapping twice, the last entry
    // counts, and one without an address ends in the same 404 as an unknown printer. The address
    // is copied out, so a mapping changed during the wait below does not matter.
    for (const Json& entry : _printerMapping)
      if (_q(entry.value("printerId", Json())) == printerId && !printerId.isEmpty()) address = _q(entry.value("printerIp", Json()));
    if (address.isEmpty()) {
      emit logged(QStringLiteral("relay POST %1 -> 404 (no printer %2)").arg(p, printerId));
      return HttpAnswer::text(QStringLiteral("No printer \"%1\" in the printer mapping").arg(printerId), 404);
    }
    // Returns after the printer has taken the bytes or within the default time limit of
    // sendToPrinter(), with an empty text for success. The drawer opens only for a JSON true; a
    // text "true" or a 1 does not open it.
    const QString failure = sendToPrinter(address, receiptBytes((*b)["order"], b->value("creditCardTransactions", Json::array()),
                                                                b->value("cashDrawer", Json(false)) == Json(true),
                                                                _q(_branch().value("name", Json()))));
    emit logged(QStringLiteral("relay POST %1 %2 -> %3").arg(p, printerId, failure.isEmpty() ? QStringLiteral("200") : failure));
    if (!failure.isEmpty()) return HttpAnswer::text(failure, 502);
    return HttpAnswer::empty(200);
  }
  if ((p == QLatin1String("/api/cardconnect/capture") || p == QLatin1String("/api/cardconnect/void")) && m == "POST") {
    // Parsed just to refuse what is not JSON; what goes on to the terminal is the raw body, so
    // nothing is lost or reordered on the way.
    if (!_body(call)) return kNotJson;
    if (_options.cardTerminal.isEmpty())
      return HttpAnswer::text(QStringLiteral("No card terminal is set for this store server"), 502);
    // Passed on as it came; the terminal's answer goes back as it is.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(_options.cardTerminal + p));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // With a limit on the transfer the reply finishes even when the terminal stays silent, and
    // that signal is the only thing that ends the loop below.
    request.setTransferTimeout(30000);
    QNetworkReply* reply = manager.post(request, call.body);
    QEventLoop wait;
    connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    // Without an HTTP answer the attribute is not set and reads as 0, which becomes the 502 below
    // with the network error. Any status the terminal did send, an error included, goes back
    // unchanged with its body and type.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QString error = reply->errorString();
    reply->deleteLater();
    if (status == 0) return HttpAnswer::text(QStringLiteral("The card terminal did not answer: %1").arg(error), 502);
    return HttpAnswer{status, body, type};
  }
  emit logged(QStringLiteral("relay %1 %2 -> 404").arg(QString::fromLatin1(m), p));
  return HttpAnswer::text(QStringLiteral("No %1 %2 on this relay").arg(QString::fromLatin1(m), p), 404);
}

// Keeps the notifications in memory; they are not among what _saveState() writes. Storing one and
// telling the terminals are two steps: the event makes a terminal ask, and the GET route gives it
// the content.
HttpAnswer StoreServer::_notificationRoutes(const HttpCall& call, const QString& device) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  // Whether a terminal is among those a notification names (none named: every terminal).
  auto isFor = [](const Json& note, const QString& terminal) {
    const Json& to = note["posIDs"];
    if (to.empty()) return true;
    for (const Json& id : to)
      if (_q(id) == terminal) return true;
    return false;
  };
  if (p == QLatin1String("/v2/notification") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    // Either of the two is enough; only a notification with neither is refused.
    const QString title = _q(b->value("title", Json()));
    const QString description = _q(b->value("description", Json()));
    if (title.isEmpty() && description.isEmpty())
      return HttpAnswer::text(QStringLiteral("The notification needs a title or a description"), 400);
    Json to = Json::array();
    // Naming none (an empty list, or null as the stop of the online-order bell sends it) is for
    // every terminal.
    Json posIds = b->value("posIDs", Json::array());
    if (posIds.is_null()) posIds = Json::array();
    if (!posIds.is_array()) return HttpAnswer::text(QStringLiteral("posIDs must be a list of terminals"), 400);
    for (const Json& id : posIds)
      if (!_q(id).isEmpty()) to.push_back(_s(_q(id)));
    QString type = _q(b->value("notificationType", Json()));
    if (type.isEmpty()) type = QStringLiteral("CUSTOM");
    // The counter moves on with each notification, so an id is not given twice while the server
    // runs.
    const QString id = QStringLiteral("n-%1").arg(_nextNotification++);
    const Json orderId = b->value("orderID", Json());
    _notifications.push_back(Json{{"id", _s(id)},
                                  {"title", _s(title)},
                                  {"description", _s(description)},
                                  {"time", _s(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))},
                                  {"isRead", false},
                                  {"notificationType", _s(type)},
                                  {"orderID", orderId.is_string() ? orderId : Json()},
                                  {"posIDs", to},
                                  {"from", _s(device)}});
    // The terminals it names hear of it (and ring), every terminal when it names none.
    QStringList targets;
    for (const Json& t : to) targets.append(_q(t));
    // Published after the notification is on the list, so that a terminal asking at once finds it
    // there. An empty list of targets addresses every terminal, in line with isFor() above.
    _events->publish(type, QString(), targets);
    return _json(Json{{"id", _s(id)}});
  }
  if (p == QLatin1String("/v2/notification") && m == "GET") {
    const std::optional<QString> read = call.queryValue(QStringLiteral("is_read"));
    // Only the exact text "true" asks for the read ones; a missing parameter or another value
    // lists those not read yet.
    const bool wantRead = read && *read == QLatin1String("true");
    Json list = Json::array();
    for (const Json& note : _notifications)
      if (note["isRead"].get<bool>() == wantRead && isFor(note, device)) list.push_back(note);
    return _json(list);
  }
  const QString markRead = QStringLiteral("/v2/notification/mark-read/");
  if (p.startsWith(markRead) && m == "PATCH") {
    const QString id = p.mid(markRead.size());
    for (Json& note : _notifications) {
      if (_q(note["id"]) != id) continue;
      // There is one flag per notification and not one per terminal: when one terminal marks it
      // read, it leaves the unread list of the others too. Hence the event to all of them, with
      // the id.
      note["isRead"] = true;
      _events->publish(QStringLiteral("NOTIFICATION_READ_UPDATE"), id, {});
      return HttpAnswer::empty(200);
    }
    return HttpAnswer::text(QStringLiteral("No notification %1").arg(id), 404);
  }
  return HttpAnswer{404, {}, {}};
}

}  // namespace store_server
