#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// The address of a member signed up through the kiosk or tablet.
struct MemberAddress {
  std::optional<QString> street;
  std::optional<QString> city;
  std::optional<QString> state;
  std::optional<QString> postalCode;
  std::optional<QString> address2;
  POS_RECORD(MemberAddress)
};

// A member as the customer cloud's sign-up answers it (under "data"); every value optional.
struct Member {
  std::optional<QString> fName;
  std::optional<QString> lName;
  std::optional<QString> phone;
  std::optional<QString> email;
  std::optional<QString> customerID;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<bool> enableReward;
  std::optional<MemberAddress> address;
  POS_RECORD(Member)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<MemberAddress>);
