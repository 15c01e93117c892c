#pragma once

#include "services/http/http_client.h"

// Adds the stored branch's company id as the "company_id" header, or removes that header
// when no branch (or a branch without company id) is stored.
class CompanyHeaderInterceptor : public HttpClient::Interceptor {
 public:
  void onRequest(HttpRequest& request) override;
};
