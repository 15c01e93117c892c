/*
 * Passes reading and marking of notifications on to the API service, and sends the call for
 * service through an HTTP client of its own. That call posts a JSON body built from the locally
 * stored terminal ids, then turns the answer into an id, an empty string or an exception.
 */
#include "services/store/notification/notification_service.h"

#include <exception>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_client.h"
#include "utils/alert_sink.h"
#include "utils/json.h"

QCoro::Task<QList<PosNotification::Ptr>> NotificationService::getNotifications(bool readNotification) {
  co_return co_await ApiService().notification().getNotifications(readNotification);
}

QCoro::Task<bool> NotificationService::markNotificationRead(QString notificationId) {
  co_return co_await ApiService().notification().markRead(notificationId);
}

Json NotificationService::serviceCall(const QString& description, const QString& tableName) {
  Json posIds = Json::array();
  for (const QString& id : LocalStorage::notifierPOSs()) posIds.push_back(id.toStdString());
  Json body = Json::object();
  body["title"] = ("Table " + tableName).toStdString();
  body["description"] = description.toStdString();
  body["orderID"] = nullptr;
  body["playSound"] = true;
  body["posIDs"] = std::move(posIds);
  body["notificationType"] = "";
  return body;
}

QCoro::Task<QString> NotificationService::sendNotificationToPOS(QString description, QString tableName) {
  // Carries the error text out of the handler, so the toast and the new exception come after the
  // try block. Callers get a std::runtime_error whatever type was caught.
  QString failure;
  try {
    // A client of its own: no store-server headers, no interceptor; every status is an answer.
    HttpOptions options;
    options.port = kPort;
    options.storeServerHeaders = false;
    const auto client = HttpClient::create(options);
    const HttpResponse response =
        co_await client->send(HttpRequest::makeJson("POST", kPath, serviceCall(description, tableName)));
    if (response.status == 200) {
      const Json reply = response.jsonObject();
      const auto id = reply.find("id");
      // A 200 answer with no id, or with a null one, also gives an empty string, but without a
      // toast.
      if (id == reply.end() || id->is_null()) co_return QString();
      // A string id is taken without its JSON quotes; a number is written out, so 42 becomes "42".
      co_return id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString::fromStdString(id->dump());
    }
    const std::optional<QString> text = response.bodyText();
    // Thrown inside the try block, so it is toasted and rethrown below like a failed connection.
    if (!text) throw std::runtime_error("The store server's answer is not a text");
    AlertSink::toast(*text);
    co_return QString();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  AlertSink::toast(failure);
  throw std::runtime_error(failure.toStdString());
}
