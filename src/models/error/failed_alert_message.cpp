#include "models/error/failed_alert_message.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(FailedAlertMessage, POS_FIELD(message))
