/*
 * Sets the stored branch's company id as a request header, read anew for each request.
 */
#include "services/http/interceptor/company_header_interceptor.h"

#include <QDebug>

#include "local_storage/local_storage.h"
#include "utils/log_categories.h"

namespace {
QString _companyId() {
  try {
    const std::optional<Branch> stored = LocalStorage::branch();
    return stored ? stored->companyID.value_or(QString()) : QString();
  } catch (const std::exception& e) {
    qCWarning(lcHttp).noquote() << "stored branch does not read:" << e.what();
    // An unreadable branch counts as no id, so the request still goes out.
    return {};
  }
}
}  // namespace

void CompanyHeaderInterceptor::onRequest(HttpRequest& request) {
  // Removed first, so a caller's own value cannot remain when no id is stored.
  request.headers.removeIf([](const auto& h) { return h.first.compare("company_id", Qt::CaseInsensitive) == 0; });
  const QString companyId = _companyId();
  if (!companyId.isEmpty()) request.header("company_id", companyId.toUtf8());
}
