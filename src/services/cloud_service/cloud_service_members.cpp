#include "local_storage/local_storage.h"
#include "services/cloud_service/cloud_service.h"
#include "services/cloud_service/cloud_service_requests.h"
#include "services/http/api_service/api_result.h"
#include "utils/json.h"

namespace {

CloudService::MemberAnswer _answer(const HttpResponse& response) {
  CloudService::MemberAnswer answer;
  const std::optional<Json> body = cloud_service_requests::bodyObject(response);
  answer.accepted = cloud_service_requests::codeZero(response, body);
  if (!answer.accepted) answer.message = cloud_service_requests::message(body);
  return answer;
}

}  // namespace

QCoro::Task<CloudService::MemberAnswer> CloudService::findSelfOrderMember(const QString& phone) const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/customers/self-order", {{"phoneNumber", phone}});
  request.header("company_id", LocalStorage::companyId().toUtf8());
  const HttpResponse response = co_await cloud_service_requests::perCallClient(false)->send(std::move(request));
  MemberAnswer answer = _answer(response);
  if (!answer.accepted) co_return answer;
  const Json body = response.jsonObject();
  // The customer sits under "data"."data"; null when the phone is not known.
  if (body.contains("data") && body["data"].is_object() && body["data"].contains("data") && body["data"]["data"].is_object())
    answer.customer = Customer::fromJson(body["data"]["data"]);
  co_return answer;
}

QCoro::Task<CloudService::MemberAnswer> CloudService::registerSelfOrderMember(const SelfOrderSignUp& form) const {
  auto orNull = [](const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(nullptr); };
  const Json body{{"companyID", LocalStorage::companyId().toStdString()},
                  {"branchID", LocalStorage::branchId().toStdString()},
                  {"FName", form.firstName.toStdString()},
                  {"LName", form.lastName.toStdString()},
                  {"Email", orNull(form.email)},
                  {"Birthday", form.birthday ? Json(form.birthday->toString(QStringLiteral("yyyy-MM-ddT00:00:00.000")).toStdString())
                                             : Json(nullptr)},
                  {"ReferralCode", orNull(form.referralCode)},
                  {"Phone", form.phone.toStdString()},
                  {"enableReward", true}};
  HttpRequest request = HttpRequest::makeJson("POST", "/api/v1/customers/register-self-order", body);
  request.header("device_type", "SelfOrder");
  const HttpResponse response = co_await cloud_service_requests::perCallClient(false)->send(std::move(request));
  MemberAnswer answer = _answer(response);
  if (!answer.accepted) co_return answer;
  const Json reply = response.jsonObject();
  if (reply.contains("data") && reply["data"].is_object()) answer.member = Member::fromJson(reply["data"]);
  co_return answer;
}

QCoro::Task<CloudService::MemberAnswer> CloudService::registerSelfOrderMember(const Member& member) const {
  const Json body{{"companyID", LocalStorage::companyId().toStdString()},
                  {"branchID", LocalStorage::branchId().toStdString()},
                  {"FName", member.fName.value_or(QString()).toStdString()},
                  {"LName", member.lName.value_or(QString()).toStdString()},
                  {"Email", member.email.value_or(QString()).toStdString()},
                  {"Phone", member.phone.value_or(QString()).toStdString()},
                  {"enableReward", true}};
  HttpRequest request = HttpRequest::makeJson("POST", "/api/v1/customers/register-self-order", body);
  request.header("device_type", "SelfOrder");
  const HttpResponse response = co_await cloud_service_requests::perCallClient(false)->send(std::move(request));
  MemberAnswer answer = _answer(response);
  if (!answer.accepted) co_return answer;
  const Json reply = response.jsonObject();
  if (reply.contains("data") && reply["data"].is_object()) answer.member = Member::fromJson(reply["data"]);
  co_return answer;
}
