#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

#include "models/custom_response.h"
#include "models/customer/customer.h"
#include "models/customer/house_account.h"
#include "models/customer/member.h"
#include "models/customer/reward_transaction.h"
#include "models/floor_section/floor_section.h"
#include "models/gift_card/gift_card.h"
#include "models/gift_card/gift_card_transaction.h"
#include "models/gift_card/gift_card_transaction_history.h"
#include "models/setting/reward_setting.h"
#include "services/http/http_client.h"
#include "utils/date_time.h"
#include "utils/json.h"

// The terminal's client of the customer cloud (customers, loyalty, gift cards, house accounts,
// certificates, floor sections) and its sign-in. Every request goes over https to host().
// Replies are JSON objects with "code" (0 is success), "data" and "message".
//
// Clients:
//  - the shared client (the operations of the first group): one per run, statuses 200 to 499
//    are answers, HttpInterceptor and then the company header;
//  - per-call clients: made for one call, only 2xx are answers, HttpInterceptor unless noted;
//  - the logins: plain requests without interceptors that hand back every status.
// Values written into a path are percent-encoded as one segment. Tokens and passcodes are
// never logged.
class CloudService {
 public:
  CloudService();

  // The cloud's host ("name" or "name:port"): the environment variable POS_CLOUD_HOST when
  // set, else in test builds the Ostrel service's test host, else the production host.
  static QString host();
  static inline const QString kProductionHost = QStringLiteral("cloud.ostrel.example.com");

  // --- requests on the shared client, each giving the whole answer ---
  QCoro::Task<HttpResponse> GET(const QString& path, QueryParams query = {}) const;
  // A write may carry its own id (sent as "Idempotency-Key"): a retry of it after a lost answer
  // sends the same id, so that the cloud applies it once.
  QCoro::Task<HttpResponse> POST(const QString& path, const Json& list, const std::optional<QString>& writeId = std::nullopt) const;
  QCoro::Task<HttpResponse> PUT(const QString& path, const Json& list, const std::optional<QString>& writeId = std::nullopt) const;

  // --- shared client: reads give their fallback unless the status is 200 with a "data" ---
  QCoro::Task<Customer::Ptr> getLoyaltyMember(const QString& searchTerm) const;
  QCoro::Task<Customer::Ptr> getCustomer(const QString& customerId) const;
  QCoro::Task<Customer::Ptr> findCustomer(const QString& searchTerm) const;
  QCoro::Task<std::optional<GiftCard>> getGiftCard(const QString& cardNumber) const;
  QCoro::Task<QList<GiftCardTransactionHistory>> getGiftCardTransactionHistory(const QString& cardNumber) const;
  QCoro::Task<std::optional<HouseAccountDTO>> getHouseAccount(const QString& searchTerm) const;
  // From the local midnight of `firstDay` to the local midnight of `lastDay`.
  QCoro::Task<QList<HouseAccountHistory>> getHouseAccountHistory(const QString& searchTerm, const DateTime& firstDay,
                                                                 const DateTime& lastDay) const;
  QCoro::Task<RewardSetting> getRewardSetting() const;  // no credits when there is none
  // With `day`, only that local day's transactions.
  QCoro::Task<RewardTransactionHistory> getLoyaltyMemberHistory(const QString& customerId, qint64 sortBy,
                                                                bool ascending,
                                                                std::optional<DateTime> day = std::nullopt) const;

  // Batch writes: true at once for an empty list; otherwise true on status 200 (for the
  // loyalty history also 204) with a "code" of 0 or "0".
  // The batch writes of card and account transactions; with a write id, every try of one write
  // carries the same id (see POST).
  static inline const QByteArray kWriteIdHeader = QByteArrayLiteral("Idempotency-Key");
  QCoro::Task<bool> createGiftCard(const QList<GiftCardTransaction>& transactions,
                                   std::optional<QString> writeId = std::nullopt) const;
  QCoro::Task<bool> adjustGiftCard(const QList<GiftCardTransaction>& transactions,
                                   std::optional<QString> writeId = std::nullopt) const;
  QCoro::Task<bool> newHouseAccountHistory(const QList<HouseAccountTransaction::Ptr>& transactions,
                                           std::optional<QString> writeId = std::nullopt) const;
  QCoro::Task<bool> newLoyaltyMemberHistory(const QList<RewardTransaction::Ptr>& transactions,
                                            std::optional<QString> writeId = std::nullopt) const;

