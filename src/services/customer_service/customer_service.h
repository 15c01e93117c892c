#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/custom_response.h"
#include "models/customer/customer.h"
#include "models/customer/qr_code_login_info.h"
#include "utils/async/state_holder.h"

class HttpClient;

// The customer signed in at a self-order tablet (provider "customerServiceProvider"; none at
// the start) and the cloud calls that create and update customers, send phone verification
// codes and check a table's QR-code sign-in. The calls go to services outside the store, each
// on a fresh client without the store server's headers that takes only 200 to 299 as answers.
class CustomerService : public ValueHolder<Customer::Ptr> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("customerServiceProvider");
  static void defineProvider();
  static std::shared_ptr<CustomerService> read();

  static inline const QString kLoyaltyAppCustomers = QStringLiteral("/reward-service/loyalty-app/customers/");
  static inline const QString kVerifyPhone = QStringLiteral("/online-order/verify/phone");
  static inline const QString kVerifyQrCode = QStringLiteral("/online-order/verify/qrCode");
  static inline const QString kProductionVerificationBaseUrl = QStringLiteral("https://verify.corvane.example.com");
  // The refusal of a code checked with no code sent (no token stored).
  static inline const QString kNoCodeSent = QStringLiteral("No code has been sent to this number. Please ask for a new code.");

  // The phone-verification service: $POS_VERIFICATION_BASE_URL when set, else in test builds
  // the Corvane test host, else the verification host of production.
  static QString verificationBaseUrl();

  // Where qrCodeLogin finds the pending QR-code sign-in (the QR-login state holder installs it
  // at start-up); without one there is no pending sign-in.
  using QrLoginSource = std::function<QCoro::Task<std::optional<QRCodeLoginInfo>>()>;
  static void setQrLoginSource(QrLoginSource source);

  QCoro::Task<> setCustomer(Customer::Ptr customer);
  QCoro::Task<> resetCustomer();
  // Looks the customer up and signs them in; none when the lookup fails.
  QCoro::Task<> setCustomerById(QString customerId);

  // The customer of the loyalty app; null on any status but 200 and on every failure.
  static QCoro::Task<Customer::Ptr> getCustomer(QString customerId);
  // Creates the customer as entered (first name "Guest" when empty, the stored branch's
  // company and id, channel "pos", counters zero, switches off).
  static QCoro::Task<CustomResponse> createCustomer(Customer entry);
  // The customer record createCustomer sends for an entry, made at `now`.
  static Customer newCustomer(const Customer& entry, const DateTime& now);
  // Starts the update and does not wait for it.
  static void updateCustomer(const Customer& customer);
  // Sends a verification code to `phoneNumber`, or checks `verifyCode` with the stored token
  // (without a stored token nothing is sent and the answer refuses, code 0, kNoCodeSent).
  // A status outside 200 to 299 or a lost connection raises HttpError.
  static QCoro::Task<CustomResponse> sendVerifyCode(QString phoneNumber,
                                                    std::optional<QString> verifyCode = std::nullopt);
  // The customer id of a completed QR-code sign-in, "expired", kQrUnreachable when the cloud
  // could not be asked or gave no answer it means (a refused status, a broken body, no
  // connection), or "" (nobody signed in yet, no session).
  static inline const QString kQrUnreachable = QStringLiteral("unreachable");
  static QCoro::Task<QString> qrCodeLogin();

 private:
  static std::shared_ptr<HttpClient> _client(const QString& baseUrl);
};
