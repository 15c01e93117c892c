#include "models/store/order_detail/break_line_request.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(BreakLineRequest, POS_FIELD(detailId), POS_FIELD(seat))
