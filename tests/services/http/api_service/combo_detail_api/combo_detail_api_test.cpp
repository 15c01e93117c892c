/*
 * Pins the requests of the combo line calls and how their answers are read. The fixture scripts an
 * order as the answer to each request, so a call can finish and hand back that order while its
 * method, path and query are compared. The second test then swaps one of these scripts for a
 * refusal and follows it to both the exception and the alert.
 */
#include "services/http/api_service/combo_detail_api/combo_detail_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"

namespace {

class ComboDetailApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    answerWithOrder();
  }
  ComboDetailApi api = ApiService().comboDetail();
};

TEST_F(ComboDetailApiTest, Requests) {
  const AddComboItemRequest item{.detailId = "d1", .comboSectionId = "s1", .menuItemId = 77};
  // An unset price leaves item_value out of the query altogether, while 1.5 goes out as
  // item_value=1.5. The whole number in the next request keeps its decimal and becomes
  // item_value=2.0, not 2.
  const AddComboItemRequest weighed{.detailId = "d1", .comboSectionId = "s1", .menuItemId = 77, .price = 1.5};
  const AddComboItemRequest priced{.detailId = "d1", .comboSectionId = "s1", .menuItemId = 77, .price = 2.0};
  const ComboDetailApi::ComboLine line{.detailId = "d1", .comboDetailId = "c1"};
  checkWire({
      {"addComboItem without value", [&] { run(api.addComboItem(item)); }, "POST", "/api/combodetail",
       "detail_id=d1&combo_section_id=s1&item_id=77", {}},
      {"addComboItem with value", [&] { run(api.addComboItem(weighed)); }, "POST", "/api/combodetail",
       "detail_id=d1&combo_section_id=s1&item_id=77&item_value=1.5", {}},
      {"addItem without price", [&] { run(api.addItem(item)); },
       "POST", "/api/combodetail", "detail_id=d1&combo_section_id=s1&item_id=77", {}},
      {"addItem with price",
       [&] { run(api.addItem(priced)); }, "POST",
       "/api/combodetail", "detail_id=d1&combo_section_id=s1&item_id=77&item_value=2.0", {}},
      {"deleteItem", [&] { run(api.deleteItem(line)); }, "DELETE", "/api/combodetail", "detail_id=d1&combo_detail_id=c1", {}},
      {"setVariant", [&] { run(api.setVariant(5, line)); }, "POST", "/api/combodetail/variant",
       "detail_id=d1&combo_detail_id=c1&variant_id=5", {}},
  });
}

TEST_F(ComboDetailApiTest, AnswersAreReadAsOrdersWhateverTheStatus) {
  const ComboDetailApi::ComboLine line{.detailId = "d1", .comboDetailId = "c1"};
  EXPECT_EQ(run(api.deleteItem(line))->id, "o1");
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  // Replaces the scripted order for this one path. The text holds no order, so the call that
  // returned o1 a moment ago now throws ApiBodyError, and the text is still shown as the single
  // failed alert.
  server->reply("DELETE", "/api/combodetail", FakeReply::text("Combo is sent", 400));
  EXPECT_THROW(run(api.deleteItem(line)), ApiBodyError);
  EXPECT_EQ(alerts.failed, QList<QString>{"Combo is sent"});
}

}  // namespace
