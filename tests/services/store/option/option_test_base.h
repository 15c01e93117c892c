#pragma once

// What the option-service tests share: this terminal's order on a local store server of its
// own, its lines made whole with their variant, modifiers and combo choices as the option sheets
// send them, the store's manager signed in by passcode, the selection holders of an open option
// page; and orders as the store server writes them for the tests of the refresh alone.

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "local_storage/local_storage.h"
#include "models/order/order.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/http_client.h"
#include "services/staff_service/staff_service.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/option_holders.h"
#include "services/store/option/order_detail_service.h"
#include "services/store/option/variant_service.h"
#include "services/store/order/order_service.h"
#include "services/store/store_on_local_server.h"
#include "support/order_json.h"
#include "utils/async/providers.h"

namespace option_test {

using order_json::text;
using store_server_test::Answer;

// --- orders as the store server writes them, for the refresh's own tests -------------------

inline std::string addedAt(int second) {
  return QStringLiteral("2026-12-15T10:00:%1").arg(second, 2, 10, QChar('0')).toStdString();
}

inline Json modifier(qint64 itemId, qint64 quantity) {
  return Json{{"modifierItemID", itemId}, {"modifierGroupID", 200}, {"quantity", quantity}};
}

inline Json combo(const QString& id, const QString& parent, const QString& section, qint64 item, qint64 quantity = 1,
                  Json modifiers = Json::array(), int addedSecond = 0) {
  return Json{{"id", id.toStdString()},
              {"menuItemID", item},
              {"orderDetailsID", parent.toStdString()},
              {"comboSectionID", section.toStdString()},
              {"quantity", quantity},
              {"addedTime", addedAt(addedSecond)},
              {"modifierList", std::move(modifiers)}};
}

inline Json optionLine(const QString& id, int addedSecond = 0, Json combos = Json::array(),
                       Json modifiers = Json::array()) {
  return Json{{"id", id.toStdString()},
              {"menuItemID", 11},
              {"menuID", 1},
              {"quantity", 1},
              {"price", 4.5},
              {"orderType", "to go"},
              {"addedTime", addedAt(addedSecond)},
              {"comboDetailsList", std::move(combos)},
              {"modifierList", std::move(modifiers)}};
}

using order_json::seat;

inline Json optionOrder(const QString& id, Json seats) {
  return Json{{"id", id.toStdString()}, {"orderStatus", "open"}, {"orderType", "to go"}, {"seatList", std::move(seats)}};
}

// On the shared seat, d1 (a combo with two choices of item 21 in section s1, one of item 22 in
// s2; choice c1 carries modifiers 301 x2 and 302 x1) and d2.
inline Json startOrder() {
  return optionOrder(
      "o1", Json::array({seat(0, Json::array({
                                     optionLine("d1", 1,
                                                Json::array({combo("c1", "d1", "s1", 21, 1,
                                                                   Json::array({modifier(301, 2), modifier(302, 1)})),
                                                             combo("c2", "d1", "s1", 21), combo("c3", "d1", "s2", 22)}),
                                                Json::array({modifier(301, 1), modifier(305, 3)})),
                                     optionLine("d2", 2),
                                 }))}));
}

// --- whole lines as the option sheets send them (PUT /v2/details) --------------------------

inline Json sheetModifier(qint64 id, qint64 quantity = 1) {
  return Json{{"modifierId", id}, {"quantity", quantity}, {"priceOverride", nullptr}};
}

inline Json sheetChoice(const char* section, qint64 item, Json variant = nullptr, Json modifiers = Json::array()) {
  return Json{{"menuItemId", item}, {"variantId", std::move(variant)}, {"quantity", 1}, {"weight", 0.0},
              {"priceOverride", nullptr}, {"note", nullptr}, {"specialRequestList", Json::array()},
              {"modifierList", std::move(modifiers)}, {"comboSectionId", section}};
}

inline Json sheetLine(qint64 item, Json variant = nullptr, Json modifiers = Json::array(), Json choices = Json::array()) {
  return Json{{"menuItemID", item},        {"variantID", std::move(variant)}, {"quantity", 1},
              {"weight", nullptr},         {"priceOverride", nullptr},        {"note", nullptr},
              {"specialRequestList", Json::array()}, {"modifierList", std::move(modifiers)}, {"seat", 0},
              {"orderType", "to go"},      {"menuID", 1},                     {"addedBy", "Manager"},
              {"comboDetailsList", std::move(choices)}, {"discountList", Json::array()}};
}

// One call on the option page and the request it must make; the target and the body are read
// once the call ran (the order's ids are the store's).
struct Wire {
  const char* name;
  std::function<void()> call;
  QByteArray method;
  std::function<QString()> target;
  std::function<std::optional<Json>()> body = [] { return std::optional<Json>(); };
};

class OptionServiceTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    if (HasFatalFailure()) return;
    Providers::reset();
    OrderService::defineProvider();
    StaffService::defineProvider();
    ComboService::defineProvider();
    ModifierService::defineProvider();
    VariantService::defineProvider();
    OrderDetailService::defineProvider();
    ASSERT_TRUE(loadStore());
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
    signIn();
    server->faults().clearRequests();  // the start's own requests
  }
  void TearDown() override {
    Providers::reset();
    StoreOnLocalServer::TearDown();
  }

  static void signIn() { ASSERT_TRUE(signInWith(QString::fromLatin1(kManagerPasscode))); }
  static void signOut() { run(StaffService::read()->setStaff(std::nullopt)); }

  // This terminal's new to-go order with these whole lines, on screen; its lines are named d1,
  // d2, … in their order and their combo choices c1, c2, … through the lines. The record of
  // requests is emptied.
  void open(const Json& lines) {
    const Answer made = server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), kDevice);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    const Answer added = server->call("PUT", "/v2/details", lines, kDevice);
    ASSERT_EQ(added.status, 200) << added.text().toStdString();
    show(Order::fromJson(added.json()));
    names.clear();
    int choices = 0;
    const QList<OrderDetail::Ptr> all = shown->detailList();
    for (int i = 0; i < all.size(); ++i) {
      names.insert(QStringLiteral("d%1").arg(i + 1), all[i]->id.value_or(QString()));
      for (const OrderComboDetail& c : all[i]->comboDetailsList) names.insert(QStringLiteral("c%1").arg(++choices), c.id.value_or(QString()));
    }
    server->faults().clearRequests();
  }
  // An order of the test's making on screen (no store behind it), its ids as written.
  void show(const Order::Ptr& order) {
    shown = order;
    OrderService::read()->setState(shown);
  }
  // The store's id of a line or choice named "d1", "c2", …; an id of the test's order as it is.
  QString id(const QString& name) const { return names.value(name, name); }

  // The option page as opened on `lineNames` of the order on screen, with `comboName` (a choice
  // of the first of them) as the selected combo line.
  void select(const QList<QString>& lineNames, const std::optional<QString>& comboName = std::nullopt) {
    QList<OrderDetail::Ptr> lines;
    for (const QString& n : lineNames) lines.append(shown->getDetail(id(n)));
    OptionHolders::orderDetails()->setState(lines);
    OptionHolders::comboDetails()->setState({});
    OptionHolders::detailItems()->setState({});
    if (lines.isEmpty()) return;
    if (comboName) {
      const OrderComboDetail choice = *lines.first()->getCombo(id(*comboName));
      OptionHolders::comboDetails()->setState({choice});
      OptionHolders::detailItems()->setState({SelectedDetailItem::forComboChoice(lines.first(), choice)});
    } else {
      OptionHolders::detailItems()->setState({SelectedDetailItem::forLine(lines.first())});
    }
  }
  // The landscape POS edits the line of the first selected detail item.
  void selectDetailItem(const QString& lineName) {
    OptionHolders::detailItems()->setState({SelectedDetailItem::forLine(shown->getDetail(id(lineName)))});
  }

  // The requests this terminal sent (not its log lines), oldest first.
  QList<store_server::HttpCall> sent() const {
    QList<store_server::HttpCall> got;
    for (const store_server::HttpCall& r : server->faults().requests())
      if (r.header("pos_id") == kDevice && !r.path.startsWith(QLatin1String("/api/log"))) got.append(r);
    return got;
  }
  store_server::HttpCall only(const QByteArray& method, const QString& path) const {
    QList<store_server::HttpCall> found;
    for (const store_server::HttpCall& r : sent())
      if (r.method == method && r.path == path) found.append(r);
    EXPECT_EQ(found.size(), 1) << method.constData() << " " << path.toStdString();
    return found.isEmpty() ? store_server::HttpCall{} : found.first();
  }
  // Runs every call and checks that it made exactly its one request.
  void checkWire(const QList<Wire>& wires) {
    for (const Wire& w : wires) {
      SCOPED_TRACE(w.name);
      server->faults().clearRequests();
      try {
        w.call();
      } catch (const ApiError&) {
        // The store's answer need not suit every operation; the request is what counts here.
      }
      const QList<store_server::HttpCall> got = sent();
      ASSERT_EQ(got.size(), 1);
      EXPECT_EQ(got[0].method, w.method);
      EXPECT_EQ(QString::fromLatin1(got[0].target), w.target());
      if (const std::optional<Json> body = w.body()) {
        EXPECT_EQ(Json::parse(got[0].body.toStdString()), *body) << got[0].body.toStdString();
      } else {
        EXPECT_TRUE(got[0].body.isEmpty()) << got[0].body.toStdString();
      }
    }
  }
  // The order of this terminal as the store keeps it.
  Order::Ptr kept() const {
    const std::optional<Json> o = server->order(server->lockedOrderId(kDevice));
    return o ? Order::fromJson(*o) : nullptr;
  }

  static QList<QString> ids(const QList<OrderDetail::Ptr>& lines) {
    QList<QString> out;
    for (const OrderDetail::Ptr& l : lines) out.append(l ? l->id.value_or(QString()) : QStringLiteral("<null>"));
    return out;
  }
  static const Order::Ptr& stored() { return OrderService::read()->state(); }
  static const QList<OrderDetail::Ptr>& selectedLines() { return OptionHolders::orderDetails()->state(); }
  static const QList<OrderComboDetail>& selectedCombos() { return OptionHolders::comboDetails()->state(); }
  static const QList<SelectedDetailItem>& selectedItems() { return OptionHolders::detailItems()->state(); }

  static ComboItem choiceOf(const QString& section, qint64 item, std::optional<double> price = std::nullopt) {
    ComboItem c;
    c.sectionId = section;
    c.menuItemId = item;
    c.price = price;
    return c;
  }

  Order::Ptr shown;
  QHash<QString, QString> names;
};

}  // namespace option_test
