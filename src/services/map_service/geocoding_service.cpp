#include "services/map_service/geocoding_service.h"

#include <QStringList>

#include <stdexcept>

#include "services/http/http_client.h"
#include "utils/json_text.h"

QString GeocodingService::baseUrl() {
  const QString value = qEnvironmentVariable("POS_MAPS_BASE_URL");
  return value.isEmpty() ? kDefaultBaseUrl : value;
}

QString GeocodingService::queryText(const CustomerAddress& address) {
  QString out;
  const auto part = [&out](const std::optional<QString>& value, bool blank) {
    const QString text = value.value_or(QString());
    if (text.isEmpty()) return;
    out += text;
    if (blank) out += QLatin1Char(' ');
  };
  part(address.street, true);
  part(address.city, true);
  part(address.state, true);
  part(address.postalCode, false);
  return out;
}

QByteArray GeocodingService::encodeAddress(const QString& text) {
  QString plus = text;
  plus.replace(QLatin1Char(' '), QLatin1Char('+'));
  return plus.toUtf8().toPercentEncoding("!*'()");
}

QString GeocodingService::joinedText(const QString& street, const QString& city, const QString& state,
                                     const QString& zip) {
  return QStringList{street.trimmed(), city.trimmed(), state.trimmed(), zip.trimmed()}.join(QLatin1Char(' '));
}

QCoro::Task<QList<Json>> GeocodingService::getGeocodingResult(CustomerAddress address, QString key) {
  co_return co_await getGeocodingResult(queryText(address), std::move(key));
}

QCoro::Task<QList<Json>> GeocodingService::getGeocodingResult(QString addressText, QString key) {
  auto client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = baseUrl()});
  HttpRequest request = HttpRequest::make("GET", kGeocodePath);
  request.rawQuery = "address=" + encodeAddress(addressText) + "&key=" + key.toUtf8().toPercentEncoding("!*'()");
  const HttpResponse reply = co_await client->send(std::move(request));
  const Json body = parseJsonTextOrDiscarded(reply.body.constData(), reply.body.constData() + reply.body.size());
  if (body.is_discarded() || !body.is_object() || !body.contains("results") || !body["results"].is_array())
    throw std::runtime_error("geocoding: the reply has no results");
  QList<Json> out;
  for (const Json& result : body["results"]) out.append(result);
  co_return out;
}

std::optional<std::pair<double, double>> GeocodingService::firstPosition(const QList<Json>& results) {
  if (results.isEmpty() || !results.first().is_object()) return std::nullopt;
  const Json& first = results.first();
  if (!first.contains("geometry") || !first["geometry"].is_object()) return std::nullopt;
  const Json& geometry = first["geometry"];
  if (!geometry.contains("location") || !geometry["location"].is_object()) return std::nullopt;
  const Json& location = geometry["location"];
  if (!location.contains("lat") || !location.contains("lng") || !location["lat"].is_number() ||
      !location["lng"].is_number())
    return std::nullopt;
  return std::make_pair(location["lat"].get<double>(), location["lng"].get<double>());
}
