#pragma once

#include <QString>

#include "utils/record.h"


// The MagTek bridge's answer to "/pay". On success `message` holds the card's encrypted data,
// which the payment layer forwards to the gateway; on failure the text for the user. The text
// form hides the message of a success.
struct MagtekTransactionResponse {
  bool isSuccess = false;
  QString message;
  POS_RECORD(MagtekTransactionResponse)
};
