/*
 * Checks PrinterApi, whose calls go to two ports of the fake store server: receipts and payload
 * copies to the relay port, printer mapping and print method to the API port. Receipt and settings
 * writes raise HttpError on a refusal and show no alert, while reads fall back to a default and
 * the payload copy ignores failure. Since nothing is reported to the user, the tests look at
 * return values, exceptions and recorded requests.
 */
#include "services/http/api_service/printer_api/printer_api.h"

#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class PrinterApiTest : public HttpTestBase {
 protected:
  // Built directly and not through ApiService, unlike the apis that report refusals as alerts.
  PrinterApi api;
};

TEST_F(PrinterApiTest, OrderReceiptGoesToTheRelayPort) {
  // The script is bound to the relay port, so a receipt sent to the API port would not meet this
  // answer.
  server->reply("POST", "/api/printv2/order-cc", FakeReply::empty(200), FakeStoreServer::kRelayPort);
  const Order::Ptr order = Order::fromJson(FakeStoreServer::newOrder("o1"));
  const CcTransactionResponse card = CcTransactionResponse::fromJson({{"POSReferenceNumber", "R1"}, {"amount", 12.5}});
  // This call leaves out the cash drawer and the card transactions. They must still be sent, as
  // false and as an empty array.
  EXPECT_TRUE(run(api.orderCC("p 1", *order)));
  EXPECT_TRUE(run(api.orderCC("p2", *order, true, QList<CcTransactionResponse>{card})));

  const QList<FakeRequest> got = server->requests("POST", "/api/printv2/order-cc");
  // An assertion, because the lines below index both requests.
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].port, FakeStoreServer::kRelayPort);
  EXPECT_EQ(got[0].rawQuery, "printer_id=p+1");
  EXPECT_EQ(got[0].json(), (Json{{"order", order->toJson()}, {"creditCardTransactions", Json::array()}, {"cashDrawer", false}}));
  EXPECT_EQ(got[1].json()["creditCardTransactions"], Json::array({card.toJson()}));
  EXPECT_EQ(got[1].json()["creditCardTransactions"][0]["POSReferenceNumber"], "R1");
  EXPECT_EQ(got[1].json()["cashDrawer"], true);
  // Relay requests carry no terminal id, whereas the mapping calls on the API port do.
  EXPECT_FALSE(got[0].hasHeader("pos_id"));
  EXPECT_EQ(got[0].header("content-type"), "application/json");
}

TEST_F(PrinterApiTest, OnlySuccessStatusesAreAnswersAndNothingIsShown) {
  server->reply("POST", "/api/printv2/order-cc", FakeReply::text("Printer offline", 400), FakeStoreServer::kRelayPort);
  server->reply("PUT", "/v2/printer/print-method", FakeReply::empty(404));
  server->reply("PUT", "/v2/printer/mapping", FakeReply::empty(204));
  const Order::Ptr order = Order::fromJson(FakeStoreServer::newOrder("o1"));
  EXPECT_THROW(run(api.orderCC("p1", *order)), HttpError);
  EXPECT_THROW(run(api.setPrintMethod("text")), HttpError);
  // A 204 counts as an answer, so it does not throw like the 400 and 404 above, but it is not the
  // 200 that means saved.
  EXPECT_FALSE(run(api.saveSharedPrintersMapping({})));
  // Gives work still pending a chance to finish, so that a late alert or log post would be seen by
  // the checks below.
  settle();
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests("POST", "/api/log/error").isEmpty());
}

TEST_F(PrinterApiTest, MappingAndPrintMethod) {
  const Json mapping = {{"printerId", "p1"}, {"printerIp", "10.0.0.7"}, {"heightmm", 40}, {"widthmm", 60}, {"beeps", 1},
                        {"commandSet", "tspl"}};
  server->reply("PUT", "/v2/printer/mapping", FakeReply::empty(200));
  server->reply("PUT", "/v2/printer/print-method", FakeReply::empty(200));
  const QList<PrinterMapper> mappings{PrinterMapper::fromJson(mapping)};
  EXPECT_TRUE(run(api.saveSharedPrintersMapping(mappings)));
  EXPECT_TRUE(run(api.setPrintMethod("text")));
  const FakeRequest put = only("PUT", "/v2/printer/mapping");
  EXPECT_EQ(put.port, FakeStoreServer::kApiPort);
  EXPECT_EQ(put.header("pos_id"), "pos-1");
  // The mapping has gone through fromJson and back, so equality shows that no field is lost or
  // renamed on the way.
  EXPECT_EQ(put.json(), Json::array({mapping}));
  EXPECT_EQ(only("PUT", "/v2/printer/print-method").json(), (Json{{"print-method", "text"}}));

  // The second entry has only a height; its missing strings must read as empty and not make the
  // whole list fail.
  server->replyOnce("GET", "/v2/printer/mapping", FakeReply::json(Json::array({mapping, {{"heightmm", 30}}})));
  // A 202 gives an empty list even though its body is a valid mapping, because only 200 is
  // accepted here.
  server->replyOnce("GET", "/v2/printer/mapping", FakeReply::json(Json::array({mapping}), 202));
  const QList<PrinterMapper> read = run(api.getPrintersMapping());
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].toJson(), mapping);
  EXPECT_EQ(read[1].printerId, "");
  EXPECT_EQ(read[1].printerIp, "");
  EXPECT_EQ(read[1].commandSet, "");
  EXPECT_TRUE(run(api.getPrintersMapping()).isEmpty());
  EXPECT_EQ(server->last("GET", "/v2/printer/mapping")->header("pos_id"), "pos-1");

  const struct {
    FakeReply reply;
    const char* method;
  } methods[] = {
      {FakeReply::json({{"print-method", "text"}}), "text"},
      {FakeReply::json(Json::object()), "image"},
      {FakeReply::empty(204), "image"},
      {FakeReply::text("no", 500), "image"},
      {FakeReply::dropped(), "image"},
      {FakeReply::text("<html></html>", 200, "text/html"), "image"},
  };
  for (const auto& m : methods) {
    server->reply("GET", "/v2/printer/print-method", m.reply);
    EXPECT_EQ(run(api.getPrintMethod()), m.method) << m.reply.body.toStdString();
  }
}

TEST_F(PrinterApiTest, PayloadCopySwallowsFailures) {
  server->reply("POST", "/api/datas", FakeReply::dropped(), FakeStoreServer::kRelayPort);
  // The connection is dropped, yet run() must return normally. The body is sent exactly as given,
  // without being wrapped or encoded again.
  run(api.data("{\"menus\":[]}"));
  EXPECT_EQ(only("POST", "/api/datas").body, "{\"menus\":[]}");
  EXPECT_TRUE(alerts.none());
}

}  // namespace
