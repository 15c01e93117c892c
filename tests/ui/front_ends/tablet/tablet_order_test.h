#pragma once

// What the tablet's order tests share, over either base (the tablet's, or the branded tablet's):
// a printer pool that prints at once, the store's housekeeping answers (log lines, the
// notification of a send), order lines with totals the way the store sums them, the store's
// answers to a line's note and to the kitchen send, the demo store's packing printer at a fake
// printer with its tickets counted, and the shown widgets of the window.
#include <QAbstractButton>
#include <QLabel>

#include <cmath>
#include <functional>
#include <memory>

#include "models/pos_terminal_setting.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "receipt_generator/printer_pool.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"

template <class Base>
class TabletOrderTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 500;
    pool = std::make_unique<PrinterPool>(options);
    PrinterService::setPool(pool.get());
    for (const char* path : {"/api/log/info", "/api/log/error"})
      this->server->reply("POST", path, FakeReply::json(Json::object()));
    this->server->reply("POST", "/v2/notification", FakeReply::json(Json{{"id", "n-1"}}));
  }
  // The derived fixture has closed the window and let its last steps end before this.
  void TearDown() override {
    PrinterService::setPool(nullptr);
    pool.reset();
    Base::TearDown();
  }

  static Json line(const char* id, qint64 item, qint64 quantity, const char* status, double price = 6.95) {
    return {{"id", id},           {"menuID", 1},          {"menuItemID", item},     {"quantity", quantity},
            {"sendStatus", status}, {"menuItemName", "x"}, {"price", price},         {"subtotalAmount", price * quantity},
            {"breakLine", false}};
  }
  // The order's totals from its lines: an 8 % tax, nothing paid yet.
  static void retotal(Json& order) {
    double subtotal = 0;
    for (const Json& seat : order["seatList"])
      for (const Json& l : seat["detailsList"]) subtotal += l.value("subtotalAmount", 0.0);
    order["preDiscountSubtotalAmount"] = subtotal;
    order["subtotalAmount"] = subtotal;
    order["totalTaxAmount"] = std::round(subtotal * 8) / 100.0;
    order["totalAmount"] = std::round((subtotal + order["totalTaxAmount"].get<double>()) * 100) / 100.0;
    order["balanceAmount"] = order["totalAmount"];
  }
  // The store's answers to a batch of line notes and to the kitchen send of the new lines.
  void serveNotesAndKitchenSend() {
    this->server->onLockedOrder("PATCH", "/v2/order/update/notes", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (const Json& note : r.json())
        for (Json& l : o["seatList"][0]["detailsList"])
          if (l["id"] == note["itemID"]) l["note"] = note["note"];
      return std::nullopt;
    });
    this->server->onLockedOrder("POST", "/v2/details/send/new", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
      for (Json& seat : o["seatList"])
        for (Json& l : seat["detailsList"])
          if (l["sendStatus"] == "new") {
            l["sendStatus"] = "sent";
            l["sendTime"] = "2026-12-18T01:00:00";
          }
      return std::nullopt;
    });
  }
  // The demo store's packing printer at `packer`, nothing else of the store printing.
  static void usePackingPrinter(const FakePrinter& packer) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    PosTerminalLocalPrinterSettingOption packing;
    packing.id = "demo-packer";
    packing.ip = packer.address();
    setting.localPrinterSetting.runnerPrinters = {};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{packing};
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  static int tickets(const FakePrinter& printer) { return decodeEscPos(printer.received()).count(EscPosEvent::Kind::cut); }
  static QString printed(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  // A widget by name that is on screen now.
  template <class T = QWidget>
  T* visible(const QString& name) const {
    if (!this->window) return nullptr;
    for (T* w : this->window->template findChildren<T*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QString failedAlert() const {
    if (!this->window) return {};
    for (auto* alert : this->window->template findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return {};
  }
  QString topName() const { return this->nav() && this->nav()->top() ? this->nav()->top()->name() : QString(); }

  std::unique_ptr<PrinterPool> pool;
};
