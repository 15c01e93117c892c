/*
 * Converts a signed-up member and the address nested in it to and from JSON. The address has its
 * own table, which the optional `address` field builds on.
 */
#include "models/customer/member.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(MemberAddress, POS_FIELD(street), POS_FIELD(city), POS_FIELD(state), POS_FIELD(postalCode),
                  POS_FIELD(address2))

POS_RECORD_FIELDS(Member, POS_FIELD(fName), POS_FIELD(lName), POS_FIELD(phone), POS_FIELD(email),
                  POS_FIELD(customerID), POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(enableReward),
                  POS_FIELD(address))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<MemberAddress>);