  // --- per-call clients ---
  // Code 200 when the reply's "code" is the number 0 (with its "data" when that is an object),
  // else code 500 with the reply's "message". A refused status raises HttpError.
  QCoro::Task<CustomResponse> createCustomer(const Customer& customer) const;
  // As createCustomer, but never raises: any failure gives code 500 "Sorry, something wrong".
  QCoro::Task<CustomResponse> updateCustomer(const Customer& customer) const;
  // True on status 200.
  QCoro::Task<bool> saveFloorPlan(const FloorSection& section) const;
  // Runs without any interceptor; null when "data" is absent or does not read.
  QCoro::Task<Customer::Ptr> getCustomerById(const QString& customerId) const;
  // The stored branch's company; ApiError before sending when no branch is stored, and
  // ApiBodyError when the reply has no customer list.
  QCoro::Task<QList<Customer::Ptr>> getCustomersBySearchTerm(const QString& phone,
                                                             std::optional<qint64> limit = std::nullopt) const;
  // The company's certificate objects as they came; empty without "data".
  QCoro::Task<QList<Json>> getCertificates() const;
  // The id of the first customer with that phone, or an empty text. No interceptor.
  QCoro::Task<QString> findCustomerByPhoneNumber(const QString& phone) const;

  // --- the kiosk's members (plain per-call clients: only 2xx are answers, else HttpError) ---
  // The cloud's word on a member request: accepted when its "code" is the number 0, else
  // refused with its "message".
  struct MemberAnswer {
    bool accepted = false;
    QString message;
    Customer::Ptr customer;      // a look-up's customer; null when the cloud knows no such phone
    std::optional<Member> member;  // a sign-up's member
  };
  // The customer with that phone (digits only), with the header "company_id" of the stored
  // "companyId".
  QCoro::Task<MemberAnswer> findSelfOrderMember(const QString& phone) const;
  // Signs the member up for the loyalty program of the stored company and branch.
  QCoro::Task<MemberAnswer> registerSelfOrderMember(const Member& member) const;
  // The branded tablet's sign-up form: a field never filled in is sent as null.
  struct SelfOrderSignUp {
    QString firstName, lastName;
    QString phone;  // digits only
    std::optional<QString> email, referralCode;
    std::optional<QDate> birthday;  // sent as local midnight
  };
  QCoro::Task<MemberAnswer> registerSelfOrderMember(const SelfOrderSignUp& form) const;

  // --- sign-in (plain requests) ---
  // The reply object on status 200, else nullopt.
  static QCoro::Task<std::optional<Json>> mobileLogin(const QString& userName, const QString& passcode);
  // True when the cloud accepted the kiosk or tablet; its "data" becomes the self-order login
  // data. A refusal with status 200 shows the reply's "message" as a toast.
  static QCoro::Task<bool> kioskPreLogin(const QString& userName, const QString& passcode);
  // The reply object on status 200, else nullopt. Sends the self-order login data's token.
  static QCoro::Task<std::optional<Json>> kioskPostLogin(const QString& companyId, const QString& branchId);

  // The self-order login data ("token", "companyID", "availableBranches"), kept for the run.
  static std::optional<Json> selfOrderLoginData();
  static void setSelfOrderLoginData(std::optional<Json> data);
  // The device name sent by kioskPostLogin (the login page sets "Windows").
  static QString deviceName();
  static void setDeviceName(const QString& name);

  // "https://" + host().
  static QString baseUrl();

 private:
  std::shared_ptr<HttpClient> _client;
};
