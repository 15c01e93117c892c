#pragma once

// What the option-service tests share: orders with combo choices and modifiers as the store
// server writes them, the selection holders of an open option page, and the services over the
// fake store server with "Ann" signed in.

#include <QList>
#include <QString>

#include "local_storage/local_storage.h"
#include "models/order/order.h"
#include "models/staff/staff.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/http_test_base.h"
#include "services/staff_service/staff_service.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/option_holders.h"
#include "services/store/option/order_detail_service.h"
#include "services/store/option/variant_service.h"
#include "services/store/order/order_service.h"
#include "support/order_json.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"

namespace option_test {

using order_json::text;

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
  Json o = FakeStoreServer::newOrder(id);
  o["seatList"] = std::move(seats);
  return o;
}

// The order every test starts from: on the shared seat, d1 (a combo with two choices of item
// 21 in section s1, one of item 22 in s2; choice c1 carries modifiers 301 x2 and 302 x1) and d2.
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

class OptionServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    OrderService::defineProvider();
    StaffService::defineProvider();
    ComboService::defineProvider();
    ModifierService::defineProvider();
    VariantService::defineProvider();
    OrderDetailService::defineProvider();
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
    signIn();
    shown = Order::fromJson(startOrder());
    OrderService::read()->setState(shown);
  }
  void TearDown() override {
    Providers::reset();
    HttpTestBase::TearDown();
  }

  static void signIn() {
    run(StaffService::read()->setStaff(signedInStaff()));
  }
  static void signOut() { run(StaffService::read()->setStaff(std::nullopt)); }

  // The option page as opened on `lineIds` of the order on screen, with `comboId` (a choice of
  // the first of them) as the selected combo line.
  void select(const QList<QString>& lineIds, const std::optional<QString>& comboId = std::nullopt) {
    QList<OrderDetail::Ptr> lines;
    for (const QString& id : lineIds) lines.append(shown->getDetail(id));
    OptionHolders::orderDetails()->setState(lines);
    OptionHolders::comboDetails()->setState({});
    OptionHolders::detailItems()->setState({});
    if (lines.isEmpty()) return;
    if (comboId) {
      const OrderComboDetail choice = *lines.first()->getCombo(*comboId);
      OptionHolders::comboDetails()->setState({choice});
      OptionHolders::detailItems()->setState({SelectedDetailItem::forComboChoice(lines.first(), choice)});
    } else {
      OptionHolders::detailItems()->setState({SelectedDetailItem::forLine(lines.first())});
    }
  }
  // The landscape POS edits the line of the first selected detail item.
  void selectDetailItem(const QString& lineId) {
    OptionHolders::detailItems()->setState({SelectedDetailItem::forLine(shown->getDetail(lineId))});
  }

  // Every option call is answered with `answer`.
  void answerWith(const Json& answer) {
    for (const char* m : {"GET", "POST", "PUT", "PATCH", "DELETE"})
      server->reply(m, "/*", FakeReply::json(answer), FakeStoreServer::kApiPort);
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
};

}  // namespace option_test
