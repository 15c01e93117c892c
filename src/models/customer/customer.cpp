/*
 * Converts customers, their phone numbers and their addresses to and from JSON, and answers
 * lookups on a loaded customer. The field tables pair members with JSON keys, and values of no
 * fixed kind pass through the any_json functions untouched. The lookups walk the phone or address
 * list in stored order, skip null entries and stop at the first match, so reordering a list can
 * change the answer. The decode methods share one template and return the customer's own shared
 * entry, not a copy.
 */
#include "models/customer/customer.h"

#include "models/customer/any_json_field.h"
#include "utils/record_kit.h"

// Holds a member as raw JSON of whatever kind; undefined again after the tables.
#define ANY_JSON(member) POS_FIELD(member).custom(&any_json::read, &any_json::write)

POS_IDENTITY_RECORD_FIELDS(PhoneNumber,
  POS_FIELD(id), POS_FIELD(customerID), POS_FIELD(companyID), POS_FIELD(phone),
  POS_FIELD(extension))

POS_IDENTITY_RECORD_FIELDS(CustomerAddress,
  POS_FIELD(id), POS_FIELD(customerID), POS_FIELD(street), POS_FIELD(city), POS_FIELD(state),
  POS_FIELD(postalCode), POS_FIELD(latitude), POS_FIELD(longitude), POS_FIELD(organization),
  POS_FIELD(address2), POS_FIELD(index))

POS_IDENTITY_RECORD_FIELDS(Customer,
  POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(fName), POS_FIELD(lName), POS_FIELD(birthday),
  POS_FIELD(gender), POS_FIELD(branchID), POS_FIELD(email), POS_FIELD(createDate),
  POS_FIELD(firstVisit), POS_FIELD(visits), ANY_JSON(notes), POS_FIELD(isDeleted),
  POS_FIELD(imageId), ANY_JSON(lastBranchId), POS_FIELD(lastActive), POS_FIELD(vipCardID),
  POS_FIELD(customerLoginId), POS_FIELD(emailMarketingSubcription),
  POS_FIELD(smsMarketingSubcription), POS_FIELD(orderChannel), POS_FIELD(spending),
  POS_FIELD(spendingCount), POS_FIELD(houseAccountAvailableCredit),
  POS_FIELD(houseAccountCurrentBalance), POS_FIELD(isHouseAccount),
  POS_FIELD(usingHouseAccount), POS_FIELD(houseAccountNumber),
  POS_FIELD(houseAccountTotalCreditLimit), POS_FIELD(houseAccountPaymentDueDate),
  POS_FIELD(houseAccountReportDate), POS_FIELD(houseAccountStatus),
  POS_FIELD(houseAccountCreateDate), POS_FIELD(houseAccountLastPurchaseDate),
  POS_FIELD(houseAccountTotalConsumptions), POS_FIELD(houseAccountOverduePaymentCount),
  POS_FIELD(houseAccountTotalPurchaseCount), ANY_JSON(referralCode), POS_FIELD(isMember),
  POS_FIELD(creditLimit), POS_FIELD(paymentDueDate), POS_FIELD(reportDate), ANY_JSON(groups),
  ANY_JSON(branch), ANY_JSON(lastBranch), POS_FIELD(phoneNumbers), POS_FIELD(addresses),
  ANY_JSON(image), POS_FIELD(groupOptions).custom(&any_json::readList, &any_json::writeList),
  ANY_JSON(customerLogin), ANY_JSON(invoices), POS_FIELD(syncMongoStatus),
  POS_FIELD(customerMembership))

#undef ANY_JSON

namespace {

QString orEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

// Both default getters choose their entry here. A returned entry has `phone` set, and
// getDefaultPhoneNumber dereferences it on the strength of that.
PhoneNumber::Ptr defaultPhone(const QList<PhoneNumber::Ptr>& numbers) {
  for (const PhoneNumber::Ptr& number : numbers) {
    if (number && number->phone && !number->phone->isEmpty()) return number;
  }
  return nullptr;
}

// The first entry whose key text is contained in one of the parts.
template <class Ptr, class Key>
Ptr firstContainedIn(const QList<Ptr>& entries, const QStringList& parts, Key key) {
  // Entries form the outer loop, so between two matches list order decides, not the position of
  // the part in the text.
  for (const Ptr& entry : entries) {
    if (!entry) continue;
    const QString wanted = orEmpty(key(*entry));
    for (const QString& part : parts) {
      if (part.contains(wanted)) return entry;
    }
  }
  return nullptr;
}

}  // namespace

QString CustomerAddress::getFullAddress() const {
  QString out;
  if (organization && !organization->isEmpty()) out += organization->trimmed() + QStringLiteral(", ");
  // The separators after street and city are written even when those are absent. "Acme", "1 Main
  // St", "Austin", "TX" and "78701" without a second line give "Acme, 1 Main St, Austin, TX
  // 78701".
  out += orEmpty(street).trimmed() + QStringLiteral(", ");
  if (address2 && !address2->isEmpty()) out += address2->trimmed() + QStringLiteral(", ");
  out += orEmpty(city) + QStringLiteral(", ") + orEmpty(state) + QLatin1Char(' ') + orEmpty(postalCode);
  return out;
}

QString Customer::getFullName() const {
  if (fName.isEmpty()) return QString();
  // The trim drops the space left over when the last name is empty.
  return (fName + QLatin1Char(' ') + lName).trimmed();
}

QString Customer::getDefaultPhoneNumber() const {
  const PhoneNumber::Ptr number = defaultPhone(phoneNumbers);
  return number ? *number->phone : QString();
}

// The extension belongs to the entry that supplied the phone. If that entry has none the result is
// empty, even when a later entry has one.
QString Customer::getDefaultExtNumber() const {
  const PhoneNumber::Ptr number = defaultPhone(phoneNumbers);
  return number ? orEmpty(number->extension) : QString();
}

std::optional<QString> Customer::getAddressWithStreet(const QString& street,
                                                      const QString& address2) const {
  if (!addresses) return std::nullopt;
  for (const CustomerAddress::Ptr& address : *addresses) {
    if (address && orEmpty(address->street) == street && orEmpty(address->address2) == address2) {
      return address->getFullAddress();
    }
  }
  return std::nullopt;
}

// "5551234x12" splits into "5551234" and "12", and an entry with phone "5551234" matches the first
// part. The extension is not compared, so of two entries sharing a phone the earlier one is
// returned.
PhoneNumber::Ptr Customer::decodeFromPhoneString(const QString& text) const {
  return firstContainedIn(phoneNumbers, text.split(QLatin1Char('x')),
                          [](const PhoneNumber& n) { return n.phone; });
}

// Parts keep the space after each comma: "Acme, 1 Main St, Austin, TX 78701" yields " 1 Main St",
// which contains the street "1 Main St" but does not equal it.
CustomerAddress::Ptr Customer::decodeFromAddressString(const QString& text) const {
  if (!addresses) return nullptr;
  return firstContainedIn(*addresses, text.split(QLatin1Char(',')),
                          [](const CustomerAddress& a) { return a.street; });
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<PhoneNumber>>);
POS_FIELD_KIND_DEFINE(std::optional<QList<std::shared_ptr<CustomerAddress>>>);
