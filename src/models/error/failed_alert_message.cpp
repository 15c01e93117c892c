#include "models/error/failed_alert_message.h"

POS_RECORD_FIELDS(FailedAlertMessage, POS_FIELD(message))
