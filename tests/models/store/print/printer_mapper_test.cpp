/*
 * Checks the stored printer mapping: its defaults, its JSON form and the conversion between inches
 * and stored sizes. Unlike records with null fields, an empty mapping holds empty strings and
 * zeros and writes them out.
 */
#include "models/store/print/printer_mapper.h"

#include <gtest/gtest.h>

#include "models/store/reply_fixture.h"
#include "utils/json.h"

namespace {

TEST(PrinterMapper, DefaultsAndRoundTrip) {
  const PrinterMapper empty = PrinterMapper::fromJson(Json::object());
  EXPECT_EQ(empty, PrinterMapper{});
  EXPECT_EQ(empty.toJson(), (Json{{"printerId", ""}, {"printerIp", ""}, {"heightmm", 0}, {"widthmm", 0},
                                  {"beeps", 0}, {"commandSet", ""}}));
  const Json stored = loadReplyFixture("printer_mapping.json");
  const PrinterMapper m = PrinterMapper::fromJson(stored[0]);
  EXPECT_EQ(m.printerIp, "10.0.0.7");
  EXPECT_EQ(m.heightmm, 50) << "the integer part";
  EXPECT_EQ(m.widthmm, 75);
  EXPECT_EQ(m.beeps, 2);
  EXPECT_EQ(m.commandSet, "tspl");
  const PrinterMapper second = PrinterMapper::fromJson(stored[1]);
  EXPECT_EQ(second.printerIp, "");
  EXPECT_EQ(second.heightmm, 0);
  EXPECT_EQ(second.commandSet, "zpl");
  const Json written = m.toJson();
  EXPECT_EQ(written["heightmm"], 50);
  EXPECT_EQ(PrinterMapper::fromJson(written), m);
  EXPECT_THROW(PrinterMapper::fromJson(Json::parse(R"({"beeps": "2"})")), RecordError);
}

TEST(PrinterMapper, InchesAreStoredTimesTwentyFive) {
  struct Case {
    std::optional<double> inches;
    qint64 stored;
  };
  // The product is cut, not rounded: 1.99 * 25 = 49.75 is stored as 49, and 0.5 * 25 = 12.5 as 12.
  // No size gives 0.
  for (const Case& c : {Case{2, 50}, Case{1.99, 49}, Case{3.0, 75}, Case{0.5, 12}, Case{std::nullopt, 0}}) {
    EXPECT_EQ(PrinterMapper::fromInches(c.inches), c.stored) << c.inches.value_or(-1);
  }
  EXPECT_DOUBLE_EQ(PrinterMapper::toInches(50), 2.0);
  // Going back divides by 25, so the cut fraction is lost: 1.99 inches was stored as 49 and
  // returns as 1.96.
  EXPECT_DOUBLE_EQ(PrinterMapper::toInches(49), 1.96);
}

}  // namespace
