#include "services/map_service/places_service.h"

#include "services/http/http_client.h"
#include "services/map_service/geocoding_service.h"
#include "utils/json_text.h"

QCoro::Task<PlacesService::Answer> PlacesService::fetchSuggestions(QString input, QString key) {
  auto client = HttpClient::create(HttpOptions{
      .storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = GeocodingService::baseUrl()});
  HttpRequest request = HttpRequest::make("GET", kAutocompletePath);
  request.rawQuery = "input=" + input.toUtf8().toPercentEncoding("!*'()") +
                     "&key=" + key.toUtf8().toPercentEncoding("!*'()") + "&components=country:us";
  Answer answer;
  HttpResponse reply;
  try {
    reply = co_await client->send(std::move(request));
  } catch (const HttpError& e) {
    if (e.kind() != HttpError::Kind::status) throw;
    answer.status = e.status();
    co_return answer;
  }
  answer.status = reply.status;
  if (reply.status != 200) co_return answer;
  const Json body = parseJsonTextOrDiscarded(reply.body.constData(), reply.body.constData() + reply.body.size());
  if (body.is_object() && body.contains("predictions") && body["predictions"].is_array())
    for (const Json& prediction : body["predictions"]) answer.predictions.append(prediction);
  co_return answer;
}
