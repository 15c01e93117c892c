#include "models/gift_card/gift_card.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(GiftCard,
  POS_FIELD(cardNumber),
  POS_FIELD(companyID),
  POS_FIELD(balance),
  POS_FIELD(issuedBy),
  POS_FIELD(issuedDate))
