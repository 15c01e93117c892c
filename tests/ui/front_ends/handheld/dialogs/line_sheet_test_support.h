#pragma once

// The line sheet of the hand-held over its main menu, against the fake store server with the
// demo store: a staff member signed in by the passcode pad, an order on screen that this device
// holds locked at the fake.
#include <QLineEdit>

#include <atomic>

#include "models/staff/staff.h"
#include "providers/order_provider/selected_order_items.h"
#include "support/recorded_alerts.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/front_ends/handheld/dialogs/line_modal/line_modal.h"
#include "ui/front_ends/handheld/dialogs/line_modal/line_operations.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/spawn.h"

// An order line, a seat and an order as the store server sends them.
inline Json sheetLine(const char* id, qint64 menuItemId, qint64 quantity, const char* status = "new") {
  return Json{{"id", id},
              {"menuID", 1},
              {"menuItemID", menuItemId},
              {"quantity", quantity},
              {"price", 5.0},
              {"subtotalAmount", 5.0 * double(quantity)},
              {"sendStatus", status},
              {"breakLine", false},
              {"orderType", "stay"}};
}
inline Json sheetBreakLine(const char* id) {
  Json line = sheetLine(id, 0, 1, "new");
  line["breakLine"] = true;
  line.erase("menuID");
  return line;
}
inline Json sheetOrder(Json seats) {
  Json o = FakeStoreServer::newOrder("o-sheet");
  o["orderType"] = "stay";
  o["orderNumber"] = "17";
  o["note"] = "order note";
  o["seatList"] = std::move(seats);
  return o;
}
inline Json sheetSeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

class LineSheetTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    handpos::LineOperations::setDialogs({});
  }
  void TearDown() override {
    handpos::LineOperations::setDialogs({});
    HandheldTest::TearDown();
  }

 public:
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // Signed in with `pin` on the main menu; the order on screen and locked here at the fake.
  bool openOrder(const Json& order, const QString& pin = QStringLiteral("1234"), QSize size = {720, 1280}) {
    storeDemoBranch();
    openHandheld(size);
    if (!waitForPage("/passcode")) return false;
    enterPasscode(pin);
    if (!waitForPage("/main")) return false;
    server->putOrder(order);
    server->lock(LocalStorage::deviceId(), QString::fromStdString(order["id"].get<std::string>()));
    TakingOrder::read()->updateState(Order::fromJson(order));
    return TakingOrder::read()->state() != nullptr;
  }
  // Signs in a staff member who holds no right at all.
  void signInNobody() {
    const Json type = {{"id", 99}};
    Staff nobody = Staff::fromJson({{"id", 99},
                                    {"nickName", "Nobody"},
                                    {"posPin", "0000"},
                                    {"permissionsList", Json::array({{{"staffId", 99}, {"staffType", type}}})}});
    spawn(StaffService::read()->setStaff(nobody), nullptr);
    ASSERT_TRUE(waitFor([] { return StaffService::read()->state() && StaffService::read()->state()->nickName == "Nobody"; }));
  }
  // Every store-server change of the locked order is answered as `accept` says (a later call
  // changes the answer): the order marked as changed (a deletion also takes its lines out), or
  // a refusal.
  void answerEdits(bool accept) {
    const bool first = !_accepts;
    if (first) _accepts = std::make_shared<std::atomic<bool>>(accept);
    _accepts->store(accept);
    if (!first) return;
    const std::shared_ptr<std::atomic<bool>> accepts = _accepts;
    for (const char* method : {"PUT", "POST", "PATCH", "DELETE"})
      server->onLockedOrder(method, "/v2/*", [accepts](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
        if (!accepts->load()) return FakeReply::text(QStringLiteral("The kitchen holds this line"), 400);
        order["orderNumber"] = "changed";
        if (r.method == "DELETE") {
          const Json body = r.json();
          for (const Json& entry : body)
            for (Json& seat : order["seatList"]) {
              Json kept = Json::array();
              for (const Json& line : seat["detailsList"])
                if (line["id"] != entry["itemID"]) kept.push_back(line);
              seat["detailsList"] = kept;
            }
        }
        return std::nullopt;
      });
  }
  handpos::LineModal* openSheet(const QString& lineId, qint64 seat = 0) {
    const OrderDetail::Ptr line = TakingOrder::read()->state()->getDetail(lineId);
    EXPECT_NE(line, nullptr) << lineId.toStdString();
    if (!line) return nullptr;
    spawn(handpos::LineModal::open(nav()->topPage()->widget(), line, seat), nullptr);
    if (!waitFor([&] { return sheet() != nullptr; })) return nullptr;
    pump();
    return sheet();
  }
  handpos::LineModal* sheet() const {
    for (Route* r : nav()->stack())
      if (auto* modal = qobject_cast<handpos::LineModal*>(r->widget())) return modal;
    return nullptr;
  }
  template <class T>
  T* topDialog() const {
    Route* top = nav()->top();
    if (!top || top->isPage() || !top->widget()) return nullptr;
    if (auto* w = qobject_cast<T*>(top->widget())) return w;
    return top->widget()->findChild<T*>();
  }
  bool passcodeAsked() const { return nav()->top() && nav()->top()->name() == StaffPasscodeDialog::permissionRouteName; }
  // Closes the passcode prompt without a passcode.
  void dismissPasscode() {
    ASSERT_TRUE(waitFor([&] { return passcodeAsked(); }));
    nav()->removeRoute(nav()->top());
    pump();
  }
  // Types a passcode on the open prompt.
  void typePasscode(const QString& code) {
    ASSERT_TRUE(waitFor([&] { return passcodeAsked(); }));
    auto* pad = qobject_cast<PasscodeWidget*>(nav()->top()->widget());
    if (!pad) pad = nav()->top()->widget()->findChild<PasscodeWidget*>();
    ASSERT_NE(pad, nullptr);
    for (const QChar digit : code) pad->pressDigit(QString(digit));
    spawn(pad->enter(), pad);
  }
  // The order changes that arrived at the store server (every method but GET), as "METHOD path".
  QStringList edits() const {
    QStringList out;
    for (const FakeRequest& r : server->requests())
      if (r.method != "GET" && r.path.startsWith("/v2/")) out << QString::fromLatin1(r.method) + " " + r.path;
    return out;
  }
  static QList<SelectedOrderItem::Ptr> selection() {
    const auto& s = SelectedOrderItems::read()->state();
    return QList<SelectedOrderItem::Ptr>(s.begin(), s.end());
  }

 private:
  std::shared_ptr<std::atomic<bool>> _accepts;
};
