/*
 * Checks that a CreditCardTerminal reads missing JSON fields as nullopt and writes them back as
 * null, copies with single fields changed, and refuses an ip that is not text.
 */
#include "models/terminal/credit_card_terminal.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(CreditCardTerminal, ReadersWritersAndCopies) {
  const CreditCardTerminal empty = CreditCardTerminal::fromJson(Json::object());
  EXPECT_EQ(empty.ip, std::nullopt);
  EXPECT_EQ(empty.type, std::nullopt);
  EXPECT_EQ(empty.toJson().dump(), R"({"ip":null,"type":null})");

  const Json fixture = Json::parse(R"({"ip": "127.0.0.9", "type": "pax"})");
  const CreditCardTerminal terminal = CreditCardTerminal::fromJson(fixture);
  config_test::expectValueRoundTrip<CreditCardTerminal>(fixture);

  const CreditCardTerminal retyped = terminal.copyWith([](auto& t) { t.type = "dejavoo"; });
  EXPECT_EQ(retyped.ip, "127.0.0.9");
  EXPECT_EQ(retyped.type, "dejavoo");
  // The edit works on the copy's own optional, so a field can be cleared as well as replaced.
  EXPECT_EQ(terminal.copyWith([](auto& t) { t.ip = std::nullopt; }).ip, std::nullopt);
  EXPECT_THROW(CreditCardTerminal::fromJson(Json::parse(R"({"ip": 1})")), RecordError);
}

}  // namespace
