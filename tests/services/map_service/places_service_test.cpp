// The street completion request against a fake maps service on the loopback.
#include "services/map_service/places_service.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "services/map_service/maps_test_base.h"
#include "services/http/http_client.h"

namespace {

// Qt's message handler is a plain function pointer and can capture nothing, so the running test
// lends its list through this global. While it is null, lines are dropped.
QStringList* gLogLines = nullptr;
void _keepLine(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (gLogLines) gLogLines->append(text);
}

class PlacesServiceTest : public MapsTestBase {};

TEST_F(PlacesServiceTest, SendsInputKeyAndCountryAndReadsThePredictions) {
  const Json prediction{{"description", "12 Larch Lane, Fairview, OR, USA"},
                        {"structured_formatting", {{"main_text", "12 Larch Lane"}}}};
  cloud->reply("GET", PlacesService::kAutocompletePath,
               FakeReply::json(Json{{"predictions", Json::array({prediction})}, {"status", "OK"}}));
  const PlacesService::Answer answer = run(PlacesService::fetchSuggestions("12 Larch & Co", "k+ey/1"));
  EXPECT_EQ(answer.status, 200);
  ASSERT_EQ(answer.predictions.size(), 1);
  EXPECT_EQ(answer.predictions.first(), prediction);
  const FakeRequest request = onlyCloud();
  EXPECT_EQ(request.method, "GET");
  // Each reserved character in the input and the key is escaped: the ampersand becomes %26, the
  // plus %2B and the slash %2F. A bare ampersand would end the input value early and start another
  // parameter.
  EXPECT_EQ(request.rawQuery, "input=12%20Larch%20%26%20Co&key=k%2Bey%2F1&components=country:us");
  EXPECT_FALSE(request.hasHeader("pos_id")) << "a plain client without the store server's headers";
}

TEST_F(PlacesServiceTest, OtherStatusesComeBackAndNoLogLineCarriesTheKey) {
  QStringList lines;
  gLogLines = &lines;
  // Debug lines are switched on too, so the key is looked for at that level as well.
  QLoggingCategory::setFilterRules("*.debug=true");
  const QtMessageHandler previous = qInstallMessageHandler(_keepLine);

  cloud->replyOnce("GET", PlacesService::kAutocompletePath, FakeReply::json(Json{{"error", "denied"}}, 403));
  const PlacesService::Answer refused = run(PlacesService::fetchSuggestions("12 Larch", "secret-maps-key"));
  EXPECT_EQ(refused.status, 403);
  EXPECT_TRUE(refused.predictions.isEmpty());
  cloud->replyOnce("GET", PlacesService::kAutocompletePath, FakeReply::text("not json"));
  EXPECT_TRUE(run(PlacesService::fetchSuggestions("12 Larch", "secret-maps-key")).predictions.isEmpty());

  // Nothing listens here: the request gets no answer at all.
  qputenv("POS_MAPS_BASE_URL", "http://127.0.0.1:1");
  // Unlike a refusal or an unreadable body, which come back as an Answer, a request without a
  // reply throws. TearDown puts the changed address back.
  EXPECT_THROW(run(PlacesService::fetchSuggestions("12 Larch", "secret-maps-key")), HttpError);

  // The old handler returns before the list goes out of scope, or later messages would be appended
  // to a destroyed object.
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  gLogLines = nullptr;
  // With no lines at all, the loop below would pass without checking anything.
  EXPECT_FALSE(lines.isEmpty()) << "the failures were logged";
  for (const QString& line : lines) EXPECT_FALSE(line.contains("secret-maps-key")) << line.toStdString();
}

}  // namespace
