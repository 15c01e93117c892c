#pragma once

// What the guest devices' restart tests of a card sale share (the kiosk's and the tablet's): the
// terminal's approval, the program ended without warning and started again, the card journal's entries of an order, the
// store's kitchen and bar printers on fake printers with their tickets read as text, and the
// order's lines and card signature as the local store server keeps them.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/terminal/terminal_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_printer.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/runtime/loading_widget.h"
#include "utils/async/providers.h"

namespace guest_card_restart {

// The PAX terminal's approval of so many cents (`tipCents` of them the tip), on a card ending 1111.
inline QByteArray paxApproval(const char* cents = "2000", const char* tipCents = "187") {
  const auto sub = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({cents, "", tipCents}), sub({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

// The holders every front end's start defines before its own: after a kill they start afresh
// (the preferences, the journal and the store server's state stay).
inline void startHolders() {
  LoadingWidget::dismiss();
  DataService::resetForTesting();
  Providers::reset();
  DataService::defineProvider();
  TerminalService::defineProviders();
  PosTerminalSettings::defineProvider();
}

// The journal's approvals not yet recorded of that order.
inline QList<Json> pendingFor(const QString& orderId) {
  QList<Json> mine;
  for (const Json& entry : CardApprovalJournal().pending())
    if (entry.value("invoiceId", std::string()) == orderId.toStdString()) mine.append(entry);
  return mine;
}

// The journal's steps still to do after the record of that order's approvals.
inline QList<CardApprovalJournal::FollowUp> followUpsFor(const QString& orderId) {
  QList<CardApprovalJournal::FollowUp> mine;
  for (const CardApprovalJournal::FollowUp& f : CardApprovalJournal().followUps())
    if (f.orderId == orderId) mine.append(f);
  return mine;
}

// The send status of each of the order's lines, seat by seat.
inline QStringList lineStatuses(const Json& order) {
  QStringList statuses;
  for (const Json& seat : order.value("seatList", Json::array()))
    for (const Json& line : seat["detailsList"]) statuses << QString::fromStdString(line.value("sendStatus", std::string()));
  return statuses;
}

// The signature the store server holds on the order's card charge (empty when none).
inline QString storeSignature(store_server_test::LocalServer& local, const QString& orderId, const QString& device) {
  const store_server_test::Answer listed = local.call("GET", "/v2/creditcard/transactions/unbatched", QByteArray(), device);
  if (listed.status != 200) return {};
  for (const Json& t : listed.json())
    if (t.value("orderID", Json()) == orderId.toStdString() && t.value("signature", Json()).is_string())
      return QString::fromStdString(t["signature"].get<std::string>());
  return {};
}

// The store's kitchen and bar printers on fake printers of the test, printed as text.
struct StorePrinters {
  void map(store_server_test::LocalServer& local) const {
    const auto entry = [](const char* id, const FakePrinter& printer) {
      return Json{{"printerId", id}, {"printerIp", printer.address().toStdString()}, {"beeps", 0}};
    };
    ASSERT_EQ(local.call("PUT", "/v2/printer/mapping", Json::array({entry("demo-kitchen", kitchen), entry("demo-bar", bar)})).status, 200);
    ASSERT_EQ(local.call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
  }
  // How many kitchen tickets name the item.
  int ticketsNaming(const QString& item) const {
    int count = 0;
    for (const FakePrinter::Connection& c : kitchen.connections())
      if (decodeEscPos(c.bytes).lines().join(u'\n').contains(item)) ++count;
    return count;
  }
  FakePrinter kitchen, bar;
};

}  // namespace guest_card_restart
