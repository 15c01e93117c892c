#pragma once

#include <QString>

#include "services/http/failure_words.h"
#include "services/http/http_client.h"

// Logs every request to the developer console and reports failures: a non-GET answer other
// than 200 or 204, and every failure of any method, goes with its detail to the store server's
// error log, and to the user in plain words (see FailureWords) as a stand-in failure alert (in
// the kiosk a toast in the middle of the screen) that gives way to the asker's own failure. The
// answer or failure is then passed on to the operation.
class HttpInterceptor : public HttpClient::Interceptor {
 public:
  // The kiosk's words for a store that no longer knows the kiosk's order ("Oops", "You have no
  // permission for this order").
  static inline const QString kSessionTimedOutKey = QStringLiteral("failure.sessionTimedOut");

  void onRequest(HttpRequest& request) override;
  void onResponse(const HttpResponse& response) override;
  void onError(const HttpRequest& request, const HttpError& error) override;

 private:
  static bool _isKiosk();
  static void _tell(const FailureWords& words, const std::optional<QString>& storeText);
};
