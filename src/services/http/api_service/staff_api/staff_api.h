#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/staff/staff.h"
#include "models/store/shift/clocked_in_response.h"
#include "models/store/shift/shift.h"
#include "models/store/shift/shift_response.h"
#include "services/http/http_client.h"

// Clock-in and clock-out of staff against their scheduled shifts, and who is on shift. Sends
// on the client it is given (ApiService::staff gives one without interceptors: no alerts and
// no server-log entries). Every call but clockin catches its failures and gives its fallback;
// a 4xx answer to getShift or clockout still reaches the caller as a RefusedError carrying the
// server's message, so a refusal never passes for a shift state.
class StaffApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/staff");
  static inline const QString kV2 = QStringLiteral("/v2/staff");

  explicit StaffApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // True exactly on 200; failures reach the caller.
  QCoro::Task<bool> clockin(qint64 staffId, const std::optional<QString>& shiftId = std::nullopt) const;
  // The closed shift state; null on any failure. `clockOutType`: "clock out" from the clock page.
  QCoro::Task<ShiftResponse::Ptr> clockout(qint64 staffId, std::optional<qint64> transferOrdersToStaffId,
                                           const QString& clockOutType) const;
  // The member's open shift and attendance; null on any failure.
  QCoro::Task<ShiftResponse::Ptr> getShift(qint64 staffId) const;
  // Empty on any failure.
  QCoro::Task<QList<clockin::Shift::Ptr>> getAvailableShift(qint64 staffId) const;
  // The reply's "staffs" on 200; empty otherwise and on any failure.
  QCoro::Task<QList<ClockedInResponse::Ptr>> getClockedInStaff() const;
  // Empty unless 200 and on any failure.
  QCoro::Task<QList<Staff>> getWorkingStaff() const;
  // True on 200; false otherwise and on any failure.
  QCoro::Task<bool> isStaffClockedIn(qint64 staffId) const;

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
