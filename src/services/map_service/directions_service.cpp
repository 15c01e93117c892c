#include "services/map_service/directions_service.h"

#include <stdexcept>

#include "services/http/http_client.h"
#include "services/map_service/geocoding_service.h"
#include "utils/json_text.h"
#include "utils/number_text.h"

namespace {

QByteArray _directionsComponent(const QString& value) { return value.toUtf8().toPercentEncoding("!*'(),"); }

// The "text" of a leg's part: none when the part is missing; raises on a part of another shape.
std::optional<QString> _legText(const Json& leg, const char* key) {
  if (!leg.contains(key) || leg[key].is_null()) return std::nullopt;
  const Json& part = leg[key];
  if (!part.is_object()) throw std::runtime_error("directions: a leg's part is no object");
  if (!part.contains("text") || part["text"].is_null()) return std::nullopt;
  if (!part["text"].is_string()) throw std::runtime_error("directions: a leg's text is no text");
  return QString::fromStdString(part["text"].get<std::string>());
}

}  // namespace

QString DirectionsService::position(double lat, double lng) {
  return NumberText::shortest(lat) + QLatin1Char(',') + NumberText::shortest(lng);
}

QCoro::Task<std::optional<DirectionsService::RouteSummary>> DirectionsService::fetchRoute(
    double originLat, double originLng, double destinationLat, double destinationLng, QString mode, QString key) {
  auto client = HttpClient::create(HttpOptions{
      .storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = GeocodingService::baseUrl()});
  HttpRequest request = HttpRequest::make("GET", kDirectionsPath);
  request.rawQuery = "origin=" + _directionsComponent(position(originLat, originLng)) +
                     "&destination=" + _directionsComponent(position(destinationLat, destinationLng)) +
                     "&departure_time=now&mode=" + _directionsComponent(mode) + "&key=" + _directionsComponent(key);
  const HttpResponse reply = co_await client->send(std::move(request));
  const Json body = parseJsonTextOrDiscarded(reply.body.constData(), reply.body.constData() + reply.body.size());
  if (body.is_discarded() || !body.is_object()) co_return std::nullopt;
  if (!body.contains("status") || body["status"] != "OK") co_return std::nullopt;
  if (!body.contains("routes") || !body["routes"].is_array() || body["routes"].empty()) co_return std::nullopt;
  const Json& route = body["routes"][0];
  if (!route.is_object() || !route.contains("legs") || !route["legs"].is_array() || route["legs"].empty())
    co_return std::nullopt;
  const Json& leg = route["legs"][0];
  if (!leg.is_object()) throw std::runtime_error("directions: the first leg is no object");
  co_return RouteSummary{.distance = _legText(leg, "distance"), .duration = _legText(leg, "duration")};
}
