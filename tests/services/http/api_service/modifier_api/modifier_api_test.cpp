/*
 * Checks the requests that toggle, count and remove modifiers, and what happens when the server
 * refuses one. A refusal has three effects: an alert with the server's text, an entry in the error
 * log and an exception for the caller. The last test guards the client shared by the APIs of one
 * service against losing the interceptor behind these alerts.
 */
#include "services/http/api_service/modifier_api/modifier_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"

namespace {

class ModifierApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    // The modifier calls read their answer as an order, so a plain success needs one.
    answerWithOrder();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  ModifierApi api = ApiService().modifier();
};

TEST_F(ModifierApiTest, Requests) {
  const ModifierRequest request{.detailId = "d1", .modifierId = 12, .isCombo = true};
  const ModifierQuantityRequest quantity{.detailId = "d1", .modifierId = 12, .isCombo = true, .quantity = 3};
  checkWire({
      {"toggleModifier", [&] { run(api.toggleModifier("d1", 12, false)); }, "POST", "/api/modifier/toggle",
       "detail_id=d1&modifier_id=12&is_combo=false", {}},
      {"toggle", [&] { run(api.toggle(request)); }, "POST", "/api/modifier/toggle", "detail_id=d1&modifier_id=12&is_combo=true", {}},
      {"setQuantity", [&] { run(api.setQuantity(quantity)); }, "POST", "/api/modifier/quantity",
       "detail_id=d1&modifier_id=12&is_combo=true&quantity=3", {}},
      {"deleteModifier", [&] { run(api.deleteModifier(request)); }, "DELETE", "/api/modifier",
       "detail_id=d1&modifier_id=12&is_combo=true", {}},
  });
}

TEST_F(ModifierApiTest, RefusalShowsTheTextAndFailsTheCaller) {
  server->reply("POST", "/api/modifier/toggle", FakeReply::text("Modifier group is full", 400));
  const ModifierRequest request{.detailId = "d1", .modifierId = 12};
  EXPECT_THROW(run(api.toggle(request)), ApiBodyError);
  EXPECT_EQ(alerts.failed, QList<QString>{"Modifier group is full"});
  // The log entry may arrive after the call has already thrown, hence the wait.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
}

TEST_F(ModifierApiTest, AGetterDoesNotStripTheSharedClient) {
  // Kept in a variable because both getters must act on the same service; a fresh one for each
  // call would hide a change to the shared client.
  const ApiService service;
  const LogApi log = service.log();  // the log client goes without interceptor…
  Q_UNUSED(log);
  EXPECT_EQ(service.client()->interceptors().size(), 1);  // …on a client of its own
  server->reply("POST", "/api/modifier/toggle", FakeReply::text("Full", 400));
  // Counting interceptors is not enough, so a real refusal shows that the remaining one still
  // raises the alert.
  EXPECT_THROW(run(service.modifier().toggleModifier("d1", 1, false)), ApiBodyError);
  EXPECT_EQ(alerts.failed, QList<QString>{"Full"});
}

}  // namespace
