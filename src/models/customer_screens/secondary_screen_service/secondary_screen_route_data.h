#pragma once

#include <QString>

#include "utils/json.h"
#include "utils/record.h"


// One message to the customer's second screen: the page to show and its data, which is the
// JSON form of the page's record ("order", "creditCard", "receipt"), a list of advertisement
// image addresses ("main"), or nothing. The data is kept exactly as received.
struct SecondaryScreenRouteData {
  QString routeName;
  Json data;  // any JSON value; null when absent
  POS_RECORD(SecondaryScreenRouteData)
};
