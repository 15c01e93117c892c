#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/customer/customer_membership.h"
#include "utils/json.h"
#include "utils/record.h"

// One phone number of a customer (id 0 for numbers added at the terminal).
struct PhoneNumber {
  std::optional<qint64> id;
  std::optional<QString> customerID;
  std::optional<QString> companyID;
  std::optional<QString> phone;  // without dashes
  std::optional<QString> extension;
  POS_IDENTITY_RECORD(PhoneNumber)
};

// One address of a customer.
struct CustomerAddress {
  std::optional<qint64> id;
  std::optional<QString> customerID;
  std::optional<QString> street;
  std::optional<QString> city;
  std::optional<QString> state;
  std::optional<QString> postalCode;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<QString> organization;
  std::optional<QString> address2;
  std::optional<qint64> index;  // position among the customer's addresses; 0 is the main one

  // "Organization, street, second line, city, state postal-code"; organization and second
  // line only when not empty. Absent parts count as empty.
  QString getFullAddress() const;

  POS_IDENTITY_RECORD(CustomerAddress)
};

// A customer of the customer cloud. The marketing keys are spelt "Subcription" as the cloud
// spells them.
struct Customer {
  std::optional<QString> id;
  std::optional<QString> companyID;
  QString fName;
  QString lName;
  std::optional<DateTime> birthday;
  std::optional<QString> gender;
  std::optional<QString> branchID;
  std::optional<QString> email;
  std::optional<DateTime> createDate;
  std::optional<DateTime> firstVisit;
  std::optional<qint64> visits;
  Json notes;  // any JSON value (a text in practice)
  std::optional<bool> isDeleted;
  std::optional<qint64> imageId;
  Json lastBranchId;
  std::optional<DateTime> lastActive;
  std::optional<QString> vipCardID;
  std::optional<QString> customerLoginId;
  std::optional<bool> emailMarketingSubcription;
  std::optional<bool> smsMarketingSubcription;
  std::optional<QString> orderChannel;
  std::optional<double> spending;
  std::optional<qint64> spendingCount;
  std::optional<double> houseAccountAvailableCredit;
  std::optional<double> houseAccountCurrentBalance;
  std::optional<bool> isHouseAccount;
  std::optional<bool> usingHouseAccount;
  std::optional<QString> houseAccountNumber;
  std::optional<double> houseAccountTotalCreditLimit;
  std::optional<qint64> houseAccountPaymentDueDate;
  std::optional<qint64> houseAccountReportDate;
  std::optional<bool> houseAccountStatus;
  std::optional<DateTime> houseAccountCreateDate;
  std::optional<DateTime> houseAccountLastPurchaseDate;
  std::optional<double> houseAccountTotalConsumptions;
  std::optional<qint64> houseAccountOverduePaymentCount;
  std::optional<qint64> houseAccountTotalPurchaseCount;
  Json referralCode;
  std::optional<bool> isMember;
  std::optional<double> creditLimit;
  std::optional<qint64> paymentDueDate;
  std::optional<qint64> reportDate;
  Json groups;
  Json branch;
  Json lastBranch;
  QList<PhoneNumber::Ptr> phoneNumbers;
  std::optional<QList<CustomerAddress::Ptr>> addresses;  // absent when the cloud sent none
  Json image;
  std::optional<QList<Json>> groupOptions;  // elements held unconverted
  Json customerLogin;
  Json invoices;
  std::optional<qint64> syncMongoStatus;
  std::optional<CustomerMembership> customerMembership;

  // "First Last" trimmed; empty whenever the first name is empty.
  QString getFullName() const;
  // Phone and extension of the first entry with a non-empty phone; empty texts without one.
  QString getDefaultPhoneNumber() const;
  QString getDefaultExtNumber() const;
  // The full address of the first address whose street and second line equal the texts
  // exactly (absent counts as empty); nullopt when none does or there is no address list.
  std::optional<QString> getAddressWithStreet(const QString& street, const QString& address2) const;
  // The entry an order's stored phone text ("phone" or "phone" "x" "extension") names: the
  // first whose phone is contained in a part of the text split at "x".
  PhoneNumber::Ptr decodeFromPhoneString(const QString& text) const;
  // The entry an order's stored address text names: the first whose street is contained in a
  // part of the text split at ",".
  CustomerAddress::Ptr decodeFromAddressString(const QString& text) const;

  POS_IDENTITY_RECORD(Customer)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<PhoneNumber>>);
POS_FIELD_KIND(std::optional<QList<std::shared_ptr<CustomerAddress>>>);
