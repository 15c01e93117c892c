#include "models/store/payout/payout.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(Payout,
  POS_FIELD(id), POS_FIELD(payoutBy), POS_FIELD(payoutTime), POS_FIELD(paymentType),
  POS_FIELD(payoutCategory), POS_FIELD(description), POS_FIELD(payoutTo), POS_FIELD(amount),
  POS_FIELD(modifiedBy), POS_FIELD(terminal), POS_FIELD(isDeleted), POS_FIELD(lastModified))
