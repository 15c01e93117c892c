// The geocoding of a customer's address: the query text and its encoding as tables, and the
// request against an HTTPS fake on the loopback.
#include "services/map_service/geocoding_service.h"

#include <gtest/gtest.h>

#include "services/map_service/maps_test_base.h"

namespace {

// Parts can be missing in two ways, as nullopt or as an empty text, and the rows below use both.
CustomerAddress _geoAddress(std::optional<QString> street, std::optional<QString> city, std::optional<QString> state,
                            std::optional<QString> zip) {
  return CustomerAddress{.street = std::move(street), .city = std::move(city), .state = std::move(state),
                         .postalCode = std::move(zip)};
}

TEST(GeocodingQuery, TextAndEncodingAsATable) {
  // Street, city and state each bring a blank after them and the zip does not, so a city alone
  // gives "Fairview " with the blank kept. In the encoding a blank first becomes a plus, and the
  // plus is then escaped itself: "12 Larch" turns into "12%2BLarch". Letters outside ASCII are
  // escaped byte by byte in UTF-8, so ó becomes %C3%B3.
  const struct {
    const char* name;
    CustomerAddress address;
    QString text;
    QByteArray encoded;
  } rows[] = {
      {"street of three words, city, state and zip",
       _geoAddress(QString("12 Larch Lane"), QString("Fairview"), QString("OR"), QString("97024")),
       "12 Larch Lane Fairview OR 97024", "12%2BLarch%2BLane%2BFairview%2BOR%2B97024"},
      {"only a city keeps its trailing blank", _geoAddress(std::nullopt, QString("Fairview"), std::nullopt, std::nullopt),
       "Fairview ", "Fairview%2B"},
      {"empty parts are left out", _geoAddress(QString(""), QString("Fairview"), QString(""), QString("97024")),
       "Fairview 97024", "Fairview%2B97024"},
      {"unreserved marks stay, others and UTF-8 are escaped",
       _geoAddress(QString("O'Hara (rear) #4, A&B"), QString("Tórshavn"), std::nullopt, std::nullopt),
       "O'Hara (rear) #4, A&B Tórshavn ", "O'Hara%2B(rear)%2B%234%2C%2BA%26B%2BT%C3%B3rshavn%2B"},
      {"nothing at all", CustomerAddress{}, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GeocodingService::queryText(row.address), row.text);
    // Encodes the expected text of the row and not the result of queryText, so a mistake in one
    // function does not show up as a failure of the other.
    EXPECT_EQ(GeocodingService::encodeAddress(row.text), row.encoded);
  }
}

// Unlike the query text of a stored address, the typed parts are joined by three blanks in every
// case, also around empty parts. A city alone becomes " Fairview  ", with one blank before it and
// two after. Trimming touches only the ends of a part, so the blank before the comma in "Pine Hall
// , 12 Larch Lane" stays.
TEST(GeocodingQuery, TypedAddressIsTrimmedPartsJoinedByBlanks) {
  const struct {
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
    const char* text;
    QByteArray encoded;
  } rows[] = {
      {" 12 Larch Lane ", "Fairview", " OR", "97024 ", "12 Larch Lane Fairview OR 97024", "12%2BLarch%2BLane%2BFairview%2BOR%2B97024"},
      {"", "Fairview", "", "", " Fairview  ", "%2BFairview%2B%2B"},
      {"Pine Hall , 12 Larch Lane", "", "", "", "Pine Hall , 12 Larch Lane   ", "Pine%2BHall%2B%2C%2B12%2BLarch%2BLane%2B%2B%2B"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const QString text = GeocodingService::joinedText(row.street, row.city, row.state, row.zip);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(GeocodingService::encodeAddress(text), row.encoded);
  }
}

TEST(GeocodingQuery, FirstPositionOnlyFromTwoNumbers) {
  // Wraps a location the way one result of the service holds it, so the rows differ only in the
  // location.
  const auto result = [](const Json& location) { return Json{{"geometry", {{"location", location}}}}; };
  // Two results with valid positions: the first one counts and the second is ignored.
  EXPECT_EQ(GeocodingService::firstPosition({result({{"lat", 45.5}, {"lng", -122.4}}), result({{"lat", 1}, {"lng", 2}})}),
            std::make_optional(std::make_pair(45.5, -122.4)));
  // An empty list, a latitude given as text, a missing longitude and a geometry that is null all
  // give no position, and none of them may throw.
  EXPECT_FALSE(GeocodingService::firstPosition({}));
  EXPECT_FALSE(GeocodingService::firstPosition({result({{"lat", "45.5"}, {"lng", -122.4}})})) << "a text is no position";
  EXPECT_FALSE(GeocodingService::firstPosition({result({{"lat", 45.5}})}));
  EXPECT_FALSE(GeocodingService::firstPosition({Json{{"geometry", nullptr}}}));
}

class GeocodingServiceTest : public MapsTestBase {};

TEST_F(GeocodingServiceTest, SendsTheEncodedAddressAndKeyAndReadsTheResults) {
  cloud->reply("GET", GeocodingService::kGeocodePath,
               FakeReply::json(Json{{"results", Json::array({Json{{"geometry", {{"location", {{"lat", 45.5}, {"lng", -122.4}}}}}}})},
                                    {"status", "OK"}}));
  // The key holds a plus and a slash on purpose: both mean something in a URL and must arrive
  // escaped, as the query check below shows.
  const QList<Json> results = run(GeocodingService::getGeocodingResult(
      _geoAddress(QString("12 Larch Lane"), QString("Fairview"), QString("OR"), QString("97024")), "k+ey/1"));
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(GeocodingService::firstPosition(results), std::make_optional(std::make_pair(45.5, -122.4)));
  const FakeRequest request = onlyCloud();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, GeocodingService::kGeocodePath);
  // Blanks of the address appear as %2B and not as %252B, so the encoded text must go into the URL
  // as it is; escaping it again would change the address.
  EXPECT_EQ(request.rawQuery, "address=12%2BLarch%2BLane%2BFairview%2BOR%2B97024&key=k%2Bey%2F1");
  EXPECT_FALSE(request.hasHeader("pos_id")) << "a plain client without the store server's headers";
}

TEST_F(GeocodingServiceTest, AReplyWithoutResultsOrARefusalRaises) {
  const CustomerAddress address = _geoAddress(std::nullopt, QString("Fairview"), std::nullopt, std::nullopt);
  // The status is 200, but the results key is missing. This must raise and not pass for a search
  // that found nothing.
  cloud->replyOnce("GET", GeocodingService::kGeocodePath, FakeReply::json(Json{{"status", "REQUEST_DENIED"}}));
  EXPECT_ANY_THROW(run(GeocodingService::getGeocodingResult(address, "key")));
  // Here the results key is present and the status is 500: the status alone is enough to raise.
  cloud->replyOnce("GET", GeocodingService::kGeocodePath, FakeReply::json(Json{{"results", Json::array()}}, 500));
  EXPECT_ANY_THROW(run(GeocodingService::getGeocodingResult(address, "key")));
  // The counterpart of the two cases above: 200 with an empty array is a valid answer for an
  // address without a match and gives an empty list.
  cloud->replyOnce("GET", GeocodingService::kGeocodePath, FakeReply::json(Json{{"results", Json::array()}}));
  EXPECT_TRUE(run(GeocodingService::getGeocodingResult(address, "key")).isEmpty());
}

}  // namespace
