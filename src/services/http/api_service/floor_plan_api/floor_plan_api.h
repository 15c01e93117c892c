#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/floor_section/floor_section.h"
#include "models/floor_section/floor_section_table.h"
#include "services/http/http_client.h"

// The floor sections (table layouts) and table names. Dine-in sections live under
// "/api/floor", the bar's under "/v2/floor".
class FloorPlanApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/floor");
  static inline const QString kV2 = QStringLiteral("/v2/floor");

  explicit FloorPlanApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // The whole section of a 2xx answer; a 4xx answer raises RefusedError with the store
  // server's message (an error body never becomes an empty section), a body that is not a
  // section ApiBodyError.
  QCoro::Task<FloorSection::Ptr> getDineinPlanById(const QString& sectionId) const;
  QCoro::Task<FloorSection::Ptr> getBarPlanById(const QString& sectionId) const;
  // The section's tables with their state and orders on 200; empty for any other status and
  // when the answer has no "tableList".
  QCoro::Task<QList<FloorSectionTable::Ptr>> getById(const QString& sectionId) const;
  // The table names, every element of the answer's array as text ([12, "A1"] -> "12", "A1").
  QCoro::Task<QList<QString>> getTables() const;
  QCoro::Task<QList<QString>> getBarTables() const;

 private:
  QCoro::Task<HttpResponse> _get(const QString& path) const {
    return _client->send(HttpRequest::make("GET", path));
  }

  std::shared_ptr<HttpClient> _client;
};
