#include "services/customer_service/customer_service.h"
#include "utils/json_text.h"

#include <QDebug>
#include <QPointer>

#include "local_storage/local_storage.h"
#include "services/cloud_service/cloud_service.h"
#include "services/http/http_client.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/record_kit.h"
#include "utils/sp_utils.h"
#include "utils/log_categories.h"

namespace {
CustomerService::QrLoginSource& _qrSource() {
  static CustomerService::QrLoginSource source;
  return source;
}

// "data" of a JSON object answer when it is an object.
std::optional<Json> _dataObject(const HttpResponse& response) {
  const Json body = parseJsonTextOrDiscarded(response.body.constData(), response.body.constData() + response.body.size());
  if (body.is_discarded() || !body.is_object() || !body.contains("data") || !body["data"].is_object())
    return std::nullopt;
  return body["data"];
}
HttpRequest _qrRequest(const QString& sessionId) {
  return HttpRequest::make("GET", CustomerService::kVerifyQrCode, {{"sessionId", sessionId}});
}

// What a QR-code sign-in check answers: the customer id, "expired" or "".
QString _qrAnswer(const HttpResponse& r) {
  if (r.status != 200) return QString();
  const CustomResponse answer = rec::readRecordFrom<CustomResponse>(r.objectDocument().root());
  if (answer.code == 200) {
    // The cloud answers only the session and, once signed in, the customer: read the id alone
    // rather than a whole sign-in record, whose other keys the answer does not carry.
    const Json data = answer.data.value_or(Json::object());
    const auto id = data.find("customerId");
    if (id == data.end() || !id->is_string()) return QString();
    return QString::fromStdString(id->get<std::string>());
  }
  if (answer.message.value_or(QString()) == u"expired") return QStringLiteral("expired");
  return QString();
}
}  // namespace

void CustomerService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<CustomerService>(); });
}

std::shared_ptr<CustomerService> CustomerService::read() { return Providers::read<CustomerService>(providerName); }

void CustomerService::setQrLoginSource(QrLoginSource source) { _qrSource() = std::move(source); }

QString CustomerService::verificationBaseUrl() {
  const QString fromEnv = qEnvironmentVariable("POS_VERIFICATION_BASE_URL");
  if (!fromEnv.isEmpty()) return fromEnv;
  if (FlavorUtils::isUAT()) return FlavorUtils::getCorvaneBaseUrl();
  return kProductionVerificationBaseUrl;
}

std::shared_ptr<HttpClient> CustomerService::_client(const QString& baseUrl) {
  return HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = baseUrl});
}

// ---------------------------------------------------------------------------
// The signed-in customer
// ---------------------------------------------------------------------------

QCoro::Task<> CustomerService::setCustomer(Customer::Ptr customer) {
  setState(std::move(customer));
  co_return;
}

QCoro::Task<> CustomerService::resetCustomer() {
  setState(nullptr);
  co_return;
}

QCoro::Task<> CustomerService::setCustomerById(QString customerId) {
  QPointer<CustomerService> self(this);
  Customer::Ptr customer = co_await getCustomer(customerId);
  if (!self) co_return;
  co_await setCustomer(std::move(customer));
}

QCoro::Task<Customer::Ptr> CustomerService::getCustomer(QString customerId) {
  try {
    const HttpResponse r = co_await _client(CloudService::baseUrl())
                               ->send(HttpRequest::make("GET", kLoyaltyAppCustomers + pathSegment(customerId)));
    if (r.status != 200) co_return Customer::Ptr();
    const std::optional<Json> data = _dataObject(r);
    if (!data) co_return Customer::Ptr();
    co_return Customer::fromJson(*data);
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "loyalty-app customer lookup failed:" << e.what();
  }
  co_return Customer::Ptr();
}

// ---------------------------------------------------------------------------
// Creating and updating
// ---------------------------------------------------------------------------

Customer CustomerService::newCustomer(const Customer& entry, const DateTime& now) {
  const std::optional<Branch> branch = LocalStorage::branch();
  Customer c;
  c.id = entry.id;
  c.lName = entry.lName;
  c.email = entry.email;
  c.phoneNumbers = entry.phoneNumbers;
  c.addresses = entry.addresses;
  c.companyID = branch ? branch->companyID : std::nullopt;
  c.branchID = branch ? branch->id : std::nullopt;
  c.fName = entry.fName.isEmpty() ? QStringLiteral("Guest") : entry.fName;
  c.notes = entry.notes.is_null() ? Json("") : entry.notes;
  c.createDate = now.isUtc() ? now.toLocal() : now;
  c.orderChannel = QStringLiteral("pos");
  c.visits = 0;
  c.spendingCount = 0;
  c.paymentDueDate = 0;
  c.reportDate = 0;
  c.syncMongoStatus = 0;
  c.spending = 0.0;
  c.creditLimit = 0.0;
  c.isDeleted = false;
  c.emailMarketingSubcription = false;
  c.smsMarketingSubcription = false;
  c.isHouseAccount = false;
  c.usingHouseAccount = false;
  c.houseAccountStatus = false;
  c.isMember = false;
  return c;
}

QCoro::Task<CustomResponse> CustomerService::createCustomer(Customer entry) {
  const Customer customer = newCustomer(entry, Clock::instance().now());
  CloudService cloud;
  co_return co_await cloud.createCustomer(customer);
}

void CustomerService::updateCustomer(const Customer& customer) {
  auto run = [](Customer c) -> QCoro::Task<> {
    CloudService cloud;
    co_await cloud.updateCustomer(c);
  };
  spawn(run(customer), nullptr);
}

// ---------------------------------------------------------------------------
// Verification and QR sign-in
// ---------------------------------------------------------------------------

QCoro::Task<CustomResponse> CustomerService::sendVerifyCode(QString phoneNumber, std::optional<QString> verifyCode) {
  Json body{{"companyId", LocalStorage::companyId().toStdString()},
            {"phoneNumber", phoneNumber.toStdString()},
            {"channelId", "Tablet Order"}};
  const QString token = LocalStorage::verifyCodeToken();
  // A code is checked only against the token its sending gave: without one the request would be
  // a new send, whose 200 would read as a verified code.
  if (verifyCode && token.isEmpty()) {
    CustomResponse refused;
    refused.code = 0;
    refused.message = kNoCodeSent;
    co_return refused;
  }
  HttpRequest request = HttpRequest::makeJson("POST", kVerifyPhone, Json::object());
  if (verifyCode) {
    body["verifyCode"] = verifyCode->toStdString();
    request.header("token", token.toUtf8());
  }
  request.json(body).header("content-type", "application/json");
  const HttpResponse r = co_await _client(verificationBaseUrl())->send(std::move(request));
  const JsonDocument doc = r.objectDocument();
  co_return rec::readRecordFrom<CustomResponse>(doc.root());
}

QCoro::Task<QString> CustomerService::qrCodeLogin() {
  const QrLoginSource source = _qrSource();
  if (!source) co_return QString();
  const std::optional<QRCodeLoginInfo> info = co_await source();
  if (!info) co_return QString();
  if (info->expiredTime.isBefore(Clock::instance().nowUtc())) co_return QString::fromLatin1("expired");
  if (info->sessionId.isEmpty()) co_return QString();
  try {
    const HttpResponse r =
        co_await _client(verificationBaseUrl())->send(_qrRequest(info->sessionId));
    if (r.status < 200 || r.status >= 300) co_return kQrUnreachable;
    co_return _qrAnswer(r);
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "QR-code sign-in check failed:" << e.what();
  }
  co_return kQrUnreachable;
}
