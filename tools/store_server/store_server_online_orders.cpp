// Online orders on the local store server. The store file may hold the orders that came in from
// online ordering ("onlineOrders" beside the menu: an id, the platform, the order type, the
// customer and the items); each is taken into the orders once, as an open order on the board's
// "new" list, and then lives as any other order (a restart finds it where it was). The board
// lists every online order under its board status; a terminal marks the order it holds locked.
#include "store_server.h"
#include "json_text.h"

#include <QStringList>

namespace store_server {

namespace {

using namespace json_text;

const QString kOnline = QStringLiteral("Online Order");

// The board's lists, by the board status they hold.
constexpr const char* kBoards[] = {"new",       "inprogress", "ready",  "scheduled", "catering",
                                   "completed", "rejected",   "missed", "void"};

// What the online-ordering side names a party that is not a terminal.
QString _sourceOf(const QString& id) { return QStringLiteral("online-") + id; }

// One row of the board: the summary the terminals list, not the whole order.
Json _row(const Json& order) {
  qint64 items = 0;
  for (const Json& seat : order.value("seatList", Json::array()))
    for (const Json& line : seat.value("detailsList", Json::array()))
      if (line.value("quantity", Json(0)).is_number_integer()) items += line["quantity"].get<qint64>();
  Json row = {{"id", order.value("id", Json(""))},
              {"platform", order.value("originPlatform", Json(""))},
              {"orderNumber", order.value("orderNumber", Json(""))},
              {"orderType", order.value("orderType", Json(""))},
              {"orderStatus", order.value("orderStatus", Json(""))},
              {"originStatus", order.value("originStatus", Json(""))},
              {"serverName", order.value("serverName", Json(""))},
              {"customerName", order.value("customerName", Json(""))},
              {"customerPhone", order.value("customerPhone", Json(""))},
              {"itemCount", items},
              {"totalAmount", order.value("totalAmount", Json(0.0))},
              {"created", order.value("created", Json())}};
  if (order.contains("timeDue")) row["timeDue"] = order["timeDue"];
  return row;
}

}  // namespace

void StoreServer::_admitOnlineOrders(const Json& online) {
  if (!online.is_array()) {
    emit logged(QStringLiteral("The store's \"onlineOrders\" is not a list; none is taken in"));
    return;
  }
  QStringList held;
  for (const Json& o : _orders->orders())
    if (o.contains("onlineOrderID")) held.append(_q(o["onlineOrderID"]));
  for (const Json& entry : online) {
    const QString id = entry.is_object() ? _q(entry.value("id", Json())) : QString();
    if (id.isEmpty()) {
      emit logged(QStringLiteral("An online order of the store has no id; it is not taken in"));
      continue;
    }
    if (held.contains(id)) continue;
    const QString source = _sourceOf(id);
    QHash<QString, std::optional<QString>> query;
    query.insert(QStringLiteral("order_type"), _q(entry.value("orderType", Json("to go"))));
    query.insert(QStringLiteral("staff"), kOnline);
    for (const auto& [key, field] : {std::pair{"customer_name", "customerName"}, std::pair{"customer_phone", "customerPhone"}})
      if (entry.contains(field)) query.insert(QString::fromLatin1(key), _q(entry[field]));
    Outcome made = _orders->create(source, query);
    for (const Json& item : entry.value("items", Json::array())) {
      if (!made.ok()) break;
      made = _orders->addItem(source, Json{{"itemId", item.value("itemId", Json())},
                                           {"quantity", item.value("quantity", Json(1))},
                                           {"seat", 0},
                                           {"menuId", 1}});
    }
    if (made.ok()) {
      made = _orders->change(source, [&](Json& order) -> std::optional<Outcome> {
        order["origin"] = _s(kOnline);
        order["originPlatform"] = entry.value("platform", Json(""));
        order["originStatus"] = "new";
        order["onlineOrderID"] = _s(id);
        if (entry.contains("timeDue")) order["timeDue"] = entry["timeDue"];
        return std::nullopt;
      });
    }
    if (!made.ok()) {
      // What was made of it stays as an open order a person can void.
      emit logged(QStringLiteral("Online order %1 is not taken in whole: %2").arg(id, made.error));
    }
    _orders->unlock(source);
  }
}

HttpAnswer StoreServer::_onlineOrderRoutes(const HttpCall& call, const QString& device) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  if (p == QLatin1String("/v2/external-order") && m == "GET") {
    Json boards = Json::object();
    for (const char* board : kBoards) boards[std::string(board) + "Orders"] = Json::array();
    for (const Json& order : _orders->orders()) {
      if (_q(order.value("origin", Json())) != kOnline) continue;
      const std::string list = _s(_q(order.value("originStatus", Json()))) + "Orders";
      if (boards.contains(list)) boards[list].push_back(_row(order));
    }
    return _json(boards);
  }
  const QString prefix = QStringLiteral("/v2/external-order/status/");
  if (p.startsWith(prefix) && m == "PATCH") {
    const QString status = p.mid(prefix.size());
    static const QStringList marks = {QStringLiteral("completed"), QStringLiteral("ready"), QStringLiteral("rejected"),
                                      QStringLiteral("scheduled"), QStringLiteral("inprogress"), QStringLiteral("catering")};
    if (!marks.contains(status)) return HttpAnswer::text(QStringLiteral("No online-order status %1").arg(status), 404);
    Json body = Json::object();
    if (!call.body.isEmpty()) {
      const std::optional<Json> b = _body(call);
      if (!b || !b->is_object()) return kNotJson;
      body = *b;
    }
    if (body.contains("duration") && !body["duration"].is_number_integer())
      return HttpAnswer::text(QStringLiteral("The duration does not read"), 400);
    return _orderAnswer(_orders->change(device, [&](Json& order) -> std::optional<Outcome> {
      if (_q(order.value("origin", Json())) != kOnline)
        return Outcome::refused(400, QStringLiteral("Order %1 is not an online order").arg(_q(order["orderNumber"])));
      if (status == QLatin1String("completed") && _q(order["orderStatus"]) != QLatin1String("paid"))
        return Outcome::refused(400, QStringLiteral("An online order is completed once it is paid"));
      order["originStatus"] = _s(status);
      if (body.contains("staff")) order["originStaff"] = body["staff"];
      if (status == QLatin1String("rejected")) {
        order["rejectReason"] = body.value("reason", Json());
        order["rejectExplanation"] = body.value("explaination", Json());
      }
      if (body.contains("duration")) order["prepMinutes"] = body["duration"];
      return std::nullopt;
    }));
  }
  return HttpAnswer{404, {}, {}};
}

}  // namespace store_server
