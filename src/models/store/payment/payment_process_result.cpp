#include "models/store/payment/payment_process_result.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PaymentProcessResult, POS_FIELD(isSuccess), POS_FIELD(message), POS_FIELD(data),
                  POS_FIELD(unconfirmed))
