#pragma once

#include <QString>

#include "services/http/http_client.h"

// Logs every request to the developer console and reports failures: a non-GET answer other
// than 200 or 204, and every failure of any method, goes to the store server's error log and
// to the user (a failure alert, or in the kiosk a toast in the middle of the screen). The
// answer or failure is then passed on to the operation.
class HttpInterceptor : public HttpClient::Interceptor {
 public:
  static inline const QString kSessionTimedOut =
      QStringLiteral("This order session has timed out. Please start a new order to continue.");

  void onRequest(HttpRequest& request) override;
  void onResponse(const HttpResponse& response) override;
  void onError(const HttpRequest& request, const HttpError& error) override;

  // The text of a failure: the body of its answer when there is one, else the error's text.
  static QString failureMessage(const HttpError& error);

 private:
  static bool _isKiosk();
  static QString _kioskText(const QString& message);
};
