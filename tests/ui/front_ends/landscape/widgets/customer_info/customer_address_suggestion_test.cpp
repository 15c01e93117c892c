// How a chosen street suggestion is split into the address texts.
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_suggestion.h"

#include <gtest/gtest.h>

using namespace landscape;

namespace {

TEST(CustomerAddressSuggestion, SplittingAsATable) {
  const struct {
    const char* name;
    QString description;
    std::optional<QString> mainText;
    QString street;
    std::optional<QString> city, state;
    QString zip;
  } rows[] = {
      {"four parts, main text the first", "12 Larch Lane, Fairview, OR, USA", QString("12 Larch Lane"), "12 Larch Lane ",
       QString("Fairview"), QString("OR"), ""},
      {"five parts with a place name", "Maple Hall, 12 Larch Lane, Fairview, OR, 97024", QString("Maple Hall"),
       "Maple Hall , 12 Larch Lane", QString("Fairview"), QString("OR"), "97024"},
      {"a long state part leaves the state", "12 Larch Lane, Fairview, Oregon, USA", QString("12 Larch Lane"),
       "12 Larch Lane ", QString("Fairview"), std::nullopt, ""},
      {"two parts set only the street", "12 Larch Lane, USA", QString("12 Larch Lane"), "12 Larch Lane ", std::nullopt,
       std::nullopt, ""},
      {"three parts give a city", "12 Larch Lane, Fairview, USA", std::nullopt, "12 Larch Lane ", QString("Fairview"),
       std::nullopt, ""},
      {"no main text: the first part", "Maple Hall, 12 Larch Lane, Fairview, OR, USA", std::nullopt,
       "Maple Hall , 12 Larch Lane", QString("Fairview"), QString("OR"), ""},
      {"a zip is any part with a digit", "Maple Hall, 12 Larch Lane, Fairview, OR, Box 7", std::nullopt,
       "Maple Hall , 12 Larch Lane", QString("Fairview"), QString("OR"), "Box 7"},
      {"five parts without a state: the zip is read from the state's place",
       "Maple Hall, 12 Larch Lane, Fairview, 97024, USA", std::nullopt, "Maple Hall , 12 Larch Lane", QString("Fairview"),
       std::nullopt, "97024"},
      {"one part", "Fairview", std::nullopt, "Fairview ", std::nullopt, std::nullopt, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CustomerAddressSuggestion::Fill fill =
        CustomerAddressSuggestion{.description = row.description, .mainText = row.mainText}.split();
    EXPECT_EQ(fill.street, row.street);
    EXPECT_EQ(fill.city, row.city);
    EXPECT_EQ(fill.state, row.state);
    EXPECT_EQ(fill.zip, row.zip);
  }
}

TEST(CustomerAddressSuggestion, ReadFromAPrediction) {
  const auto read = CustomerAddressSuggestion::fromPrediction(
      Json{{"description", "12 Larch Lane, Fairview, OR, USA"}, {"structured_formatting", {{"main_text", "12 Larch Lane"}}}});
  EXPECT_EQ(read.description, "12 Larch Lane, Fairview, OR, USA");
  EXPECT_EQ(read.mainText, QString("12 Larch Lane"));
  const auto bare = CustomerAddressSuggestion::fromPrediction(Json{{"description", "Fairview"}, {"structured_formatting", 3}});
  EXPECT_EQ(bare.description, "Fairview");
  EXPECT_EQ(bare.mainText, std::nullopt) << "a formatting that is no object gives no main text";
  EXPECT_EQ(CustomerAddressSuggestion::fromPrediction(Json("text")).description, "");
}

}  // namespace
