#include "models/dto/magtek/magtek_transaction_response.h"

#include "models/store/payment/masked_record.h"
#include "utils/record_kit.h"

namespace {
void _mask(MagtekTransactionResponse& r) {
  if (r.isSuccess) CardTextMask::hide(r.message);
}
}  // namespace

POS_MASKED_RECORD_FIELDS(MagtekTransactionResponse, _mask, POS_FIELD(isSuccess), POS_FIELD(message))
