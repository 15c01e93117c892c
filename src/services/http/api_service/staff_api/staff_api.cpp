/*
 * Sends the shift requests and reduces each outcome to a record, a list or a flag. Two file-local
 * coroutines read the replies that need more than the common helpers, and the public methods wrap
 * them in a catcher that supplies the fallback. The choice of catcher matters: caughtButRefusal
 * lets a RefusedError through, while caught turns that into the fallback as well.
 */
#include "services/http/api_service/staff_api/staff_api.h"

#include <QDebug>

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/refused_answer.h"
#include "utils/json.h"
#include "utils/log_categories.h"

using namespace ApiResult;
using RefusedAnswer::caughtButRefusal;
using RefusedAnswer::unlessRefused;

namespace {

// The order of checks matters: a refusal raises first, then 204 returns null, and only then is a
// body expected and read.
QCoro::Task<ShiftResponse::Ptr> _shiftResponse(QCoro::Task<HttpResponse> reply, bool logIt) {
  const HttpResponse response = co_await unlessRefused(std::move(reply));
  // No content: the staff member is on no shift (none, not a reply that failed to read).
  if (response.status == 204) co_return ShiftResponse::Ptr();
  // The parsed document is a temporary that lasts until the end of this statement, so its root
  // must not be kept for later use.
  ShiftResponse::Ptr read = readRecord<ShiftResponse>(response.objectDocument().root(), response);
  // The record's own form only: names and ids, never whatever else the reply carried.
  if (logIt) qCDebug(lcHttp).noquote() << "clock-out reply:" << QString::fromStdString(read->toJson().dump());
  co_return read;
}

QCoro::Task<QList<ClockedInResponse::Ptr>> _clockedIn(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) co_return QList<ClockedInResponse::Ptr>();
  const Json body = response.jsonObject();
  const auto staffs = body.find("staffs");
  // The exception ends in getClockedInStaff, whose caller then sees an empty list.
  if (staffs == body.end() || !staffs->is_array())
    throw ApiBodyError(QStringLiteral("The clocked-in answer has no \"staffs\" list"));
  QList<ClockedInResponse::Ptr> out;
  Json written = Json::array();
  // The list is returned only when every entry has been read; an exception from one entry discards
  // those before it.
  for (const Json& entry : *staffs) {
    out.append(readRecord<ClockedInResponse>(entry, response));
    written.push_back(out.last()->toJson());
  }
  qCDebug(lcHttp).noquote() << "clocked-in staff:" << QString::fromStdString(written.dump());
  co_return out;
}

}  // namespace

// There is no catcher here, unlike in the other calls, so a lost connection raises instead of
// looking like a refused clock-in.
QCoro::Task<bool> StaffApi::clockin(qint64 staffId, const std::optional<QString>& shiftId) const {
  return flag(_send(HttpRequest::makeJson("POST", kV2 + "/shift-in",
                                          {{"staffID", staffId}, {"shiftID", ApiJson::text(shiftId)}})));
}

QCoro::Task<ShiftResponse::Ptr> StaffApi::clockout(qint64 staffId, std::optional<qint64> transferOrdersToStaffId,
                                                   const QString& clockOutType) const {
  Json body = {{"staffID", staffId}, {"clockOutType", ApiJson::text(clockOutType)}};
  // The key is left out when nobody takes over the orders: staff 12 then sends only "staffID": 12
  // and "clockOutType".
  if (transferOrdersToStaffId) body["transferOrdersToStaffID"] = *transferOrdersToStaffId;
  return caughtButRefusal(_shiftResponse(_send(HttpRequest::makeJson("POST", kV2 + "/shift-out", body)), true),
                          ShiftResponse::Ptr());
}

QCoro::Task<ShiftResponse::Ptr> StaffApi::getShift(qint64 staffId) const {
  // Null stands both for no shift (204) and for a failure such as a lost connection; only a 4xx
  // answer arrives as an exception.
  return caughtButRefusal(
      _shiftResponse(_send(HttpRequest::make("GET", kV2 + "/shift/" + pathSegment(staffId))), false),
      ShiftResponse::Ptr());
}

QCoro::Task<QList<clockin::Shift::Ptr>> StaffApi::getAvailableShift(qint64 staffId) const {
  // unlessRefused keeps a 4xx body from being read as shifts; the error it raises is then caught
  // here, so a refusal gives an empty list.
  return caught(list<clockin::Shift>(
                    unlessRefused(_send(HttpRequest::make("GET", kV2 + "/available-shifts/" + pathSegment(staffId))))),
                QList<clockin::Shift::Ptr>());
}

QCoro::Task<QList<ClockedInResponse::Ptr>> StaffApi::getClockedInStaff() const {
  return caught(_clockedIn(_send(HttpRequest::make("GET", kV2 + "/clocked-in"))), QList<ClockedInResponse::Ptr>());
}

QCoro::Task<QList<Staff>> StaffApi::getWorkingStaff() const {
  return caught(listIf200<Staff>(_send(HttpRequest::make("GET", kV2 + "/working-staff"))), QList<Staff>());
}

QCoro::Task<bool> StaffApi::isStaffClockedIn(qint64 staffId) const {
  // False therefore means either an answer other than 200 or no usable answer at all.
  return caught(flag(_send(HttpRequest::make("GET", kApi + "/is-shift-in/" + pathSegment(staffId)))), false);
}
