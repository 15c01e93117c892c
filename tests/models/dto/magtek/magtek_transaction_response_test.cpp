/*
 * Checks that a card reader reply record reads missing or null keys as defaults, refuses a flag of
 * the wrong type, and keeps captured card data out of its text form.
 */
#include <gtest/gtest.h>

#include "models/dto/magtek/magtek_transaction_response.h"
#include "utils/json.h"

namespace {

TEST(MagtekTransactionResponseTest, ReadsDefaultsAndHidesCardDataInText) {
  EXPECT_EQ(MagtekTransactionResponse::fromJson(Json::object()), MagtekTransactionResponse{});
  EXPECT_EQ(MagtekTransactionResponse::fromJson({{"isSuccess", nullptr}, {"message", nullptr}}).message, "");
  EXPECT_THROW(MagtekTransactionResponse::fromJson({{"isSuccess", "true"}}), RecordError);

  const auto captured = MagtekTransactionResponse::fromJson({{"isSuccess", true}, {"message", "DFDF0102A1B2C3"}});
  EXPECT_EQ(captured.message, "DFDF0102A1B2C3");
  // What toString shows depends on isSuccess: the message of a successful read is withheld, while
  // the message of a failed read stays visible for diagnosis.
  EXPECT_FALSE(captured.toString().contains("DFDF"));
  const auto failed = MagtekTransactionResponse::fromJson({{"isSuccess", false}, {"message", "Card read failed"}});
  EXPECT_TRUE(failed.toString().contains("Card read failed"));
}

}  // namespace
