/*
 * Reads and writes a server answer as JSON, `code` being required.
 */
#include "models/custom_response.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CustomResponse, POS_FIELD(code).required(), POS_FIELD(message), POS_FIELD(data))
