#include "models/gift_card/gift_card_transaction_history.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(GiftCardTransactionHistory,
  POS_FIELD(branch),
  POS_FIELD(amt),
  POS_FIELD(balance),
  POS_FIELD(tranDate),
  POS_FIELD(tranType))
